// The main menu bar: item widths in the built-in and the skinned look, fit
// and overflow with the scroll marker, the drop-downs through the skinner's
// menu engine, the keyboard menu mode, the merge of an MDI child's menu and
// the maximised child's buttons.
#include <gtest/gtest.h>

#include <memory>

#include "forms/NorvaneMainMenuBar.h"
#include "tests/forms/SkinMenuTestSupport.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

// Drives a menu bar on a form with simulated mouse, keys and clock, then checks item rectangles,
// open menu levels, logged commands and pixels read from window snapshots. MainMenuBarFixture
// builds a plain form with three top-level items; MdiMenuBar reuses its helpers but builds an MDI
// main form and adds child windows. In both, bar and skinner are linked in both directions before
// the bar gets its menu. The skin builders assemble records and pictures in memory, and tests may
// alter them before SetSkinData hands them over. Layout and colours are mostly read after Paint,
// which repaints and then drains the message queue.
TSize textSize(const String& S, const String& FontName, Integer FontHeight) {
    TBitmap b;
    // TextExtent only measures, so the bitmap need not be large enough to hold the text.
    b.SetSize(4, 4);
    b.Canvas()->Font()->SetName(FontName);
    b.Canvas()->Font()->SetHeight(FontHeight);
    return b.Canvas()->TextExtent(S);
}

// A bar picture of 80 x 24 (items in (2, 2, 78, 22)) and an item strip of
// three 40 x 20 looks (normal, hot, pressed) with a text slot of (6, 0, 34, 20).
std::unique_ptr<TkxSkinData> barSkin() {
    auto sd = std::make_unique<TkxSkinData>(nullptr);
    auto bar = std::make_unique<TBitmap>();
    bar->SetPixelFormat(pf24bit);
    bar->SetSize(80, 24);
    bar->Canvas()->Brush()->SetColor(RGB(230, 235, 240));
    bar->Canvas()->FillRect(Rect(0, 0, 80, 24));
    // Records refer to pictures by their position in this list: the bar picture is 0, the item
    // strip pushed below is 1. Tests that push a further picture rely on it becoming 2, so a new
    // picture here would shift them.
    sd->FActivePictures.push_back(std::move(bar));
    auto items = std::make_unique<TBitmap>();
    items->SetPixelFormat(pf24bit);
    items->SetSize(120, 20);
    const TColor looks[] = {RGB(230, 235, 240), RGB(200, 220, 250), RGB(150, 180, 230)};
    for (Integer i = 0; i < 3; ++i) {
        items->Canvas()->Brush()->SetColor(looks[i]);
        items->Canvas()->FillRect(Bounds(40 * i, 0, 40, 20));
    }
    sd->FActivePictures.push_back(std::move(items));
    auto r = std::make_unique<TkxDataSkinMainMenuBar>("mainmenubar");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 80, 24);
    // Leaves a margin of 2 on every side of the 80 x 24 picture. The expected rectangles in the
    // skinned tests come from these margins.
    r->ItemsRect = Rect(2, 2, 78, 22);
    // The bar finds its item record by this name, so it must match the name given to the item
    // record below.
    r->MenuBarItem = "mainmenubaritem";
    r->TrackMarkColor = RGB(10, 20, 30);
    r->TrackMarkActiveColor = RGB(200, 0, 0);
    sd->CtrlList.push_back(std::move(r));
    auto it = std::make_unique<TkxDataSkinMainMenuBarItem>("mainmenubaritem");
    it->ActivePictureIndex = 1;
    it->SkinRect = Bounds(0, 0, 40, 20);
    it->ActiveSkinRect = Bounds(40, 0, 40, 20);
    it->DownRect = Bounds(80, 0, 40, 20);
    // The outer 6 pixels on each side match the text slot: it starts at 6 and ends at 34 of 40.
    // That leaves 40 - 28 = 12 pixels of item width that are not text.
    it->ItemLO = it->ItemRO = 6;
    it->TextRct = Rect(6, 0, 34, 20);
    it->FontName = "Tahoma";
    it->FontHeight = 13;
    sd->ObjectList.push_back(std::move(it));
    sd->Empty = false;
    return sd;
}

class MainMenuBarFixture : public SkinMenuFixture {
protected:
    void SetUp() override {
        SkinMenuFixture::SetUp();
        Application()->SetMainForm(F);
        // Has to exist before the first AddTo, which makes the menu the owner of the items it
        // creates.
        Menu = new TMainMenu(F);
        File = AddTo(Menu->Items(), "&File");
        AddTo(File, "New");
        AddTo(File, "Open");
        Edit = AddTo(Menu->Items(), "&Edit");
        AddTo(Edit, "Undo");
        Help = AddTo(Menu->Items(), "&Help");
        Bar = new TkxSkinMainMenuBar(F);
        Bar->SetParent(F);
        // The link is made in both directions: the bar knows its skinner and the skinner knows its
        // bar. The test without a skinner has to cut both.
        Bar->SetNorvane(N);
        N->SetMainMenuBar(Bar);
        // Handed over once the items exist. A test that adds top-level items later calls this
        // again so that the bar takes them in.
        Bar->SetMainMenu(Menu);
        PumpUntilIdle();
    }
    void TearDown() override {
        // Left to the member's own destructor, the skin data would outlive the base teardown; the
        // reset makes it go first.
        SkinData.reset();
        SkinMenuFixture::TearDown();
    }

    TMenuItem* AddTo(TMenuItem* Parent, const String& Caption, Byte Group = 0) {
        // Items belong to the menu while there is one, so deleting the menu deletes them too. The
        // form is the owner only while Menu is null.
        auto* item = new TMenuItem(Menu ? static_cast<TComponent*>(Menu) : F);
        item->SetCaption(Caption);
        item->SetGroupIndex(Group);
        // Caption is captured by value and logged unchanged, access-key mark included, which is
        // why the tests expect "command:&Help" and not "command:Help".
        item->OnClick = [this, Caption](TObject*) { Log.push_back("command:" + Caption); };
        Parent->Add(item);
        return item;
    }
    // Counts menu items only. ObjectList also holds a maximised child's buttons, ahead of the
    // items, so the same index can mean different objects in the two lists.
    TkxSkinMainMenuBarItem* Item(Integer I) const { return Bar->Items().at(size_t(I)); }
    void Paint() {
        Bar->Repaint();
        PumpUntilIdle();
    }
    // ObjectRect is in the bar's client coordinates while Move and Click take screen coordinates,
    // hence the conversion.
    TPoint ItemCentreOnScreen(Integer I) const {
        const TRect r = Item(I)->ObjectRect;
        return Bar->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    // Returns the captions in bar order as the menu items store them, so an ampersand would show
    // up here; the MDI tests use captions without one.
    std::vector<String> Captions() const {
        std::vector<String> out;
        for (auto* it : Bar->Items()) out.push_back(it->MenuItem->Caption());
        return out;
    }

    TMainMenu* Menu = nullptr;
    TMenuItem *File = nullptr, *Edit = nullptr, *Help = nullptr;
    TkxSkinMainMenuBar* Bar = nullptr;
    std::unique_ptr<TkxSkinData> SkinData;
};

using MainMenuBar = MainMenuBarFixture;

TEST_F(MainMenuBar, BuiltInItemsAreTheirCaptionPlusTwelveSideBySideFromTheMargin) {
    EXPECT_EQ(Bar->Height(), 22);
    Paint();
    ASSERT_EQ(Bar->Items().size(), 3u);
    // Items start at the margin of 2 and touch each other. With a caption 20 pixels wide the first
    // item is 32 wide and spans 2 to 34, and the next starts at 34. Vertically they fill 2 to 20
    // of the 22-pixel bar.
    Integer left = 2;
    const char* captions[] = {"File", "Edit", "Help"};
    for (Integer i = 0; i < 3; ++i) {
        // Measured without the ampersand, since the mark takes no width on the bar. Font name and
        // height must equal the built-in look's, or each expected edge drifts.
        const Integer w = textSize(captions[i], "Tahoma", 13).cx + 12;
        EXPECT_EQ(Item(i)->ObjectRect, Rect(left, 2, left + w, 20)) << captions[i];
        left += w;
    }
    EXPECT_EQ(Item(0)->IDName, File->Name());
    // The bar's background is the button face.
    const TSnapshot s = SnapshotWindow(Bar->WindowHandle());
    // The top right corner lies in the margin, outside every item, so only background can show
    // there.
    EXPECT_EQ(s.ColorAt(Bar->Width() - 1, 0), ColorToRGB(clBtnFace));
}

TEST_F(MainMenuBar, SkinnedItemsWidenBySkinMinusTextSlotAndTwentyOneForAnImage) {
    SkinData = barSkin();
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    images.Add(&glyph, nullptr);
    // The image list is a local of this test while the menu lives until teardown, so the list is
    // detached again on the last line. Images and index are set before the skin so that the layout
    // made for the skin includes them.
    Menu->SetImages(&images);
    Edit->SetImageIndex(0);
    Bar->SetSkinData(SkinData.get());
    PumpUntilIdle();
    EXPECT_EQ(Bar->Height(), 24) << "the skin rectangle's height";
    Bar->SetBounds(0, 0, Bar->Width(), 40);
    EXPECT_EQ(Bar->Height(), 24) << "with UseSkinSize the height stays the skin's";
    Paint();
    // Record width less text slot, plus the text and 2 more. For text 20 pixels wide this gives 12
    // + 20 + 2 = 34, and 55 for an item with an image.
    const Integer file = 40 - 28 + textSize("File", "Tahoma", 13).cx + 2;
    const Integer edit = 40 - 28 + textSize("Edit", "Tahoma", 13).cx + 2 + 21;
    EXPECT_EQ(Item(0)->ObjectRect, Rect(2, 2, 2 + file, 22));
    EXPECT_EQ(Item(1)->ObjectRect, Rect(2 + file, 2, 2 + file + edit, 22));
    Menu->SetImages(nullptr);
}

TEST_F(MainMenuBar, ItemsThatDoNotFitAreHiddenDisabledAndOpenFromTheScrollMarker) {
    // Five more items make eight, each with one sub-item so that it is a drop-down and not a
    // command.
    for (const char* c : {"Format", "Tools", "Window", "Extras", "Options"}) AddTo(AddTo(Menu->Items(), c), "Sub");
    // Index 4 counts File, Edit, Help, Format, Tools. Its own disabled state must later be told
    // apart from the disabling that overflow causes.
    Menu->Items()->Items(4)->SetEnabled(false); // Tools
    Bar->SetMainMenu(Menu);
    // An aligned bar would take its width from the parent, so alignment is dropped before the
    // widths below are set.
    Bar->SetAlign(alNone);
    Bar->SetBounds(0, 0, 150, 22);
    Paint();
    EXPECT_TRUE(Bar->Scroll);
    Integer fit = 0;
    for (auto* it : Bar->Items()) {
        if (it->Visible) {
            ++fit;
            // With the marker showing, items must end by 143: the width of 150 less the margin of
            // 2 and the marker's five pixels.
            EXPECT_LE(it->ObjectRect.Right, 150 - 2 - 5);
        } else {
            EXPECT_FALSE(it->Enabled);
        }
    }
    ASSERT_GT(fit, 0);
    ASSERT_LT(fit, 8);
    // The marker's arrow in the last five pixels of the item area.
    const TSnapshot s = SnapshotWindow(Bar->WindowHandle());
    bool arrow = false;
    // Columns 143 to 147 are the marker's strip, just inside the right margin. One shadow-coloured
    // pixel is enough, so the exact arrow shape is not fixed by this test.
    for (Integer x = 143; x < 148; ++x)
        for (Integer y = 2; y < 20; ++y) arrow = arrow || s.ColorAt(x, y) == ColorToRGB(clBtnShadow);
    EXPECT_TRUE(arrow);

    // The marker opens the items that did not fit.
    Click(Bar->ClientToScreen(Point(145, 10)).X, Bar->ClientToScreen(Point(145, 10)).Y);
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1);
    // The drop-down holds exactly the items left off the bar, so with three fitting it would have
    // five.
    EXPECT_EQ(Level(0)->ItemCount(), 8 - fit);
    Engine()->Hide();
    PumpUntilIdle();

    // Wide enough again: everything shows, Tools keeps its disabled state.
    Bar->SetBounds(0, 0, 900, 22);
    Paint();
    EXPECT_FALSE(Bar->Scroll);
    for (auto* it : Bar->Items()) {
        EXPECT_TRUE(it->Visible);
        // Enabled is recomputed from the menu item when an item fits again; an item disabled for
        // overflow must not stay so, and Tools must not become enabled.
        EXPECT_EQ(it->Enabled, it->MenuItem->Caption() != "Tools") << it->MenuItem->Caption();
    }

    // Without ScrollMenu the items may reach the area's right edge, and no marker.
    Bar->SetScrollMenu(false);
    // Just the first item plus the right margin. With the marker's five pixels still reserved this
    // width would be too small for it, so the item stays visible only because ScrollMenu is off.
    const Integer need = Item(0)->ObjectRect.Right + 2;
    Bar->SetBounds(0, 0, need, 22);
    Paint();
    EXPECT_TRUE(Item(0)->Visible) << "the first item ends at the area's right edge";
    EXPECT_FALSE(Item(1)->Visible);
}

TEST_F(MainMenuBar, PressingAnItemOpensItsDropDownAndTheDropDownFollowsTheMouse) {
    Paint();
    Click(ItemCentreOnScreen(0).X, ItemCentreOnScreen(0).Y);
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->ItemCount(), 2);
    EXPECT_TRUE(Item(0)->FDown);
    EXPECT_TRUE(Bar->MenuActive);
    EXPECT_TRUE(N->InMainMenu());

    // Onto Edit: File's drop-down closes and Edit's opens.
    Move(ItemCentreOnScreen(1).X, ItemCentreOnScreen(1).Y);
    // Long enough for the bar to notice the new pointer position; the test for leaving the bar
    // puts that within 50 ms.
    Advance(60);
    EXPECT_FALSE(Item(0)->FDown);
    EXPECT_TRUE(Item(1)->FDown);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(Level(0)->ItemCount(), 1);
    Engine()->Hide();
    PumpUntilIdle();
    // Hide closes the open levels; this call ends the bar's menu mode, so the next click starts
    // from a bar at rest.
    N->SkinMainMenuClose();
    EXPECT_FALSE(Bar->MenuActive);

    // A top-level item without sub-items is a command.
    Paint();
    Log.clear();
    Click(ItemCentreOnScreen(2).X, ItemCentreOnScreen(2).Y);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(Log, std::vector<String>{"command:&Help"});
    EXPECT_FALSE(N->InMainMenu());
}

TEST_F(MainMenuBar, TheMenuKeyArrowsAndEscapeDriveTheMenuMode) {
    Paint();
    F->SetFocus();
    PumpUntilIdle();
    // SC_KEYMENU with a zero parameter is what Windows sends when Alt or F10 is pressed alone. It
    // enters the menu mode with the first item hot and opens nothing.
    SendMessage(F->WindowHandle(), WM_SYSCOMMAND, SC_KEYMENU, 0);
    PumpUntilIdle();
    EXPECT_TRUE(Bar->MenuActive);
    EXPECT_TRUE(N->InMainMenu());
    EXPECT_TRUE(Item(0)->Active);

    // Gives the index of the first hot item, or -1 when none is, which is the expected state after
    // the mode has ended.
    auto hot = [this] {
        for (Integer i = 0; i < 3; ++i)
            if (Item(i)->Active) return i;
        return -1;
    };
    struct TStep {
        UINT Key;
        Integer Hot;
    } steps[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 0}, {VK_LEFT, 2}, {VK_LEFT, 1}};
    // Starting at item 0, the steps go 1, 2, wrap to 0, wrap back to 2, then 1. They must end on
    // Edit, because the Down key that follows is expected to open item 1.
    for (const TStep& s : steps) {
        KeyDown(s.Key);
        KeyUp(s.Key);
        PumpUntilIdle();
        EXPECT_EQ(hot(), s.Hot) << "after key " << s.Key;
    }
    // Down on the hot item opens its drop-down.
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 1);
    EXPECT_TRUE(Item(1)->FDown);
    // Escape closes the level, then leaves the menu mode.
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_TRUE(N->InMainMenu());
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_FALSE(N->InMainMenu());
    EXPECT_FALSE(Bar->MenuActive);
    EXPECT_EQ(hot(), -1);
}

TEST_F(MainMenuBar, MovingOffTheBarClearsTheHotItemWithinFiftyMilliseconds) {
    Paint();
    Move(ItemCentreOnScreen(0).X, ItemCentreOnScreen(0).Y);
    Advance(60);
    EXPECT_TRUE(Item(0)->Active);
    // Same column, 200 pixels below the bar's top, so the pointer is well off the 22-pixel bar.
    Move(ItemCentreOnScreen(0).X, Bar->ClientToScreen(Point(0, 200)).Y);
    Advance(55);
    EXPECT_FALSE(Item(0)->Active);
}

TEST_F(MainMenuBar, AltAndALetterPressesTheItemOfThatAccessKey) {
    Paint();
    F->SetFocus();
    PumpUntilIdle();
    // The E is matched through the ampersand in "&Edit". The letter is pressed while Alt is held,
    // unlike the menu-mode test, where no letter follows.
    TGesture().KeyDown(VK_MENU).Key('E').KeyUp(VK_MENU).Run();
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(Item(1)->FDown);
    EXPECT_EQ(Level(0)->ItemCount(), 1) << "Edit's drop-down";
    Engine()->Hide();
    PumpUntilIdle();
    N->SkinMainMenuClose();
    // A command item runs at once.
    Log.clear();
    TGesture().KeyDown(VK_MENU).Key('H').KeyUp(VK_MENU).Run();
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(Log, std::vector<String>{"command:&Help"});
}

TEST_F(MainMenuBar, AccessKeyUnderlinesShowOnlyInMenuMode) {
    // Rows of the caption's ink in the built-in look; the underline adds
    // rows below the letters.
    auto inkRows = [this] {
        Paint();
        const TSnapshot s = SnapshotWindow(Bar->WindowHandle());
        const TRect r = Item(0)->ObjectRect;
        // The lowest row holding any pixel that differs from the button face, or -1 for none. The
        // outermost column on each side is skipped.
        Integer last = -1;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left + 1; x < r.Right - 1; ++x)
                if (s.ColorAt(x, y) != ColorToRGB(clBtnFace)) last = y;
        return last;
    };
    const Integer plain = inkRows();
    // Sets the flag directly instead of going through the keyboard, so no item is made hot by the
    // key route; a changed item background would count as ink too.
    Bar->MenuActive = true;
    const Integer underlined = inkRows();
    EXPECT_GT(underlined, plain);
    Bar->MenuActive = false;
    EXPECT_EQ(inkRows(), plain);
}

TEST_F(MainMenuBar, AnOwnerDrawnCaptionGetsTheBarItemAsSenderOverItsBackground) {
    TObject* sender = nullptr;
    TRect where{};
    TColor under = 0;
    // The handler sits on the menu item, yet the sender it receives is the bar's own item object.
    // The pixel is read inside the handler, so it shows what was painted before the handler ran.
    Edit->OnDrawItem = [&](TObject* Sender, TCanvas* C, TRect R, bool) {
        sender = Sender;
        where = R;
        under = C->Pixels(R.Left, R.Top);
    };
    Paint();
    EXPECT_EQ(sender, static_cast<TObject*>(Item(1)));
    EXPECT_NE(dynamic_cast<TkxSkinMainMenuBarItem*>(sender), nullptr);
    EXPECT_EQ(under, ColorToRGB(clBtnFace)) << "the background is drawn first";
    // The rectangle is relative to the item, not to the bar: its right edge equals the item's
    // width although Edit does not start at the bar's left.
    EXPECT_EQ(where.Right, Item(1)->ObjectRect.Width());
}

TEST_F(MainMenuBar, WithoutASkinnerItemsDoNotOpenAndKeysFindNothing) {
    Bar->SetNorvane(nullptr);
    N->SetMainMenuBar(nullptr);
    Paint();
    Click(ItemCentreOnScreen(0).X, ItemCentreOnScreen(0).Y);
    PumpUntilIdle();
    EXPECT_EQ(Levels(), 0);
    EXPECT_FALSE(Item(0)->FDown);
    EXPECT_FALSE(Bar->FindHotKeyItem('F'));
    EXPECT_FALSE(Bar->CheckReturnKey());
    // A menu freed under the bar takes its items with it.
    delete Menu;
    Menu = nullptr;
    EXPECT_EQ(Bar->MainMenu(), nullptr);
    EXPECT_TRUE(Bar->ObjectList.empty());
    Paint();
}

TEST_F(MainMenuBar, WithoutSkinSizeTheBarKeepsItsHeightAndItemsFillTheItemArea) {
    SkinData = barSkin();
    Bar->SetSkinData(SkinData.get());
    // Has to come before SetBounds: while the skin size is in force, the height would return to
    // the skin's 24.
    Bar->SetUseSkinSize(false);
    Bar->SetBounds(0, 0, Bar->Width(), 30);
    Paint();
    EXPECT_EQ(Bar->Height(), 30);
    // The area's bottom keeps the skin's bottom margin: 30 + 22 - 24.
    EXPECT_EQ(Item(0)->ObjectRect.Top, 2);
    EXPECT_EQ(Item(0)->ObjectRect.Bottom, 28);
}

TEST_F(MainMenuBar, InToolBarModeItemsAreTheSkinsToolButtonsAndHoverMorphsInFiveSteps) {
    SkinData = barSkin();
    auto tool = std::make_unique<TBitmap>();
    tool->SetPixelFormat(pf24bit);
    tool->SetSize(60, 20);
    const TColor looks[] = {RGB(250, 200, 200), RGB(200, 250, 200), RGB(200, 200, 250)};
    for (Integer i = 0; i < 3; ++i) {
        tool->Canvas()->Brush()->SetColor(looks[i]);
        tool->Canvas()->FillRect(Bounds(20 * i, 0, 20, 20));
    }
    SkinData->FActivePictures.push_back(std::move(tool));
    auto r = std::make_unique<TkxDataSkinButtonControl>("resizetoolbutton");
    r->PictureIndex = 2;
    r->SkinRect = Bounds(0, 0, 20, 20);
    r->ActiveSkinRect = Bounds(20, 0, 20, 20);
    r->DownSkinRect = Bounds(40, 0, 20, 20);
    // Each of these two assignments fills one base part of the record through a reference and
    // leaves the other fields as set above.
    static_cast<TkxNinePartGeometry&>(*r) = TkxNinePartGeometry::Border(20, 20, 3);
    static_cast<TkxStretchRules&>(*r) = TkxStretchRules::Stretched();
    SkinData->CtrlList.push_back(std::move(r));
    Bar->SetSkinData(SkinData.get());
    Bar->SetToolBarMode(true);
    Paint();
    // Samples one pixel inside the item's top left corner. The looks are flat colours, so the
    // stretched borders do not change the result.
    auto at = [this](Integer I) {
        const TSnapshot s = SnapshotWindow(Bar->WindowHandle());
        return s.ColorAt(Item(I)->ObjectRect.Left + 1, Item(I)->ObjectRect.Top + 1);
    };
    EXPECT_EQ(at(0), looks[0]);
    // Calls the item directly, without moving the pointer, so that only the item's own state
    // change is tested.
    Item(0)->MouseEnter();
    Paint();
    EXPECT_EQ(at(0), looks[1]);
    Item(0)->MouseLeave();

    // Morphing from the item record, on the bar's 25 ms timer.
    Bar->SetToolBarMode(false);
    auto* rec = static_cast<TkxDataSkinMainMenuBarItem*>(SkinData->ObjectList.front().get());
    rec->Morphing = true;
    // Taking the skin off and putting it back makes the bar read the record again after Morphing
    // was changed in it.
    Bar->SetSkinData(nullptr);
    Bar->SetSkinData(SkinData.get());
    Paint();
    Move(ItemCentreOnScreen(0).X, ItemCentreOnScreen(0).Y);
    Advance(50);
    ASSERT_TRUE(Item(0)->Active);
    // Some timer ticks may already have passed, so the step is checked relative to this value:
    // from 0.4, for example, one tick of 25 ms leads to 0.6.
    const Double start = Item(0)->FMorphKf;
    Advance(25);
    EXPECT_NEAR(Item(0)->FMorphKf, start + 0.2, 1e-9);
    // Six ticks, more than the five that a full run from 0 to 1 takes. The value must stop at
    // exactly 1 and the timer must switch itself off.
    Advance(150);
    EXPECT_DOUBLE_EQ(Item(0)->FMorphKf, 1.0);
    EXPECT_FALSE(Bar->MorphTimer->Enabled());
}

TEST_F(MainMenuBar, AnAnimatedItemStepsThroughItsFramesWhileHotAndBackWhenItsDropDownCloses) {
    SkinData = barSkin();
    // Three frames of 40 x 20 side by side, each a colour of its own.
    auto strip = std::make_unique<TBitmap>();
    strip->SetPixelFormat(pf24bit);
    strip->SetSize(120, 20);
    const TColor frames[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (Integer i = 0; i < 3; ++i) {
        strip->Canvas()->Brush()->SetColor(frames[i]);
        strip->Canvas()->FillRect(Bounds(40 * i, 0, 40, 20));
    }
    // The strip goes into the item picture's place; the item's own looks
    // come from the same picture's first frame.
    auto* rec = static_cast<TkxDataSkinMainMenuBarItem*>(SkinData->ObjectList.front().get());
    SkinData->FActivePictures.push_back(std::move(strip));
    rec->ActivePictureIndex = 2;
    // All three looks point at the first frame, so a green or blue pixel can only come from the
    // animation.
    rec->SkinRect = Bounds(0, 0, 40, 20);
    rec->ActiveSkinRect = Bounds(0, 0, 40, 20);
    rec->DownRect = Bounds(0, 0, 40, 20);
    rec->AnimateSkinRect = Bounds(0, 0, 120, 20);
    rec->FrameCount = 3;
    rec->AnimateInterval = 40;
    rec->InActiveAnimation = true;
    Bar->SetSkinData(SkinData.get());
    Paint();
    auto shown = [this] {
        const TSnapshot s = SnapshotWindow(Bar->WindowHandle());
        return s.ColorAt(Item(0)->ObjectRect.Left + 1, Item(0)->ObjectRect.Top + 1);
    };
    Item(0)->MouseEnter();
    EXPECT_EQ(Bar->AnimateTimer->Interval(), 40u);
    // Frames count from 1, with 0 meaning that none is playing, hence colour k - 1 for frame k.
    // Each tick of 40 ms advances by one.
    for (Integer k = 1; k <= 3; ++k) {
        Advance(40);
        EXPECT_EQ(Item(0)->CurrentFrame, k);
        EXPECT_EQ(shown(), frames[k - 1]) << "frame " << k;
    }
    Advance(40);
    EXPECT_EQ(Item(0)->CurrentFrame, 4) << "one past the last frame";
    // The tick after the count has passed the last frame stops the timer; the count itself stays
    // at 4, where the backward run then starts.
    Advance(40);
    EXPECT_FALSE(Bar->AnimateTimer->Enabled());
    // A closing drop-down plays the frames backwards.
    Item(0)->SetDown(false);
    EXPECT_EQ(Item(0)->CurrentFrame, 4);
    Advance(40);
    EXPECT_EQ(Item(0)->CurrentFrame, 3);
    EXPECT_EQ(shown(), frames[2]);
    // Three more ticks take the count from 3 to 0, the resting state.
    Advance(120);
    EXPECT_EQ(Item(0)->CurrentFrame, 0);
}

class MdiMenuBar : public MainMenuBarFixture {
protected:
    void SetUp() override {
        // Skips the set-up of both fixtures in between, because the form, skinner and menu are
        // built differently here. The inherited TearDown still runs and frees the skin data.
        NorvaneFixture::SetUp();
        F = NewMDIMainForm();
        N = ShowSkinned(F);
        Menu = new TMainMenu(F);
        // The group numbers leave a gap between 1 and 9 so that a child's group 5 can be inserted,
        // while 0 and 1 collide with the child's groups and get replaced.
        File = AddTo(Menu->Items(), "File", 0);
        AddTo(File, "New");
        AddTo(Menu->Items(), "Tools", 1);
        AddTo(Menu->Items(), "Window", 9);
        Help = AddTo(Menu->Items(), "Help", 10);
        Bar = new TkxSkinMainMenuBar(F);
        Bar->SetParent(F);
        Bar->SetNorvane(N);
        N->SetMainMenuBar(Bar);
        Bar->SetMainMenu(Menu);
        PumpUntilIdle();
    }
    TForm* NewChild(bool WithMenu, TkxBorderIcons Icons = {kxbiSystemMenu, kxbiMinimize, kxbiMaximize}) {
        auto* child = NewMDIChildForm(Bounds(10, 10, 200, 150));
        // Counts closes and asks for the form to be freed, so a successful close shows both in
        // Closed and in a lower MDI child count.
        child->OnClose = [this](TObject*, TCloseAction& Action) {
            ++Closed;
            Action = caFree;
        };
        // Owned by the child, so ChildSkinner is valid only until that child is freed, and a
        // second call makes it refer to the newer child.
        ChildSkinner = new TkxNorvane(child);
        ChildSkinner->SetBorderIcons(Icons);
        if (WithMenu) {
            auto* m = new TMainMenu(child);
            auto add = [&](const String& C, Byte G) {
                auto* i = new TMenuItem(m);
                i->SetCaption(C);
                i->SetGroupIndex(G);
                m->Items()->Add(i);
            };
            add("Doc", 0);
            add("Edit", 1);
            add("View", 1);
            add("Format", 5);
        }
        // Icons and menu are in place before the child is shown and becomes active.
        child->Show();
        PumpUntilIdle();
        return child;
    }
    TkxNorvane* ChildSkinner = nullptr;
    Integer Closed = 0;
};

TEST_F(MdiMenuBar, TheActiveChildsMenuMergesByGroupIndexKeepingEqualGroupsInOrder) {
    EXPECT_EQ(Captions(), (std::vector<String>{"File", "Tools", "Window", "Help"}));
    TForm* child = NewChild(true);
    ASSERT_EQ(F->ActiveMDIChild(), child);
    Bar->UpDateItems();
    // Doc (0) replaces File, Edit and View (1) replace Tools in their own order, Format (5) goes
    // in before Window (9), and Window and Help stay because the child has no such group.
    EXPECT_EQ(Captions(), (std::vector<String>{"Doc", "Edit", "View", "Format", "Window", "Help"}));
    EXPECT_TRUE(Bar->ChildMenuIn);
    EXPECT_FALSE(Bar->ScrollMenu()) << "a merged menu switches the scroll marker off";

    // An explicit merge wins over the active child; UnMerge goes back to it.
    auto* other = new TMainMenu(F);
    auto* extra = new TMenuItem(other);
    extra->SetCaption("Extra");
    extra->SetGroupIndex(9);
    other->Items()->Add(extra);
    Bar->Merge(other);
    // Extra has group 9 and so takes the place of Window. File and Tools are back, which shows
    // that the child's menu is left out while an explicit merge is in force.
    EXPECT_EQ(Captions(), (std::vector<String>{"File", "Tools", "Extra", "Help"}));
    Bar->UnMerge();
    EXPECT_EQ(Captions().front(), "Doc");
    EXPECT_FALSE(Bar->ScrollMenu());
}

TEST_F(MdiMenuBar, AnExplicitMergeSwitchesScrollMenuOffForGood) {
    ASSERT_TRUE(Bar->ScrollMenu());
    // Rebuilding the items without any merge must not touch the setting, so the later change can
    // be put down to Merge.
    Bar->UpDateItems();
    EXPECT_TRUE(Bar->ScrollMenu()) << "no child menu yet";
    auto* other = new TMainMenu(F);
    auto* extra = new TMenuItem(other);
    extra->SetCaption("Extra");
    other->Items()->Add(extra);
    Bar->Merge(other);
    EXPECT_FALSE(Bar->ScrollMenu());
    Bar->UnMerge();
    Bar->UpDateItems();
    EXPECT_FALSE(Bar->ScrollMenu()) << "it stays off once the merge is gone";
}

TEST_F(MdiMenuBar, AMaximisedChildGetsFourButtonsEnabledByItsBorderIcons) {
    // Minimise is left out on purpose: its button must still be created, only disabled.
    TForm* child = NewChild(false, {kxbiSystemMenu, kxbiMaximize});
    ChildSkinner->SetWindowState(wsMaximized);
    PumpUntilIdle();
    Bar->MDIChildMaximize();
    Paint();
    ASSERT_EQ(Bar->ButtonsCount, 4);
    struct TExpect {
        const char* Name;
        TStdCommand Command;
        bool Enabled;
    } expect[] = {{"SysMenuButton", cmSysMenu, true},
                  {"CloseButton", cmClose, true},
                  {"MaxButton", cmMaximize, true},
                  {"MinButton", cmMinimize, false}};
    for (Integer i = 0; i < 4; ++i) {
        auto* b = dynamic_cast<TkxSkinMainMenuBarButton*>(Bar->ObjectList[size_t(i)].get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->IDName, String(expect[i].Name));
        EXPECT_EQ(b->Command, expect[i].Command);
        EXPECT_EQ(b->Enabled, expect[i].Enabled) << expect[i].Name;
    }
    // Built-in buttons are squares as high as the item area: the system
    // menu at the left, close, maximise, minimise from the right.
    const Integer w = Bar->Width();
    // The item area runs from 2 to 20, so a button is 18 square. From the right, close takes w -
    // 20 to w - 2 and maximise, after a gap of 2, w - 40 to w - 22.
    EXPECT_EQ(Bar->ObjectList[0]->ObjectRect, Rect(2, 2, 20, 20));
    EXPECT_EQ(Bar->ObjectList[1]->ObjectRect, Rect(w - 2 - 18, 2, w - 2, 20));
    EXPECT_EQ(Bar->ObjectList[2]->ObjectRect, Rect(w - 2 - 38, 2, w - 22, 20));
    EXPECT_EQ(Item(0)->ObjectRect.Left, 22) << "the items start after the system-menu button";

    // Pressing close and releasing outside it leaves the child.
    const TRect close = Bar->ObjectList[1]->ObjectRect;
    const TPoint c = Bar->ClientToScreen(Point((close.Left + close.Right) / 2, 10));
    Move(c.X, c.Y);
    Advance(60);
    Press();
    PumpUntilIdle();
    // The button is held while the pointer moves 100 pixels to the left, so the release falls
    // outside the close button and must not count as a click.
    Move(c.X - 100, c.Y);
    Advance(60);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(Closed, 0);
    EXPECT_EQ(F->MDIChildCount(), 1);

    // The maximise button restores the child; restoring removes the buttons.
    const TRect max = Bar->ObjectList[2]->ObjectRect;
    const TPoint m = Bar->ClientToScreen(Point((max.Left + max.Right) / 2, 10));
    Move(m.X, m.Y);
    Advance(60);
    Click(m.X, m.Y);
    PumpUntilIdle();
    EXPECT_EQ(ChildSkinner->WindowState(), wsNormal);
    Bar->MDIChildRestore();
    EXPECT_EQ(Bar->ButtonsCount, 0);
    // Only the four menu items, File to Help, are left once the buttons are removed.
    EXPECT_EQ(Bar->ObjectList.size(), 4u);
    (void)child;
}

TEST_F(MdiMenuBar, TheCloseButtonClosesTheMaximisedChild) {
    NewChild(false);
    ChildSkinner->SetWindowState(wsMaximized);
    Bar->MDIChildMaximize();
    Paint();
    const TRect close = Bar->ObjectList[1]->ObjectRect;
    const TPoint c = Bar->ClientToScreen(Point((close.Left + close.Right) / 2, 10));
    Move(c.X, c.Y);
    Advance(60);
    Click(c.X, c.Y);
    // The close is checked only after the clock has moved on and the queue is drained. The child's
    // skinner is gone with it, so ChildSkinner must not be used from here.
    Advance(10);
    PumpUntilIdle();
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(F->MDIChildCount(), 0);
}


// A bar record naming four button records in one picture: a column per
// button (close, maximise, minimise, system menu), a row per look.
std::unique_ptr<TkxSkinData> barSkinWithButtons(bool WithMinimise) {
    auto sd = barSkin();
    auto p = std::make_unique<TBitmap>();
    p->SetPixelFormat(pf24bit);
    p->SetSize(64, 48);
    for (Integer b = 0; b < 4; ++b)
        for (Integer l = 0; l < 3; ++l) {
            // Red tells the column and green the row: 20, 60, 100, 140 for the four buttons and
            // 10, 70, 130 for the looks. One sampled pixel thus names both button and look.
            p->Canvas()->Brush()->SetColor(RGB(40 * b + 20, 60 * l + 10, 90));
            p->Canvas()->FillRect(Bounds(16 * b, 16 * l, 16, 16));
        }
    sd->FActivePictures.push_back(std::move(p));
    auto* bar = static_cast<TkxDataSkinMainMenuBar*>(sd->CtrlList.front().get());
    bar->CloseButton = "barclose";
    bar->MaxButton = "barmax";
    // The alternative name matches no record, which makes the bar fall back to its built-in
    // minimise button.
    bar->MinButton = WithMinimise ? "barmin" : "nosuchbutton";
    bar->SysMenuButton = "barsys";
    const std::pair<const char*, TStdCommand> buttons[] = {
        {"barclose", cmClose}, {"barmax", cmMaximize}, {"barmin", cmMinimize}, {"barsys", cmSysMenu}};
    for (Integer b = 0; b < 4; ++b) {
        auto r = std::make_unique<TkxDataSkinMainMenuBarButton>(buttons[b].first);
        r->Command = buttons[b].second;
        r->ActivePictureIndex = 2;
        r->SkinRect = Bounds(16 * b, 0, 16, 16);
        r->ActiveSkinRect = Bounds(16 * b, 16, 16, 16);
        r->DownRect = Bounds(16 * b, 32, 16, 16);
        // Appended after the item record, which therefore stays at the front of the list.
        sd->ObjectList.push_back(std::move(r));
    }
    return sd;
}

TEST_F(MdiMenuBar, SkinnedButtonsTakeCommandAndLookFromTheirRecordsAMissingOneIsBuiltIn) {
    SkinData = barSkinWithButtons(false);
    Bar->SetSkinData(SkinData.get());
    NewChild(false);
    ChildSkinner->SetWindowState(wsMaximized);
    Bar->MDIChildMaximize();
    Paint();
    ASSERT_EQ(Bar->ButtonsCount, 4);
    auto button = [this](Integer I) { return static_cast<TkxSkinMainMenuBarButton*>(Bar->ObjectList[size_t(I)].get()); };
    EXPECT_EQ(button(0)->Command, cmSysMenu);
    EXPECT_EQ(button(1)->Command, cmClose);
    EXPECT_EQ(button(2)->Command, cmMaximize);
    EXPECT_TRUE(button(0)->FSkinSupport);
    EXPECT_FALSE(button(3)->FSkinSupport) << "the record the bar names is missing";
    EXPECT_EQ(button(3)->Command, cmMinimize);
    // Skinned buttons keep their skin size, centred in the item area (2..22).
    const Integer w = Bar->Width();
    // A 16-pixel button in the 20-pixel area gets 2 pixels above and below, so its top is 2 + 2 =
    // 4. On the right, w + 78 - 80 - 16 = w - 18 keeps the skin's margin of 2.
    EXPECT_EQ(button(0)->ObjectRect, Bounds(2, 4, 16, 16));
    EXPECT_EQ(button(1)->ObjectRect, Bounds(w + 78 - 80 - 16, 4, 16, 16));
    EXPECT_EQ(button(3)->ObjectRect.Height(), 20) << "built in: a square as high as the area";
    const TSnapshot s = SnapshotWindow(Bar->WindowHandle());
    // Row 7 lies inside the buttons, which span 4 to 20. Close is column 0 and the system menu
    // column 3, both in the first row of looks.
    EXPECT_EQ(s.ColorAt(button(1)->ObjectRect.Left + 3, 7), RGB(20, 10, 90)) << "close's normal look";
    EXPECT_EQ(s.ColorAt(button(0)->ObjectRect.Left + 3, 7), RGB(140, 10, 90)) << "the system menu's";
}

TEST_F(MdiMenuBar, TheSystemMenuButtonOpensTheChildsSystemMenuAndADoubleClickClosesIt) {
    NewChild(false);
    ChildSkinner->SetWindowState(wsMaximized);
    Bar->MDIChildMaximize();
    Paint();
    const TRect sys = Bar->ObjectList[0]->ObjectRect;
    const TPoint p = Bar->ClientToScreen(Point((sys.Left + sys.Right) / 2, (sys.Top + sys.Bottom) / 2));
    Move(p.X, p.Y);
    Advance(60);
    Click(p.X, p.Y);
    PumpUntilIdle();
    ASSERT_EQ(Levels(), 1) << "the child's system menu";
    EXPECT_TRUE(Bar->ObjectList[0]->FDown);
    Engine()->Hide();
    PumpUntilIdle();
    EXPECT_FALSE(Bar->ObjectList[0]->FDown) << "released when its menu closed";
    // A double click of its own, not paired with the click above: within
    // the double-click time its second press would be a third click, on the
    // "File" item that takes the buttons' place once the child has gone.
    Advance(static_cast<Integer>(GetDoubleClickTime()) + 100);
    // The first press alone would open the system menu as above; the pair must close the child and
    // leave no menu level behind.
    DoubleClick(p.X, p.Y);
    Advance(10);
    PumpUntilIdle();
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(Levels(), 0) << "no menu stays open";
}

} // namespace
} // namespace kx::test
