// The vocabulary of nine-part drawing. Four corner points cut a skin
// rectangle into four corners, four edges and the middle; the client
// rectangle is the part a control's content goes in. Points and rectangles
// are in skin-rectangle coordinates, as the records hold them.
#pragma once

#include "platform/rtl/Types.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

struct TkxNinePartGeometry {
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    TRect ClRect{};

    // Corners and borders Edge pixels thick on a skin rectangle Width x
    // Height, the client the part inside the borders.
    static TkxNinePartGeometry Border(Integer Width, Integer Height, Integer Edge);
    // The corner points at the corners of Client.
    static TkxNinePartGeometry AroundClient(const TRect& Client);

    // The same geometry on an image Dx wider and Dy higher than the skin
    // rectangle: the left and top parts stay, the right points and the
    // client's right edge move by Dx, the bottom ones by Dy.
    TkxNinePartGeometry Grown(Integer Dx, Integer Dy) const;
    // Placed on an image NewWidth x NewHeight drawn from SkinRect: Grown by
    // the difference in size. A size below the fixed parts lets the right
    // and bottom points cross the left and top ones; a caller that must
    // not cross enlarges its size first.
    TkxNinePartGeometry Place(const TRect& SkinRect, Integer NewWidth, Integer NewHeight) const {
        return Grown(NewWidth - SkinRect.Width(), NewHeight - SkinRect.Height());
    }

    bool operator==(const TkxNinePartGeometry&) const = default;
};

// How a nine-part image fills the room its corners leave: each edge
// stretched or tiled, the middle stretched (in the StretchType's way) when
// StretchEffect is set, else tiled.
struct TkxStretchRules {
    bool LeftStretch = false;
    bool TopStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TkxStretchType StretchType = kxstFull;

    // Every edge and the whole middle stretched.
    static TkxStretchRules Stretched() { return {true, true, true, true, true, kxstFull}; }

    bool operator==(const TkxStretchRules&) const = default;
};

// How a control's image follows the control's size, by its record's
// geometry: none for an empty skin rectangle; nine parts when RBPoint is
// non-zero; three parts across when RTPoint is, down when LBPoint is; else
// the skin rectangle copied as it is (the control keeps its size).
enum TkxResizeMode { rmNone = -1, rmCopy = 0, rmNinePart = 1, rmHorizontal = 2, rmVertical = 3 };

TkxResizeMode GetResizeMode(const TRect& SkinRect, const TkxNinePartGeometry& Geometry);

inline bool IsThreePart(TkxResizeMode Mode) { return Mode == rmHorizontal || Mode == rmVertical; }

} // namespace kx
