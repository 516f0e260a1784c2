#pragma once
// How 開く hands a file to the system's program for it: through the hook when one is set, so
// that tests see the path and no test launches a program; else through the window's own
// opener (QDesktopServices, ShellExecuteW).

#include <functional>
#include <string>

namespace dxf2csv {

/// Opens the file at `path` with the system's program for it; false when it could not.
using Opener = std::function<bool(const std::string& path)>;

void setOpenerHook(Opener hook);

/// Opens `path` through the hook or, when none is set, through `system`; false when it could
/// not.
bool openDocument(const std::string& path, const Opener& system);

} // namespace dxf2csv
