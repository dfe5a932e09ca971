// The frame objects' images and mouse: normal, hot, inactive and pressed
// images cut from the skin's pictures, the morph between normal and hot on
// the skinner's morph timer, and the caption buttons' window commands.
#include <memory>

#include "forms/Norvane.h"
#include "graphics/kxeffbmpEffects.h"
#include "skindata/KXUtilsSystem.h"

namespace kx {

namespace {

bool emptyRect(const TRect& R) { return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0; }

bool insidePicture(const TBitmap* B, const TRect& R) {
    return B && !B->Empty() && !emptyRect(R) && R.Left >= 0 && R.Top >= 0 && R.Right <= B->Width() &&
           R.Bottom <= B->Height();
}

std::unique_ptr<TkxEffectBmp> effectOf(TBitmap* Source, const TRect& R, Integer W, Integer H) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    SetStretchBltMode(b.Canvas()->Handle(), COLORONCOLOR);
    StretchBlt(b.Canvas()->Handle(), 0, 0, W, H, Source->Canvas()->Handle(), R.Left, R.Top, RectWidth(R),
               RectHeight(R), SRCCOPY);
    return TkxEffectBmp::CreateFromhWnd(b.Handle());
}

} // namespace

// ---- base ----

void TkxActiveSkinObject::drawPart(TCanvas* Cnvs, TBitmap* Source, const TRect& R) const {
    if (!Cnvs || !insidePicture(Source, R) || emptyRect(ObjectRect)) return;
    HDC dst = Cnvs->Handle(), src = Source->Canvas()->Handle();
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (w == RectWidth(R) && h == RectHeight(R)) {
        BitBlt(dst, ObjectRect.Left, ObjectRect.Top, w, h, src, R.Left, R.Top, SRCCOPY);
    } else {
        const int old = SetStretchBltMode(dst, COLORONCOLOR);
        StretchBlt(dst, ObjectRect.Left, ObjectRect.Top, w, h, src, R.Left, R.Top, RectWidth(R), RectHeight(R), SRCCOPY);
        SetStretchBltMode(dst, old);
    }
}

void TkxActiveSkinObject::drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal,
                                    const TRect& Hot) const {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (!Cnvs || w <= 0 || h <= 0 || !insidePicture(NormalSource, Normal) || !insidePicture(ActivePicture, Hot)) return;
    auto a = effectOf(NormalSource, Normal, w, h);
    auto b = effectOf(ActivePicture, Hot, w, h);
    switch (MorphKind) {
        case mkDefault: a->Morph(b.get(), FMorphKf); break;
        case mkGradient: a->MorphGrad(b.get(), FMorphKf); break;
        case mkLeftGradient: a->MorphLeftGrad(b.get(), FMorphKf); break;
        case mkRightGradient: a->MorphRightGrad(b.get(), FMorphKf); break;
        case mkLeftSlide: a->MorphLeftSlide(b.get(), FMorphKf); break;
        case mkRightSlide: a->MorphRightSlide(b.get(), FMorphKf); break;
        case mkPush: a->MorphPush(b.get(), FMorphKf); break;
    }
    a->Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
}

bool TkxActiveSkinObject::InActiveMask(Integer X, Integer Y) const {
    if (!skinLoaded() || !ActiveMaskPicture || ActiveMaskPicture->Empty()) return true;
    if (X < 0 || Y < 0 || X >= ActiveMaskPicture->Width() || Y >= ActiveMaskPicture->Height()) return false;
    return (ColorToRGB(ActiveMaskPicture->Canvas()->Pixels(X, Y)) & 0xFFFFFF) == 0;
}

bool TkxActiveSkinObject::EnableMorphing() const {
    if (!Morphing || !Parent || !skinLoaded() || emptyRect(ActiveSkinRect) || !SD->EnableSkinEffects()) return false;
    return !(Parent->CanShowBorderLayer() && SD->LayerFrame && SD->LayerFrame->FullBorder);
}

bool TkxActiveSkinObject::CanMorphing() const { return Active ? FMorphKf < 1 : FMorphKf > 0; }

void TkxActiveSkinObject::SetMorphKf(double Value) { FMorphKf = Value < 0 ? 0 : Value > 1 ? 1 : Value; }

void TkxActiveSkinObject::DoMorphing() {
    SetMorphKf(FMorphKf + (Active ? 0.2 : -0.2));
    Parent->DrawSkinObject(this);
}

void TkxActiveSkinObject::Redraw() {
    if (!Parent) return;
    if (EnableMorphing()) Parent->MorphTimer->SetEnabled(true);
    else Parent->DrawSkinObject(this);
}

void TkxActiveSkinObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!skinLoaded()) return;
    if (Enabled && Parent && !Parent->GetFormActive() && !emptyRect(InActiveSkinRect)) {
        drawPart(Cnvs, ActivePicture, InActiveSkinRect);
        return;
    }
    TBitmap* normal = SkinRectInAPicture ? ActivePicture : Picture;
    if (morphRunning()) {
        drawMorph(Cnvs, normal, SkinRect, ActiveSkinRect);
        return;
    }
    if (Active && !emptyRect(ActiveSkinRect)) {
        drawPart(Cnvs, ActivePicture, ActiveSkinRect);
        return;
    }
    if (!UpDate && !SkinRectInAPicture) return;
    drawPart(Cnvs, normal, SkinRect);
}

void TkxActiveSkinObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    if (Parent && Parent->OnMouseDownEvent) Parent->OnMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}

void TkxActiveSkinObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    if (FMouseIn && Parent && Parent->OnMouseUpEvent) Parent->OnMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}

void TkxActiveSkinObject::MouseMove(Integer X, Integer Y) {
    if (Parent && Parent->OnMouseMoveEvent) Parent->OnMouseMoveEvent(IDName, X, Y, ObjectRect);
}

void TkxActiveSkinObject::MouseEnter() {
    FMouseIn = Active = true;
    if (!emptyRect(ActiveSkinRect)) Redraw();
    if (Parent && Parent->OnMouseEnterEvent) Parent->OnMouseEnterEvent(IDName);
}

void TkxActiveSkinObject::MouseLeave() {
    FMouseIn = Active = false;
    if (!emptyRect(ActiveSkinRect)) Redraw();
    if (Parent && Parent->OnMouseLeaveEvent) Parent->OnMouseLeaveEvent(IDName);
}

// ---- buttons ----

void TkxSkinButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!skinLoaded()) return;
    if (!Enabled && !emptyRect(DisableSkinRect)) {
        drawPart(Cnvs, ActivePicture, DisableSkinRect);
        return;
    }
    if (FDown && !emptyRect(DownRect) && (GroupIndex != -1 || FMouseIn)) {
        drawPart(Cnvs, ActivePicture, DownRect);
        return;
    }
    TkxActiveSkinObject::Draw(Cnvs, UpDate);
}

bool TkxSkinButtonObject::CanMorphing() const { return TkxActiveSkinObject::CanMorphing(); }

void TkxSkinButtonObject::SetDown(bool Value) {
    FDown = Value;
    const bool hasDown = !emptyRect(DownRect);
    if (!hasDown) {
        if (Value) releaseGroup();
        return;
    }
    if (Value) {
        if (EnableMorphing()) SetMorphKf(1);
        if (Parent) Parent->DrawSkinObject(this);
        releaseGroup();
    } else {
        if (GroupIndex != -1) Active = false;
        if (EnableMorphing() && Parent) Parent->DrawSkinObject(this);
        Redraw();
    }
}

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
    if (Button == mbLeft && !FDown) SetDown(true);
    TkxActiveSkinObject::MouseDown(X, Y, Button);
}

void TkxSkinButtonObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    if (!Enabled) return;
    if (Button == mbLeft && FDown && GroupIndex == -1) SetDown(false);
    TkxActiveSkinObject::MouseUp(X, Y, Button);
}

void TkxSkinButtonObject::MouseEnter() {
    FMouseIn = Active = true;
    const bool hasDown = !emptyRect(DownRect);
    if (!FDown || !hasDown) {
        if (!emptyRect(ActiveSkinRect)) Redraw();
    } else if (GroupIndex == -1 && Parent) {
        Parent->DrawSkinObject(this);
    }
    if (Parent && Parent->OnMouseEnterEvent) Parent->OnMouseEnterEvent(IDName);
}

void TkxSkinButtonObject::MouseLeave() {
    FMouseIn = false;
    const bool hasDown = !emptyRect(DownRect);
    if (!(FDown && hasDown && GroupIndex != -1)) {
        Active = false;
        if (EnableMorphing() && FDown) SetMorphKf(1);
        if (!emptyRect(ActiveSkinRect) || (hasDown && GroupIndex == -1)) Redraw();
    }
    if (Parent && Parent->OnMouseLeaveEvent) Parent->OnMouseLeaveEvent(IDName);
}

// ---- caption buttons ----

bool TkxSkinStdButtonObject::RestoreState() const {
    if (!Parent) return false;
    switch (Command) {
        case cmMaximize: return Parent->WindowState() == wsMaximized;
        case cmMinimize: return Parent->WindowState() == wsMinimized && Application()->MainForm() != Parent->FForm;
        case cmRollUp: return Parent->FRollUpState;
        default: return false;
    }
}

void TkxSkinStdButtonObject::Draw(TCanvas* Cnvs, bool UpDate) {
    // The built-in frame's glyphs come with its buttons' look.
    if (!FSkinSupport || !skinLoaded()) return;
    const bool restore = RestoreState();
    if (!Enabled || (Parent && !Parent->GetFormActive() && !emptyRect(InActiveSkinRect) && !restore)) {
        TkxSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    if (!restore || emptyRect(RestoreRect)) {
        if (Command == cmSysMenu && FDown && !emptyRect(DownRect)) drawPart(Cnvs, ActivePicture, DownRect);
        else TkxSkinButtonObject::Draw(Cnvs, UpDate);
        return;
    }
    if (Parent && !Parent->FFormActive && !emptyRect(RestoreInActiveRect)) {
        drawPart(Cnvs, ActivePicture, RestoreInActiveRect);
    } else if (FDown && FMouseIn && !emptyRect(RestoreDownRect)) {
        drawPart(Cnvs, ActivePicture, RestoreDownRect);
    } else if (EnableMorphing() && !emptyRect(RestoreActiveRect) && (Active ? FMorphKf != 1 : FMorphKf != 0)) {
        drawMorph(Cnvs, ActivePicture, RestoreRect, RestoreActiveRect);
    } else {
        drawPart(Cnvs, ActivePicture, Active && !emptyRect(RestoreActiveRect) ? RestoreActiveRect : RestoreRect);
    }
}

void TkxSkinStdButtonObject::DblClick() {
    if (Command == cmSysMenu && Parent) Parent->FForm->Close();
}

void TkxSkinStdButtonObject::MouseDown(Integer, Integer, TMouseButton Button) {
    if (!Enabled || Button != mbLeft || FDown) return;
    // The system menu opens with the form menus.
    SetDown(true);
}

void TkxSkinStdButtonObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    const bool run = Active && Button == mbLeft;
    if (Command == cmClose) {
        TkxSkinButtonObject::MouseUp(X, Y, Button);
        if (run) DoCommand();
        return;
    }
    // The command may free nothing but change the frame; the release still
    // belongs to this button.
    if (run) DoCommand();
    TkxSkinButtonObject::MouseUp(X, Y, Button);
}

void TkxSkinStdButtonObject::MouseEnter() {
    if (Command != cmDefault) {
        const bool restore = (Command == cmRollUp && Parent && Parent->FRollUpState) ||
                             (Command == cmMinimize && Parent && Parent->WindowState() == wsMinimized) ||
                             (Command == cmMaximize && Parent && Parent->WindowState() == wsMaximized);
        Hint = !RestoreHint.empty() && restore ? RestoreHint : FTempHint;
    }
    TkxSkinButtonObject::MouseEnter();
}

void TkxSkinStdButtonObject::DoCommand() {
    TkxNorvane* n = Parent;
    if (!n) return;
    switch (Command) {
        case cmClose:
            n->TestActive(-1, -1, false);
            n->FForm->Close();
            break;
        case cmMaximize:
            n->TestActive(-1, -1, false);
            n->SetWindowState(n->WindowState() == wsMaximized ? wsNormal : wsMaximized);
            break;
        case cmMinimize:
            n->TestActive(-1, -1, false);
            if (!n->SupportNCArea()) n->SetWindowState(wsMinimized);
            else n->SetWindowState(n->WindowState() == wsMinimized ? wsNormal : wsMinimized);
            break;
        case cmRollUp: n->SetRollUpState(!n->FRollUpState); break;
        // Minimising to the tray comes with the tray icon.
        case cmMinimizeToTray:
        case cmSysMenu:
        case cmDefault: break;
    }
}

} // namespace kx
