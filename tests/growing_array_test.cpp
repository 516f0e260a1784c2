// GrowingArray: what it holds after growing through many reallocations, and copies and moves
// that leave each array its own values.

#include "ruled/growing_array.h"
#include "ruled/sheet.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

namespace dxf2csv::ruled {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

Pairs contents(std::span<const Point> points) {
    Pairs out;
    for (const Point& p : points) out.emplace_back(p.x, p.y);
    return out;
}

TEST(GrowingArray, KeepsEveryValueInOrderThroughItsGrowth) {
    // Past the first block and many doublings, into sizes that the allocator maps.
    for (const std::size_t n : {0u, 1u, 1023u, 1024u, 1025u, 300000u}) {
        SCOPED_TRACE(n);
        GrowingArray<Point> points;
        Pairs model;
        for (std::size_t k = 0; k < n; ++k) {
            const Point p{static_cast<double>(k), -static_cast<double>(k) / 3};
            points.push_back(p);
            model.emplace_back(p.x, p.y);
        }
        EXPECT_EQ(points.size(), n);
        EXPECT_EQ(points.empty(), n == 0);
        EXPECT_EQ(contents(points), model);
    }
}

TEST(GrowingArray, CopiesAndMovesLeaveEachArrayItsOwnValues) {
    GrowingArray<Point> a;
    for (int k = 0; k < 5000; ++k) a.push_back({static_cast<double>(k), 1});
    GrowingArray<Point> copy = a;
    copy.push_back({-1, -1});
    a.push_back({-2, -2});
    EXPECT_EQ(copy.size(), 5001u);
    EXPECT_EQ(copy[5000].x, -1);
    EXPECT_EQ(a[5000].x, -2);
    EXPECT_EQ(contents(std::span(copy.data(), 5000)), contents(std::span(a.data(), 5000)));

    GrowingArray<Point> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 5001u);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from array is empty
    copy.push_back({7, 7});    // and usable
    EXPECT_EQ(contents(copy), (Pairs{{7, 7}}));

    moved = a;
    EXPECT_EQ(contents(moved), contents(a));
    a = std::move(moved);
    EXPECT_EQ(a.size(), 5001u);
    a = a; // NOLINT: a self-assignment keeps the values
    EXPECT_EQ(a.size(), 5001u);
    EXPECT_EQ(a[5000].y, -2);
}

} // namespace
} // namespace dxf2csv::ruled
