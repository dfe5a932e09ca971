/*
 * Shows and edits formatted text on top of a single-font edit window. That window, the engine,
 * keeps the plain text, selection, line breaks and scrolling, while FDoc holds the same text with
 * character runs and paragraph formats. Sync carries text changes from the window into FDoc and
 * has to run before FDoc is used with the window's positions. Painting, caret placement and hit
 * testing share LayLine, so they agree on where a character stands. DefaultHandler turns mouse
 * points on the painted line into points the engine understands. RTF comes in through SetDocument
 * and goes out through Document.
 */
#include "platform/controls/ComCtrlsRichEdit.h"

#include <algorithm>
#include <deque>

#include "platform/classes/TextForm.h"
#include "platform/controls/EditControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Streams.h"

namespace kx {

KX_PUBLISHED(TRichEdit,
             Prop("Alignment", &TRichEdit::Alignment, &TRichEdit::SetAlignment).Default(taLeftJustify),
             Prop("BorderStyle", &TRichEdit::BorderStyle, &TRichEdit::SetBorderStyle).Default(bsSingle),
             Prop("HideSelection", &TRichEdit::HideSelection, &TRichEdit::SetHideSelection).Default(true),
             Prop("Lines", &TRichEdit::Lines, &TRichEdit::SetLines),
             Prop("MaxLength", &TRichEdit::MaxLength, &TRichEdit::SetMaxLength).Default(0),
             Prop("PlainText", &TRichEdit::PlainText, &TRichEdit::SetPlainText).Default(false),
             Prop("ReadOnly", &TRichEdit::ReadOnly, &TRichEdit::SetReadOnly).Default(false),
             Prop("ScrollBars", &TRichEdit::ScrollBars, &TRichEdit::SetScrollBars).Default(ssNone),
             Prop("WantReturns", &TRichEdit::WantReturns, &TRichEdit::SetWantReturns).Default(true),
             Prop("WantTabs", &TRichEdit::WantTabs, &TRichEdit::SetWantTabs).Default(false),
             Prop("WordWrap", &TRichEdit::WordWrap, &TRichEdit::SetWordWrap).Default(true),
             Event("OnChange", &TRichEdit::OnChange));

KX_REGISTER_CLASSES(TRichEdit)

KX_BEGIN_MESSAGE_MAP(TCustomRichEdit)
KX_END_MESSAGE_MAP

// The rich edit's window class is the edit's, under its own name: the
// wrapper adds the formatting on top.
namespace {

WNDPROC gEditProc = nullptr;

// The property is set before the edit procedure sees WM_NCCREATE and removed after it has handled
// WM_NCDESTROY, so it is there for all that procedure does in between.
LRESULT RichEditWndProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_NCCREATE) SetProp(Wnd, kEditHideNoScrollProp, reinterpret_cast<HANDLE>(1));
    const LRESULT r = CallWindowProc(gEditProc, Wnd, Msg, W, L);
    if (Msg == WM_NCDESTROY) RemoveProp(Wnd, kEditHideNoScrollProp);
    return r;
}

} // namespace

// Copies the edit's class description and changes just the procedure, name and instance, so the
// window keeps the extra bytes and styles the edit procedure relies on. Repeated calls are
// harmless: once the class is found, the function returns early. If the edit class can't be found,
// nothing is registered.
void RegisterRichEditClass() {
    RegisterEditClass();
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, RICHEDIT_CLASS, &wc)) return;
    if (!GetClassInfo(nullptr, WC_EDIT, &wc)) return;
    // Has to be stored before RegisterClass: the first window of the new class already calls
    // through it while it is being created.
    gEditProc = wc.lpfnWndProc;
    wc.lpfnWndProc = RichEditWndProc;
    wc.lpszClassName = RICHEDIT_CLASS;
    wc.hInstance = nullptr;
    RegisterClass(&wc);
}

// ---- attributes ----

TRichCharFormat TTextAttributes::Get() const {
    // Document() syncs, so the selection read below refers to positions that FDoc has too. For a
    // selection the first character decides: if 3..7 starts bold and goes on plain, the result is
    // bold. With a bare caret it is the format the next typed text would get.
    const TRichDocument& d = FRichEdit->Document();
    if (FType == atDefaultText) return FRichEdit->DefaultFormat();
    int a = 0, b = 0;
    FRichEdit->GetSelection(a, b);
    return a == b ? FRichEdit->FormatTypedAt(a) : d.FormatAt(a, FRichEdit->DefaultFormat());
}

// Runs Apply on the formats the attribute object stands for: the font and the whole text, the
// selected range, or the pending caret format. Apply touches just the fields being set, so giving
// a mixed selection a new size leaves its bold and coloured parts as they were.
template <class F>
void TTextAttributes::Set(F Apply) {
    TCustomRichEdit* r = FRichEdit;
    r->Sync();
    if (FType == atDefaultText) {
        TRichCharFormat def = r->DefaultFormat();
        Apply(def);
        r->Font()->SetName(def.Name);
        r->Font()->SetSize(def.Size);
        r->Font()->SetStyle(def.Style);
        r->Font()->SetColor(def.Color);
        // The runs carry their own formats, so a new font alone would not reach text that is
        // already there. The same change is applied to the whole text, and what Apply doesn't set
        // survives in each run.
        r->FDoc.ApplyFormat(0, static_cast<int>(r->FDoc.Text.size()), Apply);
    } else {
        int a = 0, b = 0;
        r->GetSelection(a, b);
        if (a == b) {
            // With nothing selected there is no text to format, so the format waits at the caret's
            // position until Sync sees the text change. Get returns a format already waiting
            // there, so changes add up: setting bold and then size 14 at position 5 leaves both
            // pending.
            TRichCharFormat f = Get();
            Apply(f);
            r->FCaretFormat = f;
            r->FCaretFormatAt = a;
        } else r->FDoc.ApplyFormat(a, b, Apply);
    }
    r->Changed();
}

void TTextAttributes::Assign(TPersistent* Source) {
    if (auto* t = dynamic_cast<TTextAttributes*>(Source)) {
        // Copied by value before Set runs, because the source may belong to this same control and
        // its answer would change with the document.
        const TRichCharFormat f = t->Get();
        Set([&](TRichCharFormat& x) { x = f; });
    } else if (auto* font = dynamic_cast<TFont*>(Source)) {
        TRichCharFormat f{font->Name(), font->Size(), font->Style(), font->Color()};
        Set([&](TRichCharFormat& x) { x = f; });
    } else TPersistent::Assign(Source);
}

void TTextAttributes::SetName(const String& Value) { Set([&](TRichCharFormat& f) { f.Name = Value; }); }
void TTextAttributes::SetSize(Integer Value) {
    // Zero and negative sizes become 1, and sizes above the limit become kRtfMaxFontSize.
    Value = std::clamp<Integer>(Value, 1, kRtfMaxFontSize);
    Set([&](TRichCharFormat& f) { f.Size = Value; });
}
void TTextAttributes::SetStyle(TFontStyles Value) { Set([&](TRichCharFormat& f) { f.Style = Value; }); }
void TTextAttributes::SetColor(TColor Value) { Set([&](TRichCharFormat& f) { f.Color = Value; }); }

// Reports the paragraph that holds the selection's start, whatever others the selection reaches. A
// paragraph without an entry in Paras reads as the default format.
TRichParaFormat TParaAttributes::Get() const {
    const TRichDocument& d = FRichEdit->Document();
    int a = 0, b = 0;
    FRichEdit->GetSelection(a, b);
    const size_t p = static_cast<size_t>(d.ParagraphOf(a));
    return p < d.Paras.size() ? d.Paras[p] : TRichParaFormat{};
}

template <class F>
void TParaAttributes::Set(F Apply) {
    TCustomRichEdit* r = FRichEdit;
    r->Sync();
    int a = 0, b = 0;
    r->GetSelection(a, b);
    TRichDocument& d = r->FDoc;
    // Paras may be shorter than the text has paragraphs. Growing it first gives each one an entry,
    // so the loop can write to all those from the selection's start to its end. A bare caret has
    // both ends in one paragraph and changes that one.
    d.Paras.resize(static_cast<size_t>(d.ParagraphCount()));
    const int last = d.ParagraphOf(b);
    for (int p = d.ParagraphOf(a); p <= last && p < static_cast<int>(d.Paras.size()); ++p) Apply(d.Paras[static_cast<size_t>(p)]);
    r->Changed();
}

void TParaAttributes::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TParaAttributes*>(Source)) {
        const TRichParaFormat f = p->Get();
        Set([&](TRichParaFormat& x) { x = f; });
    } else TPersistent::Assign(Source);
}

void TParaAttributes::SetAlignment(TAlignment Value) { Set([&](TRichParaFormat& f) { f.Alignment = Value; }); }
void TParaAttributes::SetFirstIndent(Integer Value) { Set([&](TRichParaFormat& f) { f.FirstIndent = Value; }); }
void TParaAttributes::SetLeftIndent(Integer Value) { Set([&](TRichParaFormat& f) { f.LeftIndent = Value; }); }
void TParaAttributes::SetRightIndent(Integer Value) { Set([&](TRichParaFormat& f) { f.RightIndent = Value; }); }

// ---- lines ----

TRichEditStrings::TRichEditStrings(TCustomRichEdit* RichEdit) : TMemoStrings(RichEdit), FRichEdit(RichEdit) {}

// Three ways in: plain text when PlainText is set, RTF when the data looks like it, and otherwise
// plain text again. AEncoding matters to the plain ways alone, as the RTF reader gets the raw
// bytes. The size is checked before the buffer is allocated, and reading starts at the stream's
// current position, not at its beginning.
void TRichEditStrings::LoadFromStream(TStream& Stream, TEncoding* AEncoding) {
    if (FRichEdit->PlainText()) {
        TMemoStrings::LoadFromStream(Stream, AEncoding);
        return;
    }
    const Int64 start = Stream.Position();
    const Int64 size = Stream.Size() - start;
    if (size > kRtfMaxSize)
        throw EParserError("RTF: the stream holds " + std::to_string(size) + " bytes, more than a rich edit reads");
    std::string data(static_cast<size_t>(std::max<Int64>(size, 0)), '\0');
    if (!data.empty()) Stream.ReadBuffer(data.data(), static_cast<Integer>(data.size()));
    if (!RtfLooksLikeRtf(data)) {
        // Not RTF: the text as it stands, in the default format.
        Stream.SetPosition(start);
        TMemoStrings::LoadFromStream(Stream, AEncoding);
        return;
    }
    // Read completely before anything changes, so a damaged file leaves the text.
    FRichEdit->SetDocument(RtfRead(data, FRichEdit->DefaultFormat()));
}

void TRichEditStrings::SaveToStream(TStream& Stream, TEncoding* AEncoding) const {
    if (FRichEdit->PlainText()) {
        TMemoStrings::SaveToStream(Stream, AEncoding);
        return;
    }
    // Document() syncs first, so text typed since the last change is written too. AEncoding is not
    // used here.
    const std::string rtf = RtfWrite(FRichEdit->Document(), FRichEdit->DefaultFormat());
    Stream.WriteBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
}

// ---- the control ----

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), FRichLines(std::make_unique<TRichEditStrings>(this)),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes>(this)) {
    // Empty text still counts as one paragraph, which needs its format entry.
    FDoc.Paras.resize(1);
}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
    // The class must be registered before CreateSubClass refers to it by name.
    RegisterRichEditClass();
    TCustomMemo::CreateParams(Params);
    CreateSubClass(Params, RICHEDIT_CLASS);
}

TRichCharFormat TCustomRichEdit::DefaultFormat() const {
    TFont* f = Font();
    return TRichCharFormat{f->Name(), f->Size(), f->Style(), f->Color()};
}

// Gives the selection with Start <= End, in UTF-16 units like the positions in FDoc. Without a
// window both are 0, so formatting set that early goes to the caret format at position 0 or to the
// first paragraph.
void TCustomRichEdit::GetSelection(int& Start, int& End) const {
    Start = End = 0;
    if (!HandleAllocated()) return;
    DWORD a = 0, b = 0;
    // The ends are fetched through the pointers because the message's return value packs each into
    // 16 bits and can't express positions above 65535.
    SendMessage(const_cast<TCustomRichEdit*>(this)->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    Start = static_cast<int>(std::min(a, b));
    End = static_cast<int>(std::max(a, b));
}

// Only what lies between the common start and the common end of the old and
// the new text changed.
void TCustomRichEdit::Sync() const {
    // Compares the window's text with FDoc.Text and replaces the differing middle, so runs outside
    // it keep their formats. From "abcd" to "abXd" the common start is p = 2 and the common end s
    // = 1, so old positions 2 to 3 are replaced by "X".
    const std::u16string now = UTF8ToUTF16(Text());
    const std::u16string& old = FDoc.Text;
    if (now == old) return;
    size_t p = 0;
    while (p < old.size() && p < now.size() && old[p] == now[p]) ++p;
    // The common end may not reach into the common start, or the same characters would count
    // twice. From "aa" to "aaa" p is 2, which leaves s at 0, and one "a" is inserted at 2.
    size_t s = 0;
    while (s < old.size() - p && s < now.size() - p && old[old.size() - 1 - s] == now[now.size() - 1 - s]) ++s;
    const int start = static_cast<int>(p);
    // Must be asked before Replace and before the reset below: it looks at the old text's formats
    // and may return the pending caret format, which this insertion uses up.
    const TRichCharFormat inserted = FormatTypedAt(start);
    FDoc.Replace(start, static_cast<int>(old.size() - s), now.substr(p, now.size() - s - p), inserted);
    FCaretFormat.reset();
}

// A format pending at exactly this position wins. Otherwise typed text continues the character
// before it: at position 5 it takes the format of character 4, so typing at the end of a bold word
// stays bold. At position 0 it takes that of the first character.
TRichCharFormat TCustomRichEdit::FormatTypedAt(int Pos) const {
    if (FCaretFormat && FCaretFormatAt == Pos) return *FCaretFormat;
    return FDoc.FormatAt(Pos > 0 ? Pos - 1 : 0, DefaultFormat());
}

const TRichDocument& TCustomRichEdit::Document() const {
    Sync();
    return FDoc;
}

// FDoc has to be in place before SetText, because the window's change notification leads back to
// Change and Sync. With the old document still there, Sync would treat the new text as typed and
// spread one format over the part that differs.
void TCustomRichEdit::SetDocument(TRichDocument Doc) {
    Doc.Normalize();
    Doc.Paras.resize(static_cast<size_t>(Doc.ParagraphCount()));
    FDoc = std::move(Doc);
    FCaretFormat.reset();
    // The window's text now agrees with the document, so the change it
    // reports finds nothing to follow.
    SetText(UTF16ToUTF8(FDoc.Text));
    Changed();
}

// Syncs before the inherited notification, so a handler that reads the formats finds them matching
// the new text.
void TCustomRichEdit::Change() {
    Sync();
    TCustomMemo::Change();
}

// Repaints and places the caret again after a format change, which can alter line heights and the
// caret's size. It does not call Change, as the text may be the same.
void TCustomRichEdit::Changed() {
    if (!HandleAllocated()) return;
    InvalidateRect(Handle(), nullptr, TRUE);
    PlaceCaret();
}

namespace {

// The messages after which the caret may stand elsewhere: it moved, the
// text or the view changed.
bool MovesCaret(UINT msg) {
    switch (msg) {
        case WM_SETFOCUS: case WM_KEYDOWN: case WM_CHAR: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP: case WM_SETTEXT: case WM_PASTE: case WM_CUT: case WM_CLEAR: case WM_UNDO:
        case WM_VSCROLL: case WM_HSCROLL: case WM_MOUSEWHEEL: case WM_SIZE: case EM_SETSEL:
        case EM_REPLACESEL: case EM_UNDO: case EM_LINESCROLL: case EM_SCROLLCARET: case EM_SETRECT:
        case EM_SETRECTNP: case EM_SETMARGINS:
            return true;
        default:
            return false;
    }
}

} // namespace

void TCustomRichEdit::WndProc(TMessage& Message) {
    if (Message.Msg == WM_PAINT && HandleAllocated()) {
        // PaintRich reads FDoc directly but takes line starts from the window, so the two must
        // agree before it runs.
        Sync();
        HDC given = reinterpret_cast<HDC>(Message.WParam);
        // A caller that passes its own DC gets the whole client area drawn, without BeginPaint,
        // which would end the window's pending update instead. Otherwise only the update rectangle
        // is filled.
        if (given) {
            RECT r{};
            ::kx::GetClientRect(Handle(), &r);
            PaintRich(given, r);
        } else {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(Handle(), &ps);
            PaintRich(dc, ps.rcPaint);
            EndPaint(Handle(), &ps);
        }
        Message.Result = 0;
        return;
    }
    // The engine made a caret of its own line height.
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) FCaretHeight = 0;
    TCustomMemo::WndProc(Message);
    // A drag moves the selection's end without any of the messages listed in MovesCaret. The
    // handle is checked again because handling the message may have destroyed the window.
    const bool selecting = Message.Msg == WM_MOUSEMOVE && HandleAllocated() && GetCapture() == Handle();
    if ((MovesCaret(Message.Msg) || selecting) && HandleAllocated()) PlaceCaret();
}

namespace {

// A font made from a run's format.
struct TRunFont {
    TRichCharFormat Format;
    std::unique_ptr<TFont> Font;
    int Height = 0;
    int Ascent = 0;
};

// The fonts of one paint or one caret placement, one per format met.
class TRunFonts {
public:
    explicit TRunFonts(HDC dc) : dc_(dc) {}
    TRunFont& Of(const TRichCharFormat& f) {
        // The whole format is compared, colour included: runs that differ in colour alone get
        // separate entries, and PaintRich reads the colour from the entry's Format, since it is
        // not set on the font.
        for (TRunFont& x : fonts_)
            if (x.Format == f) return x;
        TRunFont x{f, std::make_unique<TFont>()};
        x.Font->SetName(f.Name);
        x.Font->SetSize(f.Size);
        x.Font->SetStyle(f.Style);
        TEXTMETRIC tm{};
        HGDIOBJ old = SelectObject(dc_, x.Font->Handle());
        GetTextMetrics(dc_, &tm);
        // The font must not stay selected in the DC, because a selected GDI object can't be
        // deleted when its TFont goes.
        SelectObject(dc_, old);
        x.Height = tm.tmHeight;
        x.Ascent = tm.tmAscent;
        fonts_.push_back(std::move(x));
        return fonts_.back();
    }

private:
    HDC dc_;
    std::deque<TRunFont> fonts_; // pieces point into it
};

// One laid-out line: its runs cut at the given positions, where it starts,
// and its height and baseline (the tallest font's on the line).
struct TRichPiece {
    int From, To;
    TRunFont* Font;
    int Width;
};
struct TRichLine {
    int Start = 0;
    std::vector<TRichPiece> Pieces;
    int X = 0, Height = 0, Ascent = 0;
};

// The width of the text From..To in the font.
int TextWidthIn(HDC dc, const TRunFont& f, const std::u16string& Text, int From, int To) {
    HGDIOBJ old = SelectObject(dc, f.Font->Handle());
    SIZE sz{};
    GetTextExtentPoint32(dc, UTF16ToUTF8(Text.substr(static_cast<size_t>(From), static_cast<size_t>(To - From))), -1, &sz);
    SelectObject(dc, old);
    return sz.cx;
}

// Lays out one line as the engine broke it, but in the fonts of its runs. Runs are clipped to the
// line and split at cutA and cutB, which must be in ascending order. The pieces point into fonts,
// so the result is valid only as long as that object.
TRichLine LayLine(HWND h, HDC dc, const TRichDocument& d, const TRichCharFormat& def, const RECT& fmt, TRunFonts& fonts,
                  int line, int cutA, int cutB) {
    TRichLine out;
    const int ls = static_cast<int>(SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    const int le = ls + static_cast<int>(SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(ls), 0));
    out.Start = ls;
    int width = 0;
    for (const TRichRun& r : d.Runs) {
        const int a = std::max(ls, r.Start), b = std::min(le, r.Start + r.Length);
        if (a >= b) continue;
        TRunFont& f = fonts.Of(r.Format);
        // Clamping turns a cut outside the run into an empty stretch, which is skipped. For a run
        // 0..10, cuts at 4 and 7 give 0..4, 4..7 and 7..10, while cuts at 15 and 18 give the
        // single piece 0..10.
        int cuts[4] = {a, std::clamp(cutA, a, b), std::clamp(cutB, a, b), b};
        for (int k = 0; k < 3; ++k) {
            if (cuts[k] >= cuts[k + 1]) continue;
            const int w = TextWidthIn(dc, f, d.Text, cuts[k], cuts[k + 1]);
            out.Pieces.push_back({cuts[k], cuts[k + 1], &f, w});
            width += w;
        }
    }
    // An empty line has no pieces, so its height and baseline come from the format at its start.
    TRunFont& base = fonts.Of(d.FormatAt(ls, def));
    out.Height = base.Height;
    out.Ascent = base.Ascent;
    for (const TRichPiece& p : out.Pieces) {
        out.Height = std::max(out.Height, p.Font->Height);
        out.Ascent = std::max(out.Ascent, p.Font->Ascent);
    }
    const size_t para = static_cast<size_t>(d.ParagraphOf(ls));
    const TRichParaFormat pf = para < d.Paras.size() ? d.Paras[para] : TRichParaFormat{};
    // A line starts a paragraph at position 0 or right after a line break; a wrapped line follows
    // other text and gets no first indent. In "ab\r\ncd" the second line starts at 4, with the
    // break at 2 and 3. A LeftIndent of 20 with a FirstIndent of -20 makes a hanging indent.
    const bool firstLine = ls == 0 || (ls >= 2 && d.Text[static_cast<size_t>(ls) - 2] == u'\r' && d.Text[static_cast<size_t>(ls) - 1] == u'\n');
    const int left = fmt.Left + pf.LeftIndent + (firstLine ? pf.FirstIndent : 0);
    const int right = fmt.Right - pf.RightIndent;
    out.X = left;
    if (pf.Alignment == taRightJustify) out.X = right - width;
    else if (pf.Alignment == taCenter) out.X = left + (right - left - width) / 2;
    return out;
}

} // namespace

void TCustomRichEdit::PaintRich(HDC DC, const RECT& Clip) {
    if (!(GetWindowLong(Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
        HBRUSH bg = CreateSolidBrush(ColorToRGB(Color()));
        FillRect(DC, &Clip, bg);
        DeleteObject(bg);
    }
    RECT fmt{};
    SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    const TRichDocument& d = FDoc;
    const TRichCharFormat def = DefaultFormat();
    TRunFonts fonts(DC);
    int selA = 0, selB = 0;
    GetSelection(selA, selB);
    const bool showSel = selA != selB && (Focused() || !HideSelection());
    const int lines = static_cast<int>(SendMessage(Handle(), EM_GETLINECOUNT, 0, 0));
    int y = fmt.Top;
    SetBkMode(DC, TRANSPARENT);
    for (int line = static_cast<int>(SendMessage(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); line < lines && y < fmt.Bottom; ++line) {
        const TRichLine l = LayLine(Handle(), DC, d, def, fmt, fonts, line, selA, selB);
        int x = l.X;
        for (const TRichPiece& p : l.Pieces) {
            // LayLine cut the runs at both selection ends, so a piece lies either wholly inside
            // the selection or wholly outside it.
            const bool sel = showSel && p.From >= selA && p.To <= selB;
            if (sel) {
                RECT hr(x, y, x + p.Width, y + l.Height);
                FillRect(DC, &hr, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_HIGHLIGHT + 1)));
            }
            // The default colour is the automatic one: it follows the font's colour now,
            // not the one the font had when the text came.
            const TColor text = p.Font->Format.Color == clWindowText ? Font()->Color() : p.Font->Format.Color;
            SetTextColor(DC, ColorToRGB(sel ? clHighlightText : text));
            HGDIOBJ old = SelectObject(DC, p.Font->Font->Handle());
            // Moves smaller fonts down onto the common baseline: with a line ascent of 20 and a
            // font ascent of 12 the text starts 8 below the line's top.
            TextOut(DC, x, y + l.Ascent - p.Font->Ascent,
                    UTF16ToUTF8(d.Text.substr(static_cast<size_t>(p.From), static_cast<size_t>(p.To - p.From))));
            SelectObject(DC, old);
            x += p.Width;
        }
        y += l.Height;
    }
}

// The engine puts the caret where plain text of one font would have it;
// here it goes where the line is painted, on the baseline, as tall as the
// font of what would be typed there.
void TCustomRichEdit::PlaceCaret() {
    HWND h = Handle();
    // The caret is shared by the thread's windows, so creating one without having the focus would
    // take it from the window that has it.
    if (GetFocus() != h) return;
    Sync();
    int selA = 0, selB = 0;
    GetSelection(selA, selB);
    // The caret stands at the selection's moving end: where the engine just
    // put it, or, when the engine did not move it, where it stood before.
    int caret = selB;
    if (selA != selB) {
        POINT now{};
        GetCaretPos(&now);
        auto engineAt = [&](int pos) {
            const LRESULT at = SendMessage(h, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
            return now.X == GET_X_LPARAM(at) && now.Y == GET_Y_LPARAM(at);
        };
        // Once this method has moved the caret, its position may match neither end of the
        // selection as the engine sees it. FCaretAt then tells which end was moving: with 3..8
        // selected and FCaretAt at 3, the caret stays at 3.
        if (engineAt(selA) || (!engineAt(selB) && FCaretAt == selA)) caret = selA;
    }
    FCaretAt = caret;
    RECT fmt{};
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    HDC dc = GetDC(h);
    TRunFonts fonts(dc);
    const TRichCharFormat def = DefaultFormat();
    const int caretLine = static_cast<int>(SendMessage(h, EM_LINEFROMCHAR, static_cast<WPARAM>(caret), 0));
    int line = static_cast<int>(SendMessage(h, EM_GETFIRSTVISIBLELINE, 0, 0));
    int y = fmt.Top;
    // A caret above the view stands just above the format rectangle, one
    // below it just under the view: the lines beyond are not laid out.
    if (caretLine < line) y = fmt.Top - 1 - fonts.Of(def).Height;
    for (; line < caretLine && y < fmt.Bottom; ++line) y += LayLine(h, dc, FDoc, def, fmt, fonts, line, 0, 0).Height;
    int x = fmt.Left, top = y, height = fonts.Of(def).Height;
    if (line == caretLine) {
        // Passing the caret as both cuts splits the run it stands in, so the widths of the pieces
        // ending at or before it add up to its x. For a run 0..10 and caret 4, only 0..4 counts.
        const TRichLine l = LayLine(h, dc, FDoc, def, fmt, fonts, line, caret, caret);
        x = l.X;
        for (const TRichPiece& p : l.Pieces)
            if (p.To <= caret) x += p.Width;
        const TRunFont& f = fonts.Of(FormatTypedAt(caret));
        top = y + l.Ascent - f.Ascent;
        height = f.Height;
    }
    ReleaseDC(h, dc);
    if (height != FCaretHeight) {
        // CreateCaret replaces the previous caret and leaves the new one hidden, hence ShowCaret.
        // It is called only when the height differs; otherwise moving the caret is enough.
        CreateCaret(h, nullptr, 1, height);
        FCaretHeight = height;
        ::kx::SetCaretPos(x, top);
        ShowCaret(h);
    } else {
        ::kx::SetCaretPos(x, top);
    }
}

// Finds the text position nearest to a client point and the line it is on. Above or below the
// format rectangle it returns -1 and leaves Line alone. Left of a line it gives the line's start,
// right of it the end.
int TCustomRichEdit::CharFromPoint(POINT P, int& Line) {
    HWND h = Handle();
    Sync();
    RECT fmt{};
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    if (P.Y < fmt.Top || P.Y >= fmt.Bottom) return -1;
    HDC dc = GetDC(h);
    TRunFonts fonts(dc);
    const TRichCharFormat def = DefaultFormat();
    const int lines = static_cast<int>(SendMessage(h, EM_GETLINECOUNT, 0, 0));
    int line = static_cast<int>(SendMessage(h, EM_GETFIRSTVISIBLELINE, 0, 0));
    // Below the last line the point stands on the last one.
    TRichLine l;
    for (int y = fmt.Top; line < lines; ++line) {
        l = LayLine(h, dc, FDoc, def, fmt, fonts, line, 0, 0);
        y += l.Height;
        if (P.Y < y || line + 1 == lines) break;
    }
    Line = line;
    int pos = l.Pieces.empty() ? l.Start : l.Pieces.back().To;
    int x = l.X;
    if (P.X < x) pos = l.Start;
    for (const TRichPiece& p : l.Pieces) {
        if (P.X < x) break;
        if (P.X >= x + p.Width) {
            x += p.Width;
            continue;
        }
        // The boundary nearest to the point, on whole characters.
        int before = p.From, left = x;
        for (int k = p.From + 1; k <= p.To; ++k) {
            // A low surrogate is the second half of a character, so no boundary lies before it.
            // The piece's end is always accepted, which also keeps the index inside the text.
            if (k < p.To && (FDoc.Text[static_cast<size_t>(k)] & 0xFC00) == 0xDC00) continue;
            const int right = x + TextWidthIn(dc, *p.Font, FDoc.Text, p.From, k);
            if (P.X < right) {
                // For a character drawn from 10 to 20, x = 14 gives the position before it and x =
                // 15 the one after it.
                pos = P.X - left < right - P.X ? before : k;
                break;
            }
            before = k;
            left = right;
        }
        break;
    }
    ReleaseDC(h, dc);
    return pos;
}

// The engine finds the character under the pointer in plain text of one
// font; it is given the point where it has the character that the painted
// line shows there, so that its clicks, drags and word selection hit what
// the user sees.
void TCustomRichEdit::DefaultHandler(TMessage& Message) {
    const bool pointing = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK ||
                          (Message.Msg == WM_MOUSEMOVE && (Message.WParam & MK_LBUTTON));
    int line = 0;
    const int pos = pointing && HandleAllocated()
                        ? CharFromPoint(POINT{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}, line)
                        : -1;
    // Other messages, and points above or below the format rectangle, reach the engine unchanged.
    if (pos < 0) {
        TCustomMemo::DefaultHandler(Message);
        return;
    }
    HWND h = Handle();
    const int start = static_cast<int>(SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    const int end = start + static_cast<int>(SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    const LRESULT at = SendMessage(h, EM_POSFROMCHAR, static_cast<WPARAM>(start), 0);
    // The line's end has no character of its own: the engine's point far
    // right on the line.
    const int x = pos < end ? GET_X_LPARAM(SendMessage(h, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0)) : 0x7FFF;
    // The moved point goes into a copy, so the caller's message keeps its real coordinates and
    // only the result is handed back.
    TMessage engine = Message;
    engine.LParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(GET_Y_LPARAM(at)));
    TCustomMemo::DefaultHandler(engine);
    Message.Result = engine.Result;
}

} // namespace kx
