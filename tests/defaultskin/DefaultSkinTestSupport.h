// What the default-skin tests share: picture lookups, exact pixel reads and
// the skin's colours as the design gives them (typed here again on purpose,
// so that a change of the generator's palette shows).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/IniFiles.h"
#include "skindata/SkinData.h"

namespace kx::test {

inline TBitmap* PictureAt(const TkxSkinData& SD, Integer Index) {
    if (Index < 0 || Index >= SD.ActivePictureCount()) return nullptr;
    return SD.FActivePictures[static_cast<size_t>(Index)].get();
}

inline bool RectInside(const TRect& R, Integer W, Integer H) {
    return R.Left >= 0 && R.Top >= 0 && R.Right <= W && R.Bottom <= H && R.Right > R.Left && R.Bottom > R.Top;
}

// The colour of pixel (X, Y) of a 24- or 32-bit picture.
inline COLORREF PixelOf(TBitmap& B, Integer X, Integer Y) {
    const auto* row = static_cast<const Byte*>(B.ScanLine(Y));
    const Integer bpp = B.PixelFormat() == pf32bit ? 4 : 3;
    const Byte* p = row + X * bpp;
    return RGB(p[2], p[1], p[0]);
}

// A channel-wise step of a vertical gradient: A + (B - A) * I / Den, truncated.
inline COLORREF GradientAt(COLORREF A, COLORREF B, Integer I, Integer Den) {
    auto ch = [&](Integer a, Integer b) { return static_cast<Byte>(a + (b - a) * I / Den); };
    return RGB(ch(GetRValue(A), GetRValue(B)), ch(GetGValue(A), GetGValue(B)),
               ch(GetBValue(A), GetBValue(B)));
}

// The INI text a skin writes of itself.
inline String IniTextOf(TkxSkinData& SD) {
    TMemIniFile ini("");
    SD.SaveToCustomIniFile(&ini);
    TStringList lines;
    ini.GetStrings(lines);
    return lines.Text();
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TTempDir {
public:
    TTempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kxdefaultskin-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string FileBytes(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

namespace look {
constexpr COLORREF Face = RGB(0xF3, 0xF4, 0xF6);
constexpr COLORREF Border = RGB(0xB8, 0xBE, 0xC7);
constexpr COLORREF Accent = RGB(0x3D, 0x7C, 0xC9);
constexpr COLORREF AccentLight = RGB(0x6F, 0xA3, 0xE0);
constexpr COLORREF Text = RGB(0x1F, 0x29, 0x33);
// Button faces, top and bottom row of the gradient inside the border.
constexpr COLORREF NormalTop = RGB(0xFF, 0xFF, 0xFF), NormalBottom = RGB(0xEC, 0xEF, 0xF3);
constexpr COLORREF HotTop = RGB(0xF4, 0xF8, 0xFE), HotBottom = RGB(0xDD, 0xEA, 0xFA);
constexpr COLORREF DownTop = RGB(0xC4, 0xDA, 0xF5), DownBottom = RGB(0xB0, 0xCC, 0xF0);
constexpr COLORREF DisabledTop = RGB(0xF6, 0xF7, 0xF8), DisabledBottom = RGB(0xF1, 0xF2, 0xF4);
constexpr COLORREF DisabledBorder = RGB(0xD5, 0xD9, 0xDE);
// The form frame.
constexpr COLORREF FrameFace = RGB(0xFA, 0xFB, 0xFC);
constexpr COLORREF ActiveEdge = RGB(0x7F, 0xA8, 0xDB);
} // namespace look

} // namespace kx::test
