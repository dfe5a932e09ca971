// CI's look at the example running on a private X server: its window shows
// up with the form on it (the form's rectangle holds more than a few
// colours: frame, caption, the skinned button), then it is asked to close
// as a window manager asks. Exit 0 when both happened.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "platform/display/x11/X11Presenter.h"

using namespace kx;

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: window-check TITLE LEFT TOP RIGHT BOTTOM\n");
        return 2;
    }
    const String title = argv[1];
    const Integer left = std::atoi(argv[2]), top = std::atoi(argv[3]), right = std::atoi(argv[4]),
                  bottom = std::atoi(argv[5]);
    const char* display = std::getenv("DISPLAY");
    TX11Client client(display ? display : "");
    if (!client.Connected()) {
        std::fprintf(stderr, "window-check: cannot open the display\n");
        return 1;
    }
    const uint64_t window = client.FindWindow(title, 30000);
    if (!window) {
        std::fprintf(stderr, "window-check: no window \"%s\" appeared\n", title.c_str());
        return 1;
    }
    size_t colours = 0;
    for (int tries = 0; tries < 300 && colours < 8; ++tries) {
        const TSnapshot shot = client.Grab(window);
        std::set<uint32_t> seen;
        for (Integer y = top; y < bottom && y < shot.Height; ++y)
            for (Integer x = left; x < right && x < shot.Width; ++x) seen.insert(shot.Rgb(x, y));
        colours = seen.size();
        if (colours < 8) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (colours < 8) {
        std::fprintf(stderr, "window-check: the window shows no form at %d,%d-%d,%d (%zu colours)\n", int(left),
                     int(top), int(right), int(bottom), colours);
        return 1;
    }
    std::printf("window-check: \"%s\" shows its form (%zu colours); closing it\n", title.c_str(), colours);
    client.RequestClose(window);
    client.Sync();
    return 0;
}
