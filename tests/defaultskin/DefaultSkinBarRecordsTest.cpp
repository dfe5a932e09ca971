// The records the bars look up in the built-in skin: every name the tool
// bar gives its speed buttons, and the arrows' "resizebutton".
#include <gtest/gtest.h>

#include <typeinfo>

#include "DefaultSkinTestSupport.h"
#include "controls/SkinCtrlsToolBar.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

class DefaultSkinBarRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SD = new TkxSkinData(nullptr);
        LoadDefaultSkin(SD);
    }
    static void TearDownTestSuite() {
        delete SD;
        SD = nullptr;
    }
    static TkxDataSkinControl* Record(const String& Name) {
        const Integer i = SD->GetControlIndex(Name);
        return i < 0 ? nullptr : SD->CtrlList[static_cast<size_t>(i)].get();
    }
    static TkxSkinData* SD;
};
TkxSkinData* DefaultSkinBarRecords::SD = nullptr;

TEST_F(DefaultSkinBarRecords, EveryToolButtonNameOfTheBarsTableIsAButtonRecordInsideItsPicture) {
    for (const char* bar : {"resizetoolpanel", "panel", "bigtoolpanel", "toolpanel"}) {
        ASSERT_NE(Record(bar), nullptr) << bar;
        for (int kind = 0; kind < 3; ++kind) {
            const bool menu = kind > 0, track = kind == 2;
            const String name = ToolButtonRecordName(bar, menu, track);
            SCOPED_TRACE(name);
            auto* r = dynamic_cast<TkxDataSkinButtonControl*>(Record(name));
            ASSERT_NE(r, nullptr);
            TBitmap* p = PictureAt(*SD, r->PictureIndex);
            ASSERT_NE(p, nullptr);
            for (const TRect& part : {r->SkinRect, r->ActiveSkinRect, r->DownSkinRect, r->DisabledSkinRect})
                EXPECT_TRUE(RectInside(part, p->Width(), p->Height()));
            // A menu name carries the drop-down part within the button.
            const bool menuRecord = String(name).find("menu") != String::npos;
            auto* m = dynamic_cast<TkxDataSkinMenuButtonControl*>(r);
            EXPECT_EQ(m != nullptr, menuRecord);
            if (m) {
                EXPECT_TRUE(RectInside(m->TrackButtonRect, r->SkinRect.Width(), r->SkinRect.Height()));
            }
        }
    }
}

TEST_F(DefaultSkinBarRecords, TheControlBarRecordHasAFrameABandFrameAndBothGripsInItsPicture) {
    auto* r = dynamic_cast<TkxDataSkinControlBar*>(Record("controlbar"));
    ASSERT_NE(r, nullptr);
    TBitmap* p = PictureAt(*SD, r->PictureIndex);
    ASSERT_NE(p, nullptr);
    for (const TRect& part : {r->SkinRect, r->ItemRect, r->HGripRect, r->VGripRect})
        EXPECT_TRUE(RectInside(part, p->Width(), p->Height()));
    // The frame's client lies inside it with a border on every side, so the
    // bars' non-client frame is never empty.
    EXPECT_GT(r->ClRect.Left, 0);
    EXPECT_GT(r->ClRect.Top, 0);
    EXPECT_LT(r->ClRect.Right, r->SkinRect.Width());
    EXPECT_LT(r->ClRect.Bottom, r->SkinRect.Height());
    // The band frame's fixed parts: 12 pixels of grabber on the left, 3 on
    // the right, the corner insets above and below.
    EXPECT_GT(r->ItemRect.Width(), 12 + 3);
    EXPECT_GT(r->ItemRect.Height(), r->ItemOffset1 + r->ItemOffset2);
    EXPECT_EQ(r->ItemOffset1, 3);
    EXPECT_EQ(r->ItemOffset2, 3);
    // The grips: across a vertical bar and along a horizontal one, each
    // longer than its two fixed ends.
    EXPECT_GT(r->HGripRect.Width(), r->GripOffset1 + r->GripOffset2);
    EXPECT_GT(r->VGripRect.Height(), r->GripOffset1 + r->GripOffset2);
    EXPECT_EQ(r->BGPictureIndex, -1);
}

} // namespace
} // namespace kx::test
