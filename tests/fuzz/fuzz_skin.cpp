#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCommon.h"
#include "skindata/SkinData.h"

using namespace kx;

namespace {

// A folder per process holding the skin: its INI text and one picture, both
// from the input. The input is split at the first zero byte.
std::filesystem::path SkinFolder() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kx-fuzz-skin-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void WriteFile(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    const auto dir = SkinFolder();
    WriteFile(dir / "skin.ini", data, split);
    const size_t rest = split < size ? split + 1 : size;
    WriteFile(dir / "pic.bmp", data + rest, size - rest);
    fuzz::Refusable([&] {
        TkxSkinData skin(nullptr);
        skin.LoadFromFile((dir / "skin.ini").string());
    });
    return 0;
}
