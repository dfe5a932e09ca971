// The menu ex: a drop-down grid of PNG images in the tool bar ex's style,
// opened at a point or centred on a tool bar ex above or below it. While it
// is open its window holds the mouse and watches the application's
// messages, handing on every one it does not consume.
#pragma once

#include <memory>

#include "excontrols/SkinExCtrlsToolBarEx.h"
#include "graphics/SkinObjectHost.h"
#include "graphics/kxpngimagelist.h"
#include "menus/SkinPopupLevelWindow.h"
#include "platform/classes/Collection.h"
#include "platform/controls/Forms.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TkxSkinMenuEx;
class TkxSkinMenuExPopupWindow;
class TkxSkinHint;

class TkxSkinMenuExItem : public TCollectionItem {
public:
    explicit TkxSkinMenuExItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value) { FImageIndex = Value; }
    Integer ActiveImageIndex() const { return FActiveImageIndex; }
    virtual void SetActiveImageIndex(Integer Value) { FActiveImageIndex = Value; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool UseCustomGlowColor() const { return FUseCustomGlowColor; }
    void SetUseCustomGlowColor(bool Value) { FUseCustomGlowColor = Value; }
    TColor CustomGlowColor() const { return FCustomGlowColor; }
    void SetCustomGlowColor(TColor Value) { FCustomGlowColor = Value; }

    TNotifyEvent OnClick;

    // The item's cell in the grid window, set when the window is built.
    TRect ItemRect{};
    // Kept with the item; nothing reads it.
    TColor FColor = 0;

private:
    Integer FImageIndex = -1;
    Integer FActiveImageIndex = -1;
    String FHint;
    bool FUseCustomGlowColor = false;
    TColor FCustomGlowColor = kxImageGlowColor;
};

class TkxSkinMenuExItems : public TCollectionOf<TkxSkinMenuExItem> {
public:
    explicit TkxSkinMenuExItems(TkxSkinMenuEx* AMenuEx);
    TkxSkinMenuEx* MenuEx() const { return FMenuEx; }

private:
    TkxSkinMenuEx* FMenuEx;
};

class TkxSkinMenuEx : public TComponent {
public:
    explicit TkxSkinMenuEx(TComponent* AOwner);
    ~TkxSkinMenuEx() override;

    bool ShowActiveCursor() const { return FShowActiveCursor; }
    void SetShowActiveCursor(bool Value) { FShowActiveCursor = Value; }
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value) { FShowGlow = Value; }
    TkxPngImageList* Images() const { return FImages; }
    void SetImages(TkxPngImageList* Value);
    TkxSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TkxSkinHint* Value);
    bool ShowHints() const { return FShowHints; }
    void SetShowHints(bool Value) { FShowHints = Value; }
    TkxSkinMenuExItems* Items() const { return FItems.get(); }
    // Copies the given collection.
    void SetItems(TkxSkinMenuExItems* Value) { FItems->Assign(Value); }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    // Copies the given font.
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    Integer ColumnsCount() const { return FColumnsCount; }
    // Values outside 1 .. 50 are ignored.
    void SetColumnsCount(Integer Value);
    TkxSkinData* SkinData() const { return FSD; }
    // The grid reads its skin each time it opens.
    void SetSkinData(TkxSkinData* Value) { FSD.Set(Value); }
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) { FAlphaBlendValue = Value; }
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    // The item at ItemIndex, nil outside the items.
    TkxSkinMenuExItem* GetSelectedItem() const;

    TNotifyEvent OnItemClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnMenuPopup;
    TNotifyEvent OnMenuClose;
    // For owning controls: fired just before OnMenuClose and OnChange.
    TNotifyEvent OnInternalChange;
    TNotifyEvent OnInternalMenuClose;

    // Opens the grid with its top-left at (X, Y), or, when opened at a bar,
    // centred on the bar; an open grid closes first without a choice.
    // Without images nothing opens (OnMenuPopup has fired).
    void Popup(Integer X, Integer Y);
    void Popup(TkxSkinToolBarEx* AToolBarEx);
    // Closes an open grid without a choice.
    void Hide();
    // Ends an opening (the window calls it as it hides): the window is let
    // go, the bar told, the closing events fired, then with a choice the
    // item's and the menu's click and, when the index moved, the change.
    void ProcessEvents(bool AChosen);

    // The open grid window, null while closed.
    TkxSkinMenuExPopupWindow* PopupWindow() const { return FPopupWindow; }
    // The bar the grid was opened at, nil after it closes.
    TkxSkinToolBarEx* ToolBarEx() const { return FToolBarEx; }

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void relink(TComponent* Old, TComponent* New);

    bool FShowGlow = true;
    bool FShowActiveCursor = true;
    TkxPngImageList* FImages = nullptr;
    std::unique_ptr<TkxSkinMenuExItems> FItems;
    Integer FItemIndex = -1;
    Integer FColumnsCount = 1;
    TkxSkinDataLink FSD{this};
    TkxSkinMenuExPopupWindow* FPopupWindow = nullptr;
    Integer FOldItemIndex = -1;
    bool FAlphaBlend = false;
    bool FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    TkxSkinHint* FSkinHint = nullptr;
    bool FShowHints = true;
    TkxSkinToolBarEx* FToolBarEx = nullptr;
    // Cleared by the destructor: an event handler may free the menu.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The grid's window: lays out, places, paints and navigates the menu's
// items. While open it hands on every application message it does not
// consume.
class TkxSkinMenuExPopupWindow : public TkxSkinGridPopupWindow {
    KX_MESSAGE_MAP(TkxSkinMenuExPopupWindow, TkxSkinGridPopupWindow)

public:
    explicit TkxSkinMenuExPopupWindow(TkxSkinMenuEx* AMenuEx);

    // Builds, places (R in screen coordinates), shows, fades in, then
    // watches the application's messages and holds the mouse.
    void Show(const TRect& R);
    void CreateMenu();
    // The item whose cell holds P, or -1.
    Integer ItemAtPos(const TPoint& P) const;
    void ProcessKey(Integer KeyCode);
    void NewAppMessage(MSG& Msg, bool& Handled) override;

    TkxSkinMenuEx* MenuEx = nullptr;
    bool FSkinSupport = false;
    TkxObjectHost<TkxSkinMenuExItem> ItemHost;
    Integer& MouseInItem = ItemHost.Hot;
    Integer& OldMouseInItem = ItemHost.Old;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    void WMEraseBkgnd(TMessage& Message);

    TkxSkinHint* itemHint() const override;
    void closed(bool AChoice) override;
    void chooseItem(Integer Index) override;
    Integer itemAt(const TPoint& P) const override { return ItemAtPos(P); }
    TkxHoverState& hover() override { return ItemHost; }
    void ownerGone() override { MenuEx = nullptr; }

private:
    friend class TkxSkinMenuEx;
    TkxDataSkinPopupWindow* record() const;
    bool skinSupport() const;
    Integer count() const;
    TkxSkinMenuExItem* item(Integer Index) const;
    bool hasImage(Integer Index) const;
    TColor glowColor(const TkxSkinMenuExItem& It) const;
    TColor cursorColor(const TkxSkinMenuExItem& It) const;
    void testActive(const TPoint& P);
};

} // namespace kx
