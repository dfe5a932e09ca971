#include "tools/demo/Skin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "skindata/SkinData.h"

#if __has_include("skindata/DefaultSkin.h") && KX_DEMO_HAVE_DEFAULT_SKIN
#include "skindata/DefaultSkin.h"
#define KX_DEMO_DEFAULT_SKIN 1
#endif

namespace kx::demo {
namespace {

namespace fs = std::filesystem;

String Lower(String s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool HasExtension(const fs::path& p, const char* ext) { return Lower(p.extension().string()) == ext; }

// The sections the skin test asks for that hold no key.
std::vector<String> MissingSkinSections(const String& IniPath) {
    TMemIniFile ini(IniPath);
    std::vector<String> missing;
    for (const char* section : {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"}) {
        TStringList keys;
        ini.ReadSection(section, keys);
        if (keys.Count() == 0) missing.push_back(section);
    }
    return missing;
}

String Joined(const std::vector<String>& words) {
    String s;
    for (const String& w : words) s += (s.empty() ? "" : ", ") + w;
    return s;
}

// Runs a load or save of the library, turning what it raises into a message.
template <class F>
bool Guarded(const String& What, String& Message, F&& f) {
    try {
        f();
        return true;
    } catch (Exception& e) {
        Message = What + ": " + e.Message();
    } catch (std::bad_alloc&) {
        Message = What + ": out of memory";
    } catch (std::exception& e) {
        Message = What + ": " + e.what();
    }
    return false;
}

bool CheckRegularFile(const String& Path, String& Message) {
    std::error_code ec;
    if (!fs::exists(Path, ec)) {
        Message = "skin " + Path + ": no such file";
        return false;
    }
    if (!fs::is_regular_file(Path, ec)) {
        Message = "skin " + Path + ": not a regular file";
        return false;
    }
    return true;
}

bool LoadIniSkin(TkxSkinData* SkinData, const String& Path, String& Message) {
    String ini = FindSkinIni(Path, Message);
    if (ini.empty()) return false;
    std::vector<String> missing;
    if (!Guarded("skin " + ini, Message, [&] { missing = MissingSkinSections(ini); })) return false;
    if (!missing.empty()) {
        Message = "skin " + ini + ": not a skin INI file (no keys in section" + (missing.size() > 1 ? "s " : " ") +
                  Joined(missing) + ")";
        return false;
    }
    if (!Guarded("skin " + ini, Message, [&] { SkinData->LoadFromFile(ini); })) return false;
    if (SkinData->Empty) {
        Message = "skin " + ini + ": the skin data did not take it";
        return false;
    }
    return true;
}

// The header a compressed skin file starts with: version and data length.
bool CheckCompressedHeader(const String& Path, String& Message) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(Path, ec);
    if (ec) {
        Message = "skin " + Path + ": cannot read its size";
        return false;
    }
    if (size < 8) {
        Message = "skin " + Path + ": too short for a compressed skin (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream f(Path, std::ios::binary);
    unsigned char h[8] = {};
    if (!f.read(reinterpret_cast<char*>(h), 8)) {
        Message = "skin " + Path + ": cannot be read";
        return false;
    }
    auto le32 = [&](int at) {
        return int32_t(uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 | uint32_t(h[at + 3]) << 24);
    };
    const int32_t version = le32(0), length = le32(4);
    if (version > 3) {
        Message = "skin " + Path + ": compressed skin version " + std::to_string(version) +
                  " is newer than this library reads (3 or lower)";
        return false;
    }
    if (length <= 0) {
        Message = "skin " + Path + ": the compressed skin holds no data";
        return false;
    }
    if (uintmax_t(length) > size - 8) {
        Message = "skin " + Path + ": damaged: its header claims " + std::to_string(length) +
                  " bytes of data, the file holds " + std::to_string(size - 8);
        return false;
    }
    return true;
}

bool LoadCompressedSkin(TkxSkinData* SkinData, const String& Path, String& Message) {
    if (!CheckRegularFile(Path, Message) || !CheckCompressedHeader(Path, Message)) return false;
    if (!Guarded("skin " + Path + ": damaged", Message, [&] { SkinData->LoadFromCompressedFile(Path); })) return false;
    if (SkinData->Empty) {
        Message = "skin " + Path + ": holds no skin this library can read";
        return false;
    }
    return true;
}

} // namespace

String FindSkinIni(const String& Path, String& Message) {
    std::error_code ec;
    if (!fs::exists(Path, ec)) {
        Message = "skin " + Path + ": no such file or folder";
        return {};
    }
    if (!fs::is_directory(Path, ec)) return CheckRegularFile(Path, Message) ? Path : String();
    const fs::path folder(Path);
    if (fs::is_regular_file(folder / "skin.ini", ec)) return (folder / "skin.ini").string();
    std::vector<String> inis, skins;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && HasExtension(entry.path(), ".ini")) inis.push_back(entry.path().string());
    std::sort(inis.begin(), inis.end());
    for (const String& ini : inis) {
        String ignored;
        bool skin = false;
        if (Guarded(ini, ignored, [&] { skin = MissingSkinSections(ini).empty(); }) && skin) skins.push_back(ini);
    }
    if (skins.size() == 1) return skins.front();
    if (inis.empty()) Message = "skin " + Path + ": the folder holds no INI file";
    else if (skins.empty()) Message = "skin " + Path + ": none of the folder's INI files is a skin";
    else Message = "skin " + Path + ": the folder holds several skins and no skin.ini; name one of " + Joined(skins);
    return {};
}

bool IsCompressedSkinPath(const String& Path) { return HasExtension(fs::path(Path), ".skn"); }

bool LoadSkin(TkxSkinData* SkinData, const String& Path, String& Message) {
    std::error_code ec;
    if (IsCompressedSkinPath(Path) && !fs::is_directory(Path, ec)) return LoadCompressedSkin(SkinData, Path, Message);
    return LoadIniSkin(SkinData, Path, Message);
}

bool LoadBuiltInSkin([[maybe_unused]] TkxSkinData* SkinData) {
#if KX_DEMO_DEFAULT_SKIN
    LoadDefaultSkin(SkinData);
    return !SkinData->Empty;
#else
    return false;
#endif
}

bool PackSkin(const String& IniPath, const String& SknPath, String& Message) {
    TkxSkinData skin(nullptr);
    skin.BuildMode = true;
    if (!LoadIniSkin(&skin, IniPath, Message)) return false;
    return Guarded("cannot write " + SknPath, Message, [&] { skin.SaveToCompressedFile(SknPath); });
}

bool UnpackSkin(const String& SknPath, const String& Dir, String& Message) {
    TkxSkinData skin(nullptr);
    skin.BuildMode = true;
    if (!LoadCompressedSkin(&skin, SknPath, Message)) return false;
    std::error_code ec;
    const fs::path folder(Dir);
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        Message = "cannot unpack into " + Dir + ": it is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        Message = "cannot create " + Dir + ": " + ec.message();
        return false;
    }
    // Pictures named with a sub-folder are stored into it.
    std::vector<String> names = {skin.FPictureName, skin.FInActivePictureName, skin.FMaskName, skin.FRollUpPictureName,
                                 skin.FRollUpMaskName};
    for (Integer i = 0; i < skin.FActivePicturesNames->Count(); ++i) names.push_back((*skin.FActivePicturesNames)[i]);
    for (const String& name : names)
        if (!name.empty() && IsSafeSkinFileName(name) && fs::path(name).has_parent_path())
            fs::create_directories(folder / fs::path(name).parent_path(), ec);
    // The writer keeps what an existing file holds; an unpacked skin is the skin alone.
    const fs::path ini = folder / "skin.ini";
    fs::remove(ini, ec);
    return Guarded("cannot write " + ini.string(), Message, [&] { skin.StoreToDisk(ini.string()); });
}

} // namespace kx::demo
