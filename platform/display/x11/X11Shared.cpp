/*
 * Carries pixels, input and text between an Xlib connection and the Desktop. Changed rows are
 * copied into a shadow buffer and reported as rectangles, and pointer, button and key events are
 * turned into Desktop input calls. TSelections connects the Desktop clipboard bridge to the X
 * selections: texts set by the program are kept here and served on request, large ones in pieces
 * driven by property notices, while a paste waits for another client's answer. TInputMethod opens
 * the X input method, keeps one context per window and passes composed text on; plain keys are
 * refused there so that FeedKey can take them.
 */
#include "platform/display/x11/X11Shared.h"

#include "platform/display/x11/X11Presenter.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "platform/rtl/Encoding.h"

#include <sys/select.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kx::x11 {

// Rounds down to whole milliseconds, so a deadline 0.9 ms away already counts as passed, as does
// one in the past.
uint64_t MsUntil(TClockPoint deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? uint64_t(left.count()) : 0;
}

// Sleeps in select() until the server sends something. Events Xlib has already read into its queue
// do not make the socket readable, so a caller must look through the queue first or it may sleep
// beside a waiting event. With forever set the deadline is ignored.
TConnectionWait WaitForConnection(Display* dpy, bool forever, TClockPoint deadline) {
    uint64_t left = forever ? 0 : MsUntil(deadline);
    if (!forever && left == 0) return cwTimedOut;
    int fd = ConnectionNumber(dpy);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{};
    // 1500 ms become 1 second and 500000 microseconds; the remainder keeps tv_usec below a
    // million, as select() requires.
    tv.tv_sec = time_t(left / 1000);
    tv.tv_usec = suseconds_t((left % 1000) * 1000);
    int r = select(fd + 1, &set, nullptr, nullptr, forever ? nullptr : &tv);
    if (r == 0) return cwTimedOut;
    // A signal that interrupts the wait is reported as readable: the caller looks at its queue,
    // finds nothing and comes back with the same deadline.
    if (r < 0 && errno != EINTR) return cwBroken;
    return cwReadable;
}

// The image borrows the pixel buffer, which must outlive it, and has to be released with
// FreeWrapped. The stride is in bytes here, whereas CopyChanges counts its source stride in
// pixels. Null when Xlib refuses the format.
XImage* WrapPixels(Display* dpy, Visual* visual, uint32_t* pixels, Integer width, Integer height, Integer strideBytes,
                   int depth) {
    XImage* image = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(pixels), unsigned(width),
                                 unsigned(height), 32, strideBytes);
    if (image) {
        // XCreateImage presets the server's byte order, but the buffer holds 0x00RRGGBB words low
        // byte first (BB GG RR 00). Stating that lets Xlib swap the bytes when the server wants
        // them otherwise.
        image->byte_order = LSBFirst;
        image->bitmap_bit_order = LSBFirst;
    }
    return image;
}

void FreeWrapped(XImage* image) {
    if (!image) return;
    // XDestroyImage frees the data pointer too; clearing it first leaves the borrowed buffer to
    // its owner.
    image->data = nullptr;
    XDestroyImage(image);
}

// Compares the rows of within against the shadow, copies each differing span and returns the areas
// to send. Both buffers are indexed from the screen's origin, and within must lie inside them.
// Touching rows merge into one band: changes in columns 10 to 12 of row 4 and 8 to 9 of row 5 give
// {8, 4, 13, 6}. The extra pixels a band covers already match the shadow, so sending them is
// harmless. With all set the comparison is skipped and full rows are copied.
std::vector<TRect> CopyChanges(const uint32_t* source, Integer sourceStride, uint32_t* shadow, Integer width,
                               const TRect& within, bool all) {
    std::vector<TRect> bands;
    for (Integer y = within.Top; y < within.Bottom; ++y) {
        const uint32_t* src = source + size_t(y) * size_t(sourceStride);
        uint32_t* dst = shadow + size_t(y) * size_t(width);
        Integer left = within.Left, right = within.Right;
        if (!all) {
            while (left < right && src[left] == dst[left]) ++left;
            // Besides skipping equal rows, this guarantees that a differing pixel exists, which is
            // what stops the scan from the right that has no bound of its own.
            if (left == right) continue;
            while (src[right - 1] == dst[right - 1]) --right;
        }
        std::memcpy(dst + left, src + left, size_t(right - left) * 4);
        // Bottom is exclusive, so a band ending at y touches this row; after an unchanged row the
        // test fails and a new band starts.
        if (!bands.empty() && bands.back().Bottom == y) {
            TRect& b = bands.back();
            b.Bottom = y + 1;
            b.Left = std::min(b.Left, left);
            b.Right = std::max(b.Right, right);
        } else {
            bands.push_back({left, y, right, y + 1});
        }
    }
    return bands;
}

// Asks for exactly the masks of 0x00RRGGBB pixels, so that they can be sent without conversion.
// Null when the screen has no such visual at this depth.
Visual* FindTrueColorVisual(Display* dpy, int screen, int depth) {
    XVisualInfo want{};
    want.screen = screen;
    want.depth = depth;
    want.c_class = TrueColor;
    want.red_mask = 0xFF0000;
    want.green_mask = 0x00FF00;
    want.blue_mask = 0x0000FF;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(
        dpy, VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask | VisualBlueMaskMask,
        &want, &count);
    Visual* visual = found && count > 0 ? found[0].visual : nullptr;
    // Frees just the list; the Visual belongs to the display connection and stays valid until that
    // is closed.
    if (found) XFree(found);
    return visual;
}

// Stands in for Xlib's default handler, which ends the process, while requests go to windows of
// other clients that may vanish at any moment. Errors arrive asynchronously, so XSync must come
// before the old handler is put back, or a late error would reach that one.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A position equal to the current cursor position is dropped, so repeated notices cause no mouse
// moves.
void FeedPointer(Integer x, Integer y) {
    TPoint p = Desktop::CursorPos();
    if (p.X != x || p.Y != y) Desktop::InputMouseMove(x, y);
}

// X reports the wheel as buttons 4 (up) and 5 (down), with a press and a release for each notch.
// Counting the press alone makes one notch one WHEEL_DELTA instead of two. Buttons above 5 are
// ignored.
void FeedButton(unsigned b, bool down) {
    if (b == 4 || b == 5) {
        if (down) Desktop::InputMouseWheel(b == 4 ? WHEEL_DELTA : -WHEEL_DELTA);
    } else if (b >= 1 && b <= 3) {
        Desktop::InputMouseButton(b == 3 ? ibRight : b == 2 ? ibMiddle : ibLeft, down);
    }
}

// A key with a virtual-key code goes in as key down and key up, and its text is not sent from
// here. Other keys send their character on the press and nothing on the release.
void FeedKey(XKeyEvent& e, bool down) {
    // The key's own symbol (level 0) names the key; Shift is in the
    // keyboard state the window system keeps.
    KeySym base = XLookupKeysym(&e, 0);
    if (UINT vk = KeySymToVirtualKey(uint32_t(base))) {
        Desktop::InputKey(vk, down);
        return;
    }
    if (!down) return;
    char text[16];
    KeySym sym = 0;
    int n = XLookupString(&e, text, sizeof text, &sym, nullptr);
    uint32_t cp = KeySymToCodepoint(uint32_t(sym));
    // Falls back to the single byte XLookupString gave. The cast matters where char is signed:
    // 0xE9 would otherwise widen to 0xFFFFFFE9.
    if (!cp && n == 1) cp = static_cast<unsigned char>(text[0]);
    if (cp >= 0x20 && cp != 0x7F) Desktop::InputChar(cp);
}

// Sends the missing key-up for Shift, Control and Alt where the keyboard state still has them
// down, so that a modifier whose release never arrived here does not stay pressed.
void ReleaseModifiers() {
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (GetAsyncKeyState(int(vk)) & 0x8000) Desktop::InputKey(vk, false);
}

// ---------------------------------------------------------------------------

namespace {

// The selections the clipboard is bridged to: the last made. Others going
// leave its bridge alone.
TSelections*& BridgeOwner() {
    static TSelections* owner = nullptr;
    return owner;
}

} // namespace

// The three bridge callbacks capture this object, so it must stay in place until the destructor
// removes them. Making a second object redirects the bridge to that one. Each text is stored
// before the selection is claimed, because Answer serves requests from the stored copy.
TSelections::TSelections(Display* dpy) : Dpy(dpy) {
    Clipboard = XInternAtom(Dpy, "CLIPBOARD", False);
    Primary = XA_PRIMARY;
    Utf8 = XInternAtom(Dpy, "UTF8_STRING", False);
    Targets = XInternAtom(Dpy, "TARGETS", False);
    TextAtom = XInternAtom(Dpy, "TEXT", False);
    Transfer = XInternAtom(Dpy, "KX_SELECTION", False);
    Incr = XInternAtom(Dpy, "INCR", False);
    BridgeOwner() = this;
    Desktop::SetClipboardBridge({[this](const String& text) {
                                     ClipText = text;
                                     Claim(Clipboard);
                                 },
                                 [this](String& text) { return Fetch(text); },
                                 [this](const String& text) {
                                     PrimaryText = text;
                                     if (!text.empty()) Claim(Primary);
                                 }});
}

// A newer object may have taken the bridge over; its callbacks must survive this one's end.
TSelections::~TSelections() {
    if (BridgeOwner() != this) return;
    BridgeOwner() = nullptr;
    Desktop::SetClipboardBridge({});
}

// Makes good the claims that were put off while there was no window. The single pending flag
// serves both selections, so the one with text is claimed, or both.
void TSelections::SetWindow(::Window w) {
    Win = w;
    if (!Win || !ClaimPending) return;
    ClaimPending = false;
    if (!ClipText.empty()) Claim(Clipboard);
    if (!PrimaryText.empty()) Claim(Primary);
}

// A selection is owned by a window, so without one the claim is remembered for SetWindow.
void TSelections::Claim(Atom selection) {
    if (!Win) {
        ClaimPending = true;
        return;
    }
    XSetSelectionOwner(Dpy, selection, Win, CurrentTime);
    // XSetSelectionOwner reports no result; asking the server back tells whether the claim took
    // effect, and the flag follows that answer.
    const bool own = XGetSelectionOwner(Dpy, selection) == Win;
    (selection == Clipboard ? OwnClip : OwnPrimary) = own;
    XFlush(Dpy);
}

// Waits (until the deadline) for the event the predicate picks; other
// events that arrive meanwhile stay queued.
bool TSelections::WaitForEvent(TEventTest test, XPointer arg, TClockPoint deadline, XEvent& ev) {
    // The deadline is a fixed point in time, so unrelated events that wake the loop do not
    // lengthen the wait. A broken connection ends it like a timeout.
    for (;;) {
        if (XCheckIfEvent(Dpy, &ev, test, arg)) return true;
        if (WaitForConnection(Dpy, false, deadline) != cwReadable) return false;
        XPending(Dpy);
    }
}

Bool TSelections::IsSelectionNotify(Display*, XEvent* ev, XPointer arg) {
    return ev->type == SelectionNotify && ev->xselection.requestor == *reinterpret_cast<::Window*>(arg);
}

// A new piece of a transfer in pieces: the property written again.
Bool TSelections::IsNewTransferValue(Display*, XEvent* ev, XPointer arg) {
    const TSelections& s = *reinterpret_cast<const TSelections*>(arg);
    return ev->type == PropertyNotify && ev->xproperty.window == s.Win && ev->xproperty.atom == s.Transfer &&
           ev->xproperty.state == PropertyNewValue;
}

bool TSelections::IsTextType(Atom type) const { return type == Utf8 || type == XA_STRING || type == TextAtom; }

// Another program's clipboard text, asked for and waited on (a second at
// most, and a second for each piece of a large text sent in pieces, ten in
// all).
bool TSelections::Fetch(String& text) {
    if (OwnClip) {
        text = ClipText;
        return true;
    }
    if (!Win || XGetSelectionOwner(Dpy, Clipboard) == None) return false;
    // Removes what an earlier, abandoned transfer may have left, so that it cannot be read as this
    // answer.
    XDeleteProperty(Dpy, Win, Transfer);
    XConvertSelection(Dpy, Clipboard, Utf8, Transfer, Win, CurrentTime);
    XFlush(Dpy);
    auto second = [] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(1000); };
    XEvent ev;
    if (!WaitForEvent(IsSelectionNotify, reinterpret_cast<XPointer>(&Win), second(), ev)) return false;
    // None is how an owner says that it cannot deliver the text in the requested form.
    if (ev.xselection.property == None) return false;
    // The owner's writing of the property was told before its answer: that
    // notice must not pass for the first piece of a transfer.
    while (XCheckIfEvent(Dpy, &ev, IsNewTransferValue, reinterpret_cast<XPointer>(this))) {
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, hence the division by 4. The server deletes the property
    // only when it was read to the end; a nonzero rest means the text is over the limit, and it is
    // refused instead of cut.
    if (XGetWindowProperty(Dpy, Win, Transfer, 0, long(kMaxClipBytes / 4), True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return false;
    if (type != Incr) {
        const bool ok = data && format == 8 && after == 0 && IsTextType(type);
        if (ok) text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return ok;
    }
    if (data) XFree(data);
    // In pieces: deleting the property (done by the read) asked for the
    // first; each one written is read and deleted, until an empty one. An
    // owner that trickles its pieces holds the application ten seconds at
    // most.
    const TClockPoint whole = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    String received;
    for (;;) {
        // The earlier deadline wins: a piece awaited from 9.4 seconds into the transfer gets 0.6
        // seconds, not a full one.
        if (!WaitForEvent(IsNewTransferValue, reinterpret_cast<XPointer>(this), std::min(second(), whole), ev))
            return false;
        data = nullptr;
        if (XGetWindowProperty(Dpy, Win, Transfer, 0, long(kMaxClipBytes / 4), True, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success)
            return false;
        const bool piece = data && format == 8 && after == 0 && IsTextType(type);
        // The limit holds for the sum of the pieces; going over it fails the whole fetch, and the
        // text gathered so far is discarded.
        const bool fits = piece && received.size() + count <= kMaxClipBytes;
        if (fits) received.append(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        if (!fits) return false;
        if (count == 0) break;
    }
    XFlush(Dpy);
    text = std::move(received);
    return true;
}

// XMaxRequestSize counts 4-byte units, and 1024 bytes are kept back for the request itself. A
// server reporting 65535 gives 65535 * 4 - 1024 = 261116 bytes. Answer uses the same figure to
// decide whether a text must go in pieces.
size_t TSelections::PieceBytes() const {
    return std::clamp<size_t>(size_t(XMaxRequestSize(Dpy)) * 4 - 1024, 4096, size_t(1) << 18);
}

// A requestor that went or stopped reading is given up after five seconds.
void TSelections::DropStalledSends() {
    const TClockPoint now = std::chrono::steady_clock::now();
    // Runs backwards because EndSend erases the entry, which shifts those behind it.
    for (size_t i = Sending.size(); i-- > 0;)
        if (now - Sending[i].LastStep > std::chrono::seconds(5)) EndSend(i);
}

// Stops listening to the requestor's window once no other transfer to it remains. Our own window
// is left out, since clearing its mask would cut off its input.
void TSelections::EndSend(size_t i) {
    const ::Window requestor = Sending[i].Requestor;
    Sending.erase(Sending.begin() + std::ptrdiff_t(i));
    const bool more =
        std::any_of(Sending.begin(), Sending.end(), [&](const TIncrSend& t) { return t.Requestor == requestor; });
    if (more || requestor == Win) return;
    XErrorHandler old = XSetErrorHandler(IgnoreErrors);
    XSelectInput(Dpy, requestor, NoEventMask);
    XSync(Dpy, False);
    XSetErrorHandler(old);
}

// Opens a transfer in pieces: the property gets the type INCR and the total length, and the data
// follows in StepSend each time the requestor deletes the property. A new request for the same
// window and property replaces the old transfer, which would otherwise answer the same deletions.
void TSelections::StartSend(::Window requestor, Atom property, Atom type, const String& text) {
    DropStalledSends();
    for (size_t i = Sending.size(); i-- > 0;)
        if (Sending[i].Requestor == requestor && Sending[i].Property == property)
            Sending.erase(Sending.begin() + std::ptrdiff_t(i));
    // Each holds a copy of the text: requestors that ask again and again do
    // not grow that without end.
    while (Sending.size() >= 16) EndSend(0);
    XErrorHandler old = XSetErrorHandler(IgnoreErrors);
    // Comes before the property is written, or the requestor's first deletion could be missed; and
    // after the EndSend calls above, which may have cleared the mask of this same window.
    if (requestor != Win) XSelectInput(Dpy, requestor, PropertyChangeMask);
    const long length = long(text.size());
    XChangeProperty(Dpy, requestor, property, Incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&length), 1);
    XSync(Dpy, False);
    XSetErrorHandler(old);
    Sending.push_back({requestor, property, type, text, 0, std::chrono::steady_clock::now()});
}

// The requestor's deletion of the property means that it has read the last piece. With pieces of
// 261116 bytes a text of 600000 goes as 261116, 261116 and 77768, then as an empty piece that
// marks the end and closes the transfer.
void TSelections::StepSend(const XPropertyEvent& p) {
    if (p.state != PropertyDelete) return;
    for (size_t i = 0; i < Sending.size(); ++i) {
        TIncrSend& t = Sending[i];
        if (t.Requestor != p.window || t.Property != p.atom) continue;
        // Becomes 0 once everything is sent; that empty write must still go out, because the
        // requestor waits for it.
        const size_t n = std::min(PieceBytes(), t.Data.size() - t.Sent);
        XErrorHandler old = XSetErrorHandler(IgnoreErrors);
        XChangeProperty(Dpy, t.Requestor, t.Property, t.Type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(t.Data.data() + t.Sent), int(n));
        XSync(Dpy, False);
        XSetErrorHandler(old);
        t.Sent += n;
        t.LastStep = std::chrono::steady_clock::now();
        if (n == 0) EndSend(i);
        break;
    }
    DropStalledSends();
}

// A reply is sent in every case. Its property stays None, meaning refusal, unless the selection is
// ours and the target is one of those offered. The property is written before the reply, since the
// requestor reads it as soon as the notice arrives.
void TSelections::Answer(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = r.display;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    const bool clip = r.selection == Clipboard && OwnClip;
    const bool primary = r.selection == Primary && OwnPrimary;
    // Old requestors may name no property; by convention the target's name then serves as one.
    const Atom property = r.property != None ? r.property : r.target;
    if (clip || primary) {
        const String& text = clip ? ClipText : PrimaryText;
        if (r.target == Targets) {
            Atom list[] = {Targets, Utf8, XA_STRING, TextAtom};
            XChangeProperty(Dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 4);
            reply.xselection.property = property;
        } else if (r.target == Utf8 || r.target == XA_STRING || r.target == TextAtom) {
            // TEXT leaves the encoding to the owner, so the data is labelled with the actual type,
            // UTF8_STRING.
            const Atom type = r.target == TextAtom ? Utf8 : r.target;
            if (text.size() > PieceBytes())
                StartSend(r.requestor, property, type, text);
            else
                XChangeProperty(Dpy, r.requestor, property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
            reply.xselection.property = property;
        }
    }
    XSendEvent(Dpy, r.requestor, False, 0, &reply);
    XFlush(Dpy);
}

// True means the event was dealt with here. Property notices drive StepSend but still return
// false, so the caller may look at them too.
bool TSelections::Handle(const XEvent& ev) {
    switch (ev.type) {
        case SelectionRequest:
            if (ev.xselectionrequest.owner != Win) return false;
            Answer(ev.xselectionrequest);
            return true;
        case SelectionClear:
            if (ev.xselectionclear.window != Win) return false;
            // The Desktop is told just once, when ownership is really lost; Fetch then asks the
            // new owner instead of using ClipText.
            if (ev.xselectionclear.selection == Clipboard && OwnClip) {
                OwnClip = false;
                Desktop::ClipboardTakenElsewhere();
            } else if (ev.xselectionclear.selection == Primary) {
                OwnPrimary = false;
            }
            return true;
        case PropertyNotify:
            // Notices for other windows come from requestors that StartSend listens to. Those for
            // our own window belong to an incoming transfer.
            if (ev.xproperty.window != Win) StepSend(ev.xproperty);
            return false;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------

// Xlib takes the input method's compose table from the character locale in
// force when it opens: in the C locale, which a program has until it sets
// one, only Latin-1 would compose. The method is opened in the user's
// locale, or in C.UTF-8 when that is C too, and the program's own is put
// back; what it types comes as UTF-8 either way.
TInputMethod::TInputMethod(Display* dpy) : Dpy(dpy) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied because later setlocale calls may overwrite the string they returned.
    const String program = current ? current : "C";
    auto plain = [](const char* name) { return !name || !std::strcmp(name, "C") || !std::strcmp(name, "POSIX"); };
    if (plain(program.c_str())) {
        const char* user = std::setlocale(LC_CTYPE, "");
        // A null result, when the user's locale cannot be set, counts as plain. If Xlib does not
        // support C.UTF-8 either, the next line returns to the program's locale and the method is
        // opened in that.
        if (plain(user) || !XSupportsLocale()) std::setlocale(LC_CTYPE, "C.UTF-8");
        if (!XSupportsLocale()) std::setlocale(LC_CTYPE, program.c_str());
    }
    XSetLocaleModifiers("");
    // May give null, when no input method is available. Filter and Key then return false and no
    // context is made, which leaves typing to FeedKey.
    Im = XOpenIM(Dpy, nullptr, nullptr, nullptr);
    std::setlocale(LC_CTYPE, program.c_str());
}

TInputMethod::~TInputMethod() {
    // Contexts belong to the method and must go before it is closed.
    for (auto& [w, ic] : Contexts) XDestroyIC(ic);
    if (Im) XCloseIM(Im);
}

// Creates the context at first use and keeps it until Forget. A failure is not stored, so the next
// call tries again.
XIC TInputMethod::ContextOf(::Window w) {
    if (!Im || !w) return nullptr;
    if (auto it = Contexts.find(w); it != Contexts.end()) return it->second;
    XIC ic = XCreateIC(Im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, XNFocusWindow, w,
                       nullptr);
    if (!ic) return nullptr;
    long filter = 0;
    if (!XGetICValues(ic, XNFilterEvents, &filter, nullptr) && filter) {
        XWindowAttributes wa{};
        XGetWindowAttributes(Dpy, w, &wa);
        // XSelectInput replaces the whole mask, so the events the method needs are added to those
        // already selected.
        XSelectInput(Dpy, w, wa.your_event_mask | filter);
    }
    Contexts[w] = ic;
    return ic;
}

// True means that the input method has consumed the event, for instance a dead key, and that it
// must not be handled further.
bool TInputMethod::Filter(XEvent& ev) {
    if (!Im) return false;
    // A key can come before the window's first focus notice.
    if (ev.type == KeyPress || ev.type == KeyRelease) ContextOf(ev.xkey.window);
    return XFilterEvent(&ev, None);
}

// Gaining focus may create the context; losing it touches an existing one only.
void TInputMethod::Focus(::Window w, bool in) {
    if (XIC ic = in ? ContextOf(w) : nullptr) XSetICFocus(ic);
    if (in) return;
    if (auto it = Contexts.find(w); it != Contexts.end()) XUnsetICFocus(it->second);
}

// Drops the context along with its map entry, so that a later window given the same id does not
// find a stale one.
void TInputMethod::Forget(::Window w) {
    auto it = Contexts.find(w);
    if (it == Contexts.end()) return;
    XDestroyIC(it->second);
    Contexts.erase(it);
}

// The method's text, in UTF-8, becomes WM_CHAR (UTF-16, a pair as two
// messages); composed characters go as text even when the last key has a
// virtual-key code of its own.
bool TInputMethod::Key(XKeyEvent& e) {
    XIC ic = ContextOf(e.window);
    if (!ic) return false;
    std::vector<char> buf(64);
    KeySym sym = 0;
    Status status = 0;
    int n = Xutf8LookupString(ic, &e, buf.data(), int(buf.size()), &sym, &status);
    if (status == XBufferOverflow) {
        // On overflow n is the size needed and nothing was consumed, so the same event can be
        // looked up again.
        buf.resize(size_t(n) + 1);
        n = Xutf8LookupString(ic, &e, buf.data(), int(buf.size()), &sym, &status);
    }
    // Key code 0 marks an event the input method made to deliver text; with no physical key behind
    // it, it counts as handled even when empty.
    if (status != XLookupChars && status != XLookupBoth) return e.keycode == 0;
    String chars(buf.data(), size_t(std::max(n, 0)));
    bool composed = e.keycode == 0;
    for (unsigned char c : chars) composed = composed || c >= 0x80;
    if (!composed) return false;
    const char* p = chars.data();
    const char* end = p + chars.size();
    while (p < end) {
        const char32_t c = DecodeUTF8(p, end);
        if (c >= 0x20 && c != 0x7F) Desktop::InputChar(uint32_t(c));
    }
    return true;
}

} // namespace kx::x11
