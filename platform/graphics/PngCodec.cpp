/*
 * Converts PNG data to 32-bit ARGB pixels and back through libpng. For decoding, DecodePng checks
 * signature and chunk lengths, readCore has libpng fill a byte buffer, and DecodePng turns that
 * into pixels. For encoding, EncodePng picks the colour type and packs the rows, then writeCore
 * hands them to libpng. The state structs carry buffers, row pointers and error text between the
 * two halves. Palette images keep indices and palette beside the pixels, which lets them be
 * written as palette images again.
 */
#include "platform/graphics/PngCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/rtl/Exceptions.h"

#include <png.h>

namespace kx {

namespace {

constexpr Byte kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Deflate never expands data more than about 1032 times.
constexpr Int64 kMaxInflateRatio = 1040;

// libpng reports errors by longjmp to the frame that called setjmp. Every
// object with a destructor lives in this state, owned by the caller's frame,
// so that nothing is skipped by the jump.
struct ReadState {
    const Byte* Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    TRawImage* Image = nullptr;
    std::vector<Byte> Buffer;
    // Pointers into Buffer, one per image row. Resizing Buffer after they are set would leave them
    // dangling.
    std::vector<png_bytep> Rows;
    char Error[256] = {0};
};

struct WriteState {
    std::vector<Byte> Out;
    std::vector<Byte> Buffer;
    std::vector<png_bytep> Rows;
    char Error[256] = {0};
};

void onError(png_structp png, png_const_charp message) {
    // This is the Error array passed when the png struct was created; the 256 below must match its
    // size in both state structs.
    char* error = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(error, 256, "%s", message ? message : "PNG error");
    // libpng requires that an error handler does not return.
    png_longjmp(png, 1);
}

// Warnings are dropped here, where libpng's default would print them; decoding goes on.
void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep out, size_t count) {
    auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
    // Pos never passes Size, so the subtraction cannot wrap, while adding count to Pos could.
    if (count > st->Size - st->Pos) png_error(png, "PNG data is truncated");
    std::memcpy(out, st->Data + st->Pos, count);
    st->Pos += count;
}

void onWrite(png_structp png, png_bytep data, size_t count) {
    auto* st = static_cast<WriteState*>(png_get_io_ptr(png));
    st->Out.insert(st->Out.end(), data, data + count);
}

void onFlush(png_structp) {}

// Returns false with st->Error set on failure. Only plain values live in
// this frame.
bool readCore(ReadState* st) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, st->Error, onError, onWarning);
    if (!png) {
        std::snprintf(st->Error, sizeof st->Error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(st->Error, sizeof st->Error, "out of memory");
        return false;
    }
    // Later libpng errors land here with st->Error already filled. png and info are assigned
    // before this point and not changed until they are destroyed, so their values are still valid
    // after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, st, onRead);
    // A larger width or height makes png_read_info fail while it reads the header.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // libpng allocates an ancillary chunk at its declared length before
    // reading it; no chunk can be longer than the file.
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(st->Size) + 1024);
    png_set_chunk_cache_max(png, 1000);
    // Reads the chunks up to the first image data, so header, palette and transparency are known
    // below.
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    const int channels = png_get_channels(png, info);
    // Bytes of one unpacked row: bits rounded up, plus the filter byte. Ten pixels of 1-bit grey
    // need (10 + 7) / 8 + 1 = 3.
    const Int64 rawRow = (Int64{width} * channels * depth + 7) / 8 + 1;
    if (Int64{width} * height > kMaxDecodedPixels) {
        // png_error leaves by longjmp: nothing with a destructor may be alive.
        static thread_local char capMessage[128];
        std::snprintf(capMessage, sizeof capMessage, "%s", ImageCapMessage(width, height).c_str());
        png_error(png, capMessage);
    }
    // Checked before the buffer is allocated. A 1000-byte file may unpack to 1,105,536 bytes, so
    // 1000 x 1000 RGB at 8 bits, 3,001,000 bytes, is refused. The constant leaves room for very
    // small files.
    if (rawRow * height > static_cast<Int64>(st->Size) * kMaxInflateRatio + 65536)
        png_error(png, "image size exceeds the data present");

    TRawImage& img = *st->Image;
    img.Width = static_cast<Integer>(width);
    img.Height = static_cast<Integer>(height);
    // Depth and type describe the file, not the buffer after the conversions below. EncodePng
    // later looks at ColorType to decide whether grey is possible.
    img.BitDepth = depth;
    img.ColorType = type;

    // For palette images tRNS holds a list of alpha values, otherwise a single transparent colour;
    // each branch below uses its own form.
    png_bytep trnsAlpha = nullptr;
    int trnsCount = 0;
    png_color_16p trnsColor = nullptr;
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTrns) png_get_tRNS(png, info, &trnsAlpha, &trnsCount, &trnsColor);

    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp plte = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &plte, &count);
        img.Palette.resize(static_cast<size_t>(count));
        bool partial = false, anyTransparent = false;
        for (int k = 0; k < count; ++k) {
            // The tRNS list may be shorter than the palette; the entries after it are opaque.
            uint32_t a = (hasTrns && k < trnsCount) ? trnsAlpha[k] : 0xFF;
            if (a != 0 && a != 0xFF) partial = true;
            // The first fully transparent entry supplies the key colour.
            if (a == 0 && !anyTransparent) {
                anyTransparent = true;
                img.TransparentColor = (uint32_t{plte[k].red} << 16) | (uint32_t{plte[k].green} << 8) | plte[k].blue;
            }
            img.Palette[static_cast<size_t>(k)] =
                (a << 24) | (uint32_t{plte[k].red} << 16) | (uint32_t{plte[k].green} << 8) | plte[k].blue;
        }
        // One partly transparent entry is enough for rtAlpha: alphas 0, 128, 255 give rtAlpha,
        // while 0, 255, 255 give rtColorKey.
        img.Transparency = partial ? rtAlpha : anyTransparent ? rtColorKey : rtNone;
        // Spreads indices of 1, 2 or 4 bits to one byte each, as DecodePng reads them.
        png_set_packing(png);
    } else {
        if (type & PNG_COLOR_MASK_ALPHA) img.Transparency = rtAlpha;
        else if (hasTrns && trnsColor) {
            img.Transparency = rtColorKey;
            auto to8 = [depth](unsigned v) -> uint32_t {
                // Scales a sample to 8 bits: at depth 4 the value 10 becomes 10 * 255 / 15 = 170.
                // At depth 16 the high byte is kept, as in the stripped pixels.
                if (depth == 16) return v >> 8;
                unsigned max = (1u << depth) - 1;
                return (v & max) * 255u / max;
            };
            if (type == PNG_COLOR_TYPE_GRAY) {
                uint32_t g = to8(trnsColor->gray);
                img.TransparentColor = (g << 16) | (g << 8) | g;
            } else {
                img.TransparentColor = (to8(trnsColor->red) << 16) | (to8(trnsColor->green) << 8) | to8(trnsColor->blue);
            }
        }
        png_set_expand(png); // low-depth grey to 8 bits, tRNS colour to an alpha channel
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        // Adds opaque alpha where there is none yet. Together the four conversions leave R, G, B,
        // A bytes for each pixel whatever the source type, and DecodePng depends on that.
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image combine the passes of an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Valid for the converted format only after png_read_update_info: ten RGBA pixels take 40
    // bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    st->Buffer.resize(rowBytes * height);
    st->Rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) st->Rows[y] = st->Buffer.data() + rowBytes * y;
    png_read_image(png, st->Rows.data());
    // Reads the chunks after the pixels as well, so an error there also fails the decoding.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Expects st->Rows to point at packed rows already. palette is null unless type is the palette
// type.
bool writeCore(WriteState* st, const TRawImage* img, int type, int depth, const TRawImage* palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, st->Error, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, st, onWrite, onFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img->Width), static_cast<png_uint_32>(img->Height), depth, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Plain arrays, so the error jump skips no destructor. EncodePng takes the palette path for at
    // most 256 entries, which keeps the indexes in range.
    png_color plte[256];
    png_byte trns[256];
    if (palette) {
        int count = static_cast<int>(palette->Palette.size()), last = -1;
        for (int k = 0; k < count; ++k) {
            uint32_t c = palette->Palette[static_cast<size_t>(k)];
            plte[k].red = static_cast<png_byte>(c >> 16);
            plte[k].green = static_cast<png_byte>(c >> 8);
            plte[k].blue = static_cast<png_byte>(c);
            trns[k] = static_cast<png_byte>(c >> 24);
            if (trns[k] != 0xFF) last = k;
        }
        png_set_PLTE(png, info, plte, count);
        // Trailing opaque entries are left out: alphas 0, 255, 128, 255 give last = 2 and three
        // stored values. A fully opaque palette gets no tRNS chunk.
        if (last >= 0) png_set_tRNS(png, info, trns, last + 1, nullptr);
    } else if (img->Transparency == rtColorKey && !(type & PNG_COLOR_MASK_ALPHA)) {
        // Without an alpha channel, transparency is stored as one colour. Samples are 8 bits deep
        // on this path, so the key needs no scaling.
        png_color_16 key{};
        key.red = static_cast<png_uint_16>((img->TransparentColor >> 16) & 0xFF);
        key.green = static_cast<png_uint_16>((img->TransparentColor >> 8) & 0xFF);
        key.blue = static_cast<png_uint_16>(img->TransparentColor & 0xFF);
        key.gray = key.blue;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Rows hold one index per byte; libpng packs them, for example four to a byte at depth 2.
    if (depth < 8) png_set_packing(png);
    png_write_image(png, st->Rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

uint32_t be32(const Byte* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

} // namespace

bool IsPngSignature(const Byte* data, size_t size) {
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// libpng allocates a chunk at its declared length before it reads the data
// (also for compressed text, whatever the user limits say), so a chunk that
// claims more bytes than the file holds is refused before libpng sees it.
static bool ChunkLengthsFit(const Byte* data, size_t size) {
    // Starts behind the signature. The caller must have checked that at least 8 bytes exist, or
    // the unsigned size - at would wrap.
    size_t at = 8;
    while (size - at >= 8) {
        const uint32_t length = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                                (uint32_t(data[at + 2]) << 8) | data[at + 3];
        // The loop condition keeps the right side from wrapping, and subtracting avoids overflow
        // with a huge length. In a 100-byte file the first chunk may hold at most 84 bytes.
        if (length > size - at - 8) return false;
        // Bytes after the end chunk are not examined.
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 8 + size_t{length};
        if (size - at < 4) return true; // a missing CRC is libpng's to report
        at += 4;
    }
    // Fewer than 8 bytes remain and no end chunk was found; libpng is left to judge that.
    return true;
}

TRawImage DecodePng(const Byte* data, size_t size) {
    if (!IsPngSignature(data, size)) throw EInvalidGraphic("Invalid PNG image: bad signature");
    if (!ChunkLengthsFit(data, size)) throw EInvalidGraphic("Invalid PNG image: a chunk runs past the end of the data");
    TRawImage img;
    ReadState st;
    st.Data = data;
    st.Size = size;
    st.Image = &img;
    if (!readCore(&st)) throw EInvalidGraphic(String("Invalid PNG image: ") + st.Error);

    img.Pixels.resize(static_cast<size_t>(img.Width) * static_cast<size_t>(img.Height));
    // Buffer was sized as row bytes times height, so this divides evenly. libpng refuses a height
    // of zero, so the divisor is at least 1.
    const size_t rowBytes = st.Buffer.size() / static_cast<size_t>(img.Height);
    if (img.ColorType == PNG_COLOR_PALETTE) {
        img.Indices.resize(img.Pixels.size());
        const size_t count = img.Palette.size();
        for (Integer y = 0; y < img.Height; ++y) {
            const Byte* s = st.Buffer.data() + rowBytes * static_cast<size_t>(y);
            uint32_t* d = img.Row(y);
            Byte* ix = img.Indices.data() + static_cast<size_t>(y) * static_cast<size_t>(img.Width);
            for (Integer x = 0; x < img.Width; ++x) {
                ix[x] = s[x];
                // An index beyond the palette shows as opaque black.
                d[x] = s[x] < count ? img.Palette[s[x]] : 0xFF000000u;
            }
        }
    } else {
        for (Integer y = 0; y < img.Height; ++y) {
            const Byte* s = st.Buffer.data() + rowBytes * static_cast<size_t>(y);
            uint32_t* d = img.Row(y);
            // Bytes 10 20 30 FF become 0xFF102030.
            for (Integer x = 0; x < img.Width; ++x, s += 4)
                d[x] = (uint32_t{s[3]} << 24) | (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
        }
    }
    return img;
}

// Collects chunks up to and including IEND and then decodes them, so the stream is left just
// behind the image and data following it can still be read.
TRawImage ReadPng(TStream& stream) {
    std::vector<Byte> data(8);
    stream.ReadBuffer(data.data(), 8);
    if (!IsPngSignature(data.data(), 8)) throw EInvalidGraphic("Invalid PNG image: bad signature");
    for (;;) {
        Byte head[8];
        stream.ReadBuffer(head, 8);
        uint32_t length = be32(head);
        // Tested before the buffer grows, so a false length cannot cause a huge allocation. The 4
        // is the checksum after the data.
        if (length > 0x7FFFFFFFu || Int64{length} + 4 > stream.Size() - stream.Position())
            throw EReadError("PNG data is truncated");
        size_t at = data.size();
        // Length, type and checksum add 12 bytes: a chunk with 13 data bytes takes 25.
        data.resize(at + 12 + length);
        std::memcpy(data.data() + at, head, 8);
        stream.ReadBuffer(data.data() + at + 8, static_cast<Integer>(length + 4));
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    }
    return DecodePng(data.data(), data.size());
}

std::vector<Byte> EncodePng(const TRawImage& image) {
    const Integer w = image.Width, h = image.Height;
    if (w < 1 || h < 1 || image.Pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        throw EInvalidGraphic("Cannot save an empty PNG image");
    WriteState st;
    // Indices are used only if they cover every pixel and the palette fits one byte; otherwise the
    // image is written from Pixels.
    const bool indexed = !image.Indices.empty() && image.Indices.size() == image.Pixels.size() &&
                         !image.Palette.empty() && image.Palette.size() <= 256;
    int type, depth = 8, channels;
    if (indexed) {
        type = PNG_COLOR_TYPE_PALETTE;
        size_t n = image.Palette.size();
        // The smallest depth that can number the palette: 5 entries need 4 bits, 17 need 8.
        depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        channels = 1;
    } else {
        const bool alpha = image.Transparency == rtAlpha;
        // The source type alone is not enough, as pixels may have been changed since: 0xFF404040
        // still counts as grey, a single 0xFF404041 makes the file RGB.
        const bool grey = (image.ColorType == PNG_COLOR_GRAY || image.ColorType == PNG_COLOR_GRAY_ALPHA) &&
                          std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint32_t c) {
                              return ((c >> 16) & 0xFF) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
                          });
        type = grey ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                    : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
    }
    // One byte per channel, and one per index for palette images even when the depth is lower.
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(channels);
    st.Buffer.resize(rowBytes * static_cast<size_t>(h));
    st.Rows.resize(static_cast<size_t>(h));
    for (Integer y = 0; y < h; ++y) {
        Byte* d = st.Buffer.data() + rowBytes * static_cast<size_t>(y);
        st.Rows[static_cast<size_t>(y)] = d;
        const uint32_t* s = image.Row(y);
        if (indexed) {
            const Byte* ix = image.Indices.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (Integer x = 0; x < w; ++x) {
                // Throwing is possible here because no libpng frame is active yet.
                if (ix[x] >= image.Palette.size()) throw EInvalidGraphic("Palette index out of range");
                d[x] = ix[x];
            }
            continue;
        }
        for (Integer x = 0; x < w; ++x) {
            uint32_t c = s[x];
            // Grey takes the lowest byte; the check above has shown that the three colour bytes
            // are equal.
            if (channels <= 2) *d++ = static_cast<Byte>(c);
            else {
                *d++ = static_cast<Byte>(c >> 16);
                *d++ = static_cast<Byte>(c >> 8);
                *d++ = static_cast<Byte>(c);
            }
            // Alpha comes last in both formats that have it.
            if (channels == 2 || channels == 4) *d++ = static_cast<Byte>(c >> 24);
        }
    }
    if (!writeCore(&st, &image, type, depth, indexed ? &image : nullptr))
        throw EInvalidGraphic(String("Cannot write PNG image: ") + st.Error);
    // A member of a local object is not moved implicitly on return; without the move the whole
    // file would be copied.
    return std::move(st.Out);
}

} // namespace kx
