// The scroll box.
#include "boxcontrols/SkinScrollBox.h"

#include <algorithm>

#include "controls/SkinCtrlsBackground.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsImages.h"
#include "platform/classes/Properties.h"
#include "system/KXMessages.h"

namespace kx {

// A container window that scrolls its children with two separate scroll bar controls linked to it,
// and draws its own frame and background, plain or from the skin. UpdateRange measures the visible
// children and sets a bar's range, page and visibility; the bar's OnChange then shifts the
// children by the change in position. The last position applied is kept per direction, so the
// children's coordinates are already scrolled ones and each calculation has to add the position
// back. The frame lies in the non-client area: its width is settled in WM_NCCALCSIZE, and
// PaintFrame serves both the window's own painting and requests that bring a device context.
KX_PUBLISHED(TkxSkinScrollBox, Prop("HScrollBar", &TkxSkinScrollBox::HScrollBar, &TkxSkinScrollBox::SetHScrollBar),
             Prop("VScrollBar", &TkxSkinScrollBox::VScrollBar, &TkxSkinScrollBox::SetVScrollBar),
             Prop("BorderStyle", &TkxSkinScrollBox::BorderStyle, &TkxSkinScrollBox::SetBorderStyle).Default(bvFrame),
             Prop("CanFocused", &TkxSkinScrollBox::CanFocused, &TkxSkinScrollBox::SetCanFocused).Default(false));

KX_REGISTER_CLASSES(TkxSkinScrollBox)

KX_BEGIN_MESSAGE_MAP(TkxSkinScrollBox)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_WINDOWPOSCHANGING, WMWindowPosChanging)
KX_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_BENCPAINT, CMBENCPaint)
KX_END_MESSAGE_MAP

TkxSkinScrollBox::TkxSkinScrollBox(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    FSD.Name = "scrollbox";
    TControlStyle s = ControlStyle();
    s.Include(csAcceptsControls);
    SetControlStyle(s);
    SetBounds(Left(), Top(), 150, 150);
}

// The handlers set in LinkBar capture this box, so they are cleared here, and the free
// notification is withdrawn with them.
TkxSkinScrollBox::~TkxSkinScrollBox() {
    // The bars outlive the box; they must not call back into it.
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) {
            bar->OnChange = nullptr;
            bar->OnLastChange = nullptr;
            bar->RemoveFreeNotification(this);
        }
}

// Replaces the bar of one direction. The old bar is detached completely before the new one is
// stored; passing null just detaches, and passing the bar already linked changes nothing.
void TkxSkinScrollBox::LinkBar(bool Vertical, TkxSkinScrollBar* Value) {
    TkxSkinScrollBar*& bar = Vertical ? FVScrollBar : FHScrollBar;
    if (bar == Value) return;
    if (bar) {
        bar->OnChange = nullptr;
        bar->OnLastChange = nullptr;
        bar->RemoveFreeNotification(this);
    }
    bar = Value;
    if (!bar) return;
    bar->FreeNotification(this);
    bar->SetCanFocused(false);
    // The handler looks the bar up through the member at each call. It moves the children by the
    // difference from the last applied position: from 30 to 50 they move 20 pixels up or left.
    bar->OnChange = [this, Vertical](TObject*) {
        TkxSkinScrollBar* b = Vertical ? FVScrollBar : FHScrollBar;
        Integer& old = Vertical ? FOldVScrollBarPos : FOldHScrollBarPos;
        if (!b) return;
        MoveChildren(Vertical, b->Position() - old);
        old = b->Position();
    };
    bar->OnLastChange = [this](TObject*) { Invalidate(); };
    bar->SetEnabled(true);
    // Starts hidden so that UpdateRange decides from the content whether the bar is shown.
    bar->SetVisible(false);
    UpdateRange(Vertical);
}

void TkxSkinScrollBox::Notification(TComponent* AComponent, TOperation Operation) {
    // Compared before the inherited call, so that the answer does not depend on what that call
    // does to SkinData().
    const bool skinGone = Operation == opRemove && AComponent && AComponent == SkinData();
    TkxSkinCustomControl::Notification(AComponent, Operation);
    // The frame's width came from the skin: the window is made again.
    if (skinGone && !ComponentState().Contains(csDestroying)) ChangeSkinData();
    if (Operation != opRemove) return;
    if (AComponent == FVScrollBar) FVScrollBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
}

void TkxSkinScrollBox::SetBorderStyle(TkxSkinBorderStyle Value) {
    if (FBorderStyle == Value) return;
    // The frame takes its room when the window calculates its non-client size, so a new style
    // needs a new window.
    FBorderStyle = Value;
    RecreateWnd();
}

void TkxSkinScrollBox::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    auto* r = SkinRecord<TkxDataSkinScrollBoxControl>();
    // -1 stands for no background picture; Paint then uses the client part of the skin picture.
    BGPictureIndex = r ? r->BGPictureIndex : -1;
}

void TkxSkinScrollBox::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    RecreateWnd();
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) bar->SetAlign(bar->Align());
}

void TkxSkinScrollBox::UpdateScrollRange() {
    UpdateRange(false);
    UpdateRange(true);
}

// D is the change of the scroll position, so a positive D moves the children up or left and a
// negative one brings them back.
void TkxSkinScrollBox::MoveChildren(bool Vertical, Integer D) {
    if (D == 0) return;
    ScrollBy(Vertical ? 0 : -D, Vertical ? -D : 0);
    // A stretched background does not scroll with the children.
    if (FIndex >= 0 && StretchEffect) Repaint();
}

// Recalculates one bar from the visible children. Their edges are already shifted by the position,
// so extent + pos is the full content length: a bottom edge at 100 with position 200 means 300
// pixels of content. Does nothing without a bar or a parent, or while a bar is being shown or
// hidden.
void TkxSkinScrollBox::UpdateRange(bool Vertical) {
    TkxSkinScrollBar* bar = Vertical ? FVScrollBar : FHScrollBar;
    if (!bar || FInCheckScrollBars || !Parent()) return;
    const Integer page = Vertical ? ClientHeight() : ClientWidth();
    Integer extent = 0;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Visible()) extent = std::max(extent, Vertical ? c->Top() + c->Height() : c->Left() + c->Width());
    }
    const Integer pos = bar->Position();
    Integer& offset = Vertical ? FVSizeOffset : FHSizeOffset;
    Integer& old = Vertical ? FOldVScrollBarPos : FOldHScrollBarPos;
    bool show = false, hide = false;
    if (extent + pos > page) {
        show = !bar->Visible();
        // The range counts pixels from 0, so 300 pixels of content give a maximum of 299.
        const Integer max = extent + pos - 1;
        // With 300 pixels of content, position 200 and a page grown from 100 to 120, extent is 100
        // and offset 20: the position becomes 180 and the children move 20 pixels forward to fill
        // the new room.
        if (pos > 0 && extent < page && offset > 0) {
            // The box grew while scrolled: the content follows the growth.
            offset = std::min(offset, pos);
            bar->SetRange(0, max, pos - offset, page);
            MoveChildren(Vertical, -offset);
        } else if (offset == 0 && max < bar->Max() && pos > 0 && extent < page) {
            // The content shrank while scrolled: no empty room at the end.
            const Integer d = std::min(pos, page - extent);
            // With a page of 100 and position 200, content cut from 300 to 250 leaves extent at
            // 50. So d is 50, the position becomes 150 and the last child ends at the page's edge
            // again. Limiting d to pos keeps the position from going below 0.
            MoveChildren(Vertical, -d);
            bar->SetRange(0, max, pos - d, page);
        } else {
            bar->SetRange(0, max, pos, page);
        }
        // The growth is used up here; left in place, it would be applied again at the next update.
        offset = 0;
        // Later changes of the bar are measured from this position, which the children now match.
        old = bar->Position();
    } else {
        // Everything fits: the children return to their unscrolled places, and the empty range
        // with page 0 marks a bar that has nothing to scroll.
        if (pos > 0) MoveChildren(Vertical, -pos);
        offset = 0;
        old = 0;
        bar->SetRange(0, 0, 0, 0);
        hide = bar->Visible();
    }
    if (show || hide) {
        // Realigning can resize this box and so call UpdateRange again through SetBounds; the flag
        // stops that recursion for both directions.
        FInCheckScrollBars = true;
        bar->SetVisible(show);
        if (Align() != alNone) {
            Parent()->Realign();
            Realign();
        }
        FInCheckScrollBars = false;
    }
    // Taken after the vertical bar showed or hid, so that hiding it clears
    // the corner at once.
    if (FHScrollBar && FVScrollBar) FHScrollBar->SetBoth(FVScrollBar->Visible());
}

void TkxSkinScrollBox::HScroll(Integer APosition) {
    // Page 0 is what UpdateRange leaves when the content fits, so there is nothing to scroll.
    if (!FHScrollBar || FHScrollBar->PageSize() == 0) return;
    FHScrollBar->SetPosition(APosition);
}

void TkxSkinScrollBox::VScroll(Integer APosition) {
    if (!FVScrollBar || FVScrollBar->PageSize() == 0) return;
    FVScrollBar->SetPosition(std::min(APosition, FVScrollBar->Max() - FVScrollBar->PageSize()));
}

void TkxSkinScrollBox::ScrollToControl(TControl* C) {
    // Direct children only, since the edges used below are coordinates within this box.
    if (!C || C->Parent() != this) return;
    // The least move that brings the child's near edge (or, for a child
    // beyond the far edge, its far edge) into view.
    auto bring = [](TkxSkinScrollBar* bar, Integer lo, Integer hi, Integer page) {
        if (!bar || !bar->Visible()) return;
        if (lo < 0) bar->SetPosition(bar->Position() + lo);
        else if (hi > page) bar->SetPosition(bar->Position() + std::min(hi - page, lo));
    };
    bring(FHScrollBar, C->Left(), C->Left() + C->Width(), ClientWidth());
    bring(FVScrollBar, C->Top(), C->Top() + C->Height(), ClientHeight());
}

void TkxSkinScrollBox::AdjustClientRect(TRect& Rect) {
    const Integer cw = ClientWidth(), ch = ClientHeight();
    const bool h = FHScrollBar && FHScrollBar->Visible(), v = FVScrollBar && FVScrollBar->Visible();
    // Children are aligned in the whole scrolled area rather than the visible part: with position
    // 50, maximum 299 and a client width of 100, the rectangle runs from -50 to 249.
    Rect = Bounds(h ? -FHScrollBar->Position() : 0, v ? -FVScrollBar->Position() : 0,
                  h ? std::max(FHScrollBar->Max(), cw) : cw, v ? std::max(FVScrollBar->Max(), ch) : ch);
    TkxSkinCustomControl::AdjustClientRect(Rect);
}

void TkxSkinScrollBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    const Integer oldW = Width(), oldH = Height();
    TkxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Only growth from a real earlier size counts; UpdateRange uses it to let scrolled content
    // follow the edge. It must be set before the update below. A box without alignment is updated
    // from WMWindowPosChanging instead.
    FHSizeOffset = Width() > oldW && oldW != 0 ? Width() - oldW : 0;
    if (Align() != alNone) UpdateRange(false);
    FVSizeOffset = Height() > oldH && oldH != 0 ? Height() - oldH : 0;
    if (Align() != alNone) UpdateRange(true);
}

void TkxSkinScrollBox::CreateParams(TCreateParams& Params) {
    TkxSkinCustomControl::CreateParams(Params);
    // Without these class styles Windows does not invalidate the whole client area at every change
    // of size.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TkxSkinScrollBox::WndProc(TMessage& Message) {
    if (FCanFocused && !Designing() && !skinctrls::PassFocusingPress(this, Message, FClicksDisabled)) return;
    TkxSkinCustomControl::WndProc(Message);
}

// --- frame -------------------------------------------------------------------

void TkxSkinScrollBox::WMNCCalcSize(TMessage& Message) {
    // The margins below come from the skin record, so it has to be read before the client area is
    // calculated.
    GetSkinData();
    if (!Message.LParam) return;
    // With WParam set, LParam points to NCCALCSIZE_PARAMS, whose first rectangle is the proposed
    // window; otherwise it points to a single RECT. Either is shrunk in place to the client area.
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    if (!HasFrame()) return;
    if (FIndex < 0) {
        InflateRect(*r, -1, -1);
        return;
    }
    r->Left += ClRect.Left;
    r->Top += ClRect.Top;
    // ClRect is relative to SkinRect, so the right margin is what remains beyond it: a record 100
    // wide with ClRect.Right at 95 leaves 5 pixels.
    r->Right -= RectWidth(SkinRect) - ClRect.Right;
    r->Bottom -= RectHeight(SkinRect) - ClRect.Bottom;
}

// The frame counts as client area too, so the mouse over it produces ordinary client messages.
void TkxSkinScrollBox::WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

// Draws in window coordinates, with 0, 0 at the frame's outer corner, so DC must have its origin
// there.
void TkxSkinScrollBox::PaintFrame(HDC DC) {
    if (!DC || !HasFrame()) return;
    const Integer w = Width(), h = Height();
    TCanvas c;
    c.SetHandle(DC);
    if (FIndex < 0) {
        // light is used for the top and left edges, dark for the bottom and right; for bvFrame
        // both are the same shadow colour.
        const TColor light = FBorderStyle == bvFrame ? clBtnShadow : FBorderStyle == bvRaised ? clBtnHighlight : clBtnShadow;
        const TColor dark = FBorderStyle == bvFrame ? clBtnShadow : FBorderStyle == bvRaised ? clBtnShadow : clBtnHighlight;
        c.Brush()->SetStyle(bsSolid);
        c.Brush()->SetColor(light);
        c.FillRect(Rect(0, 0, w, 1));
        c.FillRect(Rect(0, 0, 1, h));
        c.Brush()->SetColor(dark);
        c.FillRect(Rect(0, h - 1, w, h));
        c.FillRect(Rect(w - 1, 0, w, h));
    } else {
        TBitmap left, top, right, bottom;
        const TkxNinePartGeometry g = SkinGeometry();
        CreateSkinBorderImages(g, g.Place(SkinRect, w, h), &left, &top, &right, &bottom, Picture, SkinRect, w, h,
                               TkxStretchRules{LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect,
                                               StretchType});
        c.Draw(0, 0, &top);
        // The side strips start below the top strip, so their height must fit between the top and
        // bottom ones.
        c.Draw(0, top.Height(), &left);
        c.Draw(w - right.Width(), top.Height(), &right);
        c.Draw(0, h - bottom.Height(), &bottom);
    }
    // The context belongs to the caller, so the canvas lets go of it before it is destroyed.
    c.SetHandle(nullptr);
}

void TkxSkinScrollBox::WMNCPaint(TMessage&) {
    if (!HandleAllocated()) return;
    GetSkinData();
    HDC dc = GetWindowDC(WindowHandle());
    PaintFrame(dc);
    ReleaseDC(WindowHandle(), dc);
}

void TkxSkinScrollBox::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBox>(Message);
    // A WParam of 1 asks for the whole frame, whose right and bottom edges have moved with the
    // size.
    if (HandleAllocated()) SendMessage(WindowHandle(), WM_NCPAINT, 1, 0);
}

void TkxSkinScrollBox::WMWindowPosChanging(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBox>(Message);
    if (HandleAllocated() && Align() == alNone) {
        UpdateRange(true);
        UpdateRange(false);
    }
}

void TkxSkinScrollBox::CMVisibleChanged(TMessage& Message) {
    InheritedMessage<TkxSkinScrollBox>(Message);
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) bar->SetVisible(Visible());
}

void TkxSkinScrollBox::CMSENCPaint(TMessage& Message) {
    GetSkinData();
    if (skinctrls::IsDeviceContext(Message.WParam) && HasFrame()) {
        PaintFrame(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = KX_PAINTREQUEST_REPLY;
    } else {
        // 0 tells the sender that no frame was drawn.
        Message.Result = 0;
    }
}

void TkxSkinScrollBox::CMBENCPaint(TMessage& Message) {
    // Only a message carrying the tag is a request of this kind; others go on to the inherited
    // handler. A tagged one is answered with the tag even when there is no frame to draw.
    if (Message.LParam != KX_PAINTREQUEST_TAG) {
        InheritedMessage<TkxSkinScrollBox>(Message);
        return;
    }
    GetSkinData();
    if (skinctrls::IsDeviceContext(Message.WParam) && HasFrame()) PaintFrame(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = KX_PAINTREQUEST_TAG;
}

// --- background ----------------------------------------------------------------

void TkxSkinScrollBox::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetStyle(bsSolid);
    B->Canvas()->Brush()->SetColor(Color());
    B->Canvas()->FillRect(ClientRect());
}

void TkxSkinScrollBox::Paint() {
    GetSkinData();
    if (FIndex < 0) {
        TkxSkinCustomControl::Paint();
        return;
    }
    const Integer cw = ClientWidth(), ch = ClientHeight();
    if (cw <= 0 || ch <= 0) return;
    TCanvas* c = Canvas();
    const int saved = SaveDC(c->Handle());
    // The background below may be laid out for the full window size, so it is clipped to the
    // client area; RestoreDC lifts the clip again.
    IntersectClipRect(c->Handle(), 0, 0, cw, ch);
    TBitmap* bg = BGPictureIndex >= 0 ? FSD.Picture(BGPictureIndex) : nullptr;
    if (bg) {
        skinctrls::DrawBackgroundPart(c, bg, Rect(0, 0, bg->Width(), bg->Height()), Width(), Height(), StretchEffect,
                                      StretchType);
    } else {
        // ClRect is moved by SkinRect's corner to get its place in the whole skin picture.
        const TRect part = Rect(SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, SkinRect.Left + ClRect.Right,
                                SkinRect.Top + ClRect.Bottom);
        if (StretchEffect)
            skinctrls::DrawBackgroundPart(c, Picture, part, Width(), Height(), true, StretchType);
        else
            skinctrls::DrawBackgroundPart(c, Picture, part, cw, ch, false, kxstFull);
    }
    RestoreDC(c->Handle(), saved);
}

} // namespace kx
