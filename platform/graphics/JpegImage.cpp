/*
 * Keeps a JPEG as its file bytes together with the pixels decoded from them, and builds a bitmap
 * from those pixels on first use. Loading and assigning replace bytes and pixels together and drop
 * the bitmap, so the three stay in step. Saving writes the stored bytes back without encoding them
 * again.
 */
#include "platform/graphics/JpegImage.h"

#include "platform/graphics/JpegCodec.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromBytes(const Byte* Data, size_t Size) {
    // Decoding comes first because it throws on bad data; the object then still holds its former
    // image.
    TRawImage decoded = DecodeJpeg(Data, Size);
    data_.assign(Data, Data + Size);
    raw_ = std::move(decoded);
    bitmap_.reset();
    Changed();
}

void TJPEGImage::LoadFromStream(TStream& Stream) {
    Int64 left = Stream.Size() - Stream.Position();
    if (left <= 0 || left > 0x7FFFFFFF) throw EInvalidGraphic("Invalid JPEG image: no data");
    std::vector<Byte> bytes(static_cast<size_t>(left));
    Stream.ReadBuffer(bytes.data(), static_cast<Integer>(left));
    LoadFromBytes(bytes.data(), bytes.size());
}

void TJPEGImage::SaveToStream(TStream& Stream) {
    if (data_.empty()) throw EInvalidGraphic("Cannot save an empty JPEG image");
    Stream.WriteBuffer(data_.data(), static_cast<Integer>(data_.size()));
}

// Returns null without an image. The bitmap belongs to this object and goes away at the next load
// or assignment.
TBitmap* TJPEGImage::bitmap() {
    if (!bitmap_ && !raw_.Empty()) {
        bitmap_ = std::make_unique<TBitmap>();
        // A copy is changed, so raw_ keeps the depth the decoder reported.
        TRawImage opaque = raw_;
        opaque.BitDepth = 24;
        opaque.Transparency = rtNone;
        bitmap_->FromRaw(opaque);
    }
    return bitmap_.get();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (TBitmap* b = bitmap()) b->Draw(ACanvas, Rect);
}

void TJPEGImage::Assign(TPersistent* Source) {
    if (!Source) {
        data_.clear();
        raw_ = TRawImage();
        bitmap_.reset();
        Changed();
        return;
    }
    if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
        if (j == this) return;
        data_ = j->data_;
        raw_ = j->raw_;
        quality_ = j->quality_;
        bitmap_.reset();
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        TRawImage r = b->ToRaw();
        if (r.Empty()) {
            Assign(nullptr);
            return;
        }
        std::vector<Byte> file = EncodeJpeg(r, quality_, false);
        // Loading the encoded bytes back makes the pixels shown the same as those a saved file
        // gives, compression losses included.
        LoadFromBytes(file.data(), file.size());
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        if (TBitmap* own = bitmap()) b->Assign(own);
        else b->Assign(nullptr);
        return;
    }
    TGraphic::AssignTo(Dest);
}

} // namespace kx
