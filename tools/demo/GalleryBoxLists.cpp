// The skinned list and combo boxes' section: each stands in the skin (top
// row) and in the built-in look (bottom row), with an item chosen so that
// the selected look shows; the caption buttons step the captioned list's
// choice, the bars scroll the lists that overflow, the combo boxes drop
// their lists down.
#include "tools/demo/GalleryBoxLists.h"

#include <string>

#include "boxcontrols/SkinBoxCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kW = 126, kH = 62, kGap = 8, kComboH = 20;

TkxSkinListBox* List(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name, Integer X,
                     Integer Y, Integer Count, Integer Chosen, const char* Record = "listbox") {
    auto* l = new TkxSkinListBox(Form);
    l->SetName(Name);
    l->SetParent(Panel);
    l->SetBounds(X, Y, kW, kH);
    l->SetSkinDataName(Record);
    l->SetSkinData(Skin);
    l->Items()->BeginUpdate();
    for (Integer i = 0; i < Count; ++i) l->Items()->Add("Item " + std::to_string(i + 1));
    l->Items()->EndUpdate();
    l->SetItemIndex(Chosen);
    return l;
}

TkxSkinComboBox* Combo(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name, Integer X,
                       Integer Y) {
    auto* c = new TkxSkinComboBox(Form);
    c->SetName(Name);
    c->SetParent(Panel);
    c->SetBounds(X, Y, kW, kComboH);
    c->SetSkinData(Skin);
    for (const char* s : {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape", "Hazel", "Kiwi"})
        c->Items()->Add(s);
    return c;
}

void Row(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Prefix, Integer Y) {
    const TRect c = Panel->ContentRect();
    Integer x = c.Left;
    // The skin draws the caption and its buttons from the captioned list's record.
    auto* captioned = List(Form, Panel, Skin, Prefix + "CaptionList", x, Y, 12, 2, "captionlistbox");
    captioned->SetCaptionMode(true);
    captioned->SetCaption("Caption");
    x += kW + kGap;
    auto* columns = List(Form, Panel, Skin, Prefix + "ColumnsList", x, Y, 24, 5);
    columns->SetColumns(2);
    x += kW + kGap;
    // A combo box of each style: fixed, with an edit, and a tool button.
    Combo(Form, Panel, Skin, Prefix + "FixedCombo", x, Y)->SetItemIndex(1);
    auto* edit = Combo(Form, Panel, Skin, Prefix + "EditCombo", x, Y + (kH - kComboH) / 2);
    edit->SetStyle(kxcbEditStyle);
    edit->SetItemIndex(2);
    auto* tool = Combo(Form, Panel, Skin, Prefix + "ToolCombo", x, Y + kH - kComboH);
    tool->SetToolButtonStyle(true);
    tool->SetItemIndex(3);
    tool->SetEnabled(Skin != nullptr);
}

} // namespace

void BuildSkinLists(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    Row(Form, Panel, Form->Skin(), "Skin", c.Top);
    Row(Form, Panel, nullptr, "BuiltIn", c.Top + kH + kGap);
}

} // namespace kx::demo
