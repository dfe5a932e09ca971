// The password edit: its own text buffer, caret, selection, scrolling,
// keys and mouse, one shape per character, and the "edit" record's frame.
#include "boxcontrols/SkinBoxCtrlsPassword.h"

#include <algorithm>

#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Clipbrd.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// The text is not among them: a password is never written to a form file.
KX_PUBLISHED(TkxSkinPasswordEdit,
             Prop("DefaultColor", &TkxSkinPasswordEdit::DefaultColor, &TkxSkinPasswordEdit::SetDefaultColor),
             Prop("AutoSelect", &TkxSkinPasswordEdit::AutoSelect, &TkxSkinPasswordEdit::SetAutoSelect).Default(true),
             Prop("CharCase", &TkxSkinPasswordEdit::CharCase, &TkxSkinPasswordEdit::SetCharCase).Default(ecNormal),
             Prop("HideSelection", &TkxSkinPasswordEdit::HideSelection, &TkxSkinPasswordEdit::SetHideSelection)
                 .Default(true),
             Prop("MaxLength", &TkxSkinPasswordEdit::MaxLength, &TkxSkinPasswordEdit::SetMaxLength).Default(0),
             Prop("PasswordKind", &TkxSkinPasswordEdit::PasswordKind, &TkxSkinPasswordEdit::SetPasswordKind)
                 .Default(pkRoundRect),
             Prop("ReadOnly", &TkxSkinPasswordEdit::ReadOnly, &TkxSkinPasswordEdit::SetReadOnly).Default(false),
             Prop("TextAlignment", &TkxSkinPasswordEdit::TextAlignment, &TkxSkinPasswordEdit::SetTextAlignment)
                 .Default(taLeftJustify),
             Event("OnChange", &TkxSkinPasswordEdit::OnChange));
KX_REGISTER_CLASSES(TkxSkinPasswordEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinPasswordEdit)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk)
KX_MESSAGE(WM_CHAR, WMChar)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {
// Only a rectangle of four zeros counts as not given; other empty rectangles do not.
bool NullRect(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }
// The high bit of the key state means that the key is down; the low bit is only its toggle.
bool Pressed(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
WideString CaseOf(WideString T, TEditCharCase C) {
    // Only ASCII letters change case; other characters, accented letters among them, stay as
    // typed.
    for (auto& ch : T)
        if (ch < 128) ch = static_cast<WideChar>(C == ecUpperCase ? std::toupper(ch) : C == ecLowerCase ? std::tolower(ch) : ch);
    return T;
}
} // namespace

TkxSkinPasswordEdit::TkxSkinPasswordEdit(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    SetSkinDataName("edit");
    SetBounds(Left(), Top(), 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
    TControlStyle cs = ControlStyle();
    // With the mouse captured, a drag selection goes on outside the control. Without csSetCaption,
    // naming the control does not put its name in as text.
    cs.Include(csCaptureMouse);
    cs.Exclude(csSetCaption);
    SetControlStyle(cs);
    SetCursor(crIBeam);
}

TkxSkinPasswordEdit::~TkxSkinPasswordEdit() { WipeString(FText); }

// Caret and selection count UTF-16 units of FText, so they do not index this UTF-8 string: U+00E9
// is one unit there and two bytes here.
String TkxSkinPasswordEdit::GetText() const { return UTF16ToUTF8(FText); }

void TkxSkinPasswordEdit::SetTextValue(const String& Value) {
    WideString w = UTF8ToUTF16(Value);
    SetStored(std::move(w));
}

// The old buffer is overwritten before it goes.
void TkxSkinPasswordEdit::SetStored(WideString Value) {
    // Typing, pasting, deleting and the text setter all end here. Refused text is wiped and the
    // stored text stays as it was.
    if (!ValidText(Value)) {
        WipeString(Value);
        return;
    }
    if (!Value.empty()) Value = CaseOf(std::move(Value), FCharCase);
    // Compared after the case conversion and before the old text is wiped, so text that differs
    // only in converted case raises no change.
    const bool changed = Value != FText;
    WipeString(FText);
    FText = std::move(Value);
    // A shorter text may end before the caret, which must be back in range before Change and
    // painting use it.
    FCaretPosition = std::min(FCaretPosition, TextLength());
    Invalidate();
    if (changed) Change();
}

void TkxSkinPasswordEdit::Change() {
    // The caret and the first visible character are brought in line with the new text before the
    // handler runs.
    if (Enabled() && HandleAllocated()) SetCaretPosition(FCaretPosition);
    if (OnChange) OnChange(this);
}

// ---- properties ----

void TkxSkinPasswordEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (!HasRecord()) Invalidate();
}

void TkxSkinPasswordEdit::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    // SetStored takes its argument by value, so it works on a copy and can wipe FText. Going back
    // to ecNormal does not restore letters already converted.
    if (!FText.empty()) SetStored(FText);
}

void TkxSkinPasswordEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    Invalidate();
}

void TkxSkinPasswordEdit::SetPasswordKind(TkxPasswordKind Value) {
    if (FPasswordKind == Value) return;
    FPasswordKind = Value;
    Invalidate();
}

void TkxSkinPasswordEdit::SetTextAlignment(TAlignment Value) {
    if (FTextAlignment == Value) return;
    FTextAlignment = Value;
    Invalidate();
}

void TkxSkinPasswordEdit::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    auto* r = SkinRecordAs<TkxDataSkinEditControl>(FSD, FIndex);
    if (!r) return;
    // A record without an active rectangle shows its normal picture when hovered or focused.
    ActiveSkinRect = NullRect(r->ActiveSkinRect) ? r->SkinRect : r->ActiveSkinRect;
    LOffset = r->LTPoint.X;
    // The right margin is counted from the right edge: a picture 100 wide with RTPoint.X at 90
    // gives 10.
    ROffset = r->SkinRect.Width() - r->RTPoint.X;
    CharColor = r->FontColor;
    CharDisabledColor = r->DisabledFontColor;
    CharActiveColor = r->ActiveFontColor;
}

void TkxSkinPasswordEdit::CalcSize(Integer& W, Integer& H) {
    // The inherited call may change the height. Without the skin font the asked height is put
    // back, and the picture is stretched to it when painted.
    const Integer asked = H;
    TkxSkinCustomControl::CalcSize(W, H);
    if (!FUseSkinFont) H = asked;
}

void TkxSkinPasswordEdit::Loaded() {
    TkxSkinCustomControl::Loaded();
    HideCaret();
}

// ---- geometry ----

TRect TkxSkinPasswordEdit::GetEditRect() {
    // Without a record the text area lies two pixels inside the control.
    if (!HasRecord()) return Rect(2, 2, Width() - 2, Height() - 2);
    TRect r = ClRect;
    // The area widens with the control: for a 100 pixel picture with ClRect from 5 to 95, a
    // control 150 wide gives 7 to 145. Its height grows only without the skin font, when the
    // picture is stretched vertically too.
    r.Right += Width() - SkinRect.Width();
    r.Left += 2;
    if (!FUseSkinFont) r.Bottom += Height() - SkinRect.Height();
    return r;
}

// Every character has the same cell, whose width follows from the height: an area 17 high gives 17
// / 2 + 3 = 11.
Integer TkxSkinPasswordEdit::GetPasswordCharWidth() { return GetEditRect().Height() / 2 + 3; }

Integer TkxSkinPasswordEdit::AlignOffset() {
    const TRect e = GetEditRect();
    // Four cells of 11 in an area 117 wide leave 73 free, so centred text moves right by 36. Text
    // that fills the area or overflows it gets no offset and scrolls instead.
    const Integer free = e.Width() - TextLength() * GetPasswordCharWidth();
    if (free <= 0) return 0;
    if (FTextAlignment == taRightJustify) return free;
    if (FTextAlignment == taCenter) return free / 2;
    return 0;
}

Integer TkxSkinPasswordEdit::GetCharX(Integer Index) {
    const TRect e = GetEditRect();
    Index = std::min(Index, TextLength());
    // Gives the left edge of the cell at Index, counted from the first visible character, which is
    // numbered from 1. With 4 as first visible and cells of 11, index 5 lies 22 to the right of
    // the edge. Index 0 gives the left edge even when the text is scrolled, and DrawContent uses
    // that as its origin.
    const Integer x = Index <= 0 ? e.Left : e.Left + GetPasswordCharWidth() * (Index - FFirstVisibleChar + 1);
    return x + AlignOffset();
}

Integer TkxSkinPasswordEdit::GetCoordinatePosition(Integer X) {
    if (FText.empty()) return FFirstVisibleChar - 1;
    const TRect e = GetEditRect();
    const Integer x = X - AlignOffset();
    // A very low control could make the cell width zero or negative, so the divisor is held at 1
    // or more.
    const Integer w = std::max(GetPasswordCharWidth(), 1);
    // A point inside a cell puts the caret before that character: 25 pixels from the edge with
    // cells of 11 is position 2 in unscrolled text.
    return std::clamp(FFirstVisibleChar - 1 + (x - e.Left) / w, 0, TextLength());
}

TRect TkxSkinPasswordEdit::GetSelRect() {
    TRect r = GetEditRect();
    const TRect e = r;
    r.Left = GetCharX(SelStart());
    r.Right = GetCharX(SelStart() + SelLength());
    // Ends that are scrolled out of view lie outside the area, so the rectangle is clipped to it.
    return r.Intersected(e);
}

// ---- caret and selection ----

Integer TkxSkinPasswordEdit::SelStart() const {
    // FSelLength is signed. FSelStart may be either end of the selection, and a negative length
    // reaches back from it; the left end is returned in both cases.
    if (FSelLength > 0) return FSelStart;
    if (FSelLength < 0) return FSelStart + FSelLength;
    return FCaretPosition;
}

void TkxSkinPasswordEdit::UpdateFirstVisibleChar() {
    const Integer w = GetPasswordCharWidth(), ew = GetEditRect().Width();
    // The text scrolls until the caret fits. With an area of 117 and cells of 11, caret 12 moves
    // the first visible character from 1 to 3, where 10 cells take 110.
    if (FFirstVisibleChar < FCaretPosition + 1) {
        while ((FCaretPosition - FFirstVisibleChar + 1) * w > ew && FFirstVisibleChar < TextLength()) ++FFirstVisibleChar;
    } else {
        // At or before the left edge the view moves back, so that the character before the caret
        // shows.
        FFirstVisibleChar = FCaretPosition <= 0 ? 1 : FCaretPosition;
    }
    Invalidate();
}

void TkxSkinPasswordEdit::SetCaretPosition(Integer Pos) {
    // The order matters: the position is clamped, the view scrolls to it, and only then does
    // GetCharX give the right place. With nothing selected FSelStart follows the caret, ready as
    // the start of a later selection.
    FCaretPosition = std::clamp(Pos, 0, TextLength());
    UpdateFirstVisibleChar();
    if (FSelLength == 0) FSelStart = FCaretPosition;
    if (Focused() && HandleAllocated()) SetCaretPos(GetCharX(FCaretPosition), GetEditRect().Top);
}

void TkxSkinPasswordEdit::SetSelStart(Integer Value) {
    if (Value == FSelStart) return;
    // The old selection is dropped first, so SetCaretPosition sees none.
    FSelLength = 0;
    FSelStart = Value;
    SetCaretPosition(Value);
    Invalidate();
}

void TkxSkinPasswordEdit::SetSelLength(Integer Value) {
    if (FSelLength == Value) return;
    FSelLength = Value;
    Invalidate();
}

void TkxSkinPasswordEdit::SelectAll() {
    // With nothing selected this also moves FSelStart to the end, so SetSelStart(0) does not
    // return early unless the text is empty.
    SetCaretPosition(TextLength());
    SetSelStart(0);
    SetSelLength(TextLength());
    Invalidate();
}

Integer TkxSkinPasswordEdit::PrevWord(Integer From) const {
    // Spaces before the position are skipped first, then the word: in "ab cd  " position 7 goes
    // back to 3.
    Integer p = From;
    while (p > 0 && FText[size_t(p - 1)] == u' ') --p;
    while (p > 0 && FText[size_t(p - 1)] != u' ') --p;
    return p;
}

Integer TkxSkinPasswordEdit::NextWord(Integer From) const {
    const Integer n = TextLength();
    // The rest of the word is passed, then the spaces after it, so in "ab cd" position 0 goes to
    // 3.
    Integer p = From;
    while (p < n && FText[size_t(p)] != u' ') ++p;
    while (p < n && FText[size_t(p)] == u' ') ++p;
    return p;
}

void TkxSkinPasswordEdit::SelectWord() {
    const Integer a = PrevWord(FCaretPosition);
    // The selection takes the spaces after the word along: in "ab cd" with the caret at 1, it
    // covers the first three characters.
    SetSelStart(a);
    SetSelLength(NextWord(a) - a);
    FCaretPosition = a + SelLength();
    SetCaretPosition(FCaretPosition);
}

void TkxSkinPasswordEdit::ClearSelection() {
    if (FReadOnly) return;
    // Both are read before the fields are reset, since they are worked out from those fields. With
    // nothing selected the length is zero and nothing is erased.
    const Integer a = SelStart(), n = SelLength();
    WideString t = FText;
    t.erase(size_t(a), size_t(n));
    FSelLength = 0;
    FSelStart = a;
    SetStored(std::move(t));
    SetCaretPosition(a);
}

void TkxSkinPasswordEdit::InsertText(const WideString& AText) {
    if (FReadOnly) return;
    const Integer a = SelStart(), n = SelLength();
    WideString t = FText;
    t.erase(size_t(a), size_t(n));
    t.insert(size_t(a), AText);
    // The limit applies after the selection is taken out: with a limit of 8 and 3 of 8 characters
    // selected, 3 new ones fit and 4 do not. Text that is too long is refused whole, not cut, and
    // the selection is dropped. A limit of 0 means none.
    if (FMaxLength > 0 && static_cast<Integer>(t.size()) > FMaxLength) {
        WipeString(t);
        SetSelLength(0);
        return;
    }
    FSelLength = 0;
    SetStored(std::move(t));
    SetCaretPosition(a + static_cast<Integer>(AText.size()));
}

void TkxSkinPasswordEdit::InsertChar(WideChar Ch) {
    if (!FReadOnly) InsertText(WideString(1, Ch));
}

void TkxSkinPasswordEdit::Clear() { SetStored(WideString()); }

void TkxSkinPasswordEdit::PasteFromClipboard() {
    if (FReadOnly) return;
    WideString w = UTF8ToUTF16(Clipboard()->AsText());
    InsertText(w);
    // The converted clipboard text is a second copy of what went in, so it is wiped as well.
    WipeString(w);
}

void TkxSkinPasswordEdit::ShowCaret() {
    // The qualified name reaches the system function; the bare name would call this method again.
    if (!ComponentState().Contains(csDesigning) && Focused() && HandleAllocated()) ::kx::ShowCaret(Handle());
}

void TkxSkinPasswordEdit::HideCaret() {
    if (HandleAllocated()) ::kx::HideCaret(Handle());
}

void TkxSkinPasswordEdit::UpdateCaret() {
    // The skin is read first, because the caret's height comes from the text area.
    GetSkinData();
    const Integer h = HasRecord() ? GetEditRect().Height() : Height() - 4;
    CreateCaret(Handle(), nullptr, 1, std::max(h, 1));
    SetCaretPosition(FCaretPosition);
    // CreateCaret makes a hidden caret, so it must be shown after it is placed.
    ShowCaret();
}

// ---- input ----

void TkxSkinPasswordEdit::MoveCaretBy(Integer NewPos, bool Extend) {
    const Integer old = FCaretPosition;
    // NewPos is a position, not a distance. It is clamped first, so that the selection grows only
    // by the step really taken.
    NewPos = std::clamp(NewPos, 0, TextLength());
    if (Extend) {
        // FSelStart goes with the caret and FSelLength points back to where the selection began.
        // From 2 to 5 they become 5 and -3, which SelStart reads as 2; going back to 4 gives 4 and
        // -2.
        FSelStart = NewPos;
        FSelLength += old - NewPos;
    } else {
        FSelLength = 0;
    }
    SetCaretPosition(NewPos);
    Invalidate();
}

void TkxSkinPasswordEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call goes first, so a handler can change Key. Typed characters do not come
    // through here but through WMChar.
    TkxSkinCustomControl::KeyDown(Key, Shift);
    const bool shift = Pressed(VK_SHIFT), ctrl = Pressed(VK_CONTROL);
    const Integer caret = FCaretPosition;
    switch (Key) {
    case VK_BACK:
    case VK_DELETE:
        if (FReadOnly) break;
        if (SelLength() > 0) {
            ClearSelection();
        } else if (Key == VK_DELETE && caret < TextLength()) {
            WideString t = FText;
            t.erase(size_t(caret), 1);
            SetStored(std::move(t));
        } else if (Key == VK_BACK && caret > 0) {
            WideString t = FText;
            t.erase(size_t(caret - 1), 1);
            // The caret is moved before the text is stored, because SetStored calls Change, which
            // places the caret and runs the handler.
            FCaretPosition = caret - 1;
            FSelStart = FCaretPosition;
            SetStored(std::move(t));
        }
        break;
    case VK_END: MoveCaretBy(TextLength(), shift); break;
    case VK_HOME: MoveCaretBy(0, shift); break;
    case VK_LEFT: MoveCaretBy(ctrl ? PrevWord(caret) : caret - 1, shift); break;
    case VK_RIGHT: MoveCaretBy(ctrl ? NextWord(caret) : caret + 1, shift); break;
    case VK_INSERT:
        if (shift && !ctrl) PasteFromClipboard();
        break;
    case 'V':
        if (ctrl && !shift) PasteFromClipboard();
        break;
    default: break;
    }
    SetCaretPosition(FCaretPosition);
}

void TkxSkinPasswordEdit::WMChar(TWMKey& Message) {
    // A true result means that the key press was already dealt with, so nothing is inserted.
    if (DoKeyPress(Message)) return;
    const Word c = Message.CharCode();
    // Control characters are dropped, since KeyDown has handled backspace and Ctrl+V. 127 is what
    // Ctrl+Backspace sends.
    if (c >= 32 && c != 127 && !FReadOnly) InsertChar(static_cast<WideChar>(c));
}

void TkxSkinPasswordEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    // Focus is taken before the caret is placed, because WMSetFocus moves the caret to the start
    // and may select everything.
    if (CanFocus() && !Focused()) SetFocus();
    if (Button != mbLeft) return;
    FLMouseSelecting = true;
    FSelLength = 0;
    SetCaretPosition(GetCoordinatePosition(X));
    // The drag starts here: MoveCaretBy extends the selection from this position.
    FSelStart = FCaretPosition;
    Invalidate();
}

void TkxSkinPasswordEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    if (!FLMouseSelecting) return;
    // Left of the area the result falls below the first visible position, so a drag that way
    // scrolls the text back.
    Integer pos = GetCoordinatePosition(X);
    // Past the right edge the text scrolls one character per move.
    if (X > GetEditRect().Right) pos = FCaretPosition + 1;
    MoveCaretBy(pos, true);
}

void TkxSkinPasswordEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FLMouseSelecting = false;
}

void TkxSkinPasswordEdit::WMGetDlgCode(TMessage& Message) {
    DefaultHandler(Message);
    // The inherited answer is replaced: arrows and characters come to the control, while Tab is
    // left for moving between controls.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TkxSkinPasswordEdit::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    // The caret can be created only once the window has the focus. The caret is then set to the
    // start, and AutoSelect selects the text afterwards.
    UpdateCaret();
    FSelLength = 0;
    SetCaretPosition(0);
    if (FAutoSelect) SelectAll();
}

void TkxSkinPasswordEdit::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    // The system has one caret per message queue, so it is given up for the next window. The
    // repaint drops the active look and a selection that HideSelection hides.
    DestroyCaret();
    Invalidate();
}

void TkxSkinPasswordEdit::WMLButtonDblClk(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    // A drag still running would let the next mouse move change the word selection made below.
    FLMouseSelecting = false;
    SelectWord();
}

void TkxSkinPasswordEdit::CMFontChanged(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    // The caret is made anew, as its height may have to change.
    if (Focused() && HandleAllocated()) UpdateCaret();
}

void TkxSkinPasswordEdit::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    if (HandleAllocated()) Invalidate();
}

void TkxSkinPasswordEdit::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    FMouseIn = true;
    // A focused control already has the active look, so hovering changes nothing to paint.
    if (!Focused()) Invalidate();
}

void TkxSkinPasswordEdit::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinPasswordEdit>(Message);
    FMouseIn = false;
    if (!Focused()) Invalidate();
}

// ---- painting ----

void TkxSkinPasswordEdit::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* c = B->Canvas();
    c->Brush()->SetColor(FDefaultColor);
    c->FillRect(Rect(0, 0, B->Width(), B->Height()));
    c->Brush()->SetColor(clBtnShadow);
    c->FrameRect(Rect(0, 0, B->Width(), B->Height()));
    DrawContent(B);
}

void TkxSkinPasswordEdit::CreateControlSkinImage(TBitmap* B) {
    const TRect r = (FMouseIn || Focused()) ? ActiveSkinRect : SkinRect;
    if (Picture) {
        // With the skin font the picture is built at its own height. Otherwise it is built at the
        // skin's height first and then stretched to the control's.
        if (FUseSkinFont) {
            CreateHSkinImage(LOffset, ROffset, B, Picture, r, Width(), r.Height(), StretchEffect);
        } else {
            TBitmap t;
            CreateHSkinImage(LOffset, ROffset, &t, Picture, r, Width(), SkinRect.Height(), StretchEffect);
            B->Canvas()->StretchDraw(Rect(0, 0, B->Width(), B->Height()), &t);
        }
    }
    DrawContent(B);
}

void TkxSkinPasswordEdit::DrawContent(TBitmap* B) {
    TCanvas* c = B->Canvas();
    const TRect e = GetEditRect();
    const Integer w = GetPasswordCharWidth();
    const bool showSel = Focused() || !FHideSelection;
    const TRect sel = GetSelRect();
    // The highlight goes down first, then the plain shapes, and the selected shapes last in their
    // own colour.
    if (showSel && SelLength() > 0) {
        c->Brush()->SetColor(clHighlight);
        c->FillRect(sel);
    }
    const Integer x0 = GetCharX(0);
    for (Integer i = 0; FFirstVisibleChar - 1 + i < TextLength(); ++i) {
        const TRect cell = Rect(x0 + i * w, e.Top, x0 + (i + 1) * w, e.Bottom);
        // A cell that would not fit whole is left out, and so are those after it.
        if (cell.Right > e.Right) break;
        DrawPasswordChar(cell, false, c);
    }
    if (showSel && SelLength() > 0)
        for (Integer x = sel.Left; x + w <= sel.Right; x += w) DrawPasswordChar(Rect(x, e.Top, x + w, e.Bottom), true, c);
}

void TkxSkinPasswordEdit::DrawPasswordChar(const TRect& R, bool Selected, TCanvas* Canvas) {
    const bool rec = HasRecord();
    TColor col;
    // The disabled colour wins over selection, and selection over the hover and focus colours.
    if (!Enabled()) col = rec ? CharDisabledColor : clGrayText;
    else if (Selected) col = clHighlightText;
    else if (!rec) col = DefaultFont()->Color();
    else col = (FMouseIn || Focused()) ? CharActiveColor : CharColor;
    const Integer cw = R.Width(), ch = R.Height();
    // Makes the box about square in a tall cell: for 11 by 17, dy is 2 + 3 = 5, which leaves 7 by
    // 7.
    const Integer dy = 2 - (cw - ch) / 2;
    const TRect box = Rect(R.Left + 2, R.Top + dy, R.Right - 2, R.Bottom - dy);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(col);
    Canvas->Pen()->SetColor(col);
    switch (FPasswordKind) {
    case pkRoundRect: {
        const Integer e = box.Width() / 2;
        Canvas->RoundRect(box.Left, box.Top + 1, box.Right, box.Bottom, e, e);
        break;
    }
    case pkRect: Canvas->FillRect(box); break;
    case pkTriangle: {
        Integer s = box.Width();
        // An odd width gives the triangle a middle column for its tip, so 8 becomes 9.
        if (s % 2 == 0) ++s;
        TRect sq = Rect(0, 0, s, s);
        RectToCenter(sq, R);
        const TPoint pts[] = {{sq.Left + sq.Width() / 2 + 1, sq.Top}, {sq.Right, sq.Bottom}, {sq.Left, sq.Bottom}};
        Canvas->Polygon(pts, 3);
        break;
    }
    }
}

} // namespace kx
