// The bit label.
#include "excontrols/SkinExCtrlsBitLabel.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/rtl/Encoding.h"

namespace kx {

KX_PUBLISHED(TkxSkinBitLabel,
             Prop("AutoSize", &TkxSkinBitLabel::AutoSize, &TkxSkinBitLabel::SetAutoSizeX).NoDefault(),
             Prop("FixLength", &TkxSkinBitLabel::FixLength, &TkxSkinBitLabel::SetFixLength));
KX_REGISTER_CLASSES(TkxSkinBitLabel)

namespace {

// Splits UTF-8 text into one entry per character, so a character of two bytes still takes one
// cell. The loop ends because DecodeUTF8 moves p forward.
std::vector<char32_t> codePoints(const String& S) {
    std::vector<char32_t> out;
    const char* p = S.data();
    const char* end = p + S.size();
    while (p < end) out.push_back(DecodeUTF8(p, end));
    return out;
}

// The grid cell of C: the first line of Symbols that holds it and its
// place in that line, by code points.
bool findSymbol(const TStringList* Symbols, char32_t C, Integer& Row, Integer& Column) {
    // With no symbol list every lookup fails, and Row and Column keep the caller's values. With
    // the lines "ABC" and "DEF", the letter E gives row 1, column 1.
    if (!Symbols) return false;
    for (Integer r = 0; r < Symbols->Count(); ++r) {
        const std::vector<char32_t> line = codePoints(Symbols->Strings(r));
        auto it = std::find(line.begin(), line.end(), C);
        if (it == line.end()) continue;
        Row = r;
        Column = static_cast<Integer>(it - line.begin());
        return true;
    }
    return false;
}

} // namespace

KX_BEGIN_MESSAGE_MAP(TkxSkinBitLabel)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_END_MESSAGE_MAP

TkxSkinBitLabel::TkxSkinBitLabel(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    FSD.Name = "bitlabel";
    FTakesAskedSize = true;
    SetBounds(Left(), Top(), 100, 20);
}

void TkxSkinBitLabel::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (auto* r = SkinRecord<TkxDataSkinBitLabelControl>()) {
        SkinTextRect = r->SkinTextRect;
        SymbolWidth = r->SymbolWidth;
        SymbolHeight = r->SymbolHeight;
        // Borrowed from the skin record, not owned, so it has to be fetched again whenever the
        // skin changes.
        Symbols = r->Symbols.get();
    } else if (FIndex == -1) {
        // The record's list goes with its skin.
        Symbols = nullptr;
    }
}

// Both side margins of the skin plus the fixed number of cells: a left margin of 5, a skin 60 wide
// with its client part ending at 55, and ten cells of 8 give 5 + 5 + 80 = 90.
Integer TkxSkinBitLabel::FixedWidth() const {
    return ClRect.Left + (RectWidth(SkinRect) - ClRect.Right) + SymbolWidth * FFixLength;
}

// How much wider the client part must become to hold the caption exactly, negative when there is
// room to spare. Five characters of 8 pixels in a client part of 30 give 10. It reads NewClRect,
// so that must match the current width.
Integer TkxSkinBitLabel::WidthOffset() const {
    if (FIndex == -1) return 0;
    return static_cast<Integer>(UTF8Length(Caption())) * SymbolWidth - RectWidth(NewClRect);
}

void TkxSkinBitLabel::SetFixLength(Integer Value) {
    FFixLength = Value;
    // Zero or less only ends the fixed length; width and auto size stay as they are. A positive
    // value switches auto size off.
    if (Value <= 0) return;
    FAutoSize = false;
    GetSkinData();
    if (FIndex != -1) FAsked.BySkin(this, [&] { SetWidth(FixedWidth()); });
}

void TkxSkinBitLabel::SetAutoSizeX(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
    Repaint();
}

void TkxSkinBitLabel::AdjustBounds() {
    // The width of an aligned label is set by its parent's layout, so it is not fitted to the
    // text.
    if (Align() != alNone) return;
    GetSkinData();
    if (FIndex == -1) return;
    const Integer d = WidthOffset();
    // The cells' width is the skin's, not one the application asked for.
    if (d != 0) FAsked.BySkin(this, [&] { SetWidth(Width() + d); });
}

void TkxSkinBitLabel::CMTextChanged(TMessage& Message) {
    (void)Message;
    if (FAutoSize) AdjustBounds();
    Repaint();
}

// The base call comes first because WidthOffset needs the client part placed for W. Without a
// fixed length the label grows for a long text in any case, but shrinks only with auto size: if
// the client part is 90 of 100, a text of 40 gives 50 with auto size and 100 without, while a text
// of 96 gives 106 either way.
void TkxSkinBitLabel::CalcSize(Integer& W, Integer& H) {
    TkxSkinCustomControl::CalcSize(W, H);
    const Integer before = W;
    if (FFixLength < 1) {
        const Integer d = WidthOffset();
        if (d > 0 || FAutoSize) W += d;
    } else if (FIndex != -1) {
        W = FixedWidth();
    }
    // The client part placed again on the width finally taken.
    if (W != before) TkxSkinCustomControl::CalcSize(W, H);
}

void TkxSkinBitLabel::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    if (!Picture || SymbolWidth <= 0 || SymbolHeight <= 0) return;
    const TRect picture = Rect(0, 0, Picture->Width(), Picture->Height());
    // Cells end at the client part's right edge; the last one is cut there.
    const Integer right = std::min(NewClRect.Right, B->Width());
    const std::vector<char32_t> text = codePoints(Caption());
    for (size_t i = 0; i < text.size(); ++i) {
        // The position follows from the character's index, so a character missing from the symbols
        // leaves its cell blank and the rest stay in place.
        const Integer x = ClRect.Left + static_cast<Integer>(i) * SymbolWidth;
        if (x >= right) break;
        Integer row = 0, column = 0;
        if (!findSymbol(Symbols, text[i], row, column)) continue;
        // Column and row select the cell in the picture, and the width is cut at the edge: with
        // right at 50 and x at 48, only 2 pixels are copied.
        const TRect cell = Bounds(SkinTextRect.Left + SymbolWidth * column, SkinTextRect.Top + SymbolHeight * row,
                                  std::min(SymbolWidth, right - x), SymbolHeight);
        // A cell outside the picture copies only the part the picture has.
        TRect src{};
        if (!IntersectRect(src, cell, picture)) continue;
        // The destination shifts by as much as clipping moved the source, which keeps the
        // remaining part at its place within the cell.
        BitBlt(B->Canvas()->Handle(), x + src.Left - cell.Left, NewClRect.Top + src.Top - cell.Top, RectWidth(src),
               RectHeight(src), Picture->Canvas()->Handle(), src.Left, src.Top, SRCCOPY);
    }
}

void TkxSkinBitLabel::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* c = B->Canvas();
    c->Brush()->SetStyle(bsClear);
    const String text = Caption();
    TRect r = Rect(1, 1, Width() - 1, Height() - 1);
    // Centres the text vertically: a height of 20 and a text 13 high give a top of 10 - 6 = 4.
    c->TextRect(r, 2, Height() / 2 - c->TextHeight(text) / 2, text);
}

} // namespace kx
