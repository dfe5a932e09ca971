// The password edit: a single-line entry for secret text that keeps the
// text in a buffer of its own (wiped whenever it is replaced or freed),
// shows one shape per character and edits, selects and scrolls by itself.
// Nothing leaves it: it never copies, cuts or drags; paste is its only
// clipboard operation, and its text is not written to form files.
#pragma once

#include "controls/SkinCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/StdCtrlsEdit.h"

namespace kx {

enum TkxPasswordKind { pkRoundRect, pkRect, pkTriangle };
KX_ENUM(TkxPasswordKind, pkRoundRect, pkRect, pkTriangle);

class TkxSkinPasswordEdit : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinPasswordEdit, TkxSkinCustomControl)

    explicit TkxSkinPasswordEdit(TComponent* AOwner);
    ~TkxSkinPasswordEdit() override;

    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value) { FMaxLength = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TkxPasswordKind PasswordKind() const { return FPasswordKind; }
    void SetPasswordKind(TkxPasswordKind Value);
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    // Never stored in a form file.
    bool IsTextStored() const { return false; }

    Integer CaretPosition() const { return FCaretPosition; }
    void SetCaretPosition(Integer Pos);
    Integer SelStart() const;
    void SetSelStart(Integer Value);
    Integer SelLength() const { return FSelLength < 0 ? -FSelLength : FSelLength; }
    void SetSelLength(Integer Value);
    Integer FirstVisibleChar() const { return FFirstVisibleChar; }
    // The number of characters (the text itself never leaves the control
    // but through Text).
    Integer TextLength() const { return static_cast<Integer>(FText.size()); }

    void SelectAll();
    void SelectWord();
    void ClearSelection();
    void InsertText(const WideString& AText);
    void InsertChar(WideChar Ch);
    void Clear();
    void PasteFromClipboard();

    virtual TRect GetEditRect();
    virtual Integer GetPasswordCharWidth();
    virtual TRect GetSelRect();
    virtual void DrawPasswordChar(const TRect& R, bool Selected, TCanvas* Canvas);
    // A hook for descendants that refuse some texts.
    virtual bool ValidText(const WideString& Text) { (void)Text; return true; }
    Integer GetCharX(Integer Index);
    Integer GetCoordinatePosition(Integer X);

    void GetSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;
    void Loaded() override;

    TNotifyEvent OnChange;

    Integer LOffset = 0, ROffset = 0;
    TRect ActiveSkinRect{};
    TColor CharColor = 0, CharActiveColor = 0, CharDisabledColor = 0;

protected:
    String GetText() const override;
    void SetTextValue(const String& Value) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    virtual void ShowCaret();
    virtual void HideCaret();
    void Change();

    void WMGetDlgCode(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMChar(TWMKey& Message);
    void CMFontChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

private:
    void SetStored(WideString Value);
    void UpdateFirstVisibleChar();
    void UpdateCaret();
    void DrawContent(TBitmap* B);
    Integer AlignOffset();
    Integer PrevWord(Integer From) const;
    Integer NextWord(Integer From) const;
    void MoveCaretBy(Integer NewPos, bool Extend);
    bool HasRecord() { return SkinRecordAs<TkxDataSkinEditControl>(FSD, FIndex) != nullptr; }

    WideString FText;
    TColor FDefaultColor = clWindow;
    bool FMouseIn = false;
    bool FLMouseSelecting = false;
    Integer FCaretPosition = 0;
    Integer FSelStart = 0;
    Integer FSelLength = 0;
    Integer FFirstVisibleChar = 1;
    bool FAutoSelect = true;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    Integer FMaxLength = 0;
    bool FReadOnly = false;
    TkxPasswordKind FPasswordKind = pkRoundRect;
    TAlignment FTextAlignment = taLeftJustify;
};

} // namespace kx
