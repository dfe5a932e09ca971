// The frame-strip records of the extended controls in both default skins:
// each of the class its control reads, a strip of at least two frames that
// divides into whole frames inside its picture, and the regulator turning
// round its centre.
#include <gtest/gtest.h>

#include "DefaultSkinTestSupport.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinDataRecordsAll.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/kxconst.h"

namespace kx::test {
namespace {

struct TSkinCase {
    const char* Name;
    void (*Load)(TkxSkinData*);
};

class DefaultSkinExControls : public ::testing::TestWithParam<TSkinCase> {
protected:
    void SetUp() override { GetParam().Load(&SD); }
    template <class R>
    R* Record(const String& Name) {
        const Integer i = SD.GetControlIndex(Name);
        return i < 0 ? nullptr : dynamic_cast<R*>(SD.CtrlList[static_cast<size_t>(i)].get());
    }
    TkxSkinData SD{nullptr};
};

TEST_P(DefaultSkinExControls, FrameStripsDivideIntoWholeFramesInsideTheirPictures) {
    struct TStrip {
        const char* Name;
        bool (*OfClass)(TkxDataSkinFrameControl*);
    } strips[] = {
        {"switch", [](TkxDataSkinFrameControl* r) { return dynamic_cast<TkxDataSkinSwitchControl*>(r) != nullptr; }},
        {"animate", [](TkxDataSkinFrameControl* r) { return dynamic_cast<TkxDataSkinAnimateControl*>(r) != nullptr; }},
        {"framegauge", [](TkxDataSkinFrameControl* r) { return dynamic_cast<TkxDataSkinFrameGauge*>(r) != nullptr; }},
        {"frameregulator",
         [](TkxDataSkinFrameControl* r) { return dynamic_cast<TkxDataSkinFrameRegulator*>(r) != nullptr; }},
    };
    for (const TStrip& s : strips) {
        SCOPED_TRACE(s.Name);
        auto* r = Record<TkxDataSkinFrameControl>(s.Name);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(s.OfClass(r));
        EXPECT_GE(r->FramesCount, 2);
        TBitmap* p = PictureAt(SD, r->PictureIndex);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(RectInside(r->SkinRect, p->Width(), p->Height()));
        const Integer along = r->FramesPlacement == fpHorizontal ? r->SkinRect.Width() : r->SkinRect.Height();
        EXPECT_EQ(along % r->FramesCount, 0);
        EXPECT_EQ(r->MaskPictureIndex, -1);
        // Neighbouring frames differ, so that each step shows.
        const Integer fw = r->FramesPlacement == fpHorizontal ? along / r->FramesCount : r->SkinRect.Width();
        Integer differing = 0;
        for (Integer k = 1; k < r->FramesCount; ++k) {
            bool same = true;
            for (Integer y = 0; y < r->SkinRect.Height() && same; ++y)
                for (Integer x = 0; x < fw && same; ++x)
                    same = PixelOf(*p, r->SkinRect.Left + (k - 1) * fw + x, r->SkinRect.Top + y) ==
                           PixelOf(*p, r->SkinRect.Left + k * fw + x, r->SkinRect.Top + y);
            differing += !same;
        }
        EXPECT_EQ(differing, r->FramesCount - 1);
    }
    EXPECT_EQ(Record<TkxDataSkinFrameRegulator>("frameregulator")->Kind, rkRound);
}

TEST_P(DefaultSkinExControls, TheDividerLineStandsOutOfTheFace) {
    auto* bevel = Record<TkxDataSkinBevel>("bevel");
    ASSERT_NE(bevel, nullptr);
    EXPECT_NE(ColorToRGB(bevel->DarkColor), ColorToRGB(SD.FSkinColors->FcBtnFace));
}

TEST_P(DefaultSkinExControls, TheBitLabelsCellsLieInsideItsPictureAndFitItsClientPart) {
    auto* r = Record<TkxDataSkinBitLabelControl>("bitlabel");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(RectInside(r->SkinRect, p->Width(), p->Height()));
    EXPECT_TRUE(RectInside(r->SkinTextRect, p->Width(), p->Height()));
    ASSERT_GT(r->SymbolWidth, 0);
    ASSERT_GT(r->SymbolHeight, 0);
    EXPECT_GE(r->ClRect.Height(), r->SymbolHeight);
    EXPECT_LE(r->Symbols->Count() * r->SymbolHeight, r->SkinTextRect.Height());
    String all;
    for (Integer i = 0; i < r->Symbols->Count(); ++i) {
        EXPECT_LE(static_cast<Integer>(r->Symbols->Strings(i).size()) * r->SymbolWidth, r->SkinTextRect.Width());
        all += r->Symbols->Strings(i);
    }
    for (char c : String("0123456789:-.")) EXPECT_NE(all.find(c), String::npos) << c;
}

TEST_P(DefaultSkinExControls, TheEffectLabelsColoursStandOutOfTheFace) {
    // The wave label fills with the standard label's colour, the glow
    // label glows in the highlight, the shadow falls in the darkened face.
    auto* std = Record<TkxDataSkinStdLabelControl>("stdlabel");
    ASSERT_NE(std, nullptr);
    const COLORREF face = ColorToRGB(SD.FSkinColors->FcBtnFace);
    EXPECT_NE(ColorToRGB(std->FontColor), face);
    EXPECT_NE(ColorToRGB(SD.FSkinColors->FcHighLight), face);
    EXPECT_NE(ColorToRGB(SD.FSkinColors->FcBtnText), face);
}

TEST_P(DefaultSkinExControls, TheButtonExsRecordHasItsStatesInsideItsPictureAndANinePartClient) {
    auto* r = Record<TkxDataSkinButtonControl>("resizebutton");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& state : {r->SkinRect, r->ActiveSkinRect, r->DownSkinRect})
        EXPECT_TRUE(RectInside(state, p->Width(), p->Height()));
    EXPECT_EQ(r->ActiveSkinRect.Width(), r->SkinRect.Width());
    EXPECT_EQ(r->DownSkinRect.Height(), r->SkinRect.Height());
    // The title and the content stand in a client part of the frame.
    EXPECT_TRUE(RectInside(r->ClRect, r->SkinRect.Width(), r->SkinRect.Height()));
}

TEST_P(DefaultSkinExControls, TheAnimatedGaugesRecordGivesTheMovingPieceItsPicture) {
    // Without an animation picture the animated gauge runs a piece of the
    // progress bar across the progress area.
    auto* r = Record<TkxDataSkinGaugeControl>("gauge");
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(RectInside(r->ProgressRect, p->Width(), p->Height()));
    EXPECT_TRUE(RectInside(r->ProgressArea, r->SkinRect.Width(), r->SkinRect.Height()));
    EXPECT_TRUE(IsRectEmpty(r->AnimationSkinRect) ||
                RectInside(r->AnimationSkinRect, p->Width(), p->Height()));
}

TEST_P(DefaultSkinExControls, TheToolBarExAndItsImageMenuFindTheirRecords) {
    // The bar is cut from "resizetoolpanel", nine parts round a client part
    // that its borderless look fills with.
    auto* bar = Record<TkxDataSkinPanelControl>("resizetoolpanel");
    ASSERT_NE(bar, nullptr);
    TBitmap* p = PictureAt(SD, bar->PictureIndex);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(RectInside(bar->SkinRect, p->Width(), p->Height()));
    EXPECT_TRUE(RectInside(bar->ClRect, bar->SkinRect.Width(), bar->SkinRect.Height()));
    EXPECT_FALSE(IsRectEmpty(bar->ClRect));
    // Its arrows take the standard label's two colours, which stand apart
    // from each other and from the face; the glow takes the highlight.
    auto* label = Record<TkxDataSkinStdLabelControl>("stdlabel");
    ASSERT_NE(label, nullptr);
    const COLORREF face = ColorToRGB(SD.FSkinColors->FcBtnFace);
    EXPECT_NE(ColorToRGB(label->FontColor), ColorToRGB(label->ActiveFontColor));
    EXPECT_NE(ColorToRGB(label->ActiveFontColor), face);
    EXPECT_NE(ColorToRGB(SD.FSkinColors->FcHighLight), face);
    // The image menu's window: a picture inside the skin, its items
    // rectangle inside that picture.
    ASSERT_NE(SD.PopupWindow, nullptr);
    TBitmap* w = PictureAt(SD, SD.PopupWindow->WindowPictureIndex);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(RectInside(SD.PopupWindow->ItemsRect, w->Width(), w->Height()));
    EXPECT_FALSE(IsRectEmpty(SD.PopupWindow->ItemsRect));
}

TEST_P(DefaultSkinExControls, TheColourButtonsRecordsGiveTheFaceAndTheSwatchGrid) {
    // The face is the menu speed button's, with its drop-down strip.
    auto* face = Record<TkxDataSkinMenuButtonControl>("toolmenubutton");
    ASSERT_NE(face, nullptr);
    TBitmap* p = PictureAt(SD, face->PictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& state : {face->SkinRect, face->ActiveSkinRect, face->DownSkinRect})
        EXPECT_TRUE(RectInside(state, p->Width(), p->Height()));
    // The grid's window, and the record of its Automatic and More rows.
    ASSERT_NE(SD.PopupWindow, nullptr);
    EXPECT_NE(SD.PopupWindow->WindowPictureIndex, -1);
    EXPECT_TRUE(Record<TkxDataSkinButtonControl>("menuitembutton") ||
                Record<TkxDataSkinButtonControl>("resizebutton"));
    // The rows' texts: the skin's own strings where it carries them (the
    // default skins carry none), else the library's.
    const TkxResourceStrData* strs = SD.ResourceStrData();
    EXPECT_EQ(strs ? strs->GetResStr("AUTOCOLOR") : String(KX_AUTOCOLOR), "Automatic");
    EXPECT_EQ(strs ? strs->GetResStr("MORECOLORS") : String(KX_MORECOLORS), "More colors...");
}

TEST_P(DefaultSkinExControls, TheButtonBarsRecordsGiveTheirBackgroundCategoriesButtonsAndCaptions) {
    // The bars fill their empty space from the panel's client part, frame
    // each category with the tool panel, draw buttons from the resize
    // button's three states and take their caption font from the label.
    auto* panel = Record<TkxDataSkinCustomControl>("panel");
    ASSERT_NE(panel, nullptr);
    TBitmap* pp = PictureAt(SD, panel->PictureIndex);
    ASSERT_NE(pp, nullptr);
    EXPECT_GT(panel->ClRect.Width(), 0);
    EXPECT_GT(panel->ClRect.Height(), 0);
    EXPECT_TRUE(RectInside(panel->ClRect.Offset(panel->SkinRect.Left, panel->SkinRect.Top), pp->Width(), pp->Height()));
    auto* category = Record<TkxDataSkinCustomControl>("resizetoolpanel");
    ASSERT_NE(category, nullptr);
    TBitmap* cp = PictureAt(SD, category->PictureIndex);
    ASSERT_NE(cp, nullptr);
    EXPECT_TRUE(RectInside(category->SkinRect, cp->Width(), cp->Height()));
    for (const char* name : {"resizebutton", "resizetoolbutton"}) {
        SCOPED_TRACE(name);
        auto* button = Record<TkxDataSkinButtonControl>(name);
        ASSERT_NE(button, nullptr);
        TBitmap* bp = PictureAt(SD, button->PictureIndex);
        ASSERT_NE(bp, nullptr);
        for (const TRect& state : {button->SkinRect, button->ActiveSkinRect, button->DownSkinRect})
            EXPECT_TRUE(RectInside(state, bp->Width(), bp->Height()));
        // The hot and selected looks differ from the plain one.
        EXPECT_NE(button->ActiveSkinRect, button->SkinRect);
        EXPECT_NE(button->DownSkinRect, button->SkinRect);
    }
    auto* label = Record<TkxDataSkinStdLabelControl>("stdlabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->FontName.empty());
    EXPECT_NE(label->FontHeight, 0);
    for (const char* bar : {"vscrollbar", "hscrollbar"}) EXPECT_NE(SD.GetControlIndex(bar), -1) << bar;
}

INSTANTIATE_TEST_SUITE_P(BothSkins, DefaultSkinExControls,
                         ::testing::Values(TSkinCase{"Light", &LoadDefaultSkin}, TSkinCase{"Dark", &LoadDarkSkin}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kx::test
