// Whole level runs through the real gameplay scene, played through its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "ads/Allads.h"
#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "level/GameCntroller.h"
#include "level/GameTimer.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/sdl/AdPlaceholder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "player/MyEagelController.h"
#include "support/SceneDriver.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr int kFramesPerSecond = 60;

// Each test gets its own game world and store, so levels and scores begin afresh.
struct LevelRun : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;

    // level is the stored index from 0, so startLevel(0) plays the object named Level1. The score
    // of 300 makes a win end on 300 + 1200 = 1500. An ASSERT that fails in here leaves just this
    // helper, and the calling test goes on.
    void startLevel(int level) {
        game.store.setInt("Levels", level);
        game.store.setInt("TotalScore", 300);
        engine.loadSceneNow("MainScene");
        engine.runFrames(kFramesPerSecond + 1);  // the start panel is up and the controls are off
        ASSERT_FALSE(controlsOn());
        press(engine, "Panels/StartPanel/Window/OkButton");
        ASSERT_TRUE(controlsOn());
    }
    // Controls count as on only with the HUD visible and the countdown running, so a panel that
    // switched just one of the two is noticed.
    bool controlsOn() {
        auto* hud = objectAt(engine, "HUD")->getComponent<Canvas>();
        return hud->enabled() && !GameTimer::ins->isstopTime;
    }
    bool shown(const std::string& path) { return objectAt(engine, path)->activeInHierarchy(); }
    static void kill(StatusC* status) {
        while (!status->isDead()) status->OnDamage(50, 0);  // hit after hit, as a fight would
    }
    void kill(const std::string& path) {
        Object* o = objectAt(engine, path);
        ASSERT_NE(o, nullptr) << path;
        kill(o->getComponent<StatusC>());
    }
    // Creatures take their kind's name when they come alive, so copies share a name.
    void killKind(const std::string& level, const std::string& kind, int count) {
        // The dead are skipped, so a second call for the same kind goes on to the next creature.
        // Kills stop at count, and any left over fails the check below.
        for (StatusC* s : objectAt(engine, level)->getComponentsInChildren<StatusC>())
            if (count > 0 && s->characterName == kind && !s->isDead()) {
                kill(s);
                --count;
            }
        ASSERT_EQ(count, 0) << "not enough " << kind;
    }
    // Runs frames until `path` is shown; returns how many it took, or -1.
    int framesUntilShown(const std::string& path, int limit) {
        // Counts from 1, as a frame is run before each look: a panel that appears in the 150th
        // frame returns 150.
        for (int i = 1; i <= limit; ++i) {
            engine.runFrame();
            if (shown(path)) return i;
        }
        return -1;
    }
};

TEST_F(LevelRun, MeetingTheQuestShowsSuccessAndNextLeadsToTheNextLevel) {
    startLevel(0);
    EXPECT_TRUE(shown("Level1"));
    EXPECT_FALSE(shown("Level2"));
    EXPECT_EQ(textAt(engine, "Panels/StartPanel/Window/Brief"), "Hunt 2 Deer and 1 Rabbit.");
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter1"), "0 / 2");
    killKind("Level1", "Deer", 2);
    // The mission reads the counters once a frame, so the text follows the kills after this step.
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter1"), "2 / 2");
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter2"), "0 / 1");
    EXPECT_FALSE(GameCntroller::ins->levelCompleted);

    kill("Level1/Rabbit");
    engine.runFrame();  // the mission sees the kill and reports it
    EXPECT_TRUE(GameCntroller::ins->levelCompleted);
    // The award is stored the moment the mission is met, well before the panel with the score
    // appears.
    EXPECT_EQ(game.store.getInt("TotalScore"), 1500);
    EXPECT_EQ(textAt(engine, "Panels/SuccessPanel/Window/Score"), "1500");
    EXPECT_FALSE(controlsOn());
    EXPECT_EQ(framesUntilShown("Panels/SuccessPanel", 400), 150);  // 2.5 s

    press(engine, "Panels/SuccessPanel/Window/NextButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    // The button itself moves the stored index from 0 to 1, so the selection scene already finds
    // the next level reached.
    EXPECT_EQ(game.store.getInt("Levels"), 1);
    EXPECT_EQ(game.store.getInt("TotalScore"), 1500);
}

TEST_F(LevelRun, RunningOutOfTimeFailsTheLevelWithTheScoreUnchanged) {
    startLevel(1);
    GlobalConditionC::freezeAll = true;  // the monsters hold still: only the clock ends this run
    EXPECT_TRUE(shown("Level2"));
    // Three minutes of frames, 3 * 60 * 60 = 10800, and 400 more for the failure sequence that
    // follows the timeout.
    int frames = framesUntilShown("Panels/FailPanel", 3 * 60 * kFramesPerSecond + 400);
    ASSERT_GT(frames, 0);
    const std::string clock = textAt(engine, "Clock/Time");
    EXPECT_TRUE(clock == "00:02" || clock == "00:01") << clock;
    engine.runFrames(60);
    EXPECT_EQ(textAt(engine, "Clock/Time"), clock);  // the countdown stands still
    EXPECT_EQ(textAt(engine, "Panels/FailPanel/Window/Score"), "300");
    EXPECT_EQ(textAt(engine, "Panels/FailPanel/Window/Reason"), "Time ran out");
    EXPECT_EQ(game.store.getInt("TotalScore"), 300);
    EXPECT_FALSE(shown("Panels/SuccessPanel"));

    press(engine, "Panels/FailPanel/Window/RestartButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainScene");
    // A restart leaves the index alone, so the same level comes up again.
    EXPECT_EQ(game.store.getInt("Levels"), 1);
    // freezeAll is static and would keep the creatures of later tests frozen.
    GlobalConditionC::resetAll();
}

TEST_F(LevelRun, ThePlayersDeathFailsTheLevel) {
    startLevel(1);
    engine.runFrames(10);
    kill(engine.findWithTag("Player")->getComponent<StatusC>());
    // Failure takes the same 150 frames as success: 2.5 s from the death to the panel.
    EXPECT_EQ(framesUntilShown("Panels/FailPanel", 400), 150);
    EXPECT_EQ(game.store.getInt("TotalScore"), 300);
    EXPECT_EQ(textAt(engine, "Panels/FailPanel/Window/Reason"), "Your animal died");
    press(engine, "Panels/FailPanel/Window/HomeButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    // The menus have their own camera and listener; the level's are gone with it.
    EXPECT_EQ(engine.findComponents<Camera>().size(), 1u);
    EXPECT_EQ(engine.findComponents<AudioListener>().size(), 1u);
}

TEST_F(LevelRun, KillAllLevelCountsEveryEnemyDeath) {
    startLevel(1);
    EXPECT_TRUE(shown("HUD/Mission/KillHint"));
    EXPECT_EQ(textAt(engine, "Panels/StartPanel/Window/Brief"), "Kill all 3 enemies.");
    kill("Level2/Wolf");
    // The level holds one wolf and two boars. Stopping at two of three shows the counter moving
    // before the mission is met.
    killKind("Level2", "Boar", 1);
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "HUD/Mission/AllCounter"), "2 / 3");
    killKind("Level2", "Boar", 1);
    engine.runFrame();
    EXPECT_TRUE(GameCntroller::ins->levelCompleted);
    EXPECT_EQ(framesUntilShown("Panels/SuccessPanel", 400), 150);
    EXPECT_FALSE(shown("Panels/SuccessPanel/Window/NextButton")) << "the last level has no next one";
    EXPECT_TRUE(shown("Panels/SuccessPanel/Window/HomeButton"));
}

TEST_F(LevelRun, PauseAndResumeSwitchTheControlsAndTheCountdown) {
    startLevel(0);
    engine.runFrames(30);
    press(engine, "HUD/PauseButton");
    EXPECT_TRUE(shown("Panels/PausePanel"));
    EXPECT_FALSE(controlsOn());
    const std::string clock = textAt(engine, "Clock/Time");
    // Three seconds is long enough for a running clock to change its text.
    engine.runFrames(180);
    EXPECT_EQ(textAt(engine, "Clock/Time"), clock);
    press(engine, "Panels/PausePanel/Window/ResumeButton");
    EXPECT_FALSE(shown("Panels/PausePanel"));
    EXPECT_TRUE(controlsOn());
    EXPECT_TRUE(shown("HUD/Minimap"));
}

// The faults a newcomer met, each played through the scene's own buttons and the input a device
// writes.

struct LevelStart : LevelRun {
    Object* animal() { return engine.findWithTag("Player"); }
    // Height is left out, so settling on the terrain does not count as moving.
    glm::vec2 animalAt() {
        const glm::vec3 p = animal()->transform().position();
        return {p.x, p.z};
    }
    // What the keyboard writes while W and D are down and Shift is held.
    void holdForwardAndRight(bool down) {
        // Both the axis and the device axis are written, so the keys register whichever of the two
        // a reader looks at.
        Input& input = engine.input();
        for (const char* axis : {"Horizontal", "Vertical"}) {
            input.setAxis(axis, down ? 1.0f : 0.0f);
            input.setDeviceAxis(axis, down ? 1.0f : 0.0f);
        }
        if (down)
            input.press("Boost");
        else
            input.release("Boost");
    }
    void load(int level) {
        game.store.setInt("Levels", level);
        engine.loadSceneNow("MainScene");
    }
};

TEST_F(LevelStart, StartPressedInTheFirstSecondIsNeverUndoneByTheBriefing) {
    load(0);
    // Ok is pressed at frame 30, and the 120 that follow run well past frame 60, where the start
    // panel's wait ends.
    engine.runFrames(30);  // half a second in
    press(engine, "Panels/StartPanel/Window/OkButton");
    engine.runFrames(120);
    EXPECT_TRUE(controlsOn());
    EXPECT_TRUE(GameCntroller::ins->playStarted());
    EXPECT_NE(textAt(engine, "Clock/Time"), "03:00");  // the countdown runs
}

TEST_F(LevelStart, NoKeyMovesTheAnimalWhileTheControlsAreOff) {
    load(0);
    engine.runFrames(kFramesPerSecond + 30);  // the briefing is up
    ASSERT_FALSE(controlsOn());
    const glm::vec2 before = animalAt();
    const glm::quat heading = animal()->transform().rotation();
    const std::string clock = textAt(engine, "Clock/Time");
    holdForwardAndRight(true);
    engine.runFrames(kFramesPerSecond);
    EXPECT_LT(glm::distance(animalAt(), before), 1e-3f);
    // For unit quaternions the dot product is the cosine of half the angle between them, so
    // 0.99999 allows a turn of about half a degree. abs() is needed because q and -q are the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(animal()->transform().rotation(), heading)), 0.99999f);
    EXPECT_FALSE(MyEagelController::ins->speedUp());
    EXPECT_EQ(textAt(engine, "Clock/Time"), clock);

    // The keys have stayed down since the briefing. The movement below shows that they were
    // ignored then, not lost.
    press(engine, "Panels/StartPanel/Window/OkButton");  // the same keys now play
    engine.runFrames(kFramesPerSecond);
    EXPECT_GT(glm::distance(animalAt(), before), 4.0f);
    EXPECT_TRUE(MyEagelController::ins->speedUp());

    press(engine, "HUD/PauseButton");
    const glm::vec2 paused = animalAt();
    engine.runFrames(kFramesPerSecond);
    EXPECT_LT(glm::distance(animalAt(), paused), 1e-3f);
    // Boost is still pressed here, so it is the panel that ends the boost and not a release.
    EXPECT_FALSE(MyEagelController::ins->speedUp()) << "a panel stops a held boost";
}

TEST_F(LevelStart, TheBoostKeyBoostsWhileHeld) {
    startLevel(0);
    engine.input().press("Boost");
    engine.runFrames(10);
    EXPECT_TRUE(MyEagelController::ins->speedUp());
    EXPECT_FLOAT_EQ(MyEagelController::ins->SpeedPlayer, 8.0f);
    engine.input().release("Boost");
    // The release is given two frames to reach the controller before the check.
    engine.runFrames(2);
    EXPECT_FALSE(MyEagelController::ins->speedUp());
}

TEST_F(LevelStart, TheBoostMeterLastsAsLongAtAnyFrameRate) {
    for (const float frame : {1.0f / 60.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(frame);
        // The scene is loaded anew for each frame rate, so both start with the same animal and a
        // fresh meter.
        startLevel(0);
        auto* meter = objectAt(engine, "HUD/PlayerControls/Boost/Meter")->getComponent<Image>();
        meter->setFillAmount(1.0f);
        engine.input().press("Boost");
        double boosted = 0.0;
        // speedUp() is still false until a frame has seen the key, so the second condition gets
        // the loop through its first pass. After that it runs until the meter is empty.
        while (MyEagelController::ins->speedUp() || boosted == 0.0) {
            engine.runFrame(frame);
            boosted += frame;
            // Ends the test if the meter never runs out; the expected 41.7 s lies well inside the
            // limit.
            ASSERT_LT(boosted, 60.0);
        }
        engine.input().release("Boost");
        // 1 / 0.024 = 41.67 s. A drain counted in frames instead of seconds would finish far
        // sooner at 144 frames a second than at 60.
        EXPECT_NEAR(boosted, 1.0 / 0.024, 0.2);  // about 42 s of boost from a full meter
    }
}

TEST_F(LevelStart, AnAdAtStartHoldsTheLevelStillUntilItCloses) {
    load(0);
    // Ads are set up after the load, so the manager belongs to the scene in play and is ready
    // before Ok asks for the interstitial.
    engine.createObject("AdsManager")->addComponent<Allads>();
    SimulatedAdMediation& ads = simulatedMediation(engine);
    ads.initialize();
    // With this viewer an ad stays pending until finishPendingAd() is called, so the test decides
    // how long it covers the game.
    ads.setViewer(SimulatedViewer::Player);
    engine.runFrames(kFramesPerSecond + 1);
    press(engine, "Panels/StartPanel/Window/OkButton");
    ASSERT_EQ(ads.pendingAds().size(), 1u);  // the interstitial covers the game
    const glm::vec2 before = animalAt();
    const std::string clock = textAt(engine, "Clock/Time");
    holdForwardAndRight(true);
    // Five seconds with the keys held: neither the clock nor the animal may move under the ad,
    // though Ok has already been pressed.
    engine.runFrames(5 * kFramesPerSecond);
    EXPECT_EQ(textAt(engine, "Clock/Time"), clock);
    EXPECT_LT(glm::distance(animalAt(), before), 1e-3f);

    EXPECT_TRUE(ads.finishPendingAd(true));
    engine.runFrames(2 * kFramesPerSecond);
    EXPECT_NE(textAt(engine, "Clock/Time"), clock);
    EXPECT_GT(glm::distance(animalAt(), before), 4.0f);

    // A retry a moment later asks for its interstitial too, but the service serves one a minute.
    holdForwardAndRight(false);
    // Drops the first request from the record, so index 0 below is the retry's.
    ads.clearRequests();
    GameCntroller::ins->BtnRestart();
    engine.runFrame();
    ASSERT_EQ(ads.requestsOf(AdRequestKind::Interstitial).size(), 1u);
    EXPECT_FALSE(ads.requestsOf(AdRequestKind::Interstitial)[0].served);
    EXPECT_TRUE(ads.pendingAds().empty());
}

TEST_F(LevelStart, TheHudKeepsClearOfTheBannerOnEveryScreen) {
    startLevel(0);
    const ui::AdPlaceholder::Banner banner;  // the level's: a smart banner along the top
    for (const glm::vec2 screen : {glm::vec2(800, 480), glm::vec2(1280, 720), glm::vec2(1920, 1080),
                                   glm::vec2(2560, 1440), glm::vec2(1024, 768)}) {
        const Rect strip = ui::AdPlaceholder::bannerRect(banner, screen);
        for (const char* path :
             {"HUD/Mission/Icon1", "HUD/Mission/Counter1", "HUD/EnemyBar", "HUD/PauseButton",
              "HUD/QuestButton", "HUD/Minimap", "HUD/PlayerControls/Health", "Clock/Time"}) {
            const Rect r = objectAt(engine, path)->getComponent<UiRect>()->screenRect(screen);
            // y grows downwards and the strip lies along the top, so each element has to begin at
            // or below the strip's lower edge.
            EXPECT_GE(r.y, strip.yMax()) << path << " at " << screen.x << "x" << screen.y;
        }
    }
}

TEST_F(LevelStart, AWinNearTheLargestScoreStopsThere) {
    // Set up by hand because startLevel() would store a score of 300.
    game.store.setInt("Levels", 0);
    // Adding 1200 here would exceed int by 1100, and signed overflow is undefined, so the sum has
    // to stop at the maximum.
    game.store.setInt("TotalScore", std::numeric_limits<int>::max() - 100);
    engine.loadSceneNow("MainScene");
    engine.runFrames(kFramesPerSecond + 1);
    press(engine, "Panels/StartPanel/Window/OkButton");
    killKind("Level1", "Deer", 2);
    killKind("Level1", "Rabbit", 1);
    engine.runFrame();
    ASSERT_TRUE(GameCntroller::ins->levelCompleted);
    EXPECT_EQ(game.store.getInt("TotalScore"), std::numeric_limits<int>::max());
    EXPECT_EQ(textAt(engine, "Panels/SuccessPanel/Window/Score"),
              std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(LevelStart, DyingDuringTheSuccessSequenceShowsOnlyTheSuccess) {
    startLevel(0);
    killKind("Level1", "Deer", 2);
    killKind("Level1", "Rabbit", 1);
    engine.runFrame();
    // The level is already won when the animal dies; the first outcome must stand.
    kill(animal()->getComponent<StatusC>());
    // 200 frames exceed the 150 that either panel takes, so a failure panel would have had time to
    // appear.
    engine.runFrames(200);
    EXPECT_TRUE(shown("Panels/SuccessPanel"));
    EXPECT_FALSE(shown("Panels/FailPanel"));
}

}  // namespace
}  // namespace vel::test
