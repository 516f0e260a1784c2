#include "ruled/point_queries.h"

#include "ruled/indices.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

namespace dxf2csv::ruled {
namespace {

/// Counts of points by rank of y, with prefix sums in O(log n).
class Fenwick {
public:
    explicit Fenwick(std::size_t size) : tree_(size + 1, 0) {}
    void add(std::size_t rank) {
        for (std::size_t i = rank + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
    }
    /// How many added ranks are below `rank`.
    std::uint32_t below(std::size_t rank) const {
        std::uint32_t sum = 0;
        for (std::size_t i = rank; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }

private:
    std::vector<std::uint32_t> tree_;
};

/// Marks in `holds` each rectangle that holds one of `points` strictly inside: each rectangle
/// is asked twice, for the points with x < x1, less those with x <= x0, that lie strictly
/// between y0 and y1.
/// A raster of points: how many lie in each cell of a grid over their bounding box. A
/// rectangle over cells that hold no point needs no probe of the sweep: most of a sheet's
/// cells, when the points are few.
class PointRaster {
public:
    explicit PointRaster(std::span<const Point> points) {
        if (points.empty()) return;
        Box box = boxAt(points[0]);
        for (const Point& p : points) grow(box, p);
        if (!(box.min.x <= box.max.x) || !(box.min.y <= box.max.y) || !std::isfinite(box.max.x - box.min.x) ||
            !std::isfinite(box.max.y - box.min.y))
            return;
        raster_ = RasterSums(box, kSide);
        for (const Point& p : points) raster_.add(raster_.column(p.x), raster_.row(p.y));
        raster_.sum();
    }
    /// False only when no point lies in `r`, its edges included.
    bool mayBeIn(const Rect& r) const {
        if (raster_.empty()) return true; // points beyond a double's range: no raster
        return raster_.countIn({{r.x0, r.y0}, {r.x1, r.y1}}) != 0;
    }

private:
    static constexpr std::size_t kSide = 256;
    RasterSums raster_;
};

void sweep(std::span<const Rect> rects, std::span<const Point> points, std::vector<std::uint8_t>& holds) {
    if (points.empty()) return;
    const PointRaster raster(points);
    std::vector<double> ys(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) ys[k] = points[k].y;
    std::sort(ys.begin(), ys.end());
    std::vector<Index> byX = indices(points.size());
    std::sort(byX.begin(), byX.end(), [&](Index a, Index b) { return points[a].x < points[b].x; });
    struct Probe {
        double x;
        bool through; ///< counts the points at x too
        Index rect;
    };
    std::vector<Probe> probes;
    probes.reserve(2 * rects.size());
    for (std::size_t r = 0; r < rects.size(); ++r) {
        if (holds[r] != 0 || !(rects[r].x0 < rects[r].x1) || !(rects[r].y0 < rects[r].y1) || !raster.mayBeIn(rects[r]))
            continue;
        probes.push_back({rects[r].x1, false, static_cast<Index>(r)});
        probes.push_back({rects[r].x0, true, static_cast<Index>(r)});
    }
    std::sort(probes.begin(), probes.end(), [](const Probe& a, const Probe& b) {
        return a.x < b.x || (a.x == b.x && !a.through && b.through);
    });
    std::vector<std::int64_t> inside(rects.size(), 0);
    Fenwick added(points.size());
    std::size_t next = 0;
    for (const Probe& probe : probes) {
        while (next < byX.size() && (points[byX[next]].x < probe.x || (probe.through && points[byX[next]].x == probe.x))) {
            const double y = points[byX[next]].y;
            added.add(static_cast<std::size_t>(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin()));
            ++next;
        }
        const Rect& r = rects[probe.rect];
        const auto from = static_cast<std::size_t>(std::upper_bound(ys.begin(), ys.end(), r.y0) - ys.begin());
        const auto to = static_cast<std::size_t>(std::lower_bound(ys.begin(), ys.end(), r.y1) - ys.begin());
        const std::int64_t between = to > from ? std::int64_t{added.below(to)} - std::int64_t{added.below(from)} : 0;
        inside[probe.rect] += probe.through ? -between : between;
    }
    for (std::size_t r = 0; r < rects.size(); ++r)
        if (inside[r] > 0) holds[r] = 1;
}

} // namespace

RasterSums::RasterSums(const Box& box, std::size_t side)
    : box_(box), side_(side), sx_(box.max.x > box.min.x ? static_cast<double>(side) / (box.max.x - box.min.x) : 0),
      sy_(box.max.y > box.min.y ? static_cast<double>(side) / (box.max.y - box.min.y) : 0),
      sums_((side + 1) * (side + 1), 0) {}

void RasterSums::sum() noexcept {
    for (std::size_t j = 1; j <= side_; ++j)
        for (std::size_t i = 1; i <= side_; ++i)
            sums_[j * (side_ + 1) + i] += sums_[j * (side_ + 1) + i - 1] + sums_[(j - 1) * (side_ + 1) + i] -
                                          sums_[(j - 1) * (side_ + 1) + i - 1];
}

std::uint32_t RasterSums::countIn(const Box& b) const noexcept {
    // Not `b.max.x < box_.min.x` and so on: a box of NaN reaches nothing.
    if (sums_.empty() || !(b.max.x >= box_.min.x && b.min.x <= box_.max.x && b.max.y >= box_.min.y &&
                           b.min.y <= box_.max.y))
        return 0;
    const std::size_t i0 = column(std::max(b.min.x, box_.min.x)), i1 = column(std::min(b.max.x, box_.max.x)) + 1;
    const std::size_t j0 = row(std::max(b.min.y, box_.min.y)), j1 = row(std::min(b.max.y, box_.max.y)) + 1;
    const auto at = [&](std::size_t i, std::size_t j) { return sums_[j * (side_ + 1) + i]; };
    return at(i1, j1) - at(i0, j1) - at(i1, j0) + at(i0, j0);
}

RectCover::RectCover(std::span<const Rect> rects) {
    x0_ = y0_ = std::numeric_limits<double>::infinity();
    x1_ = y1_ = -std::numeric_limits<double>::infinity();
    for (const Rect& r : rects) {
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) continue;
        x0_ = std::min(x0_, r.x0);
        y0_ = std::min(y0_, r.y0);
        x1_ = std::max(x1_, r.x1);
        y1_ = std::max(y1_, r.y1);
    }
    if (!(x0_ < x1_) || !(y0_ < y1_)) return;
    raster_ = RasterSums({{x0_, y0_}, {x1_, y1_}}, kSide);
    // Each rectangle adds 1 at its first raster cell and takes it back past its last, both
    // ways; the running sums then count the rectangles over each cell: O(rectangles + cells).
    std::vector<std::int32_t> counts((kSide + 1) * (kSide + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::int32_t& { return counts[j * (kSide + 1) + i]; };
    for (const Rect& r : rects) {
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) continue;
        const std::size_t i0 = raster_.column(r.x0), i1 = raster_.column(r.x1) + 1;
        const std::size_t j0 = raster_.row(r.y0), j1 = raster_.row(r.y1) + 1;
        ++at(i0, j0);
        --at(i1, j0);
        --at(i0, j1);
        ++at(i1, j1);
    }
    reached_.assign(kSide * kSide, 0);
    for (std::size_t j = 0; j < kSide; ++j)
        for (std::size_t i = 0; i < kSide; ++i) {
            if (i > 0) at(i, j) += at(i - 1, j);
            if (j > 0) at(i, j) += at(i, j - 1);
            if (i > 0 && j > 0) at(i, j) -= at(i - 1, j - 1);
            reached_[j * kSide + i] = at(i, j) > 0 ? 1 : 0;
            raster_.add(i, j, reached_[j * kSide + i]);
        }
    raster_.sum();
}

HoldingCheck::HoldingCheck(std::vector<Rect> rects)
    : rects_(std::move(rects)), cover_(rects_), batchSize_(std::max(kSmallestBatch, rects_.size())),
      holding_(rects_.size(), 0) {}

void HoldingCheck::checkBatch() {
    sweep(rects_, batch_, holding_);
    batch_.clear();
}

std::vector<std::uint8_t> holdsAnyPoint(std::span<const Rect> rects, std::span<const Point> points) {
    HoldingCheck check({rects.begin(), rects.end()});
    check.addAll(points);
    return check.holding();
}

namespace {

std::vector<std::int32_t> locateBySweep(std::span<const Rect> rects, std::span<const Point> points) {
    std::vector<std::int32_t> found(points.size(), -1);
    enum Kind : std::uint8_t { kClose, kOpen, kAsk }; // the order of events at one x
    struct Event {
        double x;
        Kind kind;
        Index what;
    };
    std::vector<Event> events;
    events.reserve(2 * rects.size() + points.size());
    for (std::size_t r = 0; r < rects.size(); ++r) {
        if (!(rects[r].x0 < rects[r].x1) || !(rects[r].y0 < rects[r].y1)) continue;
        events.push_back({rects[r].x0, kOpen, static_cast<Index>(r)});
        events.push_back({rects[r].x1, kClose, static_cast<Index>(r)});
    }
    for (std::size_t p = 0; p < points.size(); ++p) events.push_back({points[p].x, kAsk, static_cast<Index>(p)});
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.x < b.x || (a.x == b.x && a.kind < b.kind); });
    std::set<std::pair<double, Index>> open; // by bottom edge
    for (const Event& e : events) {
        if (e.kind == kOpen) {
            open.insert({rects[e.what].y0, e.what});
        } else if (e.kind == kClose) {
            open.erase({rects[e.what].y0, e.what});
        } else {
            const double y = points[e.what].y;
            auto it = open.upper_bound({y, ~Index{0}});
            if (it == open.begin()) continue;
            --it;
            if (y < rects[it->second].y1) found[e.what] = static_cast<std::int32_t>(it->second);
        }
    }
    return found;
}


/// locatePoints through buckets: a grid over the rectangles, each bucket listing the
/// rectangles that reach it, so that a point tries only its bucket's few. Nothing when the
/// rectangles would fill the buckets with more than kMostEntriesEach entries each on the
/// whole (long thin ones spanning many buckets), where the sweep is the quicker.
std::optional<std::vector<std::int32_t>> locateByBuckets(std::span<const Rect> rects, std::span<const Point> points) {
    constexpr std::size_t kMostEntriesEach = 16;
    constexpr std::size_t kMostSide = 4096;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    std::size_t valid = 0;
    for (const Rect& r : rects) {
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) continue;
        ++valid;
        x0 = std::min(x0, r.x0);
        y0 = std::min(y0, r.y0);
        x1 = std::max(x1, r.x1);
        y1 = std::max(y1, r.y1);
    }
    std::vector<std::int32_t> found(points.size(), -1);
    if (valid == 0) return found;
    if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return std::nullopt;
    // About two buckets a rectangle, shaped like the rectangles' bounding box.
    const double width = std::max(x1 - x0, std::numeric_limits<double>::min());
    const double height = std::max(y1 - y0, std::numeric_limits<double>::min());
    const double wanted = 2.0 * static_cast<double>(valid);
    const double across = std::sqrt(wanted * width / height);
    const auto sideX = static_cast<std::size_t>(std::clamp(across, 1.0, double{kMostSide}));
    const auto sideY = static_cast<std::size_t>(std::clamp(wanted / static_cast<double>(sideX), 1.0, double{kMostSide}));
    const double sx = static_cast<double>(sideX) / width, sy = static_cast<double>(sideY) / height;
    auto column = [&](double x) {
        const double v = (x - x0) * sx;
        return v <= 0 ? std::size_t{0} : v >= static_cast<double>(sideX - 1) ? sideX - 1 : static_cast<std::size_t>(v);
    };
    auto row = [&](double y) {
        const double v = (y - y0) * sy;
        return v <= 0 ? std::size_t{0} : v >= static_cast<double>(sideY - 1) ? sideY - 1 : static_cast<std::size_t>(v);
    };
    // The rectangles of bucket b: listed[start[b] .. start[b + 1]).
    std::vector<std::uint32_t> start(sideX * sideY + 1, 0);
    std::size_t entries = 0;
    for (const Rect& r : rects) {
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) continue;
        const std::size_t c0 = column(r.x0), c1 = column(r.x1), r0 = row(r.y0), r1 = row(r.y1);
        entries += (c1 - c0 + 1) * (r1 - r0 + 1);
        if (entries > kMostEntriesEach * valid) return std::nullopt;
        for (std::size_t j = r0; j <= r1; ++j)
            for (std::size_t i = c0; i <= c1; ++i) ++start[j * sideX + i + 1];
    }
    for (std::size_t b = 0; b + 1 < start.size(); ++b) start[b + 1] += start[b];
    std::vector<Index> listed(entries);
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const Rect& r = rects[k];
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) continue;
        const std::size_t c0 = column(r.x0), c1 = column(r.x1), r0 = row(r.y0), r1 = row(r.y1);
        for (std::size_t j = r0; j <= r1; ++j)
            for (std::size_t i = c0; i <= c1; ++i) listed[fill[j * sideX + i]++] = static_cast<Index>(k);
    }
    for (std::size_t p = 0; p < points.size(); ++p) {
        const Point& q = points[p];
        if (!(q.x >= x0 && q.x < x1 && q.y >= y0 && q.y < y1)) continue;
        const std::size_t b = row(q.y) * sideX + column(q.x);
        for (std::uint32_t e = start[b]; e < start[b + 1]; ++e) {
            const Rect& r = rects[listed[e]];
            if (q.x >= r.x0 && q.x < r.x1 && q.y >= r.y0 && q.y < r.y1) {
                found[p] = static_cast<std::int32_t>(listed[e]);
                break;
            }
        }
    }
    return found;
}

} // namespace

std::vector<std::int32_t> locatePoints(std::span<const Rect> rects, std::span<const Point> points) {
    if (auto found = locateByBuckets(rects, points)) return std::move(*found);
    return locateBySweep(rects, points);
}

} // namespace dxf2csv::ruled
