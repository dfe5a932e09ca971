// The text, password, confirm and select-value dialogs in the gallery's
// Dialogs section: one button each, opening its dialog in the gallery's
// skin and telling the answer (never a typed password) in Answer.
#pragma once

#include "tools/demo/Gallery.h"

namespace kx {
class TkxSkinStdLabel;
}

namespace kx::demo {

// The buttons stand in the row at Top after its first slot at Left, Step
// pixels apart, and in the first slot of the next row, Row pixels down.
void BuildTextDialogs(TGalleryForm* Form, TSectionPanel* Panel, TkxSkinStdLabel* Answer, Integer Left, Integer Top,
                      Integer Step, Integer Row);

} // namespace kx::demo
