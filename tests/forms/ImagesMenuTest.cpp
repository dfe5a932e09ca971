/*
 * Checks the images menu as a plain component, without opening its window: initial values, range
 * checks, selection, item copying, links to other components and the round trip through text. Each
 * test gets its menus from NewMenu, which hangs them on the fixture's Owner. Tests may delete a
 * menu early; what is left goes with Owner, before the application fixture is torn down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/testing/AppFixture.h"
#include "hint/SkinHint.h"
#include "menus/SkinMenus.h"

namespace kx::test {
namespace {

class ImagesMenu : public TAppFixture {
protected:
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown has run, so without this reset
        // the remaining menus would outlive what the base class takes down.
        Owner.reset();
        TAppFixture::TearDown();
    }
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);

    // Item i gets the caption "item i" and image index i, so a test can tell from its values which
    // item it holds. The menu belongs to Owner, so callers need not delete it.
    TkxSkinImagesMenu* NewMenu(Integer items) {
        auto* m = new TkxSkinImagesMenu(Owner.get());
        for (Integer i = 0; i < items; ++i) {
            TkxImagesMenuItem* it = m->ImagesItems()->Add();
            it->SetCaption("item " + std::to_string(i));
            it->SetImageIndex(i);
        }
        return m;
    }
};

TEST_F(ImagesMenu, ANewMenuAndItemHoldTheirInitialValues) {
    TkxSkinImagesMenu* m = NewMenu(0);
    EXPECT_EQ(m->Images(), nullptr);
    EXPECT_EQ(m->SkinHint(), nullptr);
    EXPECT_EQ(m->SkinData(), nullptr);
    EXPECT_TRUE(m->ShowHints());
    EXPECT_EQ(m->ImagesItems()->Count(), 0);
    EXPECT_EQ(m->ItemIndex(), -1);
    EXPECT_TRUE(m->UseSkinFont());
    EXPECT_EQ(m->DefaultFont()->Name(), "Tahoma");
    EXPECT_EQ(m->DefaultFont()->Height(), 13);
    EXPECT_TRUE(m->DefaultFont()->Style().Empty());
    EXPECT_EQ(m->ColumnsCount(), 1);
    EXPECT_TRUE(m->ShowSelectedItem());
    EXPECT_FALSE(m->AlphaBlend());
    EXPECT_FALSE(m->AlphaBlendAnimation());
    EXPECT_EQ(m->AlphaBlendValue(), 200);
    EXPECT_EQ(m->SelectedItem(), nullptr);
    // The items name the menu as their owner.
    EXPECT_EQ(m->ImagesItems()->GetOwner(), m);
    EXPECT_EQ(m->ImagesItems()->ImagesMenu(), m);

    TkxImagesMenuItem* it = m->ImagesItems()->Add();
    EXPECT_FALSE(it->Button());
    EXPECT_FALSE(it->Header());
    EXPECT_EQ(it->Caption(), "");
    EXPECT_EQ(it->Hint(), "");
    EXPECT_EQ(it->ImageIndex(), -1);
    EXPECT_FALSE(it->OnClick);
    EXPECT_EQ(it->ItemRect, TRect{});
    EXPECT_EQ(it->Collection(), m->ImagesItems());
}

TEST_F(ImagesMenu, ColumnsCountTakesOnlyOneToFifty) {
    TkxSkinImagesMenu* m = NewMenu(0);
    struct Case {
        Integer Set, Want;
    } cases[] = {{8, 8}, {0, 8}, {51, 8}, {-3, 8}, {50, 50}, {1, 1}, {1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Set);
        m->SetColumnsCount(c.Set);
        EXPECT_EQ(m->ColumnsCount(), c.Want);
    }
}

TEST_F(ImagesMenu, SelectedItemIsTheItemAtItemIndexOrNone) {
    TkxSkinImagesMenu* m = NewMenu(3);
    // With three items only 0 to 2 select something; 3 is the first index past the end.
    struct Case {
        Integer Index;
        Integer Want; // -1: none
    } cases[] = {{-1, -1}, {0, 0}, {2, 2}, {3, -1}, {-2, -1}, {1, 1}, {100, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        m->SetItemIndex(c.Index);
        EXPECT_EQ(m->ItemIndex(), c.Index); // stored as given
        TkxImagesMenuItem* want = c.Want < 0 ? nullptr : m->ImagesItems()->Items(c.Want);
        EXPECT_EQ(m->GetSelectedItem(), want);
        EXPECT_EQ(m->SelectedItem(), want);
    }
    // Items deleted under the index leave no selection.
    m->SetItemIndex(2);
    // The index is still 2 but only items 0 and 1 remain, so the lookup must find none rather than
    // return the deleted item.
    m->ImagesItems()->Delete(2);
    EXPECT_EQ(m->SelectedItem(), nullptr);
}

TEST_F(ImagesMenu, SettingTheItemsCopiesThemAndTheirEvents) {
    TkxSkinImagesMenu* from = NewMenu(2);
    int clicks = 0;
    TkxImagesMenuItem* a = from->ImagesItems()->Items(0);
    a->SetButton(true);
    a->SetHint("the hint");
    // The handler refers to a local counter, while the menus live until TearDown, so it may be
    // called only within this test.
    a->OnClick = [&](TObject*) { ++clicks; };
    from->ImagesItems()->Items(1)->SetHeader(true);

    // Five items against the source's two: the assignment has to remove the old ones, not just
    // overwrite or append.
    TkxSkinImagesMenu* to = NewMenu(5);
    to->SetImagesItems(from->ImagesItems());
    ASSERT_EQ(to->ImagesItems()->Count(), 2);
    EXPECT_EQ(to->ImagesItems()->GetOwner(), to);
    for (Integer i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TkxImagesMenuItem* s = from->ImagesItems()->Items(i);
        TkxImagesMenuItem* d = to->ImagesItems()->Items(i);
        EXPECT_NE(s, d);
        EXPECT_EQ(d->Collection(), to->ImagesItems());
        EXPECT_EQ(d->Button(), s->Button());
        EXPECT_EQ(d->Header(), s->Header());
        EXPECT_EQ(d->Caption(), s->Caption());
        EXPECT_EQ(d->Hint(), s->Hint());
        EXPECT_EQ(d->ImageIndex(), s->ImageIndex());
    }
    // Stops the test here if the event was not copied, before the next line calls it.
    ASSERT_TRUE(to->ImagesItems()->Items(0)->OnClick);
    to->ImagesItems()->Items(0)->OnClick(to);
    EXPECT_EQ(clicks, 1);
    // A copy, not a share: changing the source leaves the copy alone.
    a->SetCaption("changed");
    // This frees the source's items, so the pointer a must not be used from here on.
    from->ImagesItems()->Clear();
    EXPECT_EQ(to->ImagesItems()->Items(0)->Caption(), "item 0");
}

TEST_F(ImagesMenu, FreedLinksAreDropped) {
    // Links to components of the same owner and of another (or none).
    for (bool sameOwner : {true, false}) {
        SCOPED_TRACE(sameOwner);
        TComponent other(nullptr);
        // In the VCL's component model an owner passes a removal on to its other components, while
        // a link across owners needs a free notification of its own. The two passes cover both
        // routes.
        TComponent* linkOwner = sameOwner ? Owner.get() : &other;
        TkxSkinImagesMenu* m = NewMenu(1);
        auto* images = new TCustomImageList(linkOwner);
        auto* skin = new TkxSkinData(linkOwner);
        auto* hint = new TkxSkinHint(linkOwner);
        m->SetImages(images);
        m->SetSkinData(skin);
        m->SetSkinHint(hint);
        EXPECT_EQ(m->Images(), images);
        // The links are freed one at a time, to show that each removal clears its own link and
        // leaves the next one standing.
        delete images;
        EXPECT_EQ(m->Images(), nullptr);
        EXPECT_EQ(m->SkinData(), skin);
        delete skin;
        EXPECT_EQ(m->SkinData(), nullptr);
        EXPECT_EQ(m->SkinHint(), hint);
        delete hint;
        EXPECT_EQ(m->SkinHint(), nullptr);
        delete m;
    }
}

TEST_F(ImagesMenu, ALinkReplacedOrAMenuFreedFirstLeavesNoDanglingNotice) {
    // Declared before the smart pointers and so destroyed after them: each list or hint leaves its
    // owner first and is not freed twice.
    TComponent other(nullptr);
    auto first = std::make_unique<TCustomImageList>(&other);
    auto second = std::make_unique<TCustomImageList>(&other);
    TkxSkinImagesMenu* m = NewMenu(0);
    m->SetImages(first.get());
    m->SetImages(second.get());
    first.reset(); // no longer linked: nothing to drop
    EXPECT_EQ(m->Images(), second.get());
    // So with the hint link: the replaced hint's going changes nothing, the
    // linked one's is heard.
    auto firstHint = std::make_unique<TkxSkinHint>(&other);
    auto secondHint = std::make_unique<TkxSkinHint>(&other);
    m->SetSkinHint(firstHint.get());
    m->SetSkinHint(secondHint.get());
    firstHint.reset();
    EXPECT_EQ(m->SkinHint(), secondHint.get());
    secondHint.reset();
    EXPECT_EQ(m->SkinHint(), nullptr);
    m->SetImages(nullptr);
    second.reset();
    // A menu freed before its links tells them nothing afterwards.
    auto third = std::make_unique<TCustomImageList>(&other);
    m->SetImages(third.get());
    delete m;
    // There is nothing to compare here; the step passes if freeing the list does not reach into
    // the deleted menu.
    third.reset();
}

TEST_F(ImagesMenu, TheMenuStreamsItsItemsAndChangedValues) {
    TkxSkinImagesMenu* m = NewMenu(2);
    m->SetName("Grid");
    m->SetColumnsCount(6);
    m->SetShowHints(false);
    m->SetAlphaBlendValue(90);
    m->ImagesItems()->Items(1)->SetButton(true);
    const String text = ComponentToText(m);
    EXPECT_NE(text.find("ColumnsCount = 6"), String::npos) << text;
    EXPECT_EQ(text.find("ShowSelectedItem"), String::npos) << text; // at its default

    // A fresh menu starts with 1 column, hints on and a blend value of 200, so 6, false and 90 can
    // only have come from the text.
    TkxSkinImagesMenu back(nullptr);
    TextToComponent(text, &back);
    EXPECT_EQ(back.ColumnsCount(), 6);
    EXPECT_FALSE(back.ShowHints());
    EXPECT_EQ(back.AlphaBlendValue(), 90);
    ASSERT_EQ(back.ImagesItems()->Count(), 2);
    EXPECT_EQ(back.ImagesItems()->Items(0)->Caption(), "item 0");
    EXPECT_EQ(back.ImagesItems()->Items(1)->ImageIndex(), 1);
    EXPECT_TRUE(back.ImagesItems()->Items(1)->Button());
    // An item's initial image index is -1, so 0 must be written out; if it were skipped as a
    // default, -1 would come back.
    EXPECT_EQ(back.ImagesItems()->Items(0)->ImageIndex(), 0);
}

} // namespace
} // namespace kx::test
