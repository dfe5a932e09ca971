// The built-in look of the skinned controls: what a control without a skin
// record draws for each pressable or framed element (a whole button, a
// scroll bar's arrow or thumb, a check box's box, a panel's caption button),
// and the font of its text.
//
// The faces are the skin renderer's (graphics/SkinRenderer.h, where the
// state table stands), shared with the menus and the form's frame objects:
// a control asks for the state of an element with FaceState(Pressed, Hot)
// (pressed wins over hot) and paints it with DrawBuiltInFace; the few
// elements whose idle look differs (the speed button's frame is clBtnFace
// darkened, a roll-up panel's idle button has no frame) pass their own idle
// colours. BuiltInFaceColors gives the two colours without painting, for an
// element drawn in pieces. ApplyBuiltInFont sets a canvas to the font of the
// built-in look: the control's DefaultFont in the character set of the skin
// data's resource strings, clBtnShadow while the control is disabled.
//
//   DrawBuiltInFace(C, Rect(0, 0, Width(), Height()), FaceState(FDown && FMouseIn, FMouseIn));
//   DrawBuiltInFace(C, arrow, FaceState(pressed, hot));                     // one part of a control
//   DrawBuiltInFace(C, r, kxfsIdle, Darker(clBtnFace, 15));                 // its own idle frame
#pragma once

#include "graphics/SkinRenderer.h"
#include "platform/graphics/Graphics.h"

namespace kx {

class TkxSkinData;

// C's font becomes DefaultFont, in the character set of SkinData's resource
// strings when it has some; clBtnShadow when the control is not Enabled.
void ApplyBuiltInFont(TCanvas* C, TFont* DefaultFont, const TkxSkinData* SkinData, bool Enabled);

} // namespace kx
