// The animated frame object: its frames, its use as an animated caption
// button (forward under the pointer, back when it leaves, a pressed image,
// a window command or a menu), and the free-running start and stop.
#include "forms/Norvane.h"

#include "platform/rtl/Numbers.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// A negative width or height counts as empty too, so a part the skin record leaves at zero or
// gives inverted is treated as absent.
bool emptyRect(const TRect& R) { return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0; }

} // namespace

// True while the button stands for undoing its own command, for instance a cmMaximize button on a
// maximized window. With an empty RestoreRect the answer is false whatever the window state, so
// Draw and FrameRect then stay with the normal set of rectangles.
bool TkxSkinAnimateObject::RestoreState() const {
    if (!Parent || emptyRect(RestoreRect)) return false;
    switch (Command) {
        case cmMaximize: return Parent->WindowState() == wsMaximized;
        case cmMinimize: return Parent->WindowState() == wsMinimized;
        case cmRollUp: return Parent->FRollUpState();
        default: return false;
    }
}

// The frames lie side by side, each of the normal image's size.
TRect TkxSkinAnimateObject::FrameRect(Integer N) const {
    const bool restore = RestoreState();
    const TRect& normal = restore ? RestoreRect : SkinRect;
    const TRect& strip = restore ? RestoreActiveRect : ActiveSkinRect;
    const Integer w = RectWidth(normal), h = RectHeight(normal);
    // N counts from 1. With a normal image 20 wide and a strip that starts at 100, frame 3 starts
    // at 100 + 20 * 2 = 140.
    return Bounds(strip.Left + w * (N - 1), strip.Top, w, h);
}

void TkxSkinAnimateObject::Draw(TCanvas* Cnvs, bool) {
    if (!skinLoaded()) return;
    const bool restore = RestoreState();
    const TRect& down = restore ? RestoreDownRect : DownSkinRect;
    const TRect& inactive = restore ? RestoreInActiveRect : InActiveSkinRect;
    // The order of the tests is the precedence: an open menu wins over an inactive form, and that
    // wins over the pressed image. The animation frame is what remains.
    if (FMenuTracking) {
        if (!emptyRect(down)) {
            drawPart(Cnvs, ActivePicture, down);
            return;
        }
        // Without a pressed image the last frame stands for the open menu.
        FFrame = CountFrames;
    } else if (Parent && !Parent->GetFormActive() && !emptyRect(inactive)) {
        drawPart(Cnvs, ActivePicture, inactive);
        return;
    } else if (FDown && FMouseIn && !emptyRect(down)) {
        drawPart(Cnvs, ActivePicture, down);
        return;
    }
    drawPart(Cnvs, ActivePicture, FrameRect(FFrame));
}

// Rewinds to the first frame and marks the object active before the skinner is asked to animate.
void TkxSkinAnimateObject::Start() {
    FInc = 25;
    FFrame = 1;
    Active = true;
    if (Parent) Parent->StartAnimating();
}

void TkxSkinAnimateObject::Stop() {
    SetFrame(1);
    Active = false;
    FInc = 25;
}

// ---- as a caption button ----

void TkxSkinAnimateObject::ShowLayer() {
    // The layer comes from the menu's manager once a menu is linked. HideLayer makes the same
    // test, and the two must agree for the layer to be found again.
    if (Parent) showLayerOn(MenuItem ? Parent->GetMenuLayerManager() : Parent->GetLayerManager());
}

void TkxSkinAnimateObject::HideLayer() {
    if (Parent) hideLayerOn(MenuItem ? Parent->GetMenuLayerManager() : Parent->GetLayerManager());
}

void TkxSkinAnimateObject::MouseEnter() {
    if (Command != cmDefault && Parent) {
        // These are the states RestoreState tests, but without its need for a RestoreRect, so the
        // hint can change even where the skin has no restore image.
        const bool undoes = (Command == cmRollUp && Parent->FRollUpState()) ||
                            (Command == cmMinimize && Parent->WindowState() == wsMinimized) ||
                            (Command == cmMaximize && Parent->WindowState() == wsMaximized);
        Hint = !RestoreHint.empty() && undoes ? RestoreHint : FTempHint;
    }
    FMouseIn = true;
    // While the menu is open only FMouseIn follows the pointer. Animation, event and layer wait.
    if (FMenuTracking) return;
    if (ButtonStyle) {
        Active = true;
        Increment = true;
        // A button still held down shows its pressed image again at once instead of animating.
        if (FDown && !emptyRect(DownSkinRect)) {
            if (Parent) Parent->DrawSkinObject(this);
        } else if (Parent && !Parent->GetAnimateTimer()->Enabled()) {
            Parent->StartAnimating();
        }
    }
    if (Parent) Parent->MouseEnterEvent(IDName);
    ShowLayer();
}

void TkxSkinAnimateObject::MouseLeave() {
    // A leave without an enter before it is dropped, so the leave event is not raised twice in a
    // row.
    if (!FMouseIn) return;
    FMouseIn = false;
    if (FMenuTracking) return;
    if (ButtonStyle) {
        // The object stays active with Increment off, which plays the frames back to the first
        // instead of cutting them short.
        Active = true;
        Increment = false;
        if (FDown && !emptyRect(DownSkinRect)) {
            if (Parent) Parent->DrawSkinObject(this);
        } else if (Parent && !Parent->GetAnimateTimer()->Enabled()) {
            Parent->StartAnimating();
        }
    }
    if (Parent) Parent->MouseLeaveEvent(IDName);
    HideLayer();
}

// The system menu opens on the press, every other command on the release.
void TkxSkinAnimateObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    TkxActiveSkinObject::MouseDown(X, Y, Button);
    if (Button != mbLeft) return;
    if (!emptyRect(DownSkinRect)) {
        // The last frame is set together with FDown, so if the pointer is dragged off, Draw falls
        // back to that frame.
        FFrame = CountFrames;
        FDown = true;
        if (Parent) Parent->DrawSkinObject(this);
    }
    if (Command == cmSysMenu && FMouseIn && ButtonStyle) DoCommand();
}

void TkxSkinAnimateObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    TkxActiveSkinObject::MouseUp(X, Y, Button);
    // When the press itself opened the menu, its release ends here and FDown stays set, so the
    // pressed look lasts.
    if (FMenuTracking || Button != mbLeft) return;
    if (!emptyRect(DownSkinRect)) {
        FDown = false;
        if (Parent) {
            Parent->DrawSkinObject(this);
            Parent->StartAnimating();
        }
    }
    // Releasing the button away from the object cancels the command.
    if (Command != cmSysMenu && FMouseIn && ButtonStyle) DoCommand();
}

void TkxSkinAnimateObject::DblClick() {
    if (Command == cmSysMenu) DoClose();
}

void TkxSkinAnimateObject::DoCommand() {
    TkxNorvane* n = Parent;
    // A command that DoCaptionCommand carries out ends here. Otherwise the system menu is fetched
    // anew at each call, and other commands open a menu only if one was linked.
    if (!n || DoCaptionCommand(*n, Command, nullptr)) return;
    if (Command == cmSysMenu) MenuItem = n->GetSystemMenu();
    if (Command == cmSysMenu || MenuItem) TrackMenu();
}

void TkxSkinAnimateObject::DoMax() { ToggleMaximized(*Parent, nullptr); }

void TkxSkinAnimateObject::DoMin() { ToggleMinimized(*Parent, nullptr); }

void TkxSkinAnimateObject::DoClose() {
    if (Parent) Parent->FForm->Close();
}

void TkxSkinAnimateObject::DoRollUp() { Parent->SetRollUpState(!Parent->FRollUpState()); }

void TkxSkinAnimateObject::DoMinToTray() { Parent->MinimizeToTray(); }

// The engine returns at once; the skinner resets the object when the menu
// closes.
void TkxSkinAnimateObject::TrackMenu() {
    if (!Parent || !MenuItem || MenuItem->Count() == 0) return;
    TkxNorvane* n = Parent;
    const TRect r = n->ObjectScreenRect(ObjectRect);
    // Set before the engine is called, because Draw and the mouse handlers change their behaviour
    // on this flag.
    FMenuTracking = true;
    n->HideObjectLayers();
    if (FMouseIn) ShowLayer();
    n->TrackObjectMenu(this, r, MenuItem, FPopupUp);
}

} // namespace kx
