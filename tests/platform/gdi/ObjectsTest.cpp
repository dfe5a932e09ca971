/*
 * Checks how GDI handles live and die and what objects report about themselves, by creating them
 * through the public calls and reading them back with GetObject, GetObjectType and similar
 * queries. The GdiHandles tests cover stale or mistyped handles, the live-object count, stock
 * objects and the bar on deleting what is selected. The GdiObjects tests compare descriptions,
 * bitmap layouts, system colours and palette entries with expected values. Handles share one
 * object table, so the tests delete what they create and deselect it first.
 */
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace kx {
namespace {

TEST(GdiHandles, StaleAndForeignHandlesFailAsTheRealCalls) {
    HBRUSH b = CreateSolidBrush(0x123456);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetObjectType(b), OBJ_BRUSH);
    EXPECT_TRUE(DeleteObject(b));
    // The slot is reused by the next object, but the old handle stays dead.
    HPEN p = CreatePen(PS_SOLID, 1, 0);
    // The pen is created between deletion and this check, so a handle that named only a slot would
    // now report the pen's type instead of 0.
    EXPECT_EQ(GetObjectType(b), 0u);
    EXPECT_FALSE(DeleteObject(b));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(b, sizeof lb, &lb), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    // The DC is valid here, so the null result can only come from the dead brush.
    EXPECT_EQ(SelectObject(dc, b), nullptr);
    // A handle of one type given where another is expected.
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(p), GetStockObject(WHITE_BRUSH)), nullptr);
    // CLR_INVALID has all 32 bits set, so it can't be confused with an RGB colour, whose top byte
    // is zero.
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(p), 0, 0), CLR_INVALID);
    EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(p), reinterpret_cast<HRGN>(p), nullptr, RGN_COPY), ERROR);
    // Garbage values.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(uintptr_t(0x12345678))), 0u);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(uintptr_t(1))));
    EXPECT_TRUE(DeleteDC(dc));
    // A second delete of the same DC must report failure, not release it twice.
    EXPECT_FALSE(DeleteDC(dc));
    // The pen was passed above as a DC and as a region; it can still be deleted, so those failed
    // calls left it intact.
    EXPECT_TRUE(DeleteObject(p));
}

TEST(GdiHandles, DeletingEverythingCreatedEmptiesTheTable) {
    // Asking for a stock object before taking the baseline keeps any that are set up on first use
    // from being counted as leaks.
    GetStockObject(WHITE_BRUSH);
    size_t before = gdi::LiveObjectCount();
    {
        test::Dib32 d(4, 4);
        HBRUSH b = CreateHatchBrush(HS_CROSS, 0);
        HRGN r = CreateEllipticRgn(0, 0, 4, 4);
        // Saving before the selections lets one RestoreDC bring back the earlier brush, pen and
        // clip region. Without that, the brush and pen would still be selected and their deletion
        // would fail.
        SaveDC(d.Dc);
        SelectObject(d.Dc, b);
        // The DC clips with its own copy of the region, so r stays the caller's to delete, and the
        // count below shows that the copy takes no table entry.
        SelectClipRgn(d.Dc, r);
        HPEN p = CreatePen(PS_DOT, 1, 0);
        SelectObject(d.Dc, p);
        EXPECT_EQ(gdi::LiveObjectCount(), before + 5); // bitmap, DC, brush, region, pen
        RestoreDC(d.Dc, -1);
        EXPECT_TRUE(DeleteObject(b));
        EXPECT_TRUE(DeleteObject(r));
        EXPECT_TRUE(DeleteObject(p));
    }
    // Three of the five objects were deleted by hand; the Dib32 destructor released the other two,
    // its DC and bitmap, at the end of the block.
    EXPECT_EQ(gdi::LiveObjectCount(), before);
}

TEST(GdiHandles, StockObjectsSurviveDeleteAndDescribeThemselves) {
    struct Case {
        int Index;
        UINT Type;
        COLORREF Color;
    } cases[] = {{WHITE_BRUSH, OBJ_BRUSH, 0xFFFFFF}, {LTGRAY_BRUSH, OBJ_BRUSH, 0xC0C0C0},
                 {GRAY_BRUSH, OBJ_BRUSH, 0x808080},  {DKGRAY_BRUSH, OBJ_BRUSH, 0x404040},
                 {BLACK_BRUSH, OBJ_BRUSH, 0},        {WHITE_PEN, OBJ_PEN, 0xFFFFFF},
                 {BLACK_PEN, OBJ_PEN, 0}};
    for (auto& c : cases) {
        HGDIOBJ o = GetStockObject(c.Index);
        EXPECT_EQ(GetObjectType(o), c.Type) << c.Index;
        // Deleting a stock object reports success but changes nothing, so code can delete a brush
        // or pen without knowing whether it is stock.
        EXPECT_TRUE(DeleteObject(o));
        EXPECT_EQ(GetObjectType(o), c.Type) << "deleted stock object " << c.Index;
        if (c.Type == OBJ_BRUSH) {
            LOGBRUSH lb{};
            EXPECT_EQ(GetObject(o, sizeof lb, &lb), int(sizeof lb));
            EXPECT_EQ(lb.lbStyle, BS_SOLID);
            EXPECT_EQ(lb.lbColor, c.Color);
        } else {
            LOGPEN lp{};
            EXPECT_EQ(GetObject(o, sizeof lp, &lp), int(sizeof lp));
            EXPECT_EQ(lp.lopnStyle, PS_SOLID);
            EXPECT_EQ(lp.lopnColor, c.Color);
        }
    }
    LOGBRUSH lb{};
    GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    LOGPEN lp{};
    GetObject(GetStockObject(NULL_PEN), sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, PS_NULL);
    LOGFONT lf{};
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), int(sizeof lf));
    // A negative height gives the character height without internal leading; a positive one would
    // mean the whole cell.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
    // Index 9 is a gap in the stock numbering, between NULL_PEN at 8 and OEM_FIXED_FONT at 10, so
    // it fails just as a negative index does.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(GdiHandles, NewMemoryDcHoldsTheStockMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP bm{};
    ASSERT_EQ(GetObject(stock, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // The same stock bitmap serves every new memory DC.
    HDC dc2 = CreateCompatibleDC(dc);
    EXPECT_EQ(GetCurrentObject(dc2, OBJ_BITMAP), stock);
    // A compatible bitmap of a DC holding it is monochrome; of the screen, 32-bit.
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Eight 1-bit pixels fill one byte, but rows of a device bitmap are padded to 16 bits, which
    // gives 2.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    HBITMAP colour = CreateBitmap(8, 8, 1, 32, nullptr);
    // The depth of a compatible bitmap follows the bitmap selected in the DC at that moment, so
    // replacing the monochrome one changes the next result to 32 bits.
    SelectObject(dc, colour);
    HBITMAP compat = CreateCompatibleBitmap(dc, 3, 2);
    GetObject(compat, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 12);
    DIBSECTION ds{};
    EXPECT_EQ(GetObject(compat, sizeof ds, &ds), int(sizeof(BITMAP))) << "a device bitmap is no DIB section";
    // The DCs go first because dc still holds the colour bitmap, which could not be deleted while
    // selected.
    DeleteDC(dc2);
    DeleteDC(dc);
    for (HBITMAP b : {mono, colour, compat}) EXPECT_TRUE(DeleteObject(b));
}

TEST(GdiHandles, SelectedObjectsCannotBeDeletedUntilDeselected) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HBRUSH br = CreateSolidBrush(0xFF);
    HPEN pen = CreatePen(PS_DOT, 1, 0xFF00);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldBr = SelectObject(dc, br);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    EXPECT_EQ(oldBr, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_FALSE(DeleteObject(br));
    EXPECT_FALSE(DeleteObject(pen));
    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bmp), nullptr);
    // SelectObject returns the object it replaces, so getting bmp back also proves that the
    // refused selection into the other DC did not disturb this one.
    EXPECT_EQ(SelectObject(dc, oldBmp), bmp);
    EXPECT_NE(SelectObject(other, bmp), nullptr);
    DeleteDC(other); // deselects
    // Only the bitmap has left this DC so far; the brush and pen must be swapped out too before
    // the deletions below can succeed.
    SelectObject(dc, oldBr);
    SelectObject(dc, oldPen);
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteObject(br));
    EXPECT_TRUE(DeleteObject(pen));
    DeleteDC(dc);
}

TEST(GdiObjects, GetObjectReportsWhatWasCreated) {
    HPEN pen = CreatePen(PS_DASH, 1, 0x010203);
    LOGPEN lp{};
    // A null buffer asks for the size needed and writes nothing.
    EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN)));
    // A buffer one byte short gets 0, not a truncated description.
    EXPECT_EQ(GetObject(pen, sizeof lp - 1, &lp), 0);
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    // The pen width is stored in a point, of which X carries the value.
    EXPECT_EQ(lp.lopnWidth.X, 1);
    EXPECT_EQ(lp.lopnColor, 0x010203u);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, 0x0000FF);
    LOGBRUSH lb{};
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_DIAGCROSS));
    // Hatch styles run from 0 to 5, HS_DIAGCROSS being the last, so 6 is the first invalid one.
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    HFONT f = CreateFont(-13, 0, 900, 900, FW_BOLD, 1, 0, 1, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    LOGFONT lf{};
    EXPECT_EQ(GetObject(f, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    // A face name longer than the field is cut on a character boundary.
    HFONT longName = CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x");
    GetObject(longName, sizeof lf, &lf);
    // The field has 32 bytes, leaving 31 before the terminator. Each character here takes two
    // bytes, so 15 whole ones fit, making 30; a 31st byte would be half a character.
    EXPECT_EQ(std::string(lf.lfFaceName).size(), 30u);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(f), HGDIOBJ(longName)}) EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiObjects, DibSectionLayoutFollowsTheDibRules) {
    struct Case {
        int Bpp, Width, Height;
        // Expected bytes per row, or -1 to have the loop compute it. For 33 one-bit pixels that is
        // (33 + 31) / 32 * 4 = 8.
        LONG Stride;
    } cases[] = {{1, 1, 3, 4},   {1, 33, 2, -1}, {4, 9, 2, 8},   {8, 5, 1, 8},
                 {16, 3, 2, 8},  {24, 5, -4, 16}, {32, 3, -2, 12}};
    // A section to overwrite has the same layout; its pixels are undefined
    // (a debug build's pattern shows a caller that reads one unwritten),
    // the bytes that pad its rows are zero.
    for (bool overwrite : {false, true})
    for (auto& c : cases) {
        // Leaves room after the header for a 256-entry colour table, because depths up to 8 bits
        // have their colours read from there. The zeroed buffer makes them all black.
        std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = c.Width;
        bi->bmiHeader.biHeight = c.Height;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = WORD(c.Bpp);
        void* bits = nullptr;
        HBITMAP b = overwrite ? CreateDIBSectionToOverwrite(nullptr, bi, DIB_RGB_COLORS, &bits)
                              : CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(b, nullptr) << c.Bpp;
        ASSERT_NE(bits, nullptr);
        DIBSECTION ds{};
        ASSERT_EQ(GetObject(b, sizeof ds, &ds), int(sizeof ds));
        LONG stride = c.Stride > 0 ? c.Stride : LONG((c.Width * c.Bpp + 31) / 32 * 4);
        EXPECT_EQ(ds.dsBm.bmWidthBytes, stride) << c.Bpp;
        EXPECT_EQ(ds.dsBm.bmHeight, std::abs(c.Height));
        // The two heights differ on purpose: the bitmap part reports the absolute value, while the
        // header keeps the sign that marks a top-down section.
        EXPECT_EQ(ds.dsBmih.biHeight, c.Height);
        EXPECT_EQ(ds.dsBm.bmBits, bits);
        EXPECT_EQ(ds.dsBmih.biSizeImage, DWORD(stride * std::abs(c.Height)));
        auto* p = static_cast<uint8_t*>(bits);
        // Bytes of a row that hold pixel bits, rounded up. Nine 4-bit pixels take 36 bits, so 5
        // bytes are used and bytes 5 to 7 of the 8-byte stride are padding.
        const LONG used = (c.Width * c.Bpp + 7) / 8;
        for (LONG i = 0; i < stride * std::abs(c.Height); ++i) {
            if (i % stride >= used || !overwrite) {
                ASSERT_EQ(p[i], 0) << (overwrite ? "padding is zeroed " : "bits are zeroed ") << c.Bpp;
                continue;
            }
#ifndef NDEBUG
            ASSERT_EQ(p[i], 0xCD) << "unwritten pixels show " << c.Bpp;
#endif
        }
        BITMAP bm{};
        // A caller that passes only a BITMAP-sized buffer gets that leading part of a DIB section,
        // not an error.
        EXPECT_EQ(GetObject(b, sizeof bm, &bm), int(sizeof bm));
        DeleteObject(b);
    }
    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bad.bmiHeader.biWidth = 4;
    bad.bmiHeader.biHeight = 4;
    bad.bmiHeader.biPlanes = 1;
    // A non-null starting value shows that a failed creation clears the pointer itself; it is set
    // again before each further call for the same reason.
    void* bits = reinterpret_cast<void*>(1);
    for (WORD bpp : {0, 2, 7, 48}) {
        bad.bmiHeader.biBitCount = bpp;
        EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
        bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSectionToOverwrite(nullptr, &bad, DIB_RGB_COLORS, &bits), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    // The depth is valid again, so the width alone must cause the failure.
    bad.bmiHeader.biBitCount = 32;
    bad.bmiHeader.biWidth = 70000;
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(GdiObjects, SystemColoursAreTheClassicTable) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC8D0D4u);
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), 0x808080u);
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), 0x404040u);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
    // Colours keep red in the lowest byte, so this is red 0x0A, green 0x24, blue 0x6A: a dark
    // blue.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x6A240Au);
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0xE1FFFFu);
    // An index past the table yields 0, which is also plain black. The null brush checked at the
    // end is what tells the two apart.
    EXPECT_EQ(GetSysColor(31), 0u);
    for (int i = 0; i <= COLOR_MENUBAR; ++i) {
        HBRUSH b = GetSysColorBrush(i);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObject(b, sizeof lb, &lb), int(sizeof lb));
        EXPECT_EQ(lb.lbColor, GetSysColor(i));
        EXPECT_TRUE(DeleteObject(b));
        EXPECT_EQ(GetObjectType(b), OBJ_BRUSH) << "system colour brushes are stock objects";
    }
    EXPECT_EQ(GetSysColorBrush(31), nullptr);
}

TEST(GdiObjects, PalettesKeepTheirEntries) {
    // LOGPALETTE already contains one entry, so 255 more make room for 256.
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, nullptr);
    WORD n = 0;
    // For a palette GetObject gives only the 16-bit entry count, hence 2 bytes.
    EXPECT_EQ(GetObject(pal, sizeof n, &n), 2);
    EXPECT_EQ(n, 256);
    PALETTEENTRY e[4];
    // Only entries 254 and 255 exist from this start, so two of the four asked for are copied and
    // e[1] is entry 255.
    EXPECT_EQ(GetPaletteEntries(pal, 254, 4, e), 2u);
    EXPECT_EQ(e[1].peRed, 255);
    EXPECT_EQ(e[1].peGreen, 0);
    // Entry 77 is (77, 178, 38); the colour one step off in red is still nearest to it.
    EXPECT_EQ(GetNearestPaletteIndex(pal, (38u << 16) | (178u << 8) | 77u), 77u);
    // For (78, 178, 38), entry 77 is off by 1 in red only, while entry 78 is (78, 177, 39), off by
    // 1 in both green and blue, so 77 is closer.
    EXPECT_EQ(GetNearestPaletteIndex(pal, (38u << 16) | (178u << 8) | 78u), 77u);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectPalette(dc, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_NE(RealizePalette(dc), GDI_ERROR);
    // A palette obeys the same rule as other selected objects: it can't be deleted until the
    // default palette takes its place in the DC.
    EXPECT_FALSE(DeleteObject(pal));
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
    // With a count of zero and no buffer, the call returns the number of entries in the palette.
    EXPECT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 0, nullptr), 20u);
    DeleteDC(dc);
}

} // namespace
} // namespace kx
