/*
 * Gives names and rectangles to parts of bitmaps, keeps bitmaps in an owning list, and adds pixel
 * work on whole bitmaps: alpha from a mask, a blur and a PCX reader. A link is asked for by image
 * or by name; the list finds the bitmap, which makes the link, and a rectangle given as text is
 * first cut into tokens and parsed. The mask routines work row by row and treat pixels beyond the
 * mask as transparent. The blur separates the colour channels into integer buffers and runs one
 * line routine over rows and then columns. The PCX reader checks sizes and decodes into memory
 * before it resizes the bitmap, so an error raised on the way leaves the old picture in place.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/classes/Properties.h"
#include "platform/rtl/SysUtils.h"
#include "bitmap/kxeffbmp.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// ---------------------------------------------------------------------------
// Links

void TkxBitmapLink::Assign(TPersistent* Source) {
    if (auto* l = dynamic_cast<TkxBitmapLink*>(Source)) {
        FImage = l->FImage;
        FRect = l->FRect;
        FName = l->FName;
        FMasked = l->FMasked;
        FMaskedBorder = l->FMaskedBorder;
        FMaskedAngles = l->FMaskedAngles;
        return;
    }
    TPersistent::Assign(Source);
}

// The order name, left, top, right, bottom is the format that LoadFromStream expects. Neither the
// image nor the mask flags are written, so loading leaves those fields as they were.
void TkxBitmapLink::SaveToStream(TStream& Stream) {
    WriteString(Stream, FName);
    WriteInt32LE(Stream, FRect.Left);
    WriteInt32LE(Stream, FRect.Top);
    WriteInt32LE(Stream, FRect.Right);
    WriteInt32LE(Stream, FRect.Bottom);
}

void TkxBitmapLink::LoadFromStream(TStream& Stream) {
    // Everything is read into locals first, so a read that throws leaves the link with its old
    // name and rectangle.
    String name = ReadString(Stream);
    TRect r;
    r.Left = ReadInt32LE(Stream);
    r.Top = ReadInt32LE(Stream);
    r.Right = ReadInt32LE(Stream);
    r.Bottom = ReadInt32LE(Stream);
    FName = name;
    FRect = r;
}

bool TkxBitmapLink::GetAssigned() const {
    // The product is taken in 64 bits: 65536 * 65536 would wrap to 0 in 32 bits.
    return FImage && Int64{FRect.Width()} * Int64{FRect.Height()} > 0;
}

void TkxBitmapLink::Draw(TkxBitmap* Bitmap, Integer X, Integer Y) {
    if (!FImage || FImage->Empty() || FRect.Width() <= 0 || FRect.Height() <= 0) return;
    FImage->Draw(Bitmap, X, Y, FRect);
}

void TkxBitmapLink::Draw(TCanvas* Canvas, Integer X, Integer Y) {
    if (!FImage || FImage->Empty() || FRect.Width() <= 0 || FRect.Height() <= 0) return;
    FImage->Draw(Canvas, X, Y, FRect);
}

// A pixel counts as masked if it has the key colour or an alpha below 255. Without margins FMasked
// speaks for the whole rectangle and the scan stops at the first hit. With margins the area splits
// into nine parts: corners set FMaskedAngles, edge strips FMaskedBorder and the centre FMasked.
// For 30 x 20 with margins of 5 the centre runs from 5,5 to 25,15. This scan goes to the end,
// since different pixels can set different flags.
void TkxBitmapLink::CheckingMasked(const TRect& Margin) {
    FMasked = false;
    FMaskedBorder = false;
    FMaskedAngles = false;
    if (!FImage) return;
    auto masked = [&](Integer x, Integer y) {
        TkxColor p = FImage->GetPixel(x, y);
        return p != ckxNone && ((p & 0x00FFFFFFu) == kxTransparentKey || (p >> 24) < 255);
    };
    const Integer ML = Margin.Left, MT = Margin.Top, MR = Margin.Right, MB = Margin.Bottom;
    if (ML == 0 && MT == 0 && MR == 0 && MB == 0) {
        for (Integer y = FRect.Top; y < FRect.Bottom && !FMasked; ++y)
            for (Integer x = FRect.Left; x < FRect.Right; ++x)
                if (masked(x, y)) {
                    FMasked = true;
                    break;
                }
        return;
    }
    const Integer W = FRect.Width(), H = FRect.Height();
    const TRect corners[4] = {{0, 0, ML, MT}, {W - MR, 0, W, MT}, {W - MR, H - MB, W, H}, {0, H - MB, ML, H}};
    const TRect strips[4] = {{ML, 0, W - MR, MT}, {ML, H - MB, W - MR, H}, {0, MT, ML, H - MB}, {W - MR, MT, W, H - MB}};
    const TRect centre{ML, MT, W - MR, H - MB};
    for (Integer y = FRect.Top; y < FRect.Bottom; ++y) {
        for (Integer x = FRect.Left; x < FRect.Right; ++x) {
            if (!masked(x, y)) continue;
            TPoint p{x - FRect.Left, y - FRect.Top};
            for (const TRect& r : corners)
                if (r.Contains(p)) FMaskedAngles = true;
            for (const TRect& r : strips)
                if (r.Contains(p)) FMaskedBorder = true;
            if (centre.Contains(p)) FMasked = true;
        }
    }
}

KX_PUBLISHED(TkxBitmapLink,
             Prop("Name", &TkxBitmapLink::GetName, &TkxBitmapLink::SetName),
             Prop("Left", &TkxBitmapLink::GetLeft, &TkxBitmapLink::SetLeft),
             Prop("Top", &TkxBitmapLink::GetTop, &TkxBitmapLink::SetTop),
             Prop("Right", &TkxBitmapLink::GetRight, &TkxBitmapLink::SetRight),
             Prop("Bottom", &TkxBitmapLink::GetBottom, &TkxBitmapLink::SetBottom));

// ---------------------------------------------------------------------------
// Lists

TkxBitmapList::~TkxBitmapList() { Clear(); }

// The list owns its bitmaps, and the destructor comes through here as well. Pointers handed out by
// GetImage or GetBitmapByName are dangling afterwards.
void TkxBitmapList::Clear() {
    for (Integer i = 0; i < Count(); ++i) delete static_cast<TkxBitmap*>(Get(i));
    TList::Clear();
}

TkxBitmap* TkxBitmapList::GetImage(Integer Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return static_cast<TkxBitmap*>(Get(Index));
}

std::unique_ptr<TkxBitmapLink> TkxBitmapList::GetBitmapLink(TkxBitmap* Image, const TRect& Rect) {
    // An image that is not in this list gets no link; the test is on the pointer, not on the name.
    if (!Image || IndexOf(Image) < 0) return nullptr;
    return Image->GetBitmapLink(Rect);
}

std::unique_ptr<TkxBitmapLink> TkxBitmapList::GetBitmapLink(const String& Name, const TRect& Rect) {
    TkxBitmap* b = GetBitmapByName(Name);
    return b ? b->GetBitmapLink(Rect) : nullptr;
}

std::unique_ptr<TkxBitmapLink> TkxBitmapList::GetBitmapLink(const String& Name, const String& Rect) {
    return GetBitmapLink(Name, StringToRect(Rect));
}

// The comparison ignores case, and with duplicate names the first entry wins. Null entries are
// skipped.
TkxBitmap* TkxBitmapList::GetBitmapByName(const String& Name) const {
    for (Integer i = 0; i < Count(); ++i) {
        auto* b = static_cast<TkxBitmap*>(Get(i));
        if (b && SameText(b->FName, Name)) return b;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Alpha from a mask

void CreateAlphaByMask(TkxBitmap* B, TkxBitmap* Mask) {
    if (!B || B->Empty() || !Mask) return;
    // Pixels the mask does not cover are transparent.
    const Integer w = B->Width(), covered = std::max<Integer>(std::min(w, Mask->Width()), 0);
    for (Integer y = 0; y < B->Height(); ++y) {
        // Rows below the mask pass a null mask row together with a count of 0, so AlphaByMaskRow
        // clears their alpha without reading the mask.
        const bool inMask = y < Mask->Height() && covered > 0;
        AlphaByMaskRow(B->GetScanLine(y), w, inMask ? Mask->GetScanLine(y) : nullptr, inMask ? covered : 0);
    }
}

// The new alpha is the truncated mean of the mask's red, green and blue; the mask's own alpha is
// ignored. Mask colour 0xFF8000 gives (255 + 128 + 0) / 3 = 127. Covered must not exceed Width,
// because the first loop is bounded by Covered alone.
void AlphaByMaskRow(TkxColor* Row, Integer Width, const TkxColor* MaskRow, Integer Covered) {
    Integer x = 0;
    for (; x < Covered; ++x) {
        const TkxColor m = MaskRow[x];
        const TkxColor a = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
        Row[x] = (Row[x] & 0x00FFFFFFu) | (a << 24);
    }
    for (; x < Width; ++x) Row[x] &= 0x00FFFFFFu;
}

void CreateAlphaByMask2(TkxBitmap* B, TkxBitmap* Mask) {
    if (!B || B->Empty() || !Mask) return;
    CreateAlphaByMask(B, Mask);
    B->CheckRGBA2();
}

// ---------------------------------------------------------------------------
// Stack blur: a triangle of weights R + 1 - |offset| along rows, then along
// columns, each pass divided by (R + 1)^2 and truncated. Running sums keep
// the cost per pixel independent of the radius.

namespace {

// Blurs n values of in (step apart) into out (step apart).
void blurLine(const int32_t* in, int32_t* out, Integer n, ptrdiff_t step, Integer R, int32_t div) {
    // Positions beyond either end repeat the edge value, so the weights add up to div there too
    // and no result exceeds the largest input.
    auto at = [&](Int64 j) { return in[(j < 0 ? 0 : (j >= n ? n - 1 : j)) * step]; };
    // sum is the weighted window around x, sumOut the plain sum of x - R to x, and sumIn that of x
    // + 1 to x + R + 1. Moving on by one, the first group loses one weight each and the second
    // gains one. With R = 1 and div = 4, the input 0 0 4 0 0 gives sums 0 4 8 4 0 and output 0 1 2
    // 1 0.
    int64_t sum = 0, sumOut = 0, sumIn = 0;
    for (Integer k = -R; k <= R; ++k) sum += int64_t(R + 1 - std::abs(k)) * at(k);
    for (Integer k = -R; k <= 0; ++k) sumOut += at(k);
    for (Integer k = 1; k <= R + 1; ++k) sumIn += at(k);
    for (Integer x = 0; x < n; ++x) {
        out[x * step] = static_cast<int32_t>(sum / div);
        // sum has to move before the two halves do, as it needs their values for the current x.
        sum += sumIn - sumOut;
        sumOut += at(Int64{x} + 1) - at(Int64{x} - R);
        sumIn += at(Int64{x} + R + 2) - at(Int64{x} + 1);
    }
}

} // namespace

void Blur(TkxBitmap* Bitmap, Integer Radius) {
    if (!Bitmap || Bitmap->Empty() || Radius <= 0) return;
    const Integer R = std::min<Integer>(Radius, 256);
    const Integer W = Bitmap->Width(), H = Bitmap->Height();
    const int32_t div = (R + 1) * (R + 1);
    const size_t n = static_cast<size_t>(W) * H;
    std::vector<int32_t> src(n), tmp(n);
    for (int shift = 0; shift <= 16; shift += 8) {
        for (size_t i = 0; i < n; ++i) src[i] = (Bitmap->Bits()[i] >> shift) & 0xFF;
        for (Integer y = 0; y < H; ++y)
            blurLine(src.data() + static_cast<size_t>(y) * W, tmp.data() + static_cast<size_t>(y) * W, W, 1, R, div);
        // The column pass reads tmp and writes src, with W as the step. blurLine needs separate
        // buffers because it still reads values behind the position it has written.
        for (Integer x = 0; x < W; ++x) blurLine(tmp.data() + x, src.data() + x, H, W, R, div);
        TkxColor* p = Bitmap->Bits();
        for (size_t i = 0; i < n; ++i) p[i] = (p[i] & ~(TkxColor(0xFF) << shift)) | (TkxColor(src[i]) << shift);
    }
    Bitmap->SetAlpha(255);
}

void DrawBlurMarker(TCanvas* Canvas, const TRect& Rect, TColor Color) {
    if (!Canvas) return;
    const Integer M = 10;
    TkxBitmap b;
    b.SetSize(Rect.Width() + 2 * M, Rect.Height() + 2 * M);
    if (b.Empty()) return;
    const Integer W = b.Width(), H = b.Height();
    TCanvas* c = b.GetCanvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clRed);
    c->FillRect(TRect{M, H / 2 - 1, W - M, H / 2 + 1});
    Blur(&b, 10);
    TkxColor rgb = FromRGB(static_cast<TColor>(ColorToRGB(Color))) & 0x00FFFFFFu;
    for (Integer y = 0; y < H; ++y) {
        TkxColor* row = b.GetScanLine(y);
        // The blurred red channel becomes the coverage: it moves into alpha, and the colour is the
        // plain marker colour at every pixel.
        for (Integer x = 0; x < W; ++x) row[x] = rgb | (((row[x] >> 16) & 0xFF) << 24);
    }
    b.FAlphaBlend = true;
    // The bar is two rows high, so over a background without red its alpha peaks near 255 * 21 /
    // 121 = 44 after the column pass. One blend at 44 leaves about 83 percent of the backdrop, the
    // second about 69.
    b.Draw(Canvas, Rect.Left - M, Rect.Top - M);
    b.Draw(Canvas, Rect.Left - M, Rect.Top - M);
}

// ---------------------------------------------------------------------------
// Text helpers

void WriteString(TStream& Stream, const String& S) { WriteStringToStream(S, Stream); }

String ReadString(TStream& Stream) {
    String s;
    ReadStringFromStream(s, Stream);
    return s;
}

namespace {

bool blankOrControl(unsigned char c) { return c <= ' '; }

String trimmed(const String& s) {
    size_t a = 0, b = s.size();
    while (a < b && blankOrControl(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && blankOrControl(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Consumes S: the text before the first delimiter is returned, that delimiter is dropped, and S
// keeps the trimmed rest. Without a delimiter the whole text is the token and S becomes empty. Two
// delimiters in a row give an empty token.
template <typename IsDelim>
String getToken(String& S, IsDelim&& isDelim) {
    size_t i = 0;
    while (i < S.size() && !isDelim(static_cast<unsigned char>(S[i]))) ++i;
    String token;
    if (i < S.size()) {
        token = S.substr(0, i);
        S = S.substr(i + 1);
    } else {
        token = S;
        S.clear();
    }
    S = trimmed(S);
    return trimmed(token);
}

} // namespace

String GetToken(String& S) {
    return getToken(S, [](unsigned char c) {
        return c == ' ' || c == '(' || c == ')' || c == ',' || c == ':' || c == ';' || c == '=';
    });
}

String GetToken(String& S, const String& Separators) {
    // Bytes from 0x80 up do not count as separators, so a multi-byte character in UTF-8 text is
    // not cut apart.
    return getToken(S, [&](unsigned char c) { return c < 0x80 && Separators.find(char(c)) != String::npos; });
}

String GetToken(String& S, const TkxCharSet& Separators) {
    return getToken(S, [&](unsigned char c) { return c < 0x80 && Separators.Chars.test(c); });
}

String RectToString(const TRect& R) {
    String s(1, '(');
    for (Integer v : {R.Left, R.Top, R.Right, R.Bottom}) {
        if (s.size() > 1) s += ',';
        s += std::to_string(v);
    }
    s += ')';
    return s;
}

TRect StringToRect(const String& S) {
    String s = S;
    Integer v[4];
    // Each pass takes one number off the copy. A token that is no number, or a missing one as in
    // "10, 20, 30", gives the all-zero rectangle.
    for (Integer& x : v)
        if (!TryStrToInt(GetToken(s), x)) return TRect{0, 0, 0, 0};
    return TRect{v[0], v[1], v[2], v[3]};
}

// ---------------------------------------------------------------------------
// PCX pictures

namespace {

constexpr Int64 kxMaxPcxSide = 32768;

// The 16 colours of the system palette, as red, green, blue.
constexpr Byte kSystemPalette16[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

} // namespace

void TkxBitmap::LoadFromPcxStream(TStream& Stream) {
    Byte header[128];
    Stream.ReadBuffer(header, sizeof header);
    // Data with another first byte is ignored without an error: the bitmap stays as it is and the
    // stream stands behind the header.
    if (header[0] != 10 && header[0] != 205) return;
    const Int64 dataStart = Stream.Position();
    const Int64 dataLen = Stream.Size() - dataStart;
    auto word = [&](int at) { return Integer(header[at]) | (Integer(header[at + 1]) << 8); };

    TkxColor palette[256] = {};
    if (header[1] == 3) {
        for (int i = 0; i < 16; ++i)
            palette[i] = 0xFF000000u | (TkxColor(kSystemPalette16[i][0]) << 16) |
                         (TkxColor(kSystemPalette16[i][1]) << 8) | kSystemPalette16[i][2];
        for (int i = 16; i < 256; ++i) palette[i] = 0xFF000000u;
    } else {
        if (dataLen < 769) throw EReadError("Stream read error");
        Byte pal[768];
        Stream.Seek(Stream.Size() - 768, soBeginning);
        Stream.ReadBuffer(pal, sizeof pal);
        Stream.Seek(dataStart, soBeginning);
        for (int i = 0; i < 256; ++i)
            palette[i] = 0xFF000000u | (TkxColor(pal[3 * i]) << 16) | (TkxColor(pal[3 * i + 1]) << 8) | pal[3 * i + 2];
    }

    // The header holds inclusive corners as little-endian words, hence the + 1: columns 0 to 639
    // are 640 pixels.
    const Int64 width = Int64{word(8)} - word(4) + 1;
    const Int64 height = Int64{word(10)} - word(6) + 1;
    const Int64 rowLen = Int64{header[65]} * word(66);
    if (width <= 0 || height <= 0 || width > kxMaxPcxSide || height > kxMaxPcxSide)
        throw EReadError("Stream read error");
    // Run-length data yields at most 63 bytes for every two it holds.
    const Int64 need = height * rowLen;
    // Keeps the buffer in proportion to the stream: 1000 bytes of data allow at most 32064 decoded
    // bytes, whatever sizes the header claims.
    if (need > dataLen * 32 + 64) throw EReadError("Stream read error");
    // Rows narrower than the width are padded with index 0, so the picture
    // itself must also stay within what the data could describe.
    if (width * height > dataLen * 32 + 64) throw EReadError("Stream read error");

    std::vector<Byte> data(static_cast<size_t>(std::max<Int64>(dataLen, 0)));
    if (!data.empty()) Stream.ReadBuffer(data.data(), static_cast<Integer>(data.size()));
    std::vector<Byte> decoded(static_cast<size_t>(need), 0);
    if (header[2] == 1) {
        size_t in = 0, out = 0;
        while (out < decoded.size() && in < data.size()) {
            // A byte below 192 stands for itself. From 192 up its low six bits are a count for the
            // byte that follows: 0xC5 0x07 yields five sevens. The run is cut to the space left,
            // and a count without a value ends the decoding, with the rest staying 0. Runs may
            // cross from one row into the next.
            Byte b = data[in++];
            if (b < 192) {
                decoded[out++] = b;
            } else {
                if (in >= data.size()) break;
                Byte v = data[in++];
                size_t run = std::min<size_t>(b & 63, decoded.size() - out);
                std::memset(decoded.data() + out, v, run);
                out += run;
            }
        }
    } else if (!decoded.empty() && !data.empty()) {
        std::memcpy(decoded.data(), data.data(), std::min(decoded.size(), data.size()));
    }

    SetSize(static_cast<Integer>(width), static_cast<Integer>(height));
    // The loop below relies on the size it asked for, so if SetSize did not deliver it, no pixels
    // are written.
    if (FWidth != width || FHeight != height) return;
    // Rows in the data may be longer or shorter than the picture. With width 100 and rowLen 102,
    // two bytes are skipped per row; with rowLen 98, the last two pixels use index 0.
    const Int64 take = std::min(width, rowLen);
    for (Integer y = 0; y < FHeight; ++y) {
        TkxColor* row = GetScanLine(y);
        const Byte* src = decoded.data() + static_cast<size_t>(y * rowLen);
        for (Integer x = 0; x < FWidth; ++x) row[x] = palette[x < take ? src[x] : 0];
    }
}

} // namespace kx
