// The gallery in the library's two skins, headless: the form rolled up by
// its caption button keeps only its frame, the skinned caption panel shows
// its band and check box, and the scroll panel shows its first button
// whole beside its left arrow, and the colour picker's header and item
// captions read on their skin parts.
#include "GalleryFixture.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsScrollPanel.h"
#include "forms/Norvane.h"
#include "menus/SkinMenus.h"

namespace kx::test {
namespace {

using namespace demo;

// One parameter of the suite: the skin to show, and the name that ends each test's name.
struct TSkinChoice {
    const char* Name;
    TGallerySkin Skin;
};

// Each test runs once per skin, so expected colours and sizes are read from the loaded skin's own
// data, not written down as constants.
class DemoSkinLooks : public GalleryFixture, public ::testing::WithParamInterface<TSkinChoice> {
protected:
    // Opens the gallery and brings it to rest in the skin under test. The light skin needs no
    // switch. After one, the pending work is pumped, the clock is moved past the fades, and the
    // repaints this causes are pumped too; without that a snapshot could catch a half-faded look.
    TGalleryForm* OpenIn(Integer W, Integer H) {
        TGalleryForm* form = Open(W, H);
        if (GetParam().Skin != gsLight) {
            // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be
            // used in a function that returns a pointer.
            EXPECT_TRUE(form->SwitchSkin(GetParam().Skin));
            PumpUntilIdle();
            Advance(kGallerySettleMs);
            PumpUntilIdle();
        }
        return form;
    }
    // Skin objects are not controls, so they are looked up by IDName in the skinner. ObjectRect is
    // relative to the form's window: an object from 700 to 716 on a form at Left 50 has its centre
    // at 758. If there is no such object the result is (-1, -1), which the caller must check
    // before clicking.
    static TPoint ObjectCentre(TGalleryForm* Form, const char* Name) {
        TkxActiveSkinObject* o = Form->Skinner->FindObjectIf([&](TkxActiveSkinObject& x) { return x.IDName == Name; });
        return o ? TPoint{Form->Left() + (o->ObjectRect.Left + o->ObjectRect.Right) / 2,
                          Form->Top() + (o->ObjectRect.Top + o->ObjectRect.Bottom) / 2}
                 : TPoint{-1, -1};
    }
};

TEST_P(DemoSkinLooks, TheRollUpButtonFoldsTheFormToItsFrameWithNoSliceOfItsClient) {
    TGalleryForm* form = OpenIn(800, 600);
    const TkxSkinData* skin = form->Skin();
    ASSERT_FALSE(skin->Empty);
    // What the skin's picture has above and below its client rectangle: a picture 200 high with a
    // client part of 150 leaves a frame of 50.
    const Integer frame = skin->FPicture->Height() - RectHeight(skin->ClRect);
    const TPoint roll = ObjectCentre(form, "rollupbutton");
    ASSERT_GE(roll.X, 0);
    Click(roll.X, roll.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    ASSERT_TRUE(form->Skinner->FRollUpState());
    EXPECT_EQ(form->Height(), frame);
    EXPECT_EQ(form->ClientHeight(), 0);
    // The same screen point is clicked again, so the button must not move when the form folds. The
    // second click must restore the full 600 pixels.
    Click(roll.X, roll.Y);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    EXPECT_FALSE(form->Skinner->FRollUpState());
    EXPECT_EQ(form->Height(), 600);
}

TEST_P(DemoSkinLooks, TheSkinnedCaptionPanelShowsItsBandAndCheckBox) {
    TGalleryForm* form = OpenIn(1280, 1536);
    auto* panel = dynamic_cast<TkxSkinPanel*>(form->Find("SkinCaptionPanel"));
    ASSERT_NE(panel, nullptr);
    // The form opens on one page and the panel may be on another, so its page is shown before
    // anything is measured.
    ShowItsPage(panel);
    const TkxSkinData* skin = form->Skin();
    const Integer i = skin->GetControlIndex("panel");
    ASSERT_GE(i, 0);
    // A cast to a reference throws if the skin's entry is of another type, so the test then fails
    // here.
    const auto& r = dynamic_cast<const TkxDataSkinPanelControl&>(*skin->CtrlList[size_t(i)]);
    TBitmap* pic = skin->ActivePicture(r.PictureIndex);
    ASSERT_NE(pic, nullptr);
    // Reads the skin's source picture, not the screen, and so gives the colour that the drawn
    // panel ought to show at the matching spot.
    auto pixel = [&](Integer X, Integer Y) { return pic->Canvas()->Pixels(X, Y) & 0xFFFFFF; };
    ASSERT_FALSE(IsRectEmpty(r.CaptionRect));
    ASSERT_FALSE(IsRectEmpty(r.CheckImageRect));
    const COLORREF band = pixel(r.CaptionRect.Left + r.CaptionRect.Width() / 2, r.CaptionRect.Top + r.CaptionRect.Height() / 2);
    const TRect& m = r.CheckImageRect;
    const COLORREF mark = pixel(m.Left + m.Width() / 2, m.Top + m.Height() / 2);
    // If the band had the frame's colour, the check on the screen below would pass with no band
    // drawn at all.
    ASSERT_NE(band, pixel(r.ClRect.Left + 2, r.ClRect.Top + 2)) << "the band stands out of the frame";
    const TSnapshot s = SnapshotScreen();
    const TPoint o = panel->ClientToScreen(Point(0, 0));
    // Past the caption's text, and the middle of the check box at its left.
    EXPECT_EQ(s.ColorAt(o.X + panel->Width() - 20, o.Y + r.ClRect.Top + 2), band);
    // The check image is centred between these two rows. With top 4 and bottom 23 the middle is 19
    // / 2 + 4 = 13; taking off half the image's height gives its top row, and adding the half back
    // gives its middle, where the mark's colour was read.
    const Integer top = r.ClRect.Top, bottom = panel->DefaultCaptionHeight() - 1;
    EXPECT_EQ(s.ColorAt(o.X + r.ClRect.Left + m.Width() / 2, o.Y + (bottom - top) / 2 + top - m.Height() / 2 + m.Height() / 2),
              mark);
}

TEST_P(DemoSkinLooks, TheScrollPanelShowsItsFirstButtonWholeBesideItsLeftArrow) {
    TGalleryForm* form = OpenIn(1280, 1536);
    auto* scroll = dynamic_cast<TkxSkinScrollPanel*>(form->Find("SkinScrollPanel"));
    TControl* first = form->Find("SkinScrollItem0");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(first, nullptr);
    // The left arrow takes up room only while the buttons do not fit, so the 12-pixel offset below
    // depends on this.
    ASSERT_TRUE(scroll->CheckActivation()) << "its buttons do not fit: the arrows show";
    EXPECT_EQ(scroll->SPosition(), 0);
    EXPECT_EQ(first->Left(), 0);
    // On the screen: right of the 12-pixel arrow.
    RECT w{};
    GetWindowRect(scroll->Handle(), &w);
    // The button's Left is 0 and yet it stands 12 pixels into the window: the client area itself
    // begins after the arrow. With the window at 100, the button is at 112.
    EXPECT_EQ(first->ClientToScreen(Point(0, 0)).X, w.Left + 12);
}

TEST_P(DemoSkinLooks, TheColourPickersHeaderAndCaptionsAreDrawnOnTheirPartsInTheirColours) {
    TGalleryForm* form = OpenIn(1280, 1536);
    const TRect b = ScreenRectOf(form, "MenuButtonPicker");
    // The click lands near the button's right end and opens the pop-up, whose window is then taken
    // from the menu component.
    Click(b.Right - 6, (b.Top + b.Bottom) / 2);
    Advance(kGallerySettleMs);
    PumpUntilIdle();
    auto* menu = dynamic_cast<TkxSkinImagesMenu*>(form->FindComponent("MenuButtonColourGrid"));
    ASSERT_NE(menu, nullptr);
    TkxSkinImagesMenuPopupWindow* w = menu->PopupWindow();
    ASSERT_NE(w, nullptr);
    const TkxSkinData* skin = form->Skin();
    const auto& label = dynamic_cast<const TkxDataSkinLabelControl&>(*skin->CtrlList[size_t(skin->GetControlIndex("label"))]);
    TBitmap* plate = skin->ActivePicture(label.PictureIndex);
    ASSERT_NE(plate, nullptr);
    // A single pixel at the corner of the text area stands for the whole plate behind the caption,
    // so the check relies on an evenly coloured text area.
    const COLORREF back = plate->Canvas()->Pixels(label.ClRect.Left, label.ClRect.Top) & 0xFFFFFF;
    const COLORREF ink = ColorToRGB(label.FontColor);
    const TSnapshot s = SnapshotScreen();
    RECT wr{};
    // Item rectangles are relative to the pop-up's window, so its screen position is added to each
    // pixel looked up in the snapshot.
    GetWindowRect(w->Handle(), &wr);
    Integer headers = 0;
    for (Integer i = 0; i < menu->ImagesItems()->Count(); ++i) {
        TkxImagesMenuItem* it = menu->ImagesItems()->Items(i);
        if (!it->Header()) continue;
        ++headers;
        const TRect& r = it->ItemRect;
        // Every pixel of the header's text part is the plate, the ink or a
        // blend of the two: no box of another colour behind the text.
        auto between = [&](COLORREF C) {
            // Tests one channel, with the ends in either order, since the ink may be darker or
            // lighter than the plate. Between 40 and 240 a smoothed 140 passes and 250 does not.
            auto in = [](Integer v, Integer a, Integer b) { return v >= std::min(a, b) && v <= std::max(a, b); };
            return in(GetRValue(C), GetRValue(back), GetRValue(ink)) && in(GetGValue(C), GetGValue(back), GetGValue(ink)) &&
                   in(GetBValue(C), GetBValue(back), GetBValue(ink));
        };
        Integer inked = 0, foreign = 0;
        // Leaves out the label's borders, which keep their size when the label is stretched. With
        // a skin 20 high and a text area from 3 to 17, the rows run from Top + 3 to Bottom - 3.
        for (Integer y = r.Top + label.ClRect.Top; y < r.Bottom - (label.SkinRect.Height() - label.ClRect.Bottom); ++y)
            for (Integer x = r.Left + label.ClRect.Left; x < r.Right - (label.SkinRect.Width() - label.ClRect.Right); ++x) {
                const COLORREF c = s.ColorAt(wr.Left + x, wr.Top + y);
                foreign += !between(c);
                inked += c == ink;
            }
        EXPECT_EQ(foreign, 0) << it->Caption();
        EXPECT_GT(inked, 0) << it->Caption();
    }
    // Without a header the loop would check nothing and still pass.
    EXPECT_GE(headers, 1);
    // An item's caption stands on the pop-up's pane in the menu item's colour.
    TBitmap* pane = skin->ActivePicture(skin->PopupWindow->WindowPictureIndex);
    ASSERT_NE(pane, nullptr);
    const COLORREF paneFace = pane->Canvas()->Pixels(pane->Width() / 2, pane->Height() / 2) & 0xFFFFFF;
    const Integer mi = skin->GetIndex("menuitem");
    ASSERT_GE(mi, 0);
    const COLORREF itemInk = ColorToRGB(dynamic_cast<const TkxDataSkinMenuItem&>(*skin->ObjectList[size_t(mi)]).FontColor);
    Integer captions = 0;
    for (Integer i = 0; i < menu->ImagesItems()->Count(); ++i) {
        TkxImagesMenuItem* it = menu->ImagesItems()->Items(i);
        // Only items with a caption beside their picture are of use here; headers were checked
        // above.
        if (it->Header() || !it->Button() || it->Caption().empty()) continue;
        ++captions;
        TRect r = it->ItemRect;
        // Starts to the right of the item's picture, whose own colours would count as foreign.
        // With pictures 16 wide the scan begins 26 pixels in.
        r.Left += menu->Images()->Width() + 5 + 5;
        Integer inked = 0, foreign = 0;
        for (Integer y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (Integer x = r.Left; x < r.Right - 2; ++x) {
                const COLORREF c = s.ColorAt(wr.Left + x, wr.Top + y);
                auto in = [](Integer v, Integer a, Integer b) { return v >= std::min(a, b) && v <= std::max(a, b); };
                foreign += !(in(GetRValue(c), GetRValue(paneFace), GetRValue(itemInk)) &&
                             in(GetGValue(c), GetGValue(paneFace), GetGValue(itemInk)) &&
                             in(GetBValue(c), GetBValue(paneFace), GetBValue(itemInk)));
                // Smoothed text: pixels nearer the ink than the pane.
                auto d = [](COLORREF A, COLORREF B) {
                    auto q = [](Integer a, Integer b) { return (a - b) * (a - b); };
                    return q(GetRValue(A), GetRValue(B)) + q(GetGValue(A), GetGValue(B)) + q(GetBValue(A), GetBValue(B));
                };
                // Counts pixels closer to the ink by squared distance, as thin smoothed strokes
                // may never reach the pure ink colour. With ink 0 and pane 240, a grey of 100
                // counts and one of 140 does not. More than 10 are needed, so a few stray pixels
                // do not pass for text.
                inked += d(c, itemInk) < d(c, paneFace);
            }
        EXPECT_EQ(foreign, 0) << it->Caption();
        EXPECT_GT(inked, 10) << it->Caption();
    }
    EXPECT_GE(captions, 1);
}

// The last argument turns each parameter into the ending of the test's name, Light or Dark.
// Googletest needs these to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothSkins, DemoSkinLooks,
                         ::testing::Values(TSkinChoice{"Light", gsLight}, TSkinChoice{"Dark", gsDark}),
                         [](const ::testing::TestParamInfo<TSkinChoice>& I) { return String(I.param.Name); });

} // namespace
} // namespace kx::test
