// kxskingen OUTDIR: paints the library's light skin and writes it as an INI
// skin folder (OUTDIR/default) and as a compressed skin (OUTDIR/default.skn).
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/skingen/DefaultSkinBuilder.h"

int main(int argc, char** argv) {
    // An option is never taken for the output folder: "--help" once left a
    // skin folder of that name behind.
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(help ? stdout : stderr, "usage: kxskingen OUTDIR\n");
        return help ? 0 : 2;
    }
    try {
        kx::skingen::WriteDefaultSkin(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kxskingen: %s\n", e.what());
        return 1;
    }
    return 0;
}
