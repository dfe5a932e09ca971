// The demo's window under a stream of random input on a private X server:
// clicks, double and right clicks, caption and border drags, the wheel, and
// the keys a user reaches for (Alt and Alt with a letter, F10, Escape, Tab,
// the arrows, Enter). The demo must neither die nor report anything (the
// sanitizer build reports by ending with a failure status). A run that ends
// because the input closed the window is no fault: the demo starts again.
// KX_RANDOM_INPUT_SECONDS sets how long (default 5), KX_RANDOM_INPUT_SEED
// the seed (default: a new one); the seed is printed, so a failing run can
// be repeated.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "Processes.h"

#if KX_TEST_HAVE_X11
#include "platform/display/x11/X11Presenter.h"

namespace kx::test {
namespace {

using TSteady = std::chrono::steady_clock;

uint64_t EnvNumber(const char* Name, uint64_t Default) {
    const char* v = std::getenv(Name);
    return v && *v ? std::strtoull(v, nullptr, 10) : Default;
}

// X keysyms of the keys the stream presses.
enum : uint32_t {
    kAlt = 0xFFE9, kF10 = 0xFFC7, kEscape = 0xFF1B, kTab = 0xFF09, kReturn = 0xFF0D, kLeft = 0xFF51, kUp = 0xFF52,
    kRight = 0xFF53, kDown = 0xFF54, kShift = 0xFFE1
};

class TRandomUser {
public:
    TRandomUser(TX11Client& C, uint64_t W, Integer Width, Integer Height, uint64_t Seed)
        : c_(C), w_(W), width_(Width), height_(Height), rnd_(Seed) {}

    // One action, as a user would do it, with the pauses between its steps.
    void Act() {
        switch (pick(12)) {
            case 0: case 1: case 2: click(1, anywhere()); break;
            case 3: doubleClick(anywhere()); break;
            case 4: click(3, anywhere()); break;
            case 5: drag(Point(between(40, width_ - 120), between(2, 24)), jump(200)); break; // caption
            case 6: drag(edge(), jump(120)); break;                                        // border
            case 7: wheel(); break;
            case 8: alt(); break;
            case 9: key(pickOf({kF10, kEscape, kTab, kReturn, kLeft, kUp, kRight, kDown})); break;
            case 10: shiftTab(); break;
            default: drag(anywhere(), jump(60)); break;
        }
        pause(between(5, 40));
    }

private:
    Integer pick(Integer N) { return std::uniform_int_distribution<Integer>(0, N - 1)(rnd_); }
    Integer between(Integer A, Integer B) { return B <= A ? A : A + pick(B - A + 1); }
    uint32_t pickOf(std::initializer_list<uint32_t> Keys) { return *(Keys.begin() + pick(Integer(Keys.size()))); }
    TPoint anywhere() { return Point(pick(width_), pick(height_)); }
    TPoint edge() {
        switch (pick(4)) {
            case 0: return Point(between(0, 3), pick(height_));
            case 1: return Point(width_ - 1 - between(0, 3), pick(height_));
            case 2: return Point(pick(width_), height_ - 1 - between(0, 3));
            default: return Point(width_ - 1 - between(0, 3), height_ - 1 - between(0, 3));
        }
    }
    TPoint jump(Integer R) { return Point(between(-R, R), between(-R, R)); }
    static void pause(Integer Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

    void move(TPoint P) { c_.MovePointer(w_, P.X, P.Y); }
    void click(unsigned B, TPoint P) {
        move(P);
        c_.Button(B, true);
        pause(between(0, 30));
        c_.Button(B, false);
    }
    void doubleClick(TPoint P) {
        click(1, P);
        pause(between(10, 60));
        click(1, P);
    }
    void drag(TPoint From, TPoint By) {
        move(From);
        c_.Button(1, true);
        const Integer steps = between(1, 6);
        for (Integer i = 1; i <= steps; ++i) {
            pause(between(5, 20));
            move(Point(From.X + By.X * i / steps, From.Y + By.Y * i / steps));
        }
        c_.Button(1, false);
    }
    void wheel() {
        move(anywhere());
        const unsigned b = pick(2) ? 4 : 5;
        for (Integer i = between(1, 4); i > 0; --i) c_.Button(b, true), c_.Button(b, false);
    }
    void key(uint32_t K) {
        c_.Key(K, true);
        c_.Key(K, false);
    }
    // Alt alone (the menu key), or Alt with a letter.
    void alt() {
        c_.Key(kAlt, true);
        if (pick(3)) key(uint32_t('a' + pick(26)));
        c_.Key(kAlt, false);
    }
    void shiftTab() {
        c_.Key(kShift, true);
        key(kTab);
        c_.Key(kShift, false);
    }

    TX11Client& c_;
    uint64_t w_;
    Integer width_, height_;
    std::mt19937_64 rnd_;
};

TEST(DemoRandomInput, TheDemoSurvivesASeededStreamOfRandomInput) {
    if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    const uint64_t seed = EnvNumber("KX_RANDOM_INPUT_SEED", std::random_device{}());
    const uint64_t seconds = EnvNumber("KX_RANDOM_INPUT_SECONDS", 5);
    std::printf("random input: seed %llu, %llu s (KX_RANDOM_INPUT_SEED=%llu to repeat)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seconds),
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    SCOPED_TRACE("KX_RANDOM_INPUT_SEED=" + std::to_string(seed));
    TXvfb server(1024, 768);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    TX11Client client(server.Display());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.HasXTest());
    client.MapKeySym(kF10);

    const Integer width = 900, height = 680;
    const auto end = TSteady::now() + std::chrono::seconds(seconds);
    unsigned starts = 0;
    uint64_t actions = 0;
    while (TSteady::now() < end) {
        TChild demo(KX_DEMO_EXE, {"--window", "--size", std::to_string(width) + "x" + std::to_string(height)},
                    {"DISPLAY=" + server.Display()});
        ASSERT_TRUE(demo.Started());
        ++starts;
        const uint64_t window = client.FindWindow("kxdemo", 20000);
        ASSERT_NE(window, 0u) << "no kxdemo window appeared (start " << starts << ")";
        TRandomUser user(client, window, width, height, seed + starts - 1);
        while (TSteady::now() < end && demo.Running()) {
            user.Act();
            ++actions;
        }
        if (demo.Running()) {
            client.RequestClose(window);
            const int code = demo.Wait(30000);
            EXPECT_EQ(code, 0) << "the demo ended with status " << code << " when asked to close, after " << actions
                               << " actions";
            break;
        }
        // Ended under the input: only closing its window (status 0) is fine.
        const int code = demo.Wait(0);
        ASSERT_EQ(code, 0) << "the demo died (status " << code << ") after " << actions << " actions of start "
                           << starts;
    }
    std::printf("random input: %llu actions, %u start(s)\n", static_cast<unsigned long long>(actions), starts);
}

} // namespace
} // namespace kx::test
#endif
