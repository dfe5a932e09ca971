// The enumerations every part of a skin shares and the skin-change messages
// the skin data sends to the forms.
#pragma once

#include "platform/rtl/Types.h"

namespace kx {

enum TkxStretchType { kxstFull, kxstHorz, kxstVert };
enum TMorphKind { mkDefault, mkGradient, mkLeftGradient, mkRightGradient, mkLeftSlide, mkRightSlide, mkPush };
enum TkxInActiveEffect { ieBrightness, ieDarkness, ieGrayScale, ieNoise, ieSplitBlur, ieInvert };

// The skin-change messages (sent with WParam = the skin data, LParam = 1000).
constexpr UINT WM_BEFORECHANGESKINDATA = 1225;
constexpr UINT WM_CHANGESKINDATA = 1226;
constexpr UINT WM_AFTERCHANGESKINDATA = 1227;
constexpr UINT WM_CHANGERESSTRDATA = 1274;
constexpr UINT WM_CHANGEFORMSKINNABLE = 1294;
constexpr UINT WM_CHANGELAYEREDBORDERS = 1427;
constexpr UINT WM_CHANGEAEROBLUR = 1428;

} // namespace kx
