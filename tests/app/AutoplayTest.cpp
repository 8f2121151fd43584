// The autoplay bot plays the real game executable's levels through the player's controls.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <regex>

#include "AutoplayBot.h"
#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "platform/physics/BoxCollider.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Puts the two switches that every bot run shares in front of extra, so a test passes only what it
// varies. The run gets the test's own temporary folder and no display.
GameRun autoplay(const std::vector<std::string>& extra, const TempDir& dir) {
    std::vector<std::string> args{"--headless", "--autoplay"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runVelmora(args, dir.path().string(), Display::None);
}

// Trailing newlines go first, or the search would stop at the last one and return an empty text.
// "a\nb\n" gives "b". With no newline left, rfind returns npos, and npos + 1 wraps to 0, so the
// whole text comes back.
std::string lastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

// How many levels the game has, as it tells a player who asks for one too many.
int levelCount(const TempDir& dir) {
    // 999 has to stay above the real number of levels, since the count is read from the refusal.
    GameRun run = autoplay({"--level", "999"}, dir);
    EXPECT_EQ(run.code, 2) << run.output;
    std::smatch m;
    const std::regex says("the game has ([0-9]+) levels");
    // On output of another form this records a failure and returns 0, which the caller's check for
    // at least two levels then turns into a stop.
    if (!std::regex_search(run.output, m, says)) {
        ADD_FAILURE() << run.output;
        return 0;
    }
    return std::stoi(m[1]);
}

TEST(Autoplay, WinsTheFirstAndTheLastLevelAndSaysHowLongItTook) {
    TempDir dir;
    const int levels = levelCount(dir);
    // With fewer than two levels the loop below would play the same level twice, or a level 0.
    ASSERT_GE(levels, 2);
    for (int level : {1, levels}) {
        SCOPED_TRACE(level);
        GameRun run = autoplay({"--level", std::to_string(level), "--seed", "1"}, dir);
        EXPECT_EQ(run.code, 0) << run.output;
        // regex_match has to cover the whole last line, so text before or after the summary fails
        // it. "level 1: won in 42.5 s (score 300)" passes; the time needs exactly one decimal.
        const std::regex won("level " + std::to_string(level) +
                             ": won in [0-9]+\\.[0-9] s \\(score [0-9]+\\)");
        EXPECT_TRUE(std::regex_match(lastLine(run.output), won)) << run.output;
    }
}

// Compares the closing summary of two separate processes, not their whole output.
TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    TempDir dir;
    GameRun first = autoplay({"--level", "1", "--seed", "3"}, dir);
    GameRun second = autoplay({"--level", "1", "--seed", "3"}, dir);
    EXPECT_EQ(lastLine(first.output), lastLine(second.output));
}

TEST(Autoplay, ItNeedsALevelOfTheGameAndUsesAGivenDataFolder) {
    TempDir dir;
    GameRun run = autoplay({"--level", "1", "--seed", "1", "--data-dir", dir.file("data")}, dir);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/progress.db")));  // the given folder is used

    // Level 0 lies below the first level and the next run gives no level. Both end with code 2,
    // and the second must also name the option it lacks.
    GameRun bad = autoplay({"--level", "0"}, dir);
    EXPECT_EQ(bad.code, 2) << bad.output;
    GameRun none = runVelmora({"--headless", "--autoplay"}, dir.path().string(), Display::None);
    EXPECT_EQ(none.code, 2) << none.output;
    EXPECT_NE(none.output.find("--level"), std::string::npos) << none.output;
}

// The first level of the real gameplay scene with the bot at its controls, in this process.
struct BotOnTheFirstLevel : ::testing::Test {
    // game has to stay declared before engine: members are built in this order, and engine is
    // bound to what game already holds.
    GameWorld game;
    Engine& engine = *game.engine;
    app::AutoplayBot* bot = nullptr;
    void SetUp() override {
        // The store counts levels from 0, so 0 means level 1. It is set before the scene is
        // loaded.
        game.store.setInt("Levels", 0);
        engine.loadSceneNow("MainScene");
        // The engine takes ownership of the bot; the fixture keeps a plain pointer that is good
        // only while the engine lives.
        bot = &engine.addSystem(std::make_unique<app::AutoplayBot>(engine, 1));
    }
    // frames is an upper limit: the loop ends as soon as the bot has finished, and running out of
    // frames is a failure.
    void playUntilTheEnd(int frames) {
        for (int i = 0; i < frames && !bot->finished(); ++i) engine.runFrame();
        ASSERT_TRUE(bot->finished());
    }
};

TEST_F(BotOnTheFirstLevel, WalksRoundAWallInItsWay) {
    engine.runFrames(2);
    // A long wall across the way from the animal to the middle of the meadow, where the prey is.
    Object* animal = engine.findWithTag("Player");
    const glm::vec3 from = animal->transform().position();
    // Unit direction along the ground from the animal to the origin; height is left out. From (3,
    // 1, 4) it is (-0.6, 0, -0.8). The animal must not stand at x = z = 0, where there is no
    // direction to normalise.
    const glm::vec3 towards = glm::normalize(glm::vec3(-from.x, 0.0f, -from.z));
    Object* wall = engine.createObject("Rock wall");
    wall->setTag("Wall");
    wall->transform().setPosition(from + towards * 6.0f + glm::vec3(0.0f, 1.0f, 0.0f));
    // quatLookAt turns -Z to the given direction, so passing -towards lays the wall's own +Z along
    // the way. Its 30 units of width then lie across the path and its 0.6 units of thickness along
    // it.
    wall->transform().setRotation(glm::quatLookAt(-towards, glm::vec3(0, 1, 0)));
    wall->addComponent<BoxCollider>()->size = {30.0f, 3.0f, 0.6f};
    // 10800 frames, three minutes of play at 60 frames a second, to leave time for the detour.
    playUntilTheEnd(3 * 60 * 60);
    EXPECT_TRUE(bot->result()->won) << bot->summary();
}

TEST_F(BotOnTheFirstLevel, ALostLevelIsReportedWithItsCause) {
    // One and a half seconds for the bot to get past the start panel; the damage below has to fall
    // within a started level.
    engine.runFrames(90);
    ASSERT_TRUE(GameCntroller::ins->playStarted()) << "the bot taps Ok on the start panel";
    // Damage is repeated until the animal is dead, so the test does not depend on how much health
    // it starts with.
    StatusC* animal = engine.findWithTag("Player")->getComponent<StatusC>();
    while (!animal->isDead()) animal->OnDamage(50, 0);
    playUntilTheEnd(300);
    EXPECT_FALSE(bot->result()->won);
    EXPECT_TRUE(bot->result()->animalDied);
    EXPECT_TRUE(
        std::regex_match(bot->summary(), std::regex("level 1: lost \\(animal died\\) after [0-9.]+ s")))
        << bot->summary();
}

}  // namespace
}  // namespace vel::test
