/*
 * Checks the buttons that pick a gradient, brush, pen style, pen width or shadow from a grid of
 * pictures. One table-driven test builds each picker and checks its pictures, items and columns;
 * the others look at the shadow picker's command rows, the painted face and the passing on of the
 * skin. The button, its item list and its drop-down menu work on one shared picture list, and the
 * chosen index decides what the face shows.
 */
#include "controls/RangeTestSupport.h"

#include <functional>

#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

class GraphicButtons : public RangeFixture {
protected:
    // Counts the pixels inside C that differ between two snapshots of the screen. Both must be
    // taken while C has the same place and size.
    static Integer Differ(const TSnapshot& A, const TSnapshot& B, TControl* C) {
        Integer n = 0;
        for (Integer y = 0; y < C->Height(); ++y)
            for (Integer x = 0; x < C->Width(); ++x)
                n += A.ColorAt(kFormX + C->Left() + x, kFormY + C->Top() + y) !=
                     B.ColorAt(kFormX + C->Left() + x, kFormY + C->Top() + y);
        return n;
    }
};

TEST_F(GraphicButtons, EachPickerHasItsPicturesItemsAndColumns) {
    struct Case {
        const char* Name;
        // A factory instead of a ready object, so that a picker exists only while its own case
        // runs.
        std::function<TkxSkinGraphicButton*(TComponent*)> Make;
        Integer Images, W, H, Items, Columns;
        std::vector<String> Texts; // hints or captions, in item order
    } cases[] = {
        {"gradient", [](TComponent* o) { return new TkxSkinGradientStyleButton(o); }, 6, 40, 16, 6, 2,
         {"HorizotalIn", "HorizotalOut", "HorizotalInOut", "VerticalIn", "VerticalOut", "VerticalInOut"}},
        {"brush", [](TComponent* o) { return new TkxSkinBrushStyleButton(o); }, 8, 44, 16, 8, 2, {}},
        {"pen style", [](TComponent* o) { return new TkxSkinPenStyleButton(o); }, 5, 44, 15, 5, 1, {}},
        {"pen width", [](TComponent* o) { return new TkxSkinPenWidthButton(o); }, 12, 40, 16, 12, 2,
         {"1/4 pt", "1/2 pt", "3/4 pt", "1 pt", "1 1/4 pt", "1 1/2 pt", "1 3/4 pt", "2 pt", "2 1/2 pt", "3 pt",
          "4 pt", "6 pt"}},
        {"shadow", [](TComponent* o) { return new TkxSkinShadowStyleButton(o); }, 21, 20, 20, 22, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxSkinGraphicButton* b = c.Make(Form);
        EXPECT_EQ(b->Width(), 65);
        EXPECT_EQ(b->GraphicImages()->Count(), c.Images);
        EXPECT_EQ(b->GraphicImages()->Width(), c.W);
        EXPECT_EQ(b->GraphicImages()->Height(), c.H);
        ASSERT_EQ(b->GraphicItems()->Count(), c.Items);
        EXPECT_EQ(b->GraphicMenu()->ColumnsCount(), c.Columns);
        EXPECT_EQ(b->ItemIndex(), 0);
        // Compares pointers: the menu has to use the button's own list, not a copy of it.
        EXPECT_EQ(b->GraphicMenu()->Images(), b->GraphicImages());
        for (size_t i = 0; i < c.Texts.size(); ++i) {
            TkxImagesMenuItem* it = b->GraphicItems()->GetItem(static_cast<Integer>(i));
            // Some pickers carry their text as a hint and others as a caption, so the hint is
            // taken first and the caption where there is none.
            EXPECT_EQ(it->Hint().empty() ? it->Caption() : it->Hint(), c.Texts[i]) << i;
        }
        delete b;
    }
}

TEST_F(GraphicButtons, TheShadowPickersRowsAreCommandRows) {
    auto* b = new TkxSkinShadowStyleButton(Form);
    TkxImagesMenuItem* first = b->GraphicItems()->GetItem(0);
    TkxImagesMenuItem* last = b->GraphicItems()->GetItem(21);
    EXPECT_TRUE(first->Button());
    EXPECT_EQ(first->Caption(), "No shadow");
    EXPECT_EQ(first->ImageIndex(), -1);
    EXPECT_TRUE(last->Button());
    EXPECT_EQ(last->Caption(), "More settings");
    EXPECT_EQ(last->ImageIndex(), 20);
    // The first row has no picture, so the rows after it are shifted by one: item 1 shows picture
    // 0 and item 20 shows picture 19. That is how 21 pictures serve 22 items.
    for (Integer i = 1; i <= 20; ++i) EXPECT_EQ(b->GraphicItems()->GetItem(i)->ImageIndex(), i - 1);
}

TEST_F(GraphicButtons, TheFaceShowsTheChosenPictureAndSettingItFromCodeFiresNothing) {
    auto* b = Place(new TkxSkinPenStyleButton(Form), 10, 10, 65, 24);
    int events = 0;
    // Both menu events feed one counter, so a report through either would show when the index is
    // set from code.
    b->GraphicMenu()->OnChange = [&](TObject*) { ++events; };
    b->GraphicMenu()->OnItemClick = [&](TObject*) { ++events; };
    PumpUntilIdle();
    ASSERT_NE(b->GetSelectedItem(), nullptr);
    EXPECT_EQ(b->GetSelectedItem()->ImageIndex(), 0);
    const TSnapshot solid = SnapshotScreen();
    b->SetItemIndex(3);
    PumpUntilIdle();
    const TSnapshot dotted = SnapshotScreen();
    EXPECT_GT(Differ(solid, dotted, b), 0);
    EXPECT_EQ(b->GetSelectedItem()->ImageIndex(), 3);
    EXPECT_EQ(events, 0);
    // Past the items no item is selected, and the face still paints.
    b->SetItemIndex(99);
    // An index past the end is accepted and gives a null item, so callers have to check before
    // using it.
    EXPECT_EQ(b->GetSelectedItem(), nullptr);
    PumpUntilIdle();
}

TEST_F(GraphicButtons, TheGridFollowsTheButtonsSkinOnlyWhenLoaded) {
    auto* b = new TkxSkinBrushStyleButton(Form);
    auto* sd = new TkxSkinData(Form);
    b->SetSkinData(sd);
    // Setting the skin on the button alone does not reach the menu; Loaded hands it on. Code that
    // builds a picker by hand has to call Loaded after setting the skin, as done here.
    EXPECT_EQ(b->GraphicMenu()->SkinData(), nullptr);
    b->Loaded();
    EXPECT_EQ(b->GraphicMenu()->SkinData(), sd);
}

} // namespace
} // namespace kx::test
