#include "reading/line_reader.h"

#include "messages/run_failure.h"
#include "reading/line_cursor.h"

#include <cstring>

namespace dxf2csv {
namespace {

// Room after the data, so a 64-byte window that starts inside it never leaves the buffer.
constexpr std::size_t kPadding = 64;

// The pages of a mapping behind the reader are released every so many bytes: the memory
// mapped at any time stays near this (and the longest line).
constexpr std::size_t kReleaseStep = std::size_t{4} << 20;

// How far ahead of a window its bytes are asked for (as measured for the skipper).
constexpr std::size_t kPrefetchAhead = 2048;

} // namespace

LineReader::LineReader(ByteSource& source, std::size_t blockSize, std::string name, std::size_t longestLine,
                       LineSkipper skipper)
    : source_(&source),
      input_(source),
      name_(std::move(name)),
      longestLine_(longestLine),
      skipper_(skipper),
      buffer_(new (std::align_val_t{64}) char[blockSize + kPadding]),
      capacity_(blockSize),
      classify_(lineEndClassifier()) {
    std::memset(buffer_.get() + capacity_, 0, kPadding);
    data_ = buffer_.get();
    // In place up to the last 64 bytes: a window that starts before them ends inside the file.
    mapped_ = source.mapped();
    if (!mapped_.empty()) {
        data_ = mapped_.data();
        end_ = mapped_.size() > kPadding ? mapped_.size() - kPadding : 0;
        inMapping_ = true;
        releaseAt_ = kReleaseStep;
    }
}

void LineReader::failIfCut() const {
    if (input_.mappingCut()) throw RunFailure(FailureKind::InputCannotBeRead, name_, 0, Detail::FileCut, {});
}

void LineReader::leaveMapping() {
    // What is left, from the next line on, is read in blocks.
    tail_.emplace(mapped_.substr(begin_));
    source_->releaseMappedBefore(begin_);
    source_ = &*tail_;
    inMapping_ = false;
    data_ = buffer_.get();
    dataOffset_ += begin_;
    begin_ = 0;
    end_ = 0;
}

void LineReader::refill() {
    if (inMapping_) leaveMapping();
    const std::size_t kept = end_ - begin_;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
        dataOffset_ += begin_;
        begin_ = 0;
        end_ = kept;
    }
    if (end_ == capacity_) {
        // One line longer than a block: make room for it, up to the longest line allowed.
        if (capacity_ >= longestLine_)
            throw RunFailure(FailureKind::LineTooLong, name_, lineNumber_ + 1, Detail::NoLineEnd,
                             {std::to_string(longestLine_)});
        capacity_ *= 2;
        std::unique_ptr<char[], AlignedDelete> larger(new (std::align_val_t{64}) char[capacity_ + kPadding]);
        std::memcpy(larger.get(), buffer_.get(), end_);
        std::memset(larger.get() + capacity_, 0, kPadding);
        buffer_ = std::move(larger);
        data_ = buffer_.get();
    }
    const ReadResult got = source_->read(buffer_.get() + end_, capacity_ - end_);
    if (!got.error.empty())
        throw RunFailure(FailureKind::InputCannotBeRead, name_, lineNumber_ + 1, Detail::ReadError, {got.error});
    if (got.size == 0) atEnd_ = true;
    end_ += got.size;
    restartScan();
}

void LineReader::restartScan() {
    // Scan again from the next line: its window may have been cut short by the old end. The
    // byte before a line start is never a CR whose LF is still to come, so no CR carries over.
    ends_ = 0;
    crlf_ = 0;
    nextWindow_ = begin_;
    carryCr_ = false;
}

void LineReader::scanWindow() {
    windowStart_ = nextWindow_;
    nextWindow_ += 64;
    const char* p = data_ + windowStart_;
    // A mapping is read from the file cache, not from a block just copied: the bytes ahead are
    // asked for early, as the quiet-pair skipper does.
    __builtin_prefetch(p + kPrefetchAhead);
    const std::size_t valid = end_ - windowStart_;
    const std::uint64_t inData = firstBytes(valid);
    const ClassMasks<2> bytes = classify_(p);
    const std::uint64_t cr = bytes[0] & inData;
    const bool lfAfter = valid > 64 && p[64] == '\n';
    const LineEnds found = lineEnds(cr, bytes[1] & inData, carryCr_, lfAfter);
    std::uint64_t ends = found.ends;
    // A CR as the last byte read may yet be followed by an LF: it waits for the next block.
    if (!atEnd_ && valid <= 64 && (cr >> (valid - 1) & 1) != 0) ends &= ~(std::uint64_t{1} << (valid - 1));
    ends_ = ends;
    crlf_ = found.crlf;
    carryCr_ = (cr >> 63) != 0;
    if (inMapping_) checkMappedWindow(ends);
}

void LineReader::checkMappedWindow(std::uint64_t ends) {
    if (begin_ >= releaseAt_) {
        source_->releaseMappedBefore(begin_);
        releaseAt_ = begin_ + kReleaseStep;
    }
    // Read in blocks, the line from begin_ fails when its terminator's last byte does not fit
    // in the longest line's bytes; a CR in the last of them waits for the byte after it, and
    // so fails too.
    const std::size_t limit = begin_ + longestLine_;
    if (windowStart_ + 64 < limit) return;
    const std::size_t last = windowStart_ + (ends != 0 ? static_cast<unsigned>(__builtin_ctzll(ends)) : 64);
    if (last + 1 < limit || (last + 1 == limit && data_[last] == '\n')) return;
    throw RunFailure(FailureKind::LineTooLong, name_, lineNumber_ + 1, Detail::NoLineEnd,
                     {std::to_string(longestLine_)});
}

std::string_view LineReader::peek(std::size_t size) {
    while (end_ - begin_ < size && !atEnd_) refill();
    const std::size_t n = end_ - begin_ < size ? end_ - begin_ : size;
    return std::string_view(data_ + begin_, n);
}

void LineReader::skip(std::size_t size) {
    begin_ += size;
    restartScan();
}

} // namespace dxf2csv
