/*
 * Drives the edit and memo controls through real windows and checks what comes back, from keys,
 * clipboard and undo to scrolling, painting and the caret. Many tests follow one path: Parse reads
 * a marked string, Load puts its text and selection into a control, keys or messages change it,
 * and Show writes the window's state back in the same notation for comparison. Load empties the
 * undo buffer last, so each use starts without history. TNotes listens on the form for the
 * notifications that a change sends. The last test leaves windows aside and compares the
 * incremental line layout with one computed from scratch.
 */
#include "ControlsTestSupport.h"

#include <random>

#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Encoding.h"

namespace kx::test {
namespace {

// Text with its selection marked: "[" the anchor, "|" the caret (in either
// order); "|" alone is a caret without selection. "\n" stands for CR LF.
struct TMarked {
    // UTF-8 text, in which each "\n" of the marked string has become CR LF.
    String Text;
    // Anchor and Caret count UTF-16 units from the start of the text, with CR LF as two, because
    // EM_SETSEL takes such positions.
    int Anchor = 0;
    int Caret = 0;
};

// Records the length of the text so far whenever a mark is met, so the marks themselves take no
// position. "a[b\nc|" gives the text "ab\r\nc" with anchor 1 and caret 5. "]" counts as a caret as
// well, so strings in Show's notation can be parsed too.
TMarked Parse(const String& marked) {
    TMarked m;
    WideString t;
    // -1 means no "[" was seen, and the anchor then joins the caret. A string without marks puts
    // both at 0.
    int anchor = -1, caret = 0;
    // Walks UTF-16 rather than the UTF-8 bytes, so that a character outside the basic plane adds
    // two to later positions.
    for (char16_t c : UTF8ToUTF16(marked)) {
        if (c == u'[') anchor = static_cast<int>(t.size());
        else if (c == u'|' || c == u']') caret = static_cast<int>(t.size());
        else if (c == u'\n') t += u"\r\n";
        else t += c;
    }
    m.Text = UTF16ToUTF8(t);
    m.Caret = caret;
    m.Anchor = anchor < 0 ? caret : anchor;
    return m;
}

// The text and selection of an edit window written the same way: "|" for
// a caret alone, "[" and "]" around a selection.
String Show(HWND h) {
    DWORD a = 0, b = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    const WideString t = UTF8ToUTF16(GetWindowTextString(h));
    WideString out;
    // Runs one step past the last character, so that a mark at the very end of the text is still
    // written.
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == a && a == b) out += u'|';
        else if (i == a) out += u'[';
        else if (i == b) out += u']';
        // Must come after the marks and before t[i] is read, since this last step has no
        // character.
        if (i == t.size()) break;
        // Dropping the CR of a pair leaves the "\n" that the tables use. A CR on its own is kept
        // and would show up in a comparison.
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') continue;
        out += t[i];
    }
    return UTF16ToUTF8(out);
}

// The edit notifications (WM_COMMAND's high word) a form hears while this lives.
struct TNotes {
    std::vector<WORD> Codes;
    TWindowProcHook Hook;
    explicit TNotes(TControl* form) {
        // The handler captures this, so a TNotes has to stay at the address where it was built.
        Hook.Install(form, [this](TMessage& m) {
            // A control's notification carries its window handle in LParam. Menu and accelerator
            // commands have zero there and are left out.
            if (m.Msg == WM_COMMAND && m.LParam) Codes.push_back(HIWORD(m.WParam));
            // Passes the message on, so the form still reacts to it and listening changes nothing
            // in the test.
            Hook.CallPrevious(m);
        });
    }
    size_t Count(WORD code) const { return static_cast<size_t>(std::count(Codes.begin(), Codes.end(), code)); }
};

// Bits that can be combined: mCtrlShift is 1 | 2, and Keys tests each bit by itself.
enum TMods { mNone = 0, mShift = 1, mCtrl = 2, mCtrlShift = 3 };

// Sends one key stroke to whatever has the focus. The modifiers go down before the key and come up
// after it in reverse order, so they are held for the whole stroke and none stays down for the
// next one.
void Keys(UINT vk, int mods) {
    if (mods & mCtrl) KeyDown(VK_CONTROL);
    if (mods & mShift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (mods & mShift) KeyUp(VK_SHIFT);
    if (mods & mCtrl) KeyUp(VK_CONTROL);
}

class Edits : public ControlsFixture {
protected:
    // The form that Put uses as parent. It is made anew in SetUp for each test.
    TForm* Form = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 400, 300});
    }
    // Gives the control its parent and bounds, then lets pending messages run out, so a test
    // starts with a settled window. The argument comes back with its own type, which lets a caller
    // create and place in one expression.
    template <class T>
    T* Put(T* c, TRect r) {
        c->SetParent(Form);
        c->SetBoundsRect(r);
        PumpUntilIdle();
        return c;
    }
    TEdit* NewEdit() { return Put(new TEdit(Form), {10, 10, 210, 35}); }
    // Wrap and scroll bars are set before Put gives the memo a parent, so its first window already
    // has them.
    TMemo* NewMemo(bool wrap = false, TScrollStyle bars = ssNone, TRect r = {10, 50, 310, 250}) {
        auto* m = new TMemo(Form);
        m->SetWordWrap(wrap);
        m->SetScrollBars(bars);
        return Put(m, r);
    }
    // Order matters here. The selection is set after the text and the focus change, either of
    // which could move it, and the undo buffer is emptied last, so that nothing done here can be
    // undone. EM_SETSEL gets the anchor first and the caret second, which keeps a backward
    // selection backward.
    void Load(TCustomEdit* e, const String& marked) {
        const TMarked m = Parse(marked);
        e->SetText(m.Text);
        e->SetFocus();
        PumpUntilIdle();
        SendMessage(e->Handle(), EM_SETSEL, static_cast<WPARAM>(m.Anchor), m.Caret);
        SendMessage(e->Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
    }
    static SCROLLINFO Bar(HWND h, int bar) {
        SCROLLINFO si{};
        // GetScrollInfo requires the structure's size to be filled in before the call.
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(h, bar, &si);
        return si;
    }
    // The marker text tells a clipboard without Unicode text from one that holds an empty string.
    static String Clip() {
        return IsClipboardFormatAvailable(CF_UNICODETEXT) ? GetClipboardText() : String("<empty>");
    }
    // Empties the clipboard before setting the text, so no format from an earlier step is left
    // beside it.
    static void PutClip(const String& s) {
        OpenClipboard(nullptr);
        EmptyClipboard();
        SetClipboardText(s);
        CloseClipboard();
    }
};

// ---------------------------------------------------------------------------
// Keys

struct TKeyCase {
    // Picks the control: true runs the row in the memo, false in the single-line edit. After is
    // compared with Show's output, so it closes a selection with "]" where Before uses "|".
    bool Memo;
    const char* Before;
    UINT Key;
    int Mods;
    const char* After;
};

// The height beyond the font's is 8 for a single border with Ctl3D, 6 for one without, and 0 with
// no border: a font of 20 gives 28 and 26.
TEST_F(Edits, AutoSizeGivesTheTextsCellHeightPlusTheBorderAndAPaddingLine) {
    struct TCase {
        Integer FontHeight;
        TBorderStyle Border;
        bool Ctl3D;
        Integer Height;
    };
    // A font's positive height is its cell height, so the text metrics'
    // height is the same number.
    const TCase cases[] = {
        {13, bsSingle, true, 21}, {13, bsSingle, false, 19}, {13, bsNone, true, 13},
        {20, bsSingle, true, 28}, {20, bsSingle, false, 26},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FontHeight << " " << (c.Border == bsSingle) << " " << c.Ctl3D);
        auto* e = NewEdit();
        e->SetCtl3D(c.Ctl3D);
        e->SetBorderStyle(c.Border);
        e->Font()->SetName("Tahoma");
        e->Font()->SetHeight(c.FontHeight);
        // Switching off and on again makes the control work out its height from the border and
        // font just set.
        e->SetAutoSize(false);
        e->SetAutoSize(true);
        EXPECT_EQ(e->Height(), c.Height);
        delete e;
    }
}

// Each row is loaded, gets one key stroke and is compared as a marked string, so text and
// selection are checked together.
TEST_F(Edits, KeysMoveSelectAndDeleteAsTheTableSays) {
    // Without Shift, Left and Right collapse a selection to its near end: "a[bc|" becomes "a|bc"
    // or "abc|". The bytes F0 9F 98 80 are one character of two UTF-16 units, which is passed and
    // deleted as a whole, and so is CR LF in the memo rows. The literals are split before "b"
    // because it would otherwise be read as another hex digit of the escape.
    const TKeyCase cases[] = {
        {false, "ab|c", VK_LEFT, mNone, "a|bc"},
        {false, "ab|c", VK_LEFT, mShift, "a[b]c"},
        {false, "a[bc|", VK_LEFT, mNone, "a|bc"},
        {false, "a[bc|", VK_RIGHT, mNone, "abc|"},
        {false, "ab|c", VK_RIGHT, mShift, "ab[c]"},
        {false, "one two| three", VK_LEFT, mCtrl, "one |two three"},
        {false, "one |two three", VK_RIGHT, mCtrl, "one two |three"},
        {false, "one |two three", VK_RIGHT, mCtrlShift, "one [two ]three"},
        {false, "one two thr|ee", VK_HOME, mNone, "|one two three"},
        {false, "ab|c", VK_END, mShift, "ab[c]"},
        {false, "ab|c", VK_HOME, mCtrlShift, "[ab]c"},
        {false, "ab|c", VK_DELETE, mNone, "ab|"},
        {false, "a[bc|", VK_DELETE, mNone, "a|"},
        {false, "ab|c", VK_BACK, mNone, "a|c"},
        {false, "|abc", VK_BACK, mNone, "|abc"},
        {false, "[ab|c", VK_BACK, mNone, "|c"},
        {false, "a\xF0\x9F\x98\x80|b", VK_LEFT, mNone, "a|\xF0\x9F\x98\x80" "b"},
        {false, "a|\xF0\x9F\x98\x80" "b", VK_RIGHT, mShift, "a[\xF0\x9F\x98\x80]b"},
        {false, "a\xF0\x9F\x98\x80|b", VK_BACK, mNone, "a|b"},
        {false, "a|\xF0\x9F\x98\x80" "b", VK_DELETE, mNone, "a|b"},
        {true, "aaa\naa|a", VK_UP, mNone, "aa|a\naaa"},
        {true, "a|b\ncd", VK_DOWN, mShift, "a[b\nc]d"},
        {true, "a\n|b", VK_LEFT, mNone, "a|\nb"},
        {true, "a|\nb", VK_RIGHT, mNone, "a\n|b"},
        {true, "a|\nb", VK_DELETE, mNone, "a|b"},
        {true, "a\n|b", VK_BACK, mNone, "a|b"},
        {true, "ab\nc|d\nef", VK_HOME, mNone, "ab\n|cd\nef"},
        {true, "ab\n|cd\nef", VK_END, mShift, "ab\n[cd]\nef"},
        {true, "|a\nb", VK_END, mCtrl, "a\nb|"},
        {true, "a\nb|", VK_HOME, mCtrl, "|a\nb"},
        {true, "one\n|two", VK_LEFT, mCtrl, "|one\ntwo"},
    };
    // One edit and one memo serve the whole table. Load replaces text, selection and undo record,
    // so no row depends on the one before.
    TEdit* edit = NewEdit();
    TMemo* memo = NewMemo();
    for (const TKeyCase& c : cases) {
        TCustomEdit* e = c.Memo ? static_cast<TCustomEdit*>(memo) : edit;
        Load(e, c.Before);
        Keys(c.Key, c.Mods);
        EXPECT_EQ(Show(e->Handle()), c.After) << c.Before << " key " << c.Key << " mods " << c.Mods;
    }
}

TEST_F(Edits, PageKeysMoveByTheVisibleLines) {
    TMemo* memo = NewMemo(false, ssVertical);
    String text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
    // Load is used here for the focus only. The text has its CR LF already, and Parse would turn
    // each into CR CR LF.
    Load(memo, "|");
    memo->SetText(text);
    SendMessage(memo->Handle(), EM_SETSEL, 0, 0);
    const int page = Bar(memo->Handle(), SB_VERT).nPage;
    // With a tiny page the checks below would prove little, so the test stops here.
    ASSERT_GT(page, 2);
    Keys(VK_NEXT, mNone);
    // -1 asks for the line of the current selection instead of that of a given position.
    EXPECT_EQ(SendMessage(memo->Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), page);
    EXPECT_EQ(SendMessage(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), page);
    Keys(VK_PRIOR, mShift);
    EXPECT_EQ(memo->SelStart(), 0);
    // The selection starts at 0, so its length is also the position of its far end, which must
    // still be on the line that Page Down reached.
    EXPECT_EQ(SendMessage(memo->Handle(), EM_LINEFROMCHAR, memo->SelLength(), 0), page);
}

TEST_F(Edits, TypedTextReplacesTheSelectionAndEnterBreaksMemoLinesOnly) {
    TEdit* edit = NewEdit();
    Load(edit, "a[bc|d");
    Type("xy");
    EXPECT_EQ(Show(edit->Handle()), "axy|d");
    Type("\r");
    EXPECT_EQ(Show(edit->Handle()), "axy|d") << "a single-line edit takes no line break";
    TMemo* memo = NewMemo();
    Load(memo, "ab|c");
    Type("\r");
    EXPECT_EQ(Show(memo->Handle()), "ab\n|c");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    // With WantReturns off Enter is no longer text for the memo, so the content and caret of the
    // last check must come back unchanged.
    memo->SetWantReturns(false);
    Type("\r");
    EXPECT_EQ(Show(memo->Handle()), "ab\n|c");
}

TEST_F(Edits, TypedSurrogatePairsArriveAsTwoCharactersAndStayWhole) {
    TEdit* edit = NewEdit();
    Load(edit, "a|b");
    Type("\xF0\x9F\x98\x80");
    EXPECT_EQ(Show(edit->Handle()), "a\xF0\x9F\x98\x80|b");
    // One unit for "a" and two for the pair make 3. Position 2, set next, lies between the two
    // halves.
    EXPECT_EQ(edit->SelStart(), 3) << "positions count UTF-16 units";
    // A position inside the pair goes to its start.
    SendMessage(edit->Handle(), EM_SETSEL, 2, 2);
    EXPECT_EQ(edit->SelStart(), 1);
}

TEST_F(Edits, DoubleClickSelectsTheWordAndDragExtends) {
    TEdit* edit = NewEdit();
    Load(edit, "alpha beta gamma|");
    // Position 7 is the "e" of "beta", since "alpha " fills 0 to 5. Asking the control for the
    // point keeps the test free of font widths.
    const LRESULT pos = SendMessage(edit->Handle(), EM_POSFROMCHAR, 7, 0);
    // EM_POSFROMCHAR gives the top of the character, and three pixels more put the click inside
    // the line.
    TPoint p = edit->ClientToScreen({GET_X_LPARAM(pos), GET_Y_LPARAM(pos) + 3});
    DoubleClick(p.X, p.Y);
    EXPECT_EQ(Show(edit->Handle()), "alpha [beta] gamma");
    const LRESULT p1 = SendMessage(edit->Handle(), EM_POSFROMCHAR, 1, 0);
    const LRESULT p4 = SendMessage(edit->Handle(), EM_POSFROMCHAR, 4, 0);
    // Dragging from the left edge of character 1 to that of character 4 takes in 1, 2 and 3, the
    // "lph".
    Drag(edit->ClientToScreen({GET_X_LPARAM(p1), 5}), edit->ClientToScreen({GET_X_LPARAM(p4), 5}));
    EXPECT_EQ(Show(edit->Handle()), "a[lph]a beta gamma");
}

// ---------------------------------------------------------------------------
// Undo

struct TUndoCase {
    const char* Name;
    const char* Before;
    // Makes the change, either by messages to the handle it gets or by keys, which rely on the
    // focus that Load has set.
    std::function<void(HWND)> Change;
    const char* Changed;
};

// The single undo record works as a swap. Undo puts the old text back and keeps the changed one,
// so CanUndo stays true and a second undo brings the change back. "ab" typed on to "abcde" goes to
// "ab" in one step and then to "abcde" again.
TEST_F(Edits, OneLevelOfUndoAfterEachKindOfChangeAndUndoAgainRedoes) {
    const TUndoCase cases[] = {
        {"typing joins", "ab|", [](HWND) { Type("cde"); }, "abcde|"},
        {"typing over a selection", "a[bc|d", [](HWND) { Type("xy"); }, "axy|d"},
        {"backspaces join", "abcd|", [](HWND) { Keys(VK_BACK, mNone); Keys(VK_BACK, mNone); }, "ab|"},
        {"deletes join", "|abcd", [](HWND) { Keys(VK_DELETE, mNone); Keys(VK_DELETE, mNone); }, "|cd"},
        {"cut", "a[bc|d", [](HWND h) { SendMessage(h, WM_CUT, 0, 0); }, "a|d"},
        {"paste", "a[b|c", [](HWND h) { PutClip("XY"); SendMessage(h, WM_PASTE, 0, 0); }, "aXY|c"},
        {"clear", "[ab|c", [](HWND h) { SendMessage(h, WM_CLEAR, 0, 0); }, "|c"},
        {"replace", "a|c", [](HWND h) { SendMessage(h, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("bb")); }, "abb|c"},
    };
    TEdit* edit = NewEdit();
    for (const TUndoCase& c : cases) {
        Load(edit, c.Before);
        HWND h = edit->Handle();
        EXPECT_FALSE(edit->CanUndo()) << c.Name;
        c.Change(h);
        EXPECT_EQ(Show(h), c.Changed) << c.Name;
        ASSERT_TRUE(edit->CanUndo()) << c.Name;
        // Only the text is compared after an undo; where the selection ends up is left open.
        const String before = Parse(c.Before).Text;
        edit->Undo();
        EXPECT_EQ(edit->Text(), before) << c.Name;
        EXPECT_TRUE(edit->CanUndo()) << c.Name;
        SendMessage(h, EM_UNDO, 0, 0);
        EXPECT_EQ(edit->Text(), Parse(c.Changed).Text) << c.Name << ": undo again redoes";
    }
    // A break in the typing starts a new record; setting the text empties it.
    Load(edit, "|");
    Type("ab");
    // Moving the caret ends the run of typing. "x" then goes in before "b", giving "axb", and undo
    // takes out just the "x" and leaves "ab".
    Keys(VK_LEFT, mNone);
    Type("x");
    edit->Undo();
    EXPECT_EQ(edit->Text(), "ab");
    edit->SetText("new");
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_EQ(SendMessage(edit->Handle(), EM_UNDO, 0, 0), FALSE);
}

// ---------------------------------------------------------------------------
// Read-only, password, limits, case

TEST_F(Edits, ReadOnlyRefusesEveryEditingPathButCopies) {
    TMemo* memo = NewMemo();
    Load(memo, "ab[cd|ef");
    Type("x"); // an undo record to refuse later
    Load(memo, "ab[cd|ef");
    // Replaces the selected "cd", so the text is "abzef" and there is an undo record for the undo
    // paths to refuse.
    Type("z");
    memo->SetReadOnly(true);
    const String text = memo->Text();
    HWND h = memo->Handle();
    PutClip("clip");
    SendMessage(h, EM_SETSEL, 2, 4);
    // The same edits are tried as keys, as window messages and as methods of the control, since
    // each may reach the text by its own way.
    const std::vector<std::pair<const char*, std::function<void()>>> paths = {
        {"typing", [] { Type("q"); }},
        {"enter", [] { Type("\r"); }},
        {"backspace", [] { Keys(VK_BACK, mNone); }},
        {"delete", [] { Keys(VK_DELETE, mNone); }},
        {"shift+delete", [] { Keys(VK_DELETE, mShift); }},
        {"shift+insert", [] { Keys(VK_INSERT, mShift); }},
        {"ctrl+x", [] { Keys('X', mCtrl); }},
        {"ctrl+v", [] { Keys('V', mCtrl); }},
        {"ctrl+z", [] { Keys('Z', mCtrl); }},
        {"WM_CUT", [h] { SendMessage(h, WM_CUT, 0, 0); }},
        {"WM_PASTE", [h] { SendMessage(h, WM_PASTE, 0, 0); }},
        {"WM_CLEAR", [h] { SendMessage(h, WM_CLEAR, 0, 0); }},
        {"WM_UNDO", [h] { SendMessage(h, WM_UNDO, 0, 0); }},
        {"EM_UNDO", [h] { SendMessage(h, EM_UNDO, 0, 0); }},
        {"Undo", [memo] { memo->Undo(); }},
        {"CutToClipboard", [memo] { memo->CutToClipboard(); }},
        {"PasteFromClipboard", [memo] { memo->PasteFromClipboard(); }},
        {"ClearSelection", [memo] { memo->ClearSelection(); }},
    };
    for (const auto& [name, path] : paths) {
        // Selects "ze" again before each path, so that every one has something to remove, whatever
        // the path before did to the selection.
        SendMessage(h, EM_SETSEL, 2, 4);
        path();
        EXPECT_EQ(memo->Text(), text) << name;
    }
    // A read-only cut must not copy either, so the clipboard still holds what was put there before
    // the loop.
    EXPECT_EQ(Clip(), "clip") << "nothing was cut";
    SendMessage(h, EM_SETSEL, 0, 2);
    Keys('C', mCtrl);
    EXPECT_EQ(Clip(), "ab");
    // The program still sets the text of a read-only edit.
    memo->Lines()->Add("more");
    // "abzef" has no line break at its end, so the added line becomes the second one.
    EXPECT_EQ(memo->Lines()->Count(), 2);
}

TEST_F(Edits, PasswordTextNeverReachesTheClipboardAndShowsMasked) {
    TEdit* edit = NewEdit();
    edit->SetPasswordChar('*');
    PumpUntilIdle();
    Load(edit, "secret|");
    HWND h = edit->Handle();
    EXPECT_NE(GetWindowLong(h, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(SendMessage(h, EM_GETPASSWORDCHAR, 0, 0), '*');
    PutClip("before");
    // 0 and -1 select the whole text, which gives each copy and cut below something to take.
    SendMessage(h, EM_SETSEL, 0, -1);
    for (UINT m : {WM_COPY, WM_CUT}) SendMessage(h, m, 0, 0);
    Keys('C', mCtrl);
    Keys('X', mCtrl);
    Keys(VK_INSERT, mCtrl);
    Keys(VK_DELETE, mShift);
    EXPECT_EQ(Clip(), "before");
    EXPECT_EQ(edit->Text(), "secret") << "no cut took the text away";
    // Pasting into a password edit works.
    SendMessage(h, EM_SETSEL, 6, 6);
    SendMessage(h, WM_PASTE, 0, 0);
    EXPECT_EQ(edit->Text(), "secretbefore");
    // The caret stands after as many masks as characters.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, edit->Font()->Handle());
    SIZE stars{};
    GetTextExtentPoint32(dc, "***", -1, &stars);
    DeleteDC(dc);
    // The distance from character 0 to 3 must equal the width of three masks, not that of "sec",
    // so positions give away nothing about the real letters.
    const LRESULT p0 = SendMessage(h, EM_POSFROMCHAR, 0, 0), p3 = SendMessage(h, EM_POSFROMCHAR, 3, 0);
    EXPECT_EQ(GET_X_LPARAM(p3) - GET_X_LPARAM(p0), stars.cx);
}

// Shows the wrapper's saved copy of the text, which lives only while the
// control has no window.
class TSavedTextEdit : public TEdit {
public:
    using TEdit::TEdit;
    using TEdit::DestroyHandle;
    const String& Saved() const { return FText; }
    // Looks at the whole capacity and not just the length, because emptying a string can leave its
    // old bytes in the buffer.
    bool SavedBufferClear() const { return std::all_of(FText.data(), FText.data() + FText.capacity(), [](char c) { return c == 0; }); }
};

TEST_F(Edits, PasswordCopyKeptAcrossANewWindowIsWipedOnceHandedBack) {
    auto* edit = Put(new TSavedTextEdit(Form), {10, 10, 210, 35});
    edit->SetPasswordChar('*');
    // Long enough not to fit the space that string classes often keep inside the object, so the
    // check covers an allocated buffer.
    const String secret = "a passphrase longer than a short string";
    Load(edit, secret + "|");
    // The first round replaces the window in one call. The second destroys and creates it
    // separately, which gives a moment without a window in which the saved copy can be seen.
    for (int step = 0; step < 2; ++step) {
        if (step == 0) edit->RecreateWnd();
        else {
            edit->DestroyHandle();
            EXPECT_EQ(edit->Saved(), secret) << "kept for the window still to come";
            edit->HandleNeeded();
        }
        PumpUntilIdle();
        EXPECT_EQ(edit->Text(), secret);
        EXPECT_EQ(edit->Saved(), "") << "step " << step;
        EXPECT_TRUE(edit->SavedBufferClear()) << "step " << step;
    }
    // An edit without a password keeps its copy as before.
    auto* plain = Put(new TSavedTextEdit(Form), {10, 40, 210, 65});
    Load(plain, "open|");
    plain->RecreateWnd();
    PumpUntilIdle();
    EXPECT_EQ(plain->Text(), "open");
}

TEST_F(Edits, MaxLengthCutsTypedAndPastedTextAndTellsTheParent) {
    TEdit* edit = NewEdit();
    edit->SetMaxLength(5);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    TNotes notes(Form);
    Load(edit, "abc|");
    // Load sets the text, which raises OnChange too, so the count starts over here.
    changes = 0;
    Type("defg");
    EXPECT_EQ(edit->Text(), "abcde");
    // "abc" has room for two more under the limit of 5. "d" and "e" each count as a change, while
    // "f" and "g" are refused without one.
    EXPECT_EQ(changes, 2);
    EXPECT_GE(notes.Count(EN_MAXTEXT), 1u);
    Load(edit, "a|");
    PutClip("123456");
    edit->PasteFromClipboard();
    // One character is there and four fit, so the paste is shortened to "1234" rather than
    // refused.
    EXPECT_EQ(edit->Text(), "a1234");
    // The program's text is not cut.
    edit->SetText("1234567");
    EXPECT_EQ(edit->Text(), "1234567");
}

TEST_F(Edits, CharCaseAndNumberStylesFilterTypedText) {
    TEdit* edit = NewEdit();
    edit->SetCharCase(ecUpperCase);
    PumpUntilIdle();
    Load(edit, "|");
    // The bytes C3 A4 and C3 84 are the small and the capital a with umlaut, so the conversion has
    // to reach beyond ASCII.
    Type("abc \xC3\xA4");
    EXPECT_EQ(edit->Text(), "ABC \xC3\x84");
    edit->SetCharCase(ecLowerCase);
    // The case also applies to text set by the program, not only to typed text.
    edit->SetText("MiXeD");
    EXPECT_EQ(edit->Text(), "mixed");
}

TEST_F(Edits, AutoSelectSelectsAllWhenTabbedInto) {
    TEdit* a = NewEdit();
    TEdit* b = Put(new TEdit(Form), {10, 40, 210, 65});
    a->SetText("first");
    b->SetText("second");
    a->SetFocus();
    PumpUntilIdle();
    Keys(VK_TAB, mNone);
    ASSERT_TRUE(b->Focused());
    EXPECT_EQ(b->SelLength(), 6);
    // With AutoSelect off the edit is left and entered again. The six selected characters date
    // from the first visit, so entering neither selects nor clears.
    b->SetAutoSelect(false);
    Keys(VK_TAB, mShift);
    SendMessage(a->Handle(), EM_SETSEL, 0, 0);
    Keys(VK_TAB, mNone);
    EXPECT_EQ(b->SelLength(), 6) << "the window kept its selection";
}

// Tab is the dialog's key (the focus moves on) unless the memo wants it;
// Enter stays the memo's either way.
TEST_F(Edits, AMemoKeepsTabOnlyWithWantTabs) {
    TMemo* memo = NewMemo();
    TEdit* next = Put(new TEdit(Form), {10, 260, 210, 285});
    for (bool want : {false, true}) {
        SCOPED_TRACE(want ? "WantTabs" : "no WantTabs");
        memo->SetWantTabs(want);
        // Load also brings the focus back to the memo, which the first round has moved to the
        // other edit.
        Load(memo, "ab|");
        Keys(VK_TAB, mNone);
        EXPECT_EQ(memo->Text(), want ? "ab\t" : "ab");
        EXPECT_EQ(next->Focused(), !want);
        EXPECT_EQ(memo->Focused(), want);
    }
    memo->SetWantTabs(false);
    Load(memo, "ab|");
    Keys(VK_TAB, mShift);
    EXPECT_TRUE(next->Focused()) << "Shift+Tab goes back, round to the last control";
    EXPECT_EQ(memo->Text(), "ab");
}

// ---------------------------------------------------------------------------
// Lines, geometry messages, scrolling

TEST_F(Edits, LinesStayInStepWithTheWindowAndBeforeIt) {
    // Built without Put, so that the first lines are added while the memo has no parent and no
    // window.
    auto* memo = new TMemo(Form);
    memo->Lines()->Add("one");
    memo->Lines()->Add("two");
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\n");
    memo->SetWordWrap(false);
    memo->SetParent(Form);
    memo->SetBoundsRect({10, 50, 310, 250});
    PumpUntilIdle();
    ASSERT_TRUE(memo->HandleAllocated());
    TStrings* lines = memo->Lines();
    EXPECT_EQ(lines->Count(), 2);
    // The list goes from one, two to one, one and a half, two, three; Delete then drops "one", and
    // "1.5" replaces the line that moved up to index 0.
    lines->Insert(1, "one and a half");
    lines->Add("three");
    lines->Delete(0);
    lines->SetStrings(0, "1.5");
    EXPECT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(0), "1.5");
    EXPECT_EQ(lines->Strings(2), "three");
    EXPECT_EQ(memo->Text(), "1.5\r\ntwo\r\nthree\r\n");
    lines->SetText("a\nb");
    EXPECT_EQ(lines->Count(), 2);
    // The lone LF is kept as a line break of one unit, so "b" starts at 2; with CR LF it would be
    // 3.
    EXPECT_EQ(SendMessage(memo->Handle(), EM_LINEINDEX, 1, 0), 2);
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    // A line longer than the line message's buffer still reads whole.
    lines->Add(String(30000, 'x') + "\xC3\xA9");
    // The size counts UTF-8 bytes: 30000 for the "x" and two for the accented letter.
    EXPECT_EQ(lines->Strings(0).size(), 30002u);
    lines->Clear();
    // A recreated window gets its text back.
    memo->SetText("kept");
    // Other scroll bars need another window style, so the control makes its window anew.
    memo->SetScrollBars(ssBoth);
    PumpUntilIdle();
    EXPECT_EQ(lines->Strings(0), "kept");
}

TEST_F(Edits, PositionMessagesAgree) {
    TMemo* memo = NewMemo();
    Load(memo, "first\nsecond line\n|third");
    HWND h = memo->Handle();
    EXPECT_EQ(SendMessage(h, EM_GETLINECOUNT, 0, 0), 3);
    // "first" and its CR LF take 7 units, "second line" and its CR LF 13, so the third line starts
    // at 20.
    EXPECT_EQ(SendMessage(h, EM_LINEINDEX, 2, 0), 20);
    EXPECT_EQ(SendMessage(h, EM_LINEINDEX, 3, 0), -1);
    EXPECT_EQ(SendMessage(h, EM_LINEFROMCHAR, 9, 0), 1);
    // EM_LINELENGTH takes a character position, not a line number: 9 lies in the second line,
    // which has 11 characters.
    EXPECT_EQ(SendMessage(h, EM_LINELENGTH, 9, 0), 11);
    // Covers line starts (0, 7, 20), places within a line and the end of the text (25). Each
    // position is turned into a point and back; two pixels are added downwards so that the point
    // lies inside the line.
    for (int pos : {0, 3, 7, 12, 20, 25}) {
        const LRESULT pt = SendMessage(h, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
        const LRESULT back = SendMessage(h, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pt), HIWORD(pt) + 2));
        EXPECT_EQ(LOWORD(back), pos);
        EXPECT_EQ(HIWORD(back), SendMessage(h, EM_LINEFROMCHAR, static_cast<WPARAM>(pos), 0));
    }
    EXPECT_EQ(GET_Y_LPARAM(SendMessage(h, EM_POSFROMCHAR, 20, 0)) - GET_Y_LPARAM(SendMessage(h, EM_POSFROMCHAR, 7, 0)),
              GET_Y_LPARAM(SendMessage(h, EM_POSFROMCHAR, 7, 0)) - GET_Y_LPARAM(SendMessage(h, EM_POSFROMCHAR, 0, 0)));
    // EM_GETLINE reads the size of the buffer from its first word and adds no terminating null,
    // which is why the string below is built with a length.
    char buf[16] = {};
    *reinterpret_cast<WORD*>(buf) = sizeof buf;
    EXPECT_EQ(SendMessage(h, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 11);
    EXPECT_EQ(String(buf, 11), "second line");
}

TEST_F(Edits, FormattingRectangleAndMarginsPlaceTheText) {
    TMemo* memo = NewMemo();
    HWND h = memo->Handle();
    RECT r{};
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(r, client) << "the class library's edits have no margins";
    RECT want{7, 3, 200, 120};
    SendMessage(h, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&want));
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, want);
    Load(memo, "|abc");
    EXPECT_EQ(SendMessage(h, EM_POSFROMCHAR, 0, 0), MAKELRESULT(7, 3));
    SendMessage(h, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(4, 0));
    EXPECT_EQ(LOWORD(SendMessage(h, EM_GETMARGINS, 0, 0)), 4);
    // The margin counts from the client edge and takes the place of the rectangle's left side: the
    // text starts at 4, not at 7 + 4.
    EXPECT_EQ(GET_X_LPARAM(SendMessage(h, EM_POSFROMCHAR, 0, 0)), client.Left + 4);
    // A single-line edit has no formatting rectangle of its own.
    TEdit* edit = NewEdit();
    SendMessage(edit->Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&want));
    SendMessage(edit->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_NE(r, want);
}

TEST_F(Edits, MemoScrollInfoFollowsTypingWrappingAndResizing) {
    TMemo* memo = NewMemo(false, ssBoth, {10, 20, 210, 140});
    HWND h = memo->Handle();
    TNotes notes(Form);
    std::vector<WORD>& codes = notes.Codes;
    Load(memo, "|");
    SCROLLINFO v = Bar(h, SB_VERT);
    EXPECT_EQ(v.nMax, 0);
    // Twenty line ends make 21 lines, the last one empty with the caret on it.
    for (int i = 0; i < 20; ++i) Type("x\r");
    v = Bar(h, SB_VERT);
    const int page = static_cast<int>(v.nPage);
    RECT fr{};
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fr));
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, memo->Font()->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    // Only whole lines count as a page, hence the integer division of the formatting rectangle's
    // height by the font's.
    EXPECT_EQ(page, (fr.Bottom - fr.Top) / tm.tmHeight);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 20);
    // nMax is the index of the last line, 20. With the caret down there the view shows the last
    // page, which starts at 21 - page.
    EXPECT_EQ(v.nPos, 21 - page);
    EXPECT_EQ(SendMessage(h, EM_GETFIRSTVISIBLELINE, 0, 0), 21 - page);
    EXPECT_NE(std::count(codes.begin(), codes.end(), EN_VSCROLL), 0);
    // The thumb moves the view.
    SendMessage(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
    EXPECT_EQ(SendMessage(h, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 2);
    // A long line widens the horizontal range; the caret at its end scrolls.
    codes.clear();
    // Eighty wide letters are far more than a memo 200 pixels across can show.
    Type(String(80, 'w'));
    SCROLLINFO hz = Bar(h, SB_HORZ);
    EXPECT_GT(hz.nMax, static_cast<int>(hz.nPage));
    EXPECT_GT(hz.nPos, 0);
    EXPECT_NE(std::count(codes.begin(), codes.end(), EN_HSCROLL), 0);
    // A taller memo shows more lines.
    memo->SetHeight(memo->Height() + 40);
    PumpUntilIdle();
    EXPECT_GT(static_cast<int>(Bar(h, SB_VERT).nPage), page);

    // With word wrap the long line takes several lines, more when narrower.
    TMemo* wrap = NewMemo(true, ssVertical, {220, 20, 390, 140});
    wrap->SetText("the quick brown fox jumps over the lazy dog and runs far away into the hills");
    const auto lines = SendMessage(wrap->Handle(), EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1);
    // Wrapped lines count like any others in the scroll range, whose maximum is again the last
    // index.
    EXPECT_EQ(Bar(wrap->Handle(), SB_VERT).nMax, lines - 1);
    wrap->SetWidth(100);
    PumpUntilIdle();
    EXPECT_GT(SendMessage(wrap->Handle(), EM_GETLINECOUNT, 0, 0), lines);
    // Wrapping is only a matter of layout and must not put line breaks into the text.
    EXPECT_EQ(wrap->Text(), "the quick brown fox jumps over the lazy dog and runs far away into the hills");
}

TEST_F(Edits, NotificationsComeInOrderAndRedrawCanBeStopped) {
    TMemo* memo = NewMemo();
    TNotes notes(Form);
    std::vector<WORD>& codes = notes.Codes;
    Load(memo, "|");
    // Drops what the loading sent, so the exact comparison below sees a single key stroke.
    codes.clear();
    Type("a");
    EXPECT_EQ(codes, (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->SetText("b");
    EXPECT_EQ(changes, 1);
    HWND h = memo->Handle();
    SendMessage(h, WM_SETREDRAW, 0, 0);
    // Clears any area still waiting to be painted, so that an update region found later can only
    // come from the added line.
    ValidateRect(h, nullptr);
    memo->Lines()->Add("c");
    RECT upd{};
    EXPECT_FALSE(GetUpdateRect(h, &upd, FALSE));
    SendMessage(h, WM_SETREDRAW, 1, 0);
    // Turning redraw on again must invalidate the window, or the line added meanwhile would stay
    // unseen.
    EXPECT_TRUE(GetUpdateRect(h, &upd, FALSE));
}

// Drawing into a DC passed with WM_PAINT: with a null brush and a
// transparent mode from the colour request, only the glyphs are drawn.
class TTransparentEdit : public TEdit {
public:
    using TEdit::TEdit;
    // Answers the colour request itself and returns before the inherited handling, which could
    // otherwise choose another brush. The null brush paints nothing, so the background of the DC
    // stays visible.
    void WndProc(TMessage& m) override {
        if (m.Msg == CN_CTLCOLOREDIT) {
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 255));
            m.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            return;
        }
        TEdit::WndProc(m);
    }
};

TEST_F(Edits, PaintsItsTextIntoAGivenDCInTransparentMode) {
    auto* edit = Put(new TTransparentEdit(Form), {10, 10, 110, 35});
    edit->SetText("Wy");
    const TRect c = edit->ClientRect();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.Width();
    // A negative height makes the bitmap top-down, so row y starts at y * width in the pixel loop.
    bi.bmiHeader.biHeight = -c.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all = c;
    // Red everywhere first: any pixel that is no longer pure red was touched by the painting.
    FillRect(mem, &all, red);
    SendMessage(edit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    SIZE ext{};
    SelectObject(mem, edit->Font()->Handle());
    GetTextExtentPoint32(mem, "Wy", -1, &ext);
    // GDI may hold back drawing calls, and they have to be finished before the bitmap's memory is
    // read directly.
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    int inked = 0, outside = 0, mixed = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // A 32-bit pixel reads as 0x00RRGGBB; the mask removes the unused top byte so that
            // plain red compares as 0xFF0000.
            const uint32_t p = px[y * c.Width() + x] & 0xFFFFFF;
            if (p == 0xFF0000) continue;
            ++inked;
            if (x >= ext.cx || y >= ext.cy) ++outside;
            // Blue ink blended over red keeps green at 0; a painted
            // background would not.
            if (((p >> 8) & 0xFF) != 0) ++mixed;
        }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(mixed, 0);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(red);
    DeleteDC(mem);
    DeleteObject(bmp);
}

// ---------------------------------------------------------------------------
// The caret

TEST_F(Edits, CaretBlinksInvertedOnTheClockAndLeavesWithTheFocus) {
    TEdit* a = NewEdit();
    TEdit* b = Put(new TEdit(Form), {10, 40, 210, 65});
    // The spaces keep the caret clear of any letter, so the pixel under it is either the plain
    // background or its inverse.
    Load(a, "ab   |");
    HWND h = a->Handle();
    POINT cp{};
    GetCaretPos(&cp);
    const LRESULT at = SendMessage(h, EM_POSFROMCHAR, 5, 0);
    EXPECT_EQ(cp, TPoint(GET_X_LPARAM(at), GET_Y_LPARAM(at)));
    // Reads cp by reference each time it is called, so the place it samples follows later changes
    // of cp.
    auto pixel = [&] {
        HDC dc = GetDC(h);
        const COLORREF c = GetPixel(dc, cp.X, cp.Y + 3);
        ReleaseDC(h, dc);
        return c;
    };
    const COLORREF back = ColorToRGB(clWindow);
    const COLORREF inverted = back ^ 0xFFFFFF;
    EXPECT_EQ(pixel(), inverted) << "shown at once";
    const UINT blink = GetCaretBlinkTime();
    // Checks both sides of the blink time: still shown one step before it and gone exactly at it.
    Advance(blink - 1);
    EXPECT_EQ(pixel(), inverted);
    Advance(1);
    EXPECT_EQ(pixel(), back);
    Advance(blink);
    EXPECT_EQ(pixel(), inverted);
    // A repaint under it keeps it whole: off while painting, on after.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(pixel(), inverted);
    // Moving it takes it off its old place.
    const TPoint old = cp;
    Keys(VK_HOME, mNone);
    GetCaretPos(&cp);
    EXPECT_NE(cp, old);
    {
        HDC dc = GetDC(h);
        EXPECT_EQ(GetPixel(dc, old.X, old.Y + 3), back);
        ReleaseDC(h, dc);
    }
    // Points the probe back at the place where the end of the text is, after the Home key had
    // moved cp.
    cp = old;
    b->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(pixel(), back);
    // Several blink periods pass, so a timer still running would show the caret at least once.
    for (int i = 0; i < 4; ++i) {
        Advance(blink);
        EXPECT_EQ(pixel(), back) << "never back on a window without the focus";
    }
}

// ---------------------------------------------------------------------------
// The engine's incremental layout

class EditEngine : public ControlsFixture {};

TEST_F(EditEngine, AChangeReLaysOnlyTheLinesItTouchedAndMatchesAFullLayout) {
    // Every TEditText below is handed a pointer to this one table, so it is declared first and
    // outlives them.
    TEditCharWidths widths;
    widths.Reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    TEditText text(&widths);
    text.SetMode(true, 0);
    std::u16string t;
    // Each line has 12 characters and CR LF, 14 units in all. The break after the hundredth line
    // opens an empty one, which makes 101.
    for (int i = 0; i < 100; ++i) t += u"line of text\r\n";
    text.SetText(t);
    ASSERT_EQ(text.LineCount(), 101);
    TEditText::TChange ch = text.Replace(50 * 14 + 3, 50 * 14 + 3, u"x");
    EXPECT_EQ(ch.First, 50);
    EXPECT_EQ(ch.OldCount, 1);
    EXPECT_EQ(ch.NewCount, 1);
    EXPECT_EQ(text.LineStart(51), 51 * 14 + 1);

    // Random edits, with and without wrap, always agree with a fresh layout.
    std::mt19937 rng(7);
    // Lone CR and LF pieces can form or split a CR LF pair with their neighbours, which changes
    // lines next to the edited place.
    const char16_t* pieces[] = {u"a", u"word ", u"\r\n", u"\n", u"\r", u" ", u"longerwordwithoutspaces", u"\t", u"\xD83D\xDE00"};
    for (int wrap : {0, 60}) {
        TEditText inc(&widths);
        inc.SetMode(true, wrap);
        inc.SetText(u"some starting text that is long enough to wrap a few times\r\nand more");
        for (int step = 0; step < 400; ++step) {
            const int n = inc.Length();
            // The + 1 lets an edit fall at the very end of the text. EditClampPos keeps a random
            // position from splitting a character of two units.
            int a = EditClampPos(inc.Text(), static_cast<int>(rng() % static_cast<unsigned>(n + 1)));
            // About one step in three replaces up to five units; the others only insert. The sum
            // can pass the end of the text, so it is clamped as well.
            int b = rng() % 3 == 0 ? EditClampPos(inc.Text(), a + static_cast<int>(rng() % 6)) : a;
            inc.Replace(a, b, pieces[rng() % std::size(pieces)]);
            TEditText full(&widths);
            full.SetMode(true, wrap);
            full.SetText(inc.Text());
            // Stops at the first difference, because a wrong layout would carry over into the
            // steps after it.
            ASSERT_EQ(inc.LineCount(), full.LineCount()) << "step " << step << " wrap " << wrap;
            for (int i = 0; i < full.LineCount(); ++i) {
                ASSERT_EQ(inc.LineStart(i), full.LineStart(i)) << "step " << step << " line " << i;
                ASSERT_EQ(inc.LineWidth(i), full.LineWidth(i)) << "step " << step << " line " << i;
            }
            // The widest line may be the one just shortened, so the maximum has to be able to
            // shrink too.
            ASSERT_EQ(inc.MaxWidth(), full.MaxWidth());
        }
    }
}

} // namespace
} // namespace kx::test
