/*
 * Draws small fixed-size symbols pixel run by pixel run, so they look the same wherever they are
 * placed. The public functions set the pen, and where needed the brush, and then compose rows,
 * columns, diagonals and rectangles from the shared helpers. Arrow shapes are centred in a
 * rectangle, while most other symbols are laid out from a top left point. A null canvas draws
 * nothing, and the pen and brush settings stay changed afterwards.
 */
#include "graphics/KXUtilsGlyphs.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// The canvas pen in Color; lines leave out their end point, so each run of
// pixels below is drawn to one past its last pixel.
void usePen(TCanvas* Canvas, TColor Color) { Canvas->Pen()->SetColor(Color); }

// Pen and brush share the colour, so a rectangle comes out as one solid block, border included.
void useFill(TCanvas* Canvas, TColor Color) {
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
}

// With the hollow brush a rectangle paints its outline and leaves what lies inside.
void useHollow(TCanvas* Canvas, TColor Color) {
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsClear);
}

// Pixels X0 .. X1 of row Y, inclusive.
void row(TCanvas* Canvas, Integer X0, Integer X1, Integer Y) {
    Canvas->MoveTo(X0, Y);
    Canvas->LineTo(X1 + 1, Y);
}

// Pixels Y0 .. Y1 of column X, inclusive.
void column(TCanvas* Canvas, Integer X, Integer Y0, Integer Y1) {
    Canvas->MoveTo(X, Y0);
    Canvas->LineTo(X, Y1 + 1);
}

// Count pixels from (X, Y) stepping (dx, dy) along a diagonal.
void diagonal(TCanvas* Canvas, Integer X, Integer Y, Integer dx, Integer dy, Integer Count) {
    Canvas->MoveTo(X, Y);
    Canvas->LineTo(X + dx * Count, Y + dy * Count);
}

// Halves round down, so a rectangle 10 wide at Left 0 has its centre at 5, the pixel right of the
// middle.
TPoint centre(const TRect& R) { return {R.Left + RectWidth(R) / 2, R.Top + RectHeight(R) / 2}; }

// A triangle of Rows rows whose tip lies Tip pixels from the centre.
void arrow(TCanvas* Canvas, const TRect& R, TColor Color, Integer Code, Integer Rows, Integer Tip) {
    const TPoint c = centre(R);
    // Unknown codes draw nothing and leave the pen as it was.
    if (Code < 1 || Code > 4) return;
    usePen(Canvas, Color);
    for (Integer i = 0; i < Rows; ++i) {
        switch (Code) {
        // Step i paints 2 * i + 1 pixels, so the tip is one pixel and the shape widens by two at
        // each step.
        case 1: column(Canvas, c.X - Tip + i, c.Y - i, c.Y + i); break;
        case 2: column(Canvas, c.X + Tip - i, c.Y - i, c.Y + i); break;
        case 3: row(Canvas, c.X - i, c.X + i, c.Y - Tip + i); break;
        case 4: row(Canvas, c.X - i, c.X + i, c.Y + Tip - i); break;
        }
    }
}

} // namespace

void DrawArrowImage(TCanvas* Canvas, const TRect& R, TColor Color, Integer Code) {
    if (!Canvas) return;
    if (Code == 5) {
        const TPoint c = centre(R);
        usePen(Canvas, Color);
        // Two rows and two columns of 8 pixels cross at the centre, giving a plus with arms two
        // pixels thick.
        row(Canvas, c.X - 4, c.X + 3, c.Y - 1);
        row(Canvas, c.X - 4, c.X + 3, c.Y);
        column(Canvas, c.X - 1, c.Y - 4, c.Y + 3);
        column(Canvas, c.X, c.Y - 4, c.Y + 3);
        return;
    }
    // For code 1 this gives columns c.X - 2 to c.X + 1 with 1, 3, 5 and 7 pixels.
    arrow(Canvas, R, Color, Code, 4, 2);
}

void DrawArrowImage3(TCanvas* Canvas, const TRect& R, TColor Color, Integer Code) {
    if (!Canvas) return;
    arrow(Canvas, R, Color, Code, 3, 1);
}

void DrawTrackArrowImage(TCanvas* Canvas, const TRect& R, TColor Color) {
    if (!Canvas) return;
    const TPoint c = centre(R);
    usePen(Canvas, Color);
    // Rows of 5, 3 and 1 pixels form a small triangle pointing down.
    row(Canvas, c.X - 2, c.X + 2, c.Y);
    row(Canvas, c.X - 1, c.X + 1, c.Y + 1);
    row(Canvas, c.X, c.X, c.Y + 2);
}

void DrawCheckImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    usePen(Canvas, Color);
    // The tick is drawn three times, each one pixel higher, for thickness. It covers X to X + 6
    // and Y + 1 to Y + 7.
    for (Integer i = 0; i < 3; ++i) {
        diagonal(Canvas, X, Y + 5 - i, 1, 1, 3);
        diagonal(Canvas, X + 2, Y + 7 - i, 1, -1, 5);
    }
}

void DrawRadioImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    useFill(Canvas, Color);
    // Rectangle leaves out its right and bottom edge, so this is a block of 6 by 6 pixels.
    Canvas->Rectangle(X, Y, X + 6, Y + 6);
}

void DrawCloseImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    usePen(Canvas, Color);
    // Each stroke is doubled one pixel sideways; the cross covers X + 1 to X + 9 and Y + 1 to Y +
    // 8.
    diagonal(Canvas, X + 1, Y + 1, 1, 1, 8);
    diagonal(Canvas, X + 2, Y + 1, 1, 1, 8);
    diagonal(Canvas, X + 9, Y + 1, -1, 1, 8);
    diagonal(Canvas, X + 8, Y + 1, -1, 1, 8);
}

void DrawSysMenuImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    useHollow(Canvas, Color);
    row(Canvas, X + 2, X + 7, Y + 3);
    row(Canvas, X + 2, X + 7, Y + 5);
}

void DrawMinimizeImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    usePen(Canvas, Color);
    row(Canvas, X + 1, X + 8, Y + 8);
    row(Canvas, X + 1, X + 8, Y + 9);
}

void DrawMaximizeImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    useHollow(Canvas, Color);
    Canvas->Rectangle(X, Y, X + 11, Y + 10);
    // A second row under the top edge stands for the title bar.
    row(Canvas, X, X + 10, Y + 1);
}

void DrawRestoreImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    useHollow(Canvas, Color);
    // The back window comes first and the front one overlaps it; the hollow brush keeps the first
    // outline visible.
    Canvas->Rectangle(X + 2, Y, X + 10, Y + 6);
    row(Canvas, X + 2, X + 9, Y + 1);
    Canvas->Rectangle(X, Y + 4, X + 7, Y + 10);
    row(Canvas, X, X + 6, Y + 5);
}

void DrawRollUpImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    usePen(Canvas, Color);
    // Rows of 1, 3, 5 and 7 pixels make a triangle pointing up.
    for (Integer i = 0; i < 4; ++i) row(Canvas, X + 5 - i, X + 5 + i, Y + 2 + i);
}

void DrawRestoreRollUpImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    usePen(Canvas, Color);
    // The rows shrink from 7 pixels to 1, so this triangle points down.
    for (Integer i = 0; i < 4; ++i) row(Canvas, X + 2 + i, X + 8 - i, Y + 3 + i);
}

void DrawMTImage(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
    if (!Canvas) return;
    useFill(Canvas, Color);
    Canvas->Rectangle(X + 2, Y + 2, X + 7, Y + 7);
}

void DrawRCloseImage(TCanvas* Canvas, const TRect& R, TColor Color) {
    if (!Canvas) return;
    const TPoint c = centre(R);
    // The cross spans 1 to 9 from its origin, so stepping back 5 puts its middle column on c.X.
    DrawCloseImage(Canvas, c.X - 5, c.Y - 5, Color);
}

} // namespace kx
