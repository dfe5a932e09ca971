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

void TkxNorvane::ShowWindowWork(bool AShow) {
    if (AShow) FStartShow = false;
}

void TkxNorvane::WindowPosChangedWork() {
    FOldFormLeft = FFormLeft;
    FOldFormTop = FFormTop;
    FFormLeft = FForm->Left();
    FFormTop = FForm->Top();
}

void TkxNorvane::FadeInWork() {
    KillTimer(FForm->WindowHandle(), 1);
    if (FAlphaBlend) SetAlphaBlendTransparent(FForm->WindowHandle(), FAlphaBlendValue);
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

void TkxNorvane::SetSkinnableForm(bool Value) {
    if (FSkinnableForm == Value) return;
    FSkinnableForm = Value;
    if (!FForm->HandleAllocated()) return;
    CreateNewRegion(true);
    SetWindowPos(FForm->WindowHandle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
