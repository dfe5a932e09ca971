// Records the messages that reach windows, in the order their window
// procedures see them, by subclassing each window (GWLP_WNDPROC) and passing
// every message on to the previous procedure.
#pragma once

#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

namespace kx::test {

struct TRecordedMessage {
    HWND Hwnd = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

class TMessageRecorder {
public:
    TMessageRecorder();
    // Records everything that reaches hwnd.
    explicit TMessageRecorder(HWND hwnd, const String& label = {});
    ~TMessageRecorder(); // unhooks the windows that still exist
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    // Several windows record into one log, so that order across them shows.
    // The label names the window in Dump().
    void Attach(HWND hwnd, const String& label = {});
    void Detach(HWND hwnd);

    // Filters, applied while recording: only these messages, or all but
    // these. An empty Only set records everything not ignored.
    void Only(std::initializer_list<UINT> messages);
    void Ignore(std::initializer_list<UINT> messages);

    const std::vector<TRecordedMessage>& Messages() const;
    // The message numbers in order, optionally only those in the set.
    std::vector<UINT> Ids(std::initializer_list<UINT> among = {}) const;
    std::vector<TRecordedMessage> Of(UINT msg) const;
    std::vector<TRecordedMessage> To(HWND hwnd) const;
    size_t Count(UINT msg) const;
    bool Received(UINT msg) const { return Count(msg) > 0; }
    void Clear();

    // One line per message: "3 form WM_LBUTTONDOWN wParam=0x1 lParam=0x140010 (16, 20)".
    String Dump() const;

private:
    struct TState;
    std::shared_ptr<TState> state_;
};

// A list of message numbers as names, for failure output: "WM_CREATE, WM_SIZE".
String MessageList(const std::vector<UINT>& messages);

} // namespace kx::test
