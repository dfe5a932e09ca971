// The one painter of the elements' looks, and its cache of nine-part images.
#include "graphics/SkinRenderer.h"

#include <algorithm>
#include <vector>

#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "skindata/SkinData.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// The caller's IdleFrame and IdleFill count only while idle. Hot and pressed share one frame
// colour and differ in the fill.
TkxFaceColors BuiltInFaceColors(TkxFaceState State, TColor IdleFrame, TColor IdleFill) {
    switch (State) {
    case kxfsPressed: return {kxDefFrameHotColor, kxDefDownColor};
    case kxfsHot: return {kxDefFrameHotColor, kxDefHotColor};
    case kxfsIdle: break;
    }
    return {IdleFrame, IdleFill};
}

// FrameRect paints its border with the brush, so the frame colour goes on the brush first and the
// fill colour replaces it. The fill stays one pixel inside: for R of (0, 0, 10, 10) it covers (1,
// 1, 9, 9).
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

// No skin data, no picture at Index and an empty picture all come back as null, so callers need
// one test.
TBitmap* pictureOf(const TkxSkinData* SD, Integer Index) {
    TBitmap* b = SD ? SD->ActivePicture(Index) : nullptr;
    return b && !b->Empty() ? b : nullptr;
}

} // namespace

namespace {

// The renderers alive, told when a skin's look retires. Never freed: a skin
// data may outlive the static renderer at exit.
std::vector<TkxSkinRenderer*>& liveRenderers() {
    // Made on the first call, so a renderer constructed during static initialisation finds the
    // list ready.
    static auto* list = new std::vector<TkxSkinRenderer*>();
    return *list;
}

void lookRetired(uint64_t Serial) {
    for (TkxSkinRenderer* r : liveRenderers()) r->ForgetLook(Serial);
}

// Widened before multiplying, so a large image cannot overflow Integer; 100 x 50 gives 20000.
// Adding and dropping an entry must both use this figure, or FBytes drifts.
size_t imageBytes(Integer W, Integer H) { return size_t(W) * size_t(H) * 4; }

void mix(size_t& Seed, uint64_t V) { Seed ^= size_t(V) + 0x9E3779B97F4A7C15ull + (Seed << 6) + (Seed >> 2); }

void mixRect(size_t& Seed, const TRect& R) {
    // Two coordinates share one 64-bit value. Going through uint32_t keeps a negative Top from
    // spreading its sign bits over Left.
    mix(Seed, (uint64_t(uint32_t(R.Left)) << 32) | uint32_t(R.Top));
    mix(Seed, (uint64_t(uint32_t(R.Right)) << 32) | uint32_t(R.Bottom));
}

} // namespace

// Equal keys must hash alike, but fields may be left out: SD, Geometry, Placed and Rules are
// compared by operator== alone.
size_t TkxSkinRenderer::TKeyHash::operator()(const TKey& K) const {
    size_t seed = size_t(K.Kind);
    mix(seed, K.Serial);
    mix(seed, reinterpret_cast<uintptr_t>(K.Rec));
    mix(seed, reinterpret_cast<uintptr_t>(K.Picture));
    mixRect(seed, K.Src);
    mix(seed, (uint64_t(uint32_t(K.W)) << 32) | uint32_t(K.H));
    // The geometry and rules follow from the record and the size almost
    // always; equality tells the rare record changed in place.
    return seed;
}

TkxSkinRenderer::TkxSkinRenderer() {
    // The static's initialiser runs once, so the first renderer installs the handler and later
    // ones only join the list.
    static const bool hooked = (TkxSkinData::SetLookRetiredHandler(&lookRetired), true);
    (void)hooked;
    liveRenderers().push_back(this);
}

TkxSkinRenderer::~TkxSkinRenderer() { std::erase(liveRenderers(), this); }

void TkxSkinRenderer::ClearCache() {
    // FIndex holds iterators into FOrder, so the two are emptied together. FBuilds keeps counting
    // across a clear.
    FIndex.clear();
    FOrder.clear();
    FBytes = 0;
}

void TkxSkinRenderer::ForgetLook(uint64_t Serial) {
    for (auto it = FOrder.begin(); it != FOrder.end();) {
        if (it->Key.Serial != Serial) {
            ++it;
            continue;
        }
        // The key lives inside the list entry, so the byte count and the index are settled before
        // the entry is erased.
        FBytes -= imageBytes(it->Key.W, it->Key.H);
        FIndex.erase(it->Key);
        it = FOrder.erase(it);
    }
}

// FOrder must not be empty. Its front is the entry used longest ago, because a hit moves an entry
// to the back.
void TkxSkinRenderer::dropOldest() {
    TEntry& e = FOrder.front();
    FBytes -= imageBytes(e.Key.W, e.Key.H);
    FIndex.erase(e.Key);
    FOrder.pop_front();
}

TRect TkxSkinRenderer::StateRect(const TkxDataSkinButtonControl& Rec, TkxFaceState State) {
    // Worked out before the switch because pressed falls back to it too: with DownSkinRect empty,
    // pressed takes ActiveSkinRect, and with both empty, SkinRect.
    const TRect hot = nonEmpty(Rec.ActiveSkinRect) ? Rec.ActiveSkinRect : Rec.SkinRect;
    switch (State) {
    case kxfsPressed: return nonEmpty(Rec.DownSkinRect) ? Rec.DownSkinRect : hot;
    case kxfsHot: return hot;
    case kxfsIdle: break;
    }
    return Rec.SkinRect;
}

template <class TBuild>
const TBitmap* TkxSkinRenderer::image(const TKey& Key, TBuild Build) {
    if (auto hit = FIndex.find(Key); hit != FIndex.end()) {
        // splice relinks the node without moving it, so the iterator in FIndex and image pointers
        // already handed out stay valid.
        FOrder.splice(FOrder.end(), FOrder, hit->second);
        return &hit->second->Image;
    }
    // Room is made before building. A 1920 x 1080 image takes 8294400 bytes, so four fit the 32
    // MiB budget and a fifth drops the oldest. An image over the budget empties the list, which
    // ends the loop.
    const size_t bytes = imageBytes(Key.W, Key.H);
    while (!FOrder.empty() && (FOrder.size() >= MaxCachedImages || FBytes + bytes > MaxCachedBytes)) dropOldest();
    FOrder.emplace_back();
    TEntry& e = FOrder.back();
    e.Key = Key;
    // As the controls' own off-screen images are, so that drawing it is
    // the same copy.
    e.Image.SetPixelFormat(pf32bit);
    // A build that throws leaves an entry neither indexed nor counted yet, so removing it from the
    // list is enough to restore the cache.
    try {
        Build(&e.Image);
    } catch (...) {
        FOrder.pop_back();
        throw;
    }
    ++FBuilds;
    FBytes += bytes;
    FIndex.emplace(Key, std::prev(FOrder.end()));
    return &e.Image;
}

const TBitmap* TkxSkinRenderer::PlacedNinePart(const TkxSkinData* SD, const TkxNinePartGeometry& Geometry,
                                               const TkxNinePartGeometry& Placed, const TkxStretchRules& Rules,
                                               const void* Rec, TBitmap* Picture, const TRect& Src, Integer W,
                                               Integer H) {
    if (!Picture || W <= 0 || H <= 0) return nullptr;
    // The serial is needed beside the pointers: a new record or picture may get the address of a
    // freed one and would otherwise match its image.
    const TKey key{kNinePart, SD ? SD->LookSerial() : 0, SD, Rec, Picture, Geometry, Placed, Rules, Src, W, H};
    return image(key, [&](TBitmap* B) { CreateSkinImage(Geometry, Placed, B, Picture, Src, W, H, true, Rules); });
}

const TBitmap* TkxSkinRenderer::ThreePart(const TkxSkinData* SD, const void* Rec, TBitmap* Picture, const TRect& Src,
                                          bool Across, Integer Lead, Integer Trail, bool Stretch, Integer W,
                                          Integer H) {
    if (!Picture || W <= 0 || H <= 0) return nullptr;
    // Three-part images borrow the nine-part key: the ends go in LTPoint, so Lead 4 and Trail 6
    // become (4, 6), and Stretch goes in Rules. The kind separates across from down when the rest
    // is equal.
    TKey key{Across ? kAcross : kDown, SD ? SD->LookSerial() : 0, SD, Rec, Picture, {}, {}, {}, Src, W, H};
    key.Geometry.LTPoint = TPoint{Lead, Trail};
    key.Rules.StretchEffect = Stretch;
    return image(key, [&](TBitmap* B) {
        if (Across) CreateHSkinImage(Lead, Trail, B, Picture, Src, W, H, Stretch);
        else CreateVSkinImage(Lead, Trail, B, Picture, Src, W, H, Stretch);
    });
}

bool TkxSkinRenderer::SkinFace(TCanvas* C, const TkxSkinData* SD, const TkxDataSkinButtonControl* Rec,
                               TkxFaceState State, const TRect& R) {
    TBitmap* pic = Rec ? pictureOf(SD, Rec->PictureIndex) : nullptr;
    // A picture was looked up only if Rec is set, so this test also covers the dereference of Rec
    // below.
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
    // Dest is resized only once the image exists, which leaves it untouched on failure. The pixels
    // are copied because the cached image is shared and the caller draws on Dest.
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

// Pressed takes the hot fill here, so BuiltInFaceColors, whose pressed fill differs, is not used.
void TkxSkinRenderer::MenuItem(TCanvas* C, TkxFaceState State, const TRect& R) {
    fill(C, R, State == kxfsIdle ? clWindow : kxDefHotColor);
}

void TkxSkinRenderer::Frame(TCanvas* C, const TRect& R, TColor FrameColor, TColor Fill) {
    // The idle state is what makes DrawBuiltInFace use the given colours.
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
    // The dot leaves the brush clear, while DrawBuiltInFace leaves it solid. The fills here set
    // bsSolid themselves and so do not depend on what was drawn before.
    C->Brush()->SetStyle(bsClear);
}

TkxSkinRenderer& SkinRenderer() {
    // Constructed on the first call, which is also when the retire handler is installed if no
    // other renderer came earlier.
    static TkxSkinRenderer renderer;
    return renderer;
}

} // namespace kx
