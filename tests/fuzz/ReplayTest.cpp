// Replays every seed and every saved finding of the fuzz targets through the
// same harness code in the ordinary sanitizer build, so a fixed finding stays
// fixed without a fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define KX_FUZZ_TARGET(name) extern "C" int FuzzOne_##name(const uint8_t*, size_t);
#include "fuzz_targets.inc"
#undef KX_FUZZ_TARGET

namespace {

struct TTarget {
    const char* Name;
    int (*Run)(const uint8_t*, size_t);
};

const std::vector<TTarget>& Targets() {
#define KX_FUZZ_TARGET(name) {#name, FuzzOne_##name},
    static const std::vector<TTarget> targets{
#include "fuzz_targets.inc"
    };
#undef KX_FUZZ_TARGET
    return targets;
}

std::vector<std::filesystem::path> InputsOf(const std::string& target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir(KX_SOURCE_DIR "/tests/fuzz");
    for (const char* kind : {"corpus", "regressions"}) {
        std::error_code none;
        for (auto& e : std::filesystem::directory_iterator(dir / kind / target, none))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    return files;
}

TEST(FuzzReplay, EverySeedAndFindingRunsClean) {
    size_t replayed = 0;
    for (const TTarget& t : Targets()) {
        for (const auto& path : InputsOf(t.Name)) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(path.string());
            EXPECT_EQ(t.Run(bytes.data(), bytes.size()), 0);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
}

} // namespace
