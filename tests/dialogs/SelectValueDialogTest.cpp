/*
 * Runs a dialog that offers a list in a combo box and checks what it answers, what it leaves alone
 * and where its controls stand. The fixture gives a test a dialog with five values. The user's
 * steps go to WhenModal first and Execute is called after it, because Execute returns once those
 * steps have closed the dialog. The choice comes back through the index argument, and the boolean
 * tells whether it was accepted.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"

namespace kx::test {
namespace {

// Gathers the components of Owner that are a C or derived from it, in the order of Components. The
// tests lean on that order: button 0 is OK and button 1 is Cancel.
template <class C> std::vector<C*> AllOf(TComponent* Owner) {
    std::vector<C*> v;
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<C*>(Owner->Components(i))) v.push_back(c);
    return v;
}

class SelectValueDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        D = new TkxSkinSelectValueDialog(Application());
        TStringList values;
        for (const char* v : {"red", "green", "blue", "cyan", "black"}) values.Add(v);
        // values dies when SetUp returns, yet the tests still count five items later, so the
        // dialog has to hold its own copy of the strings.
        D->SetSelectValues(&values);
    }
    TkxSkinSelectValueDialog* D = nullptr;
};

TEST_F(SelectValueDialog, InitialValues) {
    TkxSkinSelectValueDialog d(nullptr);
    EXPECT_EQ(d.DefaultValue(), -1);
    EXPECT_EQ(d.ComboboxSkinDataName(), "combobox");
    EXPECT_EQ(d.LabelSkinDataName(), "stdlabel");
    EXPECT_EQ(d.ButtonSkinDataName(), "button");
    EXPECT_EQ(d.SelectValues()->Count(), 0);
    EXPECT_EQ(d.DefaultComboBoxFont()->Name(), "Tahoma");
    TClass c = GetClass("TkxSkinSelectValueDialog");
    ASSERT_NE(c, nullptr);
    for (const char* p : {"ComboboxSkinDataName", "SelectValues", "DefaultValue", "DefaultComboBoxFont",
                          "DefaultLabelFont", "DefaultButtonFont", "LabelSkinDataName", "UseSkinFont"})
        EXPECT_NE(c->FindProperty(p), nullptr) << p;
}

// The first highlight is DefaultValue whatever ValueIndex held; OK answers
// the combo box's position, Cancel and Escape leave ValueIndex alone.
TEST_F(SelectValueDialog, AnswersByKeyAndButton) {
    struct TCase {
        const char* Name;
        Integer Default;
        std::function<void(TCustomForm*)> Steps;
        bool Result;
        Integer Index;
    };
    // The positions run from red at 0 to black at 4. With the default at 2, one Down moves to 3
    // and Enter answers 3. A default of 9 lies past 4, so nothing is highlighted and OK answers
    // -1.
    const TCase cases[] = {
        {"none chosen", -1, [](TCustomForm*) { Key(VK_RETURN); }, true, -1},
        {"default kept", 2, [](TCustomForm* f) { ClickControl(AllOf<TkxSkinButton>(f)[0]); }, true, 2},
        {"another chosen", 2, [](TCustomForm*) { Key(VK_DOWN); Key(VK_RETURN); }, true, 3},
        {"escape", 2, [](TCustomForm*) { Key(VK_DOWN); Key(VK_ESCAPE); }, false, 7},
        {"cancel", 2, [](TCustomForm* f) { ClickControl(AllOf<TkxSkinButton>(f)[1]); }, false, 7},
        {"default past the end", 9, [](TCustomForm*) { Key(VK_RETURN); }, true, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        D->SetDefaultValue(c.Default);
        // 7 is no position in a list of five, so finding it again after Cancel or Escape shows
        // that index was not written.
        Integer index = 7;
        WhenModal(c.Steps);
        EXPECT_EQ(D->Execute("Colour", "Pick one:", index), c.Result);
        EXPECT_EQ(index, c.Index);
        EXPECT_EQ(D->DefaultValue(), c.Default);
        EXPECT_EQ(D->SelectValues()->Count(), 5);
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
}

TEST_F(SelectValueDialog, AnEmptyListGivesNoChoice) {
    D->SetSelectValues(nullptr);
    D->SetDefaultValue(0);
    WhenModal([](TCustomForm* f) {
        EXPECT_EQ(AllOf<TkxSkinComboBox>(f)[0]->Items()->Count(), 0);
        // Down has nothing to move to, so the position stays -1 instead of becoming 0, and Enter
        // still accepts.
        Key(VK_DOWN);
        Key(VK_RETURN);
    });
    Integer index = 4;
    EXPECT_TRUE(D->Execute("C", "P", index));
    EXPECT_EQ(index, -1);
}

// The input dialog's layout with the combo box in place of the edit; a long
// prompt stays on one line, cut at the label's maximum width.
TEST_F(SelectValueDialog, LayoutInDialogUnits) {
    for (const char* prompt : {"Short", "A prompt far too long for one line of a hundred and sixty-four units, "
                                        "which is not wrapped but cut"}) {
        SCOPED_TRACE(prompt);
        WhenModal([](TCustomForm* f) {
            // A horizontal unit is a quarter of c.X and a vertical one an eighth of c.Y, while the
            // gaps of 5, 15 and 13 are plain pixels. With c.X at 6 the form is 180 x 6 / 4 = 270
            // wide.
            const TPoint c = MeasureDialogCharSize(f->Canvas());
            auto* label = AllOf<TkxSkinStdLabel>(f)[0];
            auto* combo = AllOf<TkxSkinComboBox>(f)[0];
            EXPECT_EQ(f->ClientWidth(), MulDiv(180, c.X, 4));
            EXPECT_EQ(label->Left(), MulDiv(8, c.X, 4));
            EXPECT_EQ(label->Top(), MulDiv(8, c.Y, 8));
            EXPECT_LE(label->Width(), MulDiv(164, c.X, 4));
            EXPECT_LE(label->Height(), c.Y + 2);
            EXPECT_EQ(combo->Left(), label->Left());
            EXPECT_EQ(combo->Top(), label->Top() + label->Height() + 5);
            EXPECT_EQ(combo->Width(), MulDiv(164, c.X, 4));
            EXPECT_EQ(combo->SkinDataName(), "combobox");
            const auto b = AllOf<TkxSkinButton>(f);
            ASSERT_EQ(b.size(), 2u);
            const Integer top = combo->Top() + combo->Height() + 15;
            // With c.X at 6, OK runs from 57 - 3 = 54 to 129 and Cancel starts at 138 + 3 = 141.
            EXPECT_EQ(b[0]->BoundsRect(), Bounds(MulDiv(38, c.X, 4) - 3, top, MulDiv(50, c.X, 4), MulDiv(14, c.Y, 8)));
            EXPECT_EQ(b[1]->BoundsRect(), Bounds(MulDiv(92, c.X, 4) + 3, top, MulDiv(50, c.X, 4), MulDiv(14, c.Y, 8)));
            EXPECT_EQ(f->ClientHeight(), top + MulDiv(14, c.Y, 8) + 13);
            Key(VK_ESCAPE);
        });
        Integer index = 0;
        D->Execute("C", prompt, index);
        if (String(prompt).size() > 10) {
            // Measured independently: the prompt is wider than the label may be.
            SIZE sz{};
            TBitmap probe;
            probe.Canvas()->Font()->Assign(D->DefaultLabelFont());
            GetTextExtentPoint32(probe.Canvas()->Handle(), prompt, Integer(String(prompt).size()), &sz);
            // At a character width of 7 the label may take 164 x 7 / 4 = 287 pixels, so a prompt
            // over 300 has to be cut.
            EXPECT_GT(sz.cx, 300);
        }
    }
}

} // namespace
} // namespace kx::test
