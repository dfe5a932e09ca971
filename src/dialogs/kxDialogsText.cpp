/*
 * Builds and runs two kinds of modal window: a memo with an optional tool bar for editing lines,
 * and a column of labelled entries beside a key picture for passwords. In the text dialog the tool
 * buttons call back into the component, which reaches the memo of the current run through FMemo;
 * the edited text goes back to the stored lines only after OK. The password and confirm dialogs
 * both hand their captions and fields to RunEntries, which writes the typed texts back through
 * references. Stored passwords are wiped when they are replaced and when their component is
 * destroyed.
 */
#include "dialogs/kxDialogsText.h"

#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsMemo.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/DialogsFile.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/kxconst.h"

namespace kx {

// ---- text dialog ----

KX_PUBLISHED(TkxSkinTextDialog,
             Prop("ToolBarImageList", &TkxSkinTextDialog::ToolBarImageList, &TkxSkinTextDialog::SetToolBarImageList),
             Prop("ToolButtonsTransparent", &TkxSkinTextDialog::ToolButtonsTransparent,
                  &TkxSkinTextDialog::SetToolButtonsTransparent),
             Prop("SkinOpenDialog", &TkxSkinTextDialog::SkinOpenDialog, &TkxSkinTextDialog::SetSkinOpenDialog),
             Prop("SkinSaveDialog", &TkxSkinTextDialog::SkinSaveDialog, &TkxSkinTextDialog::SetSkinSaveDialog),
             Prop("ShowToolBar", &TkxSkinTextDialog::ShowToolBar, &TkxSkinTextDialog::SetShowToolBar),
             Prop("Lines", &TkxSkinTextDialog::Lines, &TkxSkinTextDialog::SetLines),
             Prop("ClientWidth", &TkxSkinTextDialog::ClientWidth, &TkxSkinTextDialog::SetClientWidth),
             Prop("ClientHeight", &TkxSkinTextDialog::ClientHeight, &TkxSkinTextDialog::SetClientHeight),
             Prop("Caption", &TkxSkinTextDialog::Caption, &TkxSkinTextDialog::SetCaption),
             Prop("MemoSkinDataName", &TkxSkinTextDialog::MemoSkinDataName, &TkxSkinTextDialog::SetMemoSkinDataName),
             Prop("DefaultMemoFont", &TkxSkinTextDialog::DefaultMemoFont, &TkxSkinTextDialog::SetDefaultMemoFont));

namespace {

// Links to components other than skin data: the linked component tells
// the dialog when it goes.
template <class T> void LinkTo(TComponent* Self, T*& Field, T* Value) {
    Field = Value;
    // A link replaced earlier is not signed off. That does no harm, because Notification compares
    // the departing component with the current fields and ignores one that matches none.
    if (Value) Value->FreeNotification(Self);
}

// Loads a file into a copy first, so that a file that cannot be read
// leaves the memo's text as it was.
void LoadLines(TStrings* Target, const String& FileName) {
    TStringList read;
    read.LoadFromFile(FileName);
    Target->Assign(read);
}

} // namespace

TkxSkinTextDialog::TkxSkinTextDialog(TComponent* AOwner)
    : TkxCustomButtonDialog(AOwner), FLines(std::make_unique<TStringList>()), FDefaultMemoFont(NewDialogFont()) {}

// Defined here because the header only forward declares TStringList, which the unique_ptr must see
// complete to delete.
TkxSkinTextDialog::~TkxSkinTextDialog() = default;

// Clears the links set through LinkTo, so that no later run uses a component that is gone. The
// three tests are independent, so one component linked in two places is cleared from both.
void TkxSkinTextDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TkxCustomButtonDialog::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FToolBarImageList) FToolBarImageList = nullptr;
    if (AComponent == FSkinOpenDialog) FSkinOpenDialog = nullptr;
    if (AComponent == FSkinSaveDialog) FSkinSaveDialog = nullptr;
}

void TkxSkinTextDialog::SetToolBarImageList(TCustomImageList* Value) { LinkTo(this, FToolBarImageList, Value); }
void TkxSkinTextDialog::SetSkinOpenDialog(TOpenDialog* Value) { LinkTo(this, FSkinOpenDialog, Value); }
void TkxSkinTextDialog::SetSkinSaveDialog(TSaveDialog* Value) { LinkTo(this, FSkinSaveDialog, Value); }

TStrings* TkxSkinTextDialog::Lines() const { return FLines.get(); }

// Copies the lines, so the caller keeps its own list; null empties the stored one.
void TkxSkinTextDialog::SetLines(TStrings* Value) {
    if (Value) FLines->Assign(*Value);
    else FLines->Clear();
}

void TkxSkinTextDialog::SetClientWidth(Integer Value) {
    if (Value > 0) FClientWidth = Value;
}

void TkxSkinTextDialog::SetClientHeight(Integer Value) {
    if (Value > 0) FClientHeight = Value;
}

// Creates the tool bar on the form of the run and returns it, so that Execute can take its real
// height off the memo's. The form owns the bar and everything on it.
TkxSkinPanel* TkxSkinTextDialog::BuildToolBar(TkxDialogRun& Run) {
    auto* bar = new TkxSkinPanel(Run.Form());
    bar->SetName("ToolPanel");
    bar->SetParent(Run.Form());
    bar->SetAlign(alTop);
    bar->SetDefaultHeight(25);
    bar->SetSkinDataName("toolpanel");
    bar->SetSkinData(CtrlSkinData());
    // One tool: the component name, the bitmap resource used when no image list is linked, and the
    // handler to call.
    struct TTool {
        const char* Name;
        const char* Bitmap;
        void (TkxSkinTextDialog::*Click)(TObject*);
    };
    // The order here is the order on the bar and also fixes the image indexes. The entry with null
    // names stands for the divider.
    static const TTool tools[] = {
        {"NewButton", "KX_NEW", &TkxSkinTextDialog::NewButtonClick},
        {"OpenButton", "KX_OPEN", &TkxSkinTextDialog::OpenButtonClick},
        {"SaveButton", "KX_SAVE", &TkxSkinTextDialog::SaveButtonClick},
        {nullptr, nullptr, nullptr},
        {"CopyButton", "KX_COPY", &TkxSkinTextDialog::CopyButtonClick},
        {"CutButton", "KX_CUT", &TkxSkinTextDialog::CutButtonClick},
        {"PasteButton", "KX_PASTE", &TkxSkinTextDialog::PasteButtonClick},
        {"DeleteButton", "KX_DELETE", &TkxSkinTextDialog::DeleteButtonClick},
    };
    // left is the running x position, which keeps the left-aligned controls in table order. image
    // counts buttons only, since the divider skips the increment: New, Open and Save take images 0
    // to 2 and Copy takes 3. An image list linked by the application must follow that numbering.
    Integer left = 0, image = 0;
    for (const TTool& t : tools) {
        if (!t.Name) {
            auto* divider = new TkxSkinBevel(Run.Form());
            divider->SetParent(bar);
            divider->SetLeft(left);
            divider->SetWidth(24);
            divider->SetDividerMode(true);
            divider->SetShape(bsLeftLine);
            divider->SetAlign(alLeft);
            left += 24;
            continue;
        }
        auto* b = new TkxSkinSpeedButton(Run.Form());
        b->SetName(t.Name);
        b->SetParent(bar);
        b->SetLeft(left);
        b->SetDefaultWidth(27);
        b->SetAlign(alLeft);
        b->SetSkinDataName("toolbutton");
        b->SetNumGlyphs(1);
        if (FToolBarImageList) {
            b->SetImageIndex(image);
            b->SetImageList(FToolBarImageList);
        } else {
            // Without an image list each button gets its own glyph from the program's resources;
            // the local bitmap lives only for this block.
            TBitmap glyph;
            glyph.LoadFromResourceName(nullptr, t.Bitmap);
            b->SetGlyph(&glyph);
        }
        b->SetSkinData(CtrlSkinData());
        b->SetFlat(FToolButtonsTransparent);
        auto click = t.Click;
        // The closure keeps its own copy of the member pointer and calls it on this component, so
        // the component must outlive the buttons.
        b->OnClick = [this, click](TObject* Sender) { (this->*click)(Sender); };
        // Advances by the width the button really has, as the skin may make it differ from the
        // default of 27.
        left += b->Width();
        ++image;
    }
    return bar;
}

bool TkxSkinTextDialog::Execute() {
    TkxDialogRun run(this, FCaption, false);
    // Restores FMemo when Execute ends, by whatever path. Being declared after run, it is undone
    // before run is destroyed, so FMemo does not outlast the run's form.
    TScopedValue<TkxSkinMemo2*> memoOfRun(FMemo, nullptr);
    TForm* form = run.Form();
    form->SetClientWidth(FClientWidth);
    form->SetClientHeight(FClientHeight);

    Integer buttonHeight = 0;
    struct TSpec {
        const char* Key;
        const char* Default;
        Integer Right;
        TModalResult Result;
    };
    // Right is the distance from the button's left edge to the right edge of the client area. At
    // the default width of 350, OK starts at 170 and Cancel at 260; each is 80 wide, so there are
    // 10 pixels between them and 10 at the edge.
    const TSpec specs[] = {{"MSG_BTN_OK", KX_MSG_BTN_OK, 180, mrOk}, {"MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL, 90, mrCancel}};
    for (const TSpec& s : specs) {
        auto* b = run.Add<TkxSkinButton>(DefaultButtonFont(), ButtonSkinDataName());
        b->SetWidth(80);
        b->SetDefaultHeight(25);
        b->SetCaption(DialogText(CtrlSkinData(), s.Key, s.Default));
        b->SetModalResult(s.Result);
        if (s.Result == mrOk) b->SetDefault(true);
        else b->SetCancel(true);
        // The memo keeps Enter and Escape: Tab is the keyboard's way to the
        // buttons, which are no tab stops of their own.
        b->SetTabStop(true);
        // Read back after creation, because the skin may give the button another height than 25;
        // both the button's top and the memo's height depend on it.
        buttonHeight = b->Height();
        b->SetLeft(FClientWidth - s.Right);
        b->SetTop(FClientHeight - buttonHeight - 10);
    }

    // The 20 pixels are a gap of 10 above the buttons and 10 below. With the default height of
    // 200, buttons of 25 and a tool bar of 25, the memo gets 200 - 25 - 20 = 155, less 25, so 130.
    Integer memoHeight = FClientHeight - buttonHeight - 20;
    if (FShowToolBar) {
        memoHeight -= BuildToolBar(run)->Height();
    }
    auto* panel = new TkxSkinPanel(form);
    panel->SetName("MemoPanel");
    panel->SetParent(form);
    // Top-aligned controls stack by their Top, so starting at the bottom of the form puts this
    // panel below the tool bar instead of above it.
    panel->SetTop(FClientHeight);
    panel->SetAlign(alTop);
    panel->SetSkinData(CtrlSkinData());
    panel->SetHeight(memoHeight);

    auto* vbar = new TkxSkinScrollBar(form);
    vbar->SetParent(panel);
    vbar->SetKind(sbVertical);
    vbar->SetAlign(alRight);
    vbar->SetDefaultWidth(19);
    // Both bars start disabled and are handed to the memo further down.
    vbar->SetEnabled(false);
    vbar->SetSkinDataName("vscrollbar");
    vbar->SetSkinData(CtrlSkinData());
    auto* hbar = new TkxSkinScrollBar(form);
    hbar->SetParent(panel);
    hbar->SetAlign(alBottom);
    hbar->SetDefaultHeight(19);
    hbar->SetEnabled(false);
    // The same 19 pixels as the vertical bar's default width; change the two together.
    hbar->SetBothMarkerWidth(19);
    hbar->SetBoth(true);
    hbar->SetSkinDataName("bothhscrollbar");
    hbar->SetSkinData(CtrlSkinData());

    auto* memo = new TkxSkinMemo2(form);
    memo->SetName("Memo");
    memo->SetParent(panel);
    memo->SetAlign(alClient);
    // The memo edits a copy, which is why a cancelled run has nothing to undo in FLines.
    memo->Lines()->Assign(*FLines);
    memo->SetHScrollBar(hbar);
    memo->SetVScrollBar(vbar);
    memo->SetDefaultFont(FDefaultMemoFont.get());
    memo->SetUseSkinFont(UseSkinFont());
    memo->SetSkinDataName(FMemoSkinDataName);
    memo->SetSkinData(CtrlSkinData());
    // From here on the tool button handlers have a memo to work on; before this they return
    // without doing anything.
    FMemo = memo;
    form->SetActiveControl(memo);

    if (!run.RunModal()) return false;
    // The memo still exists here, since its form belongs to run, which is destroyed only on
    // return.
    FLines->Assign(*memo->Lines());
    return true;
}

// Empties the memo without asking. The stored lines follow only if the dialog is then closed with
// OK. Like the other handlers it is public, so it checks for a run in progress first.
void TkxSkinTextDialog::NewButtonClick(TObject*) {
    if (FMemo) FMemo->Clear();
}

void TkxSkinTextDialog::OpenButtonClick(TObject*) {
    if (!FMemo) return;
    // A linked dialog takes the place of the built-in one altogether: cancelling it ends the
    // handler and does not bring up the plain dialog.
    if (FSkinOpenDialog) {
        if (FSkinOpenDialog->Execute()) LoadLines(FMemo->Lines(), FSkinOpenDialog->FileName());
        return;
    }
    // The unique_ptr frees the dialog at the end of the handler, so that repeated clicks do not
    // pile up dialogs owned by this component.
    std::unique_ptr<TOpenDialog> d(new TOpenDialog(this));
    d->SetFilter("*.txt|*.txt|*.*|*.*");
    if (d->Execute()) LoadLines(FMemo->Lines(), d->FileName());
}

// Writes the memo's current text, not the stored lines, so a file saved here keeps the edits even
// when the text dialog is cancelled afterwards.
void TkxSkinTextDialog::SaveButtonClick(TObject*) {
    if (!FMemo) return;
    if (FSkinSaveDialog) {
        if (FSkinSaveDialog->Execute()) FMemo->Lines()->SaveToFile(FSkinSaveDialog->FileName());
        return;
    }
    std::unique_ptr<TSaveDialog> d(new TSaveDialog(this));
    d->SetFilter("*.txt|*.txt|*.*|*.*");
    if (d->Execute()) FMemo->Lines()->SaveToFile(d->FileName());
}

void TkxSkinTextDialog::CopyButtonClick(TObject*) {
    if (FMemo) FMemo->CopyToClipboard();
}

void TkxSkinTextDialog::CutButtonClick(TObject*) {
    if (FMemo) FMemo->CutToClipboard();
}

void TkxSkinTextDialog::PasteButtonClick(TObject*) {
    if (FMemo) FMemo->PasteFromClipboard();
}

// Removes only the selected text and, unlike Cut, does not put it on the clipboard.
void TkxSkinTextDialog::DeleteButtonClick(TObject*) {
    if (FMemo) FMemo->ClearSelection();
}

// ---- password and confirm dialogs ----

KX_PUBLISHED(TkxCustomPasswordDialog,
             Prop("Caption", &TkxCustomPasswordDialog::Caption, &TkxCustomPasswordDialog::SetCaption),
             Prop("PasswordKind", &TkxCustomPasswordDialog::PasswordKind, &TkxCustomPasswordDialog::SetPasswordKind));

// Password alone is marked as not stored; the login name and the captions are saved with the form
// as usual.
KX_PUBLISHED(TkxSkinPasswordDialog,
             Prop("LoginMode", &TkxSkinPasswordDialog::LoginMode, &TkxSkinPasswordDialog::SetLoginMode),
             Prop("Login", &TkxSkinPasswordDialog::Login, &TkxSkinPasswordDialog::SetLogin),
             Prop("LoginCaption", &TkxSkinPasswordDialog::LoginCaption, &TkxSkinPasswordDialog::SetLoginCaption),
             Prop("Password", &TkxSkinPasswordDialog::Password, &TkxSkinPasswordDialog::SetPassword)
                 .Stored(false),
             Prop("PasswordCaption", &TkxSkinPasswordDialog::PasswordCaption,
                  &TkxSkinPasswordDialog::SetPasswordCaption));

KX_PUBLISHED(TkxSkinConfirmDialog,
             Prop("Password1", &TkxSkinConfirmDialog::Password1, &TkxSkinConfirmDialog::SetPassword1)
                 .Stored(false),
             Prop("Password1Caption", &TkxSkinConfirmDialog::Password1Caption,
                  &TkxSkinConfirmDialog::SetPassword1Caption),
             Prop("Password2", &TkxSkinConfirmDialog::Password2, &TkxSkinConfirmDialog::SetPassword2)
                 .Stored(false),
             Prop("Password2Caption", &TkxSkinConfirmDialog::Password2Caption,
                  &TkxSkinConfirmDialog::SetPassword2Caption));

// The shared password base is left out, as it serves only to be derived from.
KX_REGISTER_CLASSES(TkxSkinTextDialog, TkxSkinPasswordDialog, TkxSkinConfirmDialog)

namespace {

// Replaces a secret, wiping the text it held.
void ReplaceSecret(String& Secret, String Value) {
    // The old text is wiped before the assignment, while the string still holds it. Value is this
    // function's own copy, so whatever the move leaves behind in it is wiped as well.
    WipeString(Secret);
    Secret = std::move(Value);
    WipeString(Value);
}

} // namespace

TkxCustomPasswordDialog::TkxCustomPasswordDialog(TComponent* AOwner, const char* Caption)
    : TkxCustomEditDialog(AOwner), FCaption(Caption) {}

TkxCustomPasswordDialog::~TkxCustomPasswordDialog() = default;

// Stacks one label and edit per entry, top to bottom, with the key picture to their left. At least
// one entry is required: the button position and the first focus are taken from the edits without
// a check. Each entry refers to the caller's strings, so those must live until the run ends.
bool TkxCustomPasswordDialog::RunEntries(bool Sizeable, std::initializer_list<TEntry> Entries) {
    TkxDialogRun run(this, FCaption, Sizeable);
    const TPoint c = run.MeasureCharSize();
    TForm* form = run.Form();
    auto* key = new TImage(form);
    key->SetName("KeyImage");
    key->SetParent(form);
    key->SetLeft(MulDiv(8, c.X, 4));
    key->SetTop(MulDiv(8, c.Y, 8));
    key->SetAutoSize(true);
    key->SetTransparent(true);
    // Loaded before x0 is worked out, because the auto-sized image has its final width only once
    // it holds the picture.
    key->Picture()->Bitmap()->LoadFromResourceName(nullptr, "KX_KEY");
    const Integer x0 = key->Left() + key->Width();
    // The entries get the same 180 units as a prompt without a picture, shifted right by x0: with
    // c.X = 6 that is x0 + 270 pixels.
    form->SetClientWidth(x0 + MulDiv(180, c.X, 4));

    // edits holds one control per entry in the order of Entries, which the read-back relies on;
    // secrets holds just those to be wiped.
    std::vector<TWinControl*> edits;
    std::vector<TkxSkinPasswordEdit*> secrets;
    // The typed secrets go with the form, also when the run fails.
    TScopeExit wipe([&secrets] {
        for (TkxSkinPasswordEdit* e : secrets) e->Clear();
    });
    TControl* above = nullptr;
    for (const TEntry& e : Entries) {
        // The first row starts at the top margin, and each later one 5 pixels below the edit
        // before it.
        const Integer top = above ? above->Top() + above->Height() + 5 : MulDiv(8, c.Y, 8);
        auto* label = run.AddPrompt(this, e.Caption, x0 + MulDiv(8, c.X, 4), top, c, false);
        if (e.Secret) {
            auto* edit = run.AddEdit<TkxSkinPasswordEdit>(this, label, e.Value, c);
            edit->SetPasswordKind(FPasswordKind);
            secrets.push_back(edit);
            edits.push_back(edit);
            above = edit;
        } else {
            auto* edit = run.AddEdit<TkxSkinMaskEdit>(this, label, e.Value, c);
            edits.push_back(edit);
            above = edit;
        }
    }
    run.AddStandardButtons(x0, above->Top() + above->Height(), c);
    // Centres the key beside the rows, replacing the provisional top given above. It waits for the
    // buttons, since this method never sets the form's height itself. A client height of 120 and a
    // key 32 high give 60 - 16 = 44.
    key->SetTop(form->ClientHeight() / 2 - key->Height() / 2);
    form->SetActiveControl(edits.front());
    // Leaves the caller's strings untouched on cancel; the wipe still runs on the way out.
    if (!run.RunModal()) return false;
    size_t i = 0;
    for (const TEntry& e : Entries) {
        // Secret values are wiped before they are overwritten, plain ones simply assigned. Value
        // is a reference, so it can be written although the entry itself is const.
        if (e.Secret) ReplaceSecret(e.Value, edits[i]->Text());
        else e.Value = edits[i]->Text();
        ++i;
    }
    return true;
}

TkxSkinPasswordDialog::TkxSkinPasswordDialog(TComponent* AOwner) : TkxCustomPasswordDialog(AOwner, "Password") {}

TkxSkinPasswordDialog::~TkxSkinPasswordDialog() { WipeString(FPassword); }

void TkxSkinPasswordDialog::SetPassword(const String& Value) { ReplaceSecret(FPassword, Value); }

// The entries refer straight to the fields, so OK updates them with no further step. In login mode
// the name comes first, takes the focus and is a plain entry; otherwise the login field is neither
// shown nor changed.
bool TkxSkinPasswordDialog::Execute() {
    if (FLoginMode)
        return RunEntries(true, {{FLoginCaption, FLogin, false}, {FPasswordCaption, FPassword, true}});
    return RunEntries(true, {{FPasswordCaption, FPassword, true}});
}

TkxSkinConfirmDialog::TkxSkinConfirmDialog(TComponent* AOwner)
    : TkxCustomPasswordDialog(AOwner, "Confirm password") {}

TkxSkinConfirmDialog::~TkxSkinConfirmDialog() {
    WipeString(FPassword1);
    WipeString(FPassword2);
}

void TkxSkinConfirmDialog::SetPassword1(const String& Value) { ReplaceSecret(FPassword1, Value); }
void TkxSkinConfirmDialog::SetPassword2(const String& Value) { ReplaceSecret(FPassword2, Value); }

// Both entries are secret, and unlike the password dialog this one asks for a form that is not
// sizeable.
bool TkxSkinConfirmDialog::Execute() {
    return RunEntries(false, {{FPassword1Caption, FPassword1, true}, {FPassword2Caption, FPassword2, true}});
}

} // namespace kx
