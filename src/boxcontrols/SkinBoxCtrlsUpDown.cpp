// The skinned up-down pair.
#include "boxcontrols/SkinBoxCtrlsUpDown.h"

#include "graphics/KXUtilsGlyphs.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

// Shows two arrow buttons that step FPosition by FIncrement between FMin and FMax. Mouse positions
// go to FHost, which finds the button and calls ButtonEnter or ButtonLeave. A press starts the
// repeat timer, WMTimer steps while it runs, and ButtonUp makes the last step and fires the click
// event. Index 0 is the up button and 1 the down button throughout, while the repeat modes are 2
// for up and 1 for down. An increment of 0 turns off steps and timer and leaves the click events.
KX_PUBLISHED(TkxSkinUpDown,
             Prop("UseSkinSize", &TkxSkinUpDown::UseSkinSize, &TkxSkinUpDown::SetUseSkinSize).NoDefault(),
             Prop("Orientation", &TkxSkinUpDown::Orientation, &TkxSkinUpDown::SetOrientation).NoDefault(),
             Prop("Increment", &TkxSkinUpDown::Increment, &TkxSkinUpDown::SetIncrement).NoDefault(),
             Prop("Position", &TkxSkinUpDown::Position, &TkxSkinUpDown::SetPosition).NoDefault(),
             Prop("Min", &TkxSkinUpDown::Min, &TkxSkinUpDown::SetMin).NoDefault(),
             Prop("Max", &TkxSkinUpDown::Max, &TkxSkinUpDown::SetMax).NoDefault(),
             Event("OnChange", &TkxSkinUpDown::OnChange),
             Event("OnUpButtonClick", &TkxSkinUpDown::OnUpButtonClick),
             Event("OnDownButtonClick", &TkxSkinUpDown::OnDownButtonClick));

KX_PUBLISHED(TkxSkinIntUpDown,
             Prop("UseSkinSize", &TkxCustomUpDown::UseSkinSize, &TkxCustomUpDown::SetUseSkinSize).NoDefault(),
             Prop("Orientation", &TkxCustomUpDown::Orientation, &TkxCustomUpDown::SetOrientation).NoDefault(),
             Prop("Increment", &TkxCustomUpDown::Increment, &TkxCustomUpDown::SetIncrement).NoDefault(),
             Prop("Position", &TkxCustomUpDown::Position, &TkxCustomUpDown::SetPosition).NoDefault(),
             Prop("Min", &TkxCustomUpDown::Min, &TkxCustomUpDown::SetMin).NoDefault(),
             Prop("Max", &TkxCustomUpDown::Max, &TkxCustomUpDown::SetMax).NoDefault(),
             Event("OnChange", &TkxCustomUpDown::OnChange),
             Event("OnUpButtonClick", &TkxCustomUpDown::OnUpButtonClick),
             Event("OnDownButtonClick", &TkxCustomUpDown::OnDownButtonClick));

KX_REGISTER_CLASSES(TkxSkinUpDown, TkxSkinIntUpDown)

KX_BEGIN_MESSAGE_MAP(TkxCustomUpDown)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinUpDown)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinIntUpDown)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

TkxCustomUpDown::TkxCustomUpDown(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    SetSkinDataName("hupdown");
    // Both edges of a button count as on it; the up button wins a shared edge.
    FHost.HitTest = [this](const TPoint& P) {
        // The search starts at the up button, which decides a shared edge.
        for (Integer i = 0; i < 2; ++i)
            if (PointInRect(Buttons[i].R, P)) return i;
        return Integer(-1);
    };
    FHost.ItemAt = [this](Integer Index) { return Index >= 0 && Index < 2 ? &Buttons[Index] : nullptr; };
    FHost.OnLeave = [this](TkxControlButton& B) {
        // The index is the distance from the start of Buttons, which works because ItemAt hands
        // out pointers into that array.
        ButtonLeave(Integer(&B - Buttons));
        return true;
    };
    FHost.OnEnter = [this](TkxControlButton& B) {
        ButtonEnter(Integer(&B - Buttons));
        return true;
    };
}

TkxCustomUpDown::~TkxCustomUpDown() {
    // The control may go while a button is held and its timer still runs.
    Repeat.Stop(this);
}

// ---- values ----

void TkxCustomUpDown::SetOrientation(TUDOrientation Value) {
    FOrientation = Value;
    // The record name follows the orientation only while designing, and not during loading, where
    // it would overwrite the name being read.
    if (Designing() && !ComponentState().Contains(csLoading))
        FSD.Name = Value == udVertical ? "vupdown" : "hupdown";
    Invalidate();
}

void TkxCustomUpDown::SetPosition(Integer Value) {
    // A step past a limit is refused whole, not cut to fit: at 95 with a maximum of 100 and an
    // increment of 10 the position stays 95. OnChange fires for each accepted value, even an equal
    // one.
    if (Value > FMax || Value < FMin) return;
    FPosition = Value;
    if (!Designing() && OnChange) OnChange(this);
}

void TkxCustomUpDown::SetMin(Integer Value) {
    FMin = Value;
    // The field is set directly, so a position moved by a new limit doesn't fire OnChange. SetMax
    // does the same.
    if (FPosition < FMin) FPosition = FMin;
}

void TkxCustomUpDown::SetMax(Integer Value) {
    FMax = Value;
    if (FPosition > FMax) FPosition = FMax;
}

// ---- skin and geometry ----

void TkxCustomUpDown::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (auto* r = SkinRecord<TkxDataSkinUpDownControl>()) {
        AssignArrows(*r);
        // The record's picture is the control one to one, never stretched.
        LTPt = RTPt = LBPt = RBPt = TPoint{};
        ClRect = TRect{};
        ResizeMode = GetResizeMode();
    }
    // Needed without a record too, since the buttons are then laid out from the control's size.
    CalcRects();
}

void TkxCustomUpDown::CalcSize(Integer& W, Integer& H) {
    // With FUseSkinSize off, the size passes through unchanged and the owner's bounds hold.
    if (FUseSkinSize) TkxSkinCustomControl::CalcSize(W, H);
}

void TkxCustomUpDown::SetControlRegion() {
    if (FUseSkinSize) TkxSkinCustomControl::SetControlRegion();
}

void TkxCustomUpDown::CalcRects() {
    if (RecordRects()) {
        Buttons[0].R = UpButtonRect;
        Buttons[1].R = DownButtonRect;
        return;
    }
    const Integer W = Width(), H = Height();
    // The halves meet without a gap and the second takes an odd pixel: a height of 51 gives 0 to
    // 25 and 25 to 51. In the horizontal layout the up button is the right half.
    if (FOrientation == udVertical) {
        Buttons[0].R = Rect(0, 0, W, H / 2);
        Buttons[1].R = Rect(0, H / 2, W, H);
    } else {
        Buttons[1].R = Rect(0, 0, W / 2, H);
        Buttons[0].R = Rect(W / 2, 0, W, H);
    }
}

void TkxCustomUpDown::WMSize(TMessage& Message) {
    InheritedMessage<TkxCustomUpDown>(Message);
    CalcRects();
}

// ---- painting ----

Integer TkxCustomUpDown::ArrowCode(Integer Index) const {
    if (FOrientation == udVertical) return Index == 0 ? 3 : 4;
    return Index == 0 ? 2 : 1;
}

void TkxCustomUpDown::CreateControlDefaultImage(TBitmap* B) {
    CalcRects();
    TCanvas* C = B->Canvas();
    for (Integer i = 0; i < 2; ++i) DrawButton(C, i);
}

void TkxCustomUpDown::DrawButton(TCanvas* C, Integer Index) {
    const TkxControlButton& b = Buttons[Index];
    // A held button looks pressed only while the pointer is on it; dragged off, it is drawn raised
    // although Down stays set.
    SkinRenderer().Face(C, nullptr, nullptr, FaceState(b.Down && b.MouseIn, b.MouseIn), b.R);
    SkinRenderer().Arrow(C, b.R, DefaultArrowColor(), ArrowCode(Index));
}

TColor TkxCustomUpDown::DefaultArrowColor() const { return Enabled() ? clBlack : TColor(RGB(128, 128, 128)); }

void TkxCustomUpDown::CreateControlSkinImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    // The record's picture fits only its own size, so at a free size each button is drawn from the
    // "resizebutton" record instead.
    if (!FUseSkinSize) {
        CalcRects();
        for (Integer i = 0; i < 2; ++i) DrawResizeButton(C, i);
        return;
    }
    TkxSkinCustomControl::CreateControlSkinImage(B);
    DrawArrowStates(C, Buttons, Picture);
}

void TkxCustomUpDown::DrawResizeButton(TCanvas* C, Integer Index) {
    const TkxControlButton& b = Buttons[Index];
    if (IsRectEmpty(b.R)) return;
    const TkxFaceState state = FaceState(b.Down && b.MouseIn, b.MouseIn);
    auto* rec = FSD.Record<TkxDataSkinButtonControl>("resizebutton");
    if (!rec || !SkinRenderer().SkinFace(C, FSD, rec, state, b.R)) {
        // Without the button record: a blank button, no arrow.
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clWhite);
        C->FillRect(b.R);
        return;
    }
    TColor color = state == kxfsPressed ? rec->DownFontColor : state == kxfsHot ? rec->ActiveFontColor : rec->FontColor;
    // Being disabled replaces the idle colour alone; a hot or pressed button keeps its own.
    if (state == kxfsIdle && !Enabled()) color = rec->DisabledFontColor;
    SkinRenderer().Arrow(C, b.R, color, ArrowCode(Index));
}

// A result of 1 tells Windows that the background is done, which avoids a flicker before painting.
void TkxCustomUpDown::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result() = 1; }

// ---- mouse and repeat ----

void TkxCustomUpDown::TestActive(Integer X, Integer Y) { FHost.Test(Point(X, Y)); }

void TkxCustomUpDown::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    CalcRects();
    TestActive(X, Y);
    const Integer hit = FHost.Hot;
    const Integer other = hit == -1 ? 0 : 1 - hit;
    Buttons[other].MouseIn = false;
    // While one button is held, a second press starts nothing new. The kind of mouse button is not
    // checked.
    if (hit != -1 && FHost.Captured == -1) {
        FHost.Press();
        ButtonDown(hit);
    }
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TkxCustomUpDown::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TestActive(X, Y);
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
}

void TkxCustomUpDown::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    const Integer held = FHost.Release();
    if (held != -1) {
        // The hot mark goes unless the pointer is still over the button.
        const bool over = PointInRect(Buttons[held].R, Point(X, Y));
        // Cleared before ButtonUp, whose repaint would otherwise still show the button hot.
        if (!over) Buttons[held].MouseIn = false;
        if (over || StepsOffTheButton()) ButtonUp(held);
        else {
            // A release off the button that doesn't count ends the repeat and raises the button,
            // with no step and no click event.
            if (FIncrement != 0) Repeat.Stop(this);
            Buttons[held].Down = false;
            Repaint();
        }
        TestActive(X, Y);
    }
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TkxCustomUpDown::ButtonDown(Integer Index) {
    Buttons[Index].MouseIn = true;
    Buttons[Index].Down = true;
    Repaint();
    // The press itself makes no step. A short click gets its one step from ButtonUp, and a held
    // button gets one per tick plus that last one: three ticks and the release move 0 to 4 with an
    // increment of 1.
    if (FIncrement != 0) Repeat.Start(this, Index == 0 ? 2 : 1);
}

void TkxCustomUpDown::ButtonUp(Integer Index) {
    // The timer stops before the last step, and the click event comes after it, so a handler sees
    // the new position. At a limit the step is refused, but the event still fires.
    if (FIncrement != 0) Repeat.Stop(this);
    Buttons[Index].Down = false;
    Repaint();
    // Released anywhere, the step and the click still count.
    if (Index == 0) {
        if (FIncrement != 0) SetPosition(FPosition + FIncrement);
        if (OnUpButtonClick) OnUpButtonClick(this);
    } else {
        if (FIncrement != 0) SetPosition(FPosition - FIncrement);
        if (OnDownButtonClick) OnDownButtonClick(this);
    }
}

void TkxCustomUpDown::ButtonEnter(Integer Index) {
    Buttons[1 - Index].MouseIn = false;
    Buttons[Index].MouseIn = true;
    Repaint();
    // Coming back onto the held button takes up the repeat that ButtonLeave paused.
    if (FIncrement != 0 && Buttons[Index].Down) Repeat.Resume(this);
}

void TkxCustomUpDown::ButtonLeave(Integer Index) {
    Buttons[Index].MouseIn = false;
    Repaint();
    // The repeat pauses while the pointer is off the held button.
    if (FIncrement != 0 && Buttons[Index].Down) Repeat.Pause(this);
}

void TkxCustomUpDown::WMTimer(TMessage& Message) {
    InheritedMessage<TkxCustomUpDown>(Message);
    // Any result but 1 or 2 means that no step is due, and Repeated isn't told.
    const Integer mode = Repeat.Tick(this, Message.WParam);
    if (mode == 1) SetPosition(FPosition - FIncrement);
    else if (mode == 2) SetPosition(FPosition + FIncrement);
    else return;
    Repeated(mode);
}

void TkxCustomUpDown::CMMouseEnter(TMessage& Message) {
    // CMMouseLeave clears the MouseIn marks but not the index in FHost. Without this reset, coming
    // back to the same button might not count as entering it.
    FHost.Hot = FHost.Old = -1;
    InheritedMessage<TkxCustomUpDown>(Message);
}

void TkxCustomUpDown::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxCustomUpDown>(Message);
    bool lit = false;
    for (TkxControlButton& b : Buttons) {
        lit = lit || b.MouseIn;
        b.MouseIn = false;
    }
    // Repaints only when a mark was really cleared.
    if (lit) Repaint();
}

// ---- the two pairs ----

TkxSkinUpDown::TkxSkinUpDown(TComponent* AOwner) : TkxCustomUpDown(AOwner) {
    SetBounds(Left(), Top(), 25, 50);
}

TkxSkinIntUpDown::TkxSkinIntUpDown(TComponent* AOwner) : TkxCustomUpDown(AOwner) {
    SetBounds(Left(), Top(), 50, 25);
}

// Reports timer steps only. The step on release comes through the click events, so an owner that
// follows every step hooks both kinds, as TkxSkinTimeEdit does.
void TkxSkinIntUpDown::Repeated(Integer Mode) {
    const TNotifyEvent& e = Mode == 1 ? OnDownChange : OnUpChange;
    if (e) e(this);
}

void TkxSkinIntUpDown::CMMouseLeave(TMessage& Message) {
    FHost.Hot = FHost.Old = -1;
    InheritedMessage<TkxSkinIntUpDown>(Message);
}

void TkxSkinIntUpDown::CreateControlSkinImage(TBitmap* B) {
    CalcRects();
    TCanvas* C = B->Canvas();
    // The buttons take their faces from a button record, with a second name as fallback; with
    // neither, each is a blank white field without an arrow.
    auto* rec = FSD.Record<TkxDataSkinButtonControl>("combobutton");
    if (!rec) rec = FSD.Record<TkxDataSkinButtonControl>("resizetoolbutton");
    TBitmap* picture = rec ? FSD.Picture(rec->PictureIndex) : nullptr;
    for (Integer i = 0; i < 2; ++i) {
        const TkxControlButton& b = Buttons[i];
        if (IsRectEmpty(b.R)) continue;
        const TkxFaceState state = FaceState(b.Down && b.MouseIn, b.MouseIn);
        if (!rec || !SkinRenderer().SkinFace(C, FSD, rec, state, b.R)) {
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(clWhite);
            C->FillRect(b.R);
            continue;
        }
        // The arrow takes the colour of the record's marker for the state.
        const TRect* marker = &rec->MenuMarkerRect;
        // A pressed button without a marker of its own uses the active one, and if that is empty
        // too, the plain one.
        if (state == kxfsPressed && !IsRectEmpty(rec->MenuMarkerDownRect)) marker = &rec->MenuMarkerDownRect;
        else if (state != kxfsIdle && !IsRectEmpty(rec->MenuMarkerActiveRect)) marker = &rec->MenuMarkerActiveRect;
        TColor color = state == kxfsPressed ? rec->DownFontColor : state == kxfsHot ? rec->ActiveFontColor : rec->FontColor;
        if (!IsRectEmpty(*marker) && picture)
            color = picture->Canvas()->Pixels(marker->Left + RectWidth(*marker) / 2, marker->Top + 3);
        TRect r = b.R;
        // The pressed arrow shifts on a copy, so the rectangle used for hit testing stays in
        // place.
        if (state == kxfsPressed) OffsetRect(r, 2, 2);
        DrawArrowImage3(C, r, color, ArrowCode(i));
    }
}

} // namespace kx
