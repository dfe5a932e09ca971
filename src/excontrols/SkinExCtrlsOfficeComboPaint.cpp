// The office combo box's painting: the frame, the button part and the
// chosen item in the edit area, in the built-in look, from the combo record
// with and without the record's size, and in the tool-button style.
#include "excontrols/SkinExCtrlsOfficeCombo.h"

#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

namespace {

// An inverted rectangle counts as empty too, so Rect(5, 0, 5, 20) is null. The skin code below
// uses this to tell whether a record has a picture for a given state.
bool IsNull(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }

// There is no lower limit: a rectangle narrower or lower than 2 * D comes out inverted. Rect(0, 0,
// 100, 20) with D = 3 gives (3, 3, 97, 17).
TRect Inset(const TRect& R, Integer D) { return Rect(R.Left + D, R.Top + D, R.Right - D, R.Bottom - D); }

} // namespace

Integer TkxSkinCustomOfficeComboBox::shownIndex() const {
    const Integer i = IsPopupVisible() ? FOldItemIndex : FListBox->ItemIndex();
    // The range test covers the remembered index as well as the list's own, so a caller only has
    // to check for a negative result before using Item(i).
    return i < 0 || i >= FListBox->Count() ? -1 : i;
}

// The sources are tried in order: the text set by PaintSkinTo, then an OnDrawItem handler, then
// the built-in title, image and caption. The caller sets font and colour beforehand. R is a copy,
// so moving its top below the title doesn't affect the caller.
void TkxSkinCustomOfficeComboBox::drawItemIn(TCanvas* C, TRect R) {
    // A clear brush lets the background the caller has already painted show through behind the
    // text.
    C->Brush()->SetStyle(bsClear);
    // The test is whether a text was set, not whether it has characters: an empty AText gives a
    // blank edit area instead of the chosen item.
    if (FPaintText) {
        KXDrawText2(C, *FPaintText, R);
        return;
    }
    const Integer i = shownIndex();
    // With nothing chosen the background stays as it is, and the OnDrawItem handler isn't called.
    if (i < 0) return;
    if (OnDrawItem) {
        OnDrawItem(this, C, i, R);
        return;
    }
    const TkxSkinOfficeItem& it = *FListBox->Item(i);
    // FShowItemText governs the title as well as the caption: with it off, only the image can
    // appear.
    if (FShowItemText && FShowItemTitle && !it.Title().empty()) {
        TFont* f = C->Font();
        const TFontStyles plain = f->Style();
        TFontStyles bold = plain;
        bold.Include(fsBold);
        f->SetStyle(bold);
        // Measured after the bold style is set, so the row has the height of the face that is
        // really drawn.
        const Integer th = C->TextHeight(it.Title());
        TRect tr = Rect(R.Left, R.Top, R.Right, R.Top + th);
        KXDrawSkinText(C, it.Title(), tr, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        // The caption below shares this font, so the style must be put back before it is drawn.
        f->SetStyle(plain);
        // The caption's area overlaps the title row by 2 pixels: with R.Top = 2 and a title 13
        // high it starts at 13, not 15.
        R.Top = R.Top + th - 2;
    }
    if (FShowItemImage)
        DrawImageAndText2(C, R, 0, 2, blGlyphLeft, FShowItemText ? it.Caption() : String(), it.ImageIndex(),
                          FListBox->Images(), false, Enabled(), false, 0);
    else if (FShowItemText)
        KXDrawText2(C, it.Caption(), R);
}

// Uses the same painting routines as the control itself, but into a temporary bitmap. FPaintText
// acts as a hidden argument that drawItemIn picks up at the end of that path.
void TkxSkinCustomOfficeComboBox::PaintSkinTo(TCanvas* Canvas, Integer X, Integer Y, const String& AText) {
    TBitmap b;
    b.SetSize(Width(), Height());
    FPaintText = AText;
    GetSkinData();
    if (FIndex != -1) CreateControlSkinImage(&b);
    else CreateControlDefaultImage(&b);
    // Must be cleared once the image is made, or later paints of the control would go on showing
    // this text instead of the item.
    FPaintText.reset();
    Canvas->Draw(X, Y, &b);
}

// ---- built-in look ----

void TkxSkinCustomOfficeComboBox::DrawButton(TCanvas* C) {
    if (!hasRecord()) {
        DrawComboDefaultButton(C, Button, Enabled());
        return;
    }
    DrawComboSkinButton(C, Button, Enabled(), Picture, UnEnabledButtonRect, DownButtonRect, ActiveButtonRect);
}

void TkxSkinCustomOfficeComboBox::DrawDefaultItem(TCanvas* C) {
    if (RectWidth(CBItem.R) <= 0 || RectHeight(CBItem.R) <= 0) return;
    const bool focused = Focused();
    CBItem.State = focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
    // A disabled combo's item reads as disabled in every look.
    const TColor text = !Enabled() ? GetDisabledFontColor() : focused ? clHighlightText : DefaultFont()->Color();
    DrawComboDefaultItem(C, CBItem.R, Font(), SkinData(), DefaultFont(), focused ? clHighlight : FDefaultColor, text,
                         [this](TCanvas* bc, const TRect& tr) { drawItemIn(bc, tr); });
}

// CalcRects runs first because the steps after it read CBItem.R and Button.
void TkxSkinCustomOfficeComboBox::CreateControlDefaultImage(TBitmap* B) {
    CalcRects();
    if (FToolButtonStyle) {
        CreateControlToolDefaultImage(B);
        return;
    }
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, Width(), Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(all);
    // The border is built from outside in: a shadow line, a line in FDefaultColor, a line left in
    // clBtnFace, then the filled inside. At 100 x 21 the inside is (3, 3, 97, 18).
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(all);
    C->Brush()->SetColor(FDefaultColor);
    C->FrameRect(Inset(all, 1));
    C->FillRect(Inset(all, 3));
    DrawButton(C);
    // A text from PaintSkinTo is drawn straight onto the face, without the focus highlight
    // DrawDefaultItem would add.
    if (FPaintText) {
        C->Font()->Assign(DefaultFont());
        drawItemIn(C, CBItem.R);
    } else {
        DrawDefaultItem(C);
    }
}

void TkxSkinCustomOfficeComboBox::CreateControlToolDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    DrawComboToolDefaultFace(C, Rect(0, 0, Width(), Height()), FDropDown, FMouseIn || Focused());
    C->Font()->Assign(DefaultFont());
    // The right 15 pixels belong to the arrow, with a 2 pixel gap before it: at width 100 the text
    // spans 2 to 83 and the arrow 85 to 100.
    drawItemIn(C, Rect(2, 2, Width() - 17, Height() - 2));
    DrawTrackArrowImage(C, Rect(Width() - 15, 0, Width(), Height()), C->Font()->Color());
}

// ---- skin look ----

void TkxSkinCustomOfficeComboBox::DrawResizeButton(TCanvas* C) {
    DrawComboResizeButton(C, FSD, Button, Enabled(), Picture);
}

void TkxSkinCustomOfficeComboBox::DrawMenuMarker(TCanvas* C, const TRect& R, const TkxDataSkinButtonControl& Rec) {
    DrawComboMenuMarker(C, R, FMouseIn, FDropDown, Rec, Picture);
}

// The item is composed in its own bitmap and then copied to CBItem.R. Pictures are stretched in
// width only, so the height comes from the record's plain picture, else its focus picture, else
// the item rectangle.
void TkxSkinCustomOfficeComboBox::DrawSkinItem(TCanvas* C, TBitmap* Body) {
    const Integer w = RectWidth(CBItem.R);
    if (w <= 0) return;
    const Integer h = !IsNull(SItemRect) ? RectHeight(SItemRect)
                      : !IsNull(FocusItemRect) ? RectHeight(FocusItemRect)
                                               : RectHeight(CBItem.R);
    const bool focused = Focused();
    // Without an active frame picture in the record, the item doesn't turn hot either, neither its
    // picture nor its text colour.
    const bool hot = FMouseIn && !IsNull(ActiveSkinRect);
    TBitmap b;
    // Takes the background from Body, so the control's frame must already be painted there.
    auto under = [&] {
        b.SetSize(w, h);
        b.Canvas()->CopyRect(Rect(0, 0, w, h), Body->Canvas(), Bounds(CBItem.R.Left, CBItem.R.Top, w, h));
    };
    if (focused) {
        // A focused item without a focus picture gets the bare background; it does not fall back
        // to the plain item picture.
        if (IsNull(FocusItemRect) || !Picture) under();
        else CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &b, Picture, FocusItemRect, w, h, FocusItemStretchEffect);
    } else if (hot && !IsNull(ActiveItemRect) && Picture) {
        CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &b, Picture, ActiveItemRect, w, h, ItemStretchEffect);
    } else if (!IsNull(SItemRect) && Picture) {
        CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &b, Picture, SItemRect, w, h, ItemStretchEffect);
    } else {
        under();
    }
    TRect tr = ItemTextRect;
    // ItemTextRect is laid out for the record's own picture width, so its right edge moves with
    // the difference: a picture 80 wide shown at 130 turns a right edge of 76 into 126.
    tr.Right += w - RectWidth(!IsNull(SItemRect) ? SItemRect : ClRect);
    TCanvas* bc = b.Canvas();
    if (FUseSkinFont) skinctrls::SetRecordFont(bc->Font(), FontName, FontHeight, FontStyle);
    else bc->Font()->Assign(DefaultFont());
    ApplyCharSet(bc->Font(), SkinData(), DefaultFont());
    TColor color = focused ? FocusFontColor : hot ? ActiveFontColor : FontColor;
    if (!Enabled()) color = GetDisabledFontColor();
    bc->Font()->SetColor(color);
    CBItem.State = focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
    drawItemIn(bc, tr);
    C->Draw(CBItem.R.Left, CBItem.R.Top, &b);
}

void TkxSkinCustomOfficeComboBox::DrawResizeSkinItem(TCanvas* C, TBitmap* Body) {
    const Integer w = RectWidth(CBItem.R), h = RectHeight(CBItem.R);
    if (w <= 0 || h <= 0) return;
    const bool focused = Focused();
    const bool hot = FMouseIn && !IsNull(ActiveSkinRect);
    TBitmap b;
    b.SetSize(w, h);
    // A state picture smaller than the plain one keeps the plain one's
    // margins at its right and bottom.
    auto fitted = [&](TRect Inner, const TRect& State) {
        if (RectWidth(State) < RectWidth(SItemRect)) Inner.Right -= RectWidth(SItemRect) - RectWidth(State);
        if (RectHeight(State) < RectHeight(SItemRect)) Inner.Top -= RectHeight(SItemRect) - RectHeight(State);
        return Inner;
    };
    if (focused && !IsNull(FocusItemRect) && Picture)
        CreateStretchImage(&b, Picture, FocusItemRect, fitted(Inset(ItemTextRect, 1), FocusItemRect), true);
    else if (!focused && hot && !IsNull(ActiveItemRect) && Picture)
        CreateStretchImage(&b, Picture, ActiveItemRect, fitted(ItemTextRect, ActiveItemRect), true);
    else if (!IsNull(SItemRect) && Picture && !(focused && IsNull(FocusItemRect)))
        CreateStretchImage(&b, Picture, SItemRect, ItemTextRect, true);
    else
        b.Canvas()->CopyRect(Rect(0, 0, w, h), Body->Canvas(), CBItem.R);
    TRect tr = ItemTextRect;
    tr.Right += w - RectWidth(!IsNull(SItemRect) ? SItemRect : ClRect);
    // The text area's height grows with the whole control: at Height 30 with a SkinRect 22 high,
    // the bottom moves down by 8.
    tr.Bottom += Height() - RectHeight(SkinRect);
    tr.Left += 1;
    TCanvas* bc = b.Canvas();
    if (FUseSkinFont) skinctrls::SetRecordFont(bc->Font(), FontName, FontHeight, FontStyle);
    else bc->Font()->Assign(DefaultFont());
    ApplyCharSet(bc->Font(), SkinData(), DefaultFont());
    bc->Font()->SetColor(!Enabled() ? GetDisabledFontColor() : focused ? FocusFontColor : hot ? ActiveFontColor : FontColor);
    CBItem.State = focused ? TOwnerDrawState{odFocused} : TOwnerDrawState{};
    // Drawn before the item, so the title, image and caption lie on top of the focus rectangle.
    if (focused && ShowFocus) DrawSkinFocusRect(bc, Rect(0, 0, w, h));
    drawItemIn(bc, tr);
    C->Draw(CBItem.R.Left, CBItem.R.Top, &b);
}

// The frame goes first, then the button, then the item, because the item painters may copy their
// background out of B.
void TkxSkinCustomOfficeComboBox::CreateControlSkinImage(TBitmap* B) {
    CalcRects();
    if (FToolButtonStyle) {
        CreateControlToolSkinImage(B);
        return;
    }
    const bool active = (FMouseIn || Focused()) && !IsNull(ActiveSkinRect);
    if (FUseSkinSize) {
        if (active && Picture)
            CreateHSkinImage(LTPt.X, RectWidth(ActiveSkinRect) - RTPt.X, B, Picture, ActiveSkinRect, Width(),
                             RectHeight(ActiveSkinRect), StretchEffect);
        else TkxSkinCustomControl::CreateControlSkinImage(B);
        DrawButton(B->Canvas());
    } else {
        // Without a picture the frame is skipped, but the button and the item are still drawn.
        if (Picture) CreateStretchImage(B, Picture, active ? ActiveSkinRect : SkinRect, ClRect, true);
        DrawResizeButton(B->Canvas());
    }
    // This path uses the plain font colour and no item picture, whatever the focus or mouse state.
    if (FPaintText) {
        TCanvas* C = B->Canvas();
        if (FUseSkinFont) skinctrls::SetRecordFont(C->Font(), FontName, FontHeight, FontStyle);
        else C->Font()->Assign(DefaultFont());
        C->Font()->SetColor(Enabled() ? FontColor : GetDisabledFontColor());
        drawItemIn(C, CBItem.R);
    } else if (FUseSkinSize) {
        DrawSkinItem(B->Canvas(), B);
    } else {
        DrawResizeSkinItem(B->Canvas(), B);
    }
}

// Look, font and colours come from a separate button record instead of the combo record's fields.
// Without that record or its picture, B is left untouched.
void TkxSkinCustomOfficeComboBox::CreateControlToolSkinImage(TBitmap* B) {
    TkxDataSkinButtonControl* r = ComboToolRecord(FSD);
    TBitmap* pic = r ? FSD.StoredPicture(r->PictureIndex) : nullptr;
    if (!pic) return;
    const bool hot = FMouseIn || Focused();
    TRect from = FDropDown ? r->DownSkinRect : hot ? r->ActiveSkinRect : r->SkinRect;
    // A state the record has no picture for is shown with the plain one.
    if (IsNull(from)) from = r->SkinRect;
    const TkxNinePartGeometry g{r->LTPoint, r->RTPoint, r->LBPoint, r->RBPoint, r->ClRect};
    const TkxStretchRules rules{r->LeftStretch, r->TopStretch, r->RightStretch, r->BottomStretch, r->StretchEffect,
                                r->StretchType};
    // The parts are placed from the plain SkinRect even when another state's picture is drawn, so
    // the record's corner points serve all states.
    CreateSkinImage(g, g.Place(r->SkinRect, Width(), Height()), B, pic, from, Width(), Height(), true, rules);
    TCanvas* C = B->Canvas();
    if (FUseSkinFont) skinctrls::SetRecordFont(C->Font(), r->FontName, r->FontHeight, r->FontStyle);
    else C->Font()->Assign(DefaultFont());
    ApplyCharSet(C->Font(), SkinData(), DefaultFont());
    C->Font()->SetColor(FDropDown ? r->DownFontColor
                        : hot     ? r->ActiveFontColor
                        : Enabled() ? r->FontColor
                                    : r->DisabledFontColor);
    drawItemIn(C, Rect(2, 2, Width() - 17, Height() - 2));
    const TRect arrow = Rect(Width() - 15, 0, Width(), Height());
    // The record's own marker is preferred; the drawn arrow stands in when the record has none.
    if (!IsNull(r->MenuMarkerRect)) DrawMenuMarker(C, arrow, *r);
    else DrawTrackArrowImage(C, arrow, FDropDown ? r->DownFontColor : C->Font()->Color());
}

} // namespace kx
