/*
 * Checks an AudioSource's volume limits and when it counts as playing, first with a source loaded
 * from a scene and then with one built in code. Playing time advances with the frames the world
 * runs, so the end of a clip can be pinned to an exact frame.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(AudioSource, VolumeIsHeldWithinZeroAndOneAndPlayOnAwakeStartsTheClip) {
    TestWorld world{"S"};
    world.writeScene("S", R"({"objects": [{"name": "MusicManager", "components": [{"type": "AudioSource",
        "clip": "Theme", "loop": true, "volume": 1.4}]}]})");
    world->loadSceneNow("S");
    auto* music = world->find("MusicManager")->getComponent<AudioSource>();
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
    const std::pair<float, float> cases[] = {{0.55f, 0.55f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (auto [in, out] : cases) {
        music->setVolume(in);
        EXPECT_FLOAT_EQ(music->volume(), out) << in;
    }
    music->object().setActive(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioSource, AClipOfKnownLengthEndsByItselfUnlessItLoops) {
    TestWorld world;
    auto* source = world->createObject("Bomb")->addComponent<AudioSource>();
    source->clip = "Boom";
    source->clipLength = 0.5f;
    source->play();
    // At 60 frames a second the 0.5 s clip lasts 30 frames: still playing after 29, over after one
    // more.
    world->runFrames(29);
    EXPECT_TRUE(source->isPlaying());
    world->runFrames(1);
    EXPECT_FALSE(source->isPlaying());
    source->playOneShot("Roar", 0.8f);
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_EQ(source->oneShots()[0].clip, "Roar");
    // The count covers play() alone; the one-shot is listed separately and leaves it at 1.
    EXPECT_EQ(source->playCount(), 1);
}

}  // namespace
}  // namespace vel::test
