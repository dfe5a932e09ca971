// Frame geometry, window region and size limits of the form skinner: the
// skin's form record moved to several form sizes, objects placed by the
// corner pieces, the caption-button row, the built-in layout, the region
// against the mask pixel by pixel, the limits and the minimised tiles.
#include <gtest/gtest.h>

#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

class Geometry : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(100, 100, 400, 300));
        N = new TkxNorvane(F);
    }
    void Skin() { N->SetSkinData(Small.SD.get()); }
    void SizeTo(Integer W, Integer H) {
        F->SetBounds(100, 100, W, H);
        N->CalcRects();
    }
    TkxSkinStdButtonObject* AddButton(const char* Name, TStdCommand Command, TRect SkinRect,
                                      bool OwnPicture = true) {
        auto o = std::make_unique<TkxSkinStdButtonObject>(N, nullptr);
        o->IDName = Name;
        o->Command = Command;
        o->SkinRect = o->ObjectRect = SkinRect;
        o->SkinRectInAPicture = OwnPicture;
        auto* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        return raw;
    }
    TkxSkinCaptionObject* AddCaption(TRect SkinRect) {
        auto o = std::make_unique<TkxSkinCaptionObject>(N, nullptr);
        o->IDName = "caption";
        o->SkinRect = o->ObjectRect = SkinRect;
        auto* raw = o.get();
        N->ObjectList.push_back(std::move(o));
        return raw;
    }
    // The form's window region read back pixel by pixel; empty without one.
    std::vector<std::vector<bool>> RegionPixels(Integer W, Integer H) {
        std::vector<std::vector<bool>> in(size_t(H), std::vector<bool>(size_t(W), false));
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(F->WindowHandle(), r) != 0)
            for (Integer y = 0; y < H; ++y)
                for (Integer x = 0; x < W; ++x) in[size_t(y)][size_t(x)] = PtInRegion(r, x, y) != 0;
        DeleteObject(r);
        return in;
    }
    bool HasRegion() {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        const bool has = GetWindowRgn(F->WindowHandle(), r) != 0;
        DeleteObject(r);
        return has;
    }
    TRect RegionBox() {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        RECT box{};
        if (GetWindowRgn(F->WindowHandle(), r) != 0) GetRgnBox(r, &box);
        DeleteObject(r);
        return box;
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TSmallSkin Small;
};

TEST_F(Geometry, CalcRectsMovesTheRightAndBottomEdgesAndAnchorsTheTopLeft) {
    Skin();
    struct TCase {
        Integer W, H;
    } sizes[] = {{100, 80}, {300, 200}, {160, 90}, {101, 81}};
    for (const TCase& c : sizes) {
        SizeTo(c.W, c.H);
        const Integer dx = c.W - 100, dy = c.H - 80;
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        EXPECT_EQ(N->NewLTPoint(), Point(20, 25));
        EXPECT_EQ(N->NewRTPoint(), Point(80 + dx, 25));
        EXPECT_EQ(N->NewLBPoint(), Point(20, 70 + dy));
        EXPECT_EQ(N->NewRBPoint(), Point(80 + dx, 70 + dy));
        EXPECT_EQ(N->NewClRect(), Rect(4, 25, 96 + dx, 76 + dy));
        EXPECT_EQ(N->NewCaptionRect(), Rect(10, 0, 70 + dx, 20));
        EXPECT_EQ(N->NewButtonsRect(), Rect(72 + dx, 4, 96 + dx, 20));
        EXPECT_EQ(N->NewButtonsOffset(), 2);
        EXPECT_FALSE(N->ButtonsInLeft());
        EXPECT_EQ(N->NewHitTestLTPoint(), Point(6, 6));
        EXPECT_EQ(N->NewHitTestRTPoint(), Point(94 + dx, 6));
        EXPECT_EQ(N->NewHitTestLBPoint(), Point(6, 74 + dy));
        EXPECT_EQ(N->NewHitTestRBPoint(), Point(94 + dx, 74 + dy));
        EXPECT_EQ(N->NewMaskRectArea(), Rect(3, 3, 97 + dx, 77 + dy));
        EXPECT_EQ(N->NewIconRect(), Rect(2, 2, 18, 18));
    }
}

TEST_F(Geometry, ButtonsOnTheLeftAreMarkedAfreshOnEveryCalculation) {
    Skin();
    Small.SD->ButtonsRect = Rect(4, 4, 28, 20);
    SizeTo(300, 200);
    EXPECT_TRUE(N->ButtonsInLeft());
    EXPECT_EQ(N->NewButtonsRect(), Rect(4, 4, 28, 20));
    // Exactly at the middle: neither moved nor marked.
    Small.SD->ButtonsRect = Rect(50, 4, 74, 20);
    N->CalcRects();
    EXPECT_FALSE(N->ButtonsInLeft());
    EXPECT_EQ(N->NewButtonsRect(), Rect(50, 4, 74, 20));
    // A later skin with its buttons on the right clears the mark.
    Small.SD->ButtonsRect = Rect(4, 4, 28, 20);
    N->CalcRects();
    Small.SD->ButtonsRect = Rect(72, 4, 96, 20);
    N->CalcRects();
    EXPECT_FALSE(N->ButtonsInLeft());
}

TEST_F(Geometry, TheMainMenuStretchesOnlyWhenThePictureScales) {
    Skin();
    Small.SD->MainMenuRect = Rect(4, 20, 60, 24);
    SizeTo(300, 200);
    EXPECT_TRUE(N->CanScale());
    EXPECT_EQ(N->NewMainMenuRect(), Rect(4, 20, 260, 24));
    // A menu in the bottom-left corner piece goes down with it.
    Small.SD->MainMenuRect = Rect(2, 72, 60, 78);
    N->CalcRects();
    EXPECT_EQ(N->NewMainMenuRect(), Rect(2, 192, 260, 198));
    // No stretchable middle: the skin's rectangle stays.
    Small.SD->RBPoint = Point(20, 70);
    N->CalcRects();
    EXPECT_FALSE(N->CanScale());
    EXPECT_EQ(N->NewMainMenuRect(), Rect(2, 72, 60, 78));
}

TEST_F(Geometry, ObjectRectanglesFollowTheCornerPiecesTheyLieIn) {
    Skin();
    SizeTo(300, 200); // dx 200, dy 120
    struct TCase {
        const char* Where;
        TRect In, Out;
    } cases[] = {
        {"top-left piece", Rect(2, 2, 18, 18), Rect(2, 2, 18, 18)},
        {"top-right piece", Rect(82, 2, 98, 20), Rect(282, 2, 298, 20)},
        {"bottom-left piece", Rect(2, 72, 18, 78), Rect(2, 192, 18, 198)},
        {"bottom-right piece", Rect(82, 72, 98, 78), Rect(282, 192, 298, 198)},
        {"top-left to top-right", Rect(10, 0, 90, 20), Rect(10, 0, 290, 20)},
        {"top-left to bottom-right", Rect(5, 5, 90, 75), Rect(5, 5, 290, 195)},
        {"bottom-left to bottom-right", Rect(5, 72, 90, 78), Rect(5, 192, 290, 198)},
        {"top-left to bottom-left", Rect(2, 5, 18, 75), Rect(2, 5, 18, 195)},
        {"top-right to bottom-right", Rect(82, 5, 98, 75), Rect(282, 5, 298, 195)},
        {"the middle of the picture", Rect(30, 30, 60, 60), Rect(30, 30, 60, 60)},
        // Ending on the corner row puts the bottom-right corner in no piece.
        {"a caption down to the corner row", Rect(10, 0, 70, 25), Rect(10, 0, 70, 25)},
    };
    for (const TCase& c : cases) EXPECT_EQ(N->CalcRealObjectRect(c.In), c.Out) << c.Where;
    // Anchored areas.
    EXPECT_EQ(N->CalcRealObjectRect2(Rect(30, 30, 60, 60), true, true, true, true, true), Rect(30, 30, 260, 180));
    EXPECT_EQ(N->CalcRealObjectRect2(Rect(30, 30, 60, 60), true, false, false, true, true), Rect(230, 150, 260, 180));
    EXPECT_EQ(N->CalcRealObjectRect2(Rect(30, 30, 60, 60), true, true, true, false, false), Rect(30, 30, 60, 60));
}

TEST_F(Geometry, ARightHandRowPlacesTheButtonsByCommandWithoutGaps) {
    Skin();
    TkxSkinCaptionObject* caption = AddCaption(Rect(10, 0, 85, 20));
    TkxSkinStdButtonObject* min = AddButton("min", cmMinimize, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* roll = AddButton("roll", cmRollUp, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* close = AddButton("close", cmClose, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* max = AddButton("max", cmMaximize, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* sys = AddButton("sys", cmSysMenu, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* framed = AddButton("framed", cmMinimizeToTray, Rect(84, 72, 98, 78), false);
    roll->Visible = false;
    SizeTo(300, 200);
    N->CalcAllRealObjectRect();
    // From the buttons rectangle's right edge (296), 2 pixels apart.
    EXPECT_EQ(close->ObjectRect, Rect(280, 4, 296, 18));
    EXPECT_EQ(max->ObjectRect, Rect(262, 4, 278, 18));
    EXPECT_EQ(min->ObjectRect, Rect(244, 4, 260, 18));
    // The system-menu button centred in the caption's height at its left.
    EXPECT_EQ(sys->ObjectRect, Rect(10, 3, 26, 17));
    EXPECT_EQ(caption->ObjectRect, Rect(26, 0, 285, 20));
    // A button of the frame picture keeps its scaled place.
    EXPECT_EQ(framed->ObjectRect, Rect(284, 192, 298, 198));

    // The caption menu button, shown, pushes the caption right by its width + 10.
    auto mb = std::make_unique<TkxSkinCaptionMenuButton>(N, nullptr);
    mb->SkinRect = Rect(0, 0, 40, 14);
    mb->TopPosition = 3;
    TkxSkinCaptionMenuButton* menuButton = mb.get();
    N->ObjectList.push_back(std::move(mb));
    N->CalcAllRealObjectRect();
    EXPECT_FALSE(menuButton->Visible);
    EXPECT_EQ(caption->ObjectRect.Left, 26);
    N->SetMenuButtonVisible(true);
    N->CalcAllRealObjectRect();
    EXPECT_EQ(menuButton->ObjectRect, Rect(31, 3, 81, 17));
    EXPECT_EQ(caption->ObjectRect.Left, 86);
}

TEST_F(Geometry, ALeftHandRowWithoutAButtonsRectangleStartsAtTheCaption) {
    Small.SD->CapButtonsInLeft = true;
    Small.SD->ButtonsRect = TRect{};
    Skin();
    TkxSkinCaptionObject* caption = AddCaption(Rect(10, 0, 85, 20));
    TkxSkinStdButtonObject* sys = AddButton("sys", cmSysMenu, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* close = AddButton("close", cmClose, Rect(0, 0, 16, 14));
    TkxSkinStdButtonObject* min = AddButton("min", cmMinimize, Rect(0, 0, 12, 12));
    SizeTo(300, 200);
    N->CalcAllRealObjectRect();
    EXPECT_EQ(close->ObjectRect, Rect(10, 0, 26, 14));
    EXPECT_EQ(min->ObjectRect, Rect(28, 0, 40, 12));
    EXPECT_EQ(sys->ObjectRect, Rect(42, 0, 58, 14));
    EXPECT_EQ(caption->ObjectRect, Rect(62, 0, 285, 20));
}

TEST_F(Geometry, TheBuiltInFrameLaysOutItsCaptionAndButtons) {
    N->LoadDefObjects();
    ASSERT_EQ(N->ObjectList.size(), 6u);
    auto rectOf = [&](const char* Name) {
        for (auto& o : N->ObjectList)
            if (o->IDName == Name) return o->Visible ? o->ObjectRect : Rect(-1, -1, -1, -1);
        return Rect(-2, -2, -2, -2);
    };
    F->SetWidth(300);
    N->CalcDefRects();
    EXPECT_EQ(rectOf("closebutton"), Rect(280, 4, 297, 21));
    EXPECT_EQ(rectOf("maxbutton"), Rect(263, 4, 280, 21));
    EXPECT_EQ(rectOf("minbutton"), Rect(246, 4, 263, 21));
    EXPECT_EQ(rectOf("rollupbutton"), Rect(229, 4, 246, 21));
    EXPECT_EQ(rectOf("traybutton"), Rect(-1, -1, -1, -1)); // not among the border icons
    EXPECT_EQ(rectOf("sysmenubutton"), Rect(3, 4, 20, 21));
    EXPECT_EQ(N->GetNewDefCaptionRect(), Rect(20, 3, 229, 19));
    // A tool window's smaller caption and buttons; the icon's size with ShowIcon.
    F->SetBorderStyle(bsToolWindow);
    N->SetBorderIcons({kxbiSystemMenu});
    N->SetShowIcon(true);
    F->SetWidth(200);
    Integer iw = 0, ih = 0;
    TkxNorvane::GetIconSize(iw, ih);
    N->CalcDefRects();
    EXPECT_EQ(rectOf("closebutton"), Rect(184, 4, 197, 17));
    EXPECT_EQ(rectOf("maxbutton"), Rect(-1, -1, -1, -1));
    EXPECT_EQ(rectOf("sysmenubutton"), Rect(3, 4, 3 + iw, 4 + ih));
    EXPECT_EQ(N->GetNewDefCaptionRect(), Rect(3 + iw, 3, 184, 15));
    EXPECT_EQ(N->GetDefCaptionRect(), N->GetNewDefCaptionRect());
}

TEST_F(Geometry, PointToNCPointGivesWindowCoordinates) {
    TPoint p{130, 145};
    N->PointToNCPoint(p);
    EXPECT_EQ(p, Point(30, 45));
}

// ---- the window region ----

// A mask with cut corners of their own shape each and notches along the
// top edge's middle every 10 pixels.
bool MaskInside(Integer x, Integer y) {
    if (x + y < 6 || (99 - x) + y < 6 || x + (79 - y) < 4 || (99 - x) + (79 - y) < 4) return false;
    if (y == 0 && x >= 20 && x < 80 && (x - 20) % 10 < 3) return false;
    if (x == 0 && y >= 25 && y < 70) return false;
    return true;
}

// The mask at the form size as the nine-part tiling rule puts it: corners
// copied to their ends, the middles tiled from the left / top corner point,
// the inside of the mask rectangle always in.
bool ExpectedInside(Integer x, Integer y, Integer W, Integer H) {
    const Integer dx = W - 100, dy = H - 80;
    auto across = [&](Integer X, Integer L, Integer R) {
        if (X < L) return X;
        if (X >= R + dx) return X - dx;
        return L + (X - L) % (R - L);
    };
    auto down = [&](Integer Y, Integer T, Integer B) {
        if (Y < T) return Y;
        if (Y >= B + dy) return Y - dy;
        return T + (Y - T) % (B - T);
    };
    if (x >= 3 && x < 97 + dx && y >= 3 && y < 77 + dy) return true;
    if (y < 3) return MaskInside(across(x, 20, 80), y);
    if (y >= 77 + dy) return MaskInside(across(x, 20, 80), y - dy);
    if (x < 3) return MaskInside(x, down(y, 25, 70));
    return MaskInside(x - dx, down(y, 25, 70));
}

TEST_F(Geometry, TheRegionIsTheMaskAtTheFormSizePixelByPixel) {
    Small.SetMask(MaskInside);
    Skin();
    for (auto [w, h] : {std::pair{100, 80}, std::pair{260, 190}, std::pair{123, 81}}) {
        SizeTo(w, h);
        N->CreateNewForm(true);
        const auto in = RegionPixels(w, h);
        Integer wrong = 0;
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x)
                if (in[size_t(y)][size_t(x)] != ExpectedInside(x, y, w, h)) ++wrong;
        EXPECT_EQ(wrong, 0) << w << "x" << h;
    }
    // The strips the hit test reads agree with the region.
    EXPECT_TRUE(N->PtInMask({50, 50}));
    EXPECT_FALSE(N->PtInMask({0, 0}));
    EXPECT_FALSE(N->PtInMask({22, 0}));
    EXPECT_TRUE(N->PtInMask({25, 0}));
}

TEST_F(Geometry, AMaskWithoutShapeGivesExactlyTheMaskRectangle) {
    Small.SetMask([](Integer x, Integer y) { return x >= 3 && x < 97 && y >= 3 && y < 77; });
    Skin();
    SizeTo(250, 150);
    N->CreateNewForm(true);
    const auto in = RegionPixels(250, 150);
    const TRect m = N->NewMaskRectArea();
    Integer wrong = 0;
    for (Integer y = 0; y < 150; ++y)
        for (Integer x = 0; x < 250; ++x)
            if (in[size_t(y)][size_t(x)] != (PtInRect(m, {x, y}) != 0)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(RegionBox(), Rect(3, 3, 247, 147));
}

TEST_F(Geometry, TheRegionCasesWithoutAMask) {
    // No skin: the form's rectangle.
    SizeTo(220, 140);
    N->CreateNewRegion(true);
    EXPECT_EQ(RegionBox(), Rect(0, 0, 220, 140));
    // A skin without a mask: the same.
    Skin();
    SizeTo(260, 150);
    N->CreateNewForm(true);
    EXPECT_EQ(RegionBox(), Rect(0, 0, 260, 150));
    EXPECT_TRUE(RegionPixels(260, 150)[149][259]);
    // A borderless form in the frame mode has none.
    F->SetBorderStyle(bsNone);
    N->CreateNewRegion(true);
    EXPECT_FALSE(HasRegion());
    F->SetBorderStyle(bsSizeable);
    N->CreateNewRegion(true);
    EXPECT_TRUE(HasRegion());
    // Nor has a form that is not skinnable.
    N->SetSkinnableForm(false);
    EXPECT_FALSE(HasRegion());
}

TEST_F(Geometry, UnderAFullLayeredBorderTheFormIsAPlainRectangleOrASliver) {
    Small.SetMask(MaskInside);
    Small.SD->FActivePictures.push_back(std::make_unique<TBitmap>());
    Small.SD->FActivePictures.back()->SetSize(120, 100);
    Small.SD->LayerFrame->PictureIndex = 0;
    Small.SD->LayerFrame->FullBorder = true;
    Skin();
    SizeTo(240, 160);
    N->CreateNewRegion(true);
    EXPECT_EQ(RegionBox(), Rect(0, 0, 240, 160));
    EXPECT_TRUE(RegionPixels(240, 160)[0][0]);
    // Rolled up with no roll-up height of the layer: one pixel on Windows 7
    // and later, nothing before. The skinner reads the system's version
    // when it is made.
    struct TCase {
        DWORD Major, Minor;
        Integer Height;
    } cases[] = {{6, 0, 0}, {6, 1, 1}, {6, 2, 1}, {10, 0, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Major) + "." + std::to_string(c.Minor));
        SetWindowsVersion(c.Major, c.Minor, 1);
        F = NewForm(Rect(100, 100, 400, 300));
        N = new TkxNorvane(F);
        SetWindowsVersion(10, 0, 19045);
        Skin();
        SizeTo(240, 160);
        StatesOf(N).RollUp(true);
        N->CreateNewRegion(true);
        EXPECT_EQ(RegionBox(), Rect(0, 0, c.Height ? 240 : 0, c.Height));
    }
    Small.SD->LayerFrame->RollUpFormHeight = 12;
    N->CreateNewRegion(true);
    EXPECT_EQ(RegionBox(), Rect(0, 0, 240, 12));
}

TEST_F(Geometry, UnscaledTheRegionIsTheWholeMaskAtTheOrigin) {
    Small.SetMask(MaskInside);
    Skin();
    SizeTo(100, 80);
    N->CreateNewRegion(false);
    const auto in = RegionPixels(100, 80);
    Integer wrong = 0;
    for (Integer y = 0; y < 80; ++y)
        for (Integer x = 0; x < 100; ++x)
            if (in[size_t(y)][size_t(x)] != MaskInside(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// ---- size limits ----

TEST_F(Geometry, SizeLimitsWithoutASkin) {
    EXPECT_EQ(N->GetMinWidth(), 130);
    EXPECT_EQ(N->GetMinHeight(), 25);
    N->SetMinWidth(200);
    N->SetMinHeight(90);
    EXPECT_EQ(N->GetMinWidth(), 200);
    EXPECT_EQ(N->GetMinHeight(), 90);
    StatesOf(N).RollUp(true);
    EXPECT_EQ(N->GetMinHeight(), 25);
    StatesOf(N).RollUp(false);
    F->SetBorderStyle(bsSizeToolWin);
    N->SetMinHeight(0);
    EXPECT_EQ(N->GetMinHeight(), 21);
    // The picture mode has no limit of its own.
    N->SetSupportNCArea(false);
    EXPECT_EQ(N->GetMinWidth(), 0);
    EXPECT_EQ(N->GetMinHeight(), 0);
}

TEST_F(Geometry, SizeLimitsWithASkin) {
    Skin();
    // The picture's width and the frame's height without client (80 - 51).
    EXPECT_EQ(N->GetMinWidth(), 100);
    EXPECT_EQ(N->GetMinHeight(), 29);
    N->SetMinWidth(150);
    N->SetMinHeight(50);
    EXPECT_EQ(N->GetMinWidth(), 150);
    EXPECT_EQ(N->GetMinHeight(), 50);
    // Minimised, the application's larger minimum is ignored.
    StatesOf(N).Apply(wsMinimized);
    EXPECT_EQ(N->GetMinWidth(), 100);
    EXPECT_EQ(N->GetMinHeight(), 29);
    StatesOf(N).Apply(wsNormal);
    // The skin's own minimum, unless the application's is larger.
    Small.SD->FormMinWidth = 120;
    Small.SD->FormMinHeight = 40;
    N->SetMinWidth(90);
    N->SetMinHeight(30);
    EXPECT_EQ(N->GetMinWidth(), 120);
    EXPECT_EQ(N->GetMinHeight(), 40);
    StatesOf(N).Apply(wsMinimized);
    N->SetMinWidth(150);
    EXPECT_EQ(N->GetMinWidth(), 120);
    StatesOf(N).Apply(wsNormal);
    // The picture mode: the picture, or the smaller application minimum.
    N->SetSupportNCArea(false);
    N->SetMinWidth(0);
    N->SetMinHeight(60);
    EXPECT_EQ(N->GetMinWidth(), 100);
    EXPECT_EQ(N->GetMinHeight(), 60);
    N->SetMinHeight(200);
    EXPECT_EQ(N->GetMinHeight(), 80);
}

TEST_F(Geometry, TheFullLayeredBorderLetsTheFormShrinkToTenPixels) {
    Small.SD->FActivePictures.push_back(std::make_unique<TBitmap>());
    Small.SD->FActivePictures.back()->SetSize(120, 100);
    Small.SD->LayerFrame->PictureIndex = 0;
    Small.SD->LayerFrame->FullBorder = true;
    Skin();
    EXPECT_EQ(N->GetMinHeight(), 10);
    N->SetMinHeight(20); // not above the frame's 29
    EXPECT_EQ(N->GetMinHeight(), 10);
    N->SetMinHeight(40);
    EXPECT_EQ(N->GetMinHeight(), 40);
}

TEST_F(Geometry, TheMaximumIsTheApplicationsOrTheMonitorsWorkAreaOrTheWholeMonitor) {
    Desktop::SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 984)}});
    EXPECT_EQ(N->GetMaxWidth(), 1280);
    EXPECT_EQ(N->GetMaxHeight(), 984);
    N->SetMaximizeOnFullScreen(true);
    EXPECT_EQ(N->GetMaxHeight(), 1024);
    N->SetMaxWidth(700);
    N->SetMaxHeight(500);
    EXPECT_EQ(N->GetMaxWidth(), 700);
    EXPECT_EQ(N->GetMaxHeight(), 500);
}

// ---- minimised tiles ----

TEST_F(Geometry, MinimisedFormsTileAlongTheBottomOfTheWorkAreaAndStartOverAtTheTop) {
    // Tiles of 130 x 25 (the built-in frame's minimum) in a 300 x 60 work area.
    Desktop::SetMonitors({{Rect(0, 0, 300, 80), Rect(0, 0, 300, 60)}});
    auto minimised = [&](TPoint At) {
        TForm* f = NewForm(Rect(At.X, At.Y, At.X + 130, At.Y + 25));
        auto* n = new TkxNorvane(f);
        StatesOf(n).Want(wsMinimized);
        f->SetBounds(At.X, At.Y, 130, 25);
    };
    EXPECT_EQ(N->GetMinimizeCoord(), Point(0, 35));
    minimised(Point(0, 35));
    EXPECT_EQ(N->GetMinimizeCoord(), Point(130, 35));
    minimised(Point(130, 35));
    EXPECT_EQ(N->GetMinimizeCoord(), Point(0, 10));
    minimised(Point(0, 10));
    minimised(Point(130, 10));
    // The rows reached the top: back to the first place, taken or not.
    EXPECT_EQ(N->GetMinimizeCoord(), Point(0, 35));
    // A form whose skinner does not minimise it takes no place.
    TForm* plain = NewForm(Rect(0, 35, 130, 60));
    (void)plain;
    EXPECT_EQ(N->GetMinimizeCoord(), Point(0, 35));
}

TEST_F(Geometry, AZeroTileNeverLoops) {
    N->SetSupportNCArea(false); // no skin: a minimum of 0 x 0
    Desktop::SetMonitors({{Rect(0, 0, 40, 30), Rect(0, 0, 40, 30)}});
    TForm* f = NewForm(Rect(0, 29, 10, 30));
    auto* n = new TkxNorvane(f);
    StatesOf(n).Want(wsMinimized);
    f->SetBounds(0, 29, 10, 1);
    const TPoint p = N->GetMinimizeCoord();
    EXPECT_EQ(p, Point(1, 29));
}

} // namespace
} // namespace kx::test
