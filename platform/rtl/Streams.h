// Byte streams with the class library's interface: a virtual Read / Write /
// Seek core that returns counts, and the raising helpers built on it.
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

// Old-style origins, as the class library's Seek(Longint, Word) takes them.
enum TSeekOriginWord : Word { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// TFileStream modes: one access mode or'ed with one share mode.
enum : Word {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

class TStream : public TObject {
public:
    // Transfer up to Count bytes; the result is the number transferred.
    virtual Integer Read(void* Buffer, Integer Count) = 0;
    virtual Integer Write(const void* Buffer, Integer Count) = 0;
    // Returns the new position.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;
    Int64 Seek(Int64 Offset, TSeekOriginWord Origin) { return Seek(Offset, static_cast<TSeekOrigin>(Origin)); }
    // A plain number as origin (0, 1, 2), as the class library accepts.
    Int64 Seek(Int64 Offset, int Origin) { return Seek(Offset, static_cast<TSeekOrigin>(Origin)); }

    // Raise EReadError / EWriteError when fewer than Count bytes move.
    void ReadBuffer(void* Buffer, Integer Count);
    void WriteBuffer(const void* Buffer, Integer Count);

    Int64 Position() { return Seek(Int64{0}, soCurrent); }
    void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
    virtual Int64 Size();
    // A stream that cannot change its size ignores this.
    virtual void SetSize(Int64 NewSize);

    // Copies Count bytes from Source's current position; Count 0 copies all of
    // Source from its beginning. Returns the number of bytes copied.
    Int64 CopyFrom(TStream* Source, Int64 Count);
    Int64 CopyFrom(TStream& Source, Int64 Count) { return CopyFrom(&Source, Count); }
};

// 32-bit integers in little-endian byte order, whatever the machine's own.
void WriteInt32LE(TStream& Stream, Integer Value);
// Raises EReadError when fewer than four bytes are left.
Integer ReadInt32LE(TStream& Stream);
// False, with Value unchanged, when fewer than four bytes are left.
bool TryReadInt32LE(TStream& Stream, Integer& Value);

// A stream over one contiguous block of memory.
class TCustomMemoryStream : public TStream {
public:
    Integer Read(void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    using TStream::Seek;
    Int64 Size() override { return size_; }
    void* Memory() const { return memory_; }
    void SaveToStream(TStream* Stream);
    void SaveToStream(TStream& Stream) { SaveToStream(&Stream); }
    void SaveToFile(const String& FileName);

protected:
    void SetPointer(void* Ptr, Int64 Size) {
        memory_ = Ptr;
        size_ = Size;
    }
    Int64 position_ = 0;

private:
    void* memory_ = nullptr;
    Int64 size_ = 0;
};

// A growable stream that owns its memory. Seeking past the end is allowed;
// a later write fills the gap with zeros.
class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    Integer Write(const void* Buffer, Integer Count) override;
    void SetSize(Int64 NewSize) override;
    void Clear();
    // Replace the content with all of Stream (from its beginning) or the file.
    void LoadFromStream(TStream* Stream);
    void LoadFromStream(TStream& Stream) { LoadFromStream(&Stream); }
    void LoadFromFile(const String& FileName);

private:
    void setCapacity(Int64 NewCapacity);
    Byte* data_ = nullptr;
    Int64 capacity_ = 0;
};

class TFileStream : public TStream {
public:
    // Mode is fmCreate or an fmOpen* value, or'ed with an fmShare* value
    // (share flags are accepted and have no effect here). "\" in FileName
    // reads as "/".
    TFileStream(const String& FileName, Word Mode);
    TFileStream(const String& FileName, Word Mode, Cardinal Rights);
    ~TFileStream() override;
    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    using TStream::Seek;
    void SetSize(Int64 NewSize) override;
    const String& FileName() const { return fileName_; }
    int Handle() const { return fd_; }

private:
    String fileName_;
    int fd_ = -1;
};

// A memory stream whose content is also available as a byte vector.
class TBytesStream : public TMemoryStream {
public:
    TBytesStream() = default;
    explicit TBytesStream(const TBytes& ABytes);
    // A copy of the bytes up to Size.
    TBytes Bytes() const;
};

// A memory stream over the raw bytes of a String; DataString gives them back.
// The position starts at 0, so a stream made from a string reads it.
class TStringStream : public TBytesStream {
public:
    TStringStream() = default;
    explicit TStringStream(const String& AString);
    String DataString() const;
    // Reads Count bytes (fewer at the end) from the current position.
    String ReadString(Integer Count);
    void WriteString(const String& AString);
};

} // namespace kx
