#pragma once
// Streams a drawing in large blocks and hands out its lines without copying them. The reader
// knows lines and their numbers, nothing of DXF: which lines may be passed over unseen is
// decided by a skipper that its owner gives it.

#include "messages/run_failure.h"
#include "reading/byte_source.h"
#include "reading/instruction_set.h"
#include "reading/line_cursor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <new>
#include <string>
#include <string_view>

namespace dxf2csv {

/// Lines passed over by a skipper: how many, and where the line after them starts.
struct PassedOver {
    std::int64_t lines = 0;
    std::size_t next = 0;
};

/// Finds whole lines to pass over in data[begin, end), where `begin` starts a line. `data` is
/// aligned to 64 bytes, and the whole 64-byte blocks that hold data[begin, end) may be read
/// (the bytes around the data are there, but are no data).
using LineSkipper = PassedOver (*)(const char* data, std::size_t begin, std::size_t end);

/// Reads whole lines in data[begin, end) for its `context`, as a skipper does (with the same
/// bytes readable, and at least 64 past `end`), and says how many it read and where the line
/// after them starts.
using BodyReader = PassedOver (*)(void* context, const char* data, std::size_t begin, std::size_t end);

/// What a line handler asks for next.
enum class LineFlow {
    Stop,     ///< no more lines
    Next,     ///< the next line
    PassOver, ///< let the skipper pass over what it can from the next line on, then go on
    ReadBody, ///< let the body reader read what it can from the next line on, then go on
    Jump,     ///< go on at the place that LineReader::jumpTo() named
};

/// Lines end at CR LF, at a lone CR and at a lone LF; the terminator is not part of the line.
/// Memory is one block plus the longest line. A source that maps its bytes (a large file) is
/// read in place, without a copy, up to its last 64 bytes, and the lines from there on from a
/// block; the pages behind the reader are released as it goes, so that memory stays at a window
/// of the mapping.
class LineReader {
public:
    static constexpr std::size_t kDefaultBlock = std::size_t{256} << 10;

    /// DXF lines are short (a value holds at most a few thousand bytes), so a line longer than
    /// this is no drawing; refusing it keeps memory bounded whatever the input.
    static constexpr std::size_t kLongestLine = std::size_t{4} << 20;

    /// `name` names the input in failures.
    explicit LineReader(ByteSource& source, std::size_t blockSize = kDefaultBlock, std::string name = {},
                        std::size_t longestLine = kLongestLine, LineSkipper skipper = nullptr);

    /// Calls handle(line, number) for each line in turn (the first line is number 1) until
    /// it returns LineFlow::Stop or the input ends. A line stays valid during its
    /// call only.
    /// Throws RunFailure: LineTooLong, and InputCannotBeRead when the source fails or lost
    /// bytes it had mapped (that failure then replaces any other the lost bytes caused).
    template <class Handler>
    void forEachLine(Handler&& handle) {
        try {
            readLines(handle);
        } catch (const RunFailure&) {
            failIfCut();
            throw;
        }
        failIfCut();
    }

    /// The reader that LineFlow::ReadBody calls, with its context.
    void setBodyReader(BodyReader reader, void* context) noexcept {
        bodyReader_ = reader;
        bodyContext_ = context;
    }

    /// How many lines have been handed out or passed over: after forEachLine has run to the
    /// end of the input, the number of the drawing's last line.
    std::int64_t linesRead() const noexcept { return lineNumber_; }

    /// The source's bytes while they are read in place from its mapping (up to its last 64);
    /// empty otherwise. A line handed out then lies within them.
    std::string_view mappingReadInPlace() const noexcept { return inMapping_ ? mapped_ : std::string_view(); }
    /// The source the lines are read from.
    ByteSource& source() noexcept { return input_; }
    /// Where in the source a byte of the line just handed out lies.
    std::uint64_t offsetOf(const char* byte) const noexcept {
        return dataOffset_ + static_cast<std::uint64_t>(byte - data_);
    }
    /// For a handler about to return LineFlow::Jump, while the mapping is read in place: the
    /// next line starts at `offset` of the mapping, past the line just handed out, and
    /// `linesBetween` lines lie between the two (a part read by another reader).
    void jumpTo(std::size_t offset, std::int64_t linesBetween) noexcept {
        jumpOffset_ = offset;
        jumpLines_ = linesBetween;
    }
    /// The first `size` bytes not yet handed out (fewer at the end of the input).
    std::string_view peek(std::size_t size);
    /// Drops `size` bytes that peek() returned, without counting a line.
    void skip(std::size_t size);

private:
    /// forEachLine's loop.
    template <class Handler>
    void readLines(Handler& handle) {
        // Line ends are found 64 bytes at a time as bit masks; within a window the positions
        // live in locals and each line is handed out without looking at its bytes again.
        for (;;) {
            const char* data = data_;
            const std::size_t windowStart = windowStart_;
            const std::uint64_t crlf = crlf_;
            std::uint64_t ends = ends_;
            std::size_t begin = begin_;
            std::int64_t number = lineNumber_;
            while (ends != 0) {
                const unsigned bit = static_cast<unsigned>(__builtin_ctzll(ends));
                const std::size_t last = windowStart + bit; // last byte of the terminator
                const std::size_t terminator = 1 + ((crlf >> bit) & 1);
                const std::string_view line(data + begin, last + 1 - terminator - begin);
                begin = last + 1;
                ends &= ends - 1;
                ++number;
                const LineFlow flow = handle(line, number);
                if (flow == LineFlow::Stop) {
                    begin_ = begin;
                    ends_ = ends;
                    lineNumber_ = number;
                    return;
                }
                if (flow == LineFlow::Jump) {
                    number += jumpLines_;
                    begin = jumpOffset_;
                    ends = 0;
                    nextWindow_ = begin;
                    carryCr_ = false;
                    continue;
                }
                if (flow >= LineFlow::PassOver) {
                    // No line longer than the longest allowed is passed over unseen.
                    const std::size_t end = end_ - begin > longestLine_ ? begin + longestLine_ : end_;
                    PassedOver passed;
                    if (flow == LineFlow::PassOver && skipper_ != nullptr) passed = skipper_(data, begin, end);
                    if (flow == LineFlow::ReadBody && bodyReader_ != nullptr)
                        passed = bodyReader_(bodyContext_, data, begin, end);
                    if (passed.lines != 0) {
                        // Go on after them, with windows from there.
                        number += passed.lines;
                        begin = passed.next;
                        ends = 0;
                        nextWindow_ = begin;
                        carryCr_ = false;
                    }
                }
            }
            begin_ = begin;
            ends_ = 0;
            lineNumber_ = number;
            if (nextWindow_ < end_) {
                scanWindow();
            } else if (!atEnd_) {
                refill();
            } else {
                if (begin_ == end_) return;
                // The last line has no terminator.
                const std::string_view line(data + begin_, end_ - begin_);
                begin_ = end_;
                handle(line, ++lineNumber_);
                return;
            }
        }
    }

    /// Throws RunFailure(InputCannotBeRead) when the source lost mapped bytes.
    void failIfCut() const;
    /// Keeps the unread bytes, grows the buffer when they fill it, and reads more.
    /// Throws RunFailure: LineTooLong past the longest line, InputCannotBeRead.
    void refill();
    /// Finds the line ends of the next 64-byte window.
    void scanWindow();
    /// Forgets the masks; scanning goes on at the next line.
    void restartScan();
    /// Reading a mapping in place: releases the pages behind the reader, and refuses a line
    /// longer than the longest allowed as reading in blocks does (`ends`: the window's ends).
    void checkMappedWindow(std::uint64_t ends);
    /// Goes on from the mapping's last bytes to reading them in blocks.
    void leaveMapping();

    ByteSource* source_; ///< the source, or tail_ after the mapping
    ByteSource& input_;  ///< the source as given
    std::string name_;
    std::size_t longestLine_;
    LineSkipper skipper_;
    BodyReader bodyReader_ = nullptr;
    void* bodyContext_ = nullptr;
    /// Frees memory from aligned new[].
    struct AlignedDelete {
        void operator()(char* p) const noexcept { ::operator delete[](p, std::align_val_t{64}); }
    };
    /// capacity_ bytes and a zeroed padding, aligned to 64 bytes; not zero-filled.
    std::unique_ptr<char[], AlignedDelete> buffer_;
    std::size_t capacity_;
    const char* data_;              ///< the bytes: the buffer, or the mapping while reading it in place
    std::string_view mapped_;       ///< the source's mapped bytes, when it maps them
    bool inMapping_ = false;        ///< data_ is the mapping
    std::optional<MemorySource> tail_; ///< the mapping's last bytes, read in blocks
    std::size_t releaseAt_ = 0;     ///< the next offset at which the pages behind are released
    LineEndClassifier classify_;
    std::uint64_t dataOffset_ = 0; ///< where data_[0] lies in the source
    std::size_t jumpOffset_ = 0;   ///< jumpTo()'s place
    std::int64_t jumpLines_ = 0;   ///< and the lines it passes
    std::size_t begin_ = 0;       ///< start of the next line
    std::size_t end_ = 0;         ///< end of the bytes read
    std::size_t windowStart_ = 0; ///< where bit 0 of the masks lies
    std::size_t nextWindow_ = 0;  ///< the next window to scan
    std::uint64_t ends_ = 0;      ///< last byte of each terminator not yet handed out
    std::uint64_t crlf_ = 0;      ///< the LF bytes that end a CR LF
    bool carryCr_ = false;        ///< the byte before nextWindow_ is a CR
    bool atEnd_ = false;
    std::int64_t lineNumber_ = 0;
};

} // namespace dxf2csv
