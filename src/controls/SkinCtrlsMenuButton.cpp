// The menu buttons' shared part and the windowed menu button.
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "menus/SkinMenus.h"
#include "menus/SkinPopupMenu.h"
#include "graphics/KXUtilsGlyphs.h"

namespace kx {

namespace {
// Width in pixels of the arrow strip at the right edge. Hit testing and drawing both use it, so
// the area that opens the menu matches the area that shows the arrow.
constexpr Integer kStrip = 15;

// A rectangle with zero or negative width or height counts as not given, and the callers then fall
// back to another face or to the built-in arrow.
bool nonEmpty(const TRect& R) { return RectWidth(R) > 0 && RectHeight(R) > 0; }

// The button's rectangle on the screen.
TRect screenRect(TControl* C) {
    // Only the origin is converted and the size is added in pixels: an 80 by 25 button whose
    // corner is at screen (100, 50) gives (100, 50, 180, 75).
    const TPoint p = C->ClientToScreen(Point(0, 0));
    return Rect(p.X, p.Y, p.X + C->Width(), p.Y + C->Height());
}
} // namespace

// ---- the shared part ----

template <class B>
TkxMenuButtonCore<B>::TkxMenuButtonCore(TComponent* AOwner) : B(AOwner) {}

// The images menu can outlive the button, so the close callback that TrackMenu stored in it is
// dropped here.
template <class B>
TkxMenuButtonCore<B>::~TkxMenuButtonCore() {
    if (this->FSkinImagesMenu && this->FSkinImagesMenu->OnInternalMenuClose)
        this->FSkinImagesMenu->OnInternalMenuClose = nullptr;
}

// The old menu's free notification is removed before the new one is requested. That request is
// what lets Notification clear the pointer when the menu is destroyed first. Null just detaches
// the current menu.
template <class B>
void TkxMenuButtonCore<B>::SetSkinPopupMenu(TkxSkinPopupMenu* Value) {
    if (FSkinPopupMenu == Value) return;
    if (FSkinPopupMenu) FSkinPopupMenu->RemoveFreeNotification(this);
    FSkinPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

template <class B>
void TkxMenuButtonCore<B>::SetTrackButtonMode(bool Value) {
    FTrackButtonMode = Value;
    if (this->FIndex == -1) this->Repaint();
}

// Once the pointer is null, CanMenuTrack no longer counts this menu and TrackMenu skips it.
template <class B>
void TkxMenuButtonCore<B>::Notification(TComponent* AComponent, TOperation Operation) {
    B::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinPopupMenu) FSkinPopupMenu = nullptr;
}

// The rectangle is emptied before the lookup, so a skin change to a record of another type can't
// leave the old record's drop part behind.
template <class B>
void TkxMenuButtonCore<B>::GetSkinData() {
    B::GetSkinData();
    TrackButtonRect = TRect{};
    if (auto* r = this->template SkinRecord<TkxDataSkinMenuButtonControl>()) TrackButtonRect = r->TrackButtonRect;
}

// Faces of these two records are stretched as a whole by CreatePlainPart instead of being built
// from nine parts, and DrawMark shifts their arrow while pressed.
template <class B>
bool TkxMenuButtonCore<B>::StretchedRecord() const {
    return this->FSD.Name == "toolbutton" || this->FSD.Name == "bigtoolbutton";
}

// Under these record names the drop part is the fixed strip from TrackStrip, not the record's
// TrackButtonRect, and CreatePlainRecordImage draws the button.
template <class B>
bool TkxMenuButtonCore<B>::PlainRecord() const {
    return StretchedRecord() || this->FSD.Name == "resizebutton" || this->FSD.Name == "resizetoolbutton";
}

// Maps the drop part from the record's size to the button's current size. With rmHorizontal, a 60
// wide record on a 100 wide button gives dx = 40, so a part at 45 to 60 moves to 85 to 100. In a
// mode not handled here the rectangle is returned as the record has it.
template <class B>
TRect TkxMenuButtonCore<B>::GetNewTrackButtonRect() const {
    TRect r = TrackButtonRect;
    const Integer dx = this->Width() - RectWidth(this->SkinRect), dy = this->Height() - RectHeight(this->SkinRect);
    if (this->ResizeMode == rmHorizontal) {
        OffsetRect(r, dx, 0);
    } else if (this->ResizeMode == rmVertical) {
        OffsetRect(r, 0, dy);
    } else if (this->ResizeMode == rmNinePart) {
        // A nine-part record grows too: a part that reaches into the right
        // border stays at the right edge, one as high as the button grows
        // with it, one in the bottom border stays at the bottom.
        if (r.Right > this->RTPt.X) OffsetRect(r, dx, 0);
        // Example with LTPt.Y = 4, LBPt.Y = 18, a record 22 high and a button 30 high, so dy = 8:
        // a part from 0 to 22 becomes 0 to 30, one from 18 to 22 moves to 26 to 30, and one from 6
        // to 14 stays.
        if (r.Top <= this->LTPt.Y && r.Bottom >= this->LBPt.Y) r.Bottom += dy;
        else if (r.Top >= this->LBPt.Y) OffsetRect(r, 0, dy);
    }
    return r;
}

template <class B>
TRect TkxMenuButtonCore<B>::TrackStrip() const {
    return Rect(this->Width() - kStrip, 0, this->Width(), this->Height());
}

// Decides whether a press at this point opens a menu or is an ordinary click. Outside track button
// mode the whole button opens the menu and the point is ignored, which is why the keyboard paths
// can pass (0, 0).
template <class B>
bool TkxMenuButtonCore<B>::CanMenuTrack(Integer X, Integer Y) {
    if (!FSkinPopupMenu && !this->FSkinImagesMenu) return false;
    if (!FTrackButtonMode) return true;
    // The rectangles used below depend on the current record, so it is loaded before the test.
    this->GetSkinData();
    const TRect r = this->FIndex != -1 && !PlainRecord() ? GetNewTrackButtonRect() : TrackStrip();
    // Both edges count: on an 80 wide button the strip runs from 65 to 80, so X = 64 misses and X
    // = 65 hits.
    return X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom;
}

// Opens the popup menu and then the images menu, whichever are set. Callers set FMenuTracked and
// press the button first; that state lasts until a close notice reaches MenuClosed. The button may
// be gone on return, so callers must not touch it afterwards.
template <class B>
void TkxMenuButtonCore<B>::TrackMenu() {
    // This local copy keeps the flag readable after the button is destroyed. It is tested after
    // the calls that can run outside code, before members are used again.
    const std::shared_ptr<bool> alive = this->FAlive;
    const TRect R = screenRect(this);
    bool opened = false;
    if (FSkinPopupMenu) {
        BeforeOpen();
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        if (!*alive) return;
        // The handler may have cleared or replaced the menu, so the member is read again.
        if (FSkinPopupMenu) opened = FSkinPopupMenu->OpenForButton(this, R);
        if (!*alive) return;
    }
    if (TkxSkinImagesMenu* m = this->FSkinImagesMenu) {
        BeforeOpen();
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        if (!*alive || !this->FSkinImagesMenu) return;
        // The handler may have assigned another images menu; the callback must go to the one that
        // is about to open.
        m = this->FSkinImagesMenu;
        // The menu keeps this callback beyond the call, so it holds the flag weakly and reaches
        // the button only while the flag exists and is still true.
        m->OnInternalMenuClose = [this, a = std::weak_ptr<bool>(alive)](TObject*) {
            if (auto p = a.lock(); p && *p) OnImagesMenuClose();
        };
        m->PopupFromRect(R);
        if (!*alive) return;
        // An earlier success of the popup menu is kept, so the press is ended below only when
        // neither menu opened.
        opened = opened || m->PopupWindow() != nullptr;
    }
    // No menu could open, so no close notice will come to end the press.
    if (!opened && FMenuTracked && MenuClosed()) this->Repaint();
}

// Ends the press that opened the menu. FMenuTracked is cleared first so that mouse handling goes
// back to normal, and FMouseIn is worked out anew before the handler and AfterClose run. Returns
// false if the handler freed the button; the caller must then leave it alone.
template <class B>
bool TkxMenuButtonCore<B>::MenuClosed() {
    const std::shared_ptr<bool> alive = this->FAlive;
    FMenuTracked = false;
    this->SetDown(false);
    this->FMouseIn = MouseOverAfterClose();
    // The handler may free the button.
    if (OnHideTrackMenu) {
        // The member dies with the button, so a copy is called to keep the handler itself alive
        // while it runs.
        const TNotifyEvent e = OnHideTrackMenu;
        e(this);
        if (!*alive) return false;
    }
    AfterClose();
    return true;
}

// Close notice that arrives as WM_CLOSESKINMENU; the message maps lead here through
// WMCloseSkinMenuRedraw.
template <class B>
void TkxMenuButtonCore<B>::WMCloseSkinMenu(TMessage& Message) {
    (void)Message;
    if (MenuClosed()) this->Repaint();
}

// Close notice of the images menu, called from the callback that TrackMenu installs.
template <class B>
void TkxMenuButtonCore<B>::OnImagesMenuClose() {
    if (MenuClosed()) this->ReDrawControl();
}

// The point of the press picks the path: on the menu part the base class is bypassed and the
// button is held down for the menu, elsewhere the base handles a normal press. Other mouse buttons
// go straight to the base and leave FMenuTracked as it is.
template <class B>
void TkxMenuButtonCore<B>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button != mbLeft) {
        B::MouseDown(Button, Shift, X, Y);
        return;
    }
    FMenuTracked = CanMenuTrack(X, Y);
    this->FMouseIn = true;
    if (this->FIndex != -1 && this->AnimateTimer) this->StopAnimate();
    if (!FMenuTracked) {
        B::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (!this->FDown) this->SetDown(true);
    // This stays the last statement, since a menu handler may free the button.
    TrackMenu();
}

// While a menu is tracked the release is swallowed: the base doesn't see it, and the button stays
// down until MenuClosed.
template <class B>
void TkxMenuButtonCore<B>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (FMenuTracked) return;
    B::MouseUp(Button, Shift, X, Y);
}

// With a menu open just the flag changes, and the base's reaction to the pointer is skipped so the
// tracked look holds. CMMouseLeave mirrors this.
template <class B>
void TkxMenuButtonCore<B>::CMMouseEnter(TMessage& Message) {
    if (FMenuTracked && !this->Designing()) {
        this->FMouseIn = true;
        return;
    }
    this->template InheritedMessage<TkxMenuButtonCore>(Message);
}

template <class B>
void TkxMenuButtonCore<B>::CMMouseLeave(TMessage& Message) {
    if (FMenuTracked && !this->Designing()) {
        this->FMouseIn = false;
        return;
    }
    this->template InheritedMessage<TkxMenuButtonCore>(Message);
}

// ---- looks ----

template <class B>
TRect TkxMenuButtonCore<B>::HotRect() const {
    // A record without an active face shows its normal face when hot.
    auto* r = this->template SkinRecord<TkxDataSkinButtonControl>();
    return r && nonEmpty(r->ActiveSkinRect) ? r->ActiveSkinRect : this->SkinRect;
}

// Falls back in steps: the pressed face, then the active one, then the normal one.
template <class B>
TRect TkxMenuButtonCore<B>::PressedRect() const {
    auto* r = this->template SkinRecord<TkxDataSkinButtonControl>();
    return r && nonEmpty(r->DownSkinRect) ? r->DownSkinRect : HotRect();
}

// The look without a skin record. In track button mode the face is split, so an 80 wide button
// gets a main part from 0 to 65 and a drop part from 65 to 80. While the menu is open the main
// part is hot and just the drop part is pressed.
template <class B>
void TkxMenuButtonCore<B>::CreateControlDefaultImage(TBitmap* Bmp) {
    TCanvas* C = Bmp->Canvas();
    const Integer W = this->Width(), H = this->Height();
    const bool pressedOver = this->FDown && this->FMouseIn;
    const bool hot = this->FMouseIn || this->IsFocused();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, W, H));
    if (FTrackButtonMode) {
        TkxFaceState main = kxfsIdle, drop = kxfsIdle;
        if (FMenuTracked) main = kxfsHot, drop = kxfsPressed;
        else if (pressedOver) main = drop = kxfsPressed;
        else if (hot) main = drop = kxfsHot;
        DrawBuiltInFace(C, Rect(0, 0, W - kStrip, H), main);
        DrawBuiltInFace(C, Rect(W - kStrip, 0, W, H), drop);
    } else {
        DrawBuiltInFace(C, Rect(0, 0, W, H), FaceState(pressedOver, hot));
    }
    this->SetButtonFont(C, this->FDown, this->FMouseIn, false);
    // The content leaves the strip free in both modes, so switching the mode doesn't move the
    // caption.
    this->DrawContent(C, Rect(0, 0, W - kStrip, H), this->FDown, this->FMouseIn);
    DrawTrackArrowImage(C, Rect(W - kStrip, 0, W, H), clBtnText);
}

// Renders one face of the record at the size of one part, so each half of a split button gets its
// own complete border. A button 15 wide leaves a main part of width 0, and the bitmap is then left
// untouched.
template <class B>
void TkxMenuButtonCore<B>::CreatePlainPart(TBitmap* Bmp, const TRect& R, Integer W, Integer H) {
    if (W <= 0 || H <= 0) return;
    Bmp->SetPixelFormat(pf24bit);
    Bmp->SetSize(W, H);
    if (StretchedRecord()) {
        CreateStretchImage(Bmp, this->Picture, R, this->ClRect, true);
        return;
    }
    const TkxNinePartGeometry g = this->SkinGeometry();
    CreateSkinImage(g, g.Place(this->SkinRect, W, H), Bmp, this->Picture, R, W, H, true, this->StretchRules());
}

// The default font's colour applies only to an enabled button; a disabled one takes the record's
// disabled colour even when skin font colours are off.
template <class B>
TColor TkxMenuButtonCore<B>::PlainFontColor(bool ADown, bool AMouseIn) {
    if (this->Enabled() && !this->FUseSkinFontColor) return this->FDefaultFont->Color();
    if (!this->Enabled()) return this->DisabledFontColor;
    if (ADown && AMouseIn) return this->DownFontColor;
    if (AMouseIn) return this->ActiveFontColor;
    return this->FontColor;
}

// Chooses the source faces for the main and the drop part. A false result means that no face is
// drawn; this version always returns true, while the speed button returns false for its flat idle
// look.
template <class B>
bool TkxMenuButtonCore<B>::PlainStates(bool ADown, bool AMouseIn, TRect& Main, TRect& Drop) {
    if (FTrackButtonMode && FMenuTracked) Main = HotRect(), Drop = PressedRect();
    else if (ADown && AMouseIn) Main = Drop = PressedRect();
    else if (AMouseIn) Main = Drop = HotRect();
    else Main = Drop = NormalRect();
    return true;
}

template <class B>
void TkxMenuButtonCore<B>::DrawMark(TCanvas* C, const TRect& S, bool ADown, bool AMouseIn) {
    TRect s = S;
    const bool pressedOver = ADown && AMouseIn;
    // The arrow moves by 2 pixels right and down while pressed or while the menu is open.
    if (StretchedRecord() && (pressedOver || FMenuTracked)) OffsetRect(s, 2, 2);
    if (!nonEmpty(this->MenuMarkerRect))
        DrawTrackArrowImage(C, s, FMenuTracked ? this->DownFontColor : C->Font()->Color());
    else
        this->DrawMenuMarker(C, s, this->FMouseIn, pressedOver || FMenuTracked);
}

template <class B>
void TkxMenuButtonCore<B>::CreatePlainRecordImage(TBitmap* Bmp, bool ADown, bool AMouseIn) {
    const Integer W = this->Width(), H = this->Height();
    TCanvas* C = Bmp->Canvas();
    TRect main{}, drop{};
    // Without a face or a picture the background is skipped, but caption and mark are still drawn.
    if (PlainStates(ADown, AMouseIn, main, drop) && this->Picture) {
        TBitmap part;
        if (FTrackButtonMode) {
            CreatePlainPart(&part, main, W - kStrip, H);
            C->Draw(0, 0, &part);
            CreatePlainPart(&part, drop, kStrip, H);
            C->Draw(W - kStrip, 0, &part);
        } else {
            CreatePlainPart(&part, main, W, H);
            C->Draw(0, 0, &part);
        }
    }
    TFont* f = C->Font();
    if (this->FUseSkinFont) {
        f->SetName(this->FontName);
        f->SetHeight(this->FontHeight);
        f->SetStyle(this->FontStyle);
    } else {
        f->Assign(this->FDefaultFont.get());
    }
    // Comes after the font is filled in, because Assign would replace the character set along with
    // the rest.
    ApplyCharSet(f, this->FSD, this->FDefaultFont.get());
    f->SetColor(PlainFontColor(ADown, AMouseIn));
    if (this->ShowFocus) this->DrawFocusFrame(C, this->NewClRect);
    TRect content = this->NewClRect;
    content.Right -= kStrip;
    this->DrawContent(C, content, this->FDown, this->FMouseIn);
    // The mark takes its top and bottom from the content area, so arrow and caption share the same
    // vertical range.
    DrawMark(C, Rect(W - kStrip, content.Top, W, content.Bottom), ADown, AMouseIn);
}

// Draws the hot face through the base and copies the pressed drop part over it. Returns false
// without drawing when the menu isn't open, the mode is off or the record lacks a needed rectangle
// or picture, and the caller then draws the ordinary image.
template <class B>
bool TkxMenuButtonCore<B>::CreateTrackedRecordImage(TBitmap* Bmp) {
    if (!(FMenuTracked && FTrackButtonMode && nonEmpty(TrackButtonRect) && nonEmpty(this->DownSkinRect) &&
          this->Picture))
        return false;
    B::CreateButtonImage(Bmp, this->ActiveSkinRect, false, true);
    TRect src = TrackButtonRect;
    // TrackButtonRect is relative to the face. With a pressed face starting at (0, 44), a part
    // (45, 0, 60, 22) is read from (45, 44, 60, 66).
    OffsetRect(src, this->DownSkinRect.Left, this->DownSkinRect.Top);
    // The target is the same rectangle that CanMenuTrack tests for such records, so the pressed
    // look covers the area that opens the menu.
    Bmp->Canvas()->CopyRect(GetNewTrackButtonRect(), this->Picture->Canvas(), src);
    return true;
}

template <class B>
void TkxMenuButtonCore<B>::CreateButtonImage(TBitmap* Bmp, const TRect& R, bool ADown, bool AMouseIn) {
    if (PlainRecord()) {
        CreatePlainRecordImage(Bmp, ADown, AMouseIn);
        return;
    }
    if (CreateTrackedRecordImage(Bmp)) return;
    B::CreateButtonImage(Bmp, R, ADown, AMouseIn);
}

// The template's members are defined in this source file, so a further base class needs its own
// instantiation here or it won't link.
template class TkxMenuButtonCore<TkxSkinButton>;
template class TkxMenuButtonCore<TkxSkinSpeedButton>;

// ---- the windowed menu button ----

KX_PUBLISHED(TkxSkinMenuButton,
             Prop("SkinImagesMenu", &TkxSkinMenuButton::SkinImagesMenu, &TkxSkinMenuButton::SetSkinImagesMenu),
             Prop("UseImagesMenuImage", &TkxSkinMenuButton::UseImagesMenuImage,
                  &TkxSkinMenuButton::SetUseImagesMenuImage),
             Prop("UseImagesMenuCaption", &TkxSkinMenuButton::UseImagesMenuCaption,
                  &TkxSkinMenuButton::SetUseImagesMenuCaption),
             Prop("SkinPopupMenu", &TkxSkinMenuButton::SkinPopupMenu, &TkxSkinMenuButton::SetSkinPopupMenu),
             Prop("TrackButtonMode", &TkxSkinMenuButton::TrackButtonMode, &TkxSkinMenuButton::SetTrackButtonMode),
             Event("OnShowTrackMenu", &TkxSkinMenuButton::OnShowTrackMenu),
             Event("OnHideTrackMenu", &TkxSkinMenuButton::OnHideTrackMenu));

KX_REGISTER_CLASSES(TkxSkinMenuButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinMenuButton)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(WM_CLOSESKINMENU, WMCloseSkinMenuRedraw)
KX_END_MESSAGE_MAP

TkxSkinMenuButton::TkxSkinMenuButton(TComponent* AOwner) : TkxMenuButtonCore(AOwner) {
    // Not one of the plain record names, so the button starts out with the record's own
    // TrackButtonRect.
    FSD.Name = "toolmenubutton";
    // Space opens the menu here, so the push button leaves it alone.
    FSpaceSupport = false;
}

TkxSkinMenuButton::~TkxSkinMenuButton() = default;

// Asks which window is under the pointer, so a button covered by another window there doesn't
// count as hot.
bool TkxSkinMenuButton::MouseOverAfterClose() {
    if (!HandleAllocated()) return false;
    POINT p{};
    GetCursorPos(&p);
    return WindowFromPoint(p) == WindowHandle();
}

// MenuClosed calls this after FMouseIn has been renewed, so the test sees where the pointer is
// now.
void TkxSkinMenuButton::AfterClose() {
    if (!FMouseIn) HideLayer();
}

void TkxSkinMenuButton::WMCloseSkinMenuRedraw(TMessage& Message) { WMCloseSkinMenu(Message); }

void TkxSkinMenuButton::WndProc(TMessage& Message) {
    if (FCanFocused && FSkinPopupMenu && !Designing()) {
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_SPACE) {
            // In track button mode Space doesn't open the menu: the key-down goes on to the base
            // and the key-up below clicks.
            if (!FTrackButtonMode && CanMenuTrack(0, 0)) {
                FMenuTracked = true;
                SetDown(true);
                TrackMenu();
                // Returns at once, as TrackMenu may have freed the button.
                return;
            }
        } else if (Message.Msg == WM_KEYUP && Message.WParam == VK_SPACE && !FMenuTracked) {
            // Without an open menu, releasing Space is the click; the button is let up first.
            SetDown(false);
            ButtonClick();
            return;
        }
        // The push button's Enter key-down has clicked already: once is enough.
    }
    TkxMenuButtonCore::WndProc(Message);
}

// The caption's accelerator opens the menu when the whole button is the menu part and it can take
// the focus. In every other case, track button mode included, the inherited handling decides.
void TkxSkinMenuButton::CMDialogChar(TMessage& Message) {
    if (!FTrackButtonMode && CanMenuTrack(0, 0) && IsAccel(static_cast<Word>(Message.WParam), Caption()) &&
        CanFocus() && FCanFocused) {
        SetFocus();
        FMenuTracked = true;
        SetDown(true);
        TrackMenu();
        // A result of 1 marks the key as handled. After TrackMenu just the caller's message is
        // written, not the button, which may be gone.
        Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinMenuButton>(Message);
}

} // namespace kx
