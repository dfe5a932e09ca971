/*
 * Drives the open and save dialogs with simulated keys and clicks against a real directory tree in
 * the temp folder, then checks what the dialogs list and return. Execute blocks in a modal loop,
 * so a test that shows a dialog first arms WhenModal and then calls Execute. The armed steps run
 * from a timer inside that loop, find the dialog's controls by name, and have to end by closing
 * the dialog, or Execute would not return. The mask matcher and the published properties are
 * checked without showing a dialog.
 */
#include "ControlsTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/controls/DialogsFile.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "platform/controls/StdCtrlsLists.h"
#include "platform/testing/Driver.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Runs Steps inside the modal loop of the first modal form other than Not
// that becomes active: dialogs and the boxes they open run loops of their own.
void WhenModal(std::function<void(TCustomForm*)> Steps, TCustomForm* Not = nullptr) {
    // The timer has to outlive this call, because the dialog opens only after WhenModal returns;
    // the application owns it.
    auto* timer = new TTimer(Application());
    timer->SetInterval(50);
    // Steps moves into the closure, so callers can pass a temporary lambda. Locals it captures by
    // reference must still live when the modal loop runs.
    timer->SetOnTimer([timer, Not, Steps = std::move(Steps)](TObject*) {
        TCustomForm* f = Screen()->ActiveCustomForm();
        // With no active form, the excluded form or a form that is not modal, the timer keeps
        // running and looks again 50 ms later.
        if (!f || f == Not || !f->FormState().Contains(fsModal)) return;
        // Stop before running Steps: they may open a box with a loop of its own, where this timer
        // would tick again and run the same steps a second time.
        timer->SetEnabled(false);
        Steps(f);
    });
}

void Key(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
}

// Gives null both when the name is not found and when the component is of another class.
template <class C> C* Part(TComponent* Form, const char* Name) { return dynamic_cast<C*>(Form->FindComponent(Name)); }

std::vector<String> ItemsOf(TListBox* L) {
    std::vector<String> v;
    for (Integer i = 0; i < L->Items()->Count(); ++i) v.push_back(L->Items()->Strings(i));
    return v;
}

void ClickAt(TControl* C) {
    // Click takes screen coordinates, so the middle is computed in client coordinates first and
    // then converted. A control of 75 by 25 is hit at (37, 12) from its own corner.
    const TPoint p = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
    Click(p.X, p.Y);
}

// The centre of a list item on the screen.
TPoint ItemPoint(TListBox* L, const String& Item) {
    const Integer i = L->Items()->IndexOf(Item);
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions returning void. A
    // missing item is therefore reported by name, but the code below still runs.
    EXPECT_GE(i, 0) << Item;
    const TRect r = L->ItemRect(i);
    // Only the height is halved; the x is 10 pixels in from the item's left edge. An item from 16
    // to 32 is hit at height 24.
    return L->ClientToScreen(TPoint{r.Left + 10, (r.Top + r.Bottom) / 2});
}

// The button of a message box by its caption without "&".
TButton* BoxButton(TCustomForm* Box, const String& Caption) {
    for (Integer i = 0; i < Box->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(Box->Controls(i))) {
            String c = b->Caption();
            // Works on a copy of the caption, so the button keeps its accelerator: "&Yes" is
            // compared as "Yes".
            std::erase(c, '&');
            if (c == Caption) return b;
        }
    return nullptr;
}

class FileDialogs : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, so the tree is removed and built anew for each test.
        Root = fs::temp_directory_path() / ("kx-filedlg-" + std::to_string(getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root / "docs" / "inner");
        fs::create_directories(Root / "Archive");
        fs::create_directories(Root / ".hidden");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a dialog reads the folder.
        for (const char* f : {"b.txt", "A.TXT", "notes.md", ".secret.txt", "docs/inside.txt"}) std::ofstream(Root / f) << "x";
        // The link's target does not exist, which create_symlink accepts. Its name fits "*.txt",
        // so the filter cannot be what keeps it out of the list.
        fs::create_symlink(Root / "nowhere", Root / "broken.txt");
        fs::create_symlink(Root / "docs", Root / "link-to-docs");
        // This form is not modal, so WhenModal passes over it. It is also the one form left when a
        // dialog has closed, hence the FormCount of 1 in the tests.
        Main = NewForm({0, 0, 200, 100});
        Application()->SetMainForm(Main);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, so the base TearDown
        // still runs. Links are removed themselves, not followed.
        fs::remove_all(Root, ec);
        ControlsFixture::TearDown();
    }
    fs::path Root;
    TForm* Main = nullptr;
};

TEST(FileMask, MatchesLikeTheDesktopsDialogs) {
    // "abcabd" against "*abd" needs backtracking: "ab" fits at the start, then "c" is not "d", and
    // the star has to take "abc" instead. "*.*" also takes names without a dot, and an empty mask
    // list matches nothing.
    struct TCase {
        const char* Name;
        const char* Masks;
        bool Match;
    } cases[] = {
        {"a.txt", "*.txt", true},      {"A.TXT", "*.txt", true},          {"a.txt.bak", "*.txt", false},
        {"README", "*.*", true},       {"a.md", "*.txt;*.md", true},      {"a.md", "*.txt; *.md", true},
        {"ab.c", "?b.c", true},        {"b.c", "?b.c", false},            {"x", "", false},
        {"abcabd", "*abd", true},      {"a.txt", "*.txt;", true},         {"file", "f*e", true},
    };
    for (const TCase& c : cases) EXPECT_EQ(MatchesFileMask(c.Name, c.Masks), c.Match) << c.Name << " " << c.Masks;
}

// Folders first with the way up, sorted without regard to case; hidden
// entries and links that lead nowhere are left out; the filter picks the
// files, and choosing a file and clicking Open gives its full name.
TEST_F(FileDialogs, ListsTheFolderAndOpensTheChosenFile) {
    TOpenDialog d(nullptr);
    // Captions and masks alternate, separated by "|". The pairs count from 1, so "All" is
    // FilterIndex 2.
    d.SetFilter("Text files|*.txt|All|*.*");
    d.SetInitialDir(Root.string());
    WhenModal([](TCustomForm* f) {
        // The whole layout lies inside the frame.
        for (Integer i = 0; i < f->ControlCount(); ++i) {
            const TControl* c = f->Controls(i);
            EXPECT_TRUE(c->Left() >= 0 && c->Top() >= 0 && c->Left() + c->Width() <= f->ClientWidth() &&
                        c->Top() + c->Height() <= f->ClientHeight())
                << c->Name();
        }
        auto* folders = Part<TListBox>(f, "FolderList");
        auto* files = Part<TListBox>(f, "FileList");
        EXPECT_EQ(ItemsOf(folders), (std::vector<String>{"..", "Archive", "docs", "link-to-docs"}));
        EXPECT_EQ(ItemsOf(files), (std::vector<String>{"A.TXT", "b.txt"}));
        auto* combo = Part<TComboBox>(f, "FilterCombo");
        combo->SetFocus();
        Key(VK_DOWN); // "All"
        EXPECT_EQ(ItemsOf(files), (std::vector<String>{"A.TXT", "b.txt", "notes.md"}));
        // Taken only after the filter change, since "notes.md" is not in the list before it.
        const TPoint p = ItemPoint(files, "notes.md");
        Click(p.X, p.Y);
        EXPECT_EQ(Part<TEdit>(f, "FileNameEdit")->Text(), "notes.md");
        ClickAt(Part<TButton>(f, "OKButton"));
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName(), (Root / "notes.md").string());
    EXPECT_EQ(d.FilterIndex(), 2);
    // The dialog's form exists only while Execute runs; afterwards just the main form is left.
    EXPECT_EQ(d.Form(), nullptr);
    EXPECT_EQ(Screen()->FormCount(), 1);
}

// Into a folder by double click, out by "..", and by typing a folder's name.
TEST_F(FileDialogs, BrowsesByDoubleClickAndByTypedFolderNames) {
    TOpenDialog d(nullptr);
    d.SetFilter("All|*.*");
    d.SetInitialDir(Root.string());
    WhenModal([this](TCustomForm* f) {
        auto* folders = Part<TListBox>(f, "FolderList");
        auto* path = Part<TLabel>(f, "PathLabel");
        TPoint p = ItemPoint(folders, "docs");
        DoubleClick(p.X, p.Y);
        EXPECT_EQ(path->Caption(), (Root / "docs").string());
        EXPECT_EQ(ItemsOf(Part<TListBox>(f, "FileList")), (std::vector<String>{"inside.txt"}));
        // The list was refilled on entering "docs", so the point is looked up again for the new
        // contents.
        p = ItemPoint(folders, "..");
        DoubleClick(p.X, p.Y);
        EXPECT_EQ(path->Caption(), Root.string());
        Part<TEdit>(f, "FileNameEdit")->SetFocus();
        // A typed path is taken relative to the folder shown, here Root. As it names a folder,
        // Return goes there instead of closing the dialog.
        Type("docs/inner");
        Key(VK_RETURN);
        EXPECT_EQ(path->Caption(), (Root / "docs" / "inner").string());
        EXPECT_EQ(Part<TEdit>(f, "FileNameEdit")->Text(), "");
        // Entering the folder left the edit empty and focused, so typing goes on at once. From
        // docs/inner this leads to docs/inside.txt, and FileName comes back with the ".."
        // resolved.
        Type("../inside.txt");
        Key(VK_RETURN);
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName(), (Root / "docs" / "inside.txt").string());
}

TEST_F(FileDialogs, CancelAndEscapeChangeNothing) {
    TSaveDialog d(nullptr);
    d.SetFileName("/somewhere/keep.txt");
    d.SetFilterIndex(2);
    d.SetInitialDir(Root.string());
    // Each way types a name first, so there is input that cancelling has to throw away.
    const std::function<void(TCustomForm*)> ways[] = {
        [](TCustomForm*) { Type("other.txt"); Key(VK_ESCAPE); },
        [](TCustomForm* f) {
            Type("other.txt");
            Part<TButton>(f, "CancelButton")->SetFocus();
            // Return on the focused Cancel button presses that button and does not accept the
            // typed name.
            Key(VK_RETURN);
        },
        [](TCustomForm* f) {
            Type("other.txt");
            ClickAt(Part<TButton>(f, "CancelButton"));
        },
    };
    // The same dialog object is shown three times, so leftovers of one cancelled run would show in
    // the next.
    for (const auto& w : ways) {
        WhenModal(w);
        EXPECT_FALSE(d.Execute());
        EXPECT_EQ(d.FileName(), "/somewhere/keep.txt");
        EXPECT_EQ(d.FilterIndex(), 2);
        EXPECT_EQ(Screen()->FormCount(), 1);
    }
}

// A missing file is refused with a box when it must exist and the dialog
// stays open; without the option the name is accepted as typed.
TEST_F(FileDialogs, FileMustExistRefusesMissingFiles) {
    for (bool must : {true, false}) {
        SCOPED_TRACE(must);
        TOpenDialog d(nullptr);
        d.SetInitialDir(Root.string());
        if (must) d.SetOptions({ofHideReadOnly, ofFileMustExist});
        int boxes = 0;
        WhenModal([&boxes, must](TCustomForm* f) {
            // Armed before Return is pressed, because that key call does not come back until the
            // box has closed. Passing f as Not matters: the file dialog is still the active modal
            // form and would otherwise be taken for the box.
            if (must)
                WhenModal(
                    [&boxes](TCustomForm* box) {
                        ++boxes;
                        // The box has no file name edit, which proves that the steps did not run
                        // on the file dialog.
                        EXPECT_EQ(box->FindComponent("FileNameEdit"), nullptr);
                        Key(VK_RETURN);
                    },
                    f);
            // No SetFocus is needed, as the dialog opens with the focus in the file name edit.
            Type("missing.txt");
            Key(VK_RETURN);
            if (must) {
                EXPECT_TRUE(f->Visible());
                Key(VK_ESCAPE);
            }
        });
        EXPECT_EQ(d.Execute(), !must);
        EXPECT_EQ(boxes, must ? 1 : 0);
        EXPECT_EQ(d.FileName(), must ? "" : (Root / "missing.txt").string());
    }
}

// Replacing a file asks first: No keeps the dialog open, Yes accepts. The
// default extension is added to a name without one.
TEST_F(FileDialogs, OverwritePromptAndDefaultExtension) {
    TSaveDialog d(nullptr);
    d.SetInitialDir(Root.string());
    d.SetDefaultExt("txt");
    d.SetOptions({ofOverwritePrompt});
    std::vector<String> asked;
    WhenModal([&asked](TCustomForm* f) {
        // Arms the reply to the next box only, so it is called once before each attempt to accept.
        auto answer = [&asked, f](const char* button) {
            WhenModal(
                [&asked, button](TCustomForm* box) {
                    asked.push_back(box->Caption());
                    ClickAt(BoxButton(box, button));
                },
                f);
        };
        answer("No");
        // "b" becomes "b.txt" through the default extension, and that file exists in Root, so the
        // question comes up.
        Type("b");
        Key(VK_RETURN);
        EXPECT_TRUE(f->Visible());
        answer("Yes");
        // The edit still holds the name after No, so a click on Open is enough to ask again.
        ClickAt(Part<TButton>(f, "OKButton"));
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(d.FileName(), (Root / "b.txt").string());

    // A new name needs no question; a name with an extension keeps it.
    for (const char* typed : {"fresh", "fresh.md"}) {
        WhenModal([typed](TCustomForm*) {
            // The edit starts with the name accepted last, "b.txt" and then "fresh.txt". Twelve
            // backspaces from the end clear either one, the longer having 9 characters.
            Key(VK_END);
            for (int i = 0; i < 12; ++i) Key(VK_BACK);
            Type(typed);
            Key(VK_RETURN);
        });
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.FileName(), (Root / (String(typed) == "fresh" ? "fresh.txt" : "fresh.md")).string());
    }
    EXPECT_EQ(asked.size(), 2u);
}

// A folder that cannot be read (here: gone while shown) lists only the way
// up and says so; a start folder that does not exist falls back to the
// folder of FileName.
TEST_F(FileDialogs, UnreadableFoldersDoNotThrow) {
    TOpenDialog d(nullptr);
    d.SetFilter("Text|*.txt|All|*.*");
    d.SetInitialDir((Root / "no-such-folder").string());
    d.SetFileName((Root / "docs" / "inside.txt").string());
    WhenModal([this](TCustomForm* f) {
        auto* path = Part<TLabel>(f, "PathLabel");
        EXPECT_EQ(path->Caption(), (Root / "docs").string());
        EXPECT_EQ(Part<TEdit>(f, "FileNameEdit")->Text(), "inside.txt");
        // The dialog does not notice the removal by itself here; the filter change below makes it
        // read the folder again.
        fs::remove_all(Root / "docs");
        Part<TComboBox>(f, "FilterCombo")->SetFocus();
        Key(VK_DOWN);
        EXPECT_EQ(path->Caption(), (Root / "docs").string() + "  (cannot be read)");
        EXPECT_EQ(ItemsOf(Part<TListBox>(f, "FolderList")), (std::vector<String>{".."}));
        EXPECT_TRUE(ItemsOf(Part<TListBox>(f, "FileList")).empty());
        // The dialog is still usable after the failed read, and Escape closes it, so Execute gives
        // false.
        Key(VK_ESCAPE);
    });
    EXPECT_FALSE(d.Execute());
}

TEST_F(FileDialogs, PublishesItsPropertiesForFormFiles) {
    // Form files refer to classes and properties by name, so both are looked up by string here.
    TClass c = GetClass("TSaveDialog");
    ASSERT_NE(c, nullptr);
    for (const char* p : {"FileName", "Filter", "FilterIndex", "InitialDir", "DefaultExt", "Options"})
        EXPECT_NE(c->FindProperty(p), nullptr) << p;
    TOpenDialog d(nullptr);
    EXPECT_EQ(d.FilterIndex(), 1);
    EXPECT_TRUE(d.Options().Contains(ofHideReadOnly));
    EXPECT_FALSE(d.Options().Contains(ofFileMustExist));
}

} // namespace
} // namespace kx::test
