#include "controls/SkinTestSupport.h"

#include "boxcontrols/SkinBoxCtrlsUpDown.h"
#include "boxcontrols/SkinTabs.h"
#include "graphics/KXUtilsPaint.h"
#include "system/KXMessages.h"

namespace kx::test {
namespace {

uint32_t Rgb(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }
uint32_t Coded(Integer x, Integer y) { return Rgb(CodedPixel(x, y)); }
uint32_t PixelOf(TBitmap* b, Integer x, Integer y) { return Rgb(b->Canvas()->Pixels(x, y)); }

// ---------------------------------------------------------------------------
// Turning and flipping

TEST(TabImages, TurnsAndFlipMapEveryPixel) {
    struct TCase {
        const char* Name;
        void (*Turn)(TBitmap*);
        // Where source pixel (x, y) of a W x H picture lands.
        TPoint (*Map)(Integer x, Integer y, Integer W, Integer H);
        bool Swaps;
    };
    const TCase cases[] = {
        {"counter-clockwise", RotateBitmap90_1, [](Integer x, Integer y, Integer W, Integer) { return TPoint{y, W - 1 - x}; }, true},
        {"clockwise", RotateBitmap90_2, [](Integer x, Integer y, Integer, Integer H) { return TPoint{H - 1 - y, x}; }, true},
        {"upside down", FlipBitmapVert, [](Integer x, Integer y, Integer, Integer H) { return TPoint{x, H - 1 - y}; }, false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        auto b = CodedPicture(30, 10);
        k.Turn(b.get());
        ASSERT_EQ(b->Width(), k.Swaps ? 10 : 30);
        ASSERT_EQ(b->Height(), k.Swaps ? 30 : 10);
        for (Integer y = 0; y < 10; ++y)
            for (Integer x = 0; x < 30; ++x) {
                const TPoint p = k.Map(x, y, 30, 10);
                ASSERT_EQ(PixelOf(b.get(), p.X, p.Y), Coded(x, y)) << x << "," << y;
            }
    }
}

TEST(TabImages, DrawnTurnsLeaveTheSourceAndLandAtThePoint) {
    auto src = CodedPicture(6, 4);
    TBitmap dst;
    dst.SetPixelFormat(pf32bit);
    dst.SetSize(20, 20);
    DrawRotated90_1(dst.Canvas(), src.get(), 3, 5);
    DrawRotated90_2(dst.Canvas(), src.get(), 10, 5);
    EXPECT_EQ(src->Width(), 6);
    for (Integer y = 0; y < 4; ++y)
        for (Integer x = 0; x < 6; ++x) {
            ASSERT_EQ(PixelOf(&dst, 3 + y, 5 + 5 - x), Coded(x, y));
            ASSERT_EQ(PixelOf(&dst, 10 + 3 - y, 5 + x), Coded(x, y));
        }
}

TEST(TabImages, AnImageWithoutTextIsCentredAlone) {
    TCustomImageList images(6, 4);
    TBitmap red;
    red.SetSize(6, 4);
    red.Canvas()->Brush()->SetColor(RGB(255, 0, 0));
    red.Canvas()->FillRect(Rect(0, 0, 6, 4));
    images.Add(&red, nullptr);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(40, 20);
    b.Canvas()->Brush()->SetColor(RGB(255, 255, 255));
    b.Canvas()->FillRect(Rect(0, 0, 40, 20));
    DrawTabImageAndText(b.Canvas(), 40, 20, "", &images, 0, true, 1);
    // x0 = 20 - (6 + 2) / 2 = 16; y = 10 - 2 + 1 = 9.
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 40; ++x) {
            const bool inside = x >= 16 && x < 22 && y >= 9 && y < 13;
            ASSERT_EQ(PixelOf(&b, x, y), inside ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
        }
}

// ---------------------------------------------------------------------------
// Skins of the tab record on the coded picture:
//   the page frame  (0, 0, 12, 12), corners of 3, client (3, 3, 9, 9);
//   tab pictures 8 x 8: normal (12, 0), selected (20, 0), hot (12, 8),
//   focused (20, 8), two columns of ends; the strip behind the tabs
//   (0, 20, 5, 25).
constexpr TRect kSkinRect{0, 0, 12, 12};
constexpr TRect kTab{12, 0, 20, 8}, kActive{20, 0, 28, 8}, kHot{12, 8, 20, 16}, kFocus{20, 8, 28, 16};
constexpr TRect kStrip{0, 20, 5, 25};

TkxDataSkinTabControl* AddTabRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinTabControl>("tab");
    r->PictureIndex = 0;
    r->SkinRect = kSkinRect;
    r->LTPoint = {3, 3};
    r->RTPoint = {9, 3};
    r->LBPoint = {3, 9};
    r->RBPoint = {9, 9};
    r->ClRect = Rect(3, 3, 9, 9);
    r->TabRect = kTab;
    r->ActiveTabRect = kActive;
    r->MouseInTabRect = kHot;
    r->FocusTabRect = kFocus;
    r->TabsBGRect = kStrip;
    r->TabLeftOffset = r->TabRightOffset = 2;
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinTabs : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* SD = nullptr;
    TkxDataSkinTabControl* Rec = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm({0, 0, 500, 400});
        SD = NewSkin(Form);
        Rec = AddTabRecord(SD);
    }

    TkxSkinPageControl* NewPageControl(Integer Pages, TkxSkinData* Skin, TRect Bounds = {20, 20, 220, 140}) {
        auto* pc = new TkxSkinPageControl(Form);
        pc->SetParent(Form);
        pc->SetBoundsRect(Bounds);
        for (Integer i = 0; i < Pages; ++i) {
            auto* s = new TkxSkinTabSheet(Form);
            s->SetPageControl(pc);
        }
        pc->SetSkinData(Skin);
        if (!Skin) pc->UpDateTabs();
        pc->SetActivePageIndex(0);
        PumpUntilIdle();
        return pc;
    }

    static uint32_t At(TWinControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen(TPoint{x, y});
        return SnapshotScreen().Rgb(p.X, p.Y);
    }
    static TPoint Screen(TWinControl* c, Integer x, Integer y) { return c->ClientToScreen(TPoint{x, y}); }
    static void ClickAt(TWinControl* c, const TPoint& p) {
        const TPoint s = c->ClientToScreen(p);
        Click(s.X, s.Y);
        PumpUntilIdle();
    }
};

// Where a pixel of an 8-pixel tab picture with two-pixel ends comes from
// across a tab W wide.
Integer TabColumn(Integer x, Integer W) { return SourceAlong(x, W, 2, 4, 2); }

TEST_F(SkinTabs, TopTabsDrawEachStateFromItsPictureOverTheTiledStrip) {
    auto* pc = NewPageControl(2, SD);
    ASSERT_TRUE(pc->Look().Drawable());
    const TRect t0 = pc->GetItemRect(0), t1 = pc->GetItemRect(1);
    ASSERT_GT(t1.Width(), 4);
    ASSERT_EQ(t1.Height(), kTab.Height());
    for (Integer x = 0; x < t1.Width(); ++x) {
        ASSERT_EQ(At(pc, t1.Left + x, t1.Top + 3), Coded(kTab.Left + TabColumn(x, t1.Width()), 3)) << "normal " << x;
        ASSERT_EQ(At(pc, t0.Left + x, t0.Top + 5), Coded(kActive.Left + TabColumn(x, t0.Width()), 5)) << x;
    }
    // The strip right of the tabs is the strip picture tiled from the
    // control's corner.
    const TRect f = pc->Painter().FrameRect();
    for (Integer y = 0; y < f.Top; ++y)
        EXPECT_EQ(At(pc, 190, y), Coded(kStrip.Left + 190 % 5, kStrip.Top + y % 5)) << y;
    // The frame's corners are the skin rectangle's.
    EXPECT_EQ(At(pc, f.Left, f.Top + 1), Coded(0, 1)) << "frame top-left";
    EXPECT_EQ(At(pc, f.Right - 1, f.Bottom - 1), Coded(11, 11)) << "frame bottom-right";

    Move(Screen(pc, t1.Left + 4, t1.Top + 4).X, Screen(pc, t1.Left + 4, t1.Top + 4).Y);
    PumpUntilIdle();
    EXPECT_EQ(pc->ActiveTabIndex(), 1);
    EXPECT_EQ(At(pc, t1.Left + 1, t1.Top + 1), Coded(kHot.Left + 1, kHot.Top + 1)) << "hot";
    Move(5, 390);
    PumpUntilIdle();
    EXPECT_EQ(pc->ActiveTabIndex(), -1);
    EXPECT_EQ(At(pc, t1.Left + 1, t1.Top + 1), Coded(kTab.Left + 1, 1)) << "hot no more";

    Click(Screen(pc, t0.Left + 4, t0.Top + 4).X, Screen(pc, t0.Left + 4, t0.Top + 4).Y);
    PumpUntilIdle();
    ASSERT_TRUE(pc->Focused());
    EXPECT_EQ(At(pc, t0.Left + 1, t0.Top + 1), Coded(kFocus.Left + 1, kFocus.Top + 1)) << "focused";
}

// Over the strip beside the tabs no tab is hot: neither its place among
// the shown tabs nor its page is kept from the tab the pointer left, and
// that tab is drawn normal again. A hidden page in between makes the two
// numbers differ.
TEST_F(SkinTabs, OverNoTabTheHotTabIsNoneByPlaceAndByPage) {
    auto* pc = NewPageControl(3, SD);
    pc->Pages(1)->SetTabVisible(false);
    PumpUntilIdle();
    ASSERT_EQ(pc->VisibleTabCount(), 2);
    const TRect t1 = pc->GetItemRect(1);
    const TPoint overTab = Screen(pc, t1.Left + 4, t1.Top + 4);
    const TPoint beside{t1.Right + 20, t1.Top + 4};
    ASSERT_LT(beside.X, pc->Width());
    for (Integer i = 0; i < pc->VisibleTabCount(); ++i) ASSERT_FALSE(PtInRect(pc->GetItemRect(i), beside));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Move(overTab.X, overTab.Y);
        PumpUntilIdle();
        EXPECT_EQ(pc->ActiveTabIndex(), 1);
        EXPECT_EQ(pc->ActiveTab(), 2);
        EXPECT_EQ(At(pc, t1.Left + 1, t1.Top + 1), Coded(kHot.Left + 1, kHot.Top + 1)) << "hot";
        const TPoint s = Screen(pc, beside.X, beside.Y);
        Move(s.X, s.Y);
        PumpUntilIdle();
        EXPECT_EQ(pc->ActiveTabIndex(), -1);
        EXPECT_EQ(pc->ActiveTab(), -1);
        for (Integer x = 0; x < t1.Width(); ++x)
            ASSERT_EQ(At(pc, t1.Left + x, t1.Top + 3), Coded(kTab.Left + TabColumn(x, t1.Width()), 3)) << x;
    }
}

// Left, right and bottom tabs are the top tab turned: the same tab drawn by
// a control with its tabs on top, turned here, is the tab the other draws.
TEST_F(SkinTabs, TabsOnOtherSidesAreTheTopTabTurned) {
    auto* top = NewPageControl(1, SD);
    top->Pages(0)->SetCaption("Ab");
    struct TCase {
        TTabPosition Pos;
        void (*Turn)(TBitmap*);
    };
    const TCase cases[] = {{tpLeft, RotateBitmap90_1}, {tpRight, RotateBitmap90_2}, {tpBottom, nullptr}};
    constexpr Integer w = 30, h = 8;
    TBitmap expectTop;
    expectTop.SetPixelFormat(pf32bit);
    expectTop.SetSize(w, h);
    top->Painter().DrawTab(0, Rect(0, 0, w, h), false, false, expectTop.Canvas());
    for (const TCase& k : cases) {
        SCOPED_TRACE(int(k.Pos));
        auto* other = NewPageControl(1, SD, {240, 20, 440, 140});
        other->Pages(0)->SetCaption("Ab");
        other->SetTabPosition(k.Pos);
        const bool vertical = k.Pos != tpBottom;
        TBitmap got;
        got.SetPixelFormat(pf32bit);
        got.SetSize(vertical ? h : w, vertical ? w : h);
        other->Painter().DrawTab(0, Rect(0, 0, got.Width(), got.Height()), false, false, got.Canvas());
        TBitmap expect;
        expect.Assign(&expectTop);
        if (k.Turn) {
            k.Turn(&expect);
        } else {
            // A bottom tab is the top picture upside down, its caption upright:
            // compare the picture's rows away from the caption.
            FlipBitmapVert(&expect);
        }
        ASSERT_EQ(expect.Width(), got.Width());
        for (Integer y = 0; y < got.Height(); ++y)
            for (Integer x = 0; x < got.Width(); ++x) {
                if (!k.Turn && x >= 2 && x < w - 2) continue;
                ASSERT_EQ(PixelOf(&got, x, y), PixelOf(&expect, x, y)) << x << "," << y;
            }
        delete other;
    }
}

// The page area the control leaves its sheets, for each side, with and
// without a skin: the native area corrected so that the skin's client
// rectangle lands on it.
TEST_F(SkinTabs, PageAreaFollowsTheSkinMarginsOnEverySide) {
    struct TCase {
        TTabPosition Pos;
        bool Skinned;
        // From the native rectangle R and the client size.
        TRect (*Expect)(const TRect& R, Integer W, Integer H);
    };
    // The skin's margins: 3 on every side.
    const TCase cases[] = {
        {tpTop, false, [](const TRect& R, Integer W, Integer H) { return Rect(1, R.Top - 5, W - 1, H - 1); }},
        {tpBottom, false, [](const TRect& R, Integer W, Integer) { return Rect(1, 1, W - 1, R.Bottom + 3); }},
        {tpLeft, false, [](const TRect& R, Integer W, Integer H) { return Rect(R.Left - 3, R.Top - 5, W - 1, H - 1); }},
        {tpRight, false, [](const TRect& R, Integer, Integer H) { return Rect(R.Left - 3, R.Top - 5, R.Right + 3, H - 1); }},
        {tpTop, true, [](const TRect& R, Integer W, Integer H) { return Rect(3, R.Top - 3, W - 3, H - 3); }},
        {tpBottom, true, [](const TRect& R, Integer W, Integer) { return Rect(3, R.Top - 1, W - 3, R.Bottom + 1); }},
        {tpLeft, true, [](const TRect& R, Integer W, Integer H) { return Rect(R.Left - 1, R.Top - 1, W - 3, H - 3); }},
        {tpRight, true, [](const TRect& R, Integer, Integer H) { return Rect(3, R.Top - 1, R.Right + 1, H - 3); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.Pos)) + (k.Skinned ? " skinned" : " built in"));
        auto* pc = NewPageControl(1, k.Skinned ? SD : nullptr);
        pc->SetTabPosition(k.Pos);
        // The class library's control of the same tabs gives the native area.
        auto* plain = new TPageControl(Form);
        plain->SetParent(Form);
        plain->SetBoundsRect(pc->BoundsRect());
        plain->Font()->Assign(pc->Font());
        TCustomImageList room(1, 1);
        plain->SetImages(&room);
        plain->SetTabPosition(k.Pos);
        plain->SetTabHeight(SmallInt(k.Skinned ? kTab.Height() : 20));
        (new TTabSheet(Form))->SetPageControl(plain);
        PumpUntilIdle();
        EXPECT_EQ(pc->DisplayRect(), k.Expect(plain->DisplayRect(), pc->ClientWidth(), pc->ClientHeight()));
        // The tab rectangles move by 2 away from the page (and 2 left along
        // single-line top and bottom rows).
        TRect native = plain->TabRect(0);
        const TPoint shift = k.Pos == tpTop ? TPoint{-2, -2}
                             : k.Pos == tpBottom ? TPoint{-2, 2}
                             : k.Pos == tpLeft   ? TPoint{-2, 0}
                                                 : TPoint{2, 0};
        OffsetRect(native, shift.X, shift.Y);
        EXPECT_EQ(pc->GetItemRect(0), native);
        delete plain;
        delete pc;
    }
}

TEST_F(SkinTabs, SheetPaintsItsWallpaperElseTheSkinsClientElseButtonFace) {
    auto* pc = NewPageControl(1, SD);
    auto* sheet = static_cast<TkxSkinTabSheet*>(pc->Pages(0));
    ASSERT_GT(sheet->Width(), 10);
    // The skin's client part (3, 3, 9, 9) tiled from the sheet's corner.
    for (Integer y = 0; y < 14; ++y)
        for (Integer x = 0; x < 14; ++x) ASSERT_EQ(At(sheet, x, y), Coded(3 + x % 6, 3 + y % 6)) << x << "," << y;

    auto wall = CodedPicture(4, 5);
    sheet->SetWallPaper(wall.get());
    sheet->Invalidate();
    PumpUntilIdle();
    for (Integer y = 0; y < 12; ++y)
        for (Integer x = 0; x < 12; ++x) ASSERT_EQ(At(sheet, x, y), Coded(x % 4, y % 5)) << x << "," << y;

    sheet->SetWallPaper(nullptr);
    pc->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(At(sheet, 5, 5), Rgb(ColorToRGB(clBtnFace)));
}

// A stretched skin background makes a resized sheet tell its windowed
// children to take their background again; a tiled one does not.
TEST_F(SkinTabs, ResizedSheetTellsChildrenOnlyOverAStretchedBackground) {
    struct TCase {
        bool Stretch;
        Integer Expected;
    };
    for (const TCase k : {TCase{true, 1}, TCase{false, 0}}) {
        Rec->StretchEffect = k.Stretch;
        auto* pc = NewPageControl(1, SD);
        auto* child = new TWinControl(Form);
        child->SetParent(pc->Pages(0));
        Integer told = 0;
        const TWndMethod old = child->WindowProc;
        child->WindowProc = [&told, old](TMessage& m) {
            if (m.Msg == WM_CHECKPARENTBG) ++told;
            old(m);
        };
        pc->SetWidth(pc->Width() + 30);
        PumpUntilIdle();
        EXPECT_EQ(told, k.Expected) << k.Stretch;
        child->WindowProc = old;
        delete pc;
    }
}

// ---------------------------------------------------------------------------
// Close buttons and the wheel

TEST_F(SkinTabs, CloseButtonAsksOnCloseThenHidesOrFreesThePage) {
    struct TCase {
        bool Allow;
        bool FreeOnClose;
    };
    for (const TCase k : {TCase{false, false}, TCase{true, false}, TCase{true, true}}) {
        SCOPED_TRACE(std::to_string(k.Allow) + std::to_string(k.FreeOnClose));
        auto* pc = NewPageControl(3, nullptr);
        pc->SetShowCloseButtons(true);
        pc->SetFreeOnClose(k.FreeOnClose);
        Integer asked = 0, after = 0;
        TObject* askedFor = nullptr;
        pc->OnClose = [&](TObject* page, bool& CanClose) {
            ++asked;
            askedFor = page;
            CanClose = k.Allow;
        };
        pc->OnAfterClose = [&](TObject*) { ++after; };
        PumpUntilIdle();
        TTabSheet* second = pc->Pages(1);
        auto* st = &static_cast<TkxSkinTabSheet*>(second)->CloseState();
        const TRect item = pc->GetItemRect(1);
        ASSERT_FALSE(IsRectEmpty(st->ButtonRect));
        const TPoint p = Screen(pc, item.Left + st->ButtonRect.Left + 3, item.Top + st->ButtonRect.Top + 3);
        Move(p.X, p.Y);
        PumpUntilIdle();
        EXPECT_TRUE(st->ButtonMouseIn);
        Click(p.X, p.Y);
        PumpUntilIdle();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(askedFor, second);
        EXPECT_EQ(after, k.Allow ? 1 : 0);
        if (k.FreeOnClose) {
            EXPECT_EQ(pc->PageCount(), 2);
        } else {
            EXPECT_EQ(pc->PageCount(), 3);
            EXPECT_EQ(second->TabVisible(), !k.Allow);
        }
        delete pc;
    }
}

TEST_F(SkinTabs, WheelStepsThroughVisibleTabsWithoutWrapping) {
    auto* pc = NewPageControl(4, SD);
    pc->Pages(2)->SetTabVisible(false);
    pc->SetMouseWheelSupport(true);
    pc->SetFocus();
    PumpUntilIdle();
    const TPoint p = Screen(pc, 100, 80);
    Move(p.X, p.Y);
    const Integer seq[] = {1, 3, 3};
    for (Integer expected : seq) {
        Wheel(-WHEEL_DELTA);
        PumpUntilIdle();
        EXPECT_EQ(pc->ActivePageIndex(), expected);
    }
    Wheel(WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    Wheel(WHEEL_DELTA);
    Wheel(WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_EQ(pc->ActivePageIndex(), 0);
}

// ---------------------------------------------------------------------------
// Scrolling a row of tabs too long for the control

// A horizontal pair of 20 x 10 cut from (10, 20) of the coded picture: the
// stepping-back button its left half, the stepping-on one its right.
void AddScrollerRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinUpDownControl>("tabscroller");
    r->PictureIndex = 0;
    r->SkinRect = Rect(10, 20, 30, 30);
    r->ClRect = Rect(0, 0, 20, 10);
    r->UpButtonRect = Rect(10, 0, 20, 10);
    r->DownButtonRect = Rect(0, 0, 10, 10);
    sd->CtrlList.push_back(std::move(r));
}

bool HasNativeScroller(TWinControl* c) { return FindWindowEx(c->Handle(), nullptr, UPDOWN_CLASS, nullptr); }

TEST_F(SkinTabs, OverflowingTabsScrollWithTheSkinnedPairUntilTheyFit) {
    AddScrollerRecord(SD);
    Rec->UpDown = "tabscroller";
    auto* pc = NewPageControl(8, SD, {20, 20, 470, 140});
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
    pc->SetBounds(20, 20, 100, 120);
    PumpUntilIdle();
    TkxSkinUpDown* ud = pc->SkinUpDown();
    ASSERT_NE(ud, nullptr);
    EXPECT_FALSE(HasNativeScroller(pc));
    EXPECT_EQ(ud->SkinDataName(), "tabscroller");
    EXPECT_EQ(ud->Parent(), pc);
    ASSERT_EQ(ud->Width(), 20);
    ASSERT_EQ(ud->Height(), 10);
    EXPECT_EQ(ud->Left(), pc->Width() - 20);
    // Over the tabs, clear of the frame the skin's client rectangle needs.
    EXPECT_EQ(ud->Top(), std::max<Integer>(0, pc->DisplayRect().Top - 10 - Rec->ClRect.Top));
    EXPECT_GT(ud->Max(), 0);
    EXPECT_EQ(ud->Max(), pc->GetInVisibleItemCount());
    EXPECT_EQ(ud->Position(), 0);
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 20; ++x) ASSERT_EQ(At(ud, x, y), Coded(10 + x, 20 + y)) << x << "," << y;

    // Each step brings the next tab to where the first one was.
    const TRect first = pc->GetItemRect(0);
    ClickAt(ud, {15, 5});
    EXPECT_EQ(ud->Position(), 1);
    EXPECT_EQ(pc->GetItemRect(1).Left, first.Left);
    ClickAt(ud, {15, 5});
    EXPECT_EQ(pc->GetItemRect(2).Left, first.Left);
    ClickAt(ud, {5, 5});
    EXPECT_EQ(ud->Position(), 1);
    EXPECT_EQ(pc->GetItemRect(1).Left, first.Left);
    // Choosing a tab shown leaves the row where it is.
    ClickAt(pc, {pc->GetItemRect(2).Left + 4, pc->GetItemRect(2).Top + 4});
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    EXPECT_EQ(pc->GetItemRect(1).Left, first.Left);
    EXPECT_EQ(ud->Position(), 1);

    pc->SetBounds(20, 20, 470, 140);
    PumpUntilIdle();
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
    EXPECT_FALSE(HasNativeScroller(pc));
    EXPECT_EQ(pc->GetItemRect(0).Left, first.Left);
}

// Tabs at the bottom put the pair along the bottom edge: without a skin on
// it, with one over the tabs just below the skin's frame.
TEST_F(SkinTabs, PairOfBottomTabsSitsAlongTheBottom) {
    AddScrollerRecord(SD);
    Rec->UpDown = "tabscroller";
    for (TkxSkinData* skin : {static_cast<TkxSkinData*>(nullptr), SD}) {
        SCOPED_TRACE(skin ? "skinned" : "built-in");
        auto* pc = NewPageControl(8, skin);
        pc->SetTabPosition(tpBottom);
        pc->SetBounds(20, 20, 100, 120);
        PumpUntilIdle();
        TkxSkinUpDown* ud = pc->SkinUpDown();
        ASSERT_NE(ud, nullptr);
        const Integer h = ud->Height();
        const Integer top = skin ? std::min<Integer>(kSkinRect.Height() + pc->DisplayRect().Bottom - Rec->ClRect.Bottom,
                                                     pc->Height() - h)
                                 : pc->Height() - h;
        EXPECT_EQ(ud->Top(), top);
        EXPECT_EQ(ud->Left(), pc->Width() - ud->Width());
        delete pc;
    }
}

TEST_F(SkinTabs, HiddenTabsAndWrappedRowsHaveNoPair) {
    auto* pc = NewPageControl(8, nullptr);
    pc->SetBounds(20, 20, 100, 120);
    PumpUntilIdle();
    ASSERT_NE(pc->SkinUpDown(), nullptr);
    // Without a skin the pair is sized by the tab height and sits on the
    // control's top edge.
    EXPECT_EQ(pc->SkinUpDown()->Width(), 2 * pc->DefaultItemHeight());
    EXPECT_EQ(pc->SkinUpDown()->Height(), pc->DefaultItemHeight());
    EXPECT_EQ(pc->SkinUpDown()->Top(), 0);
    EXPECT_EQ(pc->SkinUpDown()->SkinDataName(), "");
    pc->HideTabs();
    PumpUntilIdle();
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
    pc->ShowTabs();
    PumpUntilIdle();
    EXPECT_NE(pc->SkinUpDown(), nullptr);
    pc->SetMultiLine(true);
    pc->UpDateTabs();
    PumpUntilIdle();
    EXPECT_EQ(pc->SkinUpDown(), nullptr);
    EXPECT_FALSE(HasNativeScroller(pc));
}

// ---------------------------------------------------------------------------
// The tab control

class SkinTabControl : public SkinTabs {
protected:
    TkxSkinTabControl* NewTabControl(TkxSkinData* Skin, Integer Tabs = 3) {
        auto* tc = new TkxSkinTabControl(Form);
        tc->SetParent(Form);
        tc->SetBounds(20, 20, 220, 140);
        for (Integer i = 0; i < Tabs; ++i) {
            String name = "T";
            name += std::to_string(i);
            tc->Tabs()->Add(name);
        }
        tc->SetSkinData(Skin);
        PumpUntilIdle();
        return tc;
    }
};

// A "tab" record that cannot be drawn from leaves both controls their
// built-in look whole: tab height, font, frame and tabs, never a blank
// frame over tabs with no height.
TEST_F(SkinTabControl, ARecordWithoutItsPictureOrOfAnotherClassLeavesTheBuiltInLook) {
    struct TCase {
        const char* Name;
        void (*Spoil)(TkxSkinData* SD, TkxDataSkinTabControl* Rec);
    };
    const TCase cases[] = {
        {"a picture index out of range", [](TkxSkinData*, TkxDataSkinTabControl* r) { r->PictureIndex = 4; }},
        {"a picture without pixels", [](TkxSkinData* sd, TkxDataSkinTabControl*) { sd->FActivePictures[0]->SetSize(0, 0); }},
        {"a record of another class under the name",
         [](TkxSkinData* sd, TkxDataSkinTabControl*) {
             sd->CtrlList.clear();
             sd->CtrlList.push_back(std::make_unique<TkxDataSkinButtonControl>("tab"));
         }},
    };
    const uint32_t face = Rgb(ColorToRGB(clBtnFace)), shadow = Rgb(ColorToRGB(clBtnShadow));
    for (const TCase& c : cases) {
        for (bool pages : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (pages ? ", page control" : ", tab control"));
            TkxSkinData* sd = NewSkin(Form);
            TkxDataSkinTabControl* rec = AddTabRecord(sd);
            rec->FontHeight = 17;
            c.Spoil(sd, rec);
            TCustomTabControl* tabs = nullptr;
            TRect item, page;
            TFont* font = nullptr;
            if (pages) {
                auto* pc = NewPageControl(2, sd);
                tabs = pc;
                item = pc->GetItemRect(1);
                page = pc->DisplayRect();
                font = pc->Font();
                EXPECT_FALSE(pc->Look().Drawable());
            } else {
                auto* tc = NewTabControl(sd, 2);
                tabs = tc;
                item = tc->GetItemRect(1);
                page = tc->DisplayRect();
                font = tc->Font();
                EXPECT_FALSE(tc->Look().Drawable());
            }
            EXPECT_EQ(item.Height(), 20) << "the default item height";
            EXPECT_EQ(font->Height(), 13) << "the default font";
            const Integer midY = (page.Top + page.Bottom) / 2;
            EXPECT_EQ(At(tabs, page.Left - 1, midY), shadow) << "the built-in frame";
            EXPECT_EQ(At(tabs, page.Right, midY), shadow);
            EXPECT_EQ(At(tabs, (page.Left + page.Right) / 2, midY), face) << "the built-in page";
            EXPECT_EQ(At(tabs, item.Left, item.Top + 1), face) << "a built-in calm tab";
            delete tabs;
            delete sd;
        }
    }
}

// A transparent child of a tab control shows the control's page background
// at its own place, never the tab strip.
TEST_F(SkinTabControl, ParentImageOfAChildIsThePageBackground) {
    auto* tc = NewTabControl(SD);
    auto* child = new TWinControl(Form);
    child->SetParent(tc);
    child->SetBounds(7, 2, 20, 16);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(20, 16);
    GetParentImage(child, b.Canvas());
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 20; ++x)
            ASSERT_EQ(PixelOf(&b, x, y), Coded(3 + (x + 7) % 6, 3 + (y + 2) % 6)) << x << "," << y;

    // A background picture fills the control from edge to edge: no frame,
    // and the page area has no skin margins.
    SD->FActivePictures.push_back(CodedPicture(5, 7));
    Rec->BGPictureIndex = 1;
    tc->ChangeSkinData();
    PumpUntilIdle();
    GetParentImage(child, b.Canvas());
    EXPECT_EQ(PixelOf(&b, 0, 0), Coded(7 % 5, 2));
    EXPECT_EQ(PixelOf(&b, 4, 9), Coded(11 % 5, 11 % 7));
    const TRect d = tc->DisplayRect();
    EXPECT_EQ(d.Left, 0);
    EXPECT_EQ(d.Right, tc->ClientWidth());
    EXPECT_EQ(d.Bottom, tc->ClientHeight());
    EXPECT_EQ(At(tc, tc->Width() - 1, tc->Height() - 1), Coded((tc->Width() - 1) % 5, (tc->Height() - 1) % 7));

    tc->SetSkinData(nullptr);
    GetParentImage(child, b.Canvas());
    EXPECT_EQ(PixelOf(&b, 3, 3), Rgb(ColorToRGB(clBtnFace)));
}

// The record's close button has no hot or pressed picture of its own: both
// states show the normal one, and the record keeps its empty rectangles.
TEST_F(SkinTabControl, CloseButtonDeletesTheTabOnceAllowed) {
    constexpr TRect kClose{20, 16, 26, 22};
    Rec->CloseButtonRect = kClose;
    auto* tc = NewTabControl(SD, 5);
    tc->SetShowCloseButtons(true);
    Integer after = 0;
    bool allow = false;
    std::vector<Integer> asked;
    tc->OnClose = [&](Integer Index, bool& CanClose) {
        asked.push_back(Index);
        CanClose = allow;
    };
    tc->OnAfterClose = [&](TObject*) { ++after; };
    PumpUntilIdle();
    auto clickClose = [&](Integer i) {
        const TRect item = tc->GetItemRect(i);
        const TRect b = tc->TabCloseState(i)->ButtonRect;
        const TPoint p = Screen(tc, item.Left + b.Left + 2, item.Top + b.Top + 2);
        Move(p.X, p.Y);
        PumpUntilIdle();
        EXPECT_TRUE(tc->TabCloseState(i)->ButtonMouseIn);
        EXPECT_EQ(At(tc, item.Left + b.Left, item.Top + b.Top), Coded(kClose.Left, kClose.Top)) << "hot";
        Click(p.X, p.Y);
        PumpUntilIdle();
    };
    clickClose(4);
    EXPECT_EQ(tc->Tabs()->Count(), 5);
    allow = true;
    clickClose(3);
    EXPECT_EQ(asked, (std::vector<Integer>{4, 3}));
    EXPECT_EQ(tc->Tabs()->Count(), 4);
    EXPECT_EQ(tc->Tabs()->Strings(3), "T4");
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(IsRectEmpty(Rec->CloseButtonActiveRect));
    EXPECT_EQ(tc->GetCloseSize(), kClose.Width());
    // Switching the buttons on again resets every tab's state.
    tc->TabCloseState(1)->ButtonMouseIn = true;
    tc->SetShowCloseButtons(true);
    EXPECT_FALSE(tc->TabCloseState(1)->ButtonMouseIn);
}

// The close-button state is kept for every tab, however many there are.
TEST_F(SkinTabControl, CloseStateCoversAnyNumberOfTabs) {
    auto* tc = NewTabControl(nullptr, 300);
    tc->SetShowCloseButtons(true);
    ASSERT_NE(tc->TabCloseState(299), nullptr);
    tc->Tabs()->Add("more");
    ASSERT_NE(tc->TabCloseState(300), nullptr);
    EXPECT_EQ(tc->TabCloseState(301), nullptr);
}

TEST_F(SkinTabControl, ImagesShowOnTheTabsTheListReaches) {
    TCustomImageList images(6, 6);
    for (Integer i = 0; i < 3; ++i) {
        TBitmap b;
        b.SetSize(6, 6);
        b.Canvas()->Brush()->SetColor(RGB(255, 0, 0));
        b.Canvas()->FillRect(Rect(0, 0, 6, 6));
        images.Add(&b, nullptr);
    }
    auto* tc = NewTabControl(nullptr, 5);
    tc->SetImages(&images);
    for (Integer i = 0; i < 5; ++i) EXPECT_EQ(tc->TabImage(i), i < 3 ? i : -1) << i;
    tc->SetImages(nullptr);
}

// The tab control's pair keeps its own size, counts against the row and is
// made again for a new skin, taking that skin's record.
TEST_F(SkinTabControl, PairScrollsTheRowAndFollowsTheSkin) {
    auto* tc = NewTabControl(nullptr, 8);
    tc->SetBounds(20, 20, 120, 140);
    PumpUntilIdle();
    TkxSkinUpDown* ud = tc->SkinUpDown();
    ASSERT_NE(ud, nullptr);
    EXPECT_FALSE(HasNativeScroller(tc));
    EXPECT_EQ(ud->Width(), 36);
    EXPECT_EQ(ud->Height(), 18);
    EXPECT_EQ(ud->Left(), tc->Width() - 36);
    EXPECT_EQ(ud->Top(), 0);
    Integer hidden = 0;
    for (Integer i = 0; i < 8; ++i) {
        const Integer right = tc->GetItemRect(i).Right;
        if (right > tc->Width() - 36 - 3 || right <= 0) ++hidden;
    }
    EXPECT_EQ(tc->GetInVisibleItemCount(), hidden);
    const TRect first = tc->GetItemRect(0);
    ClickAt(ud, {27, 9});
    EXPECT_EQ(tc->GetItemRect(1).Left, first.Left);

    AddScrollerRecord(SD);
    Rec->UpDown = "tabscroller";
    tc->SetSkinData(SD);
    PumpUntilIdle();
    ASSERT_NE(tc->SkinUpDown(), nullptr);
    EXPECT_EQ(tc->SkinUpDown()->SkinDataName(), "tabscroller");
    EXPECT_EQ(tc->SkinUpDown()->Left(), tc->Width() - tc->SkinUpDown()->Width());

    tc->SetBounds(20, 20, 470, 140);
    PumpUntilIdle();
    EXPECT_EQ(tc->SkinUpDown(), nullptr);
    EXPECT_FALSE(HasNativeScroller(tc));
}

TEST(SkinTabsDefaults, SpacingStartsAtItsStoredDefault) {
    TkxSkinPageControl pc(nullptr);
    TkxSkinTabControl tc(nullptr);
    EXPECT_EQ(pc.TabSpacing(), 1);
    EXPECT_EQ(tc.TabSpacing(), 1);
    EXPECT_EQ(pc.TabMargin(), -1);
    pc.SetTabMargin(-2);
    EXPECT_EQ(pc.TabMargin(), -1);
}


// Centred and offset rows: the tabs are drawn and hit where they are moved
// to, though the native control lays them out from the left.
TEST_F(SkinTabs, CentredAndOffsetRowsMoveTheTabsAndTheirHits) {
    auto* pc = NewPageControl(3, nullptr, {20, 20, 420, 160});
    pc->SetTabsInCenter(true);
    EXPECT_FALSE(pc->TabsInCenter()) << "no fixed tab width";
    pc->SetTabWidth(80);
    const TRect before = pc->GetItemRect(0);
    pc->SetTabsInCenter(true);
    PumpUntilIdle();
    ASSERT_TRUE(pc->TabsInCenter());
    EXPECT_EQ(pc->GetItemOffset(), 200 - 120);
    EXPECT_EQ(pc->GetItemRect(0).Left, before.Left + 80);
    const TRect third = pc->GetItemRect(2);
    ClickAt(pc, TPoint{(third.Left + third.Right) / 2, (third.Top + third.Bottom) / 2});
    EXPECT_EQ(pc->ActivePageIndex(), 2);

    auto* bottom = NewPageControl(2, nullptr, {20, 180, 420, 300});
    bottom->SetTabPosition(tpBottom);
    bottom->SetMultiLine(true);
    bottom->SetTabsOffset(30);
    EXPECT_EQ(bottom->TabPosition(), tpTop);
    EXPECT_FALSE(bottom->MultiLine());
    EXPECT_TRUE(bottom->TabsBGTransparent());
    EXPECT_EQ(bottom->GetItemOffset(), 30);
}

TEST_F(SkinTabs, HidingTabsAndFrameGivesThePagesTheRoom) {
    auto* empty = NewPageControl(1, SD);
    empty->Pages(0)->SetTabVisible(false);
    empty->HideTabs();
    EXPECT_FALSE(empty->TabsHidden()) << "no visible tab to hide";
    empty->ShowTabs();
    EXPECT_FALSE(empty->TabsHidden());

    auto* pc = NewPageControl(2, SD, {240, 20, 440, 140});
    const TRect onTop = pc->DisplayRect();
    pc->SetTabPosition(tpLeft);
    PumpUntilIdle();
    pc->HideTabs();
    PumpUntilIdle();
    EXPECT_TRUE(pc->TabsHidden());
    EXPECT_EQ(pc->TabPosition(), tpTop);
    pc->ShowTabs();
    PumpUntilIdle();
    EXPECT_EQ(pc->TabPosition(), tpLeft);
    EXPECT_EQ(pc->GetItemRect(0).Width(), kTab.Height()) << "the skin's tab height again";
    pc->HideBorderAndTabs();
    PumpUntilIdle();
    EXPECT_EQ(pc->DisplayRect(), Rect(0, -2, pc->Width(), pc->Height()));
    pc->ShowBorderAndTabs();
    PumpUntilIdle();
    // The frame comes back round the tabs, which stay on top.
    EXPECT_FALSE(pc->FrameHidden());
    EXPECT_EQ(pc->TabPosition(), tpTop);
    EXPECT_EQ(pc->DisplayRect(), onTop);
}

} // namespace
} // namespace kx::test
