#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "Processes.h"
#include "forms/Norvane.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"
#include "platform/gdi/Gdi.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrlsLists.h"
#include "platform/graphics/Icons.h"
#include "platform/testing/AppFixture.h"
#include "platform/win/Clock.h"
#include "platform/display/Compositor.h"
#include "platform/win/Desktop.h"
#include "platform/win/Dwm.h"
#include "platform/win/OwnFrame.h"
#include "platform/win/ShellApi.h"
#include "platform/win/Windows.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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
        bool Balloon = false;
        bool OwnFrame = false;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, false, "TForm", R::Normal, false, true},
        {WS_THICKFRAME, 0, false, "TForm", R::Normal, false, false},          // skinned: caption taken off
        {WS_OVERLAPPEDWINDOW, 0, false, "TForm", R::Normal, false, false, false, true}, // skinned: caption kept
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, true, "TForm", R::Dialog, false, false, false, true},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, false, "TForm", R::Dialog, false, true},
        {WS_POPUP, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, true, "TForm", R::Dialog, false, false},
        {WS_CAPTION, 0, true, "TForm", R::Dialog, false, true},
        {WS_CAPTION, WS_EX_TOOLWINDOW, true, "TForm", R::Utility, false, true},
        {WS_POPUP, WS_EX_TOOLWINDOW, false, "TkxMenuWindow", R::PopupMenu, true, false},
        {WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false, "THintWindow", R::Tooltip, true, false},
        {WS_POPUP, WS_EX_NOACTIVATE, false, "ComboLBox", R::PopupMenu, true, false},
        {WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, false, "Shell_TrayWnd", R::Dock, true, false},
        {WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, false, "tooltips_class32", R::Tooltip, true, false},
        // The notification area's balloon, whatever its class says.
        {WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, false, "tooltips_class32", R::Notification, true, false, true},
        {WS_POPUP, 0, false, "TForm", R::Normal, false, false},               // a borderless form
        {WS_POPUP | WS_THICKFRAME, WS_EX_TOOLWINDOW, false, "TForm", R::Utility, false, false},
        {WS_POPUP, WS_EX_LAYERED, true, "TkxFormLayerWindow", R::Utility, true, false},   // a form's layered border
        {WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT, false, "TForm", R::Utility, true, false},
        {WS_POPUP, WS_EX_LAYERED, false, "TForm", R::Normal, false, false},               // a translucent form
        {WS_POPUP | WS_CAPTION, WS_EX_LAYERED, true, "TForm", R::Dialog, false, true},
    };
    for (const TCase& c : cases) {
        TX11WindowKind k = ClassifyTopLevel(c.Style, c.ExStyle, c.Owned, c.Class, c.Balloon, c.OwnFrame);
        EXPECT_EQ(k.Role, c.Role) << c.Class << " " << std::hex << c.Style << " " << c.ExStyle;
        EXPECT_EQ(k.OverrideRedirect, c.Override) << c.Class << " " << std::hex << c.Style;
        EXPECT_EQ(k.Decorated, c.Decorated) << c.Class << " " << std::hex << c.Style;
    }
}

int workAreaSettings = 0;
int displayChanges = 0;
constexpr UINT kTrayCallback = WM_APP + 5;
std::vector<UINT> trayCallbacks;

// A window whose frame "the library draws": its top 20 pixels are its
// caption, with a minimise and a maximise button in its last 40, and its
// bottom-right 10 pixels the sizing corner.
LRESULT SkinnedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCHITTEST) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(hwnd, &p);
        RECT c{};
        GetClientRect(hwnd, &c);
        if (p.Y >= 0 && p.Y < 20 && p.X >= c.Right - 20) return HTMAXBUTTON;
        if (p.Y >= 0 && p.Y < 20 && p.X >= c.Right - 40) return HTMINBUTTON;
        if (p.Y >= 0 && p.Y < 20) return HTCAPTION;
        if (p.X >= c.Right - 10 && p.Y >= c.Bottom - 10 && p.X < c.Right && p.Y < c.Bottom) return HTBOTTOMRIGHT;
    }
    if (msg == WM_SETTINGCHANGE && wp == SPI_SETWORKAREA) ++workAreaSettings;
    if (msg == WM_DISPLAYCHANGE) ++displayChanges;
    if (msg == kTrayCallback && lp != WM_MOUSEMOVE) trayCallbacks.push_back(UINT(lp));
    return DefWindowProc(hwnd, msg, wp, lp);
}

bool Has(const std::vector<String>& list, const char* item) { return std::find(list.begin(), list.end(), item) != list.end(); }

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
        // The application outlives the test: its forms go with it.
        for (TForm* f : forms_) delete f;
        forms_.clear();
        skin_ = nullptr;
        skinner_ = nullptr;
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
        std::ostringstream out;
        for (const TX11WindowFacts& f : all)
            out << "\n"
                << f.Id << " '" << f.Name << "' " << f.Type << " transient " << f.TransientFor
                << (f.OverrideRedirect ? " override" : "") << (f.Viewable ? " viewable" : "") << " at "
                << f.Rect.Left << "," << f.Rect.Top << " " << f.Rect.Width() << "x" << f.Rect.Height();
        return out.str();
    }
    HWND Make(DWORD ex, DWORD style, const char* title, TRect r, HWND owner = nullptr, const char* cls = "DesktopModeWindow") {
        HWND h = CreateWindowEx(ex, cls, title, style, r.Left, r.Top, r.Width(), r.Height(), owner, nullptr, nullptr, nullptr);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        return h;
    }
    TForm* Form(const char* caption, TRect r) {
        auto* form = new TForm(Application());
        forms_.push_back(form);
        form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        form->SetCaption(caption);
        return form;
    }
    // A form whose frame the skinner draws in the built-in skin, as an
    // application makes one: its styles keep the caption, the skin draws it.
    TForm* SkinnedForm(const char* caption, TRect r) {
        TForm* form = Form(caption, r);
        skin_ = new TkxSkinData(form);
        LoadDefaultSkin(skin_);
        skinner_ = new TkxNorvane(form);
        skinner_->SetSkinData(skin_);
        form->Show();
        PumpUntilIdle();
        // The skin fades the form in: on the test's clock, to the end.
        if (Clock::Mode() != cmReal)
            for (int i = 0; i < 40; ++i) Advance(50);
        return form;
    }
    static TRect WindowRectOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    static TRect ClientRectOf(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        POINT o{0, 0};
        ClientToScreen(hwnd, &o);
        return Bounds(o.X, o.Y, r.Right, r.Bottom);
    }
    // The pixels of the window's X window that are not those of its own
    // headless picture, inside its region when it has one; a pixel its X
    // shape leaves out or takes in against the region differs too, and
    // every pixel when the sizes differ. Where other X windows stand over
    // it (a skin's layered border), the server shows theirs: those are left out.
    size_t DifferingPixels(TX11Client& client, HWND hwnd, std::string* where = nullptr) {
        const TSnapshot expected = SnapshotWindow(hwnd);
        const TSnapshot shown = client.Grab(presenter_->WindowOf(hwnd));
        if (shown.Width != expected.Width || shown.Height != expected.Height || expected.Width == 0)
            return size_t(std::max<Integer>(expected.Width * expected.Height, 1));
        std::vector<TX11WindowFacts> all = ListX11Windows(server_->Display());
        const TX11WindowFacts* ours = Facts(all, hwnd);
        if (!ours) return size_t(expected.Width * expected.Height);
        const TX11WindowFacts facts = *ours;
        std::vector<TRect> over;
        for (auto f = all.begin() + (ours - all.data()) + 1; f != all.end(); ++f)
            if (f->Viewable) over.push_back(f->Rect.Offset(-facts.Rect.Left, -facts.Rect.Top));
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const bool shaped = GetWindowRgn(hwnd, region) != 0;
        size_t differ = 0;
        for (Integer y = 0; y < shown.Height; ++y)
            for (Integer x = 0; x < shown.Width; ++x) {
                if (std::any_of(over.begin(), over.end(), [&](const TRect& r) { return r.Contains({x, y}); })) continue;
                const bool mine = !shaped || PtInRegion(region, x, y);
                const bool showing = !facts.Shaped || std::any_of(facts.Shape.begin(), facts.Shape.end(),
                                                                  [&](const TRect& r) { return r.Contains({x, y}); });
                if (mine == showing && (!mine || shown.Rgb(x, y) == expected.Rgb(x, y))) continue;
                if (where && ++differ <= 8) {
                    char at[64];
                    std::snprintf(at, sizeof at, " %d,%d%s %06x/%06x", int(x), int(y), mine == showing ? "" : mine ? "-" : "+",
                                  unsigned(shown.Rgb(x, y)), unsigned(expected.Rgb(x, y)));
                    *where += at;
                } else if (!where) {
                    ++differ;
                }
            }
        DeleteObject(region);
        return differ;
    }
    void FormAndDialog();
    // A press at a point of the skinned window and a drag of (70, 40); the
    // window is a stand-in drawing a frame of its own, or a real skinned form.
    void DragMoves(TPoint from, TRect expected, bool skinnedForm = false);
    // Minimise, maximise and restore from the skinned caption's buttons and
    // from the window system; with a manager, from the manager too.
    void StatesKeptInStep();
    void PopupsCloseOnAnotherProgram();
    void ShapeIsTheRegion();
    TRect XRect(HWND hwnd) {
        std::vector<TX11WindowFacts> all = ListX11Windows(server_->Display());
        const TX11WindowFacts* f = Facts(all, hwnd);
        return f ? f->Rect : TRect{};
    }
    TX11WindowFacts FactsOf(HWND hwnd) {
        std::vector<TX11WindowFacts> all = ListX11Windows(server_->Display());
        const TX11WindowFacts* f = Facts(all, hwnd);
        return f ? *f : TX11WindowFacts{};
    }
    void Click(TX11Client& client, HWND hwnd, Integer x, Integer y) {
        client.MovePointer(presenter_->WindowOf(hwnd), x, y);
        Until([] { return false; }, 60);
        client.Button(1, true);
        Until([] { return false; }, 60);
        client.Button(1, false);
    }

    // A per-pixel-alpha window made as a button's glow is: a click-through
    // tool window, layered after its creation, its picture given by
    // UpdateLayeredWindow and faded in. Premultiplied pixels, its left half
    // `left`, its right half `right`.
    HWND Glow(TRect at, uint32_t left, uint32_t right) {
        HWND layered = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, "STATIC", "", WS_POPUP, at.Left, at.Top,
                                      at.Width(), at.Height(), nullptr, nullptr, nullptr, nullptr);
        SetWindowLong(layered, GWL_EXSTYLE, GetWindowLong(layered, GWL_EXSTYLE) | LONG(WS_EX_LAYERED));
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), at.Width(), -at.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* px = static_cast<uint32_t*>(bits);
        for (Integer y = 0; y < at.Height(); ++y)
            for (Integer x = 0; x < at.Width(); ++x) px[y * at.Width() + x] = x < at.Width() / 2 ? left : right;
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, bmp);
        POINT pos{at.Left, at.Top}, src{0, 0};
        SIZE size{at.Width(), at.Height()};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
        EXPECT_TRUE(UpdateLayeredWindow(layered, nullptr, &pos, &size, mem, &src, 0, &blend, ULW_ALPHA));
        SetWindowPos(layered, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        for (int a = 25; a <= 255; a += 23) {
            Until([] { return false; }, 20);
            blend.SourceConstantAlpha = Byte(std::min(a, 255));
            EXPECT_TRUE(UpdateLayeredWindow(layered, nullptr, &pos, &size, mem, &src, 0, &blend, ULW_ALPHA));
        }
        blend.SourceConstantAlpha = 255;
        EXPECT_TRUE(UpdateLayeredWindow(layered, nullptr, &pos, &size, mem, &src, 0, &blend, ULW_ALPHA));
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
        return layered;
    }
    // The compositor's rounding may differ by one in each channel.
    static bool Near(uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 1) return false;
        return true;
    }

    std::unique_ptr<TXvfb> server_;
    std::unique_ptr<TChild> wm_;
    TX11DesktopPresenter* presenter_ = nullptr;
    HBRUSH brush_ = nullptr;
    TkxSkinData* skin_ = nullptr;  // those of the last SkinnedForm, owned by it
    TkxNorvane* skinner_ = nullptr;
    std::vector<TForm*> forms_;
};

void X11DesktopModeTest::FormAndDialog() {
    Open();
    HWND form = Make(0, WS_OVERLAPPEDWINDOW, "The form", Bounds(60, 70, 300, 200));
    HWND dialog = Make(WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION, "Its dialog", Bounds(120, 140, 200, 120), form);
    HWND skinned = SkinnedForm("Skinned", Bounds(400, 300, 220, 150))->Handle();
    std::vector<TX11WindowFacts> all;
    ASSERT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* d = Facts(all, dialog);
        return Facts(all, form) && Facts(all, skinned) && d && d->Viewable && d->TransientFor != 0;
    })) << Describe(all);
    const TX11WindowFacts* f = Facts(all, form);
    const TX11WindowFacts* d = Facts(all, dialog);
    const TX11WindowFacts* s = Facts(all, skinned);
    ASSERT_TRUE(f && d && s);
    EXPECT_EQ(f->Name, "The form");
    EXPECT_EQ(f->Type, "_NET_WM_WINDOW_TYPE_NORMAL");
    EXPECT_EQ(f->TransientFor, 0u);
    EXPECT_FALSE(f->Undecorated);
    // Under a manager, which draws the system frame, the X window is what
    // lies inside the window's own frame, so its caption does not show twice.
    const bool manager = X11WindowManagerRunning(server_->Display());
    const auto inside = [&](HWND h, TRect r) {
        RECT a{0, 0, 0, 0};
        if (manager) AdjustWindowRectEx(&a, DWORD(GetWindowLong(h, GWL_STYLE)), FALSE, DWORD(GetWindowLong(h, GWL_EXSTYLE)));
        return TRect{r.Left - a.Left, r.Top - a.Top, r.Right - a.Right, r.Bottom - a.Bottom};
    };
    EXPECT_EQ(f->Rect, inside(form, Bounds(60, 70, 300, 200)));
    EXPECT_EQ(d->Name, "Its dialog");
    EXPECT_EQ(d->Type, "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_EQ(d->TransientFor, f->Id);
    EXPECT_EQ(d->Rect, inside(dialog, Bounds(120, 140, 200, 120)));
    // The skinned form keeps the caption's style, and its frame is its own.
    EXPECT_EQ(DWORD(GetWindowLong(skinned, GWL_STYLE)) & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_TRUE(s->Undecorated);
    EXPECT_EQ(s->Rect, WindowRectOf(skinned));

    TX11Client client(server_->Display());
    if (manager) {
        // Its first pixel is its client's, not its own caption's.
        EXPECT_TRUE(Until([&] { return client.Grab(presenter_->WindowOf(form)).Rgb(0, 0) == 0x00FF00u; }));
        // The manager moves the window by its inside (static gravity, as a
        // pager asks): the window system's window keeps its frame around it.
        const TRect to = Bounds(150, 160, f->Rect.Width(), f->Rect.Height());
        AskX11WindowManager(server_->Display(), presenter_->WindowOf(form), "_NET_MOVERESIZE_WINDOW",
                            {std::to_string(10 | 1 << 8 | 1 << 9 | 2 << 12), "150", "160", "0", "0"});
        RECT r{};
        EXPECT_TRUE(Until([&] { return GetWindowRect(form, &r) && inside(form, TRect(r)) == to; }))
            << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
        EXPECT_EQ(XRect(form), to);
    }

    // A new text is the new title.
    SetWindowText(form, "Renamed");
    EXPECT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* x = Facts(all, form);
        return x && x->Name == "Renamed";
    }));

    // The dialog shows its own pixels (its class brush), and a covered
    // window is put again from its own surface: what the server lost of it
    // (the parts its skin's border windows leave uncovered), once, and
    // nothing of the other windows.
    EXPECT_TRUE(Until([&] { return client.Grab(presenter_->WindowOf(dialog)).Rgb(100, 60) == 0x00FF00u; }));
    Until([] { return false; }, 100);
    const uint64_t puts = presenter_->PutCount(), putsTo = presenter_->PutsTo(skinned), pixels = presenter_->PixelsTo(skinned);
    client.ClearAndExpose(presenter_->WindowOf(skinned));
    EXPECT_TRUE(Until([&] { return presenter_->PutCount() > puts; }));
    Until([] { return false; }, 100);
    EXPECT_EQ(presenter_->PutCount() - puts, presenter_->PutsTo(skinned) - putsTo);
    const TRect whole = WindowRectOf(skinned);
    EXPECT_LE(presenter_->PixelsTo(skinned) - pixels, uint64_t(whole.Width() * whole.Height()));
    EXPECT_GT(presenter_->PixelsTo(skinned) - pixels, uint64_t(whole.Width() * whole.Height() / 2));
    EXPECT_EQ(DifferingPixels(client, skinned), 0u);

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

    // The window manager's close request closes the form (and its dialog),
    // and their X windows go; the others stay.
    const uint64_t formId = presenter_->WindowOf(form), dialogId = presenter_->WindowOf(dialog);
    client.RequestClose(formId);
    EXPECT_TRUE(Until([&] { return !IsWindow(form); }));
    EXPECT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const auto there = [&](uint64_t id) {
            return std::any_of(all.begin(), all.end(), [&](const TX11WindowFacts& x) { return x.Id == id; });
        };
        return !there(formId) && !there(dialogId) && Facts(all, skinned) && Facts(all, menu);
    }));
}

void X11DesktopModeTest::DragMoves(TPoint from, TRect expected, bool skinnedForm) {
    Clock::SetMode(cmReal); // the move loop waits for the user's input on the real clock
    Open();
    HWND skinned = skinnedForm ? SkinnedForm("Skinned", Bounds(100, 100, 200, 150))->Handle()
                               : Make(0, WS_POPUP, "Skinned", Bounds(100, 100, 200, 150));
    if (skinnedForm) {
        // Its skin's caption or right border is there.
        ASSERT_EQ(WindowRectOf(skinned), Bounds(100, 100, 200, 150));
        const LRESULT hit = SendMessage(skinned, WM_NCHITTEST, 0, MAKELPARAM(100 + from.X, 100 + from.Y));
        ASSERT_TRUE(hit == HTCAPTION || hit == HTRIGHT) << hit;
    }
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
    client.MovePointer(id, from.X, from.Y);
    Until([] { return false; }, 100);
    if (X11WindowManagerRunning(server_->Display())) {
        // The manager takes the press over and moves the window itself.
        client.Button(1, true);
        Until([] { return false; }, 200);
        for (int step = 1; step <= 5; ++step) {
            client.MovePointer(screen, 100 + from.X + 14 * step, 100 + from.Y + 8 * step);
            Until([] { return false; }, 40);
        }
        client.Button(1, false);
    } else {
        // Our own move loop takes the input it finds queued, and this thread
        // is the loop's: the whole drag is queued first.
        client.Button(1, true);
        for (int step = 1; step <= 5; ++step) client.MovePointer(screen, 100 + from.X + 14 * step, 100 + from.Y + 8 * step);
        client.Button(1, false);
        client.Sync();
    }
    RECT r{};
    EXPECT_TRUE(Until([&] { return GetWindowRect(skinned, &r) && TRect(r) == expected; }))
        << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
    EXPECT_TRUE(Until([&] { return XRect(skinned) == expected; })) << Describe(ListX11Windows(server_->Display()));
}

void X11DesktopModeTest::StatesKeptInStep() {
    Clock::SetMode(cmReal);
    Open();
    const bool manager = X11WindowManagerRunning(server_->Display());
    const TRect normal = Bounds(100, 100, 200, 150);
    HWND w = Make(0, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, "States", normal);
    TX11Client client(server_->Display());
    ASSERT_TRUE(client.HasXTest());
    ASSERT_TRUE(Until([&] { return FactsOf(w).Viewable && XRect(w) == normal; }));
    RECT work{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));

    // The caption's minimise button: the X window goes to the manager's
    // icons, or off the screen without a manager.
    Click(client, w, 165, 10);
    EXPECT_TRUE(Until([&] { return IsIconic(w) != 0; }));
    EXPECT_TRUE(Until([&] {
        TX11WindowFacts f = FactsOf(w);
        return !f.Viewable && (!manager || f.WmState == 3);
    })) << Describe(ListX11Windows(server_->Display()));
    // Restored, it comes back where it was.
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(Until([&] {
        TX11WindowFacts f = FactsOf(w);
        return f.Viewable && f.Rect == normal && (!manager || f.WmState == 1);
    })) << Describe(ListX11Windows(server_->Display()));
    // The maximise button: the work area, as the manager's maximised state.
    Click(client, w, 185, 10);
    EXPECT_TRUE(Until([&] { return IsZoomed(w) != 0; }));
    EXPECT_TRUE(Until([&] {
        TX11WindowFacts f = FactsOf(w);
        return f.Rect == TRect(work) &&
               (!manager || (Has(f.States, "_NET_WM_STATE_MAXIMIZED_VERT") && Has(f.States, "_NET_WM_STATE_MAXIMIZED_HORZ")));
    })) << Describe(ListX11Windows(server_->Display()));
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(Until([&] {
        TX11WindowFacts f = FactsOf(w);
        return f.Rect == normal && !Has(f.States, "_NET_WM_STATE_MAXIMIZED_VERT");
    })) << Describe(ListX11Windows(server_->Display()));
    if (!manager) return;

    // The manager's own requests, as a task bar makes them, come back as
    // the window system's states.
    const uint64_t id = presenter_->WindowOf(w);
    AskX11WindowManager(server_->Display(), id, "_NET_WM_STATE",
                        {"1", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "2"});
    EXPECT_TRUE(Until([&] { return IsZoomed(w) != 0; }));
    AskX11WindowManager(server_->Display(), id, "WM_CHANGE_STATE", {"3"});
    EXPECT_TRUE(Until([&] { return IsIconic(w) != 0; }));
    AskX11WindowManager(server_->Display(), id, "_NET_ACTIVE_WINDOW", {"2", "0", "0"});
    EXPECT_TRUE(Until([&] { return !IsIconic(w) && IsZoomed(w) && GetActiveWindow() == w; }))
        << IsIconic(w) << IsZoomed(w) << (GetActiveWindow() == w);
    AskX11WindowManager(server_->Display(), id, "_NET_WM_STATE",
                        {"0", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "2"});
    EXPECT_TRUE(Until([&] { return !IsZoomed(w) && XRect(w) == normal; })) << Describe(ListX11Windows(server_->Display()));
    RECT r{};
    EXPECT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(TRect(r), normal);
}

TEST_F(X11DesktopModeTest, FormAndDialogWithoutWindowManager) { FormAndDialog(); }

TEST_F(X11DesktopModeTest, FormAndDialogUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    FormAndDialog();
}

TEST_F(X11DesktopModeTest, CaptionDragMovesWithoutWindowManager) { DragMoves({50, 10}, Bounds(170, 140, 200, 150)); }

TEST_F(X11DesktopModeTest, CaptionDragIsTheWindowManagersUnderOne) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    DragMoves({50, 10}, Bounds(170, 140, 200, 150));
}

TEST_F(X11DesktopModeTest, ASkinnedFormsCaptionDragMovesItWithoutWindowManager) {
    DragMoves({50, 10}, Bounds(170, 140, 200, 150), true);
}

TEST_F(X11DesktopModeTest, ASkinnedFormsCaptionDragIsTheWindowManagersUnderOne) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    DragMoves({50, 10}, Bounds(170, 140, 200, 150), true);
}

// On the right border, where no window of its skin's layered border lies over it.
TEST_F(X11DesktopModeTest, ASkinnedFormsBorderDragSizesItWithoutWindowManager) {
    DragMoves({198, 75}, Bounds(100, 100, 270, 150), true);
}

TEST_F(X11DesktopModeTest, ASkinnedFormsBorderDragIsTheWindowManagersUnderOne) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    DragMoves({198, 75}, Bounds(100, 100, 270, 150), true);
}

TEST_F(X11DesktopModeTest, BorderDragSizesWithoutWindowManager) { DragMoves({195, 145}, Bounds(100, 100, 270, 190)); }

TEST_F(X11DesktopModeTest, BorderDragIsTheWindowManagersUnderOne) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    DragMoves({195, 145}, Bounds(100, 100, 270, 190));
}

TEST_F(X11DesktopModeTest, StatesKeptInStepWithoutWindowManager) { StatesKeptInStep(); }

TEST_F(X11DesktopModeTest, StatesKeptInStepUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    StatesKeptInStep();
}

// Under a manager a form whose frame its skin draws asks for no frame and
// shows whole, its frame too, where the window system has it. Without its
// skin, or no longer skinnable, or without its skinner, the manager frames
// it around its client area; with the skin again, it frames itself. The
// manager's frame coming or going moves none of the form. A form with the
// system's frame keeps the manager's all along.
TEST_F(X11DesktopModeTest, ASkinnedFormFramesItselfUnderAWindowManagerAsLongAsItsSkinDoes) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    Clock::SetMode(cmReal); // the skin's fades run while the test looks
    Open();
    TForm* form = SkinnedForm("Skinned form", Bounds(60, 60, 300, 200));
    TForm* plain = Form("System form", Bounds(450, 320, 260, 180));
    plain->Show();
    TX11Client client(server_->Display());
    // The skinner may give the form a new window: each look asks for the current one.
    const auto ownFrame = [&] {
        const HWND h = form->Handle();
        const TX11WindowFacts f = FactsOf(h);
        return GetProp(h, kOwnFrameProp) && f.Viewable && f.Undecorated && f.Rect == WindowRectOf(h) &&
               DifferingPixels(client, h) == 0;
    };
    const auto managersFrame = [&](HWND h) {
        const TX11WindowFacts f = FactsOf(h);
        return !GetProp(h, kOwnFrameProp) && f.Viewable && !f.Undecorated && f.Rect == ClientRectOf(h);
    };
    const auto describe = [&] {
        const HWND h = form->Handle();
        const TRect w = WindowRectOf(h), c = ClientRectOf(h);
        std::string where;
        const size_t differing = DifferingPixels(client, h, &where);
        return "window " + std::to_string(w.Left) + "," + std::to_string(w.Top) + " " + std::to_string(w.Width()) + "x" +
               std::to_string(w.Height()) + " client " + std::to_string(c.Left) + "," + std::to_string(c.Top) + " " +
               std::to_string(c.Width()) + "x" + std::to_string(c.Height()) + " marked " +
               std::to_string(GetProp(h, kOwnFrameProp) != nullptr) + " differing " +
               std::to_string(differing) + where + Describe(ListX11Windows(server_->Display()));
    };
    EXPECT_EQ(DWORD(GetWindowLong(form->Handle(), GWL_STYLE)) & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_TRUE(Until(ownFrame)) << describe();
    EXPECT_TRUE(Until([&] { return managersFrame(plain->Handle()); })) << Describe(ListX11Windows(server_->Display()));

    struct TStep {
        const char* What;
        std::function<void()> Change;
        bool OwnFrame;
    } steps[] = {
        {"skin cleared", [&] { skin_->ClearSkin(); }, false},
        {"skin loaded again", [&] { LoadDefaultSkin(skin_); }, true},
        {"not skinnable", [&] { skinner_->SetSkinnableForm(false); }, false},
        {"skinnable again", [&] { skinner_->SetSkinnableForm(true); }, true},
        {"skinner freed", [&] {
             delete skinner_;
             skinner_ = nullptr;
         }, false},
    };
    for (const TStep& step : steps) {
        const TRect before = WindowRectOf(form->Handle());
        step.Change();
        if (step.OwnFrame)
            EXPECT_TRUE(Until(ownFrame)) << step.What << ": " << describe();
        else
            EXPECT_TRUE(Until([&] { return managersFrame(form->Handle()); })) << step.What << ": " << describe();
        // A while longer: a late word of the manager's moves nothing.
        Until([] { return false; }, 200);
        EXPECT_EQ(WindowRectOf(form->Handle()).TopLeft(), before.TopLeft()) << step.What;
        EXPECT_TRUE(managersFrame(plain->Handle())) << step.What;
    }
}

// The manager takes the first press of a double click on the skinned
// caption (it may become a move); the second press is the form's, and the
// form hears of both: its skinner maximises it, as without a manager.
TEST_F(X11DesktopModeTest, ADoubleClickOnASkinnedCaptionMaximisesTheFormUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    Clock::SetMode(cmReal);
    Open();
    TForm* form = SkinnedForm("Skinned form", Bounds(60, 60, 300, 200));
    TX11Client client(server_->Display());
    ASSERT_TRUE(client.HasXTest());
    ASSERT_TRUE(Until([&] { return FactsOf(form->Handle()).Undecorated && XRect(form->Handle()) == Bounds(60, 60, 300, 200); }));
    ASSERT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(160, 68)), LRESULT(HTCAPTION));
    client.MovePointer(presenter_->WindowOf(form->Handle()), 100, 8);
    Until([] { return false; }, 100);
    // As a hand clicks: the button held a little, the manager's turn
    // after the first click. The second click is queued whole: should it
    // start the window system's own move loop instead, that loop, on this
    // thread, finds its release.
    client.Button(1, true);
    Until([] { return false; }, 60);
    client.Button(1, false);
    Until([] { return false; }, 80);
    client.Button(1, true);
    client.Button(1, false);
    client.Sync();
    EXPECT_TRUE(Until([&] { return skinner_->WindowState() == wsMaximized; }));
}

TEST_F(X11DesktopModeTest, MonitorsComeFromRandRAndTheirChangesAreAnnounced) {
    Open();
    Make(0, WS_POPUP, "Display", Bounds(10, 10, 100, 80));
    auto monitors = [] {
        std::vector<TRect> out;
        for (const TMonitorConfig& m : Desktop::Monitors()) out.push_back(m.Monitor);
        return out;
    };
    ASSERT_TRUE(Until([&] { return monitors() == std::vector<TRect>{Bounds(0, 0, 800, 600)}; }));
    displayChanges = 0;
    {
        // Two monitors side by side; the primary is listed first.
        TX11MonitorSetting two(server_->Display(), {Bounds(0, 0, 500, 600), Bounds(500, 0, 300, 600)});
        EXPECT_TRUE(Until([&] { return monitors() == std::vector<TRect>{Bounds(0, 0, 500, 600), Bounds(500, 0, 300, 600)}; }));
        EXPECT_GE(displayChanges, 1);
        RECT right = Bounds(600, 100, 50, 50);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfo(MonitorFromRect(&right, MONITOR_DEFAULTTONEAREST), &info));
        EXPECT_EQ(TRect(info.rcMonitor), Bounds(500, 0, 300, 600));
        // The desktop's one work area is split between them.
        SetX11RootCardinals(server_->Display(), "_NET_WORKAREA", {0, 0, 800, 570});
        EXPECT_TRUE(Until([&] {
            const std::vector<TMonitorConfig>& m = Desktop::Monitors();
            return m.size() == 2 && m[0].Work == Bounds(0, 0, 500, 570) && m[1].Work == Bounds(500, 0, 300, 570);
        }));
        displayChanges = 0;
    }
    // The setting gone, the screen is one monitor again.
    EXPECT_TRUE(Until([&] { return monitors() == std::vector<TRect>{Bounds(0, 0, 800, 600)}; }));
    EXPECT_GE(displayChanges, 1);
}

TEST_F(X11DesktopModeTest, TrayIconsDockIntoTheDesktopsTrayAndFallBackToTheStrip) {
    if (!TChildInstalled("trayer")) GTEST_SKIP() << "trayer is not installed";
    Open();
    HWND w = Make(0, WS_POPUP, "Tray owner", Bounds(10, 10, 100, 80));
    // Red inside a clear border: the tray's own background shows around it.
    TIconFrame frame;
    frame.Image.Width = frame.Image.Height = 16;
    frame.Image.Pixels.assign(256, 0);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) frame.Image.Pixels[size_t(y * 16 + x)] = 0xFFFF0000u;
    frame.HasAlpha = true;
    HICON icon = CreateIconFromFrame(frame, false);
    NOTIFYICONDATA d{};
    d.cbSize = sizeof d;
    d.hWnd = w;
    d.uID = 7;
    d.uFlags = NIF_ICON | NIF_MESSAGE;
    d.uCallbackMessage = kTrayCallback;
    d.hIcon = icon;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    // No tray runs: the strip shows the icon.
    ASSERT_TRUE(Until([&] { return !Desktop::NotifyStrip().IsEmpty(); }));
    EXPECT_EQ(presenter_->TrayWindowOf(w, 7), 0u);

    auto tray = std::make_unique<TChild>(
        "trayer", std::vector<std::string>{"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"},
        std::vector<std::string>{"DISPLAY=" + server_->Display()}, true);
    TX11Client client(server_->Display());
    ASSERT_TRUE(client.HasXTest());
    uint64_t docked = 0;
    ASSERT_TRUE(Until([&] {
        docked = presenter_->TrayWindowOf(w, 7);
        if (!docked || !Desktop::NotifyStrip().IsEmpty()) return false;
        const TSnapshot shot = client.Grab(docked);
        return shot.Width > 4 && shot.Rgb(shot.Width / 2, shot.Height / 2) == 0xFF0000u;
    }, 8000)) << "docked " << docked;
    // Its place on the screen is the icon's.
    EXPECT_FALSE(Desktop::NotifyIcons().front().Rect.IsEmpty());

    // A click, a double click and a right click are the icon's callbacks,
    // with the cursor where the pointer is (a context menu goes there).
    trayCallbacks.clear();
    client.MovePointer(docked, 3, 3);
    Until([] { return false; }, 60);
    for (unsigned b : {1u, 1u, 3u}) {
        client.Button(b, true);
        client.Button(b, false);
    }
    const std::vector<UINT> expected{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
    EXPECT_TRUE(Until([&] { return trayCallbacks.size() >= expected.size(); }));
    EXPECT_EQ(trayCallbacks, expected);
    // The tray may still be laying its icons out after the dock, so the
    // icon's place is read when the clicks have come.
    const TNotifyIcon placed = Desktop::NotifyIcons().front();
    EXPECT_EQ(Desktop::CursorPos(), (TPoint{placed.Rect.Left + 3, placed.Rect.Top + 3}));

    // The tray stops: the strip shows the icon again.
    tray.reset();
    EXPECT_TRUE(Until([&] { return !Desktop::NotifyStrip().IsEmpty() && presenter_->TrayWindowOf(w, 7) == 0; }, 5000));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
    DestroyIcon(icon);
}

TEST_F(X11DesktopModeTest, WorkAreaAndIconsComeFromTheDesktop) {
    Open();
    HWND plain = Make(0, WS_POPUP, "Plain", Bounds(10, 10, 100, 80));
    HWND own = Make(0, WS_POPUP, "Own icon", Bounds(200, 10, 100, 80));
    // Two by two pixels: opaque red, half green, clear, opaque blue.
    TIconFrame frame;
    frame.Image.Width = frame.Image.Height = 2;
    frame.Image.Pixels = {0xFFFF0000u, 0x8000FF00u, 0x00000000u, 0xFF0000FFu};
    frame.HasAlpha = true;
    HICON icon = CreateIconFromFrame(frame, false);
    SendMessage(own, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    std::vector<TX11WindowFacts> all;
    ASSERT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        const TX11WindowFacts* p = Facts(all, plain);
        const TX11WindowFacts* o = Facts(all, own);
        return p && o && p->Viewable && !p->Icon.empty() && !o->Icon.empty();
    }));
    EXPECT_EQ(Facts(all, own)->Icon, (std::vector<uint32_t>{2, 2, 0xFFFF0000u, 0x8000FF00u, 0x00000000u, 0xFF0000FFu}));
    // Without one of its own a window shows the application's icon, in each of its sizes.
    const std::vector<uint32_t>& stock = Facts(all, plain)->Icon;
    size_t at = 0, sizes = 0;
    while (at + 2 <= stock.size() && stock[at] > 0 && stock[at + 1] > 0) {
        at += 2 + size_t(stock[at]) * stock[at + 1];
        ++sizes;
    }
    EXPECT_EQ(at, stock.size()) << "whole entries of width, height and pixels";
    EXPECT_GE(sizes, 1u);

    // A panel taking the top 30 and bottom 30 pixels: the work area shrinks,
    // and every top-level window hears of it.
    workAreaSettings = 0;
    SetX11RootCardinals(server_->Display(), "_NET_WORKAREA", {0, 30, 800, 540});
    RECT work{};
    EXPECT_TRUE(Until([&] { return SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) && TRect(work) == TRect(0, 30, 800, 570); }))
        << work.Left << "," << work.Top << " " << work.Right << "," << work.Bottom;
    EXPECT_EQ(workAreaSettings, 2);
    // Maximised, a frameless window fills it.
    ShowWindow(plain, SW_MAXIMIZE);
    EXPECT_TRUE(Until([&] { return XRect(plain) == TRect(0, 30, 800, 570); })) << Describe(ListX11Windows(server_->Display()));
    SendMessage(own, WM_SETICON, ICON_BIG, 0);
    DestroyIcon(icon);
}

COLORREF spotColor = 0x000000FF;

// Green with a 10 x 10 spot at (10, 10) in spotColor.
LRESULT SpotProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all{};
        GetClientRect(hwnd, &all);
        RECT spot{10, 10, 20, 20};
        HBRUSH green = CreateSolidBrush(0x0000FF00), brush = CreateSolidBrush(spotColor);
        FillRect(dc, &all, green);
        FillRect(dc, &spot, brush);
        DeleteObject(green);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

// A drop-down list and a menu open over another program's window; a click
// on that window closes each.
void X11DesktopModeTest::PopupsCloseOnAnotherProgram() {
    Clock::SetMode(cmReal);
    Open();
    const std::string display = server_->Display();
    TX11ForeignWindow other(display, Bounds(300, 200, 300, 200), "Another program");
    ASSERT_TRUE(other.Id());
    HWND form = Make(0, WS_POPUP, "Form", Bounds(150, 150, 250, 200));
    RegisterListBoxClasses();
    HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 140, 10, 100, 24, form, nullptr,
                                nullptr, nullptr);
    for (const char* item : {"One", "Two", "Three"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SetActiveWindow(form);
    SetFocus(combo);
    auto popupShows = [&] {
        for (const TX11WindowFacts& f : ListX11Windows(display))
            if (f.Type == "_NET_WM_WINDOW_TYPE_POPUP_MENU" && f.Viewable && f.OverrideRedirect) return true;
        return false;
    };
    ASSERT_TRUE(Until([&] { return FactsOf(form).Viewable; }));
    TX11Client client(display);
    ASSERT_TRUE(client.HasXTest());

    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(Until([&] { return popupShows(); }));
    // Over the other program's window, right of the list.
    client.MovePointer(other.Id(), 250, 150);
    Until([] { return false; }, 100);
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_TRUE(Until([&] { return !SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0); }));
    EXPECT_TRUE(Until([&] { return !popupShows(); }));

    // The menu's loop is its own: the user acts from another thread, and
    // ends the menu with Escape should the click not.
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "First");
    AppendMenu(menu, MF_STRING, 2, "Second");
    std::atomic<bool> done{false}, escaped{false}, clicked{false};
    std::thread user([&] {
        TX11Client hand(display);
        const auto deadline = TSteady::now() + std::chrono::seconds(10);
        while (!done && !popupShows() && TSteady::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        hand.MovePointer(other.Id(), 250, 150);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hand.Button(1, true);
        hand.Button(1, false);
        clicked = true;
        const auto wait = TSteady::now() + std::chrono::seconds(5);
        while (!done && TSteady::now() < wait) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!done) {
            escaped = true;
            hand.Key(0xFF1B, true); // Escape
            hand.Key(0xFF1B, false);
        }
    });
    const BOOL picked = TrackPopupMenu(menu, TPM_RETURNCMD, 280, 250, 0, form, nullptr);
    done = true;
    user.join();
    DestroyMenu(menu);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(escaped) << "the click on the other program did not close the menu";
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(Until([&] { return !popupShows(); }));
    // The pointer is no longer ours: the other program gets its clicks.
    EXPECT_TRUE(Until([&] { return X11PointerGrabbable(display); }));
}

TEST_F(X11DesktopModeTest, PopupsCloseOnAnotherProgramWithoutWindowManager) { PopupsCloseOnAnotherProgram(); }

TEST_F(X11DesktopModeTest, PopupsCloseOnAnotherProgramUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    PopupsCloseOnAnotherProgram();
}

TEST_F(X11DesktopModeTest, EachWindowPutsOnlyWhatChangedInIt) {
    Open();
    WNDCLASS wc;
    wc.lpfnWndProc = SpotProc;
    wc.lpszClassName = "SpotWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    spotColor = 0x000000FF;
    HWND below = Make(0, WS_POPUP, "Below", Bounds(50, 50, 300, 200));
    HWND above = Make(0, WS_POPUP, "Above", Bounds(100, 80, 150, 100), nullptr, "SpotWindow");
    TX11Client client(server_->Display());
    ASSERT_TRUE(Until([&] { return client.Grab(presenter_->WindowOf(above)).Rgb(15, 15) == 0xFF0000u; }));
    Until([] { return false; }, 100);
    auto quiet = [&] {
        const uint64_t b = presenter_->PutsTo(below), a = presenter_->PutsTo(above);
        Until([] { return false; }, 100);
        return std::pair{presenter_->PutsTo(below) - b, presenter_->PutsTo(above) - a};
    };
    ASSERT_EQ(quiet(), (std::pair<uint64_t, uint64_t>{0, 0}));

    // Painted again alike: nothing goes to the server.
    InvalidateRect(above, nullptr, TRUE);
    EXPECT_EQ(quiet(), (std::pair<uint64_t, uint64_t>{0, 0}));
    // The spot changes: one band of the window above, none of the one
    // beneath, though the change lies over it on the screen.
    spotColor = 0x00FF0000;
    InvalidateRect(above, nullptr, TRUE);
    EXPECT_EQ(quiet(), (std::pair<uint64_t, uint64_t>{0, 1}));
    EXPECT_EQ(client.Grab(presenter_->WindowOf(above)).Rgb(15, 15), 0x0000FFu);

    // The window beneath exposed: its own exposed rectangles only.
    const uint64_t aboveBefore = presenter_->PutsTo(above);
    client.ClearAndExpose(presenter_->WindowOf(below));
    EXPECT_TRUE(Until([&] { return presenter_->PutsTo(below) > 0; }));
    Until([] { return false; }, 100);
    EXPECT_EQ(presenter_->PutsTo(above), aboveBefore);
    EXPECT_EQ(client.Grab(presenter_->WindowOf(below)).Rgb(10, 10), 0x00FF00u);

    // Moved, the window above sends nothing; the one beneath puts back
    // what it uncovered, from what it shows.
    const uint64_t belowBefore = presenter_->PutsTo(below);
    SetWindowPos(above, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Until([&] { return XRect(above) == Bounds(400, 300, 150, 100); }));
    Until([] { return false; }, 100);
    EXPECT_EQ(presenter_->PutsTo(above), aboveBefore);
    EXPECT_GT(presenter_->PutsTo(below), belowBefore);
    EXPECT_EQ(client.Grab(presenter_->WindowOf(below)).Rgb(100, 60), 0x00FF00u);
    EXPECT_EQ(client.Grab(presenter_->WindowOf(above)).Rgb(15, 15), 0x0000FFu);
}

// Another program's window going from over part of ours: the server asks
// for that part alone, and only it is put again, into that window alone.
TEST_F(X11DesktopModeTest, AnExposureRepaintsOnlyTheExposedPartOfThatWindow) {
    Open();
    HWND left = Make(0, WS_POPUP, "Left", Bounds(50, 50, 300, 200));
    HWND right = Make(0, WS_POPUP, "Right", Bounds(400, 50, 200, 200));
    TX11Client client(server_->Display());
    ASSERT_TRUE(Until([&] { return client.Grab(presenter_->WindowOf(left)).Rgb(10, 10) == 0x00FF00u; }));
    Until([] { return false; }, 100);
    const uint64_t leftPuts = presenter_->PutsTo(left), leftPixels = presenter_->PixelsTo(left);
    const uint64_t rightPuts = presenter_->PutsTo(right);
    {
        // Over the left window's middle and beyond its right edge, between the two.
        TX11ForeignWindow other(server_->Display(), Bounds(250, 100, 120, 60), "Another program");
        ASSERT_TRUE(other.Id());
        Until([] { return false; }, 150);
    }
    EXPECT_TRUE(Until([&] { return presenter_->PixelsTo(left) - leftPixels >= 100u * 60u; }));
    Until([] { return false; }, 100);
    // The part of it that was covered: 100 x 60 pixels, nothing more.
    EXPECT_EQ(presenter_->PixelsTo(left) - leftPixels, 100u * 60u);
    EXPECT_GE(presenter_->PutsTo(left) - leftPuts, 1u);
    EXPECT_EQ(presenter_->PutsTo(right), rightPuts);
    const TSnapshot shown = client.Grab(presenter_->WindowOf(left));
    for (TPoint p : {TPoint{200, 50}, TPoint{299, 109}, TPoint{250, 80}}) EXPECT_EQ(shown.Rgb(p.X, p.Y), 0x00FF00u) << p.X << "," << p.Y;
}

// Its left half in the key colour, its right half red.
LRESULT KeyedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all{};
        GetClientRect(hwnd, &all);
        RECT left = all, right = all;
        left.Right = right.Left = all.Right / 2;
        HBRUSH key = CreateSolidBrush(RGB(1, 2, 3)), red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &left, key);
        FillRect(dc, &right, red);
        DeleteObject(key);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(X11DesktopModeTest, ALayeredWindowShowsOnlyItsVisiblePixels) {
    Open();
    WNDCLASS wc;
    wc.lpfnWndProc = KeyedProc;
    wc.lpszClassName = "KeyedWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND below = Make(0, WS_POPUP, "Below", Bounds(50, 50, 300, 200));
    // Owned, as a form's layered border is: beside the manager, above its owner.
    HWND keyed = CreateWindowEx(WS_EX_LAYERED, "KeyedWindow", "", WS_POPUP, 100, 100, 100, 60, below, nullptr, nullptr, nullptr);
    SetLayeredWindowAttributes(keyed, RGB(1, 2, 3), 255, LWA_COLORKEY);
    ShowWindow(keyed, SW_SHOWNOACTIVATE);
    TX11Client client(server_->Display());
    const uint64_t screen = X11RootWindow(server_->Display());
    // On the screen, through the keyed half the window beneath shows; the
    // red half is the layered window's.
    EXPECT_TRUE(Until([&] {
        TSnapshot shot = client.Grab(screen);
        return shot.Rgb(110, 110) == 0x00FF00u && shot.Rgb(180, 110) == 0xFF0000u;
    })) << std::hex << client.Grab(screen).Rgb(110, 110) << " " << client.Grab(screen).Rgb(180, 110);
    EXPECT_TRUE(FactsOf(keyed).OverrideRedirect);
    // Without the key the whole rectangle is the window's again.
    SetLayeredWindowAttributes(keyed, 0, 255, LWA_ALPHA);
    EXPECT_TRUE(Until([&] { return client.Grab(screen).Rgb(110, 110) == 0x010203u; }));
    // Without a compositing manager a constant alpha shows opaque.
    SetLayeredWindowAttributes(keyed, 0, 128, LWA_ALPHA);
    Until([] { return false; }, 100);
    EXPECT_EQ(client.Grab(screen).Rgb(180, 110), 0xFF0000u);
    EXPECT_NE(FactsOf(keyed).Depth, 32);
    EXPECT_FALSE(Desktop::CompositionEnabled());
}

// A window with a region shows exactly its region's pixels: the X shape
// covers every pixel the region holds and none it does not, to the last
// row and column of rounded corners; under a manager, a framed window's
// shape is the part of its region inside the manager's frame.
void X11DesktopModeTest::ShapeIsTheRegion() {
    Open();
    const bool manager = X11WindowManagerRunning(server_->Display());
    struct TCase {
        DWORD Style;
        TRect Rect;
        HRGN (*Region)(Integer w, Integer h);
    } cases[] = {
        {WS_POPUP, Bounds(100, 100, 200, 150), [](Integer w, Integer h) { return CreateRoundRectRgn(0, 0, w + 1, h + 1, 13, 13); }},
        {WS_POPUP, Bounds(350, 80, 121, 91), [](Integer w, Integer h) { return CreateEllipticRgn(0, 0, w, h); }},
        // Cut at the corners a pixel or two, as a skin's frame mask does.
        {WS_POPUP | WS_THICKFRAME, Bounds(150, 300, 180, 120), [](Integer w, Integer h) {
             HRGN r = CreateRectRgn(0, 0, w, h);
             for (TRect cut : {Bounds(0, 0, 2, 1), Bounds(0, 1, 1, 1), Bounds(w - 2, 0, 2, 1), Bounds(w - 1, 1, 1, 1),
                               Bounds(0, h - 1, 2, 1), Bounds(0, h - 2, 1, 1), Bounds(w - 2, h - 1, 2, 1), Bounds(w - 1, h - 2, 1, 1)}) {
                 HRGN c = CreateRectRgn(cut.Left, cut.Top, cut.Right, cut.Bottom);
                 CombineRgn(r, r, c, RGN_DIFF);
                 DeleteObject(c);
             }
             return r;
         }},
        // The system frame, its bottom corners rounded well into the client.
        {WS_OVERLAPPEDWINDOW, Bounds(420, 250, 260, 190), [](Integer w, Integer h) {
             HRGN r = CreateRoundRectRgn(0, h / 2, w + 1, h + 1, 31, 31);
             HRGN high = CreateRectRgn(0, 0, w, h * 3 / 4);
             CombineRgn(r, r, high, RGN_OR);
             DeleteObject(high);
             return r;
         }},
    };
    for (const TCase& c : cases) {
        HWND w = Make(0, c.Style, "Shaped", c.Rect);
        HRGN region = c.Region(c.Rect.Width(), c.Rect.Height());
        HRGN mine = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(mine, region, nullptr, RGN_COPY);
        SetWindowRgn(w, region, TRUE);
        // Where the X window lies inside the window's own rectangle.
        RECT frame{0, 0, 0, 0};
        if (manager && (c.Style & WS_CAPTION) == WS_CAPTION)
            AdjustWindowRectEx(&frame, DWORD(GetWindowLong(w, GWL_STYLE)), FALSE, DWORD(GetWindowLong(w, GWL_EXSTYLE)));
        const TRect inside{c.Rect.Left - frame.Left, c.Rect.Top - frame.Top, c.Rect.Right - frame.Right, c.Rect.Bottom - frame.Bottom};
        TX11WindowFacts f;
        ASSERT_TRUE(Until([&] {
            f = FactsOf(w);
            return f.Viewable && f.Shaped && !f.Shape.empty() && f.Rect == inside;
        })) << Describe(ListX11Windows(server_->Display()));
        size_t wrong = 0;
        std::ostringstream where;
        for (Integer y = 0; y < inside.Height(); ++y)
            for (Integer x = 0; x < inside.Width(); ++x) {
                const bool shaped = std::any_of(f.Shape.begin(), f.Shape.end(), [&](const TRect& r) { return r.Contains({x, y}); });
                if (shaped == (PtInRegion(mine, x - frame.Left, y - frame.Top) != 0)) continue;
                if (++wrong <= 8) where << " " << x << "," << y << (shaped ? "+" : "-");
            }
        EXPECT_EQ(wrong, 0u) << std::hex << c.Style << std::dec << " " << c.Rect.Width() << "x"
                             << c.Rect.Height() << ":" << where.str();
        DeleteObject(mine);
        DestroyWindow(w);
    }
}

TEST_F(X11DesktopModeTest, AWindowsShapeIsItsRegionToThePixel) { ShapeIsTheRegion(); }

TEST_F(X11DesktopModeTest, AWindowsShapeIsItsRegionToThePixelUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    ShapeIsTheRegion();
}

// The blur the desktop is asked for behind a window is the compositor's
// hint, rectangle for rectangle, in step with the region and the window's
// size, and gone when the blur is.
TEST_F(X11DesktopModeTest, TheBlurBehindAWindowIsTheCompositorsHint) {
    Open();
    HWND below = Make(0, WS_POPUP, "Below", Bounds(50, 50, 300, 200));
    HWND layered = CreateWindowEx(WS_EX_LAYERED, "DesktopModeWindow", "", WS_POPUP, 100, 100, 120, 60, below, nullptr, nullptr,
                                  nullptr);
    SetLayeredWindowAttributes(layered, 0, 255, LWA_ALPHA);
    ShowWindow(layered, SW_SHOWNOACTIVATE);
    const auto blur = [&](BOOL on, HRGN rgn) {
        DWM_BLURBEHIND bb{DWM_BB_ENABLE | DWM_BB_BLURREGION, on, rgn, FALSE};
        ASSERT_EQ(dwmapi::DwmEnableBlurBehindWindow(layered, &bb), 0);
    };
    ASSERT_TRUE(Until([&] { return FactsOf(layered).Viewable; }));
    EXPECT_FALSE(FactsOf(layered).Blurred);

    // A band around the window's edge with a notch: several rectangles.
    HRGN band = CreateRectRgn(0, 0, 120, 60);
    HRGN inner = CreateRectRgn(6, 5, 114, 55);
    CombineRgn(band, band, inner, RGN_DIFF);
    blur(TRUE, band);
    TX11WindowFacts f;
    EXPECT_TRUE(Until([&] { return (f = FactsOf(layered)).Blurred; }));
    EXPECT_EQ(f.Blur, RegionRects(band));
    EXPECT_GT(f.Blur.size(), 2u);
    // A new region is given again.
    blur(TRUE, inner);
    EXPECT_TRUE(Until([&] { return (f = FactsOf(layered)).Blur == RegionRects(inner); })) << f.Blur.size();
    // The whole window's blur follows its size.
    blur(TRUE, nullptr);
    EXPECT_TRUE(Until([&] { return FactsOf(layered).Blur == std::vector<TRect>{Bounds(0, 0, 120, 60)}; }));
    SetWindowPos(layered, nullptr, 0, 0, 150, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Until([&] { return FactsOf(layered).Blur == std::vector<TRect>{Bounds(0, 0, 150, 70)}; }));
    // A region outside the window blurs nothing; without blur the hint goes.
    HRGN outside = CreateRectRgn(200, 200, 220, 220);
    blur(TRUE, outside);
    EXPECT_TRUE(Until([&] { return !FactsOf(layered).Blurred; }));
    blur(TRUE, band);
    EXPECT_TRUE(Until([&] { return FactsOf(layered).Blurred; }));
    blur(FALSE, nullptr);
    EXPECT_TRUE(Until([&] { return !FactsOf(layered).Blurred; }));
    for (HRGN r : {band, inner, outside}) DeleteObject(r);
}

// The desktop blurs while it composes and its manager lists the blur hint
// (as KWin does; the test lists it on openbox's behalf), and the window
// system hears of each change.
TEST_F(X11DesktopModeTest, TheBlurIsOfferedWhileTheDesktopComposesAndListsTheBlurHint) {
    if (!TChildInstalled("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    auto compositor = std::make_unique<TChild>("xcompmgr", std::vector<std::string>{},
                                               std::vector<std::string>{"DISPLAY=" + server_->Display()}, true);
    Open();
    HWND layered = CreateWindowEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "DesktopModeWindow", "", WS_POPUP, 100, 100, 80, 40,
                                  nullptr, nullptr, nullptr, nullptr);
    SetLayeredWindowAttributes(layered, 0, 200, LWA_ALPHA);
    ShowWindow(layered, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(Until([&] { return Desktop::CompositionEnabled(); }, 5000));
    const auto offered = [] {
        BOOL on = FALSE;
        return dwmapi::DwmIsBlurBehindOffered(&on) == 0 && on;
    };
    EXPECT_FALSE(offered());

    Display* dpy = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(dpy, nullptr);
    const ::Window root = DefaultRootWindow(dpy);
    const Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
    const Atom hint = XInternAtom(dpy, "_KDE_NET_WM_BLUR_BEHIND_REGION", False);
    std::vector<long> managers;
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &n, &after, &data) ==
                Success && data && format == 32)
            managers.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
        if (data) XFree(data);
    }
    ASSERT_FALSE(managers.empty()) << "openbox lists nothing it supports";
    const auto list = [&](bool withHint) {
        std::vector<long> atoms = managers;
        if (withHint) atoms.push_back(long(hint));
        XChangeProperty(dpy, root, supported, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
        XFlush(dpy);
    };
    list(true);
    EXPECT_TRUE(Until([&] { return offered(); }));
    list(false);
    EXPECT_TRUE(Until([&] { return !offered(); }));
    // Listed, then the compositor goes: no composition, no blur.
    list(true);
    EXPECT_TRUE(Until([&] { return offered(); }));
    compositor.reset();
    EXPECT_TRUE(Until([&] { return !Desktop::CompositionEnabled() && !offered(); }, 5000));
    list(false);
    XCloseDisplay(dpy);
}

TEST_F(X11DesktopModeTest, UnderACompositingManagerALayeredWindowBlendsByItsAlpha) {
    if (!TChildInstalled("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    TChild compositor("xcompmgr", {}, {"DISPLAY=" + server_->Display()}, true);
    Open();
    WNDCLASS wc;
    wc.lpfnWndProc = KeyedProc;
    wc.lpszClassName = "KeyedWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND below = Make(0, WS_POPUP, "Below", Bounds(50, 50, 300, 200));
    HWND layered = CreateWindowEx(WS_EX_LAYERED, "KeyedWindow", "", WS_POPUP, 100, 100, 100, 60, below, nullptr, nullptr, nullptr);
    SetLayeredWindowAttributes(layered, RGB(1, 2, 3), 128, LWA_ALPHA | LWA_COLORKEY);
    ShowWindow(layered, SW_SHOWNOACTIVATE);
    TX11Client client(server_->Display());
    const uint64_t screen = X11RootWindow(server_->Display());
    // Red at 128 over the green beneath, by the manager; the keyed half is
    // the green alone. The compositor's rounding may differ by one.
    const uint32_t blend = (128u << 16) | (127u << 8);
    EXPECT_TRUE(Until([&] {
        TSnapshot shot = client.Grab(screen);
        return Near(shot.Rgb(180, 110), blend) && shot.Rgb(110, 110) == 0x00FF00u;
    }, 5000)) << std::hex << client.Grab(screen).Rgb(180, 110) << " " << client.Grab(screen).Rgb(110, 110);
    EXPECT_EQ(FactsOf(layered).Depth, 32);
    // The window system's desktop composes now, as its manager does.
    EXPECT_TRUE(Desktop::CompositionEnabled());
    // A fade: the new alpha is the manager's to blend.
    SetLayeredWindowAttributes(layered, RGB(1, 2, 3), 255, LWA_ALPHA | LWA_COLORKEY);
    EXPECT_TRUE(Until([&] { return client.Grab(screen).Rgb(180, 110) == 0xFF0000u; }));
}

// Per-pixel alpha (UpdateLayeredWindow, as the buttons' glow and the
// layered border give it) under the manager: a pixel of alpha 0 shows the
// window beneath, one of alpha 128 blends over it.
TEST_F(X11DesktopModeTest, UnderACompositingManagerPerPixelAlphaShowsWhatLiesBeneath) {
    if (!TChildInstalled("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    TChild compositor("xcompmgr", {}, {"DISPLAY=" + server_->Display()}, true);
    Open();
    HWND below = Make(0, WS_POPUP, "Below", Bounds(50, 50, 300, 200));
    // Left half transparent, right half red at 128.
    HWND layered = Glow(Bounds(100, 100, 100, 60), 0u, 0x80800000u);
    TX11Client client(server_->Display());
    const uint64_t screen = X11RootWindow(server_->Display());
    const uint32_t mixed = (128u << 16) | (127u << 8);
    EXPECT_TRUE(Until([&] {
        TSnapshot shot = client.Grab(screen);
        return shot.Rgb(120, 120) == 0x00FF00u && Near(shot.Rgb(180, 120), mixed);
    }, 5000)) << std::hex << client.Grab(screen).Rgb(120, 120) << " " << client.Grab(screen).Rgb(180, 120);
    DestroyWindow(layered);
    DestroyWindow(below);
}

TEST_F(X11DesktopModeTest, UnderACompositingManagerPerPixelAlphaShowsASkinnedFormBeneath) {
    if (!TChildInstalled("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    TChild compositor("xcompmgr", {}, {"DISPLAY=" + server_->Display()}, true);
    Open();
    TForm* form = SkinnedForm("Below", Bounds(50, 50, 300, 200));
    HWND below = form->WindowHandle();
    HWND layered = Glow(Bounds(100, 100, 100, 60), 0u, 0x80800000u);
    TX11Client client(server_->Display());
    const uint64_t screen = X11RootWindow(server_->Display());
    EXPECT_TRUE(Until([&] {
        TSnapshot shot = client.Grab(screen);
        const uint32_t want = SnapshotWindow(below).Rgb(70, 70);
        return shot.Rgb(120, 120) == want;
    }, 5000)) << std::hex << client.Grab(screen).Rgb(120, 120) << " " << SnapshotWindow(below).Rgb(70, 70);
    DestroyWindow(layered);
}

HWND pressedOn = nullptr;

LRESULT PressedBelowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) pressedOn = hwnd;
    return SkinnedProc(hwnd, msg, wp, lp);
}

LRESULT PressedShapedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) pressedOn = hwnd;
    return KeyedProc(hwnd, msg, wp, lp);
}

// A glow over a window with a region (a skinned form's shape) under a
// window manager and a compositing manager: the screen shows the window's
// pixels blended with the glow's alpha, the window beneath through the
// holes of the region, with and without the glow over them; a press in a
// hole is the window beneath's; the region taken away, the window shows
// whole again (an X bounding shape's holes stayed on the screen under
// these managers). A manager's frame passes presses only where the window
// it frames lets them through: the region is given before the window shows
// (as a skin does), and after it shows with the glow already over it (as a
// skin loaded later does).
TEST_F(X11DesktopModeTest, UnderACompositingManagerPerPixelAlphaShowsAShapedWindowBeneath) {
    if (!TChildInstalled("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    TChild compositor("xcompmgr", {}, {"DISPLAY=" + server_->Display()}, true);
    Clock::SetMode(cmReal);
    Open();
    WNDCLASS wc;
    wc.lpfnWndProc = PressedBelowProc;
    wc.hbrBackground = brush_;
    wc.lpszClassName = "PressedBelow";
    ASSERT_TRUE(RegisterClass(&wc));
    wc.lpfnWndProc = PressedShapedProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "PressedShaped";
    ASSERT_TRUE(RegisterClass(&wc));
    TX11Client client(server_->Display());
    const uint64_t screen = X11RootWindow(server_->Display());
    // Green beneath; over it a window whose left half is 010203 and right
    // half red, with two holes cut out of its region; over that the glow,
    // its left half transparent, its right half white at 128.
    const TRect shapedAt = Bounds(100, 100, 200, 120);
    const TRect holes[] = {Bounds(120, 0, 60, 30), Bounds(110, 60, 80, 30)};
    const TRect glowAt = Bounds(200, 140, 100, 60);
    const uint32_t glowRight = 0x80808080u;
    // What each screen pixel must be, from the pictures alone: the glow's
    // premultiplied pixel over what lies beneath it (source over).
    const auto over = [](uint32_t src, uint32_t dst) {
        const uint32_t a = src >> 24;
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
            out |= std::min<uint32_t>(255, s + (d * (255 - a) + 127) / 255) << shift;
        }
        return out;
    };
    const auto expected = [&](TPoint p) {
        const TPoint in{p.X - shapedAt.Left, p.Y - shapedAt.Top};
        const bool inHole = std::any_of(std::begin(holes), std::end(holes), [&](const TRect& h) { return h.Contains(in); });
        uint32_t beneath = inHole ? 0x00FF00u : in.X < shapedAt.Width() / 2 ? 0x010203u : 0xFF0000u;
        if (glowAt.Contains(p)) beneath = over(p.X - glowAt.Left < glowAt.Width() / 2 ? 0u : glowRight, beneath);
        return beneath;
    };
    const TPoint points[] = {
        {210, 150}, // the glow's transparent half over the window
        {270, 150}, // its half alpha over the window's red
        {215, 170}, // its transparent half over a hole
        {280, 170}, // its half alpha over a hole
        {230, 110}, // a hole without the glow
        {150, 180}, // the window alone
    };

    for (const bool regionFirst : {true, false}) {
        SCOPED_TRACE(regionFirst ? "region before it shows" : "region after it shows");
        HWND below = Make(0, WS_POPUP, "Below", Bounds(50, 50, 300, 200), nullptr, "PressedBelow");
        ASSERT_TRUE(Until([&] { return FactsOf(below).Viewable; }));
        HWND shaped = CreateWindowEx(0, "PressedShaped", "Shaped", WS_POPUP, shapedAt.Left, shapedAt.Top, shapedAt.Width(),
                                     shapedAt.Height(), nullptr, nullptr, nullptr, nullptr);
        const auto cut = [&] {
            HRGN region = CreateRectRgn(0, 0, shapedAt.Width(), shapedAt.Height());
            for (const TRect& h : holes) {
                HRGN hole = CreateRectRgn(h.Left, h.Top, h.Right, h.Bottom);
                CombineRgn(region, region, hole, RGN_DIFF);
                DeleteObject(hole);
            }
            SetWindowRgn(shaped, region, TRUE);
        };
        if (regionFirst) cut();
        ShowWindow(shaped, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(Until([&] { return FactsOf(shaped).Viewable; }));
        HWND glow = Glow(glowAt, 0u, glowRight);
        if (!regionFirst) cut();

        std::string got;
        const bool right = Until([&] {
            const TSnapshot shot = client.Grab(screen);
            got.clear();
            bool all = true;
            for (const TPoint& p : points) {
                const bool ok = Near(shot.Rgb(p.X, p.Y), expected(p));
                all = all && ok;
                char line[64];
                std::snprintf(line, sizeof line, " %d,%d %06x/%06x%s", int(p.X), int(p.Y), unsigned(shot.Rgb(p.X, p.Y)),
                              unsigned(expected(p)), ok ? "" : "!");
                got += line;
            }
            return all;
        }, 5000);
        EXPECT_TRUE(right) << got;

        // A press in a hole, the glow over it or not, is the window beneath's;
        // one beside them the shaped window's.
        struct TPress {
            TPoint At;
            HWND On;
        } presses[] = {{{230, 110}, below}, {{150, 180}, shaped}, {{215, 170}, below}};
        for (const TPress& p : presses) {
            // A press activates the window beneath and brings it up: the
            // shaped window goes on top again, and the glow over it.
            SetWindowPos(shaped, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetWindowPos(glow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Until([] { return false; }, 100);
            pressedOn = nullptr;
            client.MovePointer(screen, p.At.X, p.At.Y);
            Until([] { return false; }, 60);
            client.Button(1, true);
            Until([] { return false; }, 60);
            client.Button(1, false);
            EXPECT_TRUE(Until([&] { return pressedOn != nullptr; }, 2000)) << p.At.X << "," << p.At.Y;
            EXPECT_EQ(pressedOn, p.On) << p.At.X << "," << p.At.Y;
        }

        // The region gone, the window shows whole again.
        SetWindowRgn(shaped, nullptr, TRUE);
        EXPECT_TRUE(Until([&] { return client.Grab(screen).Rgb(230, 110) == 0xFF0000u; }, 5000))
            << std::hex << client.Grab(screen).Rgb(230, 110);
        DestroyWindow(glow);
        DestroyWindow(shaped);
        DestroyWindow(below);
    }
}

TEST_F(X11DesktopModeTest, TheNotifyStripIsADockThatLeavesThePointerAlone) {
    Open();
    std::vector<LPARAM> got;
    HWND tray = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_APP + 1) got.push_back(m.LParam);
    });
    NOTIFYICONDATA d;
    d.hWnd = tray;
    d.uID = 1;
    d.uFlags = NIF_MESSAGE | NIF_ICON;
    d.uCallbackMessage = WM_APP + 1;
    d.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    const TRect strip = Desktop::NotifyStrip();
    std::vector<TX11WindowFacts> all;
    const TX11WindowFacts* dock = nullptr;
    ASSERT_TRUE(Until([&] {
        all = ListX11Windows(server_->Display());
        dock = nullptr;
        for (const TX11WindowFacts& f : all)
            if (f.Type == "_NET_WM_WINDOW_TYPE_DOCK" && f.Viewable) dock = &f;
        return dock != nullptr;
    })) << Describe(all);
    EXPECT_EQ(dock->Rect, strip);
    EXPECT_TRUE(dock->OverrideRedirect);
    // Unlike a menu, it holds no grab: other programs keep their clicks.
    EXPECT_TRUE(X11PointerGrabbable(server_->Display()));
    TX11Client client(server_->Display());
    const TRect icon = Desktop::NotifyIcons().at(0).Rect;
    client.MovePointer(dock->Id, (icon.Left + icon.Right) / 2 - strip.Left, (icon.Top + icon.Bottom) / 2 - strip.Top);
    Until([] { return false; }, 60);
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_TRUE(Until([&] { return std::count(got.begin(), got.end(), LPARAM(WM_LBUTTONUP)) == 1; }));
    EXPECT_EQ(std::count(got.begin(), got.end(), LPARAM(WM_LBUTTONDOWN)), 1);
    Shell_NotifyIcon(NIM_DELETE, &d);
    DeallocateHWnd(tray);
}

// The info balloon of a tray icon is the desktop's notification, placed by
// its icon; a click or its timeout takes it away, as the shell's does.
TEST_F(X11DesktopModeTest, ABalloonTipIsANotificationWindowByItsIcon) {
    Open();
    std::vector<LPARAM> got;
    HWND tray = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_APP + 1 && m.LParam != WM_MOUSEMOVE) got.push_back(m.LParam);
    });
    NOTIFYICONDATA d;
    d.hWnd = tray;
    d.uID = 1;
    d.uFlags = NIF_MESSAGE | NIF_ICON;
    d.uCallbackMessage = WM_APP + 1;
    d.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    auto ask = [&] {
        d.uFlags = NIF_INFO;
        std::strcpy(d.szInfoTitle, "Backup");
        std::strcpy(d.szInfo, "The backup has finished.");
        d.dwInfoFlags = NIIF_INFO;
        d.uTimeout = 10000;
        ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
    };
    // The balloon's X window: the one of type notification, none while it is hidden.
    auto balloon = [&]() -> std::optional<TX11WindowFacts> {
        for (const TX11WindowFacts& f : ListX11Windows(server_->Display()))
            if (f.Type == "_NET_WM_WINDOW_TYPE_NOTIFICATION" && f.Viewable) return f;
        return std::nullopt;
    };
    ask();
    const TRect placed = Desktop::NotifyBalloon();
    ASSERT_FALSE(placed.IsEmpty());
    std::optional<TX11WindowFacts> shown;
    ASSERT_TRUE(Until([&] { return (shown = balloon()).has_value(); })) << Describe(ListX11Windows(server_->Display()));
    EXPECT_EQ(shown->Rect, placed);
    EXPECT_TRUE(shown->OverrideRedirect);
    // By its icon: above the strip, its right edge a quarter of its width
    // past the icon's.
    const TRect icon = Desktop::NotifyIcons().at(0).Rect;
    const TRect strip = Desktop::NotifyStrip();
    EXPECT_EQ(shown->Rect.Bottom, strip.Top - 2);
    EXPECT_EQ(shown->Rect.Right, std::min<Integer>(icon.Right + shown->Rect.Width() / 4, 800 - 2));

    // A click on it takes it away and tells the icon's window.
    TX11Client client(server_->Display());
    ASSERT_TRUE(client.HasXTest());
    client.MovePointer(shown->Id, 20, 20);
    Until([] { return false; }, 60);
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_TRUE(Until([&] { return !balloon() && std::count(got.begin(), got.end(), LPARAM(NIN_BALLOONUSERCLICK)) == 1; }))
        << Describe(ListX11Windows(server_->Display()));
    EXPECT_TRUE(Desktop::NotifyBalloon().IsEmpty());

    // Asked again, it comes back at its place and goes by itself when its
    // time is up.
    ask();
    ASSERT_TRUE(Until([&] { return (shown = balloon()).has_value(); }));
    EXPECT_EQ(shown->Rect, placed);
    Advance(9000);
    Until([] { return false; }, 100);
    EXPECT_TRUE(balloon().has_value());
    Advance(1500);
    EXPECT_TRUE(Until([&] { return !balloon() && std::count(got.begin(), got.end(), LPARAM(NIN_BALLOONTIMEOUT)) == 1; }))
        << Describe(ListX11Windows(server_->Display()));
    Shell_NotifyIcon(NIM_DELETE, &d);
    DeallocateHWnd(tray);
}

TEST_F(X11DesktopModeTest, ActivationGoesBothWaysUnderAWindowManager) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed";
    Open();
    HWND a = Make(0, WS_POPUP, "A", Bounds(10, 10, 200, 150));
    HWND b = Make(0, WS_POPUP, "B", Bounds(300, 10, 200, 150));
    ASSERT_TRUE(Until([&] { return FactsOf(a).Viewable && FactsOf(b).Viewable; }));
    SetActiveWindow(a);
    ASSERT_TRUE(Until([&] { return X11InputFocus(server_->Display()) == presenter_->WindowOf(a); }));
    // A task bar activates B through the manager.
    AskX11WindowManager(server_->Display(), presenter_->WindowOf(b), "_NET_ACTIVE_WINDOW", {"2", "0", "0"});
    EXPECT_TRUE(Until([&] { return GetActiveWindow() == b; }));
    // Another program's window made active leaves none of ours active.
    TX11ForeignWindow other(server_->Display(), Bounds(100, 300, 200, 100), "Another program");
    ASSERT_TRUE(other.Id());
    Until([] { return false; }, 200);
    AskX11WindowManager(server_->Display(), other.Id(), "_NET_ACTIVE_WINDOW", {"2", "0", "0"});
    EXPECT_TRUE(Until([&] { return GetActiveWindow() == nullptr; }));
    // The window system activating A takes the keyboard back.
    SetActiveWindow(a);
    EXPECT_TRUE(Until([&] { return X11InputFocus(server_->Display()) == presenter_->WindowOf(a) && GetActiveWindow() == a; }));
}

} // namespace
} // namespace kx::test
#endif
