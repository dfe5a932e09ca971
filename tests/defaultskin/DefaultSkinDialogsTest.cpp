// The dialogs in each of the library's own skins: the records they ask
// for by name are there and of the class they read, and the message box
// lays out on their sizes.
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "boxcontrols/SkinBoxCtrlsMemo.h"
#include "controls/SkinCtrlsPanel.h"
#include "dialogs/kxDialogs.h"
#include "dialogs/kxMessages.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinDataLink.h"
#include "support/ApplicationFixture.h"

namespace kx::test {
namespace {

// Runs each dialog check once per built-in skin, with the skin's loader carried as the test
// parameter. A case loads its skin into a fresh TkxSkinData and then looks records up by the names
// the dialogs report, or by fixed names. The message box test goes further: it builds a form and
// compares its layout with the size of the loaded button record.
struct TSkinCase {
    const char* Name;
    void (*Load)(TkxSkinData*);
};

// ApplicationFixture already brings in the gtest base class, so only the parameter interface is
// mixed in; TestWithParam would add a second Test base.
class DefaultSkinDialogs : public ApplicationFixture, public ::testing::WithParamInterface<TSkinCase> {};

TEST_P(DefaultSkinDialogs, TheMessageBoxFindsItsRecordsAndLaysOutOnThem) {
    auto* sd = new TkxSkinData(Application());
    GetParam().Load(sd);
    auto* button = SkinRecord<TkxDataSkinButtonControl>(sd, "button");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(SkinRecord<TkxDataSkinStdLabelControl>(sd, "stdlabel"), nullptr);
    // The expected height comes from the record, not a constant, so the same checks hold for skins
    // whose buttons differ in size.
    const Integer h = button->SkinRect.Bottom - button->SkinRect.Top;
    ASSERT_GT(h, 0);

    auto* m = new TkxSkinMessage(Application());
    m->SetSkinData(sd);
    m->SetCtrlSkinData(sd);
    // Set before BuildForm, since the built form is expected to hold the check box tested below.
    m->SetShowAgainFlag(true);
    EXPECT_EQ(m->ButtonHeight(), h);
    auto form = m->BuildForm({.Msg = "Save the changes?", .DlgType = mtConfirmation, .Buttons = {mbYes, mbNo}});
    // A negative index means no record was found.
    EXPECT_GE(form->Message->SkinIndex(), 0);
    ASSERT_NE(form->DisplayCheckBox, nullptr);
    EXPECT_GE(form->DisplayCheckBox->SkinIndex(), 0);
    EXPECT_EQ(form->NRV->SkinData(), sd);
    // The cast gives null both for a missing component and for one of another class, so the assert
    // must precede the size checks.
    auto* yes = dynamic_cast<TkxSkinButton*>(form->FindComponent("Yes"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->Height(), h);
    // The button's foot stays 10 pixels above the client's bottom edge. With h = 25 and a message
    // 16 high, the client is 25 + 16 + 50 + 40 = 131 high and the button's top is 96.
    EXPECT_EQ(yes->Top(), form->ClientHeight() - h - 10);
    EXPECT_EQ(form->ClientHeight(), h + form->Message->Height() + 50 + 40);
}

TEST_P(DefaultSkinDialogs, TheInputDialogFindsItsRecords) {
    TkxSkinData sd(nullptr);
    GetParam().Load(&sd);
    // The dialog is never given the skin or shown; only the record names it starts with are looked
    // up in sd.
    TkxSkinInputDialog d(nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(&sd, d.ButtonSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinStdLabelControl>(&sd, d.LabelSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinEditControl>(&sd, d.EditSkinDataName()), nullptr);
}

// The text, password, confirm and select-value dialogs: every record they
// name is there and of the class its control reads.
TEST_P(DefaultSkinDialogs, TheTextAndPasswordDialogsFindTheirRecords) {
    TkxSkinData sd(nullptr);
    GetParam().Load(&sd);
    TkxSkinTextDialog text(nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(&sd, text.ButtonSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinMemoControl>(&sd, text.MemoSkinDataName()), nullptr);
    // The fixed records of the text dialog's tool bar and scroll bars.
    EXPECT_NE(SkinRecord<TkxDataSkinPanelControl>(&sd, "toolpanel"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinPanelControl>(&sd, "panel"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(&sd, "toolbutton"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinScrollBarControl>(&sd, "vscrollbar"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinScrollBarControl>(&sd, "bothhscrollbar"), nullptr);
    TkxSkinPasswordDialog password(nullptr);
    TkxSkinConfirmDialog confirm(nullptr);
    // The list's type is spelled out because the two pointers differ in type and a bare braced
    // list would not deduce a common one.
    for (TkxCustomEditDialog* d : std::initializer_list<TkxCustomEditDialog*>{&password, &confirm}) {
        EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(&sd, d->ButtonSkinDataName()), nullptr);
        EXPECT_NE(SkinRecord<TkxDataSkinStdLabelControl>(&sd, d->LabelSkinDataName()), nullptr);
        EXPECT_NE(SkinRecord<TkxDataSkinEditControl>(&sd, d->EditSkinDataName()), nullptr);
    }
    TkxSkinSelectValueDialog select(nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(&sd, select.ButtonSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinStdLabelControl>(&sd, select.LabelSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinComboBox>(&sd, select.ComboboxSkinDataName()), nullptr);
}

// The skin's name becomes the suffix of each test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Skins, DefaultSkinDialogs,
                         ::testing::Values(TSkinCase{"light", LoadDefaultSkin}, TSkinCase{"dark", LoadDarkSkin}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kx::test
