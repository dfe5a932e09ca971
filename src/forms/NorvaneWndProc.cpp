// The skinner's window procedure: the menu-close check every message pays
// for, the messages the skinner owns or watches (first switch), the form's
// previous procedure, and the after-work on mouse and MDI messages (second
// switch); and the application hook that holds keys while a menu is open.
#include <algorithm>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "menus/SkinMenuEngine.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Non-client messages carry signed screen coordinates, client ones the two
// words of LParam unsigned.
TPoint screenPoint(LPARAM L) { return LParamToPoint(L); }
TPoint clientPoint(LPARAM L) {
    const auto u = static_cast<uintptr_t>(L);
    return {static_cast<Integer>(u & 0xFFFF), static_cast<Integer>((u >> 16) & 0xFFFF)};
}

bool isDC(WPARAM W) {
    const UINT t = GetObjectType(reinterpret_cast<HGDIOBJ>(W));
    return W != 0 && (t == OBJ_DC || t == OBJ_MEMDC);
}

// The application minimises its main form through the system (its window,
// or the application's own without the main form on the task bar); it comes
// back the same way, in the state the skinner had before.
bool minimizedBySystem(TForm* Form) {
    if (Form->HandleAllocated() && IsIconic(Form->WindowHandle())) return true;
    return Application()->MainForm() == Form && !Application()->MainFormOnTaskBar() &&
           IsIconic(Application()->Handle());
}

} // namespace

// ---------------------------------------------------------------------------

void TkxNorvane::CheckMenuVisible(UINT Msg) {
    if (!CanMenuClose(Msg)) return;
    if (FShowObjectHint && FSkinHint) HideObjectHint();
    if (!InMainMenu || InMenu) {
        // A child's skinner still being made, whose window the main form
        // hears re-created, has no engine yet.
        if (SkinMenu && SkinMenu->Visible) SkinMenu->Hide();
        else if (InMenu) SkinMenuClose();
        else if (isMDIForm() && FForm->Visible())
            if (TkxNorvane* child = GetMDIChildNorvaneComponent2(); child && child != this)
                child->CheckMenuVisible(Msg);
    } else {
        SkinMainMenuClose();
    }
    CancelMessageToControls();
}

void TkxNorvane::CancelMessageToControls() {
    if (!isMDIForm() || !FForm->Visible() || !stateEmpty()) return;
    for (Integer i = 0; i < FForm->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(FForm->Components(i));
        if (!c || !c->Visible() || !c->Enabled()) continue;
        if (dynamic_cast<TkxSkinControl*>(c) || dynamic_cast<TFrame*>(c)) c->Perform(CM_CANCELMODE, 0, 0);
    }
}

// The application's message event while a skinner holds it. Its type tells
// the skinner whether the event in place is still its own; a handler put in
// after it may keep a copy, which then only passes on to the previous one.
struct TkxNorvane::TAppHook {
    TkxNorvane* Skinner = nullptr;
    TMessageEvent Previous;
};

namespace {
struct TAppHookCall {
    std::shared_ptr<TkxNorvane::TAppHook> Hook;
    void operator()(MSG& Msg, bool& Handled) const {
        std::shared_ptr<TkxNorvane::TAppHook> h = Hook;
        if (h->Skinner) h->Skinner->NewAppMessage(Msg, Handled);
        else if (h->Previous) h->Previous(Msg, Handled);
    }
};
} // namespace

void TkxNorvane::HookApp() {
    if (FInAppHook) return;
    FAppHook = std::make_shared<TAppHook>();
    FAppHook->Skinner = this;
    FAppHook->Previous = Application()->OnMessage;
    OldAppMessage = FAppHook->Previous;
    Application()->OnMessage = TAppHookCall{FAppHook};
    FInAppHook = true;
}

void TkxNorvane::UnHookApp() {
    if (!FInAppHook) return;
    FInAppHook = false;
    const TAppHookCall* current = Application()->OnMessage.target<TAppHookCall>();
    if (current && current->Hook == FAppHook) Application()->OnMessage = std::move(OldAppMessage);
    FAppHook->Skinner = nullptr;
    FAppHook.reset();
    OldAppMessage = nullptr;
}

void TkxNorvane::NewAppMessage(MSG& Msg, bool& Handled) {
    if (Msg.message == WM_KEYDOWN) {
        FormKeyDown(static_cast<Word>(Msg.wParam), Msg.lParam);
        Msg.message = WM_NULL;
        Handled = true;
    } else if (Msg.message == WM_MOUSEWHEEL) {
        Msg.message = WM_NULL;
        Handled = true;
    } else if (OldAppMessage) {
        OldAppMessage(Msg, Handled);
    }
}

// ---------------------------------------------------------------------------

// The fade, the move and size loops and the menus let messages run inside
// a message; one of them may free the form and this skinner with it.
void TkxNorvane::NewWndProc(TMessage& Message) {
    const std::weak_ptr<bool> alive = FAlive;
    CheckMenuVisible(Message.Msg);
    bool callOld = true;
    firstSwitch(Message, callOld);
    if (alive.expired()) return;
    if (callOld) CallOldWindowProc(Message);
    if (alive.expired()) return;
    secondSwitch(Message);
}

void TkxNorvane::ncCalcSize(TMessage& Message) {
    if (!Message.LParam) return;
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    if (!FSupportNCArea || FForm->BorderStyle() == bsNone || isMaximizedMDIChild()) return;
    if (CanNCSupport()) {
        CalcRects();
        if (CanShowBorderLayer() && FSD->LayerFrame->FullBorder) {
            Message.Result = 1;
            return;
        }
        const TRect& cl = FSD->ClRect;
        r->Left += cl.Left;
        r->Top += cl.Top;
        r->Right -= FSD->FPicture->Width() - cl.Right;
        r->Bottom -= FSD->FPicture->Height() - cl.Bottom;
    } else {
        r->Left += 3;
        r->Top += GetDefCaptionHeight() + 3;
        // The form's own menu bar, when it has one, lies beneath the caption.
        if (GetMenu(FForm->WindowHandle())) r->Top += GetSystemMetrics(SM_CYMENU);
        r->Right -= 3;
        r->Bottom -= 3;
    }
    r->Right = std::max(r->Right, r->Left);
    r->Bottom = std::max(r->Bottom, r->Top);
}

void TkxNorvane::wmSize(TMessage& Message) {
    auto ownWork = [&] {
        FFormWidth = FForm->Width();
        FFormHeight = FForm->Height();
        HMagnetized = VMagnetized = HMagnetized2 = VMagnetized2 = false;
        ResizeWork();
    };
    if (!FBorderLayerChangeSize) {
        CallOldWindowProc(Message);
        ownWork();
    } else {
        ownWork();
        CallOldWindowProc(Message);
    }
    const bool hasLogo = !FLogoBitMap->Empty();
    if (FAlphaBlend && FAlphaBlendValue != 255 && FIsLayerEnabled && FSupportNCArea) {
        SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
        FForm->Repaint();
    }
    if (FSupportNCArea && hasLogo && !isMDIForm()) FForm->Repaint();
}

void TkxNorvane::firstSwitch(TMessage& Message, bool& CallOld) {
    HWND h = FForm->WindowHandle();
    auto oldFirst = [&] {
        CallOldWindowProc(Message);
        CallOld = false;
    };
    switch (Message.Msg) {
    case WM_DESTROY:
        MorphTimer->SetEnabled(false);
        MouseTimer->SetEnabled(false);
        AnimateTimer->SetEnabled(false);
        if (isMDIChild()) {
            FWindowStateInit = FWindowState = wsNormal;
            if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated()) {
                SendMessage(main->WindowHandle(), WM_MDICHECKMAXIMIZED, 0, 0);
                CheckMDIMainMenu();
                CheckMDIBar();
                SendMessage(main->WindowHandle(), WM_MDICHECKSCROLLBARS, reinterpret_cast<WPARAM>(h), 0);
            }
        }
        break;
    case WM_SIZE:
        if (insideFrameLoop()) {
            if (FSupportNCArea && !FLogoBitMap->Empty() && !isMDIForm()) FForm->Repaint();
        } else {
            wmSize(Message);
            CallOld = false;
        }
        break;
    case WM_ACTIVATE:
        if (!FSkinnableForm) break;
        FIsDragging = false;
        oldFirst();
        if (isMaximizedMDIChild()) {
            FormChangeActive(false);
        } else {
            if (FSupportNCArea) {
                TestActive(-1, -1, false);
                UpDateActiveObjects();
                SendMessage(h, WM_NCPAINT, 0, 0);
            }
            FormChangeActive(true);
            if (!FSupportNCArea) FForm->Repaint();
        }
        break;
    case WM_SETTEXT:
        if (!FSkinnableForm) break;
        oldFirst();
        if (FForm->BorderStyle() != bsNone && !isMaximizedMDIChild()) {
            if (!FSkinSupport) SendMessage(h, WM_NCPAINT, 0, 0);
            else if (FSupportNCArea) UpDateFormNC();
            else SetDefaultCaptionText();
        }
        if (isMDIChild()) {
            UpDateChildCaptionInMenu(FForm);
            RefreshMDIBarTab(FForm);
            if (isMaximizedMDIChild())
                if (TkxNorvane* m = mainSkinner(); m && m != this) m->UpDateFormNC();
        }
        break;
    case WM_ERASEBKGND: {
        CallOld = false;
        Message.Result = 1;
        if (isMDIForm() && !FClientInActiveDraw) break;
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        if (!isDC(Message.WParam)) break;
        if (!FSupportNCArea) Paint(dc);
        else if (!FSkinSupport) PaintBGDefault(dc);
        else if (FUseRibbon && FSD->ActivePicture(FSD->MDIBGPictureIndex)) PaintBG3(dc);
        else if (!FSD->ActivePicture(FSD->BGPictureIndex)) PaintBG(dc);
        else PaintBG2(dc);
        break;
    }
    case WM_SHOWWINDOW: ShowWindowWork(Message.WParam != 0); break;
    case WM_SETCURSOR:
        if (FSupportNCArea && FUseFormCursorInNCArea && FSkinnableForm) {
            const Word code = Message.LParamLo();
            const bool sizing = code >= HTLEFT && code <= HTBOTTOMRIGHT;
            if (!sizing && code != HTCLIENT)
                Message.LParam = MakeLParam(HTCLIENT, Message.LParamHi());
        }
        break;
    case WM_MOUSEACTIVATE:
        if (FSkinnableForm && isMDIChild() && GetMDIChildNorvaneComponent2() == this && !FFormActive) {
            FFormActive = true;
            FormChangeActive(FWindowState != wsMaximized);
        }
        break;
    case WM_GETMINMAXINFO:
        if (FSkinnableForm && Message.LParam) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(Message.LParam);
            mmi->ptMinTrackSize = {GetMinWidth(), GetMinHeight()};
            mmi->ptMaxTrackSize = {GetMaxWidth(), GetMaxHeight()};
            Message.Result = 0;
        }
        break;
    case WM_WINDOWPOSCHANGED: WindowPosChangedWork(reinterpret_cast<const WINDOWPOS*>(Message.LParam)); break;
    case WM_DISPLAYCHANGE:
        if (FSupportNCArea && FForm->BorderStyle() != bsNone &&
            (GetMaxWidth() < FForm->Width() || GetMaxHeight() < FForm->Height()))
            UpDateForm();
        break;
    case WM_NCCALCSIZE:
        if (!FSkinnableForm) break;
        CallOld = false;
        ncCalcSize(Message);
        break;
    case WM_NCHITTEST: {
        const bool fullBorder = FBorderLayer->Visible() && FBorderLayer->FData && FBorderLayer->FData->FullBorder;
        if (FSupportNCArea && fullBorder) {
            Message.Result = HTCLIENT;
            CallOld = false;
        } else if (FSupportNCArea && FSkinnableForm) {
            TPoint p = screenPoint(Message.LParam);
            HWND h = FForm->WindowHandle();
            if (!FSkinSupport && MenuItemFromPoint(h, GetMenu(h), p) >= 0) {
                Message.Result = HTMENU;
                CallOld = false;
                break;
            }
            PointToNCPoint(p);
            Message.Result = FSkinSupport ? NewNCHitTest(p) : NewDefNCHitTest(p);
            if (Message.Result == HTOBJECT && !MouseTimer->Enabled()) {
                TestActive(p.X, p.Y, true);
                MouseTimer->SetEnabled(true);
            }
            CallOld = false;
        } else if (!FSupportNCArea && FSkinSupport) {
            TPoint p = FForm->ScreenToClient(screenPoint(Message.LParam));
            if (!MouseIn) {
                MouseIn = true;
                TestActive(p.X, p.Y, true);
                MouseTimer->SetEnabled(true);
            }
            Message.Result = NewHitTest(p);
            CallOld = false;
        }
        break;
    }
    case WM_NCPAINT:
        if (!FSkinnableForm) break;
        CallOld = false;
        if (FForm->BorderStyle() != bsNone && !isMaximizedMDIChild() && FSupportNCArea) {
            if (FSkinSupport) {
                if (CanShowBorderLayer() && FSD->LayerFrame->FullBorder) Message.Result = 1;
                else if (!FStopPainting) PaintNCSkin(nullptr, false);
            } else if (!FStopPainting) {
                PaintNCDefault(nullptr, false);
            }
        }
        break;
    case WM_NCACTIVATE:
        if (!FSkinnableForm) break;
        CallOld = false;
        NCActivateWork(Message);
        break;
    case WM_SYNCPAINT:
        if (FSkinnableForm && FRollUpState && FSupportNCArea) {
            SendMessage(h, WM_NCPAINT, 0, 0);
            Message.Result = 0;
            CallOld = false;
        }
        break;
    case WM_SYSCOMMAND:
        // The system would maximise or minimise the window under the skin's
        // frame; the skinner's own states do it as the caption buttons do.
        if (FSkinnableForm && (Message.WParam & 0xFFF0) == SC_MAXIMIZE) {
            CallOld = false;
            SM_Max();
        } else if (FSkinnableForm && (Message.WParam & 0xFFF0) == SC_MINIMIZE) {
            CallOld = false;
            SM_Min();
        } else if ((Message.WParam & 0xFFF0) == SC_RESTORE && FSkinnableForm && FWindowState != wsNormal &&
                   !minimizedBySystem(FForm)) {
            CallOld = false;
            SetWindowState(wsNormal);
        } else if ((Message.WParam & 0xFFF0) == SC_RESTORE) {
            if (OnRestore) OnRestore(this);
            if (FSupportNCArea && CanShowBorderLayer() && Application()->MainFormOnTaskBar() &&
                Application()->MainForm() == FForm) {
                oldFirst();
                ShowBorderWithForm();
            }
        } else if ((Message.WParam & 0xFFF0) == SC_KEYMENU) {
            CallOld = false;
            if (!InMainMenu) {
                if (InMenu) SkinMenuClose();
                if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) bar->MenuEnter();
                else if (!ActivateMenu()) CallOld = true;
            } else {
                SkinMainMenuClose();
            }
        }
        break;
    case WM_TIMER:
        if (Message.WParam == 1) FadeInWork();
        break;
    case WM_SIZING:
        if (insideFrameLoop()) {
            SizingWork(Message);
            CallOld = false;
        }
        break;
    case WM_MOVING:
        if (FSkinnableForm && Message.LParam) {
            auto* r = reinterpret_cast<RECT*>(Message.LParam);
            if (FWindowState == wsMaximized && !isMDIChild()) {
                *r = FForm->BoundsRect();
            } else if (FMagnetic) {
                Integer x = r->Left, y = r->Top;
                const Integer w = FForm->Width(), hh = FForm->Height();
                DoMagnetic(x, y, w, hh);
                *r = Rect(x, y, x + w, y + hh);
            }
        }
        break;
    case WM_ENTERSIZEMOVE: {
        POINT p{};
        GetCursorPos(&p);
        FOnMouseDownCoord = p;
        if (FSupportNCArea && FSkinnableForm) {
            UpDateActiveObjects();
            MouseTimer->SetEnabled(false);
            ActiveObject = MouseCaptureObject = -1;
            FSizeMove = true;
            FFullDrag = GetFullDragg();
        }
        break;
    }
    case WM_EXITSIZEMOVE:
        if (FSupportNCArea && FSkinnableForm) {
            if (FSizing && (FForm->Width() != FFormWidth || FForm->Height() != FFormHeight)) {
                FFormLeft = FForm->Left();
                FFormTop = FForm->Top();
                FFormWidth = FForm->Width();
                FFormHeight = FForm->Height();
                CreateNewForm(true);
            }
            MouseTimer->SetEnabled(false);
            ActiveObject = OldActiveObject = MouseCaptureObject = -1;
            FSizeMove = FSizing = false;
            if (FSkinSupport) SendMessage(h, WM_NCPAINT, 0, 0);
            if (CanShowBorderLayer()) FBorderLayer->SetBoundsWithForm();
        }
        break;
    case WM_BEFORECHANGESKINDATA: WMBeforeChangeSkinData(Message); break;
    case WM_CHANGESKINDATA: WMChangeSkinData(Message); break;
    case WM_AFTERCHANGESKINDATA: WMAfterChangeSkinData(Message); break;
    case WM_CHANGELAYEREDBORDERS: WMChangeLayeredBorders(Message); break;
    case WM_CHANGEAEROBLUR: WMChangeAeroBlur(Message); break;
    case WM_CLOSESKINMENU: SkinMenuClose(); break;
    case WM_MDICHILDFITWORKAREA:
    case WM_MDICHILDMAXIMIZED:
    case WM_MDICHECKMAXIMIZED:
    case WM_MDICHECKSCROLLBARS:
    case WM_MDIRESTOREALL:
    case WM_MDIRESTOREALLEXCEPT:
        if (mdiMessage(Message)) CallOld = false;
        break;
    case WM_MDIQUERYMAXIMIZED:
        Message.Result = isMDIForm() && FMDIChildMaximized ? 1 : 0;
        CallOld = false;
        break;
    case WM_CHANGERESSTRDATA: CheckObjectsHint(); break;
    case WM_CHANGEFORMSKINNABLE:
        if (!FUseRibbon && FSD && reinterpret_cast<TkxSkinData*>(Message.WParam) == FSD && !isMDIChild())
            SetSkinnableForm(FSD->SkinnableForm());
        break;
    case WM_SHOWFROMTRAY:
        if (FForm->Tag() == kxTrayRestoreTag) {
            if (CanShowBorderLayer()) {
                if (TForm* main = Application()->MainForm(); main && main->HandleAllocated())
                    SetForegroundWindow(main->WindowHandle());
                CheckStayOnTopWindows();
            }
            FForm->SetTag(0);
        }
        break;
    case CM_QUERYSKINNEDFORM:
        Message.Result = FSkinnableForm || !FIsVistaOS ? KX_SKINNEDFORM_REPLY : KX_UNSKINNEDFORM_REPLY;
        CallOld = false;
        break;
    case CM_SMARTEFFECTSSTART: FSmartEffectsShow = true; break;
    case CM_SMARTEFFECTSEND:
        if (FSmartEffectsShow) {
            FSmartEffectsShow = false;
            if ((FForm->Visible() || FForm->Tag() == kxTrayRestoreTag) && CanShowBorderLayer()) {
                std::weak_ptr<bool> alive = FAlive;
                Application()->ProcessMessages();
                if (alive.expired()) break;
                FBorderLayer->FActive = true;
                FBorderLayer->ShowWithFormAnimation();
            }
        }
        break;
    case CM_SENCPAINT:
        if (!FSkinnableForm) break;
        if (isDC(Message.WParam) && FSupportNCArea && FForm->BorderStyle() != bsNone && !isMaximizedMDIChild()) {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            if (FSkinSupport) PaintNCSkin(dc, true);
            else if (!FStopPainting) PaintNCDefault(dc, true);
        }
        Message.Result = KX_PAINTREQUEST_REPLY;
        CallOld = false;
        break;
    case CM_BENCPAINT:
        if (!FSkinnableForm || Message.LParam != KX_PAINTREQUEST_TAG) break;
        if (isDC(Message.WParam) && FSupportNCArea && FForm->BorderStyle() != bsNone && !isMaximizedMDIChild()) {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            if (FSkinSupport) PaintNCSkin(dc, true);
            else if (!FStopPainting) PaintNCDefault(dc, true);
        }
        Message.Result = KX_PAINTREQUEST_TAG;
        CallOld = false;
        break;
    default: break;
    }
}

void TkxNorvane::secondSwitch(TMessage& Message) {
    const bool nc = FSupportNCArea && FSkinnableForm;
    auto mdiScrollCheck = [&] {
        if (!isMDIChild()) return;
        if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated())
            SendMessage(main->WindowHandle(), WM_MDICHECKSCROLLBARS, 0, 0);
    };
    switch (Message.Msg) {
    case WM_MOVE:
    case WM_SIZE: mdiScrollCheck(); break;
    case WM_SHOWWINDOW:
        if (Message.WParam == 0) {
            if (CanShowBorderLayer()) FBorderLayer->Hide();
        } else {
            if (FIsLayerEnabled && !FAlphaBlendAnimation && !FAlphaBlend && !CheckVista() &&
                !(FSD && FSD->AnimationForAllWindows()) &&
                (FForm->Visible() || FForm->Tag() == kxTrayRestoreTag) && CanShowBorderLayer()) {
                Application()->ProcessMessages();
                ShowBorderWithForm();
            }
            mdiScrollCheck();
        }
        break;
    case WM_NCMOUSEMOVE:
        if (nc) {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            MouseMove(p.X, p.Y);
        }
        break;
    case WM_NCLBUTTONDOWN:
        if (!nc) break;
        if (FSizeMove) {
            FSizeMove = false;
            break;
        }
        {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            TestActive(p.X, p.Y, true);
            MouseDown(p.X, p.Y, mbLeft);
            if (Message.WParam == HTCAPTION) MouseCaptureObject = -1;
        }
        break;
    case WM_NCLBUTTONUP:
        if (!nc) break;
        {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            // Caption-button commands and object events run here; what they
            // raise is the application's to report, not ours to drop.
            try {
                MouseUp(p.X, p.Y, mbLeft);
            } catch (...) {
                Application()->HandleCurrentException(this);
            }
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (!nc) break;
        {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            TestActive(p.X, p.Y, true);
            MouseDown(p.X, p.Y, mbLeft);
            MouseDBlClick();
            if (Message.WParam == HTCAPTION) {
                CaptionDoubleClick();
                MouseCaptureObject = -1;
            }
        }
        break;
    case WM_NCRBUTTONDOWN:
        if (!nc) break;
        {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            TestActive(p.X, p.Y, true);
            MouseDown(p.X, p.Y, mbRight);
            if (Message.WParam == HTCAPTION) {
                MouseCaptureObject = -1;
                if (!FDisableSystemMenu) {
                    const TPoint at = screenPoint(Message.LParam);
                    TrackSystemMenu(at.X, at.Y);
                }
            }
        }
        break;
    case WM_NCRBUTTONUP:
        if (!nc) break;
        {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            MouseUp(p.X, p.Y, mbRight);
        }
        break;
    case WM_NCRBUTTONDBLCLK:
        if (!nc) break;
        {
            TPoint p = screenPoint(Message.LParam);
            PointToNCPoint(p);
            TestActive(p.X, p.Y, true);
            MouseDown(p.X, p.Y, mbRight);
            if (Message.WParam == HTCAPTION) MouseCaptureObject = -1;
        }
        break;
    case WM_MOUSEMOVE: {
        const TPoint p = clientPoint(Message.LParam);
        if (!FSupportNCArea) MouseMove(p.X, p.Y);
        // A frame object holds the mouse: its pressed look follows the
        // pointer on and off it.
        if (nc && MouseCaptureObject != -1) {
            POINT c{};
            GetCursorPos(&c);
            TPoint f = c;
            PointToNCPoint(f);
            TestActive(f.X, f.Y, InForm(c));
            // The held object follows the pointer (a track bar's thumb, a
            // regulator), which the capture brings here as client moves.
            if (MouseCaptureObject >= 0 && size_t(MouseCaptureObject) < ObjectList.size())
                ObjectList[size_t(MouseCaptureObject)]->MouseMove(f.X, f.Y);
        }
        if (FIsDragging) {
            POINT c{};
            GetCursorPos(&c);
            if (c.X != FOldX || c.Y != FOldY) {
                Integer x = FForm->Left() + c.X - FOldX, y = FForm->Top() + c.Y - FOldY;
                if (FMagnetic) DoMagnetic(x, y, FForm->Width(), FForm->Height());
                FForm->SetBounds(x, y, FForm->Width(), FForm->Height());
                FForm->Repaint();
                FOldX = c.X;
                FOldY = c.Y;
            }
        }
        break;
    }
    case WM_LBUTTONDOWN:
        if (!FSupportNCArea) {
            POINT c{};
            GetCursorPos(&c);
            FOnMouseDownCoord = c;
            const TPoint p = clientPoint(Message.LParam);
            MouseDown(p.X, p.Y, mbLeft);
        }
        break;
    case WM_LBUTTONUP: {
        const TPoint p = FSupportNCArea ? TPoint{-1, -1} : clientPoint(Message.LParam);
        MouseUp(p.X, p.Y, mbLeft);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        const TPoint p = clientPoint(Message.LParam);
        MouseDown(p.X, p.Y, mbLeft);
        MouseDBlClick();
        CheckWindowState();
        break;
    }
    case WM_RBUTTONDOWN:
        if (!FSupportNCArea) {
            const TPoint p = clientPoint(Message.LParam);
            MouseDown(p.X, p.Y, mbRight);
        }
        break;
    case WM_RBUTTONUP: {
        const TPoint p = FSupportNCArea ? TPoint{-1, -1} : clientPoint(Message.LParam);
        MouseUp(p.X, p.Y, mbRight);
        break;
    }
    case WM_RBUTTONDBLCLK: {
        const TPoint p = clientPoint(Message.LParam);
        MouseDown(p.X, p.Y, mbRight);
        break;
    }
    default: break;
    }
}

} // namespace kx
