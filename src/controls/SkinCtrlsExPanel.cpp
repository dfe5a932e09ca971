// The roll-up panel.
#include "controls/SkinCtrlsExPanel.h"

#include <algorithm>

#include "controls/SkinCtrlsFace.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsGlyphs.h"
#include "platform/classes/Properties.h"

namespace kx {

using namespace skinctrls;

// Runs a captioned container through painting, mouse handling and rolling. The image builders
// (default, skin and resize) draw the caption and also place the two button rectangles, which the
// mouse code and WMNCHitTest then read, so hit-testing follows the last image built. A click on
// the roll button ends in SetRollState, which hides the children, lifts the size constraints and
// shrinks the panel, or undoes all three. While the panel is rolled, SetBounds pins its size in
// the rolled direction unless StopCheckSize is set. Methods that depend on the skin call
// GetSkinData first, because it refreshes the look fields copied from the record.
KX_PUBLISHED(TkxSkinExPanel,
             Prop("UseSkinSize", &TkxSkinExPanel::UseSkinSize, &TkxSkinExPanel::SetUseSkinSize),
             Prop("CaptionImageList", &TkxSkinExPanel::CaptionImageList, &TkxSkinExPanel::SetCaptionImageList),
             Prop("CaptionImageIndex", &TkxSkinExPanel::CaptionImageIndex, &TkxSkinExPanel::SetCaptionImageIndex),
             Prop("Glyph", &TkxSkinExPanel::Glyph, &TkxSkinExPanel::SetGlyph),
             Prop("NumGlyphs", &TkxSkinExPanel::NumGlyphs, &TkxSkinExPanel::SetNumGlyphs),
             Prop("Spacing", &TkxSkinExPanel::Spacing, &TkxSkinExPanel::SetSpacing),
             Prop("RealWidth", &TkxSkinExPanel::RealWidth, &TkxSkinExPanel::SetRealWidth),
             Prop("RealHeight", &TkxSkinExPanel::RealHeight, &TkxSkinExPanel::SetRealHeight),
             Prop("ShowRollButton", &TkxSkinExPanel::ShowRollButton, &TkxSkinExPanel::SetShowRollButton),
             Prop("ShowCloseButton", &TkxSkinExPanel::ShowCloseButton, &TkxSkinExPanel::SetShowCloseButton),
             Prop("DefaultCaptionHeight", &TkxSkinExPanel::DefaultCaptionHeight,
                  &TkxSkinExPanel::SetDefaultCaptionHeight),
             Prop("RollState", &TkxSkinExPanel::RollState, &TkxSkinExPanel::SetRollState),
             Prop("RollKind", &TkxSkinExPanel::RollKind, &TkxSkinExPanel::SetRollKind),
             Prop("Moveable", &TkxSkinExPanel::Moveable, &TkxSkinExPanel::SetMoveable),
             Prop("Sizeable", &TkxSkinExPanel::Sizeable, &TkxSkinExPanel::SetSizeable),
             Prop("TabOrder", &TkxSkinExPanel::TabOrder, &TkxSkinExPanel::SetTabOrder).Default(-1),
             Event("OnChangeRollState", &TkxSkinExPanel::OnChangeRollState),
             Event("OnClose", &TkxSkinExPanel::OnClose));

KX_REGISTER_CLASSES(TkxSkinExPanel)

KX_BEGIN_MESSAGE_MAP(TkxSkinExPanel)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {
// A reversed rectangle counts as empty too, which the builders rely on when they give a hidden
// button a rectangle that serves as an anchor alone.
bool empty(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }
// Takes the right and bottom edges as inside, unlike the half-open tests in TestActive and
// MouseUp: for a rectangle from 0 to 10, X = 10 is inside here and outside there.
bool inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom; }
} // namespace

// FGlyph is created here and only assigned into later, so the other methods use it without a null
// check and test Empty() instead.
TkxSkinExPanel::TkxSkinExPanel(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable});
    FForceBackground = true;
    FDrawbackground = true;
    SetBounds(Left(), Top(), 150, 100);
    // The record name the panel is looked up by; CreateControlResizeImage swaps it for a moment
    // and must put it back.
    FSD.Name = "expanel";
}

TkxSkinExPanel::~TkxSkinExPanel() = default;

// The contents go into the panel's own bitmap; the pointer passed in is not kept.
void TkxSkinExPanel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}
void TkxSkinExPanel::SetNumGlyphs(TkxSkinPanelNumGlyphs Value) {
    // captionImageSize divides by this count, so it must never be 0: 0 becomes 1, and 5 becomes 2.
    FNumGlyphs = std::clamp<Integer>(Value, 1, 2);
    Repaint();
}
void TkxSkinExPanel::SetSpacing(Integer Value) {
    FSpacing = Value;
    Repaint();
}
void TkxSkinExPanel::SetShowRollButton(bool Value) {
    FShowRollButton = Value;
    Repaint();
}
void TkxSkinExPanel::SetShowCloseButton(bool Value) {
    FShowCloseButton = Value;
    Repaint();
}
void TkxSkinExPanel::SetRollKind(TkxExPanelRollKind Value) {
    FRollKind = Value;
    Repaint();
}
void TkxSkinExPanel::SetDefaultCaptionHeight(Integer Value) {
    FDefaultCaptionHeight = Value;
    // With a skin and its own sizes in use, the caption is laid out from the record, so the
    // default height changes nothing on screen. Otherwise it also moves the top of the client
    // area, hence the Realign.
    if (!(skinned() && FUseSkinSize)) {
        Repaint();
        Realign();
    }
}

void TkxSkinExPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinCustomControl::Notification(AComponent, Operation);
    FCaptionImage.Notification(AComponent, Operation);
}

// Hides the panel without freeing it, so it can be shown again. OnClose runs after the hide, and
// not in the designer.
void TkxSkinExPanel::Close() {
    Hide();
    if (!Designing() && OnClose) OnClose(this);
}

void TkxSkinExPanel::ShowControls() { ShowChildren(this, true); }

void TkxSkinExPanel::HideControls() { ShowChildren(this, false); }

// The height of the rolled bar: that of the record's rolled picture, or the default caption height
// when there is no skin, skin sizes are off or the record's part has no height.
Integer TkxSkinExPanel::GetRollHeight() {
    GetSkinData();
    return skinned() && FUseSkinSize && RectHeight(RollVSkinRect) > 0 ? RectHeight(RollVSkinRect)
                                                                      : FDefaultCaptionHeight;
}

// The counterpart for horizontal rolling. It falls back to the caption height as well, since the
// caption then stands on its side and that height becomes the bar's width.
Integer TkxSkinExPanel::GetRollWidth() {
    GetSkinData();
    return skinned() && FUseSkinSize && RectWidth(RollHSkinRect) > 0 ? RectWidth(RollHSkinRect)
                                                                     : FDefaultCaptionHeight;
}

// Setting the current state again does nothing, which protects the saved constraints: a second
// roll would overwrite them with the zeros set by the first.
void TkxSkinExPanel::SetRollState(bool Value) {
    if (Value == FRollState) return;
    FRollState = Value;
    // Lets the size changes below pass through SetBounds as given.
    StopCheckSize = true;
    TSizeConstraints* c = Constraints();
    if (Value) {
        FForceBackground = false;
        // The constraints are saved and then set to 0, meaning no limit, because a minimum height
        // of 50, say, would keep the panel from shrinking to a bar of 21.
        FCMaxWidth = c->MaxWidth();
        FCMinWidth = c->MinWidth();
        FCMaxHeight = c->MaxHeight();
        FCMinHeight = c->MinHeight();
        c->SetMaxWidth(0);
        c->SetMinWidth(0);
        c->SetMaxHeight(0);
        c->SetMinHeight(0);
        HideControls();
        if (FRollKind == rkRollVertical) {
            // 0 means that no size is stored, so a RealHeight set beforehand is kept. Rolling an
            // unskinned panel 100 high stores 100 and sets the height to 21; unrolling sets 100
            // again and clears the store for the next roll.
            if (FRealHeight == 0) FRealHeight = Height();
            SetHeight(GetRollHeight());
        } else {
            if (FRealWidth == 0) FRealWidth = Width();
            SetWidth(GetRollWidth());
        }
    } else {
        FForceBackground = true;
        c->SetMaxWidth(FCMaxWidth);
        c->SetMinWidth(FCMinWidth);
        c->SetMaxHeight(FCMaxHeight);
        c->SetMinHeight(FCMinHeight);
        if (FRollKind == rkRollHorizontal) {
            SetWidth(FRealWidth);
            FRealWidth = 0;
        } else {
            SetHeight(FRealHeight);
            FRealHeight = 0;
        }
        // The children come back after the full size is restored, so they do not appear inside the
        // narrow bar.
        ShowControls();
    }
    StopCheckSize = false;
    // Raised last, when size, constraints and children are in their new state and SetBounds checks
    // sizes again, so a handler sees a finished change.
    if (!Designing() && OnChangeRollState) OnChangeRollState(this);
}

void TkxSkinExPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // A rolled panel keeps its rolled size in the rolled direction.
    if (FRollState && !StopCheckSize) {
        // Only the rolled direction is pinned. With a vertical roll height of 21, a request for
        // 200 x 300 gives 200 x 21.
        if (FRollKind == rkRollHorizontal) AWidth = GetRollWidth();
        else AHeight = GetRollHeight();
    }
    TkxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TkxSkinExPanel::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    auto* r = SkinRecord<TkxDataSkinExPanelControl>();
    if (!r) return;
    // Copies the whole look part of the record over the panel's own. This also wipes the parts
    // filled in below, so the filling has to follow each copy.
    static_cast<TkxExPanelLook&>(*this) = *r;
    // An empty hot part is the plain one, an empty pressed part the hot one.
    auto fill = [](TRect& Plain, TRect& Active, TRect& Down) {
        // Active must be settled before Down: if both are empty, Active takes Plain and Down then
        // takes it from Active.
        if (empty(Active)) Active = Plain;
        if (empty(Down)) Down = Active;
    };
    fill(HRollButtonRect, HRollButtonActiveRect, HRollButtonDownRect);
    fill(HRestoreButtonRect, HRestoreButtonActiveRect, HRestoreButtonDownRect);
    fill(VRollButtonRect, VRollButtonActiveRect, VRollButtonDownRect);
    fill(VRestoreButtonRect, VRestoreButtonActiveRect, VRestoreButtonDownRect);
}

// A new skin can change the caption and frame, so an open panel lays out its children again. A
// rolled one takes the new record's bar size instead, in the rolled direction.
void TkxSkinExPanel::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    if (!FRollState) Realign();
    else if (FRollKind == rkRollVertical) {
        StopCheckSize = true;
        SetHeight(GetRollHeight());
        StopCheckSize = false;
    } else {
        StopCheckSize = true;
        SetWidth(GetRollWidth());
        StopCheckSize = false;
    }
}

void TkxSkinExPanel::AdjustClientRect(TRect& Rect) {
    GetSkinData();
    if (!skinned() || Designing()) {
        // A one-pixel border with the caption above: an incoming 0, 0, 150, 100 with a caption of
        // 21 becomes 1, 21, 149, 99.
        Rect.Top += FDefaultCaptionHeight;
        Rect.Left += 1;
        Rect.Right -= 1;
        Rect.Bottom -= 1;
        return;
    }
    // Kept because Rect is replaced by the skin's client rectangle below, while without skin sizes
    // the top is still counted from the incoming one.
    const TRect platform = Rect;
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    Rect = NewClRect;
    if (!FUseSkinSize) Rect.Top = platform.Top + FDefaultCaptionHeight;
}

void TkxSkinExPanel::Paint() {
    GetSkinData();
    // Only a skinned panel that does not use the skin's sizes is painted here; the other cases go
    // through the base class. The image is built off screen and drawn in one go, so its layers are
    // not seen being put together.
    if (!skinned() || FUseSkinSize) {
        TkxSkinCustomControl::Paint();
        return;
    }
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(Width(), Height());
    CreateControlResizeImage(&b);
    Canvas()->Draw(0, 0, &b);
}

void TkxSkinExPanel::WMSize(TWMSize& Message) {
    InheritedMessage<TkxSkinExPanel>(Message);
    if (FSizeable) Realign();
}

void TkxSkinExPanel::CMTextChanged(TMessage& Message) {
    InheritedMessage<TkxSkinExPanel>(Message);
    // The caption text is part of the painted image, so a new text shows only after a repaint.
    Repaint();
}

// ---- caption buttons ----

void TkxSkinExPanel::TestActive(Integer X, Integer Y) {
    if (!FShowCloseButton && !FShowRollButton) return;
    // The old value is kept to find out whether the pointer changed buttons. Only then are buttons
    // redrawn, the one left before the one entered.
    OldActiveButton = ActiveButton;
    ActiveButton = -1;
    for (Integer i = 0; i < 2; ++i) {
        const TRect& r = Buttons[i].R;
        if (shown(i) && !empty(r) && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) {
            ActiveButton = i;
            break;
        }
    }
    // While a button is held, no other can become active: with button 0 captured and the pointer
    // over button 1, the result is -1.
    if (CaptureButton != -1 && ActiveButton != CaptureButton) ActiveButton = -1;
    if (ActiveButton == OldActiveButton) return;
    if (OldActiveButton != -1) ButtonLeave(OldActiveButton);
    if (ActiveButton != -1) ButtonEnter(ActiveButton);
}

void TkxSkinExPanel::ButtonEnter(Integer I) {
    Buttons[I].MouseIn = true;
    // Draws just this button straight onto the panel, at the place the last image gave it, without
    // rebuilding the image.
    DrawButton(Canvas(), I);
}

void TkxSkinExPanel::ButtonLeave(Integer I) {
    Buttons[I].MouseIn = false;
    DrawButton(Canvas(), I);
}

void TkxSkinExPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Tested again at the press itself, so the right button is found even when no mouse move came
    // before it.
    TestActive(X, Y);
    if (ActiveButton != -1) {
        CaptureButton = ActiveButton;
        Buttons[CaptureButton].MouseIn = true;
        Buttons[CaptureButton].Down = true;
        DrawButton(Canvas(), CaptureButton);
    }
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TkxSkinExPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
}

void TkxSkinExPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    // The capture is cleared before the click is carried out, because TestActive would otherwise
    // still be limited to the held button.
    const Integer i = CaptureButton;
    if (i == -1) return;
    CaptureButton = -1;
    Buttons[i].Down = false;
    // The pointer was dragged off before the release, so the button must not stay hot.
    if (i != ActiveButton) Buttons[i].MouseIn = false;
    DrawButton(Canvas(), i);
    const TRect& r = Buttons[i].R;
    // Releasing outside the button cancels the click; by now it is already drawn as released.
    if (!(X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)) return;
    if (i == 0) {
        Close();
    } else {
        SetRollState(!FRollState);
        TestActive(X, Y);
        // Rolling changes the arrow and can move the buttons, so the whole image is rebuilt.
        Repaint();
    }
}

void TkxSkinExPanel::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinExPanel>(Message);
    // CMMouseLeave clears MouseIn but leaves ActiveButton. Testing a point outside the client area
    // resets it to -1, so that moving back onto the same button counts as a change and lights it
    // again.
    if (!Designing()) TestActive(-1, -1);
}

void TkxSkinExPanel::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinExPanel>(Message);
    if (Designing()) return;
    for (Integer i = 0; i < 2; ++i)
        if (Buttons[i].MouseIn) ButtonLeave(i);
}

void TkxSkinExPanel::WMNCHitTest(TMessage& Message) {
    // With neither moving nor sizing allowed, or in the designer, the default answer stands.
    if (Designing() || (!FSizeable && !FMoveable)) {
        InheritedMessage<TkxSkinExPanel>(Message);
        return;
    }
    // Screen coordinates are signed 16-bit halves and turn negative on a monitor left of or above
    // the primary one. The cast keeps the sign: 0xFF9C is -100, not 65436.
    const TPoint p = ScreenToClient(Point(static_cast<SmallInt>(LOWORD(Message.LParam)),
                                          static_cast<SmallInt>(HIWORD(Message.LParam))));
    const Integer W = Width(), H = Height();
    TRect cap, corner, right, bottom;
    GetSkinData();
    if (!skinned()) {
        // The caption and two-pixel sizing edges without a skin. At 150 x 100 with a caption of
        // 21, the caption is 2, 2, 148, 20 and the corner is 148, 98, 150, 100.
        cap = Rect(2, 2, W - 2, FDefaultCaptionHeight - 1);
        corner = Rect(W - 2, H - 2, W, H);
        right = Rect(W - 2, 0, W, H - 2);
        bottom = Rect(0, H - 2, W - 2, H);
    } else {
        // The record measures its caption at the picture's own width, so the right edge moves by
        // the difference: right 90 in a picture 100 wide becomes 140 on a panel 150 wide. A
        // horizontally rolled bar moves the bottom edge in the same way.
        if (!FRollState) cap = Rect(CaptionRect.Left, CaptionRect.Top, CaptionRect.Right + W - RectWidth(SkinRect),
                                    CaptionRect.Bottom);
        else if (FRollKind == rkRollVertical)
            cap = Rect(RollVCaptionRect.Left, RollVCaptionRect.Top,
                       RollVCaptionRect.Right + W - RectWidth(RollVSkinRect), RollVCaptionRect.Bottom);
        else
            cap = Rect(RollHCaptionRect.Left, RollHCaptionRect.Top, RollHCaptionRect.Right,
                       RollHCaptionRect.Bottom + H - RectHeight(RollHSkinRect));
        Integer w = W, h = H;
        CalcSize(w, h);
        // The sizing edges are the frame to the right of and below the client area, so they are as
        // thick as the skin's frame.
        const TRect N = NewClRect;
        corner = Rect(N.Right, N.Bottom, W, H);
        right = Rect(N.Right, 0, W, N.Bottom);
        bottom = Rect(0, N.Bottom, N.Right, H);
    }
    // The buttons lie on the caption. Answering HTCAPTION there would make a press start a move,
    // and MouseDown would never get it.
    auto onButton = [&] {
        for (Integer i = 0; i < 2; ++i)
            if (shown(i) && !empty(Buttons[i].R) && inside(Buttons[i].R, p.X, p.Y)) return true;
        return false;
    };
    if (FMoveable && inside(cap, p.X, p.Y) && !onButton()) {
        Message.Result = HTCAPTION;
        // Over HTCAPTION the system sends non-client mouse messages and MouseMove no longer runs,
        // so a lit button has to be cleared here.
        if (ActiveButton != -1) {
            ActiveButton = -1;
            Buttons[0].MouseIn = Buttons[1].MouseIn = false;
            Repaint();
        }
        return;
    }
    auto in = [&](const TRect& r) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; };
    // A rolled panel offers no sizing edges, since its bar size is fixed in the rolled direction.
    if (FSizeable && !FRollState) {
        if (in(corner)) {
            Message.Result = HTBOTTOMRIGHT;
            return;
        }
        if (in(bottom)) {
            Message.Result = HTBOTTOM;
            return;
        }
        if (in(right)) {
            Message.Result = HTRIGHT;
            return;
        }
    }
    InheritedMessage<TkxSkinExPanel>(Message);
}

// ---- drawing ----

void TkxSkinExPanel::DrawResizeButton(TCanvas* C, Integer I) {
    const TkxControlButton& b = Buttons[I];
    // The glyph colour when there is no "resizetoolbutton" record; the glyph is then drawn without
    // a button picture behind it.
    TColor glyph = SkinBtnText(FSD);
    if (auto* r = FSD.Record<TkxDataSkinButtonControl>("resizetoolbutton")) {
        // Pressed needs the pointer over the button too, so a held button shows its idle look
        // while the pointer is dragged away.
        const bool pressed = b.Down && b.MouseIn;
        TRect src = r->SkinRect;
        glyph = r->FontColor;
        if (pressed) {
            // Missing parts fall back one step: pressed to hot, hot to plain. If the chosen part
            // is still empty, only the glyph is drawn.
            src = !empty(r->DownSkinRect) ? r->DownSkinRect : r->ActiveSkinRect;
            glyph = r->DownFontColor;
        } else if (b.MouseIn) {
            src = !empty(r->ActiveSkinRect) ? r->ActiveSkinRect : r->SkinRect;
            glyph = r->ActiveFontColor;
        }
        // Being disabled changes the glyph colour alone and overrides the pressed and hot colours;
        // the picture stays as chosen above.
        if (!Enabled()) glyph = r->DisabledFontColor;
        TBitmap* pic = FSD.StoredPicture(r->PictureIndex);
        if (pic && !empty(src)) {
            TBitmap img;
            img.SetPixelFormat(pf32bit);
            CreateSkinImage(*r, r->Place(r->SkinRect, RectWidth(b.R), RectHeight(b.R)), &img, pic, src, RectWidth(b.R), RectHeight(b.R), true, *r);
            C->Draw(b.R.Left, b.R.Top, &img);
        }
    }
    if (I == 0) DrawRCloseImage(C, b.R, glyph);
    else {
        // One arrow for each direction and state: vertical uses 3 open and 4 rolled, horizontal 1
        // open and 2 rolled. DrawButton chooses in the same way for the unskinned look.
        const Integer code = FRollKind == rkRollVertical ? (FRollState ? 4 : 3) : (FRollState ? 2 : 1);
        DrawArrowImage(C, b.R, glyph, code);
    }
}

// Serves both the image builders, with the bitmap's canvas, and the mouse code, with the panel's
// own. It draws one of three looks: built-in, resized tool button, or the record's button parts.
void TkxSkinExPanel::DrawButton(TCanvas* C, Integer I) {
    const TkxControlButton& b = Buttons[I];
    if (empty(b.R)) return;
    const bool pressed = b.Down && b.MouseIn;
    const Integer code = FRollKind == rkRollVertical ? (FRollState ? 4 : 3) : (FRollState ? 2 : 1);
    if (!skinned()) {
        C->Brush()->SetColor(clBtnFace);
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(b.R);
        // The idle button has no frame, only its shadow-coloured face.
        if (pressed || b.MouseIn) DrawBuiltInFace(C, b.R, FaceState(pressed, b.MouseIn));
        else DrawBuiltInFace(C, b.R, kxfsIdle, clBtnFace, clBtnShadow);
        if (I == 0) DrawRCloseImage(C, b.R, clBlack);
        else DrawArrowImage(C, b.R, clBlack, code);
        return;
    }
    if (!FUseSkinSize) {
        DrawResizeButton(C, I);
        return;
    }
    const bool horz = FRollKind == rkRollHorizontal;
    TRect src;
    // Button 1 takes the roll parts while the panel is open and the restore parts while it is
    // rolled, each in the set for its direction.
    if (I == 0) src = pressed ? CloseButtonDownRect : b.MouseIn ? CloseButtonActiveRect : CloseButtonRect;
    else if (!FRollState)
        src = horz ? (pressed ? HRollButtonDownRect : b.MouseIn ? HRollButtonActiveRect : HRollButtonRect)
                   : (pressed ? VRollButtonDownRect : b.MouseIn ? VRollButtonActiveRect : VRollButtonRect);
    else
        src = horz ? (pressed ? HRestoreButtonDownRect : b.MouseIn ? HRestoreButtonActiveRect : HRestoreButtonRect)
                   : (pressed ? VRestoreButtonDownRect : b.MouseIn ? VRestoreButtonActiveRect : VRestoreButtonRect);
    if (!Picture || empty(src)) return;
    if (!ButtonsTransparent) C->CopyRect(b.R, Picture->Canvas(), src);
    else DrawKeyedPart(C, b.R.Left, b.R.Top, Picture, src, ButtonsTransparentColor);
}

// A loaded glyph wins over the image list. The glyph bitmap holds its pictures side by side, so 32
// x 16 with two glyphs gives 16 x 16. A width of 0 tells drawCaptionText that there is no image.
TSize TkxSkinExPanel::captionImageSize() const {
    if (FGlyph->Empty() && FCaptionImage.HasImage(FCaptionImageIndex))
        return {FCaptionImage.List()->Width(), FCaptionImage.List()->Height()};
    if (!FGlyph->Empty()) return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
    return {0, 0};
}

void TkxSkinExPanel::drawCaptionImage(TCanvas* C, Integer X, Integer Y) {
    // Must choose in the same order as captionImageSize, or the image would not fit the space kept
    // for it. With two glyphs, the second one stands for the disabled state.
    if (FGlyph->Empty()) FCaptionImage.Draw(C, X, Y, FCaptionImageIndex, Enabled());
    else DrawGlyph(C, X, Y, FGlyph.get(), FNumGlyphs, !Enabled() && FNumGlyphs == 2 ? 2 : 1);
}

void TkxSkinExPanel::drawCaptionText(TCanvas* C, TRect T, bool Turned, Integer BottomMargin) {
    const TSize im = captionImageSize();
    C->Brush()->SetStyle(bsClear);
    if (!Turned) {
        if (im.cx > 0) {
            // Centred on the caption's height: a 16-pixel image in a caption from 0 to 21 starts
            // at 10 - 8 = 2. The text begins after the image and the spacing.
            drawCaptionImage(C, T.Left, RectHeight(T) / 2 + T.Top - im.cy / 2);
            T.Left += im.cx + FSpacing;
        }
        KXDrawText2(C, Caption(), T);
        return;
    }
    // Orientation counts in tenths of a degree, so the text is turned by 90 and runs upwards. It
    // therefore starts at the bottom, and its height is what gets centred across the width.
    C->Font()->SetOrientation(900);
    const Integer th = C->TextHeight(Caption());
    const Integer x = RectWidth(T) / 2 + T.Left - th / 2;
    Integer y = T.Bottom - BottomMargin;
    if (im.cx > 0) {
        drawCaptionImage(C, RectWidth(T) / 2 + T.Left - im.cx / 2, T.Bottom - im.cy - BottomMargin);
        // The image sits at the bottom with the text above it. With bottom 100, margin 2, image
        // height 16 and spacing 2, the image starts at 82 and the text at 98 - 20 = 78.
        y -= im.cy + FSpacing + BottomMargin;
    }
    C->TextRect(T, x, y, Caption());
    // Set back so that later horizontal text on this canvas is not turned.
    C->Font()->SetOrientation(0);
}

void TkxSkinExPanel::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    // S is the side of the square buttons, leaving three pixels above and below: 15 for a caption
    // of 21.
    const Integer W = Width(), H = Height(), S = FDefaultCaptionHeight - 6;
    const bool horz = FRollState && FRollKind == rkRollHorizontal;
    C->Brush()->SetStyle(bsSolid);
    if (!horz) {
        C->Brush()->SetColor(clBtnShadow);
        C->FillRect(Rect(0, 0, W, H));
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(Rect(1, 1, W - 1, H - 1));
        C->Brush()->SetColor(clBtnShadow);
        C->FillRect(Rect(0, 0, W, FDefaultCaptionHeight));
        // A hidden close button keeps an empty rectangle whose left edge still anchors the roll
        // button. At width 150 and S = 15, close spans 133 to 148, roll 118 to 133, and the text
        // ends at 118.
        Buttons[0].R = FShowCloseButton ? Rect(W - S - 2, 3, W - 2, S + 3) : Rect(W - 2, 0, 0, 0);
        Buttons[1].R = FShowRollButton ? Rect(Buttons[0].R.Left - S, 3, Buttons[0].R.Left, S + 3) : TRect{};
        TRect t = Rect(2, 0, W - 2, FDefaultCaptionHeight);
        if (FShowCloseButton) t.Right -= RectWidth(Buttons[0].R);
        if (FShowRollButton) t.Right -= RectWidth(Buttons[1].R);
        ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
        C->Font()->Assign(FDefaultFont.get());
        ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
        drawCaptionText(C, t, false, 0);
    } else {
        C->Brush()->SetColor(clBtnShadow);
        C->FillRect(Rect(0, 0, W, H));
        // The same idea turned: buttons stack downwards, and a hidden close button leaves its
        // bottom at 3 as the start for the roll button.
        Buttons[0].R = FShowCloseButton ? Rect(3, 3, S + 3, S + 3) : Rect(0, 0, 0, 3);
        Buttons[1].R = FShowRollButton ? Rect(3, Buttons[0].R.Bottom, S + 3, Buttons[0].R.Bottom + S) : TRect{};
        TRect t = Rect(0, 2, W, H);
        if (FShowCloseButton) t.Top += RectHeight(Buttons[0].R);
        if (FShowRollButton) t.Top += RectHeight(Buttons[1].R);
        C->Font()->Assign(FDefaultFont.get());
        ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
        drawCaptionText(C, t, true, 2);
    }
    for (Integer i = 0; i < 2; ++i)
        if (shown(i)) DrawButton(C, i);
}

void TkxSkinExPanel::CreateControlSkinImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    // The gap between the two buttons, needed only when the close button is shown.
    const Integer G = FShowCloseButton ? 2 : 0;
    // The record's colour applies to the default font as well. The colour and character set come
    // after the font is set, since assigning a font replaces them.
    auto font = [&] {
        if (FUseSkinFont) SetRecordFont(C->Font(), FontName, FontHeight, FontStyle);
        else C->Font()->Assign(FDefaultFont.get());
        C->Font()->SetColor(FontColor);
        ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
        C->Brush()->SetStyle(bsClear);
    };
    if (!FRollState || FRollKind == rkRollVertical) {
        TRect T;
        if (!FRollState) {
            TkxSkinCustomControl::CreateControlSkinImage(B);
            T = Rect(CaptionRect.Left, CaptionRect.Top, CaptionRect.Right + Width() - RectWidth(SkinRect),
                     CaptionRect.Bottom);
        } else {
            if (Picture && !empty(RollVSkinRect))
                CreateHSkinImage(RollLeftOffset, RollRightOffset, B, Picture, RollVSkinRect, Width(), GetRollHeight(),
                                 TopStretch);
            T = Rect(RollVCaptionRect.Left, RollVCaptionRect.Top,
                     RollVCaptionRect.Right + Width() - RectWidth(RollVSkinRect), RollVCaptionRect.Bottom);
        }
        const Integer cw = RectWidth(CloseButtonRect), ch = RectHeight(CloseButtonRect);
        // An open panel comes through here for both roll directions, so the button size must come
        // from the matching set.
        const TRect& roll = FRollKind == rkRollHorizontal ? HRollButtonRect : VRollButtonRect;
        Buttons[0].R = FShowCloseButton ? Rect(T.Right - cw, T.Top, T.Right, T.Top + ch) : Rect(T.Right, 0, 0, 0);
        // With T.Right at 140, both buttons 16 wide and a gap of 2, close spans 124 to 140, roll
        // 106 to 122, and the text ends at 106.
        Buttons[1].R = FShowRollButton ? Rect(Buttons[0].R.Left - G - RectWidth(roll), T.Top, Buttons[0].R.Left - G,
                                              T.Top + RectHeight(roll))
                                       : TRect{};
        if (FShowCloseButton) T.Right -= cw;
        if (FShowRollButton) T.Right -= RectWidth(roll) + G;
        font();
        drawCaptionText(C, T, false, 0);
    } else {
        // The rolled bar is as wide as its picture and is stretched along its height, with the top
        // and bottom offsets marking the ends.
        if (Picture && !empty(RollHSkinRect))
            CreateVSkinImage(RollTopOffset, RollBottomOffset, B, Picture, RollHSkinRect, GetRollWidth(), Height(),
                             TopStretch);
        TRect T = Rect(RollHCaptionRect.Left, RollHCaptionRect.Top, RollHCaptionRect.Right,
                       RollHCaptionRect.Bottom + Height() - RectHeight(RollHSkinRect));
        const Integer cw = RectWidth(CloseButtonRect), ch = RectHeight(CloseButtonRect);
        Buttons[0].R = FShowCloseButton ? Rect(T.Left, T.Top, T.Left + cw, T.Top + ch) : Rect(0, 0, 0, T.Top);
        // Bounds takes a position and a size, unlike Rect. The button hangs below the close
        // button, or at the caption's top when that one is hidden.
        Buttons[1].R = FShowRollButton ? Bounds(T.Left, Buttons[0].R.Bottom + G, RectWidth(HRollButtonRect),
                                                RectHeight(HRollButtonRect))
                                       : TRect{};
        if (FShowCloseButton) T.Top += ch;
        if (FShowRollButton) T.Top += RectHeight(HRollButtonRect) + G;
        font();
        drawCaptionText(C, T, true, 0);
    }
    for (Integer i = 0; i < 2; ++i)
        if (shown(i)) DrawButton(C, i);
}

void TkxSkinExPanel::CreateControlResizeImage(TBitmap* B) {
    // The body is painted from the plain "panel" record, so the name is swapped, the data reloaded
    // and the picture resized to the panel. Name and data are put back before anything else is
    // drawn, because the caption and buttons need the panel's own record.
    const String own = FSD.Name;
    FSD.Name = "panel";
    GetSkinData();
    const bool hadPanel = skinned();
    if (hadPanel && Picture) {
        Integer w = Width(), h = Height();
        CalcSize(w, h);
        CreateSkinImage(SkinGeometry(), NewGeometry(), B, Picture, SkinRect, Width(), Height(), true, StretchRules());
    }
    FSD.Name = own;
    GetSkinData();
    if (!hadPanel) return;
    TCanvas* C = B->Canvas();
    const Integer W = Width(), D = FDefaultCaptionHeight;
    const bool horz = FRollState && FRollKind == rkRollHorizontal;
    // Ends the caption strip one row above the dividing line: with a top of 3 and a caption of 21
    // it covers rows 3 to 19, and the line drawn below takes rows 20 and 21.
    const Integer bw = RectWidth(NewClRect), bh = D - NewClRect.Top - 1;
    if (!horz && bw > 0 && bh > 0 && Picture && !empty(CaptionRect))
        C->CopyRect(Bounds(NewClRect.Left, NewClRect.Top, bw, bh), Picture->Canvas(), CaptionRect);
    C->Font()->Assign(FDefaultFont.get());
    ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
    C->Font()->SetColor(FontColor);
    if (!horz) {
        TRect T = Rect(NewClRect.Left, NewClRect.Top, NewClRect.Right, D);
        if (!FRollState) Frm3D(C, Rect(T.Left, T.Bottom - 1, T.Right, T.Bottom + 1), clBtnHighlight, clBtnShadow);
        // Square buttons of D - 2 pixels: at width 150 and D = 21, close spans 130 to 149 and roll
        // 111 to 130.
        Buttons[0].R = FShowCloseButton ? Rect(W - D + 1, 1, W - 1, D - 1) : Rect(W - 2, 0, 0, 0);
        Buttons[1].R = FShowRollButton ? Rect(Buttons[0].R.Left - D + 2, 1, Buttons[0].R.Left, D - 1) : TRect{};
        T.Left += 2;
        T.Right -= 2 + (FShowCloseButton ? RectWidth(Buttons[0].R) : 0) +
                   (FShowRollButton ? RectWidth(Buttons[1].R) : 0);
        drawCaptionText(C, T, false, 0);
    } else {
        TRect T = NewClRect;
        Buttons[0].R = FShowCloseButton ? Rect(1, 1, D - 1, D - 1) : Rect(0, 0, 0, 3);
        // Stacked below the close button: with D = 21 close ends at 20 and roll runs from 20 to
        // 39; without a close button, roll starts at 3.
        Buttons[1].R = FShowRollButton ? Rect(1, Buttons[0].R.Bottom, D - 1, Buttons[0].R.Bottom + D - 2) : TRect{};
        T.Top += 2 + (FShowCloseButton ? RectHeight(Buttons[0].R) : 0) +
                 (FShowRollButton ? RectHeight(Buttons[1].R) : 0);
        drawCaptionText(C, T, true, 2);
    }
    for (Integer i = 0; i < 2; ++i)
        if (shown(i)) DrawButton(C, i);
}

} // namespace kx
