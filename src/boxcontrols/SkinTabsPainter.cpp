// The skin copy and the painting both tab controls share: the frame round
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

TRect orFallback(const TRect& R, const TRect& Fallback) { return IsNullRect(R) ? Fallback : R; }

// Saves the canvas's clip, cuts R out of it while it lives.
class TClipOut {
public:
    TClipOut(TCanvas* C, const TRect& R, bool Cut) : dc_(C->Handle()), saved_(SaveDC(dc_)) {
        if (Cut) ExcludeClipRect(dc_, R.Left, R.Top, R.Right, R.Bottom);
    }
    ~TClipOut() { RestoreDC(dc_, saved_); }
    TClipOut(const TClipOut&) = delete;
    TClipOut& operator=(const TClipOut&) = delete;

private:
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
// TkxTabSkin

void TkxTabSkin::Read(const TkxSkinDataLink& Link) {
    *this = TkxTabSkin{};
    auto* r = Link.Record<TkxDataSkinTabControl>();
    if (!r) return;
    Usable = true;
    Index = Link.Index();
    Picture = Link.Picture(r->PictureIndex);
    // The pictures' parts are taken inside the picture only, so that a
    // damaged record never reads beyond it.
    auto clip = [this](const TRect& R) { return skinctrls::PartInside(Picture, R); };
    SkinRect = r->SkinRect;
    ClRect = r->ClRect;
    Geometry = *r;
    Rules = *r;
    TabRect = clip(r->TabRect);
    ActiveTabRect = clip(orFallback(r->ActiveTabRect, r->TabRect));
    FocusTabRect = clip(orFallback(r->FocusTabRect, r->ActiveTabRect));
    MouseInTabRect = clip(r->MouseInTabRect);
    TabsBGRect = clip(r->TabsBGRect);
    TabLeftOffset = r->TabLeftOffset;
    TabRightOffset = r->TabRightOffset;
    FontName = r->FontName;
    FontStyle = r->FontStyle;
    FontHeight = r->FontHeight;
    FontColor = r->FontColor;
    ActiveFontColor = r->ActiveFontColor;
    FocusFontColor = r->FocusFontColor;
    MouseInFontColor = r->MouseInFontColor;
    UpDown = r->UpDown;
    BGPictureIndex = r->BGPictureIndex;
    TabStretchEffect = r->TabStretchEffect;
    ShowFocus = r->ShowFocus;
    FocusOffsetX = r->FocusOffsetX;
    FocusOffsetY = r->FocusOffsetY;
    CloseButtonRect = clip(r->CloseButtonRect);
    ClosebuttonActiveRect = clip(orFallback(r->CloseButtonActiveRect, r->CloseButtonRect));
    CloseButtonDownRect = clip(orFallback(r->CloseButtonDownRect, ClosebuttonActiveRect));
    ButtonTransparent = r->ButtonTransparent;
    ButtonTransparentColor = r->ButtonTransparentColor;
    TabLeftBottomActiveRect = clip(r->TabLeftBottomActiveRect);
    TabLeftBottomFocusRect = clip(orFallback(r->TabLeftBottomFocusRect, r->TabLeftBottomActiveRect));
}

TRect TkxTabSkin::ClientPart() const {
    return Rect(SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, SkinRect.Left + ClRect.Right,
                SkinRect.Top + ClRect.Bottom);
}

// ---------------------------------------------------------------------------
// Close buttons and the native layout

TRect TkxTabCloseState::At(const TRect& Item, Integer DX) const {
    TRect c = ButtonRect;
    OffsetRect(c, Item.Left - DX, Item.Top);
    return c;
}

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

void GrowTabRoom(TCustomImageList* Room, TTabPosition Pos, Integer Delta) {
    const bool across = Pos == tpTop || Pos == tpBottom;
    Room->SetSize(std::max(1, Room->Width() + (across ? Delta : 0)), std::max(1, Room->Height() + (across ? 0 : Delta)));
}

// ---------------------------------------------------------------------------
// TkxTabPainter

TRect TkxTabPainter::PageAreaFrom(const TRect& R, Integer w, Integer h, TTabPosition Pos, bool NoMargins) const {
    if (!FSkin.Usable) {
        switch (Pos) {
        case tpTop: return Rect(1, R.Top - 5, w - 1, h - 1);
        case tpBottom: return Rect(1, 1, w - 1, R.Bottom + 3);
        case tpLeft: return Rect(R.Left - 3, R.Top - 5, w - 1, h - 1);
        case tpRight: return Rect(R.Left - 3, R.Top - 5, R.Right + 3, h - 1);
        }
    }
    const Integer l = NoMargins ? 0 : FSkin.MarginLeft(), t = NoMargins ? 0 : FSkin.MarginTop();
    const Integer r = NoMargins ? 0 : FSkin.MarginRight(), b = NoMargins ? 0 : FSkin.MarginBottom();
    switch (Pos) {
    case tpTop: return Rect(l, R.Top - 6 + t, w - r, h - b);
    case tpBottom: return Rect(l, R.Top - 4 + t, w - r, R.Bottom + 4 - b);
    case tpLeft: return Rect(R.Left - 4 + l, R.Top - 4 + t, w - r, h - b);
    case tpRight: return Rect(l, R.Top - 4 + t, R.Right + 4 - r, h - b);
    }
    return R;
}

TTabPosition TkxTabPainter::Position() { return FHost.TabPos(); }

TRect TkxTabPainter::FrameRect(const TRect& d) {
    return Rect(d.Left - FSkin.ClRect.Left, d.Top - FSkin.ClRect.Top, d.Right + FSkin.MarginRight(),
                d.Bottom + FSkin.MarginBottom());
}

void TkxTabPainter::PaintDefaultWindow(TCanvas* C) {
    TCustomTabControl* tc = FHost.TabControl();
    fill(C, tc->ClientRect(), clBtnFace);
    if (FHost.FrameHidden()) return;
    TRect d = FHost.PageArea();
    InflateRect(d, 1, 1);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(d);
}

void TkxTabPainter::PaintBackground(TCanvas* C, Integer W, Integer H) {
    if (W < 1 || H < 1) return;
    if (!FSkin.Usable) {
        fill(C, Rect(0, 0, W, H), clBtnFace);
        return;
    }
    if (FSkin.BGPictureIndex >= 0) {
        if (TBitmap* p = FLink.Picture(FSkin.BGPictureIndex)) {
            skinctrls::DrawBackgroundPart(C, p, Rect(0, 0, p->Width(), p->Height()), W, H, FSkin.Rules.StretchEffect,
                                          FSkin.Rules.StretchType);
            return;
        }
    }
    skinctrls::DrawBackgroundPart(C, FSkin.Picture, FSkin.ClientPart(), W, H, FSkin.Rules.StretchEffect,
                                  FSkin.Rules.StretchType);
}

TRect TkxTabPainter::GetActiveTabRect() {
    const Integer sel = FHost.SelectedTab();
    if (sel < 0 || sel >= FHost.VisibleTabCount()) return {};
    TRect r = FHost.TabItemRect(sel);
    const Integer d = FSkin.TabHeightDelta();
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
    if (FHost.FrameHidden() || !FSkin.Usable) return;
    const TRect f = FrameRect();
    if (f.Width() <= 0 || f.Height() <= 0) return;
    const TkxNinePartGeometry placed = FSkin.Geometry.Place(FSkin.SkinRect, f.Width(), f.Height());
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(FSkin.Geometry, placed, &left, &top, &right, &bottom, FSkin.Picture, FSkin.SkinRect,
                           f.Width(), f.Height(), FSkin.Rules);
    const TRect a = GetActiveTabRect();
    TClipOut clip(C, a, !IsNullRect(a) && !FHost.TabsHidden() && TabStyleTabs());
    C->Draw(f.Left, f.Top, &top);
    C->Draw(f.Left, f.Top + top.Height(), &left);
    C->Draw(f.Right - right.Width(), f.Top + top.Height(), &right);
    C->Draw(f.Left, f.Bottom - bottom.Height(), &bottom);
}

void TkxTabPainter::DrawTabs(TCanvas* C) {
    if (!C || FHost.TabsHidden()) return;
    const Integer count = FHost.VisibleTabCount();
    if (count == 0) return;
    const Integer sel = FHost.SelectedTab(), hot = FHost.HotTab();
    if (!FSkin.Usable) {
        for (Integer i = 0; i < count; ++i) DrawTab(i, FHost.TabItemRect(i), i == sel, i == hot, C);
        return;
    }
    TCustomTabControl* tc = FHost.TabControl();
    const Integer w = tc->Width(), h = tc->Height();
    const TRect f = FrameRect(FHost.StripPageArea());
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
            const TRect bg = IsNullRect(FSkin.TabsBGRect) ? skinctrls::PartInside(FSkin.Picture, FSkin.ClientPart())
                                                           : FSkin.TabsBGRect;
            skinctrls::DrawBackgroundPart(s.Canvas(), FSkin.Picture, bg, s.Width(), s.Height(), false, kxstFull);
        }
        for (Integer i = 0; i < count; ++i) {
            if (i == sel) continue;
            TRect r = FHost.TabItemRect(i);
            OffsetRect(r, -strip.Left, -strip.Top);
            DrawTab(i, r, false, i == hot, s.Canvas());
        }
        const TRect a = GetActiveTabRect();
        TClipOut clip(C, a, !IsNullRect(a));
        C->Draw(strip.Left, strip.Top, &s);
    }
    if (sel >= 0 && sel < count) {
        TRect r = FHost.TabItemRect(sel);
        const Integer d = FSkin.TabHeightDelta();
        if (d != 0 && TabStyleTabs()) {
            if (pos == tpBottom) OffsetRect(r, 0, -d);
            else if (pos == tpRight) OffsetRect(r, -d, 0);
        }
        DrawTab(sel, r, true, sel == hot, C);
    }
}

void TkxTabPainter::ComposeSkinTab(TBitmap* B, bool Active, bool MouseIn, bool Focused, TRect R) {
    const Integer w = B->Width(), h = B->Height();
    if (!FSkin.Picture) {
        fill(B->Canvas(), Rect(0, 0, w, h), clBtnFace);
        return;
    }
    const TRect& s = MouseIn && !Active && !IsNullRect(FSkin.MouseInTabRect) ? FSkin.MouseInTabRect
                     : Active && Focused                                      ? FSkin.FocusTabRect
                     : Active                                                 ? FSkin.ActiveTabRect
                                                                              : FSkin.TabRect;
    if (IsNullRect(s)) return;
    if (FHost.FixedTabHeight() > 0) {
        Integer grow = 0;
        if (Active && FSkin.ActiveTabRect.Height() > FSkin.TabRect.Height())
            grow = FSkin.ActiveTabRect.Height() - FSkin.TabRect.Height();
        else if (Active && Focused && FSkin.FocusTabRect.Height() > FSkin.TabRect.Height())
            grow = FSkin.FocusTabRect.Height() - FSkin.TabRect.Height();
        B->SetSize(w, h + grow);
        const Integer q = FSkin.TabRect.Height() / 4;
        CreateStretchImage(B, FSkin.Picture, s,
                           Rect(FSkin.TabLeftOffset, q, s.Width() - FSkin.TabRightOffset, s.Height() - q), true);
    } else {
        CreateHSkinImage(FSkin.TabLeftOffset, FSkin.TabRightOffset, B, FSkin.Picture, s, w, h, FSkin.TabStretchEffect);
    }
    const TTabPosition pos = Position();
    if (Active && R.Left == 0 && !IsNullRect(FSkin.TabLeftBottomActiveRect) && !FHost.IsMultiLine() &&
        (pos == tpTop || pos == tpBottom)) {
        const TRect& c = Focused ? FSkin.TabLeftBottomFocusRect : FSkin.TabLeftBottomActiveRect;
        B->Canvas()->CopyRect(Rect(0, B->Height() - c.Height(), c.Width(), B->Height()), FSkin.Picture->Canvas(), c);
    }
}

void TkxTabPainter::DrawTab(Integer I, TRect R, bool Active, bool MouseIn, TCanvas* C) {
    if (!C || FHost.TabsHidden() || I < 0 || I >= FHost.VisibleTabCount()) return;
    TCustomTabControl* tc = FHost.TabControl();
    const TTabPosition pos = Position();
    const bool vertical = pos == tpLeft || pos == tpRight;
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
    if (!FSkin.Usable) {
        const TRect all = Rect(0, 0, w, h);
        if (hot) {
            fill(bc, all, RGB(193, 212, 243));
        } else if (Active) {
            fill(bc, all, RGB(59, 107, 183));
            fill(bc, Rect(1, 1, w - 1, h - 1), focused ? RGB(162, 188, 228) : RGB(193, 212, 243));
        } else {
            fill(bc, all, clBtnFace);
        }
        bc->Font()->Assign(tc->Font());
    } else {
        auto* button = FHost.TabStyle() != tsTabs && !FHost.ButtonTabRecord().empty()
                           ? FLink.Record<TkxDataSkinButtonControl>(FHost.ButtonTabRecord())
                           : nullptr;
        if (button) {
            SkinRenderer().SkinFaceImage(&b, FLink.SkinData(), button, FaceState(Active, MouseIn), w, h);
            fontColor = Active ? button->DownFontColor : MouseIn ? button->ActiveFontColor : button->FontColor;
        } else {
            ComposeSkinTab(&b, Active, MouseIn, focused, R);
            fontColor = hot                ? FSkin.MouseInFontColor
                        : Active && focused ? FSkin.FocusFontColor
                        : Active            ? FSkin.ActiveFontColor
                                            : FSkin.FontColor;
        }
        if (pos == tpBottom) FlipBitmapVert(&b);
        bc = b.Canvas();
        bc->Font()->Assign(tc->Font());
        if (FOpt.UseSkinFont) {
            bc->Font()->SetName(FSkin.FontName);
            bc->Font()->SetStyle(FSkin.FontStyle);
            bc->Font()->SetHeight(FSkin.FontHeight);
        }
    }
    bc->Font()->SetColor(fontColor);
    bc->Brush()->SetStyle(bsClear);

    TRect t = Rect(0, 0, w, h);
    if (vertical && FOpt.TextInHorizontal) {
        if (pos == tpLeft) RotateBitmap90_1(&b);
        else RotateBitmap90_2(&b);
        bc = b.Canvas();
        t = Rect(0, 0, b.Width(), b.Height());
    }
    if (FSkin.Usable && FSkin.ShowFocus && focused && Active) {
        TRect ft = t;
        InflateRect(ft, -FSkin.FocusOffsetX, -FSkin.FocusOffsetY);
        TkxSkinData* sd = FLink.SkinData();
        bc->Brush()->SetStyle(bsSolid);
        bc->Brush()->SetColor(sd && sd->FSkinColors ? sd->FSkinColors->FcBtnFace : clBtnFace);
        DrawSkinFocusRect(bc, ft);
        bc->Brush()->SetStyle(bsClear);
    }
    Integer o = 0;
    if (FSkin.Usable && FSkin.TabHeightDelta() != 0 && !Active) {
        const Integer dir = pos == tpTop || pos == tpLeft ? 1 : -1;
        t.Top += dir * FHost.UnselectedTextShift();
        if (image >= 0) o = dir * FHost.UnselectedImageShift();
    }
    const Integer c = FOpt.ShowCloseButtons ? FOpt.CloseSize + 2 : 0;
    const Integer closeRoom = FSkin.Usable ? c + 3 : c;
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

void TkxTabPainter::DrawCloseButton(TCanvas* C, const TRect& R, Integer I, Integer BW, Integer BH) {
    TkxTabCloseState* st = FHost.TabCloseState(I);
    const bool hot = st && st->ButtonMouseIn;
    const bool pressed = hot && st->ButtonMouseDown;
    TRect box;
    if (!FSkin.Usable) {
        const Integer m = R.Top + R.Height() / 2;
        box = Rect(R.Left, m - 7, R.Left + 14, m + 7);
        DrawCloseImage(C, box.Left + 2, box.Top + 2, hot ? clWhite : clBlack);
    } else if (IsNullRect(FSkin.CloseButtonRect)) {
        auto* rec = FLink.Record<TkxDataSkinButtonControl>("resizetoolbutton");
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
        const TRect& src = pressed ? FSkin.CloseButtonDownRect : hot ? FSkin.ClosebuttonActiveRect : FSkin.CloseButtonRect;
        const Integer y = R.Top + R.Height() / 2 - src.Height() / 2;
        box = Rect(R.Left, y, R.Left + src.Width(), y + src.Height());
        if (FSkin.ButtonTransparent) {
            TBitmap part;
            part.SetSize(src.Width(), src.Height());
            part.Canvas()->CopyRect(Rect(0, 0, src.Width(), src.Height()), FSkin.Picture->Canvas(), src);
            part.SetTransparentColor(FSkin.ButtonTransparentColor);
            part.SetTransparent(true);
            C->Draw(box.Left, box.Top, &part);
        } else {
            C->CopyRect(box, FSkin.Picture->Canvas(), src);
        }
    }
    if (!st) return;
    const TTabPosition pos = Position();
    if (pos == tpLeft && !FOpt.TextInHorizontal)
        st->ButtonRect = Rect(box.Top, BW - box.Right, box.Bottom, BW - box.Left);
    else if (pos == tpRight && !FOpt.TextInHorizontal)
        st->ButtonRect = Rect(BH - box.Bottom, box.Left, BH - box.Top, box.Right);
    else
        st->ButtonRect = box;
}

} // namespace kx
