/*
 * Checks text drawing, measuring and font listing of a GDI-style API by drawing into memory that
 * the tests read back pixel by pixel. The fixture gives a test a white 32-bit bitmap in a memory
 * DC with a default font. A typical test measures a string, draws it, and compares the box of
 * changed pixels with the measured numbers. Measurements follow the font and settings selected at
 * that moment, so they must be taken before those change. Fonts selected through the fixture stay
 * alive until teardown. Two enumeration callbacks copy what they receive into logs passed through
 * the LPARAM.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "support/BitmapFont.h"

using namespace kx;

namespace {

// The top byte is zero because comparisons mask it off: it holds alpha on a 32-bit target and must
// not decide whether a pixel counts as white.
constexpr uint32_t kWhite = 0x00FFFFFF;

void MoveTo(HDC dc, int x, int y) { MoveToEx(dc, x, y, nullptr); }
TPoint CurrentPos(HDC dc) {
    POINT p{};
    GetCurrentPositionEx(dc, &p);
    return p;
}

// The sign of height matters: a negative value asks for a character height, a positive one for a
// cell height. The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a
// longer face name is cut and still ends in a zero byte.
LOGFONT MakeLogFont(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A 32-bit top-down bitmap in a memory DC, black text on white.
class TextDraw : public ::testing::Test {
protected:
    static constexpr int W = 240, H = 160;

    // The order matters: the bitmap must exist before bits_ is known, and Clear writes through
    // bits_, so it comes last. A failed ASSERT leaves SetUp at that point.
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_TRUE(dc_);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = W;
        // A negative height makes the bitmap top-down, so row 0 is the first in memory. With 32
        // bits a pixel the rows need no padding, which is why pixel (x, y) is simply bits_[y * W +
        // x].
        bi.bmiHeader.biHeight = -H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_TRUE(bmp_);
        bits_ = static_cast<uint32_t*>(bits);
        oldBmp_ = SelectObject(dc_, bmp_);
        SetTextColor(dc_, 0x000000);
        // A COLORREF keeps red in its low byte, while the bitmap stores 0x00RRGGBB. The background
        // is therefore red and reads back as 0xFF0000.
        SetBkColor(dc_, 0x0000FF);
        // In transparent mode only the glyphs change pixels. Tests that want to see the whole text
        // cell switch to OPAQUE themselves.
        SetBkMode(dc_, TRANSPARENT);
        UseFont(MakeLogFont("Tahoma", -16));
        Clear();
    }
    // The original bitmap and font go back into the DC first, because a GDI object should not be
    // deleted while it is selected. The DC itself goes last.
    void TearDown() override {
        SelectObject(dc_, oldBmp_);
        if (oldFont_) SelectObject(dc_, oldFont_);
        for (HFONT f : fonts_) DeleteObject(f);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }

    // Creates a font, selects it and keeps the handle for TearDown. Only the first call stores the
    // replaced object, since that is the DC's original font; later calls replace fonts made here,
    // which must not be restored at the end.
    void UseFont(const LOGFONT& lf) {
        HFONT f = CreateFontIndirect(&lf);
        ASSERT_TRUE(f);
        fonts_.push_back(f);
        HGDIOBJ old = SelectObject(dc_, f);
        if (!oldFont_) oldFont_ = old;
    }
    // Fills the pixels only; font, colours, alignment and clipping stay as the test left them. The
    // value is stored as a full 32-bit word, so a caller can also preset the alpha byte.
    void Clear(uint32_t c = kWhite) { std::fill(bits_, bits_ + W * H, c); }
    // There is no range check: x must lie in 0 to W - 1 and y in 0 to H - 1.
    uint32_t Px(int x, int y) const { return bits_[y * W + x]; }
    // Anything not pure white counts, so a light edge shade or a filled background is ink just
    // like a black stem.
    bool Ink(int x, int y) const { return (Px(x, y) & 0xFFFFFF) != kWhite; }

    // The bounding box of every pixel that is no longer white.
    TRect InkBox() const {
        // The box starts inside out so that the first inked pixel sets all four sides: a pixel at
        // (5, 7) turns it into {5, 7, 6, 8}. Right and Bottom are exclusive. If nothing is inked
        // the start value survives and an empty rectangle is returned.
        TRect r{W, H, 0, 0};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Ink(x, y)) r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
        return r.IsEmpty() ? TRect{} : r;
    }
    // A result of 0 also comes from a blank bitmap, so a test that relies on it to prove clipping
    // should check InkBox for some ink as well.
    int InkOutside(const TRect& r) const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Ink(x, y) && !r.Contains({x, y})) ++n;
        return n;
    }
    // Returns a copy, so it survives a later Clear. Comparing two snapshots compares the alpha
    // bytes too.
    std::vector<uint32_t> Snapshot() const { return std::vector<uint32_t>(bits_, bits_ + W * H); }

    // Measures with whatever font and character extra are selected now; -1 stands for the whole
    // string. It uses EXPECT because gtest's ASSERT macros need a function returning void.
    SIZE Extent(const String& s) {
        SIZE sz{};
        EXPECT_TRUE(GetTextExtentPoint32(dc_, s, -1, &sz));
        return sz;
    }
    TEXTMETRIC Metrics() {
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(dc_, &tm));
        return tm;
    }

    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ oldBmp_ = nullptr;
    // Stays null until the first UseFont call, which is how that call knows it is replacing the
    // DC's own font.
    HGDIOBJ oldFont_ = nullptr;
    std::vector<HFONT> fonts_;
    // Points into the memory of bmp_, so it is valid only until that bitmap is deleted and must
    // not be freed separately.
    uint32_t* bits_ = nullptr;
};

} // namespace

// Measures first, then draws at (20, 30) and holds the ink against the cell that starts there.
TEST_F(TextDraw, DrawnInkLiesInTheMeasuredCell) {
    const String s = "Hello, Wgj!";
    SIZE sz = Extent(s);
    TEXTMETRIC tm = Metrics();
    EXPECT_EQ(sz.cy, tm.tmHeight);
    ASSERT_TRUE(TextOut(dc_, 20, 30, s, -1));
    TRect ink = InkBox();
    ASSERT_FALSE(ink.IsEmpty());
    // Glyphs may overhang their advance by a pixel at either end, never more.
    EXPECT_GE(ink.Left, 19);
    EXPECT_LE(ink.Right, 20 + sz.cx + 1);
    // The lower bound proves that the run was drawn to its end. With an extent of 80, the
    // exclusive right edge must lie from 98 to 101.
    EXPECT_GT(ink.Right, 20 + sz.cx - 3);
    EXPECT_GE(ink.Top, 30);
    EXPECT_LE(ink.Bottom, 30 + tm.tmHeight);
    // Drawing writes alpha 0 on a 32-bit target, as GDI does.
    Clear(0xFFFFFFFF);
    TextOut(dc_, 20, 30, s, -1);
    // The box from the first drawing is reused because the text and position are the same. Pixels
    // still white are skipped: they were not drawn and may keep the 0xFF alpha of the fill.
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x)
            if ((Px(x, y) & 0xFFFFFF) != kWhite) {
                EXPECT_EQ(Px(x, y) >> 24, 0u) << x << "," << y;
            }
}

TEST_F(TextDraw, SameTextSamePixels) {
    // The first font stays in fonts_ and is not deleted, so the second request creates a font
    // while the first still exists.
    TextOut(dc_, 10, 10, "Determinism 123", -1);
    auto first = Snapshot();
    Clear();
    // A second font handle with the same LOGFONT draws the same pixels.
    UseFont(MakeLogFont("Tahoma", -16));
    TextOut(dc_, 10, 10, "Determinism 123", -1);
    EXPECT_EQ(Snapshot(), first);
}

TEST_F(TextDraw, AlignmentAndOpaqueCell) {
    // With an opaque background the whole cell turns red, so InkBox measures the cell instead of
    // the glyph shapes.
    SetBkMode(dc_, OPAQUE);
    const String s = "nun"; // no overhang: the ink stays inside the advance
    SIZE sz = Extent(s);
    TEXTMETRIC tm = Metrics();
    // The reference point is the centre of the 240 by 160 bitmap, which leaves room for the cell
    // on whichever side an alignment puts it.
    const int x = 120, y = 80;
    // Each case gives the expected top left corner of the cell. With a width of 27, right
    // alignment starts at 120 - 27 = 93 and centring at 120 - 13 = 107, so the halved width is
    // rounded down.
    struct Case {
        UINT align;
        int left, top;
    } cases[] = {
        {TA_LEFT | TA_TOP, x, y},
        {TA_RIGHT | TA_TOP, x - sz.cx, y},
        {TA_CENTER | TA_TOP, x - sz.cx / 2, y},
        {TA_LEFT | TA_BASELINE, x, y - tm.tmAscent},
        {TA_LEFT | TA_BOTTOM, x, y - tm.tmHeight},
        {TA_RIGHT | TA_BOTTOM, x - sz.cx, y - tm.tmHeight},
        {TA_CENTER | TA_BASELINE, x - sz.cx / 2, y - tm.tmAscent},
    };
    for (const auto& c : cases) {
        Clear();
        SetTextAlign(dc_, c.align);
        TextOut(dc_, x, y, s, -1);
        // The background fills exactly the text cell.
        const TRect cell = Bounds(c.left, c.top, sz.cx, tm.tmHeight);
        EXPECT_EQ(InkBox(), cell) << c.align;
        EXPECT_EQ(Px(cell.Left, cell.Top) & 0xFFFFFF, 0xFF0000u) << c.align; // COLORREF red as 0x00RRGGBB
        // Right and Bottom are exclusive, so the last pixel of the cell is one less in both
        // directions.
        EXPECT_EQ(Px(cell.Right - 1, cell.Bottom - 1) & 0xFFFFFF, 0xFF0000u) << c.align;
    }
}

TEST_F(TextDraw, UpdateCurrentPosition) {
    SetTextAlign(dc_, TA_UPDATECP);
    MoveTo(dc_, 5, 7);
    TextOut(dc_, 100, 100, "ab", -1); // the coordinates are ignored
    TextOut(dc_, 100, 100, "cd", -1);
    POINT cp = CurrentPos(dc_);
    // The position advances by the width of each run and y stays put. With widths of 9 and 8 it
    // ends at (5 + 9 + 8, 7) = (22, 7).
    EXPECT_EQ(cp, TPoint(5 + Extent("ab").cx + Extent("cd").cx, 7));
    TRect ink = InkBox();
    // Text placed by the passed coordinates would start near x = 100 and y = 100, so these two
    // bounds show that the current position was used instead.
    EXPECT_LT(ink.Left, 10);
    EXPECT_LT(ink.Bottom, 7 + Metrics().tmHeight + 1);
    // Right-aligned output ends at the position and moves it to the text start.
    SetTextAlign(dc_, TA_UPDATECP | TA_RIGHT);
    MoveTo(dc_, 200, 50);
    TextOut(dc_, 0, 0, "xyz", -1);
    cp = CurrentPos(dc_);
    EXPECT_EQ(cp, TPoint(200 - Extent("xyz").cx, 50));
    // Centred output leaves it where it was.
    SetTextAlign(dc_, TA_UPDATECP | TA_CENTER);
    // There is no MoveTo before this call on purpose: it starts from the position the
    // right-aligned run left, and the same value is expected again afterwards.
    TextOut(dc_, 0, 0, "xyz", -1);
    cp = CurrentPos(dc_);
    EXPECT_EQ(cp, TPoint(200 - Extent("xyz").cx, 50));
}

TEST_F(TextDraw, ExtTextOutOpaqueAndClipped) {
    // ETO_OPAQUE fills the rectangle even without text, whatever the mode.
    TRect r{30, 20, 90, 50};
    ASSERT_TRUE(ExtTextOut(dc_, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
    // The fill is half-open like the rectangle: columns 30 to 89 and rows 20 to 49.
    EXPECT_EQ(InkBox(), r);
    EXPECT_EQ(Px(30, 20) & 0xFFFFFF, 0xFF0000u);
    // ETO_CLIPPED keeps text inside the rectangle.
    Clear();
    const String s = "Clipped text runs far";
    // Text starting at (30, 20) begins left of and above this rectangle and runs past its right
    // and bottom sides, so the clip has to cut on all four. That is why the opaque cell below must
    // fill it exactly.
    TRect clip{40, 25, 100, 35};
    ExtTextOut(dc_, 30, 20, ETO_CLIPPED, &clip, s, static_cast<UINT>(s.size()), nullptr);
    EXPECT_FALSE(InkBox().IsEmpty());
    EXPECT_EQ(InkOutside(clip), 0);
    // The same in OPAQUE mode: the cell is filled only inside the rectangle.
    Clear();
    SetBkMode(dc_, OPAQUE);
    ExtTextOut(dc_, 30, 20, ETO_CLIPPED, &clip, s, static_cast<UINT>(s.size()), nullptr);
    EXPECT_EQ(InkBox(), clip);
    // Without ETO_CLIPPED the text is not cut.
    Clear();
    SetBkMode(dc_, TRANSPARENT);
    // The rectangle is still passed, but with options 0 it neither clips nor fills.
    ExtTextOut(dc_, 30, 20, 0, &clip, s, static_cast<UINT>(s.size()), nullptr);
    EXPECT_GT(InkOutside(clip), 0);
}

TEST_F(TextDraw, ExtTextOutSpacing) {
    // One advance for each character, replacing the font's own widths.
    const int dx[] = {30, 30, 30};
    ExtTextOut(dc_, 10, 10, 0, nullptr, "lll", 3, dx);
    // Each "l" starts 30 pixels after the previous one.
    std::vector<int> starts;
    // Scans the columns from left to right. A column with ink opens a new letter only when it lies
    // more than 5 pixels past the last start, so a thick stem counts once. Stems in columns 11 to
    // 12, 41 to 42 and 71 to 72 give the starts 11, 41 and 71.
    for (int x = 0; x < W; ++x) {
        bool col = false;
        for (int y = 0; y < H; ++y) col |= Ink(x, y);
        if (col && (starts.empty() || x > starts.back() + 5)) starts.push_back(x);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 30);
    EXPECT_EQ(starts[2] - starts[1], 30);
    // With TA_UPDATECP the position moves by the sum of the spacings.
    SetTextAlign(dc_, TA_UPDATECP);
    MoveTo(dc_, 0, 60);
    ExtTextOut(dc_, 0, 0, 0, nullptr, "lll", 3, dx);
    POINT cp = CurrentPos(dc_);
    // Starting at 0, the position moves by 30 + 30 + 30. The last spacing counts too, although no
    // letter follows it.
    EXPECT_EQ(cp.X, 90);
}

TEST_F(TextDraw, ClipRegionCutsText) {
    HRGN rgn = CreateRectRgn(50, 0, 80, H);
    SelectClipRgn(dc_, rgn);
    // SelectClipRgn works with a copy of the region, so the handle can be deleted before drawing.
    DeleteObject(rgn);
    // The run starts left of the strip and is long enough to pass its right side, so both edges
    // have to cut it.
    TextOut(dc_, 10, 10, "WWWWWWWWWWWW", -1);
    EXPECT_FALSE(InkBox().IsEmpty());
    EXPECT_EQ(InkOutside({50, 0, 80, H}), 0);
    SelectClipRgn(dc_, nullptr);
}

TEST_F(TextDraw, ViewportOriginMovesText) {
    TextOut(dc_, 10, 10, "Origin", -1);
    TRect a = InkBox();
    Clear();
    // The origin is added to the drawing coordinates: logical (10, 10) now lands on pixel (35,
    // 25), so the ink box must move by exactly (25, 15).
    SetViewportOrgEx(dc_, 25, 15, nullptr);
    TextOut(dc_, 10, 10, "Origin", -1);
    EXPECT_EQ(InkBox(), a.Offset(25, 15));
}

TEST_F(TextDraw, DrawTextPlacementFollowsTheMeasuredExtent) {
    const String s = "Placed";
    const TRect rect{20, 10, 220, 150};
    SIZE sz = Extent(s);
    TRect left = rect;
    // This top left drawing is the reference: the cases below expect the same ink box, only
    // shifted.
    DrawText(dc_, s, -1, &left, DT_SINGLELINE | DT_NOCLIP);
    const TRect base = InkBox();
    ASSERT_FALSE(base.IsEmpty());
    // dx and dy are the shift against the reference drawing. The rectangle is 200 by 140, so a
    // text of 50 by 19 moves by 75 for DT_CENTER, 150 for DT_RIGHT, 60 for DT_VCENTER and 121 for
    // DT_BOTTOM. In that last case DrawText returns 121 + 19 = 140.
    struct Case {
        UINT format;
        int dx, dy;
    } cases[] = {
        {DT_CENTER, (rect.Width() - sz.cx) / 2, 0},
        {DT_RIGHT, rect.Width() - sz.cx, 0},
        {DT_VCENTER, 0, (rect.Height() - sz.cy) / 2},
        {DT_BOTTOM, 0, rect.Height() - sz.cy},
        {DT_CENTER | DT_VCENTER, (rect.Width() - sz.cx) / 2, (rect.Height() - sz.cy) / 2},
        {DT_RIGHT | DT_BOTTOM, rect.Width() - sz.cx, rect.Height() - sz.cy},
    };
    for (const auto& c : cases) {
        Clear();
        // DrawText takes a rectangle it may change, so each case works on a fresh copy.
        TRect r = rect;
        int h = DrawText(dc_, s, -1, &r, DT_SINGLELINE | c.format);
        EXPECT_EQ(InkBox(), base.Offset(c.dx, c.dy)) << c.format;
        EXPECT_EQ(InkOutside(rect), 0) << c.format;
        // The result is the offset from the top to the bottom of the text.
        EXPECT_EQ(h, c.dy + sz.cy) << c.format;
    }
}

TEST_F(TextDraw, DrawTextCalcRect) {
    TEXTMETRIC tm = Metrics();
    const String s = "The quick brown fox jumps";
    // The width holds "The quick brown" with 2 pixels to spare, too little for " fox", so word
    // breaking must give exactly two lines.
    TRect r{10, 10, 10 + Extent("The quick brown").cx + 2, 100};
    TRect single = r;
    EXPECT_EQ(DrawText(dc_, s, -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    // A single line ignores the given right side: the calculated rectangle grows to the full text
    // width.
    EXPECT_EQ(single, Bounds(10, 10, Extent(s).cx, tm.tmHeight));
    TRect wrapped = r;
    EXPECT_EQ(DrawText(dc_, s, -1, &wrapped, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    // The calculated width is that of the widest line, so the 2 spare pixels disappear.
    EXPECT_EQ(wrapped, Bounds(10, 10, Extent("The quick brown").cx, 2 * tm.tmHeight));
    // Nothing is drawn while calculating.
    EXPECT_TRUE(InkBox().IsEmpty());
    // Drawing the wrapped text stays inside the calculated rectangle.
    TRect draw = wrapped;
    DrawText(dc_, s, -1, &draw, DT_WORDBREAK);
    EXPECT_EQ(InkOutside(wrapped.Offset(0, 0)), 0);
    // Line breaks count lines; DT_EXTERNALLEADING adds the leading to each.
    TRect lines{0, 0, 200, 200};
    // "\r\n" is one break, not two, so the text has the three lines a, b and c.
    EXPECT_EQ(DrawText(dc_, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    TRect ext{0, 0, 200, 200};
    EXPECT_EQ(DrawText(dc_, "a\r\nb\nc", -1, &ext, DT_CALCRECT | DT_EXTERNALLEADING),
              3 * (tm.tmHeight + tm.tmExternalLeading));
    // DrawTextEx margins widen the calculated rectangle.
    DRAWTEXTPARAMS p{};
    // The size field has to be set before the call; that is how the structure identifies its
    // layout.
    p.cbSize = sizeof(p);
    p.iLeftMargin = 4;
    p.iRightMargin = 6;
    TRect m{0, 0, 200, 200};
    DrawTextEx(dc_, "abc", -1, &m, DT_CALCRECT | DT_SINGLELINE, &p);
    // The margins count in pixels here: 4 on the left and 6 on the right add 10 to the text width.
    EXPECT_EQ(m.Width(), Extent("abc").cx + 10);
    EXPECT_EQ(p.uiLengthDrawn, 3u);
}

TEST_F(TextDraw, EllipsisModifiesTheStringToWhatFits) {
    for (UINT flag : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS}) {
        // DT_PATH_ELLIPSIS gets a path because it shortens the middle and keeps what follows the
        // last backslash; the other two flags cut at the end. The string is not const, since
        // DT_MODIFYSTRING writes the shortened text back.
        String s = flag == DT_PATH_ELLIPSIS ? "C:\\Program Files\\Some Vendor\\Application\\file.txt"
                                            : "A sentence much too long for the box";
        const String original = s;
        TRect r{0, 0, 150, 40};
        DrawText(dc_, s, -1, &r, DT_SINGLELINE | flag | DT_MODIFYSTRING);
        EXPECT_NE(s, original);
        EXPECT_NE(s.find("..."), String::npos) << s;
        EXPECT_LE(Extent(s).cx, 150) << s;
        if (flag == DT_PATH_ELLIPSIS) {
            // The backslash and "file.txt" make nine characters, which must survive whole.
            EXPECT_EQ(s.substr(s.size() - 9), "\\file.txt") << s;
        } else {
            EXPECT_EQ(s.substr(s.size() - 3), "...") << s;
            // As much as possible is kept: one more character would not fit.
            String more = original.substr(0, s.size() - 3 + 1) + "...";
            // If s has 14 characters, 11 of them come from the original. Taking 12 and adding the
            // dots must go beyond the 150 pixels, otherwise the cut came too early.
            EXPECT_GT(Extent(more).cx, 150) << s;
        }
        EXPECT_EQ(InkOutside(r), 0);
        Clear();
    }
    // Without DT_MODIFYSTRING the caller's string is left alone.
    String s = "A sentence much too long for the box";
    TRect r{0, 0, 150, 40};
    DrawText(dc_, s, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(s, "A sentence much too long for the box");
}

TEST_F(TextDraw, Prefixes) {
    TRect r{0, 0, 200, 50};
    // DT_CALCRECT overwrites its rectangle, so calc is reset from r before each measurement and r
    // stays intact for drawing.
    TRect calc = r;
    DrawText(dc_, "A&&B", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    // A doubled ampersand shows as one and underlines nothing.
    EXPECT_EQ(calc.Width(), Extent("A&B").cx);
    calc = r;
    DrawText(dc_, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.Width(), Extent("File").cx);

    // DT_HIDEPREFIX draws exactly what the text without the prefix draws.
    DrawText(dc_, "File", -1, &r, DT_SINGLELINE);
    auto plain = Snapshot();
    Clear();
    DrawText(dc_, "&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(Snapshot(), plain);
    // The visible prefix adds an underline below the baseline, under "F" only.
    Clear();
    DrawText(dc_, "&File", -1, &r, DT_SINGLELINE);
    auto underlined = Snapshot();
    EXPECT_NE(underlined, plain);
    // DT_PREFIXONLY draws the underline alone: a bar as wide as the character.
    Clear();
    DrawText(dc_, "Save &As", -1, &r, DT_SINGLELINE);
    // Kept as a copy because the bitmap is cleared next; the loop at the end of this part compares
    // it with the prefix-only picture still in the bitmap.
    auto full = Snapshot();
    Clear();
    DrawText(dc_, "Save &As", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
    TRect bar = InkBox();
    // The range 'A' to 'A' holds one character, so one element is enough.
    int widths[1] = {0};
    GetCharWidth32(dc_, 'A', 'A', widths);
    EXPECT_EQ(bar.Left, Extent("Save ").cx);
    EXPECT_EQ(bar.Width(), widths[0]);
    TEXTMETRIC tm = Metrics();
    // The text starts at y = 0, so bitmap rows equal rows of the cell: the bar must lie between
    // the baseline and the cell's bottom.
    EXPECT_GE(bar.Top, tm.tmAscent);
    EXPECT_LE(bar.Bottom, tm.tmHeight);
    EXPECT_LE(bar.Height(), 2);
    // The underline of the full drawing is that same bar.
    for (int y = bar.Top; y < bar.Bottom; ++y)
        for (int x = bar.Left; x < bar.Right; ++x) EXPECT_EQ(full[y * W + x], Px(x, y));
    // DT_NOPREFIX shows the ampersand.
    calc = r;
    DrawText(dc_, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(calc.Width(), Extent("&File").cx);
}

TEST_F(TextDraw, TabbedTextOut) {
    const int stops[] = {60, 120};
    // Tab stops are measured from the last argument, which equals the x position here, so b starts
    // at 10 + 60 and c at 10 + 120.
    LONG packed = TabbedTextOut(dc_, 10, 10, "a\tb\tc", -1, 2, stops, 10);
    // The result packs the width in the low word and the height in the high word. Since c begins
    // at stop 120, a c of 8 pixels gives 128.
    EXPECT_EQ(packed & 0xFFFF, 120 + Extent("c").cx);
    EXPECT_EQ((packed >> 16) & 0xFFFF, Metrics().tmHeight);
    EXPECT_EQ(static_cast<LONG>(GetTabbedTextExtent(dc_, "a\tb\tc", -1, 2, stops)), packed);
    // "c" starts at the second stop, measured from the tab origin.
    TRect ink = InkBox();
    EXPECT_GE(ink.Right, 10 + 120);
    EXPECT_LE(ink.Right, 10 + 120 + Extent("c").cx + 1);
}

TEST_F(TextDraw, MetricsFollowTheHeightConvention) {
    // A request of -16 asks for 16 pixels of character height, the cell without its internal
    // leading, with one pixel of tolerance for rounding. A request of 16 asks for the whole cell
    // and must be met exactly.
    for (LONG h : {-11, -13, -16, -24}) {
        UseFont(MakeLogFont("Tahoma", h));
        TEXTMETRIC tm = Metrics();
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, -h, 1) << h;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        UseFont(MakeLogFont("Tahoma", -h));
        EXPECT_EQ(Metrics().tmHeight, -h);
    }
    UseFont(MakeLogFont("Tahoma", 13));
    TEXTMETRIC tm = Metrics();
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmItalic, 0);
    // The request said DEFAULT_CHARSET; the metrics report the character set actually chosen.
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH); // set means variable pitch
    // The high four bits hold the font family, the low ones the pitch and technology flags.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_LT(tm.tmFirstChar, tm.tmLastChar);
    LOGFONT styled = MakeLogFont("Courier New", 13, FW_BOLD);
    styled.lfItalic = 1;
    styled.lfUnderline = 1;
    UseFont(styled);
    tm = Metrics();
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_NE(tm.tmItalic, 0);
    EXPECT_NE(tm.tmUnderlined, 0);
    EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
}

TEST_F(TextDraw, BoldIsWider) {
    // Measured before UseFont, because afterwards the same call would report the bold font.
    SIZE regular = Extent("Bold text");
    UseFont(MakeLogFont("Tahoma", -16, FW_BOLD));
    EXPECT_GT(Extent("Bold text").cx, regular.cx);
    EXPECT_EQ(Extent("Bold text").cy, regular.cy);
}

TEST_F(TextDraw, UnderlineAndStrikeOutSpanTheText) {
    LOGFONT lf = MakeLogFont("Tahoma", -16);
    lf.lfUnderline = 1;
    UseFont(lf);
    TEXTMETRIC tm = Metrics();
    SIZE sz = Extent("u u");
    TextOut(dc_, 10, 10, "u u", -1);
    // Some row below the baseline is inked across the whole width, the space included.
    bool full = false;
    // Looks for one row between the baseline and the cell's bottom with ink in every column of the
    // text. The letters cannot supply it, as the space between them is blank without a line.
    for (int y = 10 + tm.tmAscent; y < 10 + tm.tmHeight && !full; ++y) {
        bool all = true;
        for (int x = 10; x < 10 + sz.cx; ++x) all &= Ink(x, y);
        full = all;
    }
    EXPECT_TRUE(full);
    Clear();
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 1;
    UseFont(lf);
    TextOut(dc_, 10, 10, "u u", -1);
    full = false;
    // The same search above the baseline. It reuses the size and metrics taken with the underlined
    // font, so it relies on both styles having the same cell.
    for (int y = 10; y < 10 + tm.tmAscent && !full; ++y) {
        bool all = true;
        for (int x = 10; x < 10 + sz.cx; ++x) all &= Ink(x, y);
        full = all;
    }
    EXPECT_TRUE(full);
}

TEST_F(TextDraw, RotatedTextTurnsTheSamePixels) {
    const String s = "Turn";
    SIZE sz = Extent(s);
    TEXTMETRIC tm = Metrics();
    const int x = 100, y = 100;
    SetTextAlign(dc_, TA_LEFT | TA_TOP);
    TextOut(dc_, x, y, s, -1);
    // The unrotated picture is the reference. Like sz and tm, it has to be taken before a rotated
    // font is selected.
    auto flat = Snapshot();
    struct Case {
        LONG escapement;
        TRect cell;
    } cases[] = {
        // Text runs upward for 90 degrees, leftward upside down for 180.
        // One pixel of slack along the text for the glyphs' overhang.
        {900, {x, y - sz.cx - 1, x + tm.tmHeight, y + 1}},
        {1800, {x - sz.cx - 1, y - tm.tmHeight, x + 1, y}},
        {2700, {x - tm.tmHeight, y - 1, x, y + sz.cx + 1}},
    };
    for (const auto& c : cases) {
        LOGFONT lf = MakeLogFont("Tahoma", -16);
        // Angles are in tenths of a degree, counterclockwise. Both fields get the same value so
        // that the letters turn together with the line.
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        UseFont(lf);
        Clear();
        TextOut(dc_, x, y, s, -1);
        TRect ink = InkBox();
        EXPECT_EQ(InkOutside(c.cell), 0) << c.escapement;
        // Upside-down text still runs horizontally, so the taller-than-wide check applies to the
        // two quarter turns only.
        if (c.escapement != 1800) {
            EXPECT_GT(ink.Height(), ink.Width()) << c.escapement;
        }
        // A right angle moves pixels without resampling them.
        int mismatches = 0;
        for (int v = 0; v < tm.tmHeight; ++v)
            for (int u = -2; u < sz.cx + 2; ++u) {
                // u runs along the text and v down from its top. The two extra columns at each end
                // take in glyph overhang.
                uint32_t src = flat[(y + v) * W + (x + u)];
                int px, py;
                // A pixel covers the span from its coordinate to the next, so an axis that turns
                // backwards needs an extra - 1. The pixel at u = 0, v = 0 goes from (100, 100) to
                // (100, 99) at 90 degrees, to (99, 99) at 180 and to (99, 100) at 270.
                if (c.escapement == 900) { px = x + v; py = y - u - 1; }
                else if (c.escapement == 1800) { px = x - u - 1; py = y - v - 1; }
                else { px = x - v - 1; py = y + u; }
                if (Px(px, py) != src) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << c.escapement;
    }
    // Any other angle: the ink follows the direction (45 degrees: up and right).
    LOGFONT lf = MakeLogFont("Tahoma", -16);
    lf.lfEscapement = 450;
    UseFont(lf);
    Clear();
    SetTextAlign(dc_, TA_LEFT | TA_BASELINE);
    TextOut(dc_, 50, 120, "Diagonal text", -1);
    TRect ink = InkBox();
    SIZE d = Extent("Diagonal text");
    // At 45 degrees a run covers about 0.71 of its length in each direction. The factor 0.6 stays
    // below that, leaving room for blank space at the ends: a run of 100 must rise above row 60
    // and pass column 110.
    EXPECT_LT(ink.Top, 120 - d.cx * 0.6);
    EXPECT_GT(ink.Right, 50 + d.cx * 0.6);
    // The ascent leans left of the reference point, the descent right of the run.
    EXPECT_GE(ink.Left, 50 - tm.tmAscent * 0.71 - 2);
    // The first letter's top leans back over the reference point by about 0.71 of the ascent, so
    // some ink must lie left of x = 50.
    EXPECT_LT(ink.Left, 50);
    EXPECT_LE(ink.Right, 50 + d.cx * 0.71 + tm.tmDescent + 2);
    EXPECT_LE(ink.Bottom, 120 + tm.tmDescent + 2);
}

TEST_F(TextDraw, FaceNames) {
    UseFont(MakeLogFont("Tahoma", -11));
    EXPECT_EQ(GetTextFace(dc_), "Tahoma");
    char buf[LF_FACESIZE];
    // The count includes the terminating zero: six letters and one more make 7. Without a buffer
    // the same number comes back as the size needed.
    EXPECT_EQ(GetTextFace(dc_, sizeof(buf), buf), 7);
    EXPECT_STREQ(buf, "Tahoma");
    EXPECT_EQ(GetTextFace(dc_, 0, nullptr), 7);
    char small[4];
    // A small buffer gets as many letters as fit beside the terminator, and the result is the
    // count written: 3 + 1 = 4.
    EXPECT_EQ(GetTextFace(dc_, sizeof(small), small), 4);
    EXPECT_STREQ(small, "Tah");
    // Tahoma draws: an installed face stands in for it.
    TextOut(dc_, 5, 5, "Tahoma", -1);
    EXPECT_FALSE(InkBox().IsEmpty());
}

TEST_F(TextDraw, ExtentsAndCharWidthsAgree) {
    // Eleven bytes but nine code points, as each é takes two bytes. Counts and fits below are in
    // bytes, while the extents array has one entry for each code point.
    const String s = "Width \xC3\xA9t\xC3\xA9";
    int dx[16] = {};
    int fit = -1;
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentExPoint(dc_, s, -1, 1000, &fit, dx, &sz));
    // The limit of 1000 pixels is wider than the text, so all eleven bytes fit.
    EXPECT_EQ(fit, static_cast<int>(s.size()));
    EXPECT_EQ(sz.cx, Extent(s).cx);
    EXPECT_EQ(dx[8], sz.cx); // nine code points
    int w[2];
    GetCharWidth32(dc_, 'W', 'i', nullptr); // null buffer: no crash
    ASSERT_TRUE(GetCharWidth32(dc_, 'W', 'W', w));
    // Entries are running totals, so the first is simply the width of W and entry 8 the whole
    // extent.
    EXPECT_EQ(dx[0], w[0]);
    // Fitting stops at whole code points: "Width \xC3\xA9" fits in the extent through "é".
    ASSERT_TRUE(GetTextExtentExPoint(dc_, s, -1, dx[6], &fit, nullptr, nullptr));
    // dx[6] reaches through the first é, which is 6 + 2 = 8 bytes. One pixel less drops that é
    // entirely and leaves 6.
    EXPECT_EQ(fit, 8);
    ASSERT_TRUE(GetTextExtentExPoint(dc_, s, -1, dx[6] - 1, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 6);
    // A byte count inside a code point stops before it.
    EXPECT_EQ(Extent("Width ").cx, [&] {
        SIZE z{};
        // Seven bytes are "Width " and the first byte of é, so only the six whole characters may
        // be measured.
        GetTextExtentPoint32(dc_, s, 7, &z);
        return z.cx;
    }());
    // Character extra widens every character, measured and drawn.
    const LONG plain = Extent("abc").cx;
    SetTextCharacterExtra(dc_, 3);
    // Three characters with 3 extra pixels each add 9, so the last character gets its extra as
    // well.
    EXPECT_EQ(Extent("abc").cx, plain + 9);
    TextOut(dc_, 0, 0, "abc", -1);
    // The third letter starts 6 pixels later than before, which carries its ink past the plain
    // width.
    EXPECT_GT(InkBox().Right, plain + 3);
    SetTextCharacterExtra(dc_, 0);
}

namespace {

// Collects what an enumeration reports. fonts and types grow together, so equal indexes belong to
// the same call, while faces drops repeated names; comparing their sizes shows whether a family
// came more than once.
struct TEnumLog {
    std::set<String> faces;
    std::vector<LOGFONT> fonts;
    std::vector<DWORD> types;
    // A negative value means the enumeration is never stopped.
    int stopAfter = -1;
};

// The entry is stored before the limit is tested. With stopAfter = 2 the first call returns 1 and
// the second returns 0, leaving exactly two entries. param must point to a live TEnumLog, since it
// is used without a check.
int CALLBACK_Collect(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM param) {
    auto* log = reinterpret_cast<TEnumLog*>(param);
    log->faces.insert(lf->lfFaceName);
    log->fonts.push_back(*lf);
    log->types.push_back(type);
    return log->stopAfter >= 0 && static_cast<int>(log->fonts.size()) >= log->stopAfter ? 0 : 1;
}

} // namespace

TEST_F(TextDraw, FontEnumeration) {
    TEnumLog all;
    // The enumeration returns the callback's last value, which is 1 when nothing stopped it.
    EXPECT_EQ(EnumFontFamilies(dc_, nullptr, CALLBACK_Collect, reinterpret_cast<LPARAM>(&all)), 1);
    for (const char* f : {"Tahoma", "MS Sans Serif", "Arial", "DejaVu Sans"}) EXPECT_TRUE(all.faces.count(f)) << f;
    EXPECT_EQ(all.faces.size(), all.fonts.size()); // one entry a family
    for (DWORD t : all.types) EXPECT_EQ(t, TRUETYPE_FONTTYPE);
    // One family: its styles.
    TEnumLog one;
    EnumFontFamilies(dc_, "DejaVu Sans", CALLBACK_Collect, reinterpret_cast<LPARAM>(&one));
    ASSERT_EQ(one.fonts.size(), 4u);
    EXPECT_EQ(one.faces, (std::set<String>{"DejaVu Sans"}));
    // A face nobody has: no callback.
    TEnumLog none;
    EnumFontFamilies(dc_, "No Such Face", CALLBACK_Collect, reinterpret_cast<LPARAM>(&none));
    EXPECT_TRUE(none.fonts.empty());
    // A zero from the callback stops the enumeration and is returned.
    TEnumLog stop;
    stop.stopAfter = 2;
    EXPECT_EQ(EnumFontFamilies(dc_, nullptr, CALLBACK_Collect, reinterpret_cast<LPARAM>(&stop)), 0);
    EXPECT_EQ(stop.fonts.size(), 2u);
    // The Ex form lists character sets: DejaVu has Cyrillic, not Japanese.
    LOGFONT q{};
    // The face name is left empty, so this asks for all families that cover the character set.
    q.lfCharSet = RUSSIAN_CHARSET;
    TEnumLog cyr;
    EnumFontFamiliesEx(dc_, &q, CALLBACK_Collect, reinterpret_cast<LPARAM>(&cyr), 0);
    EXPECT_TRUE(cyr.faces.count("DejaVu Sans"));
    for (const auto& lf : cyr.fonts) EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
    // One family in every character set it covers, each in its four styles.
    LOGFONT fam = MakeLogFont("DejaVu Sans", 0);
    TEnumLog styles;
    EnumFontFamiliesEx(dc_, &fam, CALLBACK_Collect, reinterpret_cast<LPARAM>(&styles), 0);
    EXPECT_EQ(styles.fonts.size() % 4, 0u);
    std::set<int> sets;
    for (const auto& lf : styles.fonts) sets.insert(lf.lfCharSet);
    EXPECT_TRUE(sets.count(ANSI_CHARSET) && sets.count(RUSSIAN_CHARSET) && sets.count(GREEK_CHARSET));
    // Divisibility by 4 alone would allow a set listed twice. Here 7 character sets, for example,
    // must give exactly 28 entries.
    EXPECT_EQ(styles.fonts.size(), sets.size() * 4);
    q.lfCharSet = SHIFTJIS_CHARSET;
    TEnumLog jp;
    EnumFontFamiliesEx(dc_, &q, CALLBACK_Collect, reinterpret_cast<LPARAM>(&jp), 0);
    EXPECT_FALSE(jp.faces.count("DejaVu Sans"));
}

TEST_F(TextDraw, BadHandlesFail) {
    HDC bad = reinterpret_cast<HDC>(0x1234);
    TRect r{0, 0, 10, 10};
    SIZE sz{};
    TEXTMETRIC tm{};
    EXPECT_FALSE(TextOut(bad, 0, 0, "x", -1));
    EXPECT_FALSE(ExtTextOut(bad, 0, 0, ETO_OPAQUE, &r, "x", 1, nullptr));
    EXPECT_EQ(DrawText(bad, "x", -1, &r, 0), 0);
    // The DC is valid this time; the missing rectangle alone must make the call return 0.
    EXPECT_EQ(DrawText(dc_, "x", -1, nullptr, 0), 0);
    EXPECT_FALSE(GetTextExtentPoint32(bad, "x", -1, &sz));
    EXPECT_FALSE(GetTextMetrics(bad, &tm));
    EXPECT_EQ(GetTextFace(bad, 0, nullptr), 0);
    EXPECT_EQ(TabbedTextOut(bad, 0, 0, "x", -1, 0, nullptr, 0), 0);
    // The callback writes through param, which is 0 here, so the call has to fail before it
    // reports any font.
    EXPECT_EQ(EnumFontFamilies(bad, nullptr, CALLBACK_Collect, 0), 0);
}

TEST_F(TextDraw, DrawTextClipsUnlessNoClip) {
    // Only 40 pixels wide, so the text is sure to run over the right side.
    const TRect r{20, 20, 60, 40};
    TRect a = r;
    DrawText(dc_, "Far too long for it", -1, &a, DT_SINGLELINE);
    EXPECT_FALSE(InkBox().IsEmpty());
    EXPECT_EQ(InkOutside(r), 0);
    Clear();
    TRect b = r;
    DrawText(dc_, "Far too long for it", -1, &b, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkOutside(r), 0);
}

TEST_F(TextDraw, DrawTextOpaqueFillsEachLineCell) {
    SetBkMode(dc_, OPAQUE);
    TEXTMETRIC tm = Metrics();
    TRect r{10, 10, 210, 150};
    DrawText(dc_, "nun\nnunnun", -1, &r, DT_CENTER);
    // Two cells, each as wide as its line and centred on its own.
    const int w1 = Extent("nun").cx, w2 = Extent("nunnun").cx;
    // Lines are centred separately in the 200 pixel width. With widths of 27 and 54 the cells
    // start at 10 + 86 = 96 and 10 + 73 = 83.
    const TRect c1 = Bounds(10 + (200 - w1) / 2, 10, w1, tm.tmHeight);
    const TRect c2 = Bounds(10 + (200 - w2) / 2, 10 + tm.tmHeight, w2, tm.tmHeight);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool inside = c1.Contains({x, y}) || c2.Contains({x, y});
            // ASSERT stops at the first wrong pixel; EXPECT could print a message for each of the
            // 38400.
            ASSERT_EQ(Ink(x, y), inside) << x << "," << y;
        }
}

TEST_F(TextDraw, DrawTextInternalMeasuresWithTheSystemFont) {
    // A font much larger than the system font, so that measuring with the wrong one shows in the
    // height.
    UseFont(MakeLogFont("Tahoma", -30));
    TRect big{0, 0, 200, 200};
    DrawText(dc_, "System", -1, &big, DT_CALCRECT | DT_SINGLELINE);
    TRect internal{0, 0, 200, 200};
    DrawText(dc_, "System", -1, &internal, DT_CALCRECT | DT_SINGLELINE | DT_INTERNAL);
    // Selecting the stock font directly gives the expected size. It bypasses UseFont because a
    // stock object does not belong in the list of fonts to delete.
    HGDIOBJ prev = SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(internal, Bounds(0, 0, Extent("System").cx, Metrics().tmHeight));
    SelectObject(dc_, prev);
    EXPECT_GT(big.Height(), internal.Height());
}

TEST_F(TextDraw, ExtremeInputsStayBounded) {
    // A long string draws only what the bitmap can show.
    String longText(200000, 'W');
    EXPECT_TRUE(TextOut(dc_, -5, 10, longText, -1));
    EXPECT_EQ(InkBox().Right, W);
    TRect r{0, 0, 1 << 30, 1 << 30};
    // The text has no space to break at and the rectangle is 2^30 pixels wide, far more than
    // 200000 letters need, so it stays one line.
    EXPECT_EQ(DrawText(dc_, longText, -1, &r, DT_CALCRECT | DT_WORDBREAK), Metrics().tmHeight);
    // Out-of-range LOGFONT values give some font, not a crash.
    for (LONG v : {LONG(INT32_MIN), LONG(-100000), LONG(100000), LONG(INT32_MAX)}) {
        LOGFONT lf = MakeLogFont("Tahoma", v);
        lf.lfWidth = v;
        lf.lfEscapement = v;
        lf.lfWeight = v;
        UseFont(lf);
        TEXTMETRIC tm = Metrics();
        EXPECT_GT(tm.tmHeight, 0) << v;
        EXPECT_LE(tm.tmHeight, 4096) << v;
        EXPECT_TRUE(TextOut(dc_, 0, 0, "x", -1));
        // Three such advances add up to about 6.4 billion, more than a 32-bit int can hold.
        const int dx[] = {INT32_MAX, INT32_MAX, INT32_MAX};
        EXPECT_TRUE(ExtTextOut(dc_, 0, 0, 0, nullptr, "xyz", 3, dx));
    }
    // Extreme positions, spacing, margins and tab stops are harmless.
    UseFont(MakeLogFont("Tahoma", -12));
    // Many calls in this loop have no expectation on their result: the test is that they return at
    // all. The character extra goes back to 0 so that it does not affect the later calls.
    for (int v : {INT32_MIN, INT32_MAX}) {
        EXPECT_TRUE(TextOut(dc_, v, v, "edge", -1));
        SetTextCharacterExtra(dc_, v);
        SIZE sz{};
        EXPECT_TRUE(GetTextExtentPoint32(dc_, "abc", -1, &sz));
        EXPECT_TRUE(TextOut(dc_, 0, 0, "abc", -1));
        SetTextCharacterExtra(dc_, 0);
        TRect far{v, v, v, v};
        DrawText(dc_, "a\tb", -1, &far, DT_CALCRECT | DT_EXPANDTABS);
        // The width of this rectangle is 2^32 - 1, which does not fit in a signed 32-bit int, and
        // centring has to cope with that.
        TRect wide{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        DrawText(dc_, "centre me", -1, &wide, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        DRAWTEXTPARAMS p{};
        p.cbSize = sizeof(p);
        p.iTabLength = v;
        p.iLeftMargin = v;
        p.iRightMargin = v;
        TRect r{0, 0, 100, 100};
        DrawTextEx(dc_, "a\tb c", -1, &r, DT_EXPANDTABS | DT_WORDBREAK | DT_RIGHT, &p);
        const int stops[] = {v, v};
        TabbedTextOut(dc_, v, 0, "a\tb\tc", -1, 2, stops, v);
        TabbedTextOut(dc_, 0, 0, "a\tb", -1, 1, stops, v);
    }
}

TEST_F(TextDraw, RandomTextAndFlagsStayInsideTheRectangle) {
    // Fixed-seed sweep over awkward input: prefixes, tabs, breaks, multi-byte and broken UTF-8.
    const char* pieces[] = {"a", "Wide", " ", "  ", "&", "&&", "\t", "\r\n", "\n\r", "\n", "\xC3\xA9", "\xE4\xB8\x80",
                            "\xC3", "\xF0\x9F\x98\x80", "\\", "path\\", "...", "verylongwordwithoutspaces"};
    const UINT flagPool[] = {DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM, DT_WORDBREAK, DT_SINGLELINE, DT_EXPANDTABS,
                             DT_NOPREFIX, DT_EDITCONTROL, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS,
                             DT_MODIFYSTRING, DT_HIDEPREFIX, DT_PREFIXONLY, DT_EXTERNALLEADING, DT_RTLREADING};
    uint32_t seed = 12345;
    // The low bits of such a generator repeat after few steps, so the lowest eight are dropped.
    // The fixed start value makes a failing round come up again on the next run.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    const int lineHeight = Metrics().tmHeight;
    for (int round = 0; round < 300; ++round) {
        String text;
        for (int n = next() % 12; n > 0; --n) text += pieces[next() % std::size(pieces)];
        UINT format = 0;
        for (int n = next() % 5; n > 0; --n) format |= flagPool[next() % std::size(flagPool)];
        // The largest rectangle ends at column 59 + 149 = 208 and row 59 + 89 = 148, inside the
        // bitmap, so ink past its edges can be seen.
        const TRect rect = Bounds(static_cast<int>(next() % 60), static_cast<int>(next() % 60),
                                  static_cast<int>(next() % 150), static_cast<int>(next() % 90));
        // One round in four passes an explicit count from 0 to one more than the text has bytes;
        // the others pass -1 for the whole string.
        const int count = next() % 4 == 0 ? static_cast<int>(next() % (text.size() + 2)) : -1;
        TRect calc = rect;
        // DT_MODIFYSTRING may shorten the string during the first call. The drawing then uses the
        // changed copy, while text keeps the input for the messages.
        String copy = text;
        int h = DrawText(dc_, copy, count, &calc, format | DT_CALCRECT);
        ASSERT_GE(h, 0);
        // Without external leading the height is a whole number of lines, zero included.
        if (!(format & DT_EXTERNALLEADING)) {
            ASSERT_EQ(h % lineHeight, 0) << text;
        }
        ASSERT_EQ(calc.Top, rect.Top);
        ASSERT_EQ(calc.Left, rect.Left);
        Clear();
        TRect r = rect;
        DrawText(dc_, copy, count, &r, format);
        // Without DT_CALCRECT the caller's rectangle must come back unchanged.
        ASSERT_EQ(r, rect);
        // DT_NOCLIP is not in the pool, so no combination may draw outside.
        ASSERT_EQ(InkOutside(rect), 0) << text << " " << format;
    }
}

TEST(TextSurface, DeviceOriginAndSystemClip) {
    constexpr int W = 160, H = 80;
    // The DC draws straight into this vector, so it must outlive the DC and must not be resized.
    std::vector<uint32_t> pixels(W * H, kWhite);
    TSurface surface{pixels.data(), W, H, W};
    HDC dc = CreateSurfaceDC(surface);
    ASSERT_TRUE(dc);
    LOGFONT lf = MakeLogFont("Tahoma", -16);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, 0x00FF00);
    SIZE sz{};
    GetTextExtentPoint32(dc, "Hi", -1, &sz);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The same search as InkBox, on this surface's own pixels.
    auto box = [&] {
        TRect r{W, H, 0, 0};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((pixels[y * W + x] & 0xFFFFFF) != kWhite)
                    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
        return r.IsEmpty() ? TRect{} : r;
    };
    // The device origin is added to the text position: (30, 20) and (5, 5) make (35, 25).
    SetDCDeviceOrigin(dc, {30, 20});
    TextOut(dc, 5, 5, "Hi", -1);
    EXPECT_EQ(box(), Bounds(35, 25, sz.cx, tm.tmHeight));
    // The system clip cuts the cell, in surface coordinates.
    std::fill(pixels.begin(), pixels.end(), kWhite);
    HRGN sys = CreateRectRgn(0, 0, 40, H);
    SetDCSystemClip(dc, sys);
    // The clip must still hold in the next drawing although its handle is gone.
    DeleteObject(sys);
    TextOut(dc, 5, 5, "Hi", -1);
    // The cell starts at column 35 and the clip ends before column 40, so five columns remain. Had
    // the clip moved with the origin it would end at 70 instead.
    EXPECT_EQ(box(), TRect(35, 25, 40, 25 + tm.tmHeight));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

namespace {

// Like the other callback, but it keeps the text metrics as well. It returns 1 so that the listing
// runs to its end.
int CALLBACK_CollectMetrics(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM param) {
    auto* out = reinterpret_cast<std::vector<std::tuple<LOGFONT, TEXTMETRIC, DWORD>>*>(param);
    out->emplace_back(*lf, *tm, type);
    return 1;
}

} // namespace

// Runs last in this file: the family it adds stays for the process, and
// the enumeration test above counts on outline families only.
TEST_F(TextDraw, ABitmapFaceOffersItsOwnSizesAndTheNearestIsTaken) {
    const std::string family = "Kx Fixed Sizes";
    // The cell is 9 + 2 = 11 high for 10 pixels of character height, so the internal leading is 1;
    // the larger size has a cell of 14 + 3 = 17 for 16. These heights decide the choices further
    // down.
    const test::TBitmapSize small{10, 9, 2, {"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#", "#...#"}};
    const test::TBitmapSize large{16, 14, 3,
                            {"...##...", "..#..#..", ".#....#.", "#......#", "#......#", "########", "#......#",
                             "#......#", "#......#", "#......#"}};
    ASSERT_TRUE(test::AddBitmapFamily(family, {small, large}));

    // Named, it is listed once for each of its sizes, as a raster family,
    // with the cell and internal leading of that size.
    std::vector<std::tuple<LOGFONT, TEXTMETRIC, DWORD>> sizes;
    EnumFontFamilies(dc_, family.c_str(), CALLBACK_CollectMetrics, reinterpret_cast<LPARAM>(&sizes));
    ASSERT_EQ(sizes.size(), 2u);
    // The sizes are expected in ascending order.
    for (size_t i = 0; i < 2; ++i) {
        const test::TBitmapSize& z = i == 0 ? small : large;
        const auto& [lf, tm, type] = sizes[i];
        EXPECT_EQ(type, RASTER_FONTTYPE);
        EXPECT_EQ(lf.lfHeight, z.Ascent + z.Descent);
        EXPECT_EQ(tm.tmHeight, z.Ascent + z.Descent);
        EXPECT_EQ(tm.tmAscent, z.Ascent);
        EXPECT_EQ(tm.tmInternalLeading, z.Ascent + z.Descent - z.Pixels);
    }
    // Among all families, once.
    TEnumLog all;
    EnumFontFamilies(dc_, nullptr, CALLBACK_Collect, reinterpret_cast<LPARAM>(&all));
    int listed = 0;
    for (size_t i = 0; i < all.fonts.size(); ++i)
        if (family == all.fonts[i].lfFaceName) {
            ++listed;
            EXPECT_EQ(all.types[i], RASTER_FONTTYPE);
        }
    EXPECT_EQ(listed, 1);

    // Any other size asked for gets the nearest of its own (character
    // height for a negative request, cell height for a positive one; of two
    // as near, the smaller), drawn as its bitmap stands.
    struct TCase {
        int Height;
        const test::TBitmapSize* Gets;
    };
    // For -12 the distances to 10 and 16 are 2 and 4, so the small size wins; for -13 both are 3
    // and the smaller one is taken. Positive requests compare with the cells 11 and 17: 14 is a
    // tie and goes to the small size, 15 to the large one. A height of 0 must give the large size.
    const TCase cases[] = {{-10, &small}, {-16, &large}, {-12, &small}, {-14, &large}, {-13, &small},
                           {-1, &small},  {-100, &large}, {11, &small},  {17, &large}, {14, &small},
                           {15, &large},  {1, &small},   {400, &large}, {0, &large}};
    for (const TCase& c : cases) {
        // Adds the requested height to the message of a failure inside this round.
        SCOPED_TRACE(c.Height);
        UseFont(MakeLogFont(family.c_str(), c.Height));
        const test::TBitmapSize& z = *c.Gets;
        const TEXTMETRIC tm = Metrics();
        EXPECT_EQ(tm.tmHeight, z.Ascent + z.Descent);
        Clear();
        SetTextColor(dc_, 0x000000);
        TextOut(dc_, 20, 30, "A", 1);
        const int rows = static_cast<int>(z.A.size()), cols = static_cast<int>(z.A.front().size());
        // The bitmap stands on the baseline, which lies one ascent below the text's top. The small
        // letter starts at 30 + 9 - 7 = 32, the large one at 30 + 14 - 10 = 34.
        const int top = 30 + z.Ascent - rows;
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int gx = x - 20, gy = y - top;
                const bool want = gx >= 0 && gy >= 0 && gx < cols && gy < rows &&
                                  z.A[static_cast<size_t>(gy)][static_cast<size_t>(gx)] == '#';
                const uint32_t px = Px(x, y) & 0xFFFFFF;
                // Pixels must be pure black or pure white, so a scaled or smoothed letter fails,
                // and so does ink anywhere else in the bitmap.
                if (px != (want ? 0u : kWhite)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        // The advance is one column more than the bitmap: 6 for the small letter and 9 for the
        // large one.
        EXPECT_EQ(Extent("A").cx, cols + 1);
    }
}
