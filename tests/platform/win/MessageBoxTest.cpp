/*
 * Drives modal message boxes with scripted input and checks the returned answer. Run installs a
 * display whose callback is asked whenever the message loop waits; each call finds the box with
 * Box, records its caption in seen and plays the next step, which sends keys, clicks or messages.
 * MessageBox returns only when a step has ended the box, so the expectations about the answer come
 * after Run.
 */
#include <gtest/gtest.h>

#include "platform/testing/AppFixture.h"
#include "platform/testing/ScriptedDisplay.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

namespace kx::test {
namespace {

class MessageBoxTest : public TAppFixture {
protected:
    // The box on the screen, or null.
    static HWND Box() {
        HWND box = FindWindow("#32770", nullptr);
        return box && IsWindowVisible(box) ? box : nullptr;
    }
    static void Key(UINT vk) {
        Desktop::InputKey(vk, true);
        Desktop::InputKey(vk, false);
    }
    // A click at a point of the box's client area.
    static void ClickAt(HWND box, Integer x, Integer y) {
        POINT p{x, y};
        ClientToScreen(box, &p);
        Desktop::InputMouseMove(p.X, p.Y);
        Desktop::InputMouseButton(ibLeft, true);
        Desktop::InputMouseButton(ibLeft, false);
    }
    // Runs MessageBox while the display answers each wait with the next step.
    int Run(HWND owner, UINT type, std::vector<std::function<void(HWND)>> steps) {
        size_t next = 0;
        // The lambda holds next and steps by reference, so the presenter has to be taken down
        // before Run returns. It answers false when no box is visible or the steps are used up;
        // next moves on before the step's body runs.
        SetPresenter(std::make_unique<TScriptedDisplay>([&] {
            HWND box = Box();
            if (!box || next == steps.size()) return false;
            seen.push_back(GetWindowTextString(box));
            steps[next++](box);
            return true;
        }));
        const int answer = MessageBox(owner, "Something went wrong.", "Title", type);
        SetPresenter(nullptr);
        // Catches a box that closed too early: steps that were not reached leave next below the
        // number given.
        EXPECT_EQ(next, steps.size());
        return answer;
    }
    std::vector<String> seen; // the box's caption at each step
};

TEST_F(MessageBoxTest, EnterAndEscapeAnswerByTheBoxsButtons) {
    struct TCase {
        UINT Type;
        UINT Key;
        int Answer;
    } cases[] = {
        {MB_OK, VK_RETURN, IDOK},           {MB_OK, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, VK_RETURN, IDOK},     {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, VK_RETURN, IDYES},       {MB_YESNO | MB_DEFBUTTON2, VK_SPACE, IDNO},
        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL}, {MB_RETRYCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.Type << " key " << c.Key);
        // Run only appends to seen. Without this, the second case would find two captions where
        // one is expected.
        seen.clear();
        EXPECT_EQ(Run(nullptr, c.Type, {[&](HWND) { Key(c.Key); }}), c.Answer);
        EXPECT_EQ(seen, std::vector<String>{"Title"});
        EXPECT_EQ(Box(), nullptr);
    }
}

TEST_F(MessageBoxTest, ABoxWithoutCancelIgnoresEscapeAndTheCloseBoxAndTakesAClickOnItsButton) {
    // The third step can run only if the box outlived both Escape and WM_CLOSE; otherwise Box()
    // gives null and Run reports unused steps.
    const int answer = Run(nullptr, MB_YESNO, {
        [](HWND) { Key(VK_ESCAPE); },
        [](HWND box) { PostMessage(box, WM_CLOSE, 0, 0); Desktop::InputMouseMove(0, 0); },
        [](HWND box) {
            // Two buttons of 75 pixels, 6 apart, centred at the bottom: "No" is the right one.
            RECT r;
            GetClientRect(box, &r);
            // From the middle, 3 is half the gap between the buttons and 37 about half of a
            // 75-pixel button, so the click lands in the centre of "No".
            ClickAt(box, r.Right / 2 + 3 + 37, r.Bottom - 12 - 11);
        },
    });
    EXPECT_EQ(answer, IDNO);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileItShowsAndAQuitEndsItAndIsPostedAgain) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "KxBoxOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "KxBoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    bool disabled = false;
    const int answer = Run(owner, MB_OKCANCEL, {[&](HWND box) {
        disabled = !IsWindowEnabled(owner);
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
        PostQuitMessage(3);
        Desktop::InputMouseMove(1, 1);
    }});
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Box(), nullptr);
    MSG m;
    // The box gave up its own loop with answer 0 but kept the quit for the outer loop, code 3
    // included. PM_REMOVE also takes it out of the queue.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    DestroyWindow(owner);
}

} // namespace
} // namespace kx::test
