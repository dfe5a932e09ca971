// What the push and speed buttons share.
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "menus/SkinMenus.h"
#include "bitmap/kxeffbmp.h"
#include "bitmap/kxeffbmpEffects.h"

namespace kx {

namespace {
// One list serves both button cores, so a property added here is published for the push and the
// speed button alike. C has to offer the getter and setter of each name under the same spelling.
template <class C>
std::vector<TPublishedDecl> buttonPublished() {
    return {Prop("CheckedMode", &C::CheckedMode, &C::SetCheckedMode),
            Prop("ImageList", &C::ImageList, &C::SetImageList),
            Prop("UseSkinSize", &C::UseSkinSize, &C::SetUseSkinSize),
            Prop("UseSkinFontColor", &C::UseSkinFontColor, &C::SetUseSkinFontColor),
            Prop("RepeatMode", &C::RepeatMode, &C::SetRepeatMode),
            Prop("RepeatInterval", &C::RepeatInterval, &C::SetRepeatInterval),
            Prop("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp),
            Prop("Down", &C::Down, &C::SetDown),
            Prop("Glyph", &C::Glyph, &C::SetGlyph),
            Prop("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs),
            Prop("Margin", &C::Margin, &C::SetMargin).Default(-1),
            Prop("Spacing", &C::Spacing, &C::SetSpacing).Default(1),
            Prop("Layout", &C::Layout, &C::SetLayout).Default(blGlyphLeft),
            Event("OnPaint", &C::OnPaint)};
}
using TPushCore = TkxSkinButtonCore<TkxSkinCustomControl>;
using TSpeedCore = TkxSkinButtonCore<TkxGraphicSkinCustomControl>;
// Keyed by the typeid of the instantiation, so each core gets its own table although both come
// from the same list.
const TPublishedRegistration kxPublishedPushCore(typeid(TPushCore), buttonPublished<TPushCore>());
const TPublishedRegistration kxPublishedSpeedCore(typeid(TSpeedCore), buttonPublished<TSpeedCore>());
} // namespace

template <class S>
const TMessageMap& TkxSkinButtonCore<S>::ClassMessageMap() {
    using TSelf = TkxSkinButtonCore;
    // Built once per instantiation, on the first call. It is chained to the map of S, so messages
    // not listed here are still found in the base's table.
    static const TMessageMap map(&S::ClassMessageMap(),
                                 {
                                     {CM_MOUSEENTER, &MessageThunk<&TSelf::CMMouseEnter>},
                                     {CM_MOUSELEAVE, &MessageThunk<&TSelf::CMMouseLeave>},
                                     {CM_TEXTCHANGED, &MessageThunk<&TSelf::CMTextChanged>},
                                     {WM_SETTEXT, &MessageThunk<&TSelf::WMSetText>},
                                     {CM_ENABLEDCHANGED, &MessageThunk<&TSelf::CMEnabledChanged>},
                                 });
    return map;
}

// FGlyph is created here and later emptied rather than dropped, so the other methods call it
// without a null test.
template <class S>
TkxSkinButtonCore<S>::TkxSkinButtonCore(TComponent* AOwner) : S(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // A three-part record gives the button its height; without a skin it
    // has the size it was asked for, as a button never skinned has.
    this->FTakesAskedSize = true;
}

template <class S>
TkxSkinButtonCore<S>::~TkxSkinButtonCore() {
    *FAlive = false;
    // The three timers call back into this object through a captured pointer, so they are ended
    // before the members go.
    StopMorph();
    StopRepeat();
    StopAnimate();
}

// ---- properties ----

template <class S>
void TkxSkinButtonCore<S>::SetCheckedMode(bool Value) {
    FCheckedMode = Value;
    // Checked mode is kept as group -1, and turning it on loses the former group. Group 3 becomes
    // -1 when it is set and 0, not 3, when it is cleared. Clearing it on a button that is not at
    // -1 leaves the group as it is.
    if (Value) FGroupIndex = -1;
    else if (FGroupIndex == -1) FGroupIndex = 0;
}

template <class S>
void TkxSkinButtonCore<S>::SetGlyph(TBitmap* Value) {
    // The picture is copied into the button's bitmap, so the caller keeps its own. Null empties
    // the bitmap, which lets DrawContent and ActionChange turn to an image list instead.
    if (Value) FGlyph->Assign(Value);
    else FGlyph->SetSize(0, 0);
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::SetNumGlyphs(TkxNumGlyphs Value) {
    // Out of range values are pulled in rather than refused: 0 gives 1 and 9 gives 4, the highest
    // picture number GetGlyphNum returns.
    FNumGlyphs = std::clamp<Integer>(Value, 1, 4);
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::SetMargin(Integer Value) {
    // Unlike NumGlyphs, a value out of range is ignored: -5 leaves the old margin, while -1 is
    // accepted.
    if (Value < -1 || Value == FMargin) return;
    FMargin = Value;
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::SetSpacing(Integer Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::SetLayout(TkxButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::SetSkinImagesMenu(TkxSkinImagesMenu* Value) {
    // The repaint callback captures this, which is valid only as long as FAlive holds true; that
    // is why the flag is handed over with it.
    skinctrls::LinkImagesMenu(this, FSkinImagesMenu, Value, FAlive, [this] { this->Repaint(); });
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::Notification(TComponent* AComponent, TOperation Operation) {
    S::Notification(AComponent, Operation);
    FImageList.Notification(AComponent, Operation);
    if (Operation != opRemove || !FSkinImagesMenu || AComponent != FSkinImagesMenu) return;
    // Sent for a menu freed and for one only taken out of its owner: either
    // way the button is done with it.
    skinctrls::UnlinkImagesMenu(this, FSkinImagesMenu, FAlive);
    // The button may show the menu's chosen item; a button being freed with
    // its form has nothing left to show.
    if (!this->ComponentState().Contains(csDestroying)) this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::ActionChange(TObject* Sender, bool CheckDefaults) {
    S::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || !FGlyph->Empty()) return;
    TCustomActionList* list = action->ActionList();
    if (!list || !list->Images()) return;
    if (action->ImageIndex() >= 0 && action->ImageIndex() < list->Images()->Count()) {
        // The action list's images may go before the button does: they are
        // linked as a list set by hand is.
        const bool sameList = FImageList.List() == list->Images();
        FImageIndex = action->ImageIndex();
        FImageList.SetList(list->Images());
        if (sameList) this->Repaint();
    }
}

// ---- clicks and groups ----

template <class S>
void TkxSkinButtonCore<S>::ButtonClick() {
    // The platform links an action's handler by leaving OnClick empty, so an
    // assigned OnClick is one that differs from it and runs instead.
    if (this->OnClick) this->OnClick(this);
    else if (this->ActionLink() && this->Action() && !this->Designing()) this->ActionLink()->Execute(this);
}

template <class S>
void TkxSkinButtonCore<S>::SetDown(bool Value) {
    FDown = Value;
    if (MorphEnabled()) {
        // The factor goes to its hot end in both directions. A pressed button is then painted in
        // its down look without blending, and a released one fades from the hot look, to idle if
        // it is neither hovered nor focused.
        FMorphKf = 1;
        if (Value) StopMorph();
        else StartMorph();
    }
    PressStateChanged();
    this->Repaint();
    // A group stays exclusive with AllowAllUp too: AllowAllUp only lets the
    // pressed one come up by itself.
    TWinControl* parent = this->Parent();
    // Checked buttons have group -1 and are passed over here, so several of them can be down
    // together.
    if (FGroupIndex > 0 && FDown && parent) {
        for (Integer i = 0; i < parent->ControlCount(); ++i) {
            // The cast matches the same core only, so a push button does not raise a speed button
            // of the same group number. The recursion ends after one level: the sibling is called
            // with false, its FDown is cleared first, and its own loop is then skipped.
            auto* b = dynamic_cast<TkxSkinButtonCore*>(parent->Controls(i));
            if (b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) b->SetDown(false);
        }
    }
}

// Puts the button back to idle at once. It bypasses SetDown, so no fade from the hot look starts,
// PressStateChanged is not called and the group is left alone.
template <class S>
void TkxSkinButtonCore<S>::RefreshButton() {
    FMouseIn = false;
    FDown = false;
    if (MorphEnabled()) FMorphKf = 0;
    if (EffectsEnabled()) StopAnimate();
    this->Repaint();
}

// ---- press, drag, release and repeat ----
//
// The left button's contract, for every pressable button. "Over" is the
// pointer inside the button; grouped is a GroupIndex other than 0 outside
// CheckedMode, checked is CheckedMode (group -1); "clicks" is ButtonClick. Rows are what happens,
// columns the kind of button:
//
//   event            ungrouped             repeating ungrouped       grouped                 checked
//   press, up        down, hot             down, hot; repeat starts  down, clicks; the rest  down, clicks
//                                          (500 ms, then Interval)   of its group go up
//   press, down      -                     -                         remembered for          -
//                                                                    AllowAllUp
//   drag out (held)  unpressed look        unpressed; repeat stops   stays pressed           stays pressed
//   drag back in     pressed look          pressed; repeat restarts  -                       -
//   repeat tick      -                     clicks                    -                       -
//   release over     up, clicks            up, repeat stops, clicks  up and clicks only      nothing after the
//                                                                    with AllowAllUp, when   press that set it,
//                                                                    pressed while down      else up, clicks
//   release outside  up, idle, no click    up, repeat stops,         stays down              as over
//                                          no click
//
// The unpressed look of a held button dragged out is its hot look when it
// has the focus, else the idle one. A click handler may free or hide the
// button: after a click the release touches nothing of it unless it is
// still there and visible.

template <class S>
void TkxSkinButtonCore<S>::Press() {
    // GetSkinData would go on putting the frames of a running strip in place of the hot or idle
    // rectangle while the button is held.
    if (AnimateTimer) StopAnimate();
    FMouseDown = true;
    // Checked mode counts as grouped here because its group is -1.
    const bool grouped = FGroupIndex != 0;
    if (FDown) {
        // With group 2 and AllowAllUp, the first press puts the button down and its release leaves
        // it there. The second press arrives here and sets the flag, and that release raises the
        // button.
        if (grouped) FAllowAllUpCheck = true;
        return;
    }
    // Set before SetDown, whose repaint hands FMouseIn to the content.
    FMouseIn = true;
    SetDown(true);
    if (FCheckedMode) {
        // Set before the click so that the release of this same press does nothing. The next press
        // finds FDown set and returns early, the flag stays clear, and its release raises the
        // button and clicks.
        FStopMouseUp = true;
        ButtonClick();
    } else if (FRepeatMode && !grouped) {
        // The press itself does not click. Released before the first tick, the button still gives
        // one click, from Release.
        StartRepeat();
    } else if (grouped) {
        ButtonClick();
    }
    FAllowAllUpCheck = false;
}

template <class S>
void TkxSkinButtonCore<S>::Drag(Integer X, Integer Y) {
    // Only a button that is down follows the pointer here; plain hovering comes through the
    // platform's own enter and leave messages.
    if (!FDown) return;
    const bool outside = X < 0 || Y < 0 || X > this->Width() || Y > this->Height();
    // FMouseIn holds the side the pointer was last known on, so once the handler has updated it,
    // further moves on the same side send nothing. LParam is 0 because the handlers ignore other
    // values.
    if (outside && FMouseIn) this->Perform(CM_MOUSELEAVE, 0, 0);
    else if (!outside && !FMouseIn) this->Perform(CM_MOUSEENTER, 0, 0);
}

template <class S>
bool TkxSkinButtonCore<S>::Release(Integer X, Integer Y) {
    // A local share of the flag outlives the button: if the click frees it, the destructor has
    // written false and the last line can still read it.
    const std::shared_ptr<bool> alive = FAlive;
    FMouseDown = false;
    const bool over = X >= 0 && Y >= 0 && X < this->Width() && Y < this->Height();
    if (FCheckedMode) {
        // Where the pointer is plays no part for a checked button, so a release outside acts like
        // one over it.
        if (FStopMouseUp) {
            FStopMouseUp = false;
        } else {
            SetDown(false);
            ButtonClick();
        }
    } else if (FGroupIndex == 0) {
        // Read before SetDown clears it. A button that RefreshButton raised while it was held gets
        // no click.
        const bool wasDown = FDown;
        if (over) {
            SetDown(false);
            // The repeat ends before the click, as the handler may free the button and nothing may
            // follow it here but the alive test.
            StopRepeat();
            if (wasDown) ButtonClick();
        } else {
            // FDown is cleared directly because SetDown would set the morph factor to 1 and fade
            // from a hot look the pointer has already left. The notice and the repaint are
            // therefore made by hand.
            FDown = false;
            StopRepeat();
            PressStateChanged();
            this->Repaint();
        }
    } else if (FDown && FAllowAllUp && FAllowAllUpCheck && over) {
        SetDown(false);
        ButtonClick();
    }
    // The order matters: Visible is asked only when the object still exists. False tells MouseUp
    // to leave the button alone.
    return *alive && this->Visible();
}

template <class S>
void TkxSkinButtonCore<S>::StartRepeat() {
    // Every start begins with the long first delay again, also the one after a drag back in.
    StopRepeat();
    FRepeating = false;
    RepeatTimer = skinctrls::NewTimer(skinctrls::kRepeatDelay, [this] { RepeatTick(); });
}

template <class S>
void TkxSkinButtonCore<S>::StopRepeat() {
    // Called for ungrouped buttons without repeat as well, where no timer exists.
    if (!RepeatTimer) return;
    RepeatTimer->SetEnabled(false);
    RepeatTimer.reset();
}

template <class S>
void TkxSkinButtonCore<S>::RepeatTick() {
    // The click comes last: its handler may free the button, and nothing of it is used afterwards.
    if (skinctrls::RepeatTickClicks(RepeatTimer.get(), FRepeating, FRepeatInterval)) ButtonClick();
}

template <class S>
void TkxSkinButtonCore<S>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    S::MouseDown(Button, Shift, X, Y);
    // The base has already handled the press here, so what it does to focus or capture is settled
    // before a click can run.
    if (Button == mbLeft) Press();
}

template <class S>
void TkxSkinButtonCore<S>::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    S::MouseMove(Shift, X, Y);
    Drag(X, Y);
}

template <class S>
void TkxSkinButtonCore<S>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft) {
        // In reverse order to MouseDown: the button's own release runs first, and the base sees
        // the event only if the button outlived the click and is visible.
        if (!Release(X, Y)) return;
        // The click may have destroyed the window: the platform's handling
        // then has nothing to work on.
        if constexpr (kWindowed) {
            if (!this->HandleAllocated()) return;
        }
    }
    S::MouseUp(Button, Shift, X, Y);
}

// ---- the pointer's coming and going ----

template <class S>
void TkxSkinButtonCore<S>::CMMouseEnter(TMessage& Message) {
    this->template InheritedMessage<TkxSkinButtonCore>(Message);
    // Messages with another LParam than 0 do not count as the pointer's own crossing.
    if (Message.LParam != 0 || this->Designing() || !HoverEnabled()) return;
    // Asked before FMouseIn changes, while CMMouseLeave asks after it. Keep both orders, as the
    // answer may depend on the state.
    const bool reacts = Reacts();
    FMouseIn = true;
    if (reacts) {
        if (FDown) {
            // A held button that is entered again shows its full look at once, without a fade.
            if (MorphEnabled()) FMorphKf = 1;
            this->Repaint();
        } else {
            // The strip is started before the redraw, so the first paint already finds frame 1.
            if (CanAnimate()) StartAnimate(true);
            ReDrawControl();
        }
    }
    // The pointer came back to a held repeating button. This stands outside the test of Reacts, so
    // the repeat resumes even when the look does not change.
    if (FDown && FRepeatMode && FGroupIndex == 0) StartRepeat();
}

template <class S>
void TkxSkinButtonCore<S>::CMMouseLeave(TMessage& Message) {
    this->template InheritedMessage<TkxSkinButtonCore>(Message);
    if (Message.LParam != 0 || this->Designing() || !HoverEnabled()) return;
    // A button that keeps its hot look leaves FMouseIn set, and the redraw below then aims at hot
    // rather than idle.
    if (!KeepsHotOnLeave()) FMouseIn = false;
    if (Reacts()) {
        if (CanAnimate()) StartAnimate(false);
        ReDrawControl();
    }
    if (FDown && FRepeatMode && FGroupIndex == 0 && RepeatTimer) StopRepeat();
}

template <class S>
void TkxSkinButtonCore<S>::CMEnabledChanged(TMessage& Message) {
    this->template InheritedMessage<TkxSkinButtonCore>(Message);
    if (MorphEnabled()) {
        // Without this a fade under way would run on after the change and blend again once the
        // button is enabled.
        StopMorph();
        FMorphKf = 0;
    }
    // A button enabled under a resting pointer stays unhovered until the next enter message or
    // press.
    FMouseIn = false;
    this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::CMTextChanged(TMessage& Message) {
    // Cleared before the inherited handling, so whatever asks for the caption during it reads the
    // new text.
    FShownCaptionKnown = false;
    this->template InheritedMessage<TkxSkinButtonCore>(Message);
    // Brings FIndex up to date for the test below.
    GetSkinData();
    if (this->FIndex != -1 || this->Designing() || this->FDrawDefault) this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::WMSetText(TMessage& Message) {
    // WM_SETTEXT can be sent straight to the window, so the kept caption is dropped here too.
    FShownCaptionKnown = false;
    this->template InheritedMessage<TkxSkinButtonCore>(Message);
}

// The result refers to a member that the next call may overwrite; copy it to keep it longer.
template <class S>
const String& TkxSkinButtonCore<S>::ShownCaption() {
    if constexpr (kWindowed) {
        // Kept only while the window runs its class's own procedure: one put
        // in front of it may answer for the text or change it unseen.
        // Without a window the text is the control's own and may change
        // without a message: it is read each time.
        HWND h = this->HandleAllocated() ? this->WindowHandle() : nullptr;
        // The window's procedure is compared with the one its class was registered with. The cast
        // is needed because the class call returns an unsigned value and the window call a signed
        // one.
        const bool own =
            h && GetWindowLongPtr(h, GWLP_WNDPROC) == static_cast<LONG_PTR>(GetClassLongPtr(h, GCLP_WNDPROC));
        // The handle is compared too, since a recreated window is a different one whose text must
        // be read afresh.
        if (!own || !FShownCaptionKnown || h != FShownCaptionWindow) {
            FShownCaption = this->Caption();
            // With a foreign procedure in front this stays false, so the next call reads the text
            // again.
            FShownCaptionKnown = own;
            FShownCaptionWindow = h;
        }
    } else {
        FShownCaption = this->Caption();
    }
    return FShownCaption;
}

// ---- morph ----

template <class S>
bool TkxSkinButtonCore<S>::EffectsEnabled() const {
    // The tests run from left to right, so a button without skin data stops before FSD is used.
    return HasEffects() && this->FSD && !this->FSD->Empty && this->FSD->EnableSkinEffects();
}

template <class S>
void TkxSkinButtonCore<S>::ReDrawControl() {
    // A fade is worth starting only over a skin record and an opaque button; DoMorph then repaints
    // at each tick. Otherwise the new state is painted in one step.
    if (MorphEnabled() && this->FIndex != -1 && Opaque()) StartMorph();
    else this->Repaint();
}

template <class S>
void TkxSkinButtonCore<S>::StartMorph() {
    // A running timer is kept and so is its factor. If the pointer leaves at 0.4 the fade turns
    // round from 0.4 instead of jumping, because DoMorph reads the direction anew at each tick.
    if (!MorphTimer) MorphTimer = skinctrls::NewTimer(skinctrls::kMorphInterval, [this] { DoMorph(); });
}

template <class S>
void TkxSkinButtonCore<S>::StopMorph() {
    MorphTimer.reset();
}

template <class S>
void TkxSkinButtonCore<S>::DoMorph() {
    const bool focused = IsFocused();
    const bool hot = FMouseIn || focused;
    // FStopAnimate works once: a focused button skips the fade and goes straight to the hot look.
    if (FStopAnimate && focused && MorphEnabled()) {
        FStopAnimate = false;
        FMorphKf = 1;
        StopMorph();
        this->Repaint();
        return;
    }
    // With nothing to blend the factor settles at the end that fits the state, so a later paint
    // does not find it halfway.
    if (this->FIndex == -1 || !MorphEnabled()) {
        FMorphKf = hot ? 1 : 0;
        StopMorph();
        return;
    }
    // Step moves the factor toward hot or idle, and false ends the timer. The repaint follows in
    // either case, so the last value reaches the screen too.
    if (!FMorphKf.Step(hot)) StopMorph();
    this->Repaint();
}

// ---- frame animation ----

template <class S>
bool TkxSkinButtonCore<S>::CanAnimate() const {
    // A positive FrameCount also guards the divisions in FrameRect.
    return EffectsEnabled() && this->FIndex != -1 && !IsNullRect(AnimateSkinRect) && FrameCount > 0;
}

template <class S>
void TkxSkinButtonCore<S>::StartAnimate(bool Forward) {
    // Must come first, as it sets CurrentFrame to 0 and would wipe the starting frame.
    StopAnimate();
    AnimateInc = Forward;
    CurrentFrame = Forward ? 1 : FrameCount;
    AnimateTimer = skinctrls::NewTimer(static_cast<Cardinal>(std::max<Integer>(AnimateInterval, 1)),
                                       [this] { AnimateTick(); });
}

template <class S>
void TkxSkinButtonCore<S>::StopAnimate() {
    // Frame 0 stands for no strip; GetSkinData then leaves the rectangles as the record gives
    // them.
    CurrentFrame = 0;
    AnimateTimer.reset();
}

template <class S>
void TkxSkinButtonCore<S>::AnimateTick() {
    // With 3 frames the way in shows 1, 2, 3 and stops at 4; the way out shows 3, 2, 1 and stops
    // at 0. Neither 4 nor 0 is a frame, so the paint asked for at the end shows the plain look.
    if (AnimateInc) {
        if (CurrentFrame <= FrameCount) {
            ++CurrentFrame;
            this->Repaint();
        }
        if (CurrentFrame > FrameCount) StopAnimate();
    } else {
        if (CurrentFrame >= 0) {
            --CurrentFrame;
            this->Repaint();
        }
        if (CurrentFrame <= 0) StopAnimate();
    }
}

// Frame N of the strip: side by side when the strip is wider than the skin
// rectangle, else one under the other.
template <class S>
TRect TkxSkinButtonCore<S>::FrameRect(Integer N) const {
    const TRect& A = AnimateSkinRect;
    // N counts from 1. A strip 120 wide with 4 frames over a skin rectangle 30 wide has steps of
    // 30, and frame 2 runs from 30 to 60. A strip 30 wide and 80 high takes the other way: steps
    // of 20, with frame 3 from 40 to 60.
    if (RectWidth(A) > RectWidth(this->SkinRect)) {
        const Integer step = RectWidth(A) / FrameCount;
        return Rect(A.Left + step * (N - 1), A.Top, A.Left + step * N, A.Bottom);
    }
    const Integer step = RectHeight(A) / FrameCount;
    return Rect(A.Left, A.Top + step * (N - 1), A.Right, A.Top + step * N);
}

// ---- skin ----

template <class S>
void TkxSkinButtonCore<S>::GetSkinData() {
    S::GetSkinData();
    if (this->FIndex == -1) {
        // With these cleared, no animation can start from the rectangles of the former record.
        Morphing = false;
        ActiveSkinRect = TRect{};
        AnimateSkinRect = TRect{};
        return;
    }
    auto* r = this->template SkinRecord<TkxDataSkinButtonControl>();
    if (!r) return;
    // Copies the whole look part of the record over the button's own. The fallbacks and frames
    // written below are thus replaced at each call and do not reach the record.
    static_cast<TkxButtonLook&>(*this) = *r;
    if (RectWidth(ActiveSkinRect) <= 0 || RectHeight(ActiveSkinRect) <= 0) ActiveSkinRect = this->SkinRect;
    // Has to follow the line above: a record with neither rectangle ends up with SkinRect for both
    // looks. The menu markers below rely on their order in the same way.
    if (RectWidth(DownSkinRect) <= 0 || RectHeight(DownSkinRect) <= 0) DownSkinRect = ActiveSkinRect;
    if (IsNullRect(MenuMarkerActiveRect)) MenuMarkerActiveRect = MenuMarkerRect;
    if (IsNullRect(MenuMarkerDownRect)) MenuMarkerDownRect = MenuMarkerActiveRect;
    if (IsNullRect(MenuMarkerFlatRect)) MenuMarkerFlatRect = MenuMarkerRect;
    // A record that gives both states one colour would show no difference when disabled.
    if (DisabledFontColor == FontColor) DisabledFontColor = clGray;
    // A running strip shows its frame instead of the look it leads to.
    if (AnimateTimer && EffectsEnabled() && FrameCount > 0 && CurrentFrame > 0 && CurrentFrame <= FrameCount) {
        // The way in replaces the hot rectangle and the way out the idle one, since those are the
        // looks painted while the pointer is inside or gone.
        if (AnimateInc) ActiveSkinRect = FrameRect(CurrentFrame);
        else this->SkinRect = FrameRect(CurrentFrame);
    }
}

template <class S>
void TkxSkinButtonCore<S>::CalcSize(Integer& W, Integer& H) {
    if (FUseSkinSize || this->ResizeMode == rmNinePart) {
        S::CalcSize(W, H);
        return;
    }
    // A freely sized button: only the client rectangle follows the size.
    const TRect& cl = this->ClRect;
    // The distance to the right and bottom edge is kept. With a skin rectangle 100 wide and a
    // client rectangle from 5 to 95, a width of 160 gives 5 to 155.
    this->NewClRect = Rect(cl.Left, cl.Top, cl.Right + W - RectWidth(this->SkinRect),
                           cl.Bottom + H - RectHeight(this->SkinRect));
}

template <class S>
void TkxSkinButtonCore<S>::ChangeSkinData() {
    // Both timers end before the base changes the skin, so no tick works with the old record's
    // rectangles in between.
    StopMorph();
    StopAnimate();
    FMorphKf = 0;
    S::ChangeSkinData();
    // A button that is hot when the skin changes starts at the full hot look instead of fading in
    // again.
    if (MorphEnabled() && this->FIndex != -1 && (IsFocused() || FMouseIn)) FMorphKf = 1;
}

// ---- painting ----

template <class S>
Integer TkxSkinButtonCore<S>::GetGlyphNum(bool ADown, bool AMouseIn) const {
    // The pictures are 1 normal, 2 disabled, 3 pressed and 4 hot, and a state without a picture of
    // its own falls through. With 3 pictures a hovered, enabled button gets 1; with 1 picture
    // every state gets 1.
    if (ADown && AMouseIn && FNumGlyphs > 2) return 3;
    if (AMouseIn && FNumGlyphs > 3) return 4;
    if (!this->Enabled() && FNumGlyphs >= 2) return 2;
    return 1;
}

template <class S>
void TkxSkinButtonCore<S>::SetButtonFont(TCanvas* C, bool ADown, bool AMouseIn, bool Skinned) {
    if (!Skinned) {
        ApplyBuiltInFont(C, this->FDefaultFont.get(), this->FSD, this->Enabled());
        return;
    }
    ApplySkinFont(C->Font(), ADown, AMouseIn);
}

template <class S>
void TkxSkinButtonCore<S>::ApplySkinFont(TFont* f, bool ADown, bool AMouseIn) {
    if (this->FUseSkinFont) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(this->FDefaultFont.get());
    }
    ApplyCharSet(f, this->FSD, this->FDefaultFont.get());
    // UseSkinFontColor matters for the enabled states only: a disabled button takes the record's
    // disabled colour even when the flag is off.
    if (this->Enabled() && !FUseSkinFontColor) f->SetColor(this->FDefaultFont->Color());
    else if (!this->Enabled()) f->SetColor(DisabledFontColor);
    else if (ADown && AMouseIn) f->SetColor(DownFontColor);
    else if (AMouseIn) f->SetColor(ActiveFontColor);
    else f->SetColor(FontColor);
}

template <class S>
void TkxSkinButtonCore<S>::DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn,
                                       const TContentGlow* Glow) {
    C->Brush()->SetStyle(bsClear);
    const bool enabled = this->Enabled();
    static const String kNoCaption;
    const String& caption = CaptionShown() ? ShownCaption() : kNoCaption;
    auto image = [&](const String& Text, Integer Index, TCustomImageList* List) {
        if (Glow)
            DrawImageAndTextGlow(C, R, FMargin, FSpacing, FLayout, Text, Index, List, false, enabled, FDrawColorMarker,
                                 FColorMarkerValue, Glow->Color, Glow->Size);
        else
            DrawImageAndText(C, R, FMargin, FSpacing, FLayout, Text, Index, List, false, enabled, FDrawColorMarker,
                             FColorMarkerValue);
    };
    if (TkxImagesMenuItem* item = skinctrls::ShownMenuItem(FSkinImagesMenu, FUseImagesMenuImage)) {
        // A hidden caption hides the item's too.
        const String shown = !CaptionShown() ? String() : FUseImagesMenuCaption ? item->Caption() : caption;
        image(shown, item->ImageIndex(), FSkinImagesMenu->Images());
    } else if (DrawBarImage(C, R, ADown, AMouseIn, caption)) {
    } else if ((!GlyphHidesImageList() || FGlyph->Empty()) && FImageList.HasImage(FImageIndex)) {
        image(caption, FImageIndex, FImageList.List());
    } else if (Glow) {
        DrawGlyphAndTextGlow(C, R, FMargin, FSpacing, FLayout, caption, FGlyph.get(), FNumGlyphs,
                             GetGlyphNum(ADown, AMouseIn), false, FDrawColorMarker, FColorMarkerValue, Glow->Color,
                             Glow->Size);
    } else {
        DrawGlyphAndText(C, R, FMargin, FSpacing, FLayout, caption, FGlyph.get(), FNumGlyphs,
                         GetGlyphNum(ADown, AMouseIn), false, FDrawColorMarker, FColorMarkerValue);
    }
}

template <class S>
void TkxSkinButtonCore<S>::PaintContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn) {
    // A handler that clears this takes over the content; without a handler it stays true.
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, R, ADown, AMouseIn, drawDefault);
    if (drawDefault) DrawContent(C, R, ADown, AMouseIn);
}

// R is the part of the skin picture for the wanted look, and B must already have its final size.
// The face is put down first and the content over it. ButtonImageCovers follows the same cases, so
// change the two together.
template <class S>
void TkxSkinButtonCore<S>::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    TCanvas* C = B->Canvas();
    TBitmap* picture = this->Picture;
    const TkxResizeMode mode = this->ResizeMode;
    const bool parentInstead = !ADown && !AMouseIn && IdleShowsParent();
    if (parentInstead) {
        GetParentImage(this, C);
    } else if (FUseSkinSize || mode == rmNinePart) {
        this->CreateSkinControlImage(B, picture, R);
    } else if (mode == rmCopy && picture) {
        // Source and target may differ in size, and the copy then stretches the picture to the
        // whole image.
        C->CopyRect(Rect(0, 0, B->Width(), B->Height()), picture->Canvas(), R);
    } else if (IsThreePart(mode) && picture) {
        CreateStretchImage(B, picture, R, this->ClRect, true);
    }
    DrawButtonContent(C, B->Width(), B->Height(), R, ADown, AMouseIn);
}

template <class S>
void TkxSkinButtonCore<S>::DrawButtonContent(TCanvas* C, Integer W, Integer H, const TRect& R, bool ADown,
                                             bool AMouseIn) {
    TRect content = this->NewClRect;
    if (!FUseSkinSize && this->ResizeMode != rmNinePart) {
        // The record stretched over the button: its client rectangle grows with it.
        const TRect& cl = this->ClRect;
        // Measured against R, the rectangle of the look being drawn, which may differ in size from
        // SkinRect.
        content = Rect(cl.Left, cl.Top, cl.Right + W - RectWidth(R), cl.Bottom + H - RectHeight(R));
    }
    // Set before the focus frame and the handler, so OnPaint finds the state's font on the canvas.
    SetButtonFont(C, ADown, AMouseIn, true);
    DrawFocusFrame(C, content);
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, this->NewClRect, ADown, AMouseIn, drawDefault);
    if (drawDefault) DrawContent(C, content, ADown, AMouseIn);
}

template <class S>
void TkxSkinButtonCore<S>::CreateControlDefaultImage(TBitmap* B) {
    S::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    SetButtonFont(C, FDown, FMouseIn, false);
    const TRect R = Rect(0, 0, this->Width(), this->Height());
    // Focus lights the face like the pointer does, while the content below is told of the pointer
    // alone.
    DrawBuiltInFace(C, R, FaceState(ShowsPressed(), FMouseIn || IsFocused()), IdleFrameColor());
    PaintContent(C, R, FDown, FMouseIn);
}

// Tells whether CreateButtonImage will fill the whole image. Where the parent shows through or the
// button is freely sized the answer is no. A wrong yes would leave old pixels of the offscreen
// image in sight.
template <class S>
bool TkxSkinButtonCore<S>::ButtonImageCovers(bool ADown, bool AMouseIn) const {
    if (!ADown && !AMouseIn && IdleShowsParent()) return false;
    if (!FUseSkinSize && this->ResizeMode != rmNinePart) return false;
    return this->SkinControlImageCovers(this->Picture);
}

template <class S>
void TkxSkinButtonCore<S>::PaintButtonImage() {
    Integer w = this->Width(), h = this->Height();
    // Called for its effect on NewClRect, which the content is laid out in; the sizes it returns
    // are not used further.
    CalcSize(w, h);
    // Only a fade under way is blended, between the idle and the hot look. At exactly 0 or 1 the
    // choice of looks below does the painting.
    if (MorphEnabled() && FMorphKf > 0 && FMorphKf < 1 && this->Enabled()) {
        auto B = this->OffscreenImage(0, ButtonImageCovers(false, false));
        // Taken from another slot than the idle image, as both are needed at the same time.
        auto hot = this->OffscreenImage(1, ButtonImageCovers(false, true));
        CreateButtonImage(B.get(), this->SkinRect, false, false);
        CreateButtonImage(hot.get(), ActiveSkinRect, false, true);
        auto a = TkxEffectBmp::CreateFromhWnd(B->Handle());
        auto b = TkxEffectBmp::CreateFromhWnd(hot->Handle());
        // The blend ends up in the first image, which is the one drawn afterwards.
        MorphEffect(a.get(), b.get(), FMorphKf, MorphKind);
        if (!this->FAlphaBlend) {
            a->Draw(this->Canvas()->Handle(), 0, 0);
            return;
        }
        // With alpha blending the result goes back into the bitmap, since PaintImage does the
        // final step.
        a->Draw(B->Canvas()->Handle(), 0, 0);
        this->PaintImage(B.get());
        return;
    }
    // The look of the state, chosen before the image is taken: whether the
    // build covers the image decides whether the image is whitened first.
    const bool focused = IsFocused();
    const TRect* look = &this->SkinRect;
    bool down = false, mouseIn = false;
    // The tests run by rank: disabled, pressed, focused, hot. A disabled button whose record has
    // no disabled rectangle goes on through the rest and may end with the idle one. The focus look
    // waits while a strip runs, as the frames are put in the hot or idle rectangle. A factor of 1
    // still counts as hot, so a fade out starts from that look.
    if (!this->Enabled() && RectWidth(DisabledSkinRect) > 0 && RectHeight(DisabledSkinRect) > 0)
        look = &DisabledSkinRect;
    else if (ShowsPressed())
        look = &DownSkinRect, down = mouseIn = true;
    else if (focused && RectWidth(FocusedSkinRect) > 0 && RectHeight(FocusedSkinRect) > 0 && !AnimateTimer)
        look = &FocusedSkinRect, mouseIn = true;
    else if (focused || FMouseIn || (MorphEnabled() && FMorphKf == 1))
        look = &ActiveSkinRect, mouseIn = true;
    // The shared face drawn as it is, the content over it: no image of the
    // button's own is built or copied.
    const bool parentInstead = !down && !mouseIn && IdleShowsParent();
    const TkxResizeMode mode = this->ResizeMode;
    if (!this->FAlphaBlend && FaceFromCache() && !parentInstead &&
        (mode == rmNinePart || (FUseSkinSize && IsThreePart(mode)))) {
        // Without a cached face the code falls through and builds the image itself.
        if (const TBitmap* face = this->CachedSkinControlImage(this->Picture, *look)) {
            TCanvas* C = this->Canvas();
            // The face is shared, so it is drawn from and must not be changed; the cast is there
            // because Draw takes a plain pointer.
            C->Draw(0, 0, const_cast<TBitmap*>(face));
            // The content's font is the record's set on a new canvas's font.
            // Built aside and handed over only when it differs, a repaint in
            // the same state keeps the canvas's font and its handle. A font
            // taken from DefaultFont, or one of another resolution, is set
            // on the canvas as it stands.
            const TFont* fresh = skinctrls::NewCanvasFont();
            if (!FContentFont) FContentFont = std::make_unique<TFont>();
            const bool aside = this->FUseSkinFont && C->Font()->PixelsPerInch() == fresh->PixelsPerInch() &&
                               FContentFont->PixelsPerInch() == fresh->PixelsPerInch();
            skinctrls::ResetCanvas(C, !aside);
            if (aside) {
                FContentFont->Assign(const_cast<TFont*>(fresh));
                ApplySkinFont(FContentFont.get(), down, mouseIn);
                if (!skinctrls::SameFont(C->Font(), FContentFont.get())) C->SetFont(FContentFont.get());
            }
            // Sets the state's font once more inside; after the step above those are the values
            // the canvas already has.
            DrawButtonContent(C, face->Width(), face->Height(), *look, down, mouseIn);
            return;
        }
    }
    auto B = this->OffscreenImage(0, ButtonImageCovers(down, mouseIn));
    CreateButtonImage(B.get(), *look, down, mouseIn);
    this->PaintImage(B.get());
}

template <class S>
void TkxSkinButtonCore<S>::DrawMenuMarker(TCanvas* Cnvs, const TRect& R, bool AActive, bool ADown, bool AFlat) {
    TBitmap* picture = this->Picture;
    if (!picture) return;
    // Pressed ranks before active and active before flat. GetSkinData has filled in missing
    // rectangles, so a record with a single marker uses it for all four.
    const TRect part = ADown     ? MenuMarkerDownRect
                       : AActive ? MenuMarkerActiveRect
                       : AFlat   ? MenuMarkerFlatRect
                                 : MenuMarkerRect;
    const Integer w = RectWidth(part), h = RectHeight(part);
    if (w <= 0 || h <= 0) return;
    TBitmap marker;
    marker.SetPixelFormat(pf32bit);
    marker.SetSize(w, h);
    marker.Canvas()->CopyRect(Rect(0, 0, w, h), picture->Canvas(), part);
    marker.SetTransparent(true);
    marker.SetTransparentColor(MenuMarkerTransparentColor);
    // Centred with whole numbers: in a rectangle from 10 to 30 a marker 7 wide starts at 10 + 10 -
    // 3 = 17 and ends at 24.
    Cnvs->Draw(R.Left + RectWidth(R) / 2 - w / 2, R.Top + RectHeight(R) / 2 - h / 2, &marker);
}

// The member bodies stand in this source file, so a core over another base needs a line of its own
// here to be linked.
template class TkxSkinButtonCore<TkxSkinCustomControl>;
template class TkxSkinButtonCore<TkxGraphicSkinCustomControl>;

} // namespace kx
