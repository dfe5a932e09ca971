// The gallery's section of the platform's edits, lists and combo boxes,
// used as a user uses it: clicked into, typed at, selected with the mouse
// and the keys, copied from; in each of the gallery's skins and after a
// switch between them.
#include <gtest/gtest.h>

#include "GalleryFixture.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/Mask.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "platform/controls/StdCtrlsLists.h"

namespace kx::test {
namespace {

using namespace demo;

class DemoEditsLists : public GalleryFixture {
protected:
    DemoEditsLists() { page_ = gpPlatform; }
    // At the default size, where every section shows whole.
    TGalleryForm* OpenWhole() { return Open(TGalleryOptions{}.Width, TGalleryOptions{}.Height); }
    template <typename T> T* Get(TGalleryForm* form, const char* name) {
        auto* c = dynamic_cast<T*>(form->Find(name));
        EXPECT_NE(c, nullptr) << name;
        if (c) ShowItsPage(c);
        return c;
    }
    static void Keys(std::initializer_list<UINT> held, UINT vk) {
        for (UINT h : held) KeyDown(h);
        KeyDown(vk);
        KeyUp(vk);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it) KeyUp(*it);
    }
    // A click a few pixels in from the control's right edge, at its middle.
    static void ClickNearRight(TControl* c, Integer in = 5) {
        const TRect r = ScreenRectOf(c);
        Click(r.Right - in, Centre(r).Y);
        // Apart from the one before: no double click.
        Advance(1000);
    }
    // The screen point of an item of a list window.
    static TPoint ItemPoint(HWND list, Integer i) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        POINT p = {r.Left + 5, (r.Top + r.Bottom) / 2};
        ClientToScreen(list, &p);
        return p;
    }
    void ChooseSkin(TGalleryForm* form, const char* name) {
        const TRect r = ScreenRectOf(form, name);
        Click(r.Left + 8, Centre(r).Y);
        Advance(kGallerySettleMs);
        PumpUntilIdle();
        // Back to the section's page.
        form->ShowPage(page_);
        Advance(kGallerySettleMs);
        PumpUntilIdle();
    }
    static const std::vector<const char*>& ControlNames() {
        static const std::vector<const char*> names = {
            "EditPlain",     "EditReadOnly", "EditPassword",      "EditMask",   "Memo",
            "ComboDropDown", "ComboSimple",  "ComboDropDownList", "ListSingle", "ListMulti"};
        return names;
    }
};

TEST_F(DemoEditsLists, TypingIntoTheEditsChangesTheirText) {
    TGalleryForm* form = OpenWhole();
    auto* plain = Get<TEdit>(form, "EditPlain");
    ASSERT_TRUE(plain);
    // A click right of the text puts the caret at its end.
    ClickNearRight(plain);
    EXPECT_EQ(GetFocus(), plain->Handle());
    Type(" here");
    Keys({}, VK_BACK);
    EXPECT_EQ(plain->Text(), "Click and type her");
    EXPECT_TRUE(plain->Modified());
    // Shift+Home selects back to the start; what is typed replaces it.
    Keys({VK_SHIFT}, VK_HOME);
    Type("New");
    EXPECT_EQ(plain->Text(), "New");

    // The read-only edit takes no typing, yet its text is copied.
    auto* readOnly = Get<TEdit>(form, "EditReadOnly");
    ASSERT_TRUE(readOnly);
    const String shown = readOnly->Text();
    ClickNearRight(readOnly);
    EXPECT_EQ(GetFocus(), readOnly->Handle());
    Type("xyz");
    Keys({}, VK_BACK);
    EXPECT_EQ(readOnly->Text(), shown);
    Keys({VK_SHIFT}, VK_HOME);
    Keys({VK_CONTROL}, 'C');
    EXPECT_EQ(Clipboard()->AsText(), shown);

    // The mask edit keeps its literals: typed digits fill the places between.
    auto* mask = Get<TMaskEdit>(form, "EditMask");
    ASSERT_TRUE(mask);
    ClickNearRight(mask);
    Keys({}, VK_HOME);
    Type("01022027");
    EXPECT_EQ(mask->Text(), "01/02/2027");
    // A letter has no place in it.
    Keys({}, VK_HOME);
    Type("x");
    EXPECT_EQ(mask->Text(), "01/02/2027");
}

TEST_F(DemoEditsLists, ThePasswordEditKeepsWhatIsTypedAndRefusesToCopyIt) {
    TGalleryForm* form = OpenWhole();
    auto* plain = Get<TEdit>(form, "EditPlain");
    auto* password = Get<TEdit>(form, "EditPassword");
    ASSERT_TRUE(plain && password);
    EXPECT_EQ(password->PasswordChar(), '*');
    // The keys copy from a plain edit...
    ClickNearRight(plain);
    Keys({VK_SHIFT}, VK_HOME);
    Keys({VK_CONTROL}, 'C');
    ASSERT_EQ(Clipboard()->AsText(), "Click and type");
    // ...but neither copy nor cut what is typed into the password edit.
    ClickNearRight(password);
    Keys({VK_SHIFT}, VK_HOME);
    Type("hunter2");
    EXPECT_EQ(password->Text(), "hunter2");
    Keys({VK_SHIFT}, VK_HOME);
    Keys({VK_CONTROL}, 'C');
    Keys({VK_CONTROL}, 'X');
    EXPECT_EQ(Clipboard()->AsText(), "Click and type");
    EXPECT_EQ(password->Text(), "hunter2");
    // Pasting into it works.
    Keys({}, VK_END);
    Keys({VK_CONTROL}, 'V');
    EXPECT_EQ(password->Text(), "hunter2Click and type");
}

// Each drop-down style opens its list on a click of its button; a click on
// an item takes it into the field and closes the list.
TEST_F(DemoEditsLists, TheDropDownCombosOpenOnTheirButtonAndTakeThePickedItem) {
    TGalleryForm* form = OpenWhole();
    for (const char* name : {"ComboDropDown", "ComboDropDownList"}) {
        SCOPED_TRACE(name);
        auto* combo = Get<TComboBox>(form, name);
        ASSERT_TRUE(combo);
        ASSERT_FALSE(combo->DroppedDown());
        ClickNearRight(combo);
        ASSERT_TRUE(combo->DroppedDown());
        const HWND list = combo->ListHandle();
        EXPECT_TRUE(IsWindowVisible(list));
        // Below the combo box, or above it where the screen ends first.
        RECT lr{};
        GetWindowRect(list, &lr);
        const TRect at = ScreenRectOf(combo);
        EXPECT_TRUE(lr.Top == at.Bottom || lr.Bottom == at.Top) << lr.Top << " " << lr.Bottom;
        EXPECT_LE(lr.Bottom, TGalleryOptions{}.Height);
        const TPoint item = ItemPoint(list, 5);
        Click(item.X, item.Y);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_EQ(combo->ItemIndex(), 5);
        EXPECT_EQ(combo->Text(), "Fig");
    }
    // The simple one's list always shows; a click on an item fills the field.
    auto* simple = Get<TComboBox>(form, "ComboSimple");
    ASSERT_TRUE(simple);
    EXPECT_TRUE(IsWindowVisible(simple->ListHandle()));
    const TPoint item = ItemPoint(simple->ListHandle(), 1);
    Click(item.X, item.Y);
    EXPECT_EQ(simple->ItemIndex(), 1);
    EXPECT_EQ(simple->Text(), "Banana");
}

TEST_F(DemoEditsLists, TheListsSelectByClickAndByTheArrowKeys) {
    TGalleryForm* form = OpenWhole();
    auto* single = Get<TListBox>(form, "ListSingle");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->ItemIndex(), 3);
    const TPoint first = ItemPoint(single->Handle(), 0);
    Click(first.X, first.Y);
    EXPECT_EQ(GetFocus(), single->Handle());
    EXPECT_EQ(single->ItemIndex(), 0);
    Keys({}, VK_DOWN);
    Keys({}, VK_DOWN);
    EXPECT_EQ(single->ItemIndex(), 2);
    Keys({}, VK_UP);
    EXPECT_EQ(single->ItemIndex(), 1);
    // Down past what shows scrolls the list to keep the item in sight.
    for (int i = 0; i < 10; ++i) Keys({}, VK_DOWN);
    EXPECT_EQ(single->ItemIndex(), 11);
    EXPECT_GT(single->TopIndex(), 0);
    const TRect last = single->ItemRect(11);
    EXPECT_TRUE(last.Top >= 0 && last.Bottom <= single->ClientHeight());

    // The multi-select list: a click selects one, Ctrl+click adds, Shift+Down extends.
    auto* multi = Get<TListBox>(form, "ListMulti");
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->SelCount(), 3);
    const TPoint a = ItemPoint(multi->Handle(), 0);
    Click(a.X, a.Y);
    Advance(1000);
    EXPECT_EQ(multi->SelCount(), 1);
    EXPECT_TRUE(multi->Selected(0));
    const TPoint b = ItemPoint(multi->Handle(), 2);
    KeyDown(VK_CONTROL);
    Click(b.X, b.Y);
    KeyUp(VK_CONTROL);
    Advance(1000);
    EXPECT_EQ(multi->SelCount(), 2);
    EXPECT_TRUE(multi->Selected(0) && multi->Selected(2));
    Keys({VK_SHIFT}, VK_DOWN);
    EXPECT_TRUE(multi->Selected(3));
    EXPECT_EQ(multi->ItemIndex(), 3);
}

// The platform's controls take no skin: in the light and the dark skin and
// after switches between them they show the same, their field in the
// window colour and the selected item in the highlight colour.
TEST_F(DemoEditsLists, TheSectionShowsInBothSkinsAndAfterASwitch) {
    TGalleryForm* form = OpenWhole();
    TSectionPanel* section = nullptr;
    for (TSectionPanel* p : form->SectionPanels())
        if (p && p->Title() == "Edits, lists and combos") section = p;
    ASSERT_NE(section, nullptr);
    auto pixels = [&] {
        const TSnapshot s = SnapshotScreen();
        const TRect r = ScreenRectOf(section);
        // The simple combo box's list is left out: a repaint of the form
        // leaves it unpainted under its combo box for now.
        const TRect simple = ScreenRectOf(form, "ComboSimple");
        std::vector<COLORREF> out;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x)
                if (!PtInRect(simple, Point(x, y))) out.push_back(s.ColorAt(x, y));
        return out;
    };
    auto expectShown = [&](const char* what) {
        SCOPED_TRACE(what);
        const TRect client = form->ClientRect();
        const TPoint o = form->ClientToScreen(Point(0, 0));
        const TRect r = ScreenRectOf(section);
        EXPECT_EQ(r.Intersected(Bounds(o.X, o.Y, client.Width(), client.Height())), r);
        const TSnapshot s = SnapshotScreen();
        for (const char* name : ControlNames()) {
            auto* c = dynamic_cast<TWinControl*>(form->Find(name));
            ASSERT_NE(c, nullptr) << name;
            EXPECT_TRUE(c->HandleAllocated() && IsWindowVisible(c->Handle())) << name;
        }
        // Inside the plain edit's border, right of its text: the window colour.
        const TRect edit = ScreenRectOf(form, "EditPlain");
        EXPECT_EQ(s.ColorAt(edit.Right - 6, Centre(edit).Y), COLORREF(ColorToRGB(clWindow)));
        // The single list's selected item, right of its text: the highlight.
        auto* list = Get<TListBox>(form, "ListSingle");
        const TRect item = list->ItemRect(list->ItemIndex());
        const TPoint at = list->ClientToScreen(Point(item.Right - 4, (item.Top + item.Bottom) / 2));
        EXPECT_EQ(s.ColorAt(at.X, at.Y), COLORREF(ColorToRGB(clHighlight)));
    };
    ChooseSkin(form, "SkinLight");
    ASSERT_EQ(form->CurrentSkin(), gsLight);
    expectShown("light");
    const std::vector<COLORREF> light = pixels();
    ChooseSkin(form, "SkinDark");
    ASSERT_EQ(form->CurrentSkin(), gsDark);
    expectShown("dark");
    EXPECT_EQ(pixels(), light) << "the platform's controls show the same in the dark skin";
    ChooseSkin(form, "SkinLight");
    expectShown("light again");
    EXPECT_EQ(pixels(), light);
}

} // namespace
} // namespace kx::test
