// A skinned form's own window states: the system never minimises, maximises
// or restores it, the skinner moves and sizes it so that the frame stays the
// skin's. Also its roll-up to the caption, the magnetic edges of the work
// area while it is dragged, and the frozen client shown while it is
// inactive.
#include "forms/NorvaneStates.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Scope.h"
#include "controls/SkinCtrlsPanel.h"
#include "graphics/KXUtilsImages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// FData is tested before FullBorder is read, so a layer without data counts as having no full
// border. A hidden layer counts the same way, whatever its data says.
bool fullBorder(const TkxFormLayerBorder* B) { return B->Visible() && B->FData && B->FData->FullBorder; }

void showGrip(TComponent* StatusBar, bool Show) {
    if (auto* s = dynamic_cast<TkxSkinStatusBar*>(StatusBar); s && s->SizeGrip()) s->SetShowGrip(Show);
}

} // namespace

// ---- window states ----

void TkxNorvane::SetWindowState(TWindowState Value) {
    // The wish is recorded before the early return, so a state set while loading or designing is
    // kept without the form being moved.
    FStates.Want(Value);
    if (loadingOrDesigning()) return;
    // Under the system's own frame the system's states apply.
    if (!FSkinnableForm) {
        FForm->SetWindowState(Value);
        FStates.Apply(Value);
        return;
    }
    SetWindowStateTemp(Value);
    // The applied state can differ from the one asked for: minimising the main form does not apply
    // wsMinimized. Settling then puts the wish back, for example to wsMaximized if the form was
    // maximised.
    FStates.SettleOnApplied();
}

void TkxNorvane::SetWindowStateTemp(TWindowState Value) {
    if (Value == FWindowState()) return;
    // Read before Apply overwrites it, because the wsNormal case has to know which state is being
    // left.
    const TWindowState previous = FWindowState();
    // The application minimises its main form; the form keeps its state.
    if (!(Value == wsMinimized && Application()->MainForm() == FForm)) FStates.Apply(Value);
    switch (Value) {
    case wsNormal:
        // A roll-up made while maximised ends with the maximise, but one made earlier survives it.
        // Maximise, roll up, restore gives an unrolled form; roll up, maximise, restore gives a
        // rolled-up one. This must run before LeavingMaximize, which clears the flag tested here.
        if (previous == wsMaximized && FRollUpState() && !FRollUpBeforeMaximize()) SetRollUpState(false);
        FStates.LeavingMaximize();
        DoNormalize();
        break;
    case wsMinimized: DoMinimize(); break;
    case wsMaximized:
        FStates.Maximizing();
        DoMaximize();
        break;
    }
}

// The main form, or a form without non-client support, is minimised through the application. Any
// other form is shrunk to its minimum size and moved to the spot GetMinimizeCoord gives, so it
// stays an ordinary visible window.
void TkxNorvane::DoMinimize() {
    TForm* main = Application()->MainForm();
    if (main == FForm || !FSupportNCArea) {
        if (FSupportNCArea && Application()->MainFormOnTaskBar() && main == FForm && FBorderLayer->Visible())
            FBorderLayer->Hide();
        Application()->Minimize();
    } else {
        // Must come before SetBounds, or the shrunken rectangle would be kept as the bounds to
        // restore.
        FStates.Leaving(FForm->BoundsRect());
        const TPoint p = GetMinimizeCoord();
        // The border layer lies outside the form, so the form is shifted to make room for it. With
        // p at (0, 700), side and bottom sizes of 8 and a RollUpFormHeight of 30, the form goes to
        // X = 8 and Y = 700 - 8 - 30 + 10 = 672.
        if (fullBorder(FBorderLayer))
            FForm->SetBounds(p.X + FBorderLayer->LeftSize,
                             p.Y - FBorderLayer->BottomSize - FBorderLayer->FData->RollUpFormHeight + 10, GetMinWidth(),
                             GetMinHeight());
        else
            FForm->SetBounds(p.X, p.Y, GetMinWidth(), GetMinHeight());
        if (isMDIChild() && main && main->HandleAllocated()) {
            SendMessage(main->WindowHandle(), WM_MDICHECKMAXIMIZED, 0, 0);
            SendMessage(main->WindowHandle(), WM_MDIRESTOREALLEXCEPT, WPARAM(FForm->WindowHandle()), 0);
        }
    }
    if (OnMinimize) OnMinimize(this);
}

void TkxNorvane::DoMaximize() {
    if (!FSupportNCArea && FIsDragging) EndDragg();
    FStates.Leaving(FForm->BoundsRect());
    if (isMDIChild()) {
        MouseTimer->SetEnabled(false);
        TestActive(-1, -1, false);
        const TRect area = GetMDIWorkArea();
        // Compared before SetBounds: if the child already has the size of the work area, no resize
        // follows and UpDateForm has to force one to rebuild the frame.
        const bool same = FForm->Width() == RectWidth(area) && FForm->Height() == RectHeight(area);
        FForm->SetBounds(0, 0, RectWidth(area), RectHeight(area));
        if (same) UpDateForm();
        if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated())
            SendMessage(main->WindowHandle(), WM_MDICHILDMAXIMIZED, 0, 0);
    } else {
        HWND h = FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr;
        TRect work, monitor, primary;
        GetMonitorWorkArea(h, true, work);
        GetMonitorWorkArea(h, false, monitor);
        GetPrimaryMonitorWorkArea(false, primary);
        // On a 1920 by 1080 monitor with a 40 pixel task bar at the bottom, the target ends at
        // 1080 with FMaximizeOnFullScreen and at 1040 without it. If the work area fills the
        // primary monitor, the step below makes it (1, 1, 1919, 1079).
        TRect target = FMaximizeOnFullScreen ? monitor : work;
        // A work area that is the whole primary screen leaves a pixel on
        // every side, so that a task bar hidden at an edge can come out.
        if (RectWidth(work) == RectWidth(monitor) && RectHeight(work) == RectHeight(monitor) && monitor == primary)
            target = Rect(target.Left + 1, target.Top + 1, target.Right - 1, target.Bottom - 1);
        // The target so far is the space for form and border together. A full border takes its
        // sizes off each side: with 8 all round, 1 to 1919 becomes 9 to 1911 for the form itself.
        if (CanShowBorderLayer() && FBorderLayer->FData && FBorderLayer->FData->FullBorder)
            target = Rect(target.Left + FBorderLayer->LeftSize, target.Top + FBorderLayer->TopSize,
                          target.Right - FBorderLayer->RightSize, target.Bottom - FBorderLayer->BottomSize);
        FForm->SetBoundsRect(target);
    }
    showGrip(FStatusBar, false);
    // Only a full border stays up around a maximised form. Another kind is hidden here, and
    // DoNormalize shows it again.
    if (FBorderLayer->Visible() && !(FBorderLayer->FData && FBorderLayer->FData->FullBorder)) FBorderLayer->Hide();
    if (OnMaximize) OnMaximize(this);
}

void TkxNorvane::DoNormalize() {
    FStates.Normalizing();
    // A form first shown in another state has no bounds of its own yet.
    const TRect old = IsNullRect(OldBoundsRect()) ? FForm->BoundsRect() : OldBoundsRect();
    if (FSupportNCArea) {
        if (CanShowBorderLayer() && !FBorderLayer->Visible()) ShowBorderWithForm();
        // The size before the move is kept so that the test further down can tell whether the
        // restore resized the form. If it did not, UpDateForm forces the frame to be rebuilt.
        const Integer w = FForm->Width(), h = FForm->Height();
        // The first time, the position goes through GetPositionInMonitor; later restores use the
        // old bounds as they are. Placed ends the first-show phase, so this branch runs once.
        if (FStates.FirstShow()) {
            FStates.Placed();
            const TPoint p = GetPositionInMonitor(old.Left, old.Top, RectWidth(old), RectHeight(old));
            FForm->SetBounds(p.X, p.Y, RectWidth(old), RectHeight(old));
        } else {
            if (FBorderLayer->Visible()) FBorderLayer->SetBoundsWithForm();
            FForm->SetBoundsRect(old);
        }
        MouseTimer->SetEnabled(true);
        if (FForm->Width() == w && FForm->Height() == h) UpDateForm();
        if (FForm->HandleAllocated())
            RedrawWindow(FForm->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
        if (isMDIChild())
            if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated()) {
                SendMessage(main->WindowHandle(), WM_MDICHECKMAXIMIZED, 0, 0);
                SendMessage(main->WindowHandle(), WM_MDIRESTOREALL, 0, 0);
            }
    } else {
        if (CanShowBorderLayer() && !FBorderLayer->Visible()) ShowBorderWithForm();
        FForm->SetBoundsRect(old);
        MouseTimer->SetEnabled(true);
    }
    // Forgetting the bounds is what lets the next departure from normal store new ones, since
    // Leaving writes only into an empty rectangle. Without it a form moved after this restore
    // would later jump back to the old place.
    FStates.Normalized();
    showGrip(FStatusBar, true);
    if (OnRestore) OnRestore(this);
}

// The frame is rebuilt by a real resize.
void TkxNorvane::UpDateForm() {
    const Integer w = FForm->Width(), h = FForm->Height();
    // The detour goes away from the minimum width, where a smaller size might be refused. With a
    // minimum of 120, a width of 400 goes to 399 and back, and a width of 120 goes to 121 and
    // back.
    const Integer step = w <= GetMinWidth() ? 1 : -1;
    FForm->SetBounds(FForm->Left(), FForm->Top(), w + step, h);
    FForm->SetBounds(FForm->Left(), FForm->Top(), w, h);
}

// A double click in the client area of a form drawn as the skin picture.
void TkxNorvane::CheckWindowState() {
    if (ObjectHost.Hot < 0 || static_cast<size_t>(ObjectHost.Hot) >= ObjectList.size() || !FNCDraggAble) return;
    if (!dynamic_cast<TkxSkinCaptionObject*>(ObjectList[size_t(ObjectHost.Hot)].get())) return;
    if (FRollUpState()) SetRollUpState(false);
    else if (FSizeable) SetWindowState(FWindowState() == wsNormal ? wsMaximized : wsNormal);
    else SetRollUpState(true);
}

// The order of the tests decides. A form rolled up while maximised skips the restore and is only
// unrolled, staying maximised. A sizeable normal form without kxbiMaximize among its icons falls
// through to the roll-up, as does a form that cannot be sized.
void TkxNorvane::CaptionDoubleClick() {
    const bool sizeable = IsSizeAble();
    if (sizeable && FWindowState() == wsMinimized) SetWindowState(wsNormal);
    else if (sizeable && FWindowState() != wsMaximized && !FRollUpState() && FBorderIcons.Contains(kxbiMaximize))
        SetWindowState(wsMaximized);
    else if (sizeable && FWindowState() == wsMaximized && !MaxRollUpState()) SetWindowState(wsNormal);
    else if (FRollUpState()) SetRollUpState(false);
    else SetRollUpState(true);
}

// ---- roll-up ----

void TkxNorvane::SetRollUpState(bool Value) {
    if ((!FSkinSupport && !FSupportNCArea) || !FBorderIcons.Contains(biRollUp)) return;
    // A roll-up that was there before the maximise cannot be undone while maximised; the form has
    // to be restored first.
    if (FRollUpState() && FWindowState() == wsMaximized && !MaxRollUpState()) return;
    if (FWindowState() == wsMinimized) return;
    // A second roll-up would keep the caption bar's height as the one to
    // come back to.
    if (Value == FRollUpState()) return;
    FStates.RollUp(Value);
    if (FSupportNCArea) {
        if (Value) {
            FStates.KeepHeight(FForm->Height());
            CreateRollUpForm2();
        } else if (FClientHeight != 0) {
            FForm->SetClientHeight(FClientHeight);
        } else {
            RestoreRollUpForm2();
        }
    } else {
        // Without a roll-up picture there is nothing to show, so the flag just set is dropped and
        // OnChangeRollUpState is not raised.
        if (!FSD || FSD->FRollUpPicture->Empty()) {
            FStates.DropRollUp();
            return;
        }
        if (Value) {
            FStates.KeepHeight(FForm->Height());
            CreateRollUpForm();
        } else {
            RestoreRollUpForm();
        }
    }
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TkxNorvane::CreateRollUpForm2() {
    // A form already at its minimum height would not be resized by the roll-up. It is made one
    // pixel taller first, and that becomes the height to return to: with a minimum of 30 it goes
    // to 31, keeps 31, then shrinks to 30.
    if (fullBorder(FBorderLayer) && FForm->Height() == GetMinHeight()) {
        FForm->SetHeight(GetMinHeight() + 1);
        FStates.KeepHeight(FForm->Height());
    }
    FForm->SetHeight(GetMinHeight());
}

void TkxNorvane::RestoreRollUpForm2() { FForm->SetHeight(OldHeight()); }

bool TkxNorvane::rollUpStretchable() const { return FSD && FSD->RollUpLeftPoint.X < FSD->RollUpRightPoint.X; }

void TkxNorvane::CreateRollUpForm() {
    TBitmap* roll = FSD->FRollUpPicture.get();
    const bool stretch = rollUpStretchable();
    const Integer h = roll->Height();
    const Integer w = stretch ? FForm->Width() : roll->Width();
    const Integer delta = stretch ? FForm->Width() - roll->Width() : 0;
    if (stretch) {
        // Only the part between the two points stretches. With a 200 wide picture, points at 50
        // and 150 and a 500 wide form, delta is 300: an object at 160 to 180 moves to 460 to 480,
        // one from 10 to 170 grows to 470, and one starting at 60 stays put.
        const Integer lx = FSD->RollUpLeftPoint.X, rx = FSD->RollUpRightPoint.X;
        for (auto& o : ObjectList) {
            if (!o->RollUp) continue;
            TRect r = o->SkinRect;
            if (r.Left >= rx) r = r.Offset(delta, 0);
            else if (r.Left > lx) {
            } else if (r.Right >= rx) r.Right += delta;
            o->ObjectRect = r;
        }
    }
    TestActive(-1, -1, true);
    MouseTimer->SetEnabled(false);
    MorphTimer->SetEnabled(false);
    // The list holds only controls hidden here, so the roll-down does not show those that were
    // hidden already. A list still filled is left alone, as its controls are now invisible and
    // would be missed.
    if (VisibleControls.empty())
        for (Integer i = 0; i < FForm->ControlCount(); ++i)
            if (TControl* c = FForm->Controls(i); c->Visible()) {
                VisibleControls.push_back(c);
                c->Hide();
            }
    if (stretch) FForm->SetClientHeight(h);
    else {
        FForm->SetClientWidth(w);
        FForm->SetClientHeight(h);
    }
    SetRollUpFormRegion();
    if (FForm->HandleAllocated()) {
        if (FSupportNCArea) SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
        else FForm->Repaint();
    }
    MouseTimer->SetEnabled(true);
    MorphTimer->SetEnabled(true);
}

void TkxNorvane::SetRollUpFormRegion() {
    if (!FForm->HandleAllocated()) return;
    TBitmap* mask = FSD ? FSD->FRollUpMask.get() : nullptr;
    if (!mask || mask->Empty()) {
        if (FRgn) {
            SetWindowRgn(FForm->WindowHandle(), nullptr, TRUE);
            // The handle is dropped without being deleted, because a region given to SetWindowRgn
            // belongs to the system.
            FRgn = nullptr;
        }
        return;
    }
    TBitmap stretched;
    TBitmap* source = mask;
    if (rollUpStretchable()) {
        // Both are widths of the unstretched ends, so the right one is measured from the mask's
        // right edge: 200 wide with the point at 150 gives 50.
        const Integer lo = FSD->RollUpLeftPoint.X, ro = mask->Width() - FSD->RollUpRightPoint.X;
        CreateHSkinImage(lo, ro, &stretched, mask, Rect(0, 0, mask->Width(), mask->Height()), FForm->Width(),
                         mask->Height(), true);
        source = &stretched;
    }
    RGNDATA* data = nullptr;
    const Integer size = CreateRgnFromBmp(source, 0, 0, data);
    if (size == 0) return;
    HRGN rgn = ExtCreateRegion(nullptr, DWORD(size), data);
    std::free(data);
    if (rgn) setRegion(rgn);
}

void TkxNorvane::RestoreRollUpForm() {
    TestActive(-1, -1, true);
    MouseTimer->SetEnabled(false);
    MorphTimer->SetEnabled(false);
    for (TControl* c : VisibleControls) c->Show();
    // Must be emptied, since the next roll-up collects controls only into an empty list.
    VisibleControls.clear();
    if (CanScale()) FForm->SetHeight(OldHeight());
    CheckSize();
    MouseTimer->SetEnabled(true);
    MorphTimer->SetEnabled(true);
}

// ---- magnetic edges ----

void TkxNorvane::DoMagnetic(Integer& X, Integer& Y, Integer W, Integer H) {
    TRect r;
    if (isMDIChild()) {
        TForm* main = Application()->MainForm();
        if (!main) return;
        const TRect a = GetMDIWorkArea();
        const TPoint o = main->ClientToScreen({0, 0});
        r = a.Offset(o.X, o.Y);
    } else {
        GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr, true, r);
    }
    const TkxFormLayerBorder& b = *FBorderLayer;
    const bool border =
        CanShowBorderLayer() && b.Visible() && b.FData && !IsNullRect(b.FData->BorderRect);
    // From here to the end the rectangle includes the border, so that the border's outer edge is
    // what snaps.
    if (border) {
        X -= b.LeftSize;
        Y -= b.TopSize;
        W += b.LeftSize + b.RightSize;
        H += b.TopSize + b.BottomSize;
    }
    POINT c{};
    GetCursorPos(&c);
    const Integer m = FMagneticSize;
    // On first coming near, the position jumps to the edge and the cursor is remembered as the new
    // drag origin. The form then sticks until the cursor is more than m away: with m = 10, edge 0
    // and 300 remembered, a cursor at 306 gives 0 and one at 315 gives 15.
    auto edge = [&](Integer& Pos, Integer Edge, Integer Cursor, Integer& Remembered, bool& Snapped, bool Near) {
        if (Near && !Snapped) {
            Pos = Edge;
            Remembered = Cursor;
        } else if (Snapped) {
            Pos = std::abs(Cursor - Remembered) > m ? Cursor + Edge - Remembered : Edge;
        }
        Snapped = Near;
    };
    // All four flags are worked out before any edge call changes X or Y. The right and bottom
    // edges are handled last, so they win when both sides are near.
    const bool nearLeft = r.Left - m < X && X < r.Left + m;
    const bool nearTop = r.Top - m < Y && Y < r.Top + m;
    const bool nearRight = std::abs(X + W - r.Right) < m;
    const bool nearBottom = std::abs(Y + H - r.Bottom) < m;
    edge(X, r.Left, c.X, FOnMouseDownCoord.X, HMagnetized, nearLeft);
    edge(Y, r.Top, c.Y, FOnMouseDownCoord.Y, VMagnetized, nearTop);
    Integer w = W, h = H;
    // This takes the place of adding LeftSize at the end, which is skipped while snapped right.
    // For a 400 wide form with borders of 8 and an edge at 1920, W is 416, w is 408 and X is 1512:
    // the form ends at 1912 and its border at 1920.
    if (border && nearRight) w -= b.LeftSize;
    if (border && nearBottom) h -= b.TopSize;
    edge(X, r.Right - w, c.X, FOnMouseDownCoord.X, HMagnetized2, nearRight);
    edge(Y, r.Bottom - h, c.Y, FOnMouseDownCoord.Y, VMagnetized2, nearBottom);
    if (border) {
        if (!HMagnetized2) X += b.LeftSize;
        if (!VMagnetized2) Y += b.TopSize;
    }
}

// ---- the application's layered borders ----

void TkxNorvane::CheckAppLayeredBorders() {
    if (Application()->MainForm() != FForm || !FSD || !FSD->ShowLayeredBorders() || !CanShowBorderLayer()) return;
    std::vector<TForm*> others;
    for (Integer i = 0; i < Screen()->FormCount(); ++i) {
        TForm* f = Screen()->Forms(i);
        if (f != FForm && f->Visible() && f->FormStyle() != fsStayOnTop && f->FormStyle() != fsMDIChild)
            others.push_back(f);
    }
    if (others.empty()) return;
    for (TForm* f : others) f->BringToFront();
    // Raised last, so the main form ends up in front of the forms just brought forward.
    if (FForm->Visible()) FForm->BringToFront();
}

void TkxNorvane::OnAppRestore() { CheckAppLayeredBorders(); }

// ---- the client-inactive effect ----

void TkxNorvane::ShowClientInActiveEffect() {
    if (FInActivePanel) HideClientInActiveEffect();
    auto* panel = new TkxClientInActivePanel(this);
    FInActivePanel = panel;
    // Even an MDI main form paints its background when asked now.
    TScopedValue draw(FClientInActiveDraw, true);
    panel->ShowPanel(FForm, FClientInActiveEffectType);
}

void TkxNorvane::HideClientInActiveEffect() {
    auto* panel = dynamic_cast<TkxClientInActivePanel*>(FInActivePanel);
    // Cleared before the panel is hidden and deleted, so code that runs meanwhile does not find a
    // dying panel.
    FInActivePanel = nullptr;
    if (!panel) return;
    panel->HidePanel();
    delete panel;
}

TkxClientInActivePanel::TkxClientInActivePanel(TComponent* AOwner) : TkxSkinPaintPanel(AOwner) { SetVisible(false); }

void TkxClientInActivePanel::ShowPanel(TForm* AForm, TkxClientInActiveEffect AEffect) {
    if (!AForm || !AForm->Visible() || !AForm->HandleAllocated()) return;
    const Integer w = AForm->ClientWidth(), h = AForm->ClientHeight();
    if (w <= 0 || h <= 0) return;
    // The panel must be off the form before the copy is taken, or its own old picture could be
    // captured.
    Hide();
    SetParent(AForm);
    SetBounds(0, 0, w, h);
    Buffer = std::make_unique<TkxBitmap>();
    Buffer->SetSize(w, h);
    // The client area's own pixels: its DC clips to it, so nothing outside
    // is read.
    HWND wnd = AForm->WindowHandle();
    if (HDC dc = GetDC(wnd)) {
        BitBlt(Buffer->DC(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
        ReleaseDC(wnd, dc);
    }
    if (AEffect == kxieBlur) {
        Blur(Buffer.get(), 3);
    } else {
        TkxBitmap back;
        back.SetSize(w, h);
        // The form paints its bare background into the second bitmap, which is then laid over the
        // copy at 170 of 255, about two thirds. A black pixel over a white background comes out at
        // 170, so the controls look faded.
        SendMessage(wnd, WM_ERASEBKGND, WPARAM(back.DC()), 0);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 170, 0};
        ::kx::AlphaBlend(Buffer->DC(), 0, 0, w, h, back.DC(), 0, 0, w, h, blend);
    }
    Show();
}

void TkxClientInActivePanel::HidePanel() {
    Hide();
    Buffer.reset();
}

void TkxClientInActivePanel::Paint() {
    if (Buffer) BitBlt(Canvas()->Handle(), 0, 0, Buffer->Width(), Buffer->Height(), Buffer->DC(), 0, 0, SRCCOPY);
}

} // namespace kx
