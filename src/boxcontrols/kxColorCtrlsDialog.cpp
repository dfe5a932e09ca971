// The skinned colour dialog: its form, its controls and keeping them in step.
#include "boxcontrols/kxColorCtrlsDialog.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "forms/NorvaneDialogForm.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"
#include "skindata/kxconst.h"

namespace kx {

// Runs a modal colour picker whose form lives only as long as one call of Execute. Execute makes
// the form, has BuildForm fill it, draws the palette, writes the start colour into the controls
// and, on OK, copies the result back into the component. While the form is open, a change in a
// grid, a number field or the palette is carried to the other views by the change handlers, with
// the swatch holding the colour that OK will take. Three flags, RGBStopCheck, HSLStopCheck and
// FromPalette, stop a view that is being written from answering back. The handlers also test the
// control pointers for null, which covers the time while the form is being built and after
// ClearControls.
KX_PUBLISHED(TkxSkinColorDialog,
             Prop("GroupBoxTransparentMode", &TkxSkinColorDialog::GroupBoxTransparentMode,
                  &TkxSkinColorDialog::SetGroupBoxTransparentMode)
                 .NoDefault(),
             Prop("Color", &TkxSkinColorDialog::Color, &TkxSkinColorDialog::SetColor).NoDefault(),
             Prop("Caption", &TkxSkinColorDialog::Caption, &TkxSkinColorDialog::SetCaption).NoDefault(),
             Prop("AlphaBlend", &TkxSkinColorDialog::AlphaBlend, &TkxSkinColorDialog::SetAlphaBlend).NoDefault(),
             Prop("AlphaBlendValue", &TkxSkinColorDialog::AlphaBlendValue, &TkxSkinColorDialog::SetAlphaBlendValue)
                 .NoDefault(),
             Prop("AlphaBlendAnimation", &TkxSkinColorDialog::AlphaBlendAnimation,
                  &TkxSkinColorDialog::SetAlphaBlendAnimation)
                 .NoDefault(),
             Prop("SkinData", &TkxSkinColorDialog::SkinData, &TkxSkinColorDialog::SetSkinData),
             Prop("CtrlSkinData", &TkxSkinColorDialog::CtrlSkinData, &TkxSkinColorDialog::SetCtrlSkinData),
             Prop("ButtonSkinDataName", &TkxSkinColorDialog::ButtonSkinDataName,
                  &TkxSkinColorDialog::SetButtonSkinDataName)
                 .NoDefault(),
             Prop("LabelSkinDataName", &TkxSkinColorDialog::LabelSkinDataName,
                  &TkxSkinColorDialog::SetLabelSkinDataName)
                 .NoDefault(),
             Prop("EditSkinDataName", &TkxSkinColorDialog::EditSkinDataName,
                  &TkxSkinColorDialog::SetEditSkinDataName)
                 .NoDefault(),
             Prop("DefaultLabelFont", &TkxSkinColorDialog::DefaultLabelFont,
                  &TkxSkinColorDialog::SetDefaultLabelFont),
             Prop("DefaultButtonFont", &TkxSkinColorDialog::DefaultButtonFont,
                  &TkxSkinColorDialog::SetDefaultButtonFont),
             Prop("DefaultEditFont", &TkxSkinColorDialog::DefaultEditFont, &TkxSkinColorDialog::SetDefaultEditFont),
             Prop("UseSkinFont", &TkxSkinColorDialog::UseSkinFont, &TkxSkinColorDialog::SetUseSkinFont).NoDefault());

KX_REGISTER_CLASSES(TkxSkinColorDialog)

namespace {

// Keeps the low byte of each part, so a value outside 0..255 wraps instead of being clamped: 300
// becomes 44. Red lands in the lowest byte, so Packed(1, 2, 3) is 0x030201.
TColor Packed(Integer R, Integer G, Integer B) { return TColor(RGB(Byte(R & 0xFF), Byte(G & 0xFF), Byte(B & 0xFF))); }

} // namespace

TkxSkinColorDialog::TkxSkinColorDialog(TComponent* AOwner)
    : TComponent(AOwner), FDefaultLabelFont(NewDialogFont()), FDefaultEditFont(NewDialogFont()),
      FDefaultButtonFont(NewDialogFont()) {
    FSD.ShareNoticeWith(FCtrlFSD);
    // Slots that have not been filled yet show as white.
    CustomColorValues.fill(RGB(0xFF, 0xFF, 0xFF));
}

TkxSkinColorDialog::~TkxSkinColorDialog() = default;

// Both links are told, because SkinData and CtrlSkinData can be two different components.
void TkxSkinColorDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
    FCtrlFSD.Notify(AComponent, Operation);
}

String TkxSkinColorDialog::Text(const char* Key, const char* Default) const {
    return DialogText(FCtrlFSD, Key, Default);
}

// Only forgets the pointers and frees nothing; the caller deletes the form. A handler that runs
// after this finds null and returns. A new control field must be added here too, or it would still
// point at a freed control after Execute.
void TkxSkinColorDialog::ClearControls() {
    DialogForm = nullptr;
    ColorGrid = nullptr;
    CustomColorGrid = nullptr;
    OkButton = CancelButton = AddCustomColorButton = nullptr;
    ColorViewer = nullptr;
    REdit = GEdit = BEdit = HEdit = SEdit = LEdit = nullptr;
    RLabel = GLabel = BLabel = HLabel = SLabel = LLabel = nullptr;
    PalettePanel = nullptr;
    PaletteImage = nullptr;
    ClickImg = pczNone;
}

// Places everything from the edges of controls already made, so the order of creation matters: the
// left column first, then the palette, the fields below it, the swatch and the buttons. The client
// height is set last, from the bottom of the button row.
void TkxSkinColorDialog::BuildForm() {
    TForm* f = DialogForm;
    TkxSkinData* ctrl = FCtrlFSD;
    f->SetClientWidth(378);

    auto grid = [&](TkxColorCellsPanel* g, Integer top, Integer h, const char* key, const char* def) {
        g->SetParent(f);
        g->SetBounds(5, top, 167, h);
        g->SetTransparentMode(FGroupBoxTransparentMode);
        g->SetCaptionMode(true);
        g->SetSkinDataName("groupbox");
        g->SetSkinData(ctrl);
        g->SetCaption(Text(key, def));
    };
    ColorGrid = new TkxSkinColorGrid(f);
    ColorGrid->SetBorderStyle(bvNone);
    // 8 rows of 6 columns hold exactly the 48 basic colours.
    ColorGrid->SetRowCount(8);
    ColorGrid->SetColCount(6);
    grid(ColorGrid, 5, 195, "COLORGRID_CAP", KX_COLORGRID_CAP);
    ColorGrid->OnChange = [this](TObject* s) { ColorGridChange(s); };
    // The top grid ends at 5 + 195 = 200, level with the bottom of the palette, so the custom grid
    // and the first row of fields can both start at y0 + 10.
    const Integer y0 = ColorGrid->Top() + ColorGrid->Height();

    CustomColorGrid = new TkxSkinCustomColorGrid(f);
    grid(CustomColorGrid, y0 + 10, 68, "CUSTOMCOLORGRID_CAP", KX_CUSTOMCOLORGRID_CAP);
    CustomColorGrid->OnChange = [this](TObject* s) { CustomColorGridChange(s); };
    // The grid works on the colours and count of the last accepted run, so the next colour added
    // goes into the slot after the last one filled.
    CustomColorGrid->CustomColorValues = CustomColorValues;
    CustomColorGrid->FColorsCount = CustomColorValuesCount;

    PalettePanel = new TkxEmptyControl(f);
    PalettePanel->SetParent(f);
    PalettePanel->SetBounds(ColorGrid->Left() + ColorGrid->Width() + 5, 5, palette::kSize, palette::kSize);
    PaletteImage = new TImage(f);
    PaletteImage->SetParent(PalettePanel);
    PaletteImage->SetBounds(0, 0, palette::kSize, palette::kSize);
    {
        TBitmap b;
        // The palette drawing needs 32-bit pixels. The bitmap has no palette on it until Execute
        // calls InitPalette.
        b.SetPixelFormat(pf32bit);
        b.SetSize(palette::kSize, palette::kSize);
        PaletteImage->Picture()->SetBitmap(&b);
    }
    PaletteImage->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
        PaletteMouseDown(s, b, sh, x, y);
    };
    PaletteImage->OnMouseMove = [this](TObject* s, TShiftState sh, Integer x, Integer y) {
        PaletteMouseMove(s, sh, x, y);
    };
    PaletteImage->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
        PaletteMouseUp(s, b, sh, x, y);
    };
    // Both come out as 0 while the image is exactly kSize wide: (195 - 195) / 2.
    PosCircle = PosCar = (PaletteImage->Width() - palette::kSize) / 2;

    const Integer panelLeft = PalettePanel->Left();
    auto label = [&](Integer left, Integer top, const char* text) {
        auto* l = new TkxSkinStdLabel(f);
        l->SetParent(f);
        l->SetLeft(left);
        l->SetTop(top);
        l->SetDefaultFont(FDefaultLabelFont.get());
        l->SetUseSkinFont(FUseSkinFont);
        l->SetSkinData(ctrl);
        l->SetCaption(text);
        return l;
    };
    // The fields belong to the form, so that they go with it.
    // Each field's track bar drops down to its left, so that it stays over
    // the form, and is as wide as its range needs for a usable step.
    auto edit = [&](Integer left, Integer top, Integer max, Integer barWidth,
                    void (TkxSkinColorDialog::*change)(TObject*)) {
        auto* e = new TkxColorDialogEdit(f);
        e->SetParent(f);
        e->SetBounds(left, top, 50, 21);
        e->SetPopupKind(tbpLeft);
        e->SetJumpWhenClick(true);
        e->SetTrackBarWidth(barWidth);
        e->SetMinValue(0);
        e->SetMaxValue(max);
        e->SetValue(0);
        e->SetSkinData(ctrl);
        // Its window now, after the skin (which may make it again), so that
        // the values Execute writes report their change.
        e->HandleNeeded();
        // Attached last, so that setting the range and the first value above cannot reach the
        // handler. Later changes still do nothing until the last field and the swatch exist, as
        // the handlers check for all of them.
        e->OnChange = [this, change](TObject* s) { (this->*change)(s); };
        return e;
    };
    auto bottom = [](TControl* c) { return c->Top() + c->Height(); };
    auto right = [](TControl* c) { return c->Left() + c->Width(); };

    RLabel = label(panelLeft, y0 + 12, "R:");
    REdit = edit(right(RLabel) + 5, y0 + 10, 255, 200, &TkxSkinColorDialog::RGBEditChange);
    GLabel = label(panelLeft, bottom(REdit) + 12, "G:");
    // Lined up with REdit, not with its own label, so the fields form a straight column however
    // wide each letter is.
    GEdit = edit(REdit->Left(), bottom(REdit) + 10, 255, 200, &TkxSkinColorDialog::RGBEditChange);
    BLabel = label(panelLeft, bottom(GEdit) + 12, "B:");
    BEdit = edit(REdit->Left(), bottom(GEdit) + 10, 255, 200, &TkxSkinColorDialog::RGBEditChange);
    HLabel = label(right(REdit) + 5, y0 + 12, "H:");
    // Hue stops at 359, since 360 would be the same angle as 0; saturation and lightness run to
    // 100.
    HEdit = edit(right(HLabel) + 5, y0 + 10, 359, 250, &TkxSkinColorDialog::HSLEditChange);
    SLabel = label(right(REdit) + 5, bottom(HEdit) + 12, "S:");
    SEdit = edit(HEdit->Left(), bottom(HEdit) + 10, 100, 120, &TkxSkinColorDialog::HSLEditChange);
    LLabel = label(right(REdit) + 5, bottom(SEdit) + 12, "L:");
    LEdit = edit(HEdit->Left(), bottom(SEdit) + 10, 100, 120, &TkxSkinColorDialog::HSLEditChange);

    ColorViewer = new TkxColorViewer(f);
    ColorViewer->SetParent(f);
    // The swatch is a square filling the width left between the H field and the palette's right
    // edge. With the palette ending at 372 and HEdit at 320, w is 372 - 325 = 47.
    const Integer w = right(PalettePanel) - (right(HEdit) + 5);
    ColorViewer->SetBounds(right(HEdit) + 5, bottom(PalettePanel) + 10, w, w);

    const Integer t = bottom(LEdit) + 15;
    auto button = [&](Integer left, Integer width, const char* key, const char* def) {
        auto* b = new TkxSkinButton(f);
        b->SetParent(f);
        b->SetDefaultFont(FDefaultButtonFont.get());
        b->SetUseSkinFont(FUseSkinFont);
        b->SetCaption(Text(key, def));
        b->SetBounds(left, t, width, 25);
        b->SetDefaultHeight(25);
        b->SetSkinDataName(FButtonSkinDataName);
        b->SetSkinData(ctrl);
        return b;
    };
    OkButton = button(5, 70, "MSG_BTN_OK", KX_MSG_BTN_OK);
    OkButton->SetModalResult(mrOk);
    OkButton->SetDefault(true);
    CancelButton = button(90, 70, "MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    AddCustomColorButton =
        button(panelLeft, PalettePanel->Width(), "ADDCUSTOMCOLORBUTTON_CAP", KX_ADDCUSTOMCOLORBUTTON_CAP);
    AddCustomColorButton->OnClick = [this](TObject* s) { AddCustomColorButtonClick(s); };

    f->SetClientHeight(bottom(AddCustomColorButton) + 10);
}

bool TkxSkinColorDialog::Execute() {
    DialogForm = new TForm(Application(), 0);
    // Every field lets go before the form and its controls are freed, so
    // that nothing the freeing runs reaches a control half gone.
    TScopeExit freed([this] {
        // Kept in a local because ClearControls sets DialogForm to null before the delete.
        TForm* form = DialogForm;
        ClearControls();
        delete form;
    });
    TForm* f = DialogForm;
    // The window first, so that the client size is measured inside the
    // skin's frame and the fields report their changes from the start.
    SetUpDialogWindow(f, {.Caption = FCaption,
                          .Frame = {FSD, FCtrlFSD, FAlphaBlend, FAlphaBlendValue, FAlphaBlendAnimation}});

    BuildForm();
    // The component outlives the form, so what the last run left in the palette colour and the
    // flags is cleared before any value is written.
    PaletteColor = TPaletteColor{};
    RGBStopCheck = HSLStopCheck = FromPalette = false;
    InitPalette();

    ColorViewer->SetColorValue(FColor);
    // A basic colour fires OnChange here and fills the fields through TakeGridColor. Another
    // colour is only kept by the grid, so the fields are written below in either case.
    ColorGrid->SetColorValue(FColor);
    Byte r, g, b;
    SplitRGB(FColor, r, g, b);
    // Each write that reports a change runs RGBEditChange with the fields as they then stand.
    // Starting from zeros, the swatch passes through (r, 0, 0) and (r, g, 0) and is right only
    // after the last write.
    REdit->SetValue(r);
    GEdit->SetValue(g);
    BEdit->SetValue(b);

    KeepDialogClientSize(f);
    // Any other result leaves Color as it was and drops the custom colours added in this run.
    if (f->ShowModal() != mrOk) return false;
    // Must be read before returning, as leaving the function frees the controls.
    FColor = ColorViewer->ColorValue();
    CustomColorValues = CustomColorGrid->CustomColorValues;
    CustomColorValuesCount = CustomColorGrid->FColorsCount;
    return true;
}

// ---- keeping the views in step ----

void TkxSkinColorDialog::PaletteFollows(TColor Color) {
    // While ChangeEdits is writing, the colour came from the palette, so it must not be set there
    // again.
    if (FromPalette) return;
    Byte r, g, b;
    SplitRGB(Color, r, g, b);
    // DrawCursor is called while PaletteColor still holds the old colour, DrawPalette once it
    // holds the new one; keep this order.
    DrawCursor();
    PaletteColor.SetRGB(TRGB{r, g, b});
    DrawPalette();
}

// Carries R, G, B to the swatch, the H, S, L fields and the palette. HSLStopCheck keeps the three
// writes from running HSLEditChange, which would compute R, G, B back from rounded, half-written
// values and alter what the user entered.
void TkxSkinColorDialog::RGBEditChange(TObject*) {
    if (RGBStopCheck || !REdit || !GEdit || !BEdit || !HEdit || !SEdit || !LEdit || !ColorViewer) return;
    const TColor c = Packed(REdit->Value(), GEdit->Value(), BEdit->Value());
    ColorViewer->SetColorValue(c);
    {
        TScopedValue<bool> quiet(HSLStopCheck, true);
        Byte r, g, b;
        SplitRGB(c, r, g, b);
        // The hue goes in with the value now shown, so it stays if the conversion leaves it alone,
        // as a grey has no hue of its own.
        Integer h = HEdit->Value(), s = 0, v = 0;
        RGBToHSV(r, g, b, h, s, v);
        HEdit->SetValue(h);
        SEdit->SetValue(s);
        LEdit->SetValue(v);
        PaletteFollows(c);
    }
}

// The mirror of RGBEditChange. RGBStopCheck matters because the way back can lose information:
// with L at 0 every hue gives black, and H could not be recovered from it.
void TkxSkinColorDialog::HSLEditChange(TObject*) {
    if (HSLStopCheck || !REdit || !GEdit || !BEdit || !HEdit || !SEdit || !LEdit || !ColorViewer) return;
    Byte r, g, b;
    HSVToRGB(HEdit->Value(), SEdit->Value(), LEdit->Value(), r, g, b);
    const TColor c = Packed(r, g, b);
    ColorViewer->SetColorValue(c);
    {
        TScopedValue<bool> quiet(RGBStopCheck, true);
        REdit->SetValue(r);
        GEdit->SetValue(g);
        BEdit->SetValue(b);
        PaletteFollows(c);
    }
}

// With both handlers silenced, nothing else updates the swatch and the palette, so this sets them
// itself, once, with the complete colour. It writes to neither grid, so a click in one leaves the
// mark in the other as it was.
void TkxSkinColorDialog::TakeGridColor(TColor Color) {
    if (!REdit || !GEdit || !BEdit || !HEdit || !SEdit || !LEdit || !ColorViewer) return;
    // The grid's colour is written into both rows of fields; neither row's
    // own change runs meanwhile, and both run again afterwards.
    TScopedValue<bool> quietRGB(RGBStopCheck, true);
    TScopedValue<bool> quietHSL(HSLStopCheck, true);
    Byte r, g, b;
    SplitRGB(Color, r, g, b);
    REdit->SetValue(r);
    GEdit->SetValue(g);
    BEdit->SetValue(b);
    ColorViewer->SetColorValue(Color);
    Integer h = HEdit->Value(), s = 0, v = 0;
    RGBToHSV(r, g, b, h, s, v);
    HEdit->SetValue(h);
    SEdit->SetValue(s);
    LEdit->SetValue(v);
    PaletteFollows(Color);
}

void TkxSkinColorDialog::ColorGridChange(TObject*) {
    if (ColorGrid) TakeGridColor(ColorGrid->ColorValue());
}

void TkxSkinColorDialog::CustomColorGridChange(TObject*) {
    if (CustomColorGrid) TakeGridColor(CustomColorGrid->ColorValue());
}

// Sends the palette's colour to the fields; RGBEditChange then updates H, S, L and the swatch. The
// fields are written one by one, so going from (10, 20, 30) to (40, 50, 60) the handler first sees
// (40, 20, 30). FromPalette keeps that mixture out of PaletteColor, which the next lines still
// read.
void TkxSkinColorDialog::ChangeEdits() {
    if (!REdit || !GEdit || !BEdit) return;
    TScopedValue<bool> fromPalette(FromPalette, true);
    REdit->SetValue(PaletteColor.FRGB.R);
    GEdit->SetValue(PaletteColor.FRGB.G);
    BEdit->SetValue(PaletteColor.FRGB.B);
}

void TkxSkinColorDialog::AddCustomColorButtonClick(TObject*) {
    // The colour goes into the grid only; the component takes it over when the dialog is closed
    // with OK.
    if (CustomColorGrid && ColorViewer) CustomColorGrid->AddColor(ColorViewer->ColorValue());
}

} // namespace kx
