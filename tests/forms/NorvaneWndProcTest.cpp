// The skinner's window procedure: which messages reach the form's previous
// procedure and when, the menu-close check, the non-client size with and
// without a skin, the cursor's hit code, the size limits and the
// application's handler for what the caption work raises.
#include <gtest/gtest.h>

#include "controls/SkinCtrls.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

// A form whose procedure before the skinner records what reaches it, and
// the skinner's cached width at that moment.
class WndProc : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(100, 100, 400, 300));
        TWndMethod original = F->WindowProc;
        F->WindowProc = [this, original](TMessage& m) {
            Seen.push_back(m.Msg);
            if (m.Msg == WM_SIZE && N) WidthSeenBySize = N->FormWidth();
            if (N) SizeMoveSeen = N->InSizeMove();
            if (m.Msg == WM_SETCURSOR) CodeSeenBySetCursor = m.LParamLo();
            if (m.Msg == WM_GETMINMAXINFO && m.LParam)
                MinSeen = reinterpret_cast<MINMAXINFO*>(m.LParam)->ptMinTrackSize;
            original(m);
        };
        N = new TkxNorvane(F);
        Seen.clear();
    }
    Integer Reached(UINT msg) const { return Integer(std::count(Seen.begin(), Seen.end(), msg)); }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) {
        Seen.clear();
        return SendMessage(F->WindowHandle(), msg, w, l);
    }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    std::vector<UINT> Seen;
    Integer WidthSeenBySize = -1;
    bool SizeMoveSeen = false;
    Word CodeSeenBySetCursor = 0;
    TPoint MinSeen{};
};

TEST_F(WndProc, EachMessageOfTheFirstSwitchIsConsumedOrPassedOnOnce) {
    TSmallSkin skin;
    N->SetSkinData(skin.SD.get());
    HDC dc = GetDC(F->WindowHandle());
    RECT r = Rect(0, 0, 10, 10);
    MINMAXINFO mmi{};
    struct TCase {
        const char* Name;
        UINT Msg;
        WPARAM W;
        LPARAM L;
        Integer Reaches;
    } cases[] = {
        {"a message not in the table", WM_AFTERDISPATCH, 0, 0, 1},
        {"WM_NULL", WM_NULL, 0, 0, 1},
        {"WM_NCCALCSIZE", WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r), 0},
        {"WM_NCHITTEST", WM_NCHITTEST, 0, MakeLParam(150, 150), 0},
        {"WM_NCPAINT", WM_NCPAINT, 0, 0, 0},
        {"WM_NCACTIVATE", WM_NCACTIVATE, TRUE, 0, 0},
        {"WM_ERASEBKGND", WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, 0},
        {"WM_SETCURSOR", WM_SETCURSOR, 0, MakeLParam(HTCAPTION, WM_MOUSEMOVE), 1},
        {"WM_GETMINMAXINFO", WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi), 1},
        {"WM_SETTEXT", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("caption"), 1},
        {"WM_SIZE", WM_SIZE, SIZE_RESTORED, MakeLParam(300, 200), 1},
        {"WM_ENTERSIZEMOVE", WM_ENTERSIZEMOVE, 0, 0, 1},
        {"WM_EXITSIZEMOVE", WM_EXITSIZEMOVE, 0, 0, 1},
        {"WM_SYSCOMMAND SC_KEYMENU without a main menu", WM_SYSCOMMAND, SC_KEYMENU, 0, 1},
        {"WM_CLOSESKINMENU", WM_CLOSESKINMENU, 0, 0, 1},
        {"WM_CHANGERESSTRDATA", WM_CHANGERESSTRDATA, 0, 0, 1},
        {"WM_MDIQUERYMAXIMIZED", WM_MDIQUERYMAXIMIZED, 0, 0, 0},
        {"WM_MDICHILDFITWORKAREA", WM_MDICHILDFITWORKAREA, 0, 0, 1},
        {"CM_QUERYSKINNEDFORM", CM_QUERYSKINNEDFORM, 0, 0, 0},
        {"CM_SMARTEFFECTSSTART", CM_SMARTEFFECTSSTART, 0, 0, 1},
        {"CM_SMARTEFFECTSEND", CM_SMARTEFFECTSEND, 0, 0, 1},
        {"CM_SENCPAINT", CM_SENCPAINT, reinterpret_cast<WPARAM>(dc), 0, 0},
        {"CM_BENCPAINT with the request tag", CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), KX_PAINTREQUEST_TAG, 0},
        {"CM_BENCPAINT with another LParam", CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), 1, 1},
        // The skinner's own states; a restore with nothing to undo is the system's.
        {"WM_SYSCOMMAND SC_MAXIMIZE", WM_SYSCOMMAND, SC_MAXIMIZE, 0, 0},
        {"WM_SYSCOMMAND SC_RESTORE of the maximised form", WM_SYSCOMMAND, SC_RESTORE, 0, 0},
        {"WM_SYSCOMMAND SC_RESTORE of the normal form", WM_SYSCOMMAND, SC_RESTORE, 0, 1},
        {"WM_SYSCOMMAND SC_MINIMIZE", WM_SYSCOMMAND, SC_MINIMIZE, 0, 0},
    };
    for (const TCase& c : cases) {
        Send(c.Msg, c.W, c.L);
        EXPECT_EQ(Reached(c.Msg), c.Reaches) << c.Name;
    }
    ReleaseDC(F->WindowHandle(), dc);
    EXPECT_EQ(Send(WM_MDIQUERYMAXIMIZED), 0);
    EXPECT_EQ(Send(CM_SENCPAINT, 0, 0), KX_PAINTREQUEST_REPLY);
    EXPECT_EQ(Send(CM_BENCPAINT, 0, KX_PAINTREQUEST_TAG), KX_PAINTREQUEST_TAG);
}

// Each message's work before the previous procedure is done when that
// procedure sees the message, its work after only once it is through; the
// size-loop mark shows both, and a message without work of the skinner's
// passes through once and changes nothing.
TEST_F(WndProc, WorkBeforeAndAfterThePreviousProcedureRunsOnItsSide) {
    TSmallSkin skin;
    N->SetSkinData(skin.SD.get());
    struct TCase {
        const char* Name;
        UINT Msg;
        bool MarkBefore, SeenByPrevious, MarkAfter;
    } cases[] = {
        {"entering the size loop marks it first", WM_ENTERSIZEMOVE, false, true, true},
        {"leaving it clears the mark first", WM_EXITSIZEMOVE, true, false, false},
        // The press that ends the loop only clears the mark afterwards.
        {"a frame press after the loop", WM_NCLBUTTONDOWN, true, true, false},
        {"a message of no handler", WM_USER + 321, true, true, true},
    };
    for (const TCase& c : cases) {
        Send(c.MarkBefore ? WM_ENTERSIZEMOVE : WM_EXITSIZEMOVE, 0, 0);
        SizeMoveSeen = !c.SeenByPrevious;
        Send(c.Msg, HTNOWHERE, 0);
        EXPECT_EQ(Reached(c.Msg), 1) << c.Name;
        EXPECT_EQ(SizeMoveSeen, c.SeenByPrevious) << c.Name;
        EXPECT_EQ(N->InSizeMove(), c.MarkAfter) << c.Name;
    }
    Send(WM_EXITSIZEMOVE, 0, 0);
}

TEST_F(WndProc, WithoutSkinnableFormTheFramesMessagesGoToThePreviousProcedure) {
    N->SetSkinnableForm(false);
    RECT r = Rect(0, 0, 10, 10);
    for (UINT m : {WM_NCCALCSIZE, WM_NCPAINT, WM_NCACTIVATE}) {
        Send(m, 0, m == WM_NCCALCSIZE ? reinterpret_cast<LPARAM>(&r) : 0);
        EXPECT_EQ(Reached(m), 1) << m;
    }
    EXPECT_EQ(Send(CM_BENCPAINT, 0, KX_PAINTREQUEST_TAG), 0);
}

TEST_F(WndProc, WMSizeReachesThePreviousProcedureBeforeTheSkinnersWorkUnlessTheBorderSizes) {
    F->SetBounds(100, 100, 300, 220);
    ASSERT_EQ(N->FormWidth(), 300);
    Seen.clear();
    F->SetBounds(100, 100, 360, 220);
    EXPECT_EQ(Reached(WM_SIZE), 1);
    EXPECT_EQ(WidthSeenBySize, 300);
    EXPECT_EQ(N->FormWidth(), 360);
    // While the layered border resizes the form, the work comes first.
    N->FBorderLayerChangeSize = true;
    Seen.clear();
    F->SetBounds(100, 100, 380, 220);
    EXPECT_EQ(Reached(WM_SIZE), 1);
    EXPECT_EQ(WidthSeenBySize, 380);
    // Inside a full-drag size loop it is only watched.
    N->FBorderLayerChangeSize = false;
    // The system drags full windows (its default).
    Send(WM_ENTERSIZEMOVE, 0, 0);
    ASSERT_TRUE(N->InSizeMove());
    Seen.clear();
    F->SetBounds(100, 100, 400, 220);
    EXPECT_EQ(Reached(WM_SIZE), 1);
    EXPECT_EQ(N->FormWidth(), 380);
    // A loop that drags an outline sizes the form once, at its end: that
    // size is the skinner's work again.
    Send(WM_EXITSIZEMOVE, 0, 0);
    SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
    Send(WM_ENTERSIZEMOVE, 0, 0);
    SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    ASSERT_TRUE(N->InSizeMove());
    F->SetBounds(100, 100, 420, 220);
    EXPECT_EQ(N->FormWidth(), 420);
    Send(WM_EXITSIZEMOVE, 0, 0);
}

TEST_F(WndProc, SetCursorGivesTheFormsCursorEverywhereButTheSizingBorders) {
    N->SetUseFormCursorInNCArea(true);
    struct TCase {
        Word In, Out;
    } cases[] = {{HTCLIENT, HTCLIENT}, {HTCAPTION, HTCLIENT}, {HTLEFT, HTLEFT},          {HTRIGHT, HTRIGHT},
                 {HTTOP, HTTOP},       {HTTOPLEFT, HTTOPLEFT}, {HTBOTTOMRIGHT, HTBOTTOMRIGHT}, {HTOBJECT, HTCLIENT},
                 {HTSYSMENU, HTCLIENT}, {HTCLOSE, HTCLIENT}};
    for (const TCase& c : cases) {
        Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(F->WindowHandle()), MakeLParam(c.In, WM_MOUSEMOVE));
        EXPECT_EQ(CodeSeenBySetCursor, c.Out) << c.In;
    }
    // Off, the code passes unchanged.
    N->SetUseFormCursorInNCArea(false);
    Send(WM_SETCURSOR, 0, MakeLParam(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_EQ(CodeSeenBySetCursor, HTCAPTION);
    // Through the input pipeline: the pointer over the caption.
    N->SetUseFormCursorInNCArea(true);
    CodeSeenBySetCursor = 0;
    Move(250, 110);
    EXPECT_EQ(CodeSeenBySetCursor, HTCLIENT);
}

TEST_F(WndProc, GetMinMaxInfoCarriesTheSkinnersLimitsToThePreviousProcedure) {
    N->SetMinWidth(200);
    N->SetMinHeight(150);
    N->SetMaxWidth(900);
    N->SetMaxHeight(700);
    MINMAXINFO mmi{};
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(MinSeen, Point(200, 150));
    EXPECT_EQ(mmi.ptMinTrackSize, Point(200, 150));
    EXPECT_EQ(mmi.ptMaxTrackSize, Point(900, 700));
    // The window manager asks by itself, and keeps the form inside them.
    F->SetBounds(100, 100, 120, 90);
    EXPECT_EQ(F->Width(), 200);
    EXPECT_EQ(F->Height(), 150);
    F->SetBounds(100, 100, 1000, 800);
    EXPECT_EQ(F->Width(), 900);
    EXPECT_EQ(F->Height(), 700);
}

TEST_F(WndProc, NCCalcSizeWithoutASkinGivesTheBuiltInFrame) {
    EXPECT_EQ(ClientInWindow(F), Rect(3, 22, 297, 197));
    F->SetBorderStyle(bsToolWindow);
    EXPECT_EQ(ClientInWindow(F), Rect(3, 18, 297, 197));
    // A window too small for the frame gets an empty client area, its right
    // and bottom edges raised to the left and top.
    RECT r = Rect(10, 10, 14, 20);
    Send(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, Rect(13, 28, 13, 28));
    EXPECT_EQ(Reached(WM_NCCALCSIZE), 0);
}

TEST_F(WndProc, NCCalcSizeWithASkinShrinksTheWindowByTheSkinsClientRectangle) {
    TSmallSkin skin;
    N->SetSkinData(skin.SD.get());
    // Client (4, 25, 96, 76) of a 100 x 80 picture: 4 left and right, 25 top, 4 bottom.
    EXPECT_EQ(ClientInWindow(F), Rect(4, 25, 296, 196));
    F->SetBounds(100, 100, 500, 400);
    EXPECT_EQ(ClientInWindow(F), Rect(4, 25, 496, 396));
    // The picture mode and a maximised MDI child leave the whole window.
    N->SetSupportNCArea(false);
    SetWindowPos(F->WindowHandle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(ClientInWindow(F), Rect(0, 0, 500, 400));
}

TEST_F(WndProc, NCCalcSizeUnderAFullLayeredBorderLeavesTheWholeWindow) {
    TSmallSkin skin;
    skin.SD->FActivePictures.push_back(std::make_unique<TBitmap>());
    skin.SD->FActivePictures.back()->SetSize(120, 100);
    skin.SD->LayerFrame->PictureIndex = 0;
    skin.SD->LayerFrame->FullBorder = true;
    N->SetSkinData(skin.SD.get());
    ASSERT_TRUE(N->CanShowBorderLayer());
    EXPECT_EQ(ClientInWindow(F), Rect(0, 0, 300, 200));
    RECT r = Rect(10, 10, 110, 90);
    EXPECT_EQ(Send(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ(r, Rect(10, 10, 110, 90));
    // A layer picture index outside the skin's pictures is no layer frame.
    skin.SD->LayerFrame->PictureIndex = 5;
    EXPECT_FALSE(N->CanShowBorderLayer());
    EXPECT_EQ(Send(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r)), 0);
    EXPECT_EQ(r, Rect(14, 35, 106, 86));
    skin.SD->LayerFrame->PictureIndex = 0;
    // The layered border is held back while an outside show effect runs.
    Send(CM_SMARTEFFECTSSTART);
    EXPECT_FALSE(N->CanShowBorderLayer());
    Send(CM_SMARTEFFECTSEND);
    EXPECT_TRUE(N->CanShowBorderLayer());
}

// ---- closing the skinned menus ----

TEST_F(WndProc, MenusCloseOnMovingSizingActivationAndPresses) {
    std::vector<UINT> triggers = {WM_MOVE,          WM_SIZE,          WM_ACTIVATE,      WM_KILLFOCUS,    WM_CANCELMODE,
                                  WM_MOUSEACTIVATE, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN, WM_LBUTTONDOWN,
                                  WM_RBUTTONDOWN,   WM_MBUTTONDOWN,   WM_PARENTNOTIFY};
    for (UINT m : triggers) {
        N->SkinMenu->Visible = true;
        Integer closed = 0;
        N->SkinMenu->OnMenuClose = [&closed](TObject*) { ++closed; };
        Send(m, 0, MakeLParam(-1, -1));
        EXPECT_FALSE(N->SkinMenu->Visible) << m;
        EXPECT_EQ(closed, 1) << m;
        // The form heard that its menu closed.
        EXPECT_EQ(Reached(WM_CLOSESKINMENU), 1) << m;
    }
    for (UINT m : {WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_AFTERDISPATCH, WM_LBUTTONUP, WM_KEYDOWN, WM_TIMER}) {
        N->SkinMenu->Visible = true;
        Send(m);
        EXPECT_TRUE(N->SkinMenu->Visible) << m;
    }
    N->SkinMenu->Visible = false;
    N->SkinMenu->OnMenuClose = nullptr;
}

TEST_F(WndProc, AClickClosesTheOpenMenuAndEndsMenuAndMainMenuMode) {
    Integer menuClosed = 0, mainMenuExit = 0;
    N->OnSkinMenuClose = [&](TObject*) { ++menuClosed; };
    N->OnMainMenuExit = [&](TObject*) { ++mainMenuExit; };
    // A skinned menu of this skinner open, the engine already done with it.
    N->SkinMenuOpen();
    ASSERT_TRUE(N->GetInAppHook());
    Click(250, 250);
    EXPECT_FALSE(N->InMenu());
    EXPECT_FALSE(N->GetInAppHook());
    EXPECT_EQ(menuClosed, 1);
    // Main-menu mode ends on a press too (not a second click of a double click).
    N->EnterMainMenu();
    N->HookApp();
    Advance(1000);
    Click(250, 250);
    EXPECT_FALSE(N->InMainMenu());
    EXPECT_FALSE(N->GetInAppHook());
    EXPECT_EQ(mainMenuExit, 1);
    N->OnSkinMenuClose = N->OnMainMenuExit = nullptr;
}

// ---- the caption work ----

TEST_F(WndProc, WhatTheNonClientReleaseRaisesGoesToTheApplicationsHandler) {
    TSmallSkin skin;
    auto* rec = new TkxDataUserObject("logo");
    skin.SD->ObjectList.emplace_back(rec);
    N->SetSkinData(skin.SD.get());
    auto o = std::make_unique<TkxActiveSkinObject>(N, rec);
    o->ObjectRect = Rect(30, 2, 60, 18);
    N->ObjectList.push_back(std::move(o));
    String reported;
    Application()->OnException = [&reported](TObject*, Exception& E) { reported = E.Message(); };
    std::vector<String> events;
    N->OnMouseDownEvent = [&](const String& id, Integer x, Integer y, TRect, TMouseButton) {
        events.push_back("down " + id + " " + std::to_string(x) + "," + std::to_string(y));
    };
    N->OnMouseUpEvent = [&](const String& id, Integer, Integer, TRect, TMouseButton) {
        events.push_back("up " + id);
        throw Exception("from the object");
    };
    // The frame point of (140, 110) on the screen is (40, 10).
    EXPECT_EQ(Send(WM_NCHITTEST, 0, MakeLParam(140, 110)), HTOBJECT);
    Send(WM_NCLBUTTONDOWN, HTOBJECT, MakeLParam(140, 110));
    Send(WM_NCLBUTTONUP, HTOBJECT, MakeLParam(141, 111));
    EXPECT_EQ(events, (std::vector<String>{"down logo 40,10", "up logo"}));
    EXPECT_EQ(reported, "from the object");
    EXPECT_EQ(N->FrameObjectHost().Captured, -1);
    N->OnMouseDownEvent = N->OnMouseUpEvent = nullptr;
    Application()->OnException = nullptr;
}

TEST_F(WndProc, ClientCoordinatesAreUnsignedWordsAndFrameOnesSignedScreenPoints) {
    TSmallSkin skin;
    N->SetSkinData(skin.SD.get());
    std::vector<TPoint> downs;
    N->OnMouseDownEvent = [&](const String&, Integer x, Integer y, TRect, TMouseButton) { downs.push_back({x, y}); };
    auto o = std::make_unique<TkxActiveSkinObject>(N, nullptr);
    o->IDName = "far";
    o->ObjectRect = Rect(40000, 0, 40010, 10);
    N->ObjectList.push_back(std::move(o));
    auto near = std::make_unique<TkxActiveSkinObject>(N, nullptr);
    near->IDName = "near";
    near->ObjectRect = Rect(30, 2, 60, 18);
    N->ObjectList.push_back(std::move(near));
    // The picture mode takes the client point as two unsigned words.
    N->SetSupportNCArea(false);
    Send(WM_MOUSEMOVE, 0, MakeLParam(40005, 5));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(40005, 5));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], Point(40005, 5));
    // A frame left of the screen's origin: the non-client point is signed.
    N->SetSupportNCArea(true);
    F->SetBounds(-300, 100, 300, 200);
    Send(WM_NCLBUTTONDOWN, HTOBJECT, MakeLParam(-260, 110));
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1], Point(40, 10));
    N->OnMouseDownEvent = nullptr;
}

TEST_F(WndProc, TheMouseTimerNoticesWhenThePointerLeavesAnObject) {
    TSmallSkin skin;
    N->SetSkinData(skin.SD.get());
    auto o = std::make_unique<TkxActiveSkinObject>(N, nullptr);
    o->IDName = "logo";
    o->ObjectRect = Rect(30, 2, 60, 18);
    N->ObjectList.push_back(std::move(o));
    std::vector<String> log;
    N->OnMouseEnterEvent = [&](const String& id) { log.push_back("enter " + id); };
    N->OnMouseLeaveEvent = [&](const String& id) { log.push_back("leave " + id); };
    Move(140, 110); // frame point (40, 10)
    EXPECT_TRUE(N->GetMouseTimer()->Enabled());
    EXPECT_EQ(log, std::vector<String>{"enter logo"});
    Move(700, 700);
    Advance(60);
    EXPECT_EQ(log, (std::vector<String>{"enter logo", "leave logo"}));
    EXPECT_FALSE(N->GetMouseTimer()->Enabled());
    N->OnMouseEnterEvent = N->OnMouseLeaveEvent = nullptr;
}

TEST_F(WndProc, DoubleClicksOnTheCaptionOfAFixedFormRollItUpAndDown) {
    N->SetSizeable(false);
    F->SetBorderStyle(bsSingle);
    const Integer height = F->Height();
    Send(WM_NCLBUTTONDBLCLK, HTCAPTION, MakeLParam(200, 110));
    EXPECT_TRUE(N->FRollUpState());
    EXPECT_EQ(F->Height(), N->GetDefCaptionHeight() + 6);
    Send(WM_NCLBUTTONDBLCLK, HTCAPTION, MakeLParam(200, 110));
    EXPECT_FALSE(N->FRollUpState());
    EXPECT_EQ(F->Height(), height);
}

TEST_F(WndProc, TheTrayMarkIsClearedWhenTheFormComesBackFromTheTray) {
    F->SetTag(kxTrayRestoreTag);
    Send(WM_SHOWFROMTRAY);
    EXPECT_EQ(F->Tag(), 0);
    EXPECT_EQ(Reached(WM_SHOWFROMTRAY), 1);
}

} // namespace
} // namespace kx::test
