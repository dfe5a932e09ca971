// The gallery's Dialogs section used as a user uses it: a button opens its
// message box, the keys answer it, and the answer shows; in each of the
// gallery's skins.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "controls/SkinCtrlsLabel.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoDialogs : public GalleryFixture {
protected:
    DemoDialogs() { page_ = gpDialogs; }

protected:
    void ChooseSkin(TGalleryForm* form, const char* name) {
        const TRect r = ScreenRectOf(form, name);
        Click(r.Left + 8, Centre(r).Y);
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    }
    // The click and the keys after it are queued together, so that the
    // modal loop the click starts takes the keys.
    static void ClickThenKeys(TControl* c, std::initializer_list<UINT> keys) {
        const TPoint p = Centre(ScreenRectOf(c));
        TGesture g;
        g.MoveTo(p.X, p.Y).Press().Release();
        for (UINT k : keys) g.Key(k);
        g.Run();
        PumpUntilIdle();
    }
};

TEST_F(DemoDialogs, EachMessageBoxOpensAndItsAnswerShows) {
    struct TCase {
        const char* Button;
        UINT Key;
        const char* Answer;
    };
    const TCase cases[] = {
        {"MessageInformation", VK_RETURN, "Information: modal result 1"},
        {"MessageConfirm", VK_ESCAPE, "Confirm: modal result 2"},
        {"MessageError", VK_RETURN, "Error: modal result 4"},
        {"MessageShowAgain", VK_RETURN, "Show again: modal result 1"},
    };
    for (const char* skin : {"SkinLight", "SkinDark", "SkinNone"}) {
        SCOPED_TRACE(skin);
        TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
        ChooseSkin(form, skin);
        auto* answer = dynamic_cast<TkxSkinStdLabel*>(form->Find("MessageAnswer"));
        ASSERT_NE(answer, nullptr);
        const Integer forms = Screen()->FormCount();
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Button);
            TControl* open = form->Find(c.Button);
            ASSERT_NE(open, nullptr);
            ClickThenKeys(open, {c.Key});
            EXPECT_EQ(answer->Caption(), c.Answer);
            EXPECT_EQ(Screen()->FormCount(), forms) << "the message form is freed";
        }
        TControl* input = form->Find("OpenInputDialog");
        ASSERT_NE(input, nullptr);
        ClickThenKeys(input, {VK_RETURN});
        EXPECT_EQ(answer->Caption(), "Input: Ann");
        ClickThenKeys(input, {VK_ESCAPE});
        EXPECT_EQ(answer->Caption(), "Input: cancelled");
        delete form;
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
