// The up-down pairs and the month calendar, once in the gallery's skin and
// once in the built-in looks. A label beside the pairs shows the position
// they step; the calendars show a fixed month, so that every render of the
// gallery is the same.
#include "tools/demo/GalleryBoxCalendar.h"

#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/kxcalendar.h"
#include "controls/SkinCtrlsLabel.h"
#include "platform/rtl/SysUtils.h"

namespace kx::demo {
namespace {

constexpr Integer kGroupWidth = 330;

void BuildGroup(TGalleryForm* form, TSectionPanel* panel, TkxSkinData* skin, const String& prefix, TPoint at) {
    // The pairs and their transparent label stand on what the skin paints,
    // beside the calendar.
    if (skin) panel->AddSkinBackdrop(Bounds(at.X - 2, at.Y - 2, 66, 124));
    auto put = [&](TControl* c, const String& name, Integer x, Integer y, Integer w, Integer h) {
        c->SetName(prefix + name);
        c->SetParent(panel);
        c->SetBounds(at.X + x, at.Y + y, w, h);
    };
    auto* label = new TkxSkinStdLabel(form);
    put(label, "UpDownValue", 0, 100, 60, 20);
    label->SetSkinData(skin);

    auto* v = new TkxSkinUpDown(form);
    v->SetOrientation(udVertical);
    v->SetSkinDataName("vupdown");
    v->SetSkinData(skin);
    put(v, "VUpDown", 0, 0, 17, 34);
    auto* h = new TkxSkinUpDown(form);
    h->SetSkinData(skin);
    put(h, "HUpDown", 24, 0, 34, 17);
    // Without its own size each half is a stretched skin button.
    auto* wide = new TkxSkinUpDown(form);
    wide->SetOrientation(udVertical);
    wide->SetUseSkinSize(false);
    wide->SetSkinData(skin);
    put(wide, "ResizeUpDown", 0, 44, 24, 48);
    // The value edits' pair: any size, its halves the skin's combo button.
    auto* pair = new TkxSkinIntUpDown(form);
    pair->SetOrientation(udVertical);
    pair->SetSkinData(skin);
    put(pair, "IntUpDown", 32, 44, 20, 40);
    for (TkxCustomUpDown* u : std::initializer_list<TkxCustomUpDown*>{v, h, wide, pair}) {
        u->SetPosition(50);
        u->OnChange = [label, u](TObject*) { label->SetCaption(IntToStr(u->Position())); };
    }
    label->SetCaption("50");

    auto* cal = new TkxSkinMonthCalendar(form);
    cal->SetSkinData(skin);
    put(cal, "Calendar", 70, 0, 250, 170);
    cal->SetWeekNumbers(true);
    cal->SetFirstDayOfWeek(Mon);
    cal->SetDate(EncodeDate(2026, 5, 8));
}

} // namespace

void BuildUpDownAndCalendar(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    BuildGroup(form, panel, form->Skin(), "Skin", Point(c.Left, c.Top));
    BuildGroup(form, panel, nullptr, "BuiltIn", Point(c.Left + kGroupWidth, c.Top));
}

} // namespace kx::demo
