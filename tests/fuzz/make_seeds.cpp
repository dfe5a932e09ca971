// Writes the seed corpora of the fuzz targets with the library's own
// writers: small valid files of each kind. Its output is kept in the
// repository under tests/fuzz/corpus/, and the test build checks that the two
// agree (fuzz_seeds_current), so a change to a writer or to the default skins
// is followed by a run of this program over the corpus.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "bitmap/kxeffbmp.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/kxSkinZip.h"
#include "platform/classes/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/testing/TestDesktop.h"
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
    // Room for the whole seed first: growing a one-byte vector by insert
    // sets off a GCC 12 -Warray-bounds false alarm.
    std::vector<Byte> out;
    out.reserve(1 + bytes.size());
    out.push_back(first);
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


// A TrueType font of two glyphs (.notdef and a square "A") named KxSeed:
// the least a font needs to be loaded and drawn, made here so the corpus
// holds no font of anyone else's.
std::vector<Byte> TinyFont() {
    auto be16 = [](std::vector<Byte>& b, int v) {
        b.push_back(Byte((v >> 8) & 0xFF));
        b.push_back(Byte(v & 0xFF));
    };
    auto be32 = [&](std::vector<Byte>& b, uint32_t v) {
        be16(b, int(v >> 16));
        be16(b, int(v & 0xFFFF));
    };
    std::vector<std::pair<std::string, std::vector<Byte>>> tables;
    std::vector<Byte> t;
    // cmap: one format 4 subtable mapping "A" to glyph 1.
    for (int v : {0, 1, 3, 1}) be16(t, v);
    be32(t, 12);
    for (int v : {4, 32, 0, 4, 4, 1, 0, 0x41, 0xFFFF, 0, 0x41, 0xFFFF, (1 - 0x41) & 0xFFFF, 1, 0, 0}) be16(t, v);
    tables.push_back({"cmap", t});
    // glyf: glyph 0 empty, glyph 1 a closed square of four on-curve points.
    t.clear();
    for (int v : {1, 50, 0, 550, 700, 3, 0}) be16(t, v);
    for (int i = 0; i < 4; ++i) t.push_back(0x01);
    for (int v : {50, 0, 500, 0, 0, 700, 0, -700}) be16(t, v);
    while (t.size() % 4) t.push_back(0);
    const int glyfSize = int(t.size());
    tables.push_back({"glyf", t});
    t.clear();
    for (uint32_t v : {0x00010000u, 0x00010000u, 0u, 0x5F0F3CF5u}) be32(t, v);
    for (int v : {0x000B, 1000}) be16(t, v);
    for (int i = 0; i < 16; ++i) t.push_back(0);
    for (int v : {0, -200, 1000, 800, 0, 8, 2, 0, 0}) be16(t, v);
    tables.push_back({"head", t});
    t.clear();
    be32(t, 0x00010000u);
    for (int v : {800, -200, 0, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, 2}) be16(t, v);
    tables.push_back({"hhea", t});
    t.clear();
    for (int v : {500, 0, 600, 50}) be16(t, v);
    tables.push_back({"hmtx", t});
    t.clear();
    for (int v : {0, 0, glyfSize / 2}) be16(t, v);
    t.push_back(0), t.push_back(0);
    tables.push_back({"loca", t});
    t.clear();
    be32(t, 0x00010000u);
    for (int v : {2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) be16(t, v);
    tables.push_back({"maxp", t});
    t.clear();
    const std::string family = "KxSeed", style = "Regular";
    for (int v : {0, 2, 30, 3, 1, 0x409, 1, int(family.size() * 2), 0, 3, 1, 0x409, 2, int(style.size() * 2),
                  int(family.size() * 2)})
        be16(t, v);
    for (const std::string& n : {family, style})
        for (char c : n) be16(t, c);
    while (t.size() % 4) t.push_back(0);
    tables.push_back({"name", t});

    std::vector<Byte> font;
    be32(font, 0x00010000u);
    for (int v : {int(tables.size()), 128, 3, int(tables.size()) * 16 - 128}) be16(font, v);
    uint32_t offset = 12 + uint32_t(tables.size()) * 16;
    for (const auto& [tag, data] : tables) {
        for (char c : tag) font.push_back(Byte(c));
        be32(font, 0);
        be32(font, offset);
        be32(font, uint32_t(data.size()));
        offset += uint32_t((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        font.insert(font.end(), data.begin(), data.end());
        while (font.size() % 4) font.push_back(0);
    }
    return font;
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

    Put("fuzz_font", "tiny.ttf", TinyFont());
    Put("fuzz_ini", "plain.ini", std::string("; comment\r\n[VERSION]\r\nversion=1\r\n[Section]\r\nKey = \"quoted\"\r\nnum=-12\r\nbool=1\r\n\r\n[other]\r\na=b=c\r\n"));
    Put("fuzz_ini", "utf16.ini", std::string("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0v\0", 18));

    // The RTF reader's seeds are written by hand: the writer never gives the
    // groups, destinations and escapes a reader has to get past.
    Put("fuzz_rtf", "formats.rtf", std::string(R"rtf({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Tahoma;}{\f1\fmodern Courier New;}}{\colortbl;\red255\green0\blue0;\red0\green128\blue0;}
\pard\qc\li300\ri150\fi-75 {\b bold}{\i italic}{\ul under}{\strike struck}\par
\pard\qr\f1\fs30\cf2 mono\cf1 red\par
\pard\ql escaped \\ \{ \} \'e9 \u8364? \uc2\u-3\'3f\'3f end})rtf"));
    Put("fuzz_rtf", "nested.rtf", std::string(R"rtf({\rtf1 {{{{{{{{{{deep}}}}}}}}}}})rtf"));
    Put("fuzz_rtf", "skipped.rtf", std::string(R"rtf({\rtf1{\*\generator x;}{\stylesheet{\s0 Normal;}}{\info{\title t}}\madeup5 text{\*\unknown{nested}}\tab tabbed\line next})rtf"));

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

        // What that stored skin unpacks to.
        TMemoryStream layout;
        stored.DeCompressToStream(layout);
        Put("fuzz_skin_layout", "skin.layout", BytesOf(layout));

        // The skin's folder as an archive. The archive keeps each file's
        // time as a local date, so both are given one fixed time in UTC: the
        // seed comes out the same on every run and in every time zone.
        {
            setenv("TZ", "UTC", 1);
            tzset();
            const auto fixed = std::chrono::file_clock::from_sys(
                std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2020} / 1 / 1}});
            for (const char* f : {"skin.ini", "pic.bmp"}) fs::last_write_time(dir / f, fixed);
            TStringList files;
            files.Add((dir / "skin.ini").string());
            files.Add((dir / "pic.bmp").string());
            TkxSkinZip zip(nullptr);
            zip.ZipFiles((dir / "skin.zip").string(), &files);
            std::ifstream in(dir / "skin.zip", std::ios::binary);
            Put("fuzz_zip", "skin.zip", std::string(std::istreambuf_iterator<char>(in), {}));
        }

        // A form holding the library's components: skin data linked to a
        // stored skin, a skin list, a panel's glyph and the slider's images.
        {
            test::TTestDesktop desktop;
            auto* form = new TForm(Application());
            form->SetName("SeedForm");
            auto* sd = new TkxSkinData(form);
            sd->SetName("SkinData1");
            auto* one = new TkxCompressedStoredSkin(form);
            one->SetName("StoredSkin1");
            one->LoadFromIniFile((dir / "skin.ini").string());
            auto* list = new TkxCompressedSkinList(form);
            list->SetName("SkinList1");
            auto* item = static_cast<TkxSkinListItem*>(list->Skins()->Add());
            item->Skin()->LoadFromIniFile((dir / "skin.ini").string());
            sd->SetCompressedStoredSkin(one);
            TBitmap glyph;
            glyph.SetSize(6, 4);
            auto* panel = new TkxSkinPanel(form);
            panel->SetName("Panel1");
            panel->SetParent(form);
            panel->SetGlyph(&glyph);
            auto* slider = new TkxSkinSlider(form);
            slider->SetName("Slider1");
            slider->SetParent(panel);
            TBitmap thumb;
            thumb.SetSize(5, 9);
            slider->SetImageHThumb(&thumb);
            TMemoryStream bin;
            WriteComponent(bin, form);
            Put("fuzz_components", "form.bin", Prefixed(0, BytesOf(bin)));
            bin.SetPosition(0);
            TMemoryStream text;
            ObjectBinaryToText(bin, text);
            Put("fuzz_components", "form.txt", Prefixed(1, BytesOf(text)));
            ResetApplication();
        }
        Put("fuzz_skin_use", "small.ini", ini);
        fs::remove_all(dir);
    }

#ifdef KX_DEFAULT_SKIN_INI
    // The library's own skins: their INI texts and their compressed files.
    for (const auto& [name, iniPath, sknPath] :
         {std::tuple{"default", KX_DEFAULT_SKIN_INI, KX_DEFAULT_SKIN_SKN}, std::tuple{"dark", KX_DARK_SKIN_INI, KX_DARK_SKIN_SKN}}) {
        std::ifstream ini(iniPath, std::ios::binary), skn(sknPath, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(ini), {});
        const std::string packed(std::istreambuf_iterator<char>(skn), {});
        Put("fuzz_skin_use", std::string(name) + ".ini", text);
        std::vector<Byte> withFlag(packed.begin(), packed.end());
        Put("fuzz_compressed", std::string(name) + ".skn", Prefixed(0, withFlag));
        // Its layout with every picture cut down to 4 x 4, so the seed is
        // the skin's text and not its pixels.
        TMemoryStream layout;
        const auto tiny = EncodeBmp(Picture(4, 4, false), 24);
        WriteInt32LE(layout, 2);
        for (int i = 0; i < 5; ++i) {
            const Byte flag = i == 0 || i == 2 ? 0 : 1;
            layout.WriteBuffer(&flag, 1);
            if (!flag) layout.WriteBuffer(tiny.data(), Integer(tiny.size()));
        }
        TMemIniFile skin(iniPath);
        TStringList names;
        SkinIni::ReadStrings1(skin, "PICTURES", "activepictures", names);
        WriteInt32LE(layout, names.Count());
        for (Integer i = 0; i < names.Count(); ++i) layout.WriteBuffer(tiny.data(), Integer(tiny.size()));
        layout.WriteBuffer(text.data(), Integer(text.size()));
        Put("fuzz_skin_layout", std::string(name) + ".layout", BytesOf(layout));
    }
#endif
    return 0;
}
