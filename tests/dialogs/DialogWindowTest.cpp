// The window every modal dialog built in code shows: a plain form with the
// dialog border and the dialog's caption, centred on the screen, whose own
// form skinner has no border icons, the dialog's frame skin, its controls'
// skin for the menus and its alpha settings, and a fixed-size frame except
// where the dialog keeps it sizeable.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "boxcontrols/kxColorCtrlsDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "dialogs/kxDialogsFont.h"
#include "dialogs/kxDialogsProgress.h"
#include "dialogs/kxDialogsText.h"
#include "dialogs/kxMessages.h"
#include "forms/Norvane.h"

namespace kx::test {
namespace {

class DialogWindow : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        FrameSkin = new TkxSkinData(Main);
        CtrlSkin = new TkxSkinData(Main);
    }
    // The settings a dialog hands to its window's skinner.
    template <class D> D* Configure(D* Dialog) const {
        Dialog->SetSkinData(FrameSkin);
        Dialog->SetCtrlSkinData(CtrlSkin);
        Dialog->SetAlphaBlend(true);
        Dialog->SetAlphaBlendValue(123);
        Dialog->SetAlphaBlendAnimation(false);
        return Dialog;
    }
    // A run of a dialog of class D with its caption set through Set (and
    // whatever else More sets).
    template <class D>
    std::function<void()> Captioned(void (D::*Set)(const String&), const char* Caption,
                                    std::function<void(D*)> More = {}) {
        return [=, this] {
            D* d = Configure(new D(Main));
            (d->*Set)(Caption);
            if (More) More(d);
            d->Execute();
        };
    }
    TkxSkinData* FrameSkin = nullptr;
    TkxSkinData* CtrlSkin = nullptr;
};

TEST_F(DialogWindow, EveryDialogShowsASkinnedDialogWindowWithItsSettings) {
    struct Case {
        const char* Name;
        const char* Caption;
        bool Sizeable;
        std::function<void()> Run;
    };
    const std::vector<Case> cases = {
        {"input", "Ask", false,
         [&] {
             String v = "x";
             Configure(new TkxSkinInputDialog(Main))->InputQuery("Ask", "Prompt", v);
         }},
        {"message", "Told", false,
         [&] { Configure(new TkxSkinMessage(Main))->MessageDlg2("Text", "Told", mtInformation, {mbOK}, 0); }},
        {"font", "Fonts", false, Captioned(&TkxSkinFontDialog::SetTitle, "Fonts")},
        {"colour", "Colours", false, Captioned(&TkxSkinColorDialog::SetCaption, "Colours")},
        {"text", "Notes", false, Captioned(&TkxSkinTextDialog::SetCaption, "Notes")},
        {"password", "Secret", true,
         Captioned<TkxSkinPasswordDialog>(&TkxSkinPasswordDialog::SetCaption, "Secret")},
        {"progress", "Working", true,
         Captioned<TkxSkinProgressDialog>(&TkxSkinProgressDialog::SetCaption, "Working",
                                          [](TkxSkinProgressDialog* d) {
                                              d->SetProgressAnimation(false);
                                              d->SetShowType(stModal);
                                          })},
    };
    for (const Case& c : cases) {
        bool seen = false;
        WhenModal([&](TCustomForm* f) {
            seen = true;
            auto* form = dynamic_cast<TForm*>(f);
            ASSERT_NE(form, nullptr) << c.Name;
            EXPECT_EQ(form->Owner(), Application()) << c.Name;
            EXPECT_EQ(form->BorderStyle(), bsDialog) << c.Name;
            EXPECT_EQ(form->Caption(), c.Caption) << c.Name;
            EXPECT_EQ(form->Position(), poScreenCenter) << c.Name;
            TkxNorvane* nrv = GetNorvaneComponent(form);
            ASSERT_NE(nrv, nullptr) << c.Name;
            EXPECT_EQ(nrv->Owner(), form) << c.Name;
            EXPECT_TRUE(nrv->BorderIcons().Empty()) << c.Name;
            EXPECT_EQ(nrv->SkinData(), FrameSkin) << c.Name;
            EXPECT_EQ(nrv->MenusSkinData(), CtrlSkin) << c.Name;
            EXPECT_TRUE(nrv->AlphaBlend()) << c.Name;
            EXPECT_EQ(nrv->AlphaBlendValue(), 123) << c.Name;
            EXPECT_FALSE(nrv->AlphaBlendAnimation()) << c.Name;
            EXPECT_EQ(nrv->Sizeable(), c.Sizeable) << c.Name;
            form->SetModalResult(mrCancel);
        });
        c.Run();
        EXPECT_TRUE(seen) << c.Name;
        PumpUntilIdle();
    }
}

// The message box placed at a point: its window's top-left corner is there,
// the rest of the window as every dialog's.
TEST_F(DialogWindow, AMessagePlacedAtAPointStandsThere) {
    auto* m = Configure(new TkxSkinMessage(Main));
    bool seen = false;
    WhenModal([&](TCustomForm* f) {
        seen = true;
        auto* form = dynamic_cast<TForm*>(f);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Position(), poDesigned);
        EXPECT_EQ(Point(form->Left(), form->Top()), Point(70, 45));
        EXPECT_EQ(form->BorderStyle(), bsDialog);
        TkxNorvane* nrv = GetNorvaneComponent(form);
        ASSERT_NE(nrv, nullptr);
        EXPECT_EQ(nrv->SkinData(), FrameSkin);
        EXPECT_FALSE(nrv->Sizeable());
        form->SetModalResult(mrCancel);
    });
    m->MessageDlgPos("Text", mtWarning, {mbOK}, 0, 70, 45);
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace kx::test
