// One painter for the pressable and framed elements of every layer: the
// controls, the menus and the form's frame objects ask it for an element's
// look instead of each keeping its own copy of the built-in colours and its
// own nine-part build.
//
// An element's paint works out the element's state (FaceState(Pressed,
// Hot), pressed winning over hot) and calls the entry of its kind with its
// record, or none, and its rectangle. With a record whose picture the skin
// has, the entry draws the record's nine parts cut from the state's
// rectangle; otherwise it draws the built-in look, a one-pixel frame around
// a fill:
//
//   element        record rectangle by state               built-in look (frame / fill) by state
//                  idle      hot         pressed            idle                 hot                    pressed
//   Face           SkinRect  ActiveSkin  DownSkin           clBtnShadow/BtnFace  HotFrame/Hot           HotFrame/Down
//   ScrollPart     as Face                                  as Face
//   CaptionButton  -                                        no frame/BtnFace     HotFrame/Hot           HotFrame/Down
//   Tab            -                                        no frame/BtnFace     no frame/Hot           no frame/Down
//   MenuItem       -                                        no frame/Window      no frame/Hot           no frame/Hot
//   Frame          -                                        the given frame around the given fill
//   Arrow, Mark    -                                        the glyph in the given colour
//
// A record rectangle that is empty falls back along the row to the left
// (pressed to hot, hot to idle), so a record with only a normal look still
// draws every state. HotFrame, Hot and Down are kxDefFrameHotColor,
// kxDefHotColor and kxDefDownColor.
//
// The nine-part builds are kept, keyed by the skin's look serial, the
// record, the picture, the source rectangle and the size, so that an
// element painted again in the same state and size takes the image built
// the first time, and equal elements share one image; a skin change gives
// the skin a new serial, and the images of the old skin are let go at once
// (as they are when the skin data is freed), never taken again.
//
//   const TkxFaceState s = FaceState(FDown && FMouseIn, FMouseIn);
//   SkinRenderer().Face(C, SD, record, s, Rect(0, 0, Width(), Height()));
//   SkinRenderer().CaptionButton(C, s, r);                                // built in only
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataNinePart.h"

namespace kx {

class TkxSkinData;
class TkxDataSkinButtonControl;

// The three fixed colours of the built-in look (0x00BBGGRR).
constexpr TColor kxDefFrameHotColor = 0xB76B3B;
constexpr TColor kxDefHotColor = 0xF3D4C1;
constexpr TColor kxDefDownColor = 0xE4BCA2;

enum TkxFaceState { kxfsIdle, kxfsHot, kxfsPressed };

inline TkxFaceState FaceState(bool Pressed, bool Hot) { return Pressed ? kxfsPressed : Hot ? kxfsHot : kxfsIdle; }

struct TkxFaceColors {
    TColor Frame;
    TColor Fill;
};

TkxFaceColors BuiltInFaceColors(TkxFaceState State, TColor IdleFrame = clBtnShadow, TColor IdleFill = clBtnFace);

// R of C framed and filled in the colours of State. The brush is left solid,
// in the fill colour.
void DrawBuiltInFace(TCanvas* C, const TRect& R, TkxFaceState State, TColor IdleFrame = clBtnShadow,
                     TColor IdleFill = clBtnFace);

// The check box's check and radio marks, and the menus' radio dot.
enum TkxMarkKind { kxmkCheck, kxmkRadio, kxmkDot };

class TkxSkinRenderer {
public:
    TkxSkinRenderer();
    ~TkxSkinRenderer();
    TkxSkinRenderer(const TkxSkinRenderer&) = delete;
    TkxSkinRenderer& operator=(const TkxSkinRenderer&) = delete;

    // A pressable element: Rec's nine parts from SD's picture, else the
    // built-in face in IdleFrame and IdleFill while idle.
    void Face(TCanvas* C, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec, TkxFaceState State,
              const TRect& R, TColor IdleFrame = clBtnShadow, TColor IdleFill = clBtnFace);
    // Rec's nine parts alone: false (nothing drawn) when SD has no picture
    // for Rec or R is empty, for the elements whose fallback is not the face.
    bool SkinFace(TCanvas* C, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec, TkxFaceState State,
                  const TRect& R);
    // The same look as an image of W x H in Dest, for an element that draws
    // its glyph or caption on the face before it is shown; false (Dest
    // untouched) as SkinFace.
    bool SkinFaceImage(TBitmap* Dest, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec,
                       TkxFaceState State, Integer W, Integer H);
    // A scroll bar's arrow button or thumb.
    void ScrollPart(TCanvas* C, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec, TkxFaceState State,
                    const TRect& R) {
        Face(C, SD, Rec, State, R);
    }
    // A button of the built-in frame and bars: flat while idle.
    void CaptionButton(TCanvas* C, TkxFaceState State, const TRect& R);
    // A built-in tab (or a bar's small button beside the tabs): filled, never framed.
    void Tab(TCanvas* C, TkxFaceState State, const TRect& R);
    // A built-in menu item's background: the window colour, the hot fill
    // while hot or pressed.
    void MenuItem(TCanvas* C, TkxFaceState State, const TRect& R);
    // A built-in window or box: Frame around Fill.
    void Frame(TCanvas* C, const TRect& R, TColor Frame = clBtnShadow, TColor Fill = clWindow);
    // An arrow (codes as DrawArrowImage's) in Color in R.
    void Arrow(TCanvas* C, const TRect& R, TColor Color, Integer Code);
    // A mark from (X, Y): the glyphs of DrawCheckImage and DrawRadioImage,
    // or a filled dot of 6 x 6.
    void Mark(TCanvas* C, TkxMarkKind Kind, Integer X, Integer Y, TColor Color);

    // The source rectangle of Rec for State, by the state table.
    static TRect StateRect(const TkxDataSkinButtonControl& Rec, TkxFaceState State);

    // The nine-part image of W x H cut from Src of Picture, Geometry placed
    // for the size from SkinRect (the record's rectangle, whichever state's
    // Src the pixels come from), built once per key and kept; null when
    // there is nothing to build. The image belongs to the renderer and lives
    // until the cache drops it: draw it or copy it, never keep or draw on it.
    const TBitmap* NinePart(const TkxSkinData* SD, const TkxNinePartGeometry& Geometry, const TkxStretchRules& Rules,
                            const void* Rec, TBitmap* Picture, const TRect& SkinRect, const TRect& Src, Integer W,
                            Integer H) {
        return PlacedNinePart(SD, Geometry, Geometry.Place(SkinRect, W, H), Rules, Rec, Picture, Src, W, H);
    }
    // The same with Geometry already placed on W x H (Placed), as a control
    // keeps it for its size.
    const TBitmap* PlacedNinePart(const TkxSkinData* SD, const TkxNinePartGeometry& Geometry,
                                  const TkxNinePartGeometry& Placed, const TkxStretchRules& Rules, const void* Rec,
                                  TBitmap* Picture, const TRect& Src, Integer W, Integer H);
    // The three-part image of Src for W x H, across (CreateHSkinImage's) or
    // down (CreateVSkinImage's): the ends Lead and Trail pixels long kept,
    // the middle stretched when Stretch is set, else tiled; kept as the
    // nine-part images are.
    const TBitmap* ThreePart(const TkxSkinData* SD, const void* Rec, TBitmap* Picture, const TRect& Src, bool Across,
                             Integer Lead, Integer Trail, bool Stretch, Integer W, Integer H);

    // How many nine-part images this renderer has built, how many it holds
    // and their pixels' bytes, for the tests of the cache.
    size_t Builds() const { return FBuilds; }
    size_t CachedImages() const { return FOrder.size(); }
    size_t CachedBytes() const { return FBytes; }
    void ClearCache();
    // Lets go of the images built for the look Serial of a skin.
    void ForgetLook(uint64_t Serial);

    // The most images and pixel bytes kept; the image used longest ago goes
    // first. An image larger than the whole budget is kept alone.
    static constexpr size_t MaxCachedImages = 96;
    static constexpr size_t MaxCachedBytes = size_t{32} << 20;

private:
    enum TKind { kNinePart, kAcross, kDown };
    struct TKey {
        TKind Kind = kNinePart;
        uint64_t Serial = 0;
        const TkxSkinData* SD = nullptr;
        const void* Rec = nullptr;
        const TBitmap* Picture = nullptr;
        TkxNinePartGeometry Geometry;
        TkxNinePartGeometry Placed;
        TkxStretchRules Rules;
        TRect Src{};
        Integer W = 0;
        Integer H = 0;
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        size_t operator()(const TKey& K) const;
    };
    struct TEntry {
        TKey Key;
        TBitmap Image;
    };
    void dropOldest();
    // The image of Key, built by Build into its bitmap when not kept.
    template <class TBuild>
    const TBitmap* image(const TKey& Key, TBuild Build);

    std::list<TEntry> FOrder; // used longest ago first
    std::unordered_map<TKey, std::list<TEntry>::iterator, TKeyHash> FIndex;
    size_t FBytes = 0;
    size_t FBuilds = 0;
};

// The renderer the library's elements paint through.
TkxSkinRenderer& SkinRenderer();

} // namespace kx
