/*
 * Converts colour values to names and back, and resolves system colours to the RGB values the GDI
 * draws with. One constant table serves the lookups in both directions and the listing of names,
 * so an entry added there reaches them all; a second, small table is consulted only when a name is
 * read. The string functions try the name lookup first and fall back to a number. No state is kept
 * between calls.
 */
#include "platform/graphics/Colors.h"

#include <cstdio>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {

struct NamedColor {
    TColor Value;
    const char* Name;
};

// The order in which the class library lists its colour names.
constexpr NamedColor kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Names read but never written: they share their values with clSilver and clGray.
constexpr NamedColor kAliases[] = {{clLtGray, "clLtGray"}, {clDkGray, "clDkGray"}};

} // namespace

COLORREF ColorToRGB(TColor Color) {
    // System colours have 0xFF in the top byte, so as signed integers they are negative, and the
    // low byte is the index. clBtnFace, 0xFF00000F, asks for index 15; clNone and clDefault are
    // positive and pass through below.
    if (Color < 0) return GetSysColor(Color & 0xFF);
    return static_cast<COLORREF>(Color);
}

// Ident is written only on a match, so a caller must test the result before using it.
bool ColorToIdent(Integer Color, String& Ident) {
    for (const auto& c : kColors)
        if (c.Value == Color) {
            Ident = c.Name;
            return true;
        }
    return false;
}

bool IdentToColor(const String& Ident, Integer& Color) {
    for (const auto* table : {static_cast<const NamedColor*>(kColors), static_cast<const NamedColor*>(kAliases)}) {
        // The arrays have decayed to pointers so that one loop can walk both, and the length must
        // be picked again to match the table.
        size_t n = table == kColors ? std::size(kColors) : std::size(kAliases);
        for (size_t i = 0; i < n; ++i)
            if (SameText(Ident, table[i].Name)) {
                Color = table[i].Value;
                return true;
            }
    }
    return false;
}

String ColorToString(TColor Color) {
    String name;
    if (ColorToIdent(Color, name)) return name;
    char buf[16];
    // Zero-padded to eight digits: 0x123456 gives "$00123456", whose nine characters and
    // terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<uint32_t>(Color));
    return buf;
}

TColor StringToColor(const String& S) {
    Integer c = 0;
    if (IdentToColor(S, c)) return c;
    return StrToInt(S);
}

void GetColorValues(const TGetStrProc& Proc) {
    // Calling an empty std::function would throw, so an empty Proc lists nothing.
    if (!Proc) return;
    for (const auto& c : kColors) Proc(c.Name);
}

} // namespace kx
