// The skinned spin edit.
#include "boxcontrols/SkinBoxCtrlsSpinEdit.h"

#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Numbers.h"

namespace kx {

// Keeps a number, its text and an inner edit window in step, and steps the number from two drawn
// buttons. Typed text goes from the inner edit through EditChange to the control's own text, and
// CMTextChanged parses it, clamps it and stores it in FValue; assigned or stepped values go the
// other way through SetValue. StopCheck and FromEdit are shared flags that break this circle, so
// code that writes text must set the right one first. Mouse messages pass through FHost, which
// calls back for enter and leave, while Repeat drives stepping as a button is held. CalcRects
// places the buttons and the edit again after a change of size or skin.
KX_PUBLISHED(TkxSkinSpinEdit,
             Prop("DefaultColor", &TkxSkinSpinEdit::DefaultColor, &TkxSkinSpinEdit::SetDefaultColor),
             Prop("UseSkinSize", &TkxSkinSpinEdit::UseSkinSize, &TkxSkinSpinEdit::SetUseSkinSize),
             Prop("ValueType", &TkxSkinSpinEdit::ValueType, &TkxSkinSpinEdit::SetValueType),
             Prop("Decimal", &TkxSkinSpinEdit::Decimal, &TkxSkinSpinEdit::SetDecimal).Default(Byte(2)),
             Prop("MinValue", &TkxSkinSpinEdit::MinValue, &TkxSkinSpinEdit::SetMinValue),
             Prop("MaxValue", &TkxSkinSpinEdit::MaxValue, &TkxSkinSpinEdit::SetMaxValue),
             Prop("Value", &TkxSkinSpinEdit::Value, &TkxSkinSpinEdit::SetValue),
             Prop("Increment", &TkxSkinSpinEdit::Increment, &TkxSkinSpinEdit::SetIncrement),
             Prop("EditorEnabled", &TkxSkinSpinEdit::EditorEnabled, &TkxSkinSpinEdit::SetEditorEnabled),
             Prop("MaxLength", &TkxSkinSpinEdit::MaxLength, &TkxSkinSpinEdit::SetMaxLength),
             Event("OnChange", &TkxSkinSpinEdit::OnChange),
             Event("OnEditKeyDown", &TkxSkinSpinEdit::OnEditKeyDown),
             Event("OnEditKeyPress", &TkxSkinSpinEdit::OnEditKeyPress),
             Event("OnEditKeyUp", &TkxSkinSpinEdit::OnEditKeyUp),
             Event("OnEditEnter", &TkxSkinSpinEdit::OnEditEnter), Event("OnEditExit", &TkxSkinSpinEdit::OnEditExit),
             Event("OnUpButtonClick", &TkxSkinSpinEdit::OnUpButtonClick),
             Event("OnDownButtonClick", &TkxSkinSpinEdit::OnDownButtonClick));

KX_REGISTER_CLASSES(TkxSkinSpinEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinSpinEdit)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_END_MESSAGE_MAP

TkxSkinSpinEdit::TkxSkinSpinEdit(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    TControlStyle style = ControlStyle();
    for (auto s : {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks}) style.Include(s);
    SetControlStyle(style);
    // FHost knows the buttons only by index, 0 for up and 1 for down, with -1 meaning that the
    // point is on neither.
    FHost.HitTest = [this](const TPoint& P) {
        for (Integer i = 0; i < 2; ++i)
            if (PtInRect(Buttons[i].R, P)) return i;
        return Integer(-1);
    };
    FHost.ItemAt = [this](Integer Index) { return Index >= 0 && Index < 2 ? &Buttons[Index] : nullptr; };
    FHost.OnLeave = [this](TkxControlButton& B) {
        // The index comes from pointer subtraction, which works only because ItemAt hands out
        // elements of the Buttons array itself.
        ButtonLeave(Integer(&B - Buttons));
        return true;
    };
    FHost.OnEnter = [this](TkxControlButton& B) {
        ButtonEnter(Integer(&B - Buttons));
        return true;
    };
    FEdit = new TkxSkinNumEdit(this);
    FEdit->SetParent(this);
    FEdit->SetColor(FDefaultColor);
    FEdit->Font()->Assign(DefaultFont());
    FEdit->SetAutoSize(false);
    FEdit->SetVisible(true);
    FEdit->SetEditTransparent(false);
    FEdit->OnChange = [this](TObject* S) { EditChange(S); };
    FEdit->OnUpClick = [this](TObject* S) { UpClick(S); };
    FEdit->OnDownClick = [this](TObject* S) { DownClick(S); };
    // Through the virtual operations, so that a descendant's take over.
    FEdit->OnKeyDown = [this](TObject* S, Word& K, TShiftState Sh) { EditKeyDown(S, K, Sh); };
    FEdit->OnKeyUp = [this](TObject* S, Word& K, TShiftState Sh) { EditKeyUp(S, K, Sh); };
    FEdit->OnKeyPress = [this](TObject* S, char& K) { EditKeyPress(S, K); };
    FEdit->OnEnter = [this](TObject* S) { EditEnter(S); };
    FEdit->OnExit = [this](TObject* S) { EditExit(S); };
    FEdit->OnMouseEnter = [this](TObject* S) { EditMouseEnter(S); };
    FEdit->OnMouseLeave = [this](TObject* S) { EditMouseLeave(S); };
    // StopCheck keeps this first text from being parsed or reported as a change. FEdit has to
    // exist by now, since CMTextChanged writes to it without a null test.
    StopCheck = true;
    SetText("0");
    StopCheck = false;
    // Without a skin it has the size it was asked for, whatever height a
    // skin gave it before.
    FTakesAskedSize = true;
    SetBounds(Left(), Top(), 120, 20);
    SetSkinDataName("spinedit");
}

TkxSkinSpinEdit::~TkxSkinSpinEdit() {
    // The repeat is stopped while the control is still whole. FEdit is then cleared because
    // Invalidate, CalcRects and Notification test it for null.
    Repeat.Stop(this);
    delete FEdit;
    FEdit = nullptr;
}

// ---- value and text ----

String TkxSkinSpinEdit::Formatted(double V) const {
    return valuetext::FormatValue(V, FValueType == vtFloat, FDecimal);
}

// Both limits at 0 mean no limits at all, so 500 passes unchanged. With limits 1 and 10, 0 becomes
// 1 and 15 becomes 10.
double TkxSkinSpinEdit::CheckValue(double AValue) const {
    if (FMaxValue == 0 && FMinValue == 0) return AValue;
    if (AValue < FMinValue) return FMinValue;
    if (AValue > FMaxValue) return FMaxValue;
    return AValue;
}

// Shows a value without having it parsed back: under StopCheck, CMTextChanged copies the text to
// the inner edit and returns. The former flag is restored rather than cleared, so this can be
// called while a caller already holds StopCheck.
void TkxSkinSpinEdit::WriteText(double V) {
    const bool was = StopCheck;
    StopCheck = true;
    SetText(Formatted(V));
    StopCheck = was;
}

// Clamps and stores the value before any text is written, so an OnChange handler reads the final
// number. OnChange is raised even if the value is the same as before.
void TkxSkinSpinEdit::SetValue(double AValue) {
    FValue = CheckValue(AValue);
    // StopCheck is set here when an OnChange handler assigns Value. The new number is stored and
    // shown, but Change is not entered again, which would otherwise recurse.
    if (StopCheck) {
        FEdit->SetText(Formatted(FValue));
        return;
    }
    WriteText(FValue);
    Change();
}

// The same clamping and display as SetValue, but OnChange is not raised.
void TkxSkinSpinEdit::SimpleSetValue(double AValue) {
    FValue = CheckValue(AValue);
    WriteText(FValue);
}

// A new limit moves the value only if the value now lies below it. The move goes through SetValue,
// so it is reported like any other assignment.
void TkxSkinSpinEdit::SetMinValue(double Value) {
    FMinValue = Value;
    if (FMinValue > FValue) SetValue(FMinValue);
}

void TkxSkinSpinEdit::SetMaxValue(double Value) {
    FMaxValue = Value;
    if (FMaxValue < FValue) SetValue(FMaxValue);
}

void TkxSkinSpinEdit::SetValueType(TkxValueType Value) {
    if (FValueType != Value && Value == vtInteger) {
        // An integer control needs a whole step that is not zero: an increment of 0.25 rounds to 0
        // and is then raised to 1, as a step of 0 would leave the buttons without effect.
        FIncrement = double(Round(FIncrement));
        if (FIncrement == 0) FIncrement = 1;
    }
    FValueType = Value;
    FEdit->Float = Value == vtFloat;
}

// StopCheck is held during the handler so that a Value assigned there does not raise OnChange
// again. It is cleared afterwards, not restored, so callers must enter with it clear, as SetValue
// and CMTextChanged do.
void TkxSkinSpinEdit::Change() {
    StopCheck = true;
    if (OnChange) OnChange(this);
    StopCheck = false;
}

void TkxSkinSpinEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    // With a skin the inner edit keeps its colour; the stored default is applied by ApplyEditLook
    // once the skin is gone.
    if (!Skinned()) FEdit->SetColor(Value);
}

// FromEdit tells CMTextChanged that the text came from the inner edit. Without it the text would
// be written back into the edit during typing, which disturbs the caret.
void TkxSkinSpinEdit::EditChange(TObject*) {
    FromEdit = true;
    SetText(FEdit->Text());
    FromEdit = false;
}

// Turns a text change into a value change. Text that does not read as a number leaves FValue alone
// and raises nothing, so a half-typed entry does no harm to the stored value.
void TkxSkinSpinEdit::CMTextChanged(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    if (!FromEdit) FEdit->SetText(Text());
    if (StopCheck) return;
    const String t = FEdit->Text();
    double v = 0;
    if (!IsNumText(t) || !valuetext::ReadNumber(t, FValueType == vtFloat, v)) return;
    const double c = CheckValue(v);
    // The clamped number is compared, not the typed one. With limits 0 and 100 and a value of 100,
    // typing 250 gives 100 again, so OnChange stays silent.
    if (c != FValue) {
        FValue = c;
        Change();
    }
    // The value is already clamped here, but the text is replaced only when CannotGrowValid says
    // so; otherwise the user may go on typing, and EditExit puts the text right. The caret is set
    // to the end because replacing the text loses its place.
    if (valuetext::CannotGrowValid(v, c, FMinValue, FMaxValue)) {
        StopCheck = true;
        FEdit->SetText(Formatted(c));
        FEdit->SetSelStart(Integer(FEdit->Text().size()));
        StopCheck = false;
    }
}

// Answers the inner edit's own up request with the same step and event as a released up button.
// The value is stepped first, so the handler sees the new one.
void TkxSkinSpinEdit::UpClick(TObject*) {
    SetValue(FValue + FIncrement);
    if (OnUpButtonClick) OnUpButtonClick(this);
}

void TkxSkinSpinEdit::DownClick(TObject*) {
    SetValue(FValue - FIncrement);
    if (OnDownButtonClick) OnDownButtonClick(this);
}

// ---- the inner edit's events ----

void TkxSkinSpinEdit::EditKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (OnEditKeyDown) OnEditKeyDown(this, Key, Shift);
}

void TkxSkinSpinEdit::EditKeyUp(TObject*, Word& Key, TShiftState Shift) {
    if (OnEditKeyUp) OnEditKeyUp(this, Key, Shift);
}

void TkxSkinSpinEdit::EditKeyPress(TObject*, char& Key) {
    if (OnEditKeyPress) OnEditKeyPress(this, Key);
}

void TkxSkinSpinEdit::SetEditFontColor(TColor Color) { FEdit->Font()->SetColor(Color); }

void TkxSkinSpinEdit::EditEnter(TObject*) {
    // The handler runs before FEditFocused is set, so the active colour chosen below overrides a
    // font colour set in it.
    if (OnEditEnter) OnEditEnter(this);
    FEditFocused = true;
    if (Skinned() && !IsRectEmpty(ActiveSkinRect)) Invalidate();
    if (Skinned() && ActiveFontColor != FontColor) SetEditFontColor(ActiveFontColor);
}

void TkxSkinSpinEdit::EditExit(TObject*) {
    if (OnEditExit) OnEditExit(this);
    FEditFocused = false;
    if (Skinned() && !IsRectEmpty(ActiveSkinRect)) Invalidate();
    // The active font colour stays while the pointer is still over the control; the mouse leave
    // methods restore the normal one later.
    if (Skinned() && ActiveFontColor != FontColor && !FMouseIn) SetEditFontColor(FontColor);
    // A partly typed or clamped text is corrected when the focus leaves.
    StopCheck = true;
    SetText(Formatted(FValue));
    StopCheck = false;
}

// The inner edit is a window of its own, so the pointer over it must be tracked separately to keep
// the whole control looking hot. Focus already gives the active look, hence nothing is redrawn
// while focused.
void TkxSkinSpinEdit::EditMouseEnter(TObject*) {
    FMouseIn = true;
    if (Skinned() && !IsRectEmpty(ActiveSkinRect) && !FEditFocused) Invalidate();
    if (Skinned() && ActiveFontColor != FontColor && !FEditFocused) SetEditFontColor(ActiveFontColor);
}

void TkxSkinSpinEdit::EditMouseLeave(TObject*) {
    FMouseIn = false;
    if (Skinned() && !IsRectEmpty(ActiveSkinRect) && !FEditFocused) Invalidate();
    if (Skinned() && ActiveFontColor != FontColor && !FEditFocused) SetEditFontColor(FontColor);
}

// ---- hot look ----

void TkxSkinSpinEdit::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    // A point outside both buttons makes FHost drop a hot button left from an earlier visit.
    FHost.Test(Point(-1, -1));
    if (!FEditFocused && Skinned() && !IsRectEmpty(ActiveSkinRect)) {
        FMouseIn = true;
        Invalidate();
    }
    if (Skinned() && ActiveFontColor != FontColor && !FEditFocused) SetEditFontColor(ActiveFontColor);
}

void TkxSkinSpinEdit::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    for (TkxControlButton& b : Buttons)
        if (b.MouseIn) {
            b.MouseIn = false;
            Invalidate();
        }
    TPoint p{};
    GetCursorPos(&p);
    // Moving onto the inner edit also makes the pointer leave this window. The window under the
    // cursor is looked up so that the hot look is not dropped in that case.
    const bool overEdit = FEdit->HandleAllocated() && WindowFromPoint(p) == FEdit->Handle();
    if (!overEdit && !FEditFocused && Skinned() && !IsRectEmpty(ActiveSkinRect)) {
        FMouseIn = false;
        Invalidate();
    }
    if (Skinned() && ActiveFontColor != FontColor && !FEditFocused && !overEdit) SetEditFontColor(FontColor);
}

void TkxSkinSpinEdit::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    // The font colour is set here for both directions because the edit's font carries just one
    // colour at a time: the skin's or the default one when enabled, the disabled one or grey text
    // otherwise.
    if (Enabled()) SetEditFontColor(Skinned() ? FontColor : DefaultFont()->Color());
    else SetEditFontColor(Skinned() ? DisabledFontColor : TColor(clGrayText));
    FEdit->SetEnabled(Enabled());
    Invalidate();
}

void TkxSkinSpinEdit::CMFocusChanged(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    // The control does no typing itself, so focus that lands on it is handed to the inner edit.
    if (Focused() && FEdit->HandleAllocated()) FEdit->SetFocus();
}

// ---- skin and layout ----

void TkxSkinSpinEdit::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    // If the skin has no record of this type, the fields keep their earlier values.
    if (auto* r = SkinRecord<TkxDataSkinSpinEditControl>()) {
        ActiveSkinRect = r->ActiveSkinRect;
        FontName = r->FontName;
        FontStyle = r->FontStyle;
        FontHeight = r->FontHeight;
        FontColor = r->FontColor;
        ActiveFontColor = r->ActiveFontColor;
        DisabledFontColor = r->DisabledFontColor;
        AssignArrows(*r);
        LOffset = r->LTPoint.X;
        // The right offset is a width measured from the right edge: a skin 100 wide with its right
        // top point at 80 gives 20. CreateControlSkinImage uses it for the active picture.
        ROffset = RectWidth(r->SkinRect) - r->RTPoint.X;
    }
}

void TkxSkinSpinEdit::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    ApplyEditLook();
}

void TkxSkinSpinEdit::Notification(TComponent* AComponent, TOperation Operation) {
    // The inherited call may drop the skin, so its presence is noted beforehand. Only the step
    // from skin to no skin restores the plain look, and not while the control is being destroyed.
    const bool had = SkinData() != nullptr;
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (had && !SkinData() && FEdit && !ComponentState().Contains(csDestroying)) ApplyEditLook();
}

// The order matters: the font comes before CalcRects, which measures it to size the edit, and the
// height taken from the skin comes before it too. The font colour is settled last, since assigning
// a font above overwrites the colour for the disabled or hot state.
void TkxSkinSpinEdit::ApplyEditLook() {
    TFont* f = FEdit->Font();
    if (!Skinned()) {
        f->Assign(DefaultFont());
    } else if (UseSkinFont()) {
        skinctrls::SetRecordFont(f, FontName, FontHeight, FontStyle);
        f->SetColor(FontColor);
    } else {
        f->Assign(DefaultFont());
        f->SetColor(FontColor);
    }
    ApplyCharSet(f, SkinData(), DefaultFont());
    FEdit->SetEditTransparent(Skinned());
    FEdit->SetColor(Skinned() ? FEdit->Color() : FDefaultColor);
    if (Skinned() && FUseSkinSize) FAsked.BySkin(this, [&] { SetHeight(RectHeight(SkinRect)); });
    CalcRects();
    if (!Enabled()) SetEditFontColor(Skinned() ? DisabledFontColor : TColor(clGrayText));
    else if (!Skinned()) SetEditFontColor(DefaultFont()->Color());
    else SetEditFontColor(Hot() ? ActiveFontColor : FontColor);
    Invalidate();
}

void TkxSkinSpinEdit::DefaultFontChange() {
    // A skin that supplies its own font makes the default font irrelevant to the edit.
    if (Skinned() && UseSkinFont()) return;
    FEdit->Font()->Assign(DefaultFont());
    AdjustEditHeight();
}

// Makes the inner edit exactly one text line high by measuring its font on a screen device
// context. The previous font is selected back before the context is released, as GDI requires.
void TkxSkinSpinEdit::AdjustEditHeight() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FEdit->Font()->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    FEdit->SetHeight(tm.tmHeight);
}

void TkxSkinSpinEdit::CalcSize(Integer& W, Integer& H) {
    if (FUseSkinSize) {
        // The frame, the buttons and the hot look are laid out on the
        // record's height, whatever height was asked.
        if (Skinned()) H = RectHeight(SkinRect);
        TkxSkinCustomControl::CalcSize(W, H);
        return;
    }
    // The size is free; the three-part geometry follows the width.
    if (!Skinned()) return;
    const Integer dx = W - RectWidth(SkinRect);
    NewLTPoint = LTPt;
    NewLBPoint = LBPt;
    NewRTPoint = Point(RTPt.X + dx, RTPt.Y);
    NewRBPoint = Point(RBPt.X + dx, RBPt.Y);
    NewClRect = ClRect;
    NewClRect.Right += dx;
}

void TkxSkinSpinEdit::SetControlRegion() {
    // With a free size, the skin's shape no longer fits the control, so no region is taken from
    // it.
    if (FUseSkinSize) TkxSkinCustomControl::SetControlRegion();
}

// Lays out both buttons and the inner edit from the current size. It reads the edit's font for the
// height, so it must run again after a font or size change.
void TkxSkinSpinEdit::CalcRects() {
    if (!FEdit) return;
    const Integer W = Width(), H = Height();
    TRect er{};
    if (!Skinned()) {
        // At 120 by 20 the buttons span 103 to 118, the upper from 2 to 10 and the lower from 10
        // to 18. The edit starts at 2 and is 101 wide, so it ends at 103, where the buttons begin.
        Buttons[0].R = Rect(W - 17, 2, W - 2, H / 2);
        Buttons[1].R = Rect(W - 17, H / 2, W - 2, H - 2);
        AdjustEditHeight();
        const Integer eh = FEdit->Height();
        FEdit->SetBounds(2, H / 2 - eh / 2, W - 19, eh);
        return;
    }
    const Integer dw = W - RectWidth(SkinRect), dh = H - RectHeight(SkinRect);
    TRect b0 = UpButtonRect, b1 = DownButtonRect;
    // Buttons right of the skin's right top point belong to the fixed right part and follow the
    // right edge; others keep their place.
    if (b0.Left > RTPt.X) OffsetRect(b0, dw, 0);
    if (b1.Left > RTPt.X) OffsetRect(b1, dw, 0);
    er = ClRect;
    er.Right += dw;
    if (!FUseSkinSize) {
        er.Bottom += dh;
        // A down button that ends lower than the up button means they are stacked, so the extra
        // height is shared. For example, 2 to 10 and 10 to 18 with 10 more pixels become 2 to 15
        // and 15 to 28. Side by side, each takes the full extra height.
        if (b1.Bottom > b0.Bottom) {
            const TRect area = Rect(b0.Left, b0.Top, b1.Right, b1.Bottom + dh);
            const Integer mid = area.Top + RectHeight(area) / 2;
            b0 = Rect(area.Left, area.Top, area.Right, mid);
            b1 = Rect(area.Left, mid, area.Right, area.Bottom);
        } else {
            b0.Bottom += dh;
            b1.Bottom += dh;
        }
    }
    Buttons[0].R = b0;
    Buttons[1].R = b1;
    AdjustEditHeight();
    const Integer eh = FEdit->Height();
    FEdit->SetBounds(er.Left, er.Top + RectHeight(er) / 2 - eh / 2, RectWidth(er), eh);
}

void TkxSkinSpinEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TkxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // WM_SIZE reaches only a control that has a window, so the layout is also done here.
    CalcRects();
}

void TkxSkinSpinEdit::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    CalcRects();
}

// ---- painting ----

void TkxSkinSpinEdit::Invalidate() {
    TkxSkinCustomControl::Invalidate();
    // With a skin the inner edit is transparent and shows the control's picture behind its text,
    // so it has to be repainted along with it.
    if (Skinned() && FEdit && FEdit->HandleAllocated()) FEdit->Invalidate();
}

void TkxSkinSpinEdit::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (!FromWMPaint) PaintWindow(Message.DC());
    // A result of 1 tells Windows that the background is done, which prevents a flickering default
    // erase.
    Message.Result() = 1;
}

void TkxSkinSpinEdit::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect r = Rect(0, 0, Width(), Height());
    SkinRenderer().Frame(C, r, clBtnShadow, FDefaultColor);
    C->Brush()->SetColor(FDefaultColor);
    C->FrameRect(Rect(1, 1, r.Right - 1, r.Bottom - 1));
    for (Integer i = 0; i < 2; ++i) DrawButton(C, i);
}

void TkxSkinSpinEdit::DrawButton(TCanvas* C, Integer Index) {
    const TkxControlButton& b = Buttons[Index];
    if (IsRectEmpty(b.R)) return;
    // A held button looks pressed only while the pointer is over it; dragged off, it looks idle
    // although it is still held.
    const TkxFaceState state = FaceState(b.Down && b.MouseIn, b.MouseIn);
    // Idle buttons are flat: no frame of their own.
    DrawBuiltInFace(C, b.R, state, clBtnFace, clBtnFace);
    SkinRenderer().Arrow(C, b.R, clBlack, Index == 0 ? 3 : 4);
}

void TkxSkinSpinEdit::CreateControlSkinImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const bool hot = Hot() && !IsRectEmpty(ActiveSkinRect);
    if (!FUseSkinSize) {
        if (Picture) {
            const TRect src = hot ? ActiveSkinRect : SkinRect;
            // The inner area is widened by 2 pixels at the sides and 1 above and below before the
            // picture is stretched.
            const TRect cl = Rect(ClRect.Left - 2, ClRect.Top - 1, ClRect.Right + 2, ClRect.Bottom + 1);
            CreateStretchImage(B, Picture, src, cl, true);
        }
        for (Integer i = 0; i < 2; ++i) DrawResizeButton(C, i);
        return;
    }
    if (hot && Picture) CreateHSkinImage(LOffset, ROffset, B, Picture, ActiveSkinRect, Width(), Height(), StretchEffect);
    else TkxSkinCustomControl::CreateControlSkinImage(B);
    DrawArrowStates(C, Buttons, Picture);
}

void TkxSkinSpinEdit::DrawResizeButton(TCanvas* C, Integer Index) {
    const TkxControlButton& b = Buttons[Index];
    if (IsRectEmpty(b.R)) return;
    const TkxFaceState state = FaceState(b.Down && b.MouseIn, b.MouseIn);
    const TkxDataSkinButtonControl* rec = nullptr;
    // The first of these records found in the skin is used, in this order. If there is none, or
    // its face cannot be drawn, the button becomes a plain white box without an arrow.
    for (const char* name : {"editbutton", "combobutton", "resizebutton"})
        if (!rec) rec = FSD.Record<TkxDataSkinButtonControl>(name);
    if (!rec || !SkinRenderer().SkinFace(C, FSD, rec, state, b.R)) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clWhite);
        C->FillRect(b.R);
        return;
    }
    const TColor color =
        state == kxfsPressed ? rec->DownFontColor : state == kxfsHot ? rec->ActiveFontColor : rec->FontColor;
    TRect r = b.R;
    if (state == kxfsPressed) OffsetRect(r, 2, 2);
    SkinRenderer().Arrow(C, r, color, Index == 0 ? 3 : 4);
}

// ---- buttons ----

void TkxSkinSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    FHost.Test(Point(X, Y));
    // Testing Captured keeps a second mouse button from pressing again while a spin button is
    // already held.
    if (FHost.Hot != -1 && FHost.Captured == -1) ButtonDown(FHost.Press());
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TkxSkinSpinEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    FHost.Test(Point(X, Y));
}

void TkxSkinSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The held button is released before the pointer is tested again, so ButtonUp works on the
    // button that was pressed, not on the one now under the pointer.
    const Integer held = FHost.Release();
    if (held != -1) ButtonUp(held, Point(X, Y));
    FHost.Test(Point(X, Y));
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TkxSkinSpinEdit::ButtonDown(Integer Index) {
    Buttons[Index].MouseIn = true;
    Buttons[Index].Down = true;
    Invalidate();
    // The mode given here comes back from Tick in WMTimer: 2 steps up and 1 steps down. Pressing
    // alone does not change the value.
    Repeat.Start(this, Index == 0 ? 2 : 1);
}

void TkxSkinSpinEdit::ButtonUp(Integer Index, const TPoint& P) {
    // The repeat ends before the value changes, so no tick can step it again while a handler runs.
    // The step is made only if the pointer is released over the button, which lets the user cancel
    // by dragging away.
    Repeat.Stop(this);
    TkxControlButton& b = Buttons[Index];
    b.Down = false;
    const bool over = PtInRect(b.R, P);
    if (!over) b.MouseIn = false;
    Invalidate();
    if (!over) return;
    if (Index == 0) {
        SetValue(FValue + FIncrement);
        if (OnUpButtonClick) OnUpButtonClick(this);
    } else {
        SetValue(FValue - FIncrement);
        if (OnDownButtonClick) OnDownButtonClick(this);
    }
}

void TkxSkinSpinEdit::ButtonEnter(Integer Index) {
    Buttons[Index].MouseIn = true;
    Invalidate();
    // Returning to a button that is still held continues the repeat that ButtonLeave paused.
    if (Buttons[Index].Down) Repeat.Resume(this);
}

void TkxSkinSpinEdit::ButtonLeave(Integer Index) {
    Buttons[Index].MouseIn = false;
    Invalidate();
    if (Buttons[Index].Down) Repeat.Pause(this);
}

void TkxSkinSpinEdit::WMTimer(TMessage& Message) {
    InheritedMessage<TkxSkinSpinEdit>(Message);
    // Tick gets the timer's identifier and returns the mode to act on; any value but 1 or 2
    // changes nothing. Repeated steps raise OnChange through SetValue, but not the button click
    // events.
    const Integer mode = Repeat.Tick(this, Message.WParam);
    if (mode == 1) SetValue(FValue - FIncrement);
    else if (mode == 2) SetValue(FValue + FIncrement);
}

} // namespace kx
