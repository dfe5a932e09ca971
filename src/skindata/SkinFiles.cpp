/*
 * Finds the files a skin names, whatever the case of their letters, and reads its pictures. The
 * LoadSkinPicture that takes a key gets the name from the INI file and passes it to the other one,
 * which checks it, resolves it through SkinFilePath and fills the bitmap. An error gathers context
 * on its way out: first the file's path, then the section and key.
 */
#include "skindata/SkinFiles.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Skin files may separate folders with "\", as the platform's file streams accept.
String slashed(String Path) {
    for (char& c : Path)
        if (c == '\\') c = '/';
    return Path;
}

bool exists(const String& Path) {
    std::error_code ec;
    return fs::exists(fs::path(slashed(Path)), ec);
}

// The entry of Folder whose name equals Name but for case; empty when none.
String entryIgnoringCase(const String& Folder, const String& Name) {
    std::error_code ec;
    String found;
    const fs::path dir(slashed(Folder.empty() ? String(".") : Folder));
    // A folder that cannot be opened ends the loop through ec, so the answer is empty and nothing
    // is thrown.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const String entry = it->path().filename().string();
        // Directory order is not fixed, so the smallest name is kept: of "top.bmp" and "Top.bmp"
        // the second wins on every run, as 'T' sorts before 't'.
        if (SameText(entry, Name) && (found.empty() || entry < found)) found = entry;
    }
    return found;
}

} // namespace

String SkinFilePath(const String& Folder, const String& Name) {
    const String exact = Folder + Name;
    if (exists(exact)) return exact;
    String path = Folder;
    size_t start = 0;
    while (start <= Name.size()) {
        size_t end = Name.find_first_of("/\\", start);
        if (end == String::npos) end = Name.size();
        const String part = Name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        String next = exists(path + part) ? part : entryIgnoringCase(path, part);
        if (next.empty()) return exact;
        // The spelling found on disk is added, not the skin's, so the next part is looked up in a
        // folder that exists.
        path += next;
        if (end < Name.size()) path += '/';
    }
    return exists(path) ? path : exact;
}

void LoadSkinPicture(TBitmap& B, const String& Folder, const String& Name) {
    B.Assign(nullptr);
    if (Name.empty()) return;
    if (!IsSafeSkinFileName(Name))
        throw EFOpenError("Cannot open picture \"" + Name + "\" of the skin in \"" + Folder +
                          "\". Its name leads out of the skin's folder");
    const String path = SkinFilePath(Folder, Name);
    try {
        if (IsJpegFile(Name))
            LoadFromJpegFile(&B, path);
        else
            B.LoadFromFile(path);
    } catch (...) {
        B.Assign(nullptr);
        RethrowNamingFile(path);
    }
}

void LoadSkinPicture(TBitmap& B, const String& Folder, TCustomIniFile& F, const String& Key) {
    try {
        LoadSkinPicture(B, Folder, F.ReadString("PICTURES", Key, ""));
    } catch (...) {
        SkinIni::RethrowNamingKey(F, "PICTURES", Key);
    }
}

void RethrowNamingFile(const String& FileName) {
    try {
        throw;
    } catch (Exception& e) {
        // The exception is caught by reference, so the new message is in the very object that the
        // bare throw passes on.
        if (!FileName.empty() && e.Message().find(FileName) == String::npos) e.SetMessage(FileName + ": " + e.Message());
        throw;
    }
}

} // namespace kx
