// The caption object of a skinned form: its background at the caption's
// size, the animation and the morph between the inactive and the active
// look, and the caption text with its light, shadow, glow and reflection
// copies and the decoration frame behind it.
#include <algorithm>
#include <cstdlib>

#include "forms/Norvane.h"
#include "forms/NorvaneMainMenu.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Fills the whole of B with the part R of Source. COLORONCOLOR drops surplus rows and columns when
// shrinking instead of combining their bits, and the context gets its old mode back.
void stretchInto(TBitmap& B, TBitmap* Source, const TRect& R) {
    HDC dst = B.Canvas()->Handle();
    const int old = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, 0, 0, B.Width(), B.Height(), Source->Canvas()->Handle(), R.Left, R.Top, RectWidth(R),
               RectHeight(R), SRCCOPY);
    SetStretchBltMode(dst, old);
}

} // namespace

TkxSkinCaptionObject::TkxSkinCaptionObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    auto* c = dynamic_cast<TkxDataSkinCaption*>(AData);
    // A record of another kind leaves the caption with the look it was constructed with.
    if (!c) return;
    // Copies only the TkxCaptionLook part of the record, so a field added to that struct is
    // carried over without a change here.
    static_cast<TkxCaptionLook&>(*this) = *c;
    // Frames and dividers come from the additional picture; without one
    // there is nothing to cut them from.
    if (!ActivePicture) {
        AnimateSkinRect = FrameRect = ActiveFrameRect = DividerRect = InActiveDividerRect = Rect(0, 0, 0, 0);
    }
}

bool TkxSkinCaptionObject::EnableAnimation() const {
    // FrameCount > 0 matters beyond the switch itself: Draw divides the strip by it.
    return SD && SD->EnableSkinEffects() && !SD->Empty && !AnimateSkinRect.IsEmpty() && FrameCount > 0;
}

// The text alone is drawn over a frame that already shows the background;
// painted by itself it would land on the previous text.
bool TkxSkinCaptionObject::MustParentUpdate() const {
    // These are the conditions under which Draw puts only text on the canvas in the non-client
    // mode. If that branch of Draw changes, this test has to change with it.
    return Parent && Parent->SupportNCArea() && ActiveSkinRect.IsEmpty() && !EnableAnimation();
}

void TkxSkinCaptionObject::SetTextValue(const String& Value) {
    // Stored in every mode, but placeText shows it only when DefaultCaption is off and the form
    // isn't in the non-client mode. Otherwise the form's own caption is shown.
    FTextValue = Value;
    Redraw();
}

void TkxSkinCaptionObject::UpdateNCForm() {
    if (Parent) Parent->UpDateFormNC();
}

bool TkxSkinCaptionObject::hasQuickButtons() const {
    // The image list is part of the test because the layout takes the width of each button from
    // it.
    return Parent->QuickButtons()->Count() > 0 && Parent->QuickImageList() && Parent->SupportNCArea();
}

bool TkxSkinCaptionObject::hasTabs() const { return Parent->CaptionTabs()->Count() > 0 && Parent->SupportNCArea(); }

bool TkxSkinCaptionObject::dividerShown() const {
    // The divider separates the icon from the text, so it goes away with the icon, and also when
    // the menu button is shown.
    return !DividerRect.IsEmpty() && Parent->ShowIcon() && !Parent->MenuButtonVisible();
}

void TkxSkinCaptionObject::applyFont(TCanvas* C, TColor Color) const {
    TFont* f = C->Font();
    if (Parent->UseSkinFontInCaption()) {
        f->SetName(FontName);
        f->SetStyle(FontStyle);
        f->SetHeight(FontHeight);
    } else {
        f->Assign(Parent->DefCaptionFont());
    }
    // The colour is set after Assign, which would otherwise replace it with the default font's
    // colour.
    f->SetColor(Color);
    ApplyCharSet(f, SD, Parent->DefCaptionFont());
}

// Builds the caption's background in B at the caption's present size from the part R of Source.
// Which ends keep their size is judged from SkinRect, even when R is an active image or an
// animation frame. Horizontal rules out the vertical stretching.
void TkxSkinCaptionObject::makeBackground(TBitmap& B, TBitmap* Source, const TRect& R, bool Horizontal) const {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    B.SetPixelFormat(pf24bit);
    // At least one pixel each way, so a collapsed caption still gives a bitmap that can be drawn
    // on.
    B.SetSize(std::max<Integer>(w, 1), std::max<Integer>(h, 1));
    // A rectangle outside the picture leaves B sized but unpainted.
    if (!InsidePicture(Source, R)) return;
    if (!Horizontal && !Parent->CanScale()) {
        stretchInto(B, Source, R);
        return;
    }
    // Which border of the skin picture the caption lies on decides which
    // of its ends keep their size.
    const TRect& S = SkinRect;
    Integer k;
    // 0 means an unchanged size, 1 the top border, 2 the bottom one, and 3 and 4 captions that run
    // down a side. With LTPoint.Y and RTPoint.Y at 30, a SkinRect from 0 to 25 gives 1. The tests
    // run in order, so the first that fits decides.
    if (RectWidth(S) == w && RectHeight(S) == h) k = 0;
    else if (S.Top <= SD->LTPoint.Y && S.Bottom < SD->RTPoint.Y) k = 1;
    else if (S.Top >= SD->LBPoint.Y && S.Bottom > SD->RBPoint.Y) k = 2;
    else if (S.Top <= SD->LTPoint.Y && S.Bottom > SD->LBPoint.Y) k = 3;
    else k = 4;
    // A horizontal caption must not be stretched by height, so both side cases become a plain
    // stretch.
    if (Horizontal && k >= 3) k = 0;
    if (k <= 2) {
        Integer lw = 0, rw = 0;
        if (k == 1) {
            // The part of the caption before the corner point keeps its width: with S.Left at 10
            // and LTPoint.X at 40 it is 30 pixels. The right end is measured the same way from the
            // other corner.
            lw = SD->LTPoint.X - S.Left;
            rw = S.Right - SD->RTPoint.X;
        } else if (k == 2) {
            lw = SD->LBPoint.X - S.Left;
            rw = S.Right - SD->RBPoint.X;
        }
        // A caption that begins past the corner point gives a negative width, which means no fixed
        // end.
        lw = std::max<Integer>(lw, 0);
        rw = std::max<Integer>(rw, 0);
        if (lw == 0 && rw == 0) {
            stretchInto(B, Source, R);
            return;
        }
        CreateHSkinImage(lw, rw, &B, Source, R, w, h, StretchEffect);
    } else {
        // The same reckoning by height: the parts above the upper and below the lower corner point
        // stay fixed while the middle stretches.
        Integer th = k == 3 ? SD->LTPoint.Y - S.Top : SD->RTPoint.Y - S.Top;
        Integer bh = k == 3 ? S.Bottom - SD->LBPoint.Y : S.Bottom - SD->RBPoint.Y;
        CreateVSkinImage(std::max<Integer>(th, 0), std::max<Integer>(bh, 0), &B, Source, R, w, h, StretchEffect);
    }
}

void TkxSkinCaptionObject::drawDivider(TCanvas* Cnvs) {
    // The inactive divider is optional; without one the normal divider serves both states.
    const TRect d = !Active && !InActiveDividerRect.IsEmpty() ? InActiveDividerRect : DividerRect;
    if (!InsidePicture(ActivePicture, d)) return;
    // Centred on the height of TextRct, so it lines up with the text and not with the whole
    // caption.
    const Integer x = ObjectRect.Left + 3, y = ObjectRect.Top + RectHeight(TextRct) / 2 - RectHeight(d) / 2;
    if (!DividerTransparent) {
        BitBlt(Cnvs->Handle(), x, y, RectWidth(d), RectHeight(d), ActivePicture->Canvas()->Handle(), d.Left, d.Top,
               SRCCOPY);
        return;
    }
    TBitmap part;
    part.SetPixelFormat(pf24bit);
    part.SetSize(RectWidth(d), RectHeight(d));
    BitBlt(part.Canvas()->Handle(), 0, 0, part.Width(), part.Height(), ActivePicture->Canvas()->Handle(), d.Left,
           d.Top, SRCCOPY);
    // In fixed mode the colour given below is the transparent one, not a colour taken from the
    // bitmap.
    part.SetTransparentMode(tmFixed);
    part.SetTransparentColor(DividerTransparentColor);
    part.SetTransparent(true);
    Cnvs->Draw(x, y, &part);
}

// The divider's pixels into the border's image, centred on the whole
// caption's height; each keeps the alpha the image has there.
void TkxSkinCaptionObject::drawDividerAlpha(TkxBitmap& B) {
    const TRect d = !Active && !InActiveDividerRect.IsEmpty() ? InActiveDividerRect : DividerRect;
    if (!InsidePicture(ActivePicture, d)) return;
    const Integer x0 = ObjectRect.Left + 3, y0 = ObjectRect.Top + RectHeight(ObjectRect) / 2 - RectHeight(d) / 2;
    // Both colours are cut to their 24 colour bits, so a difference in the top byte can't spoil
    // the comparison.
    const COLORREF key = COLORREF(ColorToRGB(DividerTransparentColor)) & 0xFFFFFF;
    TCanvas* src = ActivePicture->Canvas();
    for (Integer y = 0; y < RectHeight(d); ++y) {
        // Rows and columns that fall outside the image are skipped, since they would write past
        // its memory.
        if (y0 + y < 0 || y0 + y >= B.Height()) continue;
        TkxColor* row = B.GetScanLine(y0 + y);
        for (Integer x = 0; x < RectWidth(d); ++x) {
            if (x0 + x < 0 || x0 + x >= B.Width()) continue;
            const COLORREF c = COLORREF(src->Pixels(d.Left + x, d.Top + y)) & 0xFFFFFF;
            if (DividerTransparent && c == key) continue;
            TkxColor& p = row[x0 + x];
            // COLORREF keeps red in its low byte and TkxColor keeps it in bits 16 to 23, so the
            // channels change places. Pure red 0x0000FF becomes 0xFF0000 under the old alpha.
            p = (p & 0xFF000000u) | (TkxColor(GetRValue(c)) << 16) | (TkxColor(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
}

// Items of the in-frame main menu standing in the caption's row would hide
// the text under them: the text takes the wider of the parts of TR that they
// leave on either side, and only that part's width shortens it.
void TkxSkinCaptionObject::leaveMenuRoom(TRect& TR) const {
    Integer left = 0, right = 0;
    bool any = false;
    for (const auto& o : Parent->ObjectList) {
        const auto* m = dynamic_cast<const TkxSkinMainMenuItem*>(o.get());
        if (!m || !m->MenuItem || !m->Visible) continue;
        const TRect& r = m->ObjectRect;
        // Only items that share rows with the caption matter, and items not laid out yet have no
        // width.
        if (r.Top >= ObjectRect.Bottom || r.Bottom <= ObjectRect.Top || r.Right <= r.Left) continue;
        const Integer l = r.Left - ObjectRect.Left, rr = r.Right - ObjectRect.Left;
        // All items merge into one span, relative to the caption's left edge; gaps between them
        // aren't offered to the text.
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, rr) : rr;
        any = true;
    }
    if (!any || right <= TR.Left || left >= TR.Right) return;
    // With TR from 10 to 300 and items from 100 to 180, 90 pixels are free on the left and 120 on
    // the right, so the text starts at 180. A tie goes to the left. If the items cover TR
    // entirely, the width comes out zero or negative, and placeText then draws nothing.
    if (left - TR.Left >= TR.Right - right) TR.Right = left;
    else TR.Left = right;
}

// Returns the room for the text, relative to the caption. It also draws the divider, the quick
// buttons and the tabs on the way, because each takes its share of that room, so it should run
// once per paint.
TRect TkxSkinCaptionObject::LayOutText(TCanvas* Cnvs) {
    TRect tr = TextRct;
    if (!tr.IsEmpty()) {
        if (hasQuickButtons()) {
            // Three buttons with images 16 wide take 3 * (16 + 8) + 2 = 74 pixels.
            tr.Left += Parent->QuickButtons()->Count() * (Parent->QuickImageList()->Width() + 8) + 2;
            if (dividerShown()) {
                drawDivider(Cnvs);
                tr.Left += RectWidth(DividerRect);
            }
        }
        // Keeps the skin's right margin at any width: with a SkinRect 200 wide and TextRct.Right
        // at 180, a caption 500 wide gets 480.
        tr.Right = RectWidth(ObjectRect) - (RectWidth(SkinRect) - TextRct.Right);
    }
    if (hasQuickButtons()) {
        if (QuickButtonAlphaMaskPictureIndex == -1) DrawQuickButtons(Cnvs);
        else DrawQuickButtonsAlpha(Cnvs);
    }
    if (hasTabs()) {
        const TkxCaptionTabPos pos = Parent->CaptionTabPos();
        Integer x = ObjectRect.Left + tr.Left + (pos == kxtpLeft ? 5 : 0);
        const Integer start = x;
        // DrawTabs moves x. For tabs on the left the distance moved plus 5 shifts the text: from
        // 25 to 145 adds 125. An unchanged x adds nothing.
        DrawTabs(Cnvs, x, 0, SD->ClRect.Top);
        if (pos == kxtpRight) tr.Right = x;
        else if (pos == kxtpLeft && x != start) tr.Left += x - start + 5;
    }
    if (!FrameRect.IsEmpty()) {
        // The text has to fit inside the decoration frame. With a frame 60 wide whose text area
        // runs from 10 to 45, the left side gives up 10 and the right side 15.
        tr.Top += FrameTextRect.Top;
        tr.Left += FrameTextRect.Left;
        tr.Right -= RectWidth(FrameRect) - FrameTextRect.Right;
    }
    // Last, because it compares the menu items with the room left after everything else.
    leaveMenuRoom(tr);
    return tr;
}

// Decides the text, shortens it and finds its position on C. False tells the caller to draw
// nothing more: the tabs hold the centre, the application's handler has taken over, or there is no
// text or no room. OX and OY move the result from caption coordinates to those of C.
bool TkxSkinCaptionObject::placeText(TCanvas* C, const TRect& TR, Integer OX, Integer OY, bool A, bool FormCaption,
                                     TPlacedText& T) {
    if (hasTabs() && Parent->CaptionTabPos() == kxtpCenter) return false;
    TForm* form = Parent->FForm;
    T.Text = form->Caption();
    if (!FormCaption && !DefaultCaption && !Parent->SupportNCArea()) T.Text = FTextValue;
    // A handler replaces the built-in text entirely, the decoration frame included. It gets the
    // canvas of the current paint where one is set, because ObjectRect is in that canvas's
    // coordinates.
    if (Parent->OnCaptionPaint) {
        Parent->OnCaptionPaint(FPaintCanvas ? FPaintCanvas : C, ObjectRect, A);
        return false;
    }
    // The main form of an MDI application also names its child, as in "Editor - [Notes]".
    if (form->FormStyle() == fsMDIForm)
        if (TkxNorvane* child = GetMDIChildNorvaneComponent(); child && child->FForm)
            T.Text += " - [" + child->FForm->Caption() + "]";
    if (T.Text.empty() || TextRct.IsEmpty() || RectWidth(TR) <= 0) return false;
    CorrectTextbyWidthW(C, T.Text, RectWidth(TR));
    // Measured after the shortening, so alignment and the frame's width follow the text really
    // shown.
    const Integer tw = C->TextWidth(T.Text), th = C->TextHeight(T.Text);
    T.TW = tw;
    T.Y = TR.Top + RectHeight(TR) / 2 - th / 2;
    // Quick buttons force centring, whatever Alignment says.
    if (hasQuickButtons()) T.X = TR.Left + RectWidth(TR) / 2 - tw / 2;
    else if (Alignment == taLeftJustify) T.X = TR.Left;
    else if (Alignment == taRightJustify) T.X = TR.Right - tw;
    else T.X = TR.Left + RectWidth(TR) / 2 - tw / 2;
    T.X += OX;
    T.Y += OY;
    // An odd font height moves the text up one pixel: -13 does, -12 doesn't. The absolute value is
    // needed because heights may be negative.
    if (std::abs(C->Font()->Height()) % 2 == 1) --T.Y;
    C->Brush()->SetStyle(bsClear);
    return true;
}

// Decides which copies of the text are drawn and in what order, from back to front. How a copy
// reaches its target is left to Layer, which gets the area, the extra room an effect needs, the
// colour and a function that draws on any canvas at an offset. This lets drawText and DrawAlpha
// share one sequence.
void TkxSkinCaptionObject::drawTextLayers(TCanvas* C, const TPlacedText& T, bool A, const TLayerPainter& Layer) {
    const String& text = T.Text;
    const UINT flags = Parent->FForm->DrawTextBiDiModeFlags(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    auto measured = [&](Integer X, Integer Y) {
        TRect r(X, Y, X, Y);
        // DT_CALCRECT only sizes the rectangle and draws nothing.
        KXDrawSkinText(C, text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return r;
    };
    auto copyAt = [&](Integer X, Integer Y, TColor Color) {
        const TRect r = measured(X, Y);
        Layer(r, 0, Color, [&](TCanvas* On, Integer DX, Integer DY) {
            TRect at = r.Offset(DX, DY);
            KXDrawSkinText(On, text, at, flags);
        });
    };
    if (Light) copyAt(T.X - 1, T.Y - 1, A ? ActiveLightColor : LightColor);
    if (Shadow) copyAt(T.X + 1, T.Y + 1, A ? ActiveShadowColor : ShadowColor);
    const TRect r = measured(T.X, T.Y);
    // Read after the light and shadow copies, so a Layer must leave the font's colour as it found
    // it.
    const TColor own = C->Font()->Color();
    // Only one of the four forms below is drawn. An inactive caption skips a glow not enabled for
    // that state and goes on to the next test, so it may end as plain text.
    if (ReflectionEffect) {
        const TColor e = A ? ReflectionActiveColor : ReflectionColor;
        // The 6 is room around the measured rectangle for pixels the effect paints outside it.
        // DrawAlpha uses it; drawText has no need of it.
        Layer(r, 6, own, [&](TCanvas* On, Integer DX, Integer DY) {
            DrawReflectionTextW(On, r.Offset(DX, DY), text, flags, ReflectionOffset, e);
        });
    } else if (VistaGlowEffect && (A || VistaGlowInActiveEffect)) {
        const TColor e = A ? GlowActiveColor : GlowColor;
        Layer(r, 6, own,
              [&](TCanvas* On, Integer DX, Integer DY) { DrawVistaEffectTextW(On, r.Offset(DX, DY), text, flags, e); });
    } else if (GlowEffect && (A || GlowInActiveEffect)) {
        const TColor e = A ? GlowActiveColor : GlowColor;
        Layer(r, 6, own, [&](TCanvas* On, Integer DX, Integer DY) {
            DrawEffectTextW(On, r.Offset(DX, DY), text, flags, GlowOffset, e, GlowSize);
        });
    } else {
        Layer(r, 0, own, [&](TCanvas* On, Integer DX, Integer DY) {
            TRect at = r.Offset(DX, DY);
            KXDrawSkinText(On, text, at, flags);
        });
    }
}

void TkxSkinCaptionObject::drawText(TCanvas* C, const TRect& TR, Integer OX, Integer OY, bool A) {
    TPlacedText t;
    if (!placeText(C, TR, OX, OY, A, false, t)) return;
    // The frame goes down first, since it would cover the text otherwise.
    if (!FrameRect.IsEmpty() && ActivePicture) {
        const TRect src = A && !ActiveFrameRect.IsEmpty() ? ActiveFrameRect : FrameRect;
        TBitmap frame;
        if (FullFrame) {
            // A full frame spans the caption less ButtonsOffset on both sides, whatever the text's
            // length.
            const Integer fw = RectWidth(ObjectRect) - 2 * SD->ButtonsOffset;
            if (fw > 0) {
                CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &frame, ActivePicture, src, fw, RectHeight(src),
                                 false);
                C->Draw(OX + SD->ButtonsOffset, t.Y - FrameTextRect.Top, &frame);
            }
        } else {
            // The frame grows with the text: one 60 wide with a text area of 35 becomes 125 for a
            // text of 100, which keeps its 25 pixels of border.
            const Integer fw = RectWidth(FrameRect) + t.TW - RectWidth(FrameTextRect);
            if (fw > 0) {
                CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &frame, ActivePicture, src, fw, RectHeight(src),
                                 false);
                // Shifted back by the text area's offset, so that area begins where the text does.
                C->Draw(t.X - FrameTextRect.Left, t.Y - FrameTextRect.Top, &frame);
            }
        }
        C->Brush()->SetStyle(bsClear);
    }
    // Straight onto the canvas, in the layer's colour, the font's restored.
    const TColor own = C->Font()->Color();
    drawTextLayers(C, t, A, [&](const TRect&, Integer, TColor Color, const TLayerDraw& Draw) {
        C->Font()->SetColor(Color);
        Draw(C, 0, 0);
        C->Font()->SetColor(own);
    });
}

// Each text layer over the layered border's image: the pixels under it
// (with room for a glow) copied, the layer drawn on the copy made opaque and
// in white on a grey image of the copy's alpha, and the copy given that
// grey as its alpha, so that the text is opaque and the rest keeps the
// border's alpha.
void TkxSkinCaptionObject::DrawAlpha(TCanvas* Cnvs, TkxBitmap* ABitMap) {
    if (!Cnvs || !ABitMap || ABitMap->Empty() || !skinLoaded() || !Parent) return;
    // Starts from the whole caption and not from TextRct, so the skin's text margins don't apply
    // on the layered border.
    TRect tr = Rect(0, 0, RectWidth(ObjectRect), RectHeight(ObjectRect));
    if (hasQuickButtons()) {
        tr.Left += Parent->QuickButtons()->Count() * (Parent->QuickImageList()->Width() + 8) + 2;
        if (dividerShown()) {
            drawDividerAlpha(*ABitMap);
            tr.Left += RectWidth(DividerRect);
        }
        DrawQuickButtonsAlpha(Cnvs);
    }
    if (hasTabs()) {
        // The tabs' upper and lower limits come from the border layer's data and fall back to 0
        // without it.
        const TkxFormLayerBorder* b = Parent->GetBorderLayer();
        const Integer top = b && b->FData ? b->FData->BorderRect.Top : 0;
        const TkxCaptionTabPos pos = Parent->CaptionTabPos();
        Integer x = ObjectRect.Left + tr.Left + (pos == kxtpLeft ? 5 : 0);
        const Integer start = x;
        DrawTabs(Cnvs, x, top, top + (b ? b->TopSize : 0));
        if (pos == kxtpRight) tr.Right = x;
        else if (pos == kxtpLeft && x != start) tr.Left += x - start + 5;
    }
    // Narrowed on both sides so that the glow around the outermost letters stays within the
    // caption.
    if (VistaGlowEffect) {
        tr.Left += 6;
        tr.Right -= 6;
    } else if (GlowEffect) {
        tr.Left += 3;
        tr.Right -= 3;
    }
    Active = Parent->FormActive();
    applyFont(Cnvs, Active ? ActiveFontColor : FontColor);
    TPlacedText t;
    // Set only around placeText, the one step here that may pass it to the handler, and cleared
    // before any return so that no stale canvas remains.
    FPaintCanvas = Cnvs;
    const bool placed = placeText(Cnvs, tr, ObjectRect.Left, ObjectRect.Top, Active, true, t);
    FPaintCanvas = nullptr;
    if (!placed) return;
    TFont* font = Cnvs->Font();
    drawTextLayers(Cnvs, t, Active, [&](const TRect& R, Integer Grow, TColor Color, const TLayerDraw& Draw) {
        // Clipped to the image because the loops below address its rows directly. A text from 2 to
        // 50 with 6 pixels of room gives 0 to 56.
        const TRect area = TRect(std::max<Integer>(R.Left - Grow, 0), std::max<Integer>(R.Top - Grow, 0),
                                 std::min<Integer>(R.Right + Grow, ABitMap->Width()),
                                 std::min<Integer>(R.Bottom + Grow, ABitMap->Height()));
        if (area.IsEmpty()) return;
        const Integer w = RectWidth(area), h = RectHeight(area);
        TkxBitmap copy, grey;
        copy.SetSize(w, h);
        grey.SetSize(w, h);
        for (Integer y = 0; y < h; ++y) {
            const TkxColor* src = ABitMap->GetScanLine(area.Top + y) + area.Left;
            TkxColor* c = copy.GetScanLine(y);
            TkxColor* g = grey.GetScanLine(y);
            for (Integer x = 0; x < w; ++x) {
                const TkxColor a = src[x] >> 24;
                // A pixel with alpha 0x80 keeps its colour and becomes opaque in the copy, and
                // turns into 0xFF808080 in the grey image.
                c[x] = src[x] | 0xFF000000u;
                g[x] = 0xFF000000u | (a << 16) | (a << 8) | a;
            }
        }
        // The same drawing runs on both images, so their edges match pixel for pixel. The negative
        // offset brings the border's coordinates to the small bitmaps' origin.
        for (auto [target, colour] : {std::pair{&grey, TColor(0xFFFFFF)}, std::pair{&copy, Color}}) {
            TCanvas* on = target->Canvas();
            on->Font()->Assign(font);
            on->Font()->SetColor(colour);
            on->Brush()->SetStyle(bsClear);
            Draw(on, -area.Left, -area.Top);
        }
        for (Integer y = 0; y < h; ++y) {
            const TkxColor* c = copy.GetScanLine(y);
            const TkxColor* g = grey.GetScanLine(y);
            TkxColor* dst = ABitMap->GetScanLine(area.Top + y) + area.Left;
            // Pixels the drawing left alone get their old alpha back, 0x80 in the example above.
            // White text gives 0xFF, and a smoothed edge something in between.
            for (Integer x = 0; x < w; ++x) dst[x] = (c[x] & 0x00FFFFFFu) | ((g[x] & 0xFFu) << 24);
        }
    });
}

void TkxSkinCaptionObject::drawBitmap(TCanvas* Cnvs, TBitmap& B, const TRect& TR, TColor Color, bool A,
                                      bool Inactive) {
    applyFont(B.Canvas(), Color);
    drawText(B.Canvas(), TR, 0, 0, A);
    // Applied after the text is drawn, so that the text takes on the inactive look together with
    // the background.
    if (Inactive && Parent->GetAutoRenderingInActiveImage()) ApplyInActiveEffect(B, SD->InActiveEffect);
    BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, B.Width(), B.Height(), B.Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

// Lays out the caption, then paints it in the first way that fits: an animation frame, text over
// an existing frame, the active or morphing look, text alone, or the normal look. The bitmap ways
// finish off screen and are copied over in one step.
void TkxSkinCaptionObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!Cnvs || !skinLoaded() || !Parent) return;
    Active = Parent->GetFormActive();
    const bool animation = EnableAnimation();
    if (animation) {
        // Frame 0 means no animation image. An inactive caption without its own animation drops to
        // it at once, and an active one still at 0 begins with frame 1.
        if (!Active && !InActiveAnimation) CurrentFrame = 0;
        else if (Active && CurrentFrame == 0) CurrentFrame = 1;
    }
    FPaintCanvas = Cnvs;
    const TRect tr = LayOutText(Cnvs);
    const bool nc = Parent->SupportNCArea();

    if (animation && CurrentFrame >= 1 && CurrentFrame <= FrameCount) {
        // The frames lead from the state being left, so its colours stay.
        TRect f = AnimateSkinRect;
        // A strip taller than the caption's image has its frames stacked, any other has them side
        // by side. With 4 frames in a strip 120 high, frame 3 covers 60 to 90 from its top.
        if (RectHeight(AnimateSkinRect) > RectHeight(SkinRect)) {
            const Integer fh = RectHeight(AnimateSkinRect) / FrameCount;
            f = Rect(f.Left, f.Top + fh * (CurrentFrame - 1), f.Right, f.Top + fh * CurrentFrame);
        } else {
            const Integer fw = RectWidth(AnimateSkinRect) / FrameCount;
            f = Rect(f.Left + fw * (CurrentFrame - 1), f.Top, f.Left + fw * CurrentFrame, f.Bottom);
        }
        TBitmap b;
        makeBackground(b, ActivePicture, f, nc);
        drawBitmap(Cnvs, b, tr, Active ? FontColor : ActiveFontColor, !Active, false);
    } else if (nc && ActiveSkinRect.IsEmpty()) {
        applyFont(Cnvs, Active ? ActiveFontColor : FontColor);
        drawText(Cnvs, tr, ObjectRect.Left, ObjectRect.Top, Active);
    } else if (!ActiveSkinRect.IsEmpty() && (Active || (FMorphKf != 0 && EnableMorphing()))) {
        TBitmap act;
        makeBackground(act, ActivePicture, ActiveSkinRect, false);
        // The active look is complete when the morph has reached 1, or when morphing is off and
        // the factor still stands at 0. Otherwise both looks are drawn in full, text included, and
        // blended, so the text's colours change along with the background.
        if (Active && (FMorphKf == 1 || (FMorphKf == 0 && !EnableMorphing()))) {
            drawBitmap(Cnvs, act, tr, ActiveFontColor, true, false);
        } else {
            applyFont(act.Canvas(), ActiveFontColor);
            drawText(act.Canvas(), tr, 0, 0, true);
            TBitmap normal;
            makeBackground(normal, Picture, SkinRect, false);
            applyFont(normal.Canvas(), FontColor);
            drawText(normal.Canvas(), tr, 0, 0, false);
            const TRect whole = Rect(0, 0, normal.Width(), normal.Height());
            TBitmap morphed;
            morphed.SetPixelFormat(pf24bit);
            morphed.SetSize(normal.Width(), normal.Height());
            const TRect kept = ObjectRect;
            // The bitmaps start at 0, 0, so ObjectRect is made to match them during the morph. It
            // must be put back before the copy below, which needs the real position, so nothing
            // may return in between.
            ObjectRect = whole;
            drawMorph(morphed.Canvas(), &normal, whole, &act, whole);
            ObjectRect = kept;
            if (!Active && Parent->GetAutoRenderingInActiveImage()) ApplyInActiveEffect(morphed, SD->InActiveEffect);
            BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, morphed.Width(), morphed.Height(),
                   morphed.Canvas()->Handle(), 0, 0, SRCCOPY);
        }
    } else if (!UpDate) {
        // Without UpDate the background is taken to be on the canvas already, and only the text is
        // added.
        applyFont(Cnvs, Active ? ActiveFontColor : FontColor);
        drawText(Cnvs, tr, ObjectRect.Left, ObjectRect.Top, Active);
    } else {
        TBitmap normal;
        makeBackground(normal, Picture, SkinRect, false);
        drawBitmap(Cnvs, normal, tr, Active ? ActiveFontColor : FontColor, Active, !Active);
    }
    FPaintCanvas = nullptr;
}

// Returns whether more steps are needed. FIncTime grows by 25 per call: with an AnimateInterval of
// 100 and a start at 25, the fourth call changes the frame and sets it back to 25.
bool TkxSkinCaptionObject::AnimateStep() {
    if (!EnableAnimation()) return false;
    if (FIncTime < AnimateInterval) {
        FIncTime += 25;
    } else {
        // The count runs one past FrameCount when active and down to 0 when not. Both values lie
        // outside the range Draw takes for frames, so the last redraw shows the final look.
        if (Active && CurrentFrame <= FrameCount) ++CurrentFrame;
        else if (!Active && CurrentFrame > 0) --CurrentFrame;
        Redraw();
        FIncTime = 25;
    }
    return Active ? CurrentFrame <= FrameCount : CurrentFrame > 0;
}

void TkxSkinCaptionObject::StartAnimation(bool AActive) {
    if (!EnableAnimation()) return;
    FIncTime = 25;
    // Activation plays from the first frame, deactivation back from the last. With
    // InActiveAnimation off the 0 makes the next AnimateStep report that it is done.
    CurrentFrame = AActive ? 1 : InActiveAnimation ? FrameCount : 0;
}

// ---- mouse ----

void TkxSkinCaptionObject::MouseEnter() {
    FMouseIn = true;
    if (Parent->OnMouseEnterEvent) Parent->OnMouseEnterEvent(IDName);
}

void TkxSkinCaptionObject::MouseLeave() {
    FMouseIn = false;
    if (Parent->OnMouseLeaveEvent) Parent->OnMouseLeaveEvent(IDName);
    if (!Parent->SupportNCArea()) return;
    if (Parent->QuickButtons()->Count() > 0 || Parent->CaptionTabs()->Count() > 0) {
        // The remembered indices are reset along with the current ones, and the point -1, -1 then
        // stands for a pointer that is over no button or tab.
        ActiveTab = OldActiveTab = ActiveQuickButton = OldActiveQuickButton = -1;
        TestActive(-1, -1);
    }
}

void TkxSkinCaptionObject::MouseMove(Integer X, Integer Y) {
    TkxActiveSkinObject::MouseMove(X, Y);
    // The hit test runs only if there is something to hit, on top of the base class's own
    // handling.
    if (Parent->SupportNCArea() && (hasQuickButtons() || hasTabs())) TestActive(X, Y);
}

void TkxSkinCaptionObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    // Dragging is started here only outside the non-client mode, with the left button and never
    // for a maximized window. It begins before the base class handles the press.
    if (!Parent->SupportNCArea() && Parent->NCDraggAble() && Button == mbLeft && Parent->WindowState() != wsMaximized)
        Parent->StartDragg(X, Y);
    TkxActiveSkinObject::MouseDown(X, Y, Button);
    if (Parent->SupportNCArea()) QuickMouseDown(X, Y, Button);
}

void TkxSkinCaptionObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    // Called even if no drag was begun, for instance on a maximized window.
    if (!Parent->SupportNCArea()) Parent->EndDragg();
    TkxActiveSkinObject::MouseUp(X, Y, Button);
    if (Parent->SupportNCArea()) QuickMouseUp(X, Y, Button);
}

} // namespace kx
