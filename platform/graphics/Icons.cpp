/*
 * Implements icon and cursor handles, their drawing, copying and loading, and the TIcon graphic on
 * top of them. A handle is a number that lookup resolves to an IconObject in one process-wide
 * table; creators go through add, and DestroyIcon removes the entry unless it is a shared stock
 * object. Loading decodes bytes into frames, picks the best one and makes a handle that also
 * remembers the other sizes. TIcon keeps decoded frames and builds its handle from them on demand,
 * so the handle can be dropped and remade when the wanted size changes.
 */
#include "platform/graphics/Icons.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/graphics/Resources.h"
#include "platform/graphics/StockImages.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// What a handle stands for. Frames is never empty, because each creator adds at least one, and
// IconFrameOf and GetIconInfo depend on that. Sequence and Rates are filled for animated cursors;
// the values in Sequence index Frames.
struct IconObject {
    bool Cursor = false;
    bool Shared = false;                // a stock icon or cursor: DestroyIcon leaves it
    std::vector<TIconFrame> Resource;   // every size the icon came with, for LR_COPYFROMRESOURCE
    std::vector<TIconFrame> Frames;
    std::vector<Integer> Sequence;
    std::vector<Integer> Rates;
};

// Ids are never reused, so a stale handle finds nothing.
struct IconTable {
    std::map<uintptr_t, std::unique_ptr<IconObject>> Objects;
    uintptr_t Next = 1;
};

// Built on first call, so it is ready even when another static initializer asks for an icon.
IconTable& table() {
    static IconTable t;
    return t;
}

IconObject* lookup(HICON icon) {
    auto& t = table();
    auto it = t.Objects.find(reinterpret_cast<uintptr_t>(icon));
    return it == t.Objects.end() ? nullptr : it->second.get();
}

HICON add(std::unique_ptr<IconObject> obj) {
    auto& t = table();
    // The first id is 1 * 16 + 0x1C0 = 0x1D0, and later ones follow 16 apart.
    uintptr_t id = t.Next++ * 16 + 0x1C0; // never null, never a small integer
    t.Objects[id] = std::move(obj);
    return reinterpret_cast<HICON>(id);
}

// Any bitmap's pixels as top-down 0xAARRGGBB.
bool readBitmap(HBITMAP bmp, TRawImage& out) {
    BITMAP bm{};
    if (!bmp || GetObject(bmp, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0 || bm.bmHeight == 0) return false;
    const Integer w = bm.bmWidth, h = std::abs(bm.bmHeight);
    out.Allocate(w, h);
    out.BitDepth = bm.bmBitsPixel;
    BITMAPINFO info{};
    // The negative height asks GetDIBits for top-down rows, matching TRawImage's row order; it
    // converts any source depth to 32 bits.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, bmp, 0, static_cast<UINT>(h), out.Pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // A partial read counts as failure, so callers don't use half-filled pixels.
    return lines == h;
}

// Makes a top-down 32-bit section whose rows need no padding, so pixels can be copied in as one
// block. The caller owns the bitmap.
HBITMAP section32(Integer w, Integer h, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// BITMAPINFO has room for one colour only, so a local struct supplies the two a 1-bit section
// needs: 0 is black and 1 is white. Rows are padded to 32 bits.
HBITMAP section1(Integer w, Integer h, void** bits) {
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[2];
    } info{};
    info.Header = {sizeof(BITMAPINFOHEADER), w, -h, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    info.Colors[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
}

// Nearest-neighbour resize of a frame.
TIconFrame resized(const TIconFrame& f, Integer w, Integer h) {
    // A size of zero or less keeps the frame's own, each axis by itself.
    if (w <= 0) w = f.Image.Width;
    if (h <= 0) h = f.Image.Height;
    if (w == f.Image.Width && h == f.Image.Height) return f;
    TIconFrame r = f;
    r.Image.Allocate(w, h);
    r.AndMask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (Integer y = 0; y < h; ++y) {
        // Scales in 64 bits and rounds down, so the source row stays in range: from 32 to 48 rows,
        // y = 47 gives 47 * 32 / 48 = 31.
        Integer sy = static_cast<Integer>(Int64{y} * f.Image.Height / h);
        for (Integer x = 0; x < w; ++x) {
            Integer sx = static_cast<Integer>(Int64{x} * f.Image.Width / w);
            size_t from = static_cast<size_t>(sy) * f.Image.Width + sx;
            r.Image.Row(y)[x] = f.Image.Pixels[from];
            r.AndMask[static_cast<size_t>(y) * w + x] = from < f.AndMask.size() ? f.AndMask[from] : 0;
        }
    }
    // The hot spot moves with the picture: x = 10 at width 32 becomes 15 at width 48.
    r.HotSpot = TPoint(static_cast<Integer>(Int64{f.HotSpot.X} * w / f.Image.Width),
                       static_cast<Integer>(Int64{f.HotSpot.Y} * h / f.Image.Height));
    return r;
}

} // namespace

HICON CreateIconFromFrame(const TIconFrame& frame, bool cursor) {
    if (frame.Image.Empty()) return nullptr;
    auto obj = std::make_unique<IconObject>();
    obj->Cursor = cursor;
    obj->Frames.push_back(frame);
    obj->Frames[0].Image.Transparency = rtAlpha;
    // A mask of the wrong size is replaced by an all-0 one. GetIconInfo and DrawIconEx index mask
    // and pixels by the same position and rely on equal sizes.
    if (obj->Frames[0].AndMask.size() != frame.Image.Pixels.size()) obj->Frames[0].AndMask.assign(frame.Image.Pixels.size(), 0);
    return add(std::move(obj));
}

// Shows one frame but remembers them all, so that CopyImage with LR_COPYFROMRESOURCE and
// TIcon::SetHandle can reach the other sizes.
HICON CreateIconFromFrames(const std::vector<TIconFrame>& frames, size_t shown, bool cursor) {
    if (shown >= frames.size()) return nullptr;
    HICON h = CreateIconFromFrame(frames[shown], cursor);
    // An empty frame gives a null handle, which lookup doesn't find, so nothing is stored.
    if (IconObject* o = lookup(h)) o->Resource = frames;
    return h;
}

// Takes Sequence as it is, so its entries must already be valid frame indexes, as DecodeAni
// ensures.
HCURSOR CreateAniCursor(const TAniCursor& ani) {
    if (ani.Frames.empty()) return nullptr;
    auto obj = std::make_unique<IconObject>();
    obj->Cursor = true;
    obj->Frames = ani.Frames;
    obj->Sequence = ani.Sequence;
    obj->Rates = ani.Rates;
    return add(std::move(obj));
}

bool IsIcon(HICON icon) { return lookup(icon) != nullptr; }

// Steps wrap around, and an animated cursor's step goes through Sequence first: with the sequence
// 0, 2, 1, step 4 wraps to 1 and shows frame 2. The pointer belongs to the table and is good only
// until the icon is destroyed.
const TIconFrame* IconFrameOf(HICON icon, Integer step) {
    IconObject* o = lookup(icon);
    if (!o) return nullptr;
    if (o->Sequence.empty()) return &o->Frames[static_cast<size_t>(std::abs(step)) % o->Frames.size()];
    Integer f = o->Sequence[static_cast<size_t>(std::abs(step)) % o->Sequence.size()];
    return &o->Frames[static_cast<size_t>(f)];
}

const std::vector<TIconFrame>* IconResourceOf(HICON icon) {
    IconObject* o = lookup(icon);
    return o && !o->Resource.empty() ? &o->Resource : nullptr;
}

// A still icon counts as one step; 0 means the handle is unknown.
Integer IconStepCount(HICON icon) {
    IconObject* o = lookup(icon);
    if (!o) return 0;
    return o->Sequence.empty() ? 1 : static_cast<Integer>(o->Sequence.size());
}

// Returns 0 both for an unknown handle and for an icon without rates.
Integer IconStepRate(HICON icon, Integer step) {
    IconObject* o = lookup(icon);
    if (!o || o->Rates.empty()) return 0;
    return o->Rates[static_cast<size_t>(std::abs(step)) % o->Rates.size()];
}

// Builds a frame from copies of the caller's bitmaps, which stay the caller's. Without a colour
// bitmap, the mask holds both halves and is split.
HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info) return nullptr;
    TRawImage mask, color;
    if (!readBitmap(info->hbmMask, mask)) return nullptr;
    TIconFrame f;
    if (info->hbmColor) {
        // The colour bitmap may be shorter than the mask but not taller, because the loop below
        // reads one mask row for each colour row.
        if (!readBitmap(info->hbmColor, color) || color.Width != mask.Width || color.Height > mask.Height) return nullptr;
    } else {
        // Monochrome icons: AND half above the XOR half.
        if (mask.Height < 2) return nullptr;
        // A mask of 32 x 64 gives a 32 x 32 icon: rows 0 to 31 are the AND mask, and rows 32 to 63
        // become the colour.
        const Integer h = mask.Height / 2;
        color.Allocate(mask.Width, h);
        std::copy(mask.Pixels.begin() + static_cast<std::ptrdiff_t>(mask.Width) * h,
                  mask.Pixels.begin() + static_cast<std::ptrdiff_t>(mask.Width) * 2 * h, color.Pixels.begin());
        mask.Pixels.resize(static_cast<size_t>(mask.Width) * h);
        mask.Height = h;
        // Depth 1 also skips the alpha search below, so alpha comes from the mask.
        color.BitDepth = 1;
    }
    f.BitCount = color.BitDepth;
    bool alpha = false;
    // Alpha counts only if some pixel has a nonzero value; otherwise the mask makes the pixels
    // opaque or transparent.
    if (color.BitDepth == 32)
        for (uint32_t px : color.Pixels)
            if (px >> 24) { alpha = true; break; }
    f.HasAlpha = alpha;
    f.AndMask.resize(color.Pixels.size());
    for (Integer y = 0; y < color.Height; ++y)
        for (Integer x = 0; x < color.Width; ++x) {
            size_t k = static_cast<size_t>(y) * color.Width + x;
            f.AndMask[k] = (mask.Row(y)[x] & 0xFFFFFF) != 0;
            if (!alpha) color.Pixels[k] = (color.Pixels[k] & 0xFFFFFF) | (f.AndMask[k] ? 0u : 0xFF000000u);
        }
    f.Image = std::move(color);
    f.Image.Transparency = rtAlpha;
    if (info->fIcon) f.HotSpot = TPoint(f.Image.Width / 2, f.Image.Height / 2);
    else f.HotSpot = TPoint(static_cast<Integer>(info->xHotspot), static_cast<Integer>(info->yHotspot));
    return CreateIconFromFrame(f, !info->fIcon);
}

// For a shared stock object this reports success but keeps it, so the handle remains valid for its
// other users.
BOOL DestroyIcon(HICON icon) {
    IconObject* o = lookup(icon);
    if (!o) return FALSE;
    if (!o->Shared) table().Objects.erase(reinterpret_cast<uintptr_t>(icon));
    return TRUE;
}

namespace {

// Made on first use and kept for the life of the process, as the system's are.
struct TStockTable {
    std::map<UINT, HICON> Icons, Cursors;
    std::map<HCURSOR, UINT> CursorIds;
};

TStockTable& stock() {
    static TStockTable t;
    return t;
}

// Makes a stock object once for each id and returns the same handle afterwards. A failed lookup is
// not remembered, so a later call tries again.
HICON SharedStock(UINT id, bool cursor) {
    TStockTable& t = stock();
    auto& made = cursor ? t.Cursors : t.Icons;
    auto it = made.find(id);
    if (it != made.end()) return it->second;
    auto obj = std::make_unique<IconObject>();
    obj->Cursor = cursor;
    obj->Shared = true;
    if (cursor) {
        TIconFrame f;
        if (!StockCursorFrame(id, f)) return nullptr;
        obj->Frames.push_back(std::move(f));
    } else {
        obj->Resource = StockIconFrames(id);
        if (obj->Resource.empty()) return nullptr;
        // The first stock frame is the one shown; the full set stays in Resource for copies at
        // other sizes.
        obj->Frames.push_back(obj->Resource.front());
    }
    for (TIconFrame& f : obj->Frames) f.Image.Transparency = rtAlpha;
    HICON h = add(std::move(obj));
    made.emplace(id, h);
    // The reverse map lets StockCursorId recognise the handle later.
    if (cursor) t.CursorIds.emplace(h, id);
    return h;
}

// The best of an icon's sizes for cx x cy, as BestIconFrame picks a file's entry.
TIconFrame FromResource(const std::vector<TIconFrame>& resource, Integer cx, Integer cy) {
    TIconFile file;
    file.Frames = resource;
    Integer best = BestIconFrame(file, cx, cy);
    // The resource must not be empty; CopyImage checks that before it calls.
    return resource[static_cast<size_t>(std::max<Integer>(best, 0))];
}

} // namespace

HICON StockIcon(UINT id) { return SharedStock(id, false); }
HCURSOR StockCursor(UINT id) { return SharedStock(id, true); }

// Returns 0 for a cursor that StockCursor did not make, copies of stock cursors included.
UINT StockCursorId(HCURSOR cursor) {
    auto& ids = stock().CursorIds;
    auto it = ids.find(cursor);
    return it == ids.end() ? 0 : it->second;
}
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// Hands out two new bitmaps that the caller must delete. They show the first frame, also for an
// animated cursor.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    IconObject* o = lookup(icon);
    if (!o || !info) return FALSE;
    const TIconFrame& f = o->Frames[0];
    const Integer w = f.Image.Width, h = f.Image.Height;
    void* cbits = nullptr;
    void* mbits = nullptr;
    HBITMAP color = section32(w, h, &cbits);
    HBITMAP mask = section1(w, h, &mbits);
    if (!color || !mask) {
        // One section may exist without the other, so the one that was made is freed before
        // failing.
        if (color) DeleteObject(color);
        if (mask) DeleteObject(mask);
        return FALSE;
    }
    std::copy(f.Image.Pixels.begin(), f.Image.Pixels.end(), static_cast<uint32_t*>(cbits));
    const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x)
            if (f.AndMask[static_cast<size_t>(y) * w + x])
                static_cast<Byte*>(mbits)[stride * y + (x >> 3)] |= static_cast<Byte>(0x80 >> (x & 7));
    info->fIcon = !o->Cursor;
    // Icons report their centre whatever hot spot the frame holds; cursors report the stored one.
    info->xHotspot = static_cast<DWORD>(o->Cursor ? f.HotSpot.X : w / 2);
    info->yHotspot = static_cast<DWORD>(o->Cursor ? f.HotSpot.Y : h / 2);
    info->hbmColor = color;
    info->hbmMask = mask;
    return TRUE;
}

// Draws in one of two ways: an alpha blend when the frame has alpha and both parts are wanted,
// otherwise raster operations with mask and colour.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush, UINT flags) {
    const TIconFrame* f = IconFrameOf(icon, static_cast<Integer>(step));
    if (!f) return FALSE;
    // Flags naming neither mask nor image are taken to mean both.
    if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
    const Integer w = f->Image.Width, h = f->Image.Height;
    if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? kIconSize : w;
    if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? kIconSize : h;
    // Fills the background straight on the target before the icon goes over it.
    if (flickerFreeBrush) {
        TRect r = Bounds(x, y, cx, cy);
        FillRect(dc, &r, flickerFreeBrush);
    }
    void* bits = nullptr;
    HDC src = CreateCompatibleDC(nullptr);
    if (!src) return FALSE;
    BOOL ok = TRUE;
    const bool both = (flags & DI_NORMAL) == DI_NORMAL;
    if (f->HasAlpha && both) {
        HBITMAP s = section32(w, h, &bits);
        auto* d = static_cast<uint32_t*>(bits);
        for (size_t k = 0; k < f->Image.Pixels.size(); ++k) {
            uint32_t c = f->Image.Pixels[k], a = c >> 24;
            // AlphaBlend needs colours premultiplied by alpha. This divides by 255 with rounding
            // and no division: v = 200 and a = 128 give 25728, then (25728 + 100) >> 8 = 100.
            auto pm = [a](uint32_t v) { uint32_t t = v * a + 128; return (t + (t >> 8)) >> 8; };
            d[k] = (a << 24) | pm((c >> 16) & 0xFF) << 16 | pm((c >> 8) & 0xFF) << 8 | pm(c & 0xFF);
        }
        HGDIOBJ old = SelectObject(src, s);
        ok = AlphaBlend(dc, x, y, cx, cy, src, 0, 0, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        // The section must be selected out of the DC first, because a bitmap that is still
        // selected can't be deleted.
        SelectObject(src, old);
        DeleteObject(s);
    } else {
        // The classic two passes: AND the mask, then XOR the colour.
        int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        if (flags & DI_MASK) {
            HBITMAP m = section32(w, h, &bits);
            auto* d = static_cast<uint32_t*>(bits);
            for (size_t k = 0; k < f->AndMask.size(); ++k) d[k] = f->AndMask[k] ? 0x00FFFFFFu : 0;
            HGDIOBJ old = SelectObject(src, m);
            // White mask pixels keep the target under AND and black ones clear it for the XOR
            // pass. If only the mask is wanted, it is copied as it is.
            ok = StretchBlt(dc, x, y, cx, cy, src, 0, 0, w, h, both ? SRCAND : SRCCOPY);
            SelectObject(src, old);
            DeleteObject(m);
        }
        if (flags & DI_IMAGE) {
            HBITMAP c = section32(w, h, &bits);
            auto* d = static_cast<uint32_t*>(bits);
            for (size_t k = 0; k < f->Image.Pixels.size(); ++k) d[k] = f->Image.Pixels[k] & 0xFFFFFF;
            HGDIOBJ old = SelectObject(src, c);
            // The blit stands before && ok, so it runs even if the mask pass failed, and a failure
            // of either is reported.
            ok = StretchBlt(dc, x, y, cx, cy, src, 0, 0, w, h, both ? SRCINVERT : SRCCOPY) && ok;
            SelectObject(src, old);
            DeleteObject(c);
        }
        SetStretchBltMode(dc, oldMode);
    }
    DeleteDC(src);
    return ok;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// Returns a new handle that the caller owns. Icons are copied within the table, bitmaps by
// stretching into a fresh section.
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
    HANDLE result = nullptr;
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        IconObject* o = lookup(static_cast<HICON>(image));
        if (!o) return nullptr;
        // Copying the whole object keeps Sequence and Rates, so a copied animated cursor still
        // animates; each of its frames is resized below.
        auto copy = std::make_unique<IconObject>(*o);
        // A copy of a stock icon must be destroyable, unlike its source.
        copy->Shared = false;
        if ((flags & LR_COPYFROMRESOURCE) && !o->Resource.empty()) {
            // The picture made for the size, not the current one stretched.
            const Integer w = cx > 0 ? cx : kIconSize, h = cy > 0 ? cy : kIconSize;
            // Objects with a Resource have no Sequence, so cutting Frames to one leaves no step
            // pointing past the end.
            copy->Frames.assign(1, resized(FromResource(o->Resource, w, h), w, h));
        } else {
            for (TIconFrame& f : copy->Frames) f = resized(f, cx, cy);
        }
        result = add(std::move(copy));
        // The original goes only after the copy exists; DestroyIcon still leaves a shared one
        // alone.
        if (flags & LR_COPYDELETEORG) DestroyIcon(static_cast<HICON>(image));
    } else if (type == IMAGE_BITMAP) {
        HBITMAP src = static_cast<HBITMAP>(image);
        BITMAP bm{};
        if (GetObject(src, sizeof bm, &bm) != sizeof bm) return nullptr;
        // A size of zero or less keeps the source's. The height may be negative for a top-down
        // bitmap, hence std::abs.
        const int w = cx > 0 ? cx : bm.bmWidth, h = cy > 0 ? cy : std::abs(bm.bmHeight);
        void* bits = nullptr;
        HBITMAP dst = (flags & LR_MONOCHROME) ? section1(w, h, &bits) : section32(w, h, &bits);
        if (!dst) return nullptr;
        HDC s = CreateCompatibleDC(nullptr), d = CreateCompatibleDC(nullptr);
        HGDIOBJ os = SelectObject(s, src), od = SelectObject(d, dst);
        SetStretchBltMode(d, COLORONCOLOR);
        StretchBlt(d, 0, 0, w, h, s, 0, 0, bm.bmWidth, std::abs(bm.bmHeight), SRCCOPY);
        SelectObject(s, os);
        SelectObject(d, od);
        DeleteDC(s);
        DeleteDC(d);
        result = dst;
        if (flags & LR_COPYDELETEORG) DeleteObject(src);
    }
    return result;
}

HCURSOR LoadCursorFromFile(const String& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return nullptr;
    std::vector<Byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        if (IsAniSignature(bytes.data(), bytes.size())) return CreateAniCursor(DecodeAni(bytes.data(), bytes.size()));
        TIconFile file = DecodeIcon(bytes.data(), bytes.size());
        // DecodeIcon never returns a file without frames, so best is a valid index here.
        Integer best = BestIconFrame(file, kIconSize, kIconSize);
        return CreateIconFromFrame(file.Frames[static_cast<size_t>(best)], true);
    } catch (const Exception&) {
        return nullptr;
    }
}

// Ignores the instance and takes the bytes from a file or a named resource. An Exception raised on
// the way, as by damaged data, becomes a null result.
HANDLE LoadImage(HINSTANCE, const String& name, UINT type, int cx, int cy, UINT flags) {
    try {
        if (type == IMAGE_BITMAP) {
            TBitmap b;
            if (flags & LR_LOADFROMFILE) b.LoadFromFile(name);
            else b.LoadFromResourceName(nullptr, name);
            HBITMAP h = b.ReleaseHandle();
            // With LR_COPYDELETEORG the unscaled bitmap is deleted once its resized copy is made.
            if (h && (cx > 0 || cy > 0)) return CopyImage(h, IMAGE_BITMAP, cx, cy, LR_COPYDELETEORG);
            return h;
        }
        if (type != IMAGE_ICON && type != IMAGE_CURSOR) return nullptr;
        std::vector<Byte> bytes;
        if (flags & LR_LOADFROMFILE) {
            std::ifstream in(name, std::ios::binary);
            if (!in) return nullptr;
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (const std::vector<Byte>* r = FindNamedResource(name)) {
            bytes = *r;
        } else {
            return nullptr;
        }
        // Animated data is accepted only when a cursor is asked for, and it keeps its own size
        // whatever cx and cy say.
        if (type == IMAGE_CURSOR && IsAniSignature(bytes.data(), bytes.size()))
            return CreateAniCursor(DecodeAni(bytes.data(), bytes.size()));
        TIconFile file = DecodeIcon(bytes.data(), bytes.size());
        Integer best = BestIconFrame(file, cx > 0 ? cx : kIconSize, cy > 0 ? cy : kIconSize);
        TIconFrame f = file.Frames[static_cast<size_t>(best)];
        // All sizes go along with the chosen one, so a later copy can pick a better match.
        HICON icon = CreateIconFromFrames(file.Frames, static_cast<size_t>(best), type == IMAGE_CURSOR);
        // No entry has the exact size, so the closest one is stretched and replaced by its copy.
        if (icon && (cx > 0 || cy > 0) && (f.Image.Width != cx || f.Image.Height != cy))
            return CopyImage(icon, type, cx, cy, LR_COPYDELETEORG);
        return icon;
    } catch (const Exception&) {
        return nullptr;
    }
}

HBITMAP LoadBitmap(HINSTANCE instance, const String& name) {
    return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

// ---- TIcon ----

TIcon::~TIcon() { freeHandle(); }

// TIcon owns its handle. Clearing the field makes a second call harmless and lets Handle build a
// new one.
void TIcon::freeHandle() {
    if (handle_) DestroyIcon(handle_);
    handle_ = nullptr;
}

// An existing handle wins over the decoded frames, so size and picture match what Handle returns.
// The pointer lasts only as long as that handle or file_ is unchanged.
const TIconFrame* TIcon::frame() const {
    if (handle_) return IconFrameOf(handle_);
    Integer best = BestIconFrame(file_, wantWidth_, wantHeight_);
    return best < 0 ? nullptr : &file_.Frames[static_cast<size_t>(best)];
}

Integer TIcon::Width() const {
    const TIconFrame* f = frame();
    return f ? f->Image.Width : 0;
}

Integer TIcon::Height() const {
    const TIconFrame* f = frame();
    return f ? f->Image.Height : 0;
}

void TIcon::SetSize(Integer AWidth, Integer AHeight) {
    if (AWidth == wantWidth_ && AHeight == wantHeight_) return;
    wantWidth_ = AWidth;
    wantHeight_ = AHeight;
    // The handle is dropped only if frames remain to rebuild it from; without them it is the sole
    // copy of the picture.
    if (!file_.Frames.empty()) freeHandle();
    Changed();
}

// Creates the handle on first need from the frame closest to the wanted size, and returns null for
// an empty icon. TIcon keeps ownership.
HICON TIcon::Handle() {
    if (!handle_) {
        Integer best = BestIconFrame(file_, wantWidth_, wantHeight_);
        if (best >= 0) handle_ = CreateIconFromFrames(file_.Frames, static_cast<size_t>(best), file_.Cursor);
    }
    return handle_;
}

// Takes ownership of Value and replaces everything held before.
void TIcon::SetHandle(HICON Value) {
    // Setting the current handle again must do nothing, since freeHandle would destroy the icon
    // about to be kept.
    if (Value == handle_) return;
    freeHandle();
    file_ = TIconFile();
    // The old file bytes no longer match the icon; with data_ empty, SaveToStream encodes the new
    // frames.
    data_.clear();
    handle_ = Value;
    // Every size the icon came with stays available, for SetSize and copies.
    if (const std::vector<TIconFrame>* all = IconResourceOf(Value)) file_.Frames = *all;
    else if (const TIconFrame* f = IconFrameOf(Value)) file_.Frames.push_back(*f);
    if (const TIconFrame* f = IconFrameOf(Value)) {
        // The wanted size follows the new icon, so a handle rebuilt later picks the same size.
        wantWidth_ = f->Image.Width;
        wantHeight_ = f->Image.Height;
    }
    Changed();
}

// The caller now owns the returned handle. The frames stay, so the next call to Handle makes a
// separate one.
HICON TIcon::ReleaseHandle() {
    HICON h = Handle();
    handle_ = nullptr;
    return h;
}

// Reads everything from the current position to the end of the stream.
void TIcon::LoadFromStream(TStream& Stream) {
    Int64 left = Stream.Size() - Stream.Position();
    if (left <= 0 || left > 0x7FFFFFFF) throw EInvalidGraphic("Invalid icon: no data");
    std::vector<Byte> bytes(static_cast<size_t>(left));
    Stream.ReadBuffer(bytes.data(), static_cast<Integer>(left));
    // Decoding into a local first means damaged data raises before any member changes, and the old
    // icon survives.
    TIconFile file = DecodeIcon(bytes.data(), bytes.size());
    freeHandle();
    file_ = std::move(file);
    data_ = std::move(bytes);
    Changed();
}

void TIcon::SaveToStream(TStream& Stream) {
    // Bytes loaded from a stream are written back unchanged, with their original depths and PNG
    // entries; otherwise the frames are encoded as 32-bit DIBs. An icon with neither makes
    // EncodeIcon raise.
    std::vector<Byte> out = !data_.empty() ? data_ : EncodeIcon(file_);
    Stream.WriteBuffer(out.data(), static_cast<Integer>(out.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (!ACanvas || Empty()) return;
    DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, Handle(), Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}

// A null source empties the icon. Another TIcon is copied by its frames and bytes, never by its
// handle, so the two don't share ownership.
void TIcon::Assign(TPersistent* Source) {
    if (!Source) {
        freeHandle();
        file_ = TIconFile();
        data_.clear();
        Changed();
        return;
    }
    if (auto* i = dynamic_cast<TIcon*>(Source)) {
        if (i == this) return;
        freeHandle();
        file_ = i->file_;
        data_ = i->data_;
        wantWidth_ = i->wantWidth_;
        wantHeight_ = i->wantHeight_;
        // The source may hold just a handle; its frames are then read from the handle table.
        if (file_.Frames.empty() && i->handle_) {
            if (const std::vector<TIconFrame>* all = IconResourceOf(i->handle_)) file_.Frames = *all;
            else if (const TIconFrame* f = IconFrameOf(i->handle_)) file_.Frames.push_back(*f);
        }
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

// Gives a bitmap the current frame as a 32-bit image with alpha, and empties the bitmap when there
// is no frame. Other targets go to TGraphic.
void TIcon::AssignTo(TPersistent* Dest) {
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        const TIconFrame* f = frame();
        if (!f) {
            b->Assign(nullptr);
            return;
        }
        // Works on a copy, because frame points into the icon's own data.
        TRawImage r = f->Image;
        r.BitDepth = 32;
        r.Transparency = rtAlpha;
        r.Indices.clear();
        b->FromRaw(r);
        return;
    }
    TGraphic::AssignTo(Dest);
}

} // namespace kx
