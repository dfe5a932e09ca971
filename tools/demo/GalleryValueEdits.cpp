// The value edits, once in the gallery's skin and once in the built-in
// looks, each in its plain and its disabled state, and the spin edit also
// at a height of its own. The values and the date are fixed, so that every
// render of the gallery is the same.
#include "tools/demo/GalleryValueEdits.h"

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "platform/rtl/SysUtils.h"

namespace kx::demo {
namespace {

constexpr Integer kEditWidth = 120, kRow = 26;

void BuildGroup(TGalleryForm* form, TSectionPanel* panel, TkxSkinData* skin, const String& prefix, TPoint at) {
    auto put = [&](TControl* c, const String& name, Integer x, Integer row, Integer h = 20) {
        c->SetName(prefix + name);
        c->SetParent(panel);
        c->SetBounds(at.X + x, at.Y + row * kRow, kEditWidth, h);
    };
    auto label = [&](const String& name, const String& text, Integer row) {
        auto* l = new TkxSkinStdLabel(form);
        l->SetSkinData(skin);
        l->SetCaption(text);
        l->SetName(prefix + name + "Label");
        l->SetParent(panel);
        l->SetBounds(at.X, at.Y + row * kRow + 3, 60, 18);
    };
    for (Integer state = 0; state < 2; ++state) {
        const bool enabled = state == 0;
        const Integer x = 64 + state * (kEditWidth + 8);
        const String s = enabled ? "" : "Disabled";

        auto* spin = new TkxSkinSpinEdit(form);
        spin->SetSkinData(skin);
        put(spin, "Spin" + s, x, 0);
        spin->SetValue(42);
        spin->SetEnabled(enabled);

        auto* fspin = new TkxSkinSpinEdit(form);
        fspin->SetUseSkinSize(false);
        fspin->SetValueType(vtFloat);
        fspin->SetSkinData(skin);
        put(fspin, "FloatSpin" + s, x, 1, 24);
        fspin->SetValue(3.25);
        fspin->SetEnabled(enabled);

        auto* num = new TkxSkinNumericEdit(form);
        num->SetValueType(vtFloat);
        num->SetSkinData(skin);
        put(num, "Numeric" + s, x, 2);
        num->SetValue(1234.5);
        num->SetEnabled(enabled);

        auto* track = new TkxSkinTrackEdit(form);
        track->SetSkinData(skin);
        put(track, "Track" + s, x, 3);
        track->SetValue(75);
        track->SetEnabled(enabled);

        auto* date = new TkxSkinDateEdit(form);
        date->SetSkinData(skin);
        put(date, "Date" + s, x, 4);
        date->SetDate(EncodeDate(2026, 5, 8));
        date->SetEnabled(enabled);

        auto* time = new TkxSkinTimeEdit(form);
        time->SetSkinData(skin);
        put(time, "Time" + s, x, 5);
        time->SetShowUpDown(true);
        time->SetText("12:34:56");
        time->SetEnabled(enabled);
    }
    const char* names[] = {"Spin", "Float spin", "Numeric", "Track", "Date", "Time"};
    for (Integer i = 0; i < 6; ++i) label(String("Row") + IntToStr(i), names[i], i);
}

} // namespace

void BuildValueEdits(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildGroup(form, panel, form->Skin(), "VSkin", Point(c.Left, c.Top));
    BuildGroup(form, panel, nullptr, "VBuiltIn", Point(c.Left, c.Top + 6 * kRow + 8));
}

} // namespace kx::demo
