// The clock, timers and the message queue: posting, retrieval with the
// system's priorities (posted, input, paint, timers, quit), translation
// and dispatch.
#include <chrono>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/win/WindowSystem.h"

namespace kx::win {

namespace {

// Keeps the time and the single message queue behind the Win32-style calls. The clock lives in
// C(), while posted messages, input, timers and the quit flag live in S(). Posting and SetTimer
// only record work there; Retrieve picks the next message in priority order, and GetMessage
// alternates it with WaitForSomething until one arrives or none can. The caller then passes the
// message to TranslateMessage, which may post a character, and to DispatchMessage, which calls the
// window. Unless the clock is real, time moves only when code moves it, and waiting jumps to the
// next due timer.
struct TClockState {
    TClockMode Mode = cmManual;
    uint64_t Manual = 0;
    std::chrono::steady_clock::time_point RealBase = std::chrono::steady_clock::now();
    uint64_t RealOffset = 0;
    Clock::TPump Pump;
};

// The function-local static is built on first use, so clock calls made during static
// initialisation elsewhere find it ready.
TClockState& C() {
    static TClockState c;
    return c;
}

// The current time without the auto-step side effect.
uint64_t RawNow() {
    TClockState& c = C();
    if (c.Mode == cmReal) {
        // Real time is an offset plus the whole milliseconds since RealBase. SetClockTime resets
        // both, so the clock can be set to a value and still run on from it.
        auto d = std::chrono::steady_clock::now() - c.RealBase;
        return c.RealOffset + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    }
    return c.Manual;
}

// Drains the queue as a program's main loop would. The cap of 1,000,000 messages keeps handlers
// that go on posting from hanging the pump.
void DefaultPump() {
    MSG m;
    for (int guard = 0; guard < 1000000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (m.message == WM_QUIT) {
            // Retrieving WM_QUIT cleared the flag, so it is set again for the outer loop to see.
            // Without the break, the next PeekMessage would fetch the same quit over and over
            // until the cap.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

bool MatchesWindow(HWND filter, HWND hwnd) {
    if (!filter) return true;
    // A filter of -1 lets through only messages without a window, such as those from
    // PostThreadMessage.
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return hwnd == nullptr;
    return hwnd == filter || IsChild(filter, hwnd);
}

bool MatchesRange(UINT min, UINT max, UINT msg) {
    if (min == 0 && max == 0) return true;
    // With min above max the range wraps round: min 0x200 and max 0x100 pass 0x50 and 0x201 but
    // not 0x150.
    if (min > max) return msg >= min || msg <= max;
    return msg >= min && msg <= max;
}

// The result points into S().Timers, so use it before a timer is added or removed.
TTimer* FindTimer(HWND hwnd, UINT_PTR id) {
    for (TTimer& t : S().Timers)
        if (t.Hwnd == hwnd && t.Id == id) return &t;
    return nullptr;
}

// Tries each source in turn and returns false when nothing passes the filter. Even with remove
// false it changes state: raw input is cooked, and s.Current, which GetMessageTime and
// GetMessagePos read, takes the message found.
bool Retrieve(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    TState& s = S();
    CheckHover();
    for (auto it = s.Posted.begin(); it != s.Posted.end(); ++it) {
        if (MatchesWindow(filter, it->hwnd) && MatchesRange(min, max, it->message)) {
            *out = *it;
            if (remove) s.Posted.erase(it);
            s.Current = *out;
            return true;
        }
    }
    if (s.MouseRecheck && s.Input.empty()) SyntheticMouseMove();
    for (size_t i = 0; i < s.Input.size();) {
        if (s.Input[i].Kind != TInputEvent::ieCooked) {
            // The raw event is taken out before cooking, and its messages go in at the same index,
            // the k-th at i + k, so they stay in order ahead of later input. The loop then looks
            // at index i again, which is the next event if cooking made nothing.
            TInputEvent ev = s.Input[i];
            s.Input.erase(s.Input.begin() + static_cast<std::ptrdiff_t>(i));
            std::vector<MSG> made;
            CookInput(ev, made);
            for (size_t k = 0; k < made.size(); ++k) {
                TInputEvent c;
                c.Kind = TInputEvent::ieCooked;
                c.Cooked = made[k];
                s.Input.insert(s.Input.begin() + static_cast<std::ptrdiff_t>(i + k), c);
            }
            // Cooking may have posted messages (mouse leave); they come first.
            if (!s.Posted.empty()) return Retrieve(out, filter, min, max, remove);
            continue;
        }
        const MSG& m = s.Input[i].Cooked;
        if (MatchesWindow(filter, m.hwnd) && MatchesRange(min, max, m.message)) {
            *out = m;
            // m refers to this very entry and dangles after the erase, so from here on only *out
            // may be read.
            if (remove) s.Input.erase(s.Input.begin() + static_cast<std::ptrdiff_t>(i));
            s.Current = *out;
            return true;
        }
        ++i;
    }
    // WM_PAINT is made on demand and not stored, so it turns up again at each retrieval that gets
    // this far while FindPaintWindow still names a window.
    if (MatchesRange(min, max, WM_PAINT)) {
        if (TWnd* w = FindPaintWindow(filter)) {
            MSG m;
            m.hwnd = w->Handle;
            m.message = WM_PAINT;
            m.time = static_cast<DWORD>(RawNow());
            m.pt = s.CursorPos;
            if (remove && !w->Update) w->InternalPaint = false;
            *out = m;
            s.Current = m;
            return true;
        }
    }
    if (MatchesRange(min, max, WM_TIMER)) {
        uint64_t now = RawNow();
        TTimer* best = nullptr;
        for (TTimer& t : s.Timers) {
            if (t.Due > now || !MatchesWindow(filter, t.Hwnd)) continue;
            // The longest overdue timer wins. Equal due times go by Seq, the order in which the
            // timers were last set.
            if (!best || t.Due < best->Due || (t.Due == best->Due && t.Seq < best->Seq)) best = &t;
        }
        if (best) {
            MSG m;
            m.hwnd = best->Hwnd;
            m.message = WM_TIMER;
            m.wParam = best->Id;
            m.lParam = reinterpret_cast<LPARAM>(best->Proc);
            m.time = static_cast<DWORD>(now);
            m.pt = s.CursorPos;
            // The next due time counts from now, not from the old one, so missed periods merge
            // into one message: a 50 ms timer due at 100 but taken at 260 is next due at 310.
            if (remove) best->Due = now + best->Interval;
            *out = m;
            s.Current = m;
            return true;
        }
    }
    // Quit is a flag checked last, so matching posted messages, input, paints and due timers are
    // delivered before a loop is told to end.
    if (s.QuitPosted && MatchesRange(min, max, WM_QUIT)) {
        MSG m;
        m.message = WM_QUIT;
        m.wParam = static_cast<WPARAM>(s.QuitCode);
        m.time = static_cast<DWORD>(RawNow());
        m.pt = s.CursorPos;
        if (remove) s.QuitPosted = false;
        *out = m;
        s.Current = m;
        return true;
    }
    if (MatchesRange(min, max, WM_PAINT)) PaintRoundOver();
    return false;
}

// When the next timer that this filter lets through, or the hover notice
// (posted whatever the filter), falls due.
bool NextDeliverableDue(HWND filter, UINT min, UINT max, uint64_t* due) {
    bool found = HoverDue(due);
    // With WM_TIMER filtered out only the hover time counts. As in NextTimerDue, *due has meaning
    // only when the result is true.
    if (!MatchesRange(min, max, WM_TIMER)) return found;
    for (const TTimer& t : S().Timers)
        if (MatchesWindow(filter, t.Hwnd) && (!found || t.Due < *due)) {
            *due = t.Due;
            found = true;
        }
    return found;
}

// Waits for something to arrive that the retrieval with this filter can
// take. Returns false when nothing ever can.
bool WaitForSomething(HWND filter, UINT min, UINT max) {
    // A window that waited for the round that has just begun paints now.
    if (MatchesRange(min, max, WM_PAINT) && FindPaintWindow(filter)) return true;
    uint64_t due = 0;
    uint64_t now = RawNow();
    if (C().Mode != cmReal) {
        // The manual clock stands still between the retrieval and here, so
        // a timer due now that was not taken is one the filter keeps out.
        bool haveTimer = NextTimerDue(&due);
        if (haveTimer && due <= now) haveTimer = false;
        if (haveTimer) {
            // Instead of sleeping, the clock jumps: at 100 with the next timer at 350 it becomes
            // 350, and the caller retrieves again.
            SetClockTime(due);
            return true;
        }
        return Desktop::WaitForInput(INFINITE);
    }
    // The real clock runs on since the retrieval: a timer that fell due in
    // between is taken at once, not mistaken for a filtered one and slept
    // through until the next input.
    const bool haveTimer = NextDeliverableDue(filter, min, max, &due);
    if (haveTimer && due <= now) return true;
    // With no deadline to wait for, a false from WaitForInput is final only if both queues are
    // still empty.
    if (!haveTimer) return Desktop::WaitForInput(INFINITE) || !S().Input.empty() || !S().Posted.empty();
    // due is above now here, so the unsigned difference cannot wrap. The wait may end early or be
    // cut at 0x7FFFFFFF ms; the result is true either way, because the caller's loop retrieves and
    // waits again.
    Desktop::WaitForInput(static_cast<uint32_t>(std::min<uint64_t>(due - now, 0x7FFFFFFF)));
    return true;
}

// Character of a key on the US layout, or 0.
uint32_t KeyChar(UINT vk, const Byte* keys, bool* sys) {
    bool shift = (keys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (keys[VK_CONTROL] & 0x80) != 0;
    bool alt = (keys[VK_MENU] & 0x80) != 0;
    // Bit 0x80 says that a key is held, bit 0x01 that it is toggled on, which is what counts for
    // Caps Lock and Num Lock.
    bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
    bool num = (keys[VK_NUMLOCK] & 0x01) != 0;
    *sys = alt && !ctrl;
    if (ctrl && alt) return 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other, so A with both on gives 'a'.
        bool upper = shift != caps;
        return upper ? vk : vk - 'A' + 'a';
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl) return 0;
        static const char shifted[] = ")!@#$%^&*(";
        // The table is indexed by the digit: Shift+2 picks shifted[2], '@'.
        return shift ? static_cast<uint32_t>(shifted[vk - '0']) : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return num ? '0' + (vk - VK_NUMPAD0) : 0;
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return ctrl ? 10 : 13;
        case VK_BACK: return ctrl ? 0x7F : 8;
        case VK_TAB: return ctrl ? 0 : 9;
        case VK_ESCAPE: return 27;
        case VK_CANCEL: return ctrl ? 3 : 0;
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return num ? '.' : 0;
        case VK_DIVIDE: return '/';
        default: break;
    }
    // A 0 in Ctrl means that the key has no character with Ctrl held; Ctrl+[ gives 27, the same as
    // Escape.
    struct TOem { UINT Vk; char Plain, Shifted, Ctrl; };
    static const TOem oem[] = {
        {VK_OEM_1, ';', ':', 0},      {VK_OEM_PLUS, '=', '+', 0}, {VK_OEM_COMMA, ',', '<', 0},
        {VK_OEM_MINUS, '-', '_', 31}, {VK_OEM_PERIOD, '.', '>', 0}, {VK_OEM_2, '/', '?', 0},
        {VK_OEM_3, '`', '~', 0},      {VK_OEM_4, '[', '{', 27},  {VK_OEM_5, '\\', '|', 28},
        {VK_OEM_6, ']', '}', 29},     {VK_OEM_7, '\'', '"', 0},  {VK_OEM_102, '\\', '|', 28},
    };
    for (const TOem& o : oem)
        if (o.Vk == vk) {
            if (ctrl) return static_cast<uint32_t>(o.Ctrl);
            return static_cast<uint32_t>(static_cast<Byte>(shift ? o.Shifted : o.Plain));
        }
    return 0;
}

} // namespace

uint64_t ClockNow() { return RawNow(); }

bool WaitForAnything() { return WaitForSomething(nullptr, 0, 0); }

// Runs no pump and fires no timer; timers that are now due come up at the next retrieval.
void SetClockTime(uint64_t now) {
    TClockState& c = C();
    if (c.Mode == cmReal) {
        c.RealBase = std::chrono::steady_clock::now();
        c.RealOffset = now;
    } else {
        c.Manual = now;
    }
}

// RealBase and RealOffset may stay stale: manual mode ignores them, and SetMode sets them anew on
// a switch to real time.
void ResetClock() {
    TClockState& c = C();
    c.Mode = cmManual;
    c.Manual = 0;
    c.Pump = nullptr;
}

// Takes the earliest of all timers and the hover notice, with no regard to window or filter.
bool NextTimerDue(uint64_t* due) {
    TState& s = S();
    bool found = HoverDue(due);
    for (const TTimer& t : s.Timers)
        if (!found || t.Due < *due) {
            *due = t.Due;
            found = true;
        }
    return found;
}

void KillTimersOf(HWND hwnd) {
    std::erase_if(S().Timers, [hwnd](const TTimer& t) { return t.Hwnd == hwnd; });
}

void RemoveQueuedFor(HWND hwnd) {
    TState& s = S();
    std::erase_if(s.Posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    // Raw events stay, because they become messages for a window only when Retrieve cooks them.
    std::erase_if(s.Input, [hwnd](const TInputEvent& e) {
        return e.Kind == TInputEvent::ieCooked && e.Cooked.hwnd == hwnd;
    });
}

void ResetQueue() {
    TState& s = S();
    s.Posted.clear();
    s.Input.clear();
    s.QuitPosted = false;
    s.QuitCode = 0;
    s.Timers.clear();
    s.NextThreadTimerId = 0x100;
    s.Current = MSG{};
    // Registered message numbers stay: code keeps them in statics for the life of the process.
}

// Does not check w, so it must come from a W lookup with no handler run in between.
LRESULT Send(TWnd* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(w->Proc, w->Handle, msg, wParam, lParam);
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

// ---------------------------------------------------------------------------
// Clock

void Clock::SetMode(TClockMode mode) {
    // The time is read under the old mode and set under the new one, so it does not jump: a manual
    // clock at 5000 goes on as a real clock from 5000.
    uint64_t now = RawNow();
    C().Mode = mode;
    SetClockTime(now);
}

TClockMode Clock::Mode() { return C().Mode; }

uint64_t Clock::Now() {
    TClockState& c = C();
    uint64_t now = RawNow();
    // In auto-step mode successive calls return 7, 8, 9, so a loop that polls the tick count sees
    // time pass. The queue stamps its messages with RawNow to avoid this step.
    if (c.Mode == cmAutoStep) c.Manual = now + 1;
    return now;
}

void Clock::SetPump(TPump pump) { C().Pump = std::move(pump); }

void Clock::RunPump() {
    TPump pump = C().Pump; // a copy: the pump may replace itself
    if (pump) pump();
    else DefaultPump();
}

// Walks a non-real clock to its target, stopping at each due time so that timers fire at their own
// moment: from 0, Advance(100) with a 30 ms timer stops at 30, 60 and 90. In real mode it only
// runs the pump and does not wait.
void Clock::Advance(uint32_t ms) {
    TClockState& c = C();
    if (c.Mode == cmReal) {
        RunPump();
        return;
    }
    uint64_t target = c.Manual + ms;
    RunPump();
    uint64_t due = 0;
    while (NextTimerDue(&due) && due <= target) {
        // A handler may have moved the clock past this due time, and time must not run backwards.
        if (due > c.Manual) c.Manual = due;
        RunPump();
        uint64_t after = 0;
        // A timer left due here would hold the loop at the same moment without end.
        if (NextTimerDue(&after) && after <= c.Manual) {
            // A pump that did not take the due timers (a filtered loop): move them on unfired.
            for (TTimer& t : S().Timers)
                if (t.Due <= c.Manual) t.Due = c.Manual + t.Interval;
        }
    }
    if (c.Manual < target) c.Manual = target;
    RunPump();
}

void Clock::Reset() { ResetClock(); }

// ---------------------------------------------------------------------------
// Timers

DWORD GetTickCount() { return static_cast<DWORD>(Clock::Now()); }
// Keeps all 64 bits, where GetTickCount wraps after about 49.7 days. Both step an auto-step clock.
uint64_t GetTickCount64() { return Clock::Now(); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !W(hwnd)) return 0;
    TState& s = S();
    // An interval of 0 or 5 becomes 10 ms, so a timer is not due again at the moment it is taken.
    UINT interval = std::clamp<UINT>(elapseMs, 10, 0x7FFFFFFF);
    TTimer* t = FindTimer(hwnd, id);
    // Without a window, the caller's id counts only if it names a live timer to be reset;
    // otherwise a fresh id is given out and must be taken from the result.
    if (!hwnd && (id == 0 || !t)) {
        t = nullptr;
        id = s.NextThreadTimerId++;
    }
    if (!t) {
        s.Timers.push_back(TTimer{});
        t = &s.Timers.back();
        t->Hwnd = hwnd;
        t->Id = id;
    }
    t->Interval = interval;
    t->Proc = proc;
    // Setting an existing timer again restarts its period and gives it a new Seq, which puts it
    // behind others due at the same time.
    t->Due = RawNow() + interval;
    t->Seq = ++s.TimerSeq;
    if (!hwnd) return id;
    // Zero would mean failure, so a window timer with id 0 reports 1. It is still stored, and
    // killed, under id 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    TState& s = S();
    auto before = s.Timers.size();
    std::erase_if(s.Timers, [&](const TTimer& t) { return t.Hwnd == hwnd && t.Id == id; });
    return s.Timers.size() != before;
}

void Sleep(DWORD ms) {
    if (C().Mode == cmReal) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // A simulated sleep only moves the clock; no message is handled meanwhile.
    SetClockTime(RawNow() + ms);
}

// ---------------------------------------------------------------------------
// Sending and posting

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // The handles are copied first and looked up again one by one, because a handler may
        // create or destroy top-level windows during the broadcast.
        std::vector<HWND> tops;
        for (TWnd* t : S().TopLevels) tops.push_back(t->Handle);
        for (HWND h : tops)
            if (TWnd* t = W(h)) Send(t, msg, wParam, lParam);
        return 0;
    }
    TWnd* w = W(hwnd);
    if (!w) return 0;
    TState& s = S();
    ++s.SendDepth;
    // The destructor restores the depth even when a handler throws. It does not touch w, which the
    // handler may have destroyed.
    struct TLeave { ~TLeave() { --S().SendDepth; } } leave;
    return Send(w, msg, wParam, lParam);
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!W(hwnd) && hwnd != HWND_BROADCAST) return FALSE;
    SendMessage(hwnd, msg, wParam, lParam);
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TState& s = S();
    if (hwnd == HWND_BROADCAST) {
        // Walking the live list is fine here, since posting runs no handler that could change it.
        for (TWnd* t : s.TopLevels) PostMessage(t->Handle, msg, wParam, lParam);
        return TRUE;
    }
    if (hwnd && !W(hwnd)) return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(RawNow());
    m.pt = s.CursorPos;
    s.Posted.push_back(m);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (threadId != GetCurrentThreadId()) return FALSE;
    return PostMessage(nullptr, msg, wParam, lParam);
}

// A second call before the quit is taken replaces the exit code rather than queueing another quit.
void PostQuitMessage(int exitCode) {
    TState& s = S();
    s.QuitPosted = true;
    s.QuitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG local;
    if (!Retrieve(msg ? msg : &local, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return FALSE;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MSG local;
    MSG* out = msg ? msg : &local;
    for (;;) {
        if (Retrieve(out, hwnd, filterMin, filterMax, true)) return out->message != WM_QUIT;
        if (!WaitForSomething(hwnd, filterMin, filterMax))
            throw EInvalidOperation("GetMessage would wait forever: no message, timer or input can arrive");
    }
}

BOOL WaitMessage() {
    MSG m;
    for (;;) {
        // The message stays where it is for the next retrieval, and a due timer keeps its due
        // time.
        if (Retrieve(&m, nullptr, 0, 0, false)) return TRUE;
        if (!WaitForSomething(nullptr, 0, 0))
            throw EInvalidOperation("WaitMessage would wait forever: no message, timer or input can arrive");
    }
}

DWORD GetQueueStatus(UINT) {
    TState& s = S();
    return (!s.Posted.empty() || !s.Input.empty()) ? 1 : 0;
}

// Win32 asks here whether another thread sent the message, and GetCurrentThreadId knows just one
// thread.
BOOL InSendMessage() { return FALSE; }

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    }
    bool sys = false;
    uint32_t ch = KeyChar(static_cast<UINT>(msg->wParam), S().Keys, &sys);
    if (ch == 0) return TRUE;
    UINT charMsg = (msg->message == WM_SYSKEYDOWN) ? WM_SYSCHAR : WM_CHAR;
    // Posted messages are retrieved before input, so the character arrives ahead of the next key
    // event.
    PostMessage(msg->hwnd, charMsg, ch, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure of a live timer is called, never an arbitrary pointer.
        TTimer* t = FindTimer(msg->hwnd, msg->wParam);
        if (!t || reinterpret_cast<LPARAM>(t->Proc) != msg->lParam) return 0;
        // The procedure is copied out because the callback may kill its own timer, which would
        // leave t dangling.
        TIMERPROC proc = t->Proc;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    TWnd* w = W(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) return SendPaint(msg->hwnd, true);
    return Send(w, msg->message, msg->wParam, msg->lParam);
}

UINT RegisterWindowMessage(const char* name) {
    if (!name || !*name) return 0;
    // Names are matched without regard to ASCII case, so "MyMsg" and "MYMSG" share one number.
    String lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    TState& s = S();
    auto it = s.MessageNames.find(lower);
    if (it != s.MessageNames.end()) return it->second;
    if (s.NextMessageId > 0xFFFF) return 0;
    UINT id = s.NextMessageId++;
    s.MessageNames.emplace(lower, id);
    return id;
}

DWORD GetMessageTime() { return S().Current.time; }

DWORD GetMessagePos() {
    // Each coordinate is cut to 16 bits: an X of -5 becomes 0xFFFB, so readers must sign-extend
    // the halves.
    const MSG& m = S().Current;
    return MAKELONG(static_cast<WORD>(m.pt.X), static_cast<WORD>(m.pt.Y));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return DefWindowProc(hwnd, msg, wParam, lParam);
    return proc(hwnd, msg, wParam, lParam);
}

DWORD GetCurrentThreadId() { return 1; }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    if (!W(hwnd)) return 0;
    if (processId) *processId = 1;
    return 1;
}

UINT GetDoubleClickTime() { return S().DoubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
    S().DoubleClickTime = ms ? ms : 500;
    return TRUE;
}

} // namespace kx
