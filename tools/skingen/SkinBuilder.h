// The generator's view of the skin it fills: pictures added under file
// names, records added to the lists. One Add... function per record family.
#pragma once

#include <memory>

#include "skindata/SkinData.h"
#include "tools/skingen/SkinPaint.h"

namespace kx::skingen {

class TSkinBuilder {
public:
    explicit TSkinBuilder(TkxSkinData& SD) : FSD(SD) {}

    // A new opaque picture of the given size, filled with Color.
    static std::unique_ptr<TkxBitmap> NewPicture(Integer Width, Integer Height, TkxColor Color);
    // Stores B as a 24-bit picture named Name; returns its index.
    Integer AddPicture(const String& Name, TkxBitmap& B);
    // Stores B as one of the skin's main pictures (frame, mask...) under Name.
    static void SetMainPicture(TBitmap& Target, String& TargetName, const String& Name, TkxBitmap& B);

    template <class R> R& AddControl(const String& Name) {
        auto r = std::make_unique<R>(Name);
        R& ref = *r;
        FSD.CtrlList.push_back(std::move(r));
        return ref;
    }
    template <class R> R& AddObject(const String& Name) {
        auto r = std::make_unique<R>(Name);
        R& ref = *r;
        FSD.ObjectList.push_back(std::move(r));
        return ref;
    }

    TkxSkinData& SD() { return FSD; }

private:
    TkxSkinData& FSD;
};

// Nine-part geometry of SkinRect with corners and borders Edge pixels thick;
// every edge stretches, the client stretches both ways. Any record with a
// skin rectangle, a nine-part geometry and stretch rules (the tab record has
// them outside the custom-control record).
template <class R>
void SetNinePart(R& Rec, TRect SkinRect, Integer Edge) {
    Rec.SkinRect = SkinRect;
    static_cast<TkxNinePartGeometry&>(Rec) = TkxNinePartGeometry::Border(SkinRect.Width(), SkinRect.Height(), Edge);
    static_cast<TkxStretchRules&>(Rec) = TkxStretchRules::Stretched();
}

// Three-part geometry: fixed ends of Edge pixels left and right (Horizontal)
// or top and bottom, the middle stretched.
void SetThreePart(TkxDataSkinCustomControl& R, TRect SkinRect, Integer Edge, bool Horizontal);

void AddButtons(TSkinBuilder& B);
// The form frame's picture: its size, caption and border widths, the corner
// radius, the face and the edge colours of the active and inactive frame.
struct TFrameShape {
    Integer Width, Height, CaptionHeight, Border, Radius;
    TkxColor Face, ActiveEdge, InactiveEdge;
    // A status strip above the bottom border that carries the frame
    // objects (0: none); the layered glow then also sizes the form.
    Integer StatusHeight = 0;
};
// In the palette in use.
TFrameShape LightFrame();
TFrameShape DarkFrame();
void AddFrame(TSkinBuilder& B, const TFrameShape& Shape);
// The frame objects of the status strip: their idle looks painted into the
// frame picture F, and their records with their other looks.
void PaintFrameObjects(TkxBitmap& F, const TFrameShape& Shape);
void AddFrameObjects(TSkinBuilder& B, const TFrameShape& Shape);
void AddControls(TSkinBuilder& B);
// The control bar's and cool bar's record.
void AddBars(TSkinBuilder& B);
void AddSlider(TSkinBuilder& B);
// The frame strips of the extended controls.
void AddExControls(TSkinBuilder& B);
void AddColors(TSkinBuilder& B);

} // namespace kx::skingen
