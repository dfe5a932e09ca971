#include "bitmap/kxeffbmp.h"
#include "skindata/SkinData.h"

namespace kx {

void TkxBitmapDeleter::operator()(TkxBitmap* B) const { delete B; }

TkxAlphaImage CreateAlphaImage(const TkxSkinPictureSource& ASkinData, Integer PictureIndex, Integer MaskIndex) {
    TBitmap* picture = ASkinData.ActivePicture(PictureIndex);
    TBitmap* mask = ASkinData.ActivePicture(MaskIndex);
    if (!picture || !mask) return TkxAlphaImage();
    TkxAlphaImage image(new TkxBitmap);
    image->Assign(picture);
    TkxBitmap maskCopy;
    maskCopy.Assign(mask);
    CreateAlphaByMask(image.get(), &maskCopy);
    image->CheckingAlphaBlend();
    return image;
}

} // namespace kx
