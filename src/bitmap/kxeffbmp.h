// The library's 32-bit off-screen image, its pixel kernels, colour helpers,
// named sub-rectangles, bitmap lists, blur and mask-to-alpha helpers.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

namespace kx {

class TkxBitmap;
class TkxBitmapLink;

// ---------------------------------------------------------------------------
// Pixels: alpha in bits 24-31, then red, green, blue; bytes B, G, R, A in memory.

using TkxColor = uint32_t;
using PkxColor = TkxColor*;
using TkxColorArray = TkxColor;  // indexed through a PkxColor
using PkxColorArray = TkxColor*;

union TkxColorRec {
    TkxColor Color;
    struct {
        Word HiWord;
        Word LoWord;
    };
    struct {
        Byte B, G, R, A;
    };
};
static_assert(sizeof(TkxColorRec) == 4);
using TkxColorRecArray = TkxColorRec;
using PkxColorRecArray = TkxColorRec*;

// The same overlay in the class library's colour order.
union TkxColorRecBor {
    TkxColor Color;
    struct {
        Word HiWord;
        Word LoWord;
    };
    struct {
        Byte R, G, B, A;
    };
};
static_assert(sizeof(TkxColorRecBor) == 4);

constexpr TkxColor kxTransparentKey = 0x007F007F;
extern TkxColor kxTransparentVar;

// Tiling into the raw memory of a bottom-up 32-bit section selected into a DC.
extern bool EnableDibOperation;

// ---------------------------------------------------------------------------
// Named colours

extern TkxColor ckxBlack, ckxGray, ckxWhite, ckxMaroon, ckxGreen, ckxOlive, ckxNavy, ckxPurple, ckxTeal, ckxRed,
    ckxLime, ckxYellow, ckxBlue, ckxFuchsia, ckxAqua, ckxMenu, ckxBorder, ckxWindow, ckxBtnFace, ckxBtnShadow,
    ckxbHotHighlight, ckxHighlight, ckxmwHintBack, ckxNone;

// ---------------------------------------------------------------------------
// Colour helpers

TkxColor FromRGB(TColor Value);
TColor ToRGB(TkxColor Value);
TkxColor mwColor(TColor Color, Byte A);
TkxColor mwColor(SmallInt R, SmallInt G, SmallInt B, Byte A);
TColor mwColor(TkxColorRec Rec);
TColor mwColorToColor(TkxColor Color);
Word mwColorToColor16(TkxColor Color);
Word mwColorToColor15(TkxColor Color);
// A zero divisor gives 0.
Word MulDiv16(Word A, Word B, Word C);

TkxColor HSLtoRGB(Single H, Single S, Single L);
void RGBtoHSL(TkxColor Color, Single& H, Single& S, Single& L);

TkxColor SetHue(TkxColor Color, Integer Hue);
TkxColor ChangeHue(TkxColor Color, Integer DeltaHue);
TkxColor ChangeSat(TkxColor Color, Integer DeltaSat);
TkxColor ChangeBrightness(TkxColor Color, Integer Delta);
TkxColor ChangeColor(TkxColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA);
TkxColor ChangeColor(TkxColor Color, SmallInt Delta);
TkxColor RaisedColor(TkxColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA);
TkxColor RaisedColor(TkxColor Color, SmallInt Delta);
TkxColor SunkenColor(TkxColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA);
TkxColor SunkenColor(TkxColor Color, SmallInt Delta);
TColor StdChangeColor(TColor Color, SmallInt dR, SmallInt dG, SmallInt dB, SmallInt dA);
TColor StdChangeColor(TColor Color, SmallInt Delta);

// ---------------------------------------------------------------------------
// Kernel table. Callers go through the variables, so an application may
// replace a kernel.

using TkxAlphaBlendPixel = TkxColor (*)(TkxColor Src, TkxColor Dst);
using TkxAlphaBlendLine = void (*)(const TkxColor* Src, TkxColor* Dst, Integer Count);
using TkxTransparentLine = void (*)(const TkxColor* Src, TkxColor* Dst, Integer Count);
using TkxMoveLongword = void (*)(const void* Src, void* Dst, Integer Count);
using TkxFillLongword = void (*)(void* Src, Integer Count, LongWord Value);
using TkxFillLongwordRect = void (*)(void* Src, Integer W, Integer H, Integer X1, Integer Y1, Integer X2, Integer Y2,
                                     LongWord Value);
using TkxFillAlpha = void (*)(void* Src, Integer Count, Byte Alpha);
using TkxFillAlphaRect = void (*)(void* Src, Integer W, Integer H, Integer X1, Integer Y1, Integer X2, Integer Y2,
                                  Byte Alpha);
using TkxClearAlpha = void (*)(void* Src, Integer Count, LongWord Value);
using TkxStretchToDC = void (*)(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                                Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH);
using TkxStretchToDCOpaque = TkxStretchToDC;
using TkxStretchToDCAlphaBlend = TkxStretchToDC;
using TkxStretchToDCTransparent = TkxStretchToDC;
using TkxGetBitsFromDC = void* (*)(HDC DC, Integer& Width, Integer& Height, Integer& BitCount);
using TkxStretchToDib = void (*)(void* Bits, const TRect& DstRect, const TRect& DstClip, Integer BitsW, Integer BitsH,
                                 TkxBitmap* Src, const TRect& SrcRect);
using TkxStretchToDibOpaque = TkxStretchToDib;
using TkxStretchToDibAlphaBlend = TkxStretchToDib;
using TkxStretchToDibTransparent = TkxStretchToDib;
using TkxBlt = void (*)(TkxBitmap* Dst, const TRect& DstRect, TkxBitmap* Src, Integer SrcX, Integer SrcY);
using TkxBltOpaque = TkxBlt;
using TkxBltAlphaBlend = TkxBlt;
using TkxBltTransparent = TkxBlt;
using TkxStretch = void (*)(TkxBitmap* Dst, const TRect& DstRect, const TRect& DstClip, TkxBitmap* Src,
                            const TRect& SrcRect);
using TkxStretchOpaque = TkxStretch;
using TkxStretchAlphaBlend = TkxStretch;
using TkxStretchTransparent = TkxStretch;
using TkxBlendFunction = BLENDFUNCTION;
using TkxTransparentBlt = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
using TkxAlphaBlendProc = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

extern TkxAlphaBlendPixel PixelAlphaBlendFunc;
extern TkxAlphaBlendLine LineAlphaBlendFunc;
extern TkxTransparentLine LineTransparentFunc;
extern TkxMoveLongword MoveLongwordFunc;
extern TkxFillLongword FillLongwordFunc;
extern TkxFillLongwordRect FillLongwordRectFunc;
extern TkxFillAlpha FillAlphaFunc;
extern TkxFillAlphaRect FillAlphaRectFunc;
extern TkxClearAlpha ClearAlphaFunc;
extern TkxStretchToDCOpaque StretchToDCOpaqueFunc;
extern TkxStretchToDCAlphaBlend StretchToDCAlphaBlendFunc;
extern TkxStretchToDCTransparent StretchToDCTransparentFunc;
extern TkxGetBitsFromDC GetBitsFromDCFunc;
extern TkxStretchToDibOpaque StretchToDibOpaqueFunc;
extern TkxStretchToDibAlphaBlend StretchToDibAlphaBlendFunc;
extern TkxStretchToDibTransparent StretchToDibTransparentFunc;
extern TkxBltOpaque BltOpaqueFunc;
extern TkxBltAlphaBlend BltAlphaBlendFunc;
extern TkxBltTransparent BltTransparentFunc;
extern TkxStretchOpaque StretchOpaqueFunc;
extern TkxStretchAlphaBlend StretchAlphaBlendFunc;
extern TkxStretchTransparent StretchTransparentFunc;
extern TkxTransparentBlt TransparentBltFunc;
extern TkxAlphaBlendProc AlphaBlendFunc;

// The kernels the table starts with, for callers that restore or compare them.
namespace kxkernels {
TkxColor PixelAlphaBlend(TkxColor Src, TkxColor Dst);
// One pixel at a time: the reference the vector line kernels are checked against.
void LineAlphaBlendScalar(const TkxColor* Src, TkxColor* Dst, Integer Count);
void LineTransparentScalar(const TkxColor* Src, TkxColor* Dst, Integer Count);
void LineAlphaBlend(const TkxColor* Src, TkxColor* Dst, Integer Count);
void LineTransparent(const TkxColor* Src, TkxColor* Dst, Integer Count);
#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a step; only where HasAvx2 says the processor runs it.
void LineAlphaBlendAvx2(const TkxColor* Src, TkxColor* Dst, Integer Count);
bool HasAvx2();
#endif
// Colour-keyed and alpha drawing onto a device context through a temporary bitmap.
void StretchToDCThroughBitmap(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                              Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH);
void StretchToDCTransparentBlt(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, TkxBitmap* SrcBmp,
                               Integer SrcX, Integer SrcY, Integer SrcW, Integer SrcH);
} // namespace kxkernels

bool HasMMX();
void EMMS();
bool IsMsImg();
// Whether opaque drawing between bitmaps runs on the library's own kernels,
// which copy pixels as they are, and not on a replaced one.
bool OpaqueDrawCopiesPixels();

// Unit start-up and unloading; start-up also runs before the first bitmap is made.
void kxeffbmpInitialize();
void kxeffbmpFinalize();

// ---------------------------------------------------------------------------
// 32-bit bitmap

class TkxBitmap : public TPersistent {
public:
    TkxBitmap();
    ~TkxBitmap() override;

    void Assign(TPersistent* Source) override;

    void SetSize(Integer AWidth, Integer AHeight);
    // The size for a picture the caller covers whole before it reads a
    // pixel: a new size's pixels are undefined, not 0, which saves a pass
    // over them; the same size keeps the pixels.
    void SetSizeUninitialised(Integer AWidth, Integer AHeight);
    bool Empty() const { return FHandle == nullptr; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    TkxColor* Bits() const { return FBits; }
    HDC DC() const { return FDC; }
    HBITMAP Handle() const { return FHandle; }
    TCanvas* GetCanvas();
    TCanvas* Canvas() { return GetCanvas(); }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

    void Clear(TkxColor Color);

    TkxColor* GetScanLine(Integer Y) const { return FBits + static_cast<ptrdiff_t>(Y) * FWidth; }
    TkxColor* GetPixelPtr(Integer X, Integer Y) const { return GetScanLine(Y) + X; }
    TkxColor GetPixel(Integer X, Integer Y) const;
    void SetPixel(Integer X, Integer Y, TkxColor Value);

    // Draws a graphic stretched into DstRect; pixels the graphic leaves at
    // RGB(255, 0, 255) count as background and keep their value.
    void DrawGraphic(TGraphic* Graphic, const TRect& DstRect);

    // A bitmap or PNG resource registered under ResName; ResFileName names
    // the module and is not used: every resource is in the one table.
    void LoadFromResource(const String& ResFileName, const String& ResName);
    void SaveToStream(TStream& Stream);
    void LoadFromStream(TStream& Stream);
    void LoadFromPcxStream(TStream& Stream);

    void CheckingAlphaBlend();
    void CheckingAlphaBlend(const TRect& ARect) { (void)ARect; CheckingAlphaBlend(); }
    void CheckingTransparent(TkxColor Color);
    void CheckingTransparent(const TRect& ARect, TkxColor Color) { (void)ARect; CheckingTransparent(Color); }
    void CheckRGBA();
    void CheckRGBA2();
    void SetAlpha(Byte Alpha);
    void SetAlpha(Byte Alpha, const TRect& Rect);

    void ChangeBitmapBrightness(Integer DeltaBrightness);
    void SetBitmapHue(Integer Hue);
    void ChangeBitmapSat(Integer DeltaSat);
    void ChangeBitmapHue(Integer DeltaHue);

    void FlipVert();
    void Reflection();
    void Reflection2();
    void Reflection3();

    std::unique_ptr<TkxBitmapLink> GetBitmapLink(const TRect& Rect);
    std::unique_ptr<TkxBitmapLink> GetBitmapLink(const String& Rect);

    void Draw(HDC DC, Integer X, Integer Y);
    void Draw(HDC DC, Integer X, Integer Y, const TRect& SrcRect);
    void Draw(HDC DC, const TRect& DstRect);
    void Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect);
    void Draw(TCanvas* Canvas, Integer X, Integer Y);
    void Draw(TCanvas* Canvas, Integer X, Integer Y, const TRect& SrcRect);
    void Draw(TCanvas* Canvas, const TRect& DstRect);
    void Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect);
    void Draw(TkxBitmap* Bitmap, Integer X, Integer Y);
    void Draw(TkxBitmap* Bitmap, Integer X, Integer Y, const TRect& SrcRect);
    void Draw(TkxBitmap* Bitmap, const TRect& DstRect);
    void Draw(TkxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect);

    void Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect);
    void Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect);
    void Tile(TkxBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect);
    void TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);
    void TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);
    void TileClip(TkxBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);

    // Bitmap's SrcRect goes in behind what this bitmap already shows.
    void MergeDraw(TkxBitmap* Bitmap, Integer X, Integer Y, const TRect& SrcRect);

    void FillRect(const TRect& R, TkxColor Color);

    // Declared for callers of the class; they draw nothing.
    void DrawBevel(const TRect&, TkxColor, TkxColor) {}
    void DrawEdge(const TRect&, TkxColor, TkxColor) {}
    void DrawEllipse(const TRect&, TkxColor) {}
    void DrawFocusRect(const TRect&, TkxColor) {}
    void DrawLine(Integer, Integer, Integer, Integer, TkxColor) {}
    void DrawPolygon(const std::vector<TPoint>&, TkxColor) {}
    void DrawRect(const TRect&, TkxColor) {}
    void DrawRoundRect(const TRect&, Integer, TkxColor) {}
    void FillEllipse(const TRect&, TkxColor) {}
    void FillGradientRect(const TRect&, TkxColor, TkxColor, bool) {}
    void FillHalftonePolygon(const std::vector<TPoint>&, TkxColor, TkxColor) {}
    void FillHalftoneRect(const TRect&, TkxColor, TkxColor) {}
    void FillPolygon(const std::vector<TPoint>&, TkxColor) {}
    void FillRadialGradientRect(const TRect&, TkxColor, TkxColor, const TPoint&) {}
    void FillRoundRect(const TRect&, Integer, TkxColor) {}
    void MoveTo(Integer, Integer) {}
    void LineTo(Integer, Integer, TkxColor) {}
    void DrawText(const String&, const TRect&, Integer) {}
    void DrawText(const String&, Integer, Integer) {}
    void DrawVerticalText(const String&, const TRect&, Integer, bool) {}
    Integer TextWidth(const String&, Integer) { return 0; }
    Integer TextHeight(const String&) { return 0; }

    // Public state, read and set directly by the painting code.
    String FName;
    bool FAlphaBlend = false;
    bool FTransparent = false;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    void freeHandles();
    void resize(Integer AWidth, Integer AHeight, bool Zeroed);
    void reflect(Integer Divisor);
    void setOpaqueAlpha();
    bool plainRows24(TBitmap* Bmp);
    void drawOnto(TkxBitmap* Dst, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);
    template <typename F>
    void forEachTile(const TRect& DstRect, const TRect& SrcRect, F&& Draw);
    // Opaque tiles into another bitmap written row by row; false when this
    // path does not apply and the tiles are to be drawn one by one.
    bool tileRows(TkxBitmap* Dst, const TRect& DstRect, const TRect& SrcRect);

    TkxColor* FBits = nullptr;
    Integer FWidth = 0;
    Integer FHeight = 0;
    BITMAPINFO FBitmapInfo{};
    HBITMAP FHandle = nullptr;
    HDC FDC = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
};

// The live bitmap whose memory DC is DC, or null.
TkxBitmap* FindBitmapByDC(HDC DC);

// ---------------------------------------------------------------------------
// Links and lists

class TkxBitmapLink : public TPersistent {
public:
    TkxBitmapLink() = default;
    void Assign(TPersistent* Source) override;
    void SaveToStream(TStream& Stream);
    void LoadFromStream(TStream& Stream);
    bool GetAssigned() const;
    bool Assigned() const { return GetAssigned(); }
    void Draw(TkxBitmap* Bitmap, Integer X, Integer Y);
    void Draw(TCanvas* Canvas, Integer X, Integer Y);
    void CheckingMasked(const TRect& Margin);
    void CheckingMasked() { CheckingMasked(TRect{}); }

    const String& Name() const { return FName; }
    String GetName() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    Integer GetLeft() const { return FRect.Left; }
    Integer GetTop() const { return FRect.Top; }
    Integer GetRight() const { return FRect.Right; }
    Integer GetBottom() const { return FRect.Bottom; }
    void SetLeft(Integer Value) { FRect.Left = Value; }
    void SetTop(Integer Value) { FRect.Top = Value; }
    void SetRight(Integer Value) { FRect.Right = Value; }
    void SetBottom(Integer Value) { FRect.Bottom = Value; }
    Integer Left() const { return FRect.Left; }
    Integer Top() const { return FRect.Top; }
    Integer Right() const { return FRect.Right; }
    Integer Bottom() const { return FRect.Bottom; }

    TkxBitmap* FImage = nullptr;
    TRect FRect;
    String FName;
    bool FMaskedBorder = false;
    bool FMaskedAngles = false;
    bool FMasked = false;
};

// Owns its bitmaps.
class TkxBitmapList : public TList {
public:
    TkxBitmapList() = default;
    ~TkxBitmapList() override;
    Integer Add(TkxBitmap* Bitmap) { return TList::Add(Bitmap); }
    void Clear() override;
    TkxBitmap* GetImage(Integer Index) const;
    std::unique_ptr<TkxBitmapLink> GetBitmapLink(TkxBitmap* Image, const TRect& Rect);
    std::unique_ptr<TkxBitmapLink> GetBitmapLink(const String& Name, const TRect& Rect);
    std::unique_ptr<TkxBitmapLink> GetBitmapLink(const String& Name, const String& Rect);
    TkxBitmap* GetBitmapByName(const String& Name) const;
};

// ---------------------------------------------------------------------------
// Masks, blur, marker

// Mask pixels outside the mask give alpha 0.
void CreateAlphaByMask(TkxBitmap* B, TkxBitmap* Mask);
// One row of it: the first Covered of Width pixels take their alpha from the
// mask row, the rest alpha 0.
void AlphaByMaskRow(TkxColor* Row, Integer Width, const TkxColor* MaskRow, Integer Covered);
void CreateAlphaByMask2(TkxBitmap* B, TkxBitmap* Mask);
// Radius above 256 counts as 256.
void Blur(TkxBitmap* Bitmap, Integer Radius);
void DrawBlurMarker(TCanvas* Canvas, const TRect& Rect, TColor Color);

// ---------------------------------------------------------------------------
// Text helpers

void WriteString(TStream& Stream, const String& S);
String ReadString(TStream& Stream);
String GetToken(String& S);
String GetToken(String& S, const String& Separators);
// A set of delimiter characters (bytes; characters beyond 255 are never in it).
struct TkxCharSet {
    std::bitset<256> Chars;
    TkxCharSet() = default;
    explicit TkxCharSet(std::initializer_list<unsigned char> Values) {
        for (unsigned char c : Values) Chars.set(c);
    }
};
String GetToken(String& S, const TkxCharSet& Separators);
String RectToString(const TRect& R);
TRect StringToRect(const String& S);

} // namespace kx
