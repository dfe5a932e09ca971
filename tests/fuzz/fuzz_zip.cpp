#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCommon.h"
#include "skindata/kxSkinUnZip.h"

using namespace kx;
namespace fs = std::filesystem;

namespace {

// Per process: base/in.zip is the input, base/out/ the folder it unpacks
// into. Whatever the archive says, nothing may appear in base/ but those
// two, nor anywhere else a link could lead.
fs::path Base() {
    static const fuzz::TScratchFolder dir("kx-fuzz-zip");
    return dir.Path();
}

[[noreturn]] void Escaped(const fs::path& P) {
    std::fprintf(stderr, "unpacking wrote outside its folder: %s\n", P.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path base = Base(), zip = base / "in.zip", out = base / "out";
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::remove_all(base / "outside", ec);
    fs::create_directories(base / "outside");
    {
        std::ofstream f(zip, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::Refusable([&] {
        TkxSkinUnZip unzip(nullptr);
        unzip.UnZipToDir(zip.string(), out.string() + "/");
    });
    for (const auto& e : fs::directory_iterator(base))
        if (e.path() != zip && e.path() != out && e.path() != base / "outside") Escaped(e.path());
    if (!fs::is_empty(base / "outside")) Escaped(base / "outside");
    // Inside the folder: no link, so no later reader follows one out.
    if (fs::exists(out))
        for (const auto& e : fs::recursive_directory_iterator(out, fs::directory_options::none, ec))
            if (e.is_symlink()) Escaped(e.path());
    fs::remove_all(out, ec);
    return 0;
}
