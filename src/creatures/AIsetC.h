#pragma once
// The brain of a monster. Each frame it takes the nearest "Player" or "Ally" around it as its
// target and runs its states: idle until the target comes close (or it is hurt), chase, and attack
// in a timed sequence that spawns an armed attack object from its attack point. A flinching hit
// aborts a pending attack and holds it still 0.2 s; a target that gets too far away makes it give
// up, heal fully and idle.
//  - Moves through its object's character mover and turns about the vertical axis only.
//  - Statistics, damage and death are its StatusC's; its routines end when that removes it.
//  - While an attack runs (`freeze`) a frame does nothing but the target search.
#include <string>

#include "creatures/AIState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"
#include "platform/scene/Template.h"

namespace vel {

class Animator;
class StatusC;

class AIsetC : public Component {
    VEL_COMPONENT(AIsetC)
  public:
    static constexpr int kHurtLayer = 10;  // the hurt clip plays over everything else

    Handle<Object> mainModel;     // plays the clips; own object when empty
    Handle<Object> followTarget;  // current target
    float approachDistance = 2.0f;
    float detectRange = 15.0f;
    float lostSight = 100.0f;
    float speed = 4.0f;
    bool useMecanim = false;  // animate through the model's Animator ("run", "hurt")
    Handle<Animator> animator;
    AnimationClip movingAnimation;
    AnimationClip idleAnimation;
    AnimationClip attackAnimation;
    AnimationClip hurtAnimation;
    bool flinch = false;         // set for 0.2 s after a flinching hit
    bool stability = false;      // ignores flinching hits
    bool freeze = false;         // set while it attacks
    TemplateRef bulletPrefab;    // the attack object; carries a BulletStatusC
    Handle<Object> attackPoint;  // own object when empty
    float attackCast = 0.3f;
    float attackDelay = 0.5f;
    AIState followState = AIState::Idle;
    bool cancelAttack = false;
    std::string attackVoice;
    std::string hurtVoice;
    bool aimAtTarget = true;
    float aimUpward = 0.8f;

    // Receiver of the "Flinch" a damage carrier sends to what it hits; `dir` is not used.
    void Flinch(glm::vec3 dir);
    void ActivateSkill(const TemplateRef& skill, float castTime, float delay, const std::string& anim,
                       float dist, bool atTarget);
    void CheckDistance();
    void FindClosestEnemy();
    glm::vec3 GetDestination() const;

    float targetDistance() const { return distance; }
    bool isAttacking() const { return attacking; }
    bool isCastingSkill() const { return castSkill; }

    void onStart() override;
    void onUpdate() override;

  private:
    Routine Attack();
    Routine KnockBack();
    Routine UseSkill(TemplateRef skill, float castTime, float delay, std::string anim, float dist,
                     bool atTarget);
    void startMoveAnimation();
    void stopAnimation();
    void goIdle();
    void faceTarget();
    void aimAttackPoint();
    Object* spawnAttack(const Template& prefab);
    void playVoice(const std::string& clip);
    StatusC* status() const;

    float distance = 0.0f;
    int atk = 0;
    int matk = 0;
    bool attacking = false;
    bool castSkill = false;
};

}  // namespace vel
