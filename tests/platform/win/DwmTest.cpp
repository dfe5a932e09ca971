// The desktop window manager of the window system: its composition as the
// presenter says, and the blur behind a window as the desktop is asked for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/Desktop.h"
#include "platform/win/Dwm.h"
#include "tests/platform/win/TestWindow.h"

namespace kx::test {
namespace {

class Dwm : public TWinTest {
protected:
    static TDesktopWindow Shown(HWND h) {
        for (const TDesktopWindow& d : Desktop::TopLevelWindows())
            if (d.Handle == h) return d;
        return {};
    }
    static HRESULT Blur(HWND h, DWORD flags, BOOL enable, HRGN rgn) {
        DWM_BLURBEHIND bb{flags, enable, rgn, FALSE};
        return dwmapi::DwmEnableBlurBehindWindow(h, &bb);
    }
};

TEST_F(Dwm, CompositionIsWhatThePresenterSays) {
    BOOL on = TRUE;
    EXPECT_EQ(dwmapi::DwmIsCompositionEnabled(&on), 0);
    EXPECT_FALSE(on);
    Desktop::SetCompositionEnabled(true);
    EXPECT_EQ(dwmapi::DwmIsCompositionEnabled(&on), 0);
    EXPECT_TRUE(on);
    EXPECT_LT(dwmapi::DwmIsCompositionEnabled(nullptr), 0);
    Desktop::SetCompositionEnabled(false);
    EXPECT_EQ(dwmapi::DwmIsCompositionEnabled(&on), 0);
    EXPECT_FALSE(on);
}

TEST_F(Dwm, BlurIsOfferedOnlyWhileTheDesktopComposesAndItsCompositorBlurs) {
    const struct {
        bool Composing, Offered, Want;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        Desktop::SetCompositionEnabled(c.Composing);
        Desktop::SetBlurBehindOffered(c.Offered);
        BOOL offered = !c.Want;
        EXPECT_EQ(dwmapi::DwmIsBlurBehindOffered(&offered), 0);
        EXPECT_EQ(offered != 0, c.Want) << c.Composing << c.Offered;
    }
    EXPECT_LT(dwmapi::DwmIsBlurBehindOffered(nullptr), 0);
}

TEST_F(Dwm, EachChangeOfCompositionOrBlurIsPostedToTheTopLevelWindowsOnce) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 80));
    HWND b = Make(WS_OVERLAPPEDWINDOW, Bounds(30, 30, 100, 80));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 20, 20), a);
    const auto heard = [&] {
        Log.clear();
        PumpUntilIdle();
        return Pairs({WM_DWMCOMPOSITIONCHANGED});
    };
    const auto both = [&](std::vector<std::pair<HWND, UINT>> got) {
        std::sort(got.begin(), got.end());
        std::vector<std::pair<HWND, UINT>> want{{a, WM_DWMCOMPOSITIONCHANGED}, {b, WM_DWMCOMPOSITIONCHANGED}};
        std::sort(want.begin(), want.end());
        return got == want;
    };
    // Posted, not sent: nothing arrives before the queue is pumped.
    Log.clear();
    Desktop::SetCompositionEnabled(true);
    EXPECT_TRUE(Of(WM_DWMCOMPOSITIONCHANGED).empty());
    EXPECT_TRUE(both(heard()));
    Desktop::SetBlurBehindOffered(true);
    EXPECT_TRUE(both(heard()));
    // The same again is no change.
    Desktop::SetBlurBehindOffered(true);
    Desktop::SetCompositionEnabled(true);
    EXPECT_TRUE(heard().empty());
    Desktop::SetBlurBehindOffered(false);
    EXPECT_TRUE(both(heard()));
    // Hidden top-level windows hear it too; children do not.
    Log.clear();
    Desktop::SetCompositionEnabled(false);
    PumpUntilIdle();
    EXPECT_EQ(Of(WM_DWMCOMPOSITIONCHANGED, b).size(), 1u);
    EXPECT_TRUE(Of(WM_DWMCOMPOSITIONCHANGED, child).empty());
}

TEST_F(Dwm, TheBlurBehindAWindowIsACopyOfItsRegionUntilItIsTurnedOff) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 80));
    EXPECT_FALSE(Shown(w).BlurBehind);
    HRGN rgn = CreateRectRgn(5, 6, 40, 30);
    EXPECT_EQ(Blur(w, DWM_BB_ENABLE | DWM_BB_BLURREGION, TRUE, rgn), 0);
    // The caller's region is its own: changing it changes nothing here.
    SetRectRgn(rgn, 0, 0, 1, 1);
    TDesktopWindow d = Shown(w);
    ASSERT_TRUE(d.BlurBehind);
    ASSERT_NE(d.BlurRegion, nullptr);
    ASSERT_NE(d.BlurRegion, rgn);
    RECT box{};
    GetRgnBox(d.BlurRegion, &box);
    EXPECT_EQ(TRect(box), (TRect{5, 6, 40, 30}));
    // Turned on with no region: the whole window.
    EXPECT_EQ(Blur(w, DWM_BB_ENABLE | DWM_BB_BLURREGION, TRUE, nullptr), 0);
    d = Shown(w);
    EXPECT_TRUE(d.BlurBehind);
    EXPECT_EQ(d.BlurRegion, nullptr);
    // A region alone keeps it on; off forgets the region.
    EXPECT_EQ(Blur(w, DWM_BB_BLURREGION, FALSE, rgn), 0);
    EXPECT_TRUE(Shown(w).BlurBehind);
    EXPECT_NE(Shown(w).BlurRegion, nullptr);
    EXPECT_EQ(Blur(w, DWM_BB_ENABLE, FALSE, nullptr), 0);
    EXPECT_FALSE(Shown(w).BlurBehind);
    EXPECT_EQ(Shown(w).BlurRegion, nullptr);
    DeleteObject(rgn);
}

TEST_F(Dwm, BadRequestsAreRefused) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 80));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 20, 20), top);
    HRGN rgn = CreateRectRgn(0, 0, 5, 5);
    EXPECT_LT(Blur(nullptr, DWM_BB_ENABLE, TRUE, nullptr), 0);
    EXPECT_LT(Blur(child, DWM_BB_ENABLE, TRUE, nullptr), 0);
    EXPECT_LT(dwmapi::DwmEnableBlurBehindWindow(top, nullptr), 0);
    // A region that is no region leaves what was there.
    EXPECT_EQ(Blur(top, DWM_BB_ENABLE | DWM_BB_BLURREGION, TRUE, rgn), 0);
    EXPECT_LT(Blur(top, DWM_BB_BLURREGION, TRUE, reinterpret_cast<HRGN>(uintptr_t(0x7777))), 0);
    EXPECT_NE(Shown(top).BlurRegion, nullptr);
    // The window takes its copy with it.
    DestroyWindow(top);
    DeleteObject(rgn);
}

} // namespace
} // namespace kx::test
