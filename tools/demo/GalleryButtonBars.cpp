// The category buttons and the button group, each in the skin (left) and
// built in (right): categories expanded and collapsed with a selected
// button, and a group whose selected button stays down; both let a button
// be dragged to another place.
#include "tools/demo/GalleryButtonBars.h"

#include <vector>

#include "excontrols/kxButtonGroup.h"

namespace kx::demo {
namespace {

// Fills two category bars and two button groups from fixed captions and sets them side by side
// from the left. The two groups share the last column, one above the other: 90 + 8 + 90 = 188,
// just inside the 190 of a bar. Each helper sets options and skin first, then adds the items, and
// makes its selection last, because that refers to an item by position.
constexpr Integer kBarW = 154, kBarH = 190, kGroupW = 110, kGroupH = 90, kGap = 8;

TkxSkinCategoryButtons* CategoryBar(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name,
                                    Integer X, Integer Y) {
    auto* bar = new TkxSkinCategoryButtons(Form);
    bar->SetName(Name);
    bar->SetParent(Panel);
    bar->SetBounds(X, Y, kBarW, kBarH);
    // Three buttons of 44 come to 132 of the bar's 154 and a fourth would not fit, so the five of
    // "Draw" need more than one row.
    bar->SetButtonWidth(44);
    bar->SetCatButtonOptions(TkxCatButtonOptions{kxboShowCaptions, kxboAllowReorder, kxboBoldCaptions});
    bar->SetSkinData(Skin);
    struct TEntry {
        const char* Caption;
        bool Collapsed;
        std::vector<const char*> Buttons;
    };
    // "Shapes" is the collapsed one; the selection below counts on the first entry being expanded
    // and having at least two buttons.
    const TEntry entries[] = {
        {"Draw", false, {"Pen", "Ink", "Fill", "Cut", "Erase"}},
        {"Shapes", true, {"Box", "Ring", "Star"}},
        {"Text", false, {"Bold", "Ital", "Size", "Font"}},
    };
    // The categories and their buttons are added inside one update; each BeginUpdate needs its
    // EndUpdate, so nothing may return between them.
    bar->Categories()->BeginUpdate();
    for (const TEntry& e : entries) {
        TkxButtonCategory* c = bar->Categories()->Add();
        c->SetCaption(e.Caption);
        c->SetCollapsed(e.Collapsed);
        for (const char* b : e.Buttons) c->Items()->Add()->SetCaption(b);
    }
    bar->Categories()->EndUpdate();
    // Category 0, button 1: "Ink" in "Draw". Reordering the entries moves the selection to another
    // button.
    bar->SetSelectedItem(bar->Categories()->Items(0)->Items()->Items(1));
    return bar;
}

TkxSkinButtonGroup* ButtonGroup(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name,
                                Integer X, Integer Y) {
    auto* g = new TkxSkinButtonGroup(Form);
    g->SetName(Name);
    g->SetParent(Panel);
    g->SetBounds(X, Y, kGroupW, kGroupH);
    g->SetButtonWidth(36);
    g->SetGrpButtonOptions(TkxGrpButtonOptions{gboShowCaptions, kxgboGroupStyle, kxgboAllowReorder});
    g->SetSkinData(Skin);
    g->Items()->BeginUpdate();
    for (const char* caption : {"One", "Two", "Six", "Ten", "Red", "Sky", "Sea"}) g->Items()->Add()->SetCaption(caption);
    g->Items()->EndUpdate();
    // The second button, "Two", is the one shown down; the index is valid only after the items are
    // added.
    g->SetItemIndex(1);
    return g;
}

} // namespace

void BuildButtonBars(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    Integer x = c.Left;
    CategoryBar(Form, Panel, Form->Skin(), "SkinCategoryButtons", x, c.Top);
    x += kBarW + kGap;
    CategoryBar(Form, Panel, nullptr, "BuiltInCategoryButtons", x, c.Top);
    x += kBarW + kGap;
    ButtonGroup(Form, Panel, Form->Skin(), "SkinButtonGroup", x, c.Top);
    // Same x as the group before, but 98 pixels lower.
    ButtonGroup(Form, Panel, nullptr, "BuiltInButtonGroup", x, c.Top + kGroupH + kGap);
}

} // namespace kx::demo
