// The system's message box: a modal pop-up with a caption, the text and a
// row of push buttons, drawn in the dialog colours with the GUI font.
#include <algorithm>
#include <vector>

#include "platform/win/Windows.h"

namespace kx {
namespace {

// Runs a modal message box and returns the id of the chosen button, or 0 when there was no answer.
// MessageBox builds a TBox on its own stack, measures the text, lays out the buttons, then creates
// the window and hangs the TBox on it through GWLP_USERDATA. From then on its own message loop
// dispatches to BoxProc, which paints from the TBox and stores a button id in Result. A non-zero
// Result ends the loop. The window must be detached from the TBox and destroyed before MessageBox
// returns, because the TBox goes away with it.
constexpr const char* kBoxClass = "#32770"; // the system's dialog class
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 420;

struct TBoxButton {
    int Id;
    const char* Caption;
};

// Buttons and Rects are parallel: entry i of one belongs to entry i of the other, and Default
// indexes both. Result 0 means still open, so button ids must be non-zero.
struct TBox {
    String Text;
    std::vector<TBoxButton> Buttons;
    std::vector<RECT> Rects;
    RECT TextRect{};
    size_t Default = 0;
    int Cancel = 0; // what Escape and the close box answer (0: nothing)
    int Result = 0;
};

// The order is both the left-to-right order on screen and the order MB_DEFBUTTONn counts in.
// Unknown types fall back to a lone OK, so the list is never empty, which the size() - 1 in
// MessageBox depends on.
std::vector<TBoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

// Null until MessageBox has attached its TBox, and again once finish has cleared it.
TBox* BoxOf(HWND hwnd) { return reinterpret_cast<TBox*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

void Paint(HWND hwnd, TBox& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = box.TextRect;
    // The flags must match those used for measuring in MessageBox, or the lines break differently
    // from the space reserved.
    DrawText(dc, box.Text, -1, &text, DT_WORDBREAK | DT_NOPREFIX);
    for (size_t i = 0; i < box.Buttons.size(); ++i) {
        RECT r = box.Rects[i];
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        RECT caption = box.Rects[i];
        DrawText(dc, box.Buttons[i].Caption, -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == box.Default) {
            RECT focus = box.Rects[i];
            InflateRect(focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TBox* box = BoxOf(hwnd);
    if (!box) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *box);
            return 0;
        case WM_LBUTTONUP: {
            const TPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // Only the release point counts; a release outside the buttons leaves Result at 0 and
            // the box open.
            for (size_t i = 0; i < box->Rects.size(); ++i)
                if (PtInRect(box->Rects[i], p)) box->Result = box->Buttons[i].Id;
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_SPACE) box->Result = box->Buttons[box->Default].Id;
            else if (wParam == VK_ESCAPE && box->Cancel) box->Result = box->Cancel;
            else if (wParam == VK_TAB || wParam == VK_RIGHT || wParam == VK_LEFT) {
                const size_t n = box->Buttons.size();
                const bool back = wParam == VK_LEFT || (wParam == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000));
                // Adding n - 1 steps back without going below zero in unsigned arithmetic: with
                // three buttons, 0 becomes (0 + 2) % 3 = 2.
                box->Default = back ? (box->Default + n - 1) % n : (box->Default + 1) % n;
                // No erase is needed, since Paint fills the whole client area itself.
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_CLOSE:
            // Without a cancel answer, as with Yes/No, closing is ignored. The window is not
            // destroyed here; the loop sees Result and finish does it.
            if (box->Cancel) box->Result = box->Cancel;
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int MessageBox(HWND hwnd, const String& Text, const String& Caption, UINT uType) {
    TBox box;
    box.Text = Text;
    box.Buttons = ButtonsOf(uType);
    // Clamped to the last button: MB_YESNO with MB_DEFBUTTON3 gives min(2, 1) = 1, the No button.
    box.Default = std::min<size_t>((uType & MB_DEFMASK) >> 8, box.Buttons.size() - 1);
    for (const TBoxButton& b : box.Buttons)
        if (b.Id == IDCANCEL) box.Cancel = IDCANCEL;
    if (box.Buttons.size() == 1) box.Cancel = IDOK;

    // The text's size in the GUI font, broken at words past the widest line.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT text{0, 0, kMaxTextWidth, 0};
    DrawText(dc, Text, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    const int count = static_cast<int>(box.Buttons.size());
    const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    // A 200 by 26 text with one OK button gives width 200 + 24 = 224 and height 12 + 26 + 12 + 23
    // + 12 = 85; the button then starts at (224 - 75) / 2 = 74, top 50.
    const int width = std::max<int>(text.Right - text.Left, rowWidth) + 2 * kMargin;
    const int height = kMargin + (text.Bottom - text.Top) + kMargin + kButtonHeight + kMargin;
    box.TextRect = {kMargin, kMargin, width - kMargin, kMargin + (text.Bottom - text.Top)};
    for (int i = 0; i < count; ++i) {
        const int left = (width - rowWidth) / 2 + i * (kButtonWidth + kButtonGap);
        const int top = height - kMargin - kButtonHeight;
        box.Rects.push_back({left, top, left + kButtonWidth, top + kButtonHeight});
    }

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int w = frame.Right - frame.Left, h = frame.Bottom - frame.Top;
    HWND owner = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    HWND self = CreateWindowEx(exStyle, kBoxClass, Caption.c_str(), style, work.Left + (work.Right - work.Left - w) / 2,
                               work.Top + (work.Bottom - work.Top - h) / 2, w, h, owner, nullptr, nullptr, nullptr);
    // Nothing needs undoing yet, because the owner is disabled only after this point.
    if (!self) return 0;
    // A window of the system's dialog class, answering as a message box.
    SetWindowLongPtr(self, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
    // Set after the user data, so BoxProc finds its TBox from its first message on.
    SetWindowLongPtr(self, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc));
    // An owner that was already disabled, say by another modal window, must stay disabled
    // afterwards.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    ShowWindow(self, SW_SHOW);
    SetActiveWindow(self);
    SetFocus(self);
    if (uType & MB_ICONMASK) MessageBeep(uType & MB_ICONMASK);

    auto finish = [&] {
        // The owner is enabled before the box is destroyed, so that activation can go back to it
        // rather than to another application.
        if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
        if (IsWindow(self)) {
            // Messages sent during destruction then go to DefWindowProc instead of the TBox.
            SetWindowLongPtr(self, GWLP_USERDATA, 0);
            DestroyWindow(self);
        }
        if (owner && IsWindow(owner)) SetActiveWindow(owner);
    };
    try {
        MSG m;
        // The window may also be destroyed from elsewhere; the loop then stops with Result still
        // 0.
        while (!box.Result && IsWindow(self)) {
            if (!GetMessage(&m, nullptr, 0, 0)) {
                // The application's own loop ends too.
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    } catch (...) {
        // A handler dispatched from this loop may throw; the owner must not stay disabled when
        // that happens.
        finish();
        throw;
    }
    finish();
    return box.Result;
}

} // namespace kx
