/*
 * Steps the shared walk by hand, with random turns only, since this creature has no waypoints.
 * Each frame moves the body, may start or end a walk, advances the timer and then picks clip,
 * speed and durations by the player's distance for the next frame. Until a trigger touches
 * terrain, the frame ends by lowering the body.
 */
#include "creatures/PatrollingAiC.h"

#include <glm/geometric.hpp>

#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"

namespace vel {

namespace {
constexpr float kSinkPerFrame = 1.0f;
}  // namespace

VEL_REFLECT(PatrollingAiC) {
    r.field("speed", &PatrollingAiC::speed)
        .field("Walk", &PatrollingAiC::Walk)
        .field("Run", &PatrollingAiC::Run)
        .field("idleAnimation", &PatrollingAiC::idleAnimation)
        .field("idleDuration", &PatrollingAiC::idleDuration)
        .field("moveDuration", &PatrollingAiC::moveDuration)
        .field("DetectRange", &PatrollingAiC::DetectRange)
        .field("Dist", &PatrollingAiC::Dist)
        .field("isLanded", &PatrollingAiC::isLanded)
        .field("YY", &PatrollingAiC::YY);
    r.op("RandomTurning", &PatrollingAiC::RandomTurning);
}

void PatrollingAiC::onStart() {
    if (!mainModel) mainModel = &object();
    // A first walk can start before the range rule has set a clip, and without a player that rule
    // does not run.
    movingAnimation = Walk;
    object().setTag("Enemy");
    PlayerC = engine().findWithTag("Player");
}

void PatrollingAiC::Stop() {
    creature::crossFadeClip(mainModel, idleAnimation, creature::kClipFade);
    walk.stop();
}

void PatrollingAiC::RandomTurning() {
    walk.turnRandomly(transform(), engine());
    creature::crossFadeClip(mainModel, movingAnimation, creature::kClipFade);
}

void PatrollingAiC::onUpdate() {
    // Returning here skips the sinking too, so a creature frozen in the air hangs there until the
    // freeze ends.
    if (GlobalConditionC::freezeAll) {
        Stop();
        return;
    }
    const float dt = engine().time().deltaTime;
    // Moving comes first, so a walk started in this frame takes its first step in the next one.
    walk.walkOn(object(), speed, dt);
    if (walk.rested(idleDuration)) RandomTurning();
    if (walk.walkDone(transform(), moveDuration)) Stop();
    walk.tick(dt);

    if (Object* player = PlayerC.get()) {
        Dist = glm::distance(transform().position(), player->transform().position());
        if (Dist >= DetectRange) {
            idleDuration = 4.0f;
            moveDuration = 5.0f;
            movingAnimation = Walk;
            speed = 2.0f;
        } else {
            idleDuration = 0.0f;
            moveDuration = 5.0f;
            movingAnimation = Run;
            speed = 3.0f;
        }
    }
    // Sinking is per frame, not per second: a creature dropped from high up lands within a few frames.
    if (!isLanded) {
        // Only y is changed, which keeps the walk's x and z: from a height of 12.5 this writes
        // 11.5.
        glm::vec3 p = transform().position();
        YY = p.y - kSinkPerFrame;
        p.y = YY;
        transform().setPosition(p);
    }
}

void PatrollingAiC::onTriggerEnter(Collider& other) {
    // Touches with other tags are ignored. This class does not clear the flag again, so a landed
    // creature does not resume sinking.
    if (!other.object().compareTag("Terrain")) return;
    isLanded = true;
    Log::info("trig Terrain");
}

}  // namespace vel
