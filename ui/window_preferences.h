#pragma once
// The preferences as the window of this build keeps them: through QSettings (organisation and
// application "dxf2csv", window_preferences_qt.cpp) or in the registry under
// HKEY_CURRENT_USER\Software\dxf2csv (win32/window_preferences_win32.cpp).

#include "preferences.h"

namespace dxf2csv {

class WindowPreferences final : public Preferences {
public:
    std::optional<std::string> read(std::string_view key) const override;
    void write(std::string_view key, const std::string& value) override;
};

} // namespace dxf2csv
