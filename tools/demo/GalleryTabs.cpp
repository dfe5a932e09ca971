#include "tools/demo/GalleryTabs.h"

#include <string>

#include "forms/Norvane.h"
#include "platform/controls/ComCtrlsTabs.h"
#include "platform/controls/ComCtrlsUpDown.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "skindata/SkinData.h"

namespace kx::demo {
namespace {

template <typename T> T* Put(TWinControl* parent, T* control, const String& name, const TRect& bounds) {
    control->SetName(name);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

TLabel* NewLabel(TComponent* owner, TWinControl* parent, const String& name, const TRect& bounds,
                 const String& text) {
    auto* l = Put(parent, new TLabel(owner), name, bounds);
    l->SetCaption(text);
    return l;
}

// A picture painted in code: rings of eight colours round a white centre,
// so that the image control shows a picture of its own without a file.
void PaintPicture(TBitmap* b, Integer size) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(size, size);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect(0, 0, size, size));
    static const TColor ring[] = {clRed, clYellow, clLime, clAqua, clBlue, clFuchsia, clMaroon, clTeal};
    const Integer step = size / 20;
    for (Integer i = 0; i < 8; ++i) {
        c->Brush()->SetColor(ring[i]);
        c->Pen()->SetColor(ring[i]);
        c->Ellipse(i * step, i * step, size - i * step, size - i * step);
    }
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(clWhite);
    c->Ellipse(8 * step, 8 * step, size - 8 * step, size - 8 * step);
}

} // namespace

TForm* NewGalleryDialog(TGalleryForm* Gallery) {
    auto* d = new TForm(Gallery, 0);
    d->SetName("GalleryDialog");
    d->SetCaption("A dialog built in code");
    d->SetBorderStyle(bsDialog);
    d->SetBorderIcons(TBorderIcons{biSystemMenu});
    d->SetPosition(poMainFormCenter);
    d->SetClientWidth(300);
    d->SetClientHeight(110);
    auto* text = NewLabel(d, d, "DialogText", Bounds(16, 16, 268, 36),
                          "The gallery waits for an answer: OK or Cancel, Enter or Escape.");
    text->SetAutoSize(false);
    text->SetWordWrap(true);
    text->SetTransparent(true);
    auto* ok = Put(d, new TButton(d), "DialogOK", Bounds(116, 68, 80, 26));
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = Put(d, new TButton(d), "DialogCancel", Bounds(204, 68, 80, 26));
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // Laid out against the client as it is when shown: a skinned frame
    // takes more room than the system's, and the dialog grows by what it
    // takes so that its contents keep their size.
    d->OnShow = [d, text, ok, cancel](TObject*) {
        if (d->ClientHeight() < 110 || d->ClientWidth() < 300) {
            d->SetClientHeight(110);
            d->SetClientWidth(300);
        }
        const Integer w = d->ClientWidth(), h = d->ClientHeight();
        text->SetBounds(16, 16, w - 32, 36);
        cancel->SetBounds(w - 96, h - 42, 80, 26);
        ok->SetBounds(w - 184, h - 42, 80, 26);
    };
    if (TkxSkinData* skin = Gallery->Skin(); skin && !skin->Empty) {
        auto* skinner = new TkxNorvane(d);
        // A dialog's frame has its close button only.
        skinner->SetBorderIcons(TkxBorderIcons{kxbiSystemMenu});
        skinner->SetSkinData(skin);
    }
    return d;
}

void BuildTabsAndDialog(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    const Integer left = c.Left, width = 200, x2 = left + width + 12;

    // Tabs over one client: the label in it says which tab is chosen.
    auto* tabs = Put(Panel, new TTabControl(Form), "TabControl", Bounds(left, c.Top, width, 58));
    for (const char* t : {"First", "Second", "Third"}) tabs->Tabs()->Add(t);
    const TRect inside = tabs->DisplayRect();
    auto* chosen = NewLabel(Form, tabs, "TabChoice", Bounds(inside.Left + 6, inside.Top + 4, 184, 16), "");
    chosen->SetTransparent(true);
    tabs->OnChange = [tabs, chosen](TObject*) {
        chosen->SetCaption("The tab chosen: " + tabs->Tabs()->Strings(tabs->TabIndex()));
    };
    tabs->SetTabIndexValue(0);
    tabs->OnChange(tabs);

    // Pages, each with its own contents.
    auto* pages = Put(Panel, new TPageControl(Form), "PageControl", Rect(left, c.Top + 64, left + width, c.Bottom));
    const char* const pageNames[] = {"General", "View", "About"};
    const char* const pageTexts[] = {"The first page's own text", "A second page, on its tab", "The platform's page control"};
    for (Integer i = 0; i < 3; ++i) {
        auto* sheet = new TTabSheet(Form);
        sheet->SetName(String("Page") + pageNames[i]);
        sheet->SetPageControl(pages);
        sheet->SetCaption(pageNames[i]);
        NewLabel(Form, sheet, String("PageText") + pageNames[i], Bounds(6, 6, 184, 16), pageTexts[i]);
    }
    pages->SetActivePageIndex(0);

    // A number that the up-down beside it steps, from 0 to 10.
    auto* number = Put(Panel, new TEdit(Form), "UpDownEdit", Bounds(x2, c.Top, 64, 24));
    auto* updown = Put(Panel, new TUpDown(Form), "UpDown", Bounds(x2 + 64, c.Top, 17, 24));
    updown->SetMin(0);
    updown->SetMax(10);
    updown->SetAssociate(number);
    updown->SetPosition(3);

    // The image control, centring a picture painted in code.
    auto* image = Put(Panel, new TImage(Form), "Image", Bounds(x2, c.Top + 32, 64, 64));
    PaintPicture(image->Picture()->Bitmap(), 56);
    image->SetCenter(true);

    // The dialog and the answer it gave.
    auto* answer = NewLabel(Form, Panel, "DialogAnswer", Bounds(x2, c.Bottom - 16, c.Right - x2, 16), "No answer yet");
    auto* open = Put(Panel, new TButton(Form), "OpenDialog", Bounds(x2, c.Bottom - 48, 120, 26));
    open->SetCaption("Open a dialog...");
    open->OnClick = [Form, answer](TObject*) {
        TForm* d = NewGalleryDialog(Form);
        const TModalResult r = d->ShowModal();
        answer->SetCaption(r == mrOk ? "The dialog said OK" : "The dialog was cancelled");
        delete d;
    };
}

} // namespace kx::demo
