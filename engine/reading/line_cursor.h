#pragma once
// Lines found straight in the reader's bytes from some line on, for a reader of pairs that runs
// ahead of the line loop (the body of a drawn entity): the same lines as the line reader's,
// found 64 bytes at a time as bit masks, so that finding the next line never waits for the
// bytes of the last one.

#include "reading/byte_classes.h"
#include "reading/line_ends.h"

#include <cstddef>
#include <cstdint>

namespace dxf2csv {

/// The CR (mask 0) and LF (mask 1) bytes of a 64-byte block.
using LineEndClassifier = ClassMasks<2> (*)(const char* block) noexcept;

/// The classifier of the widest instruction set the processor has (within a test's limit).
LineEndClassifier lineEndClassifier() noexcept;

class LineCursor {
public:
    /// Lines from data + begin, where a line starts, in bytes that end at data + end; `data`
    /// starts on a 64-byte boundary and the whole 64-byte blocks that hold the bytes may be
    /// read, and one byte past them.
    LineCursor(const char* data, std::size_t begin, std::size_t end, LineEndClassifier classify) noexcept
        : data_(data), end_(end), block_(begin & ~std::size_t{63}), classify_(classify) {
        scan(~std::uint64_t{0} << (begin - block_));
    }

    /// The line after the last one given: where its text ends and where the next line starts.
    /// False when its terminator is not within the bytes (a last CR may yet be followed by an
    /// LF).
    bool next(std::size_t& textEnd, std::size_t& after) noexcept {
        while (ends_ == 0) {
            block_ += 64;
            if (block_ >= end_) return false;
            scan(~std::uint64_t{0});
        }
        const auto bit = static_cast<unsigned>(__builtin_ctzll(ends_));
        ends_ &= ends_ - 1;
        after = block_ + bit + 1;
        textEnd = after - 1 - ((crlf_ >> bit) & 1);
        return true;
    }

private:
    /// The ends of the block at block_, among the bytes `from`.
    void scan(std::uint64_t from) noexcept {
        // Bytes mapped from the file cache are asked for ahead, as the line reader does.
        __builtin_prefetch(data_ + block_ + kPrefetchAhead);
        const ClassMasks<2> bytes = classify_(data_ + block_);
        const std::uint64_t valid = from & firstBytes(end_ - block_);
        const std::uint64_t cr = bytes[0] & valid;
        const bool lfAfter = end_ - block_ > 64 && data_[block_ + 64] == '\n';
        const LineEnds found = lineEnds(cr, bytes[1] & valid, crBefore_, lfAfter);
        // A CR as the last byte may yet be followed by an LF: it ends nothing yet.
        const std::uint64_t lastByte = end_ - block_ > 64 ? 0 : std::uint64_t{1} << (end_ - block_ - 1);
        ends_ = found.ends & ~(cr & lastByte);
        crlf_ = found.crlf;
        crBefore_ = (cr >> 63) != 0;
    }

    static constexpr std::size_t kPrefetchAhead = 2048;

    const char* data_;
    std::size_t end_;
    std::size_t block_;
    LineEndClassifier classify_;
    std::uint64_t ends_ = 0;
    std::uint64_t crlf_ = 0;
    bool crBefore_ = false;
};

} // namespace dxf2csv
