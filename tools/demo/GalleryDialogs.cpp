// Each button opens its dialog modally in the skin the gallery shows at
// that moment, so a skin switch reaches the next dialog opened.
#include "tools/demo/GalleryDialogs.h"
#include "tools/demo/GalleryDialogsText.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
#include "dialogs/kxMessages.h"
#include "platform/rtl/SysUtils.h"

namespace kx::demo {

// The label, the message component and the input dialog are made once, owned by the form, and
// shared by the click handlers. These hold plain pointers, so the objects must live as long as the
// buttons do.
void BuildDialogs(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    auto* answer = new TkxSkinStdLabel(form);
    answer->SetName("MessageAnswer");
    answer->SetParent(panel);
    // Rows are 34 pixels apart. The label takes the fourth, at c.Top + 102, below the message
    // buttons, the input row and the extra row that BuildTextDialogs fills.
    answer->SetBounds(c.Left, c.Top + 3 * 34, 380, 20);
    answer->SetSkinData(form->Skin());
    answer->SetCaption("No dialog shown yet");

    auto* message = new TkxSkinMessage(form);
    message->SetName("SkinMessage");
    auto skinned = [form, message] {
        message->SetSkinData(form->Skin());
        message->SetCtrlSkinData(form->Skin());
    };
    auto report = [answer](const String& what, int result) {
        answer->SetCaption(what + ": modal result " + IntToStr(result));
    };

    struct TEntry {
        const char* Name;
        const char* Caption;
        // Shows the message and returns its modal result, which report turns into the label's
        // text.
        std::function<int(TkxSkinMessage*)> Open;
    };
    const TEntry entries[] = {
        {"MessageInformation", "Information",
         [](TkxSkinMessage* m) { return m->MessageDlg("The skin is loaded.", mtInformation, {mbOK}, 0); }},
        {"MessageConfirm", "Confirm",
         [](TkxSkinMessage* m) {
             return m->MessageDlg("Save the changes\nbefore closing?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
         }},
        {"MessageError", "Error",
         [](TkxSkinMessage* m) {
             return m->MessageDlg("The file cannot be read.", mtError, {mbAbort, mbRetry, mbIgnore}, 0, mbRetry);
         }},
        {"MessageShowAgain", "Show again",
         [](TkxSkinMessage* m) {
             // All four buttons share one message component, so the flag is cleared once the modal
             // call returns; otherwise the next message from another button would carry it too.
             m->SetShowAgainFlag(true);
             const int r = m->MessageDlg("Tips are shown at start.", mtWarning, {mbOK, mbHelp}, 0);
             m->SetShowAgainFlag(false);
             return r;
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
        // The entries array is gone when a click comes, so the handler keeps its own copies of the
        // function and the caption.
        b->OnClick = [skinned, report, message, open = e.Open, what = String(e.Caption)](TObject*) {
            skinned();
            report(what, open(message));
        };
        // A 90 pixel button and a gap of 8, so the four start at 0, 98, 196 and 294 from the left.
        x += 98;
    }

    auto* input = new TkxSkinInputDialog(form);
    input->SetName("SkinInputDialog");
    auto* open = new TkxSkinButton(form);
    open->SetName("OpenInputDialog");
    open->SetParent(panel);
    open->SetBounds(c.Left, c.Top + 34, 90, 26);
    open->SetCaption("Input");
    open->SetSkinData(form->Skin());
    open->OnClick = [form, input, answer](TObject*) {
        input->SetSkinData(form->Skin());
        input->SetCtrlSkinData(form->Skin());
        // Local to the click, so each opening starts from the same name whatever was typed before.
        String name = "Ann";
        const bool ok = input->InputQuery("Input", "Your name:", name);
        answer->SetCaption(ok ? "Input: " + name : String("Input: cancelled"));
    };
    // Passes the input button's row and the same spacing, so the text dialogs continue that row
    // from its second slot.
    BuildTextDialogs(form, panel, answer, c.Left, c.Top + 34, 98, 34);
}

} // namespace kx::demo
