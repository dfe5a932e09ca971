// The skinned slider.
#include <algorithm>

#include "controls/SkinCtrlsRangeInternal.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

namespace kx {

KX_PUBLISHED(TkxSkinSlider,
             Prop("MinValue", &TkxSkinSlider::MinValue, &TkxSkinSlider::SetMinValue).Default(0),
             Prop("MaxValue", &TkxSkinSlider::MaxValue, &TkxSkinSlider::SetMaxValue).Default(100),
             Prop("Value", &TkxSkinSlider::Value, &TkxSkinSlider::SetValue).Default(0),
             Prop("Increment", &TkxSkinSlider::Increment, &TkxSkinSlider::SetIncrement).Default(10),
             Prop("Orientation", &TkxSkinSlider::Orientation, &TkxSkinSlider::SetOrientation).Default(soHorizontal),
             Prop("Options", &TkxSkinSlider::Options, &TkxSkinSlider::SetOptions)
                 .Default(TkxSliderOptions{soShowFocus, soShowPoints, soSmooth}),
             Prop("EdgeSize", &TkxSkinSlider::EdgeSize, &TkxSkinSlider::SetEdgeSize).Default(2),
             Prop("NumThumbStates", &TkxSkinSlider::NumThumbStates, &TkxSkinSlider::SetNumThumbStates).Default(2),
             Prop("ImageHThumb", &TkxSkinSlider::ImageHThumb, &TkxSkinSlider::SetImageHThumb)
                 .Stored(&TkxSkinSlider::StoreHThumb),
             Prop("ImageHRuler", &TkxSkinSlider::ImageHRuler, &TkxSkinSlider::SetImageHRuler)
                 .Stored(&TkxSkinSlider::StoreHRuler),
             Prop("ImageVThumb", &TkxSkinSlider::ImageVThumb, &TkxSkinSlider::SetImageVThumb)
                 .Stored(&TkxSkinSlider::StoreVThumb),
             Prop("ImageVRuler", &TkxSkinSlider::ImageVRuler, &TkxSkinSlider::SetImageVRuler)
                 .Stored(&TkxSkinSlider::StoreVRuler),
             Prop("ThumbImageList", &TkxSkinSlider::ThumbImageList, &TkxSkinSlider::SetThumbImageList),
             Prop("ThumbImageIndex", &TkxSkinSlider::ThumbImageIndex, &TkxSkinSlider::SetThumbImageIndex),
             Prop("ThumbActiveImageIndex", &TkxSkinSlider::ThumbActiveImageIndex,
                  &TkxSkinSlider::SetThumbActiveImageIndex),
             Prop("UseSkinThumb", &TkxSkinSlider::UseSkinThumb, &TkxSkinSlider::SetUseSkinThumb),
             Prop("Transparent", &TkxSkinSlider::Transparent, &TkxSkinSlider::SetTransparent),
             Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true),
             Event("OnChange", &TkxSkinSlider::OnChange),
             Event("OnChanged", &TkxSkinSlider::OnChanged),
             Event("OnDrawPoints", &TkxSkinSlider::OnDrawPoints));

KX_REGISTER_CLASSES(TkxSkinSlider)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomSlider)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_MOVE, WMMove)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged)
KX_END_MESSAGE_MAP

namespace {

// The timer that repeats jumps while the mouse button is held on the ruler, every 400
// milliseconds.
constexpr UINT kTrackTimer = 1;
constexpr UINT kTrackInterval = 400;
// The ruler and the thumb stand this far inside the slider's rectangle.
constexpr Integer kInset = 6;

// LoadPackageImage indexes this by TkxSliderImage, so the order must follow that enumeration.
const char* const kPackageImages[4] = {"KX_HTB", "KX_HRL", "KX_VTB", "KX_VRL"};

// Along the slider (A) and across it (B).
TRect Along(bool Vertical, Integer A0, Integer A1, Integer B0, Integer B1) {
    // Swaps the axes for a vertical slider, so that ruler code can be written once in terms of
    // along and across.
    return Vertical ? Rect(B0, A0, B1, A1) : Rect(A0, B0, A1, B1);
}

} // namespace

TkxSkinCustomSlider::TkxSkinCustomSlider(TComponent* AOwner) : TkxSkinControl(AOwner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetTabStop(true);
    SetBounds(Left(), Top(), 150, 40);
    FRuler = std::make_unique<TBitmap>();
    for (Integer i = siHThumb; i <= siVRuler; ++i) {
        FImages[i] = std::make_unique<TBitmap>();
        // A changed picture alters the ruler or the thumb size, so the layout is redone. While the
        // constructor loads the four pictures FCreating holds this back, and AdjustElements then
        // runs once at the end.
        FImages[i]->OnChange = [this](TObject*) {
            if (!FCreating) Sized();
        };
        LoadPackageImage(static_cast<TkxSliderImage>(i));
    }
    FSD.Name = "slider";
    FCreating = false;
    AdjustElements();
}

TkxSkinCustomSlider::~TkxSkinCustomSlider() {
    // The handlers go first so that nothing calls out of a slider being destroyed. The pictures'
    // own OnChange captures this and must not fire while the members are taken down.
    OnChange = nullptr;
    OnChanged = nullptr;
    OnDrawPoints = nullptr;
    for (auto& image : FImages) image->OnChange = nullptr;
    if (HandleAllocated()) KillTimer(WindowHandle(), kTrackTimer);
}

void TkxSkinCustomSlider::LoadPackageImage(TkxSliderImage Index) {
    FImages[Index]->LoadFromResourceName(nullptr, kPackageImages[Index]);
}

// ---- properties ----

void TkxSkinCustomSlider::SetValue(Integer Value) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. That can happen while a form is read, when SetRange takes the bounds in either
    // order.
    const Integer v = std::clamp(Value, FMinValue, std::max(FMinValue, FMaxValue));
    const Integer old = FValue;
    FValue = v;
    // The thumb is placed even when the value stays the same, because SetRange and SetIncrement
    // call this to refresh its position. OnChange fires just for a real change.
    MoveThumb(GetOffsetByValue(FValue));
    if (old != v) Change();
}

void TkxSkinCustomSlider::SetRange(Integer AMin, Integer AMax) {
    const bool reading = ComponentState().Contains(csReading);
    // While a form is read the bounds arrive one at a time: a minimum of 200 may come while the
    // maximum is still 100. Such a passing state is accepted then; at other times an empty or
    // reversed range is ignored.
    if (AMin >= AMax && !reading) return;
    FMinValue = AMin;
    FMaxValue = AMax;
    // An increment wider than the range is cut to it: for 0 to 5, an increment of 10 becomes 5.
    // The sum is made in 64 bits because it could overflow an Integer.
    if (!reading && Int64(AMax) < Int64(AMin) + FIncrement) FIncrement = AMax - AMin;
    if (FOptions.Contains(soShowPoints)) Invalidate();
    // Brings the old value inside the new range, which may fire OnChange, and moves the thumb to
    // match.
    SetValue(FValue);
    RangeChanged();
}

void TkxSkinCustomSlider::SetMinValue(Integer Value) {
    if (Value != FMinValue) SetRange(Value, FMaxValue);
}

void TkxSkinCustomSlider::SetMaxValue(Integer Value) {
    if (Value != FMaxValue) SetRange(FMinValue, Value);
}

void TkxSkinCustomSlider::SetIncrement(Integer Value) {
    // Zero and negative increments are refused because ThumbJump divides by the increment.
    if (Value <= 0 || Value == FIncrement) return;
    FIncrement = Value;
    SetValue(FValue);
    Invalidate();
}

void TkxSkinCustomSlider::SetOrientation(TkxSliderOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    Sized();
    const TComponentState state = ComponentState();
    // Width and height trade places, so 150 by 40 becomes 40 by 150. During loading the form
    // supplies the bounds, and swapping would turn them round.
    if (!state.Contains(csLoading) && !state.Contains(csUpdating)) SetBounds(Left(), Top(), Height(), Width());
}

void TkxSkinCustomSlider::SetOptions(TkxSliderOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    Invalidate();
}

void TkxSkinCustomSlider::SetNumThumbStates(TkxNumThumbStates Value) {
    Value = std::clamp<Integer>(Value, 1, 2);
    if (Value == FNumThumbStates) return;
    FNumThumbStates = Value;
    AdjustElements();
}

void TkxSkinCustomSlider::SetEdgeSize(Integer Value) {
    // The two ends must leave some middle of the ruler picture to repeat. For a picture 20 long, 9
    // is accepted and 10 is refused. Doubling in 64 bits avoids overflow for large values.
    const TBitmap* ruler = FImages[Vert() ? siVRuler : siHRuler].get();
    const Integer length = Vert() ? ruler->Height() : ruler->Width();
    if (2 * Int64(Value) >= length || Value == FEdgeSize || Value < 0) return;
    FEdgeSize = Value;
    Sized();
}

void TkxSkinCustomSlider::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

void TkxSkinCustomSlider::SetReadOnly(bool Value) {
    if (Value) {
        // Any drag or held press is finished before the flag is set. ThumbMouseUp would otherwise
        // find the slider read-only and leave out the closing OnChanged.
        StopTracking();
        if (FSliding) ThumbMouseUp(mbLeft, {}, 0, 0);
    }
    FReadOnly = Value;
}

void TkxSkinCustomSlider::SetUseSkinThumb(bool Value) {
    FUseSkinThumb = Value;
    AdjustElements();
}

void TkxSkinCustomSlider::Notification(TComponent* AComponent, TOperation Operation) {
    // The link is compared before and after the inherited call, which is where a removed skin gets
    // detached. Other notifications leave both answers alike and cause no rebuild.
    const bool linked = FSD.SkinData() != nullptr;
    TkxSkinControl::Notification(AComponent, Operation);
    FThumbImageList.Notification(AComponent, Operation);
    // The ruler and thumb were built from the freed skin's picture.
    if (linked && !FSD.SkinData() && !ComponentState().Contains(csDestroying)) ChangeSkinData();
}

// ---- user pictures ----

void TkxSkinCustomSlider::SetImage(TkxSliderImage Index, TBitmap* Bitmap) {
    if (Bitmap) {
        // A given picture is marked as the user's, and assigning it triggers Sized through its
        // OnChange. Loaded passes the slider's own picture, where no assignment takes place, so
        // Sized is called directly. Null goes back to the built-in picture.
        FUserImages.Include(Index);
        if (Bitmap != FImages[Index].get()) FImages[Index]->Assign(Bitmap);
        else Sized();
        return;
    }
    FUserImages.Exclude(Index);
    LoadPackageImage(Index);
    // Options being read from a form are left alone. Otherwise the opaque setting goes along with
    // the user picture it applied to.
    if (ComponentState().Contains(csReading)) return;
    FOptions.Exclude(Index == siHThumb || Index == siVThumb ? soThumbOpaque : soRulerOpaque);
    Invalidate();
}

void TkxSkinCustomSlider::DefineProperties(TFiler& Filer) {
    TkxSkinControl::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TkxSkinCustomSlider*>(Filer.Ancestor());
    // The byte is written when the set differs from the ancestor form's, or from the empty set
    // when there is no ancestor, so an inherited form stores just its own changes.
    const TkxSliderImages base = ancestor ? ancestor->FUserImages : TkxSliderImages{};
    Filer.DefineBinaryProperty(
        "UserImages",
        [this](TStream& S) {
            Byte b = 0;
            // Only the four pictures' bits mean anything.
            if (S.Read(&b, 1) == 1) FUserImages = TkxSliderImages::FromBits(b & 0x0F);
        },
        [this](TStream& S) {
            const Byte b = static_cast<Byte>(FUserImages.Bits());
            S.Write(&b, 1);
        },
        FUserImages != base);
}

void TkxSkinCustomSlider::Loaded() {
    TkxSkinControl::Loaded();
    // Marked pictures are handed to SetImage as themselves, which keeps their mark and lays the
    // slider out without copying.
    for (Integer i = siHThumb; i <= siVRuler; ++i) {
        const auto index = static_cast<TkxSliderImage>(i);
        if (FUserImages.Contains(index)) SetImage(index, FImages[i].get());
    }
    Sized();
}

// ---- geometry ----

bool TkxSkinCustomSlider::SkinThumb() const {
    // The skin's thumb needs a record, the option, a picture and a rectangle for the current
    // orientation. If one is missing, ThumbSize and Paint turn to the image list and then to the
    // slider's own picture.
    return FIndex != -1 && FUseSkinThumb && FSkinPicture && !IsRectEmpty(Vert() ? VThumbRect : HThumbRect);
}

// Sources are tried in the order Paint uses to draw the thumb; change both together or the size
// will not fit what is drawn. The skin rectangle holds two states side by side, so one 40 wide
// gives a thumb 20 wide.
TSize TkxSkinCustomSlider::ThumbSize() const {
    if (SkinThumb()) {
        const TRect& r = Vert() ? VThumbRect : HThumbRect;
        return {RectWidth(r) / 2, RectHeight(r)};
    }
    if (TCustomImageList* list = FThumbImageList.List()) return {list->Width(), list->Height()};
    const TBitmap* p = FImages[Vert() ? siVThumb : siHThumb].get();
    return {p->Width() / std::max<Integer>(FNumThumbStates, 1), p->Height()};
}

// This is the distance the thumb can travel, the ruler less the thumb itself. It turns negative
// when the ruler is empty or shorter than the thumb, so callers have to allow for that.
Integer TkxSkinCustomSlider::GetRulerLength() const {
    const TSize t = ThumbSize();
    return Vert() ? FRuler->Height() - t.cy : FRuler->Width() - t.cx;
}

// Turns a value into the thumb's leading edge. With the rectangle starting at 0 and a travel of
// 128, a fraction of one half gives 6 + 64 = 70.
Integer TkxSkinCustomSlider::GetOffsetByValue(Integer Value) const {
    const TRect S = GetSliderRect();
    const Integer base = (Vert() ? S.Top : S.Left) + kInset;
    const Double f = skinctrls::RangeFraction(Value, FMinValue, FMaxValue);
    Integer o = base + static_cast<Integer>(Round(GetRulerLength() * f));
    // A vertical slider has its minimum at the bottom, so the offset is mirrored. In a rectangle
    // from 0 to 150 with a thumb 10 high, offset 6 becomes 134.
    if (Vert()) o = S.Top + S.Bottom - o - ThumbSize().cy;
    // Negative travel could put the thumb before the start of the ruler; this holds it there.
    return std::max(o, base);
}

// The reverse of GetOffsetByValue, with the vertical mirroring undone first. For a range of 0 to
// 100 and a travel of 128, offset 70 gives 64 * 100 / 128 = 50.
Integer TkxSkinCustomSlider::GetValueByOffset(Integer Offset) const {
    const TRect S = GetSliderRect();
    const Integer travel = GetRulerLength();
    if (travel <= 0) return FMinValue;
    Integer o = Offset;
    if (Vert()) o = S.Top + S.Bottom - o - ThumbSize().cy;
    const Integer base = (Vert() ? S.Top : S.Left) + kInset;
    Int64 v = Round(Double(o - base) * (Int64(FMaxValue) - FMinValue) / travel);
    // Without soSmooth the distance from the minimum snaps to whole increments: with an increment
    // of 10, a distance of 54 becomes 50.
    if (!FOptions.Contains(soSmooth) && FIncrement > 0) v = Round(Double(v) / FIncrement) * FIncrement;
    // v is still a distance from the minimum here, so it is held at zero or above before the
    // minimum is added. The sum is made in 64 bits and limited to the maximum.
    return static_cast<Integer>(std::min<Int64>(std::max<Int64>(v, 0) + FMinValue, FMaxValue));
}

TPoint TkxSkinCustomSlider::GetThumbPosition(Integer Offset) const {
    const TRect S = GetSliderRect();
    const Integer base = (Vert() ? S.Top : S.Left) + kInset;
    const Integer last = base + std::max(GetRulerLength(), 0);
    Integer o = std::clamp(Offset, base, last);
    // Going to a value and back puts the thumb where a value stands, so without soSmooth a drag
    // moves it in steps. The coordinate across the slider is kept from FThumbRect.
    o = std::min(GetOffsetByValue(GetValueByOffset(o)), last);
    return Vert() ? Point(FThumbRect.Left, o) : Point(o, FThumbRect.Top);
}

void TkxSkinCustomSlider::InvalidateThumb() {
    if (!HandleAllocated()) return;
    RECT r = FThumbRect;
    InvalidateRect(WindowHandle(), &r, FALSE);
}

void TkxSkinCustomSlider::MoveThumb(Integer Offset) {
    const TPoint p = GetThumbPosition(Offset);
    // Both the place the thumb leaves and the one it moves to have to be painted again, hence a
    // call on either side of the assignment.
    InvalidateThumb();
    FThumbRect = Bounds(p.X, p.Y, RectWidth(FThumbRect), RectHeight(FThumbRect));
    InvalidateThumb();
}

void TkxSkinCustomSlider::SetThumbOffset(Integer Offset) {
    MoveThumb(Offset);
    // Outside a drag this just moves the thumb. During one the value is stored directly, as
    // SetValue would place the thumb a second time.
    if (!FSliding) return;
    const Integer v = GetValueByOffset(Offset);
    if (v == FValue) return;
    FValue = v;
    Change();
}

void TkxSkinCustomSlider::GetSkinData() {
    TkxSkinControl::GetSkinData();
    FSkinPicture = nullptr;
    auto* r = SkinRecord<TkxDataSkinSlider>();
    if (!r) return;
    FSkinPicture = FSD.StoredPicture(r->PictureIndex);
    // Copies the record's look fields into the slider's own base part, so the rectangles and
    // colours can be read as members. Without a record they keep their earlier contents, so test
    // FIndex or the record before using them.
    static_cast<TkxSliderLook&>(*this) = *r;
}

void TkxSkinCustomSlider::BuildSkinRuler(const TRect& R) {
    const TRect& src = Vert() ? VRulerRect : HRulerRect;
    // The ruler fills the rectangle less the inset at both ends, so a slider 150 long gets 138.
    // Its thickness is that of the skin rectangle.
    const Integer length = std::max<Integer>((Vert() ? RectHeight(R) : RectWidth(R)) - 2 * kInset, 0);
    const Integer thick = Vert() ? RectWidth(src) : RectHeight(src);
    // Emptying the ruler first means an early return leaves nothing to draw, and Paint skips an
    // empty ruler.
    FRuler->SetSize(0, 0);
    if (length <= 0 || thick <= 0 || !FSkinPicture) return;
    FRuler->SetPixelFormat(pf32bit);
    if (Vert()) {
        FRuler->SetSize(thick, length);
        CreateVSkinImage(SkinEdgeSize(), SkinEdgeSize(), FRuler.get(), FSkinPicture, src, thick, length, true);
    } else {
        FRuler->SetSize(length, thick);
        CreateHSkinImage(SkinEdgeSize(), SkinEdgeSize(), FRuler.get(), FSkinPicture, src, length, thick, true);
    }
}

void TkxSkinCustomSlider::BuildRuler(const TRect& R) {
    const bool v = Vert();
    TBitmap* pic = FImages[v ? siVRuler : siHRuler].get();
    // E is an end of the picture, P its whole length and M the middle between the ends that gets
    // repeated.
    const Integer E = FEdgeSize, P = v ? pic->Height() : pic->Width(), M = P - 2 * E;
    const Integer thick = v ? pic->Width() : pic->Height();
    const Integer length = std::max<Integer>((v ? RectHeight(R) : RectWidth(R)) - 2 * kInset, 0);
    FRuler->SetSize(0, 0);
    // A picture no longer than its two ends has no middle to repeat.
    if (M <= 0 || thick <= 0 || length <= 0) return;
    FRuler->SetPixelFormat(pf32bit);
    if (v) FRuler->SetSize(thick, length);
    else FRuler->SetSize(length, thick);
    TCanvas* dst = FRuler->Canvas();
    TCanvas* src = pic->Canvas();
    auto piece = [&](Integer At, Integer From, Integer Count) {
        dst->CopyRect(Along(v, At, At + Count, 0, thick), src, Along(v, From, From + Count, 0, thick));
    };
    // L is the room between the two ends. For a picture 20 long with ends of 2 and a ruler of 138,
    // M is 16 and L is 134. The first piece covers 0 to 18, the start and one middle.
    const Integer L = length - 2 * E;
    piece(0, 0, P - E);
    // A ruler shorter than its two ends keeps just the start of the picture, cut off by the
    // bitmap's edge.
    if (L < 0) return;
    const Integer n = L / M;
    // The first piece already holds one middle, so the loop starts at 1. In the example n is 8,
    // and seven more copies reach from 18 to 130.
    for (Integer i = 1; i < n; ++i) piece(E + i * M, E, M);
    // The remainder comes from the end of the picture so that the closing edge is included. In the
    // example last is 2 + 6 = 8, taken from 12 and placed at 130, which fills the ruler to 138.
    const Integer last = E + L % M;
    piece(E + n * M, P - last, last);
}

void TkxSkinCustomSlider::AdjustElements() {
    if (FCreating || !FRuler) return;
    // The order matters: the skin record decides which ruler is built, and the ruler and thumb
    // sizes decide the positions after it.
    GetSkinData();
    const Integer kept = FValue;
    const TRect S = GetSliderRect();
    if (SkinRecord<TkxDataSkinSlider>() && FSkinPicture) BuildSkinRuler(S);
    else BuildRuler(S);
    const TSize t = ThumbSize();
    const Integer rw = FRuler->Width(), rh = FRuler->Height();
    const Integer x0 = S.Left + kInset, y0 = S.Top + kInset;
    TPoint thumb;
    if (!Vert()) {
        Integer pointsTop;
        // The thicker of thumb and ruler stands at the inset and the other is centred on it. With
        // a thumb 20 high and a ruler 8 high, the ruler sits 6 lower, and the marks start one
        // pixel below the thumb.
        if (t.cy > rh) {
            thumb = Point(x0, y0);
            FRulerOrg = Point(x0, y0 + (t.cy - rh) / 2);
            pointsTop = y0 + t.cy + 1;
        } else {
            thumb = Point(x0, y0 + (rh - t.cy) / 2);
            FRulerOrg = Point(x0, y0);
            pointsTop = y0 + rh + 1;
        }
        FPointsRect = Rect(FRulerOrg.X, pointsTop, FRulerOrg.X + rw, S.Bottom - S.Top - 1);
    } else {
        Integer pointsLeft;
        if (t.cx > rw) {
            thumb = Point(x0, y0);
            FRulerOrg = Point(x0 + (t.cx - rw) / 2, y0);
            pointsLeft = x0 + t.cx + 1;
        } else {
            thumb = Point(x0 + (rw - t.cx) / 2, y0);
            FRulerOrg = Point(x0, y0);
            pointsLeft = x0 + rw + 1;
        }
        FPointsRect = Rect(pointsLeft, FRulerOrg.Y, S.Right - S.Left - 1, FRulerOrg.Y + rh);
    }
    // The size and the position across the slider have to be in place first, because MoveThumb
    // keeps them and changes just the position along it.
    FThumbRect = Bounds(thumb.X, thumb.Y, t.cx, t.cy);
    FValue = kept;
    MoveThumb(GetOffsetByValue(kept));
    Invalidate();
}

// ---- painting ----

void TkxSkinCustomSlider::InternalDrawPoints(TCanvas* C, Integer PointsStep, Integer PointsHeight,
                                             Integer ExtremePointsHeight) {
    if (PointsStep <= 0) return;
    C->Pen()->SetColor(FIndex == -1 ? clWindowText : PointsColor);
    const Integer travel = GetRulerLength();
    const Int64 range = Int64(FMaxValue) - FMinValue;
    if (range < 0) return;
    // No step shorter than the one whose marks would stand a pixel apart.
    Int64 k = std::max<Int64>(1, range / (Int64(PointsStep) * std::max(travel, 1)) - 1);
    Int64 step = 0, n = 1;
    // Widens the step in multiples of PointsStep until marks stand at least 4 pixels apart. For a
    // range of 100, step 1 and travel 128, the spacing is 1, 2, 3 and then 5, so every fourth
    // value gets a mark. The second test ends the loop when the travel is too short for that.
    for (;; ++k) {
        step = PointsStep * k;
        n = Round(Double(range) / Double(step)) + 1;
        const Int64 spacing = n > 1 ? travel / (n - 1) : travel;
        if (spacing >= 4 || spacing >= travel) break;
    }
    const TSize t = ThumbSize();
    for (Int64 i = 1; i <= n; ++i) {
        // The last mark is put on the maximum even when the steps don't meet it: 0 to 100 by 30
        // marks 0, 30, 60 and 100.
        const Integer value = i == n ? FMaxValue : static_cast<Integer>(FMinValue + (i - 1) * step);
        const Integer len = value == FMinValue || value == FMaxValue ? ExtremePointsHeight : PointsHeight;
        const Integer o = GetOffsetByValue(value);
        if (!Vert()) {
            // Half the thumb is added so that a mark lines up with the thumb's centre when it
            // stands on that value.
            C->MoveTo(o + t.cx / 2, FPointsRect.Top);
            C->LineTo(o + t.cx / 2, FPointsRect.Top + len);
        } else {
            C->MoveTo(FPointsRect.Left, o + t.cy / 2);
            C->LineTo(FPointsRect.Left + len, o + t.cy / 2);
        }
    }
}

void TkxSkinCustomSlider::DefaultDrawPoints(Integer PointsStep, Integer PointsHeight, Integer ExtremePointsHeight) {
    InternalDrawPoints(Canvas(), PointsStep, PointsHeight, ExtremePointsHeight);
}

void TkxSkinCustomSlider::Paint() {
    GetSkinData();
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    // The picture is put together off screen and copied out once, which avoids flicker.
    TBitmap buffer;
    buffer.SetPixelFormat(pf32bit);
    buffer.SetSize(W, H);
    TCanvas* C = buffer.Canvas();
    const bool skinned = SkinRecord<TkxDataSkinSlider>() != nullptr;
    if (FTransparent) {
        GetParentImage(this, C);
    } else {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(skinned ? BGColor : Color());
        C->FillRect(Rect(0, 0, W, H));
    }
    if (!FRuler->Empty()) {
        // Opaque rulers apply to the slider's own picture; a skinned ruler is drawn transparent
        // whatever the option says.
        FRuler->SetTransparent(!(FOptions.Contains(soRulerOpaque) && !skinned));
        C->Draw(FRulerOrg.X, FRulerOrg.Y, FRuler.get());
    }
    if (FOptions.Contains(soShowFocus) && FFocused && !Designing()) {
        TRect r = GetSliderRect();
        InflateRect(r, -2, -2);
        C->Font()->SetColor(skinned ? skinctrls::SkinBtnText(FSD) : clWindowText);
        DrawSkinFocusRect(C, r);
    }
    TCanvas* target = C;
    if (FOptions.Contains(soShowPoints)) {
        if (OnDrawPoints) {
            // The handler draws on the slider's own canvas.
            Canvas()->Draw(0, 0, &buffer);
            // From here on the thumb goes straight to the control's canvas, so it covers the
            // handler's marks. The buffer was copied out beforehand, and the copy at the end is
            // skipped because it would wipe those marks.
            target = Canvas();
            OnDrawPoints(this);
        } else {
            InternalDrawPoints(C, FIncrement, 3, 5);
        }
    }
    // Pressed and disabled thumbs share the second state.
    const bool second = FThumbDown || !Enabled();
    const TSize t = ThumbSize();
    if (SkinThumb()) {
        const TRect& r = Vert() ? VThumbRect : HThumbRect;
        const TRect part = Bounds(r.Left + (second ? t.cx : 0), r.Top, t.cx, t.cy);
        TBitmap thumb;
        thumb.SetPixelFormat(pf32bit);
        thumb.SetSize(t.cx, t.cy);
        thumb.Canvas()->CopyRect(Rect(0, 0, t.cx, t.cy), FSkinPicture->Canvas(), part);
        thumb.SetTransparent(true);
        target->Draw(FThumbRect.Left, FThumbRect.Top, &thumb);
    } else if (FThumbImageList.List()) {
        FThumbImageList.Draw(target, FThumbRect.Left, FThumbRect.Top,
                             second ? FThumbActiveImageIndex : FThumbImageIndex, true);
    } else if (t.cx > 0 && t.cy > 0) {
        TBitmap* p = FImages[Vert() ? siVThumb : siHThumb].get();
        TBitmap thumb;
        thumb.SetPixelFormat(pf32bit);
        thumb.SetSize(t.cx, t.cy);
        // With two states in a picture 40 wide, the second starts at 20. A one-state picture is
        // drawn from 0 whatever the state.
        const Integer x = FNumThumbStates == 2 && second ? t.cx : 0;
        thumb.Canvas()->CopyRect(Rect(0, 0, t.cx, t.cy), p->Canvas(), Bounds(x, 0, t.cx, t.cy));
        // The thumb's own key colour is its picture's lower-left pixel.
        if (!FOptions.Contains(soThumbOpaque)) {
            thumb.SetTransparent(true);
            thumb.SetTransparentColor(p->Canvas()->Pixels(0, p->Height() - 1));
        }
        target->Draw(FThumbRect.Left, FThumbRect.Top, &thumb);
    }
    if (target == C) Canvas()->Draw(0, 0, &buffer);
}

void TkxSkinCustomSlider::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    skinctrls::EraseByPainting(*this, Message, [this] { Paint(); });
}

// ---- jumps, keys and mouse ----

void TkxSkinCustomSlider::ThumbJump(TkxJumpMode Mode) {
    Int64 v = FValue;
    // Next and prior start from the nearest multiple of the increment: with an increment of 10, 34
    // snaps to 30, so next gives 40 and prior 20. The sums are in 64 bits and are clamped before
    // they are narrowed again.
    const Int64 snapped = Int64(FIncrement) * Round(Double(FValue) / FIncrement);
    switch (Mode) {
    case jmHome: v = FMinValue; break;
    case jmEnd: v = FMaxValue; break;
    case jmNext: v = snapped + FIncrement; break;
    case jmPrior: v = snapped - FIncrement; break;
    case jmNone: return;
    }
    v = std::clamp<Int64>(v, FMinValue, std::max(FMinValue, FMaxValue));
    if (v != FValue) SetValue(static_cast<Integer>(v));
}

// Tells on which side of the thumb a point lies. Values rise upwards on a vertical slider, so
// above the thumb means next and below it prior.
TkxJumpMode TkxSkinCustomSlider::JumpTo(Integer X, Integer Y) const {
    if (!Vert()) {
        if (X < FThumbRect.Left) return jmPrior;
        if (X >= FThumbRect.Right) return jmNext;
        return jmNone;
    }
    if (Y < FThumbRect.Top) return jmNext;
    if (Y >= FThumbRect.Bottom) return jmPrior;
    return jmNone;
}

void TkxSkinCustomSlider::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinControl::KeyDown(Key, Shift);
    // Combinations with Shift, Ctrl or Alt are left for other uses.
    if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
    TkxJumpMode mode = jmNone;
    switch (Key) {
    case VK_HOME: mode = jmHome; break;
    case VK_END: mode = jmEnd; break;
    case VK_LEFT: mode = Vert() ? jmNone : jmPrior; break;
    case VK_RIGHT: mode = Vert() ? jmNone : jmNext; break;
    case VK_UP: mode = Vert() ? jmNext : jmNone; break;
    case VK_DOWN: mode = Vert() ? jmPrior : jmNone; break;
    default: break;
    }
    if (mode == jmNone || !CanModify() || FReadOnly) return;
    // Zero marks the key as handled. OnChanged follows even when the value was already at its end
    // and did not move.
    Key = 0;
    ThumbJump(mode);
    Changed();
}

void TkxSkinCustomSlider::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    if (CanFocus()) SetFocus();
    if (PtInRect(FThumbRect, Point(X, Y))) {
        ThumbMouseDown(Button, Shift, X, Y);
        return;
    }
    TRect ruler = Bounds(FRulerOrg.X, FRulerOrg.Y, FRuler->Width(), FRuler->Height());
    // The area that accepts a press is 3 pixels wider on both sides across the ruler, as a thin
    // ruler is hard to hit.
    if (Vert()) InflateRect(ruler, 3, 0);
    else InflateRect(ruler, 0, 3);
    if (!PtInRect(ruler, Point(X, Y)) || !CanModify() || FReadOnly) return;
    // Capture brings the button's release here even when the pointer has left the slider.
    // FStartJump has to be set before TimerTrack, which compares against it; that call makes the
    // first jump at once and starts the timer for the rest.
    SetMouseCapture(true);
    FTracking = true;
    FMousePos = Point(X, Y);
    FStartJump = JumpTo(X, Y);
    TimerTrack();
}

void TkxSkinCustomSlider::TimerTrack() {
    // Once the thumb reaches the pointer the direction no longer matches and the jumps pause, so
    // the thumb does not swing back and forth. The timer keeps running, and moving the pointer
    // further on resumes them.
    if (JumpTo(FMousePos.X, FMousePos.Y) != FStartJump) return;
    ThumbJump(FStartJump);
    if (!FTimerActive && HandleAllocated()) {
        SetTimer(WindowHandle(), kTrackTimer, kTrackInterval, nullptr);
        FTimerActive = true;
    }
}

void TkxSkinCustomSlider::StopTracking() {
    // MouseUp calls this for any release, so without a held press it must do nothing, or OnChanged
    // would fire needlessly.
    if (!FTracking) return;
    FTracking = false;
    if (FTimerActive && HandleAllocated()) KillTimer(WindowHandle(), kTrackTimer);
    FTimerActive = false;
    SetMouseCapture(false);
    Changed();
}

void TkxSkinCustomSlider::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    // A held press on the ruler just records where the pointer is; the timer makes the jumps.
    if (Shift.Contains(ssLeft) && FSliding) ThumbMouseMove(Shift, X, Y);
    else if (FTracking) FMousePos = Point(X, Y);
    TkxSkinControl::MouseMove(Shift, X, Y);
}

void TkxSkinCustomSlider::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    StopTracking();
    if (FSliding) ThumbMouseUp(Button, Shift, X, Y);
    TkxSkinControl::MouseUp(Button, Shift, X, Y);
}

void TkxSkinCustomSlider::ThumbMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    (void)Shift;
    if (CanFocus()) SetFocus();
    if (Button != mbLeft || !CanModify() || FReadOnly) return;
    FSliding = true;
    FThumbDown = true;
    // Remembers how far into the thumb it was grabbed, so it does not leap to the pointer. Grabbed
    // 8 pixels in, with the pointer later at 100, its edge goes to 92.
    FHit = Vert() ? Y - FThumbRect.Top : X - FThumbRect.Left;
    InvalidateThumb();
    // Paints the pressed state now instead of waiting for the queue to run empty.
    Update();
}

void TkxSkinCustomSlider::ThumbMouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (!Shift.Contains(ssLeft) || !CanModify() || FReadOnly) return;
    SetThumbOffset(Vert() ? Y - FHit : X - FHit);
}

void TkxSkinCustomSlider::ThumbMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    (void)Shift;
    (void)X;
    (void)Y;
    if (Button != mbLeft) return;
    FSliding = false;
    FThumbDown = false;
    InvalidateThumb();
    Update();
    if (CanModify() && !FReadOnly) Changed();
}

void TkxSkinCustomSlider::Change() {
    if (OnChange) OnChange(this);
}

// OnChange reports each change of the value, including those made in code through SetValue.
// OnChanged marks the end of a user's action: a key, a finished drag or a released press on the
// ruler.
void TkxSkinCustomSlider::Changed() {
    if (OnChanged) OnChanged(this);
}

// ---- messages ----

void TkxSkinCustomSlider::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinCustomSlider>(Message);
    // While the form is being read the layout can wait, since Loaded does it at the end.
    if (!ComponentState().Contains(csReading)) Sized();
}

// A transparent slider shows what lies under it, which moves with it.
void TkxSkinCustomSlider::WMMove(TWMMove& Message) {
    InheritedMessage<TkxSkinCustomSlider>(Message);
    if (FTransparent) Invalidate();
}

void TkxSkinCustomSlider::CheckParentBackground() {
    if (FTransparent) Repaint();
    TkxSkinControl::CheckParentBackground();
}

void TkxSkinCustomSlider::WMTimer(TMessage& Message) {
    InheritedMessage<TkxSkinCustomSlider>(Message);
    // KillTimer does not remove a WM_TIMER already in the queue, so one may still arrive after
    // tracking has stopped.
    if (Message.WParam == kTrackTimer && FTracking) TimerTrack();
}

// Asks dialogs to leave the arrow keys to the slider, where KeyDown uses them.
void TkxSkinCustomSlider::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TkxSkinCustomSlider::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomSlider>(Message);
    // The thumb shows its second state while the slider is disabled.
    InvalidateThumb();
}

void TkxSkinCustomSlider::CMFocusChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomSlider>(Message);
    // LParam names the control that has the focus now, so the message also tells the slider when
    // another control took it. An unchanged answer returns early and saves a repaint.
    const bool focused = reinterpret_cast<TWinControl*>(Message.LParam) == this;
    if (focused == FFocused) return;
    FFocused = focused;
    if (FOptions.Contains(soShowFocus)) Invalidate();
}

} // namespace kx
