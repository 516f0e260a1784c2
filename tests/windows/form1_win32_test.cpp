// The Win32 window in this process: pressed through the dialog manager as a person's keys press
// it (access keys, arrows), and read back control by control, which a test from outside the
// window cannot do: where the result went (in view after a long report), the file lists after
// a run, 開く through the opener hook, the output choice kept for the next window, long names
// that scroll, a drawing dropped from Explorer or named on the command line, and a layout that
// cuts no text at 96 and 144 DPI and keeps every control inside a window made larger or
// maximised. The output choice is put back in the registry as it was found.

#include "form1_layout.h"
#include "form1_win32.h"
#include "opener_hook.h"
#include "platform/wide_text_windows.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h> // DROPFILES

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dxf2csv {
namespace {

namespace fs = std::filesystem;
using platform::narrow;
using platform::widen;

std::string utf8(const fs::path& path) { return narrow(path.wstring()); }

/// The bytes of a file whose name need not fit the system's code page, and such a file written.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

/// The lines of a list box, and the one selected ("" for none).
struct ListLines {
    std::vector<std::string> lines;
    std::string selected;
};

ListLines linesOf(HWND list) {
    ListLines result;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
        line.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()))));
        result.lines.push_back(narrow(line));
    }
    const auto selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected >= 0) result.selected = result.lines[static_cast<std::size_t>(selected)];
    return result;
}

/// A control's rectangle in its window's client area.
RECT placeOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

/// How wide `text` is, and how high a line is, in `control`'s font.
SIZE extentIn(HWND control, const std::wstring& text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    size.cy = metrics.tmHeight;
    return size;
}

/// A caption as it is drawn: its access key's '&' is not.
std::wstring shownCaption(std::wstring caption) {
    caption.erase(std::remove(caption.begin(), caption.end(), L'&'), caption.end());
    return caption;
}

/// A drop of `path` from Explorer, as WM_DROPFILES carries it; the window frees it.
HDROP dropOf(const std::wstring& path) {
    const std::size_t chars = path.size() + 2; // the list ends with an empty name
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

/// Every control, by the name the layout gives it.
constexpr std::pair<ControlId, const char*> kControlNames[] = {
    {kDrive1, "Drive1"},   {kDir1, "Dir1"},         {kFile1, "File1"},     {kLabel1, "Label1"},
    {kTxtFileName, "txtFileName"}, {kCmdCul1, "cmdCul1"}, {kCmdOpen, "cmdOpen"}, {kCmdCul2, "cmdCul2"},
    {kCmdExit, "cmdExit"}, {kTxtDis, "txtDis"},     {kLabel2, "Label2"},   {kTxtFileS, "txtFileS"},
    {kLabel3, "Label3"},   {kTxtFileR, "txtFileR"}, {kFile2, "File2"},     {kLabel4, "Label4"},
    {kCboFormat, "cboFormat"},
};

constexpr wchar_t kPreferencesKey[] = L"Software\\dxf2csv";
constexpr wchar_t kOutputChoiceValue[] = L"OutputFormat";

class Form1Win32Test : public testing::Test {
protected:
    std::vector<std::string> messages; ///< "title: text"
    std::vector<std::string> opened;
    test::TempDir dir;
    fs::path folder; ///< 図面 in the temporary folder, with 部品表.dxf and old.csv
    std::optional<std::wstring> storedChoice;

    static void SetUpTestSuite() { registerForm1Class(GetModuleHandleW(nullptr)); }

    void SetUp() override {
        setMessageHook([this](const Message& message) { messages.push_back(message.title + ": " + message.text); });
        setOpenerHook([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        // The window starts with the default choice, the workbook; what a user chose comes back.
        wchar_t value[64] = {};
        DWORD bytes = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kPreferencesKey, kOutputChoiceValue, RRF_RT_REG_SZ, nullptr, value, &bytes) ==
            ERROR_SUCCESS)
            storedChoice = value;
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPreferencesKey, kOutputChoiceValue);
        folder = dir.root() / L"図面";
        fs::create_directory(folder);
        fs::copy_file(fs::path(TEST_DATA_DIR) / "two_tables.dxf", folder / L"部品表.dxf");
        writeBytes(folder / "old.csv", "old\r\n");
        writeBytes(folder / "notes.txt", "");
    }

    void TearDown() override {
        setMessageHook({});
        setOpenerHook({});
        if (storedChoice) {
            RegSetKeyValueW(HKEY_CURRENT_USER, kPreferencesKey, kOutputChoiceValue, REG_SZ, storedChoice->c_str(),
                            static_cast<DWORD>((storedChoice->size() + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kPreferencesKey, kOutputChoiceValue);
        }
    }

    /// Handles what is queued as the program's message loop does: keys through the dialog
    /// manager first.
    static void settle(Form1& form) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageW(form.handle(), &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    /// Where a key goes: the focused control, or the window when none of its controls has the
    /// focus.
    static HWND keyTarget(Form1& form) {
        const HWND focus = GetFocus();
        return focus != nullptr && IsChild(form.handle(), focus) ? focus : form.handle();
    }

    /// Alt and `letter`, as the focused control receives them once the key is translated.
    static void pressAlt(Form1& form, wchar_t letter) {
        constexpr LPARAM kAltDown = LPARAM{1} << 29;
        PostMessageW(keyTarget(form), WM_SYSCHAR, letter, kAltDown | 1);
        settle(form);
    }

    static void pressKey(Form1& form, WORD key) {
        PostMessageW(keyTarget(form), WM_KEYDOWN, key, 1);
        PostMessageW(keyTarget(form), WM_KEYUP, key, LPARAM{1} | (LPARAM{3} << 30));
        settle(form);
    }
};

TEST_F(Form1Win32Test, ARunSaysWhereTheResultWentAndListsItAndOpenOpensIt) {
    Form1 form(GetModuleHandleW(nullptr));
    ShowWindow(form.handle(), SW_SHOW);
    SetFocus(form.control(kDrive1));
    // Named on the command line (or dropped on the program's icon): chosen as if picked.
    form.chooseDrawing(utf8(folder / L"部品表.dxf"));
    EXPECT_EQ(form.directoryPath(), utf8(folder));
    EXPECT_EQ(narrow(textOf(form.control(kTxtFileName))), "部品表.dxf");
    EXPECT_EQ(narrow(textOf(form.control(kTxtFileS))), "部品表.dxf.xlsx");
    // The drawings in the upper list, the results in the lower one.
    EXPECT_EQ(linesOf(form.control(kFile1)).lines, std::vector<std::string>{"部品表.dxf"});
    EXPECT_EQ(linesOf(form.control(kFile2)).lines, std::vector<std::string>{"old.csv"});

    pressAlt(form, L'a');
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string result = utf8(folder / L"部品表.dxf.xlsx");
    EXPECT_TRUE(readBytes(folder / L"部品表.dxf.xlsx").starts_with("PK"));
    const std::string report = narrow(textOf(form.control(kTxtDis)));
    EXPECT_TRUE(report.starts_with("認識した要素数 : ")) << report;
    EXPECT_TRUE(report.ends_with("\r\n処理終了\r\n出力先 : " + result + "\r\n")) << report;
    EXPECT_EQ(narrow(textOf(form.handle())), "ファイル操作");
    const ListLines results = linesOf(form.control(kFile2));
    EXPECT_EQ(results.lines, (std::vector<std::string>{"old.csv", "部品表.dxf.xlsx"}));
    EXPECT_EQ(results.selected, "部品表.dxf.xlsx");
    EXPECT_EQ(linesOf(form.control(kFile1)).lines, std::vector<std::string>{"部品表.dxf"});

    // 開く opens the result; another one picked in the lower list, that one.
    pressAlt(form, L'o');
    SetFocus(form.control(kFile2));
    pressKey(form, VK_HOME);
    pressAlt(form, L'o');
    EXPECT_EQ(opened, (std::vector<std::string>{result, utf8(folder / "old.csv")}));

    // Alt+F and Down: the CSV with a byte-order mark, named so; 実行２ converts every drawing.
    pressAlt(form, L'f');
    pressKey(form, VK_DOWN);
    EXPECT_EQ(narrow(textOf(form.control(kTxtFileS))), "部品表.dxf.csv");
    pressAlt(form, L'b');
    EXPECT_EQ(narrow(textOf(form.control(kTxtDis))),
              "部品表.dxf : 完了 → " + utf8(folder / L"部品表.dxf.csv") + "\r\n処理終了 : 成功 1 件、失敗 0 件\r\n");
    EXPECT_EQ(readBytes(folder / L"部品表.dxf.csv").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(linesOf(form.control(kFile2)).selected, "部品表.dxf.csv");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Regression: a report longer than the box showed its first lines, and where the result went,
// its last line, only once scrolled to.
TEST_F(Form1Win32Test, TheEndOfALongReportIsInView) {
    std::string groups;
    for (int i = 0; i < 20; ++i) groups += test::groupObject({"A1", "A2"});
    writeBytes(folder / L"many.dxf",
               test::drawing(test::textEntity("A1", "bolt", "0", "0") + test::textEntity("A2", "nut", "5", "40"), groups));
    Form1 form(GetModuleHandleW(nullptr));
    ShowWindow(form.handle(), SW_SHOW);
    SetFocus(form.control(kDrive1));
    form.chooseDrawing(utf8(folder / L"many.dxf"));
    pressAlt(form, L'a');
    ASSERT_TRUE(messages.empty()) << messages.front();
    const HWND box = form.control(kTxtDis);
    const auto lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    const auto writtenTo = lines - 2; // the last line is the empty one after the last line end
    wchar_t text[64] = {};
    text[0] = static_cast<wchar_t>(std::size(text) - 1);
    SendMessageW(box, EM_GETLINE, static_cast<WPARAM>(writtenTo), reinterpret_cast<LPARAM>(text));
    EXPECT_TRUE(narrow(text).starts_with("出力先 : ")) << narrow(text);
    RECT shown{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    const LRESULT first = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LONG visible = (shown.bottom - shown.top) / extentIn(box, L"入").cy;
    EXPECT_GT(first, 0); // longer than the box
    EXPECT_GE(writtenTo, first);
    EXPECT_LT(writtenTo, first + visible);
}

TEST_F(Form1Win32Test, TheOutputChoiceIsKeptInTheRegistryForTheNextWindow) {
    const auto chosenLine = [](Form1& form) { return SendMessageW(form.control(kCboFormat), CB_GETCURSEL, 0, 0); };
    {
        Form1 form(GetModuleHandleW(nullptr));
        ShowWindow(form.handle(), SW_SHOW);
        SetFocus(form.control(kDrive1));
        EXPECT_EQ(chosenLine(form), 0); // nothing kept: the workbook
        pressAlt(form, L'f');
        pressKey(form, VK_DOWN);
        pressKey(form, VK_DOWN);
        EXPECT_EQ(chosenLine(form), 2);
    }
    wchar_t value[64] = {};
    DWORD bytes = sizeof value;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kPreferencesKey, kOutputChoiceValue, RRF_RT_REG_SZ, nullptr, value, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(value), L"csv-cp932");
    Form1 next(GetModuleHandleW(nullptr));
    EXPECT_EQ(chosenLine(next), 2);
}

TEST_F(Form1Win32Test, ANameWiderThanItsListScrollsSidewaysInsteadOfBeingCut) {
    const std::wstring longName = L"第二工場 組立ライン 治具 改訂履歴つき 2024年度 最終版";
    fs::create_directory(folder / longName);
    fs::copy_file(folder / L"部品表.dxf", folder / (longName + L".dxf"));
    Form1 form(GetModuleHandleW(nullptr));
    form.setDirectoryPath(utf8(folder));
    for (const ControlId id : {kDir1, kFile1}) {
        SCOPED_TRACE(id);
        const HWND list = form.control(id);
        LONG widest = 0;
        for (const std::string& line : linesOf(list).lines) widest = std::max(widest, extentIn(list, widen(line)).cx);
        RECT inside{};
        GetClientRect(list, &inside);
        EXPECT_GT(widest, inside.right); // the name is wider than the list...
        EXPECT_GE(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), widest); // ...which scrolls that far
    }
}

TEST_F(Form1Win32Test, ADrawingDroppedFromExplorerIsChosenAndAFolderIsTold) {
    Form1 form(GetModuleHandleW(nullptr));
    SendMessageW(form.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf((folder / L"部品表.dxf").wstring())), 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(form.directoryPath(), utf8(folder));
    EXPECT_EQ(narrow(textOf(form.control(kTxtFileName))), "部品表.dxf");
    EXPECT_EQ(narrow(textOf(form.control(kTxtFileS))), "部品表.dxf.xlsx");
    EXPECT_EQ(linesOf(form.control(kFile1)).selected, "部品表.dxf");

    SendMessageW(form.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(dir.root().wstring())), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"図面ファイルが見つかりません: " + utf8(dir.root())});
    EXPECT_EQ(form.directoryPath(), utf8(folder));
}

TEST_F(Form1Win32Test, TheLayoutCutsNoTextAt96And144Dpi) {
    std::optional<LONG> lineAt96;
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Form1 form(GetModuleHandleW(nullptr), dpi);
        const auto px = [dpi](int twips) { return MulDiv(twips, dpi, layout::kTwipsPerInch); };
        RECT client{};
        GetClientRect(form.handle(), &client);
        EXPECT_EQ(client.right, px(layout::kClientWidth));
        EXPECT_EQ(client.bottom, px(layout::kClientHeight));
        const int edges = 2 * GetSystemMetrics(SM_CYEDGE);
        std::vector<std::pair<std::string, RECT>> placed;
        for (const auto& [id, name] : kControlNames) {
            SCOPED_TRACE(name);
            const HWND control = form.control(id);
            const layout::Place& place = layout::placeOf(name);
            const RECT at = placeOf(control);
            const int height = at.bottom - at.top;
            EXPECT_EQ(at.left, px(place.left));
            EXPECT_EQ(at.top, px(place.top));
            EXPECT_EQ(at.right - at.left, px(place.width));
            wchar_t className[32] = {};
            GetClassNameW(control, className, 32);
            std::wstring kind = className;
            std::transform(kind.begin(), kind.end(), kind.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
            const SIZE caption = extentIn(control, shownCaption(textOf(control)));
            if (kind == L"combobox") {
                // The closed box shows a whole line ("z:" was once cut to half its height).
                EXPECT_GE(height, caption.cy + edges);
                LONG widest = 0;
                const auto items = SendMessageW(control, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < items; ++i) {
                    std::wstring item(
                        static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
                    item.resize(static_cast<std::size_t>(
                        SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()))));
                    widest = std::max(widest, extentIn(control, item).cx);
                }
                EXPECT_LE(widest + GetSystemMetrics(SM_CXVSCROLL), at.right - at.left);
            } else {
                EXPECT_GE(height, px(place.height));
            }
            if (kind == L"static") {
                EXPECT_LE(caption.cx, at.right - at.left);
                EXPECT_GE(height, caption.cy);
            } else if (kind == L"button") {
                EXPECT_LE(caption.cx + 2 * edges, at.right - at.left);
                EXPECT_GE(height, caption.cy + edges);
            } else if (kind == L"edit") {
                EXPECT_GE(height, caption.cy + edges);
            }
            placed.emplace_back(name, at);
        }
        // Inside the window, and apart (Label3 has always reached 15 twips into txtFileR).
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const RECT& a = placed[i].second;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
                << placed[i].first;
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (placed[i].first == "Label3" && placed[j].first == "txtFileR") continue;
                RECT both{};
                EXPECT_FALSE(IntersectRect(&both, &a, &placed[j].second))
                    << placed[i].first << " overlaps " << placed[j].first;
            }
        }
        // The font is the system's at the window's scale.
        const LONG line = extentIn(form.control(kLabel1), L"入").cy;
        if (!lineAt96) lineAt96 = line;
        else EXPECT_GE(2 * line, 3 * *lineAt96 - 2) << "a line is " << line << " pixels at 144 DPI, " << *lineAt96 << " at 96";
    }
}

TEST_F(Form1Win32Test, AWindowMadeLargerOrMaximisedGivesTheRoomToTheReport) {
    Form1 form(GetModuleHandleW(nullptr), 96);
    ShowWindow(form.handle(), SW_SHOW);
    settle(form);
    std::vector<RECT> before;
    for (const auto& [id, name] : kControlNames) before.push_back(placeOf(form.control(id)));
    RECT window{};
    GetWindowRect(form.handle(), &window);
    const SIZE least{window.right - window.left, window.bottom - window.top};
    // Each control where the layout puts it in a client area `extra` larger than the layout's.
    const auto placedFor = [&](SIZE extra) {
        for (std::size_t i = 0; i < std::size(kControlNames); ++i) {
            const auto& [id, name] = kControlNames[i];
            SCOPED_TRACE(name);
            RECT expected = before[i];
            if (id == kTxtDis) {
                expected.right += extra.cx;
                expected.bottom += extra.cy;
            } else if (id == kLabel4 || id == kCboFormat) {
                OffsetRect(&expected, 0, extra.cy);
            }
            const RECT at = placeOf(form.control(id));
            EXPECT_TRUE(EqualRect(&at, &expected)) << at.left << "," << at.top << " " << at.right - at.left << "x"
                                                   << at.bottom - at.top;
        }
    };

    SetWindowPos(form.handle(), nullptr, 0, 0, least.cx + 300, least.cy + 200, SWP_NOMOVE | SWP_NOZORDER);
    settle(form);
    placedFor({300, 200});
    // It is made no smaller than the layout.
    SetWindowPos(form.handle(), nullptr, 0, 0, least.cx - 100, least.cy - 100, SWP_NOMOVE | SWP_NOZORDER);
    settle(form);
    GetWindowRect(form.handle(), &window);
    EXPECT_EQ(window.right - window.left, least.cx);
    EXPECT_EQ(window.bottom - window.top, least.cy);
    placedFor({0, 0});

    ShowWindow(form.handle(), SW_MAXIMIZE);
    settle(form);
    EXPECT_TRUE(IsZoomed(form.handle()));
    RECT client{};
    GetClientRect(form.handle(), &client);
    const SIZE extra{client.right - MulDiv(layout::kClientWidth, 96, layout::kTwipsPerInch),
                     client.bottom - MulDiv(layout::kClientHeight, 96, layout::kTwipsPerInch)};
    EXPECT_GT(extra.cx + extra.cy, 0);
    placedFor(extra);
}

} // namespace
} // namespace dxf2csv
