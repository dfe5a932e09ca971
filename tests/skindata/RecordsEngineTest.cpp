/*
 * Checks how skin records are filled from ini sections and written back through their field
 * tables, and how a registry ties kind words to record classes. A record's constructor argument
 * becomes its IDName, which is also the section that LoadFromFile reads and SaveToFile writes. The
 * loading tests build an in-memory file with Ini and compare fields, while the saving tests
 * compare the order of the written keys through KeysOf. The registry tests each fill a registry of
 * their own, so no registration carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "SkinDataSupportTest.h"

using namespace kx;
using namespace kx::skintest;

namespace {

// The content comes from Text through SetStrings, not from a file on disk. The caller owns the
// result and hands the records a plain pointer to it.
std::unique_ptr<TMemIniFile> Ini(const String& Text) {
    auto f = std::make_unique<TMemIniFile>("");
    TStringList l;
    l.SetText(Text);
    f->SetStrings(l);
    return f;
}

// The key names of a section in file order.
std::vector<String> KeysOf(TMemIniFile& F, const String& Section) {
    TStringList keys;
    F.ReadSection(Section, keys);
    std::vector<String> r;
    for (Integer i = 0; i < keys.Count(); ++i) r.push_back(keys[i]);
    return r;
}

} // namespace

// Loading from a file that lacks the section does not fail. It sets the fields as if each key were
// missing, so a caller can't tell an absent section from an empty one by the result.
TEST(RecordsEngine, AMissingSectionGivesEveryReaderDefault) {
    auto f = Ini("[other]\nx=1\n");
    TTestMenuButtonRecord r("absent");
    r.LoadFromFile(f.get());
    EXPECT_EQ(r.IDName, "absent");
    // Picture indexes fall back to -1 because 0 is a valid index, the first picture.
    EXPECT_EQ(r.PictureIndex, -1);
    EXPECT_EQ(r.MaskPictureIndex, -1);
    EXPECT_EQ(r.CursorIndex, -1);
    EXPECT_EQ(r.SkinRect, (TRect{0, 0, 0, 0}));
    EXPECT_EQ(r.LTPoint, (TPoint{0, 0}));
    EXPECT_EQ(r.ClRect, (TRect{0, 0, 0, 0}));
    EXPECT_FALSE(r.LeftStretch);
    EXPECT_EQ(r.StretchType, kxstFull);
    // The constructor's values are not what a reader leaves: the table's defaults are.
    EXPECT_EQ(r.FontName, "Tahoma");
    EXPECT_EQ(r.FontHeight, 13);
    EXPECT_EQ(r.Shape, tsRound);
    EXPECT_EQ(r.FrameCount, 1);
    // Loading creates the list even when there are no symbols. This has to be an ASSERT, because
    // the next line dereferences the pointer.
    ASSERT_TRUE(r.Symbols);
    EXPECT_EQ(r.Symbols->Count(), 0);
    EXPECT_EQ(r.TrackButtonRect, (TRect{0, 0, 0, 0}));
}

TEST(RecordsEngine, BaseKeysAreReadFirstAndTheHookSeesOwnKeys) {
    // The keys of the root, the nine-part base, the test class and the derived class share one
    // section. One key is in upper case and framecount is out of range, to check key matching and
    // the correction after reading.
    auto f = Ini(
        "[mb]\nPictureIndex=3\nskinrect=1,2,3,4\nlefttoppoint=5,6\nstretchtype=stvert\nFONTNAME=Verdana\n"
        "fontstyle=fsbold,fsunderline\nframecount=-4\nshape=square\nsymbolslinecount=2\nsymbolsline0=A\n"
        "symbolsline1=B\ntrackbuttonrect=9,9,19,19\n");
    TTestMenuButtonRecord r("mb");
    r.LoadFromFile(f.get());
    EXPECT_EQ(r.PictureIndex, 3);
    EXPECT_EQ(r.SkinRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(r.LTPoint, (TPoint{5, 6}));
    EXPECT_EQ(r.StretchType, kxstVert);
    EXPECT_EQ(r.FontName, "Verdana");  // keys match without regard to case
    EXPECT_EQ(r.FontStyle, (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(r.FrameCount, 1);  // clamped after reading
    EXPECT_EQ(r.Shape, tsSquare);
    ASSERT_EQ(r.Symbols->Count(), 2);
    EXPECT_EQ((*r.Symbols)[1], "B");
    // This key belongs to the derived class, so it shows that the one LoadFromFile call covers the
    // derived table as well as the base ones.
    EXPECT_EQ(r.TrackButtonRect, (TRect{9, 9, 19, 19}));
}

TEST(RecordsEngine, WriterErasesTheSectionAndWritesInWriteOrder) {
    // The stale key shows whether the old section is erased before writing, and the second section
    // shows that the erasing stops at the record's own section.
    auto f = Ini("[mb]\nstale=1\nfontname=Old\n[after]\nkeep=1\n");
    TTestMenuButtonRecord r("mb");
    r.FontName = "Courier";
    r.Symbols = std::make_unique<TStringList>();
    r.Symbols->Add("x");
    r.SaveToFile(f.get());
    // The comparison is exact, in names and in order. A field added to one of these tables, or
    // moved in a write order, needs the same change here. The single symbol gives two keys, the
    // count and symbolsline0.
    std::vector<String> expected = {
        // root
        "pictureindex", "maskpictureindex", "cursorindex", "skinrect",
        // nine-part base: stretcheffect before the side flags
        "lefttoppoint", "righttoppoint", "leftbottompoint", "rightbottompoint", "clientrect", "stretcheffect",
        "leftstretch", "topstretch", "rightstretch", "bottomstretch", "stretchtype",
        // the test class: down before disabled, the rest in reader order
        "fontname", "fontheight", "fontstyle", "fontcolor", "disabledfontcolor", "downfontcolor", "alignment",
        "morphkind", "shape", "symbolslinecount", "symbolsline0", "framecount",
        // derived class
        "trackbuttonrect"};
    EXPECT_EQ(KeysOf(*f, "mb"), expected);
    EXPECT_EQ(f->ReadString("mb", "fontname", ""), "Courier");
    EXPECT_EQ(f->ReadString("after", "keep", ""), "1");
}

// The values are chosen to differ from what a missing key would give, for example 7 frames against
// 1 and Arial against Tahoma. A field left out by the writer or the reader then shows up as its
// default.
TEST(RecordsEngine, WriteThenReadGivesEqualFields) {
    TTestMenuButtonRecord a("rt");
    a.PictureIndex = 2;
    a.MaskPictureIndex = 5;
    a.CursorIndex = 1;
    // Rectangles and points hold no negative numbers here, because their reader drops the minus
    // sign and -2 would come back as 2.
    a.SkinRect = {3, 4, 50, 60};
    a.RBPoint = {7, 8};
    a.ClRect = {1, 1, 9, 9};
    a.TopStretch = a.StretchEffect = true;
    a.StretchType = kxstHorz;
    a.FontName = "Arial";
    // A plain integer keeps its sign, unlike the parts of a rectangle.
    a.FontHeight = -11;
    a.FontStyle = TFontStyles{fsItalic};
    a.FontColor = clBtnFace;
    a.DownFontColor = 0x123456;
    a.Alignment = taLeftJustify;
    a.MorphKind = mkPush;
    a.Shape = tsNone;
    a.Symbols = std::make_unique<TStringList>();
    a.Symbols->Add("one");
    a.Symbols->Add("two");
    a.FrameCount = 7;
    a.TrackButtonRect = {1, 2, 3, 4};
    TMemIniFile f("");
    a.SaveToFile(&f);
    // The second record needs the same name, since the name selects the section to read.
    TTestMenuButtonRecord b("rt");
    b.LoadFromFile(&f);
    EXPECT_EQ(b.PictureIndex, 2);
    EXPECT_EQ(b.MaskPictureIndex, 5);
    EXPECT_EQ(b.CursorIndex, 1);
    EXPECT_EQ(b.SkinRect, a.SkinRect);
    EXPECT_EQ(b.RBPoint, a.RBPoint);
    EXPECT_EQ(b.ClRect, a.ClRect);
    // LeftStretch was left unset, so this also catches side flags that are swapped between writing
    // and reading.
    EXPECT_TRUE(b.TopStretch && b.StretchEffect && !b.LeftStretch);
    EXPECT_EQ(b.StretchType, kxstHorz);
    EXPECT_EQ(b.FontName, "Arial");
    EXPECT_EQ(b.FontHeight, -11);
    EXPECT_EQ(b.FontStyle, TFontStyles{fsItalic});
    EXPECT_EQ(b.FontColor, clBtnFace);
    EXPECT_EQ(b.DownFontColor, 0x123456);
    EXPECT_EQ(b.Alignment, taLeftJustify);
    EXPECT_EQ(b.MorphKind, mkPush);
    EXPECT_EQ(b.Shape, tsNone);
    EXPECT_TRUE(b.Symbols->Equals(*a.Symbols));
    EXPECT_EQ(b.FrameCount, 7);
    EXPECT_EQ(b.TrackButtonRect, a.TrackButtonRect);
}

TEST(RecordsEngine, ObjectRootReadsAndWritesItsTable) {
    // Five keys are given. The other fields have to come from the table's defaults.
    auto f = Ini("[cap]\nhint=Close it\nrollup=1\nactivepictureindex=4\nmorphing=1\nmorphkind=mkgradient\n");
    TkxDataSkinObject o("cap");
    o.LoadFromFile(f.get());
    EXPECT_EQ(o.Hint, "Close it");
    EXPECT_TRUE(o.RollUp);
    EXPECT_EQ(o.ActivePictureIndex, 4);
    EXPECT_EQ(o.ActiveMaskPictureIndex, -1);
    EXPECT_EQ(o.GlowLayerPictureIndex, -1);
    // The alpha value defaults to 255, fully opaque, and not to -1 like the picture indexes above
    // it.
    EXPECT_EQ(o.GlowLayerAlphaBlendValue, 255);
    EXPECT_TRUE(o.Morphing);
    EXPECT_EQ(o.MorphKind, mkGradient);
    TMemIniFile out("");
    o.SaveToFile(&out);
    // All sixteen keys are written although the input held five, so saving a loaded object also
    // stores the defaults it picked up.
    std::vector<String> expected = {"hint",           "rollup",         "activepictureindex",
                                    "activemaskpictureindex", "skinrectinapicture", "cursorindex",
                                    "skinrect",       "activeskinrect", "inactiveskinrect",
                                    "morphing",       "morphkind",      "glowlayerpictureindex",
                                    "glowlayermaskpictureindex", "glowlayeroffsetx", "glowlayeroffsety",
                                    "glowlayeralphablendvalue"};
    EXPECT_EQ(KeysOf(out, "cap"), expected);
}

TEST(RecordsEngine, WriteOrderNamingAnUnknownKeyIsRefused) {
    struct R {
        Integer A = 0;
    };
    // The table knows the key "a" alone, so an order naming "b" fails while the table is being
    // built, before a record is read or written.
    EXPECT_THROW(TkxRecordFields<R>().Int("a", &R::A).WriteOrder({"b"}), EListError);
}

TEST(RecordsRegistry, WordsAreExactAndCaseSensitive) {
    TkxRecordRegistry<TkxDataSkinControl> reg;
    reg.Register<TTestButtonRecord>("button");
    // The first argument selects the class and the second becomes the record's name.
    auto r = reg.Create("button", "b1");
    ASSERT_TRUE(r);
    EXPECT_NE(dynamic_cast<TTestButtonRecord*>(r.get()), nullptr);
    EXPECT_EQ(r->IDName, "b1");
    // An unknown word gives a null pointer and no exception, so callers have to test the result.
    // Neither case nor a trailing blank is forgiven.
    EXPECT_FALSE(reg.Create("Button", "b1"));
    EXPECT_FALSE(reg.Create("button ", "b1"));
    EXPECT_FALSE(reg.Create("", "b1"));
}

TEST(RecordsRegistry, DerivedClassesWriteTheirOwnWordInEitherRegistrationOrder) {
    // A menu button record is also a button record. A lookup that took the first registered class
    // the object can be cast to would answer "button" for it when that word was registered first,
    // so both orders are tried.
    for (bool derivedFirst : {false, true}) {
        TkxRecordRegistry<TkxDataSkinControl> reg;
        if (derivedFirst) reg.Register<TTestMenuButtonRecord>("menubutton");
        reg.Register<TTestButtonRecord>("button");
        if (!derivedFirst) reg.Register<TTestMenuButtonRecord>("menubutton");
        TTestButtonRecord b("b");
        TTestMenuButtonRecord m("m");
        TTestSliderRecord s("s");
        EXPECT_EQ(reg.WordOf(b), "button") << derivedFirst;
        EXPECT_EQ(reg.WordOf(m), "menubutton") << derivedFirst;
        // The slider class is not registered here, and its word is the empty string.
        EXPECT_EQ(reg.WordOf(s), "") << derivedFirst;
    }
}

TEST(RecordsRegistry, FontKindsApplyToDescendantsFirstKindWins) {
    TkxRecordRegistry<TkxDataSkinControl> reg;
    reg.Register<TTestButtonRecord>("button");
    reg.Register<TTestMenuButtonRecord>("menubutton");
    reg.Register<TTestSliderRecord>("slider");
    // The pair of member pointers tells the registry which fields hold the font name and height.
    // It is given for the button class alone; the slider has a word but no pair.
    reg.ChangesFont<TTestButtonRecord>({{&TTestButtonRecord::FontName, &TTestButtonRecord::FontHeight}});
    TTestMenuButtonRecord m("m");
    m.FontName = "A";
    m.FontHeight = 10;
    TTestSliderRecord s("s");
    s.FontName = "S";
    s.FontHeight = 9;
    // The name is replaced and the last argument is added to the height, 10 + 2 = 12. The result
    // tells whether a pair was found for the record's class; without one the record stays as it
    // was.
    EXPECT_TRUE(reg.ChangeFont(m, "Verdana", 2));
    EXPECT_FALSE(reg.ChangeFont(s, "Verdana", 2));
    EXPECT_EQ(m.FontName, "Verdana");
    EXPECT_EQ(m.FontHeight, 12);
    EXPECT_EQ(s.FontName, "S");
    EXPECT_EQ(s.FontHeight, 9);
}
