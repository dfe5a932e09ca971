// The main menu bar and hints section of the gallery.
#include "tools/demo/GalleryMenuBar.h"

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "hint/SkinHint.h"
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

} // namespace

void BuildMenuBarAndHints(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    // Left: in the skin with a hot item, a disabled one and the scroll
    // marker of what does not fit; built in with an open item; a maximised
    // document's buttons.
    const Integer barW = 160;
    Integer y = c.Top;
    auto* skinned = newBar(Form, Panel, "MenuBarSkinned", Bounds(c.Left, y, barW, 24), Form->Skin());
    y += skinned->Height() + 2;
    auto* builtIn = newBar(Form, Panel, "MenuBarBuiltIn", Bounds(c.Left, y, barW, 22), nullptr);
    y += builtIn->Height() + 2;
    auto* mdi = newBar(Form, Panel, "MenuBarMDIButtons", Bounds(c.Left, y, barW, 24), Form->Skin());
    mdi->MDIChildMaximize();

    // Right: this button's hint shows its title too, below it.
    auto* hint = dynamic_cast<TkxSkinHint*>(Form->FindComponent("GallerySkinHint"));
    auto* button = new TkxSkinButton(Form);
    button->SetName("HintButton");
    button->SetCaption("Point at me");
    button->SetBounds(c.Left + barW + 8, c.Top, c.Right - c.Left - barW - 8, 26);
    button->SetParent(Panel);
    button->SetSkinData(Form->Skin());
    button->SetHint("A skinned hint@on two lines");
    button->SetHintTitle("Skinned hint");
    button->SetShowHint(true);

    // The staged hint floats over the form: it goes with its page.
    if (hint) Form->AddLeave([hint] { hint->HideHint(); });
    Form->AddStage([Form, skinned, builtIn, button, hint] {
        skinned->Repaint();
        builtIn->Repaint();
        const auto items = skinned->Items();
        if (items.size() > 1) items[1]->MouseEnter();
        if (auto open = builtIn->Items(); !open.empty()) {
            open[0]->FDown = true;
            builtIn->Repaint();
        }
        // The button's hint as the application shows it, below the button,
        // when the gallery is large enough to show the button and its hint.
        const TPoint p = button->ClientToScreen(Point(-10, button->Height() + 4));
        const TPoint client = Form->ClientToScreen(Point(0, 0));
        if (!hint || p.X + 110 > client.X + Form->ClientWidth() || p.Y + 60 > client.Y + Form->ClientHeight()) return;
        hint->ActivateHintEx(p, button->HintTitle(), button->Hint(), 0, nullptr);
    });
}

void AddGallerySkinHint(TGalleryForm* Form) {
    // Every hint of the application shows in the skin's hint window,
    // whichever page its control stands on.
    auto* hint = new TkxSkinHint(Form);
    hint->SetName("GallerySkinHint");
    hint->SetSkinData(Form->Skin());
}

} // namespace kx::demo
