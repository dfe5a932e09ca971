// The rich edit: a multi-line edit ("RichEdit20W", on the edit engine) whose
// text carries runs of character formatting and per-paragraph alignment and
// indents, painted run by run through the platform's text functions, with
// its lines loaded and saved as RTF (or as plain text with PlainText).
//
// The window keeps the characters; the wrapper keeps the formatting and
// follows every change of the text (the common start and end of the old and
// new text bound what changed; inserted text takes the format of the
// character before it, or the one SelAttributes set at the caret).
#pragma once

#include <memory>
#include <optional>

#include "platform/controls/RichEditRtf.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

constexpr const char* RICHEDIT_CLASS = "RichEdit20W";

// Registers the class; creating a wrapper's window does it.
void RegisterRichEditClass();

class TCustomRichEdit;

enum TAttributeType { atSelected, atDefaultText };

// The character format of the selection (atSelected; read from its first
// character, set on all of it, or on text typed next at a bare caret) or of
// the text as a whole (atDefaultText; setting it formats every character).
class TTextAttributes : public TPersistent {
public:
    TTextAttributes(TCustomRichEdit* Owner, TAttributeType Type) : FRichEdit(Owner), FType(Type) {}
    void Assign(TPersistent* Source) override;

    String Name() const { return Get().Name; }
    void SetName(const String& Value);
    Integer Size() const { return Get().Size; }
    void SetSize(Integer Value);
    TFontStyles Style() const { return Get().Style; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return Get().Color; }
    void SetColor(TColor Value);

private:
    TRichCharFormat Get() const;
    template <class F>
    void Set(F Apply);
    TCustomRichEdit* FRichEdit;
    TAttributeType FType;
};

// The paragraph format of the paragraphs the selection touches (read from
// the first).
class TParaAttributes : public TPersistent {
public:
    explicit TParaAttributes(TCustomRichEdit* Owner) : FRichEdit(Owner) {}
    void Assign(TPersistent* Source) override;

    TAlignment Alignment() const { return Get().Alignment; }
    void SetAlignment(TAlignment Value);
    Integer FirstIndent() const { return Get().FirstIndent; }
    void SetFirstIndent(Integer Value);
    Integer LeftIndent() const { return Get().LeftIndent; }
    void SetLeftIndent(Integer Value);
    Integer RightIndent() const { return Get().RightIndent; }
    void SetRightIndent(Integer Value);

private:
    TRichParaFormat Get() const;
    template <class F>
    void Set(F Apply);
    TCustomRichEdit* FRichEdit;
};

// The rich edit's lines: as the memo's, and streams read and write RTF
// unless the rich edit is PlainText. A damaged RTF stream raises
// EParserError and leaves the text as it was.
class TRichEditStrings : public TMemoStrings {
public:
    explicit TRichEditStrings(TCustomRichEdit* RichEdit);
    using TStrings::LoadFromStream;
    using TStrings::SaveToStream;
    void LoadFromStream(TStream& Stream, TEncoding* AEncoding = nullptr) override;
    void SaveToStream(TStream& Stream, TEncoding* AEncoding = nullptr) const override;

private:
    TCustomRichEdit* FRichEdit;
};

class TCustomRichEdit : public TCustomMemo {
    KX_MESSAGE_MAP(TCustomRichEdit, TCustomMemo)

    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    TStrings* Lines() const { return FRichLines.get(); }
    void SetLines(TStrings* Value) {
        if (Value) FRichLines->Assign(*Value);
    }
    TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
    void SetSelAttributes(TTextAttributes* Value) { FSelAttributes->Assign(Value); }
    TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
    void SetDefAttributes(TTextAttributes* Value) { FDefAttributes->Assign(Value); }
    TParaAttributes* Paragraph() const { return FParagraph.get(); }
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }

    // The text with its formatting, brought up to date with the window.
    const TRichDocument& Document() const;
    // Replaces text and formatting at once.
    void SetDocument(TRichDocument Doc);
    // The format text without its own takes (font, size and colour of Font).
    TRichCharFormat DefaultFormat() const;

    // The selection in UTF-16 positions.
    void GetSelection(int& Start, int& End) const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void Change() override;
    virtual void PaintRich(HDC DC, const RECT& Clip);

private:
    friend class TTextAttributes;
    friend class TParaAttributes;
    void Sync() const;
    void Changed(); // the formatting changed: repaint
    // The format of text typed at Pos: the one given to a bare caret there,
    // else the character's before.
    TRichCharFormat FormatTypedAt(int Pos) const;
    void PlaceCaret();
    // The position whose boundary lies nearest to P in the painted lines,
    // with its Line, or -1 for a point above or below the view.
    int CharFromPoint(POINT P, int& Line);

    std::unique_ptr<TRichEditStrings> FRichLines;
    std::unique_ptr<TTextAttributes> FSelAttributes;
    std::unique_ptr<TTextAttributes> FDefAttributes;
    std::unique_ptr<TParaAttributes> FParagraph;
    mutable TRichDocument FDoc;
    // The format SelAttributes gave a bare caret, for the text typed there.
    mutable std::optional<TRichCharFormat> FCaretFormat;
    mutable int FCaretFormatAt = -1;
    int FCaretHeight = 0; // of the caret made here, 0 when the engine made it
    int FCaretAt = -1;    // the position it was last placed at
    bool FPlainText = false;
};

class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};

} // namespace kx
