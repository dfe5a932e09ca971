// The menu buttons: which press opens a menu, the pressed and tracked state
// until the menu closes, the keys, and the drop-down looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/SkinCtrls.h"
#include "menus/SkinMenus.h"
#include "tests/forms/SkinMenuTestSupport.h"

namespace kx::test {
namespace {

constexpr Integer kBtnX = 20, kBtnY = 30, kBtnW = 80, kBtnH = 40;

std::unique_ptr<TCustomImageList> NewImages(Integer count) {
    auto list = std::make_unique<TCustomImageList>(12, 12);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(12 * count, 12);
    strip.Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    strip.Canvas()->FillRect(Rect(0, 0, 12 * count, 12));
    list->Add(&strip, nullptr);
    return list;
}

// The pixel of the picture at (x, y): every one tells where it came from.
COLORREF Coded(Integer x, Integer y) { return RGB(4 * x + 3, 4 * y + 5, 77); }

std::unique_ptr<TBitmap> CodedPicture(Integer w, Integer h) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) b->Canvas()->SetPixels(x, y, Coded(x, y));
    return b;
}

// A nine-part button record with 2-pixel borders and its three states side
// by side, each 10 x 10: normal at (0, 0), hot at (10, 0), pressed at (20, 0).
TkxDataSkinButtonControl* AddButtonRecord(TkxSkinData* sd, const String& name, Integer top) {
    std::unique_ptr<TkxDataSkinButtonControl> r;
    if (name == "toolmenubutton") r = std::make_unique<TkxDataSkinMenuButtonControl>(name);
    else r = std::make_unique<TkxDataSkinButtonControl>(name);
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, top, 10, top + 10);
    r->ActiveSkinRect = Rect(10, top, 20, top + 10);
    r->DownSkinRect = Rect(20, top, 30, top + 10);
    r->LTPoint = Point(2, 2);
    r->RTPoint = Point(8, 2);
    r->LBPoint = Point(2, 8);
    r->RBPoint = Point(8, 8);
    r->ClRect = Rect(2, 2, 8, 8);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

enum TKind { kPush, kSpeed };

class MenuButton : public SkinMenuFixture {
protected:
    void SetUp() override {
        SkinMenuFixture::SetUp();
        Grid = new TkxSkinImagesMenu(F);
        Grid->SetImages(Images.get());
        for (Integer i = 0; i < 3; ++i) Grid->ImagesItems()->Add()->SetImageIndex(i);
    }
    template <class T>
    T* NewButton() {
        auto* b = new T(F);
        b->SetBounds(kBtnX, kBtnY, kBtnW, kBtnH);
        b->SetParent(F);
        b->OnClick = [this](TObject*) { Log.push_back("click"); };
        b->OnShowTrackMenu = [this](TObject*) { Log.push_back("show menu"); };
        b->OnHideTrackMenu = [this](TObject*) { Log.push_back("hide menu"); };
        PumpUntilIdle();
        return b;
    }
    // Button coordinates to the screen.
    TPoint At(TControl* b, Integer x, Integer y) const { return b->ClientToScreen(Point(x, y)); }
    void PressAt(TControl* b, Integer x, Integer y) {
        const TPoint p = At(b, x, y);
        Move(p.X, p.Y);
        Press();
    }
    TRect SnapRect(TControl* b) const {
        const TPoint p = At(b, 0, 0);
        return Rect(p.X, p.Y, p.X + b->Width(), p.Y + b->Height());
    }

    std::unique_ptr<TCustomImageList> Images = NewImages(3);
    TkxSkinImagesMenu* Grid = nullptr;
};

template <class T>
void CheckStrips(T* b, const std::vector<std::pair<TPoint, bool>>& points, const char* what) {
    for (const auto& [p, opens] : points) EXPECT_EQ(b->CanMenuTrack(p.X, p.Y), opens) << what << " " << p.X << "," << p.Y;
}

TEST_F(MenuButton, TheDropDownPartIsTheRightStripOrTheRecordsRectangle) {
    auto* push = NewButton<TkxSkinMenuButton>();
    auto* speed = NewButton<TkxSkinMenuSpeedButton>();
    // No menu: never.
    CheckStrips(push, {{Point(70, 5), false}}, "no menu");
    push->SetSkinImagesMenu(Grid);
    speed->SetSkinImagesMenu(Grid);
    // Outside track-button mode: everywhere.
    CheckStrips(push, {{Point(0, 0), true}, {Point(40, 20), true}}, "whole");
    push->SetTrackButtonMode(true);
    speed->SetTrackButtonMode(true);
    const std::vector<std::pair<TPoint, bool>> right = {
        {Point(64, 20), false}, {Point(65, 0), true}, {Point(80, 40), true}, {Point(10, 39), false}};
    CheckStrips(push, right, "push right");
    CheckStrips(speed, right, "speed right");
    // The new style's strip at the bottom.
    speed->SetNewStyle(true);
    speed->SetTrackPosition(TkxTrackPosition::kxtpBottom);
    CheckStrips(speed, {{Point(5, 24), false}, {Point(5, 25), true}, {Point(79, 40), true}, {Point(70, 10), false}},
                "speed bottom");
    // The record's own part, moved with the width of a horizontally
    // resized record.
    TkxSkinData* sd = new TkxSkinData(F);
    sd->FActivePictures.push_back(CodedPicture(30, 60));
    sd->Empty = false;
    auto* rec = static_cast<TkxDataSkinMenuButtonControl*>(AddButtonRecord(sd, "toolmenubutton", 0));
    // Horizontal: only the top points.
    rec->LTPoint = Point(2, 0);
    rec->RTPoint = Point(8, 0);
    rec->LBPoint = Point(0, 0);
    rec->RBPoint = Point(0, 0);
    rec->TrackButtonRect = Rect(6, 0, 10, 10);
    push->SetSkinData(sd);
    push->GetSkinData();
    ASSERT_EQ(push->ResizeMode, rmHorizontal);
    EXPECT_EQ(push->GetNewTrackButtonRect(), Rect(76, 0, 80, 10));
    CheckStrips(push, {{Point(75, 5), false}, {Point(76, 5), true}, {Point(70, 5), false}}, "record");
    // A nine-part record: the part at the right border follows the right
    // edge and, as high as the record, grows with the button.
    rec->LBPoint = Point(2, 8);
    rec->RTPoint = Point(8, 2);
    rec->LTPoint = Point(2, 2);
    rec->RBPoint = Point(8, 8);
    push->GetSkinData();
    ASSERT_EQ(push->ResizeMode, rmNinePart);
    // The horizontal record held the height at its own; the button's again.
    push->SetBounds(kBtnX, kBtnY, kBtnW, kBtnH);
    EXPECT_EQ(push->GetNewTrackButtonRect(), Rect(76, 0, 80, 40));
    CheckStrips(push, {{Point(76, 39), true}, {Point(75, 20), false}}, "nine-part record");
    // A plain record takes the strip again.
    push->SetSkinDataName("toolbutton");
    CheckStrips(push, {{Point(65, 5), true}, {Point(64, 5), false}}, "plain record");
}

TEST_F(MenuButton, APressInTheStripOpensTheGridAndTheButtonStaysPressedUntilItCloses) {
    for (TKind kind : {kPush, kSpeed}) {
        Log.clear();
        TkxSkinMenuButton* push = kind == kPush ? NewButton<TkxSkinMenuButton>() : nullptr;
        TkxSkinMenuSpeedButton* speed = kind == kSpeed ? NewButton<TkxSkinMenuSpeedButton>() : nullptr;
        TControl* b = push ? static_cast<TControl*>(push) : speed;
        auto down = [&] { return push ? push->Down() : speed->Down(); };
        auto tracked = [&] { return push ? push->MenuTracked() : speed->MenuTracked(); };
        if (push) push->SetSkinImagesMenu(Grid), push->SetTrackButtonMode(true);
        else speed->SetSkinImagesMenu(Grid), speed->SetTrackButtonMode(true);
        // The main part clicks like a plain button, no menu.
        Click(At(b, 20, 20).X, At(b, 20, 20).Y);
        EXPECT_EQ(Grid->PopupWindow(), nullptr) << kind;
        EXPECT_EQ(Log, (std::vector<String>{"click"})) << kind;
        Log.clear();
        // The strip opens the grid below the button, without a click.
        PressAt(b, 72, 20);
        ASSERT_NE(Grid->PopupWindow(), nullptr) << kind;
        EXPECT_EQ(Grid->PopupWindow()->Left(), SnapRect(b).Left) << kind;
        EXPECT_EQ(Grid->PopupWindow()->Top(), SnapRect(b).Bottom) << kind;
        Release();
        EXPECT_TRUE(down()) << kind;
        EXPECT_TRUE(tracked()) << kind;
        // The pointer goes away; the grid closes without a choice.
        Move(450, 380);
        KeyDown(VK_ESCAPE);
        EXPECT_EQ(Grid->PopupWindow(), nullptr) << kind;
        EXPECT_FALSE(down()) << kind;
        EXPECT_FALSE(tracked()) << kind;
        EXPECT_EQ(Log, (std::vector<String>{"show menu", "hide menu"})) << kind;
        delete b;
        PumpUntilIdle();
    }
}

TEST_F(MenuButton, AChosenGridItemShowsOnTheButton) {
    auto* b = NewButton<TkxSkinMenuButton>();
    b->SetSkinImagesMenu(Grid);
    b->SetUseImagesMenuImage(true);
    b->SetCaption("");
    PressAt(b, 30, 20);
    Release();
    ASSERT_NE(Grid->PopupWindow(), nullptr);
    KeyDown(VK_RIGHT);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Grid->ItemIndex(), 0);
    EXPECT_FALSE(b->Down());
    PumpUntilIdle();
    // The image (a plain colour) in the content rectangle less the strip.
    const TSnapshot s = SnapshotScreen();
    const TPoint o = At(b, 0, 0);
    const Integer ix = (kBtnW - 15) / 2 - 6, iy = kBtnH / 2 - 6;
    EXPECT_EQ(s.ColorAt(o.X + ix + 1, o.Y + iy + 1), RGB(1, 2, 3));
    EXPECT_EQ(s.ColorAt(o.X + ix + 10, o.Y + iy + 10), RGB(1, 2, 3));
}

TEST_F(MenuButton, AMenuThatCannotOpenGivesTheNormalLookBackAtOnce) {
    auto* b = NewButton<TkxSkinMenuButton>();
    // A grid without images.
    auto* empty = new TkxSkinImagesMenu(F);
    empty->ImagesItems()->Add();
    b->SetSkinImagesMenu(empty);
    PressAt(b, 30, 20);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MenuTracked());
    Release();
    // A context menu with no skinner to open it.
    auto* other = NewForm(Rect(420, 100, 560, 200));
    auto* pm = new TkxSkinPopupMenu(other);
    pm->Items()->Add(new TMenuItem(pm));
    b->SetSkinImagesMenu(nullptr);
    b->SetSkinPopupMenu(pm);
    PressAt(b, 30, 20);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MenuTracked());
    Release();
    EXPECT_EQ(Log, (std::vector<String>{"show menu", "hide menu", "show menu", "hide menu"}));
}

TEST_F(MenuButton, TheContextMenuOpensThroughTheSkinnerAndItsCloseNoticeEndsThePress) {
    Add("One");
    Add("Two");
    auto* b = NewButton<TkxSkinMenuButton>();
    b->SetSkinPopupMenu(PM);
    PressAt(b, 30, 20);
    Release();
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(b->MenuTracked());
    // Below the button.
    EXPECT_EQ(LevelRect(0).Top, SnapRect(b).Bottom);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MenuTracked());
    EXPECT_EQ(Log, (std::vector<String>{"show menu", "hide menu", "form:close"}));
    // A removed menu is forgotten.
    delete PM;
    PM = nullptr;
    EXPECT_EQ(b->SkinPopupMenu(), nullptr);
}

TEST_F(MenuButton, SpaceOpensTheMenuAndEnterClicksOnce) {
    Add("One");
    auto* b = NewButton<TkxSkinMenuButton>();
    b->SetSkinPopupMenu(PM);
    b->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    EXPECT_EQ(Log, (std::vector<String>{"click"}));
    KeyDown(VK_SPACE);
    EXPECT_EQ(Levels(), 1);
    EXPECT_TRUE(b->MenuTracked());
    KeyDown(VK_ESCAPE);
    EXPECT_FALSE(b->MenuTracked());
}

TEST_F(MenuButton, TheBuiltInTrackLookShowsTheMainPartHotAndTheStripPressed) {
    auto* b = NewButton<TkxSkinMenuButton>();
    b->SetCanFocused(false);
    b->SetSkinImagesMenu(Grid);
    b->SetTrackButtonMode(true);
    PressAt(b, 72, 5);
    Release();
    ASSERT_TRUE(b->MenuTracked());
    b->Repaint();
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    const TPoint o = At(b, 0, 0);
    EXPECT_EQ(s.ColorAt(o.X, o.Y), COLORREF(0xB76B3B));
    EXPECT_EQ(s.ColorAt(o.X + 3, o.Y + 3), COLORREF(0xF3D4C1));
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 15, o.Y), COLORREF(0xB76B3B));
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 13, o.Y + 3), COLORREF(0xE4BCA2));
    Grid->Hide();
    PumpUntilIdle();
    // Idle again: the plain frame and face.
    Move(450, 380);
    b->Repaint();
    PumpUntilIdle();
    const TSnapshot idle = SnapshotScreen();
    EXPECT_EQ(idle.ColorAt(o.X, o.Y), ColorToRGB(clBtnShadow));
    EXPECT_EQ(idle.ColorAt(o.X + kBtnW - 13, o.Y + 3), ColorToRGB(clBtnFace));
}

TEST_F(MenuButton, TrackedInTrackModeTheRecordsDropDownPartComesFromItsPressedLook) {
    auto* sd = new TkxSkinData(F);
    sd->FActivePictures.push_back(CodedPicture(30, 40));
    sd->Empty = false;
    auto* rec = static_cast<TkxDataSkinMenuButtonControl*>(AddButtonRecord(sd, "toolmenubutton", 0));
    rec->TrackButtonRect = Rect(6, 0, 10, 10);
    auto* b = NewButton<TkxSkinMenuButton>();
    b->SetCanFocused(false);
    b->SetSkinData(sd);
    b->SetSkinImagesMenu(Grid);
    b->SetTrackButtonMode(true);
    b->SetCaption("");
    PumpUntilIdle();
    // The drop-down part: the record's part at the right edge, as high as
    // the button.
    PressAt(b, kBtnW - 2, 20);
    ASSERT_TRUE(b->MenuTracked());
    b->Repaint();
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    const TPoint o = At(b, 0, 0);
    // The main part in the hot look, the part from the pressed look.
    EXPECT_EQ(s.ColorAt(o.X, o.Y), Coded(10, 0));
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 4, o.Y), Coded(26, 0));
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 1, o.Y), Coded(29, 0));
    Release();
    Grid->Hide();
    PumpUntilIdle();
    // Closed: the normal look again, right edge from the normal rectangle.
    Move(450, 380);
    b->Repaint();
    PumpUntilIdle();
    const TSnapshot idle = SnapshotScreen();
    EXPECT_EQ(idle.ColorAt(o.X, o.Y), Coded(0, 0));
    EXPECT_EQ(idle.ColorAt(o.X + kBtnW - 1, o.Y), Coded(9, 0));
}

TEST_F(MenuButton, TheNewStyleTakesItsRecordsAndDrawsTheStripFromItsOwnRecord) {
    auto* sd = new TkxSkinData(F);
    sd->FActivePictures.push_back(CodedPicture(30, 40));
    sd->Empty = false;
    AddButtonRecord(sd, "resizetoolbutton", 0);
    auto* b = NewButton<TkxSkinMenuSpeedButton>();
    EXPECT_EQ(b->SkinDataName(), "toolmenubutton");
    b->SetNewStyle(true);
    EXPECT_EQ(b->SkinDataName(), "resizetoolbutton");
    b->SetNewStyle(false);
    EXPECT_EQ(b->SkinDataName(), "resizetoolbutton");
    b->SetNewStyle(true);
    b->SetSkinData(sd);
    b->SetTrackButtonMode(true);
    b->SetSkinImagesMenu(Grid);
    b->SetCaption("");
    // Hot over the main part: split; without a strip record the strip is
    // the main record's hot look at 15 pixels.
    Move(At(b, 20, 20).X, At(b, 20, 20).Y);
    PumpUntilIdle();
    const TPoint o = At(b, 0, 0);
    TSnapshot s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(o.X, o.Y), Coded(10, 0));                 // main part, hot top-left
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 16, o.Y), Coded(19, 0));    // main part's top-right corner
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 15, o.Y), Coded(10, 0));    // the strip's own corner
    // With "vtracktoolbutton" the main part is whole and the strip drawn over it.
    AddButtonRecord(sd, "vtracktoolbutton", 20);
    b->Repaint();
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 15, o.Y), Coded(10, 20));
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 1, o.Y + kBtnH - 1), Coded(19, 29));
    EXPECT_EQ(s.ColorAt(o.X, o.Y + kBtnH - 1), Coded(10, 9));
    // Pressing the strip: the strip record pressed, the main part hot.
    PressAt(b, 75, 20);
    ASSERT_TRUE(b->MenuTracked());
    b->Repaint();
    PumpUntilIdle();
    s = SnapshotScreen();
    EXPECT_EQ(s.ColorAt(o.X + kBtnW - 15, o.Y), Coded(20, 20));
    EXPECT_EQ(s.ColorAt(o.X, o.Y), Coded(10, 0));
    Release();
    Grid->Hide();
    PumpUntilIdle();
}

} // namespace
} // namespace kx::test
