// The MRU combo box's moves and the image combo box's items: strings kept
// in step with the collection, indents and which image each item shows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/RangeTestSupport.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Shared helpers for both combo boxes. String lists are compared as whole vectors, so order and
// count are checked together, and images are recognised by pure colours that can be searched for
// in a drawn item.
class SkinMRUComboBox : public RangeFixture {
protected:
    static std::vector<String> Strings(TStrings* s) {
        std::vector<String> v;
        for (Integer i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
        return v;
    }
    // Three 16 x 16 images, solid red, green and blue.
    static std::unique_ptr<TCustomImageList> Images() {
        auto l = std::make_unique<TCustomImageList>(16, 16);
        for (TColor c : {TColor(RGB(255, 0, 0)), TColor(RGB(0, 255, 0)), TColor(RGB(0, 0, 255))}) {
            TBitmap b;
            b.SetPixelFormat(pf32bit);
            b.SetSize(16, 16);
            b.Canvas()->Brush()->SetColor(c);
            b.Canvas()->FillRect(Rect(0, 0, 16, 16));
            l->Add(&b, nullptr);
        }
        return l;
    }
    // The item drawn by Draw into a white 100 x 20 bitmap: the first column
    // of image colour and the colour found there.
    template <class F>
    static std::pair<Integer, COLORREF> FirstImageColumn(F Draw) {
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(100, 20);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 100, 20));
        Draw(b.Canvas(), Rect(0, 0, 100, 20));
        // Row 10 crosses a 16-pixel image in a 20-pixel item whether it sits at the top or in the
        // middle. Only the three exact image colours count, so black text or its smoothed edges
        // are passed over. Without a hit the column is -1, which no real image can give.
        for (Integer x = 0; x < 100; ++x) {
            const COLORREF c = b.Canvas()->Pixels(x, 10);
            if (c == RGB(255, 0, 0) || c == RGB(0, 255, 0) || c == RGB(0, 0, 255)) return {x, c};
        }
        return {-1, 0};
    }
};

TEST_F(SkinMRUComboBox, TheNewestTextIsAlwaysFirstAndNothingIsRemoved) {
    auto* c = Place(new TkxSkinMRUComboBox(Form), 10, 10, 120, 20);
    for (const char* s : {"first", "second", "third"}) c->Items()->Add(s);
    // The steps build on each other, starting from first, second, third. A known text moves to the
    // front, from index 1 or from the very end, and the others keep their order; the same text
    // twice in a row changes nothing; a new one makes the list longer.
    struct Step {
        const char* Add;
        std::vector<String> After;
    } steps[] = {
        {"second", {"second", "first", "third"}},
        {"second", {"second", "first", "third"}},
        {"", {"second", "first", "third"}},
        {"fourth", {"fourth", "second", "first", "third"}},
        {"third", {"third", "fourth", "second", "first"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Add);
        c->AddMRUItem(s.Add);
        EXPECT_EQ(Strings(c->Items()), s.After);
    }
}

TEST_F(SkinMRUComboBox, TheImageCombosStringsFollowTheCollectionAndLoadItemsRepairsThem) {
    auto* c = Place(new TkxSkinComboBoxEx(Form), 10, 10, 120, 20);
    TkxComboExItems* items = c->ItemsEx();
    for (const char* s : {"a", "b", "c"}) items->Add()->SetCaption(s);
    EXPECT_EQ(Strings(c->Items()), (std::vector<String>{"a", "b", "c"}));
    items->Insert(1)->SetCaption("x");
    EXPECT_EQ(Strings(c->Items()), (std::vector<String>{"a", "x", "b", "c"}));
    items->Delete(0);
    EXPECT_EQ(Strings(c->Items()), (std::vector<String>{"x", "b", "c"}));
    // A move writes only the string at the new index.
    items->Items(0)->SetIndex(2);
    EXPECT_EQ(Strings(c->Items()), (std::vector<String>{"x", "b", "x"}));
    c->LoadItems();
    EXPECT_EQ(Strings(c->Items()), (std::vector<String>{"b", "c", "x"}));
    items->Clear();
    EXPECT_EQ(c->Items()->Count(), 0);
}

TEST_F(SkinMRUComboBox, IndentsAreHalfAnImageWidthOrTenPixelsAStep) {
    auto* c = Place(new TkxSkinComboBoxEx(Form), 10, 10, 120, 20);
    auto* item = c->ItemsEx()->Add();
    item->SetCaption("a");
    item->SetImageIndex(0);
    // Half of a 16-pixel image is 8, so indent 2 gives 16 and 3 gives 24, while without images 2
    // steps give 20. The indent -1 counts as none in both modes.
    struct Case {
        Integer Indent;
        bool WithImages;
        Integer Expected;
    } cases[] = {{-1, true, 0}, {0, true, 0}, {2, true, 16}, {3, true, 24}, {2, false, 20}, {-1, false, 0}};
    auto images = Images();
    for (const Case& k : cases) {
        // The number names the case in a failure message: 21 is indent 2 with images, 20 the same
        // without.
        SCOPED_TRACE(k.Indent * 10 + k.WithImages);
        item->SetIndent(k.Indent);
        c->SetImages(k.WithImages ? images.get() : nullptr);
        EXPECT_EQ(c->ItemIndent(0), k.Expected);
        // Without images there is no coloured column to find, so those cases rest on ItemIndent
        // alone.
        if (k.WithImages) {
            EXPECT_EQ(FirstImageColumn([&](TCanvas* C, const TRect& R) { c->DrawItem(C, 0, R); }).first, k.Expected);
        }
    }
    // The images are freed at the end of this function while the combo lives on with the form, so
    // it has to let go of them first.
    c->SetImages(nullptr);
}

TEST_F(SkinMRUComboBox, TheCurrentItemShowsItsSelectedImageAndAnItemWithoutImageShowsNoneInTheList) {
    auto images = Images();
    auto* c = Place(new TkxSkinComboBoxEx(Form), 10, 10, 120, 20);
    c->SetImages(images.get());
    auto* withImage = c->ItemsEx()->Add();
    withImage->SetCaption("a");
    withImage->SetImageIndex(0);
    withImage->SetSelectedImageIndex(1);
    auto* without = c->ItemsEx()->Add();
    without->SetCaption("b");
    without->SetSelectedImageIndex(2);
    // Two ways of drawing the same item: list is a row of the dropped-down list, face is the
    // closed box. They follow different rules for the image, as the checks below show.
    auto list = [&](Integer i) {
        return FirstImageColumn([&](TCanvas* C, const TRect& R) { c->DrawItem(C, i, R); });
    };
    auto face = [&](Integer i) {
        return FirstImageColumn([&](TCanvas* C, const TRect& R) { c->ComboDrawItem(C, i, R); });
    };
    EXPECT_EQ(list(0).second, RGB(255, 0, 0));
    c->SetItemIndex(0);
    EXPECT_EQ(list(0).second, RGB(0, 255, 0));
    // The face shows the selected image and starts it 2 pixels in, whereas an item in the list
    // without an indent starts at 0.
    EXPECT_EQ(face(0), std::make_pair(Integer(2), COLORREF(RGB(0, 255, 0))));
    c->SetItemIndex(1);
    // Item 1 has a selected image but no normal one. In the list it shows none even while it is
    // current; the face shows the selected one, blue. Item 0 is no longer current and is back to
    // red.
    EXPECT_EQ(list(1).first, -1);
    EXPECT_EQ(face(1).second, RGB(0, 0, 255));
    EXPECT_EQ(list(0).second, RGB(255, 0, 0));
    c->SetImages(nullptr);
}

TEST_F(SkinMRUComboBox, AnImageComboComesBackFromItsFormFileWithStringsRebuilt) {
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("ExForm");
        auto* c = new TkxSkinComboBoxEx(form);
        c->SetName("Places");
        c->SetParent(form);
        // Captions go into the collection only. That the strings are there after loading shows
        // that they are rebuilt from it.
        for (const char* s : {"home", "work"}) c->ItemsEx()->Add()->SetCaption(s);
        c->ItemsEx()->Items(1)->SetIndent(2);
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* c = dynamic_cast<TkxSkinComboBoxEx*>(back->FindComponent("Places"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ItemsEx()->Count(), 2);
    EXPECT_EQ(c->ItemsEx()->Items(1)->Indent(), 2);
    EXPECT_EQ(Strings(c->Items()), (std::vector<String>{"home", "work"}));
    delete back;
}

} // namespace
} // namespace kx::test
