/*
 * Splits a sheet's segments by direction into horizontal and vertical pieces and slanted middles,
 * then joins one direction's pieces into rules. Pieces whose positions lie within `near` of a
 * run's first piece share one line, placed where its longest piece stands; along that line, pieces
 * whose gaps are at most `near` merge into one rule. joinRules reorders the span it is given and
 * refills the vectors it is handed.
 */
#include "ruled/rules.h"

#include <algorithm>
#include <cmath>

namespace dxf2csv::ruled {

SortedSegments sortSegments(std::span<const Segment> segments) {
    SortedSegments sorted;
    // Counted first, so that each array takes only the memory its pieces need.
    std::size_t horizontal = 0;
    for (const Segment& s : segments) horizontal += std::abs(s.b.y - s.a.y) <= kAxisSlope * std::abs(s.b.x - s.a.x);
    sorted.horizontal.reserve(horizontal);
    sorted.vertical.reserve(segments.size() - std::min(horizontal, segments.size()));
    for (const Segment& s : segments) {
        const double dx = s.b.x - s.a.x;
        const double dy = s.b.y - s.a.y;
        // A NaN or infinite difference, or a piece of no length, has no direction and is dropped.
        if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) continue;
        // For example, dx = 100 and dy = 1 give 1 <= 1.7455, so the piece is horizontal.
        if (std::abs(dy) <= kAxisSlope * std::abs(dx)) {
            sorted.horizontal.push_back({s.a.y + dy / 2, std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x)});
        } else if (std::abs(dx) <= kAxisSlope * std::abs(dy)) {
            sorted.vertical.push_back({s.a.x + dx / 2, std::min(s.a.y, s.b.y), std::max(s.a.y, s.b.y)});
        } else {
            sorted.slanted.push_back({s.a.x + dx / 2, s.a.y + dy / 2});
        }
    }
    return sorted;
}

void joinRules(std::span<Piece> pieces, double near, std::vector<double>& positions, std::vector<Rule>& rules) {
    positions.clear();
    rules.clear();
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
    std::size_t first = 0;
    while (first < pieces.size()) {
        std::size_t end = first + 1;
        while (end < pieces.size() && pieces[end].at - pieces[first].at <= near) ++end;
        const int line = static_cast<int>(positions.size());
        // std::max_element returns the first of equally long pieces.
        const auto longest = std::max_element(pieces.begin() + static_cast<std::ptrdiff_t>(first),
                                              pieces.begin() + static_cast<std::ptrdiff_t>(end),
                                              [](const Piece& a, const Piece& b) { return a.hi - a.lo < b.hi - b.lo; });
        positions.push_back(longest->at);

        const auto group = pieces.subspan(first, end - first);
        std::sort(group.begin(), group.end(), [](const Piece& a, const Piece& b) { return a.lo < b.lo; });
        Rule rule{line, group[0].lo, group[0].hi};
        for (const Piece& p : group.subspan(1)) {
            // A gap of up to `near` still joins: with a rule from 0 to 10 and near = 0.5, a piece
            // starting at 10.3 extends it.
            if (p.lo - rule.hi <= near) {
                rule.hi = std::max(rule.hi, p.hi);
            } else {
                rules.push_back(rule);
                rule = {line, p.lo, p.hi};
            }
        }
        rules.push_back(rule);
        first = end;
    }
}

} // namespace dxf2csv::ruled
