#include "creatures/NPCPatrollingC.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "creatures/CreatureDice.h"
#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animator.h"

namespace vel {

namespace {
constexpr float kFade = 0.2f;
constexpr float kArrived = 0.2f;  // horizontal distance at which a waypoint counts as reached
}  // namespace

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
        .field("Dist", &NPCPatrollingC::Dist);
    r.op("RandomTurning", &NPCPatrollingC::RandomTurning)
        .op("RandomWaypoint", &NPCPatrollingC::RandomWaypoint)
        .op("WaypointStep", &NPCPatrollingC::WaypointStep);
}

void NPCPatrollingC::onStart() {
    object().setTag("Enemy");
    if (!mainModel) mainModel = &object();
    if (useMecanim && !animator && mainModel) animator = mainModel->getComponent<Animator>();
    PlayerC = engine().findWithTag("Player");
    std::erase_if(waypoints, [](const Handle<Object>& w) { return !w; });
}

void NPCPatrollingC::startMoveAnimation() {
    if (useMecanim) {
        if (Animator* a = animator.get()) a->setBool("run", true);
    } else {
        creature::crossFadeClip(mainModel, movingAnimation, kFade);
    }
}

void NPCPatrollingC::stopAnimation() {
    if (useMecanim) {
        if (Animator* a = animator.get()) a->setBool("run", false);
    } else {
        creature::crossFadeClip(mainModel, idleAnimation, kFade);
    }
}

void NPCPatrollingC::Stop() {
    stopAnimation();
    wait = 0.0f;
    state = 0;
}

void NPCPatrollingC::RandomTurning() {
    creature::setHeading(transform(), static_cast<float>(CreatureDice::of(engine()).range(0, 360)));
    startMoveAnimation();
    wait = 0.0f;
    state = 1;
}

void NPCPatrollingC::RandomWaypoint() {
    if (waypoints.empty()) return;
    headToPoint = waypoints[CreatureDice::of(engine()).range(0, static_cast<int>(waypoints.size()))];
    startMoveAnimation();
    state = 2;
    wait = 0.0f;
    Log::info("Mving");
}

void NPCPatrollingC::WaypointStep() {
    if (waypoints.empty()) return;
    if (step >= static_cast<int>(waypoints.size())) step = 0;
    headToPoint = waypoints[step];
    startMoveAnimation();
    wait = 0.0f;
    state = 2;
    step = step + 1 >= static_cast<int>(waypoints.size()) ? 0 : step + 1;
}

glm::vec3 NPCPatrollingC::GetDestination() const {
    const float height = transform().position().y;
    Object* point = headToPoint.get();
    return creature::atHeight(point ? point->transform().position() : transform().position(), height);
}

void NPCPatrollingC::PlayerRangeFunct(const AnimationClip& anim, float idle1, float move1, float speed1) {
    movingAnimation = anim;
    idleDuration = idle1;
    moveDuration = move1;
    speed = speed1;
}

void NPCPatrollingC::onUpdate() {
    if (freeze || GlobalConditionC::freezeAll) {
        Stop();
        return;
    }
    const float dt = engine().time().deltaTime;
    if (state > 0) creature::moveBy(object(), transform().forward() * (speed * dt));

    if (state == 0 && wait >= idleDuration) {
        if (waypoints.size() < 2)
            RandomTurning();
        else if (randomWaypoints)
            RandomWaypoint();
        else
            WaypointStep();
    }
    if (state == 1 && wait >= moveDuration) {
        Stop();
    } else if (state == 2) {
        if (!headToPoint) {
            Stop();  // its waypoint is gone: nothing to walk to
        } else {
            const glm::vec3 destination = GetDestination();
            creature::faceFlat(transform(), destination);
            distance = glm::distance(transform().position(), destination);
            if (distance <= kArrived) Stop();
        }
    }
    wait += dt;

    if (Object* player = PlayerC.get()) {
        Dist = glm::distance(transform().position(), player->transform().position());
        if (Dist < DetectRange) PlayerRangeFunct(Run, 0.0f, 5.0f, 3.0f);
        if (Dist > DetectRange) PlayerRangeFunct(Walk, 4.0f, 5.0f, 2.0f);
    }
}

}  // namespace vel
