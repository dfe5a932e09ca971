// The gallery's two lists with the mouse: an item of the single-selection
// list dragged onto the multiple-selection list is added there, where it is
// dropped; dropped anywhere else, nothing changes.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/StdCtrlsLists.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoListDrag : public GalleryFixture {
protected:
    DemoListDrag() { page_ = gpPlatform; }
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height); }
    static TListBox* List(TGalleryForm* form, const char* name) {
        auto* l = dynamic_cast<TListBox*>(form->Find(name));
        EXPECT_NE(l, nullptr) << name;
        return l;
    }
    static TPoint ItemPoint(TListBox* list, Integer i) {
        const TRect r = list->ItemRect(i);
        return list->ClientToScreen({r.Left + 10, (r.Top + r.Bottom) / 2});
    }
    static std::vector<String> Items(TListBox* list) {
        std::vector<String> v;
        for (Integer i = 0; i < list->Count(); ++i) v.push_back(list->Items()->Strings(i));
        return v;
    }
    static std::vector<Integer> SelectedOf(TListBox* list) {
        std::vector<Integer> v;
        for (Integer i = 0; i < list->Count(); ++i)
            if (list->Selected(i)) v.push_back(i);
        return v;
    }
};

TEST_F(DemoListDrag, AnItemDraggedOntoTheMultipleListIsAddedWhereItDrops) {
    TGalleryForm* form = OpenWhole();
    TListBox* single = List(form, "ListSingle");
    TListBox* multi = List(form, "ListMulti");
    ASSERT_TRUE(single && multi);
    const std::vector<String> singleBefore = Items(single);
    std::vector<String> expected = Items(multi);
    ASSERT_EQ(SelectedOf(multi), (std::vector<Integer>{1, 2, 5}));

    // Press on "February", over an edit (refused), then onto the second item
    // of the lower list.
    const TPoint from = ItemPoint(single, 1);
    const TPoint edit = Centre(ScreenRectOf(form, "EditPlain"));
    const TPoint onto = ItemPoint(multi, 1);
    Move(from.X, from.Y);
    Press();
    EXPECT_EQ(single->ItemIndex(), 1); // the press selects before the drag starts
    Move(from.X, from.Y + 8);
    Move(edit.X, edit.Y);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crNo));
    Move(onto.X, onto.Y);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crDrag));
    EXPECT_TRUE(single->Dragging());
    Release();
    EXPECT_FALSE(single->Dragging());

    expected.insert(expected.begin() + 1, "February");
    EXPECT_EQ(Items(multi), expected);
    EXPECT_EQ(Items(single), singleBefore);
    // The selection stays with its items.
    EXPECT_EQ(SelectedOf(multi), (std::vector<Integer>{2, 3, 6}));

    // Dropped on the edit, or back on its own list: nothing is added.
    Advance(1000);
    const TPoint march = ItemPoint(single, 2);
    Drag(march, edit, 4);
    Advance(1000);
    Drag(march, ItemPoint(single, 5), 4);
    EXPECT_EQ(Items(multi), expected);
    EXPECT_EQ(single->ItemIndex(), 2);
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
} // namespace kx::test
