/*
 * Shows the current picture of a drag image list in a layered pop-up window. On each change the
 * window is found or made; if list, size and pixels match the last upload it is just moved,
 * otherwise the pixels are premultiplied into a temporary bitmap and handed to the window system.
 * The end of the drag destroys the window and forgets the cached picture, so the next drag uploads
 * afresh.
 */
#include "platform/win/DragImageWindow.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/WindowClass.h"

namespace kx {

namespace {

constexpr const char* kDragImageClass = "KxDragImage";

LRESULT DragImageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (msg == WM_NCHITTEST) return HTTRANSPARENT;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Straight ARGB to the premultiplied pixels a layered window takes.
void PremultiplyRow(uint32_t* dst, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t c = src[i], a = c >> 24;
        // Adding 127 before the division rounds to the nearest value: a channel of 255 at alpha
        // 128 gives (32640 + 127) / 255 = 128, and alpha 0 clears every channel.
        auto ch = [&](int s) { return ((((c >> s) & 0xFF) * a + 127) / 255) << s; };
        dst[i] = (a << 24) | ch(16) | ch(8) | ch(0);
    }
}

} // namespace

HWND TDragImageWindow::Handle() const {
    // The window system may have been reset under it.
    if (handle_ && IsWindow(handle_) && GetClassNameString(handle_) == kDragImageClass) return handle_;
    return nullptr;
}

HWND TDragImageWindow::window() {
    if (HWND h = Handle()) return h;
    // A new window holds no pixels. Without forgetting the cache, an unchanged picture would take
    // the move-only path and nothing would be drawn.
    list_ = nullptr;
    picture_.clear();
    if (!EnsureWindowClass(kDragImageClass, DragImageProc)) return nullptr;
    handle_ = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                             kDragImageClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandle(nullptr),
                             nullptr);
    return handle_;
}

void TDragImageWindow::hide() {
    if (HWND h = Handle(); h && IsWindowVisible(h)) ShowWindow(h, SW_HIDE);
}

void TDragImageWindow::DragImageChanged(TDragImageList* List) {
    if (!List) return;
    const Integer index = List->DragImageIndex();
    if (!List->DragImageShowing() || index < 0 || index >= List->Count()) {
        // A list that is not the one on show must not hide another list's picture.
        if (List == list_ || !list_) hide();
        return;
    }
    HWND h = window();
    if (!h) return;
    const TRawImage& image = List->Image(index);
    if (image.Empty()) {
        hide();
        return;
    }
    POINT at = List->DragPos();
    if (HWND w = List->DragWindow()) ClientToScreen(w, &at);
    const TPoint hot = List->DragHotspot();
    // With the drag's point at (300, 200) and a hot spot of (16, 16), the window's corner goes to
    // (284, 184).
    const POINT pos{at.X - hot.X, at.Y - hot.Y};
    const bool same = List == list_ && size_ == TPoint{image.Width, image.Height} && picture_ == image.Pixels;
    if (same) {
        SetWindowPos(h, HWND_TOPMOST, pos.X, pos.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = image.Width;
        // A negative height makes the bitmap top-down, so row 0 is the top row, as in the source
        // pixels.
        info.bmiHeader.biHeight = -image.Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!dib || !bits) {
            if (dib) DeleteObject(dib);
            hide();
            return;
        }
        auto* rows = static_cast<uint32_t*>(bits);
        for (Integer y = 0; y < image.Height; ++y)
            PremultiplyRow(rows + static_cast<size_t>(y) * image.Width,
                           image.Pixels.data() + static_cast<size_t>(y) * image.Width, image.Width);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        const SIZE size{image.Width, image.Height};
        const POINT origin{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const BOOL done = UpdateLayeredWindow(h, nullptr, &pos, &size, dc, &origin, 0, &blend, ULW_ALPHA);
        // The bitmap has to leave the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
        if (!done) {
            hide();
            return;
        }
        // Recorded after a successful upload, so a new picture that failed is tried again at the
        // next change.
        list_ = List;
        picture_ = image.Pixels;
        size_ = {image.Width, image.Height};
        SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (!IsWindowVisible(h)) ShowWindow(h, SW_SHOWNOACTIVATE);
}

void TDragImageWindow::DragImageEnded(TDragImageList*) {
    // The window lives only while a drag image does: none is left for the
    // window system to carry to the program's end.
    if (HWND h = Handle()) DestroyWindow(h);
    handle_ = nullptr;
    list_ = nullptr;
    picture_.clear();
}

TDragImageWindow& DragImageWindow() {
    static TDragImageWindow window;
    return window;
}

} // namespace kx
