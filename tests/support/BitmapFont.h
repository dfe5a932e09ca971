// A face of bitmaps at fixed sizes for the tests of font enumeration and
// resolution, written as the X11 bitmap font format (one size a file) and
// added to the process's fonts, which keep it until the process ends.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gdi/Text.h"

namespace kx::test {

// One size: its character height in pixels, its cell above and below the
// baseline, and the letter "A" drawn as rows ('#' ink), bottom on the baseline.
struct TBitmapSize {
    int Pixels, Ascent, Descent;
    std::vector<std::string> A;
};

inline std::string BitmapFontFile(const std::string& family, const TBitmapSize& z) {
    const int w = static_cast<int>(z.A.front().size()), h = static_cast<int>(z.A.size());
    std::string bdf = "STARTFONT 2.1\nFONT -kx-" + family + "-Medium-R-Normal--" + std::to_string(z.Pixels) +
                      "-" + std::to_string(z.Pixels * 10) + "-75-75-C-" + std::to_string((w + 1) * 10) +
                      "-ISO10646-1\n";
    bdf += "SIZE " + std::to_string(z.Pixels) + " 75 75\n";
    bdf += "FONTBOUNDINGBOX " + std::to_string(w + 1) + " " + std::to_string(z.Ascent + z.Descent) + " 0 -" +
           std::to_string(z.Descent) + "\n";
    bdf += "STARTPROPERTIES 8\nFAMILY_NAME \"" + family + "\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\n";
    bdf += "PIXEL_SIZE " + std::to_string(z.Pixels) + "\nFONT_ASCENT " + std::to_string(z.Ascent) +
           "\nFONT_DESCENT " + std::to_string(z.Descent) + "\n";
    bdf += "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\n";
    bdf += "STARTCHAR A\nENCODING 65\nSWIDTH 600 0\nDWIDTH " + std::to_string(w + 1) + " 0\nBBX " +
           std::to_string(w) + " " + std::to_string(h) + " 0 0\nBITMAP\n";
    for (const std::string& row : z.A) {
        unsigned bits = 0;
        for (int x = 0; x < w; ++x)
            if (row[static_cast<size_t>(x)] == '#') bits |= 0x80u >> x;
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", bits);
        bdf += std::string(hex) + "\n";
    }
    bdf += "ENDCHAR\nENDFONT\n";
    return bdf;
}

// Writes each size to a file of its own and adds it; false when one was
// not taken. The files are read when a size is first used, so they stay
// until the process ends.
inline bool AddBitmapFamily(const std::string& family, const std::vector<TBitmapSize>& sizes) {
    struct TFolder {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("kx-bitmap-font-" + std::to_string(::getpid()));
        ~TFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    };
    static TFolder folder;
    std::filesystem::create_directories(folder.Path);
    bool ok = true;
    for (const TBitmapSize& z : sizes) {
        const auto path = folder.Path / (family + "-" + std::to_string(z.Pixels) + ".bdf");
        { std::ofstream(path) << BitmapFontFile(family, z); }
        ok = AddFontResourceEx(path.string().c_str(), 0, nullptr) == 1 && ok;
    }
    return ok;
}

} // namespace kx::test
