// The class library's edits over the "EDIT" window class: the single-line
// edit (TCustomEdit, TEdit) and the memo (TCustomMemo, TMemo) with its
// Lines kept in step with the window.
//
// The wrappers keep what a recreated window needs back (text, limit,
// password character, modified flag, selection) and turn the window's
// EN_CHANGE into Change / OnChange. ReadOnly is the window's ES_READONLY:
// the window itself refuses every editing input then, while the program
// still sets the text. A password edit never puts its text on the
// clipboard.
#pragma once

#include <memory>

#include "platform/controls/Controls.h"
#include "platform/controls/EditControl.h"
#include "platform/rtl/StringList.h"

namespace kx {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomEdit : public TWinControl {
    KX_MESSAGE_MAP(TCustomEdit, TWinControl)

    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    void SetAutoSize(bool Value) override;
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value);
    bool Modified() const;
    void SetModified(bool Value);
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value);
    WideChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(WideChar Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    // The selection in UTF-16 code units, as the window counts them.
    Integer SelStart() const;
    void SetSelStart(Integer Value);
    Integer SelLength() const;
    void SetSelLength(Integer Value);
    String SelText() const;
    void SetSelText(const String& Value);

    bool CanUndo() const;
    void Undo();
    void ClearUndo();
    void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Sets the height to one line of the font with the border's room.
    virtual void AdjustHeight();
    void CNCommand(TWMCommand& Message);
    void CMEnter(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    void WMSetFont(TMessage& Message);

    bool FCreating = false;

private:
    Integer FMaxLength = 0;
    TBorderStyle FBorderStyle = bsSingle;
    WideChar FPasswordChar = 0;
    TEditCharCase FCharCase = ecNormal;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    bool FOEMConvert = false;
    bool FReadOnly = false;
    bool FModified = false;
    Integer FSavedSelStart = 0;
    Integer FSavedSelEnd = 0;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class TCustomMemo;

// The memo's lines: read from and written to the window through its
// messages (lines as the window shows them, so a wrapped line is several),
// or, before the window exists, to the memo's text.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}
    void Insert(Integer Index, const String& S) override;
    void Delete(Integer Index) override;
    void Clear() override;

protected:
    String Get(Integer Index) const override;
    Integer GetCount() const override;
    void Put(Integer Index, const String& S) override;
    void SetUpdateState(bool Updating) override;
    String GetTextStr() const override;
    void SetTextStr(const String& Value) override;

private:
    TCustomMemo* FMemo;
};

class TCustomMemo : public TCustomEdit {
    KX_MESSAGE_MAP(TCustomMemo, TCustomEdit)

    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    // The caret as (column, line) of the lines shown.
    TPoint CaretPos() const;
    void SetCaretPos(TPoint Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;
    void WMGetDlgCode(TMessage& Message);
    void AdjustHeight() override {}

private:
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

KX_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase);
KX_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);

} // namespace kx
