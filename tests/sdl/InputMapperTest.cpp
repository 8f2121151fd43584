#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/sdl/InputMapper.h"

namespace vel::test {
namespace {

struct Mapped : ::testing::Test {
    Input input;
    InputMapper mapper{input};
    void frame() { mapper.finishFrame(1.0f / 60.0f); }
};

TEST_F(Mapped, KeysPressTheirNamedButtonsAndTheirRawNames) {
    struct Case {
        const char* key;
        const char* button;
    } cases[] = {{"space", "Jump"},    {"j", "Attack1"}, {"k", "Attack2"}, {"left shift", "Boost"},
                 {"escape", "Escape"}, {"f5", "F5"},     {"m", "m"}};
    for (const Case& c : cases) {
        mapper.keyDown(c.key);
        EXPECT_TRUE(input.pressed(c.button)) << c.key;
        EXPECT_TRUE(input.held(c.key)) << c.key;
        mapper.keyUp(c.key);
        EXPECT_TRUE(input.released(c.button)) << c.key;
        EXPECT_FALSE(input.held(c.button)) << c.key;
        input.endFrame();
    }
}

TEST_F(Mapped, MouseAndPadButtonsShareTheAttackAndJumpNames) {
    mapper.mouseButton(0, true);
    EXPECT_TRUE(input.pressed("Attack1"));
    EXPECT_TRUE(input.held("mouse 0"));
    mapper.mouseButton(1, true);
    EXPECT_TRUE(input.pressed("Attack2"));
    mapper.padButton(PadButton::A, true);
    EXPECT_TRUE(input.pressed("Jump"));
    mapper.padButton(PadButton::RightShoulder, true);
    EXPECT_TRUE(input.pressed("Boost"));
    mapper.padButton(PadButton::Start, true);
    EXPECT_TRUE(input.pressed("Escape"));
    EXPECT_TRUE(input.held("joystick button 7"));
}

TEST_F(Mapped, ANameHeldByTwoSourcesIsReleasedByTheLastOne) {
    mapper.keyDown("j");
    mapper.mouseButton(0, true);
    input.endFrame();
    mapper.keyUp("j");
    EXPECT_TRUE(input.held("Attack1"));
    EXPECT_FALSE(input.released("Attack1"));
    mapper.mouseButton(0, false);
    EXPECT_FALSE(input.held("Attack1"));
    EXPECT_TRUE(input.released("Attack1"));
}

TEST_F(Mapped, KeyRepeatsDoNotPressAgain) {
    mapper.keyDown("space");
    input.endFrame();
    mapper.keyDown("space");
    EXPECT_FALSE(input.pressed("Jump"));
    EXPECT_TRUE(input.held("Jump"));
}

TEST_F(Mapped, MovementKeysDriveBothAxesAndRestAtExactlyZero) {
    struct Case {
        std::vector<const char*> keys;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0.0f, 0.0f},          {{"w"}, 0.0f, 1.0f},
        {{"up"}, 0.0f, 1.0f},      {{"s"}, 0.0f, -1.0f},
        {{"a"}, -1.0f, 0.0f},      {{"right"}, 1.0f, 0.0f},
        {{"w", "d"}, 1.0f, 1.0f},  {{"a", "d"}, 0.0f, 0.0f},
        {{"w", "up"}, 0.0f, 1.0f}, {{"down", "w"}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (const char* k : c.keys) mapper.keyDown(k);
        frame();
        EXPECT_EQ(input.axis("Horizontal"), c.horizontal) << c.keys.size();
        EXPECT_EQ(input.axis("Vertical"), c.vertical) << c.keys.size();
        EXPECT_EQ(input.deviceAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.deviceAxis("Vertical"), c.vertical);
        for (const char* k : c.keys) mapper.keyUp(k);
        frame();
        EXPECT_EQ(input.axis("Horizontal"), 0.0f);
        EXPECT_EQ(input.axis("Vertical"), 0.0f);
        input.endFrame();
    }
}

TEST_F(Mapped, AnOnScreenJoystickKeepsTheAxesWhileNoKeyIsDown) {
    frame();
    input.setAxis("Horizontal", 0.7f);  // what an on-screen joystick writes
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.7f);
    mapper.keyDown("a");
    frame();
    EXPECT_EQ(input.axis("Horizontal"), -1.0f);
    mapper.keyUp("a");
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
}

TEST_F(Mapped, TheLeftStickRestsAtZeroInsideItsDeadZoneAndReachesFullTilt) {
    mapper.padStick(PadStick::Left, {0.12f, -0.1f});  // a worn stick at rest
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    mapper.padStick(PadStick::Left, {0.0f, -1.0f});  // pushed away from the player: pads report y downward
    frame();
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
    mapper.releasePad();
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

TEST(DeadZone, RescalesWhatIsOutsideIt) {
    struct Case {
        glm::vec2 in;
        glm::vec2 out;
    } cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.2f, 0.0f}, {0.0f, 0.0f}},
        {{0.1f, 0.1f}, {0.0f, 0.0f}},
        {{0.6f, 0.0f}, {0.5f, 0.0f}},
        {{1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 out = InputMapper::applyDeadZone(c.in, 0.2f);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y;
    }
}

TEST_F(Mapped, MouseMotionAndWheelAreScaledPerFrameAndClearedAfter) {
    mapper.mouseMotion(30.0f, 10.0f);
    mapper.mouseMotion(-10.0f, 0.0f);
    mapper.wheel(2.0f);
    frame();
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse X"), 20.0f * InputMapper::kMousePixelScale);
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse Y"), -10.0f * InputMapper::kMousePixelScale);  // up is positive
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse ScrollWheel"), 2.0f * InputMapper::kWheelNotchScale);
    input.endFrame();
    frame();
    EXPECT_EQ(input.deviceAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.deviceAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(Mapped, TheRightStickLooksAtItsRatePerSecond) {
    mapper.padStick(PadStick::Right, {1.0f, 0.0f});
    mapper.finishFrame(0.5f);
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse X"), InputMapper::kStickLookRate * 0.5f);
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);  // looking is not walking
}

TEST_F(Mapped, LosingFocusLetsGoOfEverything) {
    mapper.keyDown("w");
    mapper.keyDown("space");
    mapper.mouseButton(1, true);
    mapper.releaseAll();
    EXPECT_FALSE(input.held("Jump"));
    EXPECT_FALSE(input.held("Attack2"));
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace vel::test
