/*
 * Checks where a form puts its children under alignment, anchors, size constraints, margins and
 * scrolling. A typical test builds a 200 x 100 form, adds windowless TBlock or windowed TPanelBox
 * children, changes the form's size, and compares BoundsRect with rectangles worked out by hand.
 * Larger tests run tables of cases, with a fresh form for each case so that no child or anchor
 * distance carries over. Most comparisons follow the resize directly, so placement has to be
 * finished when SetBounds, SetAlign or SetVisible returns; PumpUntilIdle is called where windows
 * and their messages take part.
 */
#include <functional>

#include "ControlsTestSupport.h"

namespace kx::test {
namespace {

class Layout : public ControlsFixture {};

// One child of an alignment case. The table fills the fields by position, so their order matters,
// and rows may leave out the last two. Of Bounds, an aligned child keeps its thickness: alTop with
// {5, 5, 50, 25} is 20 high and becomes {0, 0, 200, 20}.
struct TChildSpec {
    TAlign Align;
    TRect Bounds;    // before alignment
    TRect Expected;  // after
    // Zero means no limit: it is passed to SetMaxWidth for each child, and rows without a value
    // still fill the full width.
    Integer MaxWidth = 0;
    bool WithMargins = false; // 3 pixels on every side
};

// Children are listed in creation order, which often differs from the placing order. In the case
// with all five, the client is made first yet gets what the others leave: 200 x 100 less 20 at the
// top, 10 at the bottom, 30 at the left and 40 at the right is {30, 20, 160, 90}. Margins count as
// used space: a 20 high top bar with margins takes 26, so the next one starts at 26.
TEST_F(Layout, AlignmentTable) {
    struct Case {
        const char* Name;
        std::vector<TChildSpec> Children;
    };
    // The client area is 200 x 100.
    const Case cases[] = {
        {"top", {{alTop, {5, 5, 50, 25}, {0, 0, 200, 20}}}},
        {"bottom", {{alBottom, {5, 5, 50, 15}, {0, 90, 200, 100}}}},
        {"left", {{alLeft, {5, 5, 35, 25}, {0, 0, 30, 100}}}},
        {"right", {{alRight, {5, 5, 35, 25}, {170, 0, 200, 100}}}},
        {"client", {{alClient, {5, 5, 35, 25}, {0, 0, 200, 100}}}},
        {"none", {{alNone, {5, 5, 35, 25}, {5, 5, 35, 25}}}},
        {"custom", {{alCustom, {7, 8, 37, 28}, {7, 8, 37, 28}}}},
        {"all five: top and bottom take the width, then left and right, then the client the rest",
         {{alClient, {0, 0, 10, 10}, {30, 20, 160, 90}},
          {alRight, {0, 0, 40, 10}, {160, 20, 200, 90}},
          {alLeft, {0, 0, 30, 10}, {0, 20, 30, 90}},
          {alBottom, {0, 0, 10, 10}, {0, 90, 200, 100}},
          {alTop, {0, 0, 10, 20}, {0, 0, 200, 20}}}},
        {"two tops stack in the order of their tops",
         {{alTop, {0, 50, 10, 60}, {0, 15, 200, 25}}, {alTop, {0, 0, 10, 15}, {0, 0, 200, 15}}}},
        {"two bottoms: the lower one goes to the bottom",
         {{alBottom, {0, 80, 10, 100}, {0, 80, 200, 100}}, {alBottom, {0, 10, 10, 20}, {0, 70, 200, 80}}}},
        {"two lefts and two rights",
         {{alLeft, {50, 0, 60, 10}, {20, 0, 30, 100}},
          {alLeft, {0, 0, 20, 10}, {0, 0, 20, 100}},
          {alRight, {100, 0, 110, 10}, {180, 0, 190, 100}},
          {alRight, {150, 0, 160, 10}, {190, 0, 200, 100}}}},
        {"a client narrowed by its constraints leaves the space to its right",
         {{alClient, {0, 0, 10, 10}, {0, 0, 50, 100}, 50}}},
        {"margins keep space around aligned controls",
         {{alTop, {0, 0, 10, 20}, {3, 3, 197, 23}, 0, true},
          {alTop, {0, 30, 10, 40}, {0, 26, 200, 36}},
          {alLeft, {0, 0, 30, 10}, {3, 39, 33, 97}, 0, true},
          {alClient, {0, 0, 10, 10}, {39, 39, 197, 97}, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm({0, 0, 200, 100});
        std::vector<TControl*> made;
        // Alignment is held back until all children stand at their starting bounds. The stacking
        // cases depend on those: of the two tops, the first one made starts at 50 and must end
        // below the one that starts at 0. Aligned at once, it would already have moved to 0 before
        // the second existed.
        form->DisableAlign();
        for (const TChildSpec& spec : c.Children) {
            auto* block = new TBlock(form, form, spec.Bounds, RGB(1, 2, 3));
            block->Constraints()->SetMaxWidth(spec.MaxWidth);
            block->SetAlignWithMargins(spec.WithMargins);
            block->SetAlign(spec.Align);
            made.push_back(block);
        }
        // Runs the postponed alignment once over the complete set; the checks below rely on it
        // happening within this call.
        form->EnableAlign();
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(made[i]->BoundsRect(), c.Children[i].Expected);
        }
        delete form;
    }
}

// Here the children are aligned one at a time on a live form, and the windows themselves must
// follow, not just the bounds the controls report.
TEST_F(Layout, AlignedWindowedChildrenFollowTheParentSize) {
    TForm* form = NewForm({0, 0, 200, 100});
    auto* top = new TPanelBox(form, form, {0, 0, 10, 20}, RGB(1, 1, 1));
    auto* client = new TPanelBox(form, form, {0, 0, 10, 10}, RGB(2, 2, 2));
    top->SetAlign(alTop);
    client->SetAlign(alClient);
    form->SetBounds(0, 0, 300, 150);
    PumpUntilIdle();
    EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 300, 20));
    EXPECT_EQ(client->BoundsRect(), TRect(0, 20, 300, 150));
    RECT r;
    // GetWindowRect gives screen coordinates. They match the parent's coordinates here because the
    // form sits at the screen's origin; a form placed elsewhere would need the rectangle mapped
    // first.
    GetWindowRect(client->Handle(), &r);
    EXPECT_EQ(r, TRect(0, 20, 300, 150));

    // Hiding one gives its space to the others.
    top->SetVisible(false);
    EXPECT_EQ(client->BoundsRect(), TRect(0, 0, 300, 150));
}

// The form grows by 100 across and 60 down. An edge anchored to the right or bottom moves by that
// amount, so {20, 10, 60, 30} anchored right becomes {120, 10, 160, 30}; with both sides anchored
// the control stretches to {20, 10, 160, 30}. With neither side, the centre scales: 40 becomes 60,
// and half the width, 20, on each side gives 40 to 80.
TEST_F(Layout, AnchorsOnParentResize) {
    struct Case {
        TAnchors Anchors;
        TRect Expected; // after the parent grows from 200 x 100 to 300 x 160
    };
    const Case cases[] = {
        {{akLeft, akTop}, {20, 10, 60, 30}},
        {{akRight, akTop}, {120, 10, 160, 30}},
        {{akLeft, akRight, akTop}, {20, 10, 160, 30}},
        {{akLeft, akBottom}, {20, 70, 60, 90}},
        {{akLeft, akTop, akBottom}, {20, 10, 60, 90}},
        {{akLeft, akTop, akRight, akBottom}, {20, 10, 160, 90}},
        // Neither side: the centre keeps its proportional place.
        {{akTop}, {40 * 300 / 200 - 20, 10, 40 * 300 / 200 + 20, 30}},
        {{}, {40, 20 * 160 / 100 - 10, 80, 20 * 160 / 100 + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected.Left);
        TForm* form = NewForm({0, 0, 200, 100});
        auto* block = new TBlock(form, form, {20, 10, 60, 30}, RGB(1, 2, 3));
        // The windowed twin has the same bounds as the block. Overlapping does no harm, since
        // unaligned controls take no space from each other, and one expected rectangle serves
        // both.
        auto* box = new TPanelBox(form, form, {20, 10, 60, 30}, RGB(1, 2, 3));
        block->SetAnchors(c.Anchors);
        box->SetAnchors(c.Anchors);
        form->SetBounds(0, 0, 300, 160);
        EXPECT_EQ(block->BoundsRect(), c.Expected);
        EXPECT_EQ(box->BoundsRect(), c.Expected);
        // Back to the first size: back to the first place.
        form->SetBounds(0, 0, 200, 100);
        // The way back must be exact for the proportional cases too: a centre moved from 40 to 60
        // returns to 60 * 200 / 300 = 40, with no drift from rounding.
        EXPECT_EQ(block->BoundsRect(), TRect(20, 10, 60, 30));
        delete form;
    }
}

// A parent knows which of its children its alignment may move, however they
// came to be aligned or anchored, came, went or changed: after each way a
// child still moves with the parent's size as its anchors say, and one made
// still again stays.
TEST_F(Layout, AnchoredChildrenMoveHoweverTheyCameToBeAnchored) {
    struct Case {
        const char* What;
        // Given the form and a panel on it, makes the child to look at.
        std::function<TControl*(TForm*, TPanelBox*)> Make;
        TRect Expected; // after the form grows from 200 x 100 to 300 x 160
    };
    // The lambdas below capture these rectangles by reference, so they must be declared before the
    // table and outlive it. A child that ends at "at" has stayed still; one that ends at "right"
    // has kept its 140 pixels to the right edge.
    const TRect at{20, 10, 60, 30}, right{120, 10, 160, 30};
    const Case cases[] = {
        {"anchored before it had a parent",
         [&](TForm* f, TPanelBox*) {
             // Owned by the form but without a parent, so there is no width to measure the right
             // anchor against yet. SetParent has to take the distance, 200 - 60 = 140, for the
             // edge to land at 300 - 140 = 160.
             auto* b = new TBlock(f, nullptr, at, RGB(1, 2, 3));
             b->SetAnchors({akRight, akTop});
             b->SetParent(f);
             return b;
         },
         right},
        {"anchored on the parent",
         [&](TForm* f, TPanelBox*) {
             auto* b = new TBlock(f, f, at, RGB(1, 2, 3));
             b->SetAnchors({akRight, akTop});
             return b;
         },
         right},
        {"anchored, then to the left and top again",
         [&](TForm* f, TPanelBox*) {
             auto* b = new TBlock(f, f, at, RGB(1, 2, 3));
             b->SetAnchors({akRight, akTop});
             b->SetAnchors({akLeft, akTop});
             return b;
         },
         at},
        {"aligned to the right, then to none",
         [&](TForm* f, TPanelBox*) {
             auto* b = new TBlock(f, f, at, RGB(1, 2, 3));
             // Aligning moves the 40 wide block to {160, 0, 200, 100}. Going back to alNone leaves
             // it there with left and top anchors, so it stays at 160 when the form grows instead
             // of moving on to 260.
             b->SetAlign(alRight);
             b->SetAlign(alNone);
             return b;
         },
         TRect(160, 0, 200, 100)},
        {"aligned to the top, then anchored on both sides",
         [&](TForm* f, TPanelBox*) {
             auto* b = new TBlock(f, f, at, RGB(1, 2, 3));
             // The top alignment stretches the block to {0, 0, 200, 20}, and those bounds are what
             // the later anchors measure. Both side distances are then 0, which gives a width of
             // 300.
             b->SetAlign(alTop);
             b->SetAlign(alNone);
             b->SetAnchors({akLeft, akRight, akTop});
             return b;
         },
         TRect(0, 0, 300, 20)},
        {"one of two anchored ones freed",
         [&](TForm* f, TPanelBox*) {
             auto* other = new TBlock(f, f, at, RGB(1, 2, 3));
             other->SetAnchors({akRight, akTop});
             auto* b = new TPanelBox(f, f, at, RGB(1, 2, 3));
             b->SetAnchors({akRight, akTop});
             // Removing one anchored child must not make the form forget that another one still
             // has to move.
             delete other;
             return b;
         },
         right},
        // (The panel has the form's client size: the anchors were taken
        // on it.)
        {"anchored on a panel, then moved onto the form",
         [&](TForm* f, TPanelBox* p) {
             // The panel itself is not anchored and keeps its size when the form grows, so the
             // block reaches its expected place only if the form has taken over its anchors.
             auto* b = new TBlock(f, p, at, RGB(1, 2, 3));
             b->SetAnchors({akRight, akTop});
             b->SetParent(f);
             return b;
         },
         right},
        {"anchored while off the form, still again when put back",
         [&](TForm* f, TPanelBox*) {
             auto* b = new TPanelBox(f, f, at, RGB(1, 2, 3));
             b->SetAnchors({akRight, akTop});
             b->SetParent(nullptr);
             // The anchors change while there is no parent to tell, so the form must look at them
             // afresh in SetParent and not go by what it knew when the child left.
             b->SetAnchors({akLeft, akTop});
             b->SetParent(f);
             return b;
         },
         at},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TForm* form = NewForm({0, 0, 200, 100});
        auto* panel = new TPanelBox(form, form, {0, 0, 200, 100}, RGB(4, 5, 6));
        TControl* k = c.Make(form, panel);
        form->SetBounds(0, 0, 300, 160);
        EXPECT_EQ(k->BoundsRect(), c.Expected);
        delete form;
    }
}

// A resize of a form of many controls that keep their places: those aligned
// or anchored to move still move, each as it would alone, and the others
// stay, whether windowless or windowed, hidden or held by constraints.
TEST_F(Layout, AResizePlacesTheMovingControlsAmongManyStillOnes) {
    // One control that may move, described by position like the rows above. Expected is checked
    // right after the resize; Shown is read just for hidden controls, once they have been shown.
    struct TMoving {
        bool Windowed;
        TAlign Align;
        TAnchors Anchors; // for alNone
        TRect Bounds;
        TRect Expected;   // after the parent grows from 200 x 100 to 300 x 160
        Integer MaxWidth = 0;
        bool Hidden = false;
        TRect Shown{};    // hidden ones: where showing them puts them
    };
    struct Case {
        const char* Name;
        std::vector<TMoving> Moving;
    };
    // In rows with an alignment, "still" merely fills the Anchors field, which is not applied
    // there.
    const TAnchors still{akLeft, akTop}, rightBottom{akRight, akBottom};
    const Case cases[] = {
        {"anchored right and bottom, windowless", {{false, alNone, rightBottom, {20, 10, 60, 30}, {120, 70, 160, 90}}}},
        {"anchored right and bottom, windowed", {{true, alNone, rightBottom, {20, 10, 60, 30}, {120, 70, 160, 90}}}},
        {"one aligned right", {{false, alRight, still, {5, 5, 35, 25}, {270, 0, 300, 160}}}},
        {"one windowed aligned to the bottom", {{true, alBottom, still, {0, 0, 10, 20}, {0, 140, 300, 160}}}},
        {"anchored to both sides, held by its largest width",
         {{false, alNone, {akLeft, akTop, akRight}, {20, 10, 60, 30}, {20, 10, 120, 30}, 100}}},
        {"a client held by its largest width", {{true, alClient, still, {0, 0, 10, 10}, {0, 0, 50, 160}, 50}}},
        {"hidden, placed when shown",
         {{false, alNone, {akRight, akTop}, {20, 10, 60, 30}, {20, 10, 60, 30}, 0, true, {120, 10, 160, 30}}}},
        {"a hidden bar takes no space",
         {{false, alTop, still, {0, 0, 10, 20}, {0, 0, 10, 20}, 0, true, {0, 0, 300, 20}},
          {true, alClient, still, {0, 0, 10, 10}, {0, 0, 300, 160}}}},
        {"aligned and anchored together",
         {{false, alTop, still, {0, 0, 10, 20}, {0, 0, 300, 20}},
          {true, alNone, {akRight, akTop}, {150, 30, 190, 50}, {250, 30, 290, 50}},
          {false, alNone, {akLeft, akBottom}, {10, 60, 30, 90}, {10, 120, 30, 150}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm({0, 0, 200, 100});
        // Still ones before and after the moving ones, a few of them windowed
        // and some with constraints that their size already meets.
        std::vector<std::pair<TControl*, TRect>> stills;
        // Lays the still controls out in a grid of ten columns, 20 apart, with rows 12 apart from
        // 35 down: number 39 gets left 181 and top 71, inside the form. Numbers 3, 10, 17 and so
        // on are windowed. The minimum width of 10 lies below the actual 15, so it must not change
        // anything.
        auto addStill = [&](int i) {
            const TRect b = Bounds((i % 10) * 20 + 1, (i / 10) * 12 + 35, 15, 10);
            TControl* k = i % 7 == 3 ? static_cast<TControl*>(new TPanelBox(form, form, b, RGB(4, 5, 6)))
                                     : new TBlock(form, form, b, RGB(4, 5, 6));
            if (i % 5 == 1) k->Constraints()->SetMinWidth(10);
            stills.push_back({k, b});
        };
        for (int i = 0; i < 20; ++i) addStill(i);
        std::vector<TControl*> moving;
        for (const TMoving& m : c.Moving) {
            // The cast gives both branches of the conditional a common type; pointers to two
            // different control classes have none by themselves.
            TControl* k = m.Windowed ? static_cast<TControl*>(new TPanelBox(form, form, m.Bounds, RGB(1, 2, 3)))
                                     : new TBlock(form, form, m.Bounds, RGB(1, 2, 3));
            k->Constraints()->SetMaxWidth(m.MaxWidth);
            // Hiding comes before aligning, so a hidden bar is never stretched and still has its
            // {0, 0, 10, 20} after the resize.
            k->SetVisible(!m.Hidden);
            k->SetAlign(m.Align);
            // SetAlign changes the anchors as well, alTop for instance adding the right one, so an
            // aligned control must keep those and not get the row's value.
            if (m.Align == alNone) k->SetAnchors(m.Anchors);
            moving.push_back(k);
        }
        for (int i = 20; i < 40; ++i) addStill(i);
        form->SetBounds(0, 0, 300, 160);
        PumpUntilIdle();
        for (size_t i = 0; i < moving.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(moving[i]->BoundsRect(), c.Moving[i].Expected);
        }
        for (const auto& [k, b] : stills) EXPECT_EQ(k->BoundsRect(), b);
        // A separate loop after all the checks above, because showing a bar takes space from the
        // others: the client's {0, 0, 300, 160} holds only while the bar is hidden.
        for (size_t i = 0; i < moving.size(); ++i) {
            if (!c.Moving[i].Hidden) continue;
            SCOPED_TRACE(i);
            moving[i]->Show();
            EXPECT_EQ(moving[i]->BoundsRect(), c.Moving[i].Shown);
        }
        for (const auto& [k, b] : stills) EXPECT_EQ(k->BoundsRect(), b);
        delete form;
    }
}

// A control placed by the alignment may change what a later pass of the
// same alignment finds: its handler shows a hidden anchored control.
TEST_F(Layout, AControlShownByAnAlignedOnesResizeIsPlacedByTheSameResize) {
    TForm* form = NewForm({0, 0, 200, 100});
    for (int i = 0; i < 30; ++i) new TBlock(form, form, Bounds(i * 6, 50, 5, 5), RGB(4, 5, 6));
    auto* bar = new TPanelBox(form, form, {0, 0, 10, 20}, RGB(1, 2, 3));
    bar->SetAlign(alTop);
    auto* right = new TBlock(form, form, {150, 30, 190, 45}, RGB(1, 2, 3));
    right->SetAnchors({akRight, akTop});
    right->Hide();
    // The bar is 200 wide until the form grows, so the condition lets the control appear during
    // that resize and not earlier. It must still get its place, 10 pixels from the new right edge:
    // 300 - 10 = 290.
    bar->OnResize = [&](TObject*) {
        if (bar->Width() == 300) right->Show();
    };
    form->SetBounds(0, 0, 300, 160);
    PumpUntilIdle();
    EXPECT_EQ(bar->BoundsRect(), TRect(0, 0, 300, 20));
    EXPECT_TRUE(right->Visible());
    EXPECT_EQ(right->BoundsRect(), TRect(250, 30, 290, 45));
    delete form;
}

TEST_F(Layout, MakingTheWindowMovesNoAnchoredChild) {
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsSingle);
    form->SetBounds(0, 0, 300, 200);
    // Placed while the form has not been shown. Its border can make the client area smaller than
    // the 300 x 200 bounds, and that difference must not be taken for a resize that moves the
    // right anchor.
    auto* right = new TBlock(form, form, {250, 10, 290, 30}, RGB(1, 2, 3));
    right->SetAnchors({akRight, akTop});
    auto* client = new TPanelBox(form, form, {0, 0, 10, 10}, RGB(1, 2, 3));
    client->SetAlign(alClient);
    form->Show();
    PumpUntilIdle();
    EXPECT_EQ(right->BoundsRect(), TRect(250, 10, 290, 30));
    EXPECT_EQ(client->BoundsRect(), form->ClientRect());
    form->SetBounds(0, 0, 400, 200);
    // The frame keeps its thickness, so 100 more pixels outside are 100 more inside, and the block
    // moves from 250 to 350.
    EXPECT_EQ(right->BoundsRect(), TRect(350, 10, 390, 30));
    EXPECT_EQ(client->BoundsRect(), form->ClientRect());
}

// The bar's thickness of 20 is its height at the top and becomes its width at the left. Returning
// to alNone resets the anchors but keeps the bounds last given.
TEST_F(Layout, AlignmentChangesSwapABarsThickness) {
    TForm* form = NewForm({0, 0, 200, 100});
    auto* bar = new TBlock(form, form, {0, 0, 200, 20}, RGB(1, 2, 3));
    bar->SetAlign(alTop);
    EXPECT_EQ(bar->Anchors(), (TAnchors{akLeft, akTop, akRight}));
    bar->SetAlign(alLeft);
    EXPECT_EQ(bar->BoundsRect(), TRect(0, 0, 20, 100));
    bar->SetAlign(alNone);
    EXPECT_EQ(bar->Anchors(), (TAnchors{akLeft, akTop}));
    EXPECT_EQ(bar->BoundsRect(), TRect(0, 0, 20, 100));
}

TEST_F(Layout, ConstraintsLimitEveryWayOfSizing) {
    TForm* form = NewForm({0, 0, 200, 100});
    auto* block = new TBlock(form, form, {0, 0, 50, 50}, RGB(1, 2, 3));
    block->Constraints()->SetMinWidth(20);
    block->Constraints()->SetMaxWidth(80);
    block->Constraints()->SetMinHeight(10);
    block->Constraints()->SetMaxHeight(60);
    struct Case {
        Integer W, H, ExpectW, ExpectH;
    };
    // Each dimension is limited on its own: {0, 70} becomes 20 x 60, the width raised to its
    // minimum and the height cut to its maximum.
    const Case cases[] = {{5, 5, 20, 10}, {100, 100, 80, 60}, {30, 40, 30, 40}, {0, 70, 20, 60}};
    for (const Case& c : cases) {
        block->SetBounds(3, 4, c.W, c.H);
        EXPECT_EQ(block->BoundsRect(), Bounds(3, 4, c.ExpectW, c.ExpectH));
    }
    // Tightening the constraints applies them at once.
    block->SetBounds(3, 4, 60, 40);
    block->Constraints()->SetMaxWidth(25);
    EXPECT_EQ(block->Width(), 25);

    // A form's window is held to them too, also when the user sizes it.
    form->Constraints()->SetMaxWidth(250);
    form->SetBounds(0, 0, 400, 100);
    EXPECT_EQ(form->Width(), 250);
    RECT r;
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.Width(), 250);

    // OnCanResize can refuse.
    block->OnCanResize = [](TObject*, Integer&, Integer& h, bool& resize) { resize = h < 50; };
    block->SetBounds(0, 0, 22, 55);
    // The width of 22 would be allowed, but the handler turns the resize down because 55 is not
    // below 50. The height therefore stays at the 40 set earlier.
    EXPECT_EQ(block->Height(), 40);
}

TEST_F(Layout, SizingAFormByItsBorderHonoursItsConstraintsAndRealigns) {
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(100, 100, 300, 200);
    form->Constraints()->SetMinWidth(200);
    form->Constraints()->SetMaxWidth(350);
    auto* client = new TPanelBox(form, form, {0, 0, 10, 10}, RGB(1, 1, 1));
    client->SetAlign(alClient);
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    form->Show();
    PumpUntilIdle();
    // Showing the form may already have raised OnResize, so counting starts again here. The check
    // below asks for at least one call, as a drag may resize in several steps.
    resizes = 0;

    // The right border, half way down.
    Drag({100 + 300 - 2, 100 + 100}, {700, 200});
    EXPECT_EQ(form->Width(), 350);
    RECT r;
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.Width(), 350);
    EXPECT_EQ(client->Width(), form->ClientWidth());
    EXPECT_GE(resizes, 1);

    // The border now lies at 100 + 350, so the grip point is computed from the new width. Dragging
    // to 150 asks for about 50 pixels and is held at the minimum of 200.
    Drag({100 + 350 - 2, 100 + 100}, {150, 200});
    EXPECT_EQ(form->Width(), 200);
    EXPECT_EQ(client->Width(), form->ClientWidth());
}

// Scrolling shifts positions and leaves sizes alone: {20, 10, 60, 30} moved by -5 and 7 is {15,
// 17, 55, 37}, for windowless and windowed children alike.
TEST_F(Layout, ScrollByMovesAllChildren) {
    TForm* form = NewForm({0, 0, 200, 100});
    auto* block = new TBlock(form, form, {20, 10, 60, 30}, RGB(1, 2, 3));
    auto* box = new TPanelBox(form, form, {50, 40, 70, 60}, RGB(1, 2, 3));
    form->ScrollBy(-5, 7);
    EXPECT_EQ(block->BoundsRect(), TRect(15, 17, 55, 37));
    EXPECT_EQ(box->BoundsRect(), TRect(45, 47, 65, 67));
}

} // namespace
} // namespace kx::test
