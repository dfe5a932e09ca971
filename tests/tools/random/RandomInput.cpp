// kxrandominput: the gallery in its X11 window (one window showing the whole
// virtual screen) under a private Xvfb, fed random input for a while: clicks,
// double and right clicks, caption and border drags, keys with Alt, F10,
// Escape, Tab, arrows, Enter and the wheel. The seed is printed first; give it
// back (--seed N or KX_RANDOM_SEED) to send the same sequence again.
//
// The run fails on any sanitizer report on the demo's output, on a demo that
// died, and on one that stopped answering: every few seconds the window is
// cleared and must be painted again, and at the end the window is closed and
// the demo must exit cleanly.
//
// Stray input may close the gallery for good (its close button, Alt+F4, the
// tray menu's Close). That is a legitimate end of the program: when it exited
// cleanly it is started again and the run goes on. A minimised gallery comes
// back through its tray icon, which a few of the double clicks aim at.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/display/x11/X11Presenter.h"
#include "tests/tools/Processes.h"

using namespace kx;
using namespace kx::test;
using TSteady = std::chrono::steady_clock;

namespace {

constexpr uint32_t kAltL = 0xFFE9, kShiftL = 0xFFE1, kF10 = 0xFFC7, kEscape = 0xFF1B, kTab = 0xFF09,
                   kReturn = 0xFF0D, kLeft = 0xFF51, kUp = 0xFF52, kRight = 0xFF53, kDown = 0xFF54, kSpace = 0x20;
// The sanitizer build is slow: a window that takes longer than this to be
// painted again, or a program longer to end, is taken as hung.
constexpr uint32_t kAnswerMs = 30000;

struct TOptions {
    uint64_t Seed = 0;
    bool SeedGiven = false;
    int Seconds = 60;
    int Width = 1024, Height = 768;
    std::string Demo = KX_DEMO_EXE;
    std::string Log;
};

void Usage() {
    std::fprintf(stderr, "usage: kxrandominput [--seed N] [--seconds S] [--size WxH] [--demo PATH] [--log FILE]\n"
                         "  KX_RANDOM_SEED and KX_RANDOM_SECONDS stand for --seed and --seconds.\n");
}

bool ParseArgs(int argc, char** argv, TOptions& o) {
    if (const char* s = std::getenv("KX_RANDOM_SEED"); s && *s) {
        o.Seed = std::strtoull(s, nullptr, 10);
        o.SeedGiven = true;
    }
    if (const char* s = std::getenv("KX_RANDOM_SECONDS"); s && *s) o.Seconds = std::atoi(s);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--seed") {
            o.Seed = std::strtoull(v, nullptr, 10);
            o.SeedGiven = true;
        } else if (a == "--seconds") {
            o.Seconds = std::atoi(v);
        } else if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &o.Width, &o.Height) != 2 || o.Width < 320 || o.Height < 240) return false;
        } else if (a == "--demo") {
            o.Demo = v;
        } else if (a == "--log") {
            o.Log = v;
        } else {
            return false;
        }
    }
    return o.Seconds > 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A report of ASan, LSan or UBSan in the program's output.
bool SanitizerReport(const std::string& out) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer"})
        if (out.find(mark) != std::string::npos) return true;
    return false;
}

size_t Colours(const TSnapshot& shot) {
    std::set<uint32_t> seen;
    for (Integer y = 0; y < shot.Height && seen.size() < 8; y += 7)
        for (Integer x = 0; x < shot.Width && seen.size() < 8; x += 7) seen.insert(shot.Rgb(x, y));
    return seen.size();
}

class TRun {
public:
    TRun(const TOptions& o, const TXvfb& server, std::mt19937_64& random)
        : o_(o), server_(server), random_(random), client_(server.Display()) {}

    // 0 when the time passed without a fault.
    int Go() {
        if (!client_.Connected() || !client_.HasXTest()) return Fail("no XTEST connection to the server");
        client_.MapKeySym(kF10);
        auto end = TSteady::now() + std::chrono::seconds(o_.Seconds);
        auto probe = TSteady::now() + std::chrono::seconds(5);
        if (int rc = Start()) return rc;
        while (TSteady::now() < end) {
            if (!demo_->Running()) {
                if (int rc = Ended()) return rc;
                if (int rc = Start()) return rc;
                continue;
            }
            if (int rc = CheckOutput()) return rc;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(Pick(10, 120)));
            if (TSteady::now() >= probe) {
                if (int rc = Answers()) return rc;
                probe = TSteady::now() + std::chrono::seconds(5);
            }
        }
        return Finish();
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }

    void Note(const std::string& what) {
        history_.push_back(std::string("#").append(std::to_string(steps_)).append(" ").append(what));
        if (history_.size() > 40) history_.pop_front();
    }

    int Fail(const std::string& why) {
        std::fprintf(stderr, "kxrandominput: FAILED after %lu steps (seed %llu, %d restarts): %s\n", steps_,
                     (unsigned long long)o_.Seed, restarts_, why.c_str());
        std::fprintf(stderr, "kxrandominput: the last steps:\n");
        for (const std::string& h : history_) std::fprintf(stderr, "  %s\n", h.c_str());
        const std::string out = ReadFile(log_);
        if (!out.empty()) std::fprintf(stderr, "kxrandominput: the demo's output (%s):\n%s\n", log_.c_str(), out.c_str());
        return 1;
    }

    int Start() {
        ReleaseAll();
        if (o_.Log.empty() && folder_.empty()) {
            // A folder of its own, so that no one else's file is written through.
            char name[] = "/tmp/kxrandominput.XXXXXX";
            if (!mkdtemp(name)) return Fail("cannot make a folder for the demo's output");
            folder_ = name;
        }
        log_ = o_.Log.empty() ? folder_ + "/demo.log" : o_.Log;
        if (restarts_ > 0) log_.append(".").append(std::to_string(restarts_));
        const std::string size = std::to_string(o_.Width) + "x" + std::to_string(o_.Height);
        demo_.reset();
        demo_ = std::make_unique<TChild>(
            o_.Demo, std::vector<std::string>{"--window", "--size", size},
            std::vector<std::string>{"DISPLAY=" + server_.Display(), "KX_X11_MODE=onewindow",
                                     "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1",
                                     "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"},
            log_);
        if (!demo_->Started()) return Fail("cannot start " + o_.Demo);
        window_ = client_.FindWindow("kxdemo", kAnswerMs);
        if (!window_) return Fail("no kxdemo window appeared");
        Note("demo started (pid " + std::to_string(demo_->Pid()) + ")");
        return 0;
    }

    // The program ended under the input: fine when cleanly (the gallery was
    // closed), a fault otherwise.
    int Ended() {
        const int code = demo_->Wait(kAnswerMs);
        if (int rc = CheckOutput()) return rc;
        if (code != 0) return Fail("the demo died with status " + std::to_string(code));
        ++restarts_;
        std::printf("kxrandominput: the gallery was closed at step %lu; starting it again\n", steps_);
        std::remove(log_.c_str());
        return 0;
    }

    int CheckOutput() {
        if (SanitizerReport(ReadFile(log_))) return Fail("a sanitizer report");
        return 0;
    }

    // The program still handles its X events: a cleared window is painted again.
    int Answers() {
        ReleaseAll();
        client_.ClearAndExpose(window_);
        client_.Sync();
        auto deadline = TSteady::now() + std::chrono::milliseconds(kAnswerMs);
        while (Colours(client_.Grab(window_)) < 4) {
            if (!demo_->Running()) return 0; // the loop sees the end and judges it
            if (TSteady::now() >= deadline) return Fail("the demo did not paint its window again (hung?)");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    int Finish() {
        ReleaseAll();
        if (!demo_->Running()) {
            if (int rc = Ended()) return rc;
            if (int rc = Start()) return rc;
        }
        // Open menus and dialogs get their Escape first, as a user would.
        for (int i = 0; i < 3; ++i) Tap(kEscape);
        client_.RequestClose(window_);
        client_.Sync();
        const int code = demo_->Wait(kAnswerMs);
        if (int rc = CheckOutput()) return rc;
        if (code < 0) return Fail("the demo did not end when its window was closed (hung?)");
        if (code != 0) return Fail("the demo ended with status " + std::to_string(code) + " when its window was closed");
        std::remove(log_.c_str());
        if (!folder_.empty()) rmdir(folder_.c_str());
        std::printf("kxrandominput: passed, %lu steps in %d s, %d restarts (seed %llu)\n", steps_, o_.Seconds,
                    restarts_, (unsigned long long)o_.Seed);
        return 0;
    }

    void ReleaseAll() {
        if (down_) client_.Button(1, false);
        down_ = false;
        client_.Key(kAltL, false);
        client_.Key(kShiftL, false);
        client_.Sync();
    }

    void Tap(uint32_t keysym) {
        client_.Key(keysym, true);
        client_.Key(keysym, false);
        client_.Sync();
    }

    void Click(unsigned button) {
        client_.Button(button, true);
        client_.Button(button, false);
        client_.Sync();
    }

    // Most points fall on the gallery's controls; some on its frame.
    void RandomPoint(Integer& x, Integer& y) {
        x = Pick(0, o_.Width - 1);
        y = Pick(0, o_.Height - 1);
    }

    void Step() {
        ++steps_;
        Integer x, y;
        RandomPoint(x, y);
        const int kind = Pick(0, 99);
        char text[160];
        if (kind < 3) {
            // The notification strip's corner, where the tray icon brings a
            // minimised gallery back.
            x = o_.Width - Pick(4, 40);
            y = o_.Height - Pick(4, 24);
            client_.MovePointer(window_, x, y);
            Click(1);
            Click(1);
            std::snprintf(text, sizeof text, "double click in the tray at %d,%d", int(x), int(y));
        } else if (kind < 30) {
            client_.MovePointer(window_, x, y);
            Click(1);
            std::snprintf(text, sizeof text, "click at %d,%d", int(x), int(y));
        } else if (kind < 38) {
            client_.MovePointer(window_, x, y);
            Click(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(Pick(20, 120)));
            Click(1);
            std::snprintf(text, sizeof text, "double click at %d,%d", int(x), int(y));
        } else if (kind < 46) {
            client_.MovePointer(window_, x, y);
            Click(3);
            std::snprintf(text, sizeof text, "right click at %d,%d", int(x), int(y));
        } else if (kind < 54) {
            client_.MovePointer(window_, x, y);
            const bool up = Chance(50);
            for (int i = Pick(1, 4); i > 0; --i) Click(up ? 4 : 5);
            std::snprintf(text, sizeof text, "wheel %s at %d,%d", up ? "up" : "down", int(x), int(y));
        } else if (kind < 64) {
            // A drag from the caption strip or from a border of the form,
            // which fills the screen, or from anywhere.
            Integer fx = x, fy = y;
            const int from = Pick(0, 2);
            if (from == 0) fy = Pick(0, 28);
            if (from == 1) {
                const int side = Pick(0, 3);
                if (side == 0) fx = Pick(0, 4);
                if (side == 1) fx = o_.Width - 1 - Pick(0, 4);
                if (side == 2) fy = Pick(0, 4);
                if (side == 3) fy = o_.Height - 1 - Pick(0, 4);
            }
            Integer tx = fx + Pick(-200, 200), ty = fy + Pick(-150, 150);
            client_.MovePointer(window_, fx, fy);
            client_.Button(1, true);
            down_ = true;
            client_.Sync();
            for (int i = 1; i <= 4; ++i) {
                client_.MovePointer(window_, fx + (tx - fx) * i / 4, fy + (ty - fy) * i / 4);
                std::this_thread::sleep_for(std::chrono::milliseconds(Pick(10, 60)));
            }
            client_.Button(1, false);
            down_ = false;
            client_.Sync();
            std::snprintf(text, sizeof text, "%s drag %d,%d -> %d,%d", from == 0 ? "caption" : from == 1 ? "border" : "free",
                          int(fx), int(fy), int(tx), int(ty));
        } else if (kind < 72) {
            const uint32_t letter = uint32_t('a' + Pick(0, 25));
            client_.Key(kAltL, true);
            Tap(letter);
            client_.Key(kAltL, false);
            client_.Sync();
            std::snprintf(text, sizeof text, "Alt+%c", char(letter));
        } else if (kind < 76) {
            Tap(kAltL);
            std::snprintf(text, sizeof text, "Alt");
        } else {
            static const std::pair<uint32_t, const char*> keys[] = {
                {kF10, "F10"},     {kEscape, "Escape"}, {kTab, "Tab"},     {kReturn, "Enter"}, {kLeft, "Left"},
                {kRight, "Right"}, {kUp, "Up"},         {kDown, "Down"},   {kSpace, "Space"},  {'x', "x"}};
            const auto& key = keys[Pick(0, int(std::size(keys)) - 1)];
            const bool shift = key.first == kTab && Chance(30);
            if (shift) client_.Key(kShiftL, true);
            Tap(key.first);
            if (shift) client_.Key(kShiftL, false);
            client_.Sync();
            std::snprintf(text, sizeof text, "%s%s", shift ? "Shift+" : "", key.second);
        }
        Note(text);
    }

    const TOptions& o_;
    const TXvfb& server_;
    std::mt19937_64& random_;
    TX11Client client_;
    std::unique_ptr<TChild> demo_;
    uint64_t window_ = 0;
    std::string folder_, log_;
    std::deque<std::string> history_;
    unsigned long steps_ = 0;
    int restarts_ = 0;
    bool down_ = false;
};

} // namespace

int main(int argc, char** argv) {
    TOptions o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    if (!o.SeedGiven) o.Seed = std::random_device{}() ^ (uint64_t(time(nullptr)) << 20);
    std::printf("kxrandominput: seed %llu, %d s (replay with --seed %llu)\n", (unsigned long long)o.Seed, o.Seconds,
                (unsigned long long)o.Seed);
    std::fflush(stdout);
    if (!TXvfb::Installed()) {
        std::fprintf(stderr, "kxrandominput: Xvfb is not installed\n");
        return 1;
    }
    TXvfb server(o.Width, o.Height);
    if (server.Display().empty()) {
        std::fprintf(stderr, "kxrandominput: Xvfb did not start\n");
        return 1;
    }
    std::mt19937_64 random(o.Seed);
    TRun run(o, server, random);
    return run.Go();
}
