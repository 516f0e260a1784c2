/*
 * Cuts entities into runs and keeps, for each run that drew on either sheet, the box of what it
 * drew there. closeRun takes each sheet's bounds drawn since the last close, then starts the next
 * run at the current count. append closes this part's open run before shifting the later part's
 * run numbers past this part's count.
 */
#include "ruled/entity_runs.h"

#include <algorithm>

namespace dxf2csv::ruled {
namespace {

void widen(Box& box, bool& any, const Box& more, bool anyMore) {
    // A box with nothing in it takes `more` whole rather than growing from its unset value.
    if (!anyMore) return;
    if (!any) {
        box = more;
        any = true;
        return;
    }
    grow(box, more.min);
    grow(box, more.max);
}

} // namespace

void EntityRuns::closeRun(Sheet& model, Sheet& paper) {
    // The open run holds the entities begun so far from its first on.
    EntityRun run;
    run.first = runFirst_;
    run.end = count_;
    runFirst_ = count_;
    run.inModel = model.takeDrawnBounds(run.model);
    run.inPaper = paper.takeDrawnBounds(run.paper);
    // A run that drew on neither sheet is dropped.
    if (run.inModel || run.inPaper) keep(run);
}

void EntityRuns::append(const EntityRuns& later, Sheet& model, Sheet& paper) {
    closeRun(model, paper);
    for (EntityRun run : later.runs_) {
        run.first += count_;
        run.end += count_;
        keep(run);
    }
    count_ += later.count_;
    runFirst_ = count_;
    // The longer run length is kept, so new runs are at least as long as any joined run already
    // kept.
    runLength_ = std::max(runLength_, later.runLength_);
}

void EntityRuns::keep(const EntityRun& run) {
    if (runs_.size() == kMaxRuns) {
        // Neighbours join: each pair becomes one run over both, its boxes around both.
        std::size_t kept = 0;
        for (std::size_t k = 0; k < runs_.size(); k += 2) {
            EntityRun joined = runs_[k];
            if (k + 1 < runs_.size()) {
                const EntityRun& next = runs_[k + 1];
                joined.end = next.end;
                widen(joined.model, joined.inModel, next.model, next.inModel);
                widen(joined.paper, joined.inPaper, next.paper, next.inPaper);
            }
            runs_[kept++] = joined;
        }
        runs_.resize(kept);
        // Example: 4096 runs of 64 fold into 2048 runs of 128; run length doubles so runs closed
        // later match them.
        runLength_ *= 2;
    }
    runs_.push_back(run);
}

} // namespace dxf2csv::ruled
