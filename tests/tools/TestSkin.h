// A small INI skin the tools' tests write into a folder: one picture whose
// every pixel tells where it came from, cut into the four looks of the push
// and speed buttons, and the records that point into it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"

namespace kx::test {

// 60 x 40: normal look at the top left, hot at the top right, pressed at
// the bottom left, disabled at the bottom right, each 30 x 20.
constexpr Integer kSkinPictureWidth = 60, kSkinPictureHeight = 40;

inline COLORREF SkinPicturePixel(Integer x, Integer y) { return RGB(4 * x + 3, 6 * y + 5, (x < 30) == (y < 20) ? 40 : 200); }

inline void WriteSkinPicture(const std::filesystem::path& file) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(kSkinPictureWidth, kSkinPictureHeight);
    for (Integer y = 0; y < kSkinPictureHeight; ++y)
        for (Integer x = 0; x < kSkinPictureWidth; ++x) b.Canvas()->SetPixels(x, y, SkinPicturePixel(x, y));
    b.SaveToFile(file.string());
}

// The INI text: both button records are nine-part, their corners 4 pixels.
inline std::string TestSkinIni(const std::string& picture) {
    std::string looks =
        "pictureindex=0\n"
        "skinrect=0,0,30,20\n"
        "activeskinrect=30,0,60,20\n"
        "downskinrect=0,20,30,40\n"
        "disabledskinrect=30,20,60,40\n"
        "lefttoppoint=4,4\n"
        "righttoppoint=26,4\n"
        "leftbottompoint=4,16\n"
        "rightbottompoint=26,16\n"
        "clientrect=4,4,26,16\n"
        "fontname=Tahoma\n"
        "fontheight=13\n"
        "fontcolor=0\n"
        "activefontcolor=8421504\n"
        "downfontcolor=16777215\n"
        "disabledfontcolor=12632256\n";
    return "; written by the tools' tests\n"
           "[VERSION]\nver=2\nskinname=Test skin\nskinauthor=kxskin tests\n"
           "[PICTURES]\nactivepicturescount=1\n0=" + picture + "\n"
           "[FORMINFO]\nclientrect=0,0,0,0\nborderwidth=0\n"
           "[SKINOBJECTS]\ncount=0\n"
           "[SKINCONTROLS]\ncount=2\n0=button:button\n1=toolbutton:button\n"
           "[button]\n" + looks +
           "[toolbutton]\n" + looks;
}

// Writes the skin into Folder (created): Folder/skin.ini and its picture.
inline std::filesystem::path WriteTestSkin(const std::filesystem::path& folder, const std::string& ini = "skin.ini",
                                           const std::string& picture = "buttons.bmp") {
    std::filesystem::create_directories((folder / picture).parent_path());
    WriteSkinPicture(folder / picture);
    std::ofstream(folder / ini) << TestSkinIni(picture);
    return folder / ini;
}

} // namespace kx::test
