// The office list in the program's X11 window: the gallery as it opens, and
// after a click on an item of the skinned list and on one of the built-in
// list, shows in the window what it rendered headless in the test.
#include "DemoWindowFixture.h"

#if KX_TEST_HAVE_X11
#include "excontrols/SkinExCtrls.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoOfficeWindow : public DemoWindowFixture {
protected:
    DemoOfficeWindow() { page_ = gpExtended; }
};

TEST_F(DemoOfficeWindow, AClickChoosesAnItemInTheWindowAsHeadless) {
    // Tall enough for the section wherever the gallery packs it.
    const Integer w = TGalleryOptions{}.Width, h = 3000;
    ASSERT_TRUE(StartServer(w, h + 64)) << "Xvfb did not start";

    TGalleryForm* form = Open(w, h);
    const TSnapshot before = SnapshotScreen();
    struct TStep {
        const char* Name;
        Integer Item;
        TPoint At{};
        TSnapshot After{};
    };
    TStep steps[] = {{"SkinOfficeList", 1}, {"BuiltInOfficeList", 1}};
    for (TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        auto* list = dynamic_cast<TkxSkinOfficeListBox*>(form->FindComponent(s.Name));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->Item(s.Item)->IsVisible);
        const TRect r = list->Item(s.Item)->ItemRect;
        s.At = list->ClientToScreen(Point(r.Left + 40, (r.Top + r.Bottom) / 2));
        Click(s.At.X, s.At.Y);
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        ASSERT_EQ(list->ItemIndex(), s.Item);
        s.After = SnapshotScreen();
    }
    ASSERT_NE(steps[0].After.Pixels, before.Pixels);

    TRunningDemo run(Server(), SizeArg(w, h), PageArgs());
    ASSERT_NO_FATAL_FAILURE(run.Check());
    std::string why;
    ASSERT_TRUE(run.Shows(before, why)) << why;
    for (const TStep& s : steps) EXPECT_TRUE(run.ClickShows(s.At, s.After, why)) << s.Name << ": " << why;
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
} // namespace kx::test
#endif
