// The skinned check list box through the input pipeline: the check cycle by
// mouse, space key and caption button, states across window re-creation,
// index errors, the check boxes' pixels in both looks, a damaged record and
// form files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/RangeTestSupport.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// A check-list record over the coded 30 x 30 picture: items 10 high cut
// from the top-left, an 8 x 8 check place at (1, 1) of each item, the
// check and uncheck marks 6 x 6 at (20, 0) and (20, 10).
TkxDataSkinCheckListBox* AddCheckListRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinCheckListBox>("checklistbox");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 30);
    // The corner points and ClRect describe the same inner area, 4 to 26 both ways, which leaves a
    // border 4 wide on each side of the picture.
    r->LTPoint = Point(4, 4);
    r->RTPoint = Point(26, 4);
    r->LBPoint = Point(4, 26);
    r->RBPoint = Point(26, 26);
    r->ClRect = Rect(4, 4, 26, 26);
    // The three item pictures are 20 x 10 each and stacked at y 0, 10 and 20.
    r->SItemRect = Rect(0, 0, 20, 10);
    r->ActiveItemRect = Rect(0, 10, 20, 20);
    r->FocusItemRect = Rect(0, 20, 20, 30);
    // The text and check rectangles are relative to the item, unlike the two mark rectangles
    // below, which are places in the picture. The text starts at 10, just past the check place's
    // right edge at 9.
    r->ItemTextRect = Rect(10, 0, 19, 10);
    r->ItemCheckRect = Rect(1, 1, 9, 9);
    r->CheckImageRect = Rect(20, 0, 26, 6);
    r->UnCheckImageRect = Rect(20, 10, 26, 16);
    // The pointer has to be taken before the move, which leaves r empty. From then on sd owns the
    // record, so callers must not delete it; they use the pointer to change rectangles before a
    // control is given the skin.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

// Lists made by NewList all report into the same ClickChecks and Sender, whichever of them fired,
// so a test that builds several in turn zeroes the count itself.
class SkinCheckListBox : public RangeFixture {
protected:
    TkxSkinCheckListBox* NewList(Integer items, TkxSkinData* sd = nullptr) {
        auto* l = new TkxSkinCheckListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, 120, 120);
        if (sd) l->SetSkinData(sd);
        for (Integer i = 0; i < items; ++i) l->Items()->Add("item " + std::to_string(i));
        l->OnClickCheck = [this](TObject* s) {
            ++ClickChecks;
            Sender = s;
        };
        PumpUntilIdle();
        return l;
    }
    // A point x pixels into item Index, in the container's coordinates.
    static void ClickItem(TkxSkinCheckListBox* l, Integer index, Integer x) {
        const TRect r = l->ItemRect(index);
        // ItemRect is relative to the inner list box, so that box's own offset in the container is
        // added. The click lands 5 below the item's top, halfway down a 10-high item.
        ClickAt(l, l->ListBox->Left() + r.Left + x, l->ListBox->Top() + r.Top + 5);
        PumpUntilIdle();
    }
    // Adds up the same offsets as ClickItem but doesn't pump, so a caller has to pump after its
    // last change or it reads the old picture.
    static COLORREF ItemPixel(TkxSkinCheckListBox* l, Integer index, Integer x, Integer y) {
        const TRect r = l->ItemRect(index);
        return At(l, l->ListBox->Left() + r.Left + x, l->ListBox->Top() + r.Top + y);
    }
    // The key goes to whatever has the focus, so the list needs it first. Pumping between down and
    // up lets the list handle each by itself.
    static void TapSpace() {
        KeyDown(VK_SPACE);
        PumpUntilIdle();
        KeyUp(VK_SPACE);
        PumpUntilIdle();
    }
    int ClickChecks = 0;
    TObject* Sender = nullptr;
};

// ---------------------------------------------------------------------------
// States

TEST_F(SkinCheckListBox, AFreshItemIsUncheckedAndEnabledAndBadIndexesRaiseTheListError) {
    auto* l = NewList(2);
    EXPECT_FALSE(l->Checked(0));
    EXPECT_EQ(l->State(1), cbUnchecked);
    EXPECT_TRUE(l->ItemEnabled(1));
    // With two items, 2 is the first index past the end. Reading and writing calls are both tried,
    // below the range and above it.
    const std::vector<std::function<void()>> bad = {
        [&] { (void)l->Checked(2); },       [&] { (void)l->State(-1); },
        [&] { (void)l->ItemEnabled(5); },   [&] { l->SetChecked(2, true); },
        [&] { l->SetState(-1, cbGrayed); }, [&] { l->SetItemEnabled(3, false); },
        [&] { l->SetCheckedItemIndex(2); },
    };
    // Runs parallel to the calls above, since the message ends in the index that was passed:
    // SetItemEnabled(3, false) gives "(3)".
    const char* texts[] = {"(2)", "(-1)", "(5)", "(2)", "(-1)", "(3)", "(2)"};
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            bad[i]();
            // Reached when the call threw nothing. ADD_FAILURE doesn't leave the loop, so the
            // remaining calls are still tried.
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(String(e.what()), String("List index out of bounds ") + texts[i]);
        }
    }
}

TEST_F(SkinCheckListBox, AClickOnTheCheckStripCyclesTheStateAndAClickOnTheTextOnlySelects) {
    // Each Cycle begins with the state after the first click on an unchecked item and is one entry
    // longer than the cycle, which shows that it wraps. With grayed allowed an item goes from
    // unchecked to grayed, then checked, then unchecked again.
    struct Case {
        bool AllowGrayed;
        std::vector<TCheckBoxState> Cycle;
    } cases[] = {
        {false, {cbChecked, cbUnchecked, cbChecked}},
        {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AllowGrayed);
        auto* l = NewList(3);
        l->SetAllowGrayed(c.AllowGrayed);
        ClickChecks = 0;
        for (size_t i = 0; i < c.Cycle.size(); ++i) {
            // 10 pixels in is on the check strip; the 40 used further down is on the text.
            ClickItem(l, 1, 10);
            EXPECT_EQ(l->State(1), c.Cycle[i]);
        }
        EXPECT_EQ(ClickChecks, static_cast<int>(c.Cycle.size()));
        // A mouse click reports the inner list box as the sender, whereas the caption button
        // reports the container.
        EXPECT_EQ(Sender, l->ListBox);
        const TCheckBoxState before = l->State(1);
        ClickItem(l, 2, 40);
        EXPECT_EQ(l->ItemIndex(), 2);
        EXPECT_EQ(l->State(2), cbUnchecked);
        EXPECT_EQ(l->State(1), before);
        // The next round's list gets the same bounds, so this one has to be gone by then.
        delete l;
    }
}

TEST_F(SkinCheckListBox, TheSpaceKeyTogglesOnReleaseOnlyWithASelectionAndNeverADisabledItem) {
    auto* l = NewList(3);
    l->ListBox->SetFocus();
    PumpUntilIdle();
    // The list has the focus but no selected item, so Space has nothing to toggle.
    TapSpace();
    EXPECT_EQ(ClickChecks, 0);
    // Clicking the text selects item 0 and leaves it unchecked, the starting point that the checks
    // on key down and key up rely on.
    ClickItem(l, 0, 40);
    KeyDown(VK_SPACE);
    PumpUntilIdle();
    EXPECT_FALSE(l->Checked(0));
    KeyUp(VK_SPACE);
    PumpUntilIdle();
    EXPECT_TRUE(l->Checked(0));
    EXPECT_EQ(ClickChecks, 1);
    l->SetItemEnabled(0, false);
    // Space and a click on the check strip both leave the disabled item as it was and fire
    // nothing, so the count stays at 1.
    TapSpace();
    ClickItem(l, 0, 10);
    EXPECT_TRUE(l->Checked(0));
    EXPECT_EQ(ClickChecks, 1);
    // Code still reaches a disabled item.
    l->SetState(0, cbGrayed);
    EXPECT_EQ(l->State(0), cbGrayed);
}

TEST_F(SkinCheckListBox, StatesFlagsAndDataSurviveTheWindowBeingMadeAgain) {
    auto* l = NewList(4);
    l->SetState(0, cbGrayed);
    l->SetChecked(2, true);
    l->SetItemEnabled(3, false);
    TObject marker;
    l->Items()->SetObjects(1, &marker);
    // The old window is destroyed with whatever it held itself, so the states, enabled flags and
    // object pointers checked below have to be carried over to the new one.
    l->ListBox->RecreateWnd();
    PumpUntilIdle();
    ASSERT_TRUE(l->ListBox->HandleAllocated());
    EXPECT_EQ(l->State(0), cbGrayed);
    EXPECT_EQ(l->State(1), cbUnchecked);
    EXPECT_TRUE(l->Checked(2));
    EXPECT_FALSE(l->ItemEnabled(3));
    EXPECT_TRUE(l->ItemEnabled(2));
    EXPECT_EQ(l->Items()->Objects(1), &marker);
    EXPECT_EQ(l->Items()->Objects(0), nullptr);
    // Deleting an item takes its state with it.
    l->Items()->Delete(0);
    // The other items move up by one: old item 1, unchecked, is now 0, and old item 2, checked, is
    // now 1. States tied to the index would have left 0 grayed.
    EXPECT_EQ(l->State(0), cbUnchecked);
    EXPECT_TRUE(l->Checked(1));
}

TEST_F(SkinCheckListBox, TheCheckCaptionButtonInvertsTheSelectedItemWithTheContainerAsSender) {
    auto* l = NewList(3);
    l->SetCaptionMode(true);
    PumpUntilIdle();
    // Read after caption mode has been switched on and pumped, because the buttons need a layout
    // first; an empty rectangle would give nothing to click.
    const TRect b = l->Buttons[2].R;
    ASSERT_FALSE(b.IsEmpty());
    auto clickButton = [&] {
        ClickAt(l, b.Left + 3, b.Top + 3);
        PumpUntilIdle();
    };
    // Without a selected item the button has nothing to act on.
    clickButton();
    EXPECT_EQ(ClickChecks, 0);
    l->SetItemIndex(1);
    for (bool expected : {true, false, true}) {
        clickButton();
        EXPECT_EQ(l->Checked(1), expected);
    }
    EXPECT_EQ(Sender, l);
    l->SetAllowGrayed(true);
    l->SetChecked(1, false);
    // With grayed allowed the button takes the same path as a click on the strip, so the unchecked
    // item becomes grayed and not checked.
    clickButton();
    EXPECT_EQ(l->State(1), cbGrayed);
    l->SetItemEnabled(1, false);
    // On an enabled item this click would go on from grayed to checked; the disabled one stays
    // put.
    clickButton();
    EXPECT_EQ(l->State(1), cbGrayed);
}

// ---------------------------------------------------------------------------
// Looks

TEST_F(SkinCheckListBox, TheBuiltInCheckStripTakesTheItemsBrushAndAShadowFramedBox) {
    auto* l = NewList(2);
    l->SetItemIndex(1);
    PumpUntilIdle();
    // Item height 20: the box runs from (3, 4) to (16, 17).
    for (Integer i : {0, 1}) {
        SCOPED_TRACE(i);
        // Item 1 is selected and so has the highlight brush. The two brush points lie beside the
        // box: (1, 10) to its left, (18, 2) above and to its right.
        const COLORREF brush = Rgb(i == 1 ? clHighlight : clWindow);
        EXPECT_EQ(ItemPixel(l, i, 1, 10), brush);
        EXPECT_EQ(ItemPixel(l, i, 18, 2), brush);
        // The box's right edge of 16 is exclusive, so its last column is 15. The three points are
        // on the left, right and top sides of the frame.
        EXPECT_EQ(ItemPixel(l, i, 3, 10), Rgb(clBtnShadow));
        EXPECT_EQ(ItemPixel(l, i, 15, 10), Rgb(clBtnShadow));
        EXPECT_EQ(ItemPixel(l, i, 8, 4), Rgb(clBtnShadow));
    }
}

TEST_F(SkinCheckListBox, SkinnedItemsShowTheCheckOrUncheckPictureCentredInTheirCheckPlace) {
    TkxSkinData* sd = NewSkin(Form);
    AddCheckListRecord(sd);
    auto* l = NewList(3, sd);
    // The coordinates below count on items 10 high, as in the record, so a different height ends
    // the test here.
    ASSERT_EQ(l->ListBox->ItemHeight(), 10);
    l->SetChecked(1, true);
    l->SetItemEnabled(2, false);
    PumpUntilIdle();
    // The 6 x 6 mark stands at (2, 2) of the item; its lower-left colour is
    // transparent, so (3, 3) comes from (21, 1) of the mark's rectangle.
    EXPECT_EQ(ItemPixel(l, 0, 3, 3), CodedPixel(21, 11));
    // Centring the 6 x 6 mark in the 8 x 8 place at 1 leaves one pixel on each side, hence its
    // start at 2.
    EXPECT_EQ(ItemPixel(l, 1, 3, 3), CodedPixel(21, 1));
    // (7, 2) is 5 right of the mark's left edge and on its top row, so it comes from 20 + 5 = 25
    // and row 0.
    EXPECT_EQ(ItemPixel(l, 1, 7, 2), CodedPixel(25, 0));
    // A disabled mark is 40 % mark over 60 % item.
    const COLORREF under = CodedPixel(3, 3), mark = CodedPixel(21, 11);
    // Adding 5 before the division rounds to the nearest value: 101 under a mark of 50 is 80.6,
    // and (606 + 200 + 5) / 10 gives 81.
    auto mix = [](Integer p, Integer q) { return (p * 6 + q * 4 + 5) / 10; };
    EXPECT_EQ(ItemPixel(l, 2, 3, 3), RGB(mix(GetRValue(under), GetRValue(mark)),
                                         mix(GetGValue(under), GetGValue(mark)),
                                         mix(GetBValue(under), GetBValue(mark))));
    // The check place is what a click hits.
    ClickItem(l, 0, 12);
    // The check place ends at 9, so the click at 12 missed it; the one at (4, 4) below is inside.
    EXPECT_FALSE(l->Checked(0));
    const TRect r = l->ItemRect(0);
    ClickAt(l, l->ListBox->Left() + r.Left + 4, l->ListBox->Top() + r.Top + 4);
    PumpUntilIdle();
    EXPECT_TRUE(l->Checked(0));
}

// A drawing handler on a skinned item hears the item's width, a height and
// the text rectangle grown with the item: at the record's item height both
// lists tell that height; at their own height the list box still tells
// the record's, the check list the drawn item's.
TEST_F(SkinCheckListBox, TheDrawingHandlerHearsTheItemsSizeAndTextRectangleInBothLooks) {
    struct Case {
        bool Check, SkinHeight;
        Integer ItemHeight, Heard, TextBottom;
    } cases[] = {{false, true, 10, 10, 10},
                 {true, true, 10, 10, 10},
                 {false, false, 20, 10, 20},
                 {true, false, 20, 20, 20}};
    TkxSkinData* sd = NewSkin(Form);
    AddCheckListRecord(sd);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Check ? "check list" : "list") + (c.SkinHeight ? ", record's" : ", own"));
        TkxSkinCustomListBox* l = c.Check ? static_cast<TkxSkinCustomListBox*>(new TkxSkinCheckListBox(Form))
                                          : new TkxSkinListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, 120, 120);
        // The plain list is pointed at the check list's record too, so a difference between the
        // two comes from the class and not from the skin.
        l->SetSkinDataName("checklistbox");
        l->SetUseSkinItemHeight(c.SkinHeight);
        l->SetSkinData(sd);
        l->Items()->Add("item 0");
        // Starting at -1 makes a handler that was not called show up as a wrong size.
        struct Heard {
            Integer W = -1, H = -1;
            TRect Text{};
        } heard;
        l->OnDrawItem = [&heard](TObject*, TCanvas*, Integer Index, Integer W, Integer H, const TRect& Text,
                                 TOwnerDrawState) {
            if (Index == 0) heard = {W, H, Text};
        };
        // The handler was attached after the item was added, so a repaint is forced for it to
        // hear.
        l->ListBox->Invalidate();
        PumpUntilIdle();
        ASSERT_EQ(l->ListBox->ItemHeight(), c.ItemHeight);
        // The text's right edge follows this width: an item 100 wide, for instance, would give 19
        // + 100 - 20 = 99.
        const Integer w = RectWidth(l->ItemRect(0));
        EXPECT_EQ(heard.W, w);
        EXPECT_EQ(heard.H, c.Heard);
        // ItemTextRect (10, 0, 19, 10) of a 20 x 10 item picture, its right
        // edge moved with the width and, at the list's own height, its
        // bottom with the height.
        EXPECT_EQ(heard.Text, Rect(10, 0, 19 + w - 20, c.TextBottom));
        delete l;
    }
}

TEST_F(SkinCheckListBox, ARecordWhoseMarksRunPastThePictureIsCutBackToIt) {
    TkxSkinData* sd = NewSkin(Form);
    auto* r = AddCheckListRecord(sd);
    // Each of these rectangles leaves the 30 x 30 picture in its own way. The check mark hangs
    // over the lower right corner and is cut from 14 x 14 to 4 x 4, the uncheck mark lies wholly
    // outside and becomes empty, and the active item loses the lower 5 of its 10 rows.
    r->CheckImageRect = Rect(26, 26, 40, 40);
    r->UnCheckImageRect = Rect(-10, -10, -2, -2);
    r->SItemRect = Rect(0, 0, 20, 10);
    r->ActiveItemRect = Rect(10, 25, 30, 35);
    auto* l = NewList(2, sd);
    l->SetChecked(0, true);
    l->SetItemIndex(1);
    PumpUntilIdle();
    EXPECT_EQ(l->CheckList()->CheckImageRect, Rect(26, 26, 30, 30));
    EXPECT_TRUE(l->CheckList()->UnCheckImageRect.IsEmpty());
    EXPECT_EQ(l->ActiveItemRect, Rect(10, 25, 30, 30));
    // The 4 x 4 mark left stands at (3, 3) of the item.
    EXPECT_EQ(ItemPixel(l, 0, 4, 3), CodedPixel(27, 26));
}

TEST_F(SkinCheckListBox, ReSkinningBetweenTwoSkinsKeepsStatesAndTakesEachItemHeightAndCheckPlace) {
    TkxSkinData* first = NewSkin(Form);
    AddCheckListRecord(first);
    TkxSkinData* second = NewSkin(Form);
    auto* r = AddCheckListRecord(second);
    // Here the check place is on the right, from 10 to 18, and the text on the left, from 1 to 9,
    // the reverse of the first record.
    r->SItemRect = Rect(0, 0, 20, 14);
    r->ItemCheckRect = Rect(10, 2, 18, 12);
    r->ItemTextRect = Rect(1, 0, 9, 14);
    auto* l = NewList(3, first);
    l->SetChecked(1, true);
    // The second skin's check place lies right of its text: it follows the
    // item's right edge, 8 pixels in.
    const Integer w = RectWidth(l->ItemRect(0));
    // CheckX and TextX are pixels into the item. On the second skin the check place runs from w -
    // 10 to w - 2, so w - 20 + 12 is 2 pixels inside it and 3 is on the text. On the first, 3 is
    // inside the place and 12 past it; with no skin, 5 hits the built-in box and 40 the text.
    struct Step {
        TkxSkinData* Skin;
        Integer ItemHeight, CheckX, TextX;
    } steps[] = {{second, 14, w - 20 + 12, 3}, {first, 10, 3, 12}, {nullptr, 20, 5, 40}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ItemHeight);
        l->SetSkinData(s.Skin);
        PumpUntilIdle();
        EXPECT_EQ(l->ListBox->ItemHeight(), s.ItemHeight);
        // Item 1 was checked under the first skin, before the loop, and has to stay so through
        // each switch.
        EXPECT_TRUE(l->Checked(1));
        ClickItem(l, 2, s.TextX);
        EXPECT_FALSE(l->Checked(2));
        const TRect ir = l->ItemRect(2);
        // 4 below the top is inside the check place of both records, which start at y 1 and y 2.
        ClickAt(l, l->ListBox->Left() + ir.Left + s.CheckX, l->ListBox->Top() + ir.Top + 4);
        PumpUntilIdle();
        EXPECT_TRUE(l->Checked(2));
        // Item 2 has to be unchecked again, or the next round's click on the text would start from
        // a checked item.
        l->SetChecked(2, false);
    }
}

// ---------------------------------------------------------------------------
// Form files

TEST_F(SkinCheckListBox, AStoredIndexPastTheItemsIsClampedSoTheFormStillLoads) {
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("CheckForm");
        auto* l = new TkxSkinCheckListBox(form);
        l->SetName("Tasks");
        l->SetParent(form);
        for (const char* s : {"a", "b", "c"}) l->Items()->Add(s);
        l->SetItemIndex(1);
        l->SetAllowGrayed(true);
        // The text is taken while the form is alive, and the form is then deleted, so the loading
        // below has nothing but the text to go on.
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    // The control's own class name, TkxSkinCheckListBox, doesn't contain this string, so a match
    // would mean that an inner list had been written as an object of its own.
    EXPECT_EQ(text.find("TkxCheckListBox"), String::npos);
    const auto at = text.find("ItemIndex = 1");
    ASSERT_NE(at, String::npos);
    // Both strings are 13 characters long and differ in the digit alone. With three items, 7 is
    // past the end and has to come back as 2, the last index.
    text.replace(at, 13, "ItemIndex = 7");
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* l = dynamic_cast<TkxSkinCheckListBox*>(back->FindComponent("Tasks"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Items()->Count(), 3);
    EXPECT_EQ(l->ItemIndex(), 2);
    // A property besides the altered index came through as well, so the load was not cut short.
    EXPECT_TRUE(l->AllowGrayed());
    delete back;
}

// Every control of the family is registered for form files and comes back
// from one as itself with a published property it was given.
TEST_F(SkinCheckListBox, EachControlOfTheFamilyComesBackFromAFormFileAsItself) {
    struct Case {
        const char* Class;
        std::function<TControl*(TComponent*)> Make;
    } cases[] = {
        {"TkxSkinCheckListBox", [](TComponent* o) { return new TkxSkinCheckListBox(o); }},
        {"TkxSkinCheckComboBox", [](TComponent* o) { return new TkxSkinCheckComboBox(o); }},
        {"TkxSkinMRUComboBox", [](TComponent* o) { return new TkxSkinMRUComboBox(o); }},
        {"TkxSkinComboBoxEx", [](TComponent* o) { return new TkxSkinComboBoxEx(o); }},
        {"TkxSkinColorComboBox", [](TComponent* o) { return new TkxSkinColorComboBox(o); }},
        {"TkxSkinColorListBox", [](TComponent* o) { return new TkxSkinColorListBox(o); }},
        {"TkxSkinFontComboBox", [](TComponent* o) { return new TkxSkinFontComboBox(o); }},
        {"TkxSkinFontListBox", [](TComponent* o) { return new TkxSkinFontListBox(o); }},
        {"TkxSkinFontSizeComboBox", [](TComponent* o) { return new TkxSkinFontSizeComboBox(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        // Loading looks classes up by their registered name, so a missing registration stops the
        // test here, with the class named by the trace.
        ASSERT_NE(GetClass(c.Class), nullptr);
        String text;
        {
            auto* form = new TForm(Application());
            form->SetName("FamilyForm");
            TControl* ctl = c.Make(form);
            ctl->SetName("Member");
            ctl->SetParent(form);
            // The bounds supply the published value to look for: Left is written as 5 and compared
            // after loading.
            ctl->SetBounds(5, 6, 130, 90);
            text = ComponentToText(form);
            delete form;
        }
        EXPECT_NE(text.find(String("Member: ") + c.Class), String::npos) << text;
        auto* back = new TForm(Application());
        TextToComponent(text, back);
        // The cast goes to the common base, which fits each class in the table; ClassName then
        // tells whether the right one was created.
        auto* ctl = dynamic_cast<TControl*>(back->FindComponent("Member"));
        ASSERT_NE(ctl, nullptr);
        EXPECT_EQ(ctl->ClassName(), c.Class);
        EXPECT_EQ(ctl->Left(), 5);
        delete back;
    }
}

} // namespace
} // namespace kx::test
