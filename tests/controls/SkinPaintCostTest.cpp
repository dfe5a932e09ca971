// What a skinned control remembers from one paint to the next instead of
// working it out again: the casts of its record and a windowed button's
// caption. Each must give what the unremembered way gives, whatever
// changed in between.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "SkinTestSupport.h"

namespace kx::test {
namespace {

// Every record class against every class asked for, over several rounds so
// that the remembered casts are hit, evicted and taken again: the answers
// are dynamic_cast's, offsets of later bases included.
TEST(SkinRecordCasts, GiveWhatADynamicCastGivesForEveryRecordClass) {
    TkxDataSkinControl plain("plain");
    TkxDataSkinCustomControl nine("nine");
    TkxDataSkinButtonControl button("button");
    TkxDataSkinStdLabelControl label("label");
    TkxDataSkinBevel bevel("bevel");
    TkxDataSkinControl* records[] = {&plain, &nine, &button, &label, &bevel, nullptr};

    skinctrls::TRecordCasts casts;
    struct TAsk {
        const char* Name;
        std::function<std::pair<const void*, const void*>(TkxDataSkinControl*)> Run;
    };
    auto ask = [&casts]<class R>(const char* Name) {
        return TAsk{Name, [&casts](TkxDataSkinControl* r) {
                        return std::pair<const void*, const void*>(casts.As<R>(r), dynamic_cast<R*>(r));
                    }};
    };
    const TAsk asks[] = {
        ask.template operator()<TkxDataSkinCustomControl>("nine-part record"),
        ask.template operator()<TkxDataSkinButtonControl>("button record"),
        ask.template operator()<TkxButtonLook>("button look"),
        ask.template operator()<TkxFontLook>("font look"),
        ask.template operator()<TkxBevelLook>("bevel look"),
        ask.template operator()<TkxDataSkinControl>("any record"),
    };
    // Asked again at once (remembered), and in rounds over more pairs than
    // are kept (taken anew).
    for (int round = 0; round < 2; ++round)
        for (TkxDataSkinControl* r : records)
            for (const TAsk& a : asks)
                for (int again = 0; again < 3; ++again) {
                    const auto [got, want] = a.Run(r);
                    EXPECT_EQ(got, want) << a.Name << " of " << (r ? r->IDName : String("no record")) << ", round "
                                         << round << ", ask " << again;
                }
}

// A push button's caption in black over a nine-part face of the coded
// picture, none of whose pixels is dark: the dark pixels are the caption's.
class ButtonCaption : public StagedControlFixture<TkxSkinButton> {
protected:
    TkxSkinButton* Button = nullptr;

    void SetUp() override {
        StagedControlFixture::SetUp();
        auto r = std::make_unique<TkxDataSkinButtonControl>("button");
        r->PictureIndex = 0;
        r->SkinRect = stage::kNine.SkinRect;
        r->LTPoint = stage::kNine.LT;
        r->RTPoint = stage::kNine.RT;
        r->LBPoint = stage::kNine.LB;
        r->RBPoint = stage::kNine.RB;
        r->ClRect = stage::kNine.Cl;
        r->FontColor = clBlack;
        r->ActiveFontColor = clBlack;
        r->FontHeight = 14;
        Skin->CtrlList.push_back(std::move(r));
        Button = NewControl("button", 80, 26);
        Button->SetCanFocused(false);
    }
    // The button's pixels near Colour (each channel within 50 of it).
    Integer PixelsNear(COLORREF Colour) {
        Button->Repaint();
        PumpUntilIdle();
        const TSnapshot s = SnapshotScreen();
        auto near = [](int a, int b) { return std::abs(a - b) < 50; };
        Integer n = 0;
        for (Integer y = 0; y < Button->Height(); ++y)
            for (Integer x = 0; x < Button->Width(); ++x) {
                const COLORREF c = stage::ScreenAt(s, x, y);
                if (near(GetRValue(c), GetRValue(Colour)) && near(GetGValue(c), GetGValue(Colour)) &&
                    near(GetBValue(c), GetBValue(Colour)))
                    ++n;
            }
        return n;
    }
    Integer DarkPixels() { return PixelsNear(RGB(0, 0, 0)); }
};

// Each way the window's text can change between two paints: the next paint
// shows the new text, and an empty one shows none.
TEST_F(ButtonCaption, ThePaintShowsTheTextHoweverItChanged) {
    ASSERT_EQ(DarkPixels(), 0) << "the face itself has no dark pixel";
    struct TCase {
        const char* Name;
        std::function<void(TkxSkinButton*, const char*)> Set;
    } cases[] = {
        {"through the control", [](TkxSkinButton* b, const char* t) { b->SetCaption(t); }},
        {"through the window", [](TkxSkinButton* b, const char* t) { SetWindowText(b->WindowHandle(), t); }},
        {"through a message", [](TkxSkinButton* b, const char* t) {
             SendMessage(b->WindowHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set(Button, "WWW");
        EXPECT_GT(DarkPixels(), 0);
        c.Set(Button, "");
        EXPECT_EQ(DarkPixels(), 0);
        c.Set(Button, "WWW");
        EXPECT_GT(DarkPixels(), 0);
        c.Set(Button, "");
        EXPECT_EQ(DarkPixels(), 0);
    }
}

// The caption's colour follows the state from one repaint to the next, in
// either order: the font the content is drawn with is the state's each time.
TEST_F(ButtonCaption, TheCaptionTakesTheColourOfEachStateInTurn) {
    auto* r = SkinRecordAs<TkxDataSkinButtonControl>(Skin, 0);
    ASSERT_TRUE(r);
    r->ActiveFontColor = RGB(255, 0, 0);
    r->DisabledFontColor = RGB(0, 255, 0);
    Button->ChangeSkinData();
    Button->SetCaption("WWW");
    struct TStep {
        const char* Name;
        std::function<void(TkxSkinButton*)> Do;
        COLORREF Shown;
    } steps[] = {
        {"idle", [](TkxSkinButton*) {}, RGB(0, 0, 0)},
        {"hot", [](TkxSkinButton* b) { b->Perform(CM_MOUSEENTER, 0, 0); }, RGB(255, 0, 0)},
        {"idle again", [](TkxSkinButton* b) { b->Perform(CM_MOUSELEAVE, 0, 0); }, RGB(0, 0, 0)},
        {"disabled", [](TkxSkinButton* b) { b->SetEnabled(false); }, RGB(0, 255, 0)},
        {"enabled and hot", [](TkxSkinButton* b) {
             b->SetEnabled(true);
             b->Perform(CM_MOUSEENTER, 0, 0);
         }, RGB(255, 0, 0)},
        {"hot, repainted", [](TkxSkinButton*) {}, RGB(255, 0, 0)},
    };
    const COLORREF all[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0)};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do(Button);
        for (COLORREF c : all) {
            if (c == step.Shown) EXPECT_GT(PixelsNear(c), 0);
            else EXPECT_EQ(PixelsNear(c), 0) << "colour " << std::hex << c;
        }
    }
}

// A procedure put in front of the window's own answers for the text, and
// its answer changes without any message: each paint shows its text of the
// moment, and the control's own again once it is gone.
WNDPROC gPrevious = nullptr;
std::string gAnswer;
LRESULT AnswersWithText(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETTEXTLENGTH) return LRESULT(gAnswer.size());
    if (m == WM_GETTEXT) {
        auto* buf = reinterpret_cast<char*>(l);
        const size_t n = std::min(gAnswer.size(), size_t(w) - 1);
        gAnswer.copy(buf, n);
        buf[n] = 0;
        return LRESULT(n);
    }
    return CallWindowProc(gPrevious, h, m, w, l);
}

TEST_F(ButtonCaption, AProcedureInFrontOfTheWindowIsAskedForTheText) {
    ASSERT_EQ(DarkPixels(), 0);
    HWND h = Button->WindowHandle();
    gAnswer = "WWW";
    gPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswersWithText)));
    EXPECT_GT(DarkPixels(), 0);
    gAnswer.clear();
    EXPECT_EQ(DarkPixels(), 0) << "the procedure's new answer";
    gAnswer = "WWW";
    EXPECT_GT(DarkPixels(), 0) << "and its next one";
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPrevious));
    EXPECT_EQ(DarkPixels(), 0) << "the control's own text";
}

} // namespace
} // namespace kx::test
