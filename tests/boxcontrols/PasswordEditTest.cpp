/*
 * Drives a password edit with simulated keys, mouse and clipboard, and checks its text, caret,
 * selection and pixels. The fixture gives each test a new form holding a focused 121 x 21 edit, so
 * typed keys reach it and cell positions can be worked out by hand. Points are computed in the
 * edit's client coordinates and turned into screen ones before a click or a pixel read.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinTestSupport.h"
#include "platform/classes/Properties.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

// The clipboard has to be open while it is emptied and filled, and closed again before the edit
// can open it for a paste.
void PutClip(const String& s) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardText(s);
    CloseClipboard();
}

void Chord(UINT vk, bool ctrl, bool shift = false) {
    if (ctrl) KeyDown(VK_CONTROL);
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (shift) KeyUp(VK_SHIFT);
    if (ctrl) KeyUp(VK_CONTROL);
}

class PasswordEdit : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinPasswordEdit* E = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(50, 50, 320, 200), RGB(200, 40, 90));
        E = new TkxSkinPasswordEdit(Form);
        E->SetParent(Form);
        E->SetBounds(10, 10, 121, 21);
        E->SetFocus();
        PumpUntilIdle();
    }
    COLORREF At(Integer x, Integer y) {
        const TPoint p = E->ClientToScreen(TPoint{x, y});
        return SnapshotScreen().ColorAt(p.X, p.Y);
    }
};

TEST_F(PasswordEdit, CellsAreHalfTheEditHeightPlusThreeAndTheCaretStaysInView) {
    EXPECT_EQ(E->GetEditRect(), Rect(2, 2, 119, 19));
    // Half of the edit rectangle's height of 17, rounded down to 8, plus 3.
    EXPECT_EQ(E->GetPasswordCharWidth(), 11);
    Type("abcdefghijklmnopqrst");
    EXPECT_EQ(E->TextLength(), 20);
    EXPECT_EQ(E->CaretPosition(), 20);
    // The caret's cell ends inside the edit rectangle.
    const Integer right = 2 + 11 * (20 - E->FirstVisibleChar() + 1);
    // The two bounds together fix the scroll: ten whole cells fit into 117 pixels, so right must
    // be 112, which puts FirstVisibleChar at 11.
    EXPECT_LE(right, 119);
    EXPECT_GT(right + 11, 119);
    Chord(VK_HOME, false);
    EXPECT_EQ(E->FirstVisibleChar(), 1);
}

// Shift with the arrows moves the selection's moving end; its fixed end stays.
TEST_F(PasswordEdit, KeyTable) {
    struct TStep {
        UINT Key;
        bool Ctrl, Shift;
        Integer Caret, SelStart, SelLength;
        const char* Text;
    };
    // Each row starts from the state the one before left, so rows can't be reordered. From caret
    // 6, three Shift+Left strokes pull the start to 3 while the end stays at 6; Shift+Right gives
    // one character back. Ctrl+Right from 0 passes the space and stops at 3.
    const TStep steps[] = {
        {VK_LEFT, false, true, 5, 5, 1, "ab cde"},  {VK_LEFT, false, true, 4, 4, 2, "ab cde"},
        {VK_LEFT, false, true, 3, 3, 3, "ab cde"},  {VK_RIGHT, false, true, 4, 4, 2, "ab cde"},
        {VK_HOME, false, false, 0, 0, 0, "ab cde"}, {VK_RIGHT, true, false, 3, 3, 0, "ab cde"},
        {VK_DELETE, false, false, 3, 3, 0, "ab de"}, {VK_BACK, false, false, 2, 2, 0, "abde"},
        {VK_END, false, false, 4, 4, 0, "abde"},    {VK_LEFT, true, true, 0, 0, 4, "abde"},
        {VK_BACK, false, false, 0, 0, 0, ""},
    };
    Type("ab cde");
    ASSERT_EQ(E->CaretPosition(), 6);
    for (const TStep& s : steps) {
        Chord(s.Key, s.Ctrl, s.Shift);
        EXPECT_EQ(E->CaretPosition(), s.Caret) << s.Key;
        EXPECT_EQ(E->SelStart(), s.SelStart) << s.Key;
        EXPECT_EQ(E->SelLength(), s.SelLength) << s.Key;
        EXPECT_EQ(E->Text(), s.Text) << s.Key;
    }
}

TEST_F(PasswordEdit, NothingLeavesItAndOnlyPasteComesIn) {
    Type("secret");
    E->SelectAll();
    PutClip("before");
    Chord('C', true);
    Chord('X', true);
    Chord(VK_INSERT, true);
    EXPECT_EQ(GetClipboardText(), "before") << "no copy, no cut";
    EXPECT_EQ(E->Text(), "secret");
    Chord('A', true);
    // End drops the selection, so the paste appends to the text instead of replacing it.
    Chord(VK_END, false);
    Chord('V', true);
    EXPECT_EQ(E->Text(), "secretbefore");
    Chord(VK_INSERT, false, true);
    EXPECT_EQ(E->Text(), "secretbeforebefore");
    EXPECT_EQ(GetPropInfo(E, "Text"), nullptr) << "never written to a form file";
}

TEST_F(PasswordEdit, MaxLengthReadOnlyAndCharCase) {
    E->SetMaxLength(4);
    Type("abcd");
    Type("e");
    PutClip("zz");
    Chord('V', true);
    EXPECT_EQ(E->Text(), "abcd");
    // Zero lifts the limit, as the fifth character typed below shows, so the refusals that follow
    // come from read-only and not from the length.
    E->SetMaxLength(0);
    E->SetReadOnly(true);
    Type("x");
    Chord(VK_BACK, false);
    Chord('V', true);
    EXPECT_EQ(E->Text(), "abcd");
    E->SetReadOnly(false);
    E->SetCharCase(ecUpperCase);
    EXPECT_EQ(E->Text(), "ABCD");
    Type("q");
    EXPECT_EQ(E->Text(), "ABCDQ");
    E->SetCharCase(ecLowerCase);
    EXPECT_EQ(E->Text(), "abcdq");
}

// The shapes in their colours: a square box of 7 x 7 inside each 11-wide cell.
TEST_F(PasswordEdit, ShapesSitInTheirCellsInTheirColours) {
    E->DefaultFont()->SetColor(RGB(0, 0, 200));
    E->SetPasswordKind(pkRect);
    E->SetText("ab");
    Form->SetActiveControl(nullptr);
    PumpUntilIdle();
    ASSERT_FALSE(E->Focused());
    // Cell i: x 2 + 11 i .. 13 + 11 i; box inset 2 across, 5 down.
    for (Integer i = 0; i < 2; ++i) {
        // For cell 0 the box covers x 4 to 10 and y 7 to 13: (4, 7) and (10, 13) are opposite
        // corners, (3, 10) and (7, 4) lie outside.
        EXPECT_EQ(At(2 + 11 * i + 2, 7), RGB(0, 0, 200)) << i;
        EXPECT_EQ(At(2 + 11 * i + 8, 13), RGB(0, 0, 200)) << i;
        EXPECT_EQ(At(2 + 11 * i + 1, 10), ColorToRGB(clWindow)) << i;
        EXPECT_EQ(At(2 + 11 * i + 5, 4), ColorToRGB(clWindow)) << i;
    }
    EXPECT_EQ(At(2 + 22 + 5, 10), ColorToRGB(clWindow)) << "no third cell";
    EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
    // Disabled without a skin: grey shapes.
    E->SetEnabled(false);
    PumpUntilIdle();
    EXPECT_EQ(At(2 + 5, 10), ColorToRGB(clGrayText));
}

TEST_F(PasswordEdit, RightAlignedTextDrawsFlushRightAndClicksMapWithIt) {
    E->SetTextAlignment(taRightJustify);
    E->SetPasswordKind(pkRect);
    E->SetText("ab");
    PumpUntilIdle();
    // Free width 117 - 22 = 95: the cells start at 97.
    EXPECT_EQ(E->GetCharX(0), 97);
    // Client x 111 is 3 pixels into the second cell, so the caret goes before it. With
    // left-aligned cells, which end at 24, the point would lie past both.
    const TPoint p = E->ClientToScreen(TPoint{97 + 11 + 3, 10});
    Click(p.X, p.Y);
    EXPECT_EQ(E->CaretPosition(), 1);
    EXPECT_EQ(E->SelLength(), 0);
}

TEST_F(PasswordEdit, DragSelectsAndADoubleClickSelectsAWord) {
    E->SetText("ab cd");
    const TPoint a = E->ClientToScreen(TPoint{2 + 1, 10});
    const TPoint b = E->ClientToScreen(TPoint{2 + 11 * 2 + 1, 10});
    Drag(a, b);
    EXPECT_EQ(E->SelStart(), 0);
    EXPECT_EQ(E->SelLength(), 2);
    const TPoint d = E->ClientToScreen(TPoint{2 + 11 * 4 + 2, 10});
    // The pause keeps the drag's press from counting as part of the double click.
    Advance(1000);
    DoubleClick(d.X, d.Y);
    EXPECT_EQ(E->SelStart(), 3);
    EXPECT_EQ(E->SelLength(), 2);
}

} // namespace
} // namespace kx::test
