// The frame-strip controls.
#include "excontrols/SkinExCtrlsFrames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"

namespace kx {

// Shows one frame at a time from a strip of equal frames, taken from the skin record or, when
// FIndex is -1, from the control's own default image. TkxFrameSkinControl measures the frames,
// fits the control to one, shapes the window by the mask and copies frame FFrame. The derived
// classes choose the frame number: the switch and the animation step it from a timer, the gauge
// and the regulator work it out from a value. FramesCount, FrameW and FrameH must be current
// before that, so GetSkinData or CalcDefaultFrameSize comes first.
KX_PUBLISHED(TkxFrameSkinControl,
             Prop("DefaultImage", &TkxFrameSkinControl::DefaultImage, &TkxFrameSkinControl::SetDefaultImage),
             Prop("DefaultMask", &TkxFrameSkinControl::DefaultMask, &TkxFrameSkinControl::SetDefaultMask),
             Prop("DefaultFramesPlacement", &TkxFrameSkinControl::DefaultFramesPlacement,
                  &TkxFrameSkinControl::SetDefaultFramesPlacement),
             Prop("DefaultFramesCount", &TkxFrameSkinControl::DefaultFramesCount,
                  &TkxFrameSkinControl::SetDefaultFramesCount));

KX_PUBLISHED(TkxSkinSwitch,
             Prop("TimerInterval", &TkxSkinSwitch::TimerInterval, &TkxSkinSwitch::SetTimerInterval),
             Prop("State", &TkxSkinSwitch::State, &TkxSkinSwitch::SetState),
             Event("OnChange", &TkxSkinSwitch::OnChange));

KX_PUBLISHED(TkxSkinAnimate,
             Prop("Active", &TkxSkinAnimate::Active, &TkxSkinAnimate::SetActive),
             Prop("CycleMode", &TkxSkinAnimate::CycleMode, &TkxSkinAnimate::SetCycleMode),
             Prop("ButtonMode", &TkxSkinAnimate::ButtonMode, &TkxSkinAnimate::SetButtonMode),
             Prop("TimerInterval", &TkxSkinAnimate::TimerInterval, &TkxSkinAnimate::SetTimerInterval),
             Event("OnStart", &TkxSkinAnimate::OnStart), Event("OnStop", &TkxSkinAnimate::OnStop));

KX_PUBLISHED(TkxSkinFrameGauge,
             Prop("Value", &TkxSkinFrameGauge::Value, &TkxSkinFrameGauge::SetValue),
             Prop("MinValue", &TkxSkinFrameGauge::MinValue, &TkxSkinFrameGauge::SetMinValue),
             Prop("MaxValue", &TkxSkinFrameGauge::MaxValue, &TkxSkinFrameGauge::SetMaxValue));

KX_PUBLISHED(TkxSkinFrameRegulator,
             Prop("DefaultKind", &TkxSkinFrameRegulator::DefaultKind, &TkxSkinFrameRegulator::SetDefaultKind),
             Prop("Value", &TkxSkinFrameRegulator::Value, &TkxSkinFrameRegulator::SetValue),
             Prop("MinValue", &TkxSkinFrameRegulator::MinValue, &TkxSkinFrameRegulator::SetMinValue),
             Prop("MaxValue", &TkxSkinFrameRegulator::MaxValue, &TkxSkinFrameRegulator::SetMaxValue),
             Event("OnChange", &TkxSkinFrameRegulator::OnChange));

KX_REGISTER_CLASSES(TkxSkinSwitch, TkxSkinAnimate, TkxSkinFrameGauge, TkxSkinFrameRegulator)

// ---------------------------------------------------------------------------

Integer frames::FrameOfValue(Integer Value, Integer Min, Integer Max, Integer FramesCount) {
    // The range is shared among the gaps between frames, one fewer than the frames. For 0 to 100
    // and 11 frames the step is 10, so 35 gives frame 4 and 100 gives frame 11. The whole-number
    // step can carry the result past the strip: for 0 to 99 the step is 9 and 99 gives 12, which
    // SetFrame brings back to 11.
    const Integer count = std::max<Integer>(FramesCount - 1, 1);
    Integer step = (Max - Min) / count;
    // A range smaller than the number of gaps divides down to 0, and the division below would then
    // fail.
    if (step == 0) step = 1;
    return std::abs(Value - Min) / step + 1;
}

// Angle runs clockwise in whole degrees from straight below the centre: 0 below, 90 to the left,
// 180 above, 270 to the right. The centre itself has no direction, so the result is false and
// Angle is left untouched.
bool frames::AngleOfPoint(Integer W, Integer H, Integer X, Integer Y, Integer& Angle) {
    const Integer cx = W / 2, cy = H / 2;
    const double dx = cx - X, dy = cy - Y;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r == 0) return false;
    // Tested in this order, the later test winning.
    Integer q = 0;
    if (cx >= X && cy > Y) q = 90;
    if (cx > X && cy <= Y) q = 180;
    if (cx <= X && cy < Y) q = 270;
    if (cx < X && cy >= Y) q = 0;
    // Each quadrant measures from the axis where it begins, so the side opposite the angle is
    // vertical in two of them and horizontal in the other two. For a point straight above, q is 90
    // and h is 0, which makes m 90 and Angle 180.
    const double h = std::min(1.0, (q == 0 || q == 180 ? std::abs(dy) : std::abs(dx)) / r);
    // The arcsine as the arctangent of h / sqrt(1 - h^2), whose rounding the
    // whole-degree readings follow.
    const double part = h >= 1 ? 90.0 : std::atan(h / std::sqrt(1 - h * h)) * 180 / std::numbers::pi;
    const Integer m = static_cast<Integer>(std::trunc(q + part));
    Angle = 270 - m;
    if (Angle < 0) Angle += 360;
    return true;
}

namespace {
void copyBitmap(std::unique_ptr<TBitmap>& Own, TBitmap* Value) {
    if (Value) Own->Assign(Value);
    else Own = std::make_unique<TBitmap>();
}
} // namespace

// ---------------------------------------------------------------------------
// TkxFrameSkinControl

KX_BEGIN_MESSAGE_MAP(TkxFrameSkinControl)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

void TkxFrameSkinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // Windows is told that the background is done, so it does not fill it. During WM_PAINT nothing
    // more is needed; when a device context arrives outside it, the control paints itself there.
    Message.Result() = 1;
    HDC dc = Message.DC();
    if (FromWMPaint || !dc) return;
    PaintWindow(dc);
}

TkxFrameSkinControl::TkxFrameSkinControl(TComponent* AOwner)
    : TkxSkinControl(AOwner), FDefaultImage(std::make_unique<TBitmap>()), FDefaultMask(std::make_unique<TBitmap>()) {}

TkxFrameSkinControl::~TkxFrameSkinControl() = default;

bool TkxFrameSkinControl::HasStrip() const { return FIndex != -1 || !FDefaultImage->Empty(); }

void TkxFrameSkinControl::GetSkinData() {
    TkxSkinControl::GetSkinData();
    auto* r = SkinRecord<TkxDataSkinFrameControl>();
    if (!r) return;
    SkinRect = r->SkinRect;
    CursorIndex = r->CursorIndex;
    Picture = FSD.Picture(r->PictureIndex);
    MaskPicture = FSD.Picture(r->MaskPictureIndex);
    // The lower limit of 2 also keeps the divisions below from dividing by zero. A horizontal
    // strip of 200 by 40 with 5 frames gives frames of 40 by 40.
    FramesCount = std::max<Integer>(r->FramesCount, 2);
    FramesPlacement = r->FramesPlacement;
    if (FramesPlacement == fpHorizontal) {
        FrameW = RectWidth(SkinRect) / FramesCount;
        FrameH = RectHeight(SkinRect);
    } else {
        FrameW = RectWidth(SkinRect);
        FrameH = RectHeight(SkinRect) / FramesCount;
    }
}

void TkxFrameSkinControl::CalcDefaultFrameSize() {
    // Without a default image the measures stay as they are, so callers must check the image
    // before relying on them. The frame count cannot be 0 here, because its setter keeps it at 1
    // or more.
    if (FDefaultImage->Empty()) return;
    FramesCount = FDefaultFramesCount;
    FramesPlacement = FDefaultFramesPlacement;
    if (FramesPlacement == fpHorizontal) {
        FrameW = FDefaultImage->Width() / FramesCount;
        FrameH = FDefaultImage->Height();
    } else {
        FrameW = FDefaultImage->Width();
        FrameH = FDefaultImage->Height() / FramesCount;
    }
}

bool TkxFrameSkinControl::SizeToFrame() {
    if (FrameW <= 0 || FrameH <= 0 || (Width() == FrameW && Height() == FrameH)) return false;
    // The base version is called directly, so the frame's size does not go through FAsked.Ask as a
    // size someone asked for. The result is true only when the size really changed.
    TkxSkinControl::SetBounds(Left(), Top(), FrameW, FrameH);
    return true;
}

void TkxFrameSkinControl::SetDefaultImage(TBitmap* Value) {
    copyBitmap(FDefaultImage, Value);
    FFrame = 1;
    CalcDefaultFrameSize();
    if (!FDefaultImage->Empty()) SizeToFrame();
    Repaint();
}

void TkxFrameSkinControl::SetDefaultMask(TBitmap* Value) {
    copyBitmap(FDefaultMask, Value);
    SetControlRegion();
    Repaint();
}

void TkxFrameSkinControl::SetDefaultFramesCount(Integer Value) {
    FDefaultFramesCount = std::max<Integer>(Value, 1);
    CalcDefaultFrameSize();
    if (!FDefaultImage->Empty()) SizeToFrame();
    Repaint();
}

void TkxFrameSkinControl::SetDefaultFramesPlacement(TFramesPlacement Value) {
    FDefaultFramesPlacement = Value;
    CalcDefaultFrameSize();
    if (!FDefaultImage->Empty()) SizeToFrame();
    Repaint();
}

void TkxFrameSkinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Passed on before the frame's size takes the place of AWidth and AHeight below;
    // ChangeSkinData goes back to the asked size when the strip is gone.
    FAsked.Ask(this, AWidth, AHeight, FAnchorMove);
    GetSkinData();
    if (FIndex == -1) CalcDefaultFrameSize();
    // A plain move keeps its size and skips the region and the repaint. Any other size is replaced
    // by the frame's: with 40 by 40 frames, a request for 60 by 60 ends as 40 by 40.
    const bool resized = AWidth != Width() || AHeight != Height();
    if (resized && HasStrip() && FrameW > 0 && FrameH > 0) {
        AWidth = FrameW;
        AHeight = FrameH;
    }
    TkxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (resized && HasStrip()) {
        SetControlRegion();
        Repaint();
    }
}

void TkxFrameSkinControl::ChangeSkinData() {
    GetSkinData();
    if (FIndex == -1 && !FDefaultImage->Empty()) {
        CalcDefaultFrameSize();
        SetControlRegion();
        SizeToFrame();
        Repaint();
        return;
    }
    // The new skin's strip may be shorter than the last one, and the current frame would then lie
    // past its end.
    if (FIndex != -1 && FFrame > FramesCount) FFrame = FramesCount;
    if (FIndex == -1) CursorIndex = -1;
    ApplySkinCursor();
    // Without a strip the control takes back the size it was asked for, as
    // one never skinned has it, not the frame of the skin before.
    if (FIndex == -1) {
        const Integer w = FAsked.Width(std::nullopt, 0, Width()), h = FAsked.Height(std::nullopt, 0, Height());
        if (w != Width() || h != Height()) FAsked.BySkin(this, [&] { SetBounds(Left(), Top(), w, h); });
    }
    if (FIndex == -1 || !SizeToFrame()) {
        SetControlRegion();
        Repaint();
    }
}

void TkxFrameSkinControl::SetFrame(Integer N) {
    if (!HasStrip()) return;
    // Frames count from 1. The clamp lets callers pass a number past either end, and an unchanged
    // frame costs no repaint.
    N = std::clamp<Integer>(N, 1, std::max<Integer>(FramesCount, 1));
    if (N == FFrame) return;
    FFrame = N;
    Repaint();
}

void TkxFrameSkinControl::SetControlRegion() {
    if (!HandleAllocated()) return;
    HRGN rgn = nullptr;
    // The skin's mask counts only with a record and the default mask only without one, so the
    // shape of one look is not put on the other.
    if (FIndex != -1 && MaskPicture) CreateSkinSimplyRegion(rgn, MaskPicture);
    else if (FIndex == -1 && !FDefaultMask->Empty()) CreateSkinSimplyRegion(rgn, FDefaultMask.get());
    if (!rgn && !FRgn) return;
    // The window owns the region it is given, and frees the one it held.
    SetWindowRgn(WindowHandle(), rgn, TRUE);
    FRgn = rgn;
}

void TkxFrameSkinControl::CreateWnd() {
    TkxSkinControl::CreateWnd();
    // The old region went with the old window. Forgetting it first keeps SetControlRegion from
    // clearing a shape the new window never had.
    FRgn = nullptr;
    SetControlRegion();
}

void TkxFrameSkinControl::Loaded() {
    TkxSkinControl::Loaded();
    CalcDefaultFrameSize();
    if (FIndex == -1 && !FSD) SetControlRegion();
}

// Frame FFrame of the strip that starts at Strip's top left, clipped to the
// picture so that a frame index past the strip reads nothing outside it.
void TkxFrameSkinControl::copyFrame(TBitmap* B, TBitmap* Source, const TRect& Strip) {
    if (FrameW <= 0 || FrameH <= 0) return;
    B->SetSize(FrameW, FrameH);
    if (!Source) return;
    // In a horizontal strip with frames 40 wide, frame 3 starts 80 pixels right of the strip's
    // left edge.
    TRect src = FramesPlacement == fpHorizontal
                    ? Bounds(Strip.Left + (FFrame - 1) * FrameW, Strip.Top, FrameW, FrameH)
                    : Bounds(Strip.Left, Strip.Top + (FFrame - 1) * FrameH, FrameW, FrameH);
    TRect clipped{};
    if (!IntersectRect(clipped, src, Rect(0, 0, Source->Width(), Source->Height()))) return;
    // The destination is moved by as much as was clipped, so the remaining part keeps its place
    // within the frame.
    BitBlt(B->Canvas()->Handle(), clipped.Left - src.Left, clipped.Top - src.Top, RectWidth(clipped),
           RectHeight(clipped), Source->Canvas()->Handle(), clipped.Left, clipped.Top, SRCCOPY);
}

void TkxFrameSkinControl::CreateControlSkinImage(TBitmap* B) { copyFrame(B, Picture, SkinRect); }

void TkxFrameSkinControl::CreateControlDefaultImage(TBitmap* B) {
    if (FDefaultImage->Empty()) {
        TCanvas* c = B->Canvas();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect(0, 0, B->Width(), B->Height()));
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(Rect(0, 0, B->Width(), B->Height()));
        return;
    }
    CalcDefaultFrameSize();
    copyFrame(B, FDefaultImage.get(), Rect(0, 0, FDefaultImage->Width(), FDefaultImage->Height()));
}

// ---------------------------------------------------------------------------
// TkxSkinSwitch

KX_BEGIN_MESSAGE_MAP(TkxSkinSwitch)
KX_END_MESSAGE_MAP

namespace {
// The timer has no owner component because the unique_ptr holds it. It starts disabled, ticks
// every 50 milliseconds once enabled, and calls back into the control, which is why the
// destructors switch it off.
std::unique_ptr<TTimer> newStripTimer(std::function<void()> Tick) {
    auto t = std::make_unique<TTimer>(nullptr);
    t->SetEnabled(false);
    t->SetInterval(50);
    t->OnTimer = [Tick = std::move(Tick)](TObject*) { Tick(); };
    return t;
}
} // namespace

TkxSkinSwitch::TkxSkinSwitch(TComponent* AOwner)
    : TkxFrameSkinControl(AOwner), FAnimateTimer(newStripTimer([this] { OnAnimateTimer(); })) {
    SetBounds(Left(), Top(), 25, 50);
}

TkxSkinSwitch::~TkxSkinSwitch() { FAnimateTimer->SetEnabled(false); }

// OnChange is raised at run time even when the value is the same as before. The handler sees the
// new state, though a strip of more than two frames may still be on its way to the matching frame.
void TkxSkinSwitch::SetState(TkxSkinSwitchState Value) {
    FState = Value;
    ChangeState();
    if (!Designing() && OnChange) OnChange(this);
}

void TkxSkinSwitch::ChangeState() {
    if (!HasStrip()) {
        Repaint();
        return;
    }
    // Two frames have nothing in between, so the switch jumps; a longer strip is stepped through
    // by the timer.
    if (FramesCount <= 2) SetFrame(FState == swOn ? 2 : 1);
    else FAnimateTimer->SetEnabled(true);
}

void TkxSkinSwitch::OnAnimateTimer() {
    if (!HasStrip()) return;
    // The direction is read afresh on each tick, so a switch flipped halfway turns back from the
    // frame it has reached. Testing again after the step stops the timer on the tick that arrives:
    // from frame 1 of 5 to the end takes four ticks.
    if (FState == swOn) {
        if (FFrame < FramesCount) SetFrame(FFrame + 1);
        if (FFrame >= FramesCount) FAnimateTimer->SetEnabled(false);
    } else {
        if (FFrame > 1) SetFrame(FFrame - 1);
        if (FFrame <= 1) FAnimateTimer->SetEnabled(false);
    }
}

void TkxSkinSwitch::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Only a left button released inside the control flips the switch; dragging out before letting
    // go leaves the state alone.
    if (Button == mbLeft && PtInRect(ClientRect(), Point(X, Y))) SetState(FState == swOn ? swOff : swOn);
    TkxFrameSkinControl::MouseUp(Button, Shift, X, Y);
}

void TkxSkinSwitch::MouseEnter() {
    TkxFrameSkinControl::MouseEnter();
    if (!Designing()) FMouseIn = true;
}

void TkxSkinSwitch::MouseLeave() {
    TkxFrameSkinControl::MouseLeave();
    if (!Designing()) FMouseIn = false;
}

void TkxSkinSwitch::ChangeSkinData() {
    TkxFrameSkinControl::ChangeSkinData();
    // The new strip can have another number of frames, so the switch goes straight to the end that
    // matches its state, without animating.
    if (HasStrip()) SetFrame(FState == swOn ? FramesCount : 1);
}

// ---------------------------------------------------------------------------
// TkxSkinAnimate

KX_BEGIN_MESSAGE_MAP(TkxSkinAnimate)
KX_END_MESSAGE_MAP

TkxSkinAnimate::TkxSkinAnimate(TComponent* AOwner)
    : TkxFrameSkinControl(AOwner), FAnimateTimer(newStripTimer([this] { OnAnimateTimer(); })) {
    SetBounds(Left(), Top(), 50, 50);
}

TkxSkinAnimate::~TkxSkinAnimate() { FAnimateTimer->SetEnabled(false); }

void TkxSkinAnimate::SetActive(bool Value) {
    FActive = Value;
    // Without a strip the flag is only stored: the timer is not touched and neither OnStart nor
    // OnStop is raised.
    if (!HasStrip()) return;
    if (FActive) Start();
    else Stop();
}

void TkxSkinAnimate::Start() {
    // A single run begins again at the first frame. Cycle and button mode go on from the current
    // one, so a button left halfway through runs back without a jump.
    if (!FCycleMode && !FButtonMode) FFrame = 1;
    FAnimateTimer->SetEnabled(true);
    if (OnStart) OnStart(this);
}

void TkxSkinAnimate::Stop() {
    FAnimateTimer->SetEnabled(false);
    if (OnStop) OnStop(this);
}

void TkxSkinAnimate::OnAnimateTimer() {
    if (!HasStrip()) return;
    if (!FButtonMode || FMouseIn) {
        if (FFrame < FramesCount) SetFrame(FFrame + 1);
        else if (FFrame == FramesCount) {
            if (FCycleMode) SetFrame(1);
        } else {
            Stop();
        }
        return;
    }
    // Reached only in button mode with the mouse away. The strip runs back one frame per tick, and
    // the tick that finds frame 1 calls Stop, so OnStop comes one tick after that frame is shown.
    if (FFrame > 1) SetFrame(FFrame - 1);
    else Stop();
}

void TkxSkinAnimate::MouseEnter() {
    TkxFrameSkinControl::MouseEnter();
    if (Designing() || !HasStrip()) return;
    // Set before Start because the tick reads it to choose the direction.
    FMouseIn = true;
    if (FButtonMode) Start();
}

void TkxSkinAnimate::MouseLeave() {
    TkxFrameSkinControl::MouseLeave();
    if (Designing() || !HasStrip()) return;
    FMouseIn = false;
    // The way back needs the timer as well, so leaving also calls Start, and OnStart is raised for
    // both directions.
    if (FButtonMode) Start();
}

// ---------------------------------------------------------------------------
// TkxSkinFrameGauge

KX_BEGIN_MESSAGE_MAP(TkxFrameValueControl)
KX_END_MESSAGE_MAP

TkxFrameValueControl::TkxFrameValueControl(TComponent* AOwner) : TkxFrameSkinControl(AOwner) {
    SetBounds(Left(), Top(), 50, 50);
}

void TkxFrameValueControl::CalcFrame() { SetFrame(frames::FrameOfValue(FValue, FMinValue, FMaxValue, FramesCount)); }

void TkxFrameValueControl::SetValue(Integer AValue) {
    // A value outside the range is ignored, not brought to the nearest limit. ValueChanged comes
    // last, so a handler finds the new value and its frame already in place.
    if (AValue == FValue || AValue < FMinValue || AValue > FMaxValue) return;
    FValue = AValue;
    if (HasStrip()) CalcFrame();
    ValueChanged();
}

void TkxFrameValueControl::SetMinValue(Integer AValue) {
    FMinValue = AValue;
    if (!HasStrip()) return;
    // The value is moved directly, without ValueChanged: raising the minimum to 10 with the value
    // at 5 gives value 10 and frame 1, with no notice of a change. Without a strip the value is
    // not adjusted at all.
    if (FValue < FMinValue) FValue = FMinValue;
    CalcFrame();
}

void TkxFrameValueControl::SetMaxValue(Integer AValue) {
    FMaxValue = AValue;
    if (!HasStrip()) return;
    if (FValue > FMaxValue) FValue = FMaxValue;
    CalcFrame();
}

void TkxFrameValueControl::ChangeSkinData() {
    TkxFrameSkinControl::ChangeSkinData();
    // The same value can need another frame in the new strip: 50 of 0 to 100 is frame 6 of 11 but
    // frame 3 of 5. The base call has to come first, since it brings in the new FramesCount.
    if (HasStrip()) CalcFrame();
}

// ---------------------------------------------------------------------------
// TkxSkinFrameGauge

KX_BEGIN_MESSAGE_MAP(TkxSkinFrameGauge)
KX_END_MESSAGE_MAP

TkxSkinFrameGauge::TkxSkinFrameGauge(TComponent* AOwner) : TkxFrameValueControl(AOwner) {}

// ---------------------------------------------------------------------------
// TkxSkinFrameRegulator

KX_BEGIN_MESSAGE_MAP(TkxSkinFrameRegulator)
KX_END_MESSAGE_MAP

TkxSkinFrameRegulator::TkxSkinFrameRegulator(TComponent* AOwner) : TkxFrameValueControl(AOwner) {}

void TkxSkinFrameRegulator::SetDefaultKind(TRegulatorKind Value) {
    FDefaultKind = Value;
    Kind = Value;
}

void TkxSkinFrameRegulator::CalcDefaultFrameSize() {
    TkxFrameSkinControl::CalcDefaultFrameSize();
    // Set even when there is no default image, so the kind taken from a skin does not stay on once
    // its record is gone.
    Kind = FDefaultKind;
}

void TkxSkinFrameRegulator::GetSkinData() {
    TkxFrameSkinControl::GetSkinData();
    if (auto* r = SkinRecord<TkxDataSkinFrameRegulator>()) Kind = r->Kind;
}

void TkxSkinFrameRegulator::RefreshDefaultFrames() {
    // Only for the control's own strip; with a record this would overwrite the skin's frame
    // measures with the default ones.
    if (FIndex == -1 && !FDefaultImage->Empty()) CalcDefaultFrameSize();
}

void TkxSkinFrameRegulator::CalcFrame() {
    RefreshDefaultFrames();
    SetFrame(frames::FrameOfValue(FValue, FMinValue, FMaxValue, FramesCount));
}

void TkxSkinFrameRegulator::ValueChanged() {
    if (OnChange) OnChange(this);
}

// Turns a pointer position into one number that grows the way the value should: pixels for the
// straight kinds, degrees for the round one. StartV, CurV and OldCurV hold such readings, so they
// mean something only within one kind.
bool TkxSkinFrameRegulator::Reading(Integer X, Integer Y, Integer& V) const {
    switch (Kind) {
    case rkHorizontal: V = X; return true;
    // Upward counts as growing.
    case rkVertical: V = -Y; return true;
    default: return frames::AngleOfPoint(Width(), Height(), X, Y, V);
    }
}

void TkxSkinFrameRegulator::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    FDown = true;
    // The drag adds its steps to this copy, which StepValue keeps in range and passes to SetValue.
    TempValue = FValue;
    Integer v = 0;
    // A press at the centre of a round regulator points nowhere: the
    // reading starts from the first move that points somewhere.
    if (Reading(X, Y, v)) StartV = OldCurV = CurV = v;
    TkxFrameSkinControl::MouseDown(Button, Shift, X, Y);
}

void TkxSkinFrameRegulator::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    Integer v = 0;
    if (FDown && HasStrip() && Reading(X, Y, v)) {
        CurV = v;
        if (Kind == rkRound) CalcRoundValue();
        else CalcLinearValue();
        // Updated after the calculation, because CalcRoundValue compares the new reading with the
        // one before it to notice the seam.
        OldCurV = CurV;
    }
    TkxFrameSkinControl::MouseMove(Shift, X, Y);
}

void TkxSkinFrameRegulator::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    FDown = false;
    TkxFrameSkinControl::MouseUp(Button, Shift, X, Y);
}

void TkxSkinFrameRegulator::StepValue(bool Up) {
    // std::clamp needs its lower limit to be no greater than its upper one; the inner max keeps
    // that so even when the maximum has been set below the minimum.
    TempValue = std::clamp<Integer>(TempValue + (Up ? FValInc : -FValInc), FMinValue, std::max(FMinValue, FMaxValue));
    SetValue(TempValue);
}

void TkxSkinFrameRegulator::CalcRoundValue() {
    RefreshDefaultFrames();
    const Integer count = FramesCount - 1 > 0 ? FramesCount - 1 : 1;
    // With 11 frames and a range of 0 to 100, each 36 degrees turned changes the value by 10. The
    // lower limits of 1 keep a long strip or a small range from making either step 0.
    FPixInc = std::max<Integer>(360 / count, 1);
    FValInc = std::max<Integer>((FMaxValue - FMinValue) / count, 1);
    bool up = false;
    Integer distance = 0;
    // Readings jump between 359 and 0 below the centre, so a change of more than 300 between two
    // moves is taken as crossing there. Going from 350 to 5 differs by 345 and counts as up,
    // because the new reading is the smaller one.
    if (std::abs(CurV - OldCurV) <= 300) {
        distance = std::abs(CurV - StartV);
        up = CurV >= StartV;
    } else {
        // Across the seam below the centre: one whole step the way the
        // pointer went.
        StartV = CurV;
        up = CurV < OldCurV;
        distance = FPixInc;
    }
    // StartV stays where it was until the distance is enough, so several small moves add up to a
    // step.
    if (distance < FPixInc) return;
    StartV = CurV;
    StepValue(up);
}

void TkxSkinFrameRegulator::CalcLinearValue() {
    RefreshDefaultFrames();
    const Integer count = FramesCount - 1 > 0 ? FramesCount - 1 : 1;
    // The pointer's travel over one frame's length is shared among the gaps: a frame 110 wide with
    // 11 frames needs 11 pixels for a step.
    FPixInc = std::max<Integer>((Kind == rkHorizontal ? FrameW : FrameH) / count, 1);
    FValInc = std::max<Integer>((FMaxValue - FMinValue) / count, 1);
    if (std::abs(CurV - StartV) < FPixInc) return;
    const bool up = CurV >= StartV;
    // Measuring starts again from the current position, so one move gives at most one step however
    // far the pointer went.
    StartV = CurV;
    StepValue(up);
}

} // namespace kx
