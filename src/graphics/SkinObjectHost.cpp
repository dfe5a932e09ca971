#include "graphics/SkinObjectHost.h"

namespace kx {

TkxHoverState::TChange TkxHoverState::Point(Integer Hit) {
    // A held item keeps every other one cold.
    if (Captured != -1 && Hit != Captured) Hit = -1;
    Old = Hot;
    if (Hit == Hot) return {};
    Hot = Hit;
    return {Old, Hit};
}

Integer TkxHoverState::Press() {
    Captured = Hot;
    return Captured;
}

Integer TkxHoverState::Release() {
    const Integer held = Captured;
    Captured = -1;
    return held;
}

void TkxHoverState::Reset() { Hot = Old = Captured = -1; }

} // namespace kx
