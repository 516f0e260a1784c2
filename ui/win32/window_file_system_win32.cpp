/*
 * Answers WindowFileSystem's questions through the Windows wide-character file API. Each path
 * arrives as narrow text, is widened for the call and is narrowed back for the caller. fullPath is
 * the shared normaliser, so the folders returned by plainFolder, parentOf and locateFile are
 * absolute, use backslashes and have no trailing separator except at a root such as "C:\".
 * Listings come from entries, which drops "." and ".." and sorts names by code point, ignoring
 * case. Volumes are the drive letters that GetLogicalDrives reports, each paired with a lower-case
 * label.
 */
#include "window_file_system.h"

#include "platform/wide_text_windows.h"

#include <windows.h>

#include <algorithm>

namespace dxf2csv {
namespace {

using platform::narrow;
using platform::widen;

/// "C:\": the longest root, and the length at or below which a path is one.
constexpr std::size_t kDriveRootLength = 3;
// There is one bit per letter, A to Z, in GetLogicalDrives' mask.
constexpr int kDriveLetters = 26;

/// `path` made absolute and plain: backslashes, no "." or "..", no trailing separator but a
/// root's.
std::wstring fullPath(const std::wstring& path) {
    // GetFullPathNameW returns the length copied, without the terminator, when the buffer is big
    // enough, and the size needed, with the terminator, when it is not. A result at or above the
    // buffer's size therefore means grow the buffer to that size and ask once more.
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // This cuts off the terminator and the unused room, and a failed call (length 0) leaves an
    // empty path. The loop that follows keeps a root whole: "C:\Work\" becomes "C:\Work", but
    // "C:\" keeps its three characters.
    full.resize(length);
    while (full.size() > kDriveRootLength && full.back() == L'\\') full.pop_back();
    return full;
}

/// The root of `path` ("C:\"), or the path itself when it has no drive letter.
std::wstring rootOf(const std::wstring& path) {
    // A path without a drive letter, such as a UNC path, is returned whole.
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
    return path;
}

/// The names in `folder` that are folders (or files), sorted as Explorer sorts them.
std::vector<std::string> entries(const std::string& folder, bool folders) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const std::wstring wide = widen(folder);
    // A root like "C:\" already ends in a backslash, so only "*" is added, while "C:\Work" gets
    // "\*".
    const std::wstring pattern = wide + (!wide.empty() && wide.back() == L'\\' ? L"*" : L"\\*");
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    // A folder that cannot be searched, whether missing or refused, lists as empty instead of
    // failing.
    if (search == INVALID_HANDLE_VALUE) return {};
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // Comparing the directory bit with `folders` keeps only directories for subfolders and
        // only non-directories for files.
        if (((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Passing TRUE makes the comparison ignore case, so "b.dxf" sorts between "A.dxf" and "C.dxf".
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    });
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const std::wstring& name : names) result.push_back(narrow(name));
    return result;
}

} // namespace

// Bit n of the mask is the letter 'A'+n. For example, bit 2 set yields root "C:\" with label "c:".
std::vector<Volume> WindowFileSystem::volumes() const {
    std::vector<Volume> volumes;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < kDriveLetters; ++letter) {
        if ((drives & (1u << letter)) == 0) continue;
        // "c:" as the classic drive list shows it.
        volumes.push_back({{static_cast<char>('A' + letter), ':', '\\'}, {static_cast<char>('a' + letter), ':'}});
    }
    return volumes;
}

std::string WindowFileSystem::currentFolder() const {
    std::wstring current(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    // Like GetFullPathNameW, this call returns the needed size, with the terminator, when the
    // buffer is short, hence the single retry.
    if (length >= current.size()) {
        current.resize(length);
        length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    }
    current.resize(length);
    return narrow(current);
}

std::string WindowFileSystem::plainFolder(const std::string& path) const { return narrow(fullPath(widen(path))); }

std::optional<std::string> WindowFileSystem::parentOf(const std::string& folder) const {
    const std::wstring path = widen(folder);
    const std::size_t cut = path.find_last_of(L'\\');
    // A root (three characters or fewer) or a path without a backslash has no parent. Otherwise
    // the cut keeps the trailing backslash, so "C:\Work" yields "C:\" and not the drive-relative
    // "C:".
    if (path.size() <= kDriveRootLength || cut == std::wstring::npos) return std::nullopt;
    return narrow(fullPath(path.substr(0, cut + 1)));
}

std::string WindowFileSystem::nameOf(const std::string& folder) const {
    const std::wstring path = widen(folder);
    // A root is named by its whole path ("C:\"), and any other folder by the text after its last
    // backslash. A path with no backslash gives npos+1, which wraps to 0, so the whole path is the
    // name.
    return path.size() <= kDriveRootLength ? folder : narrow(path.substr(path.find_last_of(L'\\') + 1));
}

char WindowFileSystem::separator() const { return '\\'; }

std::vector<std::string> WindowFileSystem::subfolders(const std::string& folder) const { return entries(folder, true); }

std::vector<std::string> WindowFileSystem::files(const std::string& folder) const { return entries(folder, false); }

bool WindowFileSystem::isReady(const std::string& root) const {
    // A drive with no medium in it gives INVALID_FILE_ATTRIBUTES and so reads as not ready.
    const DWORD attributes = GetFileAttributesW(widen(root).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WindowFileSystem::liesIn(const std::string& folder, const std::string& root) const {
    const std::wstring volume = widen(root);
    const std::wstring folderRoot = rootOf(widen(folder));
    // The roots are compared ignoring case, so "c:\work" lies in "C:\".
    return CompareStringOrdinal(volume.c_str(), static_cast<int>(volume.size()), folderRoot.c_str(),
                                static_cast<int>(folderRoot.size()), TRUE) == CSTR_EQUAL;
}

std::optional<FilePlace> WindowFileSystem::locateFile(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    // Normalising first resolves a relative or dotted path against the working directory. A
    // missing path or a folder gives nothing. The folder part keeps its backslash before fullPath,
    // so a file at the top of a drive gets "C:\" as its folder.
    const std::wstring full = fullPath(widen(path));
    const DWORD attributes = GetFileAttributesW(full.c_str());
    const std::size_t cut = full.find_last_of(L'\\');
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || cut == std::wstring::npos)
        return std::nullopt;
    return FilePlace{narrow(fullPath(full.substr(0, cut + 1))), narrow(full.substr(cut + 1))};
}

} // namespace dxf2csv
