// Writing 32-bit surfaces as PNG files (libpng): RGB when the alpha byte
// means nothing, else RGBA.
#pragma once

#include "platform/rtl/Types.h"
#include "platform/gdi/Surface.h"

namespace kx {

// What the alpha byte of the surface's pixels means.
enum TPngAlpha {
    paOpaque,        // ignored: written as 255 (screen images, GDI-drawn bitmaps)
    paStraight,      // written as it is
    paPremultiplied, // colours are premultiplied: written un-premultiplied
};

// False (libpng removes a partly written file) when the surface is invalid or the file cannot be written.
bool SaveSurfaceToPng(const TSurface& surface, const String& path, TPngAlpha alpha = paOpaque);

} // namespace kx
