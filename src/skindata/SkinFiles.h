// The files a skin names beside its INI file: where a picture or cursor
// name leads, how a skin picture is read, and how a load error names the
// file it is about.
#pragma once

#include "platform/rtl/Types.h"

namespace kx {

class TBitmap;
class TCustomIniFile;

// The path of the file a skin's picture or cursor name stands for in
// Folder (which ends with its separator, or is empty for the current
// folder). The name as it stands when that file exists; otherwise, folder
// by folder, the entry whose name differs from it only in the case of the
// letters A to Z (the first in byte order when several do), since skins are
// made on systems whose file names ignore case; Folder + Name when there is
// no such file either. The name must pass IsSafeSkinFileName.
String SkinFilePath(const String& Folder, const String& Name);

// Reads the skin picture Name of the skin in Folder into B: nothing (B
// empty) for an empty name, a JPEG picture when the name passes IsJpegFile,
// a BMP picture otherwise. Raises EFOpenError for a name that leads out of
// the skin's folder; every error names the picture's file.
void LoadSkinPicture(TBitmap& B, const String& Folder, const String& Name);
// The same for the picture that key Key of the skin's PICTURES section
// names; an error also says the section, the key and its line.
void LoadSkinPicture(TBitmap& B, const String& Folder, TCustomIniFile& F, const String& Key);

// Rethrows the exception in flight (to be called inside a catch block);
// when it is one of the class library's exceptions whose message does not
// name FileName yet, the message is led by "FileName: ". Its class stays.
[[noreturn]] void RethrowNamingFile(const String& FileName);

} // namespace kx
