// The tool bar: the record names it gives its speed buttons in the
// designer, the ShowCaptions width switch, centring of the controls in it,
// its image lists on its speed buttons, and scrolling with CanScroll.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsToolBar.h"

namespace kx::test {
namespace {

// The form has no border, so its client area starts here too; a bar pixel's screen position is kFX
// or kFY plus the bar's Left or Top plus the offset in the bar.
constexpr Integer kFX = 40, kFY = 30;

// A windowed control without skin code of its own, standing for the standard controls the bar
// centres by a different rule than skinned ones.
class TBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// An image list of 16 x 16 images, each one colour.
std::unique_ptr<TCustomImageList> SolidImages(TComponent* owner, std::initializer_list<TColor> colours) {
    auto list = std::make_unique<TCustomImageList>(owner);
    list->SetSize(16, 16);
    for (TColor c : colours) list->Add(SolidPicture(16, 16, c).get(), nullptr);
    return list;
}

class SkinToolBar : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinToolBar* Bar = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300), RGB(255, 255, 255));
        Bar = new TkxSkinToolBar(Form);
        // The tops expected by the centring test follow from the height of 40: (40 - 24) / 2 = 8
        // for a button, (40 - 20) / 2 = 10 for the bevel.
        Bar->SetBounds(10, 10, 300, 40);
        Bar->SetParent(Form);
        PumpUntilIdle();
    }
    TkxSkinSpeedButton* AddButton(Integer x, const String& caption = "") {
        auto* b = new TkxSkinSpeedButton(Form);
        // The parent comes before the bounds, so the bar already has its say in the position: the
        // top asked for below is 0, but a 24-pixel button ends at 8.
        b->SetParent(Bar);
        b->SetBounds(x, 0, 40, 24);
        b->SetCaption(caption);
        return b;
    }
};

// The two flags choose the column: both set gives Track, the first alone gives Menu, neither gives
// Plain. The resize bars use one name for all three, and a bar name without names of its own,
// "mybar", gets those of "toolpanel".
TEST(ToolButtonRecordNames, FollowTheBarsRecord) {
    struct Case {
        const char* Bar;
        const char* Track;
        const char* Menu;
        const char* Plain;
    } cases[] = {
        {"resizetoolpanel", "resizetoolbutton", "resizetoolbutton", "resizetoolbutton"},
        {"panel", "resizebutton", "resizebutton", "resizebutton"},
        {"bigtoolpanel", "bigtoolmenutrackbutton", "bigtoolmenubutton", "bigtoolbutton"},
        {"toolpanel", "toolmenutrackbutton", "toolmenubutton", "toolbutton"},
        {"mybar", "toolmenutrackbutton", "toolmenubutton", "toolbutton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bar);
        EXPECT_EQ(ToolButtonRecordName(c.Bar, true, true), c.Track);
        EXPECT_EQ(ToolButtonRecordName(c.Bar, true, false), c.Menu);
        EXPECT_EQ(ToolButtonRecordName(c.Bar, false, false), c.Plain);
    }
}

TEST_F(SkinToolBar, DesignerRenamesTheButtonsRecordsAndRunTimeDoesNot) {
    auto* b = AddButton(0);
    Bar->SetSkinDataName("bigtoolpanel");
    EXPECT_EQ(b->SkinDataName(), "toolbutton");
    Bar->SetDesigning(true);
    // The bar already has this name and is given it again now that it is being designed. The
    // button's record has to change all the same, so the renaming cannot depend on the bar's name
    // being a new one.
    Bar->SetSkinDataName("bigtoolpanel");
    EXPECT_EQ(b->SkinDataName(), "bigtoolbutton");
    Bar->SetSkinDataName("panel");
    EXPECT_EQ(b->SkinDataName(), "resizebutton");
    Bar->SetDesigning(false);
}

TEST_F(SkinToolBar, ShowCaptionsSwitchesTheWidthOnlyWithBothWidths) {
    auto* b = AddButton(0, "Open");
    Bar->SetAutoShowHideCaptions(true);
    // The width without captions is still 0, so the bar must stay at the fixture's 300 while the
    // buttons' captions follow the switch anyway. Once 120 is set as well, the same calls give 280
    // and 120.
    Bar->SetWidthWithCaptions(280);
    Bar->SetShowCaptions(true);
    EXPECT_EQ(Bar->Width(), 300) << "one width is 0";
    EXPECT_TRUE(b->ShowCaption());
    Bar->SetShowCaptions(false);
    EXPECT_FALSE(b->ShowCaption());
    Bar->SetWidthWithoutCaptions(120);
    Bar->SetShowCaptions(true);
    EXPECT_EQ(Bar->Width(), 280);
    Bar->SetShowCaptions(false);
    EXPECT_EQ(Bar->Width(), 120);
}

TEST_F(SkinToolBar, ControlsCentreInTheSkinClientArea) {
    // Unskinned and borderless: the client area is the whole 40 pixels.
    auto* b = AddButton(0);
    EXPECT_EQ(b->Top(), 20 - 12);
    b->SetTop(0);
    EXPECT_EQ(b->Top(), 8) << "whatever top it is given";
    auto* bevel = new TkxSkinBevel(Form);
    bevel->SetParent(Bar);
    bevel->SetBounds(50, 0, 2, 20);
    EXPECT_EQ(bevel->Top(), 10);
    auto* box = new TBox(Form);
    box->SetParent(Bar);
    box->SetBounds(100, 0, 30, 10);
    auto* aligned = new TBox(Form);
    aligned->SetParent(Bar);
    aligned->SetAlign(alRight);
    aligned->SetWidth(20);
    // The next position change moves the standard control; the aligned one stays.
    Bar->SetBounds(Bar->Left() + 1, Bar->Top(), Bar->Width(), Bar->Height());
    PumpUntilIdle();
    EXPECT_EQ(box->Top(), 15);
    EXPECT_EQ(aligned->Top(), 0);
    // Without AdjustControls a skinned control keeps its top; a bevel still centres.
    Bar->SetAdjustControls(false);
    b->SetTop(1);
    EXPECT_EQ(b->Top(), 1);
    bevel->SetTop(0);
    EXPECT_EQ(bevel->Top(), 10);
}

TEST_F(SkinToolBar, SpeedButtonsDrawTheBarsImageLists) {
    auto images = SolidImages(Form, {RGB(200, 0, 0)});
    auto hot = SolidImages(Form, {RGB(0, 200, 0)});
    auto disabled = SolidImages(Form, {RGB(0, 0, 200)});
    auto* b = AddButton(10);
    b->SetImageIndex(0);
    Bar->SetImages(images.get());
    Bar->SetHotImages(hot.get());
    Bar->SetDisabledImages(disabled.get());
    PumpUntilIdle();
    // The button's centre on the screen: 40 + 10 + 10 + 20 = 80 across and 30 + 10 + 8 + 12 = 60
    // down, 8 being the top at which the bar centres it.
    const TPoint mid = b->ClientToScreen({b->Width() / 2, b->Height() / 2});
    EXPECT_EQ(SnapshotScreen().ColorAt(mid.X, mid.Y), RGB(200, 0, 0));
    Move(mid.X, mid.Y);
    PumpUntilIdle();
    Advance(300);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(mid.X, mid.Y), RGB(0, 200, 0));
    // The mouse first goes to a point below the bar, so that the colour read next belongs to the
    // disabled state and not to a button still under the mouse.
    Move(mid.X + 200, mid.Y + 100);
    b->SetEnabled(false);
    PumpUntilIdle();
    Advance(300);
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(mid.X, mid.Y), RGB(0, 0, 200)) << "in its enabled look";
    // A glyph of its own wins over the bar's lists.
    b->SetEnabled(true);
    auto glyph = SolidPicture(16, 16, RGB(90, 90, 0));
    // The bottom-left pixel gets a colour of its own. Where that corner gives the transparent
    // colour, as is usual for a speed button's glyph, a glyph of a single colour would vanish.
    glyph->Canvas()->SetPixels(0, 15, RGB(1, 2, 3));
    b->SetGlyph(glyph.get());
    PumpUntilIdle();
    EXPECT_EQ(SnapshotScreen().ColorAt(mid.X, mid.Y), RGB(90, 90, 0));
    // Freeing a list clears the bar's link.
    hot.reset();
    EXPECT_EQ(Bar->HotImages(), nullptr);
    images.reset();
    EXPECT_EQ(Bar->Images(), nullptr);
}

TEST_F(SkinToolBar, ScrollsOnlyWithCanScroll) {
    for (Integer i = 0; i < 10; ++i) AddButton(i * 40);
    Bar->SetBounds(Bar->Left(), Bar->Top(), 200, Bar->Height());
    PumpUntilIdle();
    EXPECT_FALSE(Bar->CheckActivation());
    EXPECT_EQ(Bar->ClientWidth(), 200);
    Bar->SetCanScroll(true);
    PumpUntilIdle();
    ASSERT_TRUE(Bar->CheckActivation());
    // The arrows take 24 of the 200 pixels, and 0 to 399 covers ten buttons of 40. A click on the
    // right arrow moves by one client width, 176; the last position is 399 - 176 + 1 = 224, so the
    // step is not cut short.
    EXPECT_EQ(Bar->ClientWidth(), 176);
    EXPECT_EQ(Bar->SMax(), 399);
    const TPoint right{kFX + Bar->Left() + Bar->Width() - 5, kFY + Bar->Top() + 20};
    Click(right.X, right.Y);
    PumpUntilIdle();
    EXPECT_EQ(Bar->SPosition(), 176);
    EXPECT_EQ(Bar->Controls(0)->Left(), -176);
    // Built-in arrow at the left: a clBtnShadow frame on clBtnFace.
    TSnapshot shot = SnapshotScreen();
    EXPECT_EQ(shot.ColorAt(kFX + Bar->Left(), kFY + Bar->Top() + 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(shot.ColorAt(kFX + Bar->Left() + 1, kFY + Bar->Top() + 5), ColorToRGB(clBtnFace));
    // Switching scrolling off must also bring the buttons back, or the first would stay at -176
    // with no arrow left to reach it.
    Bar->SetCanScroll(false);
    PumpUntilIdle();
    EXPECT_FALSE(Bar->CheckActivation());
    EXPECT_EQ(Bar->Controls(0)->Left(), 0);
    EXPECT_EQ(Bar->ClientWidth(), 200);
}

// Between the notice of a coming skin change and the change itself the
// skin's records are freed: the arrows then paint the built-in look.
TEST_F(SkinToolBar, BeforeASkinChangeTheArrowsLetGoOfTheirRecord) {
    for (Integer i = 0; i < 10; ++i) AddButton(i * 40);
    Bar->SetBounds(Bar->Left(), Bar->Top(), 200, Bar->Height());
    Bar->SetCanScroll(true);
    auto* sd = NewSkin(Form);
    auto panel = std::make_unique<TkxDataSkinPanelControl>(Bar->SkinDataName());
    panel->PictureIndex = 0;
    panel->SkinRect = Rect(0, 0, 30, 30);
    sd->CtrlList.push_back(std::move(panel));
    auto r = std::make_unique<TkxDataSkinButtonControl>("resizebutton");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 12, 30);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(9, 3);
    r->LBPoint = Point(3, 27);
    r->RBPoint = Point(9, 27);
    r->ClRect = Rect(3, 3, 9, 27);
    sd->CtrlList.push_back(std::move(r));
    Bar->SetSkinData(sd);
    PumpUntilIdle();
    ASSERT_TRUE(Bar->CheckActivation());
    ASSERT_NE(Bar->ButtonData, nullptr);
    const TPoint corner{kFX + Bar->Left(), kFY + Bar->Top() + 5};
    SendMessage(Bar->Handle(), WM_NCPAINT, 0, 0);
    // The skinned arrow must not show the shadow colour here, or the last check of this test would
    // prove nothing.
    ASSERT_NE(SnapshotScreen().ColorAt(corner.X, corner.Y), ColorToRGB(clBtnShadow));
    // The notice has to come before clear(), which destroys the records: a ButtonData still set
    // would point at freed memory during the paint that follows.
    Bar->BeforeChangeSkinData();
    sd->CtrlList.clear();
    SendMessage(Bar->Handle(), WM_NCPAINT, 0, 0);
    EXPECT_EQ(SnapshotScreen().ColorAt(corner.X, corner.Y), ColorToRGB(clBtnShadow));
}

} // namespace
} // namespace kx::test
