#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Processes.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/AppFixture.h"
#include "platform/win/Clock.h"
#include "platform/win/Windows.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"

namespace kx::test {
namespace {

using TSteady = std::chrono::steady_clock;

TEST(X11DesktopKindTest, StylesGiveTheWindowManagerTheRightKind) {
    using R = TX11WindowRole;
    struct TCase {
        DWORD Style, ExStyle;
        bool Owned;
        const char* Class;
        R Role;
        bool Override, Decorated;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, false, "TForm", R::Normal, false, true},
        {WS_THICKFRAME, 0, false, "TForm", R::Normal, false, false},          // skinned: caption taken off
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, false, "TForm", R::Dialog, false, true},
        {WS_POPUP, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, true, "TForm", R::Dialog, false, false},
        {WS_CAPTION, 0, true, "TForm", R::Dialog, false, true},
        {WS_CAPTION, WS_EX_TOOLWINDOW, true, "TForm", R::Utility, false, true},
        {WS_POPUP, WS_EX_TOOLWINDOW, false, "TkxMenuWindow", R::PopupMenu, true, false},
        {WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false, "THintWindow", R::Tooltip, true, false},
        {WS_POPUP, WS_EX_NOACTIVATE, false, "ComboLBox", R::PopupMenu, true, false},
        {WS_POPUP, 0, false, "TForm", R::Normal, false, false},               // a borderless form
        {WS_POPUP | WS_THICKFRAME, WS_EX_TOOLWINDOW, false, "TForm", R::Utility, false, false},
    };
    for (const TCase& c : cases) {
        TX11WindowKind k = ClassifyTopLevel(c.Style, c.ExStyle, c.Owned, c.Class);
        EXPECT_EQ(k.Role, c.Role) << c.Class << " " << std::hex << c.Style << " " << c.ExStyle;
        EXPECT_EQ(k.OverrideRedirect, c.Override) << c.Class << " " << std::hex << c.Style;
        EXPECT_EQ(k.Decorated, c.Decorated) << c.Class << " " << std::hex << c.Style;
    }
}

// A window whose frame "the library draws": its top 20 pixels are its caption.
LRESULT SkinnedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCHITTEST) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(hwnd, &p);
        if (p.Y >= 0 && p.Y < 20) return HTCAPTION;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

class X11DesktopModeTest : public TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        server_ = std::make_unique<TXvfb>(800, 600);
        ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
        WNDCLASS wc;
        wc.lpfnWndProc = SkinnedProc;
        wc.hbrBackground = CreateSolidBrush(0x0000FF00);
        wc.lpszClassName = "DesktopModeWindow";
        ASSERT_TRUE(RegisterClass(&wc));
        brush_ = wc.hbrBackground;
    }
    void TearDown() override {
        SetPresenter(nullptr);
        wm_.reset();
        TAppFixture::TearDown();
        if (brush_) DeleteObject(brush_);
        server_.reset();
    }
    bool StartWindowManager() {
        if (!TChildInstalled("openbox")) return false;
        wm_ = std::make_unique<TChild>("openbox", std::vector<std::string>{"--sm-disable"},
                                       std::vector<std::string>{"DISPLAY=" + server_->Display()}, true);
        auto deadline = TSteady::now() + std::chrono::seconds(5);
        while (TSteady::now() < deadline && !X11WindowManagerRunning(server_->Display()))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The manager announces itself before it has finished starting.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return X11WindowManagerRunning(server_->Display());
    }
    static bool TChildInstalled(const std::string& program) {
        return RunProgram("sh", {"-c", "command -v " + program}, 5000).Code == 0;
    }
    TX11DesktopPresenter* Open() {
        auto owned = std::make_unique<TX11DesktopPresenter>(server_->Display());
        presenter_ = owned.get();
        SetPresenter(std::move(owned));
        return presenter_;
    }
    // Presents, handles the X events and pumps until the condition holds.
    template <typename F>
    bool Until(F done, uint32_t ms = 3000) {
        auto deadline = TSteady::now() + std::chrono::milliseconds(ms);
        for (;;) {
            // A few turns between looks, so that the window manager's turn comes too.
            for (int i = 0; i < 4; ++i) {
                PresentScreen();
                presenter_->WaitForEvents(10);
                PumpUntilIdle();
            }
            if (done()) return true;
            if (TSteady::now() > deadline) return false;
        }
    }
    const TX11WindowFacts* Facts(std::vector<TX11WindowFacts>& all, HWND hwnd) {
        for (const TX11WindowFacts& f : all)
            if (f.Id == presenter_->WindowOf(hwnd)) return &f;
        return nullptr;
    }
    // The windows of the window system's windows (not the manager's own).
    size_t Ours(const std::vector<TX11WindowFacts>& all) {
        size_t n = 0;
        for (const TX11WindowFacts& f : all) {
            bool ours = false;
            EnumWindows([&](HWND h) {
                ours = ours || presenter_->WindowOf(h) == f.Id;
                return TRUE;
            });
            n += ours;
        }
        return n;
    }
    static std::string Describe(const std::vector<TX11WindowFacts>& all) {
        std::string out;
        for (const TX11WindowFacts& f : all)
            out += "\n" + std::to_string(f.Id) + " '" + f.Name + "' " + f.Type + " transient " + std::to_string(f.TransientFor) +
                   (f.OverrideRedirect ? " override" : "") + (f.Viewable ? " viewable" : "") + " at " +
                   std::to_string(f.Rect.Left) + "," + std::to_string(f.Rect.Top) + " " + std::to_string(f.Rect.Width()) + "x" +
                   std::to_string(f.Rect.Height());
        return out;
    }
    HWND Make(DWORD ex, DWORD style, const char* title, TRect r, HWND owner = nullptr, const char* cls = "DesktopModeWindow") {
        HWND h = CreateWindowEx(ex, cls, title, style, r.Left, r.Top, r.Width(), r.Height(), owner, nullptr, nullptr, nullptr);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        return h;
    }
    void FormAndDialog();
    // A press on the skinned caption and a drag of (70, 40).
    void CaptionDragMoves();

    std::unique_ptr<TXvfb> server_;
    std::unique_ptr<TChild> wm_;
    TX11DesktopPresenter* presenter_ = nullptr;
    HBRUSH brush_ = nullptr;
};

void X11DesktopModeTest::FormAndDialog() {
    Open();
    HWND form = Make(0, WS_OVERLAPPEDWINDOW, "The form", Bounds(60, 70, 300, 200));
    HWND dialog = Make(WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION, "Its dialog", Bounds(120, 140, 200, 120), form);
    HWND skinned = Make(0, WS_POPUP | WS_THICKFRAME, "Skinned", Bounds(400, 300, 150, 100));
    std::vector<TX11WindowFacts> all;
    ASSERT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* d = Facts(all, dialog);
        return Ours(all) == 3 && d && d->Viewable && d->TransientFor != 0;
    })) << Describe(all);
    const TX11WindowFacts* f = Facts(all, form);
    const TX11WindowFacts* d = Facts(all, dialog);
    const TX11WindowFacts* s = Facts(all, skinned);
    ASSERT_TRUE(f && d && s);
    EXPECT_EQ(f->Name, "The form");
    EXPECT_EQ(f->Type, "_NET_WM_WINDOW_TYPE_NORMAL");
    EXPECT_EQ(f->TransientFor, 0u);
    EXPECT_FALSE(f->Undecorated);
    EXPECT_EQ(f->Rect, Bounds(60, 70, 300, 200));
    EXPECT_EQ(d->Name, "Its dialog");
    EXPECT_EQ(d->Type, "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_EQ(d->TransientFor, f->Id);
    EXPECT_EQ(d->Rect, Bounds(120, 140, 200, 120));
    EXPECT_TRUE(s->Undecorated);
    EXPECT_EQ(s->Rect, Bounds(400, 300, 150, 100));

    // A new text is the new title.
    SetWindowText(form, "Renamed");
    EXPECT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* x = Facts(all, form);
        return x && x->Name == "Renamed";
    }));

    // The dialog shows its own pixels (its class brush), and a covered
    // window is put again from its own surface: one rectangle.
    TX11Client client(server_->Display());
    EXPECT_TRUE(Until([&] { return client.Grab(presenter_->WindowOf(dialog)).Rgb(100, 60) == 0x00FF00u; }));
    Until([] { return false; }, 100);
    uint64_t puts = presenter_->PutCount();
    client.ClearAndExpose(presenter_->WindowOf(skinned));
    EXPECT_TRUE(Until([&] { return presenter_->PutCount() > puts; }));
    Until([] { return false; }, 100);
    EXPECT_EQ(presenter_->PutCount(), puts + 1);
    EXPECT_EQ(client.Grab(presenter_->WindowOf(skinned)).Rgb(75, 50), 0x00FF00u);

    // Activation goes to the X side, and the keyboard focus comes back as activation.
    SetActiveWindow(form);
    EXPECT_TRUE(Until([&] { return X11InputFocus(server_->Display()) == presenter_->WindowOf(form); }));
    SetActiveWindow(dialog);
    EXPECT_TRUE(Until([&] { return X11InputFocus(server_->Display()) == presenter_->WindowOf(dialog); }));

    // A menu pop-up bypasses the window manager.
    HWND menu = Make(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WS_POPUP, "", Bounds(70, 100, 120, 80));
    ASSERT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* m = Facts(all, menu);
        return m && m->Viewable;
    }));
    const TX11WindowFacts* m = Facts(all, menu);
    EXPECT_TRUE(m->OverrideRedirect);
    EXPECT_EQ(m->Type, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    EXPECT_EQ(m->Rect, Bounds(70, 100, 120, 80));
    // Hidden, it goes; shown again, it comes back.
    ShowWindow(menu, SW_HIDE);
    EXPECT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* x = Facts(all, menu);
        return x && !x->Viewable;
    }));

    // The window manager's close request closes the form (and its dialog).
    client.RequestClose(presenter_->WindowOf(form));
    EXPECT_TRUE(Until([&] { return !IsWindow(form); }));
    EXPECT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        return Ours(all) == 2; // the skinned window and the hidden menu
    }));
}

void X11DesktopModeTest::CaptionDragMoves() {
    Clock::SetMode(cmReal); // the move loop waits for the user's input on the real clock
    Open();
    HWND skinned = Make(0, WS_POPUP, "Skinned", Bounds(100, 100, 200, 150));
    HWND anchor = Make(0, WS_POPUP, "Anchor", Bounds(0, 0, 10, 10));
    TX11Client client(server_->Display());
    ASSERT_TRUE(client.HasXTest());
    std::vector<TX11WindowFacts> all;
    ASSERT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* s = Facts(all, skinned);
        const TX11WindowFacts* a = Facts(all, anchor);
        return s && s->Viewable && s->Rect == Bounds(100, 100, 200, 150) && a && a->Rect == Bounds(0, 0, 10, 10);
    }));
    const uint64_t id = presenter_->WindowOf(skinned);
    const uint64_t screen = presenter_->WindowOf(anchor); // the pointer goes relative to (0, 0)
    client.MovePointer(id, 50, 10);
    Until([] { return false; }, 100);
    if (X11WindowManagerRunning(server_->Display())) {
        // The manager takes the press over and moves the window itself.
        client.Button(1, true);
        Until([] { return false; }, 200);
        for (int step = 1; step <= 5; ++step) {
            client.MovePointer(screen, 150 + 14 * step, 110 + 8 * step);
            Until([] { return false; }, 40);
        }
        client.Button(1, false);
    } else {
        // Our own move loop takes the input it finds queued, and this thread
        // is the loop's: the whole drag is queued first.
        client.Button(1, true);
        for (int step = 1; step <= 5; ++step) client.MovePointer(screen, 150 + 14 * step, 110 + 8 * step);
        client.Button(1, false);
        client.Sync();
    }
    RECT r{};
    EXPECT_TRUE(Until([&] { return GetWindowRect(skinned, &r) && r.Left == 170 && r.Top == 140; })) << r.Left << "," << r.Top;
    EXPECT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* s = Facts(all, skinned);
        return s && s->Rect == Bounds(170, 140, 200, 150);
    }));
}

TEST_F(X11DesktopModeTest, FormAndDialogWithoutWindowManager) { FormAndDialog(); }

TEST_F(X11DesktopModeTest, FormAndDialogUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    FormAndDialog();
}

TEST_F(X11DesktopModeTest, CaptionDragMovesWithoutWindowManager) { CaptionDragMoves(); }

TEST_F(X11DesktopModeTest, CaptionDragIsTheWindowManagersUnderOne) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    CaptionDragMoves();
}

} // namespace
} // namespace kx::test
#endif
