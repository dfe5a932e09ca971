// The in-frame main-menu items: their place after one another in the
// main-menu area, their images with fixed ends and a tiled middle, and the
// opening of their submenus through the skinner's menu engine.
#include "forms/NorvaneMainMenu.h"

#include <algorithm>

#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "system/KXUtilsSystem.h"
#include "graphics/KXUtilsPaint.h"
#include "bitmap/kxeffbmpEffects.h"

namespace kx {

namespace {
// A rectangle with a zero or negative side counts as empty, so an inverted one does too.
bool emptyRect(const TRect& R) { return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0; }
} // namespace

// Copies the record's fonts, colours, rectangles and fixed end widths; with a null AData the
// members keep their defaults.
TkxSkinMainMenuItem::TkxSkinMainMenuItem(TkxNorvane* AParent, TkxDataSkinMainMenuItem* AData)
    : TkxActiveSkinObject(AParent, AData) {
    if (AData) {
        FontName = AData->FontName;
        FontHeight = AData->FontHeight;
        FontStyle = AData->FontStyle;
        FontColor = AData->FontColor;
        ActiveFontColor = AData->ActiveFontColor;
        DownFontColor = AData->DownFontColor;
        UnEnabledFontColor = AData->UnEnabledFontColor;
        TextRct = AData->TextRct;
        DownRect = AData->DownRect;
        LO = AData->ItemLO;
        RO = AData->ItemRO;
    }
    // The pressed image falls back to the hot one, then to the normal one, so FDown can be drawn
    // for a skin that gives no pressed picture.
    if (emptyRect(DownRect)) DownRect = !emptyRect(ActiveSkinRect) ? ActiveSkinRect : SkinRect;
    // Blending needs a hot image as its second source, and Draw's blending branch uses
    // ActiveSkinRect without a fallback.
    if (emptyRect(ActiveSkinRect)) Morphing = false;
    // Layout hides an item that doesn't fit and gives back this value when it fits again.
    OldEnabled = Enabled;
    Visible = true;
}

// Takes the right edge of the nearest menu item before this one in ObjectList, passing over
// objects of other kinds. It is right only if the earlier items are already laid out, so layout
// must follow list order. Zero stands for no predecessor and gives the left of the menu area.
Integer TkxSkinMainMenuItem::leftEdge() const {
    Integer left = 0;
    for (auto& o : Parent->ObjectList) {
        if (o.get() == this) break;
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get())) left = m->ObjectRect.Right;
    }
    return left == 0 ? Parent->NewMainMenuRect().Left : left;
}

void TkxSkinMainMenuItem::Layout(bool UpDate) {
    TkxNorvane* n = Parent;
    const Integer left = leftEdge();
    // An item without a menu item gets zero width at its left edge, so its Right equals its Left
    // and the next item closes the gap.
    if (!MenuItem) {
        ObjectRect = Rect(left, n->NewMainMenuRect().Top, left, n->NewMainMenuRect().Top + RectHeight(SkinRect));
        FDrawRect = ObjectRect;
        TempObjectRect = TRect{};
        return;
    }
    // The bitmap only lends a canvas for measuring, which leaves the font of the target canvas
    // alone.
    TBitmap probe;
    TCanvas* c = probe.Canvas();
    c->Font()->SetName(FontName);
    c->Font()->SetHeight(FontHeight);
    c->Font()->SetStyle(FontStyle);
    TRect tr = Rect(0, 0, 0, 0);
    const String caption = MenuItem ? MenuItem->Caption() : String();
    KXDrawSkinText(c, caption, tr, n->FForm->DrawTextBiDiModeFlags(DT_CALCRECT | DT_CENTER | DT_SINGLELINE));
    // The caption replaces the skin's text area and the borders around it stay: a 60 wide image
    // with a 40 wide text area and a 75 wide caption gives 60 - 40 + 75 + 2 = 97.
    const Integer w = RectWidth(SkinRect) - RectWidth(TextRct) + RectWidth(tr) + 2;
    ObjectRect = Rect(left, n->NewMainMenuRect().Top, left + w, n->NewMainMenuRect().Top + RectHeight(SkinRect));
    FDrawRect = ObjectRect;
    TempObjectRect = TRect{};
    // For an item below the client rectangle only the drawing position moves: with a client bottom
    // of 300, a top of 310 is drawn at 10. ObjectRect keeps the unshifted place, which leftEdge
    // and TrackMenu rely on.
    if (n->SupportNCArea() && !UpDate && ObjectRect.Top > n->NewClRect().Bottom) {
        TempObjectRect = ObjectRect;
        OffsetRect(FDrawRect, 0, -n->NewClRect().Bottom);
    }
    const bool fits = ObjectRect.Right <= n->NewMainMenuRect().Right;
    // Acts only on the change from visible to hidden. Saving Enabled on each layout would
    // overwrite OldEnabled with the false set here, and the item would come back disabled.
    if (!fits && Visible) {
        OldEnabled = Enabled;
        Enabled = false;
        Visible = false;
    } else if (fits && !Visible) {
        Visible = true;
        Enabled = OldEnabled;
    }
}

// Builds the whole item in B at ObjectRect's size, so Layout must have run. If there is no picture
// or Src is empty, B keeps its size but gets neither image nor caption.
void TkxSkinMainMenuItem::image(TBitmap* B, const TRect& Src, TColor Color) {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    B->SetPixelFormat(pf24bit);
    B->SetSize(w, h);
    if (!ActivePicture || emptyRect(Src)) return;
    HDC d = B->Canvas()->Handle(), s = ActivePicture->Canvas()->Handle();
    // The ends are cut down so that they never overlap in the source: for a 10 wide Src, ends of 6
    // and 8 become 6 and 4.
    const Integer lo = std::min(LO, RectWidth(Src)), ro = std::min(RO, RectWidth(Src) - lo);
    BitBlt(d, 0, 0, lo, h, s, Src.Left, Src.Top, SRCCOPY);
    BitBlt(d, w - ro, 0, ro, h, s, Src.Right - ro, Src.Top, SRCCOPY);
    const Integer mid = RectWidth(Src) - lo - ro;
    // A zero step would never end the loop. With w = 97, both ends 10 and a middle of 40, tiles
    // start at 10 and 50, the last cut to 37 so that it stops at the right end.
    if (mid > 0)
        for (Integer x = lo; x < w - ro; x += mid)
            BitBlt(d, x, 0, std::min(mid, w - ro - x), h, s, Src.Left + lo, Src.Top, SRCCOPY);
    TCanvas* c = B->Canvas();
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName(FontName);
    c->Font()->SetHeight(FontHeight);
    c->Font()->SetStyle(FontStyle);
    c->Font()->SetColor(Color);
    const String caption = MenuItem ? MenuItem->Caption() : String();
    TRect tr = Rect(0, 0, 0, 0);
    const UINT flags = Parent->FForm->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    KXDrawSkinText(c, caption, tr, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // The extra 2 matches the allowance in Layout's width.
    TRect r = Rect(TextRct.Left, TextRct.Top, TextRct.Left + RectWidth(tr) + 2, TextRct.Top + RectHeight(tr));
    KXDrawSkinText(c, caption, r, flags);
}

void TkxSkinMainMenuItem::MenuItemFreed() {
    // Remembered before the state is cleared, since closing the popup below depends on it.
    const bool open = FDown;
    MenuItem = nullptr;
    Visible = Enabled = OldEnabled = false;
    Active = FMouseIn = FDown = false;
    TkxNorvane* n = Parent;
    // The menu may go with the form or the skinner: nothing is left to paint.
    if (!n || n->ComponentState().Contains(csDestroying) || n->FForm->ComponentState().Contains(csDestroying))
        return;
    // Its open menu shows the freed item's subitems.
    if (open && n->SkinMenu->Visible) n->SkinMenu->Hide();
    if (!n->FForm->HandleAllocated()) return;
    HWND h = n->FForm->WindowHandle();
    // When the skinner draws in the non-client area, invalidating a client rectangle would not
    // repaint the frame, so the frame is asked for explicitly.
    if (n->SupportNCArea()) RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    else InvalidateRect(h, &n->NewMainMenuRect(), FALSE);
}

// Lays the item out on each call, so drawing the items in list order also places them.
void TkxSkinMainMenuItem::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!skinLoaded() || !Cnvs) return;
    Layout(UpDate);
    // The freed item's place is taken by the items after it.
    if (!MenuItem) return;
    if (Visible && !emptyRect(SkinRect) && !emptyRect(TextRct)) {
        const TColor normal = MenuItem->Enabled() ? FontColor : UnEnabledFontColor;
        TBitmap b;
        // Pressed wins over hover. Otherwise one image is enough when the morph factor has reached
        // its end, 1 for active or 0 for inactive; anything between, such as 0.4, is blended.
        if (FDown) {
            image(&b, DownRect, DownFontColor);
        } else if (!EnableMorphing() || (Active ? FMorphKf >= 1 : FMorphKf <= 0)) {
            if (Active) image(&b, !emptyRect(ActiveSkinRect) ? ActiveSkinRect : SkinRect, ActiveFontColor);
            else image(&b, SkinRect, normal);
        } else {
            // Both images take their size from ObjectRect, so they match for blending; the result
            // ends up in b.
            TBitmap hot;
            image(&b, SkinRect, normal);
            image(&hot, ActiveSkinRect, ActiveFontColor);
            MorphBitmap(&b, &hot, FMorphKf, MorphKind);
        }
        BitBlt(Cnvs->Handle(), FDrawRect.Left, FDrawRect.Top, b.Width(), b.Height(), b.Canvas()->Handle(), 0, 0,
               SRCCOPY);
    }
    if (!emptyRect(TempObjectRect)) ObjectRect = TempObjectRect;
}

// Pressing draws the item and opens its submenu; releasing clears the hover state as well.
void TkxSkinMainMenuItem::SetDown(bool Value) {
    if (!Value) {
        FDown = false;
        Active = false;
        // Inactive with a factor of 1 makes Draw begin at the full hot image instead of jumping to
        // the normal one.
        if (EnableMorphing()) FMorphKf = 1;
        Redraw();
        return;
    }
    FDown = true;
    // Drawn before the menu opens, so the pressed look is there while it shows.
    Parent->DrawSkinObject(this);
    TkxNorvane* n = Parent;
    // The skinner may be destroyed while the menu is handled, and this item with it; after
    // TrackMenu only locals are used, and n only once the token is checked.
    std::weak_ptr<bool> alive = n->Alive();
    TrackMenu();
    if (alive.expired()) return;
    if (n->EnterMainMenu() && n->OnMainMenuEnter) n->OnMainMenuEnter(n);
}

// Opens the submenu at the item's screen rectangle. The skin is the main menu's own if it has one,
// then MenusSkinData, then the skinner's SkinData.
void TkxSkinMainMenuItem::TrackMenu() {
    if (!MenuItem) return;
    TkxNorvane* n = Parent;
    n->SkinMenuOpen();
    const TRect r = n->ObjectScreenRect(ObjectRect);
    TkxSkinData* sd = n->MenusSkinData() ? n->MenusSkinData() : n->SkinData();
    bool up = n->SkinData() && n->SkinData()->MainMenuPopupUp;
    // A main menu with a skin of its own opens in that skin, which also
    // says whether its menus open upwards.
    if (auto* own = dynamic_cast<TkxSkinMainMenu*>(MenuItem->GetParentMenu()); own && own->SkinData()) {
        sd = own->SkinData();
        up = sd->MainMenuPopupUp;
    }
    n->SkinMenu->Popup(nullptr, sd, 0, r, MenuItem, up);
}

// Releases the first other pressed item and tells the caller whether there was one, which
// MouseEnter takes as a sign that a menu was open.
bool TkxSkinMainMenuItem::SearchDown() {
    for (auto& o : Parent->ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m != this && m->FDown) {
            m->SetDown(false);
            return true;
        }
    return false;
}

// Ends the hover of the first other active item through its MouseLeave, so its redraw and leave
// event happen too.
void TkxSkinMainMenuItem::SearchActive() {
    for (auto& o : Parent->ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get()); m && m != this && m->Active) {
            m->MouseLeave();
            return;
        }
}

// Moving from a pressed item onto this one switches menus without a click; otherwise the item only
// becomes hot.
void TkxSkinMainMenuItem::MouseEnter() {
    if (SearchDown()) {
        Active = FMouseIn = true;
        if (EnableMorphing()) FMorphKf = 1;
        // Must stay the last step, as the skinner and this item may be gone when it returns.
        SetDown(true);
        return;
    }
    SearchActive();
    FMouseIn = Active = true;
    Redraw();
}

void TkxSkinMainMenuItem::MouseLeave() {
    Active = FMouseIn = false;
    if (EnableMorphing() && FDown) FMorphKf = 0;
    Redraw();
    if (Parent->OnMouseLeaveEvent) Parent->OnMouseLeaveEvent(IDName);
}

// The left button opens the submenu, or runs the command of an item without subitems. Other
// buttons go straight to the inherited handling.
void TkxSkinMainMenuItem::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    if (!Enabled || !MenuItem) return;
    TkxNorvane* n = Parent;
    std::weak_ptr<bool> alive = n->Alive();
    std::weak_ptr<bool> self = FAlive;
    if (Button == mbLeft) {
        if (MenuItem->Count() > 0) {
            SetDown(true);
        } else {
            // The item is released and menu mode ended before the command runs, because the
            // command may destroy this object.
            SetDown(false);
            n->EndMenuForCommand();
            if (TMenu* menu = MenuItem->GetParentMenu()) menu->DispatchCommand(MenuItem->Command());
        }
    }
    // The command may have rebuilt the item objects (UpdateMainMenu, a new
    // main menu, a skin change), this one with them.
    if (alive.expired() || self.expired()) return;
    TkxActiveSkinObject::MouseDown(X, Y, Button);
}

} // namespace kx
