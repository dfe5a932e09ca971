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

TkxSkinTrackBar* TrackBar(const TGroup& g, const String& name, bool vertical, Integer x, Integer y, Integer length) {
    auto* b = new TkxSkinTrackBar(g.Form);
    if (vertical) {
        b->SetVertical(true);
        b->SetSkinDataName("trackbar");
    }
    b->SetCanFocused(true);
    b->SetJumpWhenClick(true);
    return Put(g, b, name, x, y, vertical ? 22 : length, vertical ? length : 22);
}

TkxSkinGauge* Gauge(const TGroup& g, const String& name, bool vertical, Integer x, Integer y, Integer length) {
    auto* gauge = new TkxSkinGauge(g.Form);
    if (vertical) {
        gauge->SetVertical(true);
        gauge->SetSkinDataName("vgauge");
    }
    gauge->SetShowPercent(!vertical);
    return Put(g, gauge, name, x, y, vertical ? 16 : length, vertical ? length : 16);
}

TkxSkinSlider* Slider(const TGroup& g, const String& name, bool vertical, Integer x, Integer y, Integer length) {
    auto* slider = new TkxSkinSlider(g.Form);
    if (vertical) slider->SetOrientation(soVertical);
    return Put(g, slider, name, x, y, vertical ? 40 : length, vertical ? length : 40);
}

void BuildGroup(const TGroup& g) {
    auto* hgauge = Gauge(g, "Gauge", false, 0, 47, kLong);
    auto* vgauge = Gauge(g, "VGauge", true, kLong + 63, 0, kTall);
    // Every bar of the group shows its value on both gauges.
    auto show = [hgauge, vgauge](Integer percent) {
        hgauge->SetValue(percent);
        vgauge->SetValue(percent);
    };
    auto* hbar = ScrollBar(g, "HScrollBar", false, 0, 0, kLong);
    hbar->SetPosition(30);
    hbar->OnChange = [hbar, show](TObject*) { show(hbar->Position()); };
    auto* vbar = ScrollBar(g, "VScrollBar", true, kLong + 8, 0, kTall);
    vbar->SetPosition(60);
    vbar->OnChange = [vbar, show](TObject*) { show(100 - vbar->Position()); };
    auto* htrack = TrackBar(g, "HTrackBar", false, 0, 21, kLong);
    htrack->OnChange = [htrack, show](TObject*) { show(htrack->Value()); };
    auto* vtrack = TrackBar(g, "VTrackBar", true, kLong + 33, 0, kTall);
    vtrack->SetValue(70);
    vtrack->OnChange = [vtrack, show](TObject*) { show(vtrack->Value()); };
    auto* hslider = Slider(g, "HSlider", false, kLong + 87, 0, kLong);
    hslider->SetValue(40);
    hslider->OnChange = [hslider, show](TObject*) { show(hslider->Value()); };
    auto* vslider = Slider(g, "VSlider", true, 2 * kLong + 95, 0, kTall + 4);
    vslider->SetValue(60);
    vslider->OnChange = [vslider, show](TObject*) { show(vslider->Value()); };
    show(50);
    vgauge->StartProgressAnimation();
    hgauge->StartProgressAnimation();
    // A bar with a page: its thumb shows the part of the range in view.
    auto* paged = ScrollBar(g, "PagedScrollBar", false, kLong + 87, 48, kLong);
    paged->SetRange(0, 99, 40, 25);
    auto* off = TrackBar(g, "DisabledTrackBar", false, kLong + 87, 70, kLong);
    off->SetValue(20);
    off->SetEnabled(false);
}

} // namespace

void BuildRangeControls(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildGroup({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top)});
    BuildGroup({form, panel, nullptr, "BuiltIn", Point(c.Left + kGroupWidth + kGroupGap, c.Top)});
}

} // namespace kx::demo
