// The caret: one per process, owned by a window, drawn by inverting its
// rectangle on that window and blinking on a thread timer of the window
// system's clock. It is taken off while its window paints (BeginPaint to
// EndPaint) and whenever the window is not the focus, so that no stale
// caret stays on the screen.
#include "platform/win/WindowSystem.h"

namespace kx {

using namespace win;

namespace {

// Inverts the caret's rectangle on its window (client coordinates).
void Invert(HWND h) {
    TState& s = S();
    HDC dc = GetDC(h);
    if (!dc) return;
    PatBlt(dc, s.CaretPos.X, s.CaretPos.Y, s.CaretSize.cx, s.CaretSize.cy, DSTINVERT);
    ReleaseDC(h, dc);
}

bool MayShow() {
    TState& s = S();
    return s.CaretWnd && W(s.CaretWnd) && s.CaretHide == 0 && GetFocus() == s.CaretWnd && IsWindowVisible(s.CaretWnd);
}

void TakeOff() {
    TState& s = S();
    if (!s.CaretOn) return;
    s.CaretOn = false;
    if (W(s.CaretWnd)) Invert(s.CaretWnd);
}

void PutOn() {
    TState& s = S();
    if (s.CaretOn || !MayShow()) return;
    s.CaretOn = true;
    Invert(s.CaretWnd);
}

void KillBlink() {
    TState& s = S();
    if (s.CaretTimer) KillTimer(nullptr, s.CaretTimer);
    s.CaretTimer = 0;
}

void Blink(HWND, UINT, UINT_PTR, DWORD) {
    TState& s = S();
    if (!s.CaretWnd || !W(s.CaretWnd)) {
        ResetCaret();
        return;
    }
    if (s.CaretOn) TakeOff();
    else PutOn();
}

// Shown anew: on at once, the blink counted from now.
void Restart() {
    TState& s = S();
    KillBlink();
    TakeOff();
    if (s.CaretBlink == INFINITE || !s.CaretWnd) {
        PutOn();
        return;
    }
    s.CaretTimer = SetTimer(nullptr, 0, s.CaretBlink, Blink);
    PutOn();
}

} // namespace

namespace win {

void ResetCaret() {
    TState& s = S();
    KillBlink();
    s.CaretOn = false;
    s.CaretWnd = nullptr;
    s.CaretHide = 1;
    s.CaretPos = {};
    s.CaretSize = {};
    s.CaretBlink = 530;
}

void CaretPaintBegin(HWND hwnd) {
    if (S().CaretWnd == hwnd) TakeOff();
}

void CaretFocusMoved() {
    if (S().CaretOn && GetFocus() != S().CaretWnd) TakeOff();
}

void CaretPaintEnd(HWND hwnd) {
    if (S().CaretWnd == hwnd) PutOn();
}

} // namespace win

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    DestroyCaret();
    TState& s = S();
    s.CaretWnd = hwnd;
    s.CaretHide = 1;
    s.CaretPos = {};
    if (bitmap && reinterpret_cast<uintptr_t>(bitmap) > 1) {
        BITMAP bm{};
        if (GetObject(bitmap, sizeof bm, &bm)) {
            width = bm.bmWidth;
            height = bm.bmHeight;
        }
    }
    s.CaretSize = {width ? width : GetSystemMetrics(SM_CXBORDER), height ? height : GetSystemMetrics(SM_CYBORDER)};
    return TRUE;
}

BOOL DestroyCaret() {
    TState& s = S();
    if (!s.CaretWnd) return FALSE;
    TakeOff();
    KillBlink();
    s.CaretWnd = nullptr;
    s.CaretHide = 1;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    TState& s = S();
    if (!s.CaretWnd || (hwnd && hwnd != s.CaretWnd) || s.CaretHide == 0) return FALSE;
    if (--s.CaretHide == 0) Restart();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    TState& s = S();
    if (!s.CaretWnd || (hwnd && hwnd != s.CaretWnd)) return FALSE;
    if (s.CaretHide++ == 0) {
        TakeOff();
        KillBlink();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    TState& s = S();
    if (!s.CaretWnd) return FALSE;
    if (s.CaretPos == TPoint(x, y)) return TRUE;
    const bool on = s.CaretOn;
    TakeOff();
    s.CaretPos = {x, y};
    if (on) PutOn();
    return TRUE;
}

BOOL GetCaretPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = S().CaretPos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return S().CaretBlink; }

BOOL SetCaretBlinkTime(UINT ms) {
    TState& s = S();
    s.CaretBlink = ms;
    if (s.CaretWnd && s.CaretHide == 0) Restart();
    return TRUE;
}

} // namespace kx
