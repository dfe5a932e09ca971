/*
 * Copies the clipped part of a picture into a temporary 32-bit bitmap, then stretches or repeats
 * that copy over the target area. The buffered variant runs the same drawing on a bitmap of its
 * own and puts the result on the canvas once.
 */
#include "controls/SkinCtrlsBackground.h"

#include <algorithm>

namespace kx::skinctrls {

TRect PartInside(const TBitmap* Picture, const TRect& Part) {
    if (!Picture) return {};
    TRect r{std::max(Part.Left, 0), std::max(Part.Top, 0), std::min(Part.Right, Picture->Width()),
            std::min(Part.Bottom, Picture->Height())};
    if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
    return r;
}

void DrawBackgroundPart(TCanvas* C, TBitmap* Picture, const TRect& Part, Integer W, Integer H, bool Stretch,
                        TkxStretchType StretchType) {
    const TRect src = PartInside(Picture, Part);
    // An empty part ends here, so pw and ph are at least 1 and the divisions below are defined.
    if (IsRectEmpty(src) || W <= 0 || H <= 0) return;
    const Integer pw = RectWidth(src), ph = RectHeight(src);
    TBitmap part;
    part.SetPixelFormat(pf32bit);
    part.SetSize(pw, ph);
    part.Canvas()->CopyRect(Rect(0, 0, pw, ph), Picture->Canvas(), src);
    if (Stretch) {
        switch (StretchType) {
        case kxstHorz:
            // The <= covers the remainder: with W 100 and pw 30, i runs from 0 to 3 and the last
            // strip spans 90 to 120. What passes W is cut only by the canvas's own bounds.
            for (Integer i = 0; i <= W / pw; ++i) C->StretchDraw(Bounds(i * pw, 0, pw, H), &part);
            return;
        case kxstVert:
            for (Integer i = 0; i <= H / ph; ++i) C->StretchDraw(Bounds(0, i * ph, W, ph), &part);
            return;
        default: C->StretchDraw(Rect(0, 0, W, H), &part); return;
        }
    }
    for (Integer y = 0; y <= H / ph; ++y)
        for (Integer x = 0; x <= W / pw; ++x) C->Draw(x * pw, y * ph, &part);
}

void DrawBackgroundPartBuffered(TCanvas* C, TBitmap* Picture, const TRect& Part, Integer W, Integer H, bool Stretch,
                                TkxStretchType StretchType) {
    if (W <= 0 || H <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(W, H);
    DrawBackgroundPart(b.Canvas(), Picture, Part, W, H, Stretch, StretchType);
    C->Draw(0, 0, &b);
}

} // namespace kx::skinctrls
