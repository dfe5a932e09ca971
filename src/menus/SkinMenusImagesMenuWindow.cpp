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
constexpr Integer kMargin = 5;

// The skin's menu-item record: "menuitem", else "MENUITEM".
TkxDataSkinMenuItem* menuItemRecord(TkxSkinData* SD) {
    for (const char* name : {"menuitem", "MENUITEM"})
        if (auto* r = SkinObjectRecord<TkxDataSkinMenuItem>(SD, name)) return r;
    return nullptr;
}
} // namespace

// ---- the menu's part ----

void TkxSkinImagesMenu::PopupFromRect(const TRect& R) {
    if (FPopupWindow) FPopupWindow->Hide(false);
    if (OnMenuPopup) OnMenuPopup(this);
    if (!FImages || FImages->Count() == 0) return;
    // A handler of the closing events may have opened the grid again.
    if (FPopupWindow) return;
    if (!FUtilWindow)
        FUtilWindow = AllocateHWnd([this](TMessage& M) {
            if (M.Msg == WM_FREEGRIDS) freeClosed();
            else M.Result = DefWindowProc(FUtilWindow, M.Msg, M.WParam, M.LParam);
        });
    FOldItemIndex = FItemIndex;
    FPopupWindow = new TkxSkinImagesMenuPopupWindow(this);
    FPopupWindow->Show(R);
}

void TkxSkinImagesMenu::Hide() {
    if (FPopupWindow) FPopupWindow->Hide(false);
}

void TkxSkinImagesMenu::ProcessEvents(bool AChoice) {
    const std::shared_ptr<bool> alive = FAlive;
    // Each event runs from a copy: a handler may free the menu, and the
    // event with it.
    auto fire = [&](const TNotifyEvent& E) {
        if (!E) return true;
        const TNotifyEvent e = E;
        e(this);
        return *alive;
    };
    if (FPopupWindow) {
        FClosed.push_back(FPopupWindow);
        FPopupWindow = nullptr;
        if (FUtilWindow && !FFreePosted) {
            FFreePosted = true;
            PostMessage(FUtilWindow, WM_FREEGRIDS, 0, 0);
        }
        if (!fire(OnInternalMenuClose) || !fire(OnMenuClose)) return;
    }
    if (AChoice && FItemIndex != -1) {
        if (TkxImagesMenuItem* it = GetSelectedItem())
            if (!fire(it->OnClick)) return;
        if (!fire(OnItemClick)) return;
    }
    if (FItemIndex != FOldItemIndex) {
        FOldItemIndex = FItemIndex;
        if (!fire(OnInternalChange)) return;
        fire(OnChange);
    }
}

void TkxSkinImagesMenu::freeClosed() {
    FFreePosted = false;
    std::vector<TkxSkinImagesMenuPopupWindow*> dead = std::move(FClosed);
    FClosed.clear();
    for (TkxSkinImagesMenuPopupWindow* w : dead) {
        if (w->FBusy > 0) w->orphan();
        else delete w;
    }
}

TkxSkinImagesMenu::~TkxSkinImagesMenu() {
    *FAlive = false;
    if (FPopupWindow) {
        // Closing here fires no events into an owner that is going away.
        FPopupWindow->UnHookApp();
        if (GetCapture() == FPopupWindow->WindowHandle()) ReleaseCapture();
        FClosed.push_back(FPopupWindow);
        FPopupWindow = nullptr;
    }
    freeClosed();
    if (FUtilWindow) DeallocateHWnd(FUtilWindow);
}

// ---- the window ----

KX_BEGIN_MESSAGE_MAP(TkxSkinImagesMenuPopupWindow)
    KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
    KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

TkxSkinImagesMenuPopupWindow::TkxSkinImagesMenuPopupWindow(TkxSkinImagesMenu* AOwner)
    : TkxSkinPopupLevelWindow(nullptr), ImagesMenu(AOwner) {
    SetVisible(false);
    SetCtl3D(false);
    ItemHost.ItemAt = [this](Integer I) { return ImagesMenu && I < count() ? item(I) : nullptr; };
    ItemHost.HitTest = [this](const TPoint& P) { return GetItemFromPoint(P); };
    ItemHost.OnLeave = ItemHost.OnEnter = [this](TkxImagesMenuItem&) {
        Invalidate();
        return true;
    };
    ItemHost.OnHint = [this](TkxImagesMenuItem& It, bool Show) {
        TkxSkinHint* h = ImagesMenu->SkinHint();
        if (!Show || !ImagesMenu->ShowHints() || !h) return;
        h->HideHint();
        if (!It.Hint().empty()) h->ActivateHint2(It.Hint());
    };
}

TkxSkinImagesMenuPopupWindow::~TkxSkinImagesMenuPopupWindow() {
    UnHookApp();
    DestroyHandle();
    if (FRgn) DeleteObject(FRgn);
    FRgn = nullptr;
}

void TkxSkinImagesMenuPopupWindow::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

TkxDataSkinPopupWindow* TkxSkinImagesMenuPopupWindow::record() const {
    TkxSkinData* sd = ImagesMenu ? ImagesMenu->SkinData() : nullptr;
    if (!sd || sd->Empty || !sd->PopupWindow || sd->PopupWindow->WindowPictureIndex == -1) return nullptr;
    return sd->PopupWindow.get();
}

TkxDataSkinCustomControl* TkxSkinImagesMenuPopupWindow::buttonRecord() const {
    if (!FSkinSupport) return nullptr;
    TkxSkinData* sd = ImagesMenu->SkinData();
    for (const char* name : {"menuitembutton", "resizebutton"})
        if (auto* r = SkinRecord<TkxDataSkinButtonControl>(sd, name)) return r;
    return nullptr;
}

TkxDataSkinLabelControl* TkxSkinImagesMenuPopupWindow::GetLabelDataControl() const {
    return ImagesMenu ? SkinRecord<TkxDataSkinLabelControl>(ImagesMenu->SkinData(), "label")
                      : nullptr;
}

Integer TkxSkinImagesMenuPopupWindow::count() const { return ImagesMenu->ImagesItems()->Count(); }

TkxImagesMenuItem* TkxSkinImagesMenuPopupWindow::item(Integer Index) const {
    return ImagesMenu->ImagesItems()->Items(Index);
}

bool TkxSkinImagesMenuPopupWindow::isHeader(Integer Index) const { return item(Index)->Header(); }

void TkxSkinImagesMenuPopupWindow::hideHint() {
    if (TkxSkinHint* h = ImagesMenu ? ImagesMenu->SkinHint() : nullptr) h->HideHint();
}

// ---- layout ----

void TkxSkinImagesMenuPopupWindow::AssignItemRects() {
    TCustomImageList* il = ImagesMenu->Images();
    const Integer CW = (il ? il->Width() : 0) + 10, CH = (il ? il->Height() : 0) + 10;
    Integer L0 = kMargin, T0 = kMargin;
    if (FSkinSupport) {
        L0 = record()->ItemsRect.Left;
        T0 = record()->ItemsRect.Top;
    }
    const Integer GR = L0 + ImagesMenu->ColumnsCount() * CW;
    TkxDataSkinLabelControl* label = GetLabelDataControl();
    Integer x = L0, y = T0;
    for (Integer i = 0; i < count(); ++i) {
        TkxImagesMenuItem* it = item(i);
        if (!it->Header() && !it->Button()) {
            it->ItemRect = Rect(x, y, x + CW, y + CH);
            x += CW;
            if (x + CW > GR) {
                x = L0;
                y += CH + 1;
            }
        } else {
            if (x != L0) y += CH + 1;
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
    FSkinSupport = WindowPicture != nullptr;
    AssignItemRects();
    TCustomImageList* il = ImagesMenu->Images();
    const Integer CW = (il ? il->Width() : 0) + 10;
    const Integer D = count() > 0 ? item(count() - 1)->ItemRect.Bottom - item(0)->ItemRect.Top : 0;
    const Integer G = ImagesMenu->ColumnsCount() * CW;
    if (FSkinSupport) {
        const Integer pw0 = WindowPicture->Width(), ph0 = WindowPicture->Height();
        const Integer W = pw0 + G - RectWidth(pw->ItemsRect);
        const Integer H = ph0 + D - RectHeight(pw->ItemsRect);
        SetBounds(Left(), Top(), W, H);
        placeFrame(*pw, W, H);
        if (MaskPicture) SetMenuWindowRegion();
    } else {
        SetBounds(Left(), Top(), G + 2 * kMargin, D + 2 * kMargin);
    }
}

void TkxSkinImagesMenuPopupWindow::SetMenuWindowRegion() { cutRegion(record()); }

// ---- showing and hiding ----

void TkxSkinImagesMenuPopupWindow::Show(const TRect& PopupRect) {
    HandleNeeded();
    CreateMenu();
    Integer x = PopupRect.Left, y = PopupRect.Bottom;
    const TRect WA = PopupWorkArea(ImagesMenu->Owner());
    if (y + Height() > WA.Bottom) y = PopupRect.Top - Height();
    if (x + Width() > WA.Right) x = WA.Right - Width();
    if (x < WA.Left) x = WA.Left;
    if (y < WA.Top) y = WA.Top;
    HWND h = WindowHandle();
    const bool layered = CheckW2KWXP() && ImagesMenu->AlphaBlend();
    const bool fade = layered && ImagesMenu->AlphaBlendAnimation();
    if (layered) {
        SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
        SetAlphaBlendTransparent(h, fade ? 0 : ImagesMenu->AlphaBlendValue());
    }
    SetWindowPos(h, HWND_TOPMOST, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    FShown = true;
    if (fade) {
        Application()->ProcessMessages();
        // The wait may have closed the grid.
        if (!FShown) return;
        fadeIn(ImagesMenu->AlphaBlendValue());
    }
    HookApp();
    SetCapture(h);
}

void TkxSkinImagesMenuPopupWindow::Hide(bool AProcessEvents) {
    if (!FShown) return;
    FShown = false;
    if (ImagesMenu && ImagesMenu->ShowHints()) hideHint();
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    UnHookApp();
    if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
    if (ImagesMenu) ImagesMenu->ProcessEvents(AProcessEvents);
}

void TkxSkinImagesMenuPopupWindow::HookApp() {
    if (FHooked) return;
    FHooked = true;
    FOldAppMessage = Application()->OnMessage;
    Application()->OnMessage = [this](MSG& Msg, bool& Handled) { NewAppMessage(Msg, Handled); };
}

void TkxSkinImagesMenuPopupWindow::UnHookApp() {
    if (!FHooked) return;
    FHooked = false;
    Application()->OnMessage = std::move(FOldAppMessage);
    FOldAppMessage = nullptr;
}

void TkxSkinImagesMenuPopupWindow::orphan() {
    ImagesMenu = nullptr;
    FOrphan = true;
}

void TkxSkinImagesMenuPopupWindow::leave() {
    if (--FBusy > 0 || !FOrphan || FFreePosted) return;
    FFreePosted = true;
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_FREESELF, 0, 0);
}

void TkxSkinImagesMenuPopupWindow::NewAppMessage(MSG& Msg, bool& Handled) {
    (void)Handled;
    ++FBusy;
    struct TLeave {
        TkxSkinImagesMenuPopupWindow* W;
        ~TLeave() { W->leave(); }
    } leaving{this};
    switch (Msg.message) {
    case WM_KEYDOWN:
        ProcessKey(static_cast<Integer>(Msg.wParam));
        Msg.message = WM_NULL;
        break;
    // The messages that close a menu level close the grid too, and the
    // system keys; a left press is the grid's own (it picks an item).
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR: Hide(false); break;
    case WM_LBUTTONDOWN: break;
    default:
        if (CanMenuClose(Msg.message)) Hide(false);
        break;
    }
}

// ---- keys ----

void TkxSkinImagesMenuPopupWindow::setHot(Integer Index) {
    if (Index == MouseInItem) return;
    // The keys move the hot item without the pointer's notices.
    ItemHost.Point(Index);
    Invalidate();
}

void TkxSkinImagesMenuPopupWindow::ProcessKey(Integer KeyCode) {
    if (!ImagesMenu) return;
    switch (KeyCode) {
    case VK_RETURN:
    case VK_SPACE:
        if (MouseInItem != -1) ImagesMenu->SetItemIndex(MouseInItem);
        Hide(true);
        break;
    case VK_ESCAPE: Hide(false); break;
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
    return FirstIsHeader && Count > 1 ? 1 : FirstIsHeader ? -1 : 0;
}
} // namespace

void TkxSkinImagesMenuPopupWindow::FindRight() {
    const Integer n = count();
    if (n == 0) return;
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
    for (Integer i = MouseInItem - 1; i >= 0; --i) {
        TkxImagesMenuItem* it = item(i);
        if (it->Header() || it->ItemRect.Top >= hot.Top) continue;
        if (it->Button() || it->ItemRect.Left == hot.Left) return setHot(i);
    }
}

// ---- mouse ----

void TkxSkinImagesMenuPopupWindow::TestActive(Integer X, Integer Y) {
    const TkxHoverState::TChange change = ItemHost.Point(GetItemFromPoint(Point(X, Y)));
    if (MouseInItem == -1) hideHint();
    ItemHost.Tell(change);
}

void TkxSkinImagesMenuPopupWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!ImagesMenu) return;
    TestActive(X, Y);
}

void TkxSkinImagesMenuPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!ImagesMenu) return;
    hideHint();
    FDown = true;
    FItemDown = GetItemFromPoint(Point(X, Y)) != -1;
    Invalidate();
}

void TkxSkinImagesMenuPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!ImagesMenu) return;
    const Integer i = GetItemFromPoint(Point(X, Y));
    if (FDown && i != -1) {
        ImagesMenu->SetItemIndex(i);
        Hide(true);
        return;
    }
    // The platform lets the capture go with the release; the grid stays open.
    if (FShown) {
        ReleaseCapture();
        SetCapture(WindowHandle());
    }
}

void TkxSkinImagesMenuPopupWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_FREESELF && FOrphan) {
        // As a form's release: the last thing the window does.
        delete this;
        return;
    }
    ++FBusy;
    struct TLeave {
        TkxSkinImagesMenuPopupWindow* W;
        ~TLeave() { W->leave(); }
    } leaving{this};
    TCustomControl::WndProc(Message);
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FShown) {
        POINT p{};
        GetCursorPos(&p);
        if (WindowFromPoint(p) != WindowHandle()) Hide(false);
    }
}

void TkxSkinImagesMenuPopupWindow::CMMouseLeave(TMessage& Message) {
    (void)Message;
    hideHint();
    ItemHost.Reset();
    Invalidate();
}

// ---- painting ----

void TkxSkinImagesMenuPopupWindow::Paint() {
    if (!ImagesMenu) return;
    const Integer W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TkxDataSkinPopupWindow* pw = record();
    FSkinSupport = pw && WindowPicture && SkinDataPicture(ImagesMenu->SkinData(), pw->WindowPictureIndex) == WindowPicture;
    const Integer selected = ImagesMenu->ShowSelectedItem() ? ImagesMenu->ItemIndex() : -1;
    TBitmap b;
    if (FSkinSupport) {
        CreateSkinImageBS(pw->LTPoint, pw->RTPoint, pw->LBPoint, pw->RBPoint, pw->ItemsRect, NewLTPoint, NewRTPoint,
                          NewLBPoint, NewRBPoint, NewItemsRect, &b, WindowPicture,
                          Rect(0, 0, WindowPicture->Width(), WindowPicture->Height()), W, H, true, pw->LeftStretch,
                          pw->TopStretch, pw->RightStretch, pw->BottomStretch, pw->StretchEffect, pw->StretchType);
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
    if (FSkinSupport && rec && mi) {
        if (ImagesMenu->UseSkinFont()) {
            f->SetName(rec->FontName);
            f->SetHeight(rec->FontHeight);
            f->SetStyle(rec->FontStyle);
        } else {
            f->Assign(ImagesMenu->DefaultFont());
        }
        ApplyCharSet(f, sd, ImagesMenu->DefaultFont());
        f->SetColor(ADown ? rec->DownFontColor : AActive ? rec->ActiveFontColor : mi->FontColor);
    } else {
        f->Assign(ImagesMenu->DefaultFont());
        f->SetColor(clWindowText);
    }
    C->Brush()->SetStyle(bsClear);
    RECT r = R;
    const Integer tw = C->TextWidth(S);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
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
        const bool sel = i == SelectedIndex && !FItemDown;
        const bool hot = i == ActiveIndex;
        if (sel) DrawActiveItem(R, C, true);
        else if (hot) DrawActiveItem(R, C, FItemDown);
        Integer offset = 0;
        if (il && it->ImageIndex() >= 0 && it->ImageIndex() < il->Count()) {
            il->Draw(C, R.Left + 5, R.Top + 5, it->ImageIndex(), true);
            offset = il->Width() + 5;
        }
        if (it->Button() && !it->Caption().empty()) {
            TRect cr = R;
            cr.Left += offset;
            DrawItemCaption(it->Caption(), cr, C, hot && !FItemDown, sel || (hot && FItemDown));
        }
    }
}

} // namespace kx
