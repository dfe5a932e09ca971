// The select-value dialog: the input dialog's twin with a fixed-list combo
// box in place of the edit, answering the position of the chosen entry.
#pragma once

#include "dialogs/kxDialogs.h"

namespace kx {

class TStrings;
class TStringList;

class TkxSkinSelectValueDialog : public TkxCustomPromptDialog {
public:
    explicit TkxSkinSelectValueDialog(TComponent* AOwner);
    ~TkxSkinSelectValueDialog() override;

    // After OK ValueIndex holds the chosen position (-1 for none); after
    // Cancel or close it is left alone. The first highlight is DefaultValue,
    // whatever ValueIndex held.
    bool Execute(const String& ACaption, const String& APrompt, Integer& ValueIndex);

    const String& ComboboxSkinDataName() const { return FComboboxSkinDataName; }
    void SetComboboxSkinDataName(const String& Value) { FComboboxSkinDataName = Value; }
    TStrings* SelectValues() const;
    void SetSelectValues(TStrings* Value);
    Integer DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(Integer Value) { FDefaultValue = Value; }
    TFont* DefaultComboBoxFont() const { return FDefaultComboBoxFont.get(); }
    void SetDefaultSelectFont(TFont* Value) { FDefaultComboBoxFont->Assign(Value); }

private:
    String FComboboxSkinDataName = "combobox";
    std::unique_ptr<TStringList> FSelectValues;
    Integer FDefaultValue = -1;
    std::unique_ptr<TFont> FDefaultComboBoxFont;
};

} // namespace kx
