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

    // A document's window rectangle in the client's coordinates.
    TRect InClient(TForm* f) const {
        RECT r;
        GetWindowRect(f->Handle(), &r);
        MapWindowRect(nullptr, Frame->ClientHandle(), &r);
        return r;
    }

    TRect ClientArea() const {
        RECT r;
        GetClientRect(Frame->ClientHandle(), &r);
        return r;
    }

    static int Spacing() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1; }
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

// Tiling: k = the integer square root of n documents per group, n / k
// groups, the last one taking the rest; vertically the groups are columns,
// horizontally rows. The front document takes the top-left place.
TEST_F(Mdi, TileLaysOneToSevenDocumentsOutInColumnsOrRows) {
    // Documents per group, first group first.
    const std::vector<std::vector<int>> groups{{1}, {1, 1}, {1, 1, 1}, {2, 2}, {2, 3}, {2, 2, 2}, {2, 2, 3}};
    for (TTileMode mode : {tbVertical, tbHorizontal}) {
        for (size_t n = 1; n <= 7; ++n) {
            SCOPED_TRACE(testing::Message() << "n=" << n << (mode == tbVertical ? " vertical" : " horizontal"));
            MakeFrame();
            for (size_t i = 0; i < n; ++i) NewChild(String(1, static_cast<char>('A' + i)), Bounds(5, 5, 150, 100));
            Frame->SetTileMode(mode);
            Frame->Tile();
            PumpUntilIdle();
            TRect area = ClientArea();
            std::vector<TForm*> docs = Children(); // front to back
            ASSERT_EQ(docs.size(), n);
            const std::vector<int>& g = groups[n - 1];
            int across = mode == tbVertical ? area.Width() : area.Height();
            int along = mode == tbVertical ? area.Height() : area.Width();
            int groupSize = across / static_cast<int>(g.size());
            size_t i = 0;
            for (size_t gi = 0; gi < g.size(); ++gi) {
                int item = along / g[gi];
                for (int j = 0; j < g[gi]; ++j, ++i) {
                    int gpos = static_cast<int>(gi) * groupSize, ipos = j * item;
                    TRect want = mode == tbVertical ? Bounds(gpos, ipos, groupSize, item) : Bounds(ipos, gpos, item, groupSize);
                    EXPECT_EQ(InClient(docs[i]), want) << "document " << i;
                }
            }
            EXPECT_EQ(Children(), docs); // the z-order stays
            delete Frame;
            Frame = nullptr;
        }
    }
}

TEST_F(Mdi, TileLeavesMinimisedDocumentsInTheirRowAndCanSkipDisabledOnes) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 150, 100));
    TForm* b = NewChild("B", Bounds(20, 20, 150, 100));
    TForm* c = NewChild("C", Bounds(30, 30, 150, 100));
    TForm* d = NewChild("D", Bounds(40, 40, 150, 100));
    d->SetWindowState(wsMinimized);
    PumpUntilIdle();
    TRect area = ClientArea();
    int iconH = GetSystemMetrics(SM_CYMINSPACING);
    EXPECT_EQ(InClient(d), Bounds(0, area.Height() - iconH, GetSystemMetrics(SM_CXMINIMIZED), GetSystemMetrics(SM_CYMINIMIZED)));
    b->SetEnabled(false);
    SendMessage(Frame->ClientHandle(), WM_MDITILE, MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 0);
    PumpUntilIdle();
    // c and a side by side above the minimised row; b and d stay where they were.
    int h = area.Height() - iconH;
    EXPECT_EQ(InClient(c), Bounds(0, 0, area.Width() / 2, h));
    EXPECT_EQ(InClient(a), Bounds(area.Width() / 2, 0, area.Width() / 2, h));
    EXPECT_EQ(InClient(b), Bounds(20, 20, 150, 100));
    EXPECT_TRUE(IsIconic(d->Handle()));
    EXPECT_EQ(InClient(d).Top, area.Height() - iconH);
    // Nothing to tile: the message fails.
    for (TForm* f : {a, c}) f->SetWindowState(wsMinimized);
    EXPECT_EQ(SendMessage(Frame->ClientHandle(), WM_MDITILE, MDITILE_SKIPDISABLED, 0), FALSE);
}

// Cascading: the rearmost document at the top left, each one in front one
// caption-and-frame step further, all in the size new documents get; a
// document of fixed size keeps it.
TEST_F(Mdi, CascadeStaggersOneToSevenDocumentsFromTheRearmost) {
    for (size_t n = 1; n <= 7; ++n) {
        SCOPED_TRACE(testing::Message() << "n=" << n);
        MakeFrame();
        for (size_t i = 0; i < n; ++i) NewChild(String(1, static_cast<char>('A' + i)), Bounds(300, 200, 150, 100));
        Frame->Cascade();
        PumpUntilIdle();
        TRect area = ClientArea();
        int spacing = Spacing();
        int stagger = area.Height() / (3 * spacing);
        std::vector<TForm*> docs = Children();
        for (size_t i = 0; i < n; ++i) {
            int step = static_cast<int>((n - 1 - i) % static_cast<size_t>(stagger + 1)) * spacing;
            EXPECT_EQ(InClient(docs[i]),
                      Bounds(step, step, area.Width() - stagger * spacing, area.Height() - stagger * spacing))
                << "document " << i;
        }
        EXPECT_EQ(Frame->ActiveMDIChild(), docs[0]);
        delete Frame;
        Frame = nullptr;
    }
    MakeFrame();
    TForm* fixed = NewChild("F", Bounds(300, 200, 150, 100));
    fixed->SetBorderStyle(bsSingle);
    NewChild("G", Bounds(300, 200, 150, 100));
    Frame->Cascade();
    EXPECT_EQ(InClient(fixed), Bounds(0, 0, 150, 100));
}

TEST_F(Mdi, MinimisedDocumentsLineUpAtTheBottomLeftAndArrangeIconsClosesTheGaps) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 150, 100));
    TForm* b = NewChild("B", Bounds(20, 20, 150, 100));
    TForm* c = NewChild("C", Bounds(30, 30, 150, 100));
    TRect area = ClientArea();
    int cx = GetSystemMetrics(SM_CXMINSPACING), cy = GetSystemMetrics(SM_CYMINSPACING);
    TSize icon{GetSystemMetrics(SM_CXMINIMIZED), GetSystemMetrics(SM_CYMINIMIZED)};
    c->SetWindowState(wsMinimized);
    PumpUntilIdle();
    // The activation goes on to a document that is not minimised.
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
    EXPECT_TRUE(b->Active());
    a->SetWindowState(wsMinimized);
    b->SetWindowState(wsMinimized);
    PumpUntilIdle();
    EXPECT_EQ(InClient(c), Bounds(0, area.Height() - cy, icon.cx, icon.cy));
    EXPECT_EQ(InClient(a), Bounds(cx, area.Height() - cy, icon.cx, icon.cy));
    EXPECT_EQ(InClient(b), Bounds(2 * cx, area.Height() - cy, icon.cx, icon.cy));
    c->SetWindowState(wsNormal);
    PumpUntilIdle();
    EXPECT_EQ(InClient(c), Bounds(30, 30, 150, 100));
    Frame->ArrangeIcons();
    // Front to back: the restored c is in front, then a and b in their order.
    std::vector<TForm*> icons;
    for (TForm* f : Children())
        if (IsIconic(f->Handle())) icons.push_back(f);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(InClient(icons[0]).TopLeft(), Point(0, area.Height() - cy));
    EXPECT_EQ(InClient(icons[1]).TopLeft(), Point(cx, area.Height() - cy));
}

TEST_F(Mdi, AMaximisedDocumentFillsTheClientAndItsCaptionJoinsTheFrames) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    b->SetWindowState(wsMaximized);
    PumpUntilIdle();
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Main - [B]");
    // Only the document's client area shows: frame and caption lie outside.
    RECT bc;
    GetClientRect(b->Handle(), &bc);
    TRect area = ClientArea();
    EXPECT_EQ(bc.Width(), area.Width());
    EXPECT_EQ(bc.Height(), area.Height());
    POINT origin{0, 0}, clientOrigin{0, 0};
    ClientToScreen(b->Handle(), &origin);
    ClientToScreen(Frame->ClientHandle(), &clientOrigin);
    EXPECT_EQ(origin, clientOrigin);
    // No sunken edge around a maximised document.
    EXPECT_FALSE(GetWindowLong(Frame->ClientHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    BOOL maximized = FALSE;
    SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    EXPECT_TRUE(maximized);

    // The caption follows renames on both sides and the activation.
    b->SetCaption("Report");
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Main - [Report]");
    Frame->SetCaption("Editor");
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Editor - [Report]");
    Frame->Next();
    PumpUntilIdle();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_TRUE(IsZoomed(a->Handle()));
    EXPECT_FALSE(IsZoomed(b->Handle()));
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Editor - [A]");

    // Freeing the maximised document hands the state on; restoring ends it.
    a->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    a->Close();
    PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(b->Handle()));
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Editor - [Report]");
    SendMessage(b->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpUntilIdle();
    EXPECT_FALSE(IsZoomed(b->Handle()));
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Editor");
    EXPECT_EQ(InClient(b), Bounds(40, 40, 200, 150));
    EXPECT_TRUE(GetWindowLong(Frame->ClientHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(Mdi, TheMaximiseButtonOfADocumentMaximisesAndActivatesIt) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(250, 10, 200, 150));
    ASSERT_EQ(Frame->ActiveMDIChild(), b);
    RECT r;
    GetWindowRect(a->Handle(), &r);
    // The maximise button: second from the right edge of the caption.
    int size = GetSystemMetrics(SM_CXSIZE);
    POINT p{r.Right - 4 - 2 * size + size / 2, r.Top + 4 + GetSystemMetrics(SM_CYCAPTION) / 2};
    ASSERT_EQ(SendMessage(a->Handle(), WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y)), HTMAXBUTTON);
    Click(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(a->Handle()));
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Main - [A]");
}

// Ctrl+F6 and Ctrl+F4 come through the application's message handling to
// the active document as its window-menu commands.
TEST_F(Mdi, CtrlF6CyclesAndCtrlF4ClosesTheActiveDocument) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TForm* c = NewChild("C", Bounds(70, 70, 200, 150));
    TMessageRecorder rec;
    for (TForm* f : {a, b, c}) rec.Attach(f->Handle(), f->Caption());
    rec.Only({WM_SYSCOMMAND, WM_KEYDOWN});
    KeyDown(VK_CONTROL);
    KeyDown(VK_F6);
    KeyUp(VK_F6);
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
    KeyDown(VK_F6);
    KeyUp(VK_F6);
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    KeyDown(VK_SHIFT);
    KeyDown(VK_F6);
    KeyUp(VK_F6);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(Frame->ActiveMDIChild(), b); // the rearmost comes forward
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(GetFocus(), b->Handle());
    ASSERT_EQ(rec.Count(WM_SYSCOMMAND), 3u) << rec.Dump();
    EXPECT_EQ(rec.Of(WM_SYSCOMMAND)[0].WParam, SC_NEXTWINDOW);
    EXPECT_EQ(rec.Of(WM_SYSCOMMAND)[2].WParam, SC_PREVWINDOW);
    for (auto& m : rec.Of(WM_KEYDOWN)) // the keys are taken before the documents see them
        EXPECT_TRUE(m.WParam == VK_CONTROL || m.WParam == VK_SHIFT) << rec.Dump();
    KeyDown(VK_F4);
    KeyUp(VK_F4);
    KeyUp(VK_CONTROL);
    EXPECT_TRUE(IsIconic(b->Handle())); // closing a document minimises it
    EXPECT_EQ(rec.Of(WM_SYSCOMMAND).back().WParam, SC_CLOSE);
    // Without Ctrl, F6 is an ordinary key of the document.
    rec.Clear();
    KeyDown(VK_F6);
    KeyUp(VK_F6);
    EXPECT_EQ(rec.Count(WM_SYSCOMMAND), 0u);
    EXPECT_EQ(rec.Count(WM_KEYDOWN), 1u);
}

TEST_F(Mdi, TheClientsScrollBarsComeWhenDocumentsLieOutsideAndScrollThem) {
    MakeFrame();
    HWND client = Frame->ClientHandle();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    auto style = [&] { return static_cast<DWORD>(GetWindowLong(client, GWL_STYLE)); };
    EXPECT_FALSE(style() & (WS_HSCROLL | WS_VSCROLL));
    TRect area = ClientArea();
    b->SetLeft(area.Width() - 50); // 150 pixels past the right edge
    PumpUntilIdle();
    EXPECT_TRUE(style() & WS_HSCROLL);
    EXPECT_FALSE(style() & WS_VSCROLL);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(client, SB_HORZ, &si));
    area = ClientArea(); // the bar took its height
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, area.Width() + 150 - 1);
    EXPECT_EQ(si.nPage, static_cast<UINT>(area.Width()));
    EXPECT_EQ(si.nPos, 0);

    // A click on the bar's right arrow moves the documents one step left.
    RECT cr;
    GetWindowRect(client, &cr);
    int edge = GetSystemMetrics(SM_CXEDGE);
    Click(cr.Right - edge - 5, cr.Bottom - edge - 5);
    PumpUntilIdle();
    int line = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(InClient(a).Left, 10 - line);
    EXPECT_EQ(InClient(b).Left, area.Width() - 50 - line);
    ASSERT_TRUE(GetScrollInfo(client, SB_HORZ, &si));
    EXPECT_EQ(si.nMin, std::min(0, 10 - line)); // a now starts left of the client
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(si.nMax, InClient(b).Right - 1);

    // A page to the right end, then the bar goes once everything is inside.
    SendMessage(client, WM_HSCROLL, SB_BOTTOM, 0);
    SendMessage(client, WM_HSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(InClient(b).Right, area.Width());
    ASSERT_TRUE(GetScrollInfo(client, SB_HORZ, &si));
    EXPECT_LT(si.nMin, 0); // a lies to the left now
    b->SetLeft(100);
    a->SetLeft(0);
    PumpUntilIdle();
    EXPECT_FALSE(style() & WS_HSCROLL);

    // Outside at the bottom: the vertical bar; maximised: none.
    a->SetTop(area.Height() - 20);
    PumpUntilIdle();
    EXPECT_TRUE(style() & WS_VSCROLL);
    b->SetWindowState(wsMaximized);
    PumpUntilIdle();
    EXPECT_FALSE(style() & (WS_HSCROLL | WS_VSCROLL));
}

TEST_F(Mdi, ACommandWithADocumentsIdActivatesItAndRestoresItFromMinimised) {
    MakeFrame();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    a->SetWindowState(wsMinimized);
    PumpUntilIdle();
    SendMessage(Frame->Handle(), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(a->Handle())), 0);
    PumpUntilIdle();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_FALSE(IsIconic(a->Handle()));
    EXPECT_EQ(InClient(a), Bounds(10, 10, 200, 150));
    SendMessage(Frame->Handle(), WM_COMMAND, 0xFF01, 0);
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
    SendMessage(Frame->Handle(), WM_COMMAND, 0xFF02, 0); // no such document
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
}

// The messages of a few windows as "label NAME", in the order they came.
std::vector<String> Named(const TMessageRecorder& rec, const std::vector<std::pair<HWND, String>>& labels) {
    std::vector<String> out;
    for (const TRecordedMessage& m : rec.Messages())
        for (auto& [h, label] : labels)
            if (h == m.Hwnd) out.push_back(label + " " + MessageName(m.Msg));
    return out;
}

// The life of two documents as the client's and the documents' procedures
// see it: each step's messages by name and window, in order.
TEST_F(Mdi, EachStepOfTwoDocumentsSendsItsMessagesInOrder) {
    MakeFrame();
    HWND client = Frame->ClientHandle();
    TMessageRecorder rec;
    rec.Attach(client, "client");
    rec.Only({WM_MDICREATE, WM_MDIDESTROY, WM_MDIACTIVATE, WM_MDIMAXIMIZE, WM_MDIRESTORE, WM_MDINEXT, WM_NCACTIVATE,
              WM_CREATE, WM_DESTROY, WM_SIZE, WM_CHILDACTIVATE, WM_CLOSE});
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    HWND ah = a->Handle();
    rec.Attach(ah, "A");
    // The document's own procedure is bound by the time it is created, so
    // its creation shows at the client only; showing the form activates it
    // once more through the client.
    EXPECT_EQ(Named(rec, {{client, "client"}}), (std::vector<String>{"client WM_MDICREATE", "client WM_MDIACTIVATE"}));
    rec.Clear();
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    HWND bh = b->Handle();
    rec.Attach(bh, "B");
    std::vector<std::pair<HWND, String>> labels{{client, "client"}, {ah, "A"}, {bh, "B"}};
    // Creating B deactivates A first.
    EXPECT_EQ(Named(rec, labels), (std::vector<String>{"client WM_MDICREATE", "A WM_NCACTIVATE", "A WM_MDIACTIVATE",
                                                        "client WM_MDIACTIVATE"}));

    struct TStep {
        const char* What;
        std::function<void()> Do;
        std::vector<String> Want;
    };
    const std::vector<TStep> steps{
        {"activate A",
         [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(ah), 0); },
         {"client WM_MDIACTIVATE", "B WM_NCACTIVATE", "B WM_MDIACTIVATE", "A WM_NCACTIVATE", "A WM_MDIACTIVATE"}},
        {"cycle to B",
         [&] { Frame->Next(); },
         {"client WM_MDINEXT", "A WM_NCACTIVATE", "A WM_MDIACTIVATE", "B WM_NCACTIVATE", "B WM_MDIACTIVATE"}},
        {"maximise B",
         [&] { SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(bh), 0); },
         {"client WM_MDIMAXIMIZE", "B WM_SIZE"}},
        {"restore B",
         [&] { SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(bh), 0); },
         {"client WM_MDIRESTORE", "B WM_SIZE"}},
        // The minimised active document hands the activation on.
        {"minimise B",
         [&] { b->SetWindowState(wsMinimized); },
         {"B WM_SIZE", "B WM_NCACTIVATE", "B WM_MDIACTIVATE", "A WM_NCACTIVATE", "A WM_MDIACTIVATE"}},
        {"destroy A",
         [&] { SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(ah), 0); },
         {"client WM_MDIDESTROY", "A WM_NCACTIVATE", "A WM_MDIACTIVATE", "B WM_NCACTIVATE", "B WM_MDIACTIVATE",
          "A WM_DESTROY"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        rec.Clear();
        step.Do();
        EXPECT_EQ(Named(rec, labels), step.Want) << rec.Dump();
    }
    EXPECT_FALSE(IsWindow(ah));
    EXPECT_EQ(Frame->ActiveMDIChild(), b);
    EXPECT_EQ(rec.Of(WM_SIZE).size(), 0u);
    // The sizes each state change reported.
    rec.Clear();
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(bh), 0);
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(bh), 0);
    std::vector<WPARAM> kinds;
    for (auto& m : rec.Of(WM_SIZE)) kinds.push_back(m.WParam);
    EXPECT_EQ(kinds, (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_RESTORED}));
}

// The window menu's documents' list: a separator after the menu's own
// items, "&1 Title" ... for the shown documents in the order of their ids,
// the active one checked; it follows activation, renames, hiding and
// closing, and moves with WM_MDISETMENU.
struct TMenuLine {
    String Text;
    UINT Id;
    bool Checked;
    bool operator==(const TMenuLine&) const = default;
};

std::vector<TMenuLine> MenuLines(HMENU menu) {
    std::vector<TMenuLine> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) out.push_back({"-", 0, false});
        else out.push_back({GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION), GetMenuItemID(menu, i),
                            (state & MF_CHECKED) != 0});
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const TMenuLine& l) {
    return os << "{" << l.Text << " " << std::hex << l.Id << std::dec << (l.Checked ? " checked" : "") << "}";
}

TEST_F(Mdi, TheWindowMenuListsTheShownDocumentsAndFollowsThem) {
    TMainMenu menu(Application());
    auto* window = new TMenuItem(&menu);
    window->SetCaption("&Window");
    menu.Items()->Add(window);
    Frame = new TForm(Application());
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetWindowMenu(window);
    Frame->SetBounds(0, 0, 640, 480);
    Frame->SetCaption("Main");
    Application()->SetMainForm(Frame);
    Frame->Show();
    PumpUntilIdle();
    HMENU wm = Frame->WindowMenuHandle();
    ASSERT_TRUE(IsMenu(wm));
    EXPECT_EQ(GetMenuItemCount(wm), 0); // no documents, no list
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    TForm* b = NewChild("B", Bounds(40, 40, 200, 150));
    TForm* c = NewChild("C", Bounds(70, 70, 200, 150));
    // The menu has no items of its own: no separator.
    EXPECT_EQ(MenuLines(wm), (std::vector<TMenuLine>{{"&1 A", 0xFF00, false}, {"&2 B", 0xFF01, false},
                                                    {"&3 C", 0xFF02, true}}));
    SendMessage(Frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle()), 0);
    b->SetCaption("Report");
    EXPECT_EQ(MenuLines(wm), (std::vector<TMenuLine>{{"&1 A", 0xFF00, true}, {"&2 Report", 0xFF01, false},
                                                    {"&3 C", 0xFF02, false}}));
    // The list's command activates its document, restoring a minimised one.
    c->SetWindowState(wsMinimized);
    SendMessage(Frame->Handle(), WM_COMMAND, 0xFF02, 0);
    EXPECT_EQ(Frame->ActiveMDIChild(), c);
    EXPECT_FALSE(IsIconic(c->Handle()));
    EXPECT_TRUE(MenuLines(wm)[2].Checked);

    // A hidden document leaves the list, and numbering closes up.
    ShowWindow(b->Handle(), SW_HIDE);
    EXPECT_EQ(MenuLines(wm), (std::vector<TMenuLine>{{"&1 A", 0xFF00, false}, {"&2 C", 0xFF02, true}}));
    ShowWindow(b->Handle(), SW_SHOWNA);

    // The list moves to a menu with items of its own, behind a separator.
    HMENU other = CreatePopupMenu();
    AppendMenu(other, MF_STRING, 100, "&Tile");
    SendMessage(Frame->ClientHandle(), WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(GetMenuItemCount(wm), 0);
    ASSERT_EQ(MenuLines(other).size(), 5u);
    EXPECT_EQ(MenuLines(other)[0], (TMenuLine{"&Tile", 100, false}));
    EXPECT_EQ(MenuLines(other)[1].Text, "-");
    // A null window menu keeps the present one.
    SendMessage(Frame->ClientHandle(), WM_MDISETMENU, 0, 0);
    EXPECT_EQ(MenuLines(other).size(), 5u);

    // Freeing a document renumbers the others' ids and the list.
    delete a;
    EXPECT_EQ(MenuLines(other), (std::vector<TMenuLine>{{"&Tile", 100, false},
                                                       {"-", 0, false},
                                                       {"&1 Report", 0xFF00, false},
                                                       {"&2 C", 0xFF01, true}}));
    delete b;
    delete c;
    // With no document left the separator goes too.
    EXPECT_EQ(MenuLines(other), (std::vector<TMenuLine>{{"&Tile", 100, false}}));
    DestroyMenu(other);

    // The form's window menu property hands a new native menu to the client.
    NewChild("D", Bounds(10, 10, 200, 150));
    Frame->SetWindowMenu(nullptr);
    EXPECT_EQ(Frame->WindowMenuHandle(), nullptr);
    Frame->SetWindowMenu(window);
    EXPECT_EQ(MenuLines(Frame->WindowMenuHandle()), (std::vector<TMenuLine>{{"&1 D", 0xFF00, true}}));
    // Freeing the menu item takes the form's link with it.
    delete window;
    EXPECT_EQ(Frame->WindowMenu(), nullptr);
    EXPECT_EQ(Frame->WindowMenuHandle(), nullptr);
}

// The form keeps the client's procedure as its ClientWndProc; a later
// subclassing of the client, as a skinner does it, runs in front and
// reaches the form's procedure and then the client's own.
class TClientLoggingForm : public TForm {
public:
    using TForm::TForm;
    std::vector<UINT>* Log = nullptr;

protected:
    void ClientWndProc(TMessage& Message) override {
        if (Log && Message.Msg == WM_MDIGETACTIVE) Log->push_back(Message.Msg);
        TForm::ClientWndProc(Message);
    }
};

std::vector<UINT>* gOuterLog = nullptr;
WNDPROC gOuterPrevious = nullptr;

LRESULT OuterClientProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (gOuterLog && msg == WM_MDIGETACTIVE) gOuterLog->push_back(msg + 1);
    return CallWindowProc(gOuterPrevious, h, msg, w, l);
}

TEST_F(Mdi, TheClientIsTheFormsClientWndProcAndChainsWithALaterSubclassing) {
    std::vector<UINT> log;
    auto* frame = new TClientLoggingForm(Application());
    frame->Log = &log;
    Frame = frame;
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetBounds(0, 0, 640, 480);
    Application()->SetMainForm(Frame);
    Frame->Show();
    PumpUntilIdle();
    TForm* a = NewChild("A", Bounds(10, 10, 200, 150));
    HWND client = Frame->ClientHandle();
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), a->Handle());
    EXPECT_EQ(log, std::vector<UINT>{WM_MDIGETACTIVE});

    gOuterLog = &log;
    gOuterPrevious = reinterpret_cast<WNDPROC>(GetWindowLongPtr(client, GWLP_WNDPROC));
    SetWindowLongPtr(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OuterClientProc));
    log.clear();
    EXPECT_EQ(Frame->ActiveMDIChild(), a);
    EXPECT_EQ(log, (std::vector<UINT>{WM_MDIGETACTIVE + 1, WM_MDIGETACTIVE}));
    // The frame goes with the outer procedure still in place.
    delete Frame;
    Frame = nullptr;
    gOuterLog = nullptr;
    EXPECT_FALSE(IsWindow(client));
}

} // namespace
} // namespace kx::test
