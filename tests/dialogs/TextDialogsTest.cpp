/*
 * Drives three modal dialogs as a user would: one that edits lines of text, with an optional tool
 * bar for files and the clipboard, one that asks for a password with or without a login name, and
 * one that asks for a password twice. A test sets the dialog up, queues its steps with WhenModal
 * and then calls Execute, which returns when the steps have closed the form. Accepting copies the
 * edits back into the dialog component, and cancelling or failing leaves its values as they were.
 * Tests that need a failure take a picture resource away for their duration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/SkinBoxCtrlsMemo.h"
#include "controls/SkinCtrlsPanel.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "forms/Norvane.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/DialogsFile.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "platform/graphics/Resources.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Gathers the components of Owner that are a C or derived from it, in the order of Components. The
// result is a list of its own, so Owner may change while a caller walks it. The tests take button
// 0 as OK and button 1 as Cancel.
template <class C> std::vector<C*> AllOf(TComponent* Owner) {
    std::vector<C*> v;
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<C*>(Owner->Components(i))) v.push_back(c);
    return v;
}

// Copies the lines into a vector, so that a whole text can be compared in one expectation and is
// printed in full when it differs.
std::vector<String> LinesOf(TStrings* S) {
    std::vector<String> v;
    for (Integer i = 0; i < S->Count(); ++i) v.push_back(S->Strings(i));
    return v;
}

// Takes a resource away for one test and puts it back afterwards.
class TResourceGone {
public:
    // The bytes are copied in the initialiser list, before the body unregisters the resource. Name
    // has to be registered, as the result of the lookup is dereferenced at once.
    explicit TResourceGone(const char* Name) : FName(Name), FBytes(*FindNamedResource(Name)) { UnregisterResource(Name); }
    // Runs when the test's scope ends, also after a failed ASSERT, so later tests find the
    // resource again.
    ~TResourceGone() { RegisterResource(FName, FBytes); }

private:
    String FName;
    std::vector<Byte> FBytes;
};

// ---- text dialog ----

class TextDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        D = new TkxSkinTextDialog(Application());
        D->Lines()->Add("first");
        D->Lines()->Add("second");
        // The process id keeps test processes that run at the same time out of each other's
        // folder. An id can come round again, so leftovers under that name are removed before the
        // folder is made.
        Folder = fs::temp_directory_path() / ("kx-textdlg-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so the base class's
        // TearDown is still reached.
        std::error_code ec;
        fs::remove_all(Folder, ec);
        DialogFixture::TearDown();
    }
    TkxSkinTextDialog* D = nullptr;
    fs::path Folder;
};

TEST_F(TextDialog, PublishedValuesAndSizeSetters) {
    // A second dialog without an owner, since the fixture's own has already been given lines.
    TkxSkinTextDialog d(nullptr);
    EXPECT_EQ(d.Caption(), "Input text");
    EXPECT_EQ(d.ClientWidth(), 350);
    EXPECT_EQ(d.ClientHeight(), 200);
    EXPECT_TRUE(d.ShowToolBar());
    EXPECT_FALSE(d.ToolButtonsTransparent());
    EXPECT_EQ(d.ButtonSkinDataName(), "button");
    EXPECT_EQ(d.MemoSkinDataName(), "memo");
    EXPECT_EQ(d.DefaultMemoFont()->Name(), "Tahoma");
    EXPECT_EQ(d.DefaultMemoFont()->Height(), 13);
    // Zero and negative sizes are ignored rather than clamped: the earlier 350 and 200 stay.
    for (Integer bad : {0, -5}) {
        d.SetClientWidth(bad);
        d.SetClientHeight(bad);
    }
    EXPECT_EQ(d.ClientWidth(), 350);
    EXPECT_EQ(d.ClientHeight(), 200);
    TClass c = GetClass("TkxSkinTextDialog");
    ASSERT_NE(c, nullptr);
    for (const char* p : {"ToolBarImageList", "ToolButtonsTransparent", "SkinOpenDialog", "SkinSaveDialog", "ShowToolBar",
                          "Lines", "ClientWidth", "ClientHeight", "Caption", "SkinData", "CtrlSkinData",
                          "ButtonSkinDataName", "MemoSkinDataName", "DefaultButtonFont", "DefaultMemoFont",
                          "UseSkinFont", "AlphaBlend", "AlphaBlendValue", "AlphaBlendAnimation"})
        EXPECT_NE(c->FindProperty(p), nullptr) << p;
}

// The pixel layout with and without the tool bar: buttons 10 pixels over
// the bottom, the memo panel taking the rest above them.
TEST_F(TextDialog, LayoutWithAndWithoutToolBar) {
    for (bool bar : {true, false}) {
        SCOPED_TRACE(bar);
        // The same dialog serves both turns, so the settings are made before Execute builds the
        // form.
        D->SetShowToolBar(bar);
        D->SetClientWidth(400);
        D->SetClientHeight(260);
        WhenModal([bar](TCustomForm* f) {
            EXPECT_EQ(f->ClientWidth(), 400);
            EXPECT_EQ(f->ClientHeight(), 260);
            const auto buttons = AllOf<TkxSkinButton>(f);
            ASSERT_EQ(buttons.size(), 2u);
            // The height is read from the button and the rest is derived from it. With h at 25 the
            // buttons start at 260 - 25 - 10 = 225, and the memo panel is 260 - 25 - 20 = 215
            // high, or 190 below the tool bar.
            const Integer h = buttons[0]->Height();
            // From right to left in the 400 pixels: a margin of 10, Cancel from 310 to 390, a gap
            // of 10, and OK from 220 to 300.
            EXPECT_EQ(buttons[0]->BoundsRect(), Bounds(220, 260 - h - 10, 80, h));
            EXPECT_EQ(buttons[1]->BoundsRect(), Bounds(310, 260 - h - 10, 80, h));
            EXPECT_TRUE(buttons[0]->Default());
            EXPECT_TRUE(buttons[1]->Cancel());
            auto* tools = Part<TkxSkinPanel>(f, "ToolPanel");
            auto* memoPanel = Part<TkxSkinPanel>(f, "MemoPanel");
            ASSERT_NE(memoPanel, nullptr);
            EXPECT_EQ(tools != nullptr, bar);
            if (tools) {
                EXPECT_EQ(tools->BoundsRect(), Bounds(0, 0, 400, 25));
                EXPECT_EQ(memoPanel->BoundsRect(), Bounds(0, 25, 400, 260 - h - 20 - 25));
                const char* order[] = {"NewButton", "OpenButton", "SaveButton", "CopyButton", "CutButton",
                                       "PasteButton", "DeleteButton"};
                // From the panel's client edge on, with no gaps but the divider.
                Integer left = Part<TkxSkinSpeedButton>(f, "NewButton")->Left();
                EXPECT_LE(left, 2);
                for (const char* name : order) {
                    auto* b = Part<TkxSkinSpeedButton>(f, name);
                    ASSERT_NE(b, nullptr) << name;
                    EXPECT_EQ(b->Left(), left) << name;
                    EXPECT_EQ(b->Width(), 27) << name;
                    EXPECT_EQ(b->SkinDataName(), "toolbutton");
                    // The divider takes 24 pixels after SaveButton, so CopyButton stands 3 x 27 +
                    // 24 = 105 to the right of NewButton.
                    left += 27 + (String(name) == "SaveButton" ? 24 : 0);
                }
            } else {
                EXPECT_EQ(memoPanel->BoundsRect(), Bounds(0, 0, 400, 260 - h - 20));
            }
            auto* memo = Part<TkxSkinMemo2>(f, "Memo");
            ASSERT_NE(memo, nullptr);
            ASSERT_TRUE(memo->VScrollBar() && memo->HScrollBar());
            EXPECT_EQ(memo->VScrollBar()->Width(), 19);
            EXPECT_EQ(memo->HScrollBar()->Height(), 19);
            EXPECT_TRUE(memo->HScrollBar()->Both());
            // Some step has to close the form, or Execute would not return.
            ClickControl(buttons[1]);
        });
        D->Execute();
    }
}

// OK takes the edited lines; Cancel leaves Lines as they were. The memo
// keeps Enter and Escape for itself, as the class library's memo does; Tab
// takes the focus on to the buttons, where they answer as in every dialog.
TEST_F(TextDialog, AnswersByKeyAndButton) {
    struct TCase {
        const char* Name;
        std::function<void(TCustomForm*)> Steps;
        bool Result;
        std::vector<String> Lines;
    };
    const TCase cases[] = {
        {"escape", [](TCustomForm* f) {
             // While the memo has the focus, neither Escape nor Enter closes the form. Once the
             // focus is on a button, Escape cancels and the typed x is dropped.
             Type("x");
             Key(VK_ESCAPE);
             Key(VK_RETURN);
             EXPECT_TRUE(f->Visible());
             AllOf<TkxSkinButton>(f)[0]->SetFocus();
             Key(VK_ESCAPE);
         },
         false, {"first", "second"}},
        {"tab to the buttons", [](TCustomForm* f) {
             Type("x");
             Key(VK_TAB);
             EXPECT_FALSE(Part<TkxSkinMemo2>(f, "Memo")->Focused());
             EXPECT_NE(dynamic_cast<TkxSkinButton*>(f->ActiveControl()), nullptr);
             Key(VK_ESCAPE);
         },
         false, {"first", "second"}},
        {"tab to OK and enter", [](TCustomForm*) {
             // The caret starts before the first line, so x gives xfirst. A single Tab leads to
             // OK, which is why Enter accepts here.
             Type("x");
             Key(VK_TAB);
             Key(VK_RETURN);
         },
         true, {"xfirst", "second"}},
        {"enter on a focused button", [](TCustomForm* f) {
             AllOf<TkxSkinButton>(f)[0]->SetFocus();
             Key(VK_RETURN);
         },
         true, {"first", "second"}},
        {"cancel", [](TCustomForm* f) { Type("x"); ClickControl(AllOf<TkxSkinButton>(f)[1]); }, false,
         {"first", "second"}},
        {"ok", [](TCustomForm* f) {
             // End moves the caret behind first, so the exclamation mark lands at the end of that
             // line and not at its start.
             Key(VK_END);
             Type("!");
             ClickControl(AllOf<TkxSkinButton>(f)[0]);
         },
         true, {"first!", "second"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WhenModal(c.Steps);
        EXPECT_EQ(D->Execute(), c.Result);
        EXPECT_EQ(LinesOf(D->Lines()), c.Lines);
        // Memo and Form point into the running form and must be null again once it is gone.
        EXPECT_EQ(D->Memo(), nullptr);
        EXPECT_EQ(D->Form(), nullptr);
        EXPECT_EQ(Screen()->FormCount(), 1);
        // An accepted case has changed Lines, so the starting text is put back for the next one.
        D->Lines()->Clear();
        D->Lines()->Add("first");
        D->Lines()->Add("second");
    }
}

// New empties the memo; Open loads through the platform's open dialog,
// Save writes through the linked save dialog.
TEST_F(TextDialog, ToolButtonsWorkOnTheMemo) {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the dialog opens it.
    std::ofstream(Folder / "in.txt") << "alpha\nbeta\n";
    auto* save = new TSaveDialog(Application());
    // With this folder set, the bare name out.txt typed below ends up in the test's folder. No
    // open dialog is linked, so the name to open is typed as a full path.
    save->SetInitialDir(Folder.string());
    D->SetSkinSaveDialog(save);
    const String in = (Folder / "in.txt").string();
    WhenModal([in](TCustomForm* f) {
        auto* memo = Part<TkxSkinMemo2>(f, "Memo");
        ClickControl(Part<TControl>(f, "NewButton"));
        EXPECT_EQ(memo->Lines()->Count(), 0);
        // The steps for the file dialog are queued before the click that opens it, because the
        // click returns only when that dialog has closed. The memo can therefore be checked right
        // after the click.
        WhenModal(
            [in](TCustomForm*) {
                Type(in);
                Key(VK_RETURN);
            },
            f);
        ClickControl(Part<TControl>(f, "OpenButton"));
        EXPECT_EQ(LinesOf(memo->Lines()), (std::vector<String>{"alpha", "beta"}));
        WhenModal(
            [](TCustomForm*) {
                Type("out.txt");
                Key(VK_RETURN);
            },
            f);
        ClickControl(Part<TControl>(f, "SaveButton"));
        // Leaves by Cancel on purpose: the file has been written from the memo, yet the dialog's
        // own Lines must still be first and second.
        ClickControl(AllOf<TkxSkinButton>(f)[1]);
    });
    EXPECT_FALSE(D->Execute());
    TStringList saved;
    saved.LoadFromFile((Folder / "out.txt").string());
    EXPECT_EQ(LinesOf(&saved), (std::vector<String>{"alpha", "beta"}));
    EXPECT_EQ(LinesOf(D->Lines()), (std::vector<String>{"first", "second"}));
    // A linked dialog that goes is forgotten.
    delete save;
    // The dialog must drop its link when the save dialog is deleted, or it would later use a freed
    // object.
    EXPECT_EQ(D->SkinSaveDialog(), nullptr);
}

// A file that cannot be read is reported by the application; the run goes
// on and the memo keeps its text.
TEST_F(TextDialog, AFileThatCannotBeReadLeavesTheMemo) {
    auto* open = new TOpenDialog(Application());
    open->SetInitialDir(Folder.string());
    D->SetSkinOpenDialog(open);
    // Noted beforehand because the application's list may already hold entries; the test expects
    // exactly one more.
    const size_t shown = Application()->ShownExceptions().size();
    WhenModal([](TCustomForm* f) {
        WhenModal(
            [](TCustomForm*) {
                Type("missing.txt");
                Key(VK_RETURN);
            },
            f);
        // The failure does not come out of the click: it is caught and shown while the text dialog
        // keeps running, so the checks below are reached.
        ClickControl(Part<TControl>(f, "OpenButton"));
        EXPECT_EQ(LinesOf(Part<TkxSkinMemo2>(f, "Memo")->Lines()), (std::vector<String>{"first", "second"}));
        EXPECT_TRUE(f->Visible());
        // Accepting now copies back the memo, which would put any damage done by the failed load
        // into Lines.
        ClickControl(AllOf<TkxSkinButton>(f)[0]);
    });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(Application()->ShownExceptions().size(), shown + 1);
    EXPECT_EQ(LinesOf(D->Lines()), (std::vector<String>{"first", "second"}));
}

// A failure while the form is built frees it and passes on; the lines stay.
TEST_F(TextDialog, AnExceptionFreesTheFormAndLeavesTheLines) {
    // The tool bar needs this picture, so Execute fails while it builds the form. The resource
    // stays away until the test ends, which covers the second run below as well.
    TResourceGone gone("KX_OPEN");
    EXPECT_ANY_THROW(D->Execute());
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_EQ(D->Form(), nullptr);
    EXPECT_EQ(D->Memo(), nullptr);
    EXPECT_EQ(LinesOf(D->Lines()), (std::vector<String>{"first", "second"}));
    // Without the tool bar the picture is not needed.
    D->SetShowToolBar(false);
    WhenModal([](TCustomForm* f) { ClickControl(AllOf<TkxSkinButton>(f)[1]); });
    EXPECT_FALSE(D->Execute());
}

// ---- password and confirm dialogs ----

class PasswordDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        P = new TkxSkinPasswordDialog(Application());
        C = new TkxSkinConfirmDialog(Application());
    }
    TkxSkinPasswordDialog* P = nullptr;
    TkxSkinConfirmDialog* C = nullptr;
};

TEST_F(PasswordDialog, InitialValues) {
    EXPECT_FALSE(P->LoginMode());
    EXPECT_EQ(P->LoginCaption(), "Login name:");
    EXPECT_EQ(P->PasswordCaption(), "Password:");
    EXPECT_EQ(P->Caption(), "Password");
    EXPECT_EQ(P->PasswordKind(), pkRoundRect);
    EXPECT_EQ(C->Password1Caption(), "Enter password:");
    EXPECT_EQ(C->Password2Caption(), "Confirm password: ");
    EXPECT_EQ(C->Caption(), "Confirm password");
    // Both are read through their common base class, which carries these settings.
    for (TkxCustomEditDialog* d : std::initializer_list<TkxCustomEditDialog*>{P, C}) {
        EXPECT_EQ(d->ButtonSkinDataName(), "button");
        EXPECT_EQ(d->LabelSkinDataName(), "stdlabel");
        EXPECT_EQ(d->EditSkinDataName(), "edit");
        EXPECT_EQ(d->AlphaBlendValue(), 200);
        EXPECT_TRUE(d->UseSkinFont());
    }
}

// Beside the 24-pixel key picture, centred on the form's height: one or
// two labelled edits in dialog units and the standard row under them.
TEST_F(PasswordDialog, LayoutInDialogUnits) {
    for (bool login : {false, true}) {
        SCOPED_TRACE(login);
        P->SetLoginMode(login);
        WhenModal([login](TCustomForm* f) {
            const TPoint c = MeasureDialogCharSize(f->Canvas());
            auto* key = Part<TImage>(f, "KeyImage");
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->Width(), 24);
            EXPECT_EQ(key->Height(), 24);
            // The picture moves everything else to the right. With c.X at 6 it starts at 12, x0 is
            // 36 and the form is 36 + 270 = 306 wide.
            EXPECT_EQ(key->Left(), MulDiv(8, c.X, 4));
            const Integer x0 = key->Left() + 24;
            EXPECT_EQ(f->ClientWidth(), x0 + MulDiv(180, c.X, 4));
            const auto labels = AllOf<TkxSkinStdLabel>(f);
            // The login name has a mask edit and the password a password edit. Gathering the mask
            // edits first puts the two in the order of their labels, as the loop below needs.
            std::vector<TWinControl*> edits;
            for (auto* e : AllOf<TkxSkinMaskEdit>(f)) edits.push_back(e);
            for (auto* e : AllOf<TkxSkinPasswordEdit>(f)) edits.push_back(e);
            ASSERT_EQ(labels.size(), login ? 2u : 1u);
            ASSERT_EQ(edits.size(), labels.size());
            Integer top = MulDiv(8, c.Y, 8);
            for (size_t i = 0; i < labels.size(); ++i) {
                EXPECT_EQ(labels[i]->Left(), x0 + MulDiv(8, c.X, 4));
                EXPECT_EQ(labels[i]->Top(), top);
                EXPECT_EQ(edits[i]->Left(), labels[i]->Left());
                EXPECT_EQ(edits[i]->Top(), labels[i]->Top() + labels[i]->Height() + 5);
                EXPECT_EQ(edits[i]->Width(), MulDiv(164, c.X, 4));
                // The next label starts 5 under this edit. After the last edit the value is not
                // used, as the buttons keep a distance of 15 instead.
                top = edits[i]->Top() + edits[i]->Height() + 5;
            }
            const auto buttons = AllOf<TkxSkinButton>(f);
            ASSERT_EQ(buttons.size(), 2u);
            const Integer bt = edits.back()->Top() + edits.back()->Height() + 15;
            // With c.X at 6 and x0 at 36, OK starts at 36 + 57 - 3 = 90 and Cancel at 36 + 138 + 3
            // = 177; both are 75 wide.
            EXPECT_EQ(buttons[0]->BoundsRect(),
                      Bounds(x0 + MulDiv(38, c.X, 4) - 3, bt, MulDiv(50, c.X, 4), MulDiv(14, c.Y, 8)));
            EXPECT_EQ(buttons[1]->BoundsRect(),
                      Bounds(x0 + MulDiv(92, c.X, 4) + 3, bt, MulDiv(50, c.X, 4), MulDiv(14, c.Y, 8)));
            EXPECT_EQ(f->ClientHeight(), bt + MulDiv(14, c.Y, 8) + 13);
            // 12 is half the picture's height, so its middle lies on the middle of the form.
            EXPECT_EQ(key->Top(), f->ClientHeight() / 2 - 12);
            // The password dialog's frame may be sized; the confirm dialog's not.
            EXPECT_TRUE(GetNorvaneComponent(f)->Sizeable());
            Key(VK_ESCAPE);
        });
        P->Execute();
    }
    WhenModal([](TCustomForm* f) {
        EXPECT_FALSE(GetNorvaneComponent(f)->Sizeable());
        EXPECT_EQ(AllOf<TkxSkinPasswordEdit>(f).size(), 2u);
        Key(VK_ESCAPE);
    });
    C->Execute();
}

// OK (by Enter or the button) takes the entries; Escape and Cancel leave
// them. The confirm dialog does not compare its two entries.
TEST_F(PasswordDialog, AnswersByKeyAndButton) {
    P->SetLoginMode(true);
    // Known entries to start from, so that a cancelled run has something to preserve.
    P->SetLogin("ann");
    P->SetPassword("old");
    struct TCase {
        const char* Name;
        std::function<void(TCustomForm*)> Steps;
        bool Result;
        const char* Login;
        const char* Password;
    };
    // The order of the cases matters, as the entries are not reset between them: the last one
    // accepts without typing and so expects the bob and s3cret of the case before. Typing bob
    // replaces the ann already in the edit instead of adding to it.
    const TCase cases[] = {
        {"escape", [](TCustomForm*) { Type("bob"); Key(VK_TAB); Type("pw"); Key(VK_ESCAPE); }, false, "ann", "old"},
        {"cancel", [](TCustomForm* f) { Type("bob"); ClickControl(AllOf<TkxSkinButton>(f)[1]); }, false, "ann", "old"},
        {"enter", [](TCustomForm*) { Type("bob"); Key(VK_TAB); Type("s3cret"); Key(VK_RETURN); }, true, "bob", "s3cret"},
        {"ok unchanged", [](TCustomForm* f) { ClickControl(AllOf<TkxSkinButton>(f)[0]); }, true, "bob", "s3cret"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WhenModal(c.Steps);
        EXPECT_EQ(P->Execute(), c.Result);
        EXPECT_EQ(P->Login(), c.Login);
        EXPECT_EQ(P->Password(), c.Password);
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
    WhenModal([](TCustomForm*) {
        Type("one");
        Key(VK_TAB);
        Type("two");
        Key(VK_RETURN);
    });
    // Two different entries are accepted and handed over as they are, so comparing them is left to
    // the caller.
    EXPECT_TRUE(C->Execute());
    EXPECT_EQ(C->Password1(), "one");
    EXPECT_EQ(C->Password2(), "two");
}

TEST_F(PasswordDialog, TheEditsTakeAtMost255Characters) {
    P->SetLoginMode(true);
    WhenModal([](TCustomForm* f) {
        // Of the 300 characters the first 255 are kept and the rest are ignored. The login's edit
        // is judged by the result after the run, the password's also while the form is open.
        Type(String(300, 'a'));
        Key(VK_TAB);
        Type(String(300, 'b'));
        EXPECT_EQ(AllOf<TkxSkinPasswordEdit>(f)[0]->TextLength(), 255);
        Key(VK_RETURN);
    });
    ASSERT_TRUE(P->Execute());
    EXPECT_EQ(P->Login(), String(255, 'a'));
    EXPECT_EQ(P->Password(), String(255, 'b'));
}

// The typed secrets do not outlive the run in the edits, however it ends:
// the edits are kept alive past the run here to read what they still hold.
TEST_F(PasswordDialog, TheEditsAreWipedAfterTheRun) {
    // A second form that becomes the owner of the edits, so that they do not go with the
    // components of the dialog's form.
    auto* holder = NewForm(Bounds(0, 200, 100, 100));
    for (UINT close : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(close);
        std::vector<TkxSkinPasswordEdit*> kept;
        WhenModal([&kept, holder, close](TCustomForm* f) {
            Type("first");
            Key(VK_TAB);
            Type("second");
            for (auto* e : AllOf<TkxSkinPasswordEdit>(f)) {
                // The edits must hold text now, or finding them empty after the run would prove
                // nothing.
                EXPECT_GT(e->TextLength(), 0);
                // The owner changes from f to holder. AllOf returned its own list, so taking
                // components out of f does not upset the loop.
                f->RemoveComponent(e);
                holder->InsertComponent(e);
                kept.push_back(e);
            }
            Key(close);
        });
        // Enter accepts and Escape does not, and the wipe is checked after both.
        EXPECT_EQ(C->Execute(), close == VK_RETURN);
        ASSERT_EQ(kept.size(), 2u);
        for (auto* e : kept) {
            EXPECT_EQ(e->TextLength(), 0);
            EXPECT_EQ(e->Text(), "");
            // The dialog's form no longer owns these edits, so the test frees them before the next
            // turn.
            delete e;
        }
    }
    // The entries come from the first turn, closed with Enter. Wiping the edits does not touch
    // them, and the cancelled second turn leaves them alone.
    EXPECT_EQ(C->Password1(), "first");
    EXPECT_EQ(C->Password2(), "second");
}

// The results are never written to a form file.
TEST_F(PasswordDialog, SecretsStayOutOfFormFiles) {
    P->SetName("Pwd");
    P->SetPassword("hunter2");
    P->SetLogin("ann");
    const String text = ComponentToText(P);
    EXPECT_EQ(text.find("hunter2"), String::npos) << text;
    // The login name is written, which shows that the text does carry the dialog's values and that
    // the missing password is no accident.
    EXPECT_NE(text.find("ann"), String::npos) << text;
    C->SetName("Conf");
    C->SetPassword1("abc123");
    C->SetPassword2("xyz789");
    const String conf = ComponentToText(C);
    EXPECT_EQ(conf.find("abc123"), String::npos);
    EXPECT_EQ(conf.find("xyz789"), String::npos);
}

TEST_F(PasswordDialog, AnExceptionFreesTheFormAndLeavesTheEntries) {
    P->SetPassword("keep");
    // Both dialogs show the key picture, so without this resource each of them fails while
    // building its form.
    TResourceGone gone("KX_KEY");
    EXPECT_ANY_THROW(P->Execute());
    EXPECT_ANY_THROW(C->Execute());
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_EQ(P->Form(), nullptr);
    // The failed run neither cleared nor replaced the password set at the start.
    EXPECT_EQ(P->Password(), "keep");
}

} // namespace
} // namespace kx::test
