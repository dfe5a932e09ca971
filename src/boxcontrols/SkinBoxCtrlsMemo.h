// The skinned memo: the class library's memo painted from the "memo"
// record, its frame drawn inside the client area, its background the skin,
// a colour, a wallpaper or the parent, with external skinned scroll bars in
// step with the window's own hidden scroll information, a read-only mode
// of its own and a skinned context menu.
#pragma once

#include <memory>

#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "controls/SkinCtrlsRange.h"
#include "platform/controls/StdCtrlsEdit.h"

namespace kx {

namespace editshare {
// Copies a memo's vertical and horizontal scroll information to its linked
// bars: a bar whose page is short of the whole range shows it, any other is
// reset and disabled; a disabled memo disables its bars.
void SyncScrollBars(TWinControl* Memo, TkxSkinScrollBar* V, TkxSkinScrollBar* H);
// Points a memo's linked bar Bar at Value, moving Memo's free notification
// along. The bar left behind no longer reports to Memo, which may go before
// it; a new one starts with an empty range and reports to OnChange.
void LinkMemoScrollBar(TComponent* Memo, TkxSkinScrollBar*& Bar, TkxSkinScrollBar* Value, TNotifyEvent OnChange);
// The wheel moves a memo one line a message, whatever the delta; no roll,
// no line.
void WheelOneLine(TWinControl* Memo, TMessage& Message);
// What the memo's context menu may do now.
TkxEditMenuState MemoMenuState(TCustomMemo* Memo, bool ReadOnly);
// Builds Menu for Memo (owner form: the main form for an MDI child) with
// the texts of SD's resource strings and opens it at Pos.
void OpenMemoMenu(TCustomMemo* Memo, TkxSkinPopupMenu*& Menu, const TkxSkinData* SD, bool ReadOnly, TPoint Pos);
// A disabled memo's text drawn by itself: from the first visible line, one
// line fewer than fit, into Area moving down by the height of "Wq".
void DrawDisabledLines(TCustomMemo* Memo, TCanvas* Canvas, TRect Area);
// The disabled text colour: the "edit" record's, else clGrayText.
TColor MemoDisabledColor(const TkxSkinData* SD, bool Skinned);
} // namespace editshare

class TkxSkinMemo : public TCustomMemo, public TkxSkinPartLook, public TkxMemoLook {
    KX_MESSAGE_MAP(TkxSkinMemo, TCustomMemo)

    explicit TkxSkinMemo(TComponent* AOwner);
    ~TkxSkinMemo() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TBitmap* Wallpaper() const { return FWallpaper.get(); }
    void SetWallPaper(TBitmap* Value);
    bool WallpaperStretch() const { return FWallpaperStretch; }
    void SetWallPaperStretch(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool BitMapBG() const { return FBitMapBG; }
    void SetBitMapBG(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value);
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }
    TkxSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TkxSkinScrollBar* Value);
    TkxSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TkxSkinScrollBar* Value);

    void GetSkinData();
    void ChangeSkinData();
    void SetParentImage();
    void DoPaint();
    void DoPaint2(HDC DC);
    void SkinFramePaint(TCanvas* Canvas);
    void DrawMemoBackGround(TCanvas* Canvas);
    void AdjustTextBorders();
    TColor GetDisabledFontColor() const;
    void UpDateScrollRange();
    void OnVScrollBarChange(TObject* Sender);
    void OnHScrollBarChange(TObject* Sender);

    void CreateSysPopupMenu();
    TkxSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }
    void DoUndo();
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();
    void DoSelectAll();

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TRect FTextArea{};
    bool FMouseIn = false;
    Integer FIndex = -1;
    bool FIsScroll = false;
    bool FIsDown = false;
    bool FIsCanScroll = false;

    // Taken from the record with its part and memo looks.
    TBitmap* Picture = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Change() override;
    // The platform's own enter and leave tell the hover colours; the
    // events follow them.
    void MouseEnter() override;
    void MouseLeave() override;

    void WMNCCalcSize(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMPaint(TWMPaint& Message);
    void CNCtlColor(TMessage& Message);
    void WMCheckParentBG(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void WMMove(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void CNCommand(TMessage& Message);
    void WMScroll(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMSetText(TMessage& Message);
    void WMEditCommand(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMAfterDispatch(TMessage& Message);

private:
    bool Skinned() const { return FIndex != -1; }
    void RedrawOn();
    void HoverColours(bool Active);
    void PaintDisabled(HDC DC);

    editshare::TkxHoverFocus FHover{this, FMouseIn, [this](bool Active) { HoverColours(Active); }};
    TkxSkinDataLink FSD{this, "memo"};
    std::unique_ptr<TBitmap> FWallpaper;
    std::unique_ptr<TBitmap> ParentImage;
    std::unique_ptr<TFont> FDefaultFont;
    bool FWallpaperStretch = false;
    bool FStopDraw = false;
    bool FBitMapBG = true;
    bool FReadOnly = false;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 0;
    bool FUseSkinFont = true;
    bool FUseSkinFontColor = true;
    bool FTransparent = false;
    TkxSkinScrollBar* FVScrollBar = nullptr;
    TkxSkinScrollBar* FHScrollBar = nullptr;
    TkxSkinPopupMenu* FSysPopupMenu = nullptr;
};

// The frameless memo: the system memo's own editing and painting with the
// "memo" record's font and colours (the active ones while hovered or
// focused), no frame and no system bars, two linked skinned scroll bars,
// its text drawn by itself while disabled, and the skinned context menu.
class TkxSkinMemo2 : public TMemo, public TkxMemoLook {
    KX_MESSAGE_MAP(TkxSkinMemo2, TMemo)

    explicit TkxSkinMemo2(TComponent* AOwner);
    ~TkxSkinMemo2() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }
    TkxSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TkxSkinScrollBar* Value);
    TkxSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TkxSkinScrollBar* Value);

    void GetSkinData();
    void ChangeSkinData();
    void UpDateScrollRange() { editshare::SyncScrollBars(this, FVScrollBar, FHScrollBar); }
    TkxSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }
    void CreateSysPopupMenu();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool FMouseIn = false;
    Integer FIndex = -1;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void WndProc(TMessage& Message) override;

    void WMNCCalcSize(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void WMPaint(TWMPaint& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CNCommand(TMessage& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMAfterDispatch(TMessage& Message);

private:
    bool Skinned() const { return FIndex != -1; }
    void Colours(bool Active);
    void BarChanged(TkxSkinScrollBar* Bar, UINT Msg);

    editshare::TkxHoverFocus FHover{this, FMouseIn, [this](bool Active) { Colours(Active); }};
    TkxSkinDataLink FSD{this, "memo"};
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    bool FUseSkinFontColor = true;
    TkxSkinScrollBar* FVScrollBar = nullptr;
    TkxSkinScrollBar* FHScrollBar = nullptr;
    TkxSkinPopupMenu* FSysPopupMenu = nullptr;
};

} // namespace kx
