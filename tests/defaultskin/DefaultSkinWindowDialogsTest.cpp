// The progress, find, replace and font dialogs in each of the library's own
// skins: the records they name are there and of the class their controls
// read, and every control of their windows finds its record.
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrlsFontBoxes.h"
#include "boxcontrols/SkinBoxCtrlsSpinEdit.h"
#include "controls/SkinCtrlsRange.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "excontrols/kxColorCtrls.h"
#include "forms/Norvane.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinDataLink.h"

namespace kx::test {
namespace {

// One skin the suite runs over. Name ends up as the suffix of each test's name, so it has to be
// unique and hold letters, digits or underscores alone; Load fills a newly made skin data
// component.
struct TSkinCase {
    const char* Name;
    void (*Load)(TkxSkinData*);
};

class DefaultSkinWindowDialogs : public DialogFixture, public ::testing::WithParamInterface<TSkinCase> {
protected:
    // The base part runs first, ahead of the skin data that Application() is to own. SD is loaded
    // here, before a dialog links to it, and no test deletes it.
    void SetUp() override {
        DialogFixture::SetUp();
        SD = new TkxSkinData(Application());
        GetParam().Load(SD);
    }
    // A dialog has two links, one set by SetSkinData and one for its controls; both get the same
    // skin. The tests call this before Execute, so that the window is built with the links in
    // place.
    template <class D> void Skin(D* Dialog) {
        Dialog->SetSkinData(SD);
        Dialog->SetCtrlSkinData(SD);
    }
    TkxSkinData* SD = nullptr;
};

// The records named by the dialogs' properties and fixed names.
TEST_P(DefaultSkinWindowDialogs, TheNamedRecordsAreThereOfTheirClass) {
    // Lives on the stack without an owner and is not executed: it serves to read the record names
    // a new dialog starts with.
    TkxSkinProgressDialog p(nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(SD, p.ButtonSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinStdLabelControl>(SD, p.LabelSkinDataName()), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinGaugeControl>(SD, p.GaugeSkinDataName()), nullptr);
    for (const char* name : {"checkbox", "radiobox"})
        EXPECT_NE(SkinRecord<TkxDataSkinCheckRadioControl>(SD, name), nullptr) << name;
    EXPECT_NE(SkinRecord<TkxDataSkinPanelControl>(SD, "groupbox"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinPanelControl>(SD, "panel"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinEditControl>(SD, "edit"), nullptr);
    EXPECT_NE(SkinRecord<TkxDataSkinComboBox>(SD, "combobox"), nullptr);
    for (const char* name : {"toolbutton", "resizetoolbutton"})
        EXPECT_NE(SkinRecord<TkxDataSkinButtonControl>(SD, name), nullptr) << name;
}

TEST_P(DefaultSkinWindowDialogs, TheProgressWindowIsSkinned) {
    auto* d = new TkxSkinProgressDialog(Application());
    Skin(d);
    ASSERT_TRUE(d->Execute());
    PumpUntilIdle();
    TForm* f = d->Form();
    ASSERT_NE(f, nullptr);
    // Goes through the form's direct children. An index of 0 or more means the control found its
    // record; labels are cast apart from the custom controls.
    for (Integer i = 0; i < f->ControlCount(); ++i) {
        TControl* c = f->Controls(i);
        if (auto* l = dynamic_cast<TkxSkinStdLabel*>(c)) {
            EXPECT_GE(l->SkinIndex(), 0);
        }
        if (auto* s = dynamic_cast<TkxSkinCustomControl*>(c)) {
            EXPECT_GE(s->SkinIndex(), 0) << s->ClassName();
        }
    }
    EXPECT_GE(d->Gauge()->SkinIndex(), 0);
    // Reaching 100 has to end the dialog by itself: once the messages are pumped, Form() is null
    // and f must not be used.
    d->SetValue(100);
    PumpUntilIdle();
    EXPECT_EQ(d->Form(), nullptr);
}

TEST_P(DefaultSkinWindowDialogs, TheFindAndReplaceWindowsAreSkinned) {
    auto* find = new TkxSkinFindDialog(Application());
    auto* repl = new TkxSkinReplaceDialog(Application());
    // The cast gives both elements one type, which the braced list needs. The replace dialog thus
    // runs through its find base, and d == find tells the two apart below.
    for (TkxSkinFindDialog* d : {find, static_cast<TkxSkinFindDialog*>(repl)}) {
        SCOPED_TRACE(d->Title());
        Skin(d);
        ASSERT_TRUE(d->Execute());
        PumpUntilIdle();
        TForm* f = d->Form();
        ASSERT_NE(f, nullptr);
        Integer skinned = 0;
        // A std::function, as the lambda has to call itself by name to go down into nested
        // containers.
        std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
            for (Integer i = 0; i < w->ControlCount(); ++i) {
                TControl* c = w->Controls(i);
                if (auto* s = dynamic_cast<TkxSkinCustomControl*>(c)) {
                    EXPECT_GE(s->SkinIndex(), 0) << s->ClassName() << " " << s->SkinDataName();
                    ++skinned;
                }
                if (auto* l = dynamic_cast<TkxSkinStdLabel*>(c)) {
                    EXPECT_GE(l->SkinIndex(), 0);
                }
                if (auto* inner = dynamic_cast<TWinControl*>(c)) walk(inner);
            }
        };
        walk(f);
        // A lower bound, so that a walk that met few or no skinned controls cannot pass: 7 for
        // find, 9 for replace.
        EXPECT_GE(skinned, d == find ? 7 : 9);
        EXPECT_EQ(d->FEdit->SkinData(), SD);
        d->CloseDialog();
        PumpUntilIdle();
    }
}

TEST_P(DefaultSkinWindowDialogs, TheFontWindowIsSkinnedAndAtLeastTheFramesMinimum) {
    auto* d = new TkxSkinFontDialog(Application());
    Skin(d);
    d->SetShowScript(true);
    // Registered before Execute, which does not return until the window closes; the checks run
    // while it is open, and Escape comes last because f is read up to then.
    WhenModal([d](TCustomForm*) {
        TkxFontDlgForm* f = d->FDlgFrm;
        for (TkxSkinCustomControl* c : std::initializer_list<TkxSkinCustomControl*>{
                 f->FontNameBox, f->ScriptComboBox, f->FontSizeEdit, f->FontHeightEdit, f->FontExamplePanel,
                 f->OkButton, f->CancelButton})
            EXPECT_GE(c->SkinIndex(), 0) << c->ClassName();
        for (TkxSkinSpeedButton* b : {static_cast<TkxSkinSpeedButton*>(f->FontColorBox), f->BoldButton,
                                      f->ItalicButton, f->UnderLineButton, f->StrikeOutButton})
            EXPECT_GE(b->SkinIndex(), 0) << b->SkinDataName();
        EXPECT_GE(f->FontNameLabel->SkinIndex(), 0);
        // The larger of the dialog's own size and the skin's least size: a least width of 300
        // gives 300, one of 200 gives 260.
        EXPECT_EQ(f->ClientWidth(), std::max<Integer>(260, f->NRV->GetMinWidth()));
        EXPECT_EQ(f->ClientHeight(), std::max<Integer>(310, f->NRV->GetMinHeight()));
        Key(VK_ESCAPE);
    });
    // Escape cancels, so the result is false.
    EXPECT_FALSE(d->Execute());
}

// Two skins by four tests make eight runs, each named after its skin.
INSTANTIATE_TEST_SUITE_P(Skins, DefaultSkinWindowDialogs,
                         ::testing::Values(TSkinCase{"light", LoadDefaultSkin}, TSkinCase{"dark", LoadDarkSkin}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kx::test
