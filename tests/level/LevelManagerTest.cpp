/*
 * Checks how a mission counts and when it reports success, with the kill counts written by hand
 * instead of earned in fights. Quest slots read the stored counter named after their target's
 * kind, while a kill-all mission reads the controller's EnemyCount. Each test fills in the
 * LevelManager while its level is inactive, calls start(), then changes the counts and runs
 * frames. A success shows up in the stored total score.
 */
#include <gtest/gtest.h>

#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "level/LevelManager.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Mission : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    GameCntroller* gc = engine.createObject("GameController")->addComponent<GameCntroller>();
    // The level is created inactive so that its manager does not start before a test has set the
    // mission up; start() activates it.
    Object* level = [this] {
        Object* o = engine.createObject("Level");
        o->setActive(false);
        return o;
    }();
    LevelManager* lm = level->addComponent<LevelManager>();
    Text* texts[3] = {};
    Image* icons[3] = {};

    void SetUp() override {
        // The controller reads the score in this frame, before the mission can report to it.
        engine.runFrame();  // the controller's level start
        for (int i = 0; i < 3; ++i) {
            Object* t = engine.createObject("Counter" + std::to_string(i + 1));
            // Counters and icons begin hidden, so a visible one proves that the mission switched
            // it on.
            t->setActive(false);
            texts[i] = t->addComponent<Text>();
            Object* ic = engine.createObject("Icon" + std::to_string(i + 1));
            ic->setActive(false);
            icons[i] = ic->addComponent<Image>();
        }
        lm->_counter1 = texts[0];
        lm->_counter2 = texts[1];
        lm->_counter3 = texts[2];
        lm->Icon1 = icons[0];
        lm->Icon2 = icons[1];
        lm->Icon3 = icons[2];
    }
    // A target is described by a sample object: characterName gives the name of the stored
    // counter, and the minimap icon becomes the slot's picture.
    Object* kind(const std::string& name) {
        Object* o = engine.createObject(name + " sample", level);
        auto* s = o->addComponent<StatusC>();
        s->characterName = name;
        o->addComponent<MiniMapItem>()->icon = name + "-icon";
        return o;
    }
    void start() {
        level->setActive(true);
        engine.runFrame();
    }
    // A success is worth 1200 and the store begins at 0, so 1200 reads as one success and a second
    // report would read as two.
    int successes() { return (world.store.getInt("TotalScore")) / 1200; }
};

TEST_F(Mission, AQuestWithTwoKindsCompletesWhenBothAreMetAndReportsOnce) {
    world.store.setInt("Deer", 7);  // left over from an earlier level
    lm->IsQuestLevel = true;
    lm->isTarget1 = lm->isTarget2 = true;
    lm->TargetIcon1 = kind("Deer");
    lm->TargetIcon2 = kind("Rabbit");
    lm->T_1 = 10;
    lm->T_2 = 1;
    start();
    EXPECT_EQ(world.store.getInt("Deer"), 0);  // reset at level start
    EXPECT_EQ(texts[0]->text, "0 / 10");
    EXPECT_TRUE(texts[0]->object().activeSelf());
    EXPECT_FALSE(texts[2]->object().activeSelf());
    EXPECT_EQ(texts[2]->text, "0 / 0");
    EXPECT_EQ(icons[1]->sprite, "Rabbit-icon");

    world.store.setInt("Deer", 12);
    engine.runFrame();
    EXPECT_EQ(texts[0]->text, "12 / 10");  // kills beyond the target keep counting
    EXPECT_FALSE(lm->isLevelCompleted);
    world.store.setInt("Rabbit", 1);
    // Several frames with the goal met: a report in each would push the score past 1200.
    engine.runFrames(3);
    EXPECT_TRUE(lm->isLevelCompleted);
    EXPECT_EQ(successes(), 1);
}

TEST_F(Mission, ASlotNotInUseWithATargetNeverCompletes) {
    lm->IsQuestLevel = true;
    lm->isTarget1 = true;
    lm->TargetIcon1 = kind("Deer");
    lm->T_1 = 1;
    lm->T_2 = 2;  // slot 2 unused but not 0
    start();
    // Slot 1 is well past its target of 1, but slot 2 still stands at 0 of 2 and holds the mission
    // open although it is not in use.
    world.store.setInt("Deer", 5);
    engine.runFrames(10);
    EXPECT_FALSE(lm->isLevelCompleted);
    EXPECT_EQ(texts[1]->text, "0 / 2");
}

TEST_F(Mission, QuestAndKillAllTogetherCompleteOnTheFirstConditionOnce) {
    lm->IsQuestLevel = true;
    lm->IsAllKilling = true;
    lm->isTarget1 = true;
    lm->TargetIcon1 = kind("Wolf");
    lm->T_1 = 5;
    lm->OtherTotal = 2;
    lm->AllCounter = engine.createObject("All")->addComponent<Text>();
    start();
    // Two kills meet the kill-all half while the Wolf quest is still at 0 of 5. Meeting the quest
    // afterwards must not pay again.
    gc->EnemyCount = 2;
    engine.runFrame();
    EXPECT_TRUE(lm->isLevelCompleted);
    EXPECT_EQ(lm->AllCounter->text, "2 / 2");
    world.store.setInt("Wolf", 5);
    engine.runFrames(5);
    EXPECT_EQ(successes(), 1);
}

TEST_F(Mission, TwoSlotsOfTheSameKindShareOneCounter) {
    lm->IsQuestLevel = true;
    lm->isTarget1 = lm->isTarget2 = true;
    lm->TargetIcon1 = lm->TargetIcon2 = kind("Boar");
    lm->T_1 = 2;
    lm->T_2 = 3;
    // The 9 would satisfy both slots at once; it has to be cleared at level start for the counts
    // below to hold.
    world.store.setInt("Boar", 9);
    start();
    // Both slots read this one value: 2 meets the first target of 2 but not the second of 3.
    world.store.setInt("Boar", 2);
    engine.runFrame();
    EXPECT_EQ(texts[0]->text, "2 / 2");
    EXPECT_EQ(texts[1]->text, "2 / 3");
    EXPECT_FALSE(lm->isLevelCompleted);
}

}  // namespace
}  // namespace vel::test
