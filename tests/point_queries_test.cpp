// holdsAnyPoint, HoldingCheck, RectCover and locatePoints against trying every point in every
// rectangle.

#include "ruled/point_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace dxf2csv::ruled {
namespace {

class Random {
public:
    int below(int n) {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int>((seed_ >> 8) % static_cast<unsigned>(n));
    }

private:
    unsigned seed_ = 11;
};

TEST(PointQueries, HoldsAnyPointAgreesWithTryingEveryPoint) {
    Random random;
    for (int round = 0; round < 500; ++round) {
        // Small whole coordinates, so that points fall on edges often.
        std::vector<Rect> rects;
        std::vector<Point> points;
        for (int k = random.below(12); k > 0; --k) {
            const double x = random.below(10), y = random.below(10);
            rects.push_back({x, y, x + random.below(6), y + random.below(6)});
        }
        for (int k = random.below(15); k > 0; --k) points.push_back({1.0 * random.below(12), 1.0 * random.below(12)});
        const auto holds = holdsAnyPoint(rects, points);
        for (std::size_t r = 0; r < rects.size(); ++r) {
            bool any = false;
            for (const Point& p : points)
                any = any || (p.x > rects[r].x0 && p.x < rects[r].x1 && p.y > rects[r].y0 && p.y < rects[r].y1);
            ASSERT_EQ(holds[r] != 0, any) << "round " << round << " rect " << r;
        }
    }
}

TEST(PointQueries, AHoldingCheckOfManyPointsInBatchesAgreesWithTryingEveryPoint) {
    // More points than one batch holds, handed over one at a time: several sweeps, and
    // rectangles already found holding left out of the later ones.
    Random random;
    std::vector<Rect> rects;
    for (int k = 0; k < 300; ++k) {
        const double x = random.below(4000), y = random.below(4000);
        rects.push_back({x, y, x + random.below(40), y + random.below(40)});
    }
    HoldingCheck check(rects);
    std::vector<std::uint8_t> expected(rects.size(), 0);
    for (int k = 0; k < 400'000; ++k) {
        const Point p{0.5 * random.below(8100), 0.5 * random.below(8100)};
        check.add(p);
        for (std::size_t r = 0; r < rects.size(); ++r)
            if (p.x > rects[r].x0 && p.x < rects[r].x1 && p.y > rects[r].y0 && p.y < rects[r].y1) expected[r] = 1;
    }
    EXPECT_EQ(check.holding(), expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 1), 0);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0), 0);
}

TEST(PointQueries, ACoverTellsNoBoxFarFromEveryRectangleWhereAPointCouldBeHeld) {
    // mayHoldAnyIn may say yes for a box near a rectangle, but never no for a box that
    // reaches into one.
    Random random;
    for (int round = 0; round < 200; ++round) {
        std::vector<Rect> rects;
        for (int k = random.below(6); k > 0; --k) {
            const double x = random.below(1000), y = random.below(1000);
            rects.push_back({x, y, x + random.below(50), y + random.below(50)});
        }
        const RectCover cover(rects);
        int far = 0;
        for (int k = 0; k < 200; ++k) {
            const double x = random.below(1100) - 50.0, y = random.below(1100) - 50.0;
            const Box box{{x, y}, {x + random.below(30), y + random.below(30)}};
            bool reaches = false;
            for (const Rect& r : rects)
                reaches = reaches || (box.max.x > r.x0 && box.min.x < r.x1 && box.max.y > r.y0 && box.min.y < r.y1 &&
                                      r.x0 < r.x1 && r.y0 < r.y1);
            if (reaches) {
                ASSERT_TRUE(cover.mayHoldAnyIn(box)) << "round " << round;
            }
            if (!cover.mayHoldAnyIn(box)) ++far;
        }
        if (!rects.empty()) {
            EXPECT_GT(far, 0) << "round " << round; // the cover tells something
        }
    }
}

TEST(PointQueries, LocatePointsAgreesWithTryingEveryRectangle) {
    // Rectangles that tile a lattice partly, sharing edges (found through buckets); and long
    // thin strips over many buckets each, beside small ones (found by the sweep).
    struct Case {
        const char* name;
        bool strips;
    };
    for (const Case c : {Case{"a lattice", false}, Case{"strips", true}}) {
        SCOPED_TRACE(c.name);
        Random random;
        for (int round = 0; round < 500; ++round) {
            std::vector<Rect> rects;
            for (int x = 0; x < 6; x += 2)
                for (int y = 0; y < 6; ++y)
                    if (random.below(3)) rects.push_back({1.0 * x, 1.0 * y, x + 2.0, y + 1.0});
            if (c.strips)
                for (int y = 0; y < 40; ++y) rects.push_back({-100.0, 10 + 0.5 * y, 100.0, 10.5 + 0.5 * y});
            std::vector<Point> points;
            for (int k = random.below(30); k > 0; --k) points.push_back({0.5 * random.below(14), 0.5 * random.below(14)});
            for (int k = c.strips ? random.below(30) : 0; k > 0; --k)
                points.push_back({random.below(400) * 0.5 - 100, 9 + 0.25 * random.below(90)});
            const auto found = locatePoints(rects, points);
            for (std::size_t p = 0; p < points.size(); ++p) {
                std::int32_t expected = -1;
                for (std::size_t r = 0; r < rects.size(); ++r)
                    if (points[p].x >= rects[r].x0 && points[p].x < rects[r].x1 && points[p].y >= rects[r].y0 &&
                        points[p].y < rects[r].y1)
                        expected = static_cast<std::int32_t>(r);
                ASSERT_EQ(found[p], expected) << "round " << round << " point " << p;
            }
        }
    }
}

} // namespace
} // namespace dxf2csv::ruled
