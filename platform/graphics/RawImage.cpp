#include "platform/graphics/RawImage.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

String ImageCapMessage(Int64 width, Int64 height) {
    return "Image of " + IntToStr(width) + " x " + IntToStr(height) + " pixels exceeds the readers' cap of " +
           IntToStr(kMaxDecodedPixels) + " pixels";
}

void CheckImageSize(Int64 width, Int64 height, Int64 maxPixels) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        throw EInvalidGraphic("Invalid image size");
    if (width * height <= maxPixels) return;
    // A picture the data could hold but the readers refuse says so: the
    // skin's author needs to know it is a limit, not damage.
    if (width * height > kMaxDecodedPixels && maxPixels >= kMaxDecodedPixels) throw EInvalidGraphic(ImageCapMessage(width, height));
    throw EInvalidGraphic("Image size exceeds the data present");
}

void TRawImage::Allocate(Integer width, Integer height) {
    CheckImageSize(width, height, Int64{kMaxImageSide} * kMaxImageSide);
    Width = width;
    Height = height;
    Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

} // namespace kx
