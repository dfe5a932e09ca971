// Free helpers shared by every part of the library: version tests, optional
// system functions, rectangles and points, monitor work areas, dates, JPEG
// pictures and strings in streams.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/JpegImage.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"
#include "platform/win/Dwm.h"
#include "platform/win/Windows.h"

namespace kx {

// The window attributes of the desktop window manager (its blur-behind
// record is the window system's).

enum DWMWINDOWATTRIBUTE : DWORD {
    DWMWA_NCRENDERING_ENABLED = 1,
    DWMWA_NCRENDERING_POLICY,
    DWMWA_TRANSITIONS_FORCEDISABLED,
    DWMWA_ALLOW_NCPAINT,
    DWMWA_CAPTION_BUTTON_BOUNDS,
    DWMWA_NONCLIENT_RTL_LAYOUT,
    DWMWA_FORCE_ICONIC_REPRESENTATION,
    DWMWA_FLIP3D_POLICY,
    DWMWA_EXTENDED_FRAME_BOUNDS,
    DWMWA_LAST
};

using TGetScrollBarInfoFunc = BOOL (*)(HWND Wnd, LONG IdObject, SCROLLBARINFO* Info);
using TSetLayeredWindowAttributesFunc = BOOL (*)(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags);
using TUpdateLayeredWindowFunc = BOOL (*)(HWND Wnd, HDC DstScreen, const POINT* DstPos, const SIZE* Size, HDC Src,
                                          const POINT* SrcPos, COLORREF Key, const BLENDFUNCTION* Blend,
                                          DWORD Flags);
using TDwmIsCompositionEnabled = HRESULT (*)(BOOL* Enabled);
using TDwmSetWindowAttribute = HRESULT (*)(HWND Wnd, DWORD Attribute, const void* Value, DWORD Size);
using TDwmEnableBlurBehindWindow = HRESULT (*)(HWND Wnd, const DWM_BLURBEHIND* BlurBehind);
using TDwmIsBlurBehindOffered = HRESULT (*)(BOOL* Offered);

// Unit state. A pointer is null when the system lacks the function; test before use.
// The layered-window pointers carry a suffix because the window system's own
// functions of those names live in the same namespace.
extern bool KX_PlatformIsUnicode;
extern TGetScrollBarInfoFunc GetScrollBarInfoFunc;
extern TSetLayeredWindowAttributesFunc SetLayeredWindowAttributesFunc;
extern TUpdateLayeredWindowFunc UpdateLayeredWindowFunc;
extern TDwmIsCompositionEnabled DwmIsCompositionEnabled;
extern TDwmSetWindowAttribute DwmSetWindowAttribute;
extern TDwmEnableBlurBehindWindow DwmEnableBlurBehindWindow;
extern TDwmIsBlurBehindOffered DwmIsBlurBehindOffered;

// Start-up and unloading (start-up runs when the program starts).
void KXUtilsInitialize();
void KXUtilsFinalize();

// Version tests.
void GetWindowsVersion(Integer& Major, Integer& Minor);
bool IsW7();
bool IsW8();
bool IsVistaOs();
bool Is9XOS();
bool CheckWXP();
bool CheckW2KWXP();

// Rectangles and points.
Integer RectWidth(const TRect& R);
Integer RectHeight(const TRect& R);
TRect NullRect();
bool IsNullRect(const TRect& R);
bool IsNullPoint(const TPoint& P);
bool EqPoints(const TPoint& P1, const TPoint& P2);
bool EqRects(const TRect& R1, const TRect& R2);
// All four edges inclusive.
bool PointInRect(const TRect& R, const TPoint& P);
bool RectInRect(const TRect& R1, const TRect& R2);
bool RectToRect(const TRect& R1, const TRect& R2);
TRect RectToCenter(TRect& R, const TRect& Bounds);

// Screen, windows, monitors.
void GetScreenImage(Integer X, Integer Y, TBitmap* B);
void SetAlphaBlendTransparent(HWND Wnd, Byte Value);
void GetPrimaryMonitorWorkArea(bool WorkArea, TRect& R);
void GetMonitorWorkArea(HWND Wnd, bool WorkArea, TRect& R);

// Desktop window manager.
bool IsWindowsAero();
void SetDWMAnimation(HWND Wnd, bool AEnable);
void SetBlurBehindWindow(HWND Wnd, bool AEnable, HRGN ARgn);
// A blur asked for behind a window shows: the desktop composes and blurs,
// as Windows Vista and 7 do, or a later desktop whose compositor offers it.
bool IsBlurBehindAvailable();

// Dates.
Word ExtractDay(TDateTime ADate);
Word ExtractMonth(TDateTime ADate);
Word ExtractYear(TDateTime ADate);
bool IsLeapYear(Integer AYear);
// 0 for a month outside 1 .. 12.
Integer DaysPerMonth(Integer AYear, Integer AMonth);

// JPEG pictures.
bool IsJpegFile(const String& FileName);
void LoadFromJPegImage(TBitmap* B, TJPEGImage* Image);
void LoadFromJpegStream(TBitmap* B, TStream& Stream);
void LoadFromJpegFile(TBitmap* B, const String& FileName);

// Strings in streams: a 32-bit count of UTF-16 units, then the units.
// A count that does not fit the rest of the stream raises EReadError.
void WriteStringToStream(const String& S, TStream& Stream);
Integer ReadStringFromStream(String& S, TStream& Stream);

} // namespace kx
