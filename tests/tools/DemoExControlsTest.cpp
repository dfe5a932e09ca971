// The gallery's section of the extended controls: in each of the gallery's
// skins each frame strip shows the frame of its state cut one to one from
// its record's strip, the dividers the bevel's dark colour, and the
// animated gauge runs when clicked.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "excontrols/SkinExCtrls.h"
#include "excontrols/kxColorCtrls.h"

#include <cmath>

namespace kx::test {
namespace {

using namespace demo;

class DemoExControls : public GalleryFixture {
protected:
    // Set in the constructor, so the page is already chosen when a test body calls Open.
    DemoExControls() { page_ = gpExtended; }
};

TEST_F(DemoExControls, FrameStripsShowTheFrameOfTheirStateInBothSkins) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    // Frame counts from 1. -1 stands for the last frame, whose number is known only once the
    // skin's record gives its FramesCount, so one table serves both skins.
    struct TCase {
        const char* Name;
        const char* Record;
        Integer Frame;
    } cases[] = {
        {"ExSkinSwitchOff", "switch", 1},       {"ExSkinSwitchOn", "switch", -1},
        {"ExSkinAnimateFrame", "animate", 4},   {"ExSkinFrameGauge0", "framegauge", 1},
        {"ExSkinFrameGauge50", "framegauge", 6}, {"ExSkinFrameGauge100", "framegauge", -1},
        {"ExSkinRegulator25", "frameregulator", 3}, {"ExSkinRegulator75", "frameregulator", 7},
    };
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        // The clock is moved on and the queue drained before anything is read, so the checks see
        // the settled form rather than the switch under way.
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            auto* ctl = dynamic_cast<TkxFrameSkinControl*>(form->Find(c.Name));
            ASSERT_NE(ctl, nullptr);
            // Looked up again after each switch, as the frame count, rectangle and picture index
            // come from the current skin's record.
            auto* rec = SkinRecord<TkxDataSkinFrameControl>(form->Skin(), c.Record);
            ASSERT_NE(rec, nullptr);
            // The frames lie side by side in SkinRect, so one frame is the rectangle's width
            // divided by their count and has its full height: 8 frames in 240 pixels are 30 wide
            // each.
            const Integer frames = rec->FramesCount, fw = rec->SkinRect.Width() / frames, fh = rec->SkinRect.Height();
            EXPECT_EQ(ctl->Width(), fw);
            EXPECT_EQ(ctl->Height(), fh);
            const Integer frame = c.Frame == -1 ? frames : c.Frame;
            EXPECT_EQ(ctl->Frame(), frame);
            TBitmap& pic = *form->Skin()->FActivePictures[static_cast<size_t>(rec->PictureIndex)];
            const TSnapshot shot = SnapshotWindow(static_cast<TWinControl*>(ctl)->Handle());
            // Every differing pixel is counted, but only the first four are reported one by one.
            // Frame n starts (n - 1) * fw into the strip, so with fw 30 frame 3 starts at 60. The
            // mask leaves just the three colour bytes to compare.
            Integer wrong = 0;
            for (Integer y = 0; y < fh; ++y)
                for (Integer x = 0; x < fw; ++x)
                    if (shot.ColorAt(x, y) !=
                            (pic.Canvas()->Pixels(rec->SkinRect.Left + (frame - 1) * fw + x, rec->SkinRect.Top + y) &
                             0xFFFFFF) &&
                        ++wrong < 5)
                        ADD_FAILURE() << "pixel " << x << "," << y;
            EXPECT_EQ(wrong, 0);
        }
    }
    // The dividers' middles in the bevel's dark colour, in both skins.
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        auto* bevel = SkinRecord<TkxDataSkinBevel>(form->Skin(), "bevel");
        ASSERT_NE(bevel, nullptr);
        const TSnapshot screen = SnapshotScreen();
        auto* v = form->Find("ExSkinDividerVertical");
        auto* h = form->Find("ExSkinDividerHorizontal");
        ASSERT_NE(v, nullptr);
        ASSERT_NE(h, nullptr);
        // The snapshot is of the whole screen, so the client middle has to be turned into screen
        // coordinates.
        const TPoint vm = v->ClientToScreen(Point(v->Width() / 2, v->Height() / 2));
        const TPoint hm = h->ClientToScreen(Point(h->Width() / 2, h->Height() / 2));
        EXPECT_EQ(screen.ColorAt(vm.X, vm.Y), ColorToRGB(bevel->DarkColor));
        EXPECT_EQ(screen.ColorAt(hm.X, hm.Y), ColorToRGB(bevel->DarkColor));
    }
}

// One gauge serves both rounds: the first click starts it and the second stops it, which the next
// round relies on when it expects a gauge at rest.
TEST_F(DemoExControls, TheAnimatedGaugeRunsItsPieceWhenClickedInBothSkins) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    auto* g = dynamic_cast<TkxSkinAnimateGauge*>(form->Find("ExSkinAnimateGauge"));
    ASSERT_NE(g, nullptr);
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        EXPECT_FALSE(g->Animating());
        // Taken before the click, as the resting picture that the running one is compared with.
        const TSnapshot still = SnapshotWindow(g->Handle());
        const TRect r = ScreenRectOf(g);
        Click(r.Left + 4, r.Top + 4);
        EXPECT_TRUE(g->Animating());
        Advance(40 * 6);
        PumpUntilIdle();
        EXPECT_GT(g->AnimationFrame(), 0);
        const TSnapshot moving = SnapshotWindow(g->Handle());
        Integer differ = 0;
        for (Integer y = 0; y < g->Height(); ++y)
            for (Integer x = 0; x < g->Width(); ++x) differ += still.ColorAt(x, y) != moving.ColorAt(x, y);
        EXPECT_GT(differ, 0);
        // Keeps the stopping click apart from the starting one, so that the two don't count as a
        // double click.
        Advance(1000);
        Click(r.Left + 4, r.Top + 4);
        EXPECT_FALSE(g->Animating());
    }
}


// The text colour picker's bar stands out of the face beside it in both
// skins: a contrast of at least 2.5 to 1 (a dark blue bar on the dark face
// has 1.2).
TEST_F(DemoExControls, TheTextColourPickersBarReadsOnItsFaceInBothSkins) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    // Relative luminance as WCAG defines it: each channel is scaled to 0..1 and made linear, then
    // weighted. The weights add up to 1, so white gives 1 and black 0.
    auto luminance = [](COLORREF C) {
        auto lin = [](Byte v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(GetRValue(C)) + 0.7152 * lin(GetGValue(C)) + 0.0722 * lin(GetBValue(C));
    };
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        auto* b = dynamic_cast<TkxSkinTextColorButton*>(form->Find("ColourButtonText"));
        ASSERT_NE(b, nullptr);
        const COLORREF bar = ColorToRGB(b->ColorValue());
        const TSnapshot shot = SnapshotScreen();
        // The bar's first pixel, and the face two pixels left of it.
        TPoint at{-1, -1};
        // Scans row by row and stops both loops at the first match, since at.X is then no longer
        // negative. x starts at 2 so that the face pixel two to the left still lies within the
        // button.
        for (Integer y = 0; y < b->Height() && at.X < 0; ++y)
            for (Integer x = 2; x < b->Width() && at.X < 0; ++x) {
                const TPoint p = b->ClientToScreen(Point(x, y));
                if (shot.ColorAt(p.X, p.Y) == bar) at = p;
            }
        ASSERT_GE(at.X, 0) << "no bar";
        const double a = luminance(bar), f = luminance(shot.ColorAt(at.X - 2, at.Y));
        // The lighter goes over the darker, so the order of bar and face doesn't matter, and the
        // 0.05 keeps the divisor above zero. White on black gives 1.05 / 0.05 = 21.
        EXPECT_GE((std::max(a, f) + 0.05) / (std::min(a, f) + 0.05), 2.5);
    }
}

} // namespace
} // namespace kx::test
