// The text dialog (a list of lines edited in a skinned memo under a small
// tool bar) and the password and confirm dialogs (secret entries beside a
// key picture). The secret dialogs keep a typed password only in their
// result properties: the edits show shapes, are wiped before the form goes
// whatever ends the run, and the results are never written to form files.
#pragma once

#include "boxcontrols/SkinBoxCtrlsPassword.h"
#include "dialogs/kxDialogs.h"

namespace kx {

class TCustomImageList;
class TOpenDialog;
class TSaveDialog;
class TStrings;
class TStringList;
class TkxSkinMemo2;
class TkxSkinPanel;

class TkxSkinTextDialog : public TkxCustomButtonDialog {
public:
    explicit TkxSkinTextDialog(TComponent* AOwner);
    ~TkxSkinTextDialog() override;

    // True after OK, with Lines holding the edited text; otherwise Lines is
    // left as it was.
    bool Execute();

    TCustomImageList* ToolBarImageList() const { return FToolBarImageList; }
    void SetToolBarImageList(TCustomImageList* Value);
    bool ToolButtonsTransparent() const { return FToolButtonsTransparent; }
    void SetToolButtonsTransparent(bool Value) { FToolButtonsTransparent = Value; }
    TOpenDialog* SkinOpenDialog() const { return FSkinOpenDialog; }
    void SetSkinOpenDialog(TOpenDialog* Value);
    TSaveDialog* SkinSaveDialog() const { return FSkinSaveDialog; }
    void SetSkinSaveDialog(TSaveDialog* Value);
    bool ShowToolBar() const { return FShowToolBar; }
    void SetShowToolBar(bool Value) { FShowToolBar = Value; }
    TStrings* Lines() const;
    void SetLines(TStrings* Value);
    // Client size in pixels; values of 0 or less are ignored.
    Integer ClientWidth() const { return FClientWidth; }
    void SetClientWidth(Integer Value);
    Integer ClientHeight() const { return FClientHeight; }
    void SetClientHeight(Integer Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const String& MemoSkinDataName() const { return FMemoSkinDataName; }
    void SetMemoSkinDataName(const String& Value) { FMemoSkinDataName = Value; }
    TFont* DefaultMemoFont() const { return FDefaultMemoFont.get(); }
    void SetDefaultMemoFont(TFont* Value) { FDefaultMemoFont->Assign(Value); }

    // The memo of the run in progress; null between runs.
    TkxSkinMemo2* Memo() const { return FMemo; }

    void NewButtonClick(TObject* Sender);
    void OpenButtonClick(TObject* Sender);
    void SaveButtonClick(TObject* Sender);
    void CopyButtonClick(TObject* Sender);
    void CutButtonClick(TObject* Sender);
    void PasteButtonClick(TObject* Sender);
    void DeleteButtonClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TkxSkinPanel* BuildToolBar(TkxDialogRun& Run);

    TCustomImageList* FToolBarImageList = nullptr;
    bool FToolButtonsTransparent = false;
    TOpenDialog* FSkinOpenDialog = nullptr;
    TSaveDialog* FSkinSaveDialog = nullptr;
    bool FShowToolBar = true;
    std::unique_ptr<TStringList> FLines;
    Integer FClientWidth = 350, FClientHeight = 200;
    String FCaption = "Input text";
    String FMemoSkinDataName = "memo";
    std::unique_ptr<TFont> FDefaultMemoFont;
    TkxSkinMemo2* FMemo = nullptr;
};

// What the password and confirm dialogs share: the caption, the shape of
// the typed characters, and one run of labelled secret entries beside the
// key picture.
class TkxCustomPasswordDialog : public TkxCustomEditDialog {
public:
    TkxCustomPasswordDialog(TComponent* AOwner, const char* Caption);
    ~TkxCustomPasswordDialog() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    TkxPasswordKind PasswordKind() const { return FPasswordKind; }
    void SetPasswordKind(TkxPasswordKind Value) { FPasswordKind = Value; }

protected:
    // One labelled entry: a plain one (the login name) or a secret one.
    struct TEntry {
        const String& Caption;
        String& Value;
        bool Secret;
    };
    // Builds the form, runs it and on OK moves the entries' texts into their
    // values; the secret edits are wiped however the run ends.
    bool RunEntries(bool Sizeable, std::initializer_list<TEntry> Entries);

private:
    String FCaption;
    TkxPasswordKind FPasswordKind = pkRoundRect;
};

class TkxSkinPasswordDialog : public TkxCustomPasswordDialog {
public:
    explicit TkxSkinPasswordDialog(TComponent* AOwner);
    ~TkxSkinPasswordDialog() override;

    // True after OK; then Password (and in login mode Login) hold the texts.
    bool Execute();

    bool LoginMode() const { return FLoginMode; }
    void SetLoginMode(bool Value) { FLoginMode = Value; }
    const String& Login() const { return FLogin; }
    void SetLogin(const String& Value) { FLogin = Value; }
    const String& LoginCaption() const { return FLoginCaption; }
    void SetLoginCaption(const String& Value) { FLoginCaption = Value; }
    const String& Password() const { return FPassword; }
    void SetPassword(const String& Value);
    const String& PasswordCaption() const { return FPasswordCaption; }
    void SetPasswordCaption(const String& Value) { FPasswordCaption = Value; }

private:
    bool FLoginMode = false;
    String FLogin, FLoginCaption = "Login name:", FPassword, FPasswordCaption = "Password:";
};

class TkxSkinConfirmDialog : public TkxCustomPasswordDialog {
public:
    explicit TkxSkinConfirmDialog(TComponent* AOwner);
    ~TkxSkinConfirmDialog() override;

    // True after OK, whatever the two entries are; comparing them is the
    // caller's.
    bool Execute();

    const String& Password1() const { return FPassword1; }
    void SetPassword1(const String& Value);
    const String& Password1Caption() const { return FPassword1Caption; }
    void SetPassword1Caption(const String& Value) { FPassword1Caption = Value; }
    const String& Password2() const { return FPassword2; }
    void SetPassword2(const String& Value);
    const String& Password2Caption() const { return FPassword2Caption; }
    void SetPassword2Caption(const String& Value) { FPassword2Caption = Value; }

private:
    String FPassword1, FPassword1Caption = "Enter password:", FPassword2, FPassword2Caption = "Confirm password: ";
};

} // namespace kx
