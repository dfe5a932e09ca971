/*
 * Exercises a stored skin from both ends: the bytes it writes and what a skin data component makes
 * of them. An INI skin or a loaded skin becomes a layout of version, pictures and INI text; the
 * layout is packed with zlib into FCompressedStream, and saving puts eight bytes of header version
 * and length before it. The tests make such bytes through the savers or by hand and read them back
 * through streams, files, forms and ReadCompressedSkinFrame. The header and the layout each have a
 * version number of their own, with different rules. Loads that raise are expected to leave the
 * previous skin in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SkinDataSupportTest.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/kxzlibcompress.h"

using namespace kx;
using namespace kx::skintest;

namespace {

// Reads from the start wherever the stream stands and leaves it at its end. An empty stream skips
// the read, as an empty vector has no buffer to offer.
std::vector<Byte> bytesOf(TStream& S) {
    std::vector<Byte> v(static_cast<size_t>(S.Size()));
    S.SetPosition(0);
    if (!v.empty()) S.ReadBuffer(v.data(), static_cast<Integer>(v.size()));
    return v;
}

// Little-endian value of the four bytes from at on; the caller must make sure they exist, since
// v[] does not check. Widening to uint32_t first lets a top byte of 0x80 or more shift without
// signed overflow, so FF FF FF FF gives -1.
Integer int32At(const std::vector<Byte>& v, size_t at) {
    return static_cast<Integer>(uint32_t{v[at]} | uint32_t{v[at + 1]} << 8 | uint32_t{v[at + 2]} << 16 |
                                uint32_t{v[at + 3]} << 24);
}

// Writes the four bytes as they lie in memory, which on a little-endian machine turns 2 into 02 00
// 00 00, the order the format needs.
void putInt32(TStream& S, Integer V) { S.WriteBuffer(&V, 4); }

// A copy of the packed bytes without the eight-byte header. It outlives a reload or deletion of S,
// and the explicit length keeps zero bytes inside it.
String storedBytes(TkxCompressedStoredSkin& S) {
    return String(static_cast<const char*>(S.FCompressedStream->Memory()),
                  static_cast<size_t>(S.FCompressedStream->Size()));
}

// The skin's description as the writer regenerates it.
String describe(TkxSkinData& D) {
    TMemIniFile ini("");
    D.SaveToCustomIniFile(&ini);
    TStringList lines;
    ini.GetStrings(lines);
    return lines.Text();
}

// The sizes are asserted first so that the loop cannot read outside B. A failed ASSERT leaves only
// this helper, at the first differing pixel, and the calling test goes on.
void expectSamePixels(TBitmap& A, TBitmap& B) {
    ASSERT_EQ(A.Width(), B.Width());
    ASSERT_EQ(A.Height(), B.Height());
    for (Integer y = 0; y < A.Height(); ++y)
        for (Integer x = 0; x < A.Width(); ++x) ASSERT_EQ(PixelRgb(A, x, y), PixelRgb(B, x, y)) << x << "," << y;
}

class CompressedStoredSkin : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        RegisterTestRecords();
        RegisterClasses<TForm, TkxSkinData, TkxCompressedStoredSkin>();
    }
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }
    // Writes to the same skin.ini on each call, so a later call replaces the earlier skin. Tests
    // that name dir / "skin.ini" directly depend on an earlier call.
    String writeSkin(const String& Extra = "") {
        WriteText(dir / "skin.ini", MinimalSkin(Extra));
        WriteMinimalPictures(dir);
        return dir / "skin.ini";
    }
    TTempDir dir;
};

} // namespace

TEST_F(CompressedStoredSkin, WritesTheHeaderVersionTheLengthAndABestLevelZlibStream) {
    TkxCompressedStoredSkin s(nullptr);
    s.LoadFromIniFile(writeSkin());
    ASSERT_FALSE(s.GetEmpty());
    TMemoryStream out;
    out.WriteBuffer("xy", 2); // written at the stream's position
    s.SaveToCompressStream(out);
    std::vector<Byte> b = bytesOf(out);
    Int64 n = s.FCompressedStream->Size();
    // Two bytes already in the stream, eight of header, then the n packed bytes.
    ASSERT_EQ(b.size(), static_cast<size_t>(2 + 8 + n));
    const Byte head[] = {'x', 'y', 0x02, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(b.data(), head, sizeof head), 0);
    // Offset 6 is the two leading bytes plus the four of the version.
    EXPECT_EQ(int32At(b, 6), n);
    // The two zlib header bytes: 0x78 means deflate with a 32 KiB window, and 0xDA carries the
    // flag for the highest compression level.
    EXPECT_EQ(b[10], 0x78);
    EXPECT_EQ(b[11], 0xDA);
    s.SaveToCompressFile(dir / "skin.skn");
    std::vector<Byte> fileBytes;
    {
        TFileStream f(dir / "skin.skn", fmOpenRead);
        fileBytes = bytesOf(f);
    }
    // The file must equal the stream output without the leading "xy".
    EXPECT_EQ(fileBytes, std::vector<Byte>(b.begin() + 2, b.end()));
}

TEST_F(CompressedStoredSkin, AcceptsHeaderVersionsUpToThreeAndRefusesBadHeadersKeepingWhatItHeld) {
    TkxCompressedStoredSkin s(nullptr);
    s.LoadFromIniFile(writeSkin());
    const String held = storedBytes(s);
    enum TOutcome { Accepted, Raises };
    struct Case {
        const char* What;
        Integer Version;
        Integer Length;
        Integer Bytes; // bytes actually following the header
        TOutcome Outcome;
        const char* Says; // part of the message when it raises
    };
    // The header passes when the version is 1 to 3 and the length is neither negative nor larger
    // than what follows. The "text" case has characters where the version belongs, so it is
    // refused by the number they form.
    const Case cases[] = {
        {"version 1", 1, 5, 5, Accepted, ""},
        {"version 2", 2, 5, 5, Accepted, ""},
        {"version 3", 3, 5, 5, Accepted, ""},
        {"version 4", 4, 5, 5, Raises, "header version 4 (this reader knows 1 to 3)"},
        {"version 0", 0, 5, 5, Raises, "header version 0 "},
        {"negative version", -7, 5, 5, Raises, "header version -7 "},
        {"text", 0x73696854, 0x20736920, 5, Raises, "header version 1936287828 "},
        {"negative length", 2, -1, 5, Raises, "negative length (-1)"},
        {"length beyond the end", 2, 6, 5, Raises, "gives 6 bytes of data, 5 follow"},
        {"length 0", 2, 0, 0, Accepted, ""},
        {"extra bytes after the data", 2, 3, 5, Accepted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Accepted cases replace the stored skin, so each case starts from the INI skin again. The
        // next check also proves that packing the same skin twice gives the same bytes, on which
        // the comparisons with held rest.
        s.LoadFromIniFile(dir / "skin.ini");
        ASSERT_EQ(storedBytes(s), held);
        TMemoryStream in;
        putInt32(in, c.Version);
        putInt32(in, c.Length);
        // These letters are no zlib stream. That they are accepted shows that loading checks the
        // header alone and leaves the data packed until it is used.
        for (Integer i = 0; i < c.Bytes; ++i) in.WriteBuffer(&"ABCDE"[i % 5], 1);
        // Reads from position 0, wherever the stream stands.
        if (c.Outcome == Raises) {
            try {
                s.LoadFromCompressStream(in);
                ADD_FAILURE() << "no error";
            } catch (EReadError& e) {
                EXPECT_NE(e.Message().find(c.Says), String::npos) << e.Message();
            }
        } else {
            s.LoadFromCompressStream(in);
        }
        // The length field decides how much is kept: with length 3 and five bytes following, "ABC"
        // is stored and "DE" is ignored.
        if (c.Outcome == Accepted)
            EXPECT_EQ(storedBytes(s), String("ABCDE").substr(0, static_cast<size_t>(c.Length)));
        else
            EXPECT_EQ(storedBytes(s), held);
        EXPECT_EQ(s.GetEmpty(), c.Outcome == Accepted && c.Length == 0);

        // The same through a file.
        s.LoadFromIniFile(dir / "skin.ini");
        in.SaveToFile(dir / "case.skn");
        if (c.Outcome == Raises) {
            try {
                s.LoadFromCompressFile(dir / "case.skn");
                ADD_FAILURE() << "no error";
            } catch (EReadError& e) {
                EXPECT_NE(e.Message().find(c.Says), String::npos) << e.Message();
                // Loading from a file gives the same reason and adds the file's path.
                EXPECT_NE(e.Message().find(dir / "case.skn"), String::npos) << e.Message();
            }
        } else
            s.LoadFromCompressFile(dir / "case.skn");
        EXPECT_EQ(storedBytes(s) == held, c.Outcome != Accepted);
    }
    // A header cut short raises too.
    s.LoadFromIniFile(dir / "skin.ini");
    // The sizes stop before the version, inside the version and inside the length. The message
    // tells how many bytes there were.
    for (Integer size : {0, 3, 7}) {
        TMemoryStream shortHeader;
        shortHeader.WriteBuffer("\x02\x00\x00\x00\x05\x00\x00", size);
        try {
            s.LoadFromCompressStream(shortHeader);
            ADD_FAILURE() << size << " bytes loaded";
        } catch (EReadError& e) {
            EXPECT_NE(e.Message().find("(" + IntToStr(size) + " bytes)"), String::npos) << e.Message();
        }
        EXPECT_EQ(storedBytes(s), held);
    }
}

TEST_F(CompressedStoredSkin, AnEmptySkinWritesNoFileAndAZeroLengthHeader) {
    TkxCompressedStoredSkin s(nullptr);
    EXPECT_TRUE(s.GetEmpty());
    // Only the file saver leaves out an empty skin; the stream saver below still writes a header,
    // so that a reader finds the eight bytes it expects.
    s.SaveToCompressFile(dir / "none.skn");
    EXPECT_FALSE(FileExists(dir / "none.skn"));
    TMemoryStream out;
    s.SaveToCompressStream(out);
    const std::vector<Byte> expected = {2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytesOf(out), expected);
    TMemoryStream layout;
    // An empty skin has no zlib stream, so unpacking must give zero bytes instead of a
    // decompression error.
    s.DeCompressToStream(layout);
    EXPECT_EQ(layout.Size(), 0);
}

TEST_F(CompressedStoredSkin, AnIniSkinBecomesTheLayoutWithBmpImagesAndTheTextAsRead) {
    String text = "[VERSION]\nver=2\nskinname=Jpeg skin\n; a comment the file keeps\n"
                  "[PICTURES]\npicture=main.jpg\nmask=\ninactivepicture=\nactivepicturescount=1\n0=a0.bmp\n"
                  "[CURSORS]\ncount=0\n[FORMINFO]\nbuttonsoffset=1\n[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n";
    WriteText(dir / "skin.ini", text);
    WriteJpeg(dir / "main.jpg", 33, 21, 0x808080);
    WriteBmp(dir / "a0.bmp", 8, 6, 0xFF0000);
    TkxCompressedStoredSkin s(nullptr);
    s.LoadFromIniFile(dir / "skin.ini");
    TMemoryStream layout;
    s.DeCompressToStream(layout);
    std::vector<Byte> b = bytesOf(layout);
    // Walks through the layout: version, five main pictures with a flag byte each, the count of
    // additional pictures, those pictures without flags, then the text up to the end.
    size_t at = 0;
    // int32At does not check its range; 60 bytes cover the version, the first flag and the BMP
    // header fields read below.
    ASSERT_GE(b.size(), 60u);
    EXPECT_EQ(int32At(b, at), 2);
    at += 4;
    EXPECT_EQ(b[at++], 0); // main picture follows
    ASSERT_EQ(b[at], 'B');
    ASSERT_EQ(b[at + 1], 'M');
    // In a BMP file the width is at offset 18 and the height at 22. The height is negative when
    // the rows are stored from the top down, hence the abs.
    EXPECT_EQ(int32At(b, at + 18), 33);
    EXPECT_EQ(std::abs(int32At(b, at + 22)), 21);
    // Offset 2 of a BMP holds its file size, which leads to the byte after the picture.
    at += static_cast<size_t>(int32At(b, at + 2));
    // A flag of 1 stands for an empty picture, with no picture bytes after it.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[at++], 1) << "empty picture " << i;
    EXPECT_EQ(int32At(b, at), 1);
    at += 4;
    ASSERT_EQ(b[at], 'B');
    EXPECT_EQ(int32At(b, at + 18), 8);
    at += static_cast<size_t>(int32At(b, at + 2));
    String rest(b.begin() + static_cast<std::ptrdiff_t>(at), b.end());
    String crlf;
    // Only the line ends change, from LF to CR LF. The comment line must survive, which it would
    // not if the text were written anew from the records.
    for (char c : text) crlf += c == '\n' ? String("\r\n") : String(1, c);
    EXPECT_EQ(rest, crlf);

    // And the skin data reads the JPEG picture back as a bitmap of its size.
    TkxSkinData d(nullptr);
    d.LoadCompressedStoredSkin(&s);
    EXPECT_EQ(d.SkinName, "Jpeg skin");
    EXPECT_EQ(d.FPicture->Width(), 33);
    EXPECT_EQ(d.FPicture->Height(), 21);
    EXPECT_TRUE(d.FMask->Empty());
}

TEST_F(CompressedStoredSkin, IniTextIsAnsiWhenItFitsAndUtf8WithAMarkOtherwise) {
    struct Case {
        const char* Name;
        const char* Encoded; // how the name appears in the stored text
        bool Bom;
    };
    // The first name fits the ANSI code page, so its last letter is the single byte E9. The
    // capital omega does not, so the text is stored as UTF-8 behind a byte order mark.
    const Case cases[] = {{"Caf\xC3\xA9", "Caf\xE9", false}, {"\xCE\xA9mega", "\xCE\xA9mega", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxSkinData source(nullptr);
        source.LoadFromFile(writeSkin());
        source.SkinName = c.Name;
        // Path 0 packs the loaded skin directly and path 1 goes through a saved INI file; both
        // must choose the same encoding.
        for (int path = 0; path < 2; ++path) {
            TkxCompressedStoredSkin s(nullptr);
            if (path == 0) {
                s.LoadFromSkinData(&source);
            } else {
                source.SaveToFile(dir / "named.ini");
                s.LoadFromIniFile(dir / "named.ini");
            }
            TMemoryStream layout;
            s.DeCompressToStream(layout);
            std::vector<Byte> b = bytesOf(layout);
            String all(b.begin(), b.end());
            size_t text = all.find("[VERSION]");
            ASSERT_NE(text, String::npos);
            // The mark has to stand directly before the first section. The test for 3 keeps text -
            // 3 from wrapping around, as size_t is unsigned.
            EXPECT_EQ(text >= 3 && all.compare(text - 3, 3, "\xEF\xBB\xBF") == 0, c.Bom);
            EXPECT_NE(all.find(String("skinname=") + c.Encoded, text), String::npos);
            TkxSkinData back(nullptr);
            back.LoadCompressedStoredSkin(&s);
            // SkinName is UTF-8 again after loading, whichever way it was stored.
            EXPECT_EQ(back.SkinName, c.Name);
        }
    }
}

TEST_F(CompressedStoredSkin, AFileThatIsNotASkinOrCannotBeBuiltLeavesTheStoredSkinAsItWas) {
    TkxCompressedStoredSkin s(nullptr);
    s.LoadFromIniFile(writeSkin());
    const String held = storedBytes(s);
    WriteText(dir / "plain.ini", "[VERSION]\nver=2\n[PICTURES]\npicture=picture.bmp\n");
    // An INI file that is not taken for a skin is passed over without an exception, while the
    // missing picture below raises. Both must keep the held bytes.
    s.LoadFromIniFile(dir / "plain.ini");
    EXPECT_EQ(storedBytes(s), held);
    // The position found in one result of MinimalSkin() is used in another, which works because
    // both calls return the same text; 11 is the length of "picture.bmp".
    WriteText(dir / "missing.ini", MinimalSkin().replace(MinimalSkin().find("picture.bmp"), 11, "nothere.bmp"));
    EXPECT_THROW(s.LoadFromIniFile(dir / "missing.ini"), Exception);
    EXPECT_EQ(storedBytes(s), held);
    EXPECT_THROW(s.LoadFromCompressFile(dir / "nothere.skn"), EFOpenError);
    EXPECT_EQ(storedBytes(s), held);
}

TEST_F(CompressedStoredSkin, TheDecompressedVersionDecidesWhichMainPicturesAreRead) {
    // Picture sizes tell the pictures apart: main 2, inactive 3, mask 4, roll-up 5, roll-up mask 6.
    struct Case {
        Integer Version;
        std::vector<int> Carried; // sizes in stream order
    };
    // Version 1 has no inactive picture and version 3 no roll-up pictures. A picture the version
    // leaves out has no flag byte either, so the reader must go by the version to stay in step
    // with the stream.
    const Case cases[] = {{1, {2, 4, 5, 6}}, {2, {2, 3, 4, 5, 6}}, {3, {2, 3, 4}}, {4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        TMemoryStream layout;
        putInt32(layout, c.Version);
        for (int size : c.Carried) {
            // Flag 0: a picture follows.
            layout.WriteBuffer("\0", 1);
            MakeBitmap(size, size, [](Integer, Integer) { return 0x123456u; })->SaveToStream(layout);
        }
        putInt32(layout, 1);
        // The colour encodes the position, so pixel (3, 5) is 3 * 16 + 5 = 0x35. Swapped axes
        // would give 0x53.
        MakeBitmap(7, 7, [](Integer x, Integer y) { return static_cast<uint32_t>(x * 16 + y); })->SaveToStream(layout);
        String text = MinimalSkin();
        layout.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
        TkxCompressedStoredSkin s(nullptr);
        // Packed straight into the component's stream, without the eight-byte header, which
        // belongs only to the saved form.
        CompressStream(layout, *s.FCompressedStream);

        TkxSkinData d(nullptr);
        Integer loads = 0;
        d.OnLoadData = [&](TObject*) { ++loads; };
        d.LoadCompressedStoredSkin(&s);
        // A picture the version does not carry must stay at width 0, so a picture read into the
        // wrong place shows up by its size.
        auto has = [&](int size) { return std::find(c.Carried.begin(), c.Carried.end(), size) != c.Carried.end(); };
        EXPECT_EQ(d.FPicture->Width(), has(2) ? 2 : 0);
        EXPECT_EQ(d.FInActivePicture->Width(), has(3) ? 3 : 0);
        EXPECT_EQ(d.FMask->Width(), has(4) ? 4 : 0);
        EXPECT_EQ(d.FRollUpPicture->Width(), has(5) ? 5 : 0);
        EXPECT_EQ(d.FRollUpMask->Width(), has(6) ? 6 : 0);
        if (c.Version <= 3) {
            EXPECT_FALSE(d.Empty);
            EXPECT_EQ(loads, 1);
            ASSERT_EQ(d.ActivePictureCount(), 1);
            EXPECT_EQ(PixelRgb(*d.FActivePictures[0], 3, 5), 0x35u);
            EXPECT_EQ(d.SkinName, "Test skin");
            EXPECT_GE(d.GetControlIndex("button"), 0);
        } else {
            // An unknown layout version is passed over without an exception or OnLoadData, unlike
            // an unknown header version, which raises.
            EXPECT_TRUE(d.Empty);
            EXPECT_EQ(loads, 0);
            EXPECT_EQ(d.ActivePictureCount(), 0);
            EXPECT_TRUE(d.CtrlList.empty());
        }
    }
}

TEST_F(CompressedStoredSkin, ASavedSkinLoadsBackToEqualRecordsAndPictures) {
    TkxSkinData a(nullptr);
    a.LoadFromFile(writeSkin());
    a.SaveToCompressedFile(dir / "out.skn");
    ASSERT_TRUE(FileExists(dir / "out.skn"));
    TkxSkinData b(nullptr);
    b.LoadFromCompressedFile(dir / "out.skn");
    EXPECT_FALSE(b.Empty);
    // Both texts are made from the loaded records, so a value lost or changed on the way shows up
    // as a difference.
    EXPECT_EQ(describe(b), describe(a));
    expectSamePixels(*a.FPicture, *b.FPicture);
    EXPECT_TRUE(b.FInActivePicture->Empty()); // written with the empty flag
    ASSERT_EQ(b.ActivePictureCount(), a.ActivePictureCount());
    for (Integer i = 0; i < a.ActivePictureCount(); ++i) expectSamePixels(*a.FActivePictures[i], *b.FActivePictures[i]);
    EXPECT_EQ(b.CtrlList.size(), a.CtrlList.size());
    EXPECT_EQ(b.ObjectList.size(), a.ObjectList.size());
}

TEST_F(CompressedStoredSkin, UnreadableCompressedFilesChangeNothing) {
    TkxSkinData d(nullptr);
    d.LoadFromFile(writeSkin());
    Integer loads = 0;
    // Attached after the first load, so any count above 0 means that one of the bad inputs was
    // applied.
    d.OnLoadData = [&](TObject*) { ++loads; };
    TkxCompressedStoredSkin good(nullptr);
    good.LoadFromIniFile(dir / "skin.ini");

    // Header version 4.
    TFileStream* f = new TFileStream(dir / "v4.skn", fmCreate);
    // The length and the data that follow are sound, so the version alone can cause the refusal.
    putInt32(*f, 4);
    putInt32(*f, static_cast<Integer>(good.FCompressedStream->Size()));
    good.FCompressedStream->SaveToStream(*f);
    // Closes the file, so that its bytes are written out before it is loaded.
    delete f;
    try {
        d.LoadFromCompressedFile(dir / "v4.skn");
        ADD_FAILURE() << "no error";
    } catch (EReadError& e) {
        EXPECT_NE(e.Message().find(dir / "v4.skn"), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("header version 4"), String::npos) << e.Message();
    }
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(d.Empty);
    EXPECT_EQ(d.SkinName, "Test skin");

    // A zlib stream cut short raises and the current skin stays.
    TkxCompressedStoredSkin cut(nullptr);
    // Writing to the component's stream bypasses the header and its length check, so the cut is
    // met by the decompressor itself.
    cut.FCompressedStream->WriteBuffer(good.FCompressedStream->Memory(),
                                       static_cast<Integer>(good.FCompressedStream->Size() / 2));
    EXPECT_THROW(d.LoadCompressedStoredSkin(&cut), EDecompressionError);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(d.Empty);
    EXPECT_EQ(d.SkinName, "Test skin");

    // A layout whose picture is cut short inside a sound zlib stream raises too.
    TMemoryStream layout;
    putInt32(layout, 2);
    layout.WriteBuffer("\0", 1);
    TMemoryStream bmp;
    MakeBitmap(20, 20, [](Integer, Integer) { return 0u; })->SaveToStream(bmp);
    // The last 10 bytes of the BMP are pixel data. Its header is whole and still promises all 20
    // rows, so the picture reader is the one that runs out of bytes.
    layout.WriteBuffer(bmp.Memory(), static_cast<Integer>(bmp.Size() - 10));
    TkxCompressedStoredSkin shortPicture(nullptr);
    CompressStream(layout, *shortPicture.FCompressedStream);
    EXPECT_THROW(d.LoadCompressedStoredSkin(&shortPicture), Exception);
    EXPECT_EQ(loads, 0);

    // A count of additional pictures that the bytes left cannot hold.
    TMemoryStream counted;
    putInt32(counted, 3);
    // Layout version 3 has three main pictures, here all empty, so the count comes right after
    // these flags. The million pictures it promises are followed by nothing but the INI text.
    for (int i = 0; i < 3; ++i) counted.WriteBuffer("\1", 1);
    putInt32(counted, 1000000);
    String text = MinimalSkin();
    counted.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
    TkxCompressedStoredSkin tooMany(nullptr);
    CompressStream(counted, *tooMany.FCompressedStream);
    EXPECT_THROW(d.LoadCompressedStoredSkin(&tooMany), Exception);
    EXPECT_EQ(loads, 0);
}

TEST_F(CompressedStoredSkin, AnEmptyAdditionalPictureKeepsTheLaterPicturesAtTheirIndexes) {
    TkxSkinData a(nullptr);
    a.LoadFromFile(writeSkin());
    // Pictures and names are matched by index, so the empty picture and its name both go in at
    // position 0.
    a.FActivePictures.insert(a.FActivePictures.begin(), std::make_unique<TBitmap>());
    a.FActivePicturesNames->Insert(0, "gone.bmp");
    TkxCompressedStoredSkin s(nullptr);
    s.LoadFromSkinData(&a);
    TkxSkinData b(nullptr);
    b.LoadCompressedStoredSkin(&s);
    // The inserted picture and the two of the minimal skin.
    ASSERT_EQ(b.ActivePictureCount(), 3);
    EXPECT_EQ(b.FActivePicturesNames->Strings(0), "gone.bmp");
    // If the empty picture were skipped, these two would move to indexes 0 and 1 and no longer
    // match their names.
    expectSamePixels(*a.FActivePictures[1], *b.FActivePictures[1]);
    expectSamePixels(*a.FActivePictures[2], *b.FActivePictures[2]);
}

TEST_F(CompressedStoredSkin, AFormFileCarriesTheZlibStreamAndTheLinkAppliesItWhenRead) {
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        auto* form = new TForm(Application());
        form->SetName("SkinForm");
        auto* stored = new TkxCompressedStoredSkin(form);
        stored->SetName("Stored1");
        stored->LoadFromIniFile(writeSkin());
        stored->SetDescription("a skin");
        auto* data = new TkxSkinData(form);
        data->SetName("SkinData1");
        data->SetCompressedStoredSkin(stored); // applied at once outside the designer
        EXPECT_EQ(data->SkinName, "Test skin");
        // Copied before the form is deleted, as the stored skin goes with it.
        const String held = storedBytes(*stored);

        TMemoryStream binary;
        String text;
        if (asText) text = ComponentToText(form);
        else WriteComponent(binary, form);
        delete form;

        auto* copy = new TForm(Application());
        if (asText) {
            EXPECT_NE(text.find("CompressedData = {"), String::npos) << text;
            TextToComponent(text, copy);
        } else {
            binary.SetPosition(0);
            ReadComponent(binary, copy);
        }
        auto* stored2 = dynamic_cast<TkxCompressedStoredSkin*>(copy->FindComponent("Stored1"));
        auto* data2 = dynamic_cast<TkxSkinData*>(copy->FindComponent("SkinData1"));
        ASSERT_TRUE(stored2 && data2);
        // The packed bytes pass through the form file unchanged, neither unpacked nor packed
        // again.
        EXPECT_EQ(storedBytes(*stored2), held);
        EXPECT_EQ(stored2->Description(), "a skin");
        // The link must lead to the component in the copy, the first one being deleted.
        EXPECT_EQ(data2->CompressedStoredSkin(), stored2);
        EXPECT_FALSE(data2->Empty);
        EXPECT_EQ(data2->SkinName, "Test skin");
        delete copy;
    }
}

TEST_F(CompressedStoredSkin, FreeingTheStoredSkinDropsTheLinkAlsoAcrossOwners) {
    // The stored skin belongs to other and d has no owner. No common owner can pass on the
    // deletion, so the link itself must bring the news to d.
    TComponent other(nullptr);
    auto* stored = new TkxCompressedStoredSkin(&other);
    TkxSkinData d(nullptr);
    d.SetCompressedStoredSkin(stored); // empty: nothing is applied
    EXPECT_TRUE(d.Empty);
    EXPECT_EQ(d.CompressedStoredSkin(), stored);
    delete stored;
    EXPECT_EQ(d.CompressedStoredSkin(), nullptr);
}

TEST_F(CompressedStoredSkin, FileNameSettersLoadOnlyInTheDesigner) {
    String ini = writeSkin();
    TkxCompressedStoredSkin s(nullptr);
    // Outside the designer the path is kept in full and nothing is loaded. In the designer the
    // same call loads the file and then keeps the bare name.
    s.SetFileName(ini);
    EXPECT_EQ(s.FileName(), ini);
    EXPECT_TRUE(s.GetEmpty());
    s.SetDesigning(true);
    s.SetFileName(ini);
    EXPECT_EQ(s.FileName(), "skin.ini");
    EXPECT_FALSE(s.GetEmpty());
    s.SaveToCompressFile(dir / "skin.skn");
    TkxCompressedStoredSkin t(nullptr);
    t.SetDesigning(true);
    t.SetCompressedFileName(dir / "skin.skn");
    EXPECT_EQ(t.CompressedFileName(), "skin.skn");
    // Loading a saved file takes off the header and keeps the packed bytes as they are, so both
    // components hold the same stream.
    EXPECT_EQ(storedBytes(t), storedBytes(s));
}

TEST_F(CompressedStoredSkin, TheFrameIsReadFromTheBytesAsALoadReadsIt) {
    TkxSkinData a(nullptr);
    a.LoadFromFile(writeSkin());
    a.SaveToCompressedFile(dir / "out.skn");
    TMemoryStream file;
    file.LoadFromFile(dir / "out.skn");
    const std::vector<Byte> skn = bytesOf(file);
    TkxSkinData loaded(nullptr);
    loaded.LoadFromCompressedFile(dir / "out.skn");
    ASSERT_GT(loaded.FPicture->Width(), 0);
    Integer width = 0;
    TRect client;
    // Takes the whole file, header included, and yields only the width of the form picture and the
    // client rectangle, without building a skin.
    ASSERT_TRUE(ReadCompressedSkinFrame(skn, width, client));
    EXPECT_EQ(width, loaded.FPicture->Width());
    EXPECT_EQ(client, loaded.ClRect);
    // Fixed numbers, so that the check fails even if both readers were wrong in the same way.
    EXPECT_EQ(client, TRect(5, 5, 35, 25));

    // Without a form picture there is no frame to tell; an empty skin has none either.
    TkxSkinData bare(nullptr);
    bare.LoadFromFile(writeSkin());
    // Empties the form picture, so the skin is saved with the empty flag in its place. The client
    // rectangle alone is not enough for a frame.
    bare.FPicture->Assign(nullptr);
    bare.SaveToCompressedFile(dir / "bare.skn");
    TMemoryStream bareFile;
    bareFile.LoadFromFile(dir / "bare.skn");
    EXPECT_FALSE(ReadCompressedSkinFrame(bytesOf(bareFile), width, client));
    const Byte emptySkin[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(ReadCompressedSkinFrame(emptySkin, width, client));

    // Bytes cut short or damaged raise, as loading them does.
    for (size_t keep : {size_t{4}, size_t{12}, skn.size() / 2, skn.size() - 1}) {
        SCOPED_TRACE(keep);
        const std::vector<Byte> cut(skn.begin(), skn.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_THROW(ReadCompressedSkinFrame(cut, width, client), Exception);
    }
}

// A .skn file around Layout: the 8-byte header, then Layout packed.
std::vector<Byte> sknAround(const std::vector<Byte>& Layout) {
    TBytesStream plain{TBytes(Layout.begin(), Layout.end())};
    TMemoryStream packed;
    // Packed into a stream of its own first, because the header states the packed size before the
    // data.
    CompressStream(plain, packed);
    TMemoryStream file;
    putInt32(file, 2);
    putInt32(file, Integer(packed.Size()));
    file.WriteBuffer(packed.Memory(), Integer(packed.Size()));
    return bytesOf(file);
}

TEST_F(CompressedStoredSkin, TheFrameOfDamagedBytesIsAClearFailure) {
    Integer width = 0;
    TRect client;
    // Packed bytes damaged anywhere: zlib's checks or the layout's raise.
    TkxSkinData a(nullptr);
    a.LoadFromFile(writeSkin());
    a.SaveToCompressedFile(dir / "good.skn");
    TMemoryStream file;
    file.LoadFromFile(dir / "good.skn");
    const std::vector<Byte> skn = bytesOf(file);
    ASSERT_TRUE(ReadCompressedSkinFrame(skn, width, client));
    // Offsets 8 and 9 are the two zlib header bytes, just after the file's own header. The last
    // byte belongs to the zlib checksum, and the other offsets fall in between.
    for (size_t at : {size_t{8}, size_t{9}, skn.size() / 3, skn.size() / 2, skn.size() - 6, skn.size() - 1}) {
        SCOPED_TRACE(at);
        std::vector<Byte> bad = skn;
        // XOR with a value other than zero is sure to change the byte: 0x78 at offset 8 becomes
        // 0x22, which no longer names the deflate method.
        bad[at] ^= 0x5A;
        EXPECT_THROW(ReadCompressedSkinFrame(bad, width, client), Exception);
    }

    // Sound zlib around a layout that does not hold what it says.
    auto withText = [](std::vector<Byte> v, const char* text) {
        v.insert(v.end(), text, text + std::strlen(text));
        return v;
    };
    const char* ini = "[FORMINFO]\nclientrect=5,5,35,25\n";
    // Each layout stops at a later point of the format. In the short BMP the header gives a size
    // of 0x40, or 64 bytes, but only 16 are there. In the last case three empty flags are followed
    // by the count E8 03 00 00, which is 1000, and then only text.
    struct Case {
        const char* what;
        std::vector<Byte> layout;
    } raising[] = {
        {"cut in the version", {3, 0}},
        {"cut before a flag", {3, 0, 0, 0}},
        {"a picture flagged but absent", {3, 0, 0, 0, 0}},
        {"a picture that is no BMP", withText({3, 0, 0, 0, 0}, "PK\3\4 this is no picture at all, not even close")},
        {"a BMP header cut short", {3, 0, 0, 0, 0, 'B', 'M', 0x40, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0}},
        {"more additional pictures counted than follow", withText({3, 0, 0, 0, 1, 1, 1, 0xE8, 0x03, 0, 0}, ini)},
    };
    for (const Case& c : raising) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ReadCompressedSkinFrame(sknAround(c.layout), width, client), Exception);
    }
    // No form picture, a negative count or a layout version no writer made:
    // no frame to tell, and no error.
    for (const std::vector<Byte>& layout : {withText({3, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}, ini),
                                            withText({3, 0, 0, 0, 1, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF}, ini),
                                            std::vector<Byte>{9, 0, 0, 0, 0, 'B', 'M'}})
        EXPECT_FALSE(ReadCompressedSkinFrame(sknAround(layout), width, client));
}
