// The edits: the inner single-line edit every skinned edit is built on, its
// numeric variant (the inner edit of the spin edit and of a numeric combo
// box), and the skinned edit families above them.
#pragma once

#include <functional>
#include <memory>

#include "controls/SkinCtrls.h"
#include "menus/SkinPopupMenu.h"
#include "platform/controls/Mask.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/ImageList.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataLink.h"

namespace kx {

using TkxOnEditCancelMode = std::function<void(TControl* C)>;

// What the edit commands of a context menu may do now.
struct TkxEditMenuState {
    bool CanUndo = false;
    bool HasSelection = false;
    bool ReadOnly = false;
    bool ClipboardHasText = false;
    bool AllSelected = false;
};

// The edit commands of a context menu, in the menu's order.
struct TkxEditMenuCommands {
    std::function<void()> Undo, Cut, Copy, Paste, Delete, SelectAll;
};

// Fills Menu with the standard edit items: Undo, -, Cut, Copy, Paste,
// Delete, -, Select All. Texts come from Strs (its text under each key,
// even an empty one) or, without it, from the library's defaults.
void BuildEditContextMenu(TkxSkinPopupMenu* Menu, const TkxResourceStrData* Strs, const TkxEditMenuState& State,
                          const TkxEditMenuCommands& Commands);
// Whether the clipboard holds text that is not empty.
bool ClipboardHasText();

// What the edits and the memos share of their painting and input.
namespace editshare {
// Paints Control W x H off-screen through WM_ERASEBKGND and WM_PAINT with
// the memory DC (StopDraw set meanwhile) and copies it onto Target; shows
// the caret afterwards when Caret is set.
void PaintBuffered(TWinControl* Control, bool& StopDraw, HDC Target, Integer W, Integer H, bool Caret);
// The same onto the window's own DC, the caret hidden meanwhile.
void PaintBufferedToWindow(TWinControl* Control, bool& StopDraw, Integer W, Integer H);
// Marks the edit window so that it refuses the user's edits, or not.
void SetRefusesEdits(TWinControl* Control, bool Refuses);
// A colour request answered with the text alone over what is painted.
void TransparentColorRequest(TControl* Control, TMessage& Message);
// Own mixed with the part of Under (the parent's image under the whole
// control, or none) below it at DX, DY, and drawn at (0, 0) of Canvas:
// Alpha 255 shows only Own, 0 only the parent.
void MixAndDraw(TCanvas* Canvas, TBitmap* Own, TBitmap* Under, Integer DX, Integer DY, Byte Alpha);
// Where a context menu opens: the point, or the control's centre when it
// was asked for from the keyboard.
TPoint ContextMenuPoint(TControl* Control, TPoint Pos);

// The rule of the active look of the edits and the memos: it shows while
// the mouse is over the control or the control has the focus, so a change
// of one of the two asks for the look only when the other does not hold
// it. MouseIn is the control's own flag, kept for its readers.
class TkxHoverFocus {
public:
    TkxHoverFocus(TWinControl* Control, bool& MouseIn, std::function<void(bool Active)> Look)
        : FControl(Control), FMouseIn(MouseIn), FLook(std::move(Look)) {}
    TkxHoverFocus(const TkxHoverFocus&) = delete;
    TkxHoverFocus& operator=(const TkxHoverFocus&) = delete;

    // The focus came (In) or went: true when the look was asked for.
    bool Focus(bool In);
    // The mouse came (In) or went: true when the look was asked for.
    bool Hover(bool In);

private:
    TWinControl* FControl;
    bool& FMouseIn;
    std::function<void(bool)> FLook;
};
} // namespace editshare

// The single-line text box of the library's edits: a mask edit that can
// paint its own background under the system's text, double-buffered, shows
// a skinned context menu of the edit commands, keeps a read-only mode of its
// own under which the window keeps its editable look but refuses every
// edit from the user, and hands Enter and Escape to its form as dialog
// keys. The window is a multi-line one showing one line, so that a
// formatting rectangle can be set on it.
class TkxCustomEdit : public TCustomMaskEdit {
    KX_MESSAGE_MAP(TkxCustomEdit, TCustomMaskEdit)

    explicit TkxCustomEdit(TComponent* AOwner);
    ~TkxCustomEdit() override;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool EditTransparent() const { return FEditTransparent; }
    void SetEditTransparent(bool Value);

    // Repaints the whole edit at once, double-buffered.
    virtual void DoPaint();
    // The same paint onto a device context of the caller's.
    virtual void DoPaint2(HDC DC);

    void CreateSysPopupMenu();
    // The context menu while it is open (built on demand), else null.
    TkxSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }

    void DoUndo();
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();
    void DoSelectAll();

    TkxOnEditCancelMode OnEditCancelMode;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Change() override;
    // The application's main form for an MDI child, else the parent form.
    TCustomForm* MenuForm() const;

    void WMPaint(TWMPaint& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CNCtlColor(TMessage& Message);
    void WMChar(TWMKey& Message);
    void WMKeyDown(TWMKey& Message);
    void WMEditCommand(TMessage& Message);
    void WMContextMenu(TWMContextMenu& Message);
    void WMAfterDispatch(TMessage& Message);
    void CMCancelMode(TMessage& Message);
    void WMSetFont(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMLButtonDown(TMessage& Message);

    bool FStopDraw = false;

private:
    bool FReadOnly = false;
    bool FEditTransparent = false;
    TkxSkinPopupMenu* FSysPopupMenu = nullptr;
};

// The numeric inner edit: only the characters of a number, Up and Down (and
// the wheel) as OnUpClick and OnDownClick. OnMouseEnter and OnMouseLeave
// are the class library's.
class TkxSkinNumEdit : public TkxCustomEdit {
    KX_MESSAGE_MAP(TkxSkinNumEdit, TkxCustomEdit)

    explicit TkxSkinNumEdit(TComponent* AOwner);

    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    virtual bool IsValidChar(char Key);

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;
    // The number may have a fractional part.
    bool Float = false;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMMouseWheel(TMessage& Message);

private:
    bool FEditorEnabled = true;
};

// The button part of a combo box and an image button of an edit: its
// rectangle, and whether the mouse is in it and it is held.
struct TkxCBButtonX {
    TRect R{};
    bool MouseIn = false;
    bool Down = false;
};

class TkxDataSkinEditControl;

// The skinned single-line edit: its frame in the non-client area from the
// "edit" (or, in button mode, "buttonedit") record or in a built-in look,
// the text area's background from the same record, a frame button in
// button mode, two image buttons inside the text area, and a hover of its
// own that a 100 ms poll ends.
class TkxSkinCustomEdit : public TkxCustomEdit, public TkxSkinPartLook, public TkxEditLook {
    KX_MESSAGE_MAP(TkxSkinCustomEdit, TkxCustomEdit)

    explicit TkxSkinCustomEdit(TComponent* AOwner);
    ~TkxSkinCustomEdit() override;

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    Integer DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(Integer Value);
    Integer DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(Integer Value);
    bool ButtonMode() const { return FButtonMode; }
    void SetButtonMode(bool Value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    Integer ButtonImageIndex() const { return FButtonImageIndex; }
    void SetButtonImageIndex(Integer Value);
    Integer LeftImageIndex() const { return FLeftImageIndex; }
    void SetLeftImageIndex(Integer Value);
    Integer LeftImageHotIndex() const { return FLeftImageHotIndex; }
    void SetLeftImageHotIndex(Integer Value) { FLeftImageHotIndex = Value; }
    Integer LeftImageDownIndex() const { return FLeftImageDownIndex; }
    void SetLeftImageDownIndex(Integer Value) { FLeftImageDownIndex = Value; }
    Integer RightImageIndex() const { return FRightImageIndex; }
    void SetRightImageIndex(Integer Value);
    Integer RightImageHotIndex() const { return FRightImageHotIndex; }
    void SetRightImageHotIndex(Integer Value) { FRightImageHotIndex = Value; }
    Integer RightImageDownIndex() const { return FRightImageDownIndex; }
    void SetRightImageDownIndex(Integer Value) { FRightImageDownIndex = Value; }

    void GetSkinData();
    virtual void ChangeSkinData();
    void CalcEditHeight(Integer& H);
    void AdjustEditHeight();
    void CalcRects();
    void InvalidateNC();
    void SetParentImage();
    void DrawSkinEdit(TCanvas* Canvas);
    void DrawSkinEdit2(TCanvas* Canvas);
    void DrawResizeButton(TCanvas* Canvas, const TRect& R);
    void DrawEditBackGround(TCanvas* Canvas);
    void DoPaint() override;
    void AdjustTextRect(bool Apply);
    void DrawButtonImages(TCanvas* Canvas);
    bool CheckActivation() const;
    // The edit's own hover steps.
    void CMMouseEnter();
    void CMMouseLeave();

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    TkxCBButtonX LeftButton;
    TkxCBButtonX RightButton;
    TNotifyEvent OnButtonClick;
    TNotifyEvent OnLeftButtonClick;
    TNotifyEvent OnRightButtonClick;

    // Geometry and state, window coordinates.
    TRect FButtonRect{};
    TRect FEditRect{};
    bool FButtonDown = false;
    bool FButtonActive = false;
    bool FMouseIn = false;
    Integer FIndex = -1;

    // Taken from the record with its part and edit looks.
    TBitmap* Picture = nullptr;
    // The left and right edges of the three-part frame, from the corner points.
    Integer LOffset = 0;
    Integer ROffset = 0;

    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr LRESULT kHitLeftImage = 104;
    static constexpr LRESULT kHitRightImage = 105;

protected:
    void CreateParams(TCreateParams& Params) override;
    // The platform's own enter and leave do not reach the events: the
    // edit's hover tells them.
    void MouseEnter() override {}
    void MouseLeave() override {}

    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void WMPaint(TWMPaint& Message);
    void WMSize(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void WMCheckParentBG(TMessage& Message);
    void CMSENCPaint(TMessage& Message);
    void CMBENCPaint(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMNCLButtonDown(TMessage& Message);
    void WMNCLButtonDblClk(TMessage& Message);
    void WMNCLButtonUp(TMessage& Message);
    void WMNCMouseMove(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMTimer(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);

private:
    bool Skinned() const { return FIndex != -1; }
    // The frame onto DC, the text area left out when Exclude is set.
    void PaintFrame(HDC DC, bool Exclude);
    void PaintDisabled(HDC DC);
    void ApplyStateFontColor();
    void NudgeWidth();
    void NCPress(TMessage& Message, bool Double);
    // The image under the edit for alpha blending, while one paint runs.
    std::unique_ptr<TBitmap> ParentImage;
    // The hover and focus take the state's font colour.
    editshare::TkxHoverFocus FHover{this, FMouseIn, [this](bool Active) {
                                        if (Skinned()) Font()->SetColor(Active ? ActiveFontColor : FontColor);
                                    }};

    TkxSkinDataLink FSD{this, "edit"};
    TColor FDefaultColor = clWindow;
    bool FButtonMode = false;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 0;
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    Integer FDefaultWidth = 0;
    Integer FDefaultHeight = 0;
    TCustomImageList* FImages = nullptr;
    Integer FButtonImageIndex = -1;
    Integer FLeftImageIndex = -1;
    Integer FLeftImageHotIndex = -1;
    Integer FLeftImageDownIndex = -1;
    Integer FRightImageIndex = -1;
    Integer FRightImageHotIndex = -1;
    Integer FRightImageDownIndex = -1;
};

class TkxSkinEdit : public TkxSkinCustomEdit {
public:
    using TkxSkinCustomEdit::TkxSkinCustomEdit;
};

class TkxSkinMaskEdit : public TkxSkinEdit {
public:
    using TkxSkinEdit::TkxSkinEdit;
};

enum TkxURLState { kxstIN, kxstOUT };
enum TkxURLLinkType { kxltHTTP, kxltMail };
KX_ENUM(TkxURLLinkType, kxltHTTP, kxltMail);

// A skinned edit whose text is a link: underlined under a hand cursor while
// the mouse is over the text, opened by a left click through the desktop's
// opener (an address it refuses gives a beep).
class TkxSkinURLEdit : public TkxSkinEdit {
    KX_MESSAGE_MAP(TkxSkinURLEdit, TkxSkinEdit)

    explicit TkxSkinURLEdit(TComponent* AOwner);

    bool Execute() const { return FExecute; }
    void SetExecute(bool Value) { FExecute = Value; }
    TkxURLLinkType LinkType() const { return FLinkType; }
    void SetLinkType(TkxURLLinkType Value) { FLinkType = Value; }
    // X (client coordinates) lies over the text as measured when the mouse came.
    bool InText(Integer X) const { return X < FTextWidth; }
    TkxURLState State() const { return FState; }

protected:
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseEnterMsg(TMessage& Message);
    void CMMouseLeaveMsg(TMessage& Message);

private:
    void LinkLook(bool On);
    // The text's width in the edit's font: the hot zone from the left edge.
    Integer FTextWidth = 0;
    bool FExecute = true;
    bool FCanExecute = false;
    bool FBtnDown = false;
    TkxURLState FState = kxstOUT;
    TkxURLLinkType FLinkType = kxltHTTP;
};

} // namespace kx
