// The office list box's painting: the built-in look and the skin's, each
// visible item, header item and check box.
#include "controls/SkinCtrlsShared.h"
#include "excontrols/SkinExCtrlsOfficeList.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/gdi/Text.h"

namespace kx {

namespace {

// Paints one item at a time, either in the built-in look or from the skin's list box record. Both
// looks set aside a column for the check box, store its width in FCheckOffset for the mouse code,
// and hand the remaining area to drawContent for title, image and caption. An OnDrawItem handler
// replaces that content, while the surrounding face and the optional line still come from here.
TColor skinWindowText(const TkxSkinData* SD) {
    return SD && SD->FSkinColors ? SD->FSkinColors->FcWindowText : clWindowText;
}

} // namespace

void TkxSkinOfficeListBox::drawContent(TCanvas* C, const TkxSkinOfficeItem& It, TRect R, bool ExpandTabs) {
    C->Brush()->SetStyle(bsClear);
    if (!It.Title().empty() && FShowItemTitles) {
        TFont* f = C->Font();
        TFontStyles plain = f->Style();
        TFontStyles bold = plain;
        bold.Include(fsBold);
        f->SetStyle(bold);
        // Measured while the bold style is set, since that is how the title is drawn. The plain
        // style returns before the caption, which starts below: a top of 2 and a title 16 high put
        // it at 18.
        const Integer th = C->TextHeight(It.Title());
        TRect tr = Rect(R.Left, R.Top, R.Right, R.Top + th);
        KXDrawSkinText(C, It.Title(), tr, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        f->SetStyle(plain);
        R.Top += th;
    }
    // An index outside the image list falls through to the wrapped caption, so the text still
    // appears without its picture.
    if (FImages && It.ImageIndex() >= 0 && It.ImageIndex() < FImages->Count()) {
        DrawImageAndText2(C, R, 0, 2, blGlyphLeft, It.Caption(), It.ImageIndex(), FImages, false, It.Enabled(),
                          false, 0);
        return;
    }
    drawWrappedCaption(C, It.Caption(), R, ExpandTabs);
}

void TkxSkinOfficeListBox::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinOfficeItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    TColor text;
    // A true result ends the item here, without content, line, check mark or focus frame.
    // Otherwise text must have been filled in by this call, as the check mark below uses it.
    if (drawDefaultFace(Cnvs, it, text)) return;
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (OnDrawItem) {
        OnDrawItem(this, Cnvs, Index, R);
    } else {
        if (FShowCheckBoxes) {
            tr.Left += 14;
            FCheckOffset = 14;
        }
        drawContent(Cnvs, it, tr, false);
    }
    if (FShowLines) drawItemLine(Cnvs, R, clBtnFace);
    if (FShowCheckBoxes && it.Checked()) DrawCheckImage(Cnvs, R.Left + 2, R.Top + RectHeight(R) / 2 - 5, text);
    if (it.Active && Focused()) Cnvs->DrawFocusRect(R);
}

void TkxSkinOfficeListBox::SkinDrawCheckImage(TCanvas* Cnvs, Integer X, Integer Y, const TRect& From) {
    // The qualified name picks the free function; unqualified, the call would find this method
    // instead.
    skinctrls::SkinDrawCheckImage(X, Y, Cnvs, From, Picture);
}

void TkxSkinOfficeListBox::SkinDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinOfficeItem& it = *Item(Index);
    if (it.Header()) {
        SkinDrawHeaderItem(Cnvs, Index);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinListBox>(FItemSkinDataName);
    if (!rec) return;
    auto* check = FShowCheckBoxes ? FSD.Record<TkxDataSkinCheckListBox>("checklistbox") : nullptr;
    const TColor text =
        skinItemTextColor(it, *rec, SkinDataName() == "listbox" || SkinDataName() == "memo");
    const bool selected = it.Active && it.Enabled();
    // The canvas and area come in as parameters because a selected item is drawn through a
    // callback that supplies its own.
    auto content = [&](TCanvas* C, TRect tr, TColor MarkColor) {
        if (OnDrawItem) {
            OnDrawItem(this, C, Index, tr);
            return;
        }
        if (FShowCheckBoxes) {
            if (check) {
                const TRect& m = it.Checked() ? check->CheckImageRect : check->UnCheckImageRect;
                // Centres the box by halves: in an area 26 high, an image 13 high starts 13 - 6 =
                // 7 pixels down. At a width of 13, the text moves right by 18.
                SkinDrawCheckImage(C, tr.Left, tr.Top + RectHeight(tr) / 2 - RectHeight(m) / 2, m);
                tr.Left += RectWidth(m) + 5;
                FCheckOffset = RectWidth(m) + 5;
            } else {
                if (it.Checked()) DrawCheckImage(C, tr.Left + 2, tr.Top + RectHeight(tr) / 2 - 5, MarkColor);
                tr.Left += 14;
                FCheckOffset = 14;
            }
        }
        drawContent(C, it, tr, true);
    };
    const TRect& R = it.ItemRect;
    // A selected item returns from this branch, so it gets neither the item font set below nor the
    // separating line.
    if (selected) {
        drawSkinSelectedItem(Cnvs, R, *rec,
                             [&](TCanvas* C, const TRect& tr) { content(C, tr, rec->ActiveFontColor); });
        return;
    }
    TkxClipScope clip(Cnvs, R);
    setSkinItemFont(Cnvs->Font(), *rec, text);
    content(Cnvs, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), skinWindowText(SkinData()));
    if (FShowLines) drawItemLine(Cnvs, R, skinctrls::SkinBtnShadow(SkinData()));
}

} // namespace kx
