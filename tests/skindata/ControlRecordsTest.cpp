/*
 * Tests skin control records: which class a control word makes, what the reader stores for missing
 * or odd values, and which keys the writer puts out and in what order. Ini text goes through Read
 * to become a record, As narrows it to the expected class, and SaveToFile writes it to an
 * in-memory ini whose lines or keys are then compared. Most tests are tables of cases that carry a
 * word and either a checking callback or the expected keys, with SCOPED_TRACE naming the failing
 * case. Tests share no state: each one builds its own records and ini objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "RecordsAllSupportTest.h"

using namespace kx;
using namespace kx::rectest;

namespace {

using Ctrl = TkxDataSkinControl;

// Narrows a record to the class a check needs. The pointer form of dynamic_cast gives null on a
// mismatch, which becomes an exception, so googletest fails the test before a wrong field is read.
// Classes derived from T pass too, so this is no proof of the exact class. The reference points
// into the record passed in and must not outlive it.
template <class T> const T& As(const Ctrl& R) {
    const T* t = dynamic_cast<const T*>(&R);
    if (!t) throw std::runtime_error("record of the wrong class");
    return *t;
}

// One row of the defaults table. Type holds the exact class expected for Word, since type_index
// can be stored and compared by value, while Check looks at the fields peculiar to that class.
// Fields common to all records are checked once in the loop, not here.
struct TDefaultsCase {
    String Word;
    std::type_index Type;
    std::function<void(const Ctrl&)> Check;
};

} // namespace

// Every control word makes its own class, and an empty section reads the
// defaults of the class's table.
TEST(ControlRecords, EmptySectionGivesTheClassAndItsDefaults) {
    // Generic lambda, because the font fields are read by name from several record classes. It
    // fits just those that have all four fields; a class without them would fail to compile here.
    auto font = [](const auto& r) {
        EXPECT_EQ(r.FontName, "Tahoma");
        EXPECT_EQ(r.FontHeight, 13);
        EXPECT_TRUE(r.FontStyle.Empty());
        EXPECT_EQ(r.FontColor, 0);
    };
    // The callbacks capture font by reference. That holds because the table and font live in the
    // same test body and the callbacks run before it ends.
    const std::vector<TDefaultsCase> cases{
        {"button", typeid(TkxDataSkinButtonControl),
         [&](const Ctrl& c) {
             // The values that are not zero are the ones to watch: -1 for picture indexes, 25 for
             // the animation interval and 255 for the glow alpha. A field that is merely
             // zero-initialised would fail on these.
             auto& r = As<TkxDataSkinButtonControl>(c);
             font(r);
             EXPECT_EQ(r.AnimateInterval, 25);
             EXPECT_EQ(r.FrameCount, 0);
             EXPECT_EQ(r.GlowLayerAlphaBlendValue, 255);
             EXPECT_EQ(r.GlowLayerPictureIndex, -1);
             EXPECT_EQ(r.GlowLayerMaskPictureIndex, -1);
             EXPECT_EQ(r.MorphKind, mkDefault);
             EXPECT_FALSE(r.Morphing);
             EXPECT_EQ(r.StretchType, kxstFull);
         }},
        {"menubutton", typeid(TkxDataSkinMenuButtonControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinMenuButtonControl>(c);
             font(r);
             EXPECT_EQ(r.AnimateInterval, 25);
             EXPECT_EQ(r.TrackButtonRect, TRect{});
         }},
        {"checkradio", typeid(TkxDataSkinCheckRadioControl),
         [&](const Ctrl& c) { font(As<TkxDataSkinCheckRadioControl>(c)); }},
        {"panel", typeid(TkxDataSkinPanelControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinPanelControl>(c);
             font(r);
             EXPECT_EQ(r.BGPictureIndex, -1);
             EXPECT_EQ(r.Alignment, taCenter);
         }},
        {"expanel", typeid(TkxDataSkinExPanelControl),
         [&](const Ctrl& c) { font(As<TkxDataSkinExPanelControl>(c)); }},
        {"label", typeid(TkxDataSkinLabelControl),
         [&](const Ctrl& c) { font(As<TkxDataSkinLabelControl>(c)); }},
        {"bitlabel", typeid(TkxDataSkinBitLabelControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinBitLabelControl>(c);
             // Guards the dereference on the next line. ASSERT returns from this lambda alone, so
             // the loop still goes on to the remaining control words.
             ASSERT_NE(r.Symbols, nullptr);
             EXPECT_EQ(r.Symbols->Count(), 0);
             EXPECT_EQ(r.SymbolWidth, 0);
         }},
        {"stdlabel", typeid(TkxDataSkinStdLabelControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinStdLabelControl>(c);
             font(r);
             // Differs from FontColor, which the font lambda expects to be 0, so the two colours
             // cannot share one default.
             EXPECT_EQ(r.ActiveFontColor, 0xFF0000); // blue as a colour value
         }},
        {"bevel", typeid(TkxDataSkinBevel),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinBevel>(c).DarkColor, 0); }},
        {"splitter", typeid(TkxDataSkinSplitterControl),
         [&](const Ctrl& c) { EXPECT_FALSE(As<TkxDataSkinSplitterControl>(c).GripperTransparent); }},
        {"gauge", typeid(TkxDataSkinGaugeControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinGaugeControl>(c);
             font(r);
             EXPECT_EQ(r.AnimationCountFrames, 0);
             EXPECT_EQ(r.ProgressAnimationCountFrames, 0);
         }},
        {"trackbar", typeid(TkxDataSkinTrackBarControl),
         [&](const Ctrl& c) { EXPECT_FALSE(As<TkxDataSkinTrackBarControl>(c).Vertical); }},
        {"scrollbar", typeid(TkxDataSkinScrollBarControl),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinScrollBarControl>(c).ThumbMinSize, 0); }},
        {"scrollbox", typeid(TkxDataSkinScrollBoxControl),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinScrollBoxControl>(c).BGPictureIndex, -1); }},
        {"slider", typeid(TkxDataSkinSlider),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinSlider>(c).EdgeSize, 0); }},
        {"controlbar", typeid(TkxDataSkinControlBar),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinControlBar>(c);
             // The item offsets start at 3, not 0, so a section without these keys still yields a
             // gap.
             EXPECT_EQ(r.ItemOffset1, 3);
             EXPECT_EQ(r.ItemOffset2, 3);
             EXPECT_EQ(r.BGPictureIndex, -1);
         }},
        {"treeview", typeid(TkxDataSkinTreeView),
         [&](const Ctrl& c) {
             font(As<TkxDataSkinTreeView>(c));
             EXPECT_EQ(As<TkxDataSkinTreeView>(c).BGColor, 0); // black, not white
         }},
        {"listview", typeid(TkxDataSkinListView),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinListView>(c).BGColor, 0); }},
        {"richedit", typeid(TkxDataSkinRichEdit),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinRichEdit>(c).BGColor, 0); }},
        {"edit", typeid(TkxDataSkinEditControl), [&](const Ctrl& c) { font(As<TkxDataSkinEditControl>(c)); }},
        {"memo", typeid(TkxDataSkinMemoControl),
         [&](const Ctrl& c) {
             font(As<TkxDataSkinMemoControl>(c));
             EXPECT_EQ(As<TkxDataSkinMemoControl>(c).ActiveBGColor, 0);
         }},
        {"listbox", typeid(TkxDataSkinListBox),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinListBox>(c);
             font(r);
             // The caption font is a second set of fields with the same defaults as the main font.
             // The scroll bar names default to real words, not to empty text, and the doubled h in
             // the last one is part of the expected value.
             EXPECT_EQ(r.CaptionFontName, "Tahoma");
             EXPECT_EQ(r.CaptionFontHeight, 13);
             EXPECT_EQ(r.VScrollBarName, "vscrollbar");
             EXPECT_EQ(r.HScrollBarName, "hscrollbar");
             EXPECT_EQ(r.BothScrollBarName, "bothhscrollbar");
         }},
        {"checklistbox", typeid(TkxDataSkinCheckListBox),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinCheckListBox>(c).VScrollBarName, "vscrollbar"); }},
        {"combobox", typeid(TkxDataSkinComboBox),
         [&](const Ctrl& c) {
             font(As<TkxDataSkinComboBox>(c));
             EXPECT_EQ(As<TkxDataSkinComboBox>(c).ListBoxName, "");
         }},
        {"spinedit", typeid(TkxDataSkinSpinEditControl),
         [&](const Ctrl& c) { font(As<TkxDataSkinSpinEditControl>(c)); }},
        {"updown", typeid(TkxDataSkinUpDownControl),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinUpDownControl>(c).ClRect, TRect{}); }},
        {"tab", typeid(TkxDataSkinTabControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinTabControl>(c);
             font(r);
             EXPECT_EQ(r.BGPictureIndex, -1);
             EXPECT_EQ(r.StretchType, kxstFull);
             EXPECT_EQ(r.UpDown, "");
         }},
        {"grid", typeid(TkxDataSkinGridControl),
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinGridControl>(c);
             font(r);
             EXPECT_EQ(r.FixedFontName, "Tahoma");
             EXPECT_EQ(r.FixedFontHeight, 13);
             EXPECT_EQ(r.BGPictureIndex, -1);
         }},
        {"mainmenubar", typeid(TkxDataSkinMainMenuBar),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinMainMenuBar>(c).MenuBarItem, ""); }},
        {"animate", typeid(TkxDataSkinAnimateControl),
         [&](const Ctrl& c) {
             // Read through TkxDataSkinFrameControl, as the switch and gauge rows also do, so
             // these rows rely on the frame classes deriving from it. The exact class is settled
             // by the typeid comparison in the loop. The default count is 1, the same floor that
             // ReaderDerivations expects for zero and negative counts.
             EXPECT_EQ(As<TkxDataSkinFrameControl>(c).FramesCount, 1);
             EXPECT_EQ(As<TkxDataSkinFrameControl>(c).FramesPlacement, fpHorizontal);
         }},
        {"switch", typeid(TkxDataSkinSwitchControl),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinFrameControl>(c).FramesCount, 1); }},
        {"framegauge", typeid(TkxDataSkinFrameGauge),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinFrameControl>(c).FramesCount, 1); }},
        {"frameregulator", typeid(TkxDataSkinFrameRegulator),
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinFrameRegulator>(c).Kind, rkRound); }},
    };
    // Makes a new control word fail the test until it gets a row. Only the totals are compared, so
    // a repeated row could hide a missing word; keep the words in the table distinct.
    ASSERT_EQ(cases.size(), ControlWords().size());
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Word);
        // The text has no section for this record, only a foreign one. Its fontname=Arial is a
        // decoy: a reader that ignored section names would give Arial where the font lambda
        // expects Tahoma.
        auto rec = Read<Ctrl>(tc.Word, "[other]\nfontname=Arial\n");
        ASSERT_NE(rec, nullptr);
        // Applied to a polymorphic object, typeid gives the class of the object itself, not Ctrl.
        // A subclass made in place of its base therefore fails here, although As would accept it.
        const Ctrl& ref = *rec;
        EXPECT_EQ(std::type_index(typeid(ref)), tc.Type);
        EXPECT_EQ(rec->IDName, "rec");
        EXPECT_EQ(rec->PictureIndex, -1);
        EXPECT_EQ(rec->MaskPictureIndex, -1);
        EXPECT_EQ(rec->CursorIndex, -1);
        EXPECT_EQ(rec->SkinRect, TRect{});
        tc.Check(*rec);
    }
}

// Every key written holds a value of its own; reading that section and
// writing it again gives every value back under its key.
TEST(ControlRecords, EveryClassRoundTripsEveryKey) {
    // Running over ControlWords means a newly added word is covered without a change here, unless
    // some of its keys cannot survive a round trip and need an entry in keep.
    for (const String& word : ControlWords()) {
        SCOPED_TRACE(word);
        // Keys listed here are exempt from the demand for a changed value. The up-down record
        // needs five such keys because its reader and writer reset the four points and the client
        // rectangle to zero, so any other value would be lost and the comparison below would fail.
        std::vector<String> keep;
        if (word == "updown")
            keep = {"lefttoppoint", "righttoppoint", "leftbottompoint", "rightbottompoint", "clientrect"};
        auto section = NonDefaultSection<Ctrl>(word, keep);
        // Checks the input before the round trip. If a key still held its default, a reader that
        // skipped it would give the same output and the test would pass without proving anything.
        ExpectEveryKeyChanged<Ctrl>(word, section, keep);
        auto rec = Read<Ctrl>(word, SectionText("rec", section));
        TMemIniFile out("");
        rec->SaveToFile(&out);
        // Fails in both directions: a key the writer drops is absent from the output, and a key it
        // adds is absent from the input section.
        EXPECT_EQ(SectionMap(out, "rec"), section);
        // A second round changes nothing.
        auto again = Read<Ctrl>(word, SectionText("rec", SectionMap(out, "rec")));
        // Compares the written lines as lists, so the order of keys counts here as well as their
        // values.
        EXPECT_EQ(Written(*again), SectionLines(out, "rec"));
    }
}

// Looks at the fields themselves. Text that survives a round trip does not show this: a reader and
// writer that both swapped two keys would still give back the same section.
TEST(ControlRecords, RoundTripKeepsFieldValues) {
    auto section = NonDefaultSection<Ctrl>("tab");
    // The two flags get opposite values so that a mix-up between them shows. With both at 1,
    // swapped fields would go unnoticed.
    section["topstretch"] = "0";
    section["rightstretch"] = "1";
    auto rec = Read<Ctrl>("tab", SectionText("rec", section));
    auto& tab = As<TkxDataSkinTabControl>(*rec);
    EXPECT_FALSE(tab.TopStretch);
    EXPECT_TRUE(tab.RightStretch);
    TMemIniFile out("");
    rec->SaveToFile(&out);
    // The "?" is what ReadString returns for a missing key, so a key that was never written cannot
    // pass for a 0.
    EXPECT_EQ(out.ReadString("rec", "topstretch", "?"), "0");
    EXPECT_EQ(out.ReadString("rec", "rightstretch", "?"), "1");
    auto back = Read<Ctrl>("tab", SectionText("rec", SectionMap(out, "rec")));
    auto& tab2 = As<TkxDataSkinTabControl>(*back);
    // Compares the second record with the first, not with literals, so these fields are covered
    // whatever values the generated section holds.
    EXPECT_EQ(tab2.TopStretch, tab.TopStretch);
    EXPECT_EQ(tab2.RightStretch, tab.RightStretch);
    EXPECT_EQ(tab2.LeftStretch, tab.LeftStretch);
    EXPECT_EQ(tab2.BottomStretch, tab.BottomStretch);
    EXPECT_EQ(tab2.TabRect, tab.TabRect);
    EXPECT_EQ(tab2.StretchType, tab.StretchType);
    EXPECT_EQ(tab2.FontStyle, tab.FontStyle);
    EXPECT_EQ(tab2.UpDown, tab.UpDown);
    EXPECT_EQ(tab2.TabLeftBottomFocusRect, tab.TabLeftBottomFocusRect);
}

// Pins the full text of a button with default values. Order matters because the lists are compared
// element by element. The first 15 lines, from pictureindex to stretchtype, are the block that the
// next test counts as its custom base.
TEST(ControlRecords, ButtonSectionIsWrittenInItsOwnOrder) {
    auto rec = Read<Ctrl>("button", "");
    const std::vector<String> expected{"pictureindex=-1",
                                       "maskpictureindex=-1",
                                       "cursorindex=-1",
                                       "skinrect=0,0,0,0",
                                       "lefttoppoint=0,0",
                                       "righttoppoint=0,0",
                                       "leftbottompoint=0,0",
                                       "rightbottompoint=0,0",
                                       "clientrect=0,0,0,0",
                                       "stretcheffect=0",
                                       "leftstretch=0",
                                       "topstretch=0",
                                       "rightstretch=0",
                                       "bottomstretch=0",
                                       "stretchtype=stfull",
                                       "fontname=Tahoma",
                                       "fontheight=13",
                                       "fontstyle=",
                                       "fontcolor=0",
                                       "activefontcolor=0",
                                       "downfontcolor=0",
                                       "disabledfontcolor=0",
                                       "morphing=0",
                                       "morphkind=mkdefault",
                                       "activeskinrect=0,0,0,0",
                                       "downskinrect=0,0,0,0",
                                       "focusedskinrect=0,0,0,0",
                                       "disabledskinrect=0,0,0,0",
                                       "animateskinrect=0,0,0,0",
                                       "framecount=0",
                                       "animateinterval=25",
                                       "showfocus=0",
                                       "menumarkerflatrect=0,0,0,0",
                                       "menumarkerrect=0,0,0,0",
                                       "menumarkeractiverect=0,0,0,0",
                                       "menumarkerdownrect=0,0,0,0",
                                       "menumarkertransparentcolor=0",
                                       "glowlayerpictureindex=-1",
                                       "glowlayermaskpictureindex=-1",
                                       "glowlayeroffsetleft=0",
                                       "glowlayeroffsetright=0",
                                       "glowlayeroffsettop=0",
                                       "glowlayeroffsetbottom=0",
                                       "glowlayershowoffsetx=0",
                                       "glowlayershowoffsety=0",
                                       "glowlayeralphablendvalue=255"};
    EXPECT_EQ(Written(*rec), expected);
}

// Classes whose writer departs from the reader's order: the keys of the
// class's own part, as written.
TEST(ControlRecords, OwnKeysAreWrittenInTheWriterOrder) {
    struct TCase {
        String Word;
        // How many keys come before the class's own part. They are counted and skipped, not
        // compared, so a wrong order among them does not fail here.
        size_t BaseKeys;
        std::vector<String> Keys;
    };
    // Four keys from pictureindex to skinrect, five for the points and client rectangle, and six
    // from stretcheffect to stretchtype: 4 + 5 + 6 = 15. The memo row adds 11, the number of keys
    // the edit row lists, so its own part starts at index 26 of 28. The frameregulator row has
    // only the first four as its base.
    const size_t custom = 15;
    const std::vector<TCase> cases{
        {"controlbar",
         custom,
         {"itemrect", "bgpictureindex", "hgriprect", "vgriprect", "gripoffset1", "gripoffset2", "itemoffset1",
          "itemoffset2", "itemstretcheffect", "itemtransparent", "itemtransparentcolor", "griptransparent",
          "griptransparentcolor"}},
        {"edit",
         custom,
         {"activeskinrect", "fontname", "fontheight", "fontstyle", "fontcolor", "activefontcolor",
          "disabledfontcolor", "buttonrect", "activebuttonrect", "downbuttonrect", "unenabledbuttonrect"}},
        {"memo", custom + 11, {"bgcolor", "activebgcolor"}},
        {"checklistbox", custom + 32, {"itemcheckrect", "uncheckimagerect", "checkimagerect"}},
        {"combobox",
         custom,
         {"activeskinrect",
          "itemrect",
          "activeitemrect",
          "focusitemrect",
          "itemleftoffset",
          "itemrightoffset",
          "itemtextrect",
          "fontname",
          "fontheight",
          "fontstyle",
          "fontcolor",
          "focusfontcolor",
          "activefontcolor",
          "buttonrect",
          "activebuttonrect",
          "downbuttonrect",
          "unenabledbuttonrect",
          "listboxname",
          "itemstretcheffect",
          "focusitemstretcheffect",
          "showfocus"}},
        {"frameregulator", 4, {"framescount", "framesplacement", "kind"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Word);
        auto rec = Read<Ctrl>(tc.Word, "");
        auto keys = KeysOf(Written(*rec));
        // Must stay an ASSERT and come before the slice. With fewer keys than BaseKeys, the
        // iterator below would run past the end, which is undefined behaviour. For controlbar the
        // sum is 15 + 13 = 28.
        ASSERT_EQ(keys.size(), tc.BaseKeys + tc.Keys.size());
        EXPECT_EQ(std::vector<String>(keys.begin() + static_cast<std::ptrdiff_t>(tc.BaseKeys), keys.end()),
                  tc.Keys);
    }
}

// Covers values the reader does not store as given: counts below 1 become 1, unknown words fall to
// a fixed choice, and some keys are ignored. A missing key and an unknown word can differ:
// frameregulator gives rkRound without kind, but rkVertical for kind=round. Likewise panel gives
// taCenter by default, but taRightJustify for alignment=middle.
TEST(ControlRecords, ReaderDerivations) {
    struct TCase {
        String Word;
        String Section;
        std::function<void(const Ctrl&)> Check;
    };
    // These three shorten the rows below. The frame words match case-sensitively: fphorizontal
    // gives fpHorizontal, while FPHORIZONTAL counts as unknown and gives fpVertical, just as
    // sideways does.
    auto frames = [](const Ctrl& c) { return As<TkxDataSkinFrameControl>(c).FramesCount; };
    auto placement = [](const Ctrl& c) { return As<TkxDataSkinFrameControl>(c).FramesPlacement; };
    auto kind = [](const Ctrl& c) { return As<TkxDataSkinFrameRegulator>(c).Kind; };
    const std::vector<TCase> cases{
        {"framegauge", "framescount=0", [&](const Ctrl& c) { EXPECT_EQ(frames(c), 1); }},
        {"framegauge", "framescount=-7", [&](const Ctrl& c) { EXPECT_EQ(frames(c), 1); }},
        {"animate", "framescount=6", [&](const Ctrl& c) { EXPECT_EQ(frames(c), 6); }},
        {"switch", "", [&](const Ctrl& c) { EXPECT_EQ(frames(c), 1); }},
        {"frameregulator", "framescount=0", [&](const Ctrl& c) { EXPECT_EQ(frames(c), 1); }},
        {"framegauge", "framesplacement=FPHORIZONTAL",
         [&](const Ctrl& c) { EXPECT_EQ(placement(c), fpVertical); }},
        {"framegauge", "framesplacement=sideways",
         [&](const Ctrl& c) { EXPECT_EQ(placement(c), fpVertical); }},
        {"framegauge", "framesplacement=fphorizontal",
         [&](const Ctrl& c) { EXPECT_EQ(placement(c), fpHorizontal); }},
        {"frameregulator", "kind=rkvertical", [&](const Ctrl& c) { EXPECT_EQ(kind(c), rkVertical); }},
        {"frameregulator", "kind=rkhorizontal", [&](const Ctrl& c) { EXPECT_EQ(kind(c), rkHorizontal); }},
        {"frameregulator", "kind=round", [&](const Ctrl& c) { EXPECT_EQ(kind(c), rkVertical); }},
        {"frameregulator", "", [&](const Ctrl& c) { EXPECT_EQ(kind(c), rkRound); }},
        {"updown",
         "lefttoppoint=3,4\nrighttoppoint=5,6\nleftbottompoint=7,8\nrightbottompoint=9,1\nclientrect=1,2,3,"
         "4\nupbuttonrect=1,1,9,9",
         [&](const Ctrl& c) {
             // All five division keys are present with values other than zero, yet the fields stay
             // zero. UpButtonRect comes from the same section and keeps 1,1,9,9, which shows that
             // the section was read and only the division was dropped.
             auto& r = As<TkxDataSkinUpDownControl>(c);
             EXPECT_EQ(r.LTPoint, TPoint{});
             EXPECT_EQ(r.RTPoint, TPoint{});
             EXPECT_EQ(r.LBPoint, TPoint{});
             EXPECT_EQ(r.RBPoint, TPoint{});
             EXPECT_EQ(r.ClRect, TRect{});
             EXPECT_EQ(r.UpButtonRect, (TRect{1, 1, 9, 9}));
         }},
        {"bitlabel", "symbolslinecount=2\nsymbolsline0=ABC\nsymbolsline1=DEF",
         [&](const Ctrl& c) {
             auto& r = As<TkxDataSkinBitLabelControl>(c);
             // The count key decides how many symbol lines are read, and numbering starts at 0.
             // The next row has symbolsline0 but no count and so ends with an empty list.
             ASSERT_EQ(r.Symbols->Count(), 2);
             EXPECT_EQ((*r.Symbols)[0], "ABC");
             EXPECT_EQ((*r.Symbols)[1], "DEF");
         }},
        {"bitlabel", "symbolsline0=ABC",
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinBitLabelControl>(c).Symbols->Count(), 0); }},
        {"button", "fontstyle=fsitalic,fsunderline\nmorphkind=mkpush\nstretchtype=sthorz",
         [&](const Ctrl& c) {
             // Shows that the style is a comma-separated set: both named styles are in it and
             // fsBold, which was not named, is not.
             auto& r = As<TkxDataSkinButtonControl>(c);
             EXPECT_TRUE(r.FontStyle.Contains(fsItalic));
             EXPECT_TRUE(r.FontStyle.Contains(fsUnderline));
             EXPECT_FALSE(r.FontStyle.Contains(fsBold));
             EXPECT_EQ(r.MorphKind, mkPush);
             EXPECT_EQ(r.StretchType, kxstHorz);
         }},
        {"panel", "alignment=middle",
         [&](const Ctrl& c) { EXPECT_EQ(As<TkxDataSkinPanelControl>(c).Alignment, taRightJustify); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Word + ": " + tc.Section);
        // Here the section does exist, even when the row's text is empty, unlike in the defaults
        // test, where it is absent. A row's text may hold several keys parted by line breaks.
        auto rec = Read<Ctrl>(tc.Word, "[rec]\n" + tc.Section + "\n");
        ASSERT_NE(rec, nullptr);
        tc.Check(*rec);
    }
}

// The up-down writer clears the division of the record itself first.
TEST(ControlRecords, UpDownIsWrittenWithoutADivision) {
    auto rec = Read<Ctrl>("updown", "[rec]\nskinrect=0,0,16,20\n");
    // As gives only const access, and this test has to change fields. The reference form of
    // dynamic_cast throws std::bad_cast if the class is wrong.
    auto& r = dynamic_cast<TkxDataSkinUpDownControl&>(*rec);
    // Set after reading, because the reader would already have cleared these values and the
    // writer's own clearing would go untested.
    r.LTPoint = TPoint{2, 2};
    r.ClRect = TRect{1, 1, 5, 5};
    TMemIniFile out("");
    rec->SaveToFile(&out);
    EXPECT_EQ(out.ReadString("rec", "lefttoppoint", "?"), "0,0");
    EXPECT_EQ(out.ReadString("rec", "clientrect", "?"), "0,0,0,0");
    EXPECT_EQ(out.ReadString("rec", "skinrect", "?"), "0,0,16,20");
    // Saving changes the record, not just the output: the point and rectangle set above are zero
    // afterwards. Callers cannot count on these fields keeping their values across SaveToFile.
    EXPECT_EQ(r.LTPoint, TPoint{});
    EXPECT_EQ(r.ClRect, TRect{});
}

// The section is erased first: keys of another class do not survive.
TEST(ControlRecords, WriterErasesTheSectionFirst) {
    // The same ini is both source and target, so leftovers can show. The stale key belongs to no
    // record, and fontname is a key that other classes write but bevel does not; both must be gone
    // after the save.
    auto ini = Ini("[rec]\nstale=1\nfontname=Verdana\n");
    auto rec = Make<Ctrl>("bevel");
    rec->LoadFromFile(ini.get());
    rec->SaveToFile(ini.get());
    // Six keys in all: the four common ones, then the two colours of the bevel itself. Comparing
    // the whole list also fixes their order.
    EXPECT_EQ(KeysOf(SectionLines(*ini, "rec")),
              (std::vector<String>{"pictureindex", "maskpictureindex", "cursorindex", "skinrect",
                                   "lightcolor", "darkcolor"}));
}

TEST(ControlRecords, GlobalChangeFontReachesTheFontsOfEachKind) {
    // The list order sets the indices used below: memo 0, slider 1, grid 2, checklistbox 3,
    // menubutton 4. The slider has no check of its own, so index 1 is skipped.
    TkxSkinData d(nullptr);
    for (const char* w : {"memo", "slider", "grid", "checklistbox", "menubutton"})
        d.CtrlList.push_back(Read<Ctrl>(w, ""));
    // The second argument is added to each height and does not replace it: the default 13 plus 2
    // gives the 15 expected below.
    d.GlobalChangeFont("Verdana", 2);
    auto& memo = As<TkxDataSkinMemoControl>(*d.CtrlList[0]);
    EXPECT_EQ(memo.FontName, "Verdana");
    EXPECT_EQ(memo.FontHeight, 15);
    // The grid and the check list box each carry two fonts, so both heights are checked; a change
    // that reached only the main font would leave the fixed or caption height at 13.
    auto& grid = As<TkxDataSkinGridControl>(*d.CtrlList[2]);
    EXPECT_EQ(grid.FixedFontName, "Verdana");
    EXPECT_EQ(grid.FixedFontHeight, 15);
    EXPECT_EQ(grid.FontHeight, 15);
    auto& list = As<TkxDataSkinCheckListBox>(*d.CtrlList[3]);
    EXPECT_EQ(list.CaptionFontName, "Verdana");
    EXPECT_EQ(list.CaptionFontHeight, 15);
    EXPECT_EQ(list.FontHeight, 15);
    EXPECT_EQ(As<TkxDataSkinMenuButtonControl>(*d.CtrlList[4]).FontHeight, 15);
}
