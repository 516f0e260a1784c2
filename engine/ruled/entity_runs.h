#pragma once
// The entities of ENTITIES in runs, and where on each sheet the other geometry of each run is
// drawn: what a drawing read a second time must read again to find which cells hold drawn
// geometry, in memory that does not grow with the drawing.

#include "ruled/sheet.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dxf2csv::ruled {

/// Consecutive entities of ENTITIES, numbered from 0 over the drawing, that draw other
/// geometry: the box around it on each sheet it is drawn on.
struct EntityRun {
    std::uint64_t first = 0; ///< its first entity's number
    std::uint64_t end = 0;   ///< the number past its last
    Box model;
    Box paper;
    bool inModel = false;
    bool inPaper = false;
};

/// Cuts ENTITIES into runs as its entities begin, and keeps the runs that draw something. An
/// entity here is a (0, NAME) of ENTITIES other than VERTEX, ATTRIB, SEQEND and ENDSEC: what
/// follows those belongs to the entity before them, which they do not end.
class EntityRuns {
public:
    /// At most this many runs are kept: when they are full, neighbours join and runs grow twice
    /// as long. Joined runs read more again, but the memory stays within a few hundred KB
    /// whatever the drawing's size.
    static constexpr std::size_t kMaxRuns = 4096;
    /// Entities in a run at first: short enough that a run's box tells where on the sheet its
    /// geometry lies, long enough that the runs of most drawings never join.
    static constexpr std::uint64_t kFirstRunLength = 64;

    /// An entity begins; what `model` and `paper` drew since the last call belongs to the
    /// entities before it.
    void entityBegins(Sheet& model, Sheet& paper) {
        if (count_ - runFirst_ >= runLength_) closeRun(model, paper);
        ++count_;
    }
    /// The last run ends with the drawing.
    void finish(Sheet& model, Sheet& paper) { closeRun(model, paper); }
    /// The runs of `later`, a part of ENTITIES that begins where this one's entities end, go
    /// on from them; `model` and `paper` have drawn for this one's last run.
    void append(const EntityRuns& later, Sheet& model, Sheet& paper);

    /// How many entities have begun.
    std::uint64_t count() const noexcept { return count_; }
    /// The runs that draw something, in the drawing's order.
    std::span<const EntityRun> runs() const noexcept { return runs_; }

private:
    void closeRun(Sheet& model, Sheet& paper);
    /// Keeps `run`, joining neighbours first when kMaxRuns are kept.
    void keep(const EntityRun& run);

    std::uint64_t count_ = 0;
    std::uint64_t runFirst_ = 0; ///< the number of the open run's first entity
    std::uint64_t runLength_ = kFirstRunLength;
    std::vector<EntityRun> runs_;
};

/// Which entities of ENTITIES a second reading reads: those of the runs chosen, asked in the
/// order the entities begin.
class RunChoice {
public:
    RunChoice() = default;
    explicit RunChoice(std::vector<EntityRun> chosen) : chosen_(std::move(chosen)) {}

    /// Whether the entity numbered `entity` is read; numbers are asked in increasing order.
    bool reads(std::uint64_t entity) noexcept {
        while (next_ < chosen_.size() && chosen_[next_].end <= entity) ++next_;
        return next_ < chosen_.size() && chosen_[next_].first <= entity;
    }
    bool empty() const noexcept { return chosen_.empty(); }

private:
    std::vector<EntityRun> chosen_;
    std::size_t next_ = 0;
};

} // namespace dxf2csv::ruled
