// The skinned scroll bar.
#include <algorithm>

#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsRangeInternal.h"
#include "graphics/KXUtilsGlyphs.h"
#include "bitmap/kxeffbmpEffects.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Numbers.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

// OnUpButtonClick and OnDownButtonClick replace the arrow's own step, whereas OnPageUp and
// OnPageDown are raised after the page step has been made.
KX_PUBLISHED(TkxSkinScrollBar,
             Prop("Kind", &TkxSkinScrollBar::Kind, &TkxSkinScrollBar::SetKind).NoDefault(),
             Prop("Min", &TkxSkinScrollBar::Min, &TkxSkinScrollBar::SetMin),
             Prop("Max", &TkxSkinScrollBar::Max, &TkxSkinScrollBar::SetMax),
             Prop("Position", &TkxSkinScrollBar::Position, &TkxSkinScrollBar::SetPosition),
             Prop("PageSize", &TkxSkinScrollBar::PageSize, &TkxSkinScrollBar::SetPageSize),
             Prop("SmallChange", &TkxSkinScrollBar::SmallChange, &TkxSkinScrollBar::SetSmallChange),
             Prop("LargeChange", &TkxSkinScrollBar::LargeChange, &TkxSkinScrollBar::SetLargeChange),
             Prop("Both", &TkxSkinScrollBar::Both, &TkxSkinScrollBar::SetBoth).NoDefault(),
             Prop("BothMarkerWidth", &TkxSkinScrollBar::BothMarkerWidth, &TkxSkinScrollBar::SetBothMarkerWidth),
             Prop("BothSkinDataName", &TkxSkinScrollBar::BothSkinDataName, &TkxSkinScrollBar::SetBothSkinDataName),
             Prop("CanFocused", &TkxSkinScrollBar::CanFocused, &TkxSkinScrollBar::SetCanFocused).NoDefault(),
             Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false),
             Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1),
             Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alNone),
             Event("OnChange", &TkxSkinScrollBar::OnChange),
             Event("OnLastChange", &TkxSkinScrollBar::OnLastChange),
             Event("OnUpButtonClick", &TkxSkinScrollBar::OnUpButtonClick),
             Event("OnDownButtonClick", &TkxSkinScrollBar::OnDownButtonClick),
             Event("OnPageUp", &TkxSkinScrollBar::OnPageUp),
             Event("OnPageDown", &TkxSkinScrollBar::OnPageDown));

KX_REGISTER_CLASSES(TkxSkinScrollBar)

KX_BEGIN_MESSAGE_MAP(TkxSkinScrollBar)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_WANTSPECIALKEY, CMWantSpecialKey)
KX_END_MESSAGE_MAP

namespace {

// The first tick of a held part's timer ends the wait; the rest repeat.
constexpr UINT kScrollTimer = 1;
// Milliseconds. A press arms the timer with this wait, and the first tick re-arms it with the
// shorter repeat interval through StartScroll.
constexpr UINT kFirstDelay = 500;
constexpr UINT kRepeatInterval = 50;
// The arrows and the smallest thumb of the built-in look.
constexpr Integer kDefaultPart = 16;

// Buttons[0] is the thumb, 1 the arrow at the right or bottom end, which adds, and 2 the arrow at
// the left or top end, which subtracts. TimerMode numbers differ: 1 repeats arrow 2, 2 repeats
// arrow 1, and 3 and 4 page back and forward.
bool IsArrow(Integer Index) { return Index == 1 || Index == 2; }

} // namespace

TkxSkinScrollBar::TkxSkinScrollBar(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    // The name of the horizontal skin. SetKind exchanges it in the designer only, so a bar turned
    // in code keeps the name it has.
    FSD.Name = "hscrollbar";
    // The skin gives the bar its thickness; without one it has the
    // thickness it was asked for, as a bar never skinned has.
    FTakesAskedSize = true;
    FDefaultHeight = 19;
    SetBounds(Left(), Top(), 200, 19);
}

TkxSkinScrollBar::~TkxSkinScrollBar() {
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
}

// ---- values ----

Integer TkxSkinScrollBar::Limited(Integer AValue) const {
    // The upper limit first, so that a page larger than the range leaves
    // the position at Min rather than below it.
    Integer v = AValue;
    // The page must end at Max, so with a range of 0..100 and a page of 10 the last position is
    // 91. A page of 200 would give -99, which the lower limit lifts to 0. The sum is made in 64
    // bits so that extreme limits do not overflow.
    const Int64 upper = FPageSize == 0 ? Int64(FMax) : Int64(FMax) - FPageSize + 1;
    if (v > upper) v = static_cast<Integer>(upper);
    if (v < FMin) v = FMin;
    return v;
}

void TkxSkinScrollBar::SetPosition(Integer AValue) {
    const Integer v = Limited(AValue);
    // A step against the end of the range is limited back to the same value and so raises no
    // OnChange.
    if (v == FPosition) return;
    FPosition = v;
    Repaint();
    // Raised last, when the new position is already stored, so a handler reads the new value.
    if (OnChange) OnChange(this);
}

// SetPosition without the event, for code that sets the bar to match something else and must not
// be called back.
void TkxSkinScrollBar::SimplySetPosition(Integer AValue) {
    const Integer v = Limited(AValue);
    if (v == FPosition) return;
    FPosition = v;
    Repaint();
}

void TkxSkinScrollBar::SetRange(Integer AMin, Integer AMax, Integer APosition, Integer APageSize) {
    // All limits are in place before the position is fitted, so it is judged against the new range
    // and not a half-changed one. The page is taken without SetPageSize's check, and OnChange is
    // not raised.
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
    FPosition = Limited(APosition);
    Repaint();
}

void TkxSkinScrollBar::SetMin(Integer Value) {
    FMin = Value;
    // Raising Min may push the position up, without OnChange.
    if (FPosition < FMin) FPosition = FMin;
    Repaint();
}

void TkxSkinScrollBar::SetMax(Integer Value) {
    FMax = Value;
    // Limited takes the page into account, so lowering Max can pull the position below Max itself.
    // OnChange is not raised.
    FPosition = Limited(FPosition);
    Repaint();
}

void TkxSkinScrollBar::SetPageSize(Integer Value) {
    // Taken only when the page still fits behind the position.
    if (Value >= 0 && Int64(FPosition) - FMin + Value <= Int64(FMax) - FMin + 1) FPageSize = Value;
    Repaint();
}

void TkxSkinScrollBar::SetSmallChange(Integer Value) {
    // Just stored; where a step may lead is decided by SetPosition.
    FSmallChange = Value;
    Repaint();
}

void TkxSkinScrollBar::SetLargeChange(Integer Value) {
    FLargeChange = Value;
    Repaint();
}

void TkxSkinScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    Repaint();
    // Loading reads the default size as it was stored.
    if (ComponentState().Contains(csLoading)) return;
    const bool vertical = Value == sbVertical;
    // The default size is the bar's thickness, across it: a bar turned in
    // code would otherwise take its horizontal thickness as its length
    // whenever it is left without a skin. A thickness already across the
    // new direction stays, as does whether the application gave it.
    if (vertical && FDefaultWidth <= 0) {
        // A default of 0 by 19 becomes 19 by 0, so the same thickness now lies across the vertical
        // bar.
        FDefaultWidth = FDefaultHeight;
        FDefaultHeight = 0;
        FAsked.TurnDefaults(true);
    } else if (!vertical && FDefaultHeight <= 0) {
        FDefaultHeight = FDefaultWidth;
        FDefaultWidth = 0;
        FAsked.TurnDefaults(false);
    }
    // At run time the skin name and the bounds remain the application's business.
    if (!Designing()) return;
    SetSkinDataName(vertical ? "vscrollbar" : "hscrollbar");
    // Swapped only while the longer side still runs the old way: 200 by 19 becomes 19 by 200, but
    // a bar already upright keeps its shape.
    if ((vertical && Width() > Height()) || (!vertical && Height() > Width()))
        SetBounds(Left(), Top(), Height(), Width());
}

void TkxSkinScrollBar::SetBoth(bool Value) {
    if (FBoth == Value) return;
    FBoth = Value;
    if (!Designing()) {
        if (Value) {
            // The present name is put aside before it is replaced, so that switching Both off can
            // bring it back. In the designer the name is left alone.
            FSavedSkinDataName = FSD.Name;
            SetSkinDataName(FBothSkinDataName);
        } else if (!FSavedSkinDataName.empty()) {
            SetSkinDataName(FSavedSkinDataName);
        }
    }
    // An index of -1 means that no skin is in use, and a repaint is enough; otherwise the skin
    // data has to be applied anew.
    if (FIndex == -1) Repaint();
    else ChangeSkinData();
}

void TkxSkinScrollBar::SetBothMarkerWidth(Integer Value) {
    if (Value < 0) return;
    FBothMarkerWidth = Value;
    // CalcRects uses the marker width only for the built-in look, so a skinned bar needs no
    // repaint.
    if (FIndex == -1) Repaint();
}

void TkxSkinScrollBar::SetCanFocused(bool Value) {
    FCanFocused = Value;
    // TabStop follows each time, so a different TabStop has to be set after this property.
    SetTabStop(Value);
}

bool TkxSkinScrollBar::IsFocused() const { return FCanFocused && Focused(); }

// ---- skin and geometry ----

void TkxSkinScrollBar::GetSkinData() {
    // Goes first, because FIndex and the record are read afterwards.
    TkxSkinCustomControl::GetSkinData();
    if (FIndex == -1) return;
    auto* r = SkinRecord<TkxDataSkinScrollBarControl>();
    if (!r) return;
    // Copies just the look part of the skin record into the control, so the fallbacks below change
    // the control's copy and not the shared record.
    static_cast<TkxScrollBarLook&>(*this) = *r;
    auto orElse = [](TRect& Part, const TRect& Calmer) {
        if (IsRectEmpty(Part)) Part = Calmer;
    };
    // The order matters: a missing pressed picture takes the active one, which must itself have
    // been filled from the normal one before. The arrows have no normal rectangle to fall back on;
    // if both of theirs are empty, DrawButton draws nothing over them.
    orElse(DownUpButtonRect, ActiveUpButtonRect);
    orElse(DownDownButtonRect, ActiveDownButtonRect);
    orElse(ActiveThumbRect, ThumbRect);
    orElse(DownThumbRect, ActiveThumbRect);
    orElse(ActiveGlyphRect, GlyphRect);
    orElse(DownGlyphRect, ActiveGlyphRect);
}

void TkxSkinScrollBar::CalcSize(Integer& W, Integer& H) {
    TkxSkinCustomControl::CalcSize(W, H);
    CalcRects();
}

// Lays out arrows, track and thumb from the size, the range and the position. It runs before
// painting and before a press is tested, and it leaves Offset1, Offset2 and BOffset behind for
// dragging. Example: a plain horizontal bar 200 wide has its track at 17..183. With no page the
// thumb is 16 long, its centre runs from 25 to 175, and at half the range it covers 92..108.
void TkxSkinScrollBar::CalcRects() {
    const bool h = Horizontal();
    const bool skinned = FIndex != -1;
    // Along the bar: a, across it: b.
    auto along = [h](Integer A0, Integer A1, Integer B0, Integer B1) {
        return h ? Rect(A0, B0, A1, B1) : Rect(B0, A0, B1, A1);
    };
    TRect track;
    Integer minThumb = kDefaultPart;
    Integer thumbThick = 0;
    if (!skinned) {
        // Only a horizontal bar gives up room for the marker.
        const Integer W = Width() - (h && FBoth ? FBothMarkerWidth : 0), H = Height();
        if (h) {
            Buttons[2].R = Rect(1, 1, 1 + kDefaultPart, H - 1);
            Buttons[1].R = Rect(W - 1 - kDefaultPart, 1, W - 1, H - 1);
            track = Rect(1 + kDefaultPart, 1, W - 1 - kDefaultPart, H - 1);
        } else {
            Buttons[2].R = Rect(1, 1, Width() - 1, 1 + kDefaultPart);
            Buttons[1].R = Rect(1, H - 1 - kDefaultPart, Width() - 1, H - 1);
            track = Rect(1, 1 + kDefaultPart, Width() - 1, H - 1 - kDefaultPart);
        }
    } else {
        // How much larger the control is than the skin's picture. The track stretches by this
        // amount.
        const Integer dW = Width() - RectWidth(SkinRect), dH = Height() - RectHeight(SkinRect);
        track = TrackArea;
        auto moved = [&](TRect R) {
            // Parts at or beyond the skin's right or lower corner point move along with the
            // growth, while the others keep their place. With 50 pixels of growth and the corner
            // at 80, an arrow at 84 moves to 134.
            if (h && R.Left >= RTPt.X) OffsetRect(R, dW, 0);
            else if (!h && R.Top >= LBPt.Y) OffsetRect(R, 0, dH);
            return R;
        };
        if (h) track.Right += dW;
        else track.Bottom += dH;
        Buttons[1].R = moved(UpButtonRect);
        Buttons[2].R = moved(DownButtonRect);
        minThumb = h ? RectWidth(ThumbRect) : RectHeight(ThumbRect);
        // A minimum given by the skin overrides the length of the thumb's picture.
        if (ThumbMinSize != 0) minThumb = ThumbMinSize;
        thumbThick = h ? RectHeight(ThumbRect) : RectWidth(ThumbRect);
    }
    NewTrackArea = track;
    const Integer t0 = h ? track.Left : track.Top, t1 = h ? track.Right : track.Bottom;
    const Integer trackLength = t1 - t0;

    Integer L = minThumb;
    Double f = 0;
    if (FPageSize == 0) {
        // Without a page the thumb has a fixed length, and the skin may name a separate one for
        // this case.
        if (skinned && ThumbMinPageSize != 0) L = ThumbMinPageSize;
        f = skinctrls::RangeFraction(FPosition, FMin, FMax);
    } else {
        const Int64 range = Int64(FMax) - FMin + 1;
        // The range is empty when Max is one below Min, and the test avoids a division by zero.
        const Double ratio = range != 0 ? Double(FPageSize) / Double(range) : 0.0;
        // The thumb takes the page's share of the track: a page of 25 in 0..99 on a track of 166
        // gives 42 pixels, but not less than the minimum.
        L = std::max<Integer>(static_cast<Integer>(Round(trackLength * ratio)), minThumb);
        // A page as large as the range fills the track and no more.
        L = std::min(L, std::max(trackLength, minThumb));
        // Measured against the last reachable position rather than Max, so that the thumb touches
        // the end of the track when the last page is shown.
        f = skinctrls::RangeFraction(FPosition, FMin, FMax - FPageSize + 1);
    }
    // Offset1 and Offset2 are the limits of the thumb's centre. The thumb is built from two
    // halves, so an odd length loses a pixel: 41 is drawn as 40.
    const Integer half = L / 2;
    Offset1 = t0 + half;
    Offset2 = t1 - half;
    BOffset = static_cast<Integer>(Round((Offset2 - Offset1) * f));
    const Integer a0 = Offset1 + BOffset - half, a1 = Offset1 + BOffset + half;
    if (!skinned) {
        Buttons[0].R = h ? Rect(a0, track.Top, a1, track.Bottom) : Rect(track.Left, a0, track.Right, a1);
    } else {
        const Integer b0 = h ? track.Top : track.Left, thick = h ? RectHeight(track) : RectWidth(track);
        // Centres the thumb across the track: in a track 17 thick a thumb of 11 starts 8 - 5 = 3
        // pixels in.
        const Integer s = b0 + thick / 2 - thumbThick / 2;
        Buttons[0].R = along(a0, a1, s, s + thumbThick);
    }
}

// Turns the pointer's travel since the press into a position. The thumb's offset at the press is
// added, so the thumb does not jump to the pointer. With a span of 150, an old offset of 75 and a
// travel of 30 the ratio is 105 / 150 = 0.7, which is 70 in a range of 0..100.
Integer TkxSkinScrollBar::CalcValue(Integer Offset) const {
    const bool h = Horizontal();
    Integer o1 = Offset1, o2 = Offset2;
    if (FPageSize != 0) {
        const TRect& t = Buttons[0].R;
        // The drawn thumb is measured, so the limits match the length that CalcRects gave it.
        const Integer L = h ? RectWidth(t) : RectHeight(t);
        o1 = (h ? NewTrackArea.Left : NewTrackArea.Top) + L / 2;
        o2 = (h ? NewTrackArea.Right : NewTrackArea.Bottom) - L / 2;
    }
    const Integer span = o2 - o1;
    // A track with no room for movement gives Min instead of a division by zero.
    Double r = span > 0 ? Double(Offset + OldBOffset) / span : 0.0;
    r = std::clamp(r, 0.0, 1.0);
    // The counterpart of the fraction in CalcRects: the far end stands for Max - PageSize + 1, not
    // for Max.
    const Int64 range = FPageSize == 0 ? Int64(FMax) - FMin : Int64(FMax) - FMin - FPageSize + 1;
    return static_cast<Integer>(FMin + Round(Double(range) * r));
}

// ---- painting ----

void TkxSkinScrollBar::CreateControlDefaultImage(TBitmap* B) {
    // The rectangles depend on position and size, which may have changed since the last paint.
    CalcRects();
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, Width(), Height()));
    // A disabled bar shows no thumb, in either look.
    if (Enabled()) DrawButton(C, 0);
    DrawButton(C, 1);
    DrawButton(C, 2);
}

void TkxSkinScrollBar::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    CalcRects();
    TCanvas* C = B->Canvas();
    DrawButton(C, 1);
    DrawButton(C, 2);
    // The thumb goes last and so lies above anything the arrows' pictures cover.
    if (Enabled()) DrawButton(C, 0);
}

void TkxSkinScrollBar::DrawButton(TCanvas* C, Integer Index) {
    const TkxControlButton& b = Buttons[Index];
    if (IsRectEmpty(b.R)) return;
    const bool thumb = Index == 0;
    // The thumb looks pressed while held, wherever the pointer is, and also while the bar has the
    // focus. An arrow looks pressed only with the pointer still on it.
    const bool pressed = thumb ? (b.Down || IsFocused()) : (b.Down && b.MouseIn);
    if (FIndex == -1) {
        SkinRenderer().ScrollPart(C, nullptr, nullptr, FaceState(pressed, b.MouseIn), b.R);
        if (!thumb) {
            const bool h = Horizontal();
            // Codes 1 and 2 point back and forward on a horizontal bar, 3 and 4 on a vertical one.
            // Index 1 is the forward arrow.
            const Integer code = Index == 1 ? (h ? 2 : 4) : (h ? 1 : 3);
            SkinRenderer().Arrow(C, b.R, clBlack, code);
        }
        return;
    }
    if (thumb) {
        DrawSkinThumb(C);
        return;
    }
    if (!Picture) return;
    const TRect& down = Index == 1 ? DownUpButtonRect : DownDownButtonRect;
    const TRect& active = Index == 1 ? ActiveUpButtonRect : ActiveDownButtonRect;
    // A resting arrow has no source here, so what is already on the canvas stays visible.
    const TRect* src = pressed ? &down : b.MouseIn ? &active : nullptr;
    if (src && !IsRectEmpty(*src)) C->CopyRect(b.R, Picture->Canvas(), *src);
}

void TkxSkinScrollBar::DrawSkinThumb(TCanvas* C) {
    const TkxControlButton& b = Buttons[0];
    if (!Picture) return;
    const bool pressed = b.Down || IsFocused();
    const TRect& src = pressed ? DownThumbRect : b.MouseIn ? ActiveThumbRect : ThumbRect;
    const TRect& glyph = pressed ? DownGlyphRect : b.MouseIn ? ActiveGlyphRect : GlyphRect;
    const Integer w = RectWidth(b.R), h = RectHeight(b.R);
    if (w <= 0 || h <= 0 || IsRectEmpty(src)) return;
    // Put together in a bitmap of its own, so that the glyph, the blend and the transparent colour
    // are applied to the whole thumb before it reaches the canvas.
    TBitmap thumb;
    thumb.SetPixelFormat(pf32bit);
    thumb.SetSize(w, h);
    // A thumb whose length may differ from its picture is built to size from the picture. A fixed
    // one is copied pixel for pixel.
    if (FPageSize != 0 || ThumbMinPageSize != 0) {
        if (Horizontal())
            CreateHSkinImage(ThumbOffset1, ThumbOffset2, &thumb, Picture, src, w, h, ThumbStretchEffect);
        else
            CreateVSkinImage(ThumbOffset1, ThumbOffset2, &thumb, Picture, src, w, h, ThumbStretchEffect);
    } else {
        thumb.Canvas()->CopyRect(Rect(0, 0, w, h), Picture->Canvas(), Bounds(src.Left, src.Top, w, h));
    }
    if (!IsRectEmpty(glyph)) {
        TBitmap g;
        g.SetPixelFormat(pf32bit);
        g.SetSize(RectWidth(glyph), RectHeight(glyph));
        g.Canvas()->CopyRect(Rect(0, 0, g.Width(), g.Height()), Picture->Canvas(), glyph);
        // Centres the glyph. One larger than the thumb gets a negative start and is cut off at
        // both sides.
        const Integer gx = w / 2 - g.Width() / 2, gy = h / 2 - g.Height() / 2;
        if (GlyphTransparent) skinctrls::DrawKeyed(thumb.Canvas(), gx, gy, &g, GlyphTransparentColor);
        else thumb.Canvas()->Draw(gx, gy, &g);
    }
    // Must come before the thumb is drawn, while the canvas still holds what lies beneath it.
    if (FAlphaBlend) skinctrls::MixThumb(C, &thumb, b.R, FAlphaBlendValue);
    if (ThumbTransparent) skinctrls::DrawKeyed(C, b.R.Left, b.R.Top, &thumb, ThumbTransparentColor);
    else C->Draw(b.R.Left, b.R.Top, &thumb);
}

// ---- mouse ----

void TkxSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    MouseD = true;
    MX = X;
    MY = Y;
    // The hit test below needs rectangles that match the present position.
    CalcRects();
    TimerMode = 0;
    // Marks the next tick as the end of the first delay, not as a step.
    WaitMode = true;
    const TPoint p = Point(X, Y);
    for (Integer i = 0; i < 3; ++i)
        if (PtInRect(Buttons[i].R, p)) {
            // Set before ButtonDown, whose step may run application code; from here on TestActive
            // lights no other button.
            CaptureButton = i;
            ButtonDown(i, X, Y);
            return;
        }
    if (!PtInRect(NewTrackArea, p)) return;
    const TRect& t = Buttons[0].R;
    // Decided before the position changes, because t refers to the live thumb rectangle, which a
    // repaint may move.
    const bool before = Horizontal() ? X < t.Left : Y < t.Top;
    if (before) {
        SetPosition(FPosition - FLargeChange);
        TimerMode = 3;
        SetTimer(WindowHandle(), kScrollTimer, kFirstDelay, nullptr);
        if (OnPageUp) OnPageUp(this);
    } else {
        SetPosition(FPosition + FLargeChange);
        TimerMode = 4;
        SetTimer(WindowHandle(), kScrollTimer, kFirstDelay, nullptr);
        if (OnPageDown) OnPageDown(this);
    }
}

void TkxSkinScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    // Kept for the timer, whose ticks carry no pointer position but must know whether the thumb
    // has reached it.
    MX = X;
    MY = Y;
    TestActive(X, Y);
    // FDown is set only while the thumb is held. The distance is counted from the press, not from
    // the last move, so rounding does not add up.
    if (FDown) SetPosition(CalcValue(Horizontal() ? X - OMPos : Y - OMPos));
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
}

void TkxSkinScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    MouseD = false;
    if (TimerMode == 3 || TimerMode == 4) StopTimer();
    // The capture is cleared before ButtonUp and the event run, so neither finds a button still
    // held.
    const Integer captured = CaptureButton;
    CaptureButton = -1;
    if (captured != -1) ButtonUp(captured, X, Y);
    // Raised once at the end of a thumb drag, even if the position is the same as before.
    if (captured == 0 && OnLastChange) OnLastChange(this);
}

// A handler takes the place of the step: with one assigned the bar does not move unless the
// handler moves it.
void TkxSkinScrollBar::StepArrow(Integer Index) {
    if (Index == 1) {
        if (OnUpButtonClick) OnUpButtonClick(this);
        else SetPosition(FPosition + FSmallChange);
    } else {
        if (OnDownButtonClick) OnDownButtonClick(this);
        else SetPosition(FPosition - FSmallChange);
    }
}

void TkxSkinScrollBar::ButtonDown(Integer Index, Integer X, Integer Y) {
    Buttons[Index].Down = true;
    if (IsArrow(Index)) {
        Repaint();
        TimerMode = Index == 1 ? 2 : 1;
        // The first step comes at once; the timer adds the repeats after the delay.
        StepArrow(Index);
        SetTimer(WindowHandle(), kScrollTimer, kFirstDelay, nullptr);
        return;
    }
    OMPos = Horizontal() ? X : Y;
    // Together with OMPos this fixes the start of the drag, from which CalcValue measures. BOffset
    // is fresh from the CalcRects call in MouseDown.
    OldBOffset = BOffset;
    FDown = true;
    Repaint();
}

void TkxSkinScrollBar::ButtonUp(Integer Index, Integer X, Integer Y) {
    TkxControlButton& b = Buttons[Index];
    b.Down = false;
    // Released outside, the button must not stay lit, and ActiveButton is cleared with it so that
    // TestActive sees a fresh entry next time.
    if (!PtInRect(b.R, Point(X, Y))) {
        b.MouseIn = false;
        if (ActiveButton == Index) ActiveButton = -1;
    }
    if (Index == 0) FDown = false;
    else StopTimer();
    Repaint();
}

void TkxSkinScrollBar::TestActive(Integer X, Integer Y) {
    Integer active = -1;
    for (Integer i = 0; i < 3 && active == -1; ++i)
        if (PtInRect(Buttons[i].R, Point(X, Y))) active = i;
    // While a button is held the others stay dark, and the held one is lit only with the pointer
    // over it.
    if (CaptureButton != -1 && active != CaptureButton) active = -1;
    if (active == ActiveButton) return;
    OldActiveButton = ActiveButton;
    ActiveButton = active;
    // The old button is left before the new one is entered. Because an unchanged button returns
    // above, each change is reported once.
    if (OldActiveButton != -1) ButtonLeave(OldActiveButton);
    if (active != -1) ButtonEnter(active);
}

void TkxSkinScrollBar::ButtonEnter(Integer Index) {
    Buttons[Index].MouseIn = true;
    Repaint();
    if (IsArrow(Index) && Buttons[Index].Down) {
        // Back on the held arrow: the repeat goes on where it paused.
        WaitMode = false;
        StartScroll();
    }
}

void TkxSkinScrollBar::ButtonLeave(Integer Index) {
    Buttons[Index].MouseIn = false;
    Repaint();
    // Stops the ticks but keeps TimerMode, unlike StopTimer, so that ButtonEnter can resume the
    // same repeat.
    if (IsArrow(Index) && Buttons[Index].Down && HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
}

void TkxSkinScrollBar::StartScroll() {
    if (HandleAllocated()) SetTimer(WindowHandle(), kScrollTimer, kRepeatInterval, nullptr);
}

void TkxSkinScrollBar::StopTimer() {
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
    // Cleared even without a window, so no stale mode is left for a later tick.
    TimerMode = 0;
}

void TkxSkinScrollBar::WMTimer(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBar>(Message);
    if (Message.WParam != kScrollTimer) return;
    // The first tick only replaces the long delay with the repeat interval; stepping starts with
    // the next one.
    if (WaitMode) {
        WaitMode = false;
        StartScroll();
        return;
    }
    switch (TimerMode) {
    case 1: StepArrow(2); break;
    case 2: StepArrow(1); break;
    case 3:
    case 4: {
        TestActive(MX, MY);
        // The last page step has moved the thumb, and the comparison needs its new place.
        CalcRects();
        const TRect& t = Buttons[0].R;
        const bool h = Horizontal();
        // Paging goes on until the thumb reaches the pointer. With the pointer at 150 and the
        // thumb at 92..108 it pages forward until the thumb's right edge passes 150. The repeat
        // then ends for this press.
        if (TimerMode == 3 && (h ? MX < t.Left : MY < t.Top)) {
            SetPosition(FPosition - FLargeChange);
            if (OnPageUp) OnPageUp(this);
        } else if (TimerMode == 4 && (h ? MX >= t.Right : MY >= t.Bottom)) {
            SetPosition(FPosition + FLargeChange);
            if (OnPageDown) OnPageDown(this);
        } else {
            StopTimer();
        }
        break;
    }
    default: StopTimer(); break;
    }
}

void TkxSkinScrollBar::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBar>(Message);
    if (Designing()) return;
    // While a button is held its light is left to TestActive and ButtonUp.
    if (CaptureButton == -1 && !FDown && ActiveButton != -1) {
        const Integer lit = ActiveButton;
        ActiveButton = -1;
        ButtonLeave(lit);
    }
    // Leaving ends the paging for good, since TimerMode is cleared; a held arrow merely pauses.
    if (MouseD && (TimerMode == 3 || TimerMode == 4)) StopTimer();
}

// ---- keys, wheel and focus ----

void TkxSkinScrollBar::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    // The keys work only on a bar that may take the focus. Both pairs apply to either kind: left
    // and up subtract, right and down add.
    if (!FCanFocused) return;
    switch (Key) {
    case VK_LEFT:
    case VK_UP: SetPosition(FPosition - FSmallChange); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(FPosition + FSmallChange); break;
    default: break;
    }
}

void TkxSkinScrollBar::CMWantSpecialKey(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBar>(Message);
    skinctrls::WantArrowKeys(Message, FCanFocused);
}

void TkxSkinScrollBar::WMMouseWheel(TMessage& Message) {
    const bool taken = skinctrls::TakeWheel(IsFocused(), Message, [this](bool Away) {
        // Turning the wheel away from the user moves towards Min, by the small change.
        SetPosition(Away ? FPosition - FSmallChange : FPosition + FSmallChange);
    });
    // A wheel message that the bar does not use goes on to the inherited handling.
    if (!taken) InheritedMessage<TkxSkinScrollBar>(Message);
}

void TkxSkinScrollBar::WndProc(TMessage& Message) {
    // A message refused here is dropped entirely and reaches no other handler of the bar.
    if (FCanFocused && !Designing() && !skinctrls::PassFocusingPress(this, Message, FClicksDisabled)) return;
    TkxSkinCustomControl::WndProc(Message);
}

void TkxSkinScrollBar::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBar>(Message);
    // The focus changes the thumb's look, as DrawButton shows it pressed while focused.
    if (FCanFocused) Repaint();
}

void TkxSkinScrollBar::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBar>(Message);
    if (FCanFocused) Repaint();
}

void TkxSkinScrollBar::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBar>(Message);
    // The thumb appears or disappears with the enabled state.
    Repaint();
}

void TkxSkinScrollBar::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    skinctrls::EraseByPainting(*this, Message, [this] { Paint(); });
}

} // namespace kx
