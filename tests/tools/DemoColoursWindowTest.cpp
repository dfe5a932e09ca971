// The colour dialog in the program's X11 window, in the light skin and then
// in the dark one: opened from the gallery's Colours section, a basic
// colour clicked in it and Enter pressed; the window shows at each step
// what the gallery rendered headless in the test shows.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include <X11/keysym.h>

#include "boxcontrols/kxColorCtrlsDialog.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoColoursWindow : public DemoWindowFixture {
protected:
    DemoColoursWindow() { page_ = gpColours; }
};

// The skin switch stands on the gallery's first page: the dark pass goes
// there by its tab, chooses the dark skin and comes back to the colours.
TEST_F(DemoColoursWindow, TheDialogPicksAColourInTheWindowAsHeadless) {
    // Tall enough for the section wherever the gallery packs it.
    const Integer w = TGalleryOptions{}.Width, h = 2800;
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(w, h);
    auto* dialog = dynamic_cast<TkxSkinColorDialog*>(form->FindComponent("ColourDialog"));
    ASSERT_NE(dialog, nullptr);
    const TSnapshot before = SnapshotScreen();
    // One pass per skin: the skin chosen (none for the first), the dialog
    // opened, a cell clicked, Enter.
    struct TPass {
        const char* Name;
        const char* Choice;  // the gallery's skin choice, or null
        Integer Cell;
        TColor Picked;
        TPoint ToSwitch{}, ChoiceAt{}, Back{}, Open{}, CellAt{};
        TSnapshot Chosen{}, WithDialog{}, Picking{}, Answered{};
    };
    TPass passes[] = {{"light", nullptr, 4, RGB(0xFF, 0, 0)}, {"dark", "SkinDark", 10, RGB(0xFF, 0xFF, 0)}};
    for (TPass& p : passes) {
        SCOPED_TRACE(p.Name);
        if (p.Choice) {
            auto settle = [] {
                PumpUntilIdle();
                Advance(kGallerySettleMs);
                PumpUntilIdle();
            };
            p.ToSwitch = TabAt(form, gpButtons);
            Click(p.ToSwitch.X, p.ToSwitch.Y);
            settle();
            ASSERT_EQ(form->ShownPage(), gpButtons);
            const TRect r = ScreenRectOf(form, p.Choice);
            p.ChoiceAt = {r.Left + 8, (r.Top + r.Bottom) / 2};
            Click(p.ChoiceAt.X, p.ChoiceAt.Y);
            settle();
            // The tabs are measured again in the new skin.
            p.Back = TabAt(form, gpColours);
            Click(p.Back.X, p.Back.Y);
            settle();
            ASSERT_EQ(form->ShownPage(), gpColours);
            p.Chosen = SnapshotScreen();
        }
        p.Open = Centre(ScreenRectOf(form, "ColourDialogButton"));
        bool seen = false;
        Application()->OnIdle = [&](TObject*, bool&) {
            if (seen || !dialog->DialogForm || !dialog->DialogForm->Visible()) return;
            seen = true;
            Clock::Advance(kGallerySettleMs);
            PumpUntilIdle();
            p.WithDialog = SnapshotScreen();
            const TRect cell = dialog->ColorGrid->Layout().HitRect(p.Cell);
            p.CellAt = dialog->ColorGrid->ClientToScreen(Point(cell.Left + 3, cell.Top + 3));
            Click(p.CellAt.X, p.CellAt.Y);
            Clock::Advance(kGallerySettleMs);
            PumpUntilIdle();
            p.Picking = SnapshotScreen();
            TGesture g;
            g.Key(VK_RETURN);
        };
        Click(p.Open.X, p.Open.Y);
        PumpUntilIdle();
        Application()->OnIdle = nullptr;
        ASSERT_FALSE(p.WithDialog.Pixels.empty()) << "the dialog did not show";
        ASSERT_EQ(dialog->Color(), p.Picked);
        Advance(kGallerySettleMs);
        p.Answered = SnapshotScreen();
        ASSERT_NE(p.Picking.Pixels, p.WithDialog.Pixels);
    }

    TRunningDemo run(Server(), SizeArg(w, h), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    for (const TPass& p : passes) {
        if (p.Choice) {
            run.Click(p.ToSwitch);
            run.Click(p.ChoiceAt);
            EXPECT_TRUE(run.ClickShows(p.Back, p.Chosen, why)) << p.Name << ", chosen: " << why;
        }
        run.Click(p.Open);
        EXPECT_TRUE(run.Shows(p.WithDialog, why)) << p.Name << ", with the dialog: " << why;
        run.Click(p.CellAt);
        EXPECT_TRUE(run.Shows(p.Picking, why)) << p.Name << ", picked: " << why;
        run.Key(XK_Return);
        EXPECT_TRUE(run.Shows(p.Answered, why)) << p.Name << ", answered: " << why;
    }
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
