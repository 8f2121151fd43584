#pragma once
// The richer monster brain: the same target search, idle rule, lost-sight rule, flinch and skill
// logic as AIsetC, plus combo attacks (one clip per hit), walking while far and running while
// near, a knock-back slide on flinching hits, and an optional patrol while idle.
//  - The patrol walks only while the monster is idle and nothing is frozen; detection goes on.
//  - A mode switcher sets close-range and long-range values through AiModeSet::applyTo.
#include <vector>

#include "creatures/MonsterBrain.h"

namespace vel {

template <class T>
class RecordBuilder;

class AIsetAdvanceC : public MonsterBrain {
    VEL_COMPONENT(AIsetAdvanceC)
  public:
    // The walk an idle monster takes when `enable` is set.
    struct PatrolSetting {
        bool enable = false;
        float idleDuration = 3.5f;
        float patrolSpeed = 2.0f;
        float moveDuration = 5.5f;

        static void reflect(RecordBuilder<PatrolSetting>& r);
    };

    AIsetAdvanceC();

    // The idle patrol's settings and state are read every idle frame; they share a cache line.
    PatrolSetting patrolSetting;

  private:
    int patrolState = 0;  // 0 standing, 1 walking
    float patrolWait = 0.0f;
    glm::vec3 knock{0.0f};  // the backward slide of a flinching hit, per unit of time

  public:
    AnimationClip Walk;                          // moving clip while the target is beyond detectRange
    AnimationClip Run;                           // moving clip while it is within
    std::vector<AnimationClip> attackAnimation;  // one clip per hit of the combo
    float comboDelay = 0.6f;                     // between the hits of a combo
    int c = 0;                                   // the next hit of the combo

    const AnimationClip& currentMovingAnimation() const { return movingAnimation; }
    bool isPatrolWalking() const { return patrolState == 1; }

    void onStart() override;
    void onUpdate() override;

  protected:
    Routine Attack() override;
    const AnimationClip& movingClip() const override { return movingAnimation; }
    void checkedDistance(float reach) override;
    void flinched() override;

  private:
    void patrolStep(float dt);
    void endPatrol();

    AnimationClip movingAnimation;
};

}  // namespace vel
