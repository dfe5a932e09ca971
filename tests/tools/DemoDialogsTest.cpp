// The gallery's Dialogs section used as a user uses it: a button opens its
// message box, the keys answer it, and the answer shows; in each of the
// gallery's skins.
#include <gtest/gtest.h>

#include <functional>

#include "GalleryFixture.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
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
    // Steps on a fresh gallery in each of its skins, with the label where
    // the section tells the answers.
    void InEachSkin(const std::function<void(TGalleryForm*, TkxSkinStdLabel*)>& Steps) {
        for (const char* skin : {"SkinLight", "SkinDark", "SkinNone"}) {
            SCOPED_TRACE(skin);
            TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
            ChooseSkin(form, skin);
            auto* answer = dynamic_cast<TkxSkinStdLabel*>(form->Find("MessageAnswer"));
            ASSERT_NE(answer, nullptr);
            Steps(form, answer);
            delete form;
            PumpUntilIdle();
        }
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
    InEachSkin([&](TGalleryForm* form, TkxSkinStdLabel* answer) {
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
    });
}

// The password, confirm and select-value dialogs open from their buttons in
// each skin and answer Enter (OK) and Escape (Cancel); the password never
// shows in the answer. The text dialog's memo keeps those keys, so its
// buttons are clicked.
TEST_F(DemoDialogs, TheTextAndPasswordDialogsOpenAndAnswerTheirKeys) {
    struct TCase {
        const char* Button;
        std::initializer_list<UINT> Keys;
        const char* Answer;
    };
    const TCase cases[] = {
        {"OpenPasswordDialog", {VK_TAB, 'S', 'E', 'C', VK_RETURN}, "Password: ann, 3 characters"},
        {"OpenPasswordDialog", {VK_ESCAPE}, "Password: cancelled"},
        {"OpenConfirmDialog", {'A', VK_TAB, 'A', VK_RETURN}, "Confirm: the entries match"},
        {"OpenConfirmDialog", {'A', VK_TAB, 'B', VK_RETURN}, "Confirm: the entries differ"},
        {"OpenSelectValueDialog", {VK_RETURN}, "Select: Dark"},
        {"OpenSelectValueDialog", {VK_DOWN, VK_RETURN}, "Select: Built in"},
        {"OpenSelectValueDialog", {VK_ESCAPE}, "Select: cancelled"},
    };
    InEachSkin([&](TGalleryForm* form, TkxSkinStdLabel* answer) {
        const Integer forms = Screen()->FormCount();
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Answer);
            TControl* open = form->Find(c.Button);
            ASSERT_NE(open, nullptr);
            ClickThenKeys(open, c.Keys);
            EXPECT_EQ(answer->Caption(), c.Answer);
            EXPECT_EQ(Screen()->FormCount(), forms) << "the dialog's form is freed";
        }
        auto* text = dynamic_cast<TkxSkinTextDialog*>(form->FindComponent("SkinTextDialog"));
        ASSERT_NE(text, nullptr);
        for (Integer button : {0, 1}) {
            bool clicked = false;
            Application()->OnIdle = [text, button, &clicked](TObject*, bool&) {
                if (clicked || !text->Form() || !text->Form()->Visible()) return;
                clicked = true;
                std::vector<TkxSkinButton*> buttons;
                for (Integer i = 0; i < text->Form()->ComponentCount(); ++i)
                    if (auto* b = dynamic_cast<TkxSkinButton*>(text->Form()->Components(i))) buttons.push_back(b);
                const TPoint p = Centre(ScreenRectOf(buttons[button]));
                Click(p.X, p.Y);
            };
            const TPoint open = Centre(ScreenRectOf(form, "OpenTextDialog"));
            Click(open.X, open.Y);
            PumpUntilIdle();
            Application()->OnIdle = nullptr;
            EXPECT_EQ(answer->Caption(), button == 0 ? "Text: 2 lines" : "Text: cancelled");
            EXPECT_EQ(Screen()->FormCount(), forms);
        }
    });
}

} // namespace
} // namespace kx::test
