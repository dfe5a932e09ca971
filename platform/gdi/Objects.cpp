// The handle table, stock objects, and the calls common to all objects:
// DeleteObject, GetObject, GetObjectType; pens, brushes, palettes, fonts and
// the system colour table.
#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiInternal.h"

namespace kx::gdi {

// Keeps GDI objects in a table of slots and gives callers a number that packs the slot, the
// object's type and the slot's generation. The Create functions check their arguments, fill a
// typed object and pass it to Register; later calls find it again through Lookup or As, and
// DeleteObject releases the slot through TakeObject. That step raises the generation, so a handle
// to the old object differs from the next one for the same slot. Stock objects and system colour
// brushes share the table, are built together on first use and carry a flag that makes deleting
// them do nothing.
static_assert(sizeof(void*) == 8, "handles carry a generation in their upper half");

namespace {

// Slots run from 0 to 0xFFFFFE, so slot + 1 still fits the low 24 bits of a handle and cannot
// spill into the type byte.
constexpr uint32_t kMaxSlots = 0xFFFFFF;

// Puts the generation in the upper half, the type in bits 24 to 31 and slot + 1 below. Adding one
// keeps the handle for slot 0 from being null. Slot 4, generation 2 and type 1 give
// 0x0000000201000005.
uintptr_t encode(uint32_t slot, uint32_t gen, UINT type) {
    return (uintptr_t(gen) << 32) | (uintptr_t(type & 0xFF) << 24) | uintptr_t(slot + 1);
}

} // namespace

// Takes ownership of the object and returns its handle. The slot freed last is used first, and the
// table grows only when none is free. When it is full the result is null and the object is
// destroyed with the parameter.
HGDIOBJ Register(std::unique_ptr<Object> obj) {
    HandleTable& t = table();
    uint32_t slot;
    if (!t.Free.empty()) {
        slot = t.Free.back();
        t.Free.pop_back();
    } else {
        if (t.Slots.size() >= kMaxSlots) return nullptr;
        slot = uint32_t(t.Slots.size());
        t.Slots.emplace_back();
    }
    // Read before the move below, which leaves obj null.
    UINT type = obj->Type;
    t.Slots[slot].Obj = std::move(obj);
    return reinterpret_cast<HGDIOBJ>(encode(slot, t.Slots[slot].Generation, type));
}

// A slot either holds an object or sits on the free list, so the difference is the number in use.
// Stock objects count too once they have been built.
size_t LiveObjectCount() {
    const HandleTable& t = table();
    return t.Slots.size() - t.Free.size();
}

// Moves the object out of its slot and hands it to the caller; a handle that Lookup rejects gives
// null and changes nothing. Stock and selection state are not looked at, so callers such as
// DeleteObject must check them first.
std::unique_ptr<Object> TakeObject(HGDIOBJ h) {
    if (!Lookup(h)) return nullptr;
    uint32_t slot = uint32_t(reinterpret_cast<uintptr_t>(h) & 0xFFFFFF) - 1;
    HandleTable& t = table();
    std::unique_ptr<Object> taken = std::move(t.Slots[slot].Obj);
    // Zero is skipped when the counter wraps: after 0xFFFFFFFF comes 1.
    if (++t.Slots[slot].Generation == 0) t.Slots[slot].Generation = 1;
    t.Free.push_back(slot);
    return taken;
}

void Unregister(HGDIOBJ h) { TakeObject(h).reset(); }

// ---------------------------------------------------------------------------
// Stock objects

namespace {

constexpr int kStockCount = 20;

// Holds handles only; the objects belong to the handle table. Objects is indexed by the stock
// constants and SysBrushes by the COLOR_ constants, and an entry that stock() does not fill stays
// null.
struct StockSet {
    HGDIOBJ Objects[kStockCount] = {};
    HBITMAP Bitmap = nullptr;
    HBRUSH SysBrushes[31] = {};
};

// The flag has to be set before Register takes the pointer. DeleteObject and SetPaletteEntries
// read it to leave shared objects alone.
HGDIOBJ registerStock(std::unique_ptr<Object> o) {
    o->Stock = true;
    return Register(std::move(o));
}

HGDIOBJ stockBrush(UINT style, COLORREF c) {
    auto b = std::make_unique<BrushObj>();
    b->Log = {style, c, 0};
    return registerStock(std::move(b));
}

HGDIOBJ stockPen(UINT style, COLORREF c) {
    auto p = std::make_unique<PenObj>();
    p->Style = style;
    p->Color = c;
    return registerStock(std::move(p));
}

// A negative height asks for a character height rather than a cell height, as LOGFONT defines it.
HGDIOBJ stockFont(const char* face, LONG height, BYTE pitch, LONG weight = FW_NORMAL) {
    auto f = std::make_unique<FontObj>();
    f->Log.lfHeight = height;
    f->Log.lfWeight = weight;
    f->Log.lfCharSet = DEFAULT_CHARSET;
    f->Log.lfPitchAndFamily = pitch;
    std::strncpy(f->Log.lfFaceName, face, LF_FACESIZE - 1);
    return registerStock(std::move(f));
}

// The twenty static colours of the system palette.
constexpr PALETTEENTRY kSystemPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Builds the whole set on the first call; the language runs a local static's initialiser once even
// when threads race. The StockSet is never deleted, so it outlives the destruction of statics at
// exit.
StockSet& stock() {
    static StockSet* s = [] {
        auto* set = new StockSet;
        set->Objects[WHITE_BRUSH] = stockBrush(BS_SOLID, 0xFFFFFF);
        set->Objects[LTGRAY_BRUSH] = stockBrush(BS_SOLID, 0xC0C0C0);
        set->Objects[GRAY_BRUSH] = stockBrush(BS_SOLID, 0x808080);
        set->Objects[DKGRAY_BRUSH] = stockBrush(BS_SOLID, 0x404040);
        set->Objects[BLACK_BRUSH] = stockBrush(BS_SOLID, 0x000000);
        set->Objects[NULL_BRUSH] = stockBrush(BS_NULL, 0);
        set->Objects[WHITE_PEN] = stockPen(PS_SOLID, 0xFFFFFF);
        set->Objects[BLACK_PEN] = stockPen(PS_SOLID, 0x000000);
        set->Objects[NULL_PEN] = stockPen(PS_NULL, 0);
        set->Objects[OEM_FIXED_FONT] = stockFont("Courier New", -11, FIXED_PITCH | FF_MODERN);
        set->Objects[ANSI_FIXED_FONT] = stockFont("Courier New", -11, FIXED_PITCH | FF_MODERN);
        set->Objects[ANSI_VAR_FONT] = stockFont("MS Sans Serif", -11, VARIABLE_PITCH | FF_SWISS);
        set->Objects[SYSTEM_FONT] = stockFont("MS Sans Serif", -11, VARIABLE_PITCH | FF_SWISS, FW_BOLD);
        set->Objects[DEVICE_DEFAULT_FONT] = stockFont("MS Sans Serif", -11, VARIABLE_PITCH | FF_SWISS);
        set->Objects[SYSTEM_FIXED_FONT] = stockFont("Courier New", -11, FIXED_PITCH | FF_MODERN);
        set->Objects[DEFAULT_GUI_FONT] = stockFont("Tahoma", -11, VARIABLE_PITCH | FF_SWISS);
        auto pal = std::make_unique<PaletteObj>();
        pal->Entries.assign(std::begin(kSystemPalette), std::end(kSystemPalette));
        set->Objects[DEFAULT_PALETTE] = registerStock(std::move(pal));
        // Log gets the same values as WHITE_BRUSH; the DcBrush flag is what tells the two apart.
        auto dcb = std::make_unique<BrushObj>();
        dcb->Log = {BS_SOLID, 0xFFFFFF, 0};
        dcb->DcBrush = true;
        set->Objects[DC_BRUSH] = registerStock(std::move(dcb));
        auto dcp = std::make_unique<PenObj>();
        dcp->DcPen = true;
        set->Objects[DC_PEN] = registerStock(std::move(dcp));
        auto bmp = std::make_unique<BitmapObj>();
        bmp->Width = bmp->Height = 1;
        bmp->Bpp = 1;
        // Rows are padded to 16 bits, so a single one-bit pixel still takes 2 bytes.
        bmp->Stride = 2;
        bmp->Storage = std::make_unique<uint8_t[]>(2);
        bmp->Storage[0] = bmp->Storage[1] = 0;
        bmp->Bits = bmp->Storage.get();
        set->Bitmap = static_cast<HBITMAP>(registerStock(std::move(bmp)));
        // GetSysColor reads a constant table and does not call stock(). If it did, this
        // initialiser would be entered again while still running, which is undefined behaviour.
        for (int i = 0; i < 31; ++i)
            set->SysBrushes[i] = static_cast<HBRUSH>(stockBrush(BS_SOLID, GetSysColor(i)));
        return set;
    }();
    return *s;
}

} // namespace

HBITMAP StockBitmap() { return stock().Bitmap; }

// An index inside the range can still give null, as one of the twenty entries is not filled.
HGDIOBJ Stock(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    return stock().Objects[index];
}

// The pointer leads into the font object itself, so it is good only while the font exists. A
// handle that is not a font gives null.
const LOGFONT* FontLogFont(HFONT font) {
    auto* f = As<FontObj>(font, OBJ_FONT);
    return f ? &f->Log : nullptr;
}

} // namespace kx::gdi

namespace kx {

using namespace gdi;

HGDIOBJ GetStockObject(int index) { return Stock(index); }

BOOL GdiFlush() { return TRUE; }

DWORD GetObjectType(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    return o ? o->Type : 0;
}

// Refuses device contexts and objects that are still selected. Stock objects report success but
// stay as they are, so a caller may delete a stock handle as if it were its own.
BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o || o->Type == OBJ_DC || o->Type == OBJ_MEMDC) return FALSE;
    if (o->Stock) return TRUE;
    if (o->Selected > 0) return FALSE;
    if (o->Type == OBJ_BITMAP && static_cast<BitmapObj*>(o)->SelectedIn) return FALSE;
    // Region objects are kept for newRegion to use again instead of being freed. Either way
    // TakeObject has released the slot and the handle is dead.
    if (o->Type == OBJ_REGION) KeepSpareRegion(TakeObject(obj));
    else Unregister(obj);
    return TRUE;
}

namespace {

// Starts from the stored Header, so fields not set below pass through. The direction is held apart
// from Height: a top-down bitmap of 10 rows reports -10, while biSizeImage is still 10 times
// Stride.
BITMAPINFOHEADER dibHeader(const BitmapObj& b) {
    BITMAPINFOHEADER h = b.Header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = b.Width;
    h.biHeight = b.TopDown ? -b.Height : b.Height;
    h.biPlanes = 1;
    h.biBitCount = WORD(b.Bpp);
    h.biCompression = b.Compression;
    h.biSizeImage = DWORD(b.Stride) * DWORD(b.Height);
    return h;
}

} // namespace

// Copies out a structure chosen by the object's type and returns the bytes written, or the bytes
// needed when buffer is null. A rejected handle, a negative size or a type without a case gives 0.
int GetObject(HGDIOBJ obj, int size, void* buffer) {
    Object* o = Lookup(obj);
    if (!o || size < 0) return 0;
    // Structures are copied whole or not at all, except where partial is set, as for fonts: a
    // 40-byte buffer then gets the first 40 bytes of the LOGFONT.
    auto put = [&](const void* data, int need, bool partial) -> int {
        if (!buffer) return need;
        if (size < need && !partial) return 0;
        int n = std::min(size, need);
        std::memcpy(buffer, data, size_t(n));
        return n;
    };
    switch (o->Type) {
    case OBJ_PEN: {
        auto* p = static_cast<PenObj*>(o);
        if (p->Extended) {
            size_t n = p->UserStyle.size();
            size_t need = offsetof(EXTLOGPEN, elpStyleEntry) + std::max<size_t>(n, 1) * sizeof(DWORD);
            std::vector<uint8_t> raw(need, 0);
            auto* e = reinterpret_cast<EXTLOGPEN*>(raw.data());
            e->elpPenStyle = p->Style;
            e->elpWidth = DWORD(p->Width);
            e->elpBrushStyle = p->Brush.lbStyle;
            e->elpColor = p->Color;
            e->elpHatch = p->Brush.lbHatch;
            e->elpNumEntries = DWORD(n);
            for (size_t i = 0; i < n; ++i) e->elpStyleEntry[i] = p->UserStyle[i];
            size_t report = offsetof(EXTLOGPEN, elpStyleEntry) + n * sizeof(DWORD);
            return put(raw.data(), int(std::max(report, sizeof(EXTLOGPEN))), false);
        }
        LOGPEN lp{p->Style, {p->Width, 0}, p->Color};
        return put(&lp, sizeof lp, false);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushObj*>(o);
        LOGBRUSH lb = b->Log;
        // Pattern brushes are created with lbHatch 0, so the bitmap handle is filled in here. It
        // is the one given to CreatePatternBrush, and that bitmap may have been deleted since.
        if (b->Log.lbStyle == BS_PATTERN) lb.lbHatch = reinterpret_cast<ULONG_PTR>(b->PatternBitmap);
        return put(&lb, sizeof lb, false);
    }
    case OBJ_FONT: return put(&static_cast<FontObj*>(o)->Log, sizeof(LOGFONT), true);
    case OBJ_PAL: {
        // A palette describes itself by its entry count alone, in 16 bits; the colours come from
        // GetPaletteEntries.
        WORD n = WORD(static_cast<PaletteObj*>(o)->Entries.size());
        return put(&n, sizeof n, false);
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<BitmapObj*>(o);
        DIBSECTION ds{};
        ds.dsBm.bmType = 0;
        ds.dsBm.bmWidth = b->Width;
        ds.dsBm.bmHeight = b->Height;
        ds.dsBm.bmWidthBytes = b->Stride;
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = WORD(b->Bpp);
        // Only DIB sections expose their pixels; other bitmaps report a null pointer.
        ds.dsBm.bmBits = b->Dib ? b->Bits : nullptr;
        if (b->Dib) {
            ds.dsBmih = dibHeader(*b);
            if (b->Compression == BI_BITFIELDS)
                for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = b->Masks[i];
            // Answered before the size test, because a caller asking for the size may pass 0 and
            // would otherwise be told sizeof(BITMAP). A DIB whose buffer is too small for a
            // DIBSECTION falls through to the plain BITMAP.
            if (!buffer) return sizeof(DIBSECTION);
            if (size >= int(sizeof(DIBSECTION))) return put(&ds, sizeof ds, false);
        }
        return put(&ds.dsBm, sizeof(BITMAP), false);
    }
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Pens

HPEN CreatePen(int style, int width, COLORREF color) {
    UINT s = UINT(style);
    // Styles past PS_INSIDEFRAME, such as PS_USERSTYLE, are accepted but become solid;
    // ExtCreatePen is the call that takes them.
    if ((s & PS_STYLE_MASK) > PS_INSIDEFRAME) s = PS_SOLID;
    auto p = std::make_unique<PenObj>();
    p->Style = s;
    p->Width = std::max(width, 0);
    p->Color = color & 0x00FFFFFF;
    return static_cast<HPEN>(Register(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.X, pen->lopnColor);
}

// Checks the combinations first: a user style needs 1 to 16 lengths and other styles none, a pen
// that is not geometric must be 1 wide, and PS_ALTERNATE may not be geometric. A breach gives
// null, as does a width above 0x7FFF.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
    if (!brush) return nullptr;
    UINT kind = style & PS_STYLE_MASK;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (kind == PS_USERSTYLE) {
        if (styleCount == 0 || styleCount > 16 || !styles) return nullptr;
    } else if (styleCount != 0 || styles) {
        return nullptr;
    }
    if (!geometric && width != 1) return nullptr;
    if (kind == PS_ALTERNATE && geometric) return nullptr;
    if (width > 0x7FFF) return nullptr;
    auto p = std::make_unique<PenObj>();
    p->Type = OBJ_EXTPEN;
    p->Extended = true;
    p->Style = style;
    p->Width = int(width);
    p->Brush = *brush;
    p->Color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor & 0x00FFFFFF;
    // A null brush makes a null pen: only the style bits are replaced, and the other bits of style
    // stay. kind still holds the style as passed in, so user lengths are stored even then.
    if (brush->lbStyle == BS_NULL) p->Style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if (kind == PS_USERSTYLE) p->UserStyle.assign(styles, styles + styleCount);
    return static_cast<HPEN>(Register(std::move(p)));
}

// ---------------------------------------------------------------------------
// Brushes

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<BrushObj>();
    b->Log = {BS_SOLID, color & 0x00FFFFFF, 0};
    return static_cast<HBRUSH>(Register(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto b = std::make_unique<BrushObj>();
    b->Log = {BS_HATCHED, color & 0x00FFFFFF, ULONG_PTR(hatch)};
    return static_cast<HBRUSH>(Register(std::move(b)));
}

// Copies the bitmap's pixels into the brush, so drawing into the bitmap afterwards does not change
// the pattern.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObj* bm = Bmp(bitmap);
    if (!bm) return nullptr;
    auto b = std::make_unique<BrushObj>();
    b->Log = {BS_PATTERN, 0, 0};
    b->PatternWidth = bm->Width;
    b->PatternHeight = bm->Height;
    b->PatternBitmap = bitmap;
    Target t = TargetOf(*bm);
    // Only a one-bit bitmap that is not a DIB counts as mono, and its pattern holds 0 or 1 per
    // pixel. Others, one-bit DIBs included, are stored as 24-bit colours.
    b->Mono = bm->Bpp == 1 && !bm->Dib;
    b->Pattern.resize(size_t(bm->Width) * size_t(bm->Height));
    for (int y = 0; y < bm->Height; ++y) {
        // Rows follow one another without padding: in an 8 x 8 pattern row 3 starts at entry 24.
        uint32_t* row = b->Pattern.data() + size_t(y) * bm->Width;
        ReadRow(t, 0, y, bm->Width, row, b->Mono);
        for (int x = 0; x < bm->Width; ++x) row[x] = b->Mono ? (row[x] ? 1u : 0u) : row[x] & 0x00FFFFFF;
    }
    return static_cast<HBRUSH>(Register(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // This is the shared stock brush and not a new object; DeleteObject on it succeeds without
    // effect.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Palettes

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // At least one entry is required, so a palette made here is never empty. The caller's array
    // must really hold palNumEntries entries.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
    auto p = std::make_unique<PaletteObj>();
    p->Entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(Register(std::move(p)));
}

HPALETTE CreateHalftonePalette(HDC) {
    // The static colours at both ends, a 6 x 6 x 6 colour cube and greys between.
    auto p = std::make_unique<PaletteObj>();
    // Ten static colours and 216 cube colours make 226, greys fill up to 246, and the last ten
    // static colours complete 256. Cube colour (r, g, b) lands at index 10 + 36 * r + 6 * g + b.
    p->Entries.assign(kSystemPalette, kSystemPalette + 10);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p->Entries.push_back({BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
    // Adds twenty greys, i from 1 to 20, with levels from 8 to 164.
    for (int i = 1; p->Entries.size() < 246; ++i) {
        BYTE v = BYTE(i * 255 / 31);
        p->Entries.push_back({v, v, v, 0});
    }
    p->Entries.insert(p->Entries.end(), kSystemPalette + 10, kSystemPalette + 20);
    return static_cast<HPALETTE>(Register(std::move(p)));
}

// With a null entries pointer the palette's size comes back, whatever start and count say.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto* p = As<PaletteObj>(palette, OBJ_PAL);
    if (!p) return 0;
    UINT n = UINT(p->Entries.size());
    if (!entries) return n;
    if (start >= n) return 0;
    // start is below n here, so the subtraction cannot wrap. Start 250 and count 10 in a palette
    // of 256 give 6.
    count = std::min(count, n - start);
    std::copy_n(p->Entries.begin() + start, count, entries);
    return count;
}

// Stock palettes are shared and so cannot be changed. A range running past the end is cut, so the
// palette never grows.
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto* p = As<PaletteObj>(palette, OBJ_PAL);
    if (!p || p->Stock || !entries) return 0;
    UINT n = UINT(p->Entries.size());
    if (start >= n) return 0;
    count = std::min(count, n - start);
    std::copy_n(entries, count, p->Entries.begin() + start);
    return count;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    auto* p = As<PaletteObj>(palette, OBJ_PAL);
    if (!p) return CLR_INVALID;
    std::vector<RGBQUAD> q;
    // The order is kept, so an index into q is also an index into the palette.
    for (auto& e : p->Entries) q.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    return UINT(NearestIndex(q.data(), int(q.size()), ColorToPixel(color)));
}

// ---------------------------------------------------------------------------
// Fonts: an HFONT holds its LOGFONT; the text engine resolves it.

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return nullptr;
    auto f = std::make_unique<FontObj>();
    f->Log = *font;
    // A caller's name may fill the whole field without a terminator; this cuts it to LF_FACESIZE -
    // 1 bytes.
    f->Log.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(std::move(f)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (faceName) {
        // Keep whole UTF-8 sequences when the name is cut.
        size_t n = std::strlen(faceName);
        if (n > size_t(LF_FACESIZE - 1)) {
            // With a 32-byte field the cut falls at byte 31. If a three-byte character starts at
            // byte 30, byte 31 is a continuation byte, so n steps back to 30 and the whole
            // character is left out.
            n = LF_FACESIZE - 1;
            while (n > 0 && (uint8_t(faceName[n]) & 0xC0) == 0x80) --n;
        }
        // lf was zeroed above, so the byte after the copy ends the name.
        std::memcpy(lf.lfFaceName, faceName, n);
    }
    return CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------------------
// System colours: the classic standard scheme.
//
//  index                          colour (R G B)
//  0  COLOR_SCROLLBAR             212 208 200
//  1  COLOR_BACKGROUND             58 110 165
//  2  COLOR_ACTIVECAPTION          10  36 106
//  3  COLOR_INACTIVECAPTION       128 128 128
//  4  COLOR_MENU                  212 208 200
//  5  COLOR_WINDOW                255 255 255
//  6  COLOR_WINDOWFRAME             0   0   0
//  7  COLOR_MENUTEXT                0   0   0
//  8  COLOR_WINDOWTEXT              0   0   0
//  9  COLOR_CAPTIONTEXT           255 255 255
// 10  COLOR_ACTIVEBORDER          212 208 200
// 11  COLOR_INACTIVEBORDER        212 208 200
// 12  COLOR_APPWORKSPACE          128 128 128
// 13  COLOR_HIGHLIGHT              10  36 106
// 14  COLOR_HIGHLIGHTTEXT         255 255 255
// 15  COLOR_BTNFACE               212 208 200
// 16  COLOR_BTNSHADOW             128 128 128
// 17  COLOR_GRAYTEXT              128 128 128
// 18  COLOR_BTNTEXT                 0   0   0
// 19  COLOR_INACTIVECAPTIONTEXT   212 208 200
// 20  COLOR_BTNHIGHLIGHT          255 255 255
// 21  COLOR_3DDKSHADOW             64  64  64
// 22  COLOR_3DLIGHT               212 208 200
// 23  COLOR_INFOTEXT                0   0   0
// 24  COLOR_INFOBK                255 255 225
// 25  (unused)                    181 181 181
// 26  COLOR_HOTLIGHT                0   0 128
// 27  COLOR_GRADIENTACTIVECAPTION 166 202 240
// 28  COLOR_GRADIENTINACTIVECAPTION 192 192 192
// 29  COLOR_MENUHILIGHT            10  36 106
// 30  COLOR_MENUBAR               212 208 200

namespace {
// A COLORREF holds blue in the high byte and red in the low one, the reverse of the list above: 58
// 110 165 becomes 0xA56E3A.
constexpr COLORREF kSysColors[31] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040,
    0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4,
};
} // namespace

// An index out of range gives 0, which is also black, so a caller cannot tell the two apart.
DWORD GetSysColor(int index) {
    if (index < 0 || index > COLOR_MENUBAR) return 0;
    return kSysColors[index];
}

// Returns a shared stock brush, so repeated calls give the same handle and DeleteObject leaves it
// alone.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index > COLOR_MENUBAR) return nullptr;
    return stock().SysBrushes[index];
}

} // namespace kx
