// The rich edit's text model and its RTF reader and writer.
//
// A document is UTF-16 text whose paragraphs are separated by CR LF, runs of
// character formatting covering it from the first character to the last
// (line breaks included), and one paragraph format per paragraph.
//
// The reader takes outside input: it understands the common subset (font and
// colour tables, \b \i \ul \strike \f \fs \cf \plain \par \line \pard \ql \qc
// \qr \qj \li \ri \fi \tab, \u with its \uc fallback, \'hh in code page 1252,
// the escaped \\ \{ \}), skips unknown control words and the groups of
// destinations it does not show, and raises EParserError naming what was
// wrong and at which byte for anything damaged. Group nesting, font and
// colour tables and numbers are bounded.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"

namespace kx {

struct TRichCharFormat {
    String Name = "Tahoma";
    Integer Size = 8; // points
    TFontStyles Style;
    TColor Color = clWindowText;
    bool operator==(const TRichCharFormat& o) const {
        return Name == o.Name && Size == o.Size && Style == o.Style && Color == o.Color;
    }
};

struct TRichParaFormat {
    TAlignment Alignment = taLeftJustify;
    // Pixels at 96 dpi; the first line's indent is relative to LeftIndent.
    Integer FirstIndent = 0;
    Integer LeftIndent = 0;
    Integer RightIndent = 0;
    bool operator==(const TRichParaFormat& o) const {
        return Alignment == o.Alignment && FirstIndent == o.FirstIndent && LeftIndent == o.LeftIndent &&
               RightIndent == o.RightIndent;
    }
};

struct TRichRun {
    int Start = 0;
    int Length = 0;
    TRichCharFormat Format;
    bool operator==(const TRichRun& o) const { return Start == o.Start && Length == o.Length && Format == o.Format; }
};

struct TRichDocument {
    std::u16string Text;
    std::vector<TRichRun> Runs;
    std::vector<TRichParaFormat> Paras;

    int ParagraphCount() const;
    // The paragraph holding character Pos.
    int ParagraphOf(int Pos) const;
    // The format of character Pos (the last character's past the end).
    TRichCharFormat FormatAt(int Pos, const TRichCharFormat& Default) const;
    // Gives Start .. End the format Apply makes of each piece's, splitting runs.
    template <class F>
    void ApplyFormat(int Start, int End, F Apply);
    // Joins neighbouring runs of equal format and drops empty ones.
    void Normalize();
    // Replaces Start .. End by With, which takes the format Inserted; the
    // paragraph formats follow the paragraph breaks removed and added.
    void Replace(int Start, int End, const std::u16string& With, const TRichCharFormat& Inserted);
};

// Limits of the reader.
constexpr int kRtfMaxDepth = 256;
constexpr int kRtfMaxTableEntries = 4096;
constexpr int kRtfMaxFontSize = 1638; // points, \fs 3276
constexpr long long kRtfMaxSize = 256ll << 20; // bytes a rich edit reads

TRichDocument RtfRead(const std::string& Data, const TRichCharFormat& Default);
std::string RtfWrite(const TRichDocument& Doc, const TRichCharFormat& Default);
// Whether Data starts as an RTF file does.
bool RtfLooksLikeRtf(const std::string& Data);

template <class F>
void TRichDocument::ApplyFormat(int Start, int End, F Apply) {
    if (Start >= End) return;
    std::vector<TRichRun> out;
    out.reserve(Runs.size() + 2);
    for (const TRichRun& r : Runs) {
        const int a = r.Start, b = r.Start + r.Length;
        if (b <= Start || a >= End) {
            out.push_back(r);
            continue;
        }
        if (a < Start) out.push_back({a, Start - a, r.Format});
        TRichRun mid{std::max(a, Start), std::min(b, End) - std::max(a, Start), r.Format};
        Apply(mid.Format);
        out.push_back(mid);
        if (b > End) out.push_back({End, b - End, r.Format});
    }
    Runs = std::move(out);
    Normalize();
}

} // namespace kx
