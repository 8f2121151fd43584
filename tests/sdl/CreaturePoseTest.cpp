/*
 * Checks how clip names turn into motions, and how motion samples turn into a creature's pose. A
 * sample holds a motion, the phase of its cycle, its progress and its weight, in that order;
 * walking and running are probed through the phase, attacking and dying through the progress.
 * CreaturePose::of() turns one sample into a pose, and blend() mixes several by weight. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/CreaturePose.h"

namespace vel::test {
namespace {

// Keywords are matched without regard to case, and WalkBack must win over the walk it contains.
// Names without a known keyword, such as Roar or the empty one, stand idle.
TEST(CreatureMotion, ClipNamesPickTheirMotion) {
    struct Case {
        const char* clip;
        CreatureMotion motion;
    } cases[] = {
        {"idle", CreatureMotion::Idle},       {"Idle", CreatureMotion::Idle},
        {"", CreatureMotion::Idle},           {"walk", CreatureMotion::Walk},
        {"Tiger_Walk", CreatureMotion::Walk}, {"WalkBack", CreatureMotion::WalkBack},
        {"run", CreatureMotion::Run},         {"Gallop", CreatureMotion::Run},
        {"jump", CreatureMotion::Jump},       {"attack", CreatureMotion::Attack},
        {"Attack2", CreatureMotion::Attack},  {"Bite", CreatureMotion::Attack},
        {"hurt", CreatureMotion::Hurt},       {"GetHit", CreatureMotion::Hurt},
        {"die", CreatureMotion::Die},         {"Death", CreatureMotion::Die},
        {"graze", CreatureMotion::Eat},       {"Fly", CreatureMotion::Fly},
        {"Roar", CreatureMotion::Idle},
    };
    for (const Case& c : cases) EXPECT_EQ(motionForClip(c.clip), c.motion) << c.clip;
}

TEST(CreaturePose, WalkingSwingsDiagonalLegsTogetherAndOppositeToTheOthers) {
    for (float cycle : {0.1f, 0.3f, 0.6f, 0.85f}) {
        const CreaturePose p = CreaturePose::of({CreatureMotion::Walk, cycle, 0.0f, 1.0f});
        EXPECT_FLOAT_EQ(p.legSwing[0], p.legSwing[3]) << cycle;  // front left with back right
        EXPECT_FLOAT_EQ(p.legSwing[1], p.legSwing[2]) << cycle;
        EXPECT_NEAR(p.legSwing[0], -p.legSwing[1], 1e-4f) << cycle;
    }
    const CreaturePose quarter = CreaturePose::of({CreatureMotion::Walk, 0.25f, 0.0f, 1.0f});
    EXPECT_GT(std::abs(quarter.legSwing[0]), 15.0f);
}

TEST(CreaturePose, RunningReachesFurtherThanWalking) {
    float walk = 0.0f, run = 0.0f;
    for (int i = 0; i < 40; ++i) {
        const float c = i / 40.0f;
        // The peak over 40 points of the cycle is compared, since the two gaits need not reach
        // furthest at the same phase.
        walk = std::max(walk, std::abs(CreaturePose::of({CreatureMotion::Walk, c, 0.0f, 1.0f}).legSwing[0]));
        run = std::max(run, std::abs(CreaturePose::of({CreatureMotion::Run, c, 0.0f, 1.0f}).legSwing[0]));
    }
    EXPECT_GT(run, walk * 1.4f);
}

TEST(CreaturePose, AnAttackLungesTheHeadAndOpensTheJawThenRecovers) {
    const CreaturePose start = CreaturePose::of({CreatureMotion::Attack, 0.0f, 0.0f, 1.0f});
    const CreaturePose strike = CreaturePose::of({CreatureMotion::Attack, 0.0f, 0.45f, 1.0f});
    const CreaturePose end = CreaturePose::of({CreatureMotion::Attack, 0.0f, 1.0f, 1.0f});
    EXPECT_GT(strike.headLunge, 0.5f);
    EXPECT_GT(strike.jawOpen, 0.8f);
    EXPECT_NEAR(start.headLunge, 0.0f, 1e-4f);
    EXPECT_NEAR(end.headLunge, 0.0f, 1e-4f);
}

TEST(CreaturePose, DyingEndsOnItsSide) {
    const CreaturePose p = CreaturePose::of({CreatureMotion::Die, 0.0f, 1.0f, 1.0f});
    EXPECT_GT(p.bodyRoll, 80.0f);
    EXPECT_LT(p.bodyLift, -0.9f);
}

TEST(CreaturePose, BlendingWeighsThePosesAndStandsWithoutAny) {
    const MotionSample walk{CreatureMotion::Walk, 0.25f, 0.0f, 1.0f};
    const MotionSample hurt{CreatureMotion::Hurt, 0.0f, 0.3f, 1.0f};
    const CreaturePose a = CreaturePose::of(walk), b = CreaturePose::of(hurt);
    const CreaturePose half = CreaturePose::blend({walk, hurt});
    // Weights 1 and 1 are divided by their sum of 2, so each pose counts half.
    EXPECT_NEAR(half.legSwing[0], (a.legSwing[0] + b.legSwing[0]) * 0.5f, 1e-4f);
    EXPECT_NEAR(half.headPitch, (a.headPitch + b.headPitch) * 0.5f, 1e-4f);
    // A weight of 0 takes the pose out entirely: the result is the walk alone, not the walk at
    // half strength.
    const CreaturePose fadedOut = CreaturePose::blend({walk, {CreatureMotion::Hurt, 0.0f, 0.3f, 0.0f}});
    EXPECT_FLOAT_EQ(fadedOut.legSwing[0], a.legSwing[0]);
    // With no samples there is no weight to divide by; the legs still have to come out as exactly
    // 0.
    const CreaturePose none = CreaturePose::blend({});
    for (float swing : none.legSwing) EXPECT_EQ(swing, 0.0f);
}

}  // namespace
}  // namespace vel::test
