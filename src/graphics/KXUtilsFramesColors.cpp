// Focus and 3-D frames, the colour mixers, and the small helpers that the
// painting parts share with them.
#include <algorithm>

#include "platform/rtl/Numbers.h"
#include "graphics/KXUtilsPaint.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Walks the border clockwise and sets alternate pixels, with the on/off state carried round the
// corners. The far corner is at Right - 1, Bottom - 1. Each side leaves its last pixel to the
// next, so no corner is counted twice and the rhythm holds.
void DrawSkinFocusRect(TCanvas* Canvas, const TRect& R) {
    const Integer l = R.Left, t = R.Top, r = R.Right - 1, b = R.Bottom - 1;
    const Integer w = r - l, h = b - t;
    if (w < 0 || h < 0) return;
    const TColor color = Canvas->Font()->Color();
    Canvas->Pen()->SetColor(color);
    // When both distances are even the walk starts with a gap: a 5 by 5 rectangle has w and h of
    // 4, and its four corners stay blank.
    bool on = !(w % 2 == 0 && h % 2 == 0);
    auto dot = [&](Integer x, Integer y) {
        if (on) Canvas->SetPixels(x, y, color);
        on = !on;
    };
    if (w == 0 || h == 0) {
        // A line: walk it once.
        for (Integer y = t; y <= b; ++y)
            for (Integer x = l; x <= r; ++x) dot(x, y);
        return;
    }
    for (Integer x = l; x < r; ++x) dot(x, t);
    for (Integer y = t; y < b; ++y) dot(r, y);
    for (Integer x = r; x > l; --x) dot(x, b);
    for (Integer y = b; y > t; --y) dot(l, y);
}

void Frm3D(TCanvas* Canvas, const TRect& R, TColor TopColor, TColor BottomColor) {
    Canvas->Pen()->SetWidth(1);
    const Integer l = R.Left, t = R.Top, r = R.Right - 1, b = R.Bottom - 1;
    Canvas->Pen()->SetColor(TopColor);
    const TPoint top[] = {{l, b}, {l, t}, {r, t}};
    Canvas->Polyline(top, 3);
    Canvas->Pen()->SetColor(BottomColor);
    // A polyline leaves out its end point, so it aims at l - 1 to paint the pixel at l. Drawn
    // second, it takes the bottom left corner from TopColor and also owns the top right one.
    const TPoint bottom[] = {{r, t}, {r, b}, {l - 1, b}};
    Canvas->Polyline(bottom, 3);
}

TColor MiddleColor(TColor A, TColor B) {
    COLORREF a = ColorToRGB(A), b = ColorToRGB(B);
    // Channels are averaged apart, so no carry crosses between them, and halves round down: 10 and
    // 13 give 11.
    auto mid = [&](int shift) { return (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1; };
    return static_cast<TColor>(mid(0) | (mid(8) << 8) | (mid(16) << 16));
}

// Takes Percent of each channel away: 200 at 25 percent becomes 150.
TColor Darker(TColor Color, Byte Percent) {
    COLORREF c = ColorToRGB(Color);
    auto dark = [&](int shift) {
        Integer v = static_cast<Integer>((c >> shift) & 0xFF);
        // Above 100 percent a channel stops at black instead of borrowing
        // from its neighbour.
        return static_cast<COLORREF>(std::max(0, v - MulDiv(v, Percent, 100)));
    };
    return static_cast<TColor>(dark(0) | (dark(8) << 8) | (dark(16) << 16));
}

Integer Max(Integer A, Integer B) { return A > B ? A : B; }
Integer Min(Integer A, Integer B) { return A < B ? A : B; }

bool MyGetScrollBarInfo(HWND Wnd, LONG IdObject, SCROLLBARINFO& Info) {
    if (GetScrollBarInfoFunc) return GetScrollBarInfoFunc(Wnd, IdObject, &Info) != 0;
    // Without the system function just this state is written; the other fields keep what the
    // caller put there, so the false result must be heeded.
    Info.rgstate[0] = STATE_SYSTEM_INVISIBLE;
    return false;
}

} // namespace kx
