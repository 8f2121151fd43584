/*
 * Keeps the walk's state, timer and waypoint, and moves and turns the body. Starting or stopping a
 * walk resets the timer, so it measures time in the current state. The caller must tick it each
 * frame, or timed rests and straight walks do not end.
 */
#include "creatures/WanderWalk.h"

#include <glm/geometric.hpp>

#include "creatures/CreatureMoves.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/physics/CharacterMover.h"

namespace vel::creature {

namespace {
constexpr float kArrived = 0.2f;
}  // namespace

void WanderWalk::turnRandomly(Transform& body, Engine& engine) {
    setHeading(body, static_cast<float>(Random::of(engine).range(0, 360)));
    wait = 0.0f;
    state = kStraight;
}

bool WanderWalk::headForRandom(const std::vector<Handle<Object>>& waypoints, Engine& engine) {
    if (waypoints.empty()) return false;
    headToPoint = waypoints[Random::of(engine).range(0, static_cast<int>(waypoints.size()))];
    state = kToWaypoint;
    wait = 0.0f;
    return true;
}

bool WanderWalk::headForNext(const std::vector<Handle<Object>>& waypoints) {
    if (waypoints.empty()) return false;
    const int count = static_cast<int>(waypoints.size());
    // Covers a list that has become shorter since the last call.
    if (step >= count) step = 0;
    headToPoint = waypoints[step];
    wait = 0.0f;
    state = kToWaypoint;
    // With three waypoints, step runs 0, 1, 2 and back to 0.
    step = step + 1 >= count ? 0 : step + 1;
    return true;
}

void WanderWalk::stop() {
    wait = 0.0f;
    state = kIdle;
}

glm::vec3 WanderWalk::destination(const Transform& body) const {
    const float height = body.position().y;
    Object* point = headToPoint.get();
    // Using the body's height leaves out the vertical gap, which could otherwise keep a raised
    // waypoint out of reach.
    return atHeight(point ? point->transform().position() : body.position(), height);
}

void WanderWalk::walkOn(Object& body, float speed, float dt) {
    if (state > kIdle) moveBy(mover_.get(body), body.transform().forward() * (speed * dt));
}

bool WanderWalk::walkDone(Transform& body, float moveDuration) {
    if (state == kStraight) return wait >= moveDuration;
    if (state != kToWaypoint) return false;
    if (!headToPoint) return true;
    const glm::vec3 to = destination(body);
    // walkOn() moves along the body's forward direction, so this turn steers the next frame's
    // step.
    faceFlat(body, to);
    return glm::distance(body.position(), to) <= kArrived;
}

}  // namespace vel::creature
