// Every level file of the game, as a player meets it: its mission's targets are there, everything
// stands on the ground, and the autoplay bot wins it on seeds 1 to 5 well inside its countdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <set>
#include <sstream>

#include "AutoplayBot.h"
#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "level/LevelCountdown.h"
#include "level/LevelManager.h"
#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

namespace fs = std::filesystem;

// Counts the files in the source assets, so adding a level file raises what the tests below expect
// of the controller and gives them one more level to run.
int levelFiles() {
    int n = 0;
    for (const auto& f : fs::directory_iterator(fs::path(VELMORA_SOURCE_ASSETS) / "levels"))
        if (f.path().extension() == ".json") ++n;
    return n;
}

// The gameplay scene with level `number` (from 1) in play.
struct LevelRun {
    GameWorld game;
    Engine& engine = *game.engine;
    Object* level = nullptr;

    LevelRun(int number, unsigned seed = 1) {
        // Seeded before the scene loads, so random draws made while the level starts follow the
        // seed too.
        Random::of(engine).seed(seed);
        game.store.setInt("Levels", number - 1);
        engine.loadSceneNow("MainScene");
        engine.runFrames(3);
        GameCntroller* controller = GameCntroller::ins.get();
        // level stays null if there is no controller or its list is too short, which is why the
        // tests check it before use.
        if (controller && number - 1 < static_cast<int>(controller->myLevels.size()))
            level = controller->myLevels[static_cast<size_t>(number - 1)].get();
    }
};

// The ground under a point: the terrain's height there, by a ray from high above.
bool groundUnder(Engine& engine, glm::vec3 p, float& height) {
    // The ray starts 60 above the point and reaches 140 below it. It only has to hit something;
    // the height itself comes from the first active terrain, so a rock or a log on the way does
    // not count as ground. height is left untouched on false.
    RaycastHit hit;
    if (!PhysicsWorld::of(engine).raycast(p + glm::vec3(0, 60, 0), {0, -1, 0}, 200.0f, hit)) return false;
    for (TerrainCollider* t : engine.findComponents<TerrainCollider>())
        if (t->isActiveAndEnabled()) {
            height = t->heightAt(p.x, p.z);
            return true;
        }
    return false;
}

TEST(LevelFiles, TheGameHasTwelveLevelsAndTheControllerListsEachFileOnce) {
    const int files = levelFiles();
    EXPECT_GE(files, 12);
    LevelRun run(1);
    ASSERT_NE(GameCntroller::ins.get(), nullptr);
    EXPECT_EQ(static_cast<int>(GameCntroller::ins->myLevels.size()), files);
    // The index counts from 0, so twelve files give 11.
    EXPECT_EQ(GameCntroller::ins->LastLevelIndex, files - 1);
    // A set drops duplicates: with a size equal to the file count and no null inside, each entry
    // is a level of its own.
    std::set<Object*> distinct;
    for (const auto& l : GameCntroller::ins->myLevels) distinct.insert(l.get());
    EXPECT_EQ(static_cast<int>(distinct.size()), files);
    EXPECT_EQ(distinct.count(nullptr), 0u);
}

TEST(LevelFiles, EveryLevelHasItsTargetsAndStandsOnTheGround) {
    for (int n = 1; n <= levelFiles(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        // A fresh world for each level, so kills, stored values and objects do not carry over from
        // the one before.
        LevelRun run(n);
        ASSERT_NE(run.level, nullptr);
        EXPECT_TRUE(run.level->activeInHierarchy());
        auto* mission = run.level->getComponent<LevelManager>();
        ASSERT_NE(mission, nullptr);
        ASSERT_NE(run.level->getComponent<LevelCountdown>(), nullptr) << "every level sets its own time";
        int hostile = 0;
        std::set<std::string> kinds;
        // Just the creatures tagged as enemies count as hostile. The kinds are collected by
        // characterName, the name the goals are compared with.
        for (StatusC* s : run.level->getComponentsInChildren<StatusC>())
            if (s->object().compareTag("Enemy")) ++hostile, kinds.insert(s->characterName);
        // A kill-all mission cannot ask for more kills than there are enemies at the start. A
        // quest is checked by kind alone: one living sample of each is enough here.
        if (mission->IsAllKilling) {
            EXPECT_GT(mission->OtherTotal, 0);
            EXPECT_LE(mission->OtherTotal, hostile) << "every creature to kill is there from the start";
        } else {
            ASSERT_FALSE(mission->goals().empty());
            for (const LevelManager::Goal& g : mission->goals()) EXPECT_TRUE(kinds.count(g.kind)) << g.kind;
        }
        if (mission->isMate) {
            EXPECT_TRUE(mission->myMate && mission->myMate->activeInHierarchy());
        }

        // Creatures, spawn points and the player animal stand on the ground (or just above it).
        std::vector<Object*> standing;
        for (StatusC* s : run.level->getComponentsInChildren<StatusC>()) standing.push_back(&s->object());
        // Spawn points and the animal are looked up in the whole scene, since they need not be
        // children of the level.
        for (Object* o : run.engine.findAllWithTag("SpawnPoint")) standing.push_back(o);
        if (Object* animal = run.engine.findWithTag("Player")) standing.push_back(animal);
        for (Object* o : standing) {
            float ground = 0.0f;
            const glm::vec3 p = o->transform().position();
            ASSERT_TRUE(groundUnder(run.engine, p, ground)) << o->name();
            // A tenth of a unit allows for small height errors; the two units above allow for
            // pivots that sit over the feet.
            EXPECT_GE(p.y, ground - 0.1f) << o->name() << " is under the ground";
            EXPECT_LE(p.y, ground + 2.0f) << o->name() << " floats above the ground";
        }
    }
}

TEST(LevelFiles, TheBotWinsEveryLevelOnSeedsOneToFiveWithTimeToSpare) {
    std::ostringstream times;
    for (int n = 1; n <= levelFiles(); ++n) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("level " + std::to_string(n) + ", seed " + std::to_string(seed));
            LevelRun run(n, seed);
            ASSERT_NE(run.level, nullptr);
            const float countdown = run.level->getComponent<LevelCountdown>()->totalSeconds();
            // The engine owns the bot from here on, so the reference holds for as long as this run
            // does.
            auto& bot = run.engine.addSystem(std::make_unique<app::AutoplayBot>(run.engine, n));
            // Twenty seconds beyond the countdown let a run that is lost on time finish too: a
            // countdown of 180 s gives 200 * 60 = 12000 frames.
            const int frames = static_cast<int>((countdown + 20.0f) * 60.0f);
            for (int i = 0; i < frames && !bot.finished(); ++i) run.engine.runFrame();
            // The result is dereferenced below, so an unfinished run must end the test first.
            ASSERT_TRUE(bot.finished());
            EXPECT_TRUE(bot.result()->won) << bot.summary();
            // Room for a person, who plays slower than the bot: at most half the countdown.
            EXPECT_LE(bot.result()->seconds, countdown * 0.5) << bot.summary();
            times << " " << n << ":" << static_cast<int>(bot.result()->seconds);
        }
    }
    // Writes the level:seconds pairs into the test report, where a level that has become slower to
    // win can be spotted.
    RecordProperty("secondsToWin", times.str());
}

}  // namespace
}  // namespace vel::test
