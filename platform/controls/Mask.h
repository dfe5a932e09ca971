// The class library's mask edit: a single-line edit whose text follows an
// edit mask.
//
// An EditMask is "mask;save-literals;blank": in the mask "0" is a required
// digit, "9" an optional one, "#" an optional digit or sign, "L" / "l" a
// required / optional letter, "A" / "a" a letter or digit, "C" / "c" any
// character; ">" and "<" make what follows upper or lower case ("<>" ends
// that); "\" makes the next character a literal; ":" and "/" are the
// locale's time and date separators; "_" is a space; "!" puts the optional
// characters of the text first as leading blanks; any other character is a
// literal. Save-literals "0" keeps the literals out of Text; the blank
// (default "_") shows in EditText where nothing was typed.
//
// Typing overwrites the position at the caret (the next editable one past
// any literal), refusing with a beep what the mask does not allow there;
// Backspace and Delete blank positions instead of removing them, so the
// literals stay where the mask puts them.
#pragma once

#include <vector>

#include "platform/controls/StdCtrlsEdit.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

KX_DECLARE_EXCEPTION(EDBEditError, Exception);

// One position of a parsed mask.
struct TMaskPosition {
    enum TKind { mpLiteral, mpDigit, mpDigitOrSign, mpLetter, mpAlphaNumeric, mpAny };
    TKind Kind = mpLiteral;
    bool Required = false;
    WideChar Literal = 0;
    int Case = 0; // 1 upper, -1 lower
};

struct TParsedMask {
    std::vector<TMaskPosition> Positions;
    bool SaveLiterals = true;
    WideChar Blank = u'_';
    bool LeadingBlanks = false;
};

// Parses an edit mask with the locale's separators for ":" and "/".
TParsedMask ParseEditMask(const String& EditMask);

class TCustomMaskEdit : public TCustomEdit {
    KX_MESSAGE_MAP(TCustomMaskEdit, TCustomEdit)

    explicit TCustomMaskEdit(TComponent* AOwner);

    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& Value);
    bool IsMasked() const { return !FMask.Positions.empty(); }
    // The text as shown: literals in place, blanks where nothing was typed.
    String EditText() const;
    void SetEditText(const String& Value);

    // Raises EDBEditError (after putting the caret on the first position
    // left open) when the text does not fill the mask; called when the
    // focus leaves a modified masked edit. Descendants may accept more.
    virtual void ValidateEdit();
    // Whether Value fills every required position; Pos the first that is not.
    virtual bool Validate(const String& Value, Integer& Pos);

protected:
    String GetText() const override;
    void SetTextValue(const String& Value) override;
    void CreateWnd() override;
    // The character Key may stand at position Pos, case applied; 0 when not.
    virtual WideChar CharFor(WideChar Key, Integer Pos) const;

    void WMChar(TWMKey& Message);
    void WMKeyDown(TWMKey& Message);
    void WMCut(TMessage& Message);
    void WMPaste(TMessage& Message);
    void WMClear(TMessage& Message);
    void CMExit(TMessage& Message);

private:
    // EditText for a Text (literals taken out or in as the mask says).
    WideString FormatText(const WideString& Text) const;
    WideString Unformat(const WideString& Edit) const;
    WideString WindowText() const;
    void PutEdit(Integer From, const WideString& With);
    void BlankRange(Integer From, Integer To);
    void TypeChar(WideChar C);
    Integer NextEditable(Integer Pos) const;
    Integer PrevEditable(Integer Pos) const;
    bool IsLiteral(Integer Pos) const;
    void GetSel(Integer& A, Integer& B) const;
    void SetSel(Integer A, Integer B);

    String FEditMask;
    TParsedMask FMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};

} // namespace kx
