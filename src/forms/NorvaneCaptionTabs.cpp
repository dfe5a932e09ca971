// The caption's quick buttons and caption tabs: their layout in the
// caption, their looks, the hot item under the pointer and their presses,
// releases and popup menus.
#include <algorithm>

#include "forms/Norvane.h"
#include "menus/SkinPopupMenu.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "bitmap/kxeffbmp.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Index fields here use -1 for nothing, and an index kept from earlier can outlast a list that has
// since shrunk. Both cases fail this test, so it runs before an item is fetched by a stored index.
bool validIndex(Integer I, Integer Count) { return I >= 0 && I < Count; }

// The control record behind the quick buttons' hot and pressed looks.
TkxDataSkinButtonControl* quickButtonRecord(TkxSkinData* SD) {
    // A null result is not an error for the callers: the button then gets no hot or pressed
    // background, only its glyph.
    if (!SD) return nullptr;
    // The first name the skin has decides, even when its record is of another kind.
    for (const char* name : {"officequickbutton", "resizetoolbutton"})
        if (const Integer i = SD->GetControlIndex(name); i >= 0) return SkinRecordAs<TkxDataSkinButtonControl>(SD, i);
    return nullptr;
}

TkxDataSkinCaptionTab* tabRecord(TkxSkinData* SD) { return SkinObjectRecord<TkxDataSkinCaptionTab>(SD, "captiontab"); }

} // namespace

// ---- quick buttons ----

void TkxSkinCaptionObject::DrawQuickButtons(TCanvas* Cnvs) { layOutQuickButtons(Cnvs, false); }

void TkxSkinCaptionObject::DrawQuickButtonsAlpha(TCanvas* Cnvs) { layOutQuickButtons(Cnvs, true); }

// Places the visible buttons from left to right and draws each one at once. The ItemRect stored
// here is what TestActive later compares with the pointer, so hit testing follows the last layout
// that was drawn.
void TkxSkinCaptionObject::layOutQuickButtons(TCanvas* Cnvs, bool Alpha) {
    TkxQuickButtonItems* items = Parent->QuickButtons();
    TCustomImageList* images = Parent->QuickImageList();
    // Leaving here keeps each ItemRect as it was.
    if (!images || items->Count() == 0 || !Parent->SupportNCArea()) return;
    const Integer iw = images->Width(), ih = images->Height();
    Integer x = ObjectRect.Left + (dividerShown() ? RectWidth(DividerRect) + 6 : 5);
    for (Integer i = 0; i < items->Count(); ++i) {
        TkxQuickButtonItem* q = items->Items(i);
        if (!q->Visible()) continue;
        // The rectangle is the image plus 2 pixels on each side, centred in the caption. With a
        // caption 30 high and images 16 high, top is 15 - 8 - 2 = 5 and bottom is 25, which leaves
        // 5 above and below.
        const Integer top = ObjectRect.Top + RectHeight(ObjectRect) / 2 - ih / 2 - 2;
        q->ItemRect = Rect(x, top, x + iw + 4, top + ih + 4);
        if (Alpha) DrawQuickButtonAlpha(Cnvs, i);
        else DrawQuickButton(Cnvs, i);
        // The rectangle is iw + 4 wide, so this step leaves a gap of 4. With 16 pixel images a
        // button takes 20 pixels and the next one starts 24 further on.
        x += iw + 8;
    }
}

void TkxSkinCaptionObject::DrawQuickButton(TCanvas* Cnvs, Integer Index) {
    TkxQuickButtonItems* items = Parent->QuickButtons();
    TCustomImageList* images = Parent->QuickImageList();
    if (!Cnvs || !images || !validIndex(Index, items->Count())) return;
    TkxQuickButtonItem* q = items->Items(Index);
    // A button without an image index draws nothing at all, not even its hot background.
    if (!q->Visible() || q->ImageIndex() < 0) return;
    const TRect& r = q->ItemRect;
    // Only a hot button gets a background. The pressed look is chosen inside this branch, so a
    // button that is Down but not Active is drawn plain.
    if (q->Active)
        if (TkxDataSkinButtonControl* rec = quickButtonRecord(SD)) {
            TBitmap* picture = SD->ActivePicture(rec->PictureIndex);
            const TRect src = q->Down ? rec->DownSkinRect : rec->ActiveSkinRect;
            if (picture && !src.IsEmpty() && !r.IsEmpty()) {
                TBitmap back;
                back.SetPixelFormat(pf24bit);
                back.SetSize(RectWidth(r), RectHeight(r));
                CreateStretchImage(&back, picture, src, rec->ClRect, true);
                BitBlt(Cnvs->Handle(), r.Left, r.Top, back.Width(), back.Height(), back.Canvas()->Handle(), 0, 0,
                       SRCCOPY);
            }
        }
    // An index past the end of the image list skips the glyph, while a background drawn above
    // stays.
    if (q->ImageIndex() >= images->Count()) return;
    images->Draw(Cnvs, r.Left + RectWidth(r) / 2 - images->Width() / 2, r.Top + RectHeight(r) / 2 - images->Height() / 2,
                 q->ImageIndex(), q->Enabled());
}

// The background's alpha from the grey levels of the caption's mask
// picture, stretched to the button as the background is.
void TkxSkinCaptionObject::DrawQuickButtonAlpha(TCanvas* Cnvs, Integer Index) {
    TkxQuickButtonItems* items = Parent->QuickButtons();
    TCustomImageList* images = Parent->QuickImageList();
    if (!Cnvs || !images || !validIndex(Index, items->Count())) return;
    TkxQuickButtonItem* q = items->Items(Index);
    const TRect& r = q->ItemRect;
    // A button that would run past the caption's right edge is left out whole instead of being cut
    // off.
    if (!q->Visible() || r.Right > ObjectRect.Right || q->ImageIndex() < 0) return;
    if (q->Active && !r.IsEmpty())
        if (TkxDataSkinButtonControl* rec = quickButtonRecord(SD)) {
            TBitmap* picture = SD->ActivePicture(rec->PictureIndex);
            const TRect src = q->Down ? rec->DownSkinRect : rec->ActiveSkinRect;
            if (picture && !src.IsEmpty()) {
                TBitmap back;
                back.SetPixelFormat(pf24bit);
                back.SetSize(RectWidth(r), RectHeight(r));
                CreateStretchImage(&back, picture, src, rec->ClRect, true);
                TBitmap* maskPicture = SD->ActivePicture(QuickButtonAlphaMaskPictureIndex);
                TkxBitmap b;
                b.Assign(&back);
                if (maskPicture && !maskPicture->Empty()) {
                    const Integer mw = maskPicture->Width(), mh = maskPicture->Height();
                    TRect inner = rec->ClRect;
                    // Keeps the right and bottom margins of ClRect when the mask picture differs
                    // in size from SkinRect. With SkinRect 40 wide, ClRect.Right 36 and a mask 50
                    // wide, Right becomes 46, so the margin is still 4.
                    inner.Right += mw - RectWidth(rec->SkinRect);
                    inner.Bottom += mh - RectHeight(rec->SkinRect);
                    TBitmap mask;
                    mask.SetPixelFormat(pf24bit);
                    mask.SetSize(RectWidth(r), RectHeight(r));
                    CreateStretchImage(&mask, maskPicture, Rect(0, 0, mw, mh), inner, true);
                    TkxBitmap m;
                    m.Assign(&mask);
                    // Both bitmaps have been given the button's size by now, so mask and
                    // background match pixel for pixel.
                    CreateAlphaByMask2(&b, &m);
                } else {
                    // Opaque, also on the layered border's image, whose
                    // alpha a plain copy would leave clear.
                    b.SetAlpha(255);
                }
                // The constant alpha of 255 adds no fading of its own; the bitmap's per-pixel
                // alpha alone decides how much of the caption shows through.
                const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
                AlphaBlend(Cnvs->Handle(), r.Left, r.Top, b.Width(), b.Height(), b.DC(), 0, 0, b.Width(), b.Height(),
                           blend);
            }
        }
    if (q->ImageIndex() >= images->Count()) return;
    DrawImageWithAlpha(images, q->ImageIndex(), Cnvs, r.Left + RectWidth(r) / 2 - images->Width() / 2,
                       r.Top + RectHeight(r) / 2 - images->Height() / 2, q->Enabled());
}

// ---- caption tabs ----

void TkxSkinCaptionObject::DrawTabs(TCanvas* Cnvs, Integer& X, Integer TopBase, Integer BottomBase) {
    TkxCaptionTabs* tabs = Parent->CaptionTabs();
    TkxDataSkinCaptionTab* rec = tabRecord(SD);
    if (tabs->Count() == 0 || !rec) return;
    const Integer startX = X, h = RectHeight(rec->SkinRect);
    // A TopPosition of -1 stands the tabs on BottomBase: with BottomBase 30 and a height of 22,
    // top is 8. Other values count down from TopBase.
    const Integer top = rec->TopPosition == -1 ? BottomBase - h : TopBase + rec->TopPosition;
    // This bitmap only supplies a canvas to measure on, so its size does not matter. Its font must
    // match the one DrawTab sets, or the captions will not fit the widths worked out here.
    TBitmap measure;
    measure.SetSize(10, 10);
    TCanvas* mc = measure.Canvas();
    mc->Font()->SetName(rec->FontName);
    mc->Font()->SetHeight(rec->FontHeight);
    mc->Font()->SetStyle(rec->FontStyle);
    TCustomImageList* images = Parent->CaptionTabsImageList();
    Integer total = 0;
    for (Integer i = 0; i < tabs->Count(); ++i) {
        TkxCaptionTab* t = tabs->Items(i);
        if (!t->Visible()) {
            // An empty rectangle takes the tab out of the shift below, out of drawing and out of
            // hit testing.
            t->ItemRect = Rect(0, 0, 0, 0);
            continue;
        }
        TRect m(0, 0, 10, 10);
        KXDrawSkinText(mc, t->Caption(), m, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        // A caption 60 wide with 16 pixel images gives 60 + 20 + 21 = 101. The image's room is
        // added for every tab once there is an image list, whether or not the tab has an image.
        Integer w = RectWidth(m) + 20 + (images ? images->Width() + 5 : 0);
        t->ItemRect = Rect(X, top, X + w, top + h);
        // A tab past the caption's end is left out; a later, narrower one
        // may still fit.
        if (t->ItemRect.Right > ObjectRect.Right) {
            t->ItemRect = Rect(0, 0, 0, 0);
            // With no width added, the next tab is tried at the same X, so a tab left out leaves
            // no hole in the row.
            w = 0;
        }
        X += w;
        total += RectWidth(t->ItemRect);
    }
    const TkxCaptionTabPos pos = Parent->CaptionTabPos();
    Integer offset = 0;
    // With the caption's right edge at 500, startX 100 and total 200, the centred offset is 200 -
    // 100 = 100 and the tabs span 200 to 400. Aligned right, it is 500 - 200 - 5 - 100 = 195 and
    // they span 295 to 495.
    if (pos == kxtpCenter) offset = (ObjectRect.Right - startX) / 2 - total / 2;
    else if (pos == kxtpRight) offset = ObjectRect.Right - total - 5 - startX;
    // A zero or negative offset is ignored, so a row that nearly fills the space stays at startX
    // and does not move left over what comes before it.
    if (offset > 0)
        for (Integer i = 0; i < tabs->Count(); ++i) {
            TkxCaptionTab* t = tabs->Items(i);
            if (t->Visible() && !t->ItemRect.IsEmpty()) t->ItemRect = t->ItemRect.Offset(offset, 0);
        }
    if (pos == kxtpRight) X = RectWidth(ObjectRect) - total - 5;
    // Drawing waits for a second pass because a tab's final place depends on the total width of
    // all the tabs that fit.
    for (Integer i = 0; i < tabs->Count(); ++i) DrawTab(Cnvs, i, rec);
}

void TkxSkinCaptionObject::DrawTab(TCanvas* Cnvs, Integer Index, TkxDataSkinCaptionTab* Rec) {
    TkxCaptionTabs* tabs = Parent->CaptionTabs();
    if (!Cnvs || !Rec || !validIndex(Index, tabs->Count())) return;
    TkxCaptionTab* t = tabs->Items(Index);
    if (!t->Visible() || t->ItemRect.IsEmpty()) return;
    const Integer w = RectWidth(t->ItemRect), h = RectHeight(Rec->SkinRect);
    // The tab is composed in its own bitmap, with coordinates starting at 0, and blended onto the
    // caption in one go at the end.
    TkxBitmap b;
    b.SetSize(w, h);
    TkxBitmap* image;
    TColor color;
    // The selected tab is tested first, so it keeps its look and font colour even while the
    // pointer is over it.
    if (Index == Parent->CaptionTabIndex()) {
        image = Rec->FAlphaDownImage.get();
        color = Rec->DownFontColor;
    } else if (t->Active) {
        image = Rec->FAlphaActiveImage.get();
        color = Rec->ActiveFontColor;
    } else {
        image = Rec->FAlphaNormalImage.get();
        color = Rec->FontColor;
    }
    DrawThreePartAlpha(b, image, Rec->LeftOffset, Rec->RightOffset);
    TCanvas* c = b.Canvas();
    c->Font()->SetName(Rec->FontName);
    c->Font()->SetHeight(Rec->FontHeight);
    c->Font()->SetStyle(Rec->FontStyle);
    c->Font()->SetColor(color);
    TRect cl = Rec->ClRect;
    // The text area grows by as much as the tab is wider than the skin's picture: for a tab of 101
    // and a SkinRect of 80, Right moves by 21 and the right margin is kept.
    cl.Right += w - RectWidth(Rec->SkinRect);
    DrawImageAndTextWithAlpha(c, cl, -1, 5, blGlyphLeft, t->Caption(), t->ImageIndex(), Parent->CaptionTabsImageList(),
                              false, true, false, 0);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(Cnvs->Handle(), t->ItemRect.Left, t->ItemRect.Top, w, h, b.DC(), 0, 0, w, h, blend);
}

// ---- hover and presses ----

void TkxSkinCaptionObject::TestActive(Integer X, Integer Y) {
    // The point must be in the same coordinates as the ItemRects. Flags are updated first and the
    // caption is repainted only if something changed, so calling this on every mouse move is cheap
    // while the pointer stays on one item.
    const TPoint p{X, Y};
    TkxCaptionTabs* tabs = Parent->CaptionTabs();
    if (tabs->Count() > 0) {
        Integer hit = -1;
        for (Integer i = 0; i < tabs->Count() && hit == -1; ++i)
            if (tabs->Items(i)->Visible() && PtInRect(tabs->Items(i)->ItemRect, p)) hit = i;
        // ActiveTab and OldActiveTab must be read after this call, since the hit is passed on here
        // and not stored directly.
        TabHost.Point(hit);
        bool changed = ActiveTab != OldActiveTab;
        for (Integer i = 0; i < tabs->Count(); ++i) {
            TkxCaptionTab* t = tabs->Items(i);
            // Comparing flags as well as indices also catches a tab whose flag was altered
            // elsewhere while the index stayed the same.
            if (t->Active != (i == ActiveTab)) {
                t->Active = i == ActiveTab;
                changed = true;
            }
        }
        if (changed) UpdateNCForm();
    }
    TkxQuickButtonItems* items = Parent->QuickButtons();
    if (items->Count() == 0) return;
    Integer hit = -1;
    // A disabled button never becomes hot, and so can't be pressed or clicked either.
    for (Integer i = 0; i < items->Count() && hit == -1; ++i)
        if (TkxQuickButtonItem* q = items->Items(i); q->Enabled() && q->Visible() && PtInRect(q->ItemRect, p)) hit = i;
    QuickHost.Point(hit);
    bool changed = false;
    for (Integer i = 0; i < items->Count(); ++i) {
        // The button whose menu is open keeps its look while the pointer moves elsewhere;
        // ReleasePopupQuickButton clears it.
        if (i == PopupMenuQuickButton) continue;
        TkxQuickButtonItem* q = items->Items(i);
        if (q->Active != (i == ActiveQuickButton)) {
            q->Active = i == ActiveQuickButton;
            changed = true;
        }
    }
    // Tested apart from the flags because the loop skips the menu's button: the pointer can move
    // onto or off that one without a flag changing.
    const bool hotChanged = ActiveQuickButton != OldActiveQuickButton;
    if (changed || hotChanged) UpdateNCForm();
    if (!Parent->SkinHint() || !Parent->QuickButtonsShowHint()) return;
    // The hint is shown only on the move onto a button, not again for each move within it.
    if (hotChanged && ActiveQuickButton != -1 && !items->Items(ActiveQuickButton)->Hint().empty())
        Parent->ShowObjectHintText(items->Items(ActiveQuickButton)->Hint());
    else if (changed && ActiveQuickButton == -1)
        Parent->HideObjectHint();
}

void TkxSkinCaptionObject::TrackMenu(const TRect& R, TComponent* Menu) {
    auto* popup = dynamic_cast<TkxSkinPopupMenu*>(Menu);
    // A menu component of any other kind is ignored.
    if (!popup) return;
    Parent->HideObjectLayers();
    popup->PopupFromRect(Parent->ObjectScreenRect(R), false);
}

void TkxSkinCaptionObject::QuickMouseDown(Integer X, Integer Y, TMouseButton Button) {
    TkxCaptionTabs* tabs = Parent->CaptionTabs();
    if (tabs->Count() > 0) {
        // Refreshes the hot indices for this exact point, since the last mouse move may have been
        // somewhere else.
        TestActive(X, Y);
        if (Button == mbLeft && validIndex(ActiveTab, tabs->Count())) {
            Parent->SetCaptionTabIndex(ActiveTab);
            // A left press on a tab ends here, so the quick buttons' press handling and hint are
            // not touched.
            return;
        }
    }
    TkxQuickButtonItems* items = Parent->QuickButtons();
    if (items->Count() == 0 || !Parent->QuickImageList()) return;
    TestActive(X, Y);
    const Integer hot = ActiveQuickButton;
    if (Button == mbLeft && validIndex(hot, items->Count())) {
        TkxQuickButtonItem* q = items->Items(hot);
        q->Down = true;
        for (Integer i = 0; i < items->Count(); ++i)
            if (i != hot) items->Items(i)->Down = items->Items(i)->Active = false;
        // A press on the button whose menu is already open does not open it again; it is captured
        // like a plain button.
        if (q->FPopupMenu && PopupMenuQuickButton != hot) {
            UpdateNCForm();
            // Set before the menu opens, so that a TestActive call made meanwhile leaves this
            // button's look alone. The capture is dropped so that a release away from the button
            // does not clear its pressed look.
            PopupMenuQuickButton = hot;
            MouseCaptureQuickButton = -1;
            TrackMenu(q->ItemRect, q->FPopupMenu);
        } else {
            MouseCaptureQuickButton = hot;
        }
        UpdateNCForm();
    }
    // The handler is called for every mouse button, not just the left. The index is checked again
    // because the list may have changed while the menu was being opened.
    if (validIndex(hot, items->Count()))
        if (TkxQuickButtonItem* q = items->Items(hot); q->OnMouseDown) q->OnMouseDown(q, Button, TShiftState(), X, Y);
    if (Parent->SkinHint() && Parent->QuickButtonsShowHint()) Parent->HideObjectHint();
}

void TkxSkinCaptionObject::QuickMouseUp(Integer X, Integer Y, TMouseButton Button) {
    TkxQuickButtonItems* items = Parent->QuickButtons();
    if (items->Count() > 0 && Parent->QuickImageList()) TestActive(X, Y);
    else ActiveQuickButton = -1;
    // The pointer left the pressed button before the release: its look is cleared and, with
    // nothing hot, no click follows.
    if (ActiveQuickButton == -1 && validIndex(MouseCaptureQuickButton, items->Count())) {
        TkxQuickButtonItem* q = items->Items(MouseCaptureQuickButton);
        q->Down = q->Active = false;
        UpdateNCForm();
    }
    MouseCaptureQuickButton = -1;
    const Integer hot = ActiveQuickButton;
    if (Button != mbLeft || !validIndex(hot, items->Count())) {
        // A full border has no system caption to take the right click: the
        // caption opens the system menu itself, at the pointer.
        TkxFormLayerBorder* b = Parent->GetBorderLayer();
        if (Button != mbRight || !b->CarriesObjects()) return;
        b->MouseCaptureObject = -1;
        // A right click on a quick button does not bring up the system menu.
        if (Parent->DisableSystemMenu() || validIndex(hot, items->Count())) return;
        POINT c{};
        // X and Y are in the caption's coordinates, while this gives the pointer's place on the
        // screen.
        GetCursorPos(&c);
        Parent->TrackSystemMenu(c.X, c.Y);
        return;
    }
    TkxQuickButtonItem* q = items->Items(hot);
    // Read before the loop clears it. A press on button 0 released over button 2 finds button 2
    // not Down, because the press cleared the others, so neither is clicked.
    const bool wasDown = q->Down;
    // A button with its menu open stays pressed until the menu is released.
    for (Integer i = 0; i < items->Count(); ++i)
        if (!(i == hot && PopupMenuQuickButton == hot)) items->Items(i)->Down = false;
    UpdateNCForm();
    // Called last, after the repaint, so the handler runs with the button already drawn as
    // released. It is passed the caption object as sender, while OnMouseDown is passed the button.
    if (wasDown && q->OnClick) q->OnClick(this);
}

// Clears only the flags and does not repaint; ActiveQuickButton stays. If the pointer is still on
// the button, the next TestActive sees the flag differ from the index and lights it again.
void TkxSkinCaptionObject::ReleaseHotQuickButton() {
    TkxQuickButtonItems* items = Parent->QuickButtons();
    if (!validIndex(ActiveQuickButton, items->Count())) return;
    TkxQuickButtonItem* q = items->Items(ActiveQuickButton);
    q->Active = q->Down = false;
}

void TkxSkinCaptionObject::ReleasePopupQuickButton() {
    TkxQuickButtonItems* items = Parent->QuickButtons();
    // If the button was removed while its menu was open, only the stale index is dropped.
    if (!validIndex(PopupMenuQuickButton, items->Count())) {
        PopupMenuQuickButton = -1;
        return;
    }
    TkxQuickButtonItem* q = items->Items(PopupMenuQuickButton);
    q->Active = q->Down = false;
    // Once reset, TestActive handles this button like the others again and a new press can open
    // its menu.
    PopupMenuQuickButton = -1;
    UpdateNCForm();
}

} // namespace kx
