/*
 * Expands a drawing argument on Windows: when the part after the last separator holds * or ?, the
 * folder's matching files, never directories, are listed and sorted; any other argument comes back
 * alone and unchanged.
 */
#include "platform/wildcards.h"

#include "platform/wide_text_windows.h"

#include <windows.h>

#include <algorithm>

namespace dxf2csv::platform {

std::vector<std::string> filesNamedBy(const std::string& arg) {
    // The colon counts as a separator, so "C:*.dxf" keeps "C:" as its folder.
    const std::size_t cut = arg.find_last_of("\\/:");
    const std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
    // A wildcard in the folder part alone, as in "a*\b.dxf", is passed through as written.
    if (arg.find_first_of("*?", nameStart) == std::string::npos) return {arg};
    const std::string folder = arg.substr(0, nameStart);
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(widen(arg).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) found.push_back(folder + narrow(entry.cFileName));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    // In the order Explorer and dir list them: a.dxf before B.DXF.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const std::wstring wa = widen(a), wb = widen(b);
        // TRUE makes the ordinal comparison ignore letter case.
        return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()), TRUE) ==
               CSTR_LESS_THAN;
    });
    return found;
}

} // namespace dxf2csv::platform
