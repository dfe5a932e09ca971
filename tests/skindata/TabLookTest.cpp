/*
 * Checks which part of a skin picture a tab control draws for each state, and which margins and
 * colours go with it. Each test builds a small skin in memory, fills rectangles into its "tab"
 * record and asks a look made from the link to that skin. A part that is empty, inverted or
 * outside the picture gives way to the part of a calmer state, and one that reaches over the edge
 * is clipped. Without a usable picture there are no parts, but the record still supplies margins
 * and colours.
 */
#include <gtest/gtest.h>

#include "skindata/SkinDataTabLook.h"

namespace kx {
namespace {

// A skin with one picture of 40 x 20 and a "tab" record drawing from it.
struct TTabSkin {
    TComponent Owner{nullptr};
    TkxSkinData SD{nullptr};
    TkxSkinDataLink Link{&Owner, "tab"};
    // Not owned: the record belongs to SD.CtrlList and is gone once that list is cleared.
    TkxDataSkinTabControl* Rec = nullptr;

    TTabSkin() {
        auto p = std::make_unique<TBitmap>();
        p->SetSize(40, 20);
        SD.FActivePictures.push_back(std::move(p));
        auto r = std::make_unique<TkxDataSkinTabControl>("tab");
        r->PictureIndex = 0;
        Rec = r.get();
        SD.CtrlList.push_back(std::move(r));
        // The skin is put together by hand and not loaded, so it has to be marked as filled; an
        // empty skin yields no record.
        SD.Empty = false;
        Link.Set(&SD);
    }
    // Unhooks the link while it and the skin both still exist.
    ~TTabSkin() { Link.Set(nullptr); }
};

// The active and focused parts are 10 high and the others 8, so the height difference of a full
// set is 2.
constexpr TRect kNormal{0, 0, 8, 8}, kHot{8, 0, 16, 8}, kActive{16, 0, 24, 10}, kFocus{24, 0, 32, 10};
constexpr TRect kOutside{50, 0, 58, 8};

TEST(TabLook, EachTabStateTakesItsPartElseTheCalmerStatesInsideThePicture) {
    struct TCase {
        const char* Name;
        TRect Normal, Hot, Active, Focus;
        // Expected: normal, hot, active, focused active, hot active.
        TRect Want[5];
    };
    // A focused tab falls back to the active part and then to the normal one; hot and active fall
    // back to normal directly. Clipping to 40 x 20 turns (36, 4, 48, 24) into (36, 4, 40, 20).
    const TCase cases[] = {
        {"every part", kNormal, kHot, kActive, kFocus, {kNormal, kHot, kActive, kFocus, kActive}},
        {"no active part", kNormal, kHot, {}, kFocus, {kNormal, kHot, kNormal, kFocus, kNormal}},
        {"no focused part", kNormal, kHot, kActive, {}, {kNormal, kHot, kActive, kActive, kActive}},
        // A focused selected tab once drew nothing here.
        {"only the normal part", kNormal, {}, {}, {}, {kNormal, kNormal, kNormal, kNormal, kNormal}},
        {"parts wholly outside the picture", kNormal, kOutside, kOutside, kOutside,
         {kNormal, kNormal, kNormal, kNormal, kNormal}},
        {"parts reaching out of the picture", Rect(-4, -2, 6, 8), Rect(36, 4, 48, 24), {}, {},
         {Rect(0, 0, 6, 8), Rect(36, 4, 40, 20), Rect(0, 0, 6, 8), Rect(0, 0, 6, 8), Rect(0, 0, 6, 8)}},
        {"an inverted part", kNormal, Rect(16, 8, 8, 0), {}, {}, {kNormal, kNormal, kNormal, kNormal, kNormal}},
        {"no part at all", {}, {}, {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTabSkin s;
        s.Rec->TabRect = c.Normal;
        s.Rec->MouseInTabRect = c.Hot;
        s.Rec->ActiveTabRect = c.Active;
        s.Rec->FocusTabRect = c.Focus;
        const TkxTabLook L(s.Link);
        // Holds even for the case without any part: being drawable depends on the record and its
        // picture, not on the rectangles.
        ASSERT_TRUE(L.Drawable());
        EXPECT_EQ(L.TabPart(false, false, false), c.Want[0]);
        EXPECT_EQ(L.TabPart(false, true, false), c.Want[1]);
        EXPECT_EQ(L.TabPart(false, true, true), c.Want[1]) << "focus is the selected tab's only";
        EXPECT_EQ(L.TabPart(true, false, false), c.Want[2]);
        EXPECT_EQ(L.TabPart(true, false, true), c.Want[3]);
        // The mouse changes nothing on the selected tab.
        EXPECT_EQ(L.TabPart(true, true, false), c.Want[4]);
        // Measured on the parts after fallback and clipping, so it is 0 when the active tab uses
        // the normal part.
        EXPECT_EQ(L.TabHeightDelta(), c.Want[2].Height() - c.Want[0].Height());
    }
}

TEST(TabLook, CloseButtonAndCornerPartsFallBackToTheCalmerOnes) {
    constexpr TRect kClose{0, 10, 6, 16}, kHotClose{6, 10, 12, 16}, kDown{12, 10, 18, 16};
    struct TCase {
        const char* Name;
        TRect Close, Hot, Down;
        TRect Want[3]; // normal, hot, pressed
    };
    // Pressed falls back to hot and then to normal. Hot never borrows the pressed part, as
    // "pressed part only" shows.
    const TCase cases[] = {
        {"every part", kClose, kHotClose, kDown, {kClose, kHotClose, kDown}},
        {"no state parts", kClose, {}, {}, {kClose, kClose, kClose}},
        {"hot part only", kClose, kHotClose, {}, {kClose, kHotClose, kHotClose}},
        {"pressed part only", kClose, {}, kDown, {kClose, kClose, kDown}},
        {"pressed part outside the picture", kClose, kHotClose, kOutside, {kClose, kHotClose, kHotClose}},
        {"no button", {}, {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTabSkin s;
        s.Rec->CloseButtonRect = c.Close;
        s.Rec->CloseButtonActiveRect = c.Hot;
        s.Rec->CloseButtonDownRect = c.Down;
        const TkxTabLook L(s.Link);
        EXPECT_EQ(L.CloseButtonPart(false, false), c.Want[0]);
        EXPECT_EQ(L.CloseButtonPart(false, true), c.Want[1]);
        EXPECT_EQ(L.CloseButtonPart(true, true), c.Want[2]);
        // A pressed button looks the same when the mouse has moved off it.
        EXPECT_EQ(L.CloseButtonPart(true, false), c.Want[2]);
    }
    TTabSkin s;
    s.Rec->TabLeftBottomActiveRect = Rect(30, 16, 33, 19);
    // A new look is made for each check, so the result does not depend on when a look reads the
    // record.
    EXPECT_EQ(TkxTabLook(s.Link).LeftBottomPart(true), Rect(30, 16, 33, 19)) << "no focused corner";
    s.Rec->TabLeftBottomFocusRect = Rect(34, 16, 37, 19);
    EXPECT_EQ(TkxTabLook(s.Link).LeftBottomPart(true), Rect(34, 16, 37, 19));
    EXPECT_EQ(TkxTabLook(s.Link).LeftBottomPart(false), Rect(30, 16, 33, 19));
    s.Rec->TabsBGRect = Rect(36, 0, 44, 20);
    EXPECT_EQ(TkxTabLook(s.Link).TabsBGPart(), Rect(36, 0, 40, 20));
}

TEST(TabLook, CaptionColoursFollowTheTabsState) {
    TTabSkin s;
    s.Rec->FontColor = TColor(1);
    s.Rec->MouseInFontColor = TColor(2);
    s.Rec->ActiveFontColor = TColor(3);
    s.Rec->FocusFontColor = TColor(4);
    const TkxTabLook L(s.Link);
    struct TCase {
        bool Active, MouseIn, Focused;
        TColor Want;
    };
    // All eight combinations. Being selected outranks the mouse, and focus counts only on the
    // selected tab: {false, true, true} still gives the hot colour 2.
    const TCase cases[] = {{false, false, false, 1}, {false, false, true, 1}, {false, true, false, 2},
                           {false, true, true, 2},   {true, false, false, 3}, {true, true, false, 3},
                           {true, false, true, 4},   {true, true, true, 4}};
    for (const TCase& c : cases)
        EXPECT_EQ(L.FontColor(c.Active, c.MouseIn, c.Focused), c.Want) << c.Active << c.MouseIn << c.Focused;
}

TEST(TabLook, MarginsAndClientPartComeFromThePageFrame) {
    TTabSkin s;
    // ClRect is relative to the corner of SkinRect, which is 20 wide and 14 high. The right margin
    // is thus 20 - 16 = 4, and the client part in the picture is ClRect moved by (2, 4), from (3,
    // 5, 16, 11) to (5, 9, 18, 15).
    s.Rec->SkinRect = Rect(2, 4, 22, 18);
    s.Rec->ClRect = Rect(3, 5, 16, 11);
    const TkxTabLook L(s.Link);
    EXPECT_EQ(L.MarginLeft(), 3);
    EXPECT_EQ(L.MarginTop(), 5);
    EXPECT_EQ(L.MarginRight(), 20 - 16);
    EXPECT_EQ(L.MarginBottom(), 14 - 11);
    EXPECT_EQ(L.ClientPart(), Rect(5, 9, 18, 15));
}

// What there is to draw from when the record or its picture is not usable.
TEST(TabLook, WithoutARecordOrAPictureThereIsNothingToDrawFrom) {
    struct TCase {
        const char* Name;
        void (*Spoil)(TTabSkin&);
        bool HasRecord;
    };
    const TCase cases[] = {
        {"no skin data", [](TTabSkin& s) { s.Link.Set(nullptr); }, false},
        {"an empty skin", [](TTabSkin& s) { s.SD.Empty = true; }, false},
        {"another name", [](TTabSkin& s) { s.Link.Name = "pagecontrol"; }, false},
        {"a record of another class under the name",
         [](TTabSkin& s) {
             // Destroys the record that Rec points to, so Rec must not be used after this.
             s.SD.CtrlList.clear();
             s.SD.CtrlList.push_back(std::make_unique<TkxDataSkinButtonControl>("tab"));
         },
         false},
        {"a picture index out of range", [](TTabSkin& s) { s.Rec->PictureIndex = 3; }, true},
        {"no picture index", [](TTabSkin& s) { s.Rec->PictureIndex = -1; }, true},
        {"a picture without pixels", [](TTabSkin& s) { s.SD.FActivePictures[0]->SetSize(0, 0); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTabSkin s;
        // The parts are all valid, so empty results below can come only from what Spoil took away.
        s.Rec->TabRect = kNormal;
        s.Rec->CloseButtonRect = kHot;
        s.Rec->TabsBGRect = kActive;
        s.Rec->ClRect = Rect(1, 2, 3, 4);
        s.Rec->FontColor = TColor(7);
        c.Spoil(s);
        const TkxTabLook L(s.Link);
        EXPECT_EQ(L.Record() != nullptr, c.HasRecord);
        EXPECT_FALSE(L.Drawable());
        EXPECT_EQ(L.Picture(), nullptr);
        EXPECT_EQ(L.TabPart(true, false, true), TRect{});
        EXPECT_EQ(L.CloseButtonPart(false, false), TRect{});
        EXPECT_EQ(L.TabsBGPart(), TRect{});
        EXPECT_EQ(L.TabHeightDelta(), 0);
        // Margins and colours need the record but not the picture; without a record they are 0 and
        // the system's button text colour.
        EXPECT_EQ(L.MarginTop(), c.HasRecord ? 2 : 0);
        EXPECT_EQ(L.FontColor(false, false, false), c.HasRecord ? TColor(7) : clBtnText);
    }
}

} // namespace
} // namespace kx
