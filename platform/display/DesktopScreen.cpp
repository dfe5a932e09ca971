#include <cstring>

#include "platform/display/Compositor.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Desktop.h"

namespace kx {
namespace {

struct TDesktopState {
    TCompositor Compositor;
    uint64_t ComposedAt = ~uint64_t(0);
    TSurface Screen{};
};

TDesktopState& State() {
    static TDesktopState state;
    return state;
}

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
    // The screen image starts at (0, 0), where GetDC(NULL) has its origin.
    TRect virt = Desktop::VirtualScreen();
    Integer w = std::max<Integer>(virt.Right, 1), h = std::max<Integer>(virt.Bottom, 1);
    if (s.Compositor.ScreenSize() != TSize(w, h)) s.Compositor.SetScreenSize(w, h);
    s.Compositor.SetBackground(GetSysColor(COLOR_DESKTOP));
    uint64_t count = Desktop::DamageCount();
    // The window system reports that something changed, not where, nor
    // whether a window's pixels changed: recompose all of it.
    if (count != s.ComposedAt) s.Compositor.DamageAll();
    s.ComposedAt = count;
    if (s.Compositor.Damaged()) s.Compositor.Compose(DesktopLayers());
    s.Screen = s.Compositor.Screen();
    return s.Screen;
}

void InstallDesktopCompositor() {
    // The window system's damage count may start again after a reset.
    State().ComposedAt = ~uint64_t(0);
    State().Compositor.DamageAll();
    Desktop::SetScreenSurfaceProvider([]() -> const TSurface* { return &ComposeScreen(); });
}

} // namespace kx
