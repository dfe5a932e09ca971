#include "ControlsTestSupport.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "support/BitmapFont.h"

namespace kx::test {
namespace {

using FontList = ControlsFixture;

struct TFamilies {
    std::map<String, std::pair<BYTE, DWORD>> ByName; // pitch-and-family, font type
};

int CALLBACK_Family(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM data) {
    reinterpret_cast<TFamilies*>(data)->ByName[lf->lfFaceName] = {lf->lfPitchAndFamily, type};
    return 1;
}

TEST_F(FontList, InstalledDejaVuFacesWithTheirPitchAndType) {
    HDC dc = GetDC(nullptr);
    TFamilies all;
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(dc, &lf, CALLBACK_Family, reinterpret_cast<LPARAM>(&all), 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    ReleaseDC(nullptr, dc);
    for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}) {
        ASSERT_TRUE(all.ByName.count(face)) << face;
        EXPECT_EQ(all.ByName[face].second, TRUETYPE_FONTTYPE) << face;
    }
    EXPECT_EQ(all.ByName["DejaVu Sans Mono"].first & 0x03, FIXED_PITCH);
    EXPECT_EQ(all.ByName["DejaVu Sans"].first & 0x03, VARIABLE_PITCH);
    EXPECT_EQ(all.ByName["DejaVu Serif"].first & 0xF0, FF_ROMAN);

    // The screen's list: every family once, in order.
    const std::vector<String>& fonts = Screen()->Fonts();
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end()));
    EXPECT_EQ(std::adjacent_find(fonts.begin(), fonts.end()), fonts.end());
    for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"})
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), face), fonts.end()) << face;
}

int CALLBACK_Size(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data) {
    reinterpret_cast<std::vector<std::tuple<LONG, LONG, DWORD>>*>(data)->emplace_back(lf->lfHeight,
                                                                                        tm->tmInternalLeading, type);
    return 1;
}

// What a list of sizes is built from: a face of bitmaps named to the
// enumeration the font pickers use gives each of its sizes, with the
// leading that turns a cell into a character height; the screen lists it
// once; a control asking for a size it lacks is drawn at the nearest.
TEST_F(FontList, ABitmapFaceReportsItsOwnSizesToTheFontLists) {
    const std::string family = "Kx Picker Bitmaps";
    const TBitmapSize a{12, 11, 3, {"#"}}, b{20, 18, 4, {"#"}}, c{15, 14, 3, {"#"}};
    ASSERT_TRUE(AddBitmapFamily(family, {a, b, c}));
    HDC dc = GetDC(nullptr);
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(lf.lfFaceName, family.c_str(), family.size());
    std::vector<std::tuple<LONG, LONG, DWORD>> sizes;
    EnumFontFamiliesEx(dc, &lf, CALLBACK_Size, reinterpret_cast<LPARAM>(&sizes), 0);
    ReleaseDC(nullptr, dc);
    // Smallest first, each cell with its leading.
    EXPECT_EQ(sizes, (std::vector<std::tuple<LONG, LONG, DWORD>>{
                         {14, 2, RASTER_FONTTYPE}, {17, 2, RASTER_FONTTYPE}, {22, 2, RASTER_FONTTYPE}}));
    const std::vector<String>& fonts = Screen()->Fonts();
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), family), 1);

    // 13 points at 96 dpi is a character height of 17 pixels: of 12, 15
    // and 20 the nearest is 15.
    TFont font;
    font.SetName(family);
    font.SetSize(13);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, font.Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(mem, &tm);
    SelectObject(mem, old);
    DeleteDC(mem);
    EXPECT_EQ(tm.tmHeight, c.Ascent + c.Descent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.Pixels);
}

} // namespace
} // namespace kx::test
