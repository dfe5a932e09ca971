/*
 * Round-trip tests for writing a skin: a small ini skin with its pictures is loaded into
 * TkxSkinData, written out again, and checked either as raw ini text or by loading the result into
 * a second object. The fixture registers the test record classes and writes the pictures before a
 * test body runs, because the loads rely on both. ExpectSameSkin is the shared comparison for the
 * tests that load a skin back. The last test builds the decompressed stream layout by hand for
 * versions 1 to 3 and also feeds in a version 4 header and a shortened stream.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinDataSupportTest.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

using namespace kx;
using namespace kx::skintest;

namespace {

// GoogleTest builds a new fixture object for each test, so each test gets its own dir. The folder
// outlives TearDown and is removed when the fixture is destroyed.
class SkinDataSave : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        // The record words must be known before a skin is loaded: an entry with an unregistered
        // word is dropped, as "unknownword" in MinimalSkin shows.
        RegisterTestRecords();
        WriteMinimalPictures(dir);
    }
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }
    // Each call overwrites the same skin.ini, so a test that needs two sources at once must write
    // the second under another name. Extra goes after the last section of the minimal text and
    // should therefore begin with a section header.
    String Skin(const String& Extra = "") {
        WriteText(dir / "skin.ini", MinimalSkin(Extra));
        return dir / "skin.ini";
    }
    // Parses the file afresh from disk and copies the names into a vector, so that one EXPECT_EQ
    // checks both the set of sections and their order.
    static std::vector<String> SectionsOf(const String& Path) {
        TMemIniFile f(Path);
        TStringList l;
        f.ReadSections(l);
        std::vector<String> r;
        for (Integer i = 0; i < l.Count(); ++i) r.push_back(l[i]);
        return r;
    }
    TTempDir dir;
};

// Fills the sections MinimalSkin leaves out. The [FORMINFO] header here is empty and repeats one
// MinimalSkin already has. The negative colour is 0xFF00000F as a 32-bit value, so it covers a
// number with its high byte set. No test creates none.cur; only the cursor's name and index are
// compared.
const char* kFullSkinExtra =
    "[CURSORS]\nstartcursorindex=5\ncursorscount=1\n0=none.cur\n"
    "[FORMINFO]\n"
    "[SKINAREAS]\ncount=2\n0=top:1,2,3,4;1,0,1,0,1\n1=side:5,6,7,8;0,1,0,1,0\n"
    "[SKINCOLORS]\ncbtnface=123\nc3ddkshadow=-16777201\n"
    "[HINTWINDOW]\nfontheight=9\nfontstyle=fsitalic\n"
    "[LAYERFRAME]\nalphablendvalue=200\nbuttonsrect=1,2,3,4\n"
    "[POPUPWINDOW]\nitemsrect=4,4,20,20\nstretchtype=stvert\n";

// Field-by-field equality of two loaded skins (the parts a test skin sets).
void ExpectSameSkin(TkxSkinData& a, TkxSkinData& b, bool Cursors = true) {
    EXPECT_EQ(a.SkinName, b.SkinName);
    EXPECT_EQ(a.SkinAuthor, b.SkinAuthor);
    EXPECT_EQ(a.FPictureName, b.FPictureName);
    EXPECT_EQ(a.FPicture->Width(), b.FPicture->Width());
    EXPECT_EQ(a.FPicture->Height(), b.FPicture->Height());
    // The ASSERT checks on counts protect the indexed loops that follow them. In a helper they
    // return from this function only, so the calling test carries on after such a failure.
    ASSERT_EQ(a.ActivePictureCount(), b.ActivePictureCount());
    for (Integer i = 0; i < a.ActivePictureCount(); ++i) {
        EXPECT_EQ((*a.FActivePicturesNames)[i], (*b.FActivePicturesNames)[i]);
        EXPECT_EQ(a.ActivePicture(i)->Width(), b.ActivePicture(i)->Width());
        // Pixel (1, 1) must exist in each additional picture; the smallest one that the tests
        // compare is 4x4.
        EXPECT_EQ(PixelRgb(*a.ActivePicture(i), 1, 1), PixelRgb(*b.ActivePicture(i), 1, 1));
    }
    EXPECT_EQ(a.ClRect, b.ClRect);
    EXPECT_EQ(a.LTPoint, b.LTPoint);
    EXPECT_EQ(a.RBPoint, b.RBPoint);
    // Callers pass false for a skin loaded from a decompressed stream, where the cursor names are
    // expected to be empty even though the source skin lists one.
    if (Cursors) {
        EXPECT_EQ(a.StartCursorIndex, b.StartCursorIndex);
        EXPECT_TRUE(a.FCursorsNames->Equals(*b.FCursorsNames));
    }
    ASSERT_EQ(a.AreaList.size(), b.AreaList.size());
    for (size_t i = 0; i < a.AreaList.size(); ++i) {
        EXPECT_EQ(a.AreaList[i]->IDName, b.AreaList[i]->IDName);
        EXPECT_EQ(a.AreaList[i]->AreaRect, b.AreaList[i]->AreaRect);
        EXPECT_EQ(a.AreaList[i]->AnchorTop, b.AreaList[i]->AnchorTop);
        EXPECT_EQ(a.AreaList[i]->AnchorRight, b.AreaList[i]->AnchorRight);
    }
    EXPECT_EQ(a.FSkinColors->FcBtnFace, b.FSkinColors->FcBtnFace);
    EXPECT_EQ(a.FSkinColors->Fc3DDkShadow, b.FSkinColors->Fc3DDkShadow);
    EXPECT_EQ(a.HintWindow->FontHeight, b.HintWindow->FontHeight);
    EXPECT_EQ(a.HintWindow->FontStyle, b.HintWindow->FontStyle);
    EXPECT_EQ(a.LayerFrame->AlphaBlendValue, b.LayerFrame->AlphaBlendValue);
    EXPECT_EQ(a.LayerFrame->ButtonsRect, b.LayerFrame->ButtonsRect);
    EXPECT_EQ(a.PopupWindow->ItemsRect, b.PopupWindow->ItemsRect);
    EXPECT_EQ(a.PopupWindow->StretchType, b.PopupWindow->StretchType);
    ASSERT_EQ(a.CtrlList.size(), b.CtrlList.size());
    for (size_t i = 0; i < a.CtrlList.size(); ++i) {
        EXPECT_EQ(a.CtrlList[i]->IDName, b.CtrlList[i]->IDName);
        const TkxDataSkinControl& ca = *a.CtrlList[i];
        const TkxDataSkinControl& cb = *b.CtrlList[i];
        // typeid is applied to references to the records, so it yields their dynamic types.
        // Applied to the pointers it would compare only the declared pointer type and could not
        // tell a button from a slider.
        EXPECT_EQ(typeid(ca), typeid(cb));
        EXPECT_EQ(a.CtrlList[i]->SkinRect, b.CtrlList[i]->SkinRect);
    }
    ASSERT_EQ(a.ObjectList.size(), b.ObjectList.size());
    for (size_t i = 0; i < a.ObjectList.size(); ++i) {
        EXPECT_EQ(a.ObjectList[i]->IDName, b.ObjectList[i]->IDName);
        EXPECT_EQ(a.ObjectList[i]->SkinRect, b.ObjectList[i]->SkinRect);
    }
}

} // namespace

TEST_F(SkinDataSave, SectionsAreWrittenInOrderAndUnrelatedOnesKept) {
    TkxSkinData d(nullptr);
    d.LoadFromFile(Skin(kFullSkinExtra));
    String target = dir / "out.ini";
    // The target exists before the save and mixes content that must survive (the comment and
    // [oldrecord]) with a [VERSION] section that must be replaced.
    WriteText(target, "; kept comment\n[oldrecord]\nskinrect=1,1,1,1\n[VERSION]\nver=1\nstale=yes\n");
    d.SaveToFile(target);
    // Sections already in the target keep their place, so oldrecord and VERSION come first and the
    // others follow in writing order. The two button entries share one [button] section, and
    // [slider] appears although the source text has no such section.
    std::vector<String> expected = {"oldrecord",   "VERSION",  "PICTURES",   "CURSORS",    "FORMINFO",
                                    "POPUPWINDOW", "LAYERFRAME", "HINTWINDOW", "SKINAREAS", "SKINCOLORS",
                                    "SKINOBJECTS", "caption",  "SKINCONTROLS", "button",   "slider"};
    EXPECT_EQ(SectionsOf(target), expected);
    String text = ReadText(target);
    EXPECT_NE(text.find("; kept comment"), String::npos);
    TMemIniFile f(target);
    EXPECT_EQ(f.ReadString("oldrecord", "skinrect", ""), "1,1,1,1");
    EXPECT_EQ(f.ReadString("VERSION", "ver", ""), "2");
    // The fallback "gone" comes back only if the key is missing, which shows that the old
    // [VERSION] section was replaced and not merged.
    EXPECT_EQ(f.ReadString("VERSION", "stale", "gone"), "gone");
    // The source lists four controls. Entry 1 has an unknown word and is dropped, so the count
    // becomes 3 and the slider moves from index 3 to index 2. The repeated button entry is kept as
    // a record of its own.
    EXPECT_EQ(f.ReadString("SKINCONTROLS", "count", ""), "3");
    EXPECT_EQ(f.ReadString("SKINCONTROLS", "0", ""), "button:xbutton");
    EXPECT_EQ(f.ReadString("SKINCONTROLS", "1", ""), "button:xbutton");
    EXPECT_EQ(f.ReadString("SKINCONTROLS", "2", ""), "slider:xslider");
    EXPECT_EQ(f.ReadString("SKINOBJECTS", "0", ""), "caption:xcaption");
    EXPECT_EQ(f.ReadString("SKINAREAS", "0", ""), "top:1,2,3,4;1,0,1,0,1");
    EXPECT_EQ(f.ReadString("PICTURES", "activepicturescount", ""), "2");
    EXPECT_EQ(f.ReadString("PICTURES", "1", ""), "a1.bmp");
    EXPECT_EQ(f.ReadString("CURSORS", "startcursorindex", ""), "5");

    TStringList keys;
    f.ReadSection("VERSION", keys);
    EXPECT_EQ(keys.CommaText(), "ver,skinname,skinauthor,authoremail,authorurl,skincomments");
    f.ReadSection("FORMINFO", keys);
    // The source sets only three [FORMINFO] keys, yet 39 are written: the writer puts out values
    // the skin never mentioned. The fixed indexes below pin the key order, so adding or moving a
    // key means updating them.
    ASSERT_EQ(keys.Count(), 39);
    EXPECT_EQ(keys[0], "lefttoppoint");
    EXPECT_EQ(keys[4], "clientrect");
    EXPECT_EQ(keys[13], "stretchtype");
    EXPECT_EQ(keys[38], "mainmenubartransparent");
    f.ReadSection("LAYERFRAME", keys);
    EXPECT_EQ(keys[8], "clientrect");
    EXPECT_EQ(keys[9], "alphablendvalue");
    EXPECT_EQ(keys[10], "inactivealphablendvalue");
    EXPECT_EQ(keys[11], "borderrect");
    // Only two colours are set in the source, but all ten are written, in a fixed order that
    // differs from the order of the source.
    f.ReadSection("SKINCOLORS", keys);
    EXPECT_EQ(keys.CommaText(),
              "cbtnface,cbtntext,cwindow,cwindowtext,chighlight,chighlighttext,cbtnhighlight,cbtnshadow,c3dlight,"
              "c3ddkshadow");
}

TEST_F(SkinDataSave, SavedAndStoredSkinsLoadBackEqual) {
    TkxSkinData a(nullptr);
    a.LoadFromFile(Skin(kFullSkinExtra));
    String copyDir = dir.Path() + "copy/";
    std::filesystem::create_directories(copyDir);
    // Unlike a plain text check, this needs the pictures as well: the copy folder starts empty, so
    // the later load can find only what the store wrote there.
    a.StoreToDisk(copyDir + "skin.ini");
    for (const char* name : {"skin.ini", "picture.bmp", "a0.bmp", "a1.bmp"})
        EXPECT_TRUE(FileExists(copyDir + name)) << name;
    TkxSkinData b(nullptr);
    b.LoadFromFile(copyDir + "skin.ini");
    ASSERT_FALSE(b.Empty);
    ExpectSameSkin(a, b);
    // The last pixel of the 40x30 picture, so a picture cut short or shifted would show up here.
    EXPECT_EQ(PixelRgb(*b.FPicture, 39, 29), 0x102030u);
    // Saving a loaded skin again gives the same text.
    a.SaveToFile(dir / "again1.ini");
    // a came from handwritten text and b from text the writer produced. Equal output means one
    // save already brings a skin to its final form.
    b.SaveToFile(dir / "again2.ini");
    EXPECT_EQ(ReadText(dir / "again1.ini"), ReadText(dir / "again2.ini"));
}

TEST_F(SkinDataSave, StoreToDiskWritesJpegNamesAsJpegAndStaysInItsFolder) {
    // The main picture is a JPEG and one additional picture sits in a subfolder, so the store has
    // to choose a format from the name and create pics under the output folder, which the test
    // does not do.
    WriteJpeg(dir / "photo.jpg", 16, 8, 0x2060A0);
    std::filesystem::create_directories(dir.Path() + "pics");
    WriteBmp(dir / "pics/side.bmp", 3, 3, 0x000000);
    String src = dir / "j.ini";
    WriteText(src, "[VERSION]\nver=2\n[PICTURES]\npicture=photo.jpg\nactivepicturescount=2\n0=pics/side.bmp\n1=a0.bmp\n"
                   "[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=0\n");
    TkxSkinData d(nullptr);
    d.LoadFromFile(src);
    // A name that would leave the folder fails the store before anything
    // is written, naming the picture and the reason.
    d.AddBitMap(dir / "a1.bmp");
    (*d.FActivePicturesNames).SetStrings(2, "../escaped.bmp");
    // Relative to out, "../escaped.bmp" would land directly in dir, which is why that path is
    // checked after the failed store.
    String out = dir.Path() + "out/";
    std::filesystem::create_directories(out);
    try {
        d.StoreToDisk(out + "j.ini");
        // ADD_FAILURE records the failure without leaving the test, so the checks on leftover
        // files still run.
        ADD_FAILURE() << "the store succeeded";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find("\"../escaped.bmp\""), String::npos) << e.Message();
        EXPECT_NE(e.Message().find(out), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("leads out of the skin's folder"), String::npos) << e.Message();
    }
    EXPECT_FALSE(FileExists(dir / "escaped.bmp"));
    // The ini and the main picture have acceptable names, so their absence shows that all names
    // are checked before the first write.
    EXPECT_FALSE(FileExists(out + "j.ini"));
    EXPECT_FALSE(FileExists(out + "photo.jpg"));
    // Index 2 is the picture added above, after the two named in the ini. With it gone, the same
    // object stores normally, so the failed attempt left it usable.
    d.DeleteBitMap(2);
    d.StoreToDisk(out + "j.ini");
    EXPECT_TRUE(FileExists(out + "pics/side.bmp"));
    String jpeg = ReadText(out + "photo.jpg");
    ASSERT_GE(jpeg.size(), 3u);
    // A JPEG file starts with the bytes FF D8. The cast is needed because plain char may be
    // signed, and FF would then compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    EXPECT_EQ(ReadText(out + "a0.bmp").substr(0, 2), "BM");

    TkxSkinData back(nullptr);
    back.LoadFromFile(out + "j.ini");
    EXPECT_EQ(back.FPicture->Width(), 16);
    uint32_t p = PixelRgb(*back.FPicture, 8, 4);
    // JPEG is lossy, so each channel may differ by up to 4: red 0x20 is 32 and passes from 28 to
    // 36. The sample is taken from the middle of a single-colour picture.
    EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), 0x20, 4);
    EXPECT_NEAR(static_cast<int>(p >> 8 & 0xFF), 0x60, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xA0, 4);
    EXPECT_EQ(back.ActivePicture(0)->Width(), 3);
}

TEST_F(SkinDataSave, ADecompressedLayoutLoadsLikeAFile) {
    TkxSkinData a(nullptr);
    a.LoadFromFile(Skin(kFullSkinExtra));
    // Builds the stream in reading order: version, optional pictures, count and data of the
    // additional pictures, then the ini text up to the end with no length in front. The order must
    // match the loader exactly, as nothing in the stream marks where a part begins.
    auto layout = [&](Integer Version, bool Inactive) {
        auto s = std::make_unique<TMemoryStream>();
        s->WriteBuffer(&Version, 4);
        auto pic = [&](TBitmap* B) {
            // A zero flag means a picture follows; 1 means the slot is empty and no picture data
            // comes after it.
            Byte flag = B ? 0 : 1;
            s->WriteBuffer(&flag, 1);
            if (B) B->SaveToStream(*s);
        };
        pic(a.FPicture.get());
        // The inactive picture's slot exists only in versions 2 and 3, and the roll-up pair below
        // only in versions 1 and 2. Writing a slot for the wrong version would shift everything
        // after it.
        if (Version == 2 || Version == 3) pic(Inactive ? a.ActivePicture(1) : nullptr);
        pic(nullptr);
        if (Version == 1 || Version == 2) {
            pic(a.ActivePicture(0));
            pic(nullptr);
        }
        Integer n = a.ActivePictureCount();
        s->WriteBuffer(&n, 4);
        // Additional pictures carry no flag byte, since the count before them already says how
        // many follow.
        for (Integer i = 0; i < n; ++i) a.ActivePicture(i)->SaveToStream(*s);
        TMemIniFile ini("");
        a.SaveToCustomIniFile(&ini);
        TStringList text;
        ini.GetStrings(text);
        text.SaveToStream(*s, TEncoding::ANSI());
        return s;
    };
    for (Integer version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        TkxSkinData b(nullptr);
        auto s = layout(version, true);
        // The stream is passed with its position still at the end from writing, so the loader is
        // expected to rewind it itself.
        b.LoadFromDecompressedStream(*s);
        ASSERT_FALSE(b.Empty);
        ExpectSameSkin(a, b, false);
        EXPECT_EQ(b.FCursorsNames->Count(), 0);  // a compressed skin has no cursor files
        // The expected widths follow from the layout: a1 is 4 wide and fills the inactive slot in
        // versions 2 and 3, a0 is 8 wide and fills the roll-up slot in versions 1 and 2. A missing
        // slot leaves width 0.
        EXPECT_EQ(b.FInActivePicture->Width(), version == 1 ? 0 : 4);
        EXPECT_EQ(b.FRollUpPicture->Width(), version == 3 ? 0 : 8);
        EXPECT_TRUE(b.FMask->Empty());
    }
    TkxSkinData c(nullptr);
    // c first holds a real skin, so the checks below show that an unsupported version clears the
    // old data and does not merely leave an empty object empty.
    c.LoadFromFile(Skin());
    Integer v4 = 4;
    TMemoryStream s4;
    s4.WriteBuffer(&v4, 4);
    int loads = 0;
    c.OnLoadData = [&](TObject*) { ++loads; };
    c.LoadFromDecompressedStream(s4);
    EXPECT_TRUE(c.Empty);
    EXPECT_FALSE(c.ChangeSkinDataProcess);
    // The load event must not fire when nothing was loaded, and the in-progress flag must still be
    // reset.
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(c.CtrlList.empty());

    // A stream cut inside an additional picture fails like a damaged file.
    auto cut = layout(2, false);
    TMemoryStream shortStream;
    // Writing left the position at the end; without the rewind CopyFrom would have nothing to
    // copy.
    cut->SetPosition(0);
    shortStream.CopyFrom(*cut, cut->Size() / 2);
    EXPECT_ANY_THROW(c.LoadFromDecompressedStream(shortStream));
    EXPECT_TRUE(c.Empty);
    // The flag must also be cleared when the load ends in an exception.
    EXPECT_FALSE(c.ChangeSkinDataProcess);
}
