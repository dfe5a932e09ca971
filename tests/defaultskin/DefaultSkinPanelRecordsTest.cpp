// The default skin's records of the panels: the group box's caption plate
// and the roll-up panel's "expanel" record, checked against what the
// controls read of them, and a group box painted with the plate.
#include <gtest/gtest.h>

#include "DefaultSkinTestSupport.h"
#include "controls/SkinCtrlsPanel.h"
#include "platform/controls/Forms.h"
#include "support/ApplicationFixture.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

class DefaultSkinPanels : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        SD = new TkxSkinData(Application());
        LoadDefaultSkin(SD);
    }
    template <class R>
    R* Record(const char* Name) {
        const Integer i = SD->GetControlIndex(Name);
        return i < 0 ? nullptr : dynamic_cast<R*>(SD->CtrlList[size_t(i)].get());
    }
    TkxSkinData* SD = nullptr;
};

TEST_F(DefaultSkinPanels, GroupBoxCaptionHasAPlateInsideItsPicture) {
    auto* g = Record<TkxDataSkinPanelControl>("groupbox");
    ASSERT_NE(g, nullptr);
    TBitmap* p = PictureAt(*SD, g->PictureIndex);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(RectInside(g->FrameRect, p->Width(), p->Height()));
    // The plate's text part lies inside the plate, its ends are the offsets.
    EXPECT_TRUE(RectInside(g->FrameTextRect, g->FrameRect.Width(), g->FrameRect.Height()));
    EXPECT_EQ(g->FrameTextRect.Left, g->FrameLeftOffset);
    EXPECT_EQ(g->FrameRect.Width() - g->FrameTextRect.Right, g->FrameRightOffset);
    EXPECT_GT(g->FrameTextRect.Width(), 0);
    // The caption stands in the top border, and the plate is as high as it.
    EXPECT_LE(g->CaptionRect.Bottom, g->LTPoint.Y);
    EXPECT_EQ(g->FrameRect.Height(), g->CaptionRect.Height());
}

TEST_F(DefaultSkinPanels, TheFrameLineStopsShortOfTheCaption) {
    auto* g = Record<TkxDataSkinPanelControl>("groupbox");
    ASSERT_NE(g, nullptr);
    TBitmap* pic = PictureAt(*SD, g->PictureIndex);
    const COLORREF face = PixelOf(*pic, g->FrameRect.Left + 1, g->FrameRect.Top + 1);
    // The outline row: the colour of the frame's top line in the picture.
    const Integer lineY = g->CaptionRect.Height() / 2;
    const COLORREF line = PixelOf(*pic, 40, lineY);
    ASSERT_NE(face, line);
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBounds(20, 20, 300, 200);
    form->Show();
    auto* box = new TkxSkinGroupBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 200, 100);
    box->SetCaption("Group");
    box->SetSkinData(SD);
    PumpUntilIdle();
    TBitmap m;
    m.SetSize(1, 1);
    m.Canvas()->Font()->SetName(g->FontName);
    m.Canvas()->Font()->SetHeight(g->FontHeight);
    m.Canvas()->Font()->SetStyle(g->FontStyle);
    const Integer tw = m.Canvas()->TextWidth("Group");
    const Integer plateLeft = g->CaptionRect.Left, plateRight = plateLeft + g->FrameRect.Width() -
                                                                     g->FrameTextRect.Width() + tw;
    const TSnapshot s = SnapshotScreen();
    auto at = [&](Integer x, Integer y) { return s.ColorAt(20 + 10 + x, 20 + 10 + y); };
    // Left of the text on the plate: face, not the line.
    EXPECT_EQ(at(plateLeft + 1, lineY), face);
    EXPECT_EQ(at(plateRight - 1, lineY), face);
    // Past the plate the line runs on.
    EXPECT_EQ(at(plateRight + 4, lineY), line);
    EXPECT_EQ(at(150, lineY), line);
}

TEST_F(DefaultSkinPanels, ExPanelRecordHoldsItsRolledSkinsAndButtons) {
    auto* r = Record<TkxDataSkinExPanelControl>("expanel");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    const Integer W = p->Width(), H = p->Height();
    // Nine-part, with its caption in the top border.
    EXPECT_NE(r->RBPoint.X, 0);
    EXPECT_NE(r->RBPoint.Y, 0);
    EXPECT_TRUE(RectInside(r->SkinRect, W, H));
    EXPECT_LE(r->CaptionRect.Bottom, r->LTPoint.Y);
    EXPECT_TRUE(RectInside(r->CaptionRect, r->SkinRect.Width(), r->SkinRect.Height()));
    // Rolled vertically: a band as high as the caption border, three-part
    // across; rolled horizontally: the band on its side.
    EXPECT_TRUE(RectInside(r->RollVSkinRect, W, H));
    EXPECT_TRUE(RectInside(r->RollHSkinRect, W, H));
    EXPECT_EQ(r->RollVSkinRect.Height(), r->LTPoint.Y);
    EXPECT_EQ(r->RollHSkinRect.Width(), r->LTPoint.Y);
    EXPECT_LT(r->RollLeftOffset + r->RollRightOffset, r->RollVSkinRect.Width());
    EXPECT_LT(r->RollTopOffset + r->RollBottomOffset, r->RollHSkinRect.Height());
    EXPECT_TRUE(RectInside(r->RollVCaptionRect, r->RollVSkinRect.Width(), r->RollVSkinRect.Height()));
    EXPECT_TRUE(RectInside(r->RollHCaptionRect, r->RollHSkinRect.Width(), r->RollHSkinRect.Height()));
    // Every button in every state, the same size, inside the picture; the
    // close button has no fallback, so each of its looks is there.
    const TRect buttons[] = {r->CloseButtonRect,         r->CloseButtonActiveRect,    r->CloseButtonDownRect,
                             r->VRollButtonRect,         r->VRollButtonActiveRect,    r->VRollButtonDownRect,
                             r->VRestoreButtonRect,      r->VRestoreButtonActiveRect, r->VRestoreButtonDownRect,
                             r->HRollButtonRect,         r->HRollButtonActiveRect,    r->HRollButtonDownRect,
                             r->HRestoreButtonRect,      r->HRestoreButtonActiveRect, r->HRestoreButtonDownRect};
    for (const TRect& b : buttons) {
        EXPECT_TRUE(RectInside(b, W, H));
        EXPECT_EQ(b.Width(), r->CloseButtonRect.Width());
        EXPECT_EQ(b.Height(), r->CloseButtonRect.Height());
    }
    // The buttons fit the caption band.
    EXPECT_LE(r->CloseButtonRect.Height(), r->CaptionRect.Height() + 6);
    EXPECT_NE(PixelOf(*p, r->CloseButtonRect.Left + 7, r->CloseButtonRect.Top + 7),
              PixelOf(*p, r->CloseButtonActiveRect.Left + 7, r->CloseButtonActiveRect.Top + 7));
}

} // namespace
} // namespace kx::test
