/*
 * Checks MovingLookingEvent, which moves its object toward a point or another object and turns it
 * toward a target as physics steps pass. Tests configure it in the scene text, run a known number
 * of seconds and compare the position or direction with the distance that speed and time allow.
 */
#include <glm/geometric.hpp>

#include "EventTestKit.h"
#include "events/MovingLookingEvent.h"
#include "platform/physics/CharacterMover.h"

namespace vel::test {
namespace {

using EventMover = EventWorld;

// The destination is 0.1 away, which is the default reach distance. The step must still advance
// 0.02 and also report arrival, once, and stop.
TEST_F(EventMover, AtExactlyTheReachDistanceItBothMovesAndArrivesInTheSameStep) {
    load(R"({"name": "Cart", "components": [{"type": "MovingLookingEvent", "destinationPosition": [0, 0, 0.1],
        "moveSpeed": 1, "onMoving": true, "stopWhenReach": true, "sendMsgWhenReact": "Ping"},
        {"type": "Recorder", "label": "cart", "recordFrameHooks": false}]})");
    engine.runSeconds(0.02);
    auto* m = at("Cart")->getComponent<MovingLookingEvent>();
    EXPECT_NEAR(at("Cart")->transform().position().z, 0.02f, 1e-5f);  // 1 unit/s over one 0.02 s step
    EXPECT_FALSE(m->onMoving);
    EXPECT_EQ(std::count(Recorder::calls.begin(), Recorder::calls.end(), "cart:ping "), 1);
}

TEST_F(EventMover, ItNeverOvershootsAndFollowsAMovingDestination) {
    load(R"({"name": "Goal", "position": [0, 0, 1]},
        {"name": "Cart", "components": [{"type": "MovingLookingEvent", "destinationObject": "Goal",
        "moveSpeed": 100, "onMoving": true, "reachDistance": 0.01}]})");
    // At 100 units a second one 0.02 s step could cover 2 units, but Goal is 1 away, so the move
    // must end on it. Moving continues after arrival, so the second step follows Goal another 2
    // units.
    engine.runSeconds(0.02);
    EXPECT_NEAR(glm::distance(at("Cart")->transform().position(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    at("Goal")->transform().setPosition({2, 0, 1});
    engine.runSeconds(0.02);
    EXPECT_NEAR(glm::distance(at("Cart")->transform().position(), glm::vec3(2, 0, 1)), 0.0f, 1e-5f);
}

// Moon stands 45 degrees above the horizon along +X. Locking the vertical angle ignores that
// height, so the head ends facing (1, 0, 0).
TEST_F(EventMover, TurningWithTheVerticalAngleLockedStaysLevel) {
    load(R"({"name": "Moon", "position": [10, 10, 0]},
        {"name": "Head", "components": [{"type": "MovingLookingEvent", "lookAtObject": "Moon",
        "lookSpeed": 50, "onLooking": true, "lockYAngle": true}]})");
    engine.runSeconds(1.0);
    const glm::vec3 f = at("Head")->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.y, 0.0f, 1e-3f);
}

TEST_F(EventMover, ControllerMovingGoesThroughTheCharacterMover) {
    load(R"({"name": "Walker", "position": [0, 1, 0], "components": [{"type": "CharacterMover"},
        {"type": "MovingLookingEvent", "destinationPosition": [5, 1, 0], "moveSpeed": 2, "onMoving": true,
         "useCharacterController": true}]})");
    engine.runSeconds(0.2);
    const float x = at("Walker")->transform().position().x;
    // Two units a second for 0.2 s give about 0.4; the bounds leave room for a physics step or two
    // of 0.04 either way.
    EXPECT_GT(x, 0.3f);
    EXPECT_LT(x, 0.5f);
}

}  // namespace
}  // namespace vel::test
