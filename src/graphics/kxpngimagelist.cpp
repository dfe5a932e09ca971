/*
 * Draws PNG pictures with their alpha from two containers and shows one of them in a control.
 * Collection items own the pictures; an item of the image list also adds and removes a placeholder
 * entry in the platform list, so its count follows the collection. Disabled drawing goes through a
 * half-alpha copy made for that call. The view searches the store first and then the list, and
 * derives its automatic size and its mirrored bitmap from what it finds. Setting the view's index,
 * even to the same value, derives both again.
 */
#include "graphics/kxpngimagelist.h"

#include "platform/classes/Properties.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

KX_PUBLISHED(TkxPngImageItem, Prop("Name", &TkxPngImageItem::Name, &TkxPngImageItem::SetName),
             Prop("PngImage", &TkxPngImageItem::PngImage, &TkxPngImageItem::SetPngImage));
KX_PUBLISHED(TkxPngStorageImageItem, Prop("Name", &TkxPngStorageImageItem::Name, &TkxPngStorageImageItem::SetName),
             Prop("PngImage", &TkxPngStorageImageItem::PngImage, &TkxPngStorageImageItem::SetPngImage),
             Prop("PngWidth", &TkxPngStorageImageItem::PngWidth),
             Prop("PngHeight", &TkxPngStorageImageItem::PngHeight));
// The items come before the size, so that a form file's size finds them.
KX_PUBLISHED(TkxPngImageList, Prop("PngImages", &TkxPngImageList::PngImages, &TkxPngImageList::SetPngImages),
             Prop("PngWidth", &TkxPngImageList::PngWidth, &TkxPngImageList::SetPngWidth),
             Prop("PngHeight", &TkxPngImageList::PngHeight, &TkxPngImageList::SetPngHeight));
KX_PUBLISHED(TkxPngImageStorage,
             Prop("PngImages", &TkxPngImageStorage::PngImages, &TkxPngImageStorage::SetPngImages));
// ReflectionEffect and AutoSize can be set before a list or store is linked; Loaded builds the
// reflection and the bounds once everything is in place.
KX_PUBLISHED(TkxPngImageView,
             Prop("DoubleBuffered", &TkxPngImageView::DoubleBuffered, &TkxPngImageView::SetDoubleBuffered),
             Prop("ReflectionEffect", &TkxPngImageView::ReflectionEffect, &TkxPngImageView::SetReflectionEffect),
             Prop("AutoSize", &TkxPngImageView::AutoSize, &TkxPngImageView::SetAutoSize).Default(true),
             Prop("PngImageList", &TkxPngImageView::PngImageList, &TkxPngImageView::SetPngImageList),
             Prop("PngImageStorage", &TkxPngImageView::PngImageStorage, &TkxPngImageView::SetPngImageStorage),
             Prop("ImageIndex", &TkxPngImageView::ImageIndex, &TkxPngImageView::SetImageIndex),
             Prop("Center", &TkxPngImageView::Center, &TkxPngImageView::SetCenter).Default(false));

KX_REGISTER_CLASSES(TkxPngImageList, TkxPngImageStorage, TkxPngImageView)

// ---------------------------------------------------------------------------
// Disabled drawing: the copy keeps its colours and shows half its alpha.

namespace {

constexpr Integer HalfAlpha = 127;

// round(a / 256 * (V + 1)) with halves to the even neighbour.
Byte halveAlpha(Byte a) {
    // The remainder is 0 for an even alpha and 128 for an odd one. 255 gives 127 with remainder
    // 128 and goes up to the even 128, while 1 gives 0 with remainder 128 and stays 0.
    Integer num = a * (HalfAlpha + 1);
    Integer q = num / 256, r = num % 256;
    if (r > 128 || (r == 128 && (q & 1))) ++q;
    return static_cast<Byte>(q);
}

} // namespace

// Works on a copy, so Png itself stays unchanged; Png must not be null. Grey and palette pictures
// are rebuilt as RGBA, RGB pictures gain an alpha channel, and the other types keep the channel
// they have.
std::unique_ptr<TPngImage> MakeDisabledPngCopy(TPngImage* Png) {
    auto copy = std::make_unique<TPngImage>();
    copy->Assign(Png);
    const bool bitMode = Png->TransparencyMode() == ptmBit;
    // The key colour is read from the source, because giving the copy an alpha channel may change
    // its transparency settings.
    const TColor key = bitMode ? Png->TransparentColor() : clNone;
    const Integer w = copy->Width(), h = copy->Height();
    switch (Png->Header().ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE: {
        // These types have no alpha row to write to, so the pixels move one by one into an 8-bit
        // RGBA picture of the same size.
        auto rebuilt = std::make_unique<TPngImage>(COLOR_RGBALPHA, 8, w, h);
        for (Integer y = 0; y < h; ++y) {
            Byte* alpha = rebuilt->AlphaScanline(y);
            for (Integer x = 0; x < w; ++x) {
                TColor c = copy->Pixels(x, y);
                rebuilt->SetPixels(x, y, c);
                alpha[x] = bitMode && c == key ? 0 : static_cast<Byte>(HalfAlpha);
            }
        }
        return rebuilt;
    }
    case COLOR_RGB:
        // Without this channel the loop below would find no alpha row and the picture would be
        // drawn at full strength.
        copy->CreateAlpha();
        break;
    default:
        break;
    }
    for (Integer y = 0; y < h; ++y) {
        Byte* alpha = copy->AlphaScanline(y);
        if (!alpha) continue;
        for (Integer x = 0; x < w; ++x)
            alpha[x] = bitMode && copy->Pixels(x, y) == key ? 0 : halveAlpha(alpha[x]);
    }
    return copy;
}

void DrawPngDisabled(TPngImage* Png, TCanvas* Canvas, const TRect& Rect) {
    if (!Png || Png->Empty()) return;
    auto copy = MakeDisabledPngCopy(Png);
    copy->Draw(Canvas, Rect);
}

// ---------------------------------------------------------------------------
// Items

namespace {

// The base constructor has already put the item into its collection, so Index is valid and the
// first item is named PngImage0.
template <typename Item>
void initItem(Item* item) {
    item->FPngImage = std::make_unique<TkxPngImage>();
    item->FName = "PngImage" + std::to_string(item->Index());
}

// Copies the picture's contents, so both items keep their own image object. A source of another
// class, or null, goes to TPersistent::Assign.
template <typename Item>
void assignItem(Item* self, TPersistent* Source) {
    auto* src = dynamic_cast<Item*>(Source);
    if (!src) {
        self->TPersistent::Assign(Source);
        return;
    }
    self->FPngImage->Assign(src->FPngImage.get());
    self->FName = src->FName;
}

} // namespace

// The placeholder goes in at the item's own index, which keeps entry i of the image list beside
// item i.
TkxPngImageItem::TkxPngImageItem(TCollection* Collection) : TCollectionItem(Collection) {
    initItem(this);
    if (auto* items = dynamic_cast<TkxPngImageItems*>(Collection); items && items->FPngImageList)
        items->FPngImageList->InsertBitMap(Index());
}

TkxPngImageItem::~TkxPngImageItem() {
    auto* items = dynamic_cast<TkxPngImageItems*>(Collection());
    if (items && items->FPngImageList) {
        // The list can hold fewer entries than the collection, for instance when a size change has
        // already emptied it, so the index is checked before deleting.
        Integer i = Index();
        if (i >= 0 && i < items->FPngImageList->Count()) items->FPngImageList->DeleteBitMap(i);
    }
}

void TkxPngImageItem::Assign(TPersistent* Source) { assignItem(this, Source); }

String TkxPngImageItem::GetDisplayName() const {
    return FName.empty() ? TCollectionItem::GetDisplayName() : FName;
}

void TkxPngImageItem::SetPngImage(TkxPngImage* Value) {
    FPngImage->Assign(Value);
    Changed(true);
}

TkxPngStorageImageItem::TkxPngStorageImageItem(TCollection* Collection) : TCollectionItem(Collection) {
    initItem(this);
}

TkxPngStorageImageItem::~TkxPngStorageImageItem() = default;

void TkxPngStorageImageItem::Assign(TPersistent* Source) { assignItem(this, Source); }

String TkxPngStorageImageItem::GetDisplayName() const {
    return FName.empty() ? TCollectionItem::GetDisplayName() : FName;
}

void TkxPngStorageImageItem::SetPngImage(TkxPngImage* Value) {
    FPngImage->Assign(Value);
    Changed(true);
}

TkxPngImageItems::TkxPngImageItems(TkxPngImageList* AOwner)
    : TCollection(FactoryOf<TkxPngImageItem>(), AOwner), FPngImageList(AOwner) {}

TkxPngStorageImageItems::TkxPngStorageImageItems(TkxPngImageStorage* AOwner)
    : TCollection(FactoryOf<TkxPngStorageImageItem>(), AOwner), FPngImageList(AOwner) {}

// ---------------------------------------------------------------------------
// Image list

TkxPngImageList::TkxPngImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), FPngImages(std::make_unique<TkxPngImageItems>(this)) {}

TkxPngImageList::~TkxPngImageList() {
    // Items going now must not reach back into the list's entries.
    FPngImages->FPngImageList = nullptr;
    FPngImages.reset();
}

// A new width empties the collection, except while a form loads: then the items were read before
// the size and must survive it. Setting the current value changes nothing.
void TkxPngImageList::SetPngWidth(Integer Value) {
    if (Value == Width()) return;
    SetWidth(Value);
    if (!ComponentState().Contains(csLoading)) FPngImages->Clear();
}

void TkxPngImageList::SetPngHeight(Integer Value) {
    if (Value == Height()) return;
    SetHeight(Value);
    if (!ComponentState().Contains(csLoading)) FPngImages->Clear();
}

// The entry is there to be counted. DoDraw paints the PNG instead, so a blank monochrome bitmap of
// the list's size is enough. An index past the end appends.
void TkxPngImageList::InsertBitMap(Integer Index) {
    TBitmap placeholder;
    placeholder.SetMonochrome(true);
    placeholder.SetSize(Width(), Height());
    if (Index > Count()) Index = Count();
    Insert(Index, &placeholder, nullptr);
}

void TkxPngImageList::DeleteBitMap(Integer Index) { Delete(Index); }

// Stretches the PNG to the list's common size: a 16 by 16 picture in a 32 by 32 list fills 32 by
// 32. Index must name an existing item.
void TkxPngImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled) {
    (void)Style;
    TkxPngImage* png = FPngImages->Items(Index)->FPngImage.get();
    TRect r{X, Y, X + PngWidth(), Y + PngHeight()};
    if (Enabled)
        png->Draw(Canvas, r);
    else
        DrawPngDisabled(png, Canvas, r);
}

// ---------------------------------------------------------------------------
// Store

TkxPngImageStorage::TkxPngImageStorage(TComponent* AOwner)
    : TComponent(AOwner), FPngImages(std::make_unique<TkxPngStorageImageItems>(this)) {}

TkxPngImageStorage::~TkxPngImageStorage() = default;

void TkxPngImageStorage::Draw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, bool Enabled) {
    TkxPngImage* png = FPngImages->Items(Index)->FPngImage.get();
    TRect r{X, Y, X + png->Width(), Y + png->Height()};
    if (Enabled)
        png->Draw(Canvas, r);
    else
        DrawPngDisabled(png, Canvas, r);
}

// ---------------------------------------------------------------------------
// View

KX_BEGIN_MESSAGE_MAP(TkxPngImageView)
    KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_END_MESSAGE_MAP

TkxPngImageView::TkxPngImageView(TComponent* AOwner) : TGraphicControl(AOwner) {
    TControlStyle style = ControlStyle();
    style.Exclude(csOpaque);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 50, 50);
}

TkxPngImageView::~TkxPngImageView() = default;

// With buffering, Paint fills the whole area starting from the parent's image, so the control can
// count as opaque and the parent need not paint behind it first.
void TkxPngImageView::SetDoubleBuffered(bool Value) {
    FDoubleBuffered = Value;
    TControlStyle style = ControlStyle();
    if (Value)
        style.Include(csOpaque);
    else
        style.Exclude(csOpaque);
    SetControlStyle(style);
}

void TkxPngImageView::SetReflectionEffect(bool Value) {
    if (FReflectionEffect == Value) return;
    FReflectionEffect = Value;
    if (Value)
        CreateReflection();
    else
        FReflectionImage.reset();
    AdjustBounds();
    Invalidate();
}

void TkxPngImageView::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TkxPngImageView::SetPngImageList(TkxPngImageList* Value) {
    ReplaceLink(FPngImageList, Value);
}

void TkxPngImageView::SetPngImageStorage(TkxPngImageStorage* Value) {
    ReplaceLink(FPngImageStorage, Value);
}

// Without a list or store the index is just remembered. There is no test for an unchanged value,
// so callers can use this to refresh the view after replacing a picture.
void TkxPngImageView::SetImageIndex(Integer Value) {
    if (Value >= -1) FImageIndex = Value;
    if (!FPngImageList && !FPngImageStorage) return;
    if (FReflectionEffect) CreateReflection();
    if (FAutoSize) AdjustBounds();
    Invalidate();
}

void TkxPngImageView::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    Invalidate();
}

// Links and index are complete only now, so what the setters could not work out during loading is
// done here.
void TkxPngImageView::Loaded() {
    TGraphicControl::Loaded();
    if (FReflectionEffect) CreateReflection();
    AdjustBounds();
}

// Drops the link to a list or store that is being freed, since the view would otherwise draw from
// a dead object.
void TkxPngImageView::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPngImageList) FPngImageList = nullptr;
    if (AComponent == FPngImageStorage) FPngImageStorage = nullptr;
}

// The mirrored bitmap differs between the enabled and disabled state, so it is rebuilt.
void TkxPngImageView::CMEnabledChanged(TMessage& Message) {
    if (FReflectionEffect) CreateReflection();
    InheritedMessage<TkxPngImageView>(Message);
}

void TkxPngImageView::MouseEnter() {
    if (!ComponentState().Contains(csDesigning) && Enabled()) TGraphicControl::MouseEnter();
}

void TkxPngImageView::MouseLeave() {
    if (!ComponentState().Contains(csDesigning) && Enabled()) TGraphicControl::MouseLeave();
}

bool TkxPngImageView::StoreHasIndex() const {
    return FPngImageStorage && FImageIndex >= 0 && FImageIndex < FPngImageStorage->PngImages()->Count();
}

bool TkxPngImageView::ListHasIndex() const {
    return FPngImageList && FPngImageList->PngImages()->Count() > 0 && FImageIndex >= 0 &&
           FImageIndex < FPngImageList->PngImages()->Count() && FPngImageList->PngWidth() > 0 &&
           FPngImageList->PngHeight() > 0;
}

// The store wins when both hold the index. FromStore tells Paint whether the size and the drawing
// come from the store or from the list.
TkxPngImage* TkxPngImageView::ShownImage(bool& FromStore) const {
    FromStore = StoreHasIndex();
    if (FromStore) return FPngImageStorage->PngImages()->Items(FImageIndex)->FPngImage.get();
    if (ListHasIndex()) return FPngImageList->PngImages()->Items(FImageIndex)->FPngImage.get();
    return nullptr;
}

// A picture 32 high with the reflection effect takes 32 + 16 + 5 = 53. The list branch uses the
// common size even when the index names no item; with neither source the bounds stay.
void TkxPngImageView::AdjustBounds() {
    if (!FAutoSize) return;
    if (StoreHasIndex()) {
        TkxPngImage* png = FPngImageStorage->PngImages()->Items(FImageIndex)->FPngImage.get();
        Integer h = png->Height();
        if (FReflectionEffect) h += h / 2 + 5;
        SetBounds(Left(), Top(), png->Width(), h);
    } else if (FPngImageList) {
        Integer h = FPngImageList->PngHeight();
        if (FReflectionEffect) h += h / 2 + 5;
        SetBounds(Left(), Top(), FPngImageList->PngWidth(), h);
    }
}

// The old bitmap goes first, so a missing or empty picture leaves no reflection instead of an
// outdated one.
void TkxPngImageView::CreateReflection() {
    FReflectionImage.reset();
    bool fromStore = false;
    TkxPngImage* png = ShownImage(fromStore);
    if (!png || png->Empty()) return;
    FReflectionImage = std::make_unique<TkxBitmap>();
    MakeCopyFromPng(FReflectionImage.get(), png);
    if (Enabled())
        FReflectionImage->Reflection();
    else
        FReflectionImage->Reflection2();
}

void TkxPngImageView::Paint() {
    std::unique_ptr<TBitmap> buffer;
    TCanvas* canvas = Canvas();
    if (FDoubleBuffered) {
        // The parent's image goes in first, so transparent pixels blend with what lies behind the
        // control.
        buffer = std::make_unique<TBitmap>(Width(), Height());
        GetParentImage(this, buffer->Canvas());
        canvas = buffer->Canvas();
    }
    bool fromStore = false;
    TkxPngImage* png = ShownImage(fromStore);
    if (png) {
        Integer w = fromStore ? png->Width() : FPngImageList->PngWidth();
        Integer h = fromStore ? png->Height() : FPngImageList->PngHeight();
        Integer x = 0, y = 0;
        // The reflection's half height counts as part of the block. In a view of 100 by 100, a 32
        // by 32 picture with reflection gets x = 50 - 16 = 34 and y = 50 - 24 = 26.
        if (FCenter) {
            x = Width() / 2 - w / 2;
            y = Height() / 2 - (FReflectionImage ? h + h / 2 : h) / 2;
        }
        if (fromStore)
            FPngImageStorage->Draw(FImageIndex, canvas, x, y, Enabled());
        else
            FPngImageList->Draw(canvas, x, y, FImageIndex, Enabled());
        if (FReflectionImage) FReflectionImage->Draw(canvas, x, y + h);
    }
    if (ComponentState().Contains(csDesigning)) {
        canvas->Pen()->SetStyle(psDash);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, Width(), Height());
    }
    if (buffer) Canvas()->Draw(0, 0, buffer.get());
}

} // namespace kx
