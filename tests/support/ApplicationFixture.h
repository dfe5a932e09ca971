// The fixture of tests that run the class library's application on the
// test desktop: the application's message handling is the pump, and every
// form and component the application owns is freed after each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

namespace kx::test {

class ApplicationFixture : public TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        Application();
        SetPumpStep([] { return Application()->PumpStep(); });
    }
    // Frees what the application owns and goes on with a new one, for a
    // test of two runs.
    static void RestartApplication() {
        ResetApplication();
        SetPumpStep([] { return Application()->PumpStep(); });
    }
    void TearDown() override {
        ResetApplication();
        SetPumpStep(nullptr);
        TAppFixture::TearDown();
    }
};

} // namespace kx::test
