// Tabs are composed as top tabs; these turn or flip the finished image for
// the other sides, and lay out a tab's image beside its caption.
#include "boxcontrols/SkinTabs.h"

#include "bitmap/kxeffbmpEffects.h"
#include "system/KXMessages.h"

namespace kx {

namespace {

enum TTurn { tnCounterClockwise, tnClockwise, tnFlip };

// B turned into a new effect bitmap; null for an empty B.
std::unique_ptr<TkxEffectBmp> turned(TBitmap* B, TTurn Turn) {
    // Callers take null as nothing to draw, so an empty tab image is skipped without an error.
    if (!B || B->Width() < 1 || B->Height() < 1) return nullptr;
    auto src = TkxEffectBmp::CreateFromhWnd(B->Handle());
    // A quarter turn swaps the sides: 60 by 20 becomes 20 by 60. A flip keeps them.
    const bool swap = Turn != tnFlip;
    auto dst = std::make_unique<TkxEffectBmp>(swap ? src->Height : src->Width, swap ? src->Width : src->Height);
    switch (Turn) {
    case tnCounterClockwise: src->Rotate90_1(dst.get()); break;
    case tnClockwise: src->Rotate90_2(dst.get()); break;
    case tnFlip: src->FlipVert(dst.get()); break;
    }
    return dst;
}

void drawTurned(TCanvas* Canvas, TBitmap* B, Integer X, Integer Y, TTurn Turn) {
    if (!Canvas) return;
    if (auto t = turned(B, Turn)) t->Draw(Canvas->Handle(), X, Y);
}

void turnInPlace(TBitmap* B, TTurn Turn) {
    // The turned copy must be complete before B is resized, since B is both source and target.
    auto t = turned(B, Turn);
    if (!t) return;
    B->SetSize(t->Width, t->Height);
    t->Draw(B->Canvas()->Handle(), 0, 0);
}

} // namespace

void DrawRotated90_1(TCanvas* Canvas, TBitmap* B, Integer X, Integer Y) {
    drawTurned(Canvas, B, X, Y, tnCounterClockwise);
}
void DrawRotated90_2(TCanvas* Canvas, TBitmap* B, Integer X, Integer Y) { drawTurned(Canvas, B, X, Y, tnClockwise); }
void RotateBitmap90_1(TBitmap* B) { turnInPlace(B, tnCounterClockwise); }
void RotateBitmap90_2(TBitmap* B) { turnInPlace(B, tnClockwise); }
void FlipBitmapVert(TBitmap* B) { turnInPlace(B, tnFlip); }

void DrawTabImageAndText(TCanvas* Canvas, Integer W, Integer H, const String& Text, TCustomImageList* Images,
                         Integer ImageIndex, bool Enabled, Integer Offset) {
    if (!Canvas) return;
    Integer tw = 0, th = 0;
    if (!Text.empty()) {
        TRect calc{0, 0, 0, 0};
        KXDrawSkinText(Canvas, Text, calc, DT_CALCRECT);
        tw = calc.Width() + 2;
        th = calc.Height();
    }
    const Integer iw = Images ? Images->Width() : 0, ih = Images ? Images->Height() : 0;
    // Image, a gap of 2 and caption are centred as one block. With W 100, an image 16 wide and tw
    // 40, x0 is 50 - 29 = 21 and the caption starts at 39, which leaves 21 free on either side.
    const Integer x0 = W / 2 - (tw + iw + 2) / 2;
    if (tw > 0) {
        TRect r = Bounds(x0 + iw + 2, H / 2 - th / 2 + Offset, tw, th);
        KXDrawSkinText(Canvas, Text, r, DT_CENTER);
    }
    if (Images) Images->Draw(Canvas, x0, H / 2 - ih / 2 + Offset, ImageIndex, Enabled);
}

void CheckWindowedChildrenBackground(TWinControl* Parent) {
    if (!Parent) return;
    // Only direct children with a window of their own are told. A skinned page control among them
    // repaints if its tab row is transparent.
    for (Integer i = 0; i < Parent->ControlCount(); ++i)
        if (auto* wc = dynamic_cast<TWinControl*>(Parent->Controls(i))) wc->Perform(WM_CHECKPARENTBG, 0, 0);
}

} // namespace kx
