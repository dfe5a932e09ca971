// The gallery's section of the tool bar ex and the menu ex: in each of the
// gallery's skins the skinned bar takes the skin's bar record and the
// built-in one keeps its own look, both show their arrows, and the "More"
// item opens the menu ex at its bar, whose choice becomes the item's image.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoExBars : public GalleryFixture {
protected:
    DemoExBars() { page_ = gpExBars; }
};

TEST_F(DemoExBars, TheBarsStandInBothSkinsAndTheirMenuOpensAtThem) {
    TGalleryForm* form = Open(TGalleryOptions{}.Width, 1200);
    auto* bar = dynamic_cast<TkxSkinToolBarEx*>(form->Find("SkinToolBarEx"));
    auto* plain = dynamic_cast<TkxSkinToolBarEx*>(form->Find("BuiltInToolBarEx"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(plain, nullptr);
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        EXPECT_EQ(bar->SkinIndex(), form->Skin()->GetControlIndex("resizetoolpanel"));
        EXPECT_NE(bar->SkinIndex(), -1);
        EXPECT_EQ(plain->SkinIndex(), -1);
        for (TkxSkinToolBarEx* b : {bar, plain}) {
            EXPECT_GT(b->ScrollMax(), 0) << "the items overflow the bar";
            // Held: the starting choice, then the "More" chosen in the first round.
            EXPECT_EQ(b->ItemIndex(), s == gsDark ? 1 : 8);
            EXPECT_FALSE(b->Item(3)->Enabled());
        }
        for (TkxSkinToolBarEx* b : {bar, plain}) {
            SCOPED_TRACE(b->Name());
            auto* menu = dynamic_cast<TkxSkinMenuEx*>(form->FindComponent(b->Name() + "Menu"));
            ASSERT_NE(menu, nullptr);
            const TRect more = b->Item(8)->ItemRect;
            ASSERT_TRUE(b->Item(8)->IsVisible);
            const TPoint at = b->ClientToScreen(Point(more.Left + 5, more.Top + 5));
            Click(at.X, at.Y);
            PumpUntilIdle();
            TkxSkinMenuExPopupWindow* w = menu->PopupWindow();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(menu->ToolBarEx(), b);
            EXPECT_EQ(w->FSkinSupport, b == bar);
            // Centred on the bar, below it.
            const TPoint foot = b->ClientToScreen(Point(b->Width() / 2, b->Height()));
            EXPECT_EQ(w->Left(), foot.X - w->Width() / 2);
            EXPECT_EQ(w->Top(), foot.Y);
            const TRect cell = menu->Items()->Items(6)->ItemRect;
            Click(w->Left() + cell.Left + 10, w->Top() + cell.Top + 10);
            PumpUntilIdle();
            EXPECT_EQ(menu->PopupWindow(), nullptr);
            EXPECT_EQ(menu->ItemIndex(), 6);
            EXPECT_EQ(b->Item(8)->ImageIndex(), 6);
        }
    }
}

} // namespace
} // namespace kx::test
