// The colour grids, the swatch and the palette's host.
#include "boxcontrols/kxColorCtrls.h"

#include <algorithm>

#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "skindata/kxconst.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Paints panels of coloured cells and turns clicks on them into a chosen colour, next to a
// one-colour swatch and a host control that draws nothing. The base grid takes its geometry from
// Layout() afresh for painting and for clicks, so both agree on where a cell lies. It asks its
// descendant for a cell's colour and selection, and hands clicks back through CellClicked. The
// basic grid reads the fixed table below, the custom one its own twelve slots, and both store the
// colour before firing OnChange, so a handler can read ColorValue. The capacity keeps cell numbers
// inside those arrays.
const std::array<TColor, 48> KXBasicColors = {
    RGB(0x00, 0x00, 0x00), RGB(0x40, 0x00, 0x00), RGB(0x80, 0x00, 0x00), RGB(0x80, 0x40, 0x40),
    RGB(0xFF, 0x00, 0x00), RGB(0xFF, 0x80, 0x80), RGB(0x80, 0x80, 0x00), RGB(0x80, 0x40, 0x00),
    RGB(0xFF, 0x80, 0x00), RGB(0xFF, 0x80, 0x40), RGB(0xFF, 0xFF, 0x00), RGB(0xFF, 0xFF, 0x80),
    RGB(0x80, 0x80, 0x40), RGB(0x00, 0x40, 0x00), RGB(0x00, 0x80, 0x00), RGB(0x00, 0xFF, 0x00),
    RGB(0x80, 0xFF, 0x00), RGB(0x80, 0xFF, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x00, 0x40, 0x40),
    RGB(0x00, 0x80, 0x40), RGB(0x00, 0x80, 0x80), RGB(0x00, 0xFF, 0x40), RGB(0x00, 0xFF, 0x80),
    RGB(0x40, 0x80, 0x80), RGB(0x00, 0x00, 0x80), RGB(0x00, 0x00, 0xFF), RGB(0x00, 0x40, 0x80),
    RGB(0x00, 0xFF, 0xFF), RGB(0x80, 0xFF, 0xFF), RGB(0xC0, 0xC0, 0xC0), RGB(0x00, 0x00, 0x40),
    RGB(0x00, 0x00, 0xA0), RGB(0x80, 0x80, 0xFF), RGB(0x00, 0x80, 0xC0), RGB(0x00, 0x80, 0xFF),
    RGB(0x40, 0x00, 0x40), RGB(0x80, 0x42, 0x4F), RGB(0x80, 0x00, 0x80), RGB(0x80, 0x00, 0x40),
    RGB(0x80, 0x80, 0xC0), RGB(0xFF, 0x80, 0xC0), RGB(0xFF, 0xFF, 0xFF), RGB(0x40, 0x00, 0x80),
    RGB(0x80, 0x00, 0xFF), RGB(0xFF, 0x00, 0x80), RGB(0xFF, 0x00, 0xFF), RGB(0xFF, 0x80, 0xFF),
};

// The two counts limit each other in their setters, yet a pair that fits the capacity comes out
// the same in either order: 6 columns give 6 x 4, then 8 rows give 6 x 8.
KX_PUBLISHED(TkxSkinColorGrid,
             Prop("ColorValue", &TkxSkinColorGrid::ColorValue, &TkxSkinColorGrid::SetColorValue).NoDefault(),
             Event("OnChange", &TkxSkinColorGrid::OnChange),
             Prop("ColCount", &TkxColorCellsPanel::ColCount, &TkxColorCellsPanel::SetColCount).NoDefault(),
             Prop("RowCount", &TkxColorCellsPanel::RowCount, &TkxColorCellsPanel::SetRowCount).NoDefault());

// ColorValue has no setter here: the colour changes only when a cell is clicked.
KX_PUBLISHED(TkxSkinCustomColorGrid, Prop("ColorValue", &TkxSkinCustomColorGrid::ColorValue).NoDefault(),
             Event("OnChange", &TkxSkinCustomColorGrid::OnChange),
             Prop("ColCount", &TkxColorCellsPanel::ColCount, &TkxColorCellsPanel::SetColCount).NoDefault(),
             Prop("RowCount", &TkxColorCellsPanel::RowCount, &TkxColorCellsPanel::SetRowCount).NoDefault());

KX_PUBLISHED(TkxColorViewer,
             Prop("ColorValue", &TkxColorViewer::ColorValue, &TkxColorViewer::SetColorValue).NoDefault());

// TkxColorCellsPanel is not in the list because its pure virtual cell methods keep it from being
// created by itself.
KX_REGISTER_CLASSES(TkxSkinColorGrid, TkxSkinCustomColorGrid, TkxColorViewer, TkxEmptyControl)

KX_BEGIN_MESSAGE_MAP(TkxColorCellsPanel)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinColorGrid)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomColorGrid)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxEmptyControl)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

// ---- layout ----

TkxColorGridLayout TkxColorGridLayout::Compute(const TRect& Client, Integer Cols, Integer Rows) {
    TkxColorGridLayout g;
    g.Cols = std::max(Cols, 1);
    g.Rows = std::max(Rows, 1);
    const Integer w = RectWidth(Client), h = RectHeight(Client);
    // Each cell gives up 2 pixels for a one-pixel margin all round. With w = 160 and 6 columns, Cw
    // = (160 - 12) / 6 = 24.
    g.Cw = (w - 2 * g.Cols) / g.Cols;
    g.Ch = (h - 2 * g.Rows) / g.Rows;
    const Integer gridW = g.Cols * (g.Cw + 2), gridH = g.Rows * (g.Ch + 2);
    // The pixels lost to the division are split between both sides: 6 * 26 = 156 of 160 leaves 4,
    // so Left is Client.Left + 2.
    g.Left = w / 2 + Client.Left - gridW / 2;
    g.Top = h / 2 + Client.Top - gridH / 2;
    return g;
}

TPoint TkxColorGridLayout::Origin(Integer I) const {
    // Cells count along the rows. In 6 columns cell 7 is row 1, column 1, and with Left = 2 and Cw
    // = 24 its X is 2 + 1 + 26 = 29.
    const Integer r = I / Cols, c = I % Cols;
    return Point(Left + 1 + c * (Cw + 2), Top + 1 + r * (Ch + 2));
}

TRect TkxColorGridLayout::HitRect(Integer I) const {
    const TPoint o = Origin(I);
    // The margins are left out, so a click in the two pixels between neighbouring cells selects
    // neither.
    return Rect(o.X, o.Y, o.X + Cw, o.Y + Ch);
}

Integer TkxColorGridLayout::CellAt(TPoint P) const {
    for (Integer i = 0; i < Count(); ++i)
        if (PtInRect(HitRect(i), P)) return i;
    return -1;
}

// ---- the shared grid ----

TkxColorCellsPanel::TkxColorCellsPanel(TComponent* AOwner, Integer Capacity, Integer Cols, Integer Rows)
    : TkxSkinPanel(AOwner), FCapacity(Capacity), FColCount(Cols), FRowCount(Rows) {
    // The style is a copy, so it takes effect only once it is set back.
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    SetControlStyle(style);
    FForceBackground = false;
    SetCaptionMode(true);
    SetBorderStyle(bvFrame);
}

void TkxColorCellsPanel::SetColCount(Integer Value) {
    // A count of 0 would divide by zero below, so values under 1 leave the grid as it is.
    if (Value < 1) return;
    FColCount = std::min(Value, FCapacity);
    // Since the column count is at most the capacity, the quotient is at least 1. With 48 colours
    // in 12 x 4, asking for 100 columns gives 48 x 1; going back to 12 leaves one row, because
    // rows are only ever cut here.
    FRowCount = std::min(FRowCount, FCapacity / FColCount);
    Invalidate();
}

void TkxColorCellsPanel::SetRowCount(Integer Value) {
    if (Value < 1) return;
    FRowCount = std::min(Value, FCapacity);
    // The mirror of SetColCount: here the columns give way. From 12 x 4, 8 rows allow 48 / 8 = 6
    // columns.
    FColCount = std::min(FColCount, FCapacity / FRowCount);
    Invalidate();
}

TkxColorGridLayout TkxColorCellsPanel::Layout() {
    TRect R = Rect(0, 0, Width(), Height());
    AdjustClientRect(R);
    return TkxColorGridLayout::Compute(R, FColCount, FRowCount);
}

Integer TkxColorCellsPanel::CellAt(Integer X, Integer Y) { return Layout().CellAt(Point(X, Y)); }

void TkxColorCellsPanel::DrawSelectionMark(TCanvas* C, const TRect& R) {
    if (!Skinned()) {
        DrawBuiltInFace(C, R, kxfsPressed);
        return;
    }
    // A skin without this record draws no mark; the selected cell then differs only by its smaller
    // swatch.
    if (auto* rec = FSD.Record<TkxDataSkinButtonControl>("resizebutton"))
        SkinRenderer().SkinFace(C, FSD, rec, kxfsPressed, R);
}

void TkxColorCellsPanel::PaintGrid(TCanvas* C) {
    const TkxColorGridLayout g = Layout();
    for (Integer i = 0; i < g.Count(); ++i) {
        const TPoint o = g.Origin(i);
        const bool selected = CellSelected(i);
        // The mark covers the cell with its margin, Cw + 2 wide, and has to come before the
        // swatch, which would otherwise be hidden under it.
        if (selected) DrawSelectionMark(C, Rect(o.X - 1, o.Y - 1, o.X + g.Cw + 1, o.Y + g.Ch + 1));
        // A selected swatch is one pixel smaller on each side, leaving more of the mark in view:
        // at Cw = 24 it is 16 wide instead of 18.
        const Integer inset = selected ? 4 : 3;
        const TRect swatch = Rect(o.X + inset, o.Y + inset, o.X + g.Cw - inset, o.Y + g.Ch - inset);
        if (IsNullRect(swatch)) continue;
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(CellColor(i));
        C->FillRect(swatch);
    }
}

void TkxColorCellsPanel::CreateControlDefaultImage(TBitmap* B) {
    // The panel's own image comes first, as the cells are painted on top of it.
    TkxSkinPanel::CreateControlDefaultImage(B);
    PaintGrid(B->Canvas());
}

void TkxColorCellsPanel::CreateControlSkinImage(TBitmap* B) {
    TkxSkinPanel::CreateControlSkinImage(B);
    PaintGrid(B->Canvas());
}

void TkxColorCellsPanel::PaintTransparent(TCanvas* C) { PaintGrid(C); }

void TkxColorCellsPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinPanel::MouseDown(Button, Shift, X, Y);
    // The button is not looked at, so a right click selects as well. CellAt returns -1 for the
    // margins and the area around the grid.
    if (const Integer i = CellAt(X, Y); i >= 0) CellClicked(i);
}

void TkxColorCellsPanel::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // An erase that does not come from WM_PAINT paints the control into the message's DC at once;
    // the result 1 tells Windows that the background is done.
    if (!FromWMPaint) PaintWindow(Message.DC());
    Message.Result() = 1;
}

// ---- the basic colours ----

TkxSkinColorGrid::TkxSkinColorGrid(TComponent* AOwner) : TkxColorCellsPanel(AOwner, 48, 12, 4) {
    SetCaption(KX_COLORGRID_CAP);
    SetBounds(Left(), Top(), 280, 115);
}

bool TkxSkinColorGrid::CheckColor(TColor Value) {
    // The whole value must match; a near colour such as RGB(0x80, 0x40, 0x41) is not basic.
    return std::find(KXBasicColors.begin(), KXBasicColors.end(), Value) != KXBasicColors.end();
}

void TkxSkinColorGrid::SetColorValue(TColor Value) {
    FColorValue = Value;
    if (!CheckColor(Value)) return;
    // There is no test for an unchanged value, so clicking the selected cell again reports its
    // colour again.
    if (OnChange) OnChange(this);
    Invalidate();
}

// ---- the custom colours ----

TkxSkinCustomColorGrid::TkxSkinCustomColorGrid(TComponent* AOwner) : TkxColorCellsPanel(AOwner, 12, 6, 2) {
    CustomColorValues.fill(RGB(0xFF, 0xFF, 0xFF));
    SetCaption(KX_CUSTOMCOLORGRID_CAP);
    SetBounds(Left(), Top(), 280, 115);
}

void TkxSkinCustomColorGrid::AddColor(TColor Value) {
    // The wrap happens on the next addition, not on the last slot: after twelve colours the count
    // stays 12, and the thirteenth goes to slot 0 and makes it 1. The field is public, so a
    // negative count is caught too.
    if (FColorsCount >= Integer(CustomColorValues.size()) || FColorsCount < 0) FColorsCount = 0;
    CustomColorValues[size_t(FColorsCount)] = Value;
    ++FColorsCount;
    Invalidate();
}

void TkxSkinCustomColorGrid::CellClicked(Integer I) {
    FColorValue = CustomColorValues[size_t(I)];
    // The selection is kept by number, not by colour; otherwise one click on a white slot would
    // mark all the slots that are still white.
    FColorIndex = I + 1;
    Invalidate();
    if (OnChange) OnChange(this);
}

// ---- the swatch ----

TkxColorViewer::TkxColorViewer(TComponent* AOwner) : TGraphicControl(AOwner) {
    TControlStyle style = ControlStyle();
    // csOpaque promises that the control covers its whole rectangle, which Paint keeps by filling
    // it edge to edge.
    style.Include(csOpaque);
    SetControlStyle(style);
}

void TkxColorViewer::SetColorValue(TColor Value) {
    if (FColorValue == Value) return;
    FColorValue = Value;
    Invalidate();
}

void TkxColorViewer::Paint() {
    // The swatch is put together in a bitmap and copied in one step, so the border and the fill do
    // not flicker on screen.
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(Width(), Height());
    TCanvas* c = b.Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColorValue);
    c->Rectangle(0, 0, Width(), Height());
    Canvas()->Draw(0, 0, &b);
}

// ---- the palette's host ----

void TkxEmptyControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result() = 1; }

} // namespace kx
