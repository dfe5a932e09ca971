/*
 * Moves bytes between callers, memory blocks and files through one Read / Write / Seek interface.
 * The virtual calls return how much they moved; ReadBuffer and WriteBuffer turn a short count into
 * an exception, and copying, loading and saving are built on those two. A memory stream keeps its
 * allocation in data_ and shows it to the base class through SetPointer, which has to follow a
 * reallocation before anyone reads Memory or Size. File streams wrap a POSIX descriptor that is
 * opened in the constructor and closed in the destructor.
 */
#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kx {

namespace {

constexpr Integer kCopyChunk = 64 * 1024;
constexpr Integer kMaxChunk = std::numeric_limits<Integer>::max();

String systemReason(int err) { return String(std::strerror(err)); }

} // namespace

// ---- TStream ----

void TStream::ReadBuffer(void* Buffer, Integer Count) {
    // A negative Count raises and a zero Count succeeds without touching the stream, so Buffer may
    // be null then. After a short read the position may already have moved.
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError("Stream write error");
}

void WriteInt32LE(TStream& Stream, Integer Value) {
    // Shifting an unsigned copy gives the same bytes on any machine: 258 is written as 2, 1, 0, 0.
    const uint32_t v = static_cast<uint32_t>(Value);
    const Byte b[4] = {Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
    Stream.WriteBuffer(b, 4);
}

bool TryReadInt32LE(TStream& Stream, Integer& Value) {
    Byte b[4];
    if (Stream.Read(b, 4) != 4) return false;
    // Widening to uint32_t first keeps a top byte of 128 or more from being shifted into the sign
    // bit of an int.
    Value = static_cast<Integer>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
    return true;
}

Integer ReadInt32LE(TStream& Stream) {
    Integer value = 0;
    if (!TryReadInt32LE(Stream, value)) throw EReadError("Stream read error");
    return value;
}

Int64 TStream::Size() {
    // The size is found by seeking to the end, so the old position is saved first and restored
    // afterwards.
    Int64 pos = Seek(Int64{0}, soCurrent);
    Int64 result = Seek(Int64{0}, soEnd);
    Seek(pos, soBeginning);
    return result;
}

void TStream::SetSize(Int64) {}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
    if (Source == nullptr) throw EStreamError("Stream read error");
    // A negative Count is treated like 0. The source is rewound, but this stream is written from
    // wherever it stands.
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    Int64 result = Count;
    std::vector<Byte> buffer(static_cast<size_t>(std::min<Int64>(Count, kCopyChunk)));
    while (Count > 0) {
        Integer n = static_cast<Integer>(std::min<Int64>(Count, kCopyChunk));
        // Chunks go out as they are read: when the source runs short, ReadBuffer raises with the
        // earlier chunks already written. A Count of 100000 moves as 65536 and then 34464 bytes.
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return result;
}

// ---- TCustomMemoryStream ----

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
    // Seek accepts positions outside the block, so they are caught here and read as end of data.
    if (Count <= 0 || position_ < 0 || position_ >= size_) return 0;
    Integer n = static_cast<Integer>(std::min<Int64>(Count, size_ - position_));
    std::memcpy(Buffer, static_cast<const Byte*>(memory_) + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    Int64 base = Origin == soCurrent ? position_ : Origin == soEnd ? size_ : 0;
    // Saturate rather than overflow on a wild offset (from a damaged length field).
    Int64 result;
    if (__builtin_add_overflow(base, Offset, &result))
        result = Offset > 0 ? std::numeric_limits<Int64>::max() : std::numeric_limits<Int64>::min();
    position_ = result;
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    const Byte* p = static_cast<const Byte*>(memory_);
    Int64 left = size_;
    while (left > 0) {
        // Write takes a 32-bit count, so a larger block goes out in several pieces. The whole
        // content is saved, whatever the current position.
        Integer n = static_cast<Integer>(std::min<Int64>(left, kMaxChunk));
        Stream->WriteBuffer(p, n);
        p += n;
        left -= n;
    }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

// ---- TMemoryStream ----

TMemoryStream::~TMemoryStream() { std::free(data_); }

// Resizes the allocation only. The base class still holds the old pointer afterwards, so each
// caller goes on to SetPointer.
void TMemoryStream::setCapacity(Int64 NewCapacity) {
    if (NewCapacity == capacity_) return;
    if (NewCapacity == 0) {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        return;
    }
    if (NewCapacity < 0 || static_cast<UInt64>(NewCapacity) > std::numeric_limits<size_t>::max() / 2)
        throw EOutOfMemory("Out of memory");
    // The result stays in p until it is checked: a failed realloc leaves the old block allocated,
    // and data_ must go on pointing to it.
    void* p = std::realloc(data_, static_cast<size_t>(NewCapacity));
    if (p == nullptr) throw EOutOfMemory("Out of memory");
    // Bytes past the size are zeroed when the size reaches them, not here: a
    // stream filled by writes never pays for zeros it overwrites.
    data_ = static_cast<Byte*>(p);
    capacity_ = NewCapacity;
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
    // The upper limit keeps position_ + Count from overflowing after a saturated Seek. WriteBuffer
    // turns the 0 into EWriteError.
    if (Count <= 0 || position_ < 0 || position_ > std::numeric_limits<Int64>::max() / 2) return 0;
    Int64 end = position_ + Count;
    // Growing by half keeps many small writes from reallocating each time: with capacity 100, a
    // write ending at 101 allocates 150, one ending at 400 allocates 400.
    if (end > capacity_) setCapacity(std::max(end, capacity_ + capacity_ / 2));
    // With size 3 and position 10, bytes 3 to 9 are zeroed before the new data lands at 10.
    if (position_ > Size()) std::memset(data_ + Size(), 0, static_cast<size_t>(position_ - Size()));
    std::memcpy(data_ + position_, Buffer, static_cast<size_t>(Count));
    position_ = end;
    if (end > Size()) SetPointer(data_, end);
    return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
    if (NewSize < 0) NewSize = 0;
    Int64 old = Size();
    // Shrinking keeps the allocation for later growth; Clear is what releases it.
    if (NewSize > capacity_) setCapacity(NewSize);
    if (NewSize > old) std::memset(data_ + old, 0, static_cast<size_t>(NewSize - old));
    SetPointer(data_, NewSize);
    if (position_ > NewSize) position_ = NewSize;
}

void TMemoryStream::Clear() {
    setCapacity(0);
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    Int64 count = Stream->Size();
    Clear();
    if (count <= 0) return;
    setCapacity(count);
    Byte* p = data_;
    Int64 left = count;
    while (left > 0) {
        Integer n = static_cast<Integer>(std::min<Int64>(left, kMaxChunk));
        Stream->ReadBuffer(p, n);
        p += n;
        left -= n;
    }
    // The size stays 0 until the last chunk has arrived, so a read that raises leaves an empty
    // stream rather than a partly filled one. The position is 0 from Clear.
    SetPointer(data_, count);
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---- TBytesStream / TStringStream ----

TBytesStream::TBytesStream(const TBytes& ABytes) {
    if (!ABytes.empty()) WriteBuffer(ABytes.data(), static_cast<Integer>(ABytes.size()));
    SetPosition(0);
}

TBytes TBytesStream::Bytes() const {
    const Byte* p = static_cast<const Byte*>(Memory());
    return p ? TBytes(p, p + const_cast<TBytesStream*>(this)->Size()) : TBytes{};
}

TStringStream::TStringStream(const String& AString) {
    WriteString(AString);
    SetPosition(0);
}

String TStringStream::DataString() const {
    const char* p = static_cast<const char*>(Memory());
    return p ? String(p, static_cast<size_t>(const_cast<TStringStream*>(this)->Size())) : String();
}

String TStringStream::ReadString(Integer Count) {
    if (Count <= 0) return String();
    // The position may lie past the end, which would make the difference negative. Asking for 10
    // with 4 bytes left returns 4.
    Int64 avail = std::max<Int64>(0, Size() - Position());
    String result(static_cast<size_t>(std::min<Int64>(Count, avail)), '\0');
    if (!result.empty()) Read(result.data(), static_cast<Integer>(result.size()));
    return result;
}

void TStringStream::WriteString(const String& AString) {
    const char* p = AString.data();
    size_t left = AString.size();
    while (left > 0) {
        Integer n = static_cast<Integer>(std::min<size_t>(left, static_cast<size_t>(kMaxChunk)));
        WriteBuffer(p, n);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// ---- TFileStream ----

TFileStream::TFileStream(const String& FileName, Word Mode) : TFileStream(FileName, Mode, 0666) {}

TFileStream::TFileStream(const String& FileName, Word Mode, Cardinal Rights) : fileName_(FileName) {
    // fmCreate is several bits, so all of them have to be present. The access bits are then
    // ignored and the file is opened for reading and writing.
    bool create = (Mode & fmCreate) == fmCreate;
    int flags = O_CLOEXEC;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (Mode & 0x3) {
        case fmOpenWrite: flags |= O_WRONLY; break;
        case fmOpenReadWrite: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
        }
    }
    // Names from skin files may use "\" between folders.
    String path = FileName;
    for (char& c : path)
        if (c == '\\') c = '/';
    do {
        fd_ = ::open(path.c_str(), flags, static_cast<mode_t>(Rights));
    } while (fd_ < 0 && errno == EINTR);
    int err = fd_ < 0 ? errno : 0;
    if (fd_ >= 0) {
        // Opening a directory read-only succeeds on POSIX systems, so it is detected here and
        // reported as a failed open instead of failing at the first read.
        struct stat st{};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            err = EISDIR;
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) {
        if (create) throw EFCreateError("Cannot create file \"" + FileName + "\". " + systemReason(err));
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + systemReason(err));
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

Integer TFileStream::Read(void* Buffer, Integer Count) {
    if (Count <= 0) return 0;
    Byte* p = static_cast<Byte*>(Buffer);
    Integer done = 0;
    while (done < Count) {
        // One read may return less than was asked for, so the loop goes on until Count is reached,
        // the file ends or an error occurs. An interrupted call is repeated; on an error the bytes
        // so far are returned.
        ssize_t n = ::read(fd_, p + done, static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Integer TFileStream::Write(const void* Buffer, Integer Count) {
    if (Count <= 0) return 0;
    const Byte* p = static_cast<const Byte*>(Buffer);
    Integer done = 0;
    while (done < Count) {
        // Partial writes are continued from p + done in the same way, and a final shortfall shows
        // in the returned count.
        ssize_t n = ::write(fd_, p + done, static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    int whence = Origin == soCurrent ? SEEK_CUR : Origin == soEnd ? SEEK_END : SEEK_SET;
    return static_cast<Int64>(::lseek(fd_, static_cast<off_t>(Offset), whence));
}

void TFileStream::SetSize(Int64 NewSize) {
    if (NewSize < 0) NewSize = 0;
    Int64 pos = Position();
    if (::ftruncate(fd_, static_cast<off_t>(NewSize)) != 0)
        throw EStreamError("Cannot set the size of \"" + fileName_ + "\". " + systemReason(errno));
    // ftruncate leaves the file offset alone, so an offset beyond the new end is pulled back to
    // it.
    if (pos > NewSize) Seek(NewSize, soBeginning);
}

} // namespace kx
