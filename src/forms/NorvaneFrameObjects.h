// The frame objects that hold a value: the track bar, the switch, the
// progress gauge, the text label, the bit-font label, and the frame-strip
// gauge and regulator, which show one frame of a strip for their value.
// The application sets and reads them by name through the form skinner;
// their "Simply"/"Simple" setters are the quiet ones used while a skin
// change re-applies values.
#pragma once

#include "forms/Norvane.h"

namespace kx {

enum TTrackKind { tkHorizontal, tkVertical };

class TkxSkinTrackBarObject : public TkxActiveSkinObject, public TkxTrackBarObjectLook {
public:
    TkxSkinTrackBarObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseMove(Integer X, Integer Y) override;

    // The thumb image's place around a centre, in object coordinates.
    TRect CalcButtonRect(const TPoint& Pos) const;
    Integer CalcValue() const;
    TPoint CalcButtonPos() const;
    void SimplySetValue(Integer AValue);
    void SetValue(Integer AValue);
    void SetButtonPos(const TPoint& P);

    TPoint FButtonPos{};
    TPoint FOldButtonPos{};
    Integer FValue = 0;
    bool MoveActive = false;
    TPoint FOldMPoint{};
    TTrackKind TrackKind = tkHorizontal;

private:
    // The value kept in range and the thumb moved to it.
    void store(Integer AValue);
    void changed(bool Repaint);
};

// Two states: the hot image is the "on" image.
class TkxSkinSwitchObject : public TkxActiveSkinObject {
public:
    TkxSkinSwitchObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetState(TSwitchState Value);
    void SimpleSetState(TSwitchState Value);

    TSwitchState FState = swsOff;
};

class TkxSkinGaugeObject : public TkxActiveSkinObject, public TkxGaugeObjectLook {
public:
    TkxSkinGaugeObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseEnter() override;
    void MouseLeave() override;
    TPoint CalcProgressPos() const;
    void SimplySetValue(Integer AValue);
    void SetValue(Integer AValue);

    TPoint FProgressPos{};
    TPoint FOldProgressPos{};
    Integer FValue = 0;
};

class TkxSkinLabelObject : public TkxActiveSkinObject, public TkxLabelObjectLook {
public:
    TkxSkinLabelObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetTextValue(const String& AValue, bool AUpDate);

    String FTextValue;

private:
    bool hoverShows() const;
    // The object's image with the text in Color over R of Source.
    void image(TBitmap& B, TBitmap* Source, const TRect& R, TColor Color) const;
};

class TkxSkinBitLabelObject : public TkxActiveSkinObject {
public:
    TkxSkinBitLabelObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void SetTextValue(const String& AValue, bool AUpDate);

    String FTextValue;
    Integer SymbolWidth = 0;
    Integer SymbolHeight = 0;
    // The record's list; the record outlives the object.
    TStringList* Symbols = nullptr;
    bool Transparent = false;
    TColor TransparentColor = 0;
};

// One frame of the strip ActiveSkinRect of ActivePicture: the frame of
// its value in MinValue .. MaxValue.
class TkxSkinFrameObject : public TkxActiveSkinObject {
public:
    using TkxActiveSkinObject::TkxActiveSkinObject;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void SetFrame(Integer N);
    // Frame N's rectangle in the strip.
    TRect FrameRect(Integer N) const;
    Integer CalcFrame() const;
    // A value outside the range, or the current one, is ignored (not
    // clamped). SetValue also repaints the object.
    void SetValue(Integer AValue);
    void SimplySetValue(Integer AValue);

    Integer FFrame = 1;
    Integer FrameW = 0;
    Integer FrameH = 0;
    Integer CountFrames = 0;
    TFramesPlacement FramesPlacement = fpHorizontal;
    Integer FValue = 0;
    Integer MinValue = 0;
    Integer MaxValue = 0;

protected:
    void initStrip(Integer ACountFrames, TFramesPlacement APlacement);
    // The value took a new one.
    virtual void valueChanged() {}

private:
    bool takeValue(Integer AValue);
};

class TkxSkinFrameGaugeObject : public TkxSkinFrameObject {
public:
    TkxSkinFrameGaugeObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void MouseEnter() override;
    void MouseLeave() override;
};

class TkxSkinFrameRegulatorObject : public TkxSkinFrameObject {
public:
    TkxSkinFrameRegulatorObject(TkxNorvane* AParent, TkxDataSkinObject* AData);
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseUp(Integer X, Integer Y, TMouseButton Button) override;
    void MouseMove(Integer X, Integer Y) override;
    // The pointer's angle around the centre in whole degrees: 0 straight
    // down, growing clockwise on the screen. X, Y in object coordinates.
    Integer GetRoundValue(Integer X, Integer Y) const;
    void CalcRoundValue();
    void CalcValue();

    Integer FPixInc = 0;
    Integer FValInc = 0;
    bool FDown = false;
    Integer StartV = 0;
    Integer CurV = 0;
    Integer TempValue = 0;
    Integer OldCurV = 0;
    TRegulatorKind Kind = rkRound;

protected:
    // Tells the skinner of the new value.
    void valueChanged() override;

private:
    void step(bool Up);
};

} // namespace kx
