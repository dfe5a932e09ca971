// TColor: the class library's colour values. Plain colours are 0x00BBGGRR;
// system colours are 0xFF000000 or'ed with the system colour index and are
// resolved through the GDI's system colour table when drawn.
#pragma once

#include <functional>

#include "platform/rtl/Types.h"

namespace kx {

using TColor = Integer;

constexpr TColor TColorOf(uint32_t v) { return static_cast<TColor>(v); }

constexpr TColor clSystemColor = TColorOf(0xFF000000);

constexpr TColor clScrollBar = TColorOf(0xFF000000);
constexpr TColor clBackground = TColorOf(0xFF000001);
constexpr TColor clActiveCaption = TColorOf(0xFF000002);
constexpr TColor clInactiveCaption = TColorOf(0xFF000003);
constexpr TColor clMenu = TColorOf(0xFF000004);
constexpr TColor clWindow = TColorOf(0xFF000005);
constexpr TColor clWindowFrame = TColorOf(0xFF000006);
constexpr TColor clMenuText = TColorOf(0xFF000007);
constexpr TColor clWindowText = TColorOf(0xFF000008);
constexpr TColor clCaptionText = TColorOf(0xFF000009);
constexpr TColor clActiveBorder = TColorOf(0xFF00000A);
constexpr TColor clInactiveBorder = TColorOf(0xFF00000B);
constexpr TColor clAppWorkSpace = TColorOf(0xFF00000C);
constexpr TColor clHighlight = TColorOf(0xFF00000D);
constexpr TColor clHighlightText = TColorOf(0xFF00000E);
constexpr TColor clBtnFace = TColorOf(0xFF00000F);
constexpr TColor clBtnShadow = TColorOf(0xFF000010);
constexpr TColor clGrayText = TColorOf(0xFF000011);
constexpr TColor clBtnText = TColorOf(0xFF000012);
constexpr TColor clInactiveCaptionText = TColorOf(0xFF000013);
constexpr TColor clBtnHighlight = TColorOf(0xFF000014);
constexpr TColor cl3DDkShadow = TColorOf(0xFF000015);
constexpr TColor cl3DLight = TColorOf(0xFF000016);
constexpr TColor clInfoText = TColorOf(0xFF000017);
constexpr TColor clInfoBk = TColorOf(0xFF000018);
constexpr TColor clHotLight = TColorOf(0xFF00001A);
constexpr TColor clGradientActiveCaption = TColorOf(0xFF00001B);
constexpr TColor clGradientInactiveCaption = TColorOf(0xFF00001C);
constexpr TColor clMenuHighlight = TColorOf(0xFF00001D);
constexpr TColor clMenuBar = TColorOf(0xFF00001E);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr COLORREF RGB(Byte r, Byte g, Byte b) {
    return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}
constexpr Byte GetRValue(COLORREF c) { return static_cast<Byte>(c); }
constexpr Byte GetGValue(COLORREF c) { return static_cast<Byte>(c >> 8); }
constexpr Byte GetBValue(COLORREF c) { return static_cast<Byte>(c >> 16); }

// System colours become their current value (GetSysColor); others pass unchanged.
COLORREF ColorToRGB(TColor Color);

// "clBtnFace" for a named colour, else "$00BBGGRR".
String ColorToString(TColor Color);
// A colour name (any case) or an integer in any form StrToInt reads
// ("$FF", "0xFF", "255", "-16777201"); raises EConvertError otherwise.
TColor StringToColor(const String& S);

bool ColorToIdent(Integer Color, String& Ident);
bool IdentToColor(const String& Ident, Integer& Color);

using TGetStrProc = std::function<void(const String&)>;
// Calls Proc with the name of every named colour.
void GetColorValues(const TGetStrProc& Proc);

} // namespace kx
