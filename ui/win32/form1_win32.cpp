#include "form1_win32.h"

#include "captions.h"
#include "form1_layout.h"
#include "platform/wide_text_windows.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace dxf2csv {
namespace {

using platform::narrow;
using platform::widen;

constexpr wchar_t kClassName[] = L"Form1";
/// How far Drive1's list drops down, in twips.
constexpr int kDropDownHeight = 2400;

/// One control: its class, name, caption and styles; its place is the shared layout's. The
/// table's order is the creation order, which is the tab order; each label comes just before
/// its text box, so that its access key moves the focus there.
struct ControlTemplate {
    ControlId id;
    const wchar_t* windowClass;
    const char* name;
    const char* caption;
    DWORD style;
    DWORD exStyle;
};

// A name wider than its list scrolls sideways rather than being cut (see fitWidth).
constexpr DWORD kList = WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS;
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;

const ControlTemplate kControls[] = {
    {kDrive1, L"COMBOBOX", "Drive1", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0},
    {kDir1, L"LISTBOX", "Dir1", "", kList, WS_EX_CLIENTEDGE},
    {kFile1, L"LISTBOX", "File1", "", kList, WS_EX_CLIENTEDGE},
    {kLabel1, L"STATIC", "Label1", captions::kLabel1, SS_LEFT, 0},
    {kTxtFileName, L"EDIT", "txtFileName", "", kEdit, WS_EX_CLIENTEDGE},
    {kCmdCul1, L"BUTTON", "cmdCul1", captions::kCul1, kButton, 0},
    {kCmdOpen, L"BUTTON", "cmdOpen", captions::kOpen, kButton, 0},
    {kCmdCul2, L"BUTTON", "cmdCul2", captions::kCul2, kButton, 0},
    {kCmdExit, L"BUTTON", "cmdExit", captions::kExit, kButton, 0},
    {kTxtDis, L"EDIT", "txtDis", "", WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
     WS_EX_CLIENTEDGE},
    {kLabel2, L"STATIC", "Label2", captions::kLabel2, SS_LEFT, 0},
    {kTxtFileS, L"EDIT", "txtFileS", "", kEdit, WS_EX_CLIENTEDGE},
    {kLabel3, L"STATIC", "Label3", captions::kLabel3, SS_LEFT, 0},
    {kTxtFileR, L"EDIT", "txtFileR", captions::kDefaultTolerance, kEdit, WS_EX_CLIENTEDGE},
    {kFile2, L"LISTBOX", "File2", "", kList, WS_EX_CLIENTEDGE},
    {kLabel4, L"STATIC", "Label4", captions::kLabel4, SS_LEFT, 0},
    {kCboFormat, L"COMBOBOX", "cboFormat", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0},
};

/// The window's style: a frame a user can drag and a maximise box; the window paints around
/// its controls, never over them, so that a resize does not flicker.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

bool isCombo(ControlId id) { return id == kDrive1 || id == kCboFormat; }

/// `function` of user32 by its name, or nothing on a Windows too old to have it.
template <class Function>
Function user32Function(const char* name) {
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

ControlId controlOf(Field field) {
    for (const ControlTemplate& made : kControls)
        if (made.name == controlName(field)) return made.id;
    throw std::logic_error("Form1 has no field " + std::string(controlName(field)));
}

} // namespace

void registerForm1Class(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Form1::windowProc;
    windowClass.hInstance = instance;
    // The caption and the task bar show the icon Explorer shows for the program.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

Form1::Form1(HINSTANCE instance, std::optional<int> dpi) : logic_(*this, fileSystem_, preferences_) {
    const HDC screen = GetDC(nullptr);
    systemDpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    dpi_ = dpi.value_or(systemDpi_);
    ReleaseDC(nullptr, screen);
    // The client area starts as the layout's, in pixels; it is made no smaller.
    const SIZE least = leastSize();
    window_ = CreateWindowExW(kExStyle, kClassName, widen(captions::kStart).c_str(), kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, least.cx, least.cy, nullptr, nullptr, instance, this);
    if (window_ == nullptr) throw std::runtime_error(platform::systemMessage(GetLastError()));
    // Made on a screen of another scale than the system's: at that screen's DPI (Windows 10,
    // version 1607 on, tells it).
    if (const int actual = dpi ? 0 : windowDpi(); actual > 0 && actual != dpi_) {
        dpi_ = actual;
        makeFont();
        const SIZE size = leastSize();
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        placeControls();
    }
    logic_.start();
}

int Form1::windowDpi() const {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = user32Function<DpiForWindow>("GetDpiForWindow");
    return dpiForWindow != nullptr && window_ != nullptr ? static_cast<int>(dpiForWindow(window_)) : 0;
}

SIZE Form1::leastSize() const {
    RECT frame{0, 0, pixels(layout::kClientWidth), pixels(layout::kClientHeight)};
    // The frame at the DPI Windows draws it (10, version 1607 on, tells it): the window's, which
    // is the controls' unless a test chose theirs; before the window is made, the system's.
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    const int frameDpi = windowDpi() > 0 ? windowDpi() : systemDpi_;
    if (adjustForDpi != nullptr) adjustForDpi(&frame, kStyle, FALSE, kExStyle, static_cast<UINT>(frameDpi));
    else AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void Form1::makeFont() {
    // The system's message font, given at the system's DPI, at the window's.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi_, systemDpi_);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC screen = GetDC(window_);
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW text{};
    GetTextMetricsW(screen, &text);
    SelectObject(screen, previous);
    ReleaseDC(window_, screen);
    textHeight_ = text.tmHeight + text.tmExternalLeading;
    for (const ControlTemplate& made : kControls)
        SendMessageW(control(made.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font_ != nullptr) DeleteObject(font_);
    font_ = font;
    for (const ControlId id : {kDir1, kFile1, kFile2}) fitWidth(control(id));
}

Form1::~Form1() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (font_ != nullptr) DeleteObject(font_);
}

int Form1::pixels(int twips) const { return MulDiv(twips, dpi_, layout::kTwipsPerInch); }

LRESULT CALLBACK Form1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->handle(message, wParam, lParam);
    } catch (...) {
        // A failure inside a handler is told and the window goes on, as in the Qt window.
        self->logic_.tell(failureMessage(std::current_exception()));
    }
    return 0;
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        buildControls();
        DragAcceptFiles(window_, TRUE);
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) placeControls();
        return 0;
    case WM_GETMINMAXINFO: {
        const SIZE least = leastSize();
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {least.cx, least.cy};
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a screen of another scale: the controls, their font and the window at its
        // DPI, the window where Windows suggests.
        dpi_ = HIWORD(wParam);
        makeFont();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        placeControls();
        return 0;
    }
    case WM_DROPFILES:
        onDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NEXTDLGCTL: {
        // What a dialog box does when a label's access key is pressed: IsDialogMessage asks
        // for the label, then for the next control in tab order.
        HWND next = nullptr;
        if (LOWORD(lParam) != 0) {
            next = reinterpret_cast<HWND>(wParam);
        } else {
            next = GetNextDlgTabItem(window_, GetFocus(), wParam != 0);
        }
        if (next == nullptr) return 0;
        SetFocus(next);
        if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) SendMessageW(next, EM_SETSEL, 0, -1);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it, as in a dialog box.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
        } else {
            SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : control(kDrive1));
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void Form1::buildControls() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    for (const ControlTemplate& made : kControls) {
        (void)layout::placeOf(made.name); // a name the layout lacks fails here, before any use
        const HWND control = CreateWindowExW(made.exStyle, made.windowClass, widen(made.caption).c_str(),
                                             WS_CHILD | WS_VISIBLE | made.style, 0, 0, 0, 0, window_,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(made.id)), instance, nullptr);
        if (control == nullptr) throw std::runtime_error(std::string("cannot create ") + made.name);
    }
    makeFont();
    for (const OutputChoiceItem& item : outputChoiceItems())
        SendMessageW(control(kCboFormat), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item.caption).c_str()));
    SendMessageW(control(kTxtDis), EM_SETLIMITTEXT, 0, 0); // no 32K limit on the report
    placeControls();
}

void Form1::placeControls() {
    RECT client{};
    GetClientRect(window_, &client);
    const int extraWidth = client.right - pixels(layout::kClientWidth);
    const int extraHeight = client.bottom - pixels(layout::kClientHeight);
    const int edges = 2 * GetSystemMetrics(SM_CYEDGE);
    for (const ControlTemplate& made : kControls) {
        const layout::Rect at = layout::pixelRect(layout::placeOf(made.name), [this](int twips) { return pixels(twips); },
                                                  extraWidth, extraHeight);
        const HWND control = this->control(made.id);
        int height = at.height;
        if (isCombo(made.id)) {
            // The closed box is as high as the layout says, or as its font needs where that
            // is more (a large font would cut "c:" in half); the window holds the drop-down.
            const int field = std::max(at.height - edges - 2, textHeight_);
            SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
            height = pixels(kDropDownHeight);
        } else if (const std::wstring_view kind = made.windowClass;
                   kind == L"LISTBOX" || (kind == L"EDIT" && (made.style & ES_MULTILINE) != 0)) {
            // scrolls: any height shows its text
        } else if (kind == L"STATIC") {
            height = std::max(height, textHeight_);
        } else {
            height = std::max(height, textHeight_ + edges + 4); // an edit box's or a button's frame
        }
        MoveWindow(control, at.left, at.top, at.width, height, TRUE);
    }
    // All of it anew: a label moved into ground the window had still to paint stayed blank.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form1::onDropFiles(HDROP drop) {
    // The first file dropped is chosen; a folder or anything else is told as no drawing.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), length + 1));
    DragFinish(drop);
    if (!path.empty()) logic_.chooseDrawing(narrow(path));
}

void Form1::onCommand(int id, int code) {
    switch (id) {
    case kDrive1:
        if (code == CBN_SELCHANGE) onDriveChanged();
        break;
    case kDir1:
        if (code == LBN_DBLCLK) onDirActivated();
        break;
    case kFile1:
        if (code == LBN_SELCHANGE) onFileChosen();
        break;
    case kCmdCul1:
        if (code == BN_CLICKED) logic_.run();
        break;
    case kCmdCul2:
        if (code == BN_CLICKED) logic_.runAll();
        break;
    case kCmdOpen:
        if (code == BN_CLICKED) logic_.openResult();
        break;
    case kCboFormat:
        if (code == CBN_SELCHANGE) {
            const auto index = SendMessageW(control(kCboFormat), CB_GETCURSEL, 0, 0);
            const auto items = outputChoiceItems();
            if (index >= 0 && static_cast<std::size_t>(index) < items.size())
                logic_.outputChosen(items[static_cast<std::size_t>(index)].choice);
        }
        break;
    case kCmdExit:
        if (code == BN_CLICKED) DestroyWindow(window_);
        break;
    case IDOK: // Enter, as IsDialogMessage reports it: opens the folder chosen in Dir1
        if (GetFocus() == control(kDir1)) onDirActivated();
        break;
    default:
        break;
    }
}

void Form1::onDriveChanged() {
    const auto index = static_cast<int>(SendMessageW(control(kDrive1), CB_GETCURSEL, 0, 0));
    if (index < 0 || static_cast<std::size_t>(index) >= driveRoots_.size()) return;
    logic_.driveChosen(static_cast<std::size_t>(index), driveRoots_[static_cast<std::size_t>(index)]);
}

void Form1::onDirActivated() {
    const auto index = static_cast<int>(SendMessageW(control(kDir1), LB_GETCURSEL, 0, 0));
    if (index < 0 || static_cast<std::size_t>(index) >= dirPaths_.size()) return;
    logic_.openFolder(dirPaths_[static_cast<std::size_t>(index)]);
}

void Form1::onFileChosen() {
    const HWND list = control(kFile1);
    const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return;
    std::wstring name(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1, L'\0');
    name.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()))));
    logic_.fileChosen(narrow(name));
}

std::string Form1::caption() const { return narrow(textOf(window_)); }

void Form1::setCaption(const std::string& caption) { SetWindowTextW(window_, widen(caption).c_str()); }

void Form1::paintNow() { RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW); }

std::string Form1::text(Field field) const { return narrow(textOf(control(controlOf(field)))); }

void Form1::setText(Field field, const std::string& text) { SetWindowTextW(control(controlOf(field)), widen(text).c_str()); }

void Form1::setReport(const std::string& report) {
    const HWND box = control(kTxtDis);
    SetWindowTextW(box, widen(report).c_str());
    // A report longer than the box would hide where the result went below its last line.
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(box));
    SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void Form1::fillDrives(const std::vector<Volume>& volumes, std::size_t current) {
    const HWND combo = control(kDrive1);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    driveRoots_.clear();
    for (const Volume& volume : volumes) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(volume.shown).c_str()));
        driveRoots_.push_back(volume.root);
    }
    chooseDrive(current);
}

void Form1::fitWidth(HWND list) const {
    // A list box scrolls sideways only as far as it is told: as far as its widest line.
    const HDC screen = GetDC(list);
    const HGDIOBJ previous = SelectObject(screen, font_);
    LONG widest = 0;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1);
        const auto length = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        if (length > 0 && GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(length), &size))
            widest = std::max(widest, size.cx);
    }
    SelectObject(screen, previous);
    ReleaseDC(list, screen);
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + textHeight_ / 2), 0);
}

void Form1::chooseDrive(std::size_t index) { SendMessageW(control(kDrive1), CB_SETCURSEL, index, 0); }

void Form1::fillFolders(const std::vector<FolderLine>& lines, std::size_t current) {
    const HWND list = control(kDir1);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    dirPaths_.clear();
    for (const FolderLine& line : lines) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(line.text).c_str()));
        dirPaths_.push_back(line.path);
    }
    SendMessageW(list, LB_SETCURSEL, current, 0);
    fitWidth(list);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void Form1::fillFiles(const std::vector<std::string>& drawings, const std::vector<std::string>& results) {
    for (const auto& [id, names] : {std::pair{kFile1, &drawings}, std::pair{kFile2, &results}}) {
        const HWND list = control(id);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : *names) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(name).c_str()));
        fitWidth(list);
    }
}

void Form1::selectFile(const std::string& name) {
    // A selection set by a message sends no notification: the input name stays as it is.
    for (const ControlId id : {kFile1, kFile2}) {
        const HWND list = control(id);
        const LRESULT at = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(widen(name).c_str()));
        if (at != LB_ERR) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

std::string Form1::selectedResult() const {
    const HWND list = control(kFile2);
    const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return {};
    std::wstring name(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1, L'\0');
    name.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()))));
    return narrow(name);
}

void Form1::showOutputChoice(OutputChoice choice) {
    // A selection set by a message sends no notification.
    SendMessageW(control(kCboFormat), CB_SETCURSEL, indexOf(choice), 0);
}

bool Form1::openWithSystem(const std::string& path) {
    // ShellExecute's result is above 32 on success (a pseudo-handle, kept for 16-bit Windows).
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, L"open", widen(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void Form1::showMessageBox(const Message& message) {
    MessageBoxW(window_, widen(message.text).c_str(), widen(message.title).c_str(), MB_OK | MB_ICONERROR);
}

int Form1::runMessageLoop(HWND window) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Shift+Tab, arrows and access keys as in a dialog box.
        if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace dxf2csv
