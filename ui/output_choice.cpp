/*
 * Maps each OutputChoice to its cboFormat line, preference key, extension and run settings through
 * one fixed table. Lookups by choice go through indexOf, which scans the table. A key read back
 * from the preferences that no item has gives nothing rather than a choice.
 */
#include "output_choice.h"

#include "captions.h"
#include "reading/text_view.h"

#include <stdexcept>

namespace dxf2csv {
namespace {

// The table's order is cboFormat's line order. Every extension is lower case, which
// outputNameAfterChange relies on when it compares a lowered tail.
constexpr OutputChoiceItem kItems[] = {
    // A workbook holds texts as the drawing shows them, whatever the encoding: the default stays.
    {OutputChoice::Workbook, captions::kFormatWorkbook, "xlsx", ".xlsx", OutputFormat::Xlsx, CsvEncoding::Drawing},
    {OutputChoice::CsvUtf8Bom, captions::kFormatCsvUtf8Bom, "csv-utf-8-bom", ".csv", OutputFormat::Csv,
     CsvEncoding::Utf8Bom},
    {OutputChoice::CsvShiftJis, captions::kFormatCsvShiftJis, "csv-cp932", ".csv", OutputFormat::Csv,
     CsvEncoding::Cp932},
    {OutputChoice::CsvUtf8, captions::kFormatCsvUtf8, "csv-utf-8", ".csv", OutputFormat::Csv, CsvEncoding::Utf8},
};

} // namespace

std::span<const OutputChoiceItem> outputChoiceItems() { return kItems; }

const OutputChoiceItem& itemOf(OutputChoice choice) { return kItems[indexOf(choice)]; }

// A linear scan over the table. A choice with no entry throws std::logic_error, and itemOf
// inherits that.
std::size_t indexOf(OutputChoice choice) {
    for (std::size_t i = 0; i < std::size(kItems); ++i)
        if (kItems[i].choice == choice) return i;
    throw std::logic_error("cboFormat has no item for this choice");
}

std::optional<OutputChoice> outputChoiceKeyed(std::string_view key) {
    for (const OutputChoiceItem& item : kItems)
        if (key == item.key) return item.choice;
    return std::nullopt;
}

std::string outputNameFor(std::string_view drawingName, OutputChoice choice) {
    return std::string(drawingName) + itemOf(choice).extension;
}

std::string outputNameAfterChange(std::string_view outputName, OutputChoice before, OutputChoice after) {
    const std::string_view old = itemOf(before).extension;
    // The length check keeps substr in range. The tail is lowered before the comparison, so
    // "plan.dxf.XLSX" going from Workbook to CsvUtf8 becomes "plan.dxf.csv", while "plan.txt"
    // stays as typed.
    if (outputName.size() < old.size() || asciiLowerCase(outputName.substr(outputName.size() - old.size())) != old)
        return std::string(outputName);
    return std::string(outputName.substr(0, outputName.size() - old.size())) + itemOf(after).extension;
}

RunSettings runSettingsFor(OutputChoice choice, std::string tolerance) {
    RunSettings settings;
    settings.tolerance = std::move(tolerance);
    settings.format = itemOf(choice).format;
    settings.encoding = itemOf(choice).encoding;
    return settings;
}

} // namespace dxf2csv
