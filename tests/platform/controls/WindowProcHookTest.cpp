// Chained replacement of a control's WindowProc: a link put in front of the
// procedure in place, and taken out again without disturbing links put in
// after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace kx::test {
namespace {

struct TProbe : TControl {
    explicit TProbe(std::vector<std::string>* Log) : TControl(nullptr) {
        WindowProc = [Log](TMessage& m) {
            if (m.Msg == WM_USER) Log->push_back("own");
        };
    }
};

TEST(WindowProcHook, ALinkRunsInFrontAndHandsOnThroughCallPrevious) {
    std::vector<std::string> log;
    TProbe c(&log);
    TWindowProcHook hook;
    hook.Install(&c, [&](TMessage& m) {
        if (m.Msg == WM_USER) log.push_back("hook");
        hook.CallPrevious(m);
    });
    EXPECT_TRUE(hook.IsCurrent());
    c.Perform(WM_USER, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "own"}));
    hook.Remove();
    EXPECT_FALSE(hook.Installed());
    log.clear();
    c.Perform(WM_USER, 0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"own"});
}

TEST(WindowProcHook, RemovingALinkThatWasReplacedAfterwardsLeavesItAsAPassThrough) {
    std::vector<std::string> log;
    TProbe c(&log);
    {
        TWindowProcHook hook;
        hook.Install(&c, [&](TMessage& m) {
            if (m.Msg == WM_USER) log.push_back("hook");
            hook.CallPrevious(m);
        });
        TWndMethod below = c.WindowProc;
        c.WindowProc = [&log, below](TMessage& m) {
            if (m.Msg == WM_USER) log.push_back("later");
            below(m);
        };
        EXPECT_FALSE(hook.IsCurrent());
    } // the hook goes here
    c.Perform(WM_USER, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"later", "own"}));
}

} // namespace
} // namespace kx::test
