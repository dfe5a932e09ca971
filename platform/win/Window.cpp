// Window classes, the window handle table, creation and destruction, window
// longs, text, parent/owner links and procedure thunks.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowSystem.h"

namespace kx::win {

// The function-local static is built on the first call, so code that runs during static
// initialisation elsewhere can already use the state.
TState& TheState() {
    static TState state;
    return state;
}

namespace {

// Folds only A to Z, so the result does not depend on the locale and bytes of multi-byte
// characters pass through unchanged. Null becomes an empty string. Class names and property names
// are compared through this.
String Lower(const char* s) {
    String r = s ? s : "";
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

} // namespace

// A handle packs a one-based slot index in the low kIndexBits bits and a generation above it.
// Since the index starts at 1, a handle is never null. The most recently freed slot is reused
// first, and the tables grow only when no slot is free.
HWND NewHandle(TWnd* wnd) {
    TState& s = S();
    uint32_t index;
    if (!s.FreeSlots.empty()) {
        index = s.FreeSlots.back();
        s.FreeSlots.pop_back();
    } else {
        s.Slots.push_back(nullptr);
        s.Generations.push_back(0);
        index = static_cast<uint32_t>(s.Slots.size());
    }
    uint32_t& gen = s.Generations[index - 1];
    // Each reuse of a slot changes the generation, so an old handle to the same slot has a
    // different value from the new one. The count has 12 bits and skips 0: a new slot goes from 0
    // to 1, and after 0xFFF the masked sum is 0, which becomes 1.
    gen = (gen + 1) & 0xFFF;
    if (gen == 0) gen = 1;
    s.Slots[index - 1] = wnd;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(index) | (static_cast<uintptr_t>(gen) << kIndexBits));
}

void FreeHandle(HWND hwnd) {
    auto v = reinterpret_cast<uintptr_t>(hwnd);
    uint32_t index = static_cast<uint32_t>(v & kIndexMask);
    TState& s = S();
    // Index 0 belongs to no slot, so a null handle ends here, as does an index beyond the table.
    if (index == 0 || index > s.Slots.size()) return;
    s.Slots[index - 1] = nullptr;
    s.FreeSlots.push_back(index);
}


namespace {

// Accepts either a name or an atom cast to a pointer, as the Win32 macros do. The atom must be
// told apart before the text is read, because such a pointer cannot be dereferenced. Names match
// without regard to ASCII case, and the result is null when nothing matches.
TWndClass* FindClass(const char* name) {
    if (!name) return nullptr;
    TState& s = S();
    if (IS_INTRESOURCE(name)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& c : s.Classes)
            if (c->Atom == atom) return c.get();
        return nullptr;
    }
    String lower = Lower(name);
    for (auto& c : s.Classes)
        if (Lower(c->Name.c_str()) == lower) return c.get();
    return nullptr;
}

// Shared end of both registration calls. It returns 0 for a missing or empty name, an atom in
// place of a name, a name already taken in any letter case, or extra byte counts outside 0 to 40
// for the class and 0 to 4096 for the window. Nothing is stored until all these checks pass.
ATOM AddClass(const WNDCLASSEX& wc) {
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName) return 0;
    if (FindClass(wc.lpszClassName)) return 0; // ERROR_CLASS_ALREADY_EXISTS
    if (wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 40 || wc.cbWndExtra > 4096) return 0;
    auto c = std::make_unique<TWndClass>();
    c->Name = wc.lpszClassName;
    c->Style = wc.style;
    c->Proc = wc.lpfnWndProc;
    c->ClsExtra = wc.cbClsExtra;
    c->WndExtra = wc.cbWndExtra;
    c->Instance = wc.hInstance;
    c->Icon = wc.hIcon;
    c->IconSm = wc.hIconSm;
    c->Cursor = wc.hCursor;
    c->Background = wc.hbrBackground;
    // Only a textual menu name is kept. An integer resource id is no readable string, so it is
    // stored as an empty name, which GetClassInfoEx reports as null.
    c->MenuName = (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) ? wc.lpszMenuName : "";
    c->Extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    TState& s = S();
    c->Atom = s.NextAtom++;
    // ATOM has 16 bits, so the increment after 0xFFFF gives 0, the value that means failure.
    // Numbering then starts again at 0xC000, the bottom of the range Win32 uses for string atoms.
    if (s.NextAtom == 0) s.NextAtom = 0xC000;
    ATOM atom = c->Atom;
    s.Classes.push_back(std::move(c));
    return atom;
}

LRESULT DefaultClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// Runs before each registration, class query and window creation, and returns at once when a
// built-in class is present. Because it comes first, a program cannot claim one of these names for
// itself: AddClass finds the name taken and returns 0.
void RegisterBuiltInClasses() {
    TState& s = S();
    for (auto& c : s.Classes)
        if (c->BuiltIn) return;
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefaultClassProc;
    wc.lpszClassName = "#32770";
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    // Win32 lets a class brush be a system colour index plus one. The added one keeps colour index
    // 0 distinct from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    AddClass(wc);
    // AddClass appends, so the last entry is the class just registered. The flag protects it from
    // UnregisterClass and UnregisterUserClasses.
    s.Classes.back()->BuiltIn = true;
    // The same structure is filled again, so this class keeps DefaultClassProc from the one above.
    // Any field that must differ has to be set before the next AddClass.
    wc.lpszClassName = "Static";
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.hbrBackground = nullptr;
    AddClass(wc);
    s.Classes.back()->BuiltIn = true;
    wc.lpfnWndProc = MdiClientProc;
    wc.lpszClassName = "MDICLIENT";
    wc.style = 0;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    AddClass(wc);
    s.Classes.back()->BuiltIn = true;
}

// Windows hold a plain pointer to their class, so no window of a user class may remain when this
// runs. DestroyAllWindows is the call that empties the window list.
void UnregisterUserClasses() {
    TState& s = S();
    std::erase_if(s.Classes, [](const std::unique_ptr<TWndClass>& c) { return !c->BuiltIn; });
    s.NextAtom = 0xC000;
    // Numbering resumes just above the highest atom still held. If the built-in classes hold
    // 0xC000 to 0xC002, the next class gets 0xC003.
    for (auto& c : s.Classes) s.NextAtom = std::max<ATOM>(s.NextAtom, static_cast<ATOM>(c->Atom + 1));
}

// ---------------------------------------------------------------------------
// Procedure thunks: a fixed pool of real functions, each forwarding to the
// callable bound to its slot.

namespace {

constexpr size_t kThunks = 4096;
// Slot i here, in ThunkTable and in ThunkUsed describes the same thunk, so the three must keep the
// same size and order.
std::array<std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>, kThunks>& ThunkTargets() {
    static std::array<std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>, kThunks> t;
    return t;
}

template <size_t I>
LRESULT ThunkEntry(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto& f = ThunkTargets()[I];
    return f ? f(h, m, w, l) : DefWindowProc(h, m, w, l);
}

// Expands the index pack into one function address per slot, so entry i is the address of
// ThunkEntry<i>. The order matters because CreateWndProcThunk binds target i and hands out entry
// i.
template <size_t... I>
constexpr std::array<WNDPROC, sizeof...(I)> MakeThunkTable(std::index_sequence<I...>) {
    return {&ThunkEntry<I>...};
}

const std::array<WNDPROC, kThunks>& ThunkTable() {
    static const std::array<WNDPROC, kThunks> table = MakeThunkTable(std::make_index_sequence<kThunks>{});
    return table;
}

std::vector<bool>& ThunkUsed() {
    static std::vector<bool> used(kThunks, false);
    return used;
}

} // namespace

} // namespace kx::win

namespace kx {

using namespace kx::win;

// Takes the lowest free slot and moves the callable into it. The slot stays taken until
// FreeWndProcThunk is given the returned pointer. With all 4096 slots in use it throws
// EOutOfResources instead of returning null.
WNDPROC CreateWndProcThunk(std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> method) {
    auto& used = ThunkUsed();
    for (size_t i = 0; i < kThunks; ++i) {
        if (!used[i]) {
            used[i] = true;
            ThunkTargets()[i] = std::move(method);
            return ThunkTable()[i];
        }
    }
    throw EOutOfResources("Too many window procedure instances");
}

// Finds the slot by comparing addresses. A pointer that did not come from the pool, null included,
// matches nothing and is ignored, so callers may pass an ordinary window procedure. Clearing the
// target also destroys whatever the callable had captured.
void FreeWndProcThunk(WNDPROC thunk) {
    const auto& table = ThunkTable();
    for (size_t i = 0; i < kThunks; ++i) {
        if (table[i] == thunk) {
            ThunkTargets()[i] = nullptr;
            ThunkUsed()[i] = false;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Classes

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    win::RegisterBuiltInClasses();
    WNDCLASSEX ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return win::AddClass(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    // A structure whose cbSize was not set to the exact size is refused before any other field is
    // read.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) return 0;
    win::RegisterBuiltInClasses();
    return win::AddClass(*wc);
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    TWndClass* c = win::FindClass(className);
    // Each living window points to its class and counts in Windows, so the class can go only when
    // that count is back at 0. Built-in classes stay in any case.
    if (!c || c->BuiltIn || c->Windows > 0) return FALSE;
    std::erase_if(S().Classes, [c](const std::unique_ptr<TWndClass>& p) { return p.get() == c; });
    return TRUE;
}

// The name pointers handed out belong to the registered class, so they are good only while that
// class stays registered. Success is reported as the class atom, which is nonzero.
BOOL GetClassInfoEx(HINSTANCE, const char* className, WNDCLASSEX* out) {
    win::RegisterBuiltInClasses();
    TWndClass* c = win::FindClass(className);
    if (!c || !out) return FALSE;
    out->style = c->Style;
    out->lpfnWndProc = c->Proc;
    out->cbClsExtra = c->ClsExtra;
    out->cbWndExtra = c->WndExtra;
    out->hInstance = c->Instance;
    out->hIcon = c->Icon;
    out->hIconSm = c->IconSm;
    out->hCursor = c->Cursor;
    out->hbrBackground = c->Background;
    out->lpszMenuName = c->MenuName.empty() ? nullptr : c->MenuName.c_str();
    out->lpszClassName = c->Name.c_str();
    return c->Atom;
}

BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out) {
    WNDCLASSEX ex;
    if (!out || !GetClassInfoEx(instance, className, &ex)) return FALSE;
    out->style = ex.style;
    out->lpfnWndProc = ex.lpfnWndProc;
    out->cbClsExtra = ex.cbClsExtra;
    out->cbWndExtra = ex.cbWndExtra;
    out->hInstance = ex.hInstance;
    out->hIcon = ex.hIcon;
    out->hCursor = ex.hCursor;
    out->hbrBackground = ex.hbrBackground;
    out->lpszMenuName = ex.lpszMenuName;
    out->lpszClassName = ex.lpszClassName;
    return TRUE;
}

// Leaves a class alone if it already has the wanted procedure; its other fields are not compared.
// With a different procedure the old class is removed and registered anew. If windows of the old
// class still exist, removal fails, the name stays taken and the result is FALSE.
BOOL EnsureWindowClass(const WNDCLASS& Class) {
    WNDCLASS existing;
    if (GetClassInfo(Class.hInstance, Class.lpszClassName, &existing) && existing.lpfnWndProc == Class.lpfnWndProc)
        return TRUE;
    UnregisterClass(Class.lpszClassName, Class.hInstance);
    return RegisterClass(&Class) != 0;
}

BOOL EnsureWindowClass(const char* ClassName, WNDPROC Proc) {
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = ClassName;
    return EnsureWindowClass(wc);
}

int win::CopyWindowText(const String& text, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // One byte is reserved for the terminator. When the cut falls inside a UTF-8 sequence, the
    // loop steps back to its lead byte. For the bytes 61 C3 A9 and maxCount 3, n starts at 2,
    // where A9 is a continuation byte; n drops to 1, and only 61 and the terminator are written.
    size_t n = std::min(text.size(), static_cast<size_t>(maxCount - 1));
    while (n > 0 && n < text.size() && (static_cast<Byte>(text[n]) & 0xC0) == 0x80) --n; // keep code points whole
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int GetClassName(HWND hwnd, char* buffer, int maxCount) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    return win::CopyWindowText(w->Class->Name, buffer, maxCount);
}

String GetClassNameString(HWND hwnd) {
    TWnd* w = W(hwnd);
    return w ? w->Class->Name : String();
}

// Named indexes read fields of the class, while indexes from 0 up address its extra bytes. An
// unknown index or a dead window gives 0, which cannot be told from a stored 0.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    TWndClass* c = w->Class;
    switch (index) {
        case GCL_STYLE: return c->Style;
        case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->Proc);
        case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->Cursor);
        case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->Icon);
        case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->IconSm);
        case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->Background);
        case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->Instance);
        case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->WndExtra);
        case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->ClsExtra);
        case GCW_ATOM: return c->Atom;
        default:
            // The whole value must fit: with 16 extra bytes and 8-byte values the last valid index
            // is 8. The sign test must come first, since a negative index turned into size_t can
            // wrap in the sum; on a 64-bit build -4 plus 8 gives 4 and would pass.
            if (index >= 0 && static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c->Extra.size()) {
                ULONG_PTR v;
                // Copied bytewise because the index need not be aligned for a pointer-sized value.
                std::memcpy(&v, c->Extra.data() + index, sizeof v);
                return v;
            }
            return 0;
    }
}

// Acts on the class, so all its windows share the change. A new procedure is the exception:
// CreateWindowEx copies it into each window, so only windows created later receive it. An index
// that cannot be written returns 0 and changes nothing.
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    TWndClass* c = w->Class;
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
        case GCL_STYLE: c->Style = static_cast<UINT>(value); break;
        case GCLP_WNDPROC: c->Proc = reinterpret_cast<WNDPROC>(value); break;
        case GCLP_HCURSOR: c->Cursor = reinterpret_cast<HCURSOR>(value); break;
        case GCLP_HICON: c->Icon = reinterpret_cast<HICON>(value); break;
        case GCLP_HICONSM: c->IconSm = reinterpret_cast<HICON>(value); break;
        case GCLP_HBRBACKGROUND: c->Background = reinterpret_cast<HBRUSH>(value); break;
        default:
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c->Extra.size()) {
                std::memcpy(c->Extra.data() + index, &value, sizeof value);
                break;
            }
            return 0;
    }
    return old;
}

DWORD GetClassLong(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hwnd, index)); }
DWORD SetClassLong(HWND hwnd, int index, LONG value) { return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value)); }

// Every module name yields the same fixed, non-null handle, which serves only as an identifying
// value.
HINSTANCE GetModuleHandle(const char*) { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)); }

// ---------------------------------------------------------------------------
// Creation

namespace {

// Tells each ancestor in turn about the creation or destruction of a child. The message names the
// original child at every level, not the link just climbed. The climb ends at a top-level window
// or at the first window with WS_EX_NOPARENTNOTIFY. Each step looks the handle up again because a
// handler may have destroyed that ancestor.
void SendParentNotify(TWnd* w, UINT event) {
    HWND child = w->Handle;
    HWND cur = child;
    WORD id = static_cast<WORD>(w->Id);
    while (TWnd* c = W(cur)) {
        if (!c->IsChild() || (c->ExStyle & WS_EX_NOPARENTNOTIFY)) break;
        HWND parent = c->Parent()->Handle;
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), id),
                    reinterpret_cast<LPARAM>(child));
        cur = parent;
    }
}

// Last step of destruction, which sends no destroy message itself. Everything keyed by the handle
// or pointing at the window has to be cleared before FreeHandle and delete, or the shared state
// would refer to a dead window. The caller must have removed the children already.
void FreeWindow(TWnd* w) {
    TState& s = S();
    ReleaseDCsOf(w);
    KillTimersOf(w->Handle);
    RemoveQueuedFor(w->Handle);
    if (w->Update) DeleteObject(w->Update);
    if (w->WindowRgn()) DeleteObject(w->WindowRgn());
    if (w->BlurRgn) DeleteObject(w->BlurRgn);
    DropVisibleCache(w);
    UnlinkZ(w);
    LayoutChanged();
    // Windows still owned by this one survive as unowned windows, so their Owner never points to
    // freed memory.
    for (TWnd* t : s.TopLevels)
        if (t->Owner == w) t->Owner = nullptr;
    if (s.Active == w->Handle) s.Active = nullptr;
    if (s.Focus == w->Handle) s.Focus = nullptr;
    if (s.Capture == w->Handle) s.Capture = nullptr;
    if (s.LastMouseWnd == w->Handle) s.LastMouseWnd = nullptr;
    if (s.TrackWnd == w->Handle) { s.TrackWnd = nullptr; s.TrackFlags = 0; }
    if (s.LastClickWnd == w->Handle) s.LastClickWnd = nullptr;
    if (s.Tracking.Active && s.Tracking.Hwnd == w->Handle) {
        s.Tracking = TTracking{};
        SetDragOutline({}, {}, 0);
    }
    if (s.CaretWnd == w->Handle) ResetCaret();
    // Balances the increment in CreateWindowEx. UnregisterClass relies on this count.
    w->Class->Windows--;
    FreeHandle(w->Handle);
    Damage();
    delete w;
}

void DestroyTree(HWND hwnd) {
    // WM_NCDESTROY goes to the children first, then the window.
    TWnd* w = W(hwnd);
    if (!w) return;
    std::vector<HWND> kids;
    // Handles are collected first because each recursive call takes its window out of this child
    // list, and handlers may alter the list further. A handle that has died meanwhile makes the
    // recursive call return at once.
    for (TWnd* c : w->Children()) kids.push_back(c->Handle);
    for (HWND k : kids) DestroyTree(k);
    w = W(hwnd);
    if (!w) return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The WM_NCDESTROY handler may have destroyed the window or given it new children. The lookup
    // covers the first case, and the loop below removes children added late, so that none is left
    // with a freed parent.
    w = W(hwnd);
    if (!w) return;
    while (!w->Children().empty()) DestroyTree(w->Children().front()->Handle);
    FreeWindow(w);
}

// Sends WM_DESTROY from the top down, parent before children, and frees nothing. DestroyTree
// follows and works from the bottom up. During WM_DESTROY a parent therefore still finds its
// children alive.
void SendDestroy(HWND hwnd) {
    TWnd* w = W(hwnd);
    if (!w) return;
    w->Destroying = true;
    // Focus and capture are given up before WM_DESTROY is sent.
    CleanupFocusAndCapture(w);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = W(hwnd);
    if (!w) return;
    std::vector<HWND> kids;
    for (TWnd* c : w->Children()) kids.push_back(c->Handle);
    for (HWND k : kids) SendDestroy(k);
}

TPoint g_cascade{0, 0};

} // namespace

void win::DestroyAllWindows() {
    TState& s = S();
    // Handlers may create new windows while old ones go, so the loop looks at the list afresh each
    // time, and the guard stops it after 100000 rounds if they never cease.
    for (int guard = 0; !s.TopLevels.empty() && guard < 100000; ++guard) {
        // Owners last: destroying an owner destroys what it owns first anyway.
        HWND h = s.TopLevels.back()->Handle;
        // DestroyWindow refuses a window already marked as being destroyed. Such a window is taken
        // down directly, since otherwise it would remain at the end of the list and be picked
        // again.
        if (!DestroyWindow(h) && W(h)) DestroyTree(h);
    }
    g_cascade = {0, 0};
}

// Builds the window, then sends its creation messages in a fixed order: WM_NCCREATE, WM_CREATE,
// WM_SIZE, WM_MOVE, the parent notice, and finally the show command. Any handler may destroy the
// window, so the handle is checked after each one before w is used again. Null is returned if the
// window did not survive.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    win::RegisterBuiltInClasses();
    TWndClass* cls = win::FindClass(className);
    if (!cls) return nullptr;
    TWnd* parentWnd = nullptr;
    TWnd* ownerWnd = nullptr;
    if (style & WS_CHILD) {
        parentWnd = W(parent);
        if (!parentWnd) return nullptr;
    } else if (parent) {
        TWnd* p = W(parent);
        if (!p) return nullptr;
        // Ownership is kept between top-level windows only. If a child is passed as owner, the
        // top-level window that contains it is recorded.
        ownerWnd = p->TopLevel();
    }
    // A window with neither WS_CHILD nor WS_POPUP is overlapped and gets a caption whether or not
    // the caller asked for one.
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CLIPSIBLINGS | WS_CAPTION;
    // The edge bit follows from the frame styles, so a value passed by the caller is overwritten
    // either way.
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_THICKFRAME))) exStyle |= WS_EX_WINDOWEDGE;
    else exStyle &= ~WS_EX_WINDOWEDGE;

    // Default placement for overlapped windows, cascading over the work area.
    if (!(style & (WS_CHILD | WS_POPUP))) {
        bool found = false;
        TMonitorConfig m = MonitorForRect({0, 0, 1, 1}, &found);
        // A default x also replaces y, whatever y holds. Each such window is placed 26 pixels
        // further right and down; 26 times 10 is 260, so the eleventh starts again at the corner
        // of the work area.
        if (x == CW_USEDEFAULT) {
            x = m.Work.Left + g_cascade.X;
            y = m.Work.Top + g_cascade.Y;
            g_cascade.X = (g_cascade.X + 26) % 260;
            g_cascade.Y = (g_cascade.Y + 26) % 260;
        }
        // A default width replaces the height too. A work area 1600 by 1000 gives a window of 1200
        // by 750.
        if (width == CW_USEDEFAULT) {
            width = m.Work.Width() * 3 / 4;
            height = m.Work.Height() * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    // From here on failure must pass through the destruction functions, which undo the class
    // count, the handle and the links made below.
    auto* w = new TWnd;
    w->Class = cls;
    cls->Windows++;
    w->Proc = cls->Proc;
    // The show bits are held back so that the window counts as hidden and normal while its
    // creation messages run. The local style keeps them for the CREATESTRUCT and for the
    // ShowWindow call at the end.
    w->SetStyle(style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
    w->ExStyle = exStyle;
    w->SetParent(parentWnd);
    w->Owner = ownerWnd;
    w->Instance = instance;
    w->Text = (windowName && !IS_INTRESOURCE(windowName)) ? windowName : "";
    // The menu argument has two meanings, as in Win32: for a child it carries the control id, and
    // for other windows a menu handle, which is stored only if IsMenu accepts it.
    w->Id = (style & WS_CHILD) ? static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(menu)) : 0;
    if (!(style & WS_CHILD) && IsMenu(menu)) w->Menu = menu;
    w->Extra.assign(static_cast<size_t>(cls->WndExtra), 0);
    w->SetRect(Bounds(x, y, width, height));
    w->SetClient({0, 0, width, height});
    w->Handle = NewHandle(w);
    HWND hwnd = w->Handle;
    // A new child goes to the end of the list, below its siblings, as the front is the top of the
    // order. SetParent inserts at the front instead.
    if (parentWnd) parentWnd->EditChildren().push_back(w);
    else LinkTopLevelInitial(w);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO mmi;
        GetMinMax(w, &mmi);
        if (!W(hwnd)) return nullptr;
        // The maximum is applied before the minimum, so the minimum wins when the two conflict.
        // The CREATESTRUCT is updated as well, so that handlers see the size really used.
        width = std::min<int>(width, mmi.ptMaxTrackSize.X);
        height = std::min<int>(height, mmi.ptMaxTrackSize.Y);
        width = std::max<int>(width, mmi.ptMinTrackSize.X);
        height = std::max<int>(height, mmi.ptMinTrackSize.Y);
        w->SetRect(Bounds(x, y, width, height));
        cs.cx = width;
        cs.cy = height;
    }
    if (!w->IsChild()) EnsureSurface(w);

    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refused WM_NCCREATE means WM_CREATE was never sent, so the window is removed without
        // WM_DESTROY and gets only WM_NCDESTROY. A -1 from WM_CREATE goes through the full
        // DestroyWindow instead.
        if (W(hwnd)) DestroyTree(hwnd);
        return nullptr;
    }
    if (!W(hwnd)) return nullptr;
    TRect client;
    CalcNonClient(w, w->Rect(), &client);
    if (!W(hwnd)) return nullptr;
    // The stored client area is relative to the window's own corner. A window at 100,50 whose
    // client area starts at 108,80 stores 8,30; WM_MOVE below adds the corner back.
    w->SetClient(client.Offset(-w->Rect().Left, -w->Rect().Top));
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!W(hwnd)) return nullptr;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(w->Client().Width()),
                                                          static_cast<WORD>(w->Client().Height())));
    if (!W(hwnd)) return nullptr;
    TPoint origin = w->Rect().TopLeft() + w->Client().TopLeft();
    SendMessage(hwnd, WM_MOVE, 0, PointToLParam(origin));
    if (!W(hwnd)) return nullptr;
    SendParentNotify(w, WM_CREATE);
    if (!W(hwnd)) return nullptr;
    if (style & WS_VISIBLE) {
        int cmd = SW_SHOW;
        // When both bits are set, maximise takes precedence over minimise.
        if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, cmd);
    }
    return W(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Takes the window down in stages: notify the parents, hide, destroy owned windows, send
// WM_DESTROY through the tree, then WM_NCDESTROY and release. The repeated lookups are needed
// because each stage can run handlers that finish the job early, which counts as success. FALSE
// means the handle was dead or destruction was already under way.
BOOL DestroyWindow(HWND hwnd) {
    TWnd* w = W(hwnd);
    if (!w || w->Destroying) return FALSE;
    TState& s = S();
    w->Destroying = true; // handlers of the messages below may call DestroyWindow again
    if (w->IsChild()) SendParentNotify(w, WM_DESTROY);
    if (!(w = W(hwnd))) return TRUE;
    if (w->Visible()) {
        if (w->IsChild()) ShowWindow(hwnd, SW_HIDE);
        else SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
    }
    if (!(w = W(hwnd))) return TRUE;
    if (!w->IsChild()) {
        // Owned windows go first, while their owner still exists. Their handles are copied because
        // every destruction changes TopLevels, and the recursion deals with windows that those own
        // in turn.
        std::vector<HWND> owned;
        for (TWnd* t : s.TopLevels)
            if (t->Owner == w) owned.push_back(t->Handle);
        for (HWND o : owned) DestroyWindow(o);
        if (!(w = W(hwnd))) return TRUE;
        if (s.Active == hwnd) DeactivateFor(w);
    }
    if (!(w = W(hwnd))) return TRUE;
    SendDestroy(hwnd);
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return W(hwnd) != nullptr; }

// One count for all windows: the visible areas kept for device contexts are
// made again on the same count, so nothing a window's clip follows escapes it.
uint64_t WindowLayoutGeneration(HWND hwnd) { return W(hwnd) ? S().LayoutGeneration : 0; }

BOOL IsWindowVisible(HWND hwnd) {
    TWnd* w = W(hwnd);
    return w && ReallyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
    TWnd* w = W(hwnd);
    return w && !(w->Style() & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    TWnd* w = W(hwnd);
    return w && w->Minimized;
}

BOOL IsZoomed(HWND hwnd) {
    TWnd* w = W(hwnd);
    return w && w->Maximized;
}

// Looks at ancestors at any depth but not at the window itself, so a window is not its own child.
// Owner links are not followed.
BOOL IsChild(HWND parent, HWND hwnd) {
    TWnd* p = W(parent);
    TWnd* w = W(hwnd);
    if (!p || !w) return FALSE;
    while (w->IsChild()) {
        w = w->Parent();
        if (w == p) return TRUE;
    }
    return FALSE;
}

// The owner is reported as the parent only for a popup. An overlapped window with an owner gives
// null here, though GetWindow with GW_OWNER still finds it.
HWND GetParent(HWND hwnd) {
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    if (w->IsChild()) return w->Parent()->Handle;
    if ((w->Style() & WS_POPUP) && w->Owner) return w->Owner->Handle;
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    switch (flags) {
        case GA_PARENT: return w->IsChild() ? w->Parent()->Handle : GetDesktopWindow();
        case GA_ROOT: return w->TopLevel()->Handle;
        // Climbs to the top-level window first and then follows owners to the end of the chain.
        // This relies on the owner links having no loop.
        case GA_ROOTOWNER: {
            TWnd* t = w->TopLevel();
            while (t->Owner) t = t->Owner;
            return t->Handle;
        }
        default: return nullptr;
    }
}

// No window stands for the desktop. GetAncestor with GA_PARENT therefore gives null for a
// top-level window, the same as for a dead handle.
HWND GetDesktopWindow() { return nullptr; }

// Returns the former parent. Null is also the successful result for a window that was top-level,
// so it does not by itself mean failure.
HWND SetParent(HWND hwnd, HWND newParent) {
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    TWnd* p = newParent ? W(newParent) : nullptr;
    if (newParent && !p) return nullptr;
    // Climbs from the new parent to its root. If the window itself is met, it would end up inside
    // its own subtree, and loops such as the one in IsChild would never end. Passing the window as
    // its own parent is caught at the first step.
    for (TWnd* a = p; a; a = a->IsChild() ? a->Parent() : nullptr)
        if (a == w) return nullptr; // would make a cycle
    HWND old = w->IsChild() ? w->Parent()->Handle : nullptr;
    bool wasVisible = w->Visible();
    // The window is hidden during the move and shown again afterwards without activation. Hiding
    // can run handlers, hence the new lookup.
    if (wasVisible) ShowWindow(hwnd, SW_HIDE);
    if (!(w = W(hwnd))) return old;
    ReleaseDCsOf(w);
    UnlinkZ(w);
    w->SetParent(p);
    if (p) {
        w->SetStyle(w->Style() | WS_CHILD);
        w->Owner = nullptr;
        auto& kids = p->EditChildren();
        kids.insert(kids.begin(), w);
        // A child gives up its own pixel buffer; a window that becomes top-level gets a surface
        // from EnsureSurface.
        w->Pixels.reset();
    } else {
        LinkTopLevelInitial(w);
        EnsureSurface(w);
    }
    if (wasVisible) ShowWindow(hwnd, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    // These requests do not depend on the window's place among its siblings, so they are answered
    // before the list is searched.
    if (cmd == GW_CHILD) return w->Children().empty() ? nullptr : w->Children().front()->Handle;
    if (cmd == GW_OWNER) return (!w->IsChild() && w->Owner) ? w->Owner->Handle : nullptr;
    if (cmd == GW_ENABLEDPOPUP) return nullptr;
    auto& list = SiblingList(w);
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end()) return nullptr;
    switch (cmd) {
        case GW_HWNDFIRST: return list.front()->Handle;
        case GW_HWNDLAST: return list.back()->Handle;
        // Lists run from the top of the order to the bottom, so next means the window below and
        // previous the one above. At either end the result is null.
        case GW_HWNDNEXT: return (it + 1 == list.end()) ? nullptr : (*(it + 1))->Handle;
        case GW_HWNDPREV: return it == list.begin() ? nullptr : (*(it - 1))->Handle;
        default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) return S().TopLevels.empty() ? nullptr : S().TopLevels.front()->Handle;
    return GetWindow(hwnd, GW_CHILD);
}

// Searches from the top down and returns the first match. A null argument matches anything, so two
// nulls give the topmost window. Class names ignore ASCII case, while the text must match exactly
// and is read from the window directly, without WM_GETTEXT.
HWND FindWindow(const char* className, const char* windowName) {
    for (TWnd* t : S().TopLevels) {
        if (className && Lower(className) != Lower(t->Class->Name.c_str())) continue;
        if (windowName && t->Text != windowName) continue;
        return t->Handle;
    }
    return nullptr;
}

HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName) {
    if (!parent) {
        // The search begins after childAfter, so passing the previous result back in walks through
        // all matches. If childAfter is not in the top-level list, started never becomes true and
        // the result is null.
        bool started = childAfter == nullptr;
        for (TWnd* t : S().TopLevels) {
            if (!started) {
                started = t->Handle == childAfter;
                continue;
            }
            if (className && Lower(className) != Lower(t->Class->Name.c_str())) continue;
            if (windowName && t->Text != windowName) continue;
            return t->Handle;
        }
        return nullptr;
    }
    TWnd* w = W(parent);
    if (!w) return nullptr;
    if (childAfter && (!W(childAfter) || W(childAfter)->Parent() != w)) return nullptr;
    bool started = childAfter == nullptr;
    for (TWnd* c : w->Children()) {
        if (!started) {
            started = c->Handle == childAfter;
            continue;
        }
        if (className && Lower(className) != Lower(c->Class->Name.c_str())) continue;
        if (windowName && c->Text != windowName) continue;
        return c->Handle;
    }
    return nullptr;
}

// Visits each child before its own descendants. The callback may destroy windows, so it works on
// copied handles and checks each one both before the call and before going deeper. A FALSE from
// the callback is passed up through every level and ends the whole walk.
static BOOL EnumChildrenOf(TWnd* w, const std::function<BOOL(HWND)>& callback) {
    std::vector<HWND> kids;
    for (TWnd* c : w->Children()) kids.push_back(c->Handle);
    for (HWND k : kids) {
        if (!W(k)) continue;
        if (!callback(k)) return FALSE;
        if (TWnd* c = W(k))
            if (!EnumChildrenOf(c, callback)) return FALSE;
    }
    return TRUE;
}

// TRUE means the walk took place, even if the callback cut it short. FALSE is returned only for a
// dead parent or an empty callback.
BOOL EnumChildWindows(HWND parent, const std::function<BOOL(HWND)>& callback) {
    TWnd* w = W(parent);
    if (!w || !callback) return FALSE;
    EnumChildrenOf(w, callback);
    return TRUE;
}

BOOL EnumWindows(const std::function<BOOL(HWND)>& callback) {
    if (!callback) return FALSE;
    std::vector<HWND> tops;
    for (TWnd* t : S().TopLevels) tops.push_back(t->Handle);
    for (HWND h : tops)
        if (W(h) && !callback(h)) break;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Window longs

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->Proc);
        // Passing through LONG extends the sign. WS_POPUP, 0x80000000, thus comes back as a
        // negative number on a 64-bit build, and casting it to DWORD restores the bits.
        case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->Style()));
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->ExStyle));
        case GWLP_USERDATA: return w->UserData;
        case GWLP_ID: return w->Id;
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->Instance);
        case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
        default:
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->Extra.size()) {
                LONG_PTR v;
                std::memcpy(&v, w->Extra.data() + index, sizeof v);
                return v;
            }
            return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
        case GWLP_WNDPROC: w->Proc = reinterpret_cast<WNDPROC>(value); break;
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            STYLESTRUCT ss;
            ss.styleOld = static_cast<DWORD>(old);
            ss.styleNew = static_cast<DWORD>(value);
            // The handler receives a pointer to the structure and may change styleNew, so the
            // value is read from there afterwards and not from the argument.
            SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
            if (!(w = W(hwnd))) return old;
            if (index == GWL_STYLE) {
                w->SetStyle(ss.styleNew);
            } else {
                DWORD was = w->ExStyle;
                w->ExStyle = ss.styleNew;
                if ((was & WS_EX_LAYERED) && !(w->ExStyle & WS_EX_LAYERED)) {
                    // A window faded by its attributes painted itself all the
                    // while and shows what it holds; one whose picture was
                    // given whole never painted, so what it holds is stale.
                    const bool wasUlw = w->UlwUsed;
                    w->LwaFlags = 0;
                    w->Alpha = 255;
                    w->UlwUsed = w->PerPixel = false;
                    if (wasUlw) InvalidateImpl(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                }
                // The exclusive or is nonzero only if the caller tried to change this bit. Setting
                // it here would mark the window as topmost without moving it in the window order.
                if ((was ^ w->ExStyle) & WS_EX_TOPMOST) {
                    // The topmost bit is owned by SetWindowPos; keep it as it was.
                    w->ExStyle = (w->ExStyle & ~WS_EX_TOPMOST) | (was & WS_EX_TOPMOST);
                }
            }
            Damage();
            SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
            break;
        }
        case GWLP_USERDATA: w->UserData = value; break;
        case GWLP_ID: w->Id = value; break;
        case GWLP_HINSTANCE: w->Instance = reinterpret_cast<HINSTANCE>(value); break;
        case GWLP_HWNDPARENT:
            if (!w->IsChild()) {
                TWnd* o = W(reinterpret_cast<HWND>(value));
                // For a top-level window this index sets the owner, not a parent; for a child it
                // does nothing. A dead or null handle clears the owner. A window cannot own
                // itself, because the owner loop in GetAncestor would then never end.
                w->Owner = o ? o->TopLevel() : nullptr;
                if (w->Owner == w) w->Owner = nullptr;
            }
            break;
        default:
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->Extra.size()) {
                std::memcpy(w->Extra.data() + index, &value, sizeof value);
                break;
            }
            return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    if (index == GWLP_WNDPROC || index == GWLP_HWNDPARENT || index == GWLP_HINSTANCE)
        return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
    TWnd* w = W(hwnd);
    if (w && index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->Extra.size() &&
        static_cast<size_t>(index) + sizeof(LONG_PTR) > w->Extra.size()) {
        LONG old;
        std::memcpy(&old, w->Extra.data() + index, sizeof old);
        std::memcpy(w->Extra.data() + index, &value, sizeof value);
        return old;
    }
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

int GetDlgCtrlID(HWND hwnd) {
    TWnd* w = W(hwnd);
    return (w && w->IsChild()) ? static_cast<int>(w->Id) : 0;
}

// Searches direct children only and returns the first with this id, so with duplicates the one
// higher in the order wins.
HWND GetDlgItem(HWND parent, int id) {
    TWnd* p = W(parent);
    if (!p) return nullptr;
    for (TWnd* c : p->Children())
        if (c->Id == id) return c->Handle;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Text

BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!W(hwnd)) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
    if (!W(hwnd) || !buffer || maxCount <= 0) return 0;
    // Written before the message is sent, so a procedure that ignores WM_GETTEXT leaves a valid
    // empty string in the buffer.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!W(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

String GetWindowTextString(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    if (n <= 0) return String();
    // The extra byte is for the terminator. The string is then cut to the count actually copied,
    // which may be smaller than the length reported before.
    String r(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(hwnd, r.data(), n + 1);
    r.resize(static_cast<size_t>(std::max(0, got)));
    return r;
}

static String PropKey(const char* name) {
    // A name given as an atom becomes its decimal number after a hash sign, so atom 49152 is
    // stored under "#49152", the same key as that text. Callers rule out null beforehand.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return Lower(name);
}

BOOL SetProp(HWND hwnd, const char* name, HANDLE data) {
    TWnd* w = W(hwnd);
    if (!w || !name) return FALSE;
    w->Props[PropKey(name)] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, const char* name) {
    TWnd* w = W(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->Props.find(PropKey(name));
    return it == w->Props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
    TWnd* w = W(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->Props.find(PropKey(name));
    if (it == w->Props.end()) return nullptr;
    HANDLE h = it->second;
    w->Props.erase(it);
    return h;
}

BOOL IsWindowUnicode(HWND hwnd) { return W(hwnd) != nullptr; }

// Returns whether the window was disabled before, not whether the call succeeded. Messages are
// sent only on a real change, and the style bit is already updated when WM_ENABLE arrives.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->Style() & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->SetStyle(w->Style() & ~WS_DISABLED);
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Sent while the window is still enabled, so that it can end any drag or capture first.
        // The handler may destroy the window, hence the lookup.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = W(hwnd))) return FALSE;
        w->SetStyle(w->Style() | WS_DISABLED);
        HWND focus = S().Focus;
        // A disabled window must not keep the keyboard focus, and neither may any window inside
        // it.
        if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

} // namespace kx
