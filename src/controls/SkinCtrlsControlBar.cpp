// The control bar and the cool bar in the "controlbar" record: the shared
// frame and background, the control bar's band frames and the cool bar's
// grips, images and captions.
#include "controls/SkinCtrlsControlBar.h"

#include "platform/classes/Properties.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Scope.h"
#include "controls/SkinCtrlsBackground.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"

namespace kx {

// ---- the shared part ----

void TkxControlBarSkinPart::TakeSkinData() {
    // Cleared before any check, so each early return below leaves no picture behind and PaintFrame
    // then draws nothing, rather than using one from a former skin.
    FIndex = -1;
    BGPictureIndex = -1;
    FSkinPicture = nullptr;
    const Integer index = FSD.Index();
    auto* r = SkinRecordAs<TkxDataSkinControlBar>(FSD, index);
    if (!r) return;
    TBitmap* picture = FSD.StoredPicture(r->PictureIndex);
    // SkinRect is accepted only when PartInside gives it back unchanged, which keeps later cuts
    // from reading outside the picture.
    if (!picture || IsRectEmpty(r->SkinRect) || skinctrls::PartInside(picture, r->SkinRect) != r->SkinRect) return;
    FIndex = index;
    FSkinPicture = picture;
    Take(*r);
    // The cast limits the assignment to the look fields, so the rest of the control is untouched
    // and painting reads its own members instead of the record.
    static_cast<TkxControlBarLook&>(*this) = *r;
}

// Paints the border only. The skin's geometry is placed into W by H, four edge images are built
// from it and drawn around the client area. The New... members hold the placement of the latest
// call, so each paint overwrites them.
void TkxControlBarSkinPart::PaintFrame(HDC DC, Integer W, Integer H) {
    if (!DC || !FSkinPicture || W <= 0 || H <= 0) return;
    const TkxNinePartGeometry placed = SkinGeometry().Place(SkinRect, W, H);
    NewLTPoint = placed.LTPoint;
    NewRTPoint = placed.RTPoint;
    NewLBPoint = placed.LBPoint;
    NewRBPoint = placed.RBPoint;
    NewClRect = placed.ClRect;
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect,
                           &left, &top, &right, &bottom, FSkinPicture, SkinRect, W, H, LeftStretch, TopStretch,
                           RightStretch, BottomStretch);
    // The clip region is changed below, so the caller's state is saved first. The guard restores
    // it on every way out, after the canvas has let go of the handle.
    const int saved = SaveDC(DC);
    TCanvas c;
    c.SetHandle(DC);
    TScopeExit restore([&] {
        c.SetHandle(nullptr);
        RestoreDC(DC, saved);
    });
    // Takes the client area out of the clip region, so edge images that reach into it cannot cover
    // the bar's contents.
    if (NewClRect.Height() > 0)
        ExcludeClipRect(DC, NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom);
    c.Draw(0, 0, &top);
    c.Draw(0, top.Height(), &left);
    // The side images start below the top one, and the right and bottom images are set back from
    // the far edges by their own size: with W 300 and a right image 8 wide, it starts at x 292.
    c.Draw(W - right.Width(), top.Height(), &right);
    c.Draw(0, H - bottom.Height(), &bottom);
}

// The frame widths come from the unscaled skin. With a SkinRect 100 wide and a ClRect from 4 to
// 95, the left edge moves in by 4 and the right edge by 5.
void TkxControlBarSkinPart::ShrinkByFrame(TMessage& Message) const {
    if (!Message.LParam) return;
    // WM_NCCALCSIZE brings a NCCALCSIZE_PARAMS when WParam is nonzero and a bare RECT otherwise.
    // Either way the rectangle is changed in place, because Windows reads the client area back
    // from it.
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    r->Left += ClRect.Left;
    r->Top += ClRect.Top;
    r->Right -= SkinRect.Width() - ClRect.Right;
    r->Bottom -= SkinRect.Height() - ClRect.Bottom;
    // A window narrower than its frame would get an inverted rectangle: a width of 6 with borders
    // of 4 and 5 gives left 4 and right 1, so right is set to 4 and the client area is empty.
    if (r->Right < r->Left) r->Right = r->Left;
    if (r->Bottom < r->Top) r->Bottom = r->Top;
}

// Returns the picture to paint from and sets Part to the area to use in it. The result is null
// when no skin picture was taken, so callers must test it.
TBitmap* TkxControlBarSkinPart::BackgroundSource(TRect& Part) const {
    if (BGPictureIndex != -1) {
        // A picture index beyond the skin's list falls back to the client part.
        if (TBitmap* p = FSD.StoredPicture(BGPictureIndex); p && !p->Empty()) {
            Part = Rect(0, 0, p->Width(), p->Height());
            return p;
        }
    }
    // ClRect is relative to SkinRect and has to be moved into picture coordinates: with SkinRect
    // at 50, 20, a client left of 4 becomes 54.
    Part = ClRect.Offset(SkinRect.Left, SkinRect.Top);
    return FSkinPicture;
}

void TkxControlBarSkinPart::PaintBackground(TCanvas* C, Integer W, Integer H) const {
    if (W <= 0 || H <= 0) return;
    TRect part;
    TBitmap* source = BackgroundSource(part);
    if (!source) return;
    skinctrls::DrawBackgroundPart(C, source, part, W, H, StretchEffect, StretchType);
}



// With UseDC the context stays the caller's and is not released here. Otherwise the window's own
// context is fetched, since it covers the frame, which a client context does not.
void TkxControlBarSkinPart::PaintNCSkinOn(TWinControl* Bar, HDC DC, bool UseDC) {
    if (UseDC) {
        PaintFrame(DC, Bar->Width(), Bar->Height());
        return;
    }
    if (!Bar->HandleAllocated()) return;
    HDC own = GetWindowDC(Bar->WindowHandle());
    PaintFrame(own, Bar->Width(), Bar->Height());
    // GetWindowDC can fail and return null; PaintFrame ignores a null context, and only a real one
    // is given back.
    if (own) ReleaseDC(Bar->WindowHandle(), own);
}

// The result tells the caller whether to skip the inherited handling. With a skin but no bevel it
// is still true and the rectangle stays as it came, so the client area fills the whole window.
bool TkxControlBarSkinPart::SkinNCCalcSize(TMessage& Message) const {
    if (!Skinned()) return false;
    if (FSkinBevel) ShrinkByFrame(Message);
    return true;
}

// Follows the same contract as SkinNCCalcSize: without the bevel it returns true and paints
// nothing, which keeps the inherited frame from being drawn.
bool TkxControlBarSkinPart::SkinNCPaint(TWinControl* Bar) {
    if (!Skinned()) return false;
    if (FSkinBevel) PaintNCSkinOn(Bar, nullptr, false);
    return true;
}

// The frame is scaled to the window, so each new size needs it painted again. The child controls'
// backgrounds are looked at only when the background stretches, because only then does its scale
// depend on the size.
void TkxControlBarSkinPart::AfterSize(TWinControl* Bar) {
    if (!Skinned()) return;
    if (FSkinBevel) PaintNCSkinOn(Bar, nullptr, false);
    if (StretchEffect) skinctrls::CheckControlsBackground(Bar);
}

namespace {
// The paint requests' device context, when it is one.
HDC RequestDC(const TMessage& Message) {
    return skinctrls::IsDeviceContext(Message.WParam) ? reinterpret_cast<HDC>(Message.WParam) : nullptr;
}
} // namespace

void TkxControlBarSkinPart::AnswerSENCPaint(TWinControl* Bar, TMessage& Message) {
    HDC dc = RequestDC(Message);
    // Zero stands for "not painted" and is set before the checks, so the sender sees the reply
    // value only after the frame has been drawn.
    Message.Result = 0;
    if (!dc || !FSkinBevel || !Skinned()) return;
    PaintNCSkinOn(Bar, dc, true);
    Message.Result = KX_PAINTREQUEST_REPLY;
}

// The tag comes back only when the frame was painted.
bool TkxControlBarSkinPart::AnswerBENCPaint(TWinControl* Bar, TMessage& Message) {
    // Without the tag the message is left unchanged and false lets the caller pass it on. After
    // this point the request counts as handled even if nothing is painted; a zero Result then says
    // so.
    if (Message.LParam != KX_PAINTREQUEST_TAG) return false;
    HDC dc = RequestDC(Message);
    Message.Result = 0;
    if (!dc || !FSkinBevel || !Skinned()) return true;
    PaintNCSkinOn(Bar, dc, true);
    Message.Result = KX_PAINTREQUEST_TAG;
    return true;
}

namespace {
// Removes the borders Windows would draw itself, which would take up room besides the skin's
// frame. This happens with or without a skin.
void dropFrameStyles(TCreateParams& Params) {
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}
} // namespace

// ---- TkxSkinControlBar ----

KX_PUBLISHED(TkxSkinControlBar,
             PropFn<TkxSkinControlBar>("SkinDataName", [](const TkxSkinControlBar& B) { return B.SkinDataName(); },
                        [](TkxSkinControlBar& B, const String& V) { B.SetSkinDataName(V); }),
             PropFn<TkxSkinControlBar>("SkinData", [](const TkxSkinControlBar& B) { return B.SkinData(); },
                        [](TkxSkinControlBar& B, TkxSkinData* V) { B.SetSkinData(V); }),
             PropFn<TkxSkinControlBar>("SkinBevel", [](const TkxSkinControlBar& B) { return B.SkinBevel(); },
                        [](TkxSkinControlBar& B, bool V) { B.SetSkinBevel(V); }));

KX_BEGIN_MESSAGE_MAP(TkxSkinControlBar)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_BENCPAINT, CMBENCPaint)
KX_END_MESSAGE_MAP

TkxSkinControlBar::TkxSkinControlBar(TComponent* AOwner) : TCustomControlBar(AOwner), TkxControlBarSkinPart(this) {
    // Applies only to a bar being made in the designer; a bar created at run time keeps the
    // inherited settings.
    if (ComponentState().Contains(csDesigning)) {
        SetAutoSize(true);
        SetAutoDrag(false);
        SetRowSnap(false);
    }
    SetBevelKind(bkNone);
}

TkxSkinControlBar::~TkxSkinControlBar() = default;

void TkxSkinControlBar::CreateParams(TCreateParams& Params) {
    TCustomControlBar::CreateParams(Params);
    // Must follow the inherited call, which fills in the styles that are cleared here.
    dropFrameStyles(Params);
}

// Run again at the start of painting and of the message handlers, so the picture pointer and
// rectangles are renewed before they are used.
void TkxSkinControlBar::GetSkinData() { TakeSkinData(); }

// The skin data must be taken first, because Skinned() is asked right after. Paint buffers for
// itself when skinned, so double buffering is on only without a skin. With a bevel the window is
// recreated, since a new skin can have other border widths and the client area must be worked out
// again.
void TkxSkinControlBar::ChangeSkinData() {
    GetSkinData();
    SetDoubleBuffered(!Skinned());
    if (FSkinBevel && HandleAllocated()) RecreateWnd();
    Repaint();
}

void TkxSkinControlBar::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinControlBar::SetSkinBevel(bool Value) {
    FSkinBevel = Value;
    // The bevel decides how much WM_NCCALCSIZE takes from the client area, and a recreated window
    // is asked for that again. Without a window, storing the flag is enough.
    if (Skinned() && HandleAllocated()) RecreateWnd();
}

void TkxSkinControlBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControlBar::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
}

void TkxSkinControlBar::PaintNCSkin(HDC DC, bool UseDC) { PaintNCSkinOn(this, DC, UseDC); }

void TkxSkinControlBar::Paint() {
    GetSkinData();
    if (!Skinned()) {
        TCustomControlBar::Paint();
        return;
    }
    const Integer w = ClientWidth(), h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    // Background and band frames are put together off screen and copied in one step, so the bar
    // never shows a half-drawn state.
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(w, h);
    PaintBackground(b.Canvas(), w, h);
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        const TRect r = c->BoundsRect();
        // The margins match the inner part that PaintControlFrame uses, 11 on the left and 2 on
        // the other sides. A control from x 20 to 80 gets a band from 9 to 82, 73 wide, whose
        // inner part from 11 to 71 falls on 20 to 80 again.
        PaintControlFrame(b.Canvas(), c, {r.Left - 11, r.Top - 2, r.Right + 2, r.Bottom + 2});
    }
    Canvas()->Draw(0, 0, &b);
}

void TkxSkinControlBar::PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect) {
    if (!Skinned()) {
        TCustomControlBar::PaintControlFrame(Canvas, AControl, ARect);
        return;
    }
    const Integer w = ARect.Width(), h = ARect.Height();
    const Integer iw = ItemRect.Width(), ih = ItemRect.Height();
    // A band frame outside the picture is a skin fault: nothing to cut.
    if (w <= 0 || h <= 0 || iw <= 0 || ih <= 0 || skinctrls::PartInside(FSkinPicture, ItemRect) != ItemRect) return;
    // Source and target use the same fixed distances from their edges, so the corners keep their
    // size and only the stretches between them grow. The two item offsets count from the top and
    // from the bottom: with h 30 and ItemOffset2 10, the lower left point is at y 20.
    const TkxNinePartGeometry source{
        {12, ItemOffset1}, {iw - 3, 3}, {12, ih - ItemOffset2}, {iw - 3, ih - 3}, {11, 2, iw - 2, ih - 2}};
    const TkxNinePartGeometry target{
        {12, ItemOffset1}, {w - 3, 3}, {12, h - ItemOffset2}, {w - 3, h - 3}, {11, 2, w - 2, h - 2}};
    const bool s = ItemStretchEffect;
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(source, target, &left, &top, &right, &bottom, FSkinPicture, ItemRect, w, h,
                           {s, s, s, s, false, kxstFull});
    // The setting must reach all four images before they are drawn. tmFixed makes them use the
    // skin's colour rather than one picked from a pixel of each image.
    if (ItemTransparent)
        for (TBitmap* image : {&left, &top, &right, &bottom}) {
            image->SetTransparentMode(tmFixed);
            image->SetTransparentColor(ItemTransparentColor);
            image->SetTransparent(true);
        }
    // Only the edges are drawn, so the background already in the bitmap stays visible inside the
    // band.
    Canvas->Draw(ARect.Left, ARect.Top, &top);
    Canvas->Draw(ARect.Left, ARect.Top + top.Height(), &left);
    Canvas->Draw(ARect.Right - right.Width(), ARect.Top + top.Height(), &right);
    Canvas->Draw(ARect.Left, ARect.Bottom - bottom.Height(), &bottom);
}

void TkxSkinControlBar::WMNCCalcSize(TMessage& Message) {
    GetSkinData();
    if (!SkinNCCalcSize(Message)) InheritedMessage<TkxSkinControlBar>(Message);
}

void TkxSkinControlBar::WMNCPaint(TMessage& Message) {
    GetSkinData();
    if (!SkinNCPaint(this)) InheritedMessage<TkxSkinControlBar>(Message);
}

void TkxSkinControlBar::WMEraseBkgnd(TMessage& Message) {
    GetSkinData();
    if (!Skinned()) {
        InheritedMessage<TkxSkinControlBar>(Message);
        return;
    }
    // Tells Windows the background is done. Paint covers the whole client area from its bitmap, so
    // erasing first would only add flicker.
    Message.Result = 1;
}

void TkxSkinControlBar::WMSize(TMessage& Message) {
    // The inherited handler goes first so that the frame is painted with the bar's new width and
    // height.
    InheritedMessage<TkxSkinControlBar>(Message);
    GetSkinData();
    AfterSize(this);
}

void TkxSkinControlBar::CMSENCPaint(TMessage& Message) {
    GetSkinData();
    AnswerSENCPaint(this, Message);
}

void TkxSkinControlBar::CMBENCPaint(TMessage& Message) {
    GetSkinData();
    if (!AnswerBENCPaint(this, Message)) InheritedMessage<TkxSkinControlBar>(Message);
}

// ---- TkxSkinCoolBar ----

KX_PUBLISHED(TkxSkinCoolBar,
             PropFn<TkxSkinCoolBar>("SkinDataName", [](const TkxSkinCoolBar& B) { return B.SkinDataName(); },
                        [](TkxSkinCoolBar& B, const String& V) { B.SetSkinDataName(V); }),
             PropFn<TkxSkinCoolBar>("SkinData", [](const TkxSkinCoolBar& B) { return B.SkinData(); },
                        [](TkxSkinCoolBar& B, TkxSkinData* V) { B.SetSkinData(V); }),
             PropFn<TkxSkinCoolBar>("SkinBevel", [](const TkxSkinCoolBar& B) { return B.SkinBevel(); },
                        [](TkxSkinCoolBar& B, bool V) { B.SetSkinBevel(V); }));

KX_REGISTER_CLASSES(TkxSkinControlBar, TkxSkinCoolBar)

KX_BEGIN_MESSAGE_MAP(TkxSkinCoolBar)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_BENCPAINT, CMBENCPaint)
KX_END_MESSAGE_MAP

TkxSkinCoolBar::TkxSkinCoolBar(TComponent* AOwner) : TCoolBar(AOwner), TkxControlBarSkinPart(this) { FSkinBevel = true; }

TkxSkinCoolBar::~TkxSkinCoolBar() = default;

void TkxSkinCoolBar::CreateParams(TCreateParams& Params) {
    TCoolBar::CreateParams(Params);
    dropFrameStyles(Params);
}

void TkxSkinCoolBar::GetSkinData() { TakeSkinData(); }

// Unlike the control bar, recreates the window whether or not the bevel is on; the new window is
// painted afresh, so no separate repaint is asked for.
void TkxSkinCoolBar::ChangeSkinData() {
    GetSkinData();
    if (HandleAllocated()) RecreateWnd();
}

void TkxSkinCoolBar::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinCoolBar::SetSkinBevel(bool Value) {
    FSkinBevel = Value;
    if (Skinned() && HandleAllocated()) RecreateWnd();
}

void TkxSkinCoolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCoolBar::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
}

void TkxSkinCoolBar::PaintNCSkin(HDC DC, bool UseDC) { PaintNCSkinOn(this, DC, UseDC); }

void TkxSkinCoolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TCoolBar::AlignControls(AControl, Rect);
    // Alignment can move children across the background, so each is redrawn afterwards, including
    // those that kept their place.
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TkxSkinCoolBar::DrawGrip(TCanvas* Canvas, const TRect& R) {
    // Both grip rectangles must be filled although one call uses just one of them; a skin that
    // gives only one gets the plain ridges below.
    const bool pictures = !IsRectEmpty(HGripRect) && !IsRectEmpty(VGripRect);
    const TRect& part = Vertical() ? HGripRect : VGripRect;
    if (pictures && FSkinPicture && skinctrls::PartInside(FSkinPicture, part) == part) {
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        // The grip is stretched along its length only. Across it keeps the skin's own size, so R
        // sets where it starts and how long it is, not how thick.
        if (Vertical())
            CreateHSkinImage(GripOffset1, GripOffset2, &b, FSkinPicture, HGripRect, R.Width(), HGripRect.Height(),
                             ItemStretchEffect);
        else
            CreateVSkinImage(GripOffset1, GripOffset2, &b, FSkinPicture, VGripRect, VGripRect.Width(), R.Height(),
                             ItemStretchEffect);
        if (GripTransparent) {
            b.SetTransparentMode(tmFixed);
            b.SetTransparentColor(GripTransparentColor);
            b.SetTransparent(true);
        }
        Canvas->Draw(R.Left, R.Top, &b);
        return;
    }
    // Without a usable picture the grip becomes two ridges, each 2 pixels thick and side by side:
    // with R.Left 10 they run from 11 to 13 and from 13 to 15.
    const TColor light = skinctrls::SkinBtnHighlight(FSD), dark = skinctrls::SkinBtnShadow(FSD);
    if (Vertical()) {
        Frm3D(Canvas, Rect(R.Left, R.Top + 1, R.Right, R.Top + 3), light, dark);
        Frm3D(Canvas, Rect(R.Left, R.Top + 3, R.Right, R.Top + 5), light, dark);
    } else {
        Frm3D(Canvas, Rect(R.Left + 1, R.Top, R.Left + 3, R.Bottom), light, dark);
        Frm3D(Canvas, Rect(R.Left + 3, R.Top, R.Left + 5, R.Bottom), light, dark);
    }
}

// A band without a control has no place for its grip, image and caption:
// it is left out.
void TkxSkinCoolBar::PaintBands(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    // The context belongs to the caller. The guard is destroyed before the canvas, so the canvas
    // has already let go of the handle when it ends.
    TScopeExit release([&c] { c.SetHandle(nullptr); });
    c.Font()->Assign(Font());
    c.Font()->SetColor(skinctrls::SkinBtnText(FSD));
    // With a clear brush the captions do not fill a box behind their letters and the skin
    // background stays visible.
    c.Brush()->SetStyle(bsClear);
    TCustomImageList* images = Images();
    for (Integer i = 0; i < Bands()->Count(); ++i) {
        TCoolBand* band = Bands()->Items(i);
        TControl* ctl = band->Control();
        if (!ctl || (!band->Visible() && !ComponentState().Contains(csDesigning))) continue;
        const Integer s = GetCaptionSize(band);
        // An index outside the image list counts as no image, so it takes no room and the caption
        // moves up to the grip.
        const bool image = images && band->ImageIndex() >= 0 && band->ImageIndex() < images->Count();
        const bool text = !band->Text().empty() && ShowText();
        if (!Vertical()) {
            // Everything is placed back from the control's edge by the caption size. With the
            // control at 100 and s 40, the grip runs from 61 to 65 and the contents start at 67;
            // an image 16 wide moves the caption's start to 84, and the caption ends at 100.
            const TRect grip{ctl->Left() - s + 1, ctl->Top(), ctl->Left() - s + 5, ctl->Top() + ctl->Height()};
            DrawGrip(&c, grip);
            Integer x = grip.Right + 2;
            if (image) {
                images->Draw(&c, x, grip.Top + grip.Height() / 2 - images->Height() / 2, band->ImageIndex(), true);
                x += images->Width() + 1;
            }
            if (text) {
                RECT r{x, ctl->Top(), ctl->Left(), ctl->Top() + ctl->Height()};
                // An image can use up all the room before the control; the caption is then skipped
                // instead of being drawn into an inverted rectangle.
                if (r.Right > r.Left)
                    c.TextRect(r, band->Text(), {tfSingleLine, tfVerticalCenter, tfLeft});
            }
        } else {
            // The same layout turned downwards: with the control's top at 100 and s 40, the grip
            // lies from y 61 to 65 and the contents go from 67 down to 100.
            const TRect grip{ctl->Left(), ctl->Top() - s + 1, ctl->Left() + ctl->Width(), ctl->Top() - s + 5};
            DrawGrip(&c, grip);
            Integer y = grip.Bottom + 2;
            if (image) {
                images->Draw(&c, grip.Left + grip.Width() / 2 - images->Width() / 2, y, band->ImageIndex(), true);
                y += images->Height() + 1;
            }
            if (text) {
                RECT r{ctl->Left(), y, ctl->Left() + ctl->Width(), ctl->Top()};
                if (r.Bottom > r.Top)
                    c.TextRect(r, band->Text(), {tfSingleLine, tfVerticalCenter, tfCenter});
            }
        }
    }
}

void TkxSkinCoolBar::WMNCCalcSize(TMessage& Message) {
    GetSkinData();
    if (!SkinNCCalcSize(Message)) InheritedMessage<TkxSkinCoolBar>(Message);
}

void TkxSkinCoolBar::WMNCPaint(TMessage& Message) {
    GetSkinData();
    if (!SkinNCPaint(this)) InheritedMessage<TkxSkinCoolBar>(Message);
}

void TkxSkinCoolBar::WMEraseBkgnd(TMessage& Message) {
    GetSkinData();
    if (!Skinned()) {
        InheritedMessage<TkxSkinCoolBar>(Message);
        return;
    }
    // The background is painted here because WMPaint adds only the bands. The result is set before
    // the checks, so the message counts as handled even when there is nothing to draw on.
    Message.Result = 1;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    const Integer w = ClientWidth(), h = ClientHeight();
    if (!dc || w <= 0 || h <= 0) return;
    TRect part;
    TBitmap* source = BackgroundSource(part);
    if (!source) return;
    TCanvas c;
    c.SetHandle(dc);
    if (StretchEffect) skinctrls::DrawBackgroundPart(&c, source, part, w, h, true, StretchType);
    else skinctrls::DrawBackgroundPartBuffered(&c, source, part, w, h, false, StretchType);
    // The context came with the message, so the canvas must let go of it without releasing it.
    c.SetHandle(nullptr);
}

void TkxSkinCoolBar::WMPaint(TMessage& Message) {
    GetSkinData();
    if (!Skinned()) {
        InheritedMessage<TkxSkinCoolBar>(Message);
        return;
    }
    // A context in WParam means the sender wants the bands drawn there. BeginPaint is left out,
    // since it serves the window's own update region.
    if (HDC dc = reinterpret_cast<HDC>(Message.WParam)) {
        PaintBands(dc);
        return;
    }
    PAINTSTRUCT ps{};
    // BeginPaint marks the update region as painted, without which Windows would keep sending
    // WM_PAINT. It also sends a pending WM_ERASEBKGND, so the background is there before the bands
    // are drawn over it.
    HDC dc = BeginPaint(WindowHandle(), &ps);
    if (dc) PaintBands(dc);
    EndPaint(WindowHandle(), &ps);
}

void TkxSkinCoolBar::WMSize(TMessage& Message) {
    // As in the control bar, the size must be taken in by the inherited handler before AfterSize
    // paints the frame to it.
    InheritedMessage<TkxSkinCoolBar>(Message);
    GetSkinData();
    AfterSize(this);
}

void TkxSkinCoolBar::CMSENCPaint(TMessage& Message) {
    GetSkinData();
    AnswerSENCPaint(this, Message);
}

void TkxSkinCoolBar::CMBENCPaint(TMessage& Message) {
    GetSkinData();
    if (!AnswerBENCPaint(this, Message)) InheritedMessage<TkxSkinCoolBar>(Message);
}

} // namespace kx
