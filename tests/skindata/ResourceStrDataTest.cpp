/*
 * Checks the component that holds the user interface texts as NAME=text lines, and the built-in
 * constants that carry the same texts. The component fills its list when it is constructed,
 * GetResStr searches that list by name, and SetResStrings replaces it with a copy. The last test
 * looks up the published properties of this component and of TkxSkinData by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "skindata/SkinData.h"
#include "skindata/kxconst.h"

using namespace kx;

TEST(ResourceStrData, DefaultLinesInOrder) {
    TkxResourceStrData r(nullptr);
    // This refers to the component's own list, so it also sees the lines that Init adds further
    // down.
    TStrings& l = *r.ResStrings();
    ASSERT_EQ(l.Count(), 131);
    EXPECT_EQ(l[0], "MI_MINCAPTION=Mi&nimize");
    EXPECT_EQ(l[6], "MINBUTTON_HINT=Minimize");
    EXPECT_EQ(l[13], "EDIT_UNDO=Undo");
    EXPECT_EQ(l[18], "EDIT_SELECTALL=Select All");
    EXPECT_EQ(l[19], "MSG_BTN_YES=&Yes");
    // The trailing blank is part of the text.
    EXPECT_EQ(l[72], "FLV_LOOKIN=Look in: ");
    EXPECT_EQ(l[117], "FIND_REPLACE_CLOSE=Close");
    EXPECT_EQ(l[130], "DBNAV_REFRESH=REFRESH");
    std::set<String> keys;
    for (Integer i = 0; i < l.Count(); ++i) {
        String line = l[i];
        auto eq = line.find('=');
        ASSERT_NE(eq, String::npos) << line;
        // insert reports false for a name already in the set. A repeated name would make the later
        // line unreachable, since lookup stops at the first match.
        EXPECT_TRUE(keys.insert(line.substr(0, eq)).second) << "duplicate " << line;
    }
    EXPECT_EQ(r.CharSet(), 1);
    // Init appends another copy.
    r.Init();
    // Both copies are there, 2 * 131 lines. Init doesn't clear the list first.
    EXPECT_EQ(l.Count(), 262);
}

TEST(ResourceStrData, GetResStrFindsTheFirstNameWithoutRegardToCase) {
    TkxResourceStrData r(nullptr);
    // The whole name has to match: MI_MIN is the start of an existing name and finds nothing. An
    // unknown name gives an empty string, the same result as a line with an empty text.
    struct Case {
        const char* Key;
        const char* Text;
    } cases[] = {
        {"MI_MINCAPTION", "Mi&nimize"}, {"mi_mincaption", "Mi&nimize"}, {"FIND_REPLACE_All", "Replace All"},
        {"FIND_REPLACE_ALL", "Replace All"}, {"NO_SUCH_KEY", ""}, {"", ""}, {"MI_MIN", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(r.GetResStr(c.Key), c.Text) << c.Key;

    TStringList mine;
    mine.Add("no equals sign here");
    // The name ends at the first equals sign, so the second one stays in the text.
    mine.Add("ERROR=Error = fatal");
    mine.Add("error=second");
    // A line with an empty name is found by an empty key, which finds nothing among the default
    // lines.
    mine.Add("=nameless");
    mine.Add("EMPTY=");
    r.SetResStrings(&mine);
    EXPECT_EQ(r.ResStrings()->Count(), 5);
    EXPECT_EQ(r.GetResStr("ERROR"), "Error = fatal");
    EXPECT_EQ(r.GetResStr("no equals sign here"), "");
    EXPECT_EQ(r.GetResStr(""), "nameless");
    EXPECT_EQ(r.GetResStr("EMPTY"), "");
    EXPECT_EQ(r.GetResStr("MSG_BTN_OK"), "");  // the default line went with the replacement
    mine.Clear();
    EXPECT_EQ(r.ResStrings()->Count(), 5);  // a copy, not a link
}

TEST(ResourceStrData, BuiltInTextsMatchTheDefaultLines) {
    const auto& texts = KxConstTexts();
    ASSERT_EQ(texts.size(), 165u);
    std::map<String, String> byName;
    // emplace reports false for a repeated name, so this also proves that the names are unique.
    for (const auto& t : texts) EXPECT_TRUE(byName.emplace(t.Name, t.Text).second) << t.Name;
    // These six constants differ in case from "KX_" plus the line's name, and the map compares
    // names exactly.
    const std::map<String, String> renamed = {{"EDIT_UNDO", "KX_Edit_Undo"},     {"EDIT_COPY", "KX_Edit_Copy"},
                                              {"EDIT_CUT", "KX_Edit_Cut"},       {"EDIT_PASTE", "KX_Edit_Paste"},
                                              {"EDIT_DELETE", "KX_Edit_Delete"}, {"EDIT_SELECTALL", "KX_Edit_SelectAll"}};
    Integer matched = 0;
    for (const String& line : DefaultResStrLines()) {
        String key = line.substr(0, line.find('='));
        String text = line.substr(line.find('=') + 1);
        // This line has no built-in constant. Skipping it leaves 130 of the 131 lines to match, so
        // 35 of the 165 constants have no default line.
        if (key == "FIND_REPLACE_CLOSE") {
            EXPECT_EQ(byName.count("KX_FIND_REPLACE_CLOSE"), 0u);
            continue;
        }
        auto it = renamed.find(key);
        String name = it != renamed.end() ? it->second : "KX_" + key;
        ASSERT_EQ(byName.count(name), 1u) << name;
        EXPECT_EQ(byName[name], text) << name;
        ++matched;
    }
    EXPECT_EQ(matched, 130);
    // EXPECT_STREQ compares the characters; comparing the constants directly would compare
    // pointers. The %d has to stay in the text for the number to be filled in.
    EXPECT_STREQ(KX_PRNSTATUS_PrintingAndWaiting, "Printing: %d document(s) waiting");
    EXPECT_STREQ(KX_PRNSTATUS_WarningUp, "Warming Up");
    EXPECT_STREQ(KX_DBNAV_REFRESH_HINT, "RefreshRecord");
    EXPECT_STREQ(KX_MSG_BTN_OK, "OK");
}

TEST(ResourceStrData, PublishedPropertiesAreAlwaysStored) {
    TkxResourceStrData r(nullptr);
    EXPECT_TRUE(IsPublishedProp(&r, "ResStrings"));
    EXPECT_TRUE(IsPublishedProp(&r, "CharSet"));
    // The value goes in through the setter and is read back through the property table, which
    // shows that both reach the same field.
    r.SetCharSet(204);
    EXPECT_EQ(GetOrdProp(&r, "CharSet"), 204);
    TkxSkinData d(nullptr);
    for (const char* p : {"DlgTreeViewDrawSkin", "DlgTreeViewItemSkinDataName", "DlgListViewDrawSkin",
                          "DlgListViewItemSkinDataName", "AnimationForAllWindows", "ShowLayeredBorders",
                          "SkinnableForm", "EnableSkinEffects", "AeroBlurEnabled", "ShowButtonGlowFrames",
                          "ShowCaptionButtonGlowFrames", "ResourceStrData", "OnLoadData"})
        EXPECT_TRUE(IsPublishedProp(&d, p)) << p;
    EXPECT_EQ(GetStrProp(&d, "DlgListViewItemSkinDataName"), "listbox");
    // Boolean properties are read as ordinals here, 1 for true and 0 for false.
    EXPECT_EQ(GetOrdProp(&d, "ShowLayeredBorders"), 1);
    EXPECT_EQ(GetOrdProp(&d, "AnimationForAllWindows"), 0);
    ResetApplication();
}
