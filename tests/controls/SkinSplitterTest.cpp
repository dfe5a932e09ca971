// The splitters: the neighbour's clamps, AutoSnap, OnCanResize, the far edge
// of right and bottom neighbours, OnMoved, Escape through the active
// control, the ghost line, and the skinned looks.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsSplitter.h"
#include "controls/SkinCtrlsPanel.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;

// A control that takes the focus and the keys.
class TFocusBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class SkinSplitter : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinPanel* Side = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300), RGB(255, 255, 255));
    }
    // A neighbour aligned A, 100 thick, the splitter S after it, and a
    // client-aligned filler.
    template <class S>
    S* Layout(TAlign A) {
        Side = new TkxSkinPanel(Form);
        Side->SetAlign(A);
        Side->SetBounds(0, 0, 100, 100);
        Side->SetParent(Form);
        auto* s = new S(Form);
        s->SetAlign(A);
        // Beyond the neighbour on its side, so that alignment puts it next to it.
        if (A == alLeft) s->SetLeft(200);
        if (A == alTop) s->SetTop(200);
        s->SetParent(Form);
        auto* fill = new TkxSkinPanel(Form);
        fill->SetAlign(alClient);
        fill->SetParent(Form);
        PumpUntilIdle();
        return s;
    }
    // The middle of a control, on the screen.
    static TPoint Mid(TControl* c) {
        TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
        return p;
    }
};

template <class S>
void DragBy(S* s, Integer dx, Integer dy) {
    TPoint from = s->ClientToScreen({s->Width() / 2, s->Height() / 2});
    Move(from.X, from.Y);
    Press();
    Move(from.X + dx, from.Y + dy);
    Release();
    PumpUntilIdle();
}

TEST_F(SkinSplitter, LiveSplitterClampsSnapsAndKeepsTheFarEdge) {
    struct Case {
        const char* Name;
        TAlign Align;
        Integer Dx, Dy;
        bool AutoSnap;
        Integer Want;
    } cases[] = {
        {"left grows", alLeft, 40, 0, true, 140},
        {"left to the minimum snaps", alLeft, -90, 0, true, 0},
        {"left to the minimum without snap", alLeft, -90, 0, false, 30},
        // 400 - 30 - (100 + 3) + 100
        {"left stops at the maximum", alLeft, 390, 0, true, 367},
        {"right grows leftwards", alRight, -40, 0, true, 140},
        {"top grows", alTop, 0, 30, true, 130},
        {"bottom shrinks", alBottom, 0, 50, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* s = Layout<TkxCustomSplitter>(c.Align);
        s->SetAutoSnap(c.AutoSnap);
        const TRect before = Side->BoundsRect();
        DragBy(s, c.Dx, c.Dy);
        const bool across = c.Align == alLeft || c.Align == alRight;
        EXPECT_EQ(across ? Side->Width() : Side->Height(), c.Want);
        if (c.Align == alRight) {
            EXPECT_EQ(Side->BoundsRect().Right, before.Right);
        }
        if (c.Align == alBottom) {
            EXPECT_EQ(Side->BoundsRect().Bottom, before.Bottom);
        }
        // The splitter stays beside its neighbour.
        if (c.Align == alLeft) {
            EXPECT_EQ(s->Left(), Side->Width());
        }
        delete s;
        delete Side;
    }
}

TEST_F(SkinSplitter, MaximumCountsOnlyVisibleNeighboursOfEitherDirection) {
    auto* s = Layout<TkxCustomSplitter>(alTop);
    // A hidden bottom bar takes no room from the neighbour's maximum.
    auto* hidden = new TkxSkinPanel(Form);
    hidden->SetAlign(alBottom);
    hidden->SetHeight(50);
    hidden->SetParent(Form);
    hidden->SetVisible(false);
    PumpUntilIdle();
    DragBy(s, 0, 400);
    // 300 - 30 - (100 + 3) + 100
    EXPECT_EQ(Side->Height(), 267);
}

TEST_F(SkinSplitter, CanResizeMovedCountsAndEscape) {
    auto* s = Layout<TkxCustomSplitter>(alLeft);
    Integer moved = 0;
    s->OnMoved = [&](TObject*) { ++moved; };
    bool refuse = true;
    s->OnCanResize = [&](TObject*, Integer&, bool& Accept) { Accept = !refuse; };
    DragBy(s, 30, 0);
    EXPECT_EQ(Side->Width(), 100);
    // No size was applied before: the release applies the one it has, then ends.
    EXPECT_EQ(moved, 2);
    refuse = false;
    moved = 0;
    TPoint from = Mid(s);
    Move(from.X, from.Y);
    Press();
    Move(from.X + 10, from.Y);
    Move(from.X + 20, from.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Side->Width(), 120);
    EXPECT_EQ(moved, 3) << "two changes and the release";

    // Escape through the form's active control ends the drag where it is.
    auto* edit = new TFocusBox(Form);
    edit->SetTabStop(true);
    edit->SetBounds(200, 10, 80, 20);
    edit->SetParent(Form);
    edit->SetFocus();
    Word seen = 0;
    edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { seen = Key; };
    PumpUntilIdle();
    from = Mid(s);
    Move(from.X, from.Y);
    Press();
    Move(from.X + 15, from.Y);
    KeyDown('A');
    KeyUp('A');
    EXPECT_EQ(seen, Word('A')) << "other keys reach the control's own handler";
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    Move(from.X + 60, from.Y);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Side->Width(), 135);
    seen = 0;
    KeyDown('B');
    KeyUp('B');
    PumpUntilIdle();
    EXPECT_EQ(seen, Word('B')) << "the handler is back";
}

TEST_F(SkinSplitter, GhostLineInvertsThenTheSizeAppliesOnRelease) {
    auto* s = Layout<TSplitter>(alLeft);
    s->SetResizeStyle(rsLine);
    TPoint from = Mid(s);
    const TPoint line{from.X + 20, from.Y};
    const COLORREF under = SnapshotScreen().ColorAt(line.X, line.Y);
    Move(from.X, from.Y);
    Press();
    Move(from.X + 20, from.Y);
    PumpUntilIdle();
    EXPECT_EQ(Side->Width(), 100) << "nothing moves before the release";
    EXPECT_TRUE(s->LineVisible());
    const COLORREF inverted = SnapshotScreen().ColorAt(line.X, line.Y);
    EXPECT_EQ(inverted, RGB(255 - GetRValue(under), 255 - GetGValue(under), 255 - GetBValue(under)));
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(s->LineVisible());
    EXPECT_EQ(Side->Width(), 120);
}

TEST_F(SkinSplitter, SkinnedLooksThicknessAndRecordNames) {
    auto* sd = NewSkin(Form);
    // A vertical splitter record: 6 wide, top and bottom ends 4, no grip.
    auto r = std::make_unique<TkxDataSkinSplitterControl>("vsplitter");
    r->PictureIndex = 0;
    r->SkinRect = Rect(2, 0, 8, 20);
    r->LTPoint = Point(0, 4);
    r->LBPoint = Point(0, 16);
    sd->CtrlList.push_back(std::move(r));

    auto* s = Layout<TkxSkinSplitter>(alLeft);
    s->SetSkinData(sd);
    PumpUntilIdle();
    EXPECT_EQ(s->Width(), 6);
    const TPoint o = s->ClientToScreen({0, 0});
    TSnapshot shot = SnapshotScreen();
    EXPECT_EQ(shot.ColorAt(o.X + 1, o.Y + 2), CodedPixel(3, 2)) << "top end";
    EXPECT_EQ(shot.ColorAt(o.X + 5, o.Y + s->Height() - 1), CodedPixel(7, 19)) << "bottom end";
    EXPECT_EQ(shot.ColorAt(o.X, o.Y + 4 + 13), CodedPixel(2, 4 + 13 % 12)) << "middle tiled";

    // Transparent: nothing painted, the default thickness.
    s->SetTransparent(true);
    s->ChangeSkinData();
    EXPECT_EQ(s->Width(), 10);

    // The live splitter in the same skin, and built in.
    auto* ex = new TkxSkinSplitterEx(Form);
    ex->SetAlign(alRight);
    ex->SetParent(Form);
    ex->SetSkinData(sd);
    PumpUntilIdle();
    EXPECT_EQ(ex->Width(), 6);
    ex->SetSkinData(nullptr);
    ex->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(ex->Width(), 10);
    const TPoint e = ex->ClientToScreen({0, 0});
    EXPECT_EQ(SnapshotScreen().ColorAt(e.X + 3, e.Y + 3), ColorToRGB(clBtnFace));

    // At run time a new alignment keeps the record name; a designer renames.
    s->SetAlign(alTop);
    EXPECT_EQ(s->SkinDataName(), "vsplitter");
    auto* designed = new TkxSkinSplitter(nullptr);
    designed->SetDesigning(true);
    designed->SetAlign(alBottom);
    EXPECT_EQ(designed->SkinDataName(), "hsplitter");
    delete designed;
}

// Without a skin both splitters take their default thickness once told of
// their (missing) skin data, whatever their bounds were; a transparent one
// takes it in a skin too.
TEST_F(SkinSplitter, WithoutASkinTheDefaultThickness) {
    auto* sd = NewSkin(Form);
    auto r = std::make_unique<TkxDataSkinSplitterControl>("vsplitter");
    r->PictureIndex = 0;
    r->SkinRect = Rect(2, 0, 8, 20);
    sd->CtrlList.push_back(std::move(r));

    auto* s = Layout<TkxSkinSplitter>(alLeft);
    s->SetWidth(3);
    s->SetDefaultSize(7);
    s->SetSkinData(nullptr);
    EXPECT_EQ(s->Width(), 7) << "never linked";
    s->SetSkinData(sd);
    EXPECT_EQ(s->Width(), 6);
    s->SetSkinData(nullptr);
    EXPECT_EQ(s->Width(), 7) << "cleared";
    s->SetTransparent(true);
    s->SetSkinData(sd);
    EXPECT_EQ(s->Width(), 7) << "transparent";
}

} // namespace
} // namespace kx::test
