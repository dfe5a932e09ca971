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

Integer TSkinBuilder::AddPicture(const String& Name, TkxBitmap& B) {
    auto p = std::make_unique<TBitmap>();
    storeOpaque(*p, B);
    FSD.FActivePicturesNames->Add(Name);
    FSD.FActivePictures.push_back(std::move(p));
    return FSD.ActivePictureCount() - 1;
}

void SetThreePart(TkxDataSkinCustomControl& R, TRect SkinRect, Integer Edge, bool Horizontal) {
    const Integer w = SkinRect.Width(), h = SkinRect.Height();
    R.SkinRect = SkinRect;
    R.LTPoint = Horizontal ? Point(Edge, 0) : Point(0, Edge);
    R.RTPoint = Horizontal ? Point(w - Edge, 0) : Point(0, 0);
    R.LBPoint = Horizontal ? Point(0, 0) : Point(0, h - Edge);
    R.RBPoint = Point(0, 0);
    R.ClRect = Rect(Edge, Edge, w - Edge, h - Edge);
    R.LeftStretch = R.TopStretch = R.RightStretch = R.BottomStretch = false;
    R.StretchEffect = true;
    R.StretchType = kxstFull;
}

} // namespace kx::skingen
