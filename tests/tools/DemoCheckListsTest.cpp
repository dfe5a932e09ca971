// The gallery's section of the check lists and pickers, in each of the
// gallery's skins: a click on a check box moves it on in its cycle, the check combo box
// checks in its open drop-down and shows the texts on its face, and the
// colour combo box picks a colour from its drop-down.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/SkinBoxCtrls.h"
#include "platform/win/Desktop.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoCheckLists : public GalleryFixture {
protected:
    DemoCheckLists() { page_ = gpLists; }
};

TEST_F(DemoCheckLists, ListsCheckAndCombosDropDownAndPickInBothSkins) {
    // A screen as tall as the gallery, so that the section far down is on it.
    Desktop::SetScreenSize(TGalleryOptions{}.Width + 100, TGalleryOptions{}.Height + 100);
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height);
    auto* list = dynamic_cast<TkxSkinCheckListBox*>(form->Find("SkinCheckList"));
    auto* check = dynamic_cast<TkxSkinCheckComboBox*>(form->Find("SkinCheckCombo"));
    auto* colour = dynamic_cast<TkxSkinColorComboBox*>(form->Find("SkinColorCombo"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(check, nullptr);
    ASSERT_NE(colour, nullptr);
    for (TGallerySkin s : {gsDark, gsLight}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        EXPECT_EQ(list->SkinIndex(), form->Skin()->GetControlIndex("checklistbox"));

        // The first item's check box, where the record puts it.
        list->SetState(0, cbUnchecked);
        const TRect place = list->CheckList()->CheckHitRect(RectWidth(list->ItemRect(0)), list->ListBox->ItemHeight());
        const TPoint box = list->ListBox->ClientToScreen(Centre(place));
        ASSERT_EQ(WindowFromPoint(box), list->ListBox->Handle());
        Click(box.X, box.Y);
        PumpUntilIdle();
        // The gallery's list allows the grayed state: it comes first.
        EXPECT_EQ(list->State(0), cbGrayed);
        EXPECT_FALSE(list->Checked(4));

        // The check combo box: open, check the second item, stay open.
        check->SetChecked(1, false);
        const TRect face = ScreenRectOf(check);
        Click(face.Right - 6, Centre(face).Y);
        PumpUntilIdle();
        ASSERT_TRUE(check->IsPopupVisible());
        TkxListBox* rows = check->ListBox()->ListBox;
        const TRect r1 = rows->ItemRect(1);
        const TPoint item = rows->ClientToScreen(Point(r1.Left + 30, r1.Top + RectHeight(r1) / 2));
        Click(item.X, item.Y);
        PumpUntilIdle();
        EXPECT_TRUE(check->IsPopupVisible());
        EXPECT_EQ(check->Text(), "Bold,Italic,Underline");
        Click(face.Right - 6, Centre(face).Y);
        PumpUntilIdle();
        EXPECT_FALSE(check->IsPopupVisible());

        // The colour combo box: open and pick the first colour.
        const TRect cface = ScreenRectOf(colour);
        Click(cface.Right - 6, Centre(cface).Y);
        PumpUntilIdle();
        ASSERT_TRUE(colour->IsPopupVisible());
        TkxListBox* crow = colour->ListBox()->ListBox;
        crow->SetTopIndex(0);
        PumpUntilIdle();
        const TRect c0 = crow->ItemRect(0);
        const TPoint first = crow->ClientToScreen(Point(c0.Left + 40, c0.Top + RectHeight(c0) / 2));
        Move(first.X, first.Y);
        PumpUntilIdle();
        Click(first.X, first.Y);
        PumpUntilIdle();
        EXPECT_FALSE(colour->IsPopupVisible());
        EXPECT_EQ(colour->Selected(), colour->GetColor(0));
        colour->SetSelected(clNavy);
    }
}

} // namespace
} // namespace kx::test
