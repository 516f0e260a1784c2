#pragma once
// Points against rectangles, answered together by one sweep, so that no point is tried
// against every rectangle around it.

#include "ruled/sheet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dxf2csv::ruled {

struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< x0 <= x1, y0 <= y1
};

/// Counts over a raster of `side` x `side` cells over a box, summed, so that what the cells
/// under any box hold together comes in four look-ups; the raster of a rectangle cover and of
/// a batch of points alike. A place outside the box counts in the nearest cell.
class RasterSums {
public:
    RasterSums() = default;
    /// Over `box`, whose width and height are finite (either may be 0).
    RasterSums(const Box& box, std::size_t side);

    bool empty() const noexcept { return sums_.empty(); }
    std::size_t column(double x) const noexcept { return clamp((x - box_.min.x) * sx_); }
    std::size_t row(double y) const noexcept { return clamp((y - box_.min.y) * sy_); }
    /// Adds `n` to cell (column, row); before sum().
    void add(std::size_t column, std::size_t row, std::uint32_t n = 1) noexcept {
        sums_[(row + 1) * (side_ + 1) + column + 1] += n;
    }
    /// Turns the cells' counts into sums; once, after the last add().
    void sum() noexcept;
    /// What the cells under `b` (its edges included) hold together; 0 for a box that lies
    /// beside the raster's or holds NaN.
    std::uint32_t countIn(const Box& b) const noexcept;

private:
    std::size_t clamp(double v) const noexcept {
        return v <= 0 ? 0 : v >= static_cast<double>(side_ - 1) ? side_ - 1 : static_cast<std::size_t>(v);
    }

    Box box_;
    std::size_t side_ = 0;
    double sx_ = 0, sy_ = 0;
    /// sums_[j * (side_ + 1) + i]: what the cells left of column i and below row j hold
    std::vector<std::uint32_t> sums_;
};

/// A coarse cover of rectangles: the cells of a raster over their bounding box that some
/// rectangle reaches. It tells a point, or a box, far from every rectangle in a few operations.
class RectCover {
public:
    RectCover() = default;
    explicit RectCover(std::span<const Rect> rects);

    /// False only for a point that no rectangle can hold.
    bool mayHold(const Point& p) const {
        if (reached_.empty() || !(p.x >= x0_ && p.x <= x1_ && p.y >= y0_ && p.y <= y1_)) return false;
        return reached_[raster_.row(p.y) * kSide + raster_.column(p.x)] != 0;
    }
    /// False only when no point of `box` (its edges included) can lie in a rectangle.
    bool mayHoldAnyIn(const Box& box) const { return !reached_.empty() && raster_.countIn(box) != 0; }

private:
    static constexpr std::size_t kSide = 512;

    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0; ///< the rectangles' bounding box
    std::vector<std::uint8_t> reached_; ///< by raster cell, row by row; empty when no rectangle has an inside
    RasterSums raster_;                 ///< the reached cells, summed
};

/// Which rectangles hold a point strictly inside them, the points handed over one at a time
/// (the places of a drawing's other geometry: millions). A point that no rectangle can hold is
/// told at once by a cover; the others are checked in batches by one sweep each, so that the
/// memory is a batch and not the points.
class HoldingCheck final : public DrawnSink {
public:
    HoldingCheck() = default;
    explicit HoldingCheck(std::vector<Rect> rects);

    void add(const Point& p) override {
        if (!cover_.mayHold(p)) return;
        batch_.push_back(p);
        if (batch_.size() >= batchSize_) checkBatch();
    }
    void addAll(std::span<const Point> points) {
        for (const Point& p : points) add(p);
    }
    /// False only when no point of `box` can lie inside a rectangle.
    bool mayHoldAnyIn(const Box& box) const { return cover_.mayHoldAnyIn(box); }
    /// For each rectangle, whether a point handed over so far lies strictly inside it.
    const std::vector<std::uint8_t>& holding() {
        checkBatch();
        return holding_;
    }

private:
    /// Points checked in one sweep: the sweep also sorts the rectangles, so a batch is never
    /// smaller than their number, and the time stays O(n log n) in both.
    static constexpr std::size_t kSmallestBatch = std::size_t{1} << 16;

    void checkBatch();

    std::vector<Rect> rects_;
    RectCover cover_;
    std::vector<Point> batch_;
    std::size_t batchSize_ = kSmallestBatch;
    std::vector<std::uint8_t> holding_;
};

/// For each rectangle, whether some point lies strictly inside it. Rectangles may overlap.
std::vector<std::uint8_t> holdsAnyPoint(std::span<const Rect> rects, std::span<const Point> points);

/// For each point, the rectangle that holds it, or -1. Rectangles must not overlap; a point on
/// the edge shared by two of them goes to the one on its right, or above. A rectangle holds
/// its left and bottom edges, not its right and top ones.
std::vector<std::int32_t> locatePoints(std::span<const Rect> rects, std::span<const Point> points);

} // namespace dxf2csv::ruled
