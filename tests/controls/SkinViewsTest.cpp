/*
 * Checks the skinned header control, tree view and list view by the pixels they put on the screen,
 * the state of their scroll bars and their answers to window messages. A common fixture makes the
 * form and a skin with the tree, list and item records; header records are added by the tests that
 * need them, and the Make methods of the derived fixtures build a filled tree or list with its
 * external bars. Since the skin's picture is coded, a screen pixel names its source pixel. The
 * controls take up changed records when ChangeSkinData is called, and the messages are pumped
 * before the screen is read.
 */
#include "SkinTestSupport.h"

#include <functional>

#include "platform/rtl/Numbers.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsViews.h"

namespace kx::test {
namespace {

constexpr TColor kText = RGB(10, 20, 30);
constexpr TColor kBack = RGB(250, 240, 230);

// A skin with a tree, list, list-box item and header record on the coded
// picture.
class SkinViews : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* SD = nullptr;
    TkxDataSkinListBox* Item = nullptr;
    TkxDataSkinButtonControl* Header = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm({0, 0, 500, 400});
        SD = NewSkin(Form);
        // The order of the records matters: later tests fetch the tree's as CtrlList[0] and the
        // list's as CtrlList[1].
        auto tv = std::make_unique<TkxDataSkinTreeView>("treeview");
        tv->FontColor = kText;
        tv->BGColor = kBack;
        SD->CtrlList.push_back(std::move(tv));
        auto lv = std::make_unique<TkxDataSkinListView>("listview");
        lv->FontColor = kText;
        lv->BGColor = kBack;
        SD->CtrlList.push_back(std::move(lv));
        auto lb = std::make_unique<TkxDataSkinListBox>("listbox");
        lb->PictureIndex = 0;
        lb->ActiveItemRect = Rect(0, 0, 10, 10);
        // The focused item's picture starts at column 10 and the merely active one's at column 0,
        // so the source column of a label's corner tells the two states apart.
        lb->FocusItemRect = Rect(10, 0, 20, 10);
        // The text rectangle leaves a border of 2 pixels in the 10 x 10 picture. Borders are not
        // stretched, so the corner pixels of a drawn label are the picture's own corner pixels.
        lb->ItemTextRect = Rect(2, 2, 8, 8);
        lb->FocusFontColor = RGB(255, 255, 255);
        lb->ActiveFontColor = RGB(0, 0, 0);
        Item = lb.get();
        SD->CtrlList.push_back(std::move(lb));
    }

    // The normal, hot and pressed pictures stand side by side, each 10 x 8, so a section's
    // top-left pixel comes from column 0, 10 or 20. Without ninePart the two bottom points stay
    // unset, which makes a three-part record whose height is fixed. The list owns the record; the
    // returned pointer is good as long as the record stays in it.
    TkxDataSkinButtonControl* AddHeaderRecord(const String& name, bool ninePart) {
        auto r = std::make_unique<TkxDataSkinButtonControl>(name);
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 10, 8);
        r->ActiveSkinRect = Rect(10, 0, 20, 8);
        r->DownSkinRect = Rect(20, 0, 30, 8);
        r->LTPoint = {3, 3};
        r->RTPoint = {7, 3};
        if (ninePart) {
            r->LBPoint = {3, 5};
            r->RBPoint = {7, 5};
        }
        r->ClRect = Rect(3, 3, 7, 5);
        r->FontColor = RGB(1, 2, 3);
        auto* raw = r.get();
        SD->CtrlList.push_back(std::move(r));
        return raw;
    }

    // Each call takes a new picture of the whole screen, so pending paints have to be pumped
    // first, and the tests that scan many pixels take one snapshot themselves. The result has red
    // in the high byte, the reverse of a COLORREF, and is to be compared with Rgb() or Coded().
    static COLORREF At(TWinControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen(TPoint{x, y});
        return SnapshotScreen().Rgb(p.X, p.Y);
    }
    static uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    static uint32_t Coded(Integer x, Integer y) { return Rgb(CodedPixel(x, y)); }
};

// ---------------------------------------------------------------------------
// Header control

TEST_F(SkinViews, HeaderFindsItsRecordAndPaintsSectionsNormalHotAndPressed) {
    AddHeaderRecord("resizetoolbutton", true);
    auto* hc = new TkxSkinHeaderControl(Form);
    hc->SetParent(Form);
    hc->SetAlign(alNone);
    // As high as the record's picture, so the rows map one to one and the section's last row is
    // source row 7. Three sections of 50 leave the right half of the 300 pixels empty.
    hc->SetBounds(20, 20, 300, 8);
    hc->SetSkinData(SD);
    for (Integer i = 0; i < 3; ++i) hc->Sections()->Add()->SetWidth(50);
    PumpUntilIdle();
    EXPECT_EQ(hc->FIndex, SD->GetControlIndex("resizetoolbutton"));
    // Corners of the nine-part image: the skin rectangle's own corners.
    EXPECT_EQ(At(hc, 0, 0), Coded(0, 0)) << "normal";
    EXPECT_EQ(At(hc, 49, 7), Coded(9, 7));
    // The room right of the sections is the normal picture too.
    EXPECT_EQ(At(hc, 150, 0), Coded(0, 0));

    // Column 60 of the header lies in the second section, 50 to 99. The first must keep its normal
    // look meanwhile.
    Move(20 + 60, 24);
    PumpUntilIdle();
    EXPECT_EQ(At(hc, 50, 0), Coded(10, 0)) << "hot";
    EXPECT_EQ(At(hc, 0, 0), Coded(0, 0));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(hc, 50, 0), Coded(20, 0)) << "pressed";
    Release();
    PumpUntilIdle();

    // A record named "header" wins over "resizetoolbutton".
    AddHeaderRecord("header", true);
    // Adding a record tells the header nothing; this call makes it look its record up again.
    hc->ChangeSkinData();
    EXPECT_EQ(hc->FIndex, SD->GetControlIndex("header"));
}

// A section the header window asks to be drawn is drawn from the skin as it
// is now: while a skin loads, the picture the header last took may already
// be gone.
TEST_F(SkinViews, AnOwnerDrawnSectionIsDrawnFromTheSkinAsItIsNow) {
    AddHeaderRecord("resizetoolbutton", true);
    auto* hc = new TkxSkinHeaderControl(Form);
    hc->SetParent(Form);
    hc->SetAlign(alNone);
    hc->SetBounds(20, 20, 300, 8);
    hc->SetSkinData(SD);
    hc->Sections()->Add()->SetWidth(50);
    PumpUntilIdle();
    // The skin's picture replaced as a load replaces it, the header not told.
    constexpr COLORREF kNew = RGB(40, 200, 120);
    // The assignment destroys the old picture at once, so a header drawing through a pointer it
    // kept would read freed memory.
    SD->FActivePictures[0] = SolidPicture(30, 30, kNew);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(50, 8);
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_HEADER;
    di.itemID = 0;
    di.itemAction = ODA_DRAWENTIRE;
    di.hDC = target.Canvas()->Handle();
    di.rcItem = RECT{0, 0, 50, 8};
    // CN_DRAWITEM is what a control gets when its parent hands a WM_DRAWITEM back to it. Sent
    // directly with a bitmap's device context, it draws the section without any paint of the
    // header, and 1 means the message was handled.
    EXPECT_EQ(SendMessage(hc->WindowHandle(), CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di)), 1);
    // The new picture is of one colour, so the pixel is the same whichever state or part of the
    // record it is taken from.
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), kNew);
    EXPECT_EQ(target.Canvas()->Pixels(49, 7), kNew);
}

TEST_F(SkinViews, AThreePartHeaderRecordFixesTheHeight) {
    AddHeaderRecord("header", false);
    auto* hc = new TkxSkinHeaderControl(Form);
    hc->SetParent(Form);
    hc->SetSkinData(SD);
    EXPECT_EQ(hc->Height(), 8);
    // A height asked for while the three-part record is in force does not show; the header stays
    // at the 8 pixels of the record's picture.
    hc->SetHeight(30);
    EXPECT_EQ(hc->Height(), 8);
    // Without a record the default height holds.
    auto* plain = new TkxSkinHeaderControl(Form);
    plain->SetParent(Form);
    plain->SetDefaultHeight(21);
    EXPECT_EQ(plain->Height(), 21);
}

// Without its record the header has the height it was last asked for, as
// a header never skinned has, unless a default height says otherwise: not
// the record's, whether the application asked while the record held the
// height or the parent's alignment handed the record's height back.
TEST_F(SkinViews, WithoutItsRecordTheHeaderHasTheHeightLastAskedFor) {
    // WhileSkinned runs while the record holds the header at 8 pixels, and Height is what must
    // come out once the record is gone. The headers start at 20, so 8 would mean that the record's
    // height had been taken for a wish.
    struct TCase {
        const char* Name;
        TAlign Align;
        std::function<void(TkxSkinHeaderControl*)> WhileSkinned;
        Integer Height;
    } cases[] = {
        {"asked before the skin", alNone, [](TkxSkinHeaderControl*) {}, 20},
        {"aligned to the top", alTop, [](TkxSkinHeaderControl* h) { h->Parent()->Realign(); }, 20},
        {"asked while skinned", alNone, [](TkxSkinHeaderControl* h) { h->SetHeight(30); }, 30},
        {"aligned, asked while skinned", alTop, [](TkxSkinHeaderControl* h) { h->SetHeight(30); }, 30},
        {"given a default height while skinned", alNone, [](TkxSkinHeaderControl* h) { h->SetDefaultHeight(24); },
         24},
        // Below 0 is no height: the one asked holds.
        {"given a default height below 0", alNone, [](TkxSkinHeaderControl* h) { h->SetDefaultHeight(-5); }, 20},
    };
    AddHeaderRecord("header", false);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before left the skin marked empty, and a header made now would find no record.
        SD->Empty = false;
        auto* hc = new TkxSkinHeaderControl(Form);
        hc->SetAlign(c.Align);
        hc->SetParent(Form);
        hc->SetBounds(20, 20, 300, 20);
        hc->SetSkinData(SD);
        PumpUntilIdle();
        ASSERT_EQ(hc->Height(), 8);
        c.WhileSkinned(hc);
        PumpUntilIdle();
        EXPECT_EQ(hc->Height(), 8) << "the record holds the height";
        // The skin goes as a skin walk tells its controls.
        SD->Empty = true;
        hc->ChangeSkinData();
        PumpUntilIdle();
        EXPECT_EQ(hc->FIndex, -1);
        EXPECT_EQ(hc->Height(), c.Height);
        // The second round shows that the remembered height survives: being skinned again must not
        // replace it with 8.
        SD->Empty = false;
        hc->ChangeSkinData();
        EXPECT_EQ(hc->Height(), 8);
        SD->Empty = true;
        hc->ChangeSkinData();
        EXPECT_EQ(hc->Height(), c.Height) << "after a second round";
        delete hc;
    }
}

TEST_F(SkinViews, SkinSectionClicksComeFromReleasesOverASectionOnly) {
    auto* hc = new TkxSkinHeaderControl(Form);
    hc->SetParent(Form);
    hc->SetAlign(alNone);
    hc->SetBounds(20, 20, 300, 20);
    for (Integer i = 0; i < 3; ++i) hc->Sections()->Add()->SetWidth(60);
    PumpUntilIdle();
    std::vector<Integer> clicks;
    hc->OnSkinSectionClick = [&](TCustomHeaderControl*, THeaderSection* s) { clicks.push_back(s->Index()); };
    struct Case {
        const char* Name;
        TPoint From, To;
        bool Reorder;
        std::vector<Integer> Expected;
    } cases[] = {
        {"a click", {50, 10}, {50, 10}, false, {0}},
        {"press one, release over another", {50, 10}, {140, 10}, false, {2}},
        {"a divider drag", {60, 10}, {80, 10}, false, {}},
        {"a drag reorder", {150, 10}, {10, 10}, true, {}},
    };
    // The cases share one header, so each starts from what the last one left. If the divider drag
    // widens the first section by 20, the third starts at 140 instead of 120, and the press at 150
    // still falls on it.
    for (const Case& c : cases) {
        clicks.clear();
        hc->SetDragReorder(c.Reorder);
        PumpUntilIdle();
        Drag(hc->ClientToScreen(c.From), hc->ClientToScreen(c.To), 3);
        PumpUntilIdle();
        EXPECT_EQ(clicks, c.Expected) << c.Name;
    }
    // The array lists the section indexes from left to right, so a leading 2 means that the third
    // section now stands first.
    int order[3] = {};
    SendMessage(hc->Handle(), HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    EXPECT_EQ(order[0], 2) << "the reorder went through the order array";
}

TEST_F(SkinViews, TheBuiltInHeaderFramesAndFillsByState) {
    auto* hc = new TkxSkinHeaderControl(Form);
    hc->SetParent(Form);
    hc->SetAlign(alNone);
    hc->SetBounds(20, 20, 200, 20);
    hc->Sections()->Add()->SetWidth(60);
    hc->Sections()->Add()->SetWidth(60);
    PumpUntilIdle();
    EXPECT_EQ(At(hc, 0, 0), Rgb(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(At(hc, 30, 3), Rgb(ColorToRGB(clBtnFace)));
    // Column 90 is in the second section, 60 to 119. Its frame is read at the section's first
    // pixel and its fill two columns further in.
    Move(20 + 90, 30);
    PumpUntilIdle();
    EXPECT_EQ(At(hc, 60, 0), Rgb(kxDefFrameHotColor));
    EXPECT_EQ(At(hc, 62, 3), Rgb(kxDefHotColor));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(At(hc, 62, 3), Rgb(kxDefDownColor));
    Release();
    // CM_SENCPAINT is answered only for a real device context.
    HDC dc = GetDC(hc->Handle());
    EXPECT_EQ(hc->Perform(CM_SENCPAINT, reinterpret_cast<WPARAM>(dc), 0), KX_PAINTREQUEST_REPLY);
    ReleaseDC(hc->Handle(), dc);
    EXPECT_EQ(hc->Perform(CM_SENCPAINT, 0x1234, 0), 0);
}

// ---------------------------------------------------------------------------
// Tree view

struct SkinTree : SkinViews {
    TkxSkinTreeView* Tree = nullptr;
    TkxSkinScrollBar *V = nullptr, *H = nullptr;
    std::vector<TTreeNode*> Roots;

    // Adds its nodes to Roots without clearing it, so a test that calls it again clears Roots
    // first. Without bars V and H stay null. The skin is set last, when the nodes and the bars are
    // already there.
    void Make(Integer roots, Integer children, bool bars = true) {
        Tree = new TkxSkinTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(20, 20, 200, 160);
        if (bars) {
            V = new TkxSkinScrollBar(Form);
            V->SetKind(sbVertical);
            V->SetParent(Form);
            V->SetBounds(220, 20, 17, 160);
            H = new TkxSkinScrollBar(Form);
            H->SetParent(Form);
            H->SetBounds(20, 180, 200, 17);
            Tree->SetVScrollBar(V);
            Tree->SetHScrollBar(H);
        }
        for (Integer i = 0; i < roots; ++i) {
            TTreeNode* r = Tree->Items()->Add(nullptr, "Node " + std::to_string(i));
            for (Integer k = 0; k < children; ++k) Tree->Items()->AddChild(r, "Child");
            Roots.push_back(r);
        }
        Tree->SetSkinData(SD);
        PumpUntilIdle();
    }
    // The number of rows that fit in the tree's window, not the number of its nodes.
    Integer Rows() const { return static_cast<Integer>(SendMessage(Tree->Handle(), TVM_GETVISIBLECOUNT, 0, 0)); }
};

TEST_F(SkinTree, TakesItsColoursAndFontColourFromTheRecord) {
    Make(3, 0, false);
    EXPECT_EQ(Tree->Color(), kBack);
    EXPECT_EQ(Tree->Font()->Color(), kText);
    EXPECT_EQ(Tree->FButtonColor, MiddleColor(kText, kBack));
    // The line colour is the button colour mixed with the background once more, which makes the
    // lines fainter than the buttons.
    EXPECT_EQ(Tree->FLineColor, MiddleColor(MiddleColor(kText, kBack), kBack));
    // Three rows end well above y 150, so this pixel is plain background.
    EXPECT_EQ(At(Tree, 150, 150), Rgb(kBack));
    // No skin: the defaults.
    Tree->SetSkinData(nullptr);
    Tree->ChangeSkinData();
    EXPECT_EQ(Tree->Color(), clWindow);
}

TEST_F(SkinTree, SkinnedItemsDrawTheSelectionButtonsAndLines) {
    Make(3, 2, false);
    Tree->SetDrawSkin(true);
    Roots[0]->Expand(false);
    Tree->SetSelected(Roots[0]);
    // Without the focus the tree would not draw the selected node from the focus item rectangle,
    // which the corners below are taken from.
    Tree->SetFocus();
    PumpUntilIdle();
    // The selected, focused node's label is the focus item picture stretched
    // nine-part around the item text rectangle: its corner pixels.
    const TRect text = Roots[0]->DisplayRect(true);
    EXPECT_EQ(At(Tree, text.Left, text.Top), Coded(10, 0));
    EXPECT_EQ(At(Tree, text.Left + 1, text.Top + 1), Coded(11, 1));
    EXPECT_EQ(At(Tree, text.Right - 1, text.Bottom - 1), Coded(19, 9));

    // The buttons: a frame in the button colour with a minus (expanded) or
    // a plus (collapsed) in the font colour.
    const Integer indent = Tree->Indent();
    const TRect row0 = Roots[0]->DisplayRect(false);
    // A root's button is centred in the first indent and reaches from 5 before the centre to 4
    // after it, 10 pixels in all, which is why the far corner is read at size - 1.
    const Integer x = indent / 2, mid = row0.Top + RectHeight(row0) / 2, size = 5;
    const uint32_t button = Rgb(ColorToRGB(MiddleColor(kText, kBack)));
    EXPECT_EQ(At(Tree, x - size, mid - size), button);
    EXPECT_EQ(At(Tree, x + size - 1, mid + size - 1), button);
    EXPECT_EQ(At(Tree, x, mid - 1), Rgb(kText)) << "minus";
    // A point on the upright stroke of a plus, 2 pixels above the centre. It must be empty on the
    // expanded node and drawn on the collapsed one.
    EXPECT_EQ(At(Tree, x - 1, mid - size + 3), Rgb(kBack)) << "no plus stroke on an expanded node";
    const TRect row1 = Roots[1]->DisplayRect(false);
    const Integer mid1 = row1.Top + RectHeight(row1) / 2;
    EXPECT_EQ(At(Tree, x - 1, mid1 - size + 3), Rgb(kText)) << "plus stroke on a collapsed node";

    // A child's connector: opaque first half, fading second half.
    const TRect child = Roots[0]->Item(1)->DisplayRect(false);
    const Integer cmid = child.Top + RectHeight(child) / 2;
    // A child stands one indent deeper, so its connector starts at the middle of the second indent
    // and ends where that indent does.
    const Integer cx = indent + indent / 2;
    const Integer x1 = cx - 1, x2 = indent + indent, length = x2 - x1, half = length / 2;
    const uint32_t line = Rgb(ColorToRGB(Tree->FLineColor));
    EXPECT_EQ(At(Tree, x1, cmid - 1), line);
    const Integer step = static_cast<Integer>(Round(255.0 / half));
    const Integer k = half - 1;
    // The opacity left at the connector's last pixel, after half steps of the rounded size. With a
    // half of 9 the step is 28 and 255 - 252 = 3 remains; with 8 the step is 32, and 255 - 256
    // would fall below 0 without the limit.
    const Integer alpha = std::max<Integer>(0, 255 - step * (k + 1));
    const COLORREF lc = ColorToRGB(Tree->FLineColor);
    // Adding 127 before the division by 255 rounds to the nearest value instead of down; the
    // comparison is exact, so the rounding has to agree with the tree's drawing.
    auto mix = [&](Integer a, Integer b) { return static_cast<uint32_t>((a * alpha + b * (255 - alpha) + 127) / 255); };
    const uint32_t faded = (mix(GetRValue(lc), GetRValue(kBack)) << 16) | (mix(GetGValue(lc), GetGValue(kBack)) << 8) |
                           mix(GetBValue(lc), GetBValue(kBack));
    EXPECT_EQ(At(Tree, x2 - 1, cmid - 1), faded);
    // The vertical line down from the expanded node's button to its children.
    EXPECT_EQ(At(Tree, cx - 1, child.Top), line);
}

// A tree whose skin loses its record draws its buttons as a tree made in
// that skin does, in the built-in grey without the old record's expand
// pictures, and its rows no longer make room for them.
TEST_F(SkinTree, WithoutItsRecordTheTreeDrawsTheBuiltInButtons) {
    // The assertion on the name that follows guards this cast: it would fail if the fixture's
    // records were put in another order.
    auto* tv = static_cast<TkxDataSkinTreeView*>(SD->CtrlList[0].get());
    ASSERT_EQ(tv->IDName, "treeview");
    tv->PictureIndex = 0;
    // Both pictures are 15 x 15 and side by side in the coded picture. They are set before Make,
    // since the tree reads the record when it gets the skin.
    tv->ExpandImageRect = Rect(0, 12, 15, 27);
    tv->NoExpandImageRect = Rect(15, 12, 30, 27);
    Make(3, 2, false);
    Tree->SetDrawSkin(true);
    Roots[0]->Expand(false);
    PumpUntilIdle();
    ASSERT_NE(Tree->FExpandImage, nullptr);
    const TRect row0 = Roots[0]->DisplayRect(false);
    const Integer x = Tree->Indent() / 2;
    Integer mid = row0.Top + RectHeight(row0) / 2;
    // The expand picture is 15 wide: half of it less 2, 5, like the built-in button's.
    EXPECT_EQ(At(Tree, x - 8, mid - 8), Coded(0, 12)) << "the record's expand picture";

    // No record has this name, so the tree is left without one although the skin itself is still
    // there.
    Tree->SetSkinDataName("absent");
    Tree->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(Tree->FExpandImage, nullptr);
    EXPECT_EQ(Tree->FNoExpandImage, nullptr);
    // The row is measured again because rows that no longer make room for the pictures have
    // another height, and the button's centre moves with them.
    const TRect row = Roots[0]->DisplayRect(false);
    mid = row.Top + RectHeight(row) / 2;
    const uint32_t grey = Rgb(ColorToRGB(clGray));
    EXPECT_EQ(At(Tree, x - 5, mid - 5), grey);
    EXPECT_EQ(At(Tree, x + 4, mid + 4), grey);

    // A tree made in the skin as it is now, beside it, shows the same.
    TkxSkinTreeView* first = Tree;
    // Roots now has to hold the second tree's nodes, so that Roots[0] is expanded in the new tree
    // and not in the old one.
    Roots.clear();
    Tree = new TkxSkinTreeView(Form);
    Tree->SetParent(Form);
    Tree->SetBounds(250, 20, 200, 160);
    Tree->SetSkinDataName("absent");
    for (Integer i = 0; i < 3; ++i) {
        TTreeNode* r = Tree->Items()->Add(nullptr, "Node " + std::to_string(i));
        for (Integer k = 0; k < 2; ++k) Tree->Items()->AddChild(r, "Child");
        Roots.push_back(r);
    }
    Tree->SetSkinData(SD);
    Tree->SetDrawSkin(true);
    Roots[0]->Expand(false);
    PumpUntilIdle();
    // Both trees are compared within one snapshot, over their full 200 x 160 pixels, so nothing
    // can be repainted between the two readings.
    const TSnapshot shot = SnapshotScreen();
    const TPoint a = first->ClientToScreen(Point(0, 0)), b = Tree->ClientToScreen(Point(0, 0));
    size_t differ = 0;
    for (Integer py = 0; py < 160; ++py)
        for (Integer px = 0; px < 200; ++px) differ += shot.Rgb(a.X + px, a.Y + py) != shot.Rgb(b.X + px, b.Y + py);
    EXPECT_EQ(differ, 0u);
}

TEST_F(SkinTree, DrawSkinWithoutASkinLeavesThePlatformDrawing) {
    Make(2, 0, false);
    Tree->SetSkinData(nullptr);
    Tree->ChangeSkinData();
    // The switch is on but there is no skin to draw from, so the selection must show the
    // platform's highlight colour.
    Tree->SetDrawSkin(true);
    Tree->SetSelected(Roots[0]);
    Tree->SetFocus();
    PumpUntilIdle();
    const TRect text = Roots[0]->DisplayRect(true);
    EXPECT_EQ(At(Tree, text.Left + 1, text.Top + 1), Rgb(ColorToRGB(clHighlight)));
}

TEST_F(SkinTree, TheExternalBarsFollowTheTreeBothWays) {
    // Ten rows fit, so the middle cases stand on either side of the limit: 10 nodes need no bar,
    // 11 do.
    struct Case {
        Integer Items;
        bool Shown;
    } cases[] = {{3, false}, {10, false}, {11, true}, {40, true}};
    for (const Case& c : cases) {
        Roots.clear();
        Make(c.Items, 0);
        const Integer rows = Rows();
        ASSERT_EQ(rows, 10) << "the table assumes ten rows fit";
        EXPECT_EQ(V->Visible(), c.Shown) << c.Items;
        // Both of the horizontal bar goes by whether the vertical one is shown.
        EXPECT_EQ(H->Both(), c.Shown) << c.Items;
        if (c.Shown) {
            EXPECT_EQ(V->Max(), c.Items - 1);
            EXPECT_EQ(V->PageSize(), rows);
            EXPECT_EQ(V->Position(), 0);
        }
        // The next round builds a new tree and new bars at the same places, so the old ones must
        // not stay there.
        delete Tree;
        delete V;
        delete H;
    }
    Roots.clear();
    Make(40, 0);
    // The bar drives the tree ...
    V->SetPosition(12);
    PumpUntilIdle();
    EXPECT_EQ(Tree->TopItem(), Roots[12]);
    // ... and keys move the bar.
    Tree->SetSelected(Roots[12]);
    Tree->SetFocus();
    KeyDown(VK_HOME);
    KeyUp(VK_HOME);
    EXPECT_EQ(V->Position(), 0);
    KeyDown(VK_END);
    KeyUp(VK_END);
    // The first row of the last page: with 40 nodes and ten rows that is 30, not the bar's maximum
    // of 39.
    EXPECT_EQ(V->Position(), 40 - Rows());
}

TEST_F(SkinTree, ABarLetGoOrOutlivingTheTreeNoLongerScrollsIt) {
    Make(40, 0);
    auto* other = new TkxSkinScrollBar(Form);
    other->SetKind(sbVertical);
    other->SetParent(Form);
    other->SetBounds(240, 20, 17, 160);
    Tree->SetVScrollBar(other);
    PumpUntilIdle();
    V->SetPosition(12);
    PumpUntilIdle();
    EXPECT_EQ(Tree->TopItem(), Roots[0]) << "the bar let go drives nothing";
    other->SetPosition(5);
    PumpUntilIdle();
    EXPECT_EQ(Tree->TopItem(), Roots[5]);
    // At this moment two bars are still joined to the tree, the new vertical one and the
    // horizontal one, and both are moved afterwards.
    delete Tree;
    Tree = nullptr;
    // The bars stay with the form; moving them reaches no freed tree.
    other->SetPosition(9);
    H->SetPosition(1);
    PumpUntilIdle();
}

TEST_F(SkinTree, WideItemsShowTheHorizontalBarWithTheTreesWidthAsPage) {
    Make(3, 0);
    // Sixty wide letters need more than the tree's 200 pixels, which is what brings the horizontal
    // bar up.
    Roots[1]->SetText(String(60, 'W'));
    PumpUntilIdle();
    EXPECT_TRUE(H->Visible());
    // The page is the width of the whole control, not of its client area.
    EXPECT_EQ(H->PageSize(), Tree->Width());
    H->SetPosition(30);
    PumpUntilIdle();
    // Asks the tree's window for its own scroll position, to show that the external bar moved the
    // tree and not merely itself.
    SCROLLINFO si;
    si.fMask = SIF_POS;
    GetScrollInfo(Tree->Handle(), SB_HORZ, &si);
    EXPECT_EQ(si.nPos, 30);
}

TEST_F(SkinTree, AnAlignedTreeReAlignsItsParentWhenABarAppears) {
    auto* panel = new TkxSkinPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 200, 150);
    Tree = new TkxSkinTreeView(Form);
    Tree->SetParent(panel);
    Tree->SetAlign(alClient);
    V = new TkxSkinScrollBar(Form);
    V->SetKind(sbVertical);
    V->SetParent(panel);
    V->SetAlign(alRight);
    V->SetWidth(17);
    Tree->SetVScrollBar(V);
    Tree->SetSkinData(SD);
    PumpUntilIdle();
    EXPECT_FALSE(V->Visible());
    // The hidden bar takes no room, so this is the panel's full width. Once shown, the bar takes
    // its 17 pixels on the right, and the tree gives them up only if the parent aligns its
    // controls again.
    const Integer full = Tree->Width();
    for (Integer i = 0; i < 30; ++i) Tree->Items()->Add(nullptr, "Node");
    Tree->Repaint();
    PumpUntilIdle();
    EXPECT_TRUE(V->Visible());
    EXPECT_EQ(Tree->Width(), full - 17);
}

// ---------------------------------------------------------------------------
// List view

struct SkinList : SkinViews {
    TkxSkinListView* List = nullptr;
    TkxSkinScrollBar *V = nullptr, *H = nullptr;

    // The two columns of 100 leave 60 of the view's 260 pixels free. With drawSkin false the
    // platform draws the items, and the record then gives the colours alone.
    void Make(TViewStyle style, Integer items, bool drawSkin = true) {
        List = new TkxSkinListView(Form);
        List->SetParent(Form);
        List->SetBounds(20, 20, 260, 200);
        List->SetViewStyle(style);
        V = new TkxSkinScrollBar(Form);
        V->SetKind(sbVertical);
        V->SetParent(Form);
        V->SetBounds(280, 20, 17, 200);
        H = new TkxSkinScrollBar(Form);
        H->SetParent(Form);
        H->SetBounds(20, 220, 260, 17);
        for (const char* c : {"Name", "Size"}) {
            auto* col = List->Columns()->Add();
            col->SetCaption(c);
            col->SetWidth(100);
        }
        for (Integer i = 0; i < items; ++i) {
            auto* it = List->Items()->Add();
            it->SetCaption("Item " + std::to_string(i));
            it->AddSubItem("Sub");
        }
        List->SetVScrollBar(V);
        List->SetHScrollBar(H);
        List->SetSkinData(SD);
        List->SetDrawSkin(drawSkin);
        PumpUntilIdle();
    }
};

TEST_F(SkinList, ABarLetGoOrOutlivingTheListNoLongerScrollsIt) {
    Make(vsReport, 40);
    auto* other = new TkxSkinScrollBar(Form);
    other->SetKind(sbVertical);
    other->SetParent(Form);
    other->SetBounds(300, 20, 17, 200);
    List->SetVScrollBar(other);
    PumpUntilIdle();
    // Moves the bar that was replaced as far as it goes: had the list kept its link, the top item
    // would change.
    V->SetPosition(V->Max());
    PumpUntilIdle();
    EXPECT_EQ(List->TopItem(), List->Items()->Item(0)) << "the bar let go drives nothing";
    other->SetPosition(other->Max());
    PumpUntilIdle();
    EXPECT_NE(List->TopItem(), List->Items()->Item(0));
    delete List;
    List = nullptr;
    // The remaining bars are moved after the list is gone. For the vertical one 0 is a real
    // change, as it stood at its end.
    other->SetPosition(0);
    H->SetPosition(1);
    PumpUntilIdle();
}

TEST_F(SkinList, EachStyleDrawsTheSelectionFromTheItemRecord) {
    for (TViewStyle style : {vsReport, vsList, vsIcon, vsSmallIcon}) {
        Make(style, 5);
        List->Items()->Item(1)->SetSelected(true);
        List->SetFocus();
        PumpUntilIdle();
        TRect sel = List->Items()->Item(1)->DisplayRect(drSelectBounds);
        const TRect label = List->Items()->Item(1)->DisplayRect(drLabel);
        // The skinned selection starts at the label and not at the item's image, but it keeps the
        // top of the select bounds.
        sel.Left = label.Left;
        // Under a large icon the selection is the label's rectangle itself, shifted right by 2
        // pixels.
        if (style == vsIcon) sel = label.Offset(2, 0);
        EXPECT_EQ(At(List, sel.Left, sel.Top), Coded(10, 0)) << style;
        EXPECT_EQ(At(List, sel.Left + 1, sel.Top + 1), Coded(11, 1)) << style;
        // An unselected item stands on the view's colour.
        const TRect other = List->Items()->Item(2)->DisplayRect(drLabel);
        EXPECT_EQ(At(List, other.Right - 2, other.Top + 1), Rgb(kBack)) << style;
        // Each style gets a view and bars of its own, so those of the last one have to leave the
        // place first.
        delete List;
        delete V;
        delete H;
    }
}

TEST_F(SkinList, TheHookedHeaderDrawsSectionsNormalAndPressedAndGrowsBy25) {
    AddHeaderRecord("header", true);
    Make(vsReport, 3);
    HWND header = List->HeaderHandle();
    ASSERT_EQ(List->FHeaderHandle, header);
    RECT hr{};
    GetWindowRect(header, &hr);
    // The columns add up to 200, but the header covers at least the view's client width, and the
    // list view's link on the header makes it 25 wider than that.
    EXPECT_EQ(hr.Width(), std::max(List->ClientWidth(), 200) + 25);
    const Integer h = hr.Height();
    // The header is a bare window and not a control, so At() cannot take it; this converts its
    // client coordinates through the handle.
    auto headerAt = [&](Integer x, Integer y) {
        POINT p = {x, y};
        ClientToScreen(header, &p);
        return SnapshotScreen().Rgb(p.X, p.Y);
    };
    EXPECT_EQ(headerAt(0, 0), Coded(0, 0));
    EXPECT_EQ(headerAt(99, h - 1), Coded(9, 7));
    POINT p = {150, h / 2};
    ClientToScreen(header, &p);
    Move(p.X, p.Y);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(headerAt(100, 0), Coded(20, 0)) << "pressed";
    EXPECT_EQ(headerAt(0, 0), Coded(0, 0));
    Release();
    PumpUntilIdle();
    // The mouse is still over the section, yet the normal picture is expected: in a list view's
    // header hovering gives no look of its own, unlike in the header control.
    EXPECT_EQ(headerAt(100, 0), Coded(0, 0));
}

TEST_F(SkinList, ShowColumnHeadersOffAndOnHooksTheNewHeader) {
    Make(vsReport, 3);
    HWND first = List->FHeaderHandle;
    ASSERT_TRUE(first);
    List->SetShowColumnHeaders(false);
    PumpUntilIdle();
    List->SetShowColumnHeaders(true);
    PumpUntilIdle();
    ASSERT_TRUE(List->FHeaderHandle);
    EXPECT_NE(List->FHeaderHandle, first);
    EXPECT_EQ(List->FHeaderHandle, List->HeaderHandle());
    // The list's address serves as the subclass id, so the query finds the link this very view put
    // on the header. The new window must carry it, and the handle from before must not.
    EXPECT_TRUE(GetWindowSubclass(List->FHeaderHandle, &TkxSkinCustomListView::HeaderSubclass,
                                  reinterpret_cast<UINT_PTR>(List), nullptr));
    EXPECT_FALSE(GetWindowSubclass(first, &TkxSkinCustomListView::HeaderSubclass, reinterpret_cast<UINT_PTR>(List),
                                   nullptr));
}

// Another link put on the header after the list view's sees the header's
// messages first, and the list view's own rule (the header 25 wider) still
// follows below it.
TEST_F(SkinList, AnotherSubclassOfTheHeaderChainsWithTheListViews) {
    Make(vsReport, 3);
    HWND header = List->FHeaderHandle;
    ASSERT_TRUE(header);
    // Static because the lambda below must not capture anything: the plus sign turns it into a
    // plain function pointer, as a subclass procedure has to be. The value outlives the test, so
    // it is set to 0 again on each run.
    static Integer seen = 0;
    seen = 0;
    auto other = +[](HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) -> LRESULT {
        if (m == WM_WINDOWPOSCHANGING) ++seen;
        // Passes the message on to the links put on earlier, among them the list view's. Without
        // this call the 25 pixels would not be added.
        return DefSubclassProc(h, m, w, l);
    };
    ASSERT_TRUE(SetWindowSubclass(header, other, 1, 0));
    SetWindowPos(header, nullptr, 0, 0, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(seen, 1);
    RECT r;
    GetWindowRect(header, &r);
    EXPECT_EQ(r.Width(), 125);
    RemoveWindowSubclass(header, other, 1);
    // The header is 125 wide by now and is asked for 100 again. The result has to be 125, since
    // the 25 are added to the width asked for and do not pile up to 150.
    SetWindowPos(header, nullptr, 0, 0, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(seen, 1);
    GetWindowRect(header, &r);
    EXPECT_EQ(r.Width(), 125) << "the list view's link stays";
}

TEST_F(SkinList, ReportBarsTakeTheItemsPerPageAndScrollByItemHeights) {
    Make(vsReport, 100);
    const Integer perPage = List->VisibleRowCount();
    EXPECT_TRUE(V->Visible());
    // The bar counts rows from 0, so 100 items end at 99, and a page is the number of rows the
    // view can show.
    EXPECT_EQ(V->Max(), 99);
    EXPECT_EQ(V->PageSize(), perPage);
    EXPECT_EQ(V->LargeChange(), perPage);
    EXPECT_EQ(V->SmallChange(), 1);
    EXPECT_TRUE(H->Both());
    V->SetPosition(5);
    PumpUntilIdle();
    EXPECT_EQ(List->TopItem(), List->Items()->Item(5));
    // Going back from 5 to 2 checks the other direction: the view has to scroll up by three rows,
    // not down by two from the top.
    V->SetPosition(2);
    PumpUntilIdle();
    EXPECT_EQ(List->TopItem(), List->Items()->Item(2));
}

TEST_F(SkinList, AListStyleViewStepsItsHorizontalBarByColumns) {
    Make(vsList, 60);
    EXPECT_FALSE(V->Visible());
    ASSERT_TRUE(H->Visible());
    EXPECT_EQ(H->SmallChange(), 1);
    // A list-style view fills its columns from top to bottom, so the rows in one column are the
    // client height divided by an item's height.
    const Integer rows = List->ClientHeight() / RectHeight(List->Items()->Item(0)->DisplayRect(drBounds));
    // Five columns of items, four in view: one step to the last page.
    EXPECT_EQ(H->Max(), (60 + rows - 1) / rows - 1);
    H->SetPosition(H->Max());
    PumpUntilIdle();
    // The bar stops where the last page begins. With a maximum of 4 and four columns in view that
    // is 4 - 4 + 1 = 1, so with 13 rows item 13 comes first, and its column starts exactly at the
    // left edge.
    const Integer first = H->Max() - H->PageSize() + 1;
    EXPECT_EQ(List->TopItem(), List->Items()->Item(first * rows));
    EXPECT_EQ(List->Items()->Item(first * rows)->DisplayRect(drBounds).Left, 0);
}

TEST_F(SkinList, IconViewsStepBothBarsByHalfAnItemAndPageByTheViewsSize) {
    for (TViewStyle style : {vsIcon, vsSmallIcon}) {
        SCOPED_TRACE(style == vsIcon ? "icons" : "small icons");
        Make(style, 300);
        ASSERT_TRUE(V->Visible());
        // Half an item's height in whole pixels, and at least 1, since a step of 0 would not
        // scroll. The bar's large change is the same step here, not a page.
        const Integer step = std::max<Integer>(1, RectHeight(List->Items()->Item(0)->DisplayRect(drBounds)) / 2);
        EXPECT_EQ(V->SmallChange(), step);
        EXPECT_EQ(V->LargeChange(), step);
        EXPECT_EQ(V->PageSize(), List->Height());
        SCROLLINFO si{};
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        GetScrollInfo(List->Handle(), SB_VERT, &si);
        // Icon views scroll in pixels, so the bar takes the range of the view's own window instead
        // of a count of items.
        EXPECT_EQ(V->Max(), si.nMax);
        delete List;
        delete V;
        delete H;
        PumpUntilIdle();
    }
}

// The platform draws the items in the view's font colour: a new skin's
// colours reach the items, not only the background, so that the text never
// keeps the old skin's colour on the new background.
TEST_F(SkinList, ANewSkinsFontColourReachesThePlatformDrawnItems) {
    // Skinned drawing is off, so the text colour can reach the items only through the view's own
    // font colour.
    Make(vsReport, 2, false);
    auto* rec = dynamic_cast<TkxDataSkinListView*>(SD->CtrlList[1].get());
    ASSERT_NE(rec, nullptr);
    constexpr TColor kLightText = RGB(240, 250, 200), kDarkBack = RGB(20, 30, 40);
    // The record is changed in place and the list told by hand, which stands for a new skin
    // without building one.
    rec->FontColor = kLightText;
    rec->BGColor = kDarkBack;
    List->ChangeSkinData();
    PumpUntilIdle();
    const TRect label = List->Items()->Item(0)->DisplayRect(drLabel);
    const TSnapshot s = SnapshotScreen();
    const TPoint o = List->ClientToScreen(TPoint{0, 0});
    // The glyphs' cores in a colour, give or take the smoothing's rounding.
    auto near = [](uint32_t p, TColor c) {
        const uint32_t q = Rgb(c);
        for (Integer shift : {0, 8, 16})
            if (std::abs(Integer((p >> shift) & 0xFF) - Integer((q >> shift) & 0xFF)) > 2) return false;
        return true;
    };
    Integer newInk = 0, oldInk = 0;
    for (Integer y = label.Top; y < label.Bottom; ++y)
        for (Integer x = label.Left; x < label.Right; ++x) {
            const uint32_t p = s.Rgb(o.X + x, o.Y + y);
            newInk += near(p, kLightText);
            // Smoothing cannot produce this colour by accident: mixtures of the new text and the
            // new background have a red of at least 20, while the old text has 10. A count above 0
            // therefore means text still drawn in the old colour.
            oldInk += near(p, kText);
        }
    EXPECT_EQ(s.Rgb(o.X + label.Right - 2, o.Y + label.Top + 1), Rgb(kDarkBack));
    EXPECT_GT(newInk, 0);
    EXPECT_EQ(oldInk, 0);
}

TEST_F(SkinList, ATooLongCaptionEndsWithAnEllipsisLeftAligned) {
    Make(vsReport, 1);
    // The column asks for centred text, but a caption too long for it has to start at the left so
    // that its beginning can be read.
    List->Columns()->Items(0)->SetAlignment(taCenter);
    List->Columns()->Items(0)->SetCaption(String(40, 'M'));
    // The section is drawn by a direct call below, not by a header paint, so the header's skin
    // data is fetched first. The skin has no header record here, hence the built-in face colour in
    // the checks.
    List->HGetSkinData();
    TBitmap b;
    b.SetSize(100, 20);
    // White differs from the face colour, so a section whose background was not drawn would count
    // as ink before the text.
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 100, 20));
    List->DrawHeaderSection(b.Canvas(), List->Columns()->Items(0), false, false, Rect(0, 0, 100, 20));
    // The text starts at the area's left, 5 pixels in.
    bool inkAt5 = false;
    for (Integer y = 0; y < 20; ++y)
        if (ColorToRGB(b.Canvas()->Pixels(5, y)) != ColorToRGB(clBtnFace)) inkAt5 = true;
    bool inkBefore = false;
    // Leaves out the outermost pixels, where the frame is, and looks at columns 1 to 4, which have
    // to be plain face colour.
    for (Integer y = 1; y < 19; ++y)
        for (Integer x = 1; x < 5; ++x)
            if (ColorToRGB(b.Canvas()->Pixels(x, y)) != ColorToRGB(clBtnFace)) inkBefore = true;
    EXPECT_FALSE(inkBefore);
    EXPECT_TRUE(inkAt5 || ColorToRGB(b.Canvas()->Pixels(6, 10)) != ColorToRGB(clBtnFace));
    String shortened = String(40, 'M');
    // Shortens the string in place to 90 pixels, the section's 100 less 5 at either side.
    CorrectTextbyWidth(b.Canvas(), shortened, 90);
    EXPECT_NE(shortened.find("..."), String::npos);
}

} // namespace
} // namespace kx::test
