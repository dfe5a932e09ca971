// The small skinned dialogs built in code: each run builds a plain form,
// puts a form skinner on it, lays the skinned controls out in dialog units,
// runs it modally and frees it before returning. Also the dialog units, the
// dialogs' texts and the character-set tables of the font dialog.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "forms/NorvaneDialogForm.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Numbers.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TForm;
class TkxNorvane;
class TkxSkinButton;
class TkxSkinStdLabel;

// The canvas font's average character width (the 52 letters A..Z a..z in
// one piece, divided by 52) and its character height: the base of dialog
// units, 4 a character across and 8 a line down.
TPoint MeasureDialogCharSize(TCanvas* Canvas);

// The character size of a dialog window laid out in dialog units: its
// window is made first, so that client sizes are measured against the
// framed window, and its canvas takes the form's own font.
TPoint MeasureDialogForm(TForm* Form);
// Binds the handlers of a window that outlives a call (the modeless and
// stay-on-top dialogs) to its component: once the component is gone, the
// window's handlers do nothing.
template <class D>
class TkxDialogAnchor {
public:
    explicit TkxDialogAnchor(D* Dialog) : FDialog(std::make_shared<D*>(Dialog)) {}
    ~TkxDialogAnchor() { *FDialog = nullptr; }
    TkxDialogAnchor(const TkxDialogAnchor&) = delete;
    TkxDialogAnchor& operator=(const TkxDialogAnchor&) = delete;
    // A handler calling Method of the component (of D or of a class derived
    // from it) while the component exists.
    template <class C, class... A>
    auto Bind(void (C::*Method)(A...)) const {
        static_assert(std::is_base_of_v<D, C>);
        return [d = FDialog, Method](A... Args) {
            if (*d) (static_cast<C*>(*d)->*Method)(std::forward<A>(Args)...);
        };
    }

private:
    std::shared_ptr<D*> FDialog;
};

inline constexpr Integer kCharSetCount = 19;
extern const char* const CharSetNames[kCharSetCount];
extern const Byte CharSetValues[kCharSetCount];
// DEFAULT_CHARSET's position when no entry matches.
Integer CharSetToScriptIndex(Byte CharSet);
// DEFAULT_CHARSET for no script (-1) and for a position outside the table.
Byte ScriptIndexToCharSet(Integer Index);

// What every skinned dialog window shares: the frame and control skins and
// the alpha settings handed to its form skinner, and the window of the run
// in progress. Nothing is kept longer than one run but the properties.
class TkxCustomSkinDialog : public TComponent {
public:
    explicit TkxCustomSkinDialog(TComponent* AOwner);
    ~TkxCustomSkinDialog() override;

    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) { FAlphaBlendValue = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value) { FSD.Set(Value); }
    TkxSkinData* CtrlSkinData() const { return FCtrlSD; }
    void SetCtrlSkinData(TkxSkinData* Value) { FCtrlSD.Set(Value); }

    // The window of the run in progress (for the modeless dialogs, the open
    // window); null between runs.
    TForm* Form() const { return FForm; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // What the skinner of the dialog's window takes from the dialog.
    TkxDialogFrame Frame() const;

    TForm* FForm = nullptr;

private:
    friend class TkxDialogRun;
    bool FAlphaBlend = false, FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
    TkxSkinDataLink FSD{this};
    TkxSkinDataLink FCtrlSD{this};
};

// A dialog laid out with skinned buttons: the buttons' record and font, and
// UseSkinFont for every skinned control it makes.
class TkxCustomButtonDialog : public TkxCustomSkinDialog {
public:
    explicit TkxCustomButtonDialog(TComponent* AOwner);
    ~TkxCustomButtonDialog() override;

    const String& ButtonSkinDataName() const { return FButtonSkinDataName; }
    void SetButtonSkinDataName(const String& Value) { FButtonSkinDataName = Value; }
    TFont* DefaultButtonFont() const { return FDefaultButtonFont.get(); }
    void SetDefaultButtonFont(TFont* Value) { FDefaultButtonFont->Assign(Value); }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }

private:
    String FButtonSkinDataName = "button";
    std::unique_ptr<TFont> FDefaultButtonFont;
    bool FUseSkinFont = true;
};

// A dialog with a prompt label over its field: the label's record and font.
class TkxCustomPromptDialog : public TkxCustomButtonDialog {
public:
    explicit TkxCustomPromptDialog(TComponent* AOwner);
    ~TkxCustomPromptDialog() override;

    const String& LabelSkinDataName() const { return FLabelSkinDataName; }
    void SetLabelSkinDataName(const String& Value) { FLabelSkinDataName = Value; }
    TFont* DefaultLabelFont() const { return FDefaultLabelFont.get(); }
    void SetDefaultLabelFont(TFont* Value) { FDefaultLabelFont->Assign(Value); }

private:
    String FLabelSkinDataName = "stdlabel";
    std::unique_ptr<TFont> FDefaultLabelFont;
};

// A dialog of labelled edits: the edits' record and font.
class TkxCustomEditDialog : public TkxCustomPromptDialog {
public:
    explicit TkxCustomEditDialog(TComponent* AOwner);
    ~TkxCustomEditDialog() override;

    const String& EditSkinDataName() const { return FEditSkinDataName; }
    void SetEditSkinDataName(const String& Value) { FEditSkinDataName = Value; }
    TFont* DefaultEditFont() const { return FDefaultEditFont.get(); }
    void SetDefaultEditFont(TFont* Value) { FDefaultEditFont->Assign(Value); }

private:
    String FEditSkinDataName = "edit";
    std::unique_ptr<TFont> FDefaultEditFont;
};

// One run of a dialog: the plain form owned by the application with its
// form skinner, named by the dialog's Form() while the run lasts and freed
// however the run ends (an exception included, which passes on), unless the
// run hands the window over to free itself.
class TkxDialogRun {
public:
    TkxDialogRun(TkxCustomButtonDialog* Dialog, const String& Caption, bool Sizeable);
    ~TkxDialogRun();
    TkxDialogRun(const TkxDialogRun&) = delete;
    TkxDialogRun& operator=(const TkxDialogRun&) = delete;

    TForm* Form() const { return FForm.get(); }
    TkxNorvane* Skinner() const { return FSkinner; }
    // The form's character size in its own font, the base of dialog units.
    TPoint MeasureCharSize();
    // A skinned control made on the form with the dialog's control skin,
    // UseSkinFont, the given font and record.
    template <class C> C* Add(TFont* Font, const String& SkinName) {
        auto* c = new C(FForm.get());
        c->SetParent(FForm.get());
        c->SetDefaultFont(Font);
        c->SetUseSkinFont(FDialog->UseSkinFont());
        c->SetSkinDataName(SkinName);
        c->SetSkinData(FDialog->CtrlSkinData());
        return c;
    }
    // The standard OK and Cancel pair below Y0 from X0 in dialog units of C;
    // the client height ends 13 pixels under it. Gives the OK button.
    TkxSkinButton* AddStandardButtons(Integer X0, Integer Y0, TPoint C);
    // A prompt label at (Left, Top), at most 164 units wide.
    TkxSkinStdLabel* AddPrompt(TkxCustomPromptDialog* D, const String& Caption, Integer Left, Integer Top, TPoint C,
                               bool WordWrap);
    // An edit 5 pixels under Above, as wide as 164 units, at most 255
    // characters, holding Text all selected.
    template <class E> E* AddEdit(TkxCustomEditDialog* D, TControl* Above, const String& Text, TPoint C) {
        auto* e = Add<E>(D->DefaultEditFont(), D->EditSkinDataName());
        e->SetLeft(Above->Left());
        e->SetTop(Above->Top() + Above->Height() + 5);
        e->SetDefaultWidth(MulDiv(164, C.X, 4));
        e->SetMaxLength(255);
        e->SetText(Text);
        e->SelectAll();
        return e;
    }
    // Shows the form modally; true when it closed with OK.
    bool RunModal();
    // Shows the form and leaves it open: from here the window frees itself
    // when it closes, and the dialog's Form() names it until the dialog
    // forgets it.
    void ShowModeless();

private:
    TkxCustomButtonDialog* FDialog;
    std::unique_ptr<TForm> FForm;
    TkxNorvane* FSkinner = nullptr;
};

class TkxSkinInputDialog : public TkxCustomEditDialog {
public:
    explicit TkxSkinInputDialog(TComponent* AOwner);
    ~TkxSkinInputDialog() override;

    bool InputQuery(const String& ACaption, const String& APrompt, String& Value);
    String InputBox(const String& ACaption, const String& APrompt, const String& ADefault);
};

} // namespace kx

#include "dialogs/kxDialogsProgress.h"
#include "dialogs/kxDialogsFind.h"
#include "dialogs/kxDialogsFont.h"
#include "dialogs/kxDialogsText.h"
#include "dialogs/kxDialogsSelect.h"
