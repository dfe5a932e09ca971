/*
 * Exercises the menu and action classes through their own methods, without simulated mouse or
 * keyboard input. The first tests cover the text helpers for short cuts and accelerators, which
 * the later ones use to set short cuts. The menu tests build item trees and follow what a click, a
 * command number or a short cut reaches, and how a change in an item is reported to its menu. The
 * action tests link items to an action, change the action and read the items, then let an item
 * break part of that link. Most objects belong to a fixture's owner component, and handlers write
 * to local counters that the checks read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/ActnList.h"
#include "platform/controls/Menus.h"
#include "platform/win/Windows.h"

namespace kx {
namespace {

// Each row is checked in both directions, so its text must be the exact form that ShortCutToText
// writes: Shift, Ctrl, Alt, then the key.
TEST(ShortCutText, TextAndShortCutRoundTrip) {
    struct Case {
        TShortCut ShortCut;
        const char* Text;
    };
    const Case cases[] = {
        {static_cast<TShortCut>(scCtrl | 'S'), "Ctrl+S"},
        {static_cast<TShortCut>(scShift | scCtrl | VK_F1), "Shift+Ctrl+F1"},
        {static_cast<TShortCut>(scAlt | VK_RETURN), "Alt+Enter"},
        {static_cast<TShortCut>(scShift | scCtrl | scAlt | VK_DELETE), "Shift+Ctrl+Alt+Del"},
        {VK_F12, "F12"},
        {static_cast<TShortCut>(scAlt | VK_F4), "Alt+F4"},
        {static_cast<TShortCut>(scCtrl | VK_INSERT), "Ctrl+Ins"},
        {VK_ESCAPE, "Esc"},
        {VK_BACK, "BkSp"},
        {VK_TAB, "Tab"},
        {VK_SPACE, "Space"},
        {VK_PRIOR, "PgUp"},
        {VK_NEXT, "PgDn"},
        {VK_HOME, "Home"},
        {VK_END, "End"},
        {VK_LEFT, "Left"},
        {VK_UP, "Up"},
        {VK_RIGHT, "Right"},
        {VK_DOWN, "Down"},
        {static_cast<TShortCut>(scCtrl | '0'), "Ctrl+0"},
        {static_cast<TShortCut>(scCtrl | VK_NUMPAD5), "Ctrl+Num 5"},
        {static_cast<TShortCut>(scCtrl | 0xBC), "Ctrl+,"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut);
    }
}

TEST(ShortCutText, ParsingToleratesCaseAndModifierOrderAndRejectsUnknown) {
    // Modifiers may come in any order and case, but the resulting value is the same as for the
    // usual spelling.
    EXPECT_EQ(TextToShortCut("ctrl+shift+s"), scShift | scCtrl | 'S');
    EXPECT_EQ(TextToShortCut("ALT+ctrl+f10"), scCtrl | scAlt | VK_F10);
    EXPECT_EQ(TextToShortCut(""), scNone);
    // A modifier without a key, or with an unknown key name, gives scNone as a whole; the Ctrl
    // that was recognised is not returned by itself.
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Ctrl+Bogus"), scNone);
    EXPECT_EQ(TextToShortCut("Shift"), scNone);
    EXPECT_EQ(ShortCutToText(scNone), "");
    // The same rule the other way: a modifier bit without a key has no text.
    EXPECT_EQ(ShortCutToText(scCtrl), "");

    Word key = 0;
    TShiftState shift;
    // Splits the value into the bare key and the set of modifiers through its output parameters.
    // ShortCut, called below with the same two parts, puts the value together again.
    ShortCutToKey(static_cast<TShortCut>(scShift | scAlt | 'Q'), key, shift);
    EXPECT_EQ(key, 'Q');
    EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
    EXPECT_EQ(ShortCut('Q', {ssShift, ssAlt}), scShift | scAlt | 'Q');
}

// Hotkey is the character the "&" marks, kept in the caption's own case, and Stripped is the
// caption as displayed.
TEST(Accelerators, HotkeyOfACaption) {
    struct Case {
        const char* Caption;
        const char* Hotkey;
        const char* Stripped;
    };
    // "&&" stands for a literal "&" and marks nothing, so in "Fish && &Chips" the hotkey is C. An
    // "&" with nothing after it is dropped. Captions are UTF-8: the two bytes of an accented
    // letter come back together as one hotkey.
    const Case cases[] = {
        {"&File", "F", "File"},       {"Save &As...", "A", "Save As..."}, {"Fish && &Chips", "C", "Fish & Chips"},
        {"No accel", "", "No accel"}, {"Trailing&", "", "Trailing"},       {"&&Only", "", "&Only"},
        {"&\xC3\xA9t\xC3\xA9", "\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        // A malformed byte is a character alone: it takes no letters after it.
        {"&\xE2" "Bc", "\xE2", "\xE2" "Bc"},     {"x&\xF0\x9F", "\xF0", "x\xF0\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(GetHotkey(c.Caption), c.Hotkey);
        EXPECT_EQ(StripHotkey(c.Caption), c.Stripped);
    }
    EXPECT_TRUE(IsAccel('F', "&File"));
    // Case is ignored when a key is compared with the hotkey.
    EXPECT_TRUE(IsAccel('f', "&File"));
    // A letter that merely occurs in the caption does not count, and neither does one after "&&".
    EXPECT_FALSE(IsAccel('I', "&File"));
    EXPECT_FALSE(IsAccel('O', "&&Only"));
}

class MenuTree : public ::testing::Test {
protected:
    // Owns what the tests create, so the items go when the fixture does. An item deleted earlier
    // also leaves this owner, which the Delete check below counts on.
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TMenuItem* Item(const String& caption) {
        auto* item = new TMenuItem(owner.get());
        item->SetCaption(caption);
        return item;
    }
};

TEST_F(MenuTree, InsertDeleteRemoveAndLookUp) {
    auto* menu = new TMainMenu(owner.get());
    TMenuItem* file = Item("&File");
    TMenuItem* edit = Item("&Edit");
    menu->Items()->Add(file);
    // Inserting at 0 pushes File to index 1.
    menu->Items()->Insert(0, edit);
    TMenuItem* open = Item("&Open");
    TMenuItem* save = Item("&Save");
    file->Add({open, save});

    EXPECT_EQ(menu->Items()->Count(), 2);
    EXPECT_EQ(edit->MenuIndex(), 0);
    EXPECT_EQ(file->MenuIndex(), 1);
    EXPECT_EQ(save->Parent(), file);
    EXPECT_EQ(save->GetParentMenu(), menu);
    EXPECT_EQ(file->IndexOf(save), 1);
    // Find compares captions without the "&" and without regard to case, and gives null when
    // nothing matches.
    EXPECT_EQ(menu->Items()->Find("file"), file);
    EXPECT_EQ(file->Find("SAVE"), save);
    EXPECT_EQ(file->Find("Close"), nullptr);

    // An item lives in one place only, and never inside itself.
    EXPECT_THROW(edit->Add(open), EMenuError);
    EXPECT_THROW(open->Add(file), EMenuError);

    // Moves Save among its siblings, from index 1 to 0, without taking it out of File.
    save->SetMenuIndex(0);
    EXPECT_EQ(file->Items(0), save);
    // Remove unlinks the item but does not free it: save stays valid and is added again further
    // down. Removing it a second time throws, as it is no longer a child of File.
    file->Remove(save);
    EXPECT_EQ(save->Parent(), nullptr);
    EXPECT_EQ(save->GetParentMenu(), nullptr);
    EXPECT_EQ(file->Count(), 1);
    EXPECT_THROW(file->Remove(save), EMenuError);
    EXPECT_THROW(file->Items(5), EMenuError);

    // Freeing an item takes it out of its parent; Delete frees.
    delete open;
    EXPECT_EQ(file->Count(), 0);
    file->Add(save);
    // Holds the owner's component count before the deletion. One less afterwards shows that Delete
    // freed the item and did not just unlink it, so save must not be used from here on.
    int destroyed = owner->ComponentCount();
    file->Delete(0);
    EXPECT_EQ(owner->ComponentCount(), destroyed - 1);
    EXPECT_EQ(file->Count(), 0);
}

TEST_F(MenuTree, CheckingARadioItemUnchecksItsGroupOnly) {
    TMenuItem* parent = Item("View");
    TMenuItem* a = Item("A");
    TMenuItem* b = Item("B");
    TMenuItem* c = Item("C");
    TMenuItem* other = Item("Other group");
    TMenuItem* plain = Item("Not a radio item");
    // These three form radio group 1. The other two items each lack one condition: one is a radio
    // item of group 2, the other is in group 1 but is no radio item.
    for (TMenuItem* i : {a, b, c}) {
        i->SetRadioItem(true);
        i->SetGroupIndex(1);
    }
    other->SetRadioItem(true);
    other->SetGroupIndex(2);
    plain->SetGroupIndex(1);
    // They all share one parent, so it is the group index and the radio flag that decide which
    // checks are cleared.
    parent->Add({a, b, c, other, plain});
    other->SetChecked(true);
    plain->SetChecked(true);

    a->SetChecked(true);
    // Checking B clears A, while the checks on the other group and on the plain item stay.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(c->Checked());
    EXPECT_TRUE(other->Checked());
    EXPECT_TRUE(plain->Checked());

    // Clicking an auto-check radio item moves the check to it.
    c->SetAutoCheck(true);
    c->Click();
    EXPECT_TRUE(c->Checked());
    EXPECT_FALSE(b->Checked());

    // Joining a group with a checked radio item unchecks the others.
    other->SetGroupIndex(1);
    // The item that joins keeps its check, and C, checked until then, loses it.
    EXPECT_TRUE(other->Checked());
    EXPECT_FALSE(c->Checked());
}

TEST_F(MenuTree, ClickRunsOnClickOnlyWhenEnabledAndPopupAnnouncesItself) {
    auto* popup = new TPopupMenu(owner.get());
    TMenuItem* item = Item("Go");
    popup->Items()->Add(item);
    int clicks = 0;
    item->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, item);
        ++clicks;
    };
    item->Click();
    item->SetEnabled(false);
    item->Click();
    // Still one: the click on the disabled item did not reach the handler.
    EXPECT_EQ(clicks, 1);
    item->SetEnabled(true);
    // The command number leads back to the item and runs it like a click. The result tells whether
    // an item was found, and 0 matches none.
    EXPECT_TRUE(popup->DispatchCommand(item->Command()));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(popup->DispatchCommand(0));

    std::vector<String> events;
    popup->OnPopup = [&](TObject*) { events.push_back("popup"); };
    popup->OnClose = [&](TObject*) { events.push_back("close"); };
    // By the time Popup returns the menu has closed again, so both events are already in the list.
    // The point given is kept and can be read afterwards.
    popup->Popup(40, 50);
    EXPECT_EQ(events, (std::vector<String>{"popup", "close"}));
    EXPECT_EQ(popup->PopupPoint(), TPoint(40, 50));
}

TEST_F(MenuTree, ShortCutDispatchSkipsDisabledAndHiddenBranches) {
    auto* menu = new TMainMenu(owner.get());
    TMenuItem* file = Item("File");
    TMenuItem* save = Item("Save");
    TMenuItem* hidden = Item("Hidden");
    TMenuItem* under = Item("Under hidden");
    menu->Items()->Add({file, hidden});
    file->Add(save);
    hidden->Add(under);
    save->SetShortCut(TextToShortCut("Ctrl+S"));
    under->SetShortCut(TextToShortCut("Ctrl+H"));
    // Hides the parent alone; the item under it stays visible itself and is cut off through its
    // parent.
    hidden->SetVisible(false);
    int saves = 0, unders = 0;
    save->OnClick = [&](TObject*) { ++saves; };
    under->OnClick = [&](TObject*) { ++unders; };

    EXPECT_TRUE(menu->DispatchShortCut(TextToShortCut("Ctrl+S")));
    EXPECT_FALSE(menu->DispatchShortCut(TextToShortCut("Ctrl+H")));
    EXPECT_FALSE(menu->DispatchShortCut(TextToShortCut("Ctrl+Q")));
    // Save remains enabled, but its short cut is refused because the File item above it is
    // disabled. That leaves saves at 1 from the first dispatch.
    file->SetEnabled(false);
    EXPECT_FALSE(menu->DispatchShortCut(TextToShortCut("Ctrl+S")));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(unders, 0);
    // Looking up is not running: FindItem still returns the item under the hidden parent, although
    // DispatchShortCut passes over it.
    EXPECT_EQ(menu->FindItem(TextToShortCut("Ctrl+H"), fkShortCut), under);
    EXPECT_EQ(menu->FindItem(save->Command(), fkCommand), save);
}

TEST_F(MenuTree, ChangesReachTheMenuListener) {
    auto* menu = new TPopupMenu(owner.get());
    TMenuItem* item = Item("X");
    menu->Items()->Add(item);
    std::vector<std::pair<TMenuItem*, bool>> changes;
    // Attached after the item was added, so the adding itself is not in the list.
    menu->OnChange = [&](TObject*, TMenuItem* source, bool rebuild) { changes.emplace_back(source, rebuild); };
    item->SetCaption("Y");
    item->SetChecked(true);
    // The caption is already "Y", so this call reports nothing and the list stays at two entries.
    item->SetCaption("Y");
    ASSERT_EQ(changes.size(), 2u);
    // The flag tells the listener how much to redo: true for a new caption, false for a changed
    // check mark.
    EXPECT_EQ(changes[0], std::make_pair(item, true));
    EXPECT_EQ(changes[1], std::make_pair(item, false));
}

class ActionLinks : public ::testing::Test {
protected:
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
};

TEST_F(ActionLinks, ActionPropertiesPropagateToLinkedMenuItems) {
    auto* list = new TActionList(owner.get());
    auto* action = new TAction(owner.get());
    action->SetActionList(list);
    action->SetCaption("&Save");
    action->SetHint("Save the file");
    action->SetShortCut(TextToShortCut("Ctrl+S"));
    action->SetImageIndex(3);
    int executed = 0;
    action->OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, action);
        // While the action runs it must know the component that started it, here the clicked item.
        EXPECT_NE(action->ActionComponent(), nullptr);
        ++executed;
    };

    auto* item = new TMenuItem(owner.get());
    auto* second = new TMenuItem(owner.get());
    // Linking copies the action's present values into the item at once, so everything is set on
    // the action beforehand and read from the item right after.
    item->SetAction(action);
    second->SetAction(action);
    EXPECT_EQ(item->Caption(), "&Save");
    EXPECT_EQ(item->Hint(), "Save the file");
    EXPECT_EQ(item->ShortCut(), TextToShortCut("Ctrl+S"));
    EXPECT_EQ(item->ImageIndex(), 3);
    EXPECT_EQ(action->ClientCount(), 2);

    // From here only the action is changed, and both linked items have to follow each property.
    action->SetEnabled(false);
    action->SetChecked(true);
    action->SetCaption("Save &all");
    action->SetVisible(false);
    for (TMenuItem* i : {item, second}) {
        EXPECT_FALSE(i->Enabled());
        EXPECT_TRUE(i->Checked());
        EXPECT_EQ(i->Caption(), "Save &all");
        EXPECT_FALSE(i->Visible());
    }

    // An item executes its action; a disabled action does not run.
    item->SetEnabled(true);
    // The item was enabled on its own while the action stayed disabled, so the click gets through
    // the item and it is the action that refuses to run.
    item->Click();
    EXPECT_EQ(executed, 0);
    action->SetEnabled(true);
    item->Click();
    EXPECT_EQ(executed, 1);
    // OnClick of its own replaces the action's command.
    int own = 0;
    second->OnClick = [&](TObject*) { ++own; };
    // Second is still linked to the action, yet its own handler runs in place of the action's, so
    // executed does not move.
    second->Click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(executed, 1);

    // The list sees the execution first and may take it.
    list->OnExecute = [&](TBasicAction* a, bool& handled) { handled = a == action; };
    // The list's handler sets handled to true for this action, which keeps the action's own
    // OnExecute from running; executed stays at 1.
    item->Click();
    EXPECT_EQ(executed, 1);

    // Freeing the action unlinks the items.
    delete action;
    EXPECT_EQ(item->Action(), nullptr);
    EXPECT_EQ(list->ActionCount(), 0);
    // The item now has neither an action nor a handler, so the click must simply do nothing.
    item->Click();
}

TEST_F(ActionLinks, UpdateRunsOnUpdateAndDisablesActionsWithoutHandler) {
    auto* action = new TAction(owner.get());
    auto* item = new TMenuItem(owner.get());
    item->SetAction(action);
    // InitiateAction has the linked action update itself. Having nothing to execute it becomes
    // disabled, and the item follows.
    item->InitiateAction();
    EXPECT_FALSE(action->Enabled()); // no OnExecute anywhere
    EXPECT_FALSE(item->Enabled());

    action->OnExecute = [](TObject*) {};
    // With a handler present the next update enables the action again, and the item with it.
    item->InitiateAction();
    EXPECT_TRUE(item->Enabled());

    bool flag = false;
    // flag is captured by reference and read at each update, so the value set on the next line is
    // the one that reaches the item.
    action->OnUpdate = [&](TObject*) { action->SetChecked(flag); };
    flag = true;
    item->InitiateAction();
    EXPECT_TRUE(item->Checked());
}

TEST_F(ActionLinks, GroupedActionsCheckExclusivelyAndAutoCheck) {
    auto* list = new TActionList(owner.get());
    TAction* actions[3];
    // The loop variable is a reference to the array slot, so the new actions are stored in the
    // array itself.
    for (auto*& a : actions) {
        a = new TAction(owner.get());
        a->SetActionList(list);
        a->SetGroupIndex(4);
        a->SetAutoCheck(true);
        // Even an empty handler counts as something to execute; without one an update would
        // disable the action, as in the test above.
        a->OnExecute = [](TObject*) {};
    }
    auto* item = new TMenuItem(owner.get());
    item->SetAction(actions[1]);
    actions[0]->SetChecked(true);
    // Executing checks action 1 and unchecks action 0, which was checked directly. The item
    // follows because it is linked to action 1.
    actions[1]->Execute();
    EXPECT_FALSE(actions[0]->Checked());
    EXPECT_TRUE(actions[1]->Checked());
    EXPECT_TRUE(item->Checked());
    // An auto-check action of a group stays checked when run again.
    actions[1]->Execute();
    EXPECT_TRUE(actions[1]->Checked());
    actions[2]->Execute();
    EXPECT_FALSE(item->Checked());

    // No action has been given a short cut yet, and scNone must not be taken as matching those
    // without one.
    EXPECT_TRUE(list->DispatchShortCut(scNone) == false);
    actions[0]->SetShortCut(TextToShortCut("F5"));
    // The dispatch executes action 0, and its auto-check shows that it ran.
    EXPECT_TRUE(list->DispatchShortCut(TextToShortCut("F5")));
    EXPECT_TRUE(actions[0]->Checked());
}

TEST_F(ActionLinks, AnItemThatChangedAPropertyNoLongerFollowsIt) {
    auto* action = new TAction(owner.get());
    action->SetCaption("One");
    action->SetHint("hint");
    action->OnExecute = [](TObject*) {};
    auto* item = new TMenuItem(owner.get());
    item->SetAction(action);
    // The link keeps track of each property separately, which is why it can follow the hint after
    // the caption has gone its own way.
    auto* link = item->ActionLink();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsCaptionLinked());
    // The item's own caption breaks the caption link only.
    item->SetCaption("Mine");
    EXPECT_FALSE(link->IsCaptionLinked());
    EXPECT_TRUE(link->IsHintLinked());
    action->SetHint("new hint");
    EXPECT_EQ(item->Hint(), "new hint");
}

TEST(ActionHints, OnHintRewordsTheHintAndMayHideIt) {
    // Created without an owner on the stack, so it is freed at the end of the test.
    TAction action(nullptr);
    String hint = "Save";
    // Without a handler the hint may be shown and its text stays as it was.
    EXPECT_TRUE(action.DoHint(hint));
    EXPECT_EQ(hint, "Save");
    action.OnHint = [](String& HintStr, bool& CanShow) {
        // CanShow comes in as true, so a handler that leaves it alone lets the hint appear.
        EXPECT_TRUE(CanShow);
        HintStr = "Save the file";
        CanShow = false;
    };
    // DoHint returns what the handler left in CanShow. The new text is handed back even when the
    // hint is not to be shown.
    EXPECT_FALSE(action.DoHint(hint));
    EXPECT_EQ(hint, "Save the file");
}

} // namespace
} // namespace kx
