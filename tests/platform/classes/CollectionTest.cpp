/*
 * Exercises a collection and its items: positions, IDs, notices, assignment and naming. The tests
 * read two logs kept by TTestItems: Updates gets the caption of a changed item, or "*" for a
 * change to the whole collection, and Notices records items that come and go. The fill helper
 * loads items inside one update and then empties Updates, so a test sees its own entries there.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"

namespace kx::test {
namespace {

String order(TTestItems& items) {
    String s;
    for (Integer i = 0; i < items.Count(); ++i) s += items.Items(i)->Caption();
    return s;
}

void fill(TTestItems& items, const char* captions) {
    items.BeginUpdate();
    for (const char* c = captions; *c; ++c) items.Add()->SetCaption(String(1, *c));
    items.EndUpdate();
    items.Updates.clear();
}

// An item that looks at its own index while being constructed.
class TIndexProbe : public TCollectionItem {
public:
    // Index() runs after the base constructor, so the right answer depends on that constructor
    // having already put the item into the collection.
    explicit TIndexProbe(TCollection* c) : TCollectionItem(c), IndexAtConstruction(Index()) {}
    Integer IndexAtConstruction;
};

TEST(CollectionTest, ItemHasItsIndexWhileBeingConstructed) {
    TCollectionOf<TIndexProbe> items;
    items.Add();
    auto* second = items.Add();
    EXPECT_EQ(second->IndexAtConstruction, 1);
    EXPECT_EQ(second->Collection(), &items);
    TIndexProbe outside(nullptr);
    EXPECT_EQ(outside.Index(), -1);
}

TEST(CollectionTest, SetIndexMovesTheItem) {
    struct Case {
        Integer From, To;
        // To is the index the item has afterwards: moving a from 0 to 3 gives bcda. A move to the
        // same index sends no notice.
        const char* Expected;
    } cases[] = {{0, 3, "bcda"}, {3, 0, "dabc"}, {1, 2, "acbd"}, {2, 2, "abcd"}};
    for (auto& c : cases) {
        TTestItems items;
        fill(items, "abcd");
        items.Items(c.From)->SetIndex(c.To);
        EXPECT_EQ(order(items), c.Expected) << c.From << "->" << c.To;
        EXPECT_EQ(items.Updates, c.From == c.To ? std::vector<String>{} : std::vector<String>{"*"});
    }
    TTestItems items;
    fill(items, "ab");
    // Index 2 is one past the last item; the call must throw with the item still in its place.
    EXPECT_THROW(items.Items(0)->SetIndex(2), EListError);
    EXPECT_EQ(order(items), "ab");
}

TEST(CollectionTest, AddInsertDeleteClearAndIDs) {
    TTestItems items;
    fill(items, "ac");
    auto* b = items.Insert(1);
    b->SetCaption("b");
    EXPECT_EQ(order(items), "abc");
    // IDs count additions, not positions: a and c took 0 and 1, so b gets 2 although it stands at
    // index 1.
    EXPECT_EQ(b->ID(), 2);
    items.Delete(0);
    EXPECT_EQ(order(items), "bc");
    EXPECT_EQ(items.Add()->ID(), 3); // IDs are never reused
    EXPECT_EQ(items.FindItemID(2), b);
    EXPECT_EQ(items.FindItemID(0), nullptr);
    delete b; // an item freed directly leaves its collection
    EXPECT_EQ(items.Count(), 2);
    items.Updates.clear();
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.Updates, std::vector<String>{"*"}); // one notice for the whole clear
    try {
        items.Items(0);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (0)");
    }
    EXPECT_THROW(items.Delete(-1), EListError);
    EXPECT_THROW(items.Insert(1), EListError);
}

TEST(CollectionTest, UpdateNamesTheChangedItemUnlessUpdating) {
    TTestItems items;
    fill(items, "ab");
    items.Items(1)->SetCaption("x");
    EXPECT_EQ(items.Updates, std::vector<String>{"x"});
    items.Updates.clear();
    items.BeginUpdate();
    items.BeginUpdate();
    EXPECT_EQ(items.UpdateCount(), 2);
    items.Items(0)->SetCaption("y");
    items.Add();
    // This lowers the count from 2 to 1 and stays silent. The next call reaches 0 and sends one
    // "*" for both changes.
    items.EndUpdate();
    EXPECT_TRUE(items.Updates.empty());
    items.EndUpdate();
    EXPECT_EQ(items.UpdateCount(), 0);
    EXPECT_EQ(items.Updates, std::vector<String>{"*"});
}

TEST(CollectionTest, NotifyTellsAddExtractAndDelete) {
    TTestItems items, other;
    items.Add();
    auto* b = items.Add();
    items.Delete(0);
    b->SetCollection(&other); // moves, with a new ID there
    // The numbers are IDs: b stands at index 0 when it moves, yet is logged as 1. Delete reports
    // deleting and then extracting, a move just extracting.
    EXPECT_EQ(items.Notices, (std::vector<String>{"added 0", "added 1", "deleting 0", "extracting 0", "extracting 1"}));
    EXPECT_EQ(other.Notices, std::vector<String>{"added 0"});
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(other.Items(0), b);
    EXPECT_EQ(b->Collection(), &other);
}

TEST(CollectionTest, AssignCopiesTheItems) {
    TTestItems source, dest;
    fill(source, "xyz");
    source.Items(1)->SetValue(7);
    fill(dest, "q");
    dest.Assign(&source);
    EXPECT_EQ(order(dest), "xyz");
    EXPECT_EQ(dest.Items(1)->Value(), 7);
    EXPECT_NE(dest.Items(1), source.Items(1));
    EXPECT_EQ(dest.Updates, std::vector<String>{"*"});
    TTestFont font;
    try {
        dest.Assign(&font);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TTestFont to a TTestItems");
    }
}

TEST(CollectionTest, OwnerDisplayNameAndNamePath) {
    TTestForm form;
    auto* w = new TTestWidget(&form);
    w->SetName("Panel1");
    TTestItems* items = w->Items();
    EXPECT_EQ(items->GetOwner(), w);
    auto* a = items->Add();
    auto* b = items->Add();
    b->SetCaption("Second");
    EXPECT_EQ(a->GetOwner(), items);
    // Without a caption the class name stands in.
    EXPECT_EQ(a->DisplayName(), "TTestItem");
    EXPECT_EQ(b->DisplayName(), "Second");
    EXPECT_EQ(items->PropName(), "Items");
    EXPECT_EQ(b->GetNamePath(), "Panel1.Items[1]");
}

} // namespace
} // namespace kx::test
