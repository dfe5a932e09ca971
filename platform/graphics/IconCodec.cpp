/*
 * Converts icon, cursor and animated cursor files between their byte layout and TIconFile or
 * TAniCursor values. DecodeIcon checks the directory and hands each entry's bytes to decodeEntry,
 * which settles pixels, mask and alpha. DecodeAni walks RIFF chunks, runs DecodeIcon on each
 * embedded file and keeps the frame that BestIconFrame picks. EncodeIcon goes the other way and
 * builds the images first, because the directory needs their sizes. Input that fails a check
 * raises EInvalidGraphic, and no state is kept between calls.
 */
#include "platform/graphics/IconCodec.h"

#include <cstdlib>
#include <cstring>

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/PngCodec.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// Reads byte by byte in little-endian order, so p needs no alignment; the caller must have checked
// that the bytes exist.
uint16_t rd16(const Byte* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t rd32(const Byte* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

[[noreturn]] void invalid(const char* what) { throw EInvalidGraphic(String("Invalid icon: ") + what); }

constexpr size_t kMaxEntries = 1024;

// Tells the two entry kinds apart by the PNG signature. A PNG has no stored mask, so one is
// derived from its alpha; a DIB carries its AND mask after the colour rows.
TIconFrame decodeEntry(const Byte* p, size_t size) {
    TIconFrame f;
    if (IsPngSignature(p, size)) {
        f.Image = DecodePng(p, size);
        f.HasAlpha = true;
        f.BitCount = 32;
        f.AndMask.resize(f.Image.Pixels.size());
        // Fully transparent pixels get mask 1, and any other alpha, even 1, gets 0.
        for (size_t k = 0; k < f.Image.Pixels.size(); ++k) f.AndMask[k] = (f.Image.Pixels[k] >> 24) == 0;
        f.Image.Transparency = rtAlpha;
        f.Image.Indices.clear();
        return f;
    }
    if (size < 40) invalid("entry too small");
    // The DIB height counts colour and mask rows together, so 64 means a 32-row image. Read as
    // signed, a negative height falls under the check below.
    int32_t dibHeight = static_cast<int32_t>(rd32(p + 8));
    if (dibHeight < 2) invalid("entry height");
    const Integer rows = dibHeight / 2;
    size_t end = 0;
    f.Image = DecodeDib(p, size, 0, rows, &end);
    f.BitCount = f.Image.BitDepth;
    const Integer w = f.Image.Width, h = f.Image.Height;
    // Mask rows are one bit a pixel, padded to 32 bits: a width of 48 gives (79 / 32) * 4 = 8
    // bytes.
    const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    f.AndMask.assign(f.Image.Pixels.size(), 0);
    // Testing end <= size first keeps the unsigned subtraction from wrapping.
    if (end <= size && size - end >= maskStride * static_cast<size_t>(h)) {
        for (Integer y = 0; y < h; ++y) {
            // The mask is stored bottom row first, so y = 0 reads the last stored row.
            const Byte* m = p + end + maskStride * static_cast<size_t>(h - 1 - y);
            Byte* d = f.AndMask.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
            for (Integer x = 0; x < w; ++x) d[x] = (m[x >> 3] >> (7 - (x & 7))) & 1;
        }
    } else if (f.BitCount != 32) {
        // A 32-bit entry may lack the mask, as its alpha can take that role; AndMask then stays
        // all 0.
        invalid("AND mask missing");
    }
    // A 32-bit image whose alpha bytes are all 0 is taken as having no alpha; otherwise it would
    // come out fully invisible.
    bool alpha = false;
    if (f.BitCount == 32)
        for (uint32_t px : f.Image.Pixels)
            if (px >> 24) { alpha = true; break; }
    f.HasAlpha = alpha;
    for (size_t k = 0; k < f.Image.Pixels.size(); ++k) {
        uint32_t& px = f.Image.Pixels[k];
        if (!alpha) px = (px & 0x00FFFFFF) | (f.AndMask[k] ? 0u : 0xFF000000u);
    }
    f.Image.Transparency = rtAlpha;
    return f;
}

void put16(std::vector<Byte>& v, uint32_t x) {
    v.push_back(static_cast<Byte>(x));
    v.push_back(static_cast<Byte>(x >> 8));
}
void put32(std::vector<Byte>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

} // namespace

TIconFile DecodeIcon(const Byte* data, size_t size) {
    if (size < 6) invalid("file too small");
    uint16_t reserved = rd16(data), type = rd16(data + 2), count = rd16(data + 4);
    if (reserved != 0 || (type != 1 && type != 2)) invalid("not an icon or cursor file");
    // The directory is a 6-byte header plus 16 bytes an entry. Refusing a count of 0 means a
    // decoded file has at least one frame, which callers rely on when they index with
    // BestIconFrame's result.
    if (count == 0 || count > kMaxEntries || 6 + size_t{count} * 16 > size) invalid("directory");
    TIconFile file;
    file.Cursor = type == 2;
    for (size_t i = 0; i < count; ++i) {
        const Byte* e = data + 6 + i * 16;
        uint32_t bytes = rd32(e + 8), offset = rd32(e + 12);
        // The offset is tested before size - offset is formed, so neither a huge offset nor a huge
        // length can wrap past the check.
        if (offset > size || bytes > size - offset || bytes == 0) invalid("entry outside the file");
        TIconFrame f = decodeEntry(data + offset, bytes);
        // Cursor entries keep the hot spot in the two words where icon entries keep planes and bit
        // count.
        if (file.Cursor) f.HotSpot = TPoint(rd16(e + 4), rd16(e + 6));
        file.Frames.push_back(std::move(f));
    }
    return file;
}

Integer BestIconFrame(const TIconFile& file, Integer width, Integer height) {
    Integer best = -1;
    Int64 bestDistance = 0;
    Integer bestBits = 0;
    for (size_t i = 0; i < file.Frames.size(); ++i) {
        const TIconFrame& f = file.Frames[i];
        // Distance is the sum of both differences: for 32 x 32, a 16 x 16 and a 48 x 48 frame both
        // score 32, and the deeper one wins. On a full tie the earlier frame stays.
        Int64 d = std::abs(Int64{f.Image.Width} - width) + std::abs(Int64{f.Image.Height} - height);
        if (best < 0 || d < bestDistance || (d == bestDistance && f.BitCount > bestBits)) {
            best = static_cast<Integer>(i);
            bestDistance = d;
            bestBits = f.BitCount;
        }
    }
    return best;
}

std::vector<Byte> EncodeIcon(const TIconFile& file) {
    if (file.Frames.empty() || file.Frames.size() > kMaxEntries) throw EInvalidGraphic("Cannot save an empty icon");
    std::vector<std::vector<Byte>> images;
    for (const TIconFrame& f : file.Frames) {
        const Integer w = f.Image.Width, h = f.Image.Height;
        if (w < 1 || h < 1 || w > 256 || h > 256) throw EInvalidGraphic("Icon images are at most 256 x 256");
        const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
        std::vector<Byte> d;
        put32(d, 40);
        put32(d, static_cast<uint32_t>(w));
        // Twice the height, for the colour rows and the mask rows that follow; decodeEntry halves
        // it again.
        put32(d, static_cast<uint32_t>(2 * h));
        put16(d, 1);
        put16(d, 32);
        put32(d, 0);
        put32(d, static_cast<uint32_t>((static_cast<size_t>(w) * 4 + maskStride) * static_cast<size_t>(h)));
        for (int k = 0; k < 4; ++k) put32(d, 0);
        for (Integer y = h - 1; y >= 0; --y) {
            const uint32_t* s = f.Image.Row(y);
            for (Integer x = 0; x < w; ++x) put32(d, s[x]);
        }
        for (Integer y = h - 1; y >= 0; --y) {
            std::vector<Byte> row(maskStride, 0);
            for (Integer x = 0; x < w; ++x) {
                size_t k = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                // Where the frame's mask is too short, full transparency decides instead.
                bool masked = k < f.AndMask.size() ? f.AndMask[k] != 0 : (f.Image.Pixels[k] >> 24) == 0;
                if (masked) row[static_cast<size_t>(x) >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
            }
            d.insert(d.end(), row.begin(), row.end());
        }
        images.push_back(std::move(d));
    }
    std::vector<Byte> out;
    put16(out, 0);
    put16(out, file.Cursor ? 2 : 1);
    put16(out, static_cast<uint32_t>(file.Frames.size()));
    // The first image starts right after the directory: two frames give 6 + 32 = 38.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * file.Frames.size());
    for (size_t i = 0; i < file.Frames.size(); ++i) {
        const TIconFrame& f = file.Frames[i];
        // The size fields are single bytes, so 256 is written as 0, which the format reads as 256.
        out.push_back(static_cast<Byte>(f.Image.Width & 0xFF));
        out.push_back(static_cast<Byte>(f.Image.Height & 0xFF));
        out.push_back(0);
        out.push_back(0);
        put16(out, file.Cursor ? static_cast<uint32_t>(f.HotSpot.X) : 1);
        put16(out, file.Cursor ? static_cast<uint32_t>(f.HotSpot.Y) : 32);
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (auto& d : images) out.insert(out.end(), d.begin(), d.end());
    return out;
}

bool IsAniSignature(const Byte* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "ACON", 4) == 0;
}

TAniCursor DecodeAni(const Byte* data, size_t size) {
    if (!IsAniSignature(data, size)) invalid("not an animated cursor");
    // The RIFF length leaves out its own 8-byte header; the smaller of that and the real size
    // bounds the walk.
    size_t end = std::min<size_t>(size, size_t{rd32(data + 4)} + 8);
    TAniCursor ani;
    bool haveHeader = false;
    uint32_t frames = 0, steps = 0, flags = 0;
    std::vector<Integer> rates, seq;
    // Walks chunks in [pos, limit); LIST "fram" holds the frames.
    auto walk = [&](auto&& self, size_t pos, size_t limit) -> void {
        while (pos + 8 <= limit) {
            const Byte* c = data + pos;
            uint32_t len = rd32(c + 4);
            // The loop condition guarantees limit - pos >= 8, so this subtraction cannot wrap.
            if (len > limit - pos - 8) invalid("chunk outside the file");
            const Byte* body = c + 8;
            if (std::memcmp(c, "anih", 4) == 0) {
                if (len < 36) invalid("header");
                frames = rd32(body + 4);
                steps = rd32(body + 8);
                // The cap of 1048576 keeps the value positive once it becomes an Integer; rate and
                // sequence entries get the same cap.
                ani.DisplayRate = static_cast<Integer>(std::min<uint32_t>(rd32(body + 28), 1u << 20));
                flags = rd32(body + 32);
                haveHeader = true;
                if (frames == 0 || frames > kMaxEntries || steps > 65536) invalid("frame count");
            } else if (std::memcmp(c, "rate", 4) == 0 || std::memcmp(c, "seq ", 4) == 0) {
                auto& list = c[0] == 'r' ? rates : seq;
                list.clear();
                for (uint32_t k = 0; k + 4 <= len && list.size() < 65536; k += 4)
                    list.push_back(static_cast<Integer>(std::min<uint32_t>(rd32(body + k), 1u << 20)));
            } else if (std::memcmp(c, "LIST", 4) == 0 && len >= 4) {
                // Skips the 8-byte chunk header and the 4-byte list type to reach the nested
                // chunks.
                if (std::memcmp(body, "fram", 4) == 0) self(self, pos + 12, pos + 8 + len);
            } else if (std::memcmp(c, "icon", 4) == 0) {
                if (ani.Frames.size() >= kMaxEntries) invalid("frame count");
                TIconFile f = DecodeIcon(body, len);
                Integer best = BestIconFrame(f, 32, 32);
                ani.Frames.push_back(std::move(f.Frames[static_cast<size_t>(best)]));
            }
            // Chunks are padded to an even length: a body of 5 bytes advances pos by 14.
            pos += 8 + len + (len & 1);
        }
    };
    walk(walk, 12, end);
    if (!haveHeader) invalid("missing header");
    if ((flags & 1) == 0) invalid("raw frames are not supported");
    if (ani.Frames.size() < frames || frames == 0) invalid("frames missing");
    // Frames beyond the count in the header are dropped.
    ani.Frames.resize(frames);
    if (steps == 0) steps = frames;
    if (!seq.empty() && seq.size() < steps) invalid("sequence too short");
    if (!rates.empty() && rates.size() < steps) invalid("rates too short");
    for (uint32_t s = 0; s < steps; ++s) {
        // Without a sequence the frames repeat in order: 4 steps over 2 frames give 0, 1, 0, 1.
        // The check below lets users of Sequence index Frames directly.
        Integer f = seq.empty() ? static_cast<Integer>(s % frames) : seq[s];
        if (f < 0 || static_cast<uint32_t>(f) >= frames) invalid("sequence refers to a missing frame");
        ani.Sequence.push_back(f);
        ani.Rates.push_back(rates.empty() ? ani.DisplayRate : rates[s]);
    }
    return ani;
}

} // namespace kx
