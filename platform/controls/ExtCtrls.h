// TTimer: a component that fires OnTimer every Interval milliseconds while
// Enabled, on the window system's timers through a hidden window.
#pragma once

#include "platform/controls/Controls.h"

namespace kx {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal Value);
    // The timer runs while Enabled and Interval > 0; a tick without a
    // handler does nothing.
    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent Value) { OnTimer = std::move(Value); }

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);
    HWND FWindowHandle = nullptr;
    Cardinal FInterval = 1000;
    bool FEnabled = true;
};

} // namespace kx
