// Chained subclassing of a window's procedure: links put in front of the
// procedure in place and taken out in any order without cutting the chain.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ControlsTestSupport.h"

namespace kx::test {
namespace {

TLog* gOwnLog = nullptr;

LRESULT OwnProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER && gOwnLog) gOwnLog->push_back("own");
    if (msg == WM_USER) return 7;
    return DefWindowProc(h, msg, w, l);
}

// A link of the system's subclass calls; its data is the log.
LRESULT SystemLink(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
    if (msg == WM_USER) reinterpret_cast<TLog*>(ref)->push_back("system");
    return DefSubclassProc(h, msg, w, l);
}

class WindowSubclass : public ControlsFixture {
protected:
    HWND Wnd = nullptr;
    TLog Log;
    void SetUp() override {
        ControlsFixture::SetUp();
        gOwnLog = &Log;
        WNDCLASS wc;
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "SubclassProbe";
        RegisterClass(&wc);
        Wnd = CreateWindowEx(0, "SubclassProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandle(nullptr), nullptr);
    }
    void TearDown() override {
        if (IsWindow(Wnd)) DestroyWindow(Wnd);
        gOwnLog = nullptr;
        ControlsFixture::TearDown();
    }
    // A link that logs its name and hands on, adding one to the result.
    void Hook(TWindowSubclass& link, const char* name) {
        link.Install(Wnd, [this, &link, name](TMessage& m) {
            if (m.Msg == WM_USER) Log.push_back(name);
            link.CallPrevious(m);
            if (m.Msg == WM_USER) ++m.Result;
        });
    }
    TLog Send() {
        Log.clear();
        LRESULT r = SendMessage(Wnd, WM_USER, 0, 0);
        Log.push_back(std::to_string(r));
        return Log;
    }
};

// Two links on one window, taken out in either order: each removal leaves
// the other link and the window's own procedure working.
TEST_F(WindowSubclass, LinksComeOutInEitherOrderWithoutCuttingTheChain) {
    ASSERT_TRUE(IsWindow(Wnd));
    const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Wnd, GWLP_WNDPROC));
    for (bool firstOutFirst : {true, false}) {
        SCOPED_TRACE(firstOutFirst ? "first removed first" : "last removed first");
        TWindowSubclass first, second;
        Hook(first, "first");
        Hook(second, "second");
        EXPECT_FALSE(first.IsCurrent());
        EXPECT_TRUE(second.IsCurrent());
        EXPECT_EQ(first.Previous(), own);
        EXPECT_EQ(Send(), (TLog{"second", "first", "own", "9"}));
        if (firstOutFirst) {
            first.Remove(); // out from behind the second
            EXPECT_TRUE(second.IsCurrent());
            EXPECT_EQ(Send(), (TLog{"second", "own", "8"}));
            second.Remove();
        } else {
            second.Remove(); // the first link runs first again
            EXPECT_TRUE(first.IsCurrent());
            EXPECT_EQ(Send(), (TLog{"first", "own", "8"}));
            first.Remove();
        }
        // The last link gone, the window has its own procedure back.
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(Wnd, GWLP_WNDPROC)), own);
        EXPECT_EQ(Send(), (TLog{"own", "7"}));
        EXPECT_FALSE(first.Installed());
    }
}

// The object's links and the system's subclass calls make one chain: the
// newest runs first, whichever made it, and either comes out first.
TEST_F(WindowSubclass, ObjectLinksAndSystemLinksShareOneChain) {
    TWindowSubclass object;
    Hook(object, "object");
    ASSERT_TRUE(SetWindowSubclass(Wnd, &SystemLink, 1, reinterpret_cast<DWORD_PTR>(&Log)));
    EXPECT_FALSE(object.IsCurrent());
    EXPECT_EQ(Send(), (TLog{"system", "object", "own", "8"}));
    object.Remove();
    EXPECT_EQ(Send(), (TLog{"system", "own", "7"}));
    Hook(object, "object");
    EXPECT_TRUE(object.IsCurrent());
    EXPECT_EQ(Send(), (TLog{"object", "system", "own", "8"}));
    ASSERT_TRUE(RemoveWindowSubclass(Wnd, &SystemLink, 1));
    EXPECT_TRUE(object.IsCurrent());
    EXPECT_EQ(Send(), (TLog{"object", "own", "8"}));
}

// A link may take itself out while it handles a message, and a window
// destroyed under its links leaves them harmless.
TEST_F(WindowSubclass, ALinkRemovesItselfMidMessageAndOutlivesItsWindow) {
    TWindowSubclass link;
    link.Install(Wnd, [&](TMessage& m) {
        if (m.Msg == WM_USER) {
            Log.push_back("once");
            link.Remove();
        }
        if (m.Msg == WM_USER) m.Result = 1;
        else m.Result = DefWindowProc(Wnd, m.Msg, m.WParam, m.LParam);
    });
    EXPECT_EQ(Send(), (TLog{"once", "1"}));
    EXPECT_FALSE(link.Installed());
    EXPECT_EQ(Send(), (TLog{"own", "7"}));

    auto later = std::make_unique<TWindowSubclass>();
    Hook(*later, "later");
    DestroyWindow(Wnd);
    EXPECT_FALSE(later->IsCurrent());
    later.reset(); // nothing left to put back
    // A link on a stale handle does not install.
    TWindowSubclass stale;
    stale.Install(Wnd, [](TMessage&) {});
    EXPECT_FALSE(stale.Installed());
}

// A windowed control answering WM_USER with its own number.
class TAnswering : public TWinControl {
public:
    TAnswering(TComponent* AOwner, TLog* Log, std::string Name, LRESULT Answer)
        : TWinControl(AOwner), FLog(Log), FName(std::move(Name)), FAnswer(Answer) {}

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg != WM_USER) return TWinControl::WndProc(Message);
        FLog->push_back(FName);
        Message.Result = FAnswer;
    }

private:
    TLog* FLog;
    std::string FName;
    LRESULT FAnswer;
};

// A control's SendToWindow reaches and answers as SendMessage to its window
// does, whatever stands in front of WndProc, and again once it is gone.
TEST_F(WindowSubclass, SendToWindowGoesTheWaySendMessageGoes) {
    TForm* form = NewForm(Rect(0, 0, 100, 100));
    auto* c = new TAnswering(form, &Log, "own", 5);
    auto* other = new TAnswering(form, &Log, "other", 9);
    for (TWinControl* w : {static_cast<TWinControl*>(c), static_cast<TWinControl*>(other)}) {
        w->SetBounds(0, 0, 10, 10);
        w->SetParent(form);
        w->HandleNeeded();
    }
    TWindowSubclass link;
    TWindowProcHook hook;
    const TWndMethod own = c->WindowProc;
    struct TCase {
        const char* What;
        std::function<void()> Set;
        TLog Want;
    };
    const TCase cases[] = {
        {"nothing in front", [] {}, {"own", "5"}},
        {"a subclass of the window",
         [&] {
             link.Install(c->WindowHandle(), [&](TMessage& m) {
                 if (m.Msg == WM_USER) Log.push_back("subclass");
                 link.CallPrevious(m);
                 if (m.Msg == WM_USER) m.Result += 100;
             });
         },
         {"subclass", "own", "105"}},
        {"the subclass taken out", [&] { link.Remove(); }, {"own", "5"}},
        {"a hooked WindowProc",
         [&] {
             hook.Install(c, [&](TMessage& m) {
                 if (m.Msg == WM_USER) Log.push_back("hook");
                 hook.CallPrevious(m);
             });
         },
         {"hook", "own", "5"}},
        {"the hook taken out", [&] { hook.Remove(); }, {"own", "5"}},
        {"another control's WindowProc", [&] { c->WindowProc = other->WindowProc; }, {"other", "9"}},
        {"its own again", [&] { c->WindowProc = own; }, {"own", "5"}},
        {"its window destroyed", [&] { DestroyWindow(c->WindowHandle()); }, {"0"}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.What);
        k.Set();
        const HWND h = c->WindowHandle();
        // The handlers log as the message passes, the answer comes after.
        Log.clear();
        Log.push_back(std::to_string(SendMessage(h, WM_USER, 0, 0)));
        EXPECT_EQ(Log, k.Want) << "SendMessage";
        Log.clear();
        Log.push_back(std::to_string(c->SendToWindow(WM_USER, 0, 0)));
        EXPECT_EQ(Log, k.Want) << "SendToWindow";
    }
}

// A windowed control that counts WM_USER and then runs what the test gives
// it, which may free it: it touches nothing of its own after that.
class TCounting : public TWinControl {
public:
    TCounting(TComponent* AOwner, std::map<std::string, int>* Heard, std::string Name)
        : TWinControl(AOwner), FHeard(Heard), FName(std::move(Name)) {}
    std::function<void()> OnHeard;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg != WM_USER) return TWinControl::WndProc(Message);
        ++(*FHeard)[FName];
        if (auto then = std::move(OnHeard)) then();
    }

private:
    std::map<std::string, int>* FHeard;
    std::string FName;
};

// The handlers of a walk over the windowed children may free, remove or add
// children, before, at or after the one being told: every child still there
// hears once, whichever goes, and none that went or came in the walk.
TEST_F(WindowSubclass, EachWindowedChildStillThereHearsOnceWhicheverAHandlerFrees) {
    using THeard = std::map<std::string, int>;
    THeard heard;
    struct TCase {
        const char* What;
        // What c's handler does, given the children by name.
        std::function<void(std::map<std::string, TCounting*>&, TForm*)> Act;
        THeard Want;
    };
    auto gone = [](std::map<std::string, TCounting*>& k, const char* n) {
        delete k[n];
        k.erase(n);
    };
    const TCase cases[] = {
        {"nothing", [](auto&, TForm*) {}, {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"the one before freed", [&](auto& k, TForm*) { gone(k, "b"); }, {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"the first freed", [&](auto& k, TForm*) { gone(k, "a"); }, {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"the current one freed", [&](auto& k, TForm*) { gone(k, "c"); }, {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"the next one freed", [&](auto& k, TForm*) { gone(k, "d"); }, {{"a", 1}, {"c", 1}, {"e", 1}}},
        {"the last one freed", [&](auto& k, TForm*) { gone(k, "e"); }, {{"a", 1}, {"c", 1}, {"d", 1}}},
        {"one before and one after freed",
         [&](auto& k, TForm*) {
             gone(k, "a");
             gone(k, "e");
         },
         {{"a", 1}, {"c", 1}, {"d", 1}}},
        {"a later one taken off the form", [](auto& k, TForm*) { k["d"]->SetParent(nullptr); },
         {{"a", 1}, {"c", 1}, {"e", 1}}},
        {"a later one's window destroyed", [](auto& k, TForm*) { DestroyWindow(k["d"]->WindowHandle()); },
         {{"a", 1}, {"c", 1}, {"e", 1}}},
        {"a child added", [&](auto& k, TForm* f) {
             auto* n = new TCounting(f, &heard, "new");
             n->SetBounds(0, 0, 5, 5);
             n->SetParent(f);
             n->HandleNeeded();
             k["new"] = n;
         },
         {{"a", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.What);
        TForm* form = NewForm(Rect(0, 0, 100, 100));
        heard.clear();
        std::map<std::string, TCounting*> kids;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            auto* w = new TCounting(form, &heard, n);
            w->SetBounds(0, 0, 10, 10);
            w->SetParent(form);
            w->HandleNeeded();
            kids[n] = w;
        }
        // b has no window: it is passed over, and c hears next.
        DestroyWindow(kids["b"]->WindowHandle());
        kids["c"]->OnHeard = [&] { t.Act(kids, form); };
        form->SendToWindowedChildren(WM_USER, 0, 0);
        EXPECT_EQ(heard, t.Want);
        // Afterwards the children left hear once each, the new one too.
        heard.clear();
        form->SendToWindowedChildren(WM_USER, 0, 0);
        THeard again;
        for (auto& [n, w] : kids)
            if (w->HandleAllocated()) again[n] = 1;
        EXPECT_EQ(heard, again);
        delete form;
    }
}

} // namespace
} // namespace kx::test
