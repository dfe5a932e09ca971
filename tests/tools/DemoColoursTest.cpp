// The gallery's colour section used as a user uses it, in each of the
// gallery's skins: the grids in the skin and built in, the colour dialog
// opened from its button, a colour picked in it with the mouse and the
// fields and returned to the swatch; the hue ring dragged in the section.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/kxColorCtrls.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/SkinCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/testing/Driver.h"
#include "support/ModalRun.h"
#include "tools/demo/GalleryColours.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoColours : public GalleryFixture {
protected:
    DemoColours() { page_ = gpColours; }

protected:
    // Taller than the screen: the section may be packed below the default
    // size until the gallery has pages.
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, 2800); }
    // The form moves up until the section shows whole on the screen.
    static void OnScreen(TGalleryForm* form, TControl* section) {
        const TRect r = ScreenRectOf(section);
        const Integer over = r.Bottom - GetSystemMetrics(SM_CYSCREEN) + 10;
        if (over > 0) form->SetTop(form->Top() - over);
        PumpUntilIdle();
    }
    template <typename T> T* Get(TGalleryForm* form, const char* name) {
        auto* c = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void ClickOn(TControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen(Point(x, y));
        Click(p.X, p.Y);
    }
};

TEST_F(DemoColours, TheDialogOpensFromTheSectionInEachSkinAndReturnsThePickedColour) {
    TGalleryForm* form = OpenWhole();
    auto* skinned = Get<TkxSkinColorGrid>(form, "SkinColorGrid");
    auto* plain = Get<TkxSkinColorGrid>(form, "BuiltInColorGrid");
    auto* swatch = Get<TkxColorViewer>(form, "ColourSwatch");
    auto* button = Get<TkxSkinButton>(form, "ColourDialogButton");
    auto* dialog = Get<TkxSkinColorDialog>(form, "ColourDialog");
    ASSERT_TRUE(skinned && plain && swatch && button && dialog);
    OnScreen(form, button->Parent());
    struct Case {
        TGallerySkin Skin;
        Integer Green;
    } cases[] = {{gsLight, 128}, {gsDark, 64}, {gsNone, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Skin));
        ASSERT_TRUE(form->SwitchSkin(c.Skin));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        const Integer groupbox = c.Skin == gsNone ? -1 : form->Skin()->GetControlIndex("groupbox");
        EXPECT_EQ(skinned->SkinIndex(), groupbox);
        EXPECT_EQ(plain->SkinIndex(), -1);
        const bool ok = RunModal<bool>(
            [&] {
                ClickOn(button, button->Width() / 2, button->Height() / 2);
                return true;
            },
            [&] { return dialog->DialogForm; },
            [&] {
                // The dialog wears the gallery's skin.
                EXPECT_EQ(dialog->OkButton->SkinIndex(),
                          c.Skin == gsNone ? -1 : form->Skin()->GetControlIndex("button"));
                EXPECT_EQ(dialog->ColorGrid->SkinIndex(), groupbox);
                // Red from the basic colours, then its green typed in.
                const TRect red = dialog->ColorGrid->Layout().HitRect(4);
                ClickOn(dialog->ColorGrid, red.Left + 3, red.Top + 3);
                EXPECT_EQ(dialog->REdit->Value(), 255);
                ClickOn(dialog->GEdit, 10, 10);
                dialog->GEdit->SelectAll();
                Type(IntToStr(c.Green));
                EXPECT_EQ(dialog->ColorViewer->ColorValue(), TColor(RGB(255, Byte(c.Green), 0)));
                ClickOn(dialog->OkButton, 10, 10);
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(dialog->DialogForm, nullptr);
        EXPECT_EQ(swatch->ColorValue(), TColor(RGB(255, Byte(c.Green), 0)));
        PumpUntilIdle();
        const TPoint mid = swatch->ClientToScreen(Point(20, 20));
        EXPECT_EQ(SnapshotScreen().ColorAt(mid.X, mid.Y), RGB(255, Byte(c.Green), 0));
    }
}

TEST_F(DemoColours, TheSectionsHueRingTurnsTheSquareToTheHuePressed) {
    TGalleryForm* form = OpenWhole();
    auto* image = dynamic_cast<TImage*>(form->FindComponent("ColourPaletteImage"));
    auto* palette = Get<TkxSkinColorDialog>(form, "ColourPalette");
    ASSERT_TRUE(image && palette);
    OnScreen(form, image->Parent()->Parent());
    // The top of the ring is red: the square's right middle turns red.
    ClickOn(image, 97, 5);
    EXPECT_EQ(palette->PaletteColor.FHSLByte.H, 255);
    PumpUntilIdle();
    const TPoint p = image->ClientToScreen(Point(150, 97));
    const COLORREF right = SnapshotScreen().ColorAt(p.X, p.Y);
    EXPECT_GT(GetRValue(right), 200);
    EXPECT_LT(GetGValue(right), 20);
    EXPECT_LT(GetBValue(right), 40);
}

} // namespace
} // namespace kx::test
