// Where the demo takes its skin from, and the skin-file commands. The
// skin-data component raises, naming the file and the reason, when a skin
// cannot be loaded, and quietly keeps its old skin for a file that opens but
// is not one; the demo tells the user which file failed and why in both.
#pragma once

#include <span>

#include "platform/rtl/Types.h"

namespace kx {
class TkxSkinData;
}

namespace kx::demo {

// The INI file a skin path names: the path itself unless it is a folder,
// else the folder's "skin.ini", else its one INI file that is a skin. Empty
// with a message when a folder holds none.
String FindSkinIni(const String& Path, String& Message);

// True for a path that names a compressed skin (".skn", any case).
bool IsCompressedSkinPath(const String& Path);

// Loads the skin at Path into SkinData: an INI skin (file or folder) or a
// compressed skin. False with a message naming the file and the reason.
bool LoadSkin(TkxSkinData* SkinData, const String& Path, String& Message);

// Loads the skin built into the demo; false when this build has none.
bool LoadBuiltInSkin(TkxSkinData* SkinData);
// The same for the library's dark skin.
bool LoadBuiltInDarkSkin(TkxSkinData* SkinData);
// The .skn bytes of the light or the dark built-in skin; none without them.
std::span<const Byte> BuiltInSkinBytes(bool Dark);

// kxdemo pack INI SKN: the INI skin loaded and written as a compressed skin.
bool PackSkin(const String& IniPath, const String& SknPath, String& Message);
// kxdemo unpack SKN DIR: the compressed skin loaded and stored as
// DIR/skin.ini with its pictures beside it; DIR is created when missing.
bool UnpackSkin(const String& SknPath, const String& Dir, String& Message);

} // namespace kx::demo
