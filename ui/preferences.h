#pragma once
// Where the window keeps what a user chose between sessions: QSettings on Linux, the registry
// (HKEY_CURRENT_USER\Software\dxf2csv) on Windows, a map in the tests.

#include <optional>
#include <string>
#include <string_view>

namespace dxf2csv {

/// The key under which the output choice is kept.
inline constexpr std::string_view kOutputChoiceKey = "OutputFormat";

class Preferences {
public:
    virtual ~Preferences() = default;
    /// The text stored under `key`, or nothing when none is (or it cannot be read).
    virtual std::optional<std::string> read(std::string_view key) const = 0;
    /// Stores `value` under `key`; a store that fails loses only the preference.
    virtual void write(std::string_view key, const std::string& value) = 0;
};

} // namespace dxf2csv
