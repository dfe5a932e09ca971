// The scroll panel: its messages go to the arrows (SkinCtrlsScrollArrows)
// and it moves its children, sizes itself to them and paints the panel
// record's client part behind them.
#include "controls/SkinCtrlsScrollPanel.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "controls/SkinCtrlsBackground.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"

namespace kx {

KX_PUBLISHED(TkxSkinScrollPanel,
             Prop("CanFocused", &TkxSkinScrollPanel::CanFocused, &TkxSkinScrollPanel::SetCanFocused),
             Prop("HotScroll", &TkxSkinScrollPanel::HotScroll, &TkxSkinScrollPanel::SetHotScroll),
             Prop("AutoSize", &TkxSkinScrollPanel::AutoSize, &TkxSkinScrollPanel::SetAutoSize),
             Prop("Align", &TkxSkinScrollPanel::Align, &TkxSkinScrollPanel::SetAlign).Default(alNone),
             Prop("ScrollType", &TkxSkinScrollPanel::ScrollType, &TkxSkinScrollPanel::SetScrollType),
             Prop("ScrollOffset", &TkxSkinScrollPanel::ScrollOffset, &TkxSkinScrollPanel::SetScrollOffset),
             Prop("ScrollTimerInterval", &TkxSkinScrollPanel::ScrollTimerInterval,
                  &TkxSkinScrollPanel::SetScrollTimerInterval),
             Prop("SkinData", &TkxSkinScrollPanel::SkinData, &TkxSkinScrollPanel::SetSkinData),
             Prop("SkinDataName", &TkxSkinScrollPanel::SkinDataName, &TkxSkinScrollPanel::SetSkinDataName));

KX_REGISTER_CLASSES(TkxSkinScrollPanel)

KX_BEGIN_MESSAGE_MAP(TkxSkinScrollPanel)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_SETCURSOR, WMSetCursor)
KX_MESSAGE(WM_NCMOUSEMOVE, WMNCMouseMove)
KX_MESSAGE(WM_NCLBUTTONDOWN, WMNCLButtonDown)
KX_MESSAGE(WM_NCLBUTTONDBLCLK, WMNCLButtonDown)
KX_MESSAGE(WM_NCLBUTTONUP, WMNCLButtonUp)
KX_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
KX_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDown)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(CM_WANTSPECIALKEY, CMWantSpecialKey)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_DESTROY, WMDestroy)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_BENCPAINT, CMBENCPaint)
KX_END_MESSAGE_MAP

TkxSkinScrollPanel::TkxSkinScrollPanel(TComponent* AOwner) : TkxSkinControl(AOwner) {
    // The control accepts child controls, which are what the panel scrolls.
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
    FSD.Name = "panel";
    // The arrow code reaches the panel through these three hooks, so they are set before SetBounds
    // below, which ends in GetScrollInfo and so runs arrow code. The axis is read from
    // FArrows.ScrollType at call time, so a new scroll type needs no new hook.
    FArrows.ScrollControls = [this](Integer D) {
        if (FArrows.ScrollType == stVertical) VScrollControls(D);
        else HScrollControls(D);
    };
    FArrows.SetButtonsVisible = [this](bool Value) { SetButtonsVisible(Value); };
    FArrows.Inherited = [this](TMessage& M) { InheritedMessage<TkxSkinScrollPanel>(M); };
    SetBounds(Left(), Top(), 150, 30);
}

TkxSkinScrollPanel::~TkxSkinScrollPanel() {
    // The timers die with the window; its WM_DESTROY still reaches us here.
    DestroyHandle();
}

// Looks both records up afresh and hands the arrow record on to FArrows. Everything is cleared
// first, so without a skin, or with an empty one, PanelData stays null and Paint falls back to the
// button face colour.
void TkxSkinScrollPanel::GetSkinData() {
    PanelData = nullptr;
    ButtonData = nullptr;
    FIndex = -1;
    FArrows.SkinData = FSD;
    if (!FSD || FSD->Empty) {
        FArrows.ButtonData = nullptr;
        return;
    }
    PanelData = FSD.Record<TkxDataSkinPanelControl>(FSD.Name);
    ButtonData = FSD.Record<TkxDataSkinButtonControl>("resizebutton");
    FArrows.ButtonData = ButtonData;
}

// The records go with the skin that is about to change; a paint before
// the new one is read draws the built-in look.
void TkxSkinScrollPanel::BeforeChangeSkinData() {
    TkxSkinControl::BeforeChangeSkinData();
    PanelData = nullptr;
    ButtonData = nullptr;
    FArrows.ButtonData = nullptr;
}

// Position and range were measured along the old axis and mean nothing on the new one, so they go
// back to zero. The arrows are only marked hidden, with no frame change, because RecreateWnd makes
// a new window whose frame is worked out again.
void TkxSkinScrollPanel::SetScrollType(TkxScrollType Value) {
    if (FArrows.ScrollType == Value) return;
    FArrows.ScrollType = Value;
    FArrows.SMax = FArrows.SPosition = FArrows.SOldPosition = 0;
    FArrows.MarkButtonsVisible(false);
    RecreateWnd();
}

// Stores Value unchecked and then has the arrows work out their range from it. An unchanged
// position returns early and leaves the range alone.
void TkxSkinScrollPanel::SetPosition(Integer Value) {
    if (FArrows.SPosition == Value) return;
    FArrows.SPosition = Value;
    GetScrollInfo();
}

// A positive Distance moves the children left: 10 becomes ScrollBy(-10, 0). A stretched background
// is fitted to the panel and must not travel with the children, so the whole panel is painted
// again in that case.
void TkxSkinScrollPanel::HScrollControls(Integer Distance) {
    ScrollBy(-Distance, 0);
    if (PanelData && PanelData->StretchEffect) Repaint();
}

void TkxSkinScrollPanel::VScrollControls(Integer Distance) {
    ScrollBy(0, -Distance);
    if (PanelData && PanelData->StretchEffect) Repaint();
}

// A false result from MarkButtonsVisible ends the call without a frame change. Inside a
// TkxSkinCoolBar the flag is still marked, but the frame is left as it is.
void TkxSkinScrollPanel::SetButtonsVisible(bool Value) {
    if (!FArrows.MarkButtonsVisible(Value)) return;
    if (Parent() && Parent()->ClassName() == "TkxSkinCoolBar") return;
    FArrows.FrameChanged();
}

// With AutoSize on, the size across the scroll axis comes from the visible children and the
// caller's value for it is overridden. In a horizontal panel whose children end at 24 and 31,
// AHeight becomes 31; AWidth stays as asked.
void TkxSkinScrollPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (FAutoSize) {
        Integer extent = 0;
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible()) continue;
            extent = std::max(extent, FArrows.ScrollType == stHorizontal ? c->Top() + c->Height()
                                                                         : c->Left() + c->Width());
        }
        // The conditional picks the parameter itself, so the assignment changes AHeight or AWidth.
        // With no visible child, or none reaching past zero, the requested size stands.
        if (extent > 0) (FArrows.ScrollType == stHorizontal ? AHeight : AWidth) = extent;
    }
    const Integer oldW = Width(), oldH = Height();
    TkxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Growth is taken from the sizes before and after the inherited call, so it reflects what was
    // really applied. Going from 150 to 180 wide gives 30; shrinking, or growing from zero, gives
    // 0. SizeOffset must be set before GetScrollInfo runs.
    FHSizeOffset = (Width() > oldW && oldW != 0) ? Width() - oldW : 0;
    FVSizeOffset = (Height() > oldH && oldH != 0) ? Height() - oldH : 0;
    FArrows.SizeOffset = FArrows.ScrollType == stHorizontal ? FHSizeOffset : FVSizeOffset;
    GetScrollInfo();
}

void TkxSkinScrollPanel::Loaded() {
    TkxSkinControl::Loaded();
    // SetAutoSize merely stores its flag, so a panel read from a form is fitted here, once its
    // children have been read too.
    if (FAutoSize) UpDateSize();
}

void TkxSkinScrollPanel::WndProc(TMessage& Message) {
    // The arrows see each message ahead of the message map and of the handlers below.
    FArrows.BeforeWndProc(Message);
    TkxSkinControl::WndProc(Message);
}

// Replaces the incoming rectangle with the whole scrolled content, so aligned children are laid
// out relative to the scroll position. With SPosition 40, SMax 300 and a client width of 150 it
// runs from -40 to 260. Content smaller than the client area uses the client size instead.
void TkxSkinScrollPanel::AdjustClientRect(TRect& Rect) {
    const Integer cw = ClientWidth(), ch = ClientHeight();
    if (FArrows.ScrollType == stHorizontal)
        Rect = Bounds(-FArrows.SPosition, 0, std::max(FArrows.SMax, cw), ch);
    else
        Rect = Bounds(0, -FArrows.SPosition, cw, std::max(FArrows.SMax, ch));
    TkxSkinControl::AdjustClientRect(Rect);
}

// True means the press may go on: the panel takes no focus, is being designed, already has the
// focus or has just got it. Focused is asked again after SetFocus because the change can be
// refused or moved elsewhere.
bool TkxSkinScrollPanel::TakeFocus() {
    if (!FCanFocused || Designing() || Focused()) return true;
    if (CanFocus()) SetFocus();
    return Focused();
}

void TkxSkinScrollPanel::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first and Key is a reference, so a key it sets to zero scrolls
    // nothing here. Left and Up both press arrow 0, Right and Down arrow 1, whichever way the
    // panel scrolls.
    TkxSkinControl::KeyDown(Key, Shift);
    if (!FCanFocused) return;
    if (Key == VK_LEFT || Key == VK_UP) ButtonClick(0);
    else if (Key == VK_RIGHT || Key == VK_DOWN) ButtonClick(1);
}

// ---- messages ----

void TkxSkinScrollPanel::WMNCHitTest(TMessage& Message) { FArrows.WMNCHitTest(Message); }
void TkxSkinScrollPanel::WMSetCursor(TMessage& Message) { FArrows.WMSetCursor(Message); }
void TkxSkinScrollPanel::WMNCMouseMove(TMessage& Message) { FArrows.WMNCMouseMove(Message); }

// A press on an arrow also takes the focus (when the panel takes it).
void TkxSkinScrollPanel::WMNCLButtonDown(TMessage& Message) {
    if (FArrows.WMNCLButtonDown(Message)) TakeFocus();
}

void TkxSkinScrollPanel::WMNCLButtonUp(TMessage& Message) { FArrows.WMNCLButtonUp(Message); }
void TkxSkinScrollPanel::WMMouseMove(TMessage& Message) { FArrows.WMMouseMove(Message); }

void TkxSkinScrollPanel::WMLButtonDown(TMessage& Message) {
    // When the focus is refused the press is dropped, and the inherited mouse handling does not
    // see it.
    if (!TakeFocus()) return;
    InheritedMessage<TkxSkinScrollPanel>(Message);
}

void TkxSkinScrollPanel::WMTimer(TMessage& Message) { FArrows.WMTimer(Message); }

void TkxSkinScrollPanel::WMMouseWheel(TMessage& Message) {
    if (Focused() && FCanFocused) {
        // The wheel distance is the signed high word of WParam; without the cast, -120 would read
        // as 65416 and scroll the wrong way. One message gives one arrow click however large the
        // distance.
        const auto delta = static_cast<SmallInt>(HIWORD(Message.WParam));
        ButtonClick(delta <= 0 ? 1 : 0);
        return;
    }
    InheritedMessage<TkxSkinScrollPanel>(Message);
}

void TkxSkinScrollPanel::CMWantSpecialKey(TMessage& Message) {
    InheritedMessage<TkxSkinScrollPanel>(Message);
    const auto key = static_cast<Word>(Message.WParam);
    // Claims the arrow keys so that dialog navigation leaves them to KeyDown. It is set after the
    // inherited call so that its answer cannot replace this one.
    if (FCanFocused && (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN)) Message.Result = 1;
}

void TkxSkinScrollPanel::WMNCCalcSize(TMessage& Message) {
    // The arrows measure with the records found here, so the lookup has to come before NCCalcSize.
    GetSkinData();
    FArrows.NCCalcSize(Message);
    InheritedMessage<TkxSkinScrollPanel>(Message);
}

void TkxSkinScrollPanel::WMNCPaint(TMessage& Message) {
    // A skin loaded anew frees the records the arrows looked up before; the
    // form may repaint this frame before the controls take the new skin.
    GetSkinData();
    FArrows.PaintArrows(nullptr);
    InheritedMessage<TkxSkinScrollPanel>(Message);
}

void TkxSkinScrollPanel::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinScrollPanel>(Message);
    FArrows.Size();
    if (FArrows.Buttons[0].Visible) FArrows.RepaintArrows();
}

void TkxSkinScrollPanel::WMDestroy(TMessage& Message) { FArrows.WMDestroy(Message); }

void TkxSkinScrollPanel::CMSENCPaint(TMessage& Message) { FArrows.SENCPaint(Message); }

void TkxSkinScrollPanel::CMBENCPaint(TMessage& Message) {
    // A false result means the arrows did not deal with the message, and it goes on to the
    // inherited handler.
    if (!FArrows.BENCPaint(Message)) InheritedMessage<TkxSkinScrollPanel>(Message);
}

// ---- painting ----

void TkxSkinScrollPanel::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->FillRect(ClientRect());
}

// The panel record's client part behind the children; its frame is not drawn.
void TkxSkinScrollPanel::Paint() {
    GetSkinData();
    TBitmap* picture = PanelData ? FSD.StoredPicture(PanelData->PictureIndex) : nullptr;
    // ClRect is relative to the record's own rectangle, so it is moved by that corner to get
    // picture coordinates: with SkinRect.Left 100 and ClRect.Left 4, the part starts at 104.
    const TRect part = PanelData ? PanelData->ClRect.Offset(PanelData->SkinRect.Left, PanelData->SkinRect.Top)
                                 : TRect{};
    if (!PanelData || IsRectEmpty(skinctrls::PartInside(picture, part))) {
        // No record, or one that names no picture: the built-in look.
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(ClientRect());
        return;
    }
    if (ClientWidth() <= 0 || ClientHeight() <= 0) return;
    skinctrls::DrawBackgroundPart(Canvas(), picture, part, Width(), Height(), PanelData->StretchEffect,
                                  PanelData->StretchType);
}

} // namespace kx
