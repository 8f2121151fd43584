#include "creatures/AIsetAdvanceC.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/StatusC.h"
#include "creatures/CreatureDice.h"
#include "creatures/CreatureMoves.h"
#include "creatures/MonsterAttack.h"
#include "creatures/MonsterSenses.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"

namespace vel {

namespace {
constexpr float kFade = 0.2f;
constexpr float kKnockBackTime = 0.2f;
constexpr float kKnockSpeed = 6.0f;
constexpr float kSearchMargin = 3.0f;
constexpr float kNoticeHeight = 4.0f;
constexpr float kComboReach = 0.55f;  // a target further than approachDistance + this ends the combo
}  // namespace

void AIsetAdvanceC::PatrolSetting::reflect(RecordBuilder<PatrolSetting>& r) {
    r.field("enable", &PatrolSetting::enable)
        .field("idleDuration", &PatrolSetting::idleDuration)
        .field("patrolSpeed", &PatrolSetting::patrolSpeed)
        .field("moveDuration", &PatrolSetting::moveDuration);
}

VEL_REFLECT(AIsetAdvanceC) {
    r.field("mainModel", &AIsetAdvanceC::mainModel)
        .field("followTarget", &AIsetAdvanceC::followTarget)
        .field("approachDistance", &AIsetAdvanceC::approachDistance)
        .field("detectRange", &AIsetAdvanceC::detectRange)
        .field("lostSight", &AIsetAdvanceC::lostSight)
        .field("speed", &AIsetAdvanceC::speed)
        .field("useMecanim", &AIsetAdvanceC::useMecanim)
        .field("animator", &AIsetAdvanceC::animator)
        .field("Walk", &AIsetAdvanceC::Walk)
        .field("Run", &AIsetAdvanceC::Run)
        .field("idleAnimation", &AIsetAdvanceC::idleAnimation)
        .field("attackAnimation", &AIsetAdvanceC::attackAnimation)
        .field("hurtAnimation", &AIsetAdvanceC::hurtAnimation)
        .field("flinch", &AIsetAdvanceC::flinch)
        .field("stability", &AIsetAdvanceC::stability)
        .field("freeze", &AIsetAdvanceC::freeze)
        .field("bulletPrefab", &AIsetAdvanceC::bulletPrefab)
        .field("attackPoint", &AIsetAdvanceC::attackPoint)
        .field("attackCast", &AIsetAdvanceC::attackCast)
        .field("attackDelay", &AIsetAdvanceC::attackDelay)
        .field("comboDelay", &AIsetAdvanceC::comboDelay)
        .field("c", &AIsetAdvanceC::c)
        .field("followState", &AIsetAdvanceC::followState)
        .field("cancelAttack", &AIsetAdvanceC::cancelAttack)
        .field("attackVoice", &AIsetAdvanceC::attackVoice)
        .field("hurtVoice", &AIsetAdvanceC::hurtVoice)
        .field("aimAtTarget", &AIsetAdvanceC::aimAtTarget)
        .field("aimUpward", &AIsetAdvanceC::aimUpward)
        .field("patrolSetting", &AIsetAdvanceC::patrolSetting);
    r.op("Flinch", &AIsetAdvanceC::Flinch)
        .op("CheckDistance", &AIsetAdvanceC::CheckDistance)
        .op("FindClosestEnemy", &AIsetAdvanceC::FindClosestEnemy);
}

StatusC* AIsetAdvanceC::status() const {
    return getComponent<StatusC>();
}

void AIsetAdvanceC::onStart() {
    object().setTag("Enemy");
    if (!attackPoint) attackPoint = &object();
    if (!mainModel) mainModel = &object();
    if (StatusC* s = status()) {
        s->useMecanim = useMecanim;
        s->mainModel = mainModel;
        atk = s->atk;
        matk = s->matk;
    }
    movingAnimation = Walk;
    followState = AIState::Idle;
    if (!getComponent<AudioSource>()) {
        auto* source = object().addComponent<AudioSource>();
        source->playOnAwake = false;
    }
    if (!useMecanim) {
        creature::playClip(mainModel, idleAnimation);
        if (AnimationState* hurt = creature::stateOf(mainModel, hurtAnimation)) hurt->layer = kHurtLayer;
    } else if (!animator && mainModel) {
        animator = mainModel->getComponent<Animator>();
    }
}

void AIsetAdvanceC::startMoveAnimation() {
    if (useMecanim) {
        if (Animator* a = animator.get()) a->setBool("run", true);
    } else {
        creature::crossFadeClip(mainModel, movingAnimation, kFade);
    }
}

void AIsetAdvanceC::stopAnimation() {
    if (useMecanim) {
        if (Animator* a = animator.get()) a->setBool("run", false);
    } else {
        creature::crossFadeClip(mainModel, idleAnimation, kFade);
    }
}

void AIsetAdvanceC::goIdle() {
    followState = AIState::Idle;
    stopAnimation();
}

void AIsetAdvanceC::faceTarget() {
    if (Object* target = followTarget.get()) creature::faceFlat(transform(), target->transform().position());
}

glm::vec3 AIsetAdvanceC::GetDestination() const {
    Object* target = followTarget.get();
    const glm::vec3 own = transform().position();
    return creature::atHeight(target ? target->transform().position() : own, own.y);
}

void AIsetAdvanceC::FindClosestEnemy() {
    float radius = detectRange;
    if (StatusC* s = status(); s && static_cast<float>(s->health) < s->maxHealth)
        radius = detectRange + lostSight + kSearchMargin;
    if (Object* found = creature::findClosestTarget(engine(), transform().position(), radius))
        followTarget = found;
}

void AIsetAdvanceC::patrolStep(float dt) {
    patrolWait += dt;
    if (patrolState == 0) {
        if (patrolWait < patrolSetting.idleDuration) return;
        creature::setHeading(transform(), static_cast<float>(CreatureDice::of(engine()).range(0, 360)));
        startMoveAnimation();
        patrolState = 1;
        patrolWait = 0.0f;
        return;
    }
    creature::moveBy(object(), transform().forward() * (patrolSetting.patrolSpeed * dt));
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
    FindClosestEnemy();
    if (useMecanim)
        if (Animator* a = animator.get()) a->setBool("hurt", flinch);
    const float dt = engine().time().deltaTime;
    if (flinch || freeze) {
        if (flinch) creature::moveBy(object(), knock * (kKnockSpeed * dt));
        return;
    }
    if (GlobalConditionC::freezeAll) {
        endPatrol();
        goIdle();
        return;
    }
    Object* target = followTarget.get();
    if (!target) {
        if (followState == AIState::Moving || followState == AIState::Pausing) goIdle();
    } else {
        distance = creature::flatDistance(transform().position(), GetDestination());
        switch (followState) {
            case AIState::Idle: {
                StatusC* s = status();
                const int lost = s ? static_cast<int>(std::floor(s->maxHealth)) - s->health : 0;
                if (distance < detectRange) {
                    const float height =
                        std::abs(transform().position().y - target->transform().position().y);
                    if (lost > 0 || height <= kNoticeHeight) followState = AIState::Moving;
                } else if (lost >= 1) {
                    followState = AIState::Moving;
                }
                break;
            }
            case AIState::Moving:
                startMoveAnimation();
                if (distance <= approachDistance) {
                    followState = AIState::Pausing;
                    startRoutine(Attack());
                } else if (distance < lostSight) {
                    creature::moveBy(object(), transform().forward() * (speed * dt));
                    faceTarget();
                } else {
                    if (StatusC* s = status()) s->health = static_cast<int>(std::floor(s->maxHealth));
                    goIdle();
                }
                break;
            case AIState::Pausing:
                stopAnimation();
                faceTarget();
                if (distance > approachDistance) followState = AIState::Moving;
                break;
            case AIState::Patrol:
                break;
        }
        movingAnimation = distance <= detectRange ? Run : Walk;
    }
    if (followState == AIState::Idle && patrolSetting.enable)
        patrolStep(dt);
    else
        endPatrol();
}

void AIsetAdvanceC::aimAttackPoint() {
    Object* target = followTarget.get();
    Object* point = attackPoint.get();
    if (aimAtTarget && target && point)
        creature::aimAttackPoint(point->transform(), target->transform().position(), aimUpward);
}

Routine AIsetAdvanceC::Attack() {
    cancelAttack = false;
    if (flinch || freeze || attacking) co_return;
    freeze = true;
    attacking = true;
    if (c < 0 || c >= static_cast<int>(attackAnimation.size())) c = 0;
    if (!attackAnimation.empty()) {
        const AnimationClip& hit = attackAnimation[c];
        if (useMecanim) {
            if (Animator* a = animator.get(); a && !hit.empty()) a->play(hit.name);
        } else {
            creature::playClipNow(mainModel, hit);
        }
    }
    aimAttackPoint();
    co_await wait(attackCast);
    if (cancelAttack) {
        freeze = false;
        attacking = false;
        c = 0;
        co_return;
    }
    if (!flinch) creature::playVoice(object(), attackVoice);
    if (bulletPrefab) {
        Object* point = attackPoint.get();
        creature::spawnArmedAttack(*bulletPrefab, point ? point->transform() : transform(), atk, matk,
                                   object());
    }
    c += 1;
    if (c < static_cast<int>(attackAnimation.size())) {
        co_await wait(comboDelay);
    } else {
        co_await wait(attackDelay);
        c = 0;
    }
    freeze = false;
    attacking = false;
    CheckDistance();
}

void AIsetAdvanceC::CheckDistance() {
    Object* target = followTarget.get();
    if (!target || GlobalConditionC::freezeAll) {
        goIdle();
        return;
    }
    const float full = glm::distance(transform().position(), target->transform().position());
    if (full <= approachDistance) {
        faceTarget();
        startRoutine(Attack());
    } else {
        followState = AIState::Moving;
    }
    if (full > approachDistance + kComboReach) c = 0;
}

void AIsetAdvanceC::Flinch(glm::vec3 /*dir*/) {
    if (stability) return;
    if (StatusC* s = status(); s && !hurtVoice.empty() && s->health > 0)
        creature::playVoice(object(), hurtVoice);
    cancelAttack = true;
    faceTarget();
    knock = -transform().forward();
    startRoutine(KnockBack());
    if (!useMecanim) {
        creature::playClip(mainModel, hurtAnimation);
        creature::crossFadeClip(mainModel, movingAnimation, kFade);
    }
    followState = AIState::Moving;
}

Routine AIsetAdvanceC::KnockBack() {
    flinch = true;
    co_await wait(kKnockBackTime);
    flinch = false;
}

void AIsetAdvanceC::ActivateSkill(const TemplateRef& skill, float castTime, float delay,
                                  const std::string& anim, float dist, bool atTarget) {
    startRoutine(UseSkill(skill, castTime, delay, anim, dist, atTarget));
}

Routine AIsetAdvanceC::UseSkill(TemplateRef skill, float castTime, float delay, std::string anim, float dist,
                                bool atTarget) {
    cancelAttack = false;
    Object* target = followTarget.get();
    if (flinch || !target || castSkill) co_return;
    if (glm::distance(transform().position(), target->transform().position()) >= dist) co_return;
    freeze = true;
    castSkill = true;
    if (useMecanim) {
        if (Animator* a = animator.get(); a && !anim.empty()) a->play(anim);
    } else if (Animation* a = creature::animationOf(mainModel); a && !anim.empty()) {
        a->playQueued(anim, QueueMode::PlayNow);
    }
    aimAttackPoint();
    co_await wait(castTime);
    if (cancelAttack) {
        freeze = false;
        castSkill = false;
        co_return;
    }
    if (skill) {
        Object* point = attackPoint.get();
        Object* copy =
            creature::spawnArmedAttack(*skill, point ? point->transform() : transform(), atk, matk, object());
        if (Object* now = followTarget.get(); copy && atTarget && now)
            copy->transform().setPosition(now->transform().position());
    }
    co_await wait(delay);
    freeze = false;
    castSkill = false;
}

}  // namespace vel
