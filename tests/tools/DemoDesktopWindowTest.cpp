// The demo on the user's desktop: each of its top-level windows is an X11
// window of its own, and what each shows is, pixel for pixel, what the same
// window shows in the gallery rendered headless in the test. Under a window
// manager the gallery, whose frame its skin draws, asks for no frame of the
// manager's and shows whole, its frame too.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/win/Desktop.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoDesktopWindowTest : public DemoWindowFixture {
protected:
    // The X window of another client at exactly this place on the root.
    static uint64_t WindowAt(const std::string& display, const TRect& r) {
        for (const TX11WindowFacts& f : ListX11Windows(display))
            if (f.Viewable && f.Rect == r) return f.Id;
        return 0;
    }
    // openbox on the server; false when it is not installed or did not start.
    bool StartWindowManager() {
        if (RunProgram("sh", {"-c", "command -v openbox"}, 5000).Code != 0) return false;
        wm_ = std::make_unique<TChild>("openbox", std::vector<std::string>{"--sm-disable"},
                                       std::vector<std::string>{"DISPLAY=" + Server().Display()}, true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline && !X11WindowManagerRunning(Server().Display()))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The manager announces itself before it has finished starting.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return X11WindowManagerRunning(Server().Display());
    }
    void TearDown() override {
        wm_.reset();
        DemoWindowFixture::TearDown();
    }
    void ShowsItsHeadlessPixels(bool manager);

    std::unique_ptr<TChild> wm_;
};

TEST_F(DemoDesktopWindowTest, TheGallerysWindowShowsItsHeadlessPixelsOnTheDesktop) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";
    ShowsItsHeadlessPixels(false);
}

TEST_F(DemoDesktopWindowTest, UnderAWindowManagerTheGallerysSkinnedFrameIsItsOwn) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    ShowsItsHeadlessPixels(true);
}

void DemoDesktopWindowTest::ShowsItsHeadlessPixels(bool manager) {
    TGalleryForm* form = Open(640, 480);
    RECT placed{};
    ASSERT_TRUE(GetWindowRect(form->Handle(), &placed));
    const TRect place = placed;
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    const TSnapshot expected = SnapshotWindow(form->Handle());
    // The window's region: outside it the X window shows nothing of ours.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(form->Handle(), region) != 0;
    // The demo in the desktop presentation, with no window manager.
    TChild demo(KX_DEMO_EXE, {"--window", "--size", "640x480"}, {"DISPLAY=" + Server().Display(), "KX_X11_MODE=desktop"});
    ASSERT_TRUE(demo.Started());
    TX11Client client(Server().Display());
    ASSERT_TRUE(client.Connected() && client.HasXTest());
    uint64_t window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        window = WindowAt(Server().Display(), place);
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string seen;
    for (const TX11WindowFacts& f : ListX11Windows(Server().Display()))
        seen += " '" + f.Name + "' " + std::to_string(f.Rect.Left) + "," + std::to_string(f.Rect.Top) + " " +
                std::to_string(f.Rect.Width()) + "x" + std::to_string(f.Rect.Height());
    ASSERT_NE(window, 0u) << "no X window where the gallery stands headless: " << place.Left << "," << place.Top << " "
                          << place.Width() << "x" << place.Height() << " seen" << seen;
    if (manager)
        for (const TX11WindowFacts& f : ListX11Windows(Server().Display()))
            if (f.Id == window) { EXPECT_TRUE(f.Undecorated) << "the manager frames the skinned gallery"; }
    // Where other windows (the hint, the tray's strip) stand over it, the
    // server shows theirs: those are left out.
    std::vector<TRect> over;
    for (const TX11WindowFacts& f : ListX11Windows(Server().Display()))
        if (f.Viewable && f.Id != window) over.push_back(f.Rect.Offset(-place.Left, -place.Top));
    // The real pointer where the gallery's is, over the hot button.
    client.MovePointer(X11RootWindow(Server().Display()), hot.X, hot.Y);
    size_t differ = 0, compared = 0;
    TRect box{};
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);;) {
        const TSnapshot shown = client.Grab(window);
        differ = compared = 0;
        box = {10000, 10000, -1, -1};
        if (shown.Width == expected.Width && shown.Height == expected.Height)
            for (Integer y = 0; y < shown.Height; ++y)
                for (Integer x = 0; x < shown.Width; ++x) {
                    if (shaped && !PtInRegion(region, x, y)) continue;
                    if (std::any_of(over.begin(), over.end(), [&](const TRect& r) { return r.Contains({x, y}); })) continue;
                    ++compared;
                    if (shown.Rgb(x, y) != expected.Rgb(x, y)) {
                        ++differ;
                        box.Left = std::min(box.Left, x); box.Top = std::min(box.Top, y);
                        box.Right = std::max(box.Right, x + 1); box.Bottom = std::max(box.Bottom, y + 1);
                    }
                }
        if ((compared > 0 && differ == 0) || std::chrono::steady_clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The X shape is the region, pixel for pixel, the rounded corners too.
    if (shaped) {
        TX11WindowFacts facts;
        for (const TX11WindowFacts& f : ListX11Windows(Server().Display()))
            if (f.Id == window) facts = f;
        EXPECT_TRUE(facts.Shaped);
        size_t wrong = 0;
        std::ostringstream where;
        for (Integer y = 0; y < place.Height(); ++y)
            for (Integer x = 0; x < place.Width(); ++x) {
                const bool inShape =
                    std::any_of(facts.Shape.begin(), facts.Shape.end(), [&](const TRect& r) { return r.Contains({x, y}); });
                if (inShape == (PtInRegion(region, x, y) != 0)) continue;
                if (++wrong <= 8) where << " " << x << "," << y << (inShape ? "+" : "-");
            }
        EXPECT_EQ(wrong, 0u) << where.str();
    }
    DeleteObject(region);
    EXPECT_GT(compared, size_t(640 * 480 * 9 / 10));
    EXPECT_TRUE(shaped) << "the gallery's form has no region";
    EXPECT_EQ(differ, 0u) << "within " << box.Left << "," << box.Top << " - " << box.Right << "," << box.Bottom;
    client.RequestClose(window);
    EXPECT_EQ(demo.Wait(5000), 0);
}

} // namespace
} // namespace kx::test
#endif
