// The built-in skin loads as a compressed skin and holds every record the
// built controls look up, each pointing inside its pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

#include "DefaultSkinTestSupport.h"
#include "bitmap/kxeffbmp.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

// Loads the skin into an object of its own instead of the one the record tests below share,
// because it hooks the load event and loads a second time. The raw bytes are checked first, so a
// damaged header shows up as such and not as a puzzling load result.
TEST(DefaultSkin, EmbeddedSkinLoadsAsACompressedSkin) {
    const auto bytes = DefaultSkinData();
    // More than 8 bytes means the whole header and at least one byte of stream. It has to be an
    // ASSERT, since the two copies below read the first 8 bytes without looking at the size again.
    ASSERT_GT(bytes.size(), 8u);
    // Header version 2, then the length of the zlib stream that follows.
    Integer version = 0, length = 0;
    // The fields are copied out because the byte data need not be aligned for an Integer. Both
    // copies take 4 bytes in the machine's own byte order.
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&length, bytes.data() + 4, 4);
    EXPECT_EQ(version, 2);
    // The length counts the stream without the header, so a stream of 1000 bytes must come in data
    // of exactly 1008. A truncated stream or trailing bytes both fail here.
    EXPECT_EQ(static_cast<size_t>(length) + 8, bytes.size());

    TkxSkinData sd(nullptr);
    Integer loads = 0;
    // The handler captures the local counter by reference, which works because the counter is
    // declared before the load and lives to the end of the test. The count shows that one load
    // raises the event exactly once.
    sd.OnLoadData = [&](TObject*) { ++loads; };
    LoadDefaultSkin(&sd);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(sd.Empty);
    EXPECT_EQ(sd.SkinName, "Light");
    EXPECT_GT(sd.ActivePictureCount(), 0);
    // Names and pictures are counted separately, so a picture stored without its name, or a name
    // without its picture, would make the two differ.
    EXPECT_EQ(sd.FActivePicturesNames->Count(), sd.ActivePictureCount());
    // Loading again replaces the skin rather than adding to it.
    const size_t records = sd.CtrlList.size();
    LoadDefaultSkin(&sd);
    // The counter runs on from the first load, so 2 means that the second load raised the event
    // once as well.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(sd.CtrlList.size(), records);
    // A null target has to be accepted. Nothing is expected afterwards; the test passes this step
    // simply by returning from the call.
    LoadDefaultSkin(nullptr);
}

// One skin is loaded for the whole suite and shared by its tests, which spares a load per test.
// The tests must therefore only read from SD: a change made in one would be seen by those that run
// after it.
class DefaultSkinRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // There is no owner to free the object, so the suite deletes it itself in its tear-down.
        SD = new TkxSkinData(nullptr);
        LoadDefaultSkin(SD);
    }
    static void TearDownTestSuite() {
        delete SD;
        SD = nullptr;
    }
    // Finds a control record by name in CtrlList and gives null when the index is negative, so
    // callers assert on the result before using it. The pointer is borrowed: the list keeps the
    // record, and it must not be deleted or kept beyond the suite. Records held in ObjectList are
    // not found this way; the tests look those up with GetIndex.
    static TkxDataSkinControl* Record(const char* Name) {
        const Integer i = SD->GetControlIndex(Name);
        return i < 0 ? nullptr : SD->CtrlList[static_cast<size_t>(i)].get();
    }
    static TkxSkinData* SD;
};
TkxSkinData* DefaultSkinRecords::SD = nullptr;

// Resize modes as the skinned controls derive them from the corner points.
Integer ResizeMode(const TkxDataSkinCustomControl& R) {
    // Without an area there is nothing to divide. The answer -1 matches no mode in the table of
    // expected records, so a record that lost its rectangle fails there.
    if (R.SkinRect.Width() <= 0 || R.SkinRect.Height() <= 0) return -1;
    // The nine-part case has to be asked first, because such a record may have its top-right and
    // bottom-left points set too and would otherwise be taken for a three-part one. Both
    // coordinates must be non-zero here, while for the next two cases one is enough.
    if (R.RBPoint.X != 0 && R.RBPoint.Y != 0) return 1;
    // A top-right point alone divides the width: with RTPoint at (58, 0) and RBPoint at (0, 0) the
    // test above fails and the mode is 2, fixed ends left and right. A bottom-left point alone
    // gives 3, the same along the height.
    if (R.RTPoint.X != 0 || R.RTPoint.Y != 0) return 2;
    if (R.LBPoint.X != 0 || R.LBPoint.Y != 0) return 3;
    return 0;
}

// Walks a table of names, each with the exact class and the division its record must have. A
// control looked up under a new name needs a row here, since a name missing from the table is not
// noticed.
TEST_F(DefaultSkinRecords, EveryLookedUpRecordHasItsClassAndDivision) {
    struct Case {
        const char* Name;
        // Held as a reference because type_info objects cannot be copied. They last until the
        // program ends, so the table may point at them freely.
        const std::type_info& Type;
        Integer Mode; // -2: a record without a picture
    } cases[] = {
        {"button", typeid(TkxDataSkinButtonControl), 1},
        {"resizebutton", typeid(TkxDataSkinButtonControl), 1},
        {"resizetoolbutton", typeid(TkxDataSkinButtonControl), 1},
        {"toolbutton", typeid(TkxDataSkinButtonControl), 2},
        {"bigtoolbutton", typeid(TkxDataSkinButtonControl), 2},
        {"header", typeid(TkxDataSkinButtonControl), 1},
        {"toolmenubutton", typeid(TkxDataSkinMenuButtonControl), 1},
        {"panel", typeid(TkxDataSkinPanelControl), 1},
        {"groupbox", typeid(TkxDataSkinPanelControl), 1},
        {"toolpanel", typeid(TkxDataSkinPanelControl), 1},
        {"resizetoolpanel", typeid(TkxDataSkinPanelControl), 1},
        {"bigtoolpanel", typeid(TkxDataSkinPanelControl), 1},
        {"statusbar", typeid(TkxDataSkinPanelControl), 1},
        // The status panel is a label and reads its font from a label record.
        {"statuspanel", typeid(TkxDataSkinLabelControl), 1},
        {"checkbox", typeid(TkxDataSkinCheckRadioControl), 2},
        {"radiobox", typeid(TkxDataSkinCheckRadioControl), 2},
        {"hscrollbar", typeid(TkxDataSkinScrollBarControl), 2},
        {"vscrollbar", typeid(TkxDataSkinScrollBarControl), 3},
        {"bothhscrollbar", typeid(TkxDataSkinScrollBarControl), 2},
        {"gauge", typeid(TkxDataSkinGaugeControl), 2},
        {"vgauge", typeid(TkxDataSkinGaugeControl), 3},
        {"htrackbar", typeid(TkxDataSkinTrackBarControl), 2},
        {"trackbar", typeid(TkxDataSkinTrackBarControl), 3},
        {"edit", typeid(TkxDataSkinEditControl), 1},
        {"memo", typeid(TkxDataSkinMemoControl), 1},
        {"combobox", typeid(TkxDataSkinComboBox), 1},
        {"buttonedit", typeid(TkxDataSkinEditControl), 1},
        {"spinedit", typeid(TkxDataSkinSpinEditControl), 1},
        {"listbox", typeid(TkxDataSkinListBox), 1},
        {"checklistbox", typeid(TkxDataSkinCheckListBox), 1},
        {"captionlistbox", typeid(TkxDataSkinListBox), 1},
        {"captionchecklistbox", typeid(TkxDataSkinCheckListBox), 1},
        {"vsplitter", typeid(TkxDataSkinSplitterControl), 3},
        {"hsplitter", typeid(TkxDataSkinSplitterControl), 2},
        {"mainmenubar", typeid(TkxDataSkinMainMenuBar), -2},
        {"stdlabel", typeid(TkxDataSkinStdLabelControl), -2},
        {"label", typeid(TkxDataSkinLabelControl), 1},
        {"bevel", typeid(TkxDataSkinBevel), -2},
        {"treeview", typeid(TkxDataSkinTreeView), -2},
        {"listview", typeid(TkxDataSkinListView), -2},
        {"richedit", typeid(TkxDataSkinRichEdit), -2},
        {"slider", typeid(TkxDataSkinSlider), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxDataSkinControl* r = Record(c.Name);
        // A missing record ends the whole test, not just this row, because the next line
        // dereferences the pointer. Rows after it are then not checked in that run.
        ASSERT_NE(r, nullptr);
        // Comparing typeid of the object demands the exact class, where a dynamic_cast would also
        // accept a class derived from it. A menu button record under a plain button's name would
        // pass a cast but fails here.
        EXPECT_EQ(typeid(*r), c.Type);
        // For rows marked -2 the class is the only thing checked. They leave before the cast, so
        // they need not be records with corner points at all.
        if (c.Mode == -2) continue;
        auto* cc = dynamic_cast<TkxDataSkinCustomControl*>(r);
        ASSERT_NE(cc, nullptr);
        EXPECT_EQ(ResizeMode(*cc), c.Mode);
    }
}

// Rectangles of a record that name parts of its picture, and rectangles that
// lie in the control (in skin-rectangle coordinates).
struct TParts {
    // The two lists differ in their origin. These rectangles count from the corner of the picture
    // and are held against its size; those in InSkin count from the corner of SkinRect and are
    // held against its width and height.
    std::vector<TRect> InPicture;
    std::vector<TRect> InSkin;
};

// Sorts a record's rectangles by trying its class in a chain of casts where the first match wins.
// A class derived from another in the chain must be handled inside the base's branch, as the menu
// button is, or stand before it. A class that is not in the chain gives two empty lists, so only
// the caller's general checks cover it. Some branches also check positions themselves, and their
// failures appear under the caller's trace with the record's name.
TParts PartsOf(const TkxDataSkinControl& R) {
    TParts p;
    auto pic = [&](std::initializer_list<TRect> L) { p.InPicture.insert(p.InPicture.end(), L); };
    auto skin = [&](std::initializer_list<TRect> L) { p.InSkin.insert(p.InSkin.end(), L); };
    if (auto* b = dynamic_cast<const TkxDataSkinButtonControl*>(&R)) {
        // SkinRect is left out because the caller checks it for each record that has a picture.
        // The same holds for the other branches.
        pic({b->ActiveSkinRect, b->DownSkinRect, b->FocusedSkinRect, b->DisabledSkinRect});
        if (auto* m = dynamic_cast<const TkxDataSkinMenuButtonControl*>(&R)) skin({m->TrackButtonRect});
    } else if (auto* c = dynamic_cast<const TkxDataSkinCheckRadioControl*>(&R)) {
        pic({c->ActiveSkinRect, c->CheckImageRect, c->UnCheckImageRect, c->ActiveCheckImageRect,
             c->ActiveUnCheckImageRect, c->UnEnabledCheckImageRect, c->UnEnabledUnCheckImageRect});
        skin({c->CheckImageArea, c->TextArea});
    } else if (auto* s = dynamic_cast<const TkxDataSkinScrollBarControl*>(&R)) {
        pic({s->ActiveUpButtonRect, s->DownUpButtonRect, s->ActiveDownButtonRect, s->DownDownButtonRect,
             s->ThumbRect, s->ActiveThumbRect, s->DownThumbRect});
        skin({s->TrackArea, s->UpButtonRect, s->DownButtonRect});
        // The arrows lie in the fixed ends: the increase arrow follows the far end.
        const bool vertical = s->LBPoint.Y != 0;
        // The bottom-left point is set only when the bar is divided along its height, so it tells
        // which axis the arrows are to be compared on.
        if (vertical) {
            // The up arrow must begin beyond the start of the far end, and the down arrow must
            // finish within the near one. With LTPoint.Y at 17 and LBPoint.Y at 40, the down arrow
            // may end at 17 and the up arrow may start at 41 but not at 40.
            EXPECT_GT(s->UpButtonRect.Top, s->LBPoint.Y);
            EXPECT_LE(s->DownButtonRect.Bottom, s->LTPoint.Y);
        } else {
            EXPECT_GT(s->UpButtonRect.Left, s->RTPoint.X);
            EXPECT_LE(s->DownButtonRect.Right, s->LTPoint.X);
        }
    } else if (auto* u = dynamic_cast<const TkxDataSkinUpDownControl*>(&R)) {
        pic({u->ActiveUpButtonRect, u->DownUpButtonRect, u->ActiveDownButtonRect, u->DownDownButtonRect});
        skin({u->UpButtonRect, u->DownButtonRect});
    } else if (auto* g = dynamic_cast<const TkxDataSkinGaugeControl*>(&R)) {
        pic({g->ProgressRect});
        skin({g->ProgressArea});
    } else if (auto* t = dynamic_cast<const TkxDataSkinTrackBarControl*>(&R)) {
        pic({t->ActiveSkinRect, t->ButtonRect, t->ActiveButtonRect});
        skin({t->TrackArea});
    } else if (auto* cb = dynamic_cast<const TkxDataSkinComboBox*>(&R)) {
        pic({cb->ActiveSkinRect, cb->ActiveButtonRect, cb->DownButtonRect, cb->UnEnabledButtonRect});
        skin({cb->ButtonRect, cb->ItemTextRect});
    } else if (auto* l = dynamic_cast<const TkxDataSkinListBox*>(&R)) {
        pic({l->SItemRect, l->ActiveItemRect, l->FocusItemRect});
        // The check list's images are added to the item looks that it shares with the plain list,
        // so this cast stands inside the list box branch and not in the chain.
        if (auto* cl = dynamic_cast<const TkxDataSkinCheckListBox*>(&R))
            pic({cl->CheckImageRect, cl->UnCheckImageRect});
        // Plain and captioned lists use the same classes, so the class cannot tell them apart; a
        // non-empty caption rectangle does. Without a caption the button rectangles are not looked
        // at.
        if (!IsRectEmpty(l->CaptionRect)) {
            pic({l->ActiveUpButtonRect, l->DownUpButtonRect, l->ActiveDownButtonRect, l->DownDownButtonRect,
                 l->ActiveCheckButtonRect, l->DownCheckButtonRect, l->DisabledButtonsRect});
            skin({l->CaptionRect, l->UpButtonRect, l->DownButtonRect, l->CheckButtonRect, l->ButtonsArea});
        }
    } else if (auto* e = dynamic_cast<const TkxDataSkinEditControl*>(&R)) {
        pic({e->ActiveSkinRect});
        // A plain edit and one with a button share this class too, and here the button rectangle
        // decides. The looks of the button count only if it has a place in the control.
        if (!IsRectEmpty(e->ButtonRect)) {
            pic({e->ActiveButtonRect, e->DownButtonRect, e->UnEnabledButtonRect});
            skin({e->ButtonRect});
        }
    } else if (auto* sp = dynamic_cast<const TkxDataSkinSpinEditControl*>(&R)) {
        pic({sp->ActiveSkinRect, sp->ActiveUpButtonRect, sp->DownUpButtonRect, sp->ActiveDownButtonRect,
             sp->DownDownButtonRect});
        skin({sp->UpButtonRect, sp->DownButtonRect});
        // The buttons lie in the band right of the text part.
        EXPECT_GE(sp->UpButtonRect.Left, sp->ClRect.Right);
    } else if (auto* sl = dynamic_cast<const TkxDataSkinSplitterControl*>(&R)) {
        skin({sl->GripperRect});
    }
    return p;
}

// Goes through the list itself and not through names, so a record added to the skin is covered
// without a change here. Each one gets the general checks first and then those for the parts that
// PartsOf names.
TEST_F(DefaultSkinRecords, EveryRecordPointsInsideItsPicture) {
    Integer withPictures = 0;
    for (const auto& rec : SD->CtrlList) {
        SCOPED_TRACE(rec->IDName);
        auto* r = dynamic_cast<TkxDataSkinCustomControl*>(rec.get());
        // Skips records of other classes, for which the cast gives null, and records whose picture
        // index is -1. The order matters: the index may be read only once the cast has succeeded.
        if (!r || r->PictureIndex == -1) continue;
        ++withPictures;
        TBitmap* p = PictureAt(*SD, r->PictureIndex);
        ASSERT_NE(p, nullptr);
        // The control records here carry no mask picture of their own; -1 stands for none, as it
        // does for the picture index above.
        EXPECT_EQ(r->MaskPictureIndex, -1);
        EXPECT_TRUE(RectInside(r->SkinRect, p->Width(), p->Height()));
        const Integer w = r->SkinRect.Width(), h = r->SkinRect.Height();
        // The up-down pair's record has no division: its client is empty.
        if (!dynamic_cast<TkxDataSkinUpDownControl*>(r)) {
            EXPECT_TRUE(RectInside(r->ClRect, w, h));
        }
        // Both far edges are allowed, since a point marks a dividing line and not a pixel: in a
        // skin 64 wide, X may be 64. An unused point at (0, 0) passes as well. The order of the
        // points is not checked here.
        for (const TPoint& pt : {r->LTPoint, r->RTPoint, r->LBPoint, r->RBPoint})
            EXPECT_TRUE(pt.X >= 0 && pt.X <= w && pt.Y >= 0 && pt.Y <= h);
        const TParts parts = PartsOf(*r);
        for (const TRect& q : parts.InPicture) EXPECT_TRUE(RectInside(q, p->Width(), p->Height()));
        for (const TRect& q : parts.InSkin) EXPECT_TRUE(RectInside(q, w, h));
    }
    // Keeps the loop from passing on nothing. If the records lost their pictures, each would be
    // skipped above and no other check would fail.
    EXPECT_GE(withPictures, 25);
}

// The slider has a test of its own because its rectangles are not among the parts that PartsOf
// knows, and because its parts rely on a key colour instead of a mask.
TEST_F(DefaultSkinRecords, TheSliderHasRulersAndTwoStateThumbsOnTheKeyColour) {
    auto* r = dynamic_cast<TkxDataSkinSlider*>(Record("slider"));
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& q : {r->HRulerRect, r->VRulerRect, r->HThumbRect, r->VThumbRect}) {
        EXPECT_TRUE(RectInside(q, p->Width(), p->Height()));
        EXPECT_FALSE(IsRectEmpty(q));
    }
    // A ruler longer than its two fixed ends, along its direction.
    EXPECT_GT(r->HRulerRect.Width(), 2 * r->EdgeSize);
    // The comparison is strict so that at least one row is left between the ends: with an EdgeSize
    // of 5 the ruler must be 11 or longer.
    EXPECT_GT(r->VRulerRect.Height(), 2 * r->EdgeSize);
    EXPECT_GT(r->HRulerRect.Width(), r->HRulerRect.Height());
    EXPECT_GT(r->VRulerRect.Height(), r->VRulerRect.Width());
    // Two states side by side; the slider draws each part with its lower-left
    // pixel as the transparent colour, so that corner is the key colour and
    // the key shows nowhere in the part's middle.
    EXPECT_EQ(r->HThumbRect.Width() % 2, 0);
    // An odd width would lose a column when halved, and the second state would be cut one pixel
    // off. A strip 22 wide gives states of 11, the second starting at Left + 11.
    EXPECT_EQ(r->VThumbRect.Width() % 2, 0);
    const Integer hs = r->HThumbRect.Width() / 2, vs = r->VThumbRect.Width() / 2;
    const TRect parts[] = {r->HRulerRect,
                           r->VRulerRect,
                           Bounds(r->HThumbRect.Left, r->HThumbRect.Top, hs, r->HThumbRect.Height()),
                           Bounds(r->HThumbRect.Left + hs, r->HThumbRect.Top, hs, r->HThumbRect.Height()),
                           Bounds(r->VThumbRect.Left, r->VThumbRect.Top, vs, r->VThumbRect.Height()),
                           Bounds(r->VThumbRect.Left + vs, r->VThumbRect.Top, vs, r->VThumbRect.Height())};
    // Bottom lies one past the last row, hence the 1 taken off. The key is read from the first
    // ruler only and the other parts are compared with it, so they must all share one key colour.
    const TColor key = p->Canvas()->Pixels(parts[0].Left, parts[0].Bottom - 1);
    for (const TRect& q : parts) {
        EXPECT_EQ(p->Canvas()->Pixels(q.Left, q.Bottom - 1), key);
        // One pixel stands for the middle: a part from 10 to 30 across is sampled at column 20. A
        // part drawn entirely in the key colour would be invisible, and this catches it.
        EXPECT_NE(p->Canvas()->Pixels((q.Left + q.Right) / 2, (q.Top + q.Bottom) / 2), key);
    }
    EXPECT_NE(r->BGColor, r->PointsColor);
}

TEST_F(DefaultSkinRecords, TabsAndMenuItemsPointInsideTheirPictures) {
    auto* tab = dynamic_cast<TkxDataSkinTabControl*>(Record("tab"));
    ASSERT_NE(tab, nullptr);
    TBitmap* p = PictureAt(*SD, tab->PictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& r :
         {tab->SkinRect, tab->TabRect, tab->ActiveTabRect, tab->FocusTabRect, tab->MouseInTabRect})
        EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
    EXPECT_TRUE(RectInside(tab->ClRect, tab->SkinRect.Width(), tab->SkinRect.Height()));
    // What the two fixed ends leave over is the stretched middle, so the sum must stay below the
    // width; equal would leave no column for it.
    EXPECT_LT(tab->TabLeftOffset + tab->TabRightOffset, tab->TabRect.Width());
    // The background a row of tabs stands on: as high as a tab, inside the
    // picture, and drawn (its foot is the page's outline, not the face).
    ASSERT_GT(tab->TabsBGRect.Width(), 0);
    EXPECT_EQ(tab->TabsBGRect.Height(), tab->TabRect.Height());
    EXPECT_TRUE(RectInside(tab->TabsBGRect, p->Width(), p->Height()));
    EXPECT_NE(p->Canvas()->Pixels(tab->TabsBGRect.Left, tab->TabsBGRect.Bottom - 1),
              p->Canvas()->Pixels(tab->TabsBGRect.Left, tab->TabsBGRect.Top));

    // Menu items live in ObjectList, which has its own index. An index from GetIndex must not be
    // used on CtrlList, nor one from GetControlIndex here.
    const Integer i = SD->GetIndex("menuitem");
    ASSERT_GE(i, 0);
    auto* mi = dynamic_cast<TkxDataSkinMenuItem*>(SD->ObjectList[static_cast<size_t>(i)].get());
    ASSERT_NE(mi, nullptr);
    TBitmap* m = PictureAt(*SD, mi->ActivePictureIndex);
    ASSERT_NE(m, nullptr);
    for (const TRect& r :
         {mi->SkinRect, mi->ActiveSkinRect, mi->DividerRect, mi->CheckImageRect, mi->ActiveCheckImageRect,
          mi->RadioImageRect, mi->ActiveRadioImageRect, mi->ArrowImageRect, mi->ActiveArrowImageRect})
        EXPECT_TRUE(RectInside(r, m->Width(), m->Height()));
    // Text and image lie in the item, beside each other.
    EXPECT_TRUE(RectInside(mi->TextRct, mi->SkinRect.Width(), mi->SkinRect.Height()));
    EXPECT_TRUE(RectInside(mi->ImageRct, mi->SkinRect.Width(), mi->SkinRect.Height()));
    // Right is exclusive, so equality is allowed: an image ending at 24 and a text starting at 24
    // share no pixel.
    EXPECT_LE(mi->ImageRct.Right, mi->TextRct.Left);

    // The main menu bar names its item record, which has its three looks.
    auto* bar = dynamic_cast<TkxDataSkinMainMenuBar*>(Record("mainmenubar"));
    ASSERT_NE(bar, nullptr);
    TBitmap* bp = PictureAt(*SD, bar->PictureIndex);
    ASSERT_NE(bp, nullptr);
    EXPECT_TRUE(RectInside(bar->SkinRect, bp->Width(), bp->Height()));
    EXPECT_TRUE(RectInside(bar->ItemsRect, bar->SkinRect.Width(), bar->SkinRect.Height()));
    // The bar holds its item's name, not a pointer, so the link is only as good as the spelling.
    // Looking it up the way a reader of the record would shows a renamed item as a negative index.
    const Integer bi = SD->GetIndex(bar->MenuBarItem);
    ASSERT_GE(bi, 0);
    auto* item = dynamic_cast<TkxDataSkinMainMenuBarItem*>(SD->ObjectList[static_cast<size_t>(bi)].get());
    ASSERT_NE(item, nullptr);
    TBitmap* ip = PictureAt(*SD, item->ActivePictureIndex);
    ASSERT_NE(ip, nullptr);
    for (const TRect& r : {item->SkinRect, item->ActiveSkinRect, item->DownRect})
        EXPECT_TRUE(RectInside(r, ip->Width(), ip->Height()));
    EXPECT_LT(item->ItemLO + item->ItemRO, item->SkinRect.Width());
}

TEST_F(DefaultSkinRecords, TheMainMenuBarNamesItsChildButtonsWithTheirCommandsAndLooks) {
    auto* bar = dynamic_cast<TkxDataSkinMainMenuBar*>(Record("mainmenubar"));
    ASSERT_NE(bar, nullptr);
    const Integer itemsHeight = bar->ItemsRect.Height();
    // The names are taken from the bar's record and not written out, so the test follows the links
    // that the record really holds. Each is paired with the command its button must carry, which
    // also catches two names that were swapped.
    const std::pair<String, TStdCommand> buttons[] = {{bar->CloseButton, cmClose},
                                                      {bar->MaxButton, cmMaximize},
                                                      {bar->MinButton, cmMinimize},
                                                      {bar->SysMenuButton, cmSysMenu}};
    for (const auto& [name, command] : buttons) {
        const Integer i = SD->GetIndex(name);
        ASSERT_GE(i, 0) << name;
        auto* b = dynamic_cast<TkxDataSkinMainMenuBarButton*>(SD->ObjectList[static_cast<size_t>(i)].get());
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->Command, command) << name;
        TBitmap* p = PictureAt(*SD, b->ActivePictureIndex);
        ASSERT_NE(p, nullptr) << name;
        for (const TRect& r : {b->SkinRect, b->ActiveSkinRect, b->DownRect}) {
            EXPECT_TRUE(RectInside(r, p->Width(), p->Height())) << name;
            // All looks are compared with the normal one, whose own turn in the loop is trivially
            // equal. With one size, a change of state cannot alter the room the button takes.
            EXPECT_EQ(r.Width(), b->SkinRect.Width()) << name;
            EXPECT_EQ(r.Height(), b->SkinRect.Height()) << name;
        }
        // Distinct looks, and small enough to sit in the bar's item area.
        EXPECT_NE(b->SkinRect, b->ActiveSkinRect) << name;
        // Only neighbours are compared, normal with active and active with down. A down look equal
        // to the normal one would not be noticed here.
        EXPECT_NE(b->ActiveSkinRect, b->DownRect) << name;
        EXPECT_LE(b->SkinRect.Height(), itemsHeight) << name;
    }
}

TEST_F(DefaultSkinRecords, TheInFrameMainMenuHasItsAreaItsItemAndMenusTheirHeader) {
    // The area lies in the caption row, right of the title's start and left
    // of the caption buttons, and is as high as the item.
    const TRect area = SD->MainMenuRect;
    ASSERT_GT(area.Width(), 0);
    EXPECT_LE(area.Bottom, SD->ClRect.Top);
    EXPECT_LE(area.Right, SD->ButtonsRect.Left);
    // Together with the check against the buttons, this keeps the area between the icon and the
    // caption buttons. Touching is allowed on both sides, as right edges are exclusive.
    EXPECT_GE(area.Left, SD->IconRect.Right);
    const Integer i = SD->GetIndex("MAINMENUITEM");
    ASSERT_GE(i, 0);
    auto* item = dynamic_cast<TkxDataSkinMainMenuItem*>(SD->ObjectList[static_cast<size_t>(i)].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->SkinRect.Height(), area.Height());
    TBitmap* p = PictureAt(*SD, item->ActivePictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& r : {item->SkinRect, item->ActiveSkinRect, item->DownRect})
        EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
    EXPECT_TRUE(RectInside(item->TextRct, item->SkinRect.Width(), item->SkinRect.Height()));
    EXPECT_LT(item->ItemLO + item->ItemRO, item->SkinRect.Width()) << "a middle to tile";
    // Header items of the pop-up menus: a strip with fixed ends.
    auto* header = dynamic_cast<TkxDataSkinLabelControl*>(Record("menuheader"));
    ASSERT_NE(header, nullptr);
    TBitmap* hp = PictureAt(*SD, header->PictureIndex);
    ASSERT_NE(hp, nullptr);
    EXPECT_TRUE(RectInside(header->SkinRect, hp->Width(), hp->Height()));
    // Strict, so that at least one column lies between the fixed ends. The right point may reach
    // the full width, which would leave no fixed end on that side.
    EXPECT_LT(header->LTPoint.X, header->RTPoint.X);
    EXPECT_LE(header->RTPoint.X, header->SkinRect.Width());
    EXPECT_TRUE(RectInside(header->ClRect, header->SkinRect.Width(), header->SkinRect.Height()));
}

TEST_F(DefaultSkinRecords, ButtonsCarryStatesColoursMorphingAndGlow) {
    for (const char* name : {"button", "resizebutton", "resizetoolbutton", "toolbutton", "bigtoolbutton"}) {
        SCOPED_TRACE(name);
        auto* r = dynamic_cast<TkxDataSkinButtonControl*>(Record(name));
        ASSERT_NE(r, nullptr);
        for (const TRect& s : {r->ActiveSkinRect, r->DownSkinRect, r->FocusedSkinRect, r->DisabledSkinRect}) {
            EXPECT_EQ(s.Width(), r->SkinRect.Width());
            EXPECT_EQ(s.Height(), r->SkinRect.Height());
            // The sizes were just found equal, so a difference can only be one of position: each
            // state has its own place in the picture and does not fall back on the normal look.
            EXPECT_NE(s, r->SkinRect);
        }
        EXPECT_TRUE(r->Morphing);
        // A disabled colour equal to the normal one would read as grey.
        EXPECT_NE(r->DisabledFontColor, r->FontColor);
        EXPECT_NE(r->DownFontColor, r->FontColor);
    }
    auto* b = dynamic_cast<TkxDataSkinButtonControl*>(Record("button"));
    ASSERT_NE(b, nullptr);
    TBitmap* g = PictureAt(*SD, b->GlowLayerPictureIndex);
    TBitmap* m = PictureAt(*SD, b->GlowLayerMaskPictureIndex);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(m, nullptr);
    // The mask gives the opacity for the picture's pixels at the same places, so the two must
    // match in size.
    EXPECT_EQ(g->Width(), m->Width());
    EXPECT_EQ(g->Height(), m->Height());
    // The glow surrounds the button by its show offsets on every side, and
    // its fixed borders leave a middle to stretch.
    const Integer w = b->SkinRect.Width(), h = b->SkinRect.Height();
    // The offset counts once for each side. The 64 by 24 button with offsets of 6 needs a glow
    // picture of 76 by 36.
    EXPECT_EQ(g->Width(), w + 2 * b->GlowLayerShowOffsetX);
    EXPECT_EQ(g->Height(), h + 2 * b->GlowLayerShowOffsetY);
    EXPECT_LT(b->GlowLayerOffsetLeft + b->GlowLayerOffsetRight, g->Width());
    EXPECT_LT(b->GlowLayerOffsetTop + b->GlowLayerOffsetBottom, g->Height());
}

TEST_F(DefaultSkinRecords, FormFrameIsShapedWithCaptionAndButtons) {
    const Integer w = SD->FPicture->Width(), h = SD->FPicture->Height();
    ASSERT_GT(w, 0);
    // The active picture, the inactive one and the mask are described by one set of rectangles and
    // corner points, so those hold for all three only if the sizes agree.
    EXPECT_EQ(SD->FInActivePicture->Width(), w);
    EXPECT_EQ(SD->FInActivePicture->Height(), h);
    EXPECT_EQ(SD->FMask->Width(), w);
    EXPECT_EQ(SD->FMask->Height(), h);
    EXPECT_TRUE(RectInside(SD->ClRect, w, h));
    EXPECT_TRUE(RectInside(SD->CaptionRect, w, h));
    EXPECT_TRUE(RectInside(SD->ButtonsRect, w, h));
    EXPECT_TRUE(RectInside(SD->IconRect, w, h));
    // The caption buttons lie right of the middle, so they follow the right edge.
    EXPECT_GT(SD->ButtonsRect.Left, w / 2);
    // The part of the mask wholly inside the shape contains the client.
    const TRect& m = SD->MaskRectArea;
    EXPECT_TRUE(m.Left <= SD->ClRect.Left && m.Top <= SD->ClRect.Top && m.Right >= SD->ClRect.Right &&
                m.Bottom >= SD->ClRect.Bottom);
    // Strict in both directions, so the frame keeps a middle to stretch in its width and in its
    // height.
    EXPECT_LT(SD->LTPoint.X, SD->RTPoint.X);
    EXPECT_LT(SD->LTPoint.Y, SD->LBPoint.Y);
    EXPECT_GT(SD->BorderW, 0);

    // The caption and the standard buttons, each with its own picture.
    EXPECT_GE(SD->GetIndex("caption"), 0);
    struct Btn {
        const char* Name;
        TStdCommand Command;
    } buttons[] = {{"closebutton", cmClose},   {"maxbutton", cmMaximize},      {"minbutton", cmMinimize},
                   {"rollupbutton", cmRollUp}, {"sysmenubutton", cmSysMenu}};
    for (const Btn& c : buttons) {
        SCOPED_TRACE(c.Name);
        const Integer i = SD->GetIndex(c.Name);
        ASSERT_GE(i, 0);
        auto* o = dynamic_cast<TkxDataSkinStdButton*>(SD->ObjectList[static_cast<size_t>(i)].get());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Command, c.Command);
        // With this set, the rectangles of the button are read against its own picture, which is
        // why the loop below measures them by ActivePictureIndex and not by the frame's picture.
        EXPECT_TRUE(o->SkinRectInAPicture);
        TBitmap* p = PictureAt(*SD, o->ActivePictureIndex);
        ASSERT_NE(p, nullptr);
        for (const TRect& r : {o->SkinRect, o->ActiveSkinRect, o->DownRect, o->InActiveSkinRect})
            EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
        // Maximised or rolled up, the button shows how to undo it.
        if (c.Command == cmMaximize || c.Command == cmRollUp) {
            for (const TRect& r : {o->RestoreRect, o->RestoreActiveRect, o->RestoreDownRect, o->RestoreInActiveRect})
                EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
            EXPECT_NE(o->RestoreRect, o->SkinRect);
            EXPECT_EQ(o->RestoreHint, "Restore");
        }
    }
    // The system-menu button stands where the form's icon goes: on the
    // caption's left, the icon place inside the caption's height.
    EXPECT_EQ(SD->CaptionRect.Left, SD->IconRect.Left);
    EXPECT_LE(SD->IconRect.Bottom, SD->CaptionRect.Bottom);
    // The buttons' room holds the four of the row.
    const auto* close = dynamic_cast<TkxDataSkinStdButton*>(SD->ObjectList[size_t(SD->GetIndex("closebutton"))].get());
    // The loop above has already asserted the close button's index and class, so the pointer is
    // used without another test. Its width stands for all four: at 20 each, the room must be at
    // least 80. A wider neighbour would not be noticed.
    EXPECT_GE(SD->ButtonsRect.Width(), 4 * close->SkinRect.Width());
}

TEST_F(DefaultSkinRecords, LayerFramePopupAndHintHaveTheirPictures) {
    const TkxDataSkinLayerFrame& lf = *SD->LayerFrame;
    TBitmap* p = PictureAt(*SD, lf.PictureIndex);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(PictureAt(*SD, lf.MaskPictureIndex), nullptr);
    ASSERT_NE(PictureAt(*SD, lf.InActivePictureIndex), nullptr);
    ASSERT_NE(PictureAt(*SD, lf.InActiveMaskPictureIndex), nullptr);
    // The form sits in the layer picture at its own size.
    EXPECT_EQ(lf.ClRect.Width(), SD->FPicture->Width());
    EXPECT_EQ(lf.ClRect.Height(), SD->FPicture->Height());
    EXPECT_TRUE(RectInside(lf.ClRect, p->Width(), p->Height()));
    // The loader built the alpha images with translucent pixels.
    ASSERT_TRUE(lf.FSourceBitmap);
    // Both images are asserted before the first is dereferenced. Of the inactive one only its
    // existence is checked; blending and width are looked at for the active one.
    ASSERT_TRUE(lf.FSourceInActiveBitMap);
    EXPECT_TRUE(lf.FSourceBitmap->AlphaBlend());
    EXPECT_EQ(lf.FSourceBitmap->Width(), p->Width());

    // Popup and hint go through the same checks as pairs of picture and mask index. A failed
    // ASSERT ends the test, so a fault in the popup's pictures hides the hint's and the colour
    // checks below.
    for (auto [picture, mask] :
         {std::pair{SD->PopupWindow->WindowPictureIndex, SD->PopupWindow->MaskPictureIndex},
          std::pair{SD->HintWindow->WindowPictureIndex, SD->HintWindow->MaskPictureIndex}}) {
        TBitmap* w = PictureAt(*SD, picture);
        TBitmap* m = PictureAt(*SD, mask);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(w->Width(), m->Width());
        EXPECT_EQ(w->Height(), m->Height());
    }
    // The limit of 40 by 40 is written out and not read from the popup's picture, so a change of
    // that picture's size does not carry over to this check.
    EXPECT_TRUE(RectInside(SD->PopupWindow->ItemsRect, 40, 40));
    EXPECT_NE(SD->HintWindow->FontColor, SD->FSkinColors->FcWindow);
    // The skin colours are the skin's own, not the system's.
    EXPECT_EQ(SD->FSkinColors->FcBtnFace, look::Face);
    EXPECT_EQ(SD->FSkinColors->FcHighLight, look::Accent);
}

} // namespace
} // namespace kx::test
