// Helpers shared by the codec tests: whole files, reference arrays.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Types.h"

namespace kx::test {

inline std::string TestData(const std::string& rel) { return std::string(KX_TESTDATA_DIR) + "/" + rel; }

// The shared image suites live beside the checkout; a clone elsewhere skips
// the cases that read them, and ctest reports them as skipped. CI sets
// KX_REQUIRE_TESTDATA=1, where a missing suite fails every case that needs it.
inline bool TestDataPresent() {
    return std::filesystem::exists(TestData("pngsuite/png")) && std::filesystem::exists(TestData("bmpsuite/g"));
}
inline bool TestDataRequired() {
    const char* v = std::getenv("KX_REQUIRE_TESTDATA");
    return v && *v && std::string(v) != "0";
}
#define KX_SKIP_WITHOUT_TESTDATA()                                                                             \
    if (::kx::test::TestDataPresent()) {                                                                       \
    } else if (::kx::test::TestDataRequired())                                                                 \
        FAIL() << "shared test data not found at " KX_TESTDATA_DIR " (KX_REQUIRE_TESTDATA is set)";             \
    else                                                                                                       \
        GTEST_SKIP() << "shared test data not found at " KX_TESTDATA_DIR

inline std::vector<Byte> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a flat JSON array of integers ("[r, g, b, a, ...]").
inline std::vector<int> ReadJsonInts(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> out;
    int value = 0;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else if (inNumber) {
            out.push_back(value);
            value = 0;
            inNumber = false;
        }
    }
    if (inNumber) out.push_back(value);
    return out;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

inline std::string Hex(uint32_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

} // namespace kx::test
