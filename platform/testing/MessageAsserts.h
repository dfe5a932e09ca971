// Comparing message sequences in tests, with names in the failure output:
//   EXPECT_TRUE(test::SameMessages(rec.Ids(), {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
//   EXPECT_TRUE(test::InOrder(rec.Ids(), {WM_LBUTTONDOWN, WM_SETFOCUS, WM_LBUTTONUP}));
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/MessageNames.h"
#include "platform/testing/MessageRecorder.h"

namespace kx::test {

// Exactly these messages, in this order.
inline ::testing::AssertionResult SameMessages(const std::vector<UINT>& actual, const std::vector<UINT>& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n  expected: " << MessageList(expected)
                                         << "\n  actual:   " << MessageList(actual);
}

// These messages in this order, others allowed between them.
inline ::testing::AssertionResult InOrder(const std::vector<UINT>& actual, const std::vector<UINT>& expected) {
    size_t next = 0;
    for (UINT m : actual)
        if (next < expected.size() && m == expected[next]) ++next;
    if (next == expected.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n  expected in order: " << MessageList(expected) << "\n  missing from "
                                         << MessageName(expected[next]) << " on\n  actual: " << MessageList(actual);
}

} // namespace kx::test
