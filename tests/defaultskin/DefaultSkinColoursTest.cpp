// The records the colour grids and the colour dialog draw from, in both
// default skins: the grids' panel and group-box records, the "resizebutton"
// whose pressed look marks the chosen cell, and the dialog's button, edit
// and label records; a skinned grid's mark cut from that pressed look, and
// the dialog re-skinned from one skin to the other while it is open.
#include <gtest/gtest.h>

#include "DefaultSkinTestSupport.h"
#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/SkinCtrls.h"
#include "platform/controls/Forms.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinDataLink.h"
#include "support/ApplicationFixture.h"
#include "support/ModalRun.h"

namespace kx::test {
namespace {

struct TSkinCase {
    const char* Name;
    void (*Load)(TkxSkinData*);
};
const TSkinCase kSkins[] = {{"light", &LoadDefaultSkin}, {"dark", &LoadDarkSkin}};

class DefaultSkinColours : public ApplicationFixture {};

TEST_F(DefaultSkinColours, EachSkinHoldsTheRecordsTheColourControlsReadInTheirClasses) {
    for (const TSkinCase& s : kSkins) {
        SCOPED_TRACE(s.Name);
        TkxSkinData sd(nullptr);
        s.Load(&sd);
        EXPECT_NE(SkinRecord<TkxDataSkinPanelControl>(&sd, "panel"), nullptr);
        auto* group = SkinRecord<TkxDataSkinPanelControl>(&sd, "groupbox");
        ASSERT_NE(group, nullptr);
        // The grids show their caption in the dialog's group-box look.
        EXPECT_FALSE(IsNullRect(group->CaptionRect));
        auto* mark = SkinRecord<TkxDataSkinButtonControl>(&sd, "resizebutton");
        ASSERT_NE(mark, nullptr);
        TBitmap* pic = PictureAt(sd, mark->PictureIndex);
        ASSERT_NE(pic, nullptr);
        // The mark is the pressed look: it has one of its own, inside the picture.
        EXPECT_TRUE(RectInside(mark->DownSkinRect, pic->Width(), pic->Height()));
        EXPECT_EQ(mark->DownSkinRect.Width(), mark->SkinRect.Width());
        EXPECT_EQ(mark->DownSkinRect.Height(), mark->SkinRect.Height());
        EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(&sd, "button"), nullptr);
        EXPECT_NE(SkinRecord<TkxDataSkinEditControl>(&sd, "edit"), nullptr);
        EXPECT_NE(SkinRecord<TkxDataSkinStdLabelControl>(&sd, "stdlabel"), nullptr);
    }
}

TEST_F(DefaultSkinColours, ASkinnedGridMarksItsCellWithThePressedLookOfTheResizeButton) {
    for (const TSkinCase& s : kSkins) {
        SCOPED_TRACE(s.Name);
        auto* sd = new TkxSkinData(Application());
        s.Load(sd);
        auto* form = new TForm(Application());
        form->SetBorderStyle(bsNone);
        form->SetBounds(20, 20, 320, 160);
        form->Show();
        auto* g = new TkxSkinColorGrid(form);
        g->SetParent(form);
        g->SetBounds(10, 10, 280, 115);
        g->SetSkinData(sd);
        g->SetColorValue(RGB(0xFF, 0x00, 0x00));
        PumpUntilIdle();
        auto* mark = SkinRecord<TkxDataSkinButtonControl>(sd, "resizebutton");
        ASSERT_NE(mark, nullptr);
        TBitmap* pic = PictureAt(*sd, mark->PictureIndex);
        // The corners of a nine-part image are copied one to one: the pixel
        // one in from the mark's top-left corner is the pressed look's.
        ASSERT_GT(mark->LTPoint.X, 1);
        ASSERT_GT(mark->LTPoint.Y, 1);
        const TkxColorGridLayout l = g->Layout();
        const TPoint o = l.Origin(4);  // red: row 1, column 5
        const TPoint at = g->ClientToScreen(Point(o.X - 1 + 1, o.Y - 1 + 1));
        EXPECT_EQ(SnapshotScreen().ColorAt(at.X, at.Y),
                  PixelOf(*pic, mark->DownSkinRect.Left + 1, mark->DownSkinRect.Top + 1));
        // The red swatch inside it, inset by 4.
        const TPoint in = g->ClientToScreen(Point(o.X + 4, o.Y + 4));
        EXPECT_EQ(SnapshotScreen().ColorAt(in.X, in.Y), RGB(255, 0, 0));
        delete form;
        delete sd;
        PumpUntilIdle();
    }
}

TEST_F(DefaultSkinColours, TheOpenDialogReskinnedLooksAsIfOpenedInTheNewSkin) {
    auto* sd = new TkxSkinData(Application());
    LoadDefaultSkin(sd);
    TkxSkinColorDialog d(Application());
    d.SetSkinData(sd);
    d.SetCtrlSkinData(sd);
    d.SetColor(RGB(0x80, 0x00, 0x80));
    // The colour controls and a field and label of the dialog as the screen
    // shows them.
    // Each look with the focus on the same control: where it stood after a
    // skin change is the form's business, not the controls'.
    auto look = [](TkxSkinColorDialog* D) {
        D->CancelButton->SetFocus();
        Advance(3000);
        PumpUntilIdle();
        std::vector<COLORREF> px;
        const TSnapshot shot = SnapshotScreen();
        for (TControl* c : std::initializer_list<TControl*>{D->ColorGrid, D->CustomColorGrid, D->REdit, D->HLabel}) {
            const TPoint o = c->ClientToScreen(Point(0, 0));
            for (Integer y = 0; y < c->Height(); y += 3)
                for (Integer x = 0; x < c->Width(); x += 3) px.push_back(shot.ColorAt(o.X + x, o.Y + y));
        }
        return px;
    };
    std::vector<COLORREF> light, reskinned, darkOnly;
    Integer lightIndex = -2, darkIndex = -2;
    RunModal<bool>([&] { return d.Execute(); }, [&] { return d.DialogForm; },
                   [&] {
                       Advance(3000);
                       PumpUntilIdle();
                       light = look(&d);
                       lightIndex = d.OkButton->SkinIndex();
                       LoadDarkSkin(sd);
                       PumpUntilIdle();
                       Advance(3000);
                       PumpUntilIdle();
                       reskinned = look(&d);
                       darkIndex = d.OkButton->SkinIndex();
                       KeyDown(VK_ESCAPE);
                       KeyUp(VK_ESCAPE);
                   });
    EXPECT_NE(lightIndex, -1);
    EXPECT_NE(darkIndex, -1);
    RunModal<bool>([&] { return d.Execute(); }, [&] { return d.DialogForm; },
                   [&] {
                       Advance(3000);
                       PumpUntilIdle();
                       darkOnly = look(&d);
                       KeyDown(VK_ESCAPE);
                       KeyUp(VK_ESCAPE);
                   });
    ASSERT_FALSE(light.empty());
    EXPECT_NE(light, reskinned) << "the new skin does not show";
    EXPECT_EQ(reskinned, darkOnly);
    delete sd;
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(DefaultSkinColours, ASkinnedDialogStartsWithEveryFieldAndThePaletteInStep) {
    for (const TSkinCase& s : kSkins) {
        SCOPED_TRACE(s.Name);
        auto* sd = new TkxSkinData(Application());
        s.Load(sd);
        TkxSkinColorDialog d(Application());
        d.SetSkinData(sd);
        d.SetCtrlSkinData(sd);
        d.SetColor(RGB(32, 96, 192));
        RunModal<bool>([&] { return d.Execute(); }, [&] { return d.DialogForm; },
                       [&] {
                           Integer h = -1, sat = -1, v = -1;
                           RGBToHSV(32, 96, 192, h, sat, v);
                           EXPECT_EQ(d.REdit->Value(), 32);
                           EXPECT_EQ(d.BEdit->Value(), 192);
                           EXPECT_EQ(d.HEdit->Value(), h);
                           EXPECT_EQ(d.SEdit->Value(), sat);
                           EXPECT_EQ(d.LEdit->Value(), v);
                           EXPECT_EQ(d.PaletteColor.FRGB, (TRGB{32, 96, 192}));
                       });
        delete sd;
    }
}

} // namespace
} // namespace kx::test
