// The skinner's window procedure: the menu-close check every message pays
// for, then for the messages the skinner owns or watches a table of
// handlers: one before the form's previous procedure, which may keep it
// from running, and one after it (mouse and MDI after-work); and the
// application hook that holds keys while a menu is open.
#include <algorithm>
#include <unordered_map>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "menus/SkinMenuEngine.h"
#include "platform/win/OwnFrame.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Non-client messages carry signed screen coordinates, client ones the two
// words of LParam unsigned.
TPoint screenPoint(LPARAM L) { return LParamToPoint(L); }
// With an LParam of 0x0010FFFF the point is (65535, 16): a client coordinate of -1 comes out as a
// large positive number. Code that needs a true position left of or above the client area asks
// GetCursorPos instead, as wmMouseMoveAfter does for a held object.
TPoint clientPoint(LPARAM L) {
    const auto u = static_cast<uintptr_t>(L);
    return {static_cast<Integer>(u & 0xFFFF), static_cast<Integer>((u >> 16) & 0xFFFF)};
}

// Guards the cast of a WParam to a device context in wmEraseBkgnd and paintNCInto. Zero, a handle
// of another kind of object and a metafile context all give false.
bool isDC(WPARAM W) {
    const UINT t = GetObjectType(reinterpret_cast<HGDIOBJ>(W));
    return W != 0 && (t == OBJ_DC || t == OBJ_MEMDC);
}

// The application minimises its main form through the system (its window,
// or the application's own without the main form on the task bar); it comes
// back the same way, in the state the skinner had before.
bool minimizedBySystem(TForm* Form) {
    // An iconic window of the form's own settles it, whichever form this is. The handle is tested
    // first, so that the question does not create a window.
    if (Form->HandleAllocated() && IsIconic(Form->WindowHandle())) return true;
    // Without the main form on the task bar it is the application's window that becomes iconic, so
    // the main form has to ask there.
    return Application()->MainForm() == Form && !Application()->MainFormOnTaskBar() &&
           IsIconic(Application()->Handle());
}

} // namespace

// ---------------------------------------------------------------------------

void TkxNorvane::CheckMenuVisible(UINT Msg) {
    // NewWndProc comes here with each message before it looks for a route, so the message number
    // is filtered before anything else is touched.
    if (!CanMenuClose(Msg)) return;
    if (FShowObjectHint && FSkinHint) HideObjectHint();
    // Outside the main menu, or with a menu open from it, the innermost thing goes first: a
    // visible SkinMenu, else the open menu, else an MDI form passes the question to its active
    // child. The test against this keeps the recursion from calling itself for ever. In the main
    // menu with nothing open, the else branch has just the bar's own mode to end.
    if (!FMenus.InMainMenu() || FMenus.MenuOpen()) {
        // A child's skinner still being made, whose window the main form
        // hears re-created, has no engine yet.
        if (SkinMenu && SkinMenu->Visible) SkinMenu->Hide();
        else if (FMenus.MenuOpen()) SkinMenuClose();
        else if (isMDIForm() && FForm->Visible())
            if (TkxNorvane* child = GetMDIChildNorvaneComponent2(); child && child != this)
                child->CheckMenuVisible(Msg);
    } else {
        SkinMainMenuClose();
    }
    // Reached whichever branch ran, also when there was no menu to close.
    CancelMessageToControls();
}

// Tells the controls of a visible MDI form to drop what they have open or captured. Other forms
// leave at the first test.
void TkxNorvane::CancelMessageToControls() {
    if (!isMDIForm() || !FForm->Visible() || !stateEmpty()) return;
    // The skinned edits stand above the form skinner: their entry in the
    // skin walk's table names them.
    const TkxSkinWalkHook& edits = SkinWalkClass(kxwcCustomEdit);
    // The walk goes over the components the form owns, not over its child windows, so a control
    // deep inside a panel is found too. The count is read again on each pass, because a control
    // answering the message may change the list.
    for (Integer i = 0; i < FForm->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(FForm->Components(i));
        if (!c || !c->Visible() || !c->Enabled()) continue;
        if (dynamic_cast<TkxSkinControl*>(c) || dynamic_cast<TFrame*>(c) || (edits.Is && edits.Is(c)))
            c->Perform(CM_CANCELMODE, 0, 0);
    }
}

// The application's message event while a skinner holds it. Its type tells
// the skinner whether the event in place is still its own; a handler put in
// after it may keep a copy, which then only passes on to the previous one.
struct TkxNorvane::TAppHook {
    // Null once UnHookApp has run; a copy of the handler that outlives the hook then falls back to
    // Previous.
    TkxNorvane* Skinner = nullptr;
    // The handler found in place by HookApp. It is kept here as well as in OldAppMessage, since a
    // surviving copy can no longer reach the skinner's fields.
    TMessageEvent Previous;
};

namespace {
// The callable stored in OnMessage. It shares the hook rather than pointing at the skinner, so
// copies of it stay valid after the skinner has let go.
struct TAppHookCall {
    std::shared_ptr<TkxNorvane::TAppHook> Hook;
    void operator()(MSG& Msg, bool& Handled) const {
        // If the call leads to UnHookApp, the assignment to OnMessage destroys this callable and
        // its Hook while it is still running. The local copy keeps the hook alive until the call
        // returns.
        std::shared_ptr<TkxNorvane::TAppHook> h = Hook;
        if (h->Skinner) h->Skinner->NewAppMessage(Msg, Handled);
        else if (h->Previous) h->Previous(Msg, Handled);
    }
};
} // namespace

void TkxNorvane::HookApp() {
    // A second hooking would save the skinner's own handler as the previous one, and an unhandled
    // message would then be passed round in a circle.
    if (FInAppHook) return;
    FAppHook = std::make_shared<TAppHook>();
    FAppHook->Skinner = this;
    // Read before OnMessage is replaced below. While the hook is live NewAppMessage passes on
    // through OldAppMessage; afterwards the surviving copies use Previous.
    FAppHook->Previous = Application()->OnMessage;
    OldAppMessage = FAppHook->Previous;
    Application()->OnMessage = TAppHookCall{FAppHook};
    FInAppHook = true;
}

void TkxNorvane::UnHookApp() {
    if (!FInAppHook) return;
    FInAppHook = false;
    // Gives null when the handler in place is of another type, that is, when someone has put their
    // own in since.
    const TAppHookCall* current = Application()->OnMessage.target<TAppHookCall>();
    // The previous handler goes back only if the event still holds this very hook. Otherwise the
    // newer handler stays, and a copy of ours inside it reaches the previous handler through the
    // hook. The assignment ends the life of what current points to, so current must not be used
    // below.
    if (current && current->Hook == FAppHook) Application()->OnMessage = std::move(OldAppMessage);
    // Must come before the reset: other owners may still hold the hook, and they have to find no
    // skinner in it.
    FAppHook->Skinner = nullptr;
    FAppHook.reset();
    // Also covers the case where the handler was moved out above, which leaves the field in an
    // unspecified state.
    OldAppMessage = nullptr;
}

// Key presses and wheel turns end here and the previous handler does not see them; other messages,
// WM_KEYUP and WM_SYSKEYDOWN among them, go on to it.
void TkxNorvane::NewAppMessage(MSG& Msg, bool& Handled) {
    if (Msg.message == WM_KEYDOWN) {
        FormKeyDown(static_cast<Word>(Msg.wParam), Msg.lParam);
        // Besides Handled, the message itself is emptied, so that whoever still dispatches it
        // delivers nothing to a control.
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
    // The weak pointer lives on the stack and can be asked after the skinner is gone, when no
    // field may be read any more.
    const std::weak_ptr<bool> alive = FAlive;
    CheckMenuVisible(Message.Msg);
    // The route lies in a static table, so the pointer stays good across all three steps.
    const TMessageRoute* route = routeOf(Message.Msg);
    bool callOld = true;
    if (route && route->Before) (this->*route->Before)(Message, callOld);
    if (alive.expired()) return;
    // A Before handler that has already called the previous procedure clears callOld, which keeps
    // the message from reaching it twice.
    if (callOld) CallOldWindowProc(Message);
    if (alive.expired()) return;
    // Runs whether or not callOld was cleared: for WM_SIZE, wmSize may have done the whole message
    // itself and wmMoveOrSizeAfter still follows.
    if (route && route->After) (this->*route->After)(Message);
}

// Turns the proposed window rectangle into the client rectangle, in place. With WParam set it is
// the first rectangle of the parameter block, otherwise LParam points straight at it.
void TkxNorvane::ncCalcSize(TMessage& Message) {
    if (!Message.LParam) return;
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    // Leaving the rectangle as it came makes the whole window client area: these forms have no
    // skinned frame to make room for.
    if (!FSupportNCArea || FForm->BorderStyle() == bsNone || isMaximizedMDIChild()) return;
    if (CanNCSupport()) {
        CalcRects();
        // A full layered border draws the frame in a window of its own, so here too the client
        // area keeps the whole window.
        if (CanShowBorderLayer() && FSD->LayerFrame->FullBorder) {
            Message.Result = 1;
            return;
        }
        // ClRect lies inside the skin picture, so the margins are its distances from the picture's
        // edges. With a picture 200 wide and ClRect from 5 to 190, the left margin is 5 and the
        // right one 10: a window from 100 to 500 gets a client area from 105 to 490.
        const TRect& cl = FSD->ClRect;
        r->Left += cl.Left;
        r->Top += cl.Top;
        r->Right -= FSD->FPicture->Width() - cl.Right;
        r->Bottom -= FSD->FPicture->Height() - cl.Bottom;
    } else {
        // The default frame is 3 pixels wide with the caption above the client area: a window top
        // of 100 and a caption height of 20 give a client top of 123.
        r->Left += 3;
        r->Top += GetDefCaptionHeight() + 3;
        // The form's own menu bar, when it has one, lies beneath the caption.
        if (GetMenu(FForm->WindowHandle())) r->Top += GetSystemMetrics(SM_CYMENU);
        r->Right -= 3;
        r->Bottom -= 3;
    }
    // A window smaller than its frame would come out inside out. A left of 105 and a right of 98
    // become an empty width at 105.
    r->Right = std::max(r->Right, r->Left);
    r->Bottom = std::max(r->Bottom, r->Top);
}

// Does the whole of WM_SIZE outside the frame loop, the call of the previous procedure included,
// which is why wmSize clears CallOld after it.
void TkxNorvane::sizeWork(TMessage& Message) {
    auto ownWork = [&] {
        // From here on the cached size matches the window, so windowSizeIsNotCached turns false
        // and wmNCPaint may draw again.
        FFrameAwaitsSize = false;
        FFormWidth = FForm->Width();
        FFormHeight = FForm->Height();
        HMagnetized = VMagnetized = HMagnetized2 = VMagnetized2 = false;
        ResizeWork();
    };
    // FBorderLayerChangeSize swaps the order of the two steps; on either path the previous
    // procedure is called exactly once.
    if (!FBorderLayerChangeSize) {
        CallOldWindowProc(Message);
        ownWork();
    } else {
        ownWork();
        CallOldWindowProc(Message);
    }
    // wmNCPaint put a frame off because the size was not yet cached. It is asked for now, after
    // ownWork, or the frame would stay undrawn.
    if (FFrameSkipped) {
        FFrameSkipped = false;
        SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
    }
    const bool hasLogo = !FLogoBitMap->Empty();
    // With partial transparency in force, the frame and then the client area are drawn again at
    // the new size.
    if (FAlphaBlend && FAlphaBlendValue != 255 && FIsLayerEnabled && FSupportNCArea) {
        SendMessage(FForm->WindowHandle(), WM_NCPAINT, 0, 0);
        FForm->Repaint();
    }
    if (FSupportNCArea && hasLogo && !isMDIForm()) FForm->Repaint();
}

// ---------------------------------------------------------------------------
// The messages the skinner owns or watches, each with its work before the
// form's previous procedure (which may keep that procedure from running)
// and its work after it.

const TkxNorvane::TMessageRoute* TkxNorvane::routeOf(UINT Msg) {
    // Built on the first call and shared by all skinners. Each entry names the Before handler,
    // then the After handler, and null means there is no work on that side. A message must appear
    // once: the map would keep the first of two entries and drop the other without a word.
    static const std::unordered_map<UINT, TMessageRoute> routes = {
        {WM_DESTROY, {&TkxNorvane::wmDestroy, nullptr}},
        {WM_SIZE, {&TkxNorvane::wmSize, &TkxNorvane::wmMoveOrSizeAfter}},
        {WM_ACTIVATE, {&TkxNorvane::wmActivate, nullptr}},
        {WM_SETTEXT, {&TkxNorvane::wmSetText, nullptr}},
        {WM_ERASEBKGND, {&TkxNorvane::wmEraseBkgnd, nullptr}},
        {WM_SHOWWINDOW, {&TkxNorvane::wmShowWindow, &TkxNorvane::wmShowWindowAfter}},
        {WM_SETCURSOR, {&TkxNorvane::wmSetCursor, nullptr}},
        {WM_MOUSEACTIVATE, {&TkxNorvane::wmMouseActivate, nullptr}},
        {WM_GETMINMAXINFO, {&TkxNorvane::wmGetMinMaxInfo, nullptr}},
        {WM_WINDOWPOSCHANGING, {nullptr, &TkxNorvane::wmWindowPosChangingAfter}},
        {WM_WINDOWPOSCHANGED, {&TkxNorvane::wmWindowPosChanged, nullptr}},
        {WM_DISPLAYCHANGE, {&TkxNorvane::wmDisplayChange, nullptr}},
        {WM_NCCALCSIZE, {&TkxNorvane::wmNCCalcSize, nullptr}},
        {WM_NCHITTEST, {&TkxNorvane::wmNCHitTest, nullptr}},
        {WM_NCPAINT, {&TkxNorvane::wmNCPaint, nullptr}},
        {WM_NCACTIVATE, {&TkxNorvane::wmNCActivate, nullptr}},
        {WM_SYNCPAINT, {&TkxNorvane::wmSyncPaint, nullptr}},
        {WM_SYSCOMMAND, {&TkxNorvane::wmSysCommand, nullptr}},
        {WM_TIMER, {&TkxNorvane::wmTimer, nullptr}},
        {WM_SIZING, {&TkxNorvane::wmSizing, nullptr}},
        {WM_MOVING, {&TkxNorvane::wmMoving, nullptr}},
        {WM_ENTERSIZEMOVE, {&TkxNorvane::wmEnterSizeMove, nullptr}},
        {WM_EXITSIZEMOVE, {&TkxNorvane::wmExitSizeMove, nullptr}},
        {WM_BEFORECHANGESKINDATA, {&TkxNorvane::withMessage<&TkxNorvane::WMBeforeChangeSkinData>, nullptr}},
        {WM_CHANGESKINDATA, {&TkxNorvane::withMessage<&TkxNorvane::WMChangeSkinData>, nullptr}},
        {WM_AFTERCHANGESKINDATA, {&TkxNorvane::withMessage<&TkxNorvane::WMAfterChangeSkinData>, nullptr}},
        {WM_CHANGELAYEREDBORDERS, {&TkxNorvane::withMessage<&TkxNorvane::WMChangeLayeredBorders>, nullptr}},
        {WM_CHANGEAEROBLUR, {&TkxNorvane::withMessage<&TkxNorvane::WMChangeAeroBlur>, nullptr}},
        {WM_CLOSESKINMENU, {&TkxNorvane::withoutMessage<&TkxNorvane::SkinMenuClose>, nullptr}},
        {WM_SKINDATAFREED, {&TkxNorvane::skinDataFreed, nullptr}},
        {WM_MDICHILDFITWORKAREA, {&TkxNorvane::wmMDIChildMessage, nullptr}},
        {WM_MDICHILDMAXIMIZED, {&TkxNorvane::wmMDIChildMessage, nullptr}},
        {WM_MDICHECKMAXIMIZED, {&TkxNorvane::wmMDIChildMessage, nullptr}},
        {WM_MDICHECKSCROLLBARS, {&TkxNorvane::wmMDIChildMessage, nullptr}},
        {WM_MDIRESTOREALL, {&TkxNorvane::wmMDIChildMessage, nullptr}},
        {WM_MDIRESTOREALLEXCEPT, {&TkxNorvane::wmMDIChildMessage, nullptr}},
        {WM_MDIQUERYMAXIMIZED, {&TkxNorvane::wmMDIQueryMaximized, nullptr}},
        {WM_CHANGERESSTRDATA, {&TkxNorvane::withoutMessage<&TkxNorvane::CheckObjectsHint>, nullptr}},
        {WM_CHANGEFORMSKINNABLE, {&TkxNorvane::wmChangeFormSkinnable, nullptr}},
        {WM_SHOWFROMTRAY, {&TkxNorvane::wmShowFromTray, nullptr}},
        {CM_QUERYSKINNEDFORM, {&TkxNorvane::cmQuerySkinnedForm, nullptr}},
        {CM_SMARTEFFECTSSTART, {&TkxNorvane::cmSmartEffectsStart, nullptr}},
        {CM_SMARTEFFECTSEND, {&TkxNorvane::cmSmartEffectsEnd, nullptr}},
        {CM_SENCPAINT, {&TkxNorvane::cmSENCPaint, nullptr}},
        {CM_BENCPAINT, {&TkxNorvane::cmBENCPaint, nullptr}},
        {WM_MOVE, {nullptr, &TkxNorvane::wmMoveOrSizeAfter}},
        {WM_NCMOUSEMOVE, {nullptr, &TkxNorvane::wmNCMouseMoveAfter}},
        {WM_NCLBUTTONDOWN, {nullptr, &TkxNorvane::wmNCLButtonDownAfter}},
        {WM_NCLBUTTONUP, {nullptr, &TkxNorvane::wmNCLButtonUpAfter}},
        {WM_NCLBUTTONDBLCLK, {nullptr, &TkxNorvane::wmNCLButtonDblClkAfter}},
        {WM_NCRBUTTONDOWN, {nullptr, &TkxNorvane::wmNCRButtonDownAfter}},
        {WM_NCRBUTTONUP, {nullptr, &TkxNorvane::wmNCRButtonUpAfter}},
        {WM_NCRBUTTONDBLCLK, {nullptr, &TkxNorvane::wmNCRButtonDblClkAfter}},
        {WM_MOUSEMOVE, {nullptr, &TkxNorvane::wmMouseMoveAfter}},
        {WM_LBUTTONDOWN, {nullptr, &TkxNorvane::wmLButtonDownAfter}},
        {WM_LBUTTONUP, {nullptr, &TkxNorvane::wmLButtonUpAfter}},
        {WM_LBUTTONDBLCLK, {nullptr, &TkxNorvane::wmLButtonDblClkAfter}},
        {WM_RBUTTONDOWN, {nullptr, &TkxNorvane::wmRButtonDownAfter}},
        {WM_RBUTTONUP, {nullptr, &TkxNorvane::wmRButtonUpAfter}},
        {WM_RBUTTONDBLCLK, {nullptr, &TkxNorvane::wmRButtonDblClkAfter}},
    };
    const auto it = routes.find(Msg);
    // Null sends the message straight to the previous procedure.
    return it == routes.end() ? nullptr : &it->second;
}

// For handlers whose own work has to see the result of the previous procedure. Clearing the flag
// keeps NewWndProc from calling it again.
void TkxNorvane::callOldFirst(TMessage& Message, bool& CallOld) {
    CallOldWindowProc(Message);
    CallOld = false;
}

void TkxNorvane::mdiScrollCheck() {
    if (!isMDIChild()) return;
    // The main form is asked only while it has a window, since this can run as the application
    // closes down.
    if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated())
        SendMessage(main->WindowHandle(), WM_MDICHECKSCROLLBARS, 0, 0);
}

void TkxNorvane::wmDestroy(TMessage&, bool&) {
    // Read at the start, because the last message below names this window to the main form.
    HWND h = FForm->WindowHandle();
    // No timer may fire into a form whose window is going.
    MorphTimer->SetEnabled(false);
    MouseTimer->SetEnabled(false);
    AnimateTimer->SetEnabled(false);
    if (isMDIChild()) {
        // The child's state is cleared before the main form is told to check for maximised
        // children and its menu and bar are brought up to date.
        FStates.Reset();
        if (TForm* main = Application()->MainForm(); main && main != FForm && main->HandleAllocated()) {
            SendMessage(main->WindowHandle(), WM_MDICHECKMAXIMIZED, 0, 0);
            CheckMDIMainMenu();
            CheckMDIBar();
            // Unlike mdiScrollCheck, which sends 0, this names the window being destroyed. CallOld
            // stays set, so the previous procedure still does its own teardown.
            SendMessage(main->WindowHandle(), WM_MDICHECKSCROLLBARS, reinterpret_cast<WPARAM>(h), 0);
        }
    }
}

void TkxNorvane::wmSize(TMessage& Message, bool& CallOld) {
    // Inside the frame loop only the repaints are done and the previous procedure runs afterwards
    // as usual; the full work waits for the loop's end or a later WM_SIZE.
    if (insideFrameLoop()) {
        // A stretched background that is due waits until the cached size agrees with the window,
        // or it would be stretched to the old one.
        if (FStretchDue && !windowSizeIsNotCached()) repaintStretchedBackground();
        if (FSupportNCArea && !FLogoBitMap->Empty() && !isMDIForm()) FForm->Repaint();
    } else {
        sizeWork(Message);
        CallOld = false;
    }
}

void TkxNorvane::wmActivate(TMessage& Message, bool& CallOld) {
    HWND h = FForm->WindowHandle();
    if (!FSkinnableForm) return;
    // A drag begun in wmMouseMoveAfter's terms does not survive a change of activation.
    FIsDragging = false;
    callOldFirst(Message, CallOld);
    // A maximised MDI child draws no frame of its own, so it is spared the frame work below.
    if (isMaximizedMDIChild()) {
        FormChangeActive(false);
    } else {
        if (FSupportNCArea) {
            // The point (-1, -1) stands for no position on the form; the objects are brought up to
            // date before the frame is drawn.
            TestActive(-1, -1, false);
            UpDateActiveObjects();
            SendMessage(h, WM_NCPAINT, 0, 0);
        }
        FormChangeActive(true);
        if (!FSupportNCArea) FForm->Repaint();
    }
}

void TkxNorvane::wmSetText(TMessage& Message, bool& CallOld) {
    HWND h = FForm->WindowHandle();
    if (!FSkinnableForm) return;
    // The new text has to be stored first, since the caption is drawn again from it below.
    callOldFirst(Message, CallOld);
    if (FForm->BorderStyle() != bsNone && !isMaximizedMDIChild()) {
        if (!FSkinSupport) SendMessage(h, WM_NCPAINT, 0, 0);
        else if (FSupportNCArea) UpDateFormNC();
        else SetDefaultCaptionText();
    }
    // A child's text also shows in the main form's menu and bar, and while it is maximised in the
    // main form's caption, so that frame is drawn again as well.
    if (isMDIChild()) {
        UpDateChildCaptionInMenu(FForm);
        RefreshMDIBarTab(FForm);
        if (isMaximizedMDIChild())
            if (TkxNorvane* m = mainSkinner(); m && m != this) m->UpDateFormNC();
    }
}

void TkxNorvane::wmEraseBkgnd(TMessage& Message, bool& CallOld) {
    // The message is answered as erased even where nothing is painted below, so the system does
    // not fill the background in between.
    CallOld = false;
    Message.Result = 1;
    if (isMDIForm() && !FClientInActiveDraw) return;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!isDC(Message.WParam)) return;
    // The first case that fits wins: no skinned frame, then no skin, then the ribbon with an MDI
    // picture, then a skin without a background picture, and last one with it.
    if (!FSupportNCArea) Paint(dc);
    else if (!FSkinSupport) PaintBGDefault(dc);
    else if (FUseRibbon && FSD->ActivePicture(FSD->MDIBGPictureIndex)) PaintBG3(dc);
    else if (!FSD->ActivePicture(FSD->BGPictureIndex)) PaintBG(dc);
    else PaintBG2(dc);
}

void TkxNorvane::wmShowWindow(TMessage& Message, bool&) {
    ShowWindowWork(Message.WParam != 0);
}

void TkxNorvane::wmSetCursor(TMessage& Message, bool&) {
    if (FSupportNCArea && FUseFormCursorInNCArea && FSkinnableForm) {
        // The low word is the hit-test code. The sizing codes run without a gap from HTLEFT to
        // HTBOTTOMRIGHT and keep their arrows. Other codes, such as HTCAPTION, are rewritten to
        // HTCLIENT, and the previous procedure, which gets this same message next, then chooses
        // the cursor as for the client area.
        const Word code = Message.LParamLo();
        const bool sizing = code >= HTLEFT && code <= HTBOTTOMRIGHT;
        if (!sizing && code != HTCLIENT)
            Message.LParam = MakeLParam(HTCLIENT, Message.LParamHi());
    }
}

void TkxNorvane::wmMouseActivate(TMessage&, bool&) {
    // Covers a click in the child that is already the active one but has not yet been marked so;
    // FFormActive keeps the work from being repeated on further clicks.
    if (FSkinnableForm && isMDIChild() && GetMDIChildNorvaneComponent2() == this && !FFormActive) {
        FFormActive = true;
        FormChangeActive(FWindowState() != wsMaximized);
    }
}

void TkxNorvane::wmGetMinMaxInfo(TMessage& Message, bool&) {
    if (FSkinnableForm && Message.LParam) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        // Only the tracking limits are set. The previous procedure runs after this and can still
        // change them.
        mmi->ptMinTrackSize = {GetMinWidth(), GetMinHeight()};
        mmi->ptMaxTrackSize = {GetMaxWidth(), GetMaxHeight()};
        Message.Result = 0;
    }
}

void TkxNorvane::wmWindowPosChanged(TMessage& Message, bool&) {
    WindowPosChangedWork(reinterpret_cast<const WINDOWPOS*>(Message.LParam));
}

void TkxNorvane::wmDisplayChange(TMessage&, bool&) {
    // Rebuilds the form only if it no longer fits: at a largest width of 1280 a form 1600 wide is
    // updated, one 1200 wide is left alone.
    if (FSupportNCArea && FForm->BorderStyle() != bsNone &&
        (GetMaxWidth() < FForm->Width() || GetMaxHeight() < FForm->Height()))
        UpDateForm();
}

// The window's own size: the form's bounds follow it only at WM_WINDOWPOSCHANGED.
bool TkxNorvane::windowSizeIsNotCached() const {
    RECT r{};
    // On failure the size counts as cached, so callers paint at once instead of waiting for a size
    // that may not come.
    if (!GetWindowRect(FForm->WindowHandle(), &r)) return false;
    return RectWidth(r) != FFormWidth || RectHeight(r) != FFormHeight;
}

void TkxNorvane::wmNCCalcSize(TMessage& Message, bool& CallOld) {
    if (Message.WParam) {
        // The first rectangle is the new window, the second the old one. From 400 by 300 to 420 by
        // 300 sets the flag, a plain move does not. The comparison must come before ncCalcSize,
        // which overwrites the first rectangle; ownWork in sizeWork clears the flag.
        const auto* p = reinterpret_cast<const NCCALCSIZE_PARAMS*>(Message.LParam);
        if (p && (RectWidth(p->rgrc[0]) != RectWidth(p->rgrc[1]) || RectHeight(p->rgrc[0]) != RectHeight(p->rgrc[1])))
            FFrameAwaitsSize = true;
    }
    // Every frame change passes here: the desktop learns whether the skin
    // draws this form's frame, so that it gives the form none of its own.
    if (HWND h = FForm->WindowHandle()) {
        if (FSupportNCArea && FSkinnableForm && FSkinSupport) SetProp(h, kOwnFrameProp, reinterpret_cast<HANDLE>(1));
        else RemoveProp(h, kOwnFrameProp);
    }
    // The property above is brought up to date first, so a form that has just lost its skin is not
    // left marked.
    if (!FSkinnableForm) return;
    CallOld = false;
    ncCalcSize(Message);
}

void TkxNorvane::wmNCHitTest(TMessage& Message, bool& CallOld) {
    const bool fullBorder = FBorderLayer->Visible() && FBorderLayer->FData && FBorderLayer->FData->FullBorder;
    // A full layered border has the frame in its own window, so all of this window counts as
    // client area.
    if (FSupportNCArea && fullBorder) {
        Message.Result = HTCLIENT;
        CallOld = false;
    } else if (FSupportNCArea && FSkinnableForm) {
        TPoint p = screenPoint(Message.LParam);
        HWND h = FForm->WindowHandle();
        // Takes the point in screen coordinates, so it must come before PointToNCPoint changes p.
        // A negative answer means that no menu item lies there.
        if (!FSkinSupport && MenuItemFromPoint(h, GetMenu(h), p) >= 0) {
            Message.Result = HTMENU;
            CallOld = false;
            return;
        }
        PointToNCPoint(p);
        Message.Result = FSkinSupport ? NewNCHitTest(p) : NewDefNCHitTest(p);
        // A running timer means the pointer was already on an object, so the hot object is set and
        // the timer started just on the way in.
        if (Message.Result == HTOBJECT && !MouseTimer->Enabled()) {
            TestActive(p.X, p.Y, true);
            MouseTimer->SetEnabled(true);
        }
        CallOld = false;
    } else if (!FSupportNCArea && FSkinSupport) {
        // Without a skinned frame the objects lie in the client area, hence client coordinates.
        // MouseIn makes the entry work run once per visit.
        TPoint p = FForm->ScreenToClient(screenPoint(Message.LParam));
        if (!MouseIn) {
            MouseIn = true;
            TestActive(p.X, p.Y, true);
            MouseTimer->SetEnabled(true);
        }
        Message.Result = NewHitTest(p);
        CallOld = false;
    }
}

void TkxNorvane::wmNCPaint(TMessage& Message, bool& CallOld) {
    if (!FSkinnableForm) return;
    // The system must not draw its own frame, even where the cases below draw nothing.
    CallOld = false;
    // A hidden window shows nothing of a frame drawn now, and the show that
    // makes it visible asks for the whole frame again: the form's show,
    // activation and teardown ask for it several times while it is hidden.
    if (!(GetWindowLong(FForm->WindowHandle(), GWL_STYLE) & WS_VISIBLE)) return;
    if (FForm->BorderStyle() != bsNone && !isMaximizedMDIChild() && FSupportNCArea) {
        if (FSkinSupport) {
            // Order matters: a full layered border needs no frame here; a window whose new size is
            // not cached yet has its frame put off, and sizeWork sends the message again;
            // otherwise the frame is drawn now.
            if (CanShowBorderLayer() && FSD->LayerFrame->FullBorder) Message.Result = 1;
            else if (FFrameAwaitsSize && windowSizeIsNotCached()) FFrameSkipped = true;
            else if (!FStopPainting) PaintNCSkin(nullptr, false);
        } else if (!FStopPainting) {
            PaintNCDefault(nullptr, false);
        }
    }
}

void TkxNorvane::wmNCActivate(TMessage& Message, bool& CallOld) {
    if (!FSkinnableForm) return;
    CallOld = false;
    NCActivateWork(Message);
}

void TkxNorvane::wmSyncPaint(TMessage& Message, bool& CallOld) {
    HWND h = FForm->WindowHandle();
    // A rolled-up form has its frame drawn through WM_NCPAINT, and the previous procedure is left
    // out.
    if (FSkinnableForm && FRollUpState() && FSupportNCArea) {
        SendMessage(h, WM_NCPAINT, 0, 0);
        Message.Result = 0;
        CallOld = false;
    }
}

// The low four bits of WParam are used by the system itself and have to be masked off: a double
// click on the caption sends 0xF032, which becomes 0xF030, SC_MAXIMIZE.
void TkxNorvane::wmSysCommand(TMessage& Message, bool& CallOld) {
    // The system would maximise or minimise the window under the skin's
    // frame; the skinner's own states do it as the caption buttons do.
    if (FSkinnableForm && (Message.WParam & 0xFFF0) == SC_MAXIMIZE) {
        CallOld = false;
        SM_Max();
    } else if (FSkinnableForm && (Message.WParam & 0xFFF0) == SC_MINIMIZE) {
        CallOld = false;
        SM_Min();
    } else if ((Message.WParam & 0xFFF0) == SC_RESTORE && FSkinnableForm && FWindowState() != wsNormal &&
               !minimizedBySystem(FForm)) {
        // The state was set by the skinner and the system knows nothing of it, so the skinner
        // takes it back. A form minimised by the system goes on to the next branch.
        CallOld = false;
        SetWindowState(wsNormal);
    } else if ((Message.WParam & 0xFFF0) == SC_RESTORE) {
        if (OnRestore) OnRestore(this);
        if (FSupportNCArea && CanShowBorderLayer() && Application()->MainFormOnTaskBar() &&
            Application()->MainForm() == FForm) {
            // The window has to be restored before the border is shown around it.
            callOldFirst(Message, CallOld);
            ShowBorderWithForm();
        }
    } else if ((Message.WParam & 0xFFF0) == SC_KEYMENU) {
        CallOld = false;
        // The menu key works as a switch: it enters the main menu, or leaves it when already
        // there.
        if (!FMenus.InMainMenu()) {
            if (FMenus.MenuOpen()) SkinMenuClose();
            // A skinned bar comes first, then ActivateMenu. If neither takes the key, CallOld is
            // set again and the system handles it.
            if (TkxSkinMainMenuBar* bar = SkinMainMenuBar()) bar->MenuEnter();
            else if (!ActivateMenu()) CallOld = true;
        } else {
            SkinMainMenuClose();
        }
    }
}

void TkxNorvane::wmTimer(TMessage& Message, bool&) {
    // Other timer numbers are not the skinner's. The previous procedure gets the message in either
    // case.
    if (Message.WParam == 1) FadeInWork();
}

void TkxNorvane::wmSizing(TMessage& Message, bool& CallOld) {
    if (insideFrameLoop()) {
        SizingWork(Message);
        CallOld = false;
    }
}

void TkxNorvane::wmMoving(TMessage& Message, bool&) {
    if (FSkinnableForm && Message.LParam) {
        auto* r = reinterpret_cast<RECT*>(Message.LParam);
        // The system moves the window to whatever the rectangle holds, so writing the present
        // bounds back keeps a maximised form in its place.
        if (FWindowState() == wsMaximized && !isMDIChild()) {
            *r = FForm->BoundsRect();
        } else if (FMagnetic) {
            // DoMagnetic may change x and y; the rectangle is then built again from the form's own
            // size. If x goes from 6 to 0 at a width of 400, the edges are 0 and 400, so snapping
            // does not resize the form.
            Integer x = r->Left, y = r->Top;
            const Integer w = FForm->Width(), hh = FForm->Height();
            DoMagnetic(x, y, w, hh);
            *r = Rect(x, y, x + w, y + hh);
        }
    }
}

void TkxNorvane::wmEnterSizeMove(TMessage&, bool&) {
    POINT p{};
    GetCursorPos(&p);
    FOnMouseDownCoord = p;
    if (FSupportNCArea && FSkinnableForm) {
        UpDateActiveObjects();
        MouseTimer->SetEnabled(false);
        // -1 means no object. The frame's objects let go of the mouse while the system's loop has
        // it.
        ObjectHost.Hot = ObjectHost.Captured = -1;
        FSizeMove = true;
        FFullDrag = GetFullDragg();
    }
}

void TkxNorvane::wmExitSizeMove(TMessage&, bool&) {
    HWND h = FForm->WindowHandle();
    if (FSupportNCArea && FSkinnableForm) {
        // wmSize skips sizeWork inside the frame loop, so the cached size can lag behind the
        // window. It is caught up here before the form is built anew.
        if (FSizing && (FForm->Width() != FFormWidth || FForm->Height() != FFormHeight)) {
            FFormLeft = FForm->Left();
            FFormTop = FForm->Top();
            FFormWidth = FForm->Width();
            FFormHeight = FForm->Height();
            CreateNewForm(true);
        }
        // Comes after the size has been cached, for the same reason as in wmSize.
        if (FStretchDue) repaintStretchedBackground();
        MouseTimer->SetEnabled(false);
        ObjectHost.Reset();
        FSizeMove = FSizing = false;
        if (FSkinSupport) SendMessage(h, WM_NCPAINT, 0, 0);
        // The layered border is a window of its own and is placed around the final bounds.
        if (CanShowBorderLayer()) FBorderLayer->SetBoundsWithForm();
    }
}

void TkxNorvane::wmMDIChildMessage(TMessage& Message, bool& CallOld) {
    // A message that mdiMessage does not take goes on to the previous procedure.
    if (mdiMessage(Message)) CallOld = false;
}

void TkxNorvane::wmMDIQueryMaximized(TMessage& Message, bool& CallOld) {
    Message.Result = isMDIForm() && FMDI.ChildMaximized() ? 1 : 0;
    CallOld = false;
}

void TkxNorvane::wmChangeFormSkinnable(TMessage& Message, bool&) {
    // WParam names the skin that changed; a form using another one ignores the message, as do MDI
    // children and ribbon forms.
    if (!FUseRibbon && FSD && reinterpret_cast<TkxSkinData*>(Message.WParam) == FSD && !isMDIChild())
        SetSkinnableForm(FSD->SkinnableForm());
}

void TkxNorvane::skinDataFreed(TMessage&, bool& CallOld) {
    CallOld = false;
    // A skin linked since has re-skinned the form already.
    if (!FSD) ChangeSkinData();
}

void TkxNorvane::wmShowFromTray(TMessage&, bool&) {
    if (FForm->Tag() == kxTrayRestoreTag) {
        if (CanShowBorderLayer()) {
            if (TForm* main = Application()->MainForm(); main && main->HandleAllocated())
                SetForegroundWindow(main->WindowHandle());
            CheckStayOnTopWindows();
        }
        // The tag marks one return from the tray and is cleared once used.
        FForm->SetTag(0);
    }
}

void TkxNorvane::cmQuerySkinnedForm(TMessage& Message, bool& CallOld) {
    // The unskinned reply needs both a form that is not skinnable and FIsVistaOS set; with
    // FIsVistaOS clear the form reports itself as skinned either way.
    Message.Result = FSkinnableForm || !FIsVistaOS ? KX_SKINNEDFORM_REPLY : KX_UNSKINNEDFORM_REPLY;
    CallOld = false;
}

void TkxNorvane::cmSmartEffectsStart(TMessage&, bool&) {
    FSmartEffectsShow = true;
}

void TkxNorvane::cmSmartEffectsEnd(TMessage&, bool&) {
    // An end without a start does nothing, so the border is not shown a second time.
    if (FSmartEffectsShow) {
        FSmartEffectsShow = false;
        if ((FForm->Visible() || FForm->Tag() == kxTrayRestoreTag) && CanShowBorderLayer()) {
            // Queued messages run in ProcessMessages and may close the form, so no field is read
            // after it until this has been asked.
            std::weak_ptr<bool> alive = FAlive;
            Application()->ProcessMessages();
            if (alive.expired()) return;
            FBorderLayer->FActive = true;
            FBorderLayer->ShowWithFormAnimation();
        }
    }
}

// A frame painted into another's device context (a copy of the form).
void TkxNorvane::paintNCInto(WPARAM W) {
    // A WParam that is no device context is passed over quietly; both callers still send their
    // reply.
    if (isDC(W) && FSupportNCArea && FForm->BorderStyle() != bsNone && !isMaximizedMDIChild()) {
        HDC dc = reinterpret_cast<HDC>(W);
        if (FSkinSupport) PaintNCSkin(dc, true);
        else if (!FStopPainting) PaintNCDefault(dc, true);
    }
}

void TkxNorvane::cmSENCPaint(TMessage& Message, bool& CallOld) {
    if (!FSkinnableForm) return;
    paintNCInto(Message.WParam);
    Message.Result = KX_PAINTREQUEST_REPLY;
    CallOld = false;
}

void TkxNorvane::cmBENCPaint(TMessage& Message, bool& CallOld) {
    // The tag in LParam tells a real request from another message with the same number; without it
    // the previous procedure gets the message.
    if (!FSkinnableForm || Message.LParam != KX_PAINTREQUEST_TAG) return;
    paintNCInto(Message.WParam);
    Message.Result = KX_PAINTREQUEST_TAG;
    CallOld = false;
}

void TkxNorvane::wmMoveOrSizeAfter(TMessage&) {
    mdiScrollCheck();
}

void TkxNorvane::wmShowWindowAfter(TMessage& Message) {
    if (Message.WParam == 0) {
        // The layered border is a separate window and would stay on the screen after its form.
        if (CanShowBorderLayer()) FBorderLayer->Hide();
    } else {
        // A form that fades in or is alpha blended does not get its border here.
        if (FIsLayerEnabled && !FAlphaBlendAnimation && !FAlphaBlend && !CheckVista() &&
            !(FSD && FSD->AnimationForAllWindows()) &&
            (FForm->Visible() || FForm->Tag() == kxTrayRestoreTag) && CanShowBorderLayer()) {
            // Lets the form's queued messages, its painting among them, run before the border
            // appears.
            Application()->ProcessMessages();
            ShowBorderWithForm();
        }
        mdiScrollCheck();
    }
}

bool TkxNorvane::ncFrame() const { return FSupportNCArea && FSkinnableForm; }

// From signed screen coordinates to those of the frame, which the frame's objects are tested
// against. On a monitor left of the main one x is negative, so the signed reading matters.
TPoint TkxNorvane::ncPoint(LPARAM L) const {
    TPoint p = screenPoint(L);
    PointToNCPoint(p);
    return p;
}

// A press on the frame: the object under it becomes hot, then takes it.
void TkxNorvane::ncPress(const TMessage& Message, TMouseButton Button) {
    // TestActive has to come first, because MouseDown works with the object it finds.
    const TPoint p = ncPoint(Message.LParam);
    TestActive(p.X, p.Y, true);
    MouseDown(p.X, p.Y, Button);
}

void TkxNorvane::wmNCMouseMoveAfter(TMessage& Message) {
    if (!ncFrame()) return;
    const TPoint p = ncPoint(Message.LParam);
    MouseMove(p.X, p.Y);
}

void TkxNorvane::wmNCLButtonDownAfter(TMessage& Message) {
    if (!ncFrame()) return;
    // A press that arrives with the flag still set clears it and does not reach the objects.
    if (FSizeMove) {
        FSizeMove = false;
        return;
    }
    ncPress(Message, mbLeft);
    // A press on the caption belongs to the window's drag, so no object may keep the mouse;
    // otherwise wmMouseMoveAfter would go on sending moves to it.
    if (Message.WParam == HTCAPTION) ObjectHost.Captured = -1;
}

void TkxNorvane::wmNCLButtonUpAfter(TMessage& Message) {
    if (!ncFrame()) return;
    const TPoint p = ncPoint(Message.LParam);
    // Caption-button commands and object events run here; what they
    // raise is the application's to report, not ours to drop.
    try {
        MouseUp(p.X, p.Y, mbLeft);
    } catch (...) {
        Application()->HandleCurrentException(this);
    }
}

void TkxNorvane::wmNCLButtonDblClkAfter(TMessage& Message) {
    if (!ncFrame()) return;
    // The system sends the double click in place of the second press, so the press is made up for
    // here before the double click itself.
    ncPress(Message, mbLeft);
    MouseDBlClick();
    if (Message.WParam == HTCAPTION) {
        CaptionDoubleClick();
        ObjectHost.Captured = -1;
    }
}

void TkxNorvane::wmNCRButtonDownAfter(TMessage& Message) {
    if (!ncFrame()) return;
    ncPress(Message, mbRight);
    if (Message.WParam == HTCAPTION) {
        ObjectHost.Captured = -1;
        if (!FDisableSystemMenu) {
            // The menu is placed in screen coordinates, so LParam is read again without the change
            // to frame coordinates.
            const TPoint at = screenPoint(Message.LParam);
            TrackSystemMenu(at.X, at.Y);
        }
    }
}

void TkxNorvane::wmNCRButtonUpAfter(TMessage& Message) {
    if (!ncFrame()) return;
    const TPoint p = ncPoint(Message.LParam);
    MouseUp(p.X, p.Y, mbRight);
}

void TkxNorvane::wmNCRButtonDblClkAfter(TMessage& Message) {
    if (!ncFrame()) return;
    ncPress(Message, mbRight);
    if (Message.WParam == HTCAPTION) ObjectHost.Captured = -1;
}

void TkxNorvane::wmMouseMoveAfter(TMessage& Message) {
    const bool nc = ncFrame();
    const TPoint p = clientPoint(Message.LParam);
    // With a skinned frame the client area holds no objects of the skinner, and a plain client
    // move has nothing to do here.
    if (!FSupportNCArea) MouseMove(p.X, p.Y);
    // A frame object holds the mouse: its pressed look follows the
    // pointer on and off it.
    if (nc && ObjectHost.Captured != -1) {
        // The pointer may be outside the client area, where the unsigned words of LParam would be
        // wrong, so the cursor is asked for its screen position.
        POINT c{};
        GetCursorPos(&c);
        TPoint f = c;
        PointToNCPoint(f);
        // The last argument says whether the pointer is still over the form. Captured is checked
        // against the list again after this call, since it is used as an index.
        TestActive(f.X, f.Y, InForm(c));
        // The held object follows the pointer (a track bar's thumb, a
        // regulator), which the capture brings here as client moves.
        if (ObjectHost.Captured >= 0 && size_t(ObjectHost.Captured) < ObjectList.size())
            ObjectList[size_t(ObjectHost.Captured)]->MouseMove(f.X, f.Y);
    }
    if (FIsDragging) {
        POINT c{};
        GetCursorPos(&c);
        if (c.X != FOldX || c.Y != FOldY) {
            // The form moves by as much as the cursor did: with Left at 100 and the cursor going
            // from 50 to 58, x is 108. The comparison above skips moves that report no change of
            // place.
            Integer x = FForm->Left() + c.X - FOldX, y = FForm->Top() + c.Y - FOldY;
            if (FMagnetic) DoMagnetic(x, y, FForm->Width(), FForm->Height());
            FForm->SetBounds(x, y, FForm->Width(), FForm->Height());
            FForm->Repaint();
            FOldX = c.X;
            FOldY = c.Y;
        }
    }
}

void TkxNorvane::wmLButtonDownAfter(TMessage& Message) {
    if (!FSupportNCArea) {
        POINT c{};
        GetCursorPos(&c);
        // The same field that wmEnterSizeMove sets for forms with a skinned frame.
        FOnMouseDownCoord = c;
        const TPoint p = clientPoint(Message.LParam);
        MouseDown(p.X, p.Y, mbLeft);
    }
}

void TkxNorvane::wmLButtonUpAfter(TMessage& Message) {
    // With a skinned frame, the release of a captured frame object arrives as a client message.
    // The point (-1, -1) lets MouseUp end the press without a place on the form.
    const TPoint p = FSupportNCArea ? TPoint{-1, -1} : clientPoint(Message.LParam);
    MouseUp(p.X, p.Y, mbLeft);
}

void TkxNorvane::wmLButtonDblClkAfter(TMessage& Message) {
    const TPoint p = clientPoint(Message.LParam);
    // As on the frame, the double click stands in for the second press, so the press is passed on
    // first.
    MouseDown(p.X, p.Y, mbLeft);
    MouseDBlClick();
    CheckWindowState();
}

void TkxNorvane::wmRButtonDownAfter(TMessage& Message) {
    if (!FSupportNCArea) {
        const TPoint p = clientPoint(Message.LParam);
        MouseDown(p.X, p.Y, mbRight);
    }
}

void TkxNorvane::wmRButtonUpAfter(TMessage& Message) {
    // Same rule as for the left button: the release is passed on, but without a place when the
    // frame is skinned.
    const TPoint p = FSupportNCArea ? TPoint{-1, -1} : clientPoint(Message.LParam);
    MouseUp(p.X, p.Y, mbRight);
}

void TkxNorvane::wmRButtonDblClkAfter(TMessage& Message) {
    const TPoint p = clientPoint(Message.LParam);
    MouseDown(p.X, p.Y, mbRight);
}


} // namespace kx
