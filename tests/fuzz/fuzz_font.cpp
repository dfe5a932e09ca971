#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FuzzCommon.h"
#include "platform/gdi/Text.h"
#include "platform/graphics/Graphics.h"

using namespace kx;
namespace fs = std::filesystem;

namespace {

// The family names the file's faces give, as the platform will know them.
std::vector<String> Families(const fs::path& P) {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    std::vector<String> out;
    FT_Face probe = nullptr;
    if (!lib || FT_New_Face(lib, P.c_str(), -1, &probe) != 0) return out;
    const FT_Long faces = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long i = 0; i < faces && i < 4; ++i) {
        FT_Face f = nullptr;
        if (FT_New_Face(lib, P.c_str(), i, &f) != 0) continue;
        if (f->family_name) out.push_back(f->family_name);
        FT_Done_Face(f);
    }
    return out;
}

} // namespace

// A font file as an application that ships its fonts adds it: made known
// to the platform's font loading, then text drawn in each of its families,
// plain, bold and italic, at a small and a large size. Each input has a
// file of its own (the platform keeps the files it was given by name) that
// is gone afterwards, as a font removed while known.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TScratchFolder scratch("kx-fuzz-font");
    const fs::path& dir = scratch.Path();
    static unsigned long counter = 0;
    const fs::path file = dir / ("font" + std::to_string(++counter) + ".ttf");
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::Refusable([&] {
        if (AddFontResourceEx(file.c_str(), 0, nullptr) <= 0) return;
        TBitmap b;
        b.SetSize(160, 60);
        TCanvas* c = b.Canvas();
        for (const String& family : Families(file))
            for (Integer height : {-11, 40})
                for (Integer style = 0; style < 3; ++style) {
                    c->Font()->SetName(family);
                    c->Font()->SetHeight(height);
                    TFontStyles s;
                    if (style == 1) s.Include(fsBold);
                    if (style == 2) s.Include(fsItalic);
                    c->Font()->SetStyle(s);
                    c->TextOut(2, 2, "Ag\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 fi");
                    (void)c->TextWidth("Wide text");
                }
    });
    std::error_code ec;
    fs::remove(file, ec);
    return 0;
}
