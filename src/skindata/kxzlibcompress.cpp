/*
 * Wraps zlib as streams: one compresses what is written to it, one inflates what is read from it,
 * and both pass the packed side through FBuffer to or from an underlying stream. FStrmPos holds
 * the place in that stream where the next block belongs; it is restored before each use, so other
 * code may move the stream in between. CompressStream and DeCompressStream run a whole stream
 * through these classes, and TInflatedStream inflates one into memory that it then serves as a
 * stream. Compressed output is complete only after Finish.
 */
#include "skindata/kxzlibcompress.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/rtl/Scope.h"

namespace kx {

namespace {

const char* const kInvalidOperation = "Invalid stream operation";

int zlibLevel(TCompressionLevel Level) {
    switch (Level) {
    case TCompressionLevel::clNone: return 0;
    case TCompressionLevel::clFastest: return 1;
    case TCompressionLevel::clDefault: return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax: return 9;
    }
    return Z_DEFAULT_COMPRESSION;
}

// zlib reports errors as negative codes; Z_OK and Z_STREAM_END pass through for the caller to tell
// apart.
int checkCompress(int Code) {
    if (Code < 0) throw ECompressionError("error");
    return Code;
}

int checkDecompress(int Code) {
    // A stream that wants a preset dictionary would make no progress at all.
    if (Code < 0 || Code == Z_NEED_DICT) throw EDecompressionError("compression error");
    return Code;
}

} // namespace

TCustomZlibStream::TCustomZlibStream(TStream& Strm) : FStrm(&Strm), FStrmPos(Strm.Position()) {}

void TCustomZlibStream::Progress(TObject* Sender) {
    if (OnProgress) OnProgress(Sender);
}

// ---------------------------------------------------------------------------

TCompressionStream::TCompressionStream(TCompressionLevel CompressionLevel, TStream& Dest) : TCustomZlibStream(Dest) {
    FZRec.next_out = FBuffer;
    FZRec.avail_out = BufferSize;
    checkCompress(deflateInit(&FZRec, zlibLevel(CompressionLevel)));
}

// An exception must not leave a destructor, so a write error at this point is lost. Call Finish
// first when the result matters.
TCompressionStream::~TCompressionStream() {
    try {
        Finish();
    } catch (...) {
    }
    if (!ended_) deflateEnd(&FZRec);
}

void TCompressionStream::flushBuffer(Integer Count) {
    if (Count > 0) FStrm->WriteBuffer(FBuffer, Count);
    FZRec.next_out = FBuffer;
    FZRec.avail_out = BufferSize;
    // Recorded after the write, so that the next block follows this one.
    FStrmPos = FStrm->Position();
    Progress(this);
}

void TCompressionStream::Finish() {
    if (finished_) return;
    // Set before the work starts, so if Finish throws, the destructor's call returns at once
    // instead of finishing a broken stream again.
    finished_ = true;
    struct EndGuard {
        TCompressionStream* S;
        // Releases the zlib state whether Finish succeeds or throws, and ended_ keeps the
        // destructor from releasing it twice.
        ~EndGuard() {
            deflateEnd(&S->FZRec);
            S->ended_ = true;
        }
    } guard{this};
    FZRec.next_in = nullptr;
    FZRec.avail_in = 0;
    if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
    for (;;) {
        int r = checkCompress(deflate(&FZRec, Z_FINISH));
        // Room left in the buffer means deflate has nothing more to give. If the end falls exactly
        // on a full buffer, the loop also stops and the block is written below.
        if (FZRec.avail_out != 0 || r == Z_STREAM_END) break;
        flushBuffer(BufferSize);
    }
    Integer used = BufferSize - static_cast<Integer>(FZRec.avail_out);
    if (used > 0) FStrm->WriteBuffer(FBuffer, used);
    FZRec.next_out = FBuffer;
    FZRec.avail_out = BufferSize;
    FStrmPos = FStrm->Position();
}

Integer TCompressionStream::Read(void*, Integer) { throw ECompressionError(kInvalidOperation); }

Integer TCompressionStream::Write(const void* Buffer, Integer Count) {
    if (finished_) throw ECompressionError(kInvalidOperation);
    if (Count <= 0) return 0;
    // zlib only reads its input; the cast is there because next_in is not declared const.
    FZRec.next_in = static_cast<Bytef*>(const_cast<void*>(Buffer));
    FZRec.avail_in = static_cast<uInt>(Count);
    if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
    // Ends when all input is taken, not when all output is written: the rest waits in FBuffer or
    // inside zlib for later calls.
    while (FZRec.avail_in > 0) {
        checkCompress(deflate(&FZRec, Z_NO_FLUSH));
        if (FZRec.avail_out == 0) flushBuffer(BufferSize);
    }
    // The caller's buffer may be gone after the return, so no pointer to it is kept.
    FZRec.next_in = nullptr;
    return Count;
}

Int64 TCompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    // Only asking for the position is allowed, and it counts uncompressed bytes taken in.
    if (Offset == 0 && Origin == soCurrent) return static_cast<Int64>(FZRec.total_in);
    throw ECompressionError(kInvalidOperation);
}

Single TCompressionStream::GetCompressionRate() const {
    if (FZRec.total_in == 0) return 0.0f;
    // The share saved, in percent: 1000 bytes packed into 250 give 75. Data that grows gives a
    // negative value.
    return static_cast<Single>((1.0 - static_cast<double>(FZRec.total_out) / static_cast<double>(FZRec.total_in)) *
                               100.0);
}

// ---------------------------------------------------------------------------

TDecompressionStream::TDecompressionStream(TStream& Source) : TDecompressionStream(Source, MaxDecompressedSize) {}

TDecompressionStream::TDecompressionStream(TStream& Source, Int64 ALimit)
    : TCustomZlibStream(Source), limit_(ALimit) {
    FZRec.next_in = FBuffer;
    FZRec.avail_in = 0;
    checkDecompress(inflateInit(&FZRec));
}

TDecompressionStream::~TDecompressionStream() { inflateEnd(&FZRec); }

// Gives fewer bytes than asked only when the compressed data ends, and 0 from then on, so callers
// can take 0 as the end. Input is fetched a block at a time, which can leave the source beyond the
// end of the compressed data.
Integer TDecompressionStream::Read(void* Buffer, Integer Count) {
    if (Count <= 0 || streamEnd_) return 0;
    FZRec.next_out = static_cast<Bytef*>(Buffer);
    FZRec.avail_out = static_cast<uInt>(Count);
    if (FStrm->Position() != FStrmPos) FStrm->SetPosition(FStrmPos);
    while (FZRec.avail_out > 0) {
        if (FZRec.avail_in == 0) {
            Integer n = FStrm->Read(FBuffer, BufferSize);
            // A skin cut short is damaged, not a shorter skin.
            if (n <= 0) throw EDecompressionError("compression error");
            FZRec.next_in = FBuffer;
            FZRec.avail_in = static_cast<uInt>(n);
            FStrmPos = FStrm->Position();
            Progress(this);
        }
        int r = checkDecompress(inflate(&FZRec, Z_NO_FLUSH));
        // total_out counts from the start or the last rewind, so the limit covers the whole output
        // and not a single call.
        if (static_cast<Int64>(FZRec.total_out) > limit_) throw EDecompressionError("compression error");
        if (r == Z_STREAM_END) {
            streamEnd_ = true;
            break;
        }
    }
    return Count - static_cast<Integer>(FZRec.avail_out);
}

Integer TDecompressionStream::Write(const void*, Integer) { throw EDecompressionError(kInvalidOperation); }

Int64 TDecompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    Int64 produced = static_cast<Int64>(FZRec.total_out);
    if (Offset == 0 && Origin == soBeginning) {
        checkDecompress(inflateReset(&FZRec));
        FZRec.next_in = FBuffer;
        FZRec.avail_in = 0;
        streamEnd_ = false;
        // Rewinding returns to position 0 of the source, so the compressed data must begin there
        // for this to work.
        FStrm->SetPosition(0);
        FStrmPos = 0;
        return 0;
    }
    if ((Offset >= 0 && Origin == soCurrent) || (Origin == soBeginning && Offset >= produced)) {
        // Makes the target relative: with 100 bytes produced, a seek to 250 leaves 150 to read and
        // discard. Backward moves other than to the start are refused.
        if (Origin == soBeginning) Offset -= produced;
        Byte discard[BufferSize];
        while (Offset > 0) {
            Integer n = Read(discard, static_cast<Integer>(std::min<Int64>(Offset, BufferSize)));
            // Past the end of the data the seek stops, and the position returned is the one really
            // reached.
            if (n == 0) break;
            Offset -= n;
        }
        return static_cast<Int64>(FZRec.total_out);
    }
    throw EDecompressionError(kInvalidOperation);
}

// ---------------------------------------------------------------------------

void CompressStream(TStream& Source, TStream& Dest) {
    TCompressionStream c(TCompressionLevel::clMax, Dest);
    Source.SetPosition(0);
    Byte buffer[TCustomZlibStream::BufferSize];
    for (;;) {
        Integer n = Source.Read(buffer, static_cast<Integer>(sizeof buffer));
        if (n <= 0) break;
        c.WriteBuffer(buffer, n);
    }
    // Called here and not left to the destructor, so that a failed last write reaches the caller.
    c.Finish();
}

TInflatedStream::TInflatedStream(TStream& Source) {
    Source.SetPosition(0);
    TDecompressionStream d(Source);
    // A constructor that throws gets no destructor call, so the block must be freed here until
    // Dismiss.
    TScopeExit failed([&] { std::free(data_); });
    size_t size = 0, capacity = 0;
    // Skins pack their pictures about fifty to one: the first block is sized
    // for that, so a usual skin inflates without a move.
    const Int64 packed = Source.Size();
    size_t first = size_t{1} << 16;
    // 100000 packed bytes give a first block of 6400000. A size of 500 would give 32000 and is
    // raised to 65536; from 1 MiB up the block stays at 64 MiB.
    if (packed > 0) first = std::clamp<size_t>(size_t(std::min<Int64>(packed, Int64{1} << 20)) * 64, first, size_t{1} << 26);
    for (;;) {
        if (size == capacity) {
            // Doubling keeps the moves few; a large block grows in place.
            capacity = capacity ? capacity * 2 : first;
            // On failure realloc leaves the old block alone, and data_ still points to it, so the
            // guard can free it.
            void* p = std::realloc(data_, capacity);
            if (!p) throw EOutOfMemory("Out of memory");
            data_ = static_cast<Byte*>(p);
        }
        // Read counts in Integer, so one step is held to 1 GiB.
        const size_t room = std::min<size_t>(capacity - size, size_t{1} << 30);
        const Integer n = d.Read(data_ + size, static_cast<Integer>(room));
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    failed.Dismiss();
    SetPointer(data_, static_cast<Int64>(size));
}

TInflatedStream::~TInflatedStream() { std::free(data_); }

Integer TInflatedStream::Write(const void*, Integer) { throw EStreamError("Stream write error"); }

// Dest is written from its current position and is not rewound. If the source proves damaged
// midway, the blocks already inflated remain in Dest.
void DeCompressStream(TStream& Dest, TStream& Source) {
    Source.SetPosition(0);
    TDecompressionStream d(Source);
    // A skin inflates to megabytes: large steps keep the calls into zlib and
    // the destination's growth few.
    std::vector<Byte> buffer(size_t{1} << 18);
    for (;;) {
        Integer n = d.Read(buffer.data(), static_cast<Integer>(buffer.size()));
        if (n == 0) break;
        Dest.WriteBuffer(buffer.data(), n);
    }
}

} // namespace kx
