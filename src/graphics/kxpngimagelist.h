// PNG images with per-pixel alpha: an image list whose images are PNG items,
// a store of named PNG images of any size, and a windowless view of one
// image of either, optionally centred and mirrored below.
#pragma once

#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"
#include "bitmap/kxeffbmp.h"
#include "graphics/kxpngimage.h"

namespace kx {

class TkxPngImageList;
class TkxPngImageStorage;

// Draws Png into Rect at half alpha: the disabled look of lists and stores.
void DrawPngDisabled(TPngImage* Png, TCanvas* Canvas, const TRect& Rect);
// The copy DrawPngDisabled draws; the caller owns it.
std::unique_ptr<TPngImage> MakeDisabledPngCopy(TPngImage* Png);

// One picture of an image list. The constructor and destructor keep a placeholder entry in the
// list in step, so creating or deleting the item needs no separate call to the list.
class TkxPngImageItem : public TCollectionItem {
public:
    explicit TkxPngImageItem(TCollection* Collection);
    ~TkxPngImageItem() override;
    void Assign(TPersistent* Source) override;

    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    // The item owns the picture; callers may change it but must not delete it.
    TkxPngImage* PngImage() const { return FPngImage.get(); }
    // Copies Value's contents; the caller still owns Value.
    void SetPngImage(TkxPngImage* Value);

    std::unique_ptr<TkxPngImage> FPngImage;
    String FName;

protected:
    String GetDisplayName() const override;
};

class TkxPngImageItems : public TCollection {
public:
    explicit TkxPngImageItems(TkxPngImageList* AOwner);
    TkxPngImageItem* Items(Integer Index) const { return static_cast<TkxPngImageItem*>(TCollection::Items(Index)); }
    // Copies into the item already at Index instead of putting Value itself there, so Index must
    // exist.
    void SetItems(Integer Index, TkxPngImageItem* Value) { Items(Index)->Assign(Value); }
    // Back pointer, not owned. The list sets it to null before freeing its items, which makes
    // their destructors leave the entries alone.
    TkxPngImageList* FPngImageList;
};

class TkxPngImageList : public TCustomImageList {
public:
    explicit TkxPngImageList(TComponent* AOwner);
    ~TkxPngImageList() override;

    TkxPngImageItems* PngImages() const { return FPngImages.get(); }
    // Copies the items of Value; the list keeps its own collection object.
    void SetPngImages(TkxPngImageItems* Value) { FPngImages->Assign(Value); }
    Integer PngWidth() const { return Width(); }
    Integer PngHeight() const { return Height(); }
    // Outside form loading a new size deletes the PNG items, so set the size before adding
    // pictures.
    void SetPngWidth(Integer Value);
    void SetPngHeight(Integer Value);

    // Keep the image list's own count equal to the number of PNG items.
    void InsertBitMap(Integer Index);
    void DeleteBitMap(Integer Index);

    std::unique_ptr<TkxPngImageItems> FPngImages;

protected:
    void DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled = true) override;
};

// Has no placeholder to maintain, since its owner is not an image list, and can hold a picture of
// any size.
class TkxPngStorageImageItem : public TCollectionItem {
public:
    explicit TkxPngStorageImageItem(TCollection* Collection);
    ~TkxPngStorageImageItem() override;
    void Assign(TPersistent* Source) override;

    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    TkxPngImage* PngImage() const { return FPngImage.get(); }
    void SetPngImage(TkxPngImage* Value);
    Integer PngWidth() const { return FPngImage->Width(); }
    Integer PngHeight() const { return FPngImage->Height(); }

    std::unique_ptr<TkxPngImage> FPngImage;
    String FName;

protected:
    String GetDisplayName() const override;
};

class TkxPngStorageImageItems : public TCollection {
public:
    explicit TkxPngStorageImageItems(TkxPngImageStorage* AOwner);
    TkxPngStorageImageItem* Items(Integer Index) const {
        return static_cast<TkxPngStorageImageItem*>(TCollection::Items(Index));
    }
    // Points to the store that owns this collection, in spite of its name. Not owned.
    TkxPngImageStorage* FPngImageList;
};

class TkxPngImageStorage : public TComponent {
public:
    explicit TkxPngImageStorage(TComponent* AOwner);
    ~TkxPngImageStorage() override;

    TkxPngStorageImageItems* PngImages() const { return FPngImages.get(); }
    void SetPngImages(TkxPngStorageImageItems* Value) { FPngImages->Assign(Value); }
    // Index must name an existing item; the picture is drawn unscaled with its top left corner at
    // X, Y.
    void Draw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, bool Enabled);

    std::unique_ptr<TkxPngStorageImageItems> FPngImages;
};

// Links to a list and a store but owns neither. When both can supply ImageIndex, the store is
// used.
class TkxPngImageView : public TGraphicControl {
    KX_MESSAGE_MAP(TkxPngImageView, TGraphicControl)

    explicit TkxPngImageView(TComponent* AOwner);
    ~TkxPngImageView() override;

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value);
    bool ReflectionEffect() const { return FReflectionEffect; }
    void SetReflectionEffect(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    TkxPngImageList* PngImageList() const { return FPngImageList; }
    void SetPngImageList(TkxPngImageList* Value);
    TkxPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
    void SetPngImageStorage(TkxPngImageStorage* Value);
    Integer ImageIndex() const { return FImageIndex; }
    // -1 shows nothing, and a lower value leaves the index as it was.
    void SetImageIndex(Integer Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // Null when the effect is off or no picture was found. The view owns the bitmap and replaces
    // it on a rebuild, so do not keep the pointer.
    TkxBitmap* ReflectionImage() const { return FReflectionImage.get(); }

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void AdjustBounds();
    // Must run again after a change of picture or enabled state, as Paint draws the stored bitmap
    // as it is.
    void CreateReflection();
    void CMEnabledChanged(TMessage& Message);
    // The events only while running and enabled.
    void MouseEnter() override;
    void MouseLeave() override;

    // The PNG the view shows and whether it comes from the store.
    TkxPngImage* ShownImage(bool& FromStore) const;
    bool StoreHasIndex() const;
    bool ListHasIndex() const;

    bool FDoubleBuffered = false;
    bool FReflectionEffect = false;
    bool FAutoSize = true;
    TkxPngImageList* FPngImageList = nullptr;
    TkxPngImageStorage* FPngImageStorage = nullptr;
    Integer FImageIndex = -1;
    bool FCenter = false;
    std::unique_ptr<TkxBitmap> FReflectionImage;
};

} // namespace kx
