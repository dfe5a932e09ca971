/*
 * Drives a plain edit and its numeric variant from outside, with simulated keys, mouse moves and
 * window messages, and reads back the text, the clipboard, the events fired, the context menu and
 * the pixels on screen. NewEdit builds the control under test on a plain coloured form and gives
 * it the focus, because simulated keys go to whatever has the focus. Tests then set a selection,
 * act, and compare. The clipboard is shared by the whole session, so a test that depends on it
 * fills it with PutClip first.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "forms/Norvane.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/Driver.h"
#include "skindata/SkinDataResStr.h"
#include "support/ApplicationFixture.h"

namespace kx::test {
namespace {

// Emptying comes before the test for an empty string, so PutClip("") leaves a clipboard with no
// text format at all instead of one holding empty text. The menu test relies on this to see Paste
// disabled.
void PutClip(const String& s) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    if (!s.empty()) SetClipboardText(s);
    CloseClipboard();
}

// The marker tells a clipboard without text apart from one that holds an empty string.
String Clip() { return IsClipboardFormatAvailable(CF_UNICODETEXT) ? GetClipboardText() : String("<empty>"); }

// Modifiers go down before the key and come up after it, in reverse order. One left down would
// turn the keys of later steps into shortcuts.
void Chord(UINT vk, bool ctrl, bool shift = false) {
    if (ctrl) KeyDown(VK_CONTROL);
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (shift) KeyUp(VK_SHIFT);
    if (ctrl) KeyUp(VK_CONTROL);
}

class InnerEdit : public ApplicationFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        ApplicationFixture::SetUp();
        Form = new TForm(Application());
        Form->SetBorderStyle(bsNone);
        Form->SetBoundsRect({40, 40, 440, 240});
        // The transparent edit test looks for exactly this colour behind the edit.
        Form->SetColor(RGB(30, 160, 90));
        Form->Show();
        PumpUntilIdle();
    }
    // E is the edit class to build, made with the form as its owner. The text is set by the
    // program before the focus arrives, so it does not count as typing, and the queue is drained
    // so that the edit is ready for keys on return.
    template <class E>
    E* NewEdit(const String& text = String()) {
        auto* e = new E(Form);
        e->SetParent(Form);
        e->SetBounds(10, 10, 160, 22);
        e->SetText(text);
        e->SetFocus();
        PumpUntilIdle();
        return e;
    }
    // Equal positions place the caret and select nothing: (2, 2) in "abcd" puts it between b and
    // c.
    static void Select(TCustomEdit* e, Integer a, Integer b) { SendMessage(e->Handle(), EM_SETSEL, a, b); }
};

TEST_F(InnerEdit, IsAMultiLineWindowWithoutBorderOrReadOnlyStyle) {
    auto* e = NewEdit<TkxCustomEdit>("abc");
    e->SetReadOnly(true);
    // Read after SetReadOnly(true), so the missing ES_READONLY below shows that the refusal comes
    // from the control's own handling and not from the window style.
    const LONG st = GetWindowLong(e->Handle(), GWL_STYLE);
    EXPECT_NE(st & ES_MULTILINE, 0);
    EXPECT_EQ(st & ES_READONLY, 0) << "the window itself stays editable";
    EXPECT_EQ(st & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLong(e->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_EQ(LOWORD(SendMessage(e->Handle(), EM_GETMARGINS, 0, 0)), 2) << "a left margin of 2";
    // Recreated, the window keeps refusing edits.
    e->RecreateWnd();
    PumpUntilIdle();
    // The new window needs the focus again. Without it the typed letter would go elsewhere, and
    // the unchanged text would prove nothing.
    e->SetFocus();
    PumpUntilIdle();
    Type("x");
    EXPECT_EQ(e->Text(), "abc");
}

// Every path that edits the text is refused while read-only; Ctrl+C still copies.
TEST_F(InnerEdit, ReadOnlyRefusesEveryEditButCopies) {
    auto* e = NewEdit<TkxCustomEdit>("hello world");
    e->SetReadOnly(true);
    // This text serves twice: it is what a paste would insert, and it would be overwritten if a
    // refused cut still copied the selection.
    PutClip("PASTED");
    struct TCase {
        const char* Name;
        std::function<void()> Do;
    };
    const std::vector<TCase> cases = {
        {"typing", [] { Type("zz"); }},
        {"Backspace", [] { Chord(VK_BACK, false); }},
        {"Delete", [] { Chord(VK_DELETE, false); }},
        {"Shift+Delete", [] { Chord(VK_DELETE, false, true); }},
        {"Shift+Insert", [] { Chord(VK_INSERT, false, true); }},
        {"Ctrl+V", [] { Chord('V', true); }},
        {"Ctrl+X", [] { Chord('X', true); }},
        {"Ctrl+Z", [] { Chord('Z', true); }},
        {"WM_CUT", [e] { SendMessage(e->Handle(), WM_CUT, 0, 0); }},
        {"WM_PASTE", [e] { SendMessage(e->Handle(), WM_PASTE, 0, 0); }},
        {"WM_CLEAR", [e] { SendMessage(e->Handle(), WM_CLEAR, 0, 0); }},
        {"WM_UNDO", [e] { SendMessage(e->Handle(), WM_UNDO, 0, 0); }},
        {"EM_UNDO", [e] { SendMessage(e->Handle(), EM_UNDO, 0, 0); }},
        {"Enter", [] { Chord(VK_RETURN, false); }},
    };
    // An undo record to refuse: a change made by the program.
    Select(e, 0, 5);
    // TRUE makes the replacement undoable. It goes through although the control is read-only,
    // turning the text into "HELLO world", so an undo that slipped through would show up as "hello
    // world".
    SendMessage(e->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("HELLO"));
    for (const TCase& c : cases) {
        // Selected afresh for each case, so that any edit getting through has five characters to
        // replace or remove and cannot pass unnoticed.
        Select(e, 0, 5);
        c.Do();
        EXPECT_EQ(e->Text(), "HELLO world") << c.Name;
        EXPECT_EQ(Clip(), "PASTED") << c.Name;
    }
    Select(e, 6, 11);
    Chord('C', true);
    EXPECT_EQ(Clip(), "world");
    e->SetReadOnly(false);
    // The same typing that was refused above now replaces "HELLO", which shows that the refusal
    // came from the read-only setting alone.
    Select(e, 0, 5);
    Type("x");
    EXPECT_EQ(e->Text(), "x world");
}

TEST_F(InnerEdit, EnterAndEscapeGoToTheFormsButtonsAndNeverToTheText) {
    auto* ok = new TButton(Form);
    ok->SetParent(Form);
    ok->SetBounds(200, 10, 60, 24);
    // The form clicks its default button on Enter and its cancel button on Escape.
    ok->SetDefault(true);
    auto* cancel = new TButton(Form);
    cancel->SetParent(Form);
    cancel->SetBounds(200, 40, 60, 24);
    cancel->SetCancel(true);
    int oks = 0, cancels = 0;
    ok->OnClick = [&](TObject*) { ++oks; };
    cancel->OnClick = [&](TObject*) { ++cancels; };
    auto* e = NewEdit<TkxCustomEdit>("ab");
    std::vector<int> pressed;
    e->OnKeyPress = [&](TObject*, char& k) { pressed.push_back(static_cast<unsigned char>(k)); };
    Chord(VK_RETURN, false);
    EXPECT_EQ(oks, 1);
    Chord(VK_ESCAPE, false);
    EXPECT_EQ(cancels, 1);
    // OnKeyPress still receives both keys, as 13 and 27, although the buttons act on them.
    EXPECT_EQ(pressed, (std::vector<int>{13, 27}));
    EXPECT_EQ(e->Text(), "ab");
    // The window is a multi-line one, where Enter would normally break the line, so the count has
    // to stay at one.
    EXPECT_EQ(SendMessage(e->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

// A descendant's key filter that refuses every key it is offered.
class TRefusingEdit : public TkxCustomEdit {
public:
    using TkxCustomEdit::TkxCustomEdit;
    // The keys as they arrived, before the filter cleared them.
    std::vector<int> Offered;

protected:
    // The order matters: the key is recorded first, then cleared, and only then passed to the base
    // class, whose OnKeyPress handler therefore receives 0.
    void KeyPress(char& Key) override {
        Offered.push_back(static_cast<unsigned char>(Key));
        Key = 0;
        TkxCustomEdit::KeyPress(Key);
    }
};

TEST_F(InnerEdit, EnterAndEscapePassADescendantsKeyFilterAndStillReachTheFormsButtons) {
    auto* ok = new TButton(Form);
    ok->SetParent(Form);
    ok->SetBounds(200, 10, 60, 24);
    ok->SetDefault(true);
    auto* cancel = new TButton(Form);
    cancel->SetParent(Form);
    cancel->SetBounds(200, 40, 60, 24);
    cancel->SetCancel(true);
    int oks = 0, cancels = 0;
    ok->OnClick = [&](TObject*) { ++oks; };
    cancel->OnClick = [&](TObject*) { ++cancels; };
    auto* e = NewEdit<TRefusingEdit>("ab");
    std::vector<int> handed;
    e->OnKeyPress = [&](TObject*, char& k) { handed.push_back(static_cast<unsigned char>(k)); };
    Chord(VK_RETURN, false);
    Chord(VK_ESCAPE, false);
    EXPECT_EQ(e->Offered, (std::vector<int>{13, 27}));
    // The handler sees what the filter left of each key.
    EXPECT_EQ(handed, (std::vector<int>{0, 0}));
    // The filter turned both keys into 0 and the buttons were clicked all the same, so the form's
    // reaction does not depend on what KeyPress leaves of the key.
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(e->Text(), "ab");
}

TEST_F(InnerEdit, ContextMenuItemsFollowTextSelectionReadOnlyAndClipboard) {
    struct TCase {
        const char* Text;
        Integer SelA, SelB;
        bool ReadOnly;
        const char* Clipboard;
        // Undo, Cut, Copy, Paste, Delete, Select All
        std::array<bool, 6> Enabled;
    };
    // Cut and Delete need a selection and a writable edit, Copy needs only the selection, and
    // Paste needs text on the clipboard and a writable edit. Select All is off when there is no
    // text or when all of it is selected already, as with 0..4 in "abcd". Undo is off throughout,
    // since nothing has been typed yet.
    const TCase cases[] = {
        {"", 0, 0, false, "", {false, false, false, false, false, false}},
        {"", 0, 0, false, "x", {false, false, false, true, false, false}},
        {"abcd", 1, 3, false, "x", {false, true, true, true, true, true}},
        {"abcd", 2, 2, false, "", {false, false, false, false, false, true}},
        {"abcd", 0, 4, false, "", {false, true, true, false, true, false}},
        {"abcd", 1, 3, true, "x", {false, false, true, false, false, true}},
    };
    auto* e = NewEdit<TkxCustomEdit>();
    for (const TCase& c : cases) {
        e->SetText(c.Text);
        e->SetReadOnly(c.ReadOnly);
        Select(e, c.SelA, c.SelB);
        PutClip(c.Clipboard);
        // Built after text, selection and clipboard are in place, so the items are judged against
        // the state of this case.
        e->CreateSysPopupMenu();
        TMenuItem* root = e->SysPopupMenu()->Items();
        // The fixed positions used below reach up to 7, so a shorter menu has to end the test
        // here.
        ASSERT_EQ(root->Count(), 8);
        const std::vector<String> captions = {"Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"};
        std::array<bool, 6> enabled{};
        int k = 0;
        for (Integer i = 0; i < 8; ++i) {
            EXPECT_EQ(root->Items(i)->Caption(), captions[size_t(i)]);
            // Only real commands advance k. The separators at positions 1 and 6 are skipped, which
            // fits eight items into six flags.
            if (!root->Items(i)->IsLine()) enabled[size_t(k++)] = root->Items(i)->Enabled();
        }
        EXPECT_EQ(enabled, c.Enabled) << c.Text << " " << c.SelA << ".." << c.SelB << " ro " << c.ReadOnly;
    }
    // Undo once the user changed the text; the commands run the edit operations.
    e->SetReadOnly(false);
    e->SetText("abc");
    Select(e, 3, 3);
    // Typed after the caret was put at the end, this gives "abcd", and Undo has to bring back
    // "abc".
    Type("d");
    e->CreateSysPopupMenu();
    TMenuItem* root = e->SysPopupMenu()->Items();
    EXPECT_TRUE(root->Items(0)->Enabled());
    root->Items(0)->Click();
    EXPECT_EQ(e->Text(), "abc");
    root->Items(7)->Click();
    EXPECT_EQ(e->SelLength(), 3);
    // Built again because Select All has just created the selection that Copy needs, and the items
    // are then fetched from the new menu.
    e->CreateSysPopupMenu();
    root = e->SysPopupMenu()->Items();
    root->Items(3)->Click();
    EXPECT_EQ(Clip(), "abc");
    // The menu goes once its command has run.
    SendMessage(e->Handle(), WM_AFTERDISPATCH, 0, 0);
    EXPECT_EQ(e->SysPopupMenu(), nullptr);
}

TEST_F(InnerEdit, MenuTextsAreThoseOfTheFormSkinnersResourceStrings) {
    auto* sd = new TkxSkinData(Form);
    auto* strs = new TkxResourceStrData(Form);
    // Only two of the captions are supplied, so that the last check can ask for one that is
    // missing.
    strs->ResStrings()->SetText("EDIT_UNDO=Rueckgaengig\r\nEDIT_CUT=Ausschneiden\r\n");
    sd->SetResourceStrData(strs);
    auto* nrv = new TkxNorvane(Form);
    auto* e = NewEdit<TkxCustomEdit>("abc");
    // The edit's own skin data is not asked.
    e->CreateSysPopupMenu();
    // No skin data is attached to the form's component yet, so the built-in caption appears.
    EXPECT_EQ(e->SysPopupMenu()->Items()->Items(0)->Caption(), "Undo");
    nrv->SetSkinData(sd);
    e->CreateSysPopupMenu();
    TMenuItem* root = e->SysPopupMenu()->Items();
    EXPECT_EQ(root->Items(0)->Caption(), "Rueckgaengig");
    EXPECT_EQ(root->Items(2)->Caption(), "Ausschneiden");
    EXPECT_EQ(root->Items(3)->Caption(), "") << "a key missing from attached texts is empty";
}

// The transparent edit shows its parent behind the system's text.
TEST_F(InnerEdit, TransparentEditShowsTheParentBehindItsText) {
    // A single narrow letter at the left keeps both sampled points, 100 and 150 pixels across,
    // clear of the text.
    auto* e = NewEdit<TkxCustomEdit>("i");
    e->SetEditTransparent(true);
    PumpUntilIdle();
    e->Invalidate();
    PumpUntilIdle();
    const TPoint o = e->ClientToScreen(TPoint{0, 0});
    const TSnapshot shot = SnapshotScreen();
    EXPECT_EQ(shot.ColorAt(o.X + 150, o.Y + 18), RGB(30, 160, 90));
    EXPECT_EQ(shot.ColorAt(o.X + 100, o.Y + 2), RGB(30, 160, 90));
}

// ---------------------------------------------------------------------------
// The numeric inner edit.

TEST_F(InnerEdit, NumEditAcceptsOnlyTheCharactersOfANumber) {
    // Taken from the current format settings, so the cases hold whether the separator is a point
    // or a comma.
    const char sep = FormatSettings().DecimalSeparator[0];
    const String two = String(1, sep) + String(1, sep);
    struct TCase {
        bool Float;
        const char* Start;
        Integer SelA, SelB;
        String Typed;
        String Result;
    };
    // Each character is judged against the text as it stands at that moment. Of "--" typed before
    // "12" the first minus is taken and the second refused, giving "-12". With "-1" selected in
    // "-12" a new minus is allowed, because the old one is about to be replaced, and "-2" remains.
    // A minus is refused at any place but the front, and a separator is taken only with Float on,
    // and only once.
    const TCase cases[] = {
        {false, "12", 2, 2, "3a4", "1234"},
        {false, "12", 2, 2, String(1, sep), "12"},
        {true, "12", 2, 2, two + "5", "12" + String(1, sep) + "5"},
        {false, "12", 0, 0, "--", "-12"},
        {false, "12", 1, 1, "-", "12"},
        {false, "-12", 0, 0, "-", "-12"},
        {false, "-12", 0, 2, "-", "-2"},
        {false, "12", 0, 1, "-", "-2"},
    };
    auto* e = NewEdit<TkxSkinNumEdit>();
    for (const TCase& c : cases) {
        e->Float = c.Float;
        e->SetText(c.Start);
        Select(e, c.SelA, c.SelB);
        // Sent straight to the window, one character at a time. The cast keeps a character above
        // 127 from turning into a negative value.
        for (char ch : c.Typed) SendMessage(e->Handle(), WM_CHAR, static_cast<unsigned char>(ch), 0);
        EXPECT_EQ(e->Text(), c.Result) << c.Start << " + " << c.Typed;
    }
}

TEST_F(InnerEdit, NumEditTurnsArrowsAndWheelIntoUpAndDown) {
    auto* e = NewEdit<TkxSkinNumEdit>("5");
    std::vector<char> steps;
    int keyDowns = 0;
    e->OnUpClick = [&](TObject* s) {
        EXPECT_EQ(s, e);
        steps.push_back('U');
    };
    e->OnDownClick = [&](TObject*) { steps.push_back('D'); };
    e->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDowns; };
    Chord(VK_UP, false);
    Chord(VK_DOWN, false);
    EXPECT_EQ(keyDowns, 0) << "the arrows never reach OnKeyDown";
    const TPoint o = e->ClientToScreen(TPoint{5, 5});
    // The pointer is put over the edit before the wheel is turned.
    Move(o.X, o.Y);
    Wheel(-WHEEL_DELTA); // towards the user
    Wheel(WHEEL_DELTA);
    // A wheel message with a distance of zero is no step in either direction. Two arrow keys and
    // two wheel turns have given U, D, U, D, and the log must still end there.
    SendMessage(e->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0), MakeLParam(o.X, o.Y));
    EXPECT_EQ(String(steps.begin(), steps.end()), "UDUD");
    // With the editor off, typing and Backspace are refused, the steps stay.
    e->SetEditorEnabled(false);
    // The caret goes behind the 5, so that Backspace would have something to delete.
    Select(e, 1, 1);
    Type("7");
    Chord(VK_BACK, false);
    EXPECT_EQ(e->Text(), "5");
    Chord(VK_UP, false);
    // The last entry so far was a D, so a U at the end can only come from this key press.
    EXPECT_EQ(steps.back(), 'U');
}

TEST_F(InnerEdit, NumEditTellsMouseEnterAndLeave) {
    auto* e = NewEdit<TkxSkinNumEdit>("5");
    String log;
    e->OnMouseEnter = [&](TObject*) { log += "E"; };
    e->OnMouseLeave = [&](TObject*) { log += "L"; };
    const TPoint o = e->ClientToScreen(TPoint{5, 5});
    Move(o.X, o.Y);
    // Far outside the 160 by 22 edit, yet still over the form.
    Move(o.X + 300, o.Y + 150);
    Advance(200);
    EXPECT_EQ(log, "EL");
}

} // namespace
} // namespace kx::test
