#include "platform/graphics/RawImage.h"

#include "platform/rtl/Exceptions.h"

namespace kx {

void CheckImageSize(Int64 width, Int64 height, Int64 maxPixels) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        throw EInvalidGraphic("Invalid image size");
    if (width * height > maxPixels) throw EInvalidGraphic("Image size exceeds the data present");
}

void TRawImage::Allocate(Integer width, Integer height) {
    CheckImageSize(width, height, Int64{kMaxImageSide} * kMaxImageSide);
    Width = width;
    Height = height;
    Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

} // namespace kx
