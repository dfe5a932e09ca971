// The splitters: the skin part both painted ones copy from their record, the
// class library's splitter in that skin, and the live splitter.
#include "controls/SkinCtrlsSplitter.h"

#include "platform/classes/Properties.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"

namespace kx {

// ---- the skin part ----

Integer TkxSplitterSkinPart::TakeSkinPart(TkxSkinData* SD, const String& Name) {
    // The picture is cleared before the record is looked up, so a missing name or a record of
    // another kind can't leave the former skin's picture behind. In the second case the index is
    // still not -1, which is why the Paint methods test both the index and FSkinPicture.
    const Integer index = SkinRecordIndex(SD, Name);
    FSkinPicture = nullptr;
    if (auto* r = SkinRecordAs<TkxDataSkinSplitterControl>(SD, index)) {
        Take(*r);
        FSkinPicture = SkinDataStoredPicture(SD, r->PictureIndex);
        // The cast limits the assignment to the grip fields, the base that this part and the
        // record share.
        static_cast<TkxSplitterGripLook&>(*this) = *r;
    }
    return index;
}

void TkxSplitterSkinPart::PaintSkinPart(TCanvas* C, TAlign Align, Integer W, Integer H) const {
    // The strip and its grip are put together off screen and reach C in a single draw, which
    // avoids flicker. The caller must have made sure that FSkinPicture isn't null.
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    // The strip is stretched along the splitter's length only; its thickness comes from SkinRect.
    // The two offsets are the lengths of the end pieces: a SkinRect 100 wide with LTPt.X 10 and
    // RTPt.X 90 gives 10 and 100 - 90 = 10.
    if (SplitsRows(Align))
        CreateHSkinImage(LTPt.X, RectWidth(SkinRect) - RTPt.X, &b, FSkinPicture, SkinRect, W, RectHeight(SkinRect),
                         StretchEffect);
    else
        CreateVSkinImage(LTPt.Y, RectHeight(SkinRect) - LBPt.Y, &b, FSkinPicture, SkinRect, RectWidth(SkinRect), H,
                         StretchEffect);
    // The grip is centred on the finished strip: on one 200 wide, a grip of 30 starts at 100 - 15
    // = 85. An empty rectangle means no grip, and an opaque grip that reaches outside the picture
    // is left out.
    if (!IsRectEmpty(GripperRect)) {
        const Integer x = b.Width() / 2 - RectWidth(GripperRect) / 2;
        const Integer y = b.Height() / 2 - RectHeight(GripperRect) / 2;
        if (GripperTransparent)
            skinctrls::DrawKeyedPart(b.Canvas(), x, y, FSkinPicture, GripperRect, GripperTransparentColor);
        else if (GripperRect.Left >= 0 && GripperRect.Top >= 0 && GripperRect.Right <= FSkinPicture->Width() &&
                 GripperRect.Bottom <= FSkinPicture->Height())
            b.Canvas()->CopyRect(Bounds(x, y, RectWidth(GripperRect), RectHeight(GripperRect)),
                                 FSkinPicture->Canvas(), GripperRect);
    }
    C->Draw(0, 0, &b);
}

namespace {
// The thickness a splitter takes on a skin change.
void applyThickness(TControl* Splitter, Integer Size) {
    // A size of zero or less leaves the splitter as it is, so a DefaultSize of 0 keeps the current
    // thickness. Only the dimension across the splitter is set, as the other one follows from the
    // alignment.
    if (Size <= 0) return;
    if (SplitsRows(Splitter->Align())) Splitter->SetHeight(Size);
    else Splitter->SetWidth(Size);
}
Integer skinThickness(const TkxSplitterSkinPart& Part, TAlign Align) {
    // A SkinRect of 100 by 8 gives 8 when the splitter divides rows and 100 when it divides
    // columns, so the record has to suit the alignment.
    return SplitsRows(Align) ? RectHeight(Part.SkinRect) : RectWidth(Part.SkinRect);
}
} // namespace

// ---- TkxSkinSplitter ----

KX_PUBLISHED(TkxSkinSplitter, Prop("Transparent", &TkxSkinSplitter::Transparent, &TkxSkinSplitter::SetTransparent),
             Prop("DefaultSize", &TkxSkinSplitter::DefaultSize, &TkxSkinSplitter::SetDefaultSize),
             Prop("SkinDataName", &TkxSkinSplitter::SkinDataName, &TkxSkinSplitter::SetSkinDataName),
             Prop("SkinData", &TkxSkinSplitter::SkinData, &TkxSkinSplitter::SetSkinData),
             Event("OnClick", &TkxSkinSplitter::OnClick), Event("OnDblClick", &TkxSkinSplitter::OnDblClick));

KX_BEGIN_MESSAGE_MAP(TkxSkinSplitter)
KX_END_MESSAGE_MAP

TkxSkinSplitter::TkxSkinSplitter(TComponent* AOwner) : TSplitter(AOwner) {
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
}

void TkxSkinSplitter::GetSkinData() { FIndex = TakeSkinPart(FSD, FSD.Name); }

void TkxSkinSplitter::ChangeSkinData() {
    // The record must be taken first, because skinThickness reads the SkinRect it brings. A
    // transparent splitter shows no skin and therefore gets the default size even when a record is
    // found.
    GetSkinData();
    const bool skinned = FIndex != -1 && !FTransparent;
    applyThickness(this, skinned ? skinThickness(*this, Align()) : FDefaultSize);
    Repaint();
}

void TkxSkinSplitter::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinSplitter::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // Paint draws nothing for a transparent splitter, so csOpaque has to go with it; otherwise the
    // parent wouldn't fill the area behind.
    TControlStyle style = ControlStyle();
    if (Value) style.Exclude(csOpaque);
    else style.Include(csOpaque);
    SetControlStyle(style);
    Repaint();
}

void TkxSkinSplitter::RequestAlign() {
    TSplitter::RequestAlign();
    // In the designer the skin name follows the alignment and replaces the one set before. At run
    // time the name stays as it is, whatever the alignment becomes.
    if (ComponentState().Contains(csDesigning)) FSD.Name = SplitsRows(Align()) ? "hsplitter" : "vsplitter";
}

void TkxSkinSplitter::Notification(TComponent* AComponent, TOperation Operation) {
    TSplitter::Notification(AComponent, Operation);
    // Passed on so that FSD hears when the skin data component is being removed.
    FSD.Notify(AComponent, Operation);
}

void TkxSkinSplitter::Paint() {
    if (Width() < 1 || Height() < 1 || FTransparent) return;
    GetSkinData();
    // A record without a picture has nothing to cut from: the built-in look.
    if (FIndex == -1 || !FSkinPicture || Align() == alNone || Align() == alClient) {
        TSplitter::Paint();
        return;
    }
    PaintSkinPart(Canvas(), Align(), Width(), Height());
}

// ---- TkxCustomSplitter ----

KX_PUBLISHED(TkxCustomSplitter,
             Prop("Align", &TkxCustomSplitter::Align, &TkxCustomSplitter::SetAlign).Default(alLeft),
             Prop("AutoSnap", &TkxCustomSplitter::AutoSnap, &TkxCustomSplitter::SetAutoSnap).Default(true),
             Prop("Color", &TkxCustomSplitter::Color, &TkxCustomSplitter::SetColor),
             Prop("Cursor", &TkxCustomSplitter::Cursor, &TkxCustomSplitter::SetCursor).Default(crHSplit),
             Prop("MinSize", &TkxCustomSplitter::MinSize, &TkxCustomSplitter::SetMinSize).Default(30),
             Prop("ParentColor", &TkxCustomSplitter::ParentColor, &TkxCustomSplitter::SetParentColor),
             Prop("Visible", &TkxCustomSplitter::Visible, &TkxCustomSplitter::SetVisible),
             Prop("Width", &TkxCustomSplitter::Width, &TkxCustomSplitter::SetWidth).Default(3),
             Event("OnCanResize", &TkxCustomSplitter::OnCanResize), Event("OnMoved", &TkxCustomSplitter::OnMoved),
             Event("OnPaint", &TkxCustomSplitter::OnPaint));

KX_BEGIN_MESSAGE_MAP(TkxCustomSplitter)
KX_END_MESSAGE_MAP

TkxCustomSplitter::TkxCustomSplitter(TComponent* AOwner)
    : TkxSkinControl(AOwner), FSizing(this, FMinSize, FAutoSnap) {
    SetAlign(alLeft);
    SetBounds(Left(), Top(), 3, Height() > 0 ? Height() : 100);
    SetCursor(crHSplit);
    // FSizing does the drag arithmetic and asks back through these two callbacks, so the events
    // carry this splitter as their sender. Capturing this is sound because FSizing is a member and
    // doesn't outlive it.
    FSizing.OnCanResize = [this](TObject*, Integer& NewSize, bool& Accept) { Accept = CanResize(NewSize); };
    FSizing.OnMoved = [this](TObject*) {
        if (OnMoved) OnMoved(this);
    };
}

TkxCustomSplitter::~TkxCustomSplitter() {
    // When the splitter is destroyed in the middle of a drag, the drag still has to be ended.
    // OnMoved is detached first, so that StopSizing can't raise the event from an object already
    // being destroyed.
    if (FSizing.Sizing()) {
        FSizing.OnMoved = nullptr;
        FSizing.StopSizing();
    }
}

bool TkxCustomSplitter::CanResize(Integer& NewSize) {
    // Without a handler every size is accepted. NewSize is a reference, so a handler may also
    // correct it instead of refusing it.
    bool accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, accept);
    return accept;
}

bool TkxCustomSplitter::DoCanResize(Integer& NewSize) { return FSizing.DoCanResize(NewSize); }

void TkxCustomSplitter::RequestAlign() {
    TkxSkinControl::RequestAlign();
    if (Designing()) FSD.Name = SplitsRows(Align()) ? "hsplitter" : "vsplitter";
    // Only the two split cursors are exchanged; a cursor chosen by the program stays. Going from
    // alLeft to alTop turns crHSplit into crVSplit.
    if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(SplitsRows(Align()) ? crVSplit : crHSplit);
}

void TkxCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) FSizing.Start(X, Y);
}

void TkxCustomSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseMove(Shift, X, Y);
    // The button state alone isn't enough: a press that began elsewhere can pass over the splitter
    // without a drag having been started here.
    if (!Shift.Contains(ssLeft) || !FSizing.Sizing()) return;
    Integer newSize = 0, split = 0;
    FSizing.CalcSplitSize(X, Y, newSize, split);
    // A refused size leaves FNewSize and FSplit untouched, so the last accepted size is the one
    // that MouseUp applies. An accepted one is stored before UpdateControlSize, which gets no
    // arguments and works from the stored values.
    if (!DoCanResize(newSize)) return;
    FSizing.FNewSize = newSize;
    FSizing.FSplit = split;
    FSizing.UpdateControlSize();
}

void TkxCustomSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseUp(Button, Shift, X, Y);
    if (!FSizing.Sizing()) return;
    // The last accepted size is applied while the drag is still on; StopSizing ends it afterwards.
    FSizing.UpdateControlSize();
    FSizing.StopSizing();
}

// ---- TkxSkinSplitterEx ----

KX_PUBLISHED(TkxSkinSplitterEx, Prop("DefaultSize", &TkxSkinSplitterEx::DefaultSize, &TkxSkinSplitterEx::SetDefaultSize),
             Prop("SkinDataName", &TkxSkinSplitterEx::SkinDataName, &TkxSkinSplitterEx::SetSkinDataName),
             Prop("SkinData", &TkxSkinSplitterEx::SkinData, &TkxSkinSplitterEx::SetSkinData),
             Event("OnClick", &TkxSkinSplitterEx::OnClick), Event("OnDblClick", &TkxSkinSplitterEx::OnDblClick));

KX_REGISTER_CLASSES(TkxSkinSplitter, TkxCustomSplitter, TkxSkinSplitterEx)

KX_BEGIN_MESSAGE_MAP(TkxSkinSplitterEx)
KX_END_MESSAGE_MAP

TkxSkinSplitterEx::TkxSkinSplitterEx(TComponent* AOwner) : TkxCustomSplitter(AOwner) { FSD.Name = "vsplitter"; }

void TkxSkinSplitterEx::GetSkinData() { FIndex = TakeSkinPart(FSD, FSD.Name); }

void TkxSkinSplitterEx::ChangeSkinData() {
    GetSkinData();
    // This splitter has no transparent mode, so the record alone decides between the skin's
    // thickness and the default. GetSkinData must come first here too.
    applyThickness(this, FIndex != -1 ? skinThickness(*this, Align()) : FDefaultSize);
    Repaint();
}

void TkxSkinSplitterEx::Paint() {
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    // With alNone or alClient there is no side to split along, hence no direction to stretch the
    // skin in. A plain fill in the button face colour covers these cases and a missing record or
    // picture.
    if (FIndex == -1 || !FSkinPicture || Align() == alNone || Align() == alClient) {
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(ClientRect());
        return;
    }
    PaintSkinPart(Canvas(), Align(), Width(), Height());
}

} // namespace kx
