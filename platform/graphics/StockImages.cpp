/*
 * Draws the system's stock icons and cursors in code and hands them out as icon frames by their
 * numeric ids. StockIconFrames and StockCursorFrame check the id, have Symbol or Cursor paint on a
 * blank TPicture, and turn the result into colours plus mask with ToFrame. Later shapes paint over
 * earlier ones, so the order of the drawing calls matters. Icons and cursors share id numbers with
 * different meanings: 32513 is the error disc as an icon and the I-beam as a cursor.
 */
#include "platform/graphics/StockImages.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace kx {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kNavy = 0xFF000080u;
constexpr uint32_t kRed = 0xFFCC0000u;
constexpr uint32_t kBlue = 0xFF0050C8u;
constexpr uint32_t kYellow = 0xFFFFCC00u;
constexpr uint32_t kGreen = 0xFF00A000u;
// Not a colour: a pixel that inverts the screen (mask 1, colour white).
constexpr uint32_t kInvert = 0x00FFFFFFu;

// A square picture; 0 is transparent.
struct TPicture {
    Integer Size;
    std::vector<uint32_t> Px;

    explicit TPicture(Integer size) : Size(size), Px(size_t(size) * size_t(size), 0) {}

    bool Inside(Integer x, Integer y) const { return x >= 0 && y >= 0 && x < Size && y < Size; }
    // Outside the picture reads as transparent, so Edge treats pixels on the border as lying next
    // to transparency.
    uint32_t Get(Integer x, Integer y) const { return Inside(x, y) ? Px[size_t(y) * size_t(Size) + size_t(x)] : 0; }
    // Points outside are dropped, so shapes may run over the border without a check by the caller.
    void Set(Integer x, Integer y, uint32_t c) {
        if (Inside(x, y)) Px[size_t(y) * size_t(Size) + size_t(x)] = c;
    }
    // Right and bottom excluded.
    void Fill(Integer l, Integer t, Integer r, Integer b, uint32_t c) {
        for (Integer y = t; y < b; ++y)
            for (Integer x = l; x < r; ++x) Set(x, y, c);
    }
    // The one-pixel border lies inside the rectangle: Frame(1, 3, 31, 29) paints columns 1 and 30
    // and rows 3 and 28.
    void Frame(Integer l, Integer t, Integer r, Integer b, uint32_t c) {
        Fill(l, t, r, t + 1, c);
        Fill(l, b - 1, r, b, c);
        Fill(l, t, l + 1, b, c);
        Fill(r - 1, t, r, b, c);
    }
    // Every pixel whose centre passes the test.
    template <typename F>
    void Where(F inside, uint32_t c) {
        // The half pixel makes shapes symmetric about Size / 2. With centre 16 and radius 15.5, a
        // disc misses column 0, since 15.5² + 0.5² exceeds 15.5², and covers columns 1 to 30.
        for (Integer y = 0; y < Size; ++y)
            for (Integer x = 0; x < Size; ++x)
                if (inside(x + 0.5, y + 0.5)) Set(x, y, c);
    }
    void Disc(double cx, double cy, double r, uint32_t c) {
        Where([&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    // A stroke of the given half width along a segment.
    void Stroke(double x0, double y0, double x1, double y1, double half, uint32_t c) {
        Where(
            [&](double x, double y) {
                double dx = x1 - x0, dy = y1 - y0;
                // The nearest point on the segment is found by projection, and clamping t to 0..1
                // gives round ends. A segment of no length yields 0/0, which fmax turns into 0,
                // leaving a dot.
                double t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
                t = std::fmin(1.0, std::fmax(0.0, t));
                double px = x0 + t * dx - x, py = y0 + t * dy - y;
                return px * px + py * py <= half * half;
            },
            c);
    }
    // Art rows: 'X' black, '#' white, '*' the given colour, 'I' inverting, others left alone.
    void Art(Integer left, Integer top, std::initializer_list<const char*> rows, uint32_t star = kBlack,
             Integer scale = 1) {
        Integer y = top;
        for (const char* row : rows) {
            for (Integer i = 0; row[i]; ++i) {
                uint32_t c = 0;
                switch (row[i]) {
                    case 'X': c = kBlack; break;
                    case '#': c = kWhite; break;
                    case '*': c = star; break;
                    case 'I': c = kInvert; break;
                    // Continues the loop over the row's characters, so the Fill below is skipped
                    // and what was drawn earlier shows through.
                    default: continue;
                }
                // Each character becomes a block of scale by scale pixels; at scale 2, character 3
                // covers columns left + 6 and left + 7.
                Fill(left + i * scale, y, left + (i + 1) * scale, y + scale, c);
            }
            y += scale;
        }
    }
    // Turns the coloured pixels that border transparency (4-neighbours) into the edge colour.
    void Edge(uint32_t colour, uint32_t edge) {
        std::vector<uint32_t> out = Px;
        for (Integer y = 0; y < Size; ++y)
            for (Integer x = 0; x < Size; ++x)
                if (Get(x, y) == colour && (!Get(x - 1, y) || !Get(x + 1, y) || !Get(x, y - 1) || !Get(x, y + 1)))
                    out[size_t(y) * size_t(Size) + size_t(x)] = edge;
        Px = std::move(out);
    }
    // Rings the drawn pixels with one pixel of the colour (8-neighbours).
    void Outline(uint32_t c) {
        // The ring goes into a copy while Get reads the untouched picture. Written in place, new
        // ring pixels would count as drawn and the colour would spread on across the picture.
        std::vector<uint32_t> out = Px;
        for (Integer y = 0; y < Size; ++y)
            for (Integer x = 0; x < Size; ++x) {
                // Any non-zero value counts as drawn, kInvert included, even though its alpha is
                // 0.
                if (Get(x, y)) continue;
                bool near = false;
                for (Integer dy = -1; dy <= 1 && !near; ++dy)
                    for (Integer dx = -1; dx <= 1; ++dx)
                        if (Inside(x + dx, y + dy) && Get(x + dx, y + dy)) near = true;
                if (near) out[size_t(y) * size_t(Size) + size_t(x)] = c;
            }
        Px = std::move(out);
    }

    // Gives each pixel a mask bit and a colour: opaque is mask 0 with its colour, transparent is
    // mask 1 with 0, and inverting is mask 1 with white. kInvert is recognised by its exact value,
    // because its alpha alone would make it look transparent.
    TIconFrame ToFrame(TPoint hotSpot = {}) const {
        TIconFrame f;
        f.Image.Allocate(Size, Size);
        f.AndMask.assign(Px.size(), 0);
        for (size_t i = 0; i < Px.size(); ++i) {
            const uint32_t c = Px[i];
            const bool opaque = (c >> 24) != 0;
            f.AndMask[i] = opaque ? 0 : 1;
            f.Image.Pixels[i] = c == kInvert ? kInvert : opaque ? c : 0;
        }
        // Only the stated depth is 4 bits; the pixels stay full ARGB.
        f.Image.BitDepth = 4;
        f.BitCount = 4;
        f.HotSpot = hotSpot;
        return f;
    }
};

// ---- icons ----

void ApplicationIcon(TPicture& p) {
    // Each size has its own coordinates rather than a scaled copy. The frame sits just outside the
    // fills: at 32 they cover columns 2 to 29 and the frame columns 1 and 30.
    if (p.Size >= 32) {
        p.Fill(2, 4, 30, 9, kNavy);
        p.Fill(2, 9, 30, 28, kWhite);
        p.Frame(1, 3, 31, 29, kBlack);
    } else {
        p.Fill(1, 2, 15, 5, kNavy);
        p.Fill(1, 5, 15, 14, kWhite);
        p.Frame(0, 1, 16, 15, kBlack);
    }
}

// An initializer_list does not own its strings' array. At namespace scope the array lives as long
// as the list, so passing these tables by value to Art is cheap and valid.
const std::initializer_list<const char*> kQuestion = {
    ".***.", "*...*", "....*", "...*.", "..*..", "..*..", ".....", "..*..",
};

// Expects a blank picture of 16 or 32 pixels; fixed positions are chosen by big and the rest
// follows from the half size c.
void Symbol(TPicture& p, UINT id) {
    const double c = p.Size / 2.0;
    const bool big = p.Size >= 32;
    const Integer scale = big ? 2 : 1;
    switch (id) {
        case 32513: // hand (error): a red disc with a white cross
            p.Disc(c, c, c - 0.5, kRed);
            p.Stroke(c - c * 0.4, c - c * 0.4, c + c * 0.4, c + c * 0.4, big ? 1.5 : 1.0, kWhite);
            p.Stroke(c + c * 0.4, c - c * 0.4, c - c * 0.4, c + c * 0.4, big ? 1.5 : 1.0, kWhite);
            break;
        case 32514: // question
            p.Disc(c, c, c - 0.5, kBlue);
            // Centres the 5 by 8 glyph: at size 32 it starts at (11, 8) and covers columns 11 to
            // 20 and rows 8 to 23; at 16 it starts at (6, 4).
            p.Art(Integer(c) - 5 * scale / 2, Integer(c) - 4 * scale, kQuestion, kWhite, scale);
            break;
        case 32515: { // exclamation (warning): a yellow triangle with a black mark
            const double n = p.Size;
            p.Where(
                [&](double x, double y) {
                    // Apex at the top centre, base on the last row but one.
                    double top = 0.5, bottom = n - 1.5;
                    if (y < top || y > bottom) return false;
                    // The half width grows from 0 at the apex to n / 2 - 0.5 at the base. At size
                    // 32 the first row has two pixels, columns 15 and 16, and row 30 fills the
                    // full width.
                    double half = (y - top) / (bottom - top) * (n / 2.0 - 0.5);
                    return std::fabs(x - n / 2.0) <= half + 0.5;
                },
                kYellow);
            // Recolours the triangle's own rim, so the shape does not grow as it would with
            // Outline.
            p.Edge(kYellow, kBlack);
            // Odd and even widths both come out near the middle: 3 pixels give columns 15 to 17 at
            // size 32, and 2 give columns 7 and 8 at size 16.
            const Integer w = big ? 3 : 2, x = Integer(c) - w / 2;
            p.Fill(x, big ? 9 : 5, x + w, big ? 21 : 10, kBlack);
            p.Fill(x, big ? 23 : 11, x + w, big ? 26 : 13, kBlack);
            break;
        }
        case 32516: { // asterisk (information): a blue disc with a white i
            p.Disc(c, c, c - 0.5, kBlue);
            const Integer w = big ? 4 : 2, x = Integer(c) - w / 2;
            p.Fill(x, big ? 6 : 3, x + w, big ? 10 : 5, kWhite);
            p.Fill(x, big ? 12 : 6, x + w, big ? 26 : 13, kWhite);
            break;
        }
        case 32517: { // the four-colour flag
            // Leaves a transparent cross two pixels wide between the panes: at size 32 they cover
            // 2 to 14 and 17 to 29 both ways.
            const Integer h = p.Size / 2, g = big ? 2 : 1;
            p.Fill(g, g, h - 1, h - 1, kRed);
            p.Fill(h + 1, g, p.Size - g, h - 1, kGreen);
            p.Fill(g, h + 1, h - 1, p.Size - g, kBlue);
            p.Fill(h + 1, h + 1, p.Size - g, p.Size - g, kYellow);
            break;
        }
        case 32518: { // shield: blue and yellow quarters
            const double n = p.Size;
            auto shield = [&](double x, double y) {
                if (y < 1 || y > n - 1) return false;
                if (y < n * 0.55) return x >= 2 && x <= n - 2;
                // Below 55% of the height the sides run in to a point at n - 1. At the join the
                // formula gives n / 2 - 2, the half width of the straight part, so there is no
                // step.
                double half = (n / 2 - 2) * (n - 1 - y) / (n * 0.45 - 1);
                return std::fabs(x - n / 2) <= half;
            };
            // Blue takes the top left and bottom right quarters. The next call uses the opposite
            // test on the same outline, so each pixel of the shield gets exactly one colour.
            p.Where([&](double x, double y) { return shield(x, y) && ((x < c) == (y < n * 0.5)); }, kBlue);
            p.Where([&](double x, double y) { return shield(x, y) && ((x < c) != (y < n * 0.5)); }, kYellow);
            break;
        }
        default: ApplicationIcon(p); break; // 32512 application
    }
}

// ---- cursors ----

const std::initializer_list<const char*> kArrow = {
    "X..........", "XX.........", "X#X........", "X##X.......", "X###X......", "X####X.....",
    "X#####X....", "X######X...", "X#######X..", "X########X.", "X#####XXXXX", "X##X##X....",
    "X#X.X##X...", "XX..X##X...", "X....X##X..", ".....X##X..", "......XX...",
};

// 11 by 15 characters with the waist in column 5, row 7; placed at (10, 8) that is pixel (15, 15),
// the wait cursor's hot spot.
const std::initializer_list<const char*> kHourglass = {
    "XXXXXXXXXXX", "X#########X", "XXXXXXXXXXX", ".X#######X.", ".X#######X.", "..X#####X..", "...X###X...",
    "....X#X....", "...X#X#X...", "..X#####X..", ".X###X###X.", ".X#######X.", "XXXXXXXXXXX", "X#########X",
    "XXXXXXXXXXX",
};

// The fingertip is in columns 4 and 5 of the first row, so placing the art at (6, 0) puts it at
// the hot spot (10, 0).
const std::initializer_list<const char*> kHand = {
    "....XX.........", "...X##X........", "...X##X........", "...X##X........", "...X##XXX......",
    "...X##X##XXX...", "XX.X##X##X##XX.", "X#XX##X##X##X#X", "X##X##########X", ".X############X",
    "..X###########X", "..X##########X.", "...X#########X.", "...X########X..", "....X#######X..",
    "....XXXXXXXXX..",
};

// The double arrow along x, centred on the origin.
bool DoubleArrow(double x, double y) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax > 10) return false;
    // A head is 4 to either side of the axis where it meets the shaft at 6 and narrows to a point
    // at 10.
    if (ax >= 6) return ay <= 10 - ax; // the heads
    return ay <= 1.0;                  // the shaft
}

void SizeArrow(TPicture& p, double angle, bool both) {
    const double c = std::cos(angle), s = std::sin(angle);
    p.Where(
        [&](double x, double y) {
            x -= 16;
            y -= 16;
            // Into the arrow's own frame.
            double u = x * c + y * s, v = -x * s + y * c;
            return DoubleArrow(u, v) || (both && DoubleArrow(v, u));
        },
        kBlack);
    // Has to follow the drawing, as it rings what is already there. The tips reach 10 from the
    // centre, which leaves room for the ring within 32 pixels.
    p.Outline(kWhite);
}

// Paints on a blank picture of 32 pixels, which the fixed coordinates assume, and returns the hot
// spot that belongs to the drawing; moving one means moving the other.
TPoint Cursor(TPicture& p, UINT id) {
    const double pi = 3.14159265358979323846;
    switch (id) {
        case 32513: // IDC_IBEAM: inverts what lies beneath
            p.Art(12, 7, {"III.III", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...",
                          "...I...", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...",
                          "...I...", "III.III"});
            return {15, 16};
        case 32514: // IDC_WAIT
            p.Art(10, 8, kHourglass);
            return {15, 15};
        case 32515: // IDC_CROSS
            // Starting at 1 leaves the centre pixel, the hot spot itself, transparent.
            for (Integer i = 1; i <= 10; ++i) {
                p.Set(16, 16 - i, kInvert);
                p.Set(16, 16 + i, kInvert);
                p.Set(16 - i, 16, kInvert);
                p.Set(16 + i, 16, kInvert);
            }
            return {16, 16};
        case 32516: // IDC_UPARROW
            p.Where([](double x, double y) {
                // Centred on the middle of column 16, so the tip is one pixel at (16, 4), the hot
                // spot. The head widens to 13 pixels over 7 rows, and the shaft below is 3 wide.
                x -= 16.5;
                y -= 4;
                if (y < 0 || y > 22) return false;
                return y < 7 ? std::fabs(x) <= y : std::fabs(x) <= 1.5;
            }, kBlack);
            p.Outline(kWhite);
            return {16, 4};
        case 32640: // IDC_SIZE, as the four-way arrow
        case 32646: SizeArrow(p, 0, true); return {16, 16};
        case 32642: SizeArrow(p, pi / 4, false); return {16, 16};  // IDC_SIZENWSE
        case 32643: SizeArrow(p, -pi / 4, false); return {16, 16}; // IDC_SIZENESW
        case 32644: SizeArrow(p, 0, false); return {16, 16};       // IDC_SIZEWE
        case 32645: SizeArrow(p, pi / 2, false); return {16, 16};  // IDC_SIZENS
        case 32641: // IDC_ICON
            p.Frame(8, 8, 24, 24, kBlack);
            p.Fill(9, 9, 23, 23, kWhite);
            return {16, 16};
        case 32648: // IDC_NO: a red ring with a bar
            p.Where([](double x, double y) {
                x -= 16;
                y -= 16;
                double d = std::sqrt(x * x + y * y);
                // The bar follows x + y = 0, from lower left to upper right, and is cut off at the
                // ring's outer radius of 11.
                return (d >= 8 && d <= 11) || (d <= 11 && std::fabs(x + y) <= 2.2);
            }, kRed);
            p.Outline(kBlack);
            return {16, 16};
        case 32649: // IDC_HAND
            p.Art(6, 0, kHand);
            return {10, 0};
        case 32650: // IDC_APPSTARTING: the arrow with a small hourglass
            p.Art(0, 0, kArrow);
            p.Art(12, 12, kHourglass);
            return {0, 0};
        case 32651: // IDC_HELP: the arrow with a question mark
            p.Art(0, 0, kArrow);
            p.Art(13, 1, kQuestion, kBlack);
            return {0, 0};
        default: // IDC_ARROW
            p.Art(0, 0, kArrow);
            return {0, 0};
    }
}

// Lets through just the ids that Cursor draws; of these only 32512 reaches its default case. An id
// added here without a case there would show as the plain arrow.
bool KnownCursor(UINT id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647);
}

} // namespace

std::vector<TIconFrame> StockIconFrames(UINT id) {
    std::vector<TIconFrame> frames;
    // An unknown id gives an empty list, not the application icon that Symbol would fall back to.
    if (id < 32512 || id > 32518) return frames;
    // The larger frame comes first in the result.
    for (Integer size : {32, 16}) {
        TPicture p(size);
        Symbol(p, id);
        frames.push_back(p.ToFrame());
    }
    return frames;
}

bool StockCursorFrame(UINT id, TIconFrame& out) {
    // On false, out is left untouched.
    if (!KnownCursor(id)) return false;
    TPicture p(32);
    TPoint hot = Cursor(p, id);
    out = p.ToFrame(hot);
    return true;
}

} // namespace kx
