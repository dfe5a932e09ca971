/*
 * Lets the user edit a copy of a font in a modal window and takes the copy over when the window
 * closes with OK. The working copy is the font of the sample label: Execute loads the component's
 * font into it, the form's handlers change it directly, and the sample text shows the result at
 * once. Size and height are two views of one value, so changing one refreshes the other with its
 * event held back. The form's constructor makes most of the controls, while Execute adds the font
 * name box, hands out the skins, fills the controls and sizes the window. On any result but OK the
 * component's font stays as it was.
 */
#include "dialogs/kxDialogsFont.h"

#include <algorithm>

#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/SkinBoxCtrlsFontBoxes.h"
#include "boxcontrols/SkinBoxCtrlsSpinEdit.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsPanel.h"
#include "excontrols/kxColorCtrls.h"
#include "forms/Norvane.h"
#include "graphics/kxpngimagelist.h"
#include "menus/SkinMenus.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Resources.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/kxconst.h"

namespace kx {

namespace {

// Runs Do with Event held back.
template <class Fn>
void Quietly(TNotifyEvent& Event, Fn&& Do) {
    // The event is emptied explicitly, since a moved-from object need not be empty. The scope exit
    // puts it back even when Do throws; a handler that Do itself assigned would be overwritten.
    TNotifyEvent held = std::move(Event);
    Event = nullptr;
    TScopeExit back([&] { Event = std::move(held); });
    Do();
}

// A style picture of the package; an image left empty when it is missing.
void AddPackagePng(TkxPngImageList* List, const char* Name) {
    // The item is added before the picture is looked up, so a missing picture leaves a blank entry
    // and the ones after it keep their indexes.
    auto* item = static_cast<TkxPngImageItem*>(List->PngImages()->Add());
    const std::vector<Byte>* bytes = FindNamedResource(Name);
    if (!bytes) return;
    TBytesStream s(*bytes);
    TkxPngImage png;
    png.LoadFromStream(s);
    item->SetPngImage(&png);
}

} // namespace

// Makes every control but the font name box, with the form as owner, so freeing the form frees
// them all. The controls get no skin and no font values here; Execute supplies both, and it must
// set FontNameBox before showing the form.
TkxFontDlgForm::TkxFontDlgForm(TComponent* AOwner, TkxSkinData* ACtrlSkinData, bool AShowScript,
                               TCustomImageList* AButtonsImageList)
    : TForm(AOwner, 0) {
    // The script row is 45 high, and everything below it moves down by that: the sample panel from
    // 165 to 210, the OK and Cancel buttons from 235 to 280.
    const Integer dy = AShowScript ? 45 : 0;
    NRV = NewDialogWindow(this, std::nullopt);
    PngImgList = new TkxPngImageList(this);
    PngImgList->SetPngWidth(16);
    PngImgList->SetPngHeight(16);
    // The order fixes the image indexes 0 to 3 and must match the table of style buttons further
    // down.
    for (const char* name : {"KX_BOLD_PNG", "KX_ITALIC_PNG", "KX_UNDERLINE_PNG", "KX_STRIKEOUT_PNG"})
        AddPackagePng(PngImgList, name);

    auto text = [ACtrlSkinData](const char* Key, const char* Default) { return DialogText(ACtrlSkinData, Key, Default); };
    auto label = [&](Integer X, Integer Y, const char* Key, const char* Default) {
        auto* l = new TkxSkinStdLabel(this);
        l->SetParent(this);
        l->SetLeft(X);
        l->SetTop(Y);
        l->SetAutoSize(true);
        l->SetCaption(text(Key, Default));
        return l;
    };
    FontNameLabel = label(10, 3, "FONTDLG_NAME", KX_FONTDLG_NAME);
    FontColorLabel = label(10, 48, "FONTDLG_COLOR", KX_FONTDLG_COLOR);

    FontColorBox = new TkxSkinTextColorButton(this);
    FontColorBox->SetParent(this);
    FontColorBox->SetBounds(10, 65, 70, 21);
    FontColorBox->SetDefaultHeight(21);
    FontColorBox->SetShowAutoColor(false);
    FontColorBox->InitColors();
    FontColorBox->SetSkinDataName("resizetoolbutton");
    FontColorBox->OnChangeColor = [this](TObject* S) { FontColorChange(S); };

    FontSizeLabel = label(100, 48, "FONTDLG_SIZE", KX_FONTDLG_SIZE);
    FontSizeEdit = new TkxSkinFontSizeComboBox(this);
    FontSizeEdit->SetParent(this);
    FontSizeEdit->SetBounds(100, 65, 60, FontSizeEdit->Height());
    FontSizeEdit->SetStyle(kxcbEditStyle);
    FontSizeEdit->OnChange = [this](TObject* S) { FontSizeChange(S); };

    // Height label and field lie exactly on those for the size. Execute shows them by ShowSizeEdit
    // and ShowHeightEdit, whose setters switch each other off.
    FontHeightLabel = label(100, 48, "FONTDLG_HEIGHT", KX_FONTDLG_HEIGHT);
    FontHeightEdit = new TkxSkinSpinEdit(this);
    FontHeightEdit->SetParent(this);
    FontHeightEdit->SetBounds(100, 65, 60, FontHeightEdit->Height());
    // Font heights have a sign: a negative one gives the character height without internal
    // leading, a positive one the full cell height. The range must therefore reach both sides of
    // zero.
    FontHeightEdit->SetMinValue(-500);
    FontHeightEdit->SetMaxValue(500);
    FontHeightEdit->OnChange = [this](TObject* S) { FontHeightChange(S); };

    // The script controls exist even when the row is not wanted, so code using them needs no null
    // test; Execute hides them.
    ScriptLabel = label(10, 148, "FONTDLG_SCRIPT", KX_FONTDLG_SCRIPT);
    ScriptComboBox = new TkxSkinComboBox(this);
    ScriptComboBox->SetParent(this);
    ScriptComboBox->SetBounds(10, 165, 240, 21);
    ScriptComboBox->SetDefaultHeight(21);
    ScriptComboBox->SetTabOrder(4);
    ScriptComboBox->SetTabStop(true);
    // Filled in table order, which makes the box's ItemIndex the position that
    // ScriptIndexToCharSet expects.
    for (const char* name : CharSetNames) ScriptComboBox->Items()->Add(name);
    ScriptComboBox->OnChange = [this](TObject* S) { FontScriptChange(S); };

    FontExLabel = label(10, 148 + dy, "FONTDLG_EXAMPLE", KX_FONTDLG_EXAMPLE);
    FontExamplePanel = new TkxSkinPanel(this);
    FontExamplePanel->SetParent(this);
    FontExamplePanel->SetBounds(10, 165 + dy, 240, 60);
    FontExamplePanel->SetBorderStyle(bvFrame);
    // This label's font is the dialog's working font, not just a display of it.
    FontExampleLabel = new TLabel(this);
    FontExampleLabel->SetParent(FontExamplePanel);
    FontExampleLabel->SetAlign(alClient);
    FontExampleLabel->SetTransparent(true);
    FontExampleLabel->SetCaption("AaBbYyZz");

    auto button = [&](Integer X, const char* Key, const char* Default, TModalResult Result) {
        auto* b = new TkxSkinButton(this);
        b->SetParent(this);
        b->SetBounds(X, 235 + dy, 75, 25);
        b->SetDefaultHeight(25);
        b->SetCanFocused(true);
        b->SetModalResult(Result);
        b->SetCaption(text(Key, Default));
        return b;
    };
    OkButton = button(90, "MSG_BTN_OK", KX_MSG_BTN_OK, mrOk);
    CancelButton = button(175, "MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL, mrCancel);
    CancelButton->SetCancel(true);

    FontStyleLabel = label(10, 98, "FONTDLG_STYLE", KX_FONTDLG_STYLE);
    // A list given by the caller replaces the built-in pictures as a whole and must hold bold,
    // italic, underline and strikeout in this order.
    TCustomImageList* images = AButtonsImageList ? AButtonsImageList : PngImgList;
    // Field points at the form's member that receives the button, so one loop can both build the
    // buttons and fill the four members.
    struct TStyleSpec {
        TkxSkinSpeedButton** Field;
        Integer Left;
        void (TkxFontDlgForm::*Click)(TObject*);
    };
    const TStyleSpec styles[] = {{&BoldButton, 10, &TkxFontDlgForm::BoldButtonClick},
                                 {&ItalicButton, 40, &TkxFontDlgForm::ItalicButtonClick},
                                 {&UnderLineButton, 70, &TkxFontDlgForm::UnderLineButtonClick},
                                 {&StrikeOutButton, 100, &TkxFontDlgForm::StrikeOutButtonClick}};
    Integer index = 0;
    for (const TStyleSpec& s : styles) {
        auto* b = new TkxSkinSpeedButton(this);
        b->SetParent(this);
        b->SetBounds(s.Left, 115, 25, 25);
        b->SetDefaultWidth(25);
        b->SetDefaultHeight(25);
        b->SetSkinDataName("toolbutton");
        // A group of its own each: this library's grouped buttons release
        // one another, and every style toggles by itself.
        b->SetGroupIndex(1 + index);
        // A button alone in its group could otherwise not be raised again by clicking it.
        b->SetAllowAllUp(true);
        b->SetNumGlyphs(1);
        b->SetImageList(images);
        // Increased only here, after the group index has used it: bold gets group 1 and image 0,
        // strikeout group 4 and image 3.
        b->SetImageIndex(index++);
        // The method pointer is copied into the handler because the table is local to the
        // constructor and gone when a click comes.
        b->OnClick = [this, click = s.Click](TObject* S) { (this->*click)(S); };
        *s.Field = b;
    }
}

TFont* TkxFontDlgForm::SampleFont() const { return FontExampleLabel->Font(); }

void TkxFontDlgForm::ShowSampleSize() {
    // Held back because FontSizeChange would write the rounded size into the sample and change its
    // height. With the usual conversion at 96 dots per inch a height of -14 shows as size 11 (10.5
    // rounded), and size 11 would give back -15.
    Quietly(FontSizeEdit->OnChange, [&] { FontSizeEdit->SetText(IntToStr(SampleFont()->Size())); });
}

void TkxFontDlgForm::FontNameChange(TObject*) {
    // The name box is set by Execute after construction, so until then there is no name to take.
    if (!FontNameBox) return;
    SampleFont()->SetName(FontNameBox->FontName());
    // The size box is told the new font as well, and the size is shown again from the sample after
    // the change.
    FontSizeEdit->SetFontName(SampleFont()->Name());
    ShowSampleSize();
}

void TkxFontDlgForm::FontSizeChange(TObject*) {
    Integer size = 0;
    // A number too long for a size is no size.
    try {
        size = FontSizeEdit->GetSizeValue();
    } catch (const EConvertError&) {
        size = 0;
    }
    // Zero stands for no usable size and leaves the sample as it is. The height field is refreshed
    // either way, so it always shows the sample's real height.
    if (size != 0) SampleFont()->SetSize(size);
    FontHeightEdit->SimpleSetValue(SampleFont()->Height());
}

void TkxFontDlgForm::FontHeightChange(TObject*) {
    SampleFont()->SetHeight(static_cast<Integer>(FontHeightEdit->Value()));
    // Refreshing the size quietly keeps the height just entered; a normal change event would
    // replace it with one derived from the rounded size.
    ShowSampleSize();
}

void TkxFontDlgForm::FontScriptChange(TObject*) {
    // With nothing selected the index is -1, which ScriptIndexToCharSet turns into
    // DEFAULT_CHARSET.
    SampleFont()->SetCharSet(ScriptIndexToCharSet(ScriptComboBox->ItemIndex()));
}

void TkxFontDlgForm::FontColorChange(TObject*) { SampleFont()->SetColor(FontColorBox->ColorValue()); }

// Takes the button's state after the click and changes that one style in a copy of the set. With
// bold set, pressing italic gives bold and italic; raising bold then leaves italic.
void TkxFontDlgForm::StyleButtonClick(TkxSkinSpeedButton* Button, TFontStyle Style) {
    TFontStyles s = SampleFont()->Style();
    if (Button->Down()) s.Include(Style);
    else s.Exclude(Style);
    SampleFont()->SetStyle(s);
}

void TkxFontDlgForm::BoldButtonClick(TObject*) { StyleButtonClick(BoldButton, fsBold); }
void TkxFontDlgForm::ItalicButtonClick(TObject*) { StyleButtonClick(ItalicButton, fsItalic); }
void TkxFontDlgForm::UnderLineButtonClick(TObject*) { StyleButtonClick(UnderLineButton, fsUnderline); }
void TkxFontDlgForm::StrikeOutButtonClick(TObject*) { StyleButtonClick(StrikeOutButton, fsStrikeOut); }

// ---------------------------------------------------------------------------

using D = TkxSkinFontDialog;

KX_PUBLISHED(TkxSkinFontDialog, Prop("ButtonsImageList", &D::ButtonsImageList, &D::SetButtonsImageList),
             Prop("DefaultFont", &D::DefaultFont, &D::SetDefaultFont), Prop("Font", &D::Font, &D::SetFont),
             Prop("Title", &D::Title, &D::SetTitle), Prop("ShowSizeEdit", &D::ShowSizeEdit, &D::SetShowSizeEdit),
             Prop("ShowHeightEdit", &D::ShowHeightEdit, &D::SetShowHeightEdit),
             Prop("ShowScript", &D::ShowScript, &D::SetShowScript), Event("OnChange", &D::OnChange));

KX_REGISTER_CLASSES(TkxSkinFontDialog)

TkxSkinFontDialog::TkxSkinFontDialog(TComponent* AOwner)
    : TkxCustomSkinDialog(AOwner), FDefaultFont(NewDialogFont()), FFont(std::make_unique<TFont>()) {}

TkxSkinFontDialog::~TkxSkinFontDialog() = default;

void TkxSkinFontDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TkxCustomSkinDialog::Notification(AComponent, Operation);
    // The image list belongs to someone else. Without this the next Execute would hand a freed
    // list to the form; with null the form uses its own pictures.
    if (Operation == opRemove && AComponent == FButtonsImageList) FButtonsImageList = nullptr;
}

// Size and height share one place in the window, so switching one on switches the other off.
// Switching one off does not bring the other back: with both off, neither field is shown.
void TkxSkinFontDialog::SetShowSizeEdit(bool Value) {
    FShowSizeEdit = Value;
    if (Value) FShowHeightEdit = false;
}

void TkxSkinFontDialog::SetShowHeightEdit(bool Value) {
    FShowHeightEdit = Value;
    if (Value) FShowSizeEdit = false;
}

// From a copy: a handler may free the component, and the event with it.
void TkxSkinFontDialog::Change() {
    if (TNotifyEvent e = OnChange) e(this);
}

bool TkxSkinFontDialog::Execute() {
    // Owned by the application and by the unique_ptr at once; the pointer frees the form at the
    // end of the run, also when an exception leaves this method.
    std::unique_ptr<TkxFontDlgForm> form(new TkxFontDlgForm(Application(), CtrlSkinData(), FShowScript, FButtonsImageList));
    FDlgFrm = form.get();
    FForm = form.get();
    // Declared after form, so on an early return or an exception the component's pointers are
    // cleared before the form is destroyed.
    TScopeExit forget([this] {
        FDlgFrm = nullptr;
        FForm = nullptr;
    });
    form->SetCaption(FTitle);
    SetDialogFrame(form->NRV, Frame());

    auto* names = new TkxSkinFontComboBox(form.get());
    names->SetParent(form.get());
    names->SetBounds(10, 20, 240, 21);
    names->SetDefaultHeight(21);
    names->PopulateList();
    names->SetTabOrder(0);
    names->SetTabStop(true);
    // Set after the list is filled, so filling it changes nothing in the sample. The plain form
    // pointer is fine here because the box is owned by that form and cannot outlive it.
    names->OnChange = [f = form.get()](TObject* S) { f->FontNameChange(S); };
    form->FontNameBox = names;

    TkxSkinData* sd = CtrlSkinData();
    // The element type is spelled out because the controls are of different classes and the list
    // needs one common base.
    for (TkxSkinCustomControl* c : std::initializer_list<TkxSkinCustomControl*>{
             names, form->ScriptComboBox, form->FontSizeEdit, form->FontHeightEdit, form->FontExamplePanel,
             form->OkButton, form->CancelButton})
        c->SetSkinData(sd);
    for (TkxSkinSpeedButton* b : {static_cast<TkxSkinSpeedButton*>(form->FontColorBox), form->BoldButton,
                                  form->ItalicButton, form->UnderLineButton, form->StrikeOutButton})
        b->SetSkinData(sd);
    form->FontColorBox->ColorMenu()->SetSkinData(sd);
    for (TkxSkinStdLabel* l : {form->ScriptLabel, form->FontNameLabel, form->FontColorLabel, form->FontSizeLabel,
                               form->FontHeightLabel, form->FontStyleLabel, form->FontExLabel})
        l->SetSkinData(sd);

    form->ScriptLabel->SetVisible(FShowScript);
    // A character set missing from the table shows as the default entry, but the sample assigned
    // below keeps the real one until the user picks another.
    Quietly(form->ScriptComboBox->OnChange, [&] { form->ScriptComboBox->SetItemIndex(CharSetToScriptIndex(FFont->CharSet())); });
    form->ScriptComboBox->SetVisible(FShowScript);

    TFont* sample = form->SampleFont();
    // From here the user works on a copy, which is what lets Cancel leave FFont untouched.
    sample->Assign(FFont.get());
    // The controls show the font without writing it back: each handler
    // would round the size or height of the font they show.
    Quietly(names->OnChange, [&] { names->SetFontName(sample->Name()); });
    form->FontSizeEdit->SetFontName(sample->Name());
    Quietly(form->FontColorBox->OnChangeColor, [&] { form->FontColorBox->SetColorValue(sample->Color()); });
    form->ShowSampleSize();
    form->FontHeightEdit->SimpleSetValue(sample->Height());

    form->FontSizeEdit->SetVisible(FShowSizeEdit);
    form->FontSizeLabel->SetVisible(FShowSizeEdit);
    form->FontHeightEdit->SetVisible(FShowHeightEdit);
    form->FontHeightLabel->SetVisible(FShowHeightEdit);

    const TFontStyles styles = sample->Style();
    // The buttons must start in the state of the sample, since a later click decides by Down
    // whether its style is added or removed.
    form->BoldButton->SetDown(styles.Contains(fsBold));
    form->ItalicButton->SetDown(styles.Contains(fsItalic));
    form->StrikeOutButton->SetDown(styles.Contains(fsStrikeOut));
    form->UnderLineButton->SetDown(styles.Contains(fsUnderline));

    // The width is the 240 wide controls plus 10 on either side. Without the script row the
    // buttons end at 235 + 25 = 260, inside 270; with it they end at 305, inside 310.
    Integer w = 260, h = FShowScript ? 310 : 270;
    // The window is made first, so that the client sizes are measured against its real frame.
    form->HandleNeeded();
    form->SetClientWidth(w);
    form->SetClientHeight(h);
    // A loaded skin may need more room than the layout. Taking the larger value means it can widen
    // the window but not cut into the controls: a minimum width of 300 gives 300, one of 200
    // leaves 260.
    if (SkinData() && !SkinData()->Empty) {
        form->SetClientWidth(std::max(w, form->NRV->GetMinWidth()));
        form->SetClientHeight(std::max(h, form->NRV->GetMinHeight()));
    }
    form->SetActiveControl(names);

    KeepDialogClientSize(form.get());
    if (form->ShowModal() != mrOk) return false;
    // The sample belongs to the form, so it has to be copied before the form is freed.
    FFont->Assign(sample);
    // The cleanup is done by hand on this path. Left to the scope exit it would run after Change,
    // writing to a component that the handler may have freed. With the form already gone, the
    // handler also finds Form() null and can run the dialog again.
    forget.Dismiss();
    FDlgFrm = nullptr;
    FForm = nullptr;
    form.reset();
    // Last: the handler may free the component.
    Change();
    return true;
}

} // namespace kx
