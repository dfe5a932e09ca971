// The progress, find, replace and font dialogs in a form file: what the
// designer set comes back, links to the skin included.
#include <gtest/gtest.h>

#include "dialogs/WindowDialogTestSupport.h"
#include "dialogs/kxDialogs.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

class WindowDialogsStreaming : public DialogFixture {};

TEST_F(WindowDialogsStreaming, WhatTheDesignerSetComesBack) {
    String text;
    {
        // The application owns the form, yet the block deletes it at its end, so the text alone
        // carries the settings over to the second form.
        auto* form = new TForm(Application());
        form->SetName("DialogsForm");
        auto* sd = new TkxSkinData(form);
        sd->SetName("Skin");
        auto* p = new TkxSkinProgressDialog(form);
        p->SetName("Progress");
        p->SetShowType(stModal);
        p->SetLabelCaption("Copying:");
        p->SetMaxValue(250);
        // The link is a pointer to a component of the same form; both need names, since the text
        // can only refer to the skin by name.
        p->SetCtrlSkinData(sd);
        auto* r = new TkxSkinReplaceDialog(form);
        r->SetName("Replace");
        r->SetFindText("old");
        r->SetReplaceText("new");
        r->SetOptions({kxfrWholeWord, kxfrHideUpDown});
        r->SetSkinData(sd);
        auto* f = new TkxSkinFontDialog(form);
        f->SetName("FontDlg");
        f->SetShowHeightEdit(true);
        f->SetShowScript(true);
        f->SetTitle("Pick a font");
        f->Font()->SetStyle({fsItalic});
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    // The components are looked up by the names given above; a failed lookup or cast yields null
    // and stops the test before it is used.
    auto* sd = dynamic_cast<TkxSkinData*>(back->FindComponent("Skin"));
    auto* p = dynamic_cast<TkxSkinProgressDialog*>(back->FindComponent("Progress"));
    auto* r = dynamic_cast<TkxSkinReplaceDialog*>(back->FindComponent("Replace"));
    auto* f = dynamic_cast<TkxSkinFontDialog*>(back->FindComponent("FontDlg"));
    ASSERT_TRUE(sd && p && r && f);
    EXPECT_EQ(p->ShowType(), stModal);
    EXPECT_EQ(p->LabelCaption(), "Copying:");
    EXPECT_EQ(p->MaxValue(), 250);
    // Compared with the skin of the new form, which shows that the link was resolved again among
    // the components just read.
    EXPECT_EQ(p->CtrlSkinData(), sd);
    EXPECT_EQ(r->FindText(), "old");
    EXPECT_EQ(r->ReplaceText(), "new");
    EXPECT_EQ(r->Options(), (TkxFindOptions{kxfrWholeWord, kxfrHideUpDown}));
    EXPECT_EQ(r->SkinData(), sd);
    // No title was set above, so this one is the dialog's own.
    EXPECT_EQ(r->Title(), "Replace");
    EXPECT_TRUE(f->ShowHeightEdit());
    // The one switch left alone stays false between two that were set, so neither of them spills
    // into it.
    EXPECT_FALSE(f->ShowSizeEdit());
    EXPECT_TRUE(f->ShowScript());
    EXPECT_EQ(f->Title(), "Pick a font");
    EXPECT_EQ(f->Font()->Style(), TFontStyles{fsItalic});
    delete back;
}

} // namespace
} // namespace kx::test
