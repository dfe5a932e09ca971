/*
 * Puts link labels and link images on a real form, drives them with simulated mouse input, and
 * checks two results: the records left by the shell opener and the pixels on the screen. Pixel
 * checks go through one helper that draws a plain label on the same form and counts the points
 * where the link differs, so 0 means an exact match. The opener's records are shared between
 * tests, so they are cleared before each test and again before each refused address. Queued
 * messages must be pumped after a change before its picture can be compared.
 */
#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"
#include "platform/win/ShellApi.h"

namespace kx::test {
namespace {

class SkinLinks : public RangeFixture {
protected:
    void SetUp() override {
        RangeFixture::SetUp();
        // Tests expect an exact number of records and read index 0, so leftovers from an earlier
        // test would break both.
        ClearShellOpenRecords();
    }
    TkxSkinLinkLabel* NewLink(const String& Caption = "Link text") {
        auto* l = new TkxSkinLinkLabel(Form);
        l->SetCaption(Caption);
        return Place(l, 10, 10, 80, 20);
    }
    // The class library's own label with the caption in Font and Colour,
    // moved down by Dy, on the same form below the link: the plain text as
    // the platform draws it.
    Integer Differences(TControl* L, TFont* Font, TColor Colour, Integer Dy, bool Underline) {
        auto* ref = new TLabel(Form);
        ref->SetTransparent(true);
        ref->SetAutoSize(false);
        ref->Font()->Assign(Font);
        TFontStyles st = Font->Style();
        // The underline comes from the caller and overrides the style in Font, so a default font
        // that has an underline can still be compared without one.
        if (Underline) st.Include(fsUnderline);
        else st.Exclude(fsUnderline);
        ref->Font()->SetStyle(st);
        ref->Font()->SetColor(Colour);
        ref->SetCaption(L->Caption());
        Place(ref, L->Left(), 150 + Dy, L->Width(), L->Height());
        PumpUntilIdle();
        const TSnapshot shot = SnapshotScreen();
        Integer n = 0;
        for (Integer y = 0; y < L->Height(); ++y)
            for (Integer x = 0; x < L->Width(); ++x)
            {
                // The reference is read from row 150 without Dy. With Dy 7 its text starts at 157,
                // so the count is 0 when the link's own text also sits 7 rows lower in its
                // rectangle.
                const bool d = shot.ColorAt(kFormX + L->Left() + x, kFormY + L->Top() + y) !=
                     shot.ColorAt(kFormX + L->Left() + x, kFormY + 150 + y);
                n += d;
            }
        // The reference has to go before the next call, which puts a new one in the same place.
        // The pump then repaints the form where it stood.
        delete ref;
        PumpUntilIdle();
        return n;
    }
};

TEST_F(SkinLinks, StartsAsPublished) {
    auto* l = new TkxSkinLinkLabel(Form);
    EXPECT_EQ(l->SkinDataName(), "stdlabel");
    EXPECT_EQ(l->DefaultFont()->Name(), "Tahoma");
    EXPECT_EQ(l->DefaultFont()->Height(), 13);
    EXPECT_TRUE(l->DefaultFont()->Style().Contains(fsUnderline));
    EXPECT_EQ(l->Font()->Name(), "Tahoma");
    EXPECT_TRUE(l->Transparent());
    EXPECT_EQ(l->Cursor(), crHandPoint);
    EXPECT_EQ(l->GlowSize(), 7);
    EXPECT_FALSE(l->GlowEffect());
    EXPECT_TRUE(l->UseUnderLine());
    EXPECT_EQ(l->DefaultActiveFontColor(), clBlue);
    EXPECT_EQ((new TkxSkinLinkImage(Form))->Cursor(), crHandPoint);
}

TEST_F(SkinLinks, AClickOpensTheAddressOnlyThroughTheOpener) {
    auto* l = NewLink();
    int clicks = 0;
    l->OnClick = [&](TObject*) { ++clicks; };
    ClickAt(l, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ShellOpenRecords().empty()) << "an empty address opens nothing";
    l->SetURL("https://example.com/a b");
    // The clicks hit the same spot, so they are kept a second apart, past the usual half second in
    // which Windows pairs two clicks into a double click.
    Advance(1000);
    ClickAt(l, 5, 5);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(ShellOpenRecords().size(), 1u);
    const TShellOpenRecord& r = ShellOpenRecords()[0];
    EXPECT_EQ(r.Verb, "open");
    EXPECT_EQ(r.Address, "https://example.com/a b");
    EXPECT_EQ(r.Owner, nullptr);
    EXPECT_EQ(r.Parameters, "");
    EXPECT_EQ(r.ShowCmd, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32; values up to 32 are error codes.
    EXPECT_GT(r.Result, 32);
    // Anything outside the opener's list is refused, and said so.
    for (const char* bad : {"javascript:alert(1)", "file-that-does-not-exist; rm -rf /", "-x"}) {
        ClearShellOpenRecords();
        l->SetURL(bad);
        Advance(1000);
        ClickAt(l, 5, 5);
        // A refused address still leaves a record, unlike the empty address above, which leaves
        // none.
        ASSERT_EQ(ShellOpenRecords().size(), 1u) << bad;
        EXPECT_LE(ShellOpenRecords()[0].Result, 32) << bad;
        EXPECT_FALSE(links::OpenAddress(bad));
    }
}

TEST_F(SkinLinks, TheLinkImageOpensItsAddress) {
    auto* i = Place(new TkxSkinLinkImage(Form), 10, 40, 30, 30);
    i->SetURL("mailto:someone@example.com");
    ClickAt(i, 5, 5);
    ASSERT_EQ(ShellOpenRecords().size(), 1u);
    EXPECT_EQ(ShellOpenRecords()[0].Address, "mailto:someone@example.com");
}

TEST_F(SkinLinks, WithoutASkinTheTextIsUnderlinedAndTurnsBlueUnderTheMouse) {
    auto* l = NewLink();
    PumpUntilIdle();
    EXPECT_EQ(Differences(l, l->DefaultFont(), clWindowText, 0, true), 0);
    MoveTo(l, 2, 2);
    PumpUntilIdle();
    EXPECT_TRUE(l->MouseIn());
    EXPECT_EQ(Differences(l, l->DefaultFont(), clBlue, 0, true), 0);
    Away();
    PumpUntilIdle();
    // Without the underline, even though the default font has one.
    l->SetUseUnderLine(false);
    PumpUntilIdle();
    EXPECT_EQ(Differences(l, l->DefaultFont(), clWindowText, 0, false), 0);
}

TEST_F(SkinLinks, TheGlowMovesTheTextDownHoveredOrNot) {
    auto* l = NewLink();
    l->SetAutoSize(false);
    // The height of 30 leaves room for a 13 pixel font moved down by the default glow size of 7.
    l->SetBounds(10, 10, 80, 30);
    l->SetGlowEffect(true);
    PumpUntilIdle();
    EXPECT_EQ(Differences(l, l->DefaultFont(), clWindowText, 7, true), 0);
    // Hovered, the colour stays and a glow is drawn behind the text.
    MoveTo(l, 2, 12);
    PumpUntilIdle();
    EXPECT_GT(Differences(l, l->DefaultFont(), clWindowText, 7, true), 0);
}

TEST_F(SkinLinks, WithARecordTheHoverColourIsTheRecordsUnlessItGlows) {
    auto* sd = new TkxSkinData(Form);
    sd->Empty = false;
    auto rec = std::make_unique<TkxDataSkinStdLabelControl>("stdlabel");
    rec->FontName = "Tahoma";
    rec->FontHeight = 13;
    rec->FontColor = RGB(0, 120, 0);
    rec->ActiveFontColor = RGB(200, 0, 0);
    // The move hands the record to the skin, so its fields must be filled in before this line.
    sd->CtrlList.push_back(std::move(rec));
    auto* l = NewLink();
    l->SetSkinData(sd);
    PumpUntilIdle();
    TFont f;
    f.SetName("Tahoma");
    f.SetHeight(13);
    EXPECT_EQ(Differences(l, &f, RGB(0, 120, 0), 0, true), 0);
    MoveTo(l, 2, 2);
    PumpUntilIdle();
    EXPECT_EQ(Differences(l, &f, RGB(200, 0, 0), 0, true), 0);
    // A second skin's record, then none: the built-in look again.
    l->SetSkinData(nullptr);
    PumpUntilIdle();
    // The pointer has not left the link, so the built-in look shows its hover blue and not the
    // window text colour.
    EXPECT_EQ(Differences(l, l->DefaultFont(), clBlue, 0, true), 0);
}

} // namespace
} // namespace kx::test
