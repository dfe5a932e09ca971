// The skinned tab control: the page control's twin without pages, which
// paints its own page area and lends it to transparent children.
#include <algorithm>

#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrls.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/classes/Properties.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

KX_PUBLISHED(TkxSkinTabControl,
             Prop("SkinData", &TkxSkinTabControl::SkinData, &TkxSkinTabControl::SetSkinData),
             Prop("SkinDataName", &TkxSkinTabControl::SkinDataName, &TkxSkinTabControl::SetSkinDataName),
             Prop("DefaultFont", &TkxSkinTabControl::DefaultFont, &TkxSkinTabControl::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinTabControl::UseSkinFont, &TkxSkinTabControl::SetUseSkinFont),
             Prop("DefaultItemHeight", &TkxSkinTabControl::DefaultItemHeight,
                  &TkxSkinTabControl::SetDefaultItemHeight),
             Prop("TabExtededDraw", &TkxSkinTabControl::TabExtededDraw, &TkxSkinTabControl::SetTabExtededDraw),
             Prop("TabMargin", &TkxSkinTabControl::TabMargin, &TkxSkinTabControl::SetTabMargin).Default(-1),
             Prop("TabSpacing", &TkxSkinTabControl::TabSpacing, &TkxSkinTabControl::SetTabSpacing).Default(1),
             Prop("TabLayout", &TkxSkinTabControl::TabLayout, &TkxSkinTabControl::SetTabLayout).Default(blGlyphLeft),
             Prop("TextInHorizontal", &TkxSkinTabControl::TextInHorizontal, &TkxSkinTabControl::SetTextInHorizontal),
             Prop("ShowCloseButtons", &TkxSkinTabControl::ShowCloseButtons, &TkxSkinTabControl::SetShowCloseButtons),
             Prop("Images", &TkxSkinTabControl::Images, &TkxSkinTabControl::SetImages),
             Prop("TabsBGTransparent", &TkxSkinTabControl::TabsBGTransparent,
                  &TkxSkinTabControl::SetTabsBGTransparent),
             Event("OnClose", &TkxSkinTabControl::OnClose), Event("OnAfterClose", &TkxSkinTabControl::OnAfterClose));

KX_REGISTER_CLASSES(TkxSkinTabControl)

KX_BEGIN_MESSAGE_MAP(TkxSkinTabControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSizeMsg)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {

// The skin walk reaches the tab control through its entry, and the picture
// under a transparent child of a tab control is the control's page
// background.
const bool registered = [] {
    // The lambda runs once while static objects are set up, and the constant exists only to make
    // that happen.
    RegisterSkinWalkClass(kxwcTabControl, SkinWalkHookOf<TkxSkinTabControl>());
    RegisterParentBackgroundPainter([](TWinControl* Parent, HDC DC) {
        auto* tc = dynamic_cast<TkxSkinTabControl*>(Parent);
        // Answering false leaves a parent of another class unpainted here.
        if (!tc) return false;
        tc->PaintBG(DC);
        return true;
    });
    return true;
}();

} // namespace

// CountsOwnWidth takes the scroller's width off the room for tabs: a control 300 wide with a pair
// 36 wide counts tabs ending beyond 261 as hidden. With FreesWhenMultiLine false, several rows
// alone don't remove the scroller.
TkxSkinTabControl::TkxSkinTabControl(TComponent* AOwner)
    : TkxSkinTabsCore(AOwner, {.Scroller = {.CountsOwnWidth = true, .FreesWhenMultiLine = false}}) {}

TkxSkinTabControl::~TkxSkinTabControl() = default;

void TkxSkinTabControl::ResetCloseStates(bool Shown) {
    // Assigning replaces the old entries too, so no hover or press outlives the switch.
    FCloseStates.assign(Shown ? size_t(Tabs()->Count()) : 0, TkxTabCloseState{});
}

Integer TkxSkinTabControl::TabImage(Integer I) {
    // The tab's own index picks its image, and tabs beyond the end of the list get -1, which means
    // no image.
    return FOpt.Images && I >= 0 && I < FOpt.Images->Count() ? I : -1;
}

TkxTabCloseState* TkxSkinTabControl::TabCloseState(Integer I) {
    if (!FOpt.ShowCloseButtons || I < 0 || I >= Tabs()->Count()) return nullptr;
    // Tabs added after the buttons were switched on get their state here.
    if (size_t(I) >= FCloseStates.size()) FCloseStates.resize(size_t(Tabs()->Count()));
    // The pointer goes into a vector and is good only until the states are next resized, assigned
    // or erased, so callers must not keep it.
    return &FCloseStates[size_t(I)];
}

TRect TkxSkinTabControl::PageArea() { return DisplayRect(); }

TRect TkxSkinTabControl::StripPageArea() {
    TRect r = DisplayRect();
    // DrawTabs measures the strip from this rectangle, so strips along the top reach 2 pixels
    // further down than PageArea would give.
    r.Top += 2;
    return r;
}

void TkxSkinTabControl::AdjustPageArea(TRect& R) {
    // A background picture reaches the control's edges: no skin margins.
    const TkxTabLook L = Look();
    R = FPainter.PageAreaFrom(R, ClientWidth(), ClientHeight(), TabPosition(), L.Drawable() && L->BGPictureIndex >= 0);
}

// --- painting --------------------------------------------------------------

void TkxSkinTabControl::PaintBG(HDC DC) {
    if (!DC || Width() < 1 || Height() < 1) return;
    TCanvas c;
    c.SetHandle(DC);
    FPainter.PaintBackground(&c, Width(), Height());
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    c.SetHandle(nullptr);
}

void TkxSkinTabControl::WMPaint(TWMPaint& Message) {
    // While the flag is set, an erase message arriving from within PaintHandler paints nothing,
    // which avoids drawing the background a second time. The message is still answered with 1, so
    // Windows takes the erasing as done.
    FFromWMPaint = true;
    PaintHandler(Message);
    FFromWMPaint = false;
}

void TkxSkinTabControl::WMEraseBkgnd(TMessage& Message) {
    if (!FFromWMPaint) PaintBG(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

void TkxSkinTabControl::PaintSkinWindow(TCanvas* C, const TkxTabLook& L) {
    if (L->BGPictureIndex >= 0) {
        FPainter.PaintBackground(C, Width(), Height());
        return;
    }
    // The background inside the page area only, the frame round it.
    const HDC dc = C->Handle();
    const TRect d = DisplayRect();
    const int inner = SaveDC(dc);
    IntersectClipRect(dc, d.Left, d.Top, d.Right, d.Bottom);
    FPainter.PaintBackground(C, Width(), Height());
    // The page clip has to be undone before PaintFrame, because the frame lies round the page area
    // and would be cut away.
    RestoreDC(dc, inner);
    FPainter.PaintFrame(C);
}

void TkxSkinTabControl::WMSizeMsg(TMessage& Message) {
    InheritedMessage<TTabControl>(Message);
    // A stretched background changes with the control's size, so child controls that show it have
    // to be checked after a resize.
    if (const TkxTabLook L = Look(); L.Drawable() && L->StretchEffect) CheckControlsBackground();
}

// --- mouse -----------------------------------------------------------------

void TkxSkinTabControl::TestActive(Integer X, Integer Y) {
    // Finds the tab under the pointer, the first match winning and -1 meaning none. Moving on or
    // off the selected tab causes no repaint by itself; its close button is still followed through
    // Track below, which asks for one when its hover changes.
    FOldActiveTab = FActiveTab;
    FActiveTab = -1;
    const Integer count = Tabs()->Count();
    for (Integer i = 0; i < count; ++i)
        if (PtInRect(GetItemRect(i), TPoint{X, Y})) {
            FActiveTab = i;
            break;
        }
    const Integer sel = TabIndex();
    if (FActiveTab != FOldActiveTab) {
        if (FOldActiveTab != -1 && FOldActiveTab != sel && FOldActiveTab < count) DrawTabs(Canvas());
        if (FActiveTab != -1 && FActiveTab != sel && FActiveTab < count) DrawTabs(Canvas());
    }
    TkxTabCloseState* st = FActiveTab >= 0 ? TabCloseState(FActiveTab) : nullptr;
    if (!st) return;
    if (st->Track(GetItemRect(FActiveTab), TPoint{X, Y})) DrawTabs(Canvas());
}

void TkxSkinTabControl::CMMouseLeave(TMessage&) {
    const Integer sel = TabIndex(), count = Tabs()->Count();
    // Takes the field by reference so that it can reset it. The close state is cleared first,
    // since the index is needed to find it, and the redraw comes last so that it sees both
    // changes.
    auto leave = [&](Integer& tab) {
        if (tab == -1 || tab == sel || tab >= count) return;
        if (TkxTabCloseState* st = TabCloseState(tab)) st->Clear();
        tab = -1;
        DrawTabs(Canvas());
    };
    leave(FOldActiveTab);
    leave(FActiveTab);
}

void TkxSkinTabControl::DoClose() {
    const Integer sel = TabIndex();
    if (sel < 0) return;
    // Starts as true, so the tab closes when no OnClose handler is set.
    bool canClose = true;
    if (OnClose) OnClose(sel, canClose);
    if (canClose) {
        // The state goes together with its tab to keep the indexes in step: when tab 1 of three
        // closes, the state of tab 2 moves to 1. The list can be shorter than the tab row because
        // states are made on demand, hence the size test.
        if (size_t(sel) < FCloseStates.size()) FCloseStates.erase(FCloseStates.begin() + sel);
        Tabs()->Delete(sel);
        Invalidate();
        // The handler is called last, after the tab is gone, and no member is used once it
        // returns.
        if (OnAfterClose) OnAfterClose(this);
        return;
    }
    // The state may be null here, when close buttons are switched off.
    CloseRefused(TabCloseState(sel));
}

} // namespace kx
