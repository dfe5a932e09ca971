// The value edits, once in the gallery's skin (above) and once in the
// built-in looks (below). Each row alternates plain and disabled edits,
// the other row the other way round, so that every edit shows both states
// in the little room the section has. The values and the date are fixed,
// so that every render of the gallery is the same.
#include "tools/demo/GalleryValueEdits.h"

#include "boxcontrols/SkinBoxCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kEditWidth = 108, kStep = 112, kRow = 24;

void BuildRow(TGalleryForm* form, TSectionPanel* panel, TkxSkinData* skin, const String& prefix, TPoint at,
              bool firstEnabled) {
    Integer column = 0;
    // Placed before the skin comes, as a form file would: the skin then
    // gives each edit its own height.
    auto put = [&](TWinControl* c, const String& name) {
        c->SetName(prefix + name);
        c->SetParent(panel);
        c->SetBounds(at.X + column * kStep, at.Y, kEditWidth, 20);
        c->SetEnabled((column % 2 == 0) == firstEnabled);
        ++column;
    };
    auto* spin = new TkxSkinSpinEdit(form);
    put(spin, "Spin");
    spin->SetSkinData(skin);
    spin->SetValue(42);

    auto* num = new TkxSkinNumericEdit(form);
    num->SetValueType(vtFloat);
    put(num, "Numeric");
    num->SetSkinData(skin);
    num->SetValue(1234.5);

    auto* track = new TkxSkinTrackEdit(form);
    put(track, "Track");
    track->SetSkinData(skin);
    track->SetValue(75);

    auto* date = new TkxSkinDateEdit(form);
    put(date, "Date");
    date->SetSkinData(skin);
    date->SetDate(EncodeDate(2026, 5, 8));

    auto* time = new TkxSkinTimeEdit(form);
    put(time, "Time");
    time->SetSkinData(skin);
    time->SetShowUpDown(true);
    time->SetText("12:34:56");
}

} // namespace

void BuildValueEdits(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildRow(form, panel, form->Skin(), "VSkin", Point(c.Left, c.Top), true);
    BuildRow(form, panel, nullptr, "VBuiltIn", Point(c.Left, c.Top + kRow), false);
}

} // namespace kx::demo
