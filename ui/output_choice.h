#pragma once
// What the window writes, as cboFormat offers it: a workbook or a CSV in one of three
// encodings. The choice decides the run's settings and the extension of the proposed output
// name, and is remembered between sessions under its key.

#include "run/run_settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dxf2csv {

enum class OutputChoice {
    Workbook,   ///< an Excel workbook: Excel keeps 1-2 and 007 as they are
    CsvUtf8Bom, ///< a CSV Excel opens as UTF-8 by a double click
    CsvShiftJis, ///< a CSV in CP932, what Japanese Excel reads without a mark
    CsvUtf8,    ///< a plain UTF-8 CSV, for other programs
};

/// The choice a window starts with when none is remembered: Japanese Excel opens it by a double
/// click with the text codes decoded and without taking part numbers for dates.
inline constexpr OutputChoice kDefaultOutputChoice = OutputChoice::Workbook;

/// One item of cboFormat.
struct OutputChoiceItem {
    OutputChoice choice;
    const char* caption;   ///< as cboFormat shows it
    const char* key;       ///< as the preferences store it
    const char* extension; ///< appended to the drawing's name for the proposed output name
    OutputFormat format;
    CsvEncoding encoding;
};

/// cboFormat's items, in its order; the index of an item is its line in the box.
std::span<const OutputChoiceItem> outputChoiceItems();
/// The item of `choice`.
const OutputChoiceItem& itemOf(OutputChoice choice);
/// The index of `choice`'s line in cboFormat.
std::size_t indexOf(OutputChoice choice);
/// The choice stored under `key`, or nothing for a key no item has.
std::optional<OutputChoice> outputChoiceKeyed(std::string_view key);

/// The output name proposed for a chosen drawing: "plan.dxf" gives "plan.dxf.xlsx" or
/// "plan.dxf.csv".
std::string outputNameFor(std::string_view drawingName, OutputChoice choice);

/// `outputName` after the choice changed from `before` to `after`: when it ends with the
/// extension `before` proposes (letters in either case), that extension becomes `after`'s and
/// the stem stays as typed; any other name stays as it is.
std::string outputNameAfterChange(std::string_view outputName, OutputChoice before, OutputChoice after);

/// The settings of a run that writes `choice` with the row tolerance `tolerance` as typed.
RunSettings runSettingsFor(OutputChoice choice, std::string tolerance);

} // namespace dxf2csv
