// Shared by the fuzz targets: a reader may refuse its input with one of the
// library's exceptions; anything else (a crash, a sanitizer report, a leak,
// an exception of another kind) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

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

// A folder of the process's own under the temporary folder, made at once
// and removed when the process ends normally (a run may be millions of
// inputs long; its files need not outlive it).
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& Name)
        : path_(std::filesystem::temp_directory_path() / (Name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// With KX_FUZZ_VERBOSE set, each refusal prints its reason, to see how far
// the seeds get into a harness.
template <typename F>
void Refusable(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        if (std::getenv("KX_FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", e.Message().c_str());
    }
}

} // namespace kx::fuzz
