#pragma once
// Lets an AIsetC monster wander while it is idle: the idle / straight-walk / waypoint walk of the
// wandering animals, without their player-range rule. It takes its clips, model and animator from
// the AIsetC on the same object.
//  - Only while the AI's followState is Idle and nothing is frozen; otherwise the AI moves it.
//  - With two or more waypoints it detaches them from the monster at start so they stay put;
//    the ones it detached go when the monster goes, so respawned monsters leave nothing behind.
//  - Empty waypoint slots are left out.
#include <glm/vec3.hpp>
#include <vector>

#include "creatures/WanderWalk.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class AIsetC;

class PatrollingAiWaypointC : public Component {
    VEL_COMPONENT(PatrollingAiWaypointC)
    // What an idle frame reads comes first and fills the rest of the component's second cache
    // line: the AI, these settings and the start of the walk.
  private:
    Handle<AIsetC> ai;

  public:
    float idleDuration = 2.0f;
    float moveDuration = 3.0f;
    float speed = 4.0f;
    bool randomWaypoints = true;

  private:
    friend class creature::WanderWalk;
    creature::WanderWalk walk;

  public:
    std::vector<Handle<Object>> waypoints = std::vector<Handle<Object>>(3);

    void RandomTurning();
    void RandomWaypoint();
    void WaypointStep();
    glm::vec3 GetDestination() const;

    int currentState() const { return walk.state; }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    void startMoveAnimation();
    void stopAnimation();
    void Stop();

    std::vector<Handle<Object>> detached;  // waypoints that were the monster's own children
};

}  // namespace vel
