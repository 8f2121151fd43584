// The steered animal: joystick dead zone, movement rates, boost meter, jump and attacks.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/BulletStatusC.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/MyEagelController.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Running this many frames simulates one second, so distances and angles measured over it read
// directly as rates per second.
constexpr int kFps = 60;

// Fixture with an animal that has all its clips, a bite template, an attack point and a small
// boost display. There is no ground, rigid body or mover; tests that need one add it, and in the
// others the controller moves the transform directly.
struct Animal : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    Object* animal = nullptr;
    MyEagelController* c = nullptr;
    Animation* anim = nullptr;
    Image* meter = nullptr;
    Image* boostPicture = nullptr;

    void SetUp() override {
        // Equal damage bounds and no variance make the bite worth exactly 10, so the damage can be
        // compared without chance.
        world.writeTemplate("Bite", R"({"name": "Bite", "components": [
            {"type": "BulletStatusC", "damage": 10, "damageMax": 10, "variance": 0}]})");
        animal = engine.createObject("Animal");
        animal->setTag("Player");
        anim = animal->addComponent<Animation>();
        // A clip has to be added to the Animation before it can play; the controller's fields set
        // further down select among those clips. The resting and walking clips loop, while the
        // jump and the attacks run once.
        anim->addClip(clip("Idle", 2.0f, WrapMode::Loop));
        anim->addClip(clip("Walk", 1.0f, WrapMode::Loop));
        anim->addClip(clip("Run", 0.6f, WrapMode::Loop));
        anim->addClip(clip("WalkBack", 1.0f, WrapMode::Loop));
        anim->addClip(clip("Jump", 1.0f));
        anim->addClip(clip("Bite", 0.5f));
        anim->addClip(clip("Pounce", 0.8f));
        Object* point = engine.createObject("AttackPoint", animal);
        point->transform().setLocalPosition({0, 0.5f, 1.0f});

        // The meter is a child of the boost object, whereas the picture that changes colour sits
        // on the same object as the button.
        Object* hud = engine.createObject("Boost");
        meter = engine.createObject("Meter", hud)->addComponent<Image>();
        boostPicture = hud->addComponent<Image>();
        auto* button = hud->addComponent<Button>();

        c = animal->addComponent<MyEagelController>();
        c->idle = clip("Idle", 2.0f);
        c->Walk = clip("Walk", 1.0f);
        c->Run = clip("Run", 0.6f);
        c->WalkBack = clip("WalkBack", 1.0f);
        c->JumpAnim = clip("Jump", 1.0f);
        c->Attack1 = clip("Bite", 0.5f);
        c->Attack2 = clip("Pounce", 0.8f);
        c->BoosterBar = meter;
        c->btnBooster = button;
        c->AdditionJumpWait = 0.25f;
        c->JumpHeight = 2.0f;
        c->AttackPoint = point;
        c->melee.target = &engine.templates().get("Bite");
    }

    // Sets both axes together, so neither keeps a value from an earlier step. The values hold over
    // the following frames until the next call.
    void axes(float h, float v) {
        engine.input().setAxis("Horizontal", h);
        engine.input().setAxis("Vertical", v);
    }
    // The first frame sets the walking speed (the controller's fields start at 0).
    void settle() {
        axes(0, 0);
        engine.runFrame();
    }
    glm::vec3 at() const { return animal->transform().position(); }
    // Can read just under 360 after a turn back to zero, which is why tests near zero pass it
    // through std::remainder.
    float yaw() const { return animal->transform().eulerAngles().y; }
};

// ---- dead zone and movement rates ----

struct AxisCase {
    const char* what;
    float h, v;
    float forwardPerSecond;  // along the animal's own forward axis (it does not turn in these cases)
    const char* clip;        // asked for at the end of the frame ("" = none this frame)
};

// The zone includes its edge: 0.3 does nothing, while 0.31 already moves at the full 3 units per
// second, because the axis value does not scale the speed. Idle is requested at exact rest; a
// small push inside the zone requests no clip.
TEST_F(Animal, EachAxisMovesOnlyBeyondTheDeadZone) {
    const AxisCase cases[] = {
        {"rest", 0.0f, 0.0f, 0.0f, "Idle"},
        {"inside the zone", 0.0f, 0.2f, 0.0f, ""},
        {"on the edge", 0.0f, 0.3f, 0.0f, ""},
        {"backward edge", 0.0f, -0.3f, 0.0f, ""},
        {"sideways inside", 0.3f, 0.0f, 0.0f, ""},
        {"just past", 0.0f, 0.31f, 3.0f, "Walk"},
        {"full forward", 0.0f, 1.0f, 3.0f, "Walk"},
        {"just behind", 0.0f, -0.31f, -2.0f, "WalkBack"},
        {"full backward", 0.0f, -1.0f, -2.0f, "WalkBack"},
    };
    settle();
    for (const AxisCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from the origin, unturned, with one frame at rest, so nothing is
        // carried over from the case before.
        animal->transform().setPosition({0, 0, 0});
        animal->transform().setRotation({1, 0, 0, 0});
        axes(0, 0);
        engine.runFrame();
        // Something other than the expected clip is playing before the measured second.
        anim->play("Run");
        std::string before = "Run";
        axes(k.h, k.v);
        engine.runFrames(kFps);
        EXPECT_NEAR(at().z, k.forwardPerSecond, 1e-4f);
        EXPECT_NEAR(at().x, 0.0f, 1e-5f);
        EXPECT_NEAR(std::remainder(yaw(), 360.0f), 0.0f, 1e-4f);
        if (*k.clip) {
            EXPECT_EQ(c->requestedClip(), k.clip);
        } else {
            // No request at all: the clip that was playing goes on.
            EXPECT_TRUE(anim->isPlaying(before));
            EXPECT_FALSE(anim->isPlaying("Idle"));
        }
    }
}

TEST_F(Animal, TurningDriftsOneUnitSidewaysAndTurnsAtTheTurningRate) {
    settle();
    axes(1.0f, 0.0f);
    engine.runFrame();
    EXPECT_NEAR(yaw(), 85.0f / kFps, 1e-4f);
    EXPECT_NEAR(at().x, 1.0f / kFps, 1e-6f);  // the drift of the first frame is along the unturned right
    // Together with the first frame this makes a full second, so the angle equals the rate of 85
    // degrees per second.
    engine.runFrames(kFps - 1);
    EXPECT_NEAR(yaw(), 85.0f, 1e-3f);
    EXPECT_EQ(c->requestedClip(), "Walk");

    axes(-1.0f, 0.0f);
    engine.runFrames(kFps);
    EXPECT_NEAR(std::remainder(yaw(), 360.0f), 0.0f, 1e-3f);
}

TEST_F(Animal, PushingBackAndRightBacksOffDriftsAndTurnsAndEndsOnTheWalkingClip) {
    settle();
    axes(1.0f, -1.0f);
    engine.runFrame();
    const float dt = 1.0f / kFps;
    // Backward 2 u/s and right 1 u/s along the axes the animal had at the start of the frame.
    EXPECT_NEAR(at().z, -2.0f * dt, 1e-6f);
    EXPECT_NEAR(at().x, 1.0f * dt, 1e-6f);
    EXPECT_NEAR(yaw(), 85.0f * dt, 1e-4f);
    EXPECT_EQ(c->requestedClip(), "Walk");  // the turn's request comes after the backward one
}

TEST_F(Animal, BackingOffStaysAtTwoUnitsPerSecondWhileBoosting) {
    settle();
    c->BoostUp();
    engine.runFrame();  // the boost speed applies from the next frame on
    ASSERT_EQ(c->SpeedPlayer, 8.0f);
    axes(0.0f, -1.0f);
    const glm::vec3 start = at();
    engine.runFrames(kFps);
    // The boost raises SpeedPlayer to 8, but backing off has a rate of its own and stays at 2.
    EXPECT_NEAR(at().z - start.z, -2.0f, 1e-4f);
    EXPECT_TRUE(c->speedUp());
}

TEST_F(Animal, ASpeedChangeMovesTheAnimalFromTheNextFrameOn) {
    axes(0.0f, 1.0f);
    engine.runFrame();  // the fields start at 0, so the first frame does not move
    EXPECT_EQ(at().z, 0.0f);
    EXPECT_EQ(c->SpeedPlayer, 3.0f);
    EXPECT_EQ(c->PlayerRotation, 85.0f);
    // A frame moves with the speed left by the frame before and sets the new one afterwards. This
    // second frame is therefore the first to move, by 3/60.
    engine.runFrame();
    EXPECT_NEAR(at().z, 3.0f / kFps, 1e-6f);

    c->BoostUp();
    engine.runFrame();  // still at walking speed: the boost is set after the movement
    EXPECT_NEAR(at().z, 6.0f / kFps, 1e-6f);
    EXPECT_EQ(c->SpeedPlayer, 8.0f);
    EXPECT_EQ(c->PlayerRotation, 65.0f);
    // The first frame at boost speed adds 8/60 to the 6/60 covered so far, which makes 14/60.
    engine.runFrame();
    EXPECT_NEAR(at().z, 14.0f / kFps, 1e-5f);
    EXPECT_EQ(c->requestedClip(), "Run");
}

TEST_F(Animal, AtRestTheIdleClipIsAskedForEveryFrame) {
    settle();
    for (int i = 0; i < 3; ++i) {
        // Replaces the idle clip before each frame. A controller that asked for Idle just once, on
        // coming to rest, would leave Walk playing.
        anim->play("Walk");
        engine.runFrame();
        EXPECT_EQ(c->requestedClip(), "Idle");
        EXPECT_TRUE(anim->isPlaying("Idle"));
    }
}

// ---- the boost meter ----

TEST_F(Animal, AFullMeterBoostsForAboutTwoAndAHalfThousandFramesThenWalksAgain) {
    settle();
    meter->setFillAmount(1.0f);
    c->BoostUp();
    int frames = 0;
    // A full meter lasts 1 / 0.0004 = 2500 frames. The limit of 3000 makes a boost that does not
    // end fail the test instead of hanging it.
    while (c->speedUp() && frames < 3000) {
        engine.runFrame();
        ++frames;
        // The frame that switches the boost off has already restored the walking values, so it
        // must skip these checks.
        if (c->speedUp()) {
            ASSERT_EQ(c->SpeedPlayer, 8.0f);
            ASSERT_EQ(c->PlayerRotation, 65.0f);
            ASSERT_EQ(boostPicture->color, glm::vec4(0, 1, 0, 1));
        }
    }
    // Subtracting 0.0004 thousands of times gathers rounding error, so a few frames either way are
    // accepted.
    EXPECT_GE(frames, 2495);
    EXPECT_LE(frames, 2505);
    // The frame that found the meter empty already walks.
    EXPECT_EQ(c->SpeedPlayer, 3.0f);
    EXPECT_EQ(c->PlayerRotation, 85.0f);
    EXPECT_EQ(boostPicture->color, glm::vec4(1, 1, 1, 1));
    // The joystick is at rest, so this names the clip chosen for moving forward at the current
    // speed, not the one being played.
    EXPECT_EQ(c->currentAnim(), "Walk");
}

TEST_F(Animal, TheMeterRefillsOneThousandthPerFrameUpToFull) {
    settle();
    meter->setFillAmount(0.0f);
    engine.runFrame();
    EXPECT_NEAR(meter->fillAmount(), 0.001f, 1e-7f);
    // Frame 499 in all, hence 0.499. The tolerances widen with the number of additions, because
    // the rounding adds up.
    engine.runFrames(498);
    EXPECT_NEAR(meter->fillAmount(), 0.499f, 1e-4f);
    engine.runFrames(501);  // 1,000 frames from empty
    EXPECT_NEAR(meter->fillAmount(), 1.0f, 2e-3f);
    // Further frames must not push the meter past full; here the value is exactly 1.
    engine.runFrames(10);
    EXPECT_EQ(meter->fillAmount(), 1.0f);
}

TEST_F(Animal, BoostDrainsFourTenThousandthsPerFrame) {
    settle();
    meter->setFillAmount(0.5f);
    c->BoostUp();
    engine.runFrame();
    EXPECT_NEAR(meter->fillAmount(), 0.4996f, 1e-6f);
    // Ten draining frames take 0.004 from 0.5. The frame after the second press already refills,
    // adding 0.001 to reach 0.497.
    engine.runFrames(9);
    EXPECT_NEAR(meter->fillAmount(), 0.496f, 1e-5f);
    c->BoostUp();  // a second press turns boost off
    engine.runFrame();
    EXPECT_FALSE(c->speedUp());
    EXPECT_NEAR(meter->fillAmount(), 0.497f, 1e-5f);
    EXPECT_EQ(boostPicture->color, glm::vec4(1, 1, 1, 1));
}

TEST_F(Animal, BoostWithAnEmptyMeterIsOffAgainWithinTheSameFrame) {
    settle();
    meter->setFillAmount(0.0f);
    c->BoostUp();
    engine.runFrame();
    // BoostUp switches the boost on at once; the frame then finds nothing to drain and switches it
    // off before it ends, so the speeds are already those of walking.
    EXPECT_FALSE(c->speedUp());
    EXPECT_EQ(c->SpeedPlayer, 3.0f);
    EXPECT_EQ(c->PlayerRotation, 85.0f);
    // Drained to 0, given back 0.0002, then the walking frame's 0.001.
    EXPECT_NEAR(meter->fillAmount(), 0.0012f, 1e-7f);
    EXPECT_EQ(boostPicture->color, glm::vec4(1, 1, 1, 1));
}

// ---- jump ----

TEST_F(Animal, AJumpLiftsForTheClipLengthPlusTheExtraWaitWithGravityOff) {
    auto* body = animal->addComponent<Rigidbody>();
    body->isKinematic = true;  // only the controller moves it here
    settle();
    ASSERT_TRUE(c->gravityOn());
    // At this speed the one second clip takes 1 / 0.8 = 1.25 s to play, the same time as the clip
    // length plus the extra wait.
    EXPECT_FLOAT_EQ(anim->state("Jump")->speed, 0.8f);
    c->Jumping();
    EXPECT_TRUE(c->jumping());
    EXPECT_FALSE(c->gravityOn());
    EXPECT_EQ(c->requestedClip(), "Jump");
    c->Jumping();  // ignored while jumping

    // 1.0 s of clip (not stretched by its 0.8 speed) plus 0.25 s: 75 frames.
    int frames = 0;
    // The limit keeps a jump that does not end from hanging the test.
    while (c->jumping() && frames < 200) {
        engine.runFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 75);
    EXPECT_TRUE(c->gravityOn());
    // JumpHeight acts as a climbing speed: 2 units per second over 1.25 s lift the animal 2.5
    // units, not 2.
    EXPECT_NEAR(at().y, 2.0f * 75 / kFps, 1e-4f);
    EXPECT_NEAR(at().z, 3.0f * 75 / kFps, 1e-4f);  // carried forward at the walking speed
}

TEST_F(Animal, AJumpIsStillSteeredAndKeepsItsClipOverTheWalkingOne) {
    auto* body = animal->addComponent<Rigidbody>();
    body->isKinematic = true;
    settle();
    c->Jumping();
    axes(0.0f, 1.0f);
    engine.runFrames(30);
    EXPECT_EQ(c->requestedClip(), "Jump");         // the walk asks nothing while jumping
    // 3 units per second from each of the two make 6, so half a second covers 3 units.
    EXPECT_NEAR(at().z, 6.0f * 30 / kFps, 1e-4f);  // the jump's carry and the joystick add up
}

// ---- attacks ----

TEST_F(Animal, AnAttackHoldsTheAnimalForItsClipAndSpawnsAnArmedBiteAfterAThirdOfASecond) {
    settle();
    c->Attack1Func();
    EXPECT_TRUE(c->attacking());
    EXPECT_EQ(c->requestedClip(), "Bite");
    c->Attack2Func();  // ignored during the other attack
    EXPECT_EQ(c->requestedClip(), "Bite");

    // The joystick is pushed forward for the whole attack, so that staying in place shows the
    // attack is holding the animal.
    axes(0.0f, 1.0f);
    // The bite is due at 0.3 s, which is frame 18, so after 17 frames there must be none yet.
    engine.runFrames(17);
    EXPECT_TRUE(engine.findComponents<BulletStatusC>().empty());
    engine.runFrame();  // 0.3 s
    auto carriers = engine.findComponents<BulletStatusC>();
    ASSERT_EQ(carriers.size(), 1u);
    BulletStatusC* bite = carriers.front();
    EXPECT_EQ(bite->shooterTag, "Player");
    EXPECT_EQ(bite->shooter.get(), animal);
    EXPECT_EQ(bite->totalDamage, 10);  // strength 0: the template's own range alone
    // With no parent the bite stays where it appeared instead of moving along with the animal.
    EXPECT_EQ(bite->object().parent(), nullptr);
    const glm::vec3 spawnedAt = bite->object().transform().position();
    EXPECT_NEAR(glm::length(spawnedAt - glm::vec3(0, 0.5f, 1.0f)), 0.0f, 1e-5f);

    EXPECT_EQ(at(), glm::vec3(0.0f));  // held still while attacking
    engine.runFrames(12);              // 30 frames: 0.5 s in all
    EXPECT_FALSE(c->attacking());
    // The axis is still forward, so the first frame after the attack moves again.
    engine.runFrame();
    EXPECT_GT(at().z, 0.0f);
}

TEST_F(Animal, AnAttackClipShorterThanTheBiteDelayEndsBeforeTheBiteAppears) {
    anim->addClip(clip("Snap", 0.2f));
    c->Attack2 = clip("Snap", 0.2f);
    settle();
    c->Attack2Func();
    // 0.2 s is 12 frames, so the animal is free again while the bite is still 6 frames away. The
    // bite's delay runs on its own and is not cancelled when the attack ends.
    engine.runFrames(12);
    EXPECT_FALSE(c->attacking());
    EXPECT_TRUE(engine.findComponents<BulletStatusC>().empty());
    engine.runFrames(6);
    EXPECT_EQ(engine.findComponents<BulletStatusC>().size(), 1u);
}

TEST_F(Animal, AttacksWaitForTheJumpButAJumpMayStartDuringAnAttack) {
    auto* body = animal->addComponent<Rigidbody>();
    body->isKinematic = true;
    settle();
    c->Jumping();
    // Neither call has an effect during a jump, and nothing is queued: the attack has to be asked
    // for again after landing.
    c->Attack1Func();
    c->Attack2Func();
    EXPECT_FALSE(c->attacking());

    while (c->jumping()) engine.runFrame();
    c->Attack2Func();
    ASSERT_TRUE(c->attacking());
    c->Jumping();
    EXPECT_TRUE(c->jumping());
    // 48 frames are the 0.8 s of Pounce. The jump needs 75, so it must still be running when the
    // attack ends.
    engine.runFrames(48);  // Pounce lasts 0.8 s whatever the jump does
    EXPECT_FALSE(c->attacking());
    EXPECT_TRUE(c->jumping());
}

TEST_F(Animal, AClipMissingFromTheModelEndsTheSequenceInsteadOfLeavingItStuck) {
    // These two names are set on the controller but not added to the Animation, so neither clip
    // can play. The jump and the attack must then end inside the very call that starts them, with
    // gravity back on.
    c->JumpAnim = clip("Leap", 1.0f);
    c->Attack1 = clip("Maul", 1.0f);
    auto* body = animal->addComponent<Rigidbody>();
    body->isKinematic = true;
    settle();
    c->Jumping();
    EXPECT_FALSE(c->jumping());
    EXPECT_TRUE(c->gravityOn());
    c->Attack1Func();
    EXPECT_FALSE(c->attacking());
    // Well past the 18 frame delay, to show that the failed attack has not left a bite waiting.
    engine.runFrames(30);
    EXPECT_TRUE(engine.findComponents<BulletStatusC>().empty());
}

// ---- with a character mover ----

TEST_F(Animal, OnAMoverTheAnimalWalksOnTheGroundAndLandsAfterAJump) {
    Object* ground = engine.createObject("Ground");
    // The box is one unit thick, so its top face lies at y = 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {40, 1, 40};
    animal->transform().setPosition({0, 0.5f, 0});
    auto* mover = animal->addComponent<CharacterMover>();
    // A height of 1.2 around a centre at 0.6 puts the mover's lower end at the animal's own
    // origin, so standing on the ground means y close to 0.
    mover->radius = 0.4f;
    mover->height = 1.2f;
    mover->center = {0, 0.6f, 0};
    settle();
    engine.runFrames(kFps);  // falls onto the ground
    const float groundY = at().y;
    EXPECT_NEAR(groundY, 0.0f, 0.1f);
    EXPECT_TRUE(mover->isGrounded());

    axes(0.0f, 1.0f);
    engine.runFrames(kFps);
    EXPECT_NEAR(at().z, 3.0f, 0.05f);
    EXPECT_NEAR(at().y, groundY, 0.02f);

    axes(0.0f, 0.0f);
    c->Jumping();
    EXPECT_FALSE(c->gravityOn());
    // The whole jump in frames, so the height is read at the top, before gravity has pulled the
    // animal down again.
    engine.runFrames(75);
    EXPECT_FALSE(c->jumping());
    EXPECT_NEAR(at().y, groundY + 2.5f, 0.05f);  // 1.25 s at 2 u/s
    engine.runFrames(2 * kFps);
    EXPECT_NEAR(at().y, groundY, 0.02f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(Animal, TheFirstControllerCreatedIsTheRegisteredOne) {
    EXPECT_EQ(MyEagelController::ins.get(), c);
    Object* second = engine.createObject("Second");
    second->addComponent<MyEagelController>();
    EXPECT_EQ(MyEagelController::ins.get(), c);
    // Destroyed at once, so the registration is already free when the third controller is created.
    // The second one does not step in: a controller registers when it is created, and at that time
    // the place was taken.
    engine.destroyImmediate(animal);
    Object* third = engine.createObject("Third");
    auto* c3 = third->addComponent<MyEagelController>();
    EXPECT_EQ(MyEagelController::ins.get(), c3);
}

}  // namespace
}  // namespace vel::test
