// The tool bar ex: its items with their reflections, the scrolled window of
// items, the layout, the painting and the mouse.
#include "excontrols/SkinExCtrlsToolBarEx.h"

#include <algorithm>

#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "hint/SkinHint.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/Scope.h"

namespace kx {

// Shows a row of images with reflections, optional captions and a glow, and scrolls them one item
// at a time when they do not fit. Each paint runs drawItems, where CheckScroll picks the window of
// visible items and CalcItemRects places them and the two arrows; the mouse methods then test
// against those stored rectangles. Hovering goes through TestActive and ItemHost, which flip an
// item's Active flag, while clicks go to SetItemIndex or move FScrollIndex. Item changes reach the
// bar through the collection's Update, which asks for a repaint.
KX_PUBLISHED(TkxSkinToolBarExItem,
             Prop("UseCustomGlowColor", &TkxSkinToolBarExItem::UseCustomGlowColor,
                  &TkxSkinToolBarExItem::SetUseCustomGlowColor),
             Prop("CustomGlowColor", &TkxSkinToolBarExItem::CustomGlowColor,
                  &TkxSkinToolBarExItem::SetCustomGlowColor),
             Prop("Enabled", &TkxSkinToolBarExItem::Enabled, &TkxSkinToolBarExItem::SetEnabled),
             Prop("Hint", &TkxSkinToolBarExItem::Hint, &TkxSkinToolBarExItem::SetHint),
             Prop("ImageIndex", &TkxSkinToolBarExItem::ImageIndex, &TkxSkinToolBarExItem::SetImageIndex).Default(-1),
             Prop("ActiveImageIndex", &TkxSkinToolBarExItem::ActiveImageIndex,
                  &TkxSkinToolBarExItem::SetActiveImageIndex)
                 .Default(-1),
             Prop("Caption", &TkxSkinToolBarExItem::Caption, &TkxSkinToolBarExItem::SetCaption),
             Event("OnClick", &TkxSkinToolBarExItem::OnClick));

KX_PUBLISHED(TkxSkinToolBarEx,
             Prop("MenuExPosition", &TkxSkinToolBarEx::MenuExPosition, &TkxSkinToolBarEx::SetMenuExPosition),
             Prop("ShowGlow", &TkxSkinToolBarEx::ShowGlow, &TkxSkinToolBarEx::SetShowGlow),
             Prop("HoldSelectedItem", &TkxSkinToolBarEx::HoldSelectedItem, &TkxSkinToolBarEx::SetHoldSelectedItem),
             Prop("ItemIndex", &TkxSkinToolBarEx::ItemIndex, &TkxSkinToolBarEx::SetItemIndex),
             Prop("AutoSize", &TkxSkinToolBarEx::AutoSize, &TkxSkinToolBarEx::SetAutoSize),
             Prop("SkinHint", &TkxSkinToolBarEx::SkinHint, &TkxSkinToolBarEx::SetSkinHint),
             Prop("ShowCaptions", &TkxSkinToolBarEx::ShowCaptions, &TkxSkinToolBarEx::SetShowCaptions),
             Prop("ShowBorder", &TkxSkinToolBarEx::ShowBorder, &TkxSkinToolBarEx::SetShowBorder),
             Prop("ShowHandPointCursor", &TkxSkinToolBarEx::ShowHandPointCursor,
                  &TkxSkinToolBarEx::SetShowHandPointCursor),
             Prop("ShowActiveCursor", &TkxSkinToolBarEx::ShowActiveCursor, &TkxSkinToolBarEx::SetShowActiveCursor),
             Prop("ItemSpacing", &TkxSkinToolBarEx::ItemSpacing, &TkxSkinToolBarEx::SetItemSpacing),
             Prop("ShowItemHints", &TkxSkinToolBarEx::ShowItemHints, &TkxSkinToolBarEx::SetShowItemHints),
             Prop("Images", &TkxSkinToolBarEx::Images, &TkxSkinToolBarEx::SetImages),
             Prop("ArrowImages", &TkxSkinToolBarEx::ArrowImages, &TkxSkinToolBarEx::SetArrowImages),
             Prop("Items", &TkxSkinToolBarEx::Items, &TkxSkinToolBarEx::SetItems),
             Event("OnChange", &TkxSkinToolBarEx::OnChange));

KX_REGISTER_CLASSES(TkxSkinToolBarEx)

namespace {

bool inList(const TCustomImageList* L, Integer Index) { return L && Index >= 0 && Index < L->Count(); }

// Gives null for a missing list or an index out of range, so the default of -1 simply means no
// picture.
TkxPngImage* pngAt(const TkxPngImageList* L, Integer Index) {
    if (!L || Index < 0 || Index >= L->PngImages()->Count()) return nullptr;
    return L->PngImages()->Items(Index)->FPngImage.get();
}

// A 32-bit copy of the image mirrored below itself, faded by Fade.
std::unique_ptr<TkxBitmap> reflectionOf(const TkxPngImageList* L, Integer Index, void (TkxBitmap::*Fade)()) {
    TkxPngImage* png = pngAt(L, Index);
    // Without a picture there is no reflection, and drawItem tests the pointer before drawing it.
    if (!png || png->Empty()) return nullptr;
    auto b = std::make_unique<TkxBitmap>();
    MakeCopyFromPng(b.get(), png);
    (b.get()->*Fade)();
    return b;
}

} // namespace

void MakeImageGlow(TkxBitmap* B, TCustomImageList* Images, Integer Index, TColor Color, Integer Radius) {
    if (!B) return;
    // The bitmap is emptied, not left alone, so one used before does not keep the glow of another
    // image.
    if (!inList(Images, Index)) {
        B->SetSize(0, 0);
        return;
    }
    // The radius is added on both sides to give the blur room to spread: a 32 by 32 image with a
    // radius of 10 needs 52 by 52.
    B->SetSize(Images->Width() + 2 * Radius, Images->Height() + 2 * Radius);
    if (B->Empty()) return;
    B->Clear(0);
    MakeBlurBlank3(B, Images, Index, Radius);
    Blur(B, Radius);
    // The top byte is cleared so that the alpha put in below is not mixed with bits already there.
    const TkxColor rgb = FromRGB(static_cast<TColor>(ColorToRGB(Color))) & 0x00FFFFFFu;
    for (Integer y = 0; y < B->Height(); ++y) {
        TkxColor* row = B->GetScanLine(y);
        // The blurred picture serves as a mask: bits 16 to 23 of a pixel become its alpha, and its
        // colour is replaced by the glow colour. With a glow of 0x0000FF, a pixel of 0x00804020
        // becomes 0x800000FF, about half opaque.
        for (Integer x = 0; x < B->Width(); ++x) row[x] = rgb | (((row[x] >> 16) & 0xFFu) << 24);
    }
    B->SetAlphaBlend(true);
}

// ---- items ----

TkxSkinToolBarExItem::TkxSkinToolBarExItem(TCollection* Collection) : TCollectionItem(Collection) {}

TkxSkinToolBarExItem::~TkxSkinToolBarExItem() = default;

// Null when the item does not belong to a tool bar's collection, so callers must test the result.
TkxSkinToolBarEx* TkxSkinToolBarExItem::bar() const {
    auto* items = dynamic_cast<TkxSkinToolBarExItems*>(Collection());
    return items ? items->ToolBarEx() : nullptr;
}

void TkxSkinToolBarExItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinToolBarExItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = other->FImageIndex;
    FActiveImageIndex = other->FActiveImageIndex;
    FEnabled = other->FEnabled;
    FHint = other->FHint;
    FUseCustomGlowColor = other->FUseCustomGlowColor;
    FCaption = other->FCaption;
    FCustomGlowColor = other->FCustomGlowColor;
    // The reflections are rebuilt, not copied, because the same index may mean another picture in
    // this item's own bar.
    InitReflectionBitmaps();
    Changed(false);
}

void TkxSkinToolBarExItem::InitReflectionBitmaps() {
    // Both are dropped first, so an item without a bar or image list ends with no reflections
    // instead of old ones. The results depend on the two indexes and on FEnabled, which is why the
    // setters of all three call this method.
    FReflectionBitmap.reset();
    FReflectionActiveBitmap.reset();
    TkxSkinToolBarEx* b = bar();
    if (!b || !b->Images()) return;
    // A disabled item gets the other fade for its normal image; the active image has just one.
    FReflectionBitmap = reflectionOf(b->Images(), FImageIndex, FEnabled ? &TkxBitmap::Reflection : &TkxBitmap::Reflection2);
    FReflectionActiveBitmap = reflectionOf(b->Images(), FActiveImageIndex, &TkxBitmap::Reflection);
}

// There is no test for an equal value, so setting the same index again rebuilds the reflections.
// They are renewed before Changed, which may lead to a repaint.
void TkxSkinToolBarExItem::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    InitReflectionBitmaps();
    Changed(false);
}

void TkxSkinToolBarExItem::SetActiveImageIndex(Integer Value) {
    FActiveImageIndex = Value;
    InitReflectionBitmaps();
    Changed(false);
}

void TkxSkinToolBarExItem::SetEnabled(bool Value) {
    FEnabled = Value;
    InitReflectionBitmaps();
    Changed(false);
}

void TkxSkinToolBarExItem::SetCaption(const String& Value) {
    FCaption = Value;
    Changed(false);
}

// An item joins its collection while its base is being built; the bar hears
// of it only once the item is whole.
TkxSkinToolBarExItems::TkxSkinToolBarExItems(TkxSkinToolBarEx* AToolBarEx)
    : TCollection(
          [](TCollection* C) -> TCollectionItem* {
              C->BeginUpdate();
              // The guard runs after the new item is complete, and also if its constructor throws,
              // so the update count stays balanced.
              TScopeExit whole([C] { C->EndUpdate(); });
              return new TkxSkinToolBarExItem(C);
          },
          AToolBarEx),
      FToolBarEx(AToolBarEx) {}

void TkxSkinToolBarExItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    // A change to one item invalidates the whole bar, since the layout is worked out again during
    // painting.
    if (FToolBarEx) FToolBarEx->RePaintItems();
}

// ---- the bar ----

KX_BEGIN_MESSAGE_MAP(TkxSkinToolBarEx)
KX_END_MESSAGE_MAP

TkxSkinToolBarEx::TkxSkinToolBarEx(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FItems(std::make_unique<TkxSkinToolBarExItems>(this)) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetWidth(300);
    SetHeight(50);
    SetSkinDataName("resizetoolpanel");
    // An index left over from before items were removed yields null here instead of reaching past
    // the end of the collection.
    ItemHost.ItemAt = [this](Integer I) { return FItems && I >= 0 && I < Count() ? Item(I) : nullptr; };
    ItemHost.HitTest = [this](const TPoint& P) { return ItemAtPos(P.X, P.Y); };
    // The two callbacks change just the flag that lit() reads; TestActive asks for the repaint
    // afterwards.
    ItemHost.OnLeave = [](TkxSkinToolBarExItem& It) {
        It.Active = false;
        return true;
    };
    ItemHost.OnEnter = [](TkxSkinToolBarExItem& It) {
        It.Active = true;
        return true;
    };
}

TkxSkinToolBarEx::~TkxSkinToolBarEx() {
    *FAlive = false;
    // The items must not reach back into a bar being torn down.
    ItemHost.ItemAt = nullptr;
    // reset() clears the pointer before it deletes the collection, so a RePaintItems call made
    // during the deletion finds FItems null and does nothing.
    FItems.reset();
}

void TkxSkinToolBarEx::RePaintItems() {
    if (FItems) Invalidate();
}

void TkxSkinToolBarEx::SetShowGlow(bool Value) {
    if (FShowGlow == Value) return;
    FShowGlow = Value;
    // Without a held selection an item is lit only by hovering, and TestActive repaints whenever
    // that changes. A held item is lit all the time and needs the repaint now.
    if (FHoldSelectedItem) RePaintItems();
}

// Any value is stored, and one out of range selects nothing and raises no event. A valid index
// raises the item's OnClick even when it is already current, but OnChange just on a real change:
// going from 2 to 2 gives a click, from 2 to 3 a click and then a change, from 3 to -1 neither.
void TkxSkinToolBarEx::SetItemIndex(Integer Value) {
    const bool changed = FItemIndex != Value;
    FItemIndex = Value;
    if (changed) RePaintItems();
    if (Value < 0 || Value >= Count()) return;
    // Loading a form or editing it in the designer must not run the application's handlers.
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
    // A handler may free the bar: the events run from copies and stop when
    // it has gone.
    const std::shared_ptr<bool> alive = FAlive;
    if (const TNotifyEvent click = Item(Value)->OnClick) click(this);
    if (!*alive || !changed) return;
    if (const TNotifyEvent change = OnChange) change(this);
}

void TkxSkinToolBarEx::SetAutoSize(bool Value) {
    FAutoSize = Value;
    if (FAutoSize) AdjustBounds();
}

void TkxSkinToolBarEx::AdjustBounds() {
    if (!FImages) return;
    const Integer h = FImages->PngHeight();
    // Half the image height is added for the reflection, and 12 pixels for margins: images 32 high
    // give 32 + 16 + 12 = 60. The width is left as it is.
    SetHeight(h + h / 2 + 12);
}

void TkxSkinToolBarEx::SetSkinHint(TkxSkinHint* Value) {
    if (FSkinHint == Value) return;
    // The free notification moves from the old component to the new one, so that Notification can
    // clear the pointer when the hint component is destroyed first.
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = Value;
    if (FSkinHint) FSkinHint->FreeNotification(this);
}

void TkxSkinToolBarEx::SetShowCaptions(bool Value) {
    if (FShowCaptions == Value) return;
    FShowCaptions = Value;
    RePaintItems();
}

void TkxSkinToolBarEx::SetShowBorder(bool Value) {
    if (FShowBorder == Value) return;
    FShowBorder = Value;
    RePaintItems();
}

void TkxSkinToolBarEx::SetShowActiveCursor(bool Value) {
    if (FShowActiveCursor == Value) return;
    FShowActiveCursor = Value;
    RePaintItems();
}

void TkxSkinToolBarEx::SetItemSpacing(Integer Value) {
    // Negative spacing is ignored, as it would make items overlap. The repaint also recounts how
    // many items fit.
    if (Value < 0 || Value == FItemSpacing) return;
    FItemSpacing = Value;
    RePaintItems();
}

void TkxSkinToolBarEx::SetImages(TkxPngImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

void TkxSkinToolBarEx::SetArrowImages(TkxPngImageList* Value) {
    if (FArrowImages == Value) return;
    if (FArrowImages) FArrowImages->RemoveFreeNotification(this);
    FArrowImages = Value;
    if (FArrowImages) FArrowImages->FreeNotification(this);
    RePaintItems();
}

void TkxSkinToolBarEx::SetItems(TkxSkinToolBarExItems* Value) {
    // The contents are copied; the bar keeps its own collection and does not take over the one
    // passed in.
    FItems->Assign(Value);
    RePaintItems();
}

void TkxSkinToolBarEx::BeginUpdateItems() {
    // WM_SETREDRAW is a flag, not a counter, so nested pairs do not add up: the first
    // EndUpdateItems turns drawing on again.
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TkxSkinToolBarEx::EndUpdateItems() {
    if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    // Changes made while drawing was off left nothing on the screen, so the bar has to be
    // invalidated here.
    RePaintItems();
}

void TkxSkinToolBarEx::Loaded() {
    TkxSkinCustomControl::Loaded();
    // Items that got their indexes before the bar had its image list could not build reflections,
    // so they are built once loading is done.
    for (Integer i = 0; i < Count(); ++i) Item(i)->InitReflectionBitmaps();
}

void TkxSkinToolBarEx::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Separate tests, because one image list may serve as both Images and ArrowImages, and then
    // both pointers must go.
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FArrowImages) FArrowImages = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
}

void TkxSkinToolBarEx::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    // The label record's colours win, and the skin's button colours are the fallback. With
    // neither, the arrows keep the colours they had.
    if (auto* r = FSD.Record<TkxDataSkinStdLabelControl>("stdlabel")) {
        FSkinArrowColor = r->FontColor;
        FSkinActiveArrowColor = r->ActiveFontColor;
    } else if (FSD && !FSD->Empty && FSD->FSkinColors) {
        FSkinArrowColor = FSD->FSkinColors->FcBtnText;
        FSkinActiveArrowColor = FSD->FSkinColors->FcBtnHighLight;
    }
}

Integer TkxSkinToolBarEx::ItemAtPos(Integer X, Integer Y) const {
    for (Integer i = 0; i < Count(); ++i) {
        const TkxSkinToolBarExItem* it = Item(i);
        // IsVisible has to be tested because CalcItemRects skips items scrolled out of view, and
        // these keep the rectangle of an earlier layout. Disabled items cannot be hit, so they
        // neither light up nor react to clicks.
        if (it->Enabled() && it->IsVisible && PtInRect(it->ItemRect, Point(X, Y))) return i;
    }
    return -1;
}

// ---- layout ----

void TkxSkinToolBarEx::CheckScroll() {
    if (!FImages) return;
    const Integer n = Count(), iw = FImages->PngWidth();
    // Counts the items that fit between margins of 2 pixels. Spacing is added after the test, so
    // the last item needs none behind it. In a width of 200, with images of 32 and spacing of 10,
    // the right edges are 34, 76, 118, 160 and 202; the limit is 198, so 4 fit. With 6 items
    // FScrollMax is then 2.
    Integer fitting = 0, x = 2;
    for (Integer i = 0; i < n; ++i) {
        x += iw;
        if (Width() - 2 >= x) ++fitting;
        x += FItemSpacing;
    }
    if (fitting < n) {
        FScrollMax = n - fitting;
    } else {
        FScrollMax = 0;
        FScrollIndex = 0;
        // MouseMove does not update these flags while there is nothing to scroll, so a highlight
        // left set would show again when the arrows return.
        Buttons[0].MouseIn = Buttons[1].MouseIn = false;
    }
    // Pulls the window back after the bar grew or items were removed: with 6 items, index 2 and
    // room for 5, the index drops to 1, so no gap opens at the end.
    if (FScrollIndex != 0 && FScrollIndex + fitting > n) FScrollIndex = n - fitting;
    if (FScrollIndex < 0) FScrollIndex = 0;
    for (Integer j = 0; j < n; ++j)
        Item(j)->IsVisible = fitting > 0 && (FScrollMax == 0 || (j >= FScrollIndex && j < FScrollIndex + fitting));
}

void TkxSkinToolBarEx::CalcItemRects() {
    if (!FImages) return;
    const Integer iw = FImages->PngWidth(), ih = FImages->PngHeight();
    Integer visible = 0;
    // Relies on the IsVisible flags, so CheckScroll must have run before.
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->IsVisible) ++visible;
    // At least 1, so that the spacing term below cannot turn negative when nothing is visible.
    const Integer n = std::max<Integer>(visible, 1);
    const Integer total = n * iw + (n - 1) * FItemSpacing;
    // Centres the visible items: four of 32 with spacing of 10 take 158 pixels, which in a width
    // of 200 start at 100 - 79 = 21. A row too wide for that starts at 2, the margin CheckScroll
    // counts from.
    Integer x = Width() / 2 - total / 2;
    if (x <= 1) x = 2;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinToolBarExItem* it = Item(i);
        if (!it->IsVisible) continue;
        it->ItemRect = Rect(x, 10, x + iw, 10 + ih);
        x += iw + FItemSpacing;
    }
    const Integer top = ih + 10, bottom = Height(), W = Width();
    // With captions the arrows keep to a strip at the bottom edge; without them they take the full
    // height below the images. The first is on the left, the second on the right.
    if (FArrowImages) {
        const Integer aw = FArrowImages->PngWidth();
        const Integer t = FShowCaptions ? bottom - FArrowImages->PngHeight() - 3 : top;
        Buttons[0].R = Rect(2, t, 2 + aw, bottom);
        Buttons[1].R = Rect(W - aw - 2, t, W - 2, bottom);
    } else {
        const Integer t = FShowCaptions ? bottom - 20 : top;
        Buttons[0].R = Rect(2, t, 9, bottom);
        Buttons[1].R = Rect(W - 9, t, W - 2, bottom);
    }
}

// ---- painting ----

bool TkxSkinToolBarEx::skinned() const { return FIndex != -1 && FSD && !FSD->Empty; }

bool TkxSkinToolBarEx::hasImage(Integer Index) const { return inList(FImages, Index); }

bool TkxSkinToolBarEx::lit(Integer Index) const {
    // Hovering and a held selection look the same, so two items can be lit at once.
    return Item(Index)->Active || (FHoldSelectedItem && Index == FItemIndex);
}

TColor TkxSkinToolBarEx::glowColor(const TkxSkinToolBarExItem& It) const {
    // Without a skin the standard glow colour is used, even for an item with its own; cursorColor
    // honours the item's colour in both cases.
    if (!skinned()) return kxImageGlowColor;
    if (It.UseCustomGlowColor()) return It.CustomGlowColor();
    return FSD->FSkinColors ? FSD->FSkinColors->FcHighLight : kxImageGlowColor;
}

TColor TkxSkinToolBarEx::cursorColor(const TkxSkinToolBarExItem& It) const {
    if (It.UseCustomGlowColor()) return It.CustomGlowColor();
    return skinned() && FSD->FSkinColors ? FSD->FSkinColors->FcHighLight : kxImageGlowColor;
}

void TkxSkinToolBarEx::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, B->Width(), B->Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(all);
    if (FShowBorder) {
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(all);
    }
    drawItems(C, B->Width(), B->Height());
}

void TkxSkinToolBarEx::CreateControlSkinImage(TBitmap* B) {
    // Without a border, just the skin's client area is spread over the whole bitmap, which leaves
    // the frame out.
    if (FShowBorder)
        TkxSkinCustomControl::CreateControlSkinImage(B);
    else
        CreateSkinBG(ClRect, Rect(0, 0, B->Width(), B->Height()), B, Picture, SkinRect, B->Width(), B->Height(),
                     StretchEffect, StretchType);
    drawItems(B->Canvas(), B->Width(), B->Height());
}

void TkxSkinToolBarEx::drawItems(TCanvas* C, Integer W, Integer H) {
    (void)W;
    if (!FImages) return;
    // The order matters: the scroll window decides which items are visible, and the layout places
    // just those. Doing both on each paint lets setters get by with a repaint request.
    CheckScroll();
    CalcItemRects();
    C->SetFont(Font());
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->IsVisible) drawItem(C, i, H);
    if (FScrollMax != 0) drawArrows(C);
}

void TkxSkinToolBarEx::drawItem(TCanvas* C, Integer Index, Integer H) {
    TkxSkinToolBarExItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    const bool on = lit(Index);
    const bool active = hasImage(it.ActiveImageIndex()), normal = hasImage(it.ImageIndex());
    if (on && FShowGlow) {
        const Integer source = active ? it.ActiveImageIndex() : normal ? it.ImageIndex() : -1;
        if (source == -1) return;
        TkxBitmap glow;
        MakeImageGlow(&glow, FImages, source, glowColor(it));
        // The upright glow must be drawn first, since Reflection3 alters the same bitmap for the
        // copy below. A glow extends past the image by its radius on each side, so the offset of
        // 10 fits a radius of 10, and the two have to change together.
        glow.Draw(C, R.Left - 10, R.Top - 10);
        glow.Reflection3();
        glow.Draw(C, R.Left - 10, R.Bottom - 10);
    }
    // A lit item without an active image falls back to its normal one.
    if (on && active) {
        FImages->Draw(C, R.Left, R.Top, it.ActiveImageIndex(), true);
        if (it.ReflectionActiveBitmap()) it.ReflectionActiveBitmap()->Draw(C, R.Left, R.Bottom);
    } else if (normal) {
        FImages->Draw(C, R.Left, R.Top, it.ImageIndex(), it.Enabled());
        if (it.ReflectionBitmap()) it.ReflectionBitmap()->Draw(C, R.Left, R.Bottom);
    }
    if (FShowCaptions) {
        const bool enabled = it.Enabled() && Enabled();
        TColor color;
        if (skinned() && FSD->FSkinColors) {
            const TkxSkinColors& sc = *FSD->FSkinColors;
            color = enabled ? sc.FcBtnText : MiddleColor(sc.FcBtnText, sc.FcBtnFace);
        } else {
            color = enabled ? clBtnText : clBtnShadow;
        }
        C->Font()->SetColor(color);
        C->Brush()->SetStyle(bsClear);
        // Half the spacing is added on each side, so neighbouring captions meet without
        // overlapping: with spacing of 10, items at 21 to 53 and 63 to 95 get text areas of 16 to
        // 58 and 58 to 100. Longer text ends in an ellipsis.
        RECT tr = Rect(R.Left - FItemSpacing / 2, R.Bottom + 10, R.Right + FItemSpacing / 2, H);
        // DrawText works on the raw device context, so the canvas must first select its font and
        // brush into it.
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        DrawText(C->Handle(), it.Caption(), -1, &tr, DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // In hold mode the marker stays with the selected item and does not follow the mouse.
    const bool cursorHere = FHoldSelectedItem ? Index == FItemIndex : it.Active;
    if (FShowActiveCursor && cursorHere) DrawBlurMarker(C, Rect(R.Left, H - 20, R.Right, H), cursorColor(it));
}

void TkxSkinToolBarEx::drawArrows(TCanvas* C) {
    if (FArrowImages && FArrowImages->Count() >= 2) {
        for (Integer k = 0; k < 2; ++k) {
            const TkxToolBarExArrow& a = Buttons[size_t(k)];
            Integer index = k;
            // Images 0 and 1 are the plain left and right arrows, 2 and 3 their hot versions. With
            // three images the left arrow changes under the mouse, while the right one keeps image
            // 1.
            if (a.MouseIn && FArrowImages->Count() > k + 2) index = k + 2;
            const Integer y = a.R.Top + (RectHeight(a.R) - FArrowImages->PngHeight()) / 2;
            FArrowImages->Draw(C, a.R.Left + 2, y, index, true);
        }
        return;
    }
    for (Integer k = 0; k < 2; ++k) {
        const TkxToolBarExArrow& a = Buttons[size_t(k)];
        TColor color;
        if (skinned())
            color = a.MouseIn ? FSkinActiveArrowColor : FSkinArrowColor;
        else
            color = a.MouseIn ? clBtnText : clBtnHighlight;
        DrawArrowImage(C, a.R, color, k == 0 ? 1 : 2);
    }
}

// ---- mouse ----

void TkxSkinToolBarEx::TestActive(Integer X, Integer Y) {
    const TkxHoverState::TChange change = ItemHost.Point(ItemAtPos(X, Y));
    if (FShowItemHints && FSkinHint && MouseInItem == -1) FSkinHint->HideHint();
    // Moves within the same item end here, which spares a repaint for each mouse message.
    if (change.Left == -1 && change.Entered == -1) return;
    if (!ItemHost.Tell(change)) return;
    RePaintItems();
    if (FShowHandPointCursor) SetCursor(MouseInItem != -1 ? crHandPoint : crDefault);
    if (FShowItemHints && FSkinHint && MouseInItem != -1) {
        FSkinHint->HideHint();
        const TkxSkinToolBarExItem* it = Item(MouseInItem);
        if (!it->Hint().empty()) {
            // The area handed to the hint is as wide as the item but as high as the whole bar, in
            // screen coordinates.
            const TPoint tl = ClientToScreen(Point(it->ItemRect.Left, 0));
            const TPoint br = ClientToScreen(Point(it->ItemRect.Right, Height()));
            FSkinHint->ActivateHint3(Rect(tl.X, tl.Y, br.X, br.Y), it->Hint(), Align() == alBottom);
        }
    }
}

// The point (-1, -1) lies outside the item rectangles, which start at 2 across and 10 down, so
// this has the effect of the mouse leaving.
void TkxSkinToolBarEx::UpdatedSelected() { TestActive(-1, -1); }

void TkxSkinToolBarEx::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
    if (FScrollMax == 0) return;
    bool changed = false;
    for (TkxToolBarExArrow& a : Buttons) {
        const bool in = PtInRect(a.R, Point(X, Y));
        if (in != a.MouseIn) {
            a.MouseIn = in;
            changed = true;
        }
    }
    // Both arrows are checked first, so moving straight from one to the other costs one repaint.
    if (changed) RePaintItems();
}

void TkxSkinToolBarEx::MouseLeave() {
    TkxSkinCustomControl::MouseLeave();
    TestActive(-1, -1);
}

void TkxSkinToolBarEx::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (FShowItemHints && FSkinHint) FSkinHint->HideHint();
    // In hold mode the press selects, and MouseUp then leaves the items alone; otherwise the
    // release does, so one click never selects twice.
    if (FHoldSelectedItem && Button == mbLeft) {
        const Integer i = ItemAtPos(X, Y);
        if (i != -1) SetItemIndex(i);
    }
}

void TkxSkinToolBarEx::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer i = ItemAtPos(X, Y);
    if (i != -1 && !FHoldSelectedItem) {
        SetItemIndex(i);
        return;
    }
    if (FScrollMax == 0) return;
    // Each release moves the window by one item within 0 to FScrollMax: with 6 items and room for
    // 4, the index goes from 0 to 1 to 2 and stops. The repaint brings the visible items up to
    // date.
    if (PtInRect(Buttons[0].R, Point(X, Y)) && FScrollIndex > 0) {
        --FScrollIndex;
        RePaintItems();
    } else if (PtInRect(Buttons[1].R, Point(X, Y)) && FScrollIndex < FScrollMax) {
        ++FScrollIndex;
        RePaintItems();
    }
}

} // namespace kx
