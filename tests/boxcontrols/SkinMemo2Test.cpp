/*
 * Runs the skinned memo on a real form and compares it with what the edit window itself reports
 * through its messages and scroll info. The fixture makes a form, a skin and a memo without a
 * skin; tests that need colours add a record first and then hand the skin to the memo. From there
 * the tests follow the outer scroll bars in both directions, the change of colours with hover and
 * focus, the drawing while disabled and the context menu. The last one deletes the skin while the
 * memo still uses it.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinTestSupport.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

// Normal and active colours all differ, so a single colour tells which state the memo is in. The
// skin data takes ownership of the record.
TkxDataSkinMemoControl* AddMemoRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinMemoControl>("memo");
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

class SkinMemo2 : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    TkxSkinMemo2* M = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(50, 50, 320, 240));
        Skin = NewSkin(Form);
        M = new TkxSkinMemo2(Form);
        M->SetParent(Form);
        M->SetBounds(10, 10, 150, 100);
        M->SetWordWrap(false);
        PumpUntilIdle();
    }
    // Measured with the memo's current font, so it has to be called after the skin is set. The
    // canvas gives up the screen DC before it is released, as it must not hold a handle that is no
    // longer valid.
    Integer LineHeight() {
        TCanvas c;
        HDC dc = GetDC(nullptr);
        c.SetHandle(dc);
        c.Font()->Assign(M->Font());
        const Integer h = c.TextHeight("Wq");
        c.SetHandle(nullptr);
        ReleaseDC(nullptr, dc);
        return h;
    }
};

TEST_F(SkinMemo2, NoFrameNoSystemBarsAndBarsThatFollowThePage) {
    // The client area is as large as the bounds, 150 x 100, which leaves no room for a border or
    // for the window's own scroll bars.
    EXPECT_EQ(M->ClientWidth(), 150);
    EXPECT_EQ(M->ClientHeight(), 100);
    auto* v = new TkxSkinScrollBar(Form);
    v->SetKind(sbVertical);
    v->SetParent(Form);
    v->SetBounds(160, 10, 16, 100);
    auto* h = new TkxSkinScrollBar(Form);
    h->SetParent(Form);
    h->SetBounds(10, 110, 150, 16);
    M->SetVScrollBar(v);
    M->SetHScrollBar(h);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    // Lines until one more would not fit.
    String text;
    Integer lines = 0;
    for (;; ++lines) {
        M->SetText(text + "x\r\n");
        GetScrollInfo(M->Handle(), SB_VERT, &si);
        // nMax is the last line counted from 0, so nMax + 1 is the number of lines. Once it
        // exceeds the page, the loop ends with text holding the longest content that still fits.
        if (static_cast<Integer>(si.nPage) < si.nMax + 1) break;
        text += "x\r\n";
    }
    M->SetText(text);
    EXPECT_FALSE(v->Enabled());
    EXPECT_FALSE(h->Enabled());
    EXPECT_EQ(v->Max(), 0);
    M->SetText(text + "x\r\n");
    GetScrollInfo(M->Handle(), SB_VERT, &si);
    EXPECT_TRUE(v->Enabled());
    EXPECT_EQ(v->PageSize(), static_cast<Integer>(si.nPage));
    EXPECT_EQ(v->Max(), si.nMax);
    // The wheel: one line per message, the bar following.
    M->SetText(text + text + text);
    M->SetFocus();
    PumpUntilIdle();
    const TPoint p = M->ClientToScreen(TPoint{20, 20});
    Move(p.X, p.Y);
    // Two notches in one message still move one line. Setting the bar to 3 afterwards tests the
    // other direction, from the bar to the memo.
    Wheel(-WHEEL_DELTA * 2);
    EXPECT_EQ(SendMessage(M->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(v->Position(), 1);
    v->SetPosition(3);
    EXPECT_EQ(SendMessage(M->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

TEST_F(SkinMemo2, TakesTheRecordsColoursAndTheActiveOnesOnHoverAndFocus) {
    AddMemoRecord(Skin);
    M->SetSkinData(Skin);
    EXPECT_EQ(M->Font()->Name(), "DejaVu Sans");
    EXPECT_EQ(M->Font()->Color(), RGB(10, 20, 30));
    EXPECT_EQ(M->Color(), RGB(240, 240, 200));
    const TPoint in = M->ClientToScreen(TPoint{20, 20});
    Move(in.X, in.Y);
    EXPECT_EQ(M->Font()->Color(), RGB(200, 10, 10));
    EXPECT_EQ(M->Color(), RGB(200, 240, 240));
    M->SetFocus();
    PumpUntilIdle();
    // Leaving while focused keeps the active colours.
    Move(in.X + 250, in.Y + 150);
    EXPECT_EQ(M->Color(), RGB(200, 240, 240));
    Form->SetActiveControl(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(M->Color(), RGB(240, 240, 200));
    EXPECT_EQ(M->Font()->Color(), RGB(10, 20, 30));
}

TEST_F(SkinMemo2, WithoutASkinItFollowsItsDefaultFont) {
    // The default font reports its change, and the memo takes the height over at once, without any
    // pumping.
    M->DefaultFont()->SetHeight(17);
    EXPECT_EQ(M->Font()->Height(), 17);
}

TEST_F(SkinMemo2, DisabledItDrawsOneLineFewerThanFitInTheDisabledColour) {
    AddMemoRecord(Skin);
    auto edit = std::make_unique<TkxDataSkinEditControl>("edit");
    // The disabled colour comes from the skin's edit record, not from the memo's, so both records
    // are needed here.
    edit->DisabledFontColor = RGB(0, 0, 255);
    Skin->CtrlList.push_back(std::move(edit));
    M->SetSkinData(Skin);
    const Integer lh = LineHeight();
    M->SetHeight(lh * 5 + 2);
    M->SetText("WWWW\r\nWWWW\r\nWWWW\r\nWWWW\r\nWWWW\r\nWWWW\r\n");
    M->SetEnabled(false);
    PumpUntilIdle();
    const TSnapshot shot = SnapshotScreen();
    const TPoint o = M->ClientToScreen(TPoint{0, 0});
    RECT area{};
    // The edit window's formatting rectangle tells where the first line starts, which is needed to
    // turn a pixel row into a line number.
    SendMessage(M->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    std::vector<int> perLine(6, 0);
    for (Integer y = 0; y < M->ClientHeight(); ++y)
        for (Integer x = 0; x < 80; ++x) {
            const COLORREF c = shot.ColorAt(o.X + x, o.Y + y);
            // The limits accept blue letters with smoothed edges. The background (240, 240, 200)
            // passes the test for blue but fails on red and green, so it is not counted.
            if (GetBValue(c) > 150 && GetRValue(c) < 120 && GetGValue(c) < 120) {
                const Integer line = (y - area.Top) / lh;
                if (line >= 0 && line < 6) ++perLine[size_t(line)];
            }
        }
    for (int i = 0; i < 4; ++i) EXPECT_GT(perLine[size_t(i)], 5) << i;
    // The height of five lines plus 2 holds five of the six lines, but only four are drawn, so the
    // fifth must have no blue at all.
    EXPECT_EQ(perLine[4], 0);
}

TEST_F(SkinMemo2, ReadOnlyContextMenuStatesAndTexts) {
    M->SetText("abcdef");
    M->SetReadOnly(true);
    SendMessage(M->Handle(), EM_SETSEL, 1, 3);
    M->CreateSysPopupMenu();
    TMenuItem* root = M->SysPopupMenu()->Items();
    ASSERT_EQ(root->Count(), 8);
    EXPECT_FALSE(root->Items(2)->Enabled()) << "Cut";
    EXPECT_TRUE(root->Items(3)->Enabled()) << "Copy";
    EXPECT_FALSE(root->Items(4)->Enabled()) << "Paste";
    EXPECT_FALSE(root->Items(5)->Enabled()) << "Delete";
    EXPECT_TRUE(root->Items(7)->Enabled()) << "Select All";
    EXPECT_EQ(root->Items(7)->Caption(), "Select All");
    // 0 to -1 selects the whole text. The menu has to be created again because its states are set
    // at that moment; with everything selected, Select All is off.
    SendMessage(M->Handle(), EM_SETSEL, 0, -1);
    M->CreateSysPopupMenu();
    EXPECT_FALSE(M->SysPopupMenu()->Items()->Items(7)->Enabled());
}

TEST_F(SkinMemo2, TheSkinWalkReachesIt) {
    AddMemoRecord(Skin);
    const TkxSkinWalkClass order[] = {kxwcMemo2};
    const TkxSkinWalkHook* hook = FindSkinWalkClass(M, order, 1);
    ASSERT_NE(hook, nullptr);
    hook->SetSkinData(M, Skin);
    EXPECT_EQ(M->Color(), RGB(240, 240, 200));
    // The skin goes while the memo still refers to it. The memo must drop its pointer and return
    // to its default font and colour by itself.
    delete Skin;
    Skin = nullptr;
    EXPECT_EQ(M->SkinData(), nullptr);
    EXPECT_EQ(M->Font()->Name(), "Tahoma");
    EXPECT_EQ(M->Color(), clWindow) << "the old skin's background goes with it";
}

} // namespace
} // namespace kx::test
