// The skinned check box and radio button, and the radio and check groups.
#include "controls/SkinCtrlsCheckBox.h"

#include <algorithm>

#include "controls/SkinCtrlsFace.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsRangeInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsGlyphs.h"
#include "bitmap/kxeffbmpEffects.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/rtl/Scope.h"

namespace kx {

using namespace skinctrls;

// None declares a default but the platform's.
KX_PUBLISHED(TkxSkinCheckRadioBox,
             Prop("WordWrap", &TkxSkinCheckRadioBox::WordWrap, &TkxSkinCheckRadioBox::SetWordWrap),
             Prop("AllowGrayed", &TkxSkinCheckRadioBox::AllowGrayed, &TkxSkinCheckRadioBox::SetAllowGrayed),
             Prop("State", &TkxSkinCheckRadioBox::State, &TkxSkinCheckRadioBox::SetState),
             Prop("Images", &TkxSkinCheckRadioBox::Images, &TkxSkinCheckRadioBox::SetImages),
             Prop("ImageIndex", &TkxSkinCheckRadioBox::ImageIndex, &TkxSkinCheckRadioBox::SetImageIndex),
             Prop("UseSkinFontColor", &TkxSkinCheckRadioBox::UseSkinFontColor,
                  &TkxSkinCheckRadioBox::SetUseSkinFontColor),
             Prop("CanFocused", &TkxSkinCheckRadioBox::CanFocused, &TkxSkinCheckRadioBox::SetCanFocused),
             Prop("Radio", &TkxSkinCheckRadioBox::Radio, &TkxSkinCheckRadioBox::SetRadio),
             Prop("Checked", &TkxSkinCheckRadioBox::Checked, &TkxSkinCheckRadioBox::SetChecked),
             Prop("GroupIndex", &TkxSkinCheckRadioBox::GroupIndex, &TkxSkinCheckRadioBox::SetGroupIndex),
             Prop("Flat", &TkxSkinCheckRadioBox::Flat, &TkxSkinCheckRadioBox::SetFlat),
             Prop("TabOrder", &TkxSkinCheckRadioBox::TabOrder, &TkxSkinCheckRadioBox::SetTabOrder).Default(-1));

KX_PUBLISHED(TkxSkinButtonsGroup,
             Prop("Images", &TkxSkinButtonsGroup::Images, &TkxSkinButtonsGroup::SetImages),
             Prop("ButtonSkinDataName", &TkxSkinButtonsGroup::ButtonSkinDataName,
                  &TkxSkinButtonsGroup::SetButtonSkinDataName),
             Prop("ButtonDefaultFont", &TkxSkinButtonsGroup::ButtonDefaultFont,
                  &TkxSkinButtonsGroup::SetButtonDefaultFont),
             Prop("Columns", &TkxSkinButtonsGroup::Columns, &TkxSkinButtonsGroup::SetColumns).Default(1),
             Prop("Items", &TkxSkinButtonsGroup::Items, &TkxSkinButtonsGroup::SetItems),
             Prop("Color", &TkxSkinButtonsGroup::Color, &TkxSkinButtonsGroup::SetColor).Default(clWindow),
             Prop("TabOrder", &TkxSkinButtonsGroup::TabOrder, &TkxSkinButtonsGroup::SetTabOrder).Default(-1));
KX_PUBLISHED(TkxSkinRadioGroup,
             Prop("ItemIndex", &TkxSkinRadioGroup::ItemIndex, &TkxSkinRadioGroup::SetItemIndex).Default(-1));
KX_PUBLISHED(TkxSkinCheckGroup,
             Prop("ItemIndex", &TkxSkinCheckGroup::ItemIndex, &TkxSkinCheckGroup::SetItemIndex).Default(-1));

KX_REGISTER_CLASSES(TkxSkinCheckBox, TkxSkinRadioButton, TkxSkinRadioGroup, TkxSkinCheckGroup)

// ---------------------------------------------------------------------------
// TkxSkinCheckRadioBox

KX_BEGIN_MESSAGE_MAP(TkxSkinCheckRadioBox)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_MOVE, WMMOVE)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

TkxSkinCheckRadioBox::TkxSkinCheckRadioBox(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    // OnClick follows the state (SetChecked), not every release.
    SetControlStyle(ControlStyle() - csClickEvents);
    // Out of its flat mode the record sizes the box; without a skin it has
    // the size it was asked for, as a box never skinned has.
    FTakesAskedSize = true;
    SetBounds(Left(), Top(), 150, 25);
    // FSD.Name is the name of the skin record the control looks for. TkxSkinRadioButton overwrites
    // it in its own constructor, which runs after this one.
    FSD.Name = "checkbox";
}

// The timer's handler holds this control, so the timer goes before anything else of the control
// does.
TkxSkinCheckRadioBox::~TkxSkinCheckRadioBox() { StopMorph(); }

TkxSkinRadioButton::TkxSkinRadioButton(TComponent* AOwner) : TkxSkinCheckRadioBox(AOwner) {
    // Both fields are written directly: outside the designer SetRadio changes neither the record
    // name nor the group index.
    FRadio = true;
    FSD.Name = "radiobox";
}

// Only PaintFlat reads FWordWrap, so a box that is not flat has nothing to repaint.
void TkxSkinCheckRadioBox::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    if (FFlat) Repaint();
}

void TkxSkinCheckRadioBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    Repaint();
}

void TkxSkinCheckRadioBox::SetImages(TCustomImageList* Value) {
    ReplaceLink(FImages, Value);
    Repaint();
}

void TkxSkinCheckRadioBox::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    Repaint();
}

void TkxSkinCheckRadioBox::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TkxSkinCheckRadioBox::SetFlat(bool Value) {
    FFlat = Value;
    Repaint();
}

// In the designer the record name and the group index follow the kind of box. Not while a form
// loads, though: there the values stored with the form must stand.
void TkxSkinCheckRadioBox::SetRadio(bool Value) {
    FRadio = Value;
    if ((FIndex == -1 && FDrawDefault) || Designing()) Repaint();
    if (Designing() && !ComponentState().Contains(csLoading)) {
        FSD.Name = Value ? "radiobox" : "checkbox";
        FGroupIndex = Value ? 1 : 0;
    }
}

// FState and FChecked are kept in step here. Clearing the check changes only cbChecked, so a
// grayed box stays grayed after SetChecked(false). There is no early exit: setting the value a box
// already has repaints it again, and clicks it under the same rule as a change.
void TkxSkinCheckRadioBox::SetChecked(bool Value) {
    FChecked = Value;
    if (Value) FState = cbChecked;
    else if (FState == cbChecked) FState = cbUnchecked;
    Repaint();
    // The rest of the group is cleared before Click, so an OnClick handler already finds this box
    // as the only one checked. Group index 0 means no group.
    if (FChecked && FGroupIndex != 0) UnCheckAll();
    // A radio button that loses its check stays silent, so one choice in a group gives one click,
    // from the button that gained it. A check box clicks both ways.
    if (!FRadio || FChecked) Click();
}

// FChecked is true for cbChecked alone: a grayed box reports itself as unchecked.
void TkxSkinCheckRadioBox::SetState(TCheckBoxState Value) {
    FState = Value;
    FChecked = Value == cbChecked;
    Repaint();
    Click();
}

// What a user's press, key or accelerator does. A check box flips; a radio button can only be
// switched on, and pressing a checked one does nothing. A grayed box has FChecked false, so it
// goes on to checked.
void TkxSkinCheckRadioBox::SetCheckState() {
    if (!FRadio) SetChecked(!FChecked);
    else if (!FChecked) SetChecked(true);
}

// Works on the direct children of the same parent with the same group index, check boxes as well
// as radio buttons. SetChecked(false) on them does not come back here, since it calls this only
// for a box that ends up checked.
void TkxSkinCheckRadioBox::UnCheckAll() {
    TWinControl* p = Parent();
    if (!p) return;
    for (Integer i = 0; i < p->ControlCount(); ++i) {
        auto* c = dynamic_cast<TkxSkinCheckRadioBox*>(p->Controls(i));
        if (c && c != this && c->FGroupIndex == FGroupIndex && c->FChecked) c->SetChecked(false);
    }
}

bool TkxSkinCheckRadioBox::IsFocused() { return FCanFocused && Focused(); }

// Morphing is a field GetSkinData refreshes: it is switched off without a record and in flat mode,
// so both of those paint in a single step.
bool TkxSkinCheckRadioBox::EnableMorphing() const {
    return Morphing && FSD && !FSD->Empty && FSD->EnableSkinEffects();
}

// With morphing nothing is painted at once; the next timer tick moves FMorphKf and repaints.
// Otherwise the control is just invalidated and painted in its new state.
void TkxSkinCheckRadioBox::ReDrawControl() {
    if (EnableMorphing() && FIndex != -1) StartMorph();
    else Invalidate();
}

void TkxSkinCheckRadioBox::StartMorph() {
    if (!MorphTimer) {
        MorphTimer = std::make_unique<TTimer>(nullptr);
        MorphTimer->SetInterval(kMorphInterval);
        MorphTimer->OnTimer = [this](TObject*) { DoMorph(); };
    }
    // The timer is kept after a morph ends and only switched on again here. If the pointer leaves
    // halfway, the running timer simply turns back from the current FMorphKf.
    MorphTimer->SetEnabled(true);
}

void TkxSkinCheckRadioBox::StopMorph() {
    if (!MorphTimer) return;
    // Never called from the timer's own tick, which only disables it.
    MorphTimer.reset();
}

// One tick. The skin may have gone or stopped morphing since the timer was started; then FMorphKf
// jumps to its end value and the ticking stops without a repaint.
void TkxSkinCheckRadioBox::DoMorph() {
    if (FIndex == -1 || !EnableMorphing()) {
        FMorphKf = Hot() ? 1 : 0;
        if (MorphTimer) MorphTimer->SetEnabled(false);
        return;
    }
    // Step moves FMorphKf towards the hot or the normal end, and its false result ends the
    // ticking. The repaint below still follows, so the final state gets painted.
    if (!FMorphKf.Step(Hot()) && MorphTimer) MorphTimer->SetEnabled(false);
    Repaint();
}

// Fetches the record and copies its look into the control's own fields, which the drawing methods
// read. Paint calls it first on each paint; CalcSize and CreateImage rely on those fields.
void TkxSkinCheckRadioBox::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (FIndex == -1) {
        Morphing = false;
        FMorphKf = 0;
        return;
    }
    auto* r = SkinRecord<TkxDataSkinCheckRadioControl>();
    if (!r) return;
    static_cast<TkxCheckRadioLook&>(*this) = *r;
    // A picture the record leaves out has an empty rectangle and is replaced by the normal one:
    // with UnEnabledCheckImageRect 0 wide, a disabled checked box shows CheckImageRect. The grayed
    // pictures get no such substitute here; SkinDrawGrayedCheckImage deals with their absence.
    auto orElse = [](const TRect& a, const TRect& b) { return RectWidth(a) > 0 && RectHeight(a) > 0 ? a : b; };
    ActiveSkinRect = orElse(ActiveSkinRect, SkinRect);
    ActiveCheckImageRect = orElse(ActiveCheckImageRect, CheckImageRect);
    UnEnabledCheckImageRect = orElse(UnEnabledCheckImageRect, CheckImageRect);
    ActiveUnCheckImageRect = orElse(ActiveUnCheckImageRect, UnCheckImageRect);
    UnEnabledUnCheckImageRect = orElse(UnEnabledUnCheckImageRect, UnCheckImageRect);
    // A flat box draws no skin frame, so there are no two frames to blend and no shape to cut out.
    if (FFlat) {
        Morphing = false;
        MaskPicture = nullptr;
    }
}

// Besides the size, this works out NewTextArea and CIRect, where CreateImage puts the caption and
// the mark. Paint calls it for these two and drops the adjusted width and height. A flat box keeps
// its size and lays itself out in PaintFlat.
void TkxSkinCheckRadioBox::CalcSize(Integer& W, Integer& H) {
    if (FFlat) return;
    TkxSkinCustomControl::CalcSize(W, H);
    // D is how much wider the control is than its skin picture. With a picture 100 wide and a
    // control of 150, D is 50, and a text area from 20 to 95 becomes 20 to 145.
    const Integer D = W - RectWidth(SkinRect);
    NewTextArea = Rect(TextArea.Left, TextArea.Top, TextArea.Right + D, TextArea.Bottom);
    TRect area = CheckImageArea;
    // A mark to the right of the text moves along with the right edge; one to the left keeps its
    // place.
    if (TextArea.Right < CheckImageArea.Right) area = area.Offset(D, 0);
    const Integer iw = RectWidth(CheckImageRect), ih = RectHeight(CheckImageRect);
    // Centres the mark in its area: an area from 3 to 17 and a mark 10 wide give 14 / 2 + 3 - 5 =
    // 5 as its left edge.
    const Integer l = RectWidth(area) / 2 + area.Left - iw / 2, t = RectHeight(area) / 2 + area.Top - ih / 2;
    CIRect = Rect(l, t, l + iw, t + ih);
}

// A flat box takes only the new look and skips the inherited work. Otherwise the running morph is
// dropped first, as it belongs to the old skin.
void TkxSkinCheckRadioBox::ChangeSkinData() {
    if (FFlat) {
        GetSkinData();
        Repaint();
        return;
    }
    StopMorph();
    TkxSkinCustomControl::ChangeSkinData();
    // A box that is focused or under the pointer starts at the hot end, so a change of skin does
    // not make it fade in anew.
    if (EnableMorphing() && FIndex != -1 && (IsFocused() || FMouseIn)) FMorphKf = 1;
}

// Only a flat box paints the parent's picture into itself, so only it goes stale when that
// background changes.
void TkxSkinCheckRadioBox::CheckParentBackground() {
    if (FFlat) Repaint();
}

void TkxSkinCheckRadioBox::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

// R is used only when the record has no grayed picture: it is then the picture to lighten. With a
// grayed picture R is ignored, and the pointer alone chooses between the active and the normal
// one. The free function of the same name needs its namespace, since this method hides it.
void TkxSkinCheckRadioBox::SkinDrawGrayedCheckImage(Integer X, Integer Y, TCanvas* C, const TRect& R) {
    if (RectWidth(GrayedCheckImageRect) <= 0 || RectHeight(GrayedCheckImageRect) <= 0) {
        // No grayed picture: the state's picture lightened halfway to white.
        skinctrls::SkinDrawGrayedCheckImage(X, Y, C, R, Picture);
        return;
    }
    const bool active = FMouseIn && RectWidth(ActiveGrayedCheckImageRect) > 0;
    SkinDrawCheckImage(X, Y, C, active ? ActiveGrayedCheckImageRect : GrayedCheckImageRect, Picture);
}

// Disabled wins over the pointer, and focus plays no part: a box focused from the keyboard keeps
// its normal mark even where its frame is drawn hot.
void TkxSkinCheckRadioBox::DrawSkinMark(TCanvas* C, Integer X, Integer Y) {
    const bool grayed = FState == cbGrayed;
    if (Enabled() && FMouseIn) {
        if (grayed) SkinDrawGrayedCheckImage(X, Y, C, ActiveCheckImageRect);
        else SkinDrawCheckImage(X, Y, C, FChecked ? ActiveCheckImageRect : ActiveUnCheckImageRect, Picture);
    } else if (Enabled()) {
        if (grayed) SkinDrawGrayedCheckImage(X, Y, C, CheckImageRect);
        else SkinDrawCheckImage(X, Y, C, FChecked ? CheckImageRect : UnCheckImageRect, Picture);
    } else {
        if (grayed) SkinDrawGrayedCheckImage(X, Y, C, UnEnabledCheckImageRect);
        else SkinDrawCheckImage(X, Y, C, FChecked ? UnEnabledCheckImageRect : UnEnabledUnCheckImageRect, Picture);
    }
}

// Sets the face, not the final colour: callers choose the colour for their state after this call,
// because assigning the default font would overwrite it.
void TkxSkinCheckRadioBox::SelectFont(TCanvas* C) {
    if (FIndex != -1 && FUseSkinFont) SetRecordFont(C->Font(), FontName, FontHeight, FontStyle);
    else C->Font()->Assign(FDefaultFont.get());
    ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
}

void TkxSkinCheckRadioBox::DrawDefaultBox(TCanvas* C) {
    const Integer H = Height();
    // The box is 14 by 14, centred vertically: at a height of 25 it runs from 5 to 19. The marks
    // below are placed against the same H / 2, so they move with it.
    const TRect box = Rect(3, H / 2 - 7, 17, H / 2 + 7);
    // The box is white inside; only its frame lights up under the pointer.
    TkxSkinRenderer& r = SkinRenderer();
    r.Frame(C, box, FMouseIn ? kxDefFrameHotColor : clBtnShadow);
    if (FState == cbGrayed && !FRadio) r.Mark(C, kxmkCheck, 7, H / 2 - 4, clGrayText);
    else if (FChecked) {
        const TColor ink = Enabled() ? clBlack : clBtnShadow;
        if (FRadio) r.Mark(C, kxmkRadio, 7, H / 2 - 3, ink);
        else r.Mark(C, kxmkCheck, 7, H / 2 - 4, ink);
    }
}

// Draws onto a copy of the parent's picture made by Paint, with or without a skin record. The
// caption is measured first, since the image, the text and the focus frame are all placed from its
// rectangle T.
void TkxSkinCheckRadioBox::PaintFlat(TCanvas* C) {
    const Integer H = Height();
    const bool skinned = FIndex != -1;
    const Integer markW = skinned ? RectWidth(CheckImageRect) : 0;
    if (skinned) DrawSkinMark(C, 3, H / 2 - RectHeight(CheckImageRect) / 2);
    SelectFont(C);
    if (!skinned && !Enabled()) C->Font()->SetColor(clBtnShadow);
    const bool image = FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
    // The mark starts at 3, so this leaves 4 pixels after it: a mark 13 wide puts the text at 20.
    // Without a skin the box ends at 17 and the text starts 5 pixels further on.
    const Integer textLeft = skinned ? markW + 7 : 22;
    const String text = Caption();
    TRect T;
    // DrawText below works on the bare handle, so the font has to be selected into it first;
    // otherwise the text would be measured in whatever font was there before.
    C->RequiredState({csHandleValid, csFontValid});
    if (!FWordWrap) {
        T = Rect(0, 0, 0, 0);
        String t = text;
        DrawText(C->Handle(), t, -1, &T, DT_CALCRECT | DT_SINGLELINE);
        const Integer th = RectHeight(T);
        T = Bounds(textLeft, H / 2 - th / 2, RectWidth(T), th);
    } else {
        T = Rect(textLeft + (image ? FImages->Width() : 0), 0, Width(), H);
        String t = text;
        DrawText(C->Handle(), t, -1, &T, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
        const Integer th = RectHeight(T);
        // Text taller than the control starts at the top edge, so its first lines stay readable
        // and the overflow is at the bottom.
        T.Top = std::max<Integer>(0, H / 2 - th / 2);
        T.Bottom = T.Top + th;
    }
    T.Right = std::min<Integer>(T.Right, Width() - 2);
    TRect imageRect{};
    if (image) {
        const Integer iy = H / 2 - FImages->Height() / 2;
        FImages->Draw(C, T.Left, iy, FImageIndex, Enabled());
        imageRect = Bounds(T.Left, iy, FImages->Width(), FImages->Height());
        if (!FWordWrap) T = T.Offset(FImages->Width() + (skinned ? 8 : 5), 0);
    }
    if (skinned) {
        C->Font()->SetColor(Enabled() ? FrameFontColor : UnEnabledFontColor);
        // The default font's colour replaces the skin's for a disabled box too.
        if (!FUseSkinFontColor) C->Font()->SetColor(FDefaultFont->Color());
    }
    // A clear brush keeps the text from painting a block of colour over the parent's picture.
    C->Brush()->SetStyle(bsClear);
    if (!FWordWrap) KXDrawText(C, text, T);
    else {
        C->RequiredState({csHandleValid, csFontValid, csBrushValid});
        String t = text;
        TRect r = T;
        DrawText(C->Handle(), t, -1, &r, DT_EXPANDTABS | DT_WORDBREAK);
    }
    if (!skinned) DrawDefaultBox(C);
    if (IsFocused()) {
        C->Brush()->SetColor(skinned ? SkinBtnFace(FSD) : clBtnFace);
        C->Brush()->SetStyle(bsSolid);
        // The focus frame goes round the caption, or round the image when there is no caption.
        // With neither, none is drawn.
        if (!text.empty()) {
            TRect f = T;
            InflateRect(f, 2, 1);
            if (!FWordWrap) ++f.Right;
            DrawSkinFocusRect(C, f);
        } else if (image) {
            InflateRect(imageRect, 1, 1);
            DrawSkinFocusRect(C, imageRect);
        }
    }
}

void TkxSkinCheckRadioBox::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    if (IsFocused() || FMouseIn) {
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(ClientRect());
    }
    ApplyBuiltInFont(C, FDefaultFont.get(), FSD, Enabled());
    C->Brush()->SetStyle(bsClear);
    // The caption starts at 19, two pixels to the right of the box DrawDefaultBox draws.
    KXDrawText(C, Caption(), Rect(19, 0, Width(), Height()));
    DrawDefaultBox(C);
}

// R and Active decide the frame and the caption's colour, but the mark follows FMouseIn. The two
// images of a morph therefore carry the same mark, and only frame and caption blend. CalcSize must
// have run before, for CIRect and NewTextArea.
void TkxSkinCheckRadioBox::CreateImage(TBitmap* B, const TRect& R, bool Active) {
    CreateSkinControlImage(B, Picture, R);
    TCanvas* C = B->Canvas();
    DrawSkinMark(C, CIRect.Left, RectHeight(CIRect) / 2 + CIRect.Top - RectHeight(CheckImageRect) / 2);
    SelectFont(C);
    C->Font()->SetColor(!Enabled() ? UnEnabledFontColor : Active ? ActiveFontColor : FontColor);
    C->Brush()->SetStyle(bsClear);
    KXDrawText(C, Caption(), NewTextArea);
}

void TkxSkinCheckRadioBox::Paint() {
    GetSkinData();
    if (Width() <= 0 || Height() <= 0) return;
    if (FFlat) {
        // Everything is composed in a bitmap and shown in one go, so the parent's picture never
        // flashes up without the box on it.
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(Width(), Height());
        GetParentImage(this, b.Canvas());
        PaintFlat(b.Canvas());
        Canvas()->Draw(0, 0, &b);
        return;
    }
    if (FIndex == -1) {
        TkxSkinCustomControl::Paint();
        return;
    }
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    auto image = [&](const TRect& R, bool active) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf32bit);
        b->SetSize(Width(), Height());
        CreateImage(b.get(), R, active);
        return b;
    };
    std::unique_ptr<TBitmap> shown;
    // Only a value strictly between the ends needs both images. At 0 or 1, or without morphing,
    // one image chosen by Hot is enough.
    if (EnableMorphing() && FMorphKf > 0 && FMorphKf < 1) {
        auto a = image(SkinRect, false), b = image(ActiveSkinRect, true);
        auto ea = TkxEffectBmp::CreateFromhWnd(a->Handle());
        auto eb = TkxEffectBmp::CreateFromhWnd(b->Handle());
        MorphEffect(ea.get(), eb.get(), FMorphKf, MorphKind);
        // The blend ends up in the first image, which is drawn back into its own bitmap and shown
        // from there.
        ea->Draw(a->Canvas()->Handle(), 0, 0);
        shown = std::move(a);
    } else {
        const bool hot = Hot();
        shown = image(hot ? ActiveSkinRect : SkinRect, hot);
    }
    PaintImage(shown.get());
}

// ---- mouse and keys ----

void TkxSkinCheckRadioBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft) {
        FDown = true;
        // A press can arrive before any enter message. MouseUp acts only with FMouseIn set, so it
        // is set here.
        if (!FMouseIn) {
            FMouseIn = true;
            ReDrawControl();
        }
    }
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TkxSkinCheckRadioBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    // While the button is down, crossing the edge is worked out from the coordinates and passed on
    // as the usual leave and enter messages. FMouseIn then tells MouseUp whether the press ended
    // on the box.
    if (!FDown) return;
    const bool inside = X >= 0 && Y >= 0 && X <= Width() && Y <= Height();
    if (!inside && FMouseIn) Perform(CM_MOUSELEAVE, 0, 0);
    else if (inside && !FMouseIn) Perform(CM_MOUSEENTER, 0, 0);
}

void TkxSkinCheckRadioBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    // A press dragged off the box and released there changes nothing, but it must still clear
    // FDown, or later moves would count as part of a drag.
    if (Button != mbLeft || !FMouseIn || !FDown) {
        if (Button == mbLeft) FDown = false;
        return;
    }
    FDown = false;
    // With AllowGrayed the mouse goes from unchecked to grayed, to checked, and back to unchecked.
    // Only this first step is done here; SetCheckState does the others. The space key and the
    // accelerator call SetCheckState directly and so go from unchecked straight to checked.
    if (!FRadio && FAllowGrayed && FState == cbUnchecked) {
        FState = cbGrayed;
        Repaint();
        Click();
        return;
    }
    SetCheckState();
}

void TkxSkinCheckRadioBox::WndProc(TMessage& Message) {
    if (FCanFocused) {
        // When PassFocusingPress returns false the message goes no further, so neither the mouse
        // methods nor the inherited handling see it.
        if (!Designing() && !PassFocusingPress(this, Message, FClicksDisabled)) return;
        if (Message.Msg == WM_KEYUP && Message.WParam == VK_SPACE && Focused()) SetCheckState();
    }
    TkxSkinCustomControl::WndProc(Message);
}

void TkxSkinCheckRadioBox::ActionChange(TObject* Sender, bool CheckDefaults) {
    TkxSkinCustomControl::ActionChange(Sender, CheckDefaults);
    // With CheckDefaults set, the action's value is taken only while the box is still unchecked,
    // so a check already made is not overwritten.
    if (auto* a = dynamic_cast<TCustomAction*>(Sender))
        if (!CheckDefaults || !FChecked) SetChecked(a->Checked());
}

void TkxSkinCheckRadioBox::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (FFlat) {
        // Reports the background as erased: PaintFlat's bitmap covers the whole control, and
        // erasing first would only flicker.
        Message.Message.Result = 1;
        return;
    }
    EraseByPainting(*this, Message, [this] { Paint(); });
}

void TkxSkinCheckRadioBox::WMMOVE(TWMMove& Message) {
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
    // A flat box contains a piece of the parent's picture, and at a new position that piece is a
    // different one.
    Invalidate();
}

void TkxSkinCheckRadioBox::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
    if (FCanFocused) ReDrawControl();
}

void TkxSkinCheckRadioBox::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
    if (FCanFocused) ReDrawControl();
}

void TkxSkinCheckRadioBox::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
    if (EnableMorphing()) {
        // The morph is cut short, so a box just disabled is not left half lit.
        StopMorph();
        FMorphKf = 0;
    }
    // A disabled window receives no mouse input, so FMouseIn must not wait for a leave message.
    FMouseIn = false;
    Repaint();
}

void TkxSkinCheckRadioBox::CMDialogChar(TWMKey& Message) {
    // A box that may not take the focus ignores its accelerator. Otherwise focus comes first, then
    // the change, and the result of 1 marks the character as handled.
    if (IsAccel(Message.CharCode(), Caption()) && CanFocus() && FCanFocused) {
        SetFocus();
        SetCheckState();
        Message.Message.Result = 1;
        return;
    }
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
}

void TkxSkinCheckRadioBox::CMTextChanged(TMessage& Message) {
    (void)Message;
    if (FIndex != -1 || Designing() || FDrawDefault) Repaint();
}

void TkxSkinCheckRadioBox::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
    if (Designing()) return;
    FMouseIn = true;
    ReDrawControl();
}

void TkxSkinCheckRadioBox::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinCheckRadioBox>(Message);
    if (Designing()) return;
    FMouseIn = false;
    ReDrawControl();
}

// ---------------------------------------------------------------------------
// Groups

KX_BEGIN_MESSAGE_MAP(TkxSkinButtonsGroup)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(WM_SIZE, WMSize)
KX_END_MESSAGE_MAP

TkxSkinButtonsGroup::TkxSkinButtonsGroup(TComponent* AOwner, bool ARadio)
    : TkxSkinGroupBox(AOwner), FRadio(ARadio), FButtonSkinDataName(ARadio ? "radiobox" : "checkbox"),
      FItems(std::make_unique<TStringList>()), FButtonDefaultFont(std::make_unique<TFont>()) {
    // This replaces the inherited style set, so csClickEvents is off: the group's Click comes from
    // ButtonClick, not from a release of the mouse on the group itself.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    FItems->OnChange = [this](TObject*) { ItemsChange(); };
    FButtonDefaultFont->SetName("Tahoma");
    FButtonDefaultFont->SetHeight(13);
    FButtonDefaultFont->SetStyle({});
}

TkxSkinButtonsGroup::~TkxSkinButtonsGroup() {
    // Each button's destructor calls RemoveButton, which needs FButtons, so the buttons must go
    // while the group is still whole.
    SetButtonCount(0);
    FItems->OnChange = nullptr;
}

void TkxSkinButtonsGroup::RemoveButton(TkxSkinCheckRadioBox* Button) {
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), Button), FButtons.end());
}

void TkxSkinButtonsGroup::SetButtonCount(Integer Count) {
    while (ButtonCount() < Count) {
        // The result of new is not kept, because the button's constructor adds it to FButtons and
        // the group owns it. In the same way delete shrinks the list through RemoveButton, which
        // is what ends the second loop.
        if (FRadio) new TkxGroupButton(this);
        else new TkxCheckGroupButton(this);
    }
    while (ButtonCount() > Count) delete FButtons.back();
    // Old and new buttons alike get the group's settings. The image index is the button's
    // position, so image 2 belongs to item 2.
    for (Integer i = 0; i < ButtonCount(); ++i) {
        TkxSkinCheckRadioBox* b = FButtons[size_t(i)];
        b->SetImageIndex(i);
        b->SetSkinData(FSD);
        b->SetSkinDataName(FButtonSkinDataName);
        b->SetDefaultFont(FButtonDefaultFont.get());
        b->SetUseSkinFont(FUseSkinFont);
    }
}

// Buttons are matched to items by position only. In a check group the button at position 1 keeps
// its check even if another item now stands there.
void TkxSkinButtonsGroup::UpdateButtons() {
    SetButtonCount(FItems->Count());
    for (Integer i = 0; i < ButtonCount(); ++i) FButtons[size_t(i)]->SetCaption(FItems->Strings(i));
    if (FRadio && FItemIndex >= 0 && FItemIndex < ButtonCount()) {
        // FUpdating makes ButtonClick ignore the click SetChecked causes, so rebuilding the
        // buttons does not look like a choice by the user.
        FUpdating = true;
        FButtons[size_t(FItemIndex)]->SetChecked(true);
        FUpdating = false;
    }
    ArrangeButtons();
    Invalidate();
}

void TkxSkinButtonsGroup::ItemsChange() {
    // While the form is read, buttons are not built for each change; ReadState does it once at the
    // end.
    if (FReading) return;
    // When items are removed the choice falls back to the last one: index 4 with 3 items left
    // becomes 2, and with none left -1.
    if (FRadio && FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

// Reached through each button's OnClick, whether the user or code changed the button. In a radio
// group the sender is the new choice; in a check group FItemIndex is just the button clicked last.
void TkxSkinButtonsGroup::ButtonClick(TObject* Sender) {
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), Sender);
    if (it == FButtons.end()) return;
    FItemIndex = static_cast<Integer>(it - FButtons.begin());
    Changed();
    Click();
}

void TkxSkinButtonsGroup::ArrangeButtons() {
    if (FButtons.empty() || FReading) return;
    TRect R = Rect(0, 0, Width(), Height());
    AdjustClientRect(R);
    const Integer n = ButtonCount();
    // Rounded up, so the items fill column after column: 7 items in 3 columns give 3 rows, and
    // item 5 stands in column 1, row 2. It is at least 1 here, as an empty group has already
    // returned.
    const Integer perColumn = (n + FColumns - 1) / FColumns;
    const Integer bw = RectWidth(R) / FColumns - 2, bh = RectHeight(R) / perColumn;
    // Moving the windows as one batch avoids a repaint after each. A button without a window yet
    // cannot join the batch and gets its bounds directly.
    HDWP batch = BeginDeferWindowPos(n);
    for (Integer i = 0; i < n; ++i) {
        TkxSkinCheckRadioBox* b = FButtons[size_t(i)];
        b->SetBiDiMode(BiDiMode());
        Integer left = (i / perColumn) * bw + R.Left + 1;
        if (b->UseRightToLeftAlignment()) left = RectWidth(R) - left - bw;
        const Integer top = (i % perColumn) * bh + R.Top;
        if (batch && b->HandleAllocated())
            batch = DeferWindowPos(batch, b->WindowHandle(), nullptr, left, top, bw, bh,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        else
            b->SetBounds(left, top, bw, bh);
        // Buttons are created hidden and appear only once they have a place.
        b->SetVisible(true);
    }
    if (batch) EndDeferWindowPos(batch);
}

void TkxSkinButtonsGroup::SetColumns(Integer Value) {
    // The lower limit also protects ArrangeButtons, which divides by FColumns.
    Value = std::clamp<Integer>(Value, 1, 16);
    if (Value == FColumns) return;
    FColumns = Value;
    ArrangeButtons();
    Invalidate();
}

void TkxSkinButtonsGroup::SetItems(TStrings* Value) {
    // The strings are copied into the group's own list, whose OnChange then rebuilds the buttons.
    // Null leaves the items as they are.
    if (Value) FItems->Assign(*Value);
}

void TkxSkinButtonsGroup::SetImages(TCustomImageList* Value) {
    ReplaceLink(FImages, Value);
    for (auto* b : FButtons) b->SetImages(Value);
}

void TkxSkinButtonsGroup::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinGroupBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TkxSkinButtonsGroup::SetButtonSkinDataName(const String& Value) {
    FButtonSkinDataName = Value;
    for (auto* b : FButtons) b->SetSkinDataName(Value);
}

void TkxSkinButtonsGroup::SetButtonDefaultFont(TFont* Value) {
    FButtonDefaultFont->Assign(Value);
    for (auto* b : FButtons) b->SetDefaultFont(Value);
}

void TkxSkinButtonsGroup::UpdateButtonsFont() {
    for (auto* b : FButtons) {
        b->SetDefaultFont(FButtonDefaultFont.get());
        b->SetUseSkinFont(FUseSkinFont);
        b->Invalidate();
    }
}

void TkxSkinButtonsGroup::SetSkinData(TkxSkinData* Value) {
    TkxSkinGroupBox::SetSkinData(Value);
    for (auto* b : FButtons) b->SetSkinData(Value);
}

void TkxSkinButtonsGroup::ChangeSkinData() {
    TkxSkinGroupBox::ChangeSkinData();
    // Another skin can change the client area that the buttons are laid out in.
    ArrangeButtons();
}

void TkxSkinButtonsGroup::Loaded() {
    TkxSkinGroupBox::Loaded();
    ArrangeButtons();
}

void TkxSkinButtonsGroup::ReadState(TReader& Reader) {
    {
        // While FReading is set, item changes and layout are put off and SetItemIndex stores its
        // value unchecked, as the buttons do not exist yet. The scope has to end before
        // UpdateButtons, because ArrangeButtons does nothing while it is set.
        TScopedValue reading(FReading, true);
        TkxSkinGroupBox::ReadState(Reader);
    }
    // A stored choice past the stored items is a damaged form file: the
    // last item is chosen instead.
    if (FRadio) FItemIndex = std::clamp<Integer>(FItemIndex, -1, FItems->Count() - 1);
    UpdateButtons();
}

void TkxSkinButtonsGroup::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinButtonsGroup>(Message);
    for (auto* b : FButtons) b->SetEnabled(Enabled());
}

void TkxSkinButtonsGroup::CMFontChanged(TMessage& Message) {
    InheritedMessage<TkxSkinButtonsGroup>(Message);
    ArrangeButtons();
}

void TkxSkinButtonsGroup::WMSize(TWMSize& Message) {
    InheritedMessage<TkxSkinButtonsGroup>(Message);
    ArrangeButtons();
}

void TkxSkinCustomRadioGroup::SetItemIndex(Integer Value) {
    if (FReading) {
        FItemIndex = Value;
        return;
    }
    // A value out of range is brought to the nearest valid one; with no buttons only -1 remains.
    Value = std::clamp<Integer>(Value, -1, ButtonCount() - 1);
    if (Value == FItemIndex) return;
    // Unchecking a radio button causes no click, so the old choice goes silently and -1 clears the
    // group without an event. Checking the new one clicks and comes back through ButtonClick,
    // which finds FItemIndex already set.
    if (FItemIndex >= 0 && FItemIndex < ButtonCount()) FButtons[size_t(FItemIndex)]->SetChecked(false);
    FItemIndex = Value;
    if (FItemIndex >= 0) FButtons[size_t(FItemIndex)]->SetChecked(true);
}

bool TkxSkinCustomCheckGroup::GetCheckedStatus(Integer Index) const {
    return Index >= 0 && Index < ButtonCount() && FButtons[size_t(Index)]->Checked();
}

void TkxSkinCustomCheckGroup::SetCheckedStatus(Integer Index, bool Value) {
    // An index out of range is ignored. A valid one clicks the button, so ButtonClick also makes
    // Index the group's FItemIndex.
    if (Index >= 0 && Index < ButtonCount()) FButtons[size_t(Index)]->SetChecked(Value);
}

// ---- inner buttons ----

KX_BEGIN_MESSAGE_MAP(TkxGroupButton)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_END_MESSAGE_MAP

TkxGroupButton::TkxGroupButton(TkxSkinButtonsGroup* Group) : TkxSkinCheckRadioBox(Group), FGroup(Group) {
    FFlat = true;
    FDefaultWidth = FDefaultHeight = 0;
    Group->FButtons.push_back(this);
    SetVisible(false);
    SetEnabled(Group->Enabled());
    SetParentShowHint(false);
    OnClick = [Group](TObject* Sender) { Group->ButtonClick(Sender); };
    SetParent(Group);
    SetRadio(Group->FRadio);
    SetCanFocused(true);
    SetSkinDataName(Group->FRadio ? "radiobox" : "checkbox");
    // A shared index other than 0 lets UnCheckAll clear the other buttons of the group. Check
    // buttons do not get it and stay independent.
    if (Group->FRadio) FGroupIndex = 1;
}

TkxGroupButton::~TkxGroupButton() { FGroup->RemoveButton(this); }

TkxCheckGroupButton::TkxCheckGroupButton(TkxSkinButtonsGroup* Group) : TkxGroupButton(Group) { SetFlat(true); }

void TkxGroupButton::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCheckRadioBox::KeyDown(Key, Shift);
    // The button's own handling comes first, then the group's with the same Key, so the group sees
    // any change made to it.
    FGroup->GroupKeyDown(Key, Shift);
}

void TkxGroupButton::KeyPress(char& Key) {
    TkxSkinCheckRadioBox::KeyPress(Key);
    FGroup->GroupKeyPress(Key);
    if ((Key == 8 || Key == ' ') && !FGroup->CanModify()) Key = 0;
}

void TkxGroupButton::CNCommand(TMessage& Message) {
    // A command that arrives while one is being handled is dropped. Exceptions are caught below so
    // that FInClick is cleared again; left set, it would block every later command.
    if (FInClick) return;
    FInClick = true;
    try {
        const Word code = HIWORD(Message.WParam);
        if ((code == 0 || code == 5) && FGroup->CanModify()) InheritedMessage<TkxGroupButton>(Message);
    } catch (Exception&) {
        Application()->HandleException(this);
    }
    FInClick = false;
}

} // namespace kx
