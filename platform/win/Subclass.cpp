// Chained subclassing: a window's procedure replaced by a dispatcher that
// runs the installed subclass procedures, the last installed first, each
// passing on with DefSubclassProc, and the window's own procedure at the end.
// Unlike a swap of GWLP_WNDPROC, any link can be removed at any time, also
// from the middle of the chain and while a message is passing through it.
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "platform/win/Windows.h"

namespace kx {
namespace {

struct TSubclass {
    SUBCLASSPROC Proc;
    UINT_PTR Id;
    DWORD_PTR Ref;
    bool Removed = false;
};

struct TChain {
    WNDPROC Original = nullptr;
    // Called from the back.
    std::vector<std::shared_ptr<TSubclass>> Links;
};

// A message on its way down one window's chain: the links as they were when
// it arrived, and how far it has come.
struct TFrame {
    HWND Wnd;
    WNDPROC Original;
    std::vector<std::shared_ptr<TSubclass>> Links;
    size_t Next;
};

std::map<HWND, TChain>& chains() {
    static std::map<HWND, TChain> table;
    return table;
}

// A list: frames stay where they are while nested messages add theirs.
std::list<TFrame>& frames() {
    static std::list<TFrame> stack;
    return stack;
}

LRESULT callNext(TFrame& F, UINT Msg, WPARAM W, LPARAM L) {
    while (F.Next > 0) {
        const std::shared_ptr<TSubclass> link = F.Links[--F.Next];
        if (!link->Removed) return link->Proc(F.Wnd, Msg, W, L, link->Id, link->Ref);
    }
    return CallWindowProc(F.Original, F.Wnd, Msg, W, L);
}

bool inUse(HWND Wnd) {
    for (const TFrame& f : frames())
        if (f.Wnd == Wnd) return true;
    return false;
}

LRESULT subclassDispatch(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    auto it = chains().find(Wnd);
    if (it == chains().end()) return DefWindowProc(Wnd, Msg, W, L);
    frames().push_back({Wnd, it->second.Original, it->second.Links, it->second.Links.size()});
    auto frame = std::prev(frames().end());
    struct TPop {
        std::list<TFrame>::iterator At;
        ~TPop() { frames().erase(At); }
    } pop{frame};
    const LRESULT result = callNext(*frame, Msg, W, L);
    // The window is going: its chain goes with it.
    if (Msg == WM_NCDESTROY) chains().erase(Wnd);
    return result;
}

} // namespace

BOOL SetWindowSubclass(HWND Wnd, SUBCLASSPROC Proc, UINT_PTR Id, DWORD_PTR Ref) {
    if (!IsWindow(Wnd) || !Proc) return FALSE;
    auto it = chains().find(Wnd);
    if (it == chains().end()) {
        TChain chain;
        chain.Original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Wnd, GWLP_WNDPROC));
        it = chains().emplace(Wnd, std::move(chain)).first;
        SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassDispatch));
    }
    for (auto& link : it->second.Links)
        if (link->Proc == Proc && link->Id == Id) {
            link->Ref = Ref;
            return TRUE;
        }
    it->second.Links.push_back(std::make_shared<TSubclass>(TSubclass{Proc, Id, Ref}));
    return TRUE;
}

BOOL GetWindowSubclass(HWND Wnd, SUBCLASSPROC Proc, UINT_PTR Id, DWORD_PTR* Ref) {
    auto it = chains().find(Wnd);
    if (it == chains().end()) return FALSE;
    for (auto& link : it->second.Links)
        if (link->Proc == Proc && link->Id == Id) {
            if (Ref) *Ref = link->Ref;
            return TRUE;
        }
    return FALSE;
}

BOOL RemoveWindowSubclass(HWND Wnd, SUBCLASSPROC Proc, UINT_PTR Id) {
    auto it = chains().find(Wnd);
    if (it == chains().end()) return FALSE;
    auto& links = it->second.Links;
    for (auto l = links.begin(); l != links.end(); ++l) {
        if ((*l)->Proc != Proc || (*l)->Id != Id) continue;
        (*l)->Removed = true;
        links.erase(l);
        // The last link gone: the window gets its own procedure back, unless
        // someone replaced the dispatcher since or a message is on its way
        // through it (it then just passes everything on).
        if (links.empty() && !inUse(Wnd) &&
            GetWindowLongPtr(Wnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&subclassDispatch)) {
            SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.Original));
            chains().erase(it);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL IsFirstWindowSubclass(HWND Wnd, SUBCLASSPROC Proc, UINT_PTR Id) {
    auto it = chains().find(Wnd);
    if (it == chains().end() || it->second.Links.empty() ||
        GetWindowLongPtr(Wnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&subclassDispatch))
        return FALSE;
    const TSubclass& first = *it->second.Links.back();
    return first.Proc == Proc && first.Id == Id;
}

WNDPROC GetSubclassedWindowProc(HWND Wnd) {
    auto it = chains().find(Wnd);
    return it != chains().end() ? it->second.Original : nullptr;
}

LRESULT DefSubclassProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    for (auto f = frames().rbegin(); f != frames().rend(); ++f)
        if (f->Wnd == Wnd) return callNext(*f, Msg, W, L);
    auto it = chains().find(Wnd);
    return CallWindowProc(it != chains().end() ? it->second.Original : nullptr, Wnd, Msg, W, L);
}

} // namespace kx
