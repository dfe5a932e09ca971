/*
 * Asks the user to pick one entry from a fixed list in a modal window that is laid out from the
 * measured character size. Execute copies the component's list into a combo box made for that run,
 * so the stored list stays as it is, and hands back a position only when the run ends in OK.
 */
#include "dialogs/kxDialogsSelect.h"

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "controls/SkinCtrlsLabel.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/StringList.h"

namespace kx {

KX_PUBLISHED(TkxSkinSelectValueDialog,
             Prop("ComboboxSkinDataName", &TkxSkinSelectValueDialog::ComboboxSkinDataName,
                  &TkxSkinSelectValueDialog::SetComboboxSkinDataName),
             Prop("SelectValues", &TkxSkinSelectValueDialog::SelectValues, &TkxSkinSelectValueDialog::SetSelectValues),
             Prop("DefaultValue", &TkxSkinSelectValueDialog::DefaultValue, &TkxSkinSelectValueDialog::SetDefaultValue),
             Prop("DefaultComboBoxFont", &TkxSkinSelectValueDialog::DefaultComboBoxFont,
                  &TkxSkinSelectValueDialog::SetDefaultSelectFont));

KX_REGISTER_CLASSES(TkxSkinSelectValueDialog)

TkxSkinSelectValueDialog::TkxSkinSelectValueDialog(TComponent* AOwner)
    : TkxCustomPromptDialog(AOwner), FSelectValues(std::make_unique<TStringList>()),
      FDefaultComboBoxFont(NewDialogFont()) {}

// Defined here rather than in the header, where TStringList is only forward declared and the
// unique_ptr could not delete it.
TkxSkinSelectValueDialog::~TkxSkinSelectValueDialog() = default;

TStrings* TkxSkinSelectValueDialog::SelectValues() const { return FSelectValues.get(); }

void TkxSkinSelectValueDialog::SetSelectValues(TStrings* Value) {
    if (Value) FSelectValues->Assign(*Value);
    else FSelectValues->Clear();
}

bool TkxSkinSelectValueDialog::Execute(const String& ACaption, const String& APrompt, Integer& ValueIndex) {
    TkxDialogRun run(this, ACaption, false);
    const TPoint c = run.MeasureCharSize();
    // The widths are in quarters of the character width: with c.X = 6 the client area is 270
    // pixels and the combo 246, which leaves 12 on either side.
    run.Form()->SetClientWidth(MulDiv(180, c.X, 4));
    auto* prompt = run.AddPrompt(this, APrompt, MulDiv(8, c.X, 4), MulDiv(8, c.Y, 8), c, false);
    auto* combo = run.Add<TkxSkinComboBox>(FDefaultComboBoxFont.get(), FComboboxSkinDataName);
    combo->SetLeft(prompt->Left());
    combo->SetTop(prompt->Top() + prompt->Height() + 5);
    combo->SetDefaultWidth(MulDiv(164, c.X, 4));
    combo->Items()->Assign(*FSelectValues);
    // Needs the items in place, as the range check uses their count: with three entries a
    // DefaultValue of 3 gives -1, no selection.
    combo->SetItemIndex(FDefaultValue >= 0 && FDefaultValue < combo->Items()->Count() ? FDefaultValue : -1);
    run.AddStandardButtons(0, combo->Top() + combo->Height(), c);
    run.Form()->SetActiveControl(combo);
    if (!run.RunModal()) return false;
    ValueIndex = combo->ItemIndex();
    return true;
}

} // namespace kx
