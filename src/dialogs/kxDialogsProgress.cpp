#include "dialogs/kxDialogsProgress.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsRange.h"
#include "forms/Norvane.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Scope.h"
#include "skindata/kxconst.h"

namespace kx {

using D = TkxSkinProgressDialog;

KX_PUBLISHED(TkxSkinProgressDialog,
             Prop("ProgressAnimation", &D::ProgressAnimation, &D::SetProgressAnimation),
             Prop("ProgressAnimationPause", &D::ProgressAnimationPause, &D::SetProgressAnimationPause),
             Prop("ShowCancelButton", &D::ShowCancelButton, &D::SetShowCancelButton),
             Prop("ShowCloseButton", &D::ShowCloseButton, &D::SetShowCloseButton),
             Prop("ShowType", &D::ShowType, &D::SetShowType), Prop("Caption", &D::Caption, &D::SetCaption),
             Prop("LabelCaption", &D::LabelCaption, &D::SetLabelCaption),
             Prop("ShowPercent", &D::ShowPercent, &D::SetShowPercent),
             Prop("MinValue", &D::MinValue, &D::SetMinValue), Prop("MaxValue", &D::MaxValue, &D::SetMaxValue),
             Prop("Value", &D::Value, &D::SetValue), Prop("AlphaBlend", &D::AlphaBlend, &D::SetAlphaBlend),
             Prop("AlphaBlendValue", &D::AlphaBlendValue, &D::SetAlphaBlendValue),
             Prop("AlphaBlendAnimation", &D::AlphaBlendAnimation, &D::SetAlphaBlendAnimation),
             Prop("SkinData", &D::SkinData, &D::SetSkinData), Prop("CtrlSkinData", &D::CtrlSkinData, &D::SetCtrlSkinData),
             Prop("ButtonSkinDataName", &D::ButtonSkinDataName, &D::SetButtonSkinDataName),
             Prop("LabelSkinDataName", &D::LabelSkinDataName, &D::SetLabelSkinDataName),
             Prop("GaugeSkinDataName", &D::GaugeSkinDataName, &D::SetGaugeSkinDataName),
             Prop("DefaultLabelFont", &D::DefaultLabelFont, &D::SetDefaultLabelFont),
             Prop("DefaultButtonFont", &D::DefaultButtonFont, &D::SetDefaultButtonFont),
             Prop("DefaultGaugeFont", &D::DefaultGaugeFont, &D::SetDefaultGaugeFont),
             Prop("UseSkinFont", &D::UseSkinFont, &D::SetUseSkinFont), Event("OnShow", &D::OnShow),
             Event("OnCancel", &D::OnCancel));

KX_REGISTER_CLASSES(TkxSkinProgressDialog)

TkxSkinProgressDialog::TkxSkinProgressDialog(TComponent* AOwner)
    : TComponent(AOwner), FDefaultLabelFont(std::make_unique<TFont>()),
      FDefaultButtonFont(std::make_unique<TFont>()), FDefaultGaugeFont(std::make_unique<TFont>()) {
    FSD.ShareNoticeWith(FCtrlSD);
    for (TFont* f : {FDefaultLabelFont.get(), FDefaultButtonFont.get(), FDefaultGaugeFont.get()}) InitDialogFont(f);
}

TkxSkinProgressDialog::~TkxSkinProgressDialog() {
    // The window's handlers refer to the component: they are cut off (the
    // anchor) and the window goes once the messages queued for it are done.
    if (TForm* f = FForm) {
        FForm = nullptr;
        FGauge = nullptr;
        f->RemoveFreeNotification(this);
        f->OnClose = nullptr;
        f->Hide();
        f->Release();
    }
}

void TkxSkinProgressDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
    FCtrlSD.Notify(AComponent, Operation);
    // A window freed by others (the application going) is forgotten.
    if (Operation == opRemove && FForm && AComponent == FForm) {
        FForm = nullptr;
        FGauge = nullptr;
        FRunning = false;
    }
}

bool TkxSkinProgressDialog::AtEnd() const { return FGauge && FGauge->Value() == FGauge->MaxValue(); }

bool TkxSkinProgressDialog::Execute() {
    if (FRunning || FForm) return false;
    const bool modal = FShowType == stModal;
    std::unique_ptr<TForm> form(new TForm(Application(), 0));
    FForm = form.get();
    form->FreeNotification(this);
    TScopeExit forget([this] {
        if (FForm) FForm->RemoveFreeNotification(this);
        FRunning = false;
        FForm = nullptr;
        FGauge = nullptr;
    });
    form->SetBorderStyle(bsDialog);
    if (!modal) {
        form->SetFormStyle(fsStayOnTop);
        form->OnClose = FAnchor.Bind(&D::OnFormClose);
    }
    form->SetCaption(FCaption);
    form->SetPosition(poScreenCenter);
    form->OnShow = FAnchor.Bind(&D::OnFormShow);
    TkxNorvane* nrv = NewDialogSkinner(form.get(), {FSD, FCtrlSD, FAlphaBlend, FAlphaBlendValue, FAlphaBlendAnimation});
    if (!FShowCloseButton) nrv->SetHideCaptionButtons(true);
    const TPoint c = MeasureDialogForm(form.get());
    form->SetClientWidth(MulDiv(180, c.X, 4));

    auto* label = new TkxSkinStdLabel(form.get());
    label->SetParent(form.get());
    label->SetLeft(MulDiv(8, c.X, 4));
    label->SetTop(MulDiv(8, c.Y, 8));
    label->Constraints()->SetMaxWidth(MulDiv(164, c.X, 4));
    label->SetWordWrap(false);
    label->SetDefaultFont(FDefaultLabelFont.get());
    label->SetUseSkinFont(FUseSkinFont);
    label->SetSkinDataName(FLabelSkinDataName);
    label->SetSkinData(FCtrlSD);
    label->SetCaption(FLabelCaption);

    auto* gauge = new TkxSkinGauge(form.get());
    gauge->SetParent(form.get());
    gauge->SetMinValue(FMinValue);
    gauge->SetMaxValue(FMaxValue);
    gauge->SetShowPercent(FShowPercent);
    gauge->SetValue(FValue);
    gauge->SetDefaultFont(FDefaultGaugeFont.get());
    gauge->SetUseSkinFont(FUseSkinFont);
    gauge->SetLeft(label->Left());
    gauge->SetTop(label->Top() + label->Height() + 5);
    gauge->SetDefaultWidth(MulDiv(164, c.X, 4));
    gauge->SetSkinDataName(FGaugeSkinDataName);
    gauge->SetSkinData(FCtrlSD);
    FGauge = gauge;

    if (FShowCancelButton) {
        auto* b = new TkxSkinButton(form.get());
        b->SetParent(form.get());
        b->SetDefaultFont(FDefaultButtonFont.get());
        b->SetUseSkinFont(FUseSkinFont);
        b->SetCaption(DialogText(FCtrlSD, "MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL));
        b->SetModalResult(mrCancel);
        b->SetCancel(true);
        if (!modal) b->OnClick = FAnchor.Bind(&D::CancelBtnClick);
        const Integer w = MulDiv(50, c.X, 4), h = MulDiv(14, c.Y, 8);
        b->SetBounds(gauge->Left() + gauge->Width() - w, gauge->Top() + gauge->Height() + 15, w, h);
        b->SetDefaultHeight(h);
        b->SetSkinDataName(FButtonSkinDataName);
        b->SetSkinData(FCtrlSD);
        form->SetClientHeight(b->Top() + b->Height() + 13);
    } else {
        form->SetClientHeight(gauge->Top() + gauge->Height() + 15);
    }

    FRunning = true;
    gauge->SetProgressAnimationPause(FProgressAnimationPause);
    if (FProgressAnimation) gauge->StartProgressAnimation();
    if (!modal) {
        form->Show();
        // From here the window frees itself when it closes.
        form.release();
        forget.Dismiss();
        return true;
    }
    return form->ShowModal() == mrOk;
}

void TkxSkinProgressDialog::SetValue(Integer AValue) {
    FValue = AValue;
    if (!FRunning || !FGauge) return;
    FGauge->SetValue(AValue);
    if (!AtEnd()) return;
    if (FShowType == stModal) FForm->SetModalResult(mrOk);
    else FForm->Close();
}

void TkxSkinProgressDialog::OnFormShow(TObject*) {
    if (OnShow) OnShow(this);
    // The modal loop clears the modal result once the window is shown: an
    // end reached while it was being shown is told again from inside the loop.
    if (FShowType == stModal && FForm && AtEnd()) {
        auto* again = new TTimer(FForm);
        again->SetInterval(1);
        TForm* form = FForm;
        again->OnTimer = [form, again](TObject*) {
            again->SetEnabled(false);
            form->SetModalResult(mrOk);
        };
    }
}

void TkxSkinProgressDialog::OnFormClose(TObject*, TCloseAction& Action) {
    // Reaching the end is what the gauge shows, not what Value says: a value
    // beyond the maximum fills the gauge too.
    const bool complete = AtEnd();
    if (FForm) FForm->RemoveFreeNotification(this);
    FRunning = false;
    FGauge = nullptr;
    FForm = nullptr;
    Action = caFree;
    // Last, from a copy: the handler may free the component, and the event with it.
    if (TNotifyEvent e = OnCancel; e && !complete) e(this);
}

void TkxSkinProgressDialog::CancelBtnClick(TObject*) {
    if (FForm) FForm->Close();
}

} // namespace kx
