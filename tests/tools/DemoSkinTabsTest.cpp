// The gallery's section of the skinned page control, tab control and
// scroll box, used as a user uses it: tabs clicked, pages turned with the
// keys and the wheel, a page closed by its tab's cross, the scroll box's
// picture moved by its bar; in the skin and in the built-in look.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/SkinScrollBox.h"
#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrlsLabel.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoSkinTabs : public GalleryFixture, public ::testing::WithParamInterface<const char*> {
protected:
    DemoSkinTabs() { page_ = gpBars; }
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height); }
    template <typename T> T* Get(TGalleryForm* form, const String& name) {
        auto* c = dynamic_cast<T*>(form->Find(GetParam() + name));
        EXPECT_NE(c, nullptr) << name;
        if (c) ShowItsPage(c);
        return c;
    }
    static void ClickAt(TWinControl* c, const TPoint& p) {
        const TPoint s = c->ClientToScreen(p);
        Click(s.X, s.Y);
        PumpUntilIdle();
    }
};

TEST_P(DemoSkinTabs, PagesTurnByClickKeysAndWheelAndCloseByTheirCross) {
    TGalleryForm* form = OpenWhole();
    auto* pages = Get<TkxSkinPageControl>(form, "Pages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->SkinData() != nullptr, String(GetParam()) == "Skin");
    ASSERT_EQ(pages->ActivePageIndex(), 0);
    ClickAt(pages, Centre(pages->GetItemRect(1)));
    ASSERT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(Get<TkxSkinStdLabel>(form, "PageTextView")->Visible());
    KeyDown(VK_CONTROL);
    KeyDown(VK_TAB);
    KeyUp(VK_TAB);
    KeyUp(VK_CONTROL);
    PumpUntilIdle();
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    // The wheel turns back, and stops at the first page.
    for (Integer expected : {1, 0, 0}) {
        Wheel(WHEEL_DELTA);
        PumpUntilIdle();
        EXPECT_EQ(pages->ActivePageIndex(), expected);
    }
    // The cross on the selected tab closes its page: the tab goes.
    TTabSheet* general = pages->Pages(0);
    const TRect item = pages->GetItemRect(0);
    const TRect cross = static_cast<TkxSkinTabSheet*>(general)->CloseState().ButtonRect;
    ASSERT_FALSE(IsRectEmpty(cross));
    const TPoint at{item.Left + Centre(cross).X, item.Top + Centre(cross).Y};
    const TPoint s = pages->ClientToScreen(at);
    Move(s.X, s.Y);
    PumpUntilIdle();
    ClickAt(pages, at);
    EXPECT_FALSE(general->TabVisible());
    EXPECT_EQ(pages->VisibleTabCount(), 2);
}

TEST_P(DemoSkinTabs, TabsChooseTheirCaptionAndTheBoxScrollsItsPicture) {
    TGalleryForm* form = OpenWhole();
    auto* tabs = Get<TkxSkinTabControl>(form, "Tabs");
    auto* choice = Get<TkxSkinStdLabel>(form, "TabChoice");
    ASSERT_TRUE(tabs && choice);
    EXPECT_EQ(choice->Caption(), "The tab chosen: Two");
    ClickAt(tabs, Centre(tabs->GetItemRect(2)));
    EXPECT_EQ(tabs->TabIndex(), 2);
    EXPECT_EQ(choice->Caption(), "The tab chosen: Three");

    auto* box = Get<TkxSkinScrollBox>(form, "ScrollBox");
    auto* image = Get<TImage>(form, "ScrollImage");
    ASSERT_TRUE(box && image);
    ASSERT_TRUE(box->VScrollBar()->Visible());
    ASSERT_TRUE(box->HScrollBar()->Visible());
    EXPECT_EQ(box->VScrollBar()->Max(), image->Height() - 1);
    // A press on the bar's track below its thumb pages down, and the
    // picture moves up by as much.
    TkxSkinScrollBar* bar = box->VScrollBar();
    ClickAt(bar, TPoint{bar->Width() / 2, bar->Height() - 24});
    EXPECT_GT(bar->Position(), 0);
    EXPECT_EQ(image->Top(), -bar->Position());
}

INSTANTIATE_TEST_SUITE_P(BothLooks, DemoSkinTabs, ::testing::Values("Skin", "Plain"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
} // namespace kx::test
