// One item of a menu level: its looks (the skin's record at its own size,
// stretched, or the built-in look), its glyphs, the morph and frame
// animation of its hot state, and its answers to the mouse and the keys.
#include <algorithm>
#include <cmath>

#include "menus/SkinMenuEngine.h"
#include "skindata/SkinDataLink.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "bitmap/kxeffbmpEffects.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {


// Draws one menu item and keeps its hot state. Draw uses the built-in look when there is no record
// or picture; otherwise drawComposed builds an image from the skin, as a still, an animation frame
// or a mix of idle and hot, and drawContent adds text and glyphs. Both routes end in output, which
// copies the image to ObjectRect. The mouse methods change Active, Down and CurrentFrame and leave
// opening, closing and commands to the engine's CheckItem. Redraw then either paints at once or
// starts the MorphTimer that the level's items share.
bool emptyRect(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }

Integer midX(const TRect& R) { return R.Left + RectWidth(R) / 2; }
Integer midY(const TRect& R) { return R.Top + RectHeight(R) / 2; }

void drawArrowGlyph(TCanvas* C, Integer X, Integer Y, TColor Color) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(Color);
    // Four vertical strokes of 7, 5, 3 and 1 pixels, as LineTo leaves out its end point; together
    // they form a triangle pointing right with its tip at X + 3, Y + 3.
    for (Integer i = 0; i < 4; ++i) {
        C->MoveTo(X + i, Y + i);
        C->LineTo(X + i, Y + 7 - i);
    }
}

// The caption-button glyphs the skinner's own items carry by name.
bool drawNamedGlyph(TCanvas* C, const String& Name, Integer X, Integer Y, TColor Color) {
    // The result matters to the callers: after true they draw no check or radio mark, so a named
    // glyph takes the mark's place.
    if (Name == "NRV_CLOSE" || Name == "TRAY_NRV_CLOSE") DrawCloseImage(C, X, Y, Color);
    else if (Name == "NRV_MINITEM") DrawMinimizeImage(C, X, Y, Color);
    else if (Name == "NRV_MAXITEM") DrawMaximizeImage(C, X, Y, Color);
    else if (Name == "NRV_RESTORE" || Name == "TRAY_NRV_RESTORE") DrawRestoreImage(C, X, Y, Color);
    else if (Name == "NRV_ROLLUP") DrawRollUpImage(C, X, Y, Color);
    else if (Name == "NRV_MINTOTRAY") DrawMTImage(C, X, Y, Color);
    else return false;
    return true;
}

bool isHeader(TMenuItem* MI) {
    const String& c = MI->Caption();
    // A disabled "-File-" is a header. The length test keeps out a lone "-", whose single dash
    // would match both ends.
    return !MI->Enabled() && c.size() > 1 && c.front() == '-' && c.back() == '-';
}

// The engine's form mirrors the text for a right-to-left reading.
UINT itemTextFlags(const TkxSkinMenu* Engine) {
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    return Engine->FForm ? Engine->FForm->DrawTextBiDiModeFlags(flags) : flags;
}

// The caption from Left, centred on Room's height (Odd: a row more below it),
// and the short cut ending Gap pixels before Room's right edge.
void drawCaptionAndShortCut(TCanvas* C, TMenuItem* Item, const TRect& Room, Integer Left, Integer Gap, UINT Flags,
                            bool Odd) {
    TRect cr = Rect(Left, 0, Room.Right - Gap, 0);
    // This call measures and does not draw. The caption is then placed by its own height: a height
    // of 13 in a room from 0 to 20 gives 10 - 6 = 4 as top and 17 as bottom, or 18 with Odd.
    KXDrawSkinText(C, Item->Caption(), cr, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    const Integer th = RectHeight(cr);
    cr.Top = midY(Room) - th / 2;
    cr.Bottom = cr.Top + th + (Odd ? 1 : 0);
    // The flags centre the text within this measured rectangle, not within Room, so the caption
    // still starts near Left.
    cr.Right += 2;
    KXDrawSkinText(C, Item->Caption(), cr, Flags);
    if (Item->ShortCut() == scNone) return;
    const String sc = ShortCutToText(Item->ShortCut());
    TRect m = Rect(0, 0, 0, 0);
    KXDrawSkinText(C, sc, m, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // Right-aligned by its measured width: with Room.Right 200, Gap 16 and a text 40 wide it spans
    // 144 to 184, on the caption's top row.
    TRect sr = Rect(Room.Right - Gap - RectWidth(m), cr.Top, Room.Right - Gap, cr.Bottom + (Odd ? 1 : 0));
    KXDrawSkinText(C, sc, sr, Flags);
}

// A checked item's image stands in a frame of the text colour.
void frameCheckedImage(TCanvas* C, Integer X, Integer Y, Integer Iw, Integer Ih, TColor Color) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    // Rectangle leaves out its right and bottom edge, so for X = 2 and a width of 16 the border
    // falls on columns 1 and 18, just outside the image's 2 to 17. The clear brush leaves the
    // inside untouched.
    C->Rectangle(X - 1, Y - 1, X + Iw + 1, Y + Ih + 1);
}

} // namespace

TkxSkinMenuItem::TkxSkinMenuItem(TkxSkinPopupWindow* AParent, TMenuItem* AMenuItem, TkxDataSkinMenuItem* AData)
    : Parent(AParent), MI(AData), MenuItem(AMenuItem) {
    // Without a record the rectangles stay empty and ActivePicture stays null, which sends Draw to
    // the built-in look.
    if (!MI) return;
    SkinRect = MI->SkinRect;
    ActiveSkinRect = MI->ActiveSkinRect;
    ActivePicture = SkinDataPicture(Parent ? Parent->SD : nullptr, MI->ActivePictureIndex);
    if (!ActivePicture) SkinRect = ActiveSkinRect = TRect{};
}

TFont* TkxSkinMenuItem::defaultFont() const { return Parent->ParentMenu->DefaultMenuItemFont(); }

bool TkxSkinMenuItem::HasImage() const {
    if (MenuItem->HasBitmap() && !const_cast<TMenuItem*>(MenuItem)->Bitmap()->Empty()) return true;
    TCustomImageList* il = Parent->ImgL;
    // An index outside the list counts as no image; drawContent and DefaultDraw apply the same
    // range test before they draw from the list.
    return il && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < il->Count();
}

// ---- choice of look ----

void TkxSkinMenuItem::Draw(TCanvas* Cnvs) {
    if (!FVisible || !Cnvs) return;
    // A record whose picture is missing has nothing to draw with.
    if (!MI || !ActivePicture) {
        DefaultDraw(Cnvs);
        return;
    }
    if (!Parent->ParentMenu->UseSkinSize) {
        ResizeDraw(Cnvs);
        return;
    }
    drawComposed(Cnvs, false);
}

void TkxSkinMenuItem::ResizeDraw(TCanvas* Cnvs) { drawComposed(Cnvs, true); }

// At the skin's size a translucent level's background is blended into the
// image; stretched to the item's size (UseSkinSize off) it is drawn as it is.
void TkxSkinMenuItem::drawComposed(TCanvas* Cnvs, bool Stretched) {
    TBitmap b;
    const bool L = look();
    if (IsSeparator()) {
        CreateHSkinImage(MI->DividerLO, MI->DividerRO, &b, ActivePicture, MI->DividerRect, RectWidth(ObjectRect), 0,
                         MI->DividerStretchEffect);
    } else if (EnableAnimation() && CurrentFrame >= 1 && CurrentFrame <= MI->FrameCount) {
        const TRect f = frameRect(CurrentFrame);
        compose(&b, L, &f, Stretched);
    } else if (!EnableMorphing() || (L && FMorphKf >= 1) || (!L && FMorphKf <= 0)) {
        compose(&b, L, nullptr, Stretched);
    } else {
        TBitmap hot;
        compose(&b, false, nullptr, Stretched);
        compose(&hot, true, nullptr, Stretched);
        // The blend needs two images of equal size; if they differ, the idle image in b is shown
        // unblended.
        if (b.Width() == hot.Width() && b.Height() == hot.Height()) MorphBitmap(&b, &hot, FMorphKf, MI->MorphKind);
    }
    output(Cnvs, &b, !Stretched);
}

TRect TkxSkinMenuItem::frameRect(Integer N) const {
    const TRect& a = MI->AnimateSkinRect;
    const Integer count = std::max(MI->FrameCount, 1);
    // A strip taller than the idle image holds its frames one below the other, otherwise side by
    // side. A strip 80 high with 4 frames gives h = 20, so frame 3 covers rows 40 to 60 from its
    // top.
    if (RectHeight(a) > RectHeight(MI->SkinRect)) {
        const Integer h = RectHeight(a) / count;
        return Rect(a.Left, a.Top + h * (N - 1), a.Right, a.Top + h * N);
    }
    const Integer w = RectWidth(a) / count;
    return Rect(a.Left + w * (N - 1), a.Top, a.Left + w * N, a.Bottom);
}

void TkxSkinMenuItem::output(TCanvas* Cnvs, TBitmap* B, bool Mix) {
    if (B->Empty()) return;
    TkxSkinPopupWindow* p = Parent;
    // The background comes from the same place in ESc that the item covers in the level. The
    // factor falls as AlphaBlendValue rises: 200 gives 1 - 200/255, about 0.22, and 255 gives 0.
    if (Mix && p->AlphaBlend && !CheckW2KWXP() && p->ESc) {
        auto e = TkxEffectBmp::CreateFromhWnd(B->Handle());
        e->MorphRect(p->ESc.get(), 1.0 - p->AlphaBlendValue / 255.0, Rect(0, 0, B->Width(), B->Height()),
                     ObjectRect.Left, ObjectRect.Top);
        e->Draw(B->Canvas()->Handle(), 0, 0);
    }
    // Copies at the image's own size, which at the skin's size need not match the height of
    // ObjectRect.
    BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, B->Width(), B->Height(), B->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

// ---- the skin look ----

void TkxSkinMenuItem::compose(TBitmap* B, bool L, const TRect* Frame, bool Stretched) {
    TRect src = L ? ActiveSkinRect : SkinRect;
    // An idle item stretches by its own setting, or by StretchEffect while it shows an animation
    // frame. The flag affects the unstretched route alone.
    bool stretch = L ? MI->StretchEffect : (MI->InActiveStretchEffect || (MI->StretchEffect && Frame));
    if (Frame) src = *Frame;
    // A skin without a hot rectangle falls back to the idle one.
    if (emptyRect(src)) src = SkinRect;
    const Integer W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    TkxSkinPopupWindow* p = Parent;
    // A transparent idle item starts from what the level's paint buffer holds beneath it, so the
    // buffer must be filled before items are drawn. This test comes first and therefore also
    // overrides an animation frame.
    if (!L && MI->InActiveTransparent && p->FPaintBuffer && !p->FPaintBuffer->Empty()) {
        B->SetPixelFormat(pf24bit);
        B->SetSize(W, Stretched ? H : RectHeight(src));
        BitBlt(B->Canvas()->Handle(), 0, 0, B->Width(), B->Height(), p->FPaintBuffer->Canvas()->Handle(),
               ObjectRect.Left, ObjectRect.Top, SRCCOPY);
    } else if (Stretched) {
        B->SetPixelFormat(pf24bit);
        B->SetSize(W, H);
        const Integer w = RectWidth(src), h = RectHeight(src);
        // The inner rectangle leaves out ItemLO and ItemRO at the sides and a quarter of the
        // height above and below: a source 22 high gives rows 5 to 17.
        CreateStretchImage(B, ActivePicture, src, Rect(MI->ItemLO, h / 4, w - MI->ItemRO, h - h / 4), true);
    } else {
        CreateHSkinImage(MI->ItemLO, MI->ItemRO, B, ActivePicture, src, W, 0, stretch);
    }
    if (B->Empty()) return;
    drawContent(B, L, Stretched);
}

void TkxSkinMenuItem::drawContent(TBitmap* B, bool L, bool Stretched) {
    TCanvas* C = B->Canvas();
    const Integer W = B->Width(), H = B->Height();
    TkxSkinMenu* engine = Parent->ParentMenu;
    // Room kept before the caption for a glyph. It is 0 when the record has its own image
    // rectangle, because the glyph then goes there.
    const Integer GW = !emptyRect(MI->ImageRct) ? 0 : (Parent->ImgL ? Parent->GlyphWidth : 16);
    TRect TR = MI->TextRct;
    // Keeps the record's right margin at any width: with SkinRect 100 wide and TextRct ending at
    // 90, an item 160 wide gets text room up to 150. The bottom follows the same way, but only
    // when stretched.
    TR.Right += W - RectWidth(MI->SkinRect);
    const Integer dH = H - RectHeight(MI->SkinRect);
    if (Stretched) TR.Bottom += dH;
    TRect IR = MI->ImageRct;
    if (Stretched && !emptyRect(IR)) IR.Bottom += dH;

    TFont* f = C->Font();
    if (engine->UseSkinFont) {
        f->SetName(MI->FontName);
        f->SetStyle(MI->FontStyle);
        f->SetHeight(MI->FontHeight);
    } else {
        f->Assign(defaultFont());
    }
    ApplyCharSet(f, engine->SkinData, defaultFont());
    // The hot colour wins over the disabled one, so a disabled item that is hot is drawn in
    // ActiveFontColor.
    TColor color = L ? MI->ActiveFontColor : (MenuItem->Enabled() ? MI->FontColor : MI->UnEnabledFontColor);
    f->SetColor(color);
    C->Brush()->SetStyle(bsClear);

    // The handler replaces text, arrow and glyphs. It runs after the background, font, colour and
    // clear brush are set, so it can draw straight away.
    if (MenuItem->OnDrawItem) {
        MenuItem->OnDrawItem(this, C, TR, L);
        return;
    }
    if (isHeader(MenuItem)) {
        drawHeader(B, Stretched);
        return;
    }
    // Font heights can be negative, hence abs. An odd height such as 13 gives the text rectangle
    // an extra row.
    const bool odd = (std::abs(f->Height()) % 2) == 1;
    drawCaptionAndShortCut(C, MenuItem, TR, TR.Left + GW, 16, itemTextFlags(engine), odd);
    if (MenuItem->Count() > 0) {
        if (emptyRect(MI->ArrowImageRect))
            drawArrowGlyph(C, TR.Right - 7, midY(TR) - 4, color);
        else
            DrawSkinArrowImage(C, Rect(TR.Right - RectWidth(MI->ArrowImageRect) - 5, TR.Top, TR.Right, TR.Bottom), L);
    }
    // Changed after the text and the arrow are drawn, so it affects just the built-in marks, the
    // named glyphs and the frame around a checked image.
    if (MI->UseImageColor) color = L ? MI->ActiveImageColor : MI->ImageColor;
    TCustomImageList* il = Parent->ImgL;
    const bool fromList = il && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < il->Count();
    TBitmap* bmp = MenuItem->HasBitmap() ? MenuItem->Bitmap() : nullptr;
    // An empty bitmap counts as none, so the image list still gets its turn. The order is bitmap,
    // list image, named glyph, then check or radio mark.
    if (bmp && bmp->Empty()) bmp = nullptr;
    auto frame = [&](Integer X, Integer Y, Integer Iw, Integer Ih) {
        if (MenuItem->Checked()) frameCheckedImage(C, X, Y, Iw, Ih, color);
    };
    if (bmp) {
        const Integer Iw = bmp->Width(), Ih = bmp->Height();
        const TRect& r = MI->ImageRct;
        const Integer X = emptyRect(r) ? TR.Left + 2 : midX(r) - Iw / 2;
        const Integer Y = (emptyRect(r) ? midY(TR) : midY(r)) - Ih / 2;
        frame(X, Y, Iw, Ih);
        C->Draw(X, Y, bmp);
    } else if (fromList) {
        const Integer Iw = il->Width(), Ih = il->Height();
        const Integer X = emptyRect(IR) ? TR.Left + 2 : midX(IR) - Iw / 2;
        const Integer Y = (emptyRect(IR) ? midY(TR) : midY(IR)) - Ih / 2;
        frame(X, Y, Iw, Ih);
        il->Draw(C, X, Y, MenuItem->ImageIndex(), MenuItem->Enabled());
    } else {
        const TPoint P = emptyRect(IR) ? Point(TR.Left + 2, midY(TR) - 4) : Point(midX(IR) - 4, midY(IR) - 4);
        // Without an image rectangle a skin mark is centred in a strip 14 pixels wide, starting 2
        // pixels into the text rectangle.
        const TRect glyphR =
            emptyRect(IR) ? Rect(MI->TextRct.Left + 2, MI->TextRct.Top, MI->TextRct.Left + 16, MI->TextRct.Bottom)
                          : IR;
        if (!drawNamedGlyph(C, MenuItem->Name(), P.X, P.Y, color) && MenuItem->Checked()) {
            if (MenuItem->RadioItem()) {
                if (emptyRect(MI->RadioImageRect)) SkinRenderer().Mark(C, kxmkDot, P.X, P.Y + 1, color);
                else DrawSkinRadioImage(C, glyphR, L);
            } else {
                if (emptyRect(MI->CheckImageRect)) SkinRenderer().Mark(C, kxmkCheck, P.X, P.Y, color);
                else DrawSkinCheckImage(C, glyphR, L);
            }
        }
    }
}

void TkxSkinMenuItem::drawHeader(TBitmap* B, bool Stretched) {
    TkxSkinPopupWindow* p = Parent;
    // Each early return leaves the row with its background and no caption, since drawContent draws
    // nothing more for a header.
    if (!p->PW || !p->SD) return;
    TkxDataSkinLabelControl* rec = nullptr;
    // The first record found wins, so "label" serves skins that have no "menuheader".
    for (const char* name : {"menuheader", "label"}) {
        rec = SkinRecord<TkxDataSkinLabelControl>(p->SD, name);
        if (rec) break;
    }
    if (!rec) return;
    TBitmap* pic = SkinDataPicture(p->SD, rec->PictureIndex);
    if (!pic || emptyRect(rec->SkinRect)) return;
    // Drops one dash at each end: "-File-" becomes "File", and "--" becomes an empty text.
    const String text = MenuItem->Caption().substr(1, MenuItem->Caption().size() - 2);
    const UINT flags = p->ParentMenu->FForm
                           ? p->ParentMenu->FForm->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE)
                           : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const Integer sw = RectWidth(rec->SkinRect), sh = RectHeight(rec->SkinRect);
    TBitmap h;
    if (Stretched) {
        h.SetPixelFormat(pf24bit);
        h.SetSize(B->Width(), B->Height());
        CreateStretchImage(&h, pic, rec->SkinRect,
                           Rect(rec->LTPoint.X, sh / 4, rec->RTPoint.X, sh - sh / 4), true);
    } else {
        // RTPoint.X is measured from the left edge, while this call takes the width of the right
        // border: with sw 60 and RTPoint.X 50 it is 10. The stretched route above uses the
        // coordinate itself.
        CreateHSkinImage(rec->LTPoint.X, sw - rec->RTPoint.X, &h, pic, rec->SkinRect, B->Width(), 0,
                         rec->StretchEffect);
    }
    if (h.Empty()) return;
    TCanvas* c = h.Canvas();
    TFont* f = c->Font();
    if (Stretched) f->Assign(defaultFont());
    else {
        f->SetName(rec->FontName);
        f->SetHeight(rec->FontHeight);
    }
    f->SetColor(rec->FontColor);
    c->Brush()->SetStyle(bsClear);
    const bool odd = (std::abs(f->Height()) % 2) == 1;
    TRect r;
    if (Stretched) {
        // The record's right and bottom margins survive the stretch: ClRect.Right 55 in a source
        // 60 wide becomes 155 when the header is 160 wide.
        r = Rect(rec->ClRect.Left, rec->ClRect.Top, h.Width() + rec->ClRect.Right - sw,
                 h.Height() + rec->ClRect.Bottom - sh);
    } else {
        r = Rect(0, rec->ClRect.Top, h.Width(), h.Height());
    }
    if (odd) r.Bottom += 1;
    KXDrawSkinText(c, text, r, flags);
    // An unstretched header keeps its own height and is centred: 18 rows in an image of 24 start
    // at row 3.
    BitBlt(B->Canvas()->Handle(), 0, Stretched ? 0 : (B->Height() - h.Height()) / 2, h.Width(), h.Height(),
           c->Handle(), 0, 0, SRCCOPY);
}

void TkxSkinMenuItem::drawSkinGlyph(TCanvas* Cnvs, const TRect& R, const TRect& Src) {
    if (!ActivePicture || emptyRect(Src)) return;
    // The glyph is copied out first, so that transparency is set on the copy and not on the skin
    // picture other items draw from.
    TBitmap g;
    g.SetPixelFormat(pf24bit);
    g.SetSize(RectWidth(Src), RectHeight(Src));
    BitBlt(g.Canvas()->Handle(), 0, 0, g.Width(), g.Height(), ActivePicture->Canvas()->Handle(), Src.Left, Src.Top,
           SRCCOPY);
    g.SetTransparent(true);
    // A glyph larger than R starts at R's edge instead of spilling out on the left: for R from 10
    // to 24 and a width of 20, centring gives 7 and max brings it back to 10.
    const Integer X = std::max(R.Left, R.Left + RectWidth(R) / 2 - g.Width() / 2);
    const Integer Y = std::max(R.Top, R.Top + RectHeight(R) / 2 - g.Height() / 2);
    Cnvs->Draw(X, Y, &g);
}

// A skin without a hot check image shows the normal one on a hot item. The radio and arrow images
// follow the same rule.
void TkxSkinMenuItem::DrawSkinCheckImage(TCanvas* Cnvs, const TRect& R, bool Active) {
    drawSkinGlyph(Cnvs, R, Active && !emptyRect(MI->ActiveCheckImageRect) ? MI->ActiveCheckImageRect
                                                                          : MI->CheckImageRect);
}

void TkxSkinMenuItem::DrawSkinRadioImage(TCanvas* Cnvs, const TRect& R, bool Active) {
    drawSkinGlyph(Cnvs, R, Active && !emptyRect(MI->ActiveRadioImageRect) ? MI->ActiveRadioImageRect
                                                                          : MI->RadioImageRect);
}

void TkxSkinMenuItem::DrawSkinArrowImage(TCanvas* Cnvs, const TRect& R, bool Active) {
    drawSkinGlyph(Cnvs, R, Active && !emptyRect(MI->ActiveArrowImageRect) ? MI->ActiveArrowImageRect
                                                                          : MI->ArrowImageRect);
}

// ---- the built-in look ----

void TkxSkinMenuItem::DefaultDraw(TCanvas* Cnvs) {
    const Integer W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    if (W <= 0 || H <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    TCanvas* C = b.Canvas();
    TkxSkinPopupWindow* p = Parent;
    // Without an image list 19 pixels stay free before the caption, where the check mark, radio
    // dot or named glyph goes.
    const Integer GW = p->ImgL ? p->GlyphWidth : 19;
    C->Font()->Assign(defaultFont());
    ApplyCharSet(C->Font(), p->ParentMenu->SkinData);
    const bool L = look();
    const bool sep = IsSeparator();
    TColor color = clWindowText;
    // A separator never gets the hot face, even when the item is active.
    const TkxFaceState state = FaceState(false, L && !sep);
    SkinRenderer().MenuItem(C, state, Rect(0, 0, W, H));
    // Grey applies only on the idle face; a disabled item that is hot keeps the normal text
    // colour.
    if (state == kxfsIdle && !MenuItem->Enabled()) color = clBtnShadow;
    if (sep) {
        C->Pen()->SetStyle(psSolid);
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(0, H / 2);
        C->LineTo(W, H / 2);
        output(Cnvs, &b, true);
        return;
    }
    C->Font()->SetColor(color);
    C->Brush()->SetStyle(bsClear);
    const TRect R0 = Rect(2, 2, W - 2, H - 2);
    drawCaptionAndShortCut(C, MenuItem, R0, R0.Left + GW, 19, itemTextFlags(p->ParentMenu), false);
    if (MenuItem->Count() > 0) drawArrowGlyph(C, R0.Right - 7, midY(R0) - 4, color);
    TCustomImageList* il = p->ImgL;
    TBitmap* bmp = MenuItem->HasBitmap() ? MenuItem->Bitmap() : nullptr;
    if (bmp && bmp->Empty()) bmp = nullptr;
    const bool fromList = il && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < il->Count();
    // The item's own bitmap goes before the list image, as in the skinned look.
    if (bmp || fromList) {
        const Integer Iw = bmp ? bmp->Width() : il->Width(), Ih = bmp ? bmp->Height() : il->Height();
        const Integer X = R0.Left + 2, Y = midY(R0) - Ih / 2;
        if (MenuItem->Checked()) frameCheckedImage(C, X, Y, Iw, Ih, color);
        if (bmp) C->Draw(X, Y, bmp);
        else il->Draw(C, X, Y, MenuItem->ImageIndex(), MenuItem->Enabled());
    } else if (!drawNamedGlyph(C, MenuItem->Name(), R0.Left + 2, midY(R0) - 4, color) && MenuItem->Checked()) {
        if (MenuItem->RadioItem()) SkinRenderer().Mark(C, kxmkDot, R0.Left + 3, midY(R0) - 3, color);
        else SkinRenderer().Mark(C, kxmkCheck, R0.Left + 3, midY(R0) - 4, color);
    }
    output(Cnvs, &b, true);
}

// ---- hot-state transitions ----

bool TkxSkinMenuItem::EnableAnimation() const {
    TkxSkinData* sd = Parent->SD;
    return MI && !emptyRect(MI->AnimateSkinRect) && MI->FrameCount > 0 && sd && !sd->Empty &&
           sd->EnableSkinEffects();
}

bool TkxSkinMenuItem::EnableMorphing() const {
    TkxSkinData* sd = Parent->SD;
    return MI && MI->Morphing && sd && sd->EnableSkinEffects();
}

// Besides answering, this resets a hidden item: hot state and morph progress are dropped, so it
// does not come back half lit. The answer is true while the morph still has to move towards the
// present look.
bool TkxSkinMenuItem::CanMorphing() {
    if (!FVisible && FMorphKf != 0) {
        Active = Down = false;
        FMorphKf = 0;
    }
    if (!EnableMorphing()) return false;
    return FVisible && FMorphKf.Running(look());
}

void TkxSkinMenuItem::SetMorphKf(double Value) { FMorphKf = Value; }

void TkxSkinMenuItem::DoMorphing() {
    // The direction follows look(), so an item left halfway through the morph turns back from
    // where it stands.
    FMorphKf.Step(look());
    Draw(Parent->Canvas());
}

void TkxSkinMenuItem::Redraw() {
    TTimer* t = Parent->MorphTimer;
    if (EnableAnimation()) {
        // The timer is shared by the level, so its interval is set to this record's pace before
        // use; a value of 0 or less leaves it alone.
        if (t->Interval() != static_cast<Cardinal>(MI->AnimateInterval) && MI->AnimateInterval > 0)
            t->SetInterval(MI->AnimateInterval);
        // An idle item whose record has no idle animation returns to its still image at once.
        // Otherwise nothing is painted here, and the drawing is left to the timer's ticks.
        if (!Active && !MI->InActiveAnimation) {
            CurrentFrame = 0;
            Draw(Parent->Canvas());
        } else {
            t->SetEnabled(true);
        }
    } else if (EnableMorphing()) {
        t->SetInterval(20);
        t->SetEnabled(true);
    } else {
        Draw(Parent->Canvas());
    }
}

// ---- the protocol's reactions ----

void TkxSkinMenuItem::MouseEnter(bool Kb) {
    // Taken into locals because CheckItem may end the level, and this item with it.
    TkxSkinPopupWindow* level = Parent;
    TkxSkinMenu* engine = level->ParentMenu;
    Active = true;
    CurrentFrame = 0;
    // Another item may still be held down for its open submenu; entering this one drops that look.
    for (auto& other : level->ItemList)
        if (other.get() != this && other->Down) {
            other->Down = false;
            other->Redraw();
        }
    // With WaitCommand set, the mouse only changes the look: CheckItem is not called, so no delay
    // starts and no level closes.
    if (WaitCommand && !Kb) {
        Redraw();
    } else if (Down) {
        const Integer p = engine->GetPWIndex(level);
        // The item's submenu is level p + 1, and it is updated only when a further level is open
        // below it. For p = 0 and 3 levels, 3 - 1 = 2 and FPopupList[1] is called.
        if (engine->LevelCount() - (p + 1) >= 2) engine->FPopupList[p + 1]->UpDatePW();
    } else {
        Redraw();
        std::weak_ptr<bool> alive = level->Alive();
        engine->CheckItem(level, this, false, Kb);
        // Once the token has expired, neither level nor MenuItem may be read.
        if (alive.expired()) return;
    }
    level->SetHint(MenuItem->Hint());
}

void TkxSkinMenuItem::MouseLeave() {
    TkxSkinMenu* engine = Parent->ParentMenu;
    WaitCommand = false;
    Active = false;
    // One past the last frame: with 4 frames this is 5, which drawComposed does not treat as a
    // frame.
    if (EnableAnimation() && MI) CurrentFrame = MI->FrameCount + 1;
    // A held item looks the same with or without the mouse, since look() is Active or Down.
    if (!Down) Redraw();
    // Leaving before the delay ends cancels the submenu this item was waiting to open.
    if (engine->WItem == this) {
        engine->WaitTimer->SetEnabled(false);
        engine->WItem = nullptr;
    }
}

void TkxSkinMenuItem::MouseDown(Integer X, Integer Y) {
    (void)X;
    (void)Y;
    WaitCommand = false;
    // An item already down has been pressed open, so a second press is ignored. CheckItem comes
    // last because the command it runs may free this item.
    if (!Down && MenuItem->Enabled()) Parent->ParentMenu->CheckItem(Parent, this, true, false);
}

} // namespace kx
