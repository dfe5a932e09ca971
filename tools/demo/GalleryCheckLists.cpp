// The check lists, font and colour pickers, MRU and image combos, in the
// gallery's skin. The check list shows its three states and a disabled
// item, the check combo two checked items on its face; the pickers have a
// choice made so that their faces show a font, a size and a colour.
#include "tools/demo/GalleryCheckLists.h"

#include <string>

#include "boxcontrols/SkinBoxCtrls.h"

namespace kx::demo {
namespace {

// Lays out three lists of full content height from the left, then stacks six combo boxes in the
// width that remains. The lists and their gaps take 3 x (88 + 6) = 282 pixels; the combo boxes
// take 6 x 20 + 5 x 1 = 125 in height. Make places and skins each control while it is still empty,
// and the caller then adds items before it checks or chooses them by index.
constexpr Integer kListW = 88, kGap = 6, kComboH = 20, kComboGap = 1;

template <class C>
C* Make(TGalleryForm* Form, TSectionPanel* Panel, const String& Name, TRect R) {
    auto* c = new C(Form);
    c->SetName(Name);
    c->SetParent(Panel);
    c->SetBounds(R.Left, R.Top, RectWidth(R), RectHeight(R));
    c->SetSkinData(Form->Skin());
    return c;
}

} // namespace

void BuildCheckLists(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    const Integer h = RectHeight(c);
    Integer x = c.Left;
    auto* checks = Make<TkxSkinCheckListBox>(Form, Panel, "SkinCheckList", Bounds(x, c.Top, kListW, h));
    // Allowed before an item is given the grayed state below.
    checks->SetAllowGrayed(true);
    for (const char* s : {"Plain", "Checked", "Grayed", "Disabled", "Fifth", "Sixth", "Seventh"}) checks->Items()->Add(s);
    checks->SetChecked(1, true);
    checks->SetState(2, cbGrayed);
    // Item 3 is checked and then disabled, so the disabled look is shown with its mark.
    checks->SetChecked(3, true);
    checks->SetItemEnabled(3, false);
    checks->SetItemIndex(1);
    x += kListW + kGap;
    auto* colours = Make<TkxSkinColorListBox>(Form, Panel, "SkinColorList", Bounds(x, c.Top, kListW, h));
    // The style says which groups of colours are listed, so it is set before teal is chosen among
    // them.
    colours->SetExStyle(TkxColorBoxStyle{kxcbStandardColors, kxcbCustomColor, kxcbPrettyNames});
    colours->SetSelected(clTeal);
    x += kListW + kGap;
    auto* fonts = Make<TkxSkinFontListBox>(Form, Panel, "SkinFontList", Bounds(x, c.Top, kListW, h));
    // The list depends on the fonts installed; an empty one is left without a choice.
    if (fonts->Items()->Count() > 0) fonts->SetItemIndex(0);
    x += kListW + kGap;
    const Integer w = c.Right - x;
    Integer y = c.Top;
    // Gives the current row and moves y to the following one, 21 pixels down, so the order of the
    // calls below is the order on screen.
    auto next = [&] {
        const TRect r = Bounds(x, y, w, kComboH);
        y += kComboH + kComboGap;
        return r;
    };
    auto* font = Make<TkxSkinFontComboBox>(Form, Panel, "SkinFontCombo", next());
    if (font->Items()->Count() > 0) font->SetItemIndex(0);
    auto* size = Make<TkxSkinFontSizeComboBox>(Form, Panel, "SkinSizeCombo", next());
    // The size list is given the chosen font before a size is looked up, and "12" is found by its
    // text, since its place in the list can differ from font to font.
    if (font->Items()->Count() > 0) size->SetFontName(font->FontName());
    size->SetItemIndex(size->Items()->IndexOf("12"));
    Make<TkxSkinColorComboBox>(Form, Panel, "SkinColorCombo", next())->SetSelected(clNavy);
    auto* check = Make<TkxSkinCheckComboBox>(Form, Panel, "SkinCheckCombo", next());
    for (const char* s : {"Bold", "Italic", "Underline", "Strike"}) check->Items()->Add(s);
    check->SetChecked(0, true);
    check->SetChecked(2, true);
    auto* mru = Make<TkxSkinMRUComboBox>(Form, Panel, "SkinMRUCombo", next());
    for (const char* s : {"report.txt", "notes.md", "plan.odt"}) mru->AddMRUItem(s);
    // A name already in the list is added again, to exercise the handling of a repeat; index 0
    // then chooses whichever entry stands first.
    mru->AddMRUItem("notes.md");
    mru->SetItemIndex(0);
    auto* ex = Make<TkxSkinComboBoxEx>(Form, Panel, "SkinImageCombo", next());
    const char* places[] = {"Computer", "Home", "Documents", "Pictures"};
    for (Integer i = 0; i < 4; ++i) {
        TkxComboExItem* item = ex->ItemsEx()->Add();
        item->SetCaption(places[i]);
        // "Home" is indented by 1 and the last two by 2, so they read as a tree; "Computer" passes
        // -1 rather than 0.
        item->SetIndent(i == 0 ? -1 : i == 1 ? 1 : 2);
    }
    ex->SetItemIndex(1);
}

} // namespace kx::demo
