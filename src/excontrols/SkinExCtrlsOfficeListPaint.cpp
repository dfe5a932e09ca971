// The office list box's painting: the built-in look and the skin's, each
// visible item, header item and check box.
#include "controls/SkinCtrlsShared.h"
#include "excontrols/SkinExCtrlsItemLists.h"
#include "excontrols/SkinExCtrlsOfficeList.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/gdi/Text.h"

namespace kx {

namespace {

TColor skinWindowText(const TkxSkinData* SD) {
    return SD && SD->FSkinColors ? SD->FSkinColors->FcWindowText : clWindowText;
}

} // namespace

void TkxSkinOfficeListBox::drawItems(TCanvas* Cnvs) {
    CalcItemRects();
    TkxClipScope clip(Cnvs, FItemsRect);
    for (Integer i = 0; i < Count(); ++i)
        if (Item(i)->IsVisible) DrawItem(Cnvs, i);
}

void TkxSkinOfficeListBox::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, B->Width(), B->Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWindow);
    C->FillRect(all);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(all);
    drawItems(C);
}

void TkxSkinOfficeListBox::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    drawItems(B->Canvas());
}

void TkxSkinOfficeListBox::DrawItem(TCanvas* Cnvs, Integer Index) {
    if (FIndex != -1) SkinDrawItem(Cnvs, Index);
    else DefaultDrawItem(Cnvs, Index);
}

void TkxSkinOfficeListBox::drawContent(TCanvas* C, const TkxSkinOfficeItem& It, TRect R, bool ExpandTabs) {
    C->Brush()->SetStyle(bsClear);
    if (!It.Title().empty() && FShowItemTitles) {
        TFont* f = C->Font();
        TFontStyles plain = f->Style();
        TFontStyles bold = plain;
        bold.Include(fsBold);
        f->SetStyle(bold);
        const Integer th = C->TextHeight(It.Title());
        TRect tr = Rect(R.Left, R.Top, R.Right, R.Top + th);
        KXDrawSkinText(C, It.Title(), tr, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        f->SetStyle(plain);
        R.Top += th;
    }
    if (FImages && It.ImageIndex() >= 0 && It.ImageIndex() < FImages->Count()) {
        DrawImageAndText2(C, R, 0, 2, blGlyphLeft, It.Caption(), It.ImageIndex(), FImages, false, It.Enabled(),
                          false, 0);
        return;
    }
    if (FShowItemTitles) R.Left += 10;
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX | (ExpandTabs ? DT_EXPANDTABS : 0);
    TRect m = Rect(0, 0, RectWidth(R), 0);
    KXDrawSkinText(C, It.Caption(), m, flags | DT_CALCRECT);
    const Integer top = std::max(R.Top, R.Top + (RectHeight(R) - RectHeight(m)) / 2);
    TRect block = Rect(R.Left, top, R.Left + RectWidth(m), top + RectHeight(m));
    KXDrawSkinText(C, It.Caption(), block, flags);
}

void TkxSkinOfficeListBox::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinOfficeItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    TColor fill = clWindow, text = it.Enabled() ? clWindowText : clGray;
    if (it.Header()) fill = clBtnShadow, text = clBtnHighlight;
    else if (it.Active) fill = clHighlight, text = clHighlightText;
    Cnvs->Font()->Assign(DefaultFont());
    Cnvs->Font()->SetColor(text);
    Cnvs->Brush()->SetStyle(bsSolid);
    Cnvs->Brush()->SetColor(fill);
    Cnvs->FillRect(R);
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (it.Header()) {
        Cnvs->Brush()->SetStyle(bsClear);
        KXDrawSkinText(Cnvs, it.Caption(), tr,
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (FHeaderLeftAlignment ? DT_LEFT : DT_CENTER));
        return;
    }
    if (OnDrawItem) {
        OnDrawItem(this, Cnvs, Index, R);
    } else {
        if (FShowCheckBoxes) {
            tr.Left += 14;
            FCheckOffset = 14;
        }
        drawContent(Cnvs, it, tr, false);
    }
    if (FShowLines) {
        Cnvs->Pen()->SetColor(clBtnFace);
        Cnvs->MoveTo(R.Left, R.Bottom - 1);
        Cnvs->LineTo(R.Right, R.Bottom - 1);
    }
    if (FShowCheckBoxes && it.Checked()) DrawCheckImage(Cnvs, R.Left + 2, R.Top + RectHeight(R) / 2 - 5, text);
    if (it.Active && Focused()) Cnvs->DrawFocusRect(R);
}

void TkxSkinOfficeListBox::SkinDrawCheckImage(TCanvas* Cnvs, Integer X, Integer Y, const TRect& From) {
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
    // A skin that gives black for both would hide disabled items.
    if (rec->FontColor == FDisabledFontColor && rec->FontColor == 0) FDisabledFontColor = clGray;
    const bool ownText = SkinDataName() == "listbox" || SkinDataName() == "memo";
    const TColor text = !it.Enabled() ? FDisabledFontColor
                        : ownText      ? rec->FontColor
                                       : skinctrls::SkinBtnText(SkinData());
    auto setFont = [&](TFont* f, TColor Color) {
        if (FUseSkinFont) skinctrls::SetRecordFont(f, rec->FontName, rec->FontHeight, rec->FontStyle);
        else f->Assign(DefaultFont());
        ApplyCharSet(f, SkinData(), DefaultFont());
        f->SetColor(Color);
    };
    const bool selected = it.Active && it.Enabled();
    auto content = [&](TCanvas* C, TRect tr, TColor MarkColor) {
        if (OnDrawItem) {
            OnDrawItem(this, C, Index, tr);
            return;
        }
        if (FShowCheckBoxes) {
            if (check) {
                const TRect& m = it.Checked() ? check->CheckImageRect : check->UnCheckImageRect;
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
    if (selected) {
        const bool focused = Focused();
        TBitmap b;
        b.SetSize(RectWidth(R), RectHeight(R));
        if (Picture) CreateStretchImage(&b, Picture, focused ? rec->FocusItemRect : rec->ActiveItemRect,
                                        rec->ItemTextRect, true);
        setFont(b.Canvas()->Font(), focused ? rec->FocusFontColor : rec->ActiveFontColor);
        content(b.Canvas(), Rect(2, 2, b.Width() - 2, b.Height() - 2), rec->ActiveFontColor);
        Cnvs->Draw(R.Left, R.Top, &b);
        return;
    }
    TkxClipScope clip(Cnvs, R);
    setFont(Cnvs->Font(), text);
    content(Cnvs, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), skinWindowText(SkinData()));
    if (FShowLines) {
        Cnvs->Pen()->SetColor(skinctrls::SkinBtnShadow(SkinData()));
        Cnvs->MoveTo(R.Left, R.Bottom - 1);
        Cnvs->LineTo(R.Right, R.Bottom - 1);
    }
}

void DrawSkinItemListHeader(TCanvas* Cnvs, const TkxSkinDataLink& SD, const String& RecordName,
                            const String& Caption, const TRect& R, bool LeftAlignment, bool Bold) {
    auto* rec = SD.Record<TkxDataSkinLabelControl>(RecordName);
    if (!rec) rec = SD.Record<TkxDataSkinLabelControl>("label");
    if (!rec) return;
    TBitmap b;
    b.SetSize(RectWidth(R), RectHeight(R));
    if (TBitmap* p = SD.Picture(rec->PictureIndex)) CreateStretchImage(&b, p, rec->SkinRect, rec->ClRect, true);
    TCanvas* C = b.Canvas();
    TFontStyles style = rec->FontStyle;
    if (Bold) style.Include(fsBold);
    skinctrls::SetRecordFont(C->Font(), rec->FontName, rec->FontHeight, style);
    C->Font()->SetColor(rec->FontColor);
    C->Brush()->SetStyle(bsClear);
    TRect tr = Rect(1, 1, b.Width() - 1, b.Height() - 1);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (LeftAlignment) {
        tr.Left = rec->ClRect.Left;
        flags |= DT_LEFT;
    } else {
        flags |= DT_CENTER;
    }
    KXDrawSkinText(C, Caption, tr, flags);
    Cnvs->Draw(R.Left, R.Top, &b);
}

void TkxSkinOfficeListBox::SkinDrawHeaderItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinOfficeItem& it = *Item(Index);
    DrawSkinItemListHeader(Cnvs, FSD, FHeaderSkinDataName, it.Caption(), it.ItemRect, FHeaderLeftAlignment, false);
}

} // namespace kx
