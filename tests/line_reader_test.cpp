#include "reading/line_reader.h"

#include "messages/run_failure.h"
#include "reading/line_cursor.h"
#include "reading/quiet_pairs.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace dxf2csv {
namespace {

/// The reader's next line and its number, one line at a time; false at the end of the input.
bool nextLine(LineReader& reader, std::string_view& line, std::int64_t* number = nullptr) {
    bool got = false;
    reader.forEachLine([&](std::string_view l, std::int64_t n) {
        line = l;
        if (number != nullptr) *number = n;
        got = true;
        return LineFlow::Stop;
    });
    return got;
}

std::vector<std::string> readAll(ByteSource& source, std::size_t block) {
    LineReader reader(source, block);
    std::vector<std::string> lines;
    std::string_view line;
    std::int64_t number = 0;
    while (nextLine(reader, line, &number)) {
        lines.emplace_back(line);
        EXPECT_EQ(number, static_cast<std::int64_t>(lines.size()));
    }
    return lines;
}

std::vector<std::string> readAll(std::string_view bytes, std::size_t block) {
    MemorySource source(bytes);
    return readAll(source, block);
}

TEST(LineReader, SplitsAtEveryKindOfLineEndWhateverTheBlockSize) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "  0\r\nTEXT\r\n", {"  0", "TEXT"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"blanks kept", " v \t\r\n", {" v \t"}},
        {"no final line end", "last", {"last"}},
        {"long line across blocks", std::string(100, 'x') + "\r\ny", {std::string(100, 'x'), "y"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        for (const std::size_t block : {1u, 2u, 3u, 5u, 16u, 17u, 4096u}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            EXPECT_EQ(readAll(c.bytes, block), c.lines);
        }
    }
}

TEST(LineReader, AgreesWithByteByByteReadingAcrossWindowAndBlockEdges) {
    test::withEachInstructionSet([] {
        // Lines of every length around the 64-byte windows, with every kind of line end, so that
        // terminators fall on each offset of a window and of a block.
        std::string bytes;
        const char* ends[] = {"\r\n", "\n", "\r", "\r\n", "\n\r"};
        unsigned seed = 7;
        for (int length = 0; length < 140; ++length) {
            seed = seed * 1103515245u + 12345u;
            bytes += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26));
            bytes += ends[(seed >> 16) % 5];
        }
        const auto expected = test::referenceLines(bytes);
        for (const std::size_t block : {1u, 7u, 63u, 64u, 65u, 128u, 1000u, 1u << 20}) {
            SCOPED_TRACE("block " + std::to_string(block));
            EXPECT_EQ(readAll(bytes, block), expected);
            EXPECT_EQ(readAll(bytes + "tail", block).back(), "tail");
        }
    });
}

TEST(LineReader, RefusesALineLongerThanAnyDrawingHolds) {
    const std::string bytes = "  0\r\n" + std::string(5000, 'x') + "\r\nend";
    MemorySource fits(bytes);
    LineReader roomy(fits, 64, "big.dxf", 8192);
    std::string_view line;
    ASSERT_TRUE(nextLine(roomy, line));
    ASSERT_TRUE(nextLine(roomy, line));
    EXPECT_EQ(line.size(), 5000u);

    MemorySource source(bytes);
    LineReader reader(source, 64, "big.dxf", 4096);
    ASSERT_TRUE(nextLine(reader, line));
    try {
        nextLine(reader, line);
        FAIL() << "no failure";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::LineTooLong);
        EXPECT_EQ(failure.file(), "big.dxf");
        EXPECT_EQ(failure.line(), 2);
    }
}

TEST(LineReader, ReadsAMappingInPlaceAsItReadsBlocks) {
    test::withEachInstructionSet([] {
        // Lines of every length with every kind of line end, cut at sizes around the 64 bytes
        // that are read from a block at the mapping's end.
        std::string bytes;
        const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
        unsigned seed = 3;
        for (int length = 0; length < 300; ++length) {
            seed = seed * 1103515245u + 12345u;
            bytes += std::string(static_cast<std::size_t>(length % 150), static_cast<char>('a' + length % 26));
            bytes += ends[(seed >> 16) % 4];
        }
        for (const std::size_t size : {1u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u, 4095u, 20000u}) {
            const std::string cut = bytes.substr(0, size);
            SCOPED_TRACE("size " + std::to_string(size));
            test::MappedBytes mapped(cut);
            EXPECT_EQ(readAll(mapped, 256), test::referenceLines(cut));
        }
    });
}

TEST(LineReader, RefusesALongLineInAMappingWhereBlocksDo) {
    // Around the longest line, with each line end and with the line's pair passed over or not:
    // the same lines, or the same failure at the same line, as reading in blocks.
    constexpr std::size_t kLongest = 4096;
    struct Outcome {
        std::vector<std::string> lines;
        std::int64_t failedAt = 0;
    };
    auto outcome = [&](ByteSource& source, bool passOver) {
        Outcome out;
        LineReader reader(source, 64, "big.dxf", kLongest, passOver ? quietPairSkipper() : nullptr);
        try {
            reader.forEachLine([&](std::string_view line, std::int64_t number) {
                out.lines.emplace_back(line);
                return number % 2 == 0 ? LineFlow::PassOver : LineFlow::Next;
            });
        } catch (const RunFailure& failure) {
            EXPECT_EQ(failure.kind(), FailureKind::LineTooLong);
            out.failedAt = failure.line();
        }
        return out;
    };
    std::string lead;
    for (int i = 0; i < 100; ++i) lead += " 10\r\n1.5\r\n";
    for (const char* end : {"\r\n", "\n", "\r"}) {
        for (std::size_t length = kLongest - 4; length <= kLongest + 2; ++length) {
            for (const bool passOver : {false, true}) {
                SCOPED_TRACE(std::string(end == std::string("\r") ? "CR" : end == std::string("\n") ? "LF" : "CR LF") +
                             ", length " + std::to_string(length) + (passOver ? ", passed over" : ""));
                const std::string bytes = lead + " 10\r\n" + std::string(length, '7') + end + " 20\r\n2.5\r\n" + lead;
                MemorySource blocks(bytes);
                test::MappedBytes mapped(bytes);
                const Outcome inPlace = outcome(mapped, passOver);
                const Outcome read = outcome(blocks, passOver);
                // Passing over, the lines handed out depend on where blocks end.
                EXPECT_EQ(inPlace.failedAt, read.failedAt);
                if (!passOver) {
                    EXPECT_EQ(inPlace.lines, read.lines);
                }
            }
        }
    }
}

TEST(LineReader, ReleasesOnlyTheMappingBehindIt) {
    std::string bytes;
    while (bytes.size() < (std::size_t{12} << 20)) bytes += "  8\r\nwalls\r\n 10\r\n12.5\r\n";
    test::MappedBytes mapped(bytes);
    const char* start = mapped.mapped().data();
    LineReader reader(mapped, LineReader::kDefaultBlock, "d.dxf", LineReader::kLongestLine, quietPairSkipper());
    bool behind = true;
    std::int64_t count = 0;
    reader.forEachLine([&](std::string_view line, std::int64_t number) {
        // A line read in place lies after what was released.
        if (line.data() >= start && line.data() < start + bytes.size())
            behind = behind && mapped.released <= static_cast<std::size_t>(line.data() - start);
        count = number;
        return LineFlow::PassOver;
    });
    EXPECT_TRUE(behind);
    EXPECT_EQ(count, static_cast<std::int64_t>(test::referenceLines(bytes).size()));
    EXPECT_GT(mapped.released, std::size_t{8} << 20);
}

TEST(LineCursor, FindsTheLinesTheReaderFindsFromAnyLineToAnyEnd) {
    test::withEachInstructionSet([] {
        // Random lines and line ends, read from each line start on up to ends that fall
        // everywhere, against the lines read byte by byte: the same lines, and none whose end
        // is not certain within the bytes (a last CR may have its LF after them).
        std::string bytes;
        const char* ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
        unsigned seed = 5;
        auto random = [&](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        while (bytes.size() < 3000) bytes += std::string(random(90), 'v') + (random(9) == 0 ? "\t" : "") + ends[random(5)];
        test::MappedBytes aligned(bytes); // 64-byte aligned, the blocks readable
        const char* data = aligned.mapped().data();
        const LineEndClassifier classify = lineEndClassifier();
        std::vector<std::size_t> starts = {0};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) starts.push_back(i + 1);
        for (std::size_t k = 0; k + 1 < starts.size(); k += 7) {
            for (std::size_t end = starts[k] + 1; end < bytes.size() - 64; end += 1 + random(150)) {
                const std::size_t begin = starts[k];
                const auto expected = test::referenceLines(bytes.substr(begin, end - begin));
                LineCursor cursor(data, begin, end, classify);
                std::vector<std::string> found;
                std::size_t textEnd = 0, after = 0, from = begin;
                while (cursor.next(textEnd, after)) {
                    found.push_back(bytes.substr(from, textEnd - from));
                    from = after;
                }
                // The whole lines: all of the reference's but a last one that the end cuts, or
                // whose terminator is a CR at the end.
                const char last = bytes[end - 1];
                const std::size_t whole = expected.size() - (last == '\n' ? 0 : 1);
                ASSERT_EQ(found, std::vector<std::string>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(whole)))
                    << begin << ".." << end;
            }
        }
    });
}

TEST(LineReader, PeekAndSkipLeaveLineNumbersAlone) {
    MemorySource source("\xEF\xBB\xBF" "0\nEOF\n");
    LineReader reader(source, 2);
    EXPECT_EQ(reader.peek(3), "\xEF\xBB\xBF");
    reader.skip(3);
    std::string_view line;
    std::int64_t number = 0;
    ASSERT_TRUE(nextLine(reader, line, &number));
    EXPECT_EQ(line, "0");
    EXPECT_EQ(number, 1);
}

} // namespace
} // namespace dxf2csv
