#include "platform/rtl/Scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/Assert.h"

namespace kx {
namespace {

TEST(ScopeExit, RunsAtTheEndOfTheScopeHoweverItIsLeft) {
    std::vector<std::string> log;
    auto body = [&](bool fail) {
        TScopeExit done([&] { log.push_back("undo"); });
        log.push_back("body");
        if (fail) throw std::runtime_error("failed");
        log.push_back("end");
    };
    body(false);
    EXPECT_EQ(log, (std::vector<std::string>{"body", "end", "undo"}));
    log.clear();
    EXPECT_THROW(body(true), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"body", "undo"}));
}

TEST(ScopeExit, DismissedItRunsOnlyForAFailureBeforeThePointOfDismissal) {
    int undone = 0;
    auto body = [&](bool fail) {
        TScopeExit undo([&] { ++undone; });
        if (fail) throw std::runtime_error("failed");
        undo.Dismiss();
    };
    body(false);
    EXPECT_EQ(undone, 0);
    EXPECT_THROW(body(true), std::runtime_error);
    EXPECT_EQ(undone, 1);
}

TEST(ScopeExit, SeveralRunInReverseOrder) {
    std::string order;
    {
        TScopeExit first([&] { order += "1"; });
        TScopeExit second([&] { order += "2"; });
    }
    EXPECT_EQ(order, "21");
}

// An undo that raises: on a normal exit its exception reaches the caller; on
// the way out of a failure the first exception is the one reported, and the
// program goes on (two exceptions in flight would end it).
TEST(ScopeExit, AnUndoThatRaisesNeverHidesTheFirstFailure) {
    auto normal = [] { TScopeExit undo([] { throw std::logic_error("undo"); }); };
    EXPECT_THROW(normal(), std::logic_error);
    auto failing = [] {
        TScopeExit undo([] { throw std::logic_error("undo"); });
        throw std::runtime_error("body");
    };
    EXPECT_THROW(failing(), std::runtime_error);
}

// Inside a catch handler an exception is already active; a scope that ends
// normally there still passes its undo's exception on.
TEST(ScopeExit, InsideAHandlerANormalExitStillReportsTheUndo) {
    try {
        throw std::runtime_error("outer");
    } catch (const std::runtime_error&) {
        auto normal = [] { TScopeExit undo([] { throw std::logic_error("undo"); }); };
        EXPECT_THROW(normal(), std::logic_error);
    }
}

TEST(ScopedValue, SetsForTheScopeAndRestoresWhatWasThere) {
    bool flag = false;
    std::string text = "before";
    auto body = [&](bool fail) {
        TScopedValue busy(flag, true);
        TScopedValue saved(text, "during");
        EXPECT_TRUE(flag);
        EXPECT_EQ(text, "during");
        if (fail) throw std::runtime_error("failed");
    };
    body(false);
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "before");
    EXPECT_THROW(body(true), std::runtime_error);
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "before");

    // Nested: each level gets back the value of the level around it.
    int depth = 0;
    {
        TScopedValue one(depth, 1);
        {
            TScopedValue two(depth, 2);
            EXPECT_EQ(depth, 2);
        }
        EXPECT_EQ(depth, 1);
    }
    EXPECT_EQ(depth, 0);
}

TEST(Assert, AHoldingConditionIsSilentAndABrokenOneStopsADebugBuild) {
    int evaluated = 0;
    KX_ASSERT(++evaluated == 1);
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
#else
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(KX_ASSERT(evaluated == 2), "assertion failed: evaluated == 2");
#endif
}

} // namespace
} // namespace kx
