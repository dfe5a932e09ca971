/*
 * Lets the user drag a thin strip to resize the control beside it. TSplitterSizing does the
 * arithmetic and holds the state of one drag, while TSplitter feeds it mouse events and draws the
 * moving line. A press runs Start, a move computes a size that is stored only if DoCanResize
 * accepts it, and the release applies the stored size and ends the drag. A non-null FControl marks
 * a drag in progress, so whatever depends on Sizing() has to run before the sizing's StopSizing
 * clears it.
 */
#include "platform/controls/Splitter.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

namespace kx {

// ---- the sizing ----

TControl* TSplitterSizing::FindControl() const {
    // Probes a single pixel just outside the splitter: left-aligned at Left 100, it looks at x 99,
    // which lies in a neighbour spanning 0 to 100.
    TWinControl* parent = FSplitter->Parent();
    if (!parent) return nullptr;
    const TAlign align = FSplitter->Align();
    TPoint p{FSplitter->Left(), FSplitter->Top()};
    switch (align) {
    case alLeft: --p.X; break;
    case alRight: p.X += FSplitter->Width(); break;
    case alTop: --p.Y; break;
    case alBottom: p.Y += FSplitter->Height(); break;
    default: return nullptr;
    }
    const bool before = align == alTop || align == alLeft;
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == FSplitter || !c->Visible() || !c->Enabled()) continue;
        // PtInRect finds no point in an empty rectangle. A left neighbour of width 0 at x 0 is
        // therefore widened to -1 .. 0, which holds the probe at -1.
        TRect r = c->BoundsRect();
        // A collapsed neighbour still has to be found again.
        if (r.Width() == 0) (before ? r.Left : r.Right) += before ? -1 : 1;
        if (r.Height() == 0) (before ? r.Top : r.Bottom) += before ? -1 : 1;
        if (PtInRect(r, p)) return c;
    }
    return nullptr;
}

bool TSplitterSizing::Start(Integer X, Integer Y) {
    FControl = FindControl();
    FDownPos = {X, Y};
    if (!FControl) return false;
    TWinControl* parent = FSplitter->Parent();
    const bool across = FSplitter->Align() == alLeft || FSplitter->Align() == alRight;
    // The largest size leaves MinSize pixels of the client area free beside the visible controls
    // aligned on the same axis, the splitter included. The loop also takes off the neighbour's own
    // size, which is added back after it: client width 400, MinSize 30, neighbour 100 and splitter
    // 3 give 400 - 30 - 100 - 3 + 100 = 367.
    FMaxSize = (across ? parent->ClientWidth() : parent->ClientHeight()) - MinSize();
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible()) continue;
        if (across && (c->Align() == alLeft || c->Align() == alRight)) FMaxSize -= c->Width();
        if (!across && (c->Align() == alTop || c->Align() == alBottom)) FMaxSize -= c->Height();
    }
    FMaxSize += across ? FControl->Width() : FControl->Height();
    // The mouse is still at FDownPos, so the offset is 0 and FNewSize starts as the present size,
    // clamped. A release without any move applies that value.
    UpdateSize(X, Y);
    if (TCustomForm* form = GetParentForm(FSplitter); form && form->ActiveControl()) {
        FActiveControl = form->ActiveControl();
        FOldKeyDown = FActiveControl->OnKeyDown;
        // The handler captures this object, so StopSizing has to put the old one back before the
        // object is destroyed.
        FActiveControl->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
            FocusKeyDown(Sender, Key, Shift);
        };
    }
    return true;
}

void TSplitterSizing::CalcSplitSize(Integer X, Integer Y, Integer& NewSize, Integer& Split) const {
    const TAlign align = FSplitter->Align();
    Split = (align == alLeft || align == alRight) ? X - FDownPos.X : Y - FDownPos.Y;
    Integer s = 0;
    switch (align) {
    case alLeft: s = FControl->Width() + Split; break;
    case alRight: s = FControl->Width() - Split; break;
    case alTop: s = FControl->Height() + Split; break;
    case alBottom: s = FControl->Height() - Split; break;
    default: break;
    }
    NewSize = s;
    if (s < MinSize()) NewSize = MinSize();
    else if (s > FMaxSize) NewSize = FMaxSize;
    // Moves the offset by as much as the clamp changed the size, so the ghost line stops where the
    // edge will. Left-aligned, width 100, MinSize 30, mouse at -90: s is 10, NewSize 30 and Split
    // -90 + 20 = -70. Right-aligned the size falls as the mouse moves right, hence the opposite
    // sign: +90 becomes +70.
    if (s != NewSize) Split += (align == alRight || align == alBottom) ? s - NewSize : NewSize - s;
}

bool TSplitterSizing::DoCanResize(Integer& NewSize) {
    bool accept = true;
    if (OnCanResize) OnCanResize(FSplitter, NewSize, accept);
    // Runs after the event, so a size the handler lowered to MinSize snaps shut as well. Only the
    // size becomes 0; the caller's split offset is untouched, and the ghost line stays at the
    // MinSize position.
    if (accept && NewSize <= MinSize() && FAutoSnapRef) NewSize = 0;
    return accept;
}

void TSplitterSizing::UpdateSize(Integer X, Integer Y) { CalcSplitSize(X, Y, FNewSize, FSplit); }

void TSplitterSizing::UpdateControlSize() {
    if (!FControl || FNewSize == FOldSize) return;
    TWinControl* parent = FSplitter->Parent();
    switch (FSplitter->Align()) {
    case alLeft: FControl->SetWidth(FNewSize); break;
    case alTop: FControl->SetHeight(FNewSize); break;
    case alRight:
        // Position and size change together to hold the far edge: Left 300 and width 100 going to
        // 60 give Left 340, and the right edge stays at 400. Alignment is held off until both are
        // set.
        parent->DisableAlign();
        FControl->SetBounds(FControl->Left() + FControl->Width() - FNewSize, FControl->Top(), FNewSize,
                            FControl->Height());
        parent->EnableAlign();
        break;
    case alBottom:
        parent->DisableAlign();
        FControl->SetBounds(FControl->Left(), FControl->Top() + FControl->Height() - FNewSize, FControl->Width(),
                            FNewSize);
        parent->EnableAlign();
        break;
    default: break;
    }
    FSplitter->Update();
    if (OnMoved) OnMoved(FSplitter);
    FOldSize = FNewSize;
}

void TSplitterSizing::StopSizing() {
    if (FControl) {
        // Cleared before any handler runs, so Sizing() is already false when OnMoved is called
        // below.
        FControl = nullptr;
        if (FActiveControl) {
            FActiveControl->OnKeyDown = std::move(FOldKeyDown);
            FOldKeyDown = nullptr;
            FActiveControl = nullptr;
        }
    }
    if (OnMoved) OnMoved(FSplitter);
}

void TSplitterSizing::FocusKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        if (OnCancel) OnCancel();
        StopSizing();
        return;
    }
    if (FOldKeyDown) {
        // The handler may end the sizing and give the event back: call a copy.
        TKeyEvent old = FOldKeyDown;
        old(Sender, Key, Shift);
    }
}

// ---- TSplitter ----

KX_PUBLISHED(TSplitter,
             Prop("Align", &TSplitter::Align, &TSplitter::SetAlign).Default(alLeft),
             Prop("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true),
             Prop("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false),
             Prop("Color", &TSplitter::Color, &TSplitter::SetColor),
             Prop("Cursor", &TSplitter::Cursor, &TSplitter::SetCursor).Default(crHSplit),
             Prop("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30),
             Prop("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern),
             Prop("Visible", &TSplitter::Visible, &TSplitter::SetVisible).Default(true),
             Prop("Width", &TSplitter::Width, &TSplitter::SetWidth).Default(3),
             Event("OnCanResize", &TSplitter::OnCanResize), Event("OnMoved", &TSplitter::OnMoved),
             Event("OnPaint", &TSplitter::OnPaint));

KX_REGISTER_CLASSES(TSplitter)

KX_BEGIN_MESSAGE_MAP(TSplitter)
KX_END_MESSAGE_MAP

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner), FSizing(this, FMinSize, FAutoSnap) {
    // Alignment, width and cursor repeat the defaults published above; change them in both places
    // together.
    SetAlign(alLeft);
    SetBounds(Left(), Top(), 3, 100);
    SetCursor(crHSplit);
    // Routes the sizing's question through the virtual CanResize, so an override takes part in the
    // decision on each move.
    FSizing.OnCanResize = [this](TObject*, Integer& NewSize, bool& Accept) { Accept = CanResize(NewSize); };
    FSizing.OnMoved = [this](TObject*) {
        if (OnMoved) OnMoved(this);
    };
}

TSplitter::~TSplitter() {
    // An unfinished drag gives the borrowed key event back.
    if (FSizing.Sizing()) {
        // Keeps the user's OnMoved from being called on a splitter that is being destroyed.
        FSizing.OnMoved = nullptr;
        StopSizing();
    }
}

void TSplitter::SetBeveled(bool Value) {
    FBeveled = Value;
    Repaint();
}

// Called from FSizing.DoCanResize through the constructor's lambda. NewSize arrives already
// clamped; what the handler writes into it is not clamped again, only snapped.
bool TSplitter::CanResize(Integer& NewSize) {
    bool accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, accept);
    return accept;
}

// The sizing's own rule (OnCanResize, then AutoSnap) with this class's
// CanResize in the place of the event.
bool TSplitter::DoCanResize(Integer& NewSize) { return FSizing.DoCanResize(NewSize); }

void TSplitter::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (FBeveled) {
        // The short ends are pushed two pixels outside the client area, so the bevel shows only as
        // lines along the splitter's length.
        if (Align() == alLeft || Align() == alRight) InflateRect(r, -1, 2);
        else InflateRect(r, 2, -1);
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    }
    if (OnPaint) OnPaint(this);
}

void TSplitter::AllocateLineDC() {
    // DCX_CLIPCHILDREN is left out so that the line can be drawn across the parent's child
    // windows.
    FLineDC = GetDCEx(Parent()->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (FResizeStyle == rsPattern) {
        // An 8 x 8 checkerboard: every other pixel inverted.
        static const uint16_t bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
        FBrush = CreatePatternBrush(pattern);
        // The brush keeps its own copy of the pattern, so the bitmap is no longer needed.
        DeleteObject(pattern);
        FPrevBrush = SelectObject(FLineDC, FBrush);
    }
}

void TSplitter::ReleaseLineDC() {
    if (!FLineDC) return;
    // GDI does not delete a brush that is selected into a DC, so the previous one goes back first.
    // FPrevBrush is null for rsLine, which selects none.
    if (FPrevBrush) SelectObject(FLineDC, FPrevBrush);
    ReleaseDC(Parent()->Handle(), FLineDC);
    if (FBrush) DeleteObject(FBrush);
    FLineDC = nullptr;
    FBrush = nullptr;
    FPrevBrush = nullptr;
}

void TSplitter::DrawLine() {
    if (!FLineDC) return;
    // PATINVERT is its own inverse: a second call at the same place restores the pixels. FSplit
    // and the splitter's position must therefore not change between drawing and erasing. For
    // rsLine the DC's default white brush inverts the whole bar.
    FLineVisible = !FLineVisible;
    TPoint p{Left(), Top()};
    if (Align() == alLeft || Align() == alRight) p.X = Left() + FSizing.FSplit;
    else p.Y = Top() + FSizing.FSplit;
    PatBlt(FLineDC, p.X, p.Y, Width(), Height(), PATINVERT);
}

void TSplitter::StopSizing() {
    // The line is erased while the DC still exists, and both steps come before FSizing.StopSizing,
    // after which Sizing() is false and this block would be skipped.
    if (FSizing.Sizing()) {
        if (FLineVisible) DrawLine();
        ReleaseLineDC();
    }
    FSizing.StopSizing();
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !FSizing.Start(X, Y)) return;
    // Escape through the active control erases the line and lets the DC go.
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
        AllocateLineDC();
        DrawLine();
    }
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!Shift.Contains(ssLeft) || !FSizing.Sizing()) return;
    const bool ghost = FResizeStyle == rsLine || FResizeStyle == rsPattern;
    Integer newSize = 0, split = 0;
    FSizing.CalcSplitSize(X, Y, newSize, split);
    // A refused size returns before anything is stored, so the line and the size applied on
    // release stay at the last accepted move.
    if (!DoCanResize(newSize)) return;
    // Erases at the old FSplit; the second call below draws at the new one.
    if (ghost) DrawLine();
    FSizing.FNewSize = newSize;
    FSizing.FSplit = split;
    if (FResizeStyle == rsUpdate) FSizing.UpdateControlSize();
    if (ghost) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FSizing.Sizing()) return;
    // Must precede UpdateControlSize: resizing the neighbour can move the splitter, and the
    // erasing stroke, placed from Left() and Top(), would then miss the line.
    if (FLineVisible) DrawLine();
    FSizing.UpdateControlSize();
    StopSizing();
}

} // namespace kx
