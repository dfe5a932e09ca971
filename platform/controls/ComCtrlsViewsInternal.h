// What the three view window classes share: their per-window state, the
// notifications to the parent, the font they draw with and small drawing
// helpers.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/controls/ComCtrlsViews.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win/Windows.h"

namespace kx::views {

// The state of each window of a class, made on WM_NCCREATE and freed on
// WM_NCDESTROY; null for a window that is not one of the class.
template <class T>
class TStateTable {
public:
    T* Find(HWND h) const {
        auto it = map_.find(h);
        return it == map_.end() ? nullptr : it->second.get();
    }
    T* Create(HWND h) {
        auto& slot = map_[h];
        slot = std::make_unique<T>();
        slot->Hwnd = h;
        return slot.get();
    }
    void Destroy(HWND h) { map_.erase(h); }

private:
    std::unordered_map<HWND, std::unique_ptr<T>> map_;
};

// Sends a notification to the parent: the header's sender, id and code are
// filled in. Answers the parent's result.
inline LRESULT Notify(HWND From, NMHDR& Hdr, UINT Code) {
    Hdr.hwndFrom = From;
    Hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(From));
    Hdr.code = Code;
    HWND parent = GetParent(From);
    if (!parent) return 0;
    return SendMessage(parent, WM_NOTIFY, Hdr.idFrom, reinterpret_cast<LPARAM>(&Hdr));
}

// Copies Text into a caller's buffer of Size bytes (NUL-terminated).
inline void CopyText(const String& Text, char* Buffer, int Size) {
    if (!Buffer || Size <= 0) return;
    const size_t n = std::min<size_t>(Text.size(), static_cast<size_t>(Size - 1));
    std::memcpy(Buffer, Text.data(), n);
    Buffer[n] = '\0';
}

// The font a view draws with: the one WM_SETFONT gave, else the GUI font.
inline HFONT ViewFont(HFONT Given) {
    return Given ? Given : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Font's metrics. Measured on a memory DC: the screen's DC would have the
// whole screen composed for every measure, and the views measure on every
// paint and hit test.
inline TEXTMETRIC FontMetrics(HFONT Font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ViewFont(Font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm;
}

// The height of a line of Font's text.
inline int FontLineHeight(HFONT Font) { return FontMetrics(Font).tmHeight; }

inline int TextWidth(HFONT Font, const String& Text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ViewFont(Font));
    SIZE sz{};
    GetTextExtentPoint32(dc, Text, -1, &sz);
    SelectObject(dc, old);
    DeleteDC(dc);
    return sz.cx;
}

inline void FillSolid(HDC DC, const RECT& R, COLORREF Color) {
    HBRUSH b = CreateSolidBrush(Color);
    FillRect(DC, &R, b);
    DeleteObject(b);
}

// The size of an image list's images, (0, 0) without one.
inline SIZE ImageSize(HIMAGELIST List) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(List, &cx, &cy)) return {0, 0};
    return {cx, cy};
}

// The custom-draw exchange of one paint: the view asks at the pre-paint
// stage whether the parent wants each item, and then asks per item.
struct TCustomDraw {
    bool ItemNotify = false;
    bool PostPaint = false;
};

inline bool Pressed(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Scroll information of one bar of a view.
inline void SetBar(HWND H, int Bar, int Min, int Max, int Page, int Pos) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = Min;
    si.nMax = Max;
    si.nPage = static_cast<UINT>(std::max(Page, 0));
    si.nPos = Pos;
    SetScrollInfo(H, Bar, &si, TRUE);
}

// The new position of a WM_VSCROLL / WM_HSCROLL request on a bar of Line
// and Page units, kept within 0 .. MaxPos; a thumb request carries its
// position in the high word.
inline int ScrollRequest(WPARAM WParam, int Pos, int Line, int Page, int MaxPos) {
    int p = Pos;
    switch (LOWORD(WParam)) {
    case SB_LINEUP: p -= Line; break;
    case SB_LINEDOWN: p += Line; break;
    case SB_PAGEUP: p -= std::max(Page, 1); break;
    case SB_PAGEDOWN: p += std::max(Page, 1); break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = MaxPos; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<SHORT>(HIWORD(WParam)); break;
    default: break;
    }
    return std::clamp(p, 0, std::max(MaxPos, 0));
}

} // namespace kx::views
