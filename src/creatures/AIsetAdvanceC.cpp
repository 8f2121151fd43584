/*
 * Adds combos, a walk or run choice, a knock-back slide and an idle patrol to the shared monster
 * brain. Each frame senses, then chases or drops the target, and patrols only if that left the
 * monster idle. The Attack routine plays clip `c`, strikes and moves `c` on; the base brain calls
 * back through checkedDistance and flinched.
 */
#include "creatures/AIsetAdvanceC.h"

#include "creatures/CreatureMoves.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ReflectionBuilder.h"
#include "platform/audio/AudioSource.h"

namespace vel {

namespace {
// KnockBack holds `flinch` for 0.2 s, so a hit slides the monster about 1.2 units.
constexpr float kKnockSpeed = 6.0f;
constexpr float kComboReach = 0.55f;  // a target further than approachDistance + this ends the combo
}  // namespace

void AIsetAdvanceC::PatrolSetting::reflect(RecordBuilder<PatrolSetting>& r) {
    r.field("enable", &PatrolSetting::enable)
        .field("idleDuration", &PatrolSetting::idleDuration)
        .field("patrolSpeed", &PatrolSetting::patrolSpeed)
        .field("moveDuration", &PatrolSetting::moveDuration);
}

VEL_REFLECT(AIsetAdvanceC) {
    r.base<MonsterBrain>();
    r.field("Walk", &AIsetAdvanceC::Walk)
        .field("Run", &AIsetAdvanceC::Run)
        .field("attackAnimation", &AIsetAdvanceC::attackAnimation)
        .field("comboDelay", &AIsetAdvanceC::comboDelay)
        .field("c", &AIsetAdvanceC::c)
        .field("patrolSetting", &AIsetAdvanceC::patrolSetting);
}

// Closer in and slower to strike than the plain brain, and it gives up sooner.
AIsetAdvanceC::AIsetAdvanceC() {
    approachDistance = 3.0f;
    lostSight = 30.0f;
    attackCast = 0.8f;
    attackDelay = 0.9f;
}

void AIsetAdvanceC::onStart() {
    movingAnimation = Walk;
    MonsterBrain::onStart();
    // playVoice stays silent without a sound source, so one is added when the template has none.
    if (!getComponent<AudioSource>()) {
        auto* source = object().addComponent<AudioSource>();
        source->playOnAwake = false;
    }
}

void AIsetAdvanceC::patrolStep(float dt) {
    // One timer serves both phases and restarts at each change. By default it stands 3.5 s, then
    // walks 5.5 s at 2 units a second, about 11 units.
    patrolWait += dt;
    if (patrolState == 0) {
        if (patrolWait < patrolSetting.idleDuration) return;
        creature::setHeading(transform(), static_cast<float>(Random::of(engine()).range(0, 360)));
        startMoveAnimation();
        patrolState = 1;
        patrolWait = 0.0f;
        return;
    }
    creature::moveBy(mover(), transform().forward() * (patrolSetting.patrolSpeed * dt));
    if (patrolWait >= patrolSetting.moveDuration) {
        stopAnimation();
        patrolState = 0;
        patrolWait = 0.0f;
    }
}

void AIsetAdvanceC::endPatrol() {
    patrolState = 0;
    patrolWait = 0.0f;
}

void AIsetAdvanceC::onUpdate() {
    sense();
    const float dt = engine().time().deltaTime;
    if (flinch || freeze) {
        if (flinch) creature::moveBy(mover(), knock * (kKnockSpeed * dt));
        return;
    }
    if (GlobalConditionC::freezeAll) {
        endPatrol();
        goIdle();
        return;
    }
    if (Object* target = followTarget.get()) {
        chase(*target, dt);
        // Chosen after chase, so the new clip shows the next time startMoveAnimation runs.
        movingAnimation = targetDistance() <= detectRange ? Run : Walk;
    } else {
        loseTarget();
    }
    if (followState == AIState::Idle && patrolSetting.enable)
        patrolStep(dt);
    else
        endPatrol();
}

Routine AIsetAdvanceC::Attack() {
    if (!beginAttack()) co_return;
    // A scene can set `c` and the list can be replaced, so an index outside it restarts the combo.
    if (c < 0 || c >= static_cast<int>(attackAnimation.size())) c = 0;
    if (!attackAnimation.empty()) playAttackClip(attackAnimation[c]);
    aimAttackPoint();
    co_await wait(attackCast);
    if (cancelAttack) {
        endAttack();
        c = 0;
        co_return;
    }
    strike();
    // With three clips, hits 0 and 1 are followed by `comboDelay`; after hit 2 `c` is 3, so
    // `attackDelay` runs and the combo restarts. An empty list takes the `attackDelay` path every
    // time.
    c += 1;
    if (c < static_cast<int>(attackAnimation.size())) {
        co_await wait(comboDelay);
    } else {
        co_await wait(attackDelay);
        c = 0;
    }
    endAttack();
    CheckDistance();
}

void AIsetAdvanceC::checkedDistance(float reach) {
    // With `approachDistance` 3, a target at 3.4 is chased with the combo kept; beyond 3.55 it
    // starts over.
    if (reach > approachDistance + kComboReach) c = 0;
}

void AIsetAdvanceC::flinched() {
    // Flinch has already turned the monster to its target, so backward means away from it.
    knock = -transform().forward();
}

}  // namespace vel
