#include "run/conversion_run.h"

#include "messages/bilingual_text.h"
#include "messages/run_failure.h"
#include "output/csv_tables.h"
#include "output/csv_writer.h"
#include "output/workbook_tables.h"
#include "output/run_context.h"
#include "platform/same_file.h"
#include "platform/utf8.h"
#include "reading/dxf_names.h"
#include "reading/group_codes.h"
#include "reading/number_reading.h"
#include "reading/quiet_pairs.h"
#include "reading/text_view.h"
#include "ruled/sheet_reader.h"
#include "ruled/table.h"
#include "ruled/table_writer.h"
#include "run/pair_scanner.h"
#include "run/tolerance.h"
#include "text/text_decoder.h"

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace dxf2csv {
namespace {

constexpr std::string_view kBinaryDxfSentinel = "AutoCAD Binary DXF";
constexpr std::size_t kMemoryBlock = 64 * 1024;

/// The first `number` lines of `bytes` (fewer when it has fewer), without their line ends.
std::vector<std::string_view> firstLines(std::string_view bytes, std::size_t number) {
    std::vector<std::string_view> lines;
    while (lines.size() < number && !bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return lines;
}

/// Skips a UTF-8 byte-order mark; refuses before anything is written a binary DXF and a file
/// that is no ASCII DXF drawing at all: an empty one, or one whose first pair is neither
/// (0, SECTION) nor a comment (999), as every DXF writer begins (a picture, a document, a
/// text file given by mistake).
void checkStart(LineReader& lines, const std::string& name) {
    if (lines.peek(kBinaryDxfSentinel.size()) == kBinaryDxfSentinel)
        throw RunFailure(FailureKind::BinaryDxf, name, 0, Detail::SaveAsAscii);
    if (lines.peek(kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) lines.skip(kUtf8ByteOrderMark.size());
    // A DXF line is short; a first pair longer than this is none.
    constexpr std::size_t kFirstPairBytes = 4096;
    const std::vector<std::string_view> first = firstLines(lines.peek(kFirstPairBytes), 2);
    if (first.empty()) throw RunFailure(FailureKind::NotAsciiDxf, name, 0, Detail::EmptyFile);
    const Floored16 code = readGroupCode(first[0]);
    const std::string_view value = first.size() > 1 ? trimBlanks(first[1]) : std::string_view();
    const bool opens = code.status == NumberStatus::Ok &&
                       ((code.value == kCodeEntity && value == names::kSection) || code.value == kCodeComment);
    if (!opens) throw RunFailure(FailureKind::NotAsciiDxf, name, 1, Detail::FirstLine, {quoteText(first[0])});
}

/// How a scan's tables are written and told.
enum class Outcome { Grouped, Ruled, NoGroups };

/// The closing lines every report ends with.
void closeReport(RunReport& report, std::int64_t total) {
    report.appendLine(std::string(report_text::kTotalCount) + std::to_string(total));
    report.appendLine(report_text::kFinished);
}

/// A drawing opened for one reading: its source, and its lines past the drawing's start.
struct Reading {
    std::unique_ptr<ByteSource> source;
    std::unique_ptr<LineReader> lines;
};

/// Starts reading `source` in blocks of `block` bytes, past the drawing's start (checkStart).
Reading startReading(std::unique_ptr<ByteSource> source, std::size_t block, const std::string& name) {
    Reading reading;
    reading.source = std::move(source);
    reading.lines = std::make_unique<LineReader>(*reading.source, block, name, LineReader::kLongestLine, quietPairSkipper());
    checkStart(*reading.lines, name);
    return reading;
}

/// Opens the drawing anew for another reading; empty when it cannot be read again.
using Reopen = std::function<Reading()>;

/// Reads the drawing a second time for the other drawn geometry of the runs of entities whose
/// geometry lies where a candidate cell of `model` or `paper` may hold it (a drawing that draws
/// none near its cells is not read again). `first` is what the first reading gave.
/// Throws RunFailure: InputCannotBeRead when the drawing is not the one read the first time.
void readDrawnAgain(const ruled::Sheets& first, std::int64_t firstLines, ruled::SheetReader& reader,
                    const Reopen& reopen, ruled::TableFinder& model, ruled::TableFinder& paper,
                    const RunContext& context) {
    std::vector<ruled::EntityRun> chosen;
    for (const ruled::EntityRun& run : first.runs)
        if ((run.inModel && model.drawn().mayHoldAnyIn(run.model)) || (run.inPaper && paper.drawn().mayHoldAnyIn(run.paper)))
            chosen.push_back(run);
    if (chosen.empty()) return;
    Reading again = reopen();
    reader.readAgain(ruled::RunChoice(std::move(chosen)), model.drawn(), paper.drawn());
    PairScanner scanner(*again.lines, ScanPlan{.groups = false, .rules = true, .again = true}, 0, context, &reader);
    scanner.run();
    // Another program may have saved over the drawing in between.
    if (scanner.takeSheets().entities != first.entities || again.lines->linesRead() != firstLines)
        throw RunFailure(FailureKind::InputCannotBeRead, context.file, 0, Detail::FileChanged, {});
}

/// Writes the ruled tables of `sheets` and builds the report of a run that found its tables by
/// their rules, anew (what a scan for groups said of the drawing is dropped). Sheets that kept
/// only the bounds of their other drawn geometry have it read again through `reader`.
void writeRuled(ruled::Sheets sheets, std::int64_t lines, ruled::SheetReader& reader, const Reopen& reopen,
                const RunContext& context) {
    RunReport& report = context.report;
    report = RunReport();
    report.appendLine(std::string(report_text::kRecognized) +
                      std::to_string(sheets.model.texts.size() + sheets.paper.texts.size()));
    for (const std::string& name : sheets.missingBlocks)
        report.appendLine(fillIn(report_text::kMissingBlock, {name}));
    ruled::TableFinder model(sheets.model);
    ruled::TableFinder paper(sheets.paper);
    model.drawn().addAll({sheets.model.drawn.begin(), sheets.model.drawn.end()});
    paper.drawn().addAll({sheets.paper.drawn.begin(), sheets.paper.drawn.end()});
    if (!sheets.runs.empty()) readDrawnAgain(sheets, lines, reader, reopen, model, paper, context);
    std::vector<ruled::Table> tables = model.tables();
    std::vector<ruled::Table> onPaper = paper.tables();
    tables.insert(tables.end(), std::make_move_iterator(onPaper.begin()), std::make_move_iterator(onPaper.end()));
    const int texts = ruled::writeRuledTables(tables, context);
    report.appendLine(report_text::kFoundByRules);
    closeReport(report, texts);
}

/// One scan of the drawing after the output's preamble, writing its tables and closing the
/// report: a report of grouped tables exactly as they always gave it, one of ruled tables
/// saying so. `plan.rules` without `plan.groups` gives the ruled tables; `plan.groups` alone
/// the grouped ones; both (the automatic choice in one scan) the grouped ones when a GROUP
/// held a TEXT, else the ruled ones. Groups without the text limit and without rules (the
/// first scan of the automatic choice) give NoGroups for a drawing without a GROUP of TEXTs,
/// having written nothing. `reopen`, when the drawing can be read again, lets the drawn
/// geometry that is neither rule nor text be read again rather than kept.
Outcome scan(LineReader& lines, const ScanPlan& plan, std::int16_t rowTolerance, const RunContext& context,
             const Reopen& reopen) {
    std::optional<ruled::SheetReader> sheets;
    if (plan.rules)
        sheets.emplace(context.decoder, context.file, reopen ? ruled::DrawnKeeping::Bounds : ruled::DrawnKeeping::Places);
    PairScanner scanner(lines, plan, rowTolerance, context, sheets ? &*sheets : nullptr);
    scanner.run();
    const GroupedTables& grouped = scanner.grouped();
    if (plan.groups && (!plan.rules || grouped.groupsWritten > 0)) {
        if (!plan.limitedTexts && grouped.groupsWritten == 0) return Outcome::NoGroups;
        closeReport(context.report, grouped.totalCount);
        return Outcome::Grouped;
    }
    writeRuled(scanner.takeSheets(), lines.linesRead(), *sheets, reopen, context);
    return Outcome::Ruled;
}

/// The run over the drawing first opened as `first`; `reopen`, when the drawing can be read
/// again, opens it anew (the automatic choice then reads a drawing without grouped tables a
/// second time, for its drawn geometry).
RunReport convert(Reading first, const Reopen& reopen, OutputSink& output, const RunSettings& settings,
                  std::int16_t tolerance, const std::string& name, const std::string& outputName) {
    RunReport report;
    TextDecoder decoder;
    CellEncoder cells(settings.encoding, decoder, name);
    std::unique_ptr<TableOutput> tables;
    if (settings.format == OutputFormat::Xlsx) tables = std::make_unique<WorkbookTables>(output, decoder, outputName);
    else tables = std::make_unique<CsvTables>(output, cells);
    const RunContext context{name, decoder, *tables, report};
    LineReader& lines = *first.lines;
    // A drawing that can be read again is a file (or bytes in memory): a large one's ENTITIES
    // section is read in two parts side by side.
    const ScanPlan rulesAlone{.groups = false, .rules = true, .split = static_cast<bool>(reopen)};
    switch (settings.tables) {
    case TableSource::Grouped: scan(lines, ScanPlan{true, true, false}, tolerance, context, reopen); break;
    case TableSource::Ruled: scan(lines, rulesAlone, tolerance, context, reopen); break;
    case TableSource::Auto:
        if (!reopen) {
            scan(lines, ScanPlan{true, false, true}, tolerance, context, reopen);
            break;
        }
        // Grouped tables at full speed first, most of the drawing passed over unseen; only a
        // drawing without them is read again, for its drawn geometry.
        if (scan(lines, ScanPlan{true, false, false}, tolerance, context, reopen) == Outcome::NoGroups) {
            Reading second = reopen();
            decoder = TextDecoder();
            scan(*second.lines, rulesAlone, tolerance, context, reopen);
        }
        break;
    }
    tables->finish();
    return report;
}

} // namespace

RunReport convertLines(LineReader& lines, OutputSink& output, std::int16_t rowTolerance, CsvEncoding encoding,
                       const std::string& name) {
    RunReport report;
    TextDecoder decoder;
    CellEncoder cells(encoding, decoder, name);
    CsvTables tables(output, cells);
    const RunContext context{name, decoder, tables, report};
    scan(lines, ScanPlan{true, true, false}, rowTolerance, context, nullptr);
    tables.finish();
    return report;
}

RunReport convertDrawing(ByteSource& input, OutputSink& output, const RunSettings& settings, const std::string& name) {
    const std::int16_t tolerance = readTolerance(settings.tolerance, name);
    // Sources in memory are mostly small; a smaller block is quicker to set up. A source is
    // read once.
    Reading reading{nullptr, std::make_unique<LineReader>(input, kMemoryBlock, name, LineReader::kLongestLine,
                                                          quietPairSkipper())};
    checkStart(*reading.lines, name);
    return convert(std::move(reading), nullptr, output, settings, tolerance, name, "-");
}

RunReport convertDrawing(const DrawingOpener& open, OutputSink& output, const RunSettings& settings,
                         const std::string& name) {
    const std::int16_t tolerance = readTolerance(settings.tolerance, name);
    auto reopen = [&] { return startReading(open(), kMemoryBlock, name); };
    return convert(reopen(), reopen, output, settings, tolerance, name, "-");
}

RunReport convertFile(const std::string& inputPath, const std::string& outputPath, const RunSettings& settings) {
    const std::int16_t tolerance = readTolerance(settings.tolerance, inputPath);
    auto open = [&] {
        return startReading(std::make_unique<FileSource>(inputPath), LineReader::kDefaultBlock, inputPath);
    };
    Reading first = open();
    if (platform::sameFile(inputPath, outputPath))
        throw RunFailure(FailureKind::OutputIsInput, outputPath, 0, Detail::OverwritesDrawing, {quoteText(inputPath)});
    AtomicFile output(outputPath);
    return convert(std::move(first), open, output, settings, tolerance, inputPath, outputPath);
}

} // namespace dxf2csv
