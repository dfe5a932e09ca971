// The one painter of the elements' looks, and its cache of nine-part images.
#include "graphics/SkinRenderer.h"

#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "skindata/SkinData.h"
#include "system/KXUtilsSystem.h"

namespace kx {

TkxFaceColors BuiltInFaceColors(TkxFaceState State, TColor IdleFrame, TColor IdleFill) {
    switch (State) {
    case kxfsPressed: return {kxDefFrameHotColor, kxDefDownColor};
    case kxfsHot: return {kxDefFrameHotColor, kxDefHotColor};
    case kxfsIdle: break;
    }
    return {IdleFrame, IdleFill};
}

void DrawBuiltInFace(TCanvas* C, const TRect& R, TkxFaceState State, TColor IdleFrame, TColor IdleFill) {
    const TkxFaceColors colors = BuiltInFaceColors(State, IdleFrame, IdleFill);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(colors.Frame);
    C->FrameRect(R);
    C->Brush()->SetColor(colors.Fill);
    C->FillRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
}

namespace {

bool nonEmpty(const TRect& R) { return RectWidth(R) > 0 && RectHeight(R) > 0; }

void fill(TCanvas* C, const TRect& R, TColor Color) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}

TBitmap* pictureOf(const TkxSkinData* SD, Integer Index) {
    TBitmap* b = SD ? SD->ActivePicture(Index) : nullptr;
    return b && !b->Empty() ? b : nullptr;
}

} // namespace

struct TkxSkinRenderer::TEntry {
    uint64_t Serial = 0;
    const TkxSkinData* SD = nullptr;
    const void* Rec = nullptr;
    const TBitmap* Picture = nullptr;
    TkxNinePartGeometry Geometry;
    TkxStretchRules Rules;
    TRect SkinRect{};
    TRect Src{};
    Integer W = 0;
    Integer H = 0;
    TBitmap Image;

    bool Is(uint64_t S, const TkxSkinData* D, const void* R, const TBitmap* P, const TkxNinePartGeometry& G,
            const TkxStretchRules& Ru, const TRect& Sk, const TRect& Sr, Integer Wi, Integer He) const {
        return Serial == S && SD == D && Rec == R && Picture == P && Geometry == G && Rules == Ru &&
               SkinRect == Sk && Src == Sr && W == Wi && H == He;
    }
};

TkxSkinRenderer::TkxSkinRenderer() = default;
TkxSkinRenderer::~TkxSkinRenderer() = default;

void TkxSkinRenderer::ClearCache() { FCache.clear(); }

TRect TkxSkinRenderer::StateRect(const TkxDataSkinButtonControl& Rec, TkxFaceState State) {
    const TRect hot = nonEmpty(Rec.ActiveSkinRect) ? Rec.ActiveSkinRect : Rec.SkinRect;
    switch (State) {
    case kxfsPressed: return nonEmpty(Rec.DownSkinRect) ? Rec.DownSkinRect : hot;
    case kxfsHot: return hot;
    case kxfsIdle: break;
    }
    return Rec.SkinRect;
}

const TBitmap* TkxSkinRenderer::NinePart(const TkxSkinData* SD, const TkxNinePartGeometry& Geometry,
                                         const TkxStretchRules& Rules, const void* Rec, TBitmap* Picture,
                                         const TRect& SkinRect, const TRect& Src, Integer W, Integer H) {
    if (!Picture || W <= 0 || H <= 0) return nullptr;
    const uint64_t serial = SD ? SD->LookSerial() : 0;
    for (auto& e : FCache)
        if (e->Is(serial, SD, Rec, Picture, Geometry, Rules, SkinRect, Src, W, H)) return &e->Image;
    auto e = std::make_unique<TEntry>();
    e->Serial = serial;
    e->SD = SD;
    e->Rec = Rec;
    e->Picture = Picture;
    e->Geometry = Geometry;
    e->Rules = Rules;
    e->SkinRect = SkinRect;
    e->Src = Src;
    e->W = W;
    e->H = H;
    CreateSkinImage(Geometry, Geometry.Place(SkinRect, W, H), &e->Image, Picture, Src, W, H, true, Rules);
    ++FBuilds;
    if (FCache.size() >= MaxCachedImages) FCache.erase(FCache.begin());
    FCache.push_back(std::move(e));
    return &FCache.back()->Image;
}

bool TkxSkinRenderer::SkinFace(TCanvas* C, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec,
                               TkxFaceState State, const TRect& R) {
    TBitmap* pic = Rec ? pictureOf(SD, Rec->PictureIndex) : nullptr;
    if (!pic || !nonEmpty(R)) return false;
    const TBitmap* img = NinePart(SD, *Rec, *Rec, Rec, pic, Rec->SkinRect, StateRect(*Rec, State), RectWidth(R),
                                        RectHeight(R));
    if (!img) return false;
    C->Draw(R.Left, R.Top, const_cast<TBitmap*>(img));
    return true;
}

bool TkxSkinRenderer::SkinFaceImage(TBitmap* Dest, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec,
                                    TkxFaceState State, Integer W, Integer H) {
    TBitmap* pic = Rec ? pictureOf(SD, Rec->PictureIndex) : nullptr;
    const TBitmap* img = pic && Dest ? NinePart(SD, *Rec, *Rec, Rec, pic, Rec->SkinRect, StateRect(*Rec, State), W, H)
                                     : nullptr;
    if (!img) return false;
    Dest->SetSize(W, H);
    auto* src = const_cast<TBitmap*>(img);
    BitBlt(Dest->Canvas()->Handle(), 0, 0, W, H, src->Canvas()->Handle(), 0, 0, SRCCOPY);
    return true;
}

void TkxSkinRenderer::Face(TCanvas* C, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec,
                           TkxFaceState State, const TRect& R, TColor IdleFrame, TColor IdleFill) {
    if (!SkinFace(C, SD, Rec, State, R)) DrawBuiltInFace(C, R, State, IdleFrame, IdleFill);
}

// Framing an idle caption button in its own fill leaves it flat.
void TkxSkinRenderer::CaptionButton(TCanvas* C, TkxFaceState State, const TRect& R) {
    DrawBuiltInFace(C, R, State, clBtnFace, clBtnFace);
}

void TkxSkinRenderer::Tab(TCanvas* C, TkxFaceState State, const TRect& R) {
    fill(C, R, BuiltInFaceColors(State).Fill);
}

void TkxSkinRenderer::MenuItem(TCanvas* C, TkxFaceState State, const TRect& R) {
    fill(C, R, State == kxfsIdle ? clWindow : kxDefHotColor);
}

void TkxSkinRenderer::Frame(TCanvas* C, const TRect& R, TColor FrameColor, TColor Fill) {
    DrawBuiltInFace(C, R, kxfsIdle, FrameColor, Fill);
}

void TkxSkinRenderer::Arrow(TCanvas* C, const TRect& R, TColor Color, Integer Code) {
    DrawArrowImage(C, R, Color, Code);
}

void TkxSkinRenderer::Mark(TCanvas* C, TkxMarkKind Kind, Integer X, Integer Y, TColor Color) {
    switch (Kind) {
    case kxmkCheck: DrawCheckImage(C, X, Y, Color); return;
    case kxmkRadio: DrawRadioImage(C, X, Y, Color); return;
    case kxmkDot: break;
    }
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Ellipse(X, Y, X + 6, Y + 6);
    C->Brush()->SetStyle(bsClear);
}

TkxSkinRenderer& SkinRenderer() {
    static TkxSkinRenderer renderer;
    return renderer;
}

} // namespace kx
