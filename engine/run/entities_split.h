#pragma once
// A large ENTITIES section read in two parts side by side: the main reading reads on from the
// section's start, while a thread of its own reads the later part, from an entity about
// halfway to the drawing's end up to the pair that ends the section. Where the main reading
// comes to the later part's first line, it takes in what that part read and jumps past it;
// a later part that could not be read whole, or that turns out no part of the section, is
// dropped and the main reading reads on itself, so that the outcome is the one reading alone
// gives, failures and their lines included.

#include "reading/byte_source.h"
#include "reading/line_reader.h"
#include "ruled/sheet_reader.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace dxf2csv {

struct RunContext;
struct PartEnd;

class EntitiesSplit {
public:
    /// A section shorter than this is read at once by one reading: a thread and the meeting
    /// cost about a millisecond, what a few megabytes take to read.
    static constexpr std::size_t kSmallestSplit = std::size_t{8} << 20;

    /// Starts reading the later part of the ENTITIES section whose name's value line begins at
    /// `from` in the mapping `lines` reads in place, when what remains of the drawing is large
    /// enough and an entity begins about halfway through it; nothing otherwise. `first` is the
    /// main reading's sheet reader, whose blocks the later part places; both it and `context`
    /// outlive the split.
    static std::unique_ptr<EntitiesSplit> start(LineReader& lines, std::uint64_t from, const ruled::SheetReader& first,
                                                const RunContext& context);

    /// Stops the later part's reading, when it goes on, and waits for its thread.
    ~EntitiesSplit();
    EntitiesSplit(const EntitiesSplit&) = delete;
    EntitiesSplit& operator=(const EntitiesSplit&) = delete;

    /// The first byte of the later part's first line, in the main reading's mapping.
    const char* meetingPoint() const noexcept { return meeting_; }

    /// Where the main reading goes on after the later part: the pair that ended it.
    struct Jump {
        std::size_t offset;  ///< its code line's place in the mapping
        std::int64_t line;   ///< its code line's number, the later part's first line being 1
    };
    /// The main reading has come to the meeting point, as a code line of the section, after
    /// `linesBefore` lines: waits for the later part and, when it was read whole and `reader`
    /// can take it in, gives it to `reader` and says where to go on; nothing when the main
    /// reading is to read on itself.
    std::optional<Jump> meet(ruled::SheetReader& reader, std::int64_t linesBefore);

    /// Where the later part may begin: the first line that begins after `from` in `bytes` and is a
    /// code line 0 followed by an entity's name that begins an entity of its own (not a
    /// VERTEX, an ATTRIB or an SEQEND, which belong to the one before, nor a section's mark),
    /// within `searched` bytes; nothing when there is none.
    static std::optional<std::size_t> entityStartFrom(std::string_view bytes, std::size_t from, std::size_t searched);

    /// How many later parts the process has taken in: for the tests and benchmarks that must
    /// know that a drawing was read in two parts.
    static std::uint64_t partsTaken() noexcept { return taken_.load(std::memory_order_relaxed); }

private:
    EntitiesSplit(LineReader& lines, std::size_t begin, const ruled::SheetReader& first, const RunContext& context);
    void read(const RunContext& context);

    std::size_t aligned_; ///< where the later part's bytes are taken from: its start, to 64 bytes
    const char* meeting_;
    MappedPart source_;
    LineReader lines_;
    ruled::SheetReader reader_;
    std::atomic<bool> cancel_{false};
    std::exception_ptr failed_;
    bool whole_ = false;        ///< read up to a (0, ENDSEC)
    std::uint64_t endOffset_ = 0;
    std::int64_t endLine_ = 0;
    std::thread thread_;
    static std::atomic<std::uint64_t> taken_;
};

} // namespace dxf2csv
