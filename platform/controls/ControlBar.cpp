/*
 * Arranges child controls as framed bands in rows, lets the user drag a band by its frame and
 * paints the frames over a plain or tiled background. Insets() turns a control's bounds into its
 * band, and layout, hit testing and painting all rely on it, so OnBandInfo has to answer the same
 * way each time. A drag just sets the control's bounds; the realignment that follows reaches
 * Layout() through AlignControls() and settles the final place. Layout() moves the children
 * itself, and FInLayout stops those moves from starting another layout. The bevel lies outside the
 * client area and is handled by the two non-client messages.
 */
#include "platform/controls/ControlBar.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/rtl/Scope.h"

namespace kx {

KX_PUBLISHED(TCustomControlBar,
             Prop("AutoDrag", &TCustomControlBar::AutoDrag, &TCustomControlBar::SetAutoDrag).Default(true),
             Prop("RowSize", &TCustomControlBar::RowSize, &TCustomControlBar::SetRowSize).Default(26),
             Prop("RowSnap", &TCustomControlBar::RowSnap, &TCustomControlBar::SetRowSnap).Default(true),
             Prop("BevelKind", &TCustomControlBar::BevelKind, &TCustomControlBar::SetBevelKind).Default(bkTile),
             Event("OnBandDrag", &TCustomControlBar::OnBandDrag), Event("OnBandInfo", &TCustomControlBar::OnBandInfo),
             Event("OnBandMove", &TCustomControlBar::OnBandMove),
             Event("OnBandPaint", &TCustomControlBar::OnBandPaint));
KX_REGISTER_CLASSES(TCustomControlBar, TControlBar)

KX_BEGIN_MESSAGE_MAP(TCustomControlBar)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TControlBar)
KX_END_MESSAGE_MAP

namespace {
// Taken off each side of the client area by WMNCCalcSize(). It matches the two one-pixel lines of
// the etched edge drawn in WMNCPaint().
constexpr Integer kBevel = 2;
} // namespace

TCustomControlBar::TCustomControlBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    // Declares that the control covers its whole area, which Paint() must therefore keep doing.
    style.Include(csOpaque);
    SetControlStyle(style);
    SetColor(clBtnFace);
    SetDoubleBuffered(true);
    SetBounds(Left(), Top(), 100, 50);
}

TCustomControlBar::~TCustomControlBar() = default;

void TCustomControlBar::SetRowSize(Integer Value) {
    // Layout() divides by the row size, so values below 1 are refused.
    if (Value < 1 || Value == FRowSize) return;
    FRowSize = Value;
    Realign();
}

void TCustomControlBar::SetRowSnap(bool Value) {
    if (Value == FRowSnap) return;
    FRowSnap = Value;
    Realign();
}

void TCustomControlBar::SetBevelKind(TBevelKind Value) {
    if (Value == FBevelKind) return;
    FBevelKind = Value;
    // The bevel changes the size of the client area, which is settled by WM_NCCALCSIZE, so an
    // existing window is made anew.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomControlBar::SetPicture(TPicture* Value) {
    FPicture->Assign(Value);
    Invalidate();
}

void TCustomControlBar::SetAutoSize(bool Value) {
    TCustomControl::SetAutoSize(Value);
    Realign();
}

// The wide left inset of 11 leaves room for the grabber; the other sides get 2. The control's own
// width and one row are the starting values, and an OnBandInfo handler may change all of them.
TRect TCustomControlBar::Insets(TControl* Control, Integer& PreferredSize, Integer& RowCount) {
    TRect insets{11, 2, 2, 2};
    PreferredSize = Control->Width();
    RowCount = 1;
    if (OnBandInfo) OnBandInfo(this, Control, insets, PreferredSize, RowCount);
    return insets;
}

// A control at 11, 2 that is 100 by 22 has the band 0, 0, 113, 26 with the default insets.
TRect TCustomControlBar::BandRect(TControl* Control) {
    Integer preferred = 0, rows = 0;
    const TRect in = Insets(Control, preferred, rows);
    const TRect b = Control->BoundsRect();
    return {b.Left - in.Left, b.Top - in.Top, b.Right + in.Right, b.Bottom + in.Bottom};
}

TControl* TCustomControlBar::BandAt(const TPoint& P) {
    // Goes from the last child to the first, the reverse of the painting order, so where bands
    // overlap the one painted on top is found.
    for (Integer i = ControlCount() - 1; i >= 0; --i) {
        TControl* c = Controls(i);
        if (c->Visible() && PtInRect(BandRect(c), P)) return c;
    }
    return nullptr;
}

// Replaces the usual alignment of children altogether: their Align values play no part here.
void TCustomControlBar::AlignControls(TControl* AControl, TRect& Rect) {
    (void)Rect;
    Layout(AControl);
}

// Bands are grouped into rows by their tops, each row laid left to right by
// the bands' lefts; Priority (the band being moved) goes before any band
// whose middle lies right of its left edge.
void TCustomControlBar::Layout(TControl* Priority) {
    if (FInLayout) return;
    FInLayout = true;
    // Clears the flag on every way out, an exception from an event handler included; otherwise the
    // bar would never lay out again.
    TScopeExit done([this] { FInLayout = false; });
    struct TBand {
        TControl* C;
        TRect In;
        Integer X, Y, W, H;
    };
    std::vector<TBand> bands;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Hidden controls take no room, except in the designer, where they must stay reachable.
        if (!c->Visible() && !ComponentState().Contains(csDesigning)) continue;
        Integer preferred = 0, rowCount = 1;
        const TRect in = Insets(c, preferred, rowCount);
        TBand b{c, in, c->Left() - in.Left, c->Top() - in.Top, in.Left + std::max<Integer>(preferred, 0) + in.Right,
                in.Top + c->Height() + in.Bottom};
        if (FRowSnap) {
            // Rounds the height up to whole rows: with a row size of 26, a band 26 high takes one
            // row and one 27 high takes two, unless the handler asked for more.
            const Integer rows = std::max<Integer>({1, rowCount, (b.H + FRowSize - 1) / FRowSize});
            b.H = rows * FRowSize;
            // The moved band snaps to the nearest row top: with 26, a top of 38 gives 26 and a top
            // of 40 gives 52. A top above the bar counts as 0.
            if (c == Priority) b.Y = (std::max<Integer>(b.Y, 0) + FRowSize / 2) / FRowSize * FRowSize;
        }
        bands.push_back(b);
    }
    // Sorted by top so the rows can be built in one pass. At the same top the moved band comes
    // first; other ties keep the child order.
    std::stable_sort(bands.begin(), bands.end(), [&](const TBand& a, const TBand& b) {
        if (a.Y != b.Y) return a.Y < b.Y;
        return a.C == Priority && b.C != Priority;
    });
    // Rows: a band joins the last row when its top lies inside that row's
    // requested extent.
    std::vector<std::vector<TBand>> rows;
    Integer rowReqTop = 0, rowReqHeight = 0;
    for (const TBand& b : bands) {
        // The extent grows with the tallest band so far. In a row from 0 with height 26, a top of
        // 25 still joins and a top of 26 starts a new row.
        if (rows.empty() || b.Y >= rowReqTop + rowReqHeight) {
            rows.emplace_back();
            rowReqTop = b.Y;
            rowReqHeight = 0;
        }
        rows.back().push_back(b);
        rowReqHeight = std::max(rowReqHeight, b.H);
    }
    FRowTops.clear();
    Integer top = 0;
    for (auto& row : rows) {
        std::vector<TBand> ordered;
        TBand* moved = nullptr;
        for (TBand& b : row)
            if (b.C == Priority) moved = &b;
            else ordered.push_back(b);
        std::stable_sort(ordered.begin(), ordered.end(), [](const TBand& a, const TBand& b) { return a.X < b.X; });
        if (moved) {
            // Puts the moved band by its left edge against the others' middles: beside a band at 0
            // that is 100 wide, a left of 40 goes before it and a left of 60 after it.
            auto at = std::find_if(ordered.begin(), ordered.end(),
                                   [&](const TBand& b) { return b.X + b.W / 2 > moved->X; });
            ordered.insert(at, *moved);
        }
        Integer height = 0, x = 0;
        for (TBand& b : ordered) height = std::max(height, b.H);
        FRowTops.push_back(top);
        for (TBand& b : ordered) {
            // A band keeps its own left if there is room, so gaps stay, and is pushed right if
            // not: after a band that ends at 113, a left of 90 becomes 113 and a left of 150
            // stays.
            const Integer left = std::max(b.X, x);
            x = left + b.W;
            TRect want{left + b.In.Left, top + b.In.Top, left + b.W - b.In.Right, top + b.In.Top + b.C->Height()};
            // Controls already in place are left alone, which spares them needless moves.
            if (want != b.C->BoundsRect()) LayOutControl(b.C, want.Left, want.Top, want.Width(), want.Height());
        }
        top += height;
    }
    // top is now the height of all rows together. A bar aligned left or right is left out, since
    // its height follows from its parent.
    if (AutoSize() && !rows.empty() && Align() != alLeft && Align() != alRight && top != ClientHeight())
        SetClientHeight(top);
    Invalidate();
}

// ---- mouse: dragging a band by its frame ----

void TCustomControlBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || ComponentState().Contains(csDesigning)) return;
    TControl* c = BandAt({X, Y});
    if (!c) return;
    bool drag = true;
    if (OnBandDrag) OnBandDrag(this, c, drag);
    if (!drag) return;
    FDragControl = c;
    // Where the mouse holds the band, measured from the control's corner. The grabber lies left of
    // the control, so X is often negative; MouseMove() subtracts it to keep the same grip.
    FDragOffset = {X - c->Left(), Y - c->Top()};
    SetMouseCapture(true);
}

void TCustomControlBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    TControl* c = FDragControl;
    if (!c) return;
    TRect r = Bounds(X - FDragOffset.X, Y - FDragOffset.Y, c->Width(), c->Height());
    // The handler may alter the proposed rectangle; if it ends up equal to the present bounds,
    // nothing moves.
    if (OnBandMove) OnBandMove(this, c, r);
    if (r == c->BoundsRect()) return;
    // Setting the bounds asks this bar to lay out again with c first.
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (!HandleAllocated()) Layout(c);
}

void TCustomControlBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FDragControl) return;
    // Cleared before the capture is given up, so a mouse move that follows finds no band to drag.
    FDragControl = nullptr;
    SetMouseCapture(false);
    Realign();
}

// ---- painting ----

void TCustomControlBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    // The tiling loops step by the picture's size, so a width or height of 0 would keep them from
    // ending.
    if (TGraphic* g = FPicture->Graphic(); g && g->Width() > 0 && g->Height() > 0)
        for (Integer y = 0; y < ClientHeight(); y += g->Height())
            for (Integer x = 0; x < ClientWidth(); x += g->Width()) c->Draw(x, y, g);
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (!control->Visible()) continue;
        TRect r = BandRect(control);
        // Set afresh for each band, so what a handler removes for one does not carry over to the
        // next. A handler that draws the band itself empties the set.
        FPaintOptions = {bpoGrabber, bpoFrame};
        if (OnBandPaint) OnBandPaint(this, control, c, r, FPaintOptions);
        if (FPaintOptions.Empty()) continue;
        PaintControlFrame(c, control, r);
    }
    if (OnPaint) OnPaint(this);
}

// Reads FPaintOptions, which Paint() sets for the band just before the call.
void TCustomControlBar::PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect) {
    (void)AControl;
    if (FPaintOptions.Contains(bpoFrame)) {
        RECT r = ARect;
        DrawEdge(Canvas->Handle(), &r, BDR_RAISEDINNER, BF_RECT);
    }
    if (FPaintOptions.Contains(bpoGrabber)) {
        // Two raised grooves down the grabber part of the frame.
        for (Integer x : {ARect.Left + 3, ARect.Left + 6}) {
            // The grooves cover 3 to 9 pixels from the left, inside the default inset of 11. A
            // band 6 pixels high or less has no room for them.
            RECT g{x, ARect.Top + 3, x + 3, ARect.Bottom - 3};
            if (g.Bottom > g.Top) DrawEdge(Canvas->Handle(), &g, BDR_RAISEDINNER, BF_RECT);
        }
    }
}

// ---- the bevel in the non-client area ----

void TCustomControlBar::WMNCCalcSize(TMessage& Message) {
    InheritedMessage<TCustomControlBar>(Message);
    if (FBevelKind == bkNone || !Message.LParam) return;
    // With WParam set, LParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
    // shrink; otherwise it points to a single rectangle.
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    r->Left += kBevel;
    r->Top += kBevel;
    // Keeps the rectangle from turning inside out when the window is smaller than its bevel.
    r->Right = std::max<Integer>(r->Left, r->Right - kBevel);
    r->Bottom = std::max<Integer>(r->Top, r->Bottom - kBevel);
}

void TCustomControlBar::WMNCPaint(TMessage& Message) {
    InheritedMessage<TCustomControlBar>(Message);
    if (FBevelKind == bkNone || !HandleAllocated()) return;
    // A window DC is needed because the client DC cannot draw on the bevel. Its origin is the
    // window's corner, so the rectangle starts at 0, 0, and it has to be released afterwards.
    HDC dc = GetWindowDC(WindowHandle());
    if (!dc) return;
    RECT r{0, 0, Width(), Height()};
    DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    ReleaseDC(WindowHandle(), dc);
}

void TCustomControlBar::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // Paint fills every pixel; erasing first would only flicker.
    Message.Result() = 1;
}

} // namespace kx
