// Stream adapters over zlib (RFC 1950 format): a write-only compressing
// stream in front of another stream and a read-only decompressing one
// behind it, each moving data through its own 8192-byte buffer.
#pragma once

#include <zlib.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

namespace kx {

KX_DECLARE_EXCEPTION(EZlibError, Exception);
KX_DECLARE_EXCEPTION(ECompressionError, EZlibError);
KX_DECLARE_EXCEPTION(EDecompressionError, EZlibError);

// zlib levels 0, 1, its default (-1) and 9. clNone and clDefault are also
// colour names in this namespace, so the values live in the unit's own
// namespace: write TCompressionLevel::clMax.
namespace kxzlibcompress {
enum TCompressionLevel { clNone, clFastest, clDefault, clMax };
}
using TCompressionLevel = kxzlibcompress::TCompressionLevel;

class TCustomZlibStream : public TStream {
public:
    static constexpr Integer BufferSize = 8192;
    TCustomZlibStream(const TCustomZlibStream&) = delete;
    TCustomZlibStream& operator=(const TCustomZlibStream&) = delete;

    // Called with the adapter as sender each time a buffer has moved.
    TNotifyEvent OnProgress;

protected:
    explicit TCustomZlibStream(TStream& Strm);
    virtual void Progress(TObject* Sender);

    TStream* FStrm;
    Int64 FStrmPos;
    z_stream FZRec{};
    Byte FBuffer[BufferSize]{};
};

class TCompressionStream : public TCustomZlibStream {
public:
    TCompressionStream(TCompressionLevel CompressionLevel, TStream& Dest);
    // Finishes the zlib stream into Dest. A failure while doing so is not
    // reported (a destructor cannot raise); call Finish to see it.
    ~TCompressionStream() override;

    // Writes what is left and the end of the zlib stream; raises on failure.
    // Later writes raise "Invalid stream operation".
    void Finish();

    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void* Buffer, Integer Count) override;
    // Only Seek(0, soCurrent): the number of input bytes taken so far.
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    using TStream::Seek;
    // (1 - output / input) x 100; 0 before any input.
    Single GetCompressionRate() const;

private:
    void flushBuffer(Integer Count);
    bool finished_ = false;
    bool ended_ = false;
};

class TDecompressionStream : public TCustomZlibStream {
public:
    // Decompressed output beyond this raises EDecompressionError, so that a
    // crafted stream cannot exhaust memory.
    static constexpr Int64 MaxDecompressedSize = Int64{512} * 1024 * 1024;

    explicit TDecompressionStream(TStream& Source);
    // ALimit is the cap on the decompressed size (MaxDecompressedSize unless a caller needs less).
    TDecompressionStream(TStream& Source, Int64 ALimit);
    ~TDecompressionStream() override;

    // Reads up to Count bytes; 0 once the zlib stream has ended. A source
    // that runs out before the end raises EDecompressionError.
    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void* Buffer, Integer Count) override;
    // Seek(0, soBeginning) starts again from the source's position 0;
    // forward seeks from the current position, or from the beginning beyond
    // the bytes produced, read and discard. Answers the bytes produced.
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    using TStream::Seek;

private:
    Int64 limit_;
    bool streamEnd_ = false;
};

// The bytes the zlib stream at Source's position 0 inflates to, read-only,
// inflated where they stay: no buffer between zlib and the reader. Damage
// raises as DeCompressStream does.
class TInflatedStream : public TCustomMemoryStream {
public:
    explicit TInflatedStream(TStream& Source);
    ~TInflatedStream() override;
    TInflatedStream(const TInflatedStream&) = delete;
    TInflatedStream& operator=(const TInflatedStream&) = delete;
    // Raises EStreamError: the bytes are what the zlib stream holds.
    Integer Write(const void* Buffer, Integer Count) override;

private:
    Byte* data_ = nullptr;
};

// Compresses all of Source (from its position 0) into Dest at the best level.
void CompressStream(TStream& Source, TStream& Dest);
// Decompresses the zlib stream at Source's position 0 into Dest at Dest's
// current position.
void DeCompressStream(TStream& Dest, TStream& Source);

} // namespace kx
