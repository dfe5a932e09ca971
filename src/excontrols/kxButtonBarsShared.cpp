// What the category-button bar and the button group draw and run alike.
#include "controls/SkinCtrlsBackground.h"
#include "controls/SkinCtrlsInternal.h"
#include "excontrols/kxCategoryButtons.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/rtl/Scope.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx::buttonbars {

// Cuts the area to the fill, renders the panel's client part at the fill's full size off screen
// and copies out only the cut piece. Neighbouring areas painted with the same Fill therefore show
// one continuous background. Nothing is drawn when the area misses the fill or the part lies
// outside the picture.
void FillPanelBackground(TCanvas* Canvas, const TRect& Area, const TRect& Fill, TBitmap* Picture,
                         const TkxDataSkinCustomControl& Panel) {
    TRect area;
    if (!IntersectRect(area, Area, Fill) || area.Width() < 1 || area.Height() < 1) return;
    // ClRect is relative to the corner of SkinRect, so it is moved into picture coordinates: a
    // ClRect starting at 4, 4 in a SkinRect at 100, 50 gives a part starting at 104, 54.
    const TRect part = Panel.ClRect.Offset(Panel.SkinRect.Left, Panel.SkinRect.Top);
    if (IsRectEmpty(skinctrls::PartInside(Picture, part))) return;
    // The fill is laid from Fill's corner: built at Fill's size, then only
    // the area is copied.
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(Fill.Width(), Fill.Height());
    skinctrls::DrawBackgroundPart(b.Canvas(), Picture, part, Fill.Width(), Fill.Height(), Panel.StretchEffect,
                                  Panel.StretchType);
    // The bitmap's origin is Fill's corner: with Fill at left 10, an area at left 30 is read from
    // column 20.
    Canvas->CopyRect(area, b.Canvas(), area.Offset(-Fill.Left, -Fill.Top));
}

// Turns the window rectangle of WM_NCCALCSIZE into the client rectangle. The panel's margins come
// from its two rectangles: a SkinRect 100 wide whose ClRect runs from 4 to 90 takes 4 off the left
// and 10 off the right. Without a panel the margin is 2 on each side, the width of the plain frame
// in PaintBorder.
void ShrinkByBorder(TMessage& Message, const TkxDataSkinCustomControl* Panel) {
    if (!Message.LParam) return;
    // With a nonzero WParam the message carries NCCALCSIZE_PARAMS, whose first rectangle is the
    // one to shrink; otherwise LParam points at a plain rectangle.
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    if (Panel) {
        r->Left += Panel->ClRect.Left;
        r->Top += Panel->ClRect.Top;
        r->Right -= Panel->SkinRect.Width() - Panel->ClRect.Right;
        r->Bottom -= Panel->SkinRect.Height() - Panel->ClRect.Bottom;
    } else {
        InflateRect(*r, -2, -2);
    }
    // A window smaller than its border would turn the rectangle inside out, so it is closed to
    // zero size instead.
    if (r->Right < r->Left) r->Right = r->Left;
    if (r->Bottom < r->Top) r->Bottom = r->Top;
}

// Draws the frame in window coordinates, so DC must start at the window's corner and W and H are
// the window's size, not the client's. The client part is clipped out first, so the border never
// paints over the contents.
void PaintBorder(HDC DC, Integer W, Integer H, const TkxDataSkinCustomControl* Panel, TBitmap* Picture) {
    if (!DC || W <= 0 || H <= 0) return;
    const int saved = SaveDC(DC);
    TCanvas c;
    c.SetHandle(DC);
    // The DC belongs to the caller: the canvas lets go of it before the saved state, clip region
    // included, is put back on either way out.
    TScopeExit restore([&] {
        c.SetHandle(nullptr);
        RestoreDC(DC, saved);
    });
    if (Panel && Picture) {
        const TkxNinePartGeometry& skin = *Panel;
        const TkxNinePartGeometry placed = skin.Place(Panel->SkinRect, W, H);
        TBitmap left, top, right, bottom;
        CreateSkinBorderImages(skin, placed, &left, &top, &right, &bottom, Picture, Panel->SkinRect, W, H, *Panel);
        ExcludeClipRect(DC, placed.ClRect.Left, placed.ClRect.Top, placed.ClRect.Right, placed.ClRect.Bottom);
        c.Draw(0, 0, &top);
        // The top and bottom strips are placed at the full left edge, while the side strips start
        // below the top one.
        c.Draw(0, top.Height(), &left);
        c.Draw(W - right.Width(), top.Height(), &right);
        c.Draw(0, H - bottom.Height(), &bottom);
        return;
    }
    ExcludeClipRect(DC, 2, 2, W - 2, H - 2);
    c.Brush()->SetStyle(bsClear);
    c.Pen()->SetColor(clBtnShadow);
    c.Rectangle(0, 0, W, H);
    c.Pen()->SetColor(clBtnFace);
    c.Rectangle(1, 1, W - 1, H - 1);
}

// Composes the whole button in a bitmap of R's size and copies it in one go, so all rectangles
// between here and the final Draw are relative to 0, 0. An empty R or a face without a record
// draws nothing; a face without a picture still gets its focus frame, glyph and caption.
void DrawSkinButtonFace(TCanvas* Canvas, const TRect& R, const TSkinButtonFace& Face, const TFont* Font,
                        bool UseSkinFont, const TkxSkinData* SD, const String& Caption, bool ShowCaption,
                        Integer ImageIndex, TCustomImageList* Images, bool FocusRect) {
    const Integer w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0 || !Face.Record) return;
    const TkxDataSkinButtonControl& rec = *Face.Record;
    TRect source = Face.Source;
    // A record may have no rectangle for the pressed or lit state; such a face falls back to the
    // normal one.
    if (IsNullRect(source)) source = rec.SkinRect;
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(w, h);
    const TkxNinePartGeometry& skin = rec;
    const TkxNinePartGeometry placed = skin.Place(source, w, h);
    if (Face.Picture) {
        if (Face.Stretch)
            CreateStretchImage(&b, Face.Picture, source, rec.ClRect, true);
        else
            CreateSkinImage(skin, placed, &b, Face.Picture, source, w, h, true, rec);
    }
    TCanvas* c = b.Canvas();
    if (FocusRect) {
        TRect f = placed.ClRect;
        InflateRect(f, 1, 1);
        c->DrawFocusRect(f);
    }
    c->Font()->Assign(const_cast<TFont*>(Font));
    if (UseSkinFont) {
        c->Font()->SetName(rec.FontName);
        c->Font()->SetStyle(rec.FontStyle);
        c->Font()->SetHeight(rec.FontHeight);
    }
    // Runs after the skin's font name, style and height are set, because it adjusts the font that
    // will really draw. The colour comes from the face, since it depends on the button's state.
    ApplyCharSet(c->Font(), SD, Font);
    c->Font()->SetColor(Face.FontColor);
    c->Brush()->SetStyle(bsClear);
    if (ShowCaption)
        DrawImageAndText(c, placed.ClRect, 5, 2, blGlyphLeft, Caption, ImageIndex, Images, false, true, false, 0);
    else
        DrawImageAndText(c, placed.ClRect, -1, 0, blGlyphLeft, String(), ImageIndex, Images, false, true, false, 0);
    Canvas->Draw(R.Left, R.Top, &b);
}

// Steps for as long as Zone holds, and Zone sets the pause anew before each round. The first step
// runs at once. Later ones count the pause from the start of the step before: with a wait of 250
// and 100 ms spent stepping and painting, it sleeps 150. Control returns only when Zone answers
// false, so Zone has to read the live cursor rather than a stored point.
void RunAutoScroll(const std::function<bool(Integer& Wait)>& Zone, const std::function<void()>& Step) {
    bool stepped = false;
    DWORD last = 0;
    Integer wait = 0;
    while (Zone(wait)) {
        if (stepped) {
            const DWORD passed = GetTickCount() - last;
            if (passed < DWORD(wait)) Sleep(DWORD(wait) - passed);
        }
        stepped = true;
        last = GetTickCount();
        Step();
        // The loop takes no input, but the windows it uncovers or scrolls
        // are repainted on the way (bounded: a window that never validates
        // must not hold the loop).
        MSG msg{};
        for (int i = 0; i < 64 && PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
            DispatchMessage(&msg);
    }
}

// Pressed wins over lit. The state's rectangle is passed on even when it is null, as
// DrawSkinButtonFace replaces a null one. Record must not be null.
TSkinButtonFace FaceOf(const TkxDataSkinButtonControl* Record, TBitmap* Picture, bool Pressed, bool Lit,
                       bool Stretch) {
    TSkinButtonFace face{Record, Picture, Record->SkinRect, Record->FontColor, Stretch};
    if (Pressed) {
        face.Source = Record->DownSkinRect;
        face.FontColor = Record->DownFontColor;
    } else if (Lit) {
        face.Source = Record->ActiveSkinRect;
        face.FontColor = Record->ActiveFontColor;
    }
    return face;
}

TPoint CursorInClient(const TControl* Control) {
    POINT p{};
    GetCursorPos(&p);
    return Control->ScreenToClient(p);
}

// GetKeyState sets the high bit while the key is held, which makes the result negative.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

} // namespace kx::buttonbars

namespace kx {

KX_BEGIN_MESSAGE_MAP(TkxButtonBarControl)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_BENCPAINT, CMBENCPaint)
KX_MESSAGE(WM_MOUSELEAVE, WMMouseLeave)
KX_END_MESSAGE_MAP

TkxButtonBarControl::TkxButtonBarControl(TComponent* AOwner) : TkxSkinControl(AOwner) {
    SetBounds(Left(), Top(), 100, 100);
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csDoubleClicks, csDisplayDragImage});
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
    SetDoubleBuffered(true);
    FDragImageList = std::make_unique<TDragImageList>(nullptr);
    SetTabStop(true);
    FIs9XOS = Is9XOS();
    // Here the end of a hover is found by polling every 100 ms; elsewhere trackMouseLeave asks the
    // system for it. The timer stays off until the pointer enters.
    if (FIs9XOS) {
        FMouseTimer = std::make_unique<TTimer>(nullptr);
        FMouseTimer->SetEnabled(false);
        FMouseTimer->SetInterval(100);
        FMouseTimer->OnTimer = [this](TObject*) { OnMouseTimerEvent(); };
    }
}

void TkxButtonBarControl::SetImages(TCustomImageList* Value) {
    if (!ReplaceLink(FImages, Value)) return;
    FImageChangeLink->SetSender(FImages);
    UpdateAllButtons();
}

void TkxButtonBarControl::ImageListChange(TObject*) { UpdateAllButtons(); }

void TkxButtonBarControl::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinControl::Notification(AComponent, Operation);
    // Drops the list when it is freed elsewhere, so that no later paint reads it.
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

// Sends the same WM_MOUSELEAVE that the system would post, so both ways of tracking end in
// WMMouseLeave. The timer is stopped first and is started again by the next trackMouseLeave.
void TkxButtonBarControl::OnMouseTimerEvent() {
    POINT p{};
    GetCursorPos(&p);
    if (HandleAllocated() && WindowFromPoint(p) != WindowHandle()) {
        FMouseTimer->SetEnabled(false);
        SendMessage(WindowHandle(), WM_MOUSELEAVE, 0, 0);
    }
}

// Paints into the given DC when UseDC is set, otherwise into a window DC of its own, which is
// released here. Without a handle the second way does nothing.
void TkxButtonBarControl::paintBorder(HDC DC, bool UseDC) {
    TBitmap* picture = nullptr;
    const TkxDataSkinCustomControl* panel = panelRecord(&picture);
    if (UseDC) {
        buttonbars::PaintBorder(DC, Width(), Height(), panel, picture);
        return;
    }
    if (!HandleAllocated()) return;
    HDC own = GetWindowDC(WindowHandle());
    buttonbars::PaintBorder(own, Width(), Height(), panel, picture);
    if (own) ReleaseDC(WindowHandle(), own);
}

void TkxButtonBarControl::WMNCCalcSize(TMessage& Message) {
    if (!FShowBorder) {
        InheritedMessage<TkxButtonBarControl>(Message);
        return;
    }
    buttonbars::ShrinkByBorder(Message, panelRecord());
}

void TkxButtonBarControl::WMNCPaint(TMessage& Message) {
    if (FShowBorder) paintBorder(nullptr, false);
    else InheritedMessage<TkxButtonBarControl>(Message);
}

void TkxButtonBarControl::WMSize(TMessage& Message) {
    InheritedMessage<TkxButtonBarControl>(Message);
    if (FShowBorder) paintBorder(nullptr, false);
}

void TkxButtonBarControl::WMEraseBkgnd(TMessage& Message) {
    Message.Result = 1;
    // The background counts as erased in any case, which avoids flicker. Only an erase request
    // from outside the control's own WM_PAINT paints here; the paint itself covers the client
    // area.
    if (!FromWMPaint && skinctrls::IsDeviceContext(Message.WParam)) PaintWindow(reinterpret_cast<HDC>(Message.WParam));
}

// Lets a caller have the border drawn into its own DC. The reply value is given only when the
// border was really drawn; 0 means there was nothing to draw.
void TkxButtonBarControl::CMSENCPaint(TMessage& Message) {
    Message.Result = 0;
    if (!skinctrls::IsDeviceContext(Message.WParam) || !FShowBorder) return;
    paintBorder(reinterpret_cast<HDC>(Message.WParam), true);
    Message.Result = KX_PAINTREQUEST_REPLY;
}

// The message is answered only if LParam carries the tag, and the tag is returned even when the
// border is off.
void TkxButtonBarControl::CMBENCPaint(TMessage& Message) {
    if (Message.LParam != KX_PAINTREQUEST_TAG) {
        InheritedMessage<TkxButtonBarControl>(Message);
        return;
    }
    if (skinctrls::IsDeviceContext(Message.WParam) && FShowBorder) paintBorder(reinterpret_cast<HDC>(Message.WParam), true);
    Message.Result = KX_PAINTREQUEST_TAG;
}

// Runs Paint with the drag image off the screen. Pending paints are flushed before the image
// returns, as drawing beneath a visible drag image would leave traces of it behind.
void TkxButtonBarControl::withDragImageHidden(const std::function<void()>& Paint) {
    TDragImageList* images = GetDragImages();
    const bool showing = images && images->DragImageShowing();
    if (showing) images->HideDragImage();
    Paint();
    if (HandleAllocated()) UpdateWindow(WindowHandle());
    if (showing) images->ShowDragImage();
}

// Arms the leave notice once per visit. A TrackMouseEvent request ends with the notice it
// delivers, so WMMouseLeave clears the flag and the next mouse move arms it again.
void TkxButtonBarControl::trackMouseLeave() {
    if (FMouseInControl) return;
    FMouseInControl = true;
    if (FIs9XOS) {
        if (FMouseTimer) FMouseTimer->SetEnabled(true);
    } else if (HandleAllocated()) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = WindowHandle();
        TrackMouseEvent(&tme);
    }
}

// Computes the new position without storing it; callers compare it with the old one to see whether
// anything moved. Line and page steps stay between 0 and FScrollBarMax: with a page of 4 and a
// maximum of 10, page down from 8 gives 10 and page up from 3 gives 0. The two position codes
// return ScrollPos as it came.
Integer TkxButtonBarControl::scrolledPos(TScrollCode ScrollCode, Integer Pos, Integer ScrollPos) const {
    switch (ScrollCode) {
    case scLineUp: return Pos > 0 ? Pos - 1 : Pos;
    case scLineDown: return Pos < FScrollBarMax ? Pos + 1 : Pos;
    case scPageUp: return std::max(Pos - FPageAmount, 0);
    case scPageDown: return std::min(Pos + FPageAmount, FScrollBarMax);
    case scPosition:
    case scTrack: return ScrollPos;
    case scTop: return 0;
    case scBottom: return FScrollBarMax;
    default: return Pos;
    }
}

void TkxButtonBarControl::showScrollPos(Integer Pos) {
    if (FSkinScrollBar)
        FSkinScrollBar->SetRange(FSkinScrollBar->Min(), FSkinScrollBar->Max(), Pos, FSkinScrollBar->PageSize());
    Invalidate();
}

void TkxButtonBarControl::ShowSkinScrollBar(bool Show) {
    if (Show) {
        const bool v = scrollsVertically();
        auto* b = new TkxSkinScrollBar(this);
        b->SetVisible(false);
        b->SetParent(this);
        b->SetDefaultHeight(v ? 0 : 19);
        b->SetDefaultWidth(v ? 19 : 0);
        // The handlers read FSkinScrollBar when they run, not when they are set.
        b->OnChange = [this](TObject*) { ScrollPosChanged(scPosition, FSkinScrollBar->Position()); };
        b->OnUpButtonClick = [this](TObject*) { ScrollPosChanged(scLineDown, 0); };
        b->OnDownButtonClick = [this](TObject*) { ScrollPosChanged(scLineUp, 0); };
        b->OnPageUp = [this](TObject*) { ScrollPosChanged(scPageUp, 0); };
        b->OnPageDown = [this](TObject*) { ScrollPosChanged(scPageDown, 0); };
        b->SetSkinDataName(v ? "vscrollbar" : "hscrollbar");
        b->SetKind(v ? sbVertical : sbHorizontal);
        b->SetSkinData(SkinData());
        // Stored before the bar is shown and adjusted, because AdjustScrollBar and the layout work
        // through this field.
        FSkinScrollBar = b;
        b->SetVisible(true);
        AdjustScrollBar();
    } else if (FSkinScrollBar) {
        TkxSkinScrollBar* b = FSkinScrollBar;
        // Cleared before the delete, so layout code that runs meanwhile no longer counts the bar's
        // width.
        FSkinScrollBar = nullptr;
        b->SetVisible(false);
        delete b;
    }
    // The bar takes room from the buttons, so the layout is worked out again, and with it the
    // bar's range.
    Resize();
    Invalidate();
}

// The inherited handling goes first and ends the matter if it takes the turn. Otherwise the hot
// button is dropped without an event, since the buttons may move under the pointer. A plain turn
// scrolls a line and Ctrl a page; Shift or Alt without Ctrl, or a bar with nothing to scroll, goes
// to wheelTurned. The turn always counts as handled.
bool TkxButtonBarControl::wheelTurn(TShiftState Shift, TPoint MousePos, bool Down) {
    if (Down ? TkxSkinControl::DoMouseWheelDown(Shift, MousePos) : TkxSkinControl::DoMouseWheelUp(Shift, MousePos))
        return true;
    clearHot(false);
    const bool shifts = Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
    if (FScrollBarMax > 0 && !shifts) ScrollPosChanged(Down ? scLineDown : scLineUp, 0);
    else if (FScrollBarMax > 0 && Shift.Contains(ssCtrl)) ScrollPosChanged(Down ? scPageDown : scPageUp, 0);
    else wheelTurned(Shift, Down);
    return true;
}

bool TkxButtonBarControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    return wheelTurn(Shift, MousePos, true);
}

bool TkxButtonBarControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    return wheelTurn(Shift, MousePos, false);
}

void TkxButtonBarControl::WMMouseLeave(TMessage& Message) {
    (void)Message;
    FMouseInControl = false;
    clearHot(true);
    TDragImageList* images = GetDragImages();
    // During a drag the insertion mark must not stay behind once the pointer is outside.
    if (images && images->Dragging()) withDragImageHidden([this] { RemoveInsertionPoints(); });
    DoMouseLeave();
}

} // namespace kx
