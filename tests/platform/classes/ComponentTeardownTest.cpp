// Who hears what, and in which order, when components are freed: through the
// owner's broadcast, through links across owners, and while handlers free,
// add or move components in the middle of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "TestClasses.h"

namespace kx::test {
namespace {

std::vector<String>& Said() {
    static std::vector<String> said;
    return said;
}

// Logs "receiver<-sender" for each removal it hears; a hook may act on it.
class TRecorder : public TComponent {
public:
    TRecorder(TComponent* AOwner, const String& AName) : TComponent(AOwner) { SetName(AName); }
    std::function<void(TComponent*, TOperation)> OnHear;
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) Said().push_back(Name() + "<-" + AComponent->Name());
        if (OnHear) OnHear(AComponent, Operation);
    }
};

class ComponentTeardownTest : public ::testing::Test {
protected:
    void SetUp() override { Said().clear(); }
    void TearDown() override { Said().clear(); }
};

// A component name such as "c3". Built by appending: GCC 12 at -O2 and above
// takes "c" + std::to_string(i) for an overlapping copy (-Wrestrict).
String Numbered(const char* Stem, size_t N) {
    return String(Stem).append(std::to_string(N));
}

std::vector<String> namesOf(const TComponent& Owner) {
    std::vector<String> names;
    for (Integer i = 0; i < Owner.ComponentCount(); ++i) names.push_back(Owner.Components(i)->Name());
    return names;
}

TEST_F(ComponentTeardownTest, FreedOwnerAnnouncesLinkedComponentsToTheRemainingOnesLastFirst) {
    // 'L' asks an outside component to be told of its end, 'q' asks nothing.
    // Expected: the owner frees from the last; a linked one is announced to
    // every component still listed (itself included, last listed first), then
    // its outside subscriber hears; a quiet one leaves without a word.
    for (const std::string pattern : {"LLLL", "qqqq", "LqLq", "qLLq", "L", "qqqL", "LqqqqL"}) {
        SCOPED_TRACE(pattern);
        Said().clear();
        TRecorder outside(nullptr, "out");
        auto* form = new TTestForm();
        form->SetName("form");
        for (size_t i = 0; i < pattern.size(); ++i) {
            auto* r = new TRecorder(form, Numbered("c", i));
            if (pattern[i] == 'L') r->FreeNotification(&outside);
        }
        std::vector<String> expected;
        for (size_t i = pattern.size(); i-- > 0;) {
            const String freed = Numbered("c", i);
            if (pattern[i] != 'L') continue;
            for (size_t j = i + 1; j-- > 0;) expected.push_back(Numbered("c", j).append("<-").append(freed));
            expected.push_back("out<-" + freed);
        }
        delete form;
        EXPECT_EQ(Said(), expected);
    }
}

TEST_F(ComponentTeardownTest, LinksAcrossOwnersSurviveAnyOrderOfUnlinkingAndFreeing) {
    // Subscribers on a form, one target without an owner. Some subscribers
    // go (freed or unlinked from either side) in an order unlike the order
    // they linked in; the target then tells the rest, latest link first,
    // once each, and nobody is told twice or after being freed.
    struct TCase {
        std::vector<int> freed, unlinkedBySubscriber, unlinkedByTarget;
        std::vector<String> expected;
    };
    const TCase cases[] = {
        {{}, {}, {}, {"s5<-t", "s4<-t", "s3<-t", "s2<-t", "s1<-t", "s0<-t"}},
        {{0, 2, 5}, {}, {}, {"s4<-t", "s3<-t", "s1<-t"}},
        {{5, 4}, {0}, {3}, {"s2<-t", "s1<-t"}},
        {{}, {1, 2}, {4, 5}, {"s3<-t", "s0<-t"}},
        {{3}, {0, 1, 2, 4}, {5}, {}},
    };
    for (const TCase& c : cases) {
        Said().clear();
        auto* form = new TTestForm();
        auto* target = new TRecorder(nullptr, "t");
        std::vector<TRecorder*> s;
        for (int i = 0; i < 6; ++i) {
            s.push_back(new TRecorder(form, Numbered("s", size_t(i))));
            target->FreeNotification(s.back());
            // Asking again, from either side, adds no second link.
            s.back()->FreeNotification(target);
            target->FreeNotification(s.back());
        }
        for (int i : c.freed) {
            delete s[size_t(i)];
            s[size_t(i)] = nullptr;
        }
        for (int i : c.unlinkedBySubscriber) s[size_t(i)]->RemoveFreeNotification(target);
        for (int i : c.unlinkedByTarget) target->RemoveFreeNotification(s[size_t(i)]);
        // Freeing subscribers tells the target, which is not what is checked.
        Said().clear();
        delete target;
        EXPECT_EQ(Said(), c.expected);
        delete form; // would reach the freed target if a link were left
    }
}

TEST_F(ComponentTeardownTest, TargetWithManySubscribersAndSubscriberWithManyTargets) {
    // One list long, the other short, both ways round: each pair is linked
    // once and unlinked from both ends.
    TTestForm form;
    auto* hub = new TRecorder(nullptr, "hub");
    std::vector<TRecorder*> spokes;
    for (int i = 0; i < 40; ++i) {
        spokes.push_back(new TRecorder(&form, Numbered("k", size_t(i))));
        hub->FreeNotification(spokes.back());
    }
    for (int round = 0; round < 2; ++round)
        for (TRecorder* k : spokes) {
            k->FreeNotification(hub);
            hub->FreeNotification(k);
        }
    for (size_t i = 0; i < spokes.size(); i += 2) hub->RemoveFreeNotification(spokes[i]);
    delete hub;
    ASSERT_EQ(Said().size(), 20u);
    for (size_t n = 0; n < Said().size(); ++n)
        EXPECT_EQ(Said()[n], "k" + std::to_string(39 - 2 * n) + "<-hub");
}

TEST_F(ComponentTeardownTest, HandlerThatFreesASiblingWhileBeingTold) {
    // a b c d x; x is freed and c, told of it, frees a sibling. A component
    // being freed hears nothing itself (it is no longer a recorder). The
    // broadcast goes on from where it was: one told already (d) is not told
    // again; freeing one not yet told (a) shifts the list under the running
    // index, so c hears of x a second time, as in the class library.
    struct TCase {
        const char* victim;
        std::vector<String> expected, left;
    };
    const TCase cases[] = {
        {"d", {"d<-x", "c<-x", "c<-d", "b<-d", "a<-d", "b<-x", "a<-x"}, {"a", "b", "c"}},
        {"a", {"d<-x", "c<-x", "d<-a", "c<-a", "b<-a", "c<-x", "b<-x"}, {"b", "c", "d"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.victim);
        Said().clear();
        TTestForm form;
        for (const char* n : {"a", "b", "c", "d"}) new TRecorder(&form, n);
        auto* x = new TRecorder(&form, "x");
        TComponent* victim = form.FindComponent(c.victim);
        static_cast<TRecorder*>(form.FindComponent("c"))->OnHear = [&](TComponent* gone, TOperation op) {
            if (op == opRemove && gone == x && victim) delete std::exchange(victim, nullptr);
        };
        delete x;
        EXPECT_EQ(Said(), c.expected);
        EXPECT_EQ(namesOf(form), c.left);
    }
}

TEST_F(ComponentTeardownTest, HandlerThatAddsOrMovesComponentsWhileBeingTold) {
    TTestForm form;
    TTestForm other;
    auto* a = new TRecorder(&form, "a");
    new TRecorder(&form, "b");
    auto* c = new TRecorder(&form, "c");
    auto* x = new TRecorder(&form, "x");
    TRecorder* added = nullptr;
    // c, told of x, adds a component (listed after those being told, so it
    // hears nothing of x) and moves a, not told yet, to another owner: a's
    // leaving is announced on its old owner, itself included.
    c->OnHear = [&](TComponent* gone, TOperation op) {
        if (op != opRemove || gone != x || added) return;
        added = new TRecorder(&form, "n");
        other.InsertComponent(a);
    };
    delete x;
    EXPECT_EQ(Said(), (std::vector<String>{"c<-x", "n<-a", "c<-a", "b<-a", "a<-a", "c<-x", "b<-x"}));
    EXPECT_EQ(namesOf(form), (std::vector<String>{"b", "c", "n"}));
    EXPECT_EQ(namesOf(other), (std::vector<String>{"a"}));
    EXPECT_EQ(a->Owner(), &other);
    EXPECT_NE(added, nullptr);
}

TEST_F(ComponentTeardownTest, OwnersListKeepsItsOrderWhateverIsRemoved) {
    struct TCase {
        std::vector<int> removed;
        std::vector<String> left;
    };
    const TCase cases[] = {
        {{4}, {"c0", "c1", "c2", "c3"}},
        {{0}, {"c1", "c2", "c3", "c4"}},
        {{2, 1}, {"c0", "c3", "c4"}},
        {{1, 3, 0}, {"c2", "c4"}},
        {{4, 0, 2, 3, 1}, {}},
    };
    for (const TCase& c : cases) {
        TTestForm form;
        std::vector<TRecorder*> made;
        for (int i = 0; i < 5; ++i) made.push_back(new TRecorder(&form, Numbered("c", size_t(i))));
        for (int i : c.removed) delete made[size_t(i)];
        EXPECT_EQ(namesOf(form), c.left);
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(form.FindComponent(c.left[i])->ComponentIndex(), Integer(i));
    }
}

TEST_F(ComponentTeardownTest, LargeFormWithSharedTargetsFreesCleanly) {
    // The shape of a skinned form: many components linked to a few shared
    // components of another owner, freed with their form.
    auto* shared = new TTestForm();
    auto* skin = new TRecorder(shared, "skin");
    auto* images = new TRecorder(shared, "images");
    auto* form = new TTestForm();
    constexpr int kCount = 1000;
    for (int i = 0; i < kCount; ++i) {
        auto* c = new TTestWidget(form);
        skin->FreeNotification(c);
        if (i % 3 == 0) images->FreeNotification(c);
    }
    Log().clear();
    delete form;
    EXPECT_EQ(Log().size(), size_t(kCount));
    // Nothing of the form is left in the shared components' lists.
    Said().clear();
    delete shared;
    EXPECT_EQ(Said(), (std::vector<String>{"images<-images", "skin<-images", "skin<-skin"}));
    Log().clear();
}

} // namespace
} // namespace kx::test
