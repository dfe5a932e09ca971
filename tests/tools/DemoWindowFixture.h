// The fixture of the tests that hold the demo program's X11 window to the
// gallery rendered headless in the test: a private X server, the program
// shown on it as a child process, and a client that acts as its user and
// waits for the window to show exactly the expected pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GalleryFixture.h"
#include "boxcontrols/SkinTabs.h"
#include "Processes.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/PngWriter.h"

namespace kx::test {

// How long the real window may take to reach a state: its fades and morphs
// run on the real clock, which a loaded machine running the sanitizer build
// stretches far beyond their nominal second.
constexpr uint32_t kSettleMs = 20000;

// However busy the machine, a wait ends after this long.
constexpr uint32_t kStarvedLimitMs = 240000;

// With KX_TEST_MISMATCH_DIR set, a wait that fails leaves what the window
// showed and what was expected there as numbered PNG pairs, for the cases
// only a loaded machine brings about.
inline void SaveMismatch(const TSnapshot& shown, const TSnapshot& expected) {
    const char* dir = std::getenv("KX_TEST_MISMATCH_DIR");
    if (dir == nullptr || *dir == 0) return;
    static int count = 0;
    const std::string stem = std::string(dir) + "/" + std::to_string(getpid()) + "-" + std::to_string(++count);
    SaveSurfaceToPng(shown.Surface(), stem + "-shown.png");
    SaveSurfaceToPng(expected.Surface(), stem + "-expected.png");
}

// Polls the window until it shows exactly the expected pixels (only those
// inside Region when one is given); on a mismatch at the timeout says how
// many pixels differ and the first one. While one of the Working processes
// (the program, its X server) runs or waits for a processor, it has not yet
// had its chance to show them: that time does not count, so a loaded
// machine slows the wait down instead of failing it. Only the time they
// all sleep, waiting for input or their timers, counts towards timeoutMs.
inline bool WaitForPixels(TX11Client& client, uint64_t window, const TSnapshot& expected, uint32_t timeoutMs,
                          std::string& why, std::optional<TRect> Region = std::nullopt,
                          const std::vector<int>& Working = {}) {
    using TClock = std::chrono::steady_clock;
    const auto limit = TClock::now() + std::chrono::milliseconds(std::max(timeoutMs, kStarvedLimitMs));
    auto idle = std::chrono::milliseconds(0);
    auto last = TClock::now();
    for (;;) {
        TSnapshot shown = client.Grab(window);
        size_t differ = 0;
        Integer fx = -1, fy = -1;
        if (shown.Width == expected.Width && shown.Height == expected.Height) {
            const TRect r = Region ? *Region : Rect(0, 0, shown.Width, shown.Height);
            for (Integer y = r.Top; y < r.Bottom; ++y)
                for (Integer x = r.Left; x < r.Right; ++x)
                    if (shown.Rgb(x, y) != expected.Rgb(x, y) && differ++ == 0) {
                        fx = x;
                        fy = y;
                    }
            if (differ == 0) return true;
        }
        const auto now = TClock::now();
        if (std::none_of(Working.begin(), Working.end(), ProcessRunnable))
            idle += std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
        last = now;
        if (idle >= std::chrono::milliseconds(timeoutMs) || now >= limit) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "window %dx%d, expected %dx%d, %zu pixels differ, first at (%d, %d): %06X != %06X",
                          int(shown.Width), int(shown.Height), int(expected.Width), int(expected.Height),
                          differ, int(fx), int(fy), unsigned(shown.Rgb(fx, fy)),
                          unsigned(expected.Rgb(fx, fy)));
            why = text;
            SaveMismatch(shown, expected);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The demo shown on the server as a child process, with a client that acts
// as its user.
struct TRunningDemo {
    TRunningDemo(const TXvfb& server, const std::string& size, std::vector<std::string> more = {})
        : Demo(KX_DEMO_EXE, Args(size, std::move(more)), {"DISPLAY=" + server.Display(), "KX_X11_MODE=onewindow"}),
          Client(server.Display()), ServerPid(server.Pid()) {
        if (Demo.Started() && Client.Connected()) Window = Client.FindWindow("kxdemo", 10000);
    }
    static std::vector<std::string> Args(const std::string& size, std::vector<std::string> more) {
        std::vector<std::string> args{"--window", "--size", size};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    void Check() const {
        ASSERT_TRUE(Demo.Started());
        ASSERT_TRUE(Client.Connected());
        ASSERT_TRUE(Client.HasXTest());
        ASSERT_NE(Window, 0u) << "no kxdemo window appeared";
    }
    void MoveTo(TPoint At) { Client.MovePointer(Window, At.X, At.Y); }
    void Click(TPoint At, unsigned Button = 1) {
        MoveTo(At);
        Client.Button(Button, true);
        Client.Button(Button, false);
    }
    // Pressed at From, moved through the middle, released at To.
    void Drag(TPoint From, TPoint To) {
        MoveTo(From);
        Client.Button(1, true);
        MoveTo(Point((From.X + To.X) / 2, (From.Y + To.Y) / 2));
        MoveTo(To);
        Client.Button(1, false);
    }
    void Key(uint32_t KeySym) {
        Client.Key(KeySym, true);
        Client.Key(KeySym, false);
    }
    // Whether the window comes to show Expected (inside Region when given).
    bool Shows(const TSnapshot& Expected, std::string& Why, std::optional<TRect> Region = std::nullopt) {
        return WaitForPixels(Client, Window, Expected, kSettleMs, Why, Region, {Demo.Pid(), ServerPid});
    }
    // Whether a click at At brings the window to show Expected.
    bool ClickShows(TPoint At, const TSnapshot& Expected, std::string& Why) {
        Click(At);
        return Shows(Expected, Why);
    }
    // Closes the window as a window manager does; the program's exit code.
    int Close(uint32_t TimeoutMs = 5000) {
        Client.RequestClose(Window);
        return Demo.Wait(TimeoutMs);
    }
    TChild Demo;
    TX11Client Client;
    int ServerPid = -1;
    uint64_t Window = 0;
};

// The gallery headless in the test and a private X server for the program;
// skipped where Xvfb is not installed.
class DemoWindowFixture : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    }
    void TearDown() override {
        GalleryFixture::TearDown();
        server_.reset();
    }
    // Starts the server with a screen of W x H; false when it did not start.
    [[nodiscard]] bool StartServer(Integer W = 1280, Integer H = 1024) {
        server_ = std::make_unique<TXvfb>(W, H);
        return !server_->Display().empty();
    }
    const TXvfb& Server() const { return *server_; }
    // The program's arguments that open its window on the test's page.
    std::vector<std::string> PageArgs() const { return {"--page", demo::GalleryPageInfo(page_).Name}; }
    // Where the pointer rests on a page that stages no pointer of its own:
    // the page's bottom right corner, clear of its sections; the headless
    // pointer is put there.
    TPoint RestPointer(demo::TGalleryForm* form) {
        TTabSheet* sheet = form->PageSheet(form->ShownPage());
        const TPoint p = sheet->ClientToScreen(Point(sheet->ClientWidth() - 4, sheet->ClientHeight() - 4));
        Move(p.X, p.Y);
        PumpUntilIdle();
        return p;
    }
    // The middle of the page's tab on the screen.
    static TPoint TabAt(demo::TGalleryForm* form, demo::TGalleryPage page) {
        TkxSkinPageControl* pages = form->PageControl();
        const TRect r = pages->TabRect(form->PageSheet(page)->TabIndex());
        return pages->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    static std::string SizeArg(Integer W, Integer H) { return std::to_string(W) + "x" + std::to_string(H); }

private:
    std::unique_ptr<TXvfb> server_;
};

} // namespace kx::test
#endif
