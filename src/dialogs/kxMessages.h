// The skinned message box: a component that builds a small dialog form in
// code on each call, skins its frame with a form skinner and its text, check
// box and buttons with the skinned controls, runs it modally and answers the
// modal result of the button that closed it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsLabel.h"
#include "dialogs/kxDialogs.h"
#include "forms/Norvane.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TCustomImageList;

using TkxMessageSetShowPosEvent = std::function<void(Integer& AX, Integer& AY, Integer AWidth, Integer AHeight)>;

// A message form is always built in code; its help context and help file
// are the call's.
class TkxMessageForm : public TForm {
public:
    // X below -10000 centres the form on the screen; otherwise its top-left
    // corner is (X, Y).
    TkxMessageForm(TComponent* AOwner, Integer X, Integer Y);
    void HelpButtonClick(TObject* Sender);

    TkxNorvane* NRV = nullptr;
    TkxSkinCheckRadioBox* DisplayCheckBox = nullptr;
    TkxSkinStdLabel* Message = nullptr;
    Integer HelpContext = 0;
    String HelpFile;
};

// The centred overloads' X and Y.
inline constexpr Integer kxMessageCentred = -10001;

class TkxSkinMessage : public TkxCustomButtonDialog {
public:
    explicit TkxSkinMessage(TComponent* AOwner);
    ~TkxSkinMessage() override;

    int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);
    int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                   TMsgDlgBtn DefaultButton);
    int MessageDlgHelp(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                       const String& HelpFileName);
    int MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                      Integer Y);
    int MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                      Integer Y, TMsgDlgBtn DefaultButton);
    int MessageDlg2(const String& Msg, const String& ACaption, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                    Integer HelpCtx);
    int MessageDlgHelp2(const String& Msg, const String& ACaption, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        Integer HelpCtx, const String& HelpFileName);
    int CustomMessageDlg(const String& Msg, const String& ACaption, TCustomImageList* AImages, Integer AImageIndex,
                         TMsgDlgButtons Buttons, Integer HelpCtx);
    int CustomMessageDlg(const String& Msg, const String& ACaption, TCustomImageList* AImages, Integer AImageIndex,
                         TMsgDlgButtons Buttons, Integer HelpCtx, TMsgDlgBtn DefaultButton);
    int CustomMessageDlgHelp(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                             Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx,
                             const String& HelpFileName);
    int CustomMessageDlgPos(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                            Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X, Integer Y);
    int CustomMessageDlgPos(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                            Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X, Integer Y,
                            TMsgDlgBtn DefaultButton);
    // The wide forms never offer the show-again box and leave its answer alone.
    int WideMessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);
    int WideMessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                          Integer X, Integer Y);

    bool ShowAgainFlag() const { return FShowAgainFlag; }
    void SetShowAgainFlag(bool Value) { FShowAgainFlag = Value; }
    bool ShowAgainFlagValue() const { return FShowAgainFlagValue; }
    void SetShowAgainFlagValue(bool Value) { FShowAgainFlagValue = Value; }
    const String& MessageLabelSkinDataName() const { return FMessageLabelSkinDataName; }
    void SetMessageLabelSkinDataName(const String& Value) { FMessageLabelSkinDataName = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }

    TkxMessageSetShowPosEvent OnSetShowPos;

    // The texts a call shows: the skin's resource string of a key, or the
    // library's default text without resource strings.
    String ButtonCaption(TMsgDlgBtn Kind) const;
    String TypeCaption(TMsgDlgType DlgType) const;
    String ShowFlagCaption() const;

    // The button height of a dialog: the button record's height, else 25.
    Integer ButtonHeight() const;

    // What one call asks for; the overloads differ only in these.
    // Every member has its initializer, so that a call names only what it sets.
    struct TRequest {
        String Msg{};
        std::optional<String> Caption{}; // by the type when absent
        std::optional<TMsgDlgType> DlgType{};
        TCustomImageList* Images = nullptr;
        Integer ImageIndex = -1;
        TMsgDlgButtons Buttons{};
        Integer HelpCtx = 0;
        String HelpFile{};
        Integer X = kxMessageCentred, Y = kxMessageCentred;
        bool RaiseShowPos = false;
        std::optional<TMsgDlgBtn> DefaultButton{};
        bool Wide = false;
    };
    // Builds the form a request shows, owned by the application; the caller
    // frees it.
    std::unique_ptr<TkxMessageForm> BuildForm(const TRequest& R) const;
    int Execute(const TRequest& R);

private:
    bool FShowAgainFlag = false, FShowAgainFlagValue = false;
    String FMessageLabelSkinDataName = "stdlabel";
    std::unique_ptr<TFont> FDefaultFont;
};

} // namespace kx
