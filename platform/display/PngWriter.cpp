#include "platform/display/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kx {

bool SaveSurfaceToPng(const TSurface& s, const String& path, TPngAlpha alpha) {
    if (!s.Bits || s.Width <= 0 || s.Height <= 0 || s.Stride < s.Width || path.empty()) return false;
    std::vector<png_byte> rgba(size_t(s.Width) * size_t(s.Height) * 4);
    png_byte* out = rgba.data();
    for (Integer y = 0; y < s.Height; ++y) {
        const uint32_t* row = s.Bits + size_t(y) * size_t(s.Stride);
        for (Integer x = 0; x < s.Width; ++x, out += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (alpha == paOpaque) {
                a = 255;
            } else if (alpha == paPremultiplied) {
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(s.Width);
    image.height = png_uint_32(s.Height);
    image.format = PNG_FORMAT_RGBA;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), png_int_32(s.Width) * 4, nullptr);
    png_image_free(&image);
    return ok != 0;
}

} // namespace kx
