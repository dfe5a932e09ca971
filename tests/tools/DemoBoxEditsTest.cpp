// The gallery's section of the skinned edits and memos, used as a user uses
// it: clicked into and typed at, in the gallery's skin and built in, and
// re-skinned by a switch of the gallery's skin.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "boxcontrols/SkinBoxCtrls.h"

namespace kx::test {
namespace {

using namespace demo;

// The constructor sets page_ before a test body runs, so the page is chosen by the time OpenWhole
// opens the form. A test then fetches its controls with Get and gives one the focus with
// ClickNearRight before it types.
class DemoBoxEdits : public GalleryFixture {
protected:
    DemoBoxEdits() { page_ = gpEdits; }
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height); }
    // A missing name and a control of another type both end as null here. The failure recorded is
    // not fatal, so a test that goes on to use the pointer needs its own ASSERT to stop.
    template <typename T> T* Get(TGalleryForm* form, const String& name) {
        auto* c = dynamic_cast<T*>(form->Find(name.c_str()));
        EXPECT_NE(c, nullptr) << name;
        if (c) ShowItsPage(c);
        return c;
    }
    static void ClickNearRight(TControl* c) {
        const TRect r = ScreenRectOf(c);
        // Inside the text area, clear of the skin's frame.
        Click(r.Right - 12, Centre(r).Y);
        // A second passes before the next input, longer than the usual double-click time, so
        // clicks in a row stay single clicks.
        Advance(1000);
    }
};

TEST_F(DemoBoxEdits, TheEditsAndMemosTakeTypingInBothHalves) {
    TGalleryForm* form = OpenWhole();
    // The half is the prefix of the control names: "BoxSkin" and "EditTyped" give
    // "BoxSkinEditTyped".
    for (const char* half : {"BoxSkin", "BoxPlain"}) {
        const String p = half;
        auto* typed = Get<TkxSkinEdit>(form, p + "EditTyped");
        ASSERT_TRUE(typed);
        ClickNearRight(typed);
        EXPECT_EQ(GetFocus(), typed->Handle()) << half;
        // The click landed right of the text, which leaves the caret at its end, so the character
        // is appended and not inserted.
        Type("!");
        EXPECT_EQ(typed->Text(), "Typed into!") << half;

        auto* ro = Get<TkxSkinEdit>(form, p + "EditReadOnly");
        ClickNearRight(ro);
        Type("x");
        EXPECT_EQ(ro->Text(), "Read-only") << half;

        // Only the length is compared: two characters typed at the end must make eight, so the
        // edit has to start with six.
        auto* pw = Get<TkxSkinPasswordEdit>(form, p + "Password");
        ClickNearRight(pw);
        EXPECT_TRUE(pw->Focused()) << half;
        KeyDown(VK_END);
        KeyUp(VK_END);
        Type("12");
        EXPECT_EQ(pw->TextLength(), 8) << half;

        auto* memo = Get<TkxSkinMemo>(form, p + "Memo");
        auto* bar = Get<TkxSkinScrollBar>(form, p + "MemoV");
        ClickNearRight(memo);
        // Control is held around End to reach the end of the whole text, not of one line. The
        // typed return is stored as a CR LF pair, which the search below expects.
        KeyDown(VK_CONTROL);
        KeyDown(VK_END);
        KeyUp(VK_END);
        KeyUp(VK_CONTROL);
        Type("\rmore");
        EXPECT_NE(memo->Text().find("line.\r\nmore"), String::npos) << half;
        EXPECT_TRUE(bar->Enabled()) << half;
        EXPECT_GT(bar->Position(), 0) << half << ": the bar follows the text to its end";
    }
}

// The frameless memos on the edits page: the one with more lines than it
// shows takes typing and its linked bar follows the text to its end; the
// disabled one takes no focus and no text.
TEST_F(DemoBoxEdits, TheFramelessMemosTakeTypingAndTheirBarFollowsInBothHalves) {
    TGalleryForm* form = OpenWhole();
    for (const char* half : {"BoxSkin", "BoxPlain"}) {
        const String p = half;
        auto* memo = Get<TkxSkinMemo2>(form, p + "Memo2");
        auto* bar = Get<TkxSkinScrollBar>(form, p + "Memo2V");
        auto* off = Get<TkxSkinMemo2>(form, p + "Memo2Disabled");
        ASSERT_TRUE(memo && bar && off);
        EXPECT_EQ(memo->VScrollBar(), bar);
        // half is a char pointer, so it becomes a String first; comparing it with the literal
        // directly would compare addresses.
        EXPECT_EQ(memo->SkinData(), String(half) == "BoxSkin" ? form->Skin() : nullptr) << half;
        EXPECT_TRUE(bar->Enabled()) << half << ": more lines than it shows";
        // Starting from 0 makes the later check for a position above 0 prove that the bar moved.
        EXPECT_EQ(bar->Position(), 0) << half;
        ClickNearRight(memo);
        EXPECT_EQ(GetFocus(), memo->Handle()) << half;
        KeyDown(VK_CONTROL);
        KeyDown(VK_END);
        KeyUp(VK_END);
        KeyUp(VK_CONTROL);
        Type("\rmore");
        EXPECT_NE(memo->Text().find("line.\r\nmore"), String::npos) << half;
        EXPECT_GT(bar->Position(), 0) << half << ": the bar follows the text to its end";

        // The "x" goes to whatever holds the focus; the enabled memo's text was checked before
        // this, so a character landing there spoils nothing.
        ClickNearRight(off);
        EXPECT_NE(GetFocus(), off->Handle()) << half;
        Type("x");
        EXPECT_EQ(off->Text(), "Disabled") << half;
    }
}

TEST_F(DemoBoxEdits, ASwitchOfTheGallerysSkinReskinsTheSkinnedHalfOnly) {
    TGalleryForm* form = OpenWhole();
    auto* skinned = Get<TkxSkinEdit>(form, "BoxSkinEditTyped");
    auto* plain = Get<TkxSkinEdit>(form, "BoxPlainEditTyped");
    auto* memo = Get<TkxSkinMemo>(form, "BoxSkinMemo");
    ASSERT_TRUE(skinned && plain && memo);
    // Whichever of the two skins the gallery opens in, at least one of these switches is a real
    // change.
    for (TGallerySkin s : {gsDark, gsLight}) {
        ASSERT_TRUE(form->SwitchSkin(s));
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        // The records are looked up again in each round, so the expected values come from the skin
        // now in use.
        auto* edit = SkinRecord<TkxDataSkinEditControl>(form->Skin(), "edit");
        auto* memoRec = SkinRecord<TkxDataSkinMemoControl>(form->Skin(), "memo");
        ASSERT_TRUE(edit && memoRec);
        EXPECT_EQ(skinned->FIndex, form->Skin()->GetControlIndex("edit"));
        EXPECT_EQ(skinned->Height(), edit->SkinRect.Height());
        // The expected colour depends on the focus, as this test never clicks the edit and so does
        // not fix where the focus is.
        EXPECT_EQ(skinned->Font()->Color(), skinned->Focused() ? edit->ActiveFontColor : edit->FontColor);
        EXPECT_EQ(memo->Color(), memoRec->BGColor);
        EXPECT_EQ(plain->FIndex, -1);
        EXPECT_EQ(plain->SkinData(), nullptr);
    }
}

} // namespace
} // namespace kx::test
