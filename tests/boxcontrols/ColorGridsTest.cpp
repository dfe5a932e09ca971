// The basic and custom colour grids and the swatch, clicked through the
// input pipeline and checked on the screen's pixels.
#include "controls/RangeTestSupport.h"

#include "boxcontrols/kxColorCtrls.h"
#include "graphics/SkinRenderer.h"

namespace kx::test {
namespace {

// Checks two colour grids and a colour swatch by driving them with setters and clicks, then
// comparing their values, their change counts and the pixels they paint. The tests build a grid
// through one helper that sizes it and counts its change events, while a second helper recomputes
// where each cell should lie, so clicks and pixel probes share one geometry. Painting has to be
// pumped until idle before any pixel is read. The change counter belongs to the fixture, so a test
// that triggers events during setup must clear it before counting.
class ColorGrids : public RangeFixture {
protected:
    int Changes = 0;

    // Works for either grid class. The handler captures the fixture, so every event from the grid
    // lands in Changes.
    template <class G> G* NewGrid(Integer w = 280, Integer h = 115) {
        auto* g = new G(Form);
        g->OnChange = [this](TObject*) { ++Changes; };
        return Place(g, 10, 10, w, h);
    }
    // Cell I's inner origin and size by the grid rule, from the panel's
    // client rectangle: cells of cw + 2 x ch + 2 centred in it.
    struct TCell {
        // The origin is the first pixel inside the cell, and Cw and Ch leave out the 2 pixels of
        // spacing that each cell adds to the pitch.
        Integer X0, Y0, Cw, Ch;
    };
    static TCell CellOf(TkxColorCellsPanel* g, Integer I) {
        TRect R = Rect(0, 0, g->Width(), g->Height());
        g->AdjustClientRect(R);
        const Integer cols = g->ColCount(), rows = g->RowCount();
        const Integer w = R.Right - R.Left, h = R.Bottom - R.Top;
        // Integer division drops the remainder, and the next line centres what is left. With a
        // client width of 274 and 12 columns, cw = (274 - 24) / 12 = 20, the cells take 12 * 22 =
        // 264, and the block starts 137 - 132 = 5 pixels in.
        const Integer cw = (w - 2 * cols) / cols, ch = (h - 2 * rows) / rows;
        const Integer left = w / 2 + R.Left - cols * (cw + 2) / 2, top = h / 2 + R.Top - rows * (ch + 2) / 2;
        return TCell{left + 1 + (I % cols) * (cw + 2), top + 1 + (I / cols) * (ch + 2), cw, ch};
    }
    static void ClickCell(TkxColorCellsPanel* g, Integer I, TInputButton b = ibLeft) {
        const TCell c = CellOf(g, I);
        ClickAt(g, c.X0 + c.Cw / 2, c.Y0 + c.Ch / 2, b);
    }
};

TEST_F(ColorGrids, StartAsTheirDefaults) {
    auto* basic = new TkxSkinColorGrid(Form);
    EXPECT_EQ(basic->Caption(), "Basic colors");
    EXPECT_TRUE(basic->CaptionMode());
    EXPECT_EQ(basic->BorderStyle(), bvFrame);
    EXPECT_EQ(basic->Width(), 280);
    EXPECT_EQ(basic->Height(), 115);
    EXPECT_EQ(basic->ColCount(), 12);
    EXPECT_EQ(basic->RowCount(), 4);
    EXPECT_EQ(basic->ColorValue(), 0);
    EXPECT_FALSE(basic->ControlStyle().Contains(csAcceptsControls));
    auto* custom = new TkxSkinCustomColorGrid(Form);
    EXPECT_EQ(custom->Caption(), "Custom colors");
    EXPECT_EQ(custom->ColCount(), 6);
    EXPECT_EQ(custom->RowCount(), 2);
    EXPECT_EQ(custom->FColorIndex, 0);
    EXPECT_EQ(custom->FColorsCount, 0);
    for (TColor c : custom->CustomColorValues) EXPECT_EQ(c, RGB(255, 255, 255));
    auto* viewer = new TkxColorViewer(Form);
    EXPECT_EQ(viewer->ColorValue(), 0);
    EXPECT_TRUE(viewer->ControlStyle().Contains(csOpaque));
}

TEST_F(ColorGrids, TheCountsStayWithinTheColoursTheGridHolds) {
    struct Case {
        const char* Name;
        bool Custom;
        // A count of -1 means the setter is not called, which is why the ignored negative value is
        // tested with -3.
        Integer Cols, Rows;  // set in this order
        Integer WantCols, WantRows;
    } cases[] = {
        {"six by eight shows all 48", false, 6, 8, 6, 8},
        {"eight rows first gives way to six columns", false, -1, 8, 6, 8},
        {"columns past 48 are cut to 48 in one row", false, 60, -1, 48, 1},
        {"zero and negative counts are ignored", false, 0, -3, 12, 4},
        {"sixteen by three", false, 16, 3, 16, 3},
        {"custom: twelve in one row", true, 12, -1, 12, 1},
        {"custom: three by four", true, 3, 4, 3, 4},
        {"custom: rows past twelve", true, -1, 20, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxColorCellsPanel* g = c.Custom ? static_cast<TkxColorCellsPanel*>(new TkxSkinCustomColorGrid(Form))
                                         : new TkxSkinColorGrid(Form);
        // The count set last wins and the other shrinks to fit. Eight rows against the default 12
        // columns would need 96 cells, so the columns drop to 48 / 8 = 6.
        if (c.Cols != -1) g->SetColCount(c.Cols);
        if (c.Rows != -1) g->SetRowCount(c.Rows);
        EXPECT_EQ(g->ColCount(), c.WantCols);
        EXPECT_EQ(g->RowCount(), c.WantRows);
        EXPECT_LE(g->ColCount() * g->RowCount(), c.Custom ? 12 : 48);
        delete g;
    }
}

TEST_F(ColorGrids, ABasicColourMarksItsCellAndFiresAnotherOnlyKeeps) {
    auto* g = NewGrid<TkxSkinColorGrid>();
    // This colour is not in the table, so it is kept as the value without raising the event.
    g->SetColorValue(RGB(1, 2, 3));
    EXPECT_EQ(g->ColorValue(), RGB(1, 2, 3));
    EXPECT_EQ(Changes, 0);
    PumpUntilIdle();
    for (Integer i = 0; i < 48; ++i) {
        const TCell c = CellOf(g, i);
        ASSERT_EQ(At(g, c.X0 + 1, c.Y0 + 1), At(g, c.X0 + c.Cw - 2, c.Y0 + 1)) << "no cell is marked: " << i;
    }
    g->SetColorValue(RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(Changes, 1);
    PumpUntilIdle();
    // Row 3, column 7: the built-in mark over (x0 - 1, y0 - 1, x0 + cw + 1,
    // y0 + ch + 1), its swatch inset by 4.
    const Integer at = 2 * 12 + 6;
    // Index 30 is the zero-based row 2, column 6 of the 12-column layout.
    const TCell c = CellOf(g, at);
    EXPECT_EQ(At(g, c.X0 - 1, c.Y0 - 1), Rgb(kxDefFrameHotColor));
    // The mark's right and bottom bounds are exclusive, so its last pixel is at x0 + cw, y0 + ch.
    EXPECT_EQ(At(g, c.X0 + c.Cw, c.Y0 + c.Ch), Rgb(kxDefFrameHotColor));
    EXPECT_EQ(At(g, c.X0 + 3, c.Y0 + 3), Rgb(kxDefDownColor));
    EXPECT_EQ(At(g, c.X0 + 4, c.Y0 + 4), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(At(g, c.X0 + c.Cw - 5, c.Y0 + c.Ch - 5), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(At(g, c.X0 + c.Cw - 4, c.Y0 + c.Ch - 4), Rgb(kxDefDownColor));
    // An unmarked cell's swatch is inset by 3 over the panel.
    const TCell red = CellOf(g, 4);
    EXPECT_EQ(At(g, red.X0 + 3, red.Y0 + 3), RGB(255, 0, 0));
    EXPECT_NE(At(g, red.X0 + 2, red.Y0 + 2), RGB(255, 0, 0));
    EXPECT_EQ(At(g, red.X0 + red.Cw - 4, red.Y0 + red.Ch - 4), RGB(255, 0, 0));
    EXPECT_NE(At(g, red.X0 + red.Cw - 3, red.Y0 + red.Ch - 3), RGB(255, 0, 0));
}

TEST_F(ColorGrids, AClickWithAnyButtonChoosesTheCellsColourOnlyInsideACell) {
    auto* g = NewGrid<TkxSkinColorGrid>();
    ClickCell(g, 5);
    EXPECT_EQ(g->ColorValue(), RGB(0xFF, 0x80, 0x80));
    EXPECT_EQ(Changes, 1);
    ClickCell(g, 47, ibRight);
    EXPECT_EQ(g->ColorValue(), RGB(0xFF, 0x80, 0xFF));
    EXPECT_EQ(Changes, 2);
    // The cell's right and bottom edges and the gaps between cells are no
    // cell's.
    const TCell c = CellOf(g, 0);
    // A cell is half-open: its origin belongs to it, while x0 + cw and y0 + ch already lie
    // outside.
    EXPECT_EQ(g->CellAt(c.X0, c.Y0), 0);
    EXPECT_EQ(g->CellAt(c.X0 + c.Cw - 1, c.Y0 + c.Ch - 1), 0);
    EXPECT_EQ(g->CellAt(c.X0 + c.Cw, c.Y0), -1);
    EXPECT_EQ(g->CellAt(c.X0, c.Y0 + c.Ch), -1);
    EXPECT_EQ(g->CellAt(c.X0 - 1, c.Y0), -1);
    ClickAt(g, c.X0 + c.Cw, c.Y0 + 2);
    ClickAt(g, 1, 1);
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(g->ColorValue(), RGB(0xFF, 0x80, 0xFF));
}

TEST_F(ColorGrids, SixColumnsOfEightRowsReadTheTableRowByRow) {
    auto* g = NewGrid<TkxSkinColorGrid>(167, 195);
    g->SetColCount(6);
    g->SetRowCount(8);
    PumpUntilIdle();
    // With six columns these are the ends of the first two rows, the start of the sixth row and
    // the last cell. Index 6 would still be in the first row of the default layout.
    for (Integer i : {0, 5, 6, 11, 30, 47}) {
        SCOPED_TRACE(i);
        const TCell c = CellOf(g, i);
        EXPECT_EQ(At(g, c.X0 + c.Cw / 2, c.Y0 + c.Ch / 2), ColorToRGB(KXBasicColors[size_t(i)]));
        ClickCell(g, i);
        EXPECT_EQ(g->ColorValue(), KXBasicColors[size_t(i)]);
    }
}

TEST_F(ColorGrids, AGridTooSmallForItsCellsDrawsAndHitsNothing) {
    // Twelve columns need 24 pixels for spacing alone, so even the full width gives (20 - 24) / 12
    // = 0 and no cell has any area.
    auto* g = NewGrid<TkxSkinColorGrid>(20, 30);
    g->SetColorValue(RGB(255, 0, 0));
    PumpUntilIdle();
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 20; ++x) EXPECT_EQ(g->CellAt(x, y), -1);
    // Setting a table colour raises the event, so the count is cleared to leave only the click's
    // effect.
    Changes = 0;
    ClickAt(g, 10, 15);
    EXPECT_EQ(Changes, 0);
}

TEST_F(ColorGrids, CustomColoursFillTheSlotsInOrderThenStartAgain) {
    auto* g = NewGrid<TkxSkinCustomColorGrid>(167, 68);
    // The red part records which call filled a slot. Calls 1 to 12 fill slots 0 to 11, then call
    // 13 wraps round and overwrites slot 0, leaving the next position at 1.
    for (Integer i = 1; i <= 13; ++i) g->AddColor(RGB(i, 0, 0));
    EXPECT_EQ(g->CustomColorValues[0], RGB(13, 0, 0));
    EXPECT_EQ(g->CustomColorValues[1], RGB(2, 0, 0));
    EXPECT_EQ(g->CustomColorValues[11], RGB(12, 0, 0));
    EXPECT_EQ(g->FColorsCount, 1);
    EXPECT_EQ(Changes, 0);
    PumpUntilIdle();
    const TCell c = CellOf(g, 1);
    EXPECT_EQ(At(g, c.X0 + c.Cw / 2, c.Y0 + c.Ch / 2), RGB(2, 0, 0));
}

TEST_F(ColorGrids, ACustomCellIsSelectedByItsNumberAndFiresOnEveryClick) {
    auto* g = NewGrid<TkxSkinCustomColorGrid>(167, 68);
    // All twelve are white: only the clicked one is marked.
    ClickCell(g, 7);
    // The selection is stored one-based, so cell 7 gives 8 and the initial 0 matches no cell.
    EXPECT_EQ(g->FColorIndex, 8);
    EXPECT_EQ(g->ColorValue(), RGB(255, 255, 255));
    EXPECT_EQ(Changes, 1);
    // The same cell is clicked again: the event is raised although neither the colour nor the
    // selection changes.
    ClickCell(g, 7, ibMiddle);
    EXPECT_EQ(Changes, 2);
    PumpUntilIdle();
    for (Integer i = 0; i < 12; ++i) {
        const TCell c = CellOf(g, i);
        // The probed corner lies just outside the cell's inner area, where only its own mark
        // reaches. A neighbour's mark stops one pixel short of it.
        EXPECT_EQ(At(g, c.X0 - 1, c.Y0 - 1) == Rgb(kxDefFrameHotColor), i == 7) << i;
    }
}

TEST_F(ColorGrids, TheSwatchShowsItsColourInsideABlackBorder) {
    auto* v = Place(new TkxColorViewer(Form), 20, 20, 30, 20);
    v->SetColorValue(RGB(10, 200, 30));
    PumpUntilIdle();
    // The border is one pixel wide, so on a 30 by 20 swatch it occupies columns 0 and 29 and rows
    // 0 and 19. Only the first element has to name std::pair, because the list's type is deduced
    // from it.
    for (auto [x, y] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}, {15, 0}, {0, 10}})
        EXPECT_EQ(At(v, x, y), RGB(0, 0, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 1}, {28, 18}, {15, 10}}) EXPECT_EQ(At(v, x, y), RGB(10, 200, 30));
}

} // namespace
} // namespace kx::test
