// Shared by the fuzz targets: a reader may refuse its input with one of the
// library's exceptions; anything else (a crash, a sanitizer report, a leak,
// an exception of another kind) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace kx::fuzz {

// A memory stream holding the input, positioned at its start.
class TInputStream : public TMemoryStream {
public:
    TInputStream(const uint8_t* data, size_t size) {
        if (size) WriteBuffer(data, static_cast<Integer>(size));
        SetPosition(0);
    }
};

template <typename F>
void Refusable(F&& f) {
    try {
        f();
    } catch (const Exception&) {
    }
}

} // namespace kx::fuzz
