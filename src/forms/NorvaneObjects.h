// Frame objects: what the form skinner makes of a skin's SKINOBJECTS records
// and keeps in its ObjectList. So far their data and their place on the
// form; drawing, mouse handling and morphing come with the object host.
#pragma once

#include "platform/rtl/Types.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxNorvane;

class TkxActiveSkinObject : public TObject {
public:
    // AData may be null: the built-in caption buttons have no record.
    TkxActiveSkinObject(TkxNorvane* AParent, TkxDataSkinObject* AData);

    TkxNorvane* Parent = nullptr;
    double FMorphKf = 0;
    bool FMouseIn = false;
    TkxSkinData* SD = nullptr;
    String IDName;
    String Hint;
    TRect SkinRect{};
    TRect ActiveSkinRect{};
    TRect InActiveSkinRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    // Window coordinates of the form; starts as SkinRect.
    TRect ObjectRect{};
    bool Active = false;
    bool Enabled = true;
    Integer CursorIndex = -1;
    bool RollUp = false;
    bool Visible = true;
    bool SkinRectInAPicture = false;
    Integer GlowLayerPictureIndex = -1;
    Integer GlowLayerMaskPictureIndex = -1;
    Integer GlowLayerOffsetX = 0;
    Integer GlowLayerOffsetY = 0;
    Integer GlowLayerAlphaBlendValue = 255;
};

class TkxSkinButtonObject : public TkxActiveSkinObject {
public:
    TkxSkinButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    TRect DownRect{};
    Integer GroupIndex = 0;
};

// A caption button with a window command.
class TkxSkinStdButtonObject : public TkxSkinButtonObject {
public:
    TkxSkinStdButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    TStdCommand Command = cmDefault;
};

class TkxSkinCaptionMenuButton : public TkxSkinButtonObject {
public:
    TkxSkinCaptionMenuButton(TkxNorvane* AParent, TkxDataSkinObject* AData);
    Integer TopPosition = 0;
};

class TkxSkinCaptionObject : public TkxActiveSkinObject {
public:
    TkxSkinCaptionObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    bool DefaultCaption = false;
    String Caption;
};

class TkxSkinAnimateObject : public TkxActiveSkinObject {
public:
    TkxSkinAnimateObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    TStdCommand Command = cmDefault;
    bool ButtonStyle = false;
    Integer CountFrames = 1;
    Integer FrameIndex = 1;
};

} // namespace kx
