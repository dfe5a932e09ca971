// The skinned month calendar: a panel showing one month under its title and
// the weekday names, with buttons stepping the month and the year, ISO week
// numbers at the left and a line with today's date at the bottom on demand.
#pragma once

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsPanel.h"
#include "platform/rtl/DateUtils.h"

namespace kx {

enum TkxDaysOfWeek { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
KX_ENUM(TkxDaysOfWeek, Sun, Mon, Tue, Wed, Thu, Fri, Sat);

// The caption written in front of today's date.
extern String KXTodayStr;

// The ISO 8601 week number of the date part of X.
Integer KXWeekNumber(TDateTime X);

// Whether the process's locale names Chinese (the system's default language).
bool KXSystemLanguageIsChinese();
// A weekday's short name as the calendar heads its column: the third
// character alone for Chinese names of more than two, else the first four.
String KXWeekdayCaption(const String& ShortName, bool Chinese);

// Alpha of pixel I (0-based) of a fading line Length pixels long: the
// first and last quarter fade in and out; a line too short to have a
// quarter is drawn solid.
Byte KXFadeAlpha(Integer I, Integer Length);

class TkxSkinMonthCalendar : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinMonthCalendar, TkxSkinPanel)

    explicit TkxSkinMonthCalendar(TComponent* AOwner);
    ~TkxSkinMonthCalendar() override;

    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);
    bool WeekNumbers() const { return FWeekNumbers; }
    void SetWeekNumbers(bool Value);
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool Value);
    bool TodayDefault() const { return FTodayDefault; }
    void SetTodayDefault(bool Value);
    TkxDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
    void SetFirstDayOfWeek(TkxDaysOfWeek Value);
    bool BoldDays() const { return FBoldDays; }
    void SetBoldDays(bool Value);

    TNotifyEvent OnNumberClick;

    void Loaded() override;
    void SetSkinData(TkxSkinData* Value) override;
    void ChangeSkinData() override;
    void SetCaptionMode(bool Value) override;
    void SetDefaultCaptionHeight(Integer Value) override;
    // A freed skin takes its client rectangle with it: the buttons move
    // back to the built-in one.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The column of day 1 less one, counted from FirstDayOfWeek: the day in
    // row r (1..6), column c (0..6) is offset + c + (r - 1) * 7.
    Integer GetMonthOffset() const;
    Integer DaysThisMonth() const;
    // The day of the shown month under X, Y as the last drawing laid the
    // grid out, or 0.
    Word DayNumFromPoint(Integer X, Integer Y) const;
    // Month and year steps, keeping the day within the new month. A year
    // step out of 1761 .. 9999 changes nothing and answers false.
    void OffsetMonth(Integer Step);
    bool OffsetYear(Integer Step);
    void PriorMButtonClick(TObject* Sender);
    void NextMButtonClick(TObject* Sender);
    void PriorYButtonClick(TObject* Sender);
    void NextYButtonClick(TObject* Sender);
    // The week number in front of grid row Row (1..6), or 0 for a row that
    // shows no day.
    Integer WeekNumberOfRow(Integer Row) const;
    void UpdateCalendar() { Invalidate(); }
    void ArangeControls();

    // The grid of the last drawing.
    Integer BevelTop = 0;
    Integer CellW = 0, CellH = 0;
    Integer BottomOffset = 0;
    // 0 previous month, 1 next month, 2 previous year, 3 next year.
    TkxSkinSpeedButton* FBtns[4] = {};
    static constexpr TColor kUnskinnedTextColor = 0;
    TColor CalFontColor = kUnskinnedTextColor, CalActiveFontColor = kUnskinnedTextColor;

    static constexpr Integer kFirstYear = 1761, kLastYear = 9999;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void PaintTransparent(TCanvas* C) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void DrawCalendar(TCanvas* C);
    void DrawFrame(const TRect& R, TCanvas* C);
    void DrawLineH(Integer X, Integer Y, Integer Length, TColor Color, TCanvas* C);
    void DrawLineV(Integer X, Integer Y, Integer Length, TColor Color, TCanvas* C);

    void WMSize(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

private:
    bool Skinned() const { return FIndex != -1; }
    // The calendar's area: the client, less the week-number column and the
    // today line when they show.
    TRect GridArea(bool LessToday) const;
    void DrawFadingLine(Integer X, Integer Y, Integer Length, TColor Color, TCanvas* C, bool Vertical);
    void SetDay(Word Year, Word Month, Word Day);

    bool FIsChina = false;
    bool FWeekNumbers = false;
    bool FShowToday = false;
    bool FTodayDefault = false;
    TDateTime FDate = 0;
    TkxDaysOfWeek FFirstDayOfWeek = Sun;
    bool FBoldDays = false;
};

} // namespace kx
