/*
 * Checks a message box component in two ways. Forms from BuildForm are measured without being
 * shown, for their button row, captions, icon and sizes; the smart pointer that holds such a form
 * frees it at the end of its scope. The MessageDlg family is run for real, with keys and clicks
 * queued through WhenModal before the call, for the modal result, the position and the show-again
 * answer. Skin data, the show-again settings and the position handler live in the shared component
 * M, so they must be set before the form is built and they carry over to later runs in the same
 * test.
 */
#include <gtest/gtest.h>

#include "dialogs/kxMessages.h"
#include "dialogs/DialogTestSupport.h"
#include "skindata/SkinDataResStr.h"

namespace kx::test {
namespace {

class SkinMessage : public DialogFixture {
protected:
    TkxSkinMessage* M = nullptr;
    void SetUp() override {
        DialogFixture::SetUp();
        M = new TkxSkinMessage(Application());
    }
    // The skin of the controls with resource strings Lines.
    TkxSkinData* SkinWithStrings(std::initializer_list<const char*> Lines) {
        auto* sd = NewSkin(Application());
        auto* rs = new TkxResourceStrData(Application());
        // Emptied first so that Lines are the sole entries; a key left out of them is then truly
        // missing for the test.
        rs->ResStrings()->Clear();
        for (const char* l : Lines) rs->ResStrings()->Add(l);
        sd->SetResourceStrData(rs);
        return sd;
    }
};

// One row of buttons and what is expected of it. Names, Default and Cancel hold component names,
// which Part looks up, not the captions a user reads.
struct TRowCase {
    const char* Name;
    TMsgDlgButtons Buttons;
    std::vector<const char*> Names; // in their order across the row
    const char* Default;            // "" for none
    const char* Cancel;
};

// The row: 70-pixel buttons 80 apart, centred as a block of n x 80 - 10, 10
// above the bottom; the default and cancel buttons by the fallback rules.
TEST_F(SkinMessage, ButtonRowTable) {
    // The fallback picks can be read off the rows: OK goes before Yes as the default when both are
    // there, Retry is taken when neither is, and a row without Cancel or No, such as abort retry
    // ignore, has no cancel button.
    const TRowCase cases[] = {
        {"yes no", {mbYes, mbNo}, {"Yes", "No"}, "Yes", "No"},
        {"abort retry ignore", {mbAbort, mbRetry, mbIgnore}, {"Abort", "Retry", "Ignore"}, "Retry", ""},
        {"ok cancel", {mbOK, mbCancel}, {"OK", "Cancel"}, "OK", "Cancel"},
        {"all kinds", {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose},
         {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close"},
         "OK", "Cancel"},
        {"none", {}, {}, "", ""},
    };
    for (const TRowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = M->BuildForm({.Msg = "Hello", .DlgType = mtInformation, .Buttons = c.Buttons});
        const Integer n = Integer(c.Names.size());
        // Two buttons give 2 x 80 - 10 = 150, which is 70 + 10 + 70. Without buttons the formula
        // would give -10, hence the separate 0.
        const Integer w = n ? n * 80 - 10 : 0;
        const Integer right = 50 + form->Message->Width();
        // The wider of the row and the text's right edge decides, plus 40. With two buttons and a
        // message 30 wide, the text ends at 80, the row's 150 wins and the client width is 190.
        const Integer wanted = (w < right ? right : w) + 40;
        const Integer minW = form->NRV->GetMinWidth(), maxW = form->NRV->GetMaxWidth();
        const Integer frame = form->Width() - form->ClientWidth();
        // The limits apply to the whole window, so the frame is added before comparing. Outside
        // them the form cannot have the wanted width, and the check is skipped.
        if (wanted + frame <= maxW && wanted + frame >= minW) { EXPECT_EQ(form->ClientWidth(), wanted); }
        EXPECT_EQ(form->ClientHeight(), 25 + form->Message->Height() + 50);
        // Counting the buttons catches one too many, which the lookup by name below would miss.
        Integer buttons = 0;
        for (Integer i = 0; i < form->ControlCount(); ++i)
            if (dynamic_cast<TkxSkinButton*>(form->Controls(i))) ++buttons;
        EXPECT_EQ(buttons, n);
        // Taken from the actual client width, so the row is expected in the centre even where the
        // limits changed that width. At 190 wide with a row of 150, the first button stands at 20
        // and the second at 100.
        Integer x = (form->ClientWidth() - w) / 2;
        for (const char* name : c.Names) {
            SCOPED_TRACE(name);
            auto* b = Part<TkxSkinButton>(form.get(), name);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->BoundsRect(), Bounds(x, form->ClientHeight() - 25 - 10, 70, 25));
            EXPECT_EQ(b->Default(), String(name) == c.Default);
            EXPECT_EQ(b->Cancel(), String(name) == c.Cancel);
            x += 80;
        }
    }
}

TEST_F(SkinMessage, AGivenDefaultOutsideTheSetLeavesNoDefaultButton) {
    // OK is not in the row, and the fallback that would pick Yes does not step in once a default
    // button was given.
    auto form = M->BuildForm({.Msg = "x", .DlgType = mtWarning, .Buttons = {mbYes, mbNo}, .DefaultButton = mbOK});
    EXPECT_FALSE(Part<TkxSkinButton>(form.get(), "Yes")->Default());
    EXPECT_FALSE(Part<TkxSkinButton>(form.get(), "No")->Default());
    auto given = M->BuildForm({.Msg = "x", .DlgType = mtWarning, .Buttons = {mbYes, mbNo}, .DefaultButton = mbNo});
    EXPECT_TRUE(Part<TkxSkinButton>(given.get(), "No")->Default());
    // The given button also gets the focus, not just the default mark.
    EXPECT_EQ(given->ActiveControl(), Part<TkxSkinButton>(given.get(), "No"));
}

// Enter presses the default button, Escape the cancel button; the answer is
// the pressed button's modal result.
TEST_F(SkinMessage, ResultsByKey) {
    struct TCase {
        TMsgDlgButtons Buttons;
        // Empty means that MessageDlg is called without a default button, which leaves the choice
        // to the fallback rules.
        std::optional<TMsgDlgBtn> Default;
        UINT Key;
        int Result;
    };
    // A given default button is also the focused one, so Enter reaches it
    // even where another button comes first.
    const TCase cases[] = {
        {{mbOK, mbCancel}, {}, VK_RETURN, mrOk},   {{mbOK, mbCancel}, {}, VK_ESCAPE, mrCancel},
        {{mbYes, mbNo}, {}, VK_RETURN, mrYes},     {{mbYes, mbNo}, {}, VK_ESCAPE, mrNo},
        {{mbOK}, {}, VK_ESCAPE, mrOk},             {{mbAbort, mbRetry, mbIgnore}, mbIgnore, VK_RETURN, mrIgnore},
        {{mbYes, mbNo, mbCancel}, mbNo, VK_RETURN, mrNo},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // c is captured by reference, which holds because the steps run inside the MessageDlg call
        // of the same turn of the loop.
        WhenModal([&](TCustomForm*) { Key(c.Key); });
        const int result = c.Default ? M->MessageDlg("Go on?", mtConfirmation, c.Buttons, 0, *c.Default)
                                     : M->MessageDlg("Go on?", mtConfirmation, c.Buttons, 0);
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(Screen()->FormCount(), 1) << "the dialog is freed";
    }
}

TEST_F(SkinMessage, EscapeWithoutACancelButtonLeavesTheDialogOpen) {
    WhenModal([](TCustomForm* f) {
        Key(VK_ESCAPE);
        // Lets any close that Escape might have set off take effect before the form is checked;
        // without it the check could pass too early. The click on Ignore then ends the run.
        PumpUntilIdle();
        EXPECT_TRUE(f->Visible());
        ClickControl(Part<TControl>(f, "Ignore"));
    });
    EXPECT_EQ(M->MessageDlg("Disk?", mtError, {mbAbort, mbRetry, mbIgnore}, 0), mrIgnore);
}

TEST_F(SkinMessage, HelpAsksTheApplicationAndDoesNotClose) {
    WhenModal([](TCustomForm* f) {
        ClickControl(Part<TControl>(f, "Help"));
        PumpUntilIdle();
        EXPECT_TRUE(f->Visible());
        // Help has left the dialog open, so a second button is needed to end the run, and its
        // result is the one returned.
        ClickControl(Part<TControl>(f, "Close"));
    });
    EXPECT_EQ(M->MessageDlgHelp("Read on", mtInformation, {mbHelp, mbClose}, 77, "app.hlp"), mrClose);
}

TEST_F(SkinMessage, CaptionsAndIconsByType) {
    // mtCustom has no caption of its own and shows the application's title, so the title needs a
    // known text.
    Application()->SetTitle("The App");
    struct TCase {
        TMsgDlgType Type;
        const char* Caption;
        bool Icon;
    };
    const TCase cases[] = {{mtWarning, "Warning", true},     {mtError, "Error", true},
                           {mtInformation, "Information", true}, {mtConfirmation, "Confirm", true},
                           {mtCustom, "The App", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        auto form = M->BuildForm({.Msg = "one line", .DlgType = c.Type, .Buttons = {mbOK}});
        EXPECT_EQ(form->Caption(), c.Caption);
        auto* image = Part<TImage>(form.get(), "Image");
        ASSERT_NE(image, nullptr);
        // The image control is there for mtCustom too; it just holds no picture.
        EXPECT_EQ(image->Picture()->Graphic() != nullptr && !image->Picture()->Graphic()->Empty(), c.Icon);
        // A one-line label is lower than 22 pixels: the icon keeps to 10.
        ASSERT_LT(form->Message->Height(), 22);
        EXPECT_EQ(image->BoundsRect(), Bounds(5, 10, 32, 32));
    }
    auto tall = M->BuildForm({.Msg = "1\n2\n3\n4\n5", .DlgType = mtWarning, .Buttons = {mbOK}});
    // The icon is centred on the text, which starts at 15: half the label's height down, less half
    // of 32. A label 65 high gives 15 + 32 - 16 = 31. At 22 the formula reaches 10, and lower
    // labels are held there.
    EXPECT_EQ(Part<TImage>(tall.get(), "Image")->Top(), 15 + tall->Message->Height() / 2 - 16);
    auto captioned = M->BuildForm({.Msg = "m", .Caption = String("Mine"), .DlgType = mtError, .Buttons = {mbOK}});
    EXPECT_EQ(captioned->Caption(), "Mine");
}

TEST_F(SkinMessage, TextsComeFromTheResourceStringsWithEmptyTextsForMissingKeys) {
    // Three situations in one list: keys with a text, a key with an empty text for the show-again
    // box, and no key at all for Cancel. Cancel's caption comes out empty, while the box falls
    // back to its built-in text.
    M->SetCtrlSkinData(SkinWithStrings({"MSG_BTN_OK=Fine", "MSG_CAP_WARNING=Careful", "MSG_CAP_SHOWFLAG="}));
    M->SetShowAgainFlag(true);
    auto form = M->BuildForm({.Msg = "m", .DlgType = mtWarning, .Buttons = {mbOK, mbCancel}});
    EXPECT_EQ(form->Caption(), "Careful");
    EXPECT_EQ(Part<TkxSkinButton>(form.get(), "OK")->Caption(), "Fine");
    EXPECT_EQ(Part<TkxSkinButton>(form.get(), "Cancel")->Caption(), "");
    ASSERT_NE(form->DisplayCheckBox, nullptr);
    EXPECT_EQ(form->DisplayCheckBox->Caption(), "Do not display this message again");

    // Without skin data the built-in texts return, among them one with an accelerator mark.
    M->SetCtrlSkinData(nullptr);
    auto plain = M->BuildForm({.Msg = "m", .DlgType = mtWarning, .Buttons = {mbOK, mbCancel, mbYes}});
    EXPECT_EQ(plain->Caption(), "Warning");
    EXPECT_EQ(Part<TkxSkinButton>(plain.get(), "Yes")->Caption(), "&Yes");
    EXPECT_EQ(Part<TkxSkinButton>(plain.get(), "Cancel")->Caption(), "Cancel");
}

TEST_F(SkinMessage, TheButtonRecordSetsTheButtonHeight) {
    auto* sd = NewSkin(Application());
    auto rec = std::make_unique<TkxDataSkinButtonControl>("button");
    // The record's height, 31 - 0, becomes the button height, and through it the form's height and
    // the row's position. The record is found by the name the component holds for its button skin,
    // here still the initial one.
    rec->SkinRect = Rect(0, 0, 20, 31);
    sd->CtrlList.push_back(std::move(rec));
    M->SetCtrlSkinData(sd);
    EXPECT_EQ(M->ButtonHeight(), 31);
    auto form = M->BuildForm({.Msg = "m", .DlgType = mtWarning, .Buttons = {mbOK}});
    EXPECT_EQ(form->ClientHeight(), 31 + form->Message->Height() + 50);
    EXPECT_EQ(Part<TkxSkinButton>(form.get(), "OK")->Top(), form->ClientHeight() - 31 - 10);
    // An empty skin counts as none.
    sd->Empty = true;
    EXPECT_EQ(M->ButtonHeight(), 25);
    // The name is changed before the skin counts as filled again, so the last check is about a
    // usable skin that lacks the record.
    M->SetButtonSkinDataName("nosuch");
    sd->Empty = false;
    EXPECT_EQ(M->ButtonHeight(), 25);
}

// The box starts checked while the answer is false and the answer becomes
// true exactly when the user leaves it unchecked.
TEST_F(SkinMessage, ShowAgainBox) {
    M->SetShowAgainFlag(true);
    WhenModal([](TCustomForm* f) {
        auto* box = Part<TkxSkinCheckRadioBox>(f, "checkbox");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->Checked());
        EXPECT_EQ(box->Left(), 5);
        EXPECT_EQ(box->Height(), 30);
        // The box is 30 high and so ends 45 above the bottom, 10 over the buttons, whose top is 35
        // above it.
        EXPECT_EQ(box->Top(), f->ClientHeight() - 25 - 50);
        Key(VK_RETURN);
    });
    EXPECT_EQ(M->MessageDlg("m", mtInformation, {mbOK}, 0), mrOk);
    EXPECT_FALSE(M->ShowAgainFlagValue());

    // The first run left the answer false, so the box starts checked again and a single click
    // unchecks it.
    WhenModal([](TCustomForm* f) {
        ClickControl(Part<TControl>(f, "checkbox"));
        PumpUntilIdle();
        EXPECT_FALSE(Part<TkxSkinCheckRadioBox>(f, "checkbox")->Checked());
        Key(VK_RETURN);
    });
    M->MessageDlg("m", mtInformation, {mbOK}, 0);
    EXPECT_TRUE(M->ShowAgainFlagValue());

    // The wide forms neither show the box nor touch the answer.
    M->SetShowAgainFlagValue(false);
    WhenModal([](TCustomForm* f) {
        EXPECT_EQ(f->FindComponent("checkbox"), nullptr);
        Key(VK_RETURN);
    });
    M->WideMessageDlg("m", mtInformation, {mbOK}, 0);
    EXPECT_FALSE(M->ShowAgainFlagValue());
}

TEST_F(SkinMessage, PositionedDialogsAskOnSetShowPosAndCentredOnesDoNot) {
    int asked = 0;
    // The position comes in by reference: the handler sees the 30 and 40 of the call and replaces
    // them, and the form must then stand at 60 and 70. The size is passed along and is already
    // known at that point.
    M->OnSetShowPos = [&](Integer& x, Integer& y, Integer w, Integer h) {
        ++asked;
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        x = 60;
        y = 70;
    };
    WhenModal([](TCustomForm* f) {
        EXPECT_EQ(f->Left(), 60);
        EXPECT_EQ(f->Top(), 70);
        Key(VK_RETURN);
    });
    M->MessageDlgPos("m", mtInformation, {mbOK}, 0, 30, 40);
    EXPECT_EQ(asked, 1);
    WhenModal([](TCustomForm* f) {
        EXPECT_EQ(f->Position(), poScreenCenter);
        Key(VK_RETURN);
    });
    M->MessageDlg("m", mtInformation, {mbOK}, 0);
    WhenModal([](TCustomForm*) { Key(VK_RETURN); });
    // The wide form is given a position as well but does not ask the handler, so the count below
    // is still 1 after two more runs.
    M->WideMessageDlgPos("m", mtInformation, {mbOK}, 0, 30, 40);
    EXPECT_EQ(asked, 1);
}

TEST_F(SkinMessage, AnExceptionBeforeShowingFreesTheFormAndLeavesTheAnswer) {
    M->SetShowAgainFlag(true);
    M->SetShowAgainFlagValue(true);
    // The handler runs before the form is shown, which makes it a way to fail with the form
    // already built.
    M->OnSetShowPos = [](Integer&, Integer&, Integer, Integer) { throw Exception("moved away"); };
    // Compared with the count before the call, so a form left behind by the exception would show
    // as one more.
    const Integer forms = Screen()->FormCount();
    EXPECT_THROW(M->MessageDlgPos("m", mtInformation, {mbOK}, 0, 10, 10), Exception);
    EXPECT_EQ(Screen()->FormCount(), forms);
    EXPECT_TRUE(M->ShowAgainFlagValue());
}

TEST_F(SkinMessage, CustomImagesInRangeOnly) {
    TCustomImageList images(16, 16);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(16, 16);
    images.Add(&b, nullptr);
    // With one image in the list, -1 and 1 are the nearest indexes outside on either side of 0.
    for (Integer index : {-1, 1}) {
        auto form = M->BuildForm({.Msg = "m", .Caption = String("C"), .Images = &images, .ImageIndex = index,
                                  .Buttons = {mbOK}});
        EXPECT_EQ(form->FindComponent("Image"), nullptr) << index;
    }
    auto form = M->BuildForm({.Msg = "m", .Caption = String("C"), .Images = &images, .ImageIndex = 0,
                              .Buttons = {mbOK}});
    auto* image = Part<TImage>(form.get(), "Image");
    ASSERT_NE(image, nullptr);
    // The size follows the image list, but the offset is still 16 and the floor of 10 does not
    // apply: a label 13 high gives 15 + 6 - 16 = 5.
    EXPECT_EQ(image->BoundsRect(), Bounds(5, 15 + form->Message->Height() / 2 - 16, 16, 16));
}

TEST_F(SkinMessage, FreedSkinDataIsForgotten) {
    auto* sd = NewSkin(Application());
    M->SetSkinData(sd);
    M->SetCtrlSkinData(sd);
    // Both links point to the same object, and one deletion has to clear them both; otherwise M
    // would keep pointers to freed memory.
    delete sd;
    EXPECT_EQ(M->SkinData(), nullptr);
    EXPECT_EQ(M->CtrlSkinData(), nullptr);
}

} // namespace
} // namespace kx::test
