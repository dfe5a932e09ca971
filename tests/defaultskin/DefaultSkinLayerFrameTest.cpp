// The library's skins' layered frames and the dark skin's frame objects: the
// light skin's glow is a shadow that the pointer passes through to the
// caption buttons under it; the dark skin's glow sizes the form and its
// status strip carries one frame object of each kind, whose records fit the
// objects that show them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "forms/NorvaneFrameObjects.h"
#include "skindata/DefaultSkin.h"
#include "system/KXUtilsSystem.h"
#include "tests/controls/SkinTestSupport.h"
#include "tests/defaultskin/DefaultSkinTestSupport.h"

namespace kx::test {
namespace {

class SkinnedForm : public SkinFixture {
protected:
    void Open(bool Dark, Integer W = 400, Integer H = 300) {
        SD = std::make_unique<TkxSkinData>(nullptr);
        if (Dark) LoadDarkSkin(SD.get());
        else LoadDefaultSkin(SD.get());
        F = new TForm(Application());
        F->SetBounds(200, 200, W, H);
        F->HandleNeeded();
        N = new TkxNorvane(F);
        N->SetSkinData(SD.get());
        F->Show();
        PumpUntilIdle();
        Advance(10);
        PumpUntilIdle();
    }
    TkxActiveSkinObject* Object(const char* Name) const {
        const Integer i = N->GetIndex(Name);
        return i < 0 ? nullptr : N->ObjectList[size_t(i)].get();
    }
    TPoint Mid(const TkxActiveSkinObject* O) const {
        return {F->Left() + (O->ObjectRect.Left + O->ObjectRect.Right) / 2,
                F->Top() + (O->ObjectRect.Top + O->ObjectRect.Bottom) / 2};
    }
    std::unique_ptr<TkxSkinData> SD;
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
};

TEST_F(SkinnedForm, TheLightGlowCoversTheFramesOuterRowsAndLetsTheirClicksThrough) {
    Open(false);
    const TkxDataSkinLayerFrame& lf = *SD->LayerFrame;
    EXPECT_TRUE(IsNullRect(lf.BorderRect));
    // The top and bottom strips reach 12 rows into the form.
    EXPECT_EQ(std::max(lf.LTPoint.Y, lf.RTPoint.Y) - lf.ClRect.Top, 12);
    // A smaller Y is higher up, so min picks the lower corner that reaches furthest into the form,
    // as max does at the top: corners at 188 and 190 over a bottom of 200 give 12.
    EXPECT_EQ(lf.ClRect.Bottom - std::min(lf.LBPoint.Y, lf.RBPoint.Y), 12);
    const TkxFormLayerBorder& b = *N->GetBorderLayer();
    ASSERT_TRUE(b.Visible());
    ASSERT_NE(b.TopBorder, nullptr);
    // No side has a sizing band, unlike the dark skin's glow with its 10 pixels on the left.
    EXPECT_EQ(b.LeftSize + b.TopSize + b.RightSize + b.BottomSize, 0);
    // On a layered window this style sends the mouse to the window beneath, which the click below
    // depends on.
    for (TkxFormLayerWindow* w : {b.TopBorder, b.BottomBorder, b.LeftBorder, b.RightBorder})
        EXPECT_TRUE(GetWindowLongPtr(w->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    // The maximise button's upper rows lie under the top window, and take
    // the click.
    TkxActiveSkinObject* max = Object("maxbutton");
    ASSERT_NE(max, nullptr);
    RECT top{};
    GetWindowRect(b.TopBorder->Handle(), &top);
    // Three rows below the button's top edge rather than its middle, because the glow reaches only
    // 12 rows into the form.
    const TPoint p{Mid(max).X, F->Top() + max->ObjectRect.Top + 3};
    // Shows that the glow really covers the point; otherwise the click could reach the button
    // merely because nothing lay over it.
    ASSERT_TRUE(PtInRect(TRect(top), p));
    EXPECT_EQ(WindowFromPoint(p), F->WindowHandle());
    Click(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsMaximized);
}

TEST_F(SkinnedForm, TheDarkGlowSizesTheFormFromItsLeftEdge) {
    Open(true);
    const TkxFormLayerBorder& b = *N->GetBorderLayer();
    ASSERT_TRUE(b.Visible());
    // The point used below, 4 pixels out, falls within this band.
    EXPECT_EQ(b.LeftSize, 10);
    // Half-way down the left glow, 4 pixels out from the form.
    const TPoint at{F->Left() - 4, F->Top() + 150};
    ASSERT_EQ(WindowFromPoint(at), b.LeftBorder->Handle());
    // Hovering comes before the press, so that the hit mode and the cursor can be checked while no
    // drag is running.
    Move(at.X, at.Y);
    PumpUntilIdle();
    EXPECT_EQ(b.LeftBorder->FHitMode, kxflhLeft);
    EXPECT_EQ(b.LeftBorder->Cursor(), crSizeWE);
    Press();
    PumpUntilIdle();
    Move(at.X - 30, at.Y);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    // Only the left edge follows the drag: 200 - 30 = 170, so the width grows from 400 to 430. The
    // pointer ends at 166, still 4 pixels outside the edge.
    EXPECT_EQ(F->BoundsRect(), Rect(170, 200, 600, 500));
}

TEST_F(SkinnedForm, TheDarkStatusStripHoldsOneFrameObjectOfEachKindThatFollowsTheFormsBottom) {
    Open(true);
    // Each row pairs an object's name with a cast to the class expected for it; lambdas without
    // captures convert to the plain function pointer.
    const struct {
        const char* Name;
        bool (*Is)(TkxActiveSkinObject*);
    } kinds[] = {
        {"status", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinLabelObject*>(o) != nullptr; }},
        {"power", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinSwitchObject*>(o) != nullptr; }},
        {"volume", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinTrackBarObject*>(o) != nullptr; }},
        {"progress", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinGaugeObject*>(o) != nullptr; }},
        {"level", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinFrameGaugeObject*>(o) != nullptr; }},
        {"dial", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinFrameRegulatorObject*>(o) != nullptr; }},
        {"clock", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinBitLabelObject*>(o) != nullptr; }},
        {"spinner", [](TkxActiveSkinObject* o) { return dynamic_cast<TkxSkinAnimateObject*>(o) != nullptr; }},
    };
    // Records are placed in the skin picture's coordinates, so the bottom strip shifts by the
    // difference in height. With a picture 220 rows high, dy is 300 - 220 = 80, and an object at
    // row 190 shows at 270.
    const Integer dy = F->Height() - SD->FPicture->Height();
    for (const auto& k : kinds) {
        TkxActiveSkinObject* o = Object(k.Name);
        ASSERT_NE(o, nullptr) << k.Name;
        EXPECT_TRUE(k.Is(o)) << k.Name;
        // In the bottom strip, moved down with the form's bottom edge.
        EXPECT_GE(o->ObjectRect.Top, N->NewClRect().Bottom) << k.Name;
        EXPECT_EQ(o->ObjectRect.Top, o->SkinRect.Top + dy) << k.Name;
        // The objects move but do not stretch with the form.
        EXPECT_EQ(o->ObjectRect.Width(), o->SkinRect.Width()) << k.Name;
    }
}

TEST_F(SkinnedForm, TheDarkFrameObjectsRecordsFitTheirObjects) {
    SD = std::make_unique<TkxSkinData>(nullptr);
    LoadDarkSkin(SD.get());
    auto record = [&](const char* Name) { return SD->ObjectList[size_t(SD->GetIndex(Name))].get(); };
    // Width and height as one pair, so a single comparison covers both and ignores where the
    // rectangles lie.
    auto size = [](const TRect& R) { return std::pair{R.Width(), R.Height()}; };
    // Taken from the "power" record, but the thumb and frame strips of other records are checked
    // against it too, so these records must share one picture.
    TBitmap* pic = PictureAt(*SD, record("power")->ActivePictureIndex);
    ASSERT_NE(pic, nullptr);
    // The switch's on image and the gauge's fill are its own size.
    EXPECT_EQ(size(record("power")->ActiveSkinRect), size(record("power")->SkinRect));
    EXPECT_EQ(size(record("progress")->ActiveSkinRect), size(record("progress")->SkinRect));
    // The track's thumb centres lie on the track, its fill is the track's size.
    auto* t = dynamic_cast<TkxDataSkinTrackBar*>(record("volume"));
    ASSERT_NE(t, nullptr);
    // The points count from the track's own corner, hence the rectangle at 0, 0. PtInRect leaves
    // out the right and bottom edges: on a track 100 wide, X may be at most 99.
    EXPECT_TRUE(PtInRect(Rect(0, 0, t->SkinRect.Width(), t->SkinRect.Height()), t->BeginPoint));
    EXPECT_TRUE(PtInRect(Rect(0, 0, t->SkinRect.Width(), t->SkinRect.Height()), t->EndPoint));
    EXPECT_LT(t->BeginPoint.X, t->EndPoint.X);
    EXPECT_EQ(size(t->ActiveSkinRect), size(t->SkinRect));
    // Unlike the two points, the thumb's rectangles are in picture coordinates.
    EXPECT_TRUE(RectInside(t->ButtonRect, pic->Width(), pic->Height()));
    EXPECT_TRUE(RectInside(t->ActiveButtonRect, pic->Width(), pic->Height()));
    EXPECT_LT(t->MinValue, t->MaxValue);
    // Each strip holds its frames at the object's size.
    for (const char* name : {"level", "dial"}) {
        TkxDataSkinObject* r = record(name);
        // The two classes each have their own CountFrames, so both casts are tried; a record of
        // neither class leaves 0 and fails the check below.
        Integer frames = 0;
        if (auto* g = dynamic_cast<TkxDataSkinFrameGaugeObject*>(r)) frames = g->CountFrames;
        if (auto* g = dynamic_cast<TkxDataSkinFrameRegulatorObject*>(r)) frames = g->CountFrames;
        ASSERT_GT(frames, 1) << name;
        // Frames stand side by side in one row: 5 frames for an object 20 wide need a strip of
        // 100.
        EXPECT_EQ(r->ActiveSkinRect.Width(), frames * r->SkinRect.Width()) << name;
        EXPECT_EQ(r->ActiveSkinRect.Height(), r->SkinRect.Height()) << name;
        EXPECT_TRUE(RectInside(r->ActiveSkinRect, pic->Width(), pic->Height())) << name;
    }
    auto* a = dynamic_cast<TkxDataSkinAnimate*>(record("spinner"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ActiveSkinRect.Width(), a->CountFrames * a->SkinRect.Width());
    EXPECT_TRUE(a->Cycle);
    // Every character of the clock's text has a cell, and the cells fit.
    auto* c = dynamic_cast<TkxDataSkinBitLabel*>(record("clock"));
    ASSERT_NE(c, nullptr);
    for (char ch : c->TextValue) EXPECT_NE(c->Symbols->Text().find(ch), String::npos) << ch;
    // The first row of symbols sets the width of the cell grid: 10 symbols of 8 pixels take 80.
    EXPECT_EQ(c->ActiveSkinRect.Width(), c->SymbolWidth * Integer(c->Symbols->Strings(0).size()));
    // The object is exactly as wide as its text, one cell a character: "12:34" in cells of 8 takes
    // 40.
    EXPECT_EQ(c->SkinRect.Width(), c->SymbolWidth * Integer(c->TextValue.size()));
    EXPECT_EQ(c->SkinRect.Height(), c->SymbolHeight);
    auto* l = dynamic_cast<TkxDataSkinLabel*>(record("status"));
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->FontColor, l->ActiveFontColor);
}

TEST_F(SkinnedForm, TheDarkSwitchShowsItsOnImageOnTheFrame) {
    Open(true);
    TkxActiveSkinObject* power = Object("power");
    ASSERT_NE(power, nullptr);
    // The state is set through N, and the queue drained afterwards, so that the repaint is done
    // before the snapshot is taken.
    N->SwitchSetState("power", swsOn);
    PumpUntilIdle();
    TBitmap& pic = *PictureAt(*SD, SD->ObjectList[size_t(SD->GetIndex("power"))]->ActivePictureIndex);
    TSnapshot shot = SnapshotWindow(F->WindowHandle());
    // Mismatches are counted, so that a wrong image gives one failure with its extent instead of
    // one for each pixel.
    Integer wrong = 0;
    // Screen and picture are stepped through one to one, which works because the on image has the
    // object's size. The snapshot is of the form's window, so ObjectRect is used without adding
    // the form's position.
    for (Integer y = 0; y < power->ObjectRect.Height(); ++y)
        for (Integer x = 0; x < power->ObjectRect.Width(); ++x)
            if (shot.ColorAt(power->ObjectRect.Left + x, power->ObjectRect.Top + y) !=
                PixelOf(pic, power->ActiveSkinRect.Left + x, power->ActiveSkinRect.Top + y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

// A form squeezed far below the dark frame's picture is held at the least
// size its skin gives: the status strip's corner pieces side by side, its
// objects inside the frame, its bottom-left corner the picture's own, cut
// by the window's region where the mask cuts it.
TEST_F(SkinnedForm, ATinyDarkFormKeepsItsBottomLeftCornerAndItsStatusStrip) {
    Open(true, 60, 40);
    TBitmap& pic = *SD->FPicture;
    const Integer pw = pic.Width(), ph = pic.Height();
    EXPECT_GE(F->Width(), SD->LBPoint.X + pw - SD->RBPoint.X);
    EXPECT_LT(F->Width(), pw);
    EXPECT_EQ(F->Height(), SD->FormMinHeight);
    for (const auto& o : N->ObjectList) {
        if (!o->Visible || o->ObjectRect.Top < N->NewClRect().Bottom) continue;
        SCOPED_TRACE(o->IDName);
        EXPECT_GE(o->ObjectRect.Left, SD->BorderW);
        EXPECT_LE(o->ObjectRect.Right, F->Width() - SD->BorderW);
    }
    ASSERT_TRUE(N->GetFormActive());
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(F->WindowHandle(), rgn), 0);
    const Integer bh = ph - SD->LBPoint.Y, top = F->Height() - bh;
    Integer wrong = 0, shown = 0;
    for (Integer y = 0; y < bh; ++y)
        for (Integer x = 0; x < SD->LBPoint.X; ++x) {
            const bool inside = (PixelOf(*SD->FMask, x, SD->LBPoint.Y + y) & 0xFFFFFF) == 0;
            if (bool(PtInRegion(rgn, x, top + y)) != inside) {
                ADD_FAILURE() << "region at " << x << "," << top + y;
                ++wrong;
            } else if (inside) {
                ++shown;
                if (shot.ColorAt(x, top + y) != PixelOf(pic, x, SD->LBPoint.Y + y)) ++wrong;
            }
        }
    DeleteObject(rgn);
    EXPECT_EQ(wrong, 0);
    // The mask cuts a rounded corner: some of the piece shows, not all of it.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, SD->LBPoint.X * bh);
}

// Where the frame's mask cuts the form's corners, the glow under them shows.
// It fades from the rounded outline as it does outside the form: nothing
// under a cut corner is stronger than the glow right against the frame's
// straight edges, nor missing.
TEST(SkinGlow, UnderTheFormsCutCornersItIsNoStrongerThanAgainstTheStraightEdges) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        TkxSkinData sd(nullptr);
        if (dark) LoadDarkSkin(&sd);
        else LoadDefaultSkin(&sd);
        const TkxDataSkinLayerFrame& lf = *sd.LayerFrame;
        TBitmap& frameMask = *sd.FMask;
        const Integer pw = frameMask.Width(), ph = frameMask.Height();
        const TRect& form = lf.ClRect;
        ASSERT_EQ(form.Width(), pw);
        ASSERT_EQ(form.Height(), ph);
        for (Integer index : {lf.MaskPictureIndex, lf.InActiveMaskPictureIndex}) {
            TBitmap* glow = PictureAt(sd, index);
            ASSERT_NE(glow, nullptr);
            auto alpha = [&](Integer x, Integer y) { return Integer(GetRValue(PixelOf(*glow, x, y))); };
            const Integer edge = std::min({alpha(form.Left + pw / 2, form.Top - 1),
                                           alpha(form.Left - 1, form.Top + ph / 2),
                                           alpha(form.Left + pw / 2, form.Bottom),
                                           alpha(form.Right, form.Top + ph / 2)});
            ASSERT_GT(edge, 0);
            Integer cut = 0;
            for (Integer y = 0; y < ph; ++y)
                for (Integer x = 0; x < pw; ++x) {
                    if ((PixelOf(frameMask, x, y) & 0xFFFFFF) == 0) continue;
                    ++cut;
                    const Integer a = alpha(form.Left + x, form.Top + y);
                    EXPECT_LE(a, edge) << x << "," << y;
                    EXPECT_GT(a, 0) << x << "," << y;
                }
            EXPECT_GT(cut, 0);
        }
    }
}

} // namespace
} // namespace kx::test
