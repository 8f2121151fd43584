#include "creatures/AIsetC.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/StatusC.h"
#include "creatures/CreatureMoves.h"
#include "creatures/MonsterAttack.h"
#include "creatures/MonsterSenses.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animator.h"

namespace vel {

namespace {
constexpr float kFade = 0.2f;
constexpr float kKnockBackTime = 0.2f;
constexpr float kSearchMargin = 3.0f;  // a hurt monster searches detectRange + lostSight + this
constexpr float kNoticeHeight = 4.0f;  // an unhurt monster ignores targets further above or below
}  // namespace

VEL_REFLECT(AIsetC) {
    r.field("mainModel", &AIsetC::mainModel)
        .field("followTarget", &AIsetC::followTarget)
        .field("approachDistance", &AIsetC::approachDistance)
        .field("detectRange", &AIsetC::detectRange)
        .field("lostSight", &AIsetC::lostSight)
        .field("speed", &AIsetC::speed)
        .field("useMecanim", &AIsetC::useMecanim)
        .field("animator", &AIsetC::animator)
        .field("movingAnimation", &AIsetC::movingAnimation)
        .field("idleAnimation", &AIsetC::idleAnimation)
        .field("attackAnimation", &AIsetC::attackAnimation)
        .field("hurtAnimation", &AIsetC::hurtAnimation)
        .field("flinch", &AIsetC::flinch)
        .field("stability", &AIsetC::stability)
        .field("freeze", &AIsetC::freeze)
        .field("bulletPrefab", &AIsetC::bulletPrefab)
        .field("attackPoint", &AIsetC::attackPoint)
        .field("attackCast", &AIsetC::attackCast)
        .field("attackDelay", &AIsetC::attackDelay)
        .field("followState", &AIsetC::followState)
        .field("cancelAttack", &AIsetC::cancelAttack)
        .field("attackVoice", &AIsetC::attackVoice)
        .field("hurtVoice", &AIsetC::hurtVoice)
        .field("aimAtTarget", &AIsetC::aimAtTarget)
        .field("aimUpward", &AIsetC::aimUpward);
    r.op("Flinch", &AIsetC::Flinch)
        .op("CheckDistance", &AIsetC::CheckDistance)
        .op("FindClosestEnemy", &AIsetC::FindClosestEnemy);
}

StatusC* AIsetC::status() const {
    return getComponent<StatusC>();
}

void AIsetC::onStart() {
    object().setTag("Enemy");
    if (!attackPoint) attackPoint = &object();
    if (!mainModel) mainModel = &object();
    if (StatusC* s = status()) {
        s->useMecanim = useMecanim;
        s->mainModel = mainModel;
        atk = s->atk;
        matk = s->matk;
    }
    followState = AIState::Idle;
    if (!useMecanim) {
        creature::playClip(mainModel, idleAnimation);
        if (AnimationState* hurt = creature::stateOf(mainModel, hurtAnimation)) hurt->layer = kHurtLayer;
    } else if (!animator && mainModel) {
        animator = mainModel->getComponent<Animator>();
    }
}

void AIsetC::startMoveAnimation() {
    if (useMecanim) {
        if (Animator* a = animator.get()) a->setBool("run", true);
    } else {
        creature::crossFadeClip(mainModel, movingAnimation, kFade);
    }
}

void AIsetC::stopAnimation() {
    if (useMecanim) {
        if (Animator* a = animator.get()) a->setBool("run", false);
    } else {
        creature::crossFadeClip(mainModel, idleAnimation, kFade);
    }
}

void AIsetC::goIdle() {
    followState = AIState::Idle;
    stopAnimation();
}

void AIsetC::faceTarget() {
    if (Object* target = followTarget.get()) creature::faceFlat(transform(), target->transform().position());
}

glm::vec3 AIsetC::GetDestination() const {
    Object* target = followTarget.get();
    const glm::vec3 own = transform().position();
    return creature::atHeight(target ? target->transform().position() : own, own.y);
}

void AIsetC::FindClosestEnemy() {
    float radius = detectRange;
    if (StatusC* s = status(); s && static_cast<float>(s->health) < s->maxHealth)
        radius = detectRange + lostSight + kSearchMargin;
    if (Object* found = creature::findClosestTarget(engine(), transform().position(), radius))
        followTarget = found;
}

void AIsetC::onUpdate() {
    FindClosestEnemy();
    if (useMecanim)
        if (Animator* a = animator.get()) a->setBool("hurt", flinch);
    if (flinch || freeze) return;
    if (GlobalConditionC::freezeAll) {
        goIdle();
        return;
    }
    Object* target = followTarget.get();
    if (!target) {
        if (followState == AIState::Moving || followState == AIState::Pausing) goIdle();
        return;
    }
    distance = creature::flatDistance(transform().position(), GetDestination());

    switch (followState) {
        case AIState::Idle: {
            StatusC* s = status();
            const int lost = s ? static_cast<int>(std::floor(s->maxHealth)) - s->health : 0;
            if (distance < detectRange) {
                const float height = std::abs(transform().position().y - target->transform().position().y);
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
                creature::moveBy(object(), transform().forward() * (speed * engine().time().deltaTime));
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
}

void AIsetC::aimAttackPoint() {
    Object* target = followTarget.get();
    Object* point = attackPoint.get();
    if (aimAtTarget && target && point)
        creature::aimAttackPoint(point->transform(), target->transform().position(), aimUpward);
}

Routine AIsetC::Attack() {
    cancelAttack = false;
    if (flinch || freeze || attacking) co_return;
    freeze = true;
    attacking = true;
    if (useMecanim) {
        if (Animator* a = animator.get(); a && !attackAnimation.empty()) a->play(attackAnimation.name);
    } else {
        creature::playClipNow(mainModel, attackAnimation);
    }
    aimAttackPoint();
    co_await wait(attackCast);
    if (cancelAttack) {
        freeze = false;
        attacking = false;
        co_return;
    }
    if (!flinch) creature::playVoice(object(), attackVoice);
    if (bulletPrefab) {
        Object* point = attackPoint.get();
        creature::spawnArmedAttack(*bulletPrefab, point ? point->transform() : transform(), atk, matk,
                                   object());
    }
    co_await wait(attackDelay);
    freeze = false;
    attacking = false;
    CheckDistance();
}

void AIsetC::CheckDistance() {
    Object* target = followTarget.get();
    if (!target || GlobalConditionC::freezeAll) {
        goIdle();
        return;
    }
    if (glm::distance(transform().position(), target->transform().position()) <= approachDistance) {
        faceTarget();
        startRoutine(Attack());
    } else {
        followState = AIState::Moving;
    }
}

void AIsetC::Flinch(glm::vec3 /*dir*/) {
    if (stability) return;
    if (StatusC* s = status(); s && !hurtVoice.empty() && s->health > 0)
        creature::playVoice(object(), hurtVoice);
    cancelAttack = true;
    faceTarget();
    startRoutine(KnockBack());
    if (!useMecanim) {
        creature::playClip(mainModel, hurtAnimation);
        creature::crossFadeClip(mainModel, movingAnimation, kFade);
    }
    followState = AIState::Moving;
}

Routine AIsetC::KnockBack() {
    flinch = true;
    co_await wait(kKnockBackTime);
    flinch = false;
}

void AIsetC::ActivateSkill(const TemplateRef& skill, float castTime, float delay, const std::string& anim,
                           float dist, bool atTarget) {
    startRoutine(UseSkill(skill, castTime, delay, anim, dist, atTarget));
}

Routine AIsetC::UseSkill(TemplateRef skill, float castTime, float delay, std::string anim, float dist,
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
