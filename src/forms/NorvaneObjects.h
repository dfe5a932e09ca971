// Frame objects: what the form skinner makes of a skin's SKINOBJECTS records
// and keeps in its ObjectList: their data, their images (normal, hot,
// inactive, pressed, morphing between normal and hot) and their mouse.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxNorvane;

class TkxActiveSkinObject : public TObject {
public:
    // AData may be null: the built-in caption buttons have no record.
    TkxActiveSkinObject(TkxNorvane* AParent, TkxDataSkinObject* AData);

    // X, Y relative to the object's top-left.
    virtual bool InActiveMask(Integer X, Integer Y) const;
    virtual void Redraw();
    virtual bool MustParentUpdate() const { return false; }
    // UpDate: the object alone is painted, so its normal image too.
    virtual void Draw(TCanvas* Cnvs, bool UpDate);
    virtual void DblClick() {}
    virtual void MouseDown(Integer X, Integer Y, TMouseButton Button);
    virtual void MouseUp(Integer X, Integer Y, TMouseButton Button);
    virtual void MouseMove(Integer X, Integer Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual bool CanMorphing() const;
    bool EnableMorphing() const;
    void DoMorphing();
    void SetMorphKf(double Value);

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
    TBitmap* Picture = nullptr;
    TBitmap* ActivePicture = nullptr;
    TBitmap* ActiveMaskPicture = nullptr;

protected:
    bool skinLoaded() const { return SD && !SD->Empty; }
    // Copies R of Source into ObjectRect, stretched when the sizes differ;
    // a rectangle outside the picture draws nothing.
    void drawPart(TCanvas* Cnvs, TBitmap* Source, const TRect& R) const;
    // The normal image morphed toward the hot one by the morph factor.
    void drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal, const TRect& Hot) const;
    bool morphRunning() const { return EnableMorphing() && (Active ? FMorphKf != 1 : FMorphKf != 0); }
};

class TkxSkinButtonObject : public TkxActiveSkinObject {
public:
    TkxSkinButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    bool CanMorphing() const override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetDown(bool Value);

    bool FDown = false;
    TRect DownRect{};
    TRect DisableSkinRect{};
    Integer GroupIndex = -1;

private:
    void releaseGroup();
};

// A caption button with a window command.
class TkxSkinStdButtonObject : public TkxSkinButtonObject {
public:
    TkxSkinStdButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void DblClick() override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseEnter() override;
    // The window is in the state the button undoes.
    bool RestoreState() const;
    void DoCommand();

    TStdCommand Command = cmDefault;
    bool FSkinSupport = false;
    TRect RestoreRect{}, RestoreActiveRect{}, RestoreDownRect{}, RestoreInActiveRect{};
    String RestoreHint, FTempHint;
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
