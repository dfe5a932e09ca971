// The desktop compositor: draws top-level windows back to front into the
// screen image, honouring window regions, colour keys, constant alpha and
// per-pixel (premultiplied) alpha of layered windows.
//
// Screen pixels are 0x00RRGGBB (no alpha, like a real 32-bit screen); the
// blending rules and their rounding are those of platform/gdi/BlendKernels.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"
#include "platform/gdi/Surface.h"

namespace kx {

// The classic desktop colour (COLOR_DESKTOP), as a COLORREF.
constexpr COLORREF kDefaultDesktopColor = 0x00A56E3A;

// One top-level window as the compositor sees it.
struct TCompositorLayer {
    HWND Window = nullptr;       // identity between compositions; null: always treated as changed
    TRect Bounds;                // screen rectangle
    TSurface Surface{};          // the window's pixels, top-left pixel at Bounds.TopLeft()
    bool PerPixelAlpha = false;  // Surface holds premultiplied ARGB (UpdateLayeredWindow with ULW_ALPHA)
    Byte Alpha = 255;            // LWA_ALPHA, or SourceConstantAlpha with PerPixelAlpha
    bool UseColorKey = false;    // LWA_COLORKEY / ULW_COLORKEY
    COLORREF ColorKey = 0;       // 0x00BBGGRR
    bool HasRegion = false;      // a window region is set (an empty list draws nothing)
    std::vector<TRect> Region;   // non-overlapping rectangles in window coordinates
    uint64_t ContentVersion = 0; // differs whenever the pixels changed
};

// An image that owns its pixels (0xAARRGGBB, rows top-down, no padding).
struct TSnapshot {
    Integer Width = 0;
    Integer Height = 0;
    std::vector<uint32_t> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // Out-of-range coordinates read 0.
    uint32_t Pixel(Integer x, Integer y) const {
        return x < 0 || y < 0 || x >= Width || y >= Height ? 0u : Pixels[size_t(y) * size_t(Width) + size_t(x)];
    }
    uint32_t Rgb(Integer x, Integer y) const { return Pixel(x, y) & 0x00FFFFFFu; }
    // As a COLORREF (0x00BBGGRR), comparable with TColor values.
    COLORREF ColorAt(Integer x, Integer y) const {
        uint32_t p = Pixel(x, y);
        return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    TSurface Surface() { return TSurface{Pixels.data(), Width, Height, Width}; }
    TSurface Surface() const { return TSurface{const_cast<uint32_t*>(Pixels.data()), Width, Height, Width}; }
};

class TCompositor {
public:
    explicit TCompositor(Integer width = 1280, Integer height = 1024, COLORREF background = kDefaultDesktopColor);
    TCompositor(const TCompositor&) = delete;
    TCompositor& operator=(const TCompositor&) = delete;

    // Resizing keeps nothing: the whole screen is damaged. Each side is
    // limited to kMaxScreenSide.
    static constexpr Integer kMaxScreenSide = 16384;
    void SetScreenSize(Integer width, Integer height);
    TSize ScreenSize() const { return {width_, height_}; }
    void SetBackground(COLORREF color);
    COLORREF Background() const { return background_; }

    void Damage(const TRect& screenRect);
    void DamageAll();
    bool Damaged() const { return !damage_.empty(); }

    // Recomposes the damaged part of the screen from these layers (back to
    // front). Besides what was declared through Damage, every layer that
    // appeared, disappeared, moved in position or z-order, or changed
    // attributes, surface or ContentVersion since the previous call is
    // damaged. Returns the rectangles recomposed.
    std::vector<TRect> Compose(const std::vector<TCompositorLayer>& layers);

    // The screen image; valid until the next SetScreenSize.
    TSurface Screen() { return TSurface{screen_.get(), width_, height_, width_}; }
    TSnapshot Snapshot() const;

private:
    void DiffLayers(const std::vector<TCompositorLayer>& layers);
    void ComposeRect(const TRect& rect, const std::vector<TCompositorLayer>& layers);

    Integer width_ = 0;
    Integer height_ = 0;
    COLORREF background_ = kDefaultDesktopColor;
    struct TFree {
        void operator()(uint32_t* p) const;
    };
    std::unique_ptr<uint32_t[], TFree> screen_;
    std::vector<TRect> damage_;
    std::vector<TCompositorLayer> previous_;
};

// ---- the window system's desktop ----

// The compositor of the desktop: sized to the screen, the desktop colour
// from GetSysColor(COLOR_DESKTOP).
TCompositor& DesktopCompositor();
// The visible top-level windows as layers, back to front.
std::vector<TCompositorLayer> DesktopLayers();
// A region's rectangles (empty for an empty or invalid region).
std::vector<TRect> RegionRects(HRGN rgn);
// The composed screen, recomposed first where the desktop changed since the
// last call. This is what GetDC(NULL) reads.
const TSurface& ComposeScreen();
// The screen rectangles ComposeScreen recomposed since the last call: what
// a presenter has to show again.
std::vector<TRect> TakeComposedDamage();
// Hands ComposeScreen to the window system as its screen and forgets what was
// composed before. Call again after ResetWindowSystem.
void InstallDesktopCompositor();

// The largest picture of one window (pixels) that RenderLayer and
// SnapshotWindow make; larger windows give an empty snapshot.
constexpr int64_t kMaxPicture = int64_t(1) << 26;

// One window alone, window-sized, as premultiplied ARGB: what it would add
// over any background. Pixels outside its region, its surface or keyed out
// are 0; opaque pixels have alpha 255.
TSnapshot RenderLayer(const TCompositorLayer& layer);

} // namespace kx
