// Whole runs over small inline drawings: sections, pairs, the report and the fresh start.

#include "read_every_pair.h"
#include "run/conversion_run.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dxf2csv {
namespace {

using test::convert;
using test::drawing;
using test::failureOf;
using test::groupObject;
using test::textEntity;

using Lines = std::vector<std::string>;

// Builds the report line that states how many TEXT entities were recognized, in the exact wording
// the run writes; every test compares whole report lines, so any change to that wording must be
// made here too.
std::string recognized(int n) { return "認識した要素数 : " + std::to_string(n) + "（５０００要素以下が必須！！）"; }
// Builds the report line written for each GROUP that is flushed, with the number of its members
// that were counted; a run without groups writes no such line.
std::string groupCount(int n) { return "計上した材料数 : " + std::to_string(n); }
// Builds the closing count line: the sum of all group lines, e.g. 2 and then 1 give 3 in the
// RecognizedCount test.
std::string total(int n) { return "計上した材料の総数 : " + std::to_string(n); }
// Last line of every report that runs to the end.
const std::string kFinished = "処理終了";

// Replaces each occurrence of from, resuming after the inserted text so that a replacement
// containing from is not found again: "a\nb" with "\n" to "\r\n" finds the newline at 1, resumes
// at 3 and yields "a\r\nb".
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Each case is one whole drawing run through test::convert; both the CSV, whose rows end in CR LF,
// and every report line must match.
TEST(ConversionRun, WholeDrawings) {
    struct Case {
        const char* name;
        std::string drawing;
        const char* csv;
        Lines report;
    };
    // One TEXT with handle A1 and value bolt at the origin, reused by most cases so that only the
    // framing around it differs.
    const std::string one = textEntity("A1", "bolt", "0", "0");
    // Without an OBJECTS section nothing is flushed, so neither the recognized nor the group line
    // appears, only the total 0. In the BLOCKS case the group names B1, but only A1 from ENTITIES
    // counts.
    const Case cases[] = {
        {"a comment before the first section", "999\nmade by hand\n" + drawing(one, groupObject({"A1"})), "bolt\r\n",
         {recognized(1), groupCount(1), total(1), kFinished}},
        {"no OBJECTS section", "  0\nSECTION\n  2\nENTITIES\n" + one + "  0\nENDSEC\n  0\nEOF\n", "",
         {total(0), kFinished}},
        {"one grouped text", drawing(one, groupObject({"A1"})), "bolt\r\n",
         {recognized(1), groupCount(1), total(1), kFinished}},
        {"blank line after EOF is never read", drawing(one, groupObject({"A1"})) + "\n", "bolt\r\n",
         {recognized(1), groupCount(1), total(1), kFinished}},
        {"anything after EOF is never read", drawing(one, groupObject({"A1"})) + "trash\x01\xff", "bolt\r\n",
         {recognized(1), groupCount(1), total(1), kFinished}},
        {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBF" + drawing(one, groupObject({"A1"})), "bolt\r\n",
         {recognized(1), groupCount(1), total(1), kFinished}},
        {"TEXT in BLOCKS is not captured",
         "  0\nSECTION\n  2\nBLOCKS\n" + textEntity("B1", "block", "0", "0") + "  0\nENDSEC\n" +
             drawing(one, groupObject({"B1", "A1"})),
         "bolt\r\n", {recognized(1), groupCount(1), total(1), kFinished}},
        {"GROUP last in OBJECTS is written", drawing(one, groupObject({"A1"})), "bolt\r\n",
         {recognized(1), groupCount(1), total(1), kFinished}},
        {"GROUP open at the section's end without EOF is written",
         "  0\nSECTION\n  2\nENTITIES\n" + one + "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + groupObject({"A1"}) +
             "  0\nENDSEC\n",
         "bolt\r\n", {recognized(1), groupCount(1), total(1), kFinished}},
        {"GROUP open at EOF without ENDSEC is written",
         "  0\nSECTION\n  2\nENTITIES\n" + one + "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" +
             groupObject({"A1"}) + "  0\nEOF\n",
         "bolt\r\n", {recognized(1), groupCount(1), total(1), kFinished}},
    };
    // SCOPED_TRACE puts the case name on any failed expectation, since all cases share these two
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = convert(c.drawing);
        EXPECT_EQ(result.csv, c.csv);
        EXPECT_EQ(result.report, c.report);
    }
}

// Group order does not set the row order here: A2 is listed before A1, yet a at X 0 and b at X 5
// share Y 0 and come out as one row "a,b", under every kind of line end.
TEST(ConversionRun, EveryKindOfLineEndReadsAlike) {
    const std::string lf = drawing(textEntity("A1", "a", "0", "0") + textEntity("A2", "b", "5", "0"),
                                   groupObject({"A2", "A1"}));
    // LF, CR LF and a bare CR.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        // Every LF of the LF-built drawing is turned into the current end before the run.
        const auto result = convert(replaceAll(lf, "\n", end));
        EXPECT_EQ(result.csv, "a,b\r\n");
        EXPECT_EQ(result.report, (Lines{recognized(2), groupCount(2), total(2), kFinished}));
    }
}

// A keyword counts only as the value of the code 2 pair right after SECTION, never as a text's
// value or a layer name.
TEST(ConversionRun, SectionKeywordsCountOnlyAsSectionNames) {
    struct Case {
        const char* name;
        std::string entities;
        Lines report;
        const char* csv;
    };
    // Texts, layers and group descriptions that begin with a keyword change nothing.
    const Case cases[] = {
        {"text beginning with OBJECTS",
         textEntity("A1", "OBJECTS LIST", "0", "100") + textEntity("A2", "after", "0", "0"),
         {recognized(2), groupCount(2), total(2), kFinished}, "OBJECTS LIST\r\nafter\r\n"},
        {"text ENDSEC and ENTITIES",
         textEntity("A1", "ENDSEC", "0", "100") + textEntity("A2", "ENTITIES", "0", "0"),
         {recognized(2), groupCount(2), total(2), kFinished}, "ENDSEC\r\nENTITIES\r\n"},
        {"layer named ENDSEC",
         "  0\nTEXT\n  5\nA1\n  8\nENDSEC\n  1\nx\n 73\n2\n" + textEntity("A2", "y", "0", "-500"),
         {recognized(2), groupCount(2), total(2), kFinished}, "x\r\ny\r\n"},
    };
    // Rows run from the higher Y down: OBJECTS LIST at Y 100 comes before after at Y 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each set of entities gets one group of A1 and A2, so both texts must be recognized and
        // counted.
        const auto result = convert(drawing(c.entities, groupObject({"A1", "A2"})));
        EXPECT_EQ(result.report, c.report);
        EXPECT_EQ(result.csv, c.csv);
    }

    // A section name is matched by its beginning, exactly.
    const std::string longName = "  0\nSECTION\n  2\nENTITIESX\n" + textEntity("A1", "a", "0", "0") +
                                 "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + groupObject({"A1"}) + "  0\nENDSEC\n";
    // ENTITIESX begins with ENTITIES, so its section is read as ENTITIES and the TEXT reaches the
    // CSV.
    EXPECT_EQ(convert(longName).csv, "a\r\n");
    // A leading blank makes the name no longer begin with ENTITIES.
    const std::string blankFirst = "  0\nSECTION\n  2\n ENTITIES\n" + textEntity("A1", "a", "0", "0") +
                                   "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + groupObject({"A1"}) + "  0\nENDSEC\n";
    // That section is not read, so no TEXT is recognized and the group A1 finds nothing:
    // recognized 0, no group line, total 0.
    EXPECT_EQ(convert(blankFirst).report, (Lines{recognized(0), total(0), kFinished}));
}

// Every flush in OBJECTS writes the recognized line again with the count of all TEXTs read so far,
// followed by the group lines of that flush.
TEST(ConversionRun, RecognizedCountIsTheNumberOfTextsAfterEveryFlush) {
    // A second OBJECTS section after a flush still reports the TEXTs of ENTITIES.
    const std::string d = drawing(textEntity("A1", "a", "0", "0") + textEntity("A2", "b", "0", "0") +
                                      textEntity("A3", "c", "0", "0"),
                                  groupObject({"A1", "A2"})) ;
    // Cuts the trailing EOF pair off d, then appends a second OBJECTS section holding a group of
    // A3 and a new EOF. The report reads recognized 3 and group 2 at the first flush, recognized 3
    // and group 1 at the second, total 3.
    const std::string twice = d.substr(0, d.size() - std::string("  0\nEOF\n").size()) +
                              "  0\nSECTION\n  2\nOBJECTS\n" + groupObject({"A3"}) + "  0\nENDSEC\n  0\nEOF\n";
    EXPECT_EQ(convert(twice).report,
              (Lines{recognized(3), groupCount(2), recognized(3), groupCount(1), total(3), kFinished}));
}

// Two drawings go through convertDrawing one after the other; only the second's output is checked,
// and the first exists only to leave values behind in rows 1 to 3.
TEST(ConversionRun, EveryRunStartsFromAFreshStateInEveryRow) {
    // The second drawing's TEXT in `row` lacks a group: it must not take the value that the
    // first drawing left in that row, wherever the row lies (the last one included).
    struct Case {
        const char* name;
        int row;          // 1..3, the TEXT of the second drawing that lacks the group
        const char* lacks; // "21" or "73"
        const char* csv;
        bool warned;      // the report warns about an uncentred text
    };
    // In the last-row case c lacks its Y and falls to Y 0, still below b at 300, so the order
    // stays a, b, c. Without 73 the run also warns.
    const Case cases[] = {
        {"first row without 21", 1, "21", "b\r\na\r\nc\r\n", false},
        {"last row without 21", 3, "21", "a\r\nb\r\nc\r\n", false},
        {"last row without 73", 3, "73", "a\r\nb\r\nc\r\n", true},
    };
    // First drawing: three centred texts high on the sheet.
    const std::string first = drawing(textEntity("A1", "x", "0", "900") + textEntity("A2", "y", "0", "800") +
                                          textEntity("A3", "z", "0", "700"),
                                      groupObject({"A1", "A2", "A3"}));
    // Each case builds its own second drawing, because the row that lacks a pair and which pair it
    // lacks differ from case to case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Second drawing: a at 500, b at 300, c at 100; a missing 21 leaves Y at 0.
        const char* y[] = {"500", "300", "100"};
        const char* names[] = {"a", "b", "c"};
        std::string entities;
        for (int row = 1; row <= 3; ++row) {
            // The TEXT is written out pair by pair instead of with textEntity, so that the 21 pair
            // or the 73 pair can be left out on its own.
            std::string text = "  0\nTEXT\n  5\nB" + std::to_string(row) + "\n  1\n" + names[row - 1] + "\n 10\n0\n";
            // The 21 pair is dropped only in the case's row, and only when that case lacks 21.
            if (row != c.row || std::string(c.lacks) != "21") text += " 21\n" + std::string(y[row - 1]) + "\n";
            // Likewise the 73 pair, which leaves the text without vertical centring.
            if (row != c.row || std::string(c.lacks) != "73") text += " 73\n2\n";
            entities += text;
        }
        const std::string second = drawing(entities, groupObject({"B1", "B2", "B3"}));
        // Pointers to both drawings in turn, so the first run always comes before the second
        // inside the same case.
        for (const std::string* d : {&first, &second}) {
            MemorySource source(*d);
            StringSink sink;
            // Default settings with run.dxf as the file name; each run has its own source and
            // sink, so only state kept by the run itself could carry over.
            const RunReport report = convertDrawing(source, sink, {}, "run.dxf");
            if (d == &second) {
                EXPECT_EQ(sink.data(), c.csv);
                EXPECT_EQ(report.lines().at(1) == "警告！！垂直方向の文字位置が中央設定されていない。", c.warned);
            }
        }
    }
}

// Each case puts a code 2 pair where it names something other than a section, and checks that the
// section being read and the header's reading stay as they were.
TEST(ConversionRun, NameAfterCode2CountsOnlyRightAfterSection) {
    // A pair of group code 2 elsewhere (a dimension style, a block name, an object's name)
    // changes neither the section nor the reading of the header.
    struct Case {
        const char* name;
        std::string drawing;
        const char* csv;
        Lines report;
    };
    // The extra 73 0 pair makes the text uncentred, so the report shows the warning and then the
    // text in the drawing's character set, which reveals whether $DWGCODEPAGE was honoured.
    const std::string text = textEntity("A1", "caf\xE9", "0", "0", " 73\n0\n");
    const std::string entitiesToObjects = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n";
    // After $DIMSTYLE's 2 STANDARD the header is still read, so ANSI_1252 applies and the text
    // shows as café. In TABLES, 2 HEADER opens nothing, so the page is ignored and the bytes show
    // as in an undeclared drawing. A 2 ENTITIES after an XRECORD leaves OBJECTS open, so both
    // groups are written. A 999 pair between SECTION and its name means ENTITIES is never entered.
    const Case cases[] = {
        {"2 STANDARD of $DIMSTYLE before $DWGCODEPAGE",
         "  0\nSECTION\n  2\nHEADER\n  9\n$DIMSTYLE\n  2\nSTANDARD\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"
         "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + text + entitiesToObjects + groupObject({"A1"}) + "  0\nENDSEC\n",
         "caf\xE9\r\n", {recognized(1), "警告！！垂直方向の文字位置が中央設定されていない。", "café", groupCount(1), total(1), kFinished}},
        {"2 HEADER in TABLES does not open the header",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" + textEntity("A1", "\x83\x7B", "0", "0", " 73\n0\n") + entitiesToObjects +
             groupObject({"A1"}) + "  0\nENDSEC\n",
         "\x83\x7B\r\n", {recognized(1), "警告！！垂直方向の文字位置が中央設定されていない。", "ボ", groupCount(1), total(1), kFinished}},
        {"2 OBJECTS as a block name inside ENTITIES",
         "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nOBJECTS\n" + textEntity("A1", "a", "0", "0") +
             entitiesToObjects + groupObject({"A1"}) + "  0\nENDSEC\n",
         "a\r\n", {recognized(1), groupCount(1), total(1), kFinished}},
        {"2 ENTITIES in the middle of OBJECTS",
         "  0\nSECTION\n  2\nENTITIES\n" + textEntity("A1", "a", "0", "0") + textEntity("A2", "b", "0", "0") +
             entitiesToObjects + groupObject({"A1"}) + "  0\nXRECORD\n  2\nENTITIES\n" + groupObject({"A2"}) +
             "  0\nENDSEC\n",
         "a\r\nb\r\n", {recognized(2), groupCount(1), groupCount(1), total(2), kFinished}},
        {"a pair between SECTION and its name",
         "  0\nSECTION\n999\nnote\n  2\nENTITIES\n" + textEntity("A1", "a", "0", "0") + entitiesToObjects +
             groupObject({"A1"}) + "  0\nENDSEC\n",
         "", {recognized(0), total(0), kFinished}},
    };
    // Both the CSV and the report are checked, because a wrongly taken section changes one without
    // the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = convert(c.drawing);
        EXPECT_EQ(result.csv, c.csv);
        EXPECT_EQ(result.report, c.report);
    }
}

TEST(ConversionRun, Failures) {
    struct Case {
        const char* name;
        std::string drawing;
        std::string tolerance;
        FailureKind kind;
        std::int64_t line;
    };
    // A complete drawing, cut down by the cut-off cases and used whole by the tolerance cases.
    const std::string good = drawing(textEntity("A1", "a", "0", "0"), groupObject({"A1"}));
    const Case cases[] = {
        {"blank line at the end without EOF", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n\n", "100",
         FailureKind::NotANumber, 7},
        {"odd number of lines", "  0\nSECTION\n  2\n", "100", FailureKind::InputEndsInsidePair, 3},
        {"group code not a number", "  0\nSECTION\nab\nHEADER\n", "100", FailureKind::NotANumber, 3},
        {"group code out of range", "  0\nSECTION\n40000\nx\n", "100", FailureKind::NumberOutOfRange, 3},
        {"an empty file", "", "100", FailureKind::NotAsciiDxf, 0},
        {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "100", FailureKind::NotAsciiDxf, 1},
        {"a first pair that opens no section", "  9\n$ACADVER\n  1\nAC1015\n", "100", FailureKind::NotAsciiDxf, 1},
        // Copied while still being written: the last line read is named.
        {"cut off inside a section", good.substr(0, good.find("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS")), "100",
         FailureKind::DrawingCutOff, 30},
        {"cut off inside OBJECTS", good.substr(0, good.rfind("  0\nENDSEC")), "100", FailureKind::DrawingCutOff, 48},
        // Regression: the line named was the last one read pair by pair, not the last one passed
        // over, so the same drawing written with blanks after its codes named another line.
        {"cut off after pairs passed over",
         "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n", "100",
         FailureKind::DrawingCutOff, 16},
        {"empty tolerance", good, "", FailureKind::NotANumber, 0},
        {"tolerance out of range", good, "32768", FailureKind::NumberOutOfRange, 0},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a", 22) + std::string(10, '\0'), "100",
         FailureKind::BinaryDxf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the tolerance setting; "" and "32768" fail before any pair of the
        // good drawing matters.
        const auto failure = failureOf(c.drawing, c.tolerance);
        // Stops this case when nothing failed, so failure is never dereferenced while empty.
        ASSERT_TRUE(failure);
        // Streams the failure's message into any mismatch to show what the run actually reported.
        EXPECT_EQ(failure->kind(), c.kind) << failure->what();
        EXPECT_EQ(failure->line(), c.line);
        // The helper runs every drawing under the name test.dxf, and the failure must carry it.
        EXPECT_EQ(failure->file(), "test.dxf");
    }
}

// The CSV always keeps the drawing's bytes; only the report converts the text to UTF-8, and the
// character set it converts from comes from the header.
TEST(ConversionRun, ReportShowsTextsInTheDrawingsCharacterSet) {
    struct Case {
        const char* name;
        std::string header;  // HEADER pairs
        std::string content; // the drawing's bytes
        std::string shown;   // the report's UTF-8
    };
    const std::string sjis = "\x83\x7B\x83\x8B\x83\x67"; // ボルト in CP932
    // From AC1021 on, the text is UTF-8 whatever page is declared, and bad bytes become U+FFFD (EF
    // BF BD). With nothing declared, valid UTF-8 is kept and other bytes are read as CP932. A byte
    // that the declared page cannot convert also becomes U+FFFD.
    const Case cases[] = {
        {"declared ANSI_932", "  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_932\n", sjis, "ボルト"},
        {"declared ANSI_1252", "  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n", "caf\xE9", "café"},
        {"AC1021 is UTF-8 whatever the page", "  9\n$ACADVER\n  1\nAC1021\n  9\n$DWGCODEPAGE\n  3\nANSI_932\n",
         "ボルト", "ボルト"},
        {"bad UTF-8 in AC1021", "  9\n$ACADVER\n  1\nAC1032\n", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"4-byte UTF-8 in AC1021", "  9\n$ACADVER\n  1\nAC1021\n", "\xF0\xA0\xAE\x9F\xE3\x82\x8B \xF0\x9F\x94\xA9",
         "\xF0\xA0\xAE\x9F\xE3\x82\x8B \xF0\x9F\x94\xA9"}, // 𠮟る 🔩
        {"nothing declared, valid UTF-8", "", "ボルト", "ボルト"},
        {"nothing declared, not UTF-8", "", sjis, "ボルト"},
        {"bytes that do not convert", "  9\n$DWGCODEPAGE\n  3\nANSI_932\n", "x\x80y", "x\xEF\xBF\xBDy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the HEADER pairs and the text's bytes vary; the TEXT carries 73 0 so that the
        // report lists it.
        const std::string d = "  0\nSECTION\n  2\nHEADER\n" + c.header + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
                              textEntity("A1", c.content, "0", "0", " 73\n0\n") +
                              "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + groupObject({"A1"}) + "  0\nENDSEC\n";
        const auto result = convert(d);
        EXPECT_EQ(result.csv, c.content + "\r\n"); // the CSV keeps the drawing's bytes
        // Checked first so that index 2 is never read from a shorter report.
        ASSERT_GE(result.report.size(), 3u);
        // Index 2 follows the recognized line and the warning.
        EXPECT_EQ(result.report[2], c.shown);
    }
}

// All that a run can show, as strings that compare directly: the CSV written, the whole report
// text, and a failure stated as kind and line, empty when the run succeeded.
struct Outcome {
    std::string csv;
    std::string report;
    std::string failure;
};

// Runs with default settings under the name d.dxf. The sink is read even after a failure, so any
// CSV written before the throw is compared too.
Outcome outcomeOf(const std::string& bytes) {
    MemorySource source(bytes);
    StringSink sink;
    Outcome outcome;
    try {
        outcome.report = convertDrawing(source, sink, {}, "d.dxf").text();
    } catch (const RunFailure& failure) {
        outcome.failure = std::string(kindName(failure.kind())) + " at " + std::to_string(failure.line());
    }
    outcome.csv = sink.data();
    return outcome;
}

// Same as above, but the table source is set while every other setting keeps its default.
Outcome outcomeOf(const std::string& bytes, TableSource tables) {
    MemorySource source(bytes);
    StringSink sink;
    Outcome outcome;
    try {
        RunSettings settings;
        settings.tables = tables;
        outcome.report = convertDrawing(source, sink, settings, "d.dxf").text();
    } catch (const RunFailure& failure) {
        outcome.failure = std::string(kindName(failure.kind())) + " at " + std::to_string(failure.line());
    }
    outcome.csv = sink.data();
    return outcome;
}

// The drawing is a 40 by 20 grid: rules at Y 0 and 10 and at X 0, 20 and 40, plus texts head at
// (2,12), foot at (2,2) and side at (22,2); each case writes the missing top rule differently.
TEST(ConversionRun, ReadingEntityBodiesFromTheBytesChangesNoOutcome) {
    // A scan for ruled tables alone reads the bodies of LINEs and LWPOLYLINEs straight from the
    // bytes; the automatic choice over bytes in memory reads every pair one by one (it reads
    // for groups too). A drawing without groups must come out the same both ways: a table of
    // two rows and two columns, one of its rules written each way in turn.
    const std::string table = "  0\nTEXT\n  8\n0\n 10\n2\n 20\n12\n 40\n2.5\n  1\nhead\n"
                              "  0\nTEXT\n  8\n0\n 10\n2\n 20\n2\n 40\n2.5\n  1\nfoot\n"
                              "  0\nTEXT\n  8\n0\n 10\n22\n 20\n2\n 40\n2.5\n  1\nside\n";
    // A LINE with handle, owner, subclass markers and Z values, the way a full writer lays one
    // out, around the four coordinates given.
    auto line = [](const std::string& x0, const std::string& y0, const std::string& x1, const std::string& y1) {
        return "  0\nLINE\n  5\n1A\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n" + x0 + "\n 20\n" + y0 +
               "\n 30\n0.0\n 11\n" + x1 + "\n 21\n" + y1 + "\n 31\n0.0\n";
    };
    const std::string rules = line("0", "0", "40", "0") + line("0", "10", "40", "10") + line("0", "0", "0", "20") +
                              line("20", "0", "20", "20") + line("40", "0", "40", "20");
    struct Case {
        const char* name;
        std::string entity; // the top rule, from (0, 20) to (40, 20)
    };
    // Several cases write the top rule in a way that is odd or bad: unusual numbers or codes, a
    // tab, a blank after a name, an embedded object or extended data. Whatever the pair-by-pair
    // reading makes of each, failures included, the byte reading must make the same.
    const Case cases[] = {
        {"plain LINE", line("0.0000", "20.0000", "40.0000", "20.0000")},
        {"LWPOLYLINE", "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n0\n 20\n20\n 10\n40\n 20\n20\n"},
        {"closed LWPOLYLINE with a bulge",
         "  0\nLWPOLYLINE\n 90\n3\n 70\n1\n 10\n0\n 20\n20\n 42\n0.0\n 10\n40\n 20\n20\n 10\n40\n 20\n30\n 42\n1\n"},
        {"LWPOLYLINE, a Y before its X", "  0\nLWPOLYLINE\n 20\n5\n 10\n0\n 20\n20\n 10\n40\n 20\n20\n"},
        {"LWPOLYLINE, flags that are no number", "  0\nLWPOLYLINE\n 70\nopen\n 10\n0\n 20\n20\n 10\n40\n 20\n20\n"},
        {"LWPOLYLINE, flags not plain", "  0\nLWPOLYLINE\n 70\n 1.5\n 10\n0\n 20\n20\n 10\n40\n 20\n20\n"},
        {"numbers not plain", line("+0", " 20", "4e1", "20.")},
        {"a number that is none", line("0", "20", "forty", "20")},
        {"a number past 1e15", line("0", "20", "1e16", "20")},
        {"many digits", line("0.000000000000001", "20.00000000000000", "39.9999999999999999", "20")},
        {"an empty value", line("0", "", "40", "20")},
        {"codes not plain", "  0\nLINE\n 10 \n0\n+20\n20\n011\n40\n 21\n20\n"},
        {"a code that is none", "  0\nLINE\n 10\n0\n 2x\n20\n 11\n40\n 21\n20\n"},
        {"on paper", line("0", "20", "40", "20") + " 67\n1\n"},
        {"invisible", "  0\nLINE\n 60\n1\n 10\n0\n 20\n20\n 11\n40\n 21\n20\n"},
        {"an embedded object", "  0\nLINE\n 10\n0\n 20\n20\n101\nEmbedded Object\n 11\n40\n 21\n20\n 11\n9\n"},
        {"codes past those told", "  0\nLINE\n 10\n0\n1001\nAPP\n 20\n20\n 11\n40\n 21\n20\n"},
        {"a tab in a value", "  0\nLINE\n  8\na\tb\n 10\n0\n 20\n20\n 11\n40\n 21\n20\n"},
        {"a name with a blank after it", "  0\nLINE \n 10\n0\n 20\n20\n 11\n40\n 21\n20\n"},
        {"a text between two lines", line("0", "20", "40", "20") +
                                         "  0\nTEXT\n 10\n2\n 20\n22\n 40\n2.5\n  1\nover\n" +
                                         line("0", "30", "40", "30")},
        {"a height that is no number after the lines",
         line("0", "20", "40", "20") + "  0\nTEXT\n 10\n2\n 20\n22\n 40\nhigh\n  1\nover\n"},
    };
    // Each drawing with each kind of line end: read from the bytes in a scan for ruled tables
    // alone, and pair by pair in the automatic one, the same outcome.
    const auto expectSameOutcome = [](const std::string& d, const std::string& what) {
        // The comparison is repeated for each line end, because the byte reading has to find line
        // ends on its own.
        for (const char* end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(what + (end[0] == '\n' ? ", LF" : end[1] == '\n' ? ", CR LF" : ", CR"));
            std::string bytes;
            // Copies d byte by byte, turning each LF into the current end.
            for (const char ch : d) bytes += ch == '\n' ? std::string(end) : std::string(1, ch);
            // Ruled alone reads LINE and LWPOLYLINE bodies from the bytes; Auto reads every pair
            // one by one.
            const Outcome ruled = outcomeOf(bytes, TableSource::Ruled);
            const Outcome oneByOne = outcomeOf(bytes, TableSource::Auto);
            // Failure first, then report and CSV, so that a different failure shows up as the
            // first mismatch.
            EXPECT_EQ(ruled.failure, oneByOne.failure);
            EXPECT_EQ(ruled.report, oneByOne.report);
            EXPECT_EQ(ruled.csv, oneByOne.csv);
        }
    };
    for (const Case& c : cases)
        expectSameOutcome("  0\nSECTION\n  2\nENTITIES\n" + table + rules + c.entity + "  0\nENDSEC\n  0\nEOF\n", c.name);
    // Bodies cut by the ends of the blocks a source in memory is read in (64 KiB): many LINEs
    // of every length, each line end kind, before the table.
    std::string filler;
    // 4000 LINEs whose first X has 0 to 6 fives after the point, e.g. i = 8 gives 1008.5, -3,
    // 1008, -12 (since -8 % 13 is -8). The varied lengths make bodies cross the 64 KiB block ends
    // at many offsets.
    for (int i = 0; i < 4000; ++i)
        filler += line(std::to_string(1000 + i % 97) + "." + std::string(static_cast<std::size_t>(i % 7), '5'), "-3",
                       std::to_string(1000 + i % 89), std::to_string(-i % 13 - 4));
    // The filler sits before the table, so the grid itself is read after many block ends.
    expectSameOutcome("  0\nSECTION\n  2\nENTITIES\n" + filler + table + rules + cases[0].entity + "  0\nENDSEC\n  0\nEOF\n",
                      "across blocks");
    // The rules in a block, with a LINE between its end and the next block's start (it draws
    // nothing), placed by an INSERT: the entities that follow one another there too.
    const std::string inABlock = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nT\n 10\n0\n 20\n0\n" + rules +
                                 cases[1].entity + "  0\nENDBLK\n" + line("0", "-20", "40", "-20") +
                                 line("0", "-30", "40", "-30") + "  0\nBLOCK\n  2\nU\n" + line("0", "5", "40", "5") +
                                 "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + table +
                                 "  0\nINSERT\n  2\nT\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";
    // The rules inside block T are placed by the INSERT; the LINEs between ENDBLK and the next
    // BLOCK, and the LINE in block U, must not be taken as rules.
    expectSameOutcome(inABlock, "in a block");
    // Shows that the table is found through the INSERT, so the comparison above is not two empty
    // outcomes.
    EXPECT_NE(outcomeOf(inABlock, TableSource::Ruled).csv.find("head"), std::string::npos);
    // The plain case finds the table, so that the comparison means something.
    EXPECT_NE(outcomeOf("  0\nSECTION\n  2\nENTITIES\n" + table + rules + cases[0].entity + "  0\nENDSEC\n  0\nEOF\n",
                        TableSource::Ruled)
                  .csv.find("head"),
              std::string::npos);
}

// The top rule is written with and without an embedded object after it; the grid must come out the
// same, head row included.
TEST(ConversionRun, CoordinatesAfterAnEmbeddedObjectDoNotMoveALineReadFromTheBytes) {
    // The pairs after a LINE's (101) embedded object are not the line's. Read from the bytes,
    // its second end moved to them: the top rule ended at 9, and the head row was lost.
    const std::string texts = "  0\nTEXT\n 10\n2\n 20\n12\n 40\n2.5\n  1\nhead\n"
                              "  0\nTEXT\n 10\n2\n 20\n2\n 40\n2.5\n  1\nfoot\n"
                              "  0\nTEXT\n 10\n22\n 20\n2\n 40\n2.5\n  1\nside\n";
    // A bare LINE with only its two ends, so the pairs added after it are the only difference
    // between the runs.
    auto line = [](const char* x0, const char* y0, const char* x1, const char* y1) {
        return std::string("  0\nLINE\n 10\n") + x0 + "\n 20\n" + y0 + "\n 11\n" + x1 + "\n 21\n" + y1 + "\n";
    };
    const std::string rules = line("0", "0", "40", "0") + line("0", "10", "40", "10") + line("0", "0", "0", "20") +
                              line("20", "0", "20", "20") + line("40", "0", "40", "20");
    // The same texts and rules each time; only what follows them as the top rule varies.
    auto drawing = [&](const std::string& top) {
        return "  0\nSECTION\n  2\nENTITIES\n" + texts + rules + top + "  0\nENDSEC\n  0\nEOF\n";
    };
    const std::string top = line("0", "20", "40", "20");
    // The embedded pairs come last in the section, or just before another LINE, because the byte
    // reading stops a body differently at ENDSEC and at a new entity.
    for (const std::string& after : {std::string(), line("0", "30", "40", "30")}) {
        SCOPED_TRACE(after.empty() ? "last" : "before another line");
        // The 11 9 and 21 20 after the 101 belong to the embedded object; if they were taken as
        // the top rule's second end, it would end at X 9.
        const Outcome embedded =
            outcomeOf(drawing(top + "101\nEmbedded Object\n 11\n9\n 21\n20\n" + after), TableSource::Ruled);
        const Outcome plain = outcomeOf(drawing(top + after), TableSource::Ruled);
        // The CSV must match the plain top rule exactly, and the head row must be in it.
        EXPECT_EQ(embedded.csv, plain.csv);
        EXPECT_NE(embedded.csv.find("head"), std::string::npos);
    }
}

TEST(ConversionRun, PassingOverQuietPairsChangesNoOutcome) {
    // The real drawings, and what the fuzzer found in this comparison (tests/data/regressions).
    std::vector<std::string> files = {std::string(TEST_DATA_DIR) + "/two_tables.dxf"};
    for (const char* folder : {"/corpus", "/regressions"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TEST_DATA_DIR) + folder))
            if (entry.path().extension() == ".dxf") files.push_back(entry.path().string());
    // Guards against missing or emptied folders, which would otherwise let the loop pass having
    // compared almost nothing.
    ASSERT_GE(files.size(), 40u);
    // The comparison runs once for each setting test::withEachInstructionSet applies.
    test::withEachInstructionSet([&] {
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            const std::string bytes = test::readFile(file);
            // The bytes as they are against the same drawing with a blank after every group code;
            // every outcome, failures included, must match.
            const Outcome fast = outcomeOf(bytes);
            const Outcome slow = outcomeOf(test::withBlankAfterEveryCode(bytes));
            EXPECT_EQ(fast.failure, slow.failure);
            EXPECT_EQ(fast.report, slow.report);
            EXPECT_EQ(fast.csv, slow.csv);
        }
    });
}

TEST(ConversionRun, HeaderVariablesCountOnlyInTheHeaderSection) {
    // Regression: found by the fuzzer, a $DWGCODEPAGE in another section was read when its
    // pairs were read one by one and not when they were passed over.
    const std::string sjis = "\x83\x7B\x83\x8B\x83\x67"; // ボルト in CP932
    // The same $DWGCODEPAGE pair, once inside HEADER and once inside TABLES.
    for (const char* section : {"HEADER", "TABLES"}) {
        SCOPED_TRACE(section);
        const std::string d = std::string("  0\nSECTION\n  2\n") + section +
                              "\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
                              textEntity("A1", sjis, "0", "0", " 73\n0\n") +
                              "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + groupObject({"A1"}) + "  0\nENDSEC\n";
        const auto result = convert(d);
        ASSERT_GE(result.report.size(), 3u);
        // In HEADER, ANSI_1252 applies, so the CP932 bytes show as their CP1252 characters; in
        // TABLES it is ignored, and the undeclared non-UTF-8 bytes show as ボルト, as in an
        // undeclared drawing.
        EXPECT_EQ(result.report[2], std::string(section) == "HEADER" ? "ƒ{ƒ‹ƒg" : "ボルト");
    }
}

TEST(ConversionRun, GoldenReportBytes) {
    const std::string folder = TEST_DATA_DIR;
    // Output files go to a temporary folder, so the checked-in CSV is only ever read.
    test::TempDir dir;
    const std::string golden = test::readFile(folder + "/two_tables.report");
    // Settings given in full: tolerance 100, the CSV in the drawing's own encoding, tables taken
    // from groups.
    const RunReport report = convertFile(folder + "/two_tables.dxf", dir.path("two_tables.dxf.csv"),
                                         {"100", CsvEncoding::Drawing, TableSource::Grouped});
    // The report is compared byte for byte with the stored file, wording and line ends included.
    EXPECT_EQ(report.text(), golden);
    EXPECT_EQ(test::readFile(dir.path("two_tables.dxf.csv")), test::readFile(folder + "/two_tables.csv"));
    // Chosen automatically, the same CSV and report.
    const RunReport automatic = convertFile(folder + "/two_tables.dxf", dir.path("auto.csv"), {});
    EXPECT_EQ(automatic.text(), golden);
    EXPECT_EQ(test::readFile(dir.path("auto.csv")), test::readFile(folder + "/two_tables.csv"));
}

} // namespace
} // namespace dxf2csv
