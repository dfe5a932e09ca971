#include "dialogs/kxDialogs.h"

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "forms/Norvane.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Numbers.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/kxconst.h"

namespace kx {

TPoint MeasureDialogCharSize(TCanvas* Canvas) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{};
    GetTextExtentPoint32(Canvas->Handle(), kLetters, 52, &sz);
    return {Integer(sz.cx / 52), Integer(sz.cy)};
}

String DialogText(const TkxSkinData* CtrlSkinData, const char* Key, const char* Default) {
    if (CtrlSkinData && CtrlSkinData->ResourceStrData()) return CtrlSkinData->ResourceStrData()->GetResStr(Key);
    return Default;
}

const char* const CharSetNames[kCharSetCount] = {
    "ANSI_CHARSET",       "DEFAULT_CHARSET",  "SYMBOL_CHARSET",     "SHIFTJIS_CHARSET", "HANGEUL_CHARSET",
    "GB2312_CHARSET",     "CHINESEBIG5_CHARSET", "OEM_CHARSET",     "JOHAB_CHARSET",    "HEBREW_CHARSET",
    "ARABIC_CHARSET",     "GREEK_CHARSET",    "TURKISH_CHARSET",    "VIETNAMESE_CHARSET", "THAI_CHARSET",
    "EASTEUROPE_CHARSET", "RUSSIAN_CHARSET",  "MAC_CHARSET",        "BALTIC_CHARSET"};
const Byte CharSetValues[kCharSetCount] = {0,   1,   2,   128, 129, 134, 136, 255, 130, 177,
                                           178, 161, 162, 163, 222, 238, 204, 77,  186};

Integer CharSetToScriptIndex(Byte CharSet) {
    for (Integer i = 0; i < kCharSetCount; ++i)
        if (CharSetValues[i] == CharSet) return i;
    return 1;
}

Byte ScriptIndexToCharSet(Integer Index) {
    if (Index < 0 || Index >= kCharSetCount) return 1;
    return CharSetValues[Index];
}

void InitDialogFont(TFont* F) {
    F->SetName("Tahoma");
    F->SetStyle({});
    F->SetHeight(13);
}

void SetDialogFrame(TkxNorvane* NRV, const TkxDialogFrame& Frame) {
    NRV->SetBorderIcons({});
    NRV->SetSkinData(Frame.SkinData);
    NRV->SetMenusSkinData(Frame.CtrlSkinData);
    NRV->SetAlphaBlend(Frame.AlphaBlend);
    NRV->SetAlphaBlendAnimation(Frame.AlphaBlendAnimation);
    NRV->SetAlphaBlendValue(Frame.AlphaBlendValue);
}

TkxNorvane* NewDialogSkinner(TForm* Form, const TkxDialogFrame& Frame) {
    auto* nrv = new TkxNorvane(Form);
    SetDialogFrame(nrv, Frame);
    return nrv;
}

TPoint MeasureDialogForm(TForm* Form) {
    Form->HandleNeeded();
    Form->Canvas()->Font()->Assign(Form->Font());
    return MeasureDialogCharSize(Form->Canvas());
}

namespace {

// The standard OK and Cancel pair below y0; the form's client height ends
// 13 pixels under it.
void AddStandardButtons(TForm* Form, Integer X0, Integer Y0, TPoint C, TkxSkinData* CtrlSD,
                        const String& SkinName, TFont* Font, bool UseSkinFont) {
    const Integer w = MulDiv(50, C.X, 4), h = MulDiv(14, C.Y, 8), top = Y0 + 15;
    struct TSpec {
        const char* Key;
        const char* Default;
        Integer Left;
        TModalResult Result;
    };
    const TSpec specs[] = {{"MSG_BTN_OK", KX_MSG_BTN_OK, X0 + MulDiv(38, C.X, 4) - 3, mrOk},
                           {"MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL, X0 + MulDiv(92, C.X, 4) + 3, mrCancel}};
    TkxSkinButton* last = nullptr;
    for (const TSpec& s : specs) {
        auto* b = new TkxSkinButton(Form);
        b->SetParent(Form);
        b->SetCaption(DialogText(CtrlSD, s.Key, s.Default));
        b->SetModalResult(s.Result);
        if (s.Result == mrOk) b->SetDefault(true);
        else b->SetCancel(true);
        b->SetBounds(s.Left, top, w, h);
        b->SetDefaultHeight(h);
        b->SetSkinDataName(SkinName);
        b->SetSkinData(CtrlSD);
        b->SetDefaultFont(Font);
        b->SetUseSkinFont(UseSkinFont);
        last = b;
    }
    Form->SetClientHeight(last->Top() + last->Height() + 13);
}

} // namespace

KX_PUBLISHED(TkxSkinInputDialog,
             Prop("AlphaBlend", &TkxSkinInputDialog::AlphaBlend, &TkxSkinInputDialog::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinInputDialog::AlphaBlendValue, &TkxSkinInputDialog::SetAlphaBlendValue),
             Prop("AlphaBlendAnimation", &TkxSkinInputDialog::AlphaBlendAnimation,
                  &TkxSkinInputDialog::SetAlphaBlendAnimation),
             Prop("SkinData", &TkxSkinInputDialog::SkinData, &TkxSkinInputDialog::SetSkinData),
             Prop("CtrlSkinData", &TkxSkinInputDialog::CtrlSkinData, &TkxSkinInputDialog::SetCtrlSkinData),
             Prop("ButtonSkinDataName", &TkxSkinInputDialog::ButtonSkinDataName,
                  &TkxSkinInputDialog::SetButtonSkinDataName),
             Prop("LabelSkinDataName", &TkxSkinInputDialog::LabelSkinDataName,
                  &TkxSkinInputDialog::SetLabelSkinDataName),
             Prop("EditSkinDataName", &TkxSkinInputDialog::EditSkinDataName,
                  &TkxSkinInputDialog::SetEditSkinDataName),
             Prop("DefaultLabelFont", &TkxSkinInputDialog::DefaultLabelFont,
                  &TkxSkinInputDialog::SetDefaultLabelFont),
             Prop("DefaultButtonFont", &TkxSkinInputDialog::DefaultButtonFont,
                  &TkxSkinInputDialog::SetDefaultButtonFont),
             Prop("DefaultEditFont", &TkxSkinInputDialog::DefaultEditFont, &TkxSkinInputDialog::SetDefaultEditFont),
             Prop("UseSkinFont", &TkxSkinInputDialog::UseSkinFont, &TkxSkinInputDialog::SetUseSkinFont));

KX_REGISTER_CLASSES(TkxSkinInputDialog)

TkxSkinInputDialog::TkxSkinInputDialog(TComponent* AOwner)
    : TComponent(AOwner), FDefaultLabelFont(std::make_unique<TFont>()),
      FDefaultButtonFont(std::make_unique<TFont>()), FDefaultEditFont(std::make_unique<TFont>()) {
    FSD.ShareNoticeWith(FCtrlSD);
    for (TFont* f : {FDefaultLabelFont.get(), FDefaultButtonFont.get(), FDefaultEditFont.get()}) InitDialogFont(f);
}

TkxSkinInputDialog::~TkxSkinInputDialog() = default;

void TkxSkinInputDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
    FCtrlSD.Notify(AComponent, Operation);
}

bool TkxSkinInputDialog::InputQuery(const String& ACaption, const String& APrompt, String& Value) {
    // The form goes whatever happens; the reference to it goes with it.
    std::unique_ptr<TForm> form(new TForm(Application(), 0));
    struct TForget {
        TForm*& Ref;
        ~TForget() { Ref = nullptr; }
    } forget{FForm};
    FForm = form.get();
    form->SetBorderStyle(bsDialog);
    form->SetCaption(ACaption);
    form->SetPosition(poScreenCenter);
    NewDialogSkinner(form.get(), {FSD, FCtrlSD, FAlphaBlend, FAlphaBlendValue, FAlphaBlendAnimation})->SetSizeable(false);
    const TPoint c = MeasureDialogForm(form.get());

    form->SetClientWidth(MulDiv(180, c.X, 4));
    auto* prompt = new TkxSkinStdLabel(form.get());
    prompt->SetParent(form.get());
    prompt->SetCaption(APrompt);
    prompt->SetDefaultFont(FDefaultLabelFont.get());
    prompt->SetUseSkinFont(FUseSkinFont);
    prompt->SetSkinDataName(FLabelSkinDataName);
    prompt->SetSkinData(FCtrlSD);
    prompt->SetLeft(MulDiv(8, c.X, 4));
    prompt->SetTop(MulDiv(8, c.Y, 8));
    prompt->Constraints()->SetMaxWidth(MulDiv(164, c.X, 4));
    prompt->SetWordWrap(true);

    auto* edit = new TkxSkinEdit(form.get());
    edit->SetParent(form.get());
    edit->SetDefaultFont(FDefaultEditFont.get());
    edit->SetUseSkinFont(FUseSkinFont);
    edit->SetLeft(prompt->Left());
    edit->SetTop(prompt->Top() + prompt->Height() + 5);
    edit->SetDefaultWidth(MulDiv(164, c.X, 4));
    edit->SetMaxLength(255);
    edit->SetText(Value);
    edit->SelectAll();
    edit->SetSkinDataName(FEditSkinDataName);
    edit->SetSkinData(FCtrlSD);

    AddStandardButtons(form.get(), 0, edit->Top() + edit->Height(), c, FCtrlSD, FButtonSkinDataName,
                       FDefaultButtonFont.get(), FUseSkinFont);
    form->SetActiveControl(edit);
    if (form->ShowModal() != mrOk) return false;
    Value = edit->Text();
    return true;
}

String TkxSkinInputDialog::InputBox(const String& ACaption, const String& APrompt, const String& ADefault) {
    String result = ADefault;
    InputQuery(ACaption, APrompt, result);
    return result;
}

} // namespace kx
