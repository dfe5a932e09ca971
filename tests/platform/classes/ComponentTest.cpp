/*
 * Covers the life of a component tree: ordered ownership, name rules, notifications and state
 * flags. Freed widgets write to the shared Log, which shows the order of destruction, while Heard
 * lists show who was told of a removal. An owner tells the components it owns; a component
 * elsewhere has to be linked to the one it wants to hear about, and the tests with two forms or an
 * outside listener check those links.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"

namespace kx::test {
namespace {

// Log outlives a test, so it is cleared on both sides: components local to a test body are
// destroyed before TearDown and may still write to it.
class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
    void TearDown() override { Log().clear(); }
};

// Records every notification it hears, with the state of the component.
class TListener : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<String> Heard;
    std::vector<bool> WasDestroying;
    void Notification(TComponent* AComponent, TOperation Operation) override {
        // Name and state are read from AComponent below, so it must still be alive while its
        // removal is announced.
        TComponent::Notification(AComponent, Operation);
        Heard.push_back(String(Operation == opInsert ? "insert " : "remove ") + AComponent->Name());
        WasDestroying.push_back(AComponent->ComponentState().Contains(csDestroying));
    }
};

TEST_F(ComponentTest, OwnerFreesOwnedComponentsLastCreatedFirst) {
    auto* form = new TTestForm();
    for (const char* n : {"A", "B", "C"}) (new TTestWidget(form))->SetName(n);
    // Found as "b" though named "B": the search ignores case.
    auto* b = form->FindComponent("b");
    (new TTestWidget(b))->SetName("B1"); // grandchild, freed with its owner
    delete form;
    // B comes before B1 because an owner writes its own entry before it frees what it owns.
    EXPECT_EQ(Log(), (std::vector<String>{"free C", "free B", "free B1", "free A"}));
}

TEST_F(ComponentTest, ComponentsKeepCreationOrderAndIndex) {
    TTestForm form;
    std::vector<TTestWidget*> w;
    for (const char* n : {"A", "B", "C"}) {
        w.push_back(new TTestWidget(&form));
        w.back()->SetName(n);
    }
    ASSERT_EQ(form.ComponentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.Components(i), w[static_cast<size_t>(i)]);
        EXPECT_EQ(w[static_cast<size_t>(i)]->ComponentIndex(), i);
        EXPECT_EQ(w[static_cast<size_t>(i)]->Owner(), &form);
    }
    EXPECT_EQ(form.FindComponent("c"), w[2]);
    EXPECT_EQ(form.FindComponent(""), nullptr);
    EXPECT_EQ(form.FindComponent("D"), nullptr);
    w[2]->SetComponentIndex(0);
    EXPECT_EQ(form.Components(0), w[2]);
    EXPECT_EQ(form.Components(1), w[0]);
    try {
        form.Components(3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
    EXPECT_THROW(form.Components(-1), EListError);
    // Without an owner there is no list to have a place in, hence -1.
    TTestWidget lone(nullptr);
    EXPECT_EQ(lone.ComponentIndex(), -1);
}

TEST_F(ComponentTest, NameMustBeAValidIdentifier) {
    // The empty name is valid and leaves a component unnamed. A digit may follow but not lead, and
    // the last entry, an accented letter in UTF-8, is refused.
    struct Case {
        const char* Name;
        bool Valid;
    } cases[] = {{"Button1", true}, {"_x", true},   {"a_1_B", true}, {"", true},     {"1abc", false},
                 {"a b", false},    {"a-b", false}, {"a.b", false},  {"\xC3\xA9", false}};
    for (auto& c : cases) {
        TTestWidget w(nullptr);
        if (c.Valid) {
            EXPECT_NO_THROW(w.SetName(c.Name)) << c.Name;
            EXPECT_EQ(w.Name(), c.Name);
        } else {
            try {
                w.SetName(c.Name);
                // Unlike FAIL, this does not leave the function, so the remaining names are still
                // tried.
                ADD_FAILURE() << c.Name;
            } catch (const EComponentError& e) {
                EXPECT_EQ(e.Message(), String("'") + c.Name + "' is not a valid component name");
            }
            EXPECT_EQ(w.Name(), "");
        }
    }
}

TEST_F(ComponentTest, NameIsUniqueAmongTheOwnersComponents) {
    TTestForm form, other;
    auto* a = new TTestWidget(&form);
    a->SetName("Edit1");
    auto* b = new TTestWidget(&form);
    try {
        // Names that differ only in case clash; the message quotes the refused spelling.
        b->SetName("EDIT1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named EDIT1 already exists");
    }
    EXPECT_EQ(b->Name(), "");
    a->SetName("edit1"); // its own name in another case
    EXPECT_EQ(a->Name(), "edit1");
    auto* c = new TTestWidget(&other);
    EXPECT_NO_THROW(c->SetName("Edit1")); // another owner
    // Moving a component under an owner that has its name is refused.
    EXPECT_THROW(form.InsertComponent(c), EComponentError);
    // The refusal must leave c with its old owner, not halfway between the two.
    EXPECT_EQ(c->Owner(), &other);
    c->SetName("Edit2");
    // Insertion also takes c off the other form's list; listed twice, it would be freed twice.
    form.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &form);
    EXPECT_EQ(other.ComponentCount(), 0);
    EXPECT_EQ(form.ComponentCount(), 3);
}

TEST_F(ComponentTest, OwnerAndItsComponentsHearInsertAndRemove) {
    TTestForm form;
    auto* listener = new TListener(&form);
    listener->SetName("L");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    delete w;
    // The insert is announced while w is being constructed, before SetName, so the name is still
    // empty. The listener has no entry for its own insertion, because its override is not active
    // while its base constructor runs.
    EXPECT_EQ(listener->Heard, (std::vector<String>{"insert ", "remove W"}));
    EXPECT_EQ(listener->WasDestroying, (std::vector<bool>{false, true}));
}

TEST_F(ComponentTest, LinkAcrossOwnersIsDroppedWhenTheTargetIsFreed) {
    auto* form1 = new TTestForm();
    auto* form2 = new TTestForm();
    auto* w1 = new TTestWidget(form1);
    w1->SetName("W1");
    auto* w2 = new TTestWidget(form2);
    w2->SetName("W2");
    w1->SetBuddy(w2);
    // w1 belongs to form1, so form2's word to its own components does not reach it. The link made
    // by SetBuddy must, or Buddy would point to freed memory.
    delete form2;
    EXPECT_EQ(w1->Buddy(), nullptr);
    EXPECT_EQ(w1->Heard, (std::vector<String>{"remove W2"}));
    delete form1;
}

TEST_F(ComponentTest, FreedSubscriberIsForgottenByItsTarget) {
    auto* form1 = new TTestForm();
    auto* form2 = new TTestForm();
    auto* w1 = new TTestWidget(form1);
    auto* w2 = new TTestWidget(form2);
    w1->SetBuddy(w2);
    // With links both ways, each widget is subscriber and target at once.
    w2->SetBuddy(w1);
    delete form1; // w2 hears of w1, and w1 is gone from w2's list
    EXPECT_EQ(w2->Buddy(), nullptr);
    delete form2; // would touch freed w1 if it were still listed
}

TEST_F(ComponentTest, SubscribersHearEachRemovalBeforeTheObjectIsGone) {
    auto* form = new TTestForm();
    auto* a = new TTestWidget(form);
    a->SetName("A");
    auto* b = new TTestWidget(form);
    b->SetName("B");
    TListener outside(nullptr);
    a->FreeNotification(&outside);
    b->FreeNotification(&outside);
    delete form;
    EXPECT_EQ(outside.Heard, (std::vector<String>{"remove B", "remove A"}));
    EXPECT_EQ(outside.WasDestroying, (std::vector<bool>{true, true}));
}

TEST_F(ComponentTest, DestroyingIsSetOnTheWholeTreeBeforeAnythingIsFreed) {
    auto* form = new TTestForm();
    auto* first = new TTestWidget(form);
    auto* last = new TTestWidget(form);
    TListener outside(nullptr);
    last->FreeNotification(&outside);
    bool firstDestroying = false;
    // Notes the state of Watch at the moment of a notification. Neither pointer is checked, so
    // both are set before the probe is linked.
    struct Probe : TListener {
        using TListener::TListener;
        TComponent* Watch = nullptr;
        bool* Seen = nullptr;
        void Notification(TComponent* c, TOperation op) override {
            TListener::Notification(c, op);
            *Seen = Watch->ComponentState().Contains(csDestroying);
        }
    } probe(nullptr);
    probe.Watch = first;
    probe.Seen = &firstDestroying;
    last->FreeNotification(&probe);
    delete form; // last goes first; first is still alive but marked
    // If components were marked one by one as they are freed, first would still be unmarked when
    // last is announced.
    EXPECT_TRUE(firstDestroying);
}

TEST_F(ComponentTest, RemovedFreeNotificationIsNotDelivered) {
    TListener outside(nullptr);
    auto* form = new TTestForm();
    auto* w = new TTestWidget(form);
    w->FreeNotification(&outside);
    w->RemoveFreeNotification(&outside);
    delete form;
    EXPECT_TRUE(outside.Heard.empty());
}

TEST_F(ComponentTest, SiblingSubscriberHearsOnceThroughTheOwner) {
    TTestForm form;
    auto* a = new TTestWidget(&form);
    a->SetName("A");
    auto* b = new TTestWidget(&form);
    b->SetName("B");
    b->SetBuddy(a);
    // Drops what b heard during setup, so the check below sees the removal alone.
    b->Heard.clear();
    // Two routes lead to b, as a sibling of a and as its subscriber, yet it must be told once.
    delete a;
    EXPECT_EQ(b->Heard, (std::vector<String>{"remove A"}));
    EXPECT_EQ(b->Buddy(), nullptr);
}

TEST_F(ComponentTest, RemovedComponentIsNoLongerOwned) {
    auto* form = new TTestForm();
    auto* listener = new TListener(form);
    auto* w = new TTestWidget(form);
    w->SetName("W");
    // Siblings hear the same removal as on freeing, but w lives on without an owner.
    form->RemoveComponent(w);
    EXPECT_EQ(w->Owner(), nullptr);
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(listener->Heard.back(), "remove W");
    delete form; // w is not freed with it
    EXPECT_EQ(Log(), std::vector<String>{});
    TTestForm other;
    // The new owner takes w over and frees it at the end of the test.
    other.InsertComponent(w);
    EXPECT_EQ(other.Components(0), w);
}

TEST_F(ComponentTest, DesigningSpreadsToOwnedAndInsertedComponents) {
    TTestForm form;
    auto* a = new TTestWidget(&form);
    form.SetDesigning(true);
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    // A new component takes the flag from its owner when it joins.
    auto* b = new TTestWidget(&form);
    EXPECT_TRUE(b->ComponentState().Contains(csDesigning));
    // With false as the second argument the change stays with the form, so a keeps its flag.
    form.SetDesigning(false, false);
    EXPECT_FALSE(form.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(form.ComponentState().Empty());
}

TEST_F(ComponentTest, TagAndStyle) {
    TTestWidget w(nullptr);
    w.SetTag(-10000);
    EXPECT_EQ(w.Tag(), -10000);
    EXPECT_EQ(w.ComponentStyle(), TComponentStyle{csInheritable});
    w.SetSubComponent(true);
    EXPECT_TRUE(w.ComponentStyle().Contains(csSubComponent));
}

TEST_F(ComponentTest, CheckedCastAndAssignErrors) {
    TTestWidget w(nullptr);
    TObject* o = &w;
    // The checked cast returns the same object for a class it descends from and throws for an
    // unrelated one, rather than giving null.
    EXPECT_EQ(o->As<TComponent>(), &w);
    try {
        o->As<TTestFont>();
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), "Invalid class typecast");
    }
    TTestFont font;
    try {
        font.Assign(&w);
        FAIL();
    } catch (const EConvertError& e) {
        // The source's class is named first, the target's second; a null source reads as nil.
        EXPECT_EQ(e.Message(), "Cannot assign a TTestWidget to a TTestFont");
    }
    try {
        font.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TTestFont");
    }
    TTestFont other;
    other.SetSize(12);
    font.Assign(&other);
    EXPECT_EQ(font.Size(), 12);
}

} // namespace
} // namespace kx::test
