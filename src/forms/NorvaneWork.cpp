// The work that the window procedure hands to the object host, the window
// states, the form menus and the layered border. Each body here does what
// the skinner can do without those parts, and no more: no frame object
// becomes hot, no menu opens, the layered border is never shown.
#include <algorithm>

#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "skindata/KXUtilsSystem.h"

namespace kx {


void TkxNorvane::FormChangeActive(bool AUpdate) {
    const bool active = PreviewMode || FForm->Active();
    if (active == FFormActive && !AUpdate) return;
    FFormActive = active;
    if (AUpdate) UpDateFormNC();
}

void TkxNorvane::NCActivateWork(TMessage& Message) {
    FFormActive = PreviewMode || Message.WParam != 0;
    if (FForm->HandleAllocated() && FForm->Visible()) UpDateFormNC();
    Message.Result = 1;
}

// ---- frame objects and their mouse ----

// The object under the point is the hot one; the objects themselves
// repaint, report and morph as they become hot or leave it.
Integer TkxNorvane::ObjectAt(Integer X, Integer Y) const {
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        const TkxActiveSkinObject& o = *ObjectList[i];
        if (o.Visible && o.Enabled && CanObjectTest(o.RollUp) && PtInRect(o.ObjectRect, {X, Y}) &&
            o.InActiveMask(X - o.ObjectRect.Left, Y - o.ObjectRect.Top))
            return static_cast<Integer>(i);
    }
    return -1;
}

void TkxNorvane::TestActive(Integer X, Integer Y, bool AMouseIn) {
    OldActiveObject = ActiveObject;
    ActiveObject = AMouseIn ? ObjectAt(X, Y) : -1;
    if (OldActiveObject == ActiveObject) return;
    const auto count = static_cast<Integer>(ObjectList.size());
    if (OldActiveObject >= 0 && OldActiveObject < count) ObjectList[size_t(OldActiveObject)]->MouseLeave();
    if (ActiveObject >= 0 && ActiveObject < count) ObjectList[size_t(ActiveObject)]->MouseEnter();
}

void TkxNorvane::MouseMove(Integer X, Integer Y) {
    TestActive(X, Y, true);
    const Integer i = MouseCaptureObject >= 0 ? MouseCaptureObject : ActiveObject;
    if (i >= 0 && i < static_cast<Integer>(ObjectList.size())) ObjectList[size_t(i)]->MouseMove(X, Y);
}

void TkxNorvane::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    MouseCaptureObject = ActiveObject;
    if (ActiveObject < 0 || ActiveObject >= static_cast<Integer>(ObjectList.size())) return;
    ObjectList[size_t(ActiveObject)]->MouseDown(X, Y, Button);
}

// The release goes to the pressed object only, and the hover test runs
// first, so that a button acts only when the pointer is still over it.
void TkxNorvane::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    const Integer captured = MouseCaptureObject;
    MouseCaptureObject = -1;
    // Point (-1, -1): a release in the client area, off every frame object.
    TestActive(X, Y, X != -1 || Y != -1);
    if (captured < 0 || captured >= static_cast<Integer>(ObjectList.size())) return;
    ObjectList[size_t(captured)]->MouseUp(X, Y, Button);
}

void TkxNorvane::MouseDBlClick() {
    if (ActiveObject >= 0 && ActiveObject < static_cast<Integer>(ObjectList.size()))
        ObjectList[size_t(ActiveObject)]->DblClick();
}

void TkxNorvane::TestMorph() {
    bool running = false;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TkxActiveSkinObject* o = ObjectList[i].get();
        if (!o->EnableMorphing() || !o->CanMorphing()) continue;
        o->DoMorphing();
        running = running || o->CanMorphing();
    }
    if (!running) MorphTimer->SetEnabled(false);
}

void TkxNorvane::MouseTimerWork() {
    POINT c{};
    GetCursorPos(&c);
    if (!InForm(c)) {
        TestActive(-1, -1, false);
        MouseIn = false;
        MouseTimer->SetEnabled(false);
        return;
    }
    TPoint p = c;
    if (FSupportNCArea) PointToNCPoint(p);
    else p = FForm->ScreenToClient(p);
    TestActive(p.X, p.Y, true);
}
void TkxNorvane::CheckObjectsHint() {}

// ---- show, size and activation ----

// A new region changes the frame, and the system sizes a maximised or
// minimised window again on a frame change: the size that comes of our own
// region is already the one the region was cut for.
void TkxNorvane::ResizeWork() {
    if (FInResizeWork) return;
    FInResizeWork = true;
    if (FSkinSupport) CreateNewForm(FSupportNCArea || CanScale());
    else if (FSkinnableForm) CreateNewRegion(true);
    FInResizeWork = false;
}

void TkxNorvane::setLayered(bool On) {
    HWND wnd = FForm->WindowHandle();
    const LONG_PTR ex = GetWindowLongPtr(wnd, GWL_EXSTYLE);
    SetWindowLongPtr(wnd, GWL_EXSTYLE, On ? ex | WS_EX_LAYERED : ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

bool TkxNorvane::fades() const {
    return FAlphaBlend || FAlphaBlendAnimation || (FSD && FSD->AnimationForAllWindows());
}

// The placement and the MDI steps of a show come with the window states and
// MDI; here the fade-in starts: layered at alpha 0 until timer 1 ticks.
void TkxNorvane::ShowWindowWork(bool AShow) {
    if (!AShow) return;
    FStartShow = false;
    if (!FForm->HandleAllocated() || !(fades() || CheckVista())) return;
    if (FSD && FSD->AnimationForAllWindows() && FAlphaBlendValue == 0) FAlphaBlendValue = 255;
    setLayered(true);
    SetAlphaBlendTransparent(FForm->WindowHandle(), 0);
    SetTimer(FForm->WindowHandle(), 1, 1, nullptr);
}

void TkxNorvane::WindowPosChangedWork() {
    FOldFormLeft = FFormLeft;
    FOldFormTop = FFormTop;
    FFormLeft = FForm->Left();
    FFormTop = FForm->Top();
}

// Steps of about a fifteenth of the way, one whenever more than 5 ms have
// passed on the platform's clock; between steps the loop sleeps a
// millisecond. The application's messages run once before the loop, and
// the form or the skinner may be gone after them.
void TkxNorvane::FadeInWork() {
    HWND wnd = FForm->WindowHandle();
    KillTimer(wnd, 1);
    if (CheckVista()) {
        setLayered(false);
        return;
    }
    if (!fades()) return;
    const bool animate = FAlphaBlendAnimation || (FSD && FSD->AnimationForAllWindows());
    const Integer target = animate && !FAlphaBlend ? 255 : FAlphaBlendValue;
    if (animate) {
        const Integer step = std::max<Integer>(target / 15, 1);
        std::weak_ptr<bool> alive = FAlive;
        Application()->ProcessMessages();
        if (alive.expired() || !IsWindow(wnd)) return;
        Integer alpha = 0;
        uint64_t last = 0;
        bool first = true;
        while (alpha < target) {
            const uint64_t now = GetTickCount64();
            if (first || now - last > 5) {
                first = false;
                alpha = std::min(alpha + step, target);
                SetAlphaBlendTransparent(wnd, Byte(alpha));
                last = now;
            } else {
                Sleep(1);
            }
        }
    } else if (target < 255) {
        SetAlphaBlendTransparent(wnd, Byte(target));
    }
    if (target == 255) setLayered(false);
}

void TkxNorvane::ShowBorderWithForm() {}

void TkxNorvane::SetDefaultCaptionText() {
    for (auto& o : ObjectList)
        if (auto* c = dynamic_cast<TkxSkinCaptionObject*>(o.get()); c && c->DefaultCaption)
            c->Caption = FForm->Caption();
    FForm->Repaint();
}

// ---- window states ----

void TkxNorvane::UpDateForm() {
    Integer w = std::min(FForm->Width(), GetMaxWidth()), h = std::min(FForm->Height(), GetMaxHeight());
    FForm->SetBounds(FForm->Left(), FForm->Top(), w, h);
}

void TkxNorvane::DoMagnetic(Integer&, Integer&, Integer, Integer) {}

void TkxNorvane::CheckWindowState() {}

void TkxNorvane::SetRollUpState(bool Value) {
    if (FRollUpState == Value) return;
    if (Value) {
        OldHeight = FForm->Height();
        FRollUpState = true;
        FForm->SetHeight(GetMinHeight());
    } else {
        FRollUpState = false;
        FForm->SetHeight(std::max(OldHeight, GetMinHeight()));
    }
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TkxNorvane::CaptionDoubleClick() {
    const bool sizeable = IsSizeAble();
    if (sizeable && FWindowState == wsMinimized) SetWindowState(wsNormal);
    else if (sizeable && FWindowState != wsMaximized && !FRollUpState && FBorderIcons.Contains(kxbiMaximize))
        SetWindowState(wsMaximized);
    else if (sizeable && FWindowState == wsMaximized && !MaxRollUpState) SetWindowState(wsNormal);
    else if (FRollUpState) SetRollUpState(false);
    else SetRollUpState(true);
}

// ---- menus ----

void TkxNorvane::SkinMenuClose() {
    if (!InMenu) return;
    InMenu = false;
    UnHookApp();
    if (OnSkinMenuClose) OnSkinMenuClose(this);
}

void TkxNorvane::SkinMainMenuClose() {
    if (!InMainMenu) return;
    InMainMenu = false;
    UnHookApp();
    if (OnMainMenuExit) OnMainMenuExit(this);
}

// No main-menu objects exist yet, so the system's menu key finds no item.
bool TkxNorvane::ActivateMenu() { return false; }

void TkxNorvane::TrackSystemMenu() {}

void TkxNorvane::FormKeyDown(Word Key, LPARAM KeyData) {
    (void)Key;
    (void)KeyData;
}

} // namespace kx
