// The image control.
//
// A picture that covers the whole control with an opaque graphic makes the
// control opaque, so the parent need not paint beneath it; a transparent
// graphic (or none) lets the parent show through.
#include "platform/controls/ExtCtrlsImage.h"

#include "platform/graphics/Icons.h"

namespace kx {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    TControlStyle cs = ControlStyle();
    cs.Include(csReplicatable);
    SetControlStyle(cs);
    // SetPicture relies on this callback: it only assigns, and the layout, opacity and repaint
    // follow from the picture's change notice.
    FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
    SetBounds(Left(), Top(), 105, 105);
}

TImage::~TImage() {
    // The callback captures this control, so it is cut first; a change reported while the picture
    // is torn down would otherwise run PictureChanged on a control already being destroyed.
    FPicture->OnChange = nullptr;
}

void TImage::SetPicture(TPicture* Value) {
    FPicture->Assign(Value);
}

TCanvas* TImage::Canvas() {
    TGraphic* g = FPicture->Graphic();
    if (!g) {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(Width(), Height());
        FPicture->SetGraphic(bmp.get());
        // Read again because the local bitmap is freed at the end of this block; the canvas
        // returned must belong to the graphic the picture itself holds.
        g = FPicture->Graphic();
    }
    auto* bmp = dynamic_cast<TBitmap*>(g);
    if (!bmp) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bmp->Canvas();
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    PictureChanged(this);
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    PictureChanged(this);
}

void TImage::SetProportional(bool Value) {
    if (FProportional == Value) return;
    FProportional = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureChanged(this);
}

TRect TImage::DestRect() const {
    Integer w = FPicture->Width(), h = FPicture->Height();
    const Integer cw = ClientWidth(), ch = ClientHeight();
    // Proportional alone only shrinks. A 50 x 40 picture in a 100 x 100 control keeps its size;
    // with Stretch as well it grows to 100 x 80.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // Scaling keeps the proportions by the longer side; a picture
        // without area has none to keep.
        if (FProportional && w > 0 && h > 0) {
            // The longer side is fitted first, and if the other side then overflows, that one
            // decides instead. A 200 x 100 picture in 100 x 30 first becomes 100 x 50, which is
            // too high, so it ends as 60 x 30.
            const double aspect = double(w) / double(h);
            if (w > h) {
                w = cw;
                h = static_cast<Integer>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<Integer>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<Integer>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<Integer>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r(0, 0, w, h);
    if (FCenter) r = r.Offset((cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint() {
    TGraphicControl::Paint();
    TGraphic* g = FPicture->Graphic();
    if (!g || g->Empty()) return;
    // While this is set PictureChanged does not invalidate, so a graphic that reports a change as
    // it is being drawn cannot keep the control repainting itself.
    FDrawing = true;
    TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
    FDrawing = false;
}

bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
    const Integer w = FPicture->Width(), h = FPicture->Height();
    // Without this an empty picture would shrink an auto-sized control to nothing; false leaves
    // the size as it is.
    if (w <= 0 || h <= 0) return false;
    NewWidth = w;
    NewHeight = h;
    return true;
}

void TImage::PictureChanged(TObject* Sender) {
    (void)Sender;
    if (AutoSize() && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    TGraphic* g = FPicture->Graphic();
    // Icons keep their own mask; every other graphic takes the control's
    // transparency.
    if (g && !dynamic_cast<TIcon*>(g) && g->Transparent() != FTransparent) g->SetTransparent(FTransparent);
    TControlStyle cs = ControlStyle();
    // Worked out after the possible SetBounds above, since the opacity test must compare the
    // picture with the control's new size. A centred or smaller picture leaves a margin that only
    // the parent can paint, so the control then stays non-opaque.
    const TRect d = DestRect();
    if (g && !g->Transparent() && d.Left <= 0 && d.Top <= 0 && d.Right >= Width() && d.Bottom >= Height())
        cs.Include(csOpaque);
    else
        cs.Exclude(csOpaque);
    SetControlStyle(cs);
    if (!FDrawing) Invalidate();
}

KX_PUBLISHED(TImage,
             Prop("Picture", &TImage::Picture, &TImage::SetPicture),
             Prop("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false),
             Prop("Center", &TImage::Center, &TImage::SetCenter).Default(false),
             Prop("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false),
             Prop("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false));

KX_REGISTER_CLASSES(TImage)

} // namespace kx
