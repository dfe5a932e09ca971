// The bars' record "controlbar": the bar's frame around a face that runs
// from light to the face colour, below it the band frame with its grabber of
// dots, and right of the frame the two grips of the cool bar's bands.
#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

using namespace palette;

namespace {
// 2 x 2 dots every Pitch pixels inside R, in Color with a highlight
// below-right so that they read as raised.
void drawDots(TkxBitmap& B, const TRect& R, Integer Pitch, TkxColor Color, TkxColor Light) {
    for (Integer y = R.Top; y + 2 <= R.Bottom; y += Pitch)
        for (Integer x = R.Left; x + 2 <= R.Right; x += Pitch) {
            B.SetPixel(x + 1, y + 1, Light);
            B.SetPixel(x, y, Color);
        }
}
} // namespace

void AddBars(TSkinBuilder& B) {
    constexpr Integer frame = 40, bandH = 24, gripLong = 20, gripShort = 5;
    auto p = TSkinBuilder::NewPicture(frame + gripLong, frame + bandH, Face);
    DrawRoundBox(*p, Rect(0, 0, frame, frame), 0, TBoxLook{Window, Face, BorderLight, 0}, Face);
    // The band frame: a raised box whose left 11 pixels hold the grabber.
    DrawRoundBox(*p, Rect(0, frame, frame, frame + bandH), 2, TBoxLook{Window, Face, BorderLight, 0}, Face);
    drawDots(*p, Rect(4, frame + 3, 10, frame + bandH - 3), 3, Border, Window);
    // The cool bar's grips: across a vertical bar, along a horizontal one.
    const TRect hgrip = Bounds(frame, 0, gripLong, gripShort);
    const TRect vgrip = Bounds(frame, gripShort + 3, gripShort, gripLong);
    drawDots(*p, Rect(hgrip.Left + 2, hgrip.Top + 1, hgrip.Right - 2, hgrip.Bottom), 3, Border, Window);
    drawDots(*p, Rect(vgrip.Left + 1, vgrip.Top + 2, vgrip.Right, vgrip.Bottom - 2), 3, Border, Window);

    auto& r = B.AddControl<TkxDataSkinControlBar>("controlbar");
    r.PictureIndex = B.AddPicture("controlbar.bmp", *p);
    SetNinePart(r, Rect(0, 0, frame, frame), 2);
    r.StretchType = kxstHorz;
    r.ItemRect = Rect(0, frame, frame, frame + bandH);
    r.ItemOffset1 = 3;
    r.ItemOffset2 = 3;
    r.ItemStretchEffect = false;
    r.HGripRect = hgrip;
    r.VGripRect = vgrip;
    r.GripOffset1 = 2;
    r.GripOffset2 = 2;
}

} // namespace kx::skingen
