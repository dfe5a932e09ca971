/*
 * Pins the numeric values of window system constants and the packing of signed numbers into
 * message parameters. The first test walks a table of actual and expected values, the second packs
 * values and unpacks them again with the matching macros.
 */
#include <gtest/gtest.h>

#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

namespace kx {
namespace {

// Outside code sends raw numbers, so the public values must hold.
TEST(WinConstants, PublicValues) {
    // The wide signed type holds negative values such as -21 and unsigned style bits alike, so one
    // table serves them all.
    struct Case { long long actual; long long expected; const char* name; };
    const Case cases[] = {
        {WM_NCHITTEST, 0x84, "WM_NCHITTEST"},       {WM_NCCALCSIZE, 0x83, "WM_NCCALCSIZE"},
        {WM_MOUSEACTIVATE, 0x21, "WM_MOUSEACTIVATE"}, {WM_SYSCOMMAND, 0x112, "WM_SYSCOMMAND"},
        {WM_MOUSELEAVE, 0x2A3, "WM_MOUSELEAVE"},     {WM_ENTERSIZEMOVE, 0x231, "WM_ENTERSIZEMOVE"},
        {WM_PRINTCLIENT, 0x318, "WM_PRINTCLIENT"},   {WM_USER, 0x400, "WM_USER"},
        {HTTRANSPARENT, -1, "HTTRANSPARENT"},        {HTBOTTOMRIGHT, 17, "HTBOTTOMRIGHT"},
        {HTCLOSE, 20, "HTCLOSE"},                    {MA_NOACTIVATE, 3, "MA_NOACTIVATE"},
        {SC_KEYMENU, 0xF100, "SC_KEYMENU"},          {SC_RESTORE, 0xF120, "SC_RESTORE"},
        {WS_OVERLAPPEDWINDOW, 0x00CF0000, "WS_OVERLAPPEDWINDOW"},
        {WS_EX_LAYERED, 0x80000, "WS_EX_LAYERED"},   {WS_EX_NOACTIVATE, 0x08000000, "WS_EX_NOACTIVATE"},
        {CS_DROPSHADOW, 0x20000, "CS_DROPSHADOW"},   {SWP_NOOWNERZORDER, 0x200, "SWP_NOOWNERZORDER"},
        {RDW_NOFRAME, 0x800, "RDW_NOFRAME"},         {DCX_INTERSECTRGN, 0x80, "DCX_INTERSECTRGN"},
        {SPI_GETDRAGFULLWINDOWS, 0x26, "SPI_GETDRAGFULLWINDOWS"}, {SPI_GETFLATMENU, 0x1022, "SPI_GETFLATMENU"},
        {SM_CMONITORS, 80, "SM_CMONITORS"},          {SM_CXDRAG, 68, "SM_CXDRAG"},
        {VK_OEM_7, 0xDE, "VK_OEM_7"},                {GWLP_USERDATA, -21, "GWLP_USERDATA"},
    };
    // The name is printed on failure, since the numbers alone would not tell which row broke.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(WinConstants, SignedCoordinatesInLParam) {
    LPARAM l = PointToLParam({-5, 300});
    EXPECT_EQ(GET_X_LPARAM(l), -5);
    EXPECT_EQ(GET_Y_LPARAM(l), 300);
    // The cast turns -120 into the 16-bit value 0xFF88; the macro must read it back as signed, not
    // as 65416.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA))), -120);
}

} // namespace
} // namespace kx
