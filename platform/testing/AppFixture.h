// The GoogleTest fixture for tests that use windows: a clean desktop per
// test (TTestDesktop) and the input drivers, pump, clock and snapshots as
// members, so a test body reads as what a user does:
//   Click(20, 30); Type("abc"); Advance(500); EXPECT_EQ(SnapshotScreen().Rgb(5, 5), 0xFF0000u);
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/display/Presenter.h"
#include "platform/testing/Driver.h"
#include "platform/testing/MessageAsserts.h"
#include "platform/testing/MessageNames.h"
#include "platform/testing/MessageRecorder.h"
#include "platform/testing/TestDesktop.h"

namespace kx::test {

class TAppFixture : public ::testing::Test {
protected:
    void SetUp() override { desktop_.emplace(); }
    void TearDown() override { desktop_.reset(); }

    static void Move(Integer x, Integer y) { test::Move(x, y); }
    static void Press(TInputButton b = ibLeft) { test::Press(b); }
    static void Release(TInputButton b = ibLeft) { test::Release(b); }
    static void Click(Integer x, Integer y, TInputButton b = ibLeft) { test::Click(x, y, b); }
    static void DoubleClick(Integer x, Integer y, TInputButton b = ibLeft) { test::DoubleClick(x, y, b); }
    static void Wheel(Integer delta) { test::Wheel(delta); }
    static void Drag(TPoint from, TPoint to, Integer steps = 2, TInputButton b = ibLeft) { test::Drag(from, to, steps, b); }
    static void KeyDown(UINT vk) { test::KeyDown(vk); }
    static void KeyUp(UINT vk) { test::KeyUp(vk); }
    static void Type(const String& text) { test::Type(text); }
    static void Advance(uint32_t ms) { test::Advance(ms); }
    static void PumpUntilIdle(int maxMessages = 10000) { test::PumpUntilIdle(maxMessages); }
    static TSnapshot SnapshotScreen() { return kx::SnapshotScreen(); }
    static TSnapshot SnapshotWindow(HWND hwnd) { return kx::SnapshotWindow(hwnd); }

private:
    std::optional<TTestDesktop> desktop_;
};

} // namespace kx::test
