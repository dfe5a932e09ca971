#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "Processes.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Encoding.h"
#include "support/ApplicationFixture.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"
#include "X11TestSupport.h"

namespace kx::test {
namespace {

using TSteady = std::chrono::steady_clock;

// An environment variable set for one test and put back after it.
class TEnvSetting {
public:
    TEnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        setenv(name, value, 1);
    }
    ~TEnvSetting() {
        if (was_)
            setenv(name_, was_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> was_;
};

// An edit on a form shown on a private server, typed into with the server's
// own key events, so that each key goes through the input method of the
// form's X11 window as a user's does.
class X11InputMethod : public ApplicationFixture, public testing::WithParamInterface<TX11Mode> {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        server_ = std::make_unique<TXvfb>(400, 300);
        ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
        TX11DesktopPresenter* desktop = nullptr;
        if (GetParam() == TX11Mode::Desktop) {
            auto owned = std::make_unique<TX11DesktopPresenter>(server_->Display());
            presenter_ = desktop = owned.get();
            SetPresenter(std::move(owned));
        } else {
            auto owned = std::make_unique<TX11Presenter>(server_->Display(), "im-test");
            presenter_ = owned.get();
            SetPresenter(std::move(owned));
        }
        Desktop::SetScreenSize(400, 300);
        form_ = new TForm(Application());
        form_->SetBounds(0, 0, 300, 200);
        edit_ = new TEdit(form_);
        edit_->SetParent(form_);
        edit_->SetBounds(10, 10, 200, 24);
        form_->Show();
        edit_->SetFocus();
        PumpUntilIdle();
        PresentScreen();
        client_ = std::make_unique<TX11Client>(server_->Display());
        ASSERT_TRUE(client_->Connected());
        ASSERT_TRUE(client_->HasXTest());
        window_ = desktop ? desktop->WindowOf(form_->Handle()) : client_->FindWindow("im-test", 5000);
        ASSERT_NE(window_, 0u);
        // With no window manager the keyboard follows the pointer.
        client_->MovePointer(window_, 50, 50);
        Settle(100);
    }
    void TearDown() override {
        client_.reset();
        SetPresenter(nullptr);
        ApplicationFixture::TearDown();
        server_.reset();
    }
    void Settle(uint32_t ms) {
        const auto until = TSteady::now() + std::chrono::milliseconds(ms);
        while (TSteady::now() < until) {
            presenter_->WaitForEvents(10);
            PumpUntilIdle();
        }
    }
    // Gives every key symbol a key of its own, before any is pressed.
    void MapKeys(std::initializer_list<uint32_t> keysyms) {
        for (uint32_t k : keysyms) ASSERT_TRUE(client_->MapKeySym(k)) << std::hex << k;
        Settle(100);
    }
    void Strike(std::initializer_list<uint32_t> keysyms) {
        for (uint32_t k : keysyms) {
            client_->Key(k, true);
            client_->Key(k, false);
        }
    }
    // Waits until the edit holds text (UTF-8), three seconds at most.
    bool WaitForText(const String& text) {
        const auto deadline = TSteady::now() + std::chrono::seconds(3);
        while (edit_->Text() != text && TSteady::now() < deadline) {
            presenter_->WaitForEvents(20);
            PumpUntilIdle();
        }
        return edit_->Text() == text;
    }

    // The X library's own input method, whatever the desktop running the
    // tests has chosen.
    TEnvSetting localInputMethod_{"XMODIFIERS", "@im=none"};
    std::unique_ptr<TXvfb> server_;
    TPresenter* presenter_ = nullptr;
    std::unique_ptr<TX11Client> client_;
    uint64_t window_ = 0;
    TForm* form_ = nullptr;
    TEdit* edit_ = nullptr;
};

constexpr uint32_t kDeadAcute = 0xFE51, kDeadDiaeresis = 0xFE57, kMultiKey = 0xFF20;
constexpr uint32_t kCyrillicZhe = 0x6D6, kGreekOmega = 0x7F9;

// The input method of the X library itself: every X11 client has it, no
// server to start.
TEST_P(X11InputMethod, ComposeSequencesAndNonLatinKeysArriveAsTheirCharacters) {
    MapKeys({kDeadAcute, kDeadDiaeresis, kMultiKey, kCyrillicZhe, kGreekOmega});
    TMessageRecorder recorder(edit_->Handle());
    recorder.Only({WM_CHAR});
    struct TCase {
        const char* What;
        std::initializer_list<uint32_t> Keys;
        const char* Typed; // UTF-8
        std::vector<WPARAM> Chars;
    };
    const TCase cases[] = {
        {"dead key then letter", {kDeadAcute, 'e'}, "\xC3\xA9", {0xE9}},
        {"another dead key", {kDeadDiaeresis, 'u'}, "\xC3\xBC", {0xFC}},
        {"compose key sequence", {kMultiKey, 'a', 'e'}, "\xC3\xA6", {0xE6}},
        // Beyond Latin-1: the program's own locale is C, as a program's is
        // until it sets one, and the sequence still composes.
        {"compose key sequence beyond Latin-1", {kMultiKey, '=', 'e'}, "\xE2\x82\xAC", {0x20AC}},
        {"Cyrillic key", {kCyrillicZhe}, "\xD0\xB6", {0x436}},
        {"Greek key", {kGreekOmega}, "\xCF\x89", {0x3C9}},
        {"dead key then a letter it does not compose with", {kDeadAcute, 'q'}, "", {}},
        {"plain letter after all that", {'x'}, "x", {'x'}},
    };
    String text;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        recorder.Clear();
        Strike(c.Keys);
        text += c.Typed;
        // The next case's plain key shows when a failed sequence has ended.
        if (c.Chars.empty()) {
            Settle(150);
            EXPECT_EQ(edit_->Text(), text);
        } else {
            EXPECT_TRUE(WaitForText(text)) << edit_->Text();
        }
        std::vector<WPARAM> got;
        for (const auto& m : recorder.Of(WM_CHAR)) got.push_back(m.WParam);
        EXPECT_EQ(got, c.Chars);
    }
}

TEST_P(X11InputMethod, ACharacterBeyondTheBasicPlaneComesAsASurrogatePair) {
    constexpr uint32_t kGrinningFace = 0x0101F600;
    MapKeys({kGrinningFace});
    TMessageRecorder recorder(edit_->Handle());
    recorder.Only({WM_CHAR});
    Strike({kGrinningFace});
    EXPECT_TRUE(WaitForText("\xF0\x9F\x98\x80")) << edit_->Text();
    std::vector<WPARAM> got;
    for (const auto& m : recorder.Of(WM_CHAR)) got.push_back(m.WParam);
    EXPECT_EQ(got, (std::vector<WPARAM>{0xD83D, 0xDE00}));
    // The caret never stands between the two halves.
    EXPECT_EQ(edit_->SelStart(), 2);
    KeyDown(VK_LEFT);
    KeyUp(VK_LEFT);
    EXPECT_EQ(edit_->SelStart(), 0);
}

// The clipboard as the user reaches it: Ctrl+V in the edit pastes what
// another program copied, Ctrl+C there copies for it.
TEST_P(X11InputMethod, CtrlVPastesAnotherProgramsCopyAndCtrlCCopiesForIt) {
    constexpr uint32_t kControl = 0xFFE3;
    TOtherProgram other(server_->Display());
    ASSERT_TRUE(other.Connected());
    const std::string offered = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80";
    // A paste may ask more than once (whether there is text, then the
    // text): the owner answers each time, in small pieces.
    std::thread owner([&] {
        EXPECT_TRUE(other.Offer(offered, 5));
        other.Offer(offered, 5);
    });
    // The other program owns the selection before the paste asks.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client_->Key(kControl, true);
    Strike({'v'});
    client_->Key(kControl, false);
    EXPECT_TRUE(WaitForText(offered)) << edit_->Text();
    owner.join();

    edit_->SetText("copied here");
    PumpUntilIdle();
    client_->Key(kControl, true);
    Strike({'a', 'c'});
    client_->Key(kControl, false);
    Settle(150);
    TOtherProgram::TPaste paste;
    std::thread reader([&] { paste = other.Paste(); });
    const auto until = TSteady::now() + std::chrono::seconds(3);
    while (!paste.Answered && TSteady::now() < until) Settle(20);
    reader.join();
    EXPECT_TRUE(paste.Answered);
    EXPECT_EQ(paste.Text, "copied here");
}

INSTANTIATE_TEST_SUITE_P(Presentations, X11InputMethod, testing::Values(TX11Mode::OneWindow, TX11Mode::Desktop),
                         ModeName);

} // namespace
} // namespace kx::test
#endif
