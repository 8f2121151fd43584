/*
 * Lets one skill run without a player near and watches its timer: still zero at 1.4 s, counting by
 * 1.6 s, then falling back before a frame shows it at the delay.
 */
#include <gtest/gtest.h>

#include "CreatureTestKit.h"
#include "creatures/MonsterSkillC.h"

namespace vel::test {
namespace {

TEST(MonsterSkill, ItsTimerStartsAfterAWarmUpAndStartsOverAtItsDelay) {
    CreatureWorld w;
    Object* o = w.body("Bear", {0, 0, 0});
    auto* skill = o->addComponent<MonsterSkillC>();
    skill->delay = 2.0f;
    o->setActive(true);
    w.seconds(1.4f);
    EXPECT_FALSE(skill->counting());
    EXPECT_EQ(skill->timer(), 0.0f);
    w.seconds(0.2f);
    EXPECT_TRUE(skill->counting());
    float highest = 0.0f;
    bool wrapped = false;
    // Five seconds hold about two and a half rounds of the 2 s delay.
    for (int i = 0; i < 60 * 5; ++i) {
        const float before = skill->timer();
        w.engine.runFrame();
        highest = std::max(highest, skill->timer());
        wrapped |= skill->timer() < before;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(highest, 2.0f);
    EXPECT_EQ(o->transform().position(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace vel::test
