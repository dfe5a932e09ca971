// Menus as data: the item tree, captions with accelerators, short cuts,
// check marks and radio groups, and the short-cut dispatch a form runs on
// key presses. Nothing here draws: the library paints its own menus, so a
// pop-up only announces itself through OnPopup and the DoPopup hook.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Handles.h"

namespace kx {

class TBitmap;
class TCustomImageList;
class TBasicAction;
class TMenu;
class TMenuItem;
class TMenuActionLink;
struct TMessage;

// A short cut is a virtual-key code in the low byte and modifier bits above.
using TShortCut = Word;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

enum TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateValue>;

TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Ctrl+F1", "Alt+Enter"; an empty text for scNone.
String ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText; modifiers in any order, case ignored.
// Unknown text gives scNone.
TShortCut TextToShortCut(const String& Text);

// The accelerator of a caption: the character after the first single "&"
// ("&&" is a literal ampersand). Empty when there is none.
String GetHotkey(const String& Text);
String StripHotkey(const String& Text);
// Whether a character key is the accelerator of a caption (case ignored).
bool IsAccel(Word VK, const String& Str);

// The caption of a separator line.
inline const String cHotkeyPrefix = "&";
inline const String cLineCaption = "-";

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
enum TMenuAutoFlag { maAutomatic, maManual, maParent };
class TCanvas;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // The tree.
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TMenuItem* Items(Integer Index) const;
    TMenuItem* Parent() const { return FParent; }
    Integer MenuIndex() const;
    void SetMenuIndex(Integer Value);
    void Insert(Integer Index, TMenuItem* Item);
    void Add(TMenuItem* Item);
    void Add(const std::vector<TMenuItem*>& AItems);
    // Removes and frees the item at Index.
    void Delete(Integer Index);
    // Detaches an item without freeing it.
    void Remove(TMenuItem* Item);
    // Frees all sub-items.
    void Clear();
    Integer IndexOf(const TMenuItem* Item) const;
    // The sub-item whose caption (accelerator ignored) matches, case ignored.
    TMenuItem* Find(const String& ACaption) const;
    TMenu* GetParentMenu() const;
    bool IsLine() const { return FCaption == cLineCaption; }

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    Byte GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);
    bool HasBitmap() const { return FBitmap != nullptr; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value) { FHelpContext = Value; }
    // Unique per item, as the command id the system would send.
    Word Command() const { return FCommand; }

    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink; }

    TNotifyEvent OnClick;
    // Fired whenever a property that a menu painter shows changes.
    std::function<void(TObject* Sender, TMenuItem* Source, bool Rebuild)> OnChange;

    // Fires the action (when linked and OnClick is not overridden) or
    // OnClick; toggles Checked first for AutoCheck items.
    virtual void Click();
    // Asks a linked action to update this item's state.
    virtual void InitiateAction();
    void UpdateLinkedAction() override {
        if (FActionLink) InitiateAction();
    }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Form files store sub-items as children of their item.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void ReadState(TReader& Reader) override;
    // Hides separators that would start or end the menu or follow another
    // separator; true when something changed.
    bool RethinkLines();

    // For painters that let the application draw items.
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)> OnDrawItem;
    std::function<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)> OnMeasureItem;

protected:
    virtual void MenuChanged(bool Rebuild);
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void TurnSiblingsOff();

private:
    friend class TMenu;
    friend class TMenuActionLink;
    void DoActionChange(TObject* Sender);
    void SetParentMenu(TMenu* Menu);

    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    String FCaption;
    String FHint;
    TShortCut FShortCut = 0;
    bool FChecked = false;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    Byte FGroupIndex = 0;
    TMenuBreak FBreak = mbNone;
    Integer FImageIndex = -1;
    Integer FHelpContext = 0;
    Word FCommand = 0;
    TBitmap* FBitmap = nullptr;
    TMenuActionLink* FActionLink = nullptr;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Finds an item by command id or short cut anywhere in the tree.
    TMenuItem* FindItem(Integer Value, TFindItemKind Kind) const;
    // Runs the item whose short cut the key message (WM_KEYDOWN or
    // WM_SYSKEYDOWN, modifiers read from the keyboard state) names. A
    // disabled or hidden item (or one under a disabled parent) does not
    // take the key.
    virtual bool IsShortCut(TMessage& Message);
    // Clicks the item with this command id; false when there is none.
    bool DispatchCommand(Word ACommand);
    // Clicks the item with this short cut; false when there is none.
    bool DispatchShortCut(TShortCut AShortCut);

    // Announces changes of the tree to painters (the library's menu engine).
    std::function<void(TObject* Sender, TMenuItem* Source, bool Rebuild)> OnChange;
    TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuAutoFlag Value) { FAutoLineReduction = Value; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    friend class TMenuItem;
    virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);

private:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
    TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    bool AutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool Value) { FAutoMerge = Value; }
    // The window whose system menu bar shows this menu: it hears of every
    // change (CM_MENUCHANGED) to build its bar again.
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND Value) { FWindowHandle = Value; }

protected:
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;

private:
    bool FAutoMerge = false;
    HWND FWindowHandle = nullptr;
};

// The system's menu for an item's sub-items: visible items in order, lines
// as separators, sub-menus as MF_POPUP items, the short cut's text after a
// tab, each item's Command as its id. The caller destroys it.
HMENU CreateMenuHandle(TMenuItem* Item);

enum TPopupAlignment { paLeft, paRight, paCenter };
enum TTrackButton { tbRightButton, tbLeftButton };

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;

    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    TTrackButton TrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
    // The control (or other component) the menu was last popped up for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TPoint PopupPoint() const { return FPopupPoint; }

    // Fires OnPopup, updates the items' actions, runs DoPopup with the
    // screen point and fires OnClose once it returns. DoPopup shows the
    // system's pop-up menu and clicks the item picked; a painter overrides
    // it (returning when its menu closes).
    virtual void Popup(Integer X, Integer Y);
    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // The system's pop-up menu at the point, aligned by Alignment.
    virtual void DoPopup(Integer X, Integer Y);

private:
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
    TTrackButton FTrackButton = tbRightButton;
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{-1, -1};
};

// The modifier state of the keyboard, as the key messages' handlers see it.
TShiftState KeyboardStateToShiftState();
TShiftState KeyDataToShiftState(LPARAM KeyData);

// Value names for form files.
KX_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak);
KX_ENUM(TMenuAutoFlag, maAutomatic, maManual, maParent);
KX_ENUM(TPopupAlignment, paLeft, paRight, paCenter);
KX_ENUM(TTrackButton, tbRightButton, tbLeftButton);

} // namespace kx
