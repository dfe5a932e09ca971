// The application's reach into the frame objects: operations that name an
// object by the IDName of its skin record, and the relays through which the
// objects raise the skinner's events.
#include "forms/Norvane.h"
#include "forms/NorvaneFrameObjects.h"

#include "platform/rtl/Numbers.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Gives null both for an unknown name and for an object of another class, so callers need a single
// test. The pointer is borrowed from ObjectList and must not outlive the entry there.
template <class T>
T* objectOf(const TkxNorvane& N, const String& AIDName) {
    const Integer i = N.GetIndex(AIDName);
    return i < 0 ? nullptr : dynamic_cast<T*>(N.ObjectList[size_t(i)].get());
}

} // namespace

// A linear search in list order: with duplicate names the first object wins, and the later ones
// can't be reached by name. The index holds only until the list changes.
Integer TkxNorvane::GetIndex(const String& AIDName) const {
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i]->IDName == AIDName) return static_cast<Integer>(i);
    return -1;
}

// Shown at the next frame paint.
void TkxNorvane::SetEnabled(const String& AIDName, bool Value) {
    if (auto* o = objectOf<TkxActiveSkinObject>(*this, AIDName)) o->Enabled = Value;
}

void TkxNorvane::UserObjectDraw(const String& AIDName) {
    auto* o = objectOf<TkxUserObject>(*this, AIDName);
    // Without a window handle there is no surface to draw on, and the call does nothing.
    if (!o || !FForm->HandleAllocated()) return;
    // The object's rectangle is in window coordinates in the non-client
    // mode and in client coordinates in the picture mode.
    HWND h = FForm->WindowHandle();
    HDC dc = FSupportNCArea ? GetWindowDC(h) : GetDC(h);
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    // Painted at once on a device context obtained here, not by waiting for the next paint
    // message.
    o->Draw(&canvas, true);
    // The canvas lets go of the context before it is released, so it never holds a dead handle.
    canvas.SetHandle(nullptr);
    ReleaseDC(h, dc);
}

void TkxNorvane::AnimateStart(const String& AIDName) {
    // A name that belongs to another kind of object is ignored, just like an unknown one.
    if (auto* o = objectOf<TkxSkinAnimateObject>(*this, AIDName)) o->Start();
}

void TkxNorvane::AnimateStop(const String& AIDName) {
    if (auto* o = objectOf<TkxSkinAnimateObject>(*this, AIDName)) o->Stop();
}

Integer TkxNorvane::TrackBarGetValue(const String& AIDName) const {
    auto* o = objectOf<TkxSkinTrackBarObject>(*this, AIDName);
    // A missing object also reads as 0, so the caller can't tell it from a track bar standing at
    // 0.
    return o ? o->FValue : 0;
}

void TkxNorvane::TrackBarSetValue(const String& AIDName, Integer AValue) {
    auto* o = objectOf<TkxSkinTrackBarObject>(*this, AIDName);
    if (!o) return;
    // The setter is chosen at each call from the skinner's present state. The gauges, the
    // regulator, the caption and the switch below follow the same pattern, so a new setter should
    // too.
    if (SetsSilently()) o->SimplySetValue(AValue);
    else o->SetValue(AValue);
}

void TkxNorvane::GaugeSetValue(const String& AIDName, Integer AValue) {
    auto* o = objectOf<TkxSkinGaugeObject>(*this, AIDName);
    if (!o) return;
    if (SetsSilently()) o->SimplySetValue(AValue);
    else o->SetValue(AValue);
}

void TkxNorvane::FrameGaugeSetValue(const String& AIDName, Integer AValue) {
    auto* o = objectOf<TkxSkinFrameGaugeObject>(*this, AIDName);
    if (!o) return;
    if (SetsSilently()) o->SimplySetValue(AValue);
    else o->SetValue(AValue);
}

Integer TkxNorvane::FrameRegulatorGetValue(const String& AIDName) const {
    auto* o = objectOf<TkxSkinFrameRegulatorObject>(*this, AIDName);
    // As with the track bar, 0 may also mean that no regulator has this name.
    return o ? o->FValue : 0;
}

void TkxNorvane::FrameRegulatorSetValue(const String& AIDName, Integer AValue) {
    auto* o = objectOf<TkxSkinFrameRegulatorObject>(*this, AIDName);
    if (!o) return;
    if (SetsSilently()) o->SimplySetValue(AValue);
    else o->SetValue(AValue);
}

void TkxNorvane::LabelSetText(const String& AIDName, const String& ATextValue) {
    // Labels have one setter that takes the choice as an argument, hence the negation: silent mode
    // passes false.
    if (auto* o = objectOf<TkxSkinLabelObject>(*this, AIDName)) o->SetTextValue(ATextValue, !SetsSilently());
}

void TkxNorvane::BitLabelSetText(const String& AIDName, const String& AValue) {
    if (auto* o = objectOf<TkxSkinBitLabelObject>(*this, AIDName)) o->SetTextValue(AValue, !SetsSilently());
}

void TkxNorvane::CaptionSetText(const String& AIDName, const String& AText) {
    auto* o = objectOf<TkxSkinCaptionObject>(*this, AIDName);
    if (!o) return;
    if (SetsSilently()) o->SimpleSetTextValue(AText);
    else o->SetTextValue(AText);
}

void TkxNorvane::SwitchSetState(const String& AIDName, TSwitchState AState) {
    auto* o = objectOf<TkxSkinSwitchObject>(*this, AIDName);
    if (!o) return;
    if (SetsSilently()) o->SimpleSetState(AState);
    else o->SetState(AState);
}

TSwitchState TkxNorvane::SwitchGetState(const String& AIDName) const {
    auto* o = objectOf<TkxSkinSwitchObject>(*this, AIDName);
    // An unknown switch reads as swsOff.
    return o ? o->FState : swsOff;
}

void TkxNorvane::ButtonSetDown(const String& AIDName, bool ADown) {
    // There is no silent path here: SetDown runs whatever SetsSilently says.
    if (auto* o = objectOf<TkxSkinButtonObject>(*this, AIDName)) o->SetDown(ADown);
}

bool TkxNorvane::ButtonGetDown(const String& AIDName) const {
    auto* o = objectOf<TkxSkinButtonObject>(*this, AIDName);
    // False for an unknown name as well as for a button that is up.
    return o && o->FDown;
}

void TkxNorvane::LinkMenu(const String& AIDName, TMenuItem* Menu, bool PopupUp) {
    auto* o = objectOf<TkxSkinAnimateObject>(*this, AIDName);
    // Only an animated object used as a button can carry a menu. For others the call changes
    // nothing.
    if (!o || !o->ButtonStyle) return;
    // Null unlinks the menu. The object keeps a plain pointer and doesn't own the menu, so the
    // skinner registers below to be notified when the menu is destroyed.
    o->MenuItem = Menu;
    if (Menu) Menu->FreeNotification(this);
    // Read by TrackMenu when it opens the menu, so a change takes effect at the next opening.
    o->FPopupUp = PopupUp;
}

// ---- relays ----

void TkxNorvane::MouseEnterEvent(const String& IDName) {
    // Each relay tests its handler, so the objects may raise events without knowing whether the
    // application listens.
    if (OnMouseEnterEvent) OnMouseEnterEvent(IDName);
}

void TkxNorvane::MouseLeaveEvent(const String& IDName) {
    if (OnMouseLeaveEvent) OnMouseLeaveEvent(IDName);
}

void TkxNorvane::MouseDownEvent(const String& IDName, Integer X, Integer Y, TRect ObjectRect, TMouseButton Button) {
    // ObjectRect arrives by value, so a handler that changes its copy doesn't move the object.
    if (OnMouseDownEvent) OnMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

void TkxNorvane::MouseUpEvent(const String& IDName, Integer X, Integer Y, TRect ObjectRect, TMouseButton Button) {
    if (OnMouseUpEvent) OnMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TkxNorvane::MouseMoveEvent(const String& IDName, Integer X, Integer Y, TRect ObjectRect) {
    if (OnMouseMoveEvent) OnMouseMoveEvent(IDName, X, Y, ObjectRect);
}

void TkxNorvane::PaintEvent(const String& IDName, TCanvas* Canvas, TRect ObjectRect) {
    // The handler paints directly on the canvas it is given. Nothing is saved or restored around
    // the call.
    if (OnPaintEvent) OnPaintEvent(IDName, Canvas, ObjectRect);
}

void TkxNorvane::SwitchChangeStateEvent(const String& IDName, TSwitchState State) {
    // Runs synchronously: the object that raised the event continues only after the handler has
    // returned.
    if (OnSwitchChangeStateEvent) OnSwitchChangeStateEvent(IDName, State);
}

void TkxNorvane::TrackBarChangeValueEvent(const String& IDName, Integer Value) {
    if (OnTrackBarChangeValueEvent) OnTrackBarChangeValueEvent(IDName, Value);
}

void TkxNorvane::FrameRegulatorChangeValueEvent(const String& IDName, Integer Value) {
    if (OnFrameRegulatorChangeValueEvent) OnFrameRegulatorChangeValueEvent(IDName, Value);
}

} // namespace kx
