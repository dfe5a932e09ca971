// The colour unit's controls: the panel of 48 basic colours, the panel of
// twelve custom colours, the swatch of one colour and the empty host of the
// colour dialog's palette image. The colour arithmetic is in
// kxColorCtrlsModel.h, the dialog in kxColorCtrlsDialog.h.
#pragma once

#include "boxcontrols/kxColorCtrlsModel.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsPanel.h"

namespace kx {

// The 48 basic colours, row by row.
extern const std::array<TColor, 48> KXBasicColors;

// Where the cells of a colour grid lie in its client rectangle: the cells
// of Cols x Rows, each Cw + 2 by Ch + 2, centred.
struct TkxColorGridLayout {
    Integer Cols = 1, Rows = 1;
    Integer Cw = 0, Ch = 0;
    Integer Left = 0, Top = 0;

    static TkxColorGridLayout Compute(const TRect& Client, Integer Cols, Integer Rows);
    // The inner origin of cell I (row by row from 0).
    TPoint Origin(Integer I) const;
    // The cell's hit rectangle (x0, y0, x0 + Cw, y0 + Ch).
    TRect HitRect(Integer I) const;
    Integer Count() const { return Cols * Rows; }
    // The first cell whose hit rectangle holds P, or -1.
    Integer CellAt(TPoint P) const;
};

// What both colour grids share: a captioned panel that shows one colour per
// cell in ColCount x RowCount cells and marks the selected one. The counts
// never hold more cells than the grid has colours, nor fewer than one.
class TkxColorCellsPanel : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxColorCellsPanel, TkxSkinPanel)

    TkxColorCellsPanel(TComponent* AOwner, Integer Capacity, Integer Cols, Integer Rows);

    Integer ColCount() const { return FColCount; }
    // Below 1 is ignored; above what the colours fill, the count is cut to
    // them, and the row count gives way to the new column count.
    void SetColCount(Integer Value);
    Integer RowCount() const { return FRowCount; }
    void SetRowCount(Integer Value);

    // The layout the grid is painted and hit in now.
    TkxColorGridLayout Layout();
    // The cell under X, Y (client coordinates), or -1.
    Integer CellAt(Integer X, Integer Y);

protected:
    virtual TColor CellColor(Integer I) const = 0;
    virtual bool CellSelected(Integer I) const = 0;
    virtual void CellClicked(Integer I) = 0;

    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void PaintTransparent(TCanvas* C) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

    void PaintGrid(TCanvas* C);
    void DrawSelectionMark(TCanvas* C, const TRect& R);

private:
    Integer FCapacity;
    Integer FColCount;
    Integer FRowCount;
};

class TkxSkinColorGrid : public TkxColorCellsPanel {
    KX_MESSAGE_MAP(TkxSkinColorGrid, TkxColorCellsPanel)

    explicit TkxSkinColorGrid(TComponent* AOwner);

    TColor ColorValue() const { return FColorValue; }
    // A basic colour also fires OnChange and repaints; another is only kept.
    void SetColorValue(TColor Value);
    static bool CheckColor(TColor Value);

    TNotifyEvent OnChange;

protected:
    TColor CellColor(Integer I) const override { return KXBasicColors[size_t(I)]; }
    bool CellSelected(Integer I) const override { return KXBasicColors[size_t(I)] == FColorValue; }
    void CellClicked(Integer I) override { SetColorValue(KXBasicColors[size_t(I)]); }

private:
    TColor FColorValue = 0;
};

class TkxSkinCustomColorGrid : public TkxColorCellsPanel {
    KX_MESSAGE_MAP(TkxSkinCustomColorGrid, TkxColorCellsPanel)

    explicit TkxSkinCustomColorGrid(TComponent* AOwner);

    TColor ColorValue() const { return FColorValue; }
    // Fills the slots in order, then overwrites them from the first again.
    void AddColor(TColor Value);

    TNotifyEvent OnChange;

    // The 1-based number of the selected cell, 0 none.
    Integer FColorIndex = 0;
    TkxCustomColorValues CustomColorValues;
    // How many colours have been added, also the next slot to fill.
    Integer FColorsCount = 0;

protected:
    TColor CellColor(Integer I) const override { return CustomColorValues[size_t(I)]; }
    bool CellSelected(Integer I) const override { return I + 1 == FColorIndex; }
    void CellClicked(Integer I) override;

private:
    TColor FColorValue = 0;
};

// One colour inside a one-pixel black border.
class TkxColorViewer : public TGraphicControl {
public:
    explicit TkxColorViewer(TComponent* AOwner);

    TColor ColorValue() const { return FColorValue; }
    void SetColorValue(TColor Value);

protected:
    void Paint() override;

private:
    TColor FColorValue = 0;
};

// A windowed control that draws nothing: the host of the dialog's palette.
class TkxEmptyControl : public TCustomControl {
    KX_MESSAGE_MAP(TkxEmptyControl, TCustomControl)

    explicit TkxEmptyControl(TComponent* AOwner) : TCustomControl(AOwner) {}

protected:
    void Paint() override {}
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
};

} // namespace kx
