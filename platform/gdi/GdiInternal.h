// Internals of the GDI core: the handle table, the object records, device
// context state, regions and the row kernels the drawing calls share.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace kx::gdi {

// ---------------------------------------------------------------------------
// Regions: a value type over pixman's 32-bit banded regions.

class Region {
public:
    Region() { pixman_region32_init(&r_); }
    explicit Region(const TRect& rc) {
        if (rc.IsEmpty()) pixman_region32_init(&r_);
        else pixman_region32_init_rect(&r_, rc.Left, rc.Top, unsigned(rc.Width()), unsigned(rc.Height()));
    }
    Region(const Region& o) { pixman_region32_init(&r_); pixman_region32_copy(&r_, &o.r_); }
    // The boxes move with the region: pixman's region holds no pointer into itself.
    Region(Region&& o) noexcept : r_(o.r_) { pixman_region32_init(&o.r_); }
    Region& operator=(const Region& o) {
        if (this != &o) pixman_region32_copy(&r_, &o.r_);
        return *this;
    }
    Region& operator=(Region&& o) noexcept {
        if (this != &o) {
            pixman_region32_fini(&r_);
            r_ = o.r_;
            pixman_region32_init(&o.r_);
        }
        return *this;
    }
    ~Region() { pixman_region32_fini(&r_); }

    pixman_region32_t* Raw() { return &r_; }
    const pixman_region32_t* Raw() const { return &r_; }
    // Read from pixman's public region layout: no box list is one box, a
    // list of none is empty.
    bool Empty() const { return r_.data && r_.data->numRects == 0; }
    int Count() const { return r_.data ? int(r_.data->numRects) : 1; }
    const pixman_box32_t* Boxes(int& n) const { return pixman_region32_rectangles(&r_, &n); }
    TRect Bounds() const {
        if (Empty()) return {};
        return {r_.extents.x1, r_.extents.y1, r_.extents.x2, r_.extents.y2};
    }
    int Type() const { return Empty() ? NULLREGION : Count() == 1 ? SIMPLEREGION : COMPLEXREGION; }
    void Set(const TRect& rc) {
        pixman_region32_fini(&r_);
        if (rc.IsEmpty()) pixman_region32_init(&r_);
        else pixman_region32_init_rect(&r_, rc.Left, rc.Top, unsigned(rc.Width()), unsigned(rc.Height()));
    }
    void Clear() { pixman_region32_clear(&r_); }
    void Translate(int dx, int dy);
    void Intersect(const Region& o);
    void Intersect(const TRect& rc);
    void Union(const Region& o);
    void Union(const TRect& rc) {
        if (rc.IsEmpty()) return;
        Union(Region(rc));
    }
    void Subtract(const Region& o);
    void Subtract(const TRect& rc) { Region t(rc); Subtract(t); }
    void Xor(const Region& o) {
        Region a(*this), b(o);
        a.Subtract(o);
        b.Subtract(*this);
        a.Union(b);
        *this = a;
    }
    bool Contains(int x, int y) const { return pixman_region32_contains_point(&r_, x, y, nullptr); }
    // Whether a non-empty rectangle lies inside, outside or across the
    // region, read from the bands over it alone.
    pixman_region_overlap_t Overlap(const TRect& rc) const;
    // Meets[i] = 1 when Rects[i] meets the region, else 0: the bands are
    // found once for all of the rectangles.
    void MeetEach(const TRect* Rects, size_t Count, uint8_t* Meets) const;
    // Empty regions are equal whatever extents pixman left on them.
    bool Equals(const Region& o) const {
        const bool empty = !pixman_region32_not_empty(&r_), otherEmpty = !pixman_region32_not_empty(&o.r_);
        if (empty || otherEmpty) return empty == otherEmpty;
        // A region has one box list: equal lists, equal regions.
        int n = 0, m = 0;
        const pixman_box32_t* a = Boxes(n);
        const pixman_box32_t* b = o.Boxes(m);
        return n == m && std::memcmp(a, b, size_t(n) * sizeof *a) == 0;
    }
    // The part inside a rectangle, read from the bands over it alone: the
    // same region as a copy intersected with it, without the walk of every
    // band above it and the room for all of the boxes that pixman's
    // intersection takes.
    Region Within(const TRect& rc) const;

private:
    pixman_region32_t r_;
};

// Out (a region of its own, not A or B) = A Mode B, Mode one of RGN_AND,
// RGN_OR, RGN_XOR, RGN_DIFF; false for another mode or when there is no
// memory for the result. B is read as if moved by BOffset.
bool CombineRegions(Region& Out, const Region& A, const Region& B, int Mode, TPoint BOffset = {});

// Horizontal runs (y, [x0, x1)) build a region row by row; consecutive equal
// rows are merged into one band.
Region RegionFromSpans(std::vector<TRect>& rects);
// Rows of a rounded rectangle (an ellipse when the corner ellipse fills the
// box); a pixel belongs to the shape when its centre does.
void RoundRectSpans(const TRect& box, int ew, int eh, std::vector<TRect>& spans, const TRect* rowLimit);
// Rows of polygons sampled at pixel centres, ALTERNATE or WINDING.
void PolygonSpans(const TPoint* pts, const int* counts, int polys, int fillMode, std::vector<TRect>& spans,
                  const TRect* rowLimit);
struct TPointF {
    double X, Y;
};
void PolygonSpansF(const std::vector<TPointF>& pts, int fillMode, std::vector<TRect>& spans, const TRect* rowLimit);

// ---------------------------------------------------------------------------
// Objects and the handle table

struct Object {
    explicit Object(UINT type) : Type(type) {}
    virtual ~Object() = default;
    UINT Type;
    bool Stock = false;
    int Selected = 0; // how many DCs hold it as current object
};

struct PenObj : Object {
    PenObj() : Object(OBJ_PEN) {}
    UINT Style = PS_SOLID; // the full style word (type, caps, joins, style)
    int Width = 1;
    COLORREF Color = 0;
    bool Extended = false;
    LOGBRUSH Brush{};
    std::vector<DWORD> UserStyle;
    bool DcPen = false; // the stock DC_PEN: colour from the DC
    UINT Kind() const { return Style & PS_STYLE_MASK; }
};

struct BrushObj : Object {
    BrushObj() : Object(OBJ_BRUSH) {}
    LOGBRUSH Log{};
    // Pattern brushes: a copy of the pattern, 0x00RRGGBB; for a monochrome
    // pattern, Mono is set and Pattern holds 0 (text colour) / 1 (background).
    std::vector<uint32_t> Pattern;
    int PatternWidth = 0, PatternHeight = 0;
    bool Mono = false;
    HBITMAP PatternBitmap = nullptr; // what GetObject reports in lbHatch
    bool DcBrush = false;
};

struct FontObj : Object {
    FontObj() : Object(OBJ_FONT) {}
    LOGFONT Log{};
};

struct PaletteObj : Object {
    PaletteObj() : Object(OBJ_PAL) {}
    std::vector<PALETTEENTRY> Entries;
};

struct BitmapObj : Object {
    BitmapObj() : Object(OBJ_BITMAP) {}
    int Width = 0, Height = 0, Bpp = 1;
    int Stride = 0; // bytes per row as stored
    bool Dib = false;
    bool TopDown = true;
    DWORD Compression = BI_RGB;
    DWORD Masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> Colors; // colour table (DIB sections, indexed DDBs)
    std::unique_ptr<uint8_t[]> Storage;
    uint8_t* Bits = nullptr;
    BITMAPINFOHEADER Header{}; // DIB sections: what GetObject reports
    HDC SelectedIn = nullptr;
    uint8_t* Row(int y) const { return TopDown ? Bits + size_t(y) * Stride : Bits + size_t(Height - 1 - y) * Stride; }
};

struct RegionObj : Object {
    RegionObj() : Object(OBJ_REGION) {}
    Region Rgn;
};

struct DcState {
    HPEN Pen = nullptr;
    HBRUSH Brush = nullptr;
    HFONT Font = nullptr; // mirrored in Text.Font
    HBITMAP Bitmap = nullptr;
    HPALETTE Palette = nullptr;
    TTextState Text{};
    TPoint ViewportOrg, WindowOrg, BrushOrg, CurPos;
    int Rop2 = R2_COPYPEN;
    int StretchMode = BLACKONWHITE;
    int PolyFill = ALTERNATE;
    COLORREF DcBrushColor = 0x00FFFFFF;
    COLORREF DcPenColor = 0;
    std::optional<Region> Clip; // application clip, DC device space
};

struct DcObj : Object {
    explicit DcObj(bool memory) : Object(memory ? OBJ_MEMDC : OBJ_DC), Memory(memory) {}
    bool Memory;
    TSurface Surface{}; // surface DCs
    TPoint DeviceOrigin;
    std::optional<Region> SysClip; // surface coordinates
    // A number of its own for each system clip the DC is given (never the
    // same twice, on any DC), and the system clip within one box kept for
    // it: a control's paint draws many times within its own box of a clip
    // of many holes, which need not be cut out for each drawing.
    uint64_t SysClipStamp = 0;
    struct {
        uint64_t Stamp = 0;
        TRect Box;
        Region Part;
    } SysClipWithin;
    void SysClipChanged();
    DcState St;
    std::vector<DcState> Saved;
    int StylePos = 0; // where a styled pen's pattern stands; MoveToEx resets it
};

// A few objects of one kind kept after their handles are gone, for the next
// ones made: window DCs and regions come and go with every paint.
template <class T, size_t N>
class SparePool {
public:
    std::unique_ptr<T> Take() {
        if (spare_.empty()) return nullptr;
        std::unique_ptr<T> o = std::move(spare_.back());
        spare_.pop_back();
        return o;
    }
    // Reset makes the object as a new one would be.
    template <class F>
    void Keep(std::unique_ptr<T> o, F&& Reset) {
        if (!o || spare_.size() >= N) return;
        Reset(*o);
        spare_.push_back(std::move(o));
    }

private:
    std::vector<std::unique_ptr<T>> spare_;
};

// Handles are (generation << 32) | (type << 24) | (slot + 1).
struct HandleSlot {
    uint32_t Generation = 1;
    std::unique_ptr<Object> Obj;
};

struct HandleTable {
    std::vector<HandleSlot> Slots;
    std::vector<uint32_t> Free;
};

// Never destroyed: static destructors elsewhere may still release objects.
// Inline, as every drawing call looks its handles up.
inline HandleTable& table() {
    static HandleTable* t = new HandleTable;
    return *t;
}

HGDIOBJ Register(std::unique_ptr<Object> obj);
inline Object* Lookup(HGDIOBJ h) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(h);
    const uint32_t low = uint32_t(v & 0xFFFFFF);
    if (low == 0) return nullptr;
    const HandleTable& t = table();
    if (low > t.Slots.size()) return nullptr;
    const HandleSlot& s = t.Slots[low - 1];
    Object* o = s.Obj.get();
    if (s.Generation != uint32_t(v >> 32) || !o || o->Type != UINT((v >> 24) & 0xFF)) return nullptr;
    return o;
}
void Unregister(HGDIOBJ h);
// The object out of the table, its handle stale from now on.
std::unique_ptr<Object> TakeObject(HGDIOBJ h);
template <class T>
T* As(HGDIOBJ h, UINT type) {
    Object* o = Lookup(h);
    return o && o->Type == type ? static_cast<T*>(o) : nullptr;
}
inline DcObj* Dc(HDC h) {
    Object* o = Lookup(h);
    return o && (o->Type == OBJ_DC || o->Type == OBJ_MEMDC) ? static_cast<DcObj*>(o) : nullptr;
}
inline BitmapObj* Bmp(HBITMAP h) { return As<BitmapObj>(h, OBJ_BITMAP); }
inline RegionObj* Rgn(HRGN h) { return As<RegionObj>(h, OBJ_REGION); }
// A deleted region's object, kept for the next region made.
void KeepSpareRegion(std::unique_ptr<Object> region);
inline BrushObj* Brush(HBRUSH h) { return As<BrushObj>(h, OBJ_BRUSH); }
inline PenObj* Pen(HPEN h) {
    Object* o = Lookup(h);
    return o && (o->Type == OBJ_PEN || o->Type == OBJ_EXTPEN) ? static_cast<PenObj*>(o) : nullptr;
}

size_t LiveObjectCount(); // objects in the table, stock ones included (for leak checks in tests)
HBITMAP StockBitmap(); // the 1 x 1 monochrome bitmap of a new memory DC
HGDIOBJ Stock(int index);

// ---------------------------------------------------------------------------
// Pixels

inline uint32_t ColorToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF PixelToColor(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

// Where a DC's pixels are: a bitmap of any depth or a 32-bit surface.
struct Target {
    uint8_t* Base = nullptr; // row 0 (top)
    ptrdiff_t Pitch = 0;     // bytes from one row to the next one down
    int Width = 0, Height = 0, Bpp = 32;
    const RGBQUAD* Colors = nullptr;
    int ColorCount = 0;
    DWORD Masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    bool MonoDdb = false; // a 1-bit device bitmap: text / background colours apply
    const void* Identity = nullptr; // equal for the same pixels
    uint8_t* Row(int y) const { return Base + ptrdiff_t(y) * Pitch; }
    TRect Bounds() const { return {0, 0, Width, Height}; }
};

Target TargetOf(const BitmapObj& b);
bool TargetOf(DcObj* dc, Target& t);

// Reads n pixels at (x, y) as 0xAARRGGBB (alpha 0 below 32 bits). With
// monoBits a 1-bit target reads 0 / 0xFFFFFF for its bits, the space raster
// operations work in; otherwise its colour table.
void ReadRow(const Target& t, int x, int y, int n, uint32_t* out, bool monoBits = false);
// Writes n pixels; below 32 bits the nearest colour (1-bit: the nearer of
// black and white in bit space).
void WriteRow(const Target& t, int x, int y, int n, const uint32_t* in);
// The value a solid colour takes in a target's raster-operation space.
uint32_t RealizeColor(const Target& t, COLORREF c);
int NearestIndex(const RGBQUAD* colors, int count, uint32_t pixel);

// The complete clip of a DC in target pixels (bounds, app clip, system clip).
Region DeviceClip(DcObj* dc, const Target& t);
// The same clip within a rectangle of target pixels: a clip of many boxes
// is read only where the drawing falls instead of being copied whole.
Region DeviceClip(DcObj* dc, const Target& t, const TRect& within);
// The same as one box, when it is one (or empty); false when it is not.
bool DeviceClipBox(DcObj* dc, const Target& t, TRect& box);
TPoint ToDevice(DcObj* dc, TPoint p); // logical to target pixels
TRect ToDevice(DcObj* dc, const TRect& r);

// A brush or pen colour realised for one DC: solid or a tiled pattern in the
// target's raster-operation space, with an optional mask of pixels to leave.
struct Paint {
    bool Null = false;
    bool Solid = true;
    uint32_t Color = 0;
    std::vector<uint32_t> Pattern;
    std::vector<uint8_t> Skip; // hatch background in TRANSPARENT mode
    int W = 0, H = 0;
    int OrgX = 0, OrgY = 0; // target pixel where the pattern's (0, 0) lies
    void Row(int y, int x, int n, uint32_t* out, uint8_t* skip) const;
    bool HasSkip() const { return !Skip.empty(); }
};
Paint BrushPaint(DcObj* dc, const Target& t, HBRUSH brush);
Paint SolidPaint(const Target& t, COLORREF c);

// Raster operation kernels on 32-bit rows. rop is the ternary operation's
// index byte; src or pat may be null when the operation does not read them.
void RopRow(uint32_t* dst, const uint32_t* src, const uint32_t* pat, int n, uint8_t rop);
inline bool RopUsesSrc(uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
inline bool RopUsesPat(uint8_t rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }
inline bool RopUsesDst(uint8_t rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }
inline uint8_t Rop2ToRop3(int rop2) {
    // rop2 - 1 is a truth table indexed (P << 1) | D; spread it over S.
    unsigned t = unsigned(rop2 - 1) & 0xF, r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        unsigned p = (i >> 2) & 1, d = i & 1;
        if ((t >> ((p << 1) | d)) & 1) r |= 1u << i;
    }
    return uint8_t(r);
}

// Paints spans of a shape (target pixels, already in device space) with a
// paint and a ternary operation, clipped to clip.
void PaintSpans(const Target& t, const Region& clip, const std::vector<TRect>& spans, const Paint& p, uint8_t rop,
                bool keepAlpha = false);
void PaintRect(const Target& t, const Region& clip, const TRect& rc, const Paint& p, uint8_t rop);

} // namespace kx::gdi
