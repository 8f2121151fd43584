#include "creatures/PatrollingAiWaypointC.h"

#include <glm/geometric.hpp>

#include "creatures/AIsetC.h"
#include "creatures/CreatureDice.h"
#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animator.h"

namespace vel {

namespace {
constexpr float kFade = 0.2f;
constexpr float kArrived = 0.2f;
}  // namespace

VEL_REFLECT(PatrollingAiWaypointC) {
    r.field("waypoints", &PatrollingAiWaypointC::waypoints)
        .field("randomWaypoints", &PatrollingAiWaypointC::randomWaypoints)
        .field("speed", &PatrollingAiWaypointC::speed)
        .field("idleDuration", &PatrollingAiWaypointC::idleDuration)
        .field("moveDuration", &PatrollingAiWaypointC::moveDuration);
    r.op("RandomTurning", &PatrollingAiWaypointC::RandomTurning)
        .op("RandomWaypoint", &PatrollingAiWaypointC::RandomWaypoint)
        .op("WaypointStep", &PatrollingAiWaypointC::WaypointStep);
}

void PatrollingAiWaypointC::onStart() {
    ai = getComponent<AIsetC>();
    std::erase_if(waypoints, [](const Handle<Object>& w) { return !w; });
    if (waypoints.size() < 2) return;
    for (Handle<Object>& w : waypoints) {
        Transform* up = w->transform().parent();
        while (up && up != &transform()) up = up->parent();
        if (!up) continue;  // a scene object of its own: already stays put
        w->transform().setParent(nullptr, true);
        detached.push_back(w);
    }
}

void PatrollingAiWaypointC::onDestroy() {
    for (Handle<Object>& w : detached)
        if (Object* o = w.get()) engine().destroy(o);
}

// The AI's settings are read at each use: it fills in its model and animator when it starts.
void PatrollingAiWaypointC::startMoveAnimation() {
    AIsetC* a = ai.get();
    if (!a) return;
    if (a->useMecanim) {
        if (Animator* anim = a->animator.get()) anim->setBool("run", true);
    } else {
        creature::crossFadeClip(a->mainModel, a->movingAnimation, kFade);
    }
}

void PatrollingAiWaypointC::stopAnimation() {
    AIsetC* a = ai.get();
    if (!a) return;
    if (a->useMecanim) {
        if (Animator* anim = a->animator.get()) anim->setBool("run", false);
    } else {
        creature::crossFadeClip(a->mainModel, a->idleAnimation, kFade);
    }
}

void PatrollingAiWaypointC::Stop() {
    stopAnimation();
    wait = 0.0f;
    state = 0;
}

void PatrollingAiWaypointC::RandomTurning() {
    creature::setHeading(transform(), static_cast<float>(CreatureDice::of(engine()).range(0, 360)));
    startMoveAnimation();
    wait = 0.0f;
    state = 1;
}

void PatrollingAiWaypointC::RandomWaypoint() {
    if (waypoints.empty()) return;
    headToPoint = waypoints[CreatureDice::of(engine()).range(0, static_cast<int>(waypoints.size()))];
    startMoveAnimation();
    state = 2;
    wait = 0.0f;
}

void PatrollingAiWaypointC::WaypointStep() {
    if (waypoints.empty()) return;
    if (step >= static_cast<int>(waypoints.size())) step = 0;
    headToPoint = waypoints[step];
    startMoveAnimation();
    wait = 0.0f;
    state = 2;
    step = step + 1 >= static_cast<int>(waypoints.size()) ? 0 : step + 1;
}

glm::vec3 PatrollingAiWaypointC::GetDestination() const {
    const float height = transform().position().y;
    Object* point = headToPoint.get();
    return creature::atHeight(point ? point->transform().position() : transform().position(), height);
}

void PatrollingAiWaypointC::onUpdate() {
    AIsetC* a = ai.get();
    if (!a || a->followState != AIState::Idle || GlobalConditionC::freezeAll) {
        // The AI has the body now; start from idle when it hands it back.
        state = 0;
        wait = 0.0f;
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
            Stop();
        } else {
            const glm::vec3 destination = GetDestination();
            creature::faceFlat(transform(), destination);
            distance = glm::distance(transform().position(), destination);
            if (distance <= kArrived) Stop();
        }
    }
    wait += dt;
}

}  // namespace vel
