// Driving the application as a user would: raw input through the window
// system's input pipeline, then pumping the queue until nothing is left.
// Time only moves with Advance.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/Types.h"
#include "platform/win/Desktop.h"

namespace kx::test {

// Pointer (screen coordinates) and buttons; each pumps until idle.
void Move(Integer x, Integer y);
void Press(TInputButton button = ibLeft);
void Release(TInputButton button = ibLeft);
void Click(Integer x, Integer y, TInputButton button = ibLeft); // move, press, release
void DoubleClick(Integer x, Integer y, TInputButton button = ibLeft);
void Wheel(Integer delta); // multiples of WHEEL_DELTA (120); positive = away from the user

// Keys by virtual-key code; each pumps until idle.
void KeyDown(UINT vk);
void KeyUp(UINT vk);
// UTF-8 text. Letters, digits, space, Enter ("\r" or "\n"), Tab and
// Backspace are typed as keys (with Shift for capitals), so a window sees
// WM_KEYDOWN / WM_CHAR / WM_KEYUP; other characters arrive as WM_CHAR alone.
void Type(const String& text);

// Moves the manual clock on, firing due timers in order and pumping.
void Advance(uint32_t ms);

// Dispatches messages until the queue holds nothing (WM_QUIT is left in
// it). Raises EInvalidOperation naming the last messages when more than
// maxMessages were dispatched: a window that never validates its paint, or
// a message that reposts itself, fails the test instead of hanging it.
void PumpUntilIdle(int maxMessages = 10000);

// One step of the pump: takes one message and handles it, false when none
// was waiting. The default is PeekMessage(PM_REMOVE) / TranslateMessage /
// DispatchMessage, leaving WM_QUIT queued; the class library installs its
// own (its message handling with hints, key preview and dialog keys) and
// may put it back with an empty function.
using TPumpStep = std::function<bool()>;
void SetPumpStep(TPumpStep step);

} // namespace kx::test
