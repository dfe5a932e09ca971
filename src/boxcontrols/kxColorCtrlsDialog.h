// The skinned colour dialog: a form built in code while Execute runs, with
// the basic and custom colour grids, a hue ring around a square of
// saturation and lightness, R, G, B and H, S, L fields and a swatch, all
// kept in step whichever of them the user changes.
#pragma once

#include <array>
#include <memory>

#include "boxcontrols/kxColorCtrls.h"
#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "platform/controls/ExtCtrlsImage.h"
#include "platform/controls/Forms.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TkxSkinButton;
class TkxSkinStdLabel;

// The dialog's number fields.
using TkxColorDialogEdit = TkxSkinTrackEdit;

// The zone of the palette image in which the current drag started.
enum TPaletteClickZone { pczNone, pczRing, pczSquare };

// The geometry of the palette image, in its pixels before the offsets.
namespace palette {
constexpr Integer kSize = 195;
constexpr TRect kRingBox{0, 0, 195, 195};
constexpr TRect kRingInnerDraw{20, 20, 175, 175};
constexpr TRect kRingInnerHit{20, 20, 174, 174};
constexpr Integer kSquareLo = 44, kSquareHi = 150, kSquareSpan = kSquareHi - kSquareLo;
// The ring's colours turn around (98, 98); the markers and the mouse angles
// around the square's centre.
constexpr Integer kRingColorCentre = 98;
constexpr Integer kMarkerCentre = kSquareLo + (kSquareHi - kSquareLo) / 2;
constexpr Integer kMarkerRadius = 5;
constexpr Integer kRingMarkerRadius = (195 - 20) / 2;
constexpr double kDegToRad = 0.01745329252;
constexpr double kTiny = 1e-8;
} // namespace palette

// The palette's geometry helpers, in degrees and pixels. Screen angles grow
// from the positive x axis towards the positive y axis (clockwise).
void CalcAngle360(double& Angle);
double CalcDistancePoints(double X1, double Y1, double X2, double Y2);
double CalcAnglePoints(double X1, double Y1, double X2, double Y2);
double CalcAngle3Points(double X1, double Y1, double CX, double CY, double X2, double Y2);
double CalcArcSinRadians(double X);
double CalcArcCosRadians(double X);
double CalcArcTan(double X);
void CalcPointSurEllipse(double CX, double CY, double RX, double RY, double Angle, double& X, double& Y);
void CalcRotationPoint(double CX, double CY, double Angle, double PX, double PY, double& X, double& Y);
// The clockwise angle from straight up of (X, Y) around (CX, CY), rounded
// to whole degrees, 360 counting as 0.
Integer ClockwiseFromTop(double X, double Y, double CX, double CY);
// The hue ring of the palette image, Hues[359 - a] at the clockwise angle a
// around the ring's centre, drawn Dx to the right into B where B has the
// pixels (32-bit); the pixels off the ring stay as they were.
void PaintHueRing(TBitmap* B, Integer Dx, const std::array<TRGB, 360>& Hues);

class TkxSkinColorDialog : public TComponent {
public:
    explicit TkxSkinColorDialog(TComponent* AOwner);
    ~TkxSkinColorDialog() override;

    bool GroupBoxTransparentMode() const { return FGroupBoxTransparentMode; }
    void SetGroupBoxTransparentMode(bool Value) { FGroupBoxTransparentMode = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value) { FSD.Set(Value); }
    TkxSkinData* CtrlSkinData() const { return FCtrlFSD; }
    void SetCtrlSkinData(TkxSkinData* Value) { FCtrlFSD.Set(Value); }
    const String& ButtonSkinDataName() const { return FButtonSkinDataName; }
    void SetButtonSkinDataName(const String& Value) { FButtonSkinDataName = Value; }
    const String& EditSkinDataName() const { return FEditSkinDataName; }
    void SetEditSkinDataName(const String& Value) { FEditSkinDataName = Value; }
    const String& LabelSkinDataName() const { return FLabelSkinDataName; }
    void SetLabelSkinDataName(const String& Value) { FLabelSkinDataName = Value; }
    TFont* DefaultLabelFont() const { return FDefaultLabelFont.get(); }
    void SetDefaultLabelFont(TFont* Value) { FDefaultLabelFont->Assign(Value); }
    TFont* DefaultEditFont() const { return FDefaultEditFont.get(); }
    void SetDefaultEditFont(TFont* Value) { FDefaultEditFont->Assign(Value); }
    TFont* DefaultButtonFont() const { return FDefaultButtonFont.get(); }
    void SetDefaultButtonFont(TFont* Value) { FDefaultButtonFont->Assign(Value); }
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) { FAlphaBlendValue = Value; }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }

    // Shows the dialog modally; true (and Color the chosen colour) when the
    // user pressed OK.
    bool Execute();

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Keeping the views in step.
    void ColorGridChange(TObject* Sender);
    void CustomColorGridChange(TObject* Sender);
    void RGBEditChange(TObject* Sender);
    void HSLEditChange(TObject* Sender);
    void AddCustomColorButtonClick(TObject* Sender);
    void ChangeEdits();

    // The palette.
    void InitPalette();
    void DrawPalette();
    void DrawCursor();
    void PaletteMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void PaletteMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void PaletteMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

    // The form and its controls while Execute runs; null otherwise.
    TForm* DialogForm = nullptr;
    TkxSkinColorGrid* ColorGrid = nullptr;
    TkxSkinCustomColorGrid* CustomColorGrid = nullptr;
    TkxSkinButton* OkButton = nullptr;
    TkxSkinButton* CancelButton = nullptr;
    TkxSkinButton* AddCustomColorButton = nullptr;
    TkxColorViewer* ColorViewer = nullptr;
    TkxColorDialogEdit* REdit = nullptr;
    TkxColorDialogEdit* GEdit = nullptr;
    TkxColorDialogEdit* BEdit = nullptr;
    TkxColorDialogEdit* HEdit = nullptr;
    TkxColorDialogEdit* SEdit = nullptr;
    TkxColorDialogEdit* LEdit = nullptr;
    TkxSkinStdLabel* RLabel = nullptr;
    TkxSkinStdLabel* GLabel = nullptr;
    TkxSkinStdLabel* BLabel = nullptr;
    TkxSkinStdLabel* HLabel = nullptr;
    TkxSkinStdLabel* SLabel = nullptr;
    TkxSkinStdLabel* LLabel = nullptr;
    TkxEmptyControl* PalettePanel = nullptr;
    TImage* PaletteImage = nullptr;

    Integer PosCircle = 0;
    Integer PosCar = 0;
    TPaletteClickZone ClickImg = pczNone;
    TPaletteColor PaletteColor;

    // Kept between runs, not stored.
    TkxCustomColorValues CustomColorValues;
    Integer CustomColorValuesCount = 0;

    // The hue ring's colours: entry k the hue k / 359 at full saturation
    // and lightness 0.47.
    std::array<TRGB, 360> HueTable{};

private:
    // A text of CtrlSkinData's resource strings, else the library's own.
    String Text(const char* Key, const char* Default) const;
    void BuildForm();
    void ClearControls();
    // The palette's bitmap, 32 bits a pixel.
    TBitmap* PaletteBitmap() const;
    void DrawSquare();
    void HandleRing(Integer X, Integer Y);
    void HandleSquare(Integer X, Integer Y);
    void HandleZone(Integer X, Integer Y);
    void TakeGridColor(TColor Color);
    // The palette takes the colour of the swatch and redraws for its hue.
    void PaletteFollows(TColor Color);

    bool RGBStopCheck = false;
    bool HSLStopCheck = false;
    bool FromPalette = false;
    bool FGroupBoxTransparentMode = false;
    TColor FColor = clBlack;
    String FCaption = "Set color";
    TkxSkinDataLink FSD{this};
    TkxSkinDataLink FCtrlFSD{this};
    String FButtonSkinDataName = "button";
    String FEditSkinDataName = "edit";
    String FLabelSkinDataName = "stdlabel";
    std::unique_ptr<TFont> FDefaultLabelFont;
    std::unique_ptr<TFont> FDefaultEditFont;
    std::unique_ptr<TFont> FDefaultButtonFont;
    bool FAlphaBlend = false;
    bool FAlphaBlendAnimation = false;
    Byte FAlphaBlendValue = 200;
    bool FUseSkinFont = true;
};

} // namespace kx
