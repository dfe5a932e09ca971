// The colour combo and list boxes: the groups the style lists against the
// class library's colour table, pretty names, the selection by value, the
// custom entry and its pick, and the swatches' exact pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/RangeTestSupport.h"
#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "skindata/SkinDataResStr.h"
#include "support/ModalRun.h"

namespace kx::test {
namespace {

// The table's names, in its order.
std::vector<String> TableNames() {
    // The names are collected in the order the callback receives them, and the tests below cut
    // groups out of the result by position, so that order matters.
    std::vector<String> v;
    GetColorValues([&](const String& n) { v.push_back(n); });
    return v;
}

// Copies the strings out so that a whole list can be compared in one expectation and a mismatch
// prints both sides.
std::vector<String> Names(TStrings* s) {
    std::vector<String> v;
    for (Integer i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
    return v;
}

// Answers the dialog with Answer, or cancels when it is -1.
template <class Base>
class Picking : public Base {
public:
    using Base::Base;
    TColor Answer = -1;
    int Asked = 0;
    TColor Offered = 0;
    // Stands in for the real dialog in either box, since Base can be the combo or the list. The
    // offered colour is recorded before C is overwritten, and on a cancel C is left as it came in.
    bool ExecuteColorDialog(TColor& C) override {
        ++Asked;
        Offered = C;
        if (Answer == -1) return false;
        C = Answer;
        return true;
    }
};

class SkinColorBox : public RangeFixture {};

TEST_F(SkinColorBox, EachStyleListsItsGroupsOfTheColourTable) {
    const std::vector<String> table = TableNames();
    // Guards the slices below: they cut at positions 16 and 20, and the system group needs at
    // least one name after those.
    ASSERT_GT(table.size(), 20u);
    // Takes the vector by value, so the table itself stays whole for the other slices.
    auto without = [](std::vector<String> v, std::initializer_list<const char*> drop) {
        for (const char* d : drop) std::erase(v, String(d));
        return v;
    };
    // By position the table holds 16 standard names, then 4 extended ones, then the system names
    // to its end.
    const std::vector<String> standard(table.begin(), table.begin() + 16);
    const std::vector<String> extended(table.begin() + 16, table.begin() + 20);
    // The default style includes neither clNone nor clDefault, so both drop out of an otherwise
    // complete table.
    std::vector<String> all = without(table, {"clNone", "clDefault"});
    // clNone and clDefault belong to the system group. That is why "none alone" gives an empty,
    // disabled box and "standard and none" gives just the 16 standard names.
    std::vector<String> systemWithBoth(table.begin() + 20, table.end());
    struct Case {
        const char* Name;
        TkxColorBoxStyle Style;
        std::vector<String> Expected;
        bool Enabled;
    } cases[] = {
        {"default", TkxColorBoxStyle{kxcbStandardColors, kxcbExtendedColors, kxcbSystemColors}, all, true},
        {"none alone", TkxColorBoxStyle{kxcbIncludeNone}, {}, false},
        {"standard and none", TkxColorBoxStyle{kxcbStandardColors, kxcbIncludeNone}, standard, true},
        {"extended", TkxColorBoxStyle{kxcbExtendedColors}, extended, true},
        {"system with none and default", TkxColorBoxStyle{kxcbSystemColors, kxcbIncludeNone, kxcbIncludeDefault},
         systemWithBoth, true},
    };
    auto* combo = Place(new TkxSkinColorComboBox(Form), 10, 10, 150, 20);
    auto* list = Place(new TkxSkinColorListBox(Form), 10, 40, 150, 150);
    // The same two boxes go through all the cases, so each style has to replace the previous list
    // completely, and the third case also shows that a box disabled by an empty list is enabled
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        combo->SetExStyle(c.Style);
        list->SetExStyle(c.Style);
        EXPECT_EQ(Names(combo->Items()), c.Expected);
        EXPECT_EQ(Names(list->Items()), c.Expected);
        EXPECT_EQ(combo->Enabled(), c.Enabled);
        EXPECT_EQ(list->Enabled(), c.Enabled);
    }
    combo->SetExStyle(TkxColorBoxStyle{kxcbSystemColors, kxcbPrettyNames});
    EXPECT_NE(combo->Items()->IndexOf("Btn Face"), -1);
    // The leading "cl" goes and a space comes before each further capital: "3DDkShadow" splits
    // into 3, D, Dk and Shadow. A name without the prefix is returned unchanged.
    EXPECT_EQ(PrettyColorName("clMoneyGreen"), "Money Green");
    EXPECT_EQ(PrettyColorName("cl3DDkShadow"), "3 D Dk Shadow");
    EXPECT_EQ(PrettyColorName("Plain"), "Plain");
}

TEST_F(SkinColorBox, ACustomEntryTakesAnUnlistedColourAndKeepsItAcrossARebuild) {
    auto* c = Place(new TkxSkinColorComboBox(Form), 10, 10, 150, 20);
    c->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors});
    // One custom entry in front of the 16 standard names makes 17, which moves each standard name
    // down by one.
    ASSERT_EQ(c->Items()->Count(), 17);
    EXPECT_EQ(c->Items()->Strings(0), "Custom...");
    // Until a colour is put into it, the custom entry holds 0, which is black.
    EXPECT_EQ(c->GetColor(0), 0);
    c->SetSelected(clRed);
    EXPECT_EQ(c->ItemIndex(), 10);
    const TColor odd = RGB(1, 2, 3);
    // RGB(1, 2, 3) matches no listed colour, so it is stored in entry 0 and that entry becomes the
    // selected one.
    c->SetSelected(odd);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->GetColor(0), odd);
    EXPECT_EQ(c->Selected(), odd);
    // A new style rebuilds the items, so the custom colour has to be carried over to the new entry
    // 0 along with the selection.
    c->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors, kxcbExtendedColors});
    EXPECT_EQ(c->GetColor(0), odd);
    EXPECT_EQ(c->Selected(), odd);
    // Without a custom entry an unlisted colour selects nothing.
    auto* l = Place(new TkxSkinColorListBox(Form), 10, 40, 150, 150);
    l->SetSelected(odd);
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->Selected(), kxNoColorSelected);
    l->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors});
    // The "no colour" value is not in the list either, but it must not be taken for an unlisted
    // colour. Otherwise it would end up in the custom entry and select index 0.
    l->SetSelected(kxNoColorSelected);
    EXPECT_EQ(l->ItemIndex(), -1);
}

TEST_F(SkinColorBox, SelectedBeforeTheWindowIsTheStoredValueAndSelectsOnceItExists) {
    auto* c = new TkxSkinColorComboBox(Form);
    // The box has no parent yet and so no window. The colour is kept as a plain value here and is
    // turned into a selected item after HandleNeeded has created the window.
    c->SetSelected(clBlue);
    EXPECT_EQ(c->Selected(), clBlue);
    Place(c, 10, 10, 150, 20);
    c->HandleNeeded();
    EXPECT_EQ(c->Selected(), clBlue);
    EXPECT_EQ(c->Text(), "clBlue");
}

TEST_F(SkinColorBox, EnterOnTheCustomEntryAsksForItsColourAndACancelChangesNothing) {
    auto* c = Place(new Picking<TkxSkinColorComboBox>(Form), 10, 10, 150, 20);
    c->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors});
    // Puts the colour into entry 0 and selects it, so that Enter acts on the custom entry. The
    // handlers are attached afterwards, which keeps this step out of the counts.
    c->SetSelected(RGB(9, 9, 9));
    int clicks = 0, changes = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    c->OnChange = [&](TObject*) { ++changes; };
    c->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(c->Asked, 1);
    EXPECT_EQ(c->Offered, RGB(9, 9, 9));
    EXPECT_EQ(c->GetColor(0), RGB(9, 9, 9));
    EXPECT_EQ(clicks + changes, 0);
    // Answer was still -1 for the first Enter, so that one was a cancel. From here the same key
    // gets a colour back and fires each event once.
    c->Answer = RGB(0, 200, 0);
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(c->GetColor(0), RGB(0, 200, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    // The face's swatch shows the new colour.
    EXPECT_EQ(At(c, c->CBItem.R.Left + 5, c->CBItem.R.Top + RectHeight(c->CBItem.R) / 2), RGB(0, 200, 0));
    // A list box asks on a double click.
    auto* l = Place(new Picking<TkxSkinColorListBox>(Form), 10, 40, 150, 150);
    l->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors});
    l->SetItemIndex(0);
    l->Answer = RGB(7, 8, 9);
    // The row's rectangle is relative to the inner list box, so that control's own offset is added
    // before the point is turned into a screen position.
    const TRect r = l->ItemRect(0);
    const TPoint p = OnScreen(l, l->ListBox->Left() + r.Left + 40, l->ListBox->Top() + r.Top + 5);
    DoubleClick(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(l->Asked, 1);
    EXPECT_EQ(l->GetColor(0), RGB(7, 8, 9));
}

// The colour dialog a box opened, found as the active form by its caption.
TForm* OpenColorDialog() {
    TForm* f = Screen()->ActiveForm();
    return f && f->Caption() == "Set color" ? f : nullptr;
}

// Looks at direct components and keeps their order in the owner. The dialog test relies on that
// order when it addresses the edit fields by index.
template <class T>
std::vector<T*> ComponentsOf(TComponent* Owner) {
    std::vector<T*> v;
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<T*>(Owner->Components(i))) v.push_back(c);
    return v;
}

void ClickMiddle(TControl* C) {
    const TPoint p = C->ClientToScreen(Point(C->Width() / 2, C->Height() / 2));
    Click(p.X, p.Y);
}

TEST_F(SkinColorBox, TheCustomEntryIsPickedInTheSkinnedColourDialogDressedInTheBoxsSkin) {
    auto* sd = new TkxSkinData(Form);
    auto* strs = new TkxResourceStrData(Form);
    // Each line gives one text by name. "Fertig" replaces the OK caption, which lets the test tell
    // the box's skin texts from the default ones.
    strs->ResStrings()->SetText("MSG_BTN_OK=Fertig\r\nCUSTOMCOLOR=Eigene\r\n");
    sd->SetResourceStrData(strs);
    auto* c = Place(new TkxSkinColorComboBox(Form), 10, 10, 150, 20);
    c->SetSkinData(sd);
    c->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors});
    c->SetSelected(RGB(9, 9, 9));
    int clicks = 0, changes = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    c->OnChange = [&](TObject*) { ++changes; };
    c->SetFocus();
    PumpUntilIdle();
    // The pick is modal, so the key press that opens the dialog, the lookup of the dialog and the
    // steps inside it are passed as separate functions.
    RunModal<int>(
        [] {
            KeyDown(VK_RETURN);
            KeyUp(VK_RETURN);
            return 0;
        },
        OpenColorDialog,
        [sd] {
            TForm* f = OpenColorDialog();
            const std::vector<TkxSkinTrackEdit*> fields = ComponentsOf<TkxSkinTrackEdit>(f);
            // The assertions in this function leave just the function when they fail. The first
            // three fields are red, green and blue: they take 12, 34 and 56, and the entry ends as
            // RGB(12, 34, 56).
            ASSERT_EQ(fields.size(), 6u);
            const std::vector<TkxNorvane*> frame = ComponentsOf<TkxNorvane>(f);
            ASSERT_EQ(frame.size(), 1u);
            EXPECT_EQ(frame[0]->SkinData(), sd);
            EXPECT_EQ(fields[0]->SkinData(), sd);
            // The dialog starts at the entry's colour.
            EXPECT_EQ(fields[0]->Value(), 9);
            EXPECT_EQ(fields[2]->Value(), 9);
            const char* typed[] = {"12", "34", "56"};
            for (int i = 0; i < 3; ++i) {
                ClickMiddle(fields[i]);
                // Selecting the old value first makes the typed digits replace the 9 instead of
                // being added to it.
                fields[i]->SelectAll();
                Type(typed[i]);
            }
            TkxSkinButton* ok = nullptr;
            // The button is found by its modal result, because its caption is one of the things
            // being checked.
            for (TkxSkinButton* b : ComponentsOf<TkxSkinButton>(f))
                if (b->ModalResult() == mrOk) ok = b;
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->Caption(), "Fertig") << "the texts are the box's skin's";
            ClickMiddle(ok);
        });
    EXPECT_EQ(OpenColorDialog(), nullptr);
    EXPECT_EQ(c->GetColor(0), RGB(12, 34, 56));
    EXPECT_EQ(c->Selected(), RGB(12, 34, 56));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(At(c, c->CBItem.R.Left + 5, c->CBItem.R.Top + RectHeight(c->CBItem.R) / 2), RGB(12, 34, 56));

    // Escape in the dialog a list box opened leaves its entry alone.
    auto* l = Place(new TkxSkinColorListBox(Form), 10, 40, 150, 150);
    l->SetExStyle(TkxColorBoxStyle{kxcbCustomColor, kxcbStandardColors});
    l->SetSelected(RGB(1, 2, 3));
    int listClicks = 0;
    l->OnListBoxClick = [&](TObject*) { ++listClicks; };
    const TRect r = l->ItemRect(0);
    const TPoint p = OnScreen(l, l->ListBox->Left() + r.Left + 40, l->ListBox->Top() + r.Top + 5);
    // The double click may raise click events of its own before the dialog is up. The count is
    // therefore taken while the dialog is open and compared after Escape; -1 marks that it was not
    // taken.
    int clicksWhileOpen = -1;
    RunModal<int>(
        [p] {
            DoubleClick(p.X, p.Y);
            return 0;
        },
        OpenColorDialog,
        [&] {
            clicksWhileOpen = listClicks;
            KeyDown(VK_ESCAPE);
            KeyUp(VK_ESCAPE);
        });
    EXPECT_EQ(OpenColorDialog(), nullptr);
    EXPECT_EQ(l->GetColor(0), RGB(1, 2, 3));
    EXPECT_EQ(l->ItemIndex(), 0);
    EXPECT_EQ(listClicks, clicksWhileOpen) << "a cancelled pick fires nothing";
}

TEST_F(SkinColorBox, SwatchesAreInsetByOneInTheComboAndTwoInTheList) {
    auto* c = Place(new TkxSkinColorComboBox(Form), 10, 10, 150, 20);
    auto* l = Place(new TkxSkinColorListBox(Form), 10, 40, 150, 150);
    const Integer red = c->Items()->IndexOf("clRed");
    // The same index is used to draw in both boxes, so it has to mean clRed in both.
    ASSERT_EQ(l->Items()->IndexOf("clRed"), red);
    // With names the swatch is a square at the left of the 20 pixel high item: 18 x 18 at an inset
    // of 1, 16 x 16 at an inset of 2. Without names it fills the item's width less the inset on
    // both sides, as in 1 to 99.
    struct Case {
        bool List, ShowNames;
        TRect Swatch;
    } cases[] = {
        {false, true, Rect(1, 1, 19, 19)},
        {true, true, Rect(2, 2, 18, 18)},
        {false, false, Rect(1, 1, 99, 19)},
        {true, false, Rect(2, 2, 98, 18)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.List * 2 + k.ShowNames);
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(100, 20);
        // The white ground contains no swatch red, so a red pixel can come from nothing but the
        // drawing under test.
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 100, 20));
        if (k.List) {
            l->SetShowNames(k.ShowNames);
            l->DrawColorItem(b.Canvas(), red, Rect(0, 0, 100, 20));
        } else {
            c->SetShowNames(k.ShowNames);
            c->DrawColorItem(b.Canvas(), red, Rect(0, 0, 100, 20));
        }
        for (Integer y = 0; y < 20; ++y)
            for (Integer x = 0; x < k.Swatch.Right + 2 && x < 100; ++x) {
                // The rectangle is half open, so column 19 of a swatch ending at 19 must already
                // not be red. The scan goes two columns past the right edge, enough to catch a
                // swatch that is too wide.
                const bool in = x >= k.Swatch.Left && x < k.Swatch.Right && y >= k.Swatch.Top && y < k.Swatch.Bottom;
                const COLORREF px = b.Canvas()->Pixels(x, y);
                if (in) ASSERT_EQ(px, RGB(255, 0, 0)) << x << "," << y;
                else ASSERT_NE(px, RGB(255, 0, 0)) << x << "," << y;
            }
    }
}

TEST_F(SkinColorBox, ReSkinningKeepsTheListAndTheSelection) {
    TkxSkinData* first = NewSkin(Form);
    TkxSkinData* second = NewSkin(Form);
    auto* c = Place(new TkxSkinColorComboBox(Form), 10, 10, 150, 20);
    c->SetSelected(clTeal);
    const Integer n = c->Items()->Count();
    // The last round removes the skin and returns to the built-in look. The cast gives the null
    // pointer the same type as the other two elements, which the braced list needs.
    for (TkxSkinData* sd : {first, second, static_cast<TkxSkinData*>(nullptr)}) {
        c->SetSkinData(sd);
        PumpUntilIdle();
        EXPECT_EQ(c->Items()->Count(), n);
        EXPECT_EQ(c->Selected(), clTeal);
    }
}

} // namespace
} // namespace kx::test
