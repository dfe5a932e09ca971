/*
 * Finds, loads, packs and unpacks skins, and turns failures into a message for the user. LoadSkin
 * sends a path either to the compressed loader or to the INI loader, which first lets FindSkinIni
 * settle on one file. Both loaders run through GuardedLoad, which catches what the library raises
 * and watches OnLoadData to learn whether a skin was really taken. PackSkin and UnpackSkin load
 * into a skin data of their own with the same loaders and write only once that has succeeded. The
 * built-in skins depend on a build switch; without it their functions report false or no bytes.
 */
#include "tools/demo/Skin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "skindata/SkinData.h"

#if __has_include("skindata/DefaultSkin.h") && KX_DEMO_HAVE_DEFAULT_SKIN
#include "skindata/DefaultSkin.h"
// Left undefined otherwise, which the #if tests further down read as 0.
#define KX_DEMO_DEFAULT_SKIN 1
#endif

namespace kx::demo {
namespace {

namespace fs = std::filesystem;

// The character goes in as unsigned, because tolower is undefined for the negative values a plain
// char can hold.
String Lower(String s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The extension to compare with must be given in lower case and with its dot, as in ".ini"; only
// the path's side is lowered.
bool HasExtension(const fs::path& p, const char* ext) { return Lower(p.extension().string()) == ext; }

// The sections the skin test asks for that hold no key.
std::vector<String> MissingSkinSections(const String& IniPath) {
    // Reading may raise, so the callers run this inside Guarded. A section that is there but has
    // no key counts as missing too.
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
    // Message is written only on failure, so a caller's earlier text survives a success.
    // Exceptions of other types pass through.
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

// Runs a load, turning what it raises into a message; Loaded tells whether
// the skin data took a skin (it changes nothing for a file that is not one).
template <class F>
bool GuardedLoad(TkxSkinData* SkinData, bool& Loaded, String& Message, F&& f) {
    Loaded = false;
    auto previous = SkinData->OnLoadData;
    // The handler refers to locals of this call, so it must not stay on the skin data after it;
    // the previous one is still called meanwhile and is put back below, also when the load failed.
    SkinData->OnLoadData = [&](TObject* Sender) {
        Loaded = true;
        if (previous) previous(Sender);
    };
    const bool ok = Guarded("cannot load skin", Message, f);
    SkinData->OnLoadData = previous;
    return ok;
}

bool LoadIniSkin(TkxSkinData* SkinData, const String& Path, String& Message) {
    String ini = FindSkinIni(Path, Message);
    if (ini.empty()) return false;
    bool loaded = false;
    if (!GuardedLoad(SkinData, loaded, Message, [&] { SkinData->LoadFromFile(ini); })) return false;
    if (loaded) return true;
    std::vector<String> missing;
    // Reached when the load raised nothing but took no skin either. The file is read a second time
    // only to name the sections at fault, for example "(no keys in sections FORMINFO,
    // SKINOBJECTS)".
    if (!Guarded("skin " + ini, Message, [&] { missing = MissingSkinSections(ini); })) return false;
    Message = "skin " + ini + ": not a skin INI file (no keys in section" + (missing.size() > 1 ? "s " : " ") +
              Joined(missing) + ")";
    return false;
}

bool LoadCompressedSkin(TkxSkinData* SkinData, const String& Path, String& Message) {
    bool loaded = false;
    if (!GuardedLoad(SkinData, loaded, Message, [&] { SkinData->LoadFromCompressedFile(Path); })) return false;
    if (loaded) return true;
    Message = "skin " + Path + ": holds no skin this library can read (no data, or a compressed-skin version above 3)";
    return false;
}

} // namespace

String FindSkinIni(const String& Path, String& Message) {
    std::error_code ec;
    // A file is the skin data's to open: it says what is wrong with it.
    if (!fs::is_directory(Path, ec)) return Path;
    const fs::path folder(Path);
    // A skin.ini wins at once, without a look at its sections or at the other files; the loader
    // judges it later.
    if (fs::is_regular_file(folder / "skin.ini", ec)) return (folder / "skin.ini").string();
    std::vector<String> inis, skins;
    // Only the folder itself is searched, not its sub-folders. If it cannot be opened, the loop
    // does not run and the result is the message about no INI file.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && HasExtension(entry.path(), ".ini")) inis.push_back(entry.path().string());
    // A directory is listed in no fixed order; sorting keeps the names in the message below the
    // same from run to run.
    std::sort(inis.begin(), inis.end());
    for (const String& ini : inis) {
        String ignored;
        bool skin = false;
        // A file that cannot be read is passed over as no skin, and its message is dropped, so
        // that one bad file does not stop the search.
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
    // A folder whose name ends in ".skn" is still searched for an INI file.
    if (IsCompressedSkinPath(Path) && !fs::is_directory(Path, ec)) return LoadCompressedSkin(SkinData, Path, Message);
    return LoadIniSkin(SkinData, Path, Message);
}

namespace {

// Load is null in a build without the built-in skins, where it is not called.
bool loadBuiltIn([[maybe_unused]] TkxSkinData* SkinData, [[maybe_unused]] void (*Load)(TkxSkinData*)) {
#if KX_DEMO_DEFAULT_SKIN
    Load(SkinData);
    return !SkinData->Empty;
#else
    return false;
#endif
}

} // namespace

#if KX_DEMO_DEFAULT_SKIN
bool LoadBuiltInSkin(TkxSkinData* SkinData) { return loadBuiltIn(SkinData, LoadDefaultSkin); }
bool LoadBuiltInDarkSkin(TkxSkinData* SkinData) { return loadBuiltIn(SkinData, LoadDarkSkin); }
std::span<const Byte> BuiltInSkinBytes(bool Dark) { return Dark ? DarkSkinData() : DefaultSkinData(); }
#else
bool LoadBuiltInSkin(TkxSkinData* SkinData) { return loadBuiltIn(SkinData, nullptr); }
bool LoadBuiltInDarkSkin(TkxSkinData* SkinData) { return loadBuiltIn(SkinData, nullptr); }
std::span<const Byte> BuiltInSkinBytes(bool) { return {}; }
#endif

bool PackSkin(const String& IniPath, const String& SknPath, String& Message) {
    TkxSkinData skin(nullptr);
    skin.BuildMode = true;
    if (!LoadIniSkin(&skin, IniPath, Message)) return false;
    return Guarded("cannot write " + SknPath, Message, [&] { skin.SaveToCompressedFile(SknPath); });
}

bool UnpackSkin(const String& SknPath, const String& Dir, String& Message) {
    TkxSkinData skin(nullptr);
    skin.BuildMode = true;
    // Loading comes before anything is done to the disk, so a file that fails to load leaves no
    // new folder behind.
    if (!LoadCompressedSkin(&skin, SknPath, Message)) return false;
    std::error_code ec;
    const fs::path folder(Dir);
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        Message = "cannot unpack into " + Dir + ": it is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    // The error code is tested rather than the result, which is false as well when the folder
    // already exists.
    if (ec) {
        Message = "cannot create " + Dir + ": " + ec.message();
        return false;
    }
    // Pictures named with a sub-folder are stored into it.
    std::vector<String> names = {skin.FPictureName, skin.FInActivePictureName, skin.FMaskName, skin.FRollUpPictureName,
                                 skin.FRollUpMaskName};
    // The main pictures and masks have names of their own; the numbered pictures are added to
    // them. A name such as "buttons/ok.bmp" then makes the folder "buttons" before the writer
    // needs it.
    for (Integer i = 0; i < skin.FActivePicturesNames->Count(); ++i) names.push_back((*skin.FActivePicturesNames)[i]);
    for (const String& name : names)
        if (!name.empty() && IsSafeSkinFileName(name) && fs::path(name).has_parent_path())
            fs::create_directories(folder / fs::path(name).parent_path(), ec);
    // The writer keeps what an existing file holds; an unpacked skin is the skin alone.
    const fs::path ini = folder / "skin.ini";
    // A missing file is no error for remove.
    fs::remove(ini, ec);
    return Guarded("cannot write " + ini.string(), Message, [&] { skin.StoreToDisk(ini.string()); });
}

} // namespace kx::demo
