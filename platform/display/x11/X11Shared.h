// What both X11 presentations do alike: putting our pixels to a drawable and
// turning X pointer and key events into the Desktop input entry points.
// Internal to the X11 presenter's sources: it includes Xlib.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

#include <X11/Xlib.h>

namespace kx::x11 {

using TClockPoint = std::chrono::steady_clock::time_point;
uint64_t MsUntil(TClockPoint deadline);

// Waits until the connection has something to read, the deadline passes
// (never when forever), or the connection breaks.
enum TConnectionWait { cwReadable, cwTimedOut, cwBroken };
TConnectionWait WaitForConnection(Display* dpy, bool forever, TClockPoint deadline);

// An XImage over pixels we own (0x..RRGGBB, strideBytes apart): Xlib must
// not free them, so it goes through FreeWrapped.
XImage* WrapPixels(Display* dpy, Visual* visual, uint32_t* pixels, Integer width, Integer height, Integer strideBytes);
void FreeWrapped(XImage* image);

// Copies the pixels inside `within` that differ from what the shadow holds
// (all of them when `all`) from the source rows into the shadow, and gives
// each run of changed rows as one band, narrowed to the columns that changed
// in it. Both are 0x..RRGGBB rows, the shadow `width` pixels a row.
std::vector<TRect> CopyChanges(const uint32_t* source, Integer sourceStride, uint32_t* shadow, Integer width,
                               const TRect& within, bool all);

// The 24-bit true-colour visual our pixels are in, or null.
Visual* FindTrueColorVisual(Display* dpy, int screen);

int IgnoreErrors(Display*, XErrorEvent*);

// The pointer went to this screen point (only a real move is fed).
void FeedPointer(Integer x, Integer y);
// X button 1..3 as the buttons, 4 and 5 as the wheel.
void FeedButton(unsigned button, bool down);
// A key by the symbol its key has without modifiers, or the text it typed.
void FeedKey(XKeyEvent& e, bool down);
// The keyboard went to another window: modifiers released there would
// otherwise stay down here.
void ReleaseModifiers();

} // namespace kx::x11
