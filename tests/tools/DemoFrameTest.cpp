// The gallery's main window is a skinned form: its frame comes from the
// default skin's form picture, and the frame moves and sizes the window
// through the platform's loops.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "forms/Norvane.h"
#include "skindata/SkinData.h"

namespace kx::test {
namespace {

using namespace demo;

class GalleryFrame : public GalleryFixture {};

TEST_F(GalleryFrame, TheCornersOfTheFrameAreTheSkinsCornerPieces) {
    TGalleryForm* form = Open(640, 480);
    ASSERT_NE(form->Skinner, nullptr);
    ASSERT_FALSE(form->Skin()->Empty);
    int compared = 0;
    const int wrong = FrameCornerMismatches(form, compared);
    EXPECT_GT(compared, 200);
    EXPECT_EQ(wrong, 0);
}

TEST_F(GalleryFrame, TheFrameMovesAndSizesTheWindow) {
    TGalleryForm* form = Open(640, 480);
    const TkxSkinData& skin = *form->Skin();
    auto hit = [&](Integer X, Integer Y) {
        return SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(form->Left() + X), WORD(form->Top() + Y)));
    };
    const Integer captionY = skin.LTPoint.Y / 2;
    // The middle of the caption, clear of the in-frame main menu on its
    // left and the caption tabs on its right.
    const TkxSkinCaptionObject* caption = form->Skinner->FindObject<TkxSkinCaptionObject>();
    ASSERT_NE(caption, nullptr);
    const Integer captionX = (caption->ObjectRect.Left + caption->ObjectRect.Right) / 2;
    EXPECT_EQ(hit(captionX, captionY), HTCAPTION);
    EXPECT_EQ(hit(form->Width() - 1, form->Height() / 2), HTRIGHT);
    Drag(Point(captionX, captionY), Point(captionX + 60, captionY + 40), 3);
    PumpUntilIdle();
    EXPECT_EQ(form->Left(), 60);
    EXPECT_EQ(form->Top(), 40);
    // The bottom-right corner, drawn in by 100 x 50: the first point of the
    // rounded shape on the way in from the corner.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(form->Handle(), region);
    Integer in = 1;
    while (in < 20 && !PtInRegion(region, form->Width() - in, form->Height() - in)) ++in;
    DeleteObject(region);
    const TPoint corner{form->Left() + form->Width() - in, form->Top() + form->Height() - in};
    EXPECT_EQ(hit(form->Width() - in, form->Height() - in), HTBOTTOMRIGHT);
    Drag(corner, Point(corner.X - 100, corner.Y - 50), 3);
    PumpUntilIdle();
    EXPECT_EQ(form->Width(), 540);
    EXPECT_EQ(form->Height(), 430);
}

TEST_F(GalleryFrame, TheDefaultSkinsCaptionButtonsMaximiseRestoreAndClose) {
    TGalleryForm* form = Open(640, 480);
    TkxNorvane* n = form->Skinner;
    auto button = [&](const char* name) {
        return n->FindObjectIf([&](TkxActiveSkinObject& o) { return o.IDName == name; });
    };
    auto click = [&](const char* name) {
        TkxActiveSkinObject* o = button(name);
        ASSERT_NE(o, nullptr) << name;
        const TPoint p{form->Left() + (o->ObjectRect.Left + o->ObjectRect.Right) / 2,
                       form->Top() + (o->ObjectRect.Top + o->ObjectRect.Bottom) / 2};
        Click(p.X, p.Y);
        PumpUntilIdle();
    };
    // The row from the right: close, maximise, minimise.
    ASSERT_NE(button("closebutton"), nullptr);
    EXPECT_LT(button("maxbutton")->ObjectRect.Right, button("closebutton")->ObjectRect.Left + 1);
    EXPECT_LT(button("minbutton")->ObjectRect.Right, button("maxbutton")->ObjectRect.Left + 1);
    click("maxbutton");
    EXPECT_EQ(n->WindowState(), wsMaximized);
    click("maxbutton");
    EXPECT_EQ(n->WindowState(), wsNormal);
    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction& Action) {
        closed = true;
        Action = caHide;
    };
    click("closebutton");
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace kx::test
