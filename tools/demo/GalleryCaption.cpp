// The gallery window's caption row: three quick buttons with the tool bars'
// images (the last one disabled) and three caption tabs at the right end.
#include "tools/demo/GalleryCaption.h"

#include "platform/graphics/ImageList.h"
#include "forms/Norvane.h"
#include "tools/demo/GalleryBars.h"

namespace kx::demo {

void AddCaptionRow(TGalleryForm* Form) {
    TkxNorvane* n = Form->Skinner;
    if (!n) return;
    n->SetQuickImageList(ToolImages(Form, "QuickImages", 0x00804000, 0x00F0C890));
    // The page, the disk and the star.
    const struct {
        Integer Image;
        const char* Hint;
    } buttons[] = {{0, "New"}, {2, "Save"}, {3, "Favourite"}};
    for (const auto& b : buttons) {
        TkxQuickButtonItem* q = n->QuickButtons()->Add();
        q->SetImageIndex(b.Image);
        q->SetHint(b.Hint);
    }
    // One that cannot be used now: drawn disabled, never hot.
    n->QuickButtons()->Items(2)->SetEnabled(false);
    for (const char* caption : {"Controls", "Frames", "Menus"}) n->CaptionTabs()->Add()->SetCaption(caption);
    n->SetCaptionTabPos(kxtpRight);
    n->SetCaptionTabIndex(0);
}

} // namespace kx::demo
