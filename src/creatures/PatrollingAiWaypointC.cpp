/*
 * Wanders an AIsetC monster's body while that AI is idle, and resets the walk while the AI is busy
 * so that the two do not both drive it. The shared walk does the moving and calls back here to
 * start or stop clips on the AI's model. Start-up cuts waypoints loose from the monster and
 * remembers them, so that destruction removes just those.
 */
#include "creatures/PatrollingAiWaypointC.h"

#include "creatures/AIsetC.h"
#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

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
    // With fewer than two, the walk's frame turns randomly and uses no waypoint, so nothing needs
    // detaching.
    if (waypoints.size() < 2) return;
    for (Handle<Object>& w : waypoints) {
        // Climbs until it meets the monster or runs out of parents, so a waypoint nested several
        // levels down still counts as the monster's own.
        Transform* up = w->transform().parent();
        while (up && up != &transform()) up = up->parent();
        if (!up) continue;  // a scene object of its own: already stays put
        // Left as a child, the waypoint would move along with the monster, and walking towards it
        // would not close the gap.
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
    if (AIsetC* a = ai.get())
        creature::showWalking(true, a->useMecanim, a->animator, a->mainModel, a->movingAnimation);
}

void PatrollingAiWaypointC::stopAnimation() {
    if (AIsetC* a = ai.get())
        creature::showWalking(false, a->useMecanim, a->animator, a->mainModel, a->idleAnimation);
}

void PatrollingAiWaypointC::Stop() {
    stopAnimation();
    walk.stop();
}

void PatrollingAiWaypointC::RandomTurning() {
    walk.turnRandomly(transform(), engine());
    startMoveAnimation();
}

void PatrollingAiWaypointC::RandomWaypoint() {
    if (walk.headForRandom(waypoints, engine())) startMoveAnimation();
}

void PatrollingAiWaypointC::WaypointStep() {
    if (walk.headForNext(waypoints)) startMoveAnimation();
}

glm::vec3 PatrollingAiWaypointC::GetDestination() const {
    return walk.destination(transform());
}

void PatrollingAiWaypointC::onUpdate() {
    AIsetC* a = ai.get();
    // This path uses walk.stop() and not Stop(), which would fade in the idle clip over whatever
    // the AI is playing.
    if (!a || a->followState != AIState::Idle || GlobalConditionC::freezeAll) {
        // The AI has the body now; start from idle when it hands it back.
        walk.stop();
        return;
    }
    walk.frame(*this, engine().time().deltaTime);
}

}  // namespace vel
