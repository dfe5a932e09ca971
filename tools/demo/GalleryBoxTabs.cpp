// Each half: a page control with close buttons on its tabs over a tab
// control with its tabs at the bottom, and beside them a scroll box with
// its two bars round a picture larger than the box.
#include "tools/demo/GalleryBoxTabs.h"

#include "boxcontrols/SkinScrollBox.h"
#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsRange.h"
#include "platform/controls/ExtCtrlsImage.h"

namespace kx::demo {
namespace {

// Each half is built by the same three functions from one THalf, which carries the skin, the name
// prefix and the origin that all positions are counted from. The pages and the tabs share a left
// column kTabsWidth wide; the scroll box and its bars stand to the right. A half takes 200 + 10 +
// 110 + 16 = 336 pixels across, so kHalfWidth leaves 4 before the next one, and widening any part
// means raising it too.
constexpr Integer kHalfWidth = 340, kTabsWidth = 200, kBar = 16;

// A null Skin gives the built-in look. The Prefix keeps the names of the two halves apart, as both
// create their controls on the same form.
struct THalf {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;
};

// The bounds are relative to the parent given here, not to the half's origin: a control put on the
// panel adds Origin itself, one put in a sheet or a box does not.
template <typename T> T* Put(const THalf& h, TWinControl* parent, T* control, const String& name, const TRect& bounds) {
    control->SetName(h.Prefix + name);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

TkxSkinStdLabel* Caption(const THalf& h, TWinControl* parent, const String& name, const TRect& bounds,
                         const String& text) {
    auto* l = Put(h, parent, new TkxSkinStdLabel(h.Form), name, bounds);
    l->SetCaption(text);
    l->SetSkinData(h.Skin);
    return l;
}

void BuildPages(const THalf& h) {
    auto* pages = Put(h, h.Panel, new TkxSkinPageControl(h.Form), "Pages",
                      Bounds(h.Origin.X, h.Origin.Y, kTabsWidth, 110));
    const char* const names[] = {"General", "View", "About"};
    const char* const texts[] = {"The first page", "Close a tab by its cross", "The wheel turns the pages"};
    for (Integer i = 0; i < 3; ++i) {
        // The sheet joins the page control before its label is put on it. "General" gives a sheet
        // named SkinPageGeneral and a label named SkinPageTextGeneral in the skinned half.
        auto* sheet = new TkxSkinTabSheet(h.Form);
        sheet->SetName(h.Prefix + "Page" + names[i]);
        sheet->SetPageControl(pages);
        sheet->SetCaption(names[i]);
        Caption(h, sheet, String("PageText") + names[i], Bounds(8, 8, 180, 16), texts[i]);
    }
    pages->SetShowCloseButtons(true);
    pages->SetMouseWheelSupport(true);
    pages->SetSkinData(h.Skin);
    // Chosen last, when all three sheets exist.
    pages->SetActivePageIndex(0);
}

void BuildTabs(const THalf& h) {
    auto* tabs = Put(h, h.Panel, new TkxSkinTabControl(h.Form), "Tabs",
                     Bounds(h.Origin.X, h.Origin.Y + 118, kTabsWidth, 82));
    tabs->SetTabPosition(tpBottom);
    for (const char* t : {"One", "Two", "Three"}) tabs->Tabs()->Add(t);
    tabs->SetSkinData(h.Skin);
    tabs->SetTabIndexValue(1);
    auto* chosen = Caption(h, tabs, "TabChoice", Bounds(8, 8, 180, 16), "");
    // The handler outlives this call, so it copies the two pointers. It must not capture h, a
    // temporary that ends with the BuildHalf call.
    tabs->OnChange = [tabs, chosen](TObject*) {
        chosen->SetCaption("The tab chosen: " + tabs->Tabs()->Strings(tabs->TabIndex()));
    };
    // The second tab was chosen before the handler was set, so the handler is run once by hand;
    // the label then starts as "The tab chosen: Two" instead of empty.
    tabs->OnChange(tabs);
}

// A picture of stripes and a ring, larger than the box, so that both bars
// show.
void PaintPicture(TBitmap* b, Integer w, Integer hgt) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, hgt);
    TCanvas* c = b->Canvas();
    static const TColor stripes[] = {0xF0E0D0, 0xD0E8F0, 0xE0F0D8, 0xF0D8E8};
    // At a height of 300 this paints 15 stripes, the last from 280 to 300, and the four colours
    // repeat from the fifth on.
    for (Integer i = 0; i * 20 < hgt; ++i) {
        c->Brush()->SetColor(stripes[i % 4]);
        c->FillRect(Rect(0, i * 20, w, i * 20 + 20));
    }
    c->Pen()->SetColor(0x804020);
    c->Brush()->SetColor(0x40A0E0);
    c->Ellipse(30, 30, w - 30, hgt - 30);
}

void BuildScrollBox(const THalf& h) {
    const Integer x = h.Origin.X + kTabsWidth + 10, y = h.Origin.Y, w = 110, hgt = 182;
    auto* box = Put(h, h.Panel, new TkxSkinScrollBox(h.Form), "ScrollBox", Bounds(x, y, w, hgt));
    box->SetSkinData(h.Skin);
    // At 220 x 300 in a box of 110 x 182, about half the width and over a third of the height
    // start out of sight. The bitmap is painted to the same size as the control, so the two pairs
    // of numbers change together.
    auto* image = Put(h, box, new TImage(h.Form), "ScrollImage", Bounds(0, 0, 220, 300));
    PaintPicture(image->Picture()->Bitmap(), 220, 300);
    // The bars are children of the panel, outside the box's right and bottom edges, so they stay
    // in place while the box moves its content.
    auto* v = Put(h, h.Panel, new TkxSkinScrollBar(h.Form), "ScrollBoxV", Bounds(x + w, y, kBar, hgt));
    v->SetKind(sbVertical);
    v->SetSkinDataName("vscrollbar");
    v->SetSkinData(h.Skin);
    auto* hz = Put(h, h.Panel, new TkxSkinScrollBar(h.Form), "ScrollBoxH", Bounds(x, y + hgt, w, kBar));
    hz->SetSkinData(h.Skin);
    box->SetVScrollBar(v);
    box->SetHScrollBar(hz);
    // Called once the picture is in the box and both bars are linked, so that the range is worked
    // out from the final content and reaches both bars.
    box->UpdateScrollRange();
}

void BuildHalf(const THalf& h) {
    BuildPages(h);
    BuildTabs(h);
    BuildScrollBox(h);
}

} // namespace

void BuildSkinTabsAndScrollBox(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect area = Panel->ContentRect();
    BuildHalf({Form, Panel, Form->Skin(), "Skin", TPoint{area.Left + 4, area.Top + 4}});
    BuildHalf({Form, Panel, nullptr, "Plain", TPoint{area.Left + 4 + kHalfWidth, area.Top + 4}});
}

} // namespace kx::demo
