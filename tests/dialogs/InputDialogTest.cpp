/*
 * Checks the one-line input dialog by typing and clicking in its live modal window, along with the
 * character set tables that the script box uses. WhenModal registers the steps first, then
 * InputQuery or InputBox blocks until those steps close the window. The dialog's edit and buttons
 * are found by searching the form's child controls by type, so the tests depend on the order in
 * which the form holds them.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "platform/rtl/Numbers.h"
#include "skindata/SkinDataResStr.h"

namespace kx::test {
namespace {

// Looks at direct children only, in the form's own order, and gives null if none has the type, so
// callers that aren't sure must check.
template <class C> C* FirstOf(TWinControl* Form) {
    for (Integer i = 0; i < Form->ControlCount(); ++i)
        if (auto* c = dynamic_cast<C*>(Form->Controls(i))) return c;
    return nullptr;
}

// The order of the form's controls is kept, and the tests rely on it: entry 0 is OK and entry 1 is
// Cancel.
std::vector<TkxSkinButton*> ButtonsOf(TWinControl* Form) {
    std::vector<TkxSkinButton*> v;
    for (Integer i = 0; i < Form->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TkxSkinButton*>(Form->Controls(i))) v.push_back(b);
    return v;
}

class InputDialog : public DialogFixture {
protected:
    TkxSkinInputDialog* D = nullptr;
    void SetUp() override {
        DialogFixture::SetUp();
        D = new TkxSkinInputDialog(Application());
    }
};

// The lookups never fail. An unknown character set such as 3 gives index 1, and the indexes -1 and
// 19 give character set 1, which is DEFAULT_CHARSET. The table isn't in numeric order: entry 16 is
// 204 and entry 17 is 77.
TEST_F(InputDialog, CharacterSetTables) {
    EXPECT_EQ(CharSetToScriptIndex(204), 16);
    EXPECT_EQ(CharSetToScriptIndex(3), 1);
    EXPECT_EQ(CharSetToScriptIndex(186), 18);
    EXPECT_EQ(ScriptIndexToCharSet(-1), 1);
    EXPECT_EQ(ScriptIndexToCharSet(17), 77);
    EXPECT_EQ(ScriptIndexToCharSet(19), 1);
    EXPECT_STREQ(CharSetNames[16], "RUSSIAN_CHARSET");
}

// Escape and the Cancel button leave Value alone; OK takes the edit's text
// as it is, typed over (the text starts selected), unchanged or emptied.
TEST_F(InputDialog, AnswersByKeyAndButton) {
    struct TCase {
        const char* Name;
        std::function<void(TCustomForm*)> Steps;
        bool Result;
        const char* Value;
    };
    const TCase cases[] = {
        {"escape", [](TCustomForm*) { Type("typed"); Key(VK_ESCAPE); }, false, "start"},
        {"cancel button", [](TCustomForm* f) { Type("typed"); ClickControl(ButtonsOf(f)[1]); }, false, "start"},
        {"enter unchanged", [](TCustomForm*) { Key(VK_RETURN); }, true, "start"},
        {"typed over", [](TCustomForm*) { Type("new"); Key(VK_RETURN); }, true, "new"},
        {"emptied", [](TCustomForm* f) { Key(VK_DELETE); ClickControl(ButtonsOf(f)[0]); }, true, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // InputQuery takes this variable as the starting text and writes the answer back to it, so
        // every case needs a fresh one.
        String value = "start";
        WhenModal(c.Steps);
        EXPECT_EQ(D->InputQuery("Name", "Your name:", value), c.Result);
        EXPECT_EQ(value, c.Value);
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
}

// InputBox returns just a text, so a caller can't tell a cancelled run from one where the default
// was accepted.
TEST_F(InputDialog, InputBoxGivesTheDefaultUnlessOK) {
    WhenModal([](TCustomForm*) { Type("x"); Key(VK_ESCAPE); });
    EXPECT_EQ(D->InputBox("C", "P", "dflt"), "dflt");
    WhenModal([](TCustomForm*) { Type("x"); Key(VK_RETURN); });
    EXPECT_EQ(D->InputBox("C", "P", "dflt"), "x");
}

TEST_F(InputDialog, TheEditTakesAtMost255Characters) {
    WhenModal([](TCustomForm* f) {
        // Of the 300 characters typed, the edit keeps 255, and the same 255 must come back through
        // the variable.
        Type(String(300, 'a'));
        EXPECT_EQ(FirstOf<TkxSkinEdit>(static_cast<TWinControl*>(f))->Text().size(), 255u);
        Key(VK_RETURN);
    });
    String v;
    EXPECT_TRUE(D->InputQuery("C", "P", v));
    EXPECT_EQ(v.size(), 255u);
}

// The layout in dialog units of the form's measured character size, and a
// long prompt wrapping and pushing the edit and the buttons down.
TEST_F(InputDialog, LayoutInDialogUnits) {
    for (const char* prompt : {"Short", "A prompt long enough to wrap onto more than one line of the label, "
                                        "since it is far wider than the hundred and sixty-four units"}) {
        SCOPED_TRACE(prompt);
        WhenModal([prompt](TCustomForm* f) {
            // A dialog unit is a quarter of the average character width across and an eighth of
            // the character height down. With a character of 6 by 13 the client width is 180 * 6 /
            // 4 = 270, and a button is 14 * 13 / 8 = 22.75 high, which MulDiv rounds to 23.
            TPoint c = MeasureDialogCharSize(f->Canvas());
            // An independent measure: 52 letters in one piece.
            SIZE sz{};
            GetTextExtentPoint32(f->Canvas()->Handle(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                                 &sz);
            EXPECT_EQ(c.X, sz.cx / 52);
            EXPECT_EQ(c.Y, sz.cy);
            auto* w = static_cast<TWinControl*>(f);
            auto* label = FirstOf<TkxSkinStdLabel>(w);
            auto* edit = FirstOf<TkxSkinEdit>(w);
            ASSERT_TRUE(label && edit);
            EXPECT_EQ(f->ClientWidth(), MulDiv(180, c.X, 4));
            EXPECT_EQ(label->Left(), MulDiv(8, c.X, 4));
            EXPECT_EQ(label->Top(), MulDiv(8, c.Y, 8));
            // The label may be narrower than 164 units but not wider; with 8 units on both sides
            // that fills the 180 of the window.
            EXPECT_LE(label->Width(), MulDiv(164, c.X, 4));
            // Picks out the long prompt, as "Short" has 5 characters. A label clearly taller than
            // one line proves that the text wrapped.
            if (String(prompt).size() > 10) { EXPECT_GT(label->Height(), c.Y + 2); }
            EXPECT_EQ(edit->Left(), label->Left());
            // Each position builds on the real height of the control above, so a wrapped label
            // moves the edit, the buttons and the bottom edge together.
            EXPECT_EQ(edit->Top(), label->Top() + label->Height() + 5);
            EXPECT_EQ(edit->Width(), MulDiv(164, c.X, 4));
            const auto b = ButtonsOf(w);
            ASSERT_EQ(b.size(), 2u);
            const Integer top = edit->Top() + edit->Height() + 15;
            // The buttons span units 38 to 88 and 92 to 142, which is centred in 180, and the
            // extra 3 pixels each way widen the gap between them.
            EXPECT_EQ(b[0]->BoundsRect(), Bounds(MulDiv(38, c.X, 4) - 3, top, MulDiv(50, c.X, 4), MulDiv(14, c.Y, 8)));
            EXPECT_EQ(b[1]->BoundsRect(), Bounds(MulDiv(92, c.X, 4) + 3, top, MulDiv(50, c.X, 4), MulDiv(14, c.Y, 8)));
            EXPECT_TRUE(b[0]->Default());
            EXPECT_TRUE(b[1]->Cancel());
            EXPECT_EQ(f->ClientHeight(), top + MulDiv(14, c.Y, 8) + 13);
            Key(VK_ESCAPE);
        });
        String v;
        D->InputQuery("C", prompt, v);
    }
}

TEST_F(InputDialog, AMissingKeyGivesAnOKButtonWithoutCaption) {
    auto* sd = NewSkin(Application());
    auto* rs = new TkxResourceStrData(Application());
    // With the preset strings cleared and only the Cancel text added, OK has no entry and must
    // show an empty caption, not a built-in one.
    rs->ResStrings()->Clear();
    rs->ResStrings()->Add("MSG_BTN_CANCEL=Back");
    sd->SetResourceStrData(rs);
    D->SetCtrlSkinData(sd);
    WhenModal([](TCustomForm* f) {
        const auto b = ButtonsOf(static_cast<TWinControl*>(f));
        EXPECT_EQ(b[0]->Caption(), "");
        EXPECT_EQ(b[1]->Caption(), "Back");
        Key(VK_ESCAPE);
    });
    String v;
    D->InputQuery("C", "P", v);
}

} // namespace
} // namespace kx::test
