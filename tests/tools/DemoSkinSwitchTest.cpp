// The gallery's own skin switch: the light skin, the dark skin, the skin
// given with --skin and no skin, chosen with the mouse at run time; the
// frame and every skinned control of the gallery follow, as the headless
// render shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "GalleryFixture.h"
#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrlsViews.h"
#include "TestSkin.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "forms/Norvane.h"
#include "tools/demo/GalleryControls.h"
#include "skindata/SkinData.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace demo;

class DemoSkinSwitch : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        dir_ = fs::temp_directory_path() / ("kxdemo-switch-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        ini_ = WriteTestSkin(dir_ / "skin");
    }
    void TearDown() override {
        GalleryFixture::TearDown();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Choose(TGalleryForm* form, const char* name) {
        const TRect r = ScreenRectOf(form, name);
        Click(r.Left + 8, (r.Top + r.Bottom) / 2);
        PumpUntilIdle();
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    }
    // The top-left corner piece of a skinned button is its record's, one to one.
    static int ButtonMismatches(TGalleryForm* form, const char* name) {
        auto* b = dynamic_cast<TkxSkinButton*>(form->Find(name));
        const TkxSkinData* sd = form->Skin();
        const Integer i = sd->GetControlIndex("button");
        if (!b || i < 0) return -1;
        const auto& rec = dynamic_cast<const TkxDataSkinButtonControl&>(*sd->CtrlList[size_t(i)]);
        TBitmap* pic = sd->ActivePicture(rec.PictureIndex);
        const TSnapshot s = SnapshotScreen();
        const TPoint o = b->ClientToScreen(Point(0, 0));
        int wrong = 0;
        for (Integer y = 1; y < rec.LTPoint.Y; ++y)
            for (Integer x = 1; x < rec.LTPoint.X; ++x)
                if (s.ColorAt(o.X + x, o.Y + y) !=
                    (pic->Canvas()->Pixels(rec.SkinRect.Left + x, rec.SkinRect.Top + y) & 0xFFFFFF))
                    ++wrong;
        return wrong;
    }
    void ExpectSkinned(TGalleryForm* form, const String& skinName, const char* what) {
        ASSERT_FALSE(form->Skin()->Empty) << what;
        EXPECT_EQ(form->Skin()->SkinName, skinName) << what;
        EXPECT_TRUE(form->Skinner->GetSkinSupport()) << what;
        int compared = 0;
        EXPECT_EQ(FrameCornerMismatches(form, compared), 0) << what;
        EXPECT_GT(compared, 200) << what;
        EXPECT_EQ(ButtonMismatches(form, "SkinButtonNormal"), 0) << what;
        // The gallery's page control draws from the skin's tab record.
        EXPECT_TRUE(form->PageControl()->Look().Drawable()) << what;
        EXPECT_EQ(form->PageControl()->Look().Record(), SkinRecord<TkxDataSkinTabControl>(form->Skin(), "tab"))
            << what;
    }
    fs::path dir_, ini_;
};

TEST_F(DemoSkinSwitch, TheGallerysSkinSwitchReskinsTheFrameAndEveryControlAndBack) {
    TGalleryForm* form = Open(1280, 1024, ini_.string());
    EXPECT_EQ(form->CurrentSkin(), gsFile);
    for (const char* name : {"SkinLight", "SkinDark", "SkinFile", "SkinNone"})
        ASSERT_TRUE(PtInRect(Rect(0, 0, 1280, 1024), Centre(ScreenRectOf(form, name)))) << name;

    Choose(form, "SkinLight");
    ExpectSkinned(form, "Light", "light");
    const TSnapshot light = SnapshotScreen();
    const TRect lightClient = form->ClientRect();

    Choose(form, "SkinDark");
    EXPECT_EQ(form->CurrentSkin(), gsDark);
    ExpectSkinned(form, "Dark", "dark");
    // The dark frame is heavier: the client area shrinks.
    EXPECT_LT(form->ClientHeight(), lightClient.Height());

    Choose(form, "SkinFile");
    EXPECT_EQ(form->CurrentSkin(), gsFile);
    EXPECT_EQ(form->Skin()->SkinName, "Test skin");
    EXPECT_EQ(ButtonMismatches(form, "SkinButtonNormal"), 0);

    Choose(form, "SkinNone");
    EXPECT_TRUE(form->Skin()->Empty);
    EXPECT_FALSE(form->Skinner->GetSkinSupport());
    for (const char* name : {"SkinButtonNormal", "SkinButtonHot", "SkinButtonDisabled"})
        EXPECT_EQ(dynamic_cast<TkxSkinButton*>(form->Find(name))->SkinIndex(), -1) << name;
    // The page control's built-in page is the button face.
    EXPECT_FALSE(form->PageControl()->Look().Drawable());
    const TPoint gap = form->PageSheet(gpButtons)->ClientToScreen(Point(2, 2));
    EXPECT_EQ(SnapshotScreen().ColorAt(gap.X, gap.Y), COLORREF(ColorToRGB(clBtnFace)));

    // Back to the light skin: the client area is the one the light skin
    // gave (the frame's own pixels are checked against the skin above).
    Choose(form, "SkinLight");
    ExpectSkinned(form, "Light", "light again");
    const TSnapshot again = SnapshotScreen();
    const TPoint o = form->ClientToScreen(Point(0, 0));
    int differ = 0;
    for (Integer y = 0; y < lightClient.Height(); ++y)
        for (Integer x = 0; x < lightClient.Width(); ++x)
            if (light.ColorAt(o.X + x, o.Y + y) != again.ColorAt(o.X + x, o.Y + y)) ++differ;
    EXPECT_EQ(form->ClientRect(), lightClient);
    EXPECT_EQ(differ, 0);
}

// The views follow a switch too: each takes its record of the new skin.
TEST_F(DemoSkinSwitch, TheViewsFollowTheSwitchToEachSkin) {
    TGalleryForm* form = Open(1280, 1536);
    auto* tree = dynamic_cast<TkxSkinCustomTreeView*>(form->Find("SkinTree"));
    auto* report = dynamic_cast<TkxSkinCustomListView*>(form->Find("SkinReport"));
    auto* header = dynamic_cast<TkxSkinHeaderControl*>(form->Find("SkinHeader"));
    ASSERT_TRUE(tree && report && header);
    TControl* treeBar = form->Find("SkinTreeV");
    ASSERT_NE(treeBar, nullptr);
    const Integer barLength = treeBar->Height();
    EXPECT_GT(barLength, 100);
    for (const char* choice : {"SkinDark", "SkinLight", "SkinNone", "SkinDark"}) {
        Choose(form, choice);
        // The vertical bar made in code keeps its length in every skin and none.
        EXPECT_EQ(treeBar->Height(), barLength) << choice;
        const TkxSkinData* sd = form->Skin();
        if (sd->Empty) {
            EXPECT_EQ(tree->FIndex, -1) << choice;
            EXPECT_EQ(report->FIndex, -1) << choice;
            EXPECT_EQ(header->FIndex, -1) << choice;
            continue;
        }
        const Integer t = sd->GetControlIndex("treeview");
        ASSERT_GE(t, 0) << choice;
        EXPECT_EQ(tree->FIndex, t) << choice;
        const auto* rec = dynamic_cast<const TkxDataSkinTreeView*>(sd->CtrlList[size_t(t)].get());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(ColorToRGB(tree->Color()), ColorToRGB(rec->BGColor)) << choice;
        EXPECT_EQ(report->FIndex, sd->GetControlIndex("listview")) << choice;
        EXPECT_GE(header->FIndex, 0) << choice;
    }
}

TEST_F(DemoSkinSwitch, WithoutASkinFileItsChoiceIsDisabled) {
    TGalleryForm* form = Open(1280, 1024);
    EXPECT_EQ(form->CurrentSkin(), gsLight);
    EXPECT_FALSE(form->Find("SkinFile")->Enabled());
    auto checked = [&](const char* name) { return dynamic_cast<TkxSkinCheckRadioBox*>(form->Find(name))->Checked(); };
    EXPECT_TRUE(checked("SkinLight"));
    Choose(form, "SkinNone");
    EXPECT_TRUE(checked("SkinNone"));
    EXPECT_FALSE(checked("SkinLight"));
    Choose(form, "SkinFile");
    EXPECT_EQ(form->CurrentSkin(), gsNone);
    EXPECT_TRUE(form->Skin()->Empty);
}

// The skinned controls without a background of their own stand on the
// skin's client colour, so that the dark skin's light text reads; the
// built-in half beside them keeps the panel's white.
TEST_F(DemoSkinSwitch, SkinnedLabelsAndTheSwitchStandOnTheSkinsBackground) {
    TGalleryForm* form = Open(1280, 1536);
    auto luminance = [](COLORREF c) { return 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c); };
    for (const char* choice : {"SkinDark", "SkinLight", "SkinNone"}) {
        Choose(form, choice);
        const bool skinned = !form->Skin()->Empty;
        const COLORREF backdrop = skinned ? ClientBackground(form) : COLORREF(ColorToRGB(look::Panel));
        for (const char* name : {"SkinStdLabel", "SkinLight", "SkinCheckOff"}) {
            // Its page shown first.
            const TRect r = ScreenRectOf(form, name);
            // Left of the control, within its section: the backdrop.
            EXPECT_EQ(SnapshotScreen().ColorAt(r.Left - 3, r.Top + 1), backdrop) << choice << " " << name;
        }
        // The built-in label beside keeps the panel's colour.
        const TRect plain = ScreenRectOf(form, "BuiltInStdLabel");
        const TSnapshot s = SnapshotScreen();
        EXPECT_EQ(s.ColorAt(plain.Right + 2, plain.Top + 1), COLORREF(ColorToRGB(look::Panel))) << choice;
        // The label's text stands out from what it is drawn on.
        const TRect r = ScreenRectOf(form, "SkinStdLabel");
        double contrast = 0;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x)
                contrast = std::max(contrast, std::abs(luminance(s.ColorAt(x, y)) - luminance(backdrop)));
        EXPECT_GT(contrast, 100) << choice;
    }
}

// At the gallery's full size every section shows: the switch repaints the
// scroll panel's and the tool bars' arrows while the skin is new, before
// they take its records.
TEST_F(DemoSkinSwitch, TheFullSizeGallerySwitchesToTheDarkSkinAndBack) {
    TGalleryForm* form = Open(1280, 1536);
    Choose(form, "SkinDark");
    EXPECT_EQ(form->CurrentSkin(), gsDark);
    Choose(form, "SkinLight");
    EXPECT_EQ(form->CurrentSkin(), gsLight);
}

// The status bar's frame objects of the dark skin show the values the
// gallery gives them, whether the skin came at the start or by the switch.
TEST_F(DemoSkinSwitch, TheFrameObjectsShowTheGallerysValuesAfterASwitch) {
    TGalleryForm* form = Open(1280, 1536);
    for (const char* choice : {"SkinDark", "SkinLight", "SkinDark"}) {
        Choose(form, choice);
        if (form->CurrentSkin() != gsDark) continue;
        TkxNorvane* s = form->Skinner;
        EXPECT_EQ(s->SwitchGetState("power"), swsOn) << choice;
        EXPECT_EQ(s->TrackBarGetValue("volume"), 60) << choice;
        EXPECT_EQ(s->FrameRegulatorGetValue("dial"), 30) << choice;
        // The frame on the screen already shows them: painting it afresh
        // changes no pixel.
        const TSnapshot left = SnapshotScreen();
        RedrawWindow(form->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
        EXPECT_EQ(left.Pixels, SnapshotScreen().Pixels) << choice;
    }
}

// The gallery's switch back and forth leaves it as it was: every section
// holds the same controls at the same places, showing the same pixels, after
// light, dark, no skin and light again as at its first light render (the
// display states the gallery sets up at its start are set up again, and the
// pointer and the focus stand where they stood for the first render).
TEST_F(DemoSkinSwitch, EverySectionIsAsItStartedAfterLightDarkNoneAndLightAgain) {
    TGalleryForm* form = Open(1280, 1536);
    ASSERT_EQ(form->CurrentSkin(), gsLight);
    struct TSection {
        std::vector<String> Controls;
        std::vector<COLORREF> Pixels;
    };
    std::function<void(TControl*, std::vector<String>&)> describe = [&](TControl* c, std::vector<String>& out) {
        const TRect r = c->BoundsRect();
        auto* w = dynamic_cast<TWinControl*>(c);
        const String client = w ? std::to_string(w->ClientWidth()) + "x" + std::to_string(w->ClientHeight()) : "-";
        out.push_back(c->ClassName() + " " + c->Name() + (c->Visible() ? " shown " : " hidden ") +
                      std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
                      std::to_string(r.Bottom) + " client " + client + " '" + c->Caption() + "'");
        if (w)
            for (Integer i = 0; i < w->ControlCount(); ++i) describe(w->Controls(i), out);
    };
    auto settle = [&] {
        form->RunStages();
        PumpUntilIdle();
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    };
    // Page by page, each brought forward and its stages set up again, then
    // the skin switch's page shown again.
    auto sections = [&] {
        std::vector<TSection> out(form->SectionPanels().size());
        for (TGalleryPage page : GalleryPagesShown(GallerySections())) {
            // The pointer rests clear of the sections, where the page's
            // stages (if any) take it from.
            TTabSheet* sheet = form->PageSheet(page);
            const TPoint rest = sheet->ClientToScreen(Point(sheet->ClientWidth() - 4, sheet->ClientHeight() - 4));
            Move(rest.X, rest.Y);
            form->ShowPage(page);
            settle();
            const TSnapshot s = SnapshotScreen();
            for (size_t i = 0; i < out.size(); ++i) {
                TSectionPanel* panel = form->SectionPanels()[i];
                if (form->PageOf(panel) != page) continue;
                describe(panel, out[i].Controls);
                const TRect r = ScreenRectOf(panel);
                for (Integer y = r.Top; y < r.Bottom; ++y)
                    for (Integer x = r.Left; x < r.Right; ++x) out[i].Pixels.push_back(s.ColorAt(x, y));
            }
        }
        form->ShowPage(gpButtons);
        settle();
        return out;
    };
    // Choosing the skin shown changes nothing but where the pointer and the
    // focus are, as every later choice does.
    Choose(form, "SkinLight");
    settle();
    const std::vector<TSection> first = sections();
    // The built-in menu bar takes no skin: its items, the open one too, show
    // through the switches without being set up again.
    const TRect builtInBar = ScreenRectOf(form, "MenuBarBuiltIn");
    auto barPixels = [&] {
        ShowItsPage(form->Find("MenuBarBuiltIn"));
        const TSnapshot s = SnapshotScreen();
        std::vector<COLORREF> out;
        for (Integer y = builtInBar.Top; y < builtInBar.Bottom; ++y)
            for (Integer x = builtInBar.Left; x < builtInBar.Right; ++x) out.push_back(s.ColorAt(x, y));
        return out;
    };
    const std::vector<COLORREF> firstBar = barPixels();
    for (const char* choice : {"SkinDark", "SkinNone", "SkinLight"}) Choose(form, choice);
    ASSERT_EQ(form->CurrentSkin(), gsLight);
    EXPECT_EQ(barPixels(), firstBar);
    const std::vector<TSection> again = sections();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        const String& title = form->SectionPanels()[i]->Title();
        EXPECT_EQ(again[i].Controls, first[i].Controls) << title;
        ASSERT_EQ(again[i].Pixels.size(), first[i].Pixels.size()) << title;
        size_t differ = 0;
        for (size_t k = 0; k < first[i].Pixels.size(); ++k) differ += again[i].Pixels[k] != first[i].Pixels[k];
        EXPECT_EQ(differ, 0u) << title;
    }
}

} // namespace
} // namespace kx::test
