/*
 * Loads small INI skins written to a temporary folder and checks what ends up in the skin data:
 * pictures, records, form values, areas, cursors, colours and fonts. The fixture registers the
 * test record classes and writes the pictures first, because the skins refer to both. Most tests
 * then write a skin text, load it and compare fields. Others load a second skin over the first to
 * show what a load replaces, what a refused file leaves alone and what clearing resets. Cursors go
 * to the screen's table, which outlives a single skin object, so those tests also watch that
 * shared state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinDataSupportTest.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

using namespace kx;
using namespace kx::skintest;

namespace {

class SkinDataLoad : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        RegisterTestRecords();
        WriteMinimalPictures(dir);
    }
    // The skin objects are locals of the tests and are gone by now; the reset clears what they
    // left in the application before the base fixture closes down.
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }
    // Each call overwrites the same skin.ini, so a path kept from an earlier call then leads to
    // the newer text.
    String Skin(const String& Extra = "") {
        String path = dir / "skin.ini";
        WriteText(path, MinimalSkin(Extra));
        return path;
    }
    TTempDir dir;
};

} // namespace

TEST_F(SkinDataLoad, ASkinLoadsItsPicturesRecordsAndTexts) {
    TkxSkinData d(nullptr);
    int loads = 0;
    // The count must end at exactly one: the event belongs to the load as a whole and not to its
    // parts.
    d.OnLoadData = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &d);
        ++loads;
    };
    d.LoadFromFile(Skin());
    EXPECT_FALSE(d.Empty);
    EXPECT_FALSE(d.ChangeSkinDataProcess);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(d.SkinName, "Test skin");
    EXPECT_EQ(d.SkinAuthor, "Someone");
    EXPECT_EQ(d.FPictureName, "picture.bmp");
    EXPECT_EQ(d.FPicture->Width(), 40);
    EXPECT_EQ(d.FPicture->Height(), 30);
    EXPECT_EQ(PixelRgb(*d.FPicture, 3, 3), 0x102030u);
    EXPECT_TRUE(d.FMask->Empty());
    ASSERT_EQ(d.ActivePictureCount(), 2);
    EXPECT_EQ(d.FActivePicturesNames->Count(), 2);
    EXPECT_EQ(PixelRgb(*d.ActivePicture(0), 0, 0), 0xFF0000u);
    EXPECT_EQ(d.ActivePicture(1)->Width(), 4);
    // An index past either end gives null instead of an exception, so callers can pass the -1 that
    // stands for no picture.
    EXPECT_EQ(d.ActivePicture(2), nullptr);
    EXPECT_EQ(d.ActivePicture(-1), nullptr);

    // "panel:unknownword" is skipped: the list holds the other three in entry order.
    ASSERT_EQ(d.CtrlList.size(), 3u);
    EXPECT_EQ(d.GetControlIndex("button"), 0);  // the first of two wins
    // The lookup tells case apart, so names must be written exactly as in the skin.
    EXPECT_EQ(d.GetControlIndex("Button"), -1);
    EXPECT_EQ(d.GetControlIndex("panel"), -1);
    EXPECT_EQ(d.GetControlIndex("slider"), 2);
    auto* b = dynamic_cast<TTestButtonRecord*>(d.CtrlList[0].get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FontHeight, 11);
    EXPECT_EQ(b->SkinRect, (TRect{0, 0, 10, 10}));
    EXPECT_NE(dynamic_cast<TTestSliderRecord*>(d.CtrlList[2].get()), nullptr);

    ASSERT_EQ(d.ObjectList.size(), 1u);
    EXPECT_EQ(d.GetIndex("caption"), 0);
    EXPECT_EQ(d.GetIndex("Caption"), -1);
    auto* c = dynamic_cast<TTestCaptionRecord*>(d.ObjectList[0].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->FontName, "Verdana");
    EXPECT_EQ(c->SkinRect, (TRect{1, 2, 3, 4}));
    // The record notes what it saw when it was initialised. The count of 2 shows that the pictures
    // were loaded before the objects were asked to build images from them.
    EXPECT_EQ(c->InitCalls, 1);
    EXPECT_EQ(c->SeenPictureCount, 2);
}

TEST_F(SkinDataLoad, ObjectsBuildTheirImagesAfterTheLayerFrameIsRead) {
    TkxSkinData d(nullptr);
    // The caption record stores the layer frame's picture index as it is during its
    // initialisation. If objects were initialised before this section was read, it would see the
    // value from before the load and not 1.
    d.LoadFromFile(Skin("[LAYERFRAME]\npictureindex=1\n"));
    auto* c = dynamic_cast<TTestCaptionRecord*>(d.ObjectList.at(0).get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SeenLayerFramePicture, 1);
}

TEST_F(SkinDataLoad, EntriesSplitAtTheFirstColon) {
    TkxSkinData d(nullptr);
    // A complete skin goes in first, so the empty object list further down also shows that the
    // next load drops the earlier records.
    d.LoadFromFile(Skin("[SKINAREAS]\ncount=0\n"));
    // A second colon belongs to the type word, which then matches nothing;
    // names keep their case.
    String path = dir / "two.ini";
    // For "a:b:xcaption" the name is "a" and the type "b:xcaption", which no record class has;
    // "nocolon" has no type at all. Both are skipped without an error. Of the controls,
    // "x:xbutton:extra" falls out for the same reason, while ":xslider" has a valid type and stays
    // with an empty name. It is second in the list, hence index 1.
    WriteText(path,
              "[VERSION]\nver=2\n[PICTURES]\npicture=\n[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=2\n"
              "0=a:b:xcaption\n1=nocolon\n[SKINCONTROLS]\ncount=3\n0=Edit:xbutton\n1=x:xbutton:extra\n2=:xslider\n");
    d.LoadFromFile(path);
    EXPECT_TRUE(d.ObjectList.empty());
    ASSERT_EQ(d.CtrlList.size(), 2u);
    EXPECT_EQ(d.GetControlIndex("Edit"), 0);
    EXPECT_EQ(d.GetControlIndex("edit"), -1);
    EXPECT_EQ(d.GetControlIndex(""), 1);
}

TEST_F(SkinDataLoad, AFileThatIsNotASkinChangesNothing) {
    TkxSkinData d(nullptr);
    d.LoadFromFile(Skin());
    // A text that lacks one of the required sections, or has it without a key, is not taken for a
    // skin: the load returns quietly and raises nothing.
    const char* withoutOne[] = {
        // SKINCONTROLS missing
        "[VERSION]\nver=2\n[PICTURES]\npicture=x.bmp\n[FORMINFO]\nborderwidth=3\n[SKINOBJECTS]\ncount=0\n",
        // SKINOBJECTS present but without a key
        "[VERSION]\nver=2\n[PICTURES]\npicture=x.bmp\n[FORMINFO]\nborderwidth=3\n[SKINOBJECTS]\n"
        "[SKINCONTROLS]\ncount=0\n",
    };
    for (const char* text : withoutOne) {
        String path = dir / "not.ini";
        WriteText(path, text);
        int loads = 0;
        // Set anew in each round because the handler refers to the counter of that round.
        d.OnLoadData = [&](TObject*) { ++loads; };
        d.LoadFromFile(path);
        // A file that is not there is an error, and changes nothing either.
        EXPECT_THROW(d.LoadFromFile(dir / "does-not-exist.ini"), EFOpenError);
        EXPECT_EQ(loads, 0);
        EXPECT_FALSE(d.Empty);
        EXPECT_EQ(d.CtrlList.size(), 3u);
        // Both texts give a border width of 3, so the 0 shows that not even the form values were
        // taken over.
        EXPECT_EQ(d.BorderW, 0);
        EXPECT_EQ(d.FPicture->Width(), 40);
    }
}

TEST_F(SkinDataLoad, LoadingNeverWritesTheSkinFile) {
    String path = Skin("; a comment\n[button]\nduplicate=1\n");
    String before = ReadText(path);
    // The time stamp catches a rewrite that happens to produce the same bytes, which comparing the
    // text alone would miss.
    auto stamp = std::filesystem::last_write_time(path);
    TkxSkinData d(nullptr);
    d.LoadFromFile(path);
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

TEST_F(SkinDataLoad, FormInfoClamps) {
    // In the first case the hit-test point 0,9 has a zero and takes the left top corner 3,3, while
    // 7,7 has none and stays. In the second the mask area 10,0,80,70 grows around the client
    // rectangle 5,5,90,60: the smaller left and top and the larger right and bottom give
    // 5,0,90,70.
    struct Case {
        const char* Info;
        bool Mask;
        TRect MaskRectArea;
        TPoint HitTestLT, HitTestRB;
        TPoint LT, RT, LB, RB;
    } cases[] = {
        // empty mask area becomes the client rectangle; hit-test points with a zero take the corners
        {"maskrectarea=0,0,0,0\nclientrect=5,5,90,60\nlefttoppoint=3,3\nrightbottompoint=3,40\n"
         "hittestlefttoppoint=0,9\nhittestrightbottompoint=7,7\n",
         true, {5, 5, 90, 60}, {3, 3}, {7, 7}, {3, 3}, {0, 0}, {0, 0}, {3, 40}},
        // a mask area is widened to hold the client rectangle
        {"maskrectarea=10,0,80,70\nclientrect=5,5,90,60\n", true, {5, 0, 90, 70}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
         {0, 0}, {0, 0}},
        // without a mask nothing of the mask rule happens
        {"maskrectarea=0,0,0,0\nclientrect=5,5,90,60\n", false, {0, 0, 0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
         {0, 0}, {0, 0}},
        // corner points moved inside the client rectangle when RB differs from LT in X and Y
        {"clientrect=10,10,50,40\nlefttoppoint=2,3\nrighttoppoint=60,5\nleftbottompoint=1,45\n"
         "rightbottompoint=70,80\n",
         false, {0, 0, 0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 10}, {10, 40}, {50, 40}},
        // same X: no corner clamp
        {"clientrect=10,10,50,40\nlefttoppoint=3,3\nrightbottompoint=3,40\nrighttoppoint=60,5\n", false,
         {0, 0, 0, 0}, {0, 0}, {0, 0}, {3, 3}, {60, 5}, {0, 0}, {3, 40}},
    };
    // The corner rule, traced with client rectangle 10,10,50,40: left top 2,3 becomes 10,10, right
    // top 60,5 becomes 50,10, left bottom 1,45 becomes 10,40 and right bottom 70,80 becomes 50,40.
    // It needs left top and right bottom to differ in both X and Y. That is why the first case,
    // with X 3 in both, keeps its corners outside the client rectangle.
    for (const auto& c : cases) {
        String path = dir / "clamp.ini";
        // The mask rule depends on a mask picture being loaded, not on the rectangle being given,
        // so the same values are tried with and without one.
        String pictures = c.Mask ? "[PICTURES]\nmask=a1.bmp\n" : "[PICTURES]\npicture=\n";
        WriteText(path, "[VERSION]\nver=2\n" + pictures + "[FORMINFO]\n" + c.Info +
                            "[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
        TkxSkinData d(nullptr);
        d.LoadFromFile(path);
        SCOPED_TRACE(c.Info);
        EXPECT_EQ(d.MaskRectArea, c.MaskRectArea);
        EXPECT_EQ(d.HitTestLTPoint, c.HitTestLT);
        EXPECT_EQ(d.HitTestRBPoint, c.HitTestRB);
        EXPECT_EQ(d.LTPoint, c.LT);
        EXPECT_EQ(d.RTPoint, c.RT);
        EXPECT_EQ(d.LBPoint, c.LB);
        EXPECT_EQ(d.RBPoint, c.RB);
    }
}

TEST_F(SkinDataLoad, FormInfoValuesAndDefaults) {
    TkxSkinData d(nullptr);
    d.LoadFromFile(Skin());
    EXPECT_EQ(d.BGPictureIndex, -1);
    EXPECT_EQ(d.MDIBGPictureIndex, -1);
    EXPECT_EQ(d.CursorIndex, -1);
    EXPECT_EQ(d.InActiveEffect, ieBrightness);
    EXPECT_EQ(d.StretchType, kxstFull);
    String path = dir / "fi.ini";
    WriteText(path,
              "[VERSION]\nver=2\n[PICTURES]\npicture=\n[FORMINFO]\nleftstretch=2\nrightstretch=1\nclientrect=-5,10,20,30\n"
              "stretchtype=sthorz\nmdibgstretchtype=what\ninactiveeffect=blur\nbuttonsinleft=1\nborderwidth=4\n"
              "formminwidth=120\nstatusbarname=sb\nbgpictureindex=77\nmainmenubartransparent=1\n"
              "[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    d.LoadFromFile(path);
    // The skin gives 2 here and 1 for the right side: a number other than 0 is not enough to
    // switch this flag on.
    EXPECT_FALSE(d.LeftStretch);
    EXPECT_TRUE(d.RightStretch);
    // The first number was written as -5; the sign is dropped and the value is not clamped to 0.
    EXPECT_EQ(d.ClRect, (TRect{5, 10, 20, 30}));
    EXPECT_EQ(d.StretchType, kxstHorz);
    // The skin says "what", a word that is accepted without an error and results in kxstHorz.
    // Likewise "blur" below results in ieGrayScale, although the minimal skin gave ieBrightness.
    EXPECT_EQ(d.MDIBGStretchType, kxstHorz);
    EXPECT_EQ(d.InActiveEffect, ieGrayScale);
    EXPECT_TRUE(d.CapButtonsInLeft);
    EXPECT_EQ(d.BorderW, 4);
    EXPECT_EQ(d.FormMinWidth, 120);
    EXPECT_EQ(d.StatusBarName, "sb");
    EXPECT_EQ(d.BGPictureIndex, 77);  // kept as read, not checked against the pictures
    EXPECT_TRUE(d.MainMenuBarTransparent);
}

TEST_F(SkinDataLoad, AreasFollowTheirEntryForm) {
    TkxSkinData d(nullptr);
    // An entry is a name, a rectangle and, after the semicolon, flags. Here the name ends at the
    // last colon, so "a:b" is a whole name, unlike in the record lists, which split at the first.
    // The flags count only when there are exactly five: use, left, top, right, bottom. Thus
    // 1,0,1,0,1 means in use with top and bottom, while four or six flags leave all of them false.
    d.LoadFromFile(Skin(
        "[SKINAREAS]\ncount=5\n0=top:1,2,3,4;1,0,1,0,1\n1=four:5,6,7,8;1,1,1,1\n2=a:b:9,9,19,19;0,1,0,1,0\n"
        "3=plain:1,1,2,2\n4=wide:0,0,5,5;1,1,1,1,1,1\n"));
    ASSERT_EQ(d.AreaList.size(), 5u);
    struct Expect {
        const char* Name;
        TRect Rect;
        bool Use, L, T, R, B;
    } expected[] = {
        {"top", {1, 2, 3, 4}, true, false, true, false, true},
        {"four", {5, 6, 7, 8}, false, false, false, false, false},
        {"a:b", {9, 9, 19, 19}, false, true, false, true, false},
        {"plain", {1, 1, 2, 2}, false, false, false, false, false},
        {"wide", {0, 0, 5, 5}, false, false, false, false, false},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& a = *d.AreaList[i];
        const auto& e = expected[i];
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(a.IDName, e.Name);
        EXPECT_EQ(a.AreaRect, e.Rect);
        // The use flag and the four sides are independent: area "a:b" is not in use and still
        // keeps its left and right flags.
        EXPECT_EQ(a.UseAnchors, e.Use);
        EXPECT_EQ(a.AnchorLeft, e.L);
        EXPECT_EQ(a.AnchorTop, e.T);
        EXPECT_EQ(a.AnchorRight, e.R);
        EXPECT_EQ(a.AnchorBottom, e.B);
    }
    EXPECT_EQ(d.GetAreaIndex("a:b"), 2);
    EXPECT_EQ(d.GetAreaIndex("A:B"), -1);
}

TEST_F(SkinDataLoad, JpegPicturesByLowerCaseExtensionOnly) {
    WriteJpeg(dir / "photo.jpg", 12, 9, 0x808080);
    WriteJpeg(dir / "PHOTO2.JPG", 12, 9, 0x808080);
    TkxSkinData d(nullptr);
    d.LoadFromFile(Skin("[PICTURES]\n"));  // (a second PICTURES section is ignored)
    String path = dir / "jpeg.ini";
    WriteText(path,
              "[VERSION]\nver=2\n[PICTURES]\npicture=photo.jpg\nactivepicturescount=1\n0=photo.jpg\n[FORMINFO]\nborderwidth=1\n"
              "[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    d.LoadFromFile(path);
    EXPECT_EQ(d.FPicture->Width(), 12);
    EXPECT_EQ(d.FPicture->Height(), 9);
    EXPECT_EQ(d.ActivePicture(0)->Width(), 12);
    uint32_t p = PixelRgb(*d.FPicture, 6, 4);
    // Takes the three colour bytes in turn. JPEG is lossy, so each may be off by up to 3 from the
    // grey 0x80 that was written.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), 0x80, 3);

    WriteText(path, "[VERSION]\nver=2\n[PICTURES]\npicture=PHOTO2.JPG\n[FORMINFO]\nborderwidth=1\n"
                    "[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    EXPECT_ANY_THROW(d.LoadFromFile(path));  // read as a BMP file, which it is not
    // The previous skin loaded well, but the picture fails after the change has begun, so nothing
    // of that skin remains.
    EXPECT_TRUE(d.Empty);
}

TEST_F(SkinDataLoad, NamesOutsideTheSkinFolderAreRefusedNamingThePicture) {
    std::filesystem::create_directories(dir.Path() + "sub");
    WriteBmp(dir / "sub/inner.bmp", 3, 2, 0x0000FF);
    WriteBmp(dir / "outside.bmp", 5, 5, 0x0000FF);
    // The skin gets a folder of its own below the pictures, so "../outside.bmp" and
    // "../sub/inner.bmp" lead to files that exist. They are refused for where they lead and not
    // because they are missing. "x/../y.bmp" would stay inside the folder and is refused all the
    // same, for its ".." part.
    std::filesystem::create_directories(dir.Path() + "skin");
    const String path = dir / "skin/s.ini";
    const String outside = dir / "outside.bmp";
    for (const String& picture : {String("picture=../outside.bmp"), "mask=" + outside,
                                  String("activepicturescount=1\n0=sub/../../outside.bmp"),
                                  String("picture=../sub/inner.bmp"), String("picture=x/../y.bmp")}) {
        SCOPED_TRACE(picture);
        WriteText(path, "[VERSION]\nver=2\n[PICTURES]\n" + picture +
                            "\n[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
        TkxSkinData d(nullptr);
        try {
            d.LoadFromFile(path);
            ADD_FAILURE() << "loaded";
        } catch (EFOpenError& e) {
            // The name follows the last equals sign, which also works for the entry that has a
            // count line before it. The message must quote the name as the skin gives it, not as a
            // resolved path.
            const String name = picture.substr(picture.rfind('=') + 1);
            EXPECT_NE(e.Message().find("\"" + name + "\""), String::npos) << e.Message();
            EXPECT_NE(e.Message().find("leads out of the skin's folder"), String::npos) << e.Message();
            EXPECT_NE(e.Message().find(path), String::npos) << e.Message();
        }
        EXPECT_TRUE(d.Empty);
        EXPECT_TRUE(d.FPicture->Empty());
        EXPECT_TRUE(d.FMask->Empty());
    }
    // A sub-folder of the skin's folder is fine.
    WriteText(dir / "s2.ini", "[VERSION]\nver=2\n[PICTURES]\npicture=sub/inner.bmp\n"
                              "[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    TkxSkinData d(nullptr);
    d.LoadFromFile(dir / "s2.ini");
    EXPECT_EQ(d.FPicture->Width(), 3);

    struct Case {
        const char* Name;
        bool Safe;
    } names[] = {{"a.bmp", true}, {"sub/a.bmp", true}, {"..a.bmp", true}, {"a..b/c.bmp", true},
                 {"../a.bmp", false}, {"a/../b.bmp", false}, {"a\\..\\b.bmp", false}, {"/etc/a.bmp", false},
                 {"\\a.bmp", false}, {"C:a.bmp", false}, {"..", false}, {"", false}};
    // Two dots are refused only as a whole part of the path, so "..a.bmp" and "a..b/c.bmp" pass. A
    // backslash separates parts just as a slash does, and a leading separator, a drive letter or
    // an empty name is refused too.
    for (const auto& n : names) EXPECT_EQ(IsSafeSkinFileName(n.Name), n.Safe) << n.Name;
}

// A one-pixel monochrome .cur file.
static void WriteCursor(const String& Path) {
    const unsigned char cur[] = {
        0, 0, 2, 0, 1, 0,                                  // header: type 2 (cursor), one image
        1, 1, 2, 0, 0, 0, 0, 0, 56, 0, 0, 0, 22, 0, 0, 0,  // entry: 1x1, hotspot (0,0), 56 bytes at 22
        40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,                            // BITMAPINFOHEADER, height doubled
        0, 0, 0, 0, 255, 255, 255, 0,                      // palette
        0, 0, 0, 0,                                        // XOR row
        0, 0, 0, 0};                                       // AND row
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    WriteText(Path, String(reinterpret_cast<const char*>(cur), sizeof(cur)));
}

TEST_F(SkinDataLoad, CursorsGoToTheScreenTableFromTheStartIndex) {
    WriteCursor(dir / "arrow.cur");
    struct Case {
        const char* Start;
        Integer Expected;
    } cases[] = {{"startcursorindex=0\n", 1}, {"startcursorindex=-4\n", 1}, {"", 1}, {"startcursorindex=30\n", 30}};
    for (const auto& c : cases) {
        // The screen's table outlives the skin object, so without this reset a cursor from the
        // previous round could make a check pass.
        ResetApplication();
        TkxSkinData d(nullptr);
        d.LoadFromFile(Skin(String("[CURSORS]\n") + c.Start + "cursorscount=3\n0=arrow.cur\n1=missing.cur\n2=Arrow.CUR\n"));
        SCOPED_TRACE(c.Start);
        // A start index that is missing, zero or negative becomes 1. Cursor number i then goes to
        // start + i: with 30, the arrow is at 30, the missing file leaves 31 at the default, and
        // the third name fills 32. A file that is missing does not shift the ones after it.
        EXPECT_EQ(d.StartCursorIndex, c.Expected);
        EXPECT_EQ(d.FCursorsNames->Count(), 3);
        HCURSOR def = Screen()->Cursors(crDefault);
        EXPECT_NE(Screen()->Cursors(c.Expected), def);
        EXPECT_EQ(Screen()->Cursors(c.Expected + 1), def);  // missing file: left out
        EXPECT_NE(Screen()->Cursors(c.Expected + 2), def); // found whatever the case of its name
    }
    ResetApplication();
    TkxSkinData d(nullptr);
    // In build mode the names are read and kept, but no cursor reaches the screen, so index 40
    // still gives the default.
    d.BuildMode = true;
    d.LoadFromFile(Skin("[CURSORS]\nstartcursorindex=40\ncursorscount=1\n0=arrow.cur\n"));
    EXPECT_EQ(d.FCursorsNames->Count(), 1);
    EXPECT_EQ(Screen()->Cursors(40), Screen()->Cursors(crDefault));
}

// A cursor file that cannot be loaded, or whose name leads out of the
// skin's folder, is no error: its place in the screen's table is the null
// cursor, so the previous skin's cursor there goes and the default shows.
TEST_F(SkinDataLoad, ACursorThatCannotBeLoadedTakesThePreviousSkinsCursorOut) {
    WriteCursor(dir / "arrow.cur");
    TkxSkinData d(nullptr);
    // Fills places 50 to 52 first. A default cursor found there after the second load can then
    // only mean that the load emptied the place, not that it had been empty before.
    d.LoadFromFile(Skin("[CURSORS]\nstartcursorindex=50\ncursorscount=3\n0=arrow.cur\n1=arrow.cur\n2=arrow.cur\n"));
    const HCURSOR def = Screen()->Cursors(crDefault);
    for (Integer i = 50; i < 53; ++i) ASSERT_NE(Screen()->Cursors(i), def) << i;
    // The third one exists, but only outside the folder's rules.
    d.LoadFromFile(Skin("[CURSORS]\nstartcursorindex=50\ncursorscount=3\n0=missing.cur\n1=../arrow.cur\n2=" +
                        (dir / "arrow.cur") + "\n"));
    EXPECT_FALSE(d.Empty);
    for (Integer i = 50; i < 53; ++i) EXPECT_EQ(Screen()->Cursors(i), def) << i;
    // The screen's default itself is never emptied.
    Screen()->SetCursors(crDefault, nullptr);
    EXPECT_NE(Screen()->Cursors(crDefault), nullptr);
}

TEST_F(SkinDataLoad, SkinColoursFixedRecordsAndClearing) {
    TkxSkinData d(nullptr);
    EXPECT_EQ(d.FSkinColors->FcBtnFace, 0);
    EXPECT_EQ(d.HintWindow->FontHeight, 12);
    d.LoadFromFile(Skin("[SKINCOLORS]\ncbtnface=255\n[HINTWINDOW]\nfontname=Arial\n"
                        "[POPUPWINDOW]\nwindowpictureindex=1\n[LAYERFRAME]\npictureindex=0\ninactivepictureindex=1\n"
                        "alphablendvalue=200\n"));
    EXPECT_EQ(d.FSkinColors->FcBtnFace, 255);
    EXPECT_EQ(d.FSkinColors->FcWindow, 0);
    // The section gives a font name but no height. The load puts 13 in place of the 12 the object
    // started with, so values missing from a section are set as well and not left as they were.
    EXPECT_EQ(d.HintWindow->FontHeight, 13);
    EXPECT_EQ(d.HintWindow->FontName, "Arial");
    EXPECT_EQ(d.PopupWindow->WindowPictureIndex, 1);
    EXPECT_EQ(d.LayerFrame->PictureIndex, 0);
    EXPECT_EQ(d.LayerFrame->AlphaBlendValue, 200);
    EXPECT_EQ(d.LayerFrame->InActiveAlphaBlendValue, 255);

    d.ClearSkin();
    EXPECT_TRUE(d.Empty);
    // Clearing gives the system colours and not zeros, so controls without a skin have usable
    // colours to draw with.
    EXPECT_EQ(d.FSkinColors->FcBtnFace, clBtnFace);
    EXPECT_EQ(d.FSkinColors->Fc3DDkShadow, cl3DDkShadow);
    EXPECT_EQ(d.PopupWindow->WindowPictureIndex, -1);
    EXPECT_EQ(d.LayerFrame->PictureIndex, -1);
    EXPECT_EQ(d.LayerFrame->InActivePictureIndex, -1);
    EXPECT_EQ(d.LayerFrame->AlphaBlendValue, 200);  // the rest waits for the next load
    EXPECT_TRUE(d.CtrlList.empty());
    EXPECT_TRUE(d.ObjectList.empty());
    EXPECT_EQ(d.ActivePictureCount(), 0);
    EXPECT_EQ(d.FActivePicturesNames->Count(), 0);
    EXPECT_TRUE(d.FPicture->Empty());
    EXPECT_EQ(d.FPictureName, "");
    EXPECT_EQ(d.SkinName, "Test skin");  // descriptive texts stay
    EXPECT_EQ(d.ClRect, (TRect{5, 5, 35, 25}));

    // A skin without SKINCOLORS has ten black colours.
    d.LoadFromFile(Skin());
    // These fields held system colours after the clearing above, so the zeros show that a load
    // writes the colours even when their section is missing.
    EXPECT_EQ(d.FSkinColors->FcBtnFace, 0);
    EXPECT_EQ(d.FSkinColors->FcHighLightText, 0);
}

TEST_F(SkinDataLoad, GlobalChangeFontChangesTheKindsThatHaveFonts) {
    TkxSkinData d(nullptr);
    d.LoadFromFile(Skin());
    // The second argument is added to each record's own height and does not replace it: the hint
    // window goes from 13 to 15 and the button from 11 to 13. The slider record has font fields
    // too, but its kind is left out, so it stays at Arial 9.
    d.GlobalChangeFont("DejaVu Sans", 2);
    EXPECT_EQ(d.HintWindow->FontName, "DejaVu Sans");
    EXPECT_EQ(d.HintWindow->FontHeight, 15);
    auto* b = dynamic_cast<TTestButtonRecord*>(d.CtrlList[0].get());
    EXPECT_EQ(b->FontName, "DejaVu Sans");
    EXPECT_EQ(b->FontHeight, 13);
    auto* s = dynamic_cast<TTestSliderRecord*>(d.CtrlList[2].get());
    EXPECT_EQ(s->FontName, "Arial");
    EXPECT_EQ(s->FontHeight, 9);
    auto* c = dynamic_cast<TTestCaptionRecord*>(d.ObjectList[0].get());
    EXPECT_EQ(c->FontName, "DejaVu Sans");
    EXPECT_EQ(c->FontHeight, 15);
}

TEST_F(SkinDataLoad, AddAndDeletePictures) {
    WriteJpeg(dir / "extra.jpg", 6, 5, 0x00FF00);
    TkxSkinData d(nullptr);
    d.LoadFromFile(Skin());
    d.AddBitMap(dir / "extra.jpg");
    // This picture is already in the skin as number 1. Adding it again is allowed and gives a
    // second entry; the name is stored without its folder.
    d.AddBitMap(dir / "a1.bmp");
    ASSERT_EQ(d.ActivePictureCount(), 4);
    EXPECT_EQ((*d.FActivePicturesNames)[2], "extra.jpg");
    EXPECT_EQ((*d.FActivePicturesNames)[3], "a1.bmp");
    EXPECT_EQ(d.ActivePicture(2)->Width(), 6);
    // The picture list and the name list are matched by index. A failed add must leave both at 4,
    // or every later name would belong to the wrong picture.
    EXPECT_THROW(d.AddBitMap(dir / "missing.bmp"), Exception);
    EXPECT_EQ(d.ActivePictureCount(), 4);
    EXPECT_EQ(d.FActivePicturesNames->Count(), 4);

    // Later entries move down by one in both lists: a1.bmp, 4 pixels wide, goes from 1 to 0 with
    // its name.
    d.DeleteBitMap(0);
    EXPECT_EQ(d.ActivePictureCount(), 3);
    EXPECT_EQ((*d.FActivePicturesNames)[0], "a1.bmp");
    EXPECT_EQ(d.ActivePicture(0)->Width(), 4);
    // With three pictures left the valid indexes are 0 to 2, so 3 is the first one past the end.
    // Unlike reading a picture, which gives null, deleting with a bad index raises.
    for (Integer bad : {-1, 3, 100}) EXPECT_THROW(d.DeleteBitMap(bad), EListError) << bad;
    EXPECT_EQ(d.ActivePictureCount(), 3);
}
