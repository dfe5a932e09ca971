// The skinned font dialog: name, size or height, the four styles, the text
// colour and optionally the script of a font, chosen in a window of its own
// with a live sample, run modally. OK copies the sample's font into Font.
#pragma once

#include "dialogs/kxDialogs.h"
#include "platform/controls/Forms.h"

namespace kx {

class TCustomImageList;
class TLabel;
class TkxPngImageList;
class TkxSkinComboBox;
class TkxSkinFontComboBox;
class TkxSkinFontSizeComboBox;
class TkxSkinTextColorButton;
class TkxSkinSpinEdit;
class TkxSkinPanel;
class TkxSkinButton;
class TkxSkinSpeedButton;
class TkxSkinStdLabel;

// The font dialog's window, laid out in pixels by its constructor; the
// sample label's font is the working copy every control edits.
class TkxFontDlgForm : public TForm {
public:
    // ACtrlSkinData supplies the texts only: the skinning is the dialog's.
    TkxFontDlgForm(TComponent* AOwner, TkxSkinData* ACtrlSkinData, bool AShowScript,
                   TCustomImageList* AButtonsImageList);

    TkxNorvane* NRV = nullptr;
    TkxPngImageList* PngImgList = nullptr;
    TkxSkinComboBox* ScriptComboBox = nullptr;
    TkxSkinFontComboBox* FontNameBox = nullptr;
    TkxSkinTextColorButton* FontColorBox = nullptr;
    TkxSkinFontSizeComboBox* FontSizeEdit = nullptr;
    TkxSkinSpinEdit* FontHeightEdit = nullptr;
    TkxSkinPanel* FontExamplePanel = nullptr;
    TLabel* FontExampleLabel = nullptr;
    TkxSkinButton* OkButton = nullptr;
    TkxSkinButton* CancelButton = nullptr;
    TkxSkinStdLabel *ScriptLabel = nullptr, *FontNameLabel = nullptr, *FontColorLabel = nullptr,
                    *FontSizeLabel = nullptr, *FontHeightLabel = nullptr, *FontStyleLabel = nullptr,
                    *FontExLabel = nullptr;
    TkxSkinSpeedButton *BoldButton = nullptr, *ItalicButton = nullptr, *UnderLineButton = nullptr,
                       *StrikeOutButton = nullptr;

    // The sample's font: what OK copies back.
    TFont* SampleFont() const;
    // The size box's text becomes the sample's size, without its change
    // event running (which would turn a chosen height into a size's).
    void ShowSampleSize();

    void FontNameChange(TObject* Sender);
    void FontSizeChange(TObject* Sender);
    void FontHeightChange(TObject* Sender);
    void FontScriptChange(TObject* Sender);
    void FontColorChange(TObject* Sender);
    void BoldButtonClick(TObject* Sender);
    void ItalicButtonClick(TObject* Sender);
    void UnderLineButtonClick(TObject* Sender);
    void StrikeOutButtonClick(TObject* Sender);

private:
    void StyleButtonClick(TkxSkinSpeedButton* Button, TFontStyle Style);
};

class TkxSkinFontDialog : public TkxCustomSkinDialog {
public:
    explicit TkxSkinFontDialog(TComponent* AOwner);
    ~TkxSkinFontDialog() override;

    // True after OK, with the choice in Font and OnChange raised.
    bool Execute();
    void Change();

    TCustomImageList* ButtonsImageList() const { return FButtonsImageList; }
    void SetButtonsImageList(TCustomImageList* Value) { ReplaceLink(FButtonsImageList, Value); }
    // Stored with the component; the window's controls keep their own fonts.
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& Title() const { return FTitle; }
    bool ShowSizeEdit() const { return FShowSizeEdit; }
    // On switches the height box off; off leaves it alone.
    void SetShowSizeEdit(bool Value);
    bool ShowHeightEdit() const { return FShowHeightEdit; }
    // On switches the size box off; off leaves it alone.
    void SetShowHeightEdit(bool Value);
    bool ShowScript() const { return FShowScript; }
    void SetShowScript(bool Value) { FShowScript = Value; }

    TNotifyEvent OnChange;

    // The window of the run in progress; null between runs.
    TkxFontDlgForm* FDlgFrm = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomImageList* FButtonsImageList = nullptr;
    std::unique_ptr<TFont> FDefaultFont, FFont;
    String FTitle = "Font";
    bool FShowSizeEdit = true, FShowHeightEdit = false, FShowScript = false;
};

} // namespace kx
