// Where the skinned frame's borders, corners, caption and client are, so
// that the system sizes and moves the form on the skin's shape.
#include "forms/NorvaneGeometry.h"

#include "forms/Norvane.h"
#include "forms/NorvaneMainMenu.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// False also means that something lying on the caption wants the point for itself: a main-menu
// item, a visible tab or a visible quick button.
bool TkxNorvane::onCaption(const TPoint& P) const {
    if (!FNCDraggAble) return false;
    // The in-frame main menu's items lie over the caption.
    for (const auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m->Visible && PtInRect(m->ObjectRect, P))
            return false;
    for (const auto& o : ObjectList) {
        auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get());
        // The first caption that may be tested in the present rolled-up state and holds P settles
        // the answer; later ones are not looked at.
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

// The corners are tested before the bands, and each reaches from its hit-test point outwards, the
// point included. With HitTestLTPoint at 8,8, the point 5,5 sizes the top-left corner. The top
// band runs down to the client's top edge and so covers the caption as well, which is why callers
// ask only for points near the edge.
Integer FrameSizingZone(const TkxFrameGeometry& G, const TkxFrameHitState& S, const TPoint& P) {
    const TPoint &lt = G.HitTestLTPoint, &rt = G.HitTestRTPoint, &lb = G.HitTestLBPoint, &rb = G.HitTestRBPoint;
    const TRect& cl = G.ClRect;
    if (P.X <= lt.X && P.Y <= lt.Y) return HTTOPLEFT;
    if (P.X >= rt.X && P.Y <= rt.Y) return HTTOPRIGHT;
    if (P.X <= lb.X && P.Y >= lb.Y) return HTBOTTOMLEFT;
    if (P.X >= rb.X && P.Y >= rb.Y) return HTBOTTOMRIGHT;
    if (PtInRect(TRect(lt.X, 0, rt.X, cl.Top), P)) return HTTOP;
    if (PtInRect(TRect(lb.X, cl.Bottom, rb.X, S.FormHeight), P)) return HTBOTTOM;
    if (PtInRect(TRect(0, lt.Y, cl.Left, lb.Y), P)) return HTLEFT;
    if (PtInRect(TRect(cl.Right, rt.Y, S.FormWidth, rb.Y), P)) return HTRIGHT;
    return HTNOWHERE;
}

// On a form 500 wide with BorderW = 4, a point at 3,100 is near the edge because -1,100 falls
// outside, while 10,100 is not. With BorderW = 0 all four points are P itself, so no point inside
// the form counts as near.
bool NearFrameEdge(const TkxFrameGeometry& G, const TkxFrameHitState& S, Integer BorderW, const TPoint& P,
                   const std::function<bool(const TPoint&)>& InShape) {
    const Integer b = BorderW;
    const TPoint pts[4] = {{P.X - b, P.Y}, {P.X, P.Y - b}, {P.X + b, P.Y}, {P.X, P.Y + b}};
    if (!InShape) {
        const TRect form(0, 0, S.FormWidth, S.FormHeight);
        for (const TPoint& q : pts)
            if (!PtInRect(form, q)) return true;
        return false;
    }
    // Answers for the inside of the mask's rectangle at once, without asking InShape up to four
    // times.
    if (PtInRect(G.MaskRectArea, P)) return false;
    for (const TPoint& q : pts)
        if (!InShape(q)) return true;
    return false;
}

// The order of the tests is the rule: a rolled-up or minimized form has neither client nor sizing
// zones, a hot object keeps its point next, and sizing then comes before client and caption, so
// the caption's outermost pixels still size the form.
Integer FrameHitTest(const TkxFrameGeometry& G, const TkxFrameHitState& S, const TPoint& P, bool OnCaption,
                     bool NearEdge) {
    if (S.RolledUp || S.Minimized) return OnCaption ? HTCAPTION : HTOBJECT;
    const bool client = PtInRect(G.ClRect, P);
    // The hot object gives way during a move or size loop, so that the sizing zones keep
    // answering.
    if (S.HotObject && !OnCaption && !client && !S.SizeMoving) return HTOBJECT;
    if (S.Maximized || !S.Sizeable) return client ? HTCLIENT : OnCaption ? HTCAPTION : HTOBJECT;
    if (NearEdge)
        if (const Integer z = FrameSizingZone(G, S, P); z != HTNOWHERE) return z;
    return client ? HTCLIENT : OnCaption ? HTCAPTION : HTOBJECT;
}

Integer DefaultFrameHitTest(const TkxFrameHitState& S, Integer CaptionHeight, const TRect& CaptionRect,
                            const TPoint& P) {
    const Integer w = S.FormWidth, h = S.FormHeight;
    // Each result is cast to Integer because a lambda without a declared return type needs the
    // same type from all its returns.
    auto inner = [&] {
        if (PtInRect(CaptionRect, P)) return Integer(HTCAPTION);
        if (PtInRect(TRect(3, CaptionHeight + 3, w - 3, h - 3), P)) return Integer(HTCLIENT);
        return Integer(HTOBJECT);
    };
    if (S.Maximized || S.RolledUp || S.Minimized || !S.Sizeable) return inner();
    if (S.HotObject) return HTOBJECT;
    const Integer x = P.X, y = P.Y;
    // Corners come first, since the single-edge tests below would claim their points too. On a
    // form 300 wide the left zone is columns 0 to 2 and the right one starts at 298; CalcDefRects
    // begins the caption at 3, just past the left zone.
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

Integer PictureHitTest(const TkxFrameGeometry& G, const TkxFrameHitState& S, const TPoint& P, bool NearEdge) {
    if (!S.Sizeable || S.Maximized || S.RolledUp || S.HotObject) return HTCLIENT;
    // The grip is tested ahead of NearEdge because it sizes the form over its whole area, however
    // far that reaches inwards.
    if (!IsNullRect(G.SizeGripArea) && PtInRect(G.SizeGripArea, P)) return HTBOTTOMRIGHT;
    if (!NearEdge) return HTCLIENT;
    const Integer z = FrameSizingZone(G, S, P);
    return z == HTNOWHERE ? HTCLIENT : z;
}

// ---------------------------------------------------------------------------

TkxFrameHitState TkxNorvane::hitState(TWindowState State) const {
    // The size is the window's present one, not FFormWidth and FFormHeight. The caller passes the
    // window state because the skinned and the built-in tests take it from different sources.
    TkxFrameHitState s;
    s.FormWidth = FForm->Width();
    s.FormHeight = FForm->Height();
    s.Minimized = State == wsMinimized;
    s.Maximized = State == wsMaximized;
    s.RolledUp = FRollUpState();
    s.Sizeable = FSizeable;
    s.HotObject = ObjectHost.Hot >= 0;
    s.SizeMoving = FSizeMove;
    return s;
}

bool TkxNorvane::nearEdge(const TkxFrameHitState& S, const TPoint& P) const {
    // Without a skin the border width is 0, so no point inside the form counts as near its edge.
    const Integer b = FSD ? FSD->BorderW : 0;
    if (FSD && !FSD->FMask->Empty())
        return NearFrameEdge(FGeometry, S, b, P, [this](const TPoint& Q) { return PtInMask(Q); });
    return NearFrameEdge(FGeometry, S, b, P);
}

Integer TkxNorvane::NewNCHitTest(const TPoint& P) {
    const TkxFrameHitState s = hitState(FWindowStateInit());
    return FrameHitTest(FGeometry, s, P, onCaption(P), nearEdge(s, P));
}

Integer TkxNorvane::NewDefNCHitTest(const TPoint& P) {
    defaultFormSize();
    // The caption between the buttons is worked out again first, so the test sees the present
    // size. This also moves the buttons' own rectangles.
    CalcDefRects();
    return DefaultFrameHitTest(hitState(FWindowState()), GetDefCaptionHeight(), FGeometry.DefCaptionRect, P);
}

Integer TkxNorvane::NewHitTest(const TPoint& P) {
    if (!FSD || FSD->Empty) return HTCLIENT;
    const TkxFrameHitState s = hitState(FWindowStateInit());
    return PictureHitTest(FGeometry, s, P, nearEdge(s, P));
}

} // namespace kx
