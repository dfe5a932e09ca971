// A short run of kxrandominput, the gallery under seeded random input on a
// private X server, in the suite: the same driver CI runs for a minute with
// make random-input. It fails when the gallery dies, reports a sanitizer
// fault, stops repainting or does not end cleanly. KX_RANDOM_INPUT_SECONDS
// sets how long (default 5); KX_RANDOM_SEED replays a run, whose seed the
// driver prints first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Processes.h"

#if KX_TEST_HAVE_X11
namespace kx::test {
namespace {

TEST(DemoRandomInput, TheGallerySurvivesAShortSeededRunOfRandomInput) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    const char* s = std::getenv("KX_RANDOM_INPUT_SECONDS");
    const int seconds = s && std::atoi(s) > 0 ? std::atoi(s) : 5;
    // Room for the server, the gallery's starts and its clean exit on top.
    const uint32_t timeoutMs = static_cast<uint32_t>(seconds + 180) * 1000;
    const TRunResult r = RunProgram(KX_RANDOM_INPUT_EXE, {"--seconds", std::to_string(seconds)}, timeoutMs);
    std::fputs(r.Out.c_str(), stdout);
    EXPECT_EQ(r.Code, 0) << r.Out;
}

} // namespace
} // namespace kx::test
#endif
