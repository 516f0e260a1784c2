#pragma once
// What the window does, apart from drawing and wiring its controls: the Qt window and the Win32
// window both hand every event to WindowLogic and show what it tells them through WindowView.

#include "file_system.h"
#include "message_hook.h"
#include "opener_hook.h"
#include "output_choice.h"
#include "preferences.h"
#include "window_view.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dxf2csv {

/// `directory` and `name` joined with `separator`, without doubling it when the directory ends
/// with a separator (a root: "/", "C:\"); '/' counts as one everywhere.
std::string joinPath(std::string_view directory, std::string_view name, char separator);

/// Whether File1 lists `name`: a drawing, "*.dxf" with letters in either case.
bool isDrawingName(std::string_view name);
/// Whether File2 lists `name`: a result, "*.csv" or "*.xlsx" with letters in either case.
bool isResultName(std::string_view name);

/// What a run was given: the paths as joinPath built them, the tolerance box's text and what
/// cboFormat chose.
struct RunRequest {
    std::string inputPath;
    std::string outputPath;
    std::string tolerance;
    OutputChoice output = kDefaultOutputChoice;
};

/// One conversion as the run button asks for it: returns the report (lines ending in CR LF);
/// throws RunFailure when the run fails, anything else on a fault of the program.
using Conversion = std::function<std::string(const RunRequest& request)>;

/// The engine's conversion with the window's settings: the one place the window calls the
/// engine.
std::string convertWithEngine(const RunRequest& request);

class WindowLogic {
public:
    /// The logic of the window `view` over `fileSystem`, remembering the output choice in
    /// `preferences`, converting with the engine. All three must outlive it.
    WindowLogic(WindowView& view, const FileSystem& fileSystem, Preferences& preferences);
    /// The same, converting with `conversion` instead.
    WindowLogic(WindowView& view, const FileSystem& fileSystem, Preferences& preferences, Conversion conversion);
    ~WindowLogic();
    WindowLogic(const WindowLogic&) = delete;
    WindowLogic& operator=(const WindowLogic&) = delete;

    /// Fills Drive1, choosing the volume that holds the working folder (the one with the
    /// longest root where volumes nest), opens that folder and chooses the remembered output
    /// (the default when none is remembered or the stored key names no choice: a preference
    /// lost, no data).
    void start();
    /// Dir1's folder: absolute and plain.
    const std::string& folder() const { return folder_; }
    /// Makes `path` Dir1's folder, as a user's navigation would: Dir1 lists its ancestors from
    /// the root down, each indented beneath the one before, with the folder itself selected,
    /// then its subfolders one step further in; File1 lists its drawings and File2 its
    /// results.
    void openFolder(const std::string& path);
    /// Drive1's line `index`, the volume whose root is `root`, was chosen: opens the root or,
    /// when the volume cannot be browsed, says so and chooses the line chosen before again.
    void driveChosen(std::size_t index, const std::string& root);
    /// A drawing was chosen in File1: its name becomes the input name and its result's name by
    /// the output choice the output name.
    void fileChosen(const std::string& name);
    /// A drawing named on the command line or dropped on the window: chosen as if picked in the
    /// lists, its folder opened (and its volume chosen in Drive1). A path that is no file is
    /// told and changes nothing.
    void chooseDrawing(const std::string& path);
    /// cboFormat chose `choice`: remembered, and the output name's extension follows when it
    /// is the one the previous choice proposed.
    void outputChosen(OutputChoice choice);
    OutputChoice outputChoice() const { return choice_; }
    /// Converts the drawing named in the input field, in Dir1's folder, to the output name
    /// there. The caption reads "読み込み中です・・・" (painted at once) while it runs. On
    /// success the caption becomes "ファイル操作", the report followed by the line "出力先 : "
    /// and the output's full path replaces txtDis, and the file lists are filled anew with the
    /// output selected where they list it; on any
    /// failure, an unexpected one too, the caption goes back to what it was, txtDis keeps its
    /// text and a message tells the failure. Never throws for a failed conversion.
    void run();
    /// 実行２: converts every drawing File1 lists, each to its proposed output name in the
    /// folder, going on past a failure; txtDis gets a line per drawing (" : 完了 → " and the
    /// result's full path, or " : 失敗 " and the failure) and a closing count, and the file
    /// lists are filled anew. A folder without drawings is told and changes nothing.
    void runAll();
    /// 開く: opens the result selected in File2, else the last result written, with the
    /// system's program for it. Nothing to open, or a file the system cannot open, is told.
    void openResult();
    /// Shows `message` through the message hook or the window's own message box.
    void tell(const Message& message);

private:
    /// Fills File1 and File2 with what the folder now holds.
    void fillFileLists();
    /// Chooses in Drive1 the volume that holds `folder`, when one does.
    void chooseVolumeOf(const std::string& folder);

    WindowView& view_;
    const FileSystem& fileSystem_;
    Preferences& preferences_;
    Conversion conversion_;
    std::string folder_;
    std::size_t driveIndex_ = 0;
    OutputChoice choice_ = kDefaultOutputChoice;
    std::string lastResult_; ///< the full path of the last result written; "" before any
};

} // namespace dxf2csv
