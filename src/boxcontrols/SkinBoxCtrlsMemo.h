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
void LinkMemoScrollBar(TComponent* Memo, TkxSkinScrollBar*& Bar, TkxSkinScrollBar* Value,
                       TNotifyEvent OnChange);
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

// What the two memos share over the platform memo each stands on: the
// "memo" skin link, the built-in font used without a record, the two
// linked skinned scroll bars, the active look while hovered or focused,
// the wheel's one-line step, no frame of the window's own and the skinned
// context menu.
template <class TPlatformMemo>
class TkxMemoCore : public TPlatformMemo, public TkxMemoLook {
public:
    using TMessageMapBase = TPlatformMemo;
    static const TMessageMap& ClassMessageMap();
    const TMessageMap& GetMessageMap() const override { return ClassMessageMap(); }

    ~TkxMemoCore() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value) {
        if (FSD.Set(Value)) ChangeSkinData();
    }
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    // Without a record the memo takes the value at once.
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }
    TkxSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TkxSkinScrollBar* Value);
    TkxSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    void SetHScrollBar(TkxSkinScrollBar* Value);

    virtual void ChangeSkinData() = 0;
    void UpDateScrollRange() { editshare::SyncScrollBars(this, FVScrollBar, FHScrollBar); }
    TkxSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }
    // The memo's own skin gives the menu's texts.
    void CreateSysPopupMenu();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool FMouseIn = false;
    Integer FIndex = -1;

protected:
    explicit TkxMemoCore(TComponent* AOwner);

    bool Skinned() const { return FIndex != -1; }
    // The look of a hovered or focused memo comes (Active) or goes.
    virtual void ActiveColours(bool Active) = 0;
    // Bar moved: the memo scrolls to its position (Msg WM_VSCROLL or
    // WM_HSCROLL).
    virtual void ScrollBarMoved(TkxSkinScrollBar* Bar, UINT Msg);
    // Whether the context menu leaves out the editing commands.
    virtual bool MenuReadOnly() const { return this->ReadOnly(); }

    // The platform's own enter and leave tell the hover colours; the
    // events follow them.
    void MouseEnter() override;
    void MouseLeave() override;

    void WMNCCalcSize(TMessage& Message) { Message.Result = 0; }
    void WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMMouseWheel(TMessage& Message) { editshare::WheelOneLine(this, Message); }
    void CMEnabledChanged(TMessage& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMAfterDispatch(TMessage& Message);

    editshare::TkxHoverFocus FHover{this, FMouseIn, [this](bool Active) { ActiveColours(Active); }};
    TkxSkinDataLink FSD{this, "memo"};
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    bool FUseSkinFontColor = true;
    TkxSkinScrollBar* FVScrollBar = nullptr;
    TkxSkinScrollBar* FHScrollBar = nullptr;
    TkxSkinPopupMenu* FSysPopupMenu = nullptr;
};

extern template class TkxMemoCore<TCustomMemo>;
extern template class TkxMemoCore<TMemo>;

class TkxSkinMemo : public TkxMemoCore<TCustomMemo>, public TkxSkinPartLook {
    KX_MESSAGE_MAP(TkxSkinMemo, TkxMemoCore<TCustomMemo>)

    explicit TkxSkinMemo(TComponent* AOwner);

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

    void GetSkinData();
    void ChangeSkinData() override;
    void SetParentImage();
    void DoPaint();
    void DoPaint2(HDC DC);
    void SkinFramePaint(TCanvas* Canvas);
    void DrawMemoBackGround(TCanvas* Canvas);
    void AdjustTextBorders();
    TColor GetDisabledFontColor() const;
    void OnVScrollBarChange(TObject*) { ScrollBarMoved(FVScrollBar, WM_VSCROLL); }
    void OnHScrollBarChange(TObject*) { ScrollBarMoved(FHScrollBar, WM_HSCROLL); }

    void DoUndo();
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();
    void DoSelectAll();

    void Loaded() override;

    TRect FTextArea{};
    bool FIsScroll = false;
    bool FIsDown = false;
    bool FIsCanScroll = false;

    // Taken from the record with its part and memo looks.
    TBitmap* Picture = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Change() override;
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMPaint(TWMPaint& Message);
    void CNCtlColor(TMessage& Message);
    void WMCheckParentBG(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void WMMove(TMessage& Message);
    void CNCommand(TMessage& Message);
    void WMScroll(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMSetText(TMessage& Message);
    void WMEditCommand(TMessage& Message);

private:
    void RedrawOn();
    void ActiveColours(bool Active) override;
    bool MenuReadOnly() const override { return FReadOnly; }
    void PaintDisabled(HDC DC);

    std::unique_ptr<TBitmap> FWallpaper;
    std::unique_ptr<TBitmap> ParentImage;
    bool FWallpaperStretch = false;
    bool FStopDraw = false;
    bool FBitMapBG = true;
    bool FReadOnly = false;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 0;
    bool FTransparent = false;
};

// The frameless memo: the system memo's own editing and painting with the
// "memo" record's font and colours (the active ones while hovered or
// focused), no frame and no system bars, two linked skinned scroll bars,
// its text drawn by itself while disabled, and the skinned context menu.
class TkxSkinMemo2 : public TkxMemoCore<TMemo> {
    KX_MESSAGE_MAP(TkxSkinMemo2, TkxMemoCore<TMemo>)

    explicit TkxSkinMemo2(TComponent* AOwner) : TkxMemoCore(AOwner) {}

    void GetSkinData();
    void ChangeSkinData() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change() override;
    void WndProc(TMessage& Message) override;

    void CMSENCPaint(TMessage& Message);
    void WMPaint(TWMPaint& Message);
    void CNCommand(TMessage& Message);

private:
    void ActiveColours(bool Active) override;
    // The memo repaints after a bar moves it.
    void ScrollBarMoved(TkxSkinScrollBar* Bar, UINT Msg) override;
};

} // namespace kx
