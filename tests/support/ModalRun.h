// Runs a modal loop with a script: Open starts the loop (a dialog's Execute,
// a form's ShowModal), and Script runs once, inside the loop, as soon as the
// form Shown gives stands visible and idle. A script that leaves the form
// open has it cancelled, so that no test waits forever.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/Forms.h"

namespace kx::test {

template <class Result>
Result RunModal(std::function<Result()> Open, std::function<TCustomForm*()> Shown, std::function<void()> Script) {
    bool ran = false;
    Application()->OnIdle = [&](TObject*, bool& Done) {
        Done = true;
        TCustomForm* f = Shown();
        if (ran || !f || !f->Visible()) return;
        ran = true;
        Script();
        if (TCustomForm* still = Shown()) {
            if (still->ModalResult() == mrNone) still->SetModalResult(mrCancel);
            // The loop waits for a message after its idle work: one wakes it
            // to see the result.
            PostMessage(still->Handle(), WM_NULL, 0, 0);
        }
    };
    struct TReset {
        ~TReset() { Application()->OnIdle = nullptr; }
    } reset;
    const Result result = Open();
    EXPECT_TRUE(ran) << "the modal form never stood idle";
    return result;
}

} // namespace kx::test
