// The windowed skinned-control bases.
#include "controls/SkinCtrls.h"

#include "platform/classes/Properties.h"

#include "controls/SkinCtrlsInternal.h"
#include "forms/SkinMenus.h"
#include "graphics/kxeffbmp.h"
#include "graphics/kxeffbmpEffects.h"

namespace kx {

// None declares a default: every value is stored.
KX_PUBLISHED(TkxSkinControl,
             Prop("HintTitle", &TkxSkinControl::HintTitle, &TkxSkinControl::SetHintTitle),
             Prop("HintImageIndex", &TkxSkinControl::HintImageIndex, &TkxSkinControl::SetHintImageIndex),
             Prop("HintImageList", &TkxSkinControl::HintImageList, &TkxSkinControl::SetHintImageList),
             Prop("DrawDefault", &TkxSkinControl::DrawDefault, &TkxSkinControl::SetDrawDefault),
             Prop("SkinData", &TkxSkinControl::SkinData, &TkxSkinControl::SetSkinData),
             Prop("AreaName", &TkxSkinControl::AreaName, &TkxSkinControl::SetAreaName),
             Prop("SkinDataName", &TkxSkinControl::SkinDataName, &TkxSkinControl::SetSkinDataName),
             Prop("AlphaBlend", &TkxSkinControl::AlphaBlend, &TkxSkinControl::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinControl::AlphaBlendValue, &TkxSkinControl::SetAlphaBlendValue),
             Prop("UseSkinCursor", &TkxSkinControl::UseSkinCursor, &TkxSkinControl::SetUseSkinCursor));

KX_PUBLISHED(TkxSkinCustomControl,
             Prop("DefaultFont", &TkxSkinCustomControl::DefaultFont, &TkxSkinCustomControl::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinCustomControl::UseSkinFont, &TkxSkinCustomControl::SetUseSkinFont),
             Prop("DefaultWidth", &TkxSkinCustomControl::DefaultWidth, &TkxSkinCustomControl::SetDefaultWidth),
             Prop("DefaultHeight", &TkxSkinCustomControl::DefaultHeight, &TkxSkinCustomControl::SetDefaultHeight));

Integer kxGetResizeMode(const TRect& SkinRect, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt) {
    if (RectWidth(SkinRect) <= 0 || RectHeight(SkinRect) <= 0) return -1;
    if (RBPt.X != 0 && RBPt.Y != 0) return 1;
    if (RTPt.X != 0 || RTPt.Y != 0) return 2;
    if (LBPt.X != 0 || LBPt.Y != 0) return 3;
    return 0;
}

namespace skinctrls {

Integer LookUpRecord(const TkxSkinData* SD, const String& Name) {
    if (!SD || SD->Empty) return -1;
    return SD->GetControlIndex(Name);
}

TBitmap* SkinPicture(const TkxSkinData* SD, Integer Index) {
    if (!SD || Index < 0 || Index >= static_cast<Integer>(SD->FActivePictures.size())) return nullptr;
    return SD->FActivePictures[size_t(Index)].get();
}

void MixWithParent(TControl* Control, TBitmap* B, Byte AlphaBlendValue, HDC DC) {
    TBitmap parent;
    parent.SetPixelFormat(pf32bit);
    parent.SetSize(B->Width(), B->Height());
    GetParentImage(Control, parent.Canvas());
    auto own = TkxEffectBmp::CreateFromhWnd(B->Handle());
    auto under = TkxEffectBmp::CreateFromhWnd(parent.Handle());
    own->Morph(under.get(), 1.0 - AlphaBlendValue / 255.0);
    own->Draw(DC, 0, 0);
}


void MorphBy(TkxEffectBmp* A, const TkxEffectBmp* B, Double Kf, TMorphKind Kind) {
    switch (Kind) {
    case mkDefault: A->Morph(B, Kf); break;
    case mkGradient: A->MorphGrad(B, Kf); break;
    case mkLeftGradient: A->MorphLeftGrad(B, Kf); break;
    case mkRightGradient: A->MorphRightGrad(B, Kf); break;
    case mkLeftSlide: A->MorphLeftSlide(B, Kf); break;
    case mkRightSlide: A->MorphRightSlide(B, Kf); break;
    case mkPush: A->MorphPush(B, Kf); break;
    }
}

void LinkImagesMenu(TComponent* Button, TkxSkinImagesMenu*& Field, TkxSkinImagesMenu* Value,
                    const std::shared_ptr<bool>& Alive, std::function<void()> Repaint) {
    if (Field && Field != Value) Field->RemoveFreeNotification(Button);
    Field = Value;
    if (!Value) return;
    Value->FreeNotification(Button);
    // The menu keeps this event after the button is gone.
    Value->OnInternalChange = [alive = Alive, repaint = std::move(Repaint)](TObject*) {
        if (*alive) repaint();
    };
}

TkxImagesMenuItem* ShownMenuItem(const TkxSkinImagesMenu* Menu, bool UseImage) {
    if (!Menu || !UseImage) return nullptr;
    return Menu->GetSelectedItem();
}
} // namespace skinctrls

// ---------------------------------------------------------------------------
// TkxSkinControl

KX_BEGIN_MESSAGE_MAP(TkxSkinControl)
KX_MESSAGE(WM_MOVE, WMMOVE)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_CHECKPARENTBG, WMCHECKPARENTBG)
KX_END_MESSAGE_MAP

TkxSkinControl::TkxSkinControl(TComponent* AOwner) : TCustomControl(AOwner) {}

TkxSkinControl::~TkxSkinControl() = default;

void TkxSkinControl::SetSkinData(TkxSkinData* Value) {
    ReplaceLink(FSD, Value);
    if (Value && !Value->Empty && !Designing()) ChangeSkinData();
}

void TkxSkinControl::SetSkinDataName(const String& Value) { FSkinDataName = Value; }

void TkxSkinControl::SetHintImageList(TCustomImageList* Value) {
    ReplaceLink(FHintImageList, Value);
}

void TkxSkinControl::SetAlphaBlend(bool Value) {
    FAlphaBlend = Value;
    Repaint();
}

void TkxSkinControl::SetAlphaBlendValue(Byte Value) {
    FAlphaBlendValue = Value;
    Repaint();
}

void TkxSkinControl::GetSkinData() { FIndex = skinctrls::LookUpRecord(FSD, FSkinDataName); }

void TkxSkinControl::ApplySkinCursor() {
    if (!FUseSkinCursor) return;
    if (CursorIndex == -1 || !FSD) SetCursor(crDefault);
    else SetCursor(static_cast<TCursor>(FSD->StartCursorIndex + CursorIndex));
}

void TkxSkinControl::ChangeSkinData() {
    GetSkinData();
    ApplySkinCursor();
    Repaint();
}

void TkxSkinControl::BeforeChangeSkinData() { FIndex = -1; }

void TkxSkinControl::CheckParentBackground() {
    if (!FAlphaBlend) return;
    Repaint();
    CheckControlsBackground();
}

void TkxSkinControl::CheckControlsBackground() {
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w->HandleAllocated()) SendMessage(w->WindowHandle(), WM_CHECKPARENTBG, 0, 0);
        } else {
            c->Perform(WM_CHECKPARENTBG, 0, 0);
        }
    }
}

void TkxSkinControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) {
        FSD = nullptr;
        FIndex = -1;
    }
    if (AComponent == FHintImageList) FHintImageList = nullptr;
}

void TkxSkinControl::PaintImage(TBitmap* B) {
    if (!FAlphaBlend) Canvas()->Draw(0, 0, B);
    else skinctrls::MixWithParent(this, B, FAlphaBlendValue, Canvas()->Handle());
}

void TkxSkinControl::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(Width(), Height());
    if (FIndex != -1) CreateControlSkinImage(&B);
    else if (FDrawDefault) CreateControlDefaultImage(&B);
    if (B.Empty()) return;
    PaintImage(&B);
}

void TkxSkinControl::WMMOVE(TWMMove& Message) {
    InheritedMessage<TkxSkinControl>(Message);
    if (FAlphaBlend) Repaint();
}

void TkxSkinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result() = 1; }

void TkxSkinControl::WMPaint(TWMPaint& Message) {
    struct Guard {
        bool& Flag;
        explicit Guard(bool& F) : Flag(F) { Flag = true; }
        ~Guard() { Flag = false; }
    } guard(FromWMPaint);
    InheritedMessage<TkxSkinControl>(Message);
}

void TkxSkinControl::WMCHECKPARENTBG(TMessage& Message) {
    (void)Message;
    CheckParentBackground();
}

// ---------------------------------------------------------------------------
// TkxSkinCustomControl

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomControl)
KX_END_MESSAGE_MAP

TkxSkinCustomControl::TkxSkinCustomControl(TComponent* AOwner)
    : TkxSkinControl(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetStyle({});
    FDefaultFont->SetHeight(13);
    FDefaultFont->OnChange = [this](TObject* Sender) { defaultFontChanged(Sender); };
}

TkxSkinCustomControl::~TkxSkinCustomControl() {
    // The window owns the region it was given; it goes with the window.
    FRgn = nullptr;
}

void TkxSkinCustomControl::defaultFontChanged(TObject* Sender) {
    (void)Sender;
    DefaultFontChange();
    if (FIndex == -1) Repaint();
}

void TkxSkinCustomControl::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    DefaultFontChange();
}

void TkxSkinCustomControl::SetDefaultWidth(Integer Value) {
    FDefaultWidth = Value;
    if (FIndex == -1 && Value > 0) SetWidth(Value);
}

void TkxSkinCustomControl::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    if (FIndex == -1 && Value > 0) SetHeight(Value);
}

Integer TkxSkinCustomControl::GetResizeMode() const { return kxGetResizeMode(SkinRect, RTPt, LBPt, RBPt); }

void TkxSkinCustomControl::GetSkinData() {
    TkxSkinControl::GetSkinData();
    if (FIndex == -1) return;
    auto* r = dynamic_cast<TkxDataSkinCustomControl*>(FSD->CtrlList[size_t(FIndex)].get());
    if (!r) {
        ResizeMode = 0;
        Picture = nullptr;
        MaskPicture = nullptr;
        return;
    }
    skinctrls::CopyRecord(*this, *r);
    Picture = skinctrls::SkinPicture(FSD, r->PictureIndex);
    MaskPicture = skinctrls::SkinPicture(FSD, r->MaskPictureIndex);
    ResizeMode = GetResizeMode();
}

void TkxSkinCustomControl::CalcSize(Integer& W, Integer& H) { skinctrls::CalcSize(*this, FIndex, W, H); }

TRect TkxSkinCustomControl::GetNewRect(const TRect& R) const { return skinctrls::GetNewRect(*this, R); }

void TkxSkinCustomControl::CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R) {
    if (ResizeMode == 1 && FForceBackground) return;
    skinctrls::CreateImage(*this, B, APicture, R);
}

void TkxSkinCustomControl::CreateControlSkinImage(TBitmap* B) { CreateSkinControlImage(B, Picture, SkinRect); }

void TkxSkinCustomControl::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->Brush()->SetStyle(bsSolid);
    B->Canvas()->FillRect(Rect(0, 0, Width(), Height()));
}

void TkxSkinCustomControl::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    if (FIndex == -1 || !FForceBackground || ResizeMode != 1 || FAlphaBlend) {
        TkxSkinControl::Paint();
        return;
    }
    paintForcedBackground();
}

void TkxSkinCustomControl::paintForcedBackground() {
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect,
                           &left, &top, &right, &bottom, Picture, SkinRect, Width(), Height(), LeftStretch,
                           TopStretch, RightStretch, BottomStretch);
    CreateControlSkinImage(&top);
    TCanvas* C = Canvas();
    const Integer tw = RectWidth(ClRect), th = RectHeight(ClRect);
    // A client part of no size is a skin fault: there is nothing to tile.
    if (FDrawbackground && Picture && tw > 0 && th > 0) {
        TBitmap tile;
        tile.SetPixelFormat(pf32bit);
        tile.SetSize(tw, th);
        tile.Canvas()->CopyRect(Rect(0, 0, tw, th), Picture->Canvas(),
                                Bounds(SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, tw, th));
        HDC dc = C->Handle();
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom);
        const Integer nw = RectWidth(NewClRect), nh = RectHeight(NewClRect);
        if (!StretchEffect) {
            for (Integer i = 0; i <= nw / tw; ++i)
                for (Integer j = 0; j <= nh / th; ++j) C->Draw(NewClRect.Left + i * tw, NewClRect.Top + j * th, &tile);
        } else if (nw > 0 && nh > 0) {
            switch (StretchType) {
            case kxstFull:
                C->StretchDraw(NewClRect, &tile);
                break;
            case kxstHorz:
                for (Integer i = 0; i <= nw / tw; ++i)
                    C->StretchDraw(Bounds(NewClRect.Left + i * tw, NewClRect.Top, tw, nh), &tile);
                break;
            case kxstVert:
                for (Integer j = 0; j <= nh / th; ++j)
                    C->StretchDraw(Bounds(NewClRect.Left, NewClRect.Top + j * th, nw, th), &tile);
                break;
            }
        }
        RestoreDC(dc, saved);
    }
    C->Draw(0, 0, &top);
    C->Draw(0, top.Height(), &left);
    C->Draw(Width() - right.Width(), top.Height(), &right);
    C->Draw(0, Height() - bottom.Height(), &bottom);
}

void TkxSkinCustomControl::ChangeSkinData() {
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
            return;
        }
    }
    SetControlRegion();
    Repaint();
}

void TkxSkinCustomControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    GetSkinData();
    const bool pending = FIndex != -1 && (AWidth != Width() || AHeight != Height());
    if (pending) {
        CalcSize(AWidth, AHeight);
        if (ResizeMode == 0) NewClRect = ClRect;
    }
    TkxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (pending) {
        SetControlRegion();
        Repaint();
    }
    if (FIndex != -1 && StretchEffect) CheckControlsBackground();
}

void TkxSkinCustomControl::CreateWnd() {
    TkxSkinControl::CreateWnd();
    // A region set before the window existed had nowhere to go.
    FRgn = nullptr;
    SetControlRegion();
}

void TkxSkinCustomControl::SetControlRegion() {
    if (!Parent() || !HandleAllocated()) return;
    if (!MaskPicture || FIndex == -1) {
        if (FRgn) {
            SetWindowRgn(WindowHandle(), nullptr, TRUE);
            FRgn = nullptr;
        }
        return;
    }
    CreateControlRegion();
}

void TkxSkinCustomControl::CreateControlRegion() {
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    HRGN rgn = nullptr;
    const Integer sw = RectWidth(SkinRect), sh = RectHeight(SkinRect);
    switch (ResizeMode) {
    case 0:
        CreateSkinSimplyRegion(rgn, MaskPicture);
        break;
    case 1:
        CreateSkinRegion(rgn, LTPt, RTPt, LBPt, RBPt, ClRect, NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint,
                         NewClRect, MaskPicture, Width(), Height());
        break;
    case 2: {
        const TPoint nr = Point(RTPt.X + Width() - sw, RTPt.Y);
        CreateSkinRegion(rgn, LTPt, RTPt, LTPt, RTPt, ClRect, NewLTPoint, nr, NewLTPoint, nr, NewClRect, MaskPicture,
                         Width(), Height());
        break;
    }
    case 3: {
        const TPoint nb = Point(LBPt.X, LBPt.Y + Height() - sh);
        CreateSkinRegion(rgn, LTPt, LTPt, LBPt, LBPt, ClRect, NewLTPoint, NewLTPoint, nb, nb, NewClRect, MaskPicture,
                         Width(), Height());
        break;
    }
    default:
        break;
    }
    // The window owns the region it is given and deletes the one it held.
    SetWindowRgn(WindowHandle(), rgn, TRUE);
    FRgn = rgn;
}

} // namespace kx
