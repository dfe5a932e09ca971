/*
 * Checks the clipboard through the Clipboard() object, through the Win32 calls beneath it and
 * through the edits that copy and paste. Text put in by one route is read back by another, which
 * shows that they share one store. Two tests join that store to other programs by a bridge of
 * three callbacks: one hears the text put in, one supplies outside text and one hears the primary
 * selection.
 */
#include "ControlsTestSupport.h"

#include "platform/controls/Clipbrd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Encoding.h"
#include "platform/win/Desktop.h"

namespace kx::test {
namespace {

class Clipboards : public ControlsFixture {
protected:
    // The bridge's callbacks hold references to locals of the test that set them. It is cleared
    // before the base class tears down, so that nothing done there or in a later test calls into a
    // finished function.
    void TearDown() override {
        Desktop::SetClipboardBridge({});
        ControlsFixture::TearDown();
    }
};

TEST_F(Clipboards, TextRoundTripsInEveryTextFormat) {
    const String text = "Grüße \xF0\x9F\x98\x80 end";
    Clipboard()->SetAsText(text);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_EQ(Clipboard()->AsText(), text);

    // UTF-16 in, UTF-8 out and back.
    const WideString wide = u"\u00E9t\u00E9 \U0001F600";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const auto* kept = static_cast<const WideChar*>(SetClipboardData(CF_UNICODETEXT, const_cast<WideChar*>(wide.c_str())));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, wide.c_str()) << "the clipboard keeps its own copy";
    EXPECT_STREQ(static_cast<const char*>(GetClipboardData(CF_TEXT)), UTF16ToUTF8(wide).c_str());
    EXPECT_EQ(WideString(static_cast<const WideChar*>(GetClipboardData(CF_UNICODETEXT))), wide);
    CloseClipboard();
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "closed";

    char small[5];
    // Room for four bytes and the terminator. The text begins with C3 A9, 74, C3 A9, so the copy
    // stops in the middle of the second accented letter: the limit counts bytes, not characters.
    EXPECT_EQ(Clipboard()->GetTextBuf(small, sizeof small), 4);
    EXPECT_STREQ(small, "\xC3\xA9t\xC3");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");

    // Open and Close nest.
    Clipboard()->Open();
    Clipboard()->Open();
    Clipboard()->Close();
    EXPECT_FALSE(OpenClipboard(nullptr)) << "still open";
    Clipboard()->Close();
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

TEST_F(Clipboards, EditsCopyAndPasteThroughIt) {
    TForm* form = NewForm({0, 0, 300, 200});
    auto* a = new TEdit(form);
    a->SetParent(form);
    auto* b = new TMemo(form);
    b->SetParent(form);
    b->SetTop(40);
    PumpUntilIdle();
    a->SetText("copy \xE2\x82\xAC this");
    a->SetSelStart(5);
    // Positions count characters: the euro sign is three bytes in UTF-8, yet a length of 1 selects
    // the whole of it, and pasting it moves the caret in b from 1 to 2.
    a->SetSelLength(1);
    a->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "\xE2\x82\xAC");
    b->SetText("ab");
    b->SetSelStart(1);
    b->PasteFromClipboard();
    EXPECT_EQ(b->Text(), "a\xE2\x82\xAC" "b");
    EXPECT_EQ(b->SelStart(), 2);
    a->SelectAll();
    a->CutToClipboard();
    EXPECT_EQ(a->Text(), "");
    EXPECT_EQ(Clipboard()->AsText(), "copy \xE2\x82\xAC this");
}

TEST_F(Clipboards, BeforeTheApplicationCopiesAPasteReadsWhatAnotherProgramCopied) {
    int asked = 0;
    Desktop::SetClipboardBridge({[](const String&) {},
                                 [&](String& t) {
                                     ++asked;
                                     t = "copied elsewhere";
                                     return true;
                                 },
                                 [](const String&) {}});
    EXPECT_EQ(Clipboard()->AsText(), "copied elsewhere");
    EXPECT_GT(asked, 0);
    Clipboard()->SetAsText("ours");
    asked = 0;
    EXPECT_EQ(Clipboard()->AsText(), "ours");
    EXPECT_EQ(asked, 0) << "our own text is read without asking";
}

TEST_F(Clipboards, ABridgeHearsWhatIsPutAndAnswersForOtherPrograms) {
    std::vector<String> offered, selected;
    String outside = "from elsewhere";
    bool owned = true;
    // The callbacks capture by reference, so changing outside or owned later changes what the
    // bridge answers without setting it again.
    Desktop::SetClipboardBridge({[&](const String& t) { offered.push_back(t); },
                                 [&](String& t) {
                                     if (!owned) return false;
                                     t = outside;
                                     return true;
                                 },
                                 [&](const String& t) { selected.push_back(t); }});
    Clipboard()->SetAsText("ours");
    EXPECT_EQ(offered, std::vector<String>{"ours"});
    EXPECT_EQ(Clipboard()->AsText(), "ours") << "no round trip for our own text";

    // From here on the text belongs to another program and reads go to the bridge. The changed
    // text is seen without a second notice, so the first answer is not kept; once the bridge
    // answers false, no text format is available.
    Desktop::ClipboardTakenElsewhere();
    EXPECT_EQ(Clipboard()->AsText(), "from elsewhere");
    outside = "changed there";
    EXPECT_EQ(GetClipboardText(), "changed there");
    owned = false;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    // The focused edit's selection is the primary selection; a password's is not.
    TForm* form = NewForm({0, 0, 300, 200});
    auto* e = new TEdit(form);
    e->SetParent(form);
    PumpUntilIdle();
    e->SetText("pick me");
    e->SetFocus();
    PumpUntilIdle();
    // Setting the text and the focus may have reported a selection already, so the list is emptied
    // to catch just the one made by the message.
    selected.clear();
    SendMessage(e->Handle(), EM_SETSEL, 0, 4);
    EXPECT_EQ(selected, std::vector<String>{"pick"});
    e->SetPasswordChar('*');
    PumpUntilIdle();
    e->SetFocus();
    PumpUntilIdle();
    selected.clear();
    SendMessage(e->Handle(), EM_SETSEL, 0, 4);
    EXPECT_TRUE(selected.empty());
}

} // namespace
} // namespace kx::test
