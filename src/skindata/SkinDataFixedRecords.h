// The records every skin has exactly one of: the pop-up window, the hint
// window and the layered frame, and the skin's system colours.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataAlpha.h"
#include "skindata/SkinDataFields.h"
#include "skindata/SkinDataNinePart.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

// Plain values with defaults for a skin's pop-up window. An index of -1 means no picture, so a
// fresh record refers to none until one is loaded.
class TkxDataSkinPopupWindow : public TObject, public TkxStretchRules {
public:
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    // Static, so one table describes the fields for the class rather than for a single record.
    static const TkxRecordFields<TkxDataSkinPopupWindow>& Fields();

    Integer WindowPictureIndex = -1;
    Integer MaskPictureIndex = -1;
    TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
    TRect ItemsRect{};
    Integer CursorIndex = -1;
    TColor ScrollMarkerColor = 0;
    TColor ScrollMarkerActiveColor = 0;
};

// Gets its geometry from TkxNinePartGeometry and its stretching from TkxStretchRules; only what is
// particular to the hint window is declared here.
class TkxDataSkinHintWindow : public TObject, public TkxNinePartGeometry, public TkxStretchRules {
public:
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    static const TkxRecordFields<TkxDataSkinHintWindow>& Fields();

    Integer WindowPictureIndex = -1;
    Integer MaskPictureIndex = -1;
    String FontName = "Tahoma";
    // Positive, so by the platform's font rules it is a cell height; a negative value would be a
    // character height.
    Integer FontHeight = 12;
    TFontStyles FontStyle;
    TColor FontColor = 0;
};

// Holds two kinds of state: values described by Fields(), and the two alpha images derived from
// pictures. The images go stale when a picture or mask index changes, until InitAlphaImages runs
// again.
class TkxDataSkinLayerFrame : public TObject, public TkxNinePartGeometry {
public:
    TkxDataSkinLayerFrame();
    ~TkxDataSkinLayerFrame() override;
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    // Rebuilds both images from the source's pictures (none without a mask).
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData);
    static const TkxRecordFields<TkxDataSkinLayerFrame>& Fields();

    Integer PictureIndex = -1;
    Integer MaskPictureIndex = -1;
    Integer InActivePictureIndex = -1;
    Integer InActiveMaskPictureIndex = -1;
    // 255 is the top of SkinRange::Alpha, fully opaque, so a record without a value does not fade
    // the frame.
    Integer AlphaBlendValue = 255;
    Integer InActiveAlphaBlendValue = 255;
    TRect BorderRect{};
    bool HitTestEnable = false;
    bool FullBorder = false;
    Integer HitTestSize = 0;
    TRect CaptionRect{};
    TPoint HitTestLTPoint{}, HitTestRTPoint{}, HitTestLBPoint{}, HitTestRBPoint{};
    TRect ButtonsRect{};
    TRect SysMenuButtonRect{};
    bool FullStretch = false;
    Integer RollUpFormHeight = 0;
    Integer ButtonsTopOffset = 0;
    Integer SysButtonTopOffset = 0;
    Integer BlurMaskPictureIndex = -1;
    TRect IntersectBlurMaskRect{};
    TRect ExcludeBlurMaskRect{};
    Integer LeftOffset = 0, TopOffset = 0, WidthOffset = 0, HeightOffset = 0;
    // Held by value, so both images live exactly as long as the record.
    TkxAlphaImage FSourceBitmap;
    TkxAlphaImage FSourceInActiveBitMap;
};

// Every colour starts at 0, which is black in the 0x00BBGGRR form. Construction does not call
// SetColorsToDefault, so a new record needs that call or a load before its colours mean anything.
class TkxSkinColors : public TObject {
public:
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    void SetColorsToDefault();
    static const TkxRecordFields<TkxSkinColors>& Fields();

    TColor FcBtnFace = 0;
    TColor FcBtnText = 0;
    TColor FcWindow = 0;
    TColor FcWindowText = 0;
    TColor FcHighLight = 0;
    TColor FcHighLightText = 0;
    TColor FcBtnHighLight = 0;
    TColor FcBtnShadow = 0;
    TColor Fc3DLight = 0;
    TColor Fc3DDkShadow = 0;
};

} // namespace kx
