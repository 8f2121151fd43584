/*
 * Runs the state machine that monster brains share. Each frame sense looks for a target, then
 * chase moves the monster through its states by flat distance unless `flinch` or `freeze` is set.
 * Coming within `approachDistance` starts the subclass's Attack routine, which works between
 * beginAttack and endAttack and finishes in CheckDistance, where the next attack or a new chase
 * begins. Flinch and the skill routine run beside the frame update and meet it in shared flags:
 * `freeze` holds the monster still, and `cancelAttack` tells a routine that is still casting to
 * give up.
 */
#include "creatures/MonsterBrain.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/StatusC.h"
#include "creatures/CreatureMoves.h"
#include "creatures/MonsterAttack.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CharacterMover.h"

namespace vel {

namespace {
constexpr float kKnockBackTime = 0.2f;
constexpr float kSearchMargin = 3.0f;
constexpr float kNoticeHeight = 4.0f;
}  // namespace

VEL_REFLECT(MonsterBrain) {
    r.field("mainModel", &MonsterBrain::mainModel)
        .field("followTarget", &MonsterBrain::followTarget)
        .field("approachDistance", &MonsterBrain::approachDistance)
        .field("detectRange", &MonsterBrain::detectRange)
        .field("lostSight", &MonsterBrain::lostSight)
        .field("speed", &MonsterBrain::speed)
        .field("useMecanim", &MonsterBrain::useMecanim)
        .field("animator", &MonsterBrain::animator)
        .field("idleAnimation", &MonsterBrain::idleAnimation)
        .field("hurtAnimation", &MonsterBrain::hurtAnimation)
        .field("flinch", &MonsterBrain::flinch)
        .field("stability", &MonsterBrain::stability)
        .field("freeze", &MonsterBrain::freeze)
        .field("bulletPrefab", &MonsterBrain::bulletPrefab)
        .field("attackPoint", &MonsterBrain::attackPoint)
        .field("attackCast", &MonsterBrain::attackCast)
        .field("attackDelay", &MonsterBrain::attackDelay)
        .field("followState", &MonsterBrain::followState)
        .field("cancelAttack", &MonsterBrain::cancelAttack)
        .field("attackVoice", &MonsterBrain::attackVoice)
        .field("hurtVoice", &MonsterBrain::hurtVoice)
        .field("aimAtTarget", &MonsterBrain::aimAtTarget)
        .field("aimUpward", &MonsterBrain::aimUpward);
    r.op("Flinch", &MonsterBrain::Flinch)
        .op("CheckDistance", &MonsterBrain::CheckDistance)
        .op("FindClosestEnemy", &MonsterBrain::FindClosestEnemy);
}

StatusC* MonsterBrain::status() const {
    return status_.get(object());
}

CharacterMover* MonsterBrain::mover() const {
    return mover_.get(object());
}

void MonsterBrain::onStart() {
    object().setTag("Enemy");
    // The fallbacks come before the status block, which hands `mainModel` on to the StatusC.
    if (!attackPoint) attackPoint = &object();
    if (!mainModel) mainModel = &object();
    if (StatusC* s = status()) {
        s->useMecanim = useMecanim;
        s->mainModel = mainModel;
        // Attacks and skills are armed with these copies, not with the live values of the StatusC.
        atk = s->atk;
        matk = s->matk;
    }
    followState = AIState::Idle;
    if (!useMecanim) {
        creature::playClip(mainModel, idleAnimation);
        // stateOf adds the hurt clip when the model lacks it, so its layer is set before Flinch
        // plays it.
        if (AnimationState* hurt = creature::stateOf(mainModel, hurtAnimation)) hurt->layer = kHurtLayer;
    } else if (!animator && mainModel) {
        animator = mainModel->getComponent<Animator>();
    }
}

void MonsterBrain::startMoveAnimation() {
    creature::showWalking(true, useMecanim, animator, mainModel, movingClip());
}

void MonsterBrain::stopAnimation() {
    creature::showWalking(false, useMecanim, animator, mainModel, idleAnimation);
}

void MonsterBrain::goIdle() {
    // `followTarget` is kept, so an idle monster can take up the chase again without a new search
    // result.
    followState = AIState::Idle;
    stopAnimation();
}

void MonsterBrain::faceTarget() {
    if (Object* target = followTarget.get()) creature::faceFlat(transform(), target->transform().position());
}

glm::vec3 MonsterBrain::GetDestination() const {
    Object* target = followTarget.get();
    const glm::vec3 own = transform().position();
    // Without a target this is the monster's own position, which makes the distance 0.
    return creature::atHeight(target ? target->transform().position() : own, own.y);
}

void MonsterBrain::FindClosestEnemy() {
    // With no target about at all (most frames of a crowd) the health need not be read: the search
    // would find nobody at any radius.
    if (!search_.anyoneAbout(engine())) return;
    float radius = detectRange;
    if (StatusC* s = status(); s && static_cast<float>(s->health) < s->maxHealth)
        radius = detectRange + lostSight + kSearchMargin;
    // When nobody is found the previous target stays.
    if (Object* found = search_.findClosest(engine(), transform().position(), radius)) followTarget = found;
}

void MonsterBrain::sense() {
    FindClosestEnemy();
    if (useMecanim)
        if (Animator* a = animator.get()) a->setBool("hurt", flinch);
}

void MonsterBrain::loseTarget() {
    // An idle monster is left alone; calling goIdle each frame would keep fading the idle clip
    // over a patrol walk.
    if (followState == AIState::Moving || followState == AIState::Pausing) goIdle();
}

void MonsterBrain::onUpdate() {
    // Comes before the early return, so the search and the "hurt" flag go on while the monster is
    // held still.
    sense();
    if (flinch || freeze) return;
    if (GlobalConditionC::freezeAll) {
        goIdle();
        return;
    }
    if (Object* target = followTarget.get())
        chase(*target, engine().time().deltaTime);
    else
        loseTarget();
}

void MonsterBrain::chase(Object& target, float dt) {
    distance = creature::flatDistance(transform().position(), GetDestination());
    switch (followState) {
        case AIState::Idle: {
            StatusC* s = status();
            // Whole points of health missing: a maximum of 100.5 with health 100 counts as unhurt.
            // Without a StatusC the monster is never hurt.
            const int lost = s ? static_cast<int>(std::floor(s->maxHealth)) - s->health : 0;
            if (distance < detectRange) {
                const float height = std::abs(transform().position().y - target.transform().position().y);
                // An unhurt monster ignores a target more than 4 units above or below it; a hurt
                // one chases at any height.
                if (lost > 0 || height <= kNoticeHeight) followState = AIState::Moving;
            } else if (lost >= 1) {
                followState = AIState::Moving;
            }
            break;
        }
        case AIState::Moving:
            startMoveAnimation();
            if (distance <= approachDistance) {
                // Set before the attack starts, so the monster is already standing when the
                // routine lets go of it.
                followState = AIState::Pausing;
                startRoutine(Attack());
            } else if (distance < lostSight) {
                // The step follows the heading of the frame before; the turn below counts from the
                // next step.
                creature::moveBy(mover(), transform().forward() * (speed * dt));
                faceTarget();
            } else {
                // Healing also keeps it idle: with health still missing, the Idle case would send
                // it straight back into the chase.
                if (StatusC* s = status()) s->health = static_cast<int>(std::floor(s->maxHealth));
                goIdle();
            }
            break;
        case AIState::Pausing:
            // No attack starts from this state; CheckDistance chains them at the end of each
            // attack.
            stopAnimation();
            faceTarget();
            if (distance > approachDistance) followState = AIState::Moving;
            break;
        case AIState::Patrol:
            break;
    }
}

void MonsterBrain::aimAttackPoint() {
    Object* target = followTarget.get();
    Object* point = attackPoint.get();
    if (aimAtTarget && target && point)
        creature::aimAttackPoint(point->transform(), target->transform().position(), aimUpward);
}

bool MonsterBrain::beginAttack() {
    // A flinch between two attacks leaves this set, and it would abort the new attack after its
    // cast.
    cancelAttack = false;
    // `freeze` is also set by skills, so an attack cannot start during one. After a true result
    // the caller must reach endAttack on every path, or the monster stays frozen.
    if (flinch || freeze || attacking) return false;
    freeze = true;
    attacking = true;
    return true;
}

void MonsterBrain::playAttackClip(const AnimationClip& clip) {
    if (useMecanim) {
        if (Animator* a = animator.get(); a && !clip.empty()) a->play(clip.name);
    } else {
        creature::playClipNow(mainModel, clip);
    }
}

void MonsterBrain::strike() {
    if (!flinch) creature::playVoice(object(), attackVoice);
    if (bulletPrefab) {
        Object* point = attackPoint.get();
        creature::spawnArmedAttack(*bulletPrefab, point ? point->transform() : transform(), atk, matk,
                                   object());
    }
}

void MonsterBrain::endAttack() {
    freeze = false;
    attacking = false;
}

void MonsterBrain::CheckDistance() {
    Object* target = followTarget.get();
    if (!target || GlobalConditionC::freezeAll) {
        goIdle();
        return;
    }
    // Height counts here, unlike in chase. A target 1 unit away and 3 up is at 3.16, so with
    // `approachDistance` 3 the state becomes Moving, and the next chase frame, measuring 1,
    // attacks again.
    const float reach = glm::distance(transform().position(), target->transform().position());
    if (reach <= approachDistance) {
        faceTarget();
        startRoutine(Attack());
    } else {
        followState = AIState::Moving;
    }
    checkedDistance(reach);
}

void MonsterBrain::Flinch(glm::vec3 /*dir*/) {
    if (stability) return;
    if (StatusC* s = status(); s && !hurtVoice.empty() && s->health > 0)
        creature::playVoice(object(), hurtVoice);
    // Stops an attack or skill only during its cast; once the object is spawned the flag is not
    // read again.
    cancelAttack = true;
    // Turning comes before flinched, since a subclass may take its slide direction from the
    // heading.
    faceTarget();
    flinched();
    startRoutine(KnockBack());
    if (!useMecanim) {
        creature::playClip(mainModel, hurtAnimation);
        creature::crossFadeClip(mainModel, movingClip(), creature::kClipFade);
    }
    // A hit wakes an idle monster too; if it has no target, loseTarget returns it to idle.
    followState = AIState::Moving;
}

Routine MonsterBrain::KnockBack() {
    flinch = true;
    co_await wait(kKnockBackTime);
    flinch = false;
}

void MonsterBrain::ActivateSkill(const TemplateRef& skill, float castTime, float delay,
                                 const std::string& anim, float dist, bool atTarget) {
    startRoutine(UseSkill(skill, castTime, delay, anim, dist, atTarget));
}

// `skill` and `anim` are taken by value because the routine outlives the call, and references
// would dangle after the first wait.
Routine MonsterBrain::UseSkill(TemplateRef skill, float castTime, float delay, std::string anim, float dist,
                               bool atTarget) {
    cancelAttack = false;
    Object* target = followTarget.get();
    if (flinch || !target || castSkill) co_return;
    // A target exactly at `dist` is already out of reach, and the skill ends before any flag is
    // set.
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
        // Both flags must be cleared on this path as well, or the monster could neither move nor
        // cast again.
        freeze = false;
        castSkill = false;
        co_return;
    }
    if (skill) {
        Object* point = attackPoint.get();
        Object* copy =
            creature::spawnArmedAttack(*skill, point ? point->transform() : transform(), atk, matk, object());
        // The target is looked up afresh, as it may have changed or gone during the cast; without
        // one the copy stays at the attack point.
        if (Object* now = followTarget.get(); copy && atTarget && now)
            copy->transform().setPosition(now->transform().position());
    }
    co_await wait(delay);
    freeze = false;
    castSkill = false;
}

}  // namespace vel
