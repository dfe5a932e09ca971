// Presenters show the composed screen and wait for the user's input. The
// headless one shows nothing and feeds no input (tests, rendering to PNG);
// a presenter on a real display plugs in through the same interface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Compositor.h"
#include "platform/display/PngWriter.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

namespace kx {

class TPresenter {
public:
    virtual ~TPresenter() = default;
    // The screen changed inside these rectangles (screen coordinates).
    virtual void Present(const TSurface& screen, const std::vector<TRect>& damage) = 0;
    // Called when the application is idle with the real clock: blocks until
    // input arrived (and was fed to the Desktop input entry points) or the
    // time passed (INFINITE: no timer is pending). True when input was fed.
    virtual bool WaitForEvents(uint32_t timeoutMs) = 0;
};

class THeadlessPresenter final : public TPresenter {
public:
    void Present(const TSurface& screen, const std::vector<TRect>& damage) override;
    // Sleeps for a finite timeout, so that a real-clock application waits
    // for its next timer without spinning; never feeds input.
    bool WaitForEvents(uint32_t timeoutMs) override;
    int Presents() const { return presents_; }

private:
    int presents_ = 0;
};

// Installs the presenter (null: a headless one) and makes the window
// system's idle wait present the screen and wait in it.
void SetPresenter(std::unique_ptr<TPresenter> presenter);
// True once SetPresenter was called: the application's Run() then keeps
// that presenter instead of opening the display's.
bool PresenterChosen();
TPresenter& CurrentPresenter();
// Composes what changed since the last call and hands it to the presenter.
void PresentScreen();

// ---- snapshots ----
// The composed screen: 0x00RRGGBB pixels.
TSnapshot SnapshotScreen();
// One window alone as premultiplied ARGB (opaque pixels 0xFFRRGGBB, 0
// outside its region); a child window is cut out of its top-level window's
// picture (window-sized; what lies outside the top-level window is 0). Empty for a hidden or invalid window.
TSnapshot SnapshotWindow(HWND hwnd);

} // namespace kx
