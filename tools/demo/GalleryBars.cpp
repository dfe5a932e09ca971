// The sections of the splitters, scroll panels and notebooks, and of the
// bars: each control in its states, once in the skin (left half) and once
// built in (right half, no skin data).
#include "tools/demo/GalleryBars.h"

#include "controls/SkinCtrlsButtonsBar.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsNotebook.h"
#include "controls/SkinCtrlsScrollPanel.h"
#include "controls/SkinCtrlsSplitter.h"
#include "controls/SkinCtrlsToolBar.h"

namespace kx::demo {

// Four 16 x 16 tool images (page, folder, disk, star) in one tone: the
// plain, hot and disabled lists differ only in it.
TCustomImageList* ToolImages(TGalleryForm* form, const String& name, TColor ink, TColor fill) {
    auto* list = new TCustomImageList(form);
    list->SetName(name);
    list->SetSize(16, 16);
    for (Integer i = 0; i < 4; ++i) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(16, 16);
        TCanvas* c = b.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(Rect(0, 0, 16, 16));
        c->Pen()->SetColor(ink);
        c->Brush()->SetColor(fill);
        switch (i) {
        case 0: c->Rectangle(3, 1, 13, 15); break;
        case 1: c->Polygon({{1, 4}, {6, 4}, {8, 6}, {14, 6}, {14, 14}, {1, 14}}); break;
        case 2:
            c->Rectangle(2, 2, 14, 14);
            c->Brush()->SetColor(ink);
            c->FillRect(Rect(5, 2, 11, 7));
            break;
        default: c->Polygon({{8, 1}, {10, 6}, {15, 6}, {11, 9}, {13, 15}, {8, 11}, {3, 15}, {5, 9}, {1, 6}, {6, 6}}); break;
        }
        list->AddMasked(&b, clFuchsia);
    }
    return list;
}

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

    // A scroll panel whose buttons do not fit: its arrows show, the first
    // button beside the left one; each step moves it by a button.
    auto* scroll = Put(h, new TkxSkinScrollPanel(h.Form), "ScrollPanel", h.Panel, Bounds(x, y + 70, kHalf - 6, 28));
    scroll->SetSkinData(h.Skin);
    for (Integer i = 0; i < 8; ++i) {
        auto* b = Put(h, new TkxSkinSpeedButton(h.Form), "ScrollItem" + std::to_string(i), scroll,
                      Bounds(i * 52, 2, 50, 24));
        b->SetCaption("Item " + std::to_string(i + 1));
        b->SetSkinData(h.Skin);
    }
    scroll->SetScrollOffset(52);
    scroll->UpDateSize();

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

struct TToolLists {
    TCustomImageList *Plain, *Hot, *Disabled;
};

void BuildToolBarHalf(const THalf& h, const TToolLists& lists) {
    const Integer x = h.Origin.X, y = h.Origin.Y;
    auto* bar = Put(h, new TkxSkinToolBar(h.Form), "ToolBar", h.Panel, Bounds(x, y, kHalf - 6, 30));
    bar->SetImages(lists.Plain);
    bar->SetHotImages(lists.Hot);
    bar->SetDisabledImages(lists.Disabled);
    const char* names[] = {"ToolNew", "ToolOpen", "ToolSave", "ToolStar"};
    TkxSkinSpeedButton* made[4] = {};
    Integer left = 4;
    for (Integer i = 0; i < 4; ++i) {
        if (i == 3) {
            auto* divider = Put(h, new TkxSkinBevel(h.Form), "ToolDivider", bar, Bounds(left, 0, 6, 22));
            divider->SetDividerMode(true);
            left += 8;
        }
        auto* b = made[i] = Put(h, new TkxSkinSpeedButton(h.Form), names[i], bar, Bounds(left, 0, 26, 24));
        b->SetImageIndex(i);
        b->SetShowCaption(false);
        left += 28;
    }
    bar->SetFlat(true);
    bar->SetSkinData(h.Skin);
    // The second button hot, the third disabled: the bar's other two lists.
    made[1]->Perform(CM_MOUSEENTER, 0, 0);
    made[2]->SetEnabled(false);

    // A bar whose captioned buttons do not fit scrolls them with its arrows.
    auto* scroll = Put(h, new TkxSkinToolBar(h.Form), "ScrollToolBar", h.Panel, Bounds(x, y + 36, kHalf - 6, 30));
    scroll->SetImages(lists.Plain);
    for (Integer i = 0; i < 6; ++i) {
        auto* b = Put(h, new TkxSkinSpeedButton(h.Form), "ScrollTool" + std::to_string(i), scroll,
                      Bounds(i * 62, 0, 60, 24));
        b->SetImageIndex(i % 4);
        b->SetCaption("Tool " + std::to_string(i + 1));
    }
    scroll->SetCanScroll(true);
    scroll->SetScrollOffset(62);
    scroll->SetSkinData(h.Skin);
    scroll->ButtonClick(1);
}

// The bars' section stands in the room the menus leave in their row:
// halves narrower than the others'.
constexpr Integer kBarsWidth = 121;

// A control bar with bands in two rows, a cool bar with a captioned band
// beside a plain one, and a buttons bar with its middle section open.
void BuildBarsHalf(const THalf& h, TCustomImageList* images) {
    const Integer x = h.Origin.X, y = h.Origin.Y;
    auto* control = Put(h, new TkxSkinControlBar(h.Form), "ControlBar", h.Panel, Bounds(x, y, kBarsWidth, 66));
    control->SetSkinBevel(true);
    // Rows a little taller than the skin's tool buttons.
    control->SetRowSize(30);
    const TRect bands[] = {Bounds(11, 2, 38, 24), Bounds(62, 2, 38, 24), Bounds(11, 32, 60, 24)};
    for (Integer i = 0; i < 3; ++i) {
        auto* b = Put(h, new TkxSkinSpeedButton(h.Form), "ControlBarBand" + std::to_string(i), control, bands[i]);
        b->SetCaption(i == 2 ? String("Band 3") : String("B").append(std::to_string(i + 1)));
        b->SetSkinData(h.Skin);
    }
    control->SetSkinData(h.Skin);

    auto* cool = Put(h, new TkxSkinCoolBar(h.Form), "CoolBar", h.Panel, Bounds(x, y + 72, kBarsWidth, 38));
    cool->SetAlign(alNone);
    cool->SetBoundsRect(Bounds(x, y + 72, kBarsWidth, 38));
    cool->SetImages(images);
    auto* cut = Put(h, new TkxSkinButton(h.Form), "CoolBarCut", cool, Bounds(0, 0, 30, 24));
    cut->SetCaption("Cut");
    cut->SetSkinData(h.Skin);
    auto* find = Put(h, new TkxSkinButton(h.Form), "CoolBarFind", cool, Bounds(0, 0, 22, 24));
    find->SetCaption("F");
    find->SetSkinData(h.Skin);
    TCoolBand* first = cool->Bands()->FindBand(cut);
    first->SetText("Edit");
    first->SetImageIndex(1);
    first->SetWidth(84);
    cool->Bands()->FindBand(find)->SetBreak(false);
    cool->SetSkinData(h.Skin);

    auto* bar = Put(h, new TkxSkinButtonsBar(h.Form), "ButtonsBar", h.Panel, Bounds(x, y + 116, kBarsWidth, 170));
    bar->SetAlign(alNone);
    bar->SetBoundsRect(Bounds(x, y + 116, kBarsWidth, 170));
    bar->SetItemHeight(40);
    bar->SetItemImages(images);
    bar->SetShowSelectedItem(true);
    const char* sections[] = {"Mail", "Files", "Notes"};
    for (Integer i = 0; i < 3; ++i) {
        auto* s = bar->Sections()->Add();
        s->SetText(sections[i]);
        for (Integer k = 0; k < 4; ++k) {
            auto* item = s->Items()->Add();
            item->SetText(String(sections[i]) + " " + std::to_string(k + 1));
            item->SetImageIndex(k);
        }
    }
    bar->SetSkinData(h.Skin);
    bar->SetSectionIndex(1);
}

void BuildBoth(TGalleryForm* form, TSectionPanel* panel, void (*Half)(const THalf&)) {
    const TRect c = panel->ContentRect();
    Half({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top)});
    Half({form, panel, nullptr, "BuiltIn", Point(c.Left + kHalf + 4, c.Top)});
}

} // namespace

void BuildSkinSplitters(TGalleryForm* form, TSectionPanel* panel) {
    BuildBoth(form, panel, BuildSplitterHalf);
    // The tool bars below them.
    const TToolLists lists{ToolImages(form, "ToolImages", 0x00804000, 0x00F0C890),
                           ToolImages(form, "ToolHotImages", 0x000060C0, 0x0060D0FF),
                           ToolImages(form, "ToolDisabledImages", 0x00909090, 0x00D8D8D8)};
    const TRect c = panel->ContentRect();
    BuildToolBarHalf({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top + 220)}, lists);
    BuildToolBarHalf({form, panel, nullptr, "BuiltIn", Point(c.Left + kHalf + 4, c.Top + 220)}, lists);
}

void BuildSkinBars(TGalleryForm* form, TSectionPanel* panel) {
    TCustomImageList* images = ToolImages(form, "BarImages", 0x00804000, 0x00F0C890);
    const TRect c = panel->ContentRect();
    BuildBarsHalf({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top)}, images);
    BuildBarsHalf({form, panel, nullptr, "BuiltIn", Point(c.Left + kBarsWidth + 6, c.Top)}, images);
}

} // namespace kx::demo
