// The link label and the link image.
#include "excontrols/SkinExCtrlsLinks.h"

#include "controls/SkinCtrlsShared.h"
#include "forms/NorvaneSkinFrame.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/win/ShellApi.h"

namespace kx {

// Two clickable controls, a text label and a picture, that pass their URL to the shell through
// links::OpenAddress. The label's hover handlers only switch FMouseIn and repaint; DoDrawText then
// refreshes the skin data, and SelectLinkFont picks font and colour from the skin or from the
// label's own settings. DoDrawText serves both measuring and painting, so whatever changes the
// size of the text has to be applied in both.
KX_PUBLISHED(TkxSkinLinkLabel,
             Prop("GlowEffect", &TkxSkinLinkLabel::GlowEffect, &TkxSkinLinkLabel::SetGlowEffect),
             Prop("GlowSize", &TkxSkinLinkLabel::GlowSize, &TkxSkinLinkLabel::SetGlowSize),
             Prop("UseUnderLine", &TkxSkinLinkLabel::UseUnderLine, &TkxSkinLinkLabel::SetUseUnderLine),
             Prop("UseSkinFont", &TkxSkinLinkLabel::UseSkinFont, &TkxSkinLinkLabel::SetUseSkinFont),
             Prop("DefaultActiveFontColor", &TkxSkinLinkLabel::DefaultActiveFontColor,
                  &TkxSkinLinkLabel::SetDefaultActiveFontColor),
             Prop("URL", &TkxSkinLinkLabel::URL, &TkxSkinLinkLabel::SetURL),
             Prop("DefaultFont", &TkxSkinLinkLabel::DefaultFont, &TkxSkinLinkLabel::SetDefaultFont),
             Prop("SkinData", &TkxSkinLinkLabel::SkinData, &TkxSkinLinkLabel::SetSkinData),
             Prop("SkinDataName", &TkxSkinLinkLabel::SkinDataName, &TkxSkinLinkLabel::SetSkinDataName),
             Prop("Alignment", &TkxSkinLinkLabel::Alignment, &TkxSkinLinkLabel::SetAlignment).Default(taLeftJustify),
             Prop("AutoSize", &TkxSkinLinkLabel::AutoSize, &TkxSkinLinkLabel::SetAutoSize).Default(true),
             Prop("FocusControl", &TkxSkinLinkLabel::FocusControl, &TkxSkinLinkLabel::SetFocusControl),
             Prop("ShowAccelChar", &TkxSkinLinkLabel::ShowAccelChar, &TkxSkinLinkLabel::SetShowAccelChar).Default(true),
             Prop("Layout", &TkxSkinLinkLabel::Layout, &TkxSkinLinkLabel::SetLayout).Default(tlTop),
             Prop("WordWrap", &TkxSkinLinkLabel::WordWrap, &TkxSkinLinkLabel::SetWordWrap).Default(false));
KX_PUBLISHED(TkxSkinLinkImage, Prop("URL", &TkxSkinLinkImage::URL, &TkxSkinLinkImage::SetURL));
KX_REGISTER_CLASSES(TkxSkinLinkLabel, TkxSkinLinkImage)

namespace {
// The constant exists only for its initialiser, which registers the label's hook during static
// initialisation, before the program creates its controls.
const bool kxLinkLabelWalkEntry = [] {
    RegisterSkinWalkClass(kxwcLinkLabel, SkinWalkHookOf<TkxSkinLinkLabel>());
    return true;
}();
} // namespace

// An empty address returns false silently, while a failed launch also beeps. ShellExecute reports
// success with a value above 32; a result of 2, file not found, therefore beeps and gives false.
bool links::OpenAddress(const String& Address) {
    if (Address.empty()) return false;
    const HINSTANCE r = ShellExecute(nullptr, "open", Address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (ShellExecuteResult(r) > 32) return true;
    MessageBeep(MB_OK);
    return false;
}

// ---------------------------------------------------------------------------
// TkxSkinLinkLabel

KX_BEGIN_MESSAGE_MAP(TkxSkinLinkLabel)
KX_END_MESSAGE_MAP

TkxSkinLinkLabel::TkxSkinLinkLabel(TComponent* AOwner) : TkxStdLabelSkin<TCustomLabel>(AOwner) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetStyle({fsUnderline});
    SetTransparent(true);
    // The default font must be complete before this copy, since later changes to it do not reach
    // Font().
    Font()->Assign(FDefaultFont.get());
    SetCursor(crHandPoint);
}

void TkxSkinLinkLabel::SetGlowEffect(bool Value) {
    FGlowEffect = Value;
    Invalidate();
}

void TkxSkinLinkLabel::SetGlowSize(Integer Value) {
    FGlowSize = Value;
    Invalidate();
}

void TkxSkinLinkLabel::SetUseUnderLine(bool Value) {
    if (Value == FUseUnderLine) return;
    FUseUnderLine = Value;
    Repaint();
}

void TkxSkinLinkLabel::SetDefaultActiveFontColor(TColor Value) {
    FDefaultActiveFontColor = Value;
    Invalidate();
}

void TkxSkinLinkLabel::SetSkinData(TkxSkinData* Value) {
    // Passing null goes on to ChangeSkinData whatever Set returns, so the label reads its skin
    // state again and repaints.
    if (FSD.Set(Value) || !Value) ChangeSkinData();
}

void TkxSkinLinkLabel::ChangeSkinData() {
    GetSkinData();
    Repaint();
}

void TkxSkinLinkLabel::MouseEnter() {
    TkxStdLabelSkin<TCustomLabel>::MouseEnter();
    // The hot state is not entered at design time, so the label keeps its normal look in the form
    // designer.
    if (Designing()) return;
    FMouseIn = true;
    Repaint();
}

void TkxSkinLinkLabel::MouseLeave() {
    TkxStdLabelSkin<TCustomLabel>::MouseLeave();
    if (Designing()) return;
    FMouseIn = false;
    Repaint();
}

void TkxSkinLinkLabel::Click() {
    TkxStdLabelSkin<TCustomLabel>::Click();
    // The inherited click runs first, so an OnClick handler can still change the URL before it is
    // read here.
    links::OpenAddress(FURL);
}

// Sets up the canvas font but only returns the colour, because the caller draws disabled text in
// other colours. An FIndex of -1 means the skin has no entry for the label.
TColor TkxSkinLinkLabel::SelectLinkFont(TCanvas* C) {
    TFont* f = C->Font();
    if (FIndex == -1) {
        f->Assign(FUseSkinFont ? FDefaultFont.get() : Font());
        ApplyCharSet(f, FSD, FDefaultFont.get());
        return FMouseIn ? FDefaultActiveFontColor : f->Color();
    }
    if (FUseSkinFont) {
        f->SetName(FontName);
        f->SetStyle(FontStyle);
        f->SetHeight(FontHeight);
    } else {
        f->Assign(Font());
    }
    // Comes after the font is filled, as Assign would overwrite the character set.
    ApplyCharSet(f, FSD, FDefaultFont.get());
    // With the glow effect on, the active colour goes to the halo, so the hot text itself keeps
    // its normal colour.
    return FMouseIn && !FGlowEffect ? ActiveFontColor : FontColor;
}

void TkxSkinLinkLabel::DoDrawText(TRect& Rect, UINT Flags) {
    // Must run before SelectLinkFont, which relies on FIndex and the skin's font fields.
    GetSkinData();
    String text = GetLabelText();
    // An empty caption, or a lone accelerator mark that draws nothing, is measured as if it held a
    // space, so an auto-sized label keeps the height of a line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar() && text == "&"))) text += " ";
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas* C = Canvas();
    const TColor colour = SelectLinkFont(C);
    const bool skinned = FIndex != -1;
    TFontStyles style = C->Font()->Style();
    // The condition covers both tests: only a disabled label without a skin ignores FUseUnderLine
    // and is always underlined.
    const bool underline = Enabled() || skinned ? FUseUnderLine : true;
    if (underline) style.Include(fsUnderline);
    else style.Exclude(fsUnderline);
    C->Font()->SetStyle(style);
    C->Brush()->SetStyle(bsClear);
    if (Flags & DT_CALCRECT) {
        // The measure is handed back with the glow's drop, so that auto
        // size fits the text where it is drawn.
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        DrawText(C->Handle(), text, -1, &Rect, Flags);
        // Matches the downward shift used for painting: text measured to a bottom of 16 with a
        // glow size of 10 gives 26, and is later drawn from 10 to 26.
        if (FGlowEffect) Rect.Bottom += FGlowSize;
        return;
    }
    TRect r = Rect;
    if (FGlowEffect) r = r.Offset(0, FGlowSize);
    if (Enabled()) {
        C->Font()->SetColor(colour);
        if (FMouseIn && FGlowEffect) {
            const TColor glow = skinned ? ActiveFontColor : FDefaultActiveFontColor;
            DrawEffectText2(C, r, text, Flags, 0, glow, FGlowSize);
            return;
        }
        // Brings the font colour and clear brush just set into the device context before GDI draws
        // through the raw handle.
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        DrawText(C->Handle(), text, -1, &r, Flags);
        return;
    }
    // Disabled text looks engraved: a light copy one pixel right and down, then the dark text over
    // it. In the other order the light copy would cover parts of the dark one.
    TRect lit = r.Offset(1, 1);
    C->Font()->SetColor(skinned ? skinctrls::SkinBtnHighlight(FSD) : clBtnHighlight);
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(C->Handle(), text, -1, &lit, Flags);
    C->Font()->SetColor(skinned ? skinctrls::SkinBtnShadow(FSD) : clBtnShadow);
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(C->Handle(), text, -1, &r, Flags);
}

// ---------------------------------------------------------------------------
// TkxSkinLinkImage

TkxSkinLinkImage::TkxSkinLinkImage(TComponent* AOwner) : TImage(AOwner) { SetCursor(crHandPoint); }

void TkxSkinLinkImage::Click() {
    TImage::Click();
    // As with the label, the inherited click comes before the address is opened.
    links::OpenAddress(FURL);
}

} // namespace kx
