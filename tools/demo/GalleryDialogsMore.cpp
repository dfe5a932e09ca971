// Each button opens its dialog in the skin the gallery shows at that
// moment. The progress window stays on top while a timer does the work;
// the find and replace windows stay open and report what the user asks.
#include "tools/demo/GalleryDialogsMore.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/rtl/SysUtils.h"

namespace kx::demo {

// The dialogs and the timer are made once, with the form as owner, and their events capture plain
// pointers to them. Results reach the label through say, either from an event or straight after
// Execute.
void BuildDialogsMore(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    auto* answer = new TkxSkinStdLabel(form);
    answer->SetName("MoreDialogsAnswer");
    answer->SetParent(panel);
    answer->SetBounds(c.Left, c.Top + 34, 380, 20);
    answer->SetSkinData(form->Skin());
    answer->SetCaption("No dialog opened yet");
    auto say = [answer](const String& Text) { answer->SetCaption(Text); };

    auto* progress = new TkxSkinProgressDialog(form);
    progress->SetName("SkinProgressDialog");
    progress->SetLabelCaption("Copying the gallery's pictures:");
    auto* work = new TTimer(form);
    // Stays off until the progress window is shown, so no value advances before there is a window.
    work->SetEnabled(false);
    work->SetInterval(150);
    // Each tick adds 5, so twenty ticks of 150 ms, three seconds, add 100. When Running() turns
    // false the timer must stop, or it would go on ticking and reporting.
    work->OnTimer = [progress, work, say](TObject*) {
        progress->SetValue(progress->Value() + 5);
        if (progress->Running()) return;
        work->SetEnabled(false);
        say("Progress: done");
    };
    progress->OnShow = [work](TObject*) { work->SetEnabled(true); };
    // Cancelling also stops the timer; it would otherwise keep raising the value of a cancelled
    // dialog.
    progress->OnCancel = [work, say](TObject*) {
        work->SetEnabled(false);
        say("Progress: cancelled");
    };

    auto* find = new TkxSkinFindDialog(form);
    find->SetName("SkinFindDialog");
    // Nothing is searched: the handler reads the text and direction at the moment of the request
    // and only reports them.
    find->OnFind = [find, say](TObject*) {
        say("Find: \"" + find->FindText() + "\" " + (find->Options().Contains(kxfrDown) ? "down" : "up"));
    };
    find->OnClose = [say](TObject*) { say("Find: closed"); };

    auto* replace = new TkxSkinReplaceDialog(form);
    replace->SetName("SkinReplaceDialog");
    // Filled in once, while the section is built, and not again by the button that opens the
    // dialog.
    replace->SetFindText("grey");
    replace->SetReplaceText("gray");
    replace->OnFind = [replace, say](TObject*) { say("Replace: find \"" + replace->FindText() + "\""); };
    // Also only a report. With the starting texts and kxfrReplaceAll set, the label reads:
    // Replace: "grey" with "gray" everywhere.
    replace->OnReplace = [replace, say](TObject*) {
        say("Replace: \"" + replace->FindText() + "\" with \"" + replace->ReplaceText() + "\"" +
            (replace->Options().Contains(kxfrReplaceAll) ? " everywhere" : " once"));
    };
    replace->OnClose = [say](TObject*) { say("Replace: closed"); };

    auto* font = new TkxSkinFontDialog(form);
    font->SetName("SkinFontDialog");
    font->SetShowScript(true);

    struct TEntry {
        const char* Name;
        const char* Caption;
        // Returns nothing, unlike a modal message, because the find and replace answers come later
        // through OnFind, OnReplace and OnClose.
        std::function<void()> Open;
    };
    const TEntry entries[] = {
        {"OpenProgressDialog", "Progress",
         [form, progress, say] {
             progress->SetSkinData(form->Skin());
             progress->SetCtrlSkinData(form->Skin());
             // The same dialog serves each run, so the value left by the last one is reset before
             // Execute.
             progress->SetValue(0);
             if (progress->Execute()) say("Progress: working");
         }},
        {"OpenFindDialog", "Find",
         [form, find] {
             find->SetSkinData(form->Skin());
             find->SetCtrlSkinData(form->Skin());
             // The result is not used; the label changes when OnFind or OnClose fires.
             find->Execute();
         }},
        {"OpenReplaceDialog", "Replace",
         [form, replace] {
             replace->SetSkinData(form->Skin());
             replace->SetCtrlSkinData(form->Skin());
             replace->Execute();
         }},
        {"OpenFontDialog", "Font",
         [form, font, say] {
             font->SetSkinData(form->Skin());
             font->SetCtrlSkinData(form->Skin());
             // Here the answer is known when Execute returns: true reports the chosen font's name
             // and size, false a cancel.
             if (font->Execute())
                 say("Font: " + font->Font()->Name() + " " + IntToStr(font->Font()->Size()));
             else
                 say("Font: cancelled");
         }},
    };
    Integer x = c.Left;
    for (const TEntry& e : entries) {
        auto* b = new TkxSkinButton(form);
        b->SetName(e.Name);
        b->SetParent(panel);
        b->SetBounds(x, c.Top, 90, 26);
        b->SetCaption(e.Caption);
        b->SetSkinData(form->Skin());
        // Copies the function, since the entries array ends with this call while the button lives
        // on.
        b->OnClick = [open = e.Open](TObject*) { open(); };
        x += 98;
    }
}

} // namespace kx::demo
