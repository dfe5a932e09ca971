// Small helpers for the GDI tests: 32-bit DIB sections in memory DCs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace kx::test {

// Owns a memory DC with a 32-bit DIB section selected into it, so whatever is drawn through Dc can
// be read straight from Bits. Copying is deleted because two copies would release the same
// handles.
struct Dib32 {
    HDC Dc = nullptr;
    HBITMAP Bmp = nullptr;
    HGDIOBJ Old = nullptr;
    uint32_t* Bits = nullptr;
    int W = 0, H = 0;
    Dib32(int w, int h, uint32_t fill = 0) : W(w), H(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // The negative height makes the section top-down: row 0 comes first in memory, so pixel
        // (x, y) is Bits[y * W + x] with no flipping. At 32 bits a row needs no padding.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        Bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<uint32_t*>(bits);
        Dc = CreateCompatibleDC(nullptr);
        Old = SelectObject(Dc, Bmp);
        for (int i = 0; i < w * h; ++i) Bits[i] = fill;
    }
    ~Dib32() {
        // The bitmap has to leave the DC before it is deleted, since DeleteObject refuses a
        // selected bitmap.
        SelectObject(Dc, Old);
        DeleteDC(Dc);
        DeleteObject(Bmp);
    }
    Dib32(const Dib32&) = delete;
    Dib32& operator=(const Dib32&) = delete;
    uint32_t& At(int x, int y) { return Bits[y * W + x]; }
    std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(Bits, Bits + W * H); }
    // Rows as strings: '#' where the pixel equals on, '.' where it equals off, '?' otherwise.
    std::vector<std::string> Picture(uint32_t on, uint32_t off = 0) const {
        std::vector<std::string> rows;
        for (int y = 0; y < H; ++y) {
            std::string r;
            for (int x = 0; x < W; ++x) {
                uint32_t v = Bits[y * W + x];
                r += v == on ? '#' : v == off ? '.' : '?';
            }
            rows.push_back(r);
        }
        return rows;
    }
};

} // namespace kx::test
