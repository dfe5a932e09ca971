// The skinned speed button: what it adds to the buttons' core (flat mode
// with its temporary transparency, the hidden caption and its two widths,
// the accelerator without focus).
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"

namespace kx {

// Builds a flat or raised tool button on top of TkxSkinButtonCore. The flat look rests on one
// style flag, csOpaque: SetFlat, Loaded, PressStateChanged and the two mouse handlers switch it
// through SetTempTransparent, while FFlat itself keeps the property's value. Paint then picks
// between the bare content and the whole button face, depending on the skin record, the pointer
// and the pressed state. An accelerator key reaches ButtonClick straight from CMDialogChar, with
// no press or release.
KX_PUBLISHED(TkxSkinSpeedButton,
             Prop("WidthWithCaption", &TkxSkinSpeedButton::WidthWithCaption, &TkxSkinSpeedButton::SetWidthWithCaption),
             Prop("WidthWithoutCaption", &TkxSkinSpeedButton::WidthWithoutCaption,
                  &TkxSkinSpeedButton::SetWidthWithoutCaption),
             Prop("ImageIndex", &TkxSkinSpeedButton::ImageIndex, &TkxSkinSpeedButton::SetImageIndex),
             Prop("Flat", &TkxSkinSpeedButton::Flat, &TkxSkinSpeedButton::SetFlat),
             Prop("GroupIndex", &TkxSkinSpeedButton::GroupIndex, &TkxSkinSpeedButton::SetGroupIndex),
             Prop("ShowCaption", &TkxSkinSpeedButton::ShowCaption, &TkxSkinSpeedButton::SetShowCaption));

KX_REGISTER_CLASSES(TkxSkinSpeedButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinSpeedButton)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_END_MESSAGE_MAP

TkxSkinSpeedButton::TkxSkinSpeedButton(TComponent* AOwner) : TkxSkinButtonCore(AOwner) {
    // Clicks come from the button's own press and release handling.
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    FSD.Name = "toolbutton";
    FImageIndex = 0;
    SetBounds(Left(), Top(), 25, 25);
}

TkxSkinSpeedButton::~TkxSkinSpeedButton() = default;

// ---- properties ----

// Without a list of its own or of a tool bar the index shows nothing yet.
void TkxSkinSpeedButton::SetImageIndex(Integer Value) {
    if (ImageList() || skinctrls::InToolBar(this)) FImageList.SetIndex(FImageIndex, Value);
    else FImageIndex = Value;
}

void TkxSkinSpeedButton::SetFlat(bool Value) {
    // There is no test for an unchanged value, so setting the same value again also resets the
    // temporary opacity.
    FFlat = Value;
    SetTempTransparent(Value);
    Repaint();
}

void TkxSkinSpeedButton::SetTempTransparent(bool Value) {
    TControlStyle style = ControlStyle();
    if (Value) style.Exclude(csOpaque);
    else style.Include(csOpaque);
    SetControlStyle(style);
}

void TkxSkinSpeedButton::Loaded() {
    TkxSkinButtonCore::Loaded();
    // SetFlat takes no account of FDown, so a flat button loaded in the down state would be left
    // transparent. It is turned opaque here, once the properties are in.
    if (FFlat && IsTransparent() && FDown) SetTempTransparent(false);
}

void TkxSkinSpeedButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    // Both widths must be set for the button to resize. With 80 and 25, hiding the caption makes
    // it 25 wide; with 80 and 0 the width stays and only the face is redrawn.
    if (FWidthWithCaption > 0 && FWidthWithoutCaption > 0)
        SetWidth(Value ? FWidthWithCaption : FWidthWithoutCaption);
    else Repaint();
}

TColor TkxSkinSpeedButton::IdleFrameColor() const { return Darker(clBtnFace, 15); }

// An idle flat button lets the parent show through again.
void TkxSkinSpeedButton::PressStateChanged() {
    // While the pointer is still over the button nothing happens here; CMMouseLeave restores the
    // transparency later.
    if (FFlat && !IsTransparent() && !FDown && !FMouseIn && !Designing()) SetTempTransparent(true);
}

// ---- mouse ----

// A flat button is opaque while the pointer is over it, so that its face
// stands on its own; held and dragged off it shows the parent again.
void TkxSkinSpeedButton::CMMouseEnter(TMessage& Message) {
    // A nonzero LParam means that a child control passed the message up, so it isn't about this
    // button. The flag changes before the core runs, so that a repaint started there finds the new
    // opacity.
    if (Message.LParam == 0 && !Designing() && Enabled() && Reacts() && FFlat) SetTempTransparent(false);
    TkxSkinButtonCore::CMMouseEnter(Message);
}

void TkxSkinSpeedButton::CMMouseLeave(TMessage& Message) {
    if (Message.LParam == 0 && !Designing() && Enabled() && Reacts() && FFlat) SetTempTransparent(true);
    TkxSkinButtonCore::CMMouseLeave(Message);
}

void TkxSkinSpeedButton::CMDialogChar(TMessage& Message) {
    // The parent must be showing too, or a button on a hidden page would answer the key. Result 1
    // reports the character as used; otherwise the message goes on to the inherited handler.
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
        Parent()->Showing()) {
        ButtonClick();
        Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinSpeedButton>(Message);
}

// ---- painting ----

void TkxSkinSpeedButton::PaintFlatContent() {
    TCanvas* C = Canvas();
    // Without a skin record the content gets the whole client area; with one it is kept inside
    // NewClRect.
    if (FIndex == -1) {
        SetButtonFont(C, FDown, FMouseIn, false);
        PaintContent(C, Rect(0, 0, Width(), Height()), FDown, FMouseIn);
        return;
    }
    TFont* f = C->Font();
    if (FUseSkinFont) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(FDefaultFont.get());
    }
    // The skin may carry no colour table, and then the system colours stand in. A disabled button
    // takes the shadow colour whatever FUseSkinFontColor says.
    const TkxSkinColors* colors = FSD->FSkinColors.get();
    if (!Enabled()) f->SetColor(colors ? colors->FcBtnShadow : clBtnShadow);
    else if (FUseSkinFontColor) f->SetColor(colors ? colors->FcBtnText : clBtnText);
    else f->SetColor(FDefaultFont->Color());
    ApplyCharSet(f, FSD);
    PaintContent(C, NewClRect, FDown, FMouseIn);
}

void TkxSkinSpeedButton::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    const bool active = ShowsPressed() || FMouseIn;
    if (FIndex == -1) {
        if (FFlat && !active) PaintFlatContent();
        else PaintControlImage();
        return;
    }
    // Only a grouped button that is down keeps its face without the pointer. With GroupIndex 0, a
    // flat button held and dragged off shows bare content; with GroupIndex 1 and down, it gets the
    // full image.
    if (FFlat && !FMouseIn && !(FDown && FGroupIndex != 0)) {
        Integer w = Width(), h = Height();
        // The adjusted w and h are dropped. The call counts for what it leaves in the button
        // before PaintFlatContent reads NewClRect.
        CalcSize(w, h);
        PaintFlatContent();
        return;
    }
    PaintButtonImage();
}

} // namespace kx
