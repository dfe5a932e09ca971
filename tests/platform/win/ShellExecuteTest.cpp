/*
 * Checks which addresses ShellExecute accepts, which result codes it gives, what it records and
 * how it hands an address to an outside program. The fixture starts in record mode, where the
 * tests read the results and the record list. The launch tests switch the mode and set a generated
 * shell script as the program; the script writes its arguments to a file and exits with a chosen
 * status. Mode, program and records are global, so they are put back around each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/ShellApi.h"

namespace kx {
namespace {

class ShellOpen : public ::testing::Test {
protected:
    std::filesystem::path Dir;
    void SetUp() override {
        ClearShellOpenRecords();
        SetShellOpenMode(somRecord);
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        Dir = std::filesystem::path(::testing::TempDir()) / ("kx_shellopen_" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir);
    }
    // The program set by a launch test would otherwise stay in force for the tests that follow.
    void TearDown() override {
        SetShellOpenMode(somRecord);
        SetShellOpenProgram("");
        ClearShellOpenRecords();
        std::filesystem::remove_all(Dir);
    }
    static int Open(const char* address, const char* verb = "open") {
        return ShellExecuteResult(ShellExecute(nullptr, verb, address, nullptr, nullptr, SW_SHOWNORMAL));
    }
    // A stand-in handler writing its argument count and arguments, one a
    // line, then exiting with the given status.
    String Handler(int status) {
        // The status is part of the name, so handlers with different statuses can stand side by
        // side; they share one args file.
        const auto script = Dir / ("handler" + std::to_string(status));
        std::ofstream(script) << "#!/bin/sh\necho $# > \"" << (Dir / "args").string()
                              << "\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" << (Dir / "args").string()
                              << "\"; done\nexit " << status << "\n";
        chmod(script.c_str(), 0700);
        return script.string();
    }
    // A missing file gives an empty string.
    String Args() const {
        std::ifstream in(Dir / "args");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ShellOpen, OnlyTheListedSchemesAndExistingFilesOpen) {
    const std::filesystem::path file = Dir / "readme.txt";
    std::ofstream(file) << "x";
    struct Case {
        String Address;
        int Result;
    };
    // A listed scheme alone is not enough: the web schemes need two slashes and something after
    // them, and mailto needs an address. The file scheme is refused although a plain path to an
    // existing file or directory opens. A path that does not exist gives SE_ERR_FNF, the other
    // refusals SE_ERR_NOASSOC.
    const Case cases[] = {
        {"http://example.com/", kShellExecuteOk},
        {"HTTPS://example.com/a?b=c", kShellExecuteOk},
        {"ftp://files.example.com/pub", kShellExecuteOk},
        {"mailto:someone@example.com", kShellExecuteOk},
        {file.string(), kShellExecuteOk},
        {Dir.string(), kShellExecuteOk},
        {"javascript:alert(1)", SE_ERR_NOASSOC},
        {"file:///etc/passwd", SE_ERR_NOASSOC},
        {"smb://server/share", SE_ERR_NOASSOC},
        {"http:example.com", SE_ERR_NOASSOC},
        {"https://", SE_ERR_NOASSOC},
        {"mailto:", SE_ERR_NOASSOC},
        {"--help", SE_ERR_NOASSOC},
        {"http://example.com/\nsecond line", SE_ERR_NOASSOC},
        {(Dir / "missing.txt").string(), SE_ERR_FNF},
        {"", SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) EXPECT_EQ(Open(c.Address.c_str()), c.Result) << c.Address;
    // Refused addresses are recorded too, one record for each of the 16 cases.
    EXPECT_EQ(ShellOpenRecords().size(), std::size(cases));
    // Unknown verbs are refused whatever the address.
    EXPECT_EQ(Open("https://example.com/", "print"), SE_ERR_NOASSOC);
    // A null verb counts as "open".
    EXPECT_EQ(Open("https://example.com/", nullptr), kShellExecuteOk);
}

TEST_F(ShellOpen, RecordsWhatWouldOpen) {
    const std::filesystem::path file = Dir / "doc.txt";
    std::ofstream(file) << "x";
    const auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back before the first check
    // that could end the test.
    std::filesystem::current_path(Dir);
    const int r = ShellExecuteResult(ShellExecute(nullptr, "open", "./doc.txt", "-p", "/tmp", SW_SHOWNORMAL));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(r, kShellExecuteOk);
    ASSERT_EQ(ShellOpenRecords().size(), 1u);
    const TShellOpenRecord& rec = ShellOpenRecords().back();
    // A relative file goes on as an absolute path, so it cannot pass for an
    // option either.
    EXPECT_EQ(rec.Address, std::filesystem::absolute(file).lexically_normal().string());
    EXPECT_EQ(rec.Verb, "open");
    EXPECT_EQ(rec.Parameters, "-p");
    EXPECT_EQ(rec.ShowCmd, SW_SHOWNORMAL);
}

TEST_F(ShellOpen, LaunchPassesTheAddressAsOneArgument) {
    SetShellOpenMode(somLaunch);
    SetShellOpenProgram(Handler(0));
    // A shell would split this at the space and act on the semicolon, the dollar sign and the
    // backquotes. Arriving as one unchanged argument shows that no shell has read it.
    const char* tricky = "https://example.com/a b;touch injected$(id)`x`";
    EXPECT_EQ(Open(tricky), kShellExecuteOk);
    EXPECT_EQ(Args(), String("1\n") + tricky + "\n");
    EXPECT_FALSE(std::filesystem::exists(Dir / "injected"));
    // A refused address never reaches the handler.
    std::filesystem::remove(Dir / "args");
    EXPECT_EQ(Open("javascript:x"), SE_ERR_NOASSOC);
    EXPECT_FALSE(std::filesystem::exists(Dir / "args"));
}

TEST_F(ShellOpen, LaunchFailuresAreReported) {
    SetShellOpenMode(somLaunch);
    // The handler's exit status decides the result: 4 gives SE_ERR_NOASSOC and 2 gives SE_ERR_FNF.
    // A program that cannot be started counts as SE_ERR_NOASSOC.
    SetShellOpenProgram(Handler(4));
    EXPECT_EQ(Open("https://example.com/"), SE_ERR_NOASSOC);
    SetShellOpenProgram(Handler(2));
    EXPECT_EQ(Open("https://example.com/"), SE_ERR_FNF);
    SetShellOpenProgram((Dir / "no-such-program").string());
    EXPECT_EQ(Open("https://example.com/"), SE_ERR_NOASSOC);
    // A failed launch leaves a record as well, with its result in it.
    EXPECT_EQ(ShellOpenRecords().back().Result, SE_ERR_NOASSOC);
}

} // namespace
} // namespace kx
