// Text output and measuring, with the public names and values of the real
// calls. Strings are UTF-8; every count is in bytes (-1 = to the end) and is
// shortened so that it never splits a code point. Per-character arrays (lpDx,
// partial extents, GetCharWidth32) have one entry per code point.
//
// Text is drawn with grey anti-aliasing in the text colour. Widths are whole
// pixels and measuring uses exactly the advances drawing uses, so that
// GetTextExtentPoint32 equals the drawn width.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TextFlags.h"

namespace kx {

// tmPitchAndFamily bits. TMPF_FIXED_PITCH is set for a variable-pitch font,
// as on the real platform.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

constexpr DWORD FR_PRIVATE = 0x10;
constexpr DWORD FR_NOT_ENUM = 0x20;

constexpr int LF_FULLFACESIZE = 64;

// What font enumeration hands its callback: the LOGFONT and TEXTMETRIC come
// first, so a callback taking those sees the real records.
struct ENUMLOGFONTEX {
    LOGFONT elfLogFont;
    char elfFullName[LF_FULLFACESIZE];
    char elfStyle[LF_FACESIZE];
    char elfScript[LF_FACESIZE];
};

struct NEWTEXTMETRIC : TEXTMETRIC {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

constexpr DWORD NTM_REGULAR = 0x00000040;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_ITALIC = 0x00000001;

using FONTENUMPROC = int (*)(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM lParam);

// Output. The reference point and TA_UPDATECP follow SetTextAlign; OPAQUE
// background mode fills the text cell with the background colour.
BOOL TextOut(HDC dc, int x, int y, const String& text, int count = -1);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, UINT count,
                const int* dx);
// Returns MAKELONG(width, height).
LONG TabbedTextOut(HDC dc, int x, int y, const String& text, int count, int tabCount, const int* tabStops,
                   int tabOrigin);
DWORD GetTabbedTextExtent(HDC dc, const String& text, int count, int tabCount, const int* tabStops);

// Returns the text height (see DT_VCENTER / DT_BOTTOM for the offset form), 0
// on failure. The String& forms write the displayed text back for
// DT_MODIFYSTRING together with an ellipsis flag.
int DrawText(HDC dc, const String& text, int count, RECT* rect, UINT format);
int DrawText(HDC dc, String& text, int count, RECT* rect, UINT format);
int DrawTextEx(HDC dc, const String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
int DrawTextEx(HDC dc, String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);

// Measuring.
BOOL GetTextExtentPoint32(HDC dc, const String& text, int count, SIZE* size);
BOOL GetTextExtentPoint(HDC dc, const String& text, int count, SIZE* size);
// fit receives the number of bytes (whole code points) that fit in maxExtent;
// dx the extent after each code point.
BOOL GetTextExtentExPoint(HDC dc, const String& text, int count, int maxExtent, int* fit, int* dx, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths);
// The face name the selected font asked for. Returns the bytes copied with the
// terminating zero (or, for a null buffer, the size needed).
int GetTextFace(HDC dc, int count, char* name);
String GetTextFace(HDC dc);

// Enumeration of the installed families, plus the commonly named families that
// are resolved to installed ones ("Arial", "MS Sans Serif", "Tahoma"). Returns
// the callback's last result (1 when it was never called).
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM lParam);
int EnumFontFamiliesEx(HDC dc, const LOGFONT* logFont, FONTENUMPROC proc, LPARAM lParam, DWORD flags);

// Makes a font file available to CreateFont; returns the number of faces added.
int AddFontResourceEx(const char* fileName, DWORD flags, void* reserved);

// The wide-character names of the same calls: strings are UTF-8 either way.
inline BOOL TextOutW(HDC dc, int x, int y, const String& text, int count) { return TextOut(dc, x, y, text, count); }
inline BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, UINT count,
                        const int* dx) {
    return ExtTextOut(dc, x, y, options, rect, text, count, dx);
}
inline LONG TabbedTextOutW(HDC dc, int x, int y, const String& text, int count, int tabCount, const int* tabStops,
                           int tabOrigin) {
    return TabbedTextOut(dc, x, y, text, count, tabCount, tabStops, tabOrigin);
}
inline DWORD GetTabbedTextExtentW(HDC dc, const String& text, int count, int tabCount, const int* tabStops) {
    return GetTabbedTextExtent(dc, text, count, tabCount, tabStops);
}
inline int DrawTextW(HDC dc, const String& text, int count, RECT* rect, UINT format) {
    return DrawText(dc, text, count, rect, format);
}
inline int DrawTextW(HDC dc, String& text, int count, RECT* rect, UINT format) {
    return DrawText(dc, text, count, rect, format);
}
inline int DrawTextExW(HDC dc, const String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    return DrawTextEx(dc, text, count, rect, format, params);
}
inline int DrawTextExW(HDC dc, String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    return DrawTextEx(dc, text, count, rect, format, params);
}
inline BOOL GetTextExtentPoint32W(HDC dc, const String& text, int count, SIZE* size) {
    return GetTextExtentPoint32(dc, text, count, size);
}
inline BOOL GetTextExtentPointW(HDC dc, const String& text, int count, SIZE* size) {
    return GetTextExtentPoint32(dc, text, count, size);
}
inline BOOL GetTextExtentExPointW(HDC dc, const String& text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
    return GetTextExtentExPoint(dc, text, count, maxExtent, fit, dx, size);
}
inline BOOL GetTextMetricsW(HDC dc, TEXTMETRIC* metrics) { return GetTextMetrics(dc, metrics); }
inline int GetTextFaceW(HDC dc, int count, char* name) { return GetTextFace(dc, count, name); }
inline int EnumFontFamiliesW(HDC dc, const char* family, FONTENUMPROC proc, LPARAM lParam) {
    return EnumFontFamilies(dc, family, proc, lParam);
}
inline int EnumFontFamiliesExW(HDC dc, const LOGFONT* logFont, FONTENUMPROC proc, LPARAM lParam, DWORD flags) {
    return EnumFontFamiliesEx(dc, logFont, proc, lParam, flags);
}

} // namespace kx
