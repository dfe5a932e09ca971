/*
 * Drives the font dialog through its real modal window and checks what the user would see there
 * and what the component holds afterwards. A test sets up the component, then hands steps to Run,
 * which act on the live window while Execute is still blocked; checks after Run look at the
 * answer, at Font and at the change count. Choices made in the window go to SampleFont at once and
 * reach the component's Font only through OK. Steps given to Run end by closing the window,
 * because Execute returns only when its modal loop is over. Some tests build a dialog or its form
 * directly instead, where no modal run is needed.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrlsFontBoxes.h"
#include "boxcontrols/SkinBoxCtrlsSpinEdit.h"
#include "dialogs/WindowDialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "excontrols/kxColorCtrls.h"
#include "forms/Norvane.h"
#include "graphics/kxpngimagelist.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/SkinDataResStr.h"

namespace kx::test {
namespace {

class FontDialog : public DialogFixture {
protected:
    TkxSkinFontDialog* D = nullptr;
    // Counted by the handler set in SetUp, so a test that installs its own OnChange leaves it at
    // 0.
    int Changes = 0;
    void SetUp() override {
        DialogFixture::SetUp();
        D = new TkxSkinFontDialog(Application());
        D->OnChange = [this](TObject* S) {
            EXPECT_EQ(S, D);
            ++Changes;
        };
        // Later tests lean on these starting values: a rejected size text must leave 10, and
        // choosing another family must leave a name other than Tahoma.
        D->Font()->SetName("Tahoma");
        D->Font()->SetSize(10);
        D->Font()->SetColor(clBlack);
    }
    // Runs the dialog with Steps inside its modal loop, on its window.
    bool Run(std::function<void(TkxFontDlgForm*)> Steps) {
        // The steps have to be registered before Execute, which blocks until the window closes.
        // FDlgFrm is read inside the lambda because the window exists only during the run.
        WhenModal([this, Steps = std::move(Steps)](TCustomForm* f) {
            // A failed assertion returns from this lambda only, so Steps never gets a window that
            // isn't the dialog's own.
            ASSERT_EQ(f, D->FDlgFrm);
            Steps(D->FDlgFrm);
        });
        return D->Execute();
    }
};

TEST_F(FontDialog, StartsAsPublished) {
    // A fresh component is used because SetUp has already changed the font of D.
    TkxSkinFontDialog d(nullptr);
    EXPECT_EQ(d.Title(), "Font");
    EXPECT_TRUE(d.ShowSizeEdit());
    EXPECT_FALSE(d.ShowHeightEdit());
    EXPECT_FALSE(d.ShowScript());
    EXPECT_EQ(d.DefaultFont()->Name(), "Tahoma");
    EXPECT_EQ(d.DefaultFont()->Height(), 13);
    EXPECT_EQ(d.AlphaBlendValue(), 200);
    EXPECT_EQ(d.ButtonsImageList(), nullptr);
    // The two boxes exclude each other only when one is switched on: height on turns size off, yet
    // height off again leaves both hidden.
    d.SetShowHeightEdit(true);
    EXPECT_FALSE(d.ShowSizeEdit());
    d.SetShowHeightEdit(false);
    EXPECT_FALSE(d.ShowSizeEdit()) << "off switches nothing on";
    d.SetShowSizeEdit(true);
    EXPECT_FALSE(d.ShowHeightEdit());
}

// The window's pixel layout, and the lower part 45 pixels down with the script row.
TEST_F(FontDialog, LayoutTable) {
    for (bool script : {false, true}) {
        SCOPED_TRACE(script);
        D->SetShowScript(script);
        // Only what lies below the script row moves: the example label goes from 148 to 193 and
        // the OK button from 235 to 280.
        const Integer dy = script ? 45 : 0;
        Run([&](TkxFontDlgForm* f) {
            struct TCase {
                const char* Name;
                TControl* C;
                // A Width of -1 marks a label whose width is left unchecked.
                Integer Left, Top, Width;
            };
            // Some entries share a place on purpose. The size and height rows both sit at 100, 48
            // and 100, 65, as at most one of them shows, and without the script row the example
            // takes the place of the hidden script controls.
            const TCase cases[] = {
                {"name label", f->FontNameLabel, 10, 3, -1},     {"name box", f->FontNameBox, 10, 20, 240},
                {"colour label", f->FontColorLabel, 10, 48, -1}, {"colour box", f->FontColorBox, 10, 65, 70},
                {"size label", f->FontSizeLabel, 100, 48, -1},   {"size box", f->FontSizeEdit, 100, 65, 60},
                {"height label", f->FontHeightLabel, 100, 48, -1}, {"height box", f->FontHeightEdit, 100, 65, 60},
                {"style label", f->FontStyleLabel, 10, 98, -1},  {"bold", f->BoldButton, 10, 115, 25},
                {"italic", f->ItalicButton, 40, 115, 25},        {"underline", f->UnderLineButton, 70, 115, 25},
                {"strike-out", f->StrikeOutButton, 100, 115, 25}, {"script label", f->ScriptLabel, 10, 148, -1},
                {"script box", f->ScriptComboBox, 10, 165, 240}, {"example label", f->FontExLabel, 10, 148 + dy, -1},
                {"example", f->FontExamplePanel, 10, 165 + dy, 240}, {"OK", f->OkButton, 90, 235 + dy, 75},
                {"Cancel", f->CancelButton, 175, 235 + dy, 75},
            };
            for (const TCase& c : cases) {
                SCOPED_TRACE(c.Name);
                ASSERT_NE(c.C, nullptr);
                EXPECT_EQ(c.C->Left(), c.Left);
                EXPECT_EQ(c.C->Top(), c.Top);
                if (c.Width >= 0) { EXPECT_EQ(c.C->Width(), c.Width); }
            }
            EXPECT_EQ(f->FontExamplePanel->Height(), 60);
            EXPECT_EQ(f->BoldButton->Height(), 25);
            EXPECT_EQ(f->ClientWidth(), 260);
            // The window grows by 40 while the lower rows move by 45, so the distance from the top
            // of OK to the bottom edge shrinks from 35 to 30.
            EXPECT_EQ(f->ClientHeight(), script ? 310 : 270);
            EXPECT_EQ(f->ScriptLabel->Visible(), script);
            EXPECT_EQ(f->ScriptComboBox->Visible(), script);
            // The size box is the one shown by default; the height box exists in the same place
            // but stays hidden.
            EXPECT_TRUE(f->FontSizeEdit->Visible());
            EXPECT_FALSE(f->FontHeightEdit->Visible());
            EXPECT_EQ(f->FontExampleLabel->Caption(), "AaBbYyZz");
            EXPECT_EQ(f->FontExampleLabel->Parent(), f->FontExamplePanel);
            EXPECT_EQ(f->FontNameLabel->Caption(), "Name:");
            EXPECT_EQ(f->FontExLabel->Caption(), "Example:");
            EXPECT_EQ(f->Caption(), "Font");
            EXPECT_EQ(f->ScriptComboBox->Items()->Count(), kCharSetCount);
            EXPECT_EQ(f->ScriptComboBox->Items()->Strings(16), "RUSSIAN_CHARSET");
            // Escape reaches Cancel through this property. OK isn't the default button, so Enter
            // isn't bound to it in the same way.
            EXPECT_TRUE(f->CancelButton->Cancel());
            EXPECT_FALSE(f->OkButton->Default());
            EXPECT_FALSE(f->NRV->Sizeable());
            EXPECT_TRUE(f->NRV->BorderIcons().Empty());
            Key(VK_ESCAPE);
        });
        // The component's pointer to the window must be cleared by the time Execute has returned,
        // or the next pass would start with a stale one.
        EXPECT_EQ(D->FDlgFrm, nullptr);
    }
}

// OK by its button answers true with the sample's font; Cancel and Escape
// answer false and leave Font and OnChange alone.
TEST_F(FontDialog, ResultsByButtonAndKey) {
    struct TCase {
        const char* Name;
        std::function<void(TkxFontDlgForm*)> Close;
        bool Result;
    };
    const TCase cases[] = {
        {"OK", [](TkxFontDlgForm* f) { ClickControl(f->OkButton); }, true},
        {"Cancel", [](TkxFontDlgForm* f) { ClickControl(f->CancelButton); }, false},
        {"Escape", [](TkxFontDlgForm*) { Key(VK_ESCAPE); }, false},
        {"close message", [](TkxFontDlgForm* f) { PostMessage(f->Handle(), WM_CLOSE, 0, 0); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Changes = 0;
        // The OK case leaves bold in Font. Without this reset the click in the next case would
        // release bold instead of setting it.
        D->Font()->SetStyle({});
        const bool ok = Run([&](TkxFontDlgForm* f) {
            ClickControl(f->BoldButton);
            PumpUntilIdle();
            // The sample is bold in all four cases, which proves that the cancelling ones throw
            // away a real change.
            EXPECT_TRUE(f->SampleFont()->Style().Contains(fsBold));
            c.Close(f);
        });
        EXPECT_EQ(ok, c.Result);
        EXPECT_EQ(D->Font()->Style().Contains(fsBold), c.Result);
        EXPECT_EQ(Changes, c.Result ? 1 : 0);
        EXPECT_EQ(D->FDlgFrm, nullptr);
        // One form is left when no dialog is open, so a count of 2 would mean the window outlived
        // its run.
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
}

// Each style button toggles its own style: bold and italic together, then
// bold released leaves italic.
TEST_F(FontDialog, StyleButtonsToggleTheirOwnStyle) {
    // Starting with underline shows that the buttons take their state from Font when the window
    // opens.
    D->Font()->SetStyle({fsUnderline});
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        EXPECT_TRUE(f->UnderLineButton->Down());
        EXPECT_FALSE(f->BoldButton->Down());
        ClickControl(f->BoldButton);
        ClickControl(f->ItalicButton);
        PumpUntilIdle();
        EXPECT_EQ(f->SampleFont()->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
        // From bold, italic and underline, these three clicks release bold, release underline and
        // add strike-out, which leaves italic and strike-out.
        ClickControl(f->BoldButton);
        ClickControl(f->UnderLineButton);
        ClickControl(f->StrikeOutButton);
        PumpUntilIdle();
        EXPECT_FALSE(f->BoldButton->Down());
        EXPECT_TRUE(f->ItalicButton->Down());
        ClickControl(f->OkButton);
    }));
    EXPECT_EQ(D->Font()->Style(), (TFontStyles{fsItalic, fsStrikeOut}));
}

// A character set the table lacks shows as DEFAULT_CHARSET, and OK without
// touching the script box keeps the font's own; a chosen script sets it.
TEST_F(FontDialog, ScriptsFollowTheCharacterSetTables) {
    D->SetShowScript(true);
    // The box falls back to entry 1 for the unknown 3. Writing that entry back on OK would turn
    // the font's 3 into DEFAULT_CHARSET, which is 1, so only a real choice may change the
    // character set.
    D->Font()->SetCharSet(3);
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        EXPECT_EQ(f->ScriptComboBox->ItemIndex(), 1);
        EXPECT_EQ(f->ScriptComboBox->Text(), "DEFAULT_CHARSET");
        ClickControl(f->OkButton);
    }));
    EXPECT_EQ(D->Font()->CharSet(), 3);
    D->Font()->SetCharSet(204);
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        EXPECT_EQ(f->ScriptComboBox->ItemIndex(), 16);
        // Setting the index from code counts as a choice: entry 11 puts 161 into the sample
        // straight away, before OK.
        f->ScriptComboBox->SetItemIndex(11);
        EXPECT_EQ(f->SampleFont()->CharSet(), 161);
        ClickControl(f->OkButton);
    }));
    EXPECT_EQ(D->Font()->CharSet(), 161);
}

// Neither box shown: the font keeps its size, also a height set in pixels.
TEST_F(FontDialog, WithNeitherBoxTheFontKeepsItsSize) {
    // The height box is off from the start, so switching the size box off leaves neither.
    D->SetShowSizeEdit(false);
    // A height of 17 pixels need not match a whole point size, so going through Size on the way
    // back could alter it.
    D->Font()->SetHeight(17);
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        for (TControl* c : std::initializer_list<TControl*>{f->FontSizeEdit, f->FontSizeLabel, f->FontHeightEdit,
                                                            f->FontHeightLabel})
            EXPECT_FALSE(c->Visible());
        ClickControl(f->OkButton);
    }));
    EXPECT_EQ(D->Font()->Height(), 17);
}

// A size text that is no whole number, or 0, changes nothing; a size moves
// the height box along without its own change running.
TEST_F(FontDialog, SizeTexts) {
    struct TCase {
        const char* Text;
        Integer Size;
    };
    // Rejected texts leave the 10 from SetUp. The case 99999999999 is too large for a 32-bit
    // integer, and 1x shows that a leading digit isn't enough. Escape ends each run, so the 12 of
    // the first case never reaches Font and the next case starts from 10 again.
    const TCase cases[] = {{"12", 12}, {"abc", 10}, {"0", 10}, {"", 10}, {"99999999999", 10}, {"1x", 10}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_FALSE(Run([&](TkxFontDlgForm* f) {
            f->FontSizeEdit->SetText(c.Text);
            EXPECT_EQ(f->SampleFont()->Size(), c.Size);
            // The height box follows the sample even while it is hidden, and after a rejected text
            // the two must still agree.
            EXPECT_EQ(Integer(f->FontHeightEdit->Value()), f->SampleFont()->Height());
            Key(VK_ESCAPE);
        }));
    }
}

// A height typed in the spin edit is the sample's height as given; the
// size box shows the size it comes to.
TEST_F(FontDialog, TheHeightBoxSetsTheHeightAsGiven) {
    // Switching the height box on also hides the size box, whose text is still kept up to date
    // below.
    D->SetShowHeightEdit(true);
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        EXPECT_TRUE(f->FontHeightEdit->Visible());
        EXPECT_FALSE(f->FontSizeEdit->Visible());
        EXPECT_EQ(f->FontHeightEdit->Value(), f->SampleFont()->Height());
        f->FontHeightEdit->SetValue(20);
        EXPECT_EQ(f->SampleFont()->Height(), 20);
        EXPECT_EQ(f->FontSizeEdit->Text(), IntToStr(f->SampleFont()->Size()));
        // The value is limited to -500 before it reaches the sample, so OK hands -500 to Font and
        // not the -600 that was set.
        f->FontHeightEdit->SetValue(-600);
        EXPECT_EQ(f->SampleFont()->Height(), -500) << "the spin edit's range";
        ClickControl(f->OkButton);
    }));
    EXPECT_EQ(D->Font()->Height(), -500);
}

// The name box lists the installed families; choosing one names the sample
// and gives the size box that family.
TEST_F(FontDialog, TheNameBoxNamesTheSample) {
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        // At least two families are needed, since the test switches to one that isn't selected.
        ASSERT_GT(f->FontNameBox->Items()->Count(), 1);
        EXPECT_EQ(f->FontSizeEdit->Text(), "10");
        // Takes entry 1 if entry 0 is selected and entry 0 otherwise, which also covers an index
        // of -1 for no selection.
        const Integer other = f->FontNameBox->ItemIndex() == 0 ? 1 : 0;
        f->FontNameBox->SetItemIndex(other);
        const String name = f->FontNameBox->Items()->Strings(other);
        EXPECT_EQ(f->SampleFont()->Name(), name);
        EXPECT_EQ(f->FontSizeEdit->FontName(), name);
        // Changing the family must not lose the chosen size, neither in the box's text nor in the
        // sample.
        EXPECT_EQ(f->FontSizeEdit->Text(), "10");
        EXPECT_EQ(f->SampleFont()->Size(), 10);
        ClickControl(f->OkButton);
    }));
    EXPECT_NE(D->Font()->Name(), "Tahoma");
}

// Red differs from the black of SetUp, so the first check proves that the box opens with the
// font's current colour. Blue then shows in the sample at once and in Font after OK.
TEST_F(FontDialog, TheColourButtonColoursTheSample) {
    D->Font()->SetColor(clRed);
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) {
        EXPECT_EQ(f->FontColorBox->ColorValue(), clRed);
        EXPECT_FALSE(f->FontColorBox->ShowAutoColor());
        f->FontColorBox->SetColorValue(clBlue);
        EXPECT_EQ(f->SampleFont()->Color(), clBlue);
        ClickControl(f->OkButton);
    }));
    EXPECT_EQ(D->Font()->Color(), clBlue);
}

// The package's four style pictures: 16 x 16, grey, with an alpha channel.
TEST_F(FontDialog, TheStylePicturesAreGreyWithAlpha) {
    // The form is built directly and never shown, as the pictures can be read without a modal run.
    // Being a local object, it goes away at the end of the test.
    TkxFontDlgForm f(Application(), nullptr, false, nullptr);
    ASSERT_EQ(f.PngImgList->PngImages()->Count(), 4);
    for (Integer i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TkxPngImage* png = f.PngImgList->PngImages()->Items(i)->PngImage();
        ASSERT_EQ(png->Width(), 16);
        ASSERT_EQ(png->Height(), 16);
        EXPECT_EQ(png->TransparencyMode(), ptmPartial);
        Integer inked = 0;
        for (Integer y = 0; y < 16; ++y) {
            const Byte* a = png->AlphaScanline(y);
            ASSERT_NE(a, nullptr);
            for (Integer x = 0; x < 16; ++x) {
                // A fully transparent pixel is never seen, so its colour doesn't matter.
                if (a[x] == 0) continue;
                ++inked;
                // A TColor can stand for a system colour, so it is resolved to plain RGB before
                // its channels are compared.
                const TColor c = ColorToRGB(png->Pixels(x, y));
                EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
            }
        }
        // Without this count an entirely transparent picture would pass, because the grey check
        // would never run.
        EXPECT_GT(inked, 10);
    }
    for (TkxSkinSpeedButton* b : {f.BoldButton, f.ItalicButton, f.UnderLineButton, f.StrikeOutButton})
        EXPECT_EQ(b->ImageList(), f.PngImgList);
    // The pictures follow the order of the buttons: bold, italic, underline, strike-out, counted
    // from 0.
    EXPECT_EQ(f.StrikeOutButton->ImageIndex(), 3);
}

// The list belongs to the test, not to the dialog: the buttons use it with the same index as the
// built-in pictures, and the component drops its pointer when the list is deleted. The list holds
// no pictures, as only the pointer and the index are compared.
TEST_F(FontDialog, AGivenImageListServesTheStyleButtonsUntilItIsFreed) {
    auto* images = new TCustomImageList(16, 16);
    D->SetButtonsImageList(images);
    Run([images](TkxFontDlgForm* f) {
        EXPECT_EQ(f->ItalicButton->ImageList(), images);
        EXPECT_EQ(f->ItalicButton->ImageIndex(), 1);
        Key(VK_ESCAPE);
    });
    delete images;
    EXPECT_EQ(D->ButtonsImageList(), nullptr);
}

TEST_F(FontDialog, TextsAndSkinComeFromTheControlsSkin) {
    auto* sd = NewSkin(Application());
    auto* rs = new TkxResourceStrData(Application());
    // Clearing first leaves FONTDLG_NAME as the sole entry, so the OK caption below has no string
    // to find and comes out empty rather than falling back to a built-in text.
    rs->ResStrings()->Clear();
    rs->ResStrings()->Add("FONTDLG_NAME=Family:");
    sd->SetResourceStrData(rs);
    // This one assignment has to reach the labels, the boxes, the buttons, the colour box's menu
    // and the menus of the window's NRV.
    D->SetCtrlSkinData(sd);
    Run([sd](TkxFontDlgForm* f) {
        EXPECT_EQ(f->FontNameLabel->Caption(), "Family:");
        EXPECT_EQ(f->OkButton->Caption(), "") << "a key the strings lack";
        EXPECT_EQ(f->FontNameBox->SkinData(), sd);
        EXPECT_EQ(f->BoldButton->SkinData(), sd);
        EXPECT_EQ(f->FontColorBox->ColorMenu()->SkinData(), sd);
        EXPECT_EQ(f->FontExLabel->SkinData(), sd);
        EXPECT_EQ(f->NRV->MenusSkinData(), sd);
        Key(VK_ESCAPE);
    });
}

// The application may free the component from OnChange.
TEST_F(FontDialog, FreedFromOnChangeNothingTouchesItAfterwards) {
    D->OnChange = [this](TObject*) {
        delete D;
        D = nullptr;
    };
    // Execute must still answer true after its own object has been deleted, so it can't read a
    // member once OnChange has run. Run is fine with that, as it uses D only up to the call.
    EXPECT_TRUE(Run([](TkxFontDlgForm* f) { ClickControl(f->OkButton); }));
    EXPECT_EQ(D, nullptr);
    EXPECT_EQ(Screen()->FormCount(), 1);
}

// An exception the application lets through frees the window and leaves
// Font as it was.
TEST_F(FontDialog, AnExceptionInsideTheRunFreesTheWindowAndPassesOn) {
    TExceptionsPassOn passOn;
    D->Font()->SetStyle({});
    WhenModal([](TCustomForm* f) {
        // Bold is switched on in the window before the throw, so there is a pending change that
        // must not get into Font.
        ClickControl(static_cast<TkxFontDlgForm*>(f)->BoldButton);
        throw Exception("lost");
    });
    EXPECT_THROW(D->Execute(), Exception);
    EXPECT_EQ(D->FDlgFrm, nullptr);
    // The pointer must be clear as soon as the exception arrives, while the form count is read
    // only after waiting messages have been handled.
    PumpUntilIdle();
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_TRUE(D->Font()->Style().Empty());
    EXPECT_EQ(Changes, 0);
}

} // namespace
} // namespace kx::test
