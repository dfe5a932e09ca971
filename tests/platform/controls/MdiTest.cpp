// Multiple-document forms: the frame's client window, documents created
// inside it, their activation, cycling and closing, through the class
// library and the client's messages.
#include "ControlsTestSupport.h"

namespace kx::test {
namespace {

class Mdi : public ControlsFixture {
protected:
    TForm* Frame = nullptr;

    void MakeFrame() {
        Frame = new TForm(Application());
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(0, 0, 640, 480);
        Frame->SetCaption("Main");
        Application()->SetMainForm(Frame);
        Frame->Show();
        PumpUntilIdle();
    }

    TForm* NewChild(const String& caption, TRect bounds) {
        auto* child = new TForm(Application());
        child->SetFormStyle(fsMDIChild);
        child->SetBoundsRect(bounds);
        child->SetCaption(caption);
        child->Show();
        PumpUntilIdle();
        return child;
    }

    std::vector<TForm*> Children() const {
        std::vector<TForm*> out;
        for (Integer i = 0; i < Frame->MDIChildCount(); ++i) out.push_back(Frame->MDIChildren(i));
        return out;
    }
};

TEST_F(Mdi, DocumentsLiveInTheFramesClientFrontToBackAndTheNewestIsActive) {
    MakeFrame();
    HWND client = Frame->ClientHandle();
    ASSERT_TRUE(IsWindow(client));
    EXPECT_EQ(GetClassNameString(client), "MDICLIENT");
    EXPECT_EQ(GetParent(client), Frame->Handle());
    RECT fc, cc;
    GetClientRect(Frame->Handle(), &fc);
    GetClientRect(client, &cc);
    EXPECT_EQ(cc.Right, fc.Right - 4); // the client edge
    EXPECT_EQ(cc.Bottom, fc.Bottom - 4);

    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TForm* c = NewChild("C", Bounds(70, 70, 200, 150));
    for (TForm* f : {a, b, c}) {
        EXPECT_EQ(GetParent(f->Handle()), client);
        EXPECT_TRUE(GetWindowLong(f->Handle(), GWL_STYLE) & WS_CHILD);
        EXPECT_TRUE(GetWindowLong(f->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
    }
    EXPECT_EQ(GetDlgCtrlID(a->Handle()), 0xFF00);
    EXPECT_EQ(GetDlgCtrlID(c->Handle()), 0xFF02);
    EXPECT_EQ(Children(), (std::vector<TForm*>{c, b, a}));
    EXPECT_EQ(Frame->ActiveMDIChild(), c);
    EXPECT_TRUE(c->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(GetFocus(), c->Handle());
    EXPECT_EQ(Screen()->ActiveForm(), c);
    RECT wr;
    GetWindowRect(a->Handle(), &wr);
    POINT origin{0, 0};
    ClientToScreen(client, &origin);
    EXPECT_EQ(wr.Left, origin.X + 10);
    EXPECT_EQ(wr.Top, origin.Y + 10);
    BOOL maximized = TRUE;
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized))),
              c->Handle());
    EXPECT_FALSE(maximized);
    EXPECT_THROW(Frame->MDIChildren(3), EListError);
}

TEST_F(Mdi, ActivationDeactivatesTheOldDocumentFirstAndMovesTheFocus) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TMessageRecorder rec;
    rec.Attach(a->Handle(), "A");
    rec.Attach(b->Handle(), "B");
    rec.Only({WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    SendMessage(Frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle()), 0);
    std::vector<std::pair<HWND, UINT>> got;
    for (auto& m : rec.Messages()) got.emplace_back(m.Hwnd, m.Msg);
    std::vector<std::pair<HWND, UINT>> want{{b->Handle(), WM_NCACTIVATE}, {b->Handle(), WM_MDIACTIVATE},
                                            {a->Handle(), WM_NCACTIVATE}, {b->Handle(), WM_KILLFOCUS},
                                            {a->Handle(), WM_SETFOCUS},   {a->Handle(), WM_MDIACTIVATE}};
    EXPECT_EQ(got, want) << rec.Dump();
    auto mdi = rec.Of(WM_MDIACTIVATE);
    ASSERT_EQ(mdi.size(), 2u);
    for (auto& m : mdi) { // wParam: the document losing, lParam: the one gaining
        EXPECT_EQ(reinterpret_cast<HWND>(m.WParam), b->Handle());
        EXPECT_EQ(reinterpret_cast<HWND>(m.LParam), a->Handle());
    }
    EXPECT_EQ(rec.Of(WM_NCACTIVATE)[0].WParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(rec.Of(WM_NCACTIVATE)[1].WParam, static_cast<WPARAM>(TRUE));
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(Children(), (std::vector<TForm*>{a, b}));
}

TEST_F(Mdi, TheFramesActivationReachesTheActiveDocumentsCaption) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TForm* other = NewForm(Bounds(700, 100, 100, 100));
    other->Show();
    PumpUntilIdle();
    ASSERT_EQ(GetActiveWindow(), other->Handle());
    TMessageRecorder rec;
    rec.Attach(a->Handle(), "A");
    rec.Attach(b->Handle(), "B");
    rec.Only({WM_NCACTIVATE, WM_SETFOCUS});
    Click(300, 5); // the frame's caption
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), Frame->Handle());
    ASSERT_EQ(rec.To(a->Handle()).size(), 0u) << rec.Dump();
    auto toB = rec.To(b->Handle());
    ASSERT_EQ(toB.size(), 2u) << rec.Dump();
    EXPECT_EQ(toB[0].Msg, WM_NCACTIVATE);
    EXPECT_EQ(toB[0].WParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(toB[1].Msg, WM_SETFOCUS);
}

TEST_F(Mdi, NextSendsTheActiveDocumentBackAndPreviousBringsTheRearmostForward) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TForm* c = NewChild("C", Bounds(70, 70, 200, 150));
    using V = std::vector<TForm*>;
    Frame->Next();
    EXPECT_EQ(Children(), (V{b, a, c}));
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
    Frame->Next();
    EXPECT_EQ(Children(), (V{a, c, b}));
    Frame->Next();
    EXPECT_EQ(Children(), (V{c, b, a}));
    EXPECT_EQ(Frame->ActiveMDIChild(), c);
    Frame->Previous();
    EXPECT_EQ(Children(), (V{a, c, b}));
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_TRUE(a->Active());
    EXPECT_EQ(GetFocus(), a->Handle());
    // A disabled document is passed over.
    c->SetEnabled(false);
    Frame->Next();
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
}

TEST_F(Mdi, APressOnABackDocumentActivatesIt) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(300, 10, 200, 150));
    RECT r;
    GetWindowRect(a->Handle(), &r);
    Click(r.Left + 50, r.Top + 80);
    PumpUntilIdle();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(GetFocus(), a->Handle());
}

TEST_F(Mdi, ClosingMinimisesUnlessFreedAndFreeingActivatesTheNextDocument) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TForm* c = NewChild("C", Bounds(70, 70, 200, 150));
    c->Close();
    PumpUntilIdle();
    EXPECT_TRUE(IsIconic(c->Handle()));
    EXPECT_EQ(Frame->MDIChildCount(), 3);

    b->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    SendMessage(Frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b->Handle()), 0);
    HWND bh = b->Handle();
    TMessageRecorder rec(bh, "B");
    rec.Only({WM_NCACTIVATE, WM_MDIACTIVATE, WM_DESTROY});
    SendMessage(bh, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpUntilIdle(); // the form is released from the queue
    EXPECT_FALSE(IsWindow(bh));
    EXPECT_EQ(rec.Ids(), (std::vector<UINT>{WM_NCACTIVATE, WM_MDIACTIVATE, WM_DESTROY})) << rec.Dump();
    EXPECT_EQ(Frame->MDIChildCount(), 2);
    TForm* active = Frame->ActiveMDIChild();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->Active());
    EXPECT_EQ(GetDlgCtrlID(a->Handle()), 0xFF00); // ids close up
    EXPECT_EQ(GetDlgCtrlID(c->Handle()), 0xFF01);

    delete a;
    delete c;
    EXPECT_EQ(Frame->MDIChildCount(), 0);
    EXPECT_EQ(Frame->ActiveMDIChild(), nullptr);
    EXPECT_EQ(SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE, 0, 0), 0);
}

TEST_F(Mdi, ADocumentCannotBeHiddenNorMadeWithoutAFrame) {
    auto* orphan = new TForm(Application());
    Application()->SetMainForm(orphan);
    auto* child = new TForm(Application());
    child->SetFormStyle(fsMDIChild);
    EXPECT_THROW(child->Show(), EInvalidOperation);
    delete child;
    delete orphan;
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    EXPECT_THROW(a->Hide(), EInvalidOperation);
    EXPECT_TRUE(IsWindowVisible(a->Handle()));
}

TEST_F(Mdi, TheRawClientCreatesStaggeredDocumentsAndChecksItsHandles) {
    MakeFrame();
    HWND client = Frame->ClientHandle();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefMDIChildProc;
    wc.lpszClassName = "RawDoc";
    ASSERT_TRUE(RegisterClass(&wc));
    MDICREATESTRUCT mcs;
    mcs.szClass = "RawDoc";
    mcs.szTitle = "one";
    mcs.style = WS_CAPTION | WS_THICKFRAME | WS_VISIBLE; // the frame's client takes styles as given
    auto first = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    auto second = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_TRUE(IsWindow(first) && IsWindow(second));
    RECT r1, r2;
    GetWindowRect(first, &r1);
    GetWindowRect(second, &r2);
    int spacing = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
    EXPECT_EQ(r2.Left - r1.Left, spacing);
    EXPECT_EQ(r2.Top - r1.Top, spacing);
    EXPECT_EQ(r1.Width(), r2.Width());
    EXPECT_EQ(MDIChildWindows(client), (std::vector<HWND>{second, first}));
    // Stale and foreign handles are refused.
    EXPECT_EQ(SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Frame->Handle()), 0), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), second);
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(second), 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), first);
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(second), 0);
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(Frame->Handle()), 0);
    EXPECT_TRUE(IsWindow(Frame->Handle()));
    SendMessage(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(MDIChildWindows(client).empty());
}

} // namespace
} // namespace kx::test
