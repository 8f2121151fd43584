/*
 * Hands each frame to the shared walk, then chooses the moving clip, durations and speed by the
 * player's distance. The walk calls back into the turning, waypoint and stop methods here, which
 * change its state and fade to the matching clip. Because the distance rule runs after the walk,
 * its settings count from the next frame, and a clip already playing stays until the next move
 * starts.
 */
#include "creatures/NPCPatrollingC.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animator.h"

namespace vel {

VEL_REFLECT(NPCPatrollingC) {
    r.field("waypoints", &NPCPatrollingC::waypoints)
        .field("randomWaypoints", &NPCPatrollingC::randomWaypoints)
        .field("speed", &NPCPatrollingC::speed)
        .field("movingAnimation", &NPCPatrollingC::movingAnimation)
        .field("idleAnimation", &NPCPatrollingC::idleAnimation)
        .field("mainModel", &NPCPatrollingC::mainModel)
        .field("idleDuration", &NPCPatrollingC::idleDuration)
        .field("moveDuration", &NPCPatrollingC::moveDuration)
        .field("useMecanim", &NPCPatrollingC::useMecanim)
        .field("freeze", &NPCPatrollingC::freeze)
        .field("Walk", &NPCPatrollingC::Walk)
        .field("Run", &NPCPatrollingC::Run)
        .field("DetectRange", &NPCPatrollingC::DetectRange)
        .field("fleeSpeed", &NPCPatrollingC::fleeSpeed)
        .field("wanderSpeed", &NPCPatrollingC::wanderSpeed)
        .field("Dist", &NPCPatrollingC::Dist);
    r.op("RandomTurning", &NPCPatrollingC::RandomTurning)
        .op("RandomWaypoint", &NPCPatrollingC::RandomWaypoint)
        .op("WaypointStep", &NPCPatrollingC::WaypointStep);
}

void NPCPatrollingC::onStart() {
    object().setTag("Enemy");
    if (!mainModel) mainModel = &object();
    // Comes after the mainModel fallback, so a creature without a separate model uses the Animator
    // on its own object.
    if (useMecanim && !animator && mainModel) animator = mainModel->getComponent<Animator>();
    PlayerC = engine().findWithTag("Player");
    // The walk compares the list's size with 2, so three slots with only one filled become one
    // waypoint and the creature turns randomly instead.
    std::erase_if(waypoints, [](const Handle<Object>& w) { return !w; });
}

void NPCPatrollingC::startMoveAnimation() {
    creature::showWalking(true, useMecanim, animator, mainModel, movingAnimation);
}

void NPCPatrollingC::stopAnimation() {
    creature::showWalking(false, useMecanim, animator, mainModel, idleAnimation);
}

void NPCPatrollingC::Stop() {
    stopAnimation();
    walk.stop();
}

void NPCPatrollingC::RandomTurning() {
    walk.turnRandomly(transform(), engine());
    startMoveAnimation();
}

void NPCPatrollingC::RandomWaypoint() {
    if (!walk.headForRandom(waypoints, engine())) return;
    startMoveAnimation();
    Log::info("Mving");
}

void NPCPatrollingC::WaypointStep() {
    if (walk.headForNext(waypoints)) startMoveAnimation();
}

glm::vec3 NPCPatrollingC::GetDestination() const {
    return walk.destination(transform());
}

void NPCPatrollingC::PlayerRangeFunct(const AnimationClip& anim, float idle1, float move1, float speed1) {
    movingAnimation = anim;
    idleDuration = idle1;
    moveDuration = move1;
    speed = speed1;
}

void NPCPatrollingC::onUpdate() {
    // Stop() runs on each frozen frame and keeps the timer at 0, so a thawed creature idles for
    // its idleDuration before it moves.
    if (freeze || GlobalConditionC::freezeAll) {
        Stop();
        return;
    }
    walk.frame(*this, engine().time().deltaTime);

    if (Object* player = PlayerC.get()) {
        Dist = glm::distance(transform().position(), player->transform().position());
        // At exactly DetectRange neither line applies and the last settings stay. While there is a
        // player, these calls replace the template's speed and durations. An idle time of 0 lets
        // the next walk start on the frame after a stop.
        if (Dist < DetectRange) PlayerRangeFunct(Run, 0.0f, 5.0f, fleeSpeed);
        if (Dist > DetectRange) PlayerRangeFunct(Walk, 4.0f, 5.0f, wanderSpeed);
    }
}

}  // namespace vel
