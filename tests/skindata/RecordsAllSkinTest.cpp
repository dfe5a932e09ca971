/*
 * Builds a skin on disk that holds a section for each word in the two type-word tables, loads it,
 * and checks that the records come back with the right class and the same keys. WriteSkin creates
 * the file and remembers the expected sections, so it has to run before the comparisons. The
 * loaded skin is then saved and loaded a second time, and the two generations are compared record
 * by record. An extra form button, closebutton, shows that images are built from the skin's
 * pictures on both loads.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "RecordsAllSupportTest.h"
#include "SkinDataSupportTest.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

using namespace kx;
using namespace kx::rectest;

namespace {

class RecordsAllSkin : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        // The bitmaps must be in dir before a load, since skin.ini refers to them by bare file
        // name.
        skintest::WriteMinimalPictures(dir);
    }
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }

    // One section of every control and object word, each key off its default.
    String WriteSkin() {
        String ctrls = "[SKINCONTROLS]\ncount=" + std::to_string(ControlWords().size()) + "\n";
        // One more than the word table, to leave room for closebutton at the end.
        String objs = "[SKINOBJECTS]\ncount=" + std::to_string(ObjectWords().size() + 1) + "\n";
        String sections;
        for (size_t i = 0; i < ControlWords().size(); ++i) {
            const String& w = ControlWords()[i];
            // Entries look like "0=c_button:button", section name then type word. The c_ and o_
            // prefixes keep sections apart, because words such as "button" and "label" stand in
            // both tables.
            ctrls += std::to_string(i) + "=c_" + w + ":" + w + "\n";
            std::vector<String> keep;
            if (w == "updown")
                keep = {"lefttoppoint", "righttoppoint", "leftbottompoint", "rightbottompoint", "clientrect"};
            auto m = NonDefaultSection<TkxDataSkinControl>(w, keep);
            // Keyed by section name, which becomes the record's IDName, so the test can look up
            // what it should write.
            controlSections["c_" + w] = m;
            sections += SectionText("c_" + w, m);
        }
        for (size_t i = 0; i < ObjectWords().size(); ++i) {
            const String& w = ObjectWords()[i];
            objs += std::to_string(i) + "=o_" + w + ":" + w + "\n";
            std::vector<String> keep;
            // For these three words morphing stays at its written default, so the round trip sees
            // it only with that value.
            if (w == "bitlabel" || w == "trackbar" || w == "animate") keep = {"morphing"};
            auto m = NonDefaultSection<TkxDataSkinObject>(w, keep);
            objectSections["o_" + w] = m;
            sections += SectionText("o_" + w, m);
        }
        // A form button whose images the reader builds from the skin's pictures.
        objs += std::to_string(ObjectWords().size()) + "=closebutton:stdbutton\n";
        // The sizes come from the rectangles: 1,1,4,3 is 3x2 and 0,0,2,2 is 2x2. No active
        // rectangle is given, so that look must end up without an image.
        sections += "[closebutton]\nactivepictureindex=0\nskinrect=1,1,4,3\nrestorerect=0,0,2,2\n"
                    "alphamaskpictureindex=1\nhint=Maximize\ncommand=cmmaximize\n";
        String text =
            "[VERSION]\nver=2\n[PICTURES]\npicture=picture.bmp\nactivepicturescount=2\n0=a0.bmp\n1=a1.bmp\n"
            "[FORMINFO]\nclientrect=5,5,35,25\n[LAYERFRAME]\npictureindex=1\nfullborder=1\n" +
            objs + ctrls + sections;
        skintest::WriteText(dir / "skin.ini", text);
        return dir / "skin.ini";
    }

    static std::map<String, String> WrittenMap(TkxDataSkinControl& R) {
        // The INI lives in memory only; the record writes its section under its own IDName, which
        // is then read back as a map so that key order doesn't matter.
        TMemIniFile out("");
        R.SaveToFile(&out);
        return SectionMap(out, R.IDName);
    }
    static std::map<String, String> WrittenMap(TkxDataSkinObject& R) {
        TMemIniFile out("");
        R.SaveToFile(&out);
        return SectionMap(out, R.IDName);
    }

    skintest::TTempDir dir;
    // Filled by WriteSkin. A name not found here would yield an empty map, and the comparison with
    // the record's section would fail.
    std::map<String, std::map<String, String>> controlSections, objectSections;
};

} // namespace

TEST_F(RecordsAllSkin, EveryRecordTypeLoadsAndSavesBackEqual) {
    String path = WriteSkin();
    TkxSkinData a(nullptr);
    a.LoadFromFile(path);
    ASSERT_FALSE(a.Empty);
    // The loops below index the lists by word position, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(a.CtrlList.size(), ControlWords().size());
    ASSERT_EQ(a.ObjectList.size(), ObjectWords().size() + 1);

    for (size_t i = 0; i < ControlWords().size(); ++i) {
        auto& rec = *a.CtrlList[i];
        SCOPED_TRACE(rec.IDName);
        EXPECT_EQ(rec.IDName, "c_" + ControlWords()[i]);
        // A fresh record from the same word supplies the expected class; typeid on a reference to
        // a polymorphic base gives the actual derived type.
        auto probe = Make<TkxDataSkinControl>(ControlWords()[i]);
        const TkxDataSkinControl &r1 = rec, &r2 = *probe;
        EXPECT_EQ(std::type_index(typeid(r1)), std::type_index(typeid(r2)));
        EXPECT_EQ(WrittenMap(rec), controlSections[rec.IDName]);
    }
    for (size_t i = 0; i < ObjectWords().size(); ++i) {
        auto& rec = *a.ObjectList[i];
        SCOPED_TRACE(rec.IDName);
        EXPECT_EQ(rec.IDName, "o_" + ObjectWords()[i]);
        auto probe = Make<TkxDataSkinObject>(ObjectWords()[i]);
        const TkxDataSkinObject &r1 = rec, &r2 = *probe;
        EXPECT_EQ(std::type_index(typeid(r1)), std::type_index(typeid(r2)));
        EXPECT_EQ(WrittenMap(rec), objectSections[rec.IDName]);
    }
    // Fields read directly, as the controls and the form skinner read them.
    auto& scroll = dynamic_cast<TkxDataSkinListBox&>(*a.CtrlList[a.GetControlIndex("c_listbox")]);
    // This is the filler NonDefaultSection writes for plain text keys: "text of " plus the key.
    EXPECT_EQ(scroll.VScrollBarName, "text of vscrollbarname");
    EXPECT_EQ(dynamic_cast<TkxDataSkinBitLabelControl&>(*a.CtrlList[a.GetControlIndex("c_bitlabel")])
                  .Symbols->Count(),
              2);

    // The form button got its images from the skin's pictures: a0 is red, a1 green.
    auto& close = dynamic_cast<TkxDataSkinStdButton&>(*a.ObjectList[a.GetIndex("closebutton")]);
    // The section sets hint but no restore hint, so this text comes from the record itself.
    EXPECT_EQ(close.RestoreHint, "Restore");
    ASSERT_NE(close.FAlphaNormalImage, nullptr);
    EXPECT_EQ(close.FAlphaNormalImage->Width(), 3);
    EXPECT_EQ(close.FAlphaNormalImage->Height(), 2);
    // Mask a1 is pure green: alpha (0 + 255 + 0) / 3 = 85, red 255 premultiplied to 85.
    EXPECT_EQ(close.FAlphaNormalImage->GetPixel(0, 0), 0x55550000u);
    ASSERT_NE(close.FAlphaRestoreNormalImage, nullptr);
    EXPECT_EQ(close.FAlphaActiveImage, nullptr); // no active rectangle

    // Saved in the same folder, beside the bitmaps the second load needs.
    a.SaveToFile(dir / "again.ini");
    TkxSkinData b(nullptr);
    b.LoadFromFile(dir / "again.ini");
    ASSERT_EQ(b.CtrlList.size(), a.CtrlList.size());
    ASSERT_EQ(b.ObjectList.size(), a.ObjectList.size());
    for (size_t i = 0; i < a.CtrlList.size(); ++i) {
        SCOPED_TRACE(a.CtrlList[i]->IDName);
        const TkxDataSkinControl &r1 = *a.CtrlList[i], &r2 = *b.CtrlList[i];
        EXPECT_EQ(std::type_index(typeid(r1)), std::type_index(typeid(r2)));
        EXPECT_EQ(WrittenMap(*b.CtrlList[i]), WrittenMap(*a.CtrlList[i]));
    }
    // Unlike the first pass, this loop covers the whole list, closebutton included.
    for (size_t i = 0; i < a.ObjectList.size(); ++i) {
        SCOPED_TRACE(a.ObjectList[i]->IDName);
        const TkxDataSkinObject &r1 = *a.ObjectList[i], &r2 = *b.ObjectList[i];
        EXPECT_EQ(std::type_index(typeid(r1)), std::type_index(typeid(r2)));
        EXPECT_EQ(WrittenMap(*b.ObjectList[i]), WrittenMap(*a.ObjectList[i]));
    }
    auto& close2 = dynamic_cast<TkxDataSkinStdButton&>(*b.ObjectList[b.GetIndex("closebutton")]);
    ASSERT_NE(close2.FAlphaNormalImage, nullptr);
    // The last pixel of the 3x2 image, to show that the far corner is filled as well.
    EXPECT_EQ(close2.FAlphaNormalImage->GetPixel(2, 1), 0x55550000u);
}
