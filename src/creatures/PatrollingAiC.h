#pragma once
// A simpler wanderer: idles, turns to a random heading and walks straight on, and idles again;
// it runs while the player is near. Spawned in the air, it sinks one unit per frame until its
// trigger touches ground tagged "Terrain".
//  - Moved through its object's character mover; the sinking writes the position directly.
//  - At exactly DetectRange the walking values apply.
#include "creatures/WanderWalk.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"

namespace vel {

class PatrollingAiC : public Component {
    VEL_COMPONENT(PatrollingAiC)
  public:
    float speed = 4.0f;
    AnimationClip Walk;
    AnimationClip Run;
    AnimationClip idleAnimation;
    float idleDuration = 2.0f;
    float moveDuration = 3.0f;
    float DetectRange = 35.0f;
    float Dist = 0.0f;
    bool isLanded = false;
    float YY = 0.0f;  // the height written by the last sinking step

    void RandomTurning();

    int currentState() const { return walk.state; }
    const AnimationClip& currentMovingAnimation() const { return movingAnimation; }

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void Stop();

    AnimationClip movingAnimation;
    Handle<Object> mainModel;
    creature::WanderWalk walk;  // idle or walking straight on; it has no waypoints
    Handle<Object> PlayerC;
};

}  // namespace vel
