// The skinned progress dialog: a caption line, a gauge and an optional
// Cancel button in a window built in code, either left open on top while
// the application works and moves Value on, or run modally until it closes.
// Either way the window closes itself once the gauge reaches its maximum.
#pragma once

#include "dialogs/kxDialogs.h"
#include "platform/controls/Forms.h"

namespace kx {

class TkxSkinGauge;
class TkxSkinButton;

enum TkxPDShowType { stStayOnTop, stModal };
KX_ENUM(TkxPDShowType, stStayOnTop, stModal);

class TkxSkinProgressDialog : public TkxCustomPromptDialog {
public:
    explicit TkxSkinProgressDialog(TComponent* AOwner);
    // An open stay-on-top window goes with the component, without OnCancel.
    ~TkxSkinProgressDialog() override;

    // False at once while a window of this dialog runs. Stay-on-top: shows
    // the window and answers true. Modal: true when the gauge reached its
    // maximum, false when cancelled or closed.
    bool Execute();

    bool ProgressAnimation() const { return FProgressAnimation; }
    void SetProgressAnimation(bool Value) { FProgressAnimation = Value; }
    Integer ProgressAnimationPause() const { return FProgressAnimationPause; }
    void SetProgressAnimationPause(Integer Value) { FProgressAnimationPause = Value; }
    bool ShowCancelButton() const { return FShowCancelButton; }
    void SetShowCancelButton(bool Value) { FShowCancelButton = Value; }
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool Value) { FShowCloseButton = Value; }
    TkxPDShowType ShowType() const { return FShowType; }
    void SetShowType(TkxPDShowType Value) { FShowType = Value; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const String& LabelCaption() const { return FLabelCaption; }
    void SetLabelCaption(const String& Value) { FLabelCaption = Value; }
    bool ShowPercent() const { return FShowPercent; }
    void SetShowPercent(bool Value) { FShowPercent = Value; }
    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value) { FMinValue = Value; }
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value) { FMaxValue = Value; }
    Integer Value() const { return FValue; }
    // While running, moves the gauge and closes the window at its maximum.
    void SetValue(Integer AValue);
    const String& GaugeSkinDataName() const { return FGaugeSkinDataName; }
    void SetGaugeSkinDataName(const String& Value) { FGaugeSkinDataName = Value; }
    TFont* DefaultGaugeFont() const { return FDefaultGaugeFont.get(); }
    void SetDefaultGaugeFont(TFont* Value) { FDefaultGaugeFont->Assign(Value); }

    TNotifyEvent OnShow;
    // The stay-on-top window closed before the gauge reached its end.
    TNotifyEvent OnCancel;

    bool Running() const { return FRunning; }
    // The gauge of the window while one runs (Form()), else null.
    TkxSkinGauge* Gauge() const { return FGauge; }

    void OnFormShow(TObject* Sender);
    void OnFormClose(TObject* Sender, TCloseAction& Action);
    void CancelBtnClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool AtEnd() const;
    void ForgetForm();

    bool FProgressAnimation = true;
    Integer FProgressAnimationPause = 2000;
    bool FShowCancelButton = true, FShowCloseButton = true;
    TkxPDShowType FShowType = stStayOnTop;
    String FCaption = "Process", FLabelCaption = "Name of process:";
    bool FShowPercent = true;
    Integer FMinValue = 0, FMaxValue = 100, FValue = 0;
    String FGaugeSkinDataName = "gauge";
    std::unique_ptr<TFont> FDefaultGaugeFont;

    bool FRunning = false;
    TkxSkinGauge* FGauge = nullptr;
    TkxDialogAnchor<TkxSkinProgressDialog> FAnchor{this};
};

} // namespace kx
