#pragma once
// The richer monster brain: the same target search, idle rule, lost-sight rule, flinch and skill
// logic as AIsetC, plus combo attacks (one clip per hit), walking while far and running while
// near, a knock-back slide on flinching hits, and an optional patrol while idle.
//  - The patrol walks only while the monster is idle and nothing is frozen; detection goes on.
//  - A mode switcher sets close-range and long-range values through AiModeSet::applyTo.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "creatures/AIState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"
#include "platform/scene/Template.h"

namespace vel {

class Animator;
class StatusC;
template <class T>
class RecordBuilder;

class AIsetAdvanceC : public Component {
    VEL_COMPONENT(AIsetAdvanceC)
  public:
    static constexpr int kHurtLayer = 10;

    // The walk an idle monster takes when `enable` is set.
    struct PatrolSetting {
        bool enable = false;
        float idleDuration = 3.5f;
        float patrolSpeed = 2.0f;
        float moveDuration = 5.5f;

        static void reflect(RecordBuilder<PatrolSetting>& r);
    };

    Handle<Object> mainModel;
    Handle<Object> followTarget;
    float approachDistance = 3.0f;
    float detectRange = 15.0f;
    float lostSight = 30.0f;
    float speed = 4.0f;
    bool useMecanim = false;
    Handle<Animator> animator;
    AnimationClip Walk;  // moving clip while the target is beyond detectRange
    AnimationClip Run;   // moving clip while it is within
    AnimationClip idleAnimation;
    std::vector<AnimationClip> attackAnimation;  // one clip per hit of the combo
    AnimationClip hurtAnimation;
    bool flinch = false;
    bool stability = false;
    bool freeze = false;
    TemplateRef bulletPrefab;
    Handle<Object> attackPoint;
    float attackCast = 0.8f;
    float attackDelay = 0.9f;
    float comboDelay = 0.6f;  // between the hits of a combo
    int c = 0;                // the next hit of the combo
    AIState followState = AIState::Idle;
    bool cancelAttack = false;
    std::string attackVoice;
    std::string hurtVoice;
    bool aimAtTarget = true;
    float aimUpward = 0.8f;
    PatrolSetting patrolSetting;

    void Flinch(glm::vec3 dir);
    void ActivateSkill(const TemplateRef& skill, float castTime, float delay, const std::string& anim,
                       float dist, bool atTarget);
    void CheckDistance();
    void FindClosestEnemy();
    glm::vec3 GetDestination() const;

    float targetDistance() const { return distance; }
    bool isAttacking() const { return attacking; }
    const AnimationClip& currentMovingAnimation() const { return movingAnimation; }
    bool isPatrolWalking() const { return patrolState == 1; }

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
    void patrolStep(float dt);
    void endPatrol();
    StatusC* status() const;

    AnimationClip movingAnimation;
    glm::vec3 knock{0.0f};  // the backward slide of a flinching hit, per unit of time
    float distance = 0.0f;
    int atk = 0;
    int matk = 0;
    bool attacking = false;
    bool castSkill = false;
    int patrolState = 0;  // 0 standing, 1 walking
    float patrolWait = 0.0f;
};

}  // namespace vel
