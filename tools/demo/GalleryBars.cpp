// The sections of the splitters, scroll panels and notebooks, and of the
// bars: each control in its states, once in the skin (left half) and once
// built in (right half, no skin data).
#include "tools/demo/GalleryBars.h"

#include "controls/SkinCtrlsNotebook.h"
#include "controls/SkinCtrlsScrollPanel.h"
#include "controls/SkinCtrlsSplitter.h"

namespace kx::demo {
namespace {

constexpr Integer kHalf = 196;

struct THalf {
    TGalleryForm* Form;
    TWinControl* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;
};

template <typename T>
T* Put(const THalf& h, T* control, const String& name, TWinControl* parent, const TRect& bounds) {
    control->SetName(h.Prefix + name);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

// A panel split in two by Splitter, aligned Align, in the half at Bounds.
template <class S>
void PutSplitPair(const THalf& h, const String& name, const TRect& bounds, TAlign align) {
    auto* host = Put(h, new TkxSkinPanel(h.Form), name + "Host", h.Panel, bounds);
    host->SetSkinData(h.Skin);
    host->SetBorderStyle(bvFrame);
    auto* side = Put(h, new TkxSkinPanel(h.Form), name + "Side", host, Rect(0, 0, 40, 40));
    side->SetAlign(align);
    side->SetCaption(align == alLeft ? "Side" : "Top");
    side->SetSkinData(h.Skin);
    auto* s = Put(h, new S(h.Form), name, host, align == alLeft ? Rect(60, 0, 63, 10) : Rect(0, 60, 10, 63));
    s->SetAlign(align);
    s->SetSkinDataName(align == alLeft ? "vsplitter" : "hsplitter");
    s->SetSkinData(h.Skin);
    auto* rest = Put(h, new TkxSkinPanel(h.Form), name + "Rest", host, Rect(0, 0, 10, 10));
    rest->SetAlign(alClient);
    rest->SetSkinData(h.Skin);
}

void BuildSplitterHalf(const THalf& h) {
    const Integer x = h.Origin.X, y = h.Origin.Y;
    PutSplitPair<TkxSkinSplitter>(h, "Splitter", Bounds(x, y, 92, 64), alLeft);
    PutSplitPair<TkxSkinSplitterEx>(h, "SplitterEx", Bounds(x + 98, y, 92, 64), alTop);

    // A scroll panel whose buttons do not fit, scrolled once.
    auto* scroll = Put(h, new TkxSkinScrollPanel(h.Form), "ScrollPanel", h.Panel, Bounds(x, y + 70, kHalf - 6, 28));
    scroll->SetSkinData(h.Skin);
    for (Integer i = 0; i < 8; ++i) {
        auto* b = Put(h, new TkxSkinSpeedButton(h.Form), "ScrollItem" + std::to_string(i), scroll,
                      Bounds(i * 52, 2, 50, 24));
        b->SetCaption("Item " + std::to_string(i + 1));
        b->SetSkinData(h.Skin);
    }
    scroll->SetScrollOffset(40);
    scroll->UpDateSize();
    scroll->ButtonClick(1);

    // A notebook in buttons mode, its second page open.
    auto* book = Put(h, new TkxSkinNotebook(h.Form), "Notebook", h.Panel, Bounds(x, y + 104, kHalf - 6, 110));
    book->SetSkinData(h.Skin);
    book->Pages()->SetStrings(0, "Mail");
    book->Pages()->Add("Calendar");
    book->Pages()->Add("Contacts");
    book->SetButtonsMode(true);
    book->SetPageIndex(1);
    book->Page(1)->SetCaption("Calendar");
    book->Page(1)->SetSkinData(h.Skin);
}

void BuildBoth(TGalleryForm* form, TSectionPanel* panel, void (*Half)(const THalf&)) {
    const TRect c = panel->ContentRect();
    Half({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top)});
    Half({form, panel, nullptr, "BuiltIn", Point(c.Left + kHalf + 4, c.Top)});
}

} // namespace

void BuildSkinSplitters(TGalleryForm* form, TSectionPanel* panel) { BuildBoth(form, panel, BuildSplitterHalf); }

} // namespace kx::demo
