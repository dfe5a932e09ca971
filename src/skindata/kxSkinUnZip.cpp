/*
 * Extracts a zip archive with libzip in two passes. The first turns every entry name into a list
 * of folders and a file name and gathers the entry's data, so a bad name or a damaged directory
 * stops the call while the disk is still untouched. The second makes the folders, settles what
 * happens to files already there and copies the data out in blocks. UnZipToDir drives this with a
 * fixed set of options and callbacks and turns a failing result code into an exception; the
 * callbacks answer so that nobody is ever asked.
 */
#include "skindata/kxSkinUnZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

// No properties of its own: a form file keeps only its name.
KX_REGISTER_CLASSES(TkxSkinUnZip)

namespace {

// Lets each failing check store its text and return its code in one statement; Reason may be null.
int fail(String* Reason, int Code, const String& Text) {
    if (Reason) *Reason = Text;
    return Code;
}

// The folders of an entry name, "\" read as "/"; empty when the name could
// leave the target folder (absolute, a drive, or a ".." component).
bool splitEntryName(const String& Name, std::vector<String>& Parts, bool& IsDir) {
    // Empty and "." parts are dropped, so "a//./b.bmp" gives "a", "b.bmp". A name with no part
    // left, such as "./", is refused, and callers can therefore rely on Parts.back().
    Parts.clear();
    String n = NormalizePathDelimiters(Name);
    if (n.empty() || n[0] == '/') return false;
    if (n.size() >= 2 && n[1] == ':') return false;
    IsDir = n.back() == '/';
    size_t start = 0;
    while (start < n.size()) {
        size_t end = n.find('/', start);
        if (end == String::npos) end = n.size();
        String part = n.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") Parts.push_back(part);
        start = end + 1;
    }
    return !Parts.empty();
}

// Closes the archive on every way out of the function. It was opened only for reading, so
// discarding loses nothing.
struct ZipCloser {
    zip_t* Z;
    ~ZipCloser() {
        if (Z) zip_discard(Z);
    }
};

} // namespace

int Wiz_SingleEntryUnzip(int ifnc, char**, int xfnc, char**, TDCL* C, TUserFunctions* U, String* Reason) {
    if (!C || !C->lpszZipFN || !*C->lpszZipFN) return fail(Reason, PK_PARAM, "no archive name");
    if (ifnc != 0 || xfnc != 0) return fail(Reason, PK_PARAM, "include and exclude lists are not supported");
    // These modes would change what the call does, so they are refused rather than ignored.
    if (C->nTFlag || C->nVFlag || C->nUFlag || C->nZFlag || C->nZIFlag || C->nAFlag || C->SpaceToUnderscore)
        return fail(Reason, PK_PARAM, "only plain extraction is supported");
    String archive = NormalizePathDelimiters(C->lpszZipFN);
    String dir = C->lpszExtractDir && *C->lpszExtractDir ? NormalizePathDelimiters(C->lpszExtractDir) : String(".");
    dir = IncludeTrailingPathDelimiter(dir);

    int err = 0;
    ZipCloser za{zip_open(archive.c_str(), ZIP_RDONLY, &err)};
    if (!za.Z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        String text = String("cannot open archive ") + archive + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(Reason, PK_FIND, text);
    }
    zip_int64_t count = zip_get_num_entries(za.Z, 0);

    // Every name is checked before anything is written.
    struct Entry {
        zip_uint64_t Index;
        std::vector<String> Parts;
        bool IsDir;
        zip_stat_t St;
    };
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        // The index is kept because the second pass opens entries by it, not by name; two entries
        // of the same name stay apart.
        Entry e{static_cast<zip_uint64_t>(i), {}, false, {}};
        const char* name = zip_get_name(za.Z, e.Index, ZIP_FL_ENC_GUESS);
        if (!name) return fail(Reason, PK_BADERR, String("damaged archive: ") + zip_strerror(za.Z));
        if (!splitEntryName(name, e.Parts, e.IsDir))
            return fail(Reason, PK_PARAM, String("entry ") + name + " would be written outside " + dir);
        zip_stat_init(&e.St);
        if (zip_stat_index(za.Z, e.Index, 0, &e.St) != 0)
            return fail(Reason, PK_BADERR, String("damaged archive: ") + zip_strerror(za.Z));
        entries.push_back(std::move(e));
    }
    if (!ForceDirectories(ExcludeTrailingPathDelimiter(dir))) return fail(Reason, PK_DISK, "cannot create " + dir);
    if (U) {
        // NumMembers counts all entries, folders and skipped files included, while the two sizes
        // grow only with files really written.
        U->NumMembers = static_cast<unsigned long>(count);
        U->TotalSize = 0;
        U->TotalSizeComp = 0;
    }

    std::vector<char> buffer(65536);
    for (const Entry& e : entries) {
        // Folders are made one by one; a link on the way could lead outside.
        String path = dir;
        // For "a/b/c.bmp" the first 2 of 3 parts are folders; for "a/b/" both parts are. Parts is
        // never empty here, so the subtraction cannot wrap.
        size_t folders = e.IsDir ? e.Parts.size() : e.Parts.size() - 1;
        for (size_t k = 0; k < folders; ++k) {
            path += e.Parts[k];
            struct stat st{};
            // lstat looks at the link itself, so a link to a folder fails the S_ISDIR test, where
            // stat would follow it and let it pass.
            if (::lstat(path.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return fail(Reason, PK_DISK, path + " is not a folder");
            } else if (::mkdir(path.c_str(), 0777) != 0) {
                return fail(Reason, PK_DISK, "cannot create " + path + ": " + std::strerror(errno));
            }
            path += '/';
        }
        if (e.IsDir) continue;
        path += e.Parts.back();
        // This comes before the look at an existing file, so the callback is also asked about
        // entries that are then skipped. Stopping here leaves the files already extracted in
        // place.
        if (U && U->ServCallBk && U->ServCallBk(path.c_str(), static_cast<unsigned long>(e.St.size)) != 0)
            return fail(Reason, IZ_CTRLC, "stopped before " + path);

        struct stat st{};
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return fail(Reason, PK_DISK, path + " is a folder");
            // An equal time counts as not newer and keeps the file on disk. An entry without a
            // valid time is not skipped here and goes on to the overwrite rules.
            if (C->ExtractOnlyNewer && (e.St.valid & ZIP_STAT_MTIME) && st.st_mtime >= e.St.mtime) continue;
            // nOFlag replaces without asking. Otherwise the prompt flag and a Replace callback are
            // both needed; when either is absent the existing file stays.
            bool replace = C->nOFlag != 0;
            if (!replace && C->PromptToOverwrite && U && U->Replace) {
                // The callback takes a writable buffer, so it gets a copy and cannot alter the
                // path used below.
                String copy = path;
                replace = U->Replace(copy.data()) == 1;
            }
            if (!replace) continue;
            // Removing first replaces a link itself, never what it points to.
            if (::unlink(path.c_str()) != 0)
                return fail(Reason, PK_DISK, "cannot replace " + path + ": " + std::strerror(errno));
        }

        zip_file_t* zf = zip_fopen_index(za.Z, e.Index, 0);
        if (!zf) return fail(Reason, PK_BADERR, "cannot read " + e.Parts.back() + ": " + zip_strerror(za.Z));
        // O_EXCL makes the open fail if anything has appeared at the path since the check above,
        // so the data goes only into a file made here.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            zip_fclose(zf);
            return fail(Reason, PK_DISK, "cannot create " + path + ": " + std::strerror(errno));
        }
        String problem;
        for (;;) {
            zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
            if (n < 0) {
                problem = "cannot read " + e.Parts.back() + ": " + zip_file_strerror(zf);
                break;
            }
            if (n == 0) break;
            const char* p = buffer.data();
            while (n > 0) {
                // write may take less than it was given: if 40000 of 65536 bytes go out, p moves
                // on and the next turn sends the other 25536.
                ssize_t w = ::write(fd, p, static_cast<size_t>(n));
                if (w < 0) {
                    if (errno == EINTR) continue;
                    problem = "cannot write " + path + ": " + std::strerror(errno);
                    break;
                }
                p += w;
                n -= w;
            }
            // The break in the write loop leaves only that loop; the text in problem carries the
            // failure out of this one.
            if (!problem.empty()) break;
        }
        zip_fclose(zf);
        // Some file systems report a failed write only on close, so its result counts too, but an
        // earlier cause is kept.
        if (::close(fd) != 0 && problem.empty()) problem = "cannot write " + path + ": " + std::strerror(errno);
        if (!problem.empty()) {
            ::unlink(path.c_str());
            // By now the partly written file is removed, so a failure leaves no truncated file
            // under the entry's name.
            return fail(Reason, PK_ERR, problem);
        }
        if (U) {
            U->TotalSize += static_cast<unsigned long>(e.St.size);
            U->TotalSizeComp += static_cast<unsigned long>(e.St.comp_size);
        }
    }
    return PK_OK;
}

// ---------------------------------------------------------------------------

int TkxSkinUnZip::DllPrnt(char*, unsigned long Size) { return static_cast<int>(Size); }
int TkxSkinUnZip::DllReplace(char*) { return 1; }
int TkxSkinUnZip::DllPassword(char*, int, const char*, const char*) { return 1; }
void TkxSkinUnZip::DllMessage(unsigned long, unsigned long, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned,
                              char, char*, char*, unsigned long, char) {}
int TkxSkinUnZip::DllService(const char*, unsigned long) { return 0; }

// Wiz_SingleEntryUnzip calls only Replace and ServCallBk of these.
void TkxSkinUnZip::SetUserFunctions(TUserFunctions& U) {
    U.Print = &DllPrnt;
    U.Sound = nullptr;
    U.Replace = &DllReplace;
    U.Password = &DllPassword;
    U.SendApplicationMessage = &DllMessage;
    U.ServCallBk = &DllService;
}

void TkxSkinUnZip::SetUnZipOptions(TDCL& Opt, char* ZipFileName, char* ExtractDir) {
    Opt.ExtractOnlyNewer = 0;
    Opt.SpaceToUnderscore = 0;
    // Together with DllReplace, which answers 1, this overwrites existing files although nOFlag
    // stays 0.
    Opt.PromptToOverwrite = 1;
    Opt.fQuiet = 0;
    Opt.nCFlag = 0;
    Opt.nTFlag = 0;
    Opt.nVFlag = 0;
    Opt.nUFlag = 0;
    Opt.nZFlag = 0;
    Opt.nDFlag = 0;
    Opt.nOFlag = 0;
    Opt.nAFlag = 0;
    Opt.nZIFlag = 0;
    Opt.C_flag = 1;
    Opt.fPrivilege = 1;
    Opt.lpszZipFN = ZipFileName;
    Opt.lpszExtractDir = ExtractDir;
}

void TkxSkinUnZip::UnZipToDir(const String& AFileName, const String& ADir) {
    TUserFunctions u;
    SetUserFunctions(u);
    // The options hold plain char pointers into these copies, so both strings must outlive the
    // call and stay unchanged until it returns.
    String archive = AFileName;
    String dir = ADir;
    TDCL opt;
    SetUnZipOptions(opt, archive.data(), dir.data());
    String reason;
    if (Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &opt, &u, &reason) != PK_OK)
        throw EkxSkinUnZipError("Cannot unpack " + AFileName + ": " + reason);
}

} // namespace kx
