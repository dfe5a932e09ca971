#include "platform/display/x11/X11Shared.h"

#include "platform/display/x11/X11Presenter.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/select.h>

#include <X11/Xutil.h>

namespace kx::x11 {

uint64_t MsUntil(TClockPoint deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? uint64_t(left.count()) : 0;
}

TConnectionWait WaitForConnection(Display* dpy, bool forever, TClockPoint deadline) {
    uint64_t left = forever ? 0 : MsUntil(deadline);
    if (!forever && left == 0) return cwTimedOut;
    int fd = ConnectionNumber(dpy);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{};
    tv.tv_sec = time_t(left / 1000);
    tv.tv_usec = suseconds_t((left % 1000) * 1000);
    int r = select(fd + 1, &set, nullptr, nullptr, forever ? nullptr : &tv);
    if (r == 0) return cwTimedOut;
    if (r < 0 && errno != EINTR) return cwBroken;
    return cwReadable;
}

XImage* WrapPixels(Display* dpy, Visual* visual, uint32_t* pixels, Integer width, Integer height, Integer strideBytes) {
    XImage* image = XCreateImage(dpy, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels), unsigned(width),
                                 unsigned(height), 32, strideBytes);
    if (image) {
        image->byte_order = LSBFirst;
        image->bitmap_bit_order = LSBFirst;
    }
    return image;
}

void FreeWrapped(XImage* image) {
    if (!image) return;
    image->data = nullptr;
    XDestroyImage(image);
}

std::vector<TRect> CopyChanges(const uint32_t* source, Integer sourceStride, uint32_t* shadow, Integer width,
                               const TRect& within, bool all) {
    std::vector<TRect> bands;
    for (Integer y = within.Top; y < within.Bottom; ++y) {
        const uint32_t* src = source + size_t(y) * size_t(sourceStride);
        uint32_t* dst = shadow + size_t(y) * size_t(width);
        Integer left = within.Left, right = within.Right;
        if (!all) {
            while (left < right && src[left] == dst[left]) ++left;
            if (left == right) continue;
            while (src[right - 1] == dst[right - 1]) --right;
        }
        std::memcpy(dst + left, src + left, size_t(right - left) * 4);
        if (!bands.empty() && bands.back().Bottom == y) {
            TRect& b = bands.back();
            b.Bottom = y + 1;
            b.Left = std::min(b.Left, left);
            b.Right = std::max(b.Right, right);
        } else {
            bands.push_back({left, y, right, y + 1});
        }
    }
    return bands;
}

Visual* FindTrueColorVisual(Display* dpy, int screen) {
    XVisualInfo want{};
    want.screen = screen;
    want.depth = 24;
    want.c_class = TrueColor;
    want.red_mask = 0xFF0000;
    want.green_mask = 0x00FF00;
    want.blue_mask = 0x0000FF;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(
        dpy, VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask | VisualBlueMaskMask,
        &want, &count);
    Visual* visual = found && count > 0 ? found[0].visual : nullptr;
    if (found) XFree(found);
    return visual;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void FeedPointer(Integer x, Integer y) {
    TPoint p = Desktop::CursorPos();
    if (p.X != x || p.Y != y) Desktop::InputMouseMove(x, y);
}

void FeedButton(unsigned b, bool down) {
    if (b == 4 || b == 5) {
        if (down) Desktop::InputMouseWheel(b == 4 ? WHEEL_DELTA : -WHEEL_DELTA);
    } else if (b >= 1 && b <= 3) {
        Desktop::InputMouseButton(b == 3 ? ibRight : b == 2 ? ibMiddle : ibLeft, down);
    }
}

void FeedKey(XKeyEvent& e, bool down) {
    // The key's own symbol (level 0) names the key; Shift is in the
    // keyboard state the window system keeps.
    KeySym base = XLookupKeysym(&e, 0);
    if (UINT vk = KeySymToVirtualKey(uint32_t(base))) {
        Desktop::InputKey(vk, down);
        return;
    }
    if (!down) return;
    char text[16];
    KeySym sym = 0;
    int n = XLookupString(&e, text, sizeof text, &sym, nullptr);
    uint32_t cp = KeySymToCodepoint(uint32_t(sym));
    if (!cp && n == 1) cp = static_cast<unsigned char>(text[0]);
    if (cp >= 0x20 && cp != 0x7F) Desktop::InputChar(cp);
}

void ReleaseModifiers() {
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (GetAsyncKeyState(int(vk)) & 0x8000) Desktop::InputKey(vk, false);
}

} // namespace kx::x11
