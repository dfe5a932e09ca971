// The open and save dialogs. Each run builds its form in code, browses with
// std::filesystem's non-throwing calls (an unreadable folder lists nothing
// but its way up, and entries that are neither a folder nor a file once
// their links are followed are left out) and frees the form before it
// returns.
#include "platform/controls/DialogsFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/StdCtrlsButton.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "platform/controls/StdCtrlsLists.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are folded; any other byte, such as one of an accented letter, has to match
// exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Both ranges are half-open, and the mask has to cover the whole name, not just a part of it. For
// "a.b.txt" against "*.txt" the star first takes nothing, then "a"; the dot matches but "b" is not
// "t", so the star grows to "a." and then "a.b", after which ".txt" matches to the end.
bool MatchOne(const char* n, const char* ne, const char* m, const char* me) {
    // Iterative wildcard match with one backtrack point for the last "*".
    const char *starM = nullptr, *starN = nullptr;
    while (n != ne) {
        if (m != me && (*m == '?' || Fold(*m) == Fold(*n))) {
            ++n;
            ++m;
        } else if (m != me && *m == '*') {
            starM = m++;
            starN = n;
        } else if (starM) {
            // The star takes one more character and the mask resumes just after it. Earlier stars
            // need no retry, since the latest one can absorb whatever they would have taken.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m != me && *m == '*') ++m;
    return m == me;
}

struct TFilterPair {
    String Description, Masks;
};

// A description without masks at the end is dropped.
std::vector<TFilterPair> ParseFilter(const String& Filter) {
    // An empty filter still gives one empty part, too few for a pair, so the result is empty.
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == String::npos ? String::npos : bar - start));
        if (bar == String::npos) break;
        start = bar + 1;
    }
    std::vector<TFilterPair> pairs;
    // "Text files|*.txt|All" gives three parts: i = 0 makes the one pair, and i = 2 ends the loop
    // because there is no part 3.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.push_back({parts[i], parts[i + 1]});
    return pairs;
}

// Strictly less, as std::sort requires; names that differ only in case count as equal, so their
// order among themselves is not fixed.
bool LessFolded(const String& a, const String& b) { return CompareText(a, b) < 0; }

// The form of one run and its browsing state.
class TFileDialogForm : public TForm {
public:
    // The controls are built first and the folder is browsed last, because FillLists reads
    // FilterCombo and writes to both lists and PathLabel.
    TFileDialogForm(TOpenDialog* Dialog, bool SaveMode, const fs::path& Folder)
        : TForm(Application(), 0), FDialog(Dialog), FSaveMode(SaveMode) {
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetCaption(SaveMode ? "Save As" : "Open");
        // The client size is measured inside the dialog's frame: set on the
        // bare window, the frame would cover the bottom row of buttons.
        HandleNeeded();
        SetClientWidth(420);
        SetClientHeight(278);

        auto label = [this](const char* Caption, Integer X, Integer Y) {
            auto* l = new TLabel(this);
            l->SetParent(this);
            l->SetCaption(Caption);
            l->SetLeft(X);
            l->SetTop(Y);
            return l;
        };
        label("Look in:", 8, 8);
        PathLabel = label("", 64, 8);
        PathLabel->SetName("PathLabel");

        FolderList = new TListBox(this);
        FolderList->SetName("FolderList");
        FolderList->SetParent(this);
        FolderList->SetBounds(8, 28, 196, 178);
        FolderList->OnDblClick = [this](TObject*) { OpenSelectedFolder(); };

        FileList = new TListBox(this);
        FileList->SetName("FileList");
        FileList->SetParent(this);
        FileList->SetBounds(212, 28, 200, 178);
        FileList->OnClick = [this](TObject*) { TakeSelectedFile(); };
        FileList->OnDblClick = [this](TObject*) {
            TakeSelectedFile();
            Accept();
        };

        label("File name:", 8, 218);
        NameEdit = new TEdit(this);
        NameEdit->SetName("FileNameEdit");
        NameEdit->SetParent(this);
        NameEdit->SetBounds(90, 214, 230, 23);

        label("Files of type:", 8, 248);
        FilterCombo = new TComboBox(this);
        FilterCombo->SetName("FilterCombo");
        FilterCombo->SetParent(this);
        FilterCombo->SetStyle(csDropDownList);
        FilterCombo->SetBounds(90, 244, 230, 23);
        FFilters = ParseFilter(Dialog->Filter());
        for (const TFilterPair& p : FFilters) FilterCombo->Items()->Add(p.Description);
        // The dialog's index counts from 1 and the combo box's from 0: with three pairs, 2 selects
        // item 1, while 0 or 4 falls back to item 0.
        const Integer index = Dialog->FilterIndex();
        if (!FFilters.empty())
            FilterCombo->SetItemIndex(index >= 1 && index <= Integer(FFilters.size()) ? index - 1 : 0);
        // Hooked up after the first selection, so that making it cannot run FillLists before
        // FFolder is set.
        FilterCombo->OnChange = [this](TObject*) { FillLists(); };

        auto* ok = new TButton(this);
        ok->SetName("OKButton");
        ok->SetParent(this);
        ok->SetCaption(SaveMode ? "&Save" : "&Open");
        ok->SetDefault(true);
        ok->SetBounds(332, 214, 80, 25);
        // OK carries no modal result of its own, since Accept may refuse the name and must then
        // leave the form open.
        ok->OnClick = [this](TObject*) { Accept(); };
        auto* cancel = new TButton(this);
        cancel->SetName("CancelButton");
        cancel->SetParent(this);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetBounds(332, 244, 80, 25);

        // Only the name goes into the edit; the folder part has already had its say in
        // StartFolder.
        NameEdit->SetText(ExtractFileName(Dialog->FileName()));
        SetActiveControl(NameEdit);
        Browse(Folder);
    }

    fs::path Folder() const { return FFolder; }
    // The accepted name in full and the filter in use, once OK closed it.
    String Accepted;
    // Counts from 1, like the dialog's FilterIndex; 0 means that no filter was selected.
    Integer AcceptedFilter = 0;

    TLabel* PathLabel = nullptr;
    TListBox* FolderList = nullptr;
    TListBox* FileList = nullptr;
    TEdit* NameEdit = nullptr;
    TComboBox* FilterCombo = nullptr;

private:
    // Without a usable selection, as with an empty filter, every file that is not hidden is
    // listed.
    String CurrentMasks() const {
        const Integer i = FilterCombo->ItemIndex();
        if (i < 0 || i >= Integer(FFilters.size())) return "*.*";
        return FFilters[i].Masks;
    }

    void Browse(const fs::path& Folder) {
        FFolder = Folder;
        FillLists();
    }

    // Rebuilds both lists from FFolder. The masks apply to files alone, so folders stay reachable
    // under any filter.
    void FillLists() {
        std::vector<String> folders, files;
        std::error_code ec;
        // With this option a folder refused for lack of permission gives an empty listing and no
        // error; other failures, such as a folder that has gone, set ec.
        fs::directory_iterator it(FFolder, fs::directory_options::skip_permission_denied, ec);
        bool readable = !ec;
        const String masks = CurrentMasks();
        for (fs::directory_iterator end; readable && it != end; it.increment(ec)) {
            if (ec) {
                readable = false;
                break;
            }
            const String name = it->path().filename().string();
            // Hidden entries stay hidden, as the desktop's own dialogs keep them.
            if (name.empty() || name[0] == '.') continue;
            // Each entry has its own error code, so one that cannot be examined is left out
            // without ending the listing.
            std::error_code sec;
            if (it->is_directory(sec)) folders.push_back(name);
            else if (!sec && it->is_regular_file(sec) && !sec && MatchesFileMask(name, masks)) files.push_back(name);
        }
        std::sort(folders.begin(), folders.end(), LessFolded);
        std::sort(files.begin(), files.end(), LessFolded);
        // Put in after the sort to stay on top, and also when the folder is unreadable, so there
        // is a way back. The root has no relative path and gets none.
        if (FFolder.has_relative_path()) folders.insert(folders.begin(), "..");
        FolderList->Items()->Clear();
        for (const String& f : folders) FolderList->Items()->Add(f);
        FileList->Items()->Clear();
        for (const String& f : files) FileList->Items()->Add(f);
        PathLabel->SetCaption(FFolder.string() + (readable ? "" : "  (cannot be read)"));
    }

    // Relative names are taken from the folder on show, not the process's current one. The ".." is
    // removed by text alone, without following links: in "/a/b" it gives "/a/".
    fs::path Resolve(const String& Name) const {
        const fs::path p(Name);
        return (p.is_absolute() ? p : FFolder / p).lexically_normal();
    }

    void Enter(const fs::path& Target) {
        fs::path t = Target.lexically_normal();
        // Normalizing can leave a trailing separator, which has an empty filename: "/a/" becomes
        // "/a" here. The root has no relative path and is kept as it is.
        if (t.has_relative_path() && !t.has_filename()) t = t.parent_path();
        Browse(t);
    }

    void OpenSelectedFolder() {
        const Integer i = FolderList->ItemIndex();
        if (i < 0) return;
        Enter(Resolve(FolderList->Items()->Strings(i)));
    }

    void TakeSelectedFile() {
        const Integer i = FileList->ItemIndex();
        if (i >= 0) NameEdit->SetText(FileList->Items()->Strings(i));
    }

    // The one place that sets mrOk. Each check that fails returns with the form still open, so the
    // name can be corrected.
    void Accept() {
        const String name = Trim(NameEdit->Text());
        if (name.empty()) {
            // OK is the default button, so Enter pressed in the folder list arrives here; with no
            // name typed it opens the selected folder.
            if (ActiveControl() == FolderList) OpenSelectedFolder();
            return;
        }
        fs::path target = Resolve(name);
        std::error_code ec;
        // A typed folder, such as "..", is entered instead of accepted. This comes before the
        // default extension is added, or a folder "docs" would be looked for as "docs.txt".
        if (fs::is_directory(target, ec)) {
            Enter(target);
            NameEdit->SetText("");
            return;
        }
        // With "txt", "notes" becomes "notes.txt" and "notes.old" stays. It is done before the
        // checks below so that they test the very name that will be returned.
        if (!FDialog->DefaultExt().empty() && !target.has_extension()) target += "." + FDialog->DefaultExt();
        const String full = target.string();
        const TOpenOptions options = FDialog->Options();
        if (!fs::is_directory(target.parent_path(), ec)) {
            MessageBox(Handle(), full + "\nThe folder does not exist.", Caption(), MB_OK | MB_ICONWARNING);
            return;
        }
        if (!FSaveMode && options.Contains(ofFileMustExist) && !fs::is_regular_file(target, ec)) {
            MessageBox(Handle(), full + "\nFile not found.\nCheck the file name and try again.", Caption(),
                       MB_OK | MB_ICONWARNING);
            return;
        }
        // symlink_status does not follow links, so a link that leads nowhere also counts as
        // existing. Any answer but Yes, including the 0 of a box that could not be shown, keeps
        // the dialog open.
        if (FSaveMode && options.Contains(ofOverwritePrompt) && fs::exists(fs::symlink_status(target, ec)) &&
            MessageBox(Handle(), full + " already exists.\nDo you want to replace it?", Caption(),
                       MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        Accepted = full;
        AcceptedFilter = FilterCombo->ItemIndex() + 1;
        SetModalResult(mrOk);
    }

    // Not owned; the dialog outlives the form, which exists only within its Execute.
    TOpenDialog* FDialog;
    bool FSaveMode;
    fs::path FFolder;
    // In the same order as FilterCombo's items, so an item's index is also its pair's.
    std::vector<TFilterPair> FFilters;
};

// Tries InitialDir, then the folder of FileName, then the current folder, and the root as a last
// resort. A candidate that is empty or not an existing folder is passed over.
fs::path StartFolder(const TOpenDialog& D) {
    std::error_code ec;
    for (const String& candidate : {D.InitialDir(), ExtractFileDir(D.FileName())}) {
        if (candidate.empty()) continue;
        fs::path p = fs::absolute(fs::path(candidate), ec).lexically_normal();
        if (!ec && fs::is_directory(p, ec)) return p;
    }
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path("/") : cwd;
}

} // namespace

// Spaces around a mask are ignored, and empty masks, as after the last ";" in "*.txt;", match
// nothing; an empty list therefore matches no name.
bool MatchesFileMask(const String& Name, const String& Masks) {
    size_t start = 0;
    for (;;) {
        const size_t semi = Masks.find(';', start);
        String mask = Trim(Masks.substr(start, semi == String::npos ? String::npos : semi - start));
        // Only the exact "*.*" is widened; a mask such as "a*.*" still demands a dot.
        if (mask == "*.*") mask = "*";
        if (!mask.empty() && MatchOne(Name.data(), Name.data() + Name.size(), mask.data(), mask.data() + mask.size()))
            return true;
        if (semi == String::npos) return false;
        start = semi + 1;
    }
}

// The defaults repeat the initial values of FFilterIndex and FOptions in the class, so change both
// together.
KX_PUBLISHED(TOpenDialog, Prop("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt),
             Prop("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName),
             Prop("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter),
             Prop("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1),
             Prop("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir),
             Prop("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions).Default(TOpenOptions{ofHideReadOnly}));

KX_REGISTER_CLASSES(TOpenDialog, TSaveDialog)

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute() {
    std::unique_ptr<TFileDialogForm> form(new TFileDialogForm(this, SaveMode(), StartFolder(*this)));
    // Declared after the form and so destroyed before it: FForm is put back while the form still
    // exists.
    TScopedValue<TForm*> current(FForm, form.get());
    if (form->ShowModal() != mrOk) return false;
    FFileName = form->Accepted;
    // With no filter selected the previous index is kept.
    FFilterIndex = form->AcceptedFilter > 0 ? form->AcceptedFilter : FFilterIndex;
    return true;
}

} // namespace kx
