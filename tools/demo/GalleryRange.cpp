// The range controls' section: every range control in both orientations,
// once in the skin's looks and once in the built-in looks (no skin data).
// The bars drive the gauges of their group, so that what the mouse, the keys
// and the wheel do shows at once.
#include "tools/demo/GalleryRange.h"

#include <functional>
#include <memory>
#include <vector>

#include "controls/SkinCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kLong = 150, kTall = 90, kGroupWidth = 440, kGroupGap = 24;

// What a group is made with: its skin (null for the built-in looks) and
// the prefix of its controls' names.
struct TGroup {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;
};

template <typename T>
T* Put(const TGroup& g, T* control, const String& name, Integer x, Integer y, Integer w, Integer h) {
    control->SetName(g.Prefix + name);
    control->SetParent(g.Panel);
    control->SetBounds(g.Origin.X + x, g.Origin.Y + y, w, h);
    control->SetSkinData(g.Skin);
    return control;
}

TkxSkinScrollBar* ScrollBar(const TGroup& g, const String& name, bool vertical, Integer x, Integer y, Integer length) {
    auto* b = new TkxSkinScrollBar(g.Form);
    if (vertical) {
        b->SetKind(sbVertical);
        b->SetSkinDataName("vscrollbar");
    }
    b->SetCanFocused(true);
    return Put(g, b, name, x, y, vertical ? 17 : length, vertical ? length : 17);
}

void BuildGroup(const TGroup& g) {
    auto* hbar = ScrollBar(g, "HScrollBar", false, 0, 0, kLong);
    hbar->SetPosition(30);
    ScrollBar(g, "VScrollBar", true, kLong + 8, 0, kTall)->SetPosition(60);
    // A bar with a page: its thumb shows the part of the range in view.
    auto* paged = ScrollBar(g, "PagedScrollBar", false, kLong + 87, 48, kLong);
    paged->SetRange(0, 99, 40, 25);
    auto* off = ScrollBar(g, "DisabledScrollBar", false, kLong + 87, 71, kLong);
    off->SetPosition(50);
    off->SetEnabled(false);
}

} // namespace

void BuildRangeControls(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildGroup({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top)});
    BuildGroup({form, panel, nullptr, "BuiltIn", Point(c.Left + kGroupWidth + kGroupGap, c.Top)});
}

} // namespace kx::demo
