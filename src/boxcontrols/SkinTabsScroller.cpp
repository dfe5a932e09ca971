// The skinned scroller of a single row of tabs.
#include <algorithm>

#include "boxcontrols/SkinBoxCtrlsUpDown.h"
#include "boxcontrols/SkinTabs.h"

namespace kx {

Integer TkxTabScroller::GetPosition() {
    Integer n = 0;
    const Integer count = FHost.VisibleTabCount();
    for (Integer i = 0; i < count; ++i)
        if (FHost.TabItemRect(i).Right <= 0) ++n;
    return n;
}

Integer TkxTabScroller::GetInVisibleItemCount() {
    TCustomTabControl* c = FHost.TabControl();
    const Integer limit = c->Width() - (FRules.CountsOwnWidth && FUpDown ? FUpDown->Width() : 0) - 3;
    Integer n = 0;
    const Integer count = FHost.VisibleTabCount();
    for (Integer i = 0; i < count; ++i) {
        const Integer right = FHost.TabItemRect(i).Right;
        if (right > limit || right <= 0) ++n;
    }
    return n;
}

void TkxTabScroller::CheckScroll(TSize Size) {
    TCustomTabControl* c = FHost.TabControl();
    // The native scroller would sit under the skinned one and answer first.
    if (c->HandleAllocated())
        if (HWND native = FindWindowEx(c->Handle(), nullptr, UPDOWN_CLASS, nullptr)) DestroyWindow(native);
    const Integer n = GetInVisibleItemCount();
    if (n == 0 || (FRules.FreesWhenMultiLine && FHost.IsMultiLine())) HideSkinUpDown();
    else if (!FUpDown) ShowSkinUpDown(Size);
    // Making the pair may have come back here and freed it again.
    if (!FUpDown) return;
    FUpDown->SetMax(n);
    Place();
}

void TkxTabScroller::Place() {
    if (!FUpDown) return;
    TCustomTabControl* c = FHost.TabControl();
    const Integer h = FUpDown->Height();
    const TkxTabLook L(FLink);
    Integer top;
    if (FHost.TabPos() == tpTop) {
        top = L.Drawable() ? std::max<Integer>(0, c->DisplayRect().Top - h - L.MarginTop()) : 0;
    } else {
        top = L.Drawable() ? std::min<Integer>(c->DisplayRect().Bottom + L.MarginBottom(), c->Height() - h)
                           : c->Height() - h;
    }
    // Asking for the page area may make the window, which checks again.
    if (!FUpDown) return;
    FUpDown->SetBounds(c->Width() - FUpDown->Width(), top, FUpDown->Width(), h);
}

void TkxTabScroller::ShowSkinUpDown(TSize Size) {
    if (FHost.TabsHidden() || FUpDown) return;
    TCustomTabControl* c = FHost.TabControl();
    FUpDown = new TkxSkinUpDown(c);
    FUpDown->SetParent(c);
    FUpDown->SetBounds(c->Width() - Size.cx, 0, Size.cx, Size.cy);
    FUpDown->SetMin(0);
    FUpDown->SetMax(GetInVisibleItemCount());
    FUpDown->SetPosition(GetPosition());
    FUpDown->SetIncrement(1);
    FUpDown->OnChange = [this](TObject*) { OnUpDownChange(); };
    // Without a skin the name stays empty and the pair draws its own look.
    const TkxTabLook L(FLink);
    FUpDown->SetSkinDataName(L.Drawable() ? L->UpDown : String());
    FUpDown->SetSkinData(FLink);
    Place();
    if (FUpDown) FUpDown->SetVisible(true);
}

void TkxTabScroller::HideSkinUpDown() {
    delete FUpDown;
    FUpDown = nullptr;
}

void TkxTabScroller::Changed() {
    if (FUpDown) FUpDown->SetPosition(GetPosition());
}

void TkxTabScroller::OnUpDownChange() {
    FUpDown->SetMax(GetInVisibleItemCount());
    TCustomTabControl* c = FHost.TabControl();
    if (c->HandleAllocated())
        SendMessage(c->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(FUpDown->Position())), 0);
}

} // namespace kx
