// The skinned edit's interactive parts: the frame button of button mode,
// the two image buttons inside the text area, the focus look, and the
// edit's own hover, which a 100 ms poll ends.
#include <algorithm>

#include "boxcontrols/SkinBoxCtrlsEdit.h"

namespace kx {

namespace {
// A rectangle of four zeros stands for one that is not there; an empty rectangle elsewhere, such
// as (5, 5, 5, 5), does not count.
bool NullRect(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }
// Right and bottom edges are outside: a rectangle from 0 to 16 takes x = 15 but not x = 16, so two
// that touch never both claim a point.
bool Inside(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }
} // namespace

// Button mode or an image list settles it at once. Otherwise only a skinned edit can say yes, when
// its record has an active picture or the two font colours differ; with no record of the expected
// type the colours alone decide.
bool TkxSkinCustomEdit::CheckActivation() const {
    if (FButtonMode || FImages) return true;
    if (!Skinned()) return false;
    auto* r = SkinRecordAs<TkxDataSkinEditControl>(FSD, FIndex);
    return (r && !NullRect(r->ActiveSkinRect)) || FontColor != ActiveFontColor;
}

// Takes the image zones off both ends of the client area, leaving 2 pixels before the text. With a
// client width of 100 and images 16 wide, the left zone is 0 to 16, the right one 84 to 100, and
// the text gets 18 to 82. Without Apply only the button rectangles are refreshed, which is what
// painting needs.
void TkxSkinCustomEdit::AdjustTextRect(bool Apply) {
    if (!FImages) return;
    LeftButton.R = TRect{};
    RightButton.R = TRect{};
    TRect r = ClientRect();
    const Integer iw = FImages->Width();
    if (FLeftImageIndex >= 0) {
        LeftButton.R = Rect(r.Left, r.Top, r.Left + iw, r.Bottom);
        r.Left += iw + 2;
    }
    if (FRightImageIndex >= 0) {
        RightButton.R = Rect(r.Right - iw, r.Top, r.Right, r.Bottom);
        r.Right -= iw + 2;
    }
    // EM_SETRECTNP does not redraw the text, so a caller that needs it shown anew must invalidate
    // the client area itself.
    if (Apply && HandleAllocated()) SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TkxSkinCustomEdit::DrawButtonImages(TCanvas* Canvas) {
    if (!FImages) return;
    AdjustTextRect(false);
    const Integer n = FImages->Count();
    auto valid = [n](Integer i) { return i >= 0 && i < n; };
    auto draw = [&](const TkxCBButtonX& B, Integer Normal, Integer Hot, Integer Down) {
        // The normal image is the condition for drawing at all: a valid hot or down index alone
        // shows nothing.
        if (!valid(Normal)) return;
        Integer i = Normal;
        // The down image needs the mouse over the button too, so a held button shows its normal
        // image once the mouse flag is cleared.
        if (B.Down && B.MouseIn && valid(Down)) i = Down;
        else if (B.MouseIn && valid(Hot)) i = Hot;
        // Centred, but never above the top: a 16 high image in a 20 high zone starts at 2, while a
        // 24 high one would start at -2 and is held at 0.
        const Integer y = std::max(B.R.Top, B.R.Top + B.R.Height() / 2 - FImages->Height() / 2);
        FImages->Draw(Canvas, B.R.Left, y, i, Enabled());
    };
    draw(LeftButton, FLeftImageIndex, FLeftImageHotIndex, FLeftImageDownIndex);
    draw(RightButton, FRightImageIndex, FRightImageHotIndex, FRightImageDownIndex);
}

// ---- hover ----

void TkxSkinCustomEdit::CMMouseEnter() {
    if (FHover.Hover(true) && Skinned()) {
        AdjustTextRect(true);
        InvalidateNC();
    }
    if (OnMouseEnter) OnMouseEnter(this);
    // The poll runs for every edit: its events are told also when the look
    // does not change.
    if (HandleAllocated()) {
        KillTimer(Handle(), kHoverTimer);
        SetTimer(Handle(), kHoverTimer, 100, nullptr);
    }
}

void TkxSkinCustomEdit::CMMouseLeave() {
    if (FHover.Hover(false) && Skinned()) {
        AdjustTextRect(true);
        InvalidateNC();
    }
    if (FButtonDown || FButtonActive) {
        FButtonDown = FButtonActive = false;
        InvalidateNC();
    }
    if (FImages) {
        if (LeftButton.MouseIn) {
            LeftButton.MouseIn = false;
            Invalidate();
        }
        if (RightButton.MouseIn) {
            RightButton.MouseIn = false;
            Invalidate();
        }
    }
    if (OnMouseLeave) OnMouseLeave(this);
}

// WindowFromPoint answers for the frame as well as the text area, so crossing between them does
// not end the hover. The timer is killed before the leave step, which therefore runs once for each
// hover the poll ends.
void TkxSkinCustomEdit::WMTimer(TMessage& Message) {
    DefaultHandler(Message);
    if (Message.WParam != kHoverTimer || !HandleAllocated()) return;
    POINT p{};
    GetCursorPos(&p);
    if (WindowFromPoint(p) != Handle()) {
        KillTimer(Handle(), kHoverTimer);
        CMMouseLeave();
    }
}

// The timer belongs to this window handle and goes with it. Clearing the mouse flag lets the first
// hit test on a recreated window run the enter step again, which starts a new timer.
void TkxSkinCustomEdit::WMDestroy(TMessage& Message) {
    KillTimer(Handle(), kHoverTimer);
    FMouseIn = false;
    InheritedMessage<TkxSkinCustomEdit>(Message);
}

// ---- hit tests and the buttons ----

void TkxSkinCustomEdit::WMNCHitTest(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        InheritedMessage<TkxSkinCustomEdit>(Message);
        return;
    }
    // A hit test precedes the mouse messages for frame and text alike, so this one place notices
    // the mouse coming in from either side.
    if (!FMouseIn) CMMouseEnter();
    const TPoint screen = LParamToPoint(Message.LParam);
    if (FImages) {
        const TPoint p = ScreenToClient(screen);
        if (FLeftImageIndex >= 0 && Inside(LeftButton.R, p)) {
            // A code of its own makes the zone non-client: presses arrive as WM_NCLBUTTONDOWN with
            // this code in WParam, and the text box does not move its caret for them.
            Message.Result = kHitLeftImage;
            if (!LeftButton.MouseIn) {
                LeftButton.MouseIn = true;
                Invalidate();
            }
            return;
        }
        if (FRightImageIndex >= 0 && Inside(RightButton.R, p)) {
            Message.Result = kHitRightImage;
            if (!RightButton.MouseIn) {
                RightButton.MouseIn = true;
                Invalidate();
            }
            return;
        }
        if (LeftButton.MouseIn) {
            LeftButton.MouseIn = false;
            Invalidate();
        }
        if (RightButton.MouseIn) {
            RightButton.MouseIn = false;
            Invalidate();
        }
    }
    if (FButtonMode) {
        TPoint p = ScreenToClient(screen);
        // The button and text rectangles are in window coordinates, so the client origin is added
        // back. Without a skin the frame is 2 pixels wide: client (-1, 5) becomes window (1, 7).
        if (Skinned()) p = TPoint{p.X + ClRect.Left, p.Y + ClRect.Top};
        else p = TPoint{p.X + 2, p.Y + 2};
        CalcRects();
        if (Inside(FButtonRect, p)) {
            Message.Result = HTHSCROLL;
            return;
        }
        if (!Inside(FEditRect, p)) {
            // The scroll bar codes are borrowed: HTHSCROLL means the frame button, HTVSCROLL the
            // rest of the frame, whose presses the button handlers swallow.
            Message.Result = HTVSCROLL;
            return;
        }
    }
    InheritedMessage<TkxSkinCustomEdit>(Message);
}

// A double click counts as a further press, so quick clicking loses none. This only sets the held
// state; the click events come from WMNCLButtonUp.
void TkxSkinCustomEdit::NCPress(TMessage& Message, bool Double) {
    const auto hit = static_cast<LRESULT>(Message.WParam);
    auto press = [&](TkxCBButtonX& B) {
        B.Down = true;
        if (!Focused()) SetFocus();
        if (Double) DoPaint();
        else Invalidate();
    };
    if (hit == kHitLeftImage && FImages) press(LeftButton);
    else if (hit == kHitRightImage && FImages) press(RightButton);
    else if (hit == HTHSCROLL && FButtonMode) {
        FButtonDown = true;
        InvalidateNC();
    } else if (hit == HTVSCROLL && FButtonMode) {
        // The rest of the frame: nothing to scroll.
    } else if (Double) {
        DefaultHandler(Message);
    } else {
        InheritedMessage<TkxSkinCustomEdit>(Message);
    }
}

void TkxSkinCustomEdit::WMNCLButtonDown(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        InheritedMessage<TkxSkinCustomEdit>(Message);
        return;
    }
    NCPress(Message, false);
}

void TkxSkinCustomEdit::WMNCLButtonDblClk(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        DefaultHandler(Message);
        return;
    }
    NCPress(Message, true);
}

void TkxSkinCustomEdit::WMNCLButtonUp(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        DefaultHandler(Message);
        return;
    }
    const auto hit = static_cast<LRESULT>(Message.WParam);
    // A click needs the release over the same image that was pressed. The held flag is cleared
    // before the event, so a handler finds the button already up.
    if (hit == kHitLeftImage && LeftButton.Down) {
        LeftButton.Down = false;
        Invalidate();
        if (OnLeftButtonClick) OnLeftButtonClick(this);
    } else if (hit == kHitRightImage && RightButton.Down) {
        RightButton.Down = false;
        Invalidate();
        if (OnRightButtonClick) OnRightButtonClick(this);
    } else if (hit == HTHSCROLL && FButtonMode) {
        FButtonDown = false;
        InvalidateNC();
        if (!Focused()) SetFocus();
        if (OnButtonClick) OnButtonClick(this);
    } else if (hit == HTVSCROLL && FButtonMode) {
    } else {
        DefaultHandler(Message);
    }
}

void TkxSkinCustomEdit::WMNCMouseMove(TMessage& Message) {
    if (ComponentState().Contains(csDesigning) || !FButtonMode) {
        DefaultHandler(Message);
        return;
    }
    if (static_cast<LRESULT>(Message.WParam) == HTHSCROLL) {
        if (!FButtonActive) {
            FButtonActive = true;
            InvalidateNC();
        }
        return;
    }
    if (FButtonActive) {
        FButtonActive = false;
        InvalidateNC();
    }
    DefaultHandler(Message);
}

// Once the mouse is over the text no non-client move arrives, so the frame button's active look
// has to be ended here.
void TkxSkinCustomEdit::WMMouseMove(TMessage& Message) {
    InheritedMessage<TkxSkinCustomEdit>(Message);
    if (FButtonMode && FButtonActive) {
        FButtonActive = false;
        InvalidateNC();
    }
}

void TkxSkinCustomEdit::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCustomEdit>(Message);
    // The result is not needed, since frame and text are repainted either way: Invalidate reaches
    // only the client area, InvalidateNC the frame.
    FHover.Focus(true);
    if (FImages) AdjustTextRect(true);
    InvalidateNC();
    Invalidate();
}

void TkxSkinCustomEdit::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCustomEdit>(Message);
    // With the mouse still over the edit the active look stays, and the hover's end takes it away
    // later.
    FHover.Focus(false);
    if (FImages) AdjustTextRect(true);
    InvalidateNC();
    Invalidate();
}

} // namespace kx
