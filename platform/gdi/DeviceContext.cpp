// Device contexts: memory and surface DCs, object selection, the saved
// state stack, coordinate mapping, clipping, modes and single pixels.
#include <algorithm>
#include <limits>

#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {

namespace {

// Keeps the state of device contexts and answers the GDI calls that select objects, save and
// restore state, map points, clip, and read or write single pixels. A handle is resolved to its
// DcObj on entry to a call, and a bad handle gives that call's failure value. Points go from
// logical to DC space through the window and viewport origins, then to device space by adding the
// device origin. The clip has two parts: the application's, kept in DC space inside the saved
// state, and the system clip, kept in device space outside it. DeviceClip joins both with the
// target's bounds; the visibility tests and pixel calls build on that.
TSize& screenSize() {
    static TSize s{1280, 1024};
    return s;
}

// The stock objects never change once made: the state is made once.
const DcState& defaultState(bool) {
    // The argument is ignored, so memory and surface DCs start from this same state. RestoreDC
    // also takes its replacements for deleted objects from here.
    static const DcState s = [] {
        DcState d;
        d.Pen = static_cast<HPEN>(Stock(BLACK_PEN));
        d.Brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
        d.Font = static_cast<HFONT>(Stock(SYSTEM_FONT));
        d.Palette = static_cast<HPALETTE>(Stock(DEFAULT_PALETTE));
        d.Bitmap = StockBitmap(); // a surface DC answers it too, as a display DC does
        // The values follow the field order of TTextState: font, text colour, background colour,
        // background mode, alignment, extra spacing. Reordering that struct would silently change
        // these defaults.
        d.Text = {d.Font, 0x000000, 0xFFFFFF, OPAQUE, 0, 0};
        return d;
    }();
    return s;
}

// Stock objects are never deleted, so their selections go uncounted.
void retain(HGDIOBJ h, int delta) {
    // A handle that Lookup does not find is passed over, so a state naming a deleted object can
    // still be released.
    if (Object* o = Lookup(h); o && !o->Stock) o->Selected += delta;
}

// Calls must pair up: +1 when a state becomes a DC's live one, -1 when it stops being so. The
// bitmap is left out because its use is tracked by SelectedIn, which names the one DC holding it.
void retainState(const DcState& s, int delta) {
    // A DC mostly holds what it started with: those are stock objects.
    const DcState& d = defaultState(false);
    if (s.Pen != d.Pen) retain(s.Pen, delta);
    if (s.Brush != d.Brush) retain(s.Brush, delta);
    if (s.Font != d.Font) retain(s.Font, delta);
    if (s.Palette != d.Palette) retain(s.Palette, delta);
}

// The selections are counted before the move, since d is empty once Register has been handed it.
HDC registerDc(std::unique_ptr<DcObj> d) {
    retainState(d->St, +1);
    return static_cast<HDC>(Register(std::move(d)));
}

// A window's DC lives for one paint: the objects of released ones are kept
// for the next paints instead of freed and made again.
SparePool<DcObj, 8>& spareSurfaceDcs() {
    // The pool is allocated once and not destroyed at exit, so a DeleteDC that runs during static
    // destruction still finds it.
    static auto* spare = new SparePool<DcObj, 8>;
    return *spare;
}

void keepSpareSurfaceDc(std::unique_ptr<DcObj> d) {
    spareSurfaceDcs().Keep(std::move(d), [](DcObj& o) {
        // What a new DC starts with; the saved states' room stays.
        o.Saved.clear();
        o.SysClip.reset();
        // SysClipWithin may still hold a part cut from the old clip. The new stamp keeps
        // DeviceClip from matching it when the object serves another DC.
        o.SysClipChanged();
        o.DeviceOrigin = {};
        o.StylePos = 0;
        o.St = {};
    });
}

// The limit of 2^29 leaves headroom: two saturated values differ by at most 2^30, so widths and
// sums of two of them still fit an int.
int saturate(int64_t v) { return int(std::clamp<int64_t>(v, -(int64_t(1) << 29), int64_t(1) << 29)); }

// The DC's device space (before the device origin) for a logical point;
// far-out coordinates saturate instead of wrapping.
TPoint toDcSpace(const DcState& s, TPoint p) {
    // The subtraction and addition run in 64 bits before saturating. With WindowOrg.X 4 and
    // ViewportOrg.X 100, logical x 10 becomes 10 - 4 + 100 = 106.
    return {saturate(int64_t(p.X) - s.WindowOrg.X + s.ViewportOrg.X),
            saturate(int64_t(p.Y) - s.WindowOrg.Y + s.ViewportOrg.Y)};
}

TRect normalised(TRect r) {
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

// The whole drawing area in the DC's device space.
TRect defaultArea(DcObj* d) {
    // Shifting by the negated device origin turns target coordinates into DC space, where the
    // application's clip lives. A target 100 wide with DeviceOrigin.X 20 gives -20 to 80.
    Target t;
    TargetOf(d, t);
    return t.Bounds().Offset(-d->DeviceOrigin.X, -d->DeviceOrigin.Y);
}

// A clip of many boxes inside the other parts' boxes (a paint's clip of many
// holes within the window's rectangle) is of its own kind: the kind is told
// without the clip being built, which would copy all of those boxes.
int clipType(DcObj* d) {
    // Three ways to the answer, cheapest first: a clip that is one box is told from DeviceClipBox,
    // one many-box part lying wholly inside the rest is complex, and anything else has its clip
    // built.
    Target t;
    if (!TargetOf(d, t)) return ERROR;
    TRect box;
    if (DeviceClipBox(d, t, box)) return box.IsEmpty() ? NULLREGION : SIMPLEREGION;
    TRect limit = t.Bounds(), many;
    int parts = 0;
    if (d->St.Clip) {
        const TRect b = d->St.Clip->Bounds().Offset(d->DeviceOrigin.X, d->DeviceOrigin.Y);
        if (d->St.Clip->Count() > 1) many = b, ++parts;
        else limit = limit.Intersected(b);
    }
    if (d->SysClip) {
        if (d->SysClip->Count() > 1) many = d->SysClip->Bounds(), ++parts;
        else limit = limit.Intersected(d->SysClip->Bounds());
    }
    // Cutting by a limit that holds the whole bounding box removes nothing, so the many boxes
    // survive as they are. With a limit of 0 to 100 both ways and two boxes bounded by 10 to 50,
    // the result is complex. If the bounds cross the limit, the cut could leave a single box or
    // none, so the clip must be built.
    if (parts == 1 && limit.Intersected(many) == many) return COMPLEXREGION;
    return DeviceClip(d, t).Type();
}

// A surface DC takes no bitmap. A stock bitmap may sit in many DCs at once, while another bitmap
// belongs to one DC at a time, and a second DC asking for it is refused with nothing changed.
bool selectBitmap(DcObj* d, HDC self, HBITMAP h, HBITMAP& previous) {
    BitmapObj* b = Bmp(h);
    if (!b || !d->Memory) return false;
    if (!b->Stock && b->SelectedIn && b->SelectedIn != self) return false;
    previous = d->St.Bitmap;
    // The old bitmap is released before the new one is claimed. When the same bitmap is selected
    // again, the opposite order would leave it marked as free while still in use.
    if (BitmapObj* old = Bmp(previous); old && !old->Stock && old->SelectedIn == self) old->SelectedIn = nullptr;
    if (!b->Stock) b->SelectedIn = self;
    d->St.Bitmap = h;
    return true;
}

} // namespace

// Writes through this pointer bypass the masks and range checks of SetTextColor and the other
// setters. Text.Font has to stay equal to St.Font; SelectObject and RestoreDC set the two
// together.
TTextState* TextState(HDC dc) {
    DcObj* d = Dc(dc);
    return d ? &d->St.Text : nullptr;
}

TPoint* CurrentPosition(HDC dc) {
    DcObj* d = Dc(dc);
    return d ? &d->St.CurPos : nullptr;
}

// Saturates a second time because the device origin is added to a value that may already be at the
// limit. Continuing x 106 with DeviceOrigin.X 20 gives 126.
TPoint ToDevice(DcObj* dc, TPoint p) {
    TPoint q = toDcSpace(dc->St, p);
    return {saturate(int64_t(q.X) + dc->DeviceOrigin.X), saturate(int64_t(q.Y) + dc->DeviceOrigin.Y)};
}

// The corners are mapped separately and then put in order, so a rectangle given right to left
// still comes out with Left at most Right.
TRect ToDevice(DcObj* dc, const TRect& r) {
    TPoint a = ToDevice(dc, r.TopLeft()), b = ToDevice(dc, r.BottomRight());
    return normalised(TRect{a, b});
}

// An invalid handle gives the point back unmapped, which a caller cannot tell from an identity
// mapping.
TPoint LogicalToDevice(HDC dc, TPoint p) {
    DcObj* d = Dc(dc);
    return d ? ToDevice(d, p) : p;
}

Region DeviceClip(DcObj* dc, const Target& t) { return DeviceClip(dc, t, t.Bounds()); }

namespace {

// One pixel's test reads the clip only around that pixel.
bool clipHolds(DcObj* dc, const Target& t, TPoint p) {
    // The pixel's box ends at X + 1 and Y + 1, which would overflow for the largest int.
    if (p.X == std::numeric_limits<int>::max() || p.Y == std::numeric_limits<int>::max()) return false;
    return !DeviceClip(dc, t, TRect{p.X, p.Y, p.X + 1, p.Y + 1}).Empty();
}

} // namespace

// Returns target bounds, application clip and system clip intersected, in device space and cut to
// `within`. As long as `many` is empty the result so far is `box`; once a part with several boxes
// is met, `many` carries it instead.
Region DeviceClip(DcObj* dc, const Target& t, const TRect& within) {
    // While the parts met so far are one box, the next part is read only
    // over that box: a clip of many holes is never copied whole or walked
    // from its top for a small drawing.
    TRect box = t.Bounds().Intersected(within);
    // Nothing can be drawn here, so neither clip is read.
    if (box.IsEmpty()) return Region();
    std::optional<Region> many;
    // The box of the parts before the system clip, whatever is drawn.
    TRect outer = t.Bounds();
    if (dc->St.Clip) {
        // The application's clip lies in the DC's own space.
        const TPoint o = dc->DeviceOrigin;
        // A clip that is present but empty has no boxes and goes this way too, narrowing the
        // result to nothing. That differs from no clip at all, which cuts nothing.
        if (dc->St.Clip->Count() <= 1) {
            outer = outer.Intersected(dc->St.Clip->Bounds().Offset(o.X, o.Y));
            box = box.Intersected(outer);
        } else {
            // The box is moved into DC space to read the clip and the result is moved back. With
            // origin 20, a device span of 30 to 50 is read as 10 to 30.
            many = dc->St.Clip->Within(box.Offset(-o.X, -o.Y));
            many->Translate(o.X, o.Y);
        }
    }
    if (dc->SysClip) {
        if (dc->SysClip->Count() <= 1) {
            if (many) many->Intersect(dc->SysClip->Bounds());
            else box = box.Intersected(dc->SysClip->Bounds());
        } else if (many) {
            many->Intersect(*dc->SysClip);
        } else if (outer != t.Bounds() && !box.IsEmpty()) {
            // `outer` does not depend on `within`, so successive drawings under the same clips
            // share one cut of the system clip and each reads its own small box from that. The
            // stamp tells whether the system clip changed since the cut, and the box whether the
            // application's clip or the target did.
            auto& kept = dc->SysClipWithin;
            if (kept.Stamp != dc->SysClipStamp || kept.Box != outer) {
                kept.Part = dc->SysClip->Within(outer);
                kept.Box = outer;
                kept.Stamp = dc->SysClipStamp;
            }
            many = kept.Part.Within(box);
        } else {
            many = dc->SysClip->Within(box);
        }
    }
    return many ? std::move(*many) : Region(box);
}

// Must follow every change to SysClip, or DeviceClip would go on using the part it cut from the
// former one. The counter is shared by all DCs, so a reused object does not meet a stamp it had
// before.
void DcObj::SysClipChanged() {
    static uint64_t stamps = 0;
    SysClipStamp = ++stamps;
}

// Gives the clip as one box without building a region. On false a part has several boxes and `box`
// holds a partial result that must not be used; on true it may be empty.
bool DeviceClipBox(DcObj* dc, const Target& t, TRect& box) {
    box = t.Bounds();
    if (dc->St.Clip) {
        if (dc->St.Clip->Count() > 1) return false;
        box = box.Intersected(dc->St.Clip->Bounds().Offset(dc->DeviceOrigin.X, dc->DeviceOrigin.Y));
    }
    if (dc->SysClip) {
        if (dc->SysClip->Count() > 1) return false;
        box = box.Intersected(dc->SysClip->Bounds());
    }
    return true;
}

} // namespace kx::gdi

namespace kx {

using namespace gdi;

// A size with a zero or negative side is ignored and the former one stays.
void SetScreenSize(Integer width, Integer height) {
    if (width > 0 && height > 0) screenSize() = {width, height};
}
TSize ScreenSize() { return screenSize(); }

// Null is accepted, but a non-null handle must be valid. Nothing is taken over from that DC: the
// new one starts from the default state with the stock bitmap.
HDC CreateCompatibleDC(HDC dc) {
    if (dc && !Dc(dc)) return nullptr;
    auto d = std::make_unique<DcObj>(true);
    d->St = defaultState(true);
    return registerDc(std::move(d));
}

HDC CreateSurfaceDC(const TSurface& target) {
    std::unique_ptr<DcObj> d = spareSurfaceDcs().Take();
    if (!d) d = std::make_unique<DcObj>(false);
    // A spare object comes back with an empty state, so the defaults must be set again before
    // registerDc counts the selections.
    d->St = defaultState(false);
    d->Surface = target;
    // Stride is measured in the same unit as Width, and a smaller one, such as 0 for a width of
    // 100, is taken as rows without gaps, here 100.
    if (d->Surface.Stride < d->Surface.Width) d->Surface.Stride = d->Surface.Width;
    return registerDc(std::move(d));
}

BOOL SetDCSurface(HDC dc, const TSurface& target) {
    DcObj* d = Dc(dc);
    if (!d || d->Memory) return FALSE;
    d->Surface = target;
    if (d->Surface.Stride < d->Surface.Width) d->Surface.Stride = d->Surface.Width;
    return TRUE;
}

// The application's clip moves with the origin because it is stored in DC space; the system clip
// stays where it is on the device.
BOOL SetDCDeviceOrigin(HDC dc, TPoint origin) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    d->DeviceOrigin = origin;
    return TRUE;
}

BOOL SetDCSystemClip(HDC dc, HRGN deviceRgn) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    if (!deviceRgn) {
        d->SysClip.reset();
        d->SysClipChanged();
        return TRUE;
    }
    RegionObj* r = Rgn(deviceRgn);
    // An invalid region handle leaves the present system clip in force; only a null handle removes
    // it.
    if (!r) return FALSE;
    d->SysClip = r->Rgn;
    d->SysClipChanged();
    return TRUE;
}

BOOL SetDCSystemClipRect(HDC dc, const TRect& deviceRect) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    if (d->SysClip) d->SysClip->Set(deviceRect);
    else d->SysClip.emplace(deviceRect);
    d->SysClipChanged();
    return TRUE;
}

namespace {

// The operands of the last combination with its result, one entry shared by all DCs. Mode 0 marks
// it as holding nothing usable.
struct TKeptCombination {
    Region A, B, Result;
    TPoint BOffset;
    int Mode = 0;
};

TKeptCombination& keptCombination() {
    static TKeptCombination kept;
    return kept;
}

} // namespace

BOOL SetDCSystemClipCombined(HDC dc, HRGN a, HRGN b, TPoint bOffset, int mode, TRect* box) {
    DcObj* d = Dc(dc);
    RegionObj* ra = Rgn(a);
    RegionObj* rb = Rgn(b);
    if (!d || !ra || !rb || (mode != RGN_AND && mode != RGN_DIFF)) return FALSE;
    // Equal operands make an equal result: the two compares cost a read of
    // each, the combination a walk and a region of its own.
    TKeptCombination& kept = keptCombination();
    if (kept.Mode != mode || kept.BOffset != bOffset || !kept.A.Equals(ra->Rgn) || !kept.B.Equals(rb->Rgn)) {
        // The second region is read where it would be moved to, not copied there.
        Region made;
        // Mode 0 equals neither accepted mode, so the entry cannot match until it is complete. If
        // the combination fails, the next call computes afresh instead of taking a half-replaced
        // entry.
        kept.Mode = 0;
        if (!CombineRegions(made, ra->Rgn, rb->Rgn, mode, bOffset)) return FALSE;
        kept.A = ra->Rgn;
        kept.B = rb->Rgn;
        kept.BOffset = bOffset;
        kept.Result = std::move(made);
        kept.Mode = mode;
    }
    d->SysClip = kept.Result;
    d->SysClipChanged();
    if (box) *box = d->SysClip->Bounds();
    return TRUE;
}

BOOL DeleteDC(HDC dc) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    // Selections are released while the DC is still registered and its state intact. Saved states
    // need no release, because SaveDC did not count them.
    retainState(d->St, -1);
    if (BitmapObj* b = Bmp(d->St.Bitmap); b && b->SelectedIn == dc) b->SelectedIn = nullptr;
    std::unique_ptr<Object> taken = TakeObject(dc);
    // A surface DC's object goes to the spare pool; a memory DC's is freed when `taken` leaves
    // scope.
    if (!d->Memory) keepSpareSurfaceDc(std::unique_ptr<DcObj>(static_cast<DcObj*>(taken.release())));
    return TRUE;
}

// The object's type picks the slot, and the former handle is returned for the caller to put back
// later. A palette falls to the default case and gives null; SelectPalette handles those.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    DcObj* d = Dc(dc);
    Object* o = Lookup(obj);
    if (!d || !o) return nullptr;
    // Releases the old object and counts the new one. Selecting the object already held gives -1
    // then +1 and leaves its count as it was.
    auto swap = [&](auto& slot) -> HGDIOBJ {
        HGDIOBJ prev = slot;
        retain(prev, -1);
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(obj);
        retain(obj, +1);
        return prev;
    };
    switch (o->Type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return swap(d->St.Pen);
    case OBJ_BRUSH: return swap(d->St.Brush);
    case OBJ_FONT: {
        HGDIOBJ prev = swap(d->St.Font);
        // Text code reads the font from Text, so the copy there must follow.
        d->St.Text.Font = d->St.Font;
        return prev;
    }
    case OBJ_BITMAP: {
        HBITMAP prev = nullptr;
        return selectBitmap(d, dc, static_cast<HBITMAP>(obj), prev) ? prev : nullptr;
    }
    case OBJ_REGION: {
        // A region is not held by the DC: its shape becomes the clip, and the returned "handle" is
        // the clip's type as a number.
        int r = SelectClipRgn(dc, static_cast<HRGN>(obj));
        return r == ERROR ? KX_HGDI_ERROR : reinterpret_cast<HGDIOBJ>(intptr_t(r));
    }
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    DcObj* d = Dc(dc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return d->St.Pen;
    case OBJ_BRUSH: return d->St.Brush;
    case OBJ_FONT: return d->St.Font;
    case OBJ_PAL: return d->St.Palette;
    case OBJ_BITMAP: return d->St.Bitmap;
    default: return nullptr;
    }
}

// Returns the depth after the push, so the first save is level 1 and 0 means failure. Surface,
// device origin and system clip lie outside St and are neither saved nor restored. The saved
// objects are not counted as selected, which is why RestoreDC checks them again.
int SaveDC(HDC dc) {
    DcObj* d = Dc(dc);
    if (!d) return 0;
    d->Saved.push_back(d->St);
    return int(d->Saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    int n = int(d->Saved.size());
    // A negative number counts back from the latest save: with 3 levels, -1 gives 3 + 1 - 1 = 3
    // and -3 gives 1. Zero and anything past either end is refused.
    int level = savedDC < 0 ? n + 1 + savedDC : savedDC;
    if (level < 1 || level > n) return FALSE;
    // The state is moved out first because the resize destroys its slot, along with every later
    // level. Restoring level 1 of 3 leaves no saves.
    DcState s = std::move(d->Saved[size_t(level - 1)]);
    d->Saved.resize(size_t(level - 1));
    // Objects deleted since the save fall back to the defaults.
    const DcState& def = defaultState(d->Memory);
    if (!Pen(s.Pen)) s.Pen = def.Pen;
    if (!Brush(s.Brush)) s.Brush = def.Brush;
    if (!As<FontObj>(s.Font, OBJ_FONT)) s.Font = def.Font;
    if (!As<PaletteObj>(s.Palette, OBJ_PAL)) s.Palette = def.Palette;
    s.Text.Font = s.Font;
    retainState(d->St, -1);
    retainState(s, +1);
    // The current bitmap stays in the slot while the rest is replaced, so that selectBitmap finds
    // the bitmap really held and releases it. If the saved bitmap is gone or now held by another
    // DC, the current one remains.
    HBITMAP current = d->St.Bitmap;
    HBITMAP wanted = s.Bitmap;
    d->St = std::move(s);
    d->St.Bitmap = current;
    if (d->Memory && wanted != current) {
        HBITMAP prev;
        if (!selectBitmap(d, dc, wanted, prev)) d->St.Bitmap = current;
    }
    return TRUE;
}

// The handle is only checked. Every DC describes the same 32-bit, 96 dpi display, even a memory DC
// holding a bitmap of another depth.
int GetDeviceCaps(HDC dc, int index) {
    if (!Dc(dc)) return 0;
    TSize s = screenSize();
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels to millimetres at 96 dpi, rounded: 25.4 / 96 equals 254 / 960, and 480 is half the
    // divisor. A width of 1280 gives 325600 / 960 = 339.
    case HORZSIZE: return (s.cx * 254 + 480) / 960;
    case VERTSIZE: return (s.cy * 254 + 480) / 960;
    case HORZRES:
    case DESKTOPHORZRES: return s.cx;
    case VERTRES:
    case DESKTOPVERTRES: return s.cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0x01FF;
    case LINECAPS: return 0x00FE;
    case POLYGONALCAPS: return 0x00FF;
    case TEXTCAPS: return 0x7E0C;
    case CLIPCAPS: return CP_RECTANGLE | CP_REGION;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
               RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the two aspects: 36 times the square root of 2 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Mapping

int SetMapMode(HDC dc, int mode) {
    DcObj* d = Dc(dc);
    if (!d || mode != MM_TEXT) return 0;
    return MM_TEXT;
}
int GetMapMode(HDC dc) { return Dc(dc) ? MM_TEXT : 0; }

namespace {
// Shared by the viewport, window and brush origins, with `field` naming the point in the state.
// The old value is handed out before the change, and `old` may be null.
BOOL setPoint(HDC dc, TPoint DcState::*field, int x, int y, POINT* old, bool relative) {
    DcObj* d = Dc(dc);
    if (!d) return FALSE;
    TPoint& p = d->St.*field;
    if (old) *old = p;
    p = relative ? TPoint{p.X + x, p.Y + y} : TPoint{x, y};
    return TRUE;
}
BOOL getPoint(HDC dc, TPoint DcState::*field, POINT* out) {
    DcObj* d = Dc(dc);
    if (!d || !out) return FALSE;
    *out = d->St.*field;
    return TRUE;
}
} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return setPoint(dc, &DcState::ViewportOrg, x, y, old, false); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
    return setPoint(dc, &DcState::ViewportOrg, dx, dy, old, true);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return getPoint(dc, &DcState::ViewportOrg, origin); }
// The window origin is subtracted in the mapping, so raising it moves drawing left and up, the
// reverse of the viewport origin.
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return setPoint(dc, &DcState::WindowOrg, x, y, old, false); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old) {
    return setPoint(dc, &DcState::WindowOrg, dx, dy, old, true);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return getPoint(dc, &DcState::WindowOrg, origin); }
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) { return setPoint(dc, &DcState::BrushOrg, x, y, old, false); }
BOOL GetBrushOrgEx(HDC dc, POINT* origin) { return getPoint(dc, &DcState::BrushOrg, origin); }

BOOL GetDCOrgEx(HDC dc, POINT* origin) {
    DcObj* d = Dc(dc);
    if (!d || !origin) return FALSE;
    *origin = d->DeviceOrigin;
    return TRUE;
}

// Leaves out the device origin, unlike LogicalToDevice. In the example above, x 10 becomes 106
// here and 126 there. A count of zero or less does nothing and succeeds.
BOOL LPtoDP(HDC dc, POINT* points, int count) {
    DcObj* d = Dc(dc);
    if (!d || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = toDcSpace(d->St, points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
    DcObj* d = Dc(dc);
    if (!d || (!points && count > 0)) return FALSE;
    // Undoes toDcSpace: 106 - 100 + 4 = 10.
    for (int i = 0; i < count; ++i) points[i] = points[i] - d->St.ViewportOrg + d->St.WindowOrg;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Modes and colours

namespace {
template <class T, class F>
T exchange(HDC dc, T failure, F&& field, T value) {
    // Callers check the value's range first, since whatever arrives is stored. `field` has to
    // return a reference into the DC, so its lambdas spell out their return type; otherwise they
    // would yield a copy.
    DcObj* d = Dc(dc);
    if (!d) return failure;
    T& slot = field(*d);
    T prev = slot;
    slot = value;
    return prev;
}
template <class T, class F>
T read(HDC dc, T failure, F&& field) {
    DcObj* d = Dc(dc);
    return d ? field(*d) : failure;
}
} // namespace

COLORREF SetBkColor(HDC dc, COLORREF c) {
    // Dropping the high byte means a stored colour cannot equal CLR_INVALID, so the returned
    // previous colour is not mistaken for failure. For example, 0x02123456 is kept as 0x00123456.
    return exchange(dc, CLR_INVALID, [](DcObj& d) -> COLORREF& { return d.St.Text.BkColor; }, c & 0x00FFFFFF);
}
COLORREF GetBkColor(HDC dc) { return read(dc, CLR_INVALID, [](DcObj& d) { return d.St.Text.BkColor; }); }
COLORREF SetTextColor(HDC dc, COLORREF c) {
    return exchange(dc, CLR_INVALID, [](DcObj& d) -> COLORREF& { return d.St.Text.TextColor; }, c & 0x00FFFFFF);
}
COLORREF GetTextColor(HDC dc) { return read(dc, CLR_INVALID, [](DcObj& d) { return d.St.Text.TextColor; }); }
int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return exchange(dc, 0, [](DcObj& d) -> int& { return d.St.Text.BkMode; }, mode);
}
int GetBkMode(HDC dc) { return read(dc, 0, [](DcObj& d) { return d.St.Text.BkMode; }); }
UINT SetTextAlign(HDC dc, UINT align) {
    return exchange(dc, GDI_ERROR, [](DcObj& d) -> UINT& { return d.St.Text.TextAlign; }, align);
}
UINT GetTextAlign(HDC dc) { return read(dc, GDI_ERROR, [](DcObj& d) { return d.St.Text.TextAlign; }); }
int SetTextCharacterExtra(HDC dc, int extra) {
    // Zero is an ordinary spacing, so failure is reported as the smallest int instead.
    return exchange(dc, int(0x80000000), [](DcObj& d) -> int& { return d.St.Text.TextCharacterExtra; }, extra);
}
int GetTextCharacterExtra(HDC dc) {
    return read(dc, int(0x80000000), [](DcObj& d) { return d.St.Text.TextCharacterExtra; });
}
int SetROP2(HDC dc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return exchange(dc, 0, [](DcObj& d) -> int& { return d.St.Rop2; }, rop2);
}
int GetROP2(HDC dc) { return read(dc, 0, [](DcObj& d) { return d.St.Rop2; }); }
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return exchange(dc, 0, [](DcObj& d) -> int& { return d.St.StretchMode; }, mode);
}
int GetStretchBltMode(HDC dc) { return read(dc, 0, [](DcObj& d) { return d.St.StretchMode; }); }
int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return exchange(dc, 0, [](DcObj& d) -> int& { return d.St.PolyFill; }, mode);
}
int GetPolyFillMode(HDC dc) { return read(dc, 0, [](DcObj& d) { return d.St.PolyFill; }); }
COLORREF SetDCBrushColor(HDC dc, COLORREF c) {
    return exchange(dc, CLR_INVALID, [](DcObj& d) -> COLORREF& { return d.St.DcBrushColor; }, c & 0x00FFFFFF);
}
COLORREF GetDCBrushColor(HDC dc) { return read(dc, CLR_INVALID, [](DcObj& d) { return d.St.DcBrushColor; }); }
COLORREF SetDCPenColor(HDC dc, COLORREF c) {
    return exchange(dc, CLR_INVALID, [](DcObj& d) -> COLORREF& { return d.St.DcPenColor; }, c & 0x00FFFFFF);
}
COLORREF GetDCPenColor(HDC dc) { return read(dc, CLR_INVALID, [](DcObj& d) { return d.St.DcPenColor; }); }

// ---------------------------------------------------------------------------
// Palettes

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    // The third argument is ignored. Failure leaves the old palette selected and its count
    // unchanged.
    DcObj* d = Dc(dc);
    if (!d || !As<PaletteObj>(palette, OBJ_PAL)) return nullptr;
    HPALETTE prev = d->St.Palette;
    retain(prev, -1);
    d->St.Palette = palette;
    retain(palette, +1);
    return prev;
}

UINT RealizePalette(HDC dc) {
    // A true-colour display maps nothing.
    return Dc(dc) ? 0 : GDI_ERROR;
}

// ---------------------------------------------------------------------------
// Clipping

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

// The region is taken in DC space as it stands, without the window and viewport origins. A null
// region removes the clip under RGN_COPY and is an error under the other modes.
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
    DcObj* d = Dc(dc);
    if (!d) return ERROR;
    if (!rgn) {
        if (mode != RGN_COPY) return ERROR;
        d->St.Clip.reset();
        return clipType(d);
    }
    RegionObj* r = Rgn(rgn);
    if (!r) return ERROR;
    if (mode == RGN_COPY) {
        d->St.Clip = r->Rgn;
        return clipType(d);
    }
    // With no clip set, the whole drawing area stands in for it, so RGN_DIFF has something to cut
    // from. The work is done on a copy, and an unknown mode leaves the clip untouched.
    Region base = d->St.Clip ? *d->St.Clip : Region(defaultArea(d));
    switch (mode) {
    case RGN_AND: base.Intersect(r->Rgn); break;
    case RGN_OR: base.Union(r->Rgn); break;
    case RGN_XOR: base.Xor(r->Rgn); break;
    case RGN_DIFF: base.Subtract(r->Rgn); break;
    default: return ERROR;
    }
    d->St.Clip = std::move(base);
    return clipType(d);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DcObj* d = Dc(dc);
    if (!d) return ERROR;
    // The rectangle is mapped once, now; later changes of the window or viewport origin do not
    // move the clip. Swapped corners are put in order, so left 50 and right 10 clip to 10 to 50.
    TRect r = normalised({toDcSpace(d->St, {left, top}), toDcSpace(d->St, {right, bottom})});
    if (d->St.Clip) d->St.Clip->Intersect(r);
    else d->St.Clip = Region(r);
    return clipType(d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DcObj* d = Dc(dc);
    if (!d) return ERROR;
    TRect r = normalised({toDcSpace(d->St, {left, top}), toDcSpace(d->St, {right, bottom})});
    // Subtraction needs an area to start from, whereas IntersectClipRect can take its rectangle
    // alone because DeviceClip cuts to the target anyway.
    if (!d->St.Clip) d->St.Clip = Region(defaultArea(d));
    d->St.Clip->Subtract(r);
    return clipType(d);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
    DcObj* d = Dc(dc);
    if (!d) return ERROR;
    // Without a clip nothing moves, but the type is still reported.
    if (d->St.Clip) d->St.Clip->Translate(dx, dy);
    return clipType(d);
}

int GetClipBox(HDC dc, RECT* rect) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !rect || !TargetOf(d, t)) return ERROR;
    Region c = DeviceClip(d, t);
    if (c.Empty()) {
        *rect = {};
        return NULLREGION;
    }
    // Reverses the whole mapping in one shift: 4 - 100 - 20 = -116 takes device x 126 back to
    // logical 10.
    TPoint shift = d->St.WindowOrg - d->St.ViewportOrg - d->DeviceOrigin;
    *rect = c.Bounds().Offset(shift.X, shift.Y);
    return c.Type();
}

// Reports the application's clip only, in DC space. The answer 0 means no clip is set and leaves
// `rgn` untouched; -1 means a bad handle.
int GetClipRgn(HDC dc, HRGN rgn) {
    DcObj* d = Dc(dc);
    RegionObj* r = Rgn(rgn);
    if (!d || !r) return -1;
    if (!d->St.Clip) return 0;
    r->Rgn = *d->St.Clip;
    return 1;
}

// Has three answers: 1 visible, 0 clipped away, and -1 when the DC or its target is not available.
BOOL PtVisible(HDC dc, int x, int y) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t)) return -1;
    TPoint p = ToDevice(d, TPoint{x, y});
    return clipHolds(d, t, p);
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !rect || !TargetOf(d, t)) return FALSE;
    const TRect r = ToDevice(d, *rect).Intersected(t.Bounds());
    if (r.IsEmpty()) return FALSE;
    // Each part of the clip alone mostly answers: the rectangle is outside
    // one of them, or inside all. Only a rectangle across the edges of both
    // needs the clip built, which on a form of many holes is a large copy.
    auto part = [](const Region& R, const TRect& Q) { return R.Overlap(Q); };
    const TRect inClip = r.Offset(-d->DeviceOrigin.X, -d->DeviceOrigin.Y);
    // A part that is not set cuts nothing, so it counts as holding the rectangle entirely.
    const pixman_region_overlap_t clip = d->St.Clip ? part(*d->St.Clip, inClip) : PIXMAN_REGION_IN;
    const pixman_region_overlap_t sys = d->SysClip ? part(*d->SysClip, r) : PIXMAN_REGION_IN;
    if (clip == PIXMAN_REGION_OUT || sys == PIXMAN_REGION_OUT) return FALSE;
    // Inside one and touching the other is inside both.
    if (clip == PIXMAN_REGION_IN || sys == PIXMAN_REGION_IN) return TRUE;
    // Partly meeting both is not enough. A rectangle from 0 to 30 meets a clip of 0 to 10 and a
    // system clip of 20 to 30, yet those two share nothing and it is not visible.
    Region c = DeviceClip(d, t);
    c.Intersect(r);
    return !c.Empty();
}

BOOL RectsVisible(HDC dc, const RECT* rects, size_t count, BYTE* visible) {
    if (!visible || (count && !rects)) return FALSE;
    // Cleared before the DC is checked, so a failure past this point leaves every rectangle marked
    // as not visible.
    std::fill(visible, visible + count, BYTE(0));
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t)) return FALSE;
    const TPoint o = d->DeviceOrigin;
    const bool clipMany = d->St.Clip && d->St.Clip->Count() > 1;
    const bool sysMany = d->SysClip && d->SysClip->Count() > 1;
    if (clipMany && sysMany) {
        // Each is met only where both are: no one region to walk.
        for (size_t i = 0; i < count; ++i) visible[i] = RectVisible(dc, &rects[i]) ? 1 : 0;
        return TRUE;
    }
    // The parts of one box cut the rectangles; the one of many boxes, if
    // any, is walked for all of them at once.
    TRect limit = t.Bounds();
    if (d->St.Clip && !clipMany) limit = limit.Intersected(d->St.Clip->Bounds().Offset(o.X, o.Y));
    if (d->SysClip && !sysMany) limit = limit.Intersected(d->SysClip->Bounds());
    const Region* many = clipMany ? &*d->St.Clip : sysMany ? &*d->SysClip : nullptr;
    // The application's clip lies in the DC's own space.
    const TPoint shift = clipMany ? TPoint{-o.X, -o.Y} : TPoint{0, 0};
    // One entry per rectangle, including those cut away, keeps index i in step with visible[i].
    std::vector<TRect> inMany(count);
    for (size_t i = 0; i < count; ++i) {
        const TRect r = ToDevice(d, rects[i]).Intersected(limit);
        if (r.IsEmpty()) continue;
        if (!many) visible[i] = 1;
        else inMany[i] = r.Offset(shift.X, shift.Y);
    }
    if (many) many->MeetEach(inMany.data(), count, visible);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Pixels

COLORREF GetNearestColor(HDC dc, COLORREF color) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t)) return CLR_INVALID;
    // One pixel of the same format, written and read back.
    uint8_t cell[4] = {0, 0, 0, 0};
    // The copy keeps the target's format and colour table but points at the local cell, so the
    // real surface is neither read nor written.
    Target one = t;
    one.Base = cell;
    one.Pitch = 4;
    one.Width = one.Height = 1;
    uint32_t px = ColorToPixel(color & 0x00FFFFFF);
    // On a 1-bit target the choice is made by index in its colour table, and the index is handed
    // to WriteRow as white or black.
    if (t.Bpp == 1) px = NearestIndex(t.Colors, t.ColorCount, px) ? 0xFFFFFF : 0;
    WriteRow(one, 0, 0, 1, &px);
    ReadRow(one, 0, 0, 1, &px);
    return PixelToColor(px);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t)) return CLR_INVALID;
    TPoint p = ToDevice(d, TPoint{x, y});
    // The clip starts from the target's bounds, so passing this test also proves that the point
    // lies inside the surface before a row is read.
    if (!clipHolds(d, t, p)) return CLR_INVALID;
    uint32_t px;
    ReadRow(t, p.X, p.Y, 1, &px);
    return PixelToColor(px);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    DcObj* d = Dc(dc);
    Target t;
    if (!d || !TargetOf(d, t)) return CLR_INVALID;
    TPoint p = ToDevice(d, TPoint{x, y});
    if (!clipHolds(d, t, p)) return CLR_INVALID;
    uint32_t px = t.Bpp == 1 ? RealizeColor(t, color) : ColorToPixel(color & 0x00FFFFFF);
    WriteRow(t, p.X, p.Y, 1, &px);
    // Reading back returns the colour the target really stored, which can differ from the one
    // asked for at lower depths.
    ReadRow(t, p.X, p.Y, 1, &px);
    return PixelToColor(px);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

} // namespace kx
