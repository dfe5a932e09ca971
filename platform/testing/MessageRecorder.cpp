/*
 * Subclasses windows with thunks that log a message and then hand it to the procedure that was
 * there before. Hooks, log and filters live in one shared state that a thunk reaches only through
 * a weak pointer, so a thunk may outlive its recorder. A hook comes off only while its thunk is
 * still the window's outermost procedure; otherwise the thunk is parked in a static list, and a
 * later Attach frees it once the window is gone. The queries and Dump read the log without
 * changing it.
 */
#include "platform/testing/MessageRecorder.h"

#include <algorithm>
#include <cstdio>

#include "platform/testing/MessageNames.h"
#include "platform/win/Windows.h"

namespace kx::test {
namespace {

// Messages whose lParam holds a point or a size.
bool HasPoint(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK) ||
           msg == WM_NCHITTEST || msg == WM_MOVE || msg == WM_SIZE || msg == WM_CONTEXTMENU ||
           msg == WM_MOUSEHOVER || msg == WM_NCMOUSEHOVER;
}

// Thunks left on windows that were subclassed again after the recorder; they
// are freed once their window is gone.
std::vector<std::pair<HWND, WNDPROC>>& LeftInPlace() {
    static std::vector<std::pair<HWND, WNDPROC>> left;
    return left;
}

void SweepLeftInPlace() {
    auto& left = LeftInPlace();
    // Erasing pulls the next entry into slot i, so i advances only when an entry stays.
    for (size_t i = 0; i < left.size();) {
        if (!IsWindow(left[i].first)) {
            FreeWndProcThunk(left[i].second);
            left.erase(left.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

} // namespace

struct TMessageRecorder::TState {
    struct THook {
        HWND Hwnd;
        String Label;
        WNDPROC Previous;
        WNDPROC Thunk;
    };
    std::vector<THook> Hooks;
    std::vector<TRecordedMessage> Log;
    std::set<UINT> OnlySet, IgnoreSet;

    THook* Find(HWND hwnd) {
        for (THook& h : Hooks)
            if (h.Hwnd == hwnd) return &h;
        return nullptr;
    }
    bool Wanted(UINT msg) const {
        // Ignore wins: a number in both sets is not recorded.
        if (IgnoreSet.count(msg)) return false;
        return OnlySet.empty() || OnlySet.count(msg);
    }
    // Unhooks when no one subclassed the window after us; otherwise the
    // thunk stays and keeps passing messages on.
    static void Unhook(THook& h) {
        // A destroyed window has no procedure to put back, so only the thunk is freed.
        if (!IsWindow(h.Hwnd)) {
            FreeWndProcThunk(h.Thunk);
            return;
        }
        // Any other procedure here was installed after ours and may hold our thunk as its previous
        // one. Putting Previous back would cut it out of the chain, and freeing the thunk would
        // leave it calling freed code.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(h.Hwnd, GWLP_WNDPROC)) == h.Thunk) {
            SetWindowLongPtr(h.Hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(h.Previous));
            FreeWndProcThunk(h.Thunk);
            return;
        }
        LeftInPlace().push_back({h.Hwnd, h.Thunk});
    }
};

TMessageRecorder::TMessageRecorder() : state_(std::make_shared<TState>()) {}

TMessageRecorder::TMessageRecorder(HWND hwnd, const String& label) : TMessageRecorder() { Attach(hwnd, label); }

TMessageRecorder::~TMessageRecorder() {
    for (TState::THook& h : state_->Hooks) TState::Unhook(h);
    state_->Hooks.clear();
}

void TMessageRecorder::Attach(HWND hwnd, const String& label) {
    SweepLeftInPlace();
    // A second Attach of the same window is ignored and the first label stays; another thunk on
    // top would log its messages twice.
    if (!IsWindow(hwnd) || state_->Find(hwnd)) return;
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    std::weak_ptr<TState> weak = state_;
    // The thunk owns a copy of the previous procedure so that it can pass
    // messages on even after the recorder is gone.
    WNDPROC thunk = CreateWndProcThunk([weak, previous](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // Logging comes before the call, so messages the handler sends appear after the one that
        // caused them. After Detach a parked thunk finds no hook for its window and logs nothing.
        if (auto s = weak.lock()) {
            if (s->Wanted(msg) && s->Find(h)) s->Log.push_back({h, msg, w, l});
        }
        return CallWindowProc(previous, h, msg, w, l);
    });
    state_->Hooks.push_back({hwnd, label, previous, thunk});
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk));
}

void TMessageRecorder::Detach(HWND hwnd) {
    auto& hooks = state_->Hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(), [&](const TState::THook& h) { return h.Hwnd == hwnd; });
    if (it == hooks.end()) return;
    TState::Unhook(*it);
    hooks.erase(it);
}

void TMessageRecorder::Only(std::initializer_list<UINT> messages) { state_->OnlySet = messages; }
void TMessageRecorder::Ignore(std::initializer_list<UINT> messages) { state_->IgnoreSet = messages; }

// This is the live log, so a reference to an element may dangle once another message is recorded
// or Clear runs.
const std::vector<TRecordedMessage>& TMessageRecorder::Messages() const { return state_->Log; }

std::vector<UINT> TMessageRecorder::Ids(std::initializer_list<UINT> among) const {
    std::set<UINT> filter(among);
    std::vector<UINT> ids;
    for (const TRecordedMessage& m : state_->Log)
        if (filter.empty() || filter.count(m.Msg)) ids.push_back(m.Msg);
    return ids;
}

std::vector<TRecordedMessage> TMessageRecorder::Of(UINT msg) const {
    std::vector<TRecordedMessage> out;
    for (const TRecordedMessage& m : state_->Log)
        if (m.Msg == msg) out.push_back(m);
    return out;
}

std::vector<TRecordedMessage> TMessageRecorder::To(HWND hwnd) const {
    std::vector<TRecordedMessage> out;
    for (const TRecordedMessage& m : state_->Log)
        if (m.Hwnd == hwnd) out.push_back(m);
    return out;
}

size_t TMessageRecorder::Count(UINT msg) const {
    return size_t(std::count_if(state_->Log.begin(), state_->Log.end(),
                                [&](const TRecordedMessage& m) { return m.Msg == msg; }));
}

void TMessageRecorder::Clear() { state_->Log.clear(); }

String TMessageRecorder::Dump() const {
    String out;
    char line[160];
    size_t n = 0;
    for (const TRecordedMessage& m : state_->Log) {
        // Labels are looked up at dump time: a window detached since then shows as its handle.
        const TState::THook* h = state_->Find(m.Hwnd);
        String who = h && !h->Label.empty() ? h->Label : String();
        if (who.empty()) {
            std::snprintf(line, sizeof line, "hwnd %p", static_cast<void*>(m.Hwnd));
            who = line;
        }
        // Values that fit 32 bits print as such, whether the caller sign-extended them or not.
        uint64_t lp = static_cast<uint64_t>(m.LParam);
        if ((lp >> 32) == 0xFFFFFFFFu) lp &= 0xFFFFFFFFu;
        std::snprintf(line, sizeof line, "%zu %s %s wParam=0x%llX lParam=0x%llX", n++, who.c_str(),
                      MessageName(m.Msg).c_str(), static_cast<unsigned long long>(m.WParam),
                      static_cast<unsigned long long>(lp));
        out += line;
        if (HasPoint(m.Msg)) {
            // SHORT keeps the sign of each half: lParam 0xFFFB000A gives (10, -5).
            std::snprintf(line, sizeof line, " (%d, %d)", int(SHORT(m.LParam & 0xFFFF)),
                          int(SHORT((m.LParam >> 16) & 0xFFFF)));
            out += line;
        }
        out += "\n";
    }
    return out;
}

String MessageList(const std::vector<UINT>& messages) {
    String out;
    for (UINT m : messages) {
        if (!out.empty()) out += ", ";
        out += MessageName(m);
    }
    return out;
}

} // namespace kx::test
