// The value edits on the skinned edit: a number (whole or with decimals), a
// whole number with a pop-up track bar, a date with a drop-down month
// calendar, and a time of day stepped field by field.
#pragma once

#include <memory>

#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsPopups.h"
#include "boxcontrols/SkinBoxCtrlsUpDown.h"
#include "boxcontrols/kxcalendar.h"
#include "controls/SkinCtrlsRange.h"

namespace kx {

enum TkxValueType { vtInteger, vtFloat };
KX_ENUM(TkxValueType, vtInteger, vtFloat);

// What the number edits share of their typed text; the decimal separator
// is the locale's (FormatSettings) at each call.
namespace valuetext {
// Digits, one leading "-" and, for Float, one separator that does not
// stand first; never "" or "-" alone.
bool IsNumText(const String& Text, bool Float);
// The text as a number, never throwing: false for what is not a number
// yet ("-.", a whole number beyond 32 bits).
bool ReadNumber(const String& Text, bool Float, double& Value);
// Typed was clamped to Clamped, and no further digit can bring it inside
// Min .. Max: the text must be rewritten at once.
bool CannotGrowValid(double Typed, double Clamped, double Min, double Max);
// Fixed with Decimal places and 15 significant digits for Float, else
// rounded to a whole number.
String FormatValue(double Value, bool Float, Integer Decimal);
// Whether Key may be typed into Text with the selection at SelStart,
// SelLength: digits, "-", the separator for Float (once), the control
// characters but Enter. A "-" goes first: over a selection from the start,
// or at the start while the text holds none; with MinusOnce it goes
// anywhere while the text holds none. Only control characters other than
// Backspace while not Editable.
bool IsValidNumChar(char Key, const String& Text, Integer SelStart, Integer SelLength, bool Float, bool Editable,
                    bool MinusOnce = false);
// After one pump of the queue, fades Wnd (unless the pump destroyed it)
// from alpha 0 to Value without dispatching messages.
void FadeIn(HWND Wnd, Byte Value);
// Adds or removes WS_EX_LAYERED on the pop-up's own extended style.
void SetLayered(HWND Popup, bool On);
} // namespace valuetext

// The properties every value edit publishes of the skinned edit.
#define KX_VALUE_EDIT_PROPS(C)                                                                                 \
    Prop("DefaultFont", &C::DefaultFont, &C::SetDefaultFont), Prop("UseSkinFont", &C::UseSkinFont, &C::SetUseSkinFont), \
        Prop("DefaultWidth", &C::DefaultWidth, &C::SetDefaultWidth),                                           \
        Prop("DefaultHeight", &C::DefaultHeight, &C::SetDefaultHeight),                                        \
        Prop("ButtonMode", &C::ButtonMode, &C::SetButtonMode), Prop("SkinData", &C::SkinData, &C::SetSkinData), \
        Prop("SkinDataName", &C::SkinDataName, &C::SetSkinDataName),                                           \
        Prop("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false),                                        \
        Prop("Alignment", &C::Alignment, &C::SetAlignment).Default(taLeftJustify),                             \
        Prop("Images", &C::Images, &C::SetImages),                                                             \
        Prop("ButtonImageIndex", &C::ButtonImageIndex, &C::SetButtonImageIndex),                               \
        Prop("LeftImageIndex", &C::LeftImageIndex, &C::SetLeftImageIndex),                                     \
        Prop("RightImageIndex", &C::RightImageIndex, &C::SetRightImageIndex),                                  \
        Event("OnLeftButtonClick", &C::OnLeftButtonClick), Event("OnRightButtonClick", &C::OnRightButtonClick), \
        Event("OnButtonClick", &C::OnButtonClick),                                                             \
        Prop("AutoSelect", &C::AutoSelect, &C::SetAutoSelect).Default(true),                                   \
        Prop("CharCase", &C::CharCase, &C::SetCharCase).Default(ecNormal),                                     \
        Prop("HideSelection", &C::HideSelection, &C::SetHideSelection).Default(true),                          \
        Prop("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0),                                         \
        Prop("OEMConvert", &C::OEMConvert, &C::SetOEMConvert).Default(false), Event("OnChange", &C::OnChange)

// A skinned edit ("edit") holding one number within MinValue .. MaxValue
// (no range while they are equal): the typed text is parsed as it changes,
// a number that no further digit can mend is rewritten at once, and the
// text is written back from Value when the focus leaves.
class TkxSkinNumericEdit : public TkxSkinCustomEdit {
    KX_MESSAGE_MAP(TkxSkinNumericEdit, TkxSkinCustomEdit)

    explicit TkxSkinNumericEdit(TComponent* AOwner);

    double Value() const { return FValue; }
    void SetValue(double AValue);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    Byte Decimal() const { return FDecimal; }
    void SetDecimal(Byte Value) { FDecimal = Value; }
    TkxValueType ValueType() const { return FValueType; }
    void SetValueType(TkxValueType Value) { FValueType = Value; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    bool SupportUpDownKeys() const { return FSupportUpDownKeys; }
    void SetSupportUpDownKeys(bool Value) { FSupportUpDownKeys = Value; }

    bool IsNumText(const String& AText) const { return valuetext::IsNumText(AText, FValueType == vtFloat); }
    double CheckValue(double AValue) const;

    bool StopCheck = false;
    bool FromEdit = false;

protected:
    void Change() override;
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMKillFocus(TMessage& Message);

private:
    String Formatted(double V) const { return valuetext::FormatValue(V, FValueType == vtFloat, FDecimal); }

    double FMinValue = 0, FMaxValue = 0, FValue = 0;
    Byte FDecimal = 2;
    TkxValueType FValueType = vtInteger;
    double FIncrement = 1;
    bool FSupportUpDownKeys = false;
};

enum TkxTrackBarPopupKind { tbpRight, tbpLeft };
KX_ENUM(TkxTrackBarPopupKind, tbpRight, tbpLeft);

class TkxSkinTrackEdit;

// The track edit's drop-down: a track bar in a pop-up window that never
// takes activation.
class TkxSkinPopupTrackBar : public TkxSkinTrackBar {
    KX_MESSAGE_MAP(TkxSkinPopupTrackBar, TkxSkinTrackBar)

    explicit TkxSkinPopupTrackBar(TComponent* AOwner);

    TkxSkinTrackEdit* TrackEdit = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WMMouseActivate(TMessage& Message);
};

// A skinned button edit ("buttonedit") for one whole number: typed,
// stepped by the arrow keys and the wheel, or picked on a track bar that
// drops down under the edit.
class TkxSkinTrackEdit : public TkxSkinCustomEdit {
    KX_MESSAGE_MAP(TkxSkinTrackEdit, TkxSkinCustomEdit)

    explicit TkxSkinTrackEdit(TComponent* AOwner);
    ~TkxSkinTrackEdit() override;

    Integer Value() const { return FValue; }
    void SetValue(Integer AValue);
    // Stored only: value and text are clamped at the next change.
    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value) { FMinValue = Value; }
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value) { FMaxValue = Value; }
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value) { FIncrement = Value; }
    bool SupportUpDownKeys() const { return FSupportUpDownKeys; }
    void SetSupportUpDownKeys(bool Value) { FSupportUpDownKeys = Value; }
    TkxTrackBarPopupKind PopupKind() const { return FPopupKind; }
    void SetPopupKind(TkxTrackBarPopupKind Value) { FPopupKind = Value; }
    Integer TrackBarWidth() const { return FTrackBarWidth; }
    void SetTrackBarWidth(Integer Value) { FTrackBarWidth = Value; }
    const String& TrackBarSkinDataName() const { return FTrackBarSkinDataName; }
    void SetTrackBarSkinDataName(const String& Value) { FTrackBarSkinDataName = Value; }
    bool TrackBarAlphaBlend() const { return FTrackBarAlphaBlend; }
    void SetTrackBarAlphaBlend(bool Value) { FTrackBarAlphaBlend = Value; }
    Byte TrackBarAlphaBlendValue() const { return FTrackBarAlphaBlendValue; }
    void SetTrackBarAlphaBlendValue(Byte Value) { FTrackBarAlphaBlendValue = Value; }
    bool TrackBarAlphaBlendAnimation() const { return FTrackBarAlphaBlendAnimation; }
    void SetTrackBarAlphaBlendAnimation(bool Value) { FTrackBarAlphaBlendAnimation = Value; }
    bool JumpWhenClick() const { return FPopupTrackBar->JumpWhenClick(); }
    void SetJumpWhenClick(bool Value) { FPopupTrackBar->SetJumpWhenClick(Value); }

    Integer CheckValue(Integer AValue) const;
    bool IsNumText(const String& AText) const { return valuetext::IsNumText(AText, false); }
    void DropDown();
    void CloseUp();
    void ButtonClick(TObject* Sender);
    void TrackBarChange(TObject* Sender);
    TkxSkinPopupTrackBar* PopupTrackBar() const { return FPopupTrackBar; }

    bool StopCheck = false;
    bool FromEdit = false;

protected:
    void Change() override;
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMMouseWheel(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void CMCancelMode(TMessage& Message);

private:
    void Step(Integer Delta);

    Integer FIncrement = 1;
    bool FSupportUpDownKeys = true;
    TkxTrackBarPopupKind FPopupKind = tbpRight;
    Integer FTrackBarWidth = 0;
    String FTrackBarSkinDataName = "htrackbar";
    Integer FMinValue = 0, FMaxValue = 100, FValue = 0;
    TkxSkinPopupTrackBar* FPopupTrackBar = nullptr;
    bool FTrackBarAlphaBlend = false;
    Byte FTrackBarAlphaBlendValue = 0;
    bool FTrackBarAlphaBlendAnimation = false;
};

enum TkxDateOrder { kxdoMDY, kxdoDMY, kxdoYMD };

// The order of the first of D, M and Y in Format (either case); MDY
// without any.
TkxDateOrder GetDateOrder(const String& Format);

// The date edit's reading and writing of a date by the locale in force.
namespace datetext {
// The locale's short date format asks for a four-digit year.
bool FourDigitYear();
// "MM/DD/YYYY" and its kin by the locale's order and year width.
String DefaultFormat();
// "!99/99/9999;1;" and its kin, the blank (a space) appended.
String DefaultMask();
// A year below 100 placed in the hundred years from 60 years before
// ThisYear.
Integer ExpandYear(Integer Year, Integer ThisYear);
// The fields of Text read against Format by position, then freely; false
// when no valid date comes out. D, M, Y start as 1, 0 and this year.
bool ScanDateStr(const String& Format, const String& Text, Integer& D, Integer& M, Integer& Y);
// The date of Text by the default format, 0 when there is none.
TDateTime MyStrToDate(const String& Text);
String DateToText(TDateTime Date);
} // namespace datetext

// The date edit's drop-down: a month calendar in a pop-up window that
// never takes activation.
class TkxPopupCalendar : public TkxSkinMonthCalendar {
    KX_MESSAGE_MAP(TkxPopupCalendar, TkxSkinMonthCalendar)

    explicit TkxPopupCalendar(TComponent* AOwner);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WMMouseActivate(TMessage& Message);
};

// A skinned button edit ("buttonedit") for one date under a mask of the
// locale's order, with a drop-down month calendar kept in step with the
// text both ways.
class TkxSkinDateEdit : public TkxSkinCustomEdit {
    KX_MESSAGE_MAP(TkxSkinDateEdit, TkxSkinCustomEdit)

    explicit TkxSkinDateEdit(TComponent* AOwner);
    ~TkxSkinDateEdit() override;

    TDateTime Date() const { return FMonthCalendar->Date(); }
    void SetDate(TDateTime Value);
    bool TodayDefault() const { return FTodayDefault; }
    void SetTodayDefault(bool Value);
    bool CalendarAlphaBlend() const { return FCalendarAlphaBlend; }
    void SetCalendarAlphaBlend(bool Value) { FCalendarAlphaBlend = Value; }
    Byte CalendarAlphaBlendValue() const { return FCalendarAlphaBlendValue; }
    void SetCalendarAlphaBlendValue(Byte Value) { FCalendarAlphaBlendValue = Value; }
    bool CalendarAlphaBlendAnimation() const { return FCalendarAlphaBlendAnimation; }
    void SetCalendarAlphaBlendAnimation(bool Value) { FCalendarAlphaBlendAnimation = Value; }
    Integer CalendarWidth() const { return FMonthCalendar->Width(); }
    void SetCalendarWidth(Integer Value) { FMonthCalendar->SetWidth(Value); }
    Integer CalendarHeight() const { return FMonthCalendar->Height(); }
    void SetCalendarHeight(Integer Value) { FMonthCalendar->SetHeight(Value); }
    TFont* CalendarFont() const { return FMonthCalendar->DefaultFont(); }
    void SetCalendarFont(TFont* Value) { FMonthCalendar->SetDefaultFont(Value); }
    bool CalendarBoldDays() const { return FMonthCalendar->BoldDays(); }
    void SetCalendarBoldDays(bool Value) { FMonthCalendar->SetBoldDays(Value); }
    bool CalendarUseSkinFont() const { return FMonthCalendar->UseSkinFont(); }
    void SetCalendarUseSkinFont(bool Value) { FMonthCalendar->SetUseSkinFont(Value); }
    const String& CalendarSkinDataName() const { return FMonthCalendar->SkinDataName(); }
    void SetCalendarSkinDataName(const String& Value) { FMonthCalendar->SetSkinDataName(Value); }
    TkxDaysOfWeek FirstDayOfWeek() const { return FMonthCalendar->FirstDayOfWeek(); }
    void SetFirstDayOfWeek(TkxDaysOfWeek Value) { FMonthCalendar->SetFirstDayOfWeek(Value); }
    bool WeekNumbers() const { return FMonthCalendar->WeekNumbers(); }
    void SetWeekNumbers(bool Value) { FMonthCalendar->SetWeekNumbers(Value); }
    bool ShowToday() const { return FMonthCalendar->ShowToday(); }
    void SetShowToday(bool Value) { FMonthCalendar->SetShowToday(Value); }

    // The text is a complete valid date.
    bool IsDateInput() const;
    // Digits, blanks and the separator only, and a date by the default
    // format.
    bool IsValidText(const String& Text) const;
    void DropDown();
    void CloseUp(bool Accept);
    void ButtonClick(TObject* Sender);
    TkxPopupCalendar* MonthCalendar() const { return FMonthCalendar; }

    void Loaded() override;
    void ValidateEdit() override;

    TNotifyEvent OnDateChange;
    bool StopCheck = false;

protected:
    void Change() override;
    void WndProc(TMessage& Message) override;

private:
    void CalendarClick(TObject* Sender);
    // Every year position of the text is typed: partial years on the way
    // to a full one tell no date.
    bool YearComplete(const String& Text) const;
    // Hides the calendar; Refocus gives the edit the focus back.
    void Close(bool Accept, bool Refocus);

    bool FCalendarAlphaBlend = false;
    Byte FCalendarAlphaBlendValue = 0;
    bool FCalendarAlphaBlendAnimation = false;
    bool FTodayDefault = false;
    char FBlanksChar = ' ';
    TkxPopupCalendar* FMonthCalendar = nullptr;
    TDateTime FOldDateValue = 0;
};

// A skinned mask edit for a time of day: hours:minutes[:seconds[.ms]],
// every key stroke kept to a valid time, the field at the caret stepped
// with wrap-around by the wheel and an optional up-down pair inside.
class TkxSkinTimeEdit : public TkxSkinMaskEdit {
    KX_MESSAGE_MAP(TkxSkinTimeEdit, TkxSkinMaskEdit)

    explicit TkxSkinTimeEdit(TComponent* AOwner);
    ~TkxSkinTimeEdit() override;

    bool ShowUpDown() const { return FShowUpDown; }
    void SetShowUpDown(bool Value);
    bool ShowMSec() const { return FShowMSec; }
    void SetShowMilliseconds(bool Value);
    bool ShowSec() const { return FShowSec; }
    void SetShowSeconds(bool Value);
    String Time() const { return Text(); }
    void SetTime(const String& S);
    Integer Milliseconds() const;
    void SetMilliseconds(Integer Ms);
    void DecodeTime(Word& Hour, Word& Min, Word& Sec, Word& MSec) const;
    void EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
    static bool IsValidTime(Integer Hour, Integer Min, Integer Sec, Integer MSec);
    void UpButtonClick(TObject* Sender);
    void DownButtonClick(TObject* Sender);
    TkxSkinIntUpDown* UpDown() const { return FUpDown; }

    void ValidateEdit() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void ChangeSkinData() override;

protected:
    void WMMouseWheel(TMessage& Message);
    // The client part changes with the frame too, not only with the bounds.
    void WMSize(TMessage& Message);

private:
    void KeyFilter(TObject* Sender, char& Key);
    void Step(Integer Delta);
    void PlaceUpDown();
    String ZeroText() const;
    // The fields written by the flags' format.
    String Written(Integer H, Integer M, Integer S, Integer Ms) const;

    TkxSkinIntUpDown* FUpDown = nullptr;
    bool FShowMSec = false;
    bool FShowSec = true;
    bool FShowUpDown = false;
};

} // namespace kx
