#include "forms/NorvaneDialogForm.h"

#include "forms/Norvane.h"
#include "platform/controls/Forms.h"
#include "skindata/SkinDataResStr.h"

namespace kx {

TkxNorvane* NewDialogWindow(TForm* Form, std::optional<TPoint> TopLeft, bool Sizeable) {
    Form->SetBorderStyle(bsDialog);
    // A given corner needs poDesigned: with poScreenCenter the form would centre itself when shown
    // and override Left and Top.
    if (TopLeft) {
        Form->SetPosition(poDesigned);
        Form->SetLeft(TopLeft->X);
        Form->SetTop(TopLeft->Y);
    } else {
        Form->SetPosition(poScreenCenter);
    }
    // The form owns the skinner, so callers must not delete the pointer they get back.
    auto* nrv = new TkxNorvane(Form);
    nrv->SetBorderIcons({});
    nrv->SetSizeable(Sizeable);
    return nrv;
}

void SetDialogFrame(TkxNorvane* NRV, const TkxDialogFrame& Frame) {
    NRV->SetSkinData(Frame.SkinData);
    NRV->SetMenusSkinData(Frame.CtrlSkinData);
    NRV->SetAlphaBlend(Frame.AlphaBlend);
    NRV->SetAlphaBlendAnimation(Frame.AlphaBlendAnimation);
    NRV->SetAlphaBlendValue(Frame.AlphaBlendValue);
}

TkxNorvane* SetUpDialogWindow(TForm* Form, const TkxDialogWindow& Window) {
    Form->SetCaption(Window.Caption);
    TkxNorvane* nrv = NewDialogWindow(Form, Window.TopLeft, Window.Sizeable);
    SetDialogFrame(nrv, Window.Frame);
    Form->HandleNeeded();
    return nrv;
}

void KeepDialogClientSize(TForm* Form) {
    TkxNorvane* skinner = GetNorvaneComponent(Form);
    if (!skinner) return;
    skinner->SetClientWidth(Form->ClientWidth());
    skinner->SetClientHeight(Form->ClientHeight());
}

String DialogText(const TkxSkinData* CtrlSkinData, const char* Key, const char* Default) {
    if (CtrlSkinData && CtrlSkinData->ResourceStrData())
        return CtrlSkinData->ResourceStrData()->GetResStr(Key);
    return Default;
}

void InitDialogFont(TFont* F) {
    F->SetName("Tahoma");
    F->SetStyle({});
    F->SetHeight(13);
}

std::unique_ptr<TFont> NewDialogFont() {
    auto f = std::make_unique<TFont>();
    InitDialogFont(f.get());
    return f;
}

} // namespace kx
