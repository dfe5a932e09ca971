// Frame objects: what the form skinner makes of a skin's SKINOBJECTS records
// and keeps in its ObjectList: their data, their images (normal, hot,
// inactive, pressed, morphing between normal and hot) and their mouse.
#pragma once

#include <memory>

#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxNorvane;
class TkxBitmap;
class TkxLayerManager;

class TkxActiveSkinObject : public TObject {
public:
    // AData may be null: the built-in caption buttons have no record.
    TkxActiveSkinObject(TkxNorvane* AParent, TkxDataSkinObject* AData);

    // X, Y relative to the object's top-left.
    virtual bool InActiveMask(Integer X, Integer Y) const;
    virtual void Redraw();
    // The skin's glow around the object, on one of the skinner's layer
    // managers.
    virtual void ShowLayer();
    virtual void HideLayer();
    virtual bool MustParentUpdate() const { return false; }
    // Onto the layered border's 32-bit top image; nothing by default.
    virtual void DrawAlpha(TCanvas* Cnvs, TkxBitmap* ABitMap) {
        (void)Cnvs;
        (void)ABitMap;
    }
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

    // ObjectRect on the screen.
    TRect ScreenRect() const;

protected:
    bool skinLoaded() const { return SD && !SD->Empty; }
    bool glowAllowed() const;
    void showLayerOn(TkxLayerManager* Manager);
    void hideLayerOn(TkxLayerManager* Manager);
    // Copies R of Source into ObjectRect, stretched when the sizes differ;
    // a rectangle outside the picture draws nothing.
    void drawPart(TCanvas* Cnvs, TBitmap* Source, const TRect& R) const;
    // The normal image morphed toward the hot one by the morph factor.
    // The hot image comes from HotSource, ActivePicture when null.
    void drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal, const TRect& Hot,
                   TBitmap* HotSource = nullptr) const;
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
    void ShowLayer() override;
    void HideLayer() override;
    void SetDown(bool Value);
    // Opens MenuItem's menu below (or above) the button.
    void TrackMenu();

    bool FDown = false;
    bool FPopupUp = false;
    // The record's per-pixel-alpha images; the record owns them.
    TkxBitmap* FAlphaNormalImage = nullptr;
    TkxBitmap* FAlphaActiveImage = nullptr;
    TkxBitmap* FAlphaDownImage = nullptr;
    TkxBitmap* FAlphaInActiveImage = nullptr;
    TRect DownRect{};
    TRect DisableSkinRect{};
    Integer GroupIndex = -1;
    TMenuItem* MenuItem = nullptr;
    Integer AlphaMaskPictureIndex = -1;
    Integer AlphaMaskActivePictureIndex = -1;
    Integer AlphaMaskInActivePictureIndex = -1;

protected:
    TkxLayerManager* layerManager() const;

private:
    void releaseGroup();
};

// A caption button with a window command.
class TkxSkinStdButtonObject : public TkxSkinButtonObject {
public:
    TkxSkinStdButtonObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    bool InActiveMask(Integer X, Integer Y) const override;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void DrawAlpha(TCanvas* Cnvs, TkxBitmap* ABitMap) override;
    void DblClick() override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void ShowLayer() override;
    void HideLayer() override;
    bool CanMorphing() const override;
    // The window is in the state the button undoes.
    bool RestoreState() const;
    // The built-in look: a face and the command's glyph.
    void DefaultDraw(TCanvas* Cnvs);
    void DoCommand();
    void DoMax();
    void DoMin();
    // The system-menu button shows the form's icon instead of a picture.
    bool IconButton() const;

    TStdCommand Command = cmDefault;
    bool FSkinSupport = false;
    TkxBitmap* FAlphaRestoreNormalImage = nullptr;
    TkxBitmap* FAlphaRestoreActiveImage = nullptr;
    TkxBitmap* FAlphaRestoreDownImage = nullptr;
    TkxBitmap* FAlphaInActiveRestoreImage = nullptr;
    TRect RestoreRect{}, RestoreActiveRect{}, RestoreDownRect{}, RestoreInActiveRect{};
    String RestoreHint, FTempHint;
};

// The caption's menu button: a three-part per-pixel-alpha image as wide
// as the skinner's MenuButtonWidth, with its image and caption; hidden
// until the skinner shows it.
class TkxSkinCaptionMenuButton : public TkxSkinButtonObject {
public:
    TkxSkinCaptionMenuButton(TkxNorvane* AParent, TkxDataSkinObject* AData);
    bool InActiveMask(Integer X, Integer Y) const override;
    // Its look depends on the whole caption: the frame is repainted.
    void Redraw() override;
    bool MustParentUpdate() const override { return true; }
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void DrawAlpha(TCanvas* Cnvs, TkxBitmap* ABitMap) override;
    void MouseEnter() override;
    // The hit mask stretched to the menu button's width.
    void CreateMaskBuffer();

    String FontName = "Tahoma";
    TFontStyles FontStyle;
    Integer FontHeight = 13;
    TColor FontColor = 0, ActiveFontColor = 0, DownFontColor = 0, InActiveFontColor = 0;
    Integer LeftOffset = 0, RightOffset = 0;
    Integer TopPosition = 0;
    TRect ClRect{};
    std::unique_ptr<TBitmap> FActiveMaskBuffer = std::make_unique<TBitmap>();
};

class TkxSkinCaptionObject : public TkxActiveSkinObject {
public:
    TkxSkinCaptionObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    bool DefaultCaption = false;
    String Caption;
};

// An area of the frame the application paints in OnPaintEvent.
class TkxUserObject : public TkxActiveSkinObject {
public:
    using TkxActiveSkinObject::TkxActiveSkinObject;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
};

// A strip of frames played on the skinner's animation timer: free-running,
// or as a caption button that plays forward under the pointer and back
// when it leaves.
class TkxSkinAnimateObject : public TkxActiveSkinObject {
public:
    TkxSkinAnimateObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void ShowLayer() override;
    void HideLayer() override;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void DblClick() override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // One tick of the skinner's animation timer.
    void ChangeFrame();
    void SetFrame(Integer N);
    void Start();
    void Stop();
    void DoCommand();
    void TrackMenu();
    void DoMax();
    void DoMin();
    void DoClose();
    void DoRollUp();
    void DoMinToTray();
    // The window is in the state the button undoes.
    bool RestoreState() const;
    // Frame N's rectangle in the strip (of the restore state's strip).
    TRect FrameRect(Integer N) const;

    bool FMenuTracking = false;
    TMenuItem* MenuItem = nullptr;
    bool FPopupUp = false;
    TRect RestoreRect{}, RestoreActiveRect{}, RestoreInActiveRect{}, RestoreDownRect{};

    TStdCommand Command = cmDefault;
    bool ButtonStyle = false;
    bool Cycle = false;
    bool Increment = true;
    bool FDown = false;
    Integer CountFrames = 1;
    Integer FFrame = 1;
    Integer FInc = 25;
    Integer TimerInterval = 25;
    TRect DownSkinRect{};
    String RestoreHint, FTempHint;
};

} // namespace kx
