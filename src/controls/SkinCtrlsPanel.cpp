// The skinned panel and its small descendants.
#include "controls/SkinCtrlsPanel.h"

#include <algorithm>

#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsRangeInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsGlyphs.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"

namespace kx {

using namespace skinctrls;

// None declares a default.
KX_PUBLISHED(TkxSkinPanel,
             Prop("EmptyDrawing", &TkxSkinPanel::EmptyDrawing, &TkxSkinPanel::SetEmptyDrawing),
             Prop("RibbonStyle", &TkxSkinPanel::RibbonStyle, &TkxSkinPanel::SetRibbonStyle),
             Prop("ImagePosition", &TkxSkinPanel::ImagePosition, &TkxSkinPanel::SetImagePosition),
             Prop("TransparentMode", &TkxSkinPanel::TransparentMode, &TkxSkinPanel::SetTransparentMode),
             Prop("CaptionImageList", &TkxSkinPanel::CaptionImageList, &TkxSkinPanel::SetCaptionImageList),
             Prop("CaptionImageIndex", &TkxSkinPanel::CaptionImageIndex, &TkxSkinPanel::SetCaptionImageIndex),
             Prop("RealHeight", &TkxSkinPanel::RealHeight, &TkxSkinPanel::SetRealHeight),
             Prop("AutoEnabledControls", &TkxSkinPanel::AutoEnabledControls, &TkxSkinPanel::SetAutoEnabledControls),
             Prop("CheckedMode", &TkxSkinPanel::CheckedMode, &TkxSkinPanel::SetCheckedMode),
             Prop("Checked", &TkxSkinPanel::Checked, &TkxSkinPanel::SetChecked),
             Prop("Glyph", &TkxSkinPanel::Glyph, &TkxSkinPanel::SetGlyph),
             Prop("NumGlyphs", &TkxSkinPanel::NumGlyphs, &TkxSkinPanel::SetNumGlyphs),
             Prop("Spacing", &TkxSkinPanel::Spacing, &TkxSkinPanel::SetSpacing),
             Prop("DefaultAlignment", &TkxSkinPanel::DefaultAlignment, &TkxSkinPanel::SetDefaultAlignment),
             Prop("DefaultCaptionHeight", &TkxSkinPanel::DefaultCaptionHeight,
                  &TkxSkinPanel::SetDefaultCaptionHeight),
             Prop("BorderStyle", &TkxSkinPanel::BorderStyle, &TkxSkinPanel::SetBorderStyle),
             Prop("CaptionMode", &TkxSkinPanel::CaptionMode, &TkxSkinPanel::SetCaptionMode),
             Prop("RollUpMode", &TkxSkinPanel::RollUpMode, &TkxSkinPanel::SetRollUpMode),
             Prop("RollUpState", &TkxSkinPanel::RollUpState, &TkxSkinPanel::SetRollUpState),
             Prop("TabOrder", &TkxSkinPanel::TabOrder, &TkxSkinPanel::SetTabOrder).Default(-1),
             Event("OnChecked", &TkxSkinPanel::OnChecked),
             Event("OnChangeRollUpState", &TkxSkinPanel::OnChangeRollUpState));

KX_PUBLISHED(TkxSkinPaintPanel, Event("OnPanelPaint", &TkxSkinPaintPanel::OnPanelPaint));
KX_PUBLISHED(TkxSkinGroupBox, Prop("UseSkinSize", &TkxSkinGroupBox::UseSkinSize, &TkxSkinGroupBox::SetUseSkinSize));
KX_PUBLISHED(TkxSkinStatusBar, Prop("SizeGrip", &TkxSkinStatusBar::SizeGrip, &TkxSkinStatusBar::SetSizeGrip));

KX_REGISTER_CLASSES(TkxSkinPanel, TkxSkinPaintPanel, TkxSkinGroupBox, TkxSkinStatusBar)

// ---------------------------------------------------------------------------
// TkxSkinPanel

KX_BEGIN_MESSAGE_MAP(TkxSkinPanel)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(WM_MOVE, WMMOVE)
KX_MESSAGE(WM_CHECKPARENTBG, WMCHECKPARENTBG)
KX_END_MESSAGE_MAP

TkxSkinPanel::TkxSkinPanel(TComponent* AOwner)
    : TkxSkinCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // This replaces the inherited style set. csOpaque promises that the panel paints its whole
    // area, and csAcceptsControls lets it hold controls in the designer.
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable});
    // Paint tiles a borderless panel straight onto the canvas only while this is set. Descendants
    // that draw into the finished image clear it.
    FForceBackground = true;
    SetBounds(Left(), Top(), 150, 150);
    NewClRect = TRect{};
    FSD.Name = "panel";
    // Until a record gives one, the caption starts at the left.
    Alignment = taLeftJustify;
}

TkxSkinPanel::~TkxSkinPanel() = default;

void TkxSkinPanel::SetRibbonStyle(bool Value) {
    if (FRibbonStyle == Value) return;
    FRibbonStyle = Value;
    Repaint();
}

void TkxSkinPanel::SetImagePosition(TkxImagePosition Value) {
    if (FImagePosition == Value) return;
    FImagePosition = Value;
    Repaint();
}

void TkxSkinPanel::SetTransparentMode(bool Value) {
    if (FTransparentMode == Value) return;
    FTransparentMode = Value;
    Repaint();
    // Children may show this panel's background, so they are checked as well, but only at run time
    // and once loading is over.
    if (!Designing() && !ComponentState().Contains(csLoading)) CheckControlsBackground();
}

void TkxSkinPanel::SetCheckedMode(bool Value) {
    FCheckedMode = Value;
    Repaint();
}

void TkxSkinPanel::SetChecked(bool Value) {
    // There is no test for an unchanged value, so setting the same state again still raises
    // OnChecked. The event also comes outside checked mode, whereas the repaint and the enabling
    // of the direct children belong to checked mode.
    FChecked = Value;
    if (FCheckedMode) {
        Repaint();
        if (FAutoEnabledControls)
            for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(Value);
    }
    if (OnChecked) OnChecked(this);
}

void TkxSkinPanel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}

void TkxSkinPanel::SetNumGlyphs(TkxSkinPanelNumGlyphs Value) {
    // The drawing code divides the glyph's width by this number, so it must not reach 0.
    FNumGlyphs = std::clamp<Integer>(Value, 1, 2);
    Repaint();
}

void TkxSkinPanel::SetSpacing(Integer Value) {
    FSpacing = Value;
    Repaint();
}

void TkxSkinPanel::SetAlphaBlend(bool Value) {
    FAlphaBlend = Value;
    Repaint();
}

void TkxSkinPanel::SetAlphaBlendValue(Byte Value) {
    FAlphaBlendValue = Value;
    Repaint();
}

void TkxSkinPanel::SetDefaultAlignment(TAlignment Value) {
    FDefaultAlignment = Value;
    // FIndex is -1 when no skin record is in use; only then is the default caption drawn with this
    // alignment.
    if (FIndex == -1 && FCaptionMode) Repaint();
}

void TkxSkinPanel::SetRollUpMode(bool Value) {
    FRollUpMode = Value;
    if (FIndex == -1 && FCaptionMode) Repaint();
}

void TkxSkinPanel::SetDefaultCaptionHeight(Integer Value) {
    FDefaultCaptionHeight = Value;
    // This height counts without a skin, and also with a skin whose own caption size is not used.
    // AdjustClientRect takes it off the client area, hence the realign.
    if (FCaptionMode && (FIndex == -1 || !FUseSkinSize)) {
        Repaint();
        Realign();
    }
}

void TkxSkinPanel::SetBorderStyle(TkxSkinBorderStyle Value) {
    FBorderStyle = Value;
    if (FIndex == -1) {
        Repaint();
        Realign();
    }
}

void TkxSkinPanel::SetCaptionMode(bool Value) {
    FCaptionMode = Value;
    Repaint();
    Realign();
}

void TkxSkinPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TkxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // CreateParams removes the class styles that repaint a whole window on resizing. Without a
    // skin the frame follows the right and bottom edges, so it has to be redrawn here.
    if (FIndex == -1) Repaint();
}

void TkxSkinPanel::CreateParams(TCreateParams& Params) {
    TkxSkinCustomControl::CreateParams(Params);
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

bool TkxSkinPanel::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
    // DoRollUp sets this flag while it changes the height; automatic sizing would otherwise work
    // against the rolled height.
    if (FInChangingRollUp && AutoSize() && FRollUpMode) return false;
    return TkxSkinCustomControl::CanAutoSize(NewWidth, NewHeight);
}

void TkxSkinPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinCustomControl::Notification(AComponent, Operation);
    FCaptionImage.Notification(AComponent, Operation);
}

void TkxSkinPanel::CMTextChanged(TMessage& Message) {
    (void)Message;
    if (FCaptionMode) Repaint();
}

void TkxSkinPanel::WMMOVE(TWMMove& Message) {
    InheritedMessage<TkxSkinPanel>(Message);
    // A transparent panel shows its parent's image, and moving it changes which part of that image
    // lies behind it. An opaque panel needs no more than the inherited handling.
    if (!FTransparentMode) return;
    Repaint();
    CheckControlsBackground();
}

void TkxSkinPanel::WMCHECKPARENTBG(TMessage& Message) {
    (void)Message;
    // Only a transparent or blended panel depends on what its parent paints. It repaints and then
    // passes the check on to its own children.
    if (!FTransparentMode && !FAlphaBlend) return;
    Repaint();
    CheckControlsBackground();
}

void TkxSkinPanel::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    // The reset comes before the lookup, so without a panel record no picture index from an
    // earlier skin stays behind.
    BGPictureIndex = -1;
    // The look part of the record is copied over the panel's own inherited fields, which is why
    // the drawing code reads CaptionRect or ClRect as members. A value written to those fields by
    // hand lasts only until the next successful call.
    if (auto* r = SkinRecord<TkxDataSkinPanelControl>()) static_cast<TkxPanelLook&>(*this) = *r;
}

TRect TkxSkinPanel::GetSkinClientRect() {
    TRect r = Rect(0, 0, Width(), Height());
    // The call is virtual, so a descendant that reserves space, such as the status bar for its
    // grip, gets its reduced rectangle here too.
    AdjustClientRect(r);
    return r;
}

TRect TkxSkinPanel::GetTranparentClientRect() {
    if (!FCaptionMode) return Rect(2, 2, Width() - 2, Height() - 2);
    // The one-pixel bitmap is never shown; it only supplies a canvas for measuring the caption in
    // the font it will be drawn with.
    TBitmap m;
    m.SetSize(1, 1);
    if (FUseSkinFont) SetRecordFont(m.Canvas()->Font(), FontName, FontHeight, FontStyle);
    else m.Canvas()->Font()->Assign(FDefaultFont.get());
    return Rect(2, m.Canvas()->TextHeight(Caption()), Width() - 2, Height() - 2);
}

void TkxSkinPanel::AdjustClientRect(TRect& Rect) {
    // With empty drawing the panel has neither frame nor caption at run time, so children get the
    // whole rectangle.
    if (FEmptyDrawing) return;
    GetSkinData();
    // The incoming rectangle is kept because NewClRect may replace Rect below, while a caption of
    // default height is measured from the original edges.
    const TRect platform = Rect;
    if (Skinned() && FTransparentMode) {
        Rect = GetTranparentClientRect();
        return;
    }
    // The designer uses this plain layout for opaque panels even with a skin. A 150 by 150 panel
    // with a border and a caption height of 20 goes from (0, 0, 150, 150) to (1, 1, 149, 149) and
    // then to (1, 21, 149, 149); in ribbon style the 20 come off the bottom.
    if (!Skinned() || Designing()) {
        if (FBorderStyle != bvNone) InflateRect(Rect, -1, -1);
        if (FCaptionMode) {
            if (FRibbonStyle) Rect.Bottom -= FDefaultCaptionHeight;
            else Rect.Top += FDefaultCaptionHeight;
        }
        return;
    }
    Integer w = Width(), h = Height();
    // NewClRect has to be worked out for the present size before it is used below.
    CalcSize(w, h);
    // With a background picture, or without border and caption on a nine-part skin, Paint fills
    // the whole panel and not just the skin's client part, so the children keep the incoming
    // rectangle.
    const bool keepPlatform = BGPictureIndex != -1 || (FBorderStyle == bvNone && ResizeMode == rmNinePart && !FCaptionMode);
    if (!keepPlatform) Rect = NewClRect;
    // A caption of default height decides its edge of the client area, whatever the skin's client
    // rectangle said.
    if (!FUseSkinSize && FCaptionMode) {
        if (FRibbonStyle) Rect.Bottom = platform.Bottom - FDefaultCaptionHeight;
        else Rect.Top = platform.Top + FDefaultCaptionHeight;
    }
}

void TkxSkinPanel::ShowControls() { ShowChildren(this, true); }

void TkxSkinPanel::HideControls() { ShowChildren(this, false); }

void TkxSkinPanel::SetRollUpState(bool Value) {
    if (Value == FRollUpState) return;
    TSizeConstraints* c = Constraints();
    auto restoreConstraints = [this, c] {
        c->SetMaxWidth(FCMaxWidth);
        c->SetMaxHeight(FCMaxHeight);
        c->SetMinWidth(FCMinWidth);
        c->SetMinHeight(FCMinHeight);
    };
    // Without roll-up mode the state settles at false, no height changes and no event is raised.
    if (!FRollUpMode) {
        restoreConstraints();
        FRollUpState = false;
        return;
    }
    // The application's constraints are saved once, by the roll-up, and
    // come back with the roll-down (settled for this library: the constraints
    // are not left cleared after a roll-down).
    if (Value) {
        FCMaxWidth = c->MaxWidth();
        FCMaxHeight = c->MaxHeight();
        FCMinWidth = c->MinWidth();
        FCMinHeight = c->MinHeight();
        // Zero means no limit. A minimum height of 100, for example, would otherwise keep the
        // panel from shrinking to its caption.
        c->SetMaxWidth(0);
        c->SetMaxHeight(0);
        c->SetMinWidth(0);
        c->SetMinHeight(0);
    }
    // The state is set before the height changes, because painting reads it to choose the arrow.
    FRollUpState = Value;
    DoRollUp(Value);
    // The limits come back only once the full height is restored, so they do not act on the rolled
    // size.
    if (!Value) restoreConstraints();
    if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TkxSkinPanel::DoRollUp(bool ARollUp) {
    TScopedValue changing(FInChangingRollUp, true);
    // FRealHeight doubles as a marker: -1 means not rolled up, any other value is the height to
    // return to. The tests make a second roll-up or roll-down do nothing, so the saved height is
    // not overwritten by the rolled one.
    if (ARollUp && FRealHeight == -1) {
        FRealHeight = Height();
        HideControls();
        GetSkinData();
        if (Skinned() && FUseSkinSize) {
            Integer w = Width(), h = Height();
            CalcSize(w, h);
            // What remains is the skin's frame and caption: a panel 150 high with a client area
            // 120 high becomes 30 high.
            SetHeight(Height() - RectHeight(NewClRect));
        } else {
            SetHeight(FDefaultCaptionHeight + 1);
        }
    } else if (!ARollUp && FRealHeight != -1) {
        SetHeight(FRealHeight);
        FRealHeight = -1;
        ShowControls();
    }
}

void TkxSkinPanel::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    if (!FRollUpState) {
        Realign();
        return;
    }
    // Rolled up: the rolled height of the new skin, the unrolled one kept.
    const Integer saved = FRealHeight;
    // The marker is cleared so that DoRollUp does not take the panel as done. If the full height
    // was 200 and the rolled one 25, DoRollUp stores 25 as the real height; putting 200 back
    // afterwards keeps the roll-down correct.
    FRealHeight = -1;
    DoRollUp(true);
    FRealHeight = saved;
}

void TkxSkinPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if ((FRollUpMode || FCheckedMode) && FCaptionMode && Button == mbLeft) {
        // With a skin the clickable area is the caption rectangle left by the last drawing, which
        // is why the drawing methods set NewCaptionRect. Without one it is the default caption
        // strip. The edges count as inside.
        const TRect cap = Skinned() ? NewCaptionRect : Rect(1, 1, Width() - 1, FDefaultCaptionHeight);
        if (X >= cap.Left && X <= cap.Right && Y >= cap.Top && Y <= cap.Bottom) {
            // With both modes on, one click toggles both, the check first.
            if (FCheckedMode) SetChecked(!FChecked);
            if (FRollUpMode) SetRollUpState(!FRollUpState);
        }
    }
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TkxSkinPanel::CaptionImageShown() const {
    // A glyph takes precedence: the image list is used only while the glyph is empty.
    return FGlyph->Empty() && FCaptionImage.HasImage(FCaptionImageIndex);
}

// Glyphs are numbered from 1, and the second one, if there are two, is for the disabled state.
Integer TkxSkinPanel::GlyphNumber() const { return !Enabled() && FNumGlyphs == 2 ? 2 : 1; }

// ---- painting ----

void TkxSkinPanel::Paint() {
    // The cases below are tried in order and the first that fits paints the panel, so a change to
    // one condition can alter what reaches the later ones. Empty drawing is ignored in the
    // designer, where the panel stays visible.
    if (Width() < 1 || Height() < 1 || (FEmptyDrawing && !Designing())) return;
    GetSkinData();
    // A skin caption with a height of its own cannot come from the skin's normal scaling, so the
    // image is put together separately. It is built off screen and drawn in one go, which avoids
    // flicker.
    if (Skinned() && !FUseSkinSize && !FTransparentMode && FCaptionMode) {
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(Width(), Height());
        CreateControlResizeImage(&b);
        Canvas()->Draw(0, 0, &b);
        return;
    }
    if (Skinned() && FTransparentMode) {
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(Width(), Height());
        // The parent's image goes in first; frame, caption and the descendant's drawing in
        // PaintTransparent are then laid over it.
        GetParentImage(this, b.Canvas());
        if (!FCaptionMode) {
            if (FBorderStyle != bvNone) {
                b.Canvas()->Brush()->SetStyle(bsClear);
                b.Canvas()->Pen()->SetColor(SkinBtnShadow(FSD));
                b.Canvas()->Rectangle(0, 0, Width(), Height());
            }
        } else {
            DrawTransparentCaptionFrame(&b);
        }
        PaintTransparent(b.Canvas());
        Canvas()->Draw(0, 0, &b);
        return;
    }
    // The inherited painting builds the image through CreateControlSkinImage or
    // CreateControlDefaultImage, so this is the way for panels that draw extra parts there.
    if (!Skinned() || (!FForceBackground && StretchEffect)) {
        TkxSkinCustomControl::Paint();
        return;
    }
    // Blending needs the full image, so an alpha-blended panel does not take this shortcut.
    if (FBorderStyle == bvNone && ResizeMode == rmNinePart && !FCaptionMode && FForceBackground && !FAlphaBlend) {
        PaintTiledClient();
        return;
    }
    if (BGPictureIndex == -1 || !FSD.StoredPicture(BGPictureIndex)) {
        TkxSkinCustomControl::Paint();
        return;
    }
    PaintBackgroundPicture();
}

namespace {
// Tiles or stretches Part over (0, 0, W, H) of C by the record's rules.
void fillWith(TCanvas* C, TBitmap* Part, Integer W, Integer H, bool Stretch, TkxStretchType Type,
              const TRect& FullRect) {
    const Integer pw = Part->Width(), ph = Part->Height();
    // A part of no size is a skin fault: nothing to tile.
    if (pw <= 0 || ph <= 0) return;
    if (!Stretch) {
        // The loops run one step past the whole tiles to cover the remainder. With W = 100 and
        // tiles 30 wide, W / pw is 3 and tiles start at 0, 30, 60 and 90; the part past the edge
        // is clipped.
        for (Integer i = 0; i <= W / pw; ++i)
            for (Integer j = 0; j <= H / ph; ++j) C->Draw(i * pw, j * ph, Part);
        return;
    }
    // Only the full stretch uses FullRect. The horizontal kind repeats across the width with each
    // copy stretched to full height, and the vertical kind does the reverse.
    switch (Type) {
    case kxstFull: C->StretchDraw(FullRect, Part); break;
    case kxstHorz:
        for (Integer i = 0; i <= W / pw; ++i) C->StretchDraw(Bounds(i * pw, 0, pw, H), Part);
        break;
    case kxstVert:
        for (Integer j = 0; j <= H / ph; ++j) C->StretchDraw(Bounds(0, j * ph, W, ph), Part);
        break;
    }
}

std::unique_ptr<TBitmap> clientPart(TBitmap* Picture, const TRect& SkinRect, const TRect& ClRect) {
    auto tile = std::make_unique<TBitmap>();
    tile->SetPixelFormat(pf32bit);
    const Integer tw = RectWidth(ClRect), th = RectHeight(ClRect);
    // Without a picture or a client area the tile stays empty, and fillWith stops at its zero
    // width.
    if (!Picture || tw <= 0 || th <= 0) return tile;
    tile->SetSize(tw, th);
    // ClRect is relative to SkinRect, so the two are added: with SkinRect.Left at 10 and
    // ClRect.Left at 4, copying starts at 14 in the picture.
    tile->Canvas()->CopyRect(Rect(0, 0, tw, th), Picture->Canvas(),
                             Bounds(SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, tw, th));
    return tile;
}
} // namespace

void TkxSkinPanel::PaintTiledClient() {
    auto tile = clientPart(Picture, SkinRect, ClRect);
    fillWith(Canvas(), tile.get(), Width(), Height(), StretchEffect, StretchType, Rect(0, 0, Width(), Height()));
}

void TkxSkinPanel::PaintBackgroundPicture() {
    Integer w = Width(), h = Height();
    // This call brings NewClRect up to date, and a full stretch below is confined to it; the other
    // kinds cover the whole panel. Paint has already checked that the stored picture exists.
    CalcSize(w, h);
    fillWith(Canvas(), FSD.StoredPicture(BGPictureIndex), Width(), Height(), StretchEffect, StretchType, NewClRect);
}

void TkxSkinPanel::CreateControlSkinImage(TBitmap* B) {
    // The same borderless case as in PaintTiledClient, but for panels whose image is built in a
    // bitmap, for example because they are blended.
    if (FBorderStyle == bvNone && ResizeMode == rmNinePart && !FCaptionMode && !StretchEffect) {
        auto tile = clientPart(Picture, SkinRect, ClRect);
        fillWith(B->Canvas(), tile.get(), Width(), Height(), false, StretchType, Rect(0, 0, Width(), Height()));
        return;
    }
    TkxSkinCustomControl::CreateControlSkinImage(B);
    // The caption rectangle is recalculated for modes that resize the skin and taken as it stands
    // otherwise. It is set even when there is no text, because MouseUp tests clicks against it.
    if (FUseSkinSize) NewCaptionRect = ResizeMode > rmCopy ? GetNewRect(CaptionRect) : CaptionRect;
    if (!Caption().empty() && RectWidth(CaptionRect) > 0 && RectHeight(CaptionRect) > 0) DrawSkinCaption(B);
}

void TkxSkinPanel::DrawSkinCaption(TBitmap* B) {
    TCanvas* C = B->Canvas();
    TRect R = NewCaptionRect;
    // The arrow drawn further down takes 10 pixels from the new right edge, which leaves 2 free
    // beside it.
    if (FRollUpMode) R.Right -= 12;
    if (FCheckedMode) {
        const TRect& m = FChecked ? CheckImageRect : UnCheckImageRect;
        SkinDrawCheckImage(R.Left, RectHeight(R) / 2 + R.Top - RectHeight(m) / 2, C, m, Picture);
        // The left edge moves past the check image, so the alignment below works on the space that
        // is left.
        R.Left += RectWidth(m) + 2;
    }
    TFont* f = C->Font();
    if (FUseSkinFont) {
        SetRecordFont(f, FontName, FontHeight, FontStyle);
    } else {
        f->Assign(FDefaultFont.get());
    }
    ApplyCharSet(f, FSD, FDefaultFont.get());
    f->SetColor(FontColor);
    const String text = Caption();
    const Integer tw = C->TextWidth(text), th = C->TextHeight(text);
    Integer ty = CentredTextY(R, th, f->Height());
    const bool glyph = !FGlyph->Empty();
    // The glyph bitmap holds its states side by side, so one state is the width divided by their
    // number.
    const Integer gw = glyph ? FGlyph->Width() / FNumGlyphs : 0;
    // M is the width of glyph, gap and text together. Text of 60, a glyph of 16 and a spacing of 2
    // give 78; in a caption from 0 to 200 the block then starts at 122 when aligned right and at
    // 61 when centred.
    const Integer M = tw + (glyph ? gw + FSpacing : 0);
    Integer tx = R.Left;
    if (Alignment == taRightJustify) tx = R.Right - M;
    else if (Alignment == taCenter) tx = RectWidth(R) / 2 + R.Left - M / 2;
    // The caption image or glyph.
    const bool image = CaptionImageShown();
    Integer iw = 0, ih = 0;
    if (image) {
        iw = FCaptionImage.List()->Width();
        ih = FCaptionImage.List()->Height();
    } else if (glyph) {
        iw = gw;
        ih = FGlyph->Height();
    }
    Integer ix = tx, iy = RectHeight(R) / 2 + R.Top - ih / 2;
    if (image || glyph) {
        // In this position the picture stays at the left edge and only the text is aligned, but
        // never to the left of "after". With a caption from 0 to 200, a 16 wide picture and a
        // spacing of 2, "after" is 20: centred text 60 wide starts at 70, while text 180 wide
        // would start at 10 and is pushed to 20.
        if (FImagePosition == kxipLeft) {
            ix = R.Left + 2;
            const Integer after = ix + iw + FSpacing;
            tx = after;
            if (Alignment == taRightJustify) tx = std::max(after, R.Right - tw);
            else if (Alignment == taCenter) tx = std::max(after, RectWidth(R) / 2 + R.Left - tw / 2);
        } else {
            // Otherwise the picture takes the place worked out for the text, and the text follows
            // it.
            ix = tx;
            tx += iw + FSpacing;
        }
    }
    if (FRollUpMode) {
        const TRect arrow = Rect(R.Right, R.Top, R.Right + 10, R.Bottom);
        if (RectWidth(MarkFrameRect) > 0 && RectHeight(MarkFrameRect) > 0 && Picture)
            C->CopyRect(Rect(arrow.Left, R.Top, arrow.Left + RectWidth(MarkFrameRect),
                             CaptionRect.Top + RectHeight(MarkFrameRect)),
                        Picture->Canvas(), MarkFrameRect);
        DrawArrowImage(C, arrow, FontColor, FRollUpState ? 4 : 3);
    }
    if (RectWidth(FrameRect) > 0 && RectHeight(FrameRect) > 0 && Picture) {
        // D is the part of the frame outside its text area, and the plate is stretched to D plus
        // the text width. A frame 40 wide with a text area of 24 gives D = 16, so a text of 60
        // gets a plate of 76.
        const Integer D = RectWidth(FrameRect) - RectWidth(FrameTextRect);
        TBitmap plate;
        plate.SetPixelFormat(pf32bit);
        CreateHSkinImage(FrameLeftOffset, FrameRightOffset, &plate, Picture, FrameRect, D + tw, RectHeight(FrameRect),
                         false);
        Integer px = tx;
        if (Alignment == taLeftJustify) {
            px = tx;
            tx += FrameTextRect.Left;
        } else if (Alignment == taRightJustify) {
            // The plate grows to the left by D, so its right end stays where the text would have
            // ended, and the picture moves out of its way by the same amount.
            px = tx - D;
            tx = px + FrameTextRect.Left;
            ix -= D;
        } else {
            px = tx - FrameTextRect.Left - 2;
            ix -= FrameTextRect.Left;
            tx -= 2;
        }
        C->Draw(px, CaptionRect.Top, &plate);
    }
    // The text is drawn after the plate with a clear brush, so that its background does not cover
    // the plate.
    C->Brush()->SetStyle(bsClear);
    C->TextRect(R, tx, ty, text);
    if (image) FCaptionImage.Draw(C, ix, iy, FCaptionImageIndex, Enabled());
    else if (glyph) DrawGlyph(C, ix, iy, FGlyph.get(), FNumGlyphs, GlyphNumber());
}

void TkxSkinPanel::DrawTransparentCaptionFrame(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TColor shadow = SkinBtnShadow(FSD);
    C->Pen()->SetColor(shadow);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsClear);
    TFont* f = C->Font();
    if (FUseSkinFont) SetRecordFont(f, FontName, FontHeight, FontStyle);
    else f->Assign(FDefaultFont.get());
    const String text = Caption();
    const Integer H = C->TextHeight(text) + 5;
    // Set here so that MouseUp finds the caption in transparent mode as well.
    NewCaptionRect = Rect(5, 0, Width(), H);
    Integer X = 5;
    if (FCheckedMode) {
        const TRect& m = FChecked ? CheckImageRect : UnCheckImageRect;
        SkinDrawCheckImage(5, H / 2 - RectHeight(m) / 2, C, m, Picture);
        // The check image starts at 5, so adding 10 to its width leaves a gap of 5 before whatever
        // follows.
        X = RectWidth(m) + 10;
    }
    const bool image = CaptionImageShown(), glyph = !image && !FGlyph->Empty();
    const Integer ix = X;
    Integer iy = 0;
    if (image) {
        iy = H / 2 - FCaptionImage.List()->Height() / 2;
        X += FCaptionImage.List()->Width() + 2;
    } else if (glyph) {
        iy = H / 2 - FGlyph->Height() / 2;
        X += FGlyph->Width() / FNumGlyphs + 2;
    }
    ApplyCharSet(f, FSD, FDefaultFont.get());
    TColor textColour = SkinBtnText(FSD);
    // The label record of the skin, when there is one, takes priority over the button text colour.
    if (auto* r = FSD.Record<TkxDataSkinStdLabelControl>("stdlabel"))
        textColour = r->FontColor;
    f->SetColor(textColour);
    KXDrawText(C, text, Rect(X, 0, Width(), H));
    TRect calc = Rect(0, 0, 0, 0);
    // The system call below works on the bare handle, so the canvas must have its font selected
    // first; otherwise the text could be measured in another font.
    C->RequiredState({csHandleValid, csFontValid});
    String t = text;
    // DT_CALCRECT only measures; the text itself has been drawn above. The width tells where the
    // frame line may resume.
    DrawText(C->Handle(), t, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    const Integer W = RectWidth(calc);
    if (image) FCaptionImage.Draw(C, ix, iy, FCaptionImageIndex, Enabled());
    else if (glyph) DrawGlyph(C, ix, iy, FGlyph.get(), FNumGlyphs, GlyphNumber());
    C->Pen()->SetColor(shadow);
    // The frame runs at half the caption height and leaves a gap for the caption. With X = 5 and W
    // = 60 it resumes at 68; in roll-up mode the arrow fills 68 to 75 and the line resumes at 77.
    // The pen colour is set again after the arrow.
    if (FRollUpMode) {
        DrawArrowImage(C, Rect(X + W + 3, 0, X + W + 10, H), textColour, FRollUpState ? 4 : 3);
        C->Pen()->SetColor(shadow);
        C->MoveTo(X + W + 12, H / 2);
    } else {
        C->MoveTo(X + W + 3, H / 2);
    }
    C->LineTo(Width(), H / 2);
    C->MoveTo(0, H / 2);
    C->LineTo(4, H / 2);
    // The remaining three sides: down the right edge, along the bottom and up the left edge to the
    // height of the line.
    C->Polyline({Point(Width() - 1, H / 2), Point(Width() - 1, Height() - 1), Point(0, Height() - 1),
                 Point(0, H / 2)});
}

void TkxSkinPanel::CreateControlResizeImage(TBitmap* B) {
    const String own = FSD.Name;
    // The frame comes from the "panel" record, whatever record this control normally uses, and the
    // caption from its own. The name is only borrowed: it is put back below, and GetSkinData has
    // to follow each change because it copies the record's look into the fields.
    FSD.Name = "panel";
    GetSkinData();
    if (Skinned()) {
        Integer w = Width(), h = Height();
        CalcSize(w, h);
        if (Picture)
            CreateSkinImage(SkinGeometry(), NewGeometry(), B, Picture, SkinRect, Width(), Height(), true,
                            StretchRules());
    }
    // This must be read before the name goes back, since the next GetSkinData may change the
    // answer.
    const bool hadPanel = Skinned();
    FSD.Name = own;
    GetSkinData();
    if (!hadPanel) return;
    // The band reaches from the top of the client area to one pixel short of the default caption
    // height: a height of 22 and a top of 2 give 19 rows, 2 to 20. The caption rectangle below
    // ends at the same edge, 21.
    const Integer bw = RectWidth(NewClRect), bh = FDefaultCaptionHeight - NewClRect.Top - 1;
    // One pixel is trimmed from each side of the skin's caption when it is copied, so it must be
    // more than 2 wide and high to leave anything. CopyRect then stretches the rest to the size of
    // the band.
    if (bw > 0 && bh > 0 && Picture && RectWidth(CaptionRect) > 2 && RectHeight(CaptionRect) > 2) {
        TBitmap band;
        band.SetPixelFormat(pf32bit);
        band.SetSize(bw, bh);
        band.Canvas()->CopyRect(Rect(0, 0, bw, bh), Picture->Canvas(),
                                Rect(CaptionRect.Left + 1, CaptionRect.Top + 1, CaptionRect.Right - 1,
                                     CaptionRect.Bottom - 1));
        B->Canvas()->Draw(NewClRect.Left, NewClRect.Top, &band);
    }
    NewCaptionRect = Rect(NewClRect.Left, NewClRect.Top, NewClRect.Right, FDefaultCaptionHeight - 1);
    if (!Caption().empty() && RectWidth(CaptionRect) > 0 && RectHeight(CaptionRect) > 0) DrawSkinCaption(B);
}

void TkxSkinPanel::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    switch (FBorderStyle) {
    case bvFrame: Frm3D(C, Rect(0, 0, W, H), clBtnShadow, clBtnShadow); break;
    case bvRaised: Frm3D(C, Rect(0, 0, W, H), clBtnHighlight, clBtnShadow); break;
    case bvLowered: Frm3D(C, Rect(0, 0, W, H), clBtnShadow, clBtnHighlight); break;
    case bvNone: break;
    }
    if (!FCaptionMode) return;
    const Integer dch = FDefaultCaptionHeight;
    // With a border the strip stays one pixel inside it. For a panel of 150 by 150 and a caption
    // height of 22 that gives (1, 1, 149, 22), or (1, 127, 149, 149) at the bottom in ribbon
    // style.
    TRect R = FBorderStyle == bvNone ? (FRibbonStyle ? Rect(0, H - dch, W, H) : Rect(0, 0, W, dch))
                                     : (FRibbonStyle ? Rect(1, H - dch - 1, W - 1, H - 1) : Rect(1, 1, W - 1, dch));
    C->Brush()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
    // The check box starts at 5 and is 13 wide, so it ends at 18 and the text area begins clear of
    // it. The 10 pixels taken off the right are where the arrow is drawn at the end.
    if (FCheckedMode) R.Left += 20;
    if (FRollUpMode) R.Right -= 10;
    TFont* f = C->Font();
    f->Assign(FDefaultFont.get());
    ApplyCharSet(f, FSD);
    const String text = Caption();
    const Integer tw = C->TextWidth(text), th = C->TextHeight(text);
    const bool glyph = !FGlyph->Empty();
    const Integer gw = glyph ? FGlyph->Width() / FNumGlyphs : 0;
    const Integer M = tw + (glyph ? gw + FSpacing : 0);
    const Integer ty = RectHeight(R) / 2 + R.Top - th / 2 - 1;
    Integer tx = R.Left + 4;
    if (FDefaultAlignment == taRightJustify) tx = R.Right - M;
    else if (FDefaultAlignment == taCenter) tx = RectWidth(R) / 2 + R.Left + 4 - M / 2;
    if (FCheckedMode) {
        // The box is 13 high, so starting 6 above the middle row centres it.
        const Integer by = RectHeight(R) / 2 + R.Top - 6;
        C->Brush()->SetColor(clWindow);
        C->FillRect(Bounds(5, by, 13, 13));
        if (FChecked) DrawCheckImage(C, 5 + 3, by + 2, clBtnText);
    }
    const bool image = CaptionImageShown();
    const Integer ix = tx;
    Integer iy = 0;
    if (image) {
        iy = RectHeight(R) / 2 + R.Top - FCaptionImage.List()->Height() / 2;
        tx += FCaptionImage.List()->Width() + FSpacing;
    } else if (glyph) {
        iy = RectHeight(R) / 2 + R.Top - FGlyph->Height() / 2;
        tx += gw + FSpacing;
    }
    C->Brush()->SetStyle(bsClear);
    C->TextRect(R, tx, ty, text);
    if (image) FCaptionImage.Draw(C, ix, iy, FCaptionImageIndex, Enabled());
    else if (glyph) DrawGlyph(C, ix, iy, FGlyph.get(), FNumGlyphs, GlyphNumber());
    if (FRollUpMode) DrawArrowImage(C, Rect(R.Right, R.Top, R.Right + 10, R.Bottom), clBtnText, FRollUpState ? 4 : 3);
}

// ---------------------------------------------------------------------------
// TkxSkinPaintPanel

KX_BEGIN_MESSAGE_MAP(TkxSkinPaintPanel)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

TkxSkinPaintPanel::TkxSkinPaintPanel(TComponent* AOwner) : TkxSkinPanel(AOwner) { FForceBackground = false; }

// Paint comes here in transparent mode, where neither image method is used. Together with the two
// overrides below this lets OnPanelPaint draw on each of the routes, skinned, plain and
// transparent.
void TkxSkinPaintPanel::PaintTransparent(TCanvas* C) {
    if (OnPanelPaint) OnPanelPaint(this, C, GetSkinClientRect());
}

void TkxSkinPaintPanel::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinPanel::CreateControlDefaultImage(B);
    // The event comes after the inherited drawing, so the handler paints over the finished
    // background, and into the bitmap rather than onto the screen.
    if (OnPanelPaint) OnPanelPaint(this, B->Canvas(), GetSkinClientRect());
}

void TkxSkinPaintPanel::CreateControlSkinImage(TBitmap* B) {
    TkxSkinPanel::CreateControlSkinImage(B);
    if (OnPanelPaint) OnPanelPaint(this, B->Canvas(), GetSkinClientRect());
}

void TkxSkinPaintPanel::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    EraseByPainting(*this, Message, [this] { Paint(); });
}

// ---------------------------------------------------------------------------
// TkxSkinGroupBox

KX_BEGIN_MESSAGE_MAP(TkxSkinGroupBox)
KX_END_MESSAGE_MAP

TkxSkinGroupBox::TkxSkinGroupBox(TComponent* AOwner) : TkxSkinPanel(AOwner) {
    FSD.Name = "groupbox";
    SetCaptionMode(true);
}

void TkxSkinGroupBox::GetSkinData() {
    // The inherited call must come first, as it fills in the two rectangles compared below.
    TkxSkinPanel::GetSkinData();
    // A caption in the bottom border: the frame is built in one piece so
    // the caption can be drawn into it.
    if (Skinned() && SkinRecord<TkxDataSkinPanelControl>() && ClRect.Bottom < CaptionRect.Top)
        FForceBackground = false;
}

// ---------------------------------------------------------------------------
// TkxSkinStatusBar

KX_BEGIN_MESSAGE_MAP(TkxSkinStatusBar)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_NCLBUTTONDOWN, WMNCLButtonDown)
KX_END_MESSAGE_MAP

TkxSkinStatusBar::TkxSkinStatusBar(TComponent* AOwner) : TkxSkinPanel(AOwner) {
    FSD.Name = "statusbar";
    SetAlign(alBottom);
    SetHeight(21);
    SetBorderStyle(bvNone);
    // A status bar has no border, so with this flag set Paint could tile it straight onto the
    // canvas and skip CreateControlSkinImage, which draws the grip.
    FForceBackground = false;
}

void TkxSkinStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    Repaint();
    // The grip takes width from the client area, so the children have to be laid out again.
    Realign();
}

void TkxSkinStatusBar::SetShowGrip(bool Value) {
    FShowGrip = Value;
    Repaint();
    Realign();
}

void TkxSkinStatusBar::SetSkinData(TkxSkinData* Value) {
    TkxSkinPanel::SetSkinData(Value);
    // Direct children that are skin controls follow the bar's skin, a null one included; other
    // children are left alone.
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TkxSkinControl*>(Controls(i))) c->SetSkinData(Value);
}

void TkxSkinStatusBar::AdjustClientRect(TRect& Rect) {
    TkxSkinPanel::AdjustClientRect(Rect);
    if (!GripShown()) return;
    const bool picture = Skinned() && RectWidth(GripperRect) > 0 && RectHeight(GripperRect) > 0;
    // Without a grip picture in the skin, the reserved space is as wide as the client area is
    // high, which makes it square.
    Rect.Right -= picture ? RectWidth(GripperRect) : RectHeight(Rect);
}

TRect TkxSkinStatusBar::GetGripRect() {
    // This client area already leaves out the grip, so the grip starts at its right edge. With a
    // client area ending at 288 and a picture 12 wide, it covers 288 to 300.
    const TRect c = GetSkinClientRect();
    if (Skinned() && RectWidth(GripperRect) > 0 && RectHeight(GripperRect) > 0)
        return Rect(c.Right, c.Bottom - RectHeight(GripperRect), c.Right + RectWidth(GripperRect), c.Bottom);
    return Rect(c.Right + 2, c.Top, c.Right + RectHeight(c), c.Bottom - 2);
}

void TkxSkinStatusBar::DrawDefaultGripper(const TRect& R, TCanvas* C, TColor Shadow, TColor Highlight) {
    const Integer W = RectWidth(R);
    TRect G = R;
    InflateRect(G, -2, -2);
    // The number of passes is an upper bound, and the test inside stops lines that would leave the
    // rectangle. For W = 19 the inset area is 15 wide and 5 passes run: E = 4, 7, 10 and 13 each
    // draw a pair of diagonals, while E = 16 would need 18 and draws nothing.
    const Integer passes = W / 4 + 1;
    Integer E = 4;
    for (Integer i = 0; i < passes; ++i) {
        if (G.Left + E + 2 <= G.Right) {
            C->Pen()->SetColor(Shadow);
            C->MoveTo(G.Left + E, G.Bottom);
            C->LineTo(G.Right, G.Top + E);
            C->Pen()->SetColor(Highlight);
            C->MoveTo(G.Left + E + 1, G.Bottom);
            C->LineTo(G.Right, G.Top + E + 1);
            E += 3;
        }
    }
}

void TkxSkinStatusBar::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinPanel::CreateControlDefaultImage(B);
    if (GripShown()) DrawDefaultGripper(GetGripRect(), B->Canvas(), clBtnShadow, clBtnHighlight);
}

void TkxSkinStatusBar::CreateControlSkinImage(TBitmap* B) {
    TkxSkinPanel::CreateControlSkinImage(B);
    if (!GripShown()) return;
    const TRect g = GetGripRect();
    // A skin without a grip picture gets the drawn grip, but in the skin's own button colours.
    if (RectWidth(GripperRect) <= 0 || RectHeight(GripperRect) <= 0) {
        DrawDefaultGripper(g, B->Canvas(), SkinBtnShadow(FSD), SkinBtnHighlight(FSD));
    } else if (GripperTransparent) {
        // Pixels of the key colour are left out here, so the bar shows through; otherwise the part
        // is copied as a full rectangle.
        DrawKeyedPart(B->Canvas(), g.Left, g.Top, Picture, GripperRect, GripperTransparentColor);
    } else if (Picture) {
        B->Canvas()->CopyRect(Bounds(g.Left, g.Top, RectWidth(GripperRect), RectHeight(GripperRect)),
                              Picture->Canvas(), GripperRect);
    }
}

void TkxSkinStatusBar::WMNCHitTest(TMessage& Message) {
    if (Designing() || !GripShown()) {
        InheritedMessage<TkxSkinStatusBar>(Message);
        return;
    }
    // The message carries screen coordinates as signed 16-bit halves. The casts keep the sign, so
    // that 0xFFF6 is read as -10 on a monitor left of the primary one and not as 65526.
    const TPoint p = ScreenToClient(Point(static_cast<SmallInt>(LOWORD(Message.LParam)),
                                          static_cast<SmallInt>(HIWORD(Message.LParam))));
    const TRect g = GetGripRect();
    const bool in = p.X >= g.Left && p.X <= g.Right && p.Y >= g.Top && p.Y <= g.Bottom;
    // With HTBOTTOMRIGHT Windows shows the sizing cursor and sends a press here as
    // WM_NCLBUTTONDOWN with that code, which the next method picks up.
    Message.Result = in ? HTBOTTOMRIGHT : HTCLIENT;
}

void TkxSkinStatusBar::WMNCLButtonDown(TMessage& Message) {
    // The grip sizes the form, not the bar: the press goes to the form as a
    // press on its own bottom-right corner.
    TCustomForm* form = GetParentForm(this);
    if (Message.WParam == HTBOTTOMRIGHT && form && form->HandleAllocated()) {
        // The mouse must not be captured elsewhere when the form starts its sizing, so any capture
        // is given up before the press is passed on.
        ReleaseCapture();
        SendMessage(form->WindowHandle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, Message.LParam);
        return;
    }
    InheritedMessage<TkxSkinStatusBar>(Message);
}

} // namespace kx
