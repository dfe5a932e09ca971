// What both X11 presentations do alike: putting our pixels to a drawable and
// turning X pointer and key events into the Desktop input entry points.
// Internal to the X11 presenter's sources: it includes Xlib.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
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
XImage* WrapPixels(Display* dpy, Visual* visual, uint32_t* pixels, Integer width, Integer height, Integer strideBytes,
                   int depth = 24);
void FreeWrapped(XImage* image);

// Copies the pixels inside `within` that differ from what the shadow holds
// (all of them when `all`) from the source rows into the shadow, and gives
// each run of changed rows as one band, narrowed to the columns that changed
// in it. Both are 0x..RRGGBB rows, the shadow `width` pixels a row.
std::vector<TRect> CopyChanges(const uint32_t* source, Integer sourceStride, uint32_t* shadow, Integer width,
                               const TRect& within, bool all);

// The 24-bit true-colour visual our pixels are in, or null; with depth 32
// the ARGB one a compositing manager blends by its alpha.
Visual* FindTrueColorVisual(Display* dpy, int screen, int depth = 24);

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

// The clipboard as the X selections: CLIPBOARD holds what the application
// copied, PRIMARY the focused edit's selection. The selections are owned by,
// and other programs' text is received on, one window of ours; the bridge
// from the process's clipboard goes to the selections made last.
class TSelections {
public:
    explicit TSelections(Display* dpy);
    ~TSelections();
    TSelections(const TSelections&) = delete;
    TSelections& operator=(const TSelections&) = delete;

    // The window that owns and receives; what was copied before it existed
    // is claimed now.
    void SetWindow(::Window w);
    // The selection events; true when the event was one of them and nothing
    // else has to see it. A property change is stepped but left to others.
    bool Handle(const XEvent& ev);

private:
    void Claim(Atom selection);
    bool Fetch(String& text);
    using TEventTest = Bool (*)(Display*, XEvent*, XPointer);
    bool WaitForEvent(TEventTest test, XPointer arg, TClockPoint deadline, XEvent& ev);
    static Bool IsSelectionNotify(Display*, XEvent* ev, XPointer arg);
    static Bool IsNewTransferValue(Display*, XEvent* ev, XPointer arg);
    bool IsTextType(Atom type) const;
    size_t PieceBytes() const;
    void DropStalledSends();
    void EndSend(size_t i);
    void StartSend(::Window requestor, Atom property, Atom type, const String& text);
    void StepSend(const XPropertyEvent& p);
    void Answer(const XSelectionRequestEvent& r);

    Display* Dpy;
    ::Window Win = 0;
    Atom Clipboard = 0, Primary = 0, Utf8 = 0, Targets = 0, TextAtom = 0, Transfer = 0, Incr = 0;
    // The most clipboard text taken from another program.
    static constexpr size_t kMaxClipBytes = size_t(16) << 20;
    String ClipText, PrimaryText;
    bool OwnClip = false, OwnPrimary = false;
    bool ClaimPending = false;

    // Text longer than one request goes in pieces: the requestor is told the
    // length under the INCR type, and each time it deletes the property the
    // next piece is written, an empty one last.
    struct TIncrSend {
        ::Window Requestor = 0;
        Atom Property = 0, Type = 0;
        String Data;
        size_t Sent = 0;
        TClockPoint LastStep;
    };
    std::vector<TIncrSend> Sending;
};

// Typed text through the input method, opened in the user's character
// locale: an input context for each of our windows that has had the
// keyboard, made when it first gets it or a key.
class TInputMethod {
public:
    explicit TInputMethod(Display* dpy);
    ~TInputMethod();
    TInputMethod(const TInputMethod&) = delete;
    TInputMethod& operator=(const TInputMethod&) = delete;

    // The method takes the keys it composes with: true when it took this one.
    bool Filter(XEvent& ev);
    // The keyboard came to or left one of our windows.
    void Focus(::Window w, bool in);
    // The window goes: its context with it (before the window is destroyed).
    void Forget(::Window w);
    // A key press's text from the method: true when it was fed as characters
    // (composed, or beyond ASCII), false when the key is to be fed as a key.
    bool Key(XKeyEvent& e);

private:
    XIC ContextOf(::Window w);

    Display* Dpy;
    XIM Im = nullptr;
    std::map<::Window, XIC> Contexts;
};

} // namespace kx::x11
