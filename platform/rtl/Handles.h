// Typed opaque handles of the window and graphics systems. A handle is an
// index into its table with a generation count, so that a stale or foreign
// handle is detected (the calls then fail as the real ones do).
#pragma once

#include <cstdint>

namespace kx {

#define KX_DECLARE_HANDLE(Name)                                                                              \
    struct Name##__ {                                                                                        \
        int unused;                                                                                          \
    };                                                                                                       \
    using Name = Name##__*

KX_DECLARE_HANDLE(HWND);
KX_DECLARE_HANDLE(HDC);
KX_DECLARE_HANDLE(HBITMAP);
KX_DECLARE_HANDLE(HRGN);
KX_DECLARE_HANDLE(HFONT);
KX_DECLARE_HANDLE(HPEN);
KX_DECLARE_HANDLE(HBRUSH);
KX_DECLARE_HANDLE(HPALETTE);
KX_DECLARE_HANDLE(HICON);
KX_DECLARE_HANDLE(HMENU);
KX_DECLARE_HANDLE(HMONITOR);
KX_DECLARE_HANDLE(HINSTANCE);
KX_DECLARE_HANDLE(HRSRC);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HANDLE = void*;

#undef KX_DECLARE_HANDLE

} // namespace kx
