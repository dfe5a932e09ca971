// The effect labels.
#include "excontrols/SkinExCtrlsLabels.h"

#include <algorithm>

#include "bitmap/kxeffbmp.h"
#include "bitmap/kxeffbmpEffects.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Menus.h"

namespace kx {

namespace {
// The label rules the shadow and the glow label share, with their defaults.
template <class C>
std::vector<TPublishedDecl> effectTextLabelPublished() {
    return {Prop("DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered),
            Prop("FocusControl", &C::FocusControl, &C::SetFocusControl),
            Prop("Alignment", &C::Alignment, &C::SetAlignment).Default(taLeftJustify),
            Prop("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true),
            Prop("Layout", &C::Layout, &C::SetLayout).Default(tlTop),
            Prop("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false),
            Prop("ShowAccelChar", &C::ShowAccelChar, &C::SetShowAccelChar).Default(true)};
}
// Registered under the base class, which KX_REGISTER_CLASSES below does not name, so the shadow
// and glow labels list only the properties they add.
const TPublishedRegistration kxPublishedEffectTextLabel(typeid(TkxSkinEffectTextLabel),
                                                        effectTextLabelPublished<TkxSkinEffectTextLabel>());
} // namespace

KX_PUBLISHED(TkxSkinShadowLabel,
             Prop("ShadowColor", &TkxSkinShadowLabel::ShadowColor, &TkxSkinShadowLabel::SetShadowColor),
             Prop("ShadowSize", &TkxSkinShadowLabel::ShadowSize, &TkxSkinShadowLabel::SetShadowSize),
             Prop("ShadowOffset", &TkxSkinShadowLabel::ShadowOffset, &TkxSkinShadowLabel::SetShadowOffset));
KX_PUBLISHED(TkxSkinVistaGlowLabel,
             Prop("GlowColor", &TkxSkinVistaGlowLabel::GlowColor, &TkxSkinVistaGlowLabel::SetGlowColor));
// This label does not descend from the effect text label, so it has to publish its own Alignment.
KX_PUBLISHED(TkxSkinWaveLabel,
             Prop("XDiv", &TkxSkinWaveLabel::XDiv, &TkxSkinWaveLabel::SetXDiv),
             Prop("YDiv", &TkxSkinWaveLabel::YDiv, &TkxSkinWaveLabel::SetYDiv),
             Prop("RatioVal", &TkxSkinWaveLabel::RatioVal, &TkxSkinWaveLabel::SetRatioVal),
             Prop("UseSkinColor", &TkxSkinWaveLabel::UseSkinColor, &TkxSkinWaveLabel::SetUseSkinColor),
             Prop("Antialiasing", &TkxSkinWaveLabel::Antialiasing, &TkxSkinWaveLabel::SetAntialiasing),
             Prop("Alignment", &TkxSkinWaveLabel::Alignment, &TkxSkinWaveLabel::SetAlignment));
KX_REGISTER_CLASSES(TkxSkinShadowLabel, TkxSkinVistaGlowLabel, TkxSkinWaveLabel)

namespace {
// True only when there is skin data, it is not Empty and it has a colour table, so a caller may
// dereference FSkinColors after a true result.
bool skinned(const TkxSkinData* SD) { return SD && !SD->Empty && SD->FSkinColors; }
} // namespace

// ---------------------------------------------------------------------------
// TkxSkinEffectTextLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinEffectTextLabel)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_END_MESSAGE_MAP

TkxSkinEffectTextLabel::TkxSkinEffectTextLabel(TComponent* AOwner) : TkxGraphicSkinControl(AOwner) {
    // Unbuffered painting puts only the text and its effect on the canvas, so the control must not
    // claim to cover its rectangle. SetDoubleBuffered keeps this flag in step with the mode.
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
    SetBounds(Left(), Top(), 65, 17);
}

void TkxSkinEffectTextLabel::SetDoubleBuffered(bool Value) {
    if (Value == FDoubleBuffered) return;
    FDoubleBuffered = Value;
    // The buffered Paint copies a whole picture, parent background included, over the client area,
    // so the control is then truly opaque. Without buffering the parent has to paint underneath.
    SetControlStyle(Value ? ControlStyle() + TControlStyle{csOpaque} : ControlStyle() - TControlStyle{csOpaque});
    Invalidate();
}

void TkxSkinEffectTextLabel::SetFocusControl(TWinControl* Value) { ReplaceLink(FFocusControl, Value); }

void TkxSkinEffectTextLabel::Notification(TComponent* AComponent, TOperation Operation) {
    // Compared before the inherited call, because that call may drop the link and the test would
    // then miss the skin that is going.
    const bool skinGoes = Operation == opRemove && AComponent && AComponent == FSD.SkinData();
    TkxGraphicSkinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
    // Going back to the label's own colours sets the font and repaints, which must not happen
    // while the label itself is being destroyed.
    if (skinGoes && !ComponentState().Contains(csDestroying)) ApplySkinColours();
}

void TkxSkinEffectTextLabel::ChangeSkinData() {
    TkxGraphicSkinControl::ChangeSkinData();
    ApplySkinColours();
}

// Switches between the skin's colours and the label's own, with FSkinColoured telling which are in
// use. The font colour is saved only on the step from own to skin: a red label keeps red in
// FOwnFontColor through a change from one skin to another, and gets red back when no usable skin
// is left. Saving on each call would store the first skin's colour as the label's own.
void TkxSkinEffectTextLabel::ApplySkinColours() {
    if (skinned(FSD)) {
        if (!FSkinColoured) FOwnFontColor = Font()->Color();
        FSkinColoured = true;
        TakeSkinColours(*FSD->FSkinColors);
    } else if (FSkinColoured) {
        FSkinColoured = false;
        Font()->SetColor(FOwnFontColor);
        RestoreOwnColours();
    }
    Invalidate();
}

void TkxSkinEffectTextLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TkxSkinEffectTextLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    // Switching on measures the text at once; switching off leaves the present size, since
    // AdjustBounds returns early.
    AdjustBounds();
}

void TkxSkinEffectTextLabel::SetLayout(TTextLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TkxSkinEffectTextLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AdjustBounds();
    // Needed besides AdjustBounds, which does nothing without AutoSize and may arrive at the same
    // bounds although the lines now break elsewhere.
    Invalidate();
}

void TkxSkinEffectTextLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    Invalidate();
}

void TkxSkinEffectTextLabel::Loaded() {
    TkxGraphicSkinControl::Loaded();
    // AdjustBounds does nothing while the form is being read, so the text is measured here once,
    // with all properties in place. The inherited call comes first because the loading state has
    // to be over by then.
    AdjustBounds();
}

void TkxSkinEffectTextLabel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    const bool moved = ALeft != Left() || ATop != Top();
    TkxGraphicSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The buffered picture contains the parent's background as it was at the old position, so a
    // move needs a fresh one even when the size stays the same.
    if (moved && FDoubleBuffered) Invalidate();
}

void TkxSkinEffectTextLabel::CMTextChanged(TMessage& Message) {
    (void)Message;
    AdjustBounds();
    Invalidate();
}

void TkxSkinEffectTextLabel::CMFontChanged(TMessage& Message) {
    InheritedMessage<TkxSkinEffectTextLabel>(Message);
    AdjustBounds();
    Invalidate();
}

void TkxSkinEffectTextLabel::CMDialogChar(TWMKey& Message) {
    if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Message.CharCode(), Caption()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        // The key is reported as handled only when the focus really was sent on; otherwise the
        // result is left alone and another control can still claim the character.
        Message.Message.Result = 1;
    }
}

void TkxSkinEffectTextLabel::DoDrawText(TCanvas* C, TRect& Rect, UINT Flags) {
    String text = GetLabelText();
    // When measuring, a text that would show nothing, empty or a lone "&" taken as a prefix, gets
    // a blank so that the rectangle keeps the height of one line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    C->SetFont(Font());
    // Selects the font into the device context before DrawText uses the raw handle; without it the
    // text could be measured in another font.
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(C->Handle(), text, -1, &Rect, Flags);
}

// Fits the control to its text plus the room its effect needs. The measuring starts from the
// client rectangle, whose width is the limit for wrapping, and DT_CALCRECT changes the rectangle
// without drawing. Does nothing while loading or without AutoSize.
void TkxSkinEffectTextLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !FAutoSize) return;
    TRect r = ClientRect();
    MeasureOnScreen(Canvas(), [&] { DoDrawText(Canvas(), r, (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_CALCRECT); });
    TAlignment a = FAlignment;
    // Right-to-left reading swaps left and right, so the edge held in place below is the one the
    // reader sees the text aligned to.
    if (UseRightToLeftAlignment()) {
        if (a == taLeftJustify) a = taRightJustify;
        else if (a == taRightJustify) a = taLeftJustify;
    }
    const TSize grow = EffectGrowth();
    const Integer w = r.Width() + grow.cx, h = r.Height() + grow.cy;
    Integer x = Left();
    // Keeps the right edge where it is: with Left 100, Width 80 and a new width of 60, x becomes
    // 120 and the edge stays at 180. Other alignments, centred included, keep the left edge.
    if (a == taRightJustify) x += Width() - w;
    SetBounds(x, Top(), w, h);
}

UINT TkxSkinEffectTextLabel::TextFlags() const {
    // Indexed by the TAlignment value, so the order must stay left, right, centre.
    static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | kAlign[FAlignment];
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    return DrawTextBiDiModeFlags(flags);
}

// Draws the text with its effect through the descendant's DrawEffect, inside its EffectTextRect.
// Unbuffered it goes straight onto the canvas; buffered, the parent's image and the text are put
// together in a bitmap and shown in one copy, which avoids flicker. The font is set first on
// whichever canvas is used.
void TkxSkinEffectTextLabel::Paint() {
    const String text = GetLabelText();
    const TRect r = EffectTextRect();
    if (!FDoubleBuffered) {
        Canvas()->SetFont(Font());
        DrawEffect(Canvas(), r, text, TextFlags());
        return;
    }
    TkxBitmap b;
    b.SetSize(Width(), Height());
    GetParentImage(this, b.Canvas());
    b.Canvas()->SetFont(Font());
    DrawEffect(b.Canvas(), r, text, TextFlags());
    Canvas()->CopyRect(ClientRect(), b.Canvas(), ClientRect());
}

// ---------------------------------------------------------------------------
// TkxSkinShadowLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinShadowLabel)
KX_END_MESSAGE_MAP

TkxSkinShadowLabel::TkxSkinShadowLabel(TComponent* AOwner) : TkxSkinEffectTextLabel(AOwner) {}

void TkxSkinShadowLabel::SetShadowColor(TColor Value) {
    // Recorded before the comparison: the value may equal the skin's present shadow colour and
    // must still be what RestoreOwnColours brings back.
    FOwnShadowColor = Value;
    if (Value == FShadowColor) return;
    FShadowColor = Value;
    Invalidate();
}

void TkxSkinShadowLabel::SetShadowSize(Integer Value) {
    // A size outside 1 to 10 is ignored, not clamped, and the old one stays.
    if (Value < 1 || Value > 10 || Value == FShadowSize) return;
    FShadowSize = Value;
    Invalidate();
}

void TkxSkinShadowLabel::SetShadowOffset(Integer Value) {
    if (Value < 0 || Value > 100 || Value == FShadowOffset) return;
    FShadowOffset = Value;
    Invalidate();
}

// Leaves room for the shadow, mostly at the right and bottom. With size 2 and offset 5 the left
// edge is 0, because 2 - 5 is cut off at zero, and the right edge is Width - 7; with size 4 and
// offset 1 they are 3 and Width - 5.
TRect TkxSkinShadowLabel::EffectTextRect() const {
    const Integer s = FShadowSize, o = FShadowOffset;
    return Rect(std::max(s - o, 0), std::max(s - o, 0), Width() - s - o, Height() - s - o);
}

TSize TkxSkinShadowLabel::EffectGrowth() const {
    // Must exceed what EffectTextRect takes away, or the fitted text would be cut. With size 2 and
    // offset 5 a text 60 wide gives a control 77 wide and a text rectangle from 0 to 70.
    const Integer g = FShadowOffset + 2 * FShadowSize + 8;
    return TSize{g, g};
}

void TkxSkinShadowLabel::DrawEffect(TCanvas* C, const TRect& R, const String& Text, UINT Flags) {
    DrawEffectText(C, R, Text, Flags, FShadowOffset, FShadowColor, FShadowSize);
}

void TkxSkinShadowLabel::TakeSkinColours(const TkxSkinColors& Colours) {
    Font()->SetColor(Colours.FcBtnText);
    // Written to the field directly, since SetShadowColor would record the skin's shade as the
    // label's own.
    FShadowColor = Darker(Colours.FcBtnFace, 80);
}

void TkxSkinShadowLabel::RestoreOwnColours() { FShadowColor = FOwnShadowColor; }

// ---------------------------------------------------------------------------
// TkxSkinVistaGlowLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinVistaGlowLabel)
KX_END_MESSAGE_MAP

TkxSkinVistaGlowLabel::TkxSkinVistaGlowLabel(TComponent* AOwner) : TkxSkinEffectTextLabel(AOwner) {}

void TkxSkinVistaGlowLabel::SetGlowColor(TColor Value) {
    // Kept even when the shown colour already matches, so that a later loss of the skin restores
    // this value.
    FOwnGlowColor = Value;
    if (Value == FGlowColor) return;
    FGlowColor = Value;
    Invalidate();
}

TRect TkxSkinVistaGlowLabel::EffectTextRect() const {
    return Rect(std::max(FGlowSize, 0), std::max(FGlowSize, 0), Width() - FGlowSize, Height() - FGlowSize);
}

// Covers the glow margin on both sides plus 8 spare pixels. If FGlowSize were 7, a text 60 wide
// would give a control 82 wide and a text rectangle from 7 to 75.
TSize TkxSkinVistaGlowLabel::EffectGrowth() const { return TSize{2 * FGlowSize + 8, 2 * FGlowSize + 8}; }

void TkxSkinVistaGlowLabel::DrawEffect(TCanvas* C, const TRect& R, const String& Text, UINT Flags) {
    DrawVistaEffectText(C, R, Text, Flags, FGlowColor);
}

// Only the glow follows the skin here; unlike the shadow label, the text keeps its font colour.
void TkxSkinVistaGlowLabel::TakeSkinColours(const TkxSkinColors& Colours) { FGlowColor = Colours.FcHighLight; }

void TkxSkinVistaGlowLabel::RestoreOwnColours() { FGlowColor = FOwnGlowColor; }

// ---------------------------------------------------------------------------
// TkxSkinWaveLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinWaveLabel)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_END_MESSAGE_MAP

TkxSkinWaveLabel::TkxSkinWaveLabel(TComponent* AOwner) : TkxGraphicSkinControl(AOwner) {
    FSD.Name = "stdlabel";
    // Paint covers the whole control with a picture that already contains the parent's background,
    // so nothing needs painting beneath it.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    Font()->SetName("Tahoma");
    Font()->SetSize(15);
    Font()->SetStyle({fsBold});
    SetBounds(Left(), Top(), 200, 40);
}

void TkxSkinWaveLabel::SetXDiv(Integer Value) {
    FXDiv = Value;
    Invalidate();
}
void TkxSkinWaveLabel::SetYDiv(Integer Value) {
    FYDiv = Value;
    Invalidate();
}
void TkxSkinWaveLabel::SetRatioVal(Integer Value) {
    FRatioVal = Value;
    Invalidate();
}
void TkxSkinWaveLabel::SetUseSkinColor(bool Value) {
    FUseSkinColor = Value;
    Invalidate();
}
void TkxSkinWaveLabel::SetAntialiasing(bool Value) {
    FAntialiasing = Value;
    Invalidate();
}
void TkxSkinWaveLabel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Invalidate();
}

void TkxSkinWaveLabel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    const bool moved = ALeft != Left() || ATop != Top();
    TkxGraphicSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The painted picture includes the parent's background at the old place, so a move asks for a
    // new one; with FAlphaBlend set no repaint is requested here.
    if (moved && !FAlphaBlend) Invalidate();
}

void TkxSkinWaveLabel::CMTextChanged(TMessage& Message) {
    (void)Message;
    Invalidate();
}

// The colour poured through the text mask: the skin record's font colour when UseSkinColor is on
// and the skin has both colours and such a record, else the label's own font colour. GetSkinData
// runs first so that the record looked up is current.
TColor TkxSkinWaveLabel::FillColor() {
    GetSkinData();
    if (FUseSkinColor && skinned(FSD))
        if (auto* r = SkinRecord<TkxDataSkinStdLabelControl>()) return r->FontColor;
    return Font()->Color();
}

// Draws the caption black on white as a mask, bends the mask into waves, then fills its shape with
// FillColor over a copy of the parent's image. Only the finished picture reaches the canvas.
void TkxSkinWaveLabel::Paint() {
    const Integer w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    TBitmap mask;
    mask.SetPixelFormat(pf24bit);
    mask.SetSize(w, h);
    TCanvas* m = mask.Canvas();
    m->Brush()->SetColor(clWhite);
    m->FillRect(Rect(0, 0, w, h));
    m->SetFont(Font());
    m->Font()->SetColor(clBlack);
    // A clear brush keeps TextOut from filling a box behind the letters.
    m->Brush()->SetStyle(bsClear);
    const String text = Caption();
    const Integer tw = m->TextWidth(text), th = m->TextHeight(text);
    // In a control 200 wide a text of 80 starts at 10 when left aligned, at 110 when right aligned
    // and at 60 when centred.
    const Integer x = FAlignment == taLeftJustify ? 10 : FAlignment == taRightJustify ? w - tw - 10 : w / 2 - tw / 2;
    // A text larger than the control would start at a negative position; starting at 0 keeps its
    // beginning in view and cuts the end instead.
    m->TextOut(std::max(x, 0), std::max(h / 2 - th / 2, 0), text);

    TBitmap back;
    back.SetPixelFormat(pf24bit);
    back.SetSize(w, h);
    GetParentImage(this, back.Canvas());
    auto maskBmp = TkxEffectBmp::CreateFromhWnd(mask.Handle());
    auto backBmp = TkxEffectBmp::CreateFromhWnd(back.Handle());
    // The wave has to come before the fill, which takes its shape from the mask; the background
    // itself is not distorted.
    maskBmp->Wave(FXDiv, FYDiv, FRatioVal);
    // The last argument is the opacity from 0 to 1: a blend value of 128 gives about 0.5, and
    // without FAlphaBlend the fill is solid.
    backBmp->MaskFillColor(maskBmp.get(), FillColor(), FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
    // Comes after the fill because it works on the edges of the colour already laid down, using
    // the same bent mask.
    if (FAntialiasing) backBmp->MaskAntialiasing(maskBmp.get(), 1);
    backBmp->Draw(Canvas()->Handle(), 0, 0);
}

} // namespace kx
