/*
 * Resets the window system around a test; setup pumps last, so whatever it queued is handled
 * before the test.
 */
#include "platform/testing/TestDesktop.h"

#include "platform/display/Presenter.h"
#include "platform/testing/Driver.h"
#include "platform/win/Windows.h"

namespace kx::test {

TTestDesktop::TTestDesktop() {
    ResetWindowSystem();
    SetPresenter(nullptr);
    SetCursorPos(0, 0);
    PumpUntilIdle();
}

TTestDesktop::~TTestDesktop() { ResetWindowSystem(); }

} // namespace kx::test
