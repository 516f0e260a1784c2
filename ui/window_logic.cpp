/*
 * Decides what the window shows and does. It reaches the screen only through WindowView, the disk
 * only through FileSystem, and stored settings only through Preferences, and the conversion itself
 * can be injected. start comes first: it fills the drive list, picks the volume holding the
 * working folder, restores the output choice and opens that folder. Opening a folder rebuilds
 * Dir1's lines and both file lists, which run and runAll refresh after writing results. The
 * members folder_, choice_, driveIndex_ and lastResult_ carry state between these calls.
 */
#include "window_logic.h"

#include "captions.h"
#include "reading/text_view.h"
#include "run/conversion_run.h"

#include <exception>
#include <optional>
#include <utility>

namespace dxf2csv {
namespace {

/// How far each level of Dir1 is indented beneath the one before.
constexpr std::size_t kIndentPerLevel = 2;

// Each level adds two spaces, so depth 2 puts four spaces before the name.
std::string indented(std::size_t depth, const std::string& text) {
    return std::string(depth * kIndentPerLevel, ' ') + text;
}

bool endsWithLowered(std::string_view name, std::string_view extension) {
    // The name must be longer than the extension, so ".dxf" alone does not match. Only the tail is
    // lowered, so "PLAN.DXF" matches ".dxf".
    return name.size() > extension.size() && asciiLowerCase(name.substr(name.size() - extension.size())) == extension;
}

/// The line of 実行２'s report that tells `failure`: its kind, then its line and detail (the
/// drawing is named at the start of the line already).
std::string failureLine(std::exception_ptr failure) {
    const Message message = failureMessage(std::move(failure));
    // The message's first line, up to the newline, is dropped because the report line already
    // names the drawing. The title leads and the rest follows it.
    const std::size_t pathEnd = message.text.find('\n');
    const std::string rest = pathEnd == std::string::npos ? message.text : message.text.substr(pathEnd + 1);
    return rest.empty() ? message.title : message.title + " " + rest;
}

} // namespace

std::string joinPath(std::string_view directory, std::string_view name, char separator) {
    std::string path(directory);
    // The separator is added unless the folder already ends in it or in '/'. So "C:\" and "a.dxf"
    // give "C:\a.dxf", and an empty folder gives "\a.dxf".
    if (path.empty() || (path.back() != separator && path.back() != '/')) path += separator;
    path += name;
    return path;
}

bool isDrawingName(std::string_view name) { return endsWithLowered(name, ".dxf"); }

bool isResultName(std::string_view name) { return endsWithLowered(name, ".csv") || endsWithLowered(name, ".xlsx"); }

std::string convertWithEngine(const RunRequest& request) {
    return convertFile(request.inputPath, request.outputPath, runSettingsFor(request.output, request.tolerance)).text();
}

WindowLogic::WindowLogic(WindowView& view, const FileSystem& fileSystem, Preferences& preferences)
    : WindowLogic(view, fileSystem, preferences, convertWithEngine) {}

WindowLogic::WindowLogic(WindowView& view, const FileSystem& fileSystem, Preferences& preferences,
                         Conversion conversion)
    : view_(view), fileSystem_(fileSystem), preferences_(preferences), conversion_(std::move(conversion)) {}

WindowLogic::~WindowLogic() = default;

void WindowLogic::start() {
    const std::string current = fileSystem_.currentFolder();
    // Drive 0 is chosen first, and chooseVolumeOf then moves the choice to the volume holding the
    // working folder if it finds one.
    view_.fillDrives(fileSystem_.volumes(), 0);
    driveIndex_ = 0;
    chooseVolumeOf(current);
    // A stored key that names no choice (written by another version, or edited) is a
    // preference lost: the default serves, and the next choice is stored over it.
    const std::optional<std::string> stored = preferences_.read(kOutputChoiceKey);
    choice_ = stored ? outputChoiceKeyed(*stored).value_or(kDefaultOutputChoice) : kDefaultOutputChoice;
    view_.showOutputChoice(choice_);
    openFolder(current);
}

void WindowLogic::chooseVolumeOf(const std::string& folder) {
    const std::vector<Volume> volumes = fileSystem_.volumes();
    std::optional<std::size_t> chosen;
    // The longest matching root wins, and a tie keeps the earlier volume. So a folder under the
    // home folder picks the home entry over "/".
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        if (!fileSystem_.liesIn(folder, volumes[i].root)) continue;
        if (!chosen || volumes[i].root.size() > volumes[*chosen].root.size()) chosen = i;
    }
    // When no volume holds the folder, the drive list keeps its present choice.
    if (!chosen) return;
    driveIndex_ = *chosen;
    view_.chooseDrive(driveIndex_);
}

void WindowLogic::openFolder(const std::string& path) {
    folder_ = fileSystem_.plainFolder(path);
    // The chain is built from folder_ upward and ends up running from the root down, e.g. "C:\",
    // "C:\Work", "C:\Work\Plans".
    std::vector<std::string> chain{folder_};
    // A parent is shorter than its child; stopping otherwise keeps a strange path from looping.
    for (auto parent = fileSystem_.parentOf(folder_); parent && parent->size() < chain.front().size();
         parent = fileSystem_.parentOf(*parent))
        chain.insert(chain.begin(), *parent);

    std::vector<FolderLine> lines;
    std::size_t depth = 0;
    // Ancestors are indented one level more each, and subfolders one level deeper than folder_.
    // The current line, chain.size()-1, is folder_'s own line.
    for (const std::string& ancestor : chain) lines.push_back({indented(depth++, fileSystem_.nameOf(ancestor)), ancestor});
    for (const std::string& sub : fileSystem_.subfolders(folder_))
        lines.push_back({indented(depth, sub), joinPath(folder_, sub, fileSystem_.separator())});
    view_.fillFolders(lines, chain.size() - 1);
    fillFileLists();
}

void WindowLogic::fillFileLists() {
    std::vector<std::string> drawings;
    std::vector<std::string> results;
    // Names that are neither drawings nor results appear in neither list.
    for (std::string& name : fileSystem_.files(folder_)) {
        if (isDrawingName(name)) drawings.push_back(std::move(name));
        else if (isResultName(name)) results.push_back(std::move(name));
    }
    view_.fillFiles(drawings, results);
}

void WindowLogic::driveChosen(std::size_t index, const std::string& root) {
    // A drive that is not ready is refused, and the list is put back on the previous drive so that
    // driveIndex_ stays with the open folder's volume.
    if (!fileSystem_.isReady(root)) {
        tell(driveNotReady(root));
        view_.chooseDrive(driveIndex_);
        return;
    }
    driveIndex_ = index;
    openFolder(root);
}

void WindowLogic::fileChosen(const std::string& name) {
    view_.setText(Field::InputName, name);
    view_.setText(Field::OutputName, outputNameFor(name, choice_));
}

void WindowLogic::chooseDrawing(const std::string& path) {
    const std::optional<FilePlace> place = fileSystem_.locateFile(path);
    // The drive and the folder move to the drawing's place before it is chosen, so the file lists
    // hold it when selectFile runs.
    if (!place) {
        tell({captions::kNoSuchDrawing, path});
        return;
    }
    chooseVolumeOf(place->folder);
    openFolder(place->folder);
    fileChosen(place->name);
    view_.selectFile(place->name);
}

void WindowLogic::outputChosen(OutputChoice choice) {
    // The output name is rewritten from the old choice to the new one before choice_ changes, and
    // the new choice is stored at once.
    view_.setText(Field::OutputName, outputNameAfterChange(view_.text(Field::OutputName), choice_, choice));
    choice_ = choice;
    preferences_.write(kOutputChoiceKey, itemOf(choice).key);
}

void WindowLogic::run() {
    const char separator = fileSystem_.separator();
    const RunRequest request{joinPath(folder_, view_.text(Field::InputName), separator),
                             joinPath(folder_, view_.text(Field::OutputName), separator),
                             view_.text(Field::Tolerance), choice_};
    // The caption shows reading during the conversion, and paintNow shows it straight away because
    // the conversion holds the thread. On failure the old caption returns and the report is left
    // untouched.
    const std::string before = view_.caption();
    view_.setCaption(captions::kReading);
    view_.paintNow();
    std::string report;
    try {
        report = conversion_(request);
    } catch (...) {
        view_.setCaption(before);
        tell(failureMessage(std::current_exception()));
        return;
    }
    view_.setCaption(captions::kDone);
    // Where the result went, in full, and the folder's files as they now are, the result's too.
    view_.setReport(report + captions::kWrittenTo + request.outputPath + "\r\n");
    lastResult_ = request.outputPath;
    fillFileLists();
    const std::string output = view_.text(Field::OutputName);
    // An output name that contains a separator points outside folder_, so there is no line in
    // these lists to select.
    if (output.find(fileSystem_.separator()) == std::string::npos) view_.selectFile(output);
}

void WindowLogic::runAll() {
    std::vector<std::string> drawings = fileSystem_.files(folder_);
    // Only drawings are converted, and result files in the folder are skipped.
    std::erase_if(drawings, [](const std::string& name) { return !isDrawingName(name); });
    if (drawings.empty()) {
        tell({captions::kNoDrawings, folder_});
        return;
    }
    const char separator = fileSystem_.separator();
    const std::string tolerance = view_.text(Field::Tolerance);
    view_.setCaption(captions::kReading);
    view_.paintNow();
    std::string report;
    std::size_t done = 0;
    std::string lastName;
    for (const std::string& drawing : drawings) {
        // The result's name adds an extension to the drawing's, so it never names the drawing
        // (and the engine refuses an output that is its input all the same).
        const std::string name = outputNameFor(drawing, choice_);
        const RunRequest request{joinPath(folder_, drawing, separator), joinPath(folder_, name, separator), tolerance,
                                 choice_};
        // A failing drawing adds its line to the report and the loop goes on, so one bad file does
        // not stop the rest.
        try {
            conversion_(request);
        } catch (...) {
            report += drawing + captions::kAllFailed + failureLine(std::current_exception()) + "\r\n";
            continue;
        }
        report += drawing + captions::kAllDone + request.outputPath + "\r\n";
        lastResult_ = request.outputPath;
        lastName = name;
        ++done;
    }
    // With 5 drawings and 2 failures, for example, the summary reports 3 done and 2 failed.
    report += captions::kAllSummary + std::to_string(done) + captions::kAllSummaryFailed +
              std::to_string(drawings.size() - done) + captions::kAllSummaryEnd + "\r\n";
    view_.setCaption(captions::kDone);
    view_.setReport(report);
    fillFileLists();
    // lastName stays empty when every drawing failed, and the selection is then left as the
    // refresh made it.
    if (!lastName.empty()) view_.selectFile(lastName);
}

void WindowLogic::openResult() {
    std::string path;
    // A result selected in the list wins over the last one written, and with neither of them the
    // user is told there is nothing to open.
    if (const std::string selected = view_.selectedResult(); !selected.empty())
        path = joinPath(folder_, selected, fileSystem_.separator());
    else if (!lastResult_.empty())
        path = lastResult_;
    if (path.empty()) {
        tell({captions::kNothingToOpen, captions::kNothingToOpenText});
        return;
    }
    if (!openDocument(path, [this](const std::string& file) { return view_.openWithSystem(file); }))
        tell({captions::kCannotOpen, path});
}

void WindowLogic::tell(const Message& message) {
    // Messages are shown by passing the view's message box to showMessage.
    showMessage(message, [this](const Message& shown) { view_.showMessageBox(shown); });
}

} // namespace dxf2csv
