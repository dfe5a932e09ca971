// The font pickers against the fonts this machine has (read in the test
// from the platform's enumeration of fontconfig's families): the options'
// filters, the selection by name, the outline marks and the size lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/RangeTestSupport.h"
#include "platform/rtl/SysUtils.h"

namespace kx::test {
namespace {

// The raw values of one enumerated family. The low two bits of Pitch are the pitch and the rest
// the font family, so Pitch has to be masked before comparing; Type is a set of flags.
struct TFamily {
    BYTE CharSet, Pitch;
    DWORD Type;
};

// Every family the screen offers, as enumerated.
std::map<String, TFamily> MachineFamilies() {
    // Asks GDI directly, without going through the pickers, so the expected lists are independent
    // of the code under test. With a null family name the enumeration visits the families one by
    // one.
    std::map<String, TFamily> m;
    HDC dc = GetDC(nullptr);
    EnumFontFamilies(
        dc, nullptr,
        [](const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM p) {
            // The callback is a plain function pointer and cannot capture, so the map travels
            // through the LPARAM.
            auto* out = reinterpret_cast<std::map<String, TFamily>*>(p);
            // Bounded by the array's size, in case a face name fills it without a terminator.
            const String name(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
            // emplace keeps the first entry if a name comes up again. Returning 1 keeps the
            // enumeration going; 0 would stop it.
            out->emplace(name, TFamily{lf->lfCharSet, lf->lfPitchAndFamily, type});
            return 1;
        },
        reinterpret_cast<LPARAM>(&m));
    ReleaseDC(nullptr, dc);
    return m;
}

// A set drops order and repeats, so comparing through it shows which families are listed but not
// whether one is listed twice.
std::set<String> Names(TStrings* s) {
    std::set<String> v;
    for (Integer i = 0; i < s->Count(); ++i) v.insert(s->Strings(i));
    return v;
}

class SkinFontBox : public RangeFixture {};

TEST_F(SkinFontBox, EachOptionKeepsTheFamiliesThatHoldItAndOptionsTogetherKeepWhatAllHold) {
    const auto families = MachineFamilies();
    ASSERT_FALSE(families.empty());
    // What each option asks of a family, read off the enumeration.
    const std::map<TkxFontListOption, std::function<bool(const TFamily&)>> holds = {
        {foAnsiOnly, [](const TFamily& f) { return f.CharSet == ANSI_CHARSET; }},
        {foTrueTypeOnly, [](const TFamily& f) { return (f.Type & TRUETYPE_FONTTYPE) != 0; }},
        {foFixedPitchOnly, [](const TFamily& f) { return (f.Pitch & 3) == FIXED_PITCH; }},
        {foNoOEMFonts, [](const TFamily& f) { return f.CharSet != OEM_CHARSET; }},
        {foOEMFontsOnly, [](const TFamily& f) { return f.CharSet == OEM_CHARSET; }},
        {foScalableOnly, [](const TFamily& f) { return (f.Type & RASTER_FONTTYPE) == 0; }},
        {foNoSymbolFonts, [](const TFamily& f) { return f.CharSet != SYMBOL_CHARSET; }},
    };
    // Both pickers start with no option chosen and must list every family; they then go through
    // the same option sets, so their filters cannot drift apart.
    auto* combo = Place(new TkxSkinFontComboBox(Form), 10, 10, 150, 20);
    auto* list = Place(new TkxSkinFontListBox(Form), 10, 40, 150, 150);
    std::set<String> all;
    for (const auto& [n, f] : families) all.insert(n);
    EXPECT_EQ(Names(combo->Items()), all);
    EXPECT_EQ(Names(list->Items()), all);
    const std::vector<TkxFontListOptions> sets = {
        {foAnsiOnly}, {foTrueTypeOnly}, {foFixedPitchOnly}, {foNoOEMFonts}, {foOEMFontsOnly}, {foScalableOnly},
        {foNoSymbolFonts}, {foTrueTypeOnly, foNoSymbolFonts}, {foFixedPitchOnly, foScalableOnly, foAnsiOnly},
        {foOEMFontsOnly, foNoOEMFonts},
    };
    // Options narrow each other: a family stays only if it meets each chosen one. The last set
    // asks for OEM fonts and for none, so it must leave the lists empty on any machine.
    for (const TkxFontListOptions& o : sets) {
        SCOPED_TRACE(o.Bits());
        std::set<String> expected;
        for (const auto& [n, f] : families) {
            bool ok = true;
            for (const auto& [opt, pred] : holds)
                if (o.Contains(opt) && !pred(f)) ok = false;
            if (ok) expected.insert(n);
        }
        combo->SetOptions(o);
        list->SetOptions(o);
        EXPECT_EQ(Names(combo->Items()), expected);
        EXPECT_EQ(Names(list->Items()), expected);
    }
    // No printer here: both devices list the screen's fonts.
    combo->SetOptions({});
    // The printer adds nothing here, so asking for both gives the screen's list and asking for the
    // printer alone gives an empty one.
    combo->SetDevice(fdBoth);
    EXPECT_EQ(Names(combo->Items()), all);
    combo->SetDevice(fdPrinter);
    EXPECT_EQ(combo->Items()->Count(), 0);
}

TEST_F(SkinFontBox, AFontNameInOtherCaseSelectsTheFamilyAndAnUnlistedOneClearsOrBecomesTheText) {
    auto* c = Place(new TkxSkinFontComboBox(Form), 10, 10, 150, 20);
    ASSERT_GT(c->Items()->Count(), 0);
    // The last family, so where several are installed a picker resting on its first item cannot
    // pass by chance.
    const String listed = c->Items()->Strings(c->Items()->Count() - 1);
    String upper = listed;
    // toupper is undefined for negative values, which a plain char may hold in a non-ASCII name,
    // hence the cast to unsigned char.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    int changes = 0;
    c->OnChange = [&](TObject*) { ++changes; };
    c->SetFontName(upper);
    EXPECT_EQ(c->ItemIndex(), c->Items()->Count() - 1);
    EXPECT_EQ(c->FontName(), listed);
    EXPECT_GE(changes, 1);
    c->SetFontName("No Such Family 42");
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(c->FontName(), "");
    // In edit style the box has free text, so an unlisted name stands as typed instead of being
    // cleared as above.
    c->SetStyle(kxcbEditStyle);
    c->SetFontName("No Such Family 42");
    EXPECT_EQ(c->FontName(), "No Such Family 42");
    auto* l = Place(new TkxSkinFontListBox(Form), 10, 40, 150, 150);
    int clicks = 0;
    l->OnListBoxClick = [&](TObject*) { ++clicks; };
    l->SetFontName(upper);
    EXPECT_EQ(l->FontName(), listed);
    l->SetFontName("No Such Family 42");
    EXPECT_EQ(l->FontName(), "");
    // One click for the selection and one for clearing it: the list box reports both changes.
    EXPECT_EQ(clicks, 2);
}

TEST_F(SkinFontBox, OutlineFamiliesCarryTheTwoTMarksAndOthersNone) {
    const auto families = MachineFamilies();
    auto* l = Place(new TkxSkinFontListBox(Form), 10, 40, 150, 150);
    for (Integer i = 0; i < l->Items()->Count(); ++i) {
        const String name = l->Items()->Strings(i);
        SCOPED_TRACE(name);
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(100, 20);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 100, 20));
        // Draws one item straight into a white bitmap, so any pixel that is not white was put
        // there by the item.
        l->DrawLBFontItem(b.Canvas(), i, Rect(0, 0, 100, 20));
        const bool outline = (families.at(name).Type & TRUETYPE_FONTTYPE) != 0;
        // The marks stand at (0, 3) in grey and (4, 7) in black; the text
        // begins 15 pixels in.
        const std::vector<std::pair<TPoint, TColor>> marks = {
            {Point(0, 3), clGray}, {Point(6, 3), clGray}, {Point(3, 10), clGray},
            {Point(4, 7), clBlack}, {Point(11, 9), clBlack}, {Point(8, 14), clBlack}};
        for (const auto& [p, colour] : marks)
            EXPECT_EQ(b.Canvas()->Pixels(p.X, p.Y), outline ? Rgb(colour) : Rgb(clWhite)) << p.X << "," << p.Y;
        // Column 13 lies between the marks and the text, so it stays white whether the family is
        // an outline one or not.
        EXPECT_EQ(b.Canvas()->Pixels(13, 1), Rgb(clWhite));
        // Stops after the sixth family; a machine may have very many.
        if (i > 4) break;
    }
}

TEST_F(SkinFontBox, AnOutlineFamilyOffersTheSixteenSizesAndABitmapFamilyItsOwnAscending) {
    const auto families = MachineFamilies();
    auto* s = Place(new TkxSkinFontSizeComboBox(Form), 10, 10, 80, 20);
    int clicks = 0;
    s->OnClick = [&](TObject*) { ++clicks; };
    for (const auto& [name, f] : families) {
        SCOPED_TRACE(name);
        s->SetFontName(name);
        std::vector<Integer> sizes;
        // StrToInt also makes sure each entry is a plain number: anything else throws and fails
        // the test.
        for (Integer i = 0; i < s->Items()->Count(); ++i) sizes.push_back(StrToInt(s->Items()->Strings(i)));
        if (f.Type & TRUETYPE_FONTTYPE) {
            EXPECT_EQ(sizes, (std::vector<Integer>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}));
        } else {
            ASSERT_FALSE(sizes.empty());
            EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
            // In a sorted list equal sizes are neighbours, so finding no equal pair means no size
            // is offered twice.
            EXPECT_EQ(std::adjacent_find(sizes.begin(), sizes.end()), sizes.end());
        }
    }
    // Each name differs from the one before, and each change of font must raise exactly one click.
    // The count is taken before the unknown family below is set.
    EXPECT_EQ(clicks, static_cast<int>(families.size()));
    s->SetFontName("No Such Family 42");
    EXPECT_EQ(s->Items()->Count(), 0);
    EXPECT_EQ(s->GetSizeValue(), 0);
}

TEST_F(SkinFontBox, ATypedSizeCountsOnlyAsAWholeNumberWithALeadingMinusAtMost) {
    auto* s = Place(new TkxSkinFontSizeComboBox(Form), 10, 10, 80, 20);
    s->SetStyle(kxcbEditStyle);
    struct Case {
        const char* Text;
        Integer Value;
    } cases[] = {{"", 0}, {"-", 0}, {"1-2", 0}, {"--5", 0}, {"-5", -5}, {"12", 12}, {"1a", 0}, {" 3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        s->SetText(c.Text);
        EXPECT_EQ(s->GetSizeValue(), c.Value);
    }
    // Digits only, so it passes the check on form, but it is too large for an Integer. The
    // conversion then throws instead of yielding 0, so callers have to be ready for that.
    s->SetText("99999999999");
    EXPECT_THROW(s->GetSizeValue(), EConvertError);
}

TEST_F(SkinFontBox, AFontListGivenASkinBeforeItsWindowStillListsTheFamilies) {
    TkxSkinData* sd = NewSkin(Form);
    auto* l = new TkxSkinFontListBox(Form);
    // Setting the skin before the control has a parent and a window must not lose the list that is
    // filled later.
    l->SetSkinData(sd);
    Place(l, 10, 40, 150, 150);
    // Counts are compared rather than sets of names, because a set would hide families listed
    // twice.
    EXPECT_EQ(static_cast<size_t>(l->Items()->Count()), MachineFamilies().size());
    // A window made again keeps them, once each.
    l->ListBox->RecreateWnd();
    PumpUntilIdle();
    EXPECT_EQ(static_cast<size_t>(l->Items()->Count()), MachineFamilies().size());
}

} // namespace
} // namespace kx::test
