// The buttons bar: a skinned panel listing sections as full-width buttons,
// those up to the open one at the top and the later ones at the bottom,
// with the open section's items between them, one item button per row,
// scrolled by two small buttons when they do not fit. Sections and items
// are collections stored with the form; the buttons are rebuilt from them.
#pragma once

#include <vector>

#include "platform/classes/Collection.h"
#include "controls/SkinCtrlsPanel.h"

namespace kx {

class TkxSkinButtonsBar;
class TkxButtonBarSection;

// What an item and a section share: text, hint, image, place of the image,
// tag, enabled state and the click events; a change of any but the hint
// and the tag marks the entry changed.
class TkxButtonBarEntry : public TCollectionItem {
public:
    explicit TkxButtonBarEntry(TCollection* Collection) : TCollectionItem(Collection) {}
    // Text, ImageIndex, both events, Tag, Margin, Spacing and Enabled; not
    // the hint.
    void Assign(TPersistent* Source) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const String& Text() const { return FText; }
    void SetText(const String& Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    String GetDisplayName() const override;

private:
    bool FEnabled = true;
    String FText;
    String FHint;
    Integer FImageIndex = 0;
    Integer FTag = 0;
    Integer FMargin = -1;
    Integer FSpacing = 1;
};

class TkxButtonBarItem : public TkxButtonBarEntry {
public:
    explicit TkxButtonBarItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    TkxButtonLayout Layout() const { return FLayout; }
    void SetLayout(TkxButtonLayout Value);

private:
    TkxButtonLayout FLayout = blGlyphTop;
};

class TkxButtonBarItems : public TCollectionOf<TkxButtonBarItem> {
public:
    explicit TkxButtonBarItems(TkxButtonBarSection* Section);
    TkxButtonBarSection* Section() const { return FSection; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxButtonBarSection* FSection;
};

class TkxButtonBarSection : public TkxButtonBarEntry {
public:
    explicit TkxButtonBarSection(TCollection* Collection);
    ~TkxButtonBarSection() override;

    TkxButtonBarItems* Items() const { return FItems.get(); }
    void SetItems(TkxButtonBarItems* Value) { FItems->Assign(Value); }
    // Tells the bar this section changed.
    void ItemsChanged() { Changed(false); }

private:
    std::unique_ptr<TkxButtonBarItems> FItems;
};

class TkxButtonBarSections : public TCollectionOf<TkxButtonBarSection> {
public:
    explicit TkxButtonBarSections(TkxSkinButtonsBar* Bar);
    TkxSkinButtonsBar* Bar() const { return FBar; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TkxSkinButtonsBar* FBar;
};

// A section's full-width button.
class TkxSectionButton : public TkxSkinSpeedButton {
    KX_MESSAGE_MAP(TkxSectionButton, TkxSkinSpeedButton)

    TkxSectionButton(TComponent* AOwner, TkxSkinButtonsBar* AButtonsBar, Integer AIndex);
    Integer FItemIndex;
    TkxSkinButtonsBar* FButtonsBar;
    void ButtonClick() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
};

// One item of the open section.
class TkxSectionItem : public TkxSkinSpeedButton {
    KX_MESSAGE_MAP(TkxSectionItem, TkxSkinSpeedButton)

    TkxSectionItem(TComponent* AOwner, TkxSkinButtonsBar* AButtonsBar, Integer ASectionIndex, Integer AIndex,
                   bool AWebStyle);
    Integer FItemIndex;
    TkxSkinButtonsBar* FButtonsBar;
    Integer FSectionIndex;
    bool FWebStyle;
    void ButtonClick() override;
    void SetTempTransparent(bool Value) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void Paint() override;
};

class TkxSkinButtonsBar : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinButtonsBar, TkxSkinPanel)

    explicit TkxSkinButtonsBar(TComponent* AOwner);
    ~TkxSkinButtonsBar() override;

    bool ItemGlowEffect() const { return FItemGlowEffect; }
    void SetItemGlowEffect(bool Value) { FItemGlowEffect = Value; }
    bool ShowSelectedItem() const { return FShowSelectedItem; }
    void SetShowSelectedItem(bool Value) { FShowSelectedItem = Value; }
    bool WebStyle() const { return FWebStyle; }
    void SetWebStyle(bool Value) { FWebStyle = Value; }
    bool ShowItemHint() const { return FShowItemHint; }
    void SetShowItemHint(bool Value) { FShowItemHint = Value; }
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    TFont* DefaultSectionFont() const { return FDefaultSectionFont.get(); }
    void SetDefaultSectionFont(TFont* Value) { FDefaultSectionFont->Assign(Value); }
    TFont* DefaultItemFont() const { return FDefaultItemFont.get(); }
    void SetDefaultItemFont(TFont* Value) { FDefaultItemFont->Assign(Value); }
    Integer DefaultButtonHeight() const { return FDefaultButtonHeight; }
    void SetDefaultButtonHeight(Integer Value);
    const String& SectionButtonSkinDataName() const { return FSectionButtonSkinDataName; }
    void SetSectionButtonSkinDataName(const String& Value) { FSectionButtonSkinDataName = Value; }
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value);
    bool ItemsTransparent() const { return FItemsTransparent; }
    void SetItemsTransparent(bool Value);
    TCustomImageList* ItemImages() const { return FItemImages; }
    void SetItemImages(TCustomImageList* Value);
    TCustomImageList* SectionImages() const { return FSectionImages; }
    void SetSectionImages(TCustomImageList* Value);
    TkxButtonBarSections* Sections() const { return FSections.get(); }
    void SetSections(TkxButtonBarSections* Value) { FSections->Assign(Value); }
    Integer SectionIndex() const { return FSectionIndex; }
    void SetSectionIndex(Integer Value);

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

    void OpenSection(Integer Index);
    void AddItem(Integer ASectionIndex, TkxButtonBarItem* AItem);
    void InsertItem(Integer AItemIndex, Integer ASectionIndex, TkxButtonBarItem* AItem);
    void DeleteItem(Integer AItemIndex, Integer ASectionIndex);
    void SetItemIndex(Integer ASectionIndex, Integer AItemIndex);
    Integer GetItemIndex() const { return FItemIndex; }
    void ScrollUp();
    void ScrollDown();
    void UpdateSections();
    void UpdateSection(Integer Index);
    void UpDateSectionButtons();
    void UpdateItems();
    void CheckVisibleItems();
    void ArangeItems();
    void ClearItems();
    void ClearSections();

    void SetSkinData(TkxSkinData* Value) override;
    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TkxSkinPanel* ItemsPanel() const { return FItemsPanel; }
    TkxSkinButton* UpButton() const { return FUpButton; }
    TkxSkinButton* DownButton() const { return FDownButton; }
    const std::vector<TkxSectionButton*>& SectionButtons() const { return FSectionButtons; }
    const std::vector<TkxSectionItem*>& SectionItems() const { return FSectionItems; }
    Integer TopIndex = 0;
    Integer VisibleCount = 0;

protected:
    friend class TkxSectionItem;
    friend class TkxSectionButton;
    void CreateWnd() override;
    void ShowUpButton();
    void ShowDownButton();
    void HideUpButton();
    void HideDownButton();
    // The image of a section or item: the list and index when the index is
    // not -1 and lies inside the list, else none.
    static void TakeImage(TkxSkinSpeedButton* B, TCustomImageList* List, Integer Index);
    // The item chosen by a click, kept (and shown pressed again after a
    // skin change with ShowSelectedItem).
    void ItemChosen(Integer Index) { FItemIndex = Index; }

private:
    bool Ready() const;
    TkxSkinButton* NewScrollButton(const char* Glyph, bool Up);

    bool FItemGlowEffect = false;
    bool FShowSelectedItem = false;
    bool FWebStyle = false;
    bool FShowItemHint = true;
    bool FShowButtons = true;
    std::unique_ptr<TFont> FDefaultSectionFont, FDefaultItemFont;
    TkxSkinButton* FUpButton = nullptr;
    TkxSkinButton* FDownButton = nullptr;
    Integer FItemHeight = 60;
    bool FItemsTransparent = true;
    TkxSkinPanel* FItemsPanel = nullptr;
    std::unique_ptr<TkxButtonBarSections> FSections;
    Integer FSectionIndex = 0;
    TCustomImageList* FItemImages = nullptr;
    TCustomImageList* FSectionImages = nullptr;
    String FSectionButtonSkinDataName = "toolbutton";
    Integer FDefaultButtonHeight = 25;
    Integer FItemIndex = -1;
    std::vector<TkxSectionButton*> FSectionButtons;
    std::vector<TkxSectionItem*> FSectionItems;
    bool FDestroying = false;
};

} // namespace kx
