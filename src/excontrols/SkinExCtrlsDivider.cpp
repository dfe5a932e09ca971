// The divider.
#include "excontrols/SkinExCtrlsDivider.h"

#include <algorithm>

#include "bitmap/kxeffbmp.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Numbers.h"

namespace kx {

// Draws the divider as a strip of pixels of one colour and varying opacity. Paint refreshes
// DarkColor through GetSkinData, takes one alpha per pixel from LineAlphas, builds a bitmap one
// pixel thick and blends it over what lies beneath.
KX_PUBLISHED(TkxSkinDivider,
             Prop("DividerType", &TkxSkinDivider::DividerType, &TkxSkinDivider::SetDividerType));
KX_REGISTER_CLASSES(TkxSkinDivider)

std::vector<Byte> divider::LineAlphas(Integer Length) {
    std::vector<Byte> a(static_cast<size_t>(std::max<Integer>(Length, 0)), 255);
    const Integer fade = Length / 3;
    if (fade == 0) return a;
    const Integer step = static_cast<Integer>(Round(255.0 / fade));
    // Both ends are filled in one pass. For Length 15, fade is 5 and step 51, so pixels 0 to 5 get
    // 0, 51, 102, 153, 204, 255, pixels 14 down to 9 get the same, and 6 to 8 keep 255.
    for (Integer i = 0; i <= fade; ++i) {
        // A step rounded up can pass 255: with fade 4 it is 64, and 4 * 64 = 256 would wrap to 0
        // in a byte.
        const Byte v = static_cast<Byte>(std::min<Integer>(i * step, 255));
        a[static_cast<size_t>(i)] = v;
        a[static_cast<size_t>(Length - 1 - i)] = v;
    }
    return a;
}

KX_BEGIN_MESSAGE_MAP(TkxSkinDivider)
KX_END_MESSAGE_MAP

TkxSkinDivider::TkxSkinDivider(TComponent* AOwner) : TkxGraphicSkinControl(AOwner) {
    FSD.Name = "bevel";
    SetBounds(Left(), Top(), 20, 50);
}

void TkxSkinDivider::SetDividerType(TkxSkinDividerType Value) {
    FDividerType = Value;
    Invalidate();
}

void TkxSkinDivider::GetSkinData() {
    TkxGraphicSkinControl::GetSkinData();
    if (auto* r = SkinRecord<TkxDataSkinBevel>()) DarkColor = r->DarkColor;
    else if (FIndex == -1) DarkColor = FSD && !FSD->Empty && FSD->FSkinColors ? FSD->FSkinColors->FcBtnShadow : clBtnShadow;
}

void TkxSkinDivider::Paint() {
    GetSkinData();
    const bool vertical = FDividerType == kxdtVerticalLine;
    const Integer length = vertical ? Height() : Width();
    if (length <= 0) return;
    const std::vector<Byte> alphas = divider::LineAlphas(length);
    TkxBitmap line;
    line.SetSize(vertical ? 1 : length, vertical ? length : 1);
    const TColor rgb = ColorToRGB(DarkColor);
    // A Windows colour has red in its lowest byte, while these pixels have blue there, so the
    // channels are put together in the other order.
    const TkxColor colour = (TkxColor(GetRValue(rgb)) << 16) | (TkxColor(GetGValue(rgb)) << 8) | GetBValue(rgb);
    for (Integer i = 0; i < length; ++i) {
        const TkxColor px = (TkxColor(alphas[static_cast<size_t>(i)]) << 24) | colour;
        if (vertical) line.GetScanLine(i)[0] = px;
        else line.GetScanLine(0)[i] = px;
    }
    line.SetAlphaBlend(true);
    if (vertical) line.Draw(Canvas(), Width() / 2, 0);
    else line.Draw(Canvas(), 0, Height() / 2);
}

} // namespace kx
