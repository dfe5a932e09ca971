// The slider's record: a thin ruler and a rounded thumb in its normal and
// pressed looks, for either direction, on the key colour that the slider
// takes from each part's lower-left pixel.
#include <algorithm>

#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

namespace {

using namespace palette;

constexpr TkxColor kKey = Rgb(0xFF, 0x00, 0xFF);
// Along the ruler and across it; the thumb's length along and across.
constexpr Integer kRulerLength = 40, kRulerThick = 6, kThumbAlong = 11, kThumbAcross = 18;

} // namespace

void AddSlider(TSkinBuilder& B) {
    const TRect hRuler = Rect(0, 0, kRulerLength, kRulerThick);
    const TRect vRuler = Rect(2 * kThumbAcross + 4, 0, 2 * kThumbAcross + 4 + kRulerThick, kRulerLength);
    const TRect hThumb = Bounds(0, kRulerThick + 2, 2 * kThumbAlong, kThumbAcross);
    const TRect vThumb = Bounds(0, hThumb.Bottom + 2, 2 * kThumbAcross, kThumbAlong);
    auto p = TSkinBuilder::NewPicture(vRuler.Right, std::max(vThumb.Bottom, vRuler.Bottom), kKey);
    // The groove leaves a key-coloured pixel on either side, so that the
    // ruler's lower-left pixel is the key.
    for (const TRect& r : {Rect(hRuler.Left, hRuler.Top + 1, hRuler.Right, hRuler.Bottom - 1),
                           Rect(vRuler.Left + 1, vRuler.Top, vRuler.Right - 1, vRuler.Bottom)}) {
        DrawRoundBox(*p, r, 1, Track, Face);
        KeyOutside(*p, r, 1, kKey);
    }
    // Two states side by side: normal, then pressed.
    const TBoxLook looks[] = {Normal, Down};
    for (Integer i = 0; i < 2; ++i) {
        const TRect h = Bounds(hThumb.Left + i * kThumbAlong, hThumb.Top, kThumbAlong, kThumbAcross);
        const TRect v = Bounds(vThumb.Left + i * kThumbAcross, vThumb.Top, kThumbAcross, kThumbAlong);
        for (const TRect& r : {h, v}) {
            DrawRoundBox(*p, r, 4, looks[i], Face);
            KeyOutside(*p, r, 4, kKey);
        }
    }
    auto& r = B.AddControl<TkxDataSkinSlider>("slider");
    r.PictureIndex = B.AddPicture("slider.bmp", *p);
    r.HRulerRect = hRuler;
    r.VRulerRect = vRuler;
    r.HThumbRect = hThumb;
    r.VThumbRect = vThumb;
    r.EdgeSize = 3;
    r.BGColor = ToColor(Face);
    r.PointsColor = ToColor(Glyph);
}

} // namespace kx::skingen
