// A skinned form's show and hide, its fade-in on the form's timer 1, the
// activation of its frame and the frame, region and cached bounds kept in
// step with its size and position.
#include <algorithm>

#include "platform/rtl/Scope.h"
#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Takes a skinned form through showing, activation, moving and sizing while its cached bounds,
// region and border layer follow. ShowWindowWork makes the window layered and fully transparent
// and starts the timer; FadeInWork ends that state by stopping the timer and raising the opacity.
// WindowPosChangedWork and SizingWork store the bounds that the region and border layer are then
// built from, with FSizing and FBorderLayerChangeSize deciding which of them supplies the size.
// NCActivateWork records the activity first, and FormChangeActive passes it on to captions and
// event handlers.
void TkxNorvane::setLayered(bool On) {
    HWND wnd = FForm->WindowHandle();
    const LONG_PTR ex = GetWindowLongPtr(wnd, GWL_EXSTYLE);
    SetWindowLongPtr(wnd, GWL_EXSTYLE, On ? ex | WS_EX_LAYERED : ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

bool TkxNorvane::fades() const {
    return FAlphaBlend || FAlphaBlendAnimation || (FSD && FSD->AnimationForAllWindows());
}

// ---- activation ----

void TkxNorvane::FormChangeActive(bool ARedraw) {
    const bool active = GetFormActive();
    if (!active)
        for (Integer i = 0; i < FQuickButtons->Count(); ++i) {
            TkxQuickButtonItem* q = FQuickButtons->Items(i);
            // An inactive form must not keep a quick button looking hot or pressed.
            q->Active = q->Down = false;
        }
    // A redraw in the same state must not start the caption's animation
    // over: only a real change of activity plays it.
    const bool changed = active != OldActive;
    for (auto& o : ObjectList) {
        auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get());
        if (!c) continue;
        if (ARedraw && CanObjectTest(c->RollUp)) {
            c->Active = active;
            if (changed && c->EnableAnimation()) {
                c->StartAnimation(active);
                // The timer is needed only when the animation did not finish at once; a frame of 0
                // after the start leaves nothing to step through.
                if (c->CurrentFrame != 0) AnimateTimer->SetEnabled(true);
            }
            // On a non-client frame, a caption without an active picture part of its own has
            // nothing to redraw here, as the frame already shows it.
            if (!FSupportNCArea || (RectWidth(c->ActiveSkinRect) > 0 && RectHeight(c->ActiveSkinRect) > 0))
                c->Redraw();
        } else if (c->Morphing) {
            // Without a redraw the morph goes straight to its end value, 1 for active and 0 for
            // inactive, so no half-way state is left over.
            c->SetMorphKf(active ? 1.0 : 0.0);
        }
    }
    // Stored only after the loop, which compares against the former state. The events below fire
    // on each call, even when the activity did not change, so handlers must bear repeats.
    OldActive = active;
    if (active && OnActivate) OnActivate(this);
    else if (!active && OnDeActivate) OnDeActivate(this);
}

// The system never draws its own activation of a skinned frame: only an
// MDI child (and an MDI main form before the desktop window manager) lets
// the previous procedure see the message.
void TkxNorvane::NCActivateWork(TMessage& Message) {
    // From here WindowPosChangedWork stops taking the window's size until the flag is set again,
    // and treats position changes as plain moves.
    FBorderLayerChangeSize = false;
    if (SkinMenu->Visible) SkinMenu->Hide();
    FLayerManager->Hide();
    FMenuLayerManager->Hide();
    FFormActive = Message.WParam != 0;
    if (!FFormActive) TestActive(-1, -1, false);
    HWND h = FForm->WindowHandle();
    if ((isMDIForm() && !FIsVistaOS) || (isMDIChild() && FForm->Visible())) {
        if (isMDIChild() && FIsVistaOS) {
            // With redraw off, the previous procedure can do its activation without drawing a
            // caption of its own; the full redraw after it then shows the skinned frame and the
            // children.
            SendMessage(h, WM_SETREDRAW, 0, 0);
            CallOldWindowProc(Message);
            SendMessage(h, WM_SETREDRAW, 1, 0);
            RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        } else {
            CallOldWindowProc(Message);
            if (isMDIChild()) FForm->Repaint();
        }
    } else {
        // A result of TRUE lets the system go on with a deactivation; FALSE would prevent it.
        Message.Result = 1;
    }
    if (isMaximizedMDIChild() || FForm->BorderStyle() == bsNone) {
        // No frame of its own is visible in these cases, so the objects only take the new state
        // without drawing.
        FormChangeActive(false);
    } else {
        // The frame is painted before the captions change, so that their redraw or first animation
        // step lands on top of it and is not painted over.
        SendMessage(h, WM_NCPAINT, 0, 0);
        FormChangeActive(true);
    }
    // A maximised child shows in the main form's frame, which therefore has to be updated when the
    // child's activity changes.
    if (isMaximizedMDIChild())
        if (TForm* main = Application()->MainForm(); main && main != FForm)
            if (TkxNorvane* n = GetNorvaneComponent(main)) n->UpDateFormNC();
    if (FClientInActiveEffect && FForm->Visible()) {
        if (FFormActive) HideClientInActiveEffect();
        else ShowClientInActiveEffect();
    }
    if (isMDIChild()) {
        CheckMDIMainMenu();
        CheckMDIBar();
        UpDateChildActiveInMenu();
    }
    if (FForm->Visible() && CanShowBorderLayer()) FBorderLayer->SetActive(FFormActive, true);
    else if (!FForm->Visible() && FForm->Tag() != kxTrayRestoreTag && CanShowBorderLayer()) FBorderLayer->Hide();
}

// ---- size and position ----

// A new region changes the frame, and the system sizes a maximised or
// minimised window again on a frame change: the size that comes of our own
// region is already the one the region was cut for.
void TkxNorvane::ResizeWork() {
    if (FInResizeWork) return;
    // The scoped value puts the flag back on each way out, including the early returns below.
    TScopedValue inWork(FInResizeWork, true);
    if (!FSkinSupport) {
        if (FSupportNCArea) {
            SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
            CreateNewRegion(true);
        }
        return;
    }
    if (!FSD) return;
    if (FSupportNCArea) {
        // Below the minimum size neither the region nor the border layer is touched; both keep the
        // shape of the last valid size.
        if (FSkinnableForm && FFormWidth >= GetMinWidth() && FFormHeight >= GetMinHeight()) {
            // While the flag is set, the cached bounds are the ones WindowPosChangedWork has just
            // stored, so the layer takes them instead of asking the form.
            if (CanShowBorderLayer() && FBorderLayerChangeSize)
                FBorderLayer->SetBoundsWithForm3(FFormLeft, FFormTop, FFormWidth, FFormHeight);
            else if (CanShowBorderLayer())
                FBorderLayer->SetBoundsWithForm();
            CreateNewForm(true);
        }
        return;
    }
    if (FRollUpState()) return;
    const TRect c = FForm->ClientRect();
    // A picture form that cannot scale is cut again only when its client matches the picture
    // exactly, since the unscaled mask fits no other size.
    if (CanScale() || (c.Width() == FSD->FPicture->Width() && c.Height() == FSD->FPicture->Height())) {
        if (CanShowBorderLayer()) FBorderLayer->SetBoundsWithForm();
        CreateNewForm(CanScale());
    }
}

void TkxNorvane::WindowPosChangedWork(const WINDOWPOS* Pos) {
    if (!Pos) return;
    if ((Pos->flags & SWP_HIDEWINDOW) && FBorderLayer->Visible() && FIsVistaOS && FSupportNCArea &&
        !(GetWindowLongPtr(FForm->WindowHandle(), GWL_EXSTYLE) & WS_EX_LAYERED))
        setLayered(true);
    FFormLeft = Pos->x;
    FFormTop = Pos->y;
    // During a size loop the size comes from SizingWork, already held to the minimum; taking it
    // from here would overwrite that.
    if (!FSizing && FBorderLayerChangeSize) {
        FFormWidth = Pos->cx;
        FFormHeight = Pos->cy;
    }
    // Dragging the left or top edge moves the window as well, and the layer follows at that
    // moment. SizingWork serves the other case, where the position stayed the same.
    if (FSizing && CanShowBorderLayer() && (Pos->x != FForm->Left() || Pos->y != FForm->Top()))
        FBorderLayer->SetBoundsWithForm3(FFormLeft, FFormTop, FFormWidth, FFormHeight);
    // A plain move needs only the layer's position changed, and the old position is brought level
    // so that the next size step does not see a move.
    if (!FSizing && !FBorderLayerChangeSize) {
        if (CanShowBorderLayer()) FBorderLayer->MoveWithForm2(FFormLeft, FFormTop);
        FOldFormLeft = FFormLeft;
        FOldFormTop = FFormTop;
    }
}

// Inside a full-window-drag size loop: the frame follows every step.
void TkxNorvane::SizingWork(TMessage& Message) {
    FSizing = true;
    FBorderLayerChangeSize = false;
    HMagnetized = VMagnetized = HMagnetized2 = VMagnetized2 = false;
    // The previous procedure goes first because it may adjust the rectangle that is read below.
    CallOldWindowProc(Message);
    if (const auto* r = reinterpret_cast<const RECT*>(Message.LParam)) {
        // The cached size never falls below the minimum: a drag to 90 with a minimum of 130 stores
        // 130.
        FFormWidth = std::max<Integer>(r->Right - r->Left, GetMinWidth());
        FFormHeight = std::max<Integer>(r->Bottom - r->Top, GetMinHeight());
    }
    // Without skin data only the region follows the size; there are no skin rectangles to work
    // out.
    if (!FSD || (FSD->Empty && FSkinnableForm && FSupportNCArea)) {
        CreateNewRegion(true);
    } else if (FSupportNCArea && FSkinnableForm && FForm->Width() >= GetMinWidth() &&
               FForm->Height() >= GetMinHeight() &&
               (FForm->Width() != FFormWidth || FForm->Height() != FFormHeight)) {
        CreateNewForm(true);
        if (CanShowBorderLayer() && FFormLeft == FOldFormLeft && FFormTop == FOldFormTop)
            FBorderLayer->SetBoundsWithForm3(FFormLeft, FFormTop, FFormWidth, FFormHeight);
    }
    // Saved last, as the test above needs the position of the step before.
    FOldFormLeft = FFormLeft;
    FOldFormTop = FFormTop;
}

// ---- placement ----

TPoint TkxNorvane::GetPositionInMonitor(Integer AX, Integer AY, Integer AW, Integer AH) const {
    if (FPositionInMonitor == kxppDefault) return {AX, AY};
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR m = MonitorFromWindow(FForm->WindowHandle(), MONITOR_DEFAULTTONEAREST);
    if (!m || !GetMonitorInfo(m, &mi)) return {AX, AY};
    // Centring on the desktop leaves out the taskbar's share of the screen; the other setting uses
    // the whole monitor.
    const TRect r = FPositionInMonitor == kxppDesktopCenter ? TRect(mi.rcWork) : TRect(mi.rcMonitor);
    // Adding the monitor's own origin keeps this right on a second screen: one 1920 wide starting
    // at 1920 puts a form of 800 at 1920 + 960 - 400 = 2480.
    return {r.Left + r.Width() / 2 - AW / 2, r.Top + r.Height() / 2 - AH / 2};
}

void TkxNorvane::ApplyPositionInMonitor() {
    if (FPositionInMonitor == kxppDefault) return;
    const TPoint p = GetPositionInMonitor(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    FForm->SetBounds(p.X, p.Y, FForm->Width(), FForm->Height());
}

// ---- show and hide ----

void TkxNorvane::startFadeIn() {
    HWND h = FForm->WindowHandle();
    if (FIsVistaOS && !DisableDWMAnimation) {
        SetDWMAnimation(h, false);
        DisableDWMAnimation = true;
    }
    // The layered style has to come before the alpha value, which has no effect on a window
    // without it.
    setLayered(true);
    SetAlphaBlendTransparent(h, 0);
    // The fade waits for the timer message and so begins only once messages are being handled
    // again; FadeInWork stops the timer, so it runs once for each start.
    SetTimer(h, 1, 1, nullptr);
}

void TkxNorvane::ShowWindowWork(bool AShow) {
    if (!FForm->HandleAllocated()) return;
    if (!AShow) {
        FLayerManager->Hide();
        FMenuLayerManager->Hide();
        if (isMDIChild()) {
            DeleteChildFromMenu(FForm);
            DeleteChildFromBar(FForm);
        }
        if (FSkinnableForm && FBorderLayer->Visible() && FIsVistaOS && FSupportNCArea) setLayered(true);
        // A form going to the tray keeps its border layer, which the tag marks.
        if (FForm->Tag() != kxTrayRestoreTag) FBorderLayer->Hide();
        return;
    }
    // Only the main form hooks the restore event, and a handler already in place is never
    // replaced.
    if (FSkinnableForm && Application()->MainForm() == FForm && !Application()->OnRestore) {
        // The application outlives the skinner, which may be gone by then.
        Application()->OnRestore = [this, alive = Alive()](TObject*) {
            if (!alive.expired()) OnAppRestore();
        };
    }
    if (FStartShow()) {
        if (FPositionInMonitor == kxppDefault) {
            // A form first shown maximised or minimised with a monitor position set is neither
            // marked as placed nor centred here.
            FStates.Placed();
        } else if (FWindowState() == wsNormal) {
            FStates.Placed();
            ApplyPositionInMonitor();
        }
    }
    if (!FSkinnableForm) {
        // The MDI client window is subclassed with the MDI management.
        if (CheckW2KWXP() && fades()) startFadeIn();
        return;
    }
    // With FAlphaBlend on, a value of 0 would be the fade's target and the form would stay
    // invisible; 255 makes it end opaque.
    if (FSD && FSD->AnimationForAllWindows() && FAlphaBlendValue == 0) FAlphaBlendValue = 255;
    if ((CheckW2KWXP() && fades()) || CheckVista()) {
        startFadeIn();
        if (CanShowBorderLayer() && (FForm->Visible() || FForm->Tag() == kxTrayRestoreTag)) {
            // The layer is made transparent before it is shown, so that the border does not flash
            // up ahead of the form.
            FBorderLayer->CheckFormAlpha(0, false);
            FBorderLayer->FActive = FFormActive;
            ShowBorderWithForm();
        }
    }
    if (!isMDIForm() && FSupportNCArea) {
        UpDateForm();
    } else if (isMDIForm() && FForm->ClientHandle() && !FClientHook.Installed()) {
        HookMDIClient();
        UpDateForm();
    }
    if (isMDIChild()) {
        AddChildToMenu(FForm);
        AddChildToBar(FForm);
    }
    if (isMDIChild())
        if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated())
            if (SendMessage(main->WindowHandle(), WM_MDIQUERYMAXIMIZED, 0, 0) == 1 &&
                FBorderIcons.Contains(kxbiMaximize))
                SetWindowState(wsMaximized);
    // The skinner shows the form's main menu itself.
    CheckFormMenu();
    if (FWindowStateInit() != FWindowState() && !ComponentState().Contains(csDesigning) && !FSupportNCArea)
        SetWindowState(FWindowStateInit());
}

// Steps of about a fifteenth of the way, one whenever more than 5 ms have
// passed on the platform's clock; between steps the loop sleeps a
// millisecond. The application's messages run once before the loop, and
// the form or the skinner may be gone after them.
void TkxNorvane::FadeInWork() {
    // The handle is kept in a local because the form may be destroyed while messages run, and it
    // must still be testable then.
    HWND wnd = FForm->WindowHandle();
    const bool border = CanShowBorderLayer() && (FForm->Visible() || FForm->Tag() == kxTrayRestoreTag);
    if (CheckVista()) {
        KillTimer(wnd, 1);
        setLayered(false);
        if (border) {
            FBorderLayer->FActive = FFormActive;
            FBorderLayer->CheckFormAlpha(255, true);
        }
        return;
    }
    if (!CheckW2KWXP() || !fades()) return;
    KillTimer(wnd, 1);
    if (border) FBorderLayer->FActive = FFormActive;
    if (auto* b = dynamic_cast<TkxSkinButton*>(FForm->ActiveControl())) b->FStopAnimate = true;
    const bool animate = FAlphaBlendAnimation || (FSD && FSD->AnimationForAllWindows());
    // Animation alone ends opaque; with FAlphaBlend on, the form's own value is the end, whether
    // or not it is animated.
    const Integer target = animate && !FAlphaBlend ? 255 : FAlphaBlendValue;
    if (animate) {
        // 255 gives steps of 17 and takes 15 of them; 200 gives 13 and takes 16, the last one cut
        // to fit. A target under 15 still moves by 1, so the loop ends.
        const Integer step = std::max<Integer>(target / 15, 1);
        // The weak pointer is copied first, since after the messages the member itself may no
        // longer exist to be read.
        std::weak_ptr<bool> alive = FAlive;
        Application()->ProcessMessages();
        if (alive.expired() || !IsWindow(wnd)) return;
        Integer alpha = 0;
        uint64_t last = 0;
        bool first = true;
        while (alpha < target) {
            const uint64_t now = GetTickCount64();
            // The first step is taken at once, without waiting for the clock to advance.
            if (first || now - last > 5) {
                first = false;
                alpha = std::min(alpha + step, target);
                SetAlphaBlendTransparent(wnd, Byte(alpha));
                if (border) FBorderLayer->CheckFormAlpha(alpha, true);
                last = now;
            } else {
                Sleep(1);
            }
        }
    } else if (target < 255) {
        SetAlphaBlendTransparent(wnd, Byte(target));
        if (border) FBorderLayer->CheckFormAlpha(target, true);
    }
    const bool fullBorder = FBorderLayer->FData && FBorderLayer->FData->FullBorder;
    if (border && (animate || target < 255) && !fullBorder) FBorderLayer->SetBoundsWithForm();
    // An opaque window no longer needs the layered style; a translucent one must keep it or it
    // would lose its alpha.
    if (target == 255) {
        setLayered(false);
        if (border) FBorderLayer->CheckFormAlpha(255, true);
    }
}

} // namespace kx
