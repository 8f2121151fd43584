// The small parts that carry the player from the level selection into a level.
#include <gtest/gtest.h>

#include "frame/BtnClicked.h"
#include "frame/CloseCanvases.h"
#include "frame/LoadingScene.h"
#include "frame/Unparent.h"
#include "frame/musicmanager.h"
#include "platform/animation/Animation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The fixture builds its objects straight in a world where no scene has been loaded yet, so
// sceneName() is "" until the first load.
struct SceneFlow : ::testing::Test {
    TestWorld world{"MainMenu", "LevelSelection", "LoadingScreen", "MainScene"};
    Engine& engine = *world;
    void SetUp() override {
        // The scene files hold no objects, so whatever can still be found after a load must have
        // outlived it.
        for (const char* s : {"MainMenu", "LevelSelection", "LoadingScreen", "MainScene"})
            world.writeScene(s, R"({"objects": []})");
    }
    // Number and lock are filled in before the first frame, so the button has them when it starts.
    BtnClicked* levelButton(const std::string& name, int number) {
        Object* b = engine.createObject(name);
        Object* lock = engine.createObject("Lock", b);
        auto* btn = b->addComponent<BtnClicked>();
        btn->levelNumber = number;
        btn->Level_locked = lock;
        return btn;
    }
};

TEST_F(SceneFlow, LevelButtonsUnlockTheReachedLevelAndKeepEarlierUnlocks) {
    // Level 3 lies below the reached level 5 but has no stored flag, so its lock stays: an unlock
    // comes from the flag or from being the reached level, not from a lower number.
    world.store.setInt("Levels", 5);
    world.store.setInt("Level4", 1);
    auto* b3 = levelButton("Level3", 3);
    auto* b4 = levelButton("Level4", 4);
    auto* b5 = levelButton("Level5", 5);
    auto* b6 = levelButton("Level6", 6);
    engine.runFrame();
    EXPECT_TRUE(b3->Level_locked->activeSelf());
    EXPECT_FALSE(b4->Level_locked->activeSelf());
    EXPECT_FALSE(b5->Level_locked->activeSelf());
    // Reaching a level also stores its flag, which is what keeps it open once "Levels" drops to 3
    // below.
    EXPECT_EQ(world.store.getInt("Level5"), 1);
    EXPECT_TRUE(b6->Level_locked->activeSelf());

    b3->Play();  // pressing level 3 while "Levels" is 5
    EXPECT_EQ(world.store.getInt("Levels"), 3);
    // 89 + 1 frames at 60 a second make the 1.5 s delay, so the load falls exactly on the 90th.
    engine.runFrames(89);
    EXPECT_FALSE(engine.sceneLoadPending());
    engine.runFrame();  // 1.5 s later
    EXPECT_EQ(engine.sceneName(), "LoadingScreen");
    EXPECT_EQ(world.store.getInt("Level4"), 1);
    EXPECT_EQ(world.store.getInt("Level5"), 1);
}

TEST_F(SceneFlow, TheLoadingBarFillsInOneHundredTwentyFiveFramesThenLoadsTheLevel) {
    auto* bar = engine.createObject("Bar")->addComponent<Image>();
    bar->setFillAmount(0.0f);
    auto* loading = engine.createObject("Loading")->addComponent<LoadingScene>();
    loading->Bar1 = bar;
    engine.runFrame();  // first activation; the bar moves from the first frame step on
    int frames = 0;
    // The cap of 500 ends the loop if the bar never fills.
    while (bar->fillAmount() < 1.0f && frames < 500) {
        engine.runFrame();
        ++frames;
    }
    // The frame before the loop already moved the bar, hence the + 1; 125 steps from 0 to 1 are
    // about 0.008 a frame.
    EXPECT_EQ(frames + 1, 125);
    EXPECT_TRUE(loading->isSceneToLoad);
    engine.runFrames(59);
    EXPECT_EQ(engine.sceneName(), "");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainScene");
}

TEST_F(SceneFlow, MusicAndUnparentedObjectsOutliveSceneLoads) {
    Object* music = engine.createObject("MusicManager");
    music->addComponent<musicmanager>();
    Object* player = engine.createObject("Player");
    player->setTag("Player");
    Object* holder = engine.createObject("Holder");
    Object* trail = engine.createObject("Trail", holder);
    trail->addComponent<Unparent>();
    engine.runFrame();
    // Leaving its holder keeps the trail from being destroyed along with it when the scene
    // changes.
    EXPECT_EQ(trail->parent(), nullptr);
    engine.loadScene("MainMenu");
    engine.runFrame();
    EXPECT_EQ(engine.find("MusicManager"), music);
    EXPECT_EQ(engine.find("Trail"), trail);  // the player went with the scene...
    engine.runFrame();
    EXPECT_EQ(engine.find("Trail"), nullptr);  // ...so the trail follows it
}

TEST_F(SceneFlow, CloseCanvasesWaitsOneSecondWhateverTheSceneSaid) {
    Object* o = engine.createObject("Window");
    auto* canvas = o->addComponent<Canvas>();
    auto* anim = o->addComponent<Animation>();
    auto* close = o->addComponent<CloseCanvases>();
    // Three seconds would be 180 frames, yet the canvas goes off on the 60th, so the value set
    // here has no say.
    close->TimeToClose = 3.0f;
    close->ObjToClose = canvas;
    close->MyPanel = o;
    (void)anim;
    engine.runFrame();
    close->CloseNw();
    engine.runFrames(59);
    EXPECT_TRUE(canvas->enabled());
    engine.runFrame();
    EXPECT_FALSE(canvas->enabled());
}

}  // namespace
}  // namespace vel::test
