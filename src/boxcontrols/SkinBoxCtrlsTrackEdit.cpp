// The track edit and its pop-up track bar.
#include <algorithm>

#include "boxcontrols/SkinBoxCtrlsValueEdits.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"
#include "platform/rtl/SysUtils.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Edits a whole number and drops down a track bar for choosing it with the mouse. FValue holds the
// number: typed text reaches it through Change, and keys, wheel and bar through SetValue, with
// CheckValue clamping on both ways. StopCheck marks text written by the control itself, so that
// Change doesn't parse it, and FromEdit stops Change from re-entering during its own rewrite.
// While the bar is visible, Step moves the bar, and the result comes back through TrackBarChange.
// Losing the focus closes the bar and writes FValue back as text.
KX_PUBLISHED(TkxSkinTrackEdit, KX_VALUE_EDIT_PROPS(TkxSkinTrackEdit),
             Prop("Increment", &TkxSkinTrackEdit::Increment, &TkxSkinTrackEdit::SetIncrement).Default(1),
             Prop("SupportUpDownKeys", &TkxSkinTrackEdit::SupportUpDownKeys, &TkxSkinTrackEdit::SetSupportUpDownKeys)
                 .Default(true),
             Prop("PopupKind", &TkxSkinTrackEdit::PopupKind, &TkxSkinTrackEdit::SetPopupKind).Default(tbpRight),
             Prop("JumpWhenClick", &TkxSkinTrackEdit::JumpWhenClick, &TkxSkinTrackEdit::SetJumpWhenClick)
                 .Default(false),
             Prop("TrackBarWidth", &TkxSkinTrackEdit::TrackBarWidth, &TkxSkinTrackEdit::SetTrackBarWidth).Default(0),
             Prop("TrackBarAlphaBlend", &TkxSkinTrackEdit::TrackBarAlphaBlend, &TkxSkinTrackEdit::SetTrackBarAlphaBlend)
                 .Default(false),
             Prop("TrackBarAlphaBlendAnimation", &TkxSkinTrackEdit::TrackBarAlphaBlendAnimation,
                  &TkxSkinTrackEdit::SetTrackBarAlphaBlendAnimation)
                 .Default(false),
             Prop("TrackBarAlphaBlendValue", &TkxSkinTrackEdit::TrackBarAlphaBlendValue,
                  &TkxSkinTrackEdit::SetTrackBarAlphaBlendValue)
                 .Default(Byte(0)),
             Prop("TrackBarSkinDataName", &TkxSkinTrackEdit::TrackBarSkinDataName,
                  &TkxSkinTrackEdit::SetTrackBarSkinDataName),
             Prop("MinValue", &TkxSkinTrackEdit::MinValue, &TkxSkinTrackEdit::SetMinValue).Default(0),
             Prop("MaxValue", &TkxSkinTrackEdit::MaxValue, &TkxSkinTrackEdit::SetMaxValue).Default(100),
             Prop("Value", &TkxSkinTrackEdit::Value, &TkxSkinTrackEdit::SetValue).Default(0));

KX_REGISTER_CLASSES(TkxSkinTrackEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinPopupTrackBar)
KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinTrackEdit)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(CM_CANCELMODE, CMCancelMode)
KX_END_MESSAGE_MAP

// ---- the pop-up track bar ----

TkxSkinPopupTrackBar::TkxSkinPopupTrackBar(TComponent* AOwner) : TkxSkinTrackBar(AOwner) {
    SetEditPopupStyle(this);
    SetSkinDataName("htrackbar");
}

void TkxSkinPopupTrackBar::CreateParams(TCreateParams& Params) {
    TkxSkinTrackBar::CreateParams(Params);
    SetEditPopupParams(Params);
}

// A click on the bar must not activate its window, since WMKillFocus closes the bar when the edit
// loses the focus.
void TkxSkinPopupTrackBar::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

// ---- the track edit ----

TkxSkinTrackEdit::TkxSkinTrackEdit(TComponent* AOwner) : TkxSkinCustomEdit(AOwner) {
    SetButtonMode(true);
    // Keeps Change from reading this first text back into FValue.
    StopCheck = true;
    SetText("0");
    StopCheck = false;
    SetBounds(Left(), Top(), 120, 20);
    SetSkinDataName("buttonedit");
    OnButtonClick = [this](TObject* Sender) { ButtonClick(Sender); };
    FPopupTrackBar = new TkxSkinPopupTrackBar(this);
    FPopupTrackBar->SetVisible(false);
    FPopupTrackBar->TrackEdit = this;
    if (!ComponentState().Contains(csDesigning)) FPopupTrackBar->SetParent(this);
    FPopupTrackBar->OnChange = [this](TObject* Sender) { TrackBarChange(Sender); };
}

TkxSkinTrackEdit::~TkxSkinTrackEdit() {
    delete FPopupTrackBar;
    FPopupTrackBar = nullptr;
}

Integer TkxSkinTrackEdit::CheckValue(Integer AValue) const {
    // Equal limits mean no limits, so with 0 and 0 every value passes.
    if (FMinValue == FMaxValue) return AValue;
    if (AValue < FMinValue) return FMinValue;
    if (AValue > FMaxValue) return FMaxValue;
    return AValue;
}

void TkxSkinTrackEdit::SetValue(Integer AValue) {
    // FValue is set before the bar, so that TrackBarChange finds both equal and doesn't call back
    // here.
    FValue = CheckValue(AValue);
    StopCheck = true;
    SetText(IntToStr(FValue));
    if (FPopupTrackBar && FPopupTrackBar->Visible()) FPopupTrackBar->SetValue(FValue);
    StopCheck = false;
}

void TkxSkinTrackEdit::Change() {
    // The rewrite below sets the text again; the nested call ends here, and the base Change runs
    // once, from the outer call.
    if (FromEdit) return;
    double typed = 0;
    // A number beyond 32 bits is not a number yet: the value stays.
    if (!StopCheck && IsNumText(Text()) && valuetext::ReadNumber(Text(), false, typed)) {
        const Integer clamped = CheckValue(Integer(typed));
        FValue = clamped;
        // Otherwise the typed text stays although FValue is already clamped: with limits 10 to 100
        // a typed 5 makes FValue 10, and the 5 may still become 50.
        if (valuetext::CannotGrowValid(typed, clamped, FMinValue, FMaxValue)) {
            FromEdit = true;
            SetText(IntToStr(clamped));
            SetSelStart(Integer(Text().size()));
            FromEdit = false;
        }
    }
    TkxSkinCustomEdit::Change();
}

void TkxSkinTrackEdit::KeyPress(char& Key) {
    // Escape closes the drop-down and then goes on as ever.
    if (Key == 27) CloseUp();
    // A refused key is cleared and answered with a beep, and the base class doesn't see it.
    if (!valuetext::IsValidNumChar(Key, Text(), SelStart(), SelLength(), false, !ReadOnly(), true)) {
        Key = 0;
        MessageBeep(MB_OK);
        return;
    }
    TkxSkinCustomEdit::KeyPress(Key);
}

void TkxSkinTrackEdit::Step(Integer Delta) {
    // The bar takes the step itself and reports it through OnChange, which keeps its thumb and the
    // text together.
    if (FPopupTrackBar->Visible()) FPopupTrackBar->SetValue(FPopupTrackBar->Value() + Delta);
    else SetValue(FValue + Delta);
}

void TkxSkinTrackEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The base class runs first, so a change it makes to Key decides whether a step follows.
    TkxSkinCustomEdit::KeyDown(Key, Shift);
    if (!FSupportUpDownKeys) return;
    if (Key == VK_UP) Step(FIncrement);
    else if (Key == VK_DOWN) Step(-FIncrement);
}

void TkxSkinTrackEdit::WMMouseWheel(TMessage& Message) {
    const auto delta = static_cast<SmallInt>(Message.WParamHi());
    Step(delta > 0 ? -FIncrement : FIncrement);
}

void TkxSkinTrackEdit::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinTrackEdit>(Message);
    if (FMinValue == FMaxValue) return;
    // The longer limit sets the text length: for -100 to 50 that is 4 characters. It is worked out
    // at each focus, as the limits may have changed since.
    const Integer a = Integer(IntToStr(FMinValue).size()), b = Integer(IntToStr(FMaxValue).size());
    SetMaxLength(std::max(a, b));
}

void TkxSkinTrackEdit::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinTrackEdit>(Message);
    CloseUp();
    StopCheck = true;
    // Text that never became a value, such as an empty one or a lone minus, gives way to the last
    // accepted number.
    SetText(IntToStr(FValue));
    StopCheck = false;
}

void TkxSkinTrackEdit::CMCancelMode(TMessage& Message) {
    InheritedMessage<TkxSkinTrackEdit>(Message);
    // LParam names the control that was clicked. A click on the bar itself must leave it open.
    if (reinterpret_cast<TControl*>(Message.LParam) != FPopupTrackBar) CloseUp();
}

void TkxSkinTrackEdit::ButtonClick(TObject*) {
    // The edit takes the focus before the bar opens, because losing it is what closes the bar
    // later.
    if (CanFocus()) SetFocus();
    if (FPopupTrackBar->Visible()) CloseUp();
    else DropDown();
}

void TkxSkinTrackEdit::TrackBarChange(TObject*) {
    if (FPopupTrackBar->Value() != FValue) SetValue(FPopupTrackBar->Value());
}

void TkxSkinTrackEdit::DropDown() {
    TkxSkinPopupTrackBar* bar = FPopupTrackBar;
    const Integer w = FTrackBarWidth != 0 ? FTrackBarWidth : Width();
    bar->SetWidth(w);
    bar->SetDefaultHeight(Height());
    bar->SetSkinDataName(FTrackBarSkinDataName);
    bar->SetSkinData(SkinData());
    // The limits go in before the value, so the bar gets FValue with the range it was checked
    // against.
    bar->SetMinValue(FMinValue);
    bar->SetMaxValue(FMaxValue);
    bar->SetValue(FValue);
    TPoint p{Left(), Top()};
    // Lines up the right edges: an edit at 100, 120 wide, with a bar of 200 puts the bar at 100 +
    // 120 - 200 = 20.
    if (FPopupKind == tbpLeft && bar->Width() != Width()) p.X = Left() + Width() - bar->Width();
    if (Parent()) p = Parent()->ClientToScreen(p);
    TRect work{};
    GetMonitorWorkArea(Handle(), true, work);
    if (p.X + bar->Width() > work.Right) p.X = work.Right - bar->Width();
    else if (p.X < work.Left) p.X = work.Left;
    const Integer top = p.Y;
    p.Y = top + Height();
    // Without room below, the bar goes above the edit: with the edit's top at 580, both heights 20
    // and the work area ending at 600, it lands at 560.
    if (p.Y + bar->Height() > work.Bottom) p.Y = top - bar->Height();
    const bool blend = CheckW2KWXP() && FTrackBarAlphaBlend;
    if (blend) {
        // The opacity is set before the bar is shown, so it doesn't flash up solid. With animation
        // it starts at 0, and FadeIn raises it after the show.
        valuetext::SetLayered(bar->Handle(), true);
        SetAlphaBlendTransparent(bar->Handle(), FTrackBarAlphaBlendAnimation ? 0 : FTrackBarAlphaBlendValue);
    }
    ShowPopupAt(bar, p);
    if (blend && FTrackBarAlphaBlendAnimation) valuetext::FadeIn(bar->Handle(), FTrackBarAlphaBlendValue);
}

void TkxSkinTrackEdit::CloseUp() {
    if (!FPopupTrackBar->Visible()) return;
    TkxSkinPopupTrackBar* bar = FPopupTrackBar;
    HidePopup(bar);
    // Asking for Handle could create a window just to change its style, hence the HandleAllocated
    // test.
    if (CheckW2KWXP() && FTrackBarAlphaBlend && bar->HandleAllocated()) valuetext::SetLayered(bar->Handle(), false);
}

} // namespace kx
