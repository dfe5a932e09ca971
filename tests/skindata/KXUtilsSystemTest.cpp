/*
 * Checks the utility functions of the kx namespace against expected values: Windows version tests,
 * rectangles, dates, strings in streams, monitors, window composition, JPEG loading and screen
 * capture. Several tests walk a local table of cases, so a new case is one more row. The reported
 * Windows version, the Desktop settings and the Dwm function pointers are shared by the whole
 * process. The tests that fake a version or swap a pointer therefore set it again at their end,
 * and a new test must do the same or later ones run under its settings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/Desktop.h"
#include "system/KXUtilsSystem.h"

namespace kx {
namespace {

// Pins each version predicate for nine major and minor pairs. The predicates are not simple lower
// bounds: IsW8 holds for 6.2 and 10.0 but not for 6.3, and CheckWXP holds for 5.1 and from 6.0 on
// but not for 5.2.
TEST(KXUtilsVersions, Matrix) {
    struct Case {
        DWORD Major, Minor;
        // The columns follow the order of the checks below: IsW7, IsW8, IsVistaOs, Is9XOS,
        // CheckWXP, CheckW2KWXP.
        bool W7, W8, Vista, Nine, XP, W2kXP;
    } cases[] = {
        {4, 10, false, false, false, true, false, false},
        {5, 0, false, false, false, false, false, true},
        {5, 1, false, false, false, false, true, true},
        {5, 2, false, false, false, false, false, true},
        {6, 0, false, false, true, false, true, true},
        {6, 1, true, false, true, false, true, true},
        {6, 2, false, true, true, false, true, true},
        {6, 3, false, false, true, false, true, true},
        {10, 0, false, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SetWindowsVersion(c.Major, c.Minor, 1234);
        // Starting from -1, which no row expects, shows that GetWindowsVersion really fills both
        // values.
        Integer major = -1, minor = -1;
        GetWindowsVersion(major, minor);
        EXPECT_EQ(major, Integer(c.Major));
        EXPECT_EQ(minor, Integer(c.Minor));
        EXPECT_EQ(IsW7(), c.W7) << c.Major << "." << c.Minor;
        EXPECT_EQ(IsW8(), c.W8) << c.Major << "." << c.Minor;
        EXPECT_EQ(IsVistaOs(), c.Vista) << c.Major << "." << c.Minor;
        EXPECT_EQ(Is9XOS(), c.Nine) << c.Major << "." << c.Minor;
        EXPECT_EQ(CheckWXP(), c.XP) << c.Major << "." << c.Minor;
        EXPECT_EQ(CheckW2KWXP(), c.W2kXP) << c.Major << "." << c.Minor;
    }
    // The faked version outlives the test, so 10.0 is set again for whatever runs next.
    SetWindowsVersion(10, 0, 19045);
}

TEST(KXUtilsRects, RectangleAndPointHelpers) {
    // Width and height are signed differences, right minus left and bottom minus top, with no
    // clamp at zero: 4 - 10 gives -6 and 1 - 3 gives -2.
    EXPECT_EQ(RectWidth(TRect{10, 0, 4, 0}), -6);
    EXPECT_EQ(RectHeight(TRect{0, 3, 0, 1}), -2);
    EXPECT_EQ(NullRect(), (TRect{0, 0, 0, 0}));

    // A rectangle is null when a side is zero or negative: 10..10 across is null although it is 40
    // high, and so is 5..4.
    struct NullCase {
        TRect R;
        bool Null;
    } nulls[] = {{{10, 10, 10, 50}, true}, {{0, 0, 1, 1}, false}, {{5, 5, 4, 9}, true}, {{0, 0, 0, 0}, true}};
    for (const auto& c : nulls) EXPECT_EQ(IsNullRect(c.R), c.Null);

    // One zero coordinate is enough to make a point null, so a point on either axis counts as
    // null.
    EXPECT_TRUE(IsNullPoint(TPoint{0, 7}));
    EXPECT_TRUE(IsNullPoint(TPoint{7, 0}));
    EXPECT_FALSE(IsNullPoint(TPoint{1, 1}));
    EXPECT_TRUE(EqPoints(TPoint{1, 2}, TPoint{1, 2}));
    EXPECT_FALSE(EqPoints(TPoint{1, 2}, TPoint{2, 1}));
    EXPECT_TRUE(EqRects(TRect{1, 2, 3, 4}, TRect{1, 2, 3, 4}));
    EXPECT_FALSE(EqRects(TRect{1, 2, 3, 4}, TRect{1, 2, 3, 5}));

    // PointInRect includes the right and bottom edges, so (10, 10) lies in a rectangle that ends
    // at 10, and only 11 is outside.
    struct PointCase {
        TPoint P;
        bool Inclusive;
    } points[] = {{{10, 10}, true}, {{0, 0}, true}, {{11, 5}, false}, {{5, -1}, false}, {{10, 0}, true}};
    for (const auto& c : points) {
        EXPECT_EQ(PointInRect(TRect{0, 0, 10, 10}, c.P), c.Inclusive) << c.P.X << "," << c.P.Y;
    }

    // Here the right and bottom edges of R2 are excluded, unlike in PointInRect. RectInRect needs
    // the whole of R1 inside, while RectToRect is satisfied when the top or bottom edge of R1
    // falls in R2: a top of 9 counts, a top of 10 does not.
    struct PairCase {
        TRect R1, R2;
        bool In, To;
    } pairs[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}, false, true},   // the bottom-right corner is on the excluded edge
        {{1, 1, 9, 9}, {0, 0, 10, 10}, true, true},
        {{0, -5, 10, 0}, {0, 0, 10, 10}, false, true},   // a bottom of 0 lies on R2's top row
        {{0, -5, 10, -1}, {0, 0, 10, 10}, false, false},
        {{0, -5, 10, 3}, {0, 0, 10, 10}, false, true},   // the bottom edge falls in
        {{0, 9, 10, 20}, {0, 0, 10, 10}, false, true},   // the top edge falls in
        {{0, 10, 10, 20}, {0, 0, 10, 10}, false, false},
    };
    for (const auto& c : pairs) {
        EXPECT_EQ(RectInRect(c.R1, c.R2), c.In) << c.R1.Top << ".." << c.R1.Bottom;
        EXPECT_EQ(RectToRect(c.R1, c.R2), c.To) << c.R1.Top << ".." << c.R1.Bottom;
    }

    // RectToCenter keeps the size of R and ignores its old position. The second row is 4 by 2 in
    // bounds of 10 by 10 at (10, 20): left is 10 + (10 - 4) / 2 = 13 and top is 20 + (10 - 2) / 2
    // = 24. A rectangle wider than its bounds gets a left edge before theirs.
    struct CentreCase {
        TRect R, Bounds, Result;
    } centres[] = {
        {{0, 0, 5, 5}, {0, 0, 10, 10}, {2, 2, 7, 7}},
        {{3, 3, 7, 5}, {10, 20, 20, 30}, {13, 24, 17, 26}},
        {{0, 0, 12, 3}, {0, 0, 10, 10}, {-1, 3, 11, 6}},
        {{0, 0, 13, 3}, {0, 0, 10, 10}, {-1, 3, 12, 6}}, // -3 div 2 truncates to -1
    };
    for (const auto& c : centres) {
        // RectToCenter changes its argument and also returns the result, so it works on a copy and
        // both are compared.
        TRect r = c.R;
        EXPECT_EQ(RectToCenter(r, c.Bounds), c.Result);
        EXPECT_EQ(r, c.Result);
    }
}

TEST(KXUtilsDates, DateHelpers) {
    TDateTime d = EncodeDate(2024, 2, 29);
    EXPECT_EQ(ExtractDay(d), 29);
    EXPECT_EQ(ExtractMonth(d), 2);
    EXPECT_EQ(ExtractYear(d), 2024);
    // A century is a leap year only when 400 divides it, so 2000 is one and 1900 and 2100 are not.
    // Zero and negative years follow the same divisions: -4 is a leap year, -100 is not.
    struct Case {
        Integer Year;
        bool Leap;
    } years[] = {{1900, false}, {2000, true}, {2024, true}, {2023, false}, {2100, false}, {0, true}, {-4, true},
                 {-100, false}};
    for (const auto& c : years) EXPECT_EQ(IsLeapYear(c.Year), c.Leap) << c.Year;
    const Integer days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1999 is a common year and 2000 a leap year, so the two differ in February alone, 28 against
    // 29.
    for (Integer m = 1; m <= 12; ++m) {
        EXPECT_EQ(DaysPerMonth(1999, m), days[m - 1]);
        EXPECT_EQ(DaysPerMonth(2000, m), days[m - 1] + (m == 2 ? 1 : 0));
    }
    EXPECT_EQ(DaysPerMonth(1900, 2), 28);
    EXPECT_EQ(DaysPerMonth(2000, 2), 29);
    // Months are numbered from 1, and a month outside 1 to 12 gives 0 days instead of an
    // exception.
    EXPECT_EQ(DaysPerMonth(2000, 0), 0);
    EXPECT_EQ(DaysPerMonth(2000, 13), 0);
}

// A string is stored as a four-byte count of UTF-16 units followed by the units, two bytes each,
// with no terminator. For "abc" that is 4 + 3 * 2 = 10 bytes.
TEST(KXUtilsStreams, StringLayoutAndDamage) {
    TMemoryStream s;
    WriteStringToStream("abc", s);
    ASSERT_EQ(s.Size(), 10);
    // Count and units are both stored low byte first.
    const Byte expect[] = {3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0};
    EXPECT_EQ(std::memcmp(s.Memory(), expect, sizeof expect), 0);
    s.SetPosition(0);
    String back;
    // The result is the number of bytes consumed, count included, not the length of the string.
    EXPECT_EQ(ReadStringFromStream(back, s), 10);
    EXPECT_EQ(back, "abc");

    TMemoryStream w;
    // The first character takes three bytes in UTF-8 but one unit in the stream, the second takes
    // four bytes and two units, which makes three units or six bytes after the count.
    WriteStringToStream("\xE2\x82\xAC\xF0\x9F\x98\x80", w); // one BMP character, one pair
    EXPECT_EQ(w.Size(), 4 + 6);
    w.SetPosition(0);
    EXPECT_EQ(ReadStringFromStream(back, w), 10);
    EXPECT_EQ(back, "\xE2\x82\xAC\xF0\x9F\x98\x80");

    // Three counts that cannot be honoured: a negative one, one that asks for 8 bytes where 6
    // follow, and one whose doubled value, 0x80000000, no longer fits a signed 32-bit integer.
    // Each must raise EReadError and leave the target string as it was.
    for (Integer count : {-1, 4, 0x40000000}) {
        TMemoryStream bad;
        bad.WriteBuffer(&count, 4);
        // The length is given by hand because the data holds zero bytes, at which a string
        // function would stop.
        bad.WriteBuffer("x\0y\0z\0", 6);
        bad.SetPosition(0);
        back = "kept";
        EXPECT_THROW(ReadStringFromStream(back, bad), EReadError) << count;
        EXPECT_EQ(back, "kept");
    }
}

TEST(KXUtilsSystem, MonitorsAndWorkAreas) {
    Desktop::SetMonitors({{TRect{0, 0, 800, 600}, TRect{0, 0, 800, 560}}});
    // The two rectangles start out different, so they can only match if both calls write them.
    TRect primary{1, 1, 1, 1}, any{2, 2, 2, 2};
    GetPrimaryMonitorWorkArea(true, primary);
    GetMonitorWorkArea(nullptr, true, any);
    EXPECT_EQ(primary, (TRect{0, 0, 800, 560}));
    EXPECT_EQ(any, primary);
    GetPrimaryMonitorWorkArea(false, primary);
    EXPECT_EQ(primary, (TRect{0, 0, 800, 600}));

    // In each pair the full bounds come first and the work area second. The second monitor loses
    // its top 40 rows, so its two rectangles can be told apart.
    Desktop::SetMonitors({{TRect{0, 0, 800, 600}, TRect{0, 0, 800, 560}},
                          {TRect{800, 0, 1824, 768}, TRect{800, 40, 1824, 768}}});
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "KXUtilsTestWindow";
    RegisterClass(&wc);
    // At x = 1000 the window lies wholly on the second monitor, which spans 800 to 1824.
    HWND wnd = CreateWindowEx(0, "KXUtilsTestWindow", "", WS_POPUP, 1000, 100, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(wnd, nullptr);
    TRect r;
    GetMonitorWorkArea(wnd, true, r);
    EXPECT_EQ(r, (TRect{800, 40, 1824, 768}));
    GetMonitorWorkArea(wnd, false, r);
    EXPECT_EQ(r, (TRect{800, 0, 1824, 768}));
    DestroyWindow(wnd);
    Desktop::SetScreenSize(1280, 1024);
}

TEST(KXUtilsSystem, OptionalFunctions) {
    EXPECT_TRUE(KX_PlatformIsUnicode);
    EXPECT_NE(SetLayeredWindowAttributesFunc, nullptr);
    EXPECT_NE(UpdateLayeredWindowFunc, nullptr);
    // The window system's desktop window manager: no composition until a
    // presenter composes.
    EXPECT_NE(DwmIsCompositionEnabled, nullptr);
    EXPECT_NE(DwmEnableBlurBehindWindow, nullptr);
    EXPECT_FALSE(IsWindowsAero());
    Desktop::SetCompositionEnabled(true);
    EXPECT_TRUE(IsWindowsAero());
    Desktop::SetCompositionEnabled(false);
    const auto composition = DwmIsCompositionEnabled;
    const auto blur = DwmEnableBlurBehindWindow;
    // Without the desktop window manager nothing happens.
    DwmIsCompositionEnabled = nullptr;
    DwmEnableBlurBehindWindow = nullptr;
    EXPECT_FALSE(IsWindowsAero());
    // These two calls have no result to compare; the test passes this point when they return
    // normally.
    SetDWMAnimation(nullptr, true);
    SetBlurBehindWindow(nullptr, true, nullptr);

    // Where the functions exist, the records passed are as the system defines them.
    static DWM_BLURBEHIND seen;
    static BOOL attr;
    static DWORD attrNo;
    DwmEnableBlurBehindWindow = [](HWND, const DWM_BLURBEHIND* bb) -> HRESULT {
        // The record is copied, since the pointer need not stay valid once the call has returned.
        seen = *bb;
        return 0;
    };
    DwmSetWindowAttribute = [](HWND, DWORD no, const void* v, DWORD size) -> HRESULT {
        attrNo = no;
        EXPECT_EQ(size, 4u);
        std::memcpy(&attr, v, 4);
        return 0;
    };
    DwmIsCompositionEnabled = [](BOOL* on) -> HRESULT {
        *on = 1;
        return 0;
    };
    EXPECT_TRUE(IsWindowsAero());
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    SetBlurBehindWindow(nullptr, true, rgn);
    // A region adds its own flag beside the enable flag; with a null region, as in the later call,
    // only the enable flag remains. True is passed as -1, so a comparison with 1 would fail.
    EXPECT_EQ(seen.dwFlags, DWM_BB_ENABLE | DWM_BB_BLURREGION);
    EXPECT_EQ(seen.fEnable, -1);
    EXPECT_EQ(seen.hRgnBlur, rgn);
    EXPECT_EQ(seen.fTransitionOnMaximized, 0);
    SetBlurBehindWindow(nullptr, false, nullptr);
    EXPECT_EQ(seen.dwFlags, DWM_BB_ENABLE);
    EXPECT_EQ(seen.fEnable, 0);
    // The attribute has the opposite sense of the parameter: switching animation off passes -1 and
    // switching it on passes 0.
    SetDWMAnimation(nullptr, false);
    EXPECT_EQ(attrNo, 3u);
    EXPECT_EQ(attr, -1);
    SetDWMAnimation(nullptr, true);
    EXPECT_EQ(attr, 0);
    DeleteObject(rgn);
    DwmEnableBlurBehindWindow = blur;
    DwmSetWindowAttribute = nullptr;
    DwmIsCompositionEnabled = composition;
}

// Windows Vista and 7 blur wherever they compose; later versions only where
// the desktop's compositor offers it; without the functions, never.
TEST(KXUtilsSystem, BlurBehindIsAvailableWhereTheDesktopBlurs) {
    // No row without composition expects blur, even where it is offered. With composition but no
    // offer, 6.1 still has it while 6.2 does not.
    const struct {
        DWORD Major, Minor;
        bool Composing, Offered, Want;
    } cases[] = {{6, 0, true, false, true},  {6, 1, true, false, true},  {6, 1, false, true, false},
                 {6, 2, true, false, false}, {10, 0, true, false, false}, {10, 0, true, true, true},
                 {10, 0, false, true, false}, {5, 1, true, true, true}};
    for (const auto& c : cases) {
        SetWindowsVersion(c.Major, c.Minor, 1);
        Desktop::SetCompositionEnabled(c.Composing);
        Desktop::SetBlurBehindOffered(c.Offered);
        EXPECT_EQ(IsBlurBehindAvailable(), c.Want) << c.Major << "." << c.Minor << " " << c.Composing << c.Offered;
    }
    // The version is still 5.1 from the last row. With composition and the offer both on, a false
    // result below can only come from the pointer that was set to null, and the final check shows
    // that putting both back is enough.
    Desktop::SetBlurBehindOffered(true);
    Desktop::SetCompositionEnabled(true);
    const auto offered = DwmIsBlurBehindOffered;
    DwmIsBlurBehindOffered = nullptr;
    EXPECT_FALSE(IsBlurBehindAvailable());
    DwmIsBlurBehindOffered = offered;
    const auto blur = DwmEnableBlurBehindWindow;
    DwmEnableBlurBehindWindow = nullptr;
    EXPECT_FALSE(IsBlurBehindAvailable());
    DwmEnableBlurBehindWindow = blur;
    EXPECT_TRUE(IsBlurBehindAvailable());
    Desktop::SetBlurBehindOffered(false);
    Desktop::SetCompositionEnabled(false);
    SetWindowsVersion(10, 0, 19045);
}

TEST(KXUtilsSystem, LayeredAlpha) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "KXUtilsLayered";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(WS_EX_LAYERED, "KXUtilsLayered", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(wnd, nullptr);
    SetAlphaBlendTransparent(wnd, 77);
    BYTE alpha = 0;
    DWORD flags = 0;
    // The colour key is not wanted, so null is passed for it.
    ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 77);
    EXPECT_EQ(flags & LWA_ALPHA, LWA_ALPHA);
    DestroyWindow(wnd);
}

TEST(KXUtilsJpeg, FileNameTestAndLoading) {
    // The name test is case-sensitive, so "c.JPG" fails, and it does not need the name to end
    // after the match, so "d.jpgx" passes.
    struct Case {
        const char* Name;
        bool Jpeg;
    } names[] = {{"a.jpg", true}, {"b.jpeg", true}, {"c.JPG", false}, {"d.jpgx", true}, {"e.bmp", false}};
    for (const auto& c : names) EXPECT_EQ(IsJpegFile(c.Name), c.Jpeg) << c.Name;

    // A JPEG written by the platform's encoder from a flat colour reads back as that size.
    TBitmap src;
    src.SetPixelFormat(pf24bit);
    src.SetSize(16, 8);
    src.Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(200, 40, 40)));
    src.Canvas()->FillRect(TRect{0, 0, 16, 8});
    TJPEGImage jpeg;
    jpeg.Assign(&src);
    TMemoryStream s;
    jpeg.SaveToStream(s);
    // Saving leaves the stream at its end, so it must be rewound before loading.
    s.SetPosition(0);
    TBitmap b;
    LoadFromJpegStream(&b, s);
    EXPECT_EQ(b.Width(), 16);
    EXPECT_EQ(b.Height(), 8);
    // JPEG is lossy, so the colour channels are compared with a tolerance of 6.
    TColor c = b.Canvas()->Pixels(8, 4);
    EXPECT_NEAR(GetRValue(c), 200, 6);
    EXPECT_NEAR(GetGValue(c), 40, 6);

    TMemoryStream bad;
    bad.WriteBuffer("not a jpeg", 10);
    bad.SetPosition(0);
    EXPECT_ANY_THROW(LoadFromJpegStream(&b, bad));
    EXPECT_ANY_THROW(LoadFromJpegFile(&b, "/nonexistent/x.jpg"));
}

TEST(KXUtilsSystem, ScreenImage) {
    // A plain screen, not one that an earlier test left composing its windows.
    ResetWindowSystem();
    Desktop::SetScreenSurfaceProvider(nullptr);
    HDC screen = GetDC(nullptr);
    SetPixel(screen, 5, 6, RGB(1, 2, 3));
    ReleaseDC(nullptr, screen);
    TBitmap b;
    b.SetSize(3, 3);
    // The capture starts at screen point (4, 5), so the pixel set at (5, 6) arrives at (1, 1) in
    // the bitmap.
    GetScreenImage(4, 5, &b);
    EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(1, 1)), RGB(1, 2, 3));
}

} // namespace
} // namespace kx
