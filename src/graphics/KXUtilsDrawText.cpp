// Text drawing, text measuring and shortening to a width.
#include <algorithm>

#include "graphics/KXUtilsPaint.h"

namespace kx {

namespace {

// DrawTextW works on the raw handle, so the font and brush have to be selected into it first.
constexpr TCanvasStates textState{csHandleValid, csFontValid, csBrushValid};

// Font heights may be negative, and -11 % 2 is -1, so the test is for non-zero and not for 1.
bool oddFontHeight(TCanvas* Canvas) { return Canvas->Font()->Height() % 2 != 0; }

// R is a copy, so the caller's rectangle stays as it was. With an odd font height a Top of 10
// becomes 9, which lifts centred text by half a pixel and top-aligned text by one.
TRect lifted(TCanvas* Canvas, TRect R) {
    if (oddFontHeight(Canvas)) --R.Top;
    return R;
}

void drawFlags(TCanvas* Canvas, const String& Text, TRect R, UINT Flags) {
    Canvas->RequiredState(textState);
    DrawTextW(Canvas->Handle(), Text, -1, &R, Flags);
}

// Removes the last code point of S as the decoder reads it: a whole
// sequence ending there, else the last byte alone.
void popCodePoint(String& S) {
    // On an empty string size() - 1 would wrap round.
    if (S.empty()) return;
    size_t start = S.size() - 1;
    for (size_t back = 1; back <= 4 && back <= S.size(); ++back) {
        const size_t at = S.size() - back;
        if ((static_cast<unsigned char>(S[at]) & 0xC0) == 0x80) continue;
        // For the bytes C3 A9 the loop skips A9, finds C3 at back 2 with length 2 and erases both.
        // When the length does not reach exactly to the end, start stays at the last byte.
        if (UTF8CharLength(S, at) == back) start = at;
        break;
    }
    S.erase(start);
}

} // namespace

// R goes to DrawTextW by reference, so a DT_CALCRECT call hands the measured box back to the
// caller.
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

// Without DT_SINGLELINE the text keeps its line breaks and starts at the top of R.
void KXDrawTextCenter(TCanvas* Canvas, const String& Text, const TRect& R) {
    if (Text.empty()) return;
    drawFlags(Canvas, Text, lifted(Canvas, R), DT_CENTER);
}

void KXDrawText3(TCanvas* Canvas, const String& Text, const TRect& R, Integer Offset) {
    if (Text.empty()) return;
    // With Top 10, height 20, text height 13 and an odd font height, y is 10 + 10 - 1 - 6 = 13.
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
        const size_t n = UTF8CharLength(Text, i);
        String ch = Text.substr(i, n);
        i += n;
        const bool blank = ch == " ";
        word += ch;
        // A blank is kept whatever the width and ends the run, because the width of an unbroken
        // run is what counts here; DT_WORDBREAK wraps at the blanks later.
        if (blank || Canvas->TextWidth(word) <= width) {
            out += ch;
            if (blank) word.clear();
        } else if (BreakWords) {
            // The added blank gives DT_WORDBREAK a place to wrap inside the word.
            out += ' ';
            out += ch;
            word = ch;
        } else {
            if (UTF8Length(out) > 3) {
                // If abcdef fits and g does not, out becomes abc... and the rest of the word is
                // skipped up to the next blank.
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
    // DT_CALCRECT draws nothing and grows this empty box to the size of the text.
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
// One character goes before the dots are first tried. At 10 pixels a character, abcdef in a width
// of 50 ends as ab... and when nothing fits the dots alone remain, even if wider than Width.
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
