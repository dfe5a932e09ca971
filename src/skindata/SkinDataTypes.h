// The enumerations every part of a skin shares and the skin-change messages
// the skin data sends to the forms.
#pragma once

#include "platform/rtl/Types.h"
#include "system/KXMessages.h"

namespace kx {

enum TkxStretchType { kxstFull, kxstHorz, kxstVert };
enum TMorphKind { mkDefault, mkGradient, mkLeftGradient, mkRightGradient, mkLeftSlide, mkRightSlide, mkPush };
enum TkxInActiveEffect { ieBrightness, ieDarkness, ieGrayScale, ieNoise, ieSplitBlur, ieInvert };


} // namespace kx
