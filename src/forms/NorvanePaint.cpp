// The skinned frame in the non-client area (four strips cut from the skin's
// form picture at the form's size), the built-in frame without a skin, the
// whole form as one picture in the picture mode, and the client
// backgrounds with the logo.
#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "forms/Norvane.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "bitmap/kxeffbmpEffects.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Composes frame pictures in memory bitmaps and copies them to a window or caller's device
// context, with the client clipped out so the frame never paints over it. PaintNCSkin and
// PaintNCDefault fix the form's size first, then the rectangles that depend on it, and only then
// draw the objects, shifting ObjectRect into bitmap coordinates where needed and putting it back.
// A context is released only where the method fetched it itself. The client painters choose a
// picture or a plain colour, leave tiling and stretching to paintBackground, and lay the logo on
// last.
void ApplyInActiveEffect(TBitmap& Strip, TkxInActiveEffect Effect) {
    if (Strip.Empty()) return;
    // The effect object is built from the strip's bitmap and changed there; the Draw at the end is
    // what carries the result back into the strip.
    std::unique_ptr<TkxEffectBmp> e = TkxEffectBmp::CreateFromhWnd(Strip.Handle());
    switch (Effect) {
        case ieBrightness: e->ChangeBrightness(0.5); break;
        case ieDarkness: e->ChangeDarkness(0.3); break;
        case ieGrayScale: e->GrayScale(); break;
        case ieNoise: e->AddMonoNoise(50); break;
        case ieSplitBlur: e->SplitBlur(1); break;
        case ieInvert: e->Invert(); break;
    }
    e->Draw(Strip.Canvas()->Handle(), 0, 0);
}

namespace {

void putStrip(HDC DC, Integer X, Integer Y, TBitmap& Strip) {
    // Some geometries leave a strip without pixels, so callers can pass all four strips without
    // testing them.
    if (Strip.Empty()) return;
    BitBlt(DC, X, Y, Strip.Width(), Strip.Height(), Strip.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void fillCanvas(TCanvas* C, const TRect& R, TColor Color) {
    // The style is set before filling because a brush left at bsClear, as the caption text code
    // leaves its own, would fill nothing.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}

} // namespace

bool TkxNorvane::GetFormActive() const {
    if (PreviewMode) return true;
    // MDI forms go by FFormActive alone, which NCActivateWork takes from the activation message.
    // Other forms must also be active for the form object itself, so the two can disagree for a
    // moment while activation moves.
    if (isMDIChild() || isMDIForm()) return FFormActive;
    return FFormActive && FForm->Active();
}

// With a non-client frame, roll-up objects are refused whatever the form's state. In the picture
// mode an object passes only when its flag equals the present rolled-up state, so the two sets
// never show together.
bool TkxNorvane::CanObjectTest(bool ARollUp) const { return FSupportNCArea ? !ARollUp : ARollUp == FRollUpState(); }

void TkxNorvane::PaintNCSkin(HDC DC, bool AUseExternalDC) {
    if (!CanNCSupport() || !FForm->HandleAllocated()) return;
    // The order matters: the size feeds CalcRects, whose client rectangle decides below which
    // strip an object belongs to.
    defaultFormSize();
    // Too small a form returns before FFrameSkipped is cleared, so the flag keeps the value it
    // had.
    if (FFormWidth < GetMinWidth() || FFormHeight < GetMinHeight()) return;
    FFrameSkipped = false;
    CalcRects();
    CalcAllRealObjectRect();
    const bool active = GetFormActive();
    TBitmap* picture = FSD->FPicture.get();
    // A skin without an inactive picture goes on with the active one; the effect applied further
    // down can then be what sets an inactive frame apart.
    if (!active && !FSD->FInActivePicture->Empty()) picture = FSD->FInActivePicture.get();
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(*FSD, NewGeometry(), &left, &top, &right, &bottom, picture,
                           Rect(0, 0, picture->Width(), picture->Height()), FFormWidth, FFormHeight, *FSD);
    // Objects on the top or bottom strip draw themselves into it; those of
    // the side strips are not drawn with the frame.
    for (auto& o : ObjectList) {
        if (!o->Visible || !CanObjectTest(o->RollUp)) continue;
        // The top strip starts at the window's own origin, so its objects draw with their
        // coordinates unchanged. An object that ends exactly at the client's top still counts as
        // lying on it.
        if (o->ObjectRect.Bottom <= NewClRect().Top) {
            if (!top.Empty()) o->Draw(top.Canvas(), false);
        } else if (o->ObjectRect.Top >= NewClRect().Bottom && !bottom.Empty()) {
            const TRect kept = o->ObjectRect;
            // The bottom strip's row 0 is the client's bottom edge. With that edge at 300, an
            // object from 305 to 325 draws at 5 to 25; its window coordinates are restored
            // straight after.
            o->ObjectRect = {kept.Left, kept.Top - NewClRect().Bottom, kept.Right, kept.Bottom - NewClRect().Bottom};
            o->Draw(bottom.Canvas(), false);
            o->ObjectRect = kept;
        }
    }
    // This runs after the objects are drawn, so the captions and buttons in the strips take the
    // effect together with the frame.
    if (!active && FSD->AutoRenderingInActiveImage)
        for (TBitmap* s : {&top, &left, &right, &bottom}) ApplyInActiveEffect(*s, FSD->InActiveEffect);

    HDC dc = AUseExternalDC ? DC : GetWindowDC(FForm->WindowHandle());
    if (!dc) return;
    // The clip set next must not outlive this call, as the context may belong to the caller;
    // RestoreDC undoes it.
    const int saved = SaveDC(dc);
    // A client with no height, as in a rolled-up form, leaves nothing to protect, so no clip is
    // set.
    if (RectHeight(NewClRect()) > 0)
        ExcludeClipRect(dc, NewClRect().Left, NewClRect().Top, NewClRect().Right, NewClRect().Bottom);
    const Integer th = top.Height(), bh = bottom.Height();
    putStrip(dc, 0, 0, top);
    putStrip(dc, 0, th, left);
    // The right strip is set against the right edge: on a form 400 wide a strip of 8 starts at
    // 392. Both side strips begin below the top strip.
    putStrip(dc, FFormWidth - right.Width(), th, right);
    putStrip(dc, 0, FFormHeight - bh, bottom);
    RestoreDC(dc, saved);
    if (!AUseExternalDC) {
        ReleaseDC(FForm->WindowHandle(), dc);
        // The form's own menu bar in the room the frame left for it.
        if (GetMenu(FForm->WindowHandle())) DrawMenuBar(FForm->WindowHandle());
    }
}

void TkxNorvane::PaintNCDefault(HDC DC, bool AUseExternalDC) {
    // Nothing is drawn while the skin data is being exchanged, since its contents may be half
    // loaded.
    if (!FForm->HandleAllocated() || (FSD && FSD->ChangeSkinDataProcess)) return;
    defaultFormSize();
    // The built-in buttons are made on the first paint without a skin; a list that already has
    // objects is left alone.
    if (ObjectList.empty() && !FSkinSupport) LoadDefObjects();
    CalcDefRects();
    // The frame is three pixels thick on each side, so a form 400 wide gets a caption bitmap of
    // 394 that is later copied to (3, 3).
    const Integer ch = GetDefCaptionHeight(), w = FFormWidth - 6;
    if (w <= 0 || FFormHeight <= 0) return;
    const bool active = GetFormActive();
    TBitmap caption;
    caption.SetSize(w, ch);
    TCanvas* c = caption.Canvas();
    fillCanvas(c, Rect(0, 0, w, ch), clBtnFace);
    c->Font()->Assign(active ? FDefCaptionFont.get() : FDefInActiveCaptionFont.get());
    ApplyCharSet(c->Font(), FSD);
    // The maximised MDI child's caption joins in with the MDI management.
    String text = FForm->Caption();
    const TRect& room = FGeometry.DefCaptionRect;
    // These turn the caption room from window to bitmap coordinates. With w = 394 and a room from
    // 25 to 340, l is 22 and rm is 54, and the handler below gets 22 to 337.
    const Integer l = room.Left - 3, rm = w - room.Right;
    if (OnCaptionPaint) {
        OnCaptionPaint(c, Rect(l, 0, w - rm - 3, ch), active);
    } else if (!text.empty()) {
        CorrectCaptionText(c, text, w - l - rm);
        // The text is centred between the two margins with five pixels added to its width. With
        // the figures above and a text of 95, x is 159 + 22 - 50 = 131.
        const Integer x = (w - l - rm) / 2 + l - (c->TextWidth(text) + 5) / 2;
        const Integer y = ch / 2 - c->TextHeight(text) / 2;
        TRect r(x, y, x, y);
        // DT_CALCRECT draws nothing: it grows the empty rectangle to the text's size, so that the
        // fill can clear two pixels around it before the real drawing.
        KXDrawSkinText(c, text, r, DT_CALCRECT);
        c->FillRect(Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2));
        c->Brush()->SetStyle(bsClear);
        KXDrawSkinText(c, text, r, FForm->DrawTextBiDiModeFlags(DT_VCENTER));
    }
    for (auto& o : ObjectList) {
        if (!o->Visible) continue;
        const TRect kept = o->ObjectRect;
        // The bitmap's origin is the window's (3, 3), hence the shift; an object at 8 draws at 5.
        // Every visible object is drawn here, without CanObjectTest.
        o->ObjectRect = kept.Offset(-3, -3);
        o->Draw(c, true);
        o->ObjectRect = kept;
    }

    HDC dc = AUseExternalDC ? DC : GetWindowDC(FForm->WindowHandle());
    if (!dc) return;
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, 3, ch + 3, FFormWidth - 3, FFormHeight - 3);
    BitBlt(dc, 3, 3, w, ch, c->Handle(), 0, 0, SRCCOPY);
    const TColor rings[3] = {cl3DDkShadow, clBtnFace, clBtnFace};
    for (Integer i = 0; i < 3; ++i) {
        HBRUSH b = CreateSolidBrush(ColorToRGB(rings[i]));
        // Each ring lies one pixel further in than the last, and FrameRect draws a border one
        // pixel wide, so three passes make up the three-pixel frame.
        RECT r{i, i, FFormWidth - i, FFormHeight - i};
        FrameRect(dc, &r, b);
        DeleteObject(b);
    }
    // Between the caption and the client the frame's face shows.
    HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
    RECT gap{3, 3 + ch, FFormWidth - 3, 3 + ch};
    FillRect(dc, &gap, face);
    DeleteObject(face);
    RestoreDC(dc, saved);
    if (!AUseExternalDC) ReleaseDC(FForm->WindowHandle(), dc);
}

void TkxNorvane::DrawSkinObject(TkxActiveSkinObject* AObject) {
    if (!AObject || !CanObjectTest(AObject->RollUp) || !FForm->HandleAllocated()) return;
    if (!FSupportNCArea) {
        HDC dc = GetDC(FForm->WindowHandle());
        TCanvas canvas;
        canvas.SetHandle(dc);
        AObject->Draw(&canvas, true);
        // The canvas gives up the handle before the context is released, so that it never holds a
        // released one.
        canvas.SetHandle(nullptr);
        ReleaseDC(FForm->WindowHandle(), dc);
        return;
    }
    // Some objects cannot be drawn alone: when one needs what lies beneath it, or the border layer
    // carries the full border, the whole frame is updated instead.
    if (AObject->MustParentUpdate() ||
        (CanShowBorderLayer() && FBorderLayer->Visible() && FBorderLayer->FData && FBorderLayer->FData->FullBorder)) {
        UpDateFormNC();
        return;
    }
    if (isMaximizedMDIChild() || FForm->BorderStyle() == bsNone) return;
    HDC dc = GetWindowDC(FForm->WindowHandle());
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    AObject->Draw(&canvas, true);
    canvas.SetHandle(nullptr);
    ReleaseDC(FForm->WindowHandle(), dc);
}

void TkxNorvane::CorrectCaptionText(TCanvas* Canvas, String& S, Integer W) { CorrectTextbyWidthW(Canvas, S, W); }

void TkxNorvane::Paint(HDC DC) {
    if (!DC) return;
    TCanvas canvas;
    canvas.SetHandle(DC);
    if (!FSD || FSD->Empty) {
        canvas.Brush()->SetColor(clBtnFace);
        canvas.Pen()->SetColor(clBlack);
        canvas.Rectangle(FForm->ClientRect());
        canvas.SetHandle(nullptr);
        return;
    }
    defaultFormSize();
    CalcRects();
    CalcAllRealObjectRect();
    TBitmap image;
    TBitmap* roll = FSD->FRollUpPicture.get();
    if (FRollUpState() && !roll->Empty()) {
        // The two points mark off the ends of the rolled-up picture; the second margin is counted
        // from the right, so a picture 200 wide with its right point at 150 passes 50. Points in
        // the wrong order or equal mean the picture is used unscaled.
        if (FSD->RollUpLeftPoint.X < FSD->RollUpRightPoint.X)
            CreateHSkinImage(FSD->RollUpLeftPoint.X, roll->Width() - FSD->RollUpRightPoint.X, &image, roll,
                             Rect(0, 0, roll->Width(), roll->Height()), FForm->Width(), roll->Height(), true);
        else
            image.Assign(roll);
    } else {
        TBitmap* p = FSD->FPicture.get();
        // Four zero coordinates mean the skin gives no stretchable middle, and the picture is
        // taken at its own size.
        if (FSD->LTPoint.X || FSD->LTPoint.Y || FSD->RBPoint.X || FSD->RBPoint.Y)
            CreateSkinImage(*FSD, NewGeometry(), &image, p, Rect(0, 0, p->Width(), p->Height()), FFormWidth,
                            FFormHeight, true, *FSD);
        else
            image.Assign(p);
    }
    if (!image.Empty()) {
        // The roll-up objects belong to the rolled-up picture, the others
        // to the whole one.
        for (auto& o : ObjectList)
            if (o->Visible && o->RollUp == FRollUpState()) o->Draw(image.Canvas(), false);
        if (FWindowStateInit() == wsNormal) paintSizeGrip(image.Canvas());
        canvas.Draw(0, 0, &image);
    }
    canvas.SetHandle(nullptr);
}

// The grip of the skin's status bar, from that panel record's picture.
void TkxNorvane::paintSizeGrip(TCanvas* Cnvs) {
    const TRect& area = FGeometry.SizeGripArea;
    if (IsNullRect(area) || FSD->StatusBarName.empty()) return;
    const Integer index = FSD->GetControlIndex(FSD->StatusBarName);
    // A name that matches no control, or an index past the list, ends here; the cast below does
    // the same for a control that is not a panel.
    if (index < 0 || index >= static_cast<Integer>(FSD->CtrlList.size())) return;
    const auto* bar = dynamic_cast<const TkxDataSkinPanelControl*>(FSD->CtrlList[size_t(index)].get());
    if (!bar) return;
    TBitmap* picture = FSD->ActivePicture(bar->PictureIndex);
    const TRect g = bar->GripperRect;
    // The grip's rectangle comes from skin data, so one that is empty or reaches outside its
    // picture draws nothing.
    if (!picture || RectWidth(g) <= 0 || RectHeight(g) <= 0 || g.Left < 0 || g.Top < 0 ||
        g.Right > picture->Width() || g.Bottom > picture->Height())
        return;
    if (bar->GripperTransparent)
        skinctrls::DrawKeyedPart(Cnvs, area.Left, area.Top, picture, g, bar->GripperTransparentColor);
    else
        Cnvs->CopyRect(Bounds(area.Left, area.Top, RectWidth(g), RectHeight(g)), picture->Canvas(), g);
}

// Tile, stretch, or stretch along one axis and repeat along the other.
void TkxNorvane::paintBackground(HDC DC, TBitmap* Tile, const TRect& TileRect, bool StretchEffect,
                                 TkxStretchType StretchType) {
    const TRect client = FForm->ClientRect();
    const Integer cw = client.Width(), chh = client.Height();
    const Integer tw = RectWidth(TileRect), th = RectHeight(TileRect);
    // Zero sizes must stop here: the loops below divide by the tile's size, and doubling a width
    // of 0 would never end.
    if (!Tile || cw <= 0 || chh <= 0 || tw <= 0 || th <= 0 || TileRect.Left < 0 || TileRect.Top < 0 ||
        TileRect.Right > Tile->Width() || TileRect.Bottom > Tile->Height())
        return;
    HDC src = Tile->Canvas()->Handle();
    defaultFormSize();
    if (StretchEffect) {
        const int oldMode = SetStretchBltMode(DC, COLORONCOLOR);
        switch (StretchType) {
            case kxstFull:
                StretchBlt(DC, 0, 0, cw, chh, src, TileRect.Left, TileRect.Top, tw, th, SRCCOPY);
                break;
            case kxstHorz:
                // The count runs one past the whole tiles to cover the remainder: a form 800 wide
                // with tiles of 300 gets three, reaching 900, and the context clips the rest.
                for (Integer i = 0; i <= FFormWidth / tw; ++i)
                    StretchBlt(DC, i * tw, 0, tw, FFormHeight, src, TileRect.Left, TileRect.Top, tw, th, SRCCOPY);
                break;
            case kxstVert:
                for (Integer i = 0; i <= FFormHeight / th; ++i)
                    StretchBlt(DC, 0, i * th, FFormWidth, th, src, TileRect.Left, TileRect.Top, tw, th, SRCCOPY);
                break;
        }
        SetStretchBltMode(DC, oldMode);
    } else {
        // A small tile (a skin may give a client part of one pixel) is first
        // repeated into one at least kMinTile a side, by doubling, so that a
        // form costs a few blits and not one per tile.
        constexpr Integer kMinTile = 64;
        TBitmap big;
        Integer bw = tw, bh = th;
        Integer sx = TileRect.Left, sy = TileRect.Top;
        // Doubling stops at 64 or once the client is covered: on a client 500 wide a tile of 1
        // grows to 64 and a tile of 20 to 80.
        if (tw < kMinTile || th < kMinTile) {
            while (bw < kMinTile && bw < cw) bw *= 2;
            while (bh < kMinTile && bh < chh) bh *= 2;
            big.SetPixelFormat(Tile->PixelFormat());
            big.SetSize(bw, bh);
            HDC b = big.Canvas()->Handle();
            BitBlt(b, 0, 0, tw, th, src, TileRect.Left, TileRect.Top, SRCCOPY);
            // Each pass copies what is already filled beside itself: from 20 to 80, first 20
            // pixels, then 40. Source and target never overlap. The rows below follow in the same
            // way at full width.
            for (Integer w = tw; w < bw; w *= 2) BitBlt(b, w, 0, std::min(w, bw - w), th, b, 0, 0, SRCCOPY);
            for (Integer h = th; h < bh; h *= 2) BitBlt(b, 0, h, bw, std::min(h, bh - h), b, 0, 0, SRCCOPY);
            // From here the tiles come from the enlarged bitmap, which must therefore live until
            // the last blit; its part starts at (0, 0).
            src = b;
            sx = sy = 0;
        }
        for (Integer y = 0; y <= chh / bh; ++y)
            for (Integer x = 0; x <= cw / bw; ++x) BitBlt(DC, x * bw, y * bh, bw, bh, src, sx, sy, SRCCOPY);
    }
}

void TkxNorvane::paintLogo(HDC DC) {
    if (FLogoBitMap->Empty()) return;
    TCanvas canvas;
    canvas.SetHandle(DC);
    DrawLogoBitMap(&canvas);
    canvas.SetHandle(nullptr);
}

void TkxNorvane::PaintBG(HDC DC) {
    if (!DC) return;
    // A skin without a client rectangle has no part of the form picture to repeat, so the plain
    // face colour stands in.
    if (!FSD || FSD->Empty || IsNullRect(FSD->ClRect)) {
        HBRUSH b = CreateSolidBrush(ColorToRGB(clBtnFace));
        RECT r = FForm->ClientRect();
        FillRect(DC, &r, b);
        DeleteObject(b);
    } else {
        paintBackground(DC, FSD->FPicture.get(), FSD->ClRect, FSD->StretchEffect, FSD->StretchType);
    }
    paintLogo(DC);
}

void TkxNorvane::PaintBG2(HDC DC) {
    if (!DC || !FSD || FSD->Empty) return;
    // Without a usable picture no colour is filled in its place: only the logo is drawn over
    // whatever the context holds.
    if (TBitmap* p = FSD->ActivePicture(FSD->BGPictureIndex); p && !p->Empty())
        paintBackground(DC, p, Rect(0, 0, p->Width(), p->Height()), FSD->StretchEffect, FSD->StretchType);
    paintLogo(DC);
}

void TkxNorvane::PaintBG3(HDC DC) {
    if (!DC || !FSD || FSD->Empty) return;
    // The MDI background has its own stretch settings, separate from those PaintBG2 uses.
    if (TBitmap* p = FSD->ActivePicture(FSD->MDIBGPictureIndex); p && !p->Empty())
        paintBackground(DC, p, Rect(0, 0, p->Width(), p->Height()), FSD->MDIBGStretchEffect, FSD->MDIBGStretchType);
    paintLogo(DC);
}

void TkxNorvane::PaintBGDefault(HDC DC) {
    if (!DC) return;
    HBRUSH b = CreateSolidBrush(ColorToRGB(clBtnFace));
    RECT r = FForm->ClientRect();
    FillRect(DC, &r, b);
    DeleteObject(b);
    paintLogo(DC);
}

void TkxNorvane::PaintMDIBGDefault(HDC DC) {
    if (!DC) return;
    // The MDI area without a skin takes the system's workspace colour instead of the button face.
    HBRUSH b = CreateSolidBrush(ColorToRGB(clAppWorkSpace));
    RECT r = FForm->ClientRect();
    FillRect(DC, &r, b);
    DeleteObject(b);
    paintLogo(DC);
}

} // namespace kx
