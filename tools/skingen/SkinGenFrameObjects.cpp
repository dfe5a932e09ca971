// The frame objects of a status strip at the frame's foot: a status label,
// a switch, a track bar, a progress gauge, a level meter, a dial, a clock in
// a bit font and a spinner. Their idle looks are part of the frame picture;
// their lit looks, thumbs and frame strips share one additional picture.
#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

#include <cmath>

namespace kx::skingen {

namespace {

using namespace palette;

// Where each object stands in the frame picture: in the strip's row, side
// by side in the bottom-right corner, which follows the form's bottom
// right.
struct TStripPlaces {
    TRect Label, Switch, Track, Gauge, Meter, Dial, Clock, Spinner;
};

// All places hang from the strip's middle line and run rightwards from x 24 with gaps of 4 pixels.
// Painting and object creation both take them from here, so a shift moves both together. The
// tallest reach 8 pixels above and below the middle, which needs a StatusHeight of at least 16.
TStripPlaces placesIn(const TFrameShape& S) {
    const Integer top = S.Height - S.Border - S.StatusHeight, mid = top + S.StatusHeight / 2;
    const Integer l = 24;
    return {Rect(l, mid - 8, l + 50, mid + 8),         Rect(l + 54, mid - 6, l + 78, mid + 6),
            Rect(l + 82, mid - 6, l + 126, mid + 6),   Rect(l + 130, mid - 4, l + 170, mid + 4),
            Rect(l + 174, mid - 7, l + 188, mid + 7), Rect(l + 192, mid - 8, l + 208, mid + 8),
            Rect(l + 212, mid - 6, l + 242, mid + 6), Rect(l + 246, mid - 6, l + 258, mid + 6)};
}

// The additional picture's cells.
constexpr Integer kMeterFrames = 6, kDialFrames = 8, kSpinnerFrames = 8;
// The rows are stacked without gaps. The dial's 8 frames of 16 pixels give the width of 128 and
// the spinner's lower edge the height of 74, which objectsPicture states again as plain numbers.
const TRect kSwitchOn = Rect(0, 0, 24, 12), kTrackLit = Rect(24, 0, 68, 12), kThumb = Rect(68, 0, 76, 12),
            kThumbHeld = Rect(76, 0, 84, 12), kGaugeLit = Rect(0, 12, 40, 20), kMeter = Rect(0, 20, 14 * kMeterFrames, 34),
            kDial = Rect(0, 34, 16 * kDialFrames, 50), kFont = Rect(0, 50, 66, 62),
            kSpinner = Rect(0, 62, 12 * kSpinnerFrames, 74);
constexpr TkxColor kThumbKey = 0xFFFF00FF;
// The order is the cell order in the font strip, and the clock gets the same string: ':' at index
// 10 is the cell at x 60.
const char* const kFontSymbols = "0123456789:";

void drawSwitch(TkxBitmap& B, const TRect& R, bool On) {
    // The outside colour is read from the box's own top-left pixel before the box is drawn, so the
    // background must already be painted there.
    DrawRoundBox(B, R, 5, TBoxLook{On ? Accent : FaceDark, On ? Accent : FaceDark, On ? AccentDark : BorderLight, 0},
                 B.GetPixel(R.Left, R.Top));
    // The knob is 8 pixels wide and keeps 2 pixels from its end: a 24 pixel switch has it on
    // columns 14 to 21 when on, 2 to 9 when off.
    const Integer k = On ? R.Right - 10 : R.Left + 2;
    B.FillRect(Rect(k, R.Top + 2, k + 8, R.Bottom - 2), On ? TextOnAccent : Glyph);
}

void drawGroove(TkxBitmap& B, const TRect& R, TkxColor C) {
    // The line covers rows y - 1 and y. The lit cell and the place on the frame are both 44 x 12,
    // so both grooves lie on rows 5 and 6 and match exactly.
    const Integer y = (R.Top + R.Bottom) / 2;
    B.FillRect(Rect(R.Left + 2, y - 1, R.Right - 2, y + 1), C);
}

// A seven-segment symbol in a 6 x 12 cell.
void drawSymbol(TkxBitmap& B, Integer X, Integer Y, char C, TkxColor Ink) {
    if (C == ':') {
        B.FillRect(Rect(X + 2, Y + 3, X + 4, Y + 5), Ink);
        B.FillRect(Rect(X + 2, Y + 7, X + 4, Y + 9), Ink);
        return;
    }
    static const Byte segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Only a digit may arrive here, since the character becomes the index into ten entries.
    const Byte s = segments[C - '0'];
    // Bit i of the entry switches on parts[i]. The parts stay within columns 0 to 4, so column 5
    // remains free as the gap to the next symbol.
    const TRect parts[7] = {Rect(1, 0, 5, 1), Rect(4, 1, 5, 6), Rect(4, 6, 5, 11), Rect(1, 11, 5, 12),
                            Rect(0, 6, 1, 11), Rect(0, 1, 1, 6), Rect(1, 5, 5, 6)};
    for (Integer i = 0; i < 7; ++i)
        if (s & (1 << i)) B.FillRect(parts[i].Offset(X, Y), Ink);
}

// A dot of 2 x 2 at the end of a ray from the centre of a D x D cell:
// angle 0 points down and grows clockwise on the screen.
TPoint rayEnd(Integer Cx, Integer Cy, double Angle, double Length) {
    const double a = Angle * M_PI / 180.0;
    // Each axis is rounded by itself: length 4 at 45 degrees gives 2.83 both ways, so the point
    // lies 3 left of and 3 below the centre.
    return {Cx + static_cast<Integer>(std::lround(-std::sin(a) * Length)),
            Cy + static_cast<Integer>(std::lround(std::cos(a) * Length))};
}

std::unique_ptr<TkxBitmap> objectsPicture(TkxColor Back) {
    auto p = TSkinBuilder::NewPicture(128, 74, Back);
    drawSwitch(*p, kSwitchOn, true);
    drawGroove(*p, kTrackLit, Accent);
    p->FillRect(kThumb, kThumbKey);
    // A one-pixel rim of the key colour stays around the normal thumb, which the track bar is told
    // to treat as transparent. The held thumb fills its whole cell instead.
    p->FillRect(Rect(kThumb.Left + 1, kThumb.Top + 1, kThumb.Right - 1, kThumb.Bottom - 1), Glyph);
    p->FillRect(kThumbHeld, Accent);
    DrawRoundBox(*p, kGaugeLit, 3, TBoxLook{AccentLight, Accent, AccentDark, 0}, Back);
    for (Integer k = 0; k < kMeterFrames; ++k) {
        // Frame k lights k of the five bars.
        for (Integer bar = 0; bar < 5; ++bar) {
            const Integer x = kMeter.Left + 14 * k + 1 + bar * 3, h = 3 + bar * 2;
            p->FillRect(Rect(x, kMeter.Bottom - 1 - h, x + 2, kMeter.Bottom - 1), bar < k ? Accent : BorderLight);
        }
    }
    for (Integer k = 0; k < kDialFrames; ++k) {
        const TRect cell = Bounds(kDial.Left + 16 * k, kDial.Top, 16, 16);
        DrawRoundBox(*p, cell, 7, TBoxLook{FaceDark, FaceDark, BorderLight, 0}, Back);
        for (double len = 1; len <= 6; len += 1) {
            // Each frame turns the ray by 45 degrees, so frame 2 points left. The dots at lengths
            // 1 to 6 overlap into a line that stays a pixel inside the cell.
            const TPoint e = rayEnd(cell.Left + 8, cell.Top + 8, 360.0 * k / kDialFrames, len);
            p->FillRect(Rect(e.X - 1, e.Y - 1, e.X + 1, e.Y + 1), Accent);
        }
    }
    for (Integer i = 0; kFontSymbols[i]; ++i) drawSymbol(*p, kFont.Left + 6 * i, kFont.Top, kFontSymbols[i], Accent);
    for (Integer k = 0; k < kSpinnerFrames; ++k)
        for (Integer d = 0; d < kSpinnerFrames; ++d) {
            const TPoint e = rayEnd(kSpinner.Left + 12 * k + 6, kSpinner.Top + 6, 360.0 * d / kSpinnerFrames, 4);
            p->FillRect(Rect(e.X - 1, e.Y - 1, e.X + 1, e.Y + 1), d == k ? Accent : BorderLight);
        }
    return p;
}

} // namespace

void PaintFrameObjects(TkxBitmap& F, const TFrameShape& S) {
    const TStripPlaces at = placesIn(S);
    const Integer top = S.Height - S.Border - S.StatusHeight;
    // The strip must be filled first, because drawSwitch takes its outside colour from the frame.
    // Label, meter, dial, clock and spinner get nothing painted here.
    F.FillRect(Rect(S.Border, top, S.Width - S.Border, S.Height - S.Border), S.Face);
    drawSwitch(F, at.Switch, false);
    drawGroove(F, at.Track, BorderLight);
    DrawRoundBox(F, at.Gauge, 3, TBoxLook{FaceDark, FaceDark, BorderLight, 0}, S.Face);
}

void AddFrameObjects(TSkinBuilder& B, const TFrameShape& S) {
    const TStripPlaces at = placesIn(S);
    auto picture = objectsPicture(S.Face);
    const Integer pic = B.AddPicture("frameobjects.bmp", *picture);
    auto base = [&](TkxDataSkinObject& R, const TRect& Place, const TRect& Active, const char* Hint) {
        R.SkinRect = Place;
        R.ActiveSkinRect = Active;
        R.ActivePictureIndex = pic;
        R.Hint = Hint;
    };

    auto& label = B.AddObject<TkxDataSkinLabel>("status");
    base(label, at.Label, Rect(0, 0, 0, 0), "");
    label.TextValue = "Ready";
    label.FontName = "Tahoma";
    label.FontHeight = 12;
    label.FontColor = ToColor(TextDisabled);
    label.ActiveFontColor = ToColor(Text);
    label.Alignment = taLeftJustify;

    auto& power = B.AddObject<TkxDataSkinSwitch>("power");
    base(power, at.Switch, kSwitchOn, "Power");

    auto& volume = B.AddObject<TkxDataSkinTrackBar>("volume");
    base(volume, at.Track, kTrackLit, "Volume");
    volume.ButtonRect = kThumb;
    volume.ActiveButtonRect = kThumbHeld;
    // The points are relative to the track's place: (4, 6) and (40, 6) for 44 x 12. The 4 is half
    // the thumb's width, so a thumb centred on either end stays inside.
    volume.BeginPoint = Point(4, at.Track.Height() / 2);
    volume.EndPoint = Point(at.Track.Width() - 4, at.Track.Height() / 2);
    volume.MinValue = 0;
    volume.MaxValue = 100;
    volume.MouseDownChangeValue = true;
    volume.ButtonTransparent = true;
    volume.ButtonTransparentColor = ToColor(kThumbKey);

    auto& progress = B.AddObject<TkxDataSkinGauge>("progress");
    base(progress, at.Gauge, kGaugeLit, "Progress");
    progress.MinValue = 0;
    progress.MaxValue = 100;
    progress.Kind = gkHorizontal;

    auto& level = B.AddObject<TkxDataSkinFrameGaugeObject>("level");
    base(level, at.Meter, kMeter, "Level");
    level.MinValue = 0;
    level.MaxValue = 100;
    level.CountFrames = kMeterFrames;
    level.FramesPlacement = fpHorizontal;

    auto& dial = B.AddObject<TkxDataSkinFrameRegulatorObject>("dial");
    base(dial, at.Dial, kDial, "Turn the dial");
    dial.MinValue = 0;
    // With 8 frames this range gives 10 units to a frame.
    dial.MaxValue = 80;
    dial.CountFrames = kDialFrames;
    dial.FramesPlacement = fpHorizontal;
    dial.Kind = rkRound;

    auto& clock = B.AddObject<TkxDataSkinBitLabel>("clock");
    base(clock, at.Clock, kFont, "");
    clock.TextValue = "12:34";
    clock.SymbolWidth = 6;
    clock.SymbolHeight = 12;
    clock.Symbols->Add(kFontSymbols);

    auto& spinner = B.AddObject<TkxDataSkinAnimate>("spinner");
    base(spinner, at.Spinner, kSpinner, "");
    spinner.CountFrames = kSpinnerFrames;
    spinner.Cycle = true;
    spinner.TimerInterval = 100;
}

} // namespace kx::skingen
