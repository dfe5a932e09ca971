#include <algorithm>
#include <cstring>

#include "platform/display/Compositor.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Desktop.h"

namespace kx {
namespace {

struct TDesktopState {
    TCompositor Compositor{1, 1};  // sized to the screen when first composed
    uint64_t ComposedAt = ~uint64_t(0);
    TSurface Screen{};
    TDragOutline Outline;          // inverted into the screen image now
    std::vector<TRect> Presented;  // composed since the presenter last took them
};

TDesktopState& State() {
    static TDesktopState state;
    return state;
}

} // namespace

std::vector<TRect> RegionRects(HRGN rgn) {
    std::vector<TRect> rects;
    DWORD size = GetRegionData(rgn, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return rects;
    std::vector<char> buffer(size);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(rgn, size, data) == 0) return rects;
    size_t count = std::min<size_t>(data->rdh.nCount, (size - sizeof(RGNDATAHEADER)) / sizeof(TRect));
    rects.resize(count);
    if (count) std::memcpy(rects.data(), buffer.data() + sizeof(RGNDATAHEADER), count * sizeof(TRect));
    return rects;
}

namespace {

// Inverts the outline's frame through the halftone pattern. Inverting twice
// restores the pixels, so the outline comes off the composed image exactly.
void InvertOutline(TSurface screen, const TDragOutline& o) {
    if (o.Thickness <= 0 || !screen.Bits) return;
    const TRect r = o.Rect;
    const Integer t = o.Thickness;
    const Integer innerTop = std::min(r.Top + t, r.Bottom), innerBottom = std::max(r.Bottom - t, innerTop);
    const Integer innerLeft = std::min(r.Left + t, r.Right), innerRight = std::max(r.Right - t, innerLeft);
    const TRect bands[] = {{r.Left, r.Top, r.Right, innerTop},
                           {r.Left, innerBottom, r.Right, r.Bottom},
                           {r.Left, innerTop, innerLeft, innerBottom},
                           {innerRight, innerTop, r.Right, innerBottom}};
    const TRect limit = o.Clip.Intersected({0, 0, screen.Width, screen.Height});
    for (const TRect& band : bands) {
        const TRect b = band.Intersected(limit);
        if (b.IsEmpty()) continue;
        for (Integer y = b.Top; y < b.Bottom; ++y) {
            uint32_t* row = screen.Bits + size_t(y) * size_t(screen.Stride);
            for (Integer x = b.Left + ((b.Left + y) & 1); x < b.Right; x += 2) row[x] ^= 0x00FFFFFFu;
        }
    }
}

} // namespace

TCompositor& DesktopCompositor() { return State().Compositor; }

std::vector<TCompositorLayer> DesktopLayers() {
    std::vector<TDesktopWindow> windows = Desktop::TopLevelWindows();
    std::vector<TCompositorLayer> layers;
    layers.reserve(windows.size());
    for (const TDesktopWindow& w : windows) {
        if (!w.Visible) continue;
        TCompositorLayer l;
        l.Window = w.Handle;
        l.Bounds = w.Rect;
        l.Surface = w.Surface;
        l.PerPixelAlpha = w.PerPixelAlpha;
        l.Alpha = w.UseAlpha || w.PerPixelAlpha ? w.Alpha : Byte(255);
        l.UseColorKey = w.UseColorKey;
        l.ColorKey = w.ColorKey;
        if (w.Region) {
            l.HasRegion = true;
            l.Region = RegionRects(w.Region);
        }
        layers.push_back(std::move(l));
    }
    return layers;
}

const TSurface& ComposeScreen() {
    TDesktopState& s = State();
    // The drag outline lies over the composed image; it comes off first so
    // that what the compositor keeps is the windows alone.
    InvertOutline(s.Compositor.Screen(), s.Outline);
    s.Outline = TDragOutline{};
    // The screen image starts at (0, 0), where GetDC(NULL) has its origin.
    TRect virt = Desktop::VirtualScreen();
    Integer w = std::max<Integer>(virt.Right, 1), h = std::max<Integer>(virt.Bottom, 1);
    if (s.Compositor.ScreenSize() != TSize(w, h)) s.Compositor.SetScreenSize(w, h);
    s.Compositor.SetBackground(GetSysColor(COLOR_DESKTOP));
    uint64_t count = Desktop::DamageCount();
    // Only what changed is composed: where windows were drawn, as the window
    // system lists it, and what the compositor finds when it compares the
    // windows with those it composed last (moved, shown, hidden, reordered,
    // reshaped, their layered attributes).
    // A DC still open may have drawn without the count knowing.
    for (const TRect& r : Desktop::TakeContentDamage()) s.Compositor.Damage(r);
    if (count != s.ComposedAt || s.Compositor.Damaged()) {
        std::vector<TRect> done = s.Compositor.Compose(DesktopLayers());
        s.Presented.insert(s.Presented.end(), done.begin(), done.end());
    }
    s.ComposedAt = count;
    s.Screen = s.Compositor.Screen();
    s.Outline = Desktop::DragOutline();
    InvertOutline(s.Screen, s.Outline);
    return s.Screen;
}

std::vector<TRect> TakeComposedDamage() {
    std::vector<TRect> out;
    out.swap(State().Presented);
    return out;
}

void InstallDesktopCompositor() {
    // The window system's damage count may start again after a reset; what
    // it noted before belongs to the windows of before.
    State().ComposedAt = ~uint64_t(0);
    State().Outline = TDragOutline{};
    State().Compositor.DamageAll();
    Desktop::TakeContentDamage();
    Desktop::SetScreenSurfaceProvider([]() -> const TSurface* { return &ComposeScreen(); });
}

} // namespace kx
