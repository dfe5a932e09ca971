// Skinned menus. The image-grid menu: a drop-down grid of an image list's
// pictures with optional caption rows, remembering the chosen item.
#pragma once

#include <memory>

#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "graphics/SkinObjectHost.h"
#include "menus/SkinPopupLevelWindow.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TkxSkinImagesMenu;
class TkxSkinImagesMenuPopupWindow;
class TkxDataSkinPopupWindow;
class TkxDataSkinLabelControl;
class TkxDataSkinCustomControl;
class TkxSkinHint;

class TkxImagesMenuItem : public TCollectionItem {
public:
    explicit TkxImagesMenuItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    // A full-width row with image and caption.
    bool Button() const { return FButton; }
    void SetButton(bool Value) { FButton = Value; }
    // A full-width caption row the mouse cannot choose.
    bool Header() const { return FHeader; }
    void SetHeader(bool Value) { FHeader = Value; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageIndex = Value; }
    TNotifyEvent OnClick;

    // In the grid window's client coordinates, set by its layout.
    TRect ItemRect{};
    // Not used by the menu; the colour pickers keep a swatch's colour here.
    TColor FColor = 0;

private:
    bool FButton = false;
    bool FHeader = false;
    String FCaption;
    String FHint;
    Integer FImageIndex = -1;
};

class TkxImagesMenuItems : public TCollectionOf<TkxImagesMenuItem> {
public:
    explicit TkxImagesMenuItems(TkxSkinImagesMenu* AMenu);
    TkxImagesMenuItem* GetItem(Integer Index) const { return Items(Index); }
    void SetItem(Integer Index, TkxImagesMenuItem* Value) { SetItems(Index, Value); }
    TkxSkinImagesMenu* ImagesMenu() const { return FImagesMenu; }

private:
    TkxSkinImagesMenu* FImagesMenu;
};

class TkxSkinImagesMenu : public TComponent {
public:
    explicit TkxSkinImagesMenu(TComponent* AOwner);
    ~TkxSkinImagesMenu() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The skinned hint component that shows item hints.
    TkxSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TkxSkinHint* Value);
    bool ShowHints() const { return FShowHints; }
    void SetShowHints(bool Value) { FShowHints = Value; }
    TkxImagesMenuItems* ImagesItems() const { return FImagesItems.get(); }
    // Copies the given collection.
    void SetImagesItems(TkxImagesMenuItems* Value);
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    // Copies the given font.
    void SetDefaultFont(TFont* Value);
    Integer ColumnsCount() const { return FColumnsCount; }
    // Values outside 1 .. 50 are ignored.
    void SetColumnsCount(Integer Value);
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    bool ShowSelectedItem() const { return FShowSelectedItem; }
    void SetShowSelectedItem(bool Value) { FShowSelectedItem = Value; }
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) { FAlphaBlendValue = Value; }

    // The item at ItemIndex, nil when ItemIndex lies outside the items.
    TkxImagesMenuItem* GetSelectedItem() const;
    TkxImagesMenuItem* SelectedItem() const { return GetSelectedItem(); }

    TNotifyEvent OnItemClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnMenuPopup;
    TNotifyEvent OnMenuClose;
    // For the library's own buttons: fired just before OnChange and OnMenuClose.
    TNotifyEvent OnInternalChange;
    TNotifyEvent OnInternalMenuClose;

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Opens the grid below the screen rectangle R (above it when there is
    // no room below); an open grid closes first without a choice. Opens
    // nothing without images (OnMenuPopup has fired).
    void PopupFromRect(const TRect& R);
    void Popup(Integer X, Integer Y) { PopupFromRect(Rect(X, Y, X, Y)); }
    // Closes an open grid without a choice.
    void Hide();
    // Ends an opening: the window is let go (freed once its own handling
    // has returned), the closing events fire, then, with a choice, the
    // item's and the menu's click and, when the index moved, the change.
    void ProcessEvents(bool AChoice);
    // The open grid window, null while closed.
    TkxSkinImagesMenuPopupWindow* PopupWindow() const { return FPopupWindow; }

private:
    void relink(TComponent* Old, TComponent* New);

    TkxSkinImagesMenuPopupWindow* FPopupWindow = nullptr;
    Integer FOldItemIndex = -1;
    // Cleared by the destructor: an event handler may free the menu.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);

    TCustomImageList* FImages = nullptr;
    TkxSkinHint* FSkinHint = nullptr;
    TkxSkinDataLink FSD{this};
    bool FShowHints = true;
    std::unique_ptr<TkxImagesMenuItems> FImagesItems;
    Integer FItemIndex = -1;
    bool FUseSkinFont = true;
    std::unique_ptr<TFont> FDefaultFont;
    Integer FColumnsCount = 1;
    bool FShowSelectedItem = true;
    bool FAlphaBlend = false;
    bool FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
};

// The grid's pop-up window: lays out, paints and navigates the menu's
// items.
class TkxSkinImagesMenuPopupWindow : public TkxSkinGridPopupWindow {
    KX_MESSAGE_MAP(TkxSkinImagesMenuPopupWindow, TkxSkinGridPopupWindow)

public:
    explicit TkxSkinImagesMenuPopupWindow(TkxSkinImagesMenu* AOwner);

    void Show(const TRect& PopupRect);
    void CreateMenu();
    void AssignItemRects();
    TRect GetItemRect(Integer Index) const;
    // The item (not a header) whose rectangle holds P, edges included; -1.
    Integer GetItemFromPoint(const TPoint& P) const;
    void TestActive(Integer X, Integer Y);
    void FindUp();
    void FindDown();
    void FindLeft();
    void FindRight();
    void ProcessKey(Integer KeyCode);
    void DrawItems(Integer ActiveIndex, Integer SelectedIndex, TCanvas* C);
    void DrawItemCaption(const String& S, const TRect& R, TCanvas* C, bool AActive, bool ADown);
    void DrawActiveItem(const TRect& R, TCanvas* C, bool ADown);
    TkxDataSkinLabelControl* GetLabelDataControl() const;
    void SetMenuWindowRegion();
    void HookApp() { hookApp(); }
    void UnHookApp() { unhookApp(); }
    void NewAppMessage(MSG& Msg, bool& Handled) override;

    TkxSkinImagesMenu* ImagesMenu = nullptr;
    bool FSkinSupport = false;
    // The items' hover; the names below are its state.
    TkxObjectHost<TkxImagesMenuItem> ItemHost;
    Integer& MouseInItem = ItemHost.Hot;
    Integer& OldMouseInItem = ItemHost.Old;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseLeave(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);

    TkxSkinHint* itemHint() const override;
    void closed(bool AChoice) override;
    void chooseItem(Integer Index) override;
    Integer itemAt(const TPoint& P) const override { return GetItemFromPoint(P); }
    TkxHoverState& hover() override { return ItemHost; }
    void ownerGone() override { ImagesMenu = nullptr; }

private:
    friend class TkxSkinImagesMenu;
    TkxDataSkinPopupWindow* record() const;
    TkxDataSkinCustomControl* buttonRecord() const;
    TkxImagesMenuItem* item(Integer Index) const;
    Integer count() const;
    bool isHeader(Integer Index) const;
};

} // namespace kx
