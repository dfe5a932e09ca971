// The check lists, font and colour pickers, MRU and image combos: each
// stands in the skin (top row) and in the built-in look (bottom row). The
// check list shows its three states and a disabled item, the check combo
// two checked items on its face; the pickers have
// a choice made so that their faces show a font and a colour.
#include "tools/demo/GalleryCheckLists.h"

#include <string>

#include "boxcontrols/SkinBoxCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kW = 126, kH = 82, kGap = 8, kComboH = 20;

template <class C>
C* Make(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name, TRect R) {
    auto* c = new C(Form);
    c->SetName(Name);
    c->SetParent(Panel);
    c->SetBounds(R.Left, R.Top, RectWidth(R), RectHeight(R));
    c->SetSkinData(Skin);
    return c;
}

void Row(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Prefix, Integer Y) {
    Integer x = Panel->ContentRect().Left;
    auto* checks = Make<TkxSkinCheckListBox>(Form, Panel, Skin, Prefix + "CheckList", Bounds(x, Y, kW, kH));
    checks->SetAllowGrayed(true);
    for (const char* s : {"Unchecked", "Checked", "Grayed", "Disabled", "Fifth", "Sixth"}) checks->Items()->Add(s);
    checks->SetChecked(1, true);
    checks->SetState(2, cbGrayed);
    checks->SetChecked(3, true);
    checks->SetItemEnabled(3, false);
    checks->SetItemIndex(1);
    x += kW + kGap;
    auto* colours = Make<TkxSkinColorListBox>(Form, Panel, Skin, Prefix + "ColorList", Bounds(x, Y, kW, kH));
    colours->SetExStyle(TkxColorBoxStyle{kxcbStandardColors, kxcbCustomColor, kxcbPrettyNames});
    colours->SetSelected(clTeal);
    x += kW + kGap;
    auto* fonts = Make<TkxSkinFontListBox>(Form, Panel, Skin, Prefix + "FontList", Bounds(x, Y, kW, kH));
    if (fonts->Items()->Count() > 0) fonts->SetItemIndex(0);
    x += kW + kGap;
    const Integer step = (kH - kComboH) / 3;
    auto* font = Make<TkxSkinFontComboBox>(Form, Panel, Skin, Prefix + "FontCombo", Bounds(x, Y, kW, kComboH));
    if (font->Items()->Count() > 0) font->SetItemIndex(0);
    auto* size = Make<TkxSkinFontSizeComboBox>(Form, Panel, Skin, Prefix + "SizeCombo",
                                               Bounds(x, Y + step, kW, kComboH));
    if (font->Items()->Count() > 0) size->SetFontName(font->FontName());
    size->SetItemIndex(size->Items()->IndexOf("12"));
    auto* colour = Make<TkxSkinColorComboBox>(Form, Panel, Skin, Prefix + "ColorCombo",
                                              Bounds(x, Y + 2 * step, kW, kComboH));
    colour->SetSelected(clNavy);
    auto* mru = Make<TkxSkinMRUComboBox>(Form, Panel, Skin, Prefix + "MRUCombo", Bounds(x, Y + 3 * step, kW, kComboH));
    for (const char* s : {"report.txt", "notes.md", "plan.odt"}) mru->AddMRUItem(s);
    mru->AddMRUItem("notes.md");
    mru->SetItemIndex(0);
    x += kW + kGap;
    auto* ex = Make<TkxSkinComboBoxEx>(Form, Panel, Skin, Prefix + "ImageCombo", Bounds(x, Y, kW, kComboH));
    const char* places[] = {"Computer", "Home", "Documents", "Pictures"};
    for (Integer i = 0; i < 4; ++i) {
        TkxComboExItem* item = ex->ItemsEx()->Add();
        item->SetCaption(places[i]);
        item->SetIndent(i == 0 ? -1 : i == 1 ? 1 : 2);
    }
    ex->SetItemIndex(1);
    auto* off = Make<TkxSkinColorComboBox>(Form, Panel, Skin, Prefix + "ColorComboOff",
                                           Bounds(x, Y + step, kW, kComboH));
    off->SetSelected(clMaroon);
    off->SetEnabled(false);
    auto* check = Make<TkxSkinCheckComboBox>(Form, Panel, Skin, Prefix + "CheckCombo",
                                             Bounds(x, Y + 2 * step, kW, kComboH));
    for (const char* s : {"Bold", "Italic", "Underline", "Strike"}) check->Items()->Add(s);
    check->SetChecked(0, true);
    check->SetChecked(2, true);
}

} // namespace

void BuildCheckLists(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    Row(Form, Panel, Form->Skin(), "Skin", c.Top);
    Row(Form, Panel, nullptr, "BuiltIn", c.Top + kH + kGap);
}

} // namespace kx::demo
