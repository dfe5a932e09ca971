// The skinned track bar.
#include <algorithm>

#include "controls/SkinCtrlsRangeInternal.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Numbers.h"

namespace kx {

// Converts an integer within a range into a thumb position and mouse positions back into a value.
// Painting calls CalcButtonRect, which stores the ends of the thumb's travel and its offset, and
// keeps the resulting rectangle in BR. The mouse handlers work from those fields, so they act on
// the thumb as it was last painted. Mouse, keys and wheel all end in SetValue, which clamps,
// repaints and raises OnChange; OnLastChange follows the end of a drag and each key or wheel step.
KX_PUBLISHED(TkxSkinTrackBar,
             Prop("MinValue", &TkxSkinTrackBar::MinValue, &TkxSkinTrackBar::SetMinValue),
             Prop("MaxValue", &TkxSkinTrackBar::MaxValue, &TkxSkinTrackBar::SetMaxValue),
             Prop("Value", &TkxSkinTrackBar::Value, &TkxSkinTrackBar::SetValue),
             Prop("Vertical", &TkxSkinTrackBar::Vertical, &TkxSkinTrackBar::SetVertical),
             Prop("MouseSupport", &TkxSkinTrackBar::MouseSupport, &TkxSkinTrackBar::SetMouseSupport),
             Prop("JumpWhenClick", &TkxSkinTrackBar::JumpWhenClick, &TkxSkinTrackBar::SetJumpWhenClick),
             Prop("CanFocused", &TkxSkinTrackBar::CanFocused, &TkxSkinTrackBar::SetCanFocused),
             Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false),
             Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1),
             Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alNone),
             Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true),
             Event("OnChange", &TkxSkinTrackBar::OnChange),
             Event("OnLastChange", &TkxSkinTrackBar::OnLastChange),
             Event("OnStartDragButton", &TkxSkinTrackBar::OnStartDragButton));

KX_REGISTER_CLASSES(TkxSkinTrackBar)

KX_BEGIN_MESSAGE_MAP(TkxSkinTrackBar)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_WANTSPECIALKEY, CMWantSpecialKey)
KX_END_MESSAGE_MAP

TkxSkinTrackBar::TkxSkinTrackBar(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    FSD.Name = "htrackbar";
    SetBounds(Left(), Top(), 100, 20);
}

// ---- values ----

void TkxSkinTrackBar::SetValue(Integer AValue) {
    Integer v = AValue;
    if (v > FMaxValue) v = FMaxValue;
    else if (v < FMinValue) v = FMinValue;
    // Compared after clamping: with a maximum of 100 already reached, a call with 150 neither
    // repaints nor raises OnChange.
    if (v == FValue) return;
    FValue = v;
    Repaint();
    if (OnChange) OnChange(this);
}

void TkxSkinTrackBar::SetMinValue(Integer Value) {
    FMinValue = Value;
    // FValue is written directly, so a value moved by a new limit raises no OnChange; SetMaxValue
    // works the same way.
    if (FValue < FMinValue) FValue = FMinValue;
    Repaint();
}

void TkxSkinTrackBar::SetMaxValue(Integer Value) {
    FMaxValue = Value;
    if (FValue > FMaxValue) FValue = FMaxValue;
    Repaint();
}

void TkxSkinTrackBar::SetVertical(bool Value) {
    // The flag belongs to the look that GetSkinData copies from the record, so a record found
    // later brings its own orientation.
    TkxTrackBarLook::Vertical = Value;
    Repaint();
    if (Designing() && !ComponentState().Contains(csLoading)) SetSkinDataName(Value ? "trackbar" : "htrackbar");
}

void TkxSkinTrackBar::SetCanFocused(bool Value) {
    FCanFocused = Value;
    // Tab stop follows focusability, replacing whatever TabStop was set to before.
    SetTabStop(Value);
}

bool TkxSkinTrackBar::IsFocused() const { return FCanFocused && Focused(); }

// ---- geometry ----

TRect TkxSkinTrackBar::CalcButtonRect(const TRect& R) {
    Integer w, h;
    if (FIndex != -1) {
        w = RectWidth(ButtonRect);
        h = RectHeight(ButtonRect);
    } else if (!Vertical()) {
        // Without a skin the thumb is sized from the bar: a height of 20 gives a thumb 16 high and
        // 8 wide.
        h = Height() - 4;
        w = h / 2;
    } else {
        w = Width() - 4;
        h = w / 2;
    }
    const Double x = skinctrls::RangeFraction(FValue, FMinValue, FMaxValue);
    if (!Vertical()) {
        // Offset1 and Offset2 bound the travel of the thumb's centre, half a thumb inside the
        // track, so that the thumb never sticks out at either end.
        Offset1 = R.Left + w / 2;
        Offset2 = R.Right - w / 2;
        // With a track from 0 to 100, a thumb 10 wide and a fraction of 0.5, the centre travels
        // from 5 to 95, BOffset is 45 and the thumb's left edge lands at 45.
        BOffset = static_cast<Integer>(Round((Offset2 - Offset1) * x));
        return Bounds(Offset1 + BOffset - w / 2, R.Top + RectHeight(R) / 2 - h / 2, w, h);
    }
    Offset1 = R.Top + h / 2;
    Offset2 = R.Bottom - h / 2;
    BOffset = static_cast<Integer>(Round((Offset2 - Offset1) * x));
    // A vertical bar has its low end at the bottom, so the offset is subtracted from Offset2.
    return Bounds(R.Left + RectWidth(R) / 2 - w / 2, Offset2 - BOffset - h / 2, w, h);
}

Integer TkxSkinTrackBar::CalcValue(Integer Offset) const {
    const Integer span = Offset2 - Offset1;
    // A track no longer than the thumb yields 0 instead of a division by zero, and the clamp holds
    // drags that run past the ends.
    const Double f = std::clamp(span > 0 ? Double(Offset) / span : 0.0, 0.0, 1.0);
    // The difference is taken in 64 bits because a range from a large negative to a large positive
    // value may not fit an Integer. From 10 to 20, an offset of 45 in a span of 90 gives 15.
    return static_cast<Integer>(FMinValue + Round((Int64(FMaxValue) - FMinValue) * f));
}

void TkxSkinTrackBar::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (FIndex == -1) return;
    auto* r = SkinRecord<TkxDataSkinTrackBarControl>();
    if (!r) return;
    // Copies just the look part of the record into this control's own base.
    static_cast<TkxTrackBarLook&>(*this) = *r;
    // A record without an active thumb uses the normal one while pressed or focused.
    if (IsRectEmpty(ActiveButtonRect)) ActiveButtonRect = ButtonRect;
}

void TkxSkinTrackBar::CalcSize(Integer& W, Integer& H) {
    TkxSkinCustomControl::CalcSize(W, H);
    // Starts from the record's area each time, so repeated calls don't add up.
    NewTrackArea = TrackArea;
    // Relies on the order of the resize modes: those after rmCopy stretch the track. A skin 100
    // wide on a bar 250 wide moves the right edge by 150.
    if (ResizeMode > rmCopy) {
        if (Vertical()) NewTrackArea.Bottom += H - RectHeight(SkinRect);
        else NewTrackArea.Right += W - RectWidth(SkinRect);
    }
}

// ---- painting ----

void TkxSkinTrackBar::CreateImage(TBitmap* B) { TkxSkinCustomControl::CreateControlSkinImage(B); }

void TkxSkinTrackBar::CreateControlSkinImage(TBitmap* B) {
    CreateImage(B);
    // Must precede the filled track, which is cut at the thumb's centre, and the early return
    // below, because MouseDown tests against BR.
    BR = CalcButtonRect(NewTrackArea);
    TCanvas* C = B->Canvas();
    if (!IsRectEmpty(ActiveSkinRect)) {
        // The filled track, from the value-0 end to the thumb's centre.
        TBitmap filled;
        filled.SetPixelFormat(pf32bit);
        // Built at full size and then copied in part, so the filled image lines up with the track
        // beneath it.
        filled.SetSize(Width(), Height());
        CreateSkinControlImage(&filled, Picture, ActiveSkinRect);
        if (!Vertical()) {
            const Integer right = BR.Left + RectWidth(BR) / 2;
            if (right > 0) C->CopyRect(Rect(0, 0, right, B->Height()), filled.Canvas(), Rect(0, 0, right, B->Height()));
        } else {
            const Integer top = BR.Top + RectHeight(BR) / 2;
            // The filled part of a vertical bar runs from the thumb's centre down to the low end.
            if (top < B->Height())
                C->CopyRect(Rect(0, top, B->Width(), B->Height()), filled.Canvas(), Rect(0, top, B->Width(), B->Height()));
        }
    }
    const TRect& src = FDown || IsFocused() ? ActiveButtonRect : ButtonRect;
    if (!Picture || IsRectEmpty(BR) || IsRectEmpty(src)) return;
    TBitmap thumb;
    thumb.SetPixelFormat(pf32bit);
    thumb.SetSize(RectWidth(BR), RectHeight(BR));
    thumb.Canvas()->CopyRect(Rect(0, 0, thumb.Width(), thumb.Height()), Picture->Canvas(), src);
    // Colour keying takes precedence: alpha blending applies only to a thumb that is not
    // transparent.
    if (FAlphaBlend && !ButtonTransparent) {
        skinctrls::MixThumb(C, &thumb, BR, FAlphaBlendValue);
        C->Draw(BR.Left, BR.Top, &thumb);
    } else if (ButtonTransparent) {
        skinctrls::DrawKeyed(C, BR.Left, BR.Top, &thumb, ButtonTransparentColor);
    } else {
        C->Draw(BR.Left, BR.Top, &thumb);
    }
}

void TkxSkinTrackBar::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, W, H));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Vertical() ? Rect(W / 2 - 1, 4, W / 2 + 1, H - 4) : Rect(4, H / 2 - 1, W - 4, H / 2 + 1));
    // The two-pixel inset matches the 4 that CalcButtonRect takes off the bar's size, so the thumb
    // exactly fills the area across the track.
    BR = CalcButtonRect(Rect(2, 2, W - 2, H - 2));
    DrawBuiltInFace(C, BR, FaceState(FDown, IsFocused()));
}

// ---- mouse ----

void TkxSkinTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (!FMouseSupport) return;
    // The thumb's rectangle with its right and bottom edges.
    const TRect grip = Rect(BR.Left, BR.Top, BR.Right + 1, BR.Bottom + 1);
    // A press beside the thumb starts no drag; a jump to that point waits for MouseUp.
    if (!PtInRect(grip, Point(X, Y))) return;
    OMPos = Vertical() ? Y : X;
    // The drag is measured from this offset and the press position, so a thumb gripped off its
    // centre does not jump.
    OldBOffset = BOffset;
    FDown = true;
    Repaint();
    if (OnStartDragButton) OnStartDragButton(this);
}

void TkxSkinTrackBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    // Moving up raises a vertical bar: pressed at 80, now at 70, with an old offset of 30, the new
    // offset is 40.
    if (FMouseSupport && FDown) SetValue(CalcValue(Vertical() ? OMPos - Y + OldBOffset : X - OMPos + OldBOffset));
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
}

void TkxSkinTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FMouseSupport) return;
    if (FDown) {
        // Cleared before the repaint, so the thumb is drawn released by the time OnLastChange
        // runs.
        FDown = false;
        Repaint();
        if (OnLastChange) OnLastChange(this);
        // Ends here so that releasing a drag does not also count as a click on the track.
        return;
    }
    // The thumb's centre goes to the click; its travel is measured from the
    // value-0 end, at the bottom of a vertical bar.
    if (FJumpWhenClick) SetValue(CalcValue(Vertical() ? Offset2 - Y : X - Offset1));
}

// ---- keys, wheel and focus ----

void TkxSkinTrackBar::Step(Integer Delta) {
    SetValue(FValue + Delta);
    // Raised even when the value already stood at its limit and SetValue changed nothing.
    if (OnLastChange) OnLastChange(this);
}

void TkxSkinTrackBar::KeyDown(Word& Key, TShiftState Shift) {
    // Key is passed by reference, so the inherited handling can change it before the switch looks
    // at it.
    TkxSkinCustomControl::KeyDown(Key, Shift);
    if (!FCanFocused) return;
    switch (Key) {
    case VK_LEFT:
    case VK_DOWN: Step(-1); break;
    case VK_UP:
    case VK_RIGHT: Step(1); break;
    default: break;
    }
}

void TkxSkinTrackBar::CMWantSpecialKey(TMessage& Message) {
    InheritedMessage<TkxSkinTrackBar>(Message);
    // Without this request the form would use the arrow keys to move the focus between controls.
    skinctrls::WantArrowKeys(Message, FCanFocused);
}

void TkxSkinTrackBar::WMMouseWheel(TMessage& Message) {
    // Away from the user raises a vertical bar and moves a horizontal one left.
    const bool taken =
        skinctrls::TakeWheel(IsFocused(), Message, [this](bool Away) { Step(Vertical() == Away ? 1 : -1); });
    if (!taken) InheritedMessage<TkxSkinTrackBar>(Message);
}

void TkxSkinTrackBar::WndProc(TMessage& Message) {
    // Returning here swallows the message: neither the base class nor the mouse handlers get to
    // see it.
    if (FCanFocused && !Designing() && !skinctrls::PassFocusingPress(this, Message, FClicksDisabled)) return;
    TkxSkinCustomControl::WndProc(Message);
}

void TkxSkinTrackBar::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinTrackBar>(Message);
    // The focused thumb is drawn from ActiveButtonRect, so gaining or losing the focus changes the
    // picture.
    if (FCanFocused) Repaint();
}

void TkxSkinTrackBar::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinTrackBar>(Message);
    if (FCanFocused) Repaint();
}

void TkxSkinTrackBar::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    skinctrls::EraseByPainting(*this, Message, [this] { Paint(); });
}

} // namespace kx
