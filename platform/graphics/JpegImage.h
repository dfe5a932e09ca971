// The class library's JPEG image class: keeps the file's bytes and draws
// through a decoded 24-bit bitmap.
#pragma once

#include "platform/graphics/Graphics.h"

namespace kx {

class TJPEGImage : public TGraphic {
public:
    TJPEGImage() = default;
    ~TJPEGImage() override;

    void Assign(TPersistent* Source) override;

    Integer Width() const override { return raw_.Width; }
    Integer Height() const override { return raw_.Height; }
    // A JPEG image has the size of its data.
    void SetSize(Integer, Integer) override {}
    bool Empty() const override { return raw_.Empty(); }

    // 1 for grey, 3 for colour, 4 for CMYK files.
    Integer Components() const { return raw_.ColorType; }
    bool Grayscale() const { return raw_.ColorType == 1; }
    // Used when a bitmap is assigned (1..100).
    Integer CompressionQuality() const { return quality_; }
    void SetCompressionQuality(Integer Value) { quality_ = std::clamp<Integer>(Value, 1, 100); }

    // Reads the rest of the stream; damaged data raises EInvalidGraphic.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    using TGraphic::LoadFromStream;
    using TGraphic::SaveToStream;
    void LoadFromBytes(const Byte* Data, size_t Size);
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    TGraphic* NewInstance() const override { return new TJPEGImage; }
    const TRawImage& Raw() const { return raw_; }

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    TBitmap* bitmap();
    std::vector<Byte> data_;
    TRawImage raw_;
    std::unique_ptr<TBitmap> bitmap_;
    Integer quality_ = 90;
};

} // namespace kx
