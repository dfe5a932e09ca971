#include "platform/display/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kx {

namespace {

void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// One row as the file holds it: RGB when the alpha byte means nothing,
// else RGBA.
void packRow(const uint32_t* row, Integer width, TPngAlpha alpha, png_byte* out) {
    if (alpha == paOpaque) {
        for (Integer x = 0; x < width; ++x, out += 3) {
            const uint32_t p = row[x];
            out[0] = png_byte(p >> 16);
            out[1] = png_byte(p >> 8);
            out[2] = png_byte(p);
        }
        return;
    }
    for (Integer x = 0; x < width; ++x, out += 4) {
        const uint32_t p = row[x];
        uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (alpha == paPremultiplied) {
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
        }
        out[0] = png_byte(r);
        out[1] = png_byte(g);
        out[2] = png_byte(b);
        out[3] = png_byte(a);
    }
}

// Row is the caller's, so that nothing here needs unwinding when libpng
// jumps back with an error.
bool writeFile(std::FILE* file, const TSurface& s, TPngAlpha alpha, png_byte* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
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
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(s.Width), png_uint_32(s.Height), 8,
                 alpha == paOpaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screens are flat colours and rows like the one above: that row as the
    // predictor and a quick deflate level give files a few percent larger
    // than libpng's default effort (every filter tried, level 6) in about a
    // quarter of its time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 2);
    png_write_info(png, info);
    for (Integer y = 0; y < s.Height; ++y) {
        packRow(s.Bits + size_t(y) * size_t(s.Stride), s.Width, alpha, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool SaveSurfaceToPng(const TSurface& s, const String& path, TPngAlpha alpha) {
    if (!s.Bits || s.Width <= 0 || s.Height <= 0 || s.Stride < s.Width || path.empty()) return false;
    std::vector<png_byte> row(size_t(s.Width) * 4);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = writeFile(file, s, alpha, row.data());
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

} // namespace kx
