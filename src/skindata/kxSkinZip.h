// Packing skin files into a zip archive. The archiver is a small compiled-in
// layer over libzip with the entry points and records of the usual zip
// library interface (ZpInit, ZpGetOptions, ZpSetOptions, ZpArchive), so
// that nothing is loaded from the library search path.
#pragma once

#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

namespace kx {

KX_DECLARE_EXCEPTION(EkxSkinZipError, Exception);

// Zip options. Only fJunkDir changes what this layer does; the others are
// accepted as they are.
struct TZPOpt {
    BOOL fSuffix = 0;
    BOOL fEncrypt = 0;
    BOOL fSystem = 0;
    BOOL fVolume = 0;
    BOOL fExtra = 0;
    BOOL fNoDirEntries = 0;
    BOOL fVerbose = 0;
    BOOL fQuiet = 0;
    BOOL fJunkDir = 0; // store each file without its folder name
    BOOL fRecurse = 0;
    BOOL fPrivilege = 0;
};

// Zip command line: argc names in FNV, the archive lpszZipFN. Names are the
// file system's (UTF-8) zero-terminated strings.
struct TZCL {
    int argc = 0;
    char* lpszZipFN = nullptr;
    char** FNV = nullptr;
};

using TZipPrintFunc = int (*)(char* Buffer, unsigned long Size);
using TZipCommentFunc = char* (*)(char* Buffer);
using TZipPasswordFunc = int (*)(char* Buffer, int Size, const char* Prompt, const char* Name);
// Asked before each file is added; an answer other than 0 stops the archive.
using TZipServiceFunc = int (*)(const char* Name, unsigned long Size);

struct TZipUserFunctions {
    TZipPrintFunc Print = nullptr;
    TZipCommentFunc Comment = nullptr;
    TZipPasswordFunc Password = nullptr;
    TZipServiceFunc Service = nullptr;
};

// Result codes of ZpArchive.
enum : int { ZE_OK = 0, ZE_ABORT = 9, ZE_PARMS = 16, ZE_OPEN = 18, ZE_CREAT = 15, ZE_WRITE = 14 };

// The archiver's process-wide state, as the library keeps it.
int ZpInit(const TZipUserFunctions* UserFunctions);
TZPOpt ZpGetOptions();
int ZpSetOptions(const TZPOpt* Options);
// Adds the named files to the archive (created when missing; entries of the
// same name are replaced). Nothing is written unless every file is added.
// Reason, when given, receives the cause of a failure.
int ZpArchive(const TZCL& C, String* Reason = nullptr);

class TkxSkinZip : public TComponent {
public:
    using TComponent::TComponent;
    // Packs every file named in FileList into the archive FileName, each
    // stored without its folder. Nothing happens for an empty FileName or
    // FileList; a failure raises EkxSkinZipError with the reason.
    void ZipFiles(const String& FileName, TStrings* FileList);

    static int DummyPrint(char* Buffer, unsigned long Size);
    static char* DummyComment(char* Buffer);
    static int DummyPassword(char* Buffer, int Size, const char* Prompt, const char* Name);
    static int DummyService(const char* Name, unsigned long Size);

protected:
    void SetDummyInitFunctions(TZipUserFunctions& Z);
    void SetZipOptions(TZPOpt& Opt);
};

} // namespace kx
