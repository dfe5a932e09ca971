/*
 * Checks how the category and group button collections behave when no real bar control is there.
 * Two recording components act as the sites that the collections report to; a test changes an
 * item, a category or a collection and then reads what the site has noted. The counters and lists
 * start with the site's construction and also count the building of the test data, so tests that
 * need exact resize or repaint numbers set them to zero first. Selection, focus and the ignore
 * flag are often written straight into the site's fields, which reports nothing by itself. Actions
 * are linked to items both directly and through form text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "excontrols/kxButtonGroup.h"
#include "excontrols/kxCategoryButtons.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx {
namespace {

// A bar that records what the model tells it.
class RecordingBar : public TComponent, public TkxCategoryButtonsSite {
public:
    // The collection is made in the body, when the base classes and the recording fields already
    // exist, because it receives this object as its site.
    RecordingBar() : TComponent(nullptr) { categories = std::make_unique<TkxButtonCategories>(this); }
    // Frees the collection while the lists below still exist, since freed buttons and categories
    // write into them. During the reset Categories() already returns null, as unique_ptr clears
    // its pointer before deleting.
    ~RecordingBar() override { categories.reset(); }

    TComponent* SiteComponent() override { return this; }
    void UpdateButton(TkxButtonItem* Button) override { updated.push_back(Button); }
    void Resize() override { ++resizes; }
    void UpdateAllButtons() override { ++repaints; }
    TkxButtonItem* SelectedItem() const override { return selected; }
    // Notes the value as well as storing it, so a test can tell one clearing from several. Writing
    // to the selected field directly leaves no entry.
    void SetSelectedItem(TkxButtonItem* Value) override {
        selected = Value;
        selectionChanges.push_back(Value);
    }
    void ScrollIntoView(TkxButtonCategory* Category) override { scrolledCategory = Category; }
    void ScrollIntoView(TkxButtonItem* Button) override { scrolledButton = Button; }
    // The button is on its way out, so the entry serves for comparing addresses and must not be
    // followed later. The same holds for the categories noted below.
    void ButtonFreed(TkxButtonItem* Button) override { freedButtons.push_back(Button); }
    void CategoryFreed(TkxButtonCategory* Category) override { freedCategories.push_back(Category); }
    TkxButtonCategories* Categories() const override { return categories.get(); }
    // The base class runs first to do its own bookkeeping. Insertions are left out of the list, so
    // a test can expect exactly one entry for one destroyed component.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) notified.push_back(AComponent);
    }

    std::vector<TkxButtonItem*> updated;
    int resizes = 0;
    int repaints = 0;
    TkxButtonItem* selected = nullptr;
    std::vector<TkxButtonItem*> selectionChanges;
    TkxButtonCategory* scrolledCategory = nullptr;
    TkxButtonItem* scrolledButton = nullptr;
    std::vector<TkxButtonItem*> freedButtons;
    std::vector<TkxButtonCategory*> freedCategories;
    std::vector<TComponent*> notified;
    std::unique_ptr<TkxButtonCategories> categories;
};

// Gives the collection the name under which the form text in the tests below writes and reads it.
KX_PUBLISHED(RecordingBar, Prop("ButtonCategories", &RecordingBar::Categories));

class RecordingGroup : public TComponent, public TkxButtonGroupSite {
public:
    RecordingGroup() : TComponent(nullptr) { items = std::make_unique<TkxGrpButtonItems>(this); }
    // As in the bar above, the items must go while the freed list can still take their reports.
    ~RecordingGroup() override { items.reset(); }

    TComponent* SiteComponent() override { return this; }
    TkxGrpButtonItems* Items() const override { return items.get(); }
    TkxGrpButtonOptions ButtonOptions() const override { return options; }
    // Unlike the category bar, this site hears of a changed button by its index, so the entry is
    // only right for the order at that moment.
    void UpdateButton(Integer Index) override { updated.push_back(Index); }
    void Resize() override { ++resizes; }
    void UpdateAllButtons() override { ++repaints; }
    void ScrollIntoView(Integer Index) override { scrolled = Index; }
    void ButtonFreed(TkxGrpButtonItem* Button) override { freed.push_back(Button); }

    TkxGrpButtonOptions options{kxgboGroupStyle};
    std::vector<Integer> updated;
    int resizes = 0;
    int repaints = 0;
    // Starts at -2, so that even a call with -1 would show as a change.
    Integer scrolled = -2;
    std::vector<TkxGrpButtonItem*> freed;
    std::unique_ptr<TkxGrpButtonItems> items;
};

// Opens the item's action change to the test, as a form reader would
// reach it while the action is still loading.
class ProbeItem : public TkxButtonItem {
public:
    using TkxButtonItem::TkxButtonItem;
    using TkxButtonItem::ActionChange;
};

// Members are destroyed in reverse order, so the action goes first, while the bar and the items
// linked to it still exist. A test may therefore leave its items linked at its end.
struct ActionFixture : ::testing::Test {
    RecordingBar bar;
    TAction action{nullptr};
    TkxButtonCategory* category = nullptr;
    void SetUp() override {
        category = bar.categories->Add();
        action.SetCaption("Open");
        action.SetHint("Open a file");
        action.SetImageIndex(4);
        // Counts the runs, which lets a test prove that an item's click really arrives at the
        // action.
        action.SetOnExecute([this](TObject*) { ++executed; });
    }
    int executed = 0;
};

TEST_F(ActionFixture, AnActionCopiesItsPropertiesAsTheDefaultsAllowThem) {
    struct Case {
        bool checkDefaults;
        const char* ownCaption;
        Integer ownImage;
        const char* caption;
        Integer image;
    };
    // Without the check the action overwrites everything: "Mine" and 7 become "Open" and 4. With
    // the check an item keeps what it has set, so "Mine" and 7 stay. An empty caption and image -1
    // count as not set, so the third case takes "Open" and 4 again.
    for (const Case& c : {Case{false, "Mine", 7, "Open", 4}, Case{true, "Mine", 7, "Mine", 7},
                          Case{true, "", -1, "Open", 4}}) {
        SCOPED_TRACE(c.ownCaption);
        auto* item = new ProbeItem(category->Items());
        item->SetCaption(c.ownCaption);
        item->SetImageIndex(c.ownImage);
        // Called directly and without SetAction, so the result comes from this one copy and not
        // from a link.
        item->ActionChange(&action, c.checkDefaults);
        EXPECT_EQ(item->Caption(), c.caption);
        EXPECT_EQ(item->ImageIndex(), c.image);
        // The item never had a hint or a click handler of its own, so both are filled in all three
        // cases, whatever the check says.
        EXPECT_EQ(item->Hint(), "Open a file");
        ASSERT_TRUE(item->OnClick);
        // Frees the item inside the loop, so the next case starts with an empty category.
        delete item;
    }
}

TEST_F(ActionFixture, SetActionCopiesAllFourAndFollowsTheActionAfterwards) {
    TkxButtonItem* item = category->Items()->Add();
    item->SetCaption("Mine");
    // Overwrites the caption "Mine" set just before: linking by hand copies without regard to the
    // item's own values.
    item->SetAction(&action);
    EXPECT_EQ(item->GetAction(), &action);
    EXPECT_EQ(item->Caption(), "Open");
    EXPECT_EQ(item->Hint(), "Open a file");
    EXPECT_EQ(item->ImageIndex(), 4);
    // The copied handler leads to the action's OnExecute, which raises the counter from 0 to 1.
    item->OnClick(item);
    EXPECT_EQ(executed, 1);

    action.SetCaption("Open...");
    action.SetImageIndex(5);
    EXPECT_EQ(item->Caption(), "Open...");
    EXPECT_EQ(item->ImageIndex(), 5);

    // Any change of the action takes all four again, an edited caption too.
    item->SetCaption("Custom");
    // Only the hint changes here, yet "Custom" is lost as well, because the item copies the whole
    // set and not the one property that changed.
    action.SetHint("Open it");
    EXPECT_EQ(item->Caption(), "Open...");
    EXPECT_EQ(item->Hint(), "Open it");
}

TEST_F(ActionFixture, LinkedPropertiesAreNotStoredUntilTheyDiffer) {
    TkxButtonItem* item = category->Items()->Add();
    // Without an action there is nothing to take the caption from, so it counts as stored even
    // though none was set.
    EXPECT_TRUE(item->IsCaptionStored());
    item->SetAction(&action);
    EXPECT_FALSE(item->IsCaptionStored());
    EXPECT_FALSE(item->IsHintStored());
    EXPECT_FALSE(item->IsImageIndexStored());
    EXPECT_FALSE(item->IsOnClickStored());
    // Each property is judged on its own against the action: the three edited here become stored,
    // while the untouched hint still matches and stays out.
    item->SetCaption("Edited");
    item->SetImageIndex(1);
    item->OnClick = [](TObject*) {};
    EXPECT_TRUE(item->IsCaptionStored());
    EXPECT_TRUE(item->IsImageIndexStored());
    EXPECT_TRUE(item->IsOnClickStored());
    EXPECT_FALSE(item->IsHintStored());
}

TEST_F(ActionFixture, TheBarHearsWhenTheActionGoesAndTheItemLetsGo) {
    // Has no owner, so the test itself must delete it.
    auto* owned = new TAction(nullptr);
    TkxButtonItem* item = category->Items()->Add();
    item->SetAction(owned);
    delete owned;
    // The item is not a component and cannot be notified itself; the removal arrives at the site's
    // component, and exactly once.
    ASSERT_EQ(bar.notified.size(), 1u);
    EXPECT_EQ(item->GetAction(), nullptr);
    // Setting null also drops the link object, not just the action behind it.
    item->SetAction(nullptr);
    EXPECT_EQ(item->ActionLink(), nullptr);
}

TEST_F(ActionFixture, TheLinkLetsTheActionRewordTheHint) {
    TkxButtonItem* item = category->Items()->Add();
    item->SetAction(&action);
    action.OnHint = [](String& HintStr, bool& CanShow) {
        HintStr += " (Ctrl+O)";
        CanShow = false;
    };
    // A copy of the item's hint, which the handler changes in place through its reference
    // parameter.
    String hint = item->Hint();
    // The result is true although the handler sets CanShow to false; what the handler passes on
    // here is the longer text.
    EXPECT_TRUE(item->ActionLink()->DoShowHint(hint));
    EXPECT_EQ(hint, "Open a file (Ctrl+O)");
}

TEST(ButtonItemModel, AFormFileLeavesOutWhatTheActionGives) {
    RecordingBar bar;
    bar.SetName("Bar");
    // Owned by the bar, so it is written as the bar's child and freed with it. The item's text
    // refers to it by its name.
    auto* action = new TAction(&bar);
    action->SetName("actOpen");
    action->SetCaption("Open");
    TkxButtonCategory* category = bar.categories->Add();
    category->SetCaption("Files");
    TkxButtonItem* item = category->Items()->Add();
    item->SetAction(action);
    // The buttons' part of the text: the action itself is written after it.
    auto buttons = [&] {
        // Cuts from the button list's opening up to the first "end>" after it, which closes that
        // list. The category's own caption and the action's properties fall outside the cut, so a
        // caption found in it belongs to the button.
        String text = ComponentToText(&bar);
        size_t from = text.find("Items = <");
        return from == String::npos ? String() : text.substr(from, text.find("end>", from) - from);
    };
    // The action's name is the only property written; caption, hint, image and click handler all
    // equal the action's and are left out.
    EXPECT_EQ(buttons(), "Items = <\r\n        item\r\n          Action = actOpen\r\n        ");

    // Now differs from the action's "Open", so the caption has to appear in the text.
    item->SetCaption("Open a file");
    EXPECT_NE(buttons().find("Caption = 'Open a file'"), String::npos) << buttons();
}

TEST(ButtonItemModel, AButtonReadWithItsActionKeepsItsOwnCaption) {
    // The reader creates the action from its class name in the text, so the class must be
    // registered before the text is read.
    RegisterClass<TAction>();
    RecordingBar bar;
    // The button names actOpen before that object appears in the text, so the link can only be
    // completed later. By then the caption 'Mine' is already read and must survive, while the hint
    // and image, which the button does not give, come from the action.
    TextToComponent("object Bar: RecordingBar\n"
                    "  ButtonCategories = <\n"
                    "    item\n"
                    "      Items = <\n"
                    "        item\n"
                    "          Action = actOpen\n"
                    "          Caption = 'Mine'\n"
                    "        end>\n"
                    "    end>\n"
                    "  object actOpen: TAction\n"
                    "    Caption = 'Open'\n"
                    "    Hint = 'Open a file'\n"
                    "    ImageIndex = 3\n"
                    "  end\n"
                    "end\n",
                    &bar);
    ASSERT_EQ(bar.categories->Count(), 1);
    TkxButtonItem* item = bar.categories->Items(0)->Items()->Items(0);
    ASSERT_NE(item->GetAction(), nullptr);
    EXPECT_EQ(item->Caption(), "Mine");
    EXPECT_EQ(item->Hint(), "Open a file");
    EXPECT_EQ(item->ImageIndex(), 3);
}

TEST(ButtonItemModel, ChangesReachTheBarOnceOutsideUpdates) {
    RecordingBar bar;
    TkxButtonCategory* category = bar.categories->Add();
    TkxButtonItem* item = category->Items()->Add();
    // Adding the category and the button has already caused reports, so the count restarts here.
    bar.resizes = 0;
    item->SetCaption("Cut");
    // The same caption again is no change; the list below holds one entry, not two.
    item->SetCaption("Cut");
    ASSERT_EQ(bar.updated.size(), 1u);
    EXPECT_EQ(bar.updated[0], item);
    EXPECT_EQ(bar.resizes, 0);

    // The update is opened on the categories, yet it also holds back changes in the button list
    // nested inside. The new image and the added button together give a single Resize at the end
    // and no further entry in updated, which stays at 1.
    bar.categories->BeginUpdate();
    item->SetImageIndex(3);
    category->Items()->Add();
    EXPECT_EQ(bar.updated.size(), 1u);
    EXPECT_EQ(bar.resizes, 0);
    bar.categories->EndUpdate();
    EXPECT_EQ(bar.resizes, 1);

    // With the flag set, neither a button's change nor a category's reaches the bar, so both
    // counts stay at 1.
    bar.FIgnoreUpdate = true;
    item->SetCaption("Copy");
    category->SetCaption("Edit");
    EXPECT_EQ(bar.updated.size(), 1u);
    EXPECT_EQ(bar.resizes, 1);
}

TEST(ButtonItemModel, CollapsingToTheSameValueDoesNothing) {
    RecordingBar bar;
    TkxButtonCategory* category = bar.categories->Add();
    std::vector<TkxButtonCategory*> collapsed;
    bar.OnCategoryCollapase = [&](TObject* Sender, TkxButtonCategory* Category) {
        EXPECT_EQ(Sender, &bar);
        collapsed.push_back(Category);
    };
    bar.resizes = bar.repaints = 0;
    // A new category is already expanded, so this must cause neither a resize nor the event.
    category->SetCollapsed(false);
    EXPECT_EQ(bar.resizes, 0);
    EXPECT_TRUE(collapsed.empty());
    category->SetCollapsed(true);
    EXPECT_EQ(bar.resizes, 1);
    EXPECT_EQ(bar.repaints, 1);
    ASSERT_EQ(collapsed.size(), 1u);
    EXPECT_EQ(collapsed[0], category);
}

TEST(ButtonItemModel, MovingACategoryReportsTheOneThatWasAtTheTarget) {
    RecordingBar bar;
    TkxButtonCategory* first = bar.categories->Add();
    bar.categories->Add();
    TkxButtonCategory* third = bar.categories->Add();
    TkxButtonCategory* source = nullptr;
    TkxButtonCategory* target = nullptr;
    bar.OnReorderCategory = [&](TObject*, TkxButtonCategory* S, TkxButtonCategory* T) {
        source = S;
        target = T;
    };
    // Moves the third category from index 2 to 0. The event must name the category that stood at 0
    // before the move, so the target is the first one, now pushed to index 1.
    third->SetIndex(0);
    EXPECT_EQ(third->Index(), 0);
    EXPECT_EQ(source, third);
    EXPECT_EQ(target, first);
    EXPECT_EQ(bar.scrolledCategory, third);
    // Three categories allow the indexes 0 to 2. A refused move throws and leaves the order as it
    // was.
    EXPECT_THROW(third->SetIndex(3), EListError);
    EXPECT_EQ(third->Index(), 0);
}

TEST(ButtonItemModel, DestroyingTheSelectedButtonsCategoryClearsTheSelection) {
    RecordingBar bar;
    TkxButtonCategory* keep = bar.categories->Add();
    TkxButtonCategory* gone = bar.categories->Add();
    TkxButtonItem* a = gone->Items()->Add();
    TkxButtonItem* b = gone->Items()->Add();
    keep->Items()->Add();
    // Set directly, so the single entry expected in selectionChanges can only come from the
    // deletion.
    bar.selected = b;
    delete gone;
    ASSERT_EQ(bar.selectionChanges.size(), 1u);
    EXPECT_EQ(bar.selectionChanges[0], nullptr);
    // Two buttons are freed but the selection is cleared just once, with null.
    EXPECT_EQ(bar.selected, nullptr);
    // Every freed button and the category reach the bar, so none of its
    // references outlives its object.
    EXPECT_EQ(bar.freedButtons, (std::vector<TkxButtonItem*>{b, a}));
    // Together with the order b, a above this shows that the buttons are freed from last to first.
    EXPECT_EQ(bar.freedCategories, (std::vector<TkxButtonCategory*>{gone}));

    // A category without the selected button leaves the selection alone.
    TkxButtonItem* kept = keep->Items()->Items(0);
    bar.selected = kept;
    // With the deleted category gone from the collection, the new one takes index 1 and is the one
    // deleted below, not the one that holds the selection.
    bar.categories->Add();
    bar.categories->Items(1)->Items()->Add();
    delete bar.categories->Items(1);
    EXPECT_EQ(bar.selected, kept);
    EXPECT_EQ(bar.selectionChanges.size(), 1u);
}

TEST(ButtonItemModel, ItemsMoveBetweenCategoriesAndKnowTheirBar) {
    RecordingBar bar;
    TkxButtonCategory* one = bar.categories->Add();
    TkxButtonCategory* two = bar.categories->Add();
    TkxButtonItem* item = one->Items()->Add();
    item->SetCaption("Paste");
    two->Items()->Add();
    // A site that is not the bar control shows the item, but no bar does.
    EXPECT_EQ(item->Site(), &bar);
    EXPECT_EQ(item->ButtonGroup(), nullptr);
    // Moves the existing object instead of making a new one: the same pointer comes back, now at
    // index 0 of the second category, and the first is left empty.
    EXPECT_EQ(two->Items()->AddItem(item, 0), item);
    EXPECT_EQ(item->GetCategory(), two);
    EXPECT_EQ(item->Index(), 0);
    EXPECT_EQ(one->Items()->Count(), 0);
    // The search ignores case, so "PASTE" finds "Paste"; a caption that no button has gives -1.
    EXPECT_EQ(two->IndexOf("PASTE"), 0);
    EXPECT_EQ(two->IndexOf("Cut"), -1);
    // An index of -1 appends. The category already holds the moved button and its own, so the new
    // one gets index 2.
    TkxButtonItem* inserted = two->Items()->Insert(-1);
    EXPECT_EQ(inserted->Index(), 2);
    // Moving must not look like freeing, or the bar would drop its references to a button that
    // still lives.
    EXPECT_TRUE(bar.freedButtons.empty());
    item->ScrollIntoView();
    EXPECT_EQ(bar.scrolledButton, item);
    // The three buttons have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(two->Items()->Items(3), EListError);
}

TEST(ButtonItemModel, AssignCopiesTheLookNotTheActionAndRefusesStrangers) {
    RecordingBar bar;
    TkxButtonCategory* category = bar.categories->Add();
    category->SetCaption("Files");
    category->SetCollapsed(true);
    TkxButtonItem* source = category->Items()->Add();
    source->SetCaption("Save");
    source->SetHint("Save the file");
    source->SetImageIndex(2);
    source->OnClick = [](TObject*) {};
    int data = 0;
    source->FData = &data;
    TkxButtonItem* copy = category->Items()->Add();
    copy->Assign(source);
    EXPECT_EQ(copy->Caption(), "Save");
    EXPECT_EQ(copy->Hint(), "Save the file");
    EXPECT_EQ(copy->ImageIndex(), 2);
    // The data pointer itself is copied, so both buttons point to the same int.
    EXPECT_EQ(copy->FData, &data);
    // The click handler stays behind, unlike the caption, hint, image and data.
    EXPECT_FALSE(copy->OnClick);
    EXPECT_EQ(copy->DisplayName(), "Save");
    // A button without a caption shows its class name instead.
    EXPECT_EQ(category->Items()->Add()->DisplayName(), "TkxButtonItem");

    TkxButtonCategory* other = bar.categories->Add();
    other->Assign(category);
    EXPECT_EQ(other->Caption(), "Files");
    EXPECT_TRUE(other->Collapsed());
    // A category hands over its caption and collapsed state but not its buttons, of which the
    // source has three by now.
    EXPECT_EQ(other->Items()->Count(), 0);
    // Buttons and categories cannot be assigned to each other, in either direction.
    EXPECT_THROW(copy->Assign(category), EConvertError);
    EXPECT_THROW(other->Assign(copy), EConvertError);
}

TEST(ButtonGroupItems, WithoutAnUpdateAddingAButtonForgetsTheSelection) {
    RecordingGroup group;
    for (int i = 0; i < 5; ++i) group.items->Add();
    group.FItemIndex = 3;
    group.FFocusIndex = 2;
    // Both indexes were valid among the five buttons. An addition outside BeginUpdate and
    // EndUpdate resets them to -1 instead of keeping them.
    group.items->Add();
    EXPECT_EQ(group.FItemIndex, -1);
    EXPECT_EQ(group.FFocusIndex, -1);
}

TEST(ButtonGroupItems, AnUpdateFindsTheSelectedItemAgainAfterAMove) {
    struct Case {
        TkxGrpButtonOptions options;
        Integer expected;
    };
    // Button 3 is selected and then moved to index 0. In group style the selection follows the
    // button, so the index becomes 0; without it the selection stays with the position, so the
    // index remains 3.
    for (const Case& c : {Case{{kxgboGroupStyle}, 0}, Case{{}, 3}}) {
        RecordingGroup group;
        group.options = c.options;
        for (int i = 0; i < 5; ++i) group.items->Add();
        group.FItemIndex = 3;
        group.items->BeginUpdate();
        group.items->BeginUpdate();
        group.FItemIndex = 1; // an inner update does not take a new item
        group.items->EndUpdate();
        // Puts the selection back before the outer update ends, so that the move below starts from
        // button 3.
        group.FItemIndex = 3;
        group.items->EndUpdate();
        // Clears what building and the nested updates have reported; the move alone must then give
        // one resize and one repaint.
        group.resizes = group.repaints = 0;
        group.items->Items(3)->SetIndex(0);
        EXPECT_EQ(group.FItemIndex, c.expected);
        EXPECT_EQ(group.resizes, 1);
        EXPECT_EQ(group.repaints, 1);
    }
}

TEST(ButtonGroupItems, AStaleItemIndexSelectsNothingAfterTheUpdate) {
    RecordingGroup group;
    group.items->Add();
    group.FItemIndex = 7;
    group.items->BeginUpdate();
    // With one button, index 7 points to nothing, so no item is remembered, and the end of the
    // update sets the index to -1 rather than leaving it at 7.
    EXPECT_EQ(group.items->FOriginalID, -1);
    group.items->EndUpdate();
    EXPECT_EQ(group.FItemIndex, -1);
}

TEST(ButtonGroupItems, ButtonsReportTheirChangesAndTheirEnd) {
    RecordingGroup group;
    TkxGrpButtonItem* a = group.items->Add();
    TkxGrpButtonItem* b = group.items->Add();
    b->SetCaption("Two");
    // The caption change is reported with b's index, 1; adding the two buttons left no entry in
    // this list.
    EXPECT_EQ(group.updated, (std::vector<Integer>{1}));
    EXPECT_EQ(b->Site(), &group);
    EXPECT_EQ(b->ButtonGroup(), nullptr);
    EXPECT_EQ(b->GetCollection(), group.items.get());
    b->ScrollIntoView();
    EXPECT_EQ(group.scrolled, 1);
    // Pushes a to index 1 and b to index 2, so the Delete(1) further down hits a.
    TkxGrpButtonItem* inserted = group.items->Insert(0);
    EXPECT_EQ(inserted->Index(), 0);
    EXPECT_EQ(a->Index(), 1);
    group.FIgnoreUpdate = true;
    a->SetCaption("One");
    EXPECT_EQ(group.updated.size(), 1u);
    group.FIgnoreUpdate = false;
    group.items->Delete(1);
    // The pointer a is dead by now and is only compared, not followed.
    EXPECT_EQ(group.freed, (std::vector<TkxGrpButtonItem*>{a}));
}

TEST(ButtonGroupItems, AGrouplessCollectionMakesPlainItems) {
    TkxGrpButtonItems items(nullptr);
    // Passing no item makes a new one, and -1 puts it at the end.
    TkxGrpButtonItem* item = items.AddItem(nullptr, -1);
    EXPECT_EQ(item->ButtonGroup(), nullptr);
    EXPECT_EQ(item->Site(), nullptr);
    // Neither call has a site to report to. There is nothing to check but that both return and the
    // item stays in the collection.
    item->SetCaption("Alone");
    item->ScrollIntoView();
    EXPECT_EQ(items.Count(), 1);
}

} // namespace
} // namespace kx
