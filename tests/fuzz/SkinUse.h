// A skin in use, as an application uses one: a skinned form with a control
// of every kind on it, laid out at two sizes and painted, its popup menu
// opened and closed, then the skin changed under it and everything painted
// again. Shared by the fuzz target of skins in use and the tests that load
// damaged skins, so both drive the same code paths.
#pragma once

#include <functional>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsButtonsBar.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsExPanel.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsNotebook.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"
#include "controls/SkinCtrlsScrollPanel.h"
#include "controls/SkinCtrlsSplitter.h"
#include "controls/SkinCtrlsToolBar.h"
#include "controls/SkinCtrlsViews.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "menus/SkinPopupMenu.h"
#include "platform/controls/Forms.h"
#include "platform/display/Presenter.h"
#include "platform/testing/Driver.h"

namespace kx::fuzz {

namespace detail {

// Builds a crowded form through two small helpers, then runs one round of resizing, painting and
// menu use before the caller's Reskin and the same round after it. The form owns the controls and
// menus, and the menus own their items, so deleting the form frees them all. The caller's skin is
// merely pointed to and has to outlive the call. The message queue is pumped after each step, so
// that posted work runs in the step that caused it. No result is checked here: trouble shows
// itself as an exception or a crash, or to the caller.
template <class T>
T* Put(TComponent* Owner, TWinControl* Parent, TkxSkinData* Skin, Integer X, Integer Y, Integer W, Integer H,
       const String& SkinDataName = String()) {
    auto* c = new T(Owner);
    c->SetParent(Parent);
    c->SetBounds(X, Y, W, H);
    // The requires test lets one helper serve every control: a type without this setter still
    // compiles and the name is ignored. An empty name keeps the control's own default.
    if constexpr (requires { c->SetSkinDataName(SkinDataName); })
        if (!SkinDataName.empty()) c->SetSkinDataName(SkinDataName);
    // The skin comes last, when the parent, the bounds and the data name are already in place.
    if constexpr (requires { c->SetSkinData(Skin); }) c->SetSkinData(Skin);
    return c;
}

// The owner frees the item, while the parent decides where it appears. A submenu's items therefore
// have the menu as owner and another item as parent.
inline TMenuItem* Item(TComponent* Owner, TMenuItem* Parent, const String& Caption) {
    auto* i = new TMenuItem(Owner);
    i->SetCaption(Caption);
    Parent->Add(i);
    return i;
}

} // namespace detail

// Needs the application of a test desktop; leaves nothing behind but what
// the application owns (ResetApplication frees it). Reskin changes the
// skin Skin holds (another skin, or none).
inline void UseSkin(TkxSkinData& Skin, const std::function<void()>& Reskin) {
    using detail::Put;
    TkxSkinData* sd = &Skin;
    auto* form = new TForm(Application());
    form->SetBounds(30, 30, 520, 400);
    auto* skinner = new TkxNorvane(form);
    skinner->SetSkinData(sd);

    auto* menu = new TMainMenu(form);
    for (const char* top : {"&File", "&Edit"}) {
        TMenuItem* t = detail::Item(menu, menu->Items(), top);
        detail::Item(menu, t, "&Open");
        // A caption of a single dash makes a separator, which has a look and a height of its own.
        detail::Item(menu, t, "-");
        detail::Item(menu, t, "&Close")->SetChecked(true);
    }
    auto* bar = Put<TkxSkinMainMenuBar>(form, form, sd, 0, 0, 300, 24);
    bar->SetNorvane(skinner);
    bar->SetMainMenu(menu);

    Put<TkxSkinButton>(form, form, sd, 8, 30, 80, 26)->SetCaption("Button");
    Put<TkxSkinSpeedButton>(form, form, sd, 92, 30, 26, 26);
    Put<TkxSkinMenuButton>(form, form, sd, 122, 30, 90, 26)->SetCaption("Menu");
    Put<TkxSkinMenuSpeedButton>(form, form, sd, 216, 30, 40, 26);
    Put<TkxSkinCheckBox>(form, form, sd, 8, 60, 90, 18)->SetCaption("Check");
    Put<TkxSkinRadioButton>(form, form, sd, 100, 60, 90, 18)->SetCaption("Radio");
    Put<TkxSkinLabel>(form, form, sd, 200, 60, 80, 18)->SetCaption("Label");
    Put<TkxSkinStdLabel>(form, form, sd, 290, 60, 80, 16)->SetCaption("Std label");
    Put<TkxSkinTextLabel>(form, form, sd, 380, 60, 80, 30)->SetCaption("Text label");
    Put<TkxSkinButtonLabel>(form, form, sd, 380, 92, 80, 18)->SetCaption("Link");
    Put<TkxSkinStatusPanel>(form, form, sd, 290, 80, 80, 18)->SetCaption("Status");
    Put<TkxSkinBevel>(form, form, sd, 8, 82, 270, 4);

    Put<TkxSkinScrollBar>(form, form, sd, 8, 90, 160, 16)->SetRange(0, 99, 30, 20);
    // The vertical scroll bar, gauge and track bar ask for their skin data by name, while the
    // vertical slider below keeps its default. Both ways of choosing the data are used.
    auto* vbar = Put<TkxSkinScrollBar>(form, form, sd, 170, 90, 16, 100, "vscrollbar");
    vbar->SetKind(sbVertical);
    vbar->SetRange(0, 99, 60, 10);
    Put<TkxSkinGauge>(form, form, sd, 8, 110, 160, 18)->SetValue(40);
    auto* vgauge = Put<TkxSkinGauge>(form, form, sd, 190, 90, 18, 100, "vgauge");
    vgauge->SetVertical(true);
    vgauge->SetValue(70);
    Put<TkxSkinTrackBar>(form, form, sd, 8, 132, 160, 24)->SetValue(50);
    auto* vtrack = Put<TkxSkinTrackBar>(form, form, sd, 212, 90, 24, 100, "trackbar");
    vtrack->SetVertical(true);
    Put<TkxSkinSlider>(form, form, sd, 8, 160, 160, 30)->SetValue(30);
    auto* vslider = Put<TkxSkinSlider>(form, form, sd, 240, 90, 30, 100);
    vslider->SetOrientation(soVertical);

    auto* panel = Put<TkxSkinPanel>(form, form, sd, 280, 120, 230, 70);
    panel->SetCaption("Panel");
    // The form is the owner but the panel is the parent, so the button is painted inside a skinned
    // container and still freed with the form.
    Put<TkxSkinButton>(form, panel, sd, 10, 30, 60, 22);
    Put<TkxSkinGroupBox>(form, form, sd, 8, 196, 120, 60)->SetCaption("Group");
    Put<TkxSkinRadioGroup>(form, form, sd, 132, 196, 120, 60)->SetCaption("Radios");
    Put<TkxSkinCheckGroup>(form, form, sd, 256, 196, 120, 60)->SetCaption("Checks");
    Put<TkxSkinExPanel>(form, form, sd, 380, 196, 130, 60)->SetCaption("Ex panel");
    Put<TkxSkinPaintPanel>(form, form, sd, 8, 260, 60, 40);
    auto* book = Put<TkxSkinNotebook>(form, form, sd, 72, 260, 150, 70);
    book->Pages()->Add("Second");
    auto* tools = Put<TkxSkinToolBar>(form, form, sd, 226, 260, 140, 28);
    for (Integer i = 0; i < 3; ++i) Put<TkxSkinSpeedButton>(form, tools, sd, i * 26, 0, 24, 24);
    auto* scroll = Put<TkxSkinScrollPanel>(form, form, sd, 226, 292, 140, 28);
    // Eight buttons at steps of 26 reach 7 * 26 + 24 = 206, more than the panel's width of 140, so
    // there is something to scroll. The three on the tool bar end at 76 and fit.
    for (Integer i = 0; i < 8; ++i) Put<TkxSkinSpeedButton>(form, scroll, sd, i * 26, 0, 24, 24);
    auto* controlBar = Put<TkxSkinControlBar>(form, form, sd, 370, 260, 140, 40);
    Put<TkxSkinSpeedButton>(form, controlBar, sd, 0, 0, 60, 24);
    auto* cool = Put<TkxSkinCoolBar>(form, form, sd, 370, 302, 140, 30);
    Put<TkxSkinButton>(form, cool, sd, 0, 0, 40, 24);
    auto* buttons = Put<TkxSkinButtonsBar>(form, form, sd, 8, 334, 120, 60);
    buttons->Sections()->Add();
    buttons->Sections()->Add();
    Put<TkxSkinSplitterEx>(form, form, sd, 130, 334, 4, 60);
    auto* header = Put<TkxSkinHeaderControl>(form, form, sd, 136, 334, 160, 20);
    // Without an alignment the header stays at the bounds given above instead of docking to an
    // edge of the form.
    header->SetAlign(alNone);
    for (const char* t : {"Name", "Size"}) {
        auto* s = header->Sections()->Add();
        s->SetText(t);
        s->SetWidth(70);
    }
    auto* tree = Put<TkxSkinTreeView>(form, form, sd, 300, 334, 100, 60);
    TTreeNode* node = tree->Items()->Add(nullptr, "Folder");
    tree->Items()->AddChild(node, "Item");
    // An opened node brings the child's row and the lines of the tree into the painting. False
    // opens this node without those below it.
    node->Expand(false);
    tree->SetDrawSkin(true);
    auto* list = Put<TkxSkinListView>(form, form, sd, 404, 334, 110, 60);
    // Columns show in the report view alone, so the column added next would otherwise not be
    // painted.
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetCaption("Name");
    list->Items()->Add()->SetCaption("One");
    // The position given here does not matter, as the alignment docks the bar to the bottom edge
    // at every size of the form.
    Put<TkxSkinStatusBar>(form, form, sd, 0, 0, 100, 20)->SetAlign(alBottom);

    auto* popup = new TkxSkinPopupMenu(form);
    popup->SetSkinData(sd);
    detail::Item(popup, popup->Items(), "&Cut");
    detail::Item(popup, popup->Items(), "-");
    // Between them the items cover a plain entry, a separator, a submenu with a radio item and a
    // disabled entry.
    TMenuItem* sub = detail::Item(popup, popup->Items(), "&More");
    detail::Item(popup, sub, "&Inner")->SetRadioItem(true);
    detail::Item(popup, popup->Items(), "&Gone")->SetEnabled(false);

    form->Show();
    test::PumpUntilIdle();
    // The snapshot's picture is thrown away; what counts is that the window is drawn in full.
    auto paint = [&] {
        form->Invalidate();
        test::PumpUntilIdle();
        (void)SnapshotWindow(form->Handle());
    };
    auto sizes = [&] {
        // The form was built at 520 x 400. The first size, 140 x 90, leaves many controls partly
        // or wholly outside, and the second, 760 x 560, gives more room than the layout needs.
        for (const TRect& r : {Rect(30, 30, 30 + 140, 30 + 90), Rect(20, 20, 20 + 760, 20 + 560)}) {
            form->SetBoundsRect(r);
            paint();
        }
    };
    auto menus = [&] {
        popup->Popup2(form, 200, 200);
        test::PumpUntilIdle();
        test::KeyDown(VK_DOWN);
        test::KeyUp(VK_DOWN);
        test::KeyDown(VK_ESCAPE);
        test::KeyUp(VK_ESCAPE);
        test::PumpUntilIdle();
        // Hide ends whatever the Escape key left open, so the skin is not changed under an open
        // menu. The skinner may have no menu engine at this point, hence the test for null.
        if (skinner->SkinMenu) skinner->SkinMenu->Hide();
        test::PumpUntilIdle();
    };
    sizes();
    menus();
    // The skin changes while the form is up and its controls still point to it, so whatever they
    // took from the old skin has to be replaced.
    Reskin();
    test::PumpUntilIdle();
    // The form still stands at 760 x 560 from the first round, so both sizes are real changes
    // again and the new skin is laid out at each.
    sizes();
    menus();
    // The skin is still there at this point, so the controls can let go of it as they are freed.
    // The last pump then deals with messages left in the queue.
    delete form;
    test::PumpUntilIdle();
}

} // namespace kx::fuzz
