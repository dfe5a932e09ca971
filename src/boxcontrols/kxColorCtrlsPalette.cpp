// The colour dialog's palette: the hue ring, the square of saturation and
// lightness for the current hue, their XOR markers and the mouse on them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "boxcontrols/kxColorCtrlsDialog.h"
#include "graphics/KXUtils.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"

namespace kx {

using namespace palette;

// ---- geometry ----

void CalcAngle360(double& Angle) {
    // fmod of an infinity is NaN, which neither test below would catch, so such an angle becomes 0
    // here.
    if (!std::isfinite(Angle)) {
        Angle = 0;
        return;
    }
    Angle = std::fmod(Angle, 360.0);
    // fmod keeps the sign of its first argument: -450 leaves -90, which becomes 270.
    if (Angle < 0) Angle += 360;
    // Adding 360 to a negative angle close enough to zero rounds to exactly 360, which has to
    // become 0 to keep the result below 360.
    if (Angle >= 360) Angle -= 360;
}

double CalcDistancePoints(double X1, double Y1, double X2, double Y2) { return std::hypot(X2 - X1, Y2 - Y1); }

// The result is in degrees from the positive X axis. With Y growing downwards, as on the screen,
// it runs clockwise: right is 0, down is 90, up is 270. Two points that coincide give 0.
double CalcAnglePoints(double X1, double Y1, double X2, double Y2) {
    if (CalcDistancePoints(X1, Y1, X2, Y2) < kTiny) return 0;
    double a = std::atan2(Y2 - Y1, X2 - X1) / kDegToRad;
    CalcAngle360(a);
    return a;
}

double CalcAngle3Points(double X1, double Y1, double CX, double CY, double X2, double Y2) {
    // This is the turn at the centre from the first point to the second. From straight up (270) to
    // the right (0) the difference is -270, which wraps to 90.
    double a = CalcAnglePoints(CX, CY, X2, Y2) - CalcAnglePoints(CX, CY, X1, Y1);
    CalcAngle360(a);
    return a;
}

double CalcArcSinRadians(double X) {
    // An X a hair beyond 1 or -1 would put a negative number under the root and give NaN, so it is
    // held at 0.
    const double root = std::sqrt(std::max(0.0, 1 - X * X));
    // At the ends the root is zero and cannot divide X, so the quarter turn is returned directly
    // with the sign of X.
    if (root < kTiny) return X < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    return std::atan(X / root);
}

double CalcArcCosRadians(double X) { return std::numbers::pi / 2 - CalcArcSinRadians(X); }

double CalcArcTan(double X) { return std::atan(X) / kDegToRad; }

void CalcPointSurEllipse(double CX, double CY, double RX, double RY, double Angle, double& X, double& Y) {
    X = CX + RX * std::cos(Angle * kDegToRad);
    Y = CY + RY * std::sin(Angle * kDegToRad);
}

// With Y downwards a positive Angle turns clockwise on the screen: a point 10 above the centre
// turned by 90 ends 10 to the right of it.
void CalcRotationPoint(double CX, double CY, double Angle, double PX, double PY, double& X, double& Y) {
    const double c = std::cos(Angle * kDegToRad), s = std::sin(Angle * kDegToRad);
    const double dx = PX - CX, dy = PY - CY;
    X = CX + dx * c - dy * s;
    Y = CY + dx * s + dy * c;
}

Integer ClockwiseFromTop(double X, double Y, double CX, double CY) {
    // The first arm runs from the centre to the top edge straight above it, so CY has to be
    // greater than 0 for it to point up.
    Integer a = Integer(Round(CalcAngle3Points(CX, 0, CX, CY, X, Y)));
    // An angle such as 359.6 rounds to 360, which is the top again. The result stays within 0 to
    // 359 and can index a table of 360 hues.
    return a == 360 ? 0 : a;
}

// ---- drawing ----

namespace {

// Red sits in the third byte and blue in the lowest, the layout of a 32-bit bitmap row. A COLORREF
// has the two the other way round.
constexpr uint32_t Pixel(const TRGB& C) { return (uint32_t(C.R) << 16) | (uint32_t(C.G) << 8) | C.B; }

// Owns a region handle and deletes it at the end of the scope. Copying is barred because two
// owners would delete the same handle.
struct TRegion {
    HRGN H;
    explicit TRegion(HRGN R) : H(R) {}
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;
    ~TRegion() { DeleteObject(H); }
};

// The ring: the outer ellipse less Inner, shifted by Dx.
HRGN RingRegion(const TRect& Inner, Integer Dx) {
    // The caller owns the returned region and has to delete it; both callers here hand it to a
    // TRegion.
    HRGN ring = CreateEllipticRgn(kRingBox.Left + Dx, kRingBox.Top, kRingBox.Right + Dx, kRingBox.Bottom);
    TRegion inner(CreateEllipticRgn(Inner.Left + Dx, Inner.Top, Inner.Right + Dx, Inner.Bottom));
    CombineRgn(ring, ring, inner.H, RGN_DIFF);
    return ring;
}

} // namespace

namespace {

// The ring's pixels, row span by row span, each with the index of its hue:
// the ring and its angles are the same for every dialog, so they are worked
// out once, from the ring region's boxes (each pixel in exactly one).
struct TRingPixels {
    // X1 is one past the last column, and First is the place in Hue of the pixel at X0.
    struct TSpan {
        Integer Y, X0, X1;
        size_t First;
    };
    std::vector<TSpan> Spans;
    std::vector<uint16_t> Hue;
};

TRingPixels measureRing() {
    TRingPixels ring;
    const TRegion region(RingRegion(kRingInnerDraw, 0));
    // Called without a buffer, GetRegionData returns the size it needs. If either call fails, the
    // ring stays empty and PaintHueRing paints nothing.
    std::vector<Byte> data(GetRegionData(region.H, 0, nullptr));
    if (data.size() < sizeof(RGNDATAHEADER) ||
        !GetRegionData(region.H, DWORD(data.size()), reinterpret_cast<RGNDATA*>(data.data())))
        return ring;
    RGNDATAHEADER header;
    // The header and the boxes are copied out of the byte buffer, so no alignment of its contents
    // is assumed.
    std::memcpy(&header, data.data(), sizeof header);
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT box;
        std::memcpy(&box, data.data() + sizeof header + i * sizeof(RECT), sizeof box);
        for (Integer y = box.Top; y < box.Bottom; ++y) {
            // First has to be taken before the row's pixels are appended, while Hue.size() is
            // still the index of the first of them.
            ring.Spans.push_back({y, box.Left, box.Right, ring.Hue.size()});
            // Hues run anticlockwise from the top: the top (0) gets 359, the right (90) gets 269
            // and the left (270) gets 89. HandleRing turns a click into a hue by the same 359 - a,
            // so the two have to change together.
            for (Integer x = box.Left; x < box.Right; ++x)
                ring.Hue.push_back(uint16_t(359 - ClockwiseFromTop(x, y, kRingColorCentre, kRingColorCentre)));
        }
    }
    return ring;
}

} // namespace

void PaintHueRing(TBitmap* B, Integer Dx, const std::array<TRGB, 360>& Hues) {
    static const TRingPixels ring = measureRing();
    const Integer w = B->Width(), h = B->Height();
    for (const TRingPixels::TSpan& span : ring.Spans) {
        // The span is clipped in ring coordinates so that x + Dx stays within the bitmap. With Dx
        // = -5 a span from 0 starts at 5.
        const Integer x0 = std::max<Integer>(span.X0, -Dx), x1 = std::min<Integer>(span.X1, w - Dx);
        if (span.Y < 0 || span.Y >= h || x0 >= x1) continue;
        uint32_t* row = static_cast<uint32_t*>(B->ScanLine(span.Y)) + Dx;
        // Columns clipped off the left are skipped in the hue list too; otherwise the hues would
        // slide along the row.
        const uint16_t* hue = ring.Hue.data() + span.First + size_t(x0 - span.X0);
        for (Integer x = x0; x < x1; ++x) row[x] = Pixel(Hues[*hue++]);
    }
}

TBitmap* TkxSkinColorDialog::PaletteBitmap() const {
    return PaletteImage ? PaletteImage->Picture()->Bitmap() : nullptr;
}

void TkxSkinColorDialog::InitPalette() {
    TBitmap* b = PaletteBitmap();
    if (!b) return;
    for (Integer k = 0; k < 360; ++k) {
        TPaletteColor c;
        // Dividing by 359 puts both the first and the last entry on red, so the ring closes
        // without a jump.
        c.SeTHSL(THSL{k / 359.0, 1.0, 0.47});
        HueTable[size_t(k)] = c.FRGB;
    }
    TCanvas* C = b->Canvas();
    const bool skinnedBack = FCtrlFSD && !FCtrlFSD->Empty && FCtrlFSD.Record<TkxDataSkinControl>("panel");
    if (skinnedBack && PalettePanel) {
        GetParentImage(PalettePanel, C);
    } else {
        C->Pen()->SetColor(clBtnFace);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(Rect(0, 0, b->Width(), b->Height()));
    }
    PaintHueRing(b, PosCircle, HueTable);
    DrawSquare();
    // The XOR pen and the clear brush are set after the background is filled and stay on the
    // canvas: the later DrawCursor calls rely on them. The ring and the square write their pixels
    // straight into the rows and are not affected.
    C->Pen()->SetColor(clWhite);
    C->Pen()->SetMode(pmXor);
    C->Brush()->SetStyle(bsClear);
    // From here on the markers are on the bitmap, which is what the first DrawCursor in HandleRing
    // and HandleSquare expects to remove.
    DrawCursor();
    b->SetModified(true);
}

void TkxSkinColorDialog::DrawSquare() {
    TBitmap* b = PaletteBitmap();
    if (!b) return;
    // The square shows one hue: saturation grows from left to right and lightness from top to
    // bottom, so its first row is black. It has to be redrawn when the hue changes.
    const double hue = PaletteColor.FHSL.H;
    const Integer w = b->Width(), h = b->Height();
    // Only the colour of each pixel is wanted, not its byte form as well.
    const TPaletteColor c;
    for (Integer y = kSquareLo; y <= kSquareHi && y < h; ++y) {
        auto* row = static_cast<uint32_t*>(b->ScanLine(y));
        const double l = double(y - kSquareLo) / kSquareSpan;
        for (Integer x = kSquareLo; x <= kSquareHi; ++x) {
            const Integer px = PosCar + x;
            if (px < 0 || px >= w) continue;
            row[px] = Pixel(c.HSLToRGB(THSL{hue, double(x - kSquareLo) / kSquareSpan, l}));
        }
    }
}

void TkxSkinColorDialog::DrawPalette() {
    TBitmap* b = PaletteBitmap();
    if (!b) return;
    // Repainting the square wipes out its own marker but not the one on the ring, so the ring's
    // marker has to be removed before the colour changes. DrawCursor then puts both back.
    DrawSquare();
    DrawCursor();
    b->SetModified(true);
}

// Drawing in XOR twice at the same place restores the pixels, so one call shows the markers and
// the next removes them. The positions come from PaletteColor, so a removing call has to come
// before the colour changes.
void TkxSkinColorDialog::DrawCursor() {
    TBitmap* b = PaletteBitmap();
    if (!b) return;
    TCanvas* C = b->Canvas();
    auto circle = [C](Integer X, Integer Y) {
        C->Ellipse(X - kMarkerRadius, Y - kMarkerRadius, X + kMarkerRadius, Y + kMarkerRadius);
    };
    circle(Integer(Round(kSquareSpan * PaletteColor.FHSL.S + kSquareLo + PosCar)),
           Integer(Round(kSquareSpan * PaletteColor.FHSL.L + kSquareLo)));
    // The marker starts straight above the centre and is turned back by the hue in degrees, which
    // is anticlockwise like the ring's colours. A hue of 0.25 turns it by 90, to the left.
    const double o = double(Round(PaletteColor.FHSL.H * 360));
    const double cx = PosCar + kMarkerCentre, cy = kMarkerCentre;
    double x, y;
    CalcRotationPoint(cx, cy, -o, cx, cy - kRingMarkerRadius, x, y);
    circle(Integer(Round(x)), Integer(Round(y)));
}

// ---- mouse ----

void TkxSkinColorDialog::HandleRing(Integer X, Integer Y) {
    const Integer a = ClockwiseFromTop(X, Y, PosCar + kMarkerCentre, kMarkerCentre);
    // The 360 angles share 256 byte values: the top gives 255, and 90 degrees gives 269 / 359 *
    // 255, rounded to 191.
    const Byte hb = Byte(Round((359 - a) / 359.0 * 255));
    // Several neighbouring angles fall on one byte, so a small movement often changes nothing and
    // the redraw is spared.
    if (hb == PaletteColor.FHSLByte.H) return;
    DrawCursor();
    PaletteColor.SeTHSLByte(THSLByte{hb, PaletteColor.FHSLByte.S, PaletteColor.FHSLByte.L});
    ChangeEdits();
    DrawPalette();
}

void TkxSkinColorDialog::HandleSquare(Integer X, Integer Y) {
    // A drag that leaves the square goes on along its nearest edge.
    X = std::clamp(X, PosCar + kSquareLo, PosCar + kSquareHi);
    Y = std::clamp(Y, kSquareLo, kSquareHi);
    const Byte sb = Byte(Round(double(X - PosCar - kSquareLo) / kSquareSpan * 255));
    const Byte lb = Byte(Round(double(Y - kSquareLo) / kSquareSpan * 255));
    // The hue stays, so the square's pixels remain valid and only the markers move: removed here
    // at the old colour, drawn again after the new one is set.
    DrawCursor();
    PaletteColor.SeTHSLByte(THSLByte{PaletteColor.FHSLByte.H, sb, lb});
    ChangeEdits();
    DrawCursor();
    if (TBitmap* b = PaletteBitmap()) b->SetModified(true);
}

void TkxSkinColorDialog::HandleZone(Integer X, Integer Y) {
    // ClickImg holds the zone where the press began, not the one under the pointer, so a drag that
    // starts on the ring keeps turning the hue wherever it goes.
    if (ClickImg == pczRing) HandleRing(X, Y);
    else if (ClickImg == pczSquare) HandleSquare(X, Y);
}

void TkxSkinColorDialog::PaletteMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    // The hit test has its own inner ellipse, kRingInnerHit, separate from the one used for
    // drawing.
    const TRegion ring(RingRegion(kRingInnerHit, PosCircle));
    if (PtInRect(Rect(PosCar + kSquareLo, kSquareLo, PosCar + kSquareHi, kSquareHi), Point(X, Y)))
        ClickImg = pczSquare;
    else if (PtInRegion(ring.H, X, Y))
        ClickImg = pczRing;
    else
        ClickImg = pczNone;
    // The zone is noted for whichever button was pressed, but only the left one changes the
    // colour.
    if (Button == mbLeft) HandleZone(X, Y);
}

void TkxSkinColorDialog::PaletteMouseMove(TObject*, TShiftState Shift, Integer X, Integer Y) {
    if (Shift.Contains(ssLeft)) HandleZone(X, Y);
}

void TkxSkinColorDialog::PaletteMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    // The release point is applied first; once the zone is pczNone, HandleZone does nothing.
    if (Button == mbLeft) HandleZone(X, Y);
    ClickImg = pczNone;
}

} // namespace kx
