// The gallery builds a page's sections when the page is first shown: every
// page still has its tab, a page reached later by its tab or the keys shows
// what it shows when it was built with the others, and a page first built
// after a skin switch looks as one built before the switch and switched.
#include "GalleryFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "tools/demo/Skin.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoPagesBuilt : public GalleryFixture {
protected:
    static void Settle() {
        PumpUntilIdle();
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    }
    // The next run starts on a desktop as fresh as the first.
    static void Restart(TGalleryForm* Form) {
        delete Form;
        RestartApplication();
        ResetWindowSystem();
    }
    static void ClickTab(TGalleryForm* Form, TGalleryPage Page) {
        TkxSkinPageControl* pages = Form->PageControl();
        const TRect r = pages->TabRect(Form->PageSheet(Page)->TabIndex());
        const TPoint p = pages->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        Click(p.X, p.Y);
        Settle();
    }
    static size_t Differ(const TSnapshot& A, const TSnapshot& B) {
        if (A.Pixels.size() != B.Pixels.size()) return SIZE_MAX;
        size_t n = 0;
        for (size_t k = 0; k < A.Pixels.size(); ++k) n += (A.Pixels[k] & 0xFFFFFF) != (B.Pixels[k] & 0xFFFFFF);
        return n;
    }
    // The sections of the page have their panels on its sheet; those of
    // the other pages have none unless those pages were built.
    static void ExpectBuilt(TGalleryForm* Form, TGalleryPage Page) {
        const auto sections = GallerySections();
        ASSERT_EQ(Form->SectionPanels().size(), sections.size());
        for (size_t i = 0; i < sections.size(); ++i) {
            TSectionPanel* panel = Form->SectionPanels()[i];
            if (sections[i].Page == Page) {
                ASSERT_NE(panel, nullptr) << sections[i].Title;
                EXPECT_EQ(panel->Parent(), Form->PageSheet(Page)) << sections[i].Title;
                EXPECT_EQ(panel->Title(), sections[i].Title);
            } else if (!Form->PageBuilt(sections[i].Page)) {
                EXPECT_EQ(panel, nullptr) << sections[i].Title;
            }
        }
    }
};

// Whichever page the gallery opens on, every page has its tab, in order and
// with its caption, and only the page shown has its sections; a page with
// no sections opens the first.
TEST_F(DemoPagesBuilt, EveryPageHasItsTabAndOnlyThePageShownIsBuilt) {
    const std::vector<TGalleryPage> pages = GalleryPagesShown(GallerySections());
    ASSERT_GE(pages.size(), 3u);
    struct TCase {
        TGalleryPage Asked, Shown;
    } cases[] = {{pages[0], pages[0]}, {pages[2], pages[2]}, {pages.back(), pages.back()}, {gpMore, pages[0]}};
    ASSERT_TRUE(std::find(pages.begin(), pages.end(), gpMore) == pages.end()) << "the last case wants a page without sections";
    for (const TCase& c : cases) {
        SCOPED_TRACE(GalleryPageInfo(c.Asked).Name);
        page_ = c.Asked;
        TGalleryForm* form = Open();
        TkxSkinPageControl* control = form->PageControl();
        ASSERT_EQ(control->PageCount(), Integer(pages.size()));
        for (size_t i = 0; i < pages.size(); ++i) {
            ASSERT_NE(form->PageSheet(pages[i]), nullptr);
            EXPECT_EQ(control->Pages(Integer(i)), form->PageSheet(pages[i]));
            EXPECT_EQ(control->Pages(Integer(i))->Caption(), String(GalleryPageInfo(pages[i]).Caption));
            EXPECT_EQ(form->PageBuilt(pages[i]), pages[i] == c.Shown) << GalleryPageInfo(pages[i]).Name;
        }
        EXPECT_EQ(form->ShownPage(), c.Shown);
        ExpectBuilt(form, c.Shown);
        // The form's own menus, hint window and tray icon are there on any page.
        for (const char* name : {"GalleryContextMenu", "GalleryMainMenu", "GallerySkinHint", "GalleryTrayIcon"})
            EXPECT_NE(form->FindComponent(name), nullptr) << name;
        EXPECT_EQ(form->PopupMenu(), form->FindComponent("GalleryContextMenu"));
        Restart(form);
    }
}

// A click on an unbuilt page's tab, then Ctrl+Tab to the next unbuilt one:
// each is built as it shows, and the screen is what it is when every page
// was built before (as a user reached them the same way).
TEST_F(DemoPagesBuilt, TheTabsAndCtrlTabReachAPageNotBuiltYetAsOneBuiltBefore) {
    const std::vector<TGalleryPage> pages = GalleryPagesShown(GallerySections());
    ASSERT_GE(pages.size(), 5u);
    const TGalleryPage clicked = pages[3], next = pages[4];
    std::vector<TSnapshot> shown[2];
    for (int run = 0; run < 2; ++run) {
        const bool allBefore = run == 1;
        TGalleryForm* form = Open();
        if (allBefore) form->BuildAllPages();
        ASSERT_EQ(form->PageBuilt(clicked), allBefore);
        ClickTab(form, clicked);
        ASSERT_EQ(form->ShownPage(), clicked);
        ASSERT_TRUE(form->PageBuilt(clicked));
        EXPECT_EQ(form->PageBuilt(next), allBefore);
        ExpectBuilt(form, clicked);
        const std::vector<TSectionPanel*> panels = form->SectionPanels();
        shown[run].push_back(SnapshotScreen());
        ASSERT_TRUE(form->PageControl()->Focused());
        KeyDown(VK_CONTROL);
        KeyDown(VK_TAB);
        KeyUp(VK_TAB);
        KeyUp(VK_CONTROL);
        Settle();
        ASSERT_EQ(form->ShownPage(), next);
        ExpectBuilt(form, next);
        shown[run].push_back(SnapshotScreen());
        // Back on the first page, which keeps what it showed: its sections
        // are the ones made the first time.
        ClickTab(form, clicked);
        shown[run].push_back(SnapshotScreen());
        const auto sections = GallerySections();
        for (size_t i = 0; i < sections.size(); ++i)
            if (sections[i].Page == clicked) {
                EXPECT_EQ(form->SectionPanels()[i], panels[i]) << sections[i].Title;
            }
        Restart(form);
    }
    EXPECT_NE(Differ(shown[0][0], shown[0][1]), 0u) << "the two pages show the same";
    for (size_t i = 0; i < shown[0].size(); ++i) EXPECT_EQ(Differ(shown[0][i], shown[1][i]), 0u) << "step " << i;
}

// Every page first built after the skin switches looks, pixel for pixel, as
// the same page built before them and switched with the rest, the rich
// edit's background too, and so without a skin: the scroll bars made in a
// skin (the office lists' own too) take back the thickness they were asked
// for when it goes, as do the buttons and boxes sized by their records,
// the frame strips, the bit labels and the edits.
TEST_F(DemoPagesBuilt, APageBuiltAfterASkinSwitchLooksAsOneBuiltBeforeIt) {
    const std::vector<TGalleryPage> pages = GalleryPagesShown(GallerySections());
    const std::vector<std::vector<TGallerySkin>> cases = {{gsDark}, {gsDark, gsLight}, {gsDark, gsLight, gsDark},
                                                          {gsNone}, {gsDark, gsNone},  {gsNone, gsLight}};
    // Opened on the last page, so that every other one, the skin switch's
    // own too, is built after the switches.
    page_ = pages.back();
    for (const auto& switches : cases) {
        SCOPED_TRACE(testing::Message() << switches.size() << " switches, last to " << int(switches.back()));
        std::vector<TSnapshot> shown[2];
        for (int run = 0; run < 2; ++run) {
            TGalleryForm* form = Open();
            if (run == 0) form->BuildAllPages();
            for (TGallerySkin s : switches) ASSERT_TRUE(form->SwitchSkin(s));
            Settle();
            for (TGalleryPage page : pages) {
                ASSERT_EQ(form->PageBuilt(page), run == 0 || page == pages.back());
                ASSERT_TRUE(form->ShowPage(page));
                Settle();
                shown[run].push_back(SnapshotScreen());
            }
            Restart(form);
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            ASSERT_EQ(shown[0][i].Pixels.size(), shown[1][i].Pixels.size());
            EXPECT_EQ(Differ(shown[0][i], shown[1][i]), 0u) << GalleryPageInfo(pages[i]).Name;
        }
        for (TGalleryPage page : {gpRange, gpOffice})
            EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << GalleryPageInfo(page).Name;
    }
}

// The skin switch checks the skin shown whether the skin was switched on it
// or otherwise, before its page was built or after.
TEST_F(DemoPagesBuilt, TheSkinSwitchChecksTheSkinShownHoweverItWasSwitched) {
    const struct {
        TGallerySkin Skin;
        const char* Name;
    } choices[] = {{gsLight, "SkinLight"}, {gsDark, "SkinDark"}, {gsNone, "SkinNone"}};
    for (TGalleryPage start : {gpButtons, gpPanels}) {
        page_ = start;
        TGalleryForm* form = Open();
        for (TGallerySkin skin : {gsDark, gsNone, gsLight, gsDark}) {
            ASSERT_TRUE(form->SwitchSkin(skin));
            if (skin == gsLight) {
                ASSERT_TRUE(form->ShowPage(gpButtons));
            }
            if (!form->PageBuilt(gpButtons)) continue;
            for (const auto& c : choices) {
                auto* b = dynamic_cast<TkxSkinRadioButton*>(form->FindComponent(c.Name));
                ASSERT_NE(b, nullptr) << c.Name;
                EXPECT_EQ(b->Checked(), c.Skin == skin) << "opened on " << GalleryPageInfo(start).Name << ", " << c.Name;
            }
        }
        Restart(form);
    }
}

// A page shown, the skin switched, a page not built yet shown, the skin
// switched back and the first page shown again: each, its states staged
// again, is what a gallery opened afresh on it in that skin shows.
TEST_F(DemoPagesBuilt, PagesShownAcrossSwitchesAreAsFreshGalleriesInTheirSkins) {
    const std::filesystem::path dark =
        std::filesystem::temp_directory_path() / ("kx_pages_built_" + std::to_string(::getpid()) + ".skn");
    {
        const std::span<const Byte> bytes = BuiltInSkinBytes(true);
        ASSERT_FALSE(bytes.empty());
        std::ofstream f(dark, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const TGalleryPage first = gpPanels, later = gpViews;
    page_ = first;
    TGalleryForm* form = Open();
    ASSERT_FALSE(form->PageBuilt(later));
    ASSERT_TRUE(form->SwitchSkin(gsDark));
    ASSERT_TRUE(form->ShowPage(later));
    form->RunStages();
    Settle();
    const TSnapshot laterDark = SnapshotScreen();
    ASSERT_TRUE(form->SwitchSkin(gsLight));
    ASSERT_TRUE(form->ShowPage(first));
    form->RunStages();
    Settle();
    const TSnapshot firstLight = SnapshotScreen();
    Restart(form);

    form = Open();
    EXPECT_EQ(Differ(firstLight, SnapshotScreen()), 0u) << GalleryPageInfo(first).Name << " in the light skin";
    Restart(form);
    page_ = later;
    form = Open(1024, 720, dark.string());
    EXPECT_EQ(Differ(laterDark, SnapshotScreen()), 0u) << GalleryPageInfo(later).Name << " in the dark skin";
    std::filesystem::remove(dark);
}

} // namespace
} // namespace kx::test
