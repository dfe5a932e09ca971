// The skinned list view: colours and font from its record, its header child
// painted from a button-like record through a hook on the header's window
// procedure, items (and check boxes) drawn by the control on the skin's
// pictures when DrawSkin is on, and two external skinned scroll bars in
// place of the native ones.
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "controls/SkinCtrlsViews.h"

namespace kx {

using namespace skinctrls;

// None declares a default: every value is stored. The list view's own
// properties and events come from the platform's list view.
KX_PUBLISHED(TkxSkinListView,
             Prop("SkinData", &TkxSkinListView::SkinData, &TkxSkinListView::SetSkinData),
             Prop("SkinDataName", &TkxSkinListView::SkinDataName, &TkxSkinListView::SetSkinDataName),
             Prop("HeaderSkinDataName", &TkxSkinListView::HeaderSkinDataName,
                  &TkxSkinListView::SetHeaderSkinDataName),
             Prop("ItemSkinDataName", &TkxSkinListView::ItemSkinDataName, &TkxSkinListView::SetItemSkinDataName),
             Prop("CheckSkinDataName", &TkxSkinListView::CheckSkinDataName, &TkxSkinListView::SetCheckSkinDataName),
             Prop("DrawSkin", &TkxSkinListView::DrawSkin, &TkxSkinListView::SetDrawSkin),
             Prop("DrawSkinLines", &TkxSkinListView::DrawSkinLines, &TkxSkinListView::SetDrawSkinLines),
             Prop("DefaultFont", &TkxSkinListView::DefaultFont, &TkxSkinListView::SetDefaultFont),
             Prop("DefaultColor", &TkxSkinListView::DefaultColor, &TkxSkinListView::SetDefaultColor),
             Prop("UseSkinFont", &TkxSkinListView::UseSkinFont, &TkxSkinListView::SetUseSkinFont),
             Prop("VScrollBar", &TkxSkinListView::VScrollBar, &TkxSkinListView::SetVScrollBar),
             Prop("HScrollBar", &TkxSkinListView::HScrollBar, &TkxSkinListView::SetHScrollBar),
             Event("OnDrawHeaderSection", &TkxSkinListView::OnDrawHeaderSection),
             Event("OnDrawSkinSubItem", &TkxSkinListView::OnDrawSkinSubItem));

KX_REGISTER_CLASSES(TkxSkinListView)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomListView)
KX_MESSAGE(CM_SEPAINT, CMSEPaint)
KX_END_MESSAGE_MAP

TkxSkinCustomListView::TkxSkinCustomListView(TComponent* AOwner) : TkxSkinViewCore(AOwner, "listview") {}

// The header hook holds a bare pointer to this object, so it comes off first. The window is then
// destroyed while this class's members still exist, because messages sent during destruction pass
// through WndProc.
TkxSkinCustomListView::~TkxSkinCustomListView() {
    UnhookHeader();
    if (HandleAllocated()) DestroyHandle();
}

// Turning skin drawing on at run time installs NewCustomDrawItem as the item drawing handler; at
// design time the native drawing stays.
void TkxSkinCustomListView::SetDrawSkin(bool Value) {
    FDrawSkin = Value;
    if (Value && !ComponentState().Contains(csDesigning)) {
        OnCustomDrawItem = [this](TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw) {
            NewCustomDrawItem(Sender, Item, State, DefaultDraw);
        };
        // DrawSubItems and the grid lines add up column widths in index order, which matches the
        // screen only while the user cannot drag columns to other places.
        SetFullDrag(false);
    }
    Invalidate();
}

void TkxSkinCustomListView::SetDrawSkinLines(bool Value) {
    FDrawSkinLines = Value;
    if (Value && ComponentState().Contains(csDesigning)) SetGridLines(false);
    Invalidate();
}

void TkxSkinCustomListView::Loaded() {
    {
        // Holds off UpDateScrollBars while the inherited loading fires item changes. The guard
        // must end before ChangeSkinData, whose own call to UpDateScrollBars would otherwise
        // return at once.
        TScopedValue guard(FInCheckScrollBars, true);
        TCustomListView::Loaded();
    }
    ChangeSkinData();
}

// Applies the record's look, or the default font and colour without one, then refreshes everything
// that depends on it: bars, docked layout, header and items. A record of another type leaves the
// colours and font as they were.
void TkxSkinCustomListView::ChangeSkinData() {
    FIndex = FSD.Index();
    if (FIndex < 0) {
        SetColor(FDefaultColor);
        Font()->Assign(FDefaultFont.get());
        FLineColor = clGray;
    } else if (auto* r = SkinRecordAs<TkxDataSkinListView>(FSD, FIndex)) {
        if (FUseSkinFont) SetRecordFont(Font(), *r);
        else Font()->Assign(FDefaultFont.get());
        // The colour is set after the font is chosen, so the record's text colour holds even when
        // the face comes from DefaultFont.
        Font()->SetColor(r->FontColor);
        SetColor(r->BGColor);
        // One eighth of the way from the background to the text.
        FLineColor = MiddleColor(MiddleColor(MiddleColor(r->FontColor, r->BGColor), r->BGColor), r->BGColor);
    }
    // Must follow the font assignments above, which would overwrite the character set.
    ApplyCharSet(Font(), FSD, FDefaultFont.get());
    UpDateScrollBars();
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar && bar->Align() != alNone && bar->Parent()) bar->Parent()->Realign();
    // The header is a window of its own, so invalidating the list does not repaint it.
    if (ViewStyle() == vsReport && FHeaderHandle) InvalidateRect(FHeaderHandle, nullptr, TRUE);
    Invalidate();
}

void TkxSkinCustomListView::CreateParams(TCreateParams& Params) {
    TCustomListView::CreateParams(Params);
    // Without these styles the window shows no native bars; UpDateScrollBars reads its scroll info
    // and passes it to the external ones.
    Params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

void TkxSkinCustomListView::Change(TListItem* Item, Integer AChange) {
    TCustomListView::Change(Item, AChange);
    if (!FInCheckScrollBars) UpDateScrollBars();
}

// ---------------------------------------------------------------------------
// The header.

// The header's messages come through a link of the header window's
// subclass chain, which comes out again wherever it stands in it: others may
// subclass the header after the list view did, and go on working when the
// list view lets go.
LRESULT TkxSkinCustomListView::HeaderSubclass(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Ref) {
    // The reference value is the list view that HookHeader registered.
    auto* view = reinterpret_cast<TkxSkinCustomListView*>(Ref);
    TMessage m{Msg, W, L, 0};
    // HeaderWndProc forwards to FHeaderHandle, so a message for a window that is no longer the
    // hooked header goes straight down the chain instead.
    if (view->FHeaderHandle != Wnd) return DefSubclassProc(Wnd, Msg, W, L);
    view->HeaderWndProc(m);
    return m.Result;
}

// Only one header is hooked at a time, so an earlier one is let go first. The handle is stored
// before the subclass goes in because HeaderSubclass compares against it from the first message
// on.
void TkxSkinCustomListView::HookHeader(HWND Header) {
    UnhookHeader();
    FHeaderHandle = Header;
    SetWindowSubclass(Header, &HeaderSubclass, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

// Does nothing without a hook, so it can be called repeatedly. The procedure and id given here
// must be the pair used in HookHeader, or the link would not be found.
void TkxSkinCustomListView::UnhookHeader() {
    if (!FHeaderHandle) return;
    // A header already gone took its chain with it.
    if (IsWindow(FHeaderHandle)) RemoveWindowSubclass(FHeaderHandle, &HeaderSubclass, reinterpret_cast<UINT_PTR>(this));
    FHeaderHandle = nullptr;
}

// Looks the header's record up again for each paint, so a changed skin or record name needs no
// other notice. FHIndex ends at -1 both for a missing record and for one that gives no header
// look, leaving the drawing code a single test.
void TkxSkinCustomListView::HGetSkinData() {
    FHIndex = HeaderRecordIndex(FSD, FHeaderSkinDataName);
    HLook.Take(FSD, FHIndex);
    if (!HLook.Present) FHIndex = -1;
}

// Index is a place on the screen, counted from the left, not a column number. With columns ordered
// 2, 0, 1, place 0 yields the rectangle of column 2. Without a header the result is empty, which
// DrawHeaderSection skips.
TRect TkxSkinCustomListView::GetHeaderSectionRect(Integer Index) const {
    TRect r{};
    if (!FHeaderHandle) return r;
    Integer item = Index;
    if (FullDrag()) item = static_cast<Integer>(SendMessage(FHeaderHandle, HDM_ORDERTOINDEX, WPARAM(Index), 0));
    SendMessage(FHeaderHandle, HDM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r));
    return r;
}

// Builds the section in a bitmap with its origin at 0, 0: first the face, then the content, and
// copies it to R in one step, so no half-drawn section shows.
void TkxSkinCustomListView::DrawHeaderSection(TCanvas* Cnvs, TListColumn* Column, bool Active, bool Pressed,
                                              const TRect& R) {
    (void)Active;
    if (IsRectEmpty(R) || !Column) return;
    const Integer w = RectWidth(R), h = RectHeight(R);
    TBitmap image;
    image.SetSize(w, h);
    TCanvas* C = image.Canvas();
    C->SetFont(Font());
    if (FHIndex < 0) {
        DrawBuiltInFace(C, Rect(0, 0, w, h), Pressed ? kxfsPressed : kxfsIdle);
        C->Font()->SetColor(clBtnText);
    } else {
        C->Font()->SetColor(Pressed ? HLook.DownFontColor : HLook.FontColor);
        const TRect& part = Pressed ? HLook.DownSkinRect : HLook.SkinRect;
        if (HLook.NinePart()) {
            HLook.Render(part, &image, w, h);
        } else {
            TBitmap strip;
            // A face that is not nine-part is rendered at the record's own height and then
            // stretched vertically. A part 20 high in a header 24 high is rendered 20 high and
            // drawn at 24.
            HLook.Render(part, &strip, w, RectHeight(part));
            C->StretchDraw(Rect(0, 0, w, h), &strip);
        }
    }
    // The handler replaces only the image and caption: the face is already painted and the font
    // colour already set for the pressed or idle state.
    if (OnDrawHeaderSection) {
        OnDrawHeaderSection(C, Column, Pressed, Rect(0, 0, w, h));
    } else {
        const TRect area = Rect(5, 0, w - 5, h);
        // Long captions are cut five pixels from either edge; a section 100 wide draws its content
        // between 5 and 95.
        const HRGN clip = CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
        SelectClipRgn(C->Handle(), clip);
        DrawSectionContent(C, area, Column->Caption(), Column->Alignment(), SmallImages(), Column->ImageIndex(),
                           C->Font()->Height(), 0);
        SelectClipRgn(C->Handle(), nullptr);
        // SelectClipRgn works on a copy, so the region still belongs to this method.
        DeleteObject(clip);
    }
    Cnvs->Draw(R.Left, R.Top, &image);
}

// Paints the whole header into DC when one is given, as for CM_SEPAINT, and otherwise into the
// header's own paint DC. BeginPaint and EndPaint run only in the second case; they also validate
// the window, without which WM_PAINT would keep coming.
void TkxSkinCustomListView::PaintHeader(HDC DC) {
    if (!FHeaderHandle) return;
    PAINTSTRUCT ps;
    HDC dc = DC ? DC : BeginPaint(FHeaderHandle, &ps);
    if (!dc) return;
    HGetSkinData();
    TCanvas canvas;
    canvas.SetHandle(dc);
    RECT client{};
    ::kx::GetClientRect(FHeaderHandle, &client);
    const Integer count = static_cast<Integer>(SendMessage(FHeaderHandle, HDM_GETITEMCOUNT, 0, 0));
    // Ends as the right edge of the last visible section. It stays 0 with no columns, so the whole
    // header is then filled as empty space.
    Integer right = 0;
    for (Integer i = 0; i < count; ++i) {
        const TRect r = GetHeaderSectionRect(i);
        // The column shown at this place (the same as i unless dragged).
        const Integer item =
            FullDrag() ? static_cast<Integer>(SendMessage(FHeaderHandle, HDM_ORDERTOINDEX, WPARAM(i), 0)) : i;
        // FActiveSection comes from a hit test and is a column number, so it is compared with item
        // and not with the place i.
        DrawHeaderSection(&canvas, Columns()->Items(item), false, item == FActiveSection && FHeaderDown, r);
        right = std::max(right, r.Right);
    }
    // The space after the last section runs one pixel past the client edge: sections ending at 250
    // in a client 300 wide leave 51.
    const Integer restW = client.Right + 1 - right;
    if (restW > 0) {
        if (FHIndex < 0) {
            DrawBuiltInFace(&canvas, Rect(right, 0, client.Right + 1, client.Bottom), kxfsIdle);
        } else {
            TBitmap rest;
            const Integer h = HLook.NinePart() ? client.Bottom : RectHeight(HLook.SkinRect);
            rest.SetSize(restW, h);
            HLook.Render(HLook.SkinRect, &rest, restW, h);
            canvas.StretchDraw(Rect(right, 0, right + restW, client.Bottom), &rest);
        }
    }
    // The canvas must let go of the DC before EndPaint, or its caller, takes it back.
    canvas.SetHandle(nullptr);
    if (!DC) EndPaint(FHeaderHandle, &ps);
}

// Resizing, painting and erasing are answered here without the rest of the chain. Other messages
// go down the chain first, and the mouse state is updated afterwards.
void TkxSkinCustomListView::HeaderWndProc(TMessage& Message) {
    HWND header = FHeaderHandle;
    switch (Message.Msg) {
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(Message.LParam);
        // A resize makes the header 25 pixels wider than requested, 300 becoming 325; a pure move
        // carries SWP_NOSIZE and keeps the width.
        if (wp && !(wp->flags & SWP_NOSIZE)) wp->cx += 25;
        Message.Result = 0;
        return;
    }
    case WM_PAINT:
        // A DC in WParam is a request to paint into it; a null makes PaintHeader open its own
        // paint cycle.
        PaintHeader(skinctrls::IsDeviceContext(Message.WParam) ? reinterpret_cast<HDC>(Message.WParam) : nullptr);
        Message.Result = 0;
        return;
    // PaintHeader covers the sections and the space beyond them, so erasing first would only
    // flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    default: break;
    }
    Message.Result = DefSubclassProc(header, Message.Msg, Message.WParam, Message.LParam);
    // The default handling may have destroyed or replaced the header, after which the steps below
    // must not touch it.
    if (FHeaderHandle != header || !IsWindow(header)) return;
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
        HDHITTESTINFO hit;
        hit.pt = {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // This is -1 when the click hits no section, and then no section matches in PaintHeader.
        FActiveSection = hit.iItem;
        // A press on a divider starts a resize and must not show the section as pressed; only
        // FHeaderDown gives the pressed look.
        if (hit.flags & HHT_ONDIVIDER) FDevDown = true;
        else FHeaderDown = true;
        InvalidateRect(header, nullptr, TRUE);
        break;
    }
    case WM_LBUTTONUP:
        FDevDown = FHeaderDown = false;
        FActiveSection = -1;
        InvalidateRect(header, nullptr, TRUE);
        break;
    case WM_MOUSEMOVE:
        // Section widths change while a divider is dragged, so the header repaints as the mouse
        // moves.
        if (FDevDown) InvalidateRect(header, nullptr, TRUE);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The external bars.

void TkxSkinCustomListView::UpDateScrollBars() {
    // FromSB is set while a bar's own change is scrolling the list; without that test the bar
    // would be rewritten in the middle of its own move.
    if (!HandleAllocated() || FromSB || Width() <= 5 || Height() <= 5 || FInCheckScrollBars) return;
    if (ComponentState().Contains(csLoading)) return;
    bool changed = false;
    auto show = [&](TkxSkinScrollBar* bar, bool visible) { showScrollBar(bar, visible, changed); };
    auto info = [&](int which) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        GetScrollInfo(Handle(), which, &si);
        return si;
    };
    // Shows or hides one bar and, shown, gives it the window's range at
    // Page per page and steps of Small and Large (kept as they are at 0).
    auto sync = [&](TkxSkinScrollBar* bar, const SCROLLINFO& si, bool visible, Integer Page, Integer Small,
                    Integer Large, Integer& OldPos) {
        show(bar, visible);
        if (!visible) return;
        bar->SetRange(si.nMin, si.nMax, si.nPos, Page);
        if (Small > 0) {
            bar->SetSmallChange(Small);
            bar->SetLargeChange(Large);
        }
        // The baseline for the next difference in VScrollChange or HScrollChange. It is read back
        // from the bar, so it matches the position the bar really took.
        OldPos = bar->Position();
    };
    // The first item stands for the size of all; an empty list gives 0, which the steps below
    // guard against.
    TListItem* first = Items()->Item(0);
    const Integer itemH = first ? RectHeight(first->DisplayRect(drBounds)) : 0;
    const Integer itemW = first ? RectWidth(first->DisplayRect(drBounds)) : 0;
    switch (ViewStyle()) {
    case vsIcon:
    case vsSmallIcon: {
        // Half an item per step, in pixels: items 75 high give 37, and an empty list still gives
        // 1.
        const Integer step = std::max<Integer>(1, itemH / 2);
        if (FVScrollBar) {
            const SCROLLINFO si = info(SB_VERT);
            sync(FVScrollBar, si, si.nMax > Height() && Visible(), Height(), step, step, FOldVScrollBarPos);
        }
        if (FHScrollBar) {
            const SCROLLINFO si = info(SB_HORZ);
            sync(FHScrollBar, si, si.nMax > Width() && Visible(), Width(), step, step, FOldHScrollBarPos);
        }
        break;
    }
    case vsList: {
        // The list style runs in columns and scrolls only sideways, so the vertical bar is hidden.
        // The horizontal one counts item columns: a control 400 wide with items 120 wide has a
        // page of 3.
        if (FVScrollBar) show(FVScrollBar, false);
        if (FHScrollBar)
            sync(FHScrollBar, info(SB_HORZ), VisibleRowCount() < Items()->Count() && Visible(),
                 itemW > 0 ? Width() / itemW : 1, 1, 1, FOldHScrollBarPos);
        break;
    }
    case vsReport: {
        if (FVScrollBar) {
            const SCROLLINFO si = info(SB_VERT);
            const Integer perPage = VisibleRowCount();
            // The vertical range counts rows and nMax is the last row's index, hence the + 1.
            // Twenty rows give nMax 19; with 20 visible, 20 < 20 fails and the bar hides.
            sync(FVScrollBar, si, perPage < si.nMax + 1 && Visible(), perPage, 1, std::max<Integer>(1, perPage),
                 FOldVScrollBarPos);
        }
        if (FHScrollBar) {
            const SCROLLINFO si = info(SB_HORZ);
            sync(FHScrollBar, si, si.nMax > Width() && Visible(), Width(), 0, 0, FOldHScrollBarPos);
        }
        break;
    }
    }
    endScrollBarsUpdate(changed);
}

// Turns the bar's movement since the last known position into a relative scroll of the list, then
// stores the new position as the next baseline.
void TkxSkinCustomListView::VScrollChange(TObject*) {
    if (!HandleAllocated() || !FVScrollBar) return;
    TScopedValue guard(FromSB, true);
    if (TListItem* s = Selected()) s->CancelEdit();
    const Integer diff = FVScrollBar->Position() - FOldVScrollBarPos;
    TListItem* first = Items()->Item(0);
    const Integer itemH = first ? RectHeight(first->DisplayRect(drBounds)) : 0;
    // In these styles the bar counts rows while Scroll takes pixels: moving from 10 to 13 with
    // rows 17 high scrolls 51. In the icon styles the bar is already in pixels.
    if (ViewStyle() == vsList || ViewStyle() == vsReport) Scroll(0, diff * itemH);
    else Scroll(0, diff);
    FOldVScrollBarPos = FVScrollBar->Position();
}

void TkxSkinCustomListView::HScrollChange(TObject*) {
    if (!HandleAllocated() || !FHScrollBar) return;
    TScopedValue guard(FromSB, true);
    if (TListItem* s = Selected()) s->CancelEdit();
    const Integer diff = FHScrollBar->Position() - FOldHScrollBarPos;
    // The list style moves by whole columns, so each unit becomes one line message; a difference
    // of -2 sends SB_LINELEFT twice.
    if (ViewStyle() == vsList) {
        for (Integer i = 0; i < std::abs(diff); ++i)
            SendMessage(Handle(), WM_HSCROLL, diff < 0 ? SB_LINELEFT : SB_LINERIGHT, 0);
    } else {
        Scroll(diff, 0);
    }
    FOldHScrollBarPos = FHScrollBar->Position();
}

void TkxSkinCustomListView::WndProc(TMessage& Message) {
    // The list view creates its header as a child window and is told so here, which is the moment
    // to hook it, including after the window is recreated.
    if (Message.Msg == WM_PARENTNOTIFY && LOWORD(Message.WParam) == WM_CREATE) {
        HWND child = reinterpret_cast<HWND>(Message.LParam);
        char name[81] = {};
        GetClassName(child, name, 80);
        if (String(name) == "SysHeader32" && ShowColumnHeaders()) HookHeader(child);
    }
    // The inherited handling comes first, so that the scroll info read below already reflects the
    // message.
    TCustomListView::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
        if (!FInCheckScrollBars && Items()->Count() > 0) UpDateScrollBars();
        if (ViewStyle() == vsReport && FHeaderHandle) InvalidateRect(FHeaderHandle, nullptr, TRUE);
        break;
    case WM_PAINT:
        if (FInCheckScrollBars) break;
        UpDateScrollBars();
        // Covers the one-pixel row directly under the header with the background colour, after the
        // items have been painted. The paint cycle is over by then, so it needs a DC of its own.
        if (ViewStyle() == vsReport && FHeaderHandle && (GridLines() || FDrawSkin) && IsWindowVisible(FHeaderHandle)) {
            RECT hr{};
            GetWindowRect(FHeaderHandle, &hr);
            HDC dc = GetDC(Handle());
            HBRUSH b = CreateSolidBrush(ColorToRGB(Color()));
            RECT row = {0, hr.Height(), ClientWidth(), hr.Height() + 1};
            FillRect(dc, &row, b);
            DeleteObject(b);
            ReleaseDC(Handle(), dc);
        }
        break;
    case WM_KEYDOWN:
    // Keys and mouse releases can scroll the list or change its selection without a resize, so the
    // bars are matched again.
    case WM_LBUTTONUP: UpDateScrollBars(); break;
    default: break;
    }
}


// Draws only the header into the DC given, and replies only when WParam really is a DC; otherwise
// the message stays unanswered.
void TkxSkinCustomListView::CMSEPaint(TMessage& Message) {
    if (!IsDeviceContext(Message.WParam)) return;
    if (FHeaderHandle) PaintHeader(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = KX_PAINTREQUEST_REPLY;
}

// ---------------------------------------------------------------------------
// Skinned items.

namespace {
UINT alignFlag(TAlignment A) { return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT; }

void drawTextIn(TCanvas* C, const String& Text, TRect R, TAlignment A) {
    // A copy, because CorrectTextbyWidth shortens the string in place to fit the cell.
    String t = Text;
    CorrectTextbyWidth(C, t, RectWidth(R));
    C->Brush()->SetStyle(bsClear);
    DrawText(C->Handle(), t, -1, &R, alignFlag(A) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
} // namespace

// Draws the columns after the first, whose caption the caller has drawn. DX and DY shift list
// coordinates to those of the target: zero on the list's canvas, minus the selection's corner
// inside the selection bitmap.
void TkxSkinCustomListView::DrawSubItems(TCanvas* C, TListItem* Item, const TRect& Bounds, Integer DX, Integer DY,
                                         TCustomDrawState State, bool OnSelection) {
    Integer left = Bounds.Left;
    for (Integer c = 0; c < Columns()->Count(); ++c) {
        const Integer w = Columns()->Items(c)->Width();
        // Column c shows subitem c - 1. Columns without a subitem draw nothing, yet their width
        // still counts towards the next cell's left edge.
        if (c > 0 && c - 1 < Item->SubItemCount()) {
            TRect cell = Rect(left + DX, Bounds.Top + DY, left + w + DX, Bounds.Bottom - 1 + DY);
            // Inside the selection bitmap the skin's picture is the background, and a fill would
            // wipe it out.
            if (!OnSelection) {
                C->Brush()->SetColor(Color());
                C->Brush()->SetStyle(bsSolid);
                C->FillRect(cell);
            }
            cell = Rect(cell.Left + 3, cell.Top, cell.Right - 3, cell.Bottom);
            if (OnDrawSkinSubItem) {
                OnDrawSkinSubItem(this, Item, c - 1, State, C, cell);
            } else {
                const Integer img = Item->SubItemImage(c - 1);
                if (SmallImages() && img >= 0 && img < SmallImages()->Count()) {
                    SmallImages()->Draw(C, cell.Left, cell.Top + (RectHeight(cell) - SmallImages()->Height()) / 2, img);
                    // The text starts 3 pixels past the image: a 16-wide image at 103 puts it at
                    // 122.
                    cell.Left += SmallImages()->Width() + 3;
                }
                TRect t = cell;
                // The remainder is tested against 0 rather than 1 because font heights are often
                // negative: -11 % 2 is -1.
                if (OnSelection && C->Font()->Height() % 2 != 0) t = t.Offset(0, 1);
                drawTextIn(C, Item->SubItem(c - 1), t, Columns()->Items(c)->Alignment());
            }
        }
        left += w;
    }
}

// Draws one item in layers: selection picture or plain background with the caption, then image,
// check box, subitems and lines. The early returns leave DefaultDraw untouched, so without a skin
// or list box record the item is drawn natively.
void TkxSkinCustomListView::NewCustomDrawItem(TCustomListView*, TListItem* Item, TCustomDrawState State,
                                              bool& DefaultDraw) {
    if (!FSD || FSD->Empty || ComponentState().Contains(csDesigning) || !Item) return;
    auto* lb = FSD.Record<TkxDataSkinListBox>(FItemSkinDataName);
    if (!lb) return;
    const TViewStyle style = ViewStyle();
    const bool iconStyle = style == vsIcon;
    // With no image list component set, the window may still hold a list given to it by handle;
    // that one is then drawn through the platform's calls.
    if (!SmallImages() && !LargeImages())
        FThirdImages = reinterpret_cast<HIMAGELIST>(
            SendMessage(Handle(), LVM_GETIMAGELIST, iconStyle ? LVSIL_NORMAL : LVSIL_SMALL, 0));
    else FThirdImages = nullptr;
    DefaultDraw = false;
    TCanvas* C = Canvas();
    const String caption = Item->Caption();
    TRect label = Item->DisplayRect(drLabel);
    TRect icon = Item->DisplayRect(drIcon);
    const TRect bounds = Item->DisplayRect(drBounds);
    if (style == vsList) label.Right = label.Left + C->TextWidth(caption) + 2;
    if (iconStyle) label = label.Offset(2, 0);
    TRect sel = Item->DisplayRect(drSelectBounds);
    sel.Left = label.Left;
    // The selection hugs the caption in the list style; an empty caption gets 20 pixels so that
    // the selection can still be seen.
    if (style == vsList) sel = Rect(label.Left, label.Top, label.Right + (caption.empty() ? 20 : 4), label.Bottom);
    if (iconStyle) sel = label;
    // Leaves the item's bottom pixel row free, where the skin lines are drawn.
    sel.Bottom -= 1;
    TCustomImageList* images = iconStyle ? LargeImages() : SmallImages();
    const Integer textInset = style == vsReport ? 3 : 2;
    // In the list style the label was just cut to the caption's width, so taking the inset off
    // again would shorten text that fits.
    const Integer labelRoom = style == vsList ? RectWidth(label) : RectWidth(label) - textInset;
    const bool selected = State.Contains(cdsSelected) || Item->Selected();
    C->SetFont(Font());
    // A selection narrower than one pixel cannot have a bitmap and takes the plain branch.
    if (selected && RectWidth(sel) >= 1) {
        TBitmap image;
        image.SetSize(RectWidth(sel), RectHeight(sel));
        const bool focused = Focused();
        if (TBitmap* picture = FSD.StoredPicture(lb->PictureIndex))
            CreateStretchImage(&image, picture, focused ? lb->FocusItemRect : lb->ActiveItemRect, lb->ItemTextRect, true);
        TCanvas* IC = image.Canvas();
        IC->SetFont(Font());
        IC->Font()->SetColor(focused ? lb->FocusFontColor : lb->ActiveFontColor);
        IC->Brush()->SetStyle(bsClear);
        String text = caption;
        if (iconStyle) {
            KXDrawTextCenterMultiLine(IC, text, Rect(0, 0, image.Width() - 4, image.Height()), true);
        } else {
            CorrectTextbyWidth(IC, text, labelRoom);
            const Integer x = label.Left - sel.Left + textInset;
            KXDrawText(IC, text, Rect(x, 0, image.Width(), image.Height()));
        }
        // With row selection the subitems go into the bitmap before it is copied, so the selection
        // picture runs behind the whole row.
        if (style == vsReport && RowSelect()) DrawSubItems(IC, Item, bounds, -sel.Left, -sel.Top, State, true);
        C->Draw(sel.Left, sel.Top, &image);
    } else {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(Rect(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom - 1));
        C->Brush()->SetStyle(bsClear);
        String text = caption;
        CorrectTextbyWidth(C, text, RectWidth(label) - textInset);
        if (iconStyle) KXDrawTextCenterMultiLine(C, text, Rect(label.Left, label.Top, label.Right - 4, label.Bottom), true);
        else KXDrawText(C, text, Rect(label.Left + textInset, label.Top, label.Right, label.Bottom));
    }
    // The image.
    const Integer index = Item->ImageIndex();
    if (FThirdImages) {
        int w = 0, h = 0;
        ImageList_GetIconSize(FThirdImages, &w, &h);
        if (index >= 0 && index < ImageList_GetImageCount(FThirdImages)) {
            const Integer x = iconStyle ? icon.Left + (RectWidth(icon) - w) / 2 : icon.Left;
            const Integer y = iconStyle ? icon.Top + 2 : icon.Top;
            C->Brush()->SetColor(Color());
            C->Brush()->SetStyle(bsSolid);
            // The image may have transparent parts, so the background is cleared first to keep an
            // earlier drawing from showing through.
            C->FillRect(Bounds(x, y, w, h));
            ImageList_Draw(FThirdImages, index, C->Handle(), x, y, ILD_NORMAL);
        }
    } else if (images && index >= 0 && index < images->Count()) {
        const Integer x = iconStyle ? icon.Left + (RectWidth(icon) - images->Width()) / 2 : icon.Left;
        const Integer y = iconStyle ? icon.Top + 2 : icon.Top + (RectHeight(icon) - images->Height()) / 2;
        images->Draw(C, x, y, index);
        // Moves the check box beside the image instead of the wider icon area. In an area 75 wide
        // at 100, a 32-wide image starts at 121, so a 13-wide box goes to 107.
        if (iconStyle && Checkboxes()) icon.Left = x;
    }
    // The check box.
    if (Checkboxes()) {
        auto* cr = FSD.Record<TkxDataSkinCheckRadioControl>(FCheckSkinDataName);
        TBitmap* picture = cr ? FSD.StoredPicture(cr->PictureIndex) : nullptr;
        if (cr && picture) {
            const TRect part = Item->Checked() ? cr->CheckImageRect : cr->UnCheckImageRect;
            const Integer w = RectWidth(part), h = RectHeight(part);
            const Integer x = icon.Left - 1 - w;
            Integer y = iconStyle ? icon.Bottom - 1 - h : icon.Top + (RectHeight(icon) - h) / 2;
            // A check picture taller than the icon area would otherwise start above the item and
            // spill onto its neighbour.
            y = std::max(y, bounds.Top);
            SkinDrawCheckImage(x, y, C, part, picture);
        }
    }
    // Skipped for a selected row under row selection, where the selection bitmap already holds the
    // subitems.
    if (style == vsReport && (!selected || !RowSelect())) DrawSubItems(C, Item, bounds, 0, 0, State, false);
    // The lines come last, since the fills above would cover them.
    if (style == vsReport && FDrawSkinLines) {
        C->Pen()->SetColor(FLineColor);
        C->Pen()->SetStyle(psSolid);
        Integer x = bounds.Left;
        for (Integer c = 0; c < Columns()->Count(); ++c) {
            x += Columns()->Items(c)->Width();
            C->MoveTo(x - 1, bounds.Top);
            C->LineTo(x - 1, bounds.Bottom);
        }
        C->MoveTo(bounds.Left, bounds.Bottom - 1);
        C->LineTo(Width(), bounds.Bottom - 1);
        // Each item draws its bottom line, which serves as the top line of the next; only the
        // first needs its own.
        if (Item->Index() == 0) {
            C->MoveTo(bounds.Left, bounds.Top);
            C->LineTo(Width(), bounds.Top);
        }
    }
}

} // namespace kx
