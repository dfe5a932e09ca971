/*
 * Checks that the gallery draws its skinned buttons from the skin's own picture, and that the demo
 * program packs, unpacks, renders and rejects skins with the right results. The fixture writes a
 * test skin into a temporary folder; the tests take button records from the skin data and compare
 * chosen pixels of a snapshot with the same spots of the skin picture. Some tests drive a gallery
 * inside the test process, others start KX_DEMO_EXE and judge its exit code, its output and the
 * files it leaves. The last test joins the two, holding the program's PNG against a snapshot taken
 * in process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "GalleryFixture.h"
#include "Processes.h"
#include "TestSkin.h"
#include "controls/SkinCtrls.h"
#include "skindata/SkinData.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace demo;

// Binary mode keeps the bytes as given, with no newline translation. The temporary stream closes
// at the end of the statement, so the data is on disk before a program is started on it.
void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Lowest byte first whatever the host's byte order: 300, which is 0x12C, gives the bytes 2C 01 00
// 00. The cast to unsigned keeps the shifts free of sign bits.
std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return s;
}

// Each test gets a fresh skin folder under dir_, with ini_ naming the INI file in it; packed
// skins, pictures and unpacked folders go under dir_ too, so that one removal clears them.
class DemoSkinTest : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders. Ids are reused, so what an earlier process may have left under this name is
        // removed before the skin is written.
        dir_ = fs::temp_directory_path() / ("kxdemo-skin-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        ini_ = WriteTestSkin(dir_ / "skin");
    }
    void TearDown() override {
        // The overload with an error code does not throw on a file system error, so the base
        // class's TearDown still runs.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        GalleryFixture::TearDown();
    }
    // The test skin as a compressed skin, written by the skin data itself.
    fs::path Compressed(const std::string& name = "test.skn") {
        TkxSkinData sd(nullptr);
        sd.LoadFromFile(ini_.string());
        sd.SaveToCompressedFile((dir_ / name).string());
        return dir_ / name;
    }
    // Returns a reference, so a fatal assertion cannot be used here: a missing record is reported
    // by the EXPECT, and then at() throws, since an index of -1 becomes a huge size_t. A record of
    // another type makes the cast throw std::bad_cast.
    static const TkxDataSkinButtonControl& Record(TkxSkinData* sd, const char* name) {
        Integer i = sd->GetControlIndex(name);
        EXPECT_GE(i, 0) << name;
        return dynamic_cast<const TkxDataSkinButtonControl&>(*sd->CtrlList.at(size_t(i)));
    }

    // One pixel inside each corner of the look cut from Look: the corners of
    // a nine-part record, and the ends of a three-part one, are copied one
    // to one whatever the control's size.
    static void ExpectLook(const TSnapshot& s, const TRect& r, TkxSkinData* sd, const TkxDataSkinButtonControl& rec,
                           const TRect& look, const std::string& what) {
        // The picture is looked up through the record, while the look rectangle passed in picks
        // the state's part of it. The ASSERTs below leave only this helper; the calling test goes
        // on.
        TBitmap* picture = sd->ActivePicture(rec.PictureIndex);
        ASSERT_NE(picture, nullptr);
        const Integer w = RectWidth(rec.SkinRect), h = RectHeight(rec.SkinRect);
        // A record with both coordinates of RBPoint set counts as nine-part. Otherwise RTPoint.X
        // must be set, because it then marks where the right end begins.
        const bool ninePart = rec.RBPoint.X != 0 && rec.RBPoint.Y != 0;
        ASSERT_TRUE(ninePart || rec.RTPoint.X != 0) << what << ": a nine-part or horizontal three-part record";
        // Half the width of each end piece, so that the probes land in the middle of what is
        // copied unstretched. With a SkinRect 40 wide, LTPoint.X 8 and RBPoint.X 34, left is 4 and
        // right is (40 - 34) / 2 = 3.
        const Integer left = rec.LTPoint.X / 2, right = (w - (ninePart ? rec.RBPoint.X : rec.RTPoint.X)) / 2;
        // A three-part record keeps the skin's height.
        const Integer top = ninePart ? rec.LTPoint.Y / 2 : h / 4, bottom = ninePart ? (h - rec.RBPoint.Y) / 2 : h / 4;
        // X and Y are on the screen, PX and PY in the skin picture. The right and bottom edges are
        // exclusive, hence the - 1: a control from 100 to 200 with left 4 and right 3 is probed at
        // 104 and 196, and a look from 60 to 100 at 64 and 96.
        struct TCorner {
            Integer X, Y, PX, PY;
        } corners[] = {
            {r.Left + left, r.Top + top, look.Left + left, look.Top + top},
            {r.Right - 1 - right, r.Top + top, look.Right - 1 - right, look.Top + top},
            {r.Left + left, r.Bottom - 1 - bottom, look.Left + left, look.Bottom - 1 - bottom},
            {r.Right - 1 - right, r.Bottom - 1 - bottom, look.Right - 1 - right, look.Bottom - 1 - bottom},
        };
        for (const TCorner& c : corners)
            EXPECT_EQ(s.ColorAt(c.X, c.Y), COLORREF(picture->Canvas()->Pixels(c.PX, c.PY)))
                << what << " at (" << c.X - r.Left << ", " << c.Y - r.Top << ")";
    }
    void ExpectStaging(TGalleryForm* form, const TSnapshot& s);
    fs::path dir_, ini_;
};

TEST_F(DemoSkinTest, TheSkinnedControlsShowTheLooksOfTheirStatesFromTheSkin) {
    // The test skin, and the default one the gallery shows without a skin.
    for (const String& path : {(dir_ / "skin").string(), String()}) {
        // The empty path stands for the default skin, and is named in words so that a failure
        // tells which round it came from.
        SCOPED_TRACE(path.empty() ? "default skin" : path);
        TGalleryForm* form = Open(1024, 720, path);
        TkxSkinData* sd = form->Skin();
        ASSERT_FALSE(sd->Empty);
        const auto& button = Record(sd, "button");
        const auto& tool = Record(sd, "toolbutton");
        // A skin may leave the focused look empty; the focused button is then expected in the
        // active look.
        const TRect focusedLook = IsRectEmpty(button.FocusedSkinRect) ? button.ActiveSkinRect : button.FocusedSkinRect;
        struct TCase {
            const char* Name;
            const TkxDataSkinButtonControl* Rec;
            TRect Look;
        } cases[] = {
            {"SkinButtonNormal", &button, button.SkinRect},
            {"SkinButtonHot", &button, button.ActiveSkinRect},
            {"SkinButtonPressed", &button, button.DownSkinRect},
            {"SkinButtonDisabled", &button, button.DisabledSkinRect},
            {"SkinButtonFocused", &button, focusedLook},
            {"SpeedNormal", &tool, tool.SkinRect},
            {"SpeedHot", &tool, tool.ActiveSkinRect},
            {"SpeedPressed", &tool, tool.DownSkinRect},
            {"SpeedDisabled", &tool, tool.DisabledSkinRect},
            {"SpeedGroupDown", &tool, tool.DownSkinRect},
            {"SpeedGroupUp1", &tool, tool.SkinRect},
            {"SpeedGlyphLeft", &tool, tool.SkinRect},
        };
        // One snapshot serves all the cases and the staging checks, so the hot, pressed, focused
        // and disabled looks must be on the screen at the same time.
        const TSnapshot s = SnapshotScreen();
        for (const TCase& c : cases) ExpectLook(s, ScreenRectOf(form, c.Name), sd, *c.Rec, c.Look, c.Name);
        ExpectStaging(form, s);
        // The form goes before the application is restarted, and the next path then opens its
        // gallery from a fresh start.
        delete form;
        RestartApplication();
    }
}

void DemoSkinTest::ExpectStaging(TGalleryForm* form, const TSnapshot& s) {
    // What the staging did, as the controls tell it.
    auto* focused = dynamic_cast<TkxSkinButton*>(form->Find("SkinButtonFocused"));
    // A fatal failure here ends only this function, and the caller still deletes the form and
    // restarts the application.
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->Focused());
    EXPECT_TRUE(focused->Default());
    EXPECT_TRUE(dynamic_cast<TkxSkinButton*>(form->Find("SkinButtonHot"))->MouseIn());
    EXPECT_EQ(GetMouseControl(), form->Find("SkinButtonHot"));
    // A flat idle button shows only its caption over what it stands on:
    // the skin's client colour.
    const TRect flat = ScreenRectOf(form, "SpeedFlat");
    // Without a skin the button would stand on the gallery's own panel colour instead.
    const COLORREF under = form->Skin()->Empty ? COLORREF(look::Panel) : ClientBackground(form);
    // Two pixels in from opposite corners, clear of the caption. Right and Bottom are exclusive,
    // so - 3 mirrors + 2.
    EXPECT_EQ(s.ColorAt(flat.Left + 2, flat.Top + 2), under);
    EXPECT_EQ(s.ColorAt(flat.Right - 3, flat.Bottom - 3), under);
    // The glyphs are drawn without their transparent colour.
    for (const char* name : {"SpeedGlyphLeft", "SpeedGlyphTop"}) {
        const TRect g = ScreenRectOf(form, name);
        // Finding the accent colour proves that the glyph was drawn at all; without that, the
        // absence of fuchsia would also hold for an empty button.
        bool accent = false, fuchsia = false;
        for (Integer y = g.Top; y < g.Bottom; ++y)
            for (Integer x = g.Left; x < g.Right; ++x) {
                accent |= s.ColorAt(x, y) == COLORREF(look::Accent);
                fuchsia |= s.ColorAt(x, y) == COLORREF(clFuchsia);
            }
        EXPECT_TRUE(accent) << name;
        EXPECT_FALSE(fuchsia) << name;
    }
}

TEST_F(DemoSkinTest, TheStagedStatesStayLive) {
    TGalleryForm* form = Open(1024, 720, (dir_ / "skin").string());
    TkxSkinData* sd = form->Skin();
    const auto& button = Record(sd, "button");
    const auto& tool = Record(sd, "toolbutton");
    // Takes a new snapshot at each call, so input must have been sent and the settle time passed
    // before it is used.
    auto look = [&](const char* name, const TkxDataSkinButtonControl& rec, const TRect& r, const char* what) {
        SCOPED_TRACE(what);
        ExpectLook(SnapshotScreen(), ScreenRectOf(form, name), sd, rec, r, name);
    };
    // The pointer moves on: the hot button turns normal, the one under it hot.
    const TRect normal = ScreenRectOf(form, "SkinButtonNormal");
    Move(Centre(normal).X, Centre(normal).Y);
    Advance(kGallerySettleMs);
    look("SkinButtonHot", button, button.SkinRect, "left");
    look("SkinButtonNormal", button, button.ActiveSkinRect, "entered");

    // A click on the two-state button releases it and gives it the focus,
    // so it shows the hot look; the click is reported.
    TControl* clicks = form->Find("SkinButtonClicks");
    ASSERT_NE(clicks, nullptr);
    // The report is compared as pixels, which shows that the line on the screen changed without
    // tying the test to its wording.
    auto linePixels = [&] {
        const TRect r = ScreenRectOf(clicks);
        const TSnapshot s = SnapshotScreen();
        std::vector<uint32_t> px;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x) px.push_back(s.Rgb(x, y));
        return px;
    };
    const auto before = linePixels();
    const TRect pressed = ScreenRectOf(form, "SkinButtonPressed");
    Click(Centre(pressed).X, Centre(pressed).Y);
    // The pointer is taken off the button, so the active look expected next can come only from the
    // focus and not from hovering.
    Move(5, 700);
    Advance(kGallerySettleMs);
    EXPECT_FALSE(dynamic_cast<TkxSkinButton*>(form->Find("SkinButtonPressed"))->Down());
    look("SkinButtonPressed", button, button.ActiveSkinRect, "released and focused");
    look("SkinButtonFocused", button, button.SkinRect, "no longer focused");
    EXPECT_NE(linePixels(), before);

    // Pressing another button of the group releases the one that was down.
    const TRect up = ScreenRectOf(form, "SpeedGroupUp2");
    // Both buttons are checked afterwards: the press must also have redrawn the one that was down,
    // not just the one clicked.
    Click(Centre(up).X, Centre(up).Y);
    Move(5, 700);
    Advance(kGallerySettleMs);
    look("SpeedGroupUp2", tool, tool.DownSkinRect, "pressed in its group");
    look("SpeedGroupDown", tool, tool.SkinRect, "released by its group");

    // The hot speed button turns normal once the pointer has been over it and gone.
    const TRect hot = ScreenRectOf(form, "SpeedHot");
    // SpeedHot was staged hot while the pointer stood on SkinButtonHot, so it has to be entered
    // once before leaving it can end that state.
    Move(Centre(hot).X, Centre(hot).Y);
    Move(5, 700);
    Advance(kGallerySettleMs);
    look("SpeedHot", tool, tool.SkinRect, "left");
}

// ---- the program ----

TEST_F(DemoSkinTest, PackThenUnpackGivesBackTheSkinAsTheSkinDataWritesIt) {
    struct TCase {
        const char* Folder;
        const char* Ini;
        const char* Picture;
    } cases[] = {
        {"plain", "skin.ini", "buttons.bmp"},
        // Found as the folder's one skin; its picture in a sub-folder.
        {"nested", "look.ini", "pics/buttons.bmp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Folder);
        const fs::path src = dir_ / c.Folder, ini = WriteTestSkin(src, c.Ini, c.Picture);
        // An INI file that is no skin lies beside the real one, so packing the folder has to tell
        // them apart by content.
        std::ofstream(src / "notes.ini") << "[notes]\ntext=not a skin\n";
        const fs::path packed = dir_ / (std::string(c.Folder) + ".skn"), fromFolder = dir_ / "folder.skn";
        // Two folder levels that unpack has to create itself.
        const fs::path out = dir_ / c.Folder / "out" / "deeper";
        TRunResult r = RunProgram(KX_DEMO_EXE, {"pack", ini.string(), packed.string()});
        ASSERT_EQ(r.Code, 0) << r.Out;
        r = RunProgram(KX_DEMO_EXE, {"pack", src.string(), fromFolder.string()});
        ASSERT_EQ(r.Code, 0) << r.Out;
        // Packing by INI file and packing by folder must give the same bytes.
        EXPECT_EQ(ReadText(packed), ReadText(fromFolder));
        r = RunProgram(KX_DEMO_EXE, {"unpack", packed.string(), out.string()});
        ASSERT_EQ(r.Code, 0) << r.Out;

        // The INI text is what the skin data writes for the original.
        const fs::path referenceFile = dir_ / "reference.ini";
        // Both cases use this one file, so the text of the round before is removed first.
        fs::remove(referenceFile);
        {
            TkxSkinData sd(nullptr);
            sd.LoadFromFile(ini.string());
            sd.SaveToFile(referenceFile.string());
        }
        const std::string reference = ReadText(referenceFile);
        // Makes sure that the reference names the picture with its sub-folder; the comparison
        // below then covers that path too. The unpacked INI is called skin.ini even where the
        // source was look.ini.
        ASSERT_NE(reference.find(c.Picture), std::string::npos);
        EXPECT_EQ(ReadText(out / "skin.ini"), reference);
        // The picture comes back pixel for pixel.
        TBitmap picture;
        picture.LoadFromFile((out / c.Picture).string());
        // The size is settled first, so that the loop reads only pixels within the picture.
        ASSERT_EQ(picture.Width(), kSkinPictureWidth);
        ASSERT_EQ(picture.Height(), kSkinPictureHeight);
        for (Integer y = 0; y < kSkinPictureHeight; ++y)
            for (Integer x = 0; x < kSkinPictureWidth; ++x)
                ASSERT_EQ(COLORREF(picture.Canvas()->Pixels(x, y)), SkinPicturePixel(x, y)) << x << "," << y;
        // Unpacking again over the same folder gives the same text.
        r = RunProgram(KX_DEMO_EXE, {"unpack", packed.string(), out.string()});
        ASSERT_EQ(r.Code, 0) << r.Out;
        EXPECT_EQ(ReadText(out / "skin.ini"), reference);
    }
}

TEST_F(DemoSkinTest, MissingAndDamagedSkinsFailWithTheFileAndTheReason) {
    const std::string good = ReadText(Compressed());
    // The first 8 bytes are the header, two little-endian numbers as the cases below build them:
    // the version and the length of the stream that follows.
    ASSERT_GT(good.size(), 8u);
    const std::string stream = good.substr(8);
    std::string flipped = good;
    // Changes 16 bytes a third of the way into the stream and leaves the header whole, so the
    // fault shows only in the content. For a stream of 3000 bytes these are bytes 1008 to 1023;
    // XOR with a non-zero value alters each one.
    for (size_t i = 8 + stream.size() / 3; i < 8 + stream.size() / 3 + 16; ++i) flipped[i] = char(flipped[i] ^ 0x5A);
    // The truncated case writes this shorter length into its header, so header and file agree and
    // the damage must be found in the stream. The longer case does the opposite: its stream is
    // whole but the header promises 100 bytes more.
    const size_t cut = stream.size() * 2 / 5;
    fs::create_directories(dir_ / "noskin");
    std::ofstream(dir_ / "noskin" / "readme.ini") << "[VERSION]\nver=2\n";
    std::ofstream(dir_ / "notaskin.ini") << "[VERSION]\nver=2\n[PICTURES]\nx=1\n";
    WriteTestSkin(dir_ / "nopicture");
    fs::remove(dir_ / "nopicture" / "buttons.bmp");
    WriteTestSkin(dir_ / "two", "one.ini");
    WriteTestSkin(dir_ / "two", "other.ini");
    struct TCase {
        const char* Name;
        std::string Bytes; // written to Name.skn unless empty and the name has no data
        // Decides whether Bytes goes to disk. The empty file needs true with no bytes; missing
        // paths, and those prepared above, need false.
        bool Write;
        const char* Says;  // part of the message
    } cases[] = {
        {"missing.skn", "", false, "No such file"},
        {"empty.skn", "", true, "too short"},
        {"newer.skn", Le32(4) + Le32(int32_t(stream.size())) + stream, true, "header version 4"},
        {"longer.skn", Le32(2) + Le32(int32_t(stream.size() + 100)) + stream, true, "cut short"},
        {"flipped.skn", flipped, true, "damaged"},
        {"truncated.skn", Le32(2) + Le32(int32_t(cut)) + stream.substr(0, cut), true, "damaged"},
        {"garbage.skn", Le32(2) + Le32(64) + std::string(64, '\x7f'), true, "damaged"},
        {"noskin", "", false, "none of the folder's INI files"},
        {"notaskin.ini", "", false, "FORMINFO"},
        {"nopicture", "", false, "buttons.bmp"},
        {"two", "", false, "several skins"},
        {"missing-folder", "", false, "No such file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path path = dir_ / c.Name;
        if (c.Write) WriteBytes(path, c.Bytes);
        const fs::path png = dir_ / "never.png";
        // Each bad skin is tried twice, first rendered and then packed or unpacked, and both must
        // exit with 1 and give the same reason.
        TRunResult r = RunProgram(KX_DEMO_EXE, {"--skin", path.string(), "--out", png.string()});
        EXPECT_EQ(r.Code, 1) << r.Out;
        EXPECT_NE(r.Out.find(path.string()), std::string::npos) << r.Out;
        EXPECT_NE(r.Out.find(c.Says), std::string::npos) << r.Out;
        EXPECT_FALSE(fs::exists(png));
        // The extension picks the command: a .skn path is unpacked, while an INI file or a folder
        // is packed.
        const bool compressed = path.extension() == ".skn";
        const fs::path dest = dir_ / (compressed ? "unpacked" : "packed.skn");
        r = RunProgram(KX_DEMO_EXE, {compressed ? "unpack" : "pack", path.string(), dest.string()});
        EXPECT_EQ(r.Code, 1) << r.Out;
        EXPECT_NE(r.Out.find(c.Says), std::string::npos) << r.Out;
        // A failed run must leave no output behind. The destinations are shared between the cases,
        // so a leftover would also fail the later ones.
        EXPECT_FALSE(fs::exists(dest));
    }
    // Where the output cannot go.
    std::ofstream(dir_ / "a-file") << "x";
    TRunResult r = RunProgram(KX_DEMO_EXE, {"unpack", Compressed().string(), (dir_ / "a-file").string()});
    EXPECT_EQ(r.Code, 1) << r.Out;
    r = RunProgram(KX_DEMO_EXE, {"pack", ini_.string(), (dir_ / "no-such-dir" / "x.skn").string()});
    EXPECT_EQ(r.Code, 1) << r.Out;
    EXPECT_NE(r.Out.find("x.skn"), std::string::npos) << r.Out;
}

TEST_F(DemoSkinTest, TheProgramRendersTheSkinFromAFolderAnIniFileAndACompressedFile) {
    const fs::path skn = Compressed();
    // The program renders at the gallery's default size.
    TGalleryForm* form = Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height, (dir_ / "skin").string());
    TkxSkinData* sd = form->Skin();
    const auto& button = Record(sd, "button");
    // The in-process render is the reference for all three forms of the skin. The button's
    // rectangle is taken from this form as well, and fits the program's picture only because both
    // use the same size.
    const TSnapshot here = SnapshotScreen();
    const TRect normal = ScreenRectOf(form, "SkinButtonNormal");
    for (const fs::path& skin : {dir_ / "skin", ini_, skn}) {
        SCOPED_TRACE(skin.string());
        const fs::path png = dir_ / "gallery.png";
        TRunResult r = RunProgram(KX_DEMO_EXE, {"--skin", skin.string(), "--out", png.string()});
        ASSERT_EQ(r.Code, 0) << r.Out;
        const TSnapshot shot = ReadPngFile(png);
        // Both dimensions must match before the pixels are compared, since the loop below uses one
        // index for both arrays.
        ASSERT_EQ(shot.Width, here.Width);
        ASSERT_EQ(shot.Height, here.Height);
        // The normal push button's face is the skin's picture.
        ExpectLook(shot, normal, sd, button, button.SkinRect, "normal push button");
        size_t differ = 0;
        // The mask leaves out the top byte, so only the three colour bytes count.
        for (size_t i = 0; i < here.Pixels.size(); ++i) differ += (here.Pixels[i] & 0xFFFFFF) != (shot.Pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0u);
        // Removed so that the next round cannot pass on this round's picture.
        fs::remove(png);
    }
}

} // namespace
} // namespace kx::test
