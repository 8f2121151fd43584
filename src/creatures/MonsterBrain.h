#pragma once
// What every monster brain (AIsetC, AIsetAdvanceC) shares: the target search, the idle, chase and
// lost-sight rules, the flinch and knock-back, skills, and the steps of an attack. Each brain adds
// its own attack sequence and its moving clip.
//  - A hurt monster searches further: detectRange + lostSight + 3.
//  - An unhurt monster ignores a target more than 4 above or below it.
//  - While an attack or skill runs (`freeze`) or a flinch holds it, a frame only searches.
#include <glm/vec3.hpp>
#include <string>

#include "creatures/AIState.h"
#include "creatures/MonsterSenses.h"
#include "platform/CachedComponent.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"
#include "platform/scene/Template.h"

namespace vel {

class Animator;
class CharacterMover;
class StatusC;

class MonsterBrain : public Component {
    VEL_COMPONENT(MonsterBrain)
  public:
    static constexpr int kHurtLayer = 10;  // the hurt clip plays over everything else

    // What a frame of a monster with nobody about reads comes first, in the cache line after the
    // component's own: a crowd's monsters are walked every frame.
    Handle<Object> followTarget;  // current target
    AIState followState = AIState::Idle;
    bool useMecanim = false;  // animate through the model's Animator ("run", "hurt")
    bool flinch = false;      // set for 0.2 s after a flinching hit
    bool freeze = false;      // set while it attacks
    bool stability = false;   // ignores flinching hits

  private:
    creature::TargetSearch search_;

  public:
    float approachDistance = 2.0f;
    float detectRange = 15.0f;
    float lostSight = 100.0f;
    float speed = 4.0f;
    Handle<Object> mainModel;  // plays the clips; own object when empty
    Handle<Animator> animator;
    AnimationClip idleAnimation;
    AnimationClip hurtAnimation;
    TemplateRef bulletPrefab;    // the attack object; carries a BulletStatusC
    Handle<Object> attackPoint;  // own object when empty
    float attackCast = 0.3f;
    float attackDelay = 0.5f;
    bool cancelAttack = false;
    std::string attackVoice;
    std::string hurtVoice;
    bool aimAtTarget = true;
    float aimUpward = 0.8f;

    // Receiver of the "Flinch" a damage carrier sends to what it hits; `dir` is not used.
    void Flinch(glm::vec3 dir);
    void ActivateSkill(const TemplateRef& skill, float castTime, float delay, const std::string& anim,
                       float dist, bool atTarget);
    // After an attack: strike again when the target is within reach, else chase it.
    void CheckDistance();
    void FindClosestEnemy();
    glm::vec3 GetDestination() const;

    float targetDistance() const { return distance; }
    bool isAttacking() const { return attacking; }
    bool isCastingSkill() const { return castSkill; }

    void onStart() override;
    void onUpdate() override;

  protected:
    // The brain's own attack sequence, started when the target is within approachDistance.
    virtual Routine Attack() = 0;
    // The clip faded to while the monster moves.
    virtual const AnimationClip& movingClip() const = 0;
    // Hooks for the richer brain; `reach` is the full distance to the target CheckDistance saw.
    virtual void checkedDistance(float /*reach*/) {}
    virtual void flinched() {}

    // One frame's search, and the "hurt" flag of the Animator.
    void sense();
    // The chase and attack rules for one frame towards `target`.
    void chase(Object& target, float dt);
    // No target: a chasing monster stops and idles.
    void loseTarget();
    void goIdle();
    void startMoveAnimation();
    void stopAnimation();
    // The monster's own body and health, looked up again only when its components change.
    CharacterMover* mover() const;

    // The steps of an attack. beginAttack() is false, and nothing starts, while one already runs
    // or the monster is held; strike() calls out and spawns the armed attack object.
    bool beginAttack();
    void playAttackClip(const AnimationClip& clip);
    void aimAttackPoint();
    void strike();
    void endAttack();

  private:
    Routine KnockBack();
    Routine UseSkill(TemplateRef skill, float castTime, float delay, std::string anim, float dist,
                     bool atTarget);
    void faceTarget();
    StatusC* status() const;

    float distance = 0.0f;
    int atk = 0;
    int matk = 0;
    bool attacking = false;
    bool castSkill = false;
    CachedComponent<StatusC> status_;
    CachedComponent<CharacterMover> mover_;
};

}  // namespace vel
