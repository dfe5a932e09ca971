// The control bar and the cool bar painted from a "controlbar" record: the
// record's frame in the non-client area (SkinBevel), its client part or one
// of the skin's pictures behind the bands, and in front of every band a
// skinned band frame (control bar) or a skinned grip, image and caption
// (cool bar). Layout, dragging and rows stay the class library's.
#pragma once

#include "platform/controls/ControlBar.h"
#include "platform/controls/CoolBar.h"
#include "controls/SkinCtrls.h"

namespace kx {

// What both bars copy from their record and the frame and background they
// paint from it.
class TkxControlBarSkinPart : public TkxControlBarLook, public TkxSkinPartLook {
public:
    // Bar is the bar the part belongs to: it hears of its skin data being freed.
    explicit TkxControlBarSkinPart(TComponent* Bar) : FSD(Bar, "controlbar", TkxSkinDataLink::TReSkin::Always) {}
    bool SkinBevel() const { return FSkinBevel; }
    TkxSkinData* SkinData() const { return FSD; }
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    Integer SkinIndex() const { return FIndex; }

    TRect NewClRect{};
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TBitmap* FSkinPicture = nullptr;

protected:
    // The record's state when SkinData names a "controlbar" record with a
    // picture; otherwise the bar is unskinned (index -1). A record whose
    // picture is missing has nothing to cut a frame from, so the bar then
    // keeps the class library's look.
    void TakeSkinData();
    bool Skinned() const { return FIndex != -1; }
    // The frame's four border strips of a W x H window into DC.
    void PaintFrame(HDC DC, Integer W, Integer H);
    // The proposed client rectangle of WM_NCCALCSIZE shrunk by the frame.
    void ShrinkByFrame(TMessage& Message) const;
    // The background over W x H: stretched or tiled from the picture
    // BGPictureIndex, or from the record's client part.
    void PaintBackground(TCanvas* C, Integer W, Integer H) const;
    // The part the background is cut from (a whole picture, or the record's
    // client part in the skin picture) and its picture; nil when none.
    TBitmap* BackgroundSource(TRect& Part) const;
    // The frame into DC when UseDC, else into the bar's own window DC.
    void PaintNCSkinOn(TWinControl* Bar, HDC DC, bool UseDC);
    // WM_NCCALCSIZE and WM_NCPAINT while skinned (false: unskinned, for
    // the bar's default handling): the frame with SkinBevel, else no
    // non-client area at all.
    bool SkinNCCalcSize(TMessage& Message) const;
    bool SkinNCPaint(TWinControl* Bar);
    // After WM_SIZE: the frame again, and the children that show the
    // stretched background repaint.
    void AfterSize(TWinControl* Bar);
    // CM_SENCPAINT and CM_BENCPAINT: answered only when the frame was
    // painted into a device context of WParam. False: CM_BENCPAINT without
    // the request tag, for the bar's default handling.
    void AnswerSENCPaint(TWinControl* Bar, TMessage& Message);
    bool AnswerBENCPaint(TWinControl* Bar, TMessage& Message);

    bool FSkinBevel = false;
    Integer FIndex = -1;
    TkxSkinDataLink FSD;
};

class TkxSkinControlBar : public TCustomControlBar, public TkxControlBarSkinPart {
    KX_MESSAGE_MAP(TkxSkinControlBar, TCustomControlBar)

    explicit TkxSkinControlBar(TComponent* AOwner);
    ~TkxSkinControlBar() override;

    void SetSkinData(TkxSkinData* Value);
    void SetSkinBevel(bool Value);
    void GetSkinData();
    void ChangeSkinData();
    // The skin frame into DC when UseDC, else into the window's own DC.
    void PaintNCSkin(HDC DC, bool UseDC);
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect) override;
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMSize(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMBENCPaint(TMessage& Message);
};

class TkxSkinCoolBar : public TCoolBar, public TkxControlBarSkinPart {
    KX_MESSAGE_MAP(TkxSkinCoolBar, TCoolBar)

    explicit TkxSkinCoolBar(TComponent* AOwner);
    ~TkxSkinCoolBar() override;

    void SetSkinData(TkxSkinData* Value);
    void SetSkinBevel(bool Value);
    void GetSkinData();
    void ChangeSkinData();
    void PaintNCSkin(HDC DC, bool UseDC);
    // One band grip in R: the record's three-part grip picture, or two
    // raised lines in the skin's colours.
    void DrawGrip(TCanvas* Canvas, const TRect& R);
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void PaintBands(HDC DC);
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMPaint(TMessage& Message);
    void WMSize(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMBENCPaint(TMessage& Message);
};

} // namespace kx
