// A presenter on a real X display: one X11 window, the size of the virtual
// screen, shows the composed desktop; its pointer, button, wheel and key
// events go into the Desktop input entry points. Nothing of Xlib leaks into
// this header, so code above the presenter stays free of X11.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Presenter.h"
#include "platform/rtl/Types.h"

namespace kx {

class TX11Presenter final : public TPresenter {
public:
    // Connects to the display (empty: $DISPLAY); raises Exception when the
    // display cannot be opened or has no 24-bit true-colour visual. The
    // window appears with the first Present.
    explicit TX11Presenter(const String& display = String(), const String& title = "kxskin");
    ~TX11Presenter() override;
    TX11Presenter(const TX11Presenter&) = delete;
    TX11Presenter& operator=(const TX11Presenter&) = delete;

    // Puts the rows that differ from what the window shows.
    void Present(const TSurface& screen, const std::vector<TRect>& damage) override;
    // Handles X events until one of them was input (fed to the Desktop),
    // the window was closed, or the time passed; select() on the connection,
    // so an idle application uses no CPU.
    bool WaitForEvents(uint32_t timeoutMs) override;

    // Closing the X window calls this; without it the presenter posts
    // WM_QUIT. Either way WaitForEvents returns true.
    std::function<void()> OnClose;
    bool Closed() const;
    // The X window id (0 before the first Present), for tools that find it.
    uint64_t WindowId() const;
    // Rectangles put to the window so far (damage and exposure), for tests.
    uint64_t PutCount() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// The presenter an application's Run() shows its forms through when it
// chose none: an X11 presenter on $DISPLAY with this window title, whose
// OnClose is the given one. Raises EInvalidOperation saying so when DISPLAY
// is not set (or empty), and the presenter's error when the display cannot
// be opened.
std::unique_ptr<TPresenter> OpenDisplayPresenter(const String& title, std::function<void()> onClose);

// The virtual-key code of an X keysym as the unshifted key of a US layout
// gives it; 0 for keysyms that are text without a key of their own.
UINT KeySymToVirtualKey(uint32_t keysym);
// The character an X keysym stands for (Latin-1 and the 0x01000000 Unicode
// range), or 0.
uint32_t KeySymToCodepoint(uint32_t keysym);

// A second client on the same display that acts as the user and reads the
// screen back: used to check a running presenter from outside.
class TX11Client {
public:
    // Not connected when the display cannot be opened.
    explicit TX11Client(const String& display);
    ~TX11Client();
    TX11Client(const TX11Client&) = delete;
    TX11Client& operator=(const TX11Client&) = delete;
    bool Connected() const;
    // The XTEST extension is there (pointer and key synthesis).
    bool HasXTest() const;

    // A mapped top-level window with this name, waiting up to timeoutMs; 0 when none.
    uint64_t FindWindow(const String& title, uint32_t timeoutMs);
    // Window contents as 0x00RRGGBB pixels; empty when it cannot be read.
    TSnapshot Grab(uint64_t window);
    // Synthesised through XTEST, then flushed: the server routes them like
    // real input. Coordinates are relative to the window.
    void MovePointer(uint64_t window, Integer x, Integer y);
    void Button(unsigned button, bool down);
    void Key(uint32_t keysym, bool down);
    // Gives a keysym that no key produces a spare key code of its own, so
    // that Key can type it; false when there is no spare code.
    bool MapKeySym(uint32_t keysym);
    // Clears the window to its background and has the server ask its owner
    // to paint it again, as when it was covered.
    void ClearAndExpose(uint64_t window);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void RequestClose(uint64_t window);
    void Sync();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace kx
