// Runs of entities: every place drawn lies in the box of a run that holds its entity, and the
// runs stay few however many entities draw.

#include "ruled/entity_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dxf2csv::ruled {
namespace {

struct Drawn {
    std::uint64_t entity;
    Point place;
    bool paper;
};

bool inBox(const Box& box, const Point& p) {
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y;
}

TEST(EntityRuns, EveryPlaceLiesInTheBoxOfTheRunOfItsEntity) {
    struct Case {
        const char* name;
        std::uint64_t entities;
        int everyNth; ///< the entities that draw: every n-th
    };
    // Enough entities, in the last two, that the runs fill and join more than once.
    const Case cases[] = {
        {"none draws", 1000, 0},
        {"a few draw", 1000, 97},
        {"every one draws", 300, 1},
        {"many more than the runs", 1'200'000, 1},
        {"many, some draw", 2'000'000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet model, paper;
        model.keeping = paper.keeping = DrawnKeeping::Bounds;
        EntityRuns runs;
        std::vector<Drawn> drawn;
        std::uint32_t seed = 7;
        auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (std::uint64_t e = 0; e < c.entities; ++e) {
            runs.entityBegins(model, paper);
            if (c.everyNth == 0 || e % static_cast<std::uint64_t>(c.everyNth) != 0) continue;
            const Point p{static_cast<double>(next() % 10000), static_cast<double>(next() % 10000)};
            const bool onPaper = next() % 4 == 0;
            // A slanted line whose middle is p, or a box around it.
            Sheet& sheet = onPaper ? paper : model;
            if (next() % 2) {
                sheet.addSegment({p.x - 1, p.y - 2}, {p.x + 1, p.y + 2});
            } else {
                sheet.addDrawn({{p.x - 3, p.y - 3}, {p.x + 3, p.y + 3}});
            }
            drawn.push_back({e, p, onPaper});
        }
        runs.finish(model, paper);
        EXPECT_EQ(runs.count(), c.entities);
        EXPECT_TRUE(model.drawn.empty());
        const auto found = runs.runs();
        ASSERT_LE(found.size(), EntityRuns::kMaxRuns);
        for (std::size_t k = 0; k < found.size(); ++k) {
            ASSERT_LT(found[k].first, found[k].end);
            if (k > 0) {
                ASSERT_LE(found[k - 1].end, found[k].first);
            }
        }
        for (const Drawn& d : drawn) {
            const auto run = std::upper_bound(found.begin(), found.end(), d.entity,
                                              [](std::uint64_t e, const EntityRun& r) { return e < r.end; });
            ASSERT_NE(run, found.end()) << "entity " << d.entity;
            ASSERT_LE(run->first, d.entity);
            ASSERT_TRUE(d.paper ? run->inPaper && inBox(run->paper, d.place) : run->inModel && inBox(run->model, d.place))
                << "entity " << d.entity;
        }
        if (drawn.empty()) {
            EXPECT_TRUE(found.empty());
        }
    }
}

TEST(EntityRuns, AChoiceReadsTheEntitiesOfItsRunsOnly) {
    RunChoice choice({{2, 4, {}, {}, true, false}, {9, 10, {}, {}, false, true}});
    std::vector<std::uint64_t> read;
    for (std::uint64_t e = 0; e < 12; ++e)
        if (choice.reads(e)) read.push_back(e);
    EXPECT_EQ(read, (std::vector<std::uint64_t>{2, 3, 9}));
}

} // namespace
} // namespace dxf2csv::ruled
