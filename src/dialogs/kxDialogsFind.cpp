/*
 * Builds the stay-on-top search window in one Execute call and keeps it tied to the component
 * until it closes. Controls are filled from the stored texts and options first and get their
 * handlers afterwards, so building the window writes nothing back. From then on the handlers copy
 * what the user changes into those fields, and the action buttons and Enter raise the events whose
 * handlers read them. The find and replace windows share this builder, with ReplaceMode choosing
 * the extra row and buttons. Window and component can each go first: the anchor silences handlers
 * of a vanished component, and ForgetForm drops the pointers to a vanished window.
 */
#include "dialogs/kxDialogsFind.h"

#include <optional>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsPanel.h"
#include "forms/Norvane.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Scope.h"
#include "skindata/kxconst.h"

namespace kx {

using F = TkxSkinFindDialog;
using R = TkxSkinReplaceDialog;

// Shared by both published lists below, with C naming the class whose accessors are taken. The
// default given for Options repeats the initial value of FOptions in the class, so the two must
// change together.
#define KX_FIND_DIALOG_PROPS(C)                                                                              \
    Prop("GroupBoxTransparentMode", &C::GroupBoxTransparentMode, &C::SetGroupBoxTransparentMode),            \
        Prop("FindText", &C::FindText, &C::SetFindText),                                                     \
        Prop("Options", &C::Options, &C::SetOptions).Default(TkxFindOptions{kxfrDown}),                      \
        Prop("Title", &C::Title, &C::SetTitle),                                                              \
        Prop("DefaultLabelFont", &C::DefaultLabelFont, &C::SetDefaultLabelFont),                             \
        Prop("DefaultButtonFont", &C::DefaultButtonFont, &C::SetDefaultButtonFont),                          \
        Prop("DefaultEditFont", &C::DefaultEditFont, &C::SetDefaultEditFont),                                \
        Prop("UseSkinFont", &C::UseSkinFont, &C::SetUseSkinFont), Event("OnFind", &C::OnFind),               \
        Event("OnClose", &C::OnClose)

KX_PUBLISHED(TkxSkinFindDialog, KX_FIND_DIALOG_PROPS(F));
// ReplaceText is published for the replace dialog alone, although its field sits in the base
// class, where Execute reads it to fill the second edit.
KX_PUBLISHED(TkxSkinReplaceDialog, KX_FIND_DIALOG_PROPS(R), Prop("ReplaceText", &R::ReplaceText, &R::SetReplaceText),
             Event("OnReplace", &R::OnReplace));

KX_REGISTER_CLASSES(TkxSkinFindDialog, TkxSkinReplaceDialog)

TkxSkinFindDialog::TkxSkinFindDialog(TComponent* AOwner)
    : TkxCustomSkinDialog(AOwner), FDefaultLabelFont(NewDialogFont()), FDefaultButtonFont(NewDialogFont()),
      FDefaultEditFont(NewDialogFont()) {}

TkxSkinFindDialog::~TkxSkinFindDialog() {
    // The window's handlers refer to the component: they are cut off (the
    // anchor) and the window goes once the messages queued for it are done.
    if (TForm* f = FForm) {
        // Clears FForm, which is why the window is held in the local f for the steps that follow.
        ForgetForm();
        // Without its close handler the window cannot reach OnFormClose any more, so the owner
        // gets no OnClose for a window that goes with the component.
        f->OnClose = nullptr;
        f->Hide();
        // Release instead of delete, because the component may be freed from a handler of this
        // very window: deleting it here would destroy the button whose click is still running.
        f->Release();
    }
}

// Cuts the component's ties to the window without closing or freeing it. The controls are owned by
// the form and die with it, so their pointers are cleared together with FForm. It needs a form
// that is still alive, since it calls into it, and does no harm when there is none.
void TkxSkinFindDialog::ForgetForm() {
    if (FForm) FForm->RemoveFreeNotification(this);
    FForm = nullptr;
    FEdit = FReplaceEdit = nullptr;
    MatchWWOnlyCheckBox = MatchCaseCheckBox = nullptr;
    FindButton = ReplaceButton = ReplaceAllButton = CloseButton = nullptr;
}

void TkxSkinFindDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TkxCustomSkinDialog::Notification(AComponent, Operation);
    // A window freed by others (the application going) is forgotten.
    if (Operation == opRemove && FForm && AComponent == FForm) ForgetForm();
}

// While a window is open its real place is answered, including where the user dragged it. That
// place is not stored: after closing, the answer is FPosition again.
TPoint TkxSkinFindDialog::GetPosition() const {
    if (FForm) return {FForm->Left(), FForm->Top()};
    return FPosition;
}

// The comparison is with the stored point, not with the place of the open window. A move keeps the
// window's width and height.
void TkxSkinFindDialog::SetPosition(TPoint P) {
    if (P == FPosition) return;
    FPosition = P;
    if (FForm) FForm->SetBounds(P.X, P.Y, FForm->Width(), FForm->Height());
}

bool TkxSkinFindDialog::Execute() {
    // One window at a time: FForm and the control pointers can describe a single window.
    if (FForm) return false;
    const bool replace = ReplaceMode();
    TkxSkinData* const sd = CtrlSkinData();
    // The application owns the form, so it can outlive this component. The unique_ptr holds it
    // only until it is shown, so that a failure while building frees it.
    std::unique_ptr<TForm> form(new TForm(Application(), 0));
    FForm = form.get();
    form->FreeNotification(this);
    // Declared after form and therefore run before it is freed: when building fails, the pointers
    // are cleared while the form still exists to be called.
    TScopeExit forget([this] { ForgetForm(); });
    form->SetFormStyle(fsStayOnTop);
    form->OnClose = FAnchor.Bind(&F::OnFormClose);
    // Centred until a position is given.
    std::optional<TPoint> at;
    // Both coordinates must be set. After SetLeft(40) alone the stored point is (40, -1), and the
    // window is still centred.
    if (FPosition.X >= 0 && FPosition.Y >= 0) at = FPosition;
    SetUpDialogWindow(form.get(), {.Caption = FTitle, .Frame = Frame(), .TopLeft = at});
    form->SetClientWidth(380);
    // Read back and used for the edits and buttons, so the right column follows the width the form
    // really has.
    const Integer cw = form->ClientWidth();

    auto addLabel = [&](const char* Key, const char* Default, Integer X, Integer Y) {
        auto* l = new TkxSkinStdLabel(form.get());
        l->SetParent(form.get());
        l->SetDefaultFont(FDefaultLabelFont.get());
        l->SetUseSkinFont(FUseSkinFont);
        l->SetSkinData(sd);
        l->SetCaption(DialogText(sd, Key, Default));
        l->SetLeft(X);
        l->SetTop(Y);
    };
    // The edit runs from 80 to cw - 100. With a client width of 380 that is 200 wide, ending at
    // 280, 10 pixels before the buttons at 290.
    auto addEdit = [&](Integer Y, const String& Text) {
        auto* e = new TkxSkinEdit(form.get());
        e->SetParent(form.get());
        e->SetDefaultFont(FDefaultEditFont.get());
        e->SetUseSkinFont(FUseSkinFont);
        e->SetLeft(80);
        e->SetTop(Y);
        e->SetDefaultWidth(cw - 180);
        e->SetDefaultHeight(21);
        e->SetMaxLength(255);
        e->SetText(Text);
        e->SetSkinData(sd);
        return e;
    };
    addLabel("FIND_WHAT", KX_FIND_WHAT, 10, 17);
    FEdit = addEdit(15, FFindText);
    // Attached after the text is in place, so loading the stored search text does not come back as
    // an edit by the user.
    FEdit->OnChange = FAnchor.Bind(&F::EditChange);
    FEdit->OnKeyDown = FAnchor.Bind(&F::EditKeyDown);
    if (replace) {
        addLabel("FIND_REPLACE_WITH", KX_FIND_REPLACE_WITH, 10, 53);
        FReplaceEdit = addEdit(50, FReplaceText);
        // Bind casts the component to the replace class without checking it. This holds because
        // ReplaceMode answers true in that class; another class that answers true must derive from
        // it as well.
        FReplaceEdit->OnChange = FAnchor.Bind(&R::ReplaceEditChange);
        FReplaceEdit->OnKeyDown = FAnchor.Bind(&R::ReplaceEditKeyDown);
    }

    // The options start under the last edit row: at 50 with the search row alone, at 90 when the
    // replace row takes 50.
    const Integer boxTop = replace ? 90 : 50;
    // Hide and Tick are read independently: a hidden box still carries its tick, and its option
    // stays in FOptions for the application to see.
    auto addBox = [&](Integer Y, const char* Key, const char* Default, TkxFindOption Hide, TkxFindOption Tick) {
        auto* b = new TkxSkinCheckRadioBox(form.get());
        b->SetParent(form.get());
        b->SetBounds(5, Y, 160, b->Height());
        b->SetCaption(DialogText(sd, Key, Default));
        b->SetVisible(!FOptions.Contains(Hide));
        b->SetChecked(FOptions.Contains(Tick));
        b->SetSkinData(sd);
        return b;
    };
    MatchWWOnlyCheckBox = addBox(boxTop, "FIND_MATCH_WHOLE_WORD_ONLY", KX_FIND_MATCH_WHOLE_WORD_ONLY,
                                 kxfrHideWholeWord, kxfrWholeWord);
    MatchWWOnlyCheckBox->OnClick = FAnchor.Bind(&F::MatchWWOnlyCheckBoxClick);
    MatchCaseCheckBox = addBox(boxTop + 30, "FIND_MATCH_CASE", KX_FIND_MATCH_CASE, kxfrHideMatchCase, kxfrMatchCase);
    MatchCaseCheckBox->OnClick = FAnchor.Bind(&F::MatchCaseCheckBoxClick);

    auto* group = new TkxSkinGroupBox(form.get());
    group->SetParent(form.get());
    group->SetBounds(160, boxTop, 120, 55);
    group->SetCaption(DialogText(sd, "FIND_DIRECTION", KX_FIND_DIRECTION));
    group->SetSkinData(sd);
    const bool groupShown = !FOptions.Contains(kxfrHideUpDown);
    group->SetVisible(groupShown);
    group->SetEnabled(!FOptions.Contains(kxfrDisableUpDown));
    // A hidden group is never made transparent, whatever the property says.
    group->SetTransparentMode(FGroupBoxTransparentMode && groupShown);
    // Measured once caption, bounds and skin are set, because the radio buttons are fitted into
    // the area that these leave.
    const TRect r = group->GetSkinClientRect();
    // Both radio buttons have the group box as parent and share group index 1, so ticking one
    // releases the other.
    auto addRadio = [&](const char* Key, const char* Default, Integer X, Integer W, bool Selected) {
        auto* b = new TkxSkinCheckRadioBox(form.get());
        b->SetParent(group);
        b->SetRadio(true);
        b->SetGroupIndex(1);
        b->SetSkinDataName("radiobox");
        b->SetSkinData(sd);
        b->SetCaption(DialogText(sd, Key, Default));
        b->SetBounds(X, r.Top + 2, W, r.Height() - 2);
        if (Selected) b->SetChecked(true);
        return b;
    };
    // Direction is one flag: kxfrDown present means down, absent means up, so exactly one radio
    // button starts ticked.
    const bool down = FOptions.Contains(kxfrDown);
    addRadio("FIND_DIRECTIONUP", KX_FIND_DIRECTIONUP, 5, r.Width() / 2 - 5, !down)->OnClick =
        FAnchor.Bind(&F::DirecionUpClick);
    addRadio("FIND_DIRECTIONDOWN", KX_FIND_DIRECTIONDOWN, group->Width() / 2 - 5, r.Width() / 2, down)->OnClick =
        FAnchor.Bind(&F::DirecionDownClick);

    auto addButton = [&](Integer Y, const char* Key, const char* Default) {
        auto* b = new TkxSkinButton(form.get());
        b->SetParent(form.get());
        b->SetDefaultFont(FDefaultButtonFont.get());
        b->SetUseSkinFont(FUseSkinFont);
        b->SetCaption(DialogText(sd, Key, Default));
        b->SetBounds(cw - 90, Y, 80, 25);
        b->SetDefaultHeight(21);
        b->SetSkinData(sd);
        return b;
    };
    FindButton = addButton(15, "FIND_NEXT", KX_FIND_NEXT);
    FindButton->OnClick = FAnchor.Bind(&F::FindButtonClick);
    if (replace) {
        ReplaceButton = addButton(50, "FIND_REPLACE", KX_FIND_REPLACE);
        ReplaceButton->OnClick = FAnchor.Bind(&R::ReplaceButtonClick);
        ReplaceAllButton = addButton(85, "FIND_REPLACE_ALL", KX_FIND_REPLACE_All);
        ReplaceAllButton->OnClick = FAnchor.Bind(&R::ReplaceAllButtonClick);
    }
    // Rows are 35 apart: Close takes the second row in the find window and the fourth, after 15,
    // 50 and 85, in the replace window.
    CloseButton = addButton(replace ? 120 : 50, "MSG_BTN_CLOSE", KX_MSG_BTN_CLOSE);
    // As the cancel button it also answers Escape.
    CloseButton->SetCancel(true);
    CloseButton->OnClick = FAnchor.Bind(&F::CloseButtonClick);
    // The edit was filled before its handler was attached, so the first enabled state has to be
    // set by hand.
    EnableActions();
    // The extra space also covers the direction group. With a Close button 25 high the find window
    // gets 50 + 25 + 45 = 120, past the group's bottom at 105; the replace window gets 120 + 25 +
    // 20 = 165, past 145.
    form->SetClientHeight(CloseButton->Top() + CloseButton->Height() + (replace ? 20 : 45));
    form->SetActiveControl(FEdit);

    KeepDialogClientSize(form.get());
    // Ownership is given up only after this returns; if showing fails, the form is still freed and
    // forgotten here.
    form->Show();
    // From here the window frees itself when it closes.
    form.release();
    forget.Dismiss();
    return true;
}

void TkxSkinFindDialog::EnableActions() {
    const bool any = !FFindText.empty();
    // The replace buttons are null in a find window and are skipped.
    for (TkxSkinButton* b : {FindButton, ReplaceButton, ReplaceAllButton})
        if (b) b->SetEnabled(any);
}

void TkxSkinFindDialog::CloseDialog() {
    // Goes through the window's own close event, so OnFormClose does the forgetting and raises
    // OnClose, as when the user closes it.
    if (FForm) FForm->Close();
}

// The events run from a copy: a handler may free the component, and the
// event with it.
void TkxSkinFindDialog::Find() {
    if (TNotifyEvent e = OnFind) e(this);
}

void TkxSkinFindDialog::OnFormClose(TObject* Sender, TCloseAction& Action) {
    // Done before the event, so an OnClose handler finds Form() null and can open the window again
    // with Execute.
    ForgetForm();
    Action = caFree;
    // Last: the handler may free the component.
    if (TNotifyEvent e = OnClose) e(Sender);
}

void TkxSkinFindDialog::CloseButtonClick(TObject*) { CloseDialog(); }

void TkxSkinFindDialog::FindButtonClick(TObject*) { Find(); }

// Clicking a radio button selects it, so the two direction handlers set the flag without looking
// at Checked.
void TkxSkinFindDialog::DirecionUpClick(TObject*) { FOptions.Exclude(kxfrDown); }

void TkxSkinFindDialog::DirecionDownClick(TObject*) { FOptions.Include(kxfrDown); }

void TkxSkinFindDialog::MatchCaseCheckBoxClick(TObject*) {
    // The anchor covers a component that is gone; this covers one that has already forgotten its
    // window, when the box pointer is null.
    if (!MatchCaseCheckBox) return;
    if (MatchCaseCheckBox->Checked()) FOptions.Include(kxfrMatchCase);
    else FOptions.Exclude(kxfrMatchCase);
}

void TkxSkinFindDialog::MatchWWOnlyCheckBoxClick(TObject*) {
    if (!MatchWWOnlyCheckBox) return;
    if (MatchWWOnlyCheckBox->Checked()) FOptions.Include(kxfrWholeWord);
    else FOptions.Exclude(kxfrWholeWord);
}

void TkxSkinFindDialog::EditChange(TObject*) {
    if (!FEdit) return;
    // Kept current with every change, so an OnFind handler can read FindText at any moment and the
    // next Execute starts with the same text.
    FFindText = FEdit->Text();
    EnableActions();
}

void TkxSkinFindDialog::EditKeyDown(TObject*, Word& Key, TShiftState) {
    // Enter takes the same virtual Find as the button, so an override in a derived class serves
    // both.
    if (Key == VK_RETURN) Find();
}

// ---------------------------------------------------------------------------

TkxSkinReplaceDialog::TkxSkinReplaceDialog(TComponent* AOwner) : TkxSkinFindDialog(AOwner) { FTitle = "Replace"; }

void TkxSkinReplaceDialog::Find() { TkxSkinFindDialog::Find(); }

void TkxSkinReplaceDialog::Replace() {
    if (TNotifyEvent e = OnReplace) e(this);
}

void TkxSkinReplaceDialog::ReplaceEditChange(TObject*) {
    // The buttons are not re-enabled here: they depend on the search text, and an empty
    // replacement is valid, as it deletes what was found.
    if (FReplaceEdit) FReplaceText = FReplaceEdit->Text();
}

void TkxSkinReplaceDialog::ReplaceEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    // Enter in the replacement field starts a search, not a replacement.
    EditKeyDown(Sender, Key, Shift);
}

// Both replace buttons raise the same OnReplace; the handler tells them apart by the options. One
// flag is taken out as the other goes in: {kxfrDown, kxfrReplaceAll} becomes {kxfrDown,
// kxfrReplace}. The options must be stored before the event, which reads them from the component.
void TkxSkinReplaceDialog::ReplaceButtonClick(TObject*) {
    TkxFindOptions o = Options();
    o.Exclude(kxfrReplaceAll);
    o.Include(kxfrReplace);
    SetOptions(o);
    Replace();
}

void TkxSkinReplaceDialog::ReplaceAllButtonClick(TObject*) {
    TkxFindOptions o = Options();
    o.Exclude(kxfrReplace);
    o.Include(kxfrReplaceAll);
    SetOptions(o);
    Replace();
}

} // namespace kx
