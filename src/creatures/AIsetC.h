#pragma once
// The brain of a monster. Each frame it takes the nearest "Player" or "Ally" around it as its
// target and runs its states: idle until the target comes close (or it is hurt), chase, and attack
// in a timed sequence that spawns an armed attack object from its attack point. A flinching hit
// aborts a pending attack and holds it still 0.2 s; a target that gets too far away makes it give
// up, heal fully and idle.
//  - Moves through its object's character mover and turns about the vertical axis only.
//  - Statistics, damage and death are its StatusC's; its routines end when that removes it.
//  - While an attack runs (`freeze`) a frame does nothing but the target search.
#include "creatures/MonsterBrain.h"

namespace vel {

class AIsetC : public MonsterBrain {
    VEL_COMPONENT(AIsetC)
  public:
    AnimationClip movingAnimation;
    AnimationClip attackAnimation;

  protected:
    Routine Attack() override;
    const AnimationClip& movingClip() const override { return movingAnimation; }
};

}  // namespace vel
