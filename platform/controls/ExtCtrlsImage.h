// The class library's image control: a windowless control showing its
// picture (a bitmap, icon, PNG or JPEG image), at its own size from the
// top-left, centred, stretched or scaled keeping its proportions. It
// repaints whenever the picture or the graphic in it changes.
#pragma once

#include <memory>

#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"

namespace kx {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value);
    // The picture's bitmap canvas, making the picture an empty bitmap when
    // it holds nothing; raises EInvalidOperation for another kind of
    // graphic, which cannot be drawn on.
    TCanvas* Canvas();
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Where the picture lands in the client area.
    TRect DestRect() const;

protected:
    void Paint() override;
    bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
    void PictureChanged(TObject* Sender);

private:
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FDrawing = false;
};

} // namespace kx
