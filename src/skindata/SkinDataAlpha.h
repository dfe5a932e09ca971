// What a record may use of the skin that reads it, and the alpha images
// records build from the skin's pictures.
#pragma once

#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"

namespace kx {

class TkxBitmap;
class TkxDataSkinLayerFrame;

// What a record may use of the skin that reads it: the additional pictures
// (every picture index of a record is a position among them) and the
// layer-frame record. TkxSkinData is one; tests may offer another.
class TkxSkinPictureSource {
public:
    virtual ~TkxSkinPictureSource() = default;
    virtual Integer ActivePictureCount() const = 0;
    // Null for an index outside 0 .. count - 1.
    virtual TBitmap* ActivePicture(Integer Index) const = 0;
    virtual const TkxDataSkinLayerFrame& LayerFrameRecord() const = 0;
};

struct TkxBitmapDeleter {
    void operator()(TkxBitmap* B) const;
};
using TkxAlphaImage = std::unique_ptr<TkxBitmap, TkxBitmapDeleter>;

// A 32-bit image of a picture whose alpha is the grey level of a mask (white
// opaque), alpha blending switched on when some alpha lies strictly between
// 0 and 255. Null when either index lies outside the source's pictures.
TkxAlphaImage CreateAlphaImage(const TkxSkinPictureSource& ASkinData, Integer PictureIndex, Integer MaskIndex);

} // namespace kx
