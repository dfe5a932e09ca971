// The menu ex: its items, the component's opening and closing, and the grid
// window's layout, placement, painting, mouse and keys.
#include "excontrols/SkinExCtrlsMenuEx.h"

#include <algorithm>

#include "bitmap/kxeffbmp.h"
#include "graphics/KXUtilsImages.h"
#include "hint/SkinHint.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "skindata/SkinDataRecordsAll.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Keeps a list of image items and shows them on demand as a pop-up grid, with a new window built
// for each opening. Popup announces the opening, creates the window and calls its Show, which lays
// out the cells, sizes the window and places it on the screen. Mouse and keys move one shared hot
// index, which Paint reads to draw the glow, the active image and the marker. A closing comes back
// through closed to ProcessEvents, which drops the window pointer before it fires any event.
// Handlers may free the menu, so the flag in FAlive is tested before members are used again.
KX_PUBLISHED(TkxSkinMenuExItem,
             Prop("UseCustomGlowColor", &TkxSkinMenuExItem::UseCustomGlowColor,
                  &TkxSkinMenuExItem::SetUseCustomGlowColor),
             Prop("CustomGlowColor", &TkxSkinMenuExItem::CustomGlowColor, &TkxSkinMenuExItem::SetCustomGlowColor),
             Prop("Hint", &TkxSkinMenuExItem::Hint, &TkxSkinMenuExItem::SetHint),
             Prop("ImageIndex", &TkxSkinMenuExItem::ImageIndex, &TkxSkinMenuExItem::SetImageIndex).Default(-1),
             Prop("ActiveImageIndex", &TkxSkinMenuExItem::ActiveImageIndex,
                  &TkxSkinMenuExItem::SetActiveImageIndex)
                 .Default(-1),
             Event("OnClick", &TkxSkinMenuExItem::OnClick));

KX_PUBLISHED(TkxSkinMenuEx,
             Prop("ShowActiveCursor", &TkxSkinMenuEx::ShowActiveCursor, &TkxSkinMenuEx::SetShowActiveCursor),
             Prop("ShowGlow", &TkxSkinMenuEx::ShowGlow, &TkxSkinMenuEx::SetShowGlow),
             Prop("Images", &TkxSkinMenuEx::Images, &TkxSkinMenuEx::SetImages),
             Prop("SkinHint", &TkxSkinMenuEx::SkinHint, &TkxSkinMenuEx::SetSkinHint),
             Prop("ShowHints", &TkxSkinMenuEx::ShowHints, &TkxSkinMenuEx::SetShowHints),
             Prop("Items", &TkxSkinMenuEx::Items, &TkxSkinMenuEx::SetItems),
             Prop("UseSkinFont", &TkxSkinMenuEx::UseSkinFont, &TkxSkinMenuEx::SetUseSkinFont),
             Prop("DefaultFont", &TkxSkinMenuEx::DefaultFont, &TkxSkinMenuEx::SetDefaultFont),
             Prop("ColumnsCount", &TkxSkinMenuEx::ColumnsCount, &TkxSkinMenuEx::SetColumnsCount),
             Prop("SkinData", &TkxSkinMenuEx::SkinData, &TkxSkinMenuEx::SetSkinData),
             Prop("AlphaBlend", &TkxSkinMenuEx::AlphaBlend, &TkxSkinMenuEx::SetAlphaBlend),
             Prop("AlphaBlendAnimation", &TkxSkinMenuEx::AlphaBlendAnimation, &TkxSkinMenuEx::SetAlphaBlendAnimation),
             Prop("AlphaBlendValue", &TkxSkinMenuEx::AlphaBlendValue, &TkxSkinMenuEx::SetAlphaBlendValue),
             Event("OnItemClick", &TkxSkinMenuEx::OnItemClick), Event("OnChange", &TkxSkinMenuEx::OnChange),
             Event("OnMenuPopup", &TkxSkinMenuEx::OnMenuPopup), Event("OnMenuClose", &TkxSkinMenuEx::OnMenuClose));

KX_REGISTER_CLASSES(TkxSkinMenuEx)

// ---- items ----

TkxSkinMenuExItem::TkxSkinMenuExItem(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the settings but neither OnClick nor ItemRect: the handler stays with its own item, and
// the cell is worked out again by the next CreateMenu. A source of another type, or null, goes to
// the base class.
void TkxSkinMenuExItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinMenuExItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = other->FImageIndex;
    FActiveImageIndex = other->FActiveImageIndex;
    FUseCustomGlowColor = other->FUseCustomGlowColor;
    FCustomGlowColor = other->FCustomGlowColor;
    FHint = other->FHint;
}

TkxSkinMenuExItems::TkxSkinMenuExItems(TkxSkinMenuEx* AMenuEx)
    : TCollectionOf<TkxSkinMenuExItem>(AMenuEx), FMenuEx(AMenuEx) {}

// ---- the menu ----

TkxSkinMenuEx::TkxSkinMenuEx(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TkxSkinMenuExItems>(this)), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetStyle({});
}

// The flag is cleared first. A Popup still on the stack holds its own reference to it, so it can
// read the flag after the menu is gone and return.
TkxSkinMenuEx::~TkxSkinMenuEx() {
    *FAlive = false;
    if (TkxSkinMenuExPopupWindow* w = FPopupWindow) {
        // Closing here fires no events into an owner that is going away.
        FPopupWindow = nullptr;
        // FPopupWindow is already null here, so a ProcessEvents reached from this closing returns
        // at its first test.
        w->abandon();
    }
}

// Call this only after the field has taken its new value. If the field still held Old, the test
// below would match it and the notification would never be taken back.
void TkxSkinMenuEx::relink(TComponent* Old, TComponent* New) {
    if (Old == New) return;
    // Another link may still point at the old component.
    if (Old && Old != FImages && Old != FSkinHint && Old != FSD && Old != FToolBarEx) RemoveFreeNotification(Old);
    if (New) New->FreeNotification(this);
}

void TkxSkinMenuEx::SetImages(TkxPngImageList* Value) {
    TComponent* old = FImages;
    FImages = Value;
    relink(old, Value);
}

void TkxSkinMenuEx::SetSkinHint(TkxSkinHint* Value) {
    TComponent* old = FSkinHint;
    FSkinHint = Value;
    relink(old, Value);
}

// The lower limit gives CreateMenu a content width of at least one cell.
void TkxSkinMenuEx::SetColumnsCount(Integer Value) {
    if (Value >= 1 && Value <= 50) FColumnsCount = Value;
}

// The range is tested on each call because SetItemIndex stores any number and items may be removed
// after an index was set.
TkxSkinMenuExItem* TkxSkinMenuEx::GetSelectedItem() const {
    if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return nullptr;
    return FItems->Items(FItemIndex);
}

// The open window reads the images and the hint through the menu on each use, so clearing the
// fields is enough for it: hasImage then answers false for every index and Paint draws no image.
void TkxSkinMenuEx::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
    if (AComponent == FToolBarEx) FToolBarEx = nullptr;
    FSD.Notify(AComponent, Operation);
}

void TkxSkinMenuEx::Popup(TkxSkinToolBarEx* AToolBarEx) {
    // The open grid closes first: its closing forgets the bar it was
    // opened at, which must not be the new one.
    if (FPopupWindow) FPopupWindow->Hide(false);
    TComponent* old = FToolBarEx;
    FToolBarEx = AToolBarEx;
    relink(old, AToolBarEx);
    // With a bar the point is not used, because Show works from the bar's screen position. With a
    // null bar the grid is placed from (0, 0).
    Popup(0, 0);
}

void TkxSkinMenuEx::Popup(Integer X, Integer Y) {
    // A local copy of the pointer keeps the flag readable after the menu, and FAlive with it, has
    // been destroyed.
    const std::shared_ptr<bool> alive = FAlive;
    if (FPopupWindow) {
        // Closing ends in ProcessEvents, which clears FToolBarEx. The bar is kept here and put
        // back, or the new grid would open at the point instead of at the bar.
        TkxSkinToolBarEx* bar = FToolBarEx;
        FPopupWindow->Hide(false);
        if (!*alive) return;
        FToolBarEx = bar;
    }
    if (const TNotifyEvent e = OnMenuPopup) {
        e(this);
        if (!*alive) return;
    }
    // A handler may have opened the grid itself.
    if (FPopupWindow) return;
    if (!FImages || FImages->Count() == 0) {
        // Forgotten, so that a later opening at a point is not placed at this bar.
        FToolBarEx = nullptr;
        return;
    }
    // Kept for ProcessEvents, which hands it on beside the new index to tell whether the selection
    // moved.
    FOldItemIndex = FItemIndex;
    FPopupWindow = new TkxSkinMenuExPopupWindow(this);
    FPopupWindow->Show(Rect(X, Y, X, Y));
}

// A bar can be linked while no window exists, for instance while OnMenuPopup runs. It is told
// directly then, since no closing window will do it.
void TkxSkinMenuEx::Hide() {
    if (FPopupWindow) FPopupWindow->Hide(false);
    else if (FToolBarEx) FToolBarEx->UpdatedSelected();
}

// The chosen index must already be in FItemIndex when this runs. For example, a grid opened with
// index 2 where item 4 is chosen arrives here with FItemIndex 4 and FOldItemIndex 2, and both go
// to the change step.
void TkxSkinMenuEx::ProcessEvents(bool AChosen) {
    TkxSkinMenuExPopupWindow* w = FPopupWindow;
    if (!w) return;
    // Cleared before anything else runs: a second call returns at once, and a handler that calls
    // Popup finds no open grid and can open a new one.
    FPopupWindow = nullptr;
    w->release();
    const TkxGridMenuEvents events(this, FAlive);
    if (TkxSkinToolBarEx* bar = FToolBarEx) {
        // Cleared before the call, so that a Hide made from UpdatedSelected finds no bar and does
        // not call it again.
        FToolBarEx = nullptr;
        bar->UpdatedSelected();
    }
    // A false answer ends the sequence here and at the click step, and no member is touched after
    // it.
    if (!events.Closed(OnInternalMenuClose, OnMenuClose)) return;
    if (!AChosen || FItemIndex == -1) return;
    TkxSkinMenuExItem* it = GetSelectedItem();
    if (!events.Chosen(it ? &it->OnClick : nullptr, OnItemClick)) return;
    events.Changed(FItemIndex, FOldItemIndex, OnInternalChange, OnChange);
}

// ---- the window ----

KX_BEGIN_MESSAGE_MAP(TkxSkinMenuExPopupWindow)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

TkxSkinMenuExPopupWindow::TkxSkinMenuExPopupWindow(TkxSkinMenuEx* AMenuEx)
    : TkxSkinGridPopupWindow(nullptr), MenuEx(AMenuEx) {
    SetVisible(false);
    SetCtl3D(false);
    TControlStyle style = ControlStyle();
    style.Include(csReplicatable);
    SetControlStyle(style);
    // The menu is tested because ownerGone sets it to null, and the range because the hot index
    // may be -1 or left over from a longer list. Either case gives null instead of a bad item.
    ItemHost.ItemAt = [this](Integer I) { return MenuEx && I >= 0 && I < count() ? item(I) : nullptr; };
    ItemHost.HitTest = [this](const TPoint& P) { return ItemAtPos(P); };
    // Entering and leaving both repaint the whole window, since the glow and the marker of a hot
    // item reach beyond its cell.
    ItemHost.OnLeave = ItemHost.OnEnter = [this](TkxSkinMenuExItem&) {
        Invalidate();
        return true;
    };
    ItemHost.OnHint = [this](TkxSkinMenuExItem& It, bool Show) { itemHintChanged(It.Hint(), Show); };
}

TkxSkinHint* TkxSkinMenuExPopupWindow::itemHint() const {
    return MenuEx && MenuEx->ShowHints() ? MenuEx->SkinHint() : nullptr;
}

void TkxSkinMenuExPopupWindow::closed(bool AChoice) { MenuEx->ProcessEvents(AChoice); }

void TkxSkinMenuExPopupWindow::chooseItem(Integer Index) { MenuEx->SetItemIndex(Index); }

// Reports the background as erased. Paint covers the whole window from a bitmap, so a separate
// erase would only flicker.
void TkxSkinMenuExPopupWindow::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// Null means there is no usable record: no menu, no or empty skin data, no pop-up record, or one
// that names no window picture.
TkxDataSkinPopupWindow* TkxSkinMenuExPopupWindow::record() const {
    TkxSkinData* sd = MenuEx ? MenuEx->SkinData() : nullptr;
    if (!sd || sd->Empty || !sd->PopupWindow || sd->PopupWindow->WindowPictureIndex == -1) return nullptr;
    return sd->PopupWindow.get();
}

// Stricter than record: the picture index must also lead to a picture. A true answer implies that
// record is not null, which Paint relies on when it uses pw.
bool TkxSkinMenuExPopupWindow::skinSupport() const {
    TkxDataSkinPopupWindow* pw = record();
    return pw && SkinDataPicture(MenuEx->SkinData(), pw->WindowPictureIndex) != nullptr;
}

Integer TkxSkinMenuExPopupWindow::count() const { return MenuEx ? MenuEx->Items()->Count() : 0; }

// Makes no check of its own: the menu must be set and Index must lie in 0 .. count() - 1.
TkxSkinMenuExItem* TkxSkinMenuExPopupWindow::item(Integer Index) const { return MenuEx->Items()->Items(Index); }

// Also covers the default index of -1 and a menu without an image list, so callers may use the
// list freely after a true answer.
bool TkxSkinMenuExPopupWindow::hasImage(Integer Index) const {
    TkxPngImageList* il = MenuEx ? MenuEx->Images() : nullptr;
    return il && Index >= 0 && Index < il->Count();
}

// The border around the cells and the one-pixel gap between rows belong to no cell and give -1.
Integer TkxSkinMenuExPopupWindow::ItemAtPos(const TPoint& P) const {
    for (Integer i = 0; i < count(); ++i)
        if (item(i)->ItemRect.Contains(P)) return i;
    return -1;
}

// ---- layout ----

void TkxSkinMenuExPopupWindow::CreateMenu() {
    FSkinSupport = skinSupport();
    TkxDataSkinPopupWindow* pw = FSkinSupport ? record() : nullptr;
    TkxSkinData* sd = MenuEx->SkinData();
    // Remembered so that Paint can tell whether the skin still supplies the picture this layout
    // was made for.
    WindowPicture = pw ? SkinDataPicture(sd, pw->WindowPictureIndex) : nullptr;
    MaskPicture = pw ? SkinDataPicture(sd, pw->MaskPictureIndex) : nullptr;
    TkxPngImageList* il = MenuEx->Images();
    // A cell is the image plus 5 pixels on each side, which is the offset Paint draws at. Images
    // of 32 by 32 give cells of 42 by 42.
    const Integer CW = (il ? il->PngWidth() : 0) + 10, CH = (il ? il->PngHeight() : 0) + 10;
    const Integer x0 = pw ? pw->ItemsRect.Left + 10 : 10, y0 = pw ? pw->ItemsRect.Top + 10 : 10;
    const Integer right = x0 + MenuEx->ColumnsCount() * CW;
    Integer x = x0, y = y0;
    for (Integer i = 0; i < count(); ++i) {
        item(i)->ItemRect = Rect(x, y, x + CW, y + CH);
        x += CW;
        // Wraps when one more cell would pass the right edge. With 3 columns of 42 from x0 = 10,
        // right is 136 and cells start at 10, 52 and 94; the next x is 136, and 136 + 42 > 136
        // starts a new row 43 pixels lower.
        if (x + CW > right) {
            x = x0;
            y += CH + 1;
        }
    }
    const Integer contentW = MenuEx->ColumnsCount() * CW;
    // Measured from the cells, so a part-filled last row counts in full: 7 items in 3 columns of
    // 42-pixel cells make 3 rows and 3 * 42 + 2 = 128 pixels. An empty menu gives 0.
    const Integer contentH = count() > 0 ? item(count() - 1)->ItemRect.Bottom - item(0)->ItemRect.Top : 0;
    sizeTo(pw, contentW + 20, contentH + 20);
}

// ---- showing and hiding ----

void TkxSkinMenuExPopupWindow::Show(const TRect& R) {
    HandleNeeded();
    CreateMenu();
    // Read only after CreateMenu, which sets the size that all the placing below depends on.
    const Integer W = Width(), H = Height();
    Integer x = R.Left, y = R.Bottom;
    TkxSkinToolBarEx* bar = MenuEx->ToolBarEx();
    TPoint P{};
    Integer above = 0;
    if (bar) {
        // P is the middle of the bar's lower edge on the screen, so "above" takes off the bar's
        // height as well as the grid's: with P.Y 600, a bar of 50 and a grid of 148, the grid's
        // top is 402.
        P = bar->ClientToScreen(Point(bar->Width() / 2, bar->Height()));
        x = P.X - W / 2;
        above = P.Y - bar->Height() - H;
        const bool up = bar->MenuExPosition() == kxmpTop ||
                        (bar->MenuExPosition() == kxmpAuto && bar->Align() == alBottom);
        y = up ? above : P.Y;
    }
    const TRect WA = PopupWorkArea(MenuEx->Owner());
    // Too low for the work area, the grid flips over its anchor. At a point R has no height, so y
    // 1000 with H 148 and a bottom of 1040 becomes 852.
    if (y + H > WA.Bottom) y = bar ? above : y - H - RectHeight(R);
    if (x + W > WA.Right) x = WA.Right - W;
    // Tested after the right edge, so a grid wider than the work area keeps its left side in view.
    if (x < WA.Left) x = WA.Left;
    if (y < WA.Top) y = bar ? P.Y : WA.Top;
    showAt(x, y, MenuEx->AlphaBlend(), MenuEx->AlphaBlendAnimation(), MenuEx->AlphaBlendValue());
}

void TkxSkinMenuExPopupWindow::NewAppMessage(MSG& Msg, bool& Handled) {
    TBusyHold hold(this);
    // Taken before a closing puts it back: what the grid does not consume
    // goes on to it.
    const TMessageEvent previous = previousAppMessage();
    // Every key press ends here, whether or not the grid uses it: the message is blanked and
    // marked handled, so neither the focused control nor the previous handler gets it.
    if (Msg.message == WM_KEYDOWN) {
        ProcessKey(static_cast<Integer>(Msg.wParam));
        Msg.message = WM_NULL;
        Handled = true;
        return;
    }
    // The message that closes the grid is not consumed and still goes to the previous handler.
    // From here on only the local copy is used.
    if (ClosesGrid(Msg.message)) Hide(false);
    if (previous) previous(Msg, Handled);
}

// ---- keys ----

void TkxSkinMenuExPopupWindow::ProcessKey(Integer KeyCode) {
    // closingKey comes first, and a true answer ends the call, because the grid may have closed by
    // then.
    if (!MenuEx || closingKey(KeyCode)) return;
    const Integer n = count(), hot = MouseInItem;
    if (n == 0) return;
    // Needs a valid hot index, so the up and down cases deal with -1 before they use it. Cells
    // share a column when their left edges are equal.
    auto sameColumn = [this, hot](Integer i, bool Below) {
        const TRect& a = item(hot)->ItemRect;
        const TRect& b = item(i)->ItemRect;
        return b.Left == a.Left && (Below ? b.Top > a.Top : b.Top < a.Top);
    };
    switch (KeyCode) {
    // Left and right run through the items in order and wrap: with 5 items, left from 0 or from no
    // item goes to 4, and right from 4 goes to 0.
    case VK_LEFT: setHot(hot <= 0 ? n - 1 : hot - 1); break;
    case VK_RIGHT: setHot(hot == -1 || hot >= n - 1 ? 0 : hot + 1); break;
    case VK_UP:
        if (hot == -1) {
            setHot(n - 1);
            break;
        }
        // Searches backwards for the nearest cell above and does not wrap; in the top row the hot
        // item stays.
        for (Integer i = hot - 1; i >= 0; --i)
            if (sameColumn(i, false)) {
                setHot(i);
                break;
            }
        break;
    case VK_DOWN:
        if (hot == -1) {
            setHot(0);
            break;
        }
        // A short last row may have no cell in this column. With 7 items in 3 columns, down from 5
        // tests only 6, which lies in the first column, and so the hot item stays at 5.
        for (Integer i = hot + 1; i < n; ++i)
            if (sameColumn(i, true)) {
                setHot(i);
                break;
            }
        break;
    default: break;
    }
}

// ---- mouse ----

void TkxSkinMenuExPopupWindow::testActive(const TPoint& P) {
    const TkxHoverState::TChange change = ItemHost.Point(ItemAtPos(P));
    // MouseInItem refers to the host's own hot index, so it already holds the new value here,
    // before Tell runs the leave and enter handlers.
    if (MouseInItem == -1) hideHint();
    ItemHost.Tell(change);
}

void TkxSkinMenuExPopupWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (MenuEx) testActive(Point(X, Y));
}

void TkxSkinMenuExPopupWindow::MouseLeave() {
    TCustomControl::MouseLeave();
    pointerGone();
}

// ---- painting ----

TColor TkxSkinMenuExPopupWindow::glowColor(const TkxSkinMenuExItem& It) const {
    // Without skin support the standard glow is used even for an item with its own colour.
    // cursorColor tests the custom colour first, so the marker does take it then.
    if (!FSkinSupport) return kxImageGlowColor;
    if (It.UseCustomGlowColor()) return It.CustomGlowColor();
    TkxSkinData* sd = MenuEx->SkinData();
    return sd->FSkinColors ? sd->FSkinColors->FcHighLight : kxImageGlowColor;
}

TColor TkxSkinMenuExPopupWindow::cursorColor(const TkxSkinMenuExItem& It) const {
    if (It.UseCustomGlowColor()) return It.CustomGlowColor();
    return glowColor(It);
}

void TkxSkinMenuExPopupWindow::Paint() {
    if (!MenuEx) return;
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TkxDataSkinPopupWindow* pw = record();
    // If the skin changed while the grid is open, the remembered picture no longer matches and the
    // plain frame is drawn instead.
    FSkinSupport = skinSupport() && WindowPicture == SkinDataPicture(MenuEx->SkinData(), pw->WindowPictureIndex);
    TBitmap b;
    if (FSkinSupport) {
        paintFrame(&b, *pw);
    } else {
        b.SetPixelFormat(pf24bit);
        b.SetSize(W, H);
        TCanvas* c = b.Canvas();
        c->Pen()->SetColor(clBtnShadow);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindow);
        c->Rectangle(0, 0, W, H);
    }
    TCanvas* C = b.Canvas();
    TkxPngImageList* il = MenuEx->Images();
    const Integer hot = MouseInItem;
    for (Integer i = 0; i < count(); ++i) {
        // The hot item is left for last, so that its glow and marker lie over its neighbours and
        // not under them.
        if (i == hot) continue;
        const TkxSkinMenuExItem* it = item(i);
        if (hasImage(it->ImageIndex()))
            il->Draw(C, it->ItemRect.Left + 5, it->ItemRect.Top + 5, it->ImageIndex(), true);
    }
    if (hot >= 0 && hot < count()) {
        const TkxSkinMenuExItem& it = *item(hot);
        const TRect& R = it.ItemRect;
        if (MenuEx->ShowGlow() && hasImage(it.ImageIndex())) {
            TkxBitmap glow;
            MakeImageGlow(&glow, il, it.ImageIndex(), glowColor(it));
            glow.Draw(C, R.Left - 5, R.Top - 5);
        }
        // The active image wins, then the normal one, then none: with ActiveImageIndex -1 and
        // ImageIndex 3, image 3 is drawn.
        const Integer shown = hasImage(it.ActiveImageIndex()) ? it.ActiveImageIndex()
                              : hasImage(it.ImageIndex())     ? it.ImageIndex()
                                                              : -1;
        if (shown != -1) il->Draw(C, R.Left + 5, R.Top + 5, shown, true);
        if (MenuEx->ShowActiveCursor())
            DrawBlurMarker(C, Rect(R.Left, R.Bottom - 5, R.Right, R.Bottom + 5), cursorColor(it));
    }
    // All drawing went to the bitmap, so the screen changes in one step without flicker.
    Canvas()->Draw(0, 0, &b);
}

} // namespace kx
