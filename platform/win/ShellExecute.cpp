// Opening documents and addresses.
//
// The address is outside input (a link label's URL comes from a form or a
// skin), so it is checked against a short list of schemes, and it reaches
// the handler only as one element of an argument vector: no shell ever
// parses it, and an address that could pass for an option is refused.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/win/ShellApi.h"

extern char** environ;

namespace kx {

namespace {

struct TShellState {
    TShellOpenMode Mode = somRecord;
    String Program = "xdg-open";
    std::vector<TShellOpenRecord> Records;
};

TShellState& S() {
    static TShellState state;
    return state;
}

HINSTANCE Answer(int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }

String Lower(String s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool HasControlCharacters(const String& s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Runs the program with the address as its one argument and waits for it;
// the handler it starts lives on by itself. An exit status other than 0
// or a program that could not start is a failure.
int Launch(const String& Address) {
    const String& program = S().Program;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(Address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return SE_ERR_NOASSOC;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return SE_ERR_NOASSOC;
    if (!WIFEXITED(status)) return SE_ERR_NOASSOC;
    switch (WEXITSTATUS(status)) {
    case 0: return kShellExecuteOk;
    case 2: return SE_ERR_FNF;
    default: return SE_ERR_NOASSOC;
    }
}

} // namespace

String ShellOpenTarget(const String& Address) {
    if (Address.empty() || HasControlCharacters(Address) || Address.front() == '-') return {};
    const size_t colon = Address.find(':');
    if (colon != String::npos && colon > 1) {
        // A scheme: letters, digits, "+", "-", "." after a letter.
        const String scheme = Lower(Address.substr(0, colon));
        const bool isScheme = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                              std::all_of(scheme.begin(), scheme.end(), [](char c) {
                                  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                              });
        if (isScheme) {
            if (scheme == "mailto") return colon + 1 < Address.size() ? Address : String();
            if (scheme == "http" || scheme == "https" || scheme == "ftp")
                return Address.compare(colon, 3, "://") == 0 && Address.size() > colon + 3 ? Address : String();
            return {};
        }
    }
    std::error_code ec;
    const std::filesystem::path p(Address);
    if (!std::filesystem::exists(p, ec) || ec) return {};
    const std::filesystem::path abs = std::filesystem::absolute(p, ec);
    return ec ? String() : abs.lexically_normal().string();
}

HINSTANCE ShellExecute(HWND hwnd, const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCmd) {
    TShellOpenRecord rec;
    rec.Owner = hwnd;
    rec.Verb = operation ? operation : "";
    rec.Parameters = parameters ? parameters : "";
    rec.Directory = directory ? directory : "";
    rec.ShowCmd = showCmd;
    const String address = file ? file : "";
    const String verb = Lower(rec.Verb);
    if (!verb.empty() && verb != "open") {
        rec.Address = address;
        rec.Result = SE_ERR_NOASSOC;
    } else if (String target = ShellOpenTarget(address); target.empty()) {
        rec.Address = address;
        // A path that does not exist is "not found"; anything else has no
        // handler we are willing to use.
        const bool looksLikePath = !address.empty() && address.find("://") == String::npos &&
                                   !HasControlCharacters(address) && address.front() != '-' &&
                                   address.find(':') == String::npos;
        rec.Result = looksLikePath ? SE_ERR_FNF : SE_ERR_NOASSOC;
    } else {
        rec.Address = target;
        rec.Result = S().Mode == somLaunch ? Launch(target) : kShellExecuteOk;
    }
    S().Records.push_back(rec);
    return Answer(rec.Result);
}

void SetShellOpenMode(TShellOpenMode Mode) { S().Mode = Mode; }
TShellOpenMode ShellOpenMode() { return S().Mode; }
const std::vector<TShellOpenRecord>& ShellOpenRecords() { return S().Records; }
void ClearShellOpenRecords() { S().Records.clear(); }
void SetShellOpenProgram(const String& Program) { S().Program = Program.empty() ? String("xdg-open") : Program; }

} // namespace kx
