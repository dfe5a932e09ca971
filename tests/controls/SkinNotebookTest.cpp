// The notebook: its string view of the pages, switching with the focus
// moved off a hidden page, page buttons around the active page, the pages'
// click-through surface and the form file.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsNotebook.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Where the form stands on the screen. The tests below get their click points from ClientToScreen
// and need no sums with it.
constexpr Integer kFX = 40, kFY = 30;

// A bare control with a window of its own, so that it can hold the focus, be clicked and be saved
// as the child of a page.
class TFocusBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class SkinNotebook : public SkinFixture {
protected:
    TForm* Form = nullptr;
    // Owned by Form and created anew for each test, with the single page it starts with.
    TkxSkinNotebook* N = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300), RGB(255, 255, 255));
        N = new TkxSkinNotebook(Form);
        N->SetBounds(10, 10, 200, 200);
        N->SetParent(Form);
        PumpUntilIdle();
    }
    // Which pages show, as a string of 0 and 1.
    String Shown() const {
        // One character for each page in page order, so "001" means that only the third page
        // shows.
        String s;
        for (Integer i = 0; i < N->PageCount(); ++i) s += N->Page(i)->Visible() ? '1' : '0';
        return s;
    }
};

// Works on one notebook throughout; each block starts from the pages and the active page the block
// before it left.
TEST_F(SkinNotebook, StringViewAddsDeletesMovesAndKeepsTheShownPageInStep) {
    EXPECT_EQ(N->PageCount(), 1);
    EXPECT_EQ(N->Pages()->Strings(0), "Default");
    EXPECT_EQ(N->PageIndex(), 0);
    TStringList captions;
    for (const char* s : {"One", "Two", "Three"}) captions.Add(s);
    N->SetPages(&captions);
    EXPECT_EQ(N->PageCount(), 3);
    // The new list replaces the first page, and the page added last ends up active.
    EXPECT_EQ(N->PageIndex(), 2);
    EXPECT_EQ(N->ActivePage(), "Three");
    EXPECT_EQ(Shown(), "001");

    // Moving page 0 to 2 exchanges them; the active page keeps showing.
    N->Pages()->Move(0, 2);
    // An exchange, not a shift: shifting would have given Two, Three, One. The active page was at
    // 2 and is now at 0, so the index has to follow it.
    EXPECT_EQ(N->Pages()->Strings(0), "Three");
    EXPECT_EQ(N->Pages()->Strings(1), "Two");
    EXPECT_EQ(N->Pages()->Strings(2), "One");
    EXPECT_EQ(N->PageIndex(), 0);
    EXPECT_EQ(N->ActivePage(), "Three");
    EXPECT_EQ(Shown(), "100");

    // Deleting the active page shows page 0 in its place.
    N->Pages()->Delete(0);
    EXPECT_EQ(N->PageIndex(), 0);
    EXPECT_EQ(N->ActivePage(), "Two");
    EXPECT_EQ(Shown(), "10");
    // This time a page in front of the active one is deleted. "One" stays active while its index
    // drops from 1 to 0.
    N->SetActivePage("One");
    N->Pages()->Delete(0);
    EXPECT_EQ(N->ActivePage(), "One");
    EXPECT_EQ(Shown(), "1");

    N->Pages()->SetStrings(0, "Renamed");
    EXPECT_EQ(N->Page(0)->Caption(), "Renamed");
    // An unknown caption and an index past the end are both ignored, and the active page stays.
    N->SetActivePage("nothing of that name");
    EXPECT_EQ(N->PageIndex(), 0);
    N->SetPageIndex(5);
    EXPECT_EQ(N->PageIndex(), 0);

    N->Pages()->Clear();
    EXPECT_EQ(N->PageIndex(), -1);
    // With no active page there is no caption to give, so asking for it raises instead of
    // returning an empty string.
    EXPECT_THROW(N->ActivePage(), EStringListError);
    EXPECT_THROW(N->Pages()->Strings(0), EStringListError);
    EXPECT_THROW(N->Pages()->Delete(0), EStringListError);
}

TEST_F(SkinNotebook, SwitchingMovesTheFocusOffTheHiddenPage) {
    N->Pages()->Add("Second");
    // Adding a page makes it the active one, so the test goes back to page 0, where the control
    // that gets the focus first must be visible.
    N->SetPageIndex(0);
    auto* onFirst = new TFocusBox(Form);
    onFirst->SetTabStop(true);
    onFirst->SetBounds(5, 5, 40, 20);
    onFirst->SetParent(N->Page(0));
    auto* onSecond = new TFocusBox(Form);
    onSecond->SetTabStop(true);
    onSecond->SetBounds(5, 5, 40, 20);
    onSecond->SetParent(N->Page(1));
    PumpUntilIdle();
    onFirst->SetFocus();
    PumpUntilIdle();
    Integer changed = 0;
    // Attached only now, so that the count covers the one switch below and not the setting up.
    N->OnPageChanged = [&](TObject*) { ++changed; };
    N->SetPageIndex(1);
    PumpUntilIdle();
    EXPECT_EQ(changed, 1);
    // The focus goes to the control on the new page; left where it was, it would sit on a page
    // that is no longer visible.
    EXPECT_TRUE(onSecond->Focused());
    EXPECT_EQ(Shown(), "01");

    // A click on the page's own surface passes through; its controls get theirs.
    Integer clicks = 0;
    onSecond->OnClick = [&](TObject*) { ++clicks; };
    const TPoint p = onSecond->ClientToScreen({5, 5});
    Click(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    // Well clear of the box, which ends at (45, 25) in the page.
    const TPoint empty = N->Page(1)->ClientToScreen({150, 150});
    // The hit test takes screen coordinates. The answer HTTRANSPARENT makes Windows offer the
    // mouse message to the window underneath.
    EXPECT_EQ(SendMessage(N->Page(1)->Handle(), WM_NCHITTEST, 0, MAKELPARAM(empty.X, empty.Y)), HTTRANSPARENT);
}

// Buttons up to and including the active page's stand above it and the later ones below, so with
// page 1 of four active there are two on each side.
TEST_F(SkinNotebook, PageButtonsStandAroundTheActivePage) {
    for (const char* s : {"B", "C", "D"}) N->Pages()->Add(s);
    N->SetButtonsMode(true);
    N->SetPageIndex(1);
    PumpUntilIdle();
    ASSERT_EQ(N->ButtonCount(), 4);
    // Reads the position at each call, so it gives the layout of the moment.
    auto top = [&](Integer i) { return N->Button(i)->Top(); };
    EXPECT_EQ(N->Button(0)->Align(), alTop);
    EXPECT_EQ(N->Button(1)->Align(), alTop);
    EXPECT_EQ(N->Button(2)->Align(), alBottom);
    EXPECT_EQ(N->Button(3)->Align(), alBottom);
    const Integer inner = N->GetSkinClientRect().Top;
    EXPECT_EQ(top(0), inner);
    EXPECT_EQ(top(1), inner + 25);
    EXPECT_LT(top(2), top(3)) << "both groups in page order";
    EXPECT_EQ(top(3) + 25, N->GetSkinClientRect().Bottom);
    // The page fills what the buttons leave: it starts below two buttons of 25 pixels and ends
    // where the first bottom button begins.
    EXPECT_EQ(N->Page(1)->Top(), inner + 50);
    EXPECT_EQ(N->Page(1)->Top() + N->Page(1)->Height(), top(2));

    // Clicking a bottom button activates its page and moves it up.
    const TPoint c = N->Button(3)->ClientToScreen({10, 10});
    Click(c.X, c.Y);
    PumpUntilIdle();
    EXPECT_EQ(N->PageIndex(), 3);
    // Page 3 is the last, so no button is left to stand below it.
    for (Integer i = 0; i < 4; ++i) EXPECT_EQ(N->Button(i)->Align(), alTop) << i;
    EXPECT_EQ(N->Button(3)->Caption(), "D");
    N->SetButtonsMode(false);
    EXPECT_EQ(N->ButtonCount(), 0);
}

// Writes a form to text and reads it into a new one, then does the same with a page index that
// does not exist.
TEST_F(SkinNotebook, FormFileKeepsPagesAndAMissingActivePageLoadsAsNone) {
    auto* form = new TForm(Application());
    form->SetName("BookForm");
    auto* nb = new TkxSkinNotebook(form);
    nb->SetParent(form);
    nb->SetName("Book");
    nb->Pages()->Add("Second");
    auto* inner = new TFocusBox(form);
    inner->SetName("Inner");
    inner->SetParent(nb->Page(1));
    String text = ComponentToText(form);
    // Takes the notebook, its pages and the inner control with it, so what is read back can only
    // come from the text.
    delete form;
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("TkxSkinPage"), String::npos);
    EXPECT_NE(text.find("PageIndex = 1"), String::npos);
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* book = dynamic_cast<TkxSkinNotebook*>(back->FindComponent("Book"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->PageCount(), 2);
    EXPECT_EQ(book->PageIndex(), 1);
    EXPECT_EQ(book->ActivePage(), "Second");
    EXPECT_TRUE(book->Page(1)->Visible());
    delete back;

    String damaged = text;
    // 13 is the length of the text replaced. Index 9 lies past the two pages.
    damaged.replace(damaged.find("PageIndex = 1"), 13, "PageIndex = 9");
    back = new TForm(Application());
    TextToComponent(damaged, back);
    book = dynamic_cast<TkxSkinNotebook*>(back->FindComponent("Book"));
    ASSERT_NE(book, nullptr);
    // A bad index becomes no page at all, not the nearest valid one, and both pages stay hidden.
    EXPECT_EQ(book->PageIndex(), -1);
    EXPECT_FALSE(book->Page(0)->Visible());
    EXPECT_FALSE(book->Page(1)->Visible());
    // Saving with no active page raises nothing.
    EXPECT_NO_THROW(ComponentToText(back));
    delete back;
}

} // namespace
} // namespace kx::test
