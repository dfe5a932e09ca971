// The graphics device interface of the platform: device contexts, bitmaps,
// blits, regions, pens, brushes, palettes and the classic 3-D drawing calls,
// with the public names, signatures and numeric values of the real one.
//
// Pixels of 32-bit bitmaps and surfaces are uint32_t 0xAARRGGBB (bytes in
// memory B, G, R, A). Drawing writes alpha 0; BitBlt/StretchBlt between
// 32-bit images copy all four bytes; AlphaBlend writes the blended alpha.
//
// Colour helpers (RGB, GetRValue, ...) live with TColor in platform/graphics;
// text output and measuring are declared in platform/gdi/Text.h, included at
// the end of this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

namespace kx {

using LPVOID = void*;
using ULONG_PTR = uintptr_t;

// ---------------------------------------------------------------------------
// Structures

struct RGBQUAD {
    // Blue comes first, so on a little-endian machine the four bytes read as one uint32_t give
    // 0xAARRGGBB, the pixel layout used here. COLORREF and PALETTEENTRY have red first, so
    // converting needs a swap of red and blue.
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// biSize holds the size of the header itself and is how a reader tells this layout from longer
// ones, so it must be filled in before the record is passed on.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign gives the row order: positive means the bottom row is first in memory, negative the
    // top row. Code that needs a row count must take the absolute value.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table of the bit depth, for example 256 entries at 8 bits per
    // pixel, not for an absent table.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// This layout is shared with bitmap files and packed bitmaps in memory, where the colour table
// follows at byte 40. A LONG of 8 bytes or any padding would shift everything after it.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// A caller may pass a larger buffer holding up to 256 colours (or the three
// BI_BITFIELDS masks) after the header.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Only the first entry of a table of variable length. A full 256-colour table needs 40 + 256 *
    // 4 = 1064 bytes, so sizeof(BITMAPINFO) is too small a buffer for it.
    RGBQUAD bmiColors[1];
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // The distance in bytes from one row to the next, padding included. Rows of a DIB are rounded
    // up to 4 bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// Begins with a BITMAP, so code that knows only the shorter record can read the same leading
// bytes. It holds pointers and handles, so its size depends on the platform's pointer width.
struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    // The red, green and blue masks, in that order; they matter for 16 and 32-bit sections.
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

struct LOGPEN {
    UINT lopnStyle;
    // Only the x member carries the width; y is there for the record's layout.
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Its meaning follows lbStyle: an HS_ value for a hatched brush, a bitmap handle for a
    // pattern. It is as wide as a pointer because a narrower type would cut off the handle.
    ULONG_PTR lbHatch;
};

struct EXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    // The first of elpNumEntries dash and gap lengths, so a pen with a custom style needs a larger
    // buffer than sizeof(EXTLOGPEN).
    DWORD elpStyleEntry[1];
};

constexpr int LF_FACESIZE = 32;

// lfFaceName holds UTF-8, so that the record stays trivially copyable.
struct LOGFONT {
    // Negative asks for the em height, positive for the cell height, which includes the internal
    // leading, and 0 for the default size. So -16 gives larger letters than 16 for a face that has
    // internal leading.
    LONG lfHeight;
    LONG lfWidth;
    // In tenths of a degree, counter-clockwise: 900 makes the text run upwards.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The 32 bytes include the terminating zero, which leaves 31 for the name. As this is UTF-8,
    // that is 15 letters of two bytes or 10 of three, and code that shortens a name must not cut
    // inside a code point.
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
    // The height is ascent plus descent. Internal leading is part of the ascent and already
    // counted, while external leading is extra space that a caller adds between lines.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WideChar tmFirstChar;
    WideChar tmLastChar;
    WideChar tmDefaultChar;
    WideChar tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
// The rectangles start right after this header, so its size is also their offset. A region of 3
// rectangles needs 32 + 3 * 16 = 80 bytes.
static_assert(sizeof(RGNDATAHEADER) == 32);

struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    // Scales the whole source: 255 leaves it as it is, 0 makes it vanish, and 128 gives about
    // half. It applies on top of the alpha of each pixel when AC_SRC_ALPHA is set.
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

// Red first, the reverse of RGBQUAD, so entries cannot be copied in bulk between a palette and a
// colour table.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // The first of palNumEntries entries. A palette of 256 colours takes 4 + 256 * 4 = 1028 bytes,
    // to be allocated by the caller.
    PALETTEENTRY palPalEntry[1];
};

// ---------------------------------------------------------------------------
// Constants

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
// A macro, because reinterpret_cast is not allowed in a constant expression and so cannot
// initialise a constexpr. Going through uintptr_t sets every bit at the full width of a pointer.
#define KX_HGDI_ERROR (reinterpret_cast<::kx::HGDIOBJ>(static_cast<uintptr_t>(-1)))

// Object types (GetObjectType, GetCurrentObject).
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_METADC = 4;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_METAFILE = 9;
constexpr UINT OBJ_MEMDC = 10;
constexpr UINT OBJ_EXTPEN = 11;
constexpr UINT OBJ_ENHMETADC = 12;
constexpr UINT OBJ_ENHMETAFILE = 13;
constexpr UINT OBJ_COLORSPACE = 14;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
// This brush and DC_PEN have no colour of their own: they draw in the one set on the device
// context by SetDCBrushColor or SetDCPenColor, which saves creating an object for each colour.
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// Bitmaps.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;
constexpr UINT DIB_RGB_COLORS = 0;
// The table after the header then holds 16-bit indices into the palette selected in the DC instead
// of RGBQUADs, so 256 entries take 512 bytes rather than 1024.
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

// Ternary raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are the truth table of the operation. With the pattern as F0, the source as CC and
// the destination as AA, SRCPAINT is CC | AA = EE, and SRCAND below is CC & AA = 88.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// F0 is the pattern alone, so no source is needed. The same holds for PATINVERT, DSTINVERT,
// BLACKNESS and WHITENESS, which makes these the codes that suit PatBlt; PATPAINT does read the
// source.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// This and CAPTUREBLT are flags that may be added to an operation, so they have to be masked off
// before the code is compared with a constant such as SRCCOPY.
constexpr DWORD NOMIRRORBITMAP = 0x80000000;
constexpr DWORD CAPTUREBLT = 0x40000000;
// Moves the operation byte of back into bits 24 to 31 and keeps fore below it. MAKEROP4(SRCCOPY,
// PATCOPY) gives 0xF0CC0020: MaskBlt uses fore where the mask is 1 and back where it is 0.
constexpr DWORD MAKEROP4(DWORD fore, DWORD back) { return ((back << 8) & 0xFF000000) | fore; }

// Binary raster operations (SetROP2).
constexpr int R2_BLACK = 1;
// A mode minus one is its truth table: bit 0 is the result for pen 0 and destination 0, bit 1 for
// 0 and 1, bit 2 for 1 and 0, bit 3 for 1 and 1. R2_XORPEN is 7 - 1 = 0110 in binary, set where
// the two differ.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
// Fills wherever the outline winds round a point a non-zero number of times, while ALTERNATE
// counts crossings as odd or even. The centre of a five-pointed star drawn in one stroke is wound
// twice, so WINDING fills it and ALTERNATE leaves it open.
constexpr int WINDING = 2;

// Mapping modes: only MM_TEXT is supported.
constexpr int MM_TEXT = 1;

// Alpha blending.
constexpr BYTE AC_SRC_OVER = 0x00;
// The source colours must already be multiplied by their alpha: half-transparent pure red is
// 0x80800000, not 0x80FF0000.
constexpr BYTE AC_SRC_ALPHA = 0x01;

// Regions.
constexpr int ERROR = 0;
// An empty region is a valid result and differs from ERROR, so a test for failure must compare
// with 0 and not with NULLREGION.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
// The first region minus the second, so here the order of the operands matters, unlike for AND, OR
// and XOR.
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr DWORD RDH_RECTANGLES = 1;

// Pens.
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT PS_USERSTYLE = 7;
constexpr UINT PS_ALTERNATE = 8;
// A style packs four fields that must be masked before comparing: 0x12201 is PS_GEOMETRIC,
// PS_JOIN_MITER, PS_ENDCAP_FLAT and PS_DASH. Several values are 0, PS_SOLID and PS_COSMETIC among
// them, and can never be found with a plain bit test.
constexpr UINT PS_STYLE_MASK = 0x0000000F;
constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
constexpr UINT PS_JOIN_ROUND = 0x00000000;
constexpr UINT PS_JOIN_BEVEL = 0x00001000;
constexpr UINT PS_JOIN_MITER = 0x00002000;
constexpr UINT PS_JOIN_MASK = 0x0000F000;
constexpr UINT PS_COSMETIC = 0x00000000;
constexpr UINT PS_GEOMETRIC = 0x00010000;
constexpr UINT PS_TYPE_MASK = 0x000F0000;

// Brushes.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_INDEXED = 4;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;
constexpr UINT BS_PATTERN8X8 = 7;
constexpr UINT BS_DIBPATTERN8X8 = 8;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Fonts (CreateFont; the text calls are in Text.h).
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_REGULAR = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;
// As this is 0, a LOGFONT that was only zero-filled asks for the ANSI set and not for
// DEFAULT_CHARSET.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE MAC_CHARSET = 77;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE JOHAB_CHARSET = 130;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE VIETNAMESE_CHARSET = 163;
constexpr BYTE HEBREW_CHARSET = 177;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE THAI_CHARSET = 222;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
// The family sits in the upper four bits and the pitch in the lowest two, so one of each is
// combined with OR: FF_MODERN | FIXED_PITCH is 0x31.
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// Text alignment (SetTextAlign).
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// Contains the bit of TA_RIGHT, just as TA_BASELINE contains that of TA_BOTTOM. Mask the field and
// compare it whole: a test for TA_RIGHT alone would also accept centred text.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;

// GetDeviceCaps.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
// Used to turn points into a font height: 9 points at 96 pixels per inch is 9 * 96 / 72 = 12,
// passed as -12 because a point size refers to the em height.
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int VREFRESH = 116;
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
constexpr int BLTALIGNMENT = 119;
constexpr int SHADEBLENDCAPS = 120;
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_GDI20_OUTPUT = 0x0010;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BIGFONT = 0x0400;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_FLOODFILL = 0x1000;
constexpr int RC_STRETCHDIB = 0x2000;
constexpr int CP_NONE = 0;
constexpr int CP_RECTANGLE = 1;
constexpr int CP_REGION = 2;
constexpr int SB_NONE = 0x00;
constexpr int SB_CONST_ALPHA = 0x01;
constexpr int SB_PIXEL_ALPHA = 0x02;
constexpr int SB_PREMULT_ALPHA = 0x04;

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
// Where a call takes a colour index in place of a brush, it is passed plus one, since
// COLOR_SCROLLBAR is 0 and would otherwise look like a null handle. COLOR_BTNFACE is thus passed
// as 16.
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// DrawEdge.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = 0x0003;
constexpr UINT BDR_INNER = 0x000C;
constexpr UINT BDR_RAISED = 0x0005;
constexpr UINT BDR_SUNKEN = 0x000A;
// The EDGE_ values pair one outer with one inner border. Etched and bump mix the two directions,
// so the borders read as a groove or a ridge instead of a step.
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_DIAGONAL = 0x0010;
// The side flags name the corner where the diagonal ends; they do not ask for borders along those
// sides.
constexpr UINT BF_DIAGONAL_ENDTOPRIGHT = BF_DIAGONAL | BF_TOP | BF_RIGHT;
constexpr UINT BF_DIAGONAL_ENDTOPLEFT = BF_DIAGONAL | BF_TOP | BF_LEFT;
constexpr UINT BF_DIAGONAL_ENDBOTTOMLEFT = BF_DIAGONAL | BF_BOTTOM | BF_LEFT;
constexpr UINT BF_DIAGONAL_ENDBOTTOMRIGHT = BF_DIAGONAL | BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_MIDDLE = 0x0800;
// Exchanges the top-left colours of the outer and inner borders, as for push buttons; the
// bottom-right colours stay as they are.
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// DrawFrameControl.
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFC_POPUPMENU = 5;
// The low values are reused by each DFC_ type: 1 is minimise, a tick, a down arrow or a radio
// image, so a state means nothing without its type. For captions, menus and scroll bars the low
// byte is one number; for buttons it is a set of bits.
constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
constexpr UINT DFCS_CAPTIONMIN = 0x0001;
constexpr UINT DFCS_CAPTIONMAX = 0x0002;
constexpr UINT DFCS_CAPTIONRESTORE = 0x0003;
constexpr UINT DFCS_CAPTIONHELP = 0x0004;
constexpr UINT DFCS_MENUARROW = 0x0000;
constexpr UINT DFCS_MENUCHECK = 0x0001;
constexpr UINT DFCS_MENUBULLET = 0x0002;
constexpr UINT DFCS_MENUARROWRIGHT = 0x0004;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr UINT DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIOIMAGE = 0x0001;
constexpr UINT DFCS_BUTTONRADIOMASK = 0x0002;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTON3STATE = 0x0008;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
// The modifiers start above the low byte, so they can be added to any kind and DrawFrameControl
// can still isolate the kind with 0xFF.
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_TRANSPARENT = 0x0800;
constexpr UINT DFCS_HOT = 0x1000;
constexpr UINT DFCS_ADJUSTRECT = 0x2000;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;

// ---------------------------------------------------------------------------
// Objects

HGDIOBJ GetStockObject(int index);
// An object should not be deleted while it is selected in a device context: select the previous
// one back first, then delete.
BOOL DeleteObject(HGDIOBJ obj);
// The size limits how much is written. For a bitmap from CreateDIBSection, a buffer of
// sizeof(DIBSECTION) also receives the header and masks, a smaller one just the BITMAP.
int GetObject(HGDIOBJ obj, int size, void* buffer);
DWORD GetObjectType(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Returns the previously selected object; NULL on failure. For a region it
// selects a copy as the clip region and returns the region type (cast).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// Call it before touching the pixels of a DIB section through their pointer, so that drawing
// already requested is in them.
BOOL GdiFlush();

// ---------------------------------------------------------------------------
// Device contexts

HDC CreateCompatibleDC(HDC dc); // NULL: compatible with the screen
BOOL DeleteDC(HDC dc);
// Returns the level of the saved state, or 0 on failure. After three saves, RestoreDC(dc, 1) goes
// back to the first and drops all three, while RestoreDC(dc, -1) undoes just the latest.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC); // negative: relative to the latest save
int GetDeviceCaps(HDC dc, int index);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
// A device point is the logical point minus the window origin plus the viewport origin. With the
// window at (10, 0) and the viewport at (100, 50), logical (15, 5) lands on (105, 55).
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
// Sets where pattern and hatch brushes start to repeat. Areas painted through different origins
// need it adjusted for their patterns to meet without a seam.
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetBrushOrgEx(HDC dc, POINT* origin);
BOOL GetDCOrgEx(HDC dc, POINT* origin);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

// Like the other setters of this group, it returns the previous value, which the caller keeps in
// order to put the state back after drawing.
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF GetDCPenColor(HDC dc);

// Clipping. Regions passed in and out are in device units (the DC's own
// device space, before any device origin); GetClipBox answers in logical
// units and includes the system clip.
int SelectClipRgn(HDC dc, HRGN rgn);
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, RECT* rect);
int GetClipRgn(HDC dc, HRGN rgn); // 1 and a copy, 0 without a clip region, -1 on error
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);
// RectVisible of each of many rectangles in one pass over the clip, for a
// parent that tests all of its controls: Visible[i] is 1 or 0. FALSE (and
// all 0) for a DC that cannot be drawn on.
BOOL RectsVisible(HDC dc, const RECT* rects, size_t count, BYTE* visible);

COLORREF GetNearestColor(HDC dc, COLORREF color); // what the DC's pixels can hold
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);

// ---------------------------------------------------------------------------
// Bitmaps

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// A section for a caller that writes every pixel before it reads any: its
// pixels start undefined instead of zero, which saves a pass over them.
// The bytes that pad each row are zero.
HBITMAP CreateDIBSectionToOverwrite(HDC dc, const BITMAPINFO* info, UINT usage, void** bits);
// Rows in bits are padded to 2 bytes, not to 4 as in a DIB: a monochrome row of 8 pixels takes 2
// bytes here and 4 there.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
// With null bits only the description in info is filled in, which is how a caller learns the size
// to allocate. info needs room for the colour table when the format asked for has one.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
// Works through the DC, so the section has to be selected into it first.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);

// ---------------------------------------------------------------------------
// Blits. A negative extent spans [x + width, x); StretchBlt mirrors when the
// signs of the destination and source extents differ. Stretching samples the
// source pixel under each destination pixel's centre (halves towards the
// lower index); when shrinking, BLACKONWHITE and WHITEONBLACK AND / OR the
// eliminated pixels and HALFTONE averages them. Monochrome device bitmaps
// turn 0 bits into the destination's text colour and 1 bits into its
// background colour; colour to monochrome makes the source's background
// colour 1 and everything else 0. Parts of the source outside its bitmap are
// not drawn.

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);
// The mask is monochrome, and rop carries two operations, one for each mask value, as MAKEROP4
// builds them.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, DWORD rop);

// ---------------------------------------------------------------------------
// Regions

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The last two arguments are the full axes of the corner ellipse and not radii: 10 by 10 rounds
// each corner with a radius of 5.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// The points of all polygons lie one after another, and counts says how many belong to each:
// counts of 3 and 4 read seven points.
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
HRGN ExtCreateRegion(const void* xform, DWORD count, const RGNDATA* data); // xform must be NULL
// The union of a list of rectangles (device units) in one step, without
// building RGNDATA: for the many controls a parent cuts out or leaves alone.
HRGN CreateRectListRgn(const RECT* rects, size_t count);
// Called with null data it returns the bytes needed, so a caller asks twice: once for the size,
// once for the rectangles.
DWORD GetRegionData(HRGN rgn, DWORD count, RGNDATA* data);
// dest must already be a region; its old contents are replaced, and it may be one of the sources.
// The result is the region type, or ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
// The whole of a non-empty rectangle lies inside the region: a test that
// reads the region in place, for the many children a parent's area covers.
BOOL RegionCoversRect(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN rgn);
BOOL PaintRgn(HDC dc, HRGN rgn);

// ---------------------------------------------------------------------------
// Pens, brushes, palettes, fonts

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
// The styles array holds dash and gap lengths and goes with PS_USERSTYLE; for other styles the
// count is 0 and the pointer null.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE CreateHalftonePalette(HDC dc);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

HFONT CreateFontIndirect(const LOGFONT* font);
// The arguments are the fields of LOGFONT in the same order, so the rules for height, character
// set and the length of the face name are the same.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName);

// ---------------------------------------------------------------------------
// Lines and shapes. Lines leave out their end point; the pixels of a
// one-pixel line are those nearest the ideal line along its major axis,
// halves rounded towards the start point.

BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* pos);
// Starts at the current position and leaves it at (x, y). As the end point is not drawn, joined
// segments touch their shared pixel once, which matters with R2_XORPEN, where a second touch would
// erase it.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Starts at the current position and moves it to the last point; Polyline neither reads nor
// changes it.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
// The right and bottom edges are outside the shape: 0,0,10,10 covers pixels 0 to 9. The outline
// uses the current pen and the inside the current brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// Elliptic arcs run counter-clockwise from the radial through (xStart, yStart)
// to the radial through (xEnd, yEnd); equal radials make the whole ellipse.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// The window manager's drawing calls.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush); // a brush or (COLOR_x + 1)
// Draws a border one pixel wide with the brush; the selected pen plays no part.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Drawn by exclusive-or, so a second call with the same rectangle removes it. Each call that shows
// the focus needs exactly one that hides it, before the pixels below change.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// The rectangle is both input and output: with BF_ADJUST it comes back as the area inside the
// borders, so pass a copy if the original is still needed.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

DWORD GetSysColor(int index);
// The brush belongs to the system and is shared, so callers do not delete it.
HBRUSH GetSysColorBrush(int index);

} // namespace kx

#if __has_include("platform/gdi/Text.h")
#include "platform/gdi/Text.h"
#endif
