/*
 * Types, pastes and sends editing messages to TMaskEdit and checks what the mask makes of them:
 * the displayed text with its literals and blanks, the text handed to the program, the caret and
 * the validation. The masks' separators come from the shared format settings, so the fixture puts
 * default settings in place for each test and restores the saved ones afterwards. Keys go to the
 * focused control, so an edit is given its window and the focus before anything is typed.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/Mask.h"
#include "platform/rtl/FormatSettings.h"

namespace kx::test {
namespace {

class MaskEdits : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    TFormatSettings Saved;
    void SetUp() override {
        ControlsFixture::SetUp();
        // The copy must be taken before the defaults overwrite the shared settings, or there would
        // be nothing to restore.
        Saved = FormatSettings();
        FormatSettings() = TFormatSettings{};
        Form = NewForm({0, 0, 400, 300});
    }
    void TearDown() override {
        // Tests may change the shared settings freely; this keeps such a change from reaching the
        // tests that run later.
        FormatSettings() = Saved;
        ControlsFixture::TearDown();
    }
    TMaskEdit* NewMaskEdit(const char* mask) {
        auto* e = new TMaskEdit(Form);
        e->SetParent(Form);
        e->SetBoundsRect({10, 10, 210, 35});
        e->SetEditMask(mask);
        PumpUntilIdle();
        e->SetFocus();
        PumpUntilIdle();
        // Done after focusing, so that typing begins at the first position whatever selection the
        // focus left.
        SendMessage(e->Handle(), EM_SETSEL, 0, 0);
        return e;
    }
};

struct TMaskCase {
    // Three parts split by semicolons: the pattern, 1 or 0 for keeping the literals in Text or
    // leaving them out, and the character shown for an open position.
    const char* Mask;
    const char* Typed; // "\b" is Backspace
    const char* EditText;
    // With literals kept, open positions read as spaces: "05/03/____" gives "05/03/" and four
    // spaces. Without them, "12:34" gives "1234".
    const char* Text;
    // Whether the required positions are filled. "-5_" passes under "#99" because a 9 is optional,
    // while "12_" fails under "000".
    bool Valid;
};

TEST_F(MaskEdits, TypedKeysAsTheTableSays) {
    const TMaskCase cases[] = {
        {"!99/99/0000;1;_", "05032024", "05/03/2024", "05/03/2024", true},
        {"!99/99/0000;1;_", "0503", "05/03/____", "05/03/    ", false},
        {"00:00;0;_", "1234", "12:34", "1234", true},
        {"LL-000;0;*", "ab123", "ab-123", "ab123", true},
        {">LL-000;1;_", "ab1", "AB-1__", "AB-1  ", false},
        {"<LL>L;1;_", "ABc", "abC", "abC", true},
        {"000;1;_", "1a2", "12_", "12 ", false},
        {"\\(000\\);1;_", "123", "(123)", "(123)", true},
        {"aaaa;0;_", "x1", "x1__", "x1", true},
        {"#99;1;_", "-5", "-5_", "-5 ", true},
        {"00-00;1;_", "1234\b\b9", "12-9_", "12-9 ", false},
        {"CCC;0;_", "a!?", "a!?", "a!?", true},
        {"0000;1;_", "12345", "1234", "1234", true},
    };
    for (const TMaskCase& c : cases) {
        TMaskEdit* e = NewMaskEdit(c.Mask);
        ClearMessageBeeps();
        Type(c.Typed);
        // A key that does not fit is dropped and the position waits for the next: "1a2" under
        // "000" gives "12_".
        EXPECT_EQ(e->EditText(), c.EditText) << c.Mask << " typing " << c.Typed;
        EXPECT_EQ(e->Text(), c.Text) << c.Mask << " typing " << c.Typed;
        Integer pos = -1;
        EXPECT_EQ(e->Validate(e->EditText(), pos), c.Valid) << c.Mask << " typing " << c.Typed;
        delete e;
    }
}

TEST_F(MaskEdits, RefusedKeysBeepAndLiteralsArePassedOver) {
    TMaskEdit* e = NewMaskEdit("00/00;1;_");
    ClearMessageBeeps();
    Type("x");
    EXPECT_EQ(MessageBeeps().size(), 1u);
    EXPECT_EQ(e->EditText(), "__/__");
    Type("12");
    // The second digit fills position 1; position 2 holds the slash, so the caret goes on to 3.
    EXPECT_EQ(e->SelStart(), 3) << "the caret passed over the separator";
    Type("3");
    KeyDown(VK_LEFT);
    KeyUp(VK_LEFT);
    KeyDown(VK_LEFT);
    KeyUp(VK_LEFT);
    EXPECT_NE(e->SelStart(), 2) << "the caret does not rest on a literal";
    // Delete blanks the position instead of closing up the text.
    SendMessage(e->Handle(), EM_SETSEL, 0, 0);
    KeyDown(VK_DELETE);
    KeyUp(VK_DELETE);
    // Only the first digit is blanked; the 2 stays at its own position and does not move left.
    EXPECT_EQ(e->EditText(), "_2/3_");
    SendMessage(e->Handle(), EM_SETSEL, 0, 5);
    SendMessage(e->Handle(), WM_CLEAR, 0, 0);
    // Clearing the whole selection blanks the digits but leaves the slash.
    EXPECT_EQ(e->EditText(), "__/__");
    EXPECT_TRUE(e->CanUndo());
}

TEST_F(MaskEdits, TextSetsTheEditTextAndSeparatorsFollowTheLocale) {
    TFormatSettings fs;
    fs.DateSeparator = ".";
    fs.TimeSeparator = "-";
    // Set before the edits are created, so their masks pick up these separators: the slash shows
    // as a dot and the colon as a hyphen.
    FormatSettings() = fs;
    TMaskEdit* e = NewMaskEdit("99/99/0000;1;_");
    e->SetText("24.12.2025");
    EXPECT_EQ(e->EditText(), "24.12.2025");
    EXPECT_EQ(e->Text(), "24.12.2025");
    TMaskEdit* t = NewMaskEdit("!90:00;0;_");
    t->SetText("930");
    EXPECT_EQ(t->EditText(), "_9-30") << "leading blanks for the optional position";
    EXPECT_EQ(t->Text(), "930");
    // Text set before the window exists is kept.
    auto* early = new TMaskEdit(Form);
    early->SetEditMask("000;0;_");
    early->SetText("7");
    early->SetParent(Form);
    PumpUntilIdle();
    EXPECT_EQ(early->EditText(), "7__");
}

TEST_F(MaskEdits, PasteAndModifiedAndReadOnly) {
    TMaskEdit* e = NewMaskEdit("000-000;0;_");
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardText("12-3x4");
    CloseClipboard();
    e->PasteFromClipboard();
    // The pasted text is fitted to the mask character by character: 1, 2 and 3 fill the first
    // group despite the hyphen between them, x is dropped, and 4 opens the second group.
    EXPECT_EQ(e->EditText(), "123-4__");
    EXPECT_TRUE(e->Modified());
    // Reset so that the last check can show the refused key and the refused clear did not mark the
    // edit as modified.
    e->SetModified(false);
    e->SetReadOnly(true);
    Type("9");
    SendMessage(e->Handle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(e->EditText(), "123-4__");
    EXPECT_FALSE(e->Modified());
}

class TLenientMaskEdit : public TMaskEdit {
public:
    using TMaskEdit::TMaskEdit;
    int Checked = 0;
    // Counts the call and does not pass it on, so an open mask raises nothing and the focus can
    // leave.
    void ValidateEdit() override { ++Checked; }
};

TEST_F(MaskEdits, ValidateEditRaisesForAnOpenMaskUnlessOverridden) {
    TMaskEdit* e = NewMaskEdit("00:00;1;_");
    Type("1");
    try {
        e->ValidateEdit();
        // Reached only if no exception came, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "an open mask raises";
    } catch (const EDBEditError&) {
        EXPECT_EQ(e->SelStart(), 1) << "the caret goes to the first open position";
    }
    // Continues from the caret the failed validation placed at position 1, which completes the
    // mask as 12:34.
    Type("234");
    EXPECT_NO_THROW(e->ValidateEdit());

    auto* lenient = new TLenientMaskEdit(Form);
    lenient->SetParent(Form);
    lenient->SetTop(50);
    lenient->SetEditMask("00:00;1;_");
    PumpUntilIdle();
    lenient->SetFocus();
    PumpUntilIdle();
    Type("1");
    e->SetFocus(); // leaving a modified masked edit validates it
    PumpUntilIdle();
    EXPECT_EQ(lenient->Checked, 1);
    EXPECT_TRUE(e->Focused());
}

} // namespace
} // namespace kx::test
