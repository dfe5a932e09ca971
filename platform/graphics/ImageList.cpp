/*
 * Stores equally sized pictures as ARGB pixels and draws them through a canvas in normal, tinted,
 * mask or disabled form. Bitmaps and icons are cut into list-sized pieces by split before they
 * join the list, and the Draw calls end in the virtual DoDraw, which works on a copy of the stored
 * pixels. Edits finish in Change, which tells OnChange and then the registered links, and which
 * BeginUpdate and EndUpdate can hold back. A global table maps opaque handles to live lists for
 * the ImageList_ functions. TDragImageList adds one process-wide drag image, whose state is set
 * first and then reported to the installed screen object.
 */
#include "platform/graphics/ImageList.h"

#include <algorithm>
#include <unordered_map>

#include "platform/graphics/Icons.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// Swaps red and blue, since a COLORREF holds red in its low byte: 0x0000FF becomes 0xFF0000. The
// alpha byte stays 0, so callers that need an opaque pixel must add it.
uint32_t argbOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Moves the colour of c towards b by weight256 / 256 and keeps the alpha of c. Adding 128 rounds
// the shift: 0 mixed with 255 at weight 128 gives (32640 + 128) >> 8 = 128. The weight must lie in
// 0..256.
uint32_t mix(uint32_t c, uint32_t b, uint32_t weight256) {
    auto ch = [&](int s) {
        uint32_t x = (c >> s) & 0xFF, y = (b >> s) & 0xFF;
        return ((x * (256 - weight256) + y * weight256 + 128) >> 8) << s;
    };
    return (c & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(Integer AWidth, Integer AHeight) : TComponent(nullptr) {
    // At least 1, because split divides by the width.
    width_ = std::max(AWidth, 1);
    height_ = std::max(AHeight, 1);
}

namespace {
// Holds the lists whose Handle() was asked for, from that call until their destructor. The table
// is a local static, so it is built on first use, whatever the order of static initialisation.
std::unordered_map<HIMAGELIST, TCustomImageList*>& imageListHandles() {
    static std::unordered_map<HIMAGELIST, TCustomImageList*> table;
    return table;
}
} // namespace

TCustomImageList::~TCustomImageList() {
    *alive_ = false;
    // Cleared directly, so that a link outliving the list does not call back into it from its own
    // destructor.
    for (TChangeLink* link : links_) link->FSender = nullptr;
    links_.clear();
    if (handle_) imageListHandles().erase(handle_);
}

// ---------------------------------------------------------------------------
// Change links

TChangeLink::~TChangeLink() { SetSender(nullptr); }

void TChangeLink::SetSender(TCustomImageList* Value) {
    // RegisterChanges also takes the link out of its former list, so no separate removal is needed
    // here.
    if (Value) Value->RegisterChanges(this);
    else if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    if (OnChange) OnChange(FSender);
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value || Value->FSender == this) return;
    // Must come before FSender is overwritten, because UnRegisterChanges ignores a link whose
    // FSender is not that list.
    if (Value->FSender) Value->FSender->UnRegisterChanges(Value);
    links_.push_back(Value);
    Value->FSender = this;
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    if (!Value || Value->FSender != this) return;
    std::erase(links_, Value);
    Value->FSender = nullptr;
}

HIMAGELIST TCustomImageList::Handle() const {
    if (!handle_) {
        // Handles are made on demand from a counter, not from the object's address: 0x10, 0x20,
        // 0x30 and so on. They are table keys and must not be dereferenced.
        static uintptr_t next = 0;
        handle_ = reinterpret_cast<HIMAGELIST>((++next) << 4);
        imageListHandles()[handle_] = const_cast<TCustomImageList*>(this);
    }
    return handle_;
}

TCustomImageList* ImageListFromHandle(HIMAGELIST Handle) {
    auto it = imageListHandles().find(Handle);
    return it == imageListHandles().end() ? nullptr : it->second;
}

BOOL ImageList_GetIconSize(HIMAGELIST Handle, int* cx, int* cy) {
    TCustomImageList* list = ImageListFromHandle(Handle);
    if (!list || !cx || !cy) return FALSE;
    *cx = list->Width();
    *cy = list->Height();
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST Handle) {
    TCustomImageList* list = ImageListFromHandle(Handle);
    return list ? list->Count() : 0;
}

BOOL ImageList_Draw(HIMAGELIST Handle, int Index, HDC DC, int X, int Y, UINT Style) {
    TCustomImageList* list = ImageListFromHandle(Handle);
    if (!list || Index < 0 || Index >= list->Count() || !DC) return FALSE;
    TCanvas canvas;
    canvas.SetHandle(DC);
    // One style is picked, in the order selected, focus, transparent: ILD_SELECTED with
    // ILD_TRANSPARENT draws as dsSelected, and the transparent flag is dropped.
    const TDrawingStyle ds = (Style & ILD_SELECTED) ? dsSelected : (Style & ILD_FOCUS) ? dsFocus
                             : (Style & ILD_TRANSPARENT) ? dsTransparent : dsNormal;
    list->Draw(&canvas, X, Y, Index, ds, (Style & ILD_MASK) ? itMask : itImage);
    // Detaches the caller's DC before the local canvas is destroyed.
    canvas.SetHandle(nullptr);
    return TRUE;
}

// Copies pictures and settings and announces them with a single Change. The handle, links,
// OnChange and update count belong to the target and stay as they are.
void TCustomImageList::Assign(TPersistent* Source) {
    if (auto* l = dynamic_cast<TCustomImageList*>(Source)) {
        if (l == this) return;
        width_ = l->width_;
        height_ = l->height_;
        images_ = l->images_;
        bkColor_ = l->bkColor_;
        blendColor_ = l->blendColor_;
        drawingStyle_ = l->drawingStyle_;
        imageType_ = l->imageType_;
        masked_ = l->masked_;
        allocBy_ = l->allocBy_;
        Change();
        return;
    }
    TComponent::Assign(Source);
}

void TCustomImageList::Change() {
    if (updating_ > 0) {
        changedWhileUpdating_ = true;
        return;
    }
    // This copy of the pointer keeps the flag readable after a handler has freed the list; the
    // member itself would be gone.
    const std::shared_ptr<bool> alive = alive_;
    if (OnChange) OnChange(this);
    if (!*alive) return;
    // The handlers may register, leave, move or free links, or free the
    // list: each link is told only while it still belongs to this list.
    const std::vector<TChangeLink*> links = links_;
    // Walks a copy, as handlers may alter links_. The lookup compares pointers without following
    // them, so a link freed meanwhile is skipped. Links added during the round are not told in it.
    for (TChangeLink* link : links) {
        if (!*alive) return;
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->Change();
    }
}

void TCustomImageList::EndUpdate() {
    // Updates nest: after two BeginUpdate calls and three changes, the second EndUpdate sends one
    // notification. A surplus EndUpdate does nothing.
    if (updating_ > 0 && --updating_ == 0 && changedWhileUpdating_) {
        changedWhileUpdating_ = false;
        Change();
    }
}

void TCustomImageList::SetSize(Integer AWidth, Integer AHeight) {
    AWidth = std::max(AWidth, 1);
    AHeight = std::max(AHeight, 1);
    if (AWidth == width_ && AHeight == height_) return;
    width_ = AWidth;
    height_ = AHeight;
    // Stored pictures have the old size, so they are dropped. During loading they stay, so that
    // setting the size does not discard pictures already read.
    if (!ComponentState().Contains(csLoading)) images_.clear();
    Change();
}

void TCustomImageList::SetWidth(Integer Value) { SetSize(Value, height_); }
void TCustomImageList::SetHeight(Integer Value) { SetSize(width_, Value); }

void TCustomImageList::SetBkColor(TColor Value) {
    if (Value == bkColor_) return;
    bkColor_ = Value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
    if (Value == drawingStyle_) return;
    drawingStyle_ = Value;
    Change();
}

// With three images, 0 to 2 pass; 3 passes only with allowEnd, which the insert methods use to
// append.
void TCustomImageList::checkIndex(Integer Index, bool allowEnd) const {
    if (Index < 0 || Index > Count() || (!allowEnd && Index == Count()))
        throw EInvalidOperation("Invalid image list index " + std::to_string(Index));
}

// The reference points into the list's storage, so it must not be kept across an edit of the list.
const TRawImage& TCustomImageList::Image(Integer Index) const {
    checkIndex(Index);
    return images_[static_cast<size_t>(Index)];
}

// Turns a bitmap into list-sized ARGB pieces, settling transparency on the whole bitmap before
// cutting. Gives an empty vector for a null or empty bitmap, which callers take as nothing to do.
std::vector<TRawImage> TCustomImageList::split(TBitmap* Image, TBitmap* Mask, TColor MaskColor, bool useColor) const {
    std::vector<TRawImage> out;
    if (!Image || Image->Empty()) return out;
    TRawImage raw = Image->ToRaw();
    // A 32-bit bitmap counts as having alpha once one pixel has a non-zero alpha byte. If all are
    // 0 the byte is taken as unused and the picture is made opaque; otherwise it would be
    // invisible.
    bool alpha = false;
    if (raw.BitDepth == 32)
        for (uint32_t px : raw.Pixels)
            if (px >> 24) { alpha = true; break; }
    if (!alpha)
        for (uint32_t& px : raw.Pixels) px |= 0xFF000000u;
    // A mask takes precedence over a mask colour. Non-black mask pixels clear the alpha but keep
    // the colour bits; image pixels beyond a smaller mask are left alone.
    if (Mask && !Mask->Empty()) {
        TRawImage m = Mask->ToRaw();
        for (Integer y = 0; y < std::min(raw.Height, m.Height); ++y)
            for (Integer x = 0; x < std::min(raw.Width, m.Width); ++x)
                if (m.Row(y)[x] & 0xFFFFFF) raw.Row(y)[x] &= 0xFFFFFF;
    } else if (useColor && MaskColor != clNone) {
        // clDefault takes the colour of the lower-left pixel, as bitmaps do.
        const uint32_t key = argbOf(ColorToRGB(MaskColor == clDefault ? Image->TransparentColor() : MaskColor));
        for (uint32_t& px : raw.Pixels)
            if ((px & 0xFFFFFF) == key) px &= 0xFFFFFF;
    }
    // For a 16-pixel list, a 50-pixel bitmap gives 3 pieces and its last 2 columns are dropped; a
    // 10-pixel bitmap still gives one piece. Rows below the list's height are dropped.
    const Integer pieces = std::max(1, raw.Width / width_);
    for (Integer p = 0; p < pieces; ++p) {
        TRawImage piece;
        piece.Allocate(width_, height_);
        piece.Transparency = rtAlpha;
        for (Integer y = 0; y < std::min(height_, raw.Height); ++y)
            for (Integer x = 0; x < width_ && p * width_ + x < raw.Width; ++x) piece.Row(y)[x] = raw.Row(y)[p * width_ + x];
        out.push_back(std::move(piece));
    }
    return out;
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    auto pieces = split(Image, Mask, clNone, false);
    if (pieces.empty()) return -1;
    // Taken before appending, so it is the index of the first new piece: a 48-pixel strip added to
    // a 16-pixel list of 4 images returns 4 and leaves 7.
    Integer first = Count();
    for (auto& p : pieces) images_.push_back(std::move(p));
    Change();
    return first;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    auto pieces = split(Image, nullptr, MaskColor, true);
    if (pieces.empty()) return -1;
    Integer first = Count();
    for (auto& p : pieces) images_.push_back(std::move(p));
    Change();
    return first;
}

Integer TCustomImageList::AddIcon(TIcon* Image) {
    if (!Image || Image->Empty()) return -1;
    TBitmap b;
    b.Assign(Image);
    if (b.Width() != width_ || b.Height() != height_) {
        // Icons are scaled to the list's size.
        TBitmap scaled;
        scaled.SetPixelFormat(pf32bit);
        scaled.SetSize(width_, height_);
        // COLORONCOLOR drops or repeats pixels instead of averaging them, so scaling adds no
        // in-between colours.
        SetStretchBltMode(scaled.Canvas()->Handle(), COLORONCOLOR);
        StretchBlt(scaled.Canvas()->Handle(), 0, 0, width_, height_, b.Canvas()->Handle(), 0, 0, b.Width(), b.Height(),
                   SRCCOPY);
        return Add(&scaled, nullptr);
    }
    // No mask is passed, so transparency has to come from the alpha in the bitmap's own pixels.
    return Add(&b, nullptr);
}

void TCustomImageList::Insert(Integer Index, TBitmap* Image, TBitmap* Mask) {
    // Checked before the bitmap is looked at, so a bad index throws even when there is nothing to
    // insert.
    checkIndex(Index, true);
    auto pieces = split(Image, Mask, clNone, false);
    images_.insert(images_.begin() + Index, pieces.begin(), pieces.end());
    if (!pieces.empty()) Change();
}

void TCustomImageList::InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor) {
    checkIndex(Index, true);
    auto pieces = split(Image, nullptr, MaskColor, true);
    images_.insert(images_.begin() + Index, pieces.begin(), pieces.end());
    if (!pieces.empty()) Change();
}

void TCustomImageList::Delete(Integer Index) {
    checkIndex(Index);
    images_.erase(images_.begin() + Index);
    Change();
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask) {
    checkIndex(Index);
    auto pieces = split(Image, Mask, clNone, false);
    if (pieces.empty()) return;
    // Just the first piece is used; the rest of a wider bitmap is ignored.
    images_[static_cast<size_t>(Index)] = std::move(pieces[0]);
    Change();
}

void TCustomImageList::ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor) {
    checkIndex(Index);
    auto pieces = split(NewImage, nullptr, MaskColor, true);
    if (pieces.empty()) return;
    images_[static_cast<size_t>(Index)] = std::move(pieces[0]);
    Change();
}

// NewIndex is the position after the move. Move(0, 2) on A B C D first leaves B C D, then inserts
// at 2, giving B C A D.
void TCustomImageList::Move(Integer CurIndex, Integer NewIndex) {
    checkIndex(CurIndex);
    checkIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    TRawImage img = std::move(images_[static_cast<size_t>(CurIndex)]);
    images_.erase(images_.begin() + CurIndex);
    images_.insert(images_.begin() + NewIndex, std::move(img));
    Change();
}

void TCustomImageList::Clear() {
    if (images_.empty()) return;
    images_.clear();
    Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, drawingStyle_, imageType_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    // Indexed by TDrawingStyle, so the entries must keep the order of that enum.
    static constexpr UINT styles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    UINT style = styles[ADrawingStyle] | (AImageType == itMask ? ILD_MASK : 0);
    DoDraw(Index, Canvas, X, Y, style, Enabled);
}

void TCustomImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled) {
    // A bad index draws nothing, unlike Image(), which throws.
    if (!Canvas || Index < 0 || Index >= Count()) return;
    const TRawImage& src = images_[static_cast<size_t>(Index)];
    const TRect r = Bounds(X, Y, width_, height_);
    TRawImage img = src;
    if (!Enabled) {
        // The embossed look: every pixel that would not show white when drawn
        // on white is painted in the highlight colour one pixel down and right,
        // then in the shadow colour in place.
        TRawImage highlight = src, shadow = src;
        const uint32_t hi = argbOf(ColorToRGB(clBtnHighlight)) | 0xFF000000u;
        const uint32_t sh = argbOf(ColorToRGB(clBtnShadow)) | 0xFF000000u;
        for (size_t k = 0; k < src.Pixels.size(); ++k) {
            uint32_t c = src.Pixels[k], a = c >> 24;
            // Blends a channel over white with rounding. Transparent and white pixels give 255 and
            // count as empty; black at alpha 128 gives 127 and becomes a solid ink pixel.
            auto over = [a](uint32_t v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            bool ink = over((c >> 16) & 0xFF) != 255 || over((c >> 8) & 0xFF) != 255 || over(c & 0xFF) != 255;
            highlight.Pixels[k] = ink ? hi : 0;
            shadow.Pixels[k] = ink ? sh : 0;
        }
        // The order matters: the shadow must cover the highlight where the two overlap.
        DrawRawAlpha(Canvas, r.Offset(1, 1), highlight);
        DrawRawAlpha(Canvas, r, shadow);
        return;
    }
    if (Style & ILD_MASK) {
        // Alpha 128 and above gives black, anything less white. Both are opaque, so the mask
        // covers the whole rectangle.
        for (uint32_t& px : img.Pixels) px = (px >> 24) >= 128 ? 0xFF000000u : 0xFFFFFFFFu;
        DrawRawAlpha(Canvas, r, img);
        return;
    }
    // Flattens the picture onto the background colour: 200 over 100 at alpha 128 gives 150. The
    // focus and selected styles come here too, as they lack ILD_TRANSPARENT.
    if (bkColor_ != clNone && !(Style & ILD_TRANSPARENT)) {
        const uint32_t bk = argbOf(ColorToRGB(bkColor_));
        for (uint32_t& px : img.Pixels) {
            uint32_t a = px >> 24;
            auto over = [a](uint32_t v, uint32_t b) { return (v * a + b * (255 - a) + 127) / 255; };
            px = 0xFF000000u | over((px >> 16) & 0xFF, (bk >> 16) & 0xFF) << 16 |
                 over((px >> 8) & 0xFF, (bk >> 8) & 0xFF) << 8 | over(px & 0xFF, bk & 0xFF);
        }
    }
    // Runs after the background fill, so a filled background is tinted as well. Without a fill,
    // mix keeps the alpha and transparent pixels stay invisible. ILD_BLEND50 wins over ILD_BLEND25
    // when both are set.
    if (Style & (ILD_BLEND25 | ILD_BLEND50)) {
        const uint32_t blend = argbOf(ColorToRGB(blendColor_ == clNone ? clHighlight : blendColor_));
        const uint32_t weight = (Style & ILD_BLEND50) ? 128 : 64;
        for (uint32_t& px : img.Pixels) px = mix(px, blend, weight);
    }
    DrawRawAlpha(Canvas, r, img);
}

bool TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) {
    if (!Image || Index < 0 || Index >= Count()) return false;
    Image->SetSize(width_, height_);
    // Filled first because Draw blends with what is already there. The list's own drawing style
    // and image type apply.
    Image->Canvas()->Brush()->SetColor(clWhite);
    Image->Canvas()->Brush()->SetStyle(bsSolid);
    Image->Canvas()->FillRect(Rect(0, 0, width_, height_));
    Draw(Image->Canvas(), 0, 0, Index);
    return true;
}

// ---------------------------------------------------------------------------
// The drag image

namespace {
// The one list whose image a drag carries, as the system keeps one.
TDragImageList* gDragImageList = nullptr;
// Not owned: whoever installs a screen must replace it or set null before destroying it.
TDragImageScreen* gDragImageScreen = nullptr;
} // namespace

TDragImageScreen* SetDragImageScreen(TDragImageScreen* Screen) {
    TDragImageScreen* before = gDragImageScreen;
    // The old screen is told to let go of a running drag image, but the drag itself goes on. The
    // new screen first hears of it at the next reported step.
    if (before && before != Screen && gDragImageList) before->DragImageEnded(gDragImageList);
    gDragImageScreen = Screen;
    return before;
}

TDragImageScreen* DragImageScreen() { return gDragImageScreen; }

void TDragImageList::tellScreen() {
    // Silent unless this list carries the current drag image, so SetDragImage may be called before
    // BeginDrag.
    if (gDragImageScreen && gDragImageList == this) gDragImageScreen->DragImageChanged(this);
}

void TDragImageList::Change() {
    // Comes before the base call, whose handlers may free this list. The screen is therefore told
    // even while BeginUpdate holds the other notifications back.
    if (dragging_) tellScreen();
    TCustomImageList::Change();
}

TDragImageList::~TDragImageList() {
    if (gDragImageList != this) return;
    // Cleared before the screen is told, so a call back to ImageList_EndDrag finds no drag.
    gDragImageList = nullptr;
    if (gDragImageScreen) gDragImageScreen->DragImageEnded(this);
}

bool TDragImageList::SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY) {
    if (Index < 0 || Index >= Count()) return false;
    dragIndex_ = Index;
    dragHotspot_ = {HotSpotX, HotSpotY};
    tellScreen();
    return true;
}

bool TDragImageList::BeginDrag(HWND Window, Integer X, Integer Y) {
    // Checked again here, as images may have been deleted since SetDragImage. Without that call,
    // image 0 is dragged.
    if (dragIndex_ < 0 || dragIndex_ >= Count()) return false;
    // The former list must end its drag while it is still the current one, or its screen would not
    // be told.
    if (gDragImageList && gDragImageList != this) gDragImageList->EndDrag();
    gDragImageList = this;
    dragging_ = true;
    dragShown_ = true;
    dragWindow_ = Window;
    dragPos_ = {X, Y};
    // Sent once the whole state is set, because the screen reads it back from the list.
    tellScreen();
    return true;
}

bool TDragImageList::DragMove(Integer X, Integer Y) {
    if (!dragging_) return false;
    // An unchanged position counts as success but causes no screen update.
    if (dragPos_ == TPoint{X, Y}) return true;
    dragPos_ = {X, Y};
    tellScreen();
    return true;
}

void TDragImageList::ShowDragImage() {
    if (!dragging_ || dragShown_) return;
    dragShown_ = true;
    tellScreen();
}

void TDragImageList::HideDragImage() {
    if (!dragging_ || !dragShown_) return;
    // The drag goes on while hidden, and DragMove keeps the position current for the next
    // ShowDragImage.
    dragShown_ = false;
    tellScreen();
}

bool TDragImageList::EndDrag() {
    if (!dragging_) return false;
    // State is reset before the screen is told, so a nested EndDrag returns false. The image index
    // and hot spot are kept for the next BeginDrag.
    dragging_ = false;
    dragShown_ = false;
    dragWindow_ = nullptr;
    if (gDragImageList == this) {
        gDragImageList = nullptr;
        if (gDragImageScreen) gDragImageScreen->DragImageEnded(this);
    }
    return true;
}

BOOL ImageList_EndDrag() { return gDragImageList && gDragImageList->EndDrag() ? TRUE : FALSE; }

} // namespace kx
