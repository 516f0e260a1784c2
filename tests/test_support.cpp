/*
 * Builds small DXF drawings as text, runs in-memory conversions and supplies plain versions of the
 * line splitter and the two exchange passes, which tests set against the real code. convert and
 * failureOf both hand a MemorySource to convertDrawing with a StringSink, under the name
 * "test.dxf". convert records a thrown RunFailure as a test failure and still returns the CSV that
 * reached the sink, while failureOf returns the failure. MappedBytes keeps its bytes in a
 * zero-filled, 64-aligned buffer. TempDir makes a fresh folder and removes it on destruction, even
 * where a test took write permission away.
 */
#include "test_support.h"

#include "output/output_sink.h"
#include "reading/line_reader.h"
#include "run/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

namespace dxf2csv::test {

Converted convert(std::string_view drawing, std::string_view tolerance, TableSource tables) {
    MemorySource source(drawing);
    StringSink sink;
    Converted result;
    try {
        // Only a successful run fills report; after a throw it stays empty, and csv still gets
        // what the sink held before the failure.
        result.report = convertDrawing(source, sink, {std::string(tolerance), CsvEncoding::Drawing, tables}, "test.dxf").lines();
    } catch (const RunFailure& failure) {
        ADD_FAILURE() << "unexpected failure: " << failure.what();
    }
    result.csv = sink.data();
    return result;
}

std::optional<RunFailure> failureOf(std::string_view drawing, std::string_view tolerance, TableSource tables) {
    MemorySource source(drawing);
    StringSink sink;
    try {
        convertDrawing(source, sink, {std::string(tolerance), CsvEncoding::Drawing, tables}, "test.dxf");
    } catch (const RunFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

std::string textEntity(std::string_view handle, std::string_view content, std::string_view x,
                       std::string_view y, std::string_view extra) {
    // The 20 pair is always 0 and the given y goes in the 21 pair, so tests place text by 10 and
    // 21 only.
    std::string out = "  0\nTEXT\n  5\n";
    out += handle;
    out += "\n  8\n0\n 10\n";
    out += x;
    out += "\n 20\n0\n  1\n";
    out += content;
    out += "\n 21\n";
    out += y;
    out += "\n";
    out += extra;
    return out;
}

std::string groupObject(const std::vector<std::string>& handles) {
    // Every group built here has handle F0 and name "table"; each handle then follows as its own
    // 340 pair.
    std::string out = "  0\nGROUP\n  5\nF0\n300\ntable\n 70\n0\n 71\n1\n";
    for (const std::string& handle : handles) out += "340\n" + handle + "\n";
    return out;
}

std::string drawing(std::string_view entities, std::string_view objects) {
    // The header holds only $ACADVER, and the drawing has no BLOCKS section.
    std::string out = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";
    out += "  0\nSECTION\n  2\nENTITIES\n";
    out += entities;
    out += "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n";
    out += objects;
    out += "  0\nENDSEC\n  0\nEOF\n";
    return out;
}

namespace {
// Rounds up to a whole number of 64-byte blocks, at least one: size 0 gives 64, 64 gives 64, 65
// gives 128.
std::size_t wholeBlocks(std::size_t size) { return std::max<std::size_t>(64, (size + 63) / 64 * 64); }
} // namespace

MappedBytes::MappedBytes(std::string_view bytes)
    : storage_(new (std::align_val_t{64}) char[wholeBlocks(bytes.size())]), size_(bytes.size()) {
    // The whole buffer is zeroed before the copy, so every byte past size_ up to the block's end
    // reads as '\0'.
    std::fill(storage_.get(), storage_.get() + wholeBlocks(bytes.size()), '\0');
    std::copy(bytes.begin(), bytes.end(), storage_.get());
}

std::vector<std::string> referenceLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // CR, LF and CR LF each end one line: "a\r\nb" gives {"a","b"}, "a\n\nb" gives
        // {"a","","b"}.
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(current);
            current.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current += bytes[i];
        }
    }
    // A last line with no ending is kept only when not empty, so "a\n" gives {"a"} and no empty
    // line follows.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::vector<int> plainPasses(const std::vector<double>& x, const std::vector<double>& y, double t) {
    std::vector<int> slot(x.size());
    for (std::size_t k = 0; k < slot.size(); ++k) slot[k] = static_cast<int>(k);
    auto X = [&](std::size_t k) { return x[static_cast<std::size_t>(slot[k])]; };
    auto Y = [&](std::size_t k) { return y[static_cast<std::size_t>(slot[k])]; };
    const std::size_t n = slot.size();
    // First pass: a pair whose Y differ by more than t is put in falling Y. With y {0,40} and t
    // 10, 40 exceeds 10 and Y(0) < Y(1), so slot becomes {1,0}.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (std::fabs(Y(i) - Y(j)) > t)
                if (Y(i) < Y(j)) std::swap(slot[i], slot[j]);
    // Second pass: members whose Y lie within t of each other are put in rising X; each test reads
    // the slots as they stand after earlier swaps.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (X(i) > X(j))
                if (std::fabs(Y(i) - Y(j)) < t) std::swap(slot[i], slot[j]);
    return slot;
}

TempDir::TempDir() {
#ifdef _WIN32
    std::random_device random;
    // Names are random, and create_directory gives false for one that already exists, so the loop
    // tries again, at most 100 times.
    for (int attempt = 0; root_.empty(); ++attempt) {
        if (attempt == 100) throw std::runtime_error("cannot create a temporary folder");
        const auto candidate = std::filesystem::temp_directory_path() / ("dxf2csv-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) root_ = candidate;
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "dxf2csv-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, so pattern then names the folder it
    // made.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
#endif
}

TempDir::~TempDir() {
    // Errors are collected and ignored, so the destructor does not throw.
    std::error_code ignored;
    // Give back write permission that a test took away, so everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> TempDir::names() const {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, std::string_view bytes) {
    // Binary mode keeps LF and CR LF exactly as given; an existing file is truncated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace dxf2csv::test
