// The office lists' section: each list stands in the skin (left) and in the
// built-in look (right), with a group header, titled items, a disabled
// item and a checked one, an item chosen so that the selected look shows,
// and enough items that the bar appears and scrolls them.
#include "tools/demo/GalleryOffice.h"

#include "excontrols/SkinExCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kW = 150, kH = 150, kGap = 8;

TkxSkinOfficeListBox* OfficeList(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name,
                                 Integer X, Integer Y) {
    auto* l = new TkxSkinOfficeListBox(Form);
    l->SetName(Name);
    l->SetParent(Panel);
    l->SetBounds(X, Y, kW, kH);
    l->SetShowCheckBoxes(true);
    l->SetShowLines(true);
    l->SetSkinData(Skin);
    l->BeginUpdateItems();
    struct TEntry {
        const char* Title;
        const char* Caption;
        bool Header, Enabled, Checked;
    };
    static const TEntry entries[] = {
        {"", "Today", true, true, false},
        {"Meeting", "Plans for the week", false, true, true},
        {"Lunch", "At the corner", false, true, false},
        {"Call", "Disabled item", false, false, false},
        {"", "Later", true, true, false},
        {"Review", "The draft", false, true, false},
        {"Trip", "To the coast", false, true, true},
    };
    for (const TEntry& e : entries) {
        TkxSkinOfficeItem* it = l->Items()->Add();
        it->SetTitle(e.Title);
        it->SetCaption(e.Caption);
        it->SetHeader(e.Header);
        it->SetEnabled(e.Enabled);
        it->SetChecked(e.Checked);
    }
    l->EndUpdateItems();
    l->SetItemIndex(2);
    return l;
}

} // namespace

void BuildOfficeLists(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    Integer x = c.Left;
    OfficeList(Form, Panel, Form->Skin(), "SkinOfficeList", x, c.Top);
    x += kW + kGap;
    OfficeList(Form, Panel, nullptr, "BuiltInOfficeList", x, c.Top);
}

} // namespace kx::demo
