// The gallery's caption row: its title, three quick buttons (the last one
// disabled) and three caption tabs at the right end, in both of the
// library's skins, headless and in the X11 window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoWindowFixture.h"
#include "forms/Norvane.h"

namespace kx::test {
namespace {

using namespace demo;

class GalleryCaption : public GalleryFixture {
protected:
    static TkxSkinCaptionObject* CaptionOf(TGalleryForm* F) { return F->Skinner->FindObject<TkxSkinCaptionObject>(); }
    // A point a few pixels into a tab, left of its text.
    static TPoint InTab(const TRect& R) { return {R.Left + 6, R.Top + 4}; }
};

TEST_F(GalleryCaption, TheCaptionShowsItsTitleQuickButtonsAndTabsInBothSkins) {
    TGalleryForm* form = Open(1024, 720);
    for (TGallerySkin skin : {gsLight, gsDark}) {
        SCOPED_TRACE(skin == gsLight ? "light" : "dark");
        form->SwitchSkin(skin);
        PumpUntilIdle();
        TkxNorvane* n = form->Skinner;
        n->SetCaptionTabIndex(0);
        PumpUntilIdle();
        TkxSkinCaptionObject* c = CaptionOf(form);
        ASSERT_NE(c, nullptr);
        const TSnapshot s = SnapshotWindow(form->Handle());
        // The quick buttons on the caption, their images centred: the
        // page's fill, the disk's ink, the disabled star greyed.
        for (Integer i = 0; i < 3; ++i) {
            const TRect r = n->QuickButtons()->Items(i)->ItemRect;
            EXPECT_TRUE(PtInRect(c->ObjectRect, r.TopLeft())) << i;
            EXPECT_LE(r.Right, c->ObjectRect.Right) << i;
        }
        // Each image at its button's top-left + 2 (16 x 16 in 20 x 20).
        auto image = [&](Integer I, Integer X, Integer Y) {
            const TRect r = n->QuickButtons()->Items(I)->ItemRect;
            return s.ColorAt(r.Left + 2 + X, r.Top + 2 + Y);
        };
        const COLORREF ink = RGB(0x00, 0x40, 0x80), fill = RGB(0x90, 0xC8, 0xF0);
        EXPECT_EQ(image(0, 8, 8), fill);
        EXPECT_EQ(image(0, 3, 8), ink);
        EXPECT_EQ(image(1, 8, 4), ink);
        EXPECT_EQ(image(1, 8, 10), fill);
        // The star's middle, drawn disabled: neither of its own colours.
        EXPECT_NE(image(2, 8, 8), fill);
        EXPECT_NE(image(2, 8, 8), ink);
        // The tabs end 5 short of the caption's right; the selected one has
        // the client's face, the others another look.
        TkxCaptionTabs* tabs = n->CaptionTabs();
        ASSERT_EQ(tabs->Count(), 3);
        EXPECT_EQ(tabs->Items(2)->ItemRect.Right, c->ObjectRect.Right - 5);
        const COLORREF client = ClientBackground(form);
        const TPoint first = InTab(tabs->Items(0)->ItemRect), second = InTab(tabs->Items(1)->ItemRect);
        EXPECT_EQ(s.ColorAt(first.X, first.Y), client);
        EXPECT_NE(s.ColorAt(second.X, second.Y), client);
        // The title between the main menu and the tabs: pixels nearer the
        // caption's active text colour than the caption's face (the text is
        // smoothed, so few are the colour itself).
        Integer menuEnd = c->ObjectRect.Left;
        for (const char* name : {"MainFile", "MainView", "MainHelp"})
            if (TkxActiveSkinObject* m = n->FindObjectIf([&](TkxActiveSkinObject& o) { return o.IDName == name; }))
                menuEnd = std::max(menuEnd, m->ObjectRect.Right);
        const COLORREF text = COLORREF(ColorToRGB(c->ActiveFontColor)) & 0xFFFFFF;
        const COLORREF face = s.ColorAt(menuEnd + 2, c->ObjectRect.Top + 3);
        auto distance = [](COLORREF A, COLORREF B) {
            return std::abs(Integer(GetRValue(A)) - Integer(GetRValue(B))) +
                   std::abs(Integer(GetGValue(A)) - Integer(GetGValue(B))) +
                   std::abs(Integer(GetBValue(A)) - Integer(GetBValue(B)));
        };
        ASSERT_GT(distance(text, face), 200);
        Integer inked = 0;
        for (Integer y = c->ObjectRect.Top; y < c->ObjectRect.Bottom; ++y)
            for (Integer x = menuEnd; x < tabs->Items(0)->ItemRect.Left; ++x)
                if (distance(s.ColorAt(x, y), text) < distance(s.ColorAt(x, y), face)) ++inked;
        EXPECT_GT(inked, 40);
    }
}

TEST_F(GalleryCaption, AClickOnATabSelectsItAndMovesTheSelectedLook) {
    TGalleryForm* form = Open(1024, 720);
    TkxNorvane* n = form->Skinner;
    std::vector<Integer> changes;
    n->OnCaptionTabChange = [&](TObject*) { changes.push_back(n->CaptionTabIndex()); };
    const TRect frames = n->CaptionTabs()->Items(1)->ItemRect;
    Click(form->Left() + Centre(frames).X, form->Top() + Centre(frames).Y);
    PumpUntilIdle();
    EXPECT_EQ(changes, std::vector<Integer>{1});
    const TSnapshot s = SnapshotWindow(form->Handle());
    const TPoint first = InTab(n->CaptionTabs()->Items(0)->ItemRect), second = InTab(frames);
    EXPECT_EQ(s.ColorAt(second.X, second.Y), ClientBackground(form));
    EXPECT_NE(s.ColorAt(first.X, first.Y), ClientBackground(form));
    // The window did not move: a tab is no caption to drag by.
    EXPECT_EQ(form->Left(), 0);
    EXPECT_EQ(form->Top(), 0);
    n->OnCaptionTabChange = nullptr;
}

#if KX_TEST_HAVE_X11

class GalleryCaptionWindow : public DemoWindowFixture {};

// The window shows the caption row as the headless render does, and a
// click on a tab there selects it as it does headless.
TEST_F(GalleryCaptionWindow, TheWindowShowsTheCaptionRowAndItsTabClickAsHeadless) {
    ASSERT_TRUE(StartServer(1024, 768)) << "Xvfb did not start";
    TGalleryForm* form = Open(640, 480);
    const TPoint hot = Centre(ScreenRectOf(form, "SkinButtonHot"));
    const TPoint tab = Centre(form->Skinner->CaptionTabs()->Items(2)->ItemRect);
    const TSnapshot before = SnapshotScreen();
    Click(tab.X, tab.Y);
    Advance(kGallerySettleMs);
    ASSERT_EQ(form->Skinner->CaptionTabIndex(), 2);
    const TSnapshot after = SnapshotScreen();
    ASSERT_NE(before.Pixels, after.Pixels);

    TRunningDemo run(Server(), "640x480");
    ASSERT_NO_FATAL_FAILURE(run.Check());
    run.MoveTo(hot);
    std::string why;
    EXPECT_TRUE(run.Shows(before, why)) << why;
    EXPECT_TRUE(run.ClickShows(tab, after, why)) << why;
    EXPECT_EQ(run.Close(), 0);
}

#endif

} // namespace
} // namespace kx::test
