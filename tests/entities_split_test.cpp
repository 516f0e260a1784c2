// A large ENTITIES section read in two parts side by side gives what one reading gives: the
// same CSV and report, the same failure at the same line; and where a later part may begin.

#include "drawn_table_drawing.h"
#include "output/output_sink.h"
#include "run/conversion_run.h"
#include "run/entities_split.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace dxf2csv {
namespace {

using namespace test::dxf;

TEST(EntitiesSplit, ALaterPartBeginsAtAnEntityOfItsOwn) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t from;
        std::optional<std::size_t> start;
    };
    const std::string line = "  0\nLINE\n 10\n1\n";
    const Case cases[] = {
        {"the next entity", "  8\n0\n" + line, 0, 6},
        {"from within a line", " 10\n5\n  0\nTEXT\n", 2, 6},
        {"a layer named 0 is no entity's start", "  8\n0\n 62\n1\n  0\nARC\n", 0, 12},
        {"not a sequence's vertex, an attribute or its end",
         "  0\nVERTEX\n  0\nATTRIB\n  0\nSEQEND\n  0\nCIRCLE\n", 0, 33},
        {"CR LF and right-aligned codes", "  8\r\n0\r\n  0\r\nMTEXT\r\n", 0, 8},
        {"not a section's end", "  0\nENDSEC\n  0\nEOF\n", 0, std::nullopt},
        {"nothing within the bytes searched", std::string(100, 'x') + "\n" + line, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EntitiesSplit::entityStartFrom(c.bytes, c.from, 64), c.start);
    }
}

/// A drawing of about 10 MB whose ENTITIES section holds, all through, slanted lines, drawn
/// tables with TEXTs and MTEXTs, INSERTs of defined and of missing blocks with ATTRIBs,
/// and POLYLINE sequences; `change` may alter each unit's entities by its number.
std::string largeDrawing(const std::string& header, const std::string& lineEnd,
                         const std::function<std::string(int, std::string)>& change = nullptr) {
    const std::string blocks =
        block("CELL", grid({0, 10, 20}, {5, 0}) + text("c1", 5, 2.5) + text("c2", 15, 2.5)) +
        block("TAG", "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n" + line(0, 0, 3, 2));
    std::string entities;
    for (int unit = 0; entities.size() < (std::size_t{10} << 20); ++unit) {
        std::string part;
        for (int k = 0; k < 20; ++k) part += line(unit % 97 + k, 5000 + k, unit % 89 + 3 * k, 5040 + k);
        const double x = 100.0 * (unit % 50), y = -100.0 * (unit / 50);
        if (unit % 7 == 0) {
            part += grid({x, x + 30, x + 60}, {y, y - 10, y - 20});
            part += text("t" + std::to_string(unit), x + 15, y - 5) + text("右" + std::to_string(unit % 11), x + 45, y - 5);
            part += "  0\nMTEXT\n  8\n0\n 10\n" + num(x + 2) + "\n 20\n" + num(y - 12) + "\n 40\n2\n 71\n1\n  1\nm\\Pn" +
                    std::to_string(unit) + "\n";
        }
        if (unit % 13 == 0) part += insert("CELL", x, y - 40) + insert(unit % 2 ? "GHOST" : "GHOST" + std::to_string(unit % 5), x, y);
        if (unit % 17 == 0)
            part += insert("TAG", x + 3, y - 3) + "  0\nATTRIB\n  8\n0\n 10\n" + num(x + 35) + "\n 20\n" + num(y - 15) +
                    "\n 40\n2\n  1\nattr" + std::to_string(unit) + "\n  0\nSEQEND\n";
        if (unit % 19 == 0)
            part += "  0\nPOLYLINE\n 66\n1\n 70\n0\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n" + num(unit) +
                    "\n 20\n9\n  0\nSEQEND\n";
        entities += change ? change(unit, part) : part;
    }
    std::string out = "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n" + blocks +
                      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
    if (lineEnd == "\n") return out;
    std::string crlf;
    for (const char c : out) crlf += c == '\n' ? lineEnd : std::string(1, c);
    return crlf;
}

/// The CSV and report of a run, or its failure and line.
std::string outcomeOf(const std::function<RunReport(StringSink&)>& run, const std::function<std::string()>& written) {
    try {
        StringSink sink;
        const std::string report = run(sink).text();
        return report + sink.data() + written();
    } catch (const RunFailure& failure) {
        return std::string(kindName(failure.kind())) + " at " + std::to_string(failure.line());
    }
}

TEST(EntitiesSplit, ADrawingReadInTwoPartsGivesWhatOneReadingGives) {
    const std::string utf8 = "  9\n$ACADVER\n  1\nAC1021\n";
    const std::string latin = "  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n";
    struct Case {
        const char* name;
        std::string drawing;
        CsvEncoding encoding;
        bool twoParts; ///< the part is taken in; else the main reading reads on itself
        const char* late = nullptr; ///< what the later part holds: past the drawing's middle
    };
    const Case cases[] = {
        {"LF", largeDrawing(utf8, "\n"), CsvEncoding::Utf8, true},
        {"CR LF", largeDrawing(utf8, "\r\n"), CsvEncoding::Utf8, true},
        {"a coordinate that is no number, late", largeDrawing(utf8, "\n", [](int unit, std::string part) {
             return unit == 7000 ? part + "  0\nLINE\n 10\nleft\n" : part;
         }), CsvEncoding::Utf8, false, "left"},
        {"a cell not in the drawing's code page, late, named by its line",
         largeDrawing(latin, "\r\n", [](int unit, std::string part) {
             // Every other text is one the code page holds.
             for (std::size_t at; (at = part.find("右")) != std::string::npos;) part.replace(at, std::string("右").size(), "R");
             return unit == 6993 ? part + text("\\U+4E00", 100.0 * (unit % 50) + 15, -100.0 * (unit / 50) - 15) : part;
         }), CsvEncoding::Drawing, true, "\\U+4E00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.drawing.size(), EntitiesSplit::kSmallestSplit + 4096);
        if (c.late != nullptr) {
            ASSERT_GT(c.drawing.find(c.late), c.drawing.size() / 2 + (std::size_t{1} << 20));
        }
        test::TempDir dir;
        test::writeFile(dir.path("a.dxf"), c.drawing);
        const RunSettings settings{"100", c.encoding, TableSource::Ruled};
        const std::uint64_t before = EntitiesSplit::partsTaken();
        const std::string fromFile = outcomeOf([&](StringSink&) { return convertFile(dir.path("a.dxf"), dir.path("a.csv"), settings); },
                                               [&] { return test::readFile(dir.path("a.csv")); });
#ifndef _WIN32 // Windows reads a file in blocks, in one reading
        EXPECT_EQ(EntitiesSplit::partsTaken() - before, c.twoParts ? 1u : 0u);
#endif
        MemorySource source(c.drawing);
        const std::string once = outcomeOf([&](StringSink& sink) { return convertDrawing(source, sink, settings, dir.path("a.dxf")); },
                                           [] { return std::string(); });
        EXPECT_TRUE(fromFile == once) << fromFile.substr(0, 300) << "\n--\n" << once.substr(0, 300);
        EXPECT_NE(fromFile.find(c.twoParts && c.encoding == CsvEncoding::Utf8 ? "ブロックがありません : GHOST" : " at "),
                  std::string::npos)
            << fromFile.substr(0, 300);
    }
}

} // namespace
} // namespace dxf2csv
