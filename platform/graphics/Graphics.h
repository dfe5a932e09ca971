// The class library's drawing classes: pens, brushes and fonts realised into
// device contexts by a canvas, the abstract graphic with its file formats,
// pictures and bitmaps.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/Properties.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/RawImage.h"
#include "platform/rtl/Streams.h"

namespace kx {

class TCanvas;
class TBitmap;
class TGraphic;

// ---------------------------------------------------------------------------
// Pens, brushes, fonts

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
KX_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
KX_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed);
using TFontCharset = Byte;
using TFontName = String;

// A pen, brush or font: a description whose GDI object is made when first
// asked for and remade after a change. The object owns that handle.
class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;
    // Canvases listen here; OnChange is left to users.
    TNotifyEvent OnInternalChange;

protected:
    virtual void Changed();
};

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    ~TPen() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    Integer Width() const { return width_; }
    void SetWidth(Integer Value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode Value);
    HPEN Handle();
    // Takes ownership of a pen made elsewhere and adopts its description.
    void SetHandle(HPEN Value);

private:
    void changeHandle();
    TColor color_ = clBlack;
    Integer width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
    HPEN handle_ = nullptr;
};

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    ~TBrush() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    // Setting a colour on a clear brush makes it solid, as the class library does.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap, not owned; the brush copies nothing from it until realised.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* Value);
    HBRUSH Handle();

private:
    void changeHandle();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
    HBRUSH handle_ = nullptr;
    bool stock_ = false;
};

class TFont : public TGraphicsObject {
public:
    TFont() = default;
    ~TFont() override;
    void Assign(TPersistent* Source) override;

    const TFontName& Name() const { return name_; }
    void SetName(const TFontName& Value);
    // Negative: character height; positive: cell height, in pixels.
    Integer Height() const { return height_; }
    void SetHeight(Integer Value);
    // Points at PixelsPerInch: Size = -MulDiv(Height, 72, PixelsPerInch).
    Integer Size() const;
    void SetSize(Integer Value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TFontCharset CharSet() const { return charset_; }
    void SetCharSet(TFontCharset Value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch Value);
    // Tenths of a degree, counter-clockwise.
    Integer Orientation() const { return orientation_; }
    void SetOrientation(Integer Value);
    Integer PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(Integer Value) { pixelsPerInch_ = Value; }
    HFONT Handle();
    // Takes ownership of a font made elsewhere and adopts its LOGFONT.
    void SetHandle(HFONT Value);
    LOGFONT LogFont() const;

private:
    void changeHandle();
    TFontName name_ = "Tahoma";
    Integer height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    Integer orientation_ = 0;
    Integer pixelsPerInch_ = 96;
    HFONT handle_ = nullptr;
};

// ---------------------------------------------------------------------------
// Canvas

enum TCanvasState { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasStates = TSet<TCanvasState>;

using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

enum TTextFormats {
    tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
    tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
    tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak,
    tfPrefixOnly, tfTabStop, tfWordEllipsis, tfComposited
};
using TTextFormat = TSet<TTextFormats>;
// The DT_ flags a text format stands for.
UINT TextFormatFlags(TTextFormat Format);

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The device context drawn into; a canvas without one asks CreateHandle
    // and raises EInvalidOperation when it still has none.
    HDC Handle();
    // Binds an existing DC (not owned) or, with 0, unbinds after restoring
    // the DC's stock objects.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return handle_ != nullptr; }

    TPen* Pen() { return pen_.get(); }
    TBrush* Brush() { return brush_.get(); }
    TFont* Font() { return font_.get(); }
    void SetPen(TPen* Value) { pen_->Assign(Value); }
    void SetBrush(TBrush* Value) { brush_->Assign(Value); }
    void SetFont(TFont* Value) { font_->Assign(Value); }

    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode Value) { copyMode_ = Value; }
    TPoint PenPos();
    void SetPenPos(const TPoint& Value) { MoveTo(Value.X, Value.Y); }
    TColor Pixels(Integer X, Integer Y);
    void SetPixels(Integer X, Integer Y, TColor Value);
    TRect ClipRect();
    TCanvasStates State() const { return state_; }

    void MoveTo(Integer X, Integer Y);
    void LineTo(Integer X, Integer Y);
    void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Polygon(const TPoint* Points, Integer Count);
    void Polyline(const TPoint* Points, Integer Count);
    void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), static_cast<Integer>(Points.size())); }
    void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), static_cast<Integer>(Points.size())); }
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    void DrawFocusRect(const TRect& Rect);

    // Draws the graphic at its own size; transparent graphics leave their
    // transparent pixels untouched.
    void Draw(Integer X, Integer Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    // Copies (stretching when the sizes differ) a rectangle of another canvas with CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Draws Source of the bitmap into Dest with the pixels of Color replaced by the brush.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    // Text at X, Y with the font; the background is filled unless the brush
    // is clear. PenPos moves to the end of the text.
    void TextOut(Integer X, Integer Y, const String& Text);
    // Text at X, Y clipped to Rect (filled first unless the brush is clear).
    void TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text);
    // Laid-out text (DrawText); with tfCalcRect only measures into Rect.
    void TextRect(TRect& Rect, String& Text, TTextFormat TextFormat);
    void TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat);
    TSize TextExtent(const String& Text);
    Integer TextWidth(const String& Text) { return TextExtent(Text).cx; }
    Integer TextHeight(const String& Text) { return TextExtent(Text).cy; }

    void Refresh();
    // A single-thread counter, kept for code that brackets drawing with it.
    void Lock() { ++lockCount_; }
    void Unlock() { if (lockCount_ > 0) --lockCount_; }
    bool TryLock() { Lock(); return true; }
    Integer LockCount() const { return lockCount_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    virtual void Changing();
    virtual void Changed();

    // Makes sure the handle and the listed objects are selected.
    void RequiredState(TCanvasStates ReqState);

protected:
    // Called when a handle is needed and none is bound.
    virtual void CreateHandle() {}
    void DeselectHandles();

private:
    void penChanged();
    void brushChanged();
    void fontChanged();
    HDC handle_ = nullptr;
    TCanvasStates state_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TFont> font_;
    TCopyMode copyMode_ = cmSrcCopy;
    Integer lockCount_ = 0;
};

// ---------------------------------------------------------------------------
// Graphics and pictures

class TGraphic : public TPersistent {
public:
    TGraphic() = default;

    virtual Integer Width() const = 0;
    virtual Integer Height() const = 0;
    virtual void SetWidth(Integer Value) { SetSize(Value, Height()); }
    virtual void SetHeight(Integer Value) { SetSize(Width(), Value); }
    virtual void SetSize(Integer AWidth, Integer AHeight) = 0;
    virtual bool Empty() const = 0;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return modified_; }
    void SetModified(bool Value);

    // Files and streams hold the graphic's own format. Bad data raises
    // EInvalidGraphic (or EReadError for a short stream).
    virtual void LoadFromFile(const String& FileName);
    virtual void SaveToFile(const String& FileName);
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    void LoadFromStream(TStream* Stream) { LoadFromStream(*Stream); }
    void SaveToStream(TStream* Stream) { SaveToStream(*Stream); }

    // Draws the graphic stretched into Rect of the canvas.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    // A new, empty graphic of the same class (pictures keep copies with it).
    virtual TGraphic* NewInstance() const { return nullptr; }

    TNotifyEvent OnChange;

protected:
    friend class TPicture;
    virtual void Changed();
    // Form files store a graphic as the binary property "Data": its file
    // image (bitmaps put a 4-byte length before theirs).
    void DefineProperties(TFiler& Filer) override;
    virtual void ReadData(TStream& Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream& Stream) { SaveToStream(Stream); }
    bool transparent_ = false;
    bool modified_ = false;
};

using TGraphicFactory = std::function<TGraphic*()>;

// File formats by extension (without the dot, any case): the formats of this
// layer are registered from the start.
void RegisterFileFormat(const String& Extension, const String& Description, TGraphicFactory Factory);
// A new, empty graphic for the extension; null when none is registered.
TGraphic* CreateGraphicForExtension(const String& Extension);
// Graphic classes by class name, as pictures in form files name them.
void RegisterGraphicClass(const String& ClassName, TGraphicFactory Factory);
TGraphic* CreateGraphicOfClass(const String& ClassName);

class TPicture : public TPersistent {
public:
    TPicture() = default;
    ~TPicture() override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // Keeps a copy of Value (a graphic of the same class, assigned), or none.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap, replacing any other kind by an empty bitmap.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);
    Integer Width() const;
    Integer Height() const;

    // The format comes from the file name's extension; unknown extensions
    // raise EInvalidGraphic.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    // "Data": the graphic's class name as a short string, then its data.
    void DefineProperties(TFiler& Filer) override;

private:
    void setOwned(std::unique_ptr<TGraphic> g);
    void changed();
    std::unique_ptr<TGraphic> graphic_;
};

// ---------------------------------------------------------------------------
// Bitmaps

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType { bmDIB, bmDDB };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmapCanvas;

// A device-independent bitmap section, rows bottom-up as the class library
// makes them (ScanLine(0) is still the top row). bmDDB bitmaps are kept as
// 32-bit sections too: the screen is 32 bits deep.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(Integer AWidth, Integer AHeight);
    ~TBitmap() override;

    void Assign(TPersistent* Source) override;

    Integer Width() const override { return width_; }
    Integer Height() const override { return height_; }
    void SetSize(Integer AWidth, Integer AHeight) override;
    // The size for a picture the caller is about to cover whole: a new size
    // keeps neither the old pixels nor whitens the new ones (they are black),
    // which saves a pass over every pixel; the same size keeps the pixels.
    void SetSizeToOverwrite(Integer AWidth, Integer AHeight);
    bool Empty() const override { return width_ == 0 || height_ == 0; }

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Converts the pixels to the new depth (palettes: black and white, the
    // 16 VGA colours, a 256-colour cube with greys).
    void SetPixelFormat(TPixelFormat Value);
    TBitmapHandleType HandleType() const { return handleType_; }
    void SetHandleType(TBitmapHandleType Value) { handleType_ = Value; }
    bool Monochrome() const { return pixelFormat_ == pf1bit; }
    void SetMonochrome(bool Value);

    // The bitmap's HBITMAP (made when needed for a non-empty bitmap; 0 when empty).
    HBITMAP Handle() const { return handle_; }
    // Takes ownership of a bitmap made elsewhere (copied into a section when it is not one).
    void SetHandle(HBITMAP Value);
    // Gives the handle to the caller, who must delete it; the bitmap becomes empty.
    HBITMAP ReleaseHandle();
    HPALETTE Palette();

    // A canvas drawing into the bitmap, made on first use.
    TCanvas* Canvas();
    bool HandleAllocated() const { return handle_ != nullptr; }

    // Raises EInvalidGraphicOperation for a row outside 0 .. Height - 1.
    void* ScanLine(Integer Row);
    Integer BytesPerScanLine() const;

    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode Value);
    // tmAuto: the colour of the lower-left pixel; tmFixed: the colour set.
    TColor TransparentColor();
    // Setting a colour switches to tmFixed; clDefault switches back to tmAuto.
    void SetTransparentColor(TColor Value);

    // A monochrome mask (1 where the transparent colour is), kept by the bitmap.
    HBITMAP MaskHandle();
    // Turns the bitmap into its own mask for the colour: black image, white where the colour was.
    void Mask(TColor TransparentColor);

    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    using TGraphic::LoadFromStream;
    using TGraphic::SaveToStream;
    // Loads a bitmap or PNG image registered under the name (any case);
    // raises EResNotFound when there is none.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);

    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    TGraphic* NewInstance() const override { return new TBitmap; }
    void Dormant() {}
    void FreeImage() {}

    // The pixels as ARGB (32-bit sections give their bytes as they are).
    TRawImage ToRaw();
    // Replaces the image with the raw picture, keeping palettised sources at
    // their depth and others at 24 or 32 bits (32 when the source has alpha or is 32-bit).
    void FromRaw(const TRawImage& Raw);

protected:
    void Changed() override;
    void ReadData(TStream& Stream) override;
    void WriteData(TStream& Stream) override;

private:
    friend class TBitmapCanvas;
    void freeContext();
    void freeHandle();
    void freeMask();
    void createSection(Integer AWidth, Integer AHeight, TPixelFormat Format, const std::vector<RGBQUAD>* Colors);
    void copyFrom(TBitmap& Source);
    Integer bitsPerPixel() const;
    Byte* row(Integer y) const;
    void readRow(Integer y, uint32_t* out) const;
    void writeRow(Integer y, const uint32_t* in, Integer count);

    Integer width_ = 0;
    Integer height_ = 0;
    TPixelFormat pixelFormat_ = pfDevice;
    TBitmapHandleType handleType_ = bmDIB;
    HBITMAP handle_ = nullptr;
    Byte* bits_ = nullptr;
    bool topDown_ = false; // only for adopted handles
    std::vector<RGBQUAD> colors_;
    std::unordered_map<uint32_t, Byte> nearest_; // palette index of each colour written, for this palette
    HPALETTE palette_ = nullptr;
    HBITMAP mask_ = nullptr;
    bool maskValid_ = false;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
    std::unique_ptr<TBitmapCanvas> canvas_;
};

// A canvas over a bitmap: the memory DC is made on demand and released when
// the bitmap's handle changes.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* ABitmap) : bitmap_(ABitmap) {}
    ~TBitmapCanvas() override;
    void FreeContext();

protected:
    void CreateHandle() override;

private:
    TBitmap* bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HPALETTE oldPalette_ = nullptr;
};

// Draws an ARGB picture (straight alpha) stretched into Rect of the canvas
// with per-pixel alpha.
void DrawRawAlpha(TCanvas* ACanvas, const TRect& Rect, const TRawImage& Raw);

// A premultiplied 32-bit copy of a straight-alpha picture in a memory DC,
// kept for drawing the same picture again and again.
class TAlphaDrawCache {
public:
    TAlphaDrawCache() = default;
    TAlphaDrawCache(const TAlphaDrawCache&) = delete;
    TAlphaDrawCache& operator=(const TAlphaDrawCache&) = delete;
    ~TAlphaDrawCache() { Invalidate(); }
    bool Valid() const { return dc_ != nullptr; }
    void Invalidate();
    void Build(const TRawImage& Raw);
    void Draw(TCanvas* ACanvas, const TRect& Rect);

private:
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    Integer width_ = 0;
    Integer height_ = 0;
};

} // namespace kx
