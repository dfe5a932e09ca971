// A window class for the window-system tests whose procedure logs every
// message from the first one (WM_GETMINMAXINFO / WM_NCCREATE) on, and lets a
// test answer chosen messages itself.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/testing/AppFixture.h"
#include "platform/win/Windows.h"

namespace kx::test {

// The parameters are kept as plain numbers. A pointer in LParam may no longer be valid by the time
// a test reads the log.
struct TLogged {
    HWND Hwnd;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

using THandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// A window procedure is a plain function without a fixture pointer, so the log and the handlers
// are static. They outlive a test, which is why SetUp empties them.
class TWinTest : public TAppFixture {
protected:
    static inline std::vector<TLogged> Log;
    static inline std::map<HWND, THandler> Handlers;
    static inline THandler Pending; // for the window being created: answers before its handle is known
    static inline std::set<HWND> Seen;

    // Logs before anything else, so a message is on record even if its handler destroys the
    // window. Entries in Handlers stay when a window goes, so a handler that destroys its own
    // window is not freed while it runs.
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        Log.push_back({h, m, w, l});
        auto it = Handlers.find(h);
        bool first = Seen.insert(h).second;
        // Pending is bound on the first message a handle receives. A parent that gets messages
        // while its child is being created has normally been seen already, so it does not take the
        // child's handler.
        if (it == Handlers.end() && Pending && first) {
            Handlers[h] = Pending;
            it = Handlers.find(h);
        }
        // An empty result passes the message on to DefWindowProc; a value, even 0, ends it here.
        if (it != Handlers.end() && it->second)
            if (auto r = it->second(h, m, w, l)) return *r;
        return DefWindowProc(h, m, w, l);
    }

    void SetUp() override {
        TAppFixture::SetUp();
        Log.clear();
        Handlers.clear();
        Seen.clear();
        Pending = nullptr;
        Register("KxTest", 0);
        Register("KxTestDbl", CS_DBLCLKS);
    }

    // The base class tears down first, so messages sent meanwhile still find their handlers.
    void TearDown() override {
        TAppFixture::TearDown();
        Handlers.clear();
        Pending = nullptr;
    }

    static void Register(const char* name, UINT style, HBRUSH background = nullptr, HCURSOR cursor = nullptr) {
        WNDCLASSEX wc;
        wc.style = style;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = name;
        wc.hbrBackground = background;
        wc.hCursor = cursor;
        ASSERT_NE(RegisterClassEx(&wc), 0) << name;
    }

    // The handler must be waiting in Pending before CreateWindowEx, which sends messages before it
    // returns the handle. Pending is emptied afterwards, so the next window does not inherit it.
    // The result is null if creation fails.
    static HWND Make(DWORD style, TRect r, HWND parent = nullptr, DWORD ex = 0, const char* cls = "KxTest",
                     THandler handler = nullptr) {
        Pending = std::move(handler);
        HWND h = CreateWindowEx(ex, cls, "w", style, r.Left, r.Top, r.Width(), r.Height(), parent, nullptr, nullptr,
                                nullptr);
        Pending = nullptr;
        return h;
    }

    // The logged message numbers, optionally only those of one window and
    // only those in a set.
    static std::vector<UINT> Ids(HWND only = nullptr, std::vector<UINT> among = {}) {
        std::vector<UINT> r;
        for (const TLogged& l : Log) {
            if (only && l.Hwnd != only) continue;
            if (!among.empty() && std::find(among.begin(), among.end(), l.Msg) == among.end()) continue;
            r.push_back(l.Msg);
        }
        return r;
    }

    // Unlike in Ids, an empty set matches nothing here.
    static std::vector<std::pair<HWND, UINT>> Pairs(std::vector<UINT> among) {
        std::vector<std::pair<HWND, UINT>> r;
        for (const TLogged& l : Log)
            if (std::find(among.begin(), among.end(), l.Msg) != among.end()) r.push_back({l.Hwnd, l.Msg});
        return r;
    }

    // Returns copies, so the result stays usable after Log is cleared.
    static std::vector<TLogged> Of(UINT msg, HWND only = nullptr) {
        std::vector<TLogged> r;
        for (const TLogged& l : Log)
            if (l.Msg == msg && (!only || l.Hwnd == only)) r.push_back(l);
        return r;
    }
};

inline String Names(const std::vector<UINT>& ids) { return MessageList(ids); }

} // namespace kx::test
