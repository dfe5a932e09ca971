// The layered border around a skinned form, through the input pipeline and
// the manual clock: its four windows' places and the composed screen around
// the form, its active and inactive looks and alpha, the fade with the form,
// the hit zones of its windows with their cursors, and sizing the form by
// its edge within the form's limits; a full border's caption objects, their
// menus, the magnetic edges while it moves the form, and its quick buttons.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "forms/NorvaneLayerBorder.h"
#include "hint/SkinHint.h"
#include "menus/SkinPopupMenu.h"
#include "platform/win/Desktop.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// The layer picture: 120 x 100 around a form that sits at (10, 10, 110, 90).
// Corners of 20 x 15, every part a colour of its own; the top and bottom
// middles are clear over the form and solid outside it.
constexpr TkxColor kTL = 0xFFFF0000, kTR = 0xFF00FF00, kTopMid = 0xFF0000FF, kClear = 0x00000000,
                   kLeftA = 0xFFFFFF00, kLeftB = 0xFF00FFFF, kRight = 0xFFFF00FF, kBL = 0xFFFF8000,
                   kBR = 0xFF8000FF, kBottomMid = 0xFF646464, kInactive = 0xFF102030;
constexpr Integer kPicW = 120, kPicH = 100;

COLORREF Screen(TkxColor C) { return RGB((C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF); }

TkxAlphaImage LayerPicture(bool Inactive) {
    TkxAlphaImage p(new TkxBitmap);
    p->SetSize(kPicW, kPicH);
    p->Clear(kClear);
    auto fill = [&](TRect R, TkxColor C) { p->FillRect(R, Inactive && C != kClear ? kInactive : C); };
    fill(Rect(0, 0, 20, 15), kTL);
    fill(Rect(100, 0, 120, 15), kTR);
    fill(Rect(20, 0, 100, 10), kTopMid);
    // The left band repeats every 70 rows when tiled: 35 of each colour.
    fill(Rect(0, 15, 10, 50), kLeftA);
    fill(Rect(0, 50, 10, 85), kLeftB);
    fill(Rect(110, 15, 120, 85), kRight);
    fill(Rect(0, 85, 20, 100), kBL);
    fill(Rect(100, 85, 120, 100), kBR);
    fill(Rect(20, 90, 100, 100), kBottomMid);
    return p;
}

class LayerBorder : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(300, 300, 500, 450), false);
        N = new TkxNorvane(F);
        TkxSkinData& s = *Small.SD;
        auto dummy = std::make_unique<TBitmap>();
        dummy->SetSize(1, 1);
        s.FActivePictures.push_back(std::move(dummy));
        TkxDataSkinLayerFrame& lf = *s.LayerFrame;
        lf.PictureIndex = 0;
        lf.LTPoint = Point(20, 15);
        lf.RTPoint = Point(100, 15);
        lf.LBPoint = Point(20, 85);
        lf.RBPoint = Point(100, 85);
        lf.ClRect = Rect(10, 10, 110, 90);
        lf.BorderRect = Rect(0, 0, kPicW, kPicH);
        lf.HitTestEnable = true;
        lf.HitTestSize = 4;
        lf.HitTestLTPoint = Point(16, 14);
        lf.HitTestRTPoint = Point(104, 14);
        lf.HitTestLBPoint = Point(16, 86);
        lf.HitTestRBPoint = Point(104, 86);
        lf.CaptionRect = Rect(20, 10, 100, 30);
        lf.AlphaBlendValue = 255;
        lf.InActiveAlphaBlendValue = 200;
        lf.FSourceBitmap = LayerPicture(false);
    }
    void ShowForm() {
        N->SetSkinData(Small.SD.get());
        F->Show();
        PumpUntilIdle();
        Advance(10);
        PumpUntilIdle();
    }
    TkxFormLayerBorder& B() { return *N->GetBorderLayer(); }
    static TDesktopWindow Window(TkxFormLayerWindow* W) {
        for (const TDesktopWindow& d : Desktop::TopLevelWindows())
            if (W && W->HandleAllocated() && d.Handle == W->WindowHandle()) return d;
        return {};
    }
    COLORREF At(Integer X, Integer Y) { return SnapshotScreen().ColorAt(F->Left() + X, F->Top() + Y); }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(LayerBorder, FourWindowsSurroundTheFormWithTheCornersTheStretchedMiddlesAndTheTiledSides) {
    ShowForm();
    ASSERT_TRUE(B().Visible());
    // The border rectangle: the form less the picture's client, plus the picture.
    const Integer x = 290, y = 290, w = 200 + 20, h = 150 + 20;
    const struct {
        TkxFormLayerWindow* Window;
        TRect Want;
    } places[] = {{B().TopBorder, Bounds(x, y, w, 15)},
                  {B().BottomBorder, Bounds(x, y + h - 15, w, 15)},
                  {B().LeftBorder, Bounds(x, y + 15, 10, h - 30)},
                  {B().RightBorder, Bounds(x + w - 10, y + 15, 10, h - 30)}};
    for (const auto& p : places) {
        const TDesktopWindow d = Window(p.Window);
        EXPECT_EQ(d.Rect, p.Want);
        EXPECT_TRUE(d.Layered && d.PerPixelAlpha);
        EXPECT_EQ(d.Alpha, 255);
        EXPECT_FALSE(d.Transparent);
    }
    // The composed screen around the form (form coordinates).
    const struct {
        Integer X, Y;
        TkxColor Want;
    } pixels[] = {{-10, -10, kTL},       {9, -1, kTL},           {10, -10, kTopMid},  {150, -1, kTopMid},
                  {189, -10, kTopMid},   {190, -10, kTR},       {209, 4, kTR},       {-10, 5, kLeftA},
                  {-1, 39, kLeftA},      {-5, 40, kLeftB},      {-5, 74, kLeftB},    {-5, 75, kLeftA},
                  {-5, 109, kLeftA},     {-5, 110, kLeftB},     {-5, 144, kLeftB},   {205, 5, kRight},
                  {205, 144, kRight},    {-10, 145, kBL},       {9, 159, kBL},       {10, 150, kBottomMid},
                  {150, 159, kBottomMid}, {190, 150, kBR},      {209, 159, kBR}};
    for (const auto& p : pixels) EXPECT_EQ(At(p.X, p.Y), Screen(p.Want)) << p.X << "," << p.Y;
}

// A load whose picture fails once the change has begun ends on an empty
// skin (the messages below are the load's): no border window stays on the
// screen and the form shows the built-in frame where it stood.
TEST_F(LayerBorder, ALoadThatFailsOnceBegunLeavesNoBorderAndTheBuiltInFrame) {
    ShowForm();
    ASSERT_TRUE(B().Visible());
    const TRect bounds = F->BoundsRect();
    TkxSkinData& s = *Small.SD;
    s.Empty = true;
    s.ChangeSkinDataProcess = true;
    s.SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    s.ClearAll();
    s.SendSkinDataMessage(WM_CHANGESKINDATA);
    s.ChangeSkinDataProcess = false;
    s.SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
    PumpUntilIdle();
    EXPECT_FALSE(B().Visible());
    for (TkxFormLayerWindow* w : {B().TopBorder, B().BottomBorder, B().LeftBorder, B().RightBorder})
        EXPECT_FALSE(Window(w).Visible);
    EXPECT_EQ(F->BoundsRect(), bounds);
    EXPECT_FALSE(N->GetSkinSupport());
    // The built-in frame: the dark outer ring, the caption bar's face.
    EXPECT_EQ(At(0, 0), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(At(100, 4), ColorToRGB(clBtnFace));
    // Just outside the form: the desktop, not the border's corner.
    EXPECT_NE(At(-5, -5), Screen(kTL));
}

// Every pixel of the four images at sizes around the picture's, narrower
// than its two corners and odd: the corners as they stand (the right one
// over the left where they meet), the middles uniform along their rows so
// that any stretch gives the same colours, the sides tiled every 70 rows.
TEST_F(LayerBorder, EveryPixelOfTheImagesComesFromThePictureAtEachSize) {
    ShowForm();
    const struct {
        Integer W, H;
    } sizes[] = {{220, 170}, {221, 171}, {120, 100}, {37, 101}, {41, 33}, {19, 31}, {803, 613}};
    for (const auto& sz : sizes) {
        B().SetBounds(0, 0, sz.W, sz.H);
        auto band = [&](Integer x, TkxColor Left, TkxColor Right, TkxColor Middle) {
            return x >= sz.W - 20 ? Right : x < 20 ? Left : Middle;
        };
        struct Image {
            const char* Name;
            TkxBitmap* B;
            Integer W, H;
            std::function<TkxColor(Integer, Integer)> Want;
        };
        const Image images[] = {
            {"top", B().TopImage.get(), sz.W, 15,
             [&](Integer x, Integer y) { return band(x, kTL, kTR, y < 10 ? kTopMid : kClear); }},
            {"bottom", B().BottomImage.get(), sz.W, 15,
             [&](Integer x, Integer y) { return band(x, kBL, kBR, y >= 5 ? kBottomMid : kClear); }},
            {"left", B().LeftImage.get(), 10, sz.H - 30,
             [](Integer, Integer y) { return y % 70 < 35 ? kLeftA : kLeftB; }},
            {"right", B().RightImage.get(), 10, sz.H - 30, [](Integer, Integer) { return kRight; }},
        };
        for (const Image& i : images) {
            ASSERT_TRUE(i.B && !i.B->Empty()) << i.Name << " " << sz.W << "x" << sz.H;
            ASSERT_EQ(i.B->Width(), i.W) << i.Name;
            ASSERT_EQ(i.B->Height(), i.H) << i.Name;
            for (Integer y = 0; y < i.H; ++y)
                for (Integer x = 0; x < i.W; ++x)
                    ASSERT_EQ(i.B->GetPixel(x, y), i.Want(x, y))
                        << i.Name << " " << sz.W << "x" << sz.H << " @" << x << "," << y;
        }
    }
}

TEST_F(LayerBorder, AShortFormGetsTheLowestRowsOfTheBottomStripAndNoSides) {
    ShowForm();
    // 20 rows for a top strip of 15 and a bottom strip of 15.
    B().SetBounds(0, 0, 220, 20);
    ASSERT_TRUE(B().BottomImage && !B().BottomImage->Empty());
    EXPECT_EQ(B().BottomImage->Height(), 5);
    EXPECT_EQ(B().BottomImage->GetPixel(50, 0), kBottomMid);
    EXPECT_EQ(B().BottomImage->GetPixel(5, 4), kBL);
    EXPECT_FALSE(IsWindowVisible(B().LeftBorder->Handle()));
    EXPECT_FALSE(IsWindowVisible(B().RightBorder->Handle()));
    // Shorter than the top strip: no bottom strip at all, never a negative one.
    B().SetBounds(0, 0, 220, 10);
    EXPECT_TRUE(!B().BottomImage || B().BottomImage->Empty());
    EXPECT_FALSE(IsWindowVisible(B().BottomBorder->Handle()));
}

TEST_F(LayerBorder, ASideLongerThanItsSourceIsStretchedWhenAskedInsteadOfTiled) {
    Small.SD->LayerFrame->FullStretch = true;
    ShowForm();
    // 140 rows from 70: each source row twice.
    ASSERT_EQ(B().LeftImage->Height(), 140);
    EXPECT_EQ(B().LeftImage->GetPixel(5, 69), kLeftA);
    EXPECT_EQ(B().LeftImage->GetPixel(5, 71), kLeftB);
    EXPECT_EQ(B().LeftImage->GetPixel(5, 139), kLeftB);
}

TEST_F(LayerBorder, AnUnstretchedPictureShowsWholeInOneWindowWhateverTheFormSize) {
    Small.SD->LayerFrame->RBPoint = Point(0, 0);
    ShowForm();
    EXPECT_EQ(B().BottomBorder, nullptr);
    EXPECT_EQ(B().LeftBorder, nullptr);
    EXPECT_EQ(Window(B().TopBorder).Rect, Bounds(290, 290, kPicW, kPicH));
    F->SetBounds(300, 300, 260, 200);
    PumpUntilIdle();
    EXPECT_EQ(Window(B().TopBorder).Rect, Bounds(290, 290, kPicW, kPicH));
}

TEST_F(LayerBorder, AnInactiveFormShowsTheInactivePictureOrTheActiveOneAtTheInactiveAlpha) {
    ShowForm();
    B().SetActive(false, true);
    EXPECT_EQ(Window(B().TopBorder).Alpha, 200);
    EXPECT_EQ(B().TopImage->GetPixel(0, 0), kTL);
    B().SetActive(true, true);
    EXPECT_EQ(Window(B().TopBorder).Alpha, 255);
    Small.SD->LayerFrame->FSourceInActiveBitMap = LayerPicture(true);
    B().SetActive(false, true);
    EXPECT_EQ(B().TopImage->GetPixel(0, 0), kInactive);
    EXPECT_EQ(B().LeftImage->GetPixel(0, 0), kInactive);
    // Opaque at an inactive alpha of 255, the composed screen shows it as it is.
    Small.SD->LayerFrame->InActiveAlphaBlendValue = 255;
    B().CheckFormAlpha(255, true);
    EXPECT_EQ(At(-10, -10), Screen(kInactive));
    EXPECT_EQ(At(-5, 60), Screen(kInactive));
    EXPECT_EQ(At(150, -5), Screen(kInactive));
    B().SetActive(true, true);
    EXPECT_EQ(At(-10, -10), Screen(kTL));
    Small.SD->LayerFrame->InActiveAlphaBlendValue = 200;
    B().SetActive(false, true);
    // The form's own alpha scales both, halves to even.
    B().CheckFormAlpha(128, true);
    EXPECT_EQ(B().FCurrentAlphaBlendValue, 128);
    EXPECT_EQ(B().FCurrentInActiveAlphaBlendValue, 100);
    EXPECT_EQ(Window(B().TopBorder).Alpha, 100);
    Small.SD->LayerFrame->AlphaBlendValue = 2;
    Small.SD->LayerFrame->InActiveAlphaBlendValue = 6;
    B().CheckFormAlpha(127, false); // 0.996 and 2.988
    EXPECT_EQ(B().FCurrentAlphaBlendValue, 1);
    EXPECT_EQ(B().FCurrentInActiveAlphaBlendValue, 3);
}

TEST_F(LayerBorder, TheBorderFadesInWithTheForm) {
    N->SetAlphaBlendAnimation(true);
    std::vector<Integer> alphas;
    Desktop::SetDamageCallback([&] {
        if (!N->GetBorderLayer()->TopBorder) return;
        const TDesktopWindow d = Window(N->GetBorderLayer()->TopBorder);
        if (d.Handle && (alphas.empty() || alphas.back() != d.Alpha)) alphas.push_back(d.Alpha);
    });
    ShowForm();
    Desktop::SetDamageCallback(nullptr);
    // Shown at 0 with the form, then the form's steps of 255 div 15.
    std::vector<Integer> want{0};
    for (Integer a = 17; a <= 255; a += 17) want.push_back(a);
    EXPECT_EQ(alphas, want);
}

TEST_F(LayerBorder, AfterAnOutsideShowEffectTheBorderFadesInOnItsOwn) {
    ShowForm();
    SendMessage(F->WindowHandle(), CM_SMARTEFFECTSSTART, 0, 0);
    EXPECT_FALSE(N->CanShowBorderLayer());
    std::vector<Integer> alphas;
    Desktop::SetDamageCallback([&] {
        if (!N->GetBorderLayer()->TopBorder) return;
        const TDesktopWindow d = Window(N->GetBorderLayer()->TopBorder);
        if (d.Handle && (alphas.empty() || alphas.back() != d.Alpha)) alphas.push_back(d.Alpha);
    });
    SendMessage(F->WindowHandle(), CM_SMARTEFFECTSEND, 0, 0);
    Desktop::SetDamageCallback(nullptr);
    std::vector<Integer> want{0};
    for (Integer a = 17; a <= 255; a += 17) want.push_back(a);
    EXPECT_EQ(alphas, want);
    EXPECT_TRUE(B().Visible());
    EXPECT_EQ(Window(B().LeftBorder).Alpha, 255);
}

// ---- input ----

TEST_F(LayerBorder, EachZoneOfTheBorderWindowsHasItsHitModeAndCursor) {
    ShowForm();
    const Integer fw = 200, fh = 150;
    const struct {
        Integer X, Y;
        TkxFormLayerBorderHit Hit;
        TCursor Cursor;
    } zones[] = {{-8, -8, kxflhTopLeft, crSizeNWSE},          {-2, 2, kxflhTopLeft, crSizeNWSE},
                 {50, -8, kxflhTop, crSizeNS},                {50, -5, kxflhNone, crDefault},
                 {fw + 8, -8, kxflhTopRight, crSizeNESW},     {-8, 4, kxflhLeft, crSizeWE},
                 {fw + 8, 4, kxflhRight, crSizeWE},           {-5, 50, kxflhLeft, crSizeWE},
                 {fw + 5, 50, kxflhRight, crSizeWE},          {-8, fh + 8, kxflhBottomLeft, crSizeNESW},
                 {50, fh + 8, kxflhBottom, crSizeNS},         {fw + 8, fh + 8, kxflhBottomRight, crSizeNWSE},
                 {-5, fh - 5, kxflhLeft, crSizeWE},           {fw + 5, fh - 5, kxflhRight, crSizeWE}};
    for (const auto& z : zones) {
        const TPoint s{F->Left() + z.X, F->Top() + z.Y};
        Move(s.X, s.Y);
        PumpUntilIdle();
        HWND under = WindowFromPoint(s);
        TkxFormLayerWindow* w = nullptr;
        for (auto* c : {B().TopBorder, B().BottomBorder, B().LeftBorder, B().RightBorder})
            if (c && c->Handle() == under) w = c;
        ASSERT_NE(w, nullptr) << z.X << "," << z.Y;
        EXPECT_EQ(w->FHitMode, z.Hit) << z.X << "," << z.Y;
        EXPECT_EQ(w->Cursor(), z.Cursor) << z.X << "," << z.Y;
    }
    // A form that cannot be sized has no zones.
    N->SetSizeable(false);
    F->SetBorderStyle(bsSingle);
    Move(F->Left() - 5, F->Top() + 60);
    PumpUntilIdle();
    EXPECT_EQ(B().LeftBorder->FHitMode, kxflhNone);
    EXPECT_EQ(B().LeftBorder->Cursor(), crDefault);
}

TEST_F(LayerBorder, DraggingTheLeftEdgeSizesTheFormDownToItsMinimumWithTheRightEdgeKept) {
    ShowForm();
    ASSERT_EQ(N->GetMinWidth(), 100);
    Move(295, 350);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    ASSERT_TRUE(B().LeftBorder->FDown);
    // The press leaves the activation with the form.
    EXPECT_EQ(GetActiveWindow(), F->WindowHandle());
    EXPECT_EQ(SendMessage(B().LeftBorder->Handle(), WM_MOUSEACTIVATE, WPARAM(F->WindowHandle()), 0), MA_NOACTIVATE);
    Move(335, 350);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(340, 300, 500, 450));
    // Past the minimum: the form stops at it, its right edge where it was.
    Move(420, 350);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(400, 300, 500, 450));
    // Back to the left: nothing until the pointer is at the zone's inner
    // edge again (the form's left less 10 plus 4).
    Move(410, 350);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(400, 300, 500, 450));
    Move(390, 350);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(370, 300, 500, 450));
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(N->FBorderLayerChangeSize);
    // The border follows the form.
    EXPECT_EQ(Window(B().TopBorder).Rect, Bounds(360, 290, 150, 15));
    EXPECT_EQ(Window(B().RightBorder).Rect.Left, 500);
}

TEST_F(LayerBorder, TheBottomRightCornerSizesBothWaysWithinTheMaximum) {
    N->SetMaxWidth(260);
    N->SetMaxHeight(400);
    ShowForm();
    Move(500 + 8, 450 + 8);
    PumpUntilIdle();
    ASSERT_EQ(B().BottomBorder->FHitMode, kxflhBottomRight);
    Press();
    PumpUntilIdle();
    Move(500 + 108, 450 + 28);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(300, 300, 560, 470));
    Release();
    PumpUntilIdle();
}

TEST_F(LayerBorder, TheTopEdgeSizesTheFormWithItsBottomKeptAndTheBorderFollows) {
    ShowForm();
    // The top zone of the top window: 10 rows above the form, 4 deep.
    Move(400, 292);
    PumpUntilIdle();
    ASSERT_EQ(B().TopBorder->FHitMode, kxflhTop);
    ASSERT_EQ(B().TopBorder->Cursor(), crSizeNS);
    Press();
    PumpUntilIdle();
    Move(400, 322);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(300, 330, 500, 450));
    EXPECT_EQ(Window(B().TopBorder).Rect.TopLeft(), Point(290, 320));
    // Up again past the old top: the form grows back beyond it.
    Move(400, 262);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(300, 270, 500, 450));
    EXPECT_EQ(Window(B().BottomBorder).Rect.Bottom, 460);
    EXPECT_EQ(Window(B().TopBorder).Rect.Top, 260);
}

TEST_F(LayerBorder, AMaximisedFormCannotBeSizedThroughTheBorder) {
    ShowForm();
    StatesOf(N).Want(wsMaximized);
    Move(295, 350);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    EXPECT_FALSE(B().LeftBorder->FDown);
    Move(335, 350);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(300, 300, 500, 450));
    StatesOf(N).Want(wsNormal);
}

TEST_F(LayerBorder, WithoutABorderRectangleTheWindowsLetThePointerThrough) {
    Small.SD->LayerFrame->BorderRect = Rect(0, 0, 0, 0);
    ShowForm();
    EXPECT_EQ(B().LeftSize, 0);
    EXPECT_TRUE(Window(B().TopBorder).Transparent);
    EXPECT_TRUE(Window(B().LeftBorder).Transparent);
    // Over the opaque left band the form's frame is what the pointer finds
    // there: nothing (the desktop) outside, the form where it lies under.
    EXPECT_NE(WindowFromPoint(Point(295, 350)), B().LeftBorder->Handle());
    EXPECT_EQ(WindowFromPoint(Point(305, 302)), F->WindowHandle());
}

TEST_F(LayerBorder, HidingTheFormOrItsSkinTakesTheBorderAway) {
    ShowForm();
    ASSERT_TRUE(B().Visible());
    F->Hide();
    PumpUntilIdle();
    EXPECT_FALSE(B().Visible());
    EXPECT_EQ(B().TopBorder, nullptr);
    F->Show();
    PumpUntilIdle();
    Advance(5);
    PumpUntilIdle();
    EXPECT_TRUE(B().Visible());
    N->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_FALSE(B().Visible());
}

// ---- the full border ----

// The layer carries the whole frame: its top strip is solid where the
// caption lies, and it holds the caption and a system-menu button.
// The blur behind the border on a composing desktop: a band between the
// mask's outer and inner rectangles, its corners from the mask's black
// pixels, cut for each window as the pictures are.
class LayerBorderBlur : public LayerBorder {
protected:
    static constexpr TRect kOuter{2, 3, 118, 97}, kInner{8, 9, 112, 92};
    // The mask's black ring, as the skin draws it.
    static bool InRing(Integer X, Integer Y) { return PtInRect(kOuter, Point(X, Y)) && !PtInRect(kInner, Point(X, Y)); }
    void SetUp() override {
        LayerBorder::SetUp();
        auto mask = std::make_unique<TBitmap>();
        mask->SetPixelFormat(pf24bit);
        mask->SetSize(kPicW, kPicH);
        for (Integer y = 0; y < kPicH; ++y)
            for (Integer x = 0; x < kPicW; ++x) mask->Canvas()->SetPixels(x, y, InRing(x, y) ? clBlack : clWhite);
        TkxSkinData& s = *Small.SD;
        s.FActivePictures.push_back(std::move(mask));
        TkxDataSkinLayerFrame& lf = *s.LayerFrame;
        lf.BlurMaskPictureIndex = 1;
        lf.IntersectBlurMaskRect = kOuter;
        lf.ExcludeBlurMaskRect = kInner;
    }
    // Windows 7 with its desktop composing.
    static void Composing() {
        SetWindowsVersion(6, 1, 7601);
        Desktop::SetCompositionEnabled(true);
    }
    // Each pixel of the window blurred as the ring says: the corners of
    // the top and bottom strips from the mask's corners (the right ones
    // where the stretched strip puts them), their middles and the sides
    // the band between the two rectangles.
    void ExpectBlur(TkxFormLayerWindow* W, Integer Width, Integer Height, bool (*Want)(Integer X, Integer Y, Integer Width)) {
        const TDesktopWindow d = Window(W);
        ASSERT_TRUE(d.BlurBehind);
        ASSERT_NE(d.BlurRegion, nullptr);
        size_t wrong = 0;
        std::ostringstream where;
        for (Integer y = 0; y < Height; ++y)
            for (Integer x = 0; x < Width; ++x) {
                const bool got = PtInRegion(d.BlurRegion, x, y) != 0;
                if (got == Want(x, y, Width)) continue;
                if (++wrong <= 6) where << " " << x << "," << y << (got ? "+" : "-");
            }
        EXPECT_EQ(wrong, 0u) << where.str();
    }
    static bool TopWant(Integer X, Integer Y, Integer W) {
        if (X < 20) return InRing(X, Y);
        if (X >= W - 20) return InRing(X - (W - kPicW), Y);
        return Y >= kOuter.Top && Y < kInner.Top;
    }
    static bool BottomWant(Integer X, Integer Y, Integer W) {
        if (X < 20) return InRing(X, Y + 85);
        if (X >= W - 20) return InRing(X - (W - kPicW), Y + 85);
        return Y >= kInner.Bottom - 85 && Y < kOuter.Bottom - 85;
    }
    static bool SideWant(Integer X, Integer, Integer) { return X >= 2 && X < 8; }
};

TEST_F(LayerBorderBlur, OnAComposingDesktopEachWindowHasItsPartOfTheBlurBand) {
    Composing();
    ShowForm();
    ASSERT_TRUE(B().Visible());
    ExpectBlur(B().TopBorder, 220, 15, TopWant);
    ExpectBlur(B().BottomBorder, 220, 15, BottomWant);
    ExpectBlur(B().LeftBorder, 10, 140, SideWant);
    ExpectBlur(B().RightBorder, 10, 140, SideWant);
    // A wider form: the right corners move with the strips' ends.
    F->SetBounds(F->Left(), F->Top(), 260, 150);
    PumpUntilIdle();
    ASSERT_EQ(Window(B().TopBorder).Rect.Width(), 280);
    ExpectBlur(B().TopBorder, 280, 15, TopWant);
    ExpectBlur(B().BottomBorder, 280, 15, BottomWant);
}

TEST_F(LayerBorderBlur, NoBlurWithoutCompositionOnNewerWindowsOrWithTheSkinsBlurOff) {
    const struct {
        DWORD Major, Minor;
        bool Composition, SkinBlur;
    } cases[] = {{6, 1, false, true}, {6, 2, true, true}, {10, 0, true, true}, {6, 1, true, false}};
    for (const auto& c : cases) {
        SetWindowsVersion(c.Major, c.Minor, 1);
        Desktop::SetCompositionEnabled(c.Composition);
        Small.SD->SetAeroBlurEnabled(c.SkinBlur);
        ShowForm();
        ASSERT_TRUE(B().Visible());
        for (TkxFormLayerWindow* w : {B().TopBorder, B().BottomBorder, B().LeftBorder, B().RightBorder})
            EXPECT_FALSE(Window(w).BlurBehind) << c.Major << "." << c.Minor << " " << c.Composition << c.SkinBlur;
        N->SetSkinData(nullptr);
        PumpUntilIdle();
    }
}

// A later desktop blurs only while its compositor offers it: the shown
// border takes the blur up when the offer comes and gives it back when it
// goes, on the same windows, with no skin change between.
TEST_F(LayerBorderBlur, TheShownBorderFollowsTheDesktopsOfferOfBlur) {
    Desktop::SetCompositionEnabled(true);
    ShowForm();
    ASSERT_TRUE(B().Visible());
    TkxFormLayerWindow* const windows[] = {B().TopBorder, B().BottomBorder, B().LeftBorder, B().RightBorder};
    for (TkxFormLayerWindow* w : windows) EXPECT_FALSE(Window(w).BlurBehind);
    Desktop::SetBlurBehindOffered(true);
    PumpUntilIdle();
    ASSERT_EQ(B().TopBorder, windows[0]);
    ExpectBlur(B().TopBorder, 220, 15, TopWant);
    ExpectBlur(B().BottomBorder, 220, 15, BottomWant);
    ExpectBlur(B().LeftBorder, 10, 140, SideWant);
    ExpectBlur(B().RightBorder, 10, 140, SideWant);
    // The regions follow a new size while the offer lasts.
    F->SetBounds(F->Left(), F->Top(), 260, 150);
    PumpUntilIdle();
    ExpectBlur(B().TopBorder, 280, 15, TopWant);
    // The compositor goes: no window keeps its blur.
    Desktop::SetBlurBehindOffered(false);
    PumpUntilIdle();
    for (TkxFormLayerWindow* w : {B().TopBorder, B().BottomBorder, B().LeftBorder, B().RightBorder}) {
        EXPECT_FALSE(Window(w).BlurBehind);
        EXPECT_EQ(Window(w).BlurRegion, nullptr);
    }
    // Nor does a size change bring it back.
    F->SetBounds(F->Left(), F->Top(), 240, 150);
    PumpUntilIdle();
    EXPECT_FALSE(Window(B().TopBorder).BlurBehind);
    // Composition off takes the offer with it; on again gives the blur back.
    Desktop::SetBlurBehindOffered(true);
    Desktop::SetCompositionEnabled(false);
    PumpUntilIdle();
    EXPECT_FALSE(Window(B().TopBorder).BlurBehind);
    Desktop::SetCompositionEnabled(true);
    PumpUntilIdle();
    ExpectBlur(B().TopBorder, 260, 15, TopWant);
}

// An offer that came while the border was hidden is taken up when it shows.
TEST_F(LayerBorderBlur, ABorderShownAfterTheOfferCameBlurs) {
    Desktop::SetCompositionEnabled(true);
    ShowForm();
    F->Hide();
    PumpUntilIdle();
    ASSERT_FALSE(B().Visible());
    Desktop::SetBlurBehindOffered(true);
    PumpUntilIdle();
    F->Show();
    PumpUntilIdle();
    ASSERT_TRUE(B().Visible());
    ExpectBlur(B().TopBorder, 220, 15, TopWant);
}

class FullLayerBorder : public LayerBorder {
protected:
    void SetUp() override {
        LayerBorder::SetUp();
        TkxDataSkinLayerFrame& lf = *Small.SD->LayerFrame;
        lf.FullBorder = true;
        lf.SysButtonTopOffset = 3;
        lf.FSourceBitmap->FillRect(Rect(20, 10, 100, 15), kTopMid);
        Caption.SkinRect = Rect(10, 0, 70, 20);
        SysMenu.Command = cmSysMenu;
        SysMenu.SkinRectInAPicture = true;
        SysMenu.SkinRect = Rect(0, 0, 10, 10);
    }
    void ShowFullForm(bool WithMenuButton = false) {
        N->SetSkinData(Small.SD.get());
        // The skin's objects, as the skinner makes them from its records.
        N->ObjectList.push_back(std::make_unique<TkxSkinCaptionObject>(N, &Caption));
        N->ObjectList.push_back(std::make_unique<TkxSkinStdButtonObject>(N, &SysMenu));
        if (WithMenuButton) N->ObjectList.push_back(std::make_unique<TkxSkinCaptionMenuButton>(N, &MenuButton));
        F->Show();
        PumpUntilIdle();
        Advance(10);
        PumpUntilIdle();
        B().UpdateBorder();
    }
    void TearDown() override {
        N->ObjectList.clear();
        LayerBorder::TearDown();
    }
    TkxDataSkinCaption Caption{"caption"};
    TkxDataSkinStdButton SysMenu{"sysmenubutton"};
    TkxDataSkinCaptionMenuButton MenuButton{"captionmenubutton"};
};

TEST_F(FullLayerBorder, TheCaptionObjectsAreLaidOutOnTheTopStripAndItsCaptionMovesTheForm) {
    ShowFullForm();
    ASSERT_TRUE(B().Visible());
    // The system-menu button at the caption's left, at its top offset; the
    // caption after it, to the end of the caption widened with the form.
    auto* sys = N->FindObject<TkxSkinStdButtonObject>();
    auto* cap = N->FindObject<TkxSkinCaptionObject>();
    EXPECT_EQ(sys->ObjectRect, Rect(20, 3, 30, 13));
    EXPECT_EQ(cap->ObjectRect, Rect(32, 10, 198, 30)); // the skin's ButtonsOffset of 2 on each side
    // The caption under the pointer: the top window moves the form.
    Move(350, 302);
    PumpUntilIdle();
    EXPECT_EQ(B().TopBorder->FHitMode, kxflCaption);
    Press();
    PumpUntilIdle();
    Move(380, 322);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(330, 320, 530, 470));
    EXPECT_EQ(Window(B().TopBorder).Rect.TopLeft(), Point(320, 310));
    // Without NCDraggAble the caption is no grip.
    N->SetNCDraggAble(false);
    Move(390, 322);
    PumpUntilIdle();
    EXPECT_EQ(B().TopBorder->FHitMode, kxflhNone);
}

TEST_F(FullLayerBorder, DoubleClickingTheSystemMenuButtonClosesTheForm) {
    ShowFullForm();
    ASSERT_TRUE(F->Visible());
    DoubleClick(300 + 15, 300 - 2);
    PumpUntilIdle();
    EXPECT_FALSE(F->Visible());
}

TEST_F(FullLayerBorder, APressRightAfterAClickOnASideSizesTheForm) {
    ShowFullForm();
    ASSERT_TRUE(B().Visible());
    // The second press of a double click on the left side, held and moved.
    Click(295, 350);
    PumpUntilIdle();
    ASSERT_EQ(F->BoundsRect(), Rect(300, 300, 500, 450));
    Press();
    PumpUntilIdle();
    EXPECT_TRUE(B().LeftBorder->FDown);
    EXPECT_EQ(GetCapture(), B().LeftBorder->WindowHandle());
    Move(335, 350);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(340, 300, 500, 450));
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(B().LeftBorder->FDown);
}

TEST_F(FullLayerBorder, AnObjectsHintShowsAfterThePauseAndGoesWithTheHover) {
    Application()->SetMainForm(F);
    auto* hint = new TkxSkinHint(F);
    N->SetSkinHint(hint);
    N->SetShowObjectHint(true);
    ShowFullForm();
    N->FindObject<TkxSkinStdButtonObject>()->FTempHint = "System menu";
    Move(290 + 25, 290 + 6);
    PumpUntilIdle();
    Advance(Application()->HintPause() + 20);
    ASSERT_TRUE(hint->IsVisible());
    EXPECT_EQ(hint->HW->Caption(), "System menu");
    // Off the button, on the border where no object lies.
    Move(290 + 60, 290 + 2);
    PumpUntilIdle();
    Advance(60);
    EXPECT_FALSE(hint->IsVisible());
}

TEST_F(FullLayerBorder, AFormGoingInactiveLeavesItsHotObjectColdAndTakesItsHint) {
    Application()->SetMainForm(F);
    auto* hint = new TkxSkinHint(F);
    N->SetSkinHint(hint);
    N->SetShowObjectHint(true);
    ShowFullForm();
    auto* sys = N->FindObject<TkxSkinStdButtonObject>();
    sys->FTempHint = "System menu";
    Move(290 + 25, 290 + 6);
    PumpUntilIdle();
    Advance(Application()->HintPause() + 20);
    ASSERT_TRUE(sys->Active);
    ASSERT_TRUE(hint->IsVisible());
    // Another form takes the activation with the pointer still on the button.
    TForm* other = NewForm(Rect(600, 500, 700, 600));
    PumpUntilIdle();
    Advance(60);
    ASSERT_FALSE(N->FormActive());
    EXPECT_FALSE(sys->Active);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_EQ(B().ActiveObject, -1);
    // Active again, the button under the pointer is hot again on the next move.
    SetActiveWindow(F->WindowHandle());
    PumpUntilIdle();
    Move(290 + 26, 290 + 6);
    PumpUntilIdle();
    EXPECT_TRUE(sys->Active);
    delete other;
}

// The border carries the objects: their menus open from the top window,
// below the button pressed or at the pointer for a right click on the
// caption.
class FullBorderMenus : public FullLayerBorder {
protected:
    void SetUp() override {
        FullLayerBorder::SetUp();
        MenuButton.SkinRect = Rect(0, 0, 30, 12);
        MenuButton.TopPosition = 1;
        PM = new TkxSkinPopupMenu(F);
        for (const char* c : {"One", "Two"}) {
            auto* item = new TMenuItem(PM);
            item->SetCaption(c);
            PM->Items()->Add(item);
        }
    }
    Integer Levels() const { return N->SkinMenu->LevelCount(); }
    TPoint LevelTopLeft() const {
        RECT r{};
        GetWindowRect(N->SkinMenu->FPopupList.at(0)->WindowHandle(), &r);
        return Point(r.Left, r.Top);
    }
    // The first item of the open menu: its name, or its caption when it has none.
    String FirstShown() const {
        const TMenuItem* m = N->SkinMenu->FPopupList.at(0)->Item(0)->MenuItem;
        return m->Name().empty() ? m->Caption() : m->Name();
    }
    TkxSkinPopupMenu* PM = nullptr;
};

TEST_F(FullBorderMenus, TheCaptionMenuButtonOpensItsMenuBelowItselfOnTheBorder) {
    N->SetMenuButtonPopupMenu(PM);
    N->SetMenuButtonVisible(true);
    ShowFullForm(true);
    auto* button = N->GetCaptionMenuButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Visible);
    // After the system-menu button and 5 pixels, as wide as the skinner
    // asks; the caption starts 5 pixels after it.
    EXPECT_EQ(button->ObjectRect, Rect(37, 1, 37 + N->MenuButtonWidth(), 13));
    EXPECT_EQ(N->FindObject<TkxSkinCaptionObject>()->ObjectRect.Left, button->ObjectRect.Right + 5);
    // The border's top window stands at (290, 290).
    Move(290 + 60, 290 + 6);
    PumpUntilIdle();
    EXPECT_EQ(B().TopBorder->FHitMode, kxflObject);
    Press();
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(FirstShown(), "One");
    EXPECT_EQ(LevelTopLeft(), Point(290 + 37, 290 + 13));
    EXPECT_TRUE(button->FDown);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(button->FDown) << "down while its menu is open";
    EXPECT_EQ(F->BoundsRect(), Rect(300, 300, 500, 450)) << "a press on an object moves nothing";
    KeyDown(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(button->FDown);
}

TEST_F(FullBorderMenus, TheSystemMenuOpensBelowItsButtonAndAtARightClickOnTheCaption) {
    ShowFullForm();
    // The system-menu button at (20, 3, 30, 13) of the top window.
    Move(290 + 25, 290 + 6);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(FirstShown(), "NRV_MINITEM");
    EXPECT_EQ(LevelTopLeft(), Point(290 + 20, 290 + 13));
    Release();
    PumpUntilIdle();
    KeyDown(VK_ESCAPE);
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 0);
    // A right click on the caption, where the top window lies over the
    // form's own top rows.
    Click(400, 302, ibRight);
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(FirstShown(), "NRV_MINITEM");
    EXPECT_EQ(LevelTopLeft(), Point(400, 302));
    EXPECT_EQ(B().MouseCaptureObject, -1);
    KeyDown(VK_ESCAPE);
    PumpUntilIdle();
    // Not while the application keeps the system menu off.
    N->SetDisableSystemMenu(true);
    Click(400, 302, ibRight);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
}

// Moving by the caption goes through the skinner's magnetic edges, which
// take the border's outer edges to the work area's.
class FullBorderMagnet : public FullLayerBorder {
protected:
    void SetUp() override {
        FullLayerBorder::SetUp();
        Desktop::SetMonitors({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 728)}});
        N->SetMagnetic(true);
        ShowFullForm();
    }
    // Presses the caption at (400, 302), moves through the points one mouse
    // move each and notes the form's left after each.
    std::vector<Integer> DragCaption(const std::vector<TPoint>& Points, TPoint From = {400, 302}) {
        std::vector<Integer> lefts;
        // Far from any earlier press, which would make this one a double click.
        Advance(1000);
        Move(From.X, From.Y);
        PumpUntilIdle();
        Press();
        PumpUntilIdle();
        for (const TPoint& p : Points) {
            Move(p.X, p.Y);
            PumpUntilIdle();
            lefts.push_back(F->Left());
        }
        Release();
        PumpUntilIdle();
        return lefts;
    }
};

TEST_F(FullBorderMagnet, TheBordersLeftEdgeHoldsTheFormUntilTheCursorMovesOnByTheSnapDistance) {
    // The form's left is the cursor - 100, the border's 10 more to the left.
    const std::vector<Integer> lefts = DragCaption({{130, 302}, {115, 302}, {110, 302}, {103, 302}, {95, 302}});
    // 20 from the edge: free. 5: the border snaps to 0, the cursor kept at
    // 115. 5 pixels on: held. 12 past the snap point: free, following the
    // cursor from there.
    EXPECT_EQ(lefts, (std::vector<Integer>{30, 10, 10, 103 - 115 + 10, 95 - 115 + 10}));
    EXPECT_EQ(F->Top(), 300);
    EXPECT_EQ(Window(B().TopBorder).Rect.TopLeft(), Point(F->Left() - 10, 290));
}

TEST_F(FullBorderMagnet, ANewMoveOfAFormLeftAtTheEdgeStartsFromItsOwnPress) {
    // Left snapped at the edge, the cursor remembered at 115.
    DragCaption({{130, 302}, {115, 302}});
    ASSERT_EQ(F->Left(), 10);
    // Pressed 60 pixels further along the caption, a pixel's move keeps the
    // form at the edge.
    EXPECT_EQ(DragCaption({{176, 302}, {177, 302}}, {175, 302}), (std::vector<Integer>{10, 10}));
    // Moved on by more than the snap distance from that press, it follows.
    EXPECT_EQ(DragCaption({{190, 302}}, {175, 302}), (std::vector<Integer>{10 + 15}));
}

TEST_F(FullBorderMagnet, TheBordersRightAndBottomEdgesSnapToTheWorkArea) {
    // Free, the form would go to (805, 560): its border then ends 9 short
    // of the right and 8 short of the work area's bottom.
    DragCaption({{905, 562}});
    EXPECT_EQ(F->BoundsRect(), Rect(1024 - 10 - 200, 728 - 10 - 150, 1024 - 10, 728 - 10));
    EXPECT_EQ(Window(B().BottomBorder).Rect.BottomRight(), Point(1024, 728));
    N->SetMagnetic(false);
    F->SetBounds(300, 300, 200, 150);
    PumpUntilIdle();
    DragCaption({{905, 562}});
    EXPECT_EQ(F->BoundsRect().TopLeft(), Point(805, 560));
}

TEST_F(FullBorderMagnet, ARolledUpFormSnapsWithTheBordersRollUpHeight) {
    Small.SD->LayerFrame->RollUpFormHeight = 20;
    N->SetRollUpState(true);
    PumpUntilIdle();
    ASSERT_TRUE(N->IsNullHeight());
    // Free, the form's top would go to 696 and its border, 20 + 20 high
    // from 10 above it, would end 2 short of the work area's bottom.
    DragCaption({{400, 302 + 396}});
    EXPECT_EQ(F->Top(), 728 - 10 - 20);
    EXPECT_EQ(Window(B().TopBorder).Rect.Top, 728 - 10 - 20 - 10);
}

// ---- quick buttons on the full border's caption ----

constexpr COLORREF kHot = RGB(250, 200, 0), kDown = RGB(0, 120, 250);

class FullBorderQuickButtons : public FullLayerBorder {
protected:
    void SetUp() override {
        FullLayerBorder::SetUp();
        // The caption in the top strip, so that its quick buttons are on it.
        Small.SD->LayerFrame->CaptionRect = Rect(20, 0, 100, 15);
        Small.AddQuickButtonRecord(kHot, kDown);
        TBitmap glyph;
        glyph.SetSize(8, 8);
        glyph.Canvas()->Brush()->SetColor(RGB(0, 160, 0));
        glyph.Canvas()->FillRect(Rect(0, 0, 8, 8));
        Images.Add(&glyph, nullptr);
        N->SetQuickImageList(&Images);
        Q = N->QuickButtons()->Add();
        Q->SetImageIndex(0);
        Q->OnClick = [this](TObject*) { ++Clicks; };
        ShowFullForm();
    }
    void TearDown() override {
        N->SetQuickImageList(nullptr);
        FullLayerBorder::TearDown();
    }
    // The composed screen at a point of the top window.
    COLORREF OnTop(Integer X, Integer Y) { return SnapshotScreen().ColorAt(290 + X, 290 + Y); }

    TCustomImageList Images{8, 8};
    TkxQuickButtonItem* Q = nullptr;
    Integer Clicks = 0;
};

TEST_F(FullBorderQuickButtons, AQuickButtonIsNoGripAndIsLetGoWhenTheFormGoesInactive) {
    // 8 + 4 square, 5 after the caption's left, centred on its height less 2.
    auto* cap = N->FindObject<TkxSkinCaptionObject>();
    EXPECT_EQ(cap->ObjectRect, Rect(32, 0, 198, 15));
    EXPECT_EQ(Q->ItemRect, Rect(37, 1, 49, 13));
    EXPECT_NE(OnTop(37, 1), kHot);
    Move(290 + 43, 290 + 7);
    PumpUntilIdle();
    EXPECT_TRUE(Q->Active);
    EXPECT_EQ(OnTop(37, 1), kHot);
    Press();
    PumpUntilIdle();
    EXPECT_TRUE(Q->Down);
    EXPECT_EQ(OnTop(37, 1), kDown);
    // Held on the button, the pointer does not drag the form.
    Move(290 + 45, 290 + 9);
    PumpUntilIdle();
    EXPECT_EQ(F->BoundsRect(), Rect(300, 300, 500, 450));
    // Another form takes the activation: the button is neither hot nor
    // held any more, on the border too.
    TForm* other = NewForm(Rect(600, 500, 700, 600));
    PumpUntilIdle();
    EXPECT_FALSE(N->FormActive());
    EXPECT_FALSE(Q->Active);
    EXPECT_FALSE(Q->Down);
    EXPECT_NE(OnTop(37, 1), kHot);
    EXPECT_NE(OnTop(37, 1), kDown);
    // Its release, back on the form, is no click.
    SetActiveWindow(F->WindowHandle());
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 0);
    // A double click on it neither maximises the form nor rolls it up.
    Advance(1000);
    DoubleClick(290 + 43, 290 + 7);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsNormal);
    EXPECT_FALSE(N->FRollUpState());
    // Beside it, on the caption, a double click maximises the form.
    Advance(1000);
    DoubleClick(290 + 120, 290 + 7);
    PumpUntilIdle();
    EXPECT_EQ(N->WindowState(), wsMaximized);
    delete other;
}

// Held and dragged off the caption, the button is still let go when the
// form goes inactive: its release back over it is no click.
TEST_F(FullBorderQuickButtons, AQuickButtonHeldOffTheCaptionIsLetGoWhenTheFormGoesInactive) {
    Move(290 + 43, 290 + 7);
    PumpUntilIdle();
    Press();
    PumpUntilIdle();
    ASSERT_TRUE(Q->Down);
    // Onto the system-menu button, the press still held.
    Move(290 + 25, 290 + 6);
    PumpUntilIdle();
    TForm* other = NewForm(Rect(600, 500, 700, 600));
    PumpUntilIdle();
    ASSERT_FALSE(N->FormActive());
    EXPECT_FALSE(Q->Down);
    EXPECT_FALSE(Q->Active);
    EXPECT_NE(OnTop(37, 1), kDown);
    SetActiveWindow(F->WindowHandle());
    PumpUntilIdle();
    Move(290 + 43, 290 + 7);
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Clicks, 0);
    delete other;
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The form going inactive under the border leaves no caption button held or
// hot: a press the border saw never comes back up to it.
TEST_F(LayerBorder, GoingInactiveLetsGoOfTheCaptionButtons) {
    ShowForm();
    std::vector<TkxSkinStdButtonObject*> buttons;
    for (TStdCommand c : {cmClose, cmMinimize}) {
        auto o = std::make_unique<TkxSkinStdButtonObject>(N, nullptr);
        o->Command = c;
        o->FDown = o->FMouseIn = true;
        buttons.push_back(o.get());
        N->ObjectList.push_back(std::move(o));
    }
    B().SetActive(false, true);
    for (TkxSkinStdButtonObject* b : buttons) {
        EXPECT_FALSE(b->FDown) << b->Command;
        EXPECT_FALSE(b->FMouseIn) << b->Command;
    }
}

} // namespace
} // namespace kx::test
