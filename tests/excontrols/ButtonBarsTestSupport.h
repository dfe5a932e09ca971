// What the button bars' tests look for on the screen.
#pragma once

#include <memory>

#include "controls/SkinTestSupport.h"
#include "platform/display/Presenter.h"
#include "platform/graphics/ImageList.h"

namespace kx::test {

// Where one colour lies in a W x H area of the screen from Origin: the box
// around all its pixels (relative to Origin) and how many there are.
struct TColourBox {
    TRect Box{};
    Integer Count = 0;
};

inline TColourBox FindColour(TPoint Origin, Integer W, Integer H, COLORREF Colour) {
    const TSnapshot screen = SnapshotScreen();
    const uint32_t want = ((Colour & 0xFF) << 16) | (Colour & 0xFF00) | ((Colour >> 16) & 0xFF);
    TColourBox found;
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            if (screen.Rgb(Origin.X + x, Origin.Y + y) != want) continue;
            found.Box = found.Count ? TRect{std::min(found.Box.Left, x), std::min(found.Box.Top, y),
                                            std::max(found.Box.Right, x + 1), std::max(found.Box.Bottom, y + 1)}
                                    : TRect{x, y, x + 1, y + 1};
            ++found.Count;
        }
    return found;
}

} // namespace kx::test
