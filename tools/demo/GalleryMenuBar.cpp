// The main menu bar and hints section of the gallery.
#include "tools/demo/GalleryMenuBar.h"

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "forms/SkinHint.h"
#include "tools/demo/GalleryControls.h"

namespace kx::demo {
namespace {

// The bars' menu: every top-level item opens a skinned drop-down, except
// Help, which is a command of its own.
TMainMenu* barMenu(TGalleryForm* Form, const String& Name) {
    auto* menu = new TMainMenu(Form);
    menu->SetName(Name);
    for (const char* top : {"&File", "&Edit", "&Insert", "&Tools", "&Window", "&Help"}) {
        auto* t = new TMenuItem(menu);
        t->SetCaption(top);
        t->SetHint(String("The ") + StripHotkey(top) + " menu");
        menu->Items()->Add(t);
        if (String(top) == "&Help") {
            t->OnClick = [Form](TObject*) { Form->SetCaption("Menu bar ran Help"); };
            continue;
        }
        for (const char* sub : {"&First", "&Second"}) {
            auto* i = new TMenuItem(menu);
            i->SetCaption(sub);
            const String what = StripHotkey(top) + " " + StripHotkey(sub);
            i->OnClick = [Form, what](TObject*) { Form->SetCaption("Menu bar ran " + what); };
            t->Add(i);
        }
    }
    menu->Items()->Items(2)->SetEnabled(false); // Insert
    return menu;
}

TkxSkinMainMenuBar* newBar(TGalleryForm* Form, TSectionPanel* Panel, const String& Name, const TRect& Bounds,
                           TkxSkinData* Skin) {
    auto* bar = new TkxSkinMainMenuBar(Form);
    bar->SetName(Name);
    bar->SetAlign(alNone);
    bar->SetParent(Panel);
    bar->SetNorvane(Form->Skinner);
    if (Skin) bar->SetSkinData(Skin);
    bar->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    bar->SetMainMenu(barMenu(Form, Name + "Menu"));
    return bar;
}

TPaintBox* caption(TGalleryForm* Form, TSectionPanel* Panel, const TRect& R, const String& Text) {
    return new TPaintBox(Form, Panel, R, [Text](TCanvas* cv, const TRect& r) {
        cv->Brush()->SetColor(look::Panel);
        cv->FillRect(r);
        cv->Brush()->SetStyle(bsClear);
        cv->Font()->SetColor(look::Text);
        TRect t = r;
        cv->TextRect(t, Text, TTextFormat{tfVerticalCenter, tfSingleLine, tfNoPrefix});
    });
}

} // namespace

void BuildMenuBarAndHints(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    const Integer w = c.Width();
    Integer y = c.Top;

    // Every hint of the application shows in the skin's hint window; this
    // button's shows its title too, beside it.
    auto* hint = new TkxSkinHint(Form);
    hint->SetName("GallerySkinHint");
    hint->SetSkinData(Form->Skin());
    auto* button = new TkxSkinButton(Form);
    button->SetName("HintButton");
    button->SetCaption("Point at me");
    button->SetBounds(c.Left, y + 6, 96, 28);
    button->SetParent(Panel);
    button->SetSkinData(Form->Skin());
    button->SetHint("A skinned hint@on two lines");
    button->SetHintTitle("Skinned hint");
    button->SetShowHint(true);
    y += 64;

    caption(Form, Panel, Bounds(c.Left, y, w, 16), "Skinned: hot, disabled, scroll marker");
    y += 18;
    auto* skinned = newBar(Form, Panel, "MenuBarSkinned", Bounds(c.Left, y, w - 40, 24), Form->Skin());
    y += skinned->Height() + 6;
    caption(Form, Panel, Bounds(c.Left, y, w, 16), "Built in: an open item");
    y += 18;
    auto* builtIn = newBar(Form, Panel, "MenuBarBuiltIn", Bounds(c.Left, y, w, 22), nullptr);
    y += builtIn->Height() + 6;
    caption(Form, Panel, Bounds(c.Left, y, w, 16), "A maximised document's buttons");
    y += 18;
    auto* mdi = newBar(Form, Panel, "MenuBarMDIButtons", Bounds(c.Left, y, w, 24), Form->Skin());
    mdi->MDIChildMaximize();

    Form->AddStage([skinned, builtIn, button, hint] {
        skinned->Repaint();
        builtIn->Repaint();
        const auto items = skinned->Items();
        if (items.size() > 1) items[1]->MouseEnter();
        if (auto open = builtIn->Items(); !open.empty()) {
            open[0]->FDown = true;
            builtIn->Repaint();
        }
        // The button's hint as the application shows it, beside the button.
        const TPoint p = button->ClientToScreen(Point(button->Width() + 8, 0));
        hint->ActivateHintEx(p, button->HintTitle(), button->Hint(), 0, nullptr);
    });
}

} // namespace kx::demo
