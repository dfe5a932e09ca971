// The layered border: its images cut from the layer frame for the form's
// size, the windows that show them around the form, and their input.
#include "forms/NorvaneLayerBorder.h"

#include <algorithm>

#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/rtl/Numbers.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// A part of the 32-bit source copied as it is, alpha included (stretched
// when the sizes differ); the source's drawing flags stay as they were.
void copyPixels(TkxBitmap& S, const TRect& From, TkxBitmap& D, const TRect& To) {
    // Parts with no width or height are skipped, so callers can pass the corners of a frame that
    // has none without testing them first.
    if (From.Width() <= 0 || From.Height() <= 0 || To.Width() <= 0 || To.Height() <= 0) return;
    const bool alpha = S.AlphaBlend(), keyed = S.Transparent();
    S.SetAlphaBlend(false);
    S.SetTransparent(false);
    S.Draw(&D, To, From);
    S.SetAlphaBlend(alpha);
    S.SetTransparent(keyed);
}

// Works as copyPixels does, except that the source part is repeated over To at its own scale
// instead of being stretched to fit it.
void tilePixels(TkxBitmap& S, const TRect& From, TkxBitmap& D, const TRect& To) {
    if (From.Width() <= 0 || From.Height() <= 0 || To.Width() <= 0 || To.Height() <= 0) return;
    const bool alpha = S.AlphaBlend(), keyed = S.Transparent();
    S.SetAlphaBlend(false);
    S.SetTransparent(false);
    S.Tile(&D, To, From);
    S.SetAlphaBlend(alpha);
    S.SetTransparent(keyed);
}

// A new bitmap's pixels start at 0, fully transparent, unless Covered says
// the copies about to be made reach every one of them.
std::unique_ptr<TkxBitmap> newImage(Integer W, Integer H, bool Covered = false) {
    auto b = std::make_unique<TkxBitmap>();
    // A size of zero or less still gives a bitmap, an empty one rather than null; hasPixels tells
    // such images from usable ones.
    if (W > 0 && H > 0) {
        // Clearing may be skipped only when the draw also copies alpha straight over; a blending
        // draw would mix with whatever the memory held.
        if (Covered && OpaqueDrawCopiesPixels()) b->SetSizeUninitialised(W, H);
        else b->SetSize(W, H);
    }
    return b;
}

// Rows 0 .. Rows of a top or bottom image Width wide, copied from the
// source's rows Top .. Top + Rows: the corners left of A and from B on,
// and the edge between them stretched over the rest, reach every pixel.
bool bandCovered(const TkxBitmap& S, Integer Top, Integer Rows, Integer A, Integer B, Integer Width) {
    const Integer right = S.Width() - B;
    // With A < B the stretched edge fills the middle. With A equal to B there is no edge, so the
    // corners must meet: for a source 100 wide and A = B = 40 the right corner is 60 wide, which
    // covers a Width of 100, but at 120 it starts at 60 and leaves columns 40 to 59 bare.
    return Top >= 0 && Top + Rows <= S.Height() && 0 <= A && A <= B && B <= S.Width() &&
           (A < B || Width - right <= A);
}

bool hasPixels(const std::unique_ptr<TkxBitmap>& B) { return B && !B->Empty() && B->Width() > 0 && B->Height() > 0; }

// Bound says the pixels came from the bounded source and need no bounding.
void prepare(std::unique_ptr<TkxBitmap>& B, bool Bound) {
    if (!hasPixels(B)) return;
    B->CheckingAlphaBlend();
    if (!Bound) B->CheckRGBA();
}

// Deletes a region and forgets it.
void freeRgn(HRGN& R) {
    if (R) DeleteObject(R);
    R = nullptr;
}

// The black pixels of a part of the mask as a region, moved right by DX;
// null when the part is empty or holds none.
HRGN maskPartRegion(TBitmap* M, const TRect& Part, Integer DX) {
    // The part is clipped to the mask first, so frame points lying outside the picture give a
    // smaller region or null instead of a copy from beyond its edge.
    const TRect r = Part.Intersected(Rect(0, 0, M->Width(), M->Height()));
    if (r.Width() <= 0 || r.Height() <= 0) return nullptr;
    // The region is built from a whole bitmap, so the part gets a bitmap of its own, and the
    // region's coordinates start at the part's top left corner.
    TBitmap cut;
    cut.SetSize(r.Width(), r.Height());
    BitBlt(cut.Canvas()->Handle(), 0, 0, r.Width(), r.Height(), M->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
    HRGN rgn = nullptr;
    CreateSkinSimplyRegion(rgn, &cut);
    // Only X is moved back. Rows stay counted from the part's own top, as the bottom window counts
    // its rows from its own top and not from the source's.
    if (rgn) OffsetRgn(rgn, DX, 0);
    return rgn;
}

// A rectangle united with two more regions (either may be null, the second
// moved right by DX); null when all are empty.
HRGN unitedRgn(const TRect& R, HRGN A, HRGN B, Integer DX) {
    // An inverted rectangle is turned into an empty one, so a strip whose right edge falls left of
    // its left edge adds nothing to the union.
    HRGN out = CreateRectRgn(R.Left, R.Top, std::max(R.Right, R.Left), std::max(R.Bottom, R.Top));
    if (A) CombineRgn(out, out, A, RGN_OR);
    if (B) {
        // B is copied before it is moved because the caller keeps it for later sizes; moving B
        // itself would add DX again each time the border is resized. CombineRgn needs an existing
        // region as its target, hence the empty one.
        HRGN moved = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(moved, B, nullptr, RGN_COPY);
        OffsetRgn(moved, DX, 0);
        CombineRgn(out, out, moved, RGN_OR);
        DeleteObject(moved);
    }
    RECT box{};
    // An empty union is handed back as null, which setBlurBehind takes as a side without blur. A
    // region that is returned belongs to the caller, who must delete it.
    if (GetRgnBox(out, &box) == NULLREGION) {
        DeleteObject(out);
        return nullptr;
    }
    return out;
}

bool isCaptionObject(const TkxActiveSkinObject* O) { return dynamic_cast<const TkxSkinCaptionObject*>(O) != nullptr; }

// The pointer is on one of the caption's tabs or quick buttons: a press
// there is the tab's or button's, not the caption's grip.
bool onCaptionRow(const TkxActiveSkinObject* O) {
    // An object that is not a caption gives false, and so does a caption with both indexes at -1,
    // which stands for none.
    const auto* c = dynamic_cast<const TkxSkinCaptionObject*>(O);
    return c && (c->ActiveTab != -1 || c->ActiveQuickButton != -1);
}

} // namespace

// ---------------------------------------------------------------------------
// The border.

TkxFormLayerBorder::TkxFormLayerBorder(TComponent* AOwner)
    : TComponent(AOwner), NRV(dynamic_cast<TkxNorvane*>(AOwner)) {
    // The timer is made before the owner is tested, since Hide uses it without a check. It stays
    // off until the pointer enters a full border's window, then looks twice a second whether the
    // pointer is still there.
    MouseTimer = new TTimer(this);
    MouseTimer->SetEnabled(false);
    MouseTimer->SetInterval(500);
    MouseTimer->OnTimer = [this](TObject*) { CheckMouse(); };
    // With an owner that is not a TkxNorvane, NRV stays null and ObjectHost is never bound;
    // InitFrameImages then makes no images.
    if (!NRV) return;
    BindFrameObjectHost(ObjectHost, *NRV);
    // The full border goes by the objects' own places and masks alone.
    ObjectHost.HitTest = [n = NRV](const TPoint& P) {
        for (size_t i = 0; i < n->ObjectList.size(); ++i) {
            const TkxActiveSkinObject& o = *n->ObjectList[i];
            // The mask is asked in coordinates that start at the object's own corner, so the
            // origin of ObjectRect is taken off. Where objects overlap, the first one in the list
            // wins.
            if (o.Enabled && o.Visible && PtInRect(o.ObjectRect, P) &&
                o.InActiveMask(P.X - o.ObjectRect.Left, P.Y - o.ObjectRect.Top))
                return static_cast<Integer>(i);
        }
        return Integer(-1);
    };
}

TkxFormLayerBorder::~TkxFormLayerBorder() {
    freeWindows();
    freeFrameRgns();
    // The corner regions come from the skin's mask and last as long as the skin does, so they are
    // freed apart from the frame regions, which are rebuilt for each size.
    for (HRGN* r : {&DataRgn1, &DataRgn2, &DataRgn3, &DataRgn4}) freeRgn(*r);
}

bool TkxFormLayerBorder::BlurCondition() const {
    // Three things must hold: the desktop offers blur, the skin asks for it, and the form is not
    // alpha blended itself. FIsAeroEnabled is a remembered answer, refreshed in InitFrame, Show
    // and BlurOfferChanged.
    return FIsAeroEnabled && FSD && FSD->AeroBlurEnabled() && !(NRV && NRV->AlphaBlend());
}

void TkxFormLayerBorder::freeFrameRgns() {
    for (HRGN* r : {&TopRgn, &BottomRgn, &LeftRgn, &RightRgn}) freeRgn(*r);
}

// Cuts the four corners of the blur mask once per skin; CreateFrameRgns later joins them to strips
// that fit the current size. The old regions go first, so a skin without a mask ends up with four
// nulls.
void TkxFormLayerBorder::InitRgns() {
    for (HRGN* r : {&DataRgn1, &DataRgn2, &DataRgn3, &DataRgn4}) freeRgn(*r);
    if (!FData || FData->BlurMaskPictureIndex == -1 || !FSD) return;
    TBitmap* M = FSD->ActivePicture(FData->BlurMaskPictureIndex);
    if (!M || M->Empty()) return;
    const TkxDataSkinLayerFrame& d = *FData;
    DataRgn1 = maskPartRegion(M, Rect(0, 0, d.LTPoint.X, d.LTPoint.Y), 0);
    // The right corners are moved to their place in the source picture. The amount the border has
    // grown beyond that picture is added later, in CreateFrameRgns.
    DataRgn2 = maskPartRegion(M, Rect(d.RTPoint.X, 0, M->Width(), d.RTPoint.Y), d.RTPoint.X);
    DataRgn3 = maskPartRegion(M, Rect(0, d.LBPoint.Y, d.LBPoint.X, M->Height()), 0);
    DataRgn4 = maskPartRegion(M, Rect(d.RBPoint.X, d.RBPoint.Y, M->Width(), M->Height()), d.RBPoint.X);
}

// Builds one region per window, in that window's own coordinates. It must run after the images are
// cut, because their sizes give the growth and the heights of the sides.
void TkxFormLayerBorder::CreateFrameRgns() {
    freeFrameRgns();
    if (!FData || FData->BlurMaskPictureIndex == -1 || !hasPixels(TopImage) || !FData->FSourceBitmap) return;
    const TkxDataSkinLayerFrame& d = *FData;
    // D is how much wider the border is than its picture. A source 100 wide shown at 340 gives D =
    // 240, so a strip between corner points 30 and 70 runs from 30 to 310 and the right corner's
    // region moves by 240 with it.
    const Integer D = TopImage->Width() - d.FSourceBitmap->Width();
    const TRect& in = d.IntersectBlurMaskRect;
    const TRect& ex = d.ExcludeBlurMaskRect;
    // The blurred band is the ring between the two mask rectangles: the top strip runs from the
    // outer one's top to the inner one's top, between the corners.
    TopRgn = unitedRgn(Rect(d.LTPoint.X, in.Top, d.RTPoint.X + D, ex.Top), DataRgn1, DataRgn2, D);
    if (hasPixels(BottomImage))
        BottomRgn = unitedRgn(Rect(d.LBPoint.X, ex.Bottom - d.LBPoint.Y, d.RBPoint.X + D, in.Bottom - d.LBPoint.Y),
                              DataRgn3, DataRgn4, D);
    if (hasPixels(LeftImage)) LeftRgn = unitedRgn(Rect(in.Left, 0, ex.Left, LeftImage->Height()), nullptr, nullptr, 0);
    // The right window starts at source column ClRect.Right, so that is subtracted. With
    // ClRect.Right at 90 and mask edges at 92 and 96, the strip covers the window's columns 2 to
    // 5.
    if (hasPixels(RightImage))
        RightRgn = unitedRgn(Rect(ex.Right - d.ClRect.Right, 0, in.Right - d.ClRect.Right, RightImage->Height()), nullptr,
                             nullptr, 0);
}

// Hands the regions to the windows, so both must exist by now: the regions from CreateFrameRgns,
// the windows from newWindow. A side with no region is passed over.
void TkxFormLayerBorder::setBlurBehind() {
    if (!BlurCondition()) return;
    const std::pair<TkxFormLayerWindow*, HRGN> parts[] = {
        {TopBorder, TopRgn}, {BottomBorder, BottomRgn}, {LeftBorder, LeftRgn}, {RightBorder, RightRgn}};
    for (const auto& [w, rgn] : parts)
        if (w && rgn) SetBlurBehindWindow(w->Handle(), true, rgn);
}

// Called by the top window when desktop composition changes, to switch the blur of a border
// already on screen without recutting its images.
void TkxFormLayerBorder::BlurOfferChanged() {
    if (!FData) return;
    // The old state is read before the flag is refreshed, because the blur is switched off below
    // only if it had been on.
    const bool was = BlurCondition();
    FIsAeroEnabled = IsBlurBehindAvailable();
    // A frame with RBPoint at (0, 0) is shown in one window by Show, which gives it no blur, so
    // there is nothing to switch here.
    if (!FVisible || FData->RBPoint == Point(0, 0)) return;
    if (BlurCondition()) {
        CreateFrameRgns();
        setBlurBehind();
    } else if (was) {
        freeFrameRgns();
        for (TkxFormLayerWindow* w : {TopBorder, BottomBorder, LeftBorder, RightBorder})
            if (w) SetBlurBehindWindow(w->Handle(), false, nullptr);
    }
}

// Takes over a skin's frame and works out the sizes that hit testing needs. No image or window is
// made here; Show does that, and it returns at once while FData is null.
void TkxFormLayerBorder::InitFrame(TkxSkinData* ASkinData, TForm* AForm) {
    FSD = ASkinData;
    FForm = AForm;
    FData = nullptr;
    // A new skin's pictures are bounded anew, wherever they lie.
    FBound.reset();
    FBoundOf = nullptr;
    FBoundHandle = nullptr;
    // A picture index outside the skin's pictures is no picture.
    if (ASkinData && !ASkinData->Empty && ASkinData->LayerFrame &&
        ASkinData->ActivePicture(ASkinData->LayerFrame->PictureIndex))
        FData = ASkinData->LayerFrame.get();
    if (!FData) {
        // With FData null this call only frees the previous skin's corner regions.
        InitRgns();
        return;
    }
    FIsAeroEnabled = IsBlurBehindAvailable();
    // The current values start from the skin's own; CheckFormAlpha scales them later, and the
    // animation changes them for a while.
    FCurrentAlphaBlendValue = FData->AlphaBlendValue;
    FCurrentInActiveAlphaBlendValue = FData->InActiveAlphaBlendValue;
    const TkxDataSkinLayerFrame& d = *FData;
    if (IsNullRect(d.BorderRect)) {
        LeftSize = TopSize = RightSize = BottomSize = 0;
    } else {
        // These are the widths of the border from the client rectangle outwards: BorderRect.Left
        // at 10 and ClRect.Left at 18 give a LeftSize of 8. Picture columns beyond BorderRect are
        // drawn but start no sizing.
        LeftSize = d.ClRect.Left - d.BorderRect.Left;
        TopSize = d.ClRect.Top - d.BorderRect.Top;
        RightSize = d.BorderRect.Right - d.ClRect.Right;
        BottomSize = d.BorderRect.Bottom - d.ClRect.Bottom;
        // The corner zones are kept as distances from the border's outer corners, so that
        // GetHitMode can lay them out again around a form of any size.
        HitTopLeftX = d.HitTestLTPoint.X - d.BorderRect.Left;
        HitTopLeftY = d.HitTestLTPoint.Y - d.BorderRect.Top;
        HitTopRightX = d.BorderRect.Right - d.HitTestRTPoint.X;
        HitTopRightY = d.HitTestRTPoint.Y - d.BorderRect.Top;
        HitBottomLeftX = d.HitTestLBPoint.X - d.BorderRect.Left;
        HitBottomLeftY = d.BorderRect.Bottom - d.HitTestLBPoint.Y;
        HitBottomRightX = d.BorderRect.Right - d.HitTestRBPoint.X;
        HitBottomRightY = d.BorderRect.Bottom - d.HitTestRBPoint.Y;
    }
    if (d.FullBorder) {
        if (NRV) NRV->UpdateIconAlpha();
        // These are indexes into the object list, and those found under the previous skin mean
        // nothing now; -1 stands for no object.
        OldActiveObject = ActiveObject = MouseCaptureObject = -1;
    }
    InitRgns();
}

// Chooses the picture for the current state. The inactive one is used only if the skin has one
// with pixels, otherwise the active picture serves both states. Null means there is nothing to
// show, and most public methods return on it.
TkxBitmap* TkxFormLayerBorder::source() const {
    if (!FData) return nullptr;
    if (!FActive && FData->FSourceInActiveBitMap && !FData->FSourceInActiveBitMap->Empty())
        return FData->FSourceInActiveBitMap.get();
    return FData->FSourceBitmap && !FData->FSourceBitmap->Empty() ? FData->FSourceBitmap.get() : nullptr;
}

TkxBitmap& TkxFormLayerBorder::boundSource(TkxBitmap& S) {
    // The copy is reused only while the bitmap object, its handle and its size are unchanged; the
    // address alone would miss a bitmap that was given a new handle. There is one slot, so a
    // change between the active and the inactive picture makes the copy again.
    if (FBound && FBoundOf == &S && FBoundHandle == S.Handle() && FBound->Width() == S.Width() &&
        FBound->Height() == S.Height())
        return *FBound;
    FBound = newImage(S.Width(), S.Height());
    copyPixels(S, Rect(0, 0, S.Width(), S.Height()), *FBound, Rect(0, 0, S.Width(), S.Height()));
    // The bounding is done on the copy, which leaves the skin's own bitmap as it is for the full
    // border's top image.
    FBound->CheckRGBA();
    FBoundOf = &S;
    FBoundHandle = S.Handle();
    return *FBound;
}

// Cuts the border for one size: top and bottom strips over the full width, and two sides filling
// the height between them. The windows are not touched, so callers follow it with sendImages.
void TkxFormLayerBorder::InitFrameImages(Integer AWidth, Integer AHeight) {
    if (!FData || !NRV) return;
    // The old images go before the source is looked up, so that without a source no images of an
    // earlier size remain.
    TopImage.reset();
    BottomImage.reset();
    LeftImage.reset();
    RightImage.reset();
    TkxBitmap* sp = source();
    if (!sp) return;
    const TkxDataSkinLayerFrame& d = *FData;
    // The images are copies and tiles of source pixels, each bounded by its
    // alpha: bounding the source once serves every size. The caption's
    // objects blend onto the top image's own pixels, so that one is cut
    // from the source as it stands and bounded after them.
    TkxBitmap& S = boundSource(*sp);
    TkxBitmap& topSource = d.FullBorder ? *sp : S;
    const Integer sw = S.Width(), sh = S.Height();
    // RBPoint at (0, 0) marks a frame that is not cut up: the whole picture becomes the top image
    // at its own size, and the width and height asked for are ignored.
    if (d.RBPoint == Point(0, 0)) {
        TopImage = newImage(sw, sh, true);
        copyPixels(S, Rect(0, 0, sw, sh), *TopImage, Rect(0, 0, sw, sh));
        TopImage->CheckingAlphaBlend();
        return;
    }
    // The strip is as high as the taller of the two corners: corner points at 30 and 34 give 34
    // rows.
    const Integer tw = AWidth, th = std::max(d.LTPoint.Y, d.RTPoint.Y);
    const Integer rw = sw - d.RTPoint.X;
    TopImage = newImage(tw, th, bandCovered(topSource, 0, th, d.LTPoint.X, d.RTPoint.X, tw));
    if (hasPixels(TopImage)) {
        TkxBitmap& T = topSource;
        // The corners keep their size and only the part between them is stretched. With a source
        // 100 wide, corner points at 30 and 70 and a width of 340, the corners fill 0 to 30 and
        // 310 to 340, and source columns 30 to 70 spread over 30 to 310.
        copyPixels(T, Rect(0, 0, d.LTPoint.X, th), *TopImage, Rect(0, 0, d.LTPoint.X, th));
        copyPixels(T, Rect(d.RTPoint.X, 0, sw, th), *TopImage, Rect(tw - rw, 0, tw, th));
        copyPixels(T, Rect(d.LTPoint.X, 0, d.RTPoint.X, th), *TopImage, Rect(d.LTPoint.X, 0, tw - rw, th));
        if (d.FullBorder) {
            // The objects are placed only now because their places depend on the top image's
            // width, and drawn before prepare so that their pixels are bounded together with the
            // strip's.
            CalcObjectRects();
            for (auto& o : NRV->ObjectList)
                if (o->Visible) o->DrawAlpha(TopImage->Canvas(), TopImage.get());
        }
    }
    // A form shorter than both strips keeps the lowest rows of the bottom
    // one, and never a negative height.
    Integer bh = sh - std::min(d.LBPoint.Y, d.RBPoint.Y);
    // For example, with th = 30, a bottom strip of 20 rows and AHeight = 45, bh becomes 15 and the
    // strip is taken from the last 15 source rows.
    if (th + bh > AHeight) bh = std::max<Integer>(AHeight - th, 0);
    const Integer brw = sw - d.RBPoint.X;
    BottomImage = newImage(AWidth, bh, bandCovered(S, sh - bh, bh, d.LBPoint.X, d.RBPoint.X, AWidth));
    if (hasPixels(BottomImage)) {
        copyPixels(S, Rect(0, sh - bh, d.LBPoint.X, sh), *BottomImage, Rect(0, 0, d.LBPoint.X, bh));
        copyPixels(S, Rect(d.RBPoint.X, sh - bh, sw, sh), *BottomImage, Rect(AWidth - brw, 0, AWidth, bh));
        copyPixels(S, Rect(d.LBPoint.X, sh - bh, d.RBPoint.X, sh), *BottomImage,
                   Rect(d.LBPoint.X, 0, AWidth - brw, bh));
    }
    // This can be zero or less: with th = 30 and AHeight = 25, bh is 0 and lh is -5. The sides
    // then get empty images, and placeWindows hides their windows.
    const Integer lh = AHeight - th - bh;
    auto side = [&](Integer W, Integer SourceLeft) {
        // The side's source is what lies between the two strips. Clearing the new image is skipped
        // only if this rectangle is not empty and lies wholly inside the source, since otherwise
        // some pixels might not be written.
        const TRect from = Rect(SourceLeft, th, SourceLeft + W, sh - bh);
        auto b = newImage(lh > 0 ? W : 0, lh,
                          !from.IsEmpty() && from.Left >= 0 && from.Top >= 0 && from.Right <= sw && from.Bottom <= sh);
        if (!hasPixels(b)) return b;
        // The skin chooses whether a side's pattern is stretched to the new height or repeated
        // down it.
        if (d.FullStretch) copyPixels(S, from, *b, Rect(0, 0, W, lh));
        else tilePixels(S, from, *b, Rect(0, 0, W, lh));
        return b;
    };
    LeftImage = side(d.ClRect.Left, 0);
    const Integer rightW = sw - d.ClRect.Right;
    RightImage = side(rightW, sw - rightW);
    // The addresses tell whether the top image was cut from the bounded copy. A full border's was
    // not, so it is the one image that still needs bounding.
    prepare(TopImage, &topSource == &S);
    prepare(BottomImage, true);
    prepare(LeftImage, true);
    prepare(RightImage, true);
    // The regions depend on the sizes just made. They reach the windows only when the caller runs
    // setBlurBehind.
    if (BlurCondition()) CreateFrameRgns();
}

// Finds the border's place on the screen by laying the picture's client rectangle over the form.
// With offsets of 0, a form at 200 that is 500 wide and a client rectangle of 10 to 90 in a
// picture 100 wide, x is 190 and the width 520, ten more on each side. FData and its FSourceBitmap
// must exist; they are not tested here.
TRect TkxFormLayerBorder::FormBorderRect(Integer ALeft, Integer ATop, Integer AW, Integer AH) const {
    const TkxDataSkinLayerFrame& d = *FData;
    const TkxBitmap& S = *FData->FSourceBitmap;
    const Integer x = ALeft + d.LeftOffset - d.ClRect.Left;
    const Integer y = ATop + d.TopOffset - d.ClRect.Top;
    const Integer w = AW + d.WidthOffset + S.Width() - RectWidth(d.ClRect);
    // When the skinner reports a null height, the skin's own figure stands in for the form's
    // height, and HeightOffset is not added to it.
    const Integer fh = NRV && NRV->IsNullHeight() ? d.RollUpFormHeight : AH + d.HeightOffset;
    const Integer h = fh + S.Height() - RectHeight(d.ClRect);
    return Bounds(x, y, w, h);
}

Byte TkxFormLayerBorder::currentAlpha() const {
    const Integer a = FActive ? FCurrentAlphaBlendValue : FCurrentInActiveAlphaBlendValue;
    // The values are plain integers, so they are limited before the cast; 300 would otherwise wrap
    // to 44 instead of staying at 255.
    return static_cast<Byte>(std::clamp<Integer>(a, 0, 255));
}

TkxFormLayerWindow* TkxFormLayerBorder::newWindow(TkxFormLayerBorderType AType) {
    auto* w = new TkxFormLayerWindow(this, FForm);
    w->BorderType = AType;
    // The handle is made at once, so CreateParams reads the frame as it is now and the window is
    // ready to receive its image.
    w->HandleNeeded();
    return w;
}

void TkxFormLayerBorder::freeWindows() {
    // Each window leaves the border before it goes, so that nothing its
    // going sets off finds it there.
    for (TkxFormLayerWindow** slot : {&TopBorder, &BottomBorder, &LeftBorder, &RightBorder}) {
        TkxFormLayerWindow* w = *slot;
        *slot = nullptr;
        // A busy window is inside its own message handling, for instance when a click on it leads
        // to the border being hidden. Deleting it would pull the object from under the running
        // code, so it is hidden now and Release leaves the deletion for later.
        if (w && w->FBusy > 0) {
            if (w->HandleAllocated())
                SetWindowPos(w->WindowHandle(), nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
            w->Release();
        } else {
            delete w;
        }
    }
}

// Sends each image with the alpha of the current state. A window without an image is passed over
// here.
void TkxFormLayerBorder::sendImages() {
    const Byte a = currentAlpha();
    if (TopBorder && hasPixels(TopImage)) CreateAlphaLayered2(TopImage.get(), a, TopBorder);
    if (BottomBorder && hasPixels(BottomImage)) CreateAlphaLayered2(BottomImage.get(), a, BottomBorder);
    if (LeftBorder && hasPixels(LeftImage)) CreateAlphaLayered2(LeftImage.get(), a, LeftBorder);
    if (RightBorder && hasPixels(RightImage)) CreateAlphaLayered2(RightImage.get(), a, RightBorder);
}

// Moves, shows or hides the windows but does not size them. FWidth and FHeight must be set before
// the call. With Y = 100, FHeight = 400, th = 30 and bh = 20, the sides go to 130 and the bottom
// strip to 480.
void TkxFormLayerBorder::placeWindows(Integer X, Integer Y, UINT Extra) {
    // SWP_NOZORDER is left out, so the null passed as the second argument means HWND_TOP and the
    // windows are raised as well as moved.
    const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | Extra;
    const Integer th = hasPixels(TopImage) ? TopImage->Height() : 0;
    const Integer bh = hasPixels(BottomImage) ? BottomImage->Height() : 0;
    if (TopBorder) SetWindowPos(TopBorder->Handle(), nullptr, X, Y, 0, 0, flags | SWP_SHOWWINDOW);
    if (BottomBorder)
        SetWindowPos(BottomBorder->Handle(), nullptr, X, Y + FHeight - bh, 0, 0,
                     flags | (bh > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (LeftBorder)
        SetWindowPos(LeftBorder->Handle(), nullptr, X, Y + th, 0, 0,
                     flags | (hasPixels(LeftImage) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (RightBorder) {
        const Integer rw = hasPixels(RightImage) ? RightImage->Width() : 0;
        SetWindowPos(RightBorder->Handle(), nullptr, X + FWidth - rw, Y + th, 0, 0,
                     flags | (hasPixels(RightImage) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

// Makes new windows each time, unlike SetBounds, which keeps those already there. InitFrame must
// have found a frame first.
void TkxFormLayerBorder::Show(Integer X, Integer Y, Integer AWidth, Integer AHeight) {
    if (!FData) return;
    // The desktop may have begun or stopped blurring while no window of the
    // border was there to hear of it.
    FIsAeroEnabled = IsBlurBehindAvailable();
    FWidth = AWidth;
    FHeight = AHeight;
    FVisible = true;
    InitFrameImages(AWidth, AHeight);
    freeWindows();
    if (FData->RBPoint == Point(0, 0)) {
        TopBorder = newWindow(kxflTop);
        if (hasPixels(TopImage)) CreateAlphaLayered2(TopImage.get(), currentAlpha(), TopBorder);
        SetWindowPos(TopBorder->Handle(), nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return;
    }
    LeftBorder = newWindow(kxflLeft);
    RightBorder = newWindow(kxflRight);
    TopBorder = newWindow(kxflTop);
    BottomBorder = newWindow(kxflBottom);
    // The images and the blur are given to windows that are still hidden; placeWindows comes last,
    // so that none appears before it has its picture.
    sendImages();
    setBlurBehind();
    placeWindows(X, Y, 0);
}

// Drops the images and windows but keeps FData, so Show can bring the border back without another
// InitFrame. Until then SetBounds, Update and the moves do nothing.
void TkxFormLayerBorder::Hide() {
    MouseTimer->SetEnabled(false);
    TopImage.reset();
    BottomImage.reset();
    LeftImage.reset();
    RightImage.reset();
    freeWindows();
    FVisible = false;
}

// Recuts the images for a new size and sends them to the existing windows, which then move to the
// new place.
void TkxFormLayerBorder::SetBounds(Integer X, Integer Y, Integer AWidth, Integer AHeight) {
    if (!FVisible || !FData) return;
    FWidth = AWidth;
    FHeight = AHeight;
    InitFrameImages(AWidth, AHeight);
    sendImages();
    if (FData->RBPoint == Point(0, 0)) {
        if (TopBorder)
            SetWindowPos(TopBorder->Handle(), nullptr, X, Y, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
        return;
    }
    // The regions follow the new size.
    setBlurBehind();
    // SWP_NOOWNERZORDER leaves the owner's place in the stacking order alone while the border's
    // windows are raised; a full border's windows are owned by the form.
    placeWindows(X, Y, SWP_NOOWNERZORDER);
}

// The position is ignored: the images are cut and sent again, but the windows do not move and
// FWidth and FHeight keep their values. It suits a change of content at an unchanged size.
void TkxFormLayerBorder::Update(Integer, Integer, Integer AWidth, Integer AHeight) {
    if (!FVisible || !FData) return;
    InitFrameImages(AWidth, AHeight);
    sendImages();
    for (TkxFormLayerWindow* w : {TopBorder, BottomBorder, LeftBorder, RightBorder})
        if (w) UpdateWindow(w->Handle());
}

void TkxFormLayerBorder::ShowWithForm() {
    if (!FData || !source() || !FForm) return;
    const TRect r = FormBorderRect(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    Show(r.Left, r.Top, r.Width(), r.Height());
}

void TkxFormLayerBorder::SetBoundsWithForm() {
    if (!FData || !source() || !FForm || !FVisible) return;
    const TRect r = FormBorderRect(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Takes the size from the caller and only the position from the form, so the border can be fitted
// to a size the form does not have yet.
void TkxFormLayerBorder::SetBoundsWithForm2(Integer AW, Integer AH) {
    if (!FData || !source() || !FForm || !FVisible) return;
    const TRect r = FormBorderRect(FForm->Left(), FForm->Top(), AW, AH);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Takes both position and size from the caller, so nothing is read from the form's present bounds.
void TkxFormLayerBorder::SetBoundsWithForm3(Integer ALeft, Integer ATop, Integer AW, Integer AH) {
    if (!FData || !source() || !FForm || !FVisible) return;
    const TRect r = FormBorderRect(ALeft, ATop, AW, AH);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TkxFormLayerBorder::UpdateBorder() {
    if (!FData || !source() || !FForm || !FVisible) return;
    const TRect r = FormBorderRect(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    Update(r.Left, r.Top, r.Width(), r.Height());
}

void TkxFormLayerBorder::MoveWithForm() {
    if (FForm) MoveWithForm2(FForm->Left(), FForm->Top());
}

// Only moves the windows: no image is cut or sent, the stacking order is kept and nothing is shown
// or hidden. The images of the last cut give the offsets, so the form's size must not have changed
// since.
void TkxFormLayerBorder::MoveWithForm2(Integer ALeft, Integer ATop) {
    if (!FData || !source() || !FForm || !FVisible) return;
    const TRect r = FormBorderRect(ALeft, ATop, FForm->Width(), FForm->Height());
    const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER;
    const Integer th = hasPixels(TopImage) ? TopImage->Height() : 0;
    const Integer bh = hasPixels(BottomImage) ? BottomImage->Height() : 0;
    if (TopBorder) SetWindowPos(TopBorder->Handle(), nullptr, r.Left, r.Top, 0, 0, flags);
    if (BottomBorder) SetWindowPos(BottomBorder->Handle(), nullptr, r.Left, r.Bottom - bh, 0, 0, flags);
    if (LeftBorder && hasPixels(LeftImage))
        SetWindowPos(LeftBorder->Handle(), nullptr, r.Left, r.Top + th, 0, 0, flags);
    if (RightBorder && hasPixels(RightImage))
        SetWindowPos(RightBorder->Handle(), nullptr, r.Right - RightImage->Width(), r.Top + th, 0, 0, flags);
}

// Sends the images already cut with the current alpha, which is much cheaper than cutting them
// again.
void TkxFormLayerBorder::SetAlphaBlend() {
    if (!FData || !source() || !FVisible || !hasPixels(TopImage)) return;
    sendImages();
}

// Sends the alpha and then also places the windows again, which raises them and shows those that
// have an image.
void TkxFormLayerBorder::SetAlphaBlend2() {
    SetAlphaBlend();
    if (!FVisible || !TopBorder || !FForm) return;
    const TRect r = FormBorderRect(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    placeWindows(r.Left, r.Top, 0);
}

void TkxFormLayerBorder::CheckFormAlpha(Integer AFormAlpha, bool AUpdate) {
    if (!FData || !source()) return;
    // The scaling starts from the skin's value each time, not from the current one, so repeated
    // calls do not add up. A skin value of 200 with a form alpha of 128 gives 100.4, rounded to
    // 100.
    FCurrentAlphaBlendValue = static_cast<Integer>(Round(FData->AlphaBlendValue * double(AFormAlpha) / 255.0));
    FCurrentInActiveAlphaBlendValue =
        static_cast<Integer>(Round(FData->InActiveAlphaBlendValue * double(AFormAlpha) / 255.0));
    if (AUpdate) SetAlphaBlend();
}

bool TkxFormLayerBorder::CarriesObjects() const {
    return NRV && NRV->CanShowBorderLayer() && FVisible && FData && FData->FullBorder && TopBorder;
}

void TkxFormLayerBorder::SetActive(bool AValue, bool AUpdate) {
    // Set first, because source and currentAlpha both go by it for whatever is cut or sent below.
    FActive = AValue;
    if (!AValue) {
        // The full border's objects go cold with the form, a quick button
        // hot or held on its caption too.
        if (NRV && ActiveObject >= 0 && size_t(ActiveObject) < NRV->ObjectList.size())
            if (auto* c = dynamic_cast<TkxSkinCaptionObject*>(NRV->ObjectList[size_t(ActiveObject)].get()))
                c->ReleaseHotQuickButton();
        CheckButtonUp();
        MouseCaptureObject = -1;
        // The point (-1, -1) stands for a pointer that is on no object.
        TestActive(-1, -1);
        // TestActive may return without doing anything, for example when the objects take no
        // hover, so the index is cleared here in any case.
        ActiveObject = -1;
    }
    // A form being freed deactivates as its window goes: its border is
    // never shown again, so its pictures are not made again for that.
    if (FForm && FForm->ComponentState().Contains(csDestroying)) return;
    // The images are cut again only if they depend on the state: a full border draws its objects
    // into them, and a skin may have a separate inactive picture. Otherwise just the alpha can
    // differ, and SetAlphaBlend2 sends that.
    if (FVisible && FData && (FData->FullBorder || (FData->FSourceInActiveBitMap && !FData->FSourceInActiveBitMap->Empty())))
        SetBoundsWithForm();
    if (AUpdate) SetAlphaBlend2();
}

// Blocks its caller for about fifteen steps of more than 5 ms each.
void TkxFormLayerBorder::ShowWithFormAnimation() {
    if (!FData || !source() || !FForm) return;
    const Integer target = FCurrentAlphaBlendValue;
    const Integer keep = FCurrentAlphaBlendValue, keepInactive = FCurrentInActiveAlphaBlendValue;
    // Both values are 0 while the windows are shown, so the border appears fully transparent
    // whichever state the form is in.
    FCurrentAlphaBlendValue = FCurrentInActiveAlphaBlendValue = 0;
    const TkxDataSkinLayerFrame& d = *FData;
    const TkxBitmap& S = *FData->FSourceBitmap;
    Show(FForm->Left() + d.LeftOffset - d.ClRect.Left, FForm->Top() + d.TopOffset - d.ClRect.Top,
         FForm->Width() + d.WidthOffset + S.Width() - RectWidth(d.ClRect),
         FForm->Height() + d.HeightOffset + S.Height() - RectHeight(d.ClRect));
    std::weak_ptr<bool> alive = NRV ? NRV->Alive() : std::weak_ptr<bool>();
    Application()->ProcessMessages();
    if (NRV && alive.expired()) return;
    // A target of 200 gives steps of 13, and the last one is cut short to land on 200. A target
    // under 15 would divide to 0 and never advance, so the step is at least 1.
    const Integer step = std::max<Integer>(target / 15, 1);
    Integer a = 0;
    uint64_t last = 0;
    bool first = true;
    while (a < target) {
        const uint64_t now = GetTickCount64();
        if (first || now - last > 5) {
            first = false;
            a = std::min(a + step, target);
            FCurrentAlphaBlendValue = FCurrentInActiveAlphaBlendValue = a;
            SetAlphaBlend();
            last = now;
        } else {
            Sleep(1);
        }
    }
    // The inactive value was driven towards the active target during the animation, so both are
    // put back and the right one is sent once more.
    FCurrentAlphaBlendValue = keep;
    FCurrentInActiveAlphaBlendValue = keepInactive;
    SetAlphaBlend();
}

// Paints the border onto a canvas instead of its windows. It cuts the shared images for the size
// given, so they replace those of the last Show or SetBounds.
void TkxFormLayerBorder::Draw(TCanvas* C, Integer X, Integer Y, Integer AWidth, Integer AHeight) {
    if (!C || !FData) return;
    InitFrameImages(AWidth, AHeight);
    const Integer th = hasPixels(TopImage) ? TopImage->Height() : 0;
    auto put = [&](std::unique_ptr<TkxBitmap>& B, Integer AX, Integer AY) {
        if (!hasPixels(B)) return;
        B->SetAlphaBlend(true);
        B->Draw(C, AX, AY);
    };
    put(TopImage, X, Y);
    if (hasPixels(BottomImage)) put(BottomImage, X, Y + AHeight - BottomImage->Height());
    put(LeftImage, X, Y + th);
    if (hasPixels(RightImage)) put(RightImage, X + AWidth - RightImage->Width(), Y + th);
}

// ---- the full border's caption objects ----

void TkxFormLayerBorder::CalcObjectRects() {
    if (!FData || !NRV || !FSD || !hasPixels(TopImage) || !FData->FSourceBitmap) return;
    // The growth passed on is the top image's width less the picture's, so the right-hand objects
    // move with the right corner.
    NRV->PlaceFullBorderObjects(*FData, TopImage->Width() - FData->FSourceBitmap->Width(), FSD->ButtonsOffset);
}

// Lays out the caption row in the top image's coordinates. The buttons go from right to left, the
// caption takes the room that remains, and the system and menu buttons then push its left edge
// inwards.
void TkxNorvane::PlaceFullBorderObjects(const TkxDataSkinLayerFrame& d, Integer grow, Integer gap) {
    TRect cr = d.CaptionRect;
    cr.Right += grow;
    Integer x = 0, y = 0;
    if (!IsNullRect(d.ButtonsRect)) {
        // Only the right and top edges of ButtonsRect are used; the buttons' own widths decide how
        // far the row reaches to the left.
        x = d.ButtonsRect.Right + grow;
        y = d.ButtonsRect.Top;
    } else {
        x = cr.Right;
        // Without a ButtonsRect the row starts at the caption's right edge, and an offset of 0
        // means the caption's own top.
        y = d.ButtonsTopOffset != 0 ? d.ButtonsTopOffset : cr.Top;
    }
    auto commandObject = [&](TStdCommand C) -> TkxActiveSkinObject* {
        for (auto& o : ObjectList) {
            if (!o->Visible || !o->SkinRectInAPicture) continue;
            if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get()); b && b->Command == C) return b;
            if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get()); a && a->Command == C) return a;
        }
        return nullptr;
    };
    for (TStdCommand c : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray}) {
        // An animated object can also carry a command. If it is the first match, this cast gives
        // null and the command takes no room in the row.
        auto* b = dynamic_cast<TkxSkinStdButtonObject*>(commandObject(c));
        if (!b) continue;
        const Integer w = RectWidth(b->SkinRect), h = RectHeight(b->SkinRect);
        b->ObjectRect = Rect(x - w, y, x, y + h);
        // With x = 300, a gap of 2 and a button 20 wide, the button covers 280 to 300 and the next
        // one ends at 278. The caption takes off one more gap, so after a single button it ends at
        // 276.
        x -= gap + w;
    }
    TkxActiveSkinObject* caption = FindObject<TkxSkinCaptionObject>();
    if (caption) caption->ObjectRect = Rect(cr.Left, cr.Top, x - gap, cr.Bottom);
    if (auto* sys = dynamic_cast<TkxSkinStdButtonObject*>(commandObject(cmSysMenu))) {
        Integer w = RectWidth(sys->SkinRect), h = RectHeight(sys->SkinRect);
        // When the form's icon is shown, its size replaces the size of the button's picture.
        if (ShowIcon()) GetIconSize(w, h);
        // With a rectangle of its own the button is centred in it vertically and the caption keeps
        // its left edge; otherwise the button sits at the caption's left and the caption starts
        // one gap after it.
        if (!IsNullRect(d.SysMenuButtonRect)) {
            const Integer top = d.SysMenuButtonRect.Top + (RectHeight(d.SysMenuButtonRect) - h) / 2;
            sys->ObjectRect = Bounds(d.SysMenuButtonRect.Left, top, w, h);
        } else {
            const Integer top = ShowIcon() || d.SysButtonTopOffset == 0 ? cr.Top + RectHeight(cr) / 2 - h / 2
                                                                        : d.SysButtonTopOffset;
            sys->ObjectRect = Bounds(cr.Left, top, w, h);
            if (caption) caption->ObjectRect.Left = cr.Left + w + gap;
        }
    }
    // This must follow the system button, which may have moved the caption's left edge. With that
    // edge at 40 and a menu button 60 wide, the button covers 45 to 105 and the caption then
    // starts at 110. A hidden button is placed too but takes no room.
    if (caption)
        if (auto* m = GetCaptionMenuButton()) {
            m->Visible = MenuButtonVisible();
            const Integer c = caption->ObjectRect.Left, t = d.BorderRect.Top + m->TopPosition;
            m->ObjectRect = Rect(c + 5, t, c + MenuButtonWidth() + 5, t + RectHeight(m->SkinRect));
            if (m->Visible) caption->ObjectRect.Left = m->ObjectRect.Right + 5;
        }
}

// Passes a point in the top window's coordinates to ObjectHost, if the objects may react at
// present. GetHitMode reads ActiveObject straight after calling this.
void TkxFormLayerBorder::TestActive(Integer X, Integer Y) {
    if (!NRV || NRV->ObjectList.empty()) return;
    if (FData && !FData->FullBorder) return;
    if (!NRV->ObjectsTakeHover()) return;
    if (NRV->SupportNCArea() && FForm && FForm->BorderStyle() == bsNone) return;
    ObjectHost.Test({X, Y});
}

void TkxFormLayerBorder::CheckMouse() {
    if (!FData || FData->FullBorder) {
        POINT p{};
        GetCursorPos(&p);
        // The window under the pointer is asked for directly, which also catches a pointer that
        // went away without MouseLeave arriving. The timer then stops itself until the next
        // MouseEnter.
        if (!TopBorder || WindowFromPoint(p) != TopBorder->Handle()) {
            MouseTimer->SetEnabled(false);
            MouseCaptureObject = -1;
            TestActive(-1, -1);
        }
        return;
    }
    MouseTimer->SetEnabled(false);
}

void TkxFormLayerBorder::CheckButtonUp() {
    if (NRV) NRV->ReleaseStdButtons();
}

// ---------------------------------------------------------------------------
// Its windows.

KX_BEGIN_MESSAGE_MAP(TkxFormLayerWindow)
    KX_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk)
    KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
    KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

TkxFormLayerWindow::TkxFormLayerWindow(TkxFormLayerBorder* AOwner, TForm* AForm)
    : TForm(AOwner), FForm(AForm), FLayerBorder(AOwner) {
    // The window stays hidden as far as the form class knows; placeWindows and Show make it
    // visible through SetWindowPos.
    SetVisible(false);
    SetBorderStyle(bsNone);
    // The border of a form that stays on top must do so too, or its windows would lie below it.
    SetFormStyle(AForm && AForm->FormStyle() == fsStayOnTop ? fsStayOnTop : fsNormal);
}

// Code that holds a strong reference to the flag reads false from here on, and weak references
// expire when the last strong one goes.
TkxFormLayerWindow::~TkxFormLayerWindow() { *FAlive = false; }

void TkxFormLayerWindow::WndProc(TMessage& Message) {
    // Counts the messages being handled, nested ones included; freeWindows reads it to choose
    // between deleting and releasing the window.
    ++FBusy;
    // Handling a message may end this window's life. The weak reference outlives it, so the
    // counter is touched afterwards only if the window is still there.
    std::weak_ptr<bool> self = FAlive;
    // Every window of the border hears it; the top one speaks for them all.
    if (Message.Msg == WM_DWMCOMPOSITIONCHANGED && FLayerBorder && FLayerBorder->TopBorder == this)
        FLayerBorder->BlurOfferChanged();
    TForm::WndProc(Message);
    if (!self.expired()) --FBusy;
}

void TkxFormLayerWindow::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    // A layered window can be blended with what lies under it by its picture's alpha. These styles
    // are fixed when the handle is made, so a new skin's frame takes effect with the windows of
    // the next Show.
    Params.ExStyle |= WS_EX_LAYERED;
    const TkxDataSkinLayerFrame* d = FLayerBorder ? FLayerBorder->FData : nullptr;
    // A border without a border rectangle is only a picture: the pointer
    // passes through to what lies under it.
    if (!d || IsNullRect(d->BorderRect)) Params.ExStyle |= WS_EX_TRANSPARENT;
    // A full border carries the form's caption over the form's own top
    // rows: owned by the form, its windows stay above it.
    if (d && d->FullBorder && FForm && FForm->HandleAllocated()) Params.WndParent = FForm->WindowHandle();
}

// Sizing is allowed only for a sizeable form in its normal state that is not rolled up.
bool TkxFormLayerWindow::CanChangeSize() const {
    const TkxNorvane* n = FLayerBorder ? FLayerBorder->NRV : nullptr;
    return n && n->IsSizeAble() && !n->FRollUpState() && n->FWindowStateInit() == wsNormal;
}

// X and Y are client coordinates and serve only to find an object; the sizing zones are tested
// against the cursor's screen position.
TkxFormLayerBorderHit TkxFormLayerWindow::GetHitMode(Integer X, Integer Y) {
    TkxFormLayerBorder& b = *FLayerBorder;
    TkxNorvane* n = b.NRV;
    const TkxDataSkinLayerFrame* d = b.FData;
    if (!n || !d || !FForm) return kxflhNone;
    POINT cur{};
    GetCursorPos(&cur);
    const TPoint p = cur;
    if (d->FullBorder) {
        // Only the top window carries the objects. The others use the ActiveObject left by the
        // last test, which the top window's MouseLeave has already refreshed.
        if (this == b.TopBorder) b.TestActive(X, Y);
    } else {
        b.ActiveObject = -1;
    }
    if (b.ActiveObject >= 0 && size_t(b.ActiveObject) < n->ObjectList.size()) {
        // Objects come before the sizing zones, and before the CanChangeSize test, so a form that
        // cannot be sized can still be dragged by its caption.
        if (isCaptionObject(n->ObjectList[size_t(b.ActiveObject)].get()))
            return n->NCDraggAble() ? kxflCaption : kxflhNone;
        return kxflObject;
    }
    if (!CanChangeSize()) return kxflhNone;
    const Integer fl = FForm->Left(), ft = FForm->Top(), fw = FForm->Width(), fh = FForm->Height();
    const Integer hs = d->HitTestSize;
    const TRect me = BoundsRect();
    const Integer wb = me.Bottom;
    switch (BorderType) {
        case kxflLeft: return p.X >= fl - b.LeftSize ? kxflhLeft : kxflhNone;
        case kxflRight: return p.X <= fl + fw + b.RightSize ? kxflhRight : kxflhNone;
        case kxflTop: {
            // For example, with the form at 200, LeftSize = 8 and HitTopLeftX = 20, the corner
            // zone covers screen columns 192 to 211.
            const TRect tl = Rect(fl - b.LeftSize, ft - b.TopSize, fl - b.LeftSize + b.HitTopLeftX,
                                  ft - b.TopSize + b.HitTopLeftY);
            const TRect tr = Rect(fl + fw + b.RightSize - b.HitTopRightX, ft - b.TopSize, fl + fw + b.RightSize,
                                  ft - b.TopSize + b.HitTopRightY);
            // The top zone is HitTestSize rows high between the corners. The side zones run from
            // below the corners to the bottom of this window, where the side windows take over.
            const TRect top = Rect(tl.Right, tl.Top, tr.Left, tl.Top + hs);
            const TRect left = Rect(tl.Left, tl.Bottom, tl.Left + hs, wb);
            const TRect right = Rect(tr.Left, tr.Bottom, tr.Right, wb);
            // The caption's rectangle is stretched by the form's growth and moved to the screen.
            // Its top is lowered by the sizing zone's height, so the topmost rows still size the
            // form while the corners and sides give way to the caption below them.
            TRect cap = d->CaptionRect;
            cap.Right += fw - RectWidth(d->ClRect);
            cap.Top = d->BorderRect.Top + hs;
            OffsetRect(cap, me.Left, me.Top);
            if (PtInRect(tl, p) && !PtInRect(cap, p)) return kxflhTopLeft;
            if (PtInRect(top, p)) return kxflhTop;
            if (PtInRect(tr, p) && !PtInRect(cap, p)) return kxflhTopRight;
            if (PtInRect(left, p) && !PtInRect(cap, p)) return kxflhLeft;
            if (PtInRect(right, p) && !PtInRect(cap, p)) return kxflhRight;
            return kxflhNone;
        }
        case kxflBottom: {
            const TRect bl = Rect(fl - b.LeftSize, ft + fh + b.BottomSize - b.HitBottomLeftY,
                                  fl - b.LeftSize + b.HitBottomLeftX, ft + fh + b.BottomSize);
            const TRect br = Rect(fl + fw + b.RightSize - b.HitBottomRightX, ft + fh + b.BottomSize - b.HitBottomRightY,
                                  fl + fw + b.RightSize, ft + fh + b.BottomSize);
            const TRect bottom = Rect(bl.Right, bl.Top, br.Left, ft + fh + b.BottomSize);
            // Above the bottom corners only the columns beside the form count as its sides.
            const TRect left = Rect(bl.Left, me.Top, fl, bl.Top);
            const TRect right = Rect(fl + fw, me.Top, fl + fw + b.RightSize, br.Top);
            if (PtInRect(bl, p)) return kxflhBottomLeft;
            if (PtInRect(bottom, p)) return kxflhBottom;
            if (PtInRect(br, p)) return kxflhBottomRight;
            if (PtInRect(left, p)) return kxflhLeft;
            if (PtInRect(right, p)) return kxflhRight;
            return kxflhNone;
        }
    }
    return kxflhNone;
}

// Lets other messages run between drag steps. False means the window or its skinner may be gone,
// and the caller must return without touching a member.
bool TkxFormLayerWindow::processMessages() {
    std::weak_ptr<bool> self = FAlive;
    std::weak_ptr<bool> skinner = FLayerBorder && FLayerBorder->NRV ? FLayerBorder->NRV->Alive() : std::weak_ptr<bool>();
    // Tells a MouseMove that arrives during the pump that a drag step is still in progress.
    FInProcessMessages = true;
    Application()->ProcessMessages();
    if (self.expired() || !*self.lock() || skinner.expired()) return false;
    FInProcessMessages = false;
    return true;
}

void TkxFormLayerWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TForm::MouseMove(Shift, X, Y);
    TkxFormLayerBorder& b = *FLayerBorder;
    if (!b.FData || !b.NRV || !b.FData->HitTestEnable) return;
    // The first move delivered while a drag step pumps messages takes no step of its own; it
    // clears the flag and brings the reference point up to date.
    if (FInProcessMessages) {
        FInProcessMessages = false;
        MousePos1 = MousePos2;
        return;
    }
    if (FDown) {
        dragStep();
        return;
    }
    b.NRV->SetBorderLayerChangeSize(false);
    FHitMode = GetHitMode(X, Y);
    TCursor c = crDefault;
    switch (FHitMode) {
        case kxflhLeft:
        case kxflhRight: c = crSizeWE; break;
        case kxflhTop:
        case kxflhBottom: c = crSizeNS; break;
        case kxflhTopLeft:
        case kxflhBottomRight: c = crSizeNWSE; break;
        case kxflhTopRight:
        case kxflhBottomLeft: c = crSizeNESW; break;
        default: break;
    }
    SetCursor(c);
    if (b.FData->FullBorder && b.ActiveObject >= 0 && size_t(b.ActiveObject) < b.NRV->ObjectList.size())
        b.NRV->ObjectList[size_t(b.ActiveObject)]->MouseMove(X, Y);
    MousePos1 = MousePos2;
}

// A growing step (the edge moving outwards) is taken only while the cursor
// is at or beyond the inner edge of that side's hit zone; a shrinking step
// always. The side opposite the dragged one stays where it is.
bool TkxFormLayerWindow::sizeStep(Integer dx, Integer dy) {
    TkxFormLayerBorder& b = *FLayerBorder;
    TkxNorvane& n = *b.NRV;
    const Integer hs = b.FData->HitTestSize;
    const Integer fl = FForm->Left(), ft = FForm->Top(), fw = FForm->Width(), fh = FForm->Height();
    const Integer minW = n.GetMinWidth(), maxW = n.GetMaxWidth(), minH = n.GetMinHeight(), maxH = n.GetMaxHeight();
    // The maximum is applied last, so it wins if a minimum is larger than it.
    auto clampW = [&](Integer W) { return std::min(std::max(W, minW), maxW); };
    auto clampH = [&](Integer H) { return std::min(std::max(H, minH), maxH); };
    const bool left = FHitMode == kxflhLeft || FHitMode == kxflhTopLeft || FHitMode == kxflhBottomLeft;
    const bool right = FHitMode == kxflhRight || FHitMode == kxflhTopRight || FHitMode == kxflhBottomRight;
    const bool top = FHitMode == kxflhTop || FHitMode == kxflhTopLeft || FHitMode == kxflhTopRight;
    const bool bottom = FHitMode == kxflhBottom || FHitMode == kxflhBottomLeft || FHitMode == kxflhBottomRight;
    const TPoint p = MousePos2;
    // After a drag has run past the minimum size, the cursor is inside the form. Without this test
    // the edge would start out again before the cursor had come back to it. With fl = 200,
    // LeftSize = 8 and hs = 5, growth to the left needs the cursor at 197 or less.
    if (left && dx < 0 && p.X > fl - b.LeftSize + hs) dx = 0;
    if (right && dx > 0 && p.X < fl + fw + b.RightSize - hs) dx = 0;
    if (top && dy < 0 && p.Y > ft - b.TopSize + hs) dy = 0;
    if (bottom && dy > 0 && p.Y < ft + fh + b.BottomSize - hs) dy = 0;
    Integer x = fl, y = ft, w = fw, h = fh;
    if (left) {
        w = clampW(fw - dx);
        // The left edge is worked out from the limited width, which keeps the right edge in place.
        // At 200 with a width of 500 and dx = -10 the form becomes 510 wide at 190, or 505 wide at
        // 195 if that is the maximum.
        x = fl + fw - w;
    } else if (right) {
        w = clampW(fw + dx);
    }
    if (top) {
        h = clampH(fh - dy);
        y = ft + fh - h;
    } else if (bottom) {
        h = clampH(fh + dy);
    }
    // On false the caller leaves MousePos1 alone, so the next move is still measured from the last
    // step taken.
    if ((dx == 0 && dy == 0) || (w == fw && h == fh)) return false;
    // The top edge coming down: the border goes first, so that no gap shows
    // between it and the form.
    const bool topDown = y > ft;
    if (topDown) b.MoveWithForm2(x, y);
    // Outstanding painting of the form and its children is finished before the size changes.
    RedrawWindow(FForm->WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    FForm->SetBounds(x, y, w, h);
    // If the form kept its old height, the border that went ahead is brought back to where the
    // form is.
    if (topDown && FForm->Height() == fh) b.MoveWithForm();
    return true;
}

bool TkxFormLayerWindow::moveStep(Integer dx, Integer dy) {
    TkxFormLayerBorder& b = *FLayerBorder;
    TkxNorvane& n = *b.NRV;
    // False means no step was taken; a snap that is refused further down returns true, so the
    // caller still moves its reference point.
    if (n.GetTabChanging() || (dx == 0 && dy == 0)) return false;
    const Integer fl = FForm->Left(), ft = FForm->Top();
    Integer x = fl + dx, y = ft + dy;
    bool go = true;
    if (n.Magnetic()) {
        const Integer h = n.IsNullHeight() ? b.FData->RollUpFormHeight : FForm->Height();
        const Integer wantX = x, wantY = y;
        n.DoMagnetic(x, y, FForm->Width(), h);
        // A snap moves the form only the way the mouse went on some axis.
        if (x != wantX || y != wantY) go = (x - fl) * dx > 0 || (y - ft) * dy > 0;
    }
    if (!go) return true;
    // Going down, the border moves first so that no gap opens between it and the form. The second
    // move, after SetBounds, fits it to where the form really ended up.
    if (y > ft) b.MoveWithForm2(x, y);
    FForm->SetBounds(x, y, FForm->Width(), FForm->Height());
    b.MoveWithForm();
    return true;
}

void TkxFormLayerWindow::dragStep() {
    POINT c{};
    // The screen position is used because this window moves along with the drag, which would shift
    // client coordinates under the cursor.
    GetCursorPos(&c);
    MousePos2 = c;
    const Integer dx = MousePos2.X - MousePos1.X, dy = MousePos2.Y - MousePos1.Y;
    TkxFormLayerBorder& b = *FLayerBorder;
    b.NRV->SetBorderLayerChangeSize(true);
    if (FHitMode == kxflhNone || FHitMode == kxflObject) return;
    if (FHitMode == kxflCaption) {
        if (!moveStep(dx, dy)) return;
        // After a false result not even MousePos1 may be written, as this window may be gone.
        if (!processMessages()) return;
        MousePos1 = MousePos2;
        return;
    }
    if (!sizeStep(dx, dy)) return;
    // Set before the pump here, so nothing of this window is needed once processMessages returns.
    MousePos1 = MousePos2;
    processMessages();
}

void TkxFormLayerWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TForm::MouseDown(Button, Shift, X, Y);
    TkxFormLayerBorder& b = *FLayerBorder;
    TkxNorvane* n = b.NRV;
    if (!n || !b.FData) return;
    if (n->SkinMenu->Visible) n->SkinMenu->Hide();
    // The border's windows do not take activation, so the active control keeps the focus; this
    // message tells it to give up a mode such as an open list.
    if (TWinControl* a = FForm->ActiveControl(); a && a->HandleAllocated())
        SendMessage(a->WindowHandle(), CM_CANCELMODE, 0, 0);
    if (!b.FData->HitTestEnable) return;
    // FHitMode comes from the last move or from WMMouseActivate. A form that cannot be sized still
    // accepts presses on its caption and objects.
    if (!CanChangeSize() && FHitMode != kxflCaption && FHitMode != kxflObject) return;
    FInProcessMessages = false;
    // A drag needs the left button on the caption or a sizing zone, and a maximized form is
    // neither moved nor sized.
    FDown = Button == mbLeft && FHitMode != kxflObject && FHitMode != kxflhNone && n->FWindowStateInit() != wsMaximized;
    POINT c{};
    GetCursorPos(&c);
    MousePos1 = MousePos2 = c;
    // A move starts from its own press, as the system's move loop does: the
    // magnet's escape is measured from here, not from an earlier drag's snap.
    if (FDown && FHitMode == kxflCaption) n->SetMoveStart(c);
    if (b.FData->FullBorder && b.ActiveObject >= 0 && size_t(b.ActiveObject) < n->ObjectList.size()) {
        // The pressed object is remembered so that it hears of the release even if the pointer has
        // moved to another object by then.
        b.MouseCaptureObject = b.ActiveObject;
        TkxActiveSkinObject* o = n->ObjectList[size_t(b.ActiveObject)].get();
        if (onCaptionRow(o)) FDown = false;
        o->MouseDown(X, Y, Button);
        if (TkxLayerManager* m = n->GetLayerManager(); m->IsVisible && FForm->FormStyle() == fsStayOnTop) m->Update();
    }
}

void TkxFormLayerWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TForm::MouseUp(Button, Shift, X, Y);
    TkxFormLayerBorder& b = *FLayerBorder;
    TkxNorvane* n = b.NRV;
    if (!n || !b.FData) return;
    n->SetBorderLayerChangeSize(false);
    // The drag state is cleared before any object hears of the release, so whatever that sets off
    // finds no drag in progress.
    FDown = false;
    FInProcessMessages = false;
    MousePos1 = MousePos2 = TPoint{0, 0};
    const size_t count = n->ObjectList.size();
    if (b.FData->FullBorder) {
        // The pressed object is told here only if the pointer is no longer on it; otherwise the
        // call below reaches it, and it gets a single MouseUp.
        if (b.MouseCaptureObject >= 0 && size_t(b.MouseCaptureObject) < count && b.MouseCaptureObject != b.ActiveObject)
            n->ObjectList[size_t(b.MouseCaptureObject)]->MouseUp(X, Y, Button);
        b.MouseCaptureObject = -1;
    }
    // The list's size is read again because the MouseUp above may have changed the list.
    if (b.FData->HitTestEnable && (CanChangeSize() || FHitMode == kxflCaption || FHitMode == kxflObject) &&
        b.FData->FullBorder && b.ActiveObject >= 0 && size_t(b.ActiveObject) < n->ObjectList.size())
        n->ObjectList[size_t(b.ActiveObject)]->MouseUp(X, Y, Button);
}

void TkxFormLayerWindow::MouseEnter() {
    TForm::MouseEnter();
    if (FLayerBorder->FData && FLayerBorder->FData->FullBorder) FLayerBorder->MouseTimer->SetEnabled(true);
}

void TkxFormLayerWindow::MouseLeave() {
    TForm::MouseLeave();
    if (FLayerBorder->FData && FLayerBorder->FData->FullBorder) {
        FLayerBorder->MouseTimer->SetEnabled(false);
        FLayerBorder->TestActive(-1, -1);
    }
}

void TkxFormLayerWindow::WMLButtonDblClk(TMessage& Message) {
    TkxFormLayerBorder& b = *FLayerBorder;
    TkxNorvane* n = b.NRV;
    if (n && b.FData && b.FData->FullBorder) {
        // The words are cast to a signed type because client coordinates can be negative: 0xFFFF
        // must read as -1, not 65535.
        const Integer x = static_cast<SmallInt>(LOWORD(Message.LParam)), y = static_cast<SmallInt>(HIWORD(Message.LParam));
        TkxFormLayerBorderHit hit = GetHitMode(x, y);
        MousePos1 = MousePos2;
        TkxActiveSkinObject* active =
            b.ActiveObject >= 0 && size_t(b.ActiveObject) < n->ObjectList.size() ? n->ObjectList[size_t(b.ActiveObject)].get()
                                                                                  : nullptr;
        // A double click on a tab or quick button belongs to that item and must not change the
        // window's state.
        if (hit == kxflCaption && onCaptionRow(active)) hit = kxflObject;
        if (hit == kxflObject) {
            // A double click on the system menu button closes the form, as it does on an ordinary
            // window.
            if (auto* s = dynamic_cast<TkxSkinStdButtonObject*>(active); s && s->Command == cmSysMenu) FForm->Close();
        } else if (hit == kxflCaption) {
            const bool sizeable = n->IsSizeAble();
            if (sizeable && n->FWindowStateInit() == wsMinimized) {
                n->SetWindowState(wsNormal);
            } else if (sizeable && n->FWindowStateInit() == wsNormal && !n->FRollUpState() &&
                       n->BorderIcons().Contains(kxbiMaximize)) {
                // The drag begun by the first press ends here, or the next move would drag the
                // form that has just changed state.
                FDown = false;
                n->SetWindowState(wsMaximized);
            } else if (sizeable && n->FWindowStateInit() == wsMaximized && !n->MaxRollUpState()) {
                FDown = false;
                n->SetWindowState(wsNormal);
            } else {
                // Whatever the cases above leave over toggles the roll-up, for example a form that
                // cannot be sized or has no maximize icon.
                n->SetRollUpState(!n->FRollUpState());
            }
        }
    }
    // The inherited handling takes the capture and presses again: a
    // double click on a side sizes the form as a press does.
    std::weak_ptr<bool> self = FAlive;
    InheritedMessage<TkxFormLayerWindow>(Message);
    if (!self.expired() && FLayerBorder->TopBorder == this) b.MouseCaptureObject = -1;
}

void TkxFormLayerWindow::showForm() {
    // While its form goes (every window it owns marked destroying first), the
    // focus can pass to a border window: the form is no longer there to show.
    if (ComponentState().Contains(csDestroying)) return;
    // A form that is already active is left alone, so a press on its border does not activate it
    // again.
    if (FForm && !FForm->Active() && FForm->HandleAllocated()) SetForegroundWindow(FForm->WindowHandle());
}

// The focus never stays on a border window.
void TkxFormLayerWindow::WMSetFocus(TMessage& Message) {
    showForm();
    Message.Result = 1;
}

void TkxFormLayerWindow::WMMouseActivate(TMessage& Message) {
    // The press is still delivered, but this window is not activated; showForm brings the form to
    // the front instead.
    Message.Result = MA_NOACTIVATE;
    if (!FLayerBorder->FData || !FLayerBorder->FData->HitTestEnable) return;
    showForm();
    POINT c{};
    GetCursorPos(&c);
    const TPoint p = ScreenToClient(c);
    // This message comes before the button message, so the hit mode is fresh for MouseDown even if
    // no move came first.
    FHitMode = GetHitMode(p.X, p.Y);
}

} // namespace kx
