// The divider: a one-pixel line across the middle of a windowless,
// transparent control that fades out towards both ends, in the dark colour
// of the skin's bevel record; tool bars set it between groups of buttons.
#pragma once

#include <vector>

#include "controls/SkinCtrls.h"

namespace kx {

enum TkxSkinDividerType { kxdtVerticalLine, kxdtHorizontalLine };
KX_ENUM(TkxSkinDividerType, kxdtVerticalLine, kxdtHorizontalLine);

namespace divider {
// The opacity of each pixel of a line Length pixels long: a third of the
// length fades in from 0 at either end, the middle is opaque. A line too
// short to fade (below 3 pixels) is opaque throughout.
std::vector<Byte> LineAlphas(Integer Length);
} // namespace divider

class TkxSkinDivider : public TkxGraphicSkinControl {
    KX_MESSAGE_MAP(TkxSkinDivider, TkxGraphicSkinControl)

    explicit TkxSkinDivider(TComponent* AOwner);

    TkxSkinDividerType DividerType() const { return FDividerType; }
    void SetDividerType(TkxSkinDividerType Value);
    void GetSkinData() override;

    TColor DarkColor = clBtnShadow;

protected:
    void Paint() override;

    TkxSkinDividerType FDividerType = kxdtVerticalLine;
};

} // namespace kx
