/*
 * Builds a 32-bit image from one skin picture and sets its alpha from a second one, reading a
 * 24-bit mask in place and other masks through a temporary copy.
 */
#include "bitmap/kxeffbmp.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/BlendKernels.h"
#include "skindata/SkinData.h"

namespace kx {

// Defined here because the header only declares TkxBitmap, and delete needs the complete type to
// run its destructor.
void TkxBitmapDeleter::operator()(TkxBitmap* B) const { delete B; }

TkxAlphaImage CreateAlphaImage(const TkxSkinPictureSource& ASkinData, Integer PictureIndex, Integer MaskIndex) {
    TBitmap* picture = ASkinData.ActivePicture(PictureIndex);
    TBitmap* mask = ASkinData.ActivePicture(MaskIndex);
    if (!picture || !mask) return TkxAlphaImage();
    TkxAlphaImage image(new TkxBitmap);
    image->Assign(picture);
    // A 24-bit mask file is read a row at a time, as a copy of it would read;
    // others go through a 32-bit copy.
    if (mask->PixelFormat() == pf24bit && mask->HandleType() == bmDIB && mask->HandleAllocated() &&
        !mask->Canvas()->HandleAllocated() && !image->Empty()) {
        const Integer w = image->Width(), covered = std::max<Integer>(std::min(w, mask->Width()), 0);
        std::vector<TkxColor> row(size_t(std::max<Integer>(covered, 1)));
        for (Integer y = 0; y < image->Height(); ++y) {
            // Rows below the mask get a covered count of 0: with a 10-row mask and a 12-row
            // picture, rows 10 and 11 find no mask pixels.
            const bool inMask = y < mask->Height() && covered > 0;
            if (inMask) gdi::ReadRow24(row.data(), static_cast<const uint8_t*>(mask->ScanLine(y)), covered);
            AlphaByMaskRow(image->GetScanLine(y), w, row.data(), inMask ? covered : 0);
        }
    } else {
        TkxBitmap maskCopy;
        maskCopy.Assign(mask);
        CreateAlphaByMask(image.get(), &maskCopy);
    }
    image->CheckingAlphaBlend();
    return image;
}

} // namespace kx
