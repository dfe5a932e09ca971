#include "ControlsTestSupport.h"

#include <algorithm>
#include <map>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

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

} // namespace
} // namespace kx::test
