/*
 * Keeps the window's preferences as string values under one key in the current user's registry
 * hive. read asks RegGetValueW first for the size and then for the text, and write creates the key
 * when it is first used. Both fail quietly: read gives nothing, and write stores nothing.
 */
#include "window_preferences.h"

#include "platform/wide_text_windows.h"

#include <windows.h>

namespace dxf2csv {
namespace {

using platform::narrow;
using platform::widen;

/// Where Windows programs keep a user's settings.
constexpr wchar_t kKey[] = L"Software\\dxf2csv";

} // namespace

std::optional<std::string> WindowPreferences::read(std::string_view key) const {
    const std::wstring name = widen(key);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The extra character leaves room for a terminator in case the stored value lacks one. The
    // resize below then trims the text at its first null.
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(wcsnlen(value.c_str(), value.size()));
    return narrow(value);
}

void WindowPreferences::write(std::string_view key, const std::string& value) {
    HKEY settings = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &settings, nullptr) !=
        ERROR_SUCCESS)
        return;
    // A REG_SZ size counts the terminating null, hence size()+1 characters.
    const std::wstring wide = widen(value);
    RegSetValueExW(settings, widen(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(settings);
}

} // namespace dxf2csv
