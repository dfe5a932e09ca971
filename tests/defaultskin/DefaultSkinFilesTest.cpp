// The generator's output: the same bytes on every run, the INI folder and the
// compressed skin describing one skin, and the embedded skin being that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "DefaultSkinTestSupport.h"
#include "skindata/DefaultSkin.h"
#include "tools/skingen/DefaultSkinBuilder.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// File name (relative) -> bytes of every file under Dir.
std::map<std::string, std::string> FilesUnder(const fs::path& Dir) {
    // Keys are paths relative to Dir, so the trees of two different folders can be matched name by
    // name, and the sorted map removes the directory iterator's unspecified order.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(Dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), Dir).string()] = FileBytes(e.path());
    return files;
}

TEST(DefaultSkinFiles, GeneratorWritesTheSameBytesEveryRun) {
    TTempDir a, b;
    skingen::WriteDefaultSkin(a.Path().string());
    skingen::WriteDefaultSkin(b.Path().string());
    const auto first = FilesUnder(a.Path()), second = FilesUnder(b.Path());
    ASSERT_TRUE(first.count("default.skn"));
    ASSERT_TRUE(first.count("default/skin.ini"));
    // Guards the loops below, which would pass without checking much if the generator wrote next
    // to nothing.
    ASSERT_GT(first.size(), 20u);
    // Equal counts, together with each name of the first run being found in the second, mean that
    // neither run wrote a file the other lacks.
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(second.count(name));
        // Compared inside EXPECT_TRUE, so that a mismatch does not print whole binary files; the
        // trace names the file.
        EXPECT_TRUE(bytes == second.at(name));
    }
    // The build's own run wrote the same files, and they are what the library embeds.
    const auto built = FilesUnder(fs::path(KX_DEFAULT_SKIN_SKN).parent_path());
    // The lookup goes one way only: other files lying in the build's folder do not fail the test.
    for (const auto& [name, bytes] : first) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(built.count(name));
        EXPECT_TRUE(bytes == built.at(name));
    }
    const auto embedded = DefaultSkinData();
    // The length is passed explicitly, because the skin's bytes may include zeros that would end a
    // C string early.
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(embedded.data()), embedded.size()) ==
                first.at("default.skn"));
}

TEST(DefaultSkinFiles, EveryPictureNamedInTheIniFolderIsWritten) {
    const fs::path dir = fs::path(KX_DEFAULT_SKIN_INI).parent_path();
    TkxSkinData sd(nullptr);
    sd.LoadFromFile(KX_DEFAULT_SKIN_INI);
    ASSERT_FALSE(sd.Empty);
    for (Integer i = 0; i < sd.FActivePicturesNames->Count(); ++i) {
        const String name = (*sd.FActivePicturesNames)[i];
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(dir / name));
        EXPECT_FALSE(PictureAt(sd, i)->Empty());
    }
    // These three names are kept outside FActivePicturesNames, which is where the 3 in the count
    // below comes from.
    for (const String& name : {sd.FPictureName, sd.FInActivePictureName, sd.FMaskName}) {
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    // No cursors and no pictures beyond the named ones.
    Integer bmps = 0;
    for (const auto& e : fs::directory_iterator(dir)) bmps += e.path().extension() == ".bmp";
    // Holds only while each name has a file of its own: 5 active pictures would have to give 8
    // bitmaps, and two names sharing one file would give 7.
    EXPECT_EQ(bmps, sd.FActivePicturesNames->Count() + 3);
}

bool SamePixels(TBitmap& A, TBitmap& B) {
    // Sizes come first, so that the loops, which run over A's size, never read outside B.
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (Integer y = 0; y < A.Height(); ++y)
        for (Integer x = 0; x < A.Width(); ++x)
            if (PixelOf(A, x, y) != PixelOf(B, x, y)) return false;
    return true;
}

// Line by line, so that a difference names its key.
void ExpectSameText(const String& A, const String& B) {
    TStringList a, b;
    a.SetText(A);
    b.SetText(B);
    // Stops before the loop could index past the shorter list. It leaves only this helper, so
    // ExpectSameSkin still goes on to the pictures.
    ASSERT_EQ(a.Count(), b.Count());
    for (Integer i = 0; i < a.Count(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i;
}

// Records are compared through the INI text made from each skin, pictures pixel by pixel. Both
// skins must hold the form's picture, inactive picture and mask, as these are dereferenced.
void ExpectSameSkin(TkxSkinData& A, TkxSkinData& B) {
    ExpectSameText(IniTextOf(A), IniTextOf(B));
    ASSERT_EQ(A.ActivePictureCount(), B.ActivePictureCount());
    for (Integer i = 0; i < A.ActivePictureCount(); ++i)
        EXPECT_TRUE(SamePixels(*PictureAt(A, i), *PictureAt(B, i))) << (*A.FActivePicturesNames)[i];
    for (auto [a, b] : {std::pair{A.FPicture.get(), B.FPicture.get()},
                        std::pair{A.FInActivePicture.get(), B.FInActivePicture.get()},
                        std::pair{A.FMask.get(), B.FMask.get()}})
        EXPECT_TRUE(SamePixels(*a, *b));
}

// Three comparisons tie four skins together: built equals ini, ini equals skn, and skn equals
// embedded.
TEST(DefaultSkinFiles, IniFolderCompressedFileAndEmbeddedSkinAreOneSkin) {
    TkxSkinData ini(nullptr), skn(nullptr), embedded(nullptr), built(nullptr);
    ini.LoadFromFile(KX_DEFAULT_SKIN_INI);
    skn.LoadFromCompressedFile(KX_DEFAULT_SKIN_SKN);
    LoadDefaultSkin(&embedded);
    skingen::BuildDefaultSkin(built);
    ASSERT_FALSE(ini.Empty);
    ASSERT_FALSE(skn.Empty);
    {
        SCOPED_TRACE("ini folder and .skn");
        ExpectSameSkin(ini, skn);
    }
    {
        SCOPED_TRACE(".skn and embedded");
        ExpectSameSkin(skn, embedded);
    }
    {
        SCOPED_TRACE("generator's skin as it was written and as it reads back");
        ExpectSameSkin(built, ini);
    }
    // Every record class the writer knows by a type word, so none was dropped.
    EXPECT_EQ(ini.CtrlList.size(), built.CtrlList.size());
    EXPECT_EQ(ini.ObjectList.size(), built.ObjectList.size());
}

} // namespace
} // namespace kx::test
