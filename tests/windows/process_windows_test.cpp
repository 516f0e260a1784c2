// The real dxf2csv.exe, started with a wide command line as Explorer or cmd.exe starts it:
// names outside the system's code page arrive whole, and a report redirected to a file is
// written in the console's code page, as cmd's own commands write theirs.

#include "platform/wide_text_windows.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace dxf2csv {
namespace {

namespace fs = std::filesystem;
using platform::narrow;
using platform::widen;

/// dxf2csv.exe beside this test program.
std::wstring programPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return (fs::path(self).parent_path() / L"dxf2csv.exe").wstring();
}

/// The bytes of a file whose name need not fit the system's code page.
std::string readWide(const fs::path& path) {
    const HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(cannot open: " + std::to_string(GetLastError()) + ")";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void writeWide(const fs::path& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

/// A file that the child inherits as a standard stream.
HANDLE inheritable(const std::wstring& path, DWORD access, DWORD creation) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct Outcome {
    DWORD status = 9999;
    std::string out;
    std::string err;
};

/// Runs dxf2csv.exe with `args` (UTF-8, each quoted), standard output and error to files, from
/// cmd.exe in a console whose output code page is `consolePage` (set by chcp, as a user would),
/// in `folder` (this program's working folder when empty).
Outcome run(const std::vector<std::string>& args, const fs::path& scratch, int consolePage = 65001,
            const fs::path& folder = {}) {
    // With /s, cmd runs what stands between the outer quotes as it is, inner quotes included.
    std::wstring commandLine = L"cmd.exe /s /c \"chcp " + std::to_wstring(consolePage) + L" >NUL & \"" + programPath() + L"\"";
    for (const std::string& arg : args) commandLine += L" \"" + widen(arg) + L"\"";
    commandLine += L"\"";
    const fs::path outPath = scratch / L"stdout", errPath = scratch / L"stderr";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable(outPath.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritable(errPath.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    Outcome outcome;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.wstring().c_str(), &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &outcome.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start dxf2csv.exe: " << GetLastError();
    }
    for (const HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(h);
    outcome.out = readWide(outPath);
    outcome.err = readWide(errPath);
    return outcome;
}

std::string utf8(const fs::path& path) { return narrow(path.wstring()); }

std::string fixture(const char* name) { return test::readFile(std::string(TEST_DATA_DIR) + "/" + name); }

std::string withoutCr(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

TEST(WindowsProcess, JapaneseNamesSurviveTheCommandLine) {
    // Regression: the narrow argv turned 図面\部品表.dxf into ??\???.dxf. Hangul and ü lie
    // outside both the Japanese and the Western code page, so no system locale saves them.
    test::TempDir dir;
    const fs::path folder = dir.root() / widen("図面 한ü");
    fs::create_directory(folder);
    const fs::path drawing = folder / widen("部品表.dxf");
    const fs::path cutOff = folder / widen("途中.dxf");
    for (const auto& [path, bytes] : {std::pair{drawing, fixture("two_tables.dxf")},
                                      std::pair{cutOff, std::string("  0\nSECTION\n  2\nENTITIES\n")}}) {
        const HANDLE file = CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    const std::string report = withoutCr(fixture("two_tables.report"));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        fs::path csv;
    };
    const Case cases[] = {
        {"beside the drawing", {utf8(drawing)}, folder / widen("部品表.dxf.csv")},
        {"a Japanese -o name", {"-o", utf8(folder / widen("出力 한.csv")), utf8(drawing)}, folder / widen("出力 한.csv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.args, dir.root());
        EXPECT_EQ(o.status, 0u) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, report);
        EXPECT_EQ(readWide(c.csv), fixture("two_tables.csv"));
    }

    // A failure names the drawing in UTF-8 and writes no CSV.
    const Outcome failed = run({utf8(cutOff)}, dir.root());
    EXPECT_EQ(failed.status, 1u);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "dxf2csv: " + utf8(cutOff) +
                              ":4: drawing cut off: the section \"ENTITIES\" has no ENDSEC: the file ends inside it\n");
    EXPECT_FALSE(fs::exists(folder / widen("途中.dxf.csv")));
    // A tolerance that is no number is a usage error before any drawing is read.
    EXPECT_EQ(run({"-t", "abc", utf8(drawing)}, dir.root()).status, 2u);
    EXPECT_EQ(readWide(folder / widen("部品表.dxf.csv")), fixture("two_tables.csv"));

    // Wildcards, which cmd leaves to the program: a folder's drawings, or none.
    const Outcome one = run({utf8(folder / widen("部*.dxf"))}, dir.root());
    EXPECT_EQ(one.status, 0u) << one.err;
    EXPECT_EQ(one.out, report);
    const Outcome both = run({utf8(folder) + "\\*.dxf"}, dir.root());
    EXPECT_EQ(both.status, 1u); // 途中.dxf is cut off
    EXPECT_NE(both.out.find("==> " + utf8(folder) + "\\部品表.dxf <=="), std::string::npos) << both.out;
    EXPECT_NE(both.err.find(utf8(folder) + "\\途中.dxf:4: drawing cut off"), std::string::npos) << both.err;
    const Outcome none = run({utf8(folder / widen("無い*.dxf"))}, dir.root());
    EXPECT_EQ(none.status, 1u);
    EXPECT_EQ(none.err, "dxf2csv: " + utf8(folder / widen("無い*.dxf")) + ": no file matches\n");

    // "/?" asks for the help, as the system's own commands take it.
    for (const char* help : {"--help", "/?"}) {
        const Outcome o = run({help}, dir.root());
        EXPECT_EQ(o.status, 0u) << help;
        EXPECT_EQ(o.out.rfind("usage: dxf2csv", 0), 0u) << help;
    }
    EXPECT_EQ(run({}, dir.root()).status, 2u);
}

TEST(WindowsProcess, WildcardsNameDrawingsAsWrittenFromTheWorkingFolder) {
    // As a user types them in cmd, which leaves them to the program: "*.dxf" in the folder of
    // the drawings, "図面\部*.dxf" from the one above. They are taken in the order Explorer
    // shows them, letter case aside (a byte order took B.DXF before a.dxf).
    test::TempDir dir;
    const fs::path folder = dir.root() / widen("図面");
    fs::create_directory(folder);
    for (const wchar_t* name : {L"B.DXF", L"a.dxf", L"部品表.dxf"})
        fs::copy_file(fs::path(TEST_DATA_DIR) / "two_tables.dxf", folder / name);
    writeWide(folder / L"notes.txt", "");
    const std::string report = withoutCr(fixture("two_tables.report"));
    struct Case {
        const char* name;
        std::string pattern;
        fs::path from;
        std::string out;
    };
    const Case cases[] = {
        {"in the drawings' folder", "*.dxf", folder,
         "==> a.dxf <==\n" + report + "\n==> B.DXF <==\n" + report + "\n==> 部品表.dxf <==\n" + report},
        {"a folder and a pattern", "図面\\部*.dxf", dir.root(), report},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const wchar_t* csv : {L"a.dxf.csv", L"B.DXF.csv", L"部品表.dxf.csv"}) fs::remove(folder / csv);
        const Outcome o = run({c.pattern}, dir.root(), 65001, c.from);
        EXPECT_EQ(o.status, 0u) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(readWide(folder / L"部品表.dxf.csv"), fixture("two_tables.csv"));
    }
}

TEST(WindowsProcess, RedirectedTextFollowsTheConsoleCodePage) {
    // Regression: a redirected report was always UTF-8, so `type report.txt` in a Japanese
    // console (code page 932) showed it garbled.
    test::TempDir dir;
    const fs::path drawing = dir.root() / widen("部品表.dxf");
    const std::string bytes = fixture("two_tables.dxf");
    const HANDLE file = CreateFileW(drawing.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    const std::string report = withoutCr(fixture("two_tables.report"));
    const std::string missing = utf8(dir.root() / widen("無い.dxf"));
    const auto inPage = [](UINT page, const std::string& text) {
        const std::wstring wide = widen(text);
        std::string out(wide.size() * 4, '\0');
        out.resize(static_cast<std::size_t>(WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(),
                                                                static_cast<int>(wide.size()), out.data(),
                                                                static_cast<int>(out.size()), nullptr, nullptr)));
        return out;
    };
    struct Case {
        const char* name;
        int page;
    };
    for (const Case c : {Case{"Japanese console", 932}, Case{"Western console", 437}, Case{"after chcp 65001", 65001}}) {
        SCOPED_TRACE(c.name);
        const Outcome o = run({utf8(drawing)}, dir.root(), c.page);
        EXPECT_EQ(o.status, 0u) << o.err;
        EXPECT_EQ(o.out, c.page == 65001 ? report : inPage(static_cast<UINT>(c.page), report));
        const Outcome failed = run({missing}, dir.root(), c.page);
        EXPECT_EQ(failed.status, 1u);
        EXPECT_EQ(failed.err.rfind(c.page == 65001 ? "dxf2csv: " + missing : inPage(static_cast<UINT>(c.page), "dxf2csv: " + missing), 0), 0u)
            << failed.err;
    }
    // The CSV is data, not text for a person: the same bytes whatever the console.
    EXPECT_EQ(run({"-o", "-", utf8(drawing)}, dir.root(), 932).out, fixture("two_tables.csv"));
}

} // namespace
} // namespace dxf2csv
