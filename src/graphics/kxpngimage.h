// The library's PNG image class: the platform's PNG image under the
// library's own name, so that form files and callers name one class.
#pragma once

#include "platform/graphics/PngImage.h"

namespace kx {

class TkxPngImage : public TPngImage {
public:
    using TPngImage::TPngImage;
    TGraphic* NewInstance() const override { return new TkxPngImage; }
};

} // namespace kx
