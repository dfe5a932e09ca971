// The edits, lists and combo boxes section: three columns of the platform's
// controls, each made as an application makes it (owned by the form, placed
// on the panel), so that typing, selecting, the clipboard and the drop-down
// list behave as they do on any form.
#include "tools/demo/GalleryEdits.h"

#include "platform/controls/Mask.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "platform/controls/StdCtrlsLists.h"

namespace kx::demo {
namespace {

constexpr Integer kColumn = 146, kColumnGap = 8, kEdit = 24, kRow = 28;

template <typename T> T* Put(TSectionPanel* panel, T* control, const String& name, const TRect& bounds) {
    control->SetName(name);
    control->SetParent(panel);
    control->SetBoundsRect(bounds);
    return control;
}

TEdit* NewEdit(TGalleryForm* form, TSectionPanel* panel, const String& name, Integer x, Integer y,
               const String& text) {
    auto* e = Put(panel, new TEdit(form), name, Bounds(x, y, kColumn, kEdit));
    e->SetText(text);
    return e;
}

TComboBox* NewCombo(TGalleryForm* form, TSectionPanel* panel, const String& name, TComboBoxStyle style,
                    const TRect& bounds) {
    auto* c = new TComboBox(form);
    c->SetStyle(style);
    Put(panel, c, name, bounds);
    for (const char* s : {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape", "Hazelnut"})
        c->Items()->Add(s);
    return c;
}

TListBox* NewList(TGalleryForm* form, TSectionPanel* panel, const String& name, const TRect& bounds) {
    auto* l = Put(panel, new TListBox(form), name, bounds);
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    for (const char* m : months) l->Items()->Add(m);
    return l;
}

} // namespace

void BuildEditsAndLists(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    const Integer x1 = c.Left, x2 = x1 + kColumn + kColumnGap, x3 = x2 + kColumn + kColumnGap;
    const Integer y = c.Top, bottom = c.Bottom;

    // The edits, one above the other, and the two drop-down combo boxes under them.
    NewEdit(Form, Panel, "EditPlain", x1, y, "Click and type");
    NewEdit(Form, Panel, "EditReadOnly", x1, y + kRow, "Read-only: select, copy")->SetReadOnly(true);
    NewEdit(Form, Panel, "EditPassword", x1, y + 2 * kRow, "secret")->SetPasswordChar('*');
    auto* mask = Put(Panel, new TMaskEdit(Form), "EditMask", Bounds(x1, y + 3 * kRow, kColumn, kEdit));
    mask->SetEditMask("!99/99/0000;1;_");
    mask->SetText("24/12/2026");
    NewCombo(Form, Panel, "ComboDropDown", csDropDown, Bounds(x1, y + 4 * kRow, kColumn, kEdit))
        ->SetItemIndex(2);
    NewCombo(Form, Panel, "ComboDropDownList", csDropDownList, Bounds(x1, y + 5 * kRow, kColumn, kEdit))
        ->SetItemIndex(4);

    // The memo over the simple combo box, whose list always shows.
    auto* memo = Put(Panel, new TMemo(Form), "Memo", Rect(x2, y, x2 + kColumn, y + 3 * kRow - 4));
    memo->SetScrollBars(ssVertical);
    for (const char* line : {"A memo of lines:", "type, select,", "copy and paste;", "it scrolls with",
                             "its bar, the wheel", "and the keys.", "The seventh line", "and the last."})
        memo->Lines()->Add(line);
    NewCombo(Form, Panel, "ComboSimple", csSimple, Rect(x2, y + 3 * kRow, x2 + kColumn, bottom))
        ->SetItemIndex(0);

    // A list of one selection over a list of many. An item dragged from the
    // upper list onto the lower one is added there, where it is dropped.
    const Integer half = (bottom - y - kColumnGap) / 2;
    auto* single = NewList(Form, Panel, "ListSingle", Rect(x3, y, x3 + kColumn, y + half));
    single->SetItemIndex(3);
    single->SetDragMode(dmAutomatic);
    auto* multi = NewList(Form, Panel, "ListMulti", Rect(x3, bottom - half, x3 + kColumn, bottom));
    multi->SetMultiSelect(true);
    for (Integer i : {1, 2, 5}) multi->SetSelected(i, true);
    multi->OnDragOver = [single](TObject*, TObject* Source, Integer, Integer, TDragState, bool& Accept) {
        Accept = Source == single && single->ItemIndex() >= 0;
    };
    multi->OnDragDrop = [single, multi](TObject*, TObject* Source, Integer X, Integer Y) {
        if (Source != single || single->ItemIndex() < 0) return;
        multi->Items()->Insert(multi->ItemAtPos(Point(X, Y), false), single->Items()->Strings(single->ItemIndex()));
    };
}

} // namespace kx::demo
