#include "ruled/rule_components.h"

#include "ruled/index_set.h"
#include "ruled/indices.h"
#include "ruled/parts.h"
#include "ruled/union_find.h"

#include <algorithm>
#include <numeric>

namespace dxf2csv::ruled {
namespace {

/// Joins the pieces of one direction that overlap, lengthened by their reach, and stand
/// within reach of each other across: pieces are taken in order of `at`; a run of them whose
/// neighbours are within reach forms a band, and within a band overlapping pieces join.
void joinParallel(std::span<const Piece> pieces, std::span<const float> reach, Index offset, UnionFind& sets) {
    // Which pieces are neighbours across decides the bands, ties too: the order is std::sort's.
    std::vector<Index> order = indicesByKey(pieces.size(), [&](Index k) { return pieces[k].at; });
    std::vector<std::pair<double, Index>> byStart; // a band's pieces by where they begin to reach
    std::size_t first = 0;
    while (first < order.size()) {
        std::size_t end = first + 1;
        while (end < order.size()) {
            const Index before = order[end - 1];
            const Index here = order[end];
            if (pieces[here].at - pieces[before].at > double{std::max(reach[before], reach[here])}) break;
            ++end;
        }
        byStart.clear();
        for (std::size_t k = first; k < end; ++k) byStart.push_back({pieces[order[k]].lo - reach[order[k]], order[k]});
        sortByKey(byStart);
        Index runner = byStart[0].second;
        double runEnd = pieces[runner].hi + reach[runner];
        for (std::size_t b = 1; b < byStart.size(); ++b) {
            const Index k = byStart[b].second;
            if (pieces[k].lo - reach[k] <= runEnd) {
                sets.unite(offset + runner, offset + k);
                runEnd = std::max(runEnd, pieces[k].hi + reach[k]);
            } else {
                runner = k;
                runEnd = pieces[k].hi + reach[k];
            }
        }
        first = end;
    }
}

/// How many of the ascending `values` lie below `limit` (or at it too, with `atToo`): a binary
/// search whose steps choose without a branch, so that a sweep over scattered queries is not
/// held up by guessing wrong at every step.
std::size_t ranksBelow(const std::vector<double>& values, double limit, bool atToo) {
    const double* base = values.data();
    std::size_t n = values.size();
    if (n == 0) return 0;
    while (n > 1) {
        const std::size_t half = n / 2;
        const bool below = atToo ? base[half] <= limit : base[half] < limit;
        base += below ? half : 0;
        n -= half;
    }
    return static_cast<std::size_t>(base - values.data()) + (atToo ? *base <= limit : *base < limit);
}

/// Joins every vertical piece to the horizontal pieces it meets, sweeping from left to right.
/// The horizontal pieces that reach the sweep line are kept by rank of height in an IndexSet;
/// `unsure` holds the active ranks that are not yet known to share a group with the next
/// active rank above them. A vertical piece joins the first active rank in its span and
/// then only the unsure neighbours in it, so each join is paid for by the insertion or
/// removal that made a neighbour unsure, never by the number of crossings.
/// The horizontal pieces in the orders the sweep takes them in.
struct SweepOrders {
    std::vector<Index> byHeight; ///< rank -> horizontal piece
    /// Each rank's height and reach, side by side in rank order, for the sorts and the sweep.
    std::vector<double> heightOf, startAt, endAt;
    std::vector<Index> starts; ///< ranks, by where they begin to reach
    std::vector<Index> ends;   ///< ranks, by where they stop reaching
};

SweepOrders sweepOrders(std::span<const Piece> horizontal, std::span<const float> reachH) {
    const std::size_t nh = horizontal.size();
    SweepOrders o;
    o.byHeight = indicesByKeyStable(nh, [&](Index h) { return horizontal[h].at; });
    o.heightOf.resize(nh);
    o.startAt.resize(nh);
    o.endAt.resize(nh);
    for (std::size_t r = 0; r < nh; ++r) {
        const Index h = o.byHeight[r];
        o.heightOf[r] = horizontal[h].at;
        o.startAt[r] = horizontal[h].lo - reachH[h];
        o.endAt[r] = horizontal[h].hi + reachH[h];
    }
    o.starts = indicesByKeyStable(nh, [&](Index r) { return o.startAt[r]; });
    o.ends = indicesByKeyStable(nh, [&](Index r) { return o.endAt[r]; });
    return o;
}

/// `across`: the vertical pieces by where they stand.
void joinCrossing(std::span<const Piece> vertical, std::span<const float> reachV, const SweepOrders& orders,
                  const std::vector<Index>& across, UnionFind& sets) {
    const std::size_t nh = orders.byHeight.size();
    const std::vector<Index>& byHeight = orders.byHeight;
    const std::vector<double>& heightOf = orders.heightOf;
    const std::vector<Index>& starts = orders.starts;
    const std::vector<Index>& ends = orders.ends;
    IndexSet active(nh);
    IndexSet unsure(nh);
    auto startOf = [&](Index r) { return orders.startAt[r]; };
    auto endOf = [&](Index r) { return orders.endAt[r]; };

    std::size_t s = 0, e = 0, v = 0;
    while (v < across.size()) {
        // At one x, pieces begin before the verticals there meet them and end after.
        const double x = vertical[across[v]].at;
        if (s < nh && startOf(starts[s]) <= x) {
            const Index r = starts[s++];
            active.insert(r);
            unsure.insert(r);
            const std::size_t below = active.previous(r);
            if (below != nh) unsure.insert(below);
            continue;
        }
        if (e < nh && endOf(ends[e]) < x) {
            const Index r = ends[e++];
            active.erase(r);
            unsure.erase(r);
            const std::size_t below = active.previous(r);
            if (below != nh) unsure.insert(below);
            continue;
        }
        const Index k = across[v++];
        const Piece& p = vertical[k];
        const double bottom = p.lo - reachV[k];
        const double top = p.hi + reachV[k];
        const std::size_t from = ranksBelow(heightOf, bottom, false);
        const std::size_t to = ranksBelow(heightOf, top, true);
        const std::size_t first = active.next(from);
        if (first >= to) continue;
        const Index self = static_cast<Index>(nh) + k;
        sets.unite(self, byHeight[first]);
        for (std::size_t u = unsure.next(first); u < to;) {
            const std::size_t above = active.next(u + 1);
            if (above >= to) break;
            sets.unite(byHeight[u], byHeight[above]);
            unsure.erase(u);
            u = unsure.next(above);
        }
    }
}

} // namespace

RuleGroups groupRules(std::span<const Piece> horizontal, std::span<const Piece> vertical,
                      std::span<const float> reach) {
    const std::size_t nh = horizontal.size();
    const std::size_t total = nh + vertical.size();
    UnionFind sets(total);
    // Each direction's pieces join among themselves, and are put in the sweep's orders, side
    // by side: the two join disjoint sets of pieces, and so never write the same entries.
    SweepOrders orders;
    std::vector<Index> across;
    // A few thousand pieces take less time than a thread takes to start.
    constexpr std::size_t kFewPieces = 8192;
    inParts(2, total < kFewPieces ? 2 : 1, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t side = begin; side < end; ++side) {
            if (side == 0) {
                joinParallel(horizontal, reach.first(nh), 0, sets);
                orders = sweepOrders(horizontal, reach.first(nh));
            } else {
                joinParallel(vertical, reach.subspan(nh), static_cast<Index>(nh), sets);
                across = indicesByKeyStable(vertical.size(), [&](Index k) { return vertical[k].at; });
            }
        }
    });
    joinCrossing(vertical, reach.subspan(nh), orders, across, sets);

    RuleGroups groups;
    groups.groupOf.assign(total, 0);
    std::vector<Index> number(total, ~Index{0});
    for (std::size_t k = 0; k < total; ++k) {
        const Index root = sets.find(static_cast<Index>(k));
        if (number[root] == ~Index{0}) number[root] = groups.count++;
        groups.groupOf[k] = number[root];
    }
    return groups;
}

} // namespace dxf2csv::ruled
