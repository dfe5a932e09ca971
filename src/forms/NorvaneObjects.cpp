// The frame objects' images and mouse: normal, hot, inactive and pressed
// images cut from the skin's pictures, the morph between normal and hot on
// the skinner's morph timer, and the caption buttons' window commands.
#include <algorithm>
#include <memory>

#include "forms/Norvane.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "bitmap/kxeffbmp.h"
#include "bitmap/kxeffbmpEffects.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Draws the objects of a skinned frame and turns mouse events into hot, pressed and glowing states
// and window commands. Draw picks the skin rectangle for the state. Redraw either draws at once
// through the parent or starts its morph timer, whose steps come back through DoMorphing. Buttons
// add the pressed state, groups and menus on top of the base object, and caption buttons end in
// DoCaptionCommand. The last part steps animations and gives the mouse host its access to
// ObjectList.
bool emptyRect(const TRect& R) { return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0; }


// Cuts R out of Source and scales it to W x H. MorphEffect works on two images, so both are
// brought to the object's size here first.
std::unique_ptr<TkxEffectBmp> effectOf(TBitmap* Source, const TRect& R, Integer W, Integer H) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    SetStretchBltMode(b.Canvas()->Handle(), COLORONCOLOR);
    StretchBlt(b.Canvas()->Handle(), 0, 0, W, H, Source->Canvas()->Handle(), R.Left, R.Top, RectWidth(R),
               RectHeight(R), SRCCOPY);
    return TkxEffectBmp::CreateFromhWnd(b.Handle());
}

// A per-pixel-alpha image over the canvas, stretched to R.
void blendOnto(TCanvas* Cnvs, TkxBitmap* Image, const TRect& R) {
    if (!Cnvs || !Image || Image->Empty() || emptyRect(R)) return;
    // The constant alpha of 255 leaves the blending to the image's own alpha channel. AlphaBlend
    // expects the colours to be premultiplied by that alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(Cnvs->Handle(), R.Left, R.Top, RectWidth(R), RectHeight(R), Image->DC(), 0, 0, Image->Width(),
               Image->Height(), blend);
}

} // namespace

// Right and Bottom are exclusive: in a picture 100 wide, a Right of 100 passes and 101 doesn't.
// The drawing code relies on this to skip a skin rectangle that its picture can't supply.
bool InsidePicture(const TBitmap* B, const TRect& R) {
    return B && !B->Empty() && !R.IsEmpty() && R.Left >= 0 && R.Top >= 0 && R.Right <= B->Width() &&
           R.Bottom <= B->Height();
}

// ---- base ----

void TkxActiveSkinObject::drawPart(TCanvas* Cnvs, TBitmap* Source, const TRect& R) const {
    if (!Cnvs || !InsidePicture(Source, R) || emptyRect(ObjectRect)) return;
    HDC dst = Cnvs->Handle(), src = Source->Canvas()->Handle();
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    // An image of the object's own size is copied as it is; only a different size pays for
    // stretching.
    if (w == RectWidth(R) && h == RectHeight(R)) {
        BitBlt(dst, ObjectRect.Left, ObjectRect.Top, w, h, src, R.Left, R.Top, SRCCOPY);
    } else {
        const int old = SetStretchBltMode(dst, COLORONCOLOR);
        StretchBlt(dst, ObjectRect.Left, ObjectRect.Top, w, h, src, R.Left, R.Top, RectWidth(R), RectHeight(R), SRCCOPY);
        // The canvas belongs to the caller, so its stretch mode is put back.
        SetStretchBltMode(dst, old);
    }
}

// The usual case, with the hot image in ActivePicture. Nothing is drawn when either rectangle
// falls outside its picture.
void TkxActiveSkinObject::drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal,
                                    const TRect& Hot) const {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (!Cnvs || w <= 0 || h <= 0 || !InsidePicture(NormalSource, Normal) || !InsidePicture(ActivePicture, Hot)) return;
    drawMorph(Cnvs, NormalSource, Normal, ActivePicture, Hot);
}

void TkxActiveSkinObject::drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal, TBitmap* HotSource,
                                    const TRect& Hot) const {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (!Cnvs || w <= 0 || h <= 0 || !InsidePicture(NormalSource, Normal) || !InsidePicture(HotSource, Hot)) return;
    auto a = effectOf(NormalSource, Normal, w, h);
    auto b = effectOf(HotSource, Hot, w, h);
    // The mix is made in a, which is then drawn. FMorphKf runs from 0, the normal image, to 1, the
    // hot one.
    MorphEffect(a.get(), b.get(), FMorphKf, MorphKind);
    a->Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
}

// Tells whether a point hits the object. Without a mask the whole rectangle counts; with one, only
// its black pixels do, and a point beyond the mask misses. X and Y index the mask directly, so
// they are relative to its corner.
bool TkxActiveSkinObject::InActiveMask(Integer X, Integer Y) const {
    if (!skinLoaded() || !ActiveMaskPicture || ActiveMaskPicture->Empty()) return true;
    if (X < 0 || Y < 0 || X >= ActiveMaskPicture->Width() || Y >= ActiveMaskPicture->Height()) return false;
    return (ColorToRGB(ActiveMaskPicture->Canvas()->Pixels(X, Y)) & 0xFFFFFF) == 0;
}

// Morphing needs a hot image and a skin with effects switched on. It is off when the parent can
// show the border layer and the skin's layer frame has a full border.
bool TkxActiveSkinObject::EnableMorphing() const {
    if (!Morphing || !Parent || !skinLoaded() || emptyRect(ActiveSkinRect) || !SD->EnableSkinEffects()) return false;
    return !(Parent->CanShowBorderLayer() && SD->LayerFrame && SD->LayerFrame->FullBorder);
}

bool TkxActiveSkinObject::CanMorphing() const { return FMorphKf.Running(Active); }

void TkxActiveSkinObject::SetMorphKf(double Value) { FMorphKf = Value; }

// One step of the morph: moves FMorphKf towards the end that Active asks for and draws the result.
// Parent must be set, which EnableMorphing checks before Redraw starts the timer.
void TkxActiveSkinObject::DoMorphing() {
    FMorphKf.Step(Active);
    Parent->DrawSkinObject(this);
}

// Call it after Active has changed. With morphing the picture changes over the next timer steps,
// otherwise at once.
void TkxActiveSkinObject::Redraw() {
    if (!Parent) return;
    if (EnableMorphing()) Parent->StartMorphing();
    else Parent->DrawSkinObject(this);
}

// The layered border's windows, which would carry the objects, are never
// shown yet, so the object stands where the form's frame puts it.
TRect TkxActiveSkinObject::ScreenRect() const { return Parent ? Parent->ObjectScreenRect(ObjectRect) : ObjectRect; }

// An index of -1 means that the skin has no glow for this object.
bool TkxActiveSkinObject::glowAllowed() const {
    return Parent && skinLoaded() && GlowLayerPictureIndex != -1 && CheckW2KWXP() &&
           SD->ShowCaptionButtonGlowFrames();
}

void TkxActiveSkinObject::showLayerOn(TkxLayerManager* Manager) {
    if (!glowAllowed() || !Manager) return;
    TBitmap* glow = SD->ActivePicture(GlowLayerPictureIndex);
    if (!glow || glow->Empty()) return;
    TBitmap* mask = SD->ActivePicture(GlowLayerMaskPictureIndex);
    const TRect r = ScreenRect();
    // The offsets move the glow up and to the left of the object: an object at left 100 with an
    // offset of 8 gets its glow at 92.
    Manager->Show(r.Left - GlowLayerOffsetX, r.Top - GlowLayerOffsetY, glow, mask, GlowLayerAlphaBlendValue);
}

void TkxActiveSkinObject::hideLayerOn(TkxLayerManager* Manager) {
    // Goes by the same test as showing, so an object without a glow never hides the one another
    // object has put up.
    if (glowAllowed() && Manager) Manager->Hide();
}

void TkxActiveSkinObject::ShowLayer() { showLayerOn(Parent ? Parent->GetLayerManager() : nullptr); }

void TkxActiveSkinObject::HideLayer() { hideLayerOn(Parent ? Parent->GetLayerManager() : nullptr); }

void TkxActiveSkinObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!skinLoaded()) return;
    // An inactive form comes first: its image beats the hot and the morphing look, but only for an
    // enabled object whose skin has such an image.
    if (Enabled && Parent && !Parent->GetFormActive() && !emptyRect(InActiveSkinRect)) {
        drawPart(Cnvs, ActivePicture, InActiveSkinRect);
        return;
    }
    TBitmap* normal = SkinRectInAPicture ? ActivePicture : Picture;
    // A running morph has to be tested before the plain hot image, or the object would jump to its
    // end state.
    if (morphRunning()) {
        drawMorph(Cnvs, normal, SkinRect, ActiveSkinRect);
        return;
    }
    if (Active && !emptyRect(ActiveSkinRect)) {
        drawPart(Cnvs, ActivePicture, ActiveSkinRect);
        return;
    }
    // With UpDate false, a normal image that lies in Picture is not drawn; one cut from
    // ActivePicture always is.
    if (!UpDate && !SkinRectInAPicture) return;
    drawPart(Cnvs, normal, SkinRect);
}

void TkxActiveSkinObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    if (Parent && Parent->OnMouseDownEvent) Parent->OnMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

void TkxActiveSkinObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    // The event comes only when the pointer is still on the object, so releasing after dragging
    // off raises none.
    if (FMouseIn && Parent && Parent->OnMouseUpEvent) Parent->OnMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TkxActiveSkinObject::MouseMove(Integer X, Integer Y) {
    if (Parent && Parent->OnMouseMoveEvent) Parent->OnMouseMoveEvent(IDName, X, Y, ObjectRect);
}

void TkxActiveSkinObject::MouseEnter() {
    // The flags are set before Redraw because both Draw and the morph read Active.
    FMouseIn = Active = true;
    if (!emptyRect(ActiveSkinRect)) Redraw();
    if (Parent && Parent->OnMouseEnterEvent) Parent->OnMouseEnterEvent(IDName);
    ShowLayer();
}

void TkxActiveSkinObject::MouseLeave() {
    FMouseIn = Active = false;
    if (!emptyRect(ActiveSkinRect)) Redraw();
    if (Parent && Parent->OnMouseLeaveEvent) Parent->OnMouseLeaveEvent(IDName);
    HideLayer();
}

// The object has no image of its own; what it shows is up to the application's paint handler.
void TkxUserObject::Draw(TCanvas* Cnvs, bool) {
    if (Parent && Parent->OnPaintEvent) Parent->OnPaintEvent(IDName, Cnvs, ObjectRect);
}

// ---- buttons ----

void TkxSkinButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!skinLoaded()) return;
    // A disabled button without a disabled image falls through to its ordinary look.
    if (!Enabled && !emptyRect(DisableSkinRect)) {
        drawPart(Cnvs, ActivePicture, DisableSkinRect);
        return;
    }
    // A plain button looks pressed only while the pointer is on it; a grouped one keeps the
    // pressed look wherever the pointer is.
    if (FDown && !emptyRect(DownRect) && (GroupIndex != -1 || FMouseIn)) {
        drawPart(Cnvs, ActivePicture, DownRect);
        return;
    }
    TkxActiveSkinObject::Draw(Cnvs, UpDate);
}

// A button held down by its menu stays as it is until the menu closes.
bool TkxSkinButtonObject::CanMorphing() const {
    if (MenuItem && FDown) return false;
    return TkxActiveSkinObject::CanMorphing();
}

// Buttons with a menu glow on a separate manager, which SkinMenuClose hides. A button that gains
// or loses its MenuItem while glowing therefore switches managers.
TkxLayerManager* TkxSkinButtonObject::layerManager() const {
    if (!Parent) return nullptr;
    return MenuItem ? Parent->GetMenuLayerManager() : Parent->GetLayerManager();
}

void TkxSkinButtonObject::ShowLayer() { showLayerOn(layerManager()); }

void TkxSkinButtonObject::HideLayer() { hideLayerOn(layerManager()); }

// Sets the pressed state and draws it. Pressing also releases the other button of the group. The
// path depends on MenuItem and on whether the skin has a down image.
void TkxSkinButtonObject::SetDown(bool Value) {
    FDown = Value;
    const bool hasDown = !emptyRect(DownRect);
    // A menu button without a down image shows its hot image instead, and keeps it for as long as
    // it is down.
    if (MenuItem && !hasDown) {
        if (Value) {
            FMouseIn = Active = true;
            // Jumps to the end of the morph, so the press shows the full hot image at once and
            // doesn't fade in.
            if (EnableMorphing()) SetMorphKf(1);
            if (Parent) Parent->DrawSkinObject(this);
        } else {
            if (Parent) Parent->DrawSkinObject(this);
            if (EnableMorphing()) Redraw();
        }
    }
    if (!hasDown) {
        if (Value) releaseGroup();
        return;
    }
    if (Value) {
        if (EnableMorphing()) SetMorphKf(1);
        if (Parent) Parent->DrawSkinObject(this);
        releaseGroup();
    } else {
        // A grouped or menu button comes up without regard to the pointer, so it drops the hot
        // state here. A plain button keeps Active and returns to its hot image.
        if (GroupIndex != -1 || MenuItem) Active = false;
        // The up state is drawn at once at the present morph position, and Redraw then lets the
        // timer take it from there.
        if (EnableMorphing() && Parent) Parent->DrawSkinObject(this);
        Redraw();
    }
}

// The menu engine returns at once and the menu runs on its own windows; it
// tells the skinner when it closes, which then lets the button up.
void TkxSkinButtonObject::TrackMenu() {
    // An item without sub-items opens nothing, so a caller needn't check for one.
    if (!Parent || !MenuItem || MenuItem->Count() == 0) return;
    // Other objects' glows go before this button's own is shown, since ShowLayer would otherwise
    // be undone by the hiding.
    Parent->HideObjectLayers();
    if (FMouseIn) ShowLayer();
    Parent->TrackObjectMenu(this, ScreenRect(), MenuItem, FPopupUp);
}

// Stops after the first button found, because each press in a group releases its predecessor and
// so leaves at most one down. SetDown(false) doesn't come back here, so there is no recursion.
void TkxSkinButtonObject::releaseGroup() {
    if (GroupIndex == -1 || !Parent) return;
    for (auto& o : Parent->ObjectList) {
        auto* b = dynamic_cast<TkxSkinButtonObject*>(o.get());
        if (b && b != this && b->IDName != IDName && b->GroupIndex == GroupIndex && b->FDown) {
            b->SetDown(false);
            return;
        }
    }
}

void TkxSkinButtonObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    if (!Enabled) return;
    // A button that is already down ignores the press, so a click on the chosen button of a group
    // doesn't release it.
    if (Button == mbLeft && !FDown) {
        SetDown(true);
        TrackMenu();
    }
    TkxActiveSkinObject::MouseDown(X, Y, Button);
}

void TkxSkinButtonObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    if (!Enabled) return;
    // Only a plain button comes up with the mouse. A menu button waits for SkinMenuClose, a
    // grouped one for releaseGroup.
    if (Button == mbLeft && FDown && !MenuItem && GroupIndex == -1) SetDown(false);
    TkxActiveSkinObject::MouseUp(X, Y, Button);
}

void TkxSkinButtonObject::MouseEnter() {
    FMouseIn = Active = true;
    const bool hasDown = !emptyRect(DownRect);
    if (!FDown || !hasDown) {
        if (!emptyRect(ActiveSkinRect)) Redraw();
        // A menu button's glow is shown here only if it isn't already held down with its pressed
        // image; other buttons get theirs at the end of the method.
        if (MenuItem) ShowLayer();
    } else if (GroupIndex == -1 && Parent) {
        // The pointer has come back to a plain button still held down, so its pressed image is
        // drawn again.
        Parent->DrawSkinObject(this);
    }
    if (Parent && Parent->OnMouseEnterEvent) Parent->OnMouseEnterEvent(IDName);
    if (!MenuItem) ShowLayer();
}

void TkxSkinButtonObject::MouseLeave() {
    FMouseIn = false;
    const bool hasDown = !emptyRect(DownRect);
    if (MenuItem && FDown && !hasDown) {
        // The hot state ends without a redraw, so the button keeps its look on the screen while
        // its menu is open.
        Active = false;
    } else if (!(FDown && hasDown && (MenuItem || GroupIndex != -1))) {
        Active = false;
        // A button left while pressed fades from the full hot image and not from wherever the
        // morph stood before the press.
        if (EnableMorphing() && FDown) SetMorphKf(1);
        // A plain button with a down image must be drawn even without a hot image, or the pressed
        // look would stay after the pointer has gone.
        if (!emptyRect(ActiveSkinRect) || (hasDown && GroupIndex == -1)) Redraw();
        if (MenuItem) HideLayer();
    }
    if (Parent && Parent->OnMouseLeaveEvent) Parent->OnMouseLeaveEvent(IDName);
    if (!MenuItem) HideLayer();
}

// ---- the caption's menu button ----

void DrawThreePartAlpha(TkxBitmap& Dest, TkxBitmap* Image, Integer LeftOffset, Integer RightOffset) {
    // Keeps both ends of Image at their width and stretches the middle. An image 30 wide with
    // offsets of 10 drawn 50 wide puts its ends at 0 to 10 and 40 to 50, and source columns 10 to
    // 20 fill 10 to 40.
    Dest.SetAlphaBlend(true);
    Dest.Clear(0);
    if (!Image || Image->Empty()) return;
    const Integer w = Dest.Width(), h = Dest.Height();
    const Integer iw = Image->Width(), ih = Image->Height();
    // The right end gets only what the left end leaves, so offsets larger than the image can't
    // overlap.
    const Integer l = std::clamp<Integer>(LeftOffset, 0, iw), r = std::clamp<Integer>(RightOffset, 0, iw - l);
    // In a target narrower than both ends the left one goes first. At a width of 15 with ends of
    // 10, the left keeps 10, the right gets its last 5 columns and the middle is dropped.
    const Integer lw = std::min(l, w), rw = std::min(r, w - lw);
    Image->Draw(&Dest, Rect(0, 0, lw, h), Rect(0, 0, lw, ih));
    if (rw > 0) Image->Draw(&Dest, Rect(w - rw, 0, w, h), Rect(iw - rw, 0, iw, ih));
    if (w - lw - rw > 0 && iw - l - r > 0) Image->Draw(&Dest, Rect(lw, 0, w - rw, h), Rect(l, 0, iw - r, ih));
}

void TkxSkinCaptionMenuButton::CreateMaskBuffer() {
    if (!Parent || !ActiveMaskPicture || ActiveMaskPicture->Empty()) return;
    const Integer w = Parent->MenuButtonWidth();
    // The buffer depends only on the button's width, so it is made again only when that changes.
    if (w <= 0 || FActiveMaskBuffer->Width() == w) return;
    const Integer mw = ActiveMaskPicture->Width(), mh = ActiveMaskPicture->Height();
    CreateHSkinImage(LeftOffset, RightOffset, FActiveMaskBuffer.get(), ActiveMaskPicture, Rect(0, 0, mw, mh), w,
                     mh, false);
}

// Tests against the mask widened to the button, not the skin's own. That buffer is made while
// drawing, so with a mask in the skin no point hits before the first draw.
bool TkxSkinCaptionMenuButton::InActiveMask(Integer X, Integer Y) const {
    if (!skinLoaded() || !ActiveMaskPicture || ActiveMaskPicture->Empty()) return true;
    TBitmap* m = FActiveMaskBuffer.get();
    if (m->Empty() || X < 0 || Y < 0 || X >= m->Width() || Y >= m->Height()) return false;
    return (ColorToRGB(m->Canvas()->Pixels(X, Y)) & 0xFFFFFF) == 0;
}

// Repaints the whole non-client area and not just the button, so this button has no morph.
void TkxSkinCaptionMenuButton::Redraw() {
    if (Parent) Parent->UpDateFormNC();
}

void TkxSkinCaptionMenuButton::MouseEnter() {
    // The items are fetched afresh on every entry, so a menu changed in the meantime is picked up
    // before a press can open it.
    auto* menu = Parent ? dynamic_cast<TPopupMenu*>(Parent->MenuButtonPopupMenu()) : nullptr;
    MenuItem = menu ? menu->Items() : nullptr;
    // The skinner forgets the items when the menu goes.
    if (MenuItem) MenuItem->FreeNotification(Parent);
    TkxSkinButtonObject::MouseEnter();
}

void TkxSkinCaptionMenuButton::Draw(TCanvas* Cnvs, bool) { DrawAlpha(Cnvs, nullptr); }

// The state's image cut in three (ends kept, middle stretched to the
// button's width) and, in ClRect widened with it, the skinner's image and
// caption for the menu button.
void TkxSkinCaptionMenuButton::DrawAlpha(TCanvas* Cnvs, TkxBitmap*) {
    // The width comes from the object and the height from the skin's image, so the image is
    // stretched sideways only.
    const Integer w = RectWidth(ObjectRect), h = RectHeight(SkinRect);
    if (!Cnvs || !Parent || w <= 0 || h <= 0) return;
    CreateMaskBuffer();
    TkxBitmap* image = FAlphaInActiveImage;
    TColor colour = InActiveFontColor;
    // Pressed beats hot, and hot beats the state of the form, so a button under the pointer is hot
    // on an inactive form too.
    if (FDown) {
        image = FAlphaDownImage;
        colour = DownFontColor;
    } else if (FMouseIn) {
        image = FAlphaActiveImage;
        colour = ActiveFontColor;
    } else if (Parent->FormActive()) {
        image = FAlphaNormalImage;
        colour = FontColor;
    }
    // A record without the state's image draws nothing for it.
    if (!image || image->Empty()) return;
    TkxBitmap b;
    b.SetSize(w, h);
    DrawThreePartAlpha(b, image, LeftOffset, RightOffset);
    TCanvas* c = b.Canvas();
    c->Font()->SetName(FontName);
    c->Font()->SetHeight(FontHeight);
    c->Font()->SetColor(colour);
    c->Font()->SetStyle(FontStyle);
    TRect text = ClRect;
    // ClRect is given for the image's own width. If that is 60 and the button is 100 wide, the
    // text area reaches 40 further to the right.
    text.Right += w - RectWidth(SkinRect);
    DrawImageAndTextWithAlpha(c, text, Parent->MenuButtonMargin(), Parent->MenuButtonSpacing(), blGlyphLeft,
                              Parent->MenuButtonCaption(), Parent->MenuButtonImageIndex(),
                              Parent->MenuButtonImageList(), false, Parent->FormActive(), false, 0);
    blendOnto(Cnvs, &b, Rect(ObjectRect.Left, ObjectRect.Top, ObjectRect.Right, ObjectRect.Top + h));
}

// ---- caption buttons ----

bool TkxSkinStdButtonObject::RestoreState() const {
    if (!Parent) return false;
    switch (Command) {
        case cmMaximize: return Parent->WindowState() == wsMaximized;
        // The main form is left out, so its minimize button keeps the plain image even when it is
        // minimized.
        case cmMinimize: return Parent->WindowState() == wsMinimized && Application()->MainForm() != Parent->FForm;
        case cmRollUp: return Parent->FRollUpState();
        default: return false;
    }
}

// True when the system-menu button shows the form's icon in place of a skin image. Such a button
// has no hot, pressed or glowing look, so most overrides turn away early on this test.
bool TkxSkinStdButtonObject::IconButton() const {
    return Command == cmSysMenu && Parent && Parent->ShowIcon() && SkinRectInAPicture;
}

bool TkxSkinStdButtonObject::InActiveMask(Integer X, Integer Y) const {
    // The icon isn't cut from the skin, so the skin's mask doesn't apply and the whole rectangle
    // can be clicked.
    return IconButton() || TkxSkinButtonObject::InActiveMask(X, Y);
}

bool TkxSkinStdButtonObject::CanMorphing() const { return !IconButton() && TkxSkinButtonObject::CanMorphing(); }

void TkxSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    // Without a skin the built-in look is drawn; the skin's rectangles mean nothing then.
    if (!FSkinSupport) {
        DefaultDraw(Cnvs);
        return;
    }
    if (!skinLoaded()) return;
    if (IconButton()) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        FMorphKf = 0;
        return;
    }
    const bool restore = RestoreState();
    // The base class handles disabled buttons and the inactive look. A button in its restore state
    // goes on below, as it has its own inactive image.
    if (!Enabled || (Parent && !Parent->GetFormActive() && !emptyRect(InActiveSkinRect) && !restore)) {
        TkxSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    // Without a restore image the button keeps its ordinary images even while its command would
    // restore.
    if (!restore || emptyRect(RestoreRect)) {
        // The system-menu button stays pressed while its menu is open, though the pointer has
        // moved to the menu; the base class would want the pointer on it.
        if (Command == cmSysMenu && FDown && !emptyRect(DownRect)) drawPart(Cnvs, ActivePicture, DownRect);
        else TkxSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    if (Parent && !Parent->FormActive() && !emptyRect(RestoreInActiveRect)) {
        drawPart(Cnvs, ActivePicture, RestoreInActiveRect);
    } else if (FDown && FMouseIn && !emptyRect(RestoreDownRect)) {
        drawPart(Cnvs, ActivePicture, RestoreDownRect);
    } else if (EnableMorphing() && !emptyRect(RestoreActiveRect) && (Active ? FMorphKf != 1 : FMorphKf != 0)) {
        // Reached only while the morph is under way: a hot button until FMorphKf is 1, any other
        // until it is 0. After that the plain copy below takes over.
        drawMorph(Cnvs, ActivePicture, RestoreRect, RestoreActiveRect);
    } else {
        drawPart(Cnvs, ActivePicture, Active && !emptyRect(RestoreActiveRect) ? RestoreActiveRect : RestoreRect);
    }
}

// The built-in frame's buttons: a flat face, framed while hot or pressed,
// and the command's glyph of 10 x 8 in the middle.
void TkxSkinStdButtonObject::DefaultDraw(TCanvas* Cnvs) {
    if (!Cnvs || !Parent) return;
    if (Command == cmSysMenu && Parent->ShowIcon()) {
        Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
        return;
    }
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (w <= 0 || h <= 0) return;
    // Face and glyph are put together off screen and copied in one go, which avoids flicker.
    TBitmap b;
    b.SetSize(w, h);
    TCanvas* c = b.Canvas();
    SkinRenderer().CaptionButton(c, FaceState(FDown && FMouseIn, FMouseIn), Rect(0, 0, w, h));
    // Half the glyph is taken from the button's middle. In a button of 20 x 18 the glyph starts at
    // (5, 5) and ends at (15, 13).
    const Integer x = w / 2 - 5, y = h / 2 - 4;
    const TColor colour = Enabled ? clBtnText : clBtnShadow;
    switch (Command) {
        case cmClose: DrawCloseImage(c, x, y, colour); break;
        case cmMaximize:
            if (Parent->WindowState() == wsMaximized) DrawRestoreImage(c, x, y, colour);
            else DrawMaximizeImage(c, x, y, colour);
            break;
        case cmMinimize:
            if (Parent->WindowState() == wsMinimized) DrawRestoreImage(c, x, y, colour);
            else DrawMinimizeImage(c, x, y, colour);
            break;
        case cmSysMenu: DrawSysMenuImage(c, x, y, colour); break;
        case cmRollUp:
            if (Parent->FRollUpState()) DrawRestoreRollUpImage(c, x, y, colour);
            else DrawRollUpImage(c, x, y, colour);
            break;
        case cmMinimizeToTray: DrawMTImage(c, x, y, colour); break;
        case cmDefault: break;
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

void TkxSkinStdButtonObject::DrawAlpha(TCanvas* Cnvs, TkxBitmap*) {
    if (!Cnvs || !Parent) return;
    if (Command == cmSysMenu && Parent->ShowIcon()) {
        if (Parent->GetIsAlphaIcon()) {
            Parent->DrawFormIcon(Cnvs, ObjectRect.Left, ObjectRect.Top);
            return;
        }
        Integer w = 0, h = 0;
        TkxNorvane::GetIconSize(w, h);
        if (w <= 0 || h <= 0) return;
        TkxBitmap icon;
        icon.SetSize(w, h);
        // An icon without alpha has nothing to blend with, so the bitmap is filled with the key
        // colour first, and what the icon leaves uncovered is then drawn as transparent.
        icon.Clear(kxTransparentKey);
        HICON handle = Parent->GetIcon();
        if (handle) DrawIconEx(icon.DC(), 0, 0, handle, 0, 0, 0, nullptr, DI_NORMAL);
        icon.SetTransparent(true);
        icon.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
        return;
    }
    const bool restore = RestoreState();
    // A skin may lack a restore image; the plain one then stands in for it.
    auto pick = [&](TkxBitmap* Plain, TkxBitmap* Restore) { return restore && Restore ? Restore : Plain; };
    TkxBitmap* image = nullptr;
    // The active set also serves an inactive form when the skin has no inactive image.
    if (Parent->FormActive() || emptyRect(InActiveSkinRect)) {
        if (FDown && !emptyRect(DownRect) && (Command == cmSysMenu || FMouseIn))
            image = pick(FAlphaDownImage, FAlphaRestoreDownImage);
        else if (FMouseIn && !emptyRect(ActiveSkinRect))
            image = pick(FAlphaActiveImage, FAlphaRestoreActiveImage);
        else
            image = pick(FAlphaNormalImage, FAlphaRestoreNormalImage);
    } else {
        image = pick(FAlphaInActiveImage, FAlphaInActiveRestoreImage);
    }
    blendOnto(Cnvs, image, ObjectRect);
}

void TkxSkinStdButtonObject::ShowLayer() {
    if (IconButton()) return;
    // A button in its inactive look doesn't glow. HideLayer makes the same test, so the two must
    // be changed together.
    if (Parent && !Parent->FormActive() && !emptyRect(InActiveSkinRect) && FSkinSupport) return;
    TkxSkinButtonObject::ShowLayer();
}

void TkxSkinStdButtonObject::HideLayer() {
    if (IconButton()) return;
    if (Parent && !Parent->FormActive() && !emptyRect(InActiveSkinRect) && FSkinSupport) return;
    TkxSkinButtonObject::HideLayer();
}

void TkxSkinStdButtonObject::DblClick() {
    if (Command == cmSysMenu && Parent) Parent->FForm->Close();
}

void TkxSkinStdButtonObject::MouseDown(Integer, Integer, TMouseButton Button) {
    if (!Enabled || Button != mbLeft || FDown || !Parent) return;
    // The menu is built on each press to fit the present window state. It must be set before
    // SetDown, which takes another path for a button with a menu.
    if (Command == cmSysMenu) MenuItem = Parent->GetSystemMenu();
    if (!IconButton()) SetDown(true);
    if (Command == cmSysMenu) TrackMenu();
}

void TkxSkinStdButtonObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    // Read before anything else, because the command drops the hot object and the release may
    // change the flags too. A release after dragging off runs nothing.
    const bool run = Active && Button == mbLeft;
    if (Command == cmClose) {
        // Close is the one command that runs after the release, so the button is not touched again
        // once the form begins to close.
        TkxSkinButtonObject::MouseUp(X, Y, Button);
        if (run) DoCommand();
        return;
    }
    // The command may free nothing but change the frame; the release still
    // belongs to this button.
    if (run) DoCommand();
    if (!IconButton()) TkxSkinButtonObject::MouseUp(X, Y, Button);
}

void TkxSkinStdButtonObject::MouseEnter() {
    if (Command != cmDefault) {
        const bool restore = (Command == cmRollUp && Parent && Parent->FRollUpState()) ||
                             (Command == cmMinimize && Parent && Parent->WindowState() == wsMinimized) ||
                             (Command == cmMaximize && Parent && Parent->WindowState() == wsMaximized);
        // The hint follows what a click would do now. FTempHint brings the ordinary text back once
        // the window has left that state.
        Hint = !RestoreHint.empty() && restore ? RestoreHint : FTempHint;
    }
    if (!IconButton()) TkxSkinButtonObject::MouseEnter();
}

void TkxSkinStdButtonObject::MouseLeave() {
    if (!IconButton()) TkxSkinButtonObject::MouseLeave();
}

// Glow may be null, for a caller without a frame object. With non-client support the glow is
// hidden before the window changes its size, since it stands at the button's old place.
void ToggleMaximized(TkxNorvane& N, TkxActiveSkinObject* Glow) {
    if (Glow && N.SupportNCArea()) Glow->HideLayer();
    N.SetWindowState(N.WindowState() == wsMaximized ? wsNormal : wsMaximized);
}

// A form drawn as one picture has no minimised tile to restore from.
void ToggleMinimized(TkxNorvane& N, TkxActiveSkinObject* Glow) {
    if (!N.SupportNCArea()) {
        N.SetWindowState(wsMinimized);
        return;
    }
    if (Glow) Glow->HideLayer();
    N.SetWindowState(N.WindowState() == wsMinimized ? wsNormal : wsMinimized);
}

// The hot object is dropped first: the command may take the form away from
// under the pointer.
bool DoCaptionCommand(TkxNorvane& N, TStdCommand Command, TkxActiveSkinObject* Glow) {
    // True means that the command was carried out here; for cmSysMenu and cmDefault the caller
    // gets false.
    switch (Command) {
        case cmClose:
            // The point (-1, -1) lies outside the objects, so the hot one is left.
            N.TestActive(-1, -1, false);
            N.FForm->Close();
            return true;
        case cmMaximize:
            N.TestActive(-1, -1, false);
            ToggleMaximized(N, Glow);
            return true;
        case cmMinimize:
            N.TestActive(-1, -1, false);
            if (N.AlwaysMinimizeToTray()) N.MinimizeToTray();
            else ToggleMinimized(N, Glow);
            return true;
        // Rolling up keeps the hot object, as the caption stays where it is.
        case cmRollUp: N.SetRollUpState(!N.FRollUpState()); return true;
        case cmMinimizeToTray:
            N.TestActive(-1, -1, false);
            N.MinimizeToTray();
            return true;
        case cmSysMenu:
        case cmDefault: return false;
    }
    return false;
}

void TkxSkinStdButtonObject::DoMax() { ToggleMaximized(*Parent, this); }

void TkxSkinStdButtonObject::DoMin() { ToggleMinimized(*Parent, this); }

// The system-menu button opens its menu on the press, not here.
void TkxSkinStdButtonObject::DoCommand() {
    if (Parent) DoCaptionCommand(*Parent, Command, this);
}

// ---- animations ----

void TkxSkinAnimateObject::SetFrame(Integer N) {
    // Frames run from 1 to CountFrames and wrap in the present direction: with 8 frames, 9 becomes
    // 1 going forwards and 0 becomes 8 going backwards.
    if (Increment) FFrame = N > CountFrames ? 1 : N;
    else FFrame = N < 1 ? CountFrames : N;
    if (Parent) Parent->DrawSkinObject(this);
}

void TkxSkinAnimateObject::ChangeFrame() {
    // Each call adds 25 until TimerInterval is reached. With an interval of 100, FInc goes 25, 50,
    // 75, 100 and every fourth call shows a new frame.
    if (FInc < TimerInterval) {
        FInc += 25;
        return;
    }
    if (Increment) {
        SetFrame(FFrame + 1);
        // A forward run without Cycle ends at the last frame. A backward run ends at frame 1
        // whatever Cycle says, which is how a closing menu button comes to rest.
        if (!Cycle && FFrame == CountFrames) Active = false;
    } else {
        SetFrame(FFrame - 1);
        if (FFrame == 1) Active = false;
    }
    FInc = 25;
}

// Connects the mouse host to the skinner. The callbacks keep a plain pointer to N, so the host
// must not be used after N is gone.
void BindFrameObjectHost(TkxFrameObjectHost& Host, TkxNorvane& N) {
    TkxNorvane* n = &N;
    Host.ItemAt = [n](Integer I) -> TkxActiveSkinObject* {
        // An index that is no longer valid gives null, as the host may still hold one from before
        // objects were removed.
        return I >= 0 && size_t(I) < n->ObjectList.size() ? n->ObjectList[size_t(I)].get() : nullptr;
    };
    Host.OnLeave = [n](TkxActiveSkinObject& O) {
        // MouseLeave runs application handlers, which may destroy the skinner. The token is taken
        // beforehand, and false tells the host that it is gone.
        std::weak_ptr<bool> alive = n->Alive();
        if (O.Enabled && O.Visible) O.MouseLeave();
        return !alive.expired();
    };
    Host.OnEnter = [n](TkxActiveSkinObject& O) {
        std::weak_ptr<bool> alive = n->Alive();
        // A disabled or hidden object isn't entered, yet the callback still reports that the
        // skinner is alive.
        if (O.Enabled && O.Visible) O.MouseEnter();
        return !alive.expired();
    };
    Host.OnHint = [n](TkxActiveSkinObject& O, bool Show) {
        if (!n->ShowObjectHint() || !n->SkinHint() || O.Hint.empty()) return;
        if (!Show) n->HideObjectHint();
        // An inactive form shows its objects hot but no hints.
        else if (n->FormActive()) n->ShowObjectHintText(O.Hint);
    };
}

} // namespace kx
