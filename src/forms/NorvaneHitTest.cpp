// Where the skinned frame's borders, corners, caption and client are, so
// that the system sizes and moves the form on the skin's shape.
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenu.h"
#include "system/KXUtilsSystem.h"

namespace kx {

bool TkxNorvane::onCaption(const TPoint& P) const {
    if (!FNCDraggAble) return false;
    // The in-frame main menu's items lie over the caption.
    for (const auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m->Visible && PtInRect(m->ObjectRect, P))
            return false;
    for (const auto& o : ObjectList) {
        auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get());
        if (!c || !CanObjectTest(c->RollUp) || !PtInRect(c->ObjectRect, P)) continue;
        const bool tabs = FCaptionTabs->Count() > 0;
        const bool quick = FQuickButtons->Count() > 0 && FQuickImageList;
        if (tabs || quick) {
            bool onTab = false;
            for (Integer i = 0; i < FCaptionTabs->Count() && !onTab; ++i) {
                const TkxCaptionTab* t = FCaptionTabs->Items(i);
                onTab = t->Visible() && PtInRect(t->ItemRect, P);
            }
            if (onTab) return false;
            if (FQuickButtons->Count() > 0)
                for (Integer i = 0; i < FQuickButtons->Count(); ++i) {
                    const TkxQuickButtonItem* q = FQuickButtons->Items(i);
                    if (q->Visible() && PtInRect(q->ItemRect, P)) return false;
                }
        }
        return true;
    }
    return false;
}

bool TkxNorvane::nearEdge(const TPoint& P) const {
    const Integer b = FSD ? FSD->BorderW : 0;
    const TPoint pts[4] = {{P.X - b, P.Y}, {P.X, P.Y - b}, {P.X + b, P.Y}, {P.X, P.Y + b}};
    const bool masked = FSD && !FSD->FMask->Empty();
    if (!masked) {
        const TRect form(0, 0, FForm->Width(), FForm->Height());
        for (const TPoint& q : pts)
            if (!PtInRect(form, q)) return true;
        return false;
    }
    if (PtInRect(NewMaskRectArea, P)) return false;
    for (const TPoint& q : pts)
        if (!PtInMask(q)) return true;
    return false;
}

Integer TkxNorvane::sizingZone(const TPoint& P) const {
    const TPoint &lt = NewHitTestLTPoint, &rt = NewHitTestRTPoint, &lb = NewHitTestLBPoint, &rb = NewHitTestRBPoint;
    const Integer w = FForm->Width(), h = FForm->Height();
    if (P.X <= lt.X && P.Y <= lt.Y) return HTTOPLEFT;
    if (P.X >= rt.X && P.Y <= rt.Y) return HTTOPRIGHT;
    if (P.X <= lb.X && P.Y >= lb.Y) return HTBOTTOMLEFT;
    if (P.X >= rb.X && P.Y >= rb.Y) return HTBOTTOMRIGHT;
    if (PtInRect(TRect(lt.X, 0, rt.X, NewClRect.Top), P)) return HTTOP;
    if (PtInRect(TRect(lb.X, NewClRect.Bottom, rb.X, h), P)) return HTBOTTOM;
    if (PtInRect(TRect(0, lt.Y, NewClRect.Left, lb.Y), P)) return HTLEFT;
    if (PtInRect(TRect(NewClRect.Right, rt.Y, w, rb.Y), P)) return HTRIGHT;
    return HTNOWHERE;
}

Integer TkxNorvane::NewNCHitTest(const TPoint& P) {
    const bool caption = onCaption(P);
    if (FRollUpState || FWindowStateInit == wsMinimized) return caption ? HTCAPTION : HTOBJECT;
    const bool client = PtInRect(NewClRect, P);
    if (ActiveObject >= 0 && !caption && !client && !FSizeMove) return HTOBJECT;
    if (FWindowStateInit == wsMaximized || !FSizeable) return client ? HTCLIENT : caption ? HTCAPTION : HTOBJECT;
    if (nearEdge(P))
        if (const Integer z = sizingZone(P); z != HTNOWHERE) return z;
    return client ? HTCLIENT : caption ? HTCAPTION : HTOBJECT;
}

Integer TkxNorvane::NewDefNCHitTest(const TPoint& P) {
    defaultFormSize();
    CalcDefRects();
    const Integer ch = GetDefCaptionHeight(), w = FForm->Width(), h = FForm->Height();
    auto inner = [&] {
        if (PtInRect(NewDefCaptionRect, P)) return Integer(HTCAPTION);
        if (PtInRect(TRect(3, ch + 3, w - 3, h - 3), P)) return Integer(HTCLIENT);
        return Integer(HTOBJECT);
    };
    if (FWindowState == wsMaximized || FRollUpState || FWindowState == wsMinimized || !FSizeable) return inner();
    if (ActiveObject >= 0) return HTOBJECT;
    const Integer x = P.X, y = P.Y;
    if (x <= 2 && y <= 2) return HTTOPLEFT;
    if (x >= w - 2 && y <= 2) return HTTOPRIGHT;
    if (x <= 2 && y >= h - 2) return HTBOTTOMLEFT;
    if (x >= w - 2 && y >= h - 2) return HTBOTTOMRIGHT;
    if (x <= 2) return HTLEFT;
    if (y <= 2) return HTTOP;
    if (x >= w - 2) return HTRIGHT;
    if (y >= h - 2) return HTBOTTOM;
    return inner();
}

Integer TkxNorvane::NewHitTest(const TPoint& P) {
    if (!FSizeable || FWindowStateInit == wsMaximized || FRollUpState || ActiveObject >= 0 || !FSD || FSD->Empty)
        return HTCLIENT;
    if (!IsNullRect(FSizeGripArea) && PtInRect(FSizeGripArea, P)) return HTBOTTOMRIGHT;
    if (!nearEdge(P)) return HTCLIENT;
    const Integer z = sizingZone(P);
    return z == HTNOWHERE ? HTCLIENT : z;
}

} // namespace kx
