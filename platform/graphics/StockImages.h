// The pictures of the system's stock icons (IDI_*) and cursors (IDC_*),
// drawn here in the classic look: the stock icons come at 32 and 16 pixels,
// the cursors at 32 with their hot spots. A cursor's inverting pixels (the
// I-beam, the cross) have mask 1 and colour white, so that drawing them
// inverts what lies beneath, as the real ones do.
#pragma once

#include <vector>

#include "platform/graphics/IconCodec.h"

namespace kx {

// The stock icon ids (32512 .. 32518); empty for any other id.
std::vector<TIconFrame> StockIconFrames(UINT id);
// The stock cursor ids (IDC_ARROW 32512 .. IDC_HELP 32651); false for any other id.
bool StockCursorFrame(UINT id, TIconFrame& out);

} // namespace kx
