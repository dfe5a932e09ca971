// Records of the extended controls: the frame strips of the switch, the
// animation, the frame gauge and the round regulator, each frame painted
// side by side in one picture.
#include <cmath>
#include <numbers>

#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

namespace {

using namespace palette;

// A dot of Diameter pixels centred on (Cx, Cy), smoothed at its rim.
void drawDot(TkxBitmap& B, double Cx, double Cy, Integer Diameter, TkxColor Color, TkxColor Outside) {
    const Integer d = Diameter;
    const TRect r = Bounds(static_cast<Integer>(std::lround(Cx - d / 2.0)), static_cast<Integer>(std::lround(Cy - d / 2.0)), d, d);
    DrawRoundBox(B, r, d / 2, Solid(Color), Outside);
}

// A strip of Frames frames of W x H side by side; Paint draws frame k
// (0-based) into its rectangle.
template <class R, class F>
R& addStrip(TSkinBuilder& B, const char* Name, Integer Frames, Integer W, Integer H, F Paint) {
    auto p = TSkinBuilder::NewPicture(Frames * W, H, Face);
    for (Integer k = 0; k < Frames; ++k) Paint(*p, Bounds(k * W, 0, W, H), k);
    auto& r = B.AddControl<R>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    r.SkinRect = Rect(0, 0, Frames * W, H);
    r.FramesCount = Frames;
    r.FramesPlacement = fpHorizontal;
    return r;
}

// The bit label's display: a sunken frame and, below it, cells of seven
// segments for the digits and a few signs, lit segments in the accent on
// the frame's face.
constexpr Integer kCellW = 10, kCellH = 16, kFrameW = 40, kFrameH = 22, kFrameEdge = 3;

void drawSegments(TkxBitmap& P, Integer X, Integer Y, unsigned Lit, TkxColor On, TkxColor Off) {
    // a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
    const TRect seg[7] = {Rect(2, 1, 8, 3), Rect(7, 2, 9, 8), Rect(7, 8, 9, 14), Rect(2, 13, 8, 15),
                          Rect(1, 8, 3, 14), Rect(1, 2, 3, 8),  Rect(2, 7, 8, 9)};
    for (Integer i = 0; i < 7; ++i) {
        TRect r = seg[i];
        OffsetRect(r, X, Y);
        P.FillRect(r, Lit & (1u << i) ? On : Off);
    }
}

void addBitLabel(TSkinBuilder& B) {
    // One line of cells; a character in no cell (a blank) leaves its cell
    // empty.
    static const char kSymbols[] = "0123456789-:.";
    constexpr Integer kCells = sizeof kSymbols - 1;
    // Segments a .. g of each digit.
    static const unsigned kDigits[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    auto p = TSkinBuilder::NewPicture(kCells * kCellW, kFrameH + kCellH, Face);
    const TkxColor face = Field.Top, on = Accent, off = Mix(Field.Top, Accent, 1, 8);
    DrawRoundBox(*p, Rect(0, 0, kFrameW, kFrameH), 2, TBoxLook{face, face, Border, 0}, Face);
    p->FillRect(Rect(0, kFrameH, kCells * kCellW, kFrameH + kCellH), face);
    for (Integer d = 0; d < 10; ++d) drawSegments(*p, d * kCellW, kFrameH, kDigits[d], on, off);
    drawSegments(*p, 10 * kCellW, kFrameH, 0x40, on, off);                // -
    p->FillRect(Bounds(11 * kCellW + 4, kFrameH + 4, 2, 2), on);          // :
    p->FillRect(Bounds(11 * kCellW + 4, kFrameH + 10, 2, 2), on);
    p->FillRect(Bounds(12 * kCellW + 4, kFrameH + 13, 2, 2), on);         // .
    auto& r = B.AddControl<TkxDataSkinBitLabelControl>("bitlabel");
    r.PictureIndex = B.AddPicture("bitlabel.bmp", *p);
    SetNinePart(r, Rect(0, 0, kFrameW, kFrameH), kFrameEdge);
    r.SkinTextRect = Rect(0, kFrameH, kCells * kCellW, kFrameH + kCellH);
    r.SymbolWidth = kCellW;
    r.SymbolHeight = kCellH;
    r.Symbols->Add(kSymbols);
}

} // namespace

void AddExControls(TSkinBuilder& B) {
    addBitLabel(B);
    // The switch: a pill whose knob slides from the left (off) to the right
    // (on) while the track takes the accent.
    constexpr Integer kSwitchFrames = 5, kSwitchW = 40, kSwitchH = 22;
    addStrip<TkxDataSkinSwitchControl>(B, "switch", kSwitchFrames, kSwitchW, kSwitchH,
                                       [](TkxBitmap& p, const TRect& f, Integer k) {
                                           const TRect pill = Rect(f.Left + 2, f.Top + 3, f.Right - 2, f.Bottom - 3);
                                           const TkxColor track = Mix(FaceDark, Accent, k, kSwitchFrames - 1);
                                           DrawRoundBox(p, pill, pill.Height() / 2, TBoxLook{track, track, Border, 0}, Face);
                                           const Integer travel = pill.Width() - pill.Height();
                                           const double cx = pill.Left + pill.Height() / 2.0 + travel * k / double(kSwitchFrames - 1);
                                           drawDot(p, cx, pill.Top + pill.Height() / 2.0, pill.Height() - 4, Window, track);
                                       });
    // The animation: eight dots round a circle, the lit one moving on.
    constexpr Integer kSpinFrames = 8, kSpinSide = 28;
    addStrip<TkxDataSkinAnimateControl>(B, "animate", kSpinFrames, kSpinSide, kSpinSide,
                                        [](TkxBitmap& p, const TRect& f, Integer k) {
                                            for (Integer i = 0; i < kSpinFrames; ++i) {
                                                const double a = 2 * std::numbers::pi * i / kSpinFrames;
                                                const TkxColor c = i == k ? Accent : Mix(Face, Glyph, 1, 3);
                                                drawDot(p, f.Left + kSpinSide / 2.0 + 9 * std::sin(a),
                                                        f.Top + kSpinSide / 2.0 - 9 * std::cos(a), 6, c, Face);
                                            }
                                        });
    // The frame gauge: a column of ten cells, frame k lighting k of them.
    constexpr Integer kGaugeFrames = 11, kGaugeW = 18, kGaugeH = 44;
    addStrip<TkxDataSkinFrameGauge>(B, "framegauge", kGaugeFrames, kGaugeW, kGaugeH,
                                    [](TkxBitmap& p, const TRect& f, Integer k) {
                                        DrawRoundBox(p, f, 2, Track, Face);
                                        for (Integer i = 0; i < 10; ++i) {
                                            const TRect cell = Bounds(f.Left + 3, f.Bottom - 5 - 4 * (i + 1), kGaugeW - 6, 3);
                                            p.FillRect(cell, i < k ? Accent : FaceDark);
                                        }
                                    });
    // The regulator: a knob whose mark turns clockwise from below-left to
    // below-right, as the pointer's angle grows from straight below.
    constexpr Integer kKnobFrames = 9, kKnobSide = 36;
    auto& knob = addStrip<TkxDataSkinFrameRegulator>(
        B, "frameregulator", kKnobFrames, kKnobSide, kKnobSide, [](TkxBitmap& p, const TRect& f, Integer k) {
            DrawRoundBox(p, Rect(f.Left + 2, f.Top + 2, f.Right - 2, f.Bottom - 2), kKnobSide / 2 - 2, Normal, Face);
            const double a = (45 + 270.0 * k / (kKnobFrames - 1)) * std::numbers::pi / 180;
            drawDot(p, f.Left + kKnobSide / 2.0 - 10 * std::sin(a), f.Top + kKnobSide / 2.0 + 10 * std::cos(a), 6,
                    Accent, Normal.Top);
        });
    knob.Kind = rkRound;
}

} // namespace kx::skingen
