/*
 * Feeds raw key, mouse and gamepad events to an InputMapper and checks what the shared Input then
 * reports as buttons, raw names and axes. Buttons change as soon as their event arrives, whereas
 * axes and the stick's menu presses appear only after finishFrame, which the fixture's frame()
 * calls. Input::endFrame clears the marks that last one frame, such as pressed and released, so
 * tests that span several frames call it between steps. A ControlScheme given to the mapper
 * changes the bindings, the look and whether the camera steers.
 */
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/sdl/InputMapper.h"

namespace vel::test {
namespace {

// Keys by position, named as on a US layout.
struct Key {
    int code;
    const char* name;
};
constexpr Key kW{scancode::kW, "w"}, kA{scancode::kA, "a"}, kS{scancode::kS, "s"}, kD{scancode::kD, "d"};
constexpr Key kUp{scancode::kUp, "up"}, kDown{scancode::kDown, "down"}, kRight{scancode::kRight, "right"};
constexpr Key kSpace{scancode::kSpace, "space"}, kJ{scancode::kJ, "j"}, kK{scancode::kK, "k"};
constexpr Key kShift{scancode::kLeftShift, "left shift"}, kEscape{scancode::kEscape, "escape"};
constexpr Key kF5{62, "f5"}, kM{51, "m"};  // M sits where ';' is on a US keyboard when AZERTY

// The input is declared before the mapper because members are built in that order and the mapper
// is handed the input.
struct Mapped : ::testing::Test {
    Input input;
    InputMapper mapper{input};
    // The step length matters only for what runs on time, such as the stick's repeats; the test of
    // the look rate passes its own.
    void frame() { mapper.finishFrame(1.0f / 60.0f); }
    void down(Key k) { mapper.keyDown(k.code, k.name); }
    // Only the code is passed on release, so the mapper itself must know which names that key was
    // holding.
    void up(Key k) { mapper.keyUp(k.code); }
};

TEST_F(Mapped, KeysPressTheirNamedButtonsAndTheirRawNames) {
    struct Case {
        Key key;
        const char* button;
    } cases[] = {{kSpace, "Jump"},    {kJ, "Attack1"},
                 {kK, "Attack2"},     {kShift, "Boost"},
                 {kEscape, "Escape"}, {kF5, "F5"},
                 {kM, "m"},           {kEscape, "UiBack"},
                 {kUp, "UiUp"},       {{scancode::kReturn, "return"}, "UiSubmit"}};
    for (const Case& c : cases) {
        // Press and release fall within one input frame, so both marks can be seen until endFrame.
        // Escape is listed twice because one key holds both "Escape" and "UiBack".
        down(c.key);
        EXPECT_TRUE(input.pressed(c.button)) << c.key.name;
        EXPECT_TRUE(input.held(c.key.name)) << c.key.name;
        EXPECT_EQ(input.lastKeyPressed(), c.key.code);
        up(c.key);
        EXPECT_TRUE(input.released(c.button)) << c.key.name;
        EXPECT_FALSE(input.held(c.button)) << c.key.name;
        input.endFrame();
        // 0 means that no key was pressed in this frame.
        EXPECT_EQ(input.lastKeyPressed(), 0);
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
    down(kJ);
    mapper.mouseButton(0, true);
    input.endFrame();
    // Attack1 has two holders here. The key's release leaves one, so the name stays held and no
    // release is reported until the mouse button goes up as well.
    up(kJ);
    EXPECT_TRUE(input.held("Attack1"));
    EXPECT_FALSE(input.released("Attack1"));
    mapper.mouseButton(0, false);
    EXPECT_FALSE(input.held("Attack1"));
    EXPECT_TRUE(input.released("Attack1"));
}

TEST_F(Mapped, KeyRepeatsDoNotPressAgain) {
    down(kSpace);
    input.endFrame();
    // A second down with no up between them is what a held key sends when it repeats.
    down(kSpace);
    EXPECT_FALSE(input.pressed("Jump"));
    EXPECT_TRUE(input.held("Jump"));
}

TEST_F(Mapped, MovementKeysDriveTheJoystickAxesAndRestAtExactlyZero) {
    // Opposite keys cancel out, two keys for the same direction still give 1 and not 2, and a
    // diagonal keeps the full 1 on both axes.
    struct Case {
        std::vector<Key> keys;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0.0f, 0.0f},        {{kW}, 0.0f, 1.0f},        {{kUp}, 0.0f, 1.0f},    {{kS}, 0.0f, -1.0f},
        {{kA}, -1.0f, 0.0f},     {{kRight}, 1.0f, 0.0f},    {{kW, kD}, 1.0f, 1.0f}, {{kA, kD}, 0.0f, 0.0f},
        {{kW, kUp}, 0.0f, 1.0f}, {{kDown, kW}, 0.0f, 0.0f},
    };
    for (bool cameraSteers : {false, true}) {
        ControlScheme scheme;
        scheme.cameraSteers = cameraSteers;
        mapper.setScheme(scheme);
        for (const Case& c : cases) {
            for (Key k : c.keys) down(k);
            frame();
            EXPECT_EQ(input.axis("Horizontal"), c.horizontal) << c.keys.size();
            EXPECT_EQ(input.axis("Vertical"), c.vertical) << c.keys.size();
            // Only when the camera steers do the keys also make it turn the animal to its heading.
            EXPECT_EQ(input.deviceAxis("Horizontal"), cameraSteers ? c.horizontal : 0.0f);
            EXPECT_EQ(input.deviceAxis("Vertical"), cameraSteers ? c.vertical : 0.0f);
            for (Key k : c.keys) up(k);
            frame();
            // Compared exactly: any remainder left after the keys are up would keep the animal
            // creeping.
            EXPECT_EQ(input.axis("Horizontal"), 0.0f);
            EXPECT_EQ(input.axis("Vertical"), 0.0f);
            input.endFrame();
        }
    }
}

TEST_F(Mapped, ReboundKeysMoveAndActByPosition) {
    ControlScheme scheme;
    scheme.keys.rebind(Action::Forward, scancode::kZ);  // the bottom-left letter
    // W is free for Jump because Forward has just moved to another key.
    scheme.keys.rebind(Action::Jump, scancode::kW);
    mapper.setScheme(scheme);
    // The position decides the action: this key moves forward and does not jump, although its name
    // is that of the key now bound to Jump.
    mapper.keyDown(scancode::kZ, "w");  // named w on a layout that puts W there
    frame();
    EXPECT_EQ(input.axis("Vertical"), 1.0f);
    EXPECT_FALSE(input.held("Jump"));
    EXPECT_TRUE(input.held("w"));  // the layout's name for the key
    mapper.keyUp(scancode::kZ);
    down(kW);
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    EXPECT_TRUE(input.pressed("Jump"));
}

TEST_F(Mapped, LookSensitivityScalesAndInvertFlipsTheLook) {
    ControlScheme scheme;
    // 10 pixels times 2 give 20 on both axes. Moving the mouse down normally gives a negative
    // "Mouse Y", so the inverted value is positive.
    scheme.lookScale = 2.0f;
    scheme.invertLook = true;
    mapper.setScheme(scheme);
    mapper.mouseMotion(10.0f, 10.0f);
    frame();
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse X"), 20.0f * InputMapper::kMousePixelScale);
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse Y"), 20.0f * InputMapper::kMousePixelScale);  // down looks up
}

TEST_F(Mapped, TheDpadAndTheLeftStickMoveAMenusFocusAndTheStickRepeats) {
    mapper.padButton(PadButton::DpadDown, true);
    EXPECT_TRUE(input.pressed("UiDown"));
    mapper.padButton(PadButton::DpadDown, false);
    input.endFrame();
    mapper.padStick(PadStick::Left, {1.0f, 0.0f});
    // The stick's press comes from finishFrame, unlike the D-pad's, which is there as soon as the
    // button event arrives.
    frame();
    EXPECT_TRUE(input.pressed("UiRight"));
    int presses = 0;
    // The first press is cleared by endFrame before counting starts. The next repeat would come at
    // 1.2 s, so the end at 1.1 s keeps clear of both neighbours and rounding cannot change the
    // count.
    for (int i = 0; i < 66; ++i) {  // 1.1 s held: repeats at 0.45, 0.6, 0.75, 0.9 and 1.05 s
        input.endFrame();
        frame();
        presses += input.pressed("UiRight") ? 1 : 0;
    }
    EXPECT_EQ(presses, 5);
}

TEST_F(Mapped, PadBGoesBackOnPanelsAndAttacksInPlay) {
    mapper.padButton(PadButton::B, true);
    EXPECT_TRUE(input.pressed("UiBack"));
    EXPECT_TRUE(input.pressed("Escape"));  // the pointer is free: a panel is up
    mapper.padButton(PadButton::B, false);
    input.endFrame();
    // A locked pointer means play. The button was let go and the frame ended first, so the next
    // press is a new one and is judged by the new state.
    input.setPointerLocked(true);
    mapper.padButton(PadButton::B, true);
    EXPECT_TRUE(input.pressed("Attack2"));
    EXPECT_FALSE(input.pressed("Escape"));
}

TEST_F(Mapped, AnOnScreenJoystickKeepsTheAxesWhileNoKeyIsDown) {
    frame();
    input.setAxis("Horizontal", 0.7f);  // what an on-screen joystick writes
    // With no key down the mapper must leave the axis alone; writing its own zero every frame
    // would wipe out the joystick's 0.7.
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.7f);
    down(kA);
    frame();
    EXPECT_EQ(input.axis("Horizontal"), -1.0f);
    up(kA);
    frame();
    // Letting go of the key writes zero once; the earlier 0.7 does not come back.
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
}

TEST_F(Mapped, TheLeftStickRestsAtZeroInsideItsDeadZoneAndReachesFullTilt) {
    // The tilt's length is about 0.156, which must fall inside the dead zone.
    mapper.padStick(PadStick::Left, {0.12f, -0.1f});  // a worn stick at rest
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    mapper.padStick(PadStick::Left, {0.0f, -1.0f});  // pushed away from the player: pads report y downward
    frame();
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
    // No stick event reports a return to the centre here, so releasePad itself must forget the
    // last tilt.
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
        // The zone is round and works on the length: (0.1, 0.1) is 0.14 long and gives zero.
        // Outside it the length becomes (length - 0.2) / 0.8, so 0.6 gives 0.5, and it is capped
        // at 1, so (1, 1) becomes 0.707 on each axis.
        const glm::vec2 out = InputMapper::applyDeadZone(c.in, 0.2f);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y;
    }
}

TEST_F(Mapped, MouseMotionAndWheelAreScaledPerFrameAndClearedAfter) {
    mapper.mouseMotion(30.0f, 10.0f);
    // Motions within a frame add up: 30 - 10 = 20 across, and 10 down in total.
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
    // A mouse reports a distance but a stick a rate, so the look is multiplied by the frame's
    // time: half a second gives half the rate.
    mapper.finishFrame(0.5f);
    EXPECT_FLOAT_EQ(input.deviceAxis("Mouse X"), InputMapper::kStickLookRate * 0.5f);
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);  // looking is not walking
}

TEST_F(Mapped, LosingFocusLetsGoOfEverything) {
    down(kW);
    down(kSpace);
    mapper.mouseButton(1, true);
    // No up events follow, so the mapper must drop its own record of the keys too, or the next
    // finishFrame would go on walking.
    mapper.releaseAll();
    EXPECT_FALSE(input.held("Jump"));
    EXPECT_FALSE(input.held("Attack2"));
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace vel::test
