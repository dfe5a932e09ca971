// The views' section: in each half a header control over a tree view and
// two list views (report and list style), and a rich edit below them, each
// view with its own external skinned scroll bars, so that the mouse, the
// keys and the wheel scroll them and the bars follow.
#include "tools/demo/GalleryViews.h"

#include "controls/SkinCtrlsViews.h"
#include "platform/rtl/Streams.h"

namespace kx::demo {
namespace {

// The widths of a half's three columns add up to kHalfWidth: the tree takes 110 + 17 for its bar
// and ends at 127, the report runs from 132 to 132 + 150 + 17 = 299, and the list from 304 to 304
// + 89 + 17 = 410. Change one of them and the offsets in BuildHalf must follow.
constexpr Integer kHalfWidth = 410, kBar = 17, kViewHeight = 124;

// What the builders of one half share. Skin is null for the half in the built-in looks, and Prefix
// keeps the names of the two halves apart, since the same form owns the controls of both.
struct THalf {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;
};

// Hands the control back with its own type, so that a builder can create, name and place it in one
// expression. The form given to the constructor owns it; the panel is only its parent.
template <typename T>
T* Put(const THalf& h, T* control, const String& name, const TRect& bounds) {
    control->SetName(h.Prefix + name);
    control->SetParent(h.Panel);
    control->SetBoundsRect(bounds);
    return control;
}

// The bounds come last, after the kind and the skin data, so that no size set by those steps
// outlasts them. A horizontal bar keeps the kind and the skin data name it was constructed with.
TkxSkinScrollBar* Bar(const THalf& h, const String& name, bool vertical, const TRect& bounds) {
    auto* b = new TkxSkinScrollBar(h.Form);
    if (vertical) {
        b->SetKind(sbVertical);
        b->SetSkinDataName("vscrollbar");
    }
    b->SetSkinData(h.Skin);
    return Put(h, b, name, bounds);
}

void BuildHeader(const THalf& h) {
    auto* hc = new TkxSkinHeaderControl(h.Form);
    // Without an alignment the header keeps the bounds given next instead of docking to an edge of
    // the panel.
    hc->SetAlign(alNone);
    Put(h, hc, "Header", Bounds(h.Origin.X, h.Origin.Y, kHalfWidth, 20));
    hc->SetDragReorder(true);
    for (const char* t : {"Name", "Size", "Type", "Modified"}) {
        auto* s = hc->Sections()->Add();
        s->SetText(t);
        s->SetWidth(80);
    }
    // Items count from 0, so these are "Size" and "Type"; the other two columns keep the default
    // alignment.
    hc->Sections()->Items(1)->SetAlignment(taRightJustify);
    hc->Sections()->Items(2)->SetAlignment(taCenter);
    hc->SetSkinData(h.Skin);
}

void BuildTree(const THalf& h, Integer x, Integer y) {
    auto* tree = Put(h, new TkxSkinTreeView(h.Form), "Tree", Bounds(x, y, 110, kViewHeight));
    const char* folders[] = {"Documents", "Pictures", "Music", "Projects", "Downloads"};
    for (Integer i = 0; i < 5; ++i) {
        TTreeNode* folder = tree->Items()->Add(nullptr, folders[i]);
        for (Integer k = 0; k < 4; ++k) {
            TTreeNode* child = tree->Items()->AddChild(folder, String(folders[i]) + " item " + std::to_string(k + 1));
            // Only the second child of each folder gets a third level, which makes 5 * (1 + 4 + 1)
            // = 30 nodes in all.
            if (k == 1) tree->Items()->AddChild(child, "Nested");
        }
    }
    // Expanding is not recursive here, so the "Nested" nodes stay hidden: 5 folders and 2 * 4
    // children make 13 rows.
    tree->Items()->GetFirstNode()->Expand(false);
    tree->Items()->GetFirstNode()->GetNextSibling()->Expand(false);
    tree->SetVScrollBar(Bar(h, "TreeV", true, Bounds(x + 110, y, kBar, kViewHeight)));
    tree->SetHScrollBar(Bar(h, "TreeH", false, Bounds(x, y + kViewHeight, 110, kBar)));
    tree->SetSkinData(h.Skin);
    tree->SetDrawSkin(true);
    // This child can be seen without further expanding, because its folder was opened above.
    tree->SetSelected(tree->Items()->GetFirstNode()->GetFirstChild());
}

TkxSkinListView* BuildList(const THalf& h, const String& name, TViewStyle style, Integer x, Integer y, Integer w) {
    auto* list = Put(h, new TkxSkinListView(h.Form), name, Bounds(x, y, w, kViewHeight));
    list->SetViewStyle(style);
    for (const char* c : {"File", "Size"}) {
        auto* col = list->Columns()->Add();
        col->SetCaption(c);
        // In the report two columns of 90 make 180, wider than the view's 150, so that the
        // horizontal bar has something to scroll.
        col->SetWidth(style == vsReport ? 90 : 80);
    }
    list->Columns()->Items(1)->SetAlignment(taRightJustify);
    for (Integer i = 0; i < 24; ++i) {
        auto* it = list->Items()->Add();
        it->SetCaption("File " + std::to_string(i + 1) + ".txt");
        // Sizes that look mixed but are the same in every run: i = 13 gives 481 + 1 = 482 KB, and
        // i = 14 wraps round to 18 + 1 = 19 KB.
        it->AddSubItem(std::to_string((i * 37) % 500 + 1) + " KB");
    }
    list->SetCheckboxes(style == vsReport);
    list->Items()->Item(0)->SetChecked(true);
    list->SetRowSelect(style == vsReport);
    list->SetVScrollBar(Bar(h, name + "V", true, Bounds(x + w, y, kBar, kViewHeight)));
    list->SetHScrollBar(Bar(h, name + "H", false, Bounds(x, y + kViewHeight, w, kBar)));
    list->SetSkinData(h.Skin);
    list->SetDrawSkin(true);
    list->Items()->Item(1)->SetSelected(true);
    return list;
}

void BuildRichEdit(const THalf& h, Integer x, Integer y) {
    auto* rich = Put(h, new TkxSkinRichEdit(h.Form), "RichEdit", Bounds(x, y, kHalfWidth - kBar, 52));
    rich->SetSkinSupport(true);
    rich->SetWordWrap(false);
    // The colour table opens with an empty entry 0, so \cf1 is the red (200, 0, 0) and \cf2 the
    // blue (0, 100, 200).
    TStringStream text(
        "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;\\red0\\green100\\blue200;}"
        "\\pard\\qc{\\b Rich edit} with {\\i italic}, {\\ul underlined} and {\\cf1 coloured} runs\\par"
        "\\pard\\qr {\\fs20\\cf2 a right-aligned paragraph}\\par"
        "\\pard\\li300 an indented paragraph\\par\\pard line four\\par line five\\par line six}");
    rich->Lines()->LoadFromStream(text);
    rich->SetVScrollBar(Bar(h, "RichEditV", true, Bounds(x + kHalfWidth - kBar, y, kBar, 52)));
    rich->SetSkinData(h.Skin);
}

void BuildHalf(const THalf& h) {
    BuildHeader(h);
    // The header's height of 20 and a gap of 6.
    const Integer y = h.Origin.Y + 26;
    BuildTree(h, h.Origin.X, y);
    BuildList(h, "Report", vsReport, h.Origin.X + 132, y, 150);
    BuildList(h, "List", vsList, h.Origin.X + 304, y, 89);
    BuildRichEdit(h, h.Origin.X, y + kViewHeight + kBar + 6);
}

} // namespace

void BuildSkinViews(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect area = Panel->ContentRect();
    BuildHalf({Form, Panel, Form->Skin(), "Skin", TPoint{area.Left + 4, area.Top + 4}});
    // The right half starts 4 + 410 + 10 = 424 from the left of the content area, which leaves a
    // gap of 10 between the halves.
    BuildHalf({Form, Panel, nullptr, "Plain", TPoint{area.Left + 4 + kHalfWidth + 10, area.Top + 4}});
}

} // namespace kx::demo
