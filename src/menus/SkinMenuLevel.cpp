// One level of a skinned menu: its items and size, its place against the
// rectangle it opens from inside the work area, scrolling, painting, the
// polled mouse and the keys.
#include <algorithm>

#include "menus/SkinMenuEngine.h"
#include "menus/SkinMenus.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "bitmap/kxeffbmpEffects.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {
// Identifies the native SetTimer timer that drives scrolling. It arrives in WMTimer, apart from
// the three TTimer objects.
constexpr UINT_PTR kScrollTimer = 1;
// Height in pixels of each scroll marker strip. CalcItemRects keeps this much free at both ends of
// the items area whenever Scroll is set.
constexpr Integer kMarker = 10;

// The timer is returned disabled, with Owner as its component owner. Callers enable it when they
// need it.
TTimer* newTimer(TComponent* Owner, Cardinal Interval, TNotifyEvent OnTimer) {
    auto* t = new TTimer(Owner);
    t->SetEnabled(false);
    t->SetInterval(Interval);
    t->OnTimer = std::move(OnTimer);
    return t;
}
} // namespace

KX_BEGIN_MESSAGE_MAP(TkxSkinPopupWindow)
    KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
    KX_MESSAGE(WM_TIMER, WMTimer)
KX_END_MESSAGE_MAP

TkxSkinPopupWindow::TkxSkinPopupWindow(TComponent* AOwner, TkxSkinMenu* AParentMenu, TkxDataSkinPopupWindow* AData)
    : TkxSkinPopupLevelWindow(AOwner), ParentMenu(AParentMenu) {
    SetVisible(false);
    SetCtl3D(false);
    MouseTimer = newTimer(this, 50, [this](TObject*) { TestMouse(); });
    MorphTimer = newTimer(this, 20, [this](TObject*) { TestMorph(); });
    WT = newTimer(this, 100, [this](TObject*) { WTProc(); });
    ItemHost.ItemAt = [this](Integer I) { return Item(I); };
    // The last hot item stays hot while the pointer is off the items.
    ItemHost.HitTest = [this](const TPoint& P) {
        // The first visible item whose rectangle holds the point wins. FVisible has to be tested
        // as well, because items scrolled out of view keep an old ObjectRect.
        for (Integer i = 0; i < ItemCount(); ++i)
            if (Item(i)->FVisible && PtInRect(Item(i)->ObjectRect, P)) return i;
        return ActiveItem < ItemCount() ? ActiveItem : Integer(-1);
    };
    // MouseLeave can end in this level being destroyed, so a weak reference is taken beforehand.
    // The lambda returns false when the level is gone or retired, and touches FRetired only after
    // the reference has proved alive.
    ItemHost.OnLeave = [this](TkxSkinMenuItem& It) {
        std::weak_ptr<bool> alive = FAlive;
        if (It.Selectable()) It.MouseLeave();
        return !alive.expired() && !FRetired;
    };
    ItemHost.OnEnter = [](TkxSkinMenuItem& It) {
        if (It.Selectable()) It.MouseEnter(false);
        return true;
    };
    if (ParentMenu) {
        AlphaBlend = ParentMenu->AlphaBlend;
        AlphaBlendValue = ParentMenu->AlphaBlendValue;
        AlphaBlendAnimation = ParentMenu->AlphaBlendAnimation;
    }
    // A level without a usable window picture has nothing to be skinned
    // with: it takes the built-in look.
    TkxSkinData* sd = ParentMenu ? ParentMenu->SkinData : nullptr;
    // PW, SD and WindowPicture are set together, so later code tests only PW before using the
    // other two. MaskPicture may still be null.
    if (AData && AData->WindowPictureIndex != -1 && SkinDataPicture(sd, AData->WindowPictureIndex)) {
        PW = AData;
        SD = sd;
        WindowPicture = SkinDataPicture(sd, AData->WindowPictureIndex);
        MaskPicture = SkinDataPicture(sd, AData->MaskPictureIndex);
    }
}

TkxSkinPopupWindow::~TkxSkinPopupWindow() {
    *FAlive = false;
    // Items go first, while the window and the canvas they draw on still exist.
    ItemList.clear();
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
    DestroyHandle();
    if (FRgn) DeleteObject(FRgn);
    FRgn = nullptr;
}

// The whole menu is painted in the erase step, into the device context passed in WParam. Result 1
// tells Windows that the background is done.
void TkxSkinPopupWindow::WMEraseBkgnd(TMessage& Message) {
    PaintMenu(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

// Each scroll tick moves the list by one item without wrapping round. ScrollCode is 1 for up, 2
// for down and 0 for idle; at the end of the list StopScroll ends the ticking.
void TkxSkinPopupWindow::WMTimer(TMessage& Message) {
    DefaultHandler(Message);
    if (Message.WParam != kScrollTimer) return;
    if (ScrollCode == 1) {
        if (CanScroll(1)) ScrollUp(false);
        else StopScroll();
    } else if (ScrollCode == 2) {
        if (CanScroll(2)) ScrollDown(false);
        else StopScroll();
    }
}

void TkxSkinPopupWindow::Hide() {
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    MouseTimer->SetEnabled(false);
}

// Takes the level out of use without freeing it. The flag is set before the window is hidden, so
// any handler that runs meanwhile already sees it, and the mouse, key and timer methods then
// return early.
void TkxSkinPopupWindow::Retire() {
    FRetired = true;
    Hide();
    MorphTimer->SetEnabled(false);
    WT->SetEnabled(false);
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
    ScrollCode = 0;
}

// ---- building ----

void TkxSkinPopupWindow::CreateMenu(TMenuItem* AItem, Integer StartIndex) { build(AItem, nullptr, StartIndex, false); }

// Shows the children of two menu items as one list. StartIndex counts through both of them, the
// first item's children coming first.
void TkxSkinPopupWindow::CreateMenu2(TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex) {
    build(AItem, AItem2, StartIndex, true);
}

// A negative From starts at 0. Hidden children are skipped, so an index into ItemList can differ
// from the child's index in AItem. The action is updated before the item is built, so the item
// starts from its current state.
void TkxSkinPopupWindow::addChildren(TMenuItem* AItem, Integer From) {
    for (Integer i = std::max(From, 0); i < AItem->Count(); ++i) {
        TMenuItem* child = AItem->Items(i);
        if (!child->Visible()) continue;
        if (TBasicAction* a = child->Action()) a->Update();
        ItemList.push_back(std::make_unique<TkxSkinMenuItem>(this, child, DSMI));
    }
}

// The order matters: the font must be set before measure takes text widths with it, measure sets
// the window size that the frame needs, and the frame gives the NewItemsRect in which
// CalcItemRects lays out the items.
void TkxSkinPopupWindow::build(TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex, bool Two) {
    HandleNeeded();
    DSMI = SD ? FindMenuItemRecord(SD) : nullptr;
    TFont* font = Canvas()->Font();
    TFont* def = ParentMenu->DefaultMenuItemFont();
    if (PW && DSMI && ParentMenu->UseSkinFont) {
        font->SetName(DSMI->FontName);
        font->SetHeight(DSMI->FontHeight);
        font->SetStyle(DSMI->FontStyle);
        font->SetCharSet(def->CharSet());
    } else {
        font->Assign(def);
    }
    if (Two) {
        ApplyCharSet(font, ParentMenu->SkinData, def);
    }
    // Without a menu item the level keeps its font but gets no items, size or layout.
    if (!AItem) return;
    TMenu* menu = AItem->GetParentMenu();
    // Line reduction can change which separators are visible, so it runs before the children are
    // collected.
    if (menu && menu->AutoLineReduction() == maAutomatic) AItem->RethinkLines();
    ImgL = menu ? menu->Images() : nullptr;
    addChildren(AItem, StartIndex);
    // Whatever StartIndex has left after the first item's children applies to the second. With 5
    // children and StartIndex 7, the first item adds none and the second starts at child 2; with
    // StartIndex 2 the result is -3, which addChildren raises to 0.
    if (Two && AItem2) addChildren(AItem2, StartIndex - AItem->Count());
    measure();
    if (PW) {
        placeFrame(*PW, Width(), Height());
    } else {
        NewItemsRect = Rect(3, 3, Width() - 3, Height() - 3);
    }
    CalcItemRects();
    if (MaskPicture) SetMenuWindowRegion();
}

Integer TkxSkinPopupWindow::GetItemHeight() {
    return DSMI && ParentMenu->UseSkinSize ? RectHeight(DSMI->SkinRect) : ParentMenu->DefaultMenuItemHeight;
}

// Separators have their own height, the record's divider or 4 pixels. measure, CalcItemRects and
// GetEndStartVisibleIndex all use this method, so their sums agree.
Integer TkxSkinPopupWindow::ItemHeightOf(TkxSkinMenuItem* AItem) {
    if (AItem->IsSeparator()) return DSMI ? RectHeight(DSMI->DividerRect) : 4;
    return DSMI ? GetItemHeight() : ParentMenu->DefaultMenuItemHeight;
}

// Works out the window size from the widest caption and the sum of the item heights, then decides
// whether the level has to scroll. Scroll alone means cut to the work area; Scroll2 is added when
// the item limit applies.
void TkxSkinPopupWindow::measure() {
    VisibleStartIndex = 0;
    VisibleCount = ItemCount();
    Scroll = Scroll2 = false;
    Integer T = 0;
    for (auto& it : ItemList) {
        String text = it->MenuItem->Caption();
        if (it->MenuItem->ShortCut() != scNone) text += "  " + ShortCutToText(it->MenuItem->ShortCut());
        TRect r = Rect(0, 0, 0, 0);
        KXDrawSkinText(Canvas(), text, r, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
        T = std::max(T, RectWidth(r) + 2);
    }
    GlyphWidth = ImgL ? ImgL->Width() + 5 : 16;
    // Without a skin or image list, a widest text of 98 pixels gives T = 100, C = 100 + 16 + 16 =
    // 132 and a window width of 142.
    const Integer C = T + GlyphWidth + 16;
    Integer W = C + 10;
    Integer F = 6;
    if (PW) {
        // The frame's width is the picture's width less its items area. The item record then adds
        // the space it keeps to the left and right of its text.
        W = WindowPicture->Width() - RectWidth(PW->ItemsRect) + C;
        if (DSMI) W += DSMI->TextRct.Left + RectWidth(DSMI->SkinRect) - DSMI->TextRct.Right;
        F = WindowPicture->Height() - RectHeight(PW->ItemsRect);
    }
    Integer S = 0;
    for (auto& it : ItemList) S += ItemHeightOf(it.get());
    const Integer N = ItemCount();
    const Integer limit = ParentMenu->MaxMenuItemsInWindow;
    Integer H = S + F;
    if (limit > 0 && limit < N) {
        // The limit counts full item heights, not the actual mix with separators. With a limit of
        // 10, 25 items of 20 pixels and no skin, H = 200 + 6 + 20 = 226, the last 20 being the two
        // markers.
        H = limit * (DSMI ? GetItemHeight() : ParentMenu->DefaultMenuItemHeight) + F + 2 * kMarker;
        Scroll = Scroll2 = true;
    }
    const Integer waH = RectHeight(ParentMenu->WorkArea);
    if (waH > 0 && H > waH) {
        H = waH;
        Scroll = true;
    }
    SetBounds(Left(), Top(), W, H);
}

// Stacks the items from VisibleStartIndex downwards and stops at the first that would pass the
// limit. For an items area from 3 to 223 with scrolling, the space runs from 13 to 213 and holds
// ten items of 20 pixels.
void TkxSkinPopupWindow::CalcItemRects() {
    Integer y = NewItemsRect.Top + (Scroll ? kMarker : 0);
    const Integer limit = NewItemsRect.Bottom - (Scroll ? kMarker : 0);
    VisibleCount = 0;
    for (Integer i = VisibleStartIndex; i < ItemCount(); ++i) {
        TkxSkinMenuItem* it = Item(i);
        const Integer h = ItemHeightOf(it);
        it->ObjectRect = Rect(NewItemsRect.Left, y, NewItemsRect.Right, y + h);
        y += h;
        // The item that does not fit has its rectangle set already, but it is not counted or
        // marked visible.
        if (it->ObjectRect.Bottom > limit) break;
        it->FVisible = true;
        ++VisibleCount;
    }
    // Items that were visible before a scroll step must lose the mark, or hit tests would still
    // find them at their old rectangles.
    if (Scroll)
        for (Integer i = 0; i < ItemCount(); ++i)
            if (i < VisibleStartIndex || i >= VisibleStartIndex + VisibleCount) Item(i)->FVisible = false;
}

// Finds the start index that shows the end of the list, by fitting items upwards from the bottom
// marker. With 25 items of 20 pixels and an area from 3 to 223, ten fit and the result is 15.
Integer TkxSkinPopupWindow::GetEndStartVisibleIndex() {
    Integer a = NewItemsRect.Bottom - kMarker;
    Integer counted = 0;
    for (Integer i = ItemCount() - 1; i >= 0; --i) {
        a -= ItemHeightOf(Item(i));
        if (a < kMarker + NewItemsRect.Top) break;
        ++counted;
    }
    return ItemCount() - counted;
}

// ---- placement and showing ----

void TkxSkinPopupWindow::place(const TRect& R, bool PopupByItem, bool PopupUp) {
    const Integer W = Width(), H = Height();
    const TRect WA = ParentMenu->WorkArea;
    // Height of the frame above the first item. Subtracting it puts the first item of a submenu
    // level with the parent item it opens from.
    const Integer NT = NewItemsRect.Top;
    const Integer middle = WA.Top + RectHeight(WA) / 2;
    bool aside = false;
    const bool cut = Scroll && !Scroll2;
    // A level cut to the work area's height fits only when it starts at the top.
    if (cut) {
        ShowY = WA.Top;
    } else if (PopupByItem) {
        // A submenu opens downwards if it fits, otherwise it rests on the bottom edge or grows
        // upwards. For a work area from 0 to 1000, H = 300, NT = 3 and an item from 900 to 920, it
        // grows upwards and ShowY = 920 + 3 - 300 = 623.
        if (R.Top - NT + H <= WA.Bottom) ShowY = R.Top - NT;
        else if (R.Top < middle) ShowY = WA.Bottom - H;
        else ShowY = std::max(R.Bottom + NT - H, WA.Top);
    } else if (PopupUp) {
        if (R.Top - H >= WA.Top) {
            ShowY = R.Top - H;
        } else if (R.Top < middle) {
            if (R.Bottom + H <= WA.Bottom) {
                ShowY = R.Bottom;
            } else {
                ShowY = WA.Bottom - H;
                aside = true;
            }
        } else {
            ShowY = WA.Top;
            aside = true;
        }
    } else {
        if (R.Bottom + H <= WA.Bottom) {
            ShowY = R.Bottom;
        } else if (R.Top < middle) {
            // The window now overlaps the rectangle's height, so aside moves it next to the
            // rectangle instead of over it. For a work area from 0 to 1000, H = 600 and a
            // rectangle from 450 to 470, ShowY is 400.
            ShowY = WA.Bottom - H;
            aside = true;
        } else if (R.Top - H >= WA.Top) {
            ShowY = R.Top - H;
        } else {
            ShowY = WA.Top;
            aside = true;
        }
    }
    if (PopupByItem || cut || aside) {
        // The right side is preferred, with one pixel between window and rectangle; the left side
        // is used when the right has no room.
        ShowX = R.Right + W + 1 <= WA.Right ? R.Right + 1 : R.Left - W - 1;
    } else {
        ShowX = R.Left;
        if (R.Left + W > WA.Right) ShowX = WA.Right - W;
        else if (R.Left < WA.Left) ShowX = WA.Left;
    }
}

void TkxSkinPopupWindow::Show(const TRect& R, TMenuItem* AItem, Integer StartIndex, bool PopupByItem, bool PopupUp) {
    Show2(R, AItem, nullptr, StartIndex, PopupByItem, PopupUp);
}

void TkxSkinPopupWindow::Show2(const TRect& R, TMenuItem* AItem, TMenuItem* AItem2, Integer StartIndex,
                               bool PopupByItem, bool PopupUp) {
    const bool fade = AlphaBlend && AlphaBlendAnimation && ParentMenu->First;
    if (CheckW2KWXP() && fade) {
        // What is already waiting is drawn first, so the fade starts on a
        // settled screen; the wait may close the menu under way.
        std::weak_ptr<bool> alive = FAlive;
        Application()->ProcessMessages();
        // After this wait the object may no longer exist, so the local reference is tested before
        // any member is touched.
        if (alive.expired() || FRetired) return;
    }
    // Building comes before placing, because place reads the window size and NewItemsRect.
    if (AItem2) CreateMenu2(AItem, AItem2, StartIndex);
    else CreateMenu(AItem, StartIndex);
    place(R, PopupByItem, PopupUp);
    if (AlphaBlend && !CheckW2KWXP()) {
        // Where layered windows are not used, showing waits for one tick of WT. WTProc then copies
        // the screen behind the menu, which CreateRealImage mixes in.
        WT->SetEnabled(true);
        return;
    }
    showNow(false);
}

void TkxSkinPopupWindow::showNow(bool Delayed) {
    if (PW && PW->CursorIndex != -1 && SD) SetCursor(static_cast<TCursor>(SD->StartCursorIndex + PW->CursorIndex));
    const bool layered = CheckW2KWXP() && AlphaBlend;
    // Only the first level fades in, and a delayed showing does not.
    const bool fade = layered && AlphaBlendAnimation && ParentMenu->First && !Delayed;
    showTopmost(ShowX, ShowY, layered, fade ? 0 : AlphaBlendValue);
    if (fade) fadeIn(AlphaBlendValue);
    MouseTimer->SetEnabled(true);
    ActiveItem = -1;
    for (Integer i = 0; i < ItemCount(); ++i)
        if (Item(i)->Selectable()) {
            // The first selectable item becomes hot without the pointer. WaitCommand stays set
            // until TestActive finds the hot item unchanged by a mouse move, and only then does an
            // item with children get its ordinary MouseEnter.
            Item(i)->WaitCommand = true;
            ActiveItem = i;
            Item(i)->MouseEnter(true);
            break;
        }
}

void TkxSkinPopupWindow::WTProc() {
    // Makes the timer fire once. The screen must be copied before showNow, or the menu would be in
    // its own background.
    WT->SetEnabled(false);
    if (FRetired) return;
    Sc = std::make_unique<TBitmap>();
    Sc->SetPixelFormat(pf24bit);
    Sc->SetSize(Width() + 1, Height() + 1);
    GetScreenImage(ShowX, ShowY, Sc.get());
    ESc = TkxEffectBmp::CreateFromhWnd(Sc->Handle());
    showNow(true);
}

// ---- painting ----

void TkxSkinPopupWindow::CreateRealImage(TBitmap* B, bool DrawItemsArea) {
    const Integer W = Width(), H = Height();
    if (PW) {
        CreateSkinImageBS(PW->LTPoint, PW->RTPoint, PW->LBPoint, PW->RBPoint, PW->ItemsRect, NewLTPoint, NewRTPoint,
                          NewLBPoint, NewRBPoint, NewItemsRect, B, WindowPicture,
                          Rect(0, 0, WindowPicture->Width(), WindowPicture->Height()), W, H, DrawItemsArea,
                          PW->LeftStretch, PW->TopStretch, PW->RightStretch, PW->BottomStretch, PW->StretchEffect,
                          PW->StretchType);
    } else {
        B->SetPixelFormat(pf24bit);
        B->SetSize(W, H);
        SkinRenderer().Frame(B->Canvas(), Rect(0, 0, W, H));
    }
    if (AlphaBlend && !CheckW2KWXP() && ESc && !B->Empty()) {
        auto e = TkxEffectBmp::CreateFromhWnd(B->Handle());
        // The share given for the screen copy falls as AlphaBlendValue rises: 204 gives 0.2 and
        // 255 gives 0.
        e->MorphRect(ESc.get(), 1.0 - AlphaBlendValue / 255.0, Rect(0, 0, W, H), 0, 0);
        e->Draw(B->Canvas()->Handle(), 0, 0);
    }
}

// Everything is composed in a bitmap and copied to the window in one step, which avoids flicker.
void TkxSkinPopupWindow::PaintMenu(HDC DC) {
    if (!DC || Width() <= 0 || Height() <= 0) return;
    TBitmap b;
    CreateRealImage(&b, Scroll);
    if (PW && DSMI && DSMI->InActiveTransparent) {
        if (!FPaintBuffer) FPaintBuffer = std::make_unique<TBitmap>();
        // Keeps a copy of the background with its items area filled and no items on it.
        // DrawScrollArea takes the strips behind the markers from it.
        CreateRealImage(FPaintBuffer.get(), true);
    }
    TCanvas* c = b.Canvas();
    Integer drawn = 0, lastBottom = 0;
    for (Integer i = VisibleStartIndex; i < VisibleStartIndex + VisibleCount && i < ItemCount(); ++i) {
        Item(i)->Draw(c);
        ++drawn;
        lastBottom = Item(i)->ObjectRect.Bottom;
    }
    if (Scroll) {
        DrawUpMarker(c);
        DrawDownMarker(c);
        // Items seldom fill the space exactly, so the gap between the last one and the lower
        // marker gets the same background as the markers.
        if (drawn > 0 && lastBottom < NewItemsRect.Bottom - kMarker)
            DrawScrollArea(c, Rect(NewItemsRect.Left, lastBottom, NewItemsRect.Right, NewItemsRect.Bottom - kMarker));
    }
    BitBlt(DC, 0, 0, Width(), Height(), c->Handle(), 0, 0, SRCCOPY);
}

void TkxSkinPopupWindow::SetMenuWindowRegion() { cutRegion(PW); }

// ---- scrolling ----

bool TkxSkinPopupWindow::CanScroll(Integer Code) {
    if (Code == 1) return VisibleStartIndex > 0;
    // True while the last visible index is below the last index. With 25 items, a start of 15 and
    // 10 visible, 24 < 24 is false.
    if (Code == 2) return VisibleStartIndex + VisibleCount - 1 < ItemCount() - 1;
    return false;
}

void TkxSkinPopupWindow::scrollTo(Integer Start) {
    if (Start == VisibleStartIndex) return;
    VisibleStartIndex = Start;
    // Rectangles and visibility marks must be renewed before the repaint, which UpdateWindow
    // carries out at once.
    CalcItemRects();
    if (HandleAllocated()) {
        InvalidateRect(WindowHandle(), nullptr, TRUE);
        UpdateWindow(WindowHandle());
    }
}

// At the top, Cycle jumps to the last page. The keys pass true and the timer passes false, so
// holding the pointer on a marker does not wrap.
void TkxSkinPopupWindow::ScrollUp(bool Cycle) {
    if (VisibleStartIndex > 0) scrollTo(VisibleStartIndex - 1);
    else if (Cycle) scrollTo(GetEndStartVisibleIndex());
}

void TkxSkinPopupWindow::ScrollDown(bool Cycle) {
    if (CanScroll(2)) scrollTo(VisibleStartIndex + 1);
    else if (Cycle) scrollTo(0);
}

void TkxSkinPopupWindow::StartScroll() {
    WT->SetEnabled(false);
    const Integer p = ParentMenu->GetPWIndex(this);
    // Deeper levels are closed first, because the items they opened from are about to move.
    if (p + 1 < ParentMenu->LevelCount()) ParentMenu->CloseMenu(p + 1);
    KillTimer(WindowHandle(), kScrollTimer);
    SetTimer(WindowHandle(), kScrollTimer, 100, nullptr);
}

void TkxSkinPopupWindow::StopScroll() {
    // Reset before the markers are drawn, since their colour depends on ScrollCode.
    ScrollCode = 0;
    DrawUpMarker(Canvas());
    DrawDownMarker(Canvas());
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
}

void TkxSkinPopupWindow::DrawUpMarker(TCanvas* Cnvs) {
    if (PW) {
        const TRect r = Rect(NewItemsRect.Left, NewItemsRect.Top, NewItemsRect.Right, NewItemsRect.Top + kMarker);
        DrawScrollArea(Cnvs, r);
        DrawArrowImage(Cnvs, r, ScrollCode == 1 ? PW->ScrollMarkerActiveColor : PW->ScrollMarkerColor, 3);
    } else {
        SkinRenderer().Arrow(Cnvs, Rect(3, 3, Width() - 3, 13), ScrollCode == 1 ? clBtnText : clBtnShadow, 3);
    }
}

void TkxSkinPopupWindow::DrawDownMarker(TCanvas* Cnvs) {
    if (PW) {
        const TRect r = Rect(NewItemsRect.Left, NewItemsRect.Bottom - kMarker, NewItemsRect.Right, NewItemsRect.Bottom);
        DrawScrollArea(Cnvs, r);
        DrawArrowImage(Cnvs, r, ScrollCode == 2 ? PW->ScrollMarkerActiveColor : PW->ScrollMarkerColor, 4);
    } else {
        SkinRenderer().Arrow(Cnvs, Rect(3, Height() - 10, Width() - 3, Height() - 3),
                             ScrollCode == 2 ? clBtnText : clBtnShadow, 4);
    }
}

void TkxSkinPopupWindow::DrawScrollArea(TCanvas* Cnvs, const TRect& R) {
    TkxDataSkinMenuItem* mi = FindMenuItemRecord(SD);
    if (!mi || !Cnvs || RectWidth(R) <= 0 || RectHeight(R) <= 0) return;
    TBitmap b;
    if (mi->InActiveTransparent && FPaintBuffer && !FPaintBuffer->Empty()) {
        b.SetPixelFormat(pf24bit);
        b.SetSize(RectWidth(R), RectHeight(R));
        // The buffer has the window's own coordinates, so R addresses the same spot in both.
        BitBlt(b.Canvas()->Handle(), 0, 0, RectWidth(R), RectHeight(R), FPaintBuffer->Canvas()->Handle(), R.Left,
               R.Top, SRCCOPY);
    } else {
        TBitmap* pic = SkinDataPicture(SD, mi->ActivePictureIndex);
        if (!pic) return;
        CreateHSkinImage(mi->ItemLO, mi->ItemRO, &b, pic, mi->SkinRect, RectWidth(R), RectHeight(R),
                         mi->InActiveStretchEffect);
    }
    // The strip is as high as the record's image; only R is the marker's
    // or the gap's, the rest belongs to the items beside it.
    if (!b.Empty())
        BitBlt(Cnvs->Handle(), R.Left, R.Top, std::min(b.Width(), RectWidth(R)), std::min(b.Height(), RectHeight(R)),
               b.Canvas()->Handle(), 0, 0, SRCCOPY);
}

// ---- mouse ----

bool TkxSkinPopupWindow::InWindow(const TPoint& P) {
    POINT p{P.X, P.Y};
    // Asking for the window at the point, rather than testing the bounds, leaves out places where
    // another window lies on top. P is in screen coordinates.
    return HandleAllocated() && WindowFromPoint(p) == WindowHandle();
}

void TkxSkinPopupWindow::TestMouse() {
    if (FRetired || !HandleAllocated()) return;
    POINT sp{};
    GetCursorPos(&sp);
    POINT cp = sp;
    ::kx::ScreenToClient(WindowHandle(), &cp);
    // A resting pointer changes nothing, so it does not take the hot item back from the keyboard.
    if (cp.X == OMX && cp.Y == OMY) return;
    std::weak_ptr<bool> alive = FAlive;
    if (InWindow(Point(sp.X, sp.Y))) {
        TestActive(cp.X, cp.Y);
    } else if (Scroll && ScrollCode != 0) {
        ScrollCode = 0;
        DrawUpMarker(Canvas());
        DrawDownMarker(Canvas());
        KillTimer(WindowHandle(), kScrollTimer);
    }
    // TestActive can run item handlers that destroy this level, so the position is stored only if
    // it survives.
    if (alive.expired()) return;
    OMX = cp.X;
    OMY = cp.Y;
}

void TkxSkinPopupWindow::TestActive(Integer X, Integer Y) {
    if (Scroll) {
        const TPoint p = Point(X, Y);
        const TRect up = Rect(NewItemsRect.Left, NewItemsRect.Top, NewItemsRect.Right, NewItemsRect.Top + kMarker);
        const TRect down =
            Rect(NewItemsRect.Left, NewItemsRect.Bottom - kMarker, NewItemsRect.Right, NewItemsRect.Bottom);
        // The test for ScrollCode 0 keeps moves inside the marker from restarting the timer over
        // and over.
        if (PtInRect(up, p) && ScrollCode == 0 && CanScroll(1)) {
            ScrollCode = 1;
            DrawUpMarker(Canvas());
            StartScroll();
        } else if (PtInRect(down, p) && ScrollCode == 0 && CanScroll(2)) {
            ScrollCode = 2;
            DrawDownMarker(Canvas());
            StartScroll();
        } else if (ScrollCode != 0 && !PtInRect(up, p) && !PtInRect(down, p)) {
            StopScroll();
        }
    }
    if (ItemList.empty()) return;
    const TkxHoverState::TChange change = ItemHost.Point(ItemHost.HitTest(Point(X, Y)));
    if (ActiveItem == OldActiveItem) {
        TkxSkinMenuItem* it = ActiveMenuItem();
        if (it && it->WaitCommand) {
            it->WaitCommand = false;
            if (it->MenuItem->Count() > 0) it->MouseEnter(false);
        }
        return;
    }
    ItemHost.Tell(change);
}

// Tells whether the point is really on a visible item. HitTest cannot answer that, because it
// falls back to the last hot item.
bool TkxSkinPopupWindow::GetActive(Integer X, Integer Y) {
    for (auto& it : ItemList)
        if (it->FVisible && PtInRect(it->ObjectRect, Point(X, Y))) return true;
    return false;
}

void TkxSkinPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (FRetired) return;
    std::weak_ptr<bool> alive = FAlive;
    // Brings the hot item up to date first, as the pointer may have moved since the last poll.
    // GetActive then rejects releases on the frame or a marker, where an item can still be hot.
    TestActive(X, Y);
    if (alive.expired() || FRetired) return;
    if (Button == mbLeft && ActiveItem != -1 && GetActive(X, Y)) {
        TkxSkinMenuItem* it = ActiveMenuItem();
        if (it && !it->IsSeparator()) it->MouseDown(X, Y);
    }
    (void)Shift;
}

// ---- keys ----

void TkxSkinPopupWindow::nextItem() {
    // At the lower edge the list scrolls before the search, so the next item is in view; from the
    // very end it wraps to the top.
    if (Scroll && ScrollCode == 0 && ActiveItem == VisibleStartIndex + VisibleCount - 1) ScrollDown(true);
    OldActiveItem = ActiveItem;
    Integer start = ActiveItem < 0 ? 0 : ActiveItem + 1;
    if (start >= ItemCount()) start = 0;
    for (Integer i = start; i < ItemCount(); ++i) {
        if (Item(i)->Selectable()) {
            ActiveItem = i;
            break;
        }
        // The search is passing an item that cannot be selected at the lower edge, so the list
        // scrolls along with it.
        if (Scroll && i == VisibleStartIndex + VisibleCount - 1) ScrollDown(true);
    }
    if (ActiveItem == OldActiveItem) return;
    std::weak_ptr<bool> alive = FAlive;
    // The new item is entered before the old one is left. Entering can close the level, hence the
    // check before the old item is looked up.
    if (TkxSkinMenuItem* it = ActiveMenuItem()) it->MouseEnter(true);
    if (alive.expired() || FRetired) return;
    if (TkxSkinMenuItem* old = Item(OldActiveItem)) old->MouseLeave();
}

void TkxSkinPopupWindow::priorItem() {
    if (Scroll && ScrollCode == 0 && ActiveItem == VisibleStartIndex) ScrollUp(true);
    OldActiveItem = ActiveItem;
    // From the first item, or with none hot, the search starts at the last item and runs upwards.
    Integer start = ActiveItem <= 0 ? ItemCount() - 1 : ActiveItem - 1;
    for (Integer i = start; i >= 0; --i) {
        if (Item(i)->Selectable()) {
            ActiveItem = i;
            break;
        }
        if (Scroll && i == VisibleStartIndex) ScrollUp(true);
    }
    if (ActiveItem == OldActiveItem) return;
    std::weak_ptr<bool> alive = FAlive;
    if (TkxSkinMenuItem* it = ActiveMenuItem()) it->MouseEnter(true);
    if (alive.expired() || FRetired) return;
    if (TkxSkinMenuItem* old = Item(OldActiveItem)) old->MouseLeave();
}

void TkxSkinPopupWindow::PopupKeyDown(Integer CharCode) {
    // A level still waiting for its delayed showing ignores keys.
    if (FRetired || !HandleAllocated() || !IsWindowVisible(WindowHandle())) return;
    std::weak_ptr<bool> alive = FAlive;
    // Accelerators are tried before the navigation keys, and the first caption that matches wins.
    // The item is made hot and then triggered as by a click.
    for (Integer i = 0; i < ItemCount(); ++i) {
        TkxSkinMenuItem* it = Item(i);
        if (!IsAccel(static_cast<Word>(CharCode), it->MenuItem->Caption())) continue;
        it->MouseEnter(false);
        if (alive.expired() || FRetired) return;
        if (ActiveItem != i)
            if (TkxSkinMenuItem* old = Item(ActiveItem)) old->MouseLeave();
        ActiveItem = i;
        it->MouseDown(0, 0);
        return;
    }
    TkxSkinMenu* engine = ParentMenu;
    auto closeDeepest = [&] {
        const Integer n = engine->LevelCount();
        // Needs at least two levels, since n - 2 is the parent's index; callers check this. The
        // parent item is released and redrawn before its submenu closes.
        if (TkxSkinMenuItem* parent = engine->FPopupList[n - 2]->ActiveMenuItem()) {
            parent->Down = false;
            parent->Redraw();
        }
        engine->CloseMenu(n - 1);
    };
    switch (CharCode) {
    case VK_RETURN:
        if (TkxSkinMenuItem* it = ActiveMenuItem()) it->MouseDown(0, 0);
        break;
    case VK_ESCAPE:
        // Escape goes back one level, and on the only level it closes the menu. Left does the same
        // but does nothing on the only level.
        if (engine->LevelCount() >= 2) closeDeepest();
        else engine->CloseMenu(0);
        break;
    case VK_LEFT:
        if (engine->LevelCount() >= 2) closeDeepest();
        break;
    case VK_UP: priorItem(); break;
    case VK_RIGHT:
        if (TkxSkinMenuItem* it = ActiveMenuItem(); it && it->MenuItem->Count() > 0) it->MouseDown(0, 0);
        break;
    case VK_DOWN: nextItem(); break;
    default: break;
    }
}

// Closes the levels opened from this one and releases the items that were held down for them.
void TkxSkinPopupWindow::UpDatePW() {
    const Integer p = ParentMenu->GetPWIndex(this);
    if (p + 1 < ParentMenu->LevelCount()) ParentMenu->CloseMenu(p + 1);
    for (auto& it : ItemList)
        if (it->Down) {
            it->Down = false;
            it->Redraw();
        }
}

void TkxSkinPopupWindow::TestMorph() {
    if (!PW || FRetired) {
        MorphTimer->SetEnabled(false);
        return;
    }
    // Each tick advances morphing and frame animation by one step per item: frames count up while
    // the item is active and back to 0 afterwards. Once no item reports a step, the timer turns
    // itself off.
    const bool changed = ItemHost.Tick(ItemCount(), [this](TkxSkinMenuItem& It) {
        bool stepped = false;
        if (It.CanMorphing()) {
            It.DoMorphing();
            stepped = true;
        }
        if (It.EnableAnimation()) {
            if (It.Active && It.CurrentFrame <= It.MI->FrameCount) {
                ++It.CurrentFrame;
                It.Draw(Canvas());
                stepped = true;
            } else if (!It.Active && It.CurrentFrame > 0) {
                --It.CurrentFrame;
                It.Draw(Canvas());
                stepped = true;
            }
        }
        return stepped;
    });
    if (!changed) MorphTimer->SetEnabled(false);
}

} // namespace kx
