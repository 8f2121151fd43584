// The follow camera: placement, pitch and zoom limits, the wall pull, turning the target, shakes.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "platform/physics/BoxCollider.h"
#include "player/ARPGcameraC.h"
#include "player/ShakeCameraC.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Fixture for the camera tests. SetUp makes a target tagged Player with a StatusC, but no camera:
// the camera looks its target up by tag as soon as it is created, so the target has to exist
// first. Each test calls makeCamera itself, which lets it place walls or choose the starting
// angles beforehand.
struct FollowCamera : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    Object* target = nullptr;
    Object* camObject = nullptr;
    ARPGcameraC* cam = nullptr;

    void SetUp() override {
        target = engine.createObject("Player");
        target->setTag("Player");
        target->addComponent<StatusC>();
    }
    // The freeze flags are static and outlive the world, so one left set would hold the camera
    // still in the tests that follow.
    void TearDown() override { GlobalConditionC::resetAll(); }

    // The angles go onto the transform before the component is added, because the camera takes its
    // starting pitch and yaw from the transform at that moment.
    ARPGcameraC* makeCamera(glm::vec3 euler = {0, 0, 0}) {
        camObject = engine.createObject("Main Camera");
        camObject->setTag("MainCamera");
        camObject->transform().setEulerAngles(euler);
        cam = camObject->addComponent<ARPGcameraC>();
        return cam;
    }
    glm::vec3 camAt() const { return camObject->transform().position(); }
    void device(const char* axis, float value) { engine.input().setDeviceAxis(axis, value); }
    // The box is 0.2 thick and centred on z, so its faces lie 0.1 to either side. The tag is a
    // parameter because it decides whether the camera reacts to the box.
    Object* wall(const std::string& tag, float z) {
        Object* w = engine.createObject("Wall");
        w->setTag(tag);
        w->transform().setPosition({0, 1, z});
        w->addComponent<BoxCollider>()->size = {6, 6, 0.2f};
        return w;
    }
};

TEST_F(FollowCamera, SitsBehindAndBesideTheTargetLookingOverIt) {
    makeCamera();
    EXPECT_EQ(cam->target.get(), target);  // found by its tag
    EXPECT_FALSE(camObject->kept());  // the menus have a camera of their own
    EXPECT_TRUE(engine.input().pointerLocked());
    engine.runFrame();
    EXPECT_NEAR(glm::length(camAt() - glm::vec3(0.6f, 1.2f, -4.0f)), 0.0f, 1e-5f);

    // The sideways offset scales with the distance while the height does not: 0.15 x 4 gave 0.6
    // above, and 0.15 x 2 gives 0.3 here, hence x = 5.3 and z = 5 - 2 = 3 with y still 1.2.
    target->transform().setPosition({5, 0, 5});
    cam->distance = 2.0f;
    engine.runFrame();
    EXPECT_NEAR(glm::length(camAt() - glm::vec3(5.3f, 1.2f, 3.0f)), 0.0f, 1e-5f);
}

TEST_F(FollowCamera, PitchStaysWithinItsLimitsWhateverThePointerDoes) {
    makeCamera();
    // The rows build on each other, so their order matters. From 0, -100 adds 240 and stops at 70;
    // 5 takes off 12 and gives 58; 100 takes off 240 and stops at -10; -2 adds 4.8 and gives -5.2.
    const struct {
        float mouseY;
        float pitch;
    } cases[] = {{-100.0f, 70.0f}, {5.0f, 58.0f}, {100.0f, -10.0f}, {-2.0f, -5.2f}};
    for (auto& k : cases) {
        device("Mouse Y", k.mouseY);  // pitch -= axis x 120 x 0.02 per frame
        engine.runFrame();
        EXPECT_NEAR(cam->pitch(), k.pitch, 1e-4f) << k.mouseY;
    }
    device("Mouse X", 1.0f);
    engine.runFrame();
    EXPECT_NEAR(cam->yaw(), 5.0f, 1e-4f);  // 250 x 0.02
}

TEST_F(FollowCamera, ACameraCreatedLookingUpIsClampedToTheHighestPitch) {
    makeCamera({-10, 0, 0});
    EXPECT_NEAR(cam->pitch(), 350.0f, 1e-3f);  // angles are not brought into -180..180
    // The -10 degrees were read back as 350, which lies above the upper limit, so the first frame
    // clamps to 70 instead of keeping -10.
    engine.runFrame();
    EXPECT_EQ(cam->pitch(), 70.0f);
}

TEST_F(FollowCamera, ClampAngleTakesOneTurnAtMostThenClamps) {
    // A full turn is added or removed once, and only beyond 360 either way. So -365 becomes -5 and
    // 400 becomes 40, 350 is left alone and clamps to 70, and -730 becomes -370, which the wide
    // range lets through.
    const struct {
        float angle, min, max, result;
    } cases[] = {
        {-370, -10, 70, -10}, {-365, -360, 360, -5},   {400, -360, 360, 40},
        {350, -10, 70, 70},   {-730, -720, 720, -370}, {30, -10, 70, 30},
    };
    for (auto& k : cases)
        EXPECT_FLOAT_EQ(ARPGcameraC::ClampAngle(k.angle, k.min, k.max), k.result) << k.angle;
}

TEST_F(FollowCamera, ZoomIsProportionalToTheDistanceAndHeldWithinItsBounds) {
    makeCamera();
    device("Mouse ScrollWheel", 0.3f);
    engine.runFrame();
    // The step is axis x frame time x 80 x current distance: 0.3 / 60 x 80 x 4 = 1.6, leaving 2.4.
    EXPECT_NEAR(cam->distance, 4.0f - 0.3f / 60.0f * 80.0f * 4.0f, 1e-4f);
    // A full notch changes the distance by 80/60 of itself, so zooming in would overshoot below
    // zero (2.4 - 3.2) without the lower bound. Checking inside the loop catches a single frame
    // out of bounds, not just the end value.
    for (int i = 0; i < 20; ++i) {
        device("Mouse ScrollWheel", 1.0f);
        engine.runFrame();
        EXPECT_GE(cam->distance, 1.0f);
    }
    EXPECT_EQ(cam->distance, 1.0f);
    for (int i = 0; i < 40; ++i) {
        device("Mouse ScrollWheel", -1.0f);
        engine.runFrame();
        EXPECT_LE(cam->distance, 6.0f);
    }
    EXPECT_EQ(cam->distance, 6.0f);
}

TEST_F(FollowCamera, AWallBetweenTargetAndCameraPullsItInFrontOfTheWall) {
    wall("Wall", -2.0f);  // its near face at z = -1.9, once a physics step has taken the new size
    makeCamera();
    engine.runFrames(3);
    // The camera stops 0.1 in front of the near face. The sideways offset shrinks too but does not
    // vanish, hence the open range for x.
    EXPECT_NEAR(camAt().z, -1.8f, 1e-3f);
    EXPECT_GT(camAt().x, 0.15f);
    EXPECT_LT(camAt().x, 0.6f);
}

TEST_F(FollowCamera, AnObstacleThatIsNoWallLeavesTheCameraBehindIt) {
    // Same box and place as in the wall test; the tag is the one difference.
    wall("Untagged", -2.0f);
    makeCamera();
    engine.runFrames(3);
    EXPECT_NEAR(camAt().z, -4.0f, 1e-5f);
}

TEST_F(FollowCamera, TheTargetIsTurnedToTheCamerasHeadingOnlyWhileSteeringOrLockedOn) {
    makeCamera({0, 40, 0});
    engine.runFrame();
    EXPECT_NEAR(target->transform().eulerAngles().y, 0.0f, 1e-4f);  // no device input, no lock-on

    device("Vertical", 1.0f);
    engine.runFrame();
    EXPECT_NEAR(target->transform().eulerAngles().y, 40.0f, 1e-3f);

    // Puts the target back to no rotation, so that a turn in the next frame would show. The
    // Vertical axis is still pushed here, so freezePlayer alone has to prevent it.
    target->transform().setRotation({1, 0, 0, 0});
    GlobalConditionC::freezePlayer = true;
    engine.runFrame();
    EXPECT_NEAR(target->transform().eulerAngles().y, 0.0f, 1e-4f);
    GlobalConditionC::freezePlayer = false;

    // The axis is released first, so that the turn can come from the lock-on alone.
    device("Vertical", 0.0f);
    cam->lockOn = true;
    engine.runFrame();
    EXPECT_NEAR(target->transform().eulerAngles().y, 40.0f, 1e-3f);
}

TEST_F(FollowCamera, ATargetWithoutAStatusIsNeverTurned) {
    Object* rock = engine.createObject("Rock");
    makeCamera({0, 40, 0});
    cam->SetNewTarget(rock);
    // Lock-on would turn a target that has a StatusC, so the missing component is what keeps the
    // rock still.
    cam->lockOn = true;
    engine.runFrame();
    EXPECT_NEAR(rock->transform().eulerAngles().y, 0.0f, 1e-4f);
    // The camera still follows the rock: the usual offset of 0.6 sideways and 4 back, rotated by
    // the 40 degree heading, gives a z of about -3.45.
    EXPECT_NEAR(camAt().z, -4.0f * std::cos(glm::radians(40.0f)) - 0.6f * std::sin(glm::radians(40.0f)),
                1e-4f);
}

TEST_F(FollowCamera, ASecondShakeDuringAShakeIsIgnoredAndTheShakeEndsOnTime) {
    makeCamera();
    engine.runFrame();
    cam->Shake(0.5f, 0.35f);
    // Were this call accepted, the amplitude would read 2 and the shake would outlast the frames
    // run below.
    cam->Shake(2.0f, 5.0f);
    EXPECT_TRUE(cam->onShaking);
    EXPECT_EQ(cam->shakeAmplitude(), 0.5f);
    float largest = 0.0f;
    // 0.35 s is 21 frames. The loop covers up to 20 and the two frames after it pass the end,
    // which leaves room for rounding in the timer.
    for (int i = 0; i < 20; ++i) {
        engine.runFrame();
        if (!cam->onShaking) break;
        EXPECT_LE(std::abs(cam->shakeValue), 0.1f);
        EXPECT_NEAR(camAt().y, 1.2f + cam->shakeValue, 1e-5f);  // one frame's offset only
        largest = std::max(largest, std::abs(cam->shakeValue));
    }
    // Without this a shake whose offset stayed at zero would pass the checks above.
    EXPECT_GT(largest, 0.0f);
    engine.runFrames(2);
    EXPECT_FALSE(cam->onShaking);
    EXPECT_EQ(cam->shakeAmplitude(), 0.0f);
    engine.runFrame();
    EXPECT_NEAR(camAt().y, 1.2f, 1e-5f);
}

TEST_F(FollowCamera, WhileFrozenTheCameraHoldsStillButAShakeAddsUp) {
    makeCamera();
    engine.runFrame();
    GlobalConditionC::freezeCam = true;
    target->transform().setPosition({9, 0, 9});
    device("Mouse X", 3.0f);
    engine.runFrame();
    EXPECT_NEAR(camAt().x, 0.6f, 1e-5f);
    EXPECT_EQ(cam->yaw(), 0.0f);

    cam->Shake(0.5f, 1.0f);
    // A frozen camera is not placed anew from its target, so each frame's offset lands on top of
    // the previous position. The test keeps the same running sum to compare with.
    float expected = camAt().y;
    for (int i = 0; i < 10; ++i) {
        engine.runFrame();
        expected += cam->shakeValue;
        EXPECT_LE(std::abs(cam->shakeValue), 0.1f);
    }
    EXPECT_NEAR(camAt().y, expected, 1e-4f);
    EXPECT_GT(std::abs(camAt().y - 1.2f), 0.0f);
}

TEST_F(FollowCamera, WhilePausedNeitherInputNorAShakeMovesTheCamera) {
    makeCamera();
    engine.runFrame();
    const glm::vec3 before = camAt();
    // With a time scale of 0 frames still run but no game time passes. The shake is started after
    // the pause, and the position must stay exactly equal, not merely close.
    engine.time().timeScale = 0.0f;
    cam->Shake(0.5f, 1.0f);
    for (int i = 0; i < 5; ++i) {
        device("Mouse X", 2.0f);
        target->transform().setPosition({3, 0, 0});
        engine.runFrame();
    }
    EXPECT_EQ(camAt(), before);
    EXPECT_EQ(cam->yaw(), 0.0f);
    engine.time().timeScale = 1.0f;
}

TEST_F(FollowCamera, EnablingTheCameraCancelsAShake) {
    makeCamera();
    cam->Shake(0.5f, 1.0f);
    // No frame runs between these two calls, so the cancelling has to happen in the enabling
    // itself and not in an update.
    cam->setEnabled(false);
    cam->setEnabled(true);
    EXPECT_FALSE(cam->onShaking);
    EXPECT_EQ(cam->shakeAmplitude(), 0.0f);
}

TEST_F(FollowCamera, AShakeCameraComponentShakesTheMainCamera) {
    makeCamera();
    auto* shaker = engine.createObject("Blast")->addComponent<ShakeCameraC>();
    EXPECT_EQ(shaker->shakeValue, 0.3f);
    // The component starts its shake during its first frame, not when it is added. Its one value
    // of 0.3 shows up as the amplitude, and the shake is also over after 0.3 s.
    engine.runFrame();
    EXPECT_TRUE(cam->onShaking);
    EXPECT_EQ(cam->shakeAmplitude(), 0.3f);
    engine.runFrames(18);  // 0.3 s
    EXPECT_FALSE(cam->onShaking);
}

}  // namespace
}  // namespace vel::test
