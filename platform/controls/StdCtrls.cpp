/*
 * Draws a text label without a window of its own and fits its size to the text. DoDrawText serves
 * both painting and measuring, so the two agree on prefix handling, font and reading direction.
 * Changes of text, font, wrapping or auto-sizing lead to AdjustBounds, which measures and sets new
 * bounds; Paint fills the background unless transparent, places the text vertically and draws it.
 */
#include "platform/controls/StdCtrls.h"

#include "platform/controls/Menus.h"

namespace kx {

// The custom label publishes nothing of its own: each label class chooses.
KX_PUBLISHED(TLabel,
             Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify),
             Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true),
             Prop("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl),
             Prop("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true),
             Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false),
             Prop("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop),
             Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false));

KX_REGISTER_CLASSES(TLabel)

KX_BEGIN_MESSAGE_MAP(TCustomLabel)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_END_MESSAGE_MAP

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + csOpaque + csReplicatable);
    // Set directly rather than through SetAutoSize, which would measure the text already during
    // construction.
    FAutoSize = true;
    SetBounds(0, 0, 65, 17);
}

UINT TCustomLabel::AlignmentFlag(TAlignment A) {
    switch (A) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Returns at once when auto-sizing was just turned off, so the label then keeps its present
    // size.
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) { ReplaceLink(FFocusControl, Value); }

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (Transparent() == Value) return;
    // The csOpaque style is the only store of this setting; Transparent() reads it back.
    SetControlStyle(Value ? ControlStyle() - csOpaque : ControlStyle() + csOpaque);
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    // The bounds may come out unchanged although the lines break differently, so a repaint is
    // requested in either case.
    Invalidate();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Without this CMDialogChar would go on using a control that has been removed.
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    // AdjustBounds does nothing during csReading and csLoading, so the size is brought up to date
    // here once the properties are in.
    AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    String text = GetLabelText();
    // An empty label still measures as one line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas* C = Canvas();
    C->SetFont(Font());
    HDC dc = C->Handle();
    // Measuring takes this path for a disabled label too, so the one-pixel highlight offset never
    // enters the size.
    if (Enabled() || (Flags & DT_CALCRECT)) {
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        DrawText(dc, text, -1, &Rect, Flags);
        return;
    }
    Rect = Rect.Offset(1, 1);
    C->Font()->SetColor(clBtnHighlight);
    // The font's colour was changed after the DC was fetched, so the canvas has to bring the DC up
    // to date before each DrawText.
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(dc, text, -1, &Rect, Flags);
    Rect = Rect.Offset(-1, -1);
    C->Font()->SetColor(clBtnShadow);
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(dc, text, -1, &Rect, Flags);
}

void TCustomLabel::Paint() {
    TCanvas* C = Canvas();
    if (!Transparent()) {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(ClientRect());
    }
    C->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    const UINT style = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | AlignmentFlag(FAlignment);
    if (FLayout != tlTop) {
        TRect calc = r;
        DoDrawText(calc, style | DT_CALCRECT);
        // With Height 40 and text 13 high the shift is 27: bottom layout moves the text down by
        // 27, centred layout by 13. The measuring ran on a copy, so r keeps the full client width
        // for alignment.
        const Integer shift = Height() - calc.Bottom;
        r = r.Offset(0, FLayout == tlBottom ? shift : shift / 2);
    }
    DoDrawText(r, style);
}

void TCustomLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !FAutoSize) return;
    // The present width goes in as the limit for word wrapping; DT_CALCRECT then replaces the
    // rectangle by the size the text needs.
    TRect r = ClientRect();
    MeasureOnScreen(Canvas(), [&] { DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0)); });
    Integer x = Left();
    TAlignment a = FAlignment;
    if (UseRightToLeftAlignment()) {
        if (a == taLeftJustify) a = taRightJustify;
        else if (a == taRightJustify) a = taLeftJustify;
    }
    // Left 10 and Width 65 shrinking to 40 give x = 35, so the right edge stays at 75. Centred
    // text keeps its left edge.
    if (a == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
    (void)Message;
    // New text of the same size would leave the bounds alone, so the repaint cannot depend on
    // AdjustBounds.
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
    InheritedMessage<TCustomLabel>(Message);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TWMKey& Message) {
    if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Message.CharCode(), Caption()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        // Marks the key as handled; when a condition fails the result is left as it came.
        Message.Message.Result = 1;
    }
}

} // namespace kx
