// Frame objects: what the form skinner makes of a skin's SKINOBJECTS records
// and keeps in its ObjectList: their data, their images (normal, hot,
// inactive, pressed, morphing between normal and hot) and their mouse.
#pragma once

#include <functional>
#include <memory>

#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Types.h"
#include "graphics/SkinMorph.h"
#include "graphics/SkinObjectHost.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxNorvane;
class TkxBitmap;
class TkxLayerManager;

// R is a non-empty part of the picture B.
bool InsidePicture(const TBitmap* B, const TRect& R);

// The skin's look of an inactive frame, applied to an image in place.
void ApplyInActiveEffect(TBitmap& Image, TkxInActiveEffect Effect);

// Image's LeftOffset and RightOffset columns at the ends of Dest (cleared
// first), its middle stretched over the rest, alpha kept.
void DrawThreePartAlpha(TkxBitmap& Dest, TkxBitmap* Image, Integer LeftOffset, Integer RightOffset);

class TkxActiveSkinObject : public TObject, public TkxSkinObjectLook {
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
    TkxMorphValue FMorphKf;
    bool FMouseIn = false;
    TkxSkinData* SD = nullptr;
    // Window coordinates of the form; starts as SkinRect.
    TRect ObjectRect{};
    bool Active = false;
    bool Enabled = true;
    bool Visible = true;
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
    void drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal, const TRect& Hot) const;
    void drawMorph(TCanvas* Cnvs, TBitmap* NormalSource, const TRect& Normal, TBitmap* HotSource,
                   const TRect& Hot) const;
    bool morphRunning() const { return EnableMorphing() && (Active ? FMorphKf != 1 : FMorphKf != 0); }
};

class TkxSkinButtonObject : public TkxActiveSkinObject, public TkxObjectButtonLook {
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
    TMenuItem* MenuItem = nullptr;

protected:
    TkxLayerManager* layerManager() const;

private:
    void releaseGroup();
};

// The window commands that every kind of caption button carries out alike:
// close, maximise, minimise (to the tray when the skinner always does so),
// roll up and minimise to the tray; false for the system menu and no
// command, which each kind handles its own way. Glow is the button whose
// glow layer goes before the window state changes, or none.
bool DoCaptionCommand(TkxNorvane& N, TStdCommand Command, TkxActiveSkinObject* Glow);
void ToggleMaximized(TkxNorvane& N, TkxActiveSkinObject* Glow);
void ToggleMinimized(TkxNorvane& N, TkxActiveSkinObject* Glow);

// A caption button with a window command.
class TkxSkinStdButtonObject : public TkxSkinButtonObject, public TkxCommandLook {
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

    bool FSkinSupport = false;
    TkxBitmap* FAlphaRestoreNormalImage = nullptr;
    TkxBitmap* FAlphaRestoreActiveImage = nullptr;
    TkxBitmap* FAlphaRestoreDownImage = nullptr;
    TkxBitmap* FAlphaInActiveRestoreImage = nullptr;
    String FTempHint;
};

// The caption's menu button: a three-part per-pixel-alpha image as wide
// as the skinner's MenuButtonWidth, with its image and caption; hidden
// until the skinner shows it.
class TkxSkinCaptionMenuButton : public TkxSkinButtonObject, public TkxCaptionMenuButtonLook {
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

    std::unique_ptr<TBitmap> FActiveMaskBuffer = std::make_unique<TBitmap>();
};

// The caption of a skinned form: its background, animation and morph, the
// caption text with its effects, and the quick buttons and caption tabs it
// lays out and draws before the text. Active follows the form, not the
// pointer.
class TkxSkinCaptionObject : public TkxActiveSkinObject, public TkxCaptionLook {
public:
    TkxSkinCaptionObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    // Onto the layered border's 32-bit image (Cnvs is its canvas).
    void DrawAlpha(TCanvas* Cnvs, TkxBitmap* ABitMap) override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseMove(Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    bool EnableAnimation() const;
    void SetTextValue(const String& Value);
    void SimpleSetTextValue(const String& Value) { FTextValue = Value; }
    void UpdateNCForm();
    // The text rectangle of Draw in object coordinates, with the quick
    // buttons' and tabs' room taken off; the rows are drawn onto Cnvs on
    // the way.
    TRect LayOutText(TCanvas* Cnvs);
    // Quick buttons and caption tabs.
    void TestActive(Integer X, Integer Y);
    void TrackMenu(const TRect& R, TComponent* Menu);
    void DrawQuickButtons(TCanvas* Cnvs);
    void DrawQuickButton(TCanvas* Cnvs, Integer Index);
    // With the caption's alpha mask picture for the backgrounds.
    void DrawQuickButtonsAlpha(TCanvas* Cnvs);
    void DrawQuickButtonAlpha(TCanvas* Cnvs, Integer Index);
    // X: where the row starts (window coordinates); afterwards, for a row
    // on the right, where the text must end (caption coordinates).
    void DrawTabs(TCanvas* Cnvs, Integer& X, Integer TopBase, Integer BottomBase);
    void DrawTab(TCanvas* Cnvs, Integer Index, TkxDataSkinCaptionTab* Rec);
    // One tick of the skinner's 25 ms animation timer; false once the
    // animation has nothing left to show.
    bool AnimateStep();
    // On an activation change: the first frame, the last one to play
    // backward, or none.
    void StartAnimation(bool AActive);
    // The quick buttons' and tabs' part of a press and a release.
    void QuickMouseDown(Integer X, Integer Y, TMouseButton Button);
    void QuickMouseUp(Integer X, Integer Y, TMouseButton Button);
    // The menu of the quick button that opened it has closed.
    void ReleasePopupQuickButton();
    // The form went inactive under the hot quick button: it goes cold and up.
    void ReleaseHotQuickButton();
    bool MustParentUpdate() const override;

    String Caption;
    // The caption tabs' and quick buttons' hot items. Their items' hot
    // flags follow the hot index as a level (a flag cleared by a press or a
    // closed menu comes back while the pointer stays), so the hosts carry
    // no notices.
    TkxHoverState TabHost, QuickHost;
    Integer& ActiveTab = TabHost.Hot;
    Integer& OldActiveTab = TabHost.Old;
    Integer& ActiveQuickButton = QuickHost.Hot;
    Integer& OldActiveQuickButton = QuickHost.Old;
    Integer MouseCaptureQuickButton = -1;
    Integer PopupMenuQuickButton = -1;
    String FTextValue;
    Integer FIncTime = 0;
    Integer CurrentFrame = 0;

private:
    bool hasQuickButtons() const;
    void layOutQuickButtons(TCanvas* Cnvs, bool Alpha);
    bool hasTabs() const;
    bool dividerShown() const;
    // TR (object coordinates) without the in-frame main menu's items.
    void leaveMenuRoom(TRect& TR) const;
    void applyFont(TCanvas* C, TColor Color) const;
    // A bitmap of the object's size from R of Source, by the placement rule
    // (Horizontal: always the three-part row).
    void makeBackground(TBitmap& B, TBitmap* Source, const TRect& R, bool Horizontal) const;
    // Where the caption text goes; false when there is none to draw.
    struct TPlacedText {
        String Text;
        Integer X = 0, Y = 0, TW = 0;
    };
    bool placeText(TCanvas* C, const TRect& TR, Integer OX, Integer OY, bool A, bool FormCaption, TPlacedText& T);
    // The light and shadow copies and the text with its effect, each handed
    // to Layer with its measured rectangle, how far an effect reaches past
    // it, its colour and how to draw it on a canvas moved by (DX, DY).
    using TLayerDraw = std::function<void(TCanvas* On, Integer DX, Integer DY)>;
    using TLayerPainter = std::function<void(const TRect& R, Integer Grow, TColor Color, const TLayerDraw& Draw)>;
    void drawTextLayers(TCanvas* C, const TPlacedText& T, bool A, const TLayerPainter& Layer);
    void drawText(TCanvas* C, const TRect& TR, Integer OX, Integer OY, bool A);
    void drawDivider(TCanvas* Cnvs);
    void drawDividerAlpha(TkxBitmap& B);
    void drawBitmap(TCanvas* Cnvs, TBitmap& B, const TRect& TR, TColor Color, bool A, bool Inactive);
    // The canvas Draw was asked to paint on, for OnCaptionPaint.
    TCanvas* FPaintCanvas = nullptr;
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
class TkxSkinAnimateObject : public TkxActiveSkinObject, public TkxCommandLook {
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

    bool ButtonStyle = false;
    bool Cycle = false;
    bool Increment = true;
    bool FDown = false;
    Integer CountFrames = 1;
    Integer FFrame = 1;
    Integer FInc = 25;
    Integer TimerInterval = 25;
    TRect DownSkinRect{};
    String FTempHint;
};

// The frame objects' host, the skinner's and a full layered border's: an
// object hears of the pointer while it is enabled and shown, and its hint
// shows while the form is active.
using TkxFrameObjectHost = TkxObjectHost<TkxActiveSkinObject>;
void BindFrameObjectHost(TkxFrameObjectHost& Host, TkxNorvane& N);

} // namespace kx
