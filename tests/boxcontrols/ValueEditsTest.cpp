/*
 * Drives a skin library's numeric, track, spin, date and time edits through simulated keys, mouse,
 * wheel and clock, and checks text, value, notices and pixels after each step. A shared fixture
 * owns the form, a second edit that takes the focus, and counters fed by the edits' events; small
 * subclasses add locale formats and factories for the date, time and spin groups. A typical test
 * makes a focused edit, types into it, pumps the message queue until idle and then reads the
 * results, because input is handled only once the queue runs. The text helpers beneath the edits,
 * for numbers, dates and weekday names, are also called directly with tables of cases. The locale
 * formats are process-wide, so the fixture saves them first and puts them back last.
 */
#include "controls/RangeTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "boxcontrols/SkinBoxCtrls.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/FormatSettings.h"

namespace kx::test {
namespace {

// The clock's year, for expectations on date texts that leave the year out or are read through a
// window that moves with the current year.
Integer ThisYear() {
    Word y, m, d;
    DecodeDate(Now(), y, m, d);
    return y;
}

// A form with the edit under test and a plain edit that takes the focus
// away; the locale's formats are put back after each test.
class ValueEdits : public RangeFixture {
protected:
    // A full copy taken at the start of SetUp, so a test may change any of the formats and leave
    // the putting back to TearDown.
    TFormatSettings Saved;
    TEdit* Other = nullptr;
    // Running totals, not per edit: edits made by the same test add to the same counter. Tests set
    // them to 0 right before the step whose notices they count.
    int Changes = 0, DateChanges = 0;

    // The order matters: the formats are copied before the separator is overwritten, or TearDown
    // would put the test's "." back in place of the locale's own. With the point fixed, float
    // texts such as "1.5" mean the same on every machine.
    void SetUp() override {
        Saved = FormatSettings();
        // A String, not the bare literal: GCC 12 takes the literal's assignment
        // for an overlapping copy (-Wrestrict).
        FormatSettings().DecimalSeparator = String(".");
        RangeFixture::SetUp();
        // Owned by the form and placed at y = 200, well below the edits under test at y = 10 and y
        // = 60, so it neither covers them nor gets their mouse input.
        Other = new TEdit(Form);
        Place(Other, 10, 200, 80, 20);
        // Beep counts start from an empty list, whatever building the form may have sounded.
        ClearMessageBeeps();
    }
    void TearDown() override {
        // The form goes first, while the test's formats are still in force; controls that read the
        // formats on their way out see the same ones they lived with.
        RangeFixture::TearDown();
        FormatSettings() = Saved;
    }
    template <class E>
    E* NewEdit(Integer w = 120, Integer h = 20) {
        // The form owns the edit, so a test deletes it itself only when it needs the place free
        // for the next case.
        auto* e = new E(Form);
        Place(e, 10, 10, w, h);
        // The requires test lets one template serve edits with and without an OnChange event: for
        // a type that lacks it the assignment is not compiled at all. The date and time edits come
        // through here as well.
        if constexpr (requires { e->OnChange; }) e->OnChange = [this](TObject*) { ++Changes; };
        // The new edit has the focus when it is returned. The typing helpers send their keys to
        // whatever is focused, so tests can type straight away.
        e->SetFocus();
        PumpUntilIdle();
        return e;
    }
    // The whole text cleared and then typed by the user.
    static void Retype(TCustomEdit* e, const String& s) {
        // The backspace deletes the selection as one keystroke, then every character of s arrives
        // singly. The edit therefore passes through each shorter text first: "-500" is seen as "",
        // "-", "-5", "-50" and "-500", and a rule may act on any of them. The edit must already
        // have the focus; e is used just for the selection.
        e->SelectAll();
        Type("\b" + s);
        PumpUntilIdle();
    }
    void Leave() {
        // A real change of focus, so the edit's own handling on exit runs: clamping, rounding or
        // closing its pop-up.
        Other->SetFocus();
        PumpUntilIdle();
    }
    static void Key(UINT vk) {
        // A press and release of a virtual key, for arrows and Enter, where the key itself matters
        // and not just a character put into the text.
        KeyDown(vk);
        KeyUp(vk);
        PumpUntilIdle();
    }
};

// ---- the shared reading of typed numbers ----

TEST_F(ValueEdits, TypedTextIsANumberOnlyInItsFinalShapesAndNeverThrows) {
    // IsNum is the verdict on the shape alone, Reads that on shape and reading together. The two
    // part where a text looks like a number but has no usable value: "-." passes as a float shape
    // yet does not read, and 2147483648 has the right shape but is one above the largest 32-bit
    // Integer.
    struct Case {
        const char* Text;
        bool Float;
        bool IsNum;
        bool Reads;
        double Value;
    } cases[] = {
        {"", false, false, false, 0},        {"-", false, false, false, 0},
        {"-5", false, true, true, -5},       {"5-", false, false, false, 0},
        {"--5", false, false, false, 0},     {"1.5", false, false, false, 0},
        {"1.5", true, true, true, 1.5},      {".5", true, false, false, 0},
        {"-.5", true, true, true, -0.5},     {"-.", true, true, false, 0},
        {"5.", true, true, true, 5},         {"1.2.3", true, false, false, 0},
        {"2147483647", false, true, true, 2147483647.0},
        {"2147483648", false, true, false, 0},
        {"99999999999999999999", false, true, false, 0},
        {"1e5", true, false, false, 0},      {" 5", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(valuetext::IsNumText(c.Text, c.Float), c.IsNum);
        double v = 0;
        bool reads = false;
        // The && keeps ReadNumber away from texts whose shape was refused, so it is tried just on
        // those that pass, including the overlong ones, which must come back false without an
        // exception.
        EXPECT_NO_THROW(reads = valuetext::IsNumText(c.Text, c.Float) && valuetext::ReadNumber(c.Text, c.Float, v));
        EXPECT_EQ(reads, c.Reads);
        // The value is compared only for texts that read; v has no promised content otherwise.
        if (c.Reads) { EXPECT_DOUBLE_EQ(v, c.Value); }
    }
}

TEST_F(ValueEdits, TheLocalesSeparatorDecidesWhatAFloatTextMayHold) {
    // Changed in the middle of the test, to show that the separator is looked up at each call and
    // not remembered from SetUp.
    FormatSettings().DecimalSeparator = ",";
    EXPECT_TRUE(valuetext::IsNumText("1,5", true));
    // With a comma in force the point is an ordinary wrong character, not a second accepted
    // separator.
    EXPECT_FALSE(valuetext::IsNumText("1.5", true));
    double v = 0;
    EXPECT_TRUE(valuetext::ReadNumber("1,5", true, v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    // Both decimals are written out: 1.5 becomes "1,50", padded with a zero and using the locale's
    // comma.
    EXPECT_EQ(valuetext::FormatValue(1.5, true, 2), "1,50");
    // Halves go to the even neighbour, so 2.5 gives "2" while 3.5 gives "4". Rounding halves up
    // would give "3" for the first.
    EXPECT_EQ(valuetext::FormatValue(2.5, false, 2), "2");
    EXPECT_EQ(valuetext::FormatValue(3.5, false, 2), "4");
}

TEST_F(ValueEdits, ANumberIsRewrittenOnlyWhenNoFurtherDigitCanMendIt) {
    // Typed is the number as it stands in the field, Rewrite whether the text must be replaced at
    // once. With 10 to 100, a typed 5 clamps to 10 but stays, as one more digit can make it 50;
    // 500 clamps to 100 and is replaced, as further digits only take it further away.
    struct Case {
        double Typed, Min, Max;
        bool Rewrite;
    } cases[] = {
        {5, 10, 100, false},     // 50 may follow
        {500, 10, 100, true},    // more digits only grow it
        {-5, 10, 100, true},     // negative under a positive range
        {-5, -100, -10, false},  // -50 may follow
        {-500, -100, -10, true}, // more digits only shrink it
        {5, -100, -10, true},    // positive under a negative range
        {50, 10, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The callers' part of the work: the helper gets the typed number and its clamped twin and
        // compares them. For 50 both are equal, so there is nothing to rewrite.
        const double clamped = std::clamp(c.Typed, c.Min, c.Max);
        EXPECT_EQ(valuetext::CannotGrowValid(c.Typed, clamped, c.Min, c.Max), c.Rewrite);
    }
}

// ---- numeric edit ----

TEST_F(ValueEdits, NumericEditStartsAsItsPublishedDefaults) {
    auto* e = NewEdit<TkxSkinNumericEdit>();
    EXPECT_EQ(e->Text(), "0");
    EXPECT_EQ(e->SkinDataName(), "edit");
    EXPECT_EQ(e->Decimal(), 2);
    EXPECT_EQ(e->ValueType(), vtInteger);
    EXPECT_FALSE(e->SupportUpDownKeys());
    EXPECT_EQ(e->Increment(), 1);
    EXPECT_EQ(e->Width(), 120);
    // Text and DefaultColor stay off the published list, while Decimal is on it. Published
    // properties are what form files store, so a change here alters what saved forms hold.
    EXPECT_FALSE(IsPublishedProp(e, "Text"));
    EXPECT_FALSE(IsPublishedProp(e, "DefaultColor"));
    EXPECT_TRUE(IsPublishedProp(e, "Decimal"));
}

TEST_F(ValueEdits, NumericEditKeepsATooSmallNumberAsTypedAndRewritesATooLargeOneAtOnce) {
    auto* e = NewEdit<TkxSkinNumericEdit>();
    e->SetMinValue(10);
    e->SetMaxValue(100);
    // Text and value part company here: the field keeps "5" so that typing can go on, while Value
    // already reports the clamped 10. Code that reads Value never sees a number outside the range.
    Retype(e, "5");
    EXPECT_EQ(e->Text(), "5");
    EXPECT_EQ(e->Value(), 10);
    Type("0");
    PumpUntilIdle();
    EXPECT_EQ(e->Text(), "50");
    EXPECT_EQ(e->Value(), 50);
    // 50 becomes 500, over the maximum of 100. No further digit could bring it back, so the text
    // turns into "100" without waiting for the focus to leave.
    Type("0");
    PumpUntilIdle();
    EXPECT_EQ(e->Text(), "100");
    EXPECT_EQ(e->Value(), 100);
    // The same half-typed 5 again, now left alone: losing the focus ends the typing, and the
    // clamped value is written over the text.
    Retype(e, "5");
    Leave();
    EXPECT_EQ(e->Text(), "10");
    EXPECT_EQ(e->Value(), 10);
}

TEST_F(ValueEdits, NumericEditWithoutARangeClampsNothing) {
    // Neither limit is touched, and the defaults count as no range at all. If they were taken as
    // limits of 0 and 0, the typed number would collapse to 0.
    auto* e = NewEdit<TkxSkinNumericEdit>();
    Retype(e, "-123456");
    EXPECT_EQ(e->Value(), -123456);
    Leave();
    EXPECT_EQ(e->Text(), "-123456");
}

TEST_F(ValueEdits, NumericFloatKeepsTheTypedDigitsAndRoundsToItsDecimalsWhenTheFocusLeaves) {
    auto* e = NewEdit<TkxSkinNumericEdit>();
    // The type is switched before anything is typed, as a whole number edit refuses the separator.
    e->SetValueType(vtFloat);
    e->SetMaxValue(10);
    Retype(e, "3.14159");
    EXPECT_EQ(e->Text(), "3.14159");
    EXPECT_DOUBLE_EQ(e->Value(), 3.14159);
    // Counted from here, so that the notices of the seven typed characters do not hide whether
    // leaving gives one of its own.
    Changes = 0;
    Leave();
    // Two decimals are the default, so 3.14159 becomes 3.14 on leaving. The value is rounded
    // together with the text, which is a change and must be told.
    EXPECT_EQ(e->Text(), "3.14");
    EXPECT_DOUBLE_EQ(e->Value(), 3.14);
    EXPECT_GE(Changes, 1);
}

TEST_F(ValueEdits, NumericEditFiltersKeysWithABeep) {
    // Each row gives the text and selection to begin with, the keys, and the text and number of
    // beeps expected. The minus rows turn on what is selected: over the "1" of "15" it replaces
    // that digit and gives "-5", at the very start it gives "-15", but in front of an existing
    // minus it is refused.
    struct Case {
        const char* Name;
        TkxValueType Type;
        const char* Start;
        Integer SelStart, SelLength;
        const char* Keys;
        const char* Result;
        size_t Beeps;
    } cases[] = {
        {"a second separator", vtFloat, "1.5", 3, 0, ".", "1.5", 1},
        {"a separator in a whole number", vtInteger, "15", 2, 0, ".", "15", 1},
        {"a letter", vtInteger, "15", 2, 0, "x", "15", 1},
        {"minus after the first character", vtInteger, "15", 1, 0, "-", "15", 1},
        {"minus over a selection from the start", vtInteger, "15", 0, 1, "-", "-5", 0},
        {"minus at the start", vtInteger, "15", 0, 0, "-", "-15", 0},
        {"a second minus at the start", vtInteger, "-15", 0, 0, "-", "-15", 1},
        {"Enter", vtInteger, "15", 2, 0, "\r", "15", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh edit for every row, so no state of the filter or the selection carries over from
        // the row before.
        auto* e = NewEdit<TkxSkinNumericEdit>();
        e->SetValueType(c.Type);
        e->SetText(c.Start);
        e->SetSelStart(c.SelStart);
        e->SetSelLength(c.SelLength);
        // Cleared after the setting up, so that just the keys of the row are counted.
        ClearMessageBeeps();
        Type(c.Keys);
        PumpUntilIdle();
        EXPECT_EQ(e->Text(), c.Result);
        EXPECT_EQ(MessageBeeps().size(), c.Beeps);
        delete e;
    }
}

TEST_F(ValueEdits, NumericEditStepsWithTheArrowKeysWithinItsRange) {
    auto* e = NewEdit<TkxSkinNumericEdit>();
    e->SetMaxValue(10);
    e->SetValue(9);
    // Until SupportUpDownKeys is switched on, the arrow is no step: the value stays at 9.
    Key(VK_UP);
    EXPECT_EQ(e->Value(), 9);
    e->SetSupportUpDownKeys(true);
    Key(VK_UP);
    EXPECT_EQ(e->Value(), 10);
    // The step from 10 would give 11; it stops at the maximum and does not wrap round.
    Key(VK_UP);
    EXPECT_EQ(e->Value(), 10);
    EXPECT_EQ(e->Text(), "10");
    Key(VK_DOWN);
    EXPECT_EQ(e->Value(), 9);
}

// ---- track edit ----

TEST_F(ValueEdits, TrackEditFollowsTheSameTypingRulesForANegativeRange) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    e->SetMinValue(-100);
    e->SetMaxValue(-10);
    // The length limit follows the range when the focus comes.
    Leave();
    // The limit is worked out when the focus arrives, so changing the range of an edit that
    // already has it is not enough; hence the leaving and coming back. "-100" is the longer limit,
    // with four characters counting its minus.
    e->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(e->MaxLength(), 4);
    // Under -100 to -10 the direction is mirrored: "-5" may still become -50 and stays as typed
    // with the value -10, while "-500" is past the minimum and "5" can never turn negative, so
    // both are rewritten at once.
    struct Case {
        const char* Typed;
        const char* Shown;
        Integer Value;
    } cases[] = {{"-5", "-5", -10}, {"-500", "-100", -100}, {"5", "-10", -10}, {"-50", "-50", -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Retype(e, c.Typed);
        EXPECT_EQ(e->Text(), c.Shown);
        EXPECT_EQ(e->Value(), c.Value);
    }
}

TEST_F(ValueEdits, TrackEditRewritesANegativeNumberUnderAPositiveRangeAndWritesItsValueWhenLeft) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    e->SetMinValue(10);
    e->SetMaxValue(100);
    // The lone minus is not yet a number and is left alone; with the 5 it becomes -5, which
    // further digits only push further below 10, so the minimum is written in its place.
    Retype(e, "-5");
    EXPECT_EQ(e->Text(), "10");
    Retype(e, "5");
    EXPECT_EQ(e->Text(), "5");
    // A positive 5 may still grow to 50, so the text waits and only Value is already clamped.
    EXPECT_EQ(e->Value(), 10);
    Leave();
    EXPECT_EQ(e->Text(), "10");
}

TEST_F(ValueEdits, TrackEditLimitsItsLengthToTheLongerLimitButNotWithoutARange) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    // With the default range the longer limit has three characters.
    EXPECT_EQ(e->MaxLength(), 3);
    // The minimum is changed while the edit is without the focus, so that the return of the focus
    // picks up the new length.
    Leave();
    e->SetMinValue(-1000);
    e->SetFocus();
    PumpUntilIdle();
    // "-1000" has five characters and outweighs the shorter maximum.
    EXPECT_EQ(e->MaxLength(), 5);
    Leave();
    auto* f = new TkxSkinTrackEdit(Form);
    // With both limits at 0 there is no range, and so no length to derive from it. A MaxLength of
    // 0 means unlimited for an edit control, which the eleven digits typed next rely on.
    f->SetMaxValue(0);
    Place(f, 10, 60, 120, 20);
    f->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(f->MaxLength(), 0);
    // Beyond 32 bits is not a number yet: the value stays at the last
    // number the text held.
    Retype(f, "99999999999");
    // Nine nines, 999999999, still fit into 32 bits. The tenth makes 9999999999, above 2147483647,
    // so from there on the value no longer follows the text.
    EXPECT_EQ(f->Value(), 999999999);
}

TEST_F(ValueEdits, TrackEditSwallowsEnterAndASecondMinusWithABeep) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    e->SetMinValue(-100);
    Retype(e, "-5");
    ClearMessageBeeps();
    // The caret stands behind "-5", so the minus would land after the first character. Enter and
    // the minus are refused separately, which makes two beeps.
    Type("\r-");
    PumpUntilIdle();
    EXPECT_EQ(e->Text(), "-5");
    EXPECT_EQ(MessageBeeps().size(), 2u);
}

TEST_F(ValueEdits, EnterRefusedByANumberEditStillClicksTheFormsDefaultButton) {
    auto* ok = new TButton(Form);
    Place(ok, 200, 10, 60, 24);
    ok->SetDefault(true);
    int oks = 0;
    ok->OnClick = [&](TObject*) { ++oks; };
    // Both edits are made while the table is filled in, one on top of the other, and the last one
    // made ends up with the focus. That is why the loop sets the focus again for each case.
    struct Case {
        const char* Name;
        TkxSkinCustomEdit* Edit;
    } cases[] = {
        {"numeric", NewEdit<TkxSkinNumericEdit>()},
        {"track", NewEdit<TkxSkinTrackEdit>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Edit->SetFocus();
        Retype(c.Edit, "7");
        oks = 0;
        ClearMessageBeeps();
        // Sent as a key press, the way a user would press it, so that the form gets its chance at
        // the default button too. The edit refuses the character with one beep and the button is
        // clicked once; neither may swallow the other's part.
        Key(VK_RETURN);
        EXPECT_EQ(c.Edit->Text(), "7");
        EXPECT_EQ(MessageBeeps().size(), 1u);
        EXPECT_EQ(oks, 1);
    }
}

TEST_F(ValueEdits, TrackEditWheelAwayFromTheUserSubtracts) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    e->SetValue(50);
    e->SetIncrement(5);
    // The pointer is put over the edit first, so that the wheel turns there.
    MoveTo(e, 20, 10);
    // One notch away from the user takes the increment off, 50 to 45. The time edit goes the other
    // way and adds on the same notch, so the sign cannot be shared between them.
    Wheel(1);
    PumpUntilIdle();
    EXPECT_EQ(e->Value(), 45);
    Wheel(-1);
    PumpUntilIdle();
    EXPECT_EQ(e->Value(), 50);
}

TEST_F(ValueEdits, TrackEditDropDownLinesUpWithTheEditAndStaysInsideTheWorkArea) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    // Left means that the right edges meet: the bar of 200 is wider than the edit of 120 and
    // reaches 80 pixels out to its left.
    e->SetPopupKind(tbpLeft);
    e->SetTrackBarWidth(200);
    e->DropDown();
    PumpUntilIdle();
    TkxSkinPopupTrackBar* bar = e->PopupTrackBar();
    ASSERT_TRUE(bar->Visible());
    RECT er{}, br{};
    GetWindowRect(e->Handle(), &er);
    GetWindowRect(bar->Handle(), &br);
    // The bounds come from the monitor that the edit is on, as the pop-up has to stay inside that
    // one's work area.
    TRect work{};
    GetMonitorWorkArea(e->Handle(), true, work);
    // Pushed back inside the work area when it would pass its left edge.
    const Integer expectLeft = std::max<Integer>(er.Right - 200, work.Left);
    EXPECT_EQ(br.Left, expectLeft);
    // Directly under the edit, with no gap and no overlap.
    EXPECT_EQ(br.Top, er.Bottom);
    e->CloseUp();
    EXPECT_FALSE(bar->Visible());

    // Near the right edge of the work area it is pushed back inside it.
    e->SetPopupKind(tbpRight);
    // Left is relative to the form, so kFormX is taken off the screen position. The edit then
    // begins about 60 pixels before the work area ends, too little for a bar of 200, which has to
    // move left until the right edges meet.
    e->SetLeft(work.Right - kFormX - 60);
    PumpUntilIdle();
    e->DropDown();
    PumpUntilIdle();
    GetWindowRect(bar->Handle(), &br);
    EXPECT_EQ(br.Right, work.Right);
    e->CloseUp();
}

TEST_F(ValueEdits, TrackEditWithItsDropDownOpenStepsTheBarAndFollowsIt) {
    auto* e = NewEdit<TkxSkinTrackEdit>();
    e->SetValue(20);
    e->DropDown();
    PumpUntilIdle();
    // While the bar is open the arrow steps the bar, and the edit follows with both value and
    // text.
    Key(VK_UP);
    EXPECT_EQ(e->PopupTrackBar()->Value(), 21);
    EXPECT_EQ(e->Value(), 21);
    EXPECT_EQ(e->Text(), "21");
    // A value set on the bar by code, not by the user, reaches the edit through the same link.
    e->PopupTrackBar()->SetValue(70);
    EXPECT_EQ(e->Value(), 70);
    // Escape closes the bar from the keyboard; the focus has stayed in the edit all along, which
    // is why it arrives there.
    Type("\x1b");
    PumpUntilIdle();
    EXPECT_FALSE(e->PopupTrackBar()->Visible());
}

TEST_F(ValueEdits, PopupsTakeTheLayeredStyleOnTheirOwnExtendedStyleOnly) {
    auto* t = NewEdit<TkxSkinTrackEdit>();
    t->SetTrackBarAlphaBlend(true);
    t->SetTrackBarAlphaBlendValue(200);
    // Made by hand and not through NewEdit, which would put it on top of the track edit and move
    // the focus to it.
    auto* d = new TkxSkinDateEdit(Form);
    Place(d, 10, 60, 120, 20);
    d->SetCalendarAlphaBlend(true);
    d->SetCalendarAlphaBlendValue(180);
    // The two edits open alike but close differently, the calendar with an argument for whether
    // the date is taken, so the calls are wrapped to run both through the same checks.
    struct Case {
        const char* Name;
        TWinControl* Edit;
        TWinControl* Popup;
        std::function<void()> Open, Close;
    } cases[] = {
        {"track bar", t, t->PopupTrackBar(), [t] { t->DropDown(); }, [t] { t->CloseUp(); }},
        {"calendar", d, d->MonthCalendar(), [d] { d->DropDown(); }, [d] { d->CloseUp(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A style of the edit's that the pop-up must never take.
        SetWindowLong(c.Edit->Handle(), GWL_EXSTYLE, GetWindowLong(c.Edit->Handle(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        c.Open();
        PumpUntilIdle();
        // The layered bit has to be added to the pop-up's own extended style. Were it built from
        // the edit's style, the client edge just set there would show up here, and the tool window
        // bit could get lost.
        const LONG open = GetWindowLong(c.Popup->Handle(), GWL_EXSTYLE);
        EXPECT_TRUE(open & WS_EX_LAYERED);
        EXPECT_TRUE(open & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(open & WS_EX_CLIENTEDGE);
        c.Close();
        // Closing takes off the layered bit and nothing else: the tool window bit is still there
        // for the next opening.
        const LONG closed = GetWindowLong(c.Popup->Handle(), GWL_EXSTYLE);
        EXPECT_FALSE(closed & WS_EX_LAYERED);
        EXPECT_TRUE(closed & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(closed & WS_EX_CLIENTEDGE);
    }
}

TEST_F(ValueEdits, PopupsFadeInUpToTheirAlphaAndAZeroAlphaShowsNothing) {
    // Fading and not fading must end at the same alpha. The 7 asks the fade to land exactly on a
    // small value, and the zeros ask that an alpha of 0 is not taken as unset.
    struct Case {
        bool Animate;
        Byte Alpha;
    } cases[] = {{true, 150}, {false, 150}, {true, 0}, {false, 0}, {true, 7}};
    for (const Case& c : cases) {
        // One number carries both settings: 1150 is alpha 150 with the animation, 150 the same
        // without it. An alpha stays below 256, so the two never overlap.
        SCOPED_TRACE(int(c.Alpha) + (c.Animate ? 1000 : 0));
        auto* t = NewEdit<TkxSkinTrackEdit>();
        t->SetTrackBarAlphaBlend(true);
        t->SetTrackBarAlphaBlendAnimation(c.Animate);
        t->SetTrackBarAlphaBlendValue(c.Alpha);
        auto* d = new TkxSkinDateEdit(Form);
        Place(d, 10, 60, 120, 20);
        d->SetCalendarAlphaBlend(true);
        d->SetCalendarAlphaBlendAnimation(c.Animate);
        d->SetCalendarAlphaBlendValue(c.Alpha);
        // The queue is not pumped between opening and reading the alpha, so a fade has to be
        // finished by the time DropDown returns.
        t->DropDown();
        d->DropDown();
        for (TWinControl* p : {static_cast<TWinControl*>(t->PopupTrackBar()), static_cast<TWinControl*>(d->MonthCalendar())}) {
            // Starts at 255, which no row expects, so a call that filled in nothing could not pass
            // by chance.
            BYTE alpha = 255;
            COLORREF key = 0;
            DWORD flags = 0;
            ASSERT_TRUE(GetLayeredWindowAttributes(p->Handle(), &key, &alpha, &flags));
            EXPECT_EQ(alpha, c.Alpha);
        }
        t->CloseUp();
        d->CloseUp(false);
        delete t;
        delete d;
        PumpUntilIdle();
    }
}

TEST_F(ValueEdits, PopupsAreToolWindowsThatNeverTakeActivation) {
    auto* t = NewEdit<TkxSkinTrackEdit>();
    auto* d = new TkxSkinDateEdit(Form);
    Place(d, 10, 60, 120, 20);
    for (TWinControl* p : {static_cast<TWinControl*>(t->PopupTrackBar()), static_cast<TWinControl*>(d->MonthCalendar())}) {
        // WS_POPUP is the top bit of a 32-bit LONG, negative when signed, hence the cast on the
        // expected side.
        EXPECT_EQ(GetWindowLong(p->Handle(), GWL_STYLE) & WS_POPUP, LONG(WS_POPUP));
        // The answer a click would get. MA_NOACTIVATE lets the click through without activating
        // the pop-up, so the form stays active and the edit keeps the focus while the user works
        // in the pop-up.
        EXPECT_EQ(SendMessage(p->Handle(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    }
}

// ---- date edit ----

class DateEdits : public ValueEdits {
protected:
    void DayFirst() {
        // Format and separator are set together, because the written dates use both. The tests
        // call this before they make the edit, whose mask is built from these settings.
        FormatSettings().ShortDateFormat = "dd.MM.yyyy";
        FormatSettings().DateSeparator = ".";
    }
    void MonthFirstTwoDigits() {
        // A year of two digits brings in the shorter mask and the hundred year window for reading
        // years.
        FormatSettings().ShortDateFormat = "M/d/yy";
        FormatSettings().DateSeparator = "/";
    }
    TkxSkinDateEdit* NewDate() {
        auto* e = NewEdit<TkxSkinDateEdit>();
        // Hooked up after the edit is made and focused, so notices raised on the way there are not
        // counted.
        e->OnDateChange = [this](TObject*) { ++DateChanges; };
        return e;
    }
};

TEST_F(DateEdits, TheOrderTheFormatAndTheMaskFollowTheLocale) {
    // Only the order of the day, month and year letters and the number of y's count: four give a
    // four-digit year, fewer give two. The separators are not looked at, and the format always has
    // slashes. "ggg" holds none of the letters and falls back to month first with two digits.
    struct Case {
        const char* Short;
        TkxDateOrder Order;
        const char* Format;
        const char* Mask;
    } cases[] = {
        {"dd.MM.yyyy", kxdoDMY, "DD/MM/YYYY", "!99/99/9999;1; "},
        {"M/d/yyyy", kxdoMDY, "MM/DD/YYYY", "!99/99/9999;1; "},
        {"yyyy-MM-dd", kxdoYMD, "YYYY/MM/DD", "!9999/99/99;1; "},
        {"M/d/yy", kxdoMDY, "MM/DD/YY", "!99/99/99;1; "},
        {"d.M.yy", kxdoDMY, "DD/MM/YY", "!99/99/99;1; "},
        {"yy/MM/dd", kxdoYMD, "YY/MM/DD", "!99/99/99;1; "},
        {"ggg", kxdoMDY, "MM/DD/YY", "!99/99/99;1; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Short);
        FormatSettings().ShortDateFormat = c.Short;
        EXPECT_EQ(GetDateOrder(c.Short), c.Order);
        EXPECT_EQ(datetext::DefaultFormat(), c.Format);
        EXPECT_EQ(datetext::DefaultMask(), c.Mask);
    }
    DayFirst();
    auto* e = new TkxSkinDateEdit(Form);
    EXPECT_EQ(e->EditMask(), "!99/99/9999;1; ");
    EXPECT_EQ(e->SkinDataName(), "buttonedit");
    EXPECT_TRUE(e->ButtonMode());
    // Date 0 stands for no date, in the edit as well as in the text functions.
    EXPECT_EQ(e->Date(), 0);
    EXPECT_EQ(e->CalendarWidth(), 200);
    EXPECT_EQ(e->CalendarHeight(), 150);
    EXPECT_EQ(e->FirstDayOfWeek(), Sun);
}

TEST_F(DateEdits, TypingACompleteDateMovesTheCalendarWithOneNoticeAndTheDateWritesBackTheSame) {
    DayFirst();
    auto* e = NewDate();
    e->SetSelStart(0);
    // Only the digits are typed; the mask supplies the points. Of the eight keystrokes just the
    // last completes a date, so there is one notice and not one per key.
    Type("25122023");
    PumpUntilIdle();
    EXPECT_EQ(DateChanges, 1);
    EXPECT_EQ(e->Date(), EncodeDate(2023, 12, 25));
    EXPECT_EQ(e->EditText(), "25.12.2023");
    EXPECT_TRUE(e->IsDateInput());
    DateChanges = 0;
    e->SetDate(EncodeDate(2023, 12, 25));
    EXPECT_EQ(e->EditText(), "25.12.2023");
    // Setting the date it already has still gives a notice. A handler that sets the date itself
    // has to allow for that.
    EXPECT_EQ(DateChanges, 1);
}

TEST_F(DateEdits, ReadingATextFollowsThePositionsThenTheFreeScanAndTheYearWindow) {
    const Integer year = ThisYear();
    // The window for two-digit years starts sixty years back: in 2026 it runs from 1966 to 2065.
    const Integer pivot = year - 60;
    // The window's own rule, worked out here: the hundred years from the pivot.
    auto expand = [pivot](Integer y) {
        // Puts the two digits into the pivot's century and moves them on by a hundred years if
        // they fall before the pivot. With the pivot 1966, 65 gives 1965 and so 2065, while 66
        // gives 1966 and stays. A blank year comes as -1: 1899, then 1999.
        Integer r = y + (pivot / 100) * 100;
        if (r < pivot) r += 100;
        return r;
    };
    MonthFirstTwoDigits();
    // "12/31/65" fits the fixed positions of the format, "1/2/2024" does not and is read by the
    // free scan between separators. A missing year becomes the current one, but a separator with
    // nothing after it is refused, as is a first number of five digits. Month first holds
    // throughout, so "1/2" is the second of January.
    struct Case {
        const char* Text;
        bool Valid;
        Integer D, M, Y;
    } cases[] = {
        {"12/31/65", true, 31, 12, expand(65)},
        {"12/31/66", true, 31, 12, expand(66)},
        {"12/31/  ", true, 31, 12, expand(-1)},
        {"02/31/24", false, 0, 0, 0},
        {"02/29/24", true, 29, 2, expand(24)},
        {"02/29/23", expand(23) % 4 == 0, 29, 2, expand(23)},
        {"1/2/2024", true, 2, 1, 2024},
        {"1/2", true, 2, 1, year},
        {"12345/1/1", false, 0, 0, 0},
        {"1/2/", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Integer d = 0, m = 0, y = 0;
        const bool ok = datetext::ScanDateStr(datetext::DefaultFormat(), c.Text, d, m, y);
        EXPECT_EQ(ok, c.Valid);
        // The parts are compared only after a successful reading; on failure they carry no
        // meaning.
        if (ok && c.Valid) {
            EXPECT_EQ(d, c.D);
            EXPECT_EQ(m, c.M);
            EXPECT_EQ(y, c.Y);
        }
    }
    // 0 answers both for an empty text and for an impossible date, so callers cannot tell the two
    // apart from the result alone.
    EXPECT_EQ(datetext::MyStrToDate(""), 0);
    EXPECT_EQ(datetext::MyStrToDate("02/31/24"), 0);
    // The spec's own example for the year 2026: the pivot 1966.
    EXPECT_EQ(datetext::ExpandYear(65, 2026), 2065);
    EXPECT_EQ(datetext::ExpandYear(66, 2026), 1966);
    EXPECT_EQ(datetext::ExpandYear(-1, 2026), 1999);
    // From 100 on a year is taken as written and not moved into the window.
    EXPECT_EQ(datetext::ExpandYear(100, 2026), 100);
}

TEST_F(DateEdits, AnInvalidDateMovesNothingAndTellsNothing) {
    DayFirst();
    auto* e = NewDate();
    e->SetDate(EncodeDate(2020, 5, 5));
    // Clears the text but not the date: the edit goes on holding the fifth of May, as the check
    // after the typing shows. Text and Date may therefore differ until a complete, valid date is
    // typed.
    e->SetText("");
    DateChanges = 0;
    e->SetSelStart(0);
    // All positions are filled, but February has no 31st. The mask is content, so it takes the
    // calendar rule to refuse it.
    Type("31022023");
    PumpUntilIdle();
    EXPECT_EQ(DateChanges, 0);
    EXPECT_EQ(e->Date(), EncodeDate(2020, 5, 5));
    e->SetText("");
    e->SetSelStart(0);
    // The same day pattern in a leap year: now the date exists, moves the calendar and is told
    // once.
    Type("29022024");
    PumpUntilIdle();
    EXPECT_EQ(DateChanges, 1);
    EXPECT_EQ(e->Date(), EncodeDate(2024, 2, 29));
}

TEST_F(DateEdits, LeavingAnIncompleteDateRaisesNothing) {
    DayFirst();
    auto* e = NewDate();
    e->SetSelStart(0);
    Type("251");
    PumpUntilIdle();
    // In the VCL a masked edit raises an exception when it is left half filled. Here the three
    // digits may simply be left behind.
    EXPECT_NO_THROW(Leave());
    EXPECT_EQ(DateChanges, 0);
}

TEST_F(DateEdits, OpeningOnAnEmptyDateShowsTodayAndCancellingRestoresTheDateFromBefore) {
    DayFirst();
    auto* e = NewDate();
    ASSERT_EQ(e->Date(), 0);
    e->DropDown();
    PumpUntilIdle();
    ASSERT_TRUE(e->MonthCalendar()->Visible());
    // The edit has no date, so the calendar opens on the current month rather than on day 0. Year
    // and month are what is compared.
    Word y, m, d, ty, tm, td;
    DecodeDate(e->MonthCalendar()->Date(), y, m, d);
    DecodeDate(Now(), ty, tm, td);
    EXPECT_EQ(y, ty);
    EXPECT_EQ(m, tm);
    RECT er{}, cr{};
    GetWindowRect(e->Handle(), &er);
    GetWindowRect(e->MonthCalendar()->Handle(), &cr);
    EXPECT_EQ(cr.Left, er.Left);
    EXPECT_EQ(cr.Top, er.Bottom);
    // An arrow key closes the calendar without choosing. Today was only on show, so the edit goes
    // back to 0 with no notice, and the focus is still its own.
    Key(VK_RIGHT);
    EXPECT_FALSE(e->MonthCalendar()->Visible());
    EXPECT_EQ(e->Date(), 0);
    EXPECT_EQ(DateChanges, 0);
    EXPECT_TRUE(e->Focused());
}

TEST_F(DateEdits, ADayClickedInTheCalendarIsWrittenIntoTheText) {
    DayFirst();
    auto* e = NewDate();
    // Fixes the month on show, so the 20th that is looked for is the one in December 2023.
    e->SetDate(EncodeDate(2023, 12, 1));
    DateChanges = 0;
    e->DropDown();
    PumpUntilIdle();
    TkxPopupCalendar* cal = e->MonthCalendar();
    cal->Repaint();
    PumpUntilIdle();
    // The cell of the 20th, found through the calendar's own hit test.
    TPoint at{-1, -1};
    // Goes through the rows from the top until a pixel answers 20, which is the cell's upper left
    // corner. The break leaves just the inner loop; the test on at.X ends the outer one.
    for (Integer y = 0; y < cal->Height() && at.X < 0; ++y)
        for (Integer x = 0; x < cal->Width(); ++x)
            if (cal->DayNumFromPoint(x, y) == 20) {
                at = Point(x + 2, y + 2);
                break;
            }
    ASSERT_GE(at.X, 0);
    // The hit test works in the calendar's own coordinates, the mouse in those of the screen.
    const TPoint s = cal->ClientToScreen(at);
    Click(s.X, s.Y);
    PumpUntilIdle();
    EXPECT_FALSE(cal->Visible());
    EXPECT_EQ(e->EditText(), "20.12.2023");
    // One notice for the pick, although opening, clicking and closing all touch the date.
    EXPECT_EQ(DateChanges, 1);
}

TEST_F(DateEdits, TheFocusLeavingWithTheCalendarOpenClosesItAndGoesWhereItWasSent) {
    DayFirst();
    auto* e = NewDate();
    e->SetDate(EncodeDate(2023, 12, 1));
    e->DropDown();
    PumpUntilIdle();
    // Turns the calendar one month on without picking a day, which is the browsing that the
    // closing must undo.
    e->MonthCalendar()->NextMButtonClick(nullptr);
    Leave();
    EXPECT_FALSE(e->MonthCalendar()->Visible());
    // Closing the calendar must not pull the focus back to the date edit, which would take it from
    // the control the user went to.
    EXPECT_EQ(GetFocus(), Other->Handle());
    // Closed without a pick: the browsing is undone.
    EXPECT_EQ(e->Date(), EncodeDate(2023, 12, 1));
}

TEST_F(DateEdits, TheCalendarOpensAboveTheEditNearTheBottomOfTheScreen) {
    DayFirst();
    auto* e = NewDate();
    // With the form 60 pixels above the end of the screen, the default calendar height of 150 has
    // no room below the edit, so it flips and its lower edge meets the edit's top.
    Form->SetTop(Screen()->Height() - 60);
    PumpUntilIdle();
    e->DropDown();
    PumpUntilIdle();
    RECT er{}, cr{};
    GetWindowRect(e->Handle(), &er);
    GetWindowRect(e->MonthCalendar()->Handle(), &cr);
    EXPECT_EQ(cr.Bottom, er.Top);
    e->CloseUp(false);
}

TEST_F(DateEdits, WithTodayDefaultLeavingAHalfTypedDatePutsTheCalendarsDateBack) {
    DayFirst();
    auto* e = NewDate();
    // Switching this on fills the empty edit with today at once, before anything is typed.
    e->SetTodayDefault(true);
    // Written by the same function and formats as the edit's text, so the comparison holds under
    // any date format.
    const String today = datetext::DateToText(Now());
    EXPECT_EQ(e->EditText(), today);
    e->SetSelStart(0);
    Type("3");
    PumpUntilIdle();
    Leave();
    EXPECT_EQ(e->EditText(), today);
}

// ---- time edit ----

class TimeEdits : public ValueEdits {
protected:
    TkxSkinTimeEdit* NewTime() { return NewEdit<TkxSkinTimeEdit>(); }
    static void TypeAt(TkxSkinTimeEdit* e, Integer pos, const String& s) {
        // The empty selection matters: the character at the caret is typed over in place, and the
        // rest of the time keeps its positions. Hours are at 0 and 1, minutes at 3 and 4, seconds
        // at 6 and 7.
        e->SetSelStart(pos);
        e->SetSelLength(0);
        Type(s);
        PumpUntilIdle();
    }
};

TEST_F(TimeEdits, StartsAtZeroUnderTheSecondsMask) {
    auto* e = NewTime();
    EXPECT_EQ(e->EditMask(), "!90:00:00;1; ");
    EXPECT_EQ(e->EditText(), "00:00:00");
    EXPECT_FALSE(e->ShowUpDown());
    EXPECT_FALSE(e->ShowMSec());
    EXPECT_TRUE(e->ShowSec());
    // The buttons do not exist until they are asked for, so code must expect null here.
    EXPECT_EQ(e->UpDown(), nullptr);
}

TEST_F(TimeEdits, KeyStrokesThatWouldMakeTheTimeInvalidAreSwallowed) {
    // Every keystroke is judged by the time it would produce. For "24" over "00:05:00" the 2 gives
    // 20:05:00 and is taken, the 4 would give 24:05:00 and is swallowed; with the rest at zero,
    // 24:00:00 is allowed. At position 2 the 7 skips the separator and would make 70 minutes, so
    // nothing changes.
    struct Case {
        const char* Name;
        const char* Start;
        Integer Pos;
        const char* Keys;
        const char* Result;
    } cases[] = {
        {"hours 30", "00:00:00", 0, "3", "00:00:00"},
        {"hours 23", "00:00:00", 0, "23", "23:00:00"},
        {"24 with the rest zero", "00:00:00", 0, "24", "24:00:00"},
        {"24 with minutes", "00:05:00", 0, "24", "20:05:00"},
        {"minutes 60", "00:00:00", 3, "6", "00:00:00"},
        {"seconds 59", "00:00:00", 6, "59", "00:00:59"},
        {"typing over the separator goes to the minutes", "00:00:00", 2, "7", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* e = NewTime();
        e->SetText(c.Start);
        TypeAt(e, c.Pos, c.Keys);
        EXPECT_EQ(e->EditText(), c.Result);
        delete e;
    }
}

TEST_F(TimeEdits, SteppingFollowsTheCaretsFieldAndWraps) {
    // The caret selects the field, and each field wraps by itself with no carry: minutes down from
    // 10:00:10 give 10:59:10, with the hour untouched. Milliseconds have no step of their own; a
    // caret there moves the seconds and the .500 stays.
    struct Case {
        const char* Name;
        bool MSec;
        const char* Start;
        Integer Caret;
        Integer Delta;
        const char* Result;
    } cases[] = {
        {"hours up from 23", false, "23:10:10", 1, 1, "00:10:10"},
        {"minutes down from 0", false, "10:00:10", 4, -1, "10:59:10"},
        {"seconds up from 59", false, "10:10:59", 7, 1, "10:10:00"},
        {"the milliseconds field steps the seconds", true, "10:10:10.500", 10, 1, "10:10:11.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* e = NewTime();
        // Before the text, since switching the milliseconds puts in a new mask and resets the time
        // to zero.
        e->SetShowMilliseconds(c.MSec);
        e->SetText(c.Start);
        e->SetSelStart(c.Caret);
        if (c.Delta > 0) e->UpButtonClick(e);
        else e->DownButtonClick(e);
        EXPECT_EQ(e->EditText(), c.Result);
        // The caret has to survive the rewriting of the text, or the next step of a held button
        // would land in another field.
        EXPECT_EQ(e->SelStart(), c.Caret);
        delete e;
    }
}

TEST_F(TimeEdits, TheWheelTowardsTheUserStepsDown) {
    auto* e = NewTime();
    e->SetText("10:10:10");
    // The caret at the start makes the hours the field that the wheel turns.
    e->SetSelStart(0);
    MoveTo(e, 20, 10);
    // Towards the user goes down here, from 10 to 9 hours, the reverse of the track and spin
    // edits.
    Wheel(-1);
    PumpUntilIdle();
    EXPECT_EQ(e->EditText(), "09:10:10");
    Wheel(1);
    PumpUntilIdle();
    EXPECT_EQ(e->EditText(), "10:10:10");
}

TEST_F(TimeEdits, MillisecondsReadAndWriteTheShownFields) {
    auto* e = NewTime();
    e->SetText("01:02:03");
    // 1:02:03 is 3723 seconds, so 3723000.
    EXPECT_EQ(e->Milliseconds(), ((1 * 60 + 2) * 60 + 3) * 1000);
    // Changing the mask does not convert the old text: 01:02:03 is dropped and the field starts
    // again from zero.
    e->SetShowMilliseconds(true);
    EXPECT_EQ(e->EditMask(), "!90:00:00.000;1; ");
    EXPECT_EQ(e->EditText(), "00:00:00.000");
    // 90061001 milliseconds, just over a day. The hours are not folded at 24: 25 is written and
    // read back unchanged.
    const Integer ms = ((25 * 60 + 1) * 60 + 1) * 1000 + 1;
    e->SetMilliseconds(ms);
    EXPECT_EQ(e->EditText(), "25:01:01.001");
    EXPECT_EQ(e->Milliseconds(), ms);
    // A negative amount counts as zero instead of wrapping to the end of the day.
    e->SetMilliseconds(-5);
    EXPECT_EQ(e->EditText(), "00:00:00.000");
    // Written in the mask in force: without milliseconds they drop off.
    e->SetShowMilliseconds(false);
    e->SetMilliseconds(ms);
    EXPECT_EQ(e->EditText(), "25:01:01");
    e->SetShowMilliseconds(true);
    Word h, m, s, x;
    e->SetText("25:61:61.999");
    // Unlike Milliseconds, DecodeTime hands out parts of a valid clock time: 25:61:61 comes back
    // as 23, 59 and 59, each capped on its own with no carry.
    e->DecodeTime(h, m, s, x);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(x, 999);
}

TEST_F(TimeEdits, SwitchingSecondsOffResetsToTheShortMask) {
    auto* e = NewTime();
    e->SetText("12:34:56");
    // As with the milliseconds, the new mask starts from zero; not even the 12:34 is kept.
    e->SetShowSeconds(false);
    EXPECT_EQ(e->EditMask(), "!90:00;1; ");
    EXPECT_EQ(e->EditText(), "00:00");
    e->SetTime("07:08");
    EXPECT_EQ(e->EditText(), "07:08");
    // One unreadable part spoils the whole: the good 08 is not used, and the earlier 07:08 does
    // not stay either.
    e->SetTime("xx:08");
    EXPECT_EQ(e->EditText(), "00:00");
}

TEST_F(TimeEdits, TheUpDownStaysASquareAtTheRightEndAndRepeatsItsStep) {
    auto* e = NewTime();
    e->SetShowUpDown(true);
    ASSERT_NE(e->UpDown(), nullptr);
    // The side is the height of the client part, not of the whole control, so that the frame stays
    // uncovered. It is checked again after each event that may lay the buttons out anew.
    auto square = [e] {
        const Integer h = e->ClientHeight();
        EXPECT_EQ(e->UpDown()->Width(), h);
        EXPECT_EQ(e->UpDown()->Height(), h);
        EXPECT_EQ(e->UpDown()->Left(), e->ClientWidth() - h);
        EXPECT_EQ(e->UpDown()->Top(), 0);
    };
    square();
    e->SetBounds(10, 10, 180, 26);
    PumpUntilIdle();
    square();
    // A change of skin can alter the frame and with it the client part, so the buttons have to be
    // placed again then too.
    e->ChangeSkinData();
    square();
    e->SetSelStart(0);
    TkxSkinIntUpDown* u = e->UpDown();
    // A quarter of the way down lies in the upper half, the up button.
    const TPoint p = u->ClientToScreen(Point(u->Width() / 2, u->Height() / 4));
    Move(p.X, p.Y);
    Press();
    // Neither the press nor the first 500 ms step by themselves. That delay starts the repeating,
    // the next 100 ms bring the first step, and the release adds one more, which makes 02:00:00.
    Advance(500);
    PumpUntilIdle();
    EXPECT_EQ(e->EditText(), "00:00:00");
    Advance(100);
    PumpUntilIdle();
    EXPECT_EQ(e->EditText(), "01:00:00");
    Release();
    PumpUntilIdle();
    EXPECT_EQ(e->EditText(), "02:00:00");
    e->SetShowUpDown(false);
    EXPECT_EQ(e->UpDown(), nullptr);
}

TEST_F(TimeEdits, AnUpDownMadeBeforeTheWindowFitsTheClientPartOnceTheFrameIsThere) {
    auto* e = new TkxSkinTimeEdit(Form);
    // Size and buttons come before the parent, so there is no window yet and the client part is
    // not known to be smaller.
    e->SetBounds(10, 10, 120, 24);
    e->SetShowUpDown(true);
    e->SetParent(Form);
    PumpUntilIdle();
    // Makes sure the case is a real one: without a frame both heights would be equal and the
    // checks below would prove nothing.
    ASSERT_LT(e->ClientHeight(), e->Height());
    EXPECT_EQ(e->UpDown()->Height(), e->ClientHeight());
    EXPECT_EQ(e->UpDown()->Left(), e->ClientWidth() - e->ClientHeight());
}

// ---- spin edit ----

class SpinEdits : public ValueEdits {
protected:
    // A "spinedit" record 24 x 20 on the coded picture: a frame, a hot frame
    // and the two buttons stacked at the right.
    static TkxSkinData* NewSpinSkin(TForm* Form) {
        TkxSkinData* skin = NewSkin(Form);
        // The name must equal the edit's SkinDataName, by which the record is found in the skin.
        auto r = std::make_unique<TkxDataSkinSpinEditControl>("spinedit");
        r->PictureIndex = 0;
        r->SkinRect = Rect(0, 0, 24, 20);
        r->LTPoint = Point(4, 3);
        r->RTPoint = Point(16, 3);
        r->LBPoint = Point(4, 17);
        r->RBPoint = Point(16, 17);
        r->ClRect = Rect(3, 3, 15, 17);
        // The hot frame is as large as the plain one, 24 x 20, but taken from (4, 10) in the
        // picture, so each pixel tells which of the two was drawn.
        r->ActiveSkinRect = Rect(4, 10, 28, 30);
        // Two places of 6 x 8 in the control, one under the other. The rectangles after them are
        // pictures of the same size for the hot and pressed states.
        r->UpButtonRect = Rect(17, 2, 23, 10);
        r->DownButtonRect = Rect(17, 10, 23, 18);
        r->ActiveUpButtonRect = Rect(0, 20, 6, 28);
        r->DownUpButtonRect = Rect(6, 20, 12, 28);
        r->ActiveDownButtonRect = Rect(12, 20, 18, 28);
        // The list takes over ownership; r is empty afterwards.
        skin->CtrlList.push_back(std::move(r));
        return skin;
    }
    TkxSkinSpinEdit* NewSpin() {
        auto* s = new TkxSkinSpinEdit(Form);
        Place(s, 10, 10, 120, 20);
        s->OnChange = [this](TObject*) { ++Changes; };
        // The focus goes to the inner edit, where typing and arrow keys arrive; the spin edit
        // around it passes the results on.
        s->Edit()->SetFocus();
        PumpUntilIdle();
        Changes = 0;
        return s;
    }
};

TEST_F(SpinEdits, StartsAsItsPublishedDefaults) {
    auto* s = NewSpin();
    EXPECT_EQ(s->Text(), "0");
    // The outer text mirrors that of the inner edit.
    EXPECT_EQ(s->Edit()->Text(), "0");
    EXPECT_EQ(s->SkinDataName(), "spinedit");
    EXPECT_EQ(s->Decimal(), 2);
    EXPECT_EQ(s->Increment(), 1);
    EXPECT_EQ(s->ValueType(), vtInteger);
    EXPECT_TRUE(s->UseSkinSize());
    EXPECT_EQ(s->Width(), 120);
}

TEST_F(SpinEdits, TypingFollowsTheLimitsAndLeavingCorrectsTheText) {
    auto* s = NewSpin();
    s->SetMinValue(10);
    s->SetMaxValue(100);
    // A minimum above a maximum of 0 clamps the value down to that 0.
    EXPECT_EQ(s->Value(), 0);
    Changes = 0;
    Retype(s->Edit(), "5");
    EXPECT_EQ(s->Edit()->Text(), "5");
    EXPECT_EQ(s->Value(), 10);
    // Clearing the field gives no notice, as an empty text is no number. The 5 then moves the
    // value from 0 to the clamped 10, which is the single change.
    EXPECT_EQ(Changes, 1);
    Retype(s->Edit(), "500");
    EXPECT_EQ(s->Edit()->Text(), "100");
    EXPECT_EQ(s->Value(), 100);
    Retype(s->Edit(), "5");
    Leave();
    EXPECT_EQ(s->Edit()->Text(), "10");
    EXPECT_EQ(s->Value(), 10);
}

TEST_F(SpinEdits, ANegativeNumberUnderAPositiveMinimumIsRewrittenAtOnce) {
    auto* s = NewSpin();
    s->SetMinValue(1);
    // The minus alone is let through as the start of a number. At -3 no further digit can lead up
    // to 1, so the minimum replaces it during typing.
    Retype(s->Edit(), "-3");
    EXPECT_EQ(s->Edit()->Text(), "1");
    EXPECT_EQ(s->Value(), 1);
}

TEST_F(SpinEdits, BothLimitsZeroMeanNoLimits) {
    auto* s = NewSpin();
    // Far outside a range of 0 to 0, and still taken as it is.
    s->SetValue(-1e6);
    EXPECT_EQ(s->Value(), -1e6);
    EXPECT_EQ(s->Edit()->Text(), "-1000000");
}

TEST_F(SpinEdits, FloatValuesShowTheirDecimalsAndAWholeNumberTypeRoundsTheIncrement) {
    auto* s = NewSpin();
    s->SetValueType(vtFloat);
    s->SetValue(1.5);
    EXPECT_EQ(s->Edit()->Text(), "1.50");
    // Rounding 0.4 gives 0, and a step of 0 would leave the buttons without effect, so the whole
    // number type ends up with 1.
    s->SetIncrement(0.4);
    s->SetValueType(vtInteger);
    EXPECT_EQ(s->Increment(), 1);
    // The inner edit does the key filtering, so it has to learn of the change of type as well.
    EXPECT_FALSE(s->Edit()->Float);
}

TEST_F(SpinEdits, AHeldButtonRepeatsAfter500MsThenEvery100AndStepsOnceMoreOnRelease) {
    auto* s = NewSpin();
    // The button rectangles are worked out here; without this they might be read before any layout
    // has filled them.
    s->CalcRects();
    const TRect up = s->Buttons[0].R;
    MoveTo(s, (up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2);
    Press();
    PumpUntilIdle();
    Advance(500);
    PumpUntilIdle();
    // The first 500 ms only arm the repeating.
    EXPECT_EQ(s->Value(), 0);
    Advance(100);
    PumpUntilIdle();
    EXPECT_EQ(s->Value(), 1);
    // Two more intervals of 100 ms, two more steps: from 1 to 3.
    Advance(200);
    PumpUntilIdle();
    EXPECT_EQ(s->Value(), 3);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(s->Value(), 4);
    // Mode 0 means that nothing repeats any more, so later ticks cannot go on stepping.
    EXPECT_EQ(s->Repeat.Mode, 0);
}

TEST_F(SpinEdits, TheBuiltInLookFramesTheFieldAndLightsTheButtonUnderThePointer) {
    auto* s = NewSpin();
    // Neither the focus nor the pointer may be on the control, as either could change the plain
    // look.
    Leave();
    Away();
    s->Repaint();
    PumpUntilIdle();
    // Buttons of 15 x 8 at the right: (103, 2, 118, 10) and (103, 10, 118, 18).
    EXPECT_EQ(At(s, 0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(s, 119, 19), Rgb(clBtnShadow));
    EXPECT_EQ(At(s, 1, 1), Rgb(clWindow));
    EXPECT_EQ(At(s, 103, 2), Rgb(clBtnFace));
    // The last pixel of the down button: right and bottom edges are exclusive, so (118, 18) is
    // already outside.
    EXPECT_EQ(At(s, 117, 17), Rgb(clBtnFace));
    MoveTo(s, 110, 5);
    PumpUntilIdle();
    s->Repaint();
    PumpUntilIdle();
    // The hot button has a darker border around a light fill, checked at two opposite corners and
    // one pixel inside.
    EXPECT_EQ(At(s, 103, 2), RGB(59, 107, 183));
    EXPECT_EQ(At(s, 117, 9), RGB(59, 107, 183));
    EXPECT_EQ(At(s, 104, 3), RGB(193, 212, 243));
    // Just the button under the pointer lights up; the one below it keeps the plain face.
    EXPECT_EQ(At(s, 104, 11), Rgb(clBtnFace));
    Press();
    PumpUntilIdle();
    s->Repaint();
    PumpUntilIdle();
    // Pressing darkens the fill of the same button.
    EXPECT_EQ(At(s, 104, 3), RGB(162, 188, 228));
    Release();
    PumpUntilIdle();
}

TEST_F(SpinEdits, TheSkinnedLookTakesTheHotFrameAndTheButtonsPicturesByState) {
    TkxSkinData* skin = NewSpinSkin(Form);
    auto* s = new TkxSkinSpinEdit(Form);
    // Exactly the record's size, so nothing is stretched and every pixel of the control can be
    // traced to one of the picture.
    Place(s, 10, 10, 24, 20);
    s->SetSkinData(skin);
    PumpUntilIdle();
    ASSERT_EQ(s->Width(), 24);
    ASSERT_EQ(s->Height(), 20);
    EXPECT_EQ(s->Buttons[0].R, Rect(17, 2, 23, 10));
    EXPECT_EQ(At(s, 1, 1), CodedPixel(1, 1));
    EXPECT_EQ(At(s, 20, 4), CodedPixel(20, 4));
    // Hot: the hot frame's left end one to one, the up button's hot picture.
    MoveTo(s, 20, 4);
    PumpUntilIdle();
    s->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(At(s, 1, 1), CodedPixel(4 + 1, 10 + 1));
    // The point (20, 4) lies 3 right of and 2 below the button's corner (17, 2), so it shows the
    // pixel at that offset in the hot picture, whose corner is (0, 20).
    EXPECT_EQ(At(s, 20, 4), CodedPixel(0 + 3, 20 + 2));
    // The down button is not under the pointer, so there the hot frame itself is seen, not a
    // button picture.
    EXPECT_EQ(At(s, 20, 12), CodedPixel(4 + 20, 10 + 12));
    Press();
    PumpUntilIdle();
    s->Repaint();
    PumpUntilIdle();
    EXPECT_EQ(At(s, 20, 4), CodedPixel(6 + 3, 20 + 2));
    Release();
    PumpUntilIdle();
    // Pressed and let go with no time passed: the step made on release is what turns a short click
    // into exactly one step.
    EXPECT_EQ(s->Value(), 1);
}

// With UseSkinSize the record's height is the spin edit's whenever it is
// sized, before or after its skin came: the frame, the buttons and the hot
// look are laid out on it. Without the skin it has the height asked.
TEST_F(SpinEdits, TheRecordGivesItsHeightWithUseSkinSizeWhateverHeightWasAsked) {
    // Skinned is the height expected under the skin: the record's 20 or the 31 asked for. Both
    // orders are tried, because the size may be set before or after the skin arrives.
    const struct {
        bool UseSkinSize;
        bool SkinnedFirst;
        Integer Skinned;
    } cases[] = {{true, false, 20}, {true, true, 20}, {false, false, 31}, {false, true, 31}};
    TkxSkinData* skin = NewSpinSkin(Form);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "UseSkinSize " << c.UseSkinSize << ", skinned first " << c.SkinnedFirst);
        auto* s = new TkxSkinSpinEdit(Form);
        s->SetUseSkinSize(c.UseSkinSize);
        if (c.SkinnedFirst) s->SetSkinData(skin);
        Place(s, 10, 40, 60, 31);
        if (!c.SkinnedFirst) s->SetSkinData(skin);
        PumpUntilIdle();
        // The width is never taken from the record; the control stretches sideways only.
        EXPECT_EQ(s->Width(), 60);
        EXPECT_EQ(s->Height(), c.Skinned);
        // The stacked buttons at the right end, as high as the record's with
        // the record's height.
        if (c.UseSkinSize) {
            // The buttons keep their distance from the right end: at 60 wide they move by the 36
            // pixels that the control has over the record's 24.
            EXPECT_EQ(s->Buttons[0].R, Rect(17 + 36, 2, 23 + 36, 10));
            EXPECT_EQ(s->Buttons[1].R, Rect(17 + 36, 10, 23 + 36, 18));
        }
        s->SetSkinData(nullptr);
        PumpUntilIdle();
        EXPECT_EQ(s->Width(), 60);
        // The height once asked for is remembered while the skin overrides it, and comes back when
        // the skin goes.
        EXPECT_EQ(s->Height(), 31);
        delete s;
    }
}

TEST_F(SpinEdits, TheArrowKeysAndTheWheelOfTheInnerEditStep) {
    auto* s = NewSpin();
    s->SetIncrement(2);
    // The key goes to the inner edit, and unlike in the numeric edit the arrows need no switch to
    // be turned on first.
    Key(VK_UP);
    EXPECT_EQ(s->Value(), 2);
    Key(VK_DOWN);
    EXPECT_EQ(s->Value(), 0);
    MoveTo(s, 20, 10);
    // Towards the user adds the increment, the same direction as in the track edit.
    Wheel(-1);
    PumpUntilIdle();
    EXPECT_EQ(s->Value(), 2);
}

// ---- form files and the skin walk ----

TEST_F(ValueEdits, EachEditIsRegisteredForFormFilesAndReachedByTheSkinWalk) {
    struct Case {
        const char* Name;
        TWinControl* Made;
        TkxSkinWalkClass Class;
    } cases[] = {
        {"TkxSkinSpinEdit", new TkxSkinSpinEdit(Form), kxwcSkinControl},
        {"TkxSkinNumericEdit", new TkxSkinNumericEdit(Form), kxwcCustomEdit},
        {"TkxSkinTrackEdit", new TkxSkinTrackEdit(Form), kxwcCustomEdit},
        {"TkxSkinDateEdit", new TkxSkinDateEdit(Form), kxwcCustomEdit},
        {"TkxSkinTimeEdit", new TkxSkinTimeEdit(Form), kxwcCustomEdit},
    };
    auto* skin = new TkxSkinData(Form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Form files name the class as text, so it must be found by that name to be created.
        EXPECT_NE(FindClass(c.Name), nullptr);
        // Asked for a single kind, so a hook is found only if the edit is registered as exactly
        // that: the spin edit as a skin control, the others as custom edits.
        const TkxSkinWalkHook* hook = FindSkinWalkClass(c.Made, &c.Class, 1);
        ASSERT_NE(hook, nullptr);
        // The skin is set and read back through the hook alone, the way the walk does it without
        // knowing the edit's type.
        hook->SetSkinData(c.Made, skin);
        EXPECT_EQ(hook->SkinData(c.Made), skin);
    }
}

TEST_F(ValueEdits, PublishedDefaultsAreTheInitialValues) {
    auto* t = new TkxSkinTrackEdit(Form);
    auto* d = new TkxSkinDateEdit(Form);
    auto* n = new TkxSkinNumericEdit(Form);
    auto* s = new TkxSkinSpinEdit(Form);
    // The edits' own properties; the inherited ones are their bases' business
    // (MaxLength among them: the date edit's mask sets it).
    const std::set<String> own = {"Increment", "SupportUpDownKeys", "PopupKind", "JumpWhenClick", "TrackBarWidth",
                                  "TrackBarAlphaBlend", "TrackBarAlphaBlendAnimation", "TrackBarAlphaBlendValue",
                                  "MinValue", "MaxValue", "Value", "CalendarAlphaBlend",
                                  "CalendarAlphaBlendAnimation", "CalendarAlphaBlendValue", "TodayDefault",
                                  "CalendarWidth", "CalendarHeight", "CalendarBoldDays", "FirstDayOfWeek",
                                  "WeekNumbers", "ShowToday", "Decimal", "ValueType", "ReadOnly", "Alignment",
                                  "AutoSelect", "CharCase", "HideSelection", "OEMConvert"};
    Integer checked = 0;
    for (TObject* o : std::initializer_list<TObject*>{t, d, n, s})
        for (const TPropInfo* p : GetPropList(o)) {
            // Float and string properties have no ordinal default to compare and are passed over,
            // as are those declared without one.
            if (!p->HasDefault || !p->IsOrdinal() || !own.count(p->Name)) continue;
            ++checked;
            SCOPED_TRACE(p->Name);
            // In the VCL a property equal to its declared default is left out of the form file. If
            // the constructor set something else, a form saved with the default would load with
            // the wrong value.
            EXPECT_EQ(p->GetOrd(o), p->Default);
        }
    // Guards the loop itself: should the names or the filter stop matching, it would check nothing
    // and still pass.
    EXPECT_GT(checked, 30);
}

// ---- the calendar's pictures and weekday names ----

TEST_F(ValueEdits, TheCalendarsStepButtonsShowThePackagesArrowPictures) {
    auto* c = new TkxSkinMonthCalendar(Form);
    Place(c, 10, 10, 200, 150);
    // In the order of the calendar's button array: the two months, then the two years, each with
    // prior before next.
    const char* names[4] = {"KX_PRIORMONTH", "KX_NEXTMONTH", "KX_PRIORYEAR", "KX_NEXTYEAR"};
    for (Integer i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        TBitmap* g = c->FBtns[i]->Glyph();
        ASSERT_FALSE(g->Empty());
        EXPECT_EQ(c->FBtns[i]->Caption(), "");
        EXPECT_EQ(g->Width(), 10);
        EXPECT_EQ(g->Height(), 9);
        // Olive around a black arrow: the tip's column and the row through it.
        EXPECT_EQ(ColorToRGB(g->Canvas()->Pixels(0, 0)), RGB(128, 128, 0));
        const bool prior = i == 0 || i == 2;
        // The prior and next arrows mirror each other in a picture 10 wide, so their tips add up
        // to 9: columns 3 and 6 for the months, 1 and 8 for the years.
        const Integer tip = i < 2 ? (prior ? 3 : 6) : (prior ? 1 : 8);
        EXPECT_EQ(ColorToRGB(g->Canvas()->Pixels(tip, 4)), RGB(0, 0, 0));
        // The row above the tip is background again in that column, so the arrow does end in a
        // point there.
        EXPECT_EQ(ColorToRGB(g->Canvas()->Pixels(tip, 3)), RGB(128, 128, 0));
    }
}

TEST_F(ValueEdits, TheSystemLanguageIsTheLocaleTheEnvironmentNames) {
    // Set tells a variable that was missing from one that was empty, so each can be put back as it
    // was. Inside this test the name hides the fixture's member Saved.
    struct Saved {
        const char* Name;
        std::string Value;
        bool Set;
    } saved[] = {{"LC_ALL", "", false}, {"LC_MESSAGES", "", false}, {"LANG", "", false}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.Name)) s.Value = v, s.Set = true;
    // LC_ALL outranks LANG when it is not empty: "C" over "zh_TW" is not Chinese, "zh_HK" over
    // "en_US" is. The language part has to be exactly "zh", so "zhx_YY" does not count.
    struct Case {
        const char* All;
        const char* Lang;
        bool Chinese;
    } cases[] = {{"", "zh_CN.UTF-8", true}, {"", "zh", true},        {"", "de_DE.UTF-8", false},
                 {"", "zhx_YY", false},     {"C", "zh_TW", false},   {"zh_HK", "en_US", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lang);
        setenv("LC_ALL", c.All, 1);
        // Removed so that a value from the machine cannot come in between the two variables under
        // test.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.Lang, 1);
        EXPECT_EQ(KXSystemLanguageIsChinese(), c.Chinese);
    }
    // The environment belongs to the whole process, so the later tests depend on this.
    for (const Saved& s : saved) {
        if (s.Set) setenv(s.Name, s.Value.c_str(), 1);
        else unsetenv(s.Name);
    }
}

TEST_F(ValueEdits, WeekdayNamesAreShortenedByCharactersNotBytes) {
    // Outside Chinese the first four characters are kept. In Chinese a name longer than two
    // characters loses its first two, a shorter one stays whole, and "Sun" becomes "n". The
    // accented row shows why bytes will not do: its second accented letter takes up bytes four and
    // five, so a cut after four bytes would split it.
    struct Case {
        const char* Name;
        bool Chinese;
        const char* Shown;
    } cases[] = {
        {"Sun", false, "Sun"},           {"Mittwoch", false, "Mitt"},
        {"\u661f\u671f\u65e5", true, "\u65e5"}, {"\u5468\u65e5", true, "\u5468\u65e5"},
        {"\u00e9t\u00e9\u00e9t\u00e9", false, "\u00e9t\u00e9\u00e9"},
        {"Sun", true, "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(KXWeekdayCaption(c.Name, c.Chinese), c.Shown);
    }
}

} // namespace
} // namespace kx::test
