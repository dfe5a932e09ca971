// The gallery window's caption row: three quick buttons with drawn glyphs (the
// last one disabled) and three caption tabs at the right end.
#include "tools/demo/GalleryCaption.h"

#include "platform/graphics/ImageList.h"
#include "forms/Norvane.h"

namespace kx::demo {

namespace {

// Three small glyphs on a key colour: a page, a disk and an arrow.
void addGlyphs(TCustomImageList* List) {
    constexpr TColor key = TColor(0xFF00FF);
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(48, 16);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(key);
    c->FillRect(Rect(0, 0, 48, 16));
    const TColor ink = TColor(0x8A5A2B);
    c->Brush()->SetColor(ink);
    c->FillRect(Rect(3, 1, 13, 15));
    c->Brush()->SetColor(TColor(0xFFFFFF));
    c->FillRect(Rect(4, 2, 12, 14));
    c->Brush()->SetColor(ink);
    c->FillRect(Rect(16 + 2, 2, 16 + 14, 14));
    c->Brush()->SetColor(TColor(0xFFFFFF));
    c->FillRect(Rect(16 + 5, 3, 16 + 11, 7));
    c->Brush()->SetColor(ink);
    for (Integer i = 0; i < 6; ++i) c->FillRect(Rect(32 + 3 + i, 8 - i, 32 + 4 + i, 8 + i + 1));
    c->FillRect(Rect(32 + 8, 6, 32 + 13, 11));
    List->AddMasked(&b, key);
}

} // namespace

void AddCaptionRow(TGalleryForm* Form) {
    TkxNorvane* n = Form->Skinner;
    if (!n) return;
    auto* images = new TCustomImageList(Form);
    images->SetSize(16, 16);
    addGlyphs(images);
    n->SetQuickImageList(images);
    const char* hints[] = {"New", "Save", "Send"};
    for (Integer i = 0; i < 3; ++i) {
        TkxQuickButtonItem* q = n->QuickButtons()->Add();
        q->SetImageIndex(i);
        q->SetHint(hints[i]);
    }
    // One that cannot be used now: drawn disabled, never hot.
    n->QuickButtons()->Items(2)->SetEnabled(false);
    for (const char* caption : {"Controls", "Frames", "Menus"}) n->CaptionTabs()->Add()->SetCaption(caption);
    n->SetCaptionTabPos(kxtpRight);
    n->SetCaptionTabIndex(0);
}

} // namespace kx::demo
