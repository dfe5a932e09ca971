// The library's two skins on a plain MDI form's tabs bar: the bar stands on
// the "tab" record's background strip, tiled, and its tabs take the
// record's normal and active looks, each pixel as the record's picture has
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "DefaultSkinTestSupport.h"
#include "forms/NorvaneMDITabs.h"
#include "support/ApplicationFixture.h"
#include "skindata/DefaultSkin.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

class DefaultSkinMDITabs : public ApplicationFixture {};

TEST_F(DefaultSkinMDITabs, TheBarTilesTheStripAndDrawsItsTabsFromTheRecord) {
    for (bool dark : {false, true}) {
        auto* frame = NewMDIMainForm(Rect(0, 0, 700, 400));
        frame->Show();
        auto* sd = new TkxSkinData(frame);
        if (dark) LoadDarkSkin(sd);
        else LoadDefaultSkin(sd);
        auto* bar = new TkxSkinMDITabsBar(frame);
        bar->SetBounds(0, 0, 500, 21);
        bar->SetParent(frame);
        bar->SetSkinData(sd);
        bar->ChangeSkinData();
        for (int i = 0; i < 2; ++i) {
            auto* child = NewMDIChildForm(Bounds(30 * i, 60, 200, 120), frame);
            child->SetCaption("");
            child->Show();
            bar->AddTab(child);
        }
        PumpUntilIdle();
        bar->CheckActive();
        PumpUntilIdle();

        auto* rec = dynamic_cast<TkxDataSkinTabControl*>(sd->CtrlList[size_t(sd->GetControlIndex("tab"))].get());
        ASSERT_NE(rec, nullptr);
        TBitmap* pic = PictureAt(*sd, rec->PictureIndex);
        ASSERT_NE(pic, nullptr);
        const TRect bg = rec->TabsBGRect;
        ASSERT_GT(bg.Width(), 0);
        EXPECT_EQ(bar->Height(), rec->TabRect.Height() + rec->ClRect.Top) << dark;
        const TSnapshot s = SnapshotScreen();
        const TPoint o = bar->ClientToScreen(Point(0, 0));
        // Right of the two tabs: the strip, column x mod its width.
        for (Integer x : {240, 241, 300, 457, 499})
            for (Integer y : {0, bg.Height() / 2, bg.Height() - 1})
                EXPECT_EQ(s.ColorAt(o.X + x, o.Y + y), PixelOf(*pic, bg.Left + x % bg.Width(), bg.Top + y))
                    << dark << " " << x << "," << y;
        // The tabs' left ends: the active tab's look for the active child,
        // the normal look for the other (three-part images keep their ends).
        TkxMDITab* active = bar->ObjectList[0]->Active ? bar->ObjectList[0].get() : bar->ObjectList[1].get();
        TkxMDITab* other = active == bar->ObjectList[0].get() ? bar->ObjectList[1].get() : bar->ObjectList[0].get();
        ASSERT_TRUE(active->Active);
        const TRect act = rec->ActiveTabRect.Width() > 0 ? rec->ActiveTabRect : rec->TabRect;
        for (Integer y : {0, 5, rec->TabRect.Height() - 1}) {
            EXPECT_EQ(s.ColorAt(o.X + active->ObjectRect.Left + 1, o.Y + y), PixelOf(*pic, act.Left + 1, act.Top + y))
                << dark << " active " << y;
            EXPECT_EQ(s.ColorAt(o.X + other->ObjectRect.Left + 1, o.Y + y),
                      PixelOf(*pic, rec->TabRect.Left + 1, rec->TabRect.Top + y))
                << dark << " normal " << y;
        }
        delete frame;
        Application()->SetMainForm(nullptr);
        PumpUntilIdle();
    }
}


// The captions in each skin: every pixel of a tab with a caption lies
// between the tab's own pixel (the same tab captioned "") and the record's
// font colour for the tab's state, and the darkest or lightest strokes
// come close to that colour: the text has no background of its own.
TEST_F(DefaultSkinMDITabs, CaptionsAreDrawnInTheRecordsColoursOverTheTab) {
    for (bool dark : {false, true}) {
        auto* frame = NewMDIMainForm(Rect(0, 0, 700, 400));
        frame->Show();
        auto* sd = new TkxSkinData(frame);
        if (dark) LoadDarkSkin(sd);
        else LoadDefaultSkin(sd);
        auto* bar = new TkxSkinMDITabsBar(frame);
        bar->SetBounds(0, 0, 500, 21);
        bar->SetParent(frame);
        bar->SetSkinData(sd);
        bar->ChangeSkinData();
        std::vector<TForm*> children;
        for (int i = 0; i < 2; ++i) {
            auto* child = NewMDIChildForm(Bounds(30 * i, 60, 200, 120), frame);
            child->Show();
            bar->AddTab(child);
            children.push_back(child);
        }
        PumpUntilIdle();
        bar->CheckActive();
        auto shot = [&](const String& Caption) {
            for (TForm* c : children) {
                c->SetCaption(Caption);
                bar->RefreshTab(c);
            }
            PumpUntilIdle();
            return SnapshotScreen();
        };
        const TSnapshot plain = shot("");
        const TSnapshot text = shot("HHHH");
        auto* rec = dynamic_cast<TkxDataSkinTabControl*>(sd->CtrlList[size_t(sd->GetControlIndex("tab"))].get());
        ASSERT_NE(rec, nullptr);
        const TPoint o = bar->ClientToScreen(Point(0, 0));
        for (auto& tab : bar->ObjectList) {
            const COLORREF ink = ColorToRGB(tab->Active ? rec->FocusFontColor : rec->FontColor);
            const TRect r = tab->ObjectRect;
            Integer nearInk = 0, changed = 0;
            for (Integer y = r.Top; y < r.Bottom; ++y)
                for (Integer x = r.Left; x < r.Right; ++x) {
                    const COLORREF a = plain.ColorAt(o.X + x, o.Y + y), b = text.ColorAt(o.X + x, o.Y + y);
                    if (a != b) ++changed;
                    for (int shift : {0, 8, 16}) {
                        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF, ci = (ink >> shift) & 0xFF;
                        ASSERT_GE(cb, std::min(ca, ci) - 2) << dark << " " << x << "," << y;
                        ASSERT_LE(cb, std::max(ca, ci) + 2) << dark << " " << x << "," << y;
                    }
                    bool close = true;
                    for (int shift : {0, 8, 16})
                        close = close && std::abs(int((b >> shift) & 0xFF) - int((ink >> shift) & 0xFF)) <= 48;
                    if (close && a != b) ++nearInk;
                }
            EXPECT_GT(changed, 20) << dark << " the caption shows";
            EXPECT_GT(nearInk, 0) << dark << " in the record's colour";
        }
        delete frame;
        Application()->SetMainForm(nullptr);
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
