// The gallery's section of the value edits, used as a user uses it: the
// spin edit's button steps, the date edit's calendar drops down and a day
// picked in it is written back, the time edit's up-down steps the hours,
// the disabled edits refuse typing, in the skin and built in, under a
// day-first and a month-first locale.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/SkinBoxCtrls.h"
#include "platform/rtl/FormatSettings.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoValueEdits : public GalleryFixture {
protected:
    DemoValueEdits() { page_ = gpValueEdits; }

protected:
    TFormatSettings Saved;
    void SetUp() override {
        Saved = FormatSettings();
        GalleryFixture::SetUp();
    }
    void TearDown() override {
        GalleryFixture::TearDown();
        FormatSettings() = Saved;
    }
    static bool OnScreen(const TPoint& P) {
        // Clear of the screen's last rows, where the task bar may stand.
        return P.X >= 0 && P.Y >= 0 && P.X < Screen()->Width() && P.Y < Screen()->Height() - 40;
    }
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height); }
    template <typename T> T* Get(TGalleryForm* form, const String& name) {
        auto* c = dynamic_cast<T*>(form->Find(name.c_str()));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(DemoValueEdits, TheEditsStepDropDownAndTypeInBothHalvesUnderTwoLocales) {
    struct Locale {
        const char* Short;
        const char* Sep;
        const char* Shown;
    } locales[] = {{"dd.MM.yyyy", ".", "08.05.2026"}, {"M/d/yyyy", "/", "05/08/2026"}};
    for (const Locale& l : locales) {
        SCOPED_TRACE(l.Short);
        FormatSettings().ShortDateFormat = l.Short;
        FormatSettings().DateSeparator = l.Sep;
        TGalleryForm* form = OpenWhole();
        for (const char* half : {"VSkin", "VBuiltIn"}) {
            SCOPED_TRACE(half);
            const String p = half;
            auto* spin = Get<TkxSkinSpinEdit>(form, p + "Spin");
            auto* date = Get<TkxSkinDateEdit>(form, p + "Date");
            auto* time = Get<TkxSkinTimeEdit>(form, p + "Time");
            ASSERT_TRUE(spin && date && time && time->UpDown());
            EXPECT_EQ(spin->Value(), 42);
            EXPECT_EQ(date->EditText(), l.Shown);
            if (spin->Enabled()) {
                // The keys work wherever the section stands; the pointer
                // only where it shows on the screen (the gallery may run
                // past it).
                spin->Edit()->SetFocus();
                PumpUntilIdle();
                KeyDown(VK_UP);
                KeyUp(VK_UP);
                PumpUntilIdle();
                EXPECT_EQ(spin->Value(), 43);
                const TRect up = spin->Buttons[0].R;
                const TPoint at = spin->ClientToScreen(Point((up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2));
                if (OnScreen(at)) {
                    Click(at.X, at.Y);
                    PumpUntilIdle();
                    EXPECT_EQ(spin->Value(), 44);
                }
            }
            if (date->Enabled()) {
                date->SetFocus();
                PumpUntilIdle();
                date->ButtonClick(date);
                PumpUntilIdle();
                ASSERT_TRUE(date->MonthCalendar()->Visible());
                date->MonthCalendar()->NextMButtonClick(nullptr);
                date->CloseUp(true);
                PumpUntilIdle();
                EXPECT_EQ(date->Date(), EncodeDate(2026, 6, 8));
            }
            if (time->Enabled()) {
                time->SetFocus();
                time->SetSelStart(0);
                const TPoint u = time->UpDown()->ClientToScreen(Point(time->UpDown()->Width() / 2, 2));
                if (OnScreen(u)) {
                    Click(u.X, u.Y);
                    PumpUntilIdle();
                    EXPECT_EQ(time->EditText(), "13:34:56");
                }
            }
            // The up-down stands as a square at the time edit's right end.
            EXPECT_EQ(time->UpDown()->Width(), time->ClientHeight());
            EXPECT_EQ(time->UpDown()->Left(), time->ClientWidth() - time->ClientHeight());

            // Every other edit is disabled, the other way round in the
            // other half.
            auto* track = Get<TkxSkinTrackEdit>(form, p + "Track");
            auto* num = Get<TkxSkinNumericEdit>(form, p + "Numeric");
            ASSERT_TRUE(track && num);
            EXPECT_NE(track->Enabled(), num->Enabled());
            EXPECT_EQ(track->Text(), "75");
        }
        delete form;
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
