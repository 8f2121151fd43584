#include "creatures/PatrollingAiC.h"

#include <glm/geometric.hpp>

#include "creatures/CreatureDice.h"
#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"

namespace vel {

namespace {
constexpr float kFade = 0.2f;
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
    movingAnimation = Walk;
    object().setTag("Enemy");
    PlayerC = engine().findWithTag("Player");
}

void PatrollingAiC::Stop() {
    creature::crossFadeClip(mainModel, idleAnimation, kFade);
    wait = 0.0f;
    state = 0;
}

void PatrollingAiC::RandomTurning() {
    creature::setHeading(transform(), static_cast<float>(CreatureDice::of(engine()).range(0, 360)));
    creature::crossFadeClip(mainModel, movingAnimation, kFade);
    wait = 0.0f;
    state = 1;
}

void PatrollingAiC::onUpdate() {
    if (GlobalConditionC::freezeAll) {
        Stop();
        return;
    }
    const float dt = engine().time().deltaTime;
    if (state > 0) creature::moveBy(object(), transform().forward() * (speed * dt));
    if (state == 0 && wait >= idleDuration) RandomTurning();
    if (state == 1 && wait >= moveDuration) Stop();
    wait += dt;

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
        glm::vec3 p = transform().position();
        YY = p.y - kSinkPerFrame;
        p.y = YY;
        transform().setPosition(p);
    }
}

void PatrollingAiC::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Terrain")) return;
    isLanded = true;
    Log::info("trig Terrain");
}

}  // namespace vel
