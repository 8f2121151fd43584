// The level selection's pager, the unlock-all control and the gliding picture.
#include <gtest/gtest.h>

#include "menus/LevelUnLocked.h"
#include "menus/MoveImage.h"
#include "menus/ScrollController.h"
#include "platform/animation/Animation.h"
#include "platform/ui/UiRect.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// A pager over `count` pages with Front and Back clips, started on `current`.
struct PagerRig {
    TestWorld world;
    Engine& engine = *world;
    ScrollController* pager = nullptr;
    std::vector<Animation*> pages;

    // `count` is how many pages exist, while `lastindex` is where going forward wraps. They are
    // separate so that a test can have pages that Next does not reach.
    PagerRig(int count, int lastindex, int current) {
        pager = engine.createObject("Pager")->addComponent<ScrollController>();
        for (int i = 0; i < count; ++i) {
            Object* page = engine.createObject("Page" + std::to_string(i));
            auto* a = page->addComponent<Animation>();
            // With automatic play off, a clip that is playing was started by the pager.
            a->playAutomatically = false;
            for (const char* state : {"Front", "Back"}) {
                AnimationClip clip;
                clip.name = state;
                // Long enough that a Front clip started at the end of a flip is still running when
                // a test looks shortly afterwards.
                clip.length = 0.5f;
                a->addClip(clip);
            }
            pages.push_back(a);
            pager->Phases.emplace_back(page);
            Object* dot = engine.createObject("Dot" + std::to_string(i));
            // The dots start dark, so a lit one is the pager's doing.
            dot->setActive(false);
            pager->DotsFill.emplace_back(dot);
        }
        // Both values must be set before the first frame, in which the pager brings page `Current`
        // to the front and lights its dot.
        pager->lastindex = lastindex;
        pager->Current = current;
        engine.runFrame();
    }
    bool dotLit(int i) { return pager->DotsFill[static_cast<size_t>(i)]->activeSelf(); }
    bool playing(int page, const char* state) { return pages[static_cast<size_t>(page)]->isPlaying(state); }
    // One press of next (or back) and the flip that follows it.
    void flip(bool forward) {
        forward ? pager->Next() : pager->Back();
        // The extra 0.05 s carries the run past the moment the page changes. It must stay well
        // below the clip's 0.5 s, or the new page's Front clip would be over before the test asks
        // for it.
        engine.runSeconds(ScrollController::kFlipSeconds + 0.05);
    }
};

TEST(Pager, StartsWithTheCurrentPageInFrontAndItsDotLit) {
    PagerRig rig(3, 3, 1);
    EXPECT_TRUE(rig.playing(1, "Front"));
    EXPECT_TRUE(rig.dotLit(1));
    EXPECT_FALSE(rig.dotLit(0));
}

TEST(Pager, ForwardWrapsFromTheLastReachablePageAndBackStopsAtTheFirst) {
    struct Case {
        int lastindex, from;
        bool forward;
        int to;
    };
    // Each row is lastindex, start page, direction and expected page. From page 2 with lastindex 3
    // the next index would be 3, which is not below lastindex, so the pager goes to 0, although
    // the rig has five pages.
    const Case cases[] = {
        {3, 0, true, 1},  {3, 2, true, 0},  // forward from page 2 of 3 shows page 0
        {2, 1, true, 0},                    // pages from lastindex on are not reached forward
        {3, 4, true, 4},                    // an initial page past lastindex flips back in place
        {3, 2, false, 1}, {3, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.from << (c.forward ? " forward" : " back"));
        PagerRig rig(5, c.lastindex, c.from);
        rig.flip(c.forward);
        EXPECT_EQ(rig.pager->Current, c.to);
        EXPECT_TRUE(rig.playing(c.to, "Front"));
        EXPECT_TRUE(rig.dotLit(c.to));
        // When a page flips back in place, its own dot is the one that must be lit, so there is no
        // other dot to find dark.
        if (c.to != c.from) {
            EXPECT_FALSE(rig.dotLit(c.from));
        }
    }
}

// The old page's Back clip and its dot react to the press at once, but Current changes when the
// flip time is over. The looks at 0.45 s and 0.55 s lie on either side of that half second.
TEST(Pager, TheFlipPutsThePageAwayAndBringsTheNextHalfASecondLater) {
    PagerRig rig(3, 3, 0);
    rig.pager->Next();
    EXPECT_TRUE(rig.playing(0, "Back"));
    EXPECT_FALSE(rig.dotLit(0));
    rig.engine.runSeconds(0.45);
    EXPECT_EQ(rig.pager->Current, 0);
    EXPECT_FALSE(rig.playing(1, "Front"));
    rig.engine.runSeconds(0.1);
    EXPECT_EQ(rig.pager->Current, 1);
    EXPECT_TRUE(rig.playing(1, "Front"));
}

// Going back does not wrap as going forward does: on page 0 the press starts no flip, and the dot
// stays lit.
TEST(Pager, BackOnTheFirstPageDoesNothing) {
    PagerRig rig(3, 3, 0);
    rig.pages[0]->stop();
    rig.pager->Back();
    rig.engine.runSeconds(1.0);
    EXPECT_FALSE(rig.playing(0, "Back"));
    EXPECT_FALSE(rig.playing(0, "Front"));
    EXPECT_TRUE(rig.dotLit(0));
    EXPECT_EQ(rig.pager->Current, 0);
}

TEST(Pager, TwoQuickPressesOfNextMoveOnTwoPages) {
    PagerRig rig(4, 4, 0);
    rig.pager->Next();
    rig.engine.runSeconds(0.2);
    rig.pager->Next();
    rig.engine.runSeconds(0.6);
    EXPECT_EQ(rig.pager->Current, 2);
}

// A level's object name is also its store key, and a 1 under it opens the level. Level1 is not in
// the unlocker's list, yet its lock is expected to be gone too, because the first level needs no
// unlocking.
TEST(UnlockAll, StoresEveryListedButtonAndTheLocksGoAtOnce) {
    TestWorld world{"LevelSelection"};
    world.writeScene("LevelSelection", R"({"objects": [
      {"name": "Level1", "components": [{"type": "BtnClicked", "levelNumber": 0, "Level_locked": "Level1/Lock"}],
       "children": [{"name": "Lock"}]},
      {"name": "Level2", "components": [{"type": "BtnClicked", "levelNumber": 1, "Level_locked": "Level2/Lock"}],
       "children": [{"name": "Lock"}]},
      {"name": "Level3", "components": [{"type": "BtnClicked", "levelNumber": 2, "Level_locked": "Level3/Lock"}],
       "children": [{"name": "Lock"}]},
      {"name": "Unlocker", "components": [{"type": "LevelUnLocked", "allLevels": ["Level2", "Level3"]}]}]})");
    Engine& engine = *world;
    engine.loadSceneNow("LevelSelection");
    engine.runFrame();
    // The lock has to be there first, or its absence after the call would prove nothing.
    ASSERT_TRUE(objectAt(engine, "Level2/Lock")->activeSelf());
    engine.findComponent<LevelUnLocked>()->UnLockAllevels();
    EXPECT_EQ(world.store.getInt("Level2"), 1);
    EXPECT_EQ(world.store.getInt("Level3"), 1);
    EXPECT_FALSE(objectAt(engine, "Level2/Lock")->activeSelf());
    // Loading again builds new buttons, so this time the locks are gone because of the stored
    // values and not because the call switched off the old objects.
    engine.loadSceneNow("LevelSelection");
    engine.runFrame();
    for (const char* level : {"Level1/Lock", "Level2/Lock", "Level3/Lock"})
        EXPECT_FALSE(objectAt(engine, level)->activeSelf()) << level;
}

// The mover sits on the same object as the rectangle it moves. Its defaults are left alone here:
// switched off, target at the origin and a speed of 5 units per second.
struct Glide : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    UiRect* picture = nullptr;
    MoveImage* mover = nullptr;
    void SetUp() override {
        Object* o = engine.createObject("Picture");
        picture = o->addComponent<UiRect>();
        mover = o->addComponent<MoveImage>();
    }
};

// From x = 3 at 5 units per second, 0.3 s covers 1.5 and leaves 1.5; the whole way takes 3 / 5 =
// 0.6 s.
TEST_F(Glide, ThreeUnitsAtSpeedFiveTakeSixTenthsOfASecondAndTheTargetHolds) {
    picture->anchoredPosition = {3.0f, 0.0f};
    mover->onMoving = true;
    engine.runSeconds(0.3);
    EXPECT_NEAR(picture->anchoredPosition.x, 1.5f, 1e-4f);
    // One frame more than the computed time absorbs rounding in the frame steps. The comparison
    // after it is exact, so the last step has to land on the target and not pass it.
    engine.runSeconds(0.3 + 1.0 / 60.0);
    EXPECT_EQ(picture->anchoredPosition, glm::vec2(0.0f));
    engine.runSeconds(1.0);
    EXPECT_EQ(picture->anchoredPosition, glm::vec2(0.0f));
}

// Half a second at speed 50 covers 25 of the 50 units, so both axes are half way, at 15 and 20.
// The width grows by 60 * 0.5 = 30 in the same time, from 100 to 130.
TEST_F(Glide, MovesInAStraightLineAndResizesInTheSameFrames) {
    picture->anchoredPosition = {0.0f, 0.0f};
    picture->sizeDelta = {100.0f, 100.0f};
    mover->onMoving = mover->onScaling = true;
    mover->destinationPosition = {30.0f, 40.0f, 0.0f};  // 50 away
    mover->speed = 50.0f;
    mover->size = {160.0f, 100.0f};
    mover->scalingSpeed = 60.0f;
    engine.runSeconds(0.5);
    EXPECT_NEAR(picture->anchoredPosition.x, 15.0f, 1e-3f);
    EXPECT_NEAR(picture->anchoredPosition.y, 20.0f, 1e-3f);
    EXPECT_NEAR(picture->sizeDelta.x, 130.0f, 1e-3f);
    // Both changes need one second in all, so this runs half a second over and shows that neither
    // goes past its goal.
    engine.runSeconds(1.0);
    EXPECT_EQ(picture->anchoredPosition, glm::vec2(30.0f, 40.0f));
    EXPECT_EQ(picture->sizeDelta, glm::vec2(160.0f, 100.0f));
}

// onMoving stays false. The default target is the origin, so a mover that ignored the switch would
// pull the picture away from (7, 8).
TEST_F(Glide, StandsStillWhileSwitchedOff) {
    picture->anchoredPosition = {7.0f, 8.0f};
    engine.runSeconds(0.5);
    EXPECT_EQ(picture->anchoredPosition, glm::vec2(7.0f, 8.0f));
}

}  // namespace
}  // namespace vel::test
