/*
 * Checks the decoding and encoding of icons, cursors and animated cursors against files built in
 * memory. Bytes appends little-endian fields, InfoHeader and the Dib builders turn them into image
 * bodies, Directory packs those into an icon or cursor file, and Ani wraps such files in RIFF
 * chunks. The finished buffers go to DecodeIcon or DecodeAni. The damage tests change a byte of a
 * good buffer, shorten it or pass an empty one, and expect EInvalidGraphic.
 */
#include <gtest/gtest.h>

#include "platform/graphics/IconCodec.h"
#include "platform/graphics/PngCodec.h"
#include "platform/rtl/Exceptions.h"

namespace kx {
namespace {

// Files are assembled byte by byte here, after the published layout.
struct Bytes : std::vector<Byte> {
    Bytes& u8(uint32_t v) { push_back(static_cast<Byte>(v)); return *this; }
    // Low byte first: u16(0x0102) appends 02 01, and u32 builds on the same order.
    Bytes& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& tag(const char* t) { for (int i = 0; i < 4; ++i) u8(static_cast<Byte>(t[i])); return *this; }
    Bytes& add(const std::vector<Byte>& b) { insert(end(), b.begin(), b.end()); return *this; }
};

Bytes InfoHeader(int w, int h, int bits) {
    Bytes b;
    // The height field holds twice the image height because colour rows and AND mask rows are
    // counted together, so a 2 x 2 image stores 4. The six zero words below complete the 40 bytes
    // announced first.
    b.u32(40).u32(static_cast<uint32_t>(w)).u32(static_cast<uint32_t>(2 * h)).u16(1).u16(static_cast<uint32_t>(bits));
    b.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    return b;
}

// A 2 x 2, 24-bit image: top row red, green; bottom row blue, white. The
// AND mask hides the top-left and bottom-right pixels.
Bytes Dib24() {
    Bytes b = InfoHeader(2, 2, 24);
    // Bottom-up rows of 6 bytes padded to 8.
    b.u8(0xFF).u8(0).u8(0).u8(0xFF).u8(0xFF).u8(0xFF).u16(0);   // blue, white
    b.u8(0).u8(0).u8(0xFF).u8(0).u8(0xFF).u8(0).u16(0);         // red, green
    // Mask rows hold one bit per pixel, leftmost in the high bit, padded to 4 bytes and stored
    // bottom-up like the colours.
    b.u8(0x40).u8(0).u8(0).u8(0); // bottom row: 0 1 -> bit pattern 01......
    b.u8(0x80).u8(0).u8(0).u8(0); // top row:    1 0
    return b;
}

// A 2 x 1, 32-bit image with alpha 0x80 and 0xFF and an all-zero mask.
Bytes Dib32() {
    Bytes b = InfoHeader(2, 1, 32);
    // Written low byte first, each word lands in the file as blue, green, red, alpha.
    b.u32(0x80102030).u32(0xFF405060);
    b.u32(0);
    return b;
}

Bytes Directory(bool cursor, const std::vector<std::pair<Bytes, TPoint>>& entries) {
    Bytes f;
    f.u16(0).u16(cursor ? 2 : 1).u16(static_cast<uint32_t>(entries.size()));
    // Image data starts after the 6-byte header and the 16-byte entries: at 22 for one entry, at
    // 38 for two. With Dib32 (52 bytes) first, the second image begins at 90.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (auto& [img, hot] : entries) {
        // The size bytes stay 2 x 2 whatever the image, so a 3 x 1 PNG entry decodes to its three
        // pixels only if the dimensions come from the image itself.
        f.u8(2).u8(2).u8(0).u8(0).u16(static_cast<uint32_t>(hot.X)).u16(static_cast<uint32_t>(hot.Y));
        f.u32(static_cast<uint32_t>(img.size())).u32(offset);
        offset += static_cast<uint32_t>(img.size());
    }
    for (auto& e : entries) f.add(e.first);
    return f;
}

TEST(IconDecode, AndMaskMakesPixelsTransparent) {
    Bytes f = Directory(false, {{Dib24(), {}}});
    TIconFile icon = DecodeIcon(f.data(), f.size());
    ASSERT_EQ(icon.Frames.size(), 1u);
    const TIconFrame& fr = icon.Frames[0];
    EXPECT_FALSE(icon.Cursor);
    EXPECT_FALSE(fr.HasAlpha);
    // The directory entry stores zero in its bit count field, so 24 has to come from the info
    // header.
    EXPECT_EQ(fr.BitCount, 24);
    ASSERT_EQ(fr.Image.Width, 2);
    ASSERT_EQ(fr.Image.Height, 2);
    // Hidden pixels keep their colour and get alpha 0, the others get 255, and the rows come out
    // top-down.
    const std::vector<uint32_t> want = {0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF};
    EXPECT_EQ(fr.Image.Pixels, want);
    const std::vector<Byte> mask = {1, 0, 0, 1};
    EXPECT_EQ(fr.AndMask, mask);
}

TEST(IconDecode, ThirtyTwoBitAlphaAndPngEntriesAndCursorHotSpots) {
    TRawImage png;
    png.Allocate(3, 1);
    png.Pixels = {0x00000000, 0x7F112233, 0xFFFFFFFF};
    png.Transparency = rtAlpha;
    Bytes pngEntry;
    pngEntry.add(EncodePng(png));
    Bytes f = Directory(true, {{Dib32(), {1, 0}}, {pngEntry, {2, 0}}});
    TIconFile cur = DecodeIcon(f.data(), f.size());
    EXPECT_TRUE(cur.Cursor);
    ASSERT_EQ(cur.Frames.size(), 2u);
    EXPECT_TRUE(cur.Frames[0].HasAlpha);
    EXPECT_EQ(cur.Frames[0].Image.Pixels, (std::vector<uint32_t>{0x80102030, 0xFF405060}));
    EXPECT_EQ(cur.Frames[0].HotSpot, TPoint(1, 0));
    EXPECT_TRUE(cur.Frames[1].HasAlpha);
    EXPECT_EQ(cur.Frames[1].Image.Pixels, png.Pixels);
    // The PNG entry carries no mask, so this one follows from alpha: 0 gives 1, while 0x7F and
    // 0xFF give 0.
    EXPECT_EQ(cur.Frames[1].AndMask, (std::vector<Byte>{1, 0, 0}));
    EXPECT_EQ(cur.Frames[1].HotSpot, TPoint(2, 0));
    // Frame 0 is 2 x 1, so the exact match for 3 x 1 is the PNG frame.
    EXPECT_EQ(BestIconFrame(cur, 3, 1), 1);
}

TEST(IconEncode, WrittenIconsReadBack) {
    Bytes f = Directory(false, {{Dib24(), {}}});
    TIconFile icon = DecodeIcon(f.data(), f.size());
    std::vector<Byte> out = EncodeIcon(icon);
    TIconFile back = DecodeIcon(out.data(), out.size());
    ASSERT_EQ(back.Frames.size(), 1u);
    EXPECT_EQ(back.Frames[0].AndMask, icon.Frames[0].AndMask);
    // 32-bit entries keep the alpha computed from the mask.
    EXPECT_EQ(back.Frames[0].Image.Pixels[1], 0xFF00FF00u);
    EXPECT_EQ(back.Frames[0].Image.Pixels[0] >> 24, 0u);
}

TEST(IconDecode, DamagedFilesAreRefused) {
    Bytes good = Directory(false, {{Dib24(), {}}});
    std::vector<Bytes> bad;
    bad.push_back(Bytes());
    Bytes wrongType = good;
    wrongType[2] = 3;
    bad.push_back(wrongType);
    Bytes manyEntries = good;
    // A directory of 200 entries would take 6 + 16 * 200 = 3206 bytes; the file has 86.
    manyEntries[4] = 200;
    bad.push_back(manyEntries);
    Bytes outside = good;
    outside[6 + 12] = 0xF0; // offset beyond the file
    bad.push_back(outside);
    Bytes cut = good;
    // The entry still claims 64 bytes from offset 22, which now runs 10 bytes past the end.
    cut.resize(good.size() - 10);
    bad.push_back(cut);
    for (auto& b : bad) {
        // The extra byte gives even the empty file a block of nonzero length; the decoder is still
        // told b.size().
        std::unique_ptr<Byte[]> exact(new Byte[b.size() + 1]);
        std::copy(b.begin(), b.end(), exact.get());
        EXPECT_THROW(DecodeIcon(exact.get(), b.size()), EInvalidGraphic) << b.size();
    }
}

Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes c;
    c.tag(tag).u32(static_cast<uint32_t>(body.size())).add(body);
    // The pad byte puts the next chunk on an even offset and is not counted in the size field.
    if (body.size() & 1) c.u8(0);
    return c;
}

Bytes Ani(bool withSequence, uint32_t steps) {
    Bytes anih;
    // Nine words make the 36 bytes: 2 frames, the step count, a default rate of 10, and flags
    // whose bit 1 announces a sequence.
    anih.u32(36).u32(2).u32(steps).u32(0).u32(0).u32(0).u32(0).u32(10).u32(withSequence ? 3 : 1);
    Bytes fram;
    fram.tag("fram");
    fram.add(Chunk("icon", Directory(true, {{Dib24(), {0, 1}}})));
    fram.add(Chunk("icon", Directory(true, {{Dib32(), {1, 0}}})));
    Bytes body;
    body.tag("ACON").add(Chunk("anih", anih));
    if (withSequence) {
        Bytes rate, seq;
        for (uint32_t s = 0; s < steps; ++s) rate.u32(5 + s);
        for (uint32_t s = 0; s < steps; ++s) seq.u32(s % 2 == 0 ? 1 : 0);
        body.add(Chunk("rate", rate)).add(Chunk("seq ", seq));
    }
    body.add(Chunk("LIST", fram));
    Bytes file;
    file.tag("RIFF").u32(static_cast<uint32_t>(body.size())).add(body);
    return file;
}

TEST(AniDecode, FramesRatesAndSequence) {
    Bytes plain = Ani(false, 2);
    TAniCursor a = DecodeAni(plain.data(), plain.size());
    ASSERT_EQ(a.Frames.size(), 2u);
    EXPECT_EQ(a.Frames[0].HotSpot, TPoint(0, 1));
    EXPECT_EQ(a.Frames[1].Image.Width, 2);
    // Without "rate" and "seq " chunks the steps follow the stored frames and take the header's
    // rate.
    EXPECT_EQ(a.Sequence, (std::vector<Integer>{0, 1}));
    EXPECT_EQ(a.Rates, (std::vector<Integer>{10, 10}));

    Bytes sequenced = Ani(true, 3);
    TAniCursor b = DecodeAni(sequenced.data(), sequenced.size());
    EXPECT_EQ(b.Sequence, (std::vector<Integer>{1, 0, 1}));
    EXPECT_EQ(b.Rates, (std::vector<Integer>{5, 6, 7}));
}

TEST(AniDecode, DamagedFilesAreRefused) {
    Bytes good = Ani(true, 3);
    Bytes noHeader = good;
    noHeader[12] = 'x'; // "anih" no longer recognised
    Bytes cut = good;
    // The last 30 bytes belong to the second frame's image, so the chunk sizes now reach past the
    // end.
    cut.resize(good.size() - 30);
    // Two frames are stored, so a sequence entry of 9 points at none of them.
    Bytes badSeq = good;
    // First sequence entry: after RIFF(12) + anih chunk (44) + rate chunk (8 + 12) + seq header (8).
    badSeq[12 + 44 + 20 + 8] = 9;
    for (auto* b : {&noHeader, &cut, &badSeq}) EXPECT_THROW(DecodeAni(b->data(), b->size()), EInvalidGraphic);
}

} // namespace
} // namespace kx
