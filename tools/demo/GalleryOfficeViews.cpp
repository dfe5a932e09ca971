// The office views' section, one row per look (the skin above, built in
// below): office combo boxes closed on a titled item, in the tool-button
// style and disabled; a horizontal list with a chosen and a disabled item,
// with more items than fit so that its bar shows; a grid view of two
// groups under headers with a chosen and a disabled item; a link bar with
// a held link and a disabled one.
#include "tools/demo/GalleryOfficeViews.h"

#include <algorithm>

#include "excontrols/SkinExCtrls.h"

namespace kx::demo {
namespace {

constexpr Integer kGap = 8;
constexpr Integer kComboW = 130, kComboH = 41, kToolH = 24;
constexpr Integer kRowW = 300, kRowH = 70;
constexpr Integer kGridW = 140, kGridH = 120;
constexpr Integer kBarW = 130, kBarH = 100;

void FillOfficeItems(TkxSkinOfficeItems* Items) {
    struct TEntry {
        const char* Title;
        const char* Caption;
        bool Header;
    };
    static const TEntry entries[] = {
        {"", "Recent", true},      {"Report", "Quarterly figures", false}, {"Letter", "To the board", false},
        {"", "Older", true},       {"Notes", "From the meeting", false},  {"Plan", "For next year", false},
        {"Budget", "Draft", false},
    };
    for (const TEntry& e : entries) {
        TkxSkinOfficeItem* it = Items->Add();
        it->SetTitle(e.Title);
        it->SetCaption(e.Caption);
        it->SetHeader(e.Header);
    }
}

TkxSkinOfficeComboBox* OfficeCombo(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Name,
                                   Integer X, Integer Y, Integer H) {
    auto* c = new TkxSkinOfficeComboBox(Form);
    c->SetName(Name);
    c->SetParent(Panel);
    c->SetBounds(X, Y, kComboW, H);
    c->SetSkinData(Skin);
    c->BeginUpdateItems();
    FillOfficeItems(c->Items());
    c->EndUpdateItems();
    c->SetItemIndex(1);
    return c;
}

// One look's row: the plain combo, the tool-button one and a disabled one.
Integer BuildRow(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinData* Skin, const String& Prefix, Integer Y) {
    const TRect c = Panel->ContentRect();
    Integer x = c.Left;
    OfficeCombo(Form, Panel, Skin, Prefix + "OfficeCombo", x, Y, kComboH);
    x += kComboW + kGap;
    auto* tool = OfficeCombo(Form, Panel, Skin, Prefix + "OfficeToolCombo", x, Y, kToolH);
    tool->SetToolButtonStyle(true);
    tool->SetShowItemTitle(false);
    x += kComboW + kGap;
    auto* off = OfficeCombo(Form, Panel, Skin, Prefix + "OfficeComboOff", x, Y, kComboH);
    off->SetEnabled(false);
    Y += kComboH + kGap;
    auto* row = new TkxSkinHorzListBox(Form);
    row->SetName(Prefix + "HorzList");
    row->SetParent(Panel);
    row->SetBounds(c.Left, Y, kRowW, kRowH);
    row->SetItemWidth(64);
    row->SetSkinData(Skin);
    row->BeginUpdateItems();
    for (const char* caption : {"Mail", "Calendar", "Contacts", "Tasks", "Notes", "Journal"})
        row->Items()->Add()->SetCaption(caption);
    row->Items()->Items(3)->SetEnabled(false);
    row->EndUpdateItems();
    row->SetItemIndex(1);
    auto* grid = new TkxSkinGridView(Form);
    grid->SetName(Prefix + "GridView");
    grid->SetParent(Panel);
    grid->SetBounds(c.Left + kRowW + kGap, Y, kGridW, kGridH);
    grid->SetItemWidth(32);
    grid->SetItemHeight(24);
    grid->SetSkinData(Skin);
    grid->BeginUpdateItems();
    struct TCell {
        const char* Caption;
        bool Header;
    };
    static const TCell cells[] = {{"Shapes", true}, {"A", false}, {"B", false}, {"C", false}, {"D", false},
                                  {"E", false},     {"Signs", true}, {"+", false}, {"-", false}, {"=", false}};
    for (const TCell& e : cells) {
        TkxSkinGridViewItem* it = grid->Items()->Add();
        it->SetCaption(e.Caption);
        it->SetHeader(e.Header);
    }
    grid->Items()->Items(3)->SetEnabled(false);
    grid->EndUpdateItems();
    grid->SetItemIndex(2);
    auto* bar = new TkxSkinLinkBar(Form);
    bar->SetName(Prefix + "LinkBar");
    bar->SetParent(Panel);
    bar->SetBounds(c.Left, Y + kRowH + kGap, kBarW, kBarH);
    bar->SetItemHeight(20);
    bar->SetHoldSelectedItem(true);
    bar->SetSkinData(Skin);
    struct TLink {
        const char* Caption;
        bool Header;
    };
    static const TLink links[] = {{"Places", true}, {"Home", false}, {"Work", false}, {"Archive", false}};
    for (const TLink& e : links) {
        TkxSkinLinkBarItem* it = bar->Items()->Add();
        it->SetCaption(e.Caption);
        it->SetHeader(e.Header);
    }
    bar->Items()->Items(3)->SetEnabled(false);
    bar->SetItemIndex(1);
    return Y + std::max(kGridH, kRowH + kGap + kBarH) + kGap;
}

} // namespace

void BuildOfficeViews(TGalleryForm* Form, TSectionPanel* Panel) {
    Integer y = Panel->ContentRect().Top;
    y = BuildRow(Form, Panel, Form->Skin(), "Skin", y);
    BuildRow(Form, Panel, nullptr, "BuiltIn", y);
}

} // namespace kx::demo
