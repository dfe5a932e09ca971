// The frame objects' host: which object is under the mouse, the mouse, morph
// and animation timers, presses and releases passed to the objects, the
// caption buttons' hints, the skin's cursors and the picture mode's drag.
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "forms/NorvaneMainMenu.h"
#include "menus/SkinPopupMenu.h"
#include "system/KXUtilsSystem.h"
#include "skindata/kxconst.h"

namespace kx {

namespace {

// The sign is checked before the cast, because -1, which stands for no object, would turn into a
// huge size_t.
bool validIndex(Integer I, size_t Count) { return I >= 0 && static_cast<size_t>(I) < Count; }

bool isCaption(const TkxActiveSkinObject* O) { return dynamic_cast<const TkxSkinCaptionObject*>(O) != nullptr; }

} // namespace

// Fills in the standard hints by command. With a resource table in the skin the texts come from
// it, otherwise the built-in ones are used. A cmDefault button has no standard meaning and keeps
// the hint it has.
void TkxNorvane::CheckObjectsHint() {
    if (!FUseDefaultObjectHint || !FSD) return;
    TkxResourceStrData* rs = FSD->ResourceStrData();
    auto text = [&](const char* Key, const char* Default) -> String { return rs ? rs->GetResStr(Key) : String(Default); };
    auto hintOf = [&](TStdCommand Command, const String& Kept) -> String {
        switch (Command) {
            case cmClose: return text("CLOSEBUTTON_HINT", KX_CLOSEBUTTON_HINT);
            case cmMaximize: return text("MAXBUTTON_HINT", KX_MAXBUTTON_HINT);
            case cmMinimize: return text("MINBUTTON_HINT", KX_MINBUTTON_HINT);
            case cmSysMenu: return text("MENUBUTTON_HINT", KX_MENUBUTTON_HINT);
            case cmRollUp: return text("ROLLUPBUTTON_HINT", KX_ROLLUPBUTTON_HINT);
            case cmMinimizeToTray: return text("TRAYBUTTON_HINT", KX_TRAYBUTTON_HINT);
            case cmDefault: break;
        }
        return Kept;
    };
    const String restore = text("RESTORE_HINT", KX_RESTORE_HINT);
    for (auto& o : ObjectList) {
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get())) {
            b->Hint = hintOf(b->Command, b->Hint);
            b->FTempHint = b->Hint;
            b->RestoreHint = restore;
        } else if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get())) {
            a->Hint = hintOf(a->Command, a->Hint);
            a->FTempHint = a->Hint;
            a->RestoreHint = restore;
        }
    }
}

Integer TkxNorvane::ObjectAt(Integer X, Integer Y) const {
    // The in-frame main menu's items are drawn last, over the caption, and
    // so are found first.
    for (bool menu : {true, false})
        for (size_t i = 0; i < ObjectList.size(); ++i) {
            const TkxActiveSkinObject& o = *ObjectList[i];
            if ((dynamic_cast<const TkxSkinMainMenuItem*>(&o) != nullptr) != menu) continue;
            // The mask is asked last and in the object's own coordinates, so it sees only points
            // that already lie within the rectangle.
            if (CanObjectTest(o.RollUp) && o.Enabled && o.Visible && PtInRect(o.ObjectRect, {X, Y}) &&
                o.InActiveMask(X - o.ObjectRect.Left, Y - o.ObjectRect.Top))
                return static_cast<Integer>(i);
        }
    return -1;
}

// A skinned non-client frame reacts only while its form is active; a picture form reacts when
// inactive too. Moving, sizing, preview and a maximized MDI child turn hovering off for both.
bool TkxNorvane::ObjectsTakeHover() const {
    return (FFormActive || !FSupportNCArea) && !FSizeMove && !FBorderLayerChangeSize && !PreviewMode &&
           !isMaximizedMDIChild();
}

// Clears the flags directly instead of calling MouseUp or MouseLeave, so no button acts on a press
// that is being dropped.
void TkxNorvane::ReleaseStdButtons() {
    for (auto& o : ObjectList)
        if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get())) {
            b->FDown = false;
            b->FMouseIn = false;
        }
}

// The gate in front of the host's hover test. When one of these conditions stops it, the hot
// object stays what it was. Callers pass -1,-1 to say that the pointer is over no object.
void TkxNorvane::TestActive(Integer X, Integer Y, bool AMouseIn) {
    if (ObjectList.empty()) return;
    if (!ObjectsTakeHover()) return;
    if (CanShowBorderLayer() && FBorderLayer->Visible() && FBorderLayer->FData && FBorderLayer->FData->FullBorder)
        return;
    if (FSupportNCArea && FForm->BorderStyle() == bsNone) return;
    ObjectHost.Test({X, Y}, AMouseIn);
}

void TkxNorvane::TestCursors() {
    if (!FSD || FSD->Empty) return;
    TCursor cursor = crDefault;
    const TkxActiveSkinObject* active =
        validIndex(ObjectHost.Hot, ObjectList.size()) ? ObjectList[size_t(ObjectHost.Hot)].get() : nullptr;
    // The hot object's cursor goes before the skin's general one, and -1 means none is set.
    // Indexes count from the skin's first cursor: index 2 with StartCursorIndex 10 gives cursor
    // 12.
    if (active && active->CursorIndex != -1) cursor = TCursor(active->CursorIndex + FSD->StartCursorIndex);
    else if (FSD->CursorIndex != -1) cursor = TCursor(FSD->CursorIndex + FSD->StartCursorIndex);
    // TestMouse comes here again and again, so the cursor is set only when it differs.
    if (FForm->Cursor() != cursor) FForm->SetCursor(cursor);
}

// Asks for the pointer's position itself instead of waiting for a message, so it also notices that
// the pointer has left the form. It then clears the hover and switches MouseTimer off.
void TkxNorvane::TestMouse() {
    if (!FSupportNCArea && (!FSD || FSD->Empty)) return;
    POINT c{};
    GetCursorPos(&c);
    if (FSupportNCArea) {
        if (!InForm(c)) {
            MouseTimer->SetEnabled(false);
            TestActive(-1, -1, false);
            return;
        }
        if (FSizeMove || FBorderLayerChangeSize) {
            MouseTimer->SetEnabled(false);
            return;
        }
        TPoint p = c;
        PointToNCPoint(p);
        // Over the client area there is no frame object to find, so the hover is only cleared, and
        // only if something is still hot.
        if (!PtInRect(NewClRect(), p)) TestActive(p.X, p.Y, true);
        else if (ObjectHost.Hot != -1) TestActive(-1, -1, true);
        return;
    }
    // While the form is being dragged the objects are left alone, but the cursor is still kept up
    // to date.
    if (!FIsDragging) {
        if (InForm(c)) {
            const TPoint p = FForm->ScreenToClient(c);
            TestActive(p.X, p.Y, true);
        } else {
            TestActive(-1, -1, false);
            MouseIn = false;
            MouseTimer->SetEnabled(false);
        }
    }
    if (FUseSkinCursors) TestCursors();
}

void TkxNorvane::TestMorph() {
    const bool stepped = ObjectHost.Tick(static_cast<Integer>(ObjectList.size()), [](TkxActiveSkinObject& O) {
        // False tells the host that this object has no morph step to make. Once a whole tick
        // passes without a step, the timer is stopped.
        if (!O.EnableMorphing() || !O.CanMorphing()) return false;
        O.DoMorphing();
        return true;
    });
    if (!stepped) MorphTimer->SetEnabled(false);
}

void TkxNorvane::TestAnimate() {
    bool stepped = false;
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        if (auto* c = dynamic_cast<TkxSkinCaptionObject*>(ObjectList[i].get())) {
            if (c->AnimateStep()) stepped = true;
            continue;
        }
        auto* a = dynamic_cast<TkxSkinAnimateObject*>(ObjectList[i].get());
        if (!a || !a->Active) continue;
        // An object held down that has a pressed picture of its own shows that picture, so its
        // frames pause and it does not count as a step.
        if (a->FDown && RectWidth(a->DownSkinRect) > 0 && RectHeight(a->DownSkinRect) > 0) continue;
        a->ChangeFrame();
        stepped = true;
    }
    if (!stepped) AnimateTimer->SetEnabled(false);
}

// ---- mouse ----

void TkxNorvane::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    if (!FSupportNCArea) FIsDragging = false;
    // A press ends any hold whose release never came (one let go outside
    // the window of a picture form, which holds no capture).
    ObjectHost.Captured = -1;
    // The hover test runs at the press point first, so Hot belongs to this point even if no mouse
    // move came before it.
    TestActive(X, Y, true);
    if (validIndex(ObjectHost.Hot, ObjectList.size())) {
        TkxActiveSkinObject* o = ObjectList[size_t(ObjectHost.Hot)].get();
        if (FSupportNCArea && !isCaption(o)) SetCapture(FForm->WindowHandle());
        // Recorded before the handler runs, so a release that arrives while it is still running
        // finds its object.
        ObjectHost.Captured = ObjectHost.Hot;
        o->MouseDown(X, Y, Button);
        return;
    }
    // Only a picture form is dragged by hand, and only with the left button, on a spot without an
    // object and while not maximized.
    if (!FSupportNCArea && Button == mbLeft && FWindowState() != wsMaximized && FDraggAble) StartDragg(X, Y);
}

// With the mouse held, the release comes wherever the pointer is; the
// object acts only when the pointer is still over it, so the hover test
// runs at the pointer first.
void TkxNorvane::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    if (!FSupportNCArea) EndDragg();
    const Integer captured = ObjectHost.Captured;
    // A release without a valid held object, such as one whose press landed elsewhere, ends here
    // and reaches no object.
    if (!validIndex(captured, ObjectList.size())) {
        ObjectHost.Captured = -1;
        return;
    }
    TkxActiveSkinObject* o = ObjectList[size_t(captured)].get();
    // The capture is given back only if this form's window still holds it, so a capture taken by
    // another window since the press is left alone.
    if (FSupportNCArea && !isCaption(o) && GetCapture() == FForm->WindowHandle()) ReleaseCapture();
    TPoint p{X, Y};
    bool inside = true;
    // The captured release carries no frame point; the pointer has it.
    if (FSupportNCArea && X == -1 && Y == -1) {
        POINT c{};
        GetCursorPos(&c);
        inside = InForm(c);
        p = c;
        PointToNCPoint(p);
    }
    TestActive(p.X, p.Y, inside);
    ObjectHost.Captured = -1;
    // The hover test may have run handlers that changed the list, so the object is used only if
    // the same index still holds the same pointer. It gets the original X and Y, which are -1,-1
    // for a captured release.
    if (validIndex(captured, ObjectList.size()) && ObjectList[size_t(captured)].get() == o) o->MouseUp(X, Y, Button);
}

void TkxNorvane::MouseMove(Integer X, Integer Y) {
    if (!FSupportNCArea && FIsDragging) return;
    if (FSupportNCArea) TestActive(X, Y, true);
    // A held object goes on receiving moves after the pointer has left it, which keeps a track
    // bar's thumb following the mouse. Without a hold the hot object gets them.
    const Integer i = ObjectHost.Captured != -1 ? ObjectHost.Captured : ObjectHost.Hot;
    if (validIndex(i, ObjectList.size())) ObjectList[size_t(i)]->MouseMove(X, Y);
}

void TkxNorvane::MouseDBlClick() {
    if (validIndex(ObjectHost.Hot, ObjectList.size())) ObjectList[size_t(ObjectHost.Hot)]->DblClick();
}

void TkxNorvane::StartDragg(Integer X, Integer Y) {
    FIsDragging = true;
    // Kept in screen coordinates, because client coordinates shift along with the form while it is
    // dragged.
    const TPoint s = FForm->ClientToScreen({X, Y});
    FOldX = s.X;
    FOldY = s.Y;
}

void TkxNorvane::EndDragg() { FIsDragging = false; }

// ---- menus of frame objects ----

void TkxNorvane::PopupObjectMenu(const TRect& R, TMenuItem* Item, bool PopupUp) {
    if (!Item || Item->Count() == 0) return;
    if (auto* popup = dynamic_cast<TkxSkinPopupMenu*>(Item->GetParentMenu())) {
        popup->PopupFromRect(R, PopupUp);
        return;
    }
    SkinMenuOpen();
    TkxSkinData* sd = MenusSkinData() ? MenusSkinData() : SkinData();
    // A main menu with a skin of its own shows its menus in that skin.
    if (auto* own = dynamic_cast<TkxSkinMainMenu*>(Item->GetParentMenu()); own && own->SkinData()) sd = own->SkinData();
    SkinMenu->Popup(nullptr, sd, 0, R, Item, PopupUp);
}

void TkxNorvane::HideObjectLayers() {
    if (FLayerManager) FLayerManager->Hide();
    if (FMenuLayerManager) FMenuLayerManager->Hide();
}

// The opener is set before the menu opens and cleared once the call returns. The weak pointer must
// be taken before the call: if it has expired afterwards, this object is gone and no member may be
// touched.
void TkxNorvane::TrackObjectMenu(TkxActiveSkinObject* Opener, const TRect& R, TMenuItem* Item, bool PopupUp) {
    FMenus.SetOpener(Opener);
    // The menu's commands may free the skinner.
    std::weak_ptr<bool> alive = Alive();
    PopupObjectMenu(R, Item, PopupUp);
    if (!alive.expired()) FMenus.SetOpener(nullptr);
}

} // namespace kx
