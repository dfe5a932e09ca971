// The one clock behind tick counts and timers.
//
// Real: the monotonic clock. Manual: time stands still until Advance(ms).
// AutoStep: like manual, but every read of Now() (GetTickCount,
// GetMessageTime, timer checks) moves time on by 1 ms afterwards, so a loop
// that spins until some milliseconds have passed still ends.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/Types.h"

namespace kx {

enum TClockMode { cmReal, cmManual, cmAutoStep };

class Clock {
public:
    // Switching keeps the current time: Now() continues from where it was.
    static void SetMode(TClockMode mode);
    static TClockMode Mode();

    // Milliseconds since the window system started (or since Reset).
    static uint64_t Now();

    // Manual and auto-step: time passes while the application's message loop
    // runs. Due timers fire one at a time in the order of their due time
    // (ties in the order they were set); after each, and once at the end,
    // the pump runs and delivers what was posted and painted. A 10 ms timer
    // fires 3 times in Advance(30). In the real mode this only pumps.
    static void Advance(uint32_t ms);

    // The pump that Advance runs; by default it removes and dispatches
    // every queued message (PeekMessage/TranslateMessage/DispatchMessage)
    // including synthesised paints and due timers, and leaves WM_QUIT in the
    // queue. The class library installs its own to see every message.
    using TPump = std::function<void()>;
    static void SetPump(TPump pump);
    static void RunPump();

    // Back to manual mode at time 0 with the default pump.
    static void Reset();
};

} // namespace kx
