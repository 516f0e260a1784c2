// Micro-benchmarks of the hot parts: the line reader, comparisonValue, flushGroup on the
// ordering passes' worst case, and the ruled-table finder on the tables of the ruled benchmark.

#include "grouped/group_step.h"
#include "grouped/grouped_tables.h"
#include "output/csv_tables.h"
#include "output/csv_writer.h"
#include "output/output_sink.h"
#include "output/run_context.h"
#include "output/run_report.h"
#include "reading/byte_source.h"
#include "reading/line_reader.h"
#include "ruled/rule_components.h"
#include "ruled/rules.h"
#include "ruled/table.h"
#include "text/text_decoder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace dxf2csv;

/// LINE entities as AutoCAD writes them: right-aligned group codes, CR LF.
std::string drawingLines(std::size_t bytes) {
    std::string out;
    for (int i = 0; out.size() < bytes; ++i) {
        out += "  0\r\nLINE\r\n  5\r\n";
        out += std::to_string(1000 + i);
        out += "\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 10\r\n";
        out += std::to_string(i * 17 % 10000);
        out += ".25\r\n 20\r\n";
        out += std::to_string(i * 31 % 10000);
        out += ".5\r\n 11\r\n12.0\r\n 21\r\n-4.75\r\n";
    }
    return out;
}

void BM_LineReader(benchmark::State& state) {
    const std::string bytes = drawingLines(16 << 20);
    for (auto _ : state) {
        MemorySource source(bytes);
        LineReader reader(source);
        std::size_t total = 0;
        reader.forEachLine([&](std::string_view line, std::int64_t) {
            total += line.size();
            return LineFlow::Next;
        });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

void BM_GroupCode(benchmark::State& state) {
    const std::string_view codes[] = {"  0", " 10", "330", "100", "  8", " 21", "  5", " 73"};
    int sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        sum += readGroupCode(codes[i++ & 7]).value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GroupCode);

void BM_ComparisonValue(benchmark::State& state) {
    FieldValue cells[4];
    cells[0].setText("1234.5678", 1);
    cells[1].setText("-0.5", 1);
    cells[2].setText(" 99.9 ", 1);
    cells[3].setText("1.5e3", 1);
    double sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        sum += comparisonValue(cells[i++ & 3]).value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ComparisonValue);

/// One group of 5000 members whose Y values climb in steps under the tolerance, so every
/// neighbour pair lies within it: the exchange passes do their most work.
void BM_FlushGroupWorstCase(benchmark::State& state) {
    constexpr int n = kTableRows;
    auto tables = std::make_unique<GroupedTables>();
    for (int row = 1; row <= n; ++row) {
        TextRecord& record = tables->texts.row(row);
        record.content.setText(std::to_string(row), row);
        record.x.setText(std::to_string((row * 7919) % 10007), row);
        std::string y = std::to_string(((row * 7919) % n) * 60);
        y += ".5";
        record.secondY.setText(y, row);
        record.vAlign.setNumber(2, row);
    }
    constexpr std::int16_t kRowTolerance = 100;
    const std::string file = "bench.dxf";
    TextDecoder decoder;
    FlushScratch scratch;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 1; k <= n; ++k) tables->members[static_cast<std::size_t>(k)] = k;
        tables->memberCount = n;
        tables->totalCount = 0;
        StringSink sink;
        RunReport report;
        CellEncoder cells(CsvEncoding::Drawing, decoder, file);
        CsvTables csv(sink, cells);
        const RunContext context{file, decoder, csv, report};
        state.ResumeTiming();
        flushGroup(*tables, kRowTolerance, 0, context, scratch);
        benchmark::DoNotOptimize(sink.data().size());
    }
    // Two passes over every pair of members.
    const double comparisons = 2.0 * n * (n - 1) / 2.0;
    state.counters["per_comparison"] =
        benchmark::Counter(comparisons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlushGroupWorstCase)->Unit(benchmark::kMillisecond);

/// The sheet of `make_drawing --ruled 1000 --size 200000000`: 1000 tables of 11 rows and 5
/// columns (a header row spanning them), each cell edge a rule of its own, a text in each
/// cell; and as much filler beside them, random LINEs and closed four-vertex LWPOLYLINEs, of
/// which a few pieces stand within a degree of an axis.
ruled::Sheet ruledBenchmarkSheet() {
    ruled::Sheet sheet;
    std::uint64_t state = 0x2545F4914F6CDD1DULL; // make_drawing's generator
    auto below = [&](double limit) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return limit * static_cast<double>(static_cast<std::uint32_t>(state >> 11) % 1000000) / 1000000.0;
    };
    for (int k = 0; k < 590'000; ++k) {
        const ruled::Point a{below(100000), below(100000)}, b{below(100000), below(100000)};
        sheet.addSegment(a, b);
        ruled::Point v[4];
        for (ruled::Point& p : v) p = {below(100000), below(100000)};
        for (int i = 0; i < 4; ++i) sheet.addSegment(v[i], v[(i + 1) % 4]);
    }
    for (int t = 0; t < 1000; ++t) {
        const double left = 200000.0 + (t % 40) * 3000, top = -(t / 40) * 2000.0;
        for (int r = 0; r <= 11; ++r)
            for (int c = 0; c < 5; ++c) sheet.addSegment({left + c * 400, top - r * 100}, {left + (c + 1) * 400, top - r * 100});
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c <= 5; ++c)
                if (r > 0 || c == 0 || c == 5) sheet.addSegment({left + c * 400, top - r * 100}, {left + c * 400, top - (r + 1) * 100});
        sheet.texts.push_back({{left + 1000, top - 50}, 50, "T", 0});
        for (int r = 1; r < 11; ++r)
            for (int c = 0; c < 5; ++c) sheet.texts.push_back({{left + (c + 0.5) * 400, top - (r + 0.5) * 100}, 50, "t", 0});
    }
    return sheet;
}

void BM_FindTables(benchmark::State& state) {
    const ruled::Sheet sheet = ruledBenchmarkSheet();
    for (auto _ : state) {
        state.PauseTiming();
        ruled::Sheet copy = sheet;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ruled::findTables(std::move(copy)).size());
    }
}
BENCHMARK(BM_FindTables)->Unit(benchmark::kMillisecond);

void BM_GroupRules(benchmark::State& state) {
    const ruled::Sheet sheet = ruledBenchmarkSheet();
    const ruled::SortedSegments sorted = ruled::sortSegments({sheet.segments.begin(), sheet.segments.end()});
    const std::vector<float> reach(sorted.horizontal.size() + sorted.vertical.size(), 25.0f);
    state.counters["pieces"] = static_cast<double>(reach.size());
    for (auto _ : state) benchmark::DoNotOptimize(ruled::groupRules(sorted.horizontal, sorted.vertical, reach).count);
}
BENCHMARK(BM_GroupRules)->Unit(benchmark::kMillisecond);

} // namespace
