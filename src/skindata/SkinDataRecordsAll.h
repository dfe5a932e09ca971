// The skin records of every skinned control (SKINCONTROLS) and of every
// object of the skinned form frame (SKINOBJECTS). Each class lists its own
// keys in one table (Fields()); the controls, the form skinner and the menus
// read the public fields directly.
#pragma once

#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataAlpha.h"
#include "skindata/SkinDataFields.h"
#include "skindata/SkinDataIniValues.h"
#include "skindata/SkinDataNinePart.h"
#include "skindata/SkinDataRecordBases.h"
#include "skindata/SkinDataRegistry.h"

namespace kx {

enum TFramesPlacement { fpHorizontal, fpVertical };
enum TRegulatorKind { rkRound, rkHorizontal, rkVertical };
enum TGaugeKind { gkHorizontal, gkVertical };
enum TStdCommand { cmClose, cmMaximize, cmMinimize, cmSysMenu, cmDefault, cmRollUp, cmMinimizeToTray };

// ---------------------------------------------------------------------------
// Records of the basic controls.

// A record's font (the four font keys), held by the record and by the
// control that draws with it.
struct TkxFontLook {
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
};

// The look of a push or speed button as its record gives it: the record
// and the button both hold it, so a button takes its record's look in one
// assignment.
struct TkxButtonLook : TkxFontLook {
    TColor ActiveFontColor = 0;
    TColor DisabledFontColor = 0;
    TColor DownFontColor = 0;
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ActiveSkinRect{};
    TRect DownSkinRect{};
    TRect FocusedSkinRect{};
    TRect DisabledSkinRect{};
    TRect AnimateSkinRect{};
    // Kept as read (0 when missing); whoever divides by it guards.
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    bool ShowFocus = false;
    TRect MenuMarkerFlatRect{};
    TRect MenuMarkerRect{};
    TRect MenuMarkerActiveRect{};
    TRect MenuMarkerDownRect{};
    TColor MenuMarkerTransparentColor = 0;
    Integer GlowLayerPictureIndex = -1;
    Integer GlowLayerMaskPictureIndex = -1;
    Integer GlowLayerOffsetLeft = 0;
    Integer GlowLayerOffsetTop = 0;
    Integer GlowLayerOffsetRight = 0;
    Integer GlowLayerOffsetBottom = 0;
    Integer GlowLayerShowOffsetX = 0;
    Integer GlowLayerShowOffsetY = 0;
    Integer GlowLayerAlphaBlendValue = 255;
};

class TkxDataSkinButtonControl : public TkxRecord<TkxDataSkinButtonControl, TkxDataSkinCustomControl>,
                                 public TkxButtonLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinButtonControl>& Fields();
};

class TkxDataSkinMenuButtonControl
    : public TkxRecord<TkxDataSkinMenuButtonControl, TkxDataSkinButtonControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinMenuButtonControl>& Fields();

    TRect TrackButtonRect{};
};

// The look of a check or radio box as its record gives it, held by the
// record and the box alike. The box fills empty hot and disabled parts from
// the calmer ones after taking it.
struct TkxCheckRadioLook : TkxFontLook {
    TColor ActiveFontColor = 0;
    TColor UnEnabledFontColor = 0;
    TColor FrameFontColor = 0;
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ActiveSkinRect{};
    TRect CheckImageArea{};
    TRect TextArea{};
    TRect CheckImageRect{};
    TRect UnCheckImageRect{};
    TRect ActiveCheckImageRect{};
    TRect ActiveUnCheckImageRect{};
    TRect UnEnabledCheckImageRect{};
    TRect UnEnabledUnCheckImageRect{};
    TRect GrayedCheckImageRect{};
    TRect ActiveGrayedCheckImageRect{};
};

class TkxDataSkinCheckRadioControl
    : public TkxRecord<TkxDataSkinCheckRadioControl, TkxDataSkinCustomControl>,
      public TkxCheckRadioLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCheckRadioControl>& Fields();
};

// The look of a panel (and a status bar's grip) as its record gives it,
// held by the record and the panel alike.
struct TkxPanelLook {
    Integer BGPictureIndex = -1;
    TRect CaptionRect{};
    TAlignment Alignment = taCenter;
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TRect CheckImageRect{};
    TRect UnCheckImageRect{};
    TRect MarkFrameRect{};
    TRect FrameRect{};
    TRect FrameTextRect{};
    Integer FrameLeftOffset = 0;
    Integer FrameRightOffset = 0;
    TRect GripperRect{};
    bool GripperTransparent = false;
    TColor GripperTransparentColor = 0;
};

class TkxDataSkinPanelControl : public TkxRecord<TkxDataSkinPanelControl, TkxDataSkinCustomControl>,
                                public TkxPanelLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinPanelControl>& Fields();
};

// The look of an expanding panel's caption, rolled bands and buttons as its
// record gives it, held by the record and the panel alike. The panel fills
// empty hot and pressed buttons from the calmer ones after taking it.
struct TkxExPanelLook : TkxFontLook {
    TRect RollHSkinRect{};
    TRect RollVSkinRect{};
    Integer RollLeftOffset = 0;
    Integer RollRightOffset = 0;
    Integer RollTopOffset = 0;
    Integer RollBottomOffset = 0;
    TRect RollVCaptionRect{};
    TRect RollHCaptionRect{};
    TRect CloseButtonRect{};
    TRect CloseButtonActiveRect{};
    TRect CloseButtonDownRect{};
    TRect HRollButtonRect{};
    TRect HRollButtonActiveRect{};
    TRect HRollButtonDownRect{};
    TRect HRestoreButtonRect{};
    TRect HRestoreButtonActiveRect{};
    TRect HRestoreButtonDownRect{};
    TRect VRollButtonRect{};
    TRect VRollButtonActiveRect{};
    TRect VRollButtonDownRect{};
    TRect VRestoreButtonRect{};
    TRect VRestoreButtonActiveRect{};
    TRect VRestoreButtonDownRect{};
    TRect CaptionRect{};
    bool ButtonsTransparent = false;
    TColor ButtonsTransparentColor = 0;
};

class TkxDataSkinExPanelControl : public TkxRecord<TkxDataSkinExPanelControl, TkxDataSkinCustomControl>,
                                  public TkxExPanelLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinExPanelControl>& Fields();
};

class TkxDataSkinLabelControl : public TkxRecord<TkxDataSkinLabelControl, TkxDataSkinCustomControl>,
                                public TkxFontLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinLabelControl>& Fields();
};

class TkxDataSkinBitLabelControl : public TkxRecord<TkxDataSkinBitLabelControl, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinBitLabelControl>& Fields();

    TRect SkinTextRect{};
    Integer SymbolWidth = 0;
    Integer SymbolHeight = 0;
    std::unique_ptr<TStringList> Symbols = std::make_unique<TStringList>();
};

class TkxDataSkinStdLabelControl : public TkxRecord<TkxDataSkinStdLabelControl, TkxDataSkinControl>,
                                   public TkxFontLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinStdLabelControl>& Fields();

    TColor ActiveFontColor = 0xFF0000;
};

// A bevel's two edge colours as its record gives them, held by the record
// and the bevel alike.
struct TkxBevelLook {
    TColor LightColor = 0;
    TColor DarkColor = 0;
};

class TkxDataSkinBevel : public TkxRecord<TkxDataSkinBevel, TkxDataSkinControl>, public TkxBevelLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinBevel>& Fields();
};

// A splitter's grip as its record gives it, held by the record and both
// painted splitters alike.
struct TkxSplitterGripLook {
    TRect GripperRect{};
    bool GripperTransparent = false;
    TColor GripperTransparentColor = 0;
};

class TkxDataSkinSplitterControl : public TkxRecord<TkxDataSkinSplitterControl, TkxDataSkinCustomControl>,
                                   public TkxSplitterGripLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinSplitterControl>& Fields();
};

// The look of a gauge's fill as its record gives it: the record and the
// gauge both hold it, so the gauge takes it in one assignment.
struct TkxGaugeLook {
    TRect ProgressArea{};
    TRect ProgressRect{};
    Integer BeginOffset = 0;
    Integer EndOffset = 0;
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    bool ProgressTransparent = false;
    TColor ProgressTransparentColor = 0;
    bool ProgressStretch = false;
    TRect ProgressAnimationSkinRect{};
    Integer ProgressAnimationCountFrames = 0;
    Integer ProgressAnimationTimerInterval = 0;
    // The gauge's Vertical property reads this one.
    bool Vertical = false;
};

class TkxDataSkinGaugeControl : public TkxRecord<TkxDataSkinGaugeControl, TkxDataSkinCustomControl>,
                                public TkxGaugeLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinGaugeControl>& Fields();

    TRect AnimationSkinRect{};
    // Both frame counts are kept as read; the gauges guard their divisions.
    Integer AnimationCountFrames = 0;
    Integer AnimationTimerInterval = 0;
    Integer AnimationBeginOffset = 0;
    Integer AnimationEndOffset = 0;
};

// A track bar's track and button as its record gives them, held by the
// record and the track bar alike; the track bar fills an empty hot button
// from the plain one after taking it.
struct TkxTrackBarLook {
    TRect ActiveSkinRect{};
    TRect TrackArea{};
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
    // The track bar's Vertical property reads this one.
    bool Vertical = false;
};

class TkxDataSkinTrackBarControl : public TkxRecord<TkxDataSkinTrackBarControl, TkxDataSkinCustomControl>,
                                   public TkxTrackBarLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinTrackBarControl>& Fields();
};

// The look of a scroll bar as its record gives it, held by the record and
// the scroll bar alike. Empty hot and pressed parts are kept as read; the
// scroll bar falls back on the calmer state's part.
struct TkxScrollBarLook {
    TRect TrackArea{};
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
    TRect ThumbRect{};
    TRect ActiveThumbRect{};
    TRect DownThumbRect{};
    Integer ThumbOffset1 = 0;
    Integer ThumbOffset2 = 0;
    bool ThumbTransparent = false;
    TColor ThumbTransparentColor = 0;
    bool ThumbStretchEffect = false;
    Integer ThumbMinSize = 0;
    Integer ThumbMinPageSize = 0;
    TRect GlyphRect{};
    TRect ActiveGlyphRect{};
    TRect DownGlyphRect{};
    bool GlyphTransparent = false;
    TColor GlyphTransparentColor = 0;
};

class TkxDataSkinScrollBarControl : public TkxRecord<TkxDataSkinScrollBarControl, TkxDataSkinCustomControl>,
                                    public TkxScrollBarLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinScrollBarControl>& Fields();
};

class TkxDataSkinScrollBoxControl : public TkxRecord<TkxDataSkinScrollBoxControl, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinScrollBoxControl>& Fields();

    Integer BGPictureIndex = -1;
};

// A slider's rulers, thumbs, colours and ruler edges as its record gives
// them, held by the record and the slider alike. The slider's own EdgeSize
// property is another value: it hides this one by name.
struct TkxSliderLook {
    TColor BGColor = 0;
    TRect HRulerRect{};
    TRect HThumbRect{};
    TRect VRulerRect{};
    TRect VThumbRect{};
    TColor PointsColor = 0;
    Integer EdgeSize = 0;
};

class TkxDataSkinSlider : public TkxRecord<TkxDataSkinSlider, TkxDataSkinControl>, public TkxSliderLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinSlider>& Fields();
};

// The bands' and grips' look of a control or cool bar as its record gives
// it: the record and the bar both hold it, so the bar takes it in one
// assignment.
struct TkxControlBarLook {
    TRect ItemRect{};
    Integer BGPictureIndex = -1;
    TRect HGripRect{};
    TRect VGripRect{};
    Integer GripOffset1 = 0;
    Integer GripOffset2 = 0;
    bool ItemStretchEffect = false;
    Integer ItemOffset1 = 3;
    Integer ItemOffset2 = 3;
    bool ItemTransparent = false;
    TColor ItemTransparentColor = 0;
    bool GripTransparent = false;
    TColor GripTransparentColor = 0;
};

class TkxDataSkinControlBar : public TkxRecord<TkxDataSkinControlBar, TkxDataSkinCustomControl>,
                              public TkxControlBarLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinControlBar>& Fields();
};

class TkxDataSkinTreeView : public TkxRecord<TkxDataSkinTreeView, TkxDataSkinControl>, public TkxFontLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinTreeView>& Fields();

    TColor BGColor = 0;
    TRect ExpandImageRect{};
    TRect NoExpandImageRect{};
};

class TkxDataSkinListView : public TkxRecord<TkxDataSkinListView, TkxDataSkinControl>, public TkxFontLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinListView>& Fields();

    TColor BGColor = 0;
};

class TkxDataSkinRichEdit : public TkxRecord<TkxDataSkinRichEdit, TkxDataSkinControl>, public TkxFontLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinRichEdit>& Fields();

    TColor BGColor = 0;
};

// ---------------------------------------------------------------------------
// Records of the edit, list, combo, tab and other controls.

// The look of an edit's face, font and frame button as its record gives
// it, held by the record and the edit alike. Empty hot and pressed parts
// are kept as read; the edit falls back on the calmer ones.
struct TkxEditLook : TkxFontLook {
    TRect ActiveSkinRect{};
    TColor DisabledFontColor = 0;
    TColor ActiveFontColor = 0;
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    TRect DownButtonRect{};
    TRect UnEnabledButtonRect{};
};

class TkxDataSkinEditControl : public TkxRecord<TkxDataSkinEditControl, TkxDataSkinCustomControl>,
                               public TkxEditLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinEditControl>& Fields();
};

// A memo's look: its edit look and the two background colours its record
// adds, held by both memos.
struct TkxMemoLook : TkxEditLook {
    TColor BGColor = 0;
    TColor ActiveBGColor = 0;
};

class TkxDataSkinMemoControl : public TkxRecord<TkxDataSkinMemoControl, TkxDataSkinEditControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinMemoControl>& Fields();
    // The record's whole look in one value: the memo record extends the
    // edit record, so it cannot hold the memo look as a base of its own.
    TkxMemoLook Look() const { return {static_cast<const TkxEditLook&>(*this), BGColor, ActiveBGColor}; }

    TColor BGColor = 0;
    TColor ActiveBGColor = 0;
};

class TkxDataSkinListBox : public TkxRecord<TkxDataSkinListBox, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinListBox>& Fields();

    TRect SItemRect{};
    TRect ActiveItemRect{};
    TRect FocusItemRect{};
    Integer ItemLeftOffset = 0;
    Integer ItemRightOffset = 0;
    TRect ItemTextRect{};
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor FocusFontColor = 0;
    TRect CaptionRect{};
    String CaptionFontName = "Tahoma";
    Integer CaptionFontHeight = 13;
    TFontStyles CaptionFontStyle;
    TColor CaptionFontColor = 0;
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
    TRect CheckButtonRect{};
    TRect ActiveCheckButtonRect{};
    TRect DownCheckButtonRect{};
    String VScrollBarName = "vscrollbar";
    String HScrollBarName = "hscrollbar";
    String BothScrollBarName = "bothhscrollbar";
    bool ShowFocus = false;
    TRect DisabledButtonsRect{};
    TRect ButtonsArea{};
};

class TkxDataSkinCheckListBox : public TkxRecord<TkxDataSkinCheckListBox, TkxDataSkinListBox> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCheckListBox>& Fields();

    TRect CheckImageRect{};
    TRect ItemCheckRect{};
    TRect UnCheckImageRect{};
};

class TkxDataSkinComboBox : public TkxRecord<TkxDataSkinComboBox, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinComboBox>& Fields();

    TRect ActiveSkinRect{};
    TRect SItemRect{};
    TRect ActiveItemRect{};
    TRect FocusItemRect{};
    Integer ItemLeftOffset = 0;
    Integer ItemRightOffset = 0;
    TRect ItemTextRect{};
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor FocusFontColor = 0;
    TColor ActiveFontColor = 0;
    String ListBoxName;
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    TRect DownButtonRect{};
    TRect UnEnabledButtonRect{};
    bool ItemStretchEffect = false;
    bool FocusItemStretchEffect = false;
    bool ShowFocus = false;
};

class TkxDataSkinSpinEditControl : public TkxRecord<TkxDataSkinSpinEditControl, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinSpinEditControl>& Fields();

    TRect ActiveSkinRect{};
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor DisabledFontColor = 0;
    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
};

// Never has a nine-part division: the corner points and the client
// rectangle are cleared after reading and before writing.
class TkxDataSkinUpDownControl : public TkxRecord<TkxDataSkinUpDownControl, TkxDataSkinCustomControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinUpDownControl>& Fields();
    void SaveToFile(TCustomIniFile* IniFile) override;
    void ClearDivision();

    TRect UpButtonRect{};
    TRect ActiveUpButtonRect{};
    TRect DownUpButtonRect{};
    TRect DownButtonRect{};
    TRect ActiveDownButtonRect{};
    TRect DownDownButtonRect{};
};

// Carries a nine-part division of its own for the page area.
class TkxDataSkinTabControl : public TkxRecord<TkxDataSkinTabControl, TkxDataSkinControl>,
                              public TkxNinePartGeometry,
                              public TkxStretchRules {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinTabControl>& Fields();

    TRect TabRect{};
    TRect ActiveTabRect{};
    TRect FocusTabRect{};
    TRect MouseInTabRect{};
    Integer BGPictureIndex = -1;
    Integer TabLeftOffset = 0;
    Integer TabRightOffset = 0;
    TRect TabsBGRect{};
    bool TabStretchEffect = false;
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor FocusFontColor = 0;
    TColor MouseInFontColor = 0;
    String UpDown;
    bool ShowFocus = false;
    Integer FocusOffsetX = 0;
    Integer FocusOffsetY = 0;
    TRect CloseButtonRect{};
    TRect CloseButtonActiveRect{};
    TRect CloseButtonDownRect{};
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
    TRect TabLeftBottomActiveRect{};
    TRect TabLeftBottomFocusRect{};
};

class TkxDataSkinGridControl : public TkxRecord<TkxDataSkinGridControl, TkxDataSkinControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinGridControl>& Fields();

    TRect FixedCellRect{};
    TRect SelectCellRect{};
    TRect FocusCellRect{};
    Integer FixedCellLeftOffset = 0;
    Integer FixedCellRightOffset = 0;
    TRect FixedCellTextRect{};
    Integer CellLeftOffset = 0;
    Integer CellRightOffset = 0;
    TRect CellTextRect{};
    TColor LinesColor = 0;
    TColor BGColor = 0;
    Integer BGPictureIndex = -1;
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor SelectFontColor = 0;
    TColor FocusFontColor = 0;
    String FixedFontName = "Tahoma";
    Integer FixedFontHeight = 13;
    TFontStyles FixedFontStyle;
    TColor FixedFontColor = 0;
    bool CellStretchEffect = false;
    bool FixedCellStretchEffect = false;
    bool ShowFocus = false;
};

// The main menu bar's look as its record gives it: its items' place, the
// names of the records of its items and buttons, and its track marks.
struct TkxMainMenuBarLook {
    TRect ItemsRect{};
    String MenuBarItem;
    String CloseButton;
    String MinButton;
    String MaxButton;
    String SysMenuButton;
    TColor TrackMarkColor = 0;
    TColor TrackMarkActiveColor = 0;
    bool StretchEffect = false;
    bool ItemTransparent = false;
};

class TkxDataSkinMainMenuBar : public TkxRecord<TkxDataSkinMainMenuBar, TkxDataSkinControl>,
                               public TkxMainMenuBarLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinMainMenuBar>& Fields();
};

// A picture strip of FramesCount equal frames (at least 1 once read).
class TkxDataSkinFrameControl : public TkxRecord<TkxDataSkinFrameControl, TkxDataSkinControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinFrameControl>& Fields();

    Integer FramesCount = 1;
    TFramesPlacement FramesPlacement = fpHorizontal;
};

class TkxDataSkinAnimateControl : public TkxDataSkinFrameControl {
public:
    using TkxDataSkinFrameControl::TkxDataSkinFrameControl;
};

class TkxDataSkinSwitchControl : public TkxDataSkinFrameControl {
public:
    using TkxDataSkinFrameControl::TkxDataSkinFrameControl;
};

class TkxDataSkinFrameGauge : public TkxDataSkinFrameControl {
public:
    using TkxDataSkinFrameControl::TkxDataSkinFrameControl;
};

class TkxDataSkinFrameRegulator : public TkxRecord<TkxDataSkinFrameRegulator, TkxDataSkinFrameControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinFrameRegulator>& Fields();

    TRegulatorKind Kind = rkRound;
};

// ---------------------------------------------------------------------------
// Form-object records.

// A button of the form frame, with the alpha images the form skinner draws.
// A frame button's own rectangles and alpha masks as its record gives them.
struct TkxObjectButtonLook {
    TRect DownRect{};
    TRect DisableSkinRect{};
    Integer GroupIndex = -1;
    Integer AlphaMaskPictureIndex = -1;
    Integer AlphaMaskActivePictureIndex = -1;
    Integer AlphaMaskInActivePictureIndex = -1;
};

class TkxDataSkinButton : public TkxRecord<TkxDataSkinButton, TkxDataSkinObject>, public TkxObjectButtonLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinButton>& Fields();
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData) override;
    // Builds AImage from ARect of the picture ActivePictureIndex, its alpha
    // from the mask picture's top-left part; opaque without a mask.
    void InitAlphaImage(const TkxSkinPictureSource* ASkinData, TkxAlphaImage& AImage, const TRect& ARect,
                        Integer AMaskPictureIndex);

    TkxAlphaImage FAlphaNormalImage;
    TkxAlphaImage FAlphaActiveImage;
    TkxAlphaImage FAlphaDownImage;
    TkxAlphaImage FAlphaInActiveImage;

protected:
    // The layer frame has a picture and covers the whole border.
    static bool LayerFrameFullBorder(const TkxSkinPictureSource* ASkinData);
    void InitButtonImages(const TkxSkinPictureSource* ASkinData);
    void FreeButtonImages();
};

// The command of a caption button or animation and its look in the
// restored state, which a maximised form's maximise button shows.
struct TkxCommandLook {
    TStdCommand Command = cmDefault;
    TRect RestoreRect{};
    TRect RestoreActiveRect{};
    TRect RestoreDownRect{};
    TRect RestoreInActiveRect{};
    String RestoreHint;
};

class TkxDataSkinStdButton : public TkxRecord<TkxDataSkinStdButton, TkxDataSkinButton>, public TkxCommandLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinStdButton>& Fields();
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData) override;

    TkxAlphaImage FAlphaRestoreNormalImage;
    TkxAlphaImage FAlphaRestoreActiveImage;
    TkxAlphaImage FAlphaRestoreDownImage;
    TkxAlphaImage FAlphaInActiveRestoreImage;
};

class TkxDataSkinMainMenuBarButton : public TkxDataSkinStdButton {
public:
    using TkxDataSkinStdButton::TkxDataSkinStdButton;
};

// A caption menu button's text look and its client part.
struct TkxCaptionMenuButtonLook : TkxFontLook {
    TColor ActiveFontColor = 0;
    TColor DownFontColor = 0;
    TColor InActiveFontColor = 0;
    Integer LeftOffset = 10;
    Integer RightOffset = 10;
    Integer TopPosition = 0;
    TRect ClRect{};
};

class TkxDataSkinCaptionMenuButton : public TkxRecord<TkxDataSkinCaptionMenuButton, TkxDataSkinButton>,
                                     public TkxCaptionMenuButtonLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCaptionMenuButton>& Fields();
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData) override;
};

class TkxDataSkinCaptionTab : public TkxRecord<TkxDataSkinCaptionTab, TkxDataSkinButton> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCaptionTab>& Fields();
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData) override;

    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor DownFontColor = 0;
    Integer LeftOffset = 10;
    Integer RightOffset = 10;
    Integer TopPosition = 0;
    TRect ClRect{};
};

// The caption's text, its effects, the decoration frame behind the text,
// the animation strip and the divider as its record gives them.
struct TkxCaptionLook {
    bool DefaultCaption = false;
    TRect TextRct{};
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TAlignment Alignment = taCenter;
    bool Shadow = false;
    TColor ShadowColor = 0;
    bool Light = false;
    TColor LightColor = 0;
    TColor ActiveLightColor = 0;
    TColor ActiveShadowColor = 0;
    TRect FrameRect{};
    TRect ActiveFrameRect{};
    TRect FrameTextRect{};
    Integer FrameLeftOffset = 0;
    Integer FrameRightOffset = 0;
    bool StretchEffect = false;
    TRect AnimateSkinRect{};
    // Kept as read; the caption's animation guards its division.
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    bool InActiveAnimation = false;
    bool FullFrame = false;
    bool VistaGlowEffect = false;
    bool VistaGlowInActiveEffect = false;
    bool GlowEffect = false;
    bool GlowInActiveEffect = false;
    Integer GlowSize = 3;
    TColor GlowColor = 0;
    TColor GlowActiveColor = 0;
    Integer GlowOffset = 0;
    bool ReflectionEffect = false;
    TColor ReflectionColor = 0;
    TColor ReflectionActiveColor = 0;
    Integer ReflectionOffset = 0;
    TRect DividerRect{};
    TRect InActiveDividerRect{};
    bool DividerTransparent = false;
    TColor DividerTransparentColor = 0;
    Integer QuickButtonAlphaMaskPictureIndex = -1;
};

class TkxDataSkinCaption : public TkxRecord<TkxDataSkinCaption, TkxDataSkinObject>, public TkxCaptionLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCaption>& Fields();
};

class TkxDataSkinMenuItem : public TkxRecord<TkxDataSkinMenuItem, TkxDataSkinObject> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinMenuItem>& Fields();

    Integer ItemLO = 0;
    Integer ItemRO = 0;
    TRect DividerRect{};
    Integer DividerLO = 0;
    Integer DividerRO = 0;
    TRect TextRct{};
    TRect ImageRct{};
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor UnEnabledFontColor = 0;
    bool StretchEffect = false;
    bool InActiveStretchEffect = false;
    bool DividerStretchEffect = false;
    TRect AnimateSkinRect{};
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    bool InActiveAnimation = false;
    bool UseImageColor = false;
    TColor ImageColor = 0;
    TColor ActiveImageColor = 0;
    bool InActiveTransparent = false;
    TRect CheckImageRect{};
    TRect ActiveCheckImageRect{};
    TRect RadioImageRect{};
    TRect ActiveRadioImageRect{};
    TRect ArrowImageRect{};
    TRect ActiveArrowImageRect{};
};

class TkxDataSkinMainMenuItem : public TkxRecord<TkxDataSkinMainMenuItem, TkxDataSkinObject> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinMainMenuItem>& Fields();

    Integer ItemLO = 0;
    Integer ItemRO = 0;
    TRect DownRect{};
    TRect TextRct{};
    String FontName = "Tahoma";
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    TColor ActiveFontColor = 0;
    TColor DownFontColor = 0;
    TColor UnEnabledFontColor = 0;
    bool StretchEffect = false;
    TRect AnimateSkinRect{};
    Integer FrameCount = 0;
    Integer AnimateInterval = 25;
    bool InActiveAnimation = false;
};

class TkxDataSkinMainMenuBarItem : public TkxDataSkinMainMenuItem {
public:
    using TkxDataSkinMainMenuItem::TkxDataSkinMainMenuItem;
};

// A text label object's font and alignment.
struct TkxLabelObjectLook : TkxFontLook {
    TColor ActiveFontColor = 0;
    TAlignment Alignment = taCenter;
};

class TkxDataSkinLabel : public TkxRecord<TkxDataSkinLabel, TkxDataSkinObject>, public TkxLabelObjectLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinLabel>& Fields();

    String TextValue;
};

class TkxDataSkinBitLabel : public TkxRecord<TkxDataSkinBitLabel, TkxDataSkinObject> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinBitLabel>& Fields();

    String TextValue;
    Integer SymbolWidth = 0;
    Integer SymbolHeight = 0;
    std::unique_ptr<TStringList> Symbols = std::make_unique<TStringList>();
    bool Transparent = false;
    TColor TransparentColor = 0xFF00FF;
};

// A gauge object's range and direction.
struct TkxGaugeObjectLook {
    Integer MinValue = 0;
    Integer MaxValue = 0;
    TGaugeKind Kind = gkHorizontal;
};

class TkxDataSkinGauge : public TkxRecord<TkxDataSkinGauge, TkxDataSkinObject>, public TkxGaugeObjectLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinGauge>& Fields();
};

// A track bar object's thumb, track ends and range.
struct TkxTrackBarObjectLook {
    TRect ButtonRect{};
    TRect ActiveButtonRect{};
    TPoint BeginPoint{};
    TPoint EndPoint{};
    Integer MinValue = 0;
    Integer MaxValue = 0;
    bool MouseDownChangeValue = false;
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
};

class TkxDataSkinTrackBar : public TkxRecord<TkxDataSkinTrackBar, TkxDataSkinObject>, public TkxTrackBarObjectLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinTrackBar>& Fields();
};

// CountFrames is kept as read (0 when missing); the frame objects guard.
class TkxDataSkinFrameGaugeObject : public TkxRecord<TkxDataSkinFrameGaugeObject, TkxDataSkinObject> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinFrameGaugeObject>& Fields();

    Integer MinValue = 0;
    Integer MaxValue = 0;
    Integer CountFrames = 0;
    TFramesPlacement FramesPlacement = fpHorizontal;
};

class TkxDataSkinFrameRegulatorObject : public TkxRecord<TkxDataSkinFrameRegulatorObject, TkxDataSkinObject> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinFrameRegulatorObject>& Fields();

    Integer MinValue = 0;
    Integer MaxValue = 0;
    Integer CountFrames = 0;
    TFramesPlacement FramesPlacement = fpHorizontal;
    TRegulatorKind Kind = rkRound;
};

class TkxDataSkinSwitch : public TkxDataSkinObject {
public:
    using TkxDataSkinObject::TkxDataSkinObject;
};

class TkxDataSkinAnimate : public TkxRecord<TkxDataSkinAnimate, TkxDataSkinObject>, public TkxCommandLook {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinAnimate>& Fields();

    Integer CountFrames = 1;
    bool Cycle = false;
    bool ButtonStyle = false;
    Integer TimerInterval = 50;
    TRect DownSkinRect{};
};

// Reads and writes only RollUp, SkinRect and CursorIndex.
class TkxDataUserObject : public TkxDataSkinObject {
public:
    using TkxDataSkinObject::TkxDataSkinObject;
    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;
    static const TkxRecordFields<TkxDataUserObject>& Fields();
};

// The words of the frame placements and of the regulator kinds.
const SkinIni::TEnumWords& FramesPlacementWords();
const SkinIni::TEnumWords& RegulatorKindWords();
// The command words of the standard caption buttons and the animations.
const SkinIni::TEnumWords& StdCommandWords();
// The restore hint a button of command Command and hint Hint shows once its
// command has taken effect, when the skin names none.
String DeriveRestoreHint(const String& RestoreHint, const String& Hint, TStdCommand Command);

// Add the record classes and their font fields to the type-word tables;
// each table runs its own once, when first used.
void RegisterControlRecordClasses(TkxRecordRegistry<TkxDataSkinControl>& R);
void RegisterObjectRecordClasses(TkxRecordRegistry<TkxDataSkinObject>& R);

} // namespace kx
