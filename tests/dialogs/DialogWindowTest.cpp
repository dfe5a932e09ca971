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
#include "dialogs/kxDialogsFind.h"
#include "dialogs/kxDialogsFont.h"
#include "dialogs/kxDialogsProgress.h"
#include "dialogs/kxDialogsText.h"
#include "dialogs/kxDialogsSelect.h"
#include "dialogs/kxMessages.h"
#include "forms/Norvane.h"
#include "forms/NorvaneTestSupport.h"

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
    // A run of a dialog of class D with the frame skin given, through Call.
    template <class D>
    std::function<void(TkxSkinData*)> InFrameSkin(std::function<void(D*)> Call = [](D* d) { d->Execute(); }) {
        return [this, Call](TkxSkinData* sd) {
            D* d = Configure(new D(Main));
            d->SetSkinData(sd);
            Call(d);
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

// A skin change while a dialog is open rebuilds its frame around the client
// it was laid out in, so that nothing at its bottom is cut off: here the
// small skin's frame (a caption 25 high, borders of 4) gives way to the
// built-in frame.
TEST_F(DialogWindow, ASkinChangeWhileADialogIsOpenKeepsItsClientSize) {
    struct Case {
        const char* Name;
        std::function<void(TkxSkinData*)> Run;
    };
    const std::vector<Case> cases = {
        {"input", InFrameSkin<TkxSkinInputDialog>([](TkxSkinInputDialog* d) {
             String v = "x";
             d->InputQuery("Ask", "Prompt", v);
         })},
        {"message", InFrameSkin<TkxSkinMessage>([](TkxSkinMessage* d) {
             d->MessageDlg("Text", mtInformation, {mbOK, mbCancel}, 0);
         })},
        {"select", InFrameSkin<TkxSkinSelectValueDialog>([](TkxSkinSelectValueDialog* d) {
             d->SelectValues()->Add("One");
             Integer i = 0;
             d->Execute("Pick", "Prompt", i);
         })},
        {"font", InFrameSkin<TkxSkinFontDialog>()},
        {"colour", InFrameSkin<TkxSkinColorDialog>()},
        {"text", InFrameSkin<TkxSkinTextDialog>()},
        {"password", InFrameSkin<TkxSkinPasswordDialog>()},
        {"confirm", InFrameSkin<TkxSkinConfirmDialog>()},
        {"progress", InFrameSkin<TkxSkinProgressDialog>([](TkxSkinProgressDialog* d) {
             d->SetProgressAnimation(false);
             d->SetShowType(stModal);
             d->Execute();
         })},
    };
    // The window's client size and its controls inside it, before and after
    // the small skin is cleared.
    const auto reskin = [](TCustomForm* f, TkxSkinData* sd) {
        const TPoint client(f->ClientWidth(), f->ClientHeight());
        const TPoint outer(f->Width(), f->Height());
        const auto inside = [f] {
            for (Integer i = 0; i < f->ControlCount(); ++i) {
                const TRect b = f->Controls(i)->BoundsRect();
                EXPECT_TRUE(b.Left >= 0 && b.Top >= 0 && b.Right <= f->ClientWidth() && b.Bottom <= f->ClientHeight())
                    << f->Controls(i)->Name() << " " << b.Left << "," << b.Top << "," << b.Right << "," << b.Bottom;
            }
        };
        inside();
        sd->ClearSkin();
        PumpUntilIdle();
        EXPECT_NE(Point(f->Width(), f->Height()), outer) << "the built-in frame has other sizes";
        EXPECT_EQ(Point(f->ClientWidth(), f->ClientHeight()), client);
        inside();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSmallSkin small;
        bool seen = false;
        WhenModal([&](TCustomForm* f) {
            seen = true;
            reskin(f, small.SD.get());
            f->SetModalResult(mrCancel);
        });
        c.Run(small.SD.get());
        EXPECT_TRUE(seen);
        PumpUntilIdle();
    }
    // The find dialog's window stays open beside the application.
    TSmallSkin small;
    auto* find = Configure(new TkxSkinFindDialog(Main));
    find->SetSkinData(small.SD.get());
    ASSERT_TRUE(find->Execute());
    PumpUntilIdle();
    ASSERT_NE(find->Form(), nullptr);
    reskin(find->Form(), small.SD.get());
    find->CloseDialog();
    PumpUntilIdle();
}

} // namespace
} // namespace kx::test
