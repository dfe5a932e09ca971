/*
 * Adds four buttons, each opening one skinned dialog and turning its outcome into a line for the
 * answer label. The dialogs are made once with the form as owner, and the same objects serve each
 * opening. On a click the handler gives its dialog the form's current skin, runs Execute and
 * returns a String, which the button's OnClick writes to the label.
 */
#include "tools/demo/GalleryDialogsText.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace kx::demo {

void BuildTextDialogs(TGalleryForm* form, TSectionPanel* panel, TkxSkinStdLabel* answer, Integer left, Integer top,
                      Integer step, Integer row) {
    auto* text = new TkxSkinTextDialog(form);
    text->SetName("SkinTextDialog");
    text->Lines()->Add("A skinned memo under a tool bar.");
    text->Lines()->Add("Its Open and Save buttons browse the disk.");
    auto* password = new TkxSkinPasswordDialog(form);
    password->SetName("SkinPasswordDialog");
    password->SetLoginMode(true);
    password->SetLogin("ann");
    auto* confirm = new TkxSkinConfirmDialog(form);
    confirm->SetName("SkinConfirmDialog");
    auto* select = new TkxSkinSelectValueDialog(form);
    select->SetName("SkinSelectValueDialog");
    TStringList values;
    for (const char* v : {"Light", "Dark", "Built in"}) values.Add(v);
    select->SetSelectValues(&values);
    select->SetDefaultValue(1);

    // Takes the common base class, so one helper serves all four dialogs. It must run before
    // Execute for the current skin to show.
    auto skinned = [form](TkxCustomSkinDialog* d) {
        d->SetSkinData(form->Skin());
        d->SetCtrlSkinData(form->Skin());
    };
    struct TEntry {
        const char* Name;
        const char* Caption;
        Integer X, Y;
        std::function<String()> Open;
    };
    // With left 0, top 34, step 98 and row 34 the buttons stand at x 98, 196 and 294 in the first
    // row and at (0, 68) in the next. The functions capture by value, so their pointers outlast
    // this call.
    const TEntry entries[] = {
        {"OpenTextDialog", "Text", left + step, top,
         [=] {
             skinned(text);
             return text->Execute() ? "Text: " + IntToStr(text->Lines()->Count()) + " lines" : String("Text: cancelled");
         }},
        {"OpenPasswordDialog", "Password", left + 2 * step, top,
         [=] {
             skinned(password);
             if (!password->Execute()) return String("Password: cancelled");
             return "Password: " + password->Login() + ", " + IntToStr(Integer(password->Password().size())) +
                    " characters";
         }},
        {"OpenConfirmDialog", "New password", left + 3 * step, top,
         [=] {
             skinned(confirm);
             if (!confirm->Execute()) return String("Confirm: cancelled");
             // An accepted dialog says nothing about equal entries, so they are compared here.
             return String(confirm->Password1() == confirm->Password2() ? "Confirm: the entries match"
                                                                        : "Confirm: the entries differ");
         }},
        {"OpenSelectValueDialog", "Select", left, top + row,
         [=] {
             skinned(select);
             Integer index = -1;
             if (!select->Execute("Select", "Skin:", index)) return String("Select: cancelled");
             // An index still at -1 means that nothing was chosen; the test keeps it from being
             // used to look up a string.
             return "Select: " + (index >= 0 ? select->SelectValues()->Strings(index) : String("none"));
         }},
    };
    for (const TEntry& e : entries) {
        auto* b = new TkxSkinButton(form);
        b->SetName(e.Name);
        b->SetParent(panel);
        b->SetBounds(e.X, e.Y, 90, 26);
        b->SetCaption(e.Caption);
        b->SetSkinData(form->Skin());
        b->OnClick = [answer, open = e.Open](TObject*) { answer->SetCaption(open()); };
    }
}

} // namespace kx::demo
