// Icon (.ico), cursor (.cur) and animated cursor (.ani) files.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/RawImage.h"

namespace kx {

// One image of an icon or cursor. Image holds straight (not premultiplied)
// ARGB: for 32-bit and PNG entries the file's alpha, otherwise alpha 255
// where the AND mask is 0 and 0 where it is 1. AndMask (one byte a pixel,
// 0 or 1, top-down) is the file's mask; a pixel with mask 1 and a non-black
// colour inverts the screen beneath it.
struct TIconFrame {
    TRawImage Image;
    std::vector<Byte> AndMask;
    bool HasAlpha = false;
    TPoint HotSpot;       // cursors only
    Integer BitCount = 0; // of the stored image
};

struct TIconFile {
    bool Cursor = false;
    std::vector<TIconFrame> Frames;
};

// Decodes every entry of an .ico or .cur file; raises EInvalidGraphic for
// damaged data.
TIconFile DecodeIcon(const Byte* data, size_t size);

// The entry of a file that best fits the wanted size: the closest size, then
// the deepest colour. -1 for a file without entries.
Integer BestIconFrame(const TIconFile& file, Integer width, Integer height);

// Writes an .ico / .cur file with one 32-bit DIB entry (colour with alpha and
// an AND mask) for each frame.
std::vector<Byte> EncodeIcon(const TIconFile& file);

// An animated cursor: its frames (the best-fitting image of each embedded
// cursor), the order in which they are shown and how long each step lasts,
// in jiffies (1/60 s).
struct TAniCursor {
    std::vector<TIconFrame> Frames;
    std::vector<Integer> Sequence; // frame index of each step
    std::vector<Integer> Rates;    // duration of each step
    Integer DisplayRate = 0;       // default step duration
};

TAniCursor DecodeAni(const Byte* data, size_t size);

bool IsAniSignature(const Byte* data, size_t size);

} // namespace kx
