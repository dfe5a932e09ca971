/*
 * Packs a list of files into a zip archive with libzip. ZipFiles sets the process-wide options and
 * callbacks, turns the string list into an argument array and calls ZpArchive, which reads both
 * globals. ZpArchive first checks all files and settles their entry names, then queues them in the
 * archive, and zip_close does the actual writing. Since the globals are shared and unlocked, calls
 * must not overlap between threads.
 */
#include "skindata/kxSkinZip.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

// No properties of its own: a form file keeps only its name.
KX_REGISTER_CLASSES(TkxSkinZip)

namespace {

TZPOpt gOptions;
TZipUserFunctions gFunctions;

int fail(String* Reason, int Code, const String& Text) {
    if (Reason) *Reason = Text;
    return Code;
}

} // namespace

int ZpInit(const TZipUserFunctions* UserFunctions) {
    // Null clears the callbacks left by an earlier call, so that none of them is called again.
    gFunctions = UserFunctions ? *UserFunctions : TZipUserFunctions{};
    return 1;
}

TZPOpt ZpGetOptions() { return gOptions; }

int ZpSetOptions(const TZPOpt* Options) {
    if (!Options) return 0;
    gOptions = *Options;
    return 1;
}

int ZpArchive(const TZCL& C, String* Reason) {
    if (!C.lpszZipFN || !*C.lpszZipFN) return fail(Reason, ZE_PARMS, "no archive name");
    if (C.argc <= 0 || !C.FNV) return fail(Reason, ZE_PARMS, "no files to archive");
    String archive = NormalizePathDelimiters(C.lpszZipFN);

    // Every file is checked before the archive is touched.
    struct Entry {
        String Path;
        String Name;
        unsigned long Size;
    };
    std::vector<Entry> entries;
    std::set<String> names;
    for (int i = 0; i < C.argc; ++i) {
        if (!C.FNV[i] || !*C.FNV[i]) return fail(Reason, ZE_PARMS, "empty file name");
        String path = NormalizePathDelimiters(C.FNV[i]);
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return fail(Reason, ZE_OPEN, "cannot open " + path);
        // With fJunkDir "skins/a.bmp" is stored as "a.bmp". Without it the path stays, less its
        // leading slashes, which makes every entry name relative.
        String name = gOptions.fJunkDir ? ExtractFileName(path) : path;
        while (!name.empty() && name[0] == '/') name.erase(0, 1);
        if (name.empty()) return fail(Reason, ZE_PARMS, "no entry name for " + path);
        // Dropping folders can make names meet, as with "x/a.bmp" and "y/a.bmp". Without this
        // check ZIP_FL_OVERWRITE below would let the second replace the first.
        if (!names.insert(name).second) return fail(Reason, ZE_PARMS, "two files would be stored as " + name);
        entries.push_back(Entry{path, name, static_cast<unsigned long>(st.st_size)});
    }

    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE, &err);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        String text = String("cannot open archive ") + archive + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(Reason, ZE_CREAT, text);
    }
    for (const Entry& e : entries) {
        if (gFunctions.Service && gFunctions.Service(e.Path.c_str(), e.Size) != 0) {
            zip_discard(za);
            return fail(Reason, ZE_ABORT, "stopped before " + e.Path);
        }
        // The source only describes the file; its data is read during zip_close, so the file must
        // still be there then.
        zip_source_t* src = zip_source_file(za, e.Path.c_str(), 0, 0);
        if (!src || zip_file_add(za, e.Name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            String text = "cannot add " + e.Path + ": " + zip_strerror(za);
            // A successful zip_file_add hands the source to the archive. After a failure it still
            // belongs to this function and must be freed here.
            if (src) zip_source_free(src);
            zip_discard(za);
            return fail(Reason, ZE_OPEN, text);
        }
    }
    if (zip_close(za) != 0) {
        String text = String("cannot write archive ") + archive + ": " + zip_strerror(za);
        // A failed zip_close leaves the handle open, so it has to be released separately, after
        // its error text has been read.
        zip_discard(za);
        return fail(Reason, ZE_WRITE, text);
    }
    return ZE_OK;
}

// ---------------------------------------------------------------------------

int TkxSkinZip::DummyPrint(char*, unsigned long Size) { return static_cast<int>(Size); }
char* TkxSkinZip::DummyComment(char* Buffer) { return Buffer; }
int TkxSkinZip::DummyPassword(char*, int, const char*, const char*) { return 1; }
int TkxSkinZip::DummyService(const char*, unsigned long) { return 0; }

void TkxSkinZip::SetDummyInitFunctions(TZipUserFunctions& Z) {
    Z.Print = &DummyPrint;
    Z.Comment = &DummyComment;
    Z.Password = &DummyPassword;
    Z.Service = &DummyService;
}

void TkxSkinZip::SetZipOptions(TZPOpt& Opt) { Opt.fJunkDir = 1; }

void TkxSkinZip::ZipFiles(const String& FileName, TStrings* FileList) {
    // The current options are read and written back with only fJunkDir changed, so other settings
    // survive. This happens even when the call then returns for an empty list, and it stays in
    // force afterwards.
    TZPOpt opt = ZpGetOptions();
    SetZipOptions(opt);
    ZpSetOptions(&opt);
    if (FileName.empty() || !FileList || FileList->Count() == 0) return;

    TZipUserFunctions z;
    SetDummyInitFunctions(z);
    ZpInit(&z);
    std::vector<String> copies;
    copies.reserve(static_cast<size_t>(FileList->Count()));
    for (Integer i = 0; i < FileList->Count(); ++i) copies.push_back(FileList->Strings(i));
    String archive = FileName;
    std::vector<char*> names;
    // The pointers are taken only once copies is complete, since a vector that grows moves its
    // strings. copies and archive must live until ZpArchive returns.
    for (String& s : copies) names.push_back(s.data());
    TZCL c;
    c.argc = static_cast<int>(names.size());
    c.lpszZipFN = archive.data();
    c.FNV = names.data();
    String reason;
    if (ZpArchive(c, &reason) != ZE_OK) throw EkxSkinZipError("Cannot create " + FileName + ": " + reason);
}

} // namespace kx
