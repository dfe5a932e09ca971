/*
 * Turns calls that read as user actions into raw input on Desktop, then lets the application work
 * through its message queue. The free functions feed one event and pump at once, while TGesture
 * feeds a whole series and pumps only in Run. Both end in PumpUntilIdle, which repeats a single
 * step until that step reports nothing to do. The step is process-wide state set through
 * SetPumpStep; without one, the application object or a plain message loop serves.
 */
#include "platform/testing/Driver.h"

#include <algorithm>
#include <deque>

#include "platform/controls/Forms.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testing/MessageNames.h"
#include "platform/win/Windows.h"

namespace kx::test {
namespace {

TPumpStep& Step() {
    static TPumpStep step;
    return step;
}

bool DefaultStep(UINT* dispatched) {
    MSG msg;
    // Looks without removing first, because a WM_QUIT taken off here would be lost to the loop it
    // is meant for.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return false;
    if (msg.message == WM_QUIT) return false;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    *dispatched = msg.message;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

// Decodes the character at byte i and moves i past it, so a two-byte character at 0 leaves i at 2.
// i must be below the length of s.
uint32_t NextCodePoint(const String& s, size_t& i) {
    const char* p = s.data() + i;
    const char32_t cp = DecodeUTF8(p, s.data() + s.size());
    i = static_cast<size_t>(p - s.data());
    return cp;
}

// Each call pumps, so Shift is still down when the key's own messages are handled.
void Tap(UINT vk, bool shift) {
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (shift) KeyUp(VK_SHIFT);
}

} // namespace

// The step outlives the test that set it unless an empty function is put back.
void SetPumpStep(TPumpStep step) { Step() = std::move(step); }

void PumpUntilIdle(int maxMessages) {
    std::deque<UINT> recent;
    for (int n = 0;; ++n) {
        UINT msg = 0;
        bool more;
        if (Step() || ApplicationMade()) {
            // The class library's step does not say which message it took.
            MSG peek;
            if (PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) msg = peek.message;
            more = Step() ? Step()() : Application()->PumpStep();
        } else {
            more = DefaultStep(&msg);
        }
        if (!more) return;
        recent.push_back(msg);
        if (recent.size() > 8) recent.pop_front();
        // Checked after the step has run: with maxMessages 10, ten steps pass and the eleventh
        // raises.
        if (n >= maxMessages) {
            String last;
            for (UINT m : recent) last += (last.empty() ? "" : ", ") + MessageName(m);
            throw EInvalidOperation("PumpUntilIdle: the queue is still busy after " + std::to_string(maxMessages) +
                                    " messages; the last were " + last);
        }
    }
}

void Move(Integer x, Integer y) {
    Desktop::InputMouseMove(x, y);
    PumpUntilIdle();
}

void Press(TInputButton button) {
    Desktop::InputMouseButton(button, true);
    PumpUntilIdle();
}

void Release(TInputButton button) {
    Desktop::InputMouseButton(button, false);
    PumpUntilIdle();
}

// The press is fully handled before the release is fed; a modal loop that needs the release in the
// queue calls for TGesture.
void Click(Integer x, Integer y, TInputButton button) {
    Move(x, y);
    Press(button);
    Release(button);
}

// The clock is not advanced between the two clicks.
void DoubleClick(Integer x, Integer y, TInputButton button) {
    Click(x, y, button);
    Click(x, y, button);
}

TGesture& TGesture::MoveTo(Integer x, Integer y) {
    at_ = {x, y};
    Desktop::InputMouseMove(x, y);
    return *this;
}

TGesture& TGesture::MoveBy(Integer dx, Integer dy, Integer steps) {
    // Copied because MoveTo overwrites at_ on every step.
    const TPoint from = at_;
    steps = std::max<Integer>(steps, 1);
    // Each point is worked out from the start, so rounding does not add up: dx 5 in 2 steps gives
    // offsets 2 and 5, and the last step lands exactly.
    for (Integer i = 1; i <= steps; ++i) MoveTo(from.X + dx * i / steps, from.Y + dy * i / steps);
    return *this;
}

TGesture& TGesture::Press(TInputButton button) {
    Desktop::InputMouseButton(button, true);
    return *this;
}

TGesture& TGesture::Release(TInputButton button) {
    Desktop::InputMouseButton(button, false);
    return *this;
}

TGesture& TGesture::KeyDown(UINT vk) {
    Desktop::InputKey(vk, true);
    return *this;
}

TGesture& TGesture::KeyUp(UINT vk) {
    Desktop::InputKey(vk, false);
    return *this;
}

TGesture& TGesture::Key(UINT vk) { return KeyDown(vk).KeyUp(vk); }

void TGesture::Run() { PumpUntilIdle(); }

void Drag(TPoint from, TPoint to, Integer steps, TInputButton button) {
    // MoveBy takes offsets, hence the subtraction: (10, 10) to (30, 50) in 2 steps passes (20,
    // 30).
    TGesture().MoveTo(from.X, from.Y).Press(button).MoveBy(to.X - from.X, to.Y - from.Y, steps).Release(button).Run();
}

namespace {

// Both window and id must match, and an icon with an empty rectangle counts as not showing. at is
// written only on success.
bool IconCentre(HWND window, UINT id, TPoint& at) {
    for (const TNotifyIcon& icon : Desktop::NotifyIcons())
        if (icon.Window == window && icon.Id == id && !icon.Rect.IsEmpty()) {
            at = {(icon.Rect.Left + icon.Rect.Right) / 2, (icon.Rect.Top + icon.Rect.Bottom) / 2};
            return true;
        }
    return false;
}

} // namespace

bool ClickNotifyIcon(HWND window, UINT id, TInputButton button) {
    TPoint at;
    if (!IconCentre(window, id, at)) return false;
    Click(at.X, at.Y, button);
    return true;
}

bool DoubleClickNotifyIcon(HWND window, UINT id, TInputButton button) {
    TPoint at;
    if (!IconCentre(window, id, at)) return false;
    DoubleClick(at.X, at.Y, button);
    return true;
}

bool ClickNotifyBalloon(TInputButton button) {
    const TRect r = Desktop::NotifyBalloon();
    if (r.IsEmpty()) return false;
    Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, button);
    return true;
}

void RestartShell() {
    Desktop::RestartShell();
    PumpUntilIdle();
}

void Wheel(Integer delta) {
    Desktop::InputMouseWheel(delta);
    PumpUntilIdle();
}

void KeyDown(UINT vk) {
    Desktop::InputKey(vk, true);
    PumpUntilIdle();
}

void KeyUp(UINT vk) {
    Desktop::InputKey(vk, false);
    PumpUntilIdle();
}

void Type(const String& text) {
    // No increment here: NextCodePoint advances i.
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        // Letter key codes equal the capital's ASCII code, so "c" becomes 99 - 97 + 65 = 67.
        if (cp >= 'a' && cp <= 'z') Tap(cp - 'a' + 'A', false);
        else if (cp >= 'A' && cp <= 'Z') Tap(cp, true);
        else if (cp >= '0' && cp <= '9') Tap(cp, false);
        else if (cp == ' ') Tap(VK_SPACE, false);
        else if (cp == '\r' || cp == '\n') {
            // i is already past the "\r", so "\r\n" gives one Enter, not two.
            if (cp == '\r' && i < text.size() && text[i] == '\n') ++i;
            Tap(VK_RETURN, false);
        }
        else if (cp == '\t') Tap(VK_TAB, false);
        else if (cp == '\b') Tap(VK_BACK, false);
        else {
            Desktop::InputChar(cp);
            PumpUntilIdle();
        }
    }
}

void Advance(uint32_t ms) {
    Clock::Advance(ms);
    PumpUntilIdle();
}

} // namespace kx::test
