#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzCommon.h"
#include "SkinUse.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/testing/TestDesktop.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"

using namespace kx;

namespace {

// The input is a skin's INI text. The pictures it names are made up once per
// process in its folder, so that the records meet pictures of some size and
// the skin gets past loading into use.
std::filesystem::path SkinFolder() {
    static const fuzz::TScratchFolder dir("kx-fuzz-skin-use");
    return dir.Path();
}

TRawImage Pattern(bool Mask) {
    TRawImage img;
    img.Allocate(160, 120);
    for (Integer y = 0; y < img.Height; ++y)
        for (Integer x = 0; x < img.Width; ++x)
            img.Row(y)[x] = Mask ? (((x / 8 + y / 8) & 1) ? 0xFFFFFFFFu : 0xFF000000u)
                                 : 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 2) << 8 | uint32_t((x ^ y) & 0xFF);
    return img;
}

void MakePicture(const String& Name) {
    static std::set<String> made;
    // Names leading elsewhere are the loader's to refuse; a flood of names
    // from one input is not worth a file each.
    if (Name.empty() || made.size() > 4000 || made.count(Name) || !IsSafeSkinFileName(Name) ||
        Name.find_first_of("/\\") != String::npos || Name.size() > 80)
        return;
    made.insert(Name);
    const bool mask = Name.find("mask") != String::npos;
    const std::vector<Byte> bytes = IsJpegFile(Name) ? EncodeJpeg(Pattern(mask), 80, false) : EncodeBmp(Pattern(mask), 24);
    std::ofstream out(SkinFolder() / Name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// Loads the skin and uses it: a skinned form with a control of every kind,
// laid out at two sizes and painted, its popup menu opened and closed, the
// skin loaded again under it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = SkinFolder() / "skin.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::Refusable([&] {
        TMemIniFile ini(path.string());
        for (const char* key : {"picture", "inactivepicture", "mask", "rolluppicture", "rollupmask"})
            MakePicture(ini.ReadString("PICTURES", key, ""));
        TStringList names;
        SkinIni::ReadStrings1(ini, "PICTURES", "activepictures", names);
        for (Integer i = 0; i < names.Count() && i < 200; ++i) MakePicture(names[i]);
    });
    test::TTestDesktop desktop;
    Application();
    test::SetPumpStep([] { return Application()->PumpStep(); });
    // The skin outlives the forms that use it, also when a use is refused
    // half-way and leaves its form to the application.
    auto skin = std::make_unique<TkxSkinData>(nullptr);
    fuzz::Refusable([&] {
        skin->LoadFromFile(path.string());
        if (skin->Empty) return;
        fuzz::UseSkin(*skin, [&] { fuzz::Refusable([&] { skin->LoadFromFile(path.string()); }); });
    });
    ResetApplication();
    skin.reset();
    test::SetPumpStep(nullptr);
    return 0;
}
