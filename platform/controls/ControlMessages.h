// The class library's message record, its typed views, the component
// messages (CM_*), the reflected notifications (CN_*) and the dispatch of
// messages by number to handler methods.
//
// A class declares its handlers with KX_MESSAGE_MAP in its body and lists
// them in its source file:
//
//     class TMyControl : public TCustomControl {
//         KX_MESSAGE_MAP(TMyControl, TCustomControl)
//     protected:
//         void WMLButtonDown(TWMMouse& Message);
//         void CMMouseEnter(TMessage& Message);
//     };
//
//     KX_BEGIN_MESSAGE_MAP(TMyControl)
//         KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
//         KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
//     KX_END_MESSAGE_MAP
//
// Dispatch looks the number up from the most derived class's table upwards
// and calls DefaultHandler when no class handles it. Inside a handler,
// InheritedMessage<TMyControl>(Message) continues with the ancestors'
// handler for the same number (or DefaultHandler), as "inherited" does.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/win/Messages.h"

namespace kx {

// One message on its way through the handlers. They share this record by reference, so a change to
// a parameter is seen by the next handler, and Result is what the sender gets back.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    // The halves come out unsigned. Coordinates and wheel steps need a cast to SmallInt, as the
    // views below do.
    Word WParamLo() const { return static_cast<Word>(WParam & 0xFFFF); }
    Word WParamHi() const { return static_cast<Word>((WParam >> 16) & 0xFFFF); }
    Word LParamLo() const { return static_cast<Word>(static_cast<uintptr_t>(LParam) & 0xFFFF); }
    Word LParamHi() const { return static_cast<Word>((static_cast<uintptr_t>(LParam) >> 16) & 0xFFFF); }
};

// Packs two 16-bit halves. Masking keeps a negative lo from spilling into the high half:
// MakeLParam(-1, 2) is 0x0002FFFF. The step through int32_t sign-extends the result where LPARAM
// has 64 bits.
inline LPARAM MakeLParam(Integer lo, Integer hi) {
    return static_cast<LPARAM>(static_cast<int32_t>((static_cast<uint32_t>(hi & 0xFFFF) << 16) | (lo & 0xFFFF)));
}
// The reverse of MakeLParam. The halves are read as signed, because positions left of or above the
// origin are negative: 0x0002FFFF gives (-1, 2).
inline TPoint LParamToPoint(LPARAM l) {
    return {static_cast<SmallInt>(l & 0xFFFF), static_cast<SmallInt>((static_cast<uintptr_t>(l) >> 16) & 0xFFFF)};
}

// Typed views: small helpers over one TMessage, named as the class
// library's records. They read and write the message they view.
struct TMessageView {
    // A reference, so a view must not outlive its message, and whatever is written through the
    // view lands in the message itself.
    TMessage& Message;
    LRESULT& Result() const { return Message.Result; }
    UINT Msg() const { return Message.Msg; }
};

// Keys holds the MK_ flags and the position is in client coordinates. Under mouse capture the
// pointer may be left of or above the client area, hence the signed halves.
struct TWMMouse : TMessageView {
    WPARAM Keys() const { return Message.WParam; }
    SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
    SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
    TPoint Pos() const { return LParamToPoint(Message.LParam); }
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMMouseMove = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;

// WParam is split here: the key flags in the low word, the signed turn in the high word. A high
// word of 0xFF88 is -120, one notch towards the user.
struct TWMMouseWheel : TMessageView {
    WPARAM Keys() const { return Message.WParamLo(); }
    SmallInt WheelDelta() const { return static_cast<SmallInt>(Message.WParamHi()); }
    TPoint Pos() const { return LParamToPoint(Message.LParam); } // screen
};

// SetCharCode replaces the whole WParam, and handlers further along the chain then see the new
// code.
struct TWMKey : TMessageView {
    Word CharCode() const { return Message.WParamLo(); }
    void SetCharCode(Word c) { Message.WParam = c; }
    LPARAM KeyData() const { return Message.LParam; }
};
using TWMChar = TWMKey;
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

// The sender passes the device context in WParam, and it stays the sender's: a handler draws on it
// but does not release it.
struct TWMPaint : TMessageView {
    HDC DC() const { return reinterpret_cast<HDC>(Message.WParam); }
};
using TWMEraseBkgnd = TWMPaint;

// Sizes are not negative, so unlike positions they are read as unsigned words, up to 65535.
struct TWMSize : TMessageView {
    WPARAM SizeType() const { return Message.WParam; }
    Word Width() const { return Message.LParamLo(); }
    Word Height() const { return Message.LParamHi(); }
};

// The position of the client area. It is signed, since a window may lie partly outside its parent
// or on a monitor left of the main one.
struct TWMMove : TMessageView {
    SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
    SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
};

// The pointer can be null: TControl::SetBounds performs WM_WINDOWPOSCHANGED with LParam 0, so a
// handler must test it before use.
struct TWMWindowPosMsg : TMessageView {
    WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(Message.LParam); }
};

// The other window in the change: the one losing the focus for WM_SETFOCUS, the one gaining it for
// WM_KILLFOCUS. It may be null.
struct TWMSetFocus : TMessageView {
    HWND FocusedWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
};
using TWMKillFocus = TWMSetFocus;

// The low word says whether and how the window is activated, and is 0 when it is deactivated.
// ActiveWindow is the other window involved and may be null.
struct TWMActivate : TMessageView {
    Word Active() const { return Message.WParamLo(); }
    bool Minimized() const { return Message.WParamHi() != 0; }
    HWND ActiveWindow() const { return reinterpret_cast<HWND>(Message.LParam); }
};

// The hit-test code is signed because some codes are negative, such as HTTRANSPARENT, which is -1.
// MouseMsg is the number of the mouse message that led to this one.
struct TWMSetCursor : TMessageView {
    HWND CursorWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
    SmallInt HitTest() const { return static_cast<SmallInt>(Message.LParamLo()); }
    Word MouseMsg() const { return Message.LParamHi(); }
};

// Screen coordinates, unlike those of the client mouse messages, so they must be converted before
// they are compared with a control's bounds.
struct TWMNCHitTest : TMessageView {
    SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
    SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
};

struct TWMTimer : TMessageView {
    UINT_PTR TimerID() const { return Message.WParam; }
};

// Ctl is null when the command comes from a menu or an accelerator; otherwise it is the window of
// the control that notifies.
struct TWMCommand : TMessageView {
    Word ItemID() const { return Message.WParamLo(); }
    Word NotifyCode() const { return Message.WParamHi(); }
    HWND Ctl() const { return reinterpret_cast<HWND>(Message.LParam); }
};

struct TWMContextMenu : TMessageView {
    HWND hWnd() const { return reinterpret_cast<HWND>(Message.WParam); }
    TPoint Pos() const { return LParamToPoint(Message.LParam); } // screen; (-1, -1) from the keyboard
};

// The system uses the low four bits of the command for itself, so they are masked off before a
// comparison: 0xF012 becomes 0xF010.
struct TWMSysCommand : TMessageView {
    WPARAM CmdType() const { return Message.WParam & 0xFFF0; }
};

// The structure belongs to the sender. A handler changes the limits in place, and that is its
// answer.
struct TWMGetMinMaxInfo : TMessageView {
    MINMAXINFO* MinMaxInfo() const { return reinterpret_cast<MINMAXINFO*>(Message.LParam); }
};

// The header of WM_NOTIFY notifications.
struct NMHDR {
    // The layout must match the platform's: LParam points at this header, and the larger
    // notification records begin with it.
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// The code in the header tells which record was sent, so it must be checked before the pointer is
// cast to a larger record.
struct TWMNotify : TMessageView {
    Integer IDCtrl() const { return static_cast<Integer>(Message.WParam); }
    NMHDR* NMHdr() const { return reinterpret_cast<NMHDR*>(Message.LParam); }
};

// Dialog codes answered to WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
// This is the same bit as DLGC_WANTMESSAGE below, so a control that answers one has answered the
// other.
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
// Tells the dialog manager that the control understands EM_SETSEL, so its text can be selected
// when the focus arrives by keyboard.
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- component messages ----
constexpr UINT CM_BASE = 0xB000;
// The component messages run up to CM_BASE + 68 = 0xB044. They lie in the range Windows leaves to
// applications (0x8000 to 0xBFFF) and below CN_BASE, so they clash neither with system messages
// nor with the reflected ones. A new number must keep to that gap and must not reuse an offset.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
// With WParam nonzero, LParam carries the TFont* to take; with 0 the control reads its parent's
// font. TControl ignores it unless ParentFont is on.
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
// The same convention with a color: WParam nonzero means that LParam holds the TColor.
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
// WParam is 1 when the control became visible and 0 when it was hidden.
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
// LParam 0 tells the control itself; a nonzero LParam is the TControl* below the receiver that was
// entered. CM_MOUSELEAVE works the same way.
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
// LParam carries the TControl* that changed.
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 57;
constexpr UINT CM_FLOAT = CM_BASE + 58;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
// Carries the parameters of WM_MOUSEWHEEL unchanged and climbs from parent to parent until one
// answers nonzero.
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;

// ---- reflected notifications: sent back to the child that caused them ----
constexpr UINT CN_BASE = 0xBC00;
// A reflected number is the original plus CN_BASE, so the sender can compute it without a table:
// WM_COMMAND, 0x0111, comes back as 0xBD11. The separate number lets a control tell its own
// notification from one sent by its children.
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// ---- dispatch by message number ----
using TMessageThunk = void (*)(TObject* Self, TMessage& Message);

// The handlers of one class, merged at construction with those of its ancestors. Nothing changes
// afterwards, so look-ups need no lock. The base map must be complete before this one is built and
// must outlive it, since only its address is kept.
class TMessageMap {
public:
    struct TEntry {
        UINT Msg;
        TMessageThunk Handler;
    };
    // The sort must be stable: with two entries for one number, the first listed has to stay
    // first, because that one counts.
    TMessageMap(const TMessageMap* base, std::initializer_list<TEntry> entries) : FBase(base), FEntries(entries) {
        std::stable_sort(FEntries.begin(), FEntries.end(),
                         [](const TEntry& a, const TEntry& b) { return a.Msg < b.Msg; });
        // Every message is looked up on its way to a control: the answers of
        // the whole chain are merged into one table, each number's handler
        // from the nearest class that has one, so that a look-up is one
        // search instead of one for each class of a deep chain.
        static const std::vector<TEntry> none;
        // The base's merged table already holds all its ancestors, so merging with that one table
        // covers the whole chain. The static empty vector gives the reference something to bind to
        // at the root.
        const std::vector<TEntry>& above = FBase ? FBase->FNearest : none;
        FNearest.reserve(FEntries.size() + above.size());
        auto own = FEntries.cbegin();
        const auto ownEnd = FEntries.cend();
        auto up = above.cbegin();
        // A merge of two sorted lists. Own numbers {5, 7} and {5, 9} above give 5 and 7 from this
        // class and 9 from the ancestor.
        while (own != ownEnd || up != above.cend()) {
            if (up == above.cend() || (own != ownEnd && own->Msg < up->Msg)) {
                // A null handler with nothing above it is dropped, so in the merged table a number
                // is either missing or has a real handler.
                if (own->Handler) FNearest.push_back(*own);
                own = NextNumber(own, ownEnd);
            } else if (own == ownEnd || up->Msg < own->Msg) {
                FNearest.push_back(*up++);
            } else {
                // Both have the number: this class wins, unless its entry is null, which lets the
                // ancestor's handler through.
                FNearest.push_back(own->Handler ? *own : *up);
                own = NextNumber(own, ownEnd);
                ++up;
            }
        }
    }
    const TMessageMap* Base() const { return FBase; }
    // This class's own handler, or null.
    TMessageThunk Own(UINT msg) const {
        // Finds the first entry of the number, the one that counts among duplicates. The answer is
        // also null when that entry has a null handler.
        auto it = std::lower_bound(FEntries.begin(), FEntries.end(), msg,
                                   [](const TEntry& e, UINT m) { return e.Msg < m; });
        return it != FEntries.end() && it->Msg == msg ? it->Handler : nullptr;
    }
    // The nearest handler from this class upwards, or null.
    TMessageThunk Find(UINT msg) const {
        // One binary search over the merged table, however deep the class is.
        auto it = std::lower_bound(FNearest.begin(), FNearest.end(), msg,
                                   [](const TEntry& e, UINT m) { return e.Msg < m; });
        return it != FNearest.end() && it->Msg == msg ? it->Handler : nullptr;
    }

private:
    // Past the entries of the same number: the first of them is the one
    // that counts.
    static std::vector<TEntry>::const_iterator NextNumber(std::vector<TEntry>::const_iterator it,
                                                          std::vector<TEntry>::const_iterator end) {
        // Reads the entry at once, so the iterator must not be at the end; the merge calls it only
        // while own entries are left.
        const UINT msg = it->Msg;
        while (it != end && it->Msg == msg) ++it;
        return it;
    }
    // Not owned; null for the root of the chain.
    const TMessageMap* FBase;
    // Sorted by number; may still hold duplicates and null handlers.
    std::vector<TEntry> FEntries;
    std::vector<TEntry> FNearest; // sorted, one entry per number, no null handler
};

template <typename T>
struct TMessageHandlerTraits;
// Takes the class and the parameter type out of a handler's type. Only this form is defined, so a
// handler that returns a value or is const does not compile in a message map.
template <typename C, typename A>
struct TMessageHandlerTraits<void (C::*)(A)> {
    using Class = C;
    using Arg = A;
};

// Turns a member function known at compile time into a plain function, so that handlers of
// different classes and parameter types fit in one table.
template <auto Handler>
void MessageThunk(TObject* self, TMessage& message) {
    using Traits = TMessageHandlerTraits<decltype(Handler)>;
    // Unchecked, so the map must belong to the object's own class or an ancestor. Class is the one
    // that declares the method, which may be an ancestor of the class whose map lists it.
    auto* obj = static_cast<typename Traits::Class*>(self);
    using View = std::remove_cvref_t<typename Traits::Arg>;
    // A handler that takes TMessage gets the record itself; for another parameter type a view is
    // built over the same record.
    if constexpr (std::is_same_v<View, TMessage>) {
        (obj->*Handler)(message);
    } else {
        // The inner braces fill the TMessageView base, whose single member is the reference.
        View view{{message}};
        (obj->*Handler)(view);
    }
}

// A base of void marks the root. The constexpr branch is needed, since void has no ClassMessageMap
// to name.
template <typename Base>
const TMessageMap* BaseMessageMapOf() {
    if constexpr (std::is_void_v<Base>) return nullptr;
    else return &Base::ClassMessageMap();
}

} // namespace kx

// In the class body; leaves the access at "public".
#define KX_MESSAGE_MAP(Class, Base)                                                                          \
public:                                                                                                      \
    using TMessageMapBase = Base;                                                                            \
    static const ::kx::TMessageMap& ClassMessageMap();                                                       \
    const ::kx::TMessageMap& GetMessageMap() const override { return Class::ClassMessageMap(); }

// Opens the function that holds the class's map as a local static. It is built on first use, and
// asking for the base's map in its arguments builds that one first, whatever the order of the
// source files.
#define KX_BEGIN_MESSAGE_MAP(Class)                                                                          \
    const ::kx::TMessageMap& Class::ClassMessageMap() {                                                      \
        using TSelf = Class;                                                                                 \
        static const ::kx::TMessageMap map(::kx::BaseMessageMapOf<TSelf::TMessageMapBase>(), {

// Valid only between the begin and end macros, since it relies on TSelf. It ends in a comma, which
// a braced list allows after its last entry.
#define KX_MESSAGE(Number, Method) {static_cast<UINT>(Number), &::kx::MessageThunk<&TSelf::Method>},

// Closes the list and the function, so no semicolon is needed after it.
#define KX_END_MESSAGE_MAP                                                                                   \
        });                                                                                                  \
        return map;                                                                                          \
    }
