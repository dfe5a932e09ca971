/*
 * Drives real memo windows and scroll bars on a test form and compares properties, window messages
 * and screen pixels with expected values. The main fixture builds a form, a skin and a memo linked
 * to neither skin nor bars; each case adds the links it needs. Scrolling is checked both ways: the
 * window's scroll information sets the bars, and a moved bar scrolls the text. Cases usually pump
 * messages until idle before reading the screen, since painting is driven by messages. A second
 * fixture repeats the link and lifetime cases for two memo classes.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinTestSupport.h"
#include "platform/testing/Driver.h"
#include "forms/NorvaneSkinFrame.h"
#include "skindata/SkinDataResStr.h"

namespace kx::test {
namespace {

// The "memo" record on the coded picture: a 20 x 20 rectangle with borders
// of 3 (left), 2 (top), 4 (right) and 3 (bottom) pixels.
constexpr TRect kSkin{0, 0, 20, 20};
// Has the same 20 x 20 size as kSkin, moved by 8 both ways, so offsets worked out for one
// rectangle also hold for the other. The paint check relies on this.
constexpr TRect kHot{8, 8, 28, 28};

// Appends the record to the skin's list, which then owns it, and returns a plain pointer so that a
// case can still change fields. The pointer is good only as long as the list keeps the record.
TkxDataSkinMemoControl* AddMemoRecord(TkxSkinData* sd, TRect skin = kSkin) {
    auto r = std::make_unique<TkxDataSkinMemoControl>("memo");
    r->PictureIndex = 0;
    r->SkinRect = skin;
    r->ActiveSkinRect = kHot;
    // The corner points count from the record's own rectangle, not from the picture: 20 - 4 = 16
    // and 20 - 3 = 17. They leave an inner part of 13 x 15 pixels, the same as ClRect.
    r->LTPoint = Point(3, 2);
    r->RTPoint = Point(16, 2);
    r->LBPoint = Point(3, 17);
    r->RBPoint = Point(16, 17);
    r->ClRect = Rect(3, 2, 16, 17);
    r->FontName = "DejaVu Sans";
    r->FontHeight = 12;
    r->FontColor = RGB(10, 20, 30);
    r->ActiveFontColor = RGB(200, 10, 10);
    r->BGColor = RGB(240, 240, 200);
    r->ActiveBGColor = RGB(200, 240, 240);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

void PutClip(const String& s) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    if (!s.empty()) SetClipboardText(s);
    CloseClipboard();
}

SCROLLINFO Info(HWND h, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(h, bar, &si);
    return si;
}

String ManyLines(int n) {
    String s;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// The form owns the memo and the bars, so the fixture deletes nothing itself. V and H stay null
// until LinkBars has run, and ExpectInStep may be called only after that.
class SkinMemo : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    TkxSkinMemo* M = nullptr;
    TkxSkinScrollBar* V = nullptr;
    TkxSkinScrollBar* H = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(50, 50, 320, 240), RGB(200, 40, 90));
        Skin = NewSkin(Form);
        M = new TkxSkinMemo(Form);
        M->SetParent(Form);
        M->SetBounds(10, 10, 150, 100);
        // Without wrapping a long line runs past the right edge, which the horizontal bar case
        // needs.
        M->SetWordWrap(false);
        PumpUntilIdle();
    }
    // Sets the bars against the memo's edges: 10 + 150 = 160 for the vertical one, 10 + 100 = 110
    // for the horizontal one. H keeps the kind it was created with.
    void LinkBars() {
        V = new TkxSkinScrollBar(Form);
        V->SetKind(sbVertical);
        V->SetParent(Form);
        V->SetBounds(160, 10, 16, 100);
        H = new TkxSkinScrollBar(Form);
        H->SetParent(Form);
        H->SetBounds(10, 110, 150, 16);
        M->SetVScrollBar(V);
        M->SetHScrollBar(H);
        PumpUntilIdle();
    }
    // The bar shows the window's scroll information.
    void ExpectInStep(const char* when) {
        const SCROLLINFO v = Info(M->Handle(), SB_VERT);
        // nMax is the last valid index, so the content is nMax + 1 long. With nMax 9 and a page of
        // 10, 10 < 10 fails: everything fits and the bar must be off with Max 0. With a page of 7
        // it must be on and show the same values.
        if (static_cast<Integer>(v.nPage) < v.nMax + 1) {
            EXPECT_TRUE(V->Enabled()) << when;
            EXPECT_EQ(V->Max(), v.nMax) << when;
            EXPECT_EQ(V->PageSize(), static_cast<Integer>(v.nPage)) << when;
            EXPECT_EQ(V->Position(), v.nPos) << when;
        } else {
            EXPECT_FALSE(V->Enabled()) << when;
            EXPECT_EQ(V->Max(), 0) << when;
        }
    }
    COLORREF At(Integer x, Integer y) {
        const TPoint p = M->ClientToScreen(TPoint{x, y});
        return SnapshotScreen().ColorAt(p.X, p.Y);
    }
};

TEST_F(SkinMemo, HasNoSystemBarsNorBorderAndItsDefaults) {
    EXPECT_EQ(M->ClientWidth(), 150);
    EXPECT_EQ(M->ClientHeight(), 100);
    EXPECT_EQ(M->ScrollBars(), ssBoth) << "the window keeps its scroll information";
    EXPECT_EQ(GetWindowLong(M->Handle(), GWL_STYLE) & (WS_BORDER | ES_READONLY), 0);
    EXPECT_EQ(M->SkinDataName(), "memo");
    EXPECT_TRUE(M->BitMapBG());
    EXPECT_TRUE(M->UseSkinFont());
    EXPECT_TRUE(M->UseSkinFontColor());
    EXPECT_FALSE(M->Transparent());
    EXPECT_FALSE(M->ReadOnly());
    EXPECT_EQ(M->Font()->Name(), "Tahoma");
    EXPECT_NE(FindClass("TkxSkinMemo"), nullptr);
    // The text is held inside the frame.
    RECT r{};
    // The margins apply even with no skin set: 3 left, 2 top, 150 - 146 = 4 right and 100 - 98 = 2
    // bottom.
    SendMessage(M->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, Rect(3, 2, 146, 98));
}

TEST_F(SkinMemo, BarsFollowTypingWheelResizeAndMoveTheTextBack) {
    LinkBars();
    ExpectInStep("empty");
    EXPECT_FALSE(V->Enabled()) << "all lines fit";
    M->SetFocus();
    PumpUntilIdle();
    for (int i = 0; i < 12; ++i) Type("typed\r");
    ExpectInStep("typing");
    EXPECT_TRUE(V->Enabled());
    EXPECT_GT(V->Position(), 0) << "typing past the last line scrolled";
    const Integer before = V->Position();
    const TPoint p = M->ClientToScreen(TPoint{40, 40});
    Move(p.X, p.Y);
    // Three notches sent in one message still move one line, since the memo counts messages and
    // not the size of the roll. A positive delta goes toward the first line.
    Wheel(WHEEL_DELTA * 3);
    ExpectInStep("wheel");
    EXPECT_EQ(V->Position(), before - 1) << "one line per wheel message";
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(V->Position(), before);
    // The roll sits in the high word of wParam; zero there has no direction, so the text must
    // stay.
    SendMessage(M->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0), MakeLParam(p.X, p.Y));
    EXPECT_EQ(V->Position(), before) << "no roll, no line";
    // The bar moved by the user scrolls the text.
    V->SetPosition(2);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(M->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    ExpectInStep("bar moved");
    // Resized to hold every line: the bar is reset and disabled.
    M->SetHeight(400);
    PumpUntilIdle();
    ExpectInStep("resized");
    EXPECT_FALSE(V->Enabled());
}

TEST_F(SkinMemo, HorizontalBarTakesTheSamePageTest) {
    LinkBars();
    M->SetText(String(60, 'W'));
    PumpUntilIdle();
    const SCROLLINFO h = Info(M->Handle(), SB_HORZ);
    ASSERT_LT(static_cast<Integer>(h.nPage), h.nMax + 1);
    EXPECT_TRUE(H->Enabled());
    EXPECT_EQ(H->Max(), h.nMax);
    H->SetPosition(30);
    PumpUntilIdle();
    // Compares the window with the bar and not with 30, so the position may settle on another
    // value as long as both agree.
    EXPECT_EQ(Info(M->Handle(), SB_HORZ).nPos, H->Position());
    // Disabled: both bars off and the text back at the left edge.
    M->SetEnabled(false);
    PumpUntilIdle();
    EXPECT_FALSE(H->Enabled());
    EXPECT_FALSE(V->Enabled());
    EXPECT_EQ(Info(M->Handle(), SB_HORZ).nPos, 0);
}

TEST_F(SkinMemo, ReadOnlyRefusesEveryEditButCopies) {
    M->SetText("one two");
    M->SetReadOnly(true);
    M->SetFocus();
    PumpUntilIdle();
    PutClip("X");
    // Selects "one", so that a cut, delete or typed key that got through would change the text. It
    // is called again before the copy, as the keys in between may have moved the selection.
    auto sel = [&] { SendMessage(M->Handle(), EM_SETSEL, 0, 3); };
    sel();
    Type("zz\r");
    KeyDown(VK_DELETE);
    KeyUp(VK_DELETE);
    KeyDown(VK_BACK);
    KeyUp(VK_BACK);
    for (UINT m : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO}) SendMessage(M->Handle(), m, 0, 0);
    KeyDown(VK_SHIFT);
    KeyDown(VK_INSERT);
    KeyUp(VK_INSERT);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(M->Text(), "one two");
    sel();
    KeyDown(VK_CONTROL);
    KeyDown('C');
    KeyUp('C');
    KeyUp(VK_CONTROL);
    EXPECT_EQ(GetClipboardText(), "one");
}

TEST_F(SkinMemo, ContextMenuTakesTheMemosOwnTextsAndStates) {
    auto* strs = new TkxResourceStrData(Form);
    strs->ResStrings()->SetText("EDIT_COPY=Kopieren\r\nEDIT_SELECTALL=Alles\r\n");
    Skin->SetResourceStrData(strs);
    struct TCase {
        const char* Text;
        Integer A, B;
        bool ReadOnly;
        // Cut, Copy, Paste, Delete, Select All
        std::array<bool, 5> Enabled;
    };
    // Cut, Copy and Delete need a selection; Cut, Paste and Delete also need a memo that may be
    // changed. Select All is off for an empty text and when everything is already selected: 0..3
    // of "abc" turns it off, 0..2 leaves it on.
    const TCase cases[] = {
        {"", 0, 0, false, {false, false, true, false, false}},
        {"abc", 0, 3, false, {true, true, true, true, false}},
        {"abc", 1, 1, false, {false, false, true, false, true}},
        {"abc", 0, 2, true, {false, true, false, false, true}},
    };
    PutClip("clip");
    for (const TCase& c : cases) {
        M->SetText(c.Text);
        M->SetReadOnly(c.ReadOnly);
        SendMessage(M->Handle(), EM_SETSEL, c.A, c.B);
        M->CreateSysPopupMenu();
        TMenuItem* root = M->SysPopupMenu()->Items();
        ASSERT_EQ(root->Count(), 8);
        const std::array<bool, 5> got = {root->Items(2)->Enabled(), root->Items(3)->Enabled(), root->Items(4)->Enabled(),
                                         root->Items(5)->Enabled(), root->Items(7)->Enabled()};
        EXPECT_EQ(got, c.Enabled) << c.Text << " " << c.A << ".." << c.B;
    }
    // Without the memo's own skin data the default texts, with it its texts.
    EXPECT_EQ(M->SysPopupMenu()->Items()->Items(3)->Caption(), "Copy");
    // Until here the skin holds the strings but the memo is not linked to it. The menu is built
    // again afterwards to pick up the new captions.
    M->SetSkinData(Skin);
    M->CreateSysPopupMenu();
    EXPECT_EQ(M->SysPopupMenu()->Items()->Items(3)->Caption(), "Kopieren");
    EXPECT_EQ(M->SysPopupMenu()->Items()->Items(7)->Caption(), "Alles");
}

// Frame strips from the state rectangle; the inside from the record's
// client part, tiled from the corner.
TEST_F(SkinMemo, PaintsTheRecordsFrameAndBackgroundAndTheHotLook) {
    AddMemoRecord(Skin);
    M->SetSkinData(Skin);
    PumpUntilIdle();
    ASSERT_FALSE(M->Focused());
    EXPECT_EQ(M->Color(), RGB(240, 240, 200));
    EXPECT_EQ(M->Font()->Color(), RGB(10, 20, 30));
    // st is the state's rectangle, kSkin or kHot. Row 50 is 48 pixels into the left strip, which
    // is 95 long and drawn from 15 source rows. The inside tiles from the memo's own corner, not
    // from the frame's inner edge: x = 97, y = 80 gives 97 % 13 = 6 and 80 % 15 = 5, so the source
    // pixel is (9, 7) within st.
    auto check = [&](const TRect& st, const char* what) {
        const TSnapshot shot = SnapshotScreen();
        const TPoint o = M->ClientToScreen(TPoint{0, 0});
        // Corners and borders.
        EXPECT_EQ(shot.ColorAt(o.X + 0, o.Y + 0), CodedPixel(st.Left, st.Top)) << what;
        EXPECT_EQ(shot.ColorAt(o.X + 149, o.Y + 99), CodedPixel(st.Left + 19, st.Top + 19)) << what;
        EXPECT_EQ(shot.ColorAt(o.X + 1, o.Y + 50), CodedPixel(st.Left + 1, st.Top + 2 + SourceAlong(50 - 2, 100 - 2 - 3, 0, 15, 0))) << what;
        // The inside, away from any text: the client part tiled from the corner.
        for (Integer x : {40, 97, 130})
            EXPECT_EQ(shot.ColorAt(o.X + x, o.Y + 80), CodedPixel(st.Left + 3 + x % 13, st.Top + 2 + 80 % 15))
                << what << " " << x;
    };
    check(kSkin, "idle");
    const TPoint p = M->ClientToScreen(TPoint{60, 60});
    Move(p.X, p.Y);
    EXPECT_TRUE(M->FMouseIn);
    EXPECT_EQ(M->Font()->Color(), RGB(200, 10, 10));
    check(kHot, "hot");
    // (60, 60) moved by (200, 100) lies outside the 150 x 100 memo, which ends the hot state.
    Move(p.X + 200, p.Y + 100);
    EXPECT_FALSE(M->FMouseIn);
    check(kSkin, "left");
}

TEST_F(SkinMemo, TransparentShowsNoFrameAndAWallpaperMakesItTransparent) {
    AddMemoRecord(Skin);
    M->SetSkinData(Skin);
    M->SetTransparent(true);
    PumpUntilIdle();
    EXPECT_EQ(At(0, 0), RGB(200, 40, 90));
    EXPECT_EQ(At(120, 80), RGB(200, 40, 90));
    // Switched off again so that the Transparent() seen below can come only from the wallpaper.
    M->SetTransparent(false);
    TBitmap wall;
    wall.SetSize(16, 16);
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 16; ++x) wall.Canvas()->SetPixels(x, y, RGB(x * 10, y * 10, 5));
    M->SetWallPaper(&wall);
    EXPECT_TRUE(M->Transparent());
    PumpUntilIdle();
    // At x = 37, y = 85 both remainders are 5, so the colour is RGB(50, 50, 5).
    for (Integer x : {0, 37, 120}) EXPECT_EQ(At(x, 85), RGB((x % 16) * 10, (85 % 16) * 10, 5)) << x;
}

TEST_F(SkinMemo, AlphaBlendFollowsTheBasesRule) {
    AddMemoRecord(Skin);
    M->SetSkinData(Skin);
    M->SetAlphaBlend(true);
    M->SetAlphaBlendValue(255);
    PumpUntilIdle();
    EXPECT_EQ(At(40, 80), CodedPixel(3 + 40 % 13, 2 + 80 % 15)) << "255 shows only the memo";
    M->SetAlphaBlendValue(0);
    PumpUntilIdle();
    EXPECT_EQ(At(40, 80), RGB(200, 40, 90)) << "0 shows only the parent";
}

TEST_F(SkinMemo, DisabledDrawsItsLinesInTheEditsDisabledColour) {
    AddMemoRecord(Skin);
    // The disabled colour comes from the record named "edit"; the memo's own record sets none
    // here.
    auto edit = std::make_unique<TkxDataSkinEditControl>("edit");
    edit->DisabledFontColor = RGB(0, 0, 255);
    Skin->CtrlList.push_back(std::move(edit));
    M->SetSkinData(Skin);
    M->SetText(ManyLines(3));
    M->SetEnabled(false);
    PumpUntilIdle();
    EXPECT_EQ(M->GetDisabledFontColor(), RGB(0, 0, 255));
    const TSnapshot shot = SnapshotScreen();
    const TPoint o = M->ClientToScreen(TPoint{0, 0});
    // Counts bluish pixels instead of exact ones, as smoothed letter edges blend with the
    // background.
    int blue = 0;
    for (Integer y = 0; y < 60; ++y)
        for (Integer x = 0; x < 100; ++x) {
            const COLORREF c = shot.ColorAt(o.X + x, o.Y + y);
            if (GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 120) ++blue;
        }
    EXPECT_GT(blue, 20);
}

TEST_F(SkinMemo, ReskinsBetweenTwoSkinsAndDropsAFreedOne) {
    AddMemoRecord(Skin);
    TkxSkinData* other = NewSkin(Form);
    // Another place on the picture tells the two skins apart: the corner pixel is (4, 4) here and
    // (0, 0) in the first.
    auto* r = AddMemoRecord(other, Rect(4, 4, 24, 24));
    r->BGColor = RGB(1, 2, 3);
    r->FontColor = RGB(0, 90, 0);
    M->SetSkinData(Skin);
    const TkxSkinWalkClass order[] = {kxwcMemo};
    const TkxSkinWalkHook* hook = FindSkinWalkClass(M, order, 1);
    ASSERT_NE(hook, nullptr);
    hook->SetSkinData(M, other);
    PumpUntilIdle();
    EXPECT_EQ(M->Color(), RGB(1, 2, 3));
    EXPECT_EQ(M->Font()->Color(), RGB(0, 90, 0));
    EXPECT_EQ(At(0, 0), CodedPixel(4, 4));
    // Freeing the skin must clear the memo's link, or the next paint would read a deleted object.
    // The built-in look then shows: a shadow line, a face line inside it, and the window colour.
    delete other;
    PumpUntilIdle();
    EXPECT_EQ(M->SkinData(), nullptr);
    EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(1, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(100, 80), ColorToRGB(clWindow));
}

// Both memos against bars that outlive them or are swapped for others.
template <class TMemoKind>
class MemoBarLinks : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TMemoKind* M = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(50, 50, 320, 240));
        M = new TMemoKind(Form);
        M->SetParent(Form);
        M->SetBounds(10, 10, 150, 100);
        M->SetWordWrap(false);
        M->SetText(ManyLines(40));
        PumpUntilIdle();
    }
    TkxSkinScrollBar* NewBar(Integer Left) {
        auto* bar = new TkxSkinScrollBar(Form);
        bar->SetKind(sbVertical);
        bar->SetParent(Form);
        bar->SetBounds(Left, 10, 16, 100);
        return bar;
    }
    Integer FirstLine() {
        return static_cast<Integer>(SendMessage(M->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
    }
};

using MemoKinds = ::testing::Types<TkxSkinMemo, TkxSkinMemo2>;
TYPED_TEST_SUITE(MemoBarLinks, MemoKinds);

TYPED_TEST(MemoBarLinks, ABarLetGoNoLongerScrollsTheMemo) {
    TkxSkinScrollBar* first = this->NewBar(160);
    TkxSkinScrollBar* second = this->NewBar(180);
    this->M->SetVScrollBar(first);
    this->M->SetVScrollBar(second);
    ASSERT_TRUE(second->Enabled()) << "forty lines overflow the memo";
    // The released bar gets a range of its own, so that moving it to 6 is a real change that would
    // scroll a memo still linked to it.
    first->SetRange(0, 40, 0, 5);
    first->SetPosition(6);
    EXPECT_EQ(this->FirstLine(), 0) << "the old bar is no longer linked";
    second->SetPosition(4);
    EXPECT_EQ(this->FirstLine(), 4);
    this->M->SetVScrollBar(nullptr);
    second->SetPosition(7);
    EXPECT_EQ(this->FirstLine(), 4);
}

TYPED_TEST(MemoBarLinks, BarsOutliveTheirMemo) {
    TkxSkinScrollBar* v = this->NewBar(160);
    auto* h = new TkxSkinScrollBar(this->Form);
    h->SetParent(this->Form);
    h->SetBounds(10, 110, 150, 16);
    this->M->SetVScrollBar(v);
    this->M->SetHScrollBar(h);
    delete this->M;
    this->M = nullptr;
    // A freed memo heard of by its bars would be called here.
    v->SetRange(0, 40, 0, 5);
    v->SetPosition(3);
    h->SetRange(0, 40, 0, 5);
    h->SetPosition(3);
    // The handler must be empty, since the memo it would have called is gone.
    EXPECT_FALSE(v->OnChange);
    EXPECT_FALSE(h->OnChange);
}

} // namespace
} // namespace kx::test
