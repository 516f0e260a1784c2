/*
 * Each read and write opens a fresh QSettings object for the same store, so no settings object is
 * kept between calls.
 */
#include "window_preferences.h"

#include <QSettings>
#include <QString>

namespace dxf2csv {
namespace {

// Passes the size explicitly because a string_view need not end in a null.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

/// Where Linux desktops keep an application's settings (~/.config/dxf2csv/dxf2csv.conf).
QSettings settings() { return QSettings("dxf2csv", "dxf2csv"); }

} // namespace

std::optional<std::string> WindowPreferences::read(std::string_view key) const {
    const QVariant value = settings().value(qt(key));
    // A key never written is reported as nullopt, not as "".
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void WindowPreferences::write(std::string_view key, const std::string& value) {
    settings().setValue(qt(key), QString::fromStdString(value));
}

} // namespace dxf2csv
