/*
 * Drives a URL edit with simulated mouse input and checks when it acts as a link, when a click
 * opens its text and when it refuses with a beep. The fixture places one edit on a form and clears
 * the records of shell opens and beeps, so a test counts from zero. A test sets the text, brings
 * the pointer in through Enter, clicks, then reads the edit's state and those records.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinTestSupport.h"
#include "platform/testing/Driver.h"
#include "platform/win/ShellApi.h"

namespace kx::test {
namespace {

Integer TextWidth(TFont* f, const String& t) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f->Handle());
    SIZE s{};
    GetTextExtentPoint32(dc, t, -1, &s);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return s.cx;
}

class URLEdit : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinURLEdit* E = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(50, 50, 320, 200));
        E = new TkxSkinURLEdit(Form);
        E->SetParent(Form);
        E->SetBounds(10, 10, 200, 22);
        PumpUntilIdle();
        ClearShellOpenRecords();
        ClearMessageBeeps();
    }
    TPoint ClientAt(Integer x) const { return E->ClientToScreen(TPoint{x, E->ClientHeight() / 2}); }
    // Starts at client y 60, below the 22 pixel high edit, so that the second move is a real entry
    // and the edit measures its text anew.
    void Enter(Integer x) {
        const TPoint out = E->ClientToScreen(TPoint{x, 60});
        Move(out.X, out.Y);
        const TPoint p = ClientAt(x);
        Move(p.X, p.Y);
    }
};

TEST_F(URLEdit, TheHotZoneIsTheTextsWidthFromTheLeftEdgeAsMeasuredOnEntering) {
    E->SetText("http://a.example/");
    E->SetAlignment(taRightJustify);
    PumpUntilIdle();
    const Integer w = TextWidth(E->Font(), E->Text());
    Enter(w - 1);
    EXPECT_EQ(E->State(), kxstIN) << "right alignment does not move the zone";
    EXPECT_TRUE(E->Font()->Style().Contains(fsUnderline));
    EXPECT_EQ(E->Cursor(), crHandPoint);
    const TPoint past = ClientAt(w + 1);
    Move(past.X, past.Y);
    EXPECT_EQ(E->State(), kxstOUT);
    EXPECT_FALSE(E->Font()->Style().Contains(fsUnderline));
    EXPECT_EQ(E->Cursor(), crDefault);
    // Text typed while the mouse stays keeps the old zone.
    E->SetText("http://a.example/longer/path");
    // No Enter here: the pointer goes to w + 10 without leaving the edit first, a spot the longer
    // text covers but the width measured earlier does not.
    Move(ClientAt(w + 10).X, ClientAt(0).Y);
    EXPECT_EQ(E->State(), kxstOUT);
}

TEST_F(URLEdit, ALeftClickOverTheTextOpensItThroughTheOpenerAndARightClickDoesNot) {
    E->SetText("http://example.com/");
    Enter(3);
    ASSERT_EQ(E->State(), kxstIN);
    Press(ibRight);
    Release(ibRight);
    EXPECT_TRUE(ShellOpenRecords().empty()) << "the right button is the context menu's";
    Press();
    Release();
    ASSERT_EQ(ShellOpenRecords().size(), 1u);
    EXPECT_EQ(ShellOpenRecords()[0].Address, "http://example.com/");
    EXPECT_EQ(ShellOpenRecords()[0].ShowCmd, SW_SHOWNORMAL);
    EXPECT_TRUE(MessageBeeps().empty());
}

TEST_F(URLEdit, RefusedAddressesOpenNothingAndBeep) {
    const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "; rm -rf ~", "$(touch x)", "not a link"};
    for (const char* t : refused) {
        ClearShellOpenRecords();
        ClearMessageBeeps();
        E->SetText(t);
        Enter(2);
        // A refused text still lights up as a link; the refusal comes with the click, not on
        // entering.
        ASSERT_EQ(E->State(), kxstIN) << t;
        Press();
        Release();
        // ShellExecute reports success with a value above 32, so both no record and a record of 32
        // or less count as not opened.
        for (const TShellOpenRecord& r : ShellOpenRecords()) EXPECT_LE(r.Result, 32) << t;
        EXPECT_EQ(MessageBeeps().size(), 1u) << t;
    }
}

TEST_F(URLEdit, MailLinksNeedAnAtAndGetMailtoInFront) {
    E->SetLinkType(kxltMail);
    E->SetText("nobody");
    Enter(2);
    Press();
    Release();
    EXPECT_TRUE(ShellOpenRecords().empty());
    E->SetText("someone@example.com");
    Enter(2);
    Press();
    Release();
    ASSERT_EQ(ShellOpenRecords().size(), 1u);
    EXPECT_EQ(ShellOpenRecords()[0].Address, "mailto:someone@example.com");
}

TEST_F(URLEdit, EnteringWithTheButtonHeldOrWithExecuteOffGivesNoLink) {
    E->SetText("http://example.com/");
    const TPoint out = E->ClientToScreen(TPoint{3, 60});
    Move(out.X, out.Y);
    // The button goes down outside the edit and is let go over the text, so the edit sees a
    // release without a press of its own.
    Press();
    const TPoint p = ClientAt(3);
    Move(p.X, p.Y);
    Release();
    EXPECT_TRUE(ShellOpenRecords().empty());
    E->SetExecute(false);
    Enter(3);
    EXPECT_EQ(E->State(), kxstOUT);
    Press();
    Release();
    EXPECT_TRUE(ShellOpenRecords().empty());
}

} // namespace
} // namespace kx::test
