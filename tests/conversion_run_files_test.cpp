// Runs against real files: what a failure leaves on disk, and where the CSV may not go.

#include "output/output_sink.h"
#include "platform/io_faults.h"
#include "reading/line_reader.h"
#include "run/conversion_run.h"
#include "system_words.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <cstdio>
#ifndef _WIN32 // Windows has its own permission and link tests
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dxf2csv {
namespace {

namespace fs = std::filesystem;
using test::drawing;
using test::groupObject;
using test::readFile;
using test::TempDir;
using test::textEntity;
using test::writeFile;

// Put into outputs before a run, so a test can tell whether the run replaced them.
const std::string kOldCsv = "old,csv\r\n";

/// 400 grouped TEXTs whose CSV (about 120 KB) is larger than the writer's buffer, so part of
/// it reaches the temporary file before a later failure.
std::string bigEntities() {
    std::string entities;
    // Each TEXT holds 300 characters, 400 × 300 = 120000 bytes of cells, and sits 200 higher than
    // the one before, from y 0 up to y 79800.
    for (int i = 0; i < 400; ++i)
        entities += textEntity("H" + std::to_string(i), std::string(300, 'x'), "0", std::to_string(i * 200));
    return entities;
}

// The handles of bigEntities in the same order, so one group holds all 400 TEXTs.
std::vector<std::string> bigHandles() {
    std::vector<std::string> handles;
    for (int i = 0; i < 400; ++i) handles.push_back("H" + std::to_string(i));
    return handles;
}

/// Runs and returns the failure (fails the test when the run succeeds).
RunFailure runFails(const std::string& in, const std::string& out, const std::string& tolerance = "100") {
    try {
        convertFile(in, out, {std::string(tolerance), CsvEncoding::Drawing, TableSource::Grouped});
    } catch (const RunFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "the run succeeded";
    return RunFailure(FailureKind::NotANumber, "", 0);
}

TEST(ConversionRunFiles, AFileLargeEnoughToBeMappedGivesWhatItsBytesGive) {
    // A file of 1 MB or more is read in place from a mapping, its last bytes from a block: the
    // same CSV, report and failure as its bytes read in blocks from memory, with a table at
    // the file's end, for each kind of table, and with a line too long in the middle.
    std::string filler;
    // 3 << 19 is 1572864 bytes, 1.5 MiB, past the 1 MB from which the file is read from a mapping.
    while (filler.size() < (std::size_t{3} << 19))
        filler += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + std::to_string(filler.size() % 977) +
                  ".5\r\n 20\r\n-3\r\n 11\r\n40\r\n 21\r\n-3\r\n";
    // The big table follows the filler, so it lies at the end of the file, in the last bytes read
    // from a block.
    const std::string grouped = drawing(filler + bigEntities(), groupObject(bigHandles()));
    std::string tooLong = grouped;
    // The found position plus 7 falls inside "LINE", after "LI", so that value line becomes
    // kLongestLine + 4 characters long, past the longest line allowed.
    tooLong.insert(tooLong.find("  0\r\nLINE\r\n", 1000) + 7, std::string(LineReader::kLongestLine, 'L'));
    const std::string aCell(300, 'x');
    // The text the catch blocks below produce for a LineTooLong failure, so that case can check
    // its outcome names that kind.
    const std::string failed = std::string(kindName(FailureKind::LineTooLong)) + " at ";
    struct Case {
        const char* name;
        const std::string& bytes;
        TableSource tables;
        const std::string* shows; // what the outcome shows, so that the comparison means something
    };
    const Case cases[] = {
        {"grouped", grouped, TableSource::Grouped, &aCell},
        {"ruled", grouped, TableSource::Ruled, nullptr}, // no drawn table: no cell to show
        {"automatic", grouped, TableSource::Auto, &aCell},
        {"a line too long", tooLong, TableSource::Grouped, &failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path("a.dxf"), c.bytes);
        RunSettings settings;
        settings.tables = c.tables;
        // A success becomes its report text followed by its CSV, a failure its kind and line, so
        // either outcome compares as one string.
        std::string fromFile, fromMemory;
        try {
            fromFile = convertFile(dir.path("a.dxf"), dir.path("a.csv"), settings).text();
            fromFile += readFile(dir.path("a.csv"));
        } catch (const RunFailure& failure) {
            fromFile = std::string(kindName(failure.kind())) + " at " + std::to_string(failure.line());
        }
        try {
            MemorySource source(c.bytes);
            StringSink sink;
            // The file's path is passed as the name, so failures read from memory name the same
            // file as those read from it.
            fromMemory = convertDrawing(source, sink, settings, dir.path("a.dxf")).text() + sink.data();
        } catch (const RunFailure& failure) {
            fromMemory = std::string(kindName(failure.kind())) + " at " + std::to_string(failure.line());
        }
        // EXPECT_TRUE on == avoids printing megabytes on a mismatch; only the first 200 characters
        // of each side are shown.
        EXPECT_TRUE(fromFile == fromMemory) << fromFile.substr(0, 200) << "\n" << fromMemory.substr(0, 200);
        if (c.shows != nullptr) {
            // Without this, two outcomes that both came out empty or wrong would still compare
            // equal.
            EXPECT_NE(fromFile.find(*c.shows), std::string::npos);
        }
    }
}

#ifndef _WIN32 // Windows reads in blocks: there a shortened file is only a shorter drawing
// The filler is 3 << 20 bytes, 3 MiB, so the file is read from a mapping.
TEST(ConversionRunFiles, AMappedFileShortenedWhileReadFailsInsteadOfEndingTheProcess) {
    // Regression: another program saving over a large drawing while it was read ended the
    // process with SIGBUS at the first mapped page past the file's new end.
    std::string filler;
    while (filler.size() < (std::size_t{3} << 20)) filler += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.5\r\n 20\r\n-3\r\n";
    TempDir dir;
    writeFile(dir.path("a.dxf"), drawing(filler + bigEntities(), groupObject(bigHandles())));
    // The file is cut to 1 MiB, inside the data, and then to nothing at all.
    for (const std::uintmax_t cutTo : {std::uintmax_t{1} << 20, std::uintmax_t{0}}) {
        SCOPED_TRACE(cutTo);
        FileSource source(dir.path("a.dxf"));
        // The source and reader are opened on the full file before it is shortened, so the reading
        // runs into the cut.
        LineReader lines(source, LineReader::kDefaultBlock, "a.dxf");
        std::filesystem::resize_file(dir.path("a.dxf"), cutTo);
        try {
            // Each line is taken and the next asked for, so the reading goes on until it reaches
            // the cut.
            lines.forEachLine([](std::string_view, std::int64_t) { return LineFlow::Next; });
            ADD_FAILURE() << "the shortened file was read to its end";
        } catch (const RunFailure& failure) {
            EXPECT_EQ(failure.kind(), FailureKind::InputCannotBeRead);
            // The failure must carry the English FileCut detail, not some other read error.
            EXPECT_EQ(failure.detail(), detailText(Detail::FileCut, {}, Language::English)) << failure.what();
        }
        // The full file is written again for the next cut.
        writeFile(dir.path("a.dxf"), drawing(filler + bigEntities(), groupObject(bigHandles())));
    }
}
#endif

TEST(ConversionRunFiles, SuccessReplacesTheOutputAndKeepsItsMode) {
    TempDir dir;
    writeFile(dir.path("a.dxf"), drawing(textEntity("A", "x", "0", "0"), groupObject({"A"})));
    writeFile(dir.path("a.dxf.csv"), kOldCsv);
#ifndef _WIN32
    ::chmod(dir.path("a.dxf.csv").c_str(), 0640);
#endif
    // Only the tolerance is given; the other settings keep their defaults.
    convertFile(dir.path("a.dxf"), dir.path("a.dxf.csv"), {"100"});
    EXPECT_EQ(readFile(dir.path("a.dxf.csv")), "x\r\n");
    // Only the drawing and its CSV remain: no temporary file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dxf", "a.dxf.csv"}));
#ifndef _WIN32
    // The 0640 set before the run survives it: owner read and write, group read.
    EXPECT_EQ(fs::status(dir.path("a.dxf.csv")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link as output stays a link; its target gets the CSV.
    fs::create_symlink("a.dxf.csv", dir.path("link.csv"));
    // Written through a link to a.dxf.csv.
    convertFile(dir.path("a.dxf"), dir.path("link.csv"), {"100"});
    EXPECT_TRUE(fs::is_symlink(dir.path("link.csv")));
    // The link is not replaced by a plain file, and no other file appears.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dxf", "a.dxf.csv", "link.csv"}));
#endif
}

TEST(ConversionRunFiles, FailedRunsLeaveTheOutputAsItWas) {
    struct Case {
        const char* name;
        std::string drawing;
        std::string tolerance;
        FailureKind kind;
    };
    // The big drawing, so parts of its CSV are written before a later failure in the cases built
    // from it.
    const std::string good = drawing(bigEntities(), groupObject(bigHandles()));
    std::string manyTexts;
    // i runs from 0 to 5000, giving 5001 TEXTs, one past the 5000 rows allowed.
    for (int i = 0; i <= 5000; ++i) manyTexts += textEntity("T", "t", "0", "0");
    const Case cases[] = {
        {"bad tolerance", good, "abc", FailureKind::NotANumber},
        {"bad number after rows were written",
         drawing(bigEntities() + textEntity("Y", "y", "0", "high"), groupObject(bigHandles()) + groupObject({"H0", "Y"})),
         "100", FailureKind::NotANumber},
        {"cut inside a pair", good.substr(0, good.size() - 4), "100", FailureKind::InputEndsInsidePair},
        {"binary DXF", "AutoCAD Binary DXF\r\n", "100", FailureKind::BinaryDxf},
        {"no DXF at all", "\x89PNG\r\n\x1a\n", "100", FailureKind::NotAsciiDxf},
        {"cut off after rows were written",
         drawing(bigEntities(), groupObject(bigHandles()) + groupObject({"H0"})).substr(0, good.size() - 12), "100",
         FailureKind::DrawingCutOff},
        {"5001st TEXT", drawing(manyTexts, ""), "100", FailureKind::RowOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path("a.dxf"), c.drawing);
        writeFile(dir.path("a.dxf.csv"), kOldCsv);
        // Each case starts from kOldCsv in the output, so a run that touched it shows up in the
        // check below.
        const RunFailure failure = runFails(dir.path("a.dxf"), dir.path("a.dxf.csv"), c.tolerance);
        EXPECT_EQ(failure.kind(), c.kind) << failure.what();
        EXPECT_EQ(readFile(dir.path("a.dxf.csv")), kOldCsv);
        // No temporary file is left behind.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dxf", "a.dxf.csv"}));
    }
}

TEST(ConversionRunFiles, RefusesOutputsThatCannotOrMustNotBeWritten) {
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> output; // prepares and names the output
        FailureKind kind;
    };
    // Each case names the drawing's own file, by its path, by another spelling, through a symbolic
    // link or through a hard link: all must be refused as the input; a missing folder or a folder
    // as output cannot be written.
    const Case cases[] = {
        {"same path", [](const TempDir& d) { return d.path("a.dxf"); }, FailureKind::OutputIsInput},
        {"another spelling", [](const TempDir& d) { return (d.root() / "." / "sub" / ".." / "a.dxf").string(); },
         FailureKind::OutputIsInput},
#ifndef _WIN32
        {"symbolic link",
         [](const TempDir& d) {
             fs::create_symlink(d.path("a.dxf"), d.path("link.dxf"));
             return d.path("link.dxf");
         },
         FailureKind::OutputIsInput},
#endif
        {"hard link",
         [](const TempDir& d) {
             fs::create_hard_link(d.path("a.dxf"), d.path("hard.dxf"));
             return d.path("hard.dxf");
         },
         FailureKind::OutputIsInput},
        {"folder missing", [](const TempDir& d) { return d.path("missing/a.csv"); }, FailureKind::OutputCannotBeWritten},
        {"output is a directory", [](const TempDir& d) { return d.path("sub"); }, FailureKind::OutputCannotBeWritten},
    };
    const std::string theDrawing = drawing(textEntity("A", "x", "0", "0"), groupObject({"A"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path("a.dxf"), theDrawing);
        fs::create_directory(dir.path("sub"));
        const auto before = dir.names();
        const std::string output = c.output(dir);
        // Listed after the case has made its links, so the check below sees only what the run
        // itself added.
        const auto prepared = dir.names();
        const RunFailure failure = runFails(dir.path("a.dxf"), output);
        EXPECT_EQ(failure.kind(), c.kind) << failure.what();
        // The drawing is unchanged, whichever name the output used for it.
        EXPECT_EQ(readFile(dir.path("a.dxf")), theDrawing);
        EXPECT_EQ(dir.names(), prepared);
        EXPECT_TRUE(fs::is_directory(dir.path("sub")));
        // The folder used as an output in one case must still be an empty folder.
        EXPECT_TRUE(fs::is_empty(dir.path("sub")));
    }
}

// A missing drawing and a folder in its place both fail as InputCannotBeOpened, and neither run
// leaves out.csv behind.
TEST(ConversionRunFiles, UnusableInputsFailBeforeAnyOutput) {
    TempDir dir;
    const RunFailure missing = runFails(dir.path("missing.dxf"), dir.path("out.csv"));
    EXPECT_EQ(missing.kind(), FailureKind::InputCannotBeOpened);
    EXPECT_EQ(missing.file(), dir.path("missing.dxf"));
    fs::create_directory(dir.path("folder.dxf"));
    const RunFailure folder = runFails(dir.path("folder.dxf"), dir.path("out.csv"));
    EXPECT_EQ(folder.kind(), FailureKind::InputCannotBeOpened);
    // The folder case names the reason in its message.
    EXPECT_NE(std::string(folder.what()).find("is a directory"), std::string::npos);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder.dxf"}));
}

#ifndef _WIN32
// True when the effective user id is 0.
bool isRoot() { return ::geteuid() == 0; }

TEST(ConversionRunFiles, PermissionsAreHonoured) {
    TempDir dir;
    // Owner all, group and others only execute: another user can reach the files by name but
    // cannot list the folder.
    fs::permissions(dir.root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    writeFile(dir.path("a.dxf"), drawing(textEntity("A", "x", "0", "0"), groupObject({"A"})));
    writeFile(dir.path("secret.dxf"), drawing(textEntity("A", "x", "0", "0"), groupObject({"A"})));
    ::chmod(dir.path("secret.dxf").c_str(), 0);
    // The folder is made read-only by the chmod to 0555 below.
    fs::create_directory(dir.path("ro"));
    ::chmod(dir.path("ro").c_str(), 0555);
    writeFile(dir.path("ro/a.csv"), kOldCsv);

    // Plain checks, no test assertions: they may run in a child process.
    auto check = [&]() -> std::string {
        std::string wrong;
        // Records a run that succeeded, or one that failed with another kind.
        auto expect = [&](const std::string& in, const std::string& out, FailureKind kind) {
            try {
                convertFile(in, out, {"100"});
                wrong += in + " -> " + out + " succeeded; ";
            } catch (const RunFailure& failure) {
                if (failure.kind() != kind) wrong += std::string(failure.what()) + "; ";
            }
        };
        // secret.dxf has mode 0, so it cannot be opened for reading.
        expect(dir.path("secret.dxf"), dir.path("out.csv"), FailureKind::InputCannotBeOpened);
        // The CSV lies in the folder of mode 0555.
        expect(dir.path("a.dxf"), dir.path("ro/a.csv"), FailureKind::OutputCannotBeWritten);
        return wrong;
    };
    if (!isRoot()) {
        EXPECT_EQ(check(), "");
    } else {
        // Root reads and writes regardless of permissions: check as an ordinary user instead.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            // The group is changed first, since after setuid to nobody the process can no longer
            // change its group; exit 2 marks that the switch itself failed.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
            const std::string wrong = check();
            // The child reports through standard error and its exit status, and _exit ends it
            // without running the parent's exit handlers.
            if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
            ::_exit(wrong.empty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal fails here rather than being read as a status.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Whichever path ran, the CSV in the read-only folder keeps its old content and no out.csv
    // appears.
    EXPECT_EQ(readFile(dir.path("ro/a.csv")), kOldCsv);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dxf", "ro", "secret.dxf"}));
}
#endif

/// Sets faults for one test and takes them away after it.
class InjectedFaults {
public:
    // Sets the process-wide faults read by the platform layer; the destructor puts the default
    // faults back, also when an assertion leaves the test early.
    explicit InjectedFaults(const platform::IoFaults& faults) { platform::ioFaultsForTesting() = faults; }
    ~InjectedFaults() { platform::ioFaultsForTesting() = {}; }
};

TEST(ConversionRunFiles, AWriteThatFailsPartWayLeavesTheOutputAsItWas) {
    TempDir dir;
    writeFile(dir.path("a.dxf"), drawing(bigEntities(), groupObject(bigHandles())));
    writeFile(dir.path("a.dxf.csv"), kOldCsv);
    // Overwritten by runFails below.
    RunFailure failure(FailureKind::NotANumber, "", 0);
    {
        // A disk that fills up after the first 4 KiB.
        platform::IoFaults faults;
        // Writes fail once 4096 bytes have been written, far less than the CSV of about 120 KB, so
        // part of the CSV is written before the failure.
        faults.writeFailsAfter = 4096;
        InjectedFaults injected(faults);
        failure = runFails(dir.path("a.dxf"), dir.path("a.dxf.csv"));
    }
    EXPECT_EQ(failure.kind(), FailureKind::OutputCannotBeWritten);
    // The message carries the platform's wording for a full disk.
    EXPECT_NE(std::string(failure.what()).find("write failed: " + test::systemWords(test::SystemCondition::DiskFull)), std::string::npos) << failure.what();
    EXPECT_EQ(readFile(dir.path("a.dxf.csv")), kOldCsv);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dxf", "a.dxf.csv"}));
}

TEST(ConversionRunFiles, AReadErrorFailsTheRunOnceAndLeavesTheOutputAsItWas) {
    struct Case {
        const char* name;
        platform::IoFaults faults;
        std::optional<FailureKind> kind; // none: the run succeeds
        std::int64_t line;               // of the failure: the first line not wholly read
    };
    // Reads fail once `readFailsAfter` bytes have been read, if given, and the first `interrupted`
    // reads are interrupted.
    auto faults = [](std::optional<std::uint64_t> readFailsAfter, int interrupted) {
        platform::IoFaults f;
        f.readFailsAfter = readFailsAfter;
        f.interruptedReads = interrupted;
        return f;
    };
    // About 450 KB: more than one block of the reader.
    const std::string theDrawing = drawing(bigEntities() + bigEntities() + bigEntities(), groupObject(bigHandles()));
    // 280 × 1024 = 286720 bytes, past the reader's first block.
    constexpr std::size_t kCut = 280 * 1024;
    const auto linesBeforeCut = std::count(theDrawing.begin(), theDrawing.begin() + kCut, '\n');
    const Case cases[] = {
        {"at the first byte", faults(0, 0), FailureKind::InputCannotBeRead, 1},
        {"past the first block", faults(kCut, 0), FailureKind::InputCannotBeRead, linesBeforeCut + 1},
        {"interrupted reads are read again", faults(std::nullopt, 3), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path("a.dxf"), theDrawing);
        writeFile(dir.path("a.dxf.csv"), kOldCsv);
        // Set inside the loop, so each case starts from its own faults and none outlast it.
        InjectedFaults injected(c.faults);
        try {
            convertFile(dir.path("a.dxf"), dir.path("a.dxf.csv"), {"100"});
            EXPECT_FALSE(c.kind) << "the run succeeded";
            // The successful run replaced the old CSV.
            EXPECT_NE(readFile(dir.path("a.dxf.csv")), kOldCsv);
        } catch (const RunFailure& failure) {
            // ASSERT stops the case before *c.kind is read when no failure was expected.
            ASSERT_TRUE(c.kind) << failure.what();
            EXPECT_EQ(failure.kind(), *c.kind);
            EXPECT_EQ(failure.file(), dir.path("a.dxf"));
            EXPECT_EQ(failure.line(), c.line);
            EXPECT_EQ(failure.detail(), "read error: " + test::systemWords(test::SystemCondition::InputOutputError));
            EXPECT_EQ(readFile(dir.path("a.dxf.csv")), kOldCsv);
            EXPECT_EQ(platform::ioFaultsForTesting().readFailures, 1); // read once, not again and again
        }
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.dxf", "a.dxf.csv"}));
    }
}

} // namespace
} // namespace dxf2csv
