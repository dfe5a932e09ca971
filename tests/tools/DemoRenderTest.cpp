/*
 * Checks the demo gallery two ways: in the test's own process, by sampling the colours on its
 * headless screen, and as a separate program, by its exit codes and the PNGs it writes. A test
 * sets page_ before Open, which builds the form on that page; it then finds controls by name,
 * sends input and takes a new snapshot, since an old one does not follow later changes. Expected
 * colours come from the look constants or from blend formulas worked out here. The program tests
 * share a temporary directory made for each test, and compare the PNGs with the same pages opened
 * in this process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <filesystem>

#include "GalleryFixture.h"
#include "Processes.h"
#include "platform/graphics/PngCodec.h"
#include "platform/rtl/Streams.h"
#include "platform/win/Desktop.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace demo;

// A button's face just inside its left edge, and the edge itself.
struct TFacePixels {
    COLORREF Face, Edge;
};
TFacePixels FaceOf(const TSnapshot& s, const TRect& r) {
    // The middle row keeps both samples clear of the corners. For a button from 10 to 34 that is
    // row 22, with the edge read at Left and the face 3 pixels further in.
    Integer mid = (r.Top + r.Bottom) / 2;
    return {s.ColorAt(r.Left + 3, mid), s.ColorAt(r.Left, mid)};
}

// Sampled pixels stand for states here, so the tests depend on where a control draws its border,
// face or box.
class GalleryTest : public GalleryFixture {
protected:
    // The page is chosen in the constructor, before a test body can call Open, because Open reads
    // page_ when it builds the form.
    GalleryTest() { page_ = gpPlatform; }
};

TEST_F(GalleryTest, ButtonsShowTheirStatesInTheBuiltInColours) {
    TGalleryForm* form = Open();
    struct TCase {
        const char* Name;
        TColor Face, Edge;
    } cases[] = {
        {"ButtonNormal", look::Face, look::Border},
        {"ButtonHot", look::HotFace, look::Accent},
        {"ButtonPressed", look::PressedFace, look::PressedBorder},
        {"ButtonFocused", look::Face, look::Accent},
        {"ButtonDisabled", look::DisabledFace, look::DisabledBorder},
        // The focus starts on a skinned button, not on the live one.
        {"ClickMe", look::Face, look::Border},
    };
    // One snapshot serves all the cases: no input is sent between them, so the states must all be
    // on show at once.
    TSnapshot s = SnapshotScreen();
    for (const TCase& c : cases) {
        TFacePixels p = FaceOf(s, ScreenRectOf(form, c.Name));
        EXPECT_EQ(p.Face, COLORREF(c.Face)) << c.Name;
        EXPECT_EQ(p.Edge, COLORREF(c.Edge)) << c.Name;
    }
}

TEST_F(GalleryTest, TheLiveButtonFollowsThePointerAndCountsClicks) {
    TGalleryForm* form = Open();
    TRect button = ScreenRectOf(form, "ClickMe");
    TRect label = ScreenRectOf(form, "ClickCount");
    // Copies the label's pixels from a new snapshot at each call. The test compares these copies
    // and never reads the text, so it proves that the shown count changed, not which number it
    // shows.
    auto labelPixels = [&] {
        TSnapshot s = SnapshotScreen();
        std::vector<uint32_t> px;
        for (Integer y = label.Top; y < label.Bottom; ++y)
            for (Integer x = label.Left; x < label.Right; ++x) px.push_back(s.Rgb(x, y));
        return px;
    };
    // Taken before the pointer moves, as the baseline for the first click.
    const auto unclicked = labelPixels();

    Move(Centre(button).X, Centre(button).Y);
    EXPECT_EQ(FaceOf(SnapshotScreen(), button).Face, COLORREF(look::HotFace));
    Press();
    EXPECT_EQ(FaceOf(SnapshotScreen(), button).Face, COLORREF(look::PressedFace));
    // Dragged out while pressed it looks released; back in, pressed again.
    Move(button.Right + 40, button.Top - 20);
    EXPECT_EQ(FaceOf(SnapshotScreen(), button).Face, COLORREF(look::Face));
    Move(Centre(button).X, Centre(button).Y);
    EXPECT_EQ(FaceOf(SnapshotScreen(), button).Face, COLORREF(look::PressedFace));
    // Released inside the button, so this is the click that counts. The pointer is still over it,
    // hence the hot face and not the normal one.
    Release();
    EXPECT_EQ(FaceOf(SnapshotScreen(), button).Face, COLORREF(look::HotFace));
    const auto once = labelPixels();
    EXPECT_NE(once, unclicked);

    // A press released outside is no click.
    Press();
    Move(button.Right + 40, button.Top - 20);
    // The label must equal the copy taken after the first click. The pointer ends outside, so the
    // face is the normal one this time.
    Release();
    EXPECT_EQ(labelPixels(), once);
    EXPECT_EQ(FaceOf(SnapshotScreen(), button).Face, COLORREF(look::Face));

    // The keyboard clicks the focused button too.
    KeyDown(VK_SPACE);
    // The key goes to whatever has the focus. The mouse presses above gave it to this button, so
    // the order of the two parts matters.
    KeyUp(VK_SPACE);
    EXPECT_NE(labelPixels(), once);
}

TEST_F(GalleryTest, ClicksMoveTheFocusAndToggleCheckBoxes) {
    TGalleryForm* form = Open();
    TRect normal = ScreenRectOf(form, "ButtonNormal");
    TRect live = ScreenRectOf(form, "ClickMe");
    Click(Centre(normal).X, Centre(normal).Y);
    // The pointer has to leave the button first: a hot button has the accent edge too, so the
    // focus check below would pass on hovering alone.
    Move(live.Right + 200, live.Bottom + 200);
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(FaceOf(s, normal).Edge, COLORREF(look::Accent));
    EXPECT_EQ(FaceOf(s, live).Edge, COLORREF(look::Border));

    // The box is 14 pixels square, centred vertically at the control's left.
    auto boxInside = [&](const char* name) {
        TRect r = ScreenRectOf(form, name);
        // A control 20 pixels high has its box (20 - 14) / 2 = 3 rows down. The sample is 2 pixels
        // in from the box's top left corner, past its border, and each call takes its own
        // snapshot.
        Integer top = r.Top + (r.Height() - 14) / 2;
        return SnapshotScreen().ColorAt(r.Left + 2, top + 2);
    };
    EXPECT_EQ(boxInside("CheckOff"), COLORREF(look::Panel));
    EXPECT_EQ(boxInside("CheckOn"), COLORREF(look::Accent));
    TRect off = ScreenRectOf(form, "CheckOff");
    // Five pixels from the left is within the 14-pixel box. The second click must bring the first
    // colour back, which shows a toggle and not a one-way set.
    Click(off.Left + 5, Centre(off).Y);
    EXPECT_EQ(boxInside("CheckOff"), COLORREF(look::Accent));
    Click(off.Left + 5, Centre(off).Y);
    EXPECT_EQ(boxInside("CheckOff"), COLORREF(look::Panel));
    // Disabled: clicks change nothing.
    const COLORREF before = boxInside("CheckDisabled");
    TRect disabled = ScreenRectOf(form, "CheckDisabled");
    // Compared with the colour before the click, not with a fixed one, so the test does not depend
    // on how a disabled box looks.
    Click(disabled.Left + 5, Centre(disabled).Y);
    EXPECT_EQ(boxInside("CheckDisabled"), before);
}

TEST_F(GalleryTest, TypedTextReachesTheTextBox) {
    TGalleryForm* form = Open();
    TRect box = ScreenRectOf(form, "TypeHere");
    // The click comes before the typing because keys go to the focused control; the accent edge
    // checked at the end shows that the box still has the focus.
    Click(Centre(box).X, Centre(box).Y);
    Type("Hi there");
    KeyDown(VK_BACK);
    KeyUp(VK_BACK);
    EXPECT_EQ(form->Find("TypeHere")->Text(), "Hi ther");
    EXPECT_EQ(FaceOf(SnapshotScreen(), box).Edge, COLORREF(look::Accent));
}

// The picture starts 4 pixels inside the control on both axes, so picture pixel (x, y) is at (4 +
// x, 4 + y) from the control's corner. The checkerboard is counted from the control's corner
// instead.
TEST_F(GalleryTest, EffectBitmapsAreDrawnWithTheirAlpha) {
    TGalleryForm* form = Open();
    TRect r = ScreenRectOf(form, "EffectPictures");
    TSnapshot s = SnapshotScreen();
    // The disc's centre is opaque: its own colour (255 - 3x, 80 + 2y, 230).
    const Integer x = 31, y = 31;
    // At (31, 31) the colour is (255 - 93, 80 + 62, 230) = (162, 142, 230), matched exactly since
    // nothing of the board may show through.
    EXPECT_EQ(s.ColorAt(r.Left + 4 + x, r.Top + 4 + y), RGB(255 - 3 * x, 80 + 2 * y, 230));
    // Its corners are transparent: the checkerboard shows (white at the first square).
    EXPECT_EQ(s.ColorAt(r.Left + 4, r.Top + 4), RGB(255, 255, 255));
    // Half way to the rim the picture is blended with the board by its alpha.
    const Integer hx = 31 + 16, hy = 31;
    // The alpha falls with the square of the distance from the centre at 31.5, taking 32 as the
    // radius. Here dx is 15.5 and dy is -0.5, so d * d is 240.5 / 1024 = 0.235, and the alpha
    // rounds to 195 of 255, about 0.76.
    double dx = hx - 31.5, dy = hy - 31.5, d = std::sqrt(dx * dx + dy * dy) / 32.0;
    double a = std::lround(255 * (1 - d * d)) / 255.0;
    COLORREF under = s.ColorAt(r.Left + 4 + hx, r.Top + 4 + hy);
    const int sr = 255 - 3 * hx, sg = 80 + 2 * hy, sb = 230;
    // Board squares are 8 pixels wide. The sample is at (51, 35), in square (6, 4); the sum 10 is
    // even, so the board is white there. Red then comes to 114 * 0.765 + 255 * 0.235, about 147.
    Integer bx = 4 + hx, by = 4 + hy;
    int board = ((bx / 8 + by / 8) % 2) ? 0xCC : 0xFF;
    EXPECT_NEAR(GetRValue(under), sr * a + board * (1 - a), 2);
    EXPECT_NEAR(GetGValue(under), sg * a + board * (1 - a), 2);
    EXPECT_NEAR(GetBValue(under), sb * a + board * (1 - a), 2);
}

TEST_F(GalleryTest, TheLayeredPopupBlendsOverTheFormAndLetsClicksThrough) {
    // Its section shows whole at the default size.
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    TControl* popup = form->Find("LayeredPopup");
    ASSERT_NE(popup, nullptr);
    TRect r = ScreenRectOf(popup);
    TSnapshot s = SnapshotScreen();
    // Over the white panel at 204 / 255.
    const TColor c = popup->Color();
    // Three pixels in from the corner, where the pop-up's plain colour is expected. At 204 / 255 =
    // 0.8 a channel of 100 over white gives 80 + 51 = 131; the tolerance of 1 leaves room for
    // rounding.
    COLORREF p = s.ColorAt(r.Left + 3, r.Top + 3);
    const double a = 204 / 255.0;
    EXPECT_NEAR(GetRValue(p), GetRValue(c) * a + 255 * (1 - a), 1);
    EXPECT_NEAR(GetGValue(p), GetGValue(c) * a + 255 * (1 - a), 1);
    EXPECT_NEAR(GetBValue(p), GetBValue(c) * a + 255 * (1 - a), 1);
    // The gallery stays the active window with the pop-up shown.
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    // The pointer passes through it to the panel beneath.
    EXPECT_NE(WindowFromPoint(Centre(r)), static_cast<TWinControl*>(popup)->Handle());
}

TEST_F(GalleryTest, TheGlowPopupBlendsEachPixelByItsOwnAlpha) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    TControl* glow = form->Find("GlowPopup");
    ASSERT_NE(glow, nullptr);
    const TRect r = ScreenRectOf(glow);
    // The points sampled below are fixed offsets that hold for a 200 by 80 glow only, so another
    // size ends the test here.
    ASSERT_EQ(r.Width(), 200);
    ASSERT_EQ(r.Height(), 80);
    const TSnapshot s = SnapshotScreen();
    // It floats over its section's panel; premultiplied colour plus what
    // lies beneath.
    const COLORREF under = COLORREF(ColorToRGB(look::Panel));
    // Takes the plain colour and its alpha and works out the blend over the panel, which equals
    // premultiplied colour plus the remaining share of what lies beneath. Colours are in COLORREF
    // order, so 0x00FFF8F0 has red 0xF0 and blue 0xFF.
    auto expect = [&](Integer x, Integer y, COLORREF color, int alpha, const char* what) {
        COLORREF p = s.ColorAt(r.Left + x, r.Top + y);
        // For the glow sample the alpha is 140 * 0.708 * 0.708, rounded to 70, so the accent
        // weighs 0.27 and the panel 0.73. The 3.5 is measured from the pixel's centre: 12 - 8.5.
        const double a = alpha / 255.0;
        EXPECT_NEAR(GetRValue(p), GetRValue(color) * a + GetRValue(under) * (1 - a), 2) << what;
        EXPECT_NEAR(GetGValue(p), GetGValue(color) * a + GetGValue(under) * (1 - a), 2) << what;
        EXPECT_NEAR(GetBValue(p), GetBValue(color) * a + GetBValue(under) * (1 - a), 2) << what;
    };
    // The corners lie beyond the glow: untouched.
    EXPECT_EQ(s.ColorAt(r.Left, r.Top), under);
    // Right and Bottom are exclusive, so the last pixel of the pop-up is one less on each axis.
    EXPECT_EQ(s.ColorAt(r.Right - 1, r.Bottom - 1), under);
    // The body below its text: alpha 240.
    expect(30, 64, 0x00FFF8F0, 240, "body");
    // The glow above the body's top edge (at y 12), 3.5 pixels out of 12:
    // alpha 140 * (1 - 3.5 / 12)^2.
    expect(100, 8, COLORREF(look::Accent), int(std::lround(140 * std::pow(1 - 3.5 / 12, 2))), "glow");
}

// Both sides must lie from 64 to 8192, ends included: 63 and 8193 are refused. A sign, a space, a
// missing side or a number too big for the range fails the whole text. The parsed values are
// compared only when parsing succeeds.
TEST(GallerySize, ParsesWidthByHeight) {
    struct TCase {
        const char* Text;
        bool Ok;
        Integer W, H;
    } cases[] = {
        {"1024x720", true, 1024, 720}, {"64X64", true, 64, 64},     {"8192x8192", true, 8192, 8192},
        {"63x100", false, 0, 0},       {"100x8193", false, 0, 0},  {"x100", false, 0, 0},
        {"100x", false, 0, 0},         {"100", false, 0, 0},       {"-5x100", false, 0, 0},
        {"10 0x100", false, 0, 0},     {"99999999999x1", false, 0, 0}, {"", false, 0, 0},
    };
    for (const TCase& c : cases) {
        Integer w = 0, h = 0;
        EXPECT_EQ(ParseSize(c.Text, w, h), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(w, c.W) << c.Text;
            EXPECT_EQ(h, c.H) << c.Text;
        }
    }
}

// ---- the program ----

class DemoProgramTest : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        // The process id keeps test programs that run at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("kxdemo-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw when the removal fails, so the base class's
        // TearDown still runs.
        fs::remove_all(dir_, ec);
        GalleryFixture::TearDown();
    }
    fs::path dir_;
};

// The first page goes to the file named and every other page beside it,
// each the gallery opened on that page here, pixel for pixel.
TEST_F(DemoProgramTest, RendersAPngOfEachPageOfTheRequestedSizeThatMatchesTheGallery) {
    // A null Size passes no --size at all, so the first case checks the program's own default
    // against TGalleryOptions.
    struct TCase {
        const char* Size;
        Integer W, H;
    } cases[] = {{nullptr, TGalleryOptions{}.Width, TGalleryOptions{}.Height}, {"800x600", 800, 600}, {"1300x500", 1300, 500}};
    // The order matters: the first page takes the name given to --out, the others get their page
    // name added.
    const std::vector<TGalleryPage> pages = GalleryPagesShown(GallerySections());
    ASSERT_GE(pages.size(), 2u);
    for (const TCase& c : cases) {
        fs::path out = dir_ / "gallery.png";
        std::vector<std::string> args{"--out", out.string()};
        if (c.Size) args.insert(args.end(), {"--size", c.Size});
        TRunResult r = RunProgram(KX_DEMO_EXE, args);
        ASSERT_EQ(r.Code, 0) << r.Out;
        for (size_t i = 0; i < pages.size(); ++i) {
            const fs::path file =
                i == 0 ? out : dir_ / ("gallery-" + std::string(GalleryPageInfo(pages[i]).Name) + ".png");
            ASSERT_TRUE(fs::exists(file)) << file;
            TSnapshot png = ReadPngFile(file);
            ASSERT_EQ(png.Width, c.W);
            ASSERT_EQ(png.Height, c.H);
            // Set before each Open, so that the form built here shows the page whose file was just
            // read.
            page_ = pages[i];
            TGalleryForm* form = Open(c.W, c.H);
            ASSERT_EQ(form->ShownPage(), pages[i]);
            TSnapshot here = SnapshotScreen();
            ASSERT_EQ(here.Width, png.Width);
            // Counts all differing pixels instead of stopping at the first, so that a failure
            // tells how far the two renders are apart. The mask leaves out the top byte, which is
            // not part of the colour.
            size_t differ = 0;
            for (size_t k = 0; k < here.Pixels.size(); ++k)
                differ += (here.Pixels[k] & 0xFFFFFF) != (png.Pixels[k] & 0xFFFFFF);
            EXPECT_EQ(differ, 0u) << c.W << "x" << c.H << " " << file;
            // The form is deleted before the application is restarted and the window system reset,
            // so the next page starts with no window left from this one.
            delete form;
            RestartApplication();
            // Each page is rendered on a desktop of its own.
            ResetWindowSystem();
        }
        // The first page is not written twice.
        EXPECT_FALSE(fs::exists(dir_ / ("gallery-" + std::string(GalleryPageInfo(pages[0]).Name) + ".png")));
    }
    // --page renders that page alone, to the file named.
    fs::remove_all(dir_);
    // The directory is emptied so that the count of one entry below proves that no other page was
    // written.
    fs::create_directories(dir_);
    const std::string one = (dir_ / "one.png").string();
    // The last page is used because it differs from the default first page: a program that ignored
    // --page would fail the comparison.
    TRunResult r = RunProgram(KX_DEMO_EXE, {"--out", one, "--page", GalleryPageInfo(pages.back()).Name});
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    page_ = pages.back();
    Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    const TSnapshot png = ReadPngFile(one), here = SnapshotScreen();
    // The loop below uses one index for both pixel arrays, so their sizes must agree first.
    ASSERT_EQ(png.Pixels.size(), here.Pixels.size());
    size_t differ = 0;
    for (size_t k = 0; k < here.Pixels.size(); ++k) differ += (here.Pixels[k] & 0xFFFFFF) != (png.Pixels[k] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u);
}

// Tells the exit codes apart: 2 for arguments that cannot be understood, 1 for a valid request
// that fails when writing, 0 for success. Most cases name a good output path, so that a file there
// would show that the program rendered in spite of the bad argument.
TEST_F(DemoProgramTest, BadArgumentsFailWithUsageAndWriteNothing) {
    const std::string out = (dir_ / "never.png").string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--size", "10x10", "--out", out},
        {"--size", "wide", "--out", out},
        {"--out", out, "--size"},
        {"--bogus", "--out", out},
        {"--out"},
        {"--skin", "", "--out", out},
        {"--page", "nowhere", "--out", out},
        {"--page", "more", "--out", out},
        {"--out", out, "--page"},
        {"pack", "only-one"},
        {"unpack", "a.skn", "dir", "extra"},
    };
    for (const auto& args : cases) {
        TRunResult r = RunProgram(KX_DEMO_EXE, args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.Code, 2) << joined << "\n" << r.Out;
        EXPECT_FALSE(r.Out.empty()) << joined;
        EXPECT_FALSE(fs::exists(out)) << joined;
    }
    // The help names every option and command, and is no error.
    TRunResult help = RunProgram(KX_DEMO_EXE, {"--help"});
    EXPECT_EQ(help.Code, 0);
    for (const char* word : {"--out", "--window", "--page", "buttons", "--size", "--skin", "pack INI SKN", "unpack SKN DIR"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
    // An unwritable destination is an error of its own.
    TRunResult r = RunProgram(KX_DEMO_EXE, {"--out", (dir_ / "missing-dir" / "x.png").string()});
    // The folder missing-dir is never created in this test's fresh directory, so the arguments are
    // valid and only the writing can fail.
    EXPECT_EQ(r.Code, 1) << r.Out;
}

} // namespace
} // namespace kx::test
