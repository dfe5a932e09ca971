// Loading the default skin from its INI folder, from its .skn and from the
// embedded bytes, beside reading the same files' bytes and decoding their
// pictures with the platform's codec (INI), or inflating the zlib stream and
// decoding the same pictures (.skn).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

namespace {

using namespace kx;

// A file's bytes read as the loader reads them, through the platform's
// file and memory streams.
std::string readFile(const std::string& Path) {
    TMemoryStream s;
    s.LoadFromFile(Path);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

std::vector<std::string> skinPictures() {
    std::vector<std::string> files;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(KX_DEFAULT_SKIN_INI).parent_path()))
        if (e.path().extension() == ".bmp") files.push_back(e.path().string());
    return files;
}

void Ini(benchmark::State& state) {
    TkxSkinData sd(nullptr);
    for (auto _ : state) {
        sd.LoadFromFile(KX_DEFAULT_SKIN_INI);
        benchmark::DoNotOptimize(sd.ActivePictureCount());
    }
    if (sd.Empty) state.SkipWithError("the INI skin did not load");
}
BENCHMARK(Ini)->Name("SkinLoadIni/Ini")->Unit(benchmark::kMicrosecond);

void decodePicture(const std::string& Bytes) {
    TMemoryStream s;
    s.Write(Bytes.data(), static_cast<Integer>(Bytes.size()));
    s.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(s);
    benchmark::DoNotOptimize(b.Width());
}

// The INI text's bytes, and each picture read and decoded as the loader
// does it: the bitmap loading its file.
void BaselineIniBytes(benchmark::State& state) {
    const std::vector<std::string> pictures = skinPictures();
    for (auto _ : state) {
        TMemoryStream ini;
        ini.LoadFromFile(KX_DEFAULT_SKIN_INI);
        benchmark::DoNotOptimize(ini.Memory());
        for (const std::string& p : pictures) {
            TBitmap b;
            b.LoadFromFile(p);
            benchmark::DoNotOptimize(b.Width());
        }
    }
}
BENCHMARK(BaselineIniBytes)->Name("SkinLoadIni/BaselineIniBytes")->Unit(benchmark::kMicrosecond);

void Skn(benchmark::State& state) {
    TkxSkinData sd(nullptr);
    for (auto _ : state) {
        sd.LoadFromCompressedFile(KX_DEFAULT_SKIN_SKN);
        benchmark::DoNotOptimize(sd.ActivePictureCount());
    }
    if (sd.Empty) state.SkipWithError("the .skn did not load");
}
BENCHMARK(Skn)->Name("SkinLoadSkn/Skn")->Unit(benchmark::kMicrosecond);

void Embedded(benchmark::State& state) {
    TkxSkinData sd(nullptr);
    for (auto _ : state) {
        LoadDefaultSkin(&sd);
        benchmark::DoNotOptimize(sd.ActivePictureCount());
    }
    if (sd.Empty) state.SkipWithError("the embedded skin did not load");
}
BENCHMARK(Embedded)->Name("SkinLoadSkn/Embedded")->Unit(benchmark::kMicrosecond);

// The .skn's header (version, length) is followed by one zlib stream, which
// holds the same pictures as the INI folder.
void BaselineSknBytes(benchmark::State& state) {
    std::vector<Byte> out(1 << 16);
    std::vector<std::string> pictures;
    for (const std::string& p : skinPictures()) pictures.push_back(readFile(p));
    for (auto _ : state) {
        const std::string bytes = readFile(KX_DEFAULT_SKIN_SKN);
        if (bytes.size() < 8) {
            state.SkipWithError("no .skn");
            break;
        }
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + 8));
        z.avail_in = static_cast<uInt>(bytes.size() - 8);
        size_t total = 0;
        int rc = Z_OK;
        while (rc == Z_OK) {
            if (total == out.size()) out.resize(out.size() * 2);
            z.next_out = out.data() + total;
            z.avail_out = static_cast<uInt>(out.size() - total);
            rc = inflate(&z, Z_NO_FLUSH);
            total = out.size() - z.avail_out;
        }
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(total);
        for (const std::string& p : pictures) decodePicture(p);
    }
}
BENCHMARK(BaselineSknBytes)->Name("SkinLoadSkn/BaselineSknBytes")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
