/*
 * Draws bevels and 3-D frames in two edge colours. TBevel::Paint first lets PaintDesignOutline
 * prepare the pen or draw a spacer's outline, and otherwise hands its size, shape, style and the
 * button colours to DrawBevel, which picks the colour order and draws through DrawBevelRect or the
 * line helper. The setters store a changed value and invalidate, so the drawing itself waits for
 * the next paint. Frame3D does not depend on the control and shrinks its caller's rectangle as it
 * goes.
 */
#include "platform/controls/ExtCtrls.h"

namespace kx {

KX_PUBLISHED(TBevel,
             Prop("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox),
             Prop("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered));

KX_REGISTER_CLASSES(TBevel)

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width) {
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    // A rectangle's right and bottom lie one past its last pixel, so both come in by one for the
    // loop and go back out after it. Rect (0, 0, 10, 10) with Width 2 draws at 0..9 and 1..8 and
    // ends as (2, 2, 8, 8).
    --Rect.Bottom;
    --Rect.Right;
    for (; Width > 0; --Width) {
        // Lines leave their end point undrawn: the bottom-right colour takes
        // both corners it shares with the top-left one.
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline({Point(Rect.Left, Rect.Bottom), Point(Rect.Left, Rect.Top), Point(Rect.Right, Rect.Top)});
        Canvas->Pen()->SetColor(BottomColor);
        Canvas->Polyline(
            {Point(Rect.Right, Rect.Top), Point(Rect.Right, Rect.Bottom), Point(Rect.Left - 1, Rect.Bottom)});
        InflateRect(Rect, -1, -1);
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

void DrawBevelRect(TCanvas* Canvas, const TRect& R, TColor Colour1, TColor Colour2) {
    Canvas->Pen()->SetColor(Colour1);
    Canvas->Polyline({Point(R.Left, R.Bottom), Point(R.Left, R.Top), Point(R.Right, R.Top)});
    Canvas->Pen()->SetColor(Colour2);
    Canvas->Polyline({Point(R.Right, R.Top), Point(R.Right, R.Bottom), Point(R.Left, R.Bottom)});
}

namespace {
void line(TCanvas* C, TColor Colour, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    C->Pen()->SetColor(Colour);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}
} // namespace

void DrawBevel(TCanvas* Canvas, Integer W, Integer H, TBevelShape Shape, TBevelStyle Style, TColor Light,
               TColor Dark) {
    Canvas->Pen()->SetWidth(1);
    const TColor c1 = Style == bsRaised ? Light : Dark;
    const TColor c2 = Style == bsRaised ? Dark : Light;
    switch (Shape) {
    case bsBox: DrawBevelRect(Canvas, Rect(0, 0, W - 1, H - 1), c1, c2); break;
    case bsFrame:
        // Two whole outlines one pixel apart make the etched look. The c1 outline comes second, so
        // it stays on top where the two cross; in the other order c2 would cut through it.
        DrawBevelRect(Canvas, Rect(1, 1, W - 1, H - 1), c2, c2);
        DrawBevelRect(Canvas, Rect(0, 0, W - 2, H - 2), c1, c1);
        break;
    case bsTopLine:
        line(Canvas, c1, 0, 0, W, 0);
        line(Canvas, c2, 0, 1, W, 1);
        break;
    case bsBottomLine:
        line(Canvas, c1, 0, H - 2, W, H - 2);
        line(Canvas, c2, 0, H - 1, W, H - 1);
        break;
    case bsLeftLine:
        line(Canvas, c1, 0, 0, 0, H);
        line(Canvas, c2, 1, 0, 1, H);
        break;
    case bsRightLine:
        line(Canvas, c1, W - 2, 0, W - 2, H);
        line(Canvas, c2, W - 1, 0, W - 1, H);
        break;
    case bsSpacer: break;
    }
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

bool TBevel::PaintDesignOutline(TColor OutlineColor) {
    if (!ComponentState().Contains(csDesigning)) return false;
    TCanvas* C = Canvas();
    if (FShape == bsSpacer) {
        C->Pen()->SetStyle(psDot);
        C->Pen()->SetMode(pmXor);
        C->Pen()->SetColor(OutlineColor);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(0, 0, ClientWidth(), ClientHeight());
        return true;
    }
    // Undoes the dotted XOR pen and clear brush of the spacer branch, so a bevel whose shape was
    // changed from a spacer draws solid lines again.
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetStyle(bsSolid);
    return false;
}

void TBevel::Paint() {
    if (PaintDesignOutline(clBtnShadow)) return;
    DrawBevel(Canvas(), Width(), Height(), FShape, FStyle, clBtnHighlight, clBtnShadow);
}

} // namespace kx
