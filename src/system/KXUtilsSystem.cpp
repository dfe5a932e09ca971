/*
 * Supplies stateless helpers for versions, rectangles, dates, pictures and strings, plus a small
 * set of function pointers through which the window and desktop calls go. A static object fills
 * those pointers at program start, and a use count lets further initialize and finalize calls
 * nest. Helpers that depend on the desktop window manager test their pointer first, so after the
 * last finalize they do nothing or answer false. The JPEG loaders all end in one drawing routine,
 * and the two string routines are each other's inverse.
 */
#include "system/KXUtilsSystem.h"

#include <cstring>

#include "platform/rtl/Encoding.h"

namespace kx {

bool KX_PlatformIsUnicode = true;
TGetScrollBarInfoFunc GetScrollBarInfoFunc = &GetScrollBarInfo;
TSetLayeredWindowAttributesFunc SetLayeredWindowAttributesFunc = &SetLayeredWindowAttributes;
TUpdateLayeredWindowFunc UpdateLayeredWindowFunc = &UpdateLayeredWindow;
// The four desktop window manager pointers start null and are null again after the last
// KXUtilsFinalize, so callers must test them on each use.
TDwmIsCompositionEnabled DwmIsCompositionEnabled = nullptr;
TDwmSetWindowAttribute DwmSetWindowAttribute = nullptr;
TDwmEnableBlurBehindWindow DwmEnableBlurBehindWindow = nullptr;
TDwmIsBlurBehindOffered DwmIsBlurBehindOffered = nullptr;

namespace {

using TMonitorFromWindowFunc = HMONITOR (*)(HWND, DWORD);
using TGetMonitorInfoFunc = BOOL (*)(HMONITOR, MONITORINFO*);

TMonitorFromWindowFunc monitorFromWindowFunc = &MonitorFromWindow;
TGetMonitorInfoFunc getMonitorInfoFunc = &GetMonitorInfo;
int initCount = 0;

} // namespace

// The window system is part of the process, so its optional functions are
// always there, the scroll-bar query among them; of the desktop window
// manager, its composition, blur behind windows and whether the desktop
// offers that blur.
void KXUtilsInitialize() {
    // Only the call that finds the count at 0 fills the pointers; later ones just add a user that
    // KXUtilsFinalize has to balance.
    if (initCount++ > 0) return;
    monitorFromWindowFunc = &MonitorFromWindow;
    getMonitorInfoFunc = &GetMonitorInfo;
    SetLayeredWindowAttributesFunc = &SetLayeredWindowAttributes;
    UpdateLayeredWindowFunc = &UpdateLayeredWindow;
    GetScrollBarInfoFunc = &GetScrollBarInfo;
    KX_PlatformIsUnicode = true;
    DwmIsCompositionEnabled = &dwmapi::DwmIsCompositionEnabled;
    // Stays null even after start-up, which makes SetDWMAnimation return without a call.
    DwmSetWindowAttribute = nullptr;
    DwmEnableBlurBehindWindow = &dwmapi::DwmEnableBlurBehindWindow;
    DwmIsBlurBehindOffered = &dwmapi::DwmIsBlurBehindOffered;
}

void KXUtilsFinalize() {
    // The zero test keeps an unmatched call from driving the count negative, which would make a
    // later initialize and finalize pair miscount.
    if (initCount == 0 || --initCount > 0) return;
    DwmIsCompositionEnabled = nullptr;
    DwmSetWindowAttribute = nullptr;
    DwmEnableBlurBehindWindow = nullptr;
    DwmIsBlurBehindOffered = nullptr;
}

namespace {
// Constructed during static initialization and holds one use for the program's whole run, so a
// balanced pair of calls elsewhere never clears the pointers.
struct UnitInit {
    UnitInit() { KXUtilsInitialize(); }
} unitInit;
} // namespace

// ---------------------------------------------------------------------------
// Versions

void GetWindowsVersion(Integer& Major, Integer& Minor) {
    // The low byte holds the major version and the next byte the minor: a low word of 0x0106 gives
    // 6 and 1.
    DWORD v = GetVersion();
    Major = static_cast<Integer>(v & 0xFF);
    Minor = static_cast<Integer>((v >> 8) & 0xFF);
}

namespace {
struct Version {
    Integer Major = 0, Minor = 0;
};
Version version() {
    Version v;
    GetWindowsVersion(v.Major, v.Minor);
    return v;
}
} // namespace

bool IsW7() {
    Version v = version();
    return v.Major == 6 && v.Minor == 1;
}
bool IsW8() {
    Version v = version();
    return (v.Major == 6 && v.Minor == 2) || v.Major > 6;
}
bool IsVistaOs() { return version().Major > 5; }
bool Is9XOS() { return version().Major < 5; }
bool CheckWXP() {
    Version v = version();
    return v.Major > 5 || (v.Major == 5 && v.Minor == 1);
}
bool CheckW2KWXP() {
    Version v = version();
    return v.Major > 5 || (v.Major == 5 && v.Minor >= 0 && v.Minor <= 2);
}

// ---------------------------------------------------------------------------
// Rectangles and points

Integer RectWidth(const TRect& R) { return R.Right - R.Left; }
Integer RectHeight(const TRect& R) { return R.Bottom - R.Top; }
TRect NullRect() { return TRect{0, 0, 0, 0}; }
// Inverted rectangles count as null too: Left 10 and Right 4 give a width of -6.
bool IsNullRect(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }
bool IsNullPoint(const TPoint& P) { return P.X == 0 || P.Y == 0; }
bool EqPoints(const TPoint& P1, const TPoint& P2) { return P1.X == P2.X && P1.Y == P2.Y; }
bool EqRects(const TRect& R1, const TRect& R2) {
    return R1.Left == R2.Left && R1.Top == R2.Top && R1.Right == R2.Right && R1.Bottom == R2.Bottom;
}
// Differs from PtInRect, used by the two functions below, which leaves out the right and bottom
// edges.
bool PointInRect(const TRect& R, const TPoint& P) {
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}
bool RectInRect(const TRect& R1, const TRect& R2) {
    return PtInRect(R2, R1.TopLeft()) && PtInRect(R2, R1.BottomRight());
}
bool RectToRect(const TRect& R1, const TRect& R2) {
    return PtInRect(R2, TPoint{R2.Left + 1, R1.Top}) || PtInRect(R2, TPoint{R2.Right - 1, R1.Bottom});
}
// Moves R itself and also returns a copy; the size is kept. A width of 20 in bounds 0 to 101 lands
// at 40 to 60, as the odd pixel is dropped. An R wider than the bounds sticks out on both sides.
TRect RectToCenter(TRect& R, const TRect& Bounds) {
    Integer w = RectWidth(R), h = RectHeight(R);
    R.Left = Bounds.Left + (RectWidth(Bounds) - w) / 2;
    R.Top = Bounds.Top + (RectHeight(Bounds) - h) / 2;
    R.Right = R.Left + w;
    R.Bottom = R.Top + h;
    return R;
}

// ---------------------------------------------------------------------------
// Screen, windows, monitors

void GetScreenImage(Integer X, Integer Y, TBitmap* B) {
    if (!B || B->Empty()) return;
    HDC screen = GetDC(nullptr);
    // The bitmap's own size decides how much is copied; X and Y are the top left corner on the
    // screen.
    BitBlt(B->Canvas()->Handle(), 0, 0, B->Width(), B->Height(), screen, X, Y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

void SetAlphaBlendTransparent(HWND Wnd, Byte Value) {
    // LWA_ALPHA alone makes the colour key of 0 ignored. Value runs from 0, invisible, to 255,
    // opaque, and the window needs the layered style.
    if (SetLayeredWindowAttributesFunc) SetLayeredWindowAttributesFunc(Wnd, 0, Value, LWA_ALPHA);
}

void GetPrimaryMonitorWorkArea(bool WorkArea, TRect& R) {
    if (WorkArea) {
        SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
    } else {
        R = TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
}

void GetMonitorWorkArea(HWND Wnd, bool WorkArea, TRect& R) {
    if (GetSystemMetrics(SM_CMONITORS) > 1 && getMonitorInfoFunc && monitorFromWindowFunc) {
        // Nearest means that a window lying outside every monitor still gets one.
        HMONITOR monitor = monitorFromWindowFunc(Wnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        // GetMonitorInfo fails unless the size is filled in beforehand.
        info.cbSize = sizeof(MONITORINFO);
        if (monitor && getMonitorInfoFunc(monitor, &info)) R = WorkArea ? info.rcWork : info.rcMonitor;
        // If the lookup fails, R keeps what the caller put in it, so set it to something usable
        // first.
        return;
    }
    GetPrimaryMonitorWorkArea(WorkArea, R);
}

// ---------------------------------------------------------------------------
// Desktop window manager

bool IsWindowsAero() {
    if (!DwmIsCompositionEnabled) return false;
    BOOL enabled = 0;
    // A negative HRESULT is a failure, and then the flag says nothing.
    if (DwmIsCompositionEnabled(&enabled) < 0) return false;
    return enabled != 0;
}

void SetDWMAnimation(HWND Wnd, bool AEnable) {
    if (!DwmSetWindowAttribute) return;
    // The attribute disables transitions, so the sense is reversed: enabling animation writes 0.
    BOOL value = AEnable ? 0 : -1;
    DwmSetWindowAttribute(Wnd, DWMWA_TRANSITIONS_FORCEDISABLED, &value, sizeof(value));
}

void SetBlurBehindWindow(HWND Wnd, bool AEnable, HRGN ARgn) {
    if (!DwmEnableBlurBehindWindow) return;
    DWM_BLURBEHIND bb{};
    bb.dwFlags = DWM_BB_ENABLE;
    // The region is read only when this flag is set; without it the blur covers the whole window.
    if (ARgn) bb.dwFlags |= DWM_BB_BLURREGION;
    bb.fEnable = AEnable ? -1 : 0;
    bb.hRgnBlur = ARgn;
    bb.fTransitionOnMaximized = 0;
    DwmEnableBlurBehindWindow(Wnd, &bb);
}

bool IsBlurBehindAvailable() {
    if (!DwmEnableBlurBehindWindow || !IsWindowsAero()) return false;
    // On these systems composition alone is enough; later ones have to be asked whether they offer
    // the blur.
    if (IsVistaOs() && !IsW8()) return true;
    BOOL offered = 0;
    return DwmIsBlurBehindOffered && DwmIsBlurBehindOffered(&offered) >= 0 && offered != 0;
}

// ---------------------------------------------------------------------------
// Dates

namespace {
struct Ymd {
    Word Y = 0, M = 0, D = 0;
};
Ymd decode(TDateTime ADate) {
    Ymd r;
    DecodeDate(ADate, r.Y, r.M, r.D);
    return r;
}
} // namespace

Word ExtractDay(TDateTime ADate) { return decode(ADate).D; }
Word ExtractMonth(TDateTime ADate) { return decode(ADate).M; }
Word ExtractYear(TDateTime ADate) { return decode(ADate).Y; }

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(Integer AYear) { return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0; }

Integer DaysPerMonth(Integer AYear, Integer AMonth) {
    static constexpr Integer days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AMonth < 1 || AMonth > 12) return 0;
    Integer d = days[AMonth - 1];
    if (AMonth == 2 && IsLeapYear(AYear)) ++d;
    return d;
}

// ---------------------------------------------------------------------------
// JPEG pictures

bool IsJpegFile(const String& FileName) {
    return FileName.find(".jpg") != String::npos || FileName.find(".jpeg") != String::npos;
}

void LoadFromJPegImage(TBitmap* B, TJPEGImage* Image) {
    // The resize comes first so that the canvas covers the whole picture; an image without area
    // leaves B empty and nothing is drawn.
    B->SetSize(Image->Width(), Image->Height());
    if (B->Empty()) return;
    B->Canvas()->Draw(0, 0, Image);
}

void LoadFromJpegStream(TBitmap* B, TStream& Stream) {
    TJPEGImage image;
    // Decoding finishes before B is touched, so a load that raises leaves the old picture in
    // place.
    image.LoadFromStream(Stream);
    LoadFromJPegImage(B, &image);
}

void LoadFromJpegFile(TBitmap* B, const String& FileName) {
    TJPEGImage image;
    image.LoadFromFile(FileName);
    LoadFromJPegImage(B, &image);
}

// ---------------------------------------------------------------------------
// Strings in streams

void WriteStringToStream(const String& S, TStream& Stream) {
    // The count written is of UTF-16 units, not characters or UTF-8 bytes; a character beyond
    // U+FFFF takes two.
    WideString w = UTF8ToUTF16(S);
    std::vector<Byte> units(2 * w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        // Splitting by hand puts the low byte first on any machine: 0x20AC is stored as AC 20.
        units[2 * i] = static_cast<Byte>(w[i]);
        units[2 * i + 1] = static_cast<Byte>(w[i] >> 8);
    }
    WriteInt32LE(Stream, static_cast<Integer>(w.size()));
    Stream.WriteBuffer(units.data(), static_cast<Integer>(units.size()));
}

Integer ReadStringFromStream(String& S, TStream& Stream) {
    const Integer count = ReadInt32LE(Stream);
    Int64 left = Stream.Size() - Stream.Position();
    // Checked before the buffer is allocated, so a damaged count cannot ask for huge memory. The
    // product is taken in 64 bits because a count of 0x40000000 doubled would overflow an Integer.
    if (count < 0 || static_cast<Int64>(count) * 2 > left) throw EReadError("Stream read error");
    std::vector<Byte> buf(static_cast<size_t>(count) * 2);
    if (count > 0) Stream.ReadBuffer(buf.data(), count * 2);
    WideString w(static_cast<size_t>(count), u'\0');
    for (Integer i = 0; i < count; ++i) w[i] = static_cast<WideChar>(buf[2 * i] | (buf[2 * i + 1] << 8));
    // S is assigned last, so a read that raises leaves it unchanged.
    S = UTF16ToUTF8(w);
    // The bytes taken from the stream, the 4 of the count included: 3 units give 10.
    return 4 + count * 2;
}

} // namespace kx
