// The inner edit and the numeric inner edit: transparent double-buffered
// painting, the skinned context menu of the edit commands, the edit's own
// read-only mode, and Enter and Escape as dialog keys.
#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsValueEdits.h"

#include "bitmap/kxeffbmp.h"
#include "bitmap/kxeffbmpEffects.h"

#include "forms/Norvane.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/controls/Clipbrd.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Scope.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/kxconst.h"
#include "system/KXMessages.h"

namespace kx {

// ---------------------------------------------------------------------------
// The edit commands' context menu, shared by the edits and the memos.

bool ClipboardHasText() {
    // The format is tested first, so the text is fetched only when there is some. An empty text
    // counts as none, which keeps Paste disabled.
    TClipboard* clip = Clipboard();
    return clip->HasFormat(CF_UNICODETEXT) && !clip->AsText().empty();
}

// The enabled states are fixed from State when the menu is built and do not follow later changes,
// so the menu has to be built anew for each popup. Commands left empty give items that do nothing
// when clicked.
void BuildEditContextMenu(TkxSkinPopupMenu* Menu, const TkxResourceStrData* Strs, const TkxEditMenuState& State,
                          const TkxEditMenuCommands& Commands) {
    // The built-in caption is used only when there is no resource table at all; with a table, the
    // text is whatever it returns for the key.
    auto caption = [Strs](const char* Key, const char* Default) { return Strs ? Strs->GetResStr(Key) : String(Default); };
    // The handler captures the command by value because the item outlives this call and the
    // caller's Commands. A "-" caption makes a separator, which gets neither a state nor a
    // handler.
    auto add = [Menu](const String& Caption, bool Enabled, const std::function<void()>& Command) {
        auto* item = new TMenuItem(Menu);
        item->SetCaption(Caption);
        if (Caption != "-") {
            item->SetEnabled(Enabled);
            item->OnClick = [Command](TObject*) {
                if (Command) Command();
            };
        }
        Menu->Items()->Add(item);
    };
    const bool editable = !State.ReadOnly;
    add(caption("EDIT_UNDO", KX_Edit_Undo), State.CanUndo, Commands.Undo);
    add("-", true, nullptr);
    add(caption("EDIT_CUT", KX_Edit_Cut), State.HasSelection && editable, Commands.Cut);
    // Copy changes nothing in the text, so it needs only a selection and stays available in
    // read-only mode, unlike Cut, Paste and Delete.
    add(caption("EDIT_COPY", KX_Edit_Copy), State.HasSelection, Commands.Copy);
    add(caption("EDIT_PASTE", KX_Edit_Paste), State.ClipboardHasText && editable, Commands.Paste);
    add(caption("EDIT_DELETE", KX_Edit_Delete), State.HasSelection && editable, Commands.Delete);
    add("-", true, nullptr);
    add(caption("EDIT_SELECTALL", KX_Edit_SelectAll), !State.AllSelected, Commands.SelectAll);
}

namespace editshare {

// Has the control paint itself into a memory bitmap by sending it the erase and paint messages
// with that DC, then copies the result to Target in one step. StopDraw tells the control's
// handlers that the messages come from here; without it they would start another buffered paint
// and recurse.
void PaintBuffered(TWinControl* Control, bool& StopDraw, HDC Target, Integer W, Integer H, bool Caret) {
    StopDraw = true;
    HDC mem = CreateCompatibleDC(Target);
    HBITMAP bmp = CreateCompatibleBitmap(Target, W + 1, H + 1);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Runs however the function is left. The bitmap has to be selected out of the DC before it can
    // be deleted, and StopDraw is cleared last, once the buffer is gone.
    TScopeExit done([&] {
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        if (Caret) ShowCaret(Control->Handle());
        StopDraw = false;
    });
    // The background must be in the buffer before the text, because the text is drawn
    // transparently over it. SendMessage returns only after the handler has finished, so the
    // buffer is complete when it is copied.
    SendMessage(Control->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    SendMessage(Control->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    BitBlt(Target, 0, 0, W, H, mem, 0, 0, SRCCOPY);
}

// The caret is hidden before the copy so that it does not mix with the new pixels. Hiding is
// counted by the system, so it needs exactly one ShowCaret, which PaintBuffered makes because
// Caret is true.
void PaintBufferedToWindow(TWinControl* Control, bool& StopDraw, Integer W, Integer H) {
    HWND h = Control->Handle();
    HideCaret(h);
    HDC dc = GetDC(h);
    TScopeExit release([&] { ReleaseDC(h, dc); });
    PaintBuffered(Control, StopDraw, dc, W, H, true);
}

// The mark is a property on the window itself and goes away with it, so it must be set again
// whenever the window is re-made. Without a window the call does nothing.
void SetRefusesEdits(TWinControl* Control, bool Refuses) {
    if (!Control->HandleAllocated()) return;
    if (Refuses) SetProp(Control->Handle(), kEditRefuseEditsProp, reinterpret_cast<HANDLE>(1));
    else RemoveProp(Control->Handle(), kEditRefuseEditsProp);
}

// Answers the edit's colour request. The returned brush is what the edit fills its background
// with, and the null brush fills nothing, so the parent's image stays visible behind the text. It
// is a stock object and needs no deleting.
void TransparentColorRequest(TControl* Control, TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Control->Font()->Color()));
    Message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

// Copies the part of Under that starts at (DX, DY) into a bitmap of Own's size, so both images
// line up pixel by pixel before they are blended. The factor given to Morph runs against Alpha:
// 255 gives 0.0, 51 gives 0.8 and 0 gives 1.0. Own is itself changed by the blend.
void MixAndDraw(TCanvas* Canvas, TBitmap* Own, TBitmap* Under, Integer DX, Integer DY, Byte Alpha) {
    TBitmap under;
    under.SetPixelFormat(pf32bit);
    under.SetSize(Own->Width(), Own->Height());
    if (Under) under.Canvas()->Draw(-DX, -DY, Under);
    Own->SetPixelFormat(pf32bit);
    auto own = TkxEffectBmp::CreateFromhWnd(Own->Handle());
    auto parent = TkxEffectBmp::CreateFromhWnd(under.Handle());
    own->Morph(parent.get(), 1.0 - Alpha / 255.0);
    own->Draw(Canvas->Handle(), 0, 0);
}

// A menu asked for by keyboard arrives with the position (-1, -1). It then opens at the control's
// centre in screen coordinates: a control of 80 by 20 at (100, 200) gives (140, 210).
TPoint ContextMenuPoint(TControl* Control, TPoint Pos) {
    if (Pos.X >= 0 && Pos.Y >= 0) return Pos;
    const TPoint o = Control->ClientToScreen(TPoint{0, 0});
    return TPoint{o.X + Control->Width() / 2, o.Y + Control->Height() / 2};
}

// Focus and mouse each keep the highlighted look on. When focus leaves while the mouse is inside,
// the look stays and the later Hover(false) removes it. The result tells whether the look was
// applied.
bool TkxHoverFocus::Focus(bool In) {
    if (FMouseIn) return false;
    FLook(In);
    return true;
}

bool TkxHoverFocus::Hover(bool In) {
    // Recorded even when the control has the focus and the look is left alone, since Focus relies
    // on it later.
    FMouseIn = In;
    if (FControl->Focused()) return false;
    FLook(In);
    return true;
}

} // namespace editshare

// ---------------------------------------------------------------------------
// TkxCustomEdit

KX_BEGIN_MESSAGE_MAP(TkxCustomEdit)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CN_CTLCOLOREDIT, CNCtlColor)
KX_MESSAGE(CN_CTLCOLORSTATIC, CNCtlColor)
KX_MESSAGE(WM_CHAR, WMChar)
KX_MESSAGE(WM_KEYDOWN, WMKeyDown)
KX_MESSAGE(WM_CUT, WMEditCommand)
KX_MESSAGE(WM_PASTE, WMEditCommand)
KX_MESSAGE(WM_CLEAR, WMEditCommand)
KX_MESSAGE(WM_UNDO, WMEditCommand)
KX_MESSAGE(EM_UNDO, WMEditCommand)
KX_MESSAGE(WM_CONTEXTMENU, WMContextMenu)
KX_MESSAGE(WM_AFTERDISPATCH, WMAfterDispatch)
KX_MESSAGE(CM_CANCELMODE, CMCancelMode)
KX_MESSAGE(WM_SETFONT, WMSetFont)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
KX_END_MESSAGE_MAP

TkxCustomEdit::TkxCustomEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    TControlStyle cs = ControlStyle();
    cs.Include(csOpaque);
    SetControlStyle(cs);
}

// A context menu may still be waiting for WM_AFTERDISPATCH when the edit is destroyed.
TkxCustomEdit::~TkxCustomEdit() {
    delete FSysPopupMenu;
    FSysPopupMenu = nullptr;
}

// The mode lives in FReadOnly and is enforced by WMChar, WMKeyDown and WMEditCommand; the window
// style never carries it. A new way of changing the text needs its own check.
void TkxCustomEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    editshare::SetRefusesEdits(this, FReadOnly);
}

void TkxCustomEdit::SetEditTransparent(bool Value) {
    FEditTransparent = Value;
    RecreateWnd();
}

void TkxCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    // The read-only mode is the edit's own: the window stays editable.
    Params.Style &= ~ES_READONLY;
    // The system masks characters only in a single-line edit, so the multiline style is given only
    // when there is no password character.
    if (PasswordChar() != 0) Params.Style |= ES_PASSWORD;
    else Params.Style |= ES_MULTILINE;
}

void TkxCustomEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // A new window starts without the property, so the read-only mark is applied again after each
    // creation.
    editshare::SetRefusesEdits(this, FReadOnly);
}

// A native edit draws straight to its window while it handles input, outside WM_PAINT. In
// transparent mode such a change is therefore followed by a full buffered repaint, here and after
// keys, clicks and focus changes.
void TkxCustomEdit::Change() {
    TCustomMaskEdit::Change();
    if (FEditTransparent) DoPaint();
}

void TkxCustomEdit::DoPaint() {
    if (HandleAllocated()) editshare::PaintBufferedToWindow(this, FStopDraw, Width(), Height());
}

void TkxCustomEdit::DoPaint2(HDC DC) {
    if (HandleAllocated()) editshare::PaintBuffered(this, FStopDraw, DC, Width(), Height(), false);
}

// With FStopDraw set, the message comes from PaintBuffered and goes to the inherited painting,
// which draws the text into the buffer. Otherwise this handler starts the buffered paint itself.
void TkxCustomEdit::WMPaint(TWMPaint& Message) {
    if (ComponentState().Contains(csDesigning) || FStopDraw || !FEditTransparent) {
        InheritedMessage<TkxCustomEdit>(Message);
        return;
    }
    if (Message.DC()) {
        DoPaint2(Message.DC());
    } else {
        // Without a DC in the message this is a normal paint request, and BeginPaint and EndPaint
        // must enclose the drawing to validate the window, or the system would keep sending
        // WM_PAINT.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        TScopeExit end([&] { EndPaint(Handle(), &ps); });
        DoPaint2(dc);
    }
    ShowCaret(Handle());
}

// Plays two parts in transparent mode. During a buffered paint it puts the parent's image into the
// buffer; at other times it turns the erase into a complete DoPaint, which comes back here with
// FStopDraw set and takes the first branch.
void TkxCustomEdit::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (ComponentState().Contains(csDesigning) || !FEditTransparent) {
        InheritedMessage<TkxCustomEdit>(Message);
        return;
    }
    Message.Result() = 1;
    if (FStopDraw) {
        // A control without area has nothing to erase, so no bitmap is made for it.
        if (Width() <= 0 || Height() <= 0) return;
        TBitmap b;
        b.SetSize(Width(), Height());
        GetParentImage(this, b.Canvas());
        TCanvas c;
        c.SetHandle(Message.DC());
        c.Draw(0, 0, &b);
        // The DC belongs to the sender, so the canvas lets go of it before being destroyed.
        c.SetHandle(nullptr);
        return;
    }
    DoPaint();
}

// Serves both colour messages because an edit sends the static one instead when it is disabled.
void TkxCustomEdit::CNCtlColor(TMessage& Message) {
    if (ComponentState().Contains(csDesigning) || !FEditTransparent) DefaultHandler(Message);
    else editshare::TransparentColorRequest(this, Message);
}

void TkxCustomEdit::WMChar(TWMKey& Message) {
    const Word code = Message.CharCode();
    if (code == 27 || code == 13) {
        // The window never sees them: the form's default or cancel button
        // does, whatever the key filter made of them. The filter is the
        // virtual one, so that a descendant's own refusal of Enter still runs.
        char key = static_cast<char>(code);
        KeyPress(key);
        if (TCustomForm* form = GetParentForm(this)) form->Perform(CM_DIALOGKEY, Message.Message.WParam, Message.KeyData());
        return;
    }
    // Code 3 is what Ctrl+C produces, so copying still works in read-only mode; other characters,
    // including 22 for Ctrl+V, are dropped.
    if (FReadOnly && code != 3) return;
    InheritedMessage<TkxCustomEdit>(Message);
    if (FEditTransparent) DoPaint();
}

// The Delete key acts on key-down and produces no WM_CHAR, so the check in WMChar would not catch
// it.
void TkxCustomEdit::WMKeyDown(TWMKey& Message) {
    if (FReadOnly && Message.CharCode() == VK_DELETE) return;
    InheritedMessage<TkxCustomEdit>(Message);
}

void TkxCustomEdit::WMEditCommand(TMessage& Message) {
    if (FReadOnly) return;
    InheritedMessage<TkxCustomEdit>(Message);
}

// An MDI child hands the menu over to the application's main form; if there is none, its own form
// is used.
TCustomForm* TkxCustomEdit::MenuForm() const {
    TCustomForm* form = GetParentForm(const_cast<TkxCustomEdit*>(this));
    if (auto* f = dynamic_cast<TForm*>(form); f && f->FormStyle() == fsMDIChild && Application()->MainForm())
        return Application()->MainForm();
    return form;
}

void TkxCustomEdit::CreateSysPopupMenu() {
    delete FSysPopupMenu;
    FSysPopupMenu = new TkxSkinPopupMenu(this);
    FSysPopupMenu->ComponentForm = MenuForm();
    // The texts are those of the form's skinner, not of the edit's own skin.
    const TkxResourceStrData* strs = nullptr;
    // Without a skinner on the form, or without its skin data, strs stays null and the menu falls
    // back on the built-in captions.
    if (TkxNorvane* n = GetNorvaneComponent(GetParentForm(this)); n && n->SkinData())
        strs = n->SkinData()->ResourceStrData();
    TkxEditMenuState st;
    st.CanUndo = CanUndo();
    st.HasSelection = SelLength() > 0;
    st.ReadOnly = FReadOnly;
    st.ClipboardHasText = ClipboardHasText();
    const Integer len = HandleAllocated() ? static_cast<Integer>(GetWindowTextLength(Handle())) : 0;
    // With a text of 5 characters this holds for a selection from 0 of length 5. An empty text
    // counts as fully selected too, which disables Select All.
    st.AllSelected = SelStart() == 0 && SelStart() + SelLength() == len;
    BuildEditContextMenu(FSysPopupMenu, strs, st,
                         {[this] { DoUndo(); }, [this] { DoCut(); }, [this] { DoCopy(); }, [this] { DoPaste(); },
                          [this] { DoDelete(); }, [this] { DoSelectAll(); }});
}

void TkxCustomEdit::DoUndo() { Undo(); }
void TkxCustomEdit::DoCut() { CutToClipboard(); }
void TkxCustomEdit::DoCopy() { CopyToClipboard(); }
void TkxCustomEdit::DoPaste() { PasteFromClipboard(); }
void TkxCustomEdit::DoDelete() { ClearSelection(); }
void TkxCustomEdit::DoSelectAll() { SelectAll(); }

// A popup menu assigned to the edit takes precedence; the built-in one is made afresh for each
// request so that its states match the current text, selection and clipboard.
void TkxCustomEdit::WMContextMenu(TWMContextMenu& Message) {
    if (PopupMenu()) {
        InheritedMessage<TkxCustomEdit>(Message);
        return;
    }
    CreateSysPopupMenu();
    const TPoint p = editshare::ContextMenuPoint(this, Message.Pos());
    Message.Result() = 1;
    FSysPopupMenu->Popup2(this, p.X, p.Y);
}

// The menu is freed here and not right after Popup2, so it still exists when the handler that
// opened it returns.
void TkxCustomEdit::WMAfterDispatch(TMessage&) {
    delete FSysPopupMenu;
    FSysPopupMenu = nullptr;
}

void TkxCustomEdit::CMCancelMode(TMessage& Message) {
    DefaultHandler(Message);
    if (OnEditCancelMode) OnEditCancelMode(reinterpret_cast<TControl*>(Message.LParam));
}

void TkxCustomEdit::WMSetFont(TMessage& Message) {
    InheritedMessage<TkxCustomEdit>(Message);
    // Setting a font can change the edit's margins, so they are set again after the inherited
    // handling. The low word is the left margin and the high word the right: 2 pixels and 0.
    if (HandleAllocated()) SendMessage(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 0));
}

void TkxCustomEdit::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxCustomEdit>(Message);
    if (FEditTransparent) DoPaint();
    if (AutoSelect()) SelectAll();
}

void TkxCustomEdit::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxCustomEdit>(Message);
    if (FEditTransparent) DoPaint();
}

void TkxCustomEdit::WMLButtonDown(TMessage& Message) {
    InheritedMessage<TkxCustomEdit>(Message);
    if (FEditTransparent) DoPaint();
}

// ---------------------------------------------------------------------------
// TkxSkinNumEdit

KX_BEGIN_MESSAGE_MAP(TkxSkinNumEdit)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_END_MESSAGE_MAP

TkxSkinNumEdit::TkxSkinNumEdit(TComponent* AOwner) : TkxCustomEdit(AOwner) {}

// The verdict depends on the present text and selection as well as the character, so it has to be
// asked before the character is inserted.
bool TkxSkinNumEdit::IsValidChar(char Key) {
    return valuetext::IsValidNumChar(Key, Text(), SelStart(), SelLength(), Float, FEditorEnabled);
}

// A refused character is set to 0, which tells the caller that it was consumed, and does not reach
// the inherited handler.
void TkxSkinNumEdit::KeyPress(char& Key) {
    if (!IsValidChar(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    if (Key != 0) TkxCustomEdit::KeyPress(Key);
}

// Up and Down are turned into step events and end here, so the inherited key handling never sees
// them, even when no handler is assigned.
void TkxSkinNumEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_UP) {
        if (OnUpClick) OnUpClick(this);
        return;
    }
    if (Key == VK_DOWN) {
        if (OnDownClick) OnDownClick(this);
        return;
    }
    TkxCustomEdit::KeyDown(Key, Shift);
}

void TkxSkinNumEdit::WMMouseWheel(TMessage& Message) {
    // Towards the user steps up, away from the user down; no roll, no step.
    const auto delta = static_cast<SmallInt>(Message.WParamHi());
    if (delta < 0) {
        if (OnUpClick) OnUpClick(this);
    } else if (delta > 0 && OnDownClick) {
        OnDownClick(this);
    }
}

} // namespace kx
