// A grid over a parent's windowless controls that answers which of them may
// meet a rectangle. A control's repaint paints its parent under it, so
// without it every such repaint of a form of N controls visits all N, and
// re-skinning them all costs N squared.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

namespace kx {

class TControl;

class TControlIndex {
public:
    // Below this many controls a plain walk is as quick as the grid.
    static constexpr size_t kMinControls = 32;

    // Any control moved, came, went or changed places in the list.
    void Invalidate() {
        valid_ = false;
        ++changes_;
    }
    // Counts the changes: equal counts, no control moved, came or went.
    uint64_t Changes() const { return changes_; }

    // The positions in Controls, ascending, of every control whose bounds
    // meet Box, and perhaps of a few more near it; false when the list is
    // too short for the grid to pay, and the caller walks it all.
    bool Query(const std::vector<TControl*>& Controls, const TRect& Box, std::vector<uint32_t>& Out);

private:
    void build(const std::vector<TControl*>& Controls);

    bool valid_ = false;
    uint64_t changes_ = 0;
    TRect area_;
    Integer columns_ = 0, rows_ = 0, cellWidth_ = 1, cellHeight_ = 1;
    // Each cell's controls: cellItems_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellItems_;
    // Controls over so many cells that they are cheaper tested always.
    std::vector<uint32_t> large_;
};

} // namespace kx
