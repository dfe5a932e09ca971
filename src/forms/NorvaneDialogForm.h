// The skinned window of a dialog built in code (the message box, the colour
// dialog and the small dialogs): a plain form with the dialog border, its
// first place, and a form skinner of its own that takes the dialog's skins
// and alpha settings. Also the dialogs' texts and the font they start with.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/Graphics.h"
#include "skindata/SkinData.h"

namespace kx {

class TForm;
class TkxNorvane;

// What a dialog hands to the skinner of the window it builds: the frame's
// skin, the controls' skin (the skinner's menus) and the alpha settings.
struct TkxDialogFrame {
    TkxSkinData* SkinData = nullptr;
    TkxSkinData* CtrlSkinData = nullptr;
    bool AlphaBlend = false;
    Byte AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
};

// A dialog window built in code: the dialog border, centred on the screen
// or with its top-left corner at TopLeft, and a form skinner owned by the
// form, without border icons, its frame fixed-size unless Sizeable (a skin
// that fixes the form's size still turns sizing off). Gives the skinner.
TkxNorvane* NewDialogWindow(TForm* Form, std::optional<TPoint> TopLeft, bool Sizeable = false);
// Gives a dialog window's skinner the dialog's skins and alpha settings.
void SetDialogFrame(TkxNorvane* NRV, const TkxDialogFrame& Frame);

// The whole set-up of a dialog window for one run: the window with its
// caption and place, the skinner with the frame, then the window's handle,
// so that the client sizes the dialog gives are measured inside the skin's
// frame. Gives the skinner.
struct TkxDialogWindow {
    String Caption{};
    TkxDialogFrame Frame{};
    std::optional<TPoint> TopLeft{}; // centred when absent
    bool Sizeable = false;
};
TkxNorvane* SetUpDialogWindow(TForm* Form, const TkxDialogWindow& Window);
// Hands the dialog window's laid-out client size to its form skinner just
// before it shows, so that a skin change while it is open rebuilds the frame
// around the same client: kept outer bounds in a frame of other sizes would
// cut off the buttons at its bottom.
void KeepDialogClientSize(TForm* Form);

// A dialog's text: the skin's resource string of Key (empty when the key is
// missing there) when the controls' skin has resource strings, else the
// library's default text.
String DialogText(const TkxSkinData* CtrlSkinData, const char* Key, const char* Default);
// A dialog's own fonts start as Tahoma, no style, 13 pixels high.
void InitDialogFont(TFont* F);
std::unique_ptr<TFont> NewDialogFont();

} // namespace kx
