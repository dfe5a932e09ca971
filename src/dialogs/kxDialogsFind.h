// The skinned find and replace windows. Execute opens a stay-on-top window
// and returns at once; the window stays while the user edits the search
// text and options, hands every action to the application through events
// (the application does the searching) and frees itself when it closes.
#pragma once

#include "dialogs/kxDialogs.h"
#include "platform/controls/Forms.h"

namespace kx {

class TkxSkinEdit;
class TkxSkinCheckRadioBox;
class TkxSkinButton;

enum TkxFindOption {
    kxfrDown,
    kxfrFindNext,
    kxfrHideMatchCase,
    kxfrHideWholeWord,
    kxfrHideUpDown,
    kxfrMatchCase,
    kxfrDisableMatchCase,
    kxfrDisableUpDown,
    kxfrDisableWholeWord,
    kxfrReplace,
    kxfrReplaceAll,
    kxfrWholeWord
};
KX_ENUM(TkxFindOption, kxfrDown, kxfrFindNext, kxfrHideMatchCase, kxfrHideWholeWord, kxfrHideUpDown, kxfrMatchCase,
        kxfrDisableMatchCase, kxfrDisableUpDown, kxfrDisableWholeWord, kxfrReplace, kxfrReplaceAll, kxfrWholeWord);
using TkxFindOptions = TSet<TkxFindOption>;

class TkxSkinFindDialog : public TkxCustomSkinDialog {
public:
    explicit TkxSkinFindDialog(TComponent* AOwner);
    // An open window goes with the component, without OnClose.
    ~TkxSkinFindDialog() override;

    // Opens the window and answers true; false, touching nothing, while a
    // window of this dialog is open.
    bool Execute();
    // Closes the open window; nothing without one.
    void CloseDialog();
    virtual void Find();

    bool GroupBoxTransparentMode() const { return FGroupBoxTransparentMode; }
    void SetGroupBoxTransparentMode(bool Value) { FGroupBoxTransparentMode = Value; }
    // Plain access: an open window's edits keep their text.
    const String& GetFindText() const { return FFindText; }
    void SetFindText(const String& Value) { FFindText = Value; }
    const String& FindText() const { return FFindText; }
    TkxFindOptions Options() const { return FOptions; }
    void SetOptions(TkxFindOptions Value) { FOptions = Value; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& Title() const { return FTitle; }
    TFont* DefaultLabelFont() const { return FDefaultLabelFont.get(); }
    void SetDefaultLabelFont(TFont* Value) { FDefaultLabelFont->Assign(Value); }
    TFont* DefaultButtonFont() const { return FDefaultButtonFont.get(); }
    void SetDefaultButtonFont(TFont* Value) { FDefaultButtonFont->Assign(Value); }
    TFont* DefaultEditFont() const { return FDefaultEditFont.get(); }
    void SetDefaultEditFont(TFont* Value) { FDefaultEditFont->Assign(Value); }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }

    // The open window's place, else the stored point ((-1, -1): centred).
    TPoint GetPosition() const;
    // Stores P and moves an open window there; nothing when P is the stored point.
    void SetPosition(TPoint P);
    TPoint Position() const { return GetPosition(); }
    Integer GetLeft() const { return GetPosition().X; }
    void SetLeft(Integer X) { SetPosition({X, GetTop()}); }
    Integer GetTop() const { return GetPosition().Y; }
    void SetTop(Integer Y) { SetPosition({GetLeft(), Y}); }
    Integer Left() const { return GetLeft(); }
    Integer Top() const { return GetTop(); }

    TNotifyEvent OnFind;
    TNotifyEvent OnClose;

    // The controls of the open window (Form()), else null.
    TkxSkinEdit* FEdit = nullptr;
    TkxSkinEdit* FReplaceEdit = nullptr;
    TkxSkinCheckRadioBox* MatchWWOnlyCheckBox = nullptr;
    TkxSkinCheckRadioBox* MatchCaseCheckBox = nullptr;
    TkxSkinButton* FindButton = nullptr;
    TkxSkinButton* ReplaceButton = nullptr;
    TkxSkinButton* ReplaceAllButton = nullptr;
    TkxSkinButton* CloseButton = nullptr;

    void OnFormClose(TObject* Sender, TCloseAction& Action);
    void CloseButtonClick(TObject* Sender);
    void FindButtonClick(TObject* Sender);
    void DirecionUpClick(TObject* Sender);
    void DirecionDownClick(TObject* Sender);
    void MatchCaseCheckBoxClick(TObject* Sender);
    void MatchWWOnlyCheckBoxClick(TObject* Sender);
    void EditChange(TObject* Sender);
    void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The replace window's row of its own and its further buttons.
    virtual bool ReplaceMode() const { return false; }
    // Find (and Replace, Replace All) are enabled exactly with a search text.
    void EnableActions();
    void ForgetForm();

    String FTitle = "Find";
    String FReplaceText;
    TkxDialogAnchor<TkxSkinFindDialog> FAnchor{this};

private:
    bool FGroupBoxTransparentMode = false;
    String FFindText;
    TkxFindOptions FOptions{kxfrDown};
    std::unique_ptr<TFont> FDefaultLabelFont, FDefaultButtonFont, FDefaultEditFont;
    bool FUseSkinFont = true;
    TPoint FPosition{-1, -1};
};

class TkxSkinReplaceDialog : public TkxSkinFindDialog {
public:
    explicit TkxSkinReplaceDialog(TComponent* AOwner);

    void Find() override;
    virtual void Replace();

    const String& GetReplaceText() const { return FReplaceText; }
    void SetReplaceText(const String& Value) { FReplaceText = Value; }
    const String& ReplaceText() const { return FReplaceText; }

    TNotifyEvent OnReplace;

    void ReplaceEditChange(TObject* Sender);
    void ReplaceEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ReplaceButtonClick(TObject* Sender);
    void ReplaceAllButtonClick(TObject* Sender);

protected:
    bool ReplaceMode() const override { return true; }
};

} // namespace kx
