/*
 * Turns BMP files and packed DIBs into TRawImage pixels and writes TRawImage back out as BMP
 * bytes. Decoding runs through parseHeader, which validates the header into an InfoHeader, and
 * then decodeDib, which settles masks, palette and pixel position in that order before it converts
 * rows or hands RLE data to decodeRle. The stream readers first work out the file's length from
 * its headers, so they take just that many bytes and leave the stream at the end of the bitmap.
 * Bad content is thrown as EInvalidGraphic and missing bytes as EReadError. Nothing is kept
 * between calls.
 */
#include "platform/graphics/BmpCodec.h"

#include <bit>
#include <cstring>

#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// These values are compared with the raw compression field of the header, so they must keep their
// file numbers. With a 40-byte header, kBiBitfields is followed by three masks and
// kBiAlphaBitfields by four.
enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6 };

// Densities beyond this (about 25000 dpi) only come from damaged headers.
constexpr int32_t kMaxDensity = 1000000;
// RLE data expands at most this far (a delta escape skips whole rows).
constexpr Int64 kMaxRleExpansion = 512;

// Reading byte by byte makes the result independent of the host's byte order and of the alignment
// of p. The caller must have checked that the bytes exist.
uint16_t rd16(const Byte* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t rd32(const Byte* p) {
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
int32_t rd32s(const Byte* p) { return static_cast<int32_t>(rd32(p)); }

[[noreturn]] void invalid(const char* what) { throw EInvalidGraphic(String("Invalid bitmap: ") + what); }
[[noreturn]] void truncated() { throw EReadError("Bitmap data is truncated"); }

// One colour channel of a 16 or 32-bit pixel, derived from its mask. For mask 0x7C00, Shift is 10
// and Max is 31. A zero mask means the channel is absent, and Get then returns 0.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint64_t Max = 0;

    explicit Channel(uint32_t mask = 0) : Mask(mask) {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    // A run of ones plus one shares no bit with the run: 0x1F + 1 is 0x20, and 0x20 & 0x1F is 0.
    // Mask 5 gives 6 & 5 = 4 and is refused by decodeDib.
    bool Contiguous() const { return Mask == 0 || ((Max + 1) & Max) == 0; }
    Byte Get(uint32_t px) const {
        if (Max == 0) return 0;
        uint64_t v = (px & Mask) >> Shift;
        // Scales 0..Max to 0..255, rounding to nearest. With Max 31, the value 16 gives (4080 +
        // 15) / 31 = 132, and 31 gives 255. The 64-bit arithmetic matters for wide masks, where v
        // * 255 exceeds 32 bits.
        return static_cast<Byte>((v * 255 + Max / 2) / Max);
    }
};

// The header fields in one form for all header kinds. Fields that a short header lacks keep their
// defaults here, which mean uncompressed, no density and no declared palette size.
struct InfoHeader {
    uint32_t Size = 0;
    Int64 Width = 0;
    Int64 Height = 0; // positive; TopDown tells the row order
    bool TopDown = false;
    uint32_t Planes = 0;
    uint32_t BitCount = 0;
    uint32_t Compression = kBiRgb;
    uint32_t SizeImage = 0;
    int32_t XDensity = 0;
    int32_t YDensity = 0;
    uint32_t ClrUsed = 0;
    uint32_t Masks[4] = {0, 0, 0, 0};
    bool MasksInHeader = false;
    bool Core = false; // OS/2 1.x: 16-bit sizes, 3-byte palette entries
    bool Os2v2 = false;

    // Bytes per row, rounded up to a multiple of 4. Ten pixels of 24 bits are 240 bits, so (240 +
    // 31) / 32 = 8 words, or 32 bytes, of which 2 are padding.
    Int64 Stride() const { return ((Width * BitCount + 31) / 32) * 4; }
    bool Compressed() const { return Compression == kBiRle8 || Compression == kBiRle4; }
};

// The largest size accepted here also fixes the head buffer in ReadBmpBytes. Accepting a larger
// header means enlarging that buffer too.
bool knownHeaderSize(uint32_t s) {
    return s == 12 || s == 16 || s == 40 || s == 52 || s == 56 || s == 64 || s == 108 || s == 124;
}

// Parses and validates the info header; needs its first Size bytes.
InfoHeader parseHeader(const Byte* p, size_t size) {
    // The size field must be readable before it can tell how many more bytes the header needs.
    if (size < 4) truncated();
    InfoHeader h;
    h.Size = rd32(p);
    if (!knownHeaderSize(h.Size)) invalid("unknown header size");
    if (size < h.Size) truncated();
    Int64 height = 0;
    if (h.Size == 12) {
        // The 16-bit sizes are read unsigned, so a bitmap with this header never counts as
        // top-down.
        h.Core = true;
        h.Width = rd16(p + 4);
        height = rd16(p + 6);
        h.Planes = rd16(p + 8);
        h.BitCount = rd16(p + 10);
    } else {
        h.Os2v2 = h.Size == 16 || h.Size == 64;
        h.Width = rd32s(p + 4);
        height = rd32s(p + 8);
        h.Planes = rd16(p + 12);
        h.BitCount = rd16(p + 14);
        // A 16-byte header ends after the bit count, so the fields from offset 16 on may be read
        // only for the longer ones.
        if (h.Size >= 40) {
            h.Compression = rd32(p + 16);
            h.SizeImage = rd32(p + 20);
            h.XDensity = rd32s(p + 24);
            h.YDensity = rd32s(p + 28);
            h.ClrUsed = rd32(p + 32);
        }
        // The 64-byte OS/2 header is long enough but keeps other fields at offset 40, so it must
        // not be read as masks.
        if (h.Size >= 52 && !h.Os2v2) {
            h.MasksInHeader = true;
            h.Masks[0] = rd32(p + 40);
            h.Masks[1] = rd32(p + 44);
            h.Masks[2] = rd32(p + 48);
            if (h.Size >= 56) h.Masks[3] = rd32(p + 52);
        }
    }
    h.TopDown = height < 0;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated without
    // overflow.
    h.Height = height < 0 ? -height : height;

    if (h.Planes != 1) invalid("plane count");
    switch (h.BitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    default: invalid("bit count");
    }
    // Bounding both sides here keeps the later stride and size products within 64 bits.
    if (h.Width < 1 || h.Height < 1 || h.Width > kMaxImageSide || h.Height > kMaxImageSide) invalid("size");
    if (h.XDensity < 0 || h.YDensity < 0 || h.XDensity > kMaxDensity || h.YDensity > kMaxDensity)
        invalid("density");
    // OS/2 headers give the codes above kBiRle4 a different meaning, so they must not reach the
    // bit field cases below.
    if (h.Os2v2 && h.Compression > kBiRle4) invalid("unsupported OS/2 compression");
    switch (h.Compression) {
    case kBiRgb: break;
    case kBiRle8: if (h.BitCount != 8) invalid("RLE8 needs 8 bits"); break;
    case kBiRle4: if (h.BitCount != 4) invalid("RLE4 needs 4 bits"); break;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (h.BitCount != 16 && h.BitCount != 32) invalid("bit fields need 16 or 32 bits");
        break;
    default: invalid("unsupported compression");
    }
    if (h.Compressed() && h.TopDown) invalid("compressed bitmaps cannot be top-down");
    return h;
}

// Number of bytes the pixel data occupies, from the header alone.
Int64 bitsLength(const InfoHeader& h) { return h.Compressed() ? Int64{h.SizeImage} : h.Stride() * h.Height; }

// Expands RLE4 or RLE8 into one palette index per pixel, stored top row first. Both vectors must
// already hold Width * Height entries. Pixels the data skips keep written at 0, which lets the
// caller tell them from real pixels of index 0.
void decodeRle(const InfoHeader& h, const Byte* src, size_t len, std::vector<Byte>& idx, std::vector<Byte>& written) {
    const Int64 w = h.Width, ht = h.Height;
    const bool four = h.Compression == kBiRle4;
    Int64 x = 0, y = 0; // y counts file rows, bottom first
    size_t i = 0;
    auto put = [&](Byte v) {
        // Runs do not wrap to the next row: a pixel past the right edge is an error, and only an
        // end-of-line or delta code moves y.
        if (x >= w || y >= ht) invalid("RLE data outside the image");
        size_t at = static_cast<size_t>((ht - 1 - y) * w + x);
        idx[at] = v;
        written[at] = 1;
        ++x;
    };
    while (i + 1 < len) {
        Byte count = src[i], value = src[i + 1];
        i += 2;
        if (count > 0) {
            // An RLE4 run alternates between the two halves of the value byte, high half first:
            // count 3 with value 0x12 gives 1, 2, 1.
            for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // delta
            if (i + 1 >= len) truncated();
            x += src[i];
            y += src[i + 1];
            i += 2;
            // Standing just past a row's end, or at the start of the row after the last, is
            // allowed because an end mark may follow. Writing a pixel there still fails in put.
            if (x > w || y > ht || (y == ht && x > 0)) invalid("RLE delta outside the image");
        } else { // absolute run
            // Two RLE4 pixels share a byte, so a run of 5 takes 3 bytes.
            size_t bytes = four ? (value + 1u) / 2u : value;
            if (i + bytes > len) truncated();
            for (int k = 0; k < value; ++k) {
                Byte b = src[i + (four ? k / 2 : k)];
                put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            // Absolute runs are padded to an even length, so 3 bytes advance i by 4. If the
            // padding byte is missing at the end of the data, the loop condition simply ends the
            // loop.
            i += (bytes + 1) & ~size_t{1};
        }
    }
    // Data ending without an end-of-bitmap mark leaves the rest unset.
}

// The shared decoder behind DecodeDib and DecodeBmp. Offsets count from the info header, not from
// the file header. A bitsOffset of 0 places the pixels right after the palette.
TRawImage decodeDib(const Byte* data, size_t size, size_t bitsOffset, Integer rows, size_t* consumed) {
    InfoHeader h = parseHeader(data, size);
    if (rows > 0) {
        // The override may only lower the height, so the limits parseHeader has checked still
        // hold.
        if (rows > h.Height) invalid("row count");
        h.Height = rows;
    }

    // Masks: in the header (V2 and later) or right after a 40-byte header.
    size_t pos = h.Size;
    const bool fields = h.Compression == kBiBitfields || h.Compression == kBiAlphaBitfields;
    if (fields && !h.MasksInHeader) {
        size_t n = h.Compression == kBiAlphaBitfields ? 4 : 3;
        if (size < pos + 4 * n) truncated();
        for (size_t k = 0; k < n; ++k) h.Masks[k] = rd32(data + pos + 4 * k);
        pos += 4 * n;
    }
    if (h.Compression == kBiBitfields && h.Size < 56) h.Masks[3] = 0;
    // Without bit fields, masks found in the header are ignored and the fixed layouts apply: 5
    // bits per colour for 16-bit pixels, one byte per colour for 32-bit ones.
    if (!fields) {
        if (h.BitCount == 16) { h.Masks[0] = 0x7C00; h.Masks[1] = 0x03E0; h.Masks[2] = 0x001F; h.Masks[3] = 0; }
        if (h.BitCount == 32) { h.Masks[0] = 0xFF0000; h.Masks[1] = 0xFF00; h.Masks[2] = 0xFF; h.Masks[3] = 0; }
    }
    Channel ch[4] = {Channel(h.Masks[0]), Channel(h.Masks[1]), Channel(h.Masks[2]), Channel(h.Masks[3])};
    if (h.BitCount == 16 || h.BitCount == 32) {
        uint64_t limit = h.BitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        uint32_t seen = 0;
        for (int k = 0; k < 4; ++k) {
            // Each mask must be one run of bits, fit the pixel size and share no bit with the
            // masks before it. Only the alpha mask may be 0, as the check after the loop shows.
            if (!ch[k].Contiguous() || h.Masks[k] > limit || (seen & h.Masks[k]) != 0) invalid("bit field masks");
            seen |= h.Masks[k];
        }
        if (h.Masks[0] == 0 || h.Masks[1] == 0 || h.Masks[2] == 0) invalid("bit field masks");
    }

    // Palette.
    const size_t entry = h.Core ? 3 : 4;
    // A zero count means the full palette for the depth, so 256 entries for 8 bits, and no palette
    // above 8 bits. A deeper bitmap may still declare one, which is then skipped to reach the
    // pixels.
    Int64 declared = h.ClrUsed != 0 ? Int64{h.ClrUsed} : (h.BitCount <= 8 ? Int64{1} << h.BitCount : 0);
    if (declared > 65536 || static_cast<Int64>(pos) + declared * static_cast<Int64>(entry) > static_cast<Int64>(size))
        invalid("palette size");
    const size_t paletteEnd = pos + static_cast<size_t>(declared) * entry;
    TRawImage img;
    img.BitDepth = static_cast<Integer>(h.BitCount);
    if (h.BitCount <= 8) {
        // Entries beyond what the depth can address are dropped from the image but still count in
        // paletteEnd.
        Int64 count = std::min<Int64>(declared, Int64{1} << h.BitCount);
        // The palette ends where the bits begin.
        if (bitsOffset != 0) count = std::min<Int64>(count, bitsOffset > pos ? static_cast<Int64>((bitsOffset - pos) / entry) : 0);
        img.Palette.resize(static_cast<size_t>(count));
        for (size_t k = 0; k < img.Palette.size(); ++k) {
            const Byte* e = data + pos + k * entry;
            // Entries are stored blue, green, red. The fourth byte, where there is one, is ignored
            // and the colour is made opaque.
            img.Palette[k] = 0xFF000000u | (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
        }
    }

    // Pixel bits.
    const size_t off = bitsOffset != 0 ? bitsOffset : paletteEnd;
    if (off < h.Size || off > size) truncated();
    const size_t avail = size - off;
    const Byte* bits = data + off;
    Int64 needed = bitsLength(h);
    if (h.SizeImage != 0 && h.SizeImage > avail) truncated();
    // Without a stated length the RLE data may run to the end of the buffer, and *consumed then
    // becomes size.
    if (h.Compressed() && needed == 0) needed = static_cast<Int64>(avail);
    if (needed > static_cast<Int64>(avail)) truncated();
    // This check belongs before Allocate, which takes memory by the header's dimensions. For RLE
    // the limit passed grows with the data: 100 bytes give 51200 pixels, unless kMaxDecodedPixels
    // is lower.
    CheckImageSize(h.Width, h.Height,
                   h.Compressed() ? std::min(std::max<Int64>(needed, 1) * kMaxRleExpansion, kMaxDecodedPixels)
                                  : kMaxDecodedPixels);
    if (consumed) *consumed = off + static_cast<size_t>(needed);

    const Integer w = static_cast<Integer>(h.Width), ht = static_cast<Integer>(h.Height);
    img.Allocate(w, ht);
    const bool palettised = h.BitCount <= 8;
    if (palettised) img.Indices.assign(img.Pixels.size(), 0);

    if (h.Compressed()) {
        std::vector<Byte> written(img.Pixels.size(), 0);
        decodeRle(h, bits, static_cast<size_t>(needed), img.Indices, written);
        bool holes = false;
        for (size_t k = 0; k < img.Pixels.size(); ++k) {
            // Skipped pixels become fully transparent, and a single one is enough to mark the
            // whole image rtAlpha. Their index stays 0.
            if (!written[k]) {
                holes = true;
                img.Pixels[k] = 0;
                continue;
            }
            Byte v = img.Indices[k];
            // Checked here because decodeRle does not know the palette size, which can be less
            // than the depth allows.
            if (v >= img.Palette.size()) invalid("palette index out of range");
            img.Pixels[k] = img.Palette[v];
        }
        if (holes) img.Transparency = rtAlpha;
        return img;
    }

    const size_t stride = static_cast<size_t>(h.Stride());
    // Only an explicit alpha mask turns on rtAlpha. Plain 32-bit pixels keep their fourth byte in
    // the result, but Transparency is not changed for them.
    const bool alpha = h.Masks[3] != 0;
    const bool rawAlpha32 = h.BitCount == 32 && h.Compression == kBiRgb;
    for (Integer y = 0; y < ht; ++y) {
        // Output rows run from the top. In a bottom-up file of 3 rows, output row 0 is read from
        // stride * 2.
        const Byte* s = bits + stride * static_cast<size_t>(h.TopDown ? y : ht - 1 - y);
        uint32_t* d = img.Row(y);
        switch (h.BitCount) {
        case 1: case 2: case 4: case 8: {
            Byte* ix = img.Indices.data() + static_cast<size_t>(y) * w;
            const unsigned bpp = h.BitCount, perByte = 8 / bpp, mask = (1u << bpp) - 1;
            const size_t count = img.Palette.size();
            for (Integer x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits. At 2 bits per pixel, x = 5 is in
                // byte 1 and is shifted right by 8 - 2 * 2 = 4.
                unsigned v = (s[x / perByte] >> (8 - bpp * (x % perByte + 1))) & mask;
                if (v >= count) invalid("palette index out of range");
                ix[x] = static_cast<Byte>(v);
                d[x] = img.Palette[v];
            }
            break;
        }
        case 24:
            for (Integer x = 0; x < w; ++x, s += 3)
                d[x] = 0xFF000000u | (uint32_t{s[2]} << 16) | (uint32_t{s[1]} << 8) | s[0];
            break;
        case 16:
        case 32:
            if (rawAlpha32) {
                // File pixels and uint32_t pixels have the same byte layout on a little-endian
                // host, so the row can be copied whole; other hosts rebuild each pixel below.
                std::memcpy(d, s, static_cast<size_t>(w) * 4);
                if constexpr (std::endian::native != std::endian::little) {
                    for (Integer x = 0; x < w; ++x) d[x] = rd32(s + 4 * x);
                }
                break;
            }
            for (Integer x = 0; x < w; ++x) {
                uint32_t px = h.BitCount == 16 ? rd16(s + 2 * x) : rd32(s + 4 * x);
                uint32_t a = alpha ? ch[3].Get(px) : 0xFF;
                d[x] = (a << 24) | (uint32_t{ch[0].Get(px)} << 16) | (uint32_t{ch[1].Get(px)} << 8) | ch[2].Get(px);
            }
            break;
        }
    }
    if (alpha) img.Transparency = rtAlpha;
    return img;
}

// Stores the low byte first whatever the host's byte order; bits above the lower 16 are cut off.
void put16(std::vector<Byte>& v, uint32_t x) {
    v.push_back(static_cast<Byte>(x));
    v.push_back(static_cast<Byte>(x >> 8));
}
void put32(std::vector<Byte>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

} // namespace

TRawImage DecodeDib(const Byte* data, size_t size, size_t bitsOffset, Integer rows, size_t* consumed) {
    return decodeDib(data, size, bitsOffset, rows, consumed);
}

TRawImage DecodeBmp(const Byte* data, size_t size) {
    if (size < 14) truncated();
    if (data[0] != 'B' || data[1] != 'M') invalid("not a BMP file");
    uint32_t fileSize = rd32(data + 2), offBits = rd32(data + 10);
    // Only a size larger than the buffer is refused. A smaller one, even 0, is accepted, and
    // trailing bytes do no harm.
    if (fileSize > size) truncated();
    if (offBits < 14 + 12 || offBits > size) invalid("bits offset");
    // The file counts offBits from its own start, so the 14 bytes of the file header come off. The
    // check above leaves at least 12, so decodeDib never takes the offset as absent.
    return decodeDib(data + 14, size - 14, offBits - 14, 0, nullptr);
}

// Reads the headers only, so a file whose masks, palette or pixels are damaged can still give a
// size here and fail in DecodeBmp.
SIZE BmpFileSize(const Byte* data, size_t size) {
    if (size < 14) truncated();
    if (data[0] != 'B' || data[1] != 'M') invalid("not a BMP file");
    const InfoHeader h = parseHeader(data + 14, size - 14);
    return SIZE(static_cast<Integer>(h.Width), static_cast<Integer>(h.Height));
}

bool PlainBmp24Rows(const Byte* data, size_t size, TBmpRows24& out) {
    // Anything DecodeBmp would refuse, or decode otherwise than by taking the
    // rows as they stand, goes to DecodeBmp.
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t fileSize = rd32(data + 2), offBits = rd32(data + 10);
    if (fileSize > size || offBits < 14 + 12 || offBits > size) return false;
    const InfoHeader h = parseHeader(data + 14, size - 14);
    if (h.BitCount != 24 || h.Compression != kBiRgb || h.Core || h.ClrUsed != 0 || offBits < 14 + h.Size) return false;
    const size_t avail = size - offBits;
    const Int64 needed = bitsLength(h);
    if ((h.SizeImage != 0 && h.SizeImage > avail) || needed > static_cast<Int64>(avail)) return false;
    CheckImageSize(h.Width, h.Height, kMaxDecodedPixels);
    // out is filled only after all checks have passed, so a false result leaves it unchanged. Bits
    // points into data, which must outlive out.
    out.Width = static_cast<Integer>(h.Width);
    out.Height = static_cast<Integer>(h.Height);
    out.Bits = data + offBits;
    out.Stride = static_cast<size_t>(h.Stride());
    out.TopDown = h.TopDown;
    return true;
}

namespace {

// The length of the BMP file whose headers head holds (the file header and
// the info header of hs bytes), checked against the Available bytes from
// its start.
size_t bmpFileLength(const Byte* head, uint32_t hs, Int64 available) {
    InfoHeader h = parseHeader(head + 14, hs);
    const Int64 fileSize = rd32(head + 2), offBits = rd32(head + 10);
    // The larger of the two lengths wins. A 2 x 2 bitmap of 24 bits with offBits 54 ends at 54 + 8
    // * 2 = 70; a stated file size of 72 makes it 72, and one of 0 leaves it at 70.
    Int64 length = std::max(offBits + bitsLength(h), fileSize);
    // Requiring the pixels to start after the headers also makes the length at least 14 + hs,
    // which the copy and subtraction in ReadBmpBytes rely on.
    if (length > available || offBits < 14 + Int64{hs}) truncated();
    if (length > 0x7FFFFFFF) invalid("size");
    return static_cast<size_t>(length);
}

} // namespace

std::vector<Byte> ReadBmpBytes(TStream& stream) {
    Byte head[14 + 124];
    // 18 bytes are the file header plus the size field of the info header, which decides how much
    // to read next.
    stream.ReadBuffer(head, 18);
    if (head[0] != 'B' || head[1] != 'M') invalid("not a BMP file");
    uint32_t hs = rd32(head + 14);
    // This must come before the next read, since an unknown size could run past the end of head.
    if (!knownHeaderSize(hs)) invalid("unknown header size");
    stream.ReadBuffer(head + 18, static_cast<Integer>(hs - 4));
    // The headers have already been read, so their 14 + hs bytes are added back to count from the
    // start of the file.
    const size_t length = bmpFileLength(head, hs, stream.Size() - stream.Position() + 14 + hs);
    std::vector<Byte> buffer(length);
    std::memcpy(buffer.data(), head, 14 + hs);
    stream.ReadBuffer(buffer.data() + 14 + hs, static_cast<Integer>(length - 14 - hs));
    return buffer;
}

// For a memory stream the result points into the stream's own memory and scratch is not touched;
// otherwise it points into scratch. The span is valid only while that storage stays unchanged.
std::span<const Byte> ReadBmpSpan(TStream& stream, std::vector<Byte>& scratch) {
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&stream)) {
        const Int64 at = memory->Position(), available = memory->Size() - at;
        const Byte* head = static_cast<const Byte*>(memory->Memory()) + (at >= 0 ? at : 0);
        // Headers cut short fail below, as a stream of any kind fails.
        if (at >= 0 && available >= 18 && head[0] == 'B' && head[1] == 'M' && knownHeaderSize(rd32(head + 14)) &&
            available >= 14 + Int64{rd32(head + 14)}) {
            const size_t length = bmpFileLength(head, rd32(head + 14), available);
            // Nothing was read through the stream, so its position is moved by hand to match what
            // ReadBmpBytes leaves.
            memory->SetPosition(at + static_cast<Int64>(length));
            return {head, length};
        }
    }
    scratch = ReadBmpBytes(stream);
    return scratch;
}

TRawImage ReadBmp(TStream& stream) {
    std::vector<Byte> scratch;
    const std::span<const Byte> bytes = ReadBmpSpan(stream, scratch);
    return DecodeBmp(bytes.data(), bytes.size());
}

std::vector<Byte> EncodeBmp(const TRawImage& image, Integer bpp) {
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw EInvalidGraphic("Unsupported bit depth");
    const Int64 w = image.Width, h = image.Height;
    if (w < 1 || h < 1 || image.Pixels.size() != static_cast<size_t>(w * h)) throw EInvalidGraphic("Empty image");
    const bool indexed = bpp <= 8;
    const size_t colors = indexed ? image.Palette.size() : 0;
    // Indexed output takes palette and indices as they are, with no colour matching. A palette may
    // be shorter than the depth allows but not longer, so at most 16 colours fit 4 bits.
    if (indexed && (colors == 0 || colors > (size_t{1} << bpp) || image.Indices.size() != image.Pixels.size()))
        throw EInvalidGraphic("Palette does not fit the bit depth");
    const Int64 stride = ((w * bpp + 31) / 32) * 4;
    // The pixels follow the two headers and the 4-byte palette entries directly: two colours give
    // 54 + 8 = 62.
    const Int64 offBits = 14 + 40 + 4 * static_cast<Int64>(colors);
    const Int64 fileSize = offBits + stride * h;
    if (fileSize > 0x7FFFFFFF) throw EInvalidGraphic("Image too large");

    std::vector<Byte> out;
    out.reserve(static_cast<size_t>(fileSize));
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(fileSize));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(offBits));
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bpp));
    put32(out, kBiRgb);
    put32(out, static_cast<uint32_t>(stride * h));
    put32(out, 0);
    put32(out, 0);
    // Writing the real count lets a reader find the end of a palette shorter than the depth's full
    // size.
    put32(out, static_cast<uint32_t>(colors));
    put32(out, 0);
    for (size_t k = 0; k < colors; ++k) put32(out, image.Palette[k] & 0x00FFFFFF);
    // The zero fill supplies the row padding and is also needed by the indexed branch, which ORs
    // its bits into the bytes.
    out.resize(static_cast<size_t>(fileSize), 0);
    for (Int64 y = 0; y < h; ++y) {
        // Rows are written bottom-up, matching the positive height in the header.
        Byte* d = out.data() + offBits + stride * (h - 1 - y);
        const uint32_t* s = image.Row(static_cast<Integer>(y));
        if (indexed) {
            const Byte* ix = image.Indices.data() + y * w;
            const int perByte = 8 / bpp;
            for (Int64 x = 0; x < w; ++x) {
                if (ix[x] >= colors) throw EInvalidGraphic("Palette index out of range");
                // Places the first pixel in the highest bits, the reverse of the shift in
                // decodeDib. At 4 bits, indices 1 and 2 become 0x12. The check above keeps an
                // index from spilling into its neighbour's bits.
                d[x / perByte] |= static_cast<Byte>(ix[x] << (8 - bpp * (x % perByte + 1)));
            }
        } else if (bpp == 24) {
            for (Int64 x = 0; x < w; ++x, d += 3) {
                d[0] = static_cast<Byte>(s[x]);
                d[1] = static_cast<Byte>(s[x] >> 8);
                d[2] = static_cast<Byte>(s[x] >> 16);
            }
        } else {
            for (Int64 x = 0; x < w; ++x, d += 4) {
                d[0] = static_cast<Byte>(s[x]);
                d[1] = static_cast<Byte>(s[x] >> 8);
                d[2] = static_cast<Byte>(s[x] >> 16);
                d[3] = static_cast<Byte>(s[x] >> 24);
            }
        }
    }
    return out;
}

} // namespace kx
