// The image-grid menu's opening and closing, and its pop-up window.
#include <algorithm>

#include "menus/SkinMenus.h"
#include "menus/SkinMenuEngine.h"
#include "hint/SkinHint.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/SkinRenderer.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinDataRecordsAll.h"

namespace kx {

namespace {
// Opens the grid, lays it out, paints it, moves the hover by mouse and keys, and reports the
// outcome. PopupFromRect creates the window and Show sizes it through CreateMenu, which stores a
// rectangle in each item; hit testing, arrow keys and painting all read those rectangles. Mouse
// and keys share one hover index in ItemHost. Closing comes back through closed to ProcessEvents,
// which lets the window go before it fires events. The menu pointer becomes null once the menu is
// gone, so entry points test it before they use the items.
constexpr Integer kMargin = 5;

// The skin's menu-item record: "menuitem", else "MENUITEM".
TkxDataSkinMenuItem* menuItemRecord(TkxSkinData* SD) {
    // The names are tried in order and the first one with a matching record wins.
    for (const char* name : {"menuitem", "MENUITEM"})
        if (auto* r = SkinObjectRecord<TkxDataSkinMenuItem>(SD, name)) return r;
    return nullptr;
}
} // namespace

// ---- the menu's part ----

void TkxSkinImagesMenu::PopupFromRect(const TRect& R) {
    // Closing runs ProcessEvents for the earlier opening, so its events fire before OnMenuPopup
    // announces the new one.
    if (FPopupWindow) FPopupWindow->Hide(false);
    // Fires ahead of the image check and the layout, so images or items that a handler fills in
    // here are used by this opening.
    if (OnMenuPopup) OnMenuPopup(this);
    if (!FImages || FImages->Count() == 0) return;
    // A handler of the closing events may have opened the grid again.
    if (FPopupWindow) return;
    // ProcessEvents compares this with the index at closing to decide whether a change is
    // reported.
    FOldItemIndex = FItemIndex;
    // The window has no owner component. FPopupWindow is the menu's hold on it until ProcessEvents
    // releases it or the destructor abandons it.
    FPopupWindow = new TkxSkinImagesMenuPopupWindow(this);
    FPopupWindow->Show(R);
}

void TkxSkinImagesMenu::Hide() {
    if (FPopupWindow) FPopupWindow->Hide(false);
}

void TkxSkinImagesMenu::ProcessEvents(bool AChoice) {
    // Handlers may free the menu. The helper shares the FAlive flag, and a false result below
    // means that no member may be touched any more.
    const TkxGridMenuEvents events(this, FAlive);
    if (TkxSkinImagesMenuPopupWindow* w = FPopupWindow) {
        // Cleared before the release and the events, so a handler that opens the grid again starts
        // from a closed state and its new window is kept.
        FPopupWindow = nullptr;
        w->release();
        if (!events.Closed(OnInternalMenuClose, OnMenuClose)) return;
    }
    if (AChoice && FItemIndex != -1) {
        // The index may lie outside the items, as a handler could have removed some; then there is
        // no item click to fire, just the menu's own.
        TkxImagesMenuItem* it = GetSelectedItem();
        if (!events.Chosen(it ? &it->OnClick : nullptr, OnItemClick)) return;
    }
    // Reached without a choice too. Opened at 2 and closed on 5, the index has moved; choosing 2
    // again gives the clicks but no change.
    events.Changed(FItemIndex, FOldItemIndex, OnInternalChange, OnChange);
}

TkxSkinImagesMenu::~TkxSkinImagesMenu() {
    *FAlive = false;
    // Closing here fires no events into an owner that is going away.
    if (TkxSkinImagesMenuPopupWindow* w = FPopupWindow) {
        // Cleared first, so nothing reached from abandon can find the window through the menu.
        FPopupWindow = nullptr;
        w->abandon();
    }
}

// ---- the window ----

KX_BEGIN_MESSAGE_MAP(TkxSkinImagesMenuPopupWindow)
    KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
    KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

TkxSkinImagesMenuPopupWindow::TkxSkinImagesMenuPopupWindow(TkxSkinImagesMenu* AOwner)
    : TkxSkinGridPopupWindow(nullptr), ImagesMenu(AOwner) {
    SetVisible(false);
    SetCtl3D(false);
    // The null test must come first, because count reads through ImagesMenu.
    ItemHost.ItemAt = [this](Integer I) { return ImagesMenu && I < count() ? item(I) : nullptr; };
    ItemHost.HitTest = [this](const TPoint& P) { return GetItemFromPoint(P); };
    // Leaving and entering both repaint the whole window, since Paint draws the old and the new
    // hover in one pass.
    ItemHost.OnLeave = ItemHost.OnEnter = [this](TkxImagesMenuItem&) {
        Invalidate();
        return true;
    };
    ItemHost.OnHint = [this](TkxImagesMenuItem& It, bool Show) { itemHintChanged(It.Hint(), Show); };
}

// Reports the background as erased. Paint covers the whole window from a bitmap, so erasing first
// would just flicker.
void TkxSkinImagesMenuPopupWindow::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// Null means that the plain frame is used: the menu is gone, there is no usable skin, or its
// pop-up record names no window picture (index -1).
TkxDataSkinPopupWindow* TkxSkinImagesMenuPopupWindow::record() const {
    TkxSkinData* sd = ImagesMenu ? ImagesMenu->SkinData() : nullptr;
    if (!sd || sd->Empty || !sd->PopupWindow || sd->PopupWindow->WindowPictureIndex == -1) return nullptr;
    return sd->PopupWindow.get();
}

TkxDataSkinCustomControl* TkxSkinImagesMenuPopupWindow::buttonRecord() const {
    // FSkinSupport is settled by CreateMenu and again by Paint, so the record follows the frame in
    // use. ImagesMenu must not be null past this point.
    if (!FSkinSupport) return nullptr;
    TkxSkinData* sd = ImagesMenu->SkinData();
    for (const char* name : {"menuitembutton", "resizebutton"})
        if (auto* r = SkinRecord<TkxDataSkinButtonControl>(sd, name)) return r;
    return nullptr;
}

// Does not look at FSkinSupport, so header rows can use the skin's label even when the window
// frame is plain.
TkxDataSkinLabelControl* TkxSkinImagesMenuPopupWindow::GetLabelDataControl() const {
    return ImagesMenu ? SkinRecord<TkxDataSkinLabelControl>(ImagesMenu->SkinData(), "label")
                      : nullptr;
}

// This method and the two after it read ImagesMenu without a test; callers must make sure the menu
// is still there.
Integer TkxSkinImagesMenuPopupWindow::count() const { return ImagesMenu->ImagesItems()->Count(); }

TkxImagesMenuItem* TkxSkinImagesMenuPopupWindow::item(Integer Index) const {
    return ImagesMenu->ImagesItems()->Items(Index);
}

bool TkxSkinImagesMenuPopupWindow::isHeader(Integer Index) const { return item(Index)->Header(); }

TkxSkinHint* TkxSkinImagesMenuPopupWindow::itemHint() const {
    return ImagesMenu && ImagesMenu->ShowHints() ? ImagesMenu->SkinHint() : nullptr;
}

void TkxSkinImagesMenuPopupWindow::closed(bool AChoice) { ImagesMenu->ProcessEvents(AChoice); }

// Just stores the index. It has to happen before closed(true), because ProcessEvents takes the
// chosen item from ItemIndex.
void TkxSkinImagesMenuPopupWindow::chooseItem(Integer Index) { ImagesMenu->SetItemIndex(Index); }

// ---- layout ----

void TkxSkinImagesMenuPopupWindow::AssignItemRects() {
    TCustomImageList* il = ImagesMenu->Images();
    // A cell is the image plus 5 pixels on each side, so 16 x 16 images give 26 x 26 cells.
    // DrawItems relies on the same 5 when it places the image.
    const Integer CW = (il ? il->Width() : 0) + 10, CH = (il ? il->Height() : 0) + 10;
    Integer L0 = kMargin, T0 = kMargin;
    // CreateMenu sets FSkinSupport just before this call and only when record() is not null, so
    // the record can be read directly.
    if (FSkinSupport) {
        L0 = record()->ItemsRect.Left;
        T0 = record()->ItemsRect.Top;
    }
    // Right edge of the grid; full-width rows reach to it. With two 26-pixel columns starting at 5
    // it is 57.
    const Integer GR = L0 + ImagesMenu->ColumnsCount() * CW;
    TkxDataSkinLabelControl* label = GetLabelDataControl();
    Integer x = L0, y = T0;
    for (Integer i = 0; i < count(); ++i) {
        TkxImagesMenuItem* it = item(i);
        if (!it->Header() && !it->Button()) {
            it->ItemRect = Rect(x, y, x + CW, y + CH);
            x += CW;
            // x already stands at the next cell, so this asks whether that cell still fits. With
            // GR at 57, x = 31 gives 57 and stays; x = 57 gives 83 and wraps to the next row.
            if (x + CW > GR) {
                x = L0;
                y += CH + 1;
            }
        } else {
            // Ends a partly filled row of cells. After a full row x is back at L0 and y has
            // already moved, so no blank row appears.
            if (x != L0) y += CH + 1;
            // A header takes the height of the skin's label picture, if there is one; buttons use
            // the cell height.
            const Integer H = it->Header() && label ? RectHeight(label->SkinRect) : CH;
            it->ItemRect = Rect(L0, y, GR, y + H);
            y += H + 1;
            x = L0;
        }
    }
}

TRect TkxSkinImagesMenuPopupWindow::GetItemRect(Integer Index) const {
    if (Index < 0 || Index >= count()) return TRect{};
    return item(Index)->ItemRect;
}

// Edges count as inside, so neighbouring cells share a border: with cells 5..31 and 31..57, x = 31
// goes to the lower index.
Integer TkxSkinImagesMenuPopupWindow::GetItemFromPoint(const TPoint& P) const {
    for (Integer i = 0; i < count(); ++i) {
        if (isHeader(i)) continue;
        const TRect& r = item(i)->ItemRect;
        if (P.X >= r.Left && P.X <= r.Right && P.Y >= r.Top && P.Y <= r.Bottom) return i;
    }
    return -1;
}

void TkxSkinImagesMenuPopupWindow::CreateMenu() {
    TkxDataSkinPopupWindow* pw = record();
    TkxSkinData* sd = ImagesMenu->SkinData();
    WindowPicture = pw ? SkinDataPicture(sd, pw->WindowPictureIndex) : nullptr;
    MaskPicture = pw && WindowPicture ? SkinDataPicture(sd, pw->MaskPictureIndex) : nullptr;
    // Must be set before AssignItemRects, which picks the starting corner by it.
    FSkinSupport = WindowPicture != nullptr;
    AssignItemRects();
    TCustomImageList* il = ImagesMenu->Images();
    const Integer CW = (il ? il->Width() : 0) + 10;
    // Rows are laid from top to bottom, so the last item has the lowest edge and this is the
    // height of the content without margins.
    const Integer D = count() > 0 ? item(count() - 1)->ItemRect.Bottom - item(0)->ItemRect.Top : 0;
    const Integer G = ImagesMenu->ColumnsCount() * CW;
    // The skinned size is worked out from the record. The plain one adds the margin on both sides:
    // two 26-pixel columns give 52 + 10 = 62 wide.
    if (FSkinSupport) sizeTo(pw, G, D);
    else sizeTo(nullptr, G + 2 * kMargin, D + 2 * kMargin);
}

void TkxSkinImagesMenuPopupWindow::SetMenuWindowRegion() { cutRegion(record()); }

// ---- showing and hiding ----

void TkxSkinImagesMenuPopupWindow::Show(const TRect& PopupRect) {
    HandleNeeded();
    // Has to run before the placement below, which uses the Width and Height it sets.
    CreateMenu();
    Integer x = PopupRect.Left, y = PopupRect.Bottom;
    const TRect WA = PopupWorkArea(ImagesMenu->Owner());
    // No room below, so the window goes above the rectangle. With top 1000, bottom 1020, height
    // 100 and a work area ending at 1080, 1120 is too low and y becomes 900.
    if (y + Height() > WA.Bottom) y = PopupRect.Top - Height();
    if (x + Width() > WA.Right) x = WA.Right - Width();
    // The left and top limits are applied last, so a window larger than the work area keeps its
    // top left corner in view.
    if (x < WA.Left) x = WA.Left;
    if (y < WA.Top) y = WA.Top;
    showAt(x, y, ImagesMenu->AlphaBlend(), ImagesMenu->AlphaBlendAnimation(), ImagesMenu->AlphaBlendValue());
}

void TkxSkinImagesMenuPopupWindow::NewAppMessage(MSG& Msg, bool& Handled) {
    (void)Handled;
    // A key or a click may end the opening and release the window; the hold keeps the object alive
    // until this method returns.
    TBusyHold hold(this);
    if (Msg.message == WM_KEYDOWN) {
        ProcessKey(static_cast<Integer>(Msg.wParam));
        // The key is consumed, even one the grid ignores, so the focused control does not receive
        // it as well.
        Msg.message = WM_NULL;
    } else if (ClosesGrid(Msg.message)) {
        Hide(false);
    }
}

// ---- keys ----

void TkxSkinImagesMenuPopupWindow::ProcessKey(Integer KeyCode) {
    // closingKey gets the key first. When it returns true the opening may have ended, so nothing
    // more is done here.
    if (!ImagesMenu || closingKey(KeyCode)) return;
    switch (KeyCode) {
    case VK_LEFT: FindLeft(); break;
    case VK_UP: FindUp(); break;
    case VK_RIGHT: FindRight(); break;
    case VK_DOWN: FindDown(); break;
    default: break;
    }
}

namespace {
// The first item, or the second when the first is a header.
Integer firstChoosable(Integer Count, bool FirstIsHeader) {
    if (Count == 0) return -1;
    // A lone header gives -1, as there is nothing to choose; a header followed by other items
    // gives 1.
    return FirstIsHeader && Count > 1 ? 1 : FirstIsHeader ? -1 : 0;
}
} // namespace

void TkxSkinImagesMenuPopupWindow::FindRight() {
    const Integer n = count();
    if (n == 0) return;
    // Moving right from the last item wraps round to the start, and with no hover yet the search
    // begins there too.
    if (MouseInItem == -1 || MouseInItem == n - 1) {
        setHot(firstChoosable(n, isHeader(0)));
        return;
    }
    for (Integer i = MouseInItem + 1; i < n; ++i)
        if (!isHeader(i)) return setHot(i);
}

void TkxSkinImagesMenuPopupWindow::FindLeft() {
    const Integer n = count();
    if (n == 0) return;
    // With a header at index 0, item 1 counts as the first, so moving left from it wraps to the
    // end instead of stopping.
    const bool onFirst = MouseInItem == 0 || (MouseInItem == 1 && isHeader(0) && n > 1);
    if (MouseInItem == -1 || onFirst) {
        setHot(n - 1);
        return;
    }
    for (Integer i = MouseInItem - 1; i >= 0; --i)
        if (!isHeader(i)) return setHot(i);
}

void TkxSkinImagesMenuPopupWindow::FindDown() {
    const Integer n = count();
    if (n == 0) return;
    if (MouseInItem == -1) {
        setHot(firstChoosable(n, isHeader(0)));
        return;
    }
    const TRect hot = item(MouseInItem)->ItemRect;
    // Items in the same row share Top and are passed over. A button spans all columns and always
    // matches; a cell must have the same Left. From the cell at (31, 5) the one at (5, 32) is
    // skipped and (31, 32) is taken. Without a match the hover stays where it is.
    for (Integer i = MouseInItem + 1; i < n; ++i) {
        TkxImagesMenuItem* it = item(i);
        if (it->Header() || it->ItemRect.Top <= hot.Top) continue;
        if (it->Button() || it->ItemRect.Left == hot.Left) return setHot(i);
    }
}

void TkxSkinImagesMenuPopupWindow::FindUp() {
    const Integer n = count();
    if (n == 0) return;
    if (MouseInItem == -1) {
        setHot(n - 1);
        return;
    }
    const TRect hot = item(MouseInItem)->ItemRect;
    // The mirror of FindDown. A button's Left is that of the first column, so going up from a
    // button lands on the first cell of the row above, or on a button there.
    for (Integer i = MouseInItem - 1; i >= 0; --i) {
        TkxImagesMenuItem* it = item(i);
        if (it->Header() || it->ItemRect.Top >= hot.Top) continue;
        if (it->Button() || it->ItemRect.Left == hot.Left) return setHot(i);
    }
}

// ---- mouse ----

void TkxSkinImagesMenuPopupWindow::TestActive(Integer X, Integer Y) {
    // Point moves the hover, which MouseInItem refers to, so the next line already sees the new
    // index. Tell then passes the change to the handlers set in the constructor.
    const TkxHoverState::TChange change = ItemHost.Point(GetItemFromPoint(Point(X, Y)));
    if (MouseInItem == -1) hideHint();
    ItemHost.Tell(change);
}

void TkxSkinImagesMenuPopupWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!ImagesMenu) return;
    TestActive(X, Y);
}

void TkxSkinImagesMenuPopupWindow::CMMouseLeave(TMessage& Message) {
    (void)Message;
    pointerGone();
}

// ---- painting ----

void TkxSkinImagesMenuPopupWindow::Paint() {
    if (!ImagesMenu) return;
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TkxDataSkinPopupWindow* pw = record();
    // Checked again at each paint because the skin may change while the grid is open. The stored
    // picture is merely compared with the one the skin gives now; if they differ, the plain frame
    // is drawn.
    FSkinSupport = pw && WindowPicture && SkinDataPicture(ImagesMenu->SkinData(), pw->WindowPictureIndex) == WindowPicture;
    // -1 matches no item, so nothing is drawn as selected.
    const Integer selected = ImagesMenu->ShowSelectedItem() ? ImagesMenu->ItemIndex() : -1;
    // Frame and items are composed here and copied to the window in one step, which avoids
    // flicker.
    TBitmap b;
    if (FSkinSupport) {
        paintFrame(&b, *pw);
    } else {
        b.SetPixelFormat(pf24bit);
        b.SetSize(W, H);
        SkinRenderer().Frame(b.Canvas(), Rect(0, 0, W, H));
    }
    DrawItems(MouseInItem, selected, b.Canvas());
    Canvas()->Draw(0, 0, &b);
}

void TkxSkinImagesMenuPopupWindow::DrawActiveItem(const TRect& R, TCanvas* C, bool ADown) {
    if (RectWidth(R) <= 0 || RectHeight(R) <= 0) return;
    SkinRenderer().Face(C, ImagesMenu->SkinData(), dynamic_cast<TkxDataSkinButtonControl*>(buttonRecord()),
                        FaceState(ADown, true), R);
}

void TkxSkinImagesMenuPopupWindow::DrawItemCaption(const String& S, const TRect& R, TCanvas* C, bool AActive,
                                                   bool ADown) {
    TkxSkinData* sd = ImagesMenu->SkinData();
    auto* rec = dynamic_cast<TkxDataSkinButtonControl*>(buttonRecord());
    TkxDataSkinMenuItem* mi = FSkinSupport ? menuItemRecord(sd) : nullptr;
    TFont* f = C->Font();
    // All three are needed: the button record supplies the font and the down and active colours,
    // the menu-item record the normal colour. Otherwise the default font and the system text
    // colour are used.
    if (FSkinSupport && rec && mi) {
        if (ImagesMenu->UseSkinFont()) {
            f->SetName(rec->FontName);
            f->SetHeight(rec->FontHeight);
            f->SetStyle(rec->FontStyle);
        } else {
            f->Assign(ImagesMenu->DefaultFont());
        }
        // Comes after the font is chosen, since Assign above would overwrite the character set.
        ApplyCharSet(f, sd, ImagesMenu->DefaultFont());
        // Down wins over active, so an item that is both selected and under the mouse gets the
        // down colour.
        f->SetColor(ADown ? rec->DownFontColor : AActive ? rec->ActiveFontColor : mi->FontColor);
    } else {
        f->Assign(ImagesMenu->DefaultFont());
        f->SetColor(clWindowText);
    }
    C->Brush()->SetStyle(bsClear);
    RECT r = R;
    const Integer tw = C->TextWidth(S);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // A caption that is too wide starts at the left, so its beginning stays readable; centring 120
    // pixels of text in 100 would cut both ends.
    flags |= tw <= RectWidth(R) ? DT_CENTER : DT_LEFT;
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(C->Handle(), S, -1, &r, flags);
}

void TkxSkinImagesMenuPopupWindow::DrawItems(Integer ActiveIndex, Integer SelectedIndex, TCanvas* C) {
    TCustomImageList* il = ImagesMenu->Images();
    TkxDataSkinLabelControl* label = GetLabelDataControl();
    TkxSkinData* sd = ImagesMenu->SkinData();
    for (Integer i = 0; i < count(); ++i) {
        TkxImagesMenuItem* it = item(i);
        const TRect& R = it->ItemRect;
        if (it->Header()) {
            TBitmap* pic = label ? SkinDataPicture(sd, label->PictureIndex) : nullptr;
            if (label && pic && !IsRectEmpty(label->SkinRect)) {
                TBitmap row;
                const Integer rw = RectWidth(R);
                // The ends keep their own widths while the row is stretched to the grid's width.
                // With a 100-pixel SkinRect and RTPoint.X at 90, the right end is 10 wide.
                CreateHSkinImage(label->LTPoint.X, RectWidth(label->SkinRect) - label->RTPoint.X, &row, pic,
                                 label->SkinRect, rw, RectHeight(label->SkinRect), label->StretchEffect);
                TCanvas* rc = row.Canvas();
                rc->Font()->SetName(label->FontName);
                rc->Font()->SetHeight(label->FontHeight);
                rc->Font()->SetStyle(label->FontStyle);
                rc->Font()->SetColor(label->FontColor);
                rc->Font()->SetCharSet(C->Font()->CharSet());
                rc->Brush()->SetStyle(bsClear);
                // DrawText goes straight to the device context: the font and
                // the clear brush must be in it first.
                rc->RequiredState({csHandleValid, csFontValid, csBrushValid});
                // Keeps the label's right margin at the new width: a row of 200, ClRect.Right 90
                // and a SkinRect 100 wide give 190, still 10 from the edge.
                RECT tr = Rect(label->ClRect.Left, label->ClRect.Top,
                               row.Width() + label->ClRect.Right - RectWidth(label->SkinRect), row.Height());
                DrawText(rc->Handle(), it->Caption(), -1, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
                C->Draw(R.Left, R.Top, &row);
            } else {
                C->Brush()->SetStyle(bsClear);
                RECT tr = R;
                DrawText(C->Handle(), it->Caption(), -1, &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            }
            continue;
        }
        // While an item is held down the selection is not drawn, so the pressed item alone looks
        // pressed.
        const bool sel = i == SelectedIndex && !FItemDown;
        const bool hot = i == ActiveIndex;
        if (sel) DrawActiveItem(R, C, true);
        else if (hot) DrawActiveItem(R, C, FItemDown);
        Integer offset = 0;
        // An index outside the list draws no image and leaves offset at 0, so the caption gets the
        // full row.
        if (il && it->ImageIndex() >= 0 && it->ImageIndex() < il->Count()) {
            il->Draw(C, R.Left + 5, R.Top + 5, it->ImageIndex(), true);
            // The image's right edge within the row: 21 for a 16-pixel image drawn at 5.
            offset = il->Width() + 5;
        }
        if (it->Button() && !it->Caption().empty()) {
            TRect cr = R;
            cr.Left += offset;
            // The flags follow the face drawn above: selected or pressed counts as down, and plain
            // hover as active.
            DrawItemCaption(it->Caption(), cr, C, hot && !FItemDown, sel || (hot && FItemDown));
        }
    }
}

} // namespace kx
