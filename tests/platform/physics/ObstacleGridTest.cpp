// The obstacle grid must answer exactly what a look through every entry answers, however the
// entries are placed, moved and removed: wide and narrow, across cell borders, far from the origin
// and with a bucket table small enough that distant cells share buckets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/physics/ObstacleGrid.h"

namespace vel::test {
namespace {

using physics::Bounds;
using physics::ObstacleGrid;

struct Layout {
    const char* name;
    float cellSize;
    int bucketBits;
    float spread;   // entries lie within [-spread, spread] across X and Z
    float largest;  // the widest an entry gets
};

const Layout kLayouts[] = {
    {"herd on a small field", 2.0f, 12, 30.0f, 1.5f},
    {"few buckets, far apart", 2.0f, 3, 400.0f, 3.0f},
    {"wide slabs among posts", 1.0f, 8, 20.0f, 12.0f},
    {"far from the origin", 2.0f, 10, 5.0e4f, 2.0f},
};

struct Mirror {
    std::vector<int> handles;  // by owner index; -1 once removed
    std::vector<Bounds> bounds;
};

std::vector<const void*> bruteForce(const Mirror& m, const std::vector<int>& owners, const Bounds& area) {
    std::vector<const void*> out;
    for (size_t i = 0; i < m.handles.size(); ++i)
        if (m.handles[i] >= 0 && physics::overlaps(m.bounds[i], area)) out.push_back(&owners[i]);
    return out;
}

TEST(ObstacleGrid, AnswersWhatALookThroughEveryEntryAnswers) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> along(-layout.spread, layout.spread),
            size(0.05f, layout.largest), height(-5.0f, 5.0f), unit(0.0f, 1.0f);
        auto box = [&](float biggest) {
            const glm::vec3 lo(along(random), height(random), along(random));
            const glm::vec3 extent(size(random) * biggest / layout.largest, size(random),
                                   size(random) * biggest / layout.largest);
            return Bounds{lo, lo + extent};
        };
        ObstacleGrid grid(layout.cellSize, layout.bucketBits);
        std::vector<int> owners(300);
        Mirror m;
        for (int i = 0; i < 300; ++i) {
            m.bounds.push_back(box(layout.largest));
            m.handles.push_back(grid.add(&owners[i], m.bounds.back()));
        }
        for (int round = 0; round < 2000; ++round) {
            const int i = static_cast<int>(random() % owners.size());
            const float what = unit(random);
            if (m.handles[i] < 0) {
                m.bounds[i] = box(layout.largest);
                m.handles[i] = grid.add(&owners[i], m.bounds[i]);
            } else if (what < 0.1f) {
                grid.remove(m.handles[i]);
                m.handles[i] = -1;
            } else if (what < 0.6f) {
                // A short step, as a walking creature makes, often within its cells.
                const glm::vec3 step(unit(random) - 0.5f, 0.0f, unit(random) - 0.5f);
                m.bounds[i] = {m.bounds[i].lo + step, m.bounds[i].hi + step};
                grid.move(m.handles[i], m.bounds[i]);
            } else {
                m.bounds[i] = box(layout.largest);
                grid.move(m.handles[i], m.bounds[i]);
            }
            const Bounds area = box(round % 50 == 0 ? layout.spread : layout.largest * 2.0f);
            std::vector<const void*> got;
            grid.query(area, got);
            std::vector<const void*> want = bruteForce(m, owners, area);
            ASSERT_EQ(std::set<const void*>(got.begin(), got.end()).size(), got.size()) << "round " << round;
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(got, want) << "round " << round;
        }
        int live = 0;
        for (int h : m.handles) live += h >= 0;
        EXPECT_EQ(grid.size(), live);
    }
}

TEST(ObstacleGrid, KeepsEachEntrysBoundsAndOwner) {
    ObstacleGrid grid;
    int a = 0, b = 0;
    const int ha = grid.add(&a, {{0, 0, 0}, {1, 1, 1}});
    const int hb = grid.add(&b, {{5, 0, 5}, {6, 2, 6}});
    grid.move(ha, {{10, 0, 10}, {11, 1, 11}});
    EXPECT_EQ(grid.owner(ha), &a);
    EXPECT_EQ(grid.bounds(ha).lo, glm::vec3(10, 0, 10));
    EXPECT_EQ(grid.bounds(hb).hi, glm::vec3(6, 2, 6));
    // A removed entry's handle is handed out again, for the new owner.
    grid.remove(ha);
    int c = 0;
    EXPECT_EQ(grid.add(&c, {{0, 0, 0}, {1, 1, 1}}), ha);
    EXPECT_EQ(grid.owner(ha), &c);
    std::vector<const void*> found;
    grid.query({{10, 0, 10}, {11, 1, 11}}, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace vel::test
