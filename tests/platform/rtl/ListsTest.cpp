/*
 * Puts the pointer lists through their operations and checks contents, returned indexes, error
 * raising and the notifications sent. A TList subclass that logs its notifications shows which
 * call reports what. For TObjectList, objects that count themselves in a shared integer show when
 * an item is freed and when it is only let go.
 */
#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

// Records every notification, to check which operations report what.
class TLoggingList : public TList {
public:
    // Clearing has to happen here: once this destructor's body is done, log is destroyed, and
    // virtual calls made from the base destructor no longer reach this Notify.
    ~TLoggingList() override { Clear(); }
    std::vector<std::pair<void*, TListNotification>> log;

protected:
    void Notify(void* Ptr, TListNotification Action) override { log.emplace_back(Ptr, Action); }
};

// Only the addresses are used, as three distinct non-null items.
int a, b, c;

TEST(List, OperationsAndTheirNotifications) {
    TLoggingList l;
    EXPECT_EQ(l.Add(&a), 0);
    EXPECT_EQ(l.Add(nullptr), 1);
    l.Insert(0, &b);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0], &b);
    EXPECT_EQ(l.Items(1), &a);
    EXPECT_EQ(l.IndexOf(&a), 1);
    EXPECT_EQ(l.IndexOf(&c), -1);
    using P = std::pair<void*, TListNotification>;
    EXPECT_EQ(l.log, (std::vector<P>{{&a, lnAdded}, {&b, lnAdded}})) << "null items are not notified";

    l.log.clear();
    l.SetItems(1, &c);
    // Replacing an item reports the old one as deleted before the new one as added.
    EXPECT_EQ(l.log, (std::vector<P>{{&a, lnDeleted}, {&c, lnAdded}}));
    l.log.clear();
    EXPECT_EQ(l.Extract(&c), &c);
    EXPECT_EQ(l.Extract(&c), nullptr);
    EXPECT_EQ(l.Remove(&b), 0);
    EXPECT_EQ(l.Remove(&b), -1);
    // The second Extract and the second Remove found nothing and so logged nothing.
    EXPECT_EQ(l.log, (std::vector<P>{{&c, lnExtracted}, {&b, lnDeleted}}));
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l[0], nullptr);

    l.Add(&a);
    l.Add(nullptr);
    // The list is null, a, null at this point; Pack drops the nulls and keeps a.
    l.Pack();
    EXPECT_EQ(l.Count(), 1);
    l.log.clear();
    l.Clear();
    EXPECT_EQ(l.log, (std::vector<P>{{&a, lnDeleted}}));
}

TEST(List, ExchangeMoveSortAndIndexErrors) {
    int v[5] = {3, 1, 4, 1, 5};
    TList l;
    for (int& x : v) l.Add(&x);
    l.Exchange(0, 4);
    EXPECT_EQ(l[0], &v[4]);
    EXPECT_EQ(l[4], &v[0]);
    // After the exchange the values are 5 1 4 1 3. Move takes the 5 out and puts it back at index
    // 3 of the result, giving 1 4 1 5 3.
    l.Move(0, 3);
    EXPECT_EQ(l[3], &v[4]);
    EXPECT_EQ(l[0], &v[1]);
    l.Sort([](void* p, void* q) { return *static_cast<int*>(p) - *static_cast<int*>(q); });
    std::vector<int> sorted;
    for (void* p : l) sorted.push_back(*static_cast<int*>(p));
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 3, 4, 5}));
    EXPECT_EQ(l[0], &v[1]) << "equal items keep their order";

    try {
        l.Items(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(l.Delete(-1), EListError);
    // Insert accepts an index equal to Count, as the insert at 5 below shows; 6 is one too far.
    EXPECT_THROW(l.Insert(6, nullptr), EListError);
    EXPECT_THROW(l.Move(0, 5), EListError);
    EXPECT_THROW(l.Exchange(0, 5), EListError);
    EXPECT_THROW(TList().First(), EListError);
    EXPECT_THROW(l.SetCount(-1), EListError);
    EXPECT_THROW(l.SetCapacity(2), EListError);
    l.Insert(5, nullptr);
    EXPECT_EQ(l.Count(), 6);
    // Growing fills the new places with null, and shrinking cuts items off the end.
    l.SetCount(8);
    EXPECT_EQ(l[7], nullptr);
    l.SetCount(2);
    EXPECT_EQ(l.Count(), 2);
    TList copy;
    copy.Assign(l);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[1], l[1]);
}

class TCounted : public TObject {
public:
    explicit TCounted(int& live) : live_(live) { ++live_; }
    ~TCounted() override { --live_; }

private:
    int& live_;
};

// Removes itself from a list on destruction, as components do from their owner's lists.
class TSelfRemoving : public TObject {
public:
    explicit TSelfRemoving(TObjectList& list) : list_(list) {}
    // Runs while the list is deleting this very item, so the call comes back into the list. One
    // Delete must still take away just one item.
    ~TSelfRemoving() override { list_.Remove(this); }

private:
    TObjectList& list_;
};

TEST(ObjectList, OwnsWhatItDeletesNotWhatItExtracts) {
    int live = 0;
    {
        TObjectList l;
        EXPECT_TRUE(l.OwnsObjects());
        for (int i = 0; i < 4; ++i) l.Add(new TCounted(live));
        EXPECT_EQ(live, 4);
        l.Delete(0);
        EXPECT_EQ(live, 3);
        TObject* kept = l.Extract(l.First());
        EXPECT_EQ(live, 3);
        // Extract gave the object to the caller, who frees it: live goes from 3 to 2, then to 3
        // with the new object and back to 2 as the replaced one is freed.
        delete kept;
        l.SetItems(0, new TCounted(live));
        EXPECT_EQ(live, 2) << "replacing an item frees the old one";
        EXPECT_EQ(l.Last()->ClassName(), "TCounted");
    }
    EXPECT_EQ(live, 0) << "the destructor frees the rest";
    {
        TObjectList l(false);
        TCounted x(live);
        l.Add(&x);
        // x lives on the stack, so a list that does not own its items must only forget it.
        l.Clear();
        EXPECT_EQ(live, 1);
    }
    TObjectList l;
    for (int i = 0; i < 3; ++i) l.Add(new TSelfRemoving(l));
    l.Delete(1);
    EXPECT_EQ(l.Count(), 2);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

} // namespace
} // namespace kx
