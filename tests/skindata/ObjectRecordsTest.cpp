/*
 * Checks the skin object records: how a section word picks the record class, which defaults an
 * empty section gives, how keys are read, derived and written back, and how button records build
 * their alpha images. Most tests pass section text to Read, which returns a record for the word,
 * then look at its fields or save it to an ini file and compare the section. The image tests share
 * a fixture with a small list of pictures whose pixels show where they came from. The last test
 * changes fonts through a TkxSkinData holding several records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeindex>

#include "RecordsAllSupportTest.h"

using namespace kx;
using namespace kx::rectest;

namespace {

using Obj = TkxDataSkinObject;

// Gives the record as class T, or throws so that a wrong class fails the test with a message
// instead of following a null pointer. The reference is valid only as long as the record.
template <class T> const T& As(const Obj& R) {
    const T* t = dynamic_cast<const T*>(&R);
    if (!t) throw std::runtime_error("record of the wrong class");
    return *t;
}

} // namespace

// Reads each word with no section of its own and checks the exact class, the defaults shared by
// the records and then those of the class.
TEST(ObjectRecords, EmptySectionGivesTheClassAndItsDefaults) {
    struct TCase {
        String Word;
        std::type_index Type;
        // Runs after the shared checks and covers only what the class adds.
        std::function<void(const Obj&)> Check;
    };
    // A generic lambda, because the classes with these font fields are passed in as their own
    // types.
    auto font = [](const auto& r) {
        EXPECT_EQ(r.FontName, "Tahoma");
        EXPECT_EQ(r.FontHeight, 13);
        EXPECT_TRUE(r.FontStyle.Empty());
    };
    auto button = [](const Obj& o) {
        auto& r = As<TkxDataSkinButton>(o);
        EXPECT_EQ(r.GroupIndex, -1);
        EXPECT_EQ(r.AlphaMaskPictureIndex, -1);
        EXPECT_EQ(r.AlphaMaskActivePictureIndex, -1);
        EXPECT_EQ(r.AlphaMaskInActivePictureIndex, -1);
        EXPECT_EQ(r.FAlphaNormalImage, nullptr);
    };
    // Runs the button checks first, which works because a standard button also casts to
    // TkxDataSkinButton. The main menu bar button goes through the same checks.
    auto stdButton = [&](const Obj& o) {
        button(o);
        EXPECT_EQ(As<TkxDataSkinStdButton>(o).Command, cmDefault);
        EXPECT_EQ(As<TkxDataSkinStdButton>(o).RestoreHint, "");
    };
    auto menuFont = [&](const Obj& o) {
        auto& r = As<TkxDataSkinCaptionMenuButton>(o);
        font(r);
        EXPECT_EQ(r.LeftOffset, 10);
        EXPECT_EQ(r.RightOffset, 10);
        EXPECT_EQ(r.TopPosition, 0);
    };
    // Serves both main menu item words, since the bar item also casts to TkxDataSkinMainMenuItem.
    auto mainItem = [&](const Obj& o) {
        font(As<TkxDataSkinMainMenuItem>(o));
        EXPECT_EQ(As<TkxDataSkinMainMenuItem>(o).AnimateInterval, 25);
    };
    const std::vector<TCase> cases{
        {"button", typeid(TkxDataSkinButton), button},
        {"stdbutton", typeid(TkxDataSkinStdButton), stdButton},
        {"mainmenubarbutton", typeid(TkxDataSkinMainMenuBarButton), stdButton},
        {"captionmenubutton", typeid(TkxDataSkinCaptionMenuButton), menuFont},
        {"captiontab", typeid(TkxDataSkinCaptionTab),
         [&](const Obj& o) {
             auto& r = As<TkxDataSkinCaptionTab>(o);
             font(r);
             EXPECT_EQ(r.LeftOffset, 10);
             EXPECT_EQ(r.RightOffset, 10);
         }},
        {"caption", typeid(TkxDataSkinCaption),
         [&](const Obj& o) {
             auto& r = As<TkxDataSkinCaption>(o);
             font(r);
             EXPECT_EQ(r.Alignment, taCenter);
             EXPECT_EQ(r.GlowSize, 3);
             EXPECT_EQ(r.AnimateInterval, 25);
             EXPECT_EQ(r.FrameCount, 0);
             EXPECT_EQ(r.QuickButtonAlphaMaskPictureIndex, -1);
         }},
        {"menuitem", typeid(TkxDataSkinMenuItem),
         [&](const Obj& o) {
             font(As<TkxDataSkinMenuItem>(o));
             EXPECT_EQ(As<TkxDataSkinMenuItem>(o).AnimateInterval, 25);
         }},
        {"mainmenuitem", typeid(TkxDataSkinMainMenuItem), mainItem},
        {"mainmenubaritem", typeid(TkxDataSkinMainMenuBarItem), mainItem},
        {"label", typeid(TkxDataSkinLabel),
         [&](const Obj& o) {
             font(As<TkxDataSkinLabel>(o));
             EXPECT_EQ(As<TkxDataSkinLabel>(o).Alignment, taCenter);
         }},
        {"bitlabel", typeid(TkxDataSkinBitLabel),
         [&](const Obj& o) {
             auto& r = As<TkxDataSkinBitLabel>(o);
             EXPECT_EQ(r.TransparentColor, 0xFF00FF);
             EXPECT_FALSE(r.Transparent);
             // The list is created even when no symbols are given. The assert keeps the next line
             // from using a null pointer, though it leaves only this lambda and not the whole
             // test.
             ASSERT_NE(r.Symbols, nullptr);
             EXPECT_EQ(r.Symbols->Count(), 0);
         }},
        {"gauge", typeid(TkxDataSkinGauge),
         [&](const Obj& o) { EXPECT_EQ(As<TkxDataSkinGauge>(o).Kind, gkHorizontal); }},
        {"trackbar", typeid(TkxDataSkinTrackBar),
         [&](const Obj& o) { EXPECT_EQ(As<TkxDataSkinTrackBar>(o).MaxValue, 0); }},
        {"framegauge", typeid(TkxDataSkinFrameGaugeObject),
         [&](const Obj& o) {
             EXPECT_EQ(As<TkxDataSkinFrameGaugeObject>(o).CountFrames, 0); // no lower limit here
             EXPECT_EQ(As<TkxDataSkinFrameGaugeObject>(o).FramesPlacement, fpHorizontal);
         }},
        {"frameregulator", typeid(TkxDataSkinFrameRegulatorObject),
         [&](const Obj& o) {
             EXPECT_EQ(As<TkxDataSkinFrameRegulatorObject>(o).CountFrames, 0);
             EXPECT_EQ(As<TkxDataSkinFrameRegulatorObject>(o).Kind, rkRound);
         }},
        {"switch", typeid(TkxDataSkinSwitch), [](const Obj&) {}},
        {"animate", typeid(TkxDataSkinAnimate),
         [&](const Obj& o) {
             auto& r = As<TkxDataSkinAnimate>(o);
             EXPECT_EQ(r.CountFrames, 1);
             EXPECT_EQ(r.TimerInterval, 50);
             EXPECT_EQ(r.Command, cmDefault);
         }},
        {"userobject", typeid(TkxDataUserObject), [](const Obj&) {}},
    };
    // Ties the table to the list of words, so a word added there without a row here fails the
    // test.
    ASSERT_EQ(cases.size(), ObjectWords().size());
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Word);
        // The text holds only a section called "other", so none of its keys may reach the record:
        // the hint must stay empty and not become "x".
        auto rec = Read<Obj>(tc.Word, "[other]\nhint=x\n");
        ASSERT_NE(rec, nullptr);
        const Obj& ref = *rec;
        // typeid on the reference gives the class of the object itself. This is stricter than As,
        // which would also accept a derived class.
        EXPECT_EQ(std::type_index(typeid(ref)), tc.Type);
        EXPECT_EQ(rec->Hint, "");
        // An index of -1 means that no picture or cursor is set, since 0 is a valid index. The
        // glow layer starts fully opaque at 255.
        EXPECT_EQ(rec->ActivePictureIndex, -1);
        EXPECT_EQ(rec->CursorIndex, -1);
        EXPECT_EQ(rec->GlowLayerAlphaBlendValue, 255);
        EXPECT_EQ(rec->MorphKind, mkDefault);
        tc.Check(*rec);
    }
}

// Reads a section in which the keys differ from their defaults, writes it and reads it again, for
// each word. A key that is read but not written, or the reverse, shows up as a difference.
TEST(ObjectRecords, EveryClassRoundTripsEveryKey) {
    for (const String& word : ObjectWords()) {
        SCOPED_TRACE(word);
        std::vector<String> keep;
        // The readers of these three classes turn morphing off whatever the key says, so a changed
        // value could not survive the trip and the key is left out of the change.
        if (word == "bitlabel" || word == "trackbar" || word == "animate") keep = {"morphing"};
        auto section = NonDefaultSection<Obj>(word, keep);
        ExpectEveryKeyChanged<Obj>(word, section, keep);
        auto rec = Read<Obj>(word, SectionText("rec", section));
        TMemIniFile out("");
        rec->SaveToFile(&out);
        // The first comparison goes by key and value against the input; the one below also
        // compares the order of the lines after a second trip.
        EXPECT_EQ(SectionMap(out, "rec"), section);
        auto again = Read<Obj>(word, SectionText("rec", SectionMap(out, "rec")));
        EXPECT_EQ(Written(*again), SectionLines(out, "rec"));
    }
}

// Pins which keys each class writes, how they are spelled and in what order. A record read from
// empty text still writes its full list, so keys at their default value are written too.
TEST(ObjectRecords, SectionsWrittenInTheirOwnOrder) {
    // These keys come first in the sections of the classes that use the helper below, and the
    // switch writes nothing else.
    const std::vector<String> root{"hint",
                                   "rollup",
                                   "activepictureindex",
                                   "activemaskpictureindex",
                                   "skinrectinapicture",
                                   "cursorindex",
                                   "skinrect",
                                   "activeskinrect",
                                   "inactiveskinrect",
                                   "morphing",
                                   "morphkind",
                                   "glowlayerpictureindex",
                                   "glowlayermaskpictureindex",
                                   "glowlayeroffsetx",
                                   "glowlayeroffsety",
                                   "glowlayeralphablendvalue"};
    auto with = [&](std::vector<String> own) {
        std::vector<String> all = root;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    // Written after the shared keys and before those of the particular button class. The spelling
    // of "disableskinrsect" is part of the format and must stay as it is, in the reader as well as
    // in the writer.
    const std::vector<String> button{"downrect",
                                     "disableskinrsect",
                                     "groupindex",
                                     "alphamaskpictureindex",
                                     "alphamaskactivepictureindex",
                                     "alphamaskinactivepictureindex"};
    // Builds shared keys, then button keys, then the class's own.
    auto buttonAnd = [&](std::vector<String> own) {
        std::vector<String> all = button;
        all.insert(all.end(), own.begin(), own.end());
        return with(all);
    };
    struct TCase {
        String Word;
        std::vector<String> Keys;
    };
    // The lists must match in full, so small differences count: the caption tab has no
    // "inactivefontcolor", unlike the caption menu button, and "unenabledfontColor" keeps its
    // capital. The user object does not use the shared list and writes three keys in an order of
    // its own.
    const std::vector<TCase> cases{
        {"button", with(button)},
        {"stdbutton", buttonAnd({"command", "restorerect", "restoreactiverect", "restoredownrect",
                                 "restoreinactiverect", "restorehint"})},
        {"captionmenubutton",
         buttonAnd({"fontname", "fontheight", "fontstyle", "fontcolor", "activefontcolor", "downfontcolor",
                    "inactivefontcolor", "leftoffset", "rightoffset", "topposition", "clientrect"})},
        {"captiontab",
         buttonAnd({"fontname", "fontheight", "fontstyle", "fontcolor", "activefontcolor", "downfontcolor",
                    "leftoffset", "rightoffset", "topposition", "clientrect"})},
        {"label", with({"fontname", "fontheight", "fontstyle", "fontcolor", "activefontcolor", "alignment",
                        "textvalue"})},
        {"caption", with({"defaultcaption",
                          "textrect",
                          "fontname",
                          "fontheight",
                          "fontstyle",
                          "fontcolor",
                          "activefontcolor",
                          "alignment",
                          "light",
                          "lightcolor",
                          "activelightcolor",
                          "shadow",
                          "shadowcolor",
                          "activeshadowcolor",
                          "framerect",
                          "activeframerect",
                          "frametextrect",
                          "frameleftoffset",
                          "framerightoffset",
                          "stretcheffect",
                          "animateskinrect",
                          "framecount",
                          "animateinterval",
                          "inactiveanimation",
                          "fullframe",
                          "vistagloweffect",
                          "vistaglowinactiveeffect",
                          "gloweffect",
                          "glowinactiveeffect",
                          "glowsize",
                          "glowcolor",
                          "glowactivecolor",
                          "glowoffset",
                          "reflectioneffect",
                          "reflactioncolor",
                          "reflactionactivecolor",
                          "reflectionoffset",
                          "dividerrect",
                          "inactivedividerrect",
                          "dividertransparent",
                          "dividertransparentcolor",
                          "quickbuttonalphamaskpictureindex"})},
        {"mainmenubaritem",
         with({"itemleftoffset", "itemrightoffset", "downrect", "textrect", "fontname", "fontheight",
               "fontstyle", "fontcolor", "activefontcolor", "downfontcolor", "unenabledfontColor",
               "stretcheffect", "animateskinrect", "framecount", "animateinterval", "inactiveanimation"})},
        {"switch", root},
        {"userobject", {"rollup", "skinrect", "cursorindex"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Word);
        auto rec = Read<Obj>(tc.Word, "");
        EXPECT_EQ(KeysOf(Written(*rec)), tc.Keys);
    }
}

// Keys spelled as the skins spell them are found without regard to case.
TEST(ObjectRecords, SkinSpellingsOfKeysAreKept) {
    auto tab = Read<Obj>("captiontab", "[rec]\nFONTNAME=Verdana\n");
    EXPECT_EQ(As<TkxDataSkinCaptionTab>(*tab).FontName, "Verdana");
    auto label = Read<Obj>("label", "[rec]\nfontname=Courier\n");
    EXPECT_EQ(As<TkxDataSkinLabel>(*label).FontName, "Courier");
    // Both spellings are given with different values, and the one the format uses wins: the result
    // is 1,2,3,4 and the other key is ignored.
    auto button = Read<Obj>("button", "[rec]\ndisableskinrsect=1,2,3,4\ndisableskinrect=5,6,7,8\n");
    EXPECT_EQ(As<TkxDataSkinButton>(*button).DisableSkinRect, (TRect{1, 2, 3, 4}));
    auto caption =
        Read<Obj>("caption", "[rec]\nreflactioncolor=77\nreflectioncolor=5\nreflactionactivecolor=88\n");
    // 77 comes from "reflactioncolor"; the 5 under "reflectioncolor" is not read.
    EXPECT_EQ(As<TkxDataSkinCaption>(*caption).ReflectionColor, 77);
    EXPECT_EQ(As<TkxDataSkinCaption>(*caption).ReflectionActiveColor, 88);
    // The writer spells this key with a capital C, and the lower-case form must still be found.
    auto item = Read<Obj>("mainmenuitem", "[rec]\nunenabledfontcolor=99\n");
    EXPECT_EQ(As<TkxDataSkinMainMenuItem>(*item).UnEnabledFontColor, 99);
}

// Covers values that the reader does not take over as they stand: hints and rectangles filled in
// from other keys, words it does not know, and keys that some classes ignore.
TEST(ObjectRecords, ReaderDerivations) {
    struct TCase {
        String Word;
        String Section;
        std::function<void(const Obj&)> Check;
    };
    // The animation record has its own RestoreHint and Command and is not a standard button, so
    // both classes are tried.
    auto restore = [](const Obj& o) {
        if (auto* a = dynamic_cast<const TkxDataSkinAnimate*>(&o)) return a->RestoreHint;
        return As<TkxDataSkinStdButton>(o).RestoreHint;
    };
    auto command = [](const Obj& o) {
        if (auto* a = dynamic_cast<const TkxDataSkinAnimate*>(&o)) return a->Command;
        return As<TkxDataSkinStdButton>(o).Command;
    };
    // Builds a check for one expected value. The inner lambda captures by copy because it is
    // stored in the table and runs after this call has returned.
    auto hint = [&](const char* expected) { return [=](const Obj& o) { EXPECT_EQ(restore(o), expected); }; };
    auto cmd = [&](TStdCommand expected) { return [=](const Obj& o) { EXPECT_EQ(command(o), expected); }; };
    // The restore hint becomes "Restore" only when hint and command belong together and the hint
    // matches in case: "maximize" with cmmaximize gives nothing, nor does "Maximize" with
    // cmminimize. An explicit "restorehint" wins. Command words are case-sensitive too: "CMCLOSE"
    // is not recognised and ends as cmMinimizeToTray, whereas an absent command gives cmDefault.
    const std::vector<TCase> cases{
        {"stdbutton", "hint=Maximize\ncommand=cmmaximize", hint("Restore")},
        {"stdbutton", "hint=maximize\ncommand=cmmaximize", hint("")},
        {"stdbutton", "hint=Maximize\ncommand=cmminimize", hint("")},
        {"stdbutton", "hint=Minimize\ncommand=cmminimize", hint("Restore")},
        {"stdbutton", "hint=RollUp\ncommand=cmrollup", hint("Restore")},
        {"stdbutton", "hint=Roll Up\ncommand=cmrollup", hint("Restore")},
        {"stdbutton", "hint=Maximize\ncommand=cmmaximize\nrestorehint=Back", hint("Back")},
        {"mainmenubarbutton", "hint=Minimize\ncommand=cmminimize", hint("Restore")},
        {"animate", "hint=Roll Up\ncommand=cmrollup", hint("Restore")},
        {"animate", "hint=Close\ncommand=cmclose", hint("")},
        {"stdbutton", "command=cmclose", cmd(cmClose)},
        {"stdbutton", "command=cmsysmenu", cmd(cmSysMenu)},
        {"stdbutton", "", cmd(cmDefault)},
        {"stdbutton", "command=cmminimizetotray", cmd(cmMinimizeToTray)},
        {"stdbutton", "command=cmhide", cmd(cmMinimizeToTray)},
        {"animate", "command=CMCLOSE", cmd(cmMinimizeToTray)},
        {"animate", "command=cmrollup", cmd(cmRollUp)},
        {"menuitem",
         "checkimagerect=1,2,11,12\nradioimagerect=2,2,12,12\nactiveradioimagerect=5,5,6,6\narrowimagerect=3,"
         "3,9,9\nactivearrowimagerect=4,4,4,9",
         [](const Obj& o) {
             // An active rectangle that is absent or empty takes over the normal one. The check
             // image has no active key and gets 1,2,11,12, the radio image keeps its own 5,5,6,6,
             // and the arrow's 4,4,4,9 is replaced.
             auto& r = As<TkxDataSkinMenuItem>(o);
             EXPECT_EQ(r.ActiveCheckImageRect, (TRect{1, 2, 11, 12}));
             EXPECT_EQ(r.ActiveRadioImageRect, (TRect{5, 5, 6, 6}));
             EXPECT_EQ(r.ActiveArrowImageRect, (TRect{3, 3, 9, 9})); // zero width counts as empty
         }},
        {"trackbar", "morphing=1", [](const Obj& o) { EXPECT_FALSE(o.Morphing); }},
        {"animate", "morphing=1", [](const Obj& o) { EXPECT_FALSE(o.Morphing); }},
        {"bitlabel", "morphing=1\nmorphkind=mkpush",
         [](const Obj& o) {
             // Only the switch is forced off; the kind of morphing is still read from its key.
             EXPECT_FALSE(o.Morphing);
             EXPECT_EQ(o.MorphKind, mkPush);
         }},
        {"caption", "morphing=1", [](const Obj& o) { EXPECT_TRUE(o.Morphing); }},
        {"userobject",
         "hint=Ignored\nactiveskinrect=1,1,5,5\nrollup=1\nskinrect=2,3,4,5\ncursorindex=3\nmorphing=1",
         [](const Obj& o) {
             // The user object reads three keys, "rollup", "skinrect" and "cursorindex". The
             // others are present in the section but leave their fields at the defaults.
             EXPECT_EQ(o.Hint, "");
             EXPECT_EQ(o.ActiveSkinRect, TRect{});
             EXPECT_FALSE(o.Morphing);
             EXPECT_TRUE(o.RollUp);
             EXPECT_EQ(o.SkinRect, (TRect{2, 3, 4, 5}));
             EXPECT_EQ(o.CursorIndex, 3);
             EXPECT_EQ(o.GlowLayerAlphaBlendValue, 255);
         }},
        {"gauge", "kind=GKHORIZONTAL",
         [](const Obj& o) { EXPECT_EQ(As<TkxDataSkinGauge>(o).Kind, gkVertical); }},
        {"gauge", "kind=gkhorizontal",
         [](const Obj& o) { EXPECT_EQ(As<TkxDataSkinGauge>(o).Kind, gkHorizontal); }},
        {"framegauge", "countframes=0\nframesplacement=vertical",
         [](const Obj& o) {
             // Zero is accepted as it stands and is not raised to 1.
             EXPECT_EQ(As<TkxDataSkinFrameGaugeObject>(o).CountFrames, 0);
             EXPECT_EQ(As<TkxDataSkinFrameGaugeObject>(o).FramesPlacement, fpVertical);
         }},
        {"frameregulator", "countframes=-2\nkind=rkhorizontal",
         [](const Obj& o) {
             // Out of a count's range: the default, not a clamp to 1.
             EXPECT_EQ(As<TkxDataSkinFrameRegulatorObject>(o).CountFrames, 0);
             EXPECT_EQ(As<TkxDataSkinFrameRegulatorObject>(o).Kind, rkHorizontal);
         }},
        {"bitlabel", "symbolslinecount=2\nsymbolsline0=AB\nsymbolsline1=CD",
         [](const Obj& o) {
             // The count key tells how many lines to read, and the line keys are numbered from 0,
             // so a count of 2 reads "symbolsline0" and "symbolsline1".
             auto& r = As<TkxDataSkinBitLabel>(o);
             ASSERT_EQ(r.Symbols->Count(), 2);
             EXPECT_EQ((*r.Symbols)[1], "CD");
         }},
    };
    for (const auto& tc : cases) {
        // Many rows share a word, so the trace also carries the section text to tell them apart.
        SCOPED_TRACE(tc.Word + ": " + tc.Section);
        auto rec = Read<Obj>(tc.Word, "[rec]\n" + tc.Section + "\n");
        ASSERT_NE(rec, nullptr);
        tc.Check(*rec);
    }
}

// A value the reader worked out is saved like one that was given, so the file holds keys its
// source did not have.
TEST(ObjectRecords, DerivedValuesAreWrittenAsDerived) {
    auto std = Read<Obj>("stdbutton", "[rec]\nhint=Maximize\ncommand=cmmaximize\n");
    TMemIniFile out("");
    std->SaveToFile(&out);
    // The fallback "?" tells an absent key from one that was written empty.
    EXPECT_EQ(out.ReadString("rec", "restorehint", "?"), "Restore");
    auto item = Read<Obj>("menuitem", "[rec]\ncheckimagerect=1,2,3,4\n");
    item->SaveToFile(&out);
    EXPECT_EQ(out.ReadString("rec", "activecheckimagerect", "?"), "1,2,3,4");
    auto user = Read<Obj>("userobject", "[rec]\nhint=Gone\nactiveskinrect=1,1,5,5\nrollup=1\n");
    // The target already holds the section with keys that the user object does not know. Saving
    // must clear them, so the result is exactly the three lines it writes, with the defaults for
    // the two that were not given.
    auto ini = Ini("[rec]\nhint=Gone\nactiveskinrect=1,1,5,5\nrollup=1\n");
    user->SaveToFile(ini.get());
    EXPECT_EQ(SectionLines(*ini, "rec"),
              (std::vector<String>{"rollup=1", "skinrect=0,0,0,0", "cursorindex=-1"}));
}

// ---------------------------------------------------------------------------
// Alpha images.

namespace {

// Gives each position its own colour, x in red and y in green, so a copied pixel shows where it
// came from. At x = 7 red reaches 280 and sets bit 24; the expected values allow for this, either
// by masking each channel or by setting the whole top byte.
uint32_t PicturePixel(Integer x, Integer y) {
    return uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | 0x33;
}
// A mask that is not grey: its alpha is the average of three channels.
uint32_t MaskPixel(Integer x, Integer y) {
    // At (0, 0) the channels are 0, 7 and 90, which average to 32. The three differ, so taking one
    // channel alone as alpha would fail.
    return uint32_t(x * 30) << 16 | uint32_t(y * 40 + 7) << 8 | 90;
}

// Builds the premultiplied pixel: alpha in the top byte and each channel scaled by alpha / 255 and
// rounded. With an alpha of 128 the blue value 51 becomes 51 * 128 / 255 = 25.6, stored as 26.
uint32_t Expected(uint32_t Rgb, uint32_t Alpha) {
    auto pre = [&](uint32_t c) { return static_cast<uint32_t>(std::lround(c * Alpha / 255.0)); };
    return Alpha << 24 | pre((Rgb >> 16) & 0xFF) << 16 | pre((Rgb >> 8) & 0xFF) << 8 | pre(Rgb & 0xFF);
}

uint32_t Average(uint32_t Rgb) {
    // Integer division drops the remainder, so 97 / 3 gives 32. The image code must round the same
    // way to match.
    return (((Rgb >> 16) & 0xFF) + ((Rgb >> 8) & 0xFF) + (Rgb & 0xFF)) / 3;
}

// Holds the pictures and the frame for the image tests. They are built anew for each test, so a
// test may add pictures or change the frame freely.
class AlphaImages : public ::testing::Test {
protected:
    void SetUp() override {
        // The position in the list is the picture index used by the records, so new pictures
        // belong at the end.
        p.list.push_back(MakeBitmap(6, 5, PicturePixel));                               // 0 picture
        p.list.push_back(MakeBitmap(6, 5, MaskPixel));                                  // 1 coloured mask
        p.list.push_back(MakeBitmap(6, 5, [](Integer, Integer) { return 0x404040u; })); // 2 grey 64
        p.list.push_back(MakeBitmap(6, 5, [](Integer, Integer) { return 0x808080u; })); // 3 grey 128
        p.list.push_back(MakeBitmap(6, 5, [](Integer, Integer) { return 0xC0C0C0u; })); // 4 grey 192
        // A frame picture together with a full border is what the frame buttons need before they
        // build images, so tests that do not look at this start with it in place.
        p.frame.PictureIndex = 0;
        p.frame.FullBorder = true;
    }
    // A form button on picture 0 with the three grey masks and a rectangle per look.
    template <class T> std::unique_ptr<T> Button(const char* Word, const String& Extra = "") {
        // The rectangles overlap but start at different points, x from 0 to 3 for the four looks
        // and y = 2 for the restore set, so the colour of a pixel tells which rectangle was used.
        auto rec = Read<Obj>(
            Word, "[rec]\nactivepictureindex=0\nalphamaskpictureindex=2\n"
                  "alphamaskactivepictureindex=3\nalphamaskinactivepictureindex=4\n"
                  "skinrect=0,0,2,2\nactiveskinrect=1,0,3,2\ndownrect=2,0,4,2\ninactiveskinrect=3,0,5,2\n"
                  "restorerect=0,2,2,4\nrestoreactiverect=1,2,3,4\nrestoredownrect=2,2,4,4\n"
                  "restoreinactiverect=3,2,5,4\n" +
                      Extra);
        // The cast needs the raw pointer, so ownership is released and taken up again by a pointer
        // of type T.
        return std::unique_ptr<T>(dynamic_cast<T*>(rec.release()));
    }
    // 999 lies outside the alpha range of 0 to 255, so an image that was not built fails the
    // comparison instead of being read. One pixel is enough because the grey masks are flat.
    static uint32_t AlphaOf(const TkxAlphaImage& I) { return I ? I->GetPixel(0, 0) >> 24 : 999; }
    TPictures p;
};

} // namespace

TEST_F(AlphaImages, ImageTakesItsRectangleAndTheMaskFromItsTopLeft) {
    TkxDataSkinButton b("b");
    b.ActivePictureIndex = 0;
    TkxAlphaImage img;
    // The rectangle is 3 by 3 and starts at (2, 1) in the picture, but the mask is read from its
    // own (0, 0). Image pixel (1, 0) takes its colour from picture pixel (3, 1) and its alpha from
    // mask pixel (1, 0), which averages (30 + 7 + 90) / 3 = 42.
    b.InitAlphaImage(&p, img, TRect{2, 1, 5, 4}, 1);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->Width(), 3);
    ASSERT_EQ(img->Height(), 3);
    EXPECT_FALSE(img->AlphaBlend());
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 3; ++x)
            EXPECT_EQ(img->GetPixel(x, y), Expected(PicturePixel(2 + x, 1 + y), Average(MaskPixel(x, y))))
                << x << "," << y;
}

TEST_F(AlphaImages, WithoutAMaskTheImageIsOpaqueAndBlended) {
    TkxDataSkinButton b("b");
    b.ActivePictureIndex = 0;
    // The list holds indexes 0 to 4, so 5 is the first one past its end. An index beyond the list
    // is treated like -1, no mask, and does not prevent the image.
    for (Integer mask : {-1, 5, 100}) {
        SCOPED_TRACE(mask);
        TkxAlphaImage img;
        b.InitAlphaImage(&p, img, TRect{1, 2, 4, 5}, mask);
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(img->AlphaBlend());
        for (Integer y = 0; y < 3; ++y)
            for (Integer x = 0; x < 3; ++x)
                EXPECT_EQ(img->GetPixel(x, y), 0xFF000000u | PicturePixel(1 + x, 2 + y));
    }
}

TEST_F(AlphaImages, NoImageWithoutAPictureOrARectangle) {
    struct TCase {
        Integer Picture;
        TRect Rect;
        Integer Mask;
    };
    // Picture 5 lies just past the list, and the rectangles have a zero or a negative width. A
    // mask of -2 also gives no image, although -1 merely means no mask.
    const std::vector<TCase> cases{
        {-1, {0, 0, 2, 2}, 1}, {5, {0, 0, 2, 2}, 1}, {-3, {0, 0, 2, 2}, -1}, {0, {2, 2, 2, 4}, 1},
        {0, {3, 3, 1, 4}, 1},  {0, {0, 0, 2, 2}, -2},
        // a size no bitmap can have
        {0, {0, 0, 70000, 70000}, -1}, {0, {0, 0, 70000, 70000}, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(::testing::Message()
                     << tc.Picture << " " << tc.Rect.Left << "," << tc.Rect.Top << " " << tc.Mask);
        TkxDataSkinButton b("b");
        b.ActivePictureIndex = tc.Picture;
        TkxAlphaImage img(new TkxBitmap); // an earlier image is dropped
        b.InitAlphaImage(&p, img, tc.Rect, tc.Mask);
        EXPECT_EQ(img, nullptr);
    }
}

// A rectangle that runs past its picture keeps its size: the part the
// picture holds is copied, the rest is what a new bitmap holds (0), and the
// mask's top-left part gives the alpha as far as the mask reaches.
TEST_F(AlphaImages, RectangleRunningPastThePictureKeepsItsSize) {
    // The fixture fills indexes 0 to 4, so these two become 5 and 6.
    p.list.push_back(MakeBitmap(8, 6, PicturePixel)); // 5
    p.list.push_back(MakeBitmap(8, 6, MaskPixel));    // 6
    TkxDataSkinButton b("b");
    b.ActivePictureIndex = 5;
    for (Integer mask : {-1, 6}) {
        SCOPED_TRACE(mask);
        TkxAlphaImage img;
        b.InitAlphaImage(&p, img, TRect{2, 2, 30, 30}, mask);
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->Width(), 28);
        ASSERT_EQ(img->Height(), 28);
        for (Integer y = 0; y < 28; ++y)
            for (Integer x = 0; x < 28; ++x) {
                // The picture is 8 by 6 and the rectangle starts at (2, 2), which leaves 6 columns
                // and 4 rows to copy.
                const uint32_t rgb = x < 6 && y < 4 ? PicturePixel(2 + x, 2 + y) : 0;
                // The mask starts at its own corner and so reaches 8 columns and 6 rows, further
                // than the copied colours. In the strip between, the pixel is black with the
                // mask's alpha; beyond the mask alpha is 0.
                const uint32_t want =
                    mask == -1 ? 0xFF000000u | rgb : Expected(rgb, x < 8 && y < 6 ? Average(MaskPixel(x, y)) : 0);
                // An assert stops at the first wrong pixel, where an expectation could report up
                // to 784 of them.
                ASSERT_EQ(img->GetPixel(x, y), want) << x << "," << y;
            }
    }
    // Wholly outside the picture, before it or after it: the rectangle's size, nothing copied.
    for (const TRect r : {TRect{10, 10, 20, 20}, TRect{-9, -9, -1, -1}}) {
        // The two rectangles are 10 by 10 and 8 by 8, so (3, 3) lies in both. Without a mask the
        // uncopied area is opaque black, not transparent.
        TkxAlphaImage img;
        b.InitAlphaImage(&p, img, r, -1);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Width(), r.Width());
        EXPECT_EQ(img->Height(), r.Height());
        EXPECT_EQ(img->GetPixel(3, 3), 0xFF000000u);
    }
}

// Which mask each look takes, pinned per class: normal 64, active 128, inactive 192.
TEST_F(AlphaImages, EachButtonClassPairsItsLooksWithItsMasks) {
    auto b = Button<TkxDataSkinButton>("button");
    b->InitAlphaImages(&p);
    EXPECT_EQ(AlphaOf(b->FAlphaNormalImage), 64u);
    EXPECT_EQ(AlphaOf(b->FAlphaActiveImage), 128u);
    EXPECT_EQ(AlphaOf(b->FAlphaDownImage), 128u); // the pressed look shares the active mask
    EXPECT_EQ(AlphaOf(b->FAlphaInActiveImage), 192u);
    // The pressed and active looks have the same alpha, so the colour must tell them apart. The
    // pressed rectangle starts at (2, 0), which puts image pixel (1, 1) on picture pixel (3, 1).
    EXPECT_EQ(b->FAlphaDownImage->GetPixel(1, 1), Expected(PicturePixel(3, 1), 128));

    auto s = Button<TkxDataSkinStdButton>("stdbutton");
    s->InitAlphaImages(&p);
    EXPECT_EQ(AlphaOf(s->FAlphaNormalImage), 64u);
    EXPECT_EQ(AlphaOf(s->FAlphaRestoreNormalImage), 64u);
    EXPECT_EQ(AlphaOf(s->FAlphaRestoreActiveImage), 128u);
    EXPECT_EQ(AlphaOf(s->FAlphaRestoreDownImage), 128u);
    EXPECT_EQ(AlphaOf(s->FAlphaInActiveRestoreImage), 192u);
    // Checked by colour for the same reason: the restore rectangle of the pressed look starts at
    // (2, 2).
    EXPECT_EQ(s->FAlphaRestoreDownImage->GetPixel(0, 0), Expected(PicturePixel(2, 2), 128));

    auto m = Button<TkxDataSkinMainMenuBarButton>("mainmenubarbutton");
    m->InitAlphaImages(&p);
    EXPECT_EQ(AlphaOf(m->FAlphaInActiveRestoreImage), 192u);

    auto t = Button<TkxDataSkinCaptionTab>("captiontab");
    t->InitAlphaImages(&p);
    EXPECT_EQ(AlphaOf(t->FAlphaNormalImage), 192u); // the tab's normal look takes the inactive mask
    EXPECT_EQ(AlphaOf(t->FAlphaActiveImage), 128u);
    EXPECT_EQ(AlphaOf(t->FAlphaDownImage), 64u); // and its pressed look the normal one
    // The tab builds no inactive image, although its section gives a rectangle and a mask for one.
    EXPECT_EQ(t->FAlphaInActiveImage, nullptr);
}

TEST_F(AlphaImages, FrameButtonsNeedALayerFrameWithAFullBorder) {
    struct TCase {
        Integer FramePicture;
        bool FullBorder;
        bool Built;
    };
    // Of the four combinations only a valid frame picture with a full border builds the images;
    // one of the two is not enough.
    for (const TCase tc :
         {TCase{-1, true, false}, TCase{0, false, false}, TCase{-1, false, false}, TCase{3, true, true}}) {
        SCOPED_TRACE(::testing::Message() << tc.FramePicture << " " << tc.FullBorder);
        p.frame.PictureIndex = tc.FramePicture;
        p.frame.FullBorder = tc.FullBorder;
        auto s = Button<TkxDataSkinStdButton>("stdbutton");
        s->FAlphaNormalImage.reset(new TkxBitmap); // images from before go either way
        s->FAlphaRestoreNormalImage.reset(new TkxBitmap);
        s->InitAlphaImages(&p);
        // The images are built or absent together, and those put in beforehand must be gone when
        // the conditions do not hold.
        EXPECT_EQ(s->FAlphaNormalImage != nullptr, tc.Built);
        EXPECT_EQ(s->FAlphaActiveImage != nullptr, tc.Built);
        EXPECT_EQ(s->FAlphaDownImage != nullptr, tc.Built);
        EXPECT_EQ(s->FAlphaInActiveImage != nullptr, tc.Built);
        EXPECT_EQ(s->FAlphaRestoreNormalImage != nullptr, tc.Built);
        EXPECT_EQ(s->FAlphaInActiveRestoreImage != nullptr, tc.Built);
        // Caption menu buttons and caption tabs build theirs regardless.
        auto c = Button<TkxDataSkinCaptionMenuButton>("captionmenubutton");
        c->InitAlphaImages(&p);
        EXPECT_EQ(AlphaOf(c->FAlphaNormalImage), 64u);
        EXPECT_EQ(AlphaOf(c->FAlphaInActiveImage), 192u);
        auto t = Button<TkxDataSkinCaptionTab>("captiontab");
        t->InitAlphaImages(&p);
        EXPECT_EQ(AlphaOf(t->FAlphaDownImage), 64u);
    }
}

TEST_F(AlphaImages, NoActivePictureNoImages) {
    auto b = Button<TkxDataSkinButton>("button");
    // The index is cleared after reading, so rectangles, masks and frame are all in order and the
    // absent picture alone stops the images.
    b->ActivePictureIndex = -1;
    b->InitAlphaImages(&p);
    EXPECT_EQ(b->FAlphaNormalImage, nullptr);
    EXPECT_EQ(b->FAlphaActiveImage, nullptr);
    EXPECT_EQ(b->FAlphaDownImage, nullptr);
    EXPECT_EQ(b->FAlphaInActiveImage, nullptr);
    // A null skin builds nothing either.
    auto c = Button<TkxDataSkinCaptionMenuButton>("captionmenubutton");
    c->InitAlphaImages(nullptr);
    EXPECT_EQ(c->FAlphaNormalImage, nullptr);
}

TEST(ObjectRecordsFonts, GlobalChangeFontReachesTheFontObjects) {
    TkxSkinData d(nullptr);
    // The checks below find the records by their position in this list, so new words belong at the
    // end.
    for (const char* w : {"caption", "mainmenubaritem", "mainmenuitem", "captiontab", "gauge"})
        d.ObjectList.push_back(Read<Obj>(w, ""));
    // The height is applied as a change and not as a new value: -1 takes the default of 13 to 12.
    d.GlobalChangeFont("Verdana", -1);
    EXPECT_EQ(As<TkxDataSkinCaption>(*d.ObjectList[0]).FontHeight, 12);
    EXPECT_EQ(As<TkxDataSkinMainMenuBarItem>(*d.ObjectList[1]).FontName, "Verdana");
    // Only the main-menu-bar items among the main-menu items change.
    EXPECT_EQ(As<TkxDataSkinMainMenuItem>(*d.ObjectList[2]).FontName, "Tahoma");
    EXPECT_EQ(As<TkxDataSkinCaptionTab>(*d.ObjectList[3]).FontHeight, 12);
}
