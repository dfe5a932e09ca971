#include "graphics/kxpngimage.h"

namespace kx {

namespace {
// Form files name the class of a picture's graphic.
const bool registered = [] {
    RegisterGraphicClass("TkxPngImage", [] { return new TkxPngImage; });
    return true;
}();
} // namespace

} // namespace kx
