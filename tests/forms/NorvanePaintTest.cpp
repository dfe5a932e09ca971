// Frame and background painting of the form skinner: the frame's pixels on
// the screen against a model of the nine-part cut (corners copied, edges
// tiled from the strip's start or stretched), the inactive picture and its
// automatic effect, the built-in frame's rings and caption, and the client
// backgrounds.
#include <gtest/gtest.h>

#include <chrono>

#include "forms/NorvaneObjects.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// Every pixel of the picture tells where it came from.
COLORREF Source(Integer X, Integer Y) { return RGB(X, Y, 77); }

class FramePaint : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        TkxSkinData& s = *Small.SD;
        s.FPicture->SetPixelFormat(pf24bit);
        for (Integer y = 0; y < TSmallSkin::H; ++y)
            for (Integer x = 0; x < TSmallSkin::W; ++x) s.FPicture->Canvas()->SetPixels(x, y, Source(x, y));
        s.TopStretch = s.BottomStretch = s.RightStretch = false;
        s.LeftStretch = true;
        F = NewForm(Rect(100, 100, 260, 225));
        N = new TkxNorvane(F);
    }
    void Skin() {
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
    }
    void SizeTo(Integer W, Integer H) {
        F->SetBounds(100, 100, W, H);
        PumpUntilIdle();
        RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }

    // The picture pixel the frame shows at (X, Y) of a W x H form whose
    // skin is TSmallSkin's with the left edge stretched, the others tiled.
    static TPoint Model(Integer X, Integer Y, Integer W, Integer H) {
        const Integer dx = W - TSmallSkin::W, dy = H - TSmallSkin::H;
        auto across = [&](Integer x) { return x < 20 ? x : x >= 80 + dx ? x - dx : 20 + x % 60; };
        if (Y < 25) return {across(X), Y};
        if (Y >= 76 + dy) return {across(X), Y - dy};
        const Integer r = Y - 25, middle = 45 + dy;
        if (X < 4) return {X, r < middle ? 25 + r * 45 / middle : 70 + r - middle};
        return {X - dx, r < middle ? 25 + r % 45 : 70 + r - middle};
    }
    static bool InFrame(Integer X, Integer Y, Integer W, Integer H) {
        const Integer dx = W - TSmallSkin::W, dy = H - TSmallSkin::H;
        return !PtInRect(Rect(4, 25, 96 + dx, 76 + dy), Point(X, Y));
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(FramePaint, TheFrameIsTheSkinsCornersAndEdgesAtTwoSizes) {
    Skin();
    for (TPoint size : {Point(160, 125), Point(230, 170)}) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        SizeTo(size.X, size.Y);
        ASSERT_EQ(F->Width(), size.X);
        const TSnapshot shot = SnapshotWindow(F->WindowHandle());
        ASSERT_EQ(shot.Width, size.X);
        Integer wrong = 0;
        for (Integer y = 0; y < size.Y; ++y)
            for (Integer x = 0; x < size.X; ++x) {
                if (!InFrame(x, y, size.X, size.Y)) continue;
                const TPoint s = Model(x, y, size.X, size.Y);
                if (shot.ColorAt(x, y) != Source(s.X, s.Y) && ++wrong < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " expected picture " << s.X << "," << s.Y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Objects with pictures of their own draw into the strip they lie on: one
// in the bottom-right corner piece goes down and right with it; one on a
// side strip is not drawn with the frame.
TEST_F(FramePaint, ObjectsOfTheTopAndBottomStripsAreDrawnWhereTheyStand) {
    constexpr COLORREF kOwn = RGB(5, 250, 5);
    auto own = std::make_unique<TBitmap>();
    own->SetPixelFormat(pf24bit);
    own->SetSize(TSmallSkin::W, TSmallSkin::H);
    own->Canvas()->Brush()->SetColor(kOwn);
    own->Canvas()->FillRect(Rect(0, 0, TSmallSkin::W, TSmallSkin::H));
    Small.SD->FActivePictures.push_back(std::move(own));
    Skin();
    auto add = [&](const char* Name, TRect R) {
        TkxDataSkinButton d(Name);
        d.ActivePictureIndex = 0;
        d.SkinRectInAPicture = true;
        d.SkinRect = R;
        N->ObjectList.push_back(std::make_unique<TkxSkinButtonObject>(N, &d));
    };
    const TRect top = Rect(30, 2, 40, 12), bottom = Rect(84, 76, 94, 79), side = Rect(0, 40, 3, 50);
    add("top", top);
    add("bottom", bottom);
    add("side", side);
    SizeTo(230, 170);
    const Integer dx = 130, dy = 90;
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    Integer wrong = 0;
    for (Integer y = 0; y < 170; ++y)
        for (Integer x = 0; x < 230; ++x) {
            if (!InFrame(x, y, 230, 170)) continue;
            const TPoint p{x, y};
            const TPoint m = Model(x, y, 230, 170);
            const bool onObject = PtInRect(top, p) || PtInRect(bottom.Offset(dx, dy), p);
            const COLORREF want = onObject ? kOwn : Source(m.X, m.Y);
            if (shot.ColorAt(x, y) != want && ++wrong < 5)
                ADD_FAILURE() << "at " << x << "," << y << " got " << std::hex << shot.ColorAt(x, y) << " want " << want;
        }
    EXPECT_EQ(wrong, 0);
}

// The frame is drawn only into a form's visible window: what the form's
// hiding, activation and teardown ask for while it is hidden is left
// undone, so the show must draw all of it, over whatever the window held.
TEST_F(FramePaint, TheShowDrawsTheWholeFrameWhateverWasAskedWhileHidden) {
    constexpr COLORREF kMarker = RGB(1, 2, 3);
    constexpr Integer W = 160, H = 125;
    Skin();
    SizeTo(W, H);
    const HWND h = F->WindowHandle();
    HDC dc = GetWindowDC(h);
    HBRUSH marker = CreateSolidBrush(kMarker);
    RECT whole{0, 0, W, H};
    FillRect(dc, &whole, marker);
    DeleteObject(marker);
    ReleaseDC(h, dc);
    // Hidden without a message that paints, so the window keeps the marker.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    F->Hide();
    PumpUntilIdle();
    for (auto [msg, wParam] : {std::pair<UINT, WPARAM>{WM_NCPAINT, 0}, {WM_NCACTIVATE, 0}, {WM_NCACTIVATE, 1},
                               {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATE, WA_ACTIVE}})
        SendMessage(h, msg, wParam, 0);
    F->Show();
    PumpUntilIdle();
    ASSERT_TRUE(IsWindowVisible(h));
    const TSnapshot shot = SnapshotWindow(h);
    ASSERT_EQ(shot.Width, W);
    Integer wrong = 0;
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            if (!InFrame(x, y, W, H)) continue;
            const TPoint s = Model(x, y, W, H);
            if (shot.ColorAt(x, y) != Source(s.X, s.Y) && ++wrong < 5)
                ADD_FAILURE() << "at " << x << "," << y << " got " << std::hex << shot.ColorAt(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FramePaint, AnInactiveFormShowsTheInactivePictureWithTheSkinsEffect) {
    TkxSkinData& s = *Small.SD;
    s.FInActivePicture->SetPixelFormat(pf24bit);
    s.FInActivePicture->SetSize(TSmallSkin::W, TSmallSkin::H);
    s.FInActivePicture->Canvas()->Brush()->SetColor(RGB(10, 100, 200));
    s.FInActivePicture->Canvas()->FillRect(Rect(0, 0, TSmallSkin::W, TSmallSkin::H));
    Skin();
    SizeTo(160, 125);
    EXPECT_EQ(SnapshotWindow(F->WindowHandle()).ColorAt(1, 1), Source(1, 1));

    TForm* other = NewForm(Rect(500, 100, 700, 300));
    PumpUntilIdle();
    ASSERT_FALSE(F->Active());
    TSnapshot shot = SnapshotWindow(F->WindowHandle());
    EXPECT_EQ(shot.ColorAt(1, 1), RGB(10, 100, 200));
    EXPECT_EQ(shot.ColorAt(150, 123), RGB(10, 100, 200));

    s.AutoRenderingInActiveImage = true;
    s.InActiveEffect = ieInvert;
    RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    shot = SnapshotWindow(F->WindowHandle());
    EXPECT_EQ(shot.ColorAt(1, 1), RGB(245, 155, 55));
    EXPECT_EQ(shot.ColorAt(0, 124), RGB(245, 155, 55));

    // Without an inactive picture the effect works on the main one.
    s.FInActivePicture->SetSize(0, 0);
    RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    shot = SnapshotWindow(F->WindowHandle());
    EXPECT_EQ(shot.ColorAt(3, 2), RGB(255 - 3, 255 - 2, 255 - 77));
    other->Release();
}

TEST_F(FramePaint, TheBuiltInFrameHasThreeRingsAndTheCaptionBitmap) {
    SizeTo(200, 150);
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    const COLORREF dark = ColorToRGB(cl3DDkShadow), face = ColorToRGB(clBtnFace);
    for (TPoint p : {Point(0, 0), Point(199, 75), Point(100, 149), Point(0, 149)}) EXPECT_EQ(shot.ColorAt(p.X, p.Y), dark);
    for (TPoint p : {Point(1, 1), Point(2, 80), Point(197, 147), Point(198, 2)}) EXPECT_EQ(shot.ColorAt(p.X, p.Y), face);
    // The caption bitmap's face at its left end, below it the client.
    EXPECT_EQ(shot.ColorAt(4, 4), face);
    EXPECT_EQ(ClientInWindow(F), Rect(3, 22, 197, 147));
}

TEST_F(FramePaint, TheBuiltInCaptionTextIsCentredBetweenTheButtons) {
    F->SetCaption("MMMM");
    SizeTo(300, 150);
    const TSnapshot shot = SnapshotWindow(F->WindowHandle());
    const COLORREF face = ColorToRGB(clBtnFace);
    // The room between the system button and the right-hand buttons, which
    // show their glyphs.
    N->CalcDefRects();
    const TRect room = N->GetNewDefCaptionRect();
    Integer left = 1000, right = -1;
    for (Integer y = 3; y < 22; ++y)
        for (Integer x = room.Left; x < room.Right; ++x)
            if (shot.ColorAt(x, y) != face) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    // The text's middle lies in the middle of that room, give or take the
    // glyphs' bearings.
    const Integer mid = (room.Left + room.Right) / 2;
    EXPECT_NEAR((left + right) / 2, mid, 4);
}

class Backgrounds : public FramePaint {
protected:
    // The client's background painted into a bitmap of the client's size.
    std::unique_ptr<TBitmap> Paint(const std::function<void(HDC)>& Fn) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(F->ClientWidth(), F->ClientHeight());
        Fn(b->Canvas()->Handle());
        return b;
    }
    static COLORREF At(const std::unique_ptr<TBitmap>& B, Integer X, Integer Y) { return B->Canvas()->Pixels(X, Y); }
};

TEST_F(Backgrounds, TheClientPartOfThePictureIsTiledFromTheTopLeft) {
    Skin();
    SizeTo(230, 170);
    auto b = Paint([&](HDC D) { N->PaintBG(D); });
    // The tile is ClRect (4, 25, 96, 76): 92 x 51.
    for (TPoint p : {Point(0, 0), Point(91, 50), Point(92, 0), Point(150, 60), Point(199, 130)})
        EXPECT_EQ(At(b, p.X, p.Y), Source(4 + p.X % 92, 25 + p.Y % 51)) << p.X << "," << p.Y;
}

TEST_F(Backgrounds, ATinyTileFillsALargeClientInPhaseAndAsFastAsALargeOne) {
    // Client parts of 3 x 2 pixels and of a single pixel: every pixel of a
    // large client is the tile's pixel at its place modulo the tile.
    Skin();
    SizeTo(1200, 900);
    auto timed = [&](const TRect& Tile, std::unique_ptr<TBitmap>* Out = nullptr) {
        Small.SD->ClRect = Tile;
        const auto began = std::chrono::steady_clock::now();
        auto b = Paint([&](HDC D) { N->PaintBG(D); });
        const auto took = std::chrono::steady_clock::now() - began;
        if (Out) *Out = std::move(b);
        return std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    };
    // A tile of 64 x 64 takes a few hundred blits here.
    const auto large = timed(Rect(0, 0, 64, 64));
    for (const TRect& tile : {Rect(10, 30, 13, 32), Rect(40, 50, 41, 51)}) {
        std::unique_ptr<TBitmap> b;
        const auto small = timed(tile, &b);
        const Integer tw = tile.Width(), th = tile.Height();
        Integer wrong = 0;
        for (Integer y = 0; y < b->Height(); y += 7)
            for (Integer x = 0; x < b->Width(); x += 5)
                if (At(b, x, y) != Source(tile.Left + x % tw, tile.Top + y % th) && ++wrong < 5)
                    ADD_FAILURE() << x << "," << y;
        // A blit per tile would be a million blits for the single pixel.
        EXPECT_LT(small, 5 * large + 50000) << tw << "x" << th << " against " << large << " us";
    }
}

TEST_F(Backgrounds, StretchModesStretchOneWayAndRepeatTheOther) {
    TkxSkinData& s = *Small.SD;
    // A tile whose colour depends on the column only shows the horizontal
    // repeat whatever the vertical stretch; and the other way round.
    auto bg = std::make_unique<TBitmap>();
    bg->SetPixelFormat(pf24bit);
    bg->SetSize(30, 20);
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 30; ++x) bg->Canvas()->SetPixels(x, y, RGB(x, y, 5));
    s.FActivePictures.push_back(std::move(bg));
    s.BGPictureIndex = 0;
    s.StretchEffect = true;
    Skin();
    SizeTo(160, 125); // client 152 x 96, form 160 x 125
    s.StretchType = kxstHorz;
    auto h = Paint([&](HDC D) { N->PaintBG2(D); });
    for (Integer x : {0, 29, 30, 75, 151}) EXPECT_EQ(At(h, x, 0) & 0xFF, COLORREF(x % 30)) << x;
    // The stretch runs over the form's height: the last tile row lies below.
    EXPECT_LT((At(h, 0, 95) >> 8) & 0xFF, 19u);
    s.StretchType = kxstVert;
    auto v = Paint([&](HDC D) { N->PaintBG2(D); });
    for (Integer y : {0, 19, 20, 55, 95}) EXPECT_EQ((At(v, 0, y) >> 8) & 0xFF, COLORREF(y % 20)) << y;
    s.StretchType = kxstFull;
    auto f = Paint([&](HDC D) { N->PaintBG2(D); });
    EXPECT_EQ(At(f, 0, 0), RGB(0, 0, 5));
    EXPECT_EQ(At(f, 151, 95), RGB(29, 19, 5));
    // An index beyond the skin's pictures draws nothing: the bitmap stays white.
    s.BGPictureIndex = 7;
    auto none = Paint([&](HDC D) { N->PaintBG2(D); });
    EXPECT_EQ(At(none, 10, 10), RGB(255, 255, 255));
}

TEST_F(Backgrounds, AnEmptyClientRectangleGivesTheFaceAndTheLogoSitsInTheMiddle) {
    Skin();
    SizeTo(160, 125);
    Small.SD->ClRect = Rect(0, 0, 0, 0);
    N->LogoBitMap()->SetSize(10, 6);
    N->LogoBitMap()->Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    N->LogoBitMap()->Canvas()->FillRect(Rect(0, 0, 10, 6));
    auto b = Paint([&](HDC D) { N->PaintBG(D); });
    const Integer x = (F->ClientWidth() - 10) / 2, y = (F->ClientHeight() - 6) / 2;
    EXPECT_EQ(At(b, 0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(b, x, y), RGB(1, 2, 3));
    EXPECT_EQ(At(b, x + 9, y + 5), RGB(1, 2, 3));
    EXPECT_EQ(At(b, x + 10, y + 6), ColorToRGB(clBtnFace));
}

// The picture mode paints the whole form as one picture: the skin picture
// at its own size (no corner points), then the objects of the present
// roll-up state, then the status bar's grip while the form is normal.
TEST_F(FramePaint, ThePictureFormIsThePictureItsObjectsAndTheGrip) {
    constexpr COLORREF kButton = RGB(10, 20, 30), kRolled = RGB(250, 0, 0), kGrip = RGB(1, 2, 3),
                       kKey = RGB(255, 0, 255);
    TkxSkinData& s = *Small.SD;
    s.LTPoint = s.RTPoint = s.LBPoint = s.RBPoint = Point(0, 0);
    auto solid = [](COLORREF C, Integer W, Integer H) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(W, H);
        b->Canvas()->Brush()->SetColor(C);
        b->Canvas()->FillRect(Rect(0, 0, W, H));
        return b;
    };
    s.FActivePictures.push_back(solid(kButton, 100, 80));
    s.FActivePictures.push_back(solid(kRolled, 100, 80));
    // The grip: its upper-left triangle is the transparent colour.
    auto grip = solid(kGrip, 6, 6);
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 6; ++x)
            if (x + y < 5) grip->Canvas()->SetPixels(x, y, kKey);
    s.FActivePictures.push_back(std::move(grip));
    auto bar = std::make_unique<TkxDataSkinPanelControl>("statusbar");
    bar->PictureIndex = 2;
    bar->GripperRect = Rect(0, 0, 6, 6);
    bar->GripperTransparent = true;
    bar->GripperTransparentColor = kKey;
    s.CtrlList.push_back(std::move(bar));
    s.StatusBarName = "statusbar";
    s.SizeGripArea = Rect(88, 68, 94, 74);
    N->SetSupportNCArea(false);
    F->SetBounds(100, 100, 100, 80);
    Skin();
    auto add = [&](const char* Name, Integer Picture, TRect R, bool RollUp, bool Visible) {
        TkxDataSkinButton d(Name);
        d.ActivePictureIndex = Picture;
        d.SkinRectInAPicture = true;
        d.SkinRect = R;
        d.RollUp = RollUp;
        auto o = std::make_unique<TkxSkinButtonObject>(N, &d);
        o->Visible = Visible;
        N->ObjectList.push_back(std::move(o));
    };
    const TRect button = Rect(30, 30, 46, 46), rolled = Rect(50, 30, 66, 46);
    add("button", 0, button, false, true);
    add("rolled", 1, rolled, true, true);
    add("hidden", 0, Rect(10, 50, 20, 60), false, false);

    auto paint = [&] {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(100, 80);
        N->Paint(b.Canvas()->Handle());
        std::vector<COLORREF> px;
        for (Integer y = 0; y < 80; ++y)
            for (Integer x = 0; x < 100; ++x) px.push_back(b.Canvas()->Pixels(x, y));
        return px;
    };
    auto expect = [&](bool RolledUp, bool Grip) {
        const std::vector<COLORREF> got = paint();
        Integer wrong = 0;
        for (Integer y = 0; y < 80; ++y)
            for (Integer x = 0; x < 100; ++x) {
                COLORREF want = Source(x, y);
                const TPoint p{x, y};
                if (!RolledUp && PtInRect(button, p)) want = kButton;
                if (RolledUp && PtInRect(rolled, p)) want = kRolled;
                if (Grip && PtInRect(Rect(88, 68, 94, 74), p) && (x - 88) + (y - 68) >= 5) want = kGrip;
                if (got[size_t(y * 100 + x)] != want && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << "," << y << " rolled " << RolledUp << " grip " << Grip;
            }
        EXPECT_EQ(wrong, 0);
    };
    expect(false, true);
    StatesOf(N).Want(wsMaximized);
    expect(false, false);
    StatesOf(N).Want(wsNormal);
    // Rolled up without a roll-up picture: the normal picture, with the
    // roll-up objects on it.
    StatesOf(N).RollUp(true);
    expect(true, true);
    StatesOf(N).RollUp(false);
}

// Rolled up with a roll-up picture, the picture form is that picture in
// three parts at the form's width: its ends copied, its middle stretched.
TEST_F(FramePaint, ARolledUpPictureFormIsTheRollUpPictureInThreeParts) {
    TkxSkinData& s = *Small.SD;
    TBitmap& roll = *s.FRollUpPicture;
    roll.SetPixelFormat(pf24bit);
    roll.SetSize(30, 10);
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 30; ++x) roll.Canvas()->SetPixels(x, y, RGB(x * 8, y * 20, 5));
    s.RollUpLeftPoint = Point(5, 0);
    s.RollUpRightPoint = Point(25, 0);
    N->SetSupportNCArea(false);
    F->SetBorderStyle(bsNone);
    F->SetBounds(100, 100, 120, 80);
    Skin();
    StatesOf(N).RollUp(true);
    const Integer w = F->Width();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, 10);
    N->Paint(b.Canvas()->Handle());
    for (Integer y = 0; y < 10; ++y) {
        for (Integer x = 0; x < 5; ++x) EXPECT_EQ(b.Canvas()->Pixels(x, y), RGB(x * 8, y * 20, 5)) << x << "," << y;
        for (Integer x = w - 5; x < w; ++x)
            EXPECT_EQ(b.Canvas()->Pixels(x, y), RGB((x - (w - 30)) * 8, y * 20, 5)) << x << "," << y;
        // The middle runs through the picture's middle columns in order.
        Integer last = 5 * 8;
        for (Integer x = 5; x < w - 5; ++x) {
            const COLORREF c = b.Canvas()->Pixels(x, y);
            EXPECT_EQ(GetGValue(c), y * 20);
            EXPECT_GE(GetRValue(c), last) << x;
            EXPECT_LE(GetRValue(c), 24 * 8) << x;
            last = GetRValue(c);
        }
        EXPECT_EQ(last, 24 * 8);
    }
    StatesOf(N).RollUp(false);
}

} // namespace
} // namespace kx::test
