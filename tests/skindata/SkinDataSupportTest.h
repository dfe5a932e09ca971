// Shared pieces of the skin-data tests: small record classes registered under
// words of their own, a temporary folder, and writers of BMP/JPEG pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/JpegImage.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/SkinData.h"

namespace kx::skintest {

// The order matters: the word list "none", "round", "square" in TTestButtonRecord's table follows
// these enumerators by position.
enum TTestShape { tsNone, tsRound, tsSquare };

// A nine-part control record with a font and a few value forms of its own.
class TTestButtonRecord : public TkxRecord<TTestButtonRecord, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    // The table ties each ini key to a member through a member pointer. It is a local static, so
    // it is built on the first call and every later call returns a reference to the same object.
    static const TkxRecordFields<TTestButtonRecord>& Fields() {
        using R = TTestButtonRecord;
        static const auto f = TkxRecordFields<R>()
                                  .Str("fontname", &R::FontName, "Tahoma")
                                  .Int("fontheight", &R::FontHeight, 13)
                                  .Styles("fontstyle", &R::FontStyle)
                                  .Color("fontcolor", &R::FontColor, 0)
                                  .Color("downfontcolor", &R::DownFontColor, 0)
                                  .Color("disabledfontcolor", &R::DisabledFontColor, 0)
                                  .Align("alignment", &R::Alignment)
                                  .Morph("morphkind", &R::MorphKind)
                                  .Enum("shape", &R::Shape, SkinIni::TEnumWords{{"none", "round", "square"}, tsRound, tsSquare})
                                  .Lines("symbols", &R::Symbols)
                                  .Int("framecount", &R::FrameCount, 1)
                                  .WriteOrder({"fontname", "fontheight", "fontstyle", "fontcolor", "disabledfontcolor",
                                               "downfontcolor"})
                                  .AfterRead([](R& r) {
                                      // Runs after the fields are read and keeps FrameCount at 1
                                      // or more: a file with framecount=0 or framecount=-3 ends up
                                      // with 1.
                                      if (r.FrameCount < 1) r.FrameCount = 1;
                                  });
        return f;
    }
    String FontName;
    // The initialisers differ from the values given in the table, here 0 against 13, so a record
    // that was never read can be told from one that was.
    Integer FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0, DownFontColor = 0, DisabledFontColor = 0;
    TAlignment Alignment = taCenter;
    TMorphKind MorphKind = mkDefault;
    TTestShape Shape = tsNone;
    // Starts out null, and as a unique_ptr it makes the record impossible to copy.
    std::unique_ptr<TStringList> Symbols;
    Integer FrameCount = 0;
};

class TTestMenuButtonRecord : public TkxRecord<TTestMenuButtonRecord, TTestButtonRecord> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TTestMenuButtonRecord>& Fields() {
        using R = TTestMenuButtonRecord;
        // Lists only the key this class adds; the button's keys stay in the table of its base
        // class.
        static const auto f = TkxRecordFields<R>().Rect("trackbuttonrect", &R::TrackButtonRect);
        return f;
    }
    TRect TrackButtonRect{};
};

// A record that derives from the plain control root and has no font.
class TTestSliderRecord : public TkxRecord<TTestSliderRecord, TkxDataSkinControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TTestSliderRecord>& Fields() {
        using R = TTestSliderRecord;
        static const auto f = TkxRecordFields<R>().Str("fontname", &R::FontName, "Arial").Int("fontheight", &R::FontHeight, 9);
        return f;
    }
    String FontName;
    Integer FontHeight = 0;
};

// A form-object record that notes what the skin held when its images were built.
class TTestCaptionRecord : public TkxRecord<TTestCaptionRecord, TkxDataSkinObject> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TTestCaptionRecord>& Fields() {
        using R = TTestCaptionRecord;
        static const auto f = TkxRecordFields<R>().Str("fontname", &R::FontName, "Tahoma").Int("fontheight", &R::FontHeight, 13);
        return f;
    }
    // Takes a snapshot of the skin at the moment of the call, so a test can see whether the layer
    // frame and the pictures were already loaded. A null source gives -99 and -1, the same as the
    // initial values, so InitCalls is what separates a call with null from no call.
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData) override {
        ++InitCalls;
        SeenLayerFramePicture = ASkinData ? ASkinData->LayerFrameRecord().PictureIndex : -99;
        SeenPictureCount = ASkinData ? ASkinData->ActivePictureCount() : -1;
    }
    String FontName;
    Integer FontHeight = 0;
    Integer InitCalls = 0;
    Integer SeenLayerFramePicture = -99;
    Integer SeenPictureCount = -1;
};

// Registers the test classes once in the tables the reader and writer use.
inline void RegisterTestRecords() {
    // The static's initialiser runs once per process, so the fixture can call this in every SetUp
    // without registering a class twice. The lambda returns a value only to give the static
    // something to hold.
    static bool done = [] {
        auto& c = ControlRecordClasses();
        c.Register<TTestMenuButtonRecord>("xmenubutton");
        c.Register<TTestButtonRecord>("xbutton");
        c.Register<TTestSliderRecord>("xslider");
        // Names the font name and height members of the button as a pair; the caption below is
        // treated the same way. TTestSliderRecord has members of the same names but is not listed.
        c.ChangesFont<TTestButtonRecord>({{&TTestButtonRecord::FontName, &TTestButtonRecord::FontHeight}});
        auto& o = ObjectRecordClasses();
        o.Register<TTestCaptionRecord>("xcaption");
        o.ChangesFont<TTestCaptionRecord>({{&TTestCaptionRecord::FontName, &TTestCaptionRecord::FontHeight}});
        return true;
    }();
    (void)done;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TTempDir {
public:
    // The process id and a counter make the name, for example kxskin-1234-1 and then
    // kxskin-1234-2, so parallel processes and several objects do not collide. The folder is
    // cleared first because an earlier process with the same id may have left one behind.
    TTempDir() {
        static int counter = 0;
        auto base = std::filesystem::temp_directory_path() /
                    ("kxskin-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        path_ = base.string() + "/";
    }
    // Uses the error_code overload so that a file that cannot be removed does not throw out of a
    // destructor. Pass the object by reference: a copy would delete the folder when it is
    // destroyed.
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const String& Path() const { return path_; }
    // Plain concatenation that relies on the slash at the end of path_. It creates nothing, so a
    // name with a subfolder needs that folder made beforehand.
    String operator/(const String& Name) const { return path_ + Name; }

private:
    String path_;
};

// Replaces an existing file. Binary mode keeps "\n" as written on every platform, and the stream
// is closed on return, so the file can be read at once.
inline void WriteText(const String& Path, const String& Text) {
    std::ofstream f(Path, std::ios::binary);
    f << Text;
}

// A file that cannot be opened gives an empty string and not an error, so callers should check the
// size before indexing.
inline String ReadText(const String& Path) {
    std::ifstream f(Path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A 24-bit bitmap whose pixel (x, y) is Pixel(x, y) as 0x00RRGGBB.
template <class F>
std::unique_ptr<TBitmap> MakeBitmap(Integer W, Integer H, F Pixel) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    for (Integer y = 0; y < H; ++y) {
        // Each row is fetched through ScanLine, since rows in memory may be padded or stored
        // bottom up. The bytes go in as blue, green, red: 0x102030 becomes 30 20 10.
        auto* row = static_cast<Byte*>(b->ScanLine(y));
        for (Integer x = 0; x < W; ++x) {
            uint32_t c = Pixel(x, y);
            row[3 * x] = static_cast<Byte>(c);
            row[3 * x + 1] = static_cast<Byte>(c >> 8);
            row[3 * x + 2] = static_cast<Byte>(c >> 16);
        }
    }
    return b;
}

inline void WriteBmp(const String& Path, Integer W, Integer H, uint32_t Rgb) {
    MakeBitmap(W, H, [=](Integer, Integer) { return Rgb; })->SaveToFile(Path);
}

inline void WriteJpeg(const String& Path, Integer W, Integer H, uint32_t Rgb) {
    auto b = MakeBitmap(W, H, [=](Integer, Integer) { return Rgb; });
    TJPEGImage j;
    // The JPEG image takes its content from the bitmap, so the saved colours are only close to
    // Rgb; compare them with a tolerance.
    j.Assign(b.get());
    j.SaveToFile(Path);
}

// 0x00RRGGBB of a pixel of a bitmap of any depth, through its canvas.
inline uint32_t PixelRgb(TBitmap& B, Integer X, Integer Y) {
    // TColor keeps red in the low byte, so red and blue change places: 0x302010 gives 0x100000,
    // 0x2000 and 0x30, together 0x102030. The casts to unsigned make the shifts work on plain
    // bits.
    TColor c = B.Canvas()->Pixels(X, Y);
    return (static_cast<uint32_t>(c) & 0xFF) << 16 | (static_cast<uint32_t>(c) & 0xFF00) |
           ((static_cast<uint32_t>(c) >> 16) & 0xFF);
}

// The text of a small but complete skin, with the pictures it names
// written beside it: picture.bmp 40x30, two additional pictures.
inline String MinimalSkin(const String& Extra = "") {
    // Some entries are irregular on purpose for the tests: an unregistered word, a button listed
    // twice and a slider with no section of its own. Extra follows [button] directly, so text
    // without a leading section header would become button keys.
    return "[VERSION]\nver=2\nskinname=Test skin\nskinauthor=Someone\n"
           "[PICTURES]\npicture=picture.bmp\nactivepicturescount=2\n0=a0.bmp\n1=a1.bmp\n"
           "[FORMINFO]\nclientrect=5,5,35,25\nlefttoppoint=4,4\nrightbottompoint=36,26\n"
           "[SKINOBJECTS]\ncount=1\n0=caption:xcaption\n"
           "[caption]\nfontname=Verdana\nskinrect=1,2,3,4\n"
           "[SKINCONTROLS]\ncount=4\n0=button:xbutton\n1=panel:unknownword\n2=button:xbutton\n3=slider:xslider\n"
           "[button]\nfontheight=11\nskinrect=0,0,10,10\n" +
           Extra;
}

inline void WriteMinimalPictures(const TTempDir& Dir) {
    // Sizes and colours all differ, so a picture loaded into the wrong slot is noticed by its
    // width or a single pixel. The file names must match those in MinimalSkin.
    WriteBmp(Dir / "picture.bmp", 40, 30, 0x102030);
    WriteBmp(Dir / "a0.bmp", 8, 6, 0xFF0000);
    WriteBmp(Dir / "a1.bmp", 4, 4, 0x00FF00);
}

} // namespace kx::skintest
