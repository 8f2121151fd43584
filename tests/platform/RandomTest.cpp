/*
 * Checks the engine's random numbers through both forms of range(), whole-number and float. The
 * fixture binds `random` to a new test world for each test, so a seed or scripted source set in
 * one does not reach the next. Bounds are tested over 200 seeded draws, replay by comparing two
 * runs from one seed, and scripting by a callback that stands in for whole-number draws until an
 * empty one is set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/Random.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct RandomSource : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    // Members initialise in declaration order, so the world must stay above the references taken
    // from it.
    Random& random = Random::of(engine);
};

TEST_F(RandomSource, IsOnePerEngineMadeOnFirstUse) {
    EXPECT_EQ(&Random::of(engine), &random);
    TestWorld other;
    EXPECT_NE(&Random::of(*other), &random);
}

TEST_F(RandomSource, WholeNumberDrawsStayWithinTheirBounds) {
    struct Case {
        int lo, hi, least, most;
    };
    const Case cases[] = {
        {0, 360, 0, 359},                          // the upper bound is left out
        {3, 4, 3, 3},                              // a span of one
        {5, 5, 5, 5},                              // equal bounds give the bound
        {10, 7, 8, 10},                            // reversed bounds mirror the usual case
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // the widest span does not overflow
    };
    random.seed(4);
    for (const Case& c : cases)
        for (int i = 0; i < 200; ++i) {
            const int v = random.range(c.lo, c.hi);
            EXPECT_GE(v, c.least) << c.lo << ".." << c.hi;
            EXPECT_LE(v, c.most) << c.lo << ".." << c.hi;
        }
}

TEST_F(RandomSource, FloatDrawsIncludeBothEndsAndEmptySpansGiveTheLowerEnd) {
    random.seed(9);
    for (int i = 0; i < 200; ++i) {
        const float v = random.range(0.0f, 2.5f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 2.5f);
    }
    EXPECT_EQ(random.range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.range(2.0f, -1.0f), 2.0f);
}

TEST_F(RandomSource, TheSameSeedReplaysTheSameDraws) {
    auto draws = [&] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            // Whole numbers below 1000 convert to float exactly, so both kinds of draw can share
            // one sequence and still be compared with ==.
            out.push_back(static_cast<float>(random.range(0, 1000)));
            out.push_back(random.range(0.0f, 1.0f));
        }
        return out;
    };
    random.seed(123);
    const std::vector<float> first = draws();
    random.seed(123);
    EXPECT_EQ(draws(), first);
}

TEST_F(RandomSource, AScriptedSourceAnswersWholeNumberDrawsUntilCleared) {
    std::vector<std::pair<int, int>> asked;
    random.setSource([&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return 42;
    });
    EXPECT_EQ(random.range(0, 10), 42);
    // The callback receives the bounds unsorted, and its 42 is returned although it lies outside
    // both spans.
    EXPECT_EQ(random.range(7, 3), 42);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 10}, {7, 3}}));
    const float f = random.range(0.0f, 1.0f);  // float draws still come from the generator
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    random.setSource({});
    // A leftover script would answer 42 and fail here.
    EXPECT_LT(random.range(0, 10), 10);
}

}  // namespace
}  // namespace vel::test
