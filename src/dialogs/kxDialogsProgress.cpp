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
             Prop("Value", &D::Value, &D::SetValue),
             Prop("GaugeSkinDataName", &D::GaugeSkinDataName, &D::SetGaugeSkinDataName),
             Prop("DefaultGaugeFont", &D::DefaultGaugeFont, &D::SetDefaultGaugeFont), Event("OnShow", &D::OnShow),
             Event("OnCancel", &D::OnCancel));

KX_REGISTER_CLASSES(TkxSkinProgressDialog)

TkxSkinProgressDialog::TkxSkinProgressDialog(TComponent* AOwner)
    : TkxCustomPromptDialog(AOwner), FDefaultGaugeFont(NewDialogFont()) {}

TkxSkinProgressDialog::~TkxSkinProgressDialog() {
    // The window's handlers refer to the component: they are cut off (the
    // anchor) and the window goes once the messages queued for it are done.
    if (TForm* f = FForm) {
        ForgetForm();
        f->OnClose = nullptr;
        f->Hide();
        f->Release();
    }
}

void TkxSkinProgressDialog::ForgetForm() {
    if (FForm) FForm->RemoveFreeNotification(this);
    FRunning = false;
    FForm = nullptr;
    FGauge = nullptr;
}

void TkxSkinProgressDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TkxCustomPromptDialog::Notification(AComponent, Operation);
    // A window freed by others (the application going) is forgotten.
    if (Operation == opRemove && FForm && AComponent == FForm) ForgetForm();
}

bool TkxSkinProgressDialog::AtEnd() const { return FGauge && FGauge->Value() == FGauge->MaxValue(); }

bool TkxSkinProgressDialog::Execute() {
    if (FRunning || FForm) return false;
    const bool modal = FShowType == stModal;
    // The skinner keeps its sizeable frame here.
    TkxDialogRun run(this, FCaption, true);
    TForm* form = run.Form();
    form->FreeNotification(this);
    TScopeExit forget([this] { ForgetForm(); });
    if (!modal) {
        form->SetFormStyle(fsStayOnTop);
        form->OnClose = FAnchor.Bind(&D::OnFormClose);
    }
    form->OnShow = FAnchor.Bind(&D::OnFormShow);
    if (!FShowCloseButton) run.Skinner()->SetHideCaptionButtons(true);
    const TPoint c = run.MeasureCharSize();
    form->SetClientWidth(MulDiv(180, c.X, 4));

    auto* label = new TkxSkinStdLabel(form);
    label->SetParent(form);
    label->SetLeft(MulDiv(8, c.X, 4));
    label->SetTop(MulDiv(8, c.Y, 8));
    label->Constraints()->SetMaxWidth(MulDiv(164, c.X, 4));
    label->SetWordWrap(false);
    label->SetDefaultFont(DefaultLabelFont());
    label->SetUseSkinFont(UseSkinFont());
    label->SetSkinDataName(LabelSkinDataName());
    label->SetSkinData(CtrlSkinData());
    label->SetCaption(FLabelCaption);

    // The sizes are given before the skins: with a skin in use the default
    // width no longer applies.
    auto* gauge = new TkxSkinGauge(form);
    gauge->SetParent(form);
    gauge->SetMinValue(FMinValue);
    gauge->SetMaxValue(FMaxValue);
    gauge->SetShowPercent(FShowPercent);
    gauge->SetValue(FValue);
    gauge->SetDefaultFont(FDefaultGaugeFont.get());
    gauge->SetUseSkinFont(UseSkinFont());
    gauge->SetLeft(label->Left());
    gauge->SetTop(label->Top() + label->Height() + 5);
    gauge->SetDefaultWidth(MulDiv(164, c.X, 4));
    gauge->SetSkinDataName(FGaugeSkinDataName);
    gauge->SetSkinData(CtrlSkinData());
    FGauge = gauge;

    if (FShowCancelButton) {
        auto* b = new TkxSkinButton(form);
        b->SetParent(form);
        b->SetDefaultFont(DefaultButtonFont());
        b->SetUseSkinFont(UseSkinFont());
        b->SetCaption(DialogText(CtrlSkinData(), "MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL));
        b->SetModalResult(mrCancel);
        b->SetCancel(true);
        if (!modal) b->OnClick = FAnchor.Bind(&D::CancelBtnClick);
        const Integer w = MulDiv(50, c.X, 4), h = MulDiv(14, c.Y, 8);
        b->SetBounds(gauge->Left() + gauge->Width() - w, gauge->Top() + gauge->Height() + 15, w, h);
        b->SetDefaultHeight(h);
        b->SetSkinDataName(ButtonSkinDataName());
        b->SetSkinData(CtrlSkinData());
        form->SetClientHeight(b->Top() + b->Height() + 13);
    } else {
        form->SetClientHeight(gauge->Top() + gauge->Height() + 15);
    }

    FRunning = true;
    gauge->SetProgressAnimationPause(FProgressAnimationPause);
    if (FProgressAnimation) gauge->StartProgressAnimation();
    if (!modal) {
        run.ShowModeless();
        forget.Dismiss();
        return true;
    }
    return run.RunModal();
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
    ForgetForm();
    Action = caFree;
    // Last, from a copy: the handler may free the component, and the event with it.
    if (TNotifyEvent e = OnCancel; e && !complete) e(this);
}

void TkxSkinProgressDialog::CancelBtnClick(TObject*) {
    if (FForm) FForm->Close();
}

} // namespace kx
