// A stream read only through Read and Seek, as a file's is: for readers that
// take the bytes of a memory stream where they stand and must read any
// other stream alike.
#pragma once

#include "platform/rtl/Streams.h"

namespace kx::test {

class TOpaqueStream : public TStream {
public:
    TOpaqueStream(const void* Bytes, size_t Count) {
        if (Count) inner_.WriteBuffer(Bytes, static_cast<Integer>(Count));
        inner_.SetPosition(0);
    }
    Integer Read(void* Buffer, Integer Count) override { return inner_.Read(Buffer, Count); }
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override { return inner_.Seek(Offset, Origin); }
    using TStream::Seek;

private:
    TMemoryStream inner_;
};

} // namespace kx::test
