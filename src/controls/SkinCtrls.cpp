// The skinned-control bases: the cores both twins share and what each twin
// adds.
#include "controls/SkinCtrls.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"

#include "controls/SkinCtrlsInternal.h"
#include "graphics/SkinRenderer.h"
#include "hint/SkinHint.h"
#include "menus/SkinMenus.h"
#include "bitmap/kxeffbmp.h"
#include "bitmap/kxeffbmpEffects.h"

namespace kx {

namespace skinctrls {

// Draws B on DC blended with what the parent shows behind the control. The parent's image is taken
// into a 32-bit bitmap of B's own size, so that both images match pixel for pixel before they are
// mixed.
void MixWithParent(TControl* Control, TBitmap* B, Byte AlphaBlendValue, HDC DC) {
    TBitmap parent;
    parent.SetPixelFormat(pf32bit);
    parent.SetSize(B->Width(), B->Height());
    GetParentImage(Control, parent.Canvas());
    // Despite its name, CreateFromhWnd is given bitmap handles here, not window handles.
    auto own = TkxEffectBmp::CreateFromhWnd(B->Handle());
    auto under = TkxEffectBmp::CreateFromhWnd(parent.Handle());
    // The weight is the parent's share, the reverse of the control's alpha: 255 gives 0.0, 51
    // gives 0.8 and 0 gives 1.0.
    own->Morph(under.get(), 1.0 - AlphaBlendValue / 255.0);
    own->Draw(DC, 0, 0);
}

namespace {
// A button's hook in its image-grid menu's change event. Several buttons may
// be given one menu, the last one taking the event: the Alive flag tells
// whose hook it is.
struct TImagesMenuHook {
    // Shared with the button, so the flag can still be read after the button is gone. Its address
    // also identifies the hook: UnlinkImagesMenu compares pointers, not the values they point to.
    std::shared_ptr<bool> Alive;
    std::function<void()> Repaint;
    void operator()(TObject*) const {
        // A menu may outlive the button it last hooked.
        if (*Alive) Repaint();
    }
};
} // namespace

// Puts Value into the button's Field and hooks its change event. Any handler the event held before
// is replaced, so of several buttons sharing a menu the last one linked gets the repaints. A null
// Value just drops the old link.
void LinkImagesMenu(TComponent* Button, TkxSkinImagesMenu*& Field, TkxSkinImagesMenu* Value,
                    const std::shared_ptr<bool>& Alive, std::function<void()> Repaint) {
    // Must run while Field still names the old menu. Giving the same menu again skips this step
    // but still installs a new hook below, which takes the event back from a button that was
    // linked later.
    if (Field && Field != Value) UnlinkImagesMenu(Button, Field, Alive);
    Field = Value;
    if (!Value) return;
    Value->FreeNotification(Button);
    Value->OnInternalChange = TImagesMenuHook{Alive, std::move(Repaint)};
}

// Undoes LinkImagesMenu. Field is emptied first, so the button no longer refers to the menu
// whichever way the function returns. Calling it with an empty Field does nothing.
void UnlinkImagesMenu(TComponent* Button, TkxSkinImagesMenu*& Field, const std::shared_ptr<bool>& Alive) {
    TkxSkinImagesMenu* menu = Field;
    if (!menu) return;
    Field = nullptr;
    menu->RemoveFreeNotification(Button);
    // A menu being freed may already have lost its event with the rest of
    // its own part; one that lives on must not call into the button.
    if (menu->ComponentState().Contains(csDestroying)) return;
    // target gives null when the event is empty or holds another kind of handler. Comparing Alive
    // as well leaves the hook of another button that took the event over from this one.
    const auto* hook = menu->OnInternalChange.target<TImagesMenuHook>();
    if (hook && hook->Alive == Alive) menu->OnInternalChange = nullptr;
}

TkxImagesMenuItem* ShownMenuItem(const TkxSkinImagesMenu* Menu, bool UseImage) {
    if (!Menu || !UseImage) return nullptr;
    return Menu->GetSelectedItem();
}

namespace {
// A new 32-bit bitmap is white.
void whiten(TBitmap& B) {
    // Works on 32-bit bitmaps only, since each pixel is written as one uint32_t. The three colour
    // bytes are filled and the top byte stays 0. Rows are fetched one by one, so their order in
    // memory does not matter.
    for (Integer y = 0; y < B.Height(); ++y) {
        auto* row = static_cast<uint32_t*>(B.ScanLine(y));
        std::fill(row, row + B.Width(), 0x00FFFFFFu);
    }
}

} // namespace

namespace {
// One canvas, made at the first call and kept until the program ends, that serves as the pattern
// of an unused canvas. Nothing may draw with it or change its tools, or ResetCanvas would spread
// the change to the images it resets.
TCanvas& freshCanvas() {
    static TCanvas fresh;
    return fresh;
}

bool samePen(TPen* A, TPen* B) {
    return A->Color() == B->Color() && A->Width() == B->Width() && A->Style() == B->Style() && A->Mode() == B->Mode();
}
// The pattern bitmaps are compared by pointer, so two brushes with equal but separate bitmaps
// count as different. That costs a needless SetBrush at worst.
bool sameBrush(TBrush* A, TBrush* B) {
    return A->Color() == B->Color() && A->Style() == B->Style() && A->Bitmap() == B->Bitmap();
}
} // namespace

bool SameFont(const TFont* A, const TFont* B) {
    return A->Name() == B->Name() && A->Height() == B->Height() && A->Style() == B->Style() &&
           A->Color() == B->Color() && A->CharSet() == B->CharSet() && A->Pitch() == B->Pitch() &&
           A->Orientation() == B->Orientation() && A->PixelsPerInch() == B->PixelsPerInch();
}

// The font belongs to the shared pattern canvas: callers may read or compare it but must not free
// it.
const TFont* NewCanvasFont() { return freshCanvas().Font(); }

// The pen, brush, font and copy mode of a new canvas. What already holds
// the same values is left alone: a new value makes the canvas drop its
// handle and make the same one again.
void ResetCanvas(TCanvas* C, bool Font) {
    TCanvas& f = freshCanvas();
    if (!samePen(C->Pen(), f.Pen())) C->SetPen(f.Pen());
    if (!sameBrush(C->Brush(), f.Brush())) C->SetBrush(f.Brush());
    if (Font && !SameFont(C->Font(), f.Font())) C->SetFont(f.Font());
    if (C->CopyMode() != f.CopyMode()) C->SetCopyMode(f.CopyMode());
}

// Lends a 32-bit image of W by H with a canvas in its starting state. Slot 0 is the first kept
// image and any other number the second. Covered is the caller's promise to paint every pixel: a
// reused image of the same size then keeps its old contents instead of being whitened.
TOffscreenImages::TLease::TLease(TOffscreenImages& Owner, Integer Slot, Integer W, Integer H, bool Covered) {
    const size_t i = Slot == 0 ? 0 : 1;
    // The slot is already lent, as when one drawing starts inside another. This lease gets a
    // bitmap of its own, which goes with it, so the outer drawing's pixels stay untouched.
    if (Owner.busy_[i]) {
        own_ = std::make_unique<TBitmap>();
        own_->SetPixelFormat(pf32bit);
        own_->SetSize(W, H);
        image_ = own_.get();
        return;
    }
    // Set on this path alone: it is how the destructor knows that this lease holds the slot, and a
    // lease with its own bitmap must not release somebody else's.
    busy_ = &Owner.busy_[i];
    *busy_ = true;
    auto& kept = Owner.images_[i];
    if (!kept) {
        kept = std::make_unique<TBitmap>();
        kept->SetPixelFormat(pf32bit);
    }
    image_ = kept.get();
    if (image_->PixelFormat() != pf32bit) image_->SetPixelFormat(pf32bit);
    // With a kept image of 200 x 30, a request for 200 x 30 reuses its pixels, while one for 200 x
    // 31 makes them anew. New pixels are white already, so whitening is needed just in the other
    // branch.
    if (image_->Width() != W || image_->Height() != H) {
        // Made anew rather than resized: resizing would copy the old pixels.
        image_->SetSize(0, 0);
        image_->SetSize(W, H);
    } else if (!Covered) {
        whiten(*image_);
    }
    // The kept canvas still holds the pen, brush, font and copy mode of the previous borrower,
    // which would otherwise show up in the next drawing.
    ResetCanvas(image_->Canvas());
}

// Gives back the slot but not the image, which stays in the owner for the next lease.
TOffscreenImages::TLease::~TLease() {
    if (busy_) *busy_ = false;
}

} // namespace skinctrls

// ---------------------------------------------------------------------------
// TkxSkinControlCore

namespace {
// The skinned hint shows a skinned control's hint title and image. Set as
// the program starts: this file is part of every program with a skinned
// control.
template <class C>
bool skinControlExtras(TControl* Control, TkxHintExtras& Extras) {
    // Answers false and leaves Extras as it was when the control is not a C, which lets the
    // resolver go on to try the other twin.
    auto* c = dynamic_cast<C*>(Control);
    if (!c) return false;
    Extras.Title = c->HintTitle();
    Extras.ImageIndex = c->HintImageIndex();
    Extras.ImageList = c->HintImageList();
    return true;
}
// The value itself carries nothing: the constant exists so that its initialiser registers the
// resolver. The windowless twin is tried when the control is not the windowed one.
const bool kHintExtrasSet = [] {
    SetHintExtrasResolver([](TControl* Control, TkxHintExtras& Extras) {
        return skinControlExtras<TkxSkinControl>(Control, Extras) ||
               skinControlExtras<TkxGraphicSkinControl>(Control, Extras);
    });
    return true;
}();

// None declares a default: every value is stored.
template <class C>
std::vector<TPublishedDecl> skinControlPublished() {
    return {Prop("HintTitle", &C::HintTitle, &C::SetHintTitle),
            Prop("HintImageIndex", &C::HintImageIndex, &C::SetHintImageIndex),
            Prop("HintImageList", &C::HintImageList, &C::SetHintImageList),
            Prop("DrawDefault", &C::DrawDefault, &C::SetDrawDefault),
            Prop("SkinData", &C::SkinData, &C::SetSkinData),
            Prop("AreaName", &C::AreaName, &C::SetAreaName),
            Prop("SkinDataName", &C::SkinDataName, &C::SetSkinDataName),
            Prop("AlphaBlend", &C::AlphaBlend, &C::SetAlphaBlend),
            Prop("AlphaBlendValue", &C::AlphaBlendValue, &C::SetAlphaBlendValue),
            Prop("UseSkinCursor", &C::UseSkinCursor, &C::SetUseSkinCursor)};
}

template <class C>
std::vector<TPublishedDecl> skinCustomControlPublished() {
    return {Prop("DefaultFont", &C::DefaultFont, &C::SetDefaultFont),
            Prop("UseSkinFont", &C::UseSkinFont, &C::SetUseSkinFont),
            Prop("DefaultWidth", &C::DefaultWidth, &C::SetDefaultWidth),
            Prop("DefaultHeight", &C::DefaultHeight, &C::SetDefaultHeight)};
}

// Registers the properties under the type of the core template. The windowed and windowless cores
// are separate types, so each needs a registration of its own, though both take their list from
// the same function template.
template <class C>
const TPublishedRegistration publish(std::vector<TPublishedDecl> (*Decls)()) {
    return TPublishedRegistration(typeid(C), Decls());
}

using TWindowedCore = TkxSkinControlCore<TCustomControl>;
using TWindowlessCore = TkxSkinControlCore<TGraphicControl>;
using TWindowedCustomCore = TkxSkinCustomControlCore<TkxSkinControl>;
using TWindowlessCustomCore = TkxSkinCustomControlCore<TkxGraphicSkinControl>;
const TPublishedRegistration kxPublishedWindowed = publish<TWindowedCore>(&skinControlPublished<TWindowedCore>);
const TPublishedRegistration kxPublishedWindowless = publish<TWindowlessCore>(&skinControlPublished<TWindowlessCore>);
const TPublishedRegistration kxPublishedWindowedCustom =
    publish<TWindowedCustomCore>(&skinCustomControlPublished<TWindowedCustomCore>);
const TPublishedRegistration kxPublishedWindowlessCustom =
    publish<TWindowlessCustomCore>(&skinCustomControlPublished<TWindowlessCustomCore>);
} // namespace

template <class P>
const TMessageMap& TkxSkinControlCore<P>::ClassMessageMap() {
    using TSelf = TkxSkinControlCore;
    // Built once for each P, at the first call, and chained to P's own map, so messages not listed
    // here go on to the base class.
    static const TMessageMap map(BaseMessageMapOf<P>(), {
                                                           {WM_MOVE, &MessageThunk<&TSelf::WMMOVE>},
                                                           {WM_ERASEBKGND, &MessageThunk<&TSelf::WMEraseBkgnd>},
                                                           {WM_CHECKPARENTBG, &MessageThunk<&TSelf::WMCHECKPARENTBG>},
                                                       });
    return map;
}

template <class P>
void TkxSkinControlCore<P>::SetSkinData(TkxSkinData* Value) {
    // The virtual ChangeSkinData reloads and repaints when Set answers true, so derived controls
    // add their own reaction there and not here.
    if (FSD.Set(Value)) ChangeSkinData();
}

template <class P>
void TkxSkinControlCore<P>::SetHintImageList(TCustomImageList* Value) {
    this->ReplaceLink(FHintImageList, Value);
}

template <class P>
void TkxSkinControlCore<P>::SetAlphaBlend(bool Value) {
    FAlphaBlend = Value;
    this->Repaint();
}

template <class P>
void TkxSkinControlCore<P>::SetAlphaBlendValue(Byte Value) {
    FAlphaBlendValue = Value;
    this->Repaint();
}

template <class P>
void TkxSkinControlCore<P>::GetSkinData() {
    // The index is the switch for the whole control: -1 means unskinned, and the painting and
    // sizing code takes its default branch on that value.
    FIndex = FSD.Index();
}

template <class P>
void TkxSkinControlCore<P>::ApplySkinCursor() {
    // CursorIndex counts from the skin's first cursor: with StartCursorIndex 100 and CursorIndex 2
    // the control gets cursor 102. An index of -1, or no skin, gives the default cursor.
    if (!FUseSkinCursor) return;
    if (CursorIndex == -1 || !FSD) this->SetCursor(crDefault);
    else this->SetCursor(static_cast<TCursor>(FSD->StartCursorIndex + CursorIndex));
}

template <class P>
void TkxSkinControlCore<P>::ChangeSkinData() {
    // The data must come first: the override in TkxSkinCustomControlCore loads CursorIndex from
    // the record, and ApplySkinCursor reads it.
    GetSkinData();
    ApplySkinCursor();
    this->Repaint();
}

template <class P>
void TkxSkinControlCore<P>::BeforeChangeSkinData() {
    // Makes the control count as unskinned until GetSkinData next looks the index up.
    FIndex = -1;
}

template <class P>
void TkxSkinControlCore<P>::CheckParentBackground() {
    // A blended control has the parent's pixels mixed into its own picture, so a change behind it
    // makes that picture stale. An opaque one has nothing to renew.
    if (FAlphaBlend) this->Repaint();
}

template <class P>
void TkxSkinControlCore<P>::Notification(TComponent* AComponent, TOperation Operation) {
    P::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The index pointed into the skin being removed, so it must not outlive it.
    if (FSD.Notify(AComponent, Operation)) FIndex = -1;
    if (AComponent == FHintImageList) FHintImageList = nullptr;
}

template <class P>
void TkxSkinControlCore<P>::PaintImage(TBitmap* B) {
    if (!FAlphaBlend) this->Canvas()->Draw(0, 0, B);
    else skinctrls::MixWithParent(this, B, FAlphaBlendValue, this->Canvas()->Handle());
}

template <class P>
void TkxSkinControlCore<P>::PaintControlImage() {
    // Chooses the image builder and shows the result. The index is looked up again for each paint,
    // before the choice. With neither a skin nor DrawDefault no builder runs, and the image is
    // shown as it was lent.
    if (this->Width() <= 0 || this->Height() <= 0) return;
    GetSkinData();
    auto image = OffscreenImage();
    if (FIndex != -1) CreateControlSkinImage(image.get());
    else if (FDrawDefault) CreateControlDefaultImage(image.get());
    // Checked after the builders because they may resize the image, as CreateSkinControlImage
    // does.
    if (image->Empty()) return;
    PaintImage(image.get());
}

template <class P>
void TkxSkinControlCore<P>::WMMOVE(TWMMove& Message) {
    // After a move a blended control lies over another part of its parent, so the mixture has to
    // be made again. The inherited handler goes first.
    this->template InheritedMessage<TkxSkinControlCore>(Message);
    if (FAlphaBlend) this->Repaint();
}

template <class P>
void TkxSkinControlCore<P>::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // Tells Windows that the background is done, though nothing is drawn: painting covers the
    // control with a finished image, and erasing before it would flicker.
    Message.Result() = 1;
}

template <class P>
void TkxSkinControlCore<P>::WMCHECKPARENTBG(TMessage& Message) {
    (void)Message;
    CheckParentBackground();
}

// The member bodies are in this file, so these instantiations make them available to the rest of
// the program. A core on another parent class would need its own line here.
template class TkxSkinControlCore<TCustomControl>;
template class TkxSkinControlCore<TGraphicControl>;

// ---------------------------------------------------------------------------
// TkxSkinControl, TkxGraphicSkinControl

KX_BEGIN_MESSAGE_MAP(TkxSkinControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_END_MESSAGE_MAP

TkxSkinControl::TkxSkinControl(TComponent* AOwner) : TkxSkinControlCore(AOwner) {}

TkxSkinControl::~TkxSkinControl() = default;

// Passes the news down the tree: a blended control repaints itself and then tells its children. An
// opaque one stops it, since what its children see behind them has not changed.
void TkxSkinControl::CheckParentBackground() {
    if (!FAlphaBlend) return;
    TkxSkinControlCore::CheckParentBackground();
    CheckControlsBackground();
}

void TkxSkinControl::CheckControlsBackground() { skinctrls::CheckControlsBackground(this); }

// Tells each direct child that its background changed. Deeper levels are reached when a child's
// own CheckParentBackground passes the message on.
void skinctrls::CheckControlsBackground(TWinControl* Parent) {
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            // A windowed child without a window has nothing on screen to renew. SendMessage
            // returns after the child has handled the message, so the children are done one after
            // another.
            if (w->HandleAllocated()) SendMessage(w->WindowHandle(), WM_CHECKPARENTBG, 0, 0);
        } else {
            c->Perform(WM_CHECKPARENTBG, 0, 0);
        }
    }
}

void TkxSkinControl::WMPaint(TWMPaint& Message) {
    // FromWMPaint is true just while the inherited handler runs, so code called from it can tell a
    // WM_PAINT from other drawing.
    TScopedValue painting(FromWMPaint, true);
    InheritedMessage<TkxSkinControl>(Message);
}

KX_BEGIN_MESSAGE_MAP(TkxGraphicSkinControl)
KX_END_MESSAGE_MAP

TkxGraphicSkinControl::TkxGraphicSkinControl(TComponent* AOwner) : TkxSkinControlCore(AOwner) {}

TkxGraphicSkinControl::~TkxGraphicSkinControl() = default;

// ---------------------------------------------------------------------------
// TkxSkinCustomControlCore

template <class S>
const TMessageMap& TkxSkinCustomControlCore<S>::ClassMessageMap() {
    static const TMessageMap map(&S::ClassMessageMap(), {});
    return map;
}

template <class S>
TkxSkinCustomControlCore<S>::TkxSkinCustomControlCore(TComponent* AOwner)
    : S(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetStyle({});
    FDefaultFont->SetHeight(13);
    // Attached after the font has been set up, so the three settings above do not call into a
    // control still under construction. Later changes repaint an unskinned control, the one state
    // that depends on this font alone.
    FDefaultFont->OnChange = [this](TObject*) {
        DefaultFontChange();
        if (this->FIndex == -1) this->Repaint();
    };
}

template <class S>
void TkxSkinCustomControlCore<S>::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    DefaultFontChange();
}

template <class S>
void TkxSkinCustomControlCore<S>::SetDefaultWidth(Integer Value) {
    // The value is kept in any case but applied at once just to an unskinned control. A skinned
    // one keeps its size, and the default counts when ChangeSkinData finds no skin. Zero or less
    // means no default width.
    FDefaultWidth = Value;
    FAsked.GiveDefaultWidth(Value);
    if (this->FIndex == -1 && Value > 0) this->SetWidth(Value);
}

template <class S>
void TkxSkinCustomControlCore<S>::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    FAsked.GiveDefaultHeight(Value);
    if (this->FIndex == -1 && Value > 0) this->SetHeight(Value);
}

template <class S>
void TkxSkinCustomControlCore<S>::PlaceAcross(Integer Dx) {
    // For a horizontal record, which stretches in width alone: Dx moves the right division and the
    // client's right side. The two lower points are left as they were, as this mode does not use
    // them.
    const TkxNinePartGeometry n = SkinGeometry().Grown(Dx, 0);
    NewLTPoint = n.LTPoint;
    NewRTPoint = n.RTPoint;
    NewClRect = n.ClRect;
}

template <class S>
void TkxSkinCustomControlCore<S>::SetNewGeometry(const TkxNinePartGeometry& G) {
    NewLTPoint = G.LTPoint;
    NewRTPoint = G.RTPoint;
    NewLBPoint = G.LBPoint;
    NewRBPoint = G.RBPoint;
    NewClRect = G.ClRect;
}

// Takes the shape and stretch rules of a record. Its picture and cursor are not part of this and
// are fetched in GetSkinData.
void TkxSkinPartLook::Take(const TkxDataSkinCustomControl& R) {
    LTPt = R.LTPoint;
    RTPt = R.RTPoint;
    LBPt = R.LBPoint;
    RBPt = R.RBPoint;
    SkinRect = R.SkinRect;
    ClRect = R.ClRect;
    StretchEffect = R.StretchEffect;
    LeftStretch = R.LeftStretch;
    TopStretch = R.TopStretch;
    RightStretch = R.RightStretch;
    BottomStretch = R.BottomStretch;
    StretchType = R.StretchType;
}

template <class S>
void TkxSkinCustomControlCore<S>::GetSkinData() {
    S::GetSkinData();
    // Without a record the old values stay, unused.
    if (this->FIndex == -1) return;
    auto* r = this->template SkinRecord<TkxDataSkinCustomControl>();
    // The index is valid but there is no record of this kind: the control falls back to plain
    // copying with no picture, which the drawing code below accepts.
    if (!r) {
        ResizeMode = rmCopy;
        Picture = nullptr;
        return;
    }
    Take(*r);
    this->CursorIndex = r->CursorIndex;
    Picture = this->FSD.StoredPicture(r->PictureIndex);
    // Worked out after Take, once the control holds the points of the present record.
    ResizeMode = GetResizeMode();
}

// Turns a wished size into the one the skin allows and places the new division points for it. With
// a record of 100 x 20 and a wish of 250 x 50, nine-part keeps 250 x 50, horizontal gives 250 x
// 20, vertical 100 x 50 and copy 100 x 20. The drawing and region code relies on the New points
// set here.
template <class S>
void TkxSkinCustomControlCore<S>::CalcSize(Integer& W, Integer& H) {
    const Integer dW = W - RectWidth(SkinRect), dH = H - RectHeight(SkinRect);
    switch (ResizeMode) {
    case rmNinePart:
        SetNewGeometry(SkinGeometry().Grown(dW, dH));
        break;
    case rmHorizontal:
        H = RectHeight(SkinRect);
        PlaceAcross(dW);
        break;
    case rmVertical: {
        W = RectWidth(SkinRect);
        const TkxNinePartGeometry n = SkinGeometry().Grown(0, dH);
        NewLTPoint = n.LTPoint;
        NewLBPoint = n.LBPoint;
        NewClRect = n.ClRect;
        break;
    }
    case rmCopy:
        // An unskinned control can still hold rmCopy and the SkinRect of an earlier skin, and that
        // must not dictate its size.
        if (this->FIndex == -1) break;
        W = RectWidth(SkinRect);
        H = RectHeight(SkinRect);
        NewClRect = ClRect;
        break;
    default:
        break;
    }
}

// Maps a rectangle of the record to the control's present size. In a horizontal record 100 wide
// with divisions at 20 and 80, on a control 250 wide, dW is 150: 85..95 lies in the right end and
// moves to 235..245, 10..90 spans the middle and becomes 10..240, and 30..60 stays.
template <class S>
TRect TkxSkinCustomControlCore<S>::GetNewRect(const TRect& R) const {
    const Integer sw = RectWidth(SkinRect), sh = RectHeight(SkinRect);
    const Integer dW = this->Width() - sw, dH = this->Height() - sh;
    TRect n = R;
    auto moved = [&](Integer dx, Integer dy) { return Rect(R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy); };
    switch (ResizeMode) {
    case rmNinePart: {
        const TRect LT = Rect(0, 0, LTPt.X, LTPt.Y);
        const TRect RT = Rect(RTPt.X, 0, sw, RTPt.Y);
        const TRect LB = Rect(0, LBPt.Y, LBPt.X, sh);
        const TRect RB = Rect(RBPt.X, RBPt.Y, sw, sh);
        const TPoint tl = Point(R.Left, R.Top), br = Point(R.Right, R.Bottom);
        // A rectangle lying wholly in one corner moves with that corner and keeps its size. These
        // tests come first, so the ones below deal with rectangles that reach from one corner into
        // another.
        if (RectInRect(R, LT)) return R;
        if (RectInRect(R, RT)) return moved(dW, 0);
        if (RectInRect(R, LB)) return moved(0, dH);
        if (RectInRect(R, RB)) return moved(dW, dH);
        // The corners holding the top left and bottom right points decide which sides follow the
        // growth: from left top to right bottom both far sides do, along one edge just that edge's
        // direction. A rectangle that fits no pair is returned unchanged.
        if (PointInRect(LT, tl) && PointInRect(RB, br)) {
            n.Right += dW;
            n.Bottom += dH;
        } else if (PointInRect(LT, tl) && PointInRect(RT, br)) {
            n.Right += dW;
        } else if (PointInRect(LB, tl) && PointInRect(RB, br)) {
            n.Right += dW;
            n.Top += dH;
            n.Bottom += dH;
        } else if (PointInRect(LT, tl) && PointInRect(LB, br)) {
            n.Bottom += dH;
        } else if (PointInRect(RT, tl) && PointInRect(RB, br)) {
            n.Left += dW;
            n.Right += dW;
            n.Bottom += dH;
        }
        return n;
    }
    case rmHorizontal:
        if (R.Left <= LTPt.X && R.Right >= RTPt.X) n.Right += dW;
        else if (R.Left >= RTPt.X && R.Right > RTPt.X) n = moved(dW, 0);
        return n;
    case rmVertical:
        if (R.Top <= LTPt.Y && R.Bottom >= LBPt.Y) n.Bottom += dH;
        else if (R.Top >= LBPt.Y && R.Bottom > LBPt.Y) n = moved(0, dH);
        return n;
    default:
        return R;
    }
}

template <class S>
void TkxSkinCustomControlCore<S>::CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R) {
    const Integer sw = RectWidth(R), sh = RectHeight(R);
    switch (ResizeMode) {
    case rmCopy:
        // An empty record rectangle leaves B as it came. With a rectangle but no picture, B still
        // gets its size and nothing is copied.
        if (sw <= 0 || sh <= 0) return;
        B->SetSize(sw, sh);
        if (APicture) B->Canvas()->CopyRect(Rect(0, 0, sw, sh), APicture->Canvas(), R);
        break;
    case rmNinePart:
    case rmHorizontal:
    case rmVertical: {
        const TBitmap* img = CachedSkinControlImage(APicture, R);
        if (!img) return;
        B->SetSize(img->Width(), img->Height());
        // The renderer's image is just read, and B gets pixels of its own to draw text and glyphs
        // on. The cast is needed to reach the canvas of a const bitmap.
        BitBlt(B->Canvas()->Handle(), 0, 0, img->Width(), img->Height(), const_cast<TBitmap*>(img)->Canvas()->Handle(),
               0, 0, SRCCOPY);
        break;
    }
    default:
        break;
    }
}

// Gives the stretched image for the control's present size, or null without a picture and in copy
// mode, where there is nothing to stretch. The result stays the renderer's: callers must neither
// draw on it nor free it.
template <class S>
const TBitmap* TkxSkinCustomControlCore<S>::CachedSkinControlImage(TBitmap* APicture, const TRect& R) const {
    if (!APicture) return nullptr;
    const void* rec = this->template SkinRecord<TkxDataSkinCustomControl>();
    const Integer W = this->Width(), H = this->Height();
    switch (ResizeMode) {
    case rmNinePart:
        return SkinRenderer().PlacedNinePart(this->FSD, SkinGeometry(), NewGeometry(), StretchRules(), rec, APicture,
                                             R, W, H);
    // The last margin is the width of the right end, not its position: a record 100 wide with
    // RTPt.X at 80 passes 20. The vertical case does the same with the height below LBPt.Y.
    case rmHorizontal:
        return SkinRenderer().ThreePart(this->FSD, rec, APicture, R, true, LTPt.X, RectWidth(R) - RTPt.X,
                                        StretchEffect, W, H);
    case rmVertical:
        return SkinRenderer().ThreePart(this->FSD, rec, APicture, R, false, LTPt.Y, RectHeight(R) - LBPt.Y,
                                        StretchEffect, W, H);
    default:
        return nullptr;
    }
}

template <class S>
void TkxSkinCustomControlCore<S>::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->Brush()->SetStyle(bsSolid);
    B->Canvas()->FillRect(Rect(0, 0, this->Width(), this->Height()));
}

template <class S>
void TkxSkinCustomControlCore<S>::ChangeSkinData() {
    GetSkinData();
    this->ApplySkinCursor();
    // Losing the skin returns the control to the size asked for or to its defaults. It goes
    // through BySkin because SetBounds reports sizes to FAsked.Ask, and a size set from here must
    // not pass for a new wish.
    if (this->FIndex == -1 && FTakesAskedSize) {
        const Integer w = FAsked.Width(std::nullopt, FDefaultWidth, this->Width());
        const Integer h = FAsked.Height(std::nullopt, FDefaultHeight, this->Height());
        FAsked.BySkin(this, [&] { this->SetBounds(this->Left(), this->Top(), w, h); });
    } else if (this->FIndex == -1) {
        if (FDefaultWidth > 0) this->SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) this->SetHeight(FDefaultHeight);
    } else {
        // A side the record leaves free is the one asked, not one the skin
        // before gave; the record's own sides come from CalcSize.
        Integer w = FTakesAskedSize ? FAsked.Width(std::nullopt, 0, this->Width()) : this->Width();
        Integer h = FTakesAskedSize ? FAsked.Height(std::nullopt, 0, this->Height()) : this->Height();
        CalcSize(w, h);
        if (w != this->Width() || h != this->Height()) {
            // SetBounds sets the region and repaints.
            FAsked.BySkin(this, [&] { this->SetBounds(this->Left(), this->Top(), w, h); });
            return;
        }
    }
    SetControlRegion();
    this->Repaint();
}

template <class S>
void TkxSkinCustomControlCore<S>::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Comes before CalcSize, which may overwrite both arguments: the wish has to be recorded as it
    // was given.
    FAsked.Ask(this, AWidth, AHeight, this->FAnchorMove);
    GetSkinData();
    // Compared with the old size, so it must be taken before S::SetBounds. A mere move leaves it
    // false and spares the new region and the repaint.
    const bool pending = this->FIndex != -1 && (AWidth != this->Width() || AHeight != this->Height());
    if (pending) {
        CalcSize(AWidth, AHeight);
        if (ResizeMode == rmCopy) NewClRect = ClRect;
    }
    // Runs after CalcSize, so that centring uses the height the skin settled on.
    skinctrls::CentreInToolBar(this, AHeight, ATop, true);
    S::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The region is made from Width() and Height(), which hold the new size just after
    // S::SetBounds.
    if (pending) {
        SetControlRegion();
        this->Repaint();
    }
    // A stretched middle moved under the children.
    if constexpr (kWindowed) {
        // The windowless twin has no children to notify and must not even compile this call, hence
        // the compile-time test around it.
        if (this->FIndex != -1 && StretchEffect) this->CheckControlsBackground();
    }
}

template class TkxSkinCustomControlCore<TkxSkinControl>;
template class TkxSkinCustomControlCore<TkxGraphicSkinControl>;

// ---------------------------------------------------------------------------
// TkxSkinCustomControl

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomControl)
KX_END_MESSAGE_MAP

TkxSkinCustomControl::TkxSkinCustomControl(TComponent* AOwner) : TkxSkinCustomControlCore(AOwner) {}

TkxSkinCustomControl::~TkxSkinCustomControl() {
    // The window owns the region it was given; it goes with the window.
    FRgn = nullptr;
}

void TkxSkinCustomControl::GetSkinData() {
    TkxSkinCustomControlCore::GetSkinData();
    if (FIndex == -1) return;
    auto* r = SkinRecord<TkxDataSkinCustomControl>();
    // Without an index this line is not reached and the previous mask stays, so code that uses
    // MaskPicture has to test FIndex as well, as SetControlRegion does.
    MaskPicture = r ? FSD.StoredPicture(r->MaskPictureIndex) : nullptr;
}

void TkxSkinCustomControl::CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R) {
    // B is then the top border that paintForcedBackground has already drawn. Leaving it alone lets
    // a CreateControlSkinImage that begins with this call add its drawing to that border instead
    // of replacing it.
    if (ResizeMode == rmNinePart && FForceBackground) return;
    TkxSkinCustomControlCore::CreateSkinControlImage(B, APicture, R);
}

void TkxSkinCustomControl::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    Integer w = Width(), h = Height();
    // Called for the New points it sets, which the painting below needs; the size goes into local
    // copies and the control keeps its own.
    CalcSize(w, h);
    // The forced way draws in pieces straight onto the canvas, so it offers no single image to mix
    // with the parent. Alpha blending therefore takes the ordinary way.
    if (FIndex == -1 || !FForceBackground || ResizeMode != rmNinePart || FAlphaBlend) {
        PaintControlImage();
        return;
    }
    paintForcedBackground();
}

void TkxSkinCustomControl::paintForcedBackground() {
    TBitmap left, top, right, bottom;
    CreateSkinBorderImages(SkinGeometry(), NewGeometry(), &left, &top, &right, &bottom, Picture, SkinRect, Width(),
                           Height(), StretchRules());
    // What the control draws for itself lands on the top border, before that border is put on the
    // canvas.
    CreateControlSkinImage(&top);
    TCanvas* C = Canvas();
    const Integer tw = RectWidth(ClRect), th = RectHeight(ClRect);
    // A client part of no size is a skin fault: there is nothing to tile.
    if (FDrawbackground && Picture && tw > 0 && th > 0) {
        TBitmap tile;
        tile.SetPixelFormat(pf32bit);
        tile.SetSize(tw, th);
        // ClRect is measured from the corner of SkinRect, not of the picture: with SkinRect.Left
        // 40 and ClRect.Left 5 the copy starts at 45.
        tile.Canvas()->CopyRect(Rect(0, 0, tw, th), Picture->Canvas(),
                                Bounds(SkinRect.Left + ClRect.Left, SkinRect.Top + ClRect.Top, tw, th));
        HDC dc = C->Handle();
        const int saved = SaveDC(dc);
        // The tiles below may run past the client part, and this cuts them off at its edge.
        IntersectClipRect(dc, NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom);
        const Integer nw = RectWidth(NewClRect), nh = RectHeight(NewClRect);
        if (!StretchEffect) {
            // Runs one tile beyond the whole ones to cover the rest: with nw 250 and tw 100, tiles
            // start at 0, 100 and 200, the last one cut at 250. When the width divides evenly, the
            // extra tile falls wholly outside the clip.
            for (Integer i = 0; i <= nw / tw; ++i)
                for (Integer j = 0; j <= nh / th; ++j) C->Draw(NewClRect.Left + i * tw, NewClRect.Top + j * th, &tile);
        } else if (nw > 0 && nh > 0) {
            // Full stretches one tile over the whole client part. Horz repeats tiles of their own
            // width, stretched to the full height, and Vert repeats tiles of their own height,
            // stretched to the full width.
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
        // Must come before the borders are drawn, since they lie outside the clip.
        RestoreDC(dc, saved);
    }
    // The borders go on last, over the edges of the client part. The sides start below the top
    // image, while the right and bottom ones are placed from the far edges by their own size.
    C->Draw(0, 0, &top);
    C->Draw(0, top.Height(), &left);
    C->Draw(Width() - right.Width(), top.Height(), &right);
    C->Draw(0, Height() - bottom.Height(), &bottom);
}

// Runs for each window the control gets. After a window is recreated, FRgn would still name a
// region that went with the old one.
void TkxSkinCustomControl::CreateWnd() {
    TkxSkinCustomControlCore::CreateWnd();
    // A region set before the window existed had nowhere to go.
    FRgn = nullptr;
    SetControlRegion();
}

void TkxSkinCustomControl::SetControlRegion() {
    // Without a window there is nothing to shape; CreateWnd calls this again when there is one.
    if (!Parent() || !HandleAllocated()) return;
    if (!MaskPicture || FIndex == -1) {
        // FRgn tells whether the window was given a shape. Without one there is nothing to take
        // away, and the window is not redrawn for nothing.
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
    // Stays null if no branch makes a region, and SetWindowRgn with null gives the window back its
    // full rectangle.
    HRGN rgn = nullptr;
    const Integer sw = RectWidth(SkinRect), sh = RectHeight(SkinRect);
    switch (ResizeMode) {
    case rmCopy:
        CreateSkinSimplyRegion(rgn, MaskPicture);
        break;
    case rmNinePart:
        CreateSkinRegion(rgn, SkinGeometry(), NewGeometry(), MaskPicture, Width());
        break;
    // A three-part record's mask is cut as a nine-part one whose missing
    // division sits on the present one.
    case rmHorizontal: {
        // The right division keeps its distance from the right edge: RTPt.X 80 in a record 100
        // wide becomes 230 on a control 250 wide.
        const TPoint nr = Point(RTPt.X + Width() - sw, RTPt.Y);
        CreateSkinRegion(rgn, {LTPt, RTPt, LTPt, RTPt, ClRect}, {NewLTPoint, nr, NewLTPoint, nr, NewClRect},
                         MaskPicture, Width());
        break;
    }
    case rmVertical: {
        // Likewise from the bottom edge: LBPt.Y 30 in a record 40 high becomes 80 on a control 90
        // high.
        const TPoint nb = Point(LBPt.X, LBPt.Y + Height() - sh);
        CreateSkinRegion(rgn, {LTPt, LTPt, LBPt, LBPt, ClRect}, {NewLTPoint, NewLTPoint, nb, nb, NewClRect},
                         MaskPicture, Width());
        break;
    }
    default:
        break;
    }
    // The window owns the region it is given and deletes the one it held.
    SetWindowRgn(WindowHandle(), rgn, TRUE);
    // Kept as a mark for SetControlRegion. The handle must not be deleted or changed from here on.
    FRgn = rgn;
}

// ---------------------------------------------------------------------------
// TkxGraphicSkinCustomControl

KX_BEGIN_MESSAGE_MAP(TkxGraphicSkinCustomControl)
KX_END_MESSAGE_MAP

TkxGraphicSkinCustomControl::TkxGraphicSkinCustomControl(TComponent* AOwner) : TkxSkinCustomControlCore(AOwner) {}

TkxGraphicSkinCustomControl::~TkxGraphicSkinCustomControl() = default;

} // namespace kx
