// Where the edits' and memos' own context menus open: at the pointer for a
// right click, and in the middle of the control (its client origin plus
// half its size) when the keyboard asks for the menu.
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "platform/testing/Driver.h"
#include "tests/forms/SkinMenuTestSupport.h"

namespace kx::test {
namespace {

using EditContextMenu = SkinMenuFixture;

TEST_F(EditContextMenu, TheKeyboardOpensItInTheMiddleOfTheControlAndTheMouseAtThePointer) {
    TSmallSkin small;
    N->SetSkinData(small.SD.get());
    auto* edit = new TkxSkinEdit(F);
    edit->SetParent(F);
    edit->SetBounds(20, 30, 120, 24);
    auto* memo = new TkxSkinMemo(F);
    memo->SetParent(F);
    memo->SetBounds(20, 80, 150, 90);
    PumpUntilIdle();
    for (TWinControl* c : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(memo)}) {
        SCOPED_TRACE(c->ClassName());
        c->SetFocus();
        PumpUntilIdle();
        KeyDown(VK_APPS);
        KeyUp(VK_APPS);
        PumpUntilIdle();
        ASSERT_EQ(Levels(), 1);
        const TPoint o = c->ClientToScreen(TPoint{0, 0});
        const TRect keyboard = LevelRect(0);
        EXPECT_EQ(keyboard.Left, o.X + c->Width() / 2);
        EXPECT_EQ(keyboard.Top, o.Y + c->Height() / 2);
        Engine()->Hide();
        PumpUntilIdle();
        const TPoint at{o.X + 7, o.Y + 5};
        Move(at.X, at.Y);
        Click(at.X, at.Y, ibRight);
        PumpUntilIdle();
        ASSERT_EQ(Levels(), 1);
        EXPECT_EQ(LevelRect(0).Left, at.X);
        EXPECT_EQ(LevelRect(0).Top, at.Y);
        Engine()->Hide();
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
