// kxskingen OUTDIR: paints the library's light skin and writes it as an INI
// skin folder (OUTDIR/default) and as a compressed skin (OUTDIR/default.skn).
#include <cstdio>
#include <exception>

#include "tools/skingen/DefaultSkinBuilder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kxskingen OUTDIR\n");
        return 2;
    }
    try {
        kx::skingen::WriteDefaultSkin(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kxskingen: %s\n", e.what());
        return 1;
    }
    return 0;
}
