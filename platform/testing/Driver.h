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

// A gesture queued whole before anything is pumped, as a quick hand gives
// it: a modal loop that its press starts (a window's move or size loop)
// takes the rest from the queue, as on the real system. Run() pumps until
// idle; a loop that finds the queue empty on the manual clock ends there.
//   TGesture().MoveTo(200, 110).Press().MoveTo(260, 150).Key(VK_ESCAPE).Release().Run();
class TGesture {
public:
    TGesture& MoveTo(Integer x, Integer y);
    // Moves in even steps from the pointer's place to (x, y), ending there.
    TGesture& MoveBy(Integer dx, Integer dy, Integer steps = 2);
    TGesture& Press(TInputButton button = ibLeft);
    TGesture& Release(TInputButton button = ibLeft);
    TGesture& KeyDown(UINT vk);
    TGesture& KeyUp(UINT vk);
    TGesture& Key(UINT vk); // down, then up
    void Run();

private:
    TPoint at_ = Desktop::CursorPos();
};

// Press at `from`, move in `steps` even steps to `to`, release; queued as one
// gesture, then pumped.
void Drag(TPoint from, TPoint to, Integer steps = 2, TInputButton button = ibLeft);

// The notification area as a hand uses it: the pointer goes to the icon
// (or the balloon) and clicks there through the input pipeline, then the
// queue is pumped. False when the icon or balloon does not show.
bool ClickNotifyIcon(HWND window, UINT id, TInputButton button = ibLeft);
bool DoubleClickNotifyIcon(HWND window, UINT id, TInputButton button = ibLeft);
bool ClickNotifyBalloon(TInputButton button = ibLeft);
// The shell starts again (Desktop::RestartShell), then the queue is pumped.
void RestartShell();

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
// was waiting. Once the program has its application object, the step is
// the application's (`TApplication::PumpStep`: its message handling with
// hints, key preview and dialog keys, and its idle work when the queue is
// dry); before that it is PeekMessage(PM_REMOVE) / TranslateMessage /
// DispatchMessage. Either leaves WM_QUIT queued. A step set here replaces
// both until it is put back with an empty function.
using TPumpStep = std::function<bool()>;
void SetPumpStep(TPumpStep step);

} // namespace kx::test
