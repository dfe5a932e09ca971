// Painting helpers: skin images cut from a picture by nine-part and
// three-part geometry, and the masks and window regions cut with them.
#pragma once

#include <vector>

#include "platform/rtl/Object.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataNinePart.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

// ---------------------------------------------------------------------------
// Skin-image builders. Dest (and the strip bitmaps) belong to the caller;
// the builders size them. Pixels no part reaches are 0.
//
// The nine-part builders take the geometry on the skin rectangle (Skin), the
// same geometry placed on the new image (New, most often Skin.Place(...))
// and the stretch rules; the forms that spell out every point and rule hand
// over to them.

void CreateSkinImage(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Dest, TBitmap* Picture,
                     const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool FillClient,
                     const TkxStretchRules& Rules);
// Open on the right: no right edge or right corners; the top and bottom
// edges and the client run to the image's right end.
void CreateSkinImage2(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Dest,
                      TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool FillClient,
                      const TkxStretchRules& Rules);
// The four border strips of the nine-part image (the middle's rules unused).
void CreateSkinBorderImages(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* LeftImage,
                            TBitmap* TopImage, TBitmap* RightImage, TBitmap* BottomImage, TBitmap* Picture,
                            const TRect& SkinRect, Integer NewWidth, Integer NewHeight, const TkxStretchRules& Rules);

void CreateSkinImage(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                     const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                     const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Dest,
                     TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool FillClient,
                     bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool StretchEffect,
                     TkxStretchType StretchType);
void CreateSkinImageBS(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                       const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                       const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Dest,
                       TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool FillClient,
                       bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool StretchEffect,
                       TkxStretchType StretchType);
void CreateSkinImage2(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                      const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                      const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Dest,
                      TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool FillClient,
                      bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch, bool StretchEffect,
                      TkxStretchType StretchType);
// A nine-part image at Dest's current size whose corner points are the
// corners of ClRect: borders keep their width, the middle parts stretch.
void CreateStretchImage(TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect, const TRect& ClRect, bool FillClient);

// Three-part images: Dest becomes NewWidth wide and as high as SkinRect
// (NewHeight unused).
void CreateHSkinImage(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                      Integer NewWidth, Integer NewHeight, bool StretchMiddle);
// No right end; the middle runs to Dest's right edge.
void CreateHSkinImage2(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture,
                       const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool StretchMiddle);
// No ends; the middle fills the whole width.
void CreateHSkinImage3(Integer LeftOffset, Integer RightOffset, TBitmap* Dest, TBitmap* Picture,
                       const TRect& SkinRect, Integer NewWidth, Integer NewHeight, bool StretchMiddle);
// Dest becomes as wide as SkinRect and NewHeight high (NewWidth unused).
void CreateVSkinImage(Integer TopOffset, Integer BottomOffset, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                      Integer NewWidth, Integer NewHeight, bool StretchMiddle);

// A background filled from the client part alone.
void CreateSkinBG(const TRect& ClRect, const TRect& NewClRect, TBitmap* Dest, TBitmap* Picture, const TRect& SkinRect,
                  Integer NewWidth, Integer NewHeight, bool StretchEffect, TkxStretchType StretchType);

// The four border strips of the nine-part image.
void CreateSkinBorderImages(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                            const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                            const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect,
                            TBitmap* LeftImage, TBitmap* TopImage, TBitmap* RightImage, TBitmap* BottomImage,
                            TBitmap* Picture, const TRect& SkinRect, Integer NewWidth, Integer NewHeight,
                            bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch);

// Glyph GlyphNum (from 1) of a strip of NumGlyphs, drawn with the colour of
// the cell's lower-left pixel transparent.
void DrawGlyph(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Glyph, Integer NumGlyphs, Integer GlyphNum);

// ---------------------------------------------------------------------------
// Masks and regions. In a mask, black pixels are inside.

// A 24-bit top-down copy of a bitmap's pixels with a row table.
class TFBitmap : public TObject {
public:
    // Raises EInvalidGraphic when HBmp is not a bitmap or the copy cannot be made.
    explicit TFBitmap(HBITMAP HBmp);
    ~TFBitmap() override;

    Byte* Bits = nullptr;
    std::vector<Byte*> Pixels;
    Integer Gap = 0;
    Integer RowInc = 0;
    Integer Size = 0;
    Integer Width = 0;
    Integer Height = 0;
    HBITMAP Handle = nullptr;
    HDC hDC = nullptr;
    BITMAPINFO bmInfo{};
    BITMAPINFOHEADER bmHeader{};

private:
    void Initialize();
};

// The runs of black pixels of a mask, row by row: read once, they give the
// mask's region and the regions of the strips copied from it, whatever the
// size they are copied to.
struct TkxMaskRuns {
    Integer Width = 0, Height = 0;
    // Row y's runs, left to right, as rectangles one pixel high:
    // Runs[RowStart[y]] .. Runs[RowStart[y + 1] - 1].
    std::vector<RECT> Runs;
    std::vector<size_t> RowStart;
    // How many rows from y on have row y's runs (at least 1): a strip cut
    // from rows that repeat is cut once for all of them. Runs filled by
    // hand may leave it empty.
    std::vector<Integer> SameRows;
    // Nothing for a null or empty mask.
    static TkxMaskRuns Of(TBitmap* Mask);
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Fills RgnData with a block from std::malloc (the caller frees it with
// std::free): the RGNDATA of one rectangle per run of black pixels per row,
// offset by X, Y. Returns its size in bytes; 0 (RgnData untouched) for an
// empty mask.
Integer CreateRgnFromBmp(TBitmap* Mask, Integer X, Integer Y, RGNDATA*& RgnData);
// The region of the whole mask; null for an empty mask.
void CreateSkinSimplyRegion(HRGN& Rgn, TBitmap* Mask);
// The four mask strips of the nine-part geometry, tiled (never stretched).
void CreateSkinMask(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Mask, TBitmap* TopImage,
                    TBitmap* LeftImage, TBitmap* RightImage, TBitmap* BottomImage, Integer NewWidth);
void CreateSkinMask(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                    const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                    const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Mask,
                    TBitmap* TopImage, TBitmap* LeftImage, TBitmap* RightImage, TBitmap* BottomImage,
                    Integer NewWidth, Integer NewHeight);
// New.ClRect (unless null) with the black pixels of the four mask strips
// around it: the strips' region cut from Runs (the runs of Mask), or from
// the strips drawn when a piece is stretched or read from outside the mask.
// Never null; the caller owns it.
HRGN CreateSkinMaskRegion(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Mask,
                          const TkxMaskRuns& Runs, Integer NewWidth);
// The window region of the nine-part image; the caller owns it. Null when
// the new size is smaller than the corners or NewClRect is the null rectangle.
void CreateSkinRegion(HRGN& Rgn, const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Mask,
                      Integer NewWidth);
void CreateSkinRegion(HRGN& Rgn, const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                      const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                      const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Mask,
                      Integer NewWidth, Integer NewHeight);

} // namespace kx
