/*
 * Checks what remains of a loaded skin when the next load fails, for INI files and for compressed
 * files. Each case first puts a good skin in place, then runs the failing load and compares the
 * exception's class, parts of its message and the state of the skin. Two end states are possible:
 * a failure before the skin change begins leaves the good skin untouched, and a failure inside it
 * lets the change finish on an empty skin. A hooked window procedure and a load counter tell the
 * two apart. The last test covers picture names whose case differs from that of their files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <typeinfo>

#include "SkinDataSupportTest.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/kxzlibcompress.h"

using namespace kx;
using namespace kx::skintest;

namespace {

// Loads that fail: what the application catches, and what the forms saw of
// the skin change meanwhile.
class SkinDataLoadErrors : public test::TAppFixture {
protected:
    // The form's former window procedure is captured by value, because the hook outlives this
    // method, and it still receives each message after the three skin messages have been recorded.
    // The hook is in place before the handle is requested, so whatever the form receives from then
    // on passes through it.
    void SetUp() override {
        TAppFixture::SetUp();
        RegisterTestRecords();
        WriteMinimalPictures(dir);
        WriteText(dir / "skin.ini", MinimalSkin());
        form = new TForm(Application());
        auto previous = form->WindowProc;
        form->WindowProc = [this, previous](TMessage& M) {
            if (M.Msg == WM_BEFORECHANGESKINDATA || M.Msg == WM_CHANGESKINDATA || M.Msg == WM_AFTERCHANGESKINDATA)
                seen.push_back(M.Msg);
            previous(M);
        };
        form->HandleNeeded();
        skin.OnLoadData = [this](TObject*) { ++loads; };
    }
    // The fixture's members outlive this method, so the hook's list and the skin still exist while
    // the application, which owns the form, is being reset.
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }

    // A good skin in place, and nothing seen yet.
    void LoadGoodSkin() {
        // The good load itself sends messages and counts as a load, so both records are cleared
        // after it and not before. A failing ASSERT in here leaves just this helper; the calling
        // test goes on.
        skin.LoadFromFile(dir / "skin.ini");
        ASSERT_FALSE(skin.Empty);
        seen.clear();
        loads = 0;
    }

    // A null Class means that the load raised nothing, which the tests check before they use the
    // other results.
    struct TFailure {
        const std::type_info* Class = nullptr;
        String Message;
    };
    // Catching by reference keeps the dynamic type, so typeid gives the class actually thrown and
    // not the base. The type_info object has static lifetime, so the pointer remains valid after
    // the exception is gone. Anything not derived from Exception passes through and fails the
    // test.
    static TFailure FailureOf(const std::function<void()>& Load) {
        try {
            Load();
        } catch (Exception& e) {
            return {&typeid(e), e.Message()};
        }
        return {};
    }

    // After a failure that came before the skin change began: the good
    // skin stays and no form heard of it.
    void ExpectKept() {
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(loads, 0);
        EXPECT_FALSE(skin.Empty);
        EXPECT_FALSE(skin.ChangeSkinDataProcess);
        EXPECT_EQ(skin.SkinName, "Test skin");
        EXPECT_EQ(skin.FPicture->Width(), 40);
    }
    // After a failure inside the skin change: it completed on an empty skin.
    void ExpectCompletedEmpty() {
        // Comparing the whole list checks the order and also that each message came exactly once:
        // a form that prepared itself for the change must also hear of its end, even though the
        // load failed.
        EXPECT_EQ(seen, (std::vector<UINT>{WM_BEFORECHANGESKINDATA, WM_CHANGESKINDATA, WM_AFTERCHANGESKINDATA}));
        EXPECT_EQ(loads, 0);
        EXPECT_TRUE(skin.Empty);
        EXPECT_FALSE(skin.ChangeSkinDataProcess);
        EXPECT_TRUE(skin.CtrlList.empty());
        EXPECT_EQ(skin.ActivePictureCount(), 0);
    }

    TTempDir dir;
    TForm* form = nullptr;
    TkxSkinData skin{nullptr};
    std::vector<UINT> seen;
    int loads = 0;
};

// The checks are non-fatal, so one run reports every missing part together with the full message.
void ExpectSays(const String& Message, const std::vector<String>& Parts) {
    for (const String& p : Parts) EXPECT_NE(Message.find(p), String::npos) << "\"" << p << "\" not in: " << Message;
}

} // namespace

TEST_F(SkinDataLoadErrors, IniSkinsThatCannotBeLoadedRaiseNamingTheFileAndTheReason) {
    WriteBmp(dir / "outside.bmp", 2, 2, 0);
    std::filesystem::create_directories(dir.Path() + "inner");
    const String ini = dir / "bad.ini";
    // Swaps the file name of additional picture 1. The 8 is the length of "1=a1.bmp"; that text
    // must occur in the minimal skin, because replace throws when find returns npos.
    auto withPicture = [](const String& Name) {
        String text = MinimalSkin();
        return text.replace(text.find("1=a1.bmp"), 8, "1=" + Name);
    };
    String damagedValue = MinimalSkin();
    // Leaves the second of the four numbers empty, which must end in a conversion error. The 20 is
    // the length of the text being replaced.
    damagedValue.replace(damagedValue.find("clientrect=5,5,35,25"), 20, "clientrect=1,,2,3");
    struct Case {
        const char* What;
        String Path;  // the file loaded
        String Text;  // written to Path unless empty
        const std::type_info& Class;
        std::vector<String> Says;
        // In this table it is true where the INI file itself cannot be opened. Once the file has
        // been read, a bad picture or value fails inside the change, and the good skin is already
        // gone.
        bool Kept; // raised before the skin change began
    } cases[] = {
        {"no such file", dir / "nothere.ini", "", typeid(EFOpenError), {dir / "nothere.ini", "No such file"}, true},
        {"a folder", dir / "inner", "", typeid(EFOpenError), {dir / "inner", "Is a directory", "pass its skin's INI file", dir / "inner/skin.ini"}, true},
        {"missing picture", ini, withPicture("gone.bmp"), typeid(EFOpenError),
         {ini, dir / "gone.bmp", "No such file"}, false},
        {"picture above the folder", ini, withPicture("../outside.bmp"), typeid(EFOpenError),
         {ini, "\"../outside.bmp\"", "leads out of the skin's folder"}, false},
        {"absolute picture", ini, withPicture("/etc/passwd"), typeid(EFOpenError),
         {ini, "\"/etc/passwd\"", "leads out of the skin's folder"}, false},
        {"damaged value", ini, damagedValue, typeid(EConvertError), {ini}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The good skin is loaded anew for each case, since the one before may have left the skin
        // empty.
        LoadGoodSkin();
        // The first two cases have no text: their paths must stay a missing file and a folder.
        if (!c.Text.empty()) WriteText(c.Path, c.Text);
        const TFailure f = FailureOf([&] { skin.LoadFromFile(c.Path); });
        ASSERT_NE(f.Class, nullptr) << "no error";
        EXPECT_EQ(f.Class->name(), c.Class.name()) << f.Message;
        ExpectSays(f.Message, c.Says);
        if (c.Kept)
            ExpectKept();
        else
            ExpectCompletedEmpty();
    }
    // A picture file inside the folder that is not a picture names itself.
    LoadGoodSkin();
    WriteText(ini, withPicture("junk.bmp"));
    WriteText(dir / "junk.bmp", "BM this is not a bitmap");
    const TFailure f = FailureOf([&] { skin.LoadFromFile(ini); });
    ASSERT_NE(f.Class, nullptr);
    ExpectSays(f.Message, {ini, dir / "junk.bmp"});
    ExpectCompletedEmpty();
}

TEST_F(SkinDataLoadErrors, CompressedSkinsThatCannotBeLoadedRaiseNamingTheFileAndTheReason) {
    LoadGoodSkin();
    // The damaged files below derive from this sound one, so each differs from a loadable file in
    // a known way.
    skin.SaveToCompressedFile(dir / "good.skn");
    const String good = ReadText(dir / "good.skn");
    ASSERT_GT(good.size(), 100u);
    String flipped = good;
    // Alters 16 bytes in the middle and keeps the header and the length. The file therefore passes
    // the size check and fails when it is decompressed.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i) flipped[i] = char(flipped[i] ^ 0x5A);
    // A sound zlib stream of a layout that ends inside its first picture.
    TkxCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressFile(dir / "good.skn");
    TMemoryStream layout;
    stored.DeCompressToStream(layout);
    TMemoryStream cut;
    // The layout must hold at least 200 bytes for this copy. It is compressed again after the cut,
    // so decompression succeeds and the error arises only when the layout is read.
    cut.WriteBuffer(layout.Memory(), 200);
    TMemoryStream packed;
    CompressStream(cut, packed);
    // Builds the 8-byte header by hand: version 2, then four zero bytes that the memcpy below
    // overwrites with the packed size. The explicit length 4 is needed because the literal
    // contains zero bytes.
    String shortLayout = String("\x02\0\0\0", 4) + String(4, '\0') +
                         String(static_cast<const char*>(packed.Memory()), static_cast<size_t>(packed.Size()));
    const Integer n = static_cast<Integer>(packed.Size());
    std::memcpy(shortLayout.data() + 4, &n, 4);

    // A sound layout that counts five additional pictures and holds one.
    TMemoryStream overCount;
    {
        TMemoryStream l;
        WriteInt32LE(l, 2);
        l.WriteBuffer("\1\1\1\1\1", 5);
        // Announces five pictures, but one bitmap follows. Pictures are numbered from 0, so number
        // 0 is read and the error names "additional picture 1 of the 5 counted".
        WriteInt32LE(l, 5);
        TMemoryStream one;
        MakeBitmap(3, 2, [](Integer, Integer) { return 0u; })->SaveToStream(one);
        l.WriteBuffer(one.Memory(), static_cast<Integer>(one.Size()));
        TMemoryStream z;
        CompressStream(l, z);
        WriteInt32LE(overCount, 2);
        WriteInt32LE(overCount, static_cast<Integer>(z.Size()));
        overCount.WriteBuffer(z.Memory(), static_cast<Integer>(z.Size()));
    }
    const String overCounted(static_cast<const char*>(overCount.Memory()), static_cast<size_t>(overCount.Size()));

    // Header and decompression errors come before the skin change and keep the good skin; the two
    // layout errors come inside it. The text file shows how the version is read: its first bytes
    // "[VER" are 5B 56 45 52, which as a little-endian number is 0x5245565B. The truncated file
    // still announces the full data, which is the good file's size less the 8 header bytes.
    struct Case {
        const char* What;
        String Bytes; // written to the file unless Write is false
        bool Write;
        const std::type_info& Class;
        std::vector<String> Says;
        bool Kept;
    } cases[] = {
        {"no such file", "", false, typeid(EFOpenError), {"No such file"}, true},
        {"empty file", "", true, typeid(EReadError), {"too short for its 8-byte header (0 bytes)"}, true},
        {"text file", "[VERSION]\r\nver=2\r\n", true, typeid(EReadError),
         {"Not a compressed skin: header version " + IntToStr(Int64(0x5245565B))}, true},
        {"version 0", String(8, '\0'), true, typeid(EReadError), {"header version 0 "}, true},
        {"version 4", String("\x04\0\0\0", 4) + good.substr(4), true, typeid(EReadError), {"header version 4 "},
         true},
        {"truncated", good.substr(0, good.size() / 2), true, typeid(EReadError),
         {"cut short: its header gives ", IntToStr(Int64(good.size() - 8)) + " bytes of data"}, true},
        {"corrupted", flipped, true, typeid(EDecompressionError), {"damaged compressed skin", "compression error"}, true},
        {"layout cut short", shortLayout, true, typeid(EReadError), {"damaged compressed skin"}, false},
        {"more pictures counted than held", overCounted, true, typeid(EReadError),
         {"damaged compressed skin", "additional picture 1 of the 5 counted"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        LoadGoodSkin();
        const String path = dir / (String(c.What) + ".skn");
        if (c.Write) WriteText(path, c.Bytes);
        const TFailure f = FailureOf([&] { skin.LoadFromCompressedFile(path); });
        ASSERT_NE(f.Class, nullptr) << "no error";
        EXPECT_EQ(f.Class->name(), c.Class.name()) << f.Message;
        ExpectSays(f.Message, c.Says);
        ExpectSays(f.Message, {path});
        if (c.Kept)
            ExpectKept();
        else
            ExpectCompletedEmpty();
    }
}

TEST_F(SkinDataLoadErrors, ANameThatDiffersFromItsFileInCaseOnlyIsFoundTheExactNameFirst) {
    std::filesystem::create_directories(dir.Path() + "Pics");
    WriteBmp(dir / "Pics/Side.BMP", 3, 3, 0x0000FF);
    // Needs a file system that tells case apart, or this would overwrite a0.bmp. The differing
    // widths, 2 and 8, show which of the two files a name has found.
    WriteBmp(dir / "A0.BMP", 2, 2, 0x00FF00); // beside a0.bmp, 8 x 6
    WriteJpeg(dir / "photo.jpg", 5, 4, 0x808080);
    const String ini = dir / "cased.ini";
    WriteText(ini, "[VERSION]\nver=2\n[PICTURES]\npicture=PICTURE.bmp\nactivepicturescount=5\n0=a0.bmp\n1=A0.BMP\n"
                   "2=pics/side.bmp\n3=a0.BMP\n4=PHOTO.jpg\n"
                   "[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    // Shared by both ways of loading, so the INI loader and the compressed skin are held to the
    // same choice of files.
    auto expectPictures = [](TkxSkinData& d) {
        EXPECT_EQ(d.FPicture->Width(), 40);
        ASSERT_EQ(d.ActivePictureCount(), 5);
        EXPECT_EQ(d.ActivePicture(0)->Width(), 8); // exact
        EXPECT_EQ(d.ActivePicture(1)->Width(), 2); // exact
        EXPECT_EQ(d.ActivePicture(2)->Width(), 3); // folder and file by case
        EXPECT_EQ(PixelRgb(*d.ActivePicture(2), 1, 1), 0x0000FFu);
        EXPECT_EQ(d.ActivePicture(3)->Width(), 2); // two match: "A0.BMP" sorts before "a0.bmp"
        EXPECT_EQ(d.ActivePicture(4)->Width(), 5); // a JPEG by its name
    };
    skin.LoadFromFile(ini);
    expectPictures(skin);
    // The names stay as the skin gives them.
    EXPECT_EQ(skin.FPictureName, "PICTURE.bmp");
    EXPECT_EQ((*skin.FActivePicturesNames)[2], "pics/side.bmp");

    // A compressed skin built from the INI file finds the same files.
    TkxCompressedStoredSkin stored(nullptr);
    stored.LoadFromIniFile(ini);
    TkxSkinData fromStored(nullptr);
    fromStored.LoadCompressedStoredSkin(&stored);
    expectPictures(fromStored);

    // Without a file of any case, the error names the name as given.
    WriteText(ini, "[VERSION]\nver=2\n[PICTURES]\npicture=Pics/Nothing.bmp\n"
                   "[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    const TFailure f = FailureOf([&] { skin.LoadFromFile(ini); });
    ASSERT_NE(f.Class, nullptr);
    ExpectSays(f.Message, {dir / "Pics/Nothing.bmp", "No such file"});
    // The stored skin looks up its pictures while it reads the INI file, so the error comes here
    // and not when the skin is later loaded from it.
    const TFailure g = FailureOf([&] { stored.LoadFromIniFile(ini); });
    ASSERT_NE(g.Class, nullptr);
    ExpectSays(g.Message, {ini, dir / "Pics/Nothing.bmp"});
}
