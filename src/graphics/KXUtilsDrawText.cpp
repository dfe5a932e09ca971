// Text drawing, text measuring and shortening to a width.
#include <algorithm>

#include "graphics/KXUtilsPaint.h"

namespace kx {

namespace {

constexpr TCanvasStates textState{csHandleValid, csFontValid, csBrushValid};

bool oddFontHeight(TCanvas* Canvas) { return Canvas->Font()->Height() % 2 != 0; }

TRect lifted(TCanvas* Canvas, TRect R) {
    if (oddFontHeight(Canvas)) --R.Top;
    return R;
}

void drawFlags(TCanvas* Canvas, const String& Text, TRect R, UINT Flags) {
    Canvas->RequiredState(textState);
    DrawTextW(Canvas->Handle(), Text, -1, &R, Flags);
}

// The byte length of the UTF-8 sequence that starts with b.
size_t seqLen(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    return 1;
}

// Removes the last code point of S.
void popCodePoint(String& S) {
    if (S.empty()) return;
    size_t i = S.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(S[i]) & 0xC0) == 0x80) --i;
    S.erase(i);
}

size_t codePoints(const String& S) {
    size_t n = 0;
    for (unsigned char c : S)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

Integer KXDrawSkinText(TCanvas* Canvas, const String& Text, TRect& R, UINT Flags) {
    Canvas->RequiredState(textState);
    // Every platform here draws Unicode; the narrow path is the same call.
    return DrawTextW(Canvas->Handle(), Text, -1, &R, Flags);
}

void KXDrawText(TCanvas* Canvas, const String& Text, const TRect& R) {
    if (Text.empty()) return;
    drawFlags(Canvas, Text, lifted(Canvas, R), DT_SINGLELINE | DT_VCENTER);
}

void KXDrawTextAlignment(TCanvas* Canvas, const String& Text, const TRect& R, TAlignment Alignment) {
    if (Text.empty()) return;
    UINT flags = DT_SINGLELINE | DT_VCENTER;
    if (Alignment == taRightJustify) flags |= DT_RIGHT;
    if (Alignment == taCenter) flags |= DT_CENTER;
    drawFlags(Canvas, Text, lifted(Canvas, R), flags);
}

void KXDrawTextCenter(TCanvas* Canvas, const String& Text, const TRect& R) {
    if (Text.empty()) return;
    drawFlags(Canvas, Text, lifted(Canvas, R), DT_CENTER);
}

void KXDrawText3(TCanvas* Canvas, const String& Text, const TRect& R, Integer Offset) {
    if (Text.empty()) return;
    Integer y = R.Top + R.Height() / 2 - (oddFontHeight(Canvas) ? 1 : 0) - Canvas->TextHeight(Text) / 2;
    Canvas->TextRect(R, R.Left + Offset + 2, y, Text);
}

void KXDrawText2(TCanvas* Canvas, const String& Text, const TRect& R) { KXDrawText3(Canvas, Text, R, 0); }

void KXDrawTextCenterMultiLine(TCanvas* Canvas, const String& Text, const TRect& R, bool BreakWords) {
    if (Text.empty()) return;
    const Integer width = R.Width();
    String out, word;
    size_t i = 0;
    while (i < Text.size()) {
        size_t n = std::min(seqLen(static_cast<unsigned char>(Text[i])), Text.size() - i);
        String ch = Text.substr(i, n);
        i += n;
        const bool blank = ch == " ";
        word += ch;
        if (blank || Canvas->TextWidth(word) <= width) {
            out += ch;
            if (blank) word.clear();
        } else if (BreakWords) {
            out += ' ';
            out += ch;
            word = ch;
        } else {
            if (codePoints(out) > 3) {
                for (int k = 0; k < 3; ++k) popCodePoint(out);
                out += "...";
            }
            out += ' ';
            word.clear();
            while (i < Text.size() && Text[i] != ' ') ++i;
        }
    }
    drawFlags(Canvas, out, lifted(Canvas, R), DT_WORDBREAK | DT_CENTER);
}

Integer CalcTextWidthW(TCanvas* Canvas, const String& Text) {
    TRect r{0, 0, 0, 0};
    KXDrawSkinText(Canvas, Text, r, DT_CALCRECT);
    return r.Width();
}

Integer CalcTextHeightW(TCanvas* Canvas, const String& Text) {
    TRect r{0, 0, 0, 0};
    KXDrawSkinText(Canvas, Text, r, DT_CALCRECT);
    return r.Height();
}

namespace {
template <typename Measure>
void shorten(String& S, Integer Width, Measure measure) {
    if (measure(S) <= Width) return;
    do {
        popCodePoint(S);
    } while (!S.empty() && measure(S + "...") > Width);
    S += "...";
}
} // namespace

void CorrectTextbyWidth(TCanvas* Canvas, String& S, Integer Width) {
    shorten(S, Width, [&](const String& t) { return Canvas->TextWidth(t); });
}

void CorrectTextbyWidthW(TCanvas* Canvas, String& S, Integer Width) {
    shorten(S, Width, [&](const String& t) { return CalcTextWidthW(Canvas, t); });
}

} // namespace kx
