// The tool bar, and what the speed buttons, the other skinned controls and
// the bevel do when they stand in one: the centring and the bar's images.
#include "controls/SkinCtrlsToolBar.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"

namespace kx {

// ---- what the controls in a bar ask ----

namespace skinctrls {
// ATop is written only when the result is true; on false the caller's value stands. A control
// without a parent gets false too, since the cast of a null pointer yields null.
bool CentreInToolBar(const TControl* Control, Integer AHeight, Integer& ATop, bool OnlyWhenAdjusting) {
    auto* bar = dynamic_cast<TkxSkinToolBar*>(Control->Parent());
    if (!bar || (OnlyWhenAdjusting && !bar->AdjustControls())) return false;
    const TRect r = bar->GetSkinClientRect();
    // Each half is rounded down on its own before the sum: a client area from 2 to 27 and a
    // control 20 high give 25 / 2 + 2 - 20 / 2 = 12 + 2 - 10 = 4.
    ATop = RectHeight(r) / 2 + r.Top - AHeight / 2;
    return true;
}

bool InToolBar(const TControl* Control) { return dynamic_cast<TkxSkinToolBar*>(Control->Parent()) != nullptr; }
} // namespace skinctrls

// Without a glyph, a speed button on a tool bar shows the bar's image: the
// disabled list (in its own, enabled look) while disabled, the hot list
// while hot or pressed, else the plain list.
bool TkxSkinSpeedButton::DrawBarImage(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, const String& Caption) {
    // False means that nothing was drawn and the caller still has the content to paint. A glyph of
    // the button's own wins over the bar's lists.
    auto* bar = dynamic_cast<TkxSkinToolBar*>(Parent());
    if (!bar || !FGlyph->Empty()) return false;
    TCustomImageList* list = bar->Images();
    bool enabled = Enabled();
    // A disabled button on a bar without a disabled list falls through to the hot test and keeps
    // enabled false, so the list it ends up with is drawn in the disabled look.
    if (!enabled && bar->DisabledImages()) {
        list = bar->DisabledImages();
        enabled = true;
    } else if ((AMouseIn || ADown) && bar->HotImages()) {
        list = bar->HotImages();
    }
    // The plain list may be missing while the hot one is set: such a button has an image only
    // while hot or pressed.
    if (!list) return false;
    DrawImageAndText(C, R, FMargin, FSpacing, FLayout, Caption, FImageIndex, list, false, enabled, FDrawColorMarker,
                     FColorMarkerValue);
    return true;
}

// The first two bar records have a single button record, whatever the flags. TrackButtonMode
// counts only together with MenuButton: "bigtoolpanel" with both gives "bigtoolmenutrackbutton",
// with TrackButtonMode alone "bigtoolbutton". Any bar name not listed gets the "toolbutton"
// family.
String ToolButtonRecordName(const String& BarRecord, bool MenuButton, bool TrackButtonMode) {
    if (BarRecord == "resizetoolpanel") return "resizetoolbutton";
    if (BarRecord == "panel") return "resizebutton";
    if (BarRecord == "bigtoolpanel")
        return !MenuButton ? "bigtoolbutton" : TrackButtonMode ? "bigtoolmenutrackbutton" : "bigtoolmenubutton";
    return !MenuButton ? "toolbutton" : TrackButtonMode ? "toolmenutrackbutton" : "toolmenubutton";
}

// ---- TkxSkinToolBar ----

KX_PUBLISHED(TkxSkinToolBar,
             Prop("AdjustControls", &TkxSkinToolBar::AdjustControls, &TkxSkinToolBar::SetAdjustControls),
             Prop("CanScroll", &TkxSkinToolBar::CanScroll, &TkxSkinToolBar::SetCanScroll),
             Prop("HotScroll", &TkxSkinToolBar::HotScroll, &TkxSkinToolBar::SetHotScroll),
             Prop("ScrollOffset", &TkxSkinToolBar::ScrollOffset, &TkxSkinToolBar::SetScrollOffset),
             Prop("ScrollTimerInterval", &TkxSkinToolBar::ScrollTimerInterval,
                  &TkxSkinToolBar::SetScrollTimerInterval),
             Prop("WidthWithCaptions", &TkxSkinToolBar::WidthWithCaptions, &TkxSkinToolBar::SetWidthWithCaptions),
             Prop("WidthWithoutCaptions", &TkxSkinToolBar::WidthWithoutCaptions,
                  &TkxSkinToolBar::SetWidthWithoutCaptions),
             Prop("AutoShowHideCaptions", &TkxSkinToolBar::AutoShowHideCaptions,
                  &TkxSkinToolBar::SetAutoShowHideCaptions),
             Prop("ShowCaptions", &TkxSkinToolBar::ShowCaptions, &TkxSkinToolBar::SetShowCaptions),
             Prop("Flat", &TkxSkinToolBar::Flat, &TkxSkinToolBar::SetFlat),
             Prop("Images", &TkxSkinToolBar::Images, &TkxSkinToolBar::SetImages),
             Prop("HotImages", &TkxSkinToolBar::HotImages, &TkxSkinToolBar::SetHotImages),
             Prop("DisabledImages", &TkxSkinToolBar::DisabledImages, &TkxSkinToolBar::SetDisabledImages));

KX_REGISTER_CLASSES(TkxSkinToolBar)

KX_BEGIN_MESSAGE_MAP(TkxSkinToolBar)
KX_MESSAGE(WM_WINDOWPOSCHANGING, WMWindowPosChanging)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_SETCURSOR, WMSetCursor)
KX_MESSAGE(WM_NCMOUSEMOVE, WMNCMouseMove)
KX_MESSAGE(WM_NCLBUTTONDOWN, WMNCLButtonDown)
KX_MESSAGE(WM_NCLBUTTONDBLCLK, WMNCLButtonDown)
KX_MESSAGE(WM_NCLBUTTONUP, WMNCLButtonUp)
KX_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_DESTROY, WMDestroy)
KX_END_MESSAGE_MAP

TkxSkinToolBar::TkxSkinToolBar(TComponent* AOwner) : TkxSkinPanel(AOwner) {
    SetForcebackGround(false);
    FSD.Name = "toolpanel";
    FDefaultHeight = 0;
    SetBorderStyle(bvNone);
    // Active reads FCanScroll at each call, so switching scrolling needs no new binding. The three
    // callbacks after it have no default, and calling an empty std::function throws, so they must
    // be bound before the arrows get any work.
    FArrows.Active = [this] { return FCanScroll; };
    FArrows.ScrollControls = [this](Integer D) { HScrollControls(D); };
    FArrows.SetButtonsVisible = [this](bool Value) { SetButtonsVisible(Value); };
    FArrows.Inherited = [this](TMessage& M) { InheritedMessage<TkxSkinToolBar>(M); };
    SetBounds(Left(), Top(), Width(), 25);
}

// The window goes while the arrows and the image links still exist: messages sent during its
// destruction are still dispatched to this class and reach FArrows.
TkxSkinToolBar::~TkxSkinToolBar() { DestroyHandle(); }

template <class F>
void TkxSkinToolBar::ForEachSpeedButton(F&& Do) {
    // Direct children only; descendants of the speed button class match as well.
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TkxSkinSpeedButton*>(Controls(i))) Do(b);
}

void TkxSkinToolBar::GetSkinData() {
    TkxSkinPanel::GetSkinData();
    // FIndex is read after the inherited lookup. Without a skin record for the bar there is none
    // for the arrows either.
    ButtonData = FIndex != -1 ? FSD.Record<TkxDataSkinButtonControl>("resizebutton")
                              : nullptr;
    // The arrows keep pointers of their own, so each lookup must hand them over again.
    FArrows.ButtonData = ButtonData;
    FArrows.SkinData = FSD;
}

// The arrows' record goes with the skin that is about to change.
void TkxSkinToolBar::BeforeChangeSkinData() {
    TkxSkinPanel::BeforeChangeSkinData();
    // Both pointers to the record have to be cleared, the bar's and the arrows'; the next
    // GetSkinData sets them again.
    ButtonData = nullptr;
    FArrows.ButtonData = nullptr;
}

void TkxSkinToolBar::SetSkinData(TkxSkinData* Value) {
    TkxSkinPanel::SetSkinData(Value);
    // Only speed buttons and bevels take the bar's skin data; other children keep what they were
    // given.
    for (Integer i = 0; i < ControlCount(); ++i) {
        if (auto* b = dynamic_cast<TkxSkinSpeedButton*>(Controls(i))) b->SetSkinData(Value);
        else if (auto* v = dynamic_cast<TkxSkinBevel*>(Controls(i))) v->SetSkinData(Value);
    }
}

// Only the menu speed buttons publish TrackButtonMode: that is how they are
// told apart here, below the unit that defines them.
void TkxSkinToolBar::SetSkinDataName(const String& Value) {
    TkxSkinPanel::SetSkinDataName(Value);
    // The buttons follow the bar's record only when it is changed in the designer. At run time and
    // while loading they keep their own record names.
    if (!Designing() || ComponentState().Contains(csLoading)) return;
    ForEachSpeedButton([&](TkxSkinSpeedButton* b) {
        const bool menu = IsPublishedProp(b, "TrackButtonMode");
        // The property may be read only where it is published, hence the test of menu first.
        const bool track = menu && GetOrdProp(b, "TrackButtonMode") != 0;
        b->SetSkinDataName(ToolButtonRecordName(Value, menu, track));
    });
}

void TkxSkinToolBar::SetCanScroll(bool Value) {
    if (FCanScroll == Value) return;
    FCanScroll = Value;
    if (!Value) {
        // The children go back before the position is cleared, as the distance comes from it: at
        // position 40 the call is HScrollControls(-40), which moves them 40 pixels to the right.
        if (FArrows.SPosition > 0) HScrollControls(-FArrows.SPosition);
        FArrows.SMax = FArrows.SPosition = FArrows.SPage = FArrows.SOldPosition = 0;
        // FCanScroll is already false here, so a frame calculation caused by hiding the arrows
        // takes the inherited path in WMNCCalcSize.
        SetButtonsVisible(false);
    } else {
        GetScrollInfo();
    }
}

void TkxSkinToolBar::SetFlat(bool Value) {
    FFlat = Value;
    // There is no test for an unchanged value: setting the same one again brings buttons added
    // since into line.
    ForEachSpeedButton([&](TkxSkinSpeedButton* b) { b->SetFlat(Value); });
}

// One free notice serves every link to a list: the link letting go of one
// would drop it under another of the bar's links still holding that list.
void TkxSkinToolBar::SetList(skinctrls::TImageListLink& Link, TCustomImageList* Value) {
    TCustomImageList* old = Link.List();
    Link.SetList(Value);
    if (!old || old == Value) return;
    // The links are compared after the change, so the one just set no longer counts for the old
    // list. With one list as both Images and HotImages, clearing HotImages still finds it in
    // Images and asks for the notice again.
    if (old == Images() || old == HotImages() || old == DisabledImages() || old == CaptionImageList())
        old->FreeNotification(this);
}

void TkxSkinToolBar::RepaintSpeedButtons() {
    ForEachSpeedButton([](TkxSkinSpeedButton* b) { b->Repaint(); });
}

void TkxSkinToolBar::SetShowCaptions(bool Value) {
    if (FShowCaptions == Value) return;
    FShowCaptions = Value;
    if (FAutoShowHideCaptions) ForEachSpeedButton([&](TkxSkinSpeedButton* b) { b->SetShowCaption(Value); });
    // With either width left at 0 the bar keeps its present width.
    if (FWidthWithCaptions != 0 && FWidthWithoutCaptions != 0)
        SetWidth(Value ? FWidthWithCaptions : FWidthWithoutCaptions);
}

void TkxSkinToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinPanel::Notification(AComponent, Operation);
    // Every link is told, since the same list may stand in more than one of them.
    FImages.Notification(AComponent, Operation);
    FHotImages.Notification(AComponent, Operation);
    FDisabledImages.Notification(AComponent, Operation);
}

void TkxSkinToolBar::AdjustAllControls() {
    const TRect r = GetSkinClientRect();
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Skinned controls are passed over here, and an aligned control's place belongs to the
        // alignment.
        if (dynamic_cast<TkxSkinControl*>(c) || dynamic_cast<TkxGraphicSkinControl*>(c) || c->Align() != alNone)
            continue;
        const Integer top = r.Top + RectHeight(r) / 2 - c->Height() / 2;
        // This runs from a position message of the bar, so a control already in place is not moved
        // again.
        if (c->Top() != top) c->SetTop(top);
    }
}

void TkxSkinToolBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Read before the inherited call changes it; the growth below is measured from it.
    const Integer oldW = Width();
    TkxSkinPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FAdjustControls)
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            LayOutControl(c, c->Left(), c->Top(), c->Width(), c->Height());
        }
    if (FCanScroll) {
        // Only growth counts: from 200 to 260 gives 60, from 260 to 200 gives 0, and so does the
        // first width after 0.
        FHSizeOffset = (Width() > oldW && oldW != 0) ? Width() - oldW : 0;
        FArrows.SizeOffset = FHSizeOffset;
        GetScrollInfo();
    }
}

void TkxSkinToolBar::AdjustClientRect(TRect& Rect) {
    TkxSkinPanel::AdjustClientRect(Rect);
    // Without visible arrows the inherited rectangle stands.
    if (!FCanScroll || !CheckActivation()) return;
    const Integer cw = ClientWidth(), ch = ClientHeight();
    Integer top = 0, bottom = ch;
    // Unskinned or in the designer the area leaves one pixel at the top and bottom. A borderless
    // nine-part skin uses the full height, and any other skin the top and bottom of its client
    // rectangle.
    if (!Skinned() || Designing()) {
        top = 1;
        bottom = ch - 1;
    } else if (!(BorderStyle() == bvNone && ResizeMode == rmNinePart)) {
        top = NewClRect.Top;
        bottom = NewClRect.Bottom;
    }
    // Aligned children are laid out over the whole range, shifted by the position: SPosition 30,
    // SMax 400 and a client width of 200 give -30 to 370. A range narrower than the client area is
    // widened to it.
    Rect = TRect{-FArrows.SPosition, top, -FArrows.SPosition + std::max(FArrows.SMax, cw), bottom};
}

void TkxSkinToolBar::HScrollControls(Integer Distance) {
    // A positive Distance moves the children left. SPosition is not touched here; keeping it in
    // step is left to the callers.
    ScrollBy(-Distance, 0);
    Repaint();
}

void TkxSkinToolBar::SetButtonsVisible(bool Value) {
    // The frame is recalculated only when the visibility really changed.
    if (FArrows.MarkButtonsVisible(Value)) FArrows.FrameChanged();
}

// With arrows the three-part skin runs over the whole bar, without its ends.
void TkxSkinToolBar::CreateControlSkinImage(TBitmap* B) {
    if (CheckActivation() && ResizeMode == rmHorizontal && Picture) {
        // The right offset is counted from the skin rectangle's right edge: 100 wide with RTPt.X
        // at 90 gives 10.
        CreateHSkinImage3(LTPt.X, RectWidth(SkinRect) - RTPt.X, B, Picture, SkinRect, Width(), Height(),
                          StretchEffect);
        return;
    }
    TkxSkinPanel::CreateControlSkinImage(B);
}

void TkxSkinToolBar::WndProc(TMessage& Message) {
    // The arrows see the message first but cannot alter it, and it goes on to the inherited
    // handling in every case.
    FArrows.BeforeWndProc(Message);
    TkxSkinPanel::WndProc(Message);
}

// ---- messages ----

void TkxSkinToolBar::WMWindowPosChanging(TMessage& Message) {
    InheritedMessage<TkxSkinToolBar>(Message);
    if (FAdjustControls) AdjustAllControls();
}

// The arrows pass messages on through FArrows.Inherited themselves, so calling the inherited
// handler here as well would run it twice.
void TkxSkinToolBar::WMNCHitTest(TMessage& Message) { FArrows.WMNCHitTest(Message); }
void TkxSkinToolBar::WMSetCursor(TMessage& Message) { FArrows.WMSetCursor(Message); }
void TkxSkinToolBar::WMNCMouseMove(TMessage& Message) { FArrows.WMNCMouseMove(Message); }
// Double clicks arrive here too, so the second of two quick presses on an arrow counts as a press.
// The result is not needed, as nothing follows.
void TkxSkinToolBar::WMNCLButtonDown(TMessage& Message) { FArrows.WMNCLButtonDown(Message); }
void TkxSkinToolBar::WMNCLButtonUp(TMessage& Message) { FArrows.WMNCLButtonUp(Message); }
void TkxSkinToolBar::WMMouseMove(TMessage& Message) { FArrows.WMMouseMove(Message); }
void TkxSkinToolBar::WMTimer(TMessage& Message) { FArrows.WMTimer(Message); }

// The bar has no other non-client area: the default calculation never runs.
void TkxSkinToolBar::WMNCCalcSize(TMessage& Message) {
    if (!FCanScroll) {
        InheritedMessage<TkxSkinToolBar>(Message);
        return;
    }
    // Hands the arrows the current record before they work on the frame.
    GetSkinData();
    FArrows.NCCalcSize(Message);
}

void TkxSkinToolBar::WMNCPaint(TMessage& Message) {
    if (!FCanScroll || !CheckActivation()) {
        InheritedMessage<TkxSkinToolBar>(Message);
        return;
    }
    // A skin loaded anew frees the records the arrows looked up before; the
    // form may repaint this frame before the controls take the new skin.
    GetSkinData();
    // A null DC makes the arrows draw into the window's own DC.
    FArrows.PaintArrows(nullptr);
}

void TkxSkinToolBar::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinToolBar>(Message);
    if (!FCanScroll || !CheckActivation()) return;
    // The arrows take in the new size before they are repainted.
    FArrows.Size();
    FArrows.RepaintArrows();
}

void TkxSkinToolBar::WMDestroy(TMessage& Message) { FArrows.WMDestroy(Message); }

} // namespace kx
