#pragma once
// The main window as a native Win32 window: the same controls, captions, access keys, tab
// order and layout (in twips, at its screen's DPI) as the Qt Form1, resizable the same way. It
// creates and places its controls and hands every event to WindowLogic, which tells it what to
// show; a drawing dropped on it from Explorer is chosen.

#include "window_file_system.h"
#include "window_logic.h"
#include "window_preferences.h"
#include "window_view.h"

#include <windows.h>
#include <shellapi.h> // HDROP

#include <optional>
#include <string>
#include <vector>

namespace dxf2csv {

/// The controls' IDs; each control's name in the Qt window is in form1_win32.cpp's table.
enum ControlId : int {
    kDrive1 = 101, kDir1, kFile1, kLabel1, kTxtFileName, kCmdCul1, kCmdOpen, kCmdCul2, kCmdExit,
    kTxtDis, kLabel2, kTxtFileS, kLabel3, kTxtFileR, kFile2, kLabel4, kCboFormat,
};

class Form1 : private WindowView {
public:
    /// Creates the window (not yet shown) in the working directory. `dpi` overrides the screen's
    /// DPI, which turns the layout's twips into pixels and scales the system's font (a test lays
    /// the window out at 144 DPI on any screen). Throws std::runtime_error when Windows refuses
    /// to create it.
    explicit Form1(HINSTANCE instance, std::optional<int> dpi = std::nullopt);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    HWND handle() const { return window_; }
    HWND control(ControlId id) const { return GetDlgItem(window_, id); }
    /// Dir1's folder (no trailing separator except at a root).
    const std::string& directoryPath() const { return logic_.folder(); }
    /// Makes `path` Dir1's folder, as a user's navigation would; the file lists follow.
    void setDirectoryPath(const std::string& path) { logic_.openFolder(path); }
    /// Chooses the drawing at `path` as if picked in the lists (from the command line).
    void chooseDrawing(const std::string& path) { logic_.chooseDrawing(path); }
    /// The pixels of a length in twips at the window's DPI.
    int pixels(int twips) const;

    /// Runs the program's message loop with dialog-style keyboard handling (Tab, access keys).
    static int runMessageLoop(HWND window);

private:
    friend void registerForm1Class(HINSTANCE instance);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void buildControls();
    /// Places every control for the client area's size: the layout's place, txtDis taking the
    /// extra room, and no box lower than its font needs.
    void placeControls();
    /// The DPI Windows gives the window, or 0 where it cannot tell (before Windows 10, 1607).
    int windowDpi() const;
    /// The window's size for the layout's client area: the least it is made.
    SIZE leastSize() const;
    /// Gives every control the system's message font at the window's DPI.
    void makeFont();
    /// Lets `list` scroll sideways as far as its widest line, in the window's font.
    void fitWidth(HWND list) const;
    void onCommand(int id, int code);
    void onDropFiles(HDROP drop);
    void onDriveChanged();
    void onDirActivated();
    void onFileChosen();

    // WindowView
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    void paintNow() override;
    std::string text(Field field) const override;
    void setText(Field field, const std::string& text) override;
    void setReport(const std::string& report) override;
    void fillDrives(const std::vector<Volume>& volumes, std::size_t current) override;
    void chooseDrive(std::size_t index) override;
    void fillFolders(const std::vector<FolderLine>& lines, std::size_t current) override;
    void fillFiles(const std::vector<std::string>& drawings, const std::vector<std::string>& results) override;
    void selectFile(const std::string& name) override;
    std::string selectedResult() const override;
    void showOutputChoice(OutputChoice choice) override;
    bool openWithSystem(const std::string& path) override;
    void showMessageBox(const Message& message) override;

    HWND window_ = nullptr;
    HWND lastFocus_ = nullptr;
    HFONT font_ = nullptr;
    int textHeight_ = 0; ///< of a line in font_, in pixels
    int dpi_ = 96;       ///< of the screen the window is on
    int systemDpi_ = 96; ///< at which the system gives its fonts
    std::vector<std::string> dirPaths_;   ///< the folder of each line of Dir1
    std::vector<std::string> driveRoots_; ///< the root of each line of Drive1
    WindowFileSystem fileSystem_;
    WindowPreferences preferences_;
    WindowLogic logic_;
};

/// The program's icon, as its resources give it (cmake/windows-resources/version.rc.in).
inline constexpr int kProgramIconId = 1;

/// Registers Form1's window class, with the icon `instance` carries (Windows' generic one for a
/// program without); call once before the first Form1.
void registerForm1Class(HINSTANCE instance);

} // namespace dxf2csv
