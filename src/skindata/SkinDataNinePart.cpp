/*
 * Builds the corner points and client rectangle of a nine-part skin image, shifts them to fit an
 * image of another size, and tells from the points that are set how a control's image may be
 * resized.
 */
#include "skindata/SkinDataNinePart.h"

namespace kx {

TkxNinePartGeometry TkxNinePartGeometry::Border(Integer Width, Integer Height, Integer Edge) {
    return {{Edge, Edge},
            {Width - Edge, Edge},
            {Edge, Height - Edge},
            {Width - Edge, Height - Edge},
            {Edge, Edge, Width - Edge, Height - Edge}};
}

TkxNinePartGeometry TkxNinePartGeometry::AroundClient(const TRect& Client) {
    return {{Client.Left, Client.Top}, {Client.Right, Client.Top}, {Client.Left, Client.Bottom},
            {Client.Right, Client.Bottom}, Client};
}

TkxNinePartGeometry TkxNinePartGeometry::Grown(Integer Dx, Integer Dy) const {
    return {LTPoint,
            {RTPoint.X + Dx, RTPoint.Y},
            {LBPoint.X, LBPoint.Y + Dy},
            {RBPoint.X + Dx, RBPoint.Y + Dy},
            {ClRect.Left, ClRect.Top, ClRect.Right + Dx, ClRect.Bottom + Dy}};
}

TkxResizeMode GetResizeMode(const TRect& SkinRect, const TkxNinePartGeometry& Geometry) {
    if (SkinRect.Width() <= 0 || SkinRect.Height() <= 0) return rmNone;
    // Tested before the three-part cases, because a nine-part geometry has a non-zero RTPoint too
    // and would pass as rmHorizontal. Border(100, 30, 5) gives RBPoint {95, 25}, hence rmNinePart.
    if (Geometry.RBPoint.X != 0 && Geometry.RBPoint.Y != 0) return rmNinePart;
    if (Geometry.RTPoint.X != 0 || Geometry.RTPoint.Y != 0) return rmHorizontal;
    if (Geometry.LBPoint.X != 0 || Geometry.LBPoint.Y != 0) return rmVertical;
    return rmCopy;
}

} // namespace kx
