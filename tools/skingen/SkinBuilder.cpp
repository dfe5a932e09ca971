/*
 * Helpers with which the skin generator puts pictures and control records into a skin data.
 * Pictures are painted as TkxBitmap and stored as 24-bit copies, either as a main picture or in
 * the numbered list.
 */
#include "tools/skingen/SkinBuilder.h"

#include "platform/graphics/Graphics.h"

namespace kx::skingen {

std::unique_ptr<TkxBitmap> TSkinBuilder::NewPicture(Integer Width, Integer Height, TkxColor Color) {
    auto b = std::make_unique<TkxBitmap>();
    b->SetSize(Width, Height);
    b->Clear(Color);
    return b;
}

namespace {
void storeOpaque(TBitmap& Target, TkxBitmap& B) {
    Target.Assign(&B);
    Target.SetPixelFormat(pf24bit);
}
} // namespace

void TSkinBuilder::SetMainPicture(TBitmap& Target, String& TargetName, const String& Name, TkxBitmap& B) {
    storeOpaque(Target, B);
    TargetName = Name;
}

// Name and picture are added together so that both lists keep the same index. The index is
// returned for records to refer to; in an empty list it is 0.
Integer TSkinBuilder::AddPicture(const String& Name, TkxBitmap& B) {
    auto p = std::make_unique<TBitmap>();
    storeOpaque(*p, B);
    FSD.FActivePicturesNames->Add(Name);
    FSD.FActivePictures.push_back(std::move(p));
    return FSD.ActivePictureCount() - 1;
}

// For a horizontal 60 x 20 picture with Edge 5 the points are (5, 0) and (55, 0), and the inner
// rectangle is (5, 5, 55, 15).
void SetThreePart(TkxDataSkinCustomControl& R, TRect SkinRect, Integer Edge, bool Horizontal) {
    const Integer w = SkinRect.Width(), h = SkinRect.Height();
    R.SkinRect = SkinRect;
    // Only the end's point is set: RBPoint zero tells the controls it is three-part.
    static_cast<TkxNinePartGeometry&>(R) = {Horizontal ? Point(Edge, 0) : Point(0, Edge),
                                            Horizontal ? Point(w - Edge, 0) : Point(0, 0),
                                            Horizontal ? Point(0, 0) : Point(0, h - Edge),
                                            Point(0, 0),
                                            Rect(Edge, Edge, w - Edge, h - Edge)};
    static_cast<TkxStretchRules&>(R) = {false, false, false, false, true, kxstFull};
}

} // namespace kx::skingen
