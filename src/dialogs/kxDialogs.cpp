#include "dialogs/kxDialogs.h"

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "forms/Norvane.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Numbers.h"
#include "skindata/kxconst.h"

namespace kx {

// The division drops the remainder: an extent of 340 pixels gives a width of 6. The font to be
// measured must already be in the canvas.
TPoint MeasureDialogCharSize(TCanvas* Canvas) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{};
    GetTextExtentPoint32(Canvas->Handle(), kLetters, 52, &sz);
    return {Integer(sz.cx / 52), Integer(sz.cy)};
}

// Runs parallel to CharSetValues: the same position names and holds one character set, so an entry
// is added to or moved in both. Position 1 must stay DEFAULT_CHARSET, since CharSetToScriptIndex
// falls back on it.
const char* const CharSetNames[kCharSetCount] = {
    "ANSI_CHARSET",       "DEFAULT_CHARSET",  "SYMBOL_CHARSET",     "SHIFTJIS_CHARSET", "HANGEUL_CHARSET",
    "GB2312_CHARSET",     "CHINESEBIG5_CHARSET", "OEM_CHARSET",     "JOHAB_CHARSET",    "HEBREW_CHARSET",
    "ARABIC_CHARSET",     "GREEK_CHARSET",    "TURKISH_CHARSET",    "VIETNAMESE_CHARSET", "THAI_CHARSET",
    "EASTEUROPE_CHARSET", "RUSSIAN_CHARSET",  "MAC_CHARSET",        "BALTIC_CHARSET"};
const Byte CharSetValues[kCharSetCount] = {0,   1,   2,   128, 129, 134, 136, 255, 130, 177,
                                           178, 161, 162, 163, 222, 238, 204, 77,  186};

// Searches from the front: 204 is found at position 16, while 200 is not in the table and gives 1.
Integer CharSetToScriptIndex(Byte CharSet) {
    for (Integer i = 0; i < kCharSetCount; ++i)
        if (CharSetValues[i] == CharSet) return i;
    return 1;
}

// Undoes CharSetToScriptIndex for the values in the table: 16 gives 204 again. Positions -1 and 19
// both give 1.
Byte ScriptIndexToCharSet(Integer Index) {
    if (Index < 0 || Index >= kCharSetCount) return 1;
    return CharSetValues[Index];
}

TPoint MeasureDialogForm(TForm* Form) {
    Form->HandleNeeded();
    Form->Canvas()->Font()->Assign(Form->Font());
    return MeasureDialogCharSize(Form->Canvas());
}

KX_PUBLISHED(TkxCustomSkinDialog,
             Prop("AlphaBlend", &TkxCustomSkinDialog::AlphaBlend, &TkxCustomSkinDialog::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxCustomSkinDialog::AlphaBlendValue, &TkxCustomSkinDialog::SetAlphaBlendValue),
             Prop("AlphaBlendAnimation", &TkxCustomSkinDialog::AlphaBlendAnimation,
                  &TkxCustomSkinDialog::SetAlphaBlendAnimation),
             Prop("SkinData", &TkxCustomSkinDialog::SkinData, &TkxCustomSkinDialog::SetSkinData),
             Prop("CtrlSkinData", &TkxCustomSkinDialog::CtrlSkinData, &TkxCustomSkinDialog::SetCtrlSkinData));

KX_PUBLISHED(TkxCustomButtonDialog,
             Prop("ButtonSkinDataName", &TkxCustomButtonDialog::ButtonSkinDataName,
                  &TkxCustomButtonDialog::SetButtonSkinDataName),
             Prop("DefaultButtonFont", &TkxCustomButtonDialog::DefaultButtonFont,
                  &TkxCustomButtonDialog::SetDefaultButtonFont),
             Prop("UseSkinFont", &TkxCustomButtonDialog::UseSkinFont, &TkxCustomButtonDialog::SetUseSkinFont));

KX_PUBLISHED(TkxCustomPromptDialog,
             Prop("LabelSkinDataName", &TkxCustomPromptDialog::LabelSkinDataName,
                  &TkxCustomPromptDialog::SetLabelSkinDataName),
             Prop("DefaultLabelFont", &TkxCustomPromptDialog::DefaultLabelFont,
                  &TkxCustomPromptDialog::SetDefaultLabelFont));

KX_PUBLISHED(TkxCustomEditDialog,
             Prop("EditSkinDataName", &TkxCustomEditDialog::EditSkinDataName,
                  &TkxCustomEditDialog::SetEditSkinDataName),
             Prop("DefaultEditFont", &TkxCustomEditDialog::DefaultEditFont, &TkxCustomEditDialog::SetDefaultEditFont));

KX_REGISTER_CLASSES(TkxSkinInputDialog)

TkxCustomSkinDialog::TkxCustomSkinDialog(TComponent* AOwner) : TComponent(AOwner) { FSD.ShareNoticeWith(FCtrlSD); }

TkxCustomSkinDialog::~TkxCustomSkinDialog() = default;

TkxDialogFrame TkxCustomSkinDialog::Frame() const {
    return {FSD, FCtrlSD, FAlphaBlend, FAlphaBlendValue, FAlphaBlendAnimation};
}

// Both links hear of each notice, since one skin component may be set as SkinData and CtrlSkinData
// at once.
void TkxCustomSkinDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
    FCtrlSD.Notify(AComponent, Operation);
}

// The font is made here and lives as long as the dialog; SetDefaultButtonFont copies into it and
// does not take over the caller's font.
TkxCustomButtonDialog::TkxCustomButtonDialog(TComponent* AOwner)
    : TkxCustomSkinDialog(AOwner), FDefaultButtonFont(NewDialogFont()) {}

TkxCustomButtonDialog::~TkxCustomButtonDialog() = default;

TkxCustomPromptDialog::TkxCustomPromptDialog(TComponent* AOwner)
    : TkxCustomButtonDialog(AOwner), FDefaultLabelFont(NewDialogFont()) {}

TkxCustomPromptDialog::~TkxCustomPromptDialog() = default;

TkxCustomEditDialog::TkxCustomEditDialog(TComponent* AOwner)
    : TkxCustomPromptDialog(AOwner), FDefaultEditFont(NewDialogFont()) {}

TkxCustomEditDialog::~TkxCustomEditDialog() = default;

TkxDialogRun::TkxDialogRun(TkxCustomButtonDialog* Dialog, const String& Caption, bool Sizeable)
    : FDialog(Dialog), FForm(new TForm(Application(), 0)) {
    FSkinner = SetUpDialogWindow(FForm.get(), {.Caption = Caption, .Frame = FDialog->Frame(), .Sizeable = Sizeable});
    // Set last: if the window's setup throws, the unique_ptr frees the form and the dialog has
    // never named it.
    FDialog->FForm = FForm.get();
}

TkxDialogRun::~TkxDialogRun() {
    // Empty after ShowModeless: the window is still open then, and the dialog must go on naming
    // it.
    if (!FForm) return;
    FForm.reset();
    FDialog->FForm = nullptr;
}

TPoint TkxDialogRun::MeasureCharSize() { return MeasureDialogForm(FForm.get()); }

// With C = (6, 13), a button is 75 by 23 pixels; from X0 = 0, OK stands at 57 - 3 = 54 and Cancel
// at 138 + 3 = 141, which leaves 12 pixels between them. Enter presses OK and Esc presses Cancel.
TkxSkinButton* TkxDialogRun::AddStandardButtons(Integer X0, Integer Y0, TPoint C) {
    const Integer w = MulDiv(50, C.X, 4), h = MulDiv(14, C.Y, 8), top = Y0 + 15;
    struct TSpec {
        const char* Key;
        const char* Default;
        Integer Left;
        TModalResult Result;
    };
    const TSpec specs[] = {{"MSG_BTN_OK", KX_MSG_BTN_OK, X0 + MulDiv(38, C.X, 4) - 3, mrOk},
                           {"MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL, X0 + MulDiv(92, C.X, 4) + 3, mrCancel}};
    TkxSkinButton* buttons[2] = {};
    for (Integer i = 0; i < 2; ++i) {
        const TSpec& s = specs[i];
        auto* b = new TkxSkinButton(FForm.get());
        b->SetParent(FForm.get());
        b->SetCaption(DialogText(FDialog->CtrlSkinData(), s.Key, s.Default));
        b->SetModalResult(s.Result);
        if (s.Result == mrOk) b->SetDefault(true);
        else b->SetCancel(true);
        b->SetBounds(s.Left, top, w, h);
        b->SetDefaultHeight(h);
        b->SetSkinDataName(FDialog->ButtonSkinDataName());
        b->SetSkinData(FDialog->CtrlSkinData());
        b->SetDefaultFont(FDialog->DefaultButtonFont());
        b->SetUseSkinFont(FDialog->UseSkinFont());
        buttons[i] = b;
    }
    // Read back from the button instead of worked out from h, so the height it ended up with
    // counts.
    FForm->SetClientHeight(buttons[1]->Top() + buttons[1]->Height() + 13);
    return buttons[0];
}

TkxSkinStdLabel* TkxDialogRun::AddPrompt(TkxCustomPromptDialog* D, const String& Caption, Integer Left, Integer Top,
                                         TPoint C, bool WordWrap) {
    auto* l = Add<TkxSkinStdLabel>(D->DefaultLabelFont(), D->LabelSkinDataName());
    l->SetCaption(Caption);
    l->SetLeft(Left);
    l->SetTop(Top);
    // The same 164 units as the edits of AddEdit. In InputQuery they start at 8 units in a window
    // 180 wide, which leaves 8 at the right as well.
    l->Constraints()->SetMaxWidth(MulDiv(164, C.X, 4));
    l->SetWordWrap(WordWrap);
    return l;
}

bool TkxDialogRun::RunModal() {
    KeepDialogClientSize(FForm.get());
    return FForm->ShowModal() == mrOk;
}

void TkxDialogRun::ShowModeless() {
    KeepDialogClientSize(FForm.get());
    FForm->Show();
    FForm.release();
}

TkxSkinInputDialog::TkxSkinInputDialog(TComponent* AOwner) : TkxCustomEditDialog(AOwner) {}

TkxSkinInputDialog::~TkxSkinInputDialog() = default;

// Value is written only on OK and is left as it was on Cancel or when an exception passes through.
bool TkxSkinInputDialog::InputQuery(const String& ACaption, const String& APrompt, String& Value) {
    TkxDialogRun run(this, ACaption, false);
    const TPoint c = run.MeasureCharSize();
    run.Form()->SetClientWidth(MulDiv(180, c.X, 4));
    auto* prompt = run.AddPrompt(this, APrompt, MulDiv(8, c.X, 4), MulDiv(8, c.Y, 8), c, true);
    auto* edit = run.AddEdit<TkxSkinEdit>(this, prompt, Value, c);
    run.AddStandardButtons(0, edit->Top() + edit->Height(), c);
    run.Form()->SetActiveControl(edit);
    if (!run.RunModal()) return false;
    // Must be read before the return, because run frees the edit with its form.
    Value = edit->Text();
    return true;
}

// Cancel gives ADefault back, so the caller cannot tell it from OK on an unchanged text;
// InputQuery tells the two apart.
String TkxSkinInputDialog::InputBox(const String& ACaption, const String& APrompt, const String& ADefault) {
    String result = ADefault;
    InputQuery(ACaption, APrompt, result);
    return result;
}

} // namespace kx
