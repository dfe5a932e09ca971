// Unpacking a skin archive into a folder, through a small compiled-in layer
// over libzip with the usual unzip library entry point (Wiz_SingleEntryUnzip)
// and its option and callback records. Entries whose names would leave the
// target folder are refused before anything is written.
#pragma once

#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

KX_DECLARE_EXCEPTION(EkxSkinUnZipError, Exception);

// Unzip options. Extraction honours ExtractOnlyNewer, PromptToOverwrite and
// nOFlag (overwrite without asking); the listing, testing, update, comment,
// zipinfo, text-conversion and space-conversion modes are refused when set;
// the rest are accepted as they are.
struct TDCL {
    int ExtractOnlyNewer = 0;
    int SpaceToUnderscore = 0;
    int PromptToOverwrite = 0;
    int fQuiet = 0;
    int nCFlag = 0;
    int nTFlag = 0;
    int nVFlag = 0;
    int nUFlag = 0;
    int nZFlag = 0;
    int nDFlag = 0;
    int nOFlag = 0;
    int nAFlag = 0;
    int nZIFlag = 0;
    int C_flag = 0;
    int fPrivilege = 0;
    char* lpszZipFN = nullptr;
    char* lpszExtractDir = nullptr;
};

using TUnzipPrintFunc = int (*)(char* Buffer, unsigned long Size);
using TUnzipSoundFunc = void (*)();
// Asked for each existing file when PromptToOverwrite is set: 1 replaces it,
// anything else keeps it.
using TUnzipReplaceFunc = int (*)(char* FileName);
using TUnzipPasswordFunc = int (*)(char* Buffer, int Size, const char* Prompt, const char* Name);
using TUnzipMessageFunc = void (*)(unsigned long UnCompSize, unsigned long CompSize, unsigned Factor, unsigned Month,
                                   unsigned Day, unsigned Year, unsigned Hour, unsigned Minute, char C,
                                   char* FileName, char* MethBuf, unsigned long CRC, char Crypt);
// Asked before each entry is written; an answer other than 0 stops.
using TUnzipServiceFunc = int (*)(const char* Name, unsigned long Size);

struct TUserFunctions {
    TUnzipPrintFunc Print = nullptr;
    TUnzipSoundFunc Sound = nullptr;
    TUnzipReplaceFunc Replace = nullptr;
    TUnzipPasswordFunc Password = nullptr;
    TUnzipMessageFunc SendApplicationMessage = nullptr;
    TUnzipServiceFunc ServCallBk = nullptr;
    // Totals filled in by the call.
    unsigned long TotalSizeComp = 0;
    unsigned long TotalSize = 0;
    unsigned long CompFactor = 0;
    unsigned long NumMembers = 0;
    unsigned cchComment = 0;
};

// Result codes of Wiz_SingleEntryUnzip.
enum : int { PK_OK = 0, PK_ERR = 2, PK_BADERR = 3, PK_FIND = 9, PK_DISK = 50, PK_PARAM = 10, IZ_CTRLC = 80 };

// Extracts the whole archive (include and exclude lists are not supported:
// both counts must be 0). Reason, when given, receives the cause of a failure.
int Wiz_SingleEntryUnzip(int ifnc, char** ifnv, int xfnc, char** xfnv, TDCL* C, TUserFunctions* U,
                         String* Reason = nullptr);

class TkxSkinUnZip : public TComponent {
public:
    using TComponent::TComponent;
    // Unpacks the whole archive AFileName into ADir (made when missing),
    // replacing existing files. A failure raises EkxSkinUnZipError with the reason.
    void UnZipToDir(const String& AFileName, const String& ADir);

    static int DllPrnt(char* Buffer, unsigned long Size);
    static int DllReplace(char* FileName);
    static int DllPassword(char* Buffer, int Size, const char* Prompt, const char* Name);
    static void DllMessage(unsigned long UnCompSize, unsigned long CompSize, unsigned Factor, unsigned Month,
                           unsigned Day, unsigned Year, unsigned Hour, unsigned Minute, char C, char* FileName,
                           char* MethBuf, unsigned long CRC, char Crypt);
    static int DllService(const char* Name, unsigned long Size);

protected:
    void SetUserFunctions(TUserFunctions& U);
    void SetUnZipOptions(TDCL& Opt, char* ZipFileName, char* ExtractDir);
};

} // namespace kx
