// The painting both tab controls share: the frame round
// the page area, the strip behind the tabs, each tab composed off-screen as
// a top tab and turned for its side, and the close buttons.
#include <algorithm>

#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrlsBackground.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/SkinRenderer.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Saves the canvas's clip, cuts R out of it while it lives.
class TClipOut {
public:
    // The clip state is saved whether or not Cut is set, so the destructor has exactly one save to
    // undo. The excluded area lasts as long as the object, which is why callers give it a name and
    // let it live to the end of the block that draws.
    TClipOut(TCanvas* C, const TRect& R, bool Cut) : dc_(C->Handle()), saved_(SaveDC(dc_)) {
        if (Cut) ExcludeClipRect(dc_, R.Left, R.Top, R.Right, R.Bottom);
    }
    ~TClipOut() { RestoreDC(dc_, saved_); }
    TClipOut(const TClipOut&) = delete;
    TClipOut& operator=(const TClipOut&) = delete;

private:
    // dc_ must stay declared ahead of saved_: members are initialised in declaration order, and
    // SaveDC reads dc_.
    HDC dc_;
    int saved_;
};

void fill(TCanvas* C, const TRect& R, TColor Color) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}

} // namespace

// ---------------------------------------------------------------------------
// Close buttons and the native layout

TRect TkxTabCloseState::At(const TRect& Item, Integer DX) const {
    // ButtonRect is kept relative to the tab's top left corner, so it stays right when the tab
    // strip scrolls. With ButtonRect (80, 4, 95, 19), a tab at (100, 2) and DX 0 the result is
    // (180, 6, 195, 21).
    TRect c = ButtonRect;
    OffsetRect(c, Item.Left - DX, Item.Top);
    return c;
}

// Returns true only when the pointer has crossed the button's edge, so the caller repaints on a
// change and not on each mouse move.
bool TkxTabCloseState::Track(const TRect& Item, const TPoint& P) {
    const bool in = PtInRect(At(Item), P);
    if (in == ButtonMouseIn) return false;
    if (in) ButtonMouseIn = true;
    else Clear();
    return true;
}

bool TkxTabCloseState::Press(const TRect& Item, Integer DX, const TPoint& P, bool Down) {
    if (!PtInRect(At(Item, DX), P)) {
        Clear();
        return false;
    }
    // Hover is set along with the press because DrawCloseButton shows the pressed face only while
    // ButtonMouseIn is true as well.
    ButtonMouseIn = true;
    ButtonMouseDown = Down;
    return true;
}

void CorrectTabRect(TRect& R, TTabPosition Pos, bool MultiLine) {
    switch (Pos) {
    case tpTop: OffsetRect(R, MultiLine ? 0 : -2, -2); break;
    case tpBottom: OffsetRect(R, MultiLine ? 0 : -2, 2); break;
    case tpLeft: OffsetRect(R, -2, 0); break;
    case tpRight: OffsetRect(R, 2, 0); break;
    }
}

// Tabs on the top or bottom change the width and tabs on the sides the height. Each dimension is
// held at 1 or more, since an image list can't have an empty size: width 16 with Delta -20 gives
// 1, not -4.
void GrowTabRoom(TCustomImageList* Room, TTabPosition Pos, Integer Delta) {
    const bool across = Pos == tpTop || Pos == tpBottom;
    Room->SetSize(std::max(1, Room->Width() + (across ? Delta : 0)), std::max(1, Room->Height() + (across ? 0 : Delta)));
}

// ---------------------------------------------------------------------------
// TkxTabPainter

TRect TkxTabPainter::PageAreaFrom(const TRect& R, Integer w, Integer h, TTabPosition Pos, bool NoMargins) const {
    const TkxTabLook L = Look();
    if (!L.Drawable()) {
        switch (Pos) {
        case tpTop: return Rect(1, R.Top - 5, w - 1, h - 1);
        case tpBottom: return Rect(1, 1, w - 1, R.Bottom + 3);
        case tpLeft: return Rect(R.Left - 3, R.Top - 5, w - 1, h - 1);
        case tpRight: return Rect(R.Left - 3, R.Top - 5, R.Right + 3, h - 1);
        }
    }
    // NoMargins treats the four skin margins as zero, so the page reaches the edges. For tpTop
    // with R.Top 30 and a top margin of 4 the page starts at 30 - 6 + 4 = 28, and without margins
    // at 24.
    const Integer l = NoMargins ? 0 : L.MarginLeft(), t = NoMargins ? 0 : L.MarginTop();
    const Integer r = NoMargins ? 0 : L.MarginRight(), b = NoMargins ? 0 : L.MarginBottom();
    switch (Pos) {
    case tpTop: return Rect(l, R.Top - 6 + t, w - r, h - b);
    case tpBottom: return Rect(l, R.Top - 4 + t, w - r, R.Bottom + 4 - b);
    case tpLeft: return Rect(R.Left - 4 + l, R.Top - 4 + t, w - r, h - b);
    case tpRight: return Rect(l, R.Top - 4 + t, R.Right + 4 - r, h - b);
    }
    return R;
}

TTabPosition TkxTabPainter::Position() { return FHost.TabPos(); }

// Grows the page area by the same margins PageAreaFrom took off, so a page whose left edge is at
// margin 3 gets a frame starting at 0.
TRect TkxTabPainter::FrameRect(const TkxTabLook& L, const TRect& d) {
    return Rect(d.Left - L.MarginLeft(), d.Top - L.MarginTop(), d.Right + L.MarginRight(), d.Bottom + L.MarginBottom());
}

void TkxTabPainter::PaintDefaultWindow(TCanvas* C) {
    TCustomTabControl* tc = FHost.TabControl();
    fill(C, tc->ClientRect(), clBtnFace);
    if (FHost.FrameHidden()) return;
    TRect d = FHost.PageArea();
    // One pixel outwards puts the line just outside the page area, so it doesn't cover the page's
    // own pixels.
    InflateRect(d, 1, 1);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(d);
}

void TkxTabPainter::PaintBackground(TCanvas* C, Integer W, Integer H) {
    if (W < 1 || H < 1) return;
    const TkxTabLook L = Look();
    if (!L.Drawable()) {
        fill(C, Rect(0, 0, W, H), clBtnFace);
        return;
    }
    if (L->BGPictureIndex >= 0) {
        // The background picture is used whole, from its corner to its full size. If the index
        // yields no picture, control falls through to the client part of the skin picture below.
        if (TBitmap* p = FLink.Picture(L->BGPictureIndex)) {
            skinctrls::DrawBackgroundPart(C, p, Rect(0, 0, p->Width(), p->Height()), W, H, L->StretchEffect,
                                          L->StretchType);
            return;
        }
    }
    skinctrls::DrawBackgroundPart(C, L.Picture(), L.ClientPart(), W, H, L->StretchEffect, L->StretchType);
}

TRect TkxTabPainter::GetActiveTabRect() { return GetActiveTabRect(Look()); }

TRect TkxTabPainter::GetActiveTabRect(const TkxTabLook& L) {
    const Integer sel = FHost.SelectedTab();
    // An empty rectangle stands for no visible selection. PaintFrame and DrawTabs test for it
    // before they cut anything out of the clip.
    if (sel < 0 || sel >= FHost.VisibleTabCount()) return {};
    TRect r = FHost.TabItemRect(sel);
    // The tab grows only on the side that faces the page. A top tab from 2 to 22 with a delta of 3
    // ends at 25, and a bottom tab has its top edge raised by 3 instead.
    const Integer d = L.TabHeightDelta();
    switch (Position()) {
    case tpTop: r.Bottom += d; break;
    case tpBottom: r.Top -= d; break;
    case tpLeft: r.Right += d; break;
    case tpRight: r.Left -= d; break;
    }
    return r;
}

bool TkxTabPainter::TabStyleTabs() { return FHost.TabStyle() == tsTabs || FHost.IgnoresTabStyle(); }

void TkxTabPainter::PaintFrame(TCanvas* C) {
    const TkxTabLook L = Look();
    if (FHost.FrameHidden() || !L.Drawable()) return;
    const TRect f = FrameRect(L, FHost.PageArea());
    if (f.Width() <= 0 || f.Height() <= 0) return;
    const TkxDataSkinTabControl& r = *L.Record();
    const TkxNinePartGeometry placed = r.Place(r.SkinRect, f.Width(), f.Height());
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(r, placed, &left, &top, &right, &bottom, L.Picture(), r.SkinRect, f.Width(), f.Height(),
                           r);
    const TRect a = GetActiveTabRect(L);
    // The active tab's rectangle is left out so the frame has a gap where that tab joins the page.
    // With hidden tabs or a button style there is nothing to join, and the frame is drawn closed.
    TClipOut clip(C, a, !IsNullRect(a) && !FHost.TabsHidden() && TabStyleTabs());
    C->Draw(f.Left, f.Top, &top);
    // The side images start below the top image and fill the height between the corners, which
    // belong to the top and bottom images.
    C->Draw(f.Left, f.Top + top.Height(), &left);
    C->Draw(f.Right - right.Width(), f.Top + top.Height(), &right);
    C->Draw(f.Left, f.Bottom - bottom.Height(), &bottom);
}

// With a skin, the strip and the unselected tabs are composed in a bitmap and put on the canvas in
// one go, with the selected tab's place left out. The selected tab is then drawn last and straight
// on the canvas, so it may overlap its neighbours and the frame.
void TkxTabPainter::DrawTabs(TCanvas* C) {
    if (!C || FHost.TabsHidden()) return;
    const Integer count = FHost.VisibleTabCount();
    if (count == 0) return;
    const Integer sel = FHost.SelectedTab(), hot = FHost.HotTab();
    const TkxTabLook L = Look();
    if (!L.Drawable()) {
        for (Integer i = 0; i < count; ++i) DrawTab(i, FHost.TabItemRect(i), i == sel, i == hot, C);
        return;
    }
    TCustomTabControl* tc = FHost.TabControl();
    const Integer w = tc->Width(), h = tc->Height();
    // The strip runs from the control's edge to the frame, measured from the host's StripPageArea,
    // which may differ from the PageArea that PaintFrame uses.
    const TRect f = FrameRect(L, FHost.StripPageArea());
    const TTabPosition pos = Position();
    TRect strip;
    switch (pos) {
    case tpTop: strip = Rect(0, 0, w, f.Top); break;
    case tpBottom: strip = Rect(0, f.Bottom, w, h); break;
    case tpLeft: strip = Rect(0, 0, f.Left, h); break;
    case tpRight: strip = Rect(f.Right, 0, w, h); break;
    }
    if (strip.Width() > 0 && strip.Height() > 0) {
        TBitmap s;
        s.SetPixelFormat(pf32bit);
        s.SetSize(strip.Width(), strip.Height());
        if (FOpt.TabsBGTransparent) {
            GetParentImageRect(tc, strip, s.Canvas());
        } else {
            const TRect bg = IsNullRect(L.TabsBGPart()) ? skinctrls::PartInside(L.Picture(), L.ClientPart())
                                                         : L.TabsBGPart();
            skinctrls::DrawBackgroundPart(s.Canvas(), L.Picture(), bg, s.Width(), s.Height(), false, kxstFull);
        }
        for (Integer i = 0; i < count; ++i) {
            if (i == sel) continue;
            TRect r = FHost.TabItemRect(i);
            // Tab rectangles are in control coordinates and the bitmap starts at the strip's
            // corner. For a bottom strip starting at 170, a tab at 172 is drawn at 2.
            OffsetRect(r, -strip.Left, -strip.Top);
            DrawTab(i, r, false, i == hot, s.Canvas());
        }
        const TRect a = GetActiveTabRect(L);
        TClipOut clip(C, a, !IsNullRect(a));
        C->Draw(strip.Left, strip.Top, &s);
    }
    if (sel >= 0 && sel < count) {
        TRect r = FHost.TabItemRect(sel);
        // DrawTab places its bitmap by the top left corner, so extra height runs down or to the
        // right. That is towards the page for top and left tabs; for bottom and right tabs the
        // origin has to be moved back by d first, from 172 to 169 when d is 3.
        const Integer d = L.TabHeightDelta();
        if (d != 0 && TabStyleTabs()) {
            if (pos == tpBottom) OffsetRect(r, 0, -d);
            else if (pos == tpRight) OffsetRect(r, -d, 0);
        }
        DrawTab(sel, r, true, sel == hot, C);
    }
}

void TkxTabPainter::ComposeSkinTab(const TkxTabLook& L, TBitmap* B, bool Active, bool MouseIn, bool Focused,
                                   TRect R) {
    const Integer w = B->Width(), h = B->Height();
    const TkxDataSkinTabControl& rec = *L.Record();
    const TRect s = L.TabPart(Active, MouseIn, Focused);
    if (IsNullRect(s)) return;
    // With a fixed tab height the bitmap is made taller by the difference between the active and
    // the normal art: 20 and 23 turn a height of 24 into 27. The focused art counts only when the
    // active art is no taller than the normal one.
    if (FHost.FixedTabHeight() > 0) {
        const Integer normal = L.TabPart(false, false, false).Height();
        const Integer active = L.TabPart(true, false, false).Height(), focus = L.TabPart(true, false, true).Height();
        Integer grow = 0;
        if (Active && active > normal) grow = active - normal;
        else if (Active && Focused && focus > normal) grow = focus - normal;
        B->SetSize(w, h + grow);
        // A quarter of the normal art's height is kept out of the inner rectangle at top and
        // bottom, so a height of 20 leaves 5 pixels on each side.
        const Integer q = normal / 4;
        CreateStretchImage(B, L.Picture(), s, Rect(rec.TabLeftOffset, q, s.Width() - rec.TabRightOffset, s.Height() - q),
                           true);
    } else {
        CreateHSkinImage(rec.TabLeftOffset, rec.TabRightOffset, B, L.Picture(), s, w, h, rec.TabStretchEffect);
    }
    const TTabPosition pos = Position();
    const TRect c = L.LeftBottomPart(Focused);
    // Only an active tab flush with the control's left edge, in a single row along the top or
    // bottom, gets the corner piece. It is placed by B->Height() and not by h, because the bitmap
    // may have grown above.
    if (Active && R.Left == 0 && !IsNullRect(L.LeftBottomPart(false)) && !FHost.IsMultiLine() &&
        (pos == tpTop || pos == tpBottom))
        B->Canvas()->CopyRect(Rect(0, B->Height() - c.Height(), c.Width(), B->Height()), L.Picture()->Canvas(), c);
}

// Composes the tab in a bitmap as if it were a top tab, then turns it for its side and draws it at
// R's corner. R must be in the coordinates of C, which is either the strip bitmap or the control's
// canvas.
void TkxTabPainter::DrawTab(Integer I, TRect R, bool Active, bool MouseIn, TCanvas* C) {
    if (!C || FHost.TabsHidden() || I < 0 || I >= FHost.VisibleTabCount()) return;
    TCustomTabControl* tc = FHost.TabControl();
    const TTabPosition pos = Position();
    const bool vertical = pos == tpLeft || pos == tpRight;
    // For side tabs the two sizes change places: a tab 24 wide and 100 high is composed as 100 by
    // 24.
    const Integer w = vertical ? R.Height() : R.Width(), h = vertical ? R.Width() : R.Height();
    if (w <= 0 || h <= 0) return;
    const Integer image = FHost.TabImage(I);
    const String caption = FHost.TabCaption(I);
    const bool enabled = FHost.TabEnabled(I);
    const bool focused = tc->Focused();
    const bool hot = MouseIn && !Active;

    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(w, h);
    TCanvas* bc = b.Canvas();
    TColor fontColor = tc->Font()->Color();
    const TkxTabLook L = Look();
    if (!L.Drawable()) {
        const TRect all = Rect(0, 0, w, h);
        if (hot) {
            fill(bc, all, RGB(193, 212, 243));
        } else if (Active) {
            fill(bc, all, RGB(59, 107, 183));
            // The second fill is one pixel smaller on each side, so the darker first fill remains
            // as a border.
            fill(bc, Rect(1, 1, w - 1, h - 1), focused ? RGB(162, 188, 228) : RGB(193, 212, 243));
        } else {
            fill(bc, all, clBtnFace);
        }
        bc->Font()->Assign(tc->Font());
    } else {
        // A button record replaces the tab art only for a style other than tsTabs and a record
        // name that isn't empty. If the lookup finds nothing, the tab art is used after all.
        auto* button = FHost.TabStyle() != tsTabs && !FHost.ButtonTabRecord().empty()
                           ? FLink.Record<TkxDataSkinButtonControl>(FHost.ButtonTabRecord())
                           : nullptr;
        if (button) {
            SkinRenderer().SkinFaceImage(&b, FLink.SkinData(), button, FaceState(Active, MouseIn), w, h);
            fontColor = Active ? button->DownFontColor : MouseIn ? button->ActiveFontColor : button->FontColor;
        } else {
            ComposeSkinTab(L, &b, Active, MouseIn, focused, R);
            fontColor = L.FontColor(Active, MouseIn, focused);
        }
        // The flip comes before any text, image or close button is drawn, otherwise they would
        // stand upside down.
        if (pos == tpBottom) FlipBitmapVert(&b);
        bc = b.Canvas();
        bc->Font()->Assign(tc->Font());
        if (FOpt.UseSkinFont) {
            bc->Font()->SetName(L->FontName);
            bc->Font()->SetStyle(L->FontStyle);
            bc->Font()->SetHeight(L->FontHeight);
        }
    }
    bc->Font()->SetColor(fontColor);
    bc->Brush()->SetStyle(bsClear);

    TRect t = Rect(0, 0, w, h);
    // Turning the bitmap before the caption is drawn keeps the text level. Width and height have
    // changed places by then, so the text area is taken from the bitmap again. Without this option
    // the turn happens at the very end, text included.
    if (vertical && FOpt.TextInHorizontal) {
        if (pos == tpLeft) RotateBitmap90_1(&b);
        else RotateBitmap90_2(&b);
        bc = b.Canvas();
        t = Rect(0, 0, b.Width(), b.Height());
    }
    if (L.Drawable() && L->ShowFocus && focused && Active) {
        TRect ft = t;
        InflateRect(ft, -L->FocusOffsetX, -L->FocusOffsetY);
        TkxSkinData* sd = FLink.SkinData();
        bc->Brush()->SetStyle(bsSolid);
        bc->Brush()->SetColor(sd && sd->FSkinColors ? sd->FSkinColors->FcBtnFace : clBtnFace);
        DrawSkinFocusRect(bc, ft);
        bc->Brush()->SetStyle(bsClear);
    }
    Integer o = 0;
    if (L.Drawable() && L.TabHeightDelta() != 0 && !Active) {
        // The shift goes towards the page: positive for top and left tabs, negative for the
        // others. Only t.Top moves, so a centred caption shifts by half: with 2, the middle of a
        // 24 pixel tab goes from 12 to 13.
        const Integer dir = pos == tpTop || pos == tpLeft ? 1 : -1;
        t.Top += dir * FHost.UnselectedTextShift();
        if (image >= 0) o = dir * FHost.UnselectedImageShift();
    }
    // A CloseSize of 15 reserves 17 pixels, and 20 with a skin.
    const Integer c = FOpt.ShowCloseButtons ? FOpt.CloseSize + 2 : 0;
    const Integer closeRoom = L.Drawable() ? c + 3 : c;
    if (FOpt.OnDrawSkinTab) {
        FOpt.OnDrawSkinTab(FHost.TabEventIndex(I), Rect(0, 0, b.Width(), b.Height()), Active, MouseIn, bc);
    } else if (image >= 0 || FOpt.TabExtededDraw) {
        TRect r2 = t;
        r2.Right -= c;
        if (FOpt.TabExtededDraw)
            DrawImageAndText(bc, r2, FOpt.TabMargin, FOpt.TabSpacing, FOpt.TabLayout, caption, image, FOpt.Images,
                             false, enabled, false, 0);
        else
            DrawTabImageAndText(bc, b.Width() - c, b.Height(), caption, FOpt.Images, image, enabled, o);
        if (c > 0) t.Right -= closeRoom;
    } else {
        if (c > 0) t.Right -= closeRoom;
        TRect tr = t;
        KXDrawSkinText(bc, caption, tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (FOpt.ShowCloseButtons) {
        // A tab that isn't under the mouse must not keep a lit close button, so its hover is
        // dropped just before the button is painted.
        if (TkxTabCloseState* st = FHost.TabCloseState(I); st && !MouseIn) st->ButtonMouseIn = false;
        DrawCloseButton(bc, Rect(t.Right, t.Top + o, b.Width(), t.Bottom), I, b.Width(), b.Height());
    }
    if (vertical && !FOpt.TextInHorizontal) {
        if (pos == tpLeft) DrawRotated90_1(C, &b, R.Left, R.Top);
        else DrawRotated90_2(C, &b, R.Left, R.Top);
    } else {
        C->Draw(R.Left, R.Top, &b);
    }
}

// Draws the button in the still unturned bitmap and stores where it ended up, so mouse tests
// depend on the tab having been painted. BW and BH are the bitmap's size, needed to convert the
// place for turned tabs.
void TkxTabPainter::DrawCloseButton(TCanvas* C, const TRect& R, Integer I, Integer BW, Integer BH) {
    TkxTabCloseState* st = FHost.TabCloseState(I);
    const bool hot = st && st->ButtonMouseIn;
    const bool pressed = hot && st->ButtonMouseDown;
    TRect box;
    const TkxTabLook L = Look();
    if (!L.Drawable()) {
        const Integer m = R.Top + R.Height() / 2;
        box = Rect(R.Left, m - 7, R.Left + 14, m + 7);
        DrawCloseImage(C, box.Left + 2, box.Top + 2, hot ? clWhite : clBlack);
    } else if (IsNullRect(L.CloseButtonPart(false, false))) {
        auto* rec = FLink.Record<TkxDataSkinButtonControl>("resizetoolbutton");
        // Leaving here or on a failed face draws nothing and keeps the previous ButtonRect.
        if (!rec) return;
        const Integer size = FOpt.CloseSize;
        TBitmap face;
        if (!SkinRenderer().SkinFaceImage(&face, FLink.SkinData(), rec, FaceState(pressed, hot), size, size)) return;
        DrawCloseImage(face.Canvas(), size / 2 - 5, size / 2 - 5,
                       pressed ? rec->DownFontColor : hot ? rec->ActiveFontColor : rec->FontColor);
        const Integer y = R.Top + R.Height() / 2 - size / 2;
        box = Rect(R.Left, y, R.Left + size, y + size);
        C->Draw(box.Left, box.Top, &face);
    } else {
        const TRect src = L.CloseButtonPart(pressed, hot);
        const Integer y = R.Top + R.Height() / 2 - src.Height() / 2;
        box = Rect(R.Left, y, R.Left + src.Width(), y + src.Height());
        if (L->ButtonTransparent) {
            TBitmap part;
            part.SetSize(src.Width(), src.Height());
            part.Canvas()->CopyRect(Rect(0, 0, src.Width(), src.Height()), L.Picture()->Canvas(), src);
            part.SetTransparentColor(L->ButtonTransparentColor);
            part.SetTransparent(true);
            C->Draw(box.Left, box.Top, &part);
        } else {
            C->CopyRect(box, L.Picture()->Canvas(), src);
        }
    }
    if (!st) return;
    const TTabPosition pos = Position();
    // The bitmap is turned after this, so the stored place is turned in advance. In a 100 by 24
    // bitmap, box (80, 4, 95, 19) becomes (4, 5, 19, 20) on a left tab and (5, 80, 20, 95) on a
    // right one.
    if (pos == tpLeft && !FOpt.TextInHorizontal)
        st->ButtonRect = Rect(box.Top, BW - box.Right, box.Bottom, BW - box.Left);
    else if (pos == tpRight && !FOpt.TextInHorizontal)
        st->ButtonRect = Rect(BH - box.Bottom, box.Left, BH - box.Top, box.Right);
    else
        st->ButtonRect = box;
}

} // namespace kx
