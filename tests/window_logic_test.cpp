// What both windows do, through a fake window, a fake file system and fake preferences: Dir1
// and Drive1, the file lists, the names a chosen drawing proposes, the output choice, the runs
// with their captions, reports and messages, 開く, and drawings from outside.

#include "captions.h"
#include "test_support.h"
#include "window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace dxf2csv {

// Tests compare vectors of folder lines with EXPECT_EQ, which needs this equality; both the
// indented text and the path must match, so a line with the right path but the wrong indent still
// fails.
bool operator==(const FolderLine& a, const FolderLine& b) { return a.text == b.text && a.path == b.path; }
// Title and text must both match, so a vector of recorded messages is checked for order, titles
// and texts together.
bool operator==(const Message& a, const Message& b) { return a.title == b.title && a.text == b.text; }
// PrintTo sits in the same namespace as the type so that gtest finds it and prints a failing
// folder line as its quoted text, an arrow and its path.
void PrintTo(const FolderLine& line, std::ostream* out) { *out << '"' << line.text << "\" -> " << line.path; }
void PrintTo(const Message& message, std::ostream* out) { *out << message.title << ": " << message.text; }

namespace {

/// A window that keeps what the logic shows and records, in order, the changes a user sees
/// while a run goes on.
class FakeView final : public WindowView {
public:
    // The caption starts as captions::kStart, so a test with a fresh view can check that an
    // unexpected failure puts the caption back to it.
    std::string shownCaption = captions::kStart;
    // Tolerance starts filled with the default caption text, so a run on a view where no tolerance
    // was typed still reads one; the unexpected-failure test expects such a request to carry
    // "100".
    std::map<Field, std::string> fields{{Field::Tolerance, captions::kDefaultTolerance}};
    std::string report;
    // Only caption changes, paints and report writes are recorded; setText is not, so the
    // comparisons check just the sequence a user sees while a run goes on.
    std::vector<std::string> events; ///< "caption X", "paint X" (the caption painted), "report"
    std::vector<Volume> drives;
    // Index into drives of the volume shown as chosen; chooseDrive moves it without refilling the
    // list.
    std::size_t drive = 0;
    std::vector<FolderLine> folders;
    // Index into folders of the line shown as selected, which the logic sets to the open folder's
    // own line.
    std::size_t selectedFolder = 0;
    std::vector<std::string> drawings; ///< File1
    std::vector<std::string> results;  ///< File2
    std::string selected;              ///< the file last selected in the lists
    std::string resultSelected;        ///< the file selected in File2
    std::optional<OutputChoice> choiceShown; ///< cboFormat's line
    std::vector<std::string> systemOpened;   ///< files opened without a hook
    std::vector<Message> boxes; ///< messages shown in the window's own box

    std::string caption() const override { return shownCaption; }
    void setCaption(const std::string& caption) override {
        shownCaption = caption;
        events.push_back("caption " + caption);
    }
    // Records the caption that is on screen at the moment of painting, which shows whether the
    // reading caption was painted before the run took the thread.
    void paintNow() override { events.push_back("paint " + shownCaption); }
    // A field that was never set reads as an empty string rather than failing, as an untouched
    // input field does.
    std::string text(Field field) const override {
        const auto found = fields.find(field);
        return found == fields.end() ? "" : found->second;
    }
    void setText(Field field, const std::string& text) override { fields[field] = text; }
    void setReport(const std::string& text) override {
        report = text;
        events.push_back("report");
    }
    void fillDrives(const std::vector<Volume>& volumes, std::size_t current) override {
        drives = volumes;
        drive = current;
    }
    // Only the index moves; the drive-not-ready test relies on this to see the previously chosen
    // drive put back.
    void chooseDrive(std::size_t index) override { drive = index; }
    void fillFolders(const std::vector<FolderLine>& lines, std::size_t current) override {
        folders = lines;
        selectedFolder = current;
    }
    // Refilling the lists drops the File2 selection; the 開く test relies on this when a folder is
    // opened anew.
    void fillFiles(const std::vector<std::string>& drawingNames, const std::vector<std::string>& resultNames) override {
        drawings = drawingNames;
        results = resultNames;
        resultSelected.clear();
    }
    // Any name counts as the last selection, but it becomes the File2 selection only when it is
    // among the current results, so choosing a drawing leaves resultSelected empty.
    void selectFile(const std::string& name) override {
        selected = name;
        if (std::find(results.begin(), results.end(), name) != results.end()) resultSelected = name;
    }
    std::string selectedResult() const override { return resultSelected; }
    void showOutputChoice(OutputChoice choice) override { choiceShown = choice; }
    // Records the path and reports success; the logic reaches this only when no opener hook is
    // set.
    bool openWithSystem(const std::string& path) override {
        systemOpened.push_back(path);
        return true;
    }
    // Reached only when no message hook is set, as in the test that clears it.
    void showMessageBox(const Message& message) override { boxes.push_back(message); }
};

/// A file system of absolute paths joined with `sep`, whose folders hold what `entries` says.
class FakeFileSystem final : public FileSystem {
public:
    struct Entries {
        std::vector<std::string> subfolders;
        std::vector<std::string> files;
    };
    // Tests that touch the disk switch this to the platform's preferred separator so that joined
    // paths match the temporary folder's real paths.
    char sep = '/';
    std::vector<Volume> volumeList{{"/", "/"}};
    std::string current = "/";
    // Keyed by the exact folder path; a folder that has no entry here lists no subfolders and no
    // files.
    std::map<std::string, Entries> entries;
    // Roots for which isReady answers false.
    std::set<std::string> notReady;

    std::vector<Volume> volumes() const override { return volumeList; }
    std::string currentFolder() const override { return current; }
    // Trailing separators are stripped but a lone one is kept: "/home/user/" gives "/home/user",
    // while "/" stays "/".
    std::string plainFolder(const std::string& path) const override {
        std::string plain = path;
        while (plain.size() > 1 && plain.back() == sep) plain.pop_back();
        return plain;
    }
    // "/home/user" gives "/home", "/home" gives "/" because the cut is at position 0, and "/" has
    // no parent.
    std::optional<std::string> parentOf(const std::string& folder) const override {
        const std::size_t cut = folder.find_last_of(sep);
        if (folder.size() <= 1 || cut == std::string::npos) return std::nullopt;
        return cut == 0 ? folder.substr(0, 1) : folder.substr(0, cut);
    }
    // The text after the last separator: "/home/user" gives "user"; the root, one character long,
    // names itself.
    std::string nameOf(const std::string& folder) const override {
        return folder.size() <= 1 ? folder : folder.substr(folder.find_last_of(sep) + 1);
    }
    char separator() const override { return sep; }
    std::vector<std::string> subfolders(const std::string& folder) const override {
        const auto found = entries.find(folder);
        return found == entries.end() ? std::vector<std::string>{} : found->second.subfolders;
    }
    std::vector<std::string> files(const std::string& folder) const override {
        const auto found = entries.find(folder);
        return found == entries.end() ? std::vector<std::string>{} : found->second.files;
    }
    bool isReady(const std::string& root) const override { return notReady.count(root) == 0; }
    // Both sides end in a separator before the prefix check, so "/home/username/" does not start
    // with "/home/user/" and lies outside it, while "/home/user" itself becomes "/home/user/" and
    // lies inside.
    bool liesIn(const std::string& folder, const std::string& root) const override {
        const std::string volume = root.back() == sep ? root : root + sep;
        return (folder + sep).starts_with(volume);
    }
    // A relative path is joined onto the working folder and then split at its last separator:
    // "here.dxf" with "/home" gives folder "/home" and name "here.dxf". It is found only when that
    // name is listed among the folder's files, so a folder's own path or a missing name gives
    // nullopt.
    std::optional<FilePlace> locateFile(const std::string& path) const override {
        const std::string full = path.starts_with(sep) ? path : joinPath(current, path, sep);
        const std::size_t cut = full.find_last_of(sep);
        // A cut at position 0 means the file sits in the root, whose folder is the separator
        // itself.
        const std::string folder = cut == 0 ? full.substr(0, 1) : full.substr(0, cut);
        const std::string name = full.substr(cut + 1);
        const std::vector<std::string> names = files(folder);
        if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
        return FilePlace{folder, name};
    }
};

/// Preferences in a map.
class FakePreferences final : public Preferences {
public:
    // std::less<> makes lookups transparent, so read can find a std::string_view key without
    // building a string.
    std::map<std::string, std::string, std::less<>> stored;
    // An absent key gives nullopt, which stays distinct from a stored empty string; the
    // remembered-choice test has one case of each.
    std::optional<std::string> read(std::string_view key) const override {
        const auto found = stored.find(key);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    }
    void write(std::string_view key, const std::string& value) override { stored[std::string(key)] = value; }
};

// Message titles the tests expect for a value that is not a number and for an unexpected failure;
// they are compared by value with what the logic produces.
const char* const kNotANumber = "数値ではありません";
const char* const kUnexpected = "予期しない失敗です";

/// Every test sees the messages and the files opened through the hooks, as the windows' tests
/// do.
class WindowLogicTest : public testing::Test {
protected:
    // Every message that reaches the message hook, in order.
    std::vector<Message> messages;
    std::vector<std::string> opened;
    // What the opener hook answers; a test sets it to false to see the cannot-open message.
    bool openSucceeds = true;
    // Declared before the logic each test builds, and outlives it, since the logic is a local of
    // the test body.
    FakeView view;
    FakeFileSystem fileSystem;
    FakePreferences preferences;

    // Both hooks capture this fixture, so messages land in the vector instead of the view's own
    // box, and opens land in opened instead of the view's opener.
    void SetUp() override {
        setMessageHook([this](const Message& message) { messages.push_back(message); });
        setOpenerHook([this](const std::string& path) {
            opened.push_back(path);
            return openSucceeds;
        });
    }
    // Clearing both hooks keeps later tests, including those without the fixture, from calling
    // into a destroyed fixture.
    void TearDown() override {
        setMessageHook({});
        setOpenerHook({});
    }
};

// The separator is added only when the directory does not already end in one; the last case shows
// that a trailing '/' counts as one even when the separator asked for is '\\'.
TEST(WindowLogicPaths, PathsAreJoinedWithoutADoubledSeparator) {
    struct Case {
        const char* directory;
        const char* name;
        char separator;
        const char* path;
    };
    const Case cases[] = {
        {"/", "plan.dxf", '/', "/plan.dxf"},
        {"/home/user", "plan.dxf", '/', "/home/user/plan.dxf"},
        {"/home/user/", "plan.dxf.csv", '/', "/home/user/plan.dxf.csv"},
        {"C:\\", "plan.dxf", '\\', "C:\\plan.dxf"},
        {"C:\\図面", "部品表.dxf", '\\', "C:\\図面\\部品表.dxf"},
        {"C:/drawings/", "plan.dxf", '\\', "C:/drawings/plan.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(joinPath(c.directory, c.name, c.separator), c.path);
    }
}

// Opening a folder lists the ancestors from the root down, each two spaces deeper, then its
// subfolders one level further. File1 takes names ending in .dxf in any case, and File2 those
// ending in .csv or .xlsx in any case, so "a.dxf.csv" is a result, "d.dxf.bak" and "b.txt" are in
// neither, and ".dxf", which has no stem, is left out.
TEST_F(WindowLogicTest, AFolderListsItsAncestorsThenItsSubfoldersAndItsFiles) {
    fileSystem.entries["/"] = {{"home", "media"}, {"boot.ini"}};
    fileSystem.entries["/home/user"] = {{"docs", "図面"}, {"a.dxf", "B.DXF", "a.dxf.csv", "b.txt", "c.XLSX", "d.dxf.bak", ".dxf"}};
    struct Case {
        const char* name;
        const char* path;
        const char* folder;
        std::vector<FolderLine> lines;
        std::size_t selected;
        std::vector<std::string> drawings; // File1: *.dxf only
        std::vector<std::string> results;  // File2: *.csv and *.xlsx
    };
    const Case cases[] = {
        {"a folder deep down, given with a trailing separator",
         "/home/user/",
         "/home/user",
         {{"/", "/"},
          {"  home", "/home"},
          {"    user", "/home/user"},
          {"      docs", "/home/user/docs"},
          {"      図面", "/home/user/図面"}},
         2,
         {"a.dxf", "B.DXF"},
         {"a.dxf.csv", "c.XLSX"}},
        {"the root", "/", "/", {{"/", "/"}, {"  home", "/home"}, {"  media", "/media"}}, 0, {}, {}},
        {"an empty folder", "/home", "/home", {{"/", "/"}, {"  home", "/home"}}, 1, {}, {}},
    };
    // One logic is reused, so each openFolder replaces the lists the previous case left.
    WindowLogic logic(view, fileSystem, preferences);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic.openFolder(c.path);
        EXPECT_EQ(logic.folder(), c.folder);
        EXPECT_EQ(view.folders, c.lines);
        EXPECT_EQ(view.selectedFolder, c.selected);
        EXPECT_EQ(view.drawings, c.drawings);
        EXPECT_EQ(view.results, c.results);
    }
    EXPECT_TRUE(messages.empty());
}

// start shows every volume and chooses the one whose root holds the working folder, preferring the
// longest such root, then opens the working folder itself.
TEST_F(WindowLogicTest, StartChoosesTheVolumeThatHoldsTheWorkingFolderAndOpensIt) {
    fileSystem.volumeList = {{"/", "/"}, {"/home/user", "/home/user"}, {"/media/usb", "/media/usb"}};
    struct Case {
        const char* current;
        std::size_t drive;
    };
    const Case cases[] = {
        {"/home/user/docs", 1}, // "/" holds it too: the longer root wins
        {"/home/user", 1},
        {"/home/username", 0}, // "/home/user" is no folder of it
        {"/media/usb/a", 2},
        {"/srv", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        fileSystem.current = c.current;
        // A fresh logic per case over the same view; start refills the drives each time.
        WindowLogic logic(view, fileSystem, preferences);
        logic.start();
        EXPECT_EQ(view.drives.size(), 3u);
        EXPECT_EQ(view.drive, c.drive);
        EXPECT_EQ(logic.folder(), c.current);
        ASSERT_FALSE(view.folders.empty());
        // No entry lists subfolders of these folders, so the working folder's own line is the last
        // one.
        EXPECT_EQ(view.folders.back().path, c.current);
    }
}

TEST_F(WindowLogicTest, ADriveThatIsNotReadyIsToldAndThePreviousDriveStaysChosen) {
    fileSystem.volumeList = {{"/", "/"}, {"/home/user", "/home/user"}, {"/media/usb", "/media/usb"}};
    fileSystem.current = "/home/user";
    fileSystem.notReady = {"/media/usb"};
    WindowLogic logic(view, fileSystem, preferences);
    logic.start();
    ASSERT_EQ(view.drive, 1u);

    // The not-ready root is told with kDriveNotReady and the root as text, the view's drive index
    // goes back to 1, and the open folder does not change.
    logic.driveChosen(2, "/media/usb");
    EXPECT_EQ(messages, (std::vector<Message>{{captions::kDriveNotReady, "/media/usb"}}));
    EXPECT_EQ(view.drive, 1u);
    EXPECT_EQ(logic.folder(), "/home/user");

    // A drive that is ready opens its root and becomes the one to go back to.
    view.drive = 0;
    logic.driveChosen(0, "/");
    EXPECT_EQ(logic.folder(), "/");
    // This time the index goes back to 0, not 1: the drive to go back to is the last ready one
    // that was chosen.
    logic.driveChosen(2, "/media/usb");
    EXPECT_EQ(view.drive, 0u);
    // Both not-ready messages went through the hook, none through the window's own box.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(view.boxes.empty());
}

// With the hook cleared, the same not-ready message goes to the view's own box; TearDown clears
// the hooks again afterwards.
TEST_F(WindowLogicTest, WithoutAHookTheWindowsOwnMessageBoxShowsTheMessage) {
    setMessageHook({});
    fileSystem.notReady = {"/media/usb"};
    WindowLogic logic(view, fileSystem, preferences);
    logic.driveChosen(1, "/media/usb");
    EXPECT_EQ(view.boxes, (std::vector<Message>{{captions::kDriveNotReady, "/media/usb"}}));
}

// A whole run through the real engine: two grouped texts, at Y 0 and Y 40, in a drawing on disk.
TEST_F(WindowLogicTest, ARunConvertsTheChosenDrawingAndShowsTheReport) {
    test::TempDir dir;
    test::writeFile(dir.path("plan.dxf"),
                    test::drawing(test::textEntity("A1", "bolt", "0", "0") + test::textEntity("A2", "nut", "5", "40"),
                                  test::groupObject({"A1", "A2"})));
    fileSystem.sep = static_cast<char>(std::filesystem::path::preferred_separator);
    fileSystem.current = dir.root().string();
    // "csv-utf-8" restores the UTF-8 CSV choice, so the proposed output name ends in ".csv".
    preferences.stored["OutputFormat"] = "csv-utf-8";
    WindowLogic logic(view, fileSystem, preferences);
    logic.start();
    // Choosing a drawing puts its name in the input field and proposes that full name plus the
    // choice's extension.
    logic.fileChosen("plan.dxf");
    EXPECT_EQ(view.text(Field::InputName), "plan.dxf");
    EXPECT_EQ(view.text(Field::OutputName), "plan.dxf.csv");

    // The folder as the run leaves it: the file lists show the result too.
    fileSystem.entries[dir.root().string()].files = {"plan.dxf", "plan.dxf.csv"};
    logic.run();
    EXPECT_TRUE(messages.empty());
    // The caption is painted before the run takes the thread.
    const std::vector<std::string> events{"caption 読み込み中です・・・", "paint 読み込み中です・・・",
                                          "caption ファイル操作", "report"};
    EXPECT_EQ(view.events, events);
    // At the default tolerance the texts at Y 0 and Y 40 make one row, "bolt,nut".
    EXPECT_EQ(test::readFile(dir.path("plan.dxf.csv")), "bolt,nut\r\n");
    // The engine's report, to which the logic adds an 出力先 line with the output's full path.
    const std::string report = "認識した要素数 : 2（５０００要素以下が必須！！）\r\n計上した材料数 : 2\r\n"
                               "計上した材料の総数 : 2\r\n処理終了\r\n";
    // The report says where the result went, in full.
    EXPECT_EQ(view.report, report + "出力先 : " + dir.path("plan.dxf.csv") + "\r\n");
    EXPECT_EQ(view.drawings, (std::vector<std::string>{"plan.dxf"}));
    EXPECT_EQ(view.results, (std::vector<std::string>{"plan.dxf.csv"}));
    // After the refresh the output is selected in File2, while the input field keeps the drawing's
    // name.
    EXPECT_EQ(view.selectedResult(), "plan.dxf.csv");
    EXPECT_EQ(view.text(Field::InputName), "plan.dxf");

    // The next run starts afresh: an edited output name is used as typed, and a full-width
    // tolerance reads as its digits (Y 0 and 40 are apart at 10).
    view.events.clear();
    // The typed name is used as it stands, not proposed again from the drawing.
    view.setText(Field::OutputName, "edited.csv");
    view.setText(Field::Tolerance, "１０");
    logic.run();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(view.events, events);
    // At tolerance 10 the two texts fall into separate rows, with the text at Y 40 first.
    EXPECT_EQ(test::readFile(dir.path("edited.csv")), "nut\r\nbolt\r\n");
    EXPECT_EQ(view.report, report + "出力先 : " + dir.path("edited.csv") + "\r\n");
}

TEST_F(WindowLogicTest, AFailedRunKeepsTheCaptionAndTheReportAndTellsTheKindInJapanese) {
    test::TempDir dir;
    test::writeFile(dir.path("plan.dxf"), test::drawing(test::textEntity("A", "bolt", "0", "0"), test::groupObject({"A"})));
    test::writeFile(dir.path("broken.dxf"), "  0\nSECTION\nxx\nENTITIES\n");
    fileSystem.sep = static_cast<char>(std::filesystem::path::preferred_separator);
    fileSystem.current = dir.root().string();
    struct Case {
        const char* name;
        const char* input;
        const char* tolerance;
        const char* title; // of the failure's message
        const char* after; // its text after the drawing's path
    };
    // Each failure is told with the input's full path, a newline and a detail. An empty input
    // joins to the folder itself, hence the detail フォルダーです under the cannot-open title.
    const Case cases[] = {
        {"bad group code", "broken.dxf", "100", kNotANumber, "\n3 行目: \"xx\""},
        {"bad tolerance", "plan.dxf", "abc", kNotANumber, "\n許容値 \"abc\""},
        {"empty name", "", "100", "入力ファイルを開けません", "\nフォルダーです"},
    };
    preferences.stored["OutputFormat"] = "csv-utf-8";
    WindowLogic logic(view, fileSystem, preferences);
    logic.start();
    // Set beforehand to show that a failed run writes no report over the earlier one.
    view.report = "the report of an earlier run";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        view.events.clear();
        view.setText(Field::InputName, c.input);
        view.setText(Field::OutputName, "out.csv");
        view.setText(Field::Tolerance, c.tolerance);
        logic.run();
        // A failed run sets and paints the reading caption, then replaces it with DXF内容表示 and
        // writes no report.
        EXPECT_EQ(view.events, (std::vector<std::string>{"caption 読み込み中です・・・", "paint 読み込み中です・・・",
                                                          "caption DXF内容表示"}));
        EXPECT_EQ(view.report, "the report of an earlier run");
        // The input field's text is resolved against the logic's open folder with the file
        // system's separator.
        EXPECT_EQ(messages, (std::vector<Message>{{c.title, joinPath(logic.folder(), c.input, fileSystem.sep) + c.after}}));
        // None of the failing runs leaves an output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.path("out.csv")));
    }
    // The window is ready for the next run.
    messages.clear();
    view.setText(Field::InputName, "plan.dxf");
    view.setText(Field::Tolerance, "100");
    logic.run();
    EXPECT_TRUE(messages.empty());
    // A good run after the failures ends on captions::kDone and writes the file.
    EXPECT_EQ(view.shownCaption, captions::kDone);
    EXPECT_EQ(test::readFile(dir.path("out.csv")), "bolt\r\n");
}

// A runner given as the fourth constructor argument replaces the engine; here it throws.
TEST_F(WindowLogicTest, AnUnexpectedFailureOfTheRunIsToldAndTheWindowGoesOn) {
    struct Case {
        const char* name;
        // A function pointer is enough because the lambdas below capture nothing.
        void (*fail)();
        const char* text;
    };
    const Case cases[] = {
        {"a std::exception", [] { throw std::runtime_error("out of memory"); }, "out of memory"},
        {"anything else", [] { throw 42; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A fresh view per case restores kStart and the default tolerance.
        view = FakeView{};
        view.report = "the report of an earlier run";
        view.setText(Field::InputName, "plan.dxf");
        view.setText(Field::OutputName, "plan.csv");
        std::vector<RunRequest> requests;
        std::vector<std::string> captionsWhileRunning;
        // Recording the caption inside the runner shows which caption is up while the run holds
        // the thread.
        WindowLogic logic(view, fileSystem, preferences, [&](const RunRequest& request) -> std::string {
            requests.push_back(request);
            captionsWhileRunning.push_back(view.shownCaption);
            c.fail();
            return "";
        });
        // Opening "/" without start gives the logic a folder, to which the request's input and
        // output names are joined: "/plan.dxf" and "/plan.csv".
        logic.openFolder("/");
        logic.run();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].inputPath, "/plan.dxf");
        EXPECT_EQ(requests[0].outputPath, "/plan.csv");
        EXPECT_EQ(requests[0].tolerance, "100");
        EXPECT_EQ(captionsWhileRunning, std::vector<std::string>{captions::kReading});
        // Unlike a failed run, an unexpected failure puts the start caption back and still leaves
        // the earlier report alone.
        EXPECT_EQ(view.shownCaption, captions::kStart);
        EXPECT_EQ(view.report, "the report of an earlier run");
        // The title is kUnexpected; a std::exception gives its what() as the text, anything else
        // an empty text.
        EXPECT_EQ(messages, (std::vector<Message>{{kUnexpected, c.text}}));
    }
}

// No fixture and no hooks: the output name and the engine's conversion are called directly.
TEST(WindowLogicOutputChoice, EachChoiceWritesItsFormatAndEncodingThroughTheEngine) {
    test::TempDir dir;
    // A diameter code and a part number Excel would take for a date.
    test::writeFile(dir.path("plan.dxf"),
                    test::drawing(test::textEntity("A1", "%%c20", "0", "0") + test::textEntity("A2", "1-2", "5", "0"),
                                  test::groupObject({"A1", "A2"})));
    struct Case {
        const char* name;
        OutputChoice choice;
        const char* outputName;
        std::string bytes; // the whole file, or for a workbook its beginning
    };
    // The workbook adds ".xlsx" and each CSV choice adds ".csv" to the full drawing name. In the
    // UTF-8 outputs the diameter code is written as "φ20", and "1-2" stays as it is.
    const Case cases[] = {
        {"workbook", OutputChoice::Workbook, "plan.dxf.xlsx", "PK\x03\x04"},
        {"CSV with a byte-order mark", OutputChoice::CsvUtf8Bom, "plan.dxf.csv", "\xEF\xBB\xBF" "φ20,1-2\r\n"},
        {"Shift_JIS CSV", OutputChoice::CsvShiftJis, "plan.dxf.csv", "\x83\xD3" "20,1-2\r\n"},
        {"UTF-8 CSV", OutputChoice::CsvUtf8, "plan.dxf.csv", "φ20,1-2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outputNameFor("plan.dxf", c.choice), c.outputName);
        const std::string output = dir.path(c.outputName);
        convertWithEngine({dir.path("plan.dxf"), output, "100", c.choice});
        const std::string written = test::readFile(output);
        // Only the workbook's first bytes are checked; the rest is not pinned down here.
        if (c.choice == OutputChoice::Workbook) EXPECT_TRUE(written.starts_with(c.bytes));
        else EXPECT_EQ(written, c.bytes);
        // Removing the output makes each case read only what it wrote itself.
        std::filesystem::remove(output);
    }
}

TEST_F(WindowLogicTest, TheRememberedChoiceIsRestoredAndAnUnknownOneFallsBackToTheWorkbook) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        OutputChoice shown;
        const char* proposed; // for plan.dxf
    };
    // A missing, unknown or empty key each fall back to the workbook, which proposes ".xlsx".
    const Case cases[] = {
        {"nothing stored", std::nullopt, OutputChoice::Workbook, "plan.dxf.xlsx"},
        {"Shift_JIS CSV", "csv-cp932", OutputChoice::CsvShiftJis, "plan.dxf.csv"},
        {"CSV with a mark", "csv-utf-8-bom", OutputChoice::CsvUtf8Bom, "plan.dxf.csv"},
        {"a key of another version", "csv-latin1", OutputChoice::Workbook, "plan.dxf.xlsx"},
        {"an empty key", "", OutputChoice::Workbook, "plan.dxf.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that each case sees only its own stored key, or none.
        preferences.stored.clear();
        if (c.stored) preferences.stored["OutputFormat"] = *c.stored;
        WindowLogic logic(view, fileSystem, preferences);
        logic.start();
        // The restored choice is both shown in the view and answered by outputChoice.
        EXPECT_EQ(view.choiceShown, c.shown);
        EXPECT_EQ(logic.outputChoice(), c.shown);
        logic.fileChosen("plan.dxf");
        EXPECT_EQ(view.text(Field::OutputName), c.proposed);
        // Starting stores nothing: only a user's choice does.
        if (c.stored) EXPECT_EQ(preferences.stored["OutputFormat"], *c.stored);
        else EXPECT_TRUE(preferences.stored.empty());
    }
    EXPECT_TRUE(messages.empty());
}

// outputChosen stores the choice's key and swaps the output name's last extension only when it is
// one a choice proposes, .xlsx or .csv in any case. So "部品表.XLSX" becomes "部品表.csv", while
// "plan.txt" and "plan.csv.bak" stay; CSV to CSV keeps ".csv", and an empty name stays empty.
TEST_F(WindowLogicTest, AChoiceIsStoredAndChangesOnlyTheExtensionItProposed) {
    struct Case {
        const char* name;
        OutputChoice before, after;
        const char* output;   // the output name as it stands
        const char* renamed;  // after the change
        const char* stored;   // the key kept
    };
    const Case cases[] = {
        {"proposed workbook to CSV", OutputChoice::Workbook, OutputChoice::CsvUtf8, "plan.dxf.xlsx", "plan.dxf.csv",
         "csv-utf-8"},
        {"proposed CSV to workbook", OutputChoice::CsvShiftJis, OutputChoice::Workbook, "plan.dxf.csv",
         "plan.dxf.xlsx", "xlsx"},
        {"a typed stem stays", OutputChoice::Workbook, OutputChoice::CsvUtf8Bom, "部品表.XLSX", "部品表.csv",
         "csv-utf-8-bom"},
        {"one CSV to another", OutputChoice::CsvUtf8Bom, OutputChoice::CsvShiftJis, "plan.dxf.csv", "plan.dxf.csv",
         "csv-cp932"},
        {"a typed extension stays", OutputChoice::Workbook, OutputChoice::CsvUtf8, "plan.txt", "plan.txt",
         "csv-utf-8"},
        {"another choice's extension stays", OutputChoice::Workbook, OutputChoice::CsvUtf8, "plan.csv.bak",
         "plan.csv.bak", "csv-utf-8"},
        {"no name yet", OutputChoice::Workbook, OutputChoice::CsvUtf8, "", "", "csv-utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // itemOf gives the key stored for the earlier choice, so start restores that choice before
        // the change.
        preferences.stored["OutputFormat"] = itemOf(c.before).key;
        WindowLogic logic(view, fileSystem, preferences);
        logic.start();
        view.setText(Field::OutputName, c.output);
        logic.outputChosen(c.after);
        EXPECT_EQ(view.text(Field::OutputName), c.renamed);
        // The keys stored are "xlsx", "csv-utf-8", "csv-utf-8-bom" and "csv-cp932".
        EXPECT_EQ(preferences.stored["OutputFormat"], c.stored);
        EXPECT_EQ(logic.outputChoice(), c.after);
    }
}

TEST_F(WindowLogicTest, OpenOpensTheSelectedResultElseTheLastOneElseSaysThereIsNone) {
    fileSystem.entries["/w"] = {{}, {"a.dxf", "a.dxf.xlsx", "other.csv"}};
    // The runner writes nothing; the result is found because the folder already lists
    // "a.dxf.xlsx".
    WindowLogic logic(view, fileSystem, preferences, [](const RunRequest&) { return std::string("ok\r\n"); });
    logic.start();
    logic.openFolder("/w");

    // Before any run there is no File2 selection and no last result, so kNothingToOpen is told and
    // nothing is opened.
    logic.openResult();
    EXPECT_EQ(messages, (std::vector<Message>{{captions::kNothingToOpen, captions::kNothingToOpenText}}));
    EXPECT_TRUE(opened.empty());

    // After a run: the result, selected in File2.
    logic.fileChosen("a.dxf");
    // With nothing stored the choice is the workbook, so the run's output is "a.dxf.xlsx", and it
    // is selected in File2 because the listing holds it.
    logic.run();
    EXPECT_EQ(view.selectedResult(), "a.dxf.xlsx");
    logic.openResult();
    // A selection in File2 wins.
    view.resultSelected = "other.csv";
    logic.openResult();
    // Without one (the folder opened anew), the last result.
    logic.openFolder("/w");
    EXPECT_EQ(view.selectedResult(), "");
    logic.openResult();
    // Each opened path is the file's name joined to the open folder.
    EXPECT_EQ(opened, (std::vector<std::string>{"/w/a.dxf.xlsx", "/w/other.csv", "/w/a.dxf.xlsx"}));

    // The system could not open it.
    messages.clear();
    // When the opener answers false, kCannotOpen is told with the path it tried.
    openSucceeds = false;
    logic.openResult();
    EXPECT_EQ(messages, (std::vector<Message>{{captions::kCannotOpen, "/w/a.dxf.xlsx"}}));

    // Without a hook the window's own opener is asked.
    setOpenerHook({});
    logic.openResult();
    EXPECT_EQ(view.systemOpened, std::vector<std::string>{"/w/a.dxf.xlsx"});
}

// runAll converts each drawing in the open folder, one request each, and keeps going after one
// fails.
TEST_F(WindowLogicTest, RunAllConvertsEveryDrawingGoingOnPastAFailure) {
    test::TempDir dir;
    const std::string good = test::drawing(test::textEntity("A1", "bolt", "0", "0"), test::groupObject({"A1"}));
    const std::string broken = "  0\nSECTION\nxx\nENTITIES\n";
    test::writeFile(dir.path("a.dxf"), good);
    test::writeFile(dir.path("b.DXF"), broken);
    test::writeFile(dir.path("c.dxf"), good);
    test::writeFile(dir.path("old.csv"), "kept\r\n");
    const std::string folder = dir.root().string();
    fileSystem.sep = static_cast<char>(std::filesystem::path::preferred_separator);
    fileSystem.current = folder;
    // "notes.txt" and "old.csv" are not drawings, so only the three .dxf files in any case are
    // converted.
    fileSystem.entries[folder].files = {"a.dxf", "b.DXF", "c.dxf", "notes.txt", "old.csv"};
    std::vector<RunRequest> requests;
    // The engine's conversion; the fake folder lists what it wrote, as the disk would.
    WindowLogic logic(view, fileSystem, preferences, [&](const RunRequest& request) {
        requests.push_back(request);
        std::string report = convertWithEngine(request);
        fileSystem.entries[folder].files.push_back(std::filesystem::path(request.outputPath).filename().string());
        return report;
    });
    logic.start();
    // A typed input name, to show that runAll leaves the input field alone.
    view.setText(Field::InputName, "typed.dxf");

    // The whole batch sets and paints the reading caption once, ends with one success caption and
    // writes one report, even with a failure inside it.
    logic.runAll();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(view.events, (std::vector<std::string>{"caption 読み込み中です・・・", "paint 読み込み中です・・・",
                                                      "caption ファイル操作", "report"}));
    // One line per drawing: 完了 with the output's full path, or 失敗 with the failure's title and
    // detail joined by a space, then a line of totals.
    EXPECT_EQ(view.report, "a.dxf : 完了 → " + dir.path("a.dxf.xlsx") + "\r\n" +
                               "b.DXF : 失敗 数値ではありません 3 行目: \"xx\"\r\n" +
                               "c.dxf : 完了 → " + dir.path("c.dxf.xlsx") + "\r\n" +
                               "処理終了 : 成功 2 件、失敗 1 件\r\n");
    ASSERT_EQ(requests.size(), 3u);
    // Nothing is stored, so each request asks for the workbook.
    for (const RunRequest& request : requests) EXPECT_EQ(request.output, OutputChoice::Workbook);
    EXPECT_TRUE(test::readFile(dir.path("a.dxf.xlsx")).starts_with("PK"));
    EXPECT_TRUE(test::readFile(dir.path("c.dxf.xlsx")).starts_with("PK"));
    EXPECT_FALSE(std::filesystem::exists(dir.path("b.DXF.xlsx")));
    // The drawings and the other files are as they were; the lists show the results.
    EXPECT_EQ(test::readFile(dir.path("b.DXF")), broken);
    EXPECT_EQ(test::readFile(dir.path("old.csv")), "kept\r\n");
    EXPECT_EQ(view.drawings, (std::vector<std::string>{"a.dxf", "b.DXF", "c.dxf"}));
    // The results keep the listing's order, old.csv first and then each new output, and the last
    // one written is selected.
    EXPECT_EQ(view.results, (std::vector<std::string>{"old.csv", "a.dxf.xlsx", "c.dxf.xlsx"}));
    EXPECT_EQ(view.selectedResult(), "c.dxf.xlsx");
    EXPECT_EQ(view.text(Field::InputName), "typed.dxf");

    // By the current choice, with the tolerance as typed.
    requests.clear();
    // The choice made before the batch applies to every drawing, and the tolerance is passed on as
    // typed, full-width digits included.
    logic.outputChosen(OutputChoice::CsvUtf8Bom);
    view.setText(Field::Tolerance, "１０");
    logic.runAll();
    ASSERT_EQ(requests.size(), 3u);
    // requests[1] is b.DXF: the output name keeps the drawing's name as it stands, case and all,
    // plus ".csv".
    EXPECT_EQ(requests[1].outputPath, dir.path("b.DXF.csv"));
    EXPECT_EQ(requests[1].tolerance, "１０");
    EXPECT_EQ(requests[1].output, OutputChoice::CsvUtf8Bom);
    // c.dxf is still converted after b.DXF fails.
    EXPECT_EQ(test::readFile(dir.path("c.dxf.csv")), "\xEF\xBB\xBF" "bolt\r\n");

    // A folder without drawings: told, and nothing changes.
    view.events.clear();
    // A folder whose only file is a result has no drawings: kNoDrawings is told with the folder,
    // and no caption, paint or report happens.
    fileSystem.entries["/empty"].files = {"old.csv"};
    logic.openFolder("/empty");
    logic.runAll();
    EXPECT_EQ(messages, (std::vector<Message>{{captions::kNoDrawings, "/empty"}}));
    EXPECT_TRUE(view.events.empty());
}

TEST_F(WindowLogicTest, ADrawingFromOutsideIsChosenAsIfPickedAndABadPathIsTold) {
    // Two volumes, so a drawing on /media/usb moves the chosen drive to index 1 by the
    // longest-root rule.
    fileSystem.volumeList = {{"/", "/"}, {"/media/usb", "/media/usb"}};
    fileSystem.current = "/home";
    fileSystem.entries["/media/usb/図面"] = {{}, {"部品表.dxf", "部品表.dxf.csv"}};
    fileSystem.entries["/home"] = {{}, {"here.dxf"}};
    struct Case {
        const char* name;
        const char* path;
        const char* folder; // nothing for a bad path
        const char* input;
        std::size_t drive;
    };
    // An absolute path may lie on another volume and a relative one is resolved against the
    // working folder /home. A folder's path, a missing file and an empty path are each told as
    // kNoSuchDrawing with the path as given.
    const Case cases[] = {
        {"absolute, on another volume", "/media/usb/図面/部品表.dxf", "/media/usb/図面", "部品表.dxf", 1},
        {"relative to the working folder", "here.dxf", "/home", "here.dxf", 0},
        {"a folder", "/media/usb/図面", nullptr, nullptr, 0},
        {"missing", "/media/usb/図面/none.dxf", nullptr, nullptr, 0},
        {"empty", "", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A fresh view and logic per case, so a bad path is checked against an untouched input
        // field.
        view = FakeView{};
        WindowLogic logic(view, fileSystem, preferences);
        logic.start();
        logic.chooseDrawing(c.path);
        if (c.folder == nullptr) {
            EXPECT_EQ(messages, (std::vector<Message>{{captions::kNoSuchDrawing, c.path}}));
            // A bad path leaves the working folder open and the input field empty.
            EXPECT_EQ(logic.folder(), "/home");
            EXPECT_EQ(view.text(Field::InputName), "");
            continue;
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(logic.folder(), c.folder);
        EXPECT_EQ(view.drive, c.drive);
        EXPECT_EQ(view.text(Field::InputName), c.input);
        // Nothing is stored in the preferences, so the proposal is the workbook's ".xlsx".
        EXPECT_EQ(view.text(Field::OutputName), std::string(c.input) + ".xlsx");
        // The drawing is selected in the list as if a user had picked it there.
        EXPECT_EQ(view.selected, c.input);
    }
}

// failureMessage turns a caught exception into a kUnexpected message: a std::exception gives its
// what() as the text, and a null exception_ptr gives an empty text.
TEST(WindowLogicMessages, AFailureLeavingAHandlerIsToldAsUnexpected) {
    const Message told = failureMessage(std::make_exception_ptr(std::logic_error("handler broke")));
    EXPECT_EQ(told, (Message{kUnexpected, "handler broke"}));
    EXPECT_EQ(failureMessage(nullptr), (Message{kUnexpected, ""}));
}

} // namespace
} // namespace dxf2csv
