// The gallery's section of the platform's tab control, page control,
// up-down, image and dialog built in code, used as a user uses it: tabs
// clicked and pages switched with the keys, the number stepped with the
// mouse, the dialog opened and answered with Escape and Enter; in each of
// the gallery's skins.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "platform/controls/ComCtrlsTabs.h"
#include "platform/controls/ComCtrlsUpDown.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "platform/testing/Driver.h"
#include "tools/demo/GalleryTabs.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoTabsDialog : public GalleryFixture {
protected:
    DemoTabsDialog() { page_ = gpPlatform; }
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height); }
    template <typename T> T* Get(TGalleryForm* form, const char* name) {
        auto* c = dynamic_cast<T*>(form->Find(name));
        EXPECT_NE(c, nullptr) << name;
        if (c) ShowItsPage(c);
        return c;
    }
    void ChooseSkin(TGalleryForm* form, const char* name) {
        const TRect r = ScreenRectOf(form, name);
        Click(r.Left + 8, Centre(r).Y);
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    }
    // A click on the control's middle, queued with the keys that follow it,
    // so that a modal loop the click starts takes those keys.
    static void ClickThenKeys(TControl* c, std::initializer_list<UINT> keys) {
        const TPoint p = Centre(ScreenRectOf(c));
        TGesture g;
        g.MoveTo(p.X, p.Y).Press().Release();
        for (UINT k : keys) g.Key(k);
        g.Run();
        PumpUntilIdle();
    }
};

TEST_F(DemoTabsDialog, TabsAndPagesSwitchOnAClickAndOnTheKeys) {
    TGalleryForm* form = OpenWhole();
    auto* tabs = Get<TTabControl>(form, "TabControl");
    auto* choice = Get<TLabel>(form, "TabChoice");
    auto* pages = Get<TPageControl>(form, "PageControl");
    ASSERT_TRUE(tabs && choice && pages);
    EXPECT_EQ(choice->Caption(), "The tab chosen: First");
    // The tab's own rectangle, as the control lays it out, is where a user clicks.
    const TRect second = tabs->TabRect(1);
    const TPoint at = tabs->ClientToScreen(Centre(second));
    Click(at.X, at.Y);
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(choice->Caption(), "The tab chosen: Second");

    EXPECT_EQ(pages->ActivePageIndex(), 0);
    const TRect view = pages->TabRect(1);
    const TPoint viewAt = pages->ClientToScreen(Centre(view));
    Click(viewAt.X, viewAt.Y);
    ASSERT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(Get<TLabel>(form, "PageTextView")->Visible());
    EXPECT_FALSE(pages->Pages(0)->Visible());
    // Ctrl+Tab goes on to the last page and round to the first.
    for (Integer expected : {2, 0}) {
        KeyDown(VK_CONTROL);
        KeyDown(VK_TAB);
        KeyUp(VK_TAB);
        KeyUp(VK_CONTROL);
        EXPECT_EQ(pages->ActivePageIndex(), expected);
    }
}

TEST_F(DemoTabsDialog, TheUpDownStepsItsNumberWithinItsRange) {
    TGalleryForm* form = OpenWhole();
    auto* updown = Get<TUpDown>(form, "UpDown");
    auto* number = Get<TEdit>(form, "UpDownEdit");
    ASSERT_TRUE(updown && number);
    EXPECT_EQ(number->Text(), "3");
    const TRect r = ScreenRectOf(updown);
    const Integer x = Centre(r).X, upY = r.Top + 4, downY = r.Bottom - 4;
    struct TStep {
        Integer Clicks, Y;
        const char* Expected;
    } steps[] = {{1, upY, "4"}, {2, downY, "2"}, {12, upY, "10"}, {1, upY, "10"}, {15, downY, "0"}};
    for (const TStep& s : steps) {
        for (Integer i = 0; i < s.Clicks; ++i) {
            Click(x, s.Y);
            // Apart from the one before: no double click, no auto-repeat.
            Advance(600);
        }
        EXPECT_EQ(number->Text(), s.Expected);
        EXPECT_EQ(updown->Position(), std::stoi(s.Expected));
    }
}

TEST_F(DemoTabsDialog, TheImageShowsItsPictureCentred) {
    TGalleryForm* form = OpenWhole();
    auto* image = Get<TImage>(form, "Image");
    ASSERT_TRUE(image);
    const TRect r = ScreenRectOf(image);
    ASSERT_EQ(RectWidth(r), 64);
    // The 56-pixel picture sits 4 pixels in on each side: the control's
    // corner shows what is under it, the picture's outer ring is red on its
    // left and right, and its middle is white.
    const TSnapshot s = SnapshotScreen();
    const Integer midY = r.Top + 4 + 28;
    EXPECT_EQ(s.ColorAt(r.Left + 4 + 1, midY), ColorToRGB(clRed));
    EXPECT_EQ(s.ColorAt(r.Left + 4 + 54, midY), ColorToRGB(clRed));
    EXPECT_EQ(s.ColorAt(r.Left + 4 + 28, midY), ColorToRGB(clWhite));
    EXPECT_NE(s.ColorAt(r.Left + 1, midY), ColorToRGB(clRed));
}

TEST_F(DemoTabsDialog, TheDialogIsModalAndItsAnswerShows) {
    for (const char* skin : {"SkinLight", "SkinDark", "SkinNone"}) {
        SCOPED_TRACE(skin);
        TGalleryForm* form = OpenWhole();
        ChooseSkin(form, skin);
        auto* open = Get<TControl>(form, "OpenDialog");
        auto* answer = Get<TLabel>(form, "DialogAnswer");
        ASSERT_TRUE(open && answer);
        EXPECT_EQ(answer->Caption(), "No answer yet");
        ClickThenKeys(open, {VK_ESCAPE});
        EXPECT_EQ(answer->Caption(), "The dialog was cancelled");
        // The keys go to the gallery again, not to the hidden dialog.
        EXPECT_TRUE(IsWindowVisible(GetFocus()));
        ClickThenKeys(open, {VK_RETURN});
        EXPECT_EQ(answer->Caption(), "The dialog said OK");
        // Each answer closed and freed its dialog: no other form is left.
        EXPECT_EQ(form->FindComponent("GalleryDialog"), nullptr);
        EXPECT_TRUE(form->Enabled());
        delete form;
        PumpUntilIdle();
    }
}

TEST_F(DemoTabsDialog, TheDialogCentresOnTheGalleryInTheGallerysSkin) {
    TGalleryForm* form = OpenWhole();
    for (const char* skin : {"SkinLight", "SkinNone"}) {
        SCOPED_TRACE(skin);
        ChooseSkin(form, skin);
        TForm* d = NewGalleryDialog(form);
        TRect shownAt;
        bool galleryEnabled = true;
        Integer activations = 0;
        d->OnActivate = [&](TObject*) {
            ++activations;
            shownAt = d->BoundsRect();
            galleryEnabled = IsWindowEnabled(form->Handle()) != FALSE;
        };
        TGesture g;
        g.Key(VK_ESCAPE);
        EXPECT_EQ(d->ShowModal(), mrCancel);
        EXPECT_FALSE(galleryEnabled);
        // Once: closed, the dialog hands the focus back to the gallery and
        // is not activated again while hidden.
        EXPECT_EQ(activations, 1);
        EXPECT_TRUE(IsWindowVisible(GetFocus()));
        EXPECT_EQ(GetParentForm(FindControl(GetFocus())), form);
        const TRect g0 = form->BoundsRect();
        EXPECT_EQ(Centre(shownAt).X, Centre(g0).X);
        EXPECT_NEAR(Centre(shownAt).Y, Centre(g0).Y, 1);
        // The frame is the skin's when the gallery has one.
        EXPECT_EQ(GetNorvaneComponent(d) != nullptr, std::string(skin) != "SkinNone");
        delete d;
    }
}

} // namespace
} // namespace kx::test
