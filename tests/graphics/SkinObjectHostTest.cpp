/*
 * Drives TkxObjectHost with scripted pointer moves, presses and releases over two items, and
 * checks which item is hot, which is captured and which notices the items get. A table test brings
 * a fresh host into a state by a list of events, clears the log, applies one more event and
 * compares the outcome. The tests after it cover a longer drag, a list that shrinks, an owner
 * freed inside a notice, and Reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/SkinObjectHost.h"

namespace kx {
namespace {

// Two items side by side: 0 over x 0 .. 9, 1 over x 10 .. 19; x -1 is off
// both (the pointer is elsewhere).
struct TItem {
    Integer Index = 0;
    String Hint;
};

// The callbacks capture this, so a Host has to stay where it was built: a copy would still log to
// the first one and hand out its items.
class Host {
public:
    Host() {
        items[0].Index = 0;
        items[1].Index = 1;
        items[1].Hint = "second";
        // The range is checked before dividing because -1 / 10 truncates to 0, which would count a
        // pointer off the left edge as over item 0.
        h.HitTest = [](const TPoint& P) { return P.X >= 0 && P.X < 20 ? P.X / 10 : Integer(-1); };
        h.ItemAt = [this](Integer I) { return I >= 0 && I < 2 ? &items[size_t(I)] : nullptr; };
        // Returning true lets the change go on to the enter notice; the freed-owner test below
        // returns false to stop it there.
        h.OnLeave = [this](TItem& It) {
            log += "leave " + std::to_string(It.Index) + "; ";
            return true;
        };
        h.OnEnter = [this](TItem& It) {
            log += "enter " + std::to_string(It.Index) + "; ";
            return true;
        };
        // Item 0 has an empty hint and so logs nothing here, which is why its expected notices are
        // a bare "enter 0; ".
        h.OnHint = [this](TItem& It, bool Show) {
            if (!It.Hint.empty()) log += (Show ? "hint " : "unhint ") + It.Hint + "; ";
        };
    }

    enum TEvent { Over0, Over1, Off, Press, Release0, Release1, ReleaseOff };
    // Off passes a point inside item 0 with false, so the flag must overrule the point. Each
    // release is followed by a Test, because it is that call which finds the new hot item under
    // the pointer.
    void Do(TEvent E) {
        switch (E) {
        case Over0: h.Test({5, 5}); break;
        case Over1: h.Test({15, 5}); break;
        case Off: h.Test({5, 5}, false); break;
        case Press: h.Press(); break;
        case Release0: h.Release(); h.Test({5, 5}); break;
        case Release1: h.Release(); h.Test({15, 5}); break;
        case ReleaseOff: h.Release(); h.Test({-1, 5}); break;
        }
    }

    TItem items[2];
    TkxObjectHost<TItem> h;
    std::string log;
};

struct TRow {
    const char* State;
    std::vector<Host::TEvent> Reach; // the events that lead to State
    Host::TEvent Event;
    Integer Hot, Captured;
    const char* Notices;
};

class HostTable : public ::testing::TestWithParam<TRow> {};

TEST_P(HostTable, EachEventMovesTheStateAndTellsTheItems) {
    const TRow& r = GetParam();
    Host t;
    for (Host::TEvent e : r.Reach) t.Do(e);
    // Drops what the Reach events logged, so Notices holds the last event's text alone.
    t.log.clear();
    t.Do(r.Event);
    EXPECT_EQ(t.h.Hot, r.Hot) << r.State;
    EXPECT_EQ(t.h.Captured, r.Captured) << r.State;
    EXPECT_EQ(t.log, r.Notices) << r.State;
}

using E = Host::TEvent;
// While an item is held, no other can become hot: dragging from 0 onto 1 gives Hot -1 and Captured
// 0, and item 1 is entered only after the release.
INSTANTIATE_TEST_SUITE_P(
    States, HostTable,
    ::testing::Values(
        TRow{"idle, enter", {}, E::Over0, 0, -1, "enter 0; "},
        TRow{"idle, enter with a hint", {}, E::Over1, 1, -1, "enter 1; hint second; "},
        TRow{"idle, leave", {}, E::Off, -1, -1, ""},
        TRow{"idle, press over nothing", {}, E::Press, -1, -1, ""},
        TRow{"idle, release over an item", {}, E::Release1, 1, -1, "enter 1; hint second; "},
        TRow{"hot 0, moving on it", {E::Over0}, E::Over0, 0, -1, ""},
        TRow{"hot 0, enter 1", {E::Over0}, E::Over1, 1, -1, "leave 0; enter 1; hint second; "},
        TRow{"hot 1, enter 0", {E::Over1}, E::Over0, 0, -1, "leave 1; unhint second; enter 0; "},
        TRow{"hot 1, leave", {E::Over1}, E::Off, -1, -1, "leave 1; unhint second; "},
        TRow{"hot 0, press", {E::Over0}, E::Press, 0, 0, ""},
        TRow{"held 0, drag out onto 1", {E::Over0, E::Press}, E::Over1, -1, 0, "leave 0; "},
        TRow{"held 0, drag out of the owner", {E::Over0, E::Press}, E::Off, -1, 0, "leave 0; "},
        TRow{"held 0 out, over 1", {E::Over0, E::Press, E::Off}, E::Over1, -1, 0, ""},
        TRow{"held 0 out, drag in", {E::Over0, E::Press, E::Over1}, E::Over0, 0, 0, "enter 0; "},
        TRow{"held 0, release on it", {E::Over0, E::Press}, E::Release0, 0, -1, ""},
        TRow{"held 0 out, release over 1", {E::Over0, E::Press, E::Off}, E::Release1, 1, -1,
             "enter 1; hint second; "},
        TRow{"held 0 out, release over nothing", {E::Over0, E::Press, E::Off}, E::ReleaseOff, -1, -1, ""}));

TEST(ObjectHost, AHeldItemGoesColdWhileDraggedOutAndHotAgainWhenDraggedBackIn) {
    Host t;
    t.Do(E::Over1);
    EXPECT_EQ(t.h.Press(), 1);
    EXPECT_EQ(t.h.CapturedItem(), &t.items[1]);
    t.log.clear();
    // Only four of the seven events change anything: the first Over0 leaves 1, the first Over1
    // enters it, the last Off leaves it and the last Over1 enters it again.
    for (Host::TEvent e : {E::Over0, E::Off, E::Over0, E::Over1, E::Over1, E::Off, E::Over1}) t.Do(e);
    EXPECT_EQ(t.log, "leave 1; unhint second; enter 1; hint second; leave 1; unhint second; enter 1; hint second; ");
    EXPECT_EQ(t.h.HotItem(), &t.items[1]);
    EXPECT_EQ(t.h.Release(), 1);
    EXPECT_EQ(t.h.CapturedItem(), nullptr);
}

TEST(ObjectHost, AnItemGoneFromTheListHearsNothingAndTheNewHotOneStillDoes) {
    Host t;
    t.Do(E::Over1);
    // Item 1 went away: the owner's list shrank under the host.
    t.h.ItemAt = [&](Integer I) { return I == 0 ? &t.items[0] : nullptr; };
    t.log.clear();
    // Hot is still 1 here, but ItemAt(1) now gives null, so there is no item to tell and the leave
    // notice is skipped.
    t.Do(E::Over0);
    EXPECT_EQ(t.log, "enter 0; ");
}

TEST(ObjectHost, AnOwnerFreedInALeaveNoticeEndsTheChange) {
    // Runs under the address sanitiser: touching the freed host would show.
    auto t = std::make_unique<Host>();
    t->Do(E::Over0);
    bool entered = false;
    // The reset destroys the host that stores this callback, so nothing captured is used after it.
    t->h.OnLeave = [&](TItem&) {
        t.reset();
        return false;
    };
    t->h.OnEnter = [&](TItem&) {
        entered = true;
        return true;
    };
    // This reference dangles once Test returns; the checks that follow read only locals of the
    // test.
    TkxObjectHost<TItem>& h = t->h;
    EXPECT_FALSE(h.Test({15, 5}));
    EXPECT_EQ(t, nullptr);
    EXPECT_FALSE(entered);
}

TEST(ObjectHost, ResetForgetsHotAndHeldWithoutNotices) {
    Host t;
    t.Do(E::Over0);
    t.Do(E::Press);
    t.log.clear();
    t.h.Reset();
    EXPECT_EQ(t.h.Hot, -1);
    EXPECT_EQ(t.h.Captured, -1);
    // The enter notice shows that the hot index was really forgotten: with 0 still hot, the same
    // move would log nothing.
    t.Do(E::Over0);
    EXPECT_EQ(t.log, "enter 0; ");
}

} // namespace
} // namespace kx
