/*
 * Keeps a screen image up to date by redrawing only damaged rectangles. Each composition compares
 * the incoming layer list with a stored copy of the last one and turns the differences into
 * damage. It then takes the damage list and rebuilds each rectangle from its lowest visible
 * content upwards, so composing an area twice gives the same pixels. The screen size, the pixel
 * buffer and the damage list belong together: damage is clipped to the size when it is recorded,
 * and the drawing loops rely on that instead of checking bounds. A separate function renders one
 * layer alone into its own premultiplied picture and touches none of this state.
 */
#include "platform/display/Compositor.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/gdi/BlendKernels.h"

namespace kx {
namespace {

// Beyond this many separate damaged rectangles one bounding rectangle is cheaper.
constexpr size_t kMaxDamageRects = 16;

// Screen rows are more than a page apart, so composing a column of rows
// would miss the TLB on every row; huge pages keep the screen in a few entries.
constexpr size_t kHugePage = size_t(2) << 20;

// aligned_alloc wants a size that is a multiple of the alignment, so the byte count is rounded up:
// 1280 x 1024 pixels are 5242880 bytes, or 2.5 huge pages, and become 3. The minimum of one byte
// gives an empty screen a real buffer too.
uint32_t* AllocateScreen(size_t pixels) {
    size_t bytes = std::max<size_t>(pixels * sizeof(uint32_t), 1);
    bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, bytes);
    if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: the result is ignored because the memory works the same with ordinary pages.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<uint32_t*>(p);
}

// Swaps the red and blue bytes and drops the top one: 0x00A56E3A becomes 0x003A6EA5.
uint32_t ColorRefToPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// Rectangles from outside may lie anywhere in 32 bits: moving them is done in
// 64 bits and clamped.
Integer Clamp32(int64_t v) { return Integer(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

TRect OffsetClamped(const TRect& r, int64_t dx, int64_t dy) {
    return {Clamp32(r.Left + dx), Clamp32(r.Top + dy), Clamp32(r.Right + dx), Clamp32(r.Bottom + dy)};
}

// The part of the screen the layer's surface can cover.
TRect DrawableBounds(const TCompositorLayer& l) {
    // A stride below the width would make rows overlap, so such a surface counts as having no
    // pixels.
    if (!l.Surface.Bits || l.Surface.Width <= 0 || l.Surface.Height <= 0 || l.Surface.Stride < l.Surface.Width)
        return {};
    // A window 100 wide with a surface 80 wide yields only its left 80 columns, which keeps the
    // row loops from reading past the surface.
    return l.Bounds.Intersected({l.Bounds.Left, l.Bounds.Top, Clamp32(int64_t(l.Bounds.Left) + l.Surface.Width),
                                 Clamp32(int64_t(l.Bounds.Top) + l.Surface.Height)});
}

bool DrawsNothing(const TCompositorLayer& l) {
    return l.Alpha == 0 || (l.HasRegion && l.Region.empty()) || DrawableBounds(l).IsEmpty();
}

// Only such a layer may hide what is below it. A region, colour key or alpha can let lower pixels
// through, so those layers never end the search for the lowest layer to draw.
bool IsPlainOpaque(const TCompositorLayer& l) {
    return !l.PerPixelAlpha && l.Alpha == 255 && !l.UseColorKey && !l.HasRegion;
}

// Compares the surface's address and shape, not its pixels, so drawing into the same buffer shows
// up only through ContentVersion. The key and the region count only while they are in use.
bool SameLook(const TCompositorLayer& a, const TCompositorLayer& b) {
    return a.Bounds == b.Bounds && a.Surface.Bits == b.Surface.Bits && a.Surface.Width == b.Surface.Width &&
           a.Surface.Height == b.Surface.Height && a.Surface.Stride == b.Surface.Stride &&
           a.PerPixelAlpha == b.PerPixelAlpha && a.Alpha == b.Alpha && a.UseColorKey == b.UseColorKey &&
           (!a.UseColorKey || a.ColorKey == b.ColorKey) && a.HasRegion == b.HasRegion &&
           (!a.HasRegion || a.Region == b.Region) && a.ContentVersion == b.ContentVersion;
}

// Chooses the row kernel once per layer.
struct TRowBlender {
    enum { Opaque, Constant, Premultiplied } Kind;
    bool Keyed;
    uint32_t Alpha;
    uint32_t Key;

    // Per-pixel alpha is tested first: with Alpha 255 such a layer still needs blending and must
    // not be copied as opaque.
    explicit TRowBlender(const TCompositorLayer& l)
        : Kind(l.PerPixelAlpha ? Premultiplied : l.Alpha == 255 ? Opaque : Constant), Keyed(l.UseColorKey),
          Alpha(l.Alpha), Key(ColorRefToPixel(l.ColorKey)) {}

    void Row(uint32_t* dst, const uint32_t* src, int n) const {
        using namespace gdi;
        switch (Kind) {
        case Opaque: Keyed ? CopyRowOpaqueKeyed(dst, src, n, Key) : CopyRowOpaque(dst, src, n); break;
        case Constant:
            Keyed ? BlendRowConstantKeyed(dst, src, n, Alpha, Key) : BlendRowConstant(dst, src, n, Alpha);
            break;
        case Premultiplied:
            Keyed ? BlendRowPremultipliedKeyed(dst, src, n, Alpha, Key) : BlendRowPremultiplied(dst, src, n, Alpha);
            break;
        }
    }
};

} // namespace

// The buffer comes from aligned_alloc, so it has to go back through free and not delete[].
void TCompositor::TFree::operator()(uint32_t* p) const { std::free(p); }

TCompositor::TCompositor(Integer width, Integer height, COLORREF background) : background_(background) {
    SetScreenSize(width, height);
}

// The new size has to be stored before DamageAll, which clips to it. With both sides at the limit
// the buffer takes 2^28 pixels, or 1 GiB. Negative sides become 0, and the empty screen then
// records no damage.
void TCompositor::SetScreenSize(Integer width, Integer height) {
    width_ = std::clamp<Integer>(width, 0, kMaxScreenSide);
    height_ = std::clamp<Integer>(height, 0, kMaxScreenSide);
    const size_t pixels = size_t(width_) * size_t(height_);
    screen_.reset(AllocateScreen(pixels));
    std::fill_n(screen_.get(), pixels, ColorRefToPixel(background_));
    DamageAll();
}

void TCompositor::SetBackground(COLORREF color) {
    // ComposeScreen sets the colour on every call; without this return each call would redraw the
    // whole screen.
    if (color == background_) return;
    background_ = color;
    DamageAll();
}

// Keeps every entry non-empty and inside the screen, which ComposeRect needs because it writes
// without checks. Entries may overlap. A rectangle already inside a single entry is dropped, and
// the 17th entry folds the list into one bounding rectangle.
void TCompositor::Damage(const TRect& screenRect) {
    TRect r = screenRect.Intersected({0, 0, width_, height_});
    if (r.IsEmpty()) return;
    for (const TRect& d : damage_)
        if (d.Intersected(r) == r) return;
    damage_.push_back(r);
    if (damage_.size() > kMaxDamageRects) {
        TRect all = damage_.front();
        for (const TRect& d : damage_) UnionRect(all, all, d);
        damage_.assign(1, all);
    }
}

void TCompositor::DamageAll() {
    damage_.clear();
    Damage({0, 0, width_, height_});
}

void TCompositor::DiffLayers(const std::vector<TCompositorLayer>& layers) {
    // Position among the windows present in both lists shows z-order changes.
    std::vector<int> matchPrev(layers.size(), -1);
    std::vector<bool> prevSeen(previous_.size(), false);
    for (size_t i = 0; i < layers.size(); ++i) {
        // Null handles stay unmatched, so such a layer is damaged in both its old and its new
        // place. prevSeen pairs each old entry at most once, even if a handle occurs twice.
        if (!layers[i].Window) continue;
        for (size_t j = 0; j < previous_.size(); ++j) {
            if (!prevSeen[j] && previous_[j].Window == layers[i].Window) {
                matchPrev[i] = int(j);
                prevSeen[j] = true;
                break;
            }
        }
    }
    // Windows that are gone damage the place they covered, so that what lay beneath gets drawn
    // again.
    for (size_t j = 0; j < previous_.size(); ++j)
        if (!prevSeen[j] && !DrawsNothing(previous_[j])) Damage(DrawableBounds(previous_[j]));
    int lastPrev = -1;
    for (size_t i = 0; i < layers.size(); ++i) {
        const TCompositorLayer& l = layers[i];
        int j = matchPrev[i];
        // A match that lies before an earlier layer's match has changed order. If A, B, C becomes
        // C, A, B, the matches are 2, 0, 1: C sets lastPrev to 2, and A and B are damaged. That
        // covers every overlap with C, so C itself need not be.
        bool changed = j < 0 || j < lastPrev || !SameLook(l, previous_[size_t(j)]);
        if (j >= 0) lastPrev = std::max(lastPrev, j);
        if (!changed) continue;
        if (!DrawsNothing(l)) Damage(DrawableBounds(l));
        if (j >= 0 && !DrawsNothing(previous_[size_t(j)])) Damage(DrawableBounds(previous_[size_t(j)]));
    }
    // The copy keeps surface pointers that may be stale by the next call; they are only compared,
    // never read through.
    previous_ = layers;
}

// The rectangle is cut into bands at the layers' top and bottom edges and each
// band into segments at their left and right edges. In a segment only the
// topmost plain opaque layer and what lies above it is drawn, so hidden pixels
// cost nothing.
void TCompositor::ComposeRect(const TRect& rect, const std::vector<TCompositorLayer>& layers) {
    struct TItem {
        size_t Index;
        TRect Area;
        bool Occludes;
    };
    std::vector<TItem> items;
    std::vector<Integer> ys{rect.Top, rect.Bottom};
    for (size_t i = 0; i < layers.size(); ++i) {
        const TCompositorLayer& l = layers[i];
        if (DrawsNothing(l)) continue;
        TRect area = DrawableBounds(l).Intersected(rect);
        if (area.IsEmpty()) continue;
        // The list must be complete before the bands are walked, since active, drawn and run hold
        // pointers into it.
        items.push_back({i, area, IsPlainOpaque(l)});
        ys.push_back(area.Top);
        ys.push_back(area.Bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    uint32_t* screen = screen_.get();
    const size_t stride = size_t(width_);
    const uint32_t bg = ColorRefToPixel(background_);
    std::vector<const TItem*> active;
    std::vector<Integer> xs;
    std::vector<const TItem*> drawn, run;

    // Row by row through every layer of the list, so that the screen row stays
    // in the cache while the layers above blend into it.
    struct TPass {
        const TCompositorLayer* Layer;
        TRowBlender Blender;
        size_t ClipFirst, ClipLast; // into clips, for layers with a region
    };
    std::vector<TPass> passes;
    std::vector<TRect> clips;
    auto draw = [&](const std::vector<const TItem*>& list, const TRect& box) {
        passes.clear();
        clips.clear();
        // A null entry at the front stands for the desktop, so the background is filled before any
        // layer blends over it.
        const bool desktop = list.empty() || list.front() == nullptr;
        for (const TItem* it : list) {
            if (!it) continue;
            const TCompositorLayer& l = layers[it->Index];
            // Positions are kept instead of pointers because clips may reallocate while later
            // layers add to it.
            size_t first = clips.size();
            if (l.HasRegion) {
                for (const TRect& rr : l.Region) {
                    TRect r = OffsetClamped(rr, l.Bounds.Left, l.Bounds.Top).Intersected(box);
                    if (!r.IsEmpty()) clips.push_back(r);
                }
                if (clips.size() == first) continue;
            }
            passes.push_back({&l, TRowBlender(l), first, clips.size()});
        }
        for (Integer y = box.Top; y < box.Bottom; ++y) {
            uint32_t* row = screen + size_t(y) * stride;
            if (desktop) gdi::FillRow(row + box.Left, box.Width(), bg);
            for (const TPass& p : passes) {
                const TCompositorLayer& l = *p.Layer;
                // The box lies inside the layer's drawable area, so the offsets are not negative.
                // With Bounds.Left at -50 and the box starting at 0, reading starts at source
                // column 50.
                const uint32_t* src = l.Surface.Bits + size_t(y - l.Bounds.Top) * size_t(l.Surface.Stride);
                if (!l.HasRegion) {
                    p.Blender.Row(row + box.Left, src + (box.Left - l.Bounds.Left), box.Width());
                    continue;
                }
                for (size_t c = p.ClipFirst; c < p.ClipLast; ++c) {
                    const TRect& r = clips[c];
                    if (y >= r.Top && y < r.Bottom)
                        p.Blender.Row(row + r.Left, src + (r.Left - l.Bounds.Left), r.Width());
                }
            }
        }
    };

    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const Integer y0 = ys[b], y1 = ys[b + 1];
        active.clear();
        xs.assign({rect.Left, rect.Right});
        for (const TItem& it : items) {
            // Every top and bottom edge is a band limit, so an area spans a band fully or misses
            // it.
            if (it.Area.Top <= y0 && it.Area.Bottom >= y1) {
                active.push_back(&it);
                xs.push_back(it.Area.Left);
                xs.push_back(it.Area.Right);
            }
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        // Neighbouring segments with the same layers are drawn as one.
        Integer runLeft = rect.Left;
        run.clear();
        bool haveRun = false;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            const Integer x0 = xs[k], x1 = xs[k + 1];
            drawn.clear();
            size_t first = 0;
            // Searches from the top down. For an opaque A at 20 to 60 under a translucent B at 40
            // to 80, the segments draw the desktop, A, A and B, desktop and B, then the desktop.
            for (size_t a = active.size(); a-- > 0;) {
                if (active[a]->Area.Left <= x0 && active[a]->Area.Right >= x1 && active[a]->Occludes) {
                    first = a;
                    break;
                }
            }
            // first is 0 both when nothing occludes and when the lowest layer does, so the layer
            // is tested again to tell the two apart.
            if (active.empty() || !(active[first]->Occludes && active[first]->Area.Left <= x0 &&
                                    active[first]->Area.Right >= x1))
                drawn.push_back(nullptr); // the desktop shows
            for (size_t a = first; a < active.size(); ++a)
                if (active[a]->Area.Left <= x0 && active[a]->Area.Right >= x1) drawn.push_back(active[a]);
            if (haveRun && drawn == run) continue;
            if (haveRun) draw(run, {runLeft, y0, x0, y1});
            run.swap(drawn);
            runLeft = x0;
            haveRun = true;
        }
        if (haveRun) draw(run, {runLeft, y0, rect.Right, y1});
    }
}

std::vector<TRect> TCompositor::Compose(const std::vector<TCompositorLayer>& layers) {
    // Has to run before the swap, so that the differences it finds are composed in this call. The
    // swap leaves the damage list empty for the next one.
    DiffLayers(layers);
    std::vector<TRect> done;
    done.swap(damage_);
    for (const TRect& r : done) ComposeRect(r, layers);
    return done;
}

// Copies the image as last composed; damage still waiting is not drawn first.
TSnapshot TCompositor::Snapshot() const {
    TSnapshot s;
    s.Width = width_;
    s.Height = height_;
    s.Pixels.assign(screen_.get(), screen_.get() + size_t(width_) * size_t(height_));
    return s;
}

TSnapshot RenderLayer(const TCompositorLayer& l) {
    TSnapshot out;
    const int64_t w = int64_t(l.Bounds.Right) - l.Bounds.Left, h = int64_t(l.Bounds.Bottom) - l.Bounds.Top;
    // A window larger than any screen has no meaningful picture.
    if (w <= 0 || h <= 0 || w > kMaxPicture || h > kMaxPicture || w * h > kMaxPicture) return out;
    out.Width = Integer(w);
    out.Height = Integer(h);
    out.Pixels.assign(size_t(w) * size_t(h), 0);
    TRect drawable = DrawableBounds(l);
    // The picture keeps its full size here and stays fully transparent, unlike the empty result
    // above.
    if (drawable.IsEmpty() || l.Alpha == 0) return out;
    drawable = OffsetClamped(drawable, -int64_t(l.Bounds.Left), -int64_t(l.Bounds.Top));
    const uint32_t key = ColorRefToPixel(l.ColorKey);
    const uint32_t a = l.Alpha;
    // The key is compared without the alpha byte and before alpha is filled in. Every channel is
    // then scaled to stay premultiplied: opaque white at Alpha 128 becomes 0x80808080.
    auto pixel = [&](uint32_t s) -> uint32_t {
        if (l.UseColorKey && (s & 0x00FFFFFFu) == key) return 0;
        if (!l.PerPixelAlpha) s |= 0xFF000000u;
        if (a == 255) return s;
        using gdi::Div255;
        return Div255((s >> 24) * a) << 24 | Div255(((s >> 16) & 0xFF) * a) << 16 |
               Div255(((s >> 8) & 0xFF) * a) << 8 | Div255((s & 0xFF) * a);
    };
    auto copy = [&](const TRect& r) {
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            const uint32_t* src = l.Surface.Bits + size_t(y) * size_t(l.Surface.Stride);
            uint32_t* dst = out.Pixels.data() + size_t(y) * size_t(w);
            for (Integer x = r.Left; x < r.Right; ++x) dst[x] = pixel(src[x]);
        }
    };
    if (!l.HasRegion) {
        copy(drawable);
    } else {
        // Region rectangles are already in window coordinates, as drawable now is. Clipping to it
        // keeps a rectangle that reaches outside the window from writing past the picture.
        for (const TRect& r : l.Region) copy(r.Intersected(drawable));
    }
    return out;
}

} // namespace kx
