// The windowless skinned-control bases.
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "platform/classes/Properties.h"

namespace kx {

// Gives controls without a window of their own a skinned look, drawn into a bitmap and then put on
// the parent's surface. Paint looks the record up by name each time and lets
// CreateControlSkinImage or CreateControlDefaultImage fill the bitmap, and PaintImage copies it or
// blends it with the parent. The second class adds a default font and size, and pictures that
// resize with the control. FIndex is the shared state: -1 means no record, and GetSkinData must
// refresh it before the copied skin fields are used.
KX_PUBLISHED(TkxGraphicSkinControl,
             Prop("HintTitle", &TkxGraphicSkinControl::HintTitle, &TkxGraphicSkinControl::SetHintTitle),
             Prop("HintImageIndex", &TkxGraphicSkinControl::HintImageIndex, &TkxGraphicSkinControl::SetHintImageIndex),
             Prop("HintImageList", &TkxGraphicSkinControl::HintImageList, &TkxGraphicSkinControl::SetHintImageList),
             Prop("DrawDefault", &TkxGraphicSkinControl::DrawDefault, &TkxGraphicSkinControl::SetDrawDefault),
             Prop("SkinData", &TkxGraphicSkinControl::SkinData, &TkxGraphicSkinControl::SetSkinData),
             Prop("AreaName", &TkxGraphicSkinControl::AreaName, &TkxGraphicSkinControl::SetAreaName),
             Prop("SkinDataName", &TkxGraphicSkinControl::SkinDataName, &TkxGraphicSkinControl::SetSkinDataName),
             Prop("AlphaBlend", &TkxGraphicSkinControl::AlphaBlend, &TkxGraphicSkinControl::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxGraphicSkinControl::AlphaBlendValue,
                  &TkxGraphicSkinControl::SetAlphaBlendValue),
             Prop("UseSkinCursor", &TkxGraphicSkinControl::UseSkinCursor, &TkxGraphicSkinControl::SetUseSkinCursor));

KX_PUBLISHED(TkxGraphicSkinCustomControl,
             Prop("DefaultFont", &TkxGraphicSkinCustomControl::DefaultFont,
                  &TkxGraphicSkinCustomControl::SetDefaultFont),
             Prop("UseSkinFont", &TkxGraphicSkinCustomControl::UseSkinFont,
                  &TkxGraphicSkinCustomControl::SetUseSkinFont),
             Prop("DefaultWidth", &TkxGraphicSkinCustomControl::DefaultWidth,
                  &TkxGraphicSkinCustomControl::SetDefaultWidth),
             Prop("DefaultHeight", &TkxGraphicSkinCustomControl::DefaultHeight,
                  &TkxGraphicSkinCustomControl::SetDefaultHeight));

KX_BEGIN_MESSAGE_MAP(TkxGraphicSkinControl)
KX_MESSAGE(WM_CHECKPARENTBG, WMCHECKPARENTBG)
KX_MESSAGE(WM_MOVE, WMMOVE)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

TkxGraphicSkinControl::TkxGraphicSkinControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

TkxGraphicSkinControl::~TkxGraphicSkinControl() = default;

// The link is replaced in any case, but the new look is taken at once only from loaded data and
// outside the designer.
void TkxGraphicSkinControl::SetSkinData(TkxSkinData* Value) {
    ReplaceLink(FSD, Value);
    if (Value && !Value->Empty && !Designing()) ChangeSkinData();
}

void TkxGraphicSkinControl::SetHintImageList(TCustomImageList* Value) {
    ReplaceLink(FHintImageList, Value);
}

void TkxGraphicSkinControl::SetAlphaBlend(bool Value) {
    FAlphaBlend = Value;
    Repaint();
}

void TkxGraphicSkinControl::SetAlphaBlendValue(Byte Value) {
    FAlphaBlendValue = Value;
    Repaint();
}

void TkxGraphicSkinControl::GetSkinData() { FIndex = skinctrls::LookUpRecord(FSD, FSkinDataName); }

void TkxGraphicSkinControl::ApplySkinCursor() {
    if (!FUseSkinCursor) return;
    // CursorIndex counts from the first cursor of the skin data: a start of 100 and an index of 2
    // give cursor 102. Without a cursor in the record or without skin data the control goes back
    // to the default one.
    if (CursorIndex == -1 || !FSD) SetCursor(crDefault);
    else SetCursor(static_cast<TCursor>(FSD->StartCursorIndex + CursorIndex));
}

void TkxGraphicSkinControl::ChangeSkinData() {
    GetSkinData();
    ApplySkinCursor();
    Repaint();
}

// Forgets the record before the skin data changes, since the index may point to something else
// afterwards. The next GetSkinData finds it again by name.
void TkxGraphicSkinControl::BeforeChangeSkinData() { FIndex = -1; }

void TkxGraphicSkinControl::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A component being removed must not stay referenced. FIndex is cleared along with FSD,
    // because the derived GetSkinData goes through FSD whenever FIndex is not -1.
    if (AComponent == FSD) {
        FSD = nullptr;
        FIndex = -1;
    }
    if (AComponent == FHintImageList) FHintImageList = nullptr;
}

void TkxGraphicSkinControl::PaintImage(TBitmap* B) {
    if (!FAlphaBlend) Canvas()->Draw(0, 0, B);
    else skinctrls::MixWithParent(this, B, FAlphaBlendValue, Canvas()->Handle());
}

void TkxGraphicSkinControl::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    // Looked up on each paint, so a skin exchanged since the last one is not drawn from a stale
    // index.
    GetSkinData();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    if (FIndex != -1) CreateControlSkinImage(&B);
    else if (FDrawDefault) CreateControlDefaultImage(&B);
    if (B.Empty()) return;
    PaintImage(&B);
}

void TkxGraphicSkinControl::WMCHECKPARENTBG(TMessage& Message) {
    (void)Message;
    // A blended control shows the parent through it, so its picture is out of date once the
    // background changes. An opaque one does not depend on it.
    if (FAlphaBlend) Repaint();
}

void TkxGraphicSkinControl::WMMOVE(TWMMove& Message) {
    InheritedMessage<TkxGraphicSkinControl>(Message);
    // The same holds after a move, which puts another piece of the parent behind the control.
    if (FAlphaBlend) Repaint();
}

// A result of 1 reports the background as done, which avoids a flash before Paint draws its
// bitmap.
void TkxGraphicSkinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result() = 1; }

// ---------------------------------------------------------------------------

KX_BEGIN_MESSAGE_MAP(TkxGraphicSkinCustomControl)
KX_END_MESSAGE_MAP

TkxGraphicSkinCustomControl::TkxGraphicSkinCustomControl(TComponent* AOwner)
    : TkxGraphicSkinControl(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetStyle({});
    FDefaultFont->SetHeight(13);
    // Connected last, so that the three settings above do not call the handler during
    // construction.
    FDefaultFont->OnChange = [this](TObject* Sender) { defaultFontChanged(Sender); };
}

TkxGraphicSkinCustomControl::~TkxGraphicSkinCustomControl() = default;

void TkxGraphicSkinCustomControl::defaultFontChanged(TObject* Sender) {
    (void)Sender;
    DefaultFontChange();
    // Only the built-in look is repainted here; a control with a record leaves any reaction to
    // DefaultFontChange.
    if (FIndex == -1) Repaint();
}

void TkxGraphicSkinCustomControl::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    DefaultFontChange();
}

void TkxGraphicSkinCustomControl::SetDefaultWidth(Integer Value) {
    FDefaultWidth = Value;
    // The default size acts only without a skin record, and 0 or less means that there is none. It
    // is stored in either case, so ChangeSkinData can apply it when a later skin has no record.
    if (FIndex == -1 && Value > 0) SetWidth(Value);
}

void TkxGraphicSkinCustomControl::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    if (FIndex == -1 && Value > 0) SetHeight(Value);
}

Integer TkxGraphicSkinCustomControl::GetResizeMode() const { return kxGetResizeMode(SkinRect, RTPt, LBPt, RBPt); }

void TkxGraphicSkinCustomControl::GetSkinData() {
    TkxGraphicSkinControl::GetSkinData();
    if (FIndex == -1) return;
    auto* r = dynamic_cast<TkxDataSkinCustomControl*>(FSD->CtrlList[size_t(FIndex)].get());
    // With a record of another class FIndex stays set while Picture is null, so FIndex alone does
    // not prove that there is a picture to draw.
    if (!r) {
        ResizeMode = 0;
        Picture = nullptr;
        return;
    }
    skinctrls::CopyRecord(*this, *r);
    Picture = skinctrls::SkinPicture(FSD, r->PictureIndex);
    // The mode is worked out from SkinRect and the corner points of this object, so it has to
    // follow the copying of the record.
    ResizeMode = GetResizeMode();
}

void TkxGraphicSkinCustomControl::CalcSize(Integer& W, Integer& H) { skinctrls::CalcSize(*this, FIndex, W, H); }

TRect TkxGraphicSkinCustomControl::GetNewRect(const TRect& R) const { return skinctrls::GetNewRect(*this, R); }

void TkxGraphicSkinCustomControl::CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R) {
    skinctrls::CreateImage(*this, B, APicture, R);
}

void TkxGraphicSkinCustomControl::CreateControlSkinImage(TBitmap* B) { CreateSkinControlImage(B, Picture, SkinRect); }

void TkxGraphicSkinCustomControl::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->Brush()->SetStyle(bsSolid);
    B->Canvas()->FillRect(Rect(0, 0, Width(), Height()));
}

void TkxGraphicSkinCustomControl::ChangeSkinData() {
    GetSkinData();
    ApplySkinCursor();
    if (FIndex == -1) {
        if (FDefaultWidth > 0) SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    } else {
        Integer w = Width(), h = Height();
        CalcSize(w, h);
        if (w != Width() || h != Height()) {
            SetBounds(Left(), Top(), w, h);
            // SetBounds repaints by itself when a skinned control changes size, so the Repaint
            // below would be a second one.
            return;
        }
    }
    Repaint();
}

void TkxGraphicSkinCustomControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    GetSkinData();
    // Decided before the inherited call, after which Width and Height already hold the new size
    // and the comparison would find no change.
    const bool pending = FIndex != -1 && (AWidth != Width() || AHeight != Height());
    if (pending) {
        // CalcSize may change both sizes, so a skin can hold the control to its own measure
        // whatever was asked. A plain move skips this and keeps the size.
        CalcSize(AWidth, AHeight);
        // In mode 0 the client area is taken from the record as it stands.
        if (ResizeMode == 0) NewClRect = ClRect;
    }
    TkxGraphicSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (pending) Repaint();
}

} // namespace kx
