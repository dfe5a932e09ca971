// Writes the seed corpora of the fuzz targets with the library's own
// writers: small valid files of each kind. Run once; its output is kept in
// the repository under tests/fuzz/corpus/.
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/kxeffbmp.h"
#include "skindata/SkinData.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/IconCodec.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"
#include "tests/platform/classes/TestClasses.h"

using namespace kx;
namespace fs = std::filesystem;

namespace {

fs::path root;

void Put(const std::string& target, const std::string& name, const void* data, size_t size) {
    fs::create_directories(root / target);
    std::ofstream out(root / target / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
void Put(const std::string& target, const std::string& name, const std::vector<Byte>& bytes) {
    Put(target, name, bytes.data(), bytes.size());
}
void Put(const std::string& target, const std::string& name, const std::string& text) {
    Put(target, name, text.data(), text.size());
}
std::vector<Byte> Prefixed(Byte first, const std::vector<Byte>& bytes) {
    std::vector<Byte> out{first};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}
std::vector<Byte> BytesOf(TMemoryStream& s) {
    const Byte* p = static_cast<const Byte*>(s.Memory());
    return std::vector<Byte>(p, p + s.Size());
}

TRawImage Picture(Integer w, Integer h, bool alpha) {
    TRawImage img;
    img.Allocate(w, h);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x)
            img.Row(y)[x] = (alpha ? uint32_t((x * 40) & 0xFF) << 24 : 0xFF000000u) | uint32_t(x * 30) << 16 |
                            uint32_t(y * 30) << 8 | 0x7Fu;
    if (alpha) img.Transparency = rtAlpha;
    return img;
}

} // namespace

int main(int argc, char** argv) {
    root = argc > 1 ? fs::path(argv[1]) : fs::path("tests/fuzz/corpus");

    for (Integer bpp : {24, 32}) Put("fuzz_bmp", "pic" + std::to_string(bpp) + ".bmp", EncodeBmp(Picture(5, 3, false), bpp));
    Put("fuzz_png", "rgb.png", EncodePng(Picture(5, 3, false)));
    Put("fuzz_png", "rgba.png", EncodePng(Picture(4, 4, true)));
    Put("fuzz_jpeg", "colour.jpg", EncodeJpeg(Picture(9, 7, false), 90, false));
    Put("fuzz_jpeg", "grey.jpg", EncodeJpeg(Picture(8, 8, false), 75, true));
    TIconFile icon;
    icon.Frames.push_back({Picture(16, 16, true), std::vector<Byte>(16 * 4, 0), true, {}, 32});
    Put("fuzz_icon", "one.ico", EncodeIcon(icon));
    icon.Cursor = true;
    icon.Frames[0].HotSpot = {3, 4};
    Put("fuzz_icon", "one.cur", EncodeIcon(icon));

    {
        TkxBitmap b;
        b.SetSize(3, 2);
        b.FName = "seed";
        TMemoryStream s;
        b.SaveToStream(s);
        Put("fuzz_kxbitmap", "bitmap.bin", Prefixed(0, BytesOf(s)));
        // A 2 x 1 PCX with RLE rows and its 256-colour palette.
        std::vector<Byte> pcx(128, 0);
        pcx[0] = 10; pcx[1] = 5; pcx[2] = 1; pcx[3] = 8;
        pcx[8] = 1; pcx[65] = 1; pcx[66] = 2;
        for (Byte v : {Byte(0xC2), Byte(1)}) pcx.push_back(v);
        pcx.push_back(12);
        for (int i = 0; i < 256; ++i) for (int c = 0; c < 3; ++c) pcx.push_back(Byte(i));
        Put("fuzz_kxbitmap", "image.pcx", Prefixed(1, pcx));
    }

    Put("fuzz_ini", "plain.ini", std::string("; comment\r\n[VERSION]\r\nversion=1\r\n[Section]\r\nKey = \"quoted\"\r\nnum=-12\r\nbool=1\r\n\r\n[other]\r\na=b=c\r\n"));
    Put("fuzz_ini", "utf16.ini", std::string("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0v\0", 18));

    {
        test::RegisterTestClasses();
        test::TTestForm form;
        form.SetName("Form1");
        auto* a = new test::TTestWidget(&form);
        a->SetName("A");
        a->SetCaption("first");
        a->SetWidth(10);
        a->Data = {1, 2, 3};
        auto* b = new test::TTestButton(&form);
        b->SetName("B");
        b->SetBuddy(a);
        auto* item = static_cast<test::TTestItem*>(a->Items()->Add());
        item->SetCaption("item");
        item->SetLink(b);
        TMemoryStream bin;
        WriteComponent(bin, &form);
        Put("fuzz_formfile", "form.bin", Prefixed(0, BytesOf(bin)));
        bin.SetPosition(0);
        TMemoryStream text;
        ObjectBinaryToText(bin, text);
        Put("fuzz_formfile", "form.txt", Prefixed(1, BytesOf(text)));
        test::Log().clear();
    }

    {
        // A skin whose INI names the picture that follows the zero byte.
        std::string ini =
            "[VERSION]\nver=2\nskinname=Seed\n[PICTURES]\npicture=pic.bmp\nactivepicturescount=1\n0=pic.bmp\n"
            "[FORMINFO]\nclientrect=1,1,3,2\nlefttoppoint=1,1\nrightbottompoint=3,2\n"
            "[SKINOBJECTS]\ncount=1\n0=caption:xcaption\n[xcaption]\nfontname=Verdana\nskinrect=0,0,4,3\n"
            "[SKINCONTROLS]\ncount=1\n0=button:xbutton\n[xbutton]\npictureindex=0\nskinrect=0,0,4,3\n";
        std::vector<Byte> seed(ini.begin(), ini.end());
        seed.push_back(0);
        auto pic = EncodeBmp(Picture(4, 3, false), 24);
        seed.insert(seed.end(), pic.begin(), pic.end());
        Put("fuzz_skin", "skin.bin", seed);

        // The same skin compressed, with its file header and bare.
        const fs::path dir = fs::temp_directory_path() / "kx-make-seeds";
        fs::create_directories(dir);
        std::ofstream(dir / "skin.ini", std::ios::binary) << ini;
        std::ofstream(dir / "pic.bmp", std::ios::binary).write(reinterpret_cast<const char*>(pic.data()),
                                                             static_cast<std::streamsize>(pic.size()));
        TkxCompressedStoredSkin stored(nullptr);
        stored.LoadFromIniFile((dir / "skin.ini").string());
        TMemoryStream withHeader;
        stored.SaveToCompressStream(withHeader);
        Put("fuzz_compressed", "skin.skn", Prefixed(0, BytesOf(withHeader)));
        Put("fuzz_compressed", "skin.zlib", Prefixed(1, BytesOf(*stored.FCompressedStream)));
        fs::remove_all(dir);
    }
    return 0;
}
