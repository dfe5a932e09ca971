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

// The hover test and the mouse of the frame objects, as far as the skinner
// itself goes: the object under the point is the active one, a press
// captures it and a release over it reports the object event. Hot looks,
// glow layers and commands come with the objects themselves.
Integer TkxNorvane::ObjectAt(Integer X, Integer Y) const {
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        const TkxActiveSkinObject& o = *ObjectList[i];
        if (o.Visible && o.Enabled && o.RollUp == FRollUpState && PtInRect(o.ObjectRect, {X, Y}))
            return static_cast<Integer>(i);
    }
    return -1;
}

void TkxNorvane::TestActive(Integer X, Integer Y, bool AMouseIn) {
    OldActiveObject = ActiveObject;
    ActiveObject = AMouseIn ? ObjectAt(X, Y) : -1;
    if (OldActiveObject != ActiveObject && OldActiveObject >= 0 &&
        OldActiveObject < static_cast<Integer>(ObjectList.size())) {
        TkxActiveSkinObject& o = *ObjectList[size_t(OldActiveObject)];
        o.FMouseIn = o.Active = false;
        if (OnMouseLeaveEvent) OnMouseLeaveEvent(o.IDName);
    }
    if (ActiveObject >= 0 && OldActiveObject != ActiveObject) {
        TkxActiveSkinObject& o = *ObjectList[size_t(ActiveObject)];
        o.FMouseIn = o.Active = true;
        if (OnMouseEnterEvent) OnMouseEnterEvent(o.IDName);
    }
}

void TkxNorvane::MouseMove(Integer X, Integer Y) {
    TestActive(X, Y, true);
    const Integer i = MouseCaptureObject >= 0 ? MouseCaptureObject : ActiveObject;
    if (i >= 0 && i < static_cast<Integer>(ObjectList.size()) && OnMouseMoveEvent) {
        const TkxActiveSkinObject& o = *ObjectList[size_t(i)];
        OnMouseMoveEvent(o.IDName, X, Y, o.ObjectRect);
    }
}

void TkxNorvane::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    MouseCaptureObject = ActiveObject;
    if (ActiveObject < 0 || ActiveObject >= static_cast<Integer>(ObjectList.size())) return;
    const TkxActiveSkinObject& o = *ObjectList[size_t(ActiveObject)];
    if (OnMouseDownEvent) OnMouseDownEvent(o.IDName, X, Y, o.ObjectRect, Button);
}

void TkxNorvane::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    const Integer captured = MouseCaptureObject;
    MouseCaptureObject = -1;
    if (captured < 0 || captured >= static_cast<Integer>(ObjectList.size())) return;
    const TkxActiveSkinObject& o = *ObjectList[size_t(captured)];
    // Point (-1, -1): a release reported from the client area.
    const bool over = (X == -1 && Y == -1) ? o.FMouseIn : PtInRect(o.ObjectRect, {X, Y});
    if (over && OnMouseUpEvent) OnMouseUpEvent(o.IDName, X, Y, o.ObjectRect, Button);
}

void TkxNorvane::MouseDBlClick() {}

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

void TkxNorvane::ResizeWork() {
    if (FSkinSupport) CreateNewForm(FSupportNCArea || CanScale());
    else if (FSkinnableForm) CreateNewRegion(true);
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
