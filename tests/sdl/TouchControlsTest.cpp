// The on-screen joystick and buttons, fed pointer positions without a window.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/sdl/TouchControls.h"
#include "platform/sdl/TouchJoystick.h"
#include "platform/ui/Canvas.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Checks the on-screen controls in two layers. TouchJoystick is tested alone, as plain geometry
// turning a point into axes. TouchControls is then driven through pointer calls (down, move, up,
// each with a pointer id), after which apply() writes the engine's input and runFrame() ends the
// frame. Input is therefore read between apply() and runFrame() wherever a press or release that
// lasts one frame is checked.
TEST(OnScreenJoystick, ReadsExactlyZeroAtRestAndInsideItsDeadZone) {
    const ui::TouchJoystick stick{{200.0f, 500.0f}, 100.0f, 0.15f};
    // The dead zone is 0.15 of the radius, 15 pixels here. The second point is about 11 pixels
    // out, and the third lies exactly on the edge, which still counts as rest.
    for (glm::vec2 p : {glm::vec2(200, 500), glm::vec2(210, 505), glm::vec2(200, 485)}) {
        const glm::vec2 a = stick.axes(p);
        EXPECT_EQ(a.x, 0.0f);
        EXPECT_EQ(a.y, 0.0f);
    }
}

TEST(OnScreenJoystick, GrowsFromTheDeadZoneToFullAtTheRimWithUpPositive) {
    const ui::TouchJoystick stick{{200.0f, 500.0f}, 100.0f, 0.2f};
    struct Case {
        glm::vec2 point;
        // Strength is rescaled between dead zone and rim, so it does not jump on leaving the dead
        // zone: 60 pixels out is 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5. Points past the rim, such
        // as {200, 650}, stay at full strength.
        glm::vec2 axes;
    } cases[] = {{{300, 500}, {1, 0}},   {{100, 500}, {-1, 0}},   {{200, 400}, {0, 1}},
                 {{200, 650}, {0, -1}},  {{260, 500}, {0.5f, 0}}, {{500, 500}, {1, 0}},
                 {{200, 440}, {0, 0.5f}}};
    for (const Case& c : cases) {
        const glm::vec2 a = stick.axes(c.point);
        EXPECT_NEAR(a.x, c.axes.x, 1e-5f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(a.y, c.axes.y, 1e-5f) << c.point.x << "," << c.point.y;
    }
    // Diagonal at the rim: full strength shared by both axes, enough for forward and a turn.
    const glm::vec2 diagonal = stick.axes({300, 400});
    // The point is about 141 pixels out, so the length is held to 1 and each axis gets about 0.71.
    EXPECT_NEAR(glm::length(diagonal), 1.0f, 1e-5f);
    EXPECT_GT(diagonal.x, 0.3f);
    EXPECT_GT(diagonal.y, 0.3f);
    // The drawn knob stops at the rim too: 300 pixels to the right becomes 100.
    EXPECT_EQ(stick.knob({500, 500}), glm::vec2(300, 500));
}

struct OnScreenControls : ::testing::Test {
    TestWorld world{"Play"};
    Engine& engine = *world;
    const glm::vec2 screen{1280.0f, 720.0f};
    ui::TouchControls controls{engine};
    // Built from the same screen size the tests pass to down(), so the centres taken from it land
    // on the controls.
    ui::TouchControls::Layout layout = ui::TouchControls::layoutFor(screen);
    Canvas* hud = nullptr;
    void SetUp() override {
        // The controls are tied to this canvas by its object name; disabling it is what switches
        // them off in a later test.
        hud = engine.createObject(ui::TouchControls::kControlsCanvas)->addComponent<Canvas>();
    }
    glm::vec2 buttonCentre(const std::string& name) {
        for (auto& b : layout.buttons)
            if (b.button == name) return b.centre;
        // An unknown name marks the test as failed but does not stop it; the origin is returned so
        // that the caller can go on.
        ADD_FAILURE() << name;
        return {};
    }
    // One frame: the controls write the input, the game reads it, the frame ends.
    void frame() {
        controls.apply();
        engine.runFrame();
    }
    Input& input() { return engine.input(); }
};

TEST_F(OnScreenControls, TheStickWritesTheAxesWhileHeldAndExactZerosOnceWhenLetGo) {
    const glm::vec2 c = layout.stick.centre;
    ASSERT_TRUE(controls.down(3, c, screen));
    controls.move(3, c + glm::vec2(layout.stick.radius, 0.0f));
    controls.apply();
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 0.0f);
    engine.runFrame();
    // Twice the radius upward must still read 1, and moving straight up must bring Horizontal from
    // 1 back to an exact 0.
    controls.move(3, c - glm::vec2(0.0f, layout.stick.radius * 2.0f));  // past the rim, upward
    controls.apply();
    EXPECT_NEAR(input().axis("Vertical"), 1.0f, 1e-5f);
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    engine.runFrame();
    EXPECT_TRUE(controls.up(3));
    // The first apply() after the release writes the zeros; the frame after it must not write
    // again, or it would wipe the axis set by other input.
    frame();
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    // Let go, the stick leaves the axes to the keyboard.
    input().setAxis("Vertical", 1.0f);
    frame();
    EXPECT_EQ(input().axis("Vertical"), 1.0f);
}

TEST_F(OnScreenControls, ButtonsHoldTheirNamesAndATapWithinOneFrameStillReadsAsAPress) {
    ASSERT_TRUE(controls.down(1, buttonCentre("Attack1"), screen));
    controls.apply();
    EXPECT_TRUE(input().pressed("Attack1"));
    EXPECT_TRUE(input().held("Attack1"));
    engine.runFrame();
    controls.up(1);
    controls.apply();
    EXPECT_TRUE(input().released("Attack1"));
    engine.runFrame();

    for (const char* name : {"Jump", "Attack2", "Boost"}) {
        ASSERT_TRUE(controls.down(9, buttonCentre(name), screen)) << name;
        // Both events arrive before apply(), so looking only at the pointer's current state would
        // miss the tap. Press and release are reported in the same frame, with held already false.
        controls.up(9);
        controls.apply();
        EXPECT_TRUE(input().pressed(name)) << name;
        EXPECT_TRUE(input().released(name)) << name;
        EXPECT_FALSE(input().held(name)) << name;
        engine.runFrame();
    }
}

TEST_F(OnScreenControls, StickAndButtonWorkTogetherWithTwoFingers) {
    ASSERT_TRUE(controls.down(1, layout.stick.centre, screen));
    controls.move(1, layout.stick.centre + glm::vec2(0.0f, -layout.stick.radius));
    ASSERT_TRUE(controls.down(2, buttonCentre("Jump"), screen));
    controls.apply();
    EXPECT_NEAR(input().axis("Vertical"), 1.0f, 1e-5f);
    EXPECT_TRUE(input().held("Jump"));
}

TEST_F(OnScreenControls, WhileTheControlsCanvasIsOffTheyTakeNothingAndLetGoOfWhatTheyHeld) {
    ASSERT_TRUE(controls.down(1, layout.stick.centre, screen));
    controls.move(1, layout.stick.centre + glm::vec2(layout.stick.radius, 0.0f));
    ASSERT_TRUE(controls.down(2, buttonCentre("Boost"), screen));
    frame();
    hud->setEnabled(false);  // the level turns the controls off
    EXPECT_FALSE(controls.shown());
    // Neither pointer has sent an up; apply() itself must drop both once the canvas is off, or the
    // animal would keep running.
    frame();
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(input().held("Boost"));
    EXPECT_FALSE(controls.down(4, buttonCentre("Jump"), screen));
    EXPECT_FALSE(controls.down(4, layout.stick.centre, screen));
}

TEST_F(OnScreenControls, PointsAwayFromTheControlsAreLeftToTheRestOfTheScreen) {
    EXPECT_FALSE(controls.down(1, screen * 0.5f, screen));
    EXPECT_FALSE(controls.down(1, {screen.x - 20.0f, 20.0f}, screen));
}

TEST_F(OnScreenControls, NeverOverlapAndStayInsideTheWindowAtAnySize) {
    for (glm::vec2 size :
         {glm::vec2(1280, 720), glm::vec2(800, 600), glm::vec2(2560, 1440), glm::vec2(720, 1280)}) {
        const auto l = ui::TouchControls::layoutFor(size);
        for (size_t i = 0; i < l.buttons.size(); ++i) {
            const auto& a = l.buttons[i];
            EXPECT_GE(a.centre.x - a.radius, 0.0f);
            EXPECT_LE(a.centre.y + a.radius, size.y);
            // Two circles are apart when the distance between their centres exceeds the sum of
            // their radii; the stick counts with its base radius.
            EXPECT_GT(glm::distance(a.centre, l.stick.centre), a.radius + l.baseRadius);
            for (size_t j = i + 1; j < l.buttons.size(); ++j)
                EXPECT_GT(glm::distance(a.centre, l.buttons[j].centre), a.radius + l.buttons[j].radius)
                    << a.button << " " << l.buttons[j].button;
        }
    }
}

}  // namespace
}  // namespace vel::test
