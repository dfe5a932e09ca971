// The colour dialog's whole-number field: typed, stepped and held to its
// range, reporting every change of its text.
#include "controls/RangeTestSupport.h"

#include "boxcontrols/kxColorCtrlsValueEdit.h"

namespace kx::test {
namespace {

class ColorValueEdit : public RangeFixture {
protected:
    int Changes = 0;
    TkxColorValueEdit* NewEdit(Integer Min, Integer Max) {
        auto* e = new TkxColorValueEdit(Form);
        e->SetMinValue(Min);
        e->SetMaxValue(Max);
        e->OnChange = [this](TObject*) { ++Changes; };
        Place(e, 10, 10, 60, 21);
        ClickAt(e, 30, 10);
        return e;
    }
    static void Retype(TkxColorValueEdit* E, const char* Text) {
        E->SelectAll();
        Type(Text);
    }
};

TEST_F(ColorValueEdit, StartsAtZeroInARangeOfZeroToAHundred) {
    auto* e = new TkxColorValueEdit(Form);
    EXPECT_EQ(e->Text(), "0");
    EXPECT_EQ(e->Value(), 0);
    EXPECT_EQ(e->MinValue(), 0);
    EXPECT_EQ(e->MaxValue(), 100);
    EXPECT_EQ(e->Width(), 120);
    EXPECT_EQ(e->SkinDataName(), "edit");
}

TEST_F(ColorValueEdit, TypedNumbersAreHeldToTheRangeAndOtherTextLeavesTheValue) {
    struct Case {
        const char* Typed;
        Integer Min, Max;
        Integer Value;
        const char* Text;  // what the field shows after typing
    } cases[] = {
        {"128", 0, 255, 128, "128"},
        {"999", 0, 255, 255, "999"},
        {"-5", 0, 255, 0, "-5"},
        {"-", 0, 255, 7, "-"},
        {"1a2", 0, 255, 12, "12"},  // the letter is refused
        {"3-4", 0, 255, 3, "3-4"},  // no number: the value stays as it was before the minus
        {"3--", 0, 255, 3, "3-"},   // a second minus is refused
        {"99999999999", 5, 5, 999999999, "99999999999"},  // past 32 bits: the value stays
        {"-12", -20, -10, -12, "-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        auto* e = NewEdit(c.Min, c.Max);
        e->SetValue(7);
        Retype(e, c.Typed);
        EXPECT_EQ(e->Value(), c.Value);
        EXPECT_EQ(e->Text(), c.Text);
        delete e;
    }
}

TEST_F(ColorValueEdit, SetValueWritesTheTextAndFiresOnlyWhenItChanges) {
    auto* e = NewEdit(0, 255);
    Changes = 0;
    e->SetValue(40);
    EXPECT_EQ(e->Text(), "40");
    EXPECT_EQ(Changes, 1);
    e->SetValue(40);
    EXPECT_EQ(Changes, 1);
    e->SetValue(300);
    EXPECT_EQ(e->Value(), 255);
    EXPECT_EQ(e->Text(), "255");
    EXPECT_EQ(Changes, 2);
    // Equal limits hold nothing.
    e->SetMinValue(0);
    e->SetMaxValue(0);
    e->SetValue(-9);
    EXPECT_EQ(e->Value(), -9);
}

TEST_F(ColorValueEdit, ArrowKeysAndTheWheelStepAndLeavingWritesTheValueBack) {
    auto* e = NewEdit(0, 10);
    e->SetValue(9);
    KeyDown(VK_UP);
    KeyUp(VK_UP);
    EXPECT_EQ(e->Value(), 10);
    KeyDown(VK_UP);
    KeyUp(VK_UP);
    EXPECT_EQ(e->Value(), 10);
    KeyDown(VK_DOWN);
    KeyUp(VK_DOWN);
    EXPECT_EQ(e->Value(), 9);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(e->Value(), 8);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(e->Value(), 9);
    Retype(e, "-3");
    EXPECT_EQ(e->Text(), "-3");
    // Focus elsewhere: the field shows the value it holds.
    auto* other = Place(new TkxColorValueEdit(Form), 10, 60, 60, 21);
    ClickAt(other, 30, 10);
    EXPECT_EQ(e->Text(), "0");
    EXPECT_EQ(e->Value(), 0);
}

} // namespace
} // namespace kx::test
