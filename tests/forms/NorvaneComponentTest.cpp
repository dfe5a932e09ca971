// The form skinner as a component: construction on a form only, the
// lookups, the initial values and setters, and what freeing it gives back.
#include <gtest/gtest.h>

#include "platform/classes/TextForm.h"
#include "platform/rtl/Exceptions.h"
#include "hint/SkinHint.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

using Norvane = NorvaneFixture;

// The constructor throws after its base has been entered on the owner's list, so the count of 0
// matters: an entry left behind would point at memory that the failed new expression has already
// given back.
TEST_F(Norvane, ANonFormOwnerRaisesTheInvalidCastErrorAndLeavesNoSkinner) {
    TComponent owner(nullptr);
    EXPECT_THROW(new TkxNorvane(&owner), EInvalidCast);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_THROW(new TkxNorvane(nullptr), EInvalidCast);
    // A control that is not a form does not pass either.
    TForm* f = NewForm();
    auto* panel = new TCustomControl(f);
    EXPECT_THROW(new TkxNorvane(panel), EInvalidCast);
    EXPECT_EQ(panel->ComponentCount(), 0);
}

TEST_F(Norvane, GetNorvaneComponentFindsTheFirstSkinnerInComponentOrder) {
    EXPECT_EQ(GetNorvaneComponent(nullptr), nullptr);
    TForm* f = NewForm();
    EXPECT_EQ(GetNorvaneComponent(f), nullptr);
    // The timer comes before both skinners in the component list, so the lookup has to skip
    // components of another type and cannot simply take index 0. Of the two skinners the one
    // created first is returned.
    new TTimer(f);
    auto* first = new TkxNorvane(f);
    new TkxNorvane(f);
    EXPECT_EQ(GetNorvaneComponent(f), first);
    // Without MDI children there is no child skinner to find.
    EXPECT_EQ(GetMDIChildNorvaneComponent(), nullptr);
    EXPECT_EQ(GetMDIChildNorvaneComponent2(), nullptr);
}

TEST_F(Norvane, ANewSkinnerHoldsItsInitialValues) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    EXPECT_EQ(n->FForm, f);
    EXPECT_FALSE(n->MenuButtonVisible());
    EXPECT_EQ(n->MenuButtonWidth(), 50);
    EXPECT_EQ(n->MenuButtonImageIndex(), -1);
    EXPECT_EQ(n->MenuButtonMargin(), -1);
    EXPECT_EQ(n->WindowState(), wsNormal);
    EXPECT_TRUE(n->ShowMDIScrollBars());
    EXPECT_EQ(n->CaptionTabIndex(), 0);
    EXPECT_EQ(n->CaptionTabPos(), kxtpLeft);
    EXPECT_TRUE(n->UseSkinFontInMenu());
    EXPECT_TRUE(n->UseSkinSizeInMenu());
    EXPECT_TRUE(n->UseSkinFontInCaption());
    EXPECT_TRUE(n->UseDefaultObjectHint());
    EXPECT_TRUE(n->UseDefaultSysMenu());
    EXPECT_TRUE(n->SupportNCArea());
    EXPECT_TRUE(n->Sizeable());
    EXPECT_TRUE(n->NCDraggAble());
    EXPECT_FALSE(n->DraggAble());
    EXPECT_EQ(n->MagneticSize(), 10);
    EXPECT_EQ(n->AlphaBlendValue(), 200);
    EXPECT_EQ(n->MenusAlphaBlendValue(), 200);
    EXPECT_EQ(n->DefMenuItemHeight(), 20);
    EXPECT_EQ(n->DefMenuItemFont()->Name(), "Tahoma");
    EXPECT_EQ(n->DefMenuItemFont()->Height(), 13);
    EXPECT_EQ(n->DefCaptionFont()->Name(), "Tahoma");
    EXPECT_TRUE(n->DefCaptionFont()->Style().Contains(fsBold));
    EXPECT_EQ(n->DefCaptionFont()->Color(), clBtnText);
    EXPECT_EQ(n->DefInActiveCaptionFont()->Color(), clBtnShadow);
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces, but not at commas inside parentheses.
    EXPECT_EQ(n->BorderIcons(), (TkxBorderIcons{kxbiSystemMenu, kxbiMinimize, kxbiMaximize, biRollUp}));
    EXPECT_EQ(n->OldFullBorder(), -1);
    EXPECT_EQ(n->FrameObjectHost().Hot, -1);
    EXPECT_EQ(n->FrameObjectHost().Old, -1);
    EXPECT_EQ(n->FrameObjectHost().Captured, -1);
    EXPECT_EQ(n->GetOnMouseDownCoord(), Point(-1, -1));
    EXPECT_FALSE(n->GetMorphTimer()->Enabled());
    EXPECT_EQ(n->GetMorphTimer()->Interval(), 25u);
    EXPECT_EQ(n->GetMouseTimer()->Interval(), 50u);
    EXPECT_EQ(n->GetAnimateTimer()->Interval(), 25u);
    // The form hands its caption buttons, auto size and scrolling over.
    EXPECT_TRUE(f->BorderIcons().Empty());
    EXPECT_FALSE(f->AutoScroll());
    // 70 properties and 28 events of its own, with the component's Name and Tag.
    EXPECT_EQ(GetPropList(n).size(), 100u);
}

TEST_F(Norvane, SettersIgnoreWhatThePartRulesOut) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    Integer changes = 0;
    // The handler counts the changes and runs while the tab-changing flag is up. The flag must be
    // down again once the setter returns, which is checked after the last change.
    n->OnCaptionTabChange = [&](TObject* s) {
        EXPECT_EQ(s, n);
        EXPECT_TRUE(n->GetTabChanging());
        ++changes;
    };
    // A negative index is refused before any clamping, so neither the value nor the event is
    // touched. An index past the end is accepted and clamped instead, and it fires the event even
    // when the result equals the old index, as the call with 3 shows.
    n->SetCaptionTabIndex(-1);
    EXPECT_EQ(n->CaptionTabIndex(), 0);
    EXPECT_EQ(changes, 0);
    n->SetCaptionTabIndex(3); // no tabs: clamped to -1, then to 0
    EXPECT_EQ(n->CaptionTabIndex(), 0);
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < 3; ++i) n->CaptionTabs()->Add();
    // With three tabs the last index is 2, so 7 is cut to 2 and the event fires for the second
    // time.
    n->SetCaptionTabIndex(7);
    EXPECT_EQ(n->CaptionTabIndex(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(n->GetTabChanging());

    // Zero and negative heights are both refused, and the initial 20 stays. The limit on menu
    // items below differs: it refuses -1 and keeps 5, but takes 0 as a real value.
    n->SetDefMenuItemHeight(0);
    n->SetDefMenuItemHeight(-4);
    EXPECT_EQ(n->DefMenuItemHeight(), 20);
    n->SetDefMenuItemHeight(24);
    // Reading SkinMenu instead of the getter shows that the setter passes the value on and does
    // not merely store it. The item limit and the menus' alpha settings are checked in the same
    // way.
    EXPECT_EQ(n->SkinMenu->DefaultMenuItemHeight, 24);
    n->SetMaxMenuItemsInWindow(5);
    n->SetMaxMenuItemsInWindow(-1);
    EXPECT_EQ(n->MaxMenuItemsInWindow(), 5);
    n->SetMaxMenuItemsInWindow(0);
    EXPECT_EQ(n->SkinMenu->MaxMenuItemsInWindow, 0);
    n->SetMenusAlphaBlend(true);
    n->SetMenusAlphaBlendValue(90);
    EXPECT_TRUE(n->SkinMenu->AlphaBlend);
    EXPECT_EQ(n->SkinMenu->AlphaBlendValue, 90);
}

TEST_F(Norvane, AlphaBlendGivesTheFormItsLayeredStyleAndTakesItAway) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    HWND h = f->WindowHandle();
    // The value is set while blending is still off, so it has to be kept and applied when the
    // switch goes on. Once blending is on, a new value such as 60 reaches the window at once.
    n->SetAlphaBlendValue(120);
    n->SetAlphaBlend(true);
    EXPECT_TRUE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    // The call fails on a window whose layered attributes were never set and would leave alpha at
    // its starting 0, so the test stops here instead of comparing a value that was not read.
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 120);
    n->SetAlphaBlendValue(60);
    GetLayeredWindowAttributes(h, nullptr, &alpha, &flags);
    EXPECT_EQ(alpha, 60);
    n->SetAlphaBlend(false);
    EXPECT_FALSE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(Norvane, LinksAreDroppedWhenTheirComponentsGo) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    TSmallSkin skin;
    // The menus and the hint have no owner, so the test frees them itself. The skinner therefore
    // has to learn of their end through the link, as it shares no owner with them.
    auto* menu = new TMainMenu(nullptr);
    auto* popup = new TPopupMenu(nullptr);
    auto* hint = new TkxSkinHint(nullptr);
    n->SetSkinData(skin.SD.get());
    n->SetMenusSkinData(skin.SD.get());
    n->SetMainMenu(menu);
    n->SetSystemMenu(popup);
    n->SetSkinHint(hint);
    EXPECT_TRUE(n->GetSkinSupport());
    // One skin serves both links, so its single destruction has to clear both, and skin support
    // falls back to false with them.
    skin.SD.reset();
    EXPECT_EQ(n->SkinData(), nullptr);
    EXPECT_EQ(n->MenusSkinData(), nullptr);
    EXPECT_FALSE(n->GetSkinSupport());
    delete menu;
    EXPECT_EQ(n->MainMenu(), nullptr);
    delete popup;
    EXPECT_EQ(n->SystemMenu(), nullptr);
    delete hint;
    EXPECT_EQ(n->SkinHint(), nullptr);
}

// The frame's and the menus' skin data may be one. Moving either link away
// from it leaves the other holding it, and that one still hears of its end.
TEST_F(Norvane, ASkinLinkMovedAwayLeavesTheOtherHearingOfTheSkinsEnd) {
    // Each case pairs the setter of the link that moves with the getter of the link that must
    // stay, so one loop body covers both directions.
    struct TCase {
        const char* Moved;
        void (TkxNorvane::*Move)(TkxSkinData*);
        TkxSkinData* (TkxNorvane::*Kept)() const;
    };
    for (const TCase& c : {TCase{"SkinData", &TkxNorvane::SetSkinData, &TkxNorvane::MenusSkinData},
                           TCase{"MenusSkinData", &TkxNorvane::SetMenusSkinData, &TkxNorvane::SkinData}}) {
        SCOPED_TRACE(c.Moved);
        TForm* f = NewForm();
        auto* n = new TkxNorvane(f);
        TSmallSkin shared, other;
        n->SetSkinData(shared.SD.get());
        n->SetMenusSkinData(shared.SD.get());
        (n->*c.Move)(other.SD.get());
        EXPECT_EQ((n->*c.Kept)(), shared.SD.get());
        // If moving one link had also cancelled the notice of the skin's destruction for the
        // other, the kept getter would now return a pointer to a freed skin instead of null.
        shared.SD.reset();
        EXPECT_EQ((n->*c.Kept)(), nullptr);
        // The moved link still points at the other skin. Freeing the form here takes the skinner
        // away before that skin is destroyed at the end of the loop body.
        delete f;
    }
}

// ---- the window procedure's takeover ----

TEST_F(Norvane, TheFormsMessagesPassThroughTheSkinnerAndWindowRecreationKeepsIt) {
    TForm* f = NewForm();
    // This message is the probe for the takeover. It is answered with 0 while no skinner handles
    // it, and with one of two distinct replies once a skinner does, depending on whether the form
    // counts as skinned.
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), 0);
    auto* n = new TkxNorvane(f);
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), KX_SKINNEDFORM_REPLY);
    // Recreating the window replaces its handle, so each query asks the form for the handle anew.
    // A stored handle would be stale after this line.
    f->RecreateWnd();
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), KX_SKINNEDFORM_REPLY);
    n->SetSkinnableForm(false);
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), KX_UNSKINNEDFORM_REPLY);
    // Before the desktop window manager, the frame counts as skinned anyway.
    SetWindowsVersion(5, 1, 2600);
    TForm* xp = NewForm();
    auto* xpn = new TkxNorvane(xp);
    // Version 10 is back before the setter and the query run, yet the reply is still the skinned
    // one. What counts is the version in force while the form and its skinner were created.
    SetWindowsVersion(10, 0, 19045);
    xpn->SetSkinnableForm(false);
    EXPECT_EQ(SendMessage(xp->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), KX_SKINNEDFORM_REPLY);
}

TEST_F(Norvane, FreeingTheSkinnerGivesTheFormBackAsItWas) {
    TForm* f = NewForm();
    // The set leaves out the minimize icon, so giving back a full set of icons instead of the
    // saved one would be noticed.
    f->SetBorderIcons({biSystemMenu, biMaximize});
    const TRect client = ClientInWindow(f);
    TSmallSkin skin;
    auto* n = new TkxNorvane(f);
    n->SetSkinData(skin.SD.get());
    EXPECT_NE(ClientInWindow(f), client);
    // GetWindowRgn copies into a region that must already exist, hence the empty one made here. It
    // returns 0 when the window has no region. The copy belongs to the test, which deletes it at
    // the end.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(f->WindowHandle(), r), 0);
    delete n;
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), 0);
    EXPECT_EQ(ClientInWindow(f), client);
    EXPECT_EQ(GetWindowRgn(f->WindowHandle(), r), 0); // no region
    EXPECT_EQ(f->BorderIcons(), (TBorderIcons{biSystemMenu, biMaximize}));
    DeleteObject(r);
}

TEST_F(Norvane, FreeingTheSkinnerRemovesOnlyItsOwnLinkOfTheProcedureChain) {
    TForm* f = NewForm();
    std::vector<UINT> before, after;
    // One procedure installed before the skinner, one after it.
    TWndMethod original = f->WindowProc;
    f->WindowProc = [&before, original](TMessage& m) {
        before.push_back(m.Msg);
        original(m);
    };
    auto* n = new TkxNorvane(f);
    // This copy of the skinner's procedure is called again after the skinner is freed. It must
    // then reach the earlier procedure without using the freed object. The full chain runs from
    // the later procedure through the skinner's and the earlier one to the form's original.
    TWndMethod skinned = f->WindowProc;
    f->WindowProc = [&after, skinned](TMessage& m) {
        after.push_back(m.Msg);
        skinned(m);
    };
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), KX_SKINNEDFORM_REPLY);
    delete n;
    // The first query has already passed through both procedures. Emptying the logs makes the
    // exact comparison below prove that the second query visits each of them once.
    before.clear();
    after.clear();
    // The later procedure stays, and through it the earlier one is reached
    // without the skinner.
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), 0);
    EXPECT_EQ(after, std::vector<UINT>{CM_QUERYSKINNEDFORM});
    EXPECT_EQ(before, std::vector<UINT>{CM_QUERYSKINNEDFORM});
    // The procedures log into this test's vectors.
    delete f;
}

TEST_F(Norvane, FreeingTheFormFreesItsSkinner) {
    TForm* f = NewForm();
    TSmallSkin skin;
    auto* n = new TkxNorvane(f);
    n->SetSkinData(skin.SD.get());
    // No UnHookApp follows. The form frees the skinner it owns, and the skinner has to remove the
    // hook itself, or the application would keep a handler that calls into a freed object.
    n->HookApp();
    delete f;
    // The hook went with the skinner.
    EXPECT_FALSE(Application()->OnMessage);
}

// ---- the application hook ----

TEST_F(Norvane, WhileHookedKeysAndWheelNeverReachTheApplicationsHandler) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    std::vector<UINT> seen;
    // The handler must be in place before HookApp, since the hook passes messages on to whatever
    // handler it found when it was installed.
    Application()->OnMessage = [&seen](MSG& m, bool&) { seen.push_back(m.message); };
    n->HookApp();
    KeyDown('A');
    KeyUp('A');
    Move(150, 150);
    Wheel(120);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_KEYDOWN), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_MOUSEWHEEL), 0);
    // Messages the hook does not swallow go on to the previous handler.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_KEYUP), 1);
    EXPECT_GT(std::count(seen.begin(), seen.end(), WM_MOUSEMOVE), 0);
    // With the hook gone the earlier handler is back on its own, so a key down, swallowed for 'A',
    // is now counted once for 'B'.
    n->UnHookApp();
    seen.clear();
    KeyDown('B');
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_KEYDOWN), 1);
}

TEST_F(Norvane, UnhookingRestoresThePreviousHandlerOnlyWhileTheCurrentOneIsItsOwn) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    int appCalls = 0, laterCalls = 0;
    Application()->OnMessage = [&appCalls](MSG&, bool&) { ++appCalls; };
    n->HookApp();
    TMessageEvent hooked = Application()->OnMessage;
    Application()->OnMessage = [&laterCalls, hooked](MSG& m, bool& h) {
        ++laterCalls;
        hooked(m, h);
    };
    // The current handler is now the later one, not the skinner's. Putting the previous handler
    // back here would silently throw the later one away.
    n->UnHookApp();
    EXPECT_FALSE(n->GetInAppHook());
    // The later handler stays, and its copy of the skinner's now only passes on.
    delete n;
    // A key down is what an active hook swallows, so its arrival at the application's handler
    // shows that the leftover copy passes messages on even after the skinner is freed.
    KeyDown('C');
    EXPECT_GT(laterCalls, 0);
    EXPECT_GT(appCalls, 0);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// This is a plain substring search, so the indentation of the form text does not matter. It also
// accepts longer lines: "MinWidth = 220" would be found in "MinWidth = 2200".
bool Has(const String& text, const String& line) { return text.find(line) != String::npos; }

TEST_F(Norvane, ChangedValuesSurviveAFormFileAndEveryValueIsStored) {
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("SkinnedForm");
        auto* skin = new TkxSkinData(form);
        // The skin needs a name because the form text stores a link to a component as that
        // component's name, here "SkinData = Skin".
        skin->SetName("Skin");
        auto* n = new TkxNorvane(form);
        n->SetName("Skinner");
        n->SetSkinData(skin);
        n->SetMenuButtonCaption("Menu");
        n->SetMinWidth(220);
        n->SetMagneticSize(6);
        n->SetCaptionTabPos(kxtpRight);
        n->SetBorderIcons({kxbiSystemMenu, biMinimizeToTray});
        n->CaptionTabs()->Add()->SetCaption("First");
        text = ComponentToText(form);
        // The first form goes before the text is read back, so the link in the loaded form has to
        // resolve to the loaded form's own skin.
        delete form;
    }
    SCOPED_TRACE(text);
    // The list mixes changed values with some left alone, such as Sizeable and AlphaBlendValue,
    // which shows that initial values are written too. In the text the system menu icon appears as
    // biSystemMenu, although the C++ constant is kxbiSystemMenu.
    for (const char* line : {"SkinData = Skin", "MenuButtonCaption = 'Menu'", "MinWidth = 220", "MagneticSize = 6",
                             "CaptionTabPos = kxtpRight", "BorderIcons = [biSystemMenu, biMinimizeToTray]",
                             "Caption = 'First'", "Sizeable = True", "AlphaBlendValue = 200", "MaxHeight = 0"})
        EXPECT_TRUE(Has(text, line)) << line;

    auto* back = new TForm(Application());
    TextToComponent(text, back);
    TkxNorvane* n = GetNorvaneComponent(back);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->SkinData(), back->FindComponent("Skin"));
    EXPECT_EQ(n->MenuButtonCaption(), "Menu");
    EXPECT_EQ(n->MinWidth(), 220);
    EXPECT_EQ(n->MagneticSize(), 6);
    EXPECT_EQ(n->CaptionTabPos(), kxtpRight);
    EXPECT_EQ(n->BorderIcons(), (TkxBorderIcons{kxbiSystemMenu, biMinimizeToTray}));
    ASSERT_EQ(n->CaptionTabs()->Count(), 1);
    EXPECT_EQ(n->CaptionTabs()->Items(0)->Caption(), "First");
    delete back;
}

TEST_F(Norvane, WhileDesignedTheSkinnerLeavesTheFormsProcedureAlone) {
    TForm* f = NewForm();
    // The flag has to be set before the skinner is created, because a component takes the
    // designing state from its owner when it is inserted. The skinner is also freed before the
    // flag is cleared, so it sees one state throughout.
    f->SetDesigning(true);
    auto* n = new TkxNorvane(f);
    EXPECT_TRUE(n->ComponentState().Contains(csDesigning));
    EXPECT_EQ(SendMessage(f->WindowHandle(), CM_QUERYSKINNEDFORM, 0, 0), 0);
    // Switching the frame mode off makes the form borderless in the designer.
    n->SetSupportNCArea(false);
    EXPECT_EQ(f->BorderStyle(), bsNone);
    delete n;
    f->SetDesigning(false);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(Norvane, TheLogoIsDrawnInTheMiddleOfTheClientArea) {
    TForm* f = NewForm(Rect(100, 100, 400, 300));
    auto* n = new TkxNorvane(f);
    TBitmap logo;
    logo.SetSize(20, 10);
    logo.Canvas()->Brush()->SetColor(RGB(255, 0, 0));
    logo.Canvas()->FillRect(Rect(0, 0, 20, 10));
    n->SetLogoBitMap(&logo);
    const TRect c = f->ClientRect();
    TBitmap target;
    target.SetSize(c.Width(), c.Height());
    target.Canvas()->Brush()->SetColor(RGB(255, 255, 255));
    target.Canvas()->FillRect(Rect(0, 0, c.Width(), c.Height()));
    n->DrawLogoBitMap(target.Canvas());
    // The offsets are half of what the logo leaves free, rounded down: a client area of 284 by 161
    // would give x = 132 and y = 75. The logo then covers x to x + 19 and y to y + 9, and the
    // pixels just outside stay white.
    const Integer x = (c.Width() - 20) / 2, y = (c.Height() - 10) / 2;
    EXPECT_EQ(target.Canvas()->Pixels(x, y), RGB(255, 0, 0));
    EXPECT_EQ(target.Canvas()->Pixels(x + 19, y + 9), RGB(255, 0, 0));
    EXPECT_EQ(target.Canvas()->Pixels(x - 1, y), RGB(255, 255, 255));
    EXPECT_EQ(target.Canvas()->Pixels(x + 20, y + 10), RGB(255, 255, 255));
    // A logo larger than the client area starts at its corner.
    logo.SetSize(1000, 1000);
    n->SetLogoBitMap(&logo);
    n->DrawLogoBitMap(target.Canvas());
    // Only the logo's top left 20 by 10 pixels were painted red. Centring would give a negative
    // offset and put another part of the logo here, so red at (0, 0) shows that the offset stops
    // at 0.
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), RGB(255, 0, 0));
}

TEST_F(Norvane, AreaRectanglesComeFromTheLastAreaOfTheName) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    TSmallSkin skin;
    EXPECT_EQ(n->GetAreaRect("status"), Rect(0, 0, 0, 0)); // no skin data
    n->SetSkinData(skin.SD.get());
    // Both areas carry the same name and differ only in their rectangles, so the result tells
    // which entry was used. The later one wins.
    skin.SD->AreaList.push_back(std::make_unique<TkxDataSkinArea>("status", Rect(1, 2, 3, 4), false, false, false,
                                                                  false, false));
    skin.SD->AreaList.push_back(std::make_unique<TkxDataSkinArea>("status", Rect(5, 6, 7, 8), false, false, false,
                                                                  false, false));
    EXPECT_EQ(n->GetAreaRect("status"), Rect(5, 6, 7, 8));
    EXPECT_EQ(n->GetAreaRect("Status"), Rect(0, 0, 0, 0)); // names compare exactly
    // The areas are still in the list, but the flag alone makes the lookup treat the skin like
    // missing skin data.
    skin.SD->Empty = true;
    EXPECT_EQ(n->GetAreaRect("status"), Rect(0, 0, 0, 0));
}

} // namespace
} // namespace kx::test
