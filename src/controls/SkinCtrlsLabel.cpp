// The skinned labels and the bevel.
#include "controls/SkinCtrlsLabel.h"

#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsRangeInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "platform/classes/Properties.h"

namespace kx {


// The label's own properties without Transparent, which stays on.
KX_PUBLISHED(TkxSkinStdLabel,
             Prop("Alignment", &TkxSkinStdLabel::Alignment, &TkxSkinStdLabel::SetAlignment).Default(taLeftJustify),
             Prop("AutoSize", &TkxSkinStdLabel::AutoSize, &TkxSkinStdLabel::SetAutoSize).Default(true),
             Prop("FocusControl", &TkxSkinStdLabel::FocusControl, &TkxSkinStdLabel::SetFocusControl),
             Prop("ShowAccelChar", &TkxSkinStdLabel::ShowAccelChar, &TkxSkinStdLabel::SetShowAccelChar).Default(true),
             Prop("Layout", &TkxSkinStdLabel::Layout, &TkxSkinStdLabel::SetLayout).Default(tlTop),
             Prop("WordWrap", &TkxSkinStdLabel::WordWrap, &TkxSkinStdLabel::SetWordWrap).Default(false),
             Prop("EllipsType", &TkxSkinStdLabel::EllipsType, &TkxSkinStdLabel::SetEllipsType),
             Prop("UseSkinFont", &TkxSkinStdLabel::UseSkinFont, &TkxSkinStdLabel::SetUseSkinFont),
             Prop("UseSkinColor", &TkxSkinStdLabel::UseSkinColor, &TkxSkinStdLabel::SetUseSkinColor),
             Prop("DefaultFont", &TkxSkinStdLabel::DefaultFont, &TkxSkinStdLabel::SetDefaultFont),
             Prop("SkinData", &TkxSkinStdLabel::SkinData, &TkxSkinStdLabel::SetSkinData),
             Prop("SkinDataName", &TkxSkinStdLabel::SkinDataName, &TkxSkinStdLabel::SetSkinDataName));

// The declared default of true for AutoSize matches the constructor, which sets FAutoSize to true;
// the two have to change together.
KX_PUBLISHED(TkxSkinTextLabel,
             Prop("UseSkinFont", &TkxSkinTextLabel::UseSkinFont, &TkxSkinTextLabel::SetUseSkinFont),
             Prop("UseSkinColor", &TkxSkinTextLabel::UseSkinColor, &TkxSkinTextLabel::SetUseSkinColor),
             Prop("Lines", &TkxSkinTextLabel::Lines, &TkxSkinTextLabel::SetLines),
             Prop("DefaultFont", &TkxSkinTextLabel::DefaultFont, &TkxSkinTextLabel::SetDefaultFont),
             Prop("SkinData", &TkxSkinTextLabel::SkinData, &TkxSkinTextLabel::SetSkinData),
             Prop("SkinDataName", &TkxSkinTextLabel::SkinDataName, &TkxSkinTextLabel::SetSkinDataName),
             Prop("Alignment", &TkxSkinTextLabel::Alignment, &TkxSkinTextLabel::SetAlignment).Default(taLeftJustify),
             Prop("AutoSize", &TkxSkinTextLabel::AutoSize, &TkxSkinTextLabel::SetAutoSize).Default(true),
             Prop("Layout", &TkxSkinTextLabel::Layout, &TkxSkinTextLabel::SetLayout).Default(tlTop),
             Prop("WordWrap", &TkxSkinTextLabel::WordWrap, &TkxSkinTextLabel::SetWordWrap).Default(false));

// Margin's default of -1 is also the lowest value SetMargin accepts.
KX_PUBLISHED(TkxSkinButtonLabel,
             Prop("UseCustomGlowColor", &TkxSkinButtonLabel::UseCustomGlowColor,
                  &TkxSkinButtonLabel::SetUseCustomGlowColor),
             Prop("CustomGlowColor", &TkxSkinButtonLabel::CustomGlowColor, &TkxSkinButtonLabel::SetCustomGlowColor),
             Prop("GlowEffect", &TkxSkinButtonLabel::GlowEffect, &TkxSkinButtonLabel::SetGlowEffect),
             Prop("GlowSize", &TkxSkinButtonLabel::GlowSize, &TkxSkinButtonLabel::SetGlowSize),
             Prop("DoubleBuffered", &TkxSkinButtonLabel::DoubleBuffered, &TkxSkinButtonLabel::SetDoubleBuffered),
             Prop("ImageList", &TkxSkinButtonLabel::ImageList, &TkxSkinButtonLabel::SetImageList),
             Prop("ImageIndex", &TkxSkinButtonLabel::ImageIndex, &TkxSkinButtonLabel::SetImageIndex),
             Prop("ActiveImageIndex", &TkxSkinButtonLabel::ActiveImageIndex,
                  &TkxSkinButtonLabel::SetActiveImageIndex),
             Prop("WebStyle", &TkxSkinButtonLabel::WebStyle, &TkxSkinButtonLabel::SetWebStyle),
             Prop("Glyph", &TkxSkinButtonLabel::Glyph, &TkxSkinButtonLabel::SetGlyph),
             Prop("NumGlyphs", &TkxSkinButtonLabel::NumGlyphs, &TkxSkinButtonLabel::SetNumGlyphs),
             Prop("Margin", &TkxSkinButtonLabel::Margin, &TkxSkinButtonLabel::SetMargin).Default(-1),
             Prop("Spacing", &TkxSkinButtonLabel::Spacing, &TkxSkinButtonLabel::SetSpacing),
             Prop("Layout", &TkxSkinButtonLabel::Layout, &TkxSkinButtonLabel::SetLayout).Default(blGlyphLeft),
             Prop("UseSkinFont", &TkxSkinButtonLabel::UseSkinFont, &TkxSkinButtonLabel::SetUseSkinFont),
             Prop("DefaultActiveFontColor", &TkxSkinButtonLabel::DefaultActiveFontColor,
                  &TkxSkinButtonLabel::SetDefaultActiveFontColor),
             Prop("DefaultFont", &TkxSkinButtonLabel::DefaultFont, &TkxSkinButtonLabel::SetDefaultFont),
             Prop("SkinData", &TkxSkinButtonLabel::SkinData, &TkxSkinButtonLabel::SetSkinData),
             Prop("SkinDataName", &TkxSkinButtonLabel::SkinDataName, &TkxSkinButtonLabel::SetSkinDataName));

// AutoSize is written through SetAutoSizeX, which fits the width and leaves the height alone.
KX_PUBLISHED(TkxSkinLabel,
             Prop("Transparent", &TkxSkinLabel::Transparent, &TkxSkinLabel::SetTransparent),
             Prop("ShadowEffect", &TkxSkinLabel::ShadowEffect, &TkxSkinLabel::SetShadowEffect),
             Prop("ShadowColor", &TkxSkinLabel::ShadowColor, &TkxSkinLabel::SetShadowColor),
             Prop("ShadowOffset", &TkxSkinLabel::ShadowOffset, &TkxSkinLabel::SetShadowOffset),
             Prop("ShadowSize", &TkxSkinLabel::ShadowSize, &TkxSkinLabel::SetShadowSize),
             Prop("ReflectionEffect", &TkxSkinLabel::ReflectionEffect, &TkxSkinLabel::SetReflectionEffect),
             Prop("ReflectionOffset", &TkxSkinLabel::ReflectionOffset, &TkxSkinLabel::SetReflectionOffset),
             Prop("EllipsType", &TkxSkinLabel::EllipsType, &TkxSkinLabel::SetEllipsType),
             Prop("UseSkinSize", &TkxSkinLabel::UseSkinSize, &TkxSkinLabel::SetUseSkinSize),
             Prop("UseSkinFontColor", &TkxSkinLabel::UseSkinFontColor, &TkxSkinLabel::SetUseSkinFontColor),
             Prop("BorderStyle", &TkxSkinLabel::BorderStyle, &TkxSkinLabel::SetBorderStyle),
             Prop("Alignment", &TkxSkinLabel::Alignment, &TkxSkinLabel::SetAlignment).Default(taLeftJustify),
             Prop("AutoSize", &TkxSkinLabel::AutoSize, &TkxSkinLabel::SetAutoSizeX).NoDefault());

KX_PUBLISHED(TkxSkinStatusPanel,
             Prop("ImageList", &TkxSkinStatusPanel::ImageList, &TkxSkinStatusPanel::SetImageList),
             Prop("ImageIndex", &TkxSkinStatusPanel::ImageIndex, &TkxSkinStatusPanel::SetImageIndex),
             Prop("Glyph", &TkxSkinStatusPanel::Glyph, &TkxSkinStatusPanel::SetGlyph),
             Prop("NumGlyphs", &TkxSkinStatusPanel::NumGlyphs, &TkxSkinStatusPanel::SetNumGlyphs));

KX_PUBLISHED(TkxSkinBevel,
             Prop("SkinData", &TkxSkinBevel::SkinData, &TkxSkinBevel::SetSkinData),
             Prop("SkinDataName", &TkxSkinBevel::SkinDataName, &TkxSkinBevel::SetSkinDataName),
             Prop("DividerMode", &TkxSkinBevel::DividerMode, &TkxSkinBevel::SetDividerMode));

KX_REGISTER_CLASSES(TkxSkinStdLabel, TkxSkinTextLabel, TkxSkinButtonLabel, TkxSkinLabel, TkxSkinStatusPanel,
                    TkxSkinBevel)

namespace {
// Draws Text into Rect; a disabled control's text twice: the highlight one
// pixel right and down, then the shadow in place.
void drawEnabledText(TCanvas* C, const String& Text, TRect& Rect, UINT Flags, bool Enabled, TColor Highlight,
                     TColor Shadow) {
    // DrawText works on the raw handle, past the canvas, so the canvas must first select its font
    // and brush into the device context. This is asked for in the pass itself because the font
    // colour changes between two passes.
    auto pass = [&] {
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        String t = Text;
        DrawText(C->Handle(), t, -1, &Rect, Flags);
    };
    // Measuring takes one pass even for a disabled text, so Rect comes back as the size of the
    // text without the highlight's extra pixel.
    if (Enabled || (Flags & DT_CALCRECT)) {
        pass();
        return;
    }
    // The shift is undone before the second pass, so the shadow text covers the highlight except
    // for its right and lower rim. The canvas font is left in the Shadow colour.
    Rect = Rect.Offset(1, 1);
    C->Font()->SetColor(Highlight);
    pass();
    Rect = Rect.Offset(-1, -1);
    C->Font()->SetColor(Shadow);
    pass();
}

UINT alignFlag(TAlignment A) {
    switch (A) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// TkxSkinStdLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinStdLabel)
KX_END_MESSAGE_MAP

TkxSkinStdLabel::TkxSkinStdLabel(TComponent* AOwner) : TkxStdLabelSkin<TCustomLabel>(AOwner) {
    // Transparent is switched on here and is not among the published properties above.
    SetTransparent(true);
}

void TkxSkinStdLabel::SetEllipsType(TkxEllipsType Value) {
    if (FEllipsType == Value) return;
    FEllipsType = Value;
    Invalidate();
}

// The skin record is read before the fit, because the measuring depends on the font the record may
// bring.
void TkxSkinStdLabel::ChangeSkinData() {
    GetSkinData();
    if (AutoSize()) AdjustBounds();
    Repaint();
}

// Serves both for measuring, with DT_CALCRECT in Flags, and for drawing, so the two agree on text,
// font and ellipsis.
void TkxSkinStdLabel::DoDrawText(TRect& Rect, UINT Flags) {
    GetSkinData();
    String text = GetLabelText();
    // An empty text, or a lone "&" taken as an accelerator prefix, has nothing visible to measure.
    // The added space gives an auto-sized label the height of one line instead of none; it is
    // added for measuring alone.
    if ((Flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar() && text == "&"))) text += " ";
    // Without accelerator handling an "&" has to show as itself, where DrawText would otherwise
    // swallow it and underline the next character.
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    if (FEllipsType == kxetEndEllips) Flags |= DT_END_ELLIPSIS;
    else if (FEllipsType == kxetPathEllips) Flags |= DT_PATH_ELLIPSIS;
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas* C = Canvas();
    SelectTextFont(C, Font());
    // FIndex is -1 when there is no skin record; the disabled text then takes the system's button
    // colours. GetSkinData at the top has to run before this test.
    const bool skinned = FIndex != -1;
    drawEnabledText(C, text, Rect, Flags, Enabled(), skinned ? skinctrls::SkinBtnHighlight(FSD) : clBtnHighlight,
                    skinned ? skinctrls::SkinBtnShadow(FSD) : clBtnShadow);
}

// ---------------------------------------------------------------------------
// TkxSkinTextLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinTextLabel)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_END_MESSAGE_MAP

TkxSkinTextLabel::TkxSkinTextLabel(TComponent* AOwner)
    : TkxStdLabelSkin<TGraphicControl>(AOwner), FLines(std::make_unique<TStringList>()) {
    // The text is drawn with a clear brush and leaves the rest of the area untouched, so the label
    // must not claim to cover what lies beneath it.
    SetControlStyle(ControlStyle() - csOpaque);
    SetBounds(0, 0, 65, 65);
    // Set directly and not through SetAutoSize, which would start measuring while the label is
    // still being constructed.
    FAutoSize = true;
    // A change made straight on the list, such as adding a line, arrives here without passing
    // through SetLines, so the refit belongs in this handler.
    FLines->OnChange = [this](TObject*) {
        if (FAutoSize) AdjustBounds();
        Repaint();
    };
}

// The last line gets a break as well: the lines "a" and "b" give "a\r\nb\r\n". trailingLineHeight
// takes the extra measured line off again, so a change to the ending here must be matched there.
// No lines give an empty text.
String TkxSkinTextLabel::GetLabelText() const {
    String s;
    for (Integer i = 0; i < FLines->Count(); ++i) s += FLines->Strings(i) + "\r\n";
    return s;
}

// A null Value leaves the lines as they are. The refit of an auto-sized label is done by the
// list's OnChange handler and not here.
void TkxSkinTextLabel::SetLines(TStrings* Value) {
    if (Value) FLines->Assign(*Value);
    Repaint();
}

void TkxSkinTextLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// Switching it off keeps the present size, since AdjustBounds returns at once when FAutoSize is
// false.
void TkxSkinTextLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TkxSkinTextLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

// Wrapping changes the measured size, so the bounds are fitted again. The invalidate is still
// needed for a label without auto size, whose bounds stay put while its line breaks move.
void TkxSkinTextLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TkxSkinTextLabel::ChangeSkinData() {
    GetSkinData();
    if (FAutoSize) AdjustBounds();
    Repaint();
}

// AdjustBounds does nothing while the label is being read or loaded, so the fit skipped then is
// made up here. The inherited call goes first because it ends the loading state; before it the fit
// would be skipped once more.
void TkxSkinTextLabel::Loaded() {
    TkxStdLabelSkin<TGraphicControl>::Loaded();
    AdjustBounds();
}

void TkxSkinTextLabel::CMFontChanged(TMessage& Message) {
    InheritedMessage<TkxSkinTextLabel>(Message);
    AdjustBounds();
    Invalidate();
}

UINT TkxSkinTextLabel::alignmentFlag() const { return alignFlag(FAlignment); }

// A text that ends with a line break measures one line more than it shows;
// a text without one (no lines at all) measures as it shows.
Integer TkxSkinTextLabel::trailingLineHeight() const {
    // Measures with the font now selected in the canvas, so it has to be called after DoDrawText,
    // which selects the label's font. Both callers keep that order.
    const String text = GetLabelText();
    if (text.empty() || (text.back() != '\n' && text.back() != '\r')) return 0;
    return Canvas()->TextHeight("A");
}

// Paint and AdjustBounds both come through here, which keeps the measured size and the drawn text
// on the same font and reading direction.
void TkxSkinTextLabel::DoDrawText(TRect& Rect, UINT Flags) {
    GetSkinData();
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas* C = Canvas();
    SelectTextFont(C, Font());
    const bool skinned = FIndex != -1;
    drawEnabledText(C, GetLabelText(), Rect, Flags, Enabled(),
                    skinned ? skinctrls::SkinBtnHighlight(FSD) : clBtnHighlight,
                    skinned ? skinctrls::SkinBtnShadow(FSD) : clBtnShadow);
}

void TkxSkinTextLabel::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    const UINT style = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | alignmentFlag();
    // DrawText aligns vertically just for single lines, so a block of lines is measured on a copy
    // of the rectangle and then moved as a whole. With a height of 65 and two lines of 13, the
    // measure is 39 with the trailing line and 26 without it. The shift is then 39 for the bottom
    // layout and 19 for the centred one.
    if (FLayout != tlTop) {
        TRect calc = r;
        DoDrawText(calc, style | DT_CALCRECT);
        calc.Bottom -= trailingLineHeight();
        const Integer shift = Height() - calc.Bottom;
        // A text taller than the label gives a negative shift. At height 20 and text height 26 the
        // bottom layout moves it up by 6, so its end stays visible and its start is cut off.
        r = r.Offset(0, FLayout == tlBottom ? shift : shift / 2);
    }
    DoDrawText(r, style);
}

// Fits the label to its text. Width and height come from a measuring call of DoDrawText that
// starts with the client rectangle, so with WordWrap on the present width is the width at which
// lines break.
void TkxSkinTextLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !FAutoSize) return;
    TRect r = ClientRect();
    MeasureOnScreen(Canvas(), [&] {
        Canvas()->Brush()->SetStyle(bsClear);
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
        // Must follow DoDrawText inside the same measuring step, since the line height is read
        // with the font selected there.
        r.Bottom -= trailingLineHeight();
    });
    Integer x = Left();
    TAlignment a = FAlignment;
    // In a right-to-left layout left and right change places, so the edge that is kept below is
    // the one the text is seen to lean on.
    if (UseRightToLeftAlignment()) {
        if (a == taLeftJustify) a = taRightJustify;
        else if (a == taRightJustify) a = taLeftJustify;
    }
    // A right-aligned label keeps its right edge. At left 10 and width 100, a new width of 60
    // gives x = 10 + 100 - 60 = 50, and the right edge stays at 110.
    if (a == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

// ---------------------------------------------------------------------------
// TkxSkinButtonLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinButtonLabel)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_END_MESSAGE_MAP

TkxSkinButtonLabel::TkxSkinButtonLabel(TComponent* AOwner)
    : TkxStdLabelSkin<TGraphicControl>(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // Matches unbuffered painting, which draws straight over the parent's background.
    // SetDoubleBuffered changes the style together with the buffering.
    SetControlStyle(ControlStyle() - csOpaque);
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetStyle({});
    SetBounds(0, 0, 100, 50);
}

// With buffering on, Paint fills the whole area from a bitmap that starts with the parent's image,
// so the label may count as opaque. Without it the parent has to paint beneath the label. The flag
// and the style must therefore change together.
void TkxSkinButtonLabel::SetDoubleBuffered(bool Value) {
    FDoubleBuffered = Value;
    SetControlStyle(Value ? ControlStyle() + csOpaque : ControlStyle() - csOpaque);
}

// The cursor follows the style in the designer; a change made at run time leaves the cursor alone.
void TkxSkinButtonLabel::SetWebStyle(bool Value) {
    FWebStyle = Value;
    if (Designing()) SetCursor(Value ? crHandPoint : crDefault);
}

void TkxSkinButtonLabel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
}

void TkxSkinButtonLabel::SetNumGlyphs(TkxNumGlyphs Value) {
    FNumGlyphs = Value;
    Repaint();
}

// Values below -1 are dropped without a change, so FMargin keeps its last accepted value.
void TkxSkinButtonLabel::SetMargin(Integer Value) {
    if (Value < -1 || FMargin == Value) return;
    FMargin = Value;
    Repaint();
}

void TkxSkinButtonLabel::SetSpacing(Integer Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Repaint();
}

void TkxSkinButtonLabel::SetLayout(TkxButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Repaint();
}

void TkxSkinButtonLabel::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    Repaint();
}

void TkxSkinButtonLabel::ChangeSkinData() {
    GetSkinData();
    Repaint();
}

// The image list link has to hear of removals: it drops its pointer when the list goes, and Paint
// would otherwise go on using that list.
void TkxSkinButtonLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TkxStdLabelSkin<TGraphicControl>::Notification(AComponent, Operation);
    FImageList.Notification(AComponent, Operation);
}

void TkxSkinButtonLabel::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinButtonLabel>(Message);
    if (Designing() || !Enabled()) return;
    FMouseIn = true;
    Repaint();
}

void TkxSkinButtonLabel::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinButtonLabel>(Message);
    if (Designing() || !Enabled()) return;
    FMouseIn = false;
    Repaint();
}

// The label's size does not depend on its caption, so a repaint is enough.
void TkxSkinButtonLabel::CMTextChanged(TMessage& Message) {
    (void)Message;
    Repaint();
}

// The state changes and is shown before the inherited call, so a mouse handler that takes long
// runs with the pressed look already on screen. The web style skips this repaint.
void TkxSkinButtonLabel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    FDown = true;
    if (!FWebStyle) Repaint();
    TkxStdLabelSkin<TGraphicControl>::MouseDown(Button, Shift, X, Y);
}

void TkxSkinButtonLabel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    FDown = false;
    if (!FWebStyle) Repaint();
    TkxStdLabelSkin<TGraphicControl>::MouseUp(Button, Shift, X, Y);
}

// While a button is held, the pointer's position decides whether it is over the label. Crossing
// the edge performs the enter or leave message, so dragging out and back switches the look just as
// plain hovering does. An X of -1 counts as outside.
void TkxSkinButtonLabel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxStdLabelSkin<TGraphicControl>::MouseMove(Shift, X, Y);
    if (!FDown) return;
    const bool outside = X < 0 || Y < 0 || X > Width() || Y > Height();
    // The test of FMouseIn lets a message through when the side changes, not at each move, which
    // spares needless repaints.
    if (outside && FMouseIn) Perform(CM_MOUSELEAVE, 0, 0);
    else if (!outside && !FMouseIn) Perform(CM_MOUSEENTER, 0, 0);
}

// Picks the glyph of the strip, counted from 1: 1 is normal, 2 disabled, 3 pressed and 4 hot. The
// pressed test goes first, so a strip of four shows 3 while held under the pointer and 4 while
// just hovered. A strip of three has no hot glyph and shows 1 on hover. A disabled label with one
// glyph also shows 1.
Integer TkxSkinButtonLabel::GlyphNum() const {
    if (FDown && FMouseIn && FNumGlyphs > 2) return 3;
    if (FMouseIn && FNumGlyphs > 3) return 4;
    if (Enabled() || FNumGlyphs < 2) return 1;
    return 2;
}

// Settles font, colours and picture first, then makes one of four drawing calls: glyph or list
// image, with or without glow. The skin record is read at the start because the colours below
// depend on it.
void TkxSkinButtonLabel::Paint() {
    GetSkinData();
    TBitmap buffer;
    TCanvas* C = Canvas();
    if (FDoubleBuffered) {
        buffer.SetPixelFormat(pf32bit);
        buffer.SetSize(Width(), Height());
        // The buffer starts as a copy of what lies behind the label, since the text and picture
        // cover just part of it.
        GetParentImage(this, buffer.Canvas());
        C = buffer.Canvas();
    }
    const bool skinned = FIndex != -1;
    TFont* f = C->Font();
    if (!skinned) {
        f->Assign(FDefaultFont.get());
        if (FMouseIn) f->SetColor(FDefaultActiveFontColor);
    } else {
        if (FUseSkinFont) skinctrls::SetRecordFont(f, FontName, FontHeight, FontStyle);
        else f->Assign(FDefaultFont.get());
        // With the glow effect the text keeps its normal colour on hover, because the active
        // colour is then used for the glow behind it.
        f->SetColor(FMouseIn && !FGlowEffect ? ActiveFontColor : FontColor);
    }
    // The custom colour counts when it is asked for, and also without a skin, where there is no
    // active colour from a record.
    const TColor glow = FUseCustomGlowColor ? FCustomGlowColor : (skinned ? ActiveFontColor : FCustomGlowColor);
    // Comes after the font is chosen, since a later Assign would replace what is set here.
    ApplyCharSet(f, FSD, FDefaultFont.get());
    if (FWebStyle) {
        // In web style the underline belongs to hovering, so it is taken away otherwise, even from
        // a font that has it of its own.
        TFontStyles st = f->Style();
        if (FMouseIn) st += fsUnderline;
        else st -= fsUnderline;
        f->SetStyle(st);
    }
    // The active image counts just while the pointer is over the label and the list holds it;
    // otherwise the normal image is tried. In a list of 4 images an active index of 7 falls back
    // to an image index of 2. The result -1 means no list image, and the glyph is used.
    const Integer image = FMouseIn && FImageList.HasImage(FActiveImageIndex) ? FActiveImageIndex
                          : FImageList.HasImage(FImageIndex)                  ? FImageIndex
                                                                              : -1;
    // Set after the hover and skin colours so that the disabled colour replaces them.
    if (!Enabled()) f->SetColor(skinned ? skinctrls::SkinBtnShadow(FSD) : clGray);
    C->Brush()->SetStyle(bsClear);
    const TRect r = ClientRect();
    const bool glowing = FMouseIn && Enabled() && FGlowEffect;
    const auto layout = static_cast<kx::TkxButtonLayout>(FLayout);
    if (image == -1) {
        if (glowing)
            DrawGlyphAndTextGlow(C, r, FMargin, FSpacing, layout, Caption(), FGlyph.get(), FNumGlyphs, GlyphNum(),
                                 false, false, 0, glow, FGlowSize);
        else
            DrawGlyphAndText(C, r, FMargin, FSpacing, layout, Caption(), FGlyph.get(), FNumGlyphs, GlyphNum(), false,
                             false, 0);
    } else if (glowing) {
        DrawImageAndTextGlow(C, r, FMargin, FSpacing, layout, Caption(), image, FImageList.List(), false, Enabled(), false, 0,
                             glow, FGlowSize);
    } else {
        DrawImageAndText(C, r, FMargin, FSpacing, layout, Caption(), image, FImageList.List(), false, Enabled(), false, 0);
    }
    // The finished picture reaches the screen in one copy, so the bare background is not seen
    // between the drawing steps.
    if (FDoubleBuffered) Canvas()->Draw(0, 0, &buffer);
}

// ---------------------------------------------------------------------------
// TkxSkinLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinLabel)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(WM_CHECKPARENTBG, WMCHECKPARENTBG)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

TkxSkinLabel::TkxSkinLabel(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    SetBounds(Left(), Top(), 75, 21);
    FSD.Name = "label";
}

// Defines a setter that ignores an equal value and otherwise repaints. It does not fit the bounds,
// so a property that affects the measured width should not be added to this list.
#define KX_LABEL_SETTER(Name, Field, Type)                                                                         \
    void TkxSkinLabel::Set##Name(Type Value) {                                                                   \
        if (Field == Value) return;                                                                              \
        Field = Value;                                                                                           \
        Repaint();                                                                                               \
    }
KX_LABEL_SETTER(Transparent, FTransparent, bool)
KX_LABEL_SETTER(ShadowEffect, FShadowEffect, bool)
KX_LABEL_SETTER(ShadowOffset, FShadowOffset, Integer)
KX_LABEL_SETTER(ShadowSize, FShadowSize, Integer)
KX_LABEL_SETTER(ShadowColor, FShadowColor, TColor)
KX_LABEL_SETTER(ReflectionEffect, FReflectionEffect, bool)
KX_LABEL_SETTER(ReflectionOffset, FReflectionOffset, Integer)
KX_LABEL_SETTER(Alignment, FAlignment, TAlignment)
#undef KX_LABEL_SETTER

void TkxSkinLabel::SetEllipsType(TkxEllipsType2 Value) {
    if (FEllipsType == Value) return;
    FEllipsType = Value;
    Invalidate();
}

// The border is drawn just in the look without a skin, so with a skin record the value is stored
// and nothing is redrawn.
void TkxSkinLabel::SetBorderStyle(TkxSkinBorderStyle Value) {
    FBorderStyle = Value;
    if (FIndex == -1) {
        Repaint();
        Realign();
    }
}

// Switching it off leaves the width as it is.
void TkxSkinLabel::SetAutoSizeX(bool Value) {
    FAutoSizeX = Value;
    if (Value) AdjustBounds();
}

// Copies the font part of the skin record over the label's own fields of the same type, where
// SelectLabelFont reads them. Without a record those fields keep their last values, so users of
// them test FIndex first.
void TkxSkinLabel::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (FIndex == -1) return;
    if (auto* r = SkinRecord<TkxDataSkinLabelControl>()) {
        static_cast<TkxFontLook&>(*this) = *r;
        // A picture that is copied and not stretched cannot follow the text's width, so auto size
        // is switched off.
        if (ResizeMode == rmCopy) FAutoSizeX = false;
    }
}

// Without the skin's size the control keeps its plain rectangular outline.
void TkxSkinLabel::SetControlRegion() {
    if (FUseSkinSize) TkxSkinCustomControl::SetControlRegion();
}

// Measuring and drawing both take their font from here; choosing it elsewhere would make the
// fitted width disagree with the drawn text. When the skin's font is declined, a skinned label
// still takes the record's font colour.
void TkxSkinLabel::SelectLabelFont(TCanvas* C) {
    TFont* f = C->Font();
    if (FIndex != -1 && FUseSkinFont) {
        skinctrls::SetRecordFont(f, FontName, FontHeight, FontStyle);
        f->SetColor(FontColor);
    } else if (FIndex != -1) {
        f->Assign(FDefaultFont.get());
        f->SetColor(FontColor);
    } else {
        f->Assign(FDefaultFont.get());
    }
    ApplyCharSet(f, FSD, FDefaultFont.get());
}

// Returns how many pixels the width lacks for the caption, negative when there are some to spare.
// The one-pixel bitmap just provides a canvas to measure on. Without a skin, a caption of 60 in a
// width of 75 gives 60 + 4 - 75 = -11. With a skin the caption is compared with the text area
// NewClRect.
Integer TkxSkinLabel::CalcWidthOffset() {
    TBitmap m;
    m.SetSize(1, 1);
    SelectLabelFont(m.Canvas());
    const Integer tw = m.Canvas()->TextWidth(Caption());
    if (FIndex == -1) return tw + 4 - Width();
    if (ResizeMode == rmCopy) return 0;
    return tw - RectWidth(NewClRect);
}

void TkxSkinLabel::CalcSize(Integer& W, Integer& H) {
    if (FUseSkinSize || ResizeMode == rmNinePart) {
        TkxSkinCustomControl::CalcSize(W, H);
    } else if (FIndex != -1) {
        PlaceAcross(W - RectWidth(SkinRect));
    }
    if (FAutoSizeX) {
        // Sizing just widens here: a lack of 12 turns 75 into 87, while a surplus is left alone.
        // Narrowing is done by AdjustBounds.
        const Integer off = CalcWidthOffset();
        if (off > 0) W += off;
    }
}

// With these alignments the parent dictates the width, and a fit would fight it. Otherwise the
// offset works both ways: -11 takes a width of 75 to 64.
void TkxSkinLabel::AdjustBounds() {
    if (Align() == alTop || Align() == alBottom || Align() == alClient) return;
    const Integer off = CalcWidthOffset();
    if (off != 0) SetWidth(Width() + off);
}

void TkxSkinLabel::PaintLabel(TBitmap* B) { CreateSkinControlImage(B, Picture, SkinRect); }

void TkxSkinLabel::DrawLabelText(TCanvas* C, TRect R) {
    SelectLabelFont(C);
    String text = Caption();
    // Shortened before the measuring below, so that the position is worked out from the text
    // really drawn.
    if (FEllipsType == kxetEllips) CorrectTextbyWidth(C, text, RectWidth(R));
    const Integer y = skinctrls::CentredTextY(R, C->TextHeight(text), C->Font()->Height());
    const Integer tw = C->TextWidth(text);
    Integer x = R.Left;
    // In an area from 0 to 100 a text 40 wide starts at 60 when right-aligned and at 50 - 20 = 30
    // when centred.
    if (FAlignment == taRightJustify) x = R.Right - tw;
    else if (FAlignment == taCenter) x = R.Left + RectWidth(R) / 2 - tw / 2;
    C->Brush()->SetStyle(bsClear);
    // Overrides the colour SelectLabelFont has set, so it has to follow that call. The reflection
    // below reads its colour from the font and depends on this as well.
    if (!FUseSkinFontColor) C->Font()->SetColor(FDefaultFont->Color());
    // The shadow takes precedence when both effects are on. The effect calls align within the
    // rectangle by flag and do not use x, so the vertical position is handed over through R.Top.
    if (FShadowEffect) {
        R.Top = y;
        // With the skin's colours in use the shadow is a darkened button face of the skin;
        // ShadowColor counts in the other cases.
        const TColor shadow =
            FIndex != -1 && FUseSkinFontColor ? Darker(skinctrls::SkinBtnFace(FSD), 70) : FShadowColor;
        DrawEffectText(C, R, text, alignFlag(FAlignment), FShadowOffset, shadow, FShadowSize);
    } else if (FReflectionEffect) {
        DrawReflectionText(C, R, text, alignFlag(FAlignment), FReflectionOffset, C->Font()->Color());
    } else {
        C->TextRect(R, x, y, text);
    }
}

void TkxSkinLabel::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlDefaultImage(B);
    TRect t = Rect(3, 3, Width() - 3, Height() - 3);
    // The parent's image replaces what the inherited call has drawn. There is no border then, so
    // the text may use the whole bitmap and not just the part 3 pixels in.
    if (FTransparent) {
        GetParentImage(this, B->Canvas());
        t = Rect(0, 0, B->Width(), B->Height());
    } else {
        const TRect cl = ClientRect();
        switch (FBorderStyle) {
        case bvFrame: Frm3D(B->Canvas(), cl, clBtnShadow, clBtnShadow); break;
        case bvRaised: Frm3D(B->Canvas(), cl, clBtnHighlight, clBtnShadow); break;
        case bvLowered: Frm3D(B->Canvas(), cl, clBtnShadow, clBtnHighlight); break;
        case bvNone: break;
        }
    }
    DrawLabelText(B->Canvas(), t);
}

void TkxSkinLabel::CreateControlSkinImage(TBitmap* B) {
    TRect t;
    // A transparent label uses nothing of the skin's picture, just its font and colours.
    if (FTransparent) {
        GetParentImage(this, B->Canvas());
        t = Rect(0, 0, B->Width(), B->Height());
    } else if (FUseSkinSize || ResizeMode == rmNinePart) {
        TkxSkinCustomControl::CreateControlSkinImage(B);
        t = NewClRect;
    } else {
        // Without a picture the text is still drawn.
        if (Picture) CreateStretchImage(B, Picture, SkinRect, ClRect, true);
        t = NewClRect;
        // The text area is laid out for the height of the skin's picture and grows by the
        // difference. With a picture 21 high, a label 30 high moves a bottom of 18 to 27.
        t.Bottom += Height() - RectHeight(SkinRect);
    }
    DrawLabelText(B->Canvas(), t);
}

// The fit goes before the repaint, so the new caption is drawn at the new width.
void TkxSkinLabel::CMTextChanged(TMessage& Message) {
    (void)Message;
    if (FAutoSizeX) AdjustBounds();
    Repaint();
}

// A transparent label paints a copy of the parent's image, which is stale once the parent's
// background changes. An opaque one shows none of it.
void TkxSkinLabel::WMCHECKPARENTBG(TMessage& Message) {
    (void)Message;
    if (FTransparent) Repaint();
}

void TkxSkinLabel::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    skinctrls::EraseByPainting(*this, Message, [this] { Paint(); });
}

// ---------------------------------------------------------------------------
// TkxSkinStatusPanel

KX_BEGIN_MESSAGE_MAP(TkxSkinStatusPanel)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_END_MESSAGE_MAP

TkxSkinStatusPanel::TkxSkinStatusPanel(TComponent* AOwner)
    : TkxSkinLabel(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // Replaces the name "label" set by the inherited constructor, so the panel looks for a record
    // of its own.
    FSD.Name = "statuspanel";
    SetWidth(120);
}

// An image takes up width, so a change of it can alter the fitted size as well as the look.
void TkxSkinStatusPanel::imageChanged() {
    if (FAutoSizeX) AdjustBounds();
    Repaint();
}

void TkxSkinStatusPanel::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    Repaint();
    if (FAutoSizeX) AdjustBounds();
}

// Kept to 1 or 2 because FNumGlyphs divides the strip's width in ImageRoom and DrawPanelImage;
// zero would be a division by zero there.
void TkxSkinStatusPanel::SetNumGlyphs(TkxStatusPanelNumGlyphs Value) {
    FNumGlyphs = std::clamp<Integer>(Value, 1, 2);
    Repaint();
    if (FAutoSizeX) AdjustBounds();
}

void TkxSkinStatusPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinLabel::Notification(AComponent, Operation);
    FImageList.Notification(AComponent, Operation);
}

// The enabled state selects the glyph and the look of the list image, so both have to be drawn
// anew.
void TkxSkinStatusPanel::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinStatusPanel>(Message);
    Repaint();
}

// The panel's own glyph takes precedence; the list image shows just while the glyph is empty.
bool TkxSkinStatusPanel::ShowsImage() const {
    return FGlyph->Empty() && FImageList.HasImage(FImageIndex);
}

// Width to reserve for the picture, gap included. A strip 32 wide with 2 glyphs needs 32 / 2 + 3 =
// 19. The 3 is one more than the gap DrawPanelImage leaves, so a fitted panel has a pixel to
// spare.
Integer TkxSkinStatusPanel::ImageRoom() const {
    if (ShowsImage()) return FImageList.List()->Width() + 3;
    if (!FGlyph->Empty()) return FGlyph->Width() / FNumGlyphs + 3;
    return 0;
}

// The label's calculation with the picture's room added. Without a skin, a room of 19 and a
// caption of 60 in a width of 120 give 19 + 60 + 4 - 120 = -37.
Integer TkxSkinStatusPanel::CalcWidthOffset() {
    TBitmap m;
    m.SetSize(1, 1);
    SelectLabelFont(m.Canvas());
    const Integer tw = m.Canvas()->TextWidth(Caption());
    if (FIndex == -1) return ImageRoom() + tw + 4 - Width();
    if (ResizeMode == rmCopy) return 0;
    return ImageRoom() + tw - RectWidth(NewClRect);
}

// Draws the picture and moves T.Left past it, so the caller's text starts beside it; it must run
// before DrawLabelText. With no picture T stays unchanged. GlyphAtThree places a glyph 3 pixels
// from the left, centred in the control's height instead of in T.
void TkxSkinStatusPanel::DrawPanelImage(TCanvas* C, TRect& T, bool GlyphAtThree) {
    // A disabled one-glyph strip shows its only glyph.
    const Integer glyph = !Enabled() && FNumGlyphs == 2 ? 2 : 1;
    if (ShowsImage()) {
        const Integer ih = FImageList.List()->Height();
        // Centred in T: with a top of 3, a height of 24 and an image 16 high, the image starts at
        // 3 + 12 - 8 = 7.
        FImageList.Draw(C, T.Left, T.Top + RectHeight(T) / 2 - ih / 2, FImageIndex, Enabled());
        T.Left += FImageList.List()->Width() + 2;
    } else if (!FGlyph->Empty()) {
        const Integer gw = FGlyph->Width() / FNumGlyphs, gh = FGlyph->Height();
        if (GlyphAtThree) DrawGlyph(C, 3, Height() / 2 - gh / 2, FGlyph.get(), FNumGlyphs, glyph);
        else DrawGlyph(C, T.Left, T.Top + RectHeight(T) / 2 - gh / 2, FGlyph.get(), FNumGlyphs, glyph);
        T.Left += gw + 2;
    }
}

// Draws the whole look itself without the label's version, so Transparent and BorderStyle have no
// effect here. A line down the left edge, 3 pixels short at the top, marks the panel off.
void TkxSkinStatusPanel::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect cl = ClientRect();
    C->Brush()->SetColor(clBtnFace);
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(cl);
    C->Pen()->SetColor(clBtnShadow);
    C->MoveTo(0, 3);
    C->LineTo(0, cl.Bottom - 3);
    TRect t = Rect(3, 3, Width() - 3, Height() - 3);
    DrawPanelImage(C, t, true);
    DrawLabelText(C, t);
}

// The skin's picture is drawn whatever Transparent says, unlike in the plain label.
void TkxSkinStatusPanel::CreateControlSkinImage(TBitmap* B) {
    CreateSkinControlImage(B, Picture, SkinRect);
    TRect t = NewClRect;
    DrawPanelImage(B->Canvas(), t, false);
    DrawLabelText(B->Canvas(), t);
}

// ---------------------------------------------------------------------------
// TkxSkinBevel

namespace {
// The edge colours without a skin.
constexpr TkxBevelLook kBuiltInBevel{clBtnHighlight, clBtnShadow};
} // namespace

// Starting with the built-in colours gives the bevel a complete look before a skin is set.
TkxSkinBevel::TkxSkinBevel(TComponent* AOwner) : TBevel(AOwner), TkxBevelLook(kBuiltInBevel) {}

void TkxSkinBevel::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinBevel::SetDividerMode(bool Value) {
    FDividerMode = Value;
    Repaint();
}

// Losing the skin brings the built-in colours back; without that the bevel would keep those of the
// old skin. When the index is valid but the record is not a bevel's, the present colours stay.
void TkxSkinBevel::ChangeSkinData() {
    FIndex = FSD.Index();
    if (FIndex == -1) static_cast<TkxBevelLook&>(*this) = kBuiltInBevel;
    else if (auto* r = SkinRecordAs<TkxDataSkinBevel>(FSD, FIndex)) static_cast<TkxBevelLook&>(*this) = *r;
    Repaint();
}

void TkxSkinBevel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Comes before the inherited call, which has to receive the adjusted top and height.
    skinctrls::CentreInToolBar(this, AHeight, ATop, false);
    TBevel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// A change reported by the skin data link leads to a fresh lookup, and with no record left
// ChangeSkinData falls back to the built-in colours.
void TkxSkinBevel::Notification(TComponent* AComponent, TOperation Operation) {
    TBevel::Notification(AComponent, Operation);
    if (FSD.NotifyReSkin(AComponent, Operation)) ChangeSkinData();
}

void TkxSkinBevel::Paint() {
    if (PaintDesignOutline(0xFFD8CE)) return;
    TCanvas* C = Canvas();
    C->Pen()->SetWidth(1);
    // A raised bevel has its light colour first; otherwise the two are swapped, which makes the
    // line look sunken. The pair is used by the divider drawing below, while DrawBevel gets the
    // style and both colours.
    const TColor c1 = Style() == bsRaised ? LightColor : DarkColor;
    const TColor c2 = Style() == bsRaised ? DarkColor : LightColor;
    if (!FDividerMode) {
        DrawBevel(C, Width(), Height(), Shape(), Style(), LightColor, DarkColor);
        return;
    }
    // A divider runs through the middle of the control, 2 pixels short at both ends, whichever
    // edge the shape names. Top and bottom lines become horizontal: a height of 50 puts the line
    // between 24 and 25. A spacer draws nothing, and the remaining shapes, boxes and frames
    // included, become a vertical line.
    switch (Shape()) {
    case bsTopLine:
    case bsBottomLine: DrawBevelRect(C, Rect(2, Height() / 2 - 1, Width() - 2, Height() / 2), c1, c2); break;
    case bsSpacer: break;
    default: DrawBevelRect(C, Rect(Width() / 2 - 1, 2, Width() / 2, Height() - 2), c1, c2); break;
    }
}

} // namespace kx
