/*
 * Checks packing files into a zip archive and unpacking one into a folder, through the two
 * components and through the lower-level call with its option record. The tests work on real files
 * in a temporary folder. Archives that the packer would not produce, such as ones with entry names
 * leading out of the folder, are written directly with libzip, and packed ones are listed with it
 * too, so neither side is checked only against the other. Failures are expected as exceptions that
 * leave nothing half done on disk.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "SkinDataSupportTest.h"
#include "skindata/kxSkinUnZip.h"
#include "skindata/kxSkinZip.h"

using namespace kx;
using namespace kx::skintest;

namespace {

// An archive written straight with libzip, entries as given.
void writeArchive(const String& Path, const std::vector<std::pair<String, String>>& Entries) {
    int err = 0;
    zip_t* za = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : Entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only when the
        // archive is closed, so Entries has to stay alive until then.
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(za), 0);
}

// Names come in archive order. An archive that cannot be opened gives an empty list, which then
// fails the comparison in the test.
std::vector<String> entryNames(const String& Path) {
    std::vector<String> names;
    int err = 0;
    zip_t* za = zip_open(Path.c_str(), ZIP_RDONLY, &err);
    if (!za) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    // The names belong to the archive, so they are copied into Strings before it is let go.
    // Discarding closes it without writing.
    zip_discard(za);
    return names;
}

// Counts at every depth and leaves folders out, so an empty folder made on the way does not
// matter.
size_t fileCount(const String& Dir) {
    size_t n = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(Dir))
        if (!e.is_directory()) ++n;
    return n;
}

} // namespace

TEST(SkinZip, PacksFilesWithoutTheirFoldersAndUnpacksThemIntoAFolder) {
    TTempDir dir;
    std::filesystem::create_directories(dir / "skin/pics");
    WriteText(dir / "skin/skin.ini", "[VERSION]\r\nver=2\r\n");
    String picture(70000, '\0');
    // The pattern repeats after 256 bytes and holds every byte value, among them NUL, CR and LF,
    // so any treatment of the data as text would show.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
    WriteText(dir / "skin/pics/picture.bmp", picture);
    TStringList files;
    files.Add(dir / "skin/skin.ini");
    files.Add(dir / "skin/pics/picture.bmp");
    TkxSkinZip zip(nullptr);
    zip.ZipFiles(dir / "skin.zip", &files);
    EXPECT_EQ(entryNames(dir / "skin.zip"), (std::vector<String>{"skin.ini", "picture.bmp"}));

    TkxSkinUnZip unzip(nullptr);
    // An existing file is replaced, a missing folder is made.
    std::filesystem::create_directories(dir / "out");
    WriteText(dir / "out/skin.ini", "old");
    unzip.UnZipToDir(dir / "skin.zip", dir / "out/new");
    unzip.UnZipToDir(dir / "skin.zip", dir / "out");
    EXPECT_EQ(ReadText(dir / "out/skin.ini"), "[VERSION]\r\nver=2\r\n");
    EXPECT_EQ(ReadText(dir / "out/picture.bmp"), picture);
    EXPECT_EQ(ReadText(dir / "out/new/picture.bmp"), picture);

    // Packing again into the archive replaces entries of the same name.
    WriteText(dir / "skin/skin.ini", "changed");
    TStringList one;
    one.Add(dir / "skin/skin.ini");
    zip.ZipFiles(dir / "skin.zip", &one);
    // The second list held only skin.ini, so picture.bmp must stay, and the replaced entry must
    // not appear twice.
    EXPECT_EQ(entryNames(dir / "skin.zip"), (std::vector<String>{"skin.ini", "picture.bmp"}));
    unzip.UnZipToDir(dir / "skin.zip", dir / "out");
    EXPECT_EQ(ReadText(dir / "out/skin.ini"), "changed");
}

TEST(SkinZip, NothingToPackDoesNothingAndAFailureIsReportedWithoutWritingTheArchive) {
    TTempDir dir;
    WriteText(dir / "a.ini", "a");
    TkxSkinZip zip(nullptr);
    TStringList none;
    zip.ZipFiles(dir / "empty.zip", &none);
    EXPECT_FALSE(FileExists(dir / "empty.zip"));
    TStringList files;
    files.Add(dir / "a.ini");
    // The list is not empty here, so it is the missing archive name alone that makes the call do
    // nothing.
    zip.ZipFiles("", &files);
    zip.ZipFiles(dir / "null.zip", nullptr);
    EXPECT_FALSE(FileExists(dir / "null.zip"));

    struct Case {
        const char* What;
        std::vector<String> Names;
    };
    std::filesystem::create_directories(dir / "sub");
    WriteText(dir / "sub/a.ini", "other a");
    // The missing file comes after a good one, so a packer that writes as it goes would leave an
    // archive behind. The two a.ini files clash because folders are dropped and both would become
    // the entry "a.ini".
    const Case cases[] = {
        {"a missing file", {dir / "a.ini", dir / "missing.bmp"}},
        {"a folder", {dir / "sub"}},
        {"two files of one name", {dir / "a.ini", dir / "sub/a.ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TStringList list;
        for (const String& n : c.Names) list.Add(n);
        EXPECT_THROW(zip.ZipFiles(dir / "bad.zip", &list), EkxSkinZipError);
        EXPECT_FALSE(FileExists(dir / "bad.zip"));
    }
}

TEST(SkinZip, EntriesThatWouldLeaveTheFolderAreRefusedBeforeAnythingIsWritten) {
    // Both kinds of slash, absolute paths and drive letters count, also where the ".." comes after
    // an ordinary component.
    const char* const badNames[] = {"../evil.txt", "sub/../../evil.txt", "/tmp/evil.txt", "..\\evil.txt",
                                    "sub\\..\\..\\evil.txt", "C:/evil.txt"};
    for (const char* bad : badNames) {
        SCOPED_TRACE(bad);
        TTempDir dir;
        std::filesystem::create_directories(dir / "out");
        // The harmless entry stands first: it would already be on disk if names were checked one
        // by one during unpacking.
        writeArchive(dir / "bad.zip", {{"good.txt", "good"}, {bad, "evil"}});
        TkxSkinUnZip unzip(nullptr);
        try {
            unzip.UnZipToDir(dir / "bad.zip", dir / "out");
            ADD_FAILURE() << "no error";
        } catch (const EkxSkinUnZipError& e) {
            EXPECT_NE(e.Message().find(bad), String::npos) << e.Message();
        }
        // Counted from the parent of "out", because "../evil.txt" would land there.
        EXPECT_EQ(fileCount(dir.Path()), 1u); // only the archive
    }
    // A ".." inside a name that is not a whole component is an ordinary name.
    TTempDir dir;
    writeArchive(dir / "ok.zip", {{"a..b/c..txt", "fine"}});
    TkxSkinUnZip(nullptr).UnZipToDir(dir / "ok.zip", dir / "out");
    EXPECT_EQ(ReadText(dir / "out/a..b/c..txt"), "fine");
}

TEST(SkinZip, UnpackingNeverFollowsALinkOutOfTheFolder) {
    TTempDir dir;
    std::filesystem::create_directories(dir / "out");
    std::filesystem::create_directories(dir / "elsewhere");
    WriteText(dir / "elsewhere/skin.ini", "precious");
    // Two kinds of link are set up: one at the place of the file itself, which is replaced by a
    // real file, and one for a folder on the way, which makes unpacking fail.
    std::filesystem::create_symlink(dir / "elsewhere/skin.ini", dir / "out/skin.ini");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "out/pics");
    TkxSkinUnZip unzip(nullptr);

    writeArchive(dir / "a.zip", {{"skin.ini", "new"}});
    unzip.UnZipToDir(dir / "a.zip", dir / "out");
    EXPECT_EQ(ReadText(dir / "elsewhere/skin.ini"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "out/skin.ini"));
    EXPECT_EQ(ReadText(dir / "out/skin.ini"), "new");

    writeArchive(dir / "b.zip", {{"pics/skin.ini", "through the link"}});
    EXPECT_THROW(unzip.UnZipToDir(dir / "b.zip", dir / "out"), EkxSkinUnZipError);
    EXPECT_EQ(ReadText(dir / "elsewhere/skin.ini"), "precious");
}

TEST(SkinZip, AMissingOrDamagedArchiveIsReported) {
    TTempDir dir;
    TkxSkinUnZip unzip(nullptr);
    EXPECT_THROW(unzip.UnZipToDir(dir / "none.zip", dir / "out"), EkxSkinUnZipError);
    // Starts with the signature of a zip entry, so looking at the first bytes alone would not be
    // enough to reject it.
    WriteText(dir / "junk.zip", "PK\x03\x04 this is not an archive");
    EXPECT_THROW(unzip.UnZipToDir(dir / "junk.zip", dir / "out"), EkxSkinUnZipError);
    EXPECT_FALSE(DirectoryExists(dir / "out"));
}

TEST(SkinZip, TheLayerHonoursTheOverwriteOptions) {
    TTempDir dir;
    writeArchive(dir / "a.zip", {{"x.txt", "from archive"}});
    struct Case {
        const char* What;
        int Prompt;
        int Overwrite;
        int Answer; // of the Replace callback
        const char* Expected;
    };
    // Static, so that the callback can read it without capturing anything.
    static int answer = 0;
    // The rows that do not ask carry the answer opposite to their result, which shows that the
    // callback has no say there.
    const Case cases[] = {
        {"asked and answered yes", 1, 0, 1, "from archive"},
        {"asked and answered no", 1, 0, 0, "kept"},
        {"not asked, not allowed", 0, 0, 1, "kept"},
        {"overwrite without asking", 0, 1, 0, "from archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Put back for each case, as an earlier one may have replaced it.
        WriteText(dir / "x.txt", "kept");
        TDCL opt;
        // The options hold plain pointers into these strings, so both must live until the call
        // returns.
        String zipName = dir / "a.zip", target = dir.Path();
        opt.lpszZipFN = zipName.data();
        opt.lpszExtractDir = target.data();
        opt.PromptToOverwrite = c.Prompt;
        opt.nOFlag = c.Overwrite;
        TUserFunctions u;
        answer = c.Answer;
        u.Replace = [](char*) { return answer; };
        // Keeping the existing file is a normal outcome and not an error.
        EXPECT_EQ(Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &opt, &u), PK_OK);
        EXPECT_EQ(ReadText(dir / "x.txt"), c.Expected);
    }
    // Listing or testing instead of extracting is not offered.
    TDCL opt;
    String zipName = dir / "a.zip";
    opt.lpszZipFN = zipName.data();
    opt.nTFlag = 1;
    String reason;
    EXPECT_EQ(Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &opt, nullptr, &reason), PK_PARAM);
    EXPECT_FALSE(reason.empty());
}
