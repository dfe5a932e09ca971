// The gallery's section of the progress, find, replace and font dialogs as
// a user uses it, in each of the gallery's skins: each button opens its
// dialog, the mouse and keys answer it, and the answer shows.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoDialogsMore : public GalleryFixture {
protected:
    DemoDialogsMore() { page_ = gpDialogs; }
    void ChooseSkin(TGalleryForm* form, const char* name) {
        const TRect r = ScreenRectOf(form, name);
        Click(r.Left + 8, Centre(r).Y);
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    }
    void Press(TGalleryForm* form, const char* name) {
        const TPoint p = Centre(ScreenRectOf(form, name));
        Click(p.X, p.Y);
        PumpUntilIdle();
    }
};

TEST_F(DemoDialogsMore, EachDialogOpensAnswersAndCloses) {
    for (const char* skin : {"SkinLight", "SkinDark", "SkinNone"}) {
        SCOPED_TRACE(skin);
        TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
        ChooseSkin(form, skin);
        auto* answer = dynamic_cast<TkxSkinStdLabel*>(form->Find("MoreDialogsAnswer"));
        ASSERT_NE(answer, nullptr);
        const Integer forms = Screen()->FormCount();

        // The progress window works on the clock and closes at the end.
        auto* progress = dynamic_cast<TkxSkinProgressDialog*>(form->FindComponent("SkinProgressDialog"));
        ASSERT_NE(progress, nullptr);
        Press(form, "OpenProgressDialog");
        EXPECT_TRUE(progress->Running());
        EXPECT_EQ(answer->Caption(), "Progress: working");
        Advance(150 * 21);
        PumpUntilIdle();
        EXPECT_FALSE(progress->Running());
        EXPECT_EQ(answer->Caption(), "Progress: done");
        // Cancelled by Escape half way.
        Press(form, "OpenProgressDialog");
        Advance(150 * 10);
        KeyDown(VK_ESCAPE);
        KeyUp(VK_ESCAPE);
        PumpUntilIdle();
        EXPECT_EQ(answer->Caption(), "Progress: cancelled");
        EXPECT_EQ(Screen()->FormCount(), forms);

        // Find: typed text and Enter ask for the next match; Escape closes.
        auto* find = dynamic_cast<TkxSkinFindDialog*>(form->FindComponent("SkinFindDialog"));
        ASSERT_NE(find, nullptr);
        find->SetFindText("");
        Press(form, "OpenFindDialog");
        ASSERT_NE(find->Form(), nullptr);
        Type("skin");
        KeyDown(VK_RETURN);
        KeyUp(VK_RETURN);
        PumpUntilIdle();
        EXPECT_EQ(answer->Caption(), "Find: \"skin\" down");
        KeyDown(VK_ESCAPE);
        KeyUp(VK_ESCAPE);
        PumpUntilIdle();
        EXPECT_EQ(find->Form(), nullptr);
        EXPECT_EQ(answer->Caption(), "Find: closed");

        // Replace All, then the Close button.
        auto* replace = dynamic_cast<TkxSkinReplaceDialog*>(form->FindComponent("SkinReplaceDialog"));
        ASSERT_NE(replace, nullptr);
        Press(form, "OpenReplaceDialog");
        ASSERT_NE(replace->Form(), nullptr);
        const TPoint all = Centre(ScreenRectOf(replace->ReplaceAllButton));
        Click(all.X, all.Y);
        PumpUntilIdle();
        EXPECT_EQ(answer->Caption(), "Replace: \"grey\" with \"gray\" everywhere");
        const TPoint close = Centre(ScreenRectOf(replace->CloseButton));
        Click(close.X, close.Y);
        PumpUntilIdle();
        EXPECT_EQ(answer->Caption(), "Replace: closed");

        // The font dialog runs modally: the click and the key are queued together.
        const TPoint open = Centre(ScreenRectOf(form, "OpenFontDialog"));
        TGesture g;
        g.MoveTo(open.X, open.Y).Press().Release().Key(VK_ESCAPE);
        g.Run();
        PumpUntilIdle();
        EXPECT_EQ(answer->Caption(), "Font: cancelled");
        EXPECT_EQ(Screen()->FormCount(), forms) << "every dialog's window is freed";
        delete form;
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
