/*
 * Turns JPEG bytes into opaque 32-bit pixels and such pixels back into JPEG bytes through libjpeg.
 * DecodeJpeg and EncodeJpeg check their input, own the buffers and pass pointers to decodeCore and
 * encodeCore, which hold the setjmp frames. A fatal libjpeg error jumps back into the running
 * core, which copies the message to the shared state, destroys the codec object and returns false;
 * the public function then throws EInvalidGraphic from its own frame.
 */
#include "platform/graphics/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Exceptions.h"

// jpeglib.h needs the C standard headers first and defines TRUE/FALSE.
#include <jpeglib.h>
#include <jerror.h>

namespace kx {

namespace {

// Pixels per compressed byte beyond which the sizes in a header cannot be genuine.
constexpr Int64 kMaxPixelsPerByte = 8192;

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the setjmp in the decoding frame. Objects with
// destructors stay in the caller's frame.
struct ErrorManager {
    // Must stay the first member, because onErrorExit casts the address of Base back to the whole
    // struct.
    jpeg_error_mgr Base;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void onErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

// Corrupt-data warnings end the decoding too: a damaged file is refused
// rather than shown half grey. Stray bytes between markers are harmless.
void onEmitMessage(j_common_ptr cinfo, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages. A premature end of data is
    // only a warning to libjpeg, so this path is what makes truncated files fail.
    if (level >= 0) return;
    if (cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA) return;
    onErrorExit(cinfo);
}

// The library's default prints to stderr; messages travel in ErrorManager instead.
void onOutputMessage(j_common_ptr) {}

struct DecodeState {
    TRawImage* Image = nullptr;
    std::vector<Byte> Row;
    char Message[JMSG_LENGTH_MAX] = {0};
};

// Rounded a * b / 255 for values up to 255: 200 and 128 give 25727 / 255 = 100, and 255 and 255
// give 255, so the result fits a byte.
inline Byte mul255(unsigned a, unsigned b) { return static_cast<Byte>((a * b + 127) / 255); }

bool decodeCore(const Byte* data, size_t size, DecodeState* st) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.Base);
    err.Base.error_exit = onErrorExit;
    err.Base.emit_message = onEmitMessage;
    err.Base.output_message = onOutputMessage;
    err.Message[0] = 0;
    // Set before the object is created, since creation can already report an error. The nonzero
    // return after a jump leads to the one cleanup path.
    if (setjmp(err.Jump)) {
        std::snprintf(st->Message, sizeof st->Message, "%s", err.Message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const Int64 w = cinfo.image_width, h = cinfo.image_height;
    if (w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide && w * h > kMaxDecodedPixels) {
        // The temporary string is destroyed at the end of this statement, before the jump on the
        // next line could skip its destructor.
        std::snprintf(err.Message, sizeof err.Message, "%s", ImageCapMessage(w, h).c_str());
        std::longjmp(err.Jump, 1);
    }
    // Runs before the pixel buffers are allocated. A 1000-byte file may claim up to 8,192,000
    // pixels: 4000 x 2000 passes, 4000 x 3000 is refused.
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide || w * h > static_cast<Int64>(size) * kMaxPixelsPerByte) {
        std::snprintf(err.Message, sizeof err.Message, "image size exceeds the data present");
        std::longjmp(err.Jump, 1);
    }
    int comps;
    // Must come after jpeg_read_header, which sets a default, and before jpeg_start_decompress,
    // which fixes the conversion. libjpeg turns YCCK into CMYK but not CMYK into RGB, so the row
    // loop does that last step.
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: cinfo.out_color_space = JCS_GRAYSCALE; comps = 1; break;
    case JCS_CMYK:
    case JCS_YCCK: cinfo.out_color_space = JCS_CMYK; comps = 4; break;
    default: cinfo.out_color_space = JCS_RGB; comps = 3; break;
    }
    jpeg_start_decompress(&cinfo);
    TRawImage& img = *st->Image;
    img.Width = static_cast<Integer>(w);
    img.Height = static_cast<Integer>(h);
    img.ColorType = comps;
    img.BitDepth = 8;
    img.Pixels.resize(static_cast<size_t>(w * h));
    // output_components is valid only once decompression has started. A CMYK row of 100 pixels
    // takes 400 bytes.
    st->Row.resize(static_cast<size_t>(w) * static_cast<size_t>(cinfo.output_components));
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = st->Row.data();
        // Taken before the read, which advances output_scanline.
        const JDIMENSION y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        uint32_t* d = img.Row(static_cast<Integer>(y));
        const Byte* s = st->Row.data();
        if (comps == 1) {
            for (Int64 x = 0; x < w; ++x) d[x] = 0xFF000000u | (uint32_t{s[x]} * 0x010101u);
        } else if (comps == 3) {
            for (Int64 x = 0; x < w; ++x, s += 3)
                d[x] = 0xFF000000u | (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
        } else {
            for (Int64 x = 0; x < w; ++x, s += 4) {
                unsigned c = s[0], m = s[1], yy = s[2], k = s[3];
                // From here on 255 means no ink and 0 full ink. Files with the Adobe marker are
                // taken to store it that way already.
                if (!inverted) { c = 255 - c; m = 255 - m; yy = 255 - yy; k = 255 - k; }
                // Each channel is scaled by black: c = 255 and k = 128 give a red of 128.
                d[x] = 0xFF000000u | (uint32_t{mul255(c, k)} << 16) | (uint32_t{mul255(m, k)} << 8) | mul255(yy, k);
            }
        }
    }
    // Reads on to the end marker, so damage after the last row can still fail the decoding.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct EncodeState {
    std::vector<Byte> Row;
    unsigned char* Out = nullptr;
    unsigned long OutSize = 0;
    char Message[JMSG_LENGTH_MAX] = {0};
};

bool encodeCore(const TRawImage* img, int quality, bool grey, EncodeState* st) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.Base);
    err.Base.error_exit = onErrorExit;
    err.Base.output_message = onOutputMessage;
    err.Message[0] = 0;
    if (setjmp(err.Jump)) {
        std::snprintf(st->Message, sizeof st->Message, "%s", err.Message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // As Out starts null, libjpeg allocates the buffer with malloc and enlarges it when needed.
    jpeg_mem_dest(&cinfo, &st->Out, &st->OutSize);
    cinfo.image_width = static_cast<JDIMENSION>(img->Width);
    cinfo.image_height = static_cast<JDIMENSION>(img->Height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Derives the file's colour space from in_color_space, so that is set first. It also installs
    // default quantization tables, so the quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* s = img->Row(static_cast<Integer>(cinfo.next_scanline));
        Byte* d = st->Row.data();
        for (Integer x = 0; x < img->Width; ++x) {
            uint32_t c = s[x];
            // The weights add up to 256 and 128 rounds: white gives 65408 >> 8 = 255, pure red
            // 19763 >> 8 = 77. Alpha is dropped in both branches.
            if (grey) {
                *d++ = static_cast<Byte>((((c >> 16) & 0xFF) * 77 + ((c >> 8) & 0xFF) * 150 + (c & 0xFF) * 29 + 128) >> 8);
            } else {
                *d++ = static_cast<Byte>(c >> 16);
                *d++ = static_cast<Byte>(c >> 8);
                *d++ = static_cast<Byte>(c);
            }
        }
        JSAMPROW row = st->Row.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool IsJpegSignature(const Byte* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

TRawImage DecodeJpeg(const Byte* data, size_t size) {
    if (!IsJpegSignature(data, size)) throw EInvalidGraphic("Invalid JPEG image: bad signature");
    TRawImage img;
    DecodeState st;
    st.Image = &img;
    if (!decodeCore(data, size, &st)) throw EInvalidGraphic(String("Invalid JPEG image: ") + st.Message);
    return img;
}

std::vector<Byte> EncodeJpeg(const TRawImage& image, Integer quality, bool grayscale) {
    // encodeCore reads Width pixels for each of Height rows without further checks, so the buffer
    // must match exactly.
    if (image.Empty() || image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
        throw EInvalidGraphic("Cannot save an empty JPEG image");
    EncodeState st;
    // Three bytes per pixel also cover grey, which fills just the first third.
    st.Row.resize(static_cast<size_t>(image.Width) * 3);
    bool ok = encodeCore(&image, std::clamp<Integer>(quality, 1, 100), grayscale, &st);
    std::vector<Byte> out;
    if (ok && st.Out) out.assign(st.Out, st.Out + st.OutSize);
    std::free(st.Out);
    if (!ok) throw EInvalidGraphic(String("Cannot write JPEG image: ") + st.Message);
    return out;
}

} // namespace kx
