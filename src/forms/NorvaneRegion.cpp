// The form's window region, cut from the skin's mask at the form's size (or
// a plain rectangle), the form's size limits, and where a form the skinner
// minimises is put.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

void TkxNorvane::setRegion(HRGN Rgn) {
    if (!FForm->HandleAllocated()) {
        if (Rgn) DeleteObject(Rgn);
        return;
    }
    // The window takes the region over and frees the one it replaces.
    SetWindowRgn(FForm->WindowHandle(), Rgn, TRUE);
    FRgn = Rgn;
}

bool TkxNorvane::IsNullHeight() const {
    if (!FSD || !FSD->LayerFrame || !FSD->LayerFrame->FullBorder) return false;
    return FRollUpState() || (FWindowStateInit() == wsMinimized && Application()->MainForm() != FForm);
}

bool TkxNorvane::CanNCSupport() const {
    return FSupportNCArea && FSD && !FSD->Empty && !IsNullRect(FSD->ClRect);
}

bool TkxNorvane::GetFullDragg() {
    BOOL full = FALSE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    return full != FALSE;
}

void TkxNorvane::CreateNewRegion(bool Scaled) {
    defaultFormSize();
    const bool loaded = FSD && !FSD->Empty;
    const TFormBorderStyle border = FForm->BorderStyle();
    auto emptyStrips = [&] {
        FMaskStripsDue.reset();
        for (TBitmap* b : {RMTop.get(), RMLeft.get(), RMRight.get(), RMBottom.get()}) b->SetSize(0, 0);
    };
    if (!FSkinnableForm) {
        setRegion(nullptr);
        return;
    }
    if (loaded && border != bsNone && FSupportNCArea && CanShowBorderLayer() && FSD->LayerFrame->FullBorder) {
        Integer h = FFormHeight;
        if (IsNullHeight()) {
            h = FSD->LayerFrame->RollUpFormHeight;
            if (h == 0) h = FIsW7 ? 1 : 0;
        }
        setRegion(CreateRectRgn(0, 0, FFormWidth, h));
        return;
    }
    if (border == bsNone && FSupportNCArea) {
        setRegion(nullptr);
        return;
    }
    if ((loaded && FSD->FMask->Empty()) || (isMDIChild() && FWindowStateInit() == wsMaximized)) {
        setRegion(CreateRectRgn(0, 0, FFormWidth, FFormHeight));
        return;
    }
    if (!loaded) {
        setRegion(CreateRectRgn(0, 0, FFormWidth, FFormHeight));
        emptyStrips();
        return;
    }
    if (Scaled) {
        // The mask's own client rectangle takes the frame's.
        TkxNinePartGeometry skin = *FSD, now = NewGeometry();
        skin.ClRect = FSD->MaskRectArea;
        now.ClRect = NewMaskRectArea();
        setRegion(CreateSkinMaskRegion(skin, now, FSD->FMask.get(), maskRuns(), FFormWidth));
        FMaskStripsDue = TMaskStripsAt{skin, now, FFormWidth};
        return;
    }
    // The mask as it stands, unscaled; a mask that gives nothing keeps the
    // region the form has.
    HRGN rgn = nullptr;
    CreateSkinSimplyRegion(rgn, FSD->FMask.get());
    if (rgn) setRegion(rgn);
}

// A size step cuts the region again from the same mask: its runs are read
// when the mask is new.
const TkxMaskRuns& TkxNorvane::maskRuns() {
    TBitmap* mask = FSD ? FSD->FMask.get() : nullptr;
    const HBITMAP handle = mask ? mask->Handle() : nullptr;
    if (mask != FMaskRunsOf || handle != FMaskRunsHandle || !mask ||
        FMaskRuns.Width != mask->Width() || FMaskRuns.Height != mask->Height()) {
        FMaskRuns = TkxMaskRuns::Of(mask);
        FMaskRunsOf = mask;
        FMaskRunsHandle = handle;
    }
    return FMaskRuns;
}

void TkxNorvane::drawDueMaskStrips() const {
    if (!FMaskStripsDue || !FSD) return;
    const TMaskStripsAt due = *FMaskStripsDue;
    FMaskStripsDue.reset();
    // Strips the geometry does not make hold nothing.
    for (TBitmap* b : {RMTop.get(), RMLeft.get(), RMRight.get(), RMBottom.get()}) b->SetSize(0, 0);
    CreateSkinMask(due.Skin, due.New, FSD->FMask.get(), RMTop.get(), RMLeft.get(), RMRight.get(), RMBottom.get(),
                   due.Width);
}

void TkxNorvane::CheckControlsBackground() { FForm->SendToWindowedChildren(WM_CHECKPARENTBG, 0, 0); }

// The stretched background changes everywhere with the size, but an opaque
// windowless control covers its part of it and paints nothing of it: when it
// kept its place it keeps its pixels (one that moved, sized or changed has
// asked for its own repaint). Windowed children are clipped out anyway.
// Their region is built again only when their rectangles change.
void TkxNorvane::invalidateStretchedBackground() {
    const HWND h = FForm->WindowHandle();
    // While none of them came, went, moved, sized, showed, hid or changed
    // its style, the rectangles are those of the step before.
    const uint64_t changes = FForm->WindowlessControlChanges();
    if (!FStillRectsChanges || *FStillRectsChanges != changes) {
        std::vector<TRect>& covered = FStillRectsNow;
        covered.clear();
        for (Integer i = 0, n = FForm->WindowlessControlCount(); i < n; ++i) {
            TControl* c = FForm->Controls(i);
            if (!c->Visible() || !c->ControlStyle().Contains(csOpaque)) continue;
            covered.push_back(c->BoundsRect());
        }
        if (covered != FStillRects || (!FStillRgn && !covered.empty())) {
            FStillRgn.reset(covered.empty() ? nullptr : CreateRectListRgn(covered.data(), covered.size()));
            FStillRects.swap(covered);
        }
        FStillRectsChanges = changes;
    }
    RECT client;
    GetClientRect(h, &client);
    HRGN rgn = CreateRectRgnIndirect(&client);
    if (FStillRgn) CombineRgn(rgn, rgn, FStillRgn.get(), RGN_DIFF);
    InvalidateRgn(h, rgn, !FForm->ControlStyle().Contains(csOpaque));
    DeleteObject(rgn);
}

// The whole client is given up before the new region goes in: the region's
// redraw then erases it together with the frame and what the new shape
// shows, in one erase, instead of erasing what the shape shows now and the
// whole client again after it.
void TkxNorvane::CreateNewForm(bool Scaled) {
    if (ComponentState().Contains(csDesigning) || !FSD || FSD->Empty) return;
    defaultFormSize();
    if (FSkinnableForm) {
        CalcRects();
        if (Scaled) CalcAllRealObjectRect();
    }
    const bool stretched = FSupportNCArea && FSD->StretchEffect && FForm->HandleAllocated();
    // Stretched at the size the window does not have yet, the client would
    // show the stretch of the size before once the window has it.
    FStretchDue = stretched && insideFrameLoop() && windowSizeIsNotCached();
    if (stretched && !FStretchDue) invalidateStretchedBackground();
    CreateNewRegion(Scaled);
    if (OnChangeClientRect) OnChangeClientRect(NewClRect());
    if (!FForm->HandleAllocated()) return;
    if (FSupportNCArea) {
        if (!FRgn && FSkinnableForm) SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
        if (stretched && !FStretchDue) {
            UpdateWindow(FForm->WindowHandle());
            CheckControlsBackground();
        }
    } else {
        FForm->Repaint();
        for (const TkxAreaLink& a : AreaList)
            if (a.Control)
                a.Control->SetBoundsRect(CalcRealObjectRect2(a.AreaRect, a.UseAnchors, a.AnchorLeft, a.AnchorTop,
                                                             a.AnchorRight, a.AnchorBottom));
    }
}

// The stretched client a size loop's step left for the window's new size.
void TkxNorvane::repaintStretchedBackground() {
    FStretchDue = false;
    if (!FForm->HandleAllocated() || !FSD || FSD->Empty || !FSD->StretchEffect) return;
    invalidateStretchedBackground();
    UpdateWindow(FForm->WindowHandle());
    CheckControlsBackground();
}

// Whether a size step to W x H that the form's own code makes (not a step
// of the system's size loop, whose own rule is FStretchDue) has its WM_SIZE
// repaint the whole stretched client: then what the new size exposes is
// erased with that repaint, not before it and again in it.
bool TkxNorvane::sizeStepRepaintsClient(Integer W, Integer H) const {
    return !insideFrameLoop() && !FInResizeWork && !ComponentState().Contains(csDesigning) && FSkinSupport &&
           FSD && !FSD->Empty && FSD->StretchEffect && FSupportNCArea && FSkinnableForm &&
           W >= GetMinWidth() && H >= GetMinHeight();
}

void TkxNorvane::wmWindowPosChangingAfter(TMessage& Message) {
    auto* p = reinterpret_cast<WINDOWPOS*>(Message.LParam);
    if (!p || (p->flags & (SWP_NOSIZE | SWP_NOREDRAW)) || !FForm->HandleAllocated()) return;
    RECT now{};
    if (!GetWindowRect(FForm->WindowHandle(), &now)) return;
    if (p->cx == RectWidth(now) && p->cy == RectHeight(now)) return;
    const bool repaints = insideFrameLoop() ? FStretchDue && p->cx == FFormWidth && p->cy == FFormHeight
                                            : sizeStepRepaintsClient(p->cx, p->cy);
    if (repaints) p->flags |= SWP_DEFERERASE;
}

// ---------------------------------------------------------------------------
// Size limits.

Integer TkxNorvane::GetMinWidth() const {
    const bool minimized = FWindowState() == wsMinimized;
    if (FSupportNCArea) {
        if (!FSkinSupport || !FSD) return FMinWidth > 0 ? FMinWidth : 130;
        const Integer pw = FSD->FPicture->Width();
        if (pw < FMinWidth && !minimized) return FMinWidth;
        if (FSD->FormMinWidth > 0) return FMinWidth > FSD->FormMinWidth && !minimized ? FMinWidth : FSD->FormMinWidth;
        return pw;
    }
    if (!FSkinSupport || !FSD) return 0;
    const Integer pw = FSD->FPicture->Width();
    return FMinWidth == 0 ? pw : std::min(pw, FMinWidth);
}

Integer TkxNorvane::GetMinHeight() const {
    const bool free = !FRollUpState() && FWindowState() != wsMinimized;
    if (FSupportNCArea) {
        if (!FSkinSupport || !FSD) {
            const Integer h = GetDefCaptionHeight() + 6;
            return FMinHeight > h && free ? FMinHeight : h;
        }
        const Integer nch = FSD->FPicture->Height() - RectHeight(FSD->ClRect);
        if (CanShowBorderLayer() && FSD->LayerFrame->FullBorder) return FMinHeight > nch && free ? FMinHeight : 10;
        const Integer h = FSD->FormMinHeight != 0 ? FSD->FormMinHeight : nch;
        return FMinHeight > h && free ? FMinHeight : h;
    }
    if (!FSkinSupport || !FSD) return 0;
    const Integer ph = FSD->FPicture->Height();
    return FMinHeight == 0 ? ph : std::min(ph, FMinHeight);
}

Integer TkxNorvane::GetMaxWidth() const {
    if (FMaxWidth != 0) return FMaxWidth;
    TRect r;
    GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr, !FMaximizeOnFullScreen, r);
    return RectWidth(r);
}

Integer TkxNorvane::GetMaxHeight() const {
    if (FMaxHeight != 0) return FMaxHeight;
    TRect r;
    GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr, !FMaximizeOnFullScreen, r);
    return RectHeight(r);
}

TPoint TkxNorvane::GetMinimizeCoord() const {
    // A zero tile would never leave its place.
    const Integer w = std::max<Integer>(GetMinWidth(), 1), h = std::max<Integer>(GetMinHeight(), 1);
    TRect area;
    std::vector<TForm*> others;
    TForm* main = Application()->MainForm();
    if (isMDIChild()) {
        const TRect c = main ? main->ClientRect() : TRect{};
        area = {0, 0, RectWidth(c), RectHeight(c)};
        for (Integer i = 0; i < Screen()->FormCount(); ++i)
            if (TForm* f = Screen()->Forms(i); f != FForm && f->FormStyle() == fsMDIChild) others.push_back(f);
    } else {
        GetMonitorWorkArea(FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr, true, area);
        for (Integer i = 0; i < Screen()->FormCount(); ++i)
            if (TForm* f = Screen()->Forms(i); f != FForm && f != main) others.push_back(f);
    }
    auto taken = [&](Integer X, Integer Y) {
        for (TForm* f : others) {
            if (!f->Visible() || f->Left() != X || f->Top() != Y) continue;
            if (TkxNorvane* n = GetNorvaneComponent(f); n && n->FWindowStateInit() == wsMinimized) return true;
        }
        return false;
    };
    Integer x = area.Left, y = area.Bottom - h;
    while (taken(x, y)) {
        x += w;
        if (x + w > area.Right) {
            x = area.Left;
            y -= h;
        }
        if (y < area.Top) {
            y = area.Bottom - h;
            break;
        }
    }
    return {x, y};
}

} // namespace kx
