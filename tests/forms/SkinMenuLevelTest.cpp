// One menu level: its size and place inside the work area, scrolling, the
// fade-in on the platform's clock, and the pixels of its items in the
// built-in look and from a skin's menu-item record.
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Desktop.h"
#include "system/KXUtilsSystem.h"
#include "tests/forms/SkinMenuTestSupport.h"

namespace kx::test {
namespace {

class MenuLevel : public SkinMenuFixture {
protected:
    static TRect WorkArea() {
        RECT r{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }
    // The widest text of the built-in look's font, as the layout measures it.
    static Integer TextWidth(const String& Text) {
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas()->Font()->SetName("Tahoma");
        b.Canvas()->Font()->SetHeight(13);
        TRect r = Rect(0, 0, 0, 0);
        KXDrawSkinText(b.Canvas(), Text, r, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
        return RectWidth(r);
    }
    COLORREF At(Integer Lvl, Integer X, Integer Y) {
        const TRect w = LevelRect(Lvl);
        return SnapshotScreen().ColorAt(w.Left + X, w.Top + Y);
    }
    void Items(Integer Count) {
        for (Integer i = 0; i < Count; ++i) Add("Item " + IntToStr(i));
    }
    // The menu's image list: one red picture of 16 x 16.
    void RedImages();
};

TEST_F(MenuLevel, TheBuiltInLookIsSizedToItsTextAndDrawsHotSeparatorDisabledCheckAndRadioItems) {
    TMenuItem* open = Add("&Open");
    open->SetShortCut(TextToShortCut("Ctrl+O"));
    Add("-");
    Add("Gone", false);
    Add("Checked")->SetChecked(true);
    TMenuItem* radio = Add("Radio");
    radio->SetRadioItem(true);
    radio->SetChecked(true);
    PM->Popup(200, 150);
    ASSERT_EQ(Levels(), 1);
    const Integer T = std::max({TextWidth("&Open  Ctrl+O"), TextWidth("Gone"), TextWidth("Checked"),
                                TextWidth("Radio")}) + 2;
    const TRect r = LevelRect(0);
    EXPECT_EQ(r, Rect(200, 150, 200 + T + 16 + 16 + 10, 150 + 4 * 20 + 4 + 6));
    const COLORREF window = ColorToRGB(clWindow), shadow = ColorToRGB(clBtnShadow), text = ColorToRGB(clWindowText);
    const TSnapshot s = SnapshotScreen();
    auto at = [&](Integer x, Integer y) { return s.ColorAt(r.Left + x, r.Top + y); };
    EXPECT_EQ(at(0, 0), shadow);
    EXPECT_EQ(at(1, 1), window);
    // The first item is hot: the whole item in the built-in hot fill.
    EXPECT_EQ(at(4, 4), RGB(193, 212, 243));
    EXPECT_EQ(at(RectWidth(r) - 4, 22), RGB(193, 212, 243));
    // The separator's line at half its height, item background around it.
    EXPECT_EQ(at(3, 23 + 2), shadow);
    EXPECT_EQ(at(RectWidth(r) - 4, 23 + 2), shadow);
    EXPECT_EQ(at(3, 23 + 1), window);
    // The disabled caption in the shadow colour, the others in the text colour.
    // The text is smoothed: its darkest pixel comes near the colour it is
    // drawn in, grey for the disabled item and black for the others.
    auto darkest = [&](Integer top) {
        COLORREF d = window;
        auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
        for (Integer y = top; y < top + 20; ++y)
            for (Integer x = 3 + 19; x < RectWidth(r) - 3; ++x)
                if (sum(at(x, y)) < sum(d)) d = at(x, y);
        return d;
    };
    EXPECT_GE(GetRValue(darkest(27)), GetRValue(shadow));
    EXPECT_LT(GetRValue(darkest(27)), GetRValue(shadow) + 8);
    EXPECT_LT(GetRValue(darkest(47)), 8);
    // The check mark at (R0.Left + 3, middle - 4) of its item: its first
    // stroke starts 5 below that.
    EXPECT_EQ(at(3 + 5, 47 + 6 + 5), text);
    EXPECT_EQ(at(3 + 5 + 2, 47 + 6 + 7), text);
    EXPECT_EQ(at(3 + 5 + 6, 47 + 6 + 1), text);
    // The radio dot: an ellipse in (5, 7, 11, 13) of its item.
    EXPECT_EQ(at(3 + 8, 67 + 10), text);
    EXPECT_EQ(at(3 + 4, 67 + 10), window);
}

// The shortcuts stand in one column ending 19 pixels inside the item's
// inner edge, whatever the length of their captions.
TEST_F(MenuLevel, TheBuiltInLooksShortcutsStandInAColumnAgainstTheRightEdge) {
    Add("A much longer caption");
    Add("&Copy")->SetShortCut(TextToShortCut("Ctrl+C"));
    Add("&Paste all")->SetShortCut(TextToShortCut("Ctrl+Shift+V"));
    PM->Popup(200, 150);
    ASSERT_EQ(Levels(), 1);
    const TRect r = LevelRect(0);
    const Integer W = RectWidth(r);
    const COLORREF window = ColorToRGB(clWindow);
    const TSnapshot s = SnapshotScreen();
    // Columns of an item row holding ink.
    auto ink = [&](Integer top, Integer from, Integer to) {
        for (Integer y = top; y < top + 20; ++y)
            for (Integer x = from; x < to; ++x)
                if (s.ColorAt(r.Left + x, r.Top + y) != window) return true;
        return false;
    };
    // Items of 20 from y 3, 3 .. W - 3 wide: the column ends at
    // 3 + (W - 6) - 2 - 19.
    const Integer end = W - 24;
    struct {
        Integer Top;
        const char* Caption;
        const char* Keys;
    } rows[] = {{23, "Copy", "Ctrl+C"}, {43, "Paste all", "Ctrl+Shift+V"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Caption);
        const Integer start = end - TextWidth(row.Keys);
        const Integer captionEnd = 3 + 2 + 19 + TextWidth(row.Caption) + 2;
        EXPECT_TRUE(ink(row.Top, start, start + 3)) << "the shortcut starts at its place";
        EXPECT_TRUE(ink(row.Top, end - 3, end)) << "and ends against the column's edge";
        EXPECT_FALSE(ink(row.Top, end + 1, W - 3)) << "nothing right of the column";
        ASSERT_LT(captionEnd, start);
        EXPECT_FALSE(ink(row.Top, captionEnd + 1, start - 1)) << "a gap between caption and shortcut";
    }
}

// A skin of plain colours: a 30 x 30 pop-up picture with 3-pixel borders,
// a menu-item picture with an idle and a hot strip 18 high and a divider.
struct TMenuSkin {
    static constexpr COLORREF Pane = RGB(10, 20, 30), Idle = RGB(200, 200, 200), Hot = RGB(100, 150, 250),
                              Divider = RGB(0, 120, 0);
    std::unique_ptr<TkxSkinData> SD = std::make_unique<TkxSkinData>(nullptr);
    TkxDataSkinMenuItem* Item = nullptr;

    static std::unique_ptr<TBitmap> Picture(Integer W, Integer H, COLORREF C) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(W, H);
        b->Canvas()->Brush()->SetColor(C);
        b->Canvas()->FillRect(Rect(0, 0, W, H));
        return b;
    }
    TMenuSkin() {
        TkxSkinData& s = *SD;
        s.FActivePictures.push_back(Picture(30, 30, Pane));
        auto item = Picture(40, 40, Idle);
        item->Canvas()->Brush()->SetColor(Hot);
        item->Canvas()->FillRect(Rect(0, 18, 40, 36));
        item->Canvas()->Brush()->SetColor(Divider);
        item->Canvas()->FillRect(Rect(0, 36, 40, 40));
        s.FActivePictures.push_back(std::move(item));
        TkxDataSkinPopupWindow& pw = *s.PopupWindow;
        pw.WindowPictureIndex = 0;
        pw.LTPoint = Point(3, 3);
        pw.RTPoint = Point(27, 3);
        pw.LBPoint = Point(3, 27);
        pw.RBPoint = Point(27, 27);
        pw.ItemsRect = Rect(3, 3, 27, 27);
        static_cast<TkxStretchRules&>(pw) = TkxStretchRules::Stretched();
        auto rec = std::make_unique<TkxDataSkinMenuItem>("menuitem");
        rec->ActivePictureIndex = 1;
        rec->SkinRect = Rect(0, 0, 40, 18);
        rec->ActiveSkinRect = Rect(0, 18, 40, 36);
        rec->DividerRect = Rect(0, 36, 40, 40);
        rec->TextRct = Rect(20, 0, 36, 18);
        rec->FontColor = RGB(0, 0, 0);
        rec->ActiveFontColor = RGB(255, 255, 255);
        rec->UnEnabledFontColor = RGB(128, 128, 128);
        Item = rec.get();
        s.ObjectList.push_back(std::move(rec));
        s.Empty = false;
    }
};

void MenuLevel::RedImages() {
    auto* images = new TImageList(F);
    images->SetWidth(16);
    images->SetHeight(16);
    auto red = TMenuSkin::Picture(16, 16, RGB(255, 0, 0));
    images->Add(red.get(), nullptr);
    PM->SetImages(images);
}

TEST_F(MenuLevel, ASkinRecordGivesTheItemsItsHeightsAndImagesAndThePaneItsPicture) {
    TMenuSkin skin;
    RedImages();
    Add("Hot");
    Add("Plain")->SetImageIndex(0);
    Add("-");
    Add("Last");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    ASSERT_EQ(Levels(), 1);
    const TRect r = LevelRect(0);
    // Three items of the record's height and the divider, in the pane's frame.
    EXPECT_EQ(RectHeight(r), 3 * 18 + 4 + 6);
    // The width: the pane's frame, the text with the image column (image
    // width + 5) and 16, and the record's margins around its text.
    const Integer T = std::max({TextWidth("Hot"), TextWidth("Plain"), TextWidth("Last")}) + 2;
    EXPECT_EQ(RectWidth(r), 6 + T + 21 + 16 + 20 + 40 - 36);
    EXPECT_EQ(At(0, 1, 1), TMenuSkin::Pane);
    EXPECT_EQ(At(0, 4, 3 + 1), TMenuSkin::Hot);
    EXPECT_EQ(At(0, 4, 21 + 1), TMenuSkin::Idle);
    EXPECT_EQ(At(0, 4, 39 + 1), TMenuSkin::Divider);
    // The image at the text rectangle's left + 2, centred on its height.
    EXPECT_EQ(At(0, 3 + 22, 21 + 1), RGB(255, 0, 0));
    EXPECT_EQ(At(0, 3 + 22 + 15, 21 + 16), RGB(255, 0, 0));
    EXPECT_EQ(At(0, 3 + 21, 21 + 1), TMenuSkin::Idle);
    // Hovering the next item moves the hot image there.
    Hover(0, 3);
    EXPECT_EQ(At(0, 4, 43 + 1), TMenuSkin::Hot);
    EXPECT_EQ(At(0, 4, 3 + 1), TMenuSkin::Idle);
}

TEST_F(MenuLevel, SkinItemsShowTheSkinsCheckPictureTheBuiltInDotGlyphsByNameAndTheArrow) {
    constexpr COLORREF kCheck = RGB(255, 0, 255), kKey = RGB(1, 2, 3), kBlack = RGB(0, 0, 0);
    TMenuSkin skin;
    // The item picture gains a check picture of 8 x 8 whose bottom-left pixel
    // is the transparent colour; the skin has no radio picture.
    auto wider = TMenuSkin::Picture(48, 40, kCheck);
    BitBlt(wider->Canvas()->Handle(), 0, 0, 40, 40, skin.SD->FActivePictures[1]->Canvas()->Handle(), 0, 0, SRCCOPY);
    wider->Canvas()->SetPixels(40, 7, kKey);
    skin.SD->FActivePictures[1] = std::move(wider);
    skin.Item->CheckImageRect = Rect(40, 0, 48, 8);
    RedImages();
    Add("First");
    Add("Checked")->SetChecked(true);
    TMenuItem* radio = Add("Radio");
    radio->SetRadioItem(true);
    radio->SetChecked(true);
    Add("Close")->SetName("NRV_CLOSE");
    TMenuItem* imaged = Add("Close too");
    imaged->SetName("TRAY_NRV_CLOSE");
    imaged->SetImageIndex(0);
    TMenuItem* sub = Add("Sub");
    Add(sub, "Inner");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    ASSERT_EQ(Levels(), 1);
    const TSnapshot shot = SnapshotScreen();
    const TRect w = LevelRect(0);
    // Item I starts at (3, 3 + 18 I) of the level; its text rectangle is
    // (20, 0, item width - 4, 18), the glyph point (22, 5).
    auto at = [&](Integer I, Integer X, Integer Y) { return shot.ColorAt(w.Left + 3 + X, w.Top + 3 + 18 * I + Y); };
    const Integer itemW = RectWidth(w) - 6;
    // The check picture, centred in (22, 0, 36, 18): at (25, 5), its key
    // pixel showing the item.
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x)
            EXPECT_EQ(at(1, 25 + x, 5 + y), x == 0 && y == 7 ? TMenuSkin::Idle : kCheck) << x << "," << y;
    EXPECT_EQ(at(1, 24, 5), TMenuSkin::Idle);
    // No radio picture: the built-in dot in (22, 6, 28, 12).
    EXPECT_EQ(at(2, 25, 9), kBlack);
    EXPECT_EQ(at(2, 21, 9), TMenuSkin::Idle);
    EXPECT_EQ(at(2, 25, 3), TMenuSkin::Idle);
    // The close glyph by name, compared with the glyph drawn by itself at
    // the glyph point on the item's colour.
    TBitmap ref;
    ref.SetPixelFormat(pf24bit);
    ref.SetSize(40, 18);
    ref.Canvas()->Brush()->SetColor(TMenuSkin::Idle);
    ref.Canvas()->FillRect(Rect(0, 0, 40, 18));
    DrawCloseImage(ref.Canvas(), 22, 5, kBlack);
    Integer glyph = 0;
    for (Integer y = 0; y < 18; ++y)
        for (Integer x = 16; x < 40; ++x) {
            const COLORREF expected = ref.Canvas()->Pixels(x, y);
            if (expected == kBlack) ++glyph;
            ASSERT_EQ(at(3, x, y), expected) << x << "," << y;
        }
    EXPECT_GT(glyph, 8);
    // With an image the image shows instead, at (22, 1).
    for (const TPoint p : {Point(22, 1), Point(37, 16), Point(30, 8)}) EXPECT_EQ(at(4, p.X, p.Y), RGB(255, 0, 0));
    EXPECT_EQ(at(4, 21, 8), TMenuSkin::Idle);
    // The built-in arrow at (text right - 7, 5): a right-pointing triangle.
    const Integer ax = itemW - 4 - 7;
    EXPECT_EQ(at(5, ax, 5), kBlack);
    EXPECT_EQ(at(5, ax, 11), kBlack);
    EXPECT_EQ(at(5, ax, 12), TMenuSkin::Idle);
    EXPECT_EQ(at(5, ax + 3, 8), kBlack);
    EXPECT_EQ(at(5, ax + 3, 9), TMenuSkin::Idle);
    EXPECT_EQ(at(5, ax + 4, 8), TMenuSkin::Idle);
}

TEST_F(MenuLevel, ASkinnedScrollingLevelDrawsItsMarkersInTheirOwnStripsOnly) {
    constexpr COLORREF kMarker = RGB(0, 0, 255), kMarkerHot = RGB(255, 0, 0);
    TMenuSkin skin;
    skin.SD->PopupWindow->ScrollMarkerColor = kMarker;
    skin.SD->PopupWindow->ScrollMarkerActiveColor = kMarkerHot;
    N->SetMaxMenuItemsInWindow(3);
    Items(6);
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    ASSERT_EQ(Levels(), 1);
    const TRect w = LevelRect(0);
    // Three items of 18 between two markers of 10, in the pane's frame of 3.
    ASSERT_EQ(RectHeight(w), 3 * 18 + 6 + 20);
    const TSnapshot shot = SnapshotScreen();
    auto at = [&](Integer X, Integer Y) { return shot.ColorAt(w.Left + X, w.Top + Y); };
    auto holds = [&](Integer Top, Integer Bottom, COLORREF C) {
        for (Integer y = Top; y < Bottom; ++y)
            for (Integer x = 3; x < RectWidth(w) - 3; ++x)
                if (at(x, y) == C) return true;
        return false;
    };
    // The up marker's strip (rows 3 to 13), then the hot first item.
    EXPECT_EQ(at(4, 3), TMenuSkin::Idle);
    EXPECT_EQ(at(4, 12), TMenuSkin::Idle);
    EXPECT_EQ(at(4, 13), TMenuSkin::Hot);
    EXPECT_EQ(at(4, 30), TMenuSkin::Hot);
    EXPECT_EQ(at(4, 31), TMenuSkin::Idle);
    EXPECT_TRUE(holds(3, 13, kMarker));
    // The down marker's strip (rows 67 to 77), then the pane's frame.
    EXPECT_EQ(at(4, 67), TMenuSkin::Idle);
    EXPECT_EQ(at(4, 76), TMenuSkin::Idle);
    EXPECT_EQ(at(4, 77), TMenuSkin::Pane);
    EXPECT_EQ(at(4, 79), TMenuSkin::Pane);
    EXPECT_TRUE(holds(67, 77, kMarker));
    EXPECT_FALSE(holds(0, RectHeight(w), kMarkerHot));
    // Resting on the down marker draws it in the active colour.
    Move(w.Left + RectWidth(w) / 2, w.Top + 72);
    Advance(60);
    ASSERT_EQ(Level(0)->ScrollCode, 2);
    const TSnapshot hot = SnapshotScreen();
    bool active = false;
    for (Integer y = 67; y < 77 && !active; ++y)
        for (Integer x = 3; x < RectWidth(w) - 3 && !active; ++x) active = hot.ColorAt(w.Left + x, w.Top + y) == kMarkerHot;
    EXPECT_TRUE(active);
}

TEST_F(MenuLevel, AMissingItemPictureLeavesTheRecordAsLoadedAndDrawsTheBuiltInLook) {
    TMenuSkin skin;
    skin.Item->ActivePictureIndex = 7;
    Add("One");
    Add("Two");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(skin.Item->SkinRect, Rect(0, 0, 40, 18));
    EXPECT_EQ(skin.Item->ActiveSkinRect, Rect(0, 18, 40, 36));
    EXPECT_TRUE(IsRectEmpty(Level(0)->Item(0)->SkinRect));
    EXPECT_EQ(At(0, 4, 3 + 1), RGB(193, 212, 243));
}

TEST_F(MenuLevel, APaneWithoutAMenuItemRecordUsesTheBuiltInItems) {
    TMenuSkin skin;
    skin.SD->ObjectList.clear();
    Add("One");
    Add("Two");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(RectHeight(LevelRect(0)), 2 * 20 + 6);
    EXPECT_EQ(At(0, 1, 1), TMenuSkin::Pane);
    EXPECT_EQ(At(0, 4, 3 + 1), RGB(193, 212, 243));
}

TEST_F(MenuLevel, TheUpperCaseRecordIsLookedUpFirst) {
    TMenuSkin skin;
    auto upper = std::make_unique<TkxDataSkinMenuItem>("MENUITEM");
    upper->ActivePictureIndex = 1;
    upper->SkinRect = Rect(0, 0, 40, 22);
    upper->ActiveSkinRect = Rect(0, 18, 40, 36);
    upper->DividerRect = Rect(0, 36, 40, 40);
    skin.SD->ObjectList.push_back(std::move(upper));
    Add("One");
    Add("Two");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    EXPECT_EQ(RectHeight(LevelRect(0)), 2 * 22 + 6);
}

TEST_F(MenuLevel, WithoutTheRecordsSizeItemsTakeTheDefaultHeightAndStretch) {
    TMenuSkin skin;
    N->SetUseSkinSizeInMenu(false);
    N->SetDefMenuItemHeight(26);
    Add("One");
    Add("-");
    Add("Two");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    EXPECT_EQ(RectHeight(LevelRect(0)), 2 * 26 + 4 + 6);
    // The hot strip stretched to the item's whole height.
    EXPECT_EQ(At(0, 4, 3 + 25), TMenuSkin::Hot);
    EXPECT_EQ(At(0, 4, 33 + 25), TMenuSkin::Idle);
}

TEST_F(MenuLevel, MorphingReachesItsEndsInFiveStepsAndStopsTheTimer) {
    TMenuSkin skin;
    skin.Item->Morphing = true;
    Add("One");
    Add("Two");
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    TkxSkinMenuItem* one = Level(0)->Item(0);
    EXPECT_TRUE(Level(0)->MorphTimer->Enabled());
    for (Integer step = 1; step <= 5; ++step) {
        Advance(20);
        EXPECT_DOUBLE_EQ(one->FMorphKf, step / 5.0) << "step " << step;
    }
    EXPECT_EQ(At(0, 4, 3 + 1), TMenuSkin::Hot);
    Advance(20);
    EXPECT_FALSE(Level(0)->MorphTimer->Enabled());
    // Leaving runs it back to the idle image.
    Hover(0, 1);
    Advance(100);
    EXPECT_DOUBLE_EQ(one->FMorphKf, 0.0);
    EXPECT_EQ(At(0, 4, 3 + 1), TMenuSkin::Idle);
}

TEST_F(MenuLevel, ADisabledCaptionBetweenDashesIsAHeaderAndAnOwnerDrawnItemKeepsItsBackground) {
    TMenuSkin skin;
    auto header = TMenuSkin::Picture(20, 18, RGB(250, 240, 0));
    skin.SD->FActivePictures.push_back(std::move(header));
    auto rec = std::make_unique<TkxDataSkinLabelControl>("menuheader");
    rec->PictureIndex = 2;
    rec->SkinRect = Rect(0, 0, 20, 18);
    rec->LTPoint = Point(2, 0);
    rec->RTPoint = Point(18, 0);
    skin.SD->CtrlList.push_back(std::move(rec));
    Add("First");
    Add("-Title-", false);
    Add("-Title-");
    TMenuItem* drawn = Add("Drawn");
    std::vector<String> calls;
    drawn->OnDrawItem = [&calls](TObject* Sender, TCanvas*, TRect R, bool Selected) {
        auto* item = dynamic_cast<TkxSkinMenuItem*>(Sender);
        calls.push_back((item ? item->MenuItem->Caption() : String("?")) + (Selected ? " hot " : " idle ") +
                        IntToStr(R.Left));
    };
    Engine()->Popup(nullptr, skin.SD.get(), 0, Rect(200, 150, 200, 150), PM->Items(), false);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(At(0, 4, 21 + 1), RGB(250, 240, 0)) << "the header strip";
    EXPECT_EQ(At(0, 4, 39 + 1), TMenuSkin::Idle) << "the enabled one is an ordinary item";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Drawn idle 20");
    // The handler draws nothing here: its item keeps only the background.
    for (Integer x = 3; x < RectWidth(LevelRect(0)) - 3; ++x) EXPECT_EQ(At(0, x, 57 + 9), TMenuSkin::Idle);
    drawn->OnDrawItem = nullptr;
}

TEST_F(MenuLevel, PlacementKeepsTheLevelInsideTheWorkArea) {
    Items(3);
    TMenuItem* sub = Add("Sub");
    Add(sub, "Inner");
    const TRect wa = WorkArea();
    PM->Popup(300, 200);
    const Integer W = RectWidth(LevelRect(0)), H = RectHeight(LevelRect(0));
    Engine()->Hide();
    struct Case {
        const char* Name;
        TRect R;
        bool Up;
        TPoint Expected;
    };
    const Integer mid = wa.Top + RectHeight(wa) / 2;
    const Case cases[] = {
        {"below a point", Rect(300, 200, 300, 200), false, Point(300, 200)},
        {"near the bottom, lower half: above the point", Rect(300, wa.Bottom - 10, 300, wa.Bottom - 10), false,
         Point(300, wa.Bottom - 10 - H)},
        {"top in the upper half, bottom low: pushed up and beside", Rect(300, mid - 50, 400, wa.Bottom - 5), false,
         Point(401, wa.Bottom - H)},
        {"near the right edge: moved in", Rect(wa.Right - 10, 200, wa.Right - 10, 200), false,
         Point(wa.Right - W, 200)},
        {"above a rectangle", Rect(300, 400, 350, 420), true, Point(300, 400 - H)},
        {"above, no room: below the rectangle", Rect(300, wa.Top + 10, 350, wa.Top + 20), true,
         Point(300, wa.Top + 20)},
    };
    for (const Case& c : cases) {
        Engine()->Popup(nullptr, nullptr, 0, c.R, PM->Items(), c.Up);
        ASSERT_EQ(Levels(), 1) << c.Name;
        EXPECT_EQ(Point(LevelRect(0).Left, LevelRect(0).Top), c.Expected) << c.Name;
        Engine()->Hide();
    }
    // A submenu whose parent item is near the right edge opens to its left.
    PM->Popup(wa.Right - W, 200);
    KeyDown(VK_UP);
    KeyDown(VK_RIGHT);
    ASSERT_EQ(Levels(), 2);
    const TRect parent = LevelRect(0), child = LevelRect(1);
    EXPECT_EQ(child.Right, parent.Left + Level(0)->Item(3)->ObjectRect.Left - 1);
}

TEST_F(MenuLevel, MoreItemsThanTheLimitScrollOnTheMarkerAndTheKeysWrap) {
    N->SetMaxMenuItemsInWindow(5);
    Items(8);
    PM->Popup(300, 200);
    ASSERT_EQ(Levels(), 1);
    TkxSkinPopupWindow* l = Level(0);
    const TRect r = LevelRect(0);
    EXPECT_EQ(RectHeight(r), 5 * 20 + 6 + 20);
    EXPECT_EQ(Point(r.Left, r.Top), Point(300, 200)) << "placed against its point, not at the top";
    EXPECT_TRUE(l->Scroll);
    EXPECT_EQ(l->VisibleCount, 5);
    // Resting on the down marker scrolls one item every 100 ms to the end.
    Move(r.Left + 20, r.Bottom - 6);
    Advance(60);
    EXPECT_EQ(l->ScrollCode, 2);
    Advance(100);
    EXPECT_EQ(l->VisibleStartIndex, 1);
    Advance(200);
    EXPECT_EQ(l->VisibleStartIndex, 3);
    Advance(500);
    EXPECT_EQ(l->VisibleStartIndex, 3);
    EXPECT_EQ(l->ScrollCode, 0);
    EXPECT_FALSE(l->Item(2)->FVisible);
    EXPECT_TRUE(l->Item(7)->FVisible);
    // The keys: from the last item Down wraps to the top.
    Move(10, 10);
    Advance(60);
    for (Integer i = 0; i < 7; ++i) KeyDown(VK_DOWN);
    EXPECT_EQ(Active(), 7);
    KeyDown(VK_DOWN);
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(l->VisibleStartIndex, 0);
    KeyDown(VK_UP);
    EXPECT_EQ(Active(), 7);
    EXPECT_EQ(l->VisibleStartIndex, 3);
}

TEST_F(MenuLevel, AListTallerThanTheWorkAreaIsCutToItAndPlacedAtItsTopBesideThePoint) {
    const TRect wa = WorkArea();
    Items(RectHeight(wa) / 20 + 5);
    PM->Popup(300, 200);
    const TRect r = LevelRect(0);
    EXPECT_EQ(RectHeight(r), RectHeight(wa));
    EXPECT_EQ(Point(r.Left, r.Top), Point(301, wa.Top));
    EXPECT_TRUE(Level(0)->Scroll);
}

TEST_F(MenuLevel, AFirstOpeningFadesInOnTheClockAndAMenuOpenedOverItDoesNot) {
    N->SetMenusAlphaBlend(true);
    N->SetMenusAlphaBlendAnimation(true);
    N->SetMenusAlphaBlendValue(200);
    Items(2);
    // Every layered update tells the desktop, as it tells a presenter: the
    // shown level's opacity is read at each.
    std::vector<Integer> alphas;
    struct TUnhook {
        ~TUnhook() { Desktop::SetDamageCallback(nullptr); }
    } unhook;
    Desktop::SetDamageCallback([&] {
        TkxSkinPopupWindow* l = Engine()->DeepestLevel();
        BYTE a = 0;
        if (l && l->HandleAllocated() && IsWindowVisible(l->WindowHandle()) &&
            GetLayeredWindowAttributes(l->WindowHandle(), nullptr, &a, nullptr) &&
            (alphas.empty() || alphas.back() != a))
            alphas.push_back(a);
    });
    const uint64_t start = GetTickCount64();
    PM->Popup(300, 200);
    Desktop::SetDamageCallback(nullptr);
    // 200 div 15 = 13 a step: fifteen steps of 13 and a last one to 200,
    // each more than 5 ms after the one before.
    std::vector<Integer> expected;
    for (Integer a = 0; a < 200; a += 13) expected.push_back(a);
    expected.push_back(200);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(GetTickCount64() - start, 16u * 6u);
    HWND h = Level(0)->WindowHandle();
    EXPECT_TRUE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE a = 0;
    GetLayeredWindowAttributes(h, nullptr, &a, nullptr);
    EXPECT_EQ(a, 200);
    // A submenu is not a first opening: it shows at its opacity at once.
    TMenuItem* sub = Add("Sub");
    Add(sub, "Inner");
    Engine()->Hide();
    N->SetMenusAlphaBlendAnimation(false);
    PM->Popup(300, 200);
    GetLayeredWindowAttributes(Level(0)->WindowHandle(), nullptr, &a, nullptr);
    EXPECT_EQ(a, 200);
}

TEST_F(MenuLevel, WithoutLayeredWindowsASemiTransparentLevelShowsAfterItsDelay) {
    N->SetMenusAlphaBlend(true);
    SetWindowsVersion(4, 0, 950);
    Add("-");
    Add("Off", false);
    Add("On");
    PM->SetAutoLineReduction(maManual);
    PM->Popup(300, 200);
    ASSERT_EQ(Levels(), 1);
    EXPECT_FALSE(IsWindowVisible(Level(0)->WindowHandle()));
    Advance(100);
    EXPECT_TRUE(IsWindowVisible(Level(0)->WindowHandle()));
    EXPECT_EQ(Active(), 2);
    EXPECT_TRUE(Level(0)->Item(2)->WaitCommand);
    SetWindowsVersion(10, 0, 19045);
}

} // namespace
} // namespace kx::test
