#include "run/entities_split.h"

#include "output/run_context.h"
#include "reading/dxf_names.h"
#include "reading/number_reading.h"
#include "reading/quiet_pairs.h"
#include "reading/text_view.h"
#include "ruled/entity_codes.h"
#include "run/pair_scanner.h"

namespace dxf2csv {
namespace {

/// How far past the halfway point an entity's start is looked for: a drawing's pairs are
/// short, and a value far longer than this holds no entity's start to split at.
constexpr std::size_t kSearched = std::size_t{1} << 20;

/// The start of the line after the one that holds bytes[at], or bytes.size().
std::size_t nextLineStart(std::string_view bytes, std::size_t at) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return bytes.size();
    return end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
}

/// The line from `start`, without its terminator.
std::string_view lineFrom(std::string_view bytes, std::size_t start) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    return bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

std::atomic<std::uint64_t> EntitiesSplit::taken_{0};

std::optional<std::size_t> EntitiesSplit::entityStartFrom(std::string_view bytes, std::size_t from,
                                                          std::size_t searched) {
    if (from >= bytes.size()) return std::nullopt;
    const std::size_t limit = std::min(bytes.size(), from + searched);
    for (std::size_t line = nextLineStart(bytes, from); line < limit;) {
        const std::size_t next = nextLineStart(bytes, line);
        if (next >= bytes.size()) break;
        const Floored16 code = readGroupCode(lineFrom(bytes, line));
        const std::string_view name = trimBlanks(lineFrom(bytes, next));
        // A value line is followed by a code line, which is a number: a line 0 followed by a
        // name is the code line of an entity's start.
        if (code.status == NumberStatus::Ok && code.value == 0 && !name.empty() && name[0] >= 'A' && name[0] <= 'Z' &&
            name != ruled::names::kVertex && name != ruled::names::kAttrib && name != ruled::names::kSeqEnd &&
            name != names::kEndSection && name != names::kSection && name != names::kEndOfFile)
            return line;
        line = next;
    }
    return std::nullopt;
}

std::unique_ptr<EntitiesSplit> EntitiesSplit::start(LineReader& lines, std::uint64_t from,
                                                    const ruled::SheetReader& first, const RunContext& context) {
    const std::string_view mapping = lines.mappingReadInPlace();
    // The main reading meets the part in the bytes it reads in place: all but the last 64.
    if (mapping.size() < 64 || from + kSmallestSplit > mapping.size() - 64) return nullptr;
    const std::size_t halfway = static_cast<std::size_t>(from) + (mapping.size() - static_cast<std::size_t>(from)) / 2;
    const std::optional<std::size_t> begin = entityStartFrom(mapping.substr(0, mapping.size() - 64), halfway, kSearched);
    if (!begin) return nullptr;
    std::unique_ptr<EntitiesSplit> split(new EntitiesSplit(lines, *begin, first, context));
    try {
        split->thread_ = std::thread([raw = split.get(), &context] { raw->read(context); });
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had: one reading
    }
    return split;
}

EntitiesSplit::EntitiesSplit(LineReader& lines, std::size_t begin, const ruled::SheetReader& first,
                             const RunContext& context)
    : aligned_(begin & ~std::size_t{63}),
      meeting_(lines.mappingReadInPlace().data() + begin),
      source_(lines.source(), lines.mappingReadInPlace(), aligned_),
      lines_(source_, LineReader::kDefaultBlock, context.file, LineReader::kLongestLine, quietPairSkipper()),
      reader_(first, context.file, ruled::SheetReader::LaterPart{}) {
    lines_.skip(begin - aligned_);
}

void EntitiesSplit::read(const RunContext& context) {
    try {
        PairScanner scanner(lines_, ScanPlan{.groups = false, .rules = true, .part = true}, 0, context, &reader_);
        scanner.stopWhen(&cancel_);
        scanner.run();
        reader_.endPart();
        const PartEnd end = scanner.partEnd();
        whole_ = end.sectionEnds;
        endOffset_ = aligned_ + end.offset;
        endLine_ = end.line;
    } catch (...) {
        failed_ = std::current_exception();
    }
}

EntitiesSplit::~EntitiesSplit() {
    cancel_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

std::optional<EntitiesSplit::Jump> EntitiesSplit::meet(ruled::SheetReader& reader, std::int64_t linesBefore) {
    if (thread_.joinable()) thread_.join();
    // A part that failed, or that ended elsewhere than at its section's end, is read again by
    // the main reading, which then fails or ends as one reading alone does.
    if (failed_ || !whole_ || !reader.canTakeLater(reader_)) return std::nullopt;
    reader.takeLater(reader_, linesBefore);
    taken_.fetch_add(1, std::memory_order_relaxed);
    return Jump{static_cast<std::size_t>(endOffset_), endLine_};
}

} // namespace dxf2csv
