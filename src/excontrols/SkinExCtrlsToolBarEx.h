// The tool bar ex: a strip of large PNG images centred in the bar, each
// mirrored below itself, with a glow behind the lit item, optional captions,
// a soft cursor bar under the active item and two scroll arrows while the
// items do not fit.
#pragma once

#include <array>
#include <memory>

#include "controls/SkinCtrls.h"
#include "graphics/SkinObjectHost.h"
#include "graphics/kxpngimagelist.h"
#include "platform/classes/Collection.h"

namespace kx {

class TkxSkinToolBarEx;
class TkxSkinHint;

// Where the image menu opens when it is opened at a tool bar ex.
enum TkxMenuExPosition { kxmpAuto, kxmpTop, kxmpBottom };
KX_ENUM(TkxMenuExPosition, kxmpAuto, kxmpTop, kxmpBottom);

// The glow colour of the image controls without a skin.
constexpr TColor kxImageGlowColor = RGB(0, 255, 255);

class TkxSkinToolBarExItem : public TCollectionItem {
public:
    explicit TkxSkinToolBarExItem(TCollection* Collection);
    ~TkxSkinToolBarExItem() override;
    void Assign(TPersistent* Source) override;

    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value);
    Integer ActiveImageIndex() const { return FActiveImageIndex; }
    virtual void SetActiveImageIndex(Integer Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    bool UseCustomGlowColor() const { return FUseCustomGlowColor; }
    void SetUseCustomGlowColor(bool Value) { FUseCustomGlowColor = Value; }
    TColor CustomGlowColor() const { return FCustomGlowColor; }
    void SetCustomGlowColor(TColor Value) { FCustomGlowColor = Value; }

    TNotifyEvent OnClick;

    // The mirrored images drawn below the item, rebuilt from the bar's
    // images; empty when the index is not in the list.
    void InitReflectionBitmaps();
    TkxBitmap* ReflectionBitmap() const { return FReflectionBitmap.get(); }
    TkxBitmap* ReflectionActiveBitmap() const { return FReflectionActiveBitmap.get(); }

    // Set by the bar's layout at each paint, in the bar's coordinates.
    TRect ItemRect{};
    bool IsVisible = true;
    bool Active = false;
    bool Down = false;

private:
    TkxSkinToolBarEx* bar() const;

    String FHint;
    Integer FImageIndex = -1;
    Integer FActiveImageIndex = -1;
    bool FEnabled = true;
    bool FUseCustomGlowColor = false;
    TColor FCustomGlowColor = kxImageGlowColor;
    String FCaption;
    std::unique_ptr<TkxBitmap> FReflectionBitmap;
    std::unique_ptr<TkxBitmap> FReflectionActiveBitmap;
};

// The bar's items; adding, removing and every item change repaint the bar.
class TkxSkinToolBarExItems : public TCollection {
public:
    explicit TkxSkinToolBarExItems(TkxSkinToolBarEx* AToolBarEx);
    TkxSkinToolBarEx* ToolBarEx() const { return FToolBarEx; }
    TkxSkinToolBarExItem* Add() { return static_cast<TkxSkinToolBarExItem*>(TCollection::Add()); }
    TkxSkinToolBarExItem* Insert(Integer Index) {
        return static_cast<TkxSkinToolBarExItem*>(TCollection::Insert(Index));
    }
    TkxSkinToolBarExItem* Items(Integer Index) const {
        return static_cast<TkxSkinToolBarExItem*>(TCollection::Items(Index));
    }
    void SetItem(Integer Index, TkxSkinToolBarExItem* Value) { Items(Index)->Assign(Value); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxSkinToolBarEx* FToolBarEx;
};

// One of the two scroll arrows.
struct TkxToolBarExArrow {
    TRect R{};
    bool MouseIn = false;
};

class TkxSkinToolBarEx : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinToolBarEx, TkxSkinCustomControl)

public:
    explicit TkxSkinToolBarEx(TComponent* AOwner);
    ~TkxSkinToolBarEx() override;

    TkxMenuExPosition MenuExPosition() const { return FMenuExPosition; }
    void SetMenuExPosition(TkxMenuExPosition Value) { FMenuExPosition = Value; }
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value);
    bool HoldSelectedItem() const { return FHoldSelectedItem; }
    void SetHoldSelectedItem(bool Value) { FHoldSelectedItem = Value; }
    Integer ItemIndex() const { return FItemIndex; }
    // Stores and repaints a change; a valid index (not while designing or
    // loading) runs the item's OnClick, even unchanged, then OnChange when
    // it changed.
    void SetItemIndex(Integer Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    TkxSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TkxSkinHint* Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool Value);
    bool ShowHandPointCursor() const { return FShowHandPointCursor; }
    void SetShowHandPointCursor(bool Value) { FShowHandPointCursor = Value; }
    bool ShowActiveCursor() const { return FShowActiveCursor; }
    void SetShowActiveCursor(bool Value);
    Integer ItemSpacing() const { return FItemSpacing; }
    // Negative values are ignored.
    void SetItemSpacing(Integer Value);
    bool ShowItemHints() const { return FShowItemHints; }
    void SetShowItemHints(bool Value) { FShowItemHints = Value; }
    TkxPngImageList* Images() const { return FImages; }
    // Stores only: the next paint takes the list.
    void SetImages(TkxPngImageList* Value);
    TkxPngImageList* ArrowImages() const { return FArrowImages; }
    void SetArrowImages(TkxPngImageList* Value);
    TkxSkinToolBarExItems* Items() const { return FItems.get(); }
    // Copies the given collection.
    void SetItems(TkxSkinToolBarExItems* Value);

    TNotifyEvent OnChange;

    void BeginUpdateItems();
    void EndUpdateItems();
    // Forgets the hovered item and its hint, as if the pointer had left;
    // the image menu calls it when it closes.
    void UpdatedSelected();
    // The first enabled, visible item whose rectangle holds the point, -1.
    Integer ItemAtPos(Integer X, Integer Y) const;
    // The items' window and rectangles for the bar's size, as each paint
    // lays them out.
    void CheckScroll();
    void CalcItemRects();
    Integer ScrollIndex() const { return FScrollIndex; }
    Integer ScrollMax() const { return FScrollMax; }

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The base's record, then the arrows' colours from "stdlabel" or the
    // skin's colours.
    void GetSkinData() override;
    void RePaintItems();

    std::array<TkxToolBarExArrow, 2> Buttons{};
    TColor FSkinActiveArrowColor = clBtnText;
    TColor FSkinArrowColor = clBtnHighlight;
    // Kept with the bar; nothing draws in it.
    TColor FCursorColor = kxImageGlowColor;
    TkxObjectHost<TkxSkinToolBarExItem> ItemHost;
    Integer& MouseInItem = ItemHost.Hot;
    Integer& OldMouseInItem = ItemHost.Old;

    TkxSkinToolBarExItem* Item(Integer Index) const { return FItems->Items(Index); }
    Integer Count() const { return FItems->Count(); }

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    void AdjustBounds();
    void TestActive(Integer X, Integer Y);

private:
    bool hasImage(Integer Index) const;
    bool lit(Integer Index) const;
    bool skinned() const;
    TColor glowColor(const TkxSkinToolBarExItem& It) const;
    TColor cursorColor(const TkxSkinToolBarExItem& It) const;
    void drawItems(TCanvas* C, Integer W, Integer H);
    void drawItem(TCanvas* C, Integer Index, Integer H);
    void drawArrows(TCanvas* C);

    TkxMenuExPosition FMenuExPosition = kxmpAuto;
    TkxPngImageList* FArrowImages = nullptr;
    bool FShowCaptions = false;
    Integer FItemIndex = -1;
    bool FHoldSelectedItem = false;
    Integer FScrollIndex = 0;
    Integer FScrollMax = 0;
    bool FShowBorder = true;
    bool FAutoSize = false;
    TkxSkinHint* FSkinHint = nullptr;
    bool FShowActiveCursor = true;
    Integer FItemSpacing = 10;
    std::unique_ptr<TkxSkinToolBarExItems> FItems;
    TkxPngImageList* FImages = nullptr;
    bool FShowItemHints = false;
    bool FShowHandPointCursor = false;
    bool FShowGlow = true;
    // Cleared by the destructor: a click handler may free the bar.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The glow of an image control: the shape of image Index of Images blurred
// by Radius into B (the image's size plus Radius on each side), each pixel
// Color at the blurred level's alpha. B is emptied when the index is not in
// the list.
void MakeImageGlow(TkxBitmap* B, TCustomImageList* Images, Integer Index, TColor Color, Integer Radius = 10);

} // namespace kx
