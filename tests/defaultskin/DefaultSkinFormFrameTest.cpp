// The default skin's form record on a skinned form: the caption widens with
// the form and the caption buttons follow its right edge.
#include <gtest/gtest.h>

#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "forms/Norvane.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

class DefaultSkinFormFrame : public TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        SD = std::make_unique<TkxSkinData>(nullptr);
        LoadDefaultSkin(SD.get());
        Form = new TForm(Application());
        Form->SetBounds(50, 50, 240, 160);
        Form->HandleNeeded();
        N = new TkxNorvane(Form);
        N->SetSkinData(SD.get());
        // The skinner remade the window; the sizes below reach it through the new one.
        Form->HandleNeeded();
        // The frame objects of the skin's caption and standard buttons.
        for (auto& r : SD->ObjectList) {
            if (dynamic_cast<TkxDataSkinStdButton*>(r.get()))
                N->ObjectList.push_back(std::make_unique<TkxSkinStdButtonObject>(N, r.get()));
            else if (dynamic_cast<TkxDataSkinCaption*>(r.get()))
                N->ObjectList.push_back(std::make_unique<TkxSkinCaptionObject>(N, r.get()));
        }
    }
    void TearDown() override {
        ResetApplication();
        SD.reset();
        TAppFixture::TearDown();
    }
    TRect Layout(Integer Width) {
        Form->SetBounds(50, 50, Width, 200);
        N->CalcRects();
        N->CalcAllRealObjectRect();
        return N->FindObject<TkxSkinCaptionObject>()->ObjectRect;
    }
    std::unique_ptr<TkxSkinData> SD;
    TForm* Form = nullptr;
    TkxNorvane* N = nullptr;
};

TEST_F(DefaultSkinFormFrame, AWideFormGetsAWideCaption) {
    const Integer pw = SD->FPicture->Width();
    const TRect atPicture = Layout(pw);
    const TRect wide = Layout(pw + 400);
    EXPECT_EQ(wide.Right, atPicture.Right + 400);
    EXPECT_EQ(wide.Left, atPicture.Left);
    EXPECT_EQ(wide.Top, atPicture.Top);
    EXPECT_EQ(wide.Bottom, atPicture.Bottom);
    // The caption ends one row above the frame's corner row.
    const Integer i = SD->GetIndex("caption");
    ASSERT_GE(i, 0);
    EXPECT_LT(SD->ObjectList[size_t(i)]->SkinRect.Bottom, SD->RTPoint.Y);
    // The close button keeps its distance to the right edge.
    TkxActiveSkinObject* close = N->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "closebutton"; });
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->ObjectRect.Right, pw + 400 - (pw - SD->ButtonsRect.Right));
    // The caption lies between the system-menu button and the row's last
    // button, the roll-up one, at both widths.
    TkxActiveSkinObject* roll = N->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "rollupbutton"; });
    TkxActiveSkinObject* sys = N->FindObjectIf([](TkxActiveSkinObject& o) { return o.IDName == "sysmenubutton"; });
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(sys, nullptr);
    EXPECT_LE(wide.Right, roll->ObjectRect.Left);
    EXPECT_LE(sys->ObjectRect.Right, wide.Left);
    EXPECT_EQ(sys->ObjectRect.Left, SD->CaptionRect.Left);
    Layout(pw);
    EXPECT_LE(atPicture.Right, roll->ObjectRect.Left);
}

} // namespace
} // namespace kx::test
