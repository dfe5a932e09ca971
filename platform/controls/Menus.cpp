/*
 * Holds a menu as a tree of items under one root item per menu, with no drawing. A change to an
 * item runs up through its ancestors' OnChange handlers to the menu at the top, which passes it on
 * to whoever paints. In the other direction, a command id or key press is searched for depth first
 * through the tree and ends in the item's Click, which runs its OnClick or linked action. Linked
 * actions push their state into the items, and are asked to refresh it before a short cut runs or
 * a pop-up opens. Short cuts and captions are converted by free functions that share one naming of
 * keys.
 */
#include "platform/controls/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Encoding.h"
#include "platform/win/Windows.h"

namespace kx {

// ---------------------------------------------------------------------------
// Short cuts

TShortCut ShortCut(Word Key, TShiftState Shift) {
    // The modifier flags live in the high byte, so a key code reaching into it would be read as
    // modifiers; it gives scNone instead. Ctrl with key 0x53 gives 0x53 | 0x4000 = 0x4053.
    if ((Key & 0xFF00) != 0) return scNone;
    TShortCut result = Key;
    if (Shift.Contains(ssShift)) result |= scShift;
    if (Shift.Contains(ssCtrl)) result |= scCtrl;
    if (Shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

// Splits what ShortCut packed: 0x6053 gives Key 0x53 with ssShift and ssCtrl. High-byte bits other
// than the three flags are dropped.
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

namespace {

// Names of the keys that are not a letter, digit or function key, as the
// US keyboard labels them.
struct TKeyName {
    Byte Key;
    const char* Name;
};
// Names must stay distinct when case is ignored, since TextToShortCut settles for the lowest key
// code whose name matches.
constexpr TKeyName kKeyNames[] = {
    {0x08, "BkSp"},  {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"}, {0x21, "PgUp"},
    {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"},
    {0x28, "Down"},  {0x2D, "Ins"},   {0x2E, "Del"},   {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"},
    {0x6E, "Num Del"}, {0x6F, "Num /"}, {0xBA, ";"},   {0xBB, "="},     {0xBC, ","},     {0xBD, "-"},
    {0xBE, "."},     {0xBF, "/"},     {0xC0, "`"},     {0xDB, "["},     {0xDC, "\\"},    {0xDD, "]"},
    {0xDE, "'"},
};

// Digits and capital letters have key codes equal to their characters. The other ranges are
// offsets: 0x63 - 0x60 gives "Num 3", and 0x70 - 0x6F gives "F1", up to 0x87 for "F24". An empty
// result means the key has no name, and callers treat it as no short cut.
String KeyName(Byte key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, static_cast<char>(key));
    if (key >= 0x60 && key <= 0x69) return "Num " + std::to_string(key - 0x60);
    if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x6F);
    for (const auto& k : kKeyNames)
        if (k.Key == key) return k.Name;
    return {};
}

// Compares byte by byte. The casts matter because std::tolower is undefined for negative values,
// which a plain char may hold for bytes above 0x7F.
bool SameText(const String& a, const String& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Text is changed only on a match, so the caller can try one prefix after another on the same
// string.
bool TakePrefix(String& text, const char* prefix) {
    String p(prefix);
    if (text.size() < p.size() || !SameText(text.substr(0, p.size()), p)) return false;
    text.erase(0, p.size());
    return true;
}

} // namespace

// Modifiers come out in the fixed order Shift, Ctrl, Alt, whatever order they were typed in:
// 0x6053 gives "Shift+Ctrl+S". A key without a name gives an empty text even when modifiers are
// set.
String ShortCutToText(TShortCut ShortCut) {
    String name = KeyName(static_cast<Byte>(ShortCut & 0xFF));
    if (name.empty()) return {};
    String result;
    if (ShortCut & scShift) result += "Shift+";
    if (ShortCut & scCtrl) result += "Ctrl+";
    if (ShortCut & scAlt) result += "Alt+";
    return result + name;
}

// Strips modifiers until none is left, then looks up the rest as a key name. "ctrl+shift+f1"
// collects 0x4000 | 0x2000, leaves "f1", finds key 0x70 and returns 0x6070.
TShortCut TextToShortCut(const String& Text) {
    String text = Text;
    TShortCut shift = 0;
    for (;;) {
        if (TakePrefix(text, "Shift+")) shift |= scShift;
        else if (TakePrefix(text, "Ctrl+")) shift |= scCtrl;
        else if (TakePrefix(text, "Alt+")) shift |= scAlt;
        else break;
    }
    // Modifiers alone, such as "Ctrl+", name no key.
    if (text.empty()) return scNone;
    // Runs KeyName over the codes instead of keeping a reverse table, so both directions stay in
    // step when a name is added. The counter is an Integer because a Byte could never pass 0xFF to
    // end the loop.
    for (Integer key = 0x08; key <= 0xFF; ++key) {
        String name = KeyName(static_cast<Byte>(key));
        if (!name.empty() && SameText(name, text)) return static_cast<TShortCut>(key | shift);
    }
    return scNone;
}

// ---------------------------------------------------------------------------
// Accelerators

String GetHotkey(const String& Text) {
    // The bound leaves out the last byte: an "&" with nothing after it marks no accelerator.
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != '&') continue;
        // Both halves of "&&" are skipped, or the second would be taken for a prefix: "Save &&
        // &Exit" gives "E", not a space.
        if (Text[i + 1] == '&') {
            ++i;
            continue;
        }
        // One code point: a whole sequence, or a malformed byte alone.
        return Text.substr(i + 1, UTF8CharLength(Text, i + 1));
    }
    return {};
}

// Turns "Save && &Exit" into "Save & Exit". A single "&" is dropped, also at the very end of the
// text.
String StripHotkey(const String& Text) {
    String result;
    result.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '&') {
            if (i + 1 < Text.size() && Text[i + 1] == '&') {
                result += '&';
                ++i;
            }
            continue;
        }
        result += Text[i];
    }
    return result;
}

bool IsAccel(Word VK, const String& Str) {
    String hot = GetHotkey(Str);
    // Only one-byte accelerators can match, so a caption whose accelerator is a multi-byte UTF-8
    // sequence gives false. The limit on VK also keeps the argument of std::tolower in its valid
    // range.
    if (hot.size() != 1 || VK > 0xFF) return false;
    return std::tolower(static_cast<unsigned char>(hot[0])) == std::tolower(static_cast<int>(VK));
}

// GetKeyState sets the high bit of its signed result while a key is down, hence the tests for a
// negative value.
TShiftState KeyboardStateToShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s = KeyboardStateToShiftState();
    // Bit 29 of the key data is the context code: Alt was down.
    if (KeyData & 0x20000000) s.Include(ssAlt);
    return s;
}

// ---------------------------------------------------------------------------
// TMenuItem

namespace {
// Shared by the items of all menus, not counted per menu. It is raised before use, so the first
// item gets 1.
Word gNextCommand = 0;
Word NewCommand() {
    // Command ids wrap inside 1..0xFFFF like the system's; 0 means none.
    if (++gNextCommand == 0) gNextCommand = 1;
    return gNextCommand;
}
} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NewCommand()) {}

// The item leaves its parent while its sub-items are still attached, so Remove clears the menu
// link through the whole subtree. Each sub-item is then taken off the list and loses its FParent
// before it is deleted; otherwise its own destructor would call Remove on the list being emptied
// here.
TMenuItem::~TMenuItem() {
    Destroying();
    if (FParent) FParent->Remove(this);
    while (!FItems.empty()) {
        TMenuItem* last = FItems.back();
        FItems.pop_back();
        last->FParent = nullptr;
        delete last;
    }
    delete FActionLink;
    FActionLink = nullptr;
    delete FBitmap;
}

TMenuItem* TMenuItem::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

Integer TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// Value is the final position, clamped to the list. Moving A to 2 in A, B, C first leaves B, C,
// and inserting at 2 gives B, C, A. The parent is kept in a local because Remove clears FParent. A
// move is announced by both Remove and Insert, so listeners briefly see the tree without the item.
void TMenuItem::SetMenuIndex(Integer Value) {
    if (!FParent) return;
    TMenuItem* parent = FParent;
    Integer count = parent->Count();
    Value = std::clamp(Value, 0, count - 1);
    if (Value == MenuIndex()) return;
    parent->Remove(this);
    parent->Insert(Value, this);
}

// Takes a detached item into the tree; a null one is ignored. An item that has a parent must be
// removed from it first.
void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    // Refuses the item itself or one of its ancestors, which would close a loop. The check above
    // misses the topmost ancestor, as that one has no parent.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw EMenuError("Menu inserted twice");
    // An index outside 0..Count() appends instead of failing.
    if (Index < 0 || Index > Count()) Index = Count();
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Item->SetParentMenu(FMenu);
    // A checked radio item that arrives wins over the one already checked in its group. This needs
    // FParent, so it comes after the link is set.
    if (Item->FRadioItem && Item->FChecked) Item->TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Add(const std::vector<TMenuItem*>& AItems) {
    for (TMenuItem* item : AItems) Add(item);
}

// Removing first means listeners are told while the item still exists, and its destructor finds no
// parent to leave.
void TMenuItem::Delete(Integer Index) {
    TMenuItem* item = Items(Index);
    Remove(item);
    delete item;
}

// Throws when Item is not a direct sub-item, null included. The caller is left holding the
// detached item. No change is announced while this item is itself being destroyed.
void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) throw EMenuError("Sub-menu is not in menu");
    FItems.erase(it);
    Item->FParent = nullptr;
    Item->SetParentMenu(nullptr);
    if (!ComponentState().Contains(csDestroying)) MenuChanged(true);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) Delete(Count() - 1);
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Searches direct sub-items only and returns the first match; "&Open" and "open" find the same
// item.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
    String wanted = StripHotkey(ACaption);
    for (TMenuItem* item : FItems)
        if (SameText(StripHotkey(item->FCaption), wanted)) return item;
    return nullptr;
}

// Reads the link of the topmost item, so the result is null for a tree that is not in a menu.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* top = this;
    while (top->FParent) top = top->FParent;
    return top->FMenu;
}

void TMenuItem::SetParentMenu(TMenu* Menu) {
    FMenu = Menu;
    for (TMenuItem* item : FItems) item->SetParentMenu(Menu);
}

// Tells this item's listener first, then each ancestor's from the inside out, then the menu.
// Sender changes at each step while Source stays this item. Insert and Remove call it on the
// parent, so Source is then the parent and not the item moved.
void TMenuItem::MenuChanged(bool Rebuild) {
    if (OnChange) OnChange(this, this, Rebuild);
    for (TMenuItem* p = FParent; p; p = p->FParent)
        if (p->OnChange) p->OnChange(p, this, Rebuild);
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(menu, this, Rebuild);
}

void TMenuItem::SetCaption(const String& Value) {
    // Returning early on an equal value matters because ActionChange sends all of an action's
    // properties at each change; without it each one would announce a change.
    if (FCaption == Value) return;
    FCaption = Value;
    MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (FShortCut == Value) return;
    FShortCut = Value;
    MenuChanged(true);
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    // FChecked is already set here. The siblings are switched off through SetChecked(false), which
    // announces each change but goes no further, since only a true value clears siblings.
    // Unchecking a radio item leaves its group with none checked.
    if (Value && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (FRadioItem == Value) return;
    FRadioItem = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetGroupIndex(Byte Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    // Compares with the new group, so a checked radio item that moves into a group takes over its
    // check mark.
    if (FChecked && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

// A radio group is the radio items under the same parent with the same GroupIndex; other checked
// items are left alone.
void TMenuItem::TurnSiblingsOff() {
    if (!FParent) return;
    for (TMenuItem* item : FParent->FItems)
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex) item->SetChecked(false);
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    MenuChanged(true);
}

void TMenuItem::SetDefault(bool Value) {
    if (FDefault == Value) return;
    // Only one default item per sub-menu.
    if (Value && FParent)
        for (TMenuItem* item : FParent->FItems)
            if (item != this) item->FDefault = false;
    // The siblings above lost their flag without a notice of their own; the one rebuild announced
    // below has to cover them.
    FDefault = Value;
    MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak Value) {
    if (FBreak == Value) return;
    FBreak = Value;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    MenuChanged(true);
}

// Creates the bitmap on first use, after which HasBitmap() is true. Ask HasBitmap() first when
// only testing.
TBitmap* TMenuItem::Bitmap() {
    if (!FBitmap) FBitmap = new TBitmap();
    return FBitmap;
}

void TMenuItem::SetBitmap(TBitmap* Value) {
    if (!Value) {
        delete FBitmap;
        FBitmap = nullptr;
    } else {
        Bitmap()->Assign(Value);
    }
    MenuChanged(true);
}

void TMenuItem::SetHint(const String& Value) { FHint = Value; }

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Null drops the link but leaves the properties copied from the action as they are. Otherwise an
// existing link is reused for the new action.
void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        return;
    }
    if (!FActionLink) FActionLink = new TMenuActionLink(this);
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) { DoActionChange(Sender); };
    // While a form is loading, CheckDefaults is true, so values the item already holds are not
    // overwritten by the action's.
    ActionChange(Value, ComponentState().Contains(csLoading));
    // Asks to hear of the action's end, which Notification answers by dropping the link.
    Value->FreeNotification(this);
}

void TMenuItem::DoActionChange(TObject* Sender) {
    if (FActionLink && Sender == FActionLink->Action()) ActionChange(Sender, false);
}

// With CheckDefaults, a property follows the action only while it still has its default. An item
// captioned "Open" keeps that during loading, but a later change of the action replaces it.
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || AutoCheck() == false) SetAutoCheck(action->AutoCheck());
    if (!CheckDefaults || Caption().empty()) SetCaption(action->Caption());
    if (!CheckDefaults || !Checked()) SetChecked(action->Checked());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || HelpContext() == 0) SetHelpContext(action->HelpContext());
    if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
    // GroupIndex is a Byte here: an action's 300 is passed over, where a plain cast would turn it
    // into 44.
    if (action->GroupIndex() >= 0 && action->GroupIndex() <= 255 && (!CheckDefaults || GroupIndex() == 0))
        SetGroupIndex(static_cast<Byte>(action->GroupIndex()));
    if (!CheckDefaults || ImageIndex() == -1) SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || ShortCut() == scNone) SetShortCut(action->ShortCut());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

TComponent* TMenuItem::GetParentComponent() const {
    // The root item is internal to its menu, so items directly below it name the menu as their
    // parent. Deeper items name their parent item.
    if (FParent && FParent->FMenu && !FParent->FParent) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    // Insert refuses an item that has a parent, so the old one is left first. A Value that is
    // neither a menu nor an item leaves this one detached.
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::ReadState(TReader& Reader) {
    if (Reader.Parent() && Reader.Parent() != this && !FParent) SetParentComponent(Reader.Parent());
    TComponent::ReadState(Reader);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
    for (TMenuItem* item : FItems) Proc(item);
}

// Rewrites the visibility of each separator, including one hidden or shown by hand. For line,
// Open, line, line, Exit only the second line shows: nothing precedes the first, and no item lies
// between the second and third.
bool TMenuItem::RethinkLines() {
    // A separator shows when a visible item lies between it and the
    // previous shown separator (or the start) and another one follows.
    bool changed = false;
    bool itemSinceLine = false;
    for (size_t i = 0; i < FItems.size(); ++i) {
        TMenuItem* item = FItems[i];
        if (!item->IsLine()) {
            if (item->FVisible) itemSinceLine = true;
            continue;
        }
        bool itemAfter = false;
        for (size_t j = i + 1; j < FItems.size() && !itemAfter; ++j)
            itemAfter = !FItems[j]->IsLine() && FItems[j]->FVisible;
        bool show = itemSinceLine && itemAfter;
        if (item->FVisible != show) {
            // Sets the field directly, as SetVisible would announce a rebuild for each separator;
            // one notice follows at the end.
            item->FVisible = show;
            changed = true;
        }
        if (show) itemSinceLine = false;
    }
    if (changed) MenuChanged(true);
    return changed;
}

void TMenuItem::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // An item that checks itself follows a linked action that also checks
    // itself through the action.
    bool actionChecks = FActionLink && FActionLink->Action() && dynamic_cast<TCustomAction*>(FActionLink->Action()) &&
                        static_cast<TCustomAction*>(FActionLink->Action())->AutoCheck();
    // Toggled before the handler runs, so OnClick sees the new state. Where the action checks
    // itself, toggling here as well would flip the mark twice.
    if (FAutoCheck && !actionChecks) SetChecked(!FChecked);
    // An OnClick handler takes precedence: the action is then not executed.
    if (FActionLink && FActionLink->Action() && !OnClick) {
        FActionLink->Execute(this);
    } else if (OnClick) {
        OnClick(this);
    }
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action()) {
        delete FActionLink;
        FActionLink = nullptr;
    }
}

// ---------------------------------------------------------------------------
// TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    // The root item has no owner, so the menu's destructor must free it.
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    Destroying();
    TMenuItem* items = FItems;
    // With FItems null, MenuChanged and the searches do nothing while the tree comes down. The
    // menu links are cleared before the delete so that no item can reach this menu any more.
    FItems = nullptr;
    items->FMenu = nullptr;
    items->SetParentMenu(nullptr);
    delete items;
}

void TMenu::SetImages(TCustomImageList* Value) {
    if (!ReplaceLink(FImages, Value)) return;
    // No item caused this change, so Source is null; OnChange handlers must allow for that.
    MenuChanged(this, nullptr, true);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent*) {
    for (Integer i = 0; i < FItems->Count(); ++i) Proc(FItems->Items(i));
}

void TMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    if (ComponentState().Contains(csDestroying) || !FItems) return;
    if (OnChange) OnChange(Sender, Source, Rebuild);
}

namespace {
// Depth first, each item before its own sub-items; the starting item is not tested. The search
// ends at the first item pred accepts, so a pred that returns false throughout visits the whole
// tree.
template <typename Pred>
TMenuItem* FindIn(TMenuItem* item, Pred pred) {
    for (Integer i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (pred(child)) return child;
        if (TMenuItem* found = FindIn(child, pred)) return found;
    }
    return nullptr;
}

bool UsableInTree(TMenuItem* item) {
    // Stops short of the root item, whose own Enabled and Visible do not count.
    for (TMenuItem* p = item; p && p->Parent(); p = p->Parent())
        if (!p->Enabled() || !p->Visible()) return false;
    return true;
}
} // namespace

TMenuItem* TMenu::FindItem(Integer Value, TFindItemKind Kind) const {
    if (!FItems) return nullptr;
    return FindIn(FItems, [&](TMenuItem* item) {
        switch (Kind) {
        case fkCommand: return item->Command() == Value;
        // Items without a short cut hold 0, so a search for 0 must not match them.
        case fkShortCut: return item->ShortCut() != 0 && item->ShortCut() == Value;
        case fkHandle: return false;
        }
        return false;
    });
}

bool TMenu::DispatchCommand(Word ACommand) {
    TMenuItem* item = FindItem(ACommand, fkCommand);
    if (!item) return false;
    // Click ignores a disabled item, so true means the id was found, not that something ran.
    item->Click();
    return true;
}

bool TMenu::DispatchShortCut(TShortCut AShortCut) {
    if (AShortCut == 0 || !FItems) return false;
    // The first usable item with the short cut; items whose action would
    // disable them are updated first, as a menu does before it opens.
    TMenuItem* found = FindIn(FItems, [&](TMenuItem* item) {
        if (item->ShortCut() != AShortCut) return false;
        item->InitiateAction();
        // The state is tested after the update, as the action may just have enabled or disabled
        // the item. A match that is not usable does not end the search, so two items can share a
        // short cut and the usable one gets it.
        return UsableInTree(item);
    });
    if (!found) return false;
    found->Click();
    return true;
}

bool TMenu::IsShortCut(TMessage& Message) {
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
    Word key = static_cast<Word>(Message.WParam & 0xFFFF);
    // A modifier pressed alone is no short cut; it only counts as part of the next key's state.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
    // Key 0x53 with Ctrl down becomes 0x4053. The result tells the caller whether an item took the
    // key.
    return DispatchShortCut(ShortCut(key, KeyDataToShiftState(Message.LParam)));
}

// ---------------------------------------------------------------------------
// TPopupMenu

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    ReplaceLink(FPopupComponent, Value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

// The point is stored before OnPopup so that the handler can read PopupPoint. OnPopup may still
// change the items, so the actions are asked for their state after it.
void TPopupMenu::Popup(Integer X, Integer Y) {
    FPopupPoint = {X, Y};
    if (OnPopup) OnPopup(this);
    // Items with actions show their action's present state.
    FindIn(Items(), [](TMenuItem* item) {
        item->InitiateAction();
        // Returning false keeps FindIn going through all items; its result is not used.
        return false;
    });
    DoPopup(X, Y);
    // DoPopup returns when the menu has closed and the picked item has been clicked, so OnClose
    // comes after that item's handler.
    if (OnClose) OnClose(this);
}


// ---------------------------------------------------------------------------
// Published properties


KX_PUBLISHED(TMenuItem,
             Prop("Action", &TMenuItem::Action, &TMenuItem::SetAction),
             Prop("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false),
             Prop("Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone),
             Prop("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
             Prop("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false),
             Prop("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false),
             Prop("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true),
             Prop("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0),
             Prop("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0),
             Prop("Hint", &TMenuItem::Hint, &TMenuItem::SetHint),
             Prop("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1),
             Prop("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false),
             Prop("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0),
             Prop("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true),
             Event("OnClick", &TMenuItem::OnClick));

KX_PUBLISHED(TMenu,
             Prop("Images", &TMenu::Images, &TMenu::SetImages),
             Prop("AutoLineReduction", &TMenu::AutoLineReduction, &TMenu::SetAutoLineReduction).Default(maAutomatic));

KX_PUBLISHED(TMainMenu, Prop("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false));

// The defaults here repeat the field initialisers in Menus.h, so change both together.
// PopupComponent and PopupPoint belong to a single showing and are not published.
KX_PUBLISHED(TPopupMenu,
             Prop("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft),
             Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true),
             Prop("TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton),
             Event("OnPopup", &TPopupMenu::OnPopup),
             Event("OnClose", &TPopupMenu::OnClose));

} // namespace kx
