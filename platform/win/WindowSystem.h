// Internal state of the window system, shared by its sources. Not for use
// outside platform/win.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

namespace kx::win {

struct TWndClass {
    String Name;
    UINT Style = 0;
    WNDPROC Proc = nullptr;
    int ClsExtra = 0;
    int WndExtra = 0;
    HINSTANCE Instance = nullptr;
    HICON Icon = nullptr;
    HICON IconSm = nullptr;
    HCURSOR Cursor = nullptr;
    HBRUSH Background = nullptr;
    String MenuName;
    ATOM Atom = 0;
    bool BuiltIn = false;
    int Windows = 0; // live windows of the class
    std::vector<Byte> Extra;
};

// The pixels of a top-level window. Device contexts keep the buffer alive
// so a resize never leaves a DC pointing at freed memory.
using TPixels = std::shared_ptr<std::vector<uint32_t>>;

struct TWnd {
    HWND Handle = nullptr;
    TWndClass* Class = nullptr;
    WNDPROC Proc = nullptr;
    DWORD ExStyle = 0;
    TWnd* Owner = nullptr;               // top-level windows only
    String Text;
    LONG_PTR UserData = 0;
    LONG_PTR Id = 0;
    HINSTANCE Instance = nullptr;
    std::vector<Byte> Extra;
    bool Destroying = false;
    bool Minimized = false;
    bool Maximized = false;
    bool HasNormalRect = false;
    bool RestoreToMax = false;
    bool ShowWithOwner = false;          // hidden because the owner was minimised
    WPARAM SizeType = SIZE_RESTORED;     // the show state the last WM_SIZE reported
    TRect NormalRect;
    bool RedrawOff = false;              // WM_SETREDRAW FALSE
    // painting, in window coordinates
    HRGN Update = nullptr;
    bool EraseNeeded = false;
    bool FrameNeeded = false;
    bool InternalPaint = false;
    bool InPaint = false;
    bool EraseFailed = false;            // WM_ERASEBKGND answered 0: BeginPaint reports fErase
    // the desktop's blur behind it: window coordinates, null for the whole window
    bool BlurBehind = false;
    HRGN BlurRgn = nullptr;
    // layered
    DWORD LwaFlags = 0;
    Byte Alpha = 255;
    COLORREF ColorKey = 0;
    bool UlwUsed = false;
    bool PerPixel = false;
    // backing surface (top-level only)
    TPixels Pixels;
    Integer SurfaceWidth = 0;
    Integer SurfaceHeight = 0;
    Integer SurfaceStride = 0;           // pixels from one row to the next
    bool ActiveFrame = false;            // WM_NCACTIVATE state
    HICON SmallIcon = nullptr;
    SCROLLINFO Scroll[2];                // SB_HORZ, SB_VERT
    std::map<String, HANDLE> Props;      // lower-case names
    HICON BigIcon = nullptr;
    HMENU Menu = nullptr;                // the menu bar's menu (top-level windows)

    // What a window's visible area is made of, readable by all and written
    // only through the setters below: each change there tells the visible
    // areas kept for device contexts that they may no longer hold.
    DWORD Style() const { return FStyle; }
    TWnd* Parent() const { return FParent; }                          // child windows only
    const std::vector<TWnd*>& Children() const { return FChildren; }   // front to back
    const TRect& Rect() const { return FRect; }     // parent's client coordinates (screen for top-level)
    const TRect& Client() const { return FClient; } // client area in window coordinates
    HRGN WindowRgn() const { return FWindowRgn; }   // window coordinates
    void SetStyle(DWORD style);
    void SetParent(TWnd* parent);
    void SetRect(const TRect& rect);
    void SetClient(const TRect& client);
    void SetWindowRgn(HRGN rgn); // the old region is the caller's to free
    // The children, for a change of their order or of who they are.
    std::vector<TWnd*>& EditChildren();

    // The visible area last found for a device context of each kind, and
    // the layout generation it holds at: as one rectangle when it is one
    // (see VisibleRect; a window among many siblings would otherwise test
    // all those above it for each DC it takes) and as a region (see
    // VisibleRegion), top-level surface coordinates, each made when first
    // asked for at that generation.
    struct TVisibleKept {
        uint64_t Generation = 0;
        HRGN Region = nullptr;  // null: not made at this generation
        bool RectFound = false; // Rect and IsRect hold
        bool IsRect = false;
        TRect Rect;
    };
    TVisibleKept VisibleCache[8] = {};
    // What the visible children take from the client area, client
    // coordinates, kept while none of them moves, sizes, shows or hides,
    // changes shape, comes or goes: a form that changes its own size or
    // shape keeps its children's cut.
    HRGN ChildrenCut = nullptr;
    uint64_t ChildrenCutGeneration = 0;
    uint64_t ChildrenGeneration() const { return FChildrenGeneration; }

    bool IsChild() const { return (FStyle & WS_CHILD) != 0 && FParent != nullptr; }
    bool Visible() const { return (FStyle & WS_VISIBLE) != 0; }
    TWnd* TopLevel() { TWnd* w = this; while (w->IsChild()) w = w->FParent; return w; }

    // The queue's paint round (see FindPaintWindow) this window last had
    // WM_PAINT in, how many it had in it, and whether all it still has to
    // paint was invalidated while some window was painting.
    uint64_t PaintRound = 0;
    unsigned PaintsInRound = 0;
    bool LateInvalid = false;
    // False only when neither this window nor any below it has anything to
    // paint or erase: kept so by marking a window and those above it when it
    // is invalidated or comes under a new parent, and cleared only when its
    // children are found clear. A paint of a form of many controls then
    // passes over all those with nothing to do without asking each.
    bool PaintBelow = false;

private:
    void ChildChanged() { if (FParent) ++FParent->FChildrenGeneration; }
    uint64_t FChildrenGeneration = 1;
    DWORD FStyle = 0;
    TWnd* FParent = nullptr;
    std::vector<TWnd*> FChildren;
    TRect FRect;
    TRect FClient;
    HRGN FWindowRgn = nullptr;
};

struct TTimer {
    HWND Hwnd = nullptr;
    UINT_PTR Id = 0;
    UINT Interval = 0;
    TIMERPROC Proc = nullptr;
    uint64_t Due = 0;
    uint64_t Seq = 0;
};

// Raw input waiting to become messages at retrieval, or the message it
// became (kept when peeked without removal).
struct TInputEvent {
    enum TKind { ieMove, ieButton, ieWheel, ieKey, ieChar, ieCooked } Kind = ieMove;
    TPoint Pt;
    TInputButton Button = ibLeft;
    bool Down = false;
    Integer Delta = 0;
    UINT Vk = 0;
    uint32_t Codepoint = 0;
    DWORD Time = 0;
    MSG Cooked;
};

// The move/size loop started by WM_SYSCOMMAND SC_MOVE / SC_SIZE.
struct TTracking {
    bool Active = false;
    HWND Hwnd = nullptr;
    LRESULT Hit = HTNOWHERE;             // HTCAPTION or HTLEFT..HTBOTTOMRIGHT
    TPoint Start;                        // screen
    TRect StartRect;                     // parent's client coordinates
    TRect Current;
    MINMAXINFO MinMax{};
    bool Outline = false;                // full-window drag off: an outline moves, the window once at the end
    bool ByMouse = false;                // started by a press, not from the keyboard
};

struct TState {
    std::vector<TWnd*> Slots;            // handle table
    std::vector<uint32_t> Generations;
    std::vector<uint32_t> FreeSlots;
    std::vector<TWnd*> TopLevels;        // front to back
    std::vector<std::unique_ptr<TWndClass>> Classes;
    ATOM NextAtom = 0xC000;
    std::deque<MSG> Posted;
    std::deque<TInputEvent> Input;
    bool QuitPosted = false;
    int QuitCode = 0;
    std::vector<TTimer> Timers;
    uint64_t TimerSeq = 0;
    UINT_PTR NextThreadTimerId = 0x100;
    MSG Current{};                       // the message last retrieved
    int SendDepth = 0;
    // activation, focus, capture
    HWND Active = nullptr;
    HWND Focus = nullptr;
    HWND Capture = nullptr;
    // mouse
    TPoint CursorPos{0, 0};
    HWND LastMouseWnd = nullptr;         // window under the pointer at the last cooked move
    bool MouseRecheck = false;           // windows changed under a still pointer
    HWND LastMouseTop = nullptr;         // the topmost window under the pointer then, before hit tests
    LRESULT LastMouseHit = HTNOWHERE;
    HWND LastClickWnd = nullptr;
    UINT LastClickMsg = 0;
    DWORD LastClickTime = 0;
    TPoint LastClickPt;
    bool LastWasDouble = false;
    // TrackMouseEvent
    HWND TrackWnd = nullptr;
    DWORD TrackFlags = 0;
    DWORD HoverTime = 400;
    uint64_t HoverStart = 0;
    TPoint HoverPt;
    bool HoverArmed = false;
    TTracking Tracking;
    // keyboard
    Byte Keys[256] = {};
    bool AltAlone = false;               // Alt went down and nothing else since
    // cursor and caret
    HCURSOR Cursor = nullptr;
    int CursorCount = 0;
    HWND CaretWnd = nullptr;
    TSize CaretSize;
    TPoint CaretPos;
    int CaretHide = 1;
    UINT CaretBlink = 530;
    bool CaretOn = false;                // drawn (inverted) on the window now
    UINT_PTR CaretTimer = 0;             // the blink's thread timer
    UINT DoubleClickTime = 500;
    // names
    std::map<String, UINT> MessageNames;  // lower-case name -> id
    UINT NextMessageId = 0xC000;
    uint64_t Damage = 0;
    // Moves on with every change of a window's place, size, client area,
    // style, shape, parent, order among its siblings, birth and death, and of
    // a top-level's surface size: a visible area made at an older generation
    // may be wrong and is made again.
    uint64_t LayoutGeneration = 1;
};

// Every call of the window system starts from the state and the handle
// check below: both are inline, the state made on first use by TheState.
TState& TheState();
inline TState& S() {
    static TState* const state = &TheState();
    return *state;
}

// handles: the slot index in the low bits, its generation above
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

// Null for a stale or foreign handle.
inline TWnd* W(HWND hwnd) {
    const auto v = reinterpret_cast<uintptr_t>(hwnd);
    if (v == 0 || (v >> 32) != 0) return nullptr;
    const uint32_t index = static_cast<uint32_t>(v & kIndexMask);
    const uint32_t gen = static_cast<uint32_t>(v >> kIndexBits);
    const TState& s = S();
    if (index == 0 || index > s.Slots.size()) return nullptr;
    if (s.Generations[index - 1] != gen) return nullptr;
    return s.Slots[index - 1];
}
inline void LayoutChanged() { ++S().LayoutGeneration; }
inline void TWnd::SetStyle(DWORD style) {
    if (style == FStyle) return;
    FStyle = style;
    LayoutChanged();
    ChildChanged();
}
inline void TWnd::SetParent(TWnd* parent) {
    if (parent == FParent) return;
    ChildChanged();
    FParent = parent;
    for (TWnd* a = parent; PaintBelow && a && !a->PaintBelow; a = a->FParent) a->PaintBelow = true;
    LayoutChanged();
    ChildChanged();
}
inline void TWnd::SetRect(const TRect& rect) {
    if (rect == FRect) return;
    FRect = rect;
    LayoutChanged();
    ChildChanged();
}
inline void TWnd::SetClient(const TRect& client) {
    if (client == FClient) return;
    FClient = client;
    LayoutChanged();
}
inline void TWnd::SetWindowRgn(HRGN rgn) {
    FWindowRgn = rgn;
    LayoutChanged();
    ChildChanged();
}
inline std::vector<TWnd*>& TWnd::EditChildren() {
    LayoutChanged();
    ++FChildrenGeneration;
    return FChildren;
}
// Frees the visible areas kept for a window that goes.
void DropVisibleCache(TWnd* w);

HWND NewHandle(TWnd* wnd);
void FreeHandle(HWND hwnd);
void Damage();

// classes and text
void RegisterBuiltInClasses();
void UnregisterUserClasses();
int CopyWindowText(const String& text, char* buffer, int maxCount);
void DestroyAllWindows();

// messages
LRESULT Send(TWnd* w, UINT msg, WPARAM wParam, LPARAM lParam);
void RemoveQueuedFor(HWND hwnd);
void KillTimersOf(HWND hwnd);
bool NextTimerDue(uint64_t* due);
// Waits until something can be retrieved (moving a manual clock to the next
// timer); false when nothing ever can arrive.
bool WaitForAnything();
void ResetQueue();
void SetClockTime(uint64_t now);
void ResetClock();

// geometry
TPoint ClientOrigin(TWnd* w);        // client origin in screen coordinates
TPoint WindowOrigin(TWnd* w);        // window origin in screen coordinates
TRect ScreenRect(TWnd* w);
TPoint OffsetInTopLevel(TWnd* w);    // window origin in its top-level's surface
bool ReallyVisible(TWnd* w);
const std::vector<TWnd*>& SiblingList(TWnd* w);
std::vector<TWnd*>& EditSiblings(TWnd* w); // for a change of the order
void UnlinkZ(TWnd* w);
void LinkTopLevelInitial(TWnd* w);
bool SetWindowPosImpl(TWnd* w, HWND after, int x, int y, int cx, int cy, UINT flags);
void CalcNonClient(TWnd* w, const TRect& rect, TRect* client);
TRect DefaultClientFor(TWnd* w, const TRect& rect); // what DefWindowProc's WM_NCCALCSIZE answers
void DoMaximize(TWnd* w, bool show, bool activate);
void DoMinimize(TWnd* w, bool show, bool activate);
void DoRestore(TWnd* w, bool show, bool activate);
TPoint IconSlot(TWnd* parent, int index); // where the index-th minimised child stands
TPoint FreeIconSlot(TWnd* w);
void FrameSize(DWORD style, DWORD exStyle, TRect* insets); // Left/Top/Right/Bottom insets of the frame
void GetMinMax(TWnd* w, MINMAXINFO* mmi);
TWnd* HitWindow(TPoint screen, LRESULT* hit);   // the window that gets the pointer, with its hit code
void EnsureSurface(TWnd* top);
TSurface SurfaceOf(TWnd* top);
TMonitorConfig MonitorForRect(const TRect& r, bool* found);

// activation, focus, input
void ActivateWindow(TWnd* w, WORD how, bool raise = true);
void DeactivateFor(TWnd* dying);
void CleanupFocusAndCapture(TWnd* dying);
// Turns a raw event into the messages it makes (possibly none), sending
// what is sent on the way (hit tests, activation, cursor).
void CookInput(const TInputEvent& ev, std::vector<MSG>& out);
void ResetInput();
void ResetCursorTable();
void CheckHover();
// After windows changed under a still pointer: a move at the same place when
// the window under it is no longer the one that had it (hover states follow).
void SyntheticMouseMove();
TWnd* HitWindowExcluding(TPoint screen, const std::vector<TWnd*>& excluded);
DWORD KeyModifiers(); // MK_SHIFT / MK_CONTROL and the mouse buttons

// default window procedure pieces
LRESULT DefNcHitTest(TWnd* w, TPoint screen);
void DefNcPaint(TWnd* w, HRGN rgn, HDC target = nullptr); // target: print into it instead of the window DC
// Runs the move/size loop and returns when it is over.
void MoveSizeLoop(TWnd* w, LRESULT hit, TPoint start, bool byMouse);
bool TrackingInput(const TInputEvent& ev);
void EndTracking(bool cancel);
// The drag outline the compositor draws (empty: none).
void SetDragOutline(const TRect& screenRect, const TRect& clip, Integer thickness);

// painting
void InvalidateImpl(TWnd* w, HRGN rgn /* window coordinates, null = whole window */, UINT flags);
void ValidateImpl(TWnd* w, HRGN rgn, UINT flags);
void ProcessErase(TWnd* w, bool children);
// The window WM_PAINT goes to next. A window invalidated again while
// painting (by its own paint or another's) is painted again as on a real
// desktop, but after a few paints in one round it waits until the queue has
// run dry once: a paint that always leaves more to paint cannot hold a pump.
TWnd* FindPaintWindow(HWND filter);
// The queue held nothing for an unfiltered look: the next paint round begins.
void PaintRoundOver();
// WM_PAINT sent to the window: a handler that calls no BeginPaint has its
// update region taken as DefWindowProc's BeginPaint would take it, and what
// is invalidated during the paint stays for the next one. fromQueue: the
// queue's WM_PAINT (dispatched), which counts in the paint round.
LRESULT SendPaint(HWND h, bool fromQueue);
bool NeedsPaint(TWnd* w);
void DropPaintState(TWnd* w);
void ReleaseDCsOf(TWnd* w);
void ResetPaint();
HRGN VisibleRegion(TWnd* w, bool window, bool clipChildren, bool clipSiblings); // top-level surface coordinates
void ResizeSurface(TWnd* top);
void RefreshDCs(TWnd* top);
void MovePixels(TWnd* top, HRGN destRgn, TPoint delta); // destRgn in surface coordinates
uint64_t ClockNow();              // without the auto-step side effect
bool HoverDue(uint64_t* due);
void ResetDefWindowProc();

// standard scroll bars
bool ScrollBarPress(TWnd* w, LRESULT hit, TPoint screen); // true when the press was on a bar
void ScrollBarInput(const TInputEvent& ev);              // while a bar is pressed
bool ScrollBarActive();
void ResetScrollBars();
void PaintScrollBars(TWnd* w, HDC windowDC);

// the "MDICLIENT" class
LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// notification area
void ResetNotifyArea();

// system
void ResetSystem();
void ResetClipboardAndCaret();
// The caret (Caret.cpp): forgotten with its timer; taken off the window
// while the window paints and put back after.
void ResetCaret();
// The clipboard (Clipboard.cpp): emptied, closed, its owner forgotten.
void ResetClipboard();
void CaretPaintBegin(HWND hwnd);
void CaretPaintEnd(HWND hwnd);
// The focus moved: a caret whose window lost it comes off the screen.
void CaretFocusMoved();

} // namespace kx::win
