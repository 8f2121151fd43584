#pragma once
// A wandering creature, typically prey: idles, then walks to a waypoint or turns to a random
// heading and walks straight on, and idles again. While the player is within DetectRange it runs
// and no longer pauses between moves.
//  - Moved only through its object's character mover (no forces, no gravity).
//  - Marks its own object as a target ("Enemy"); hits and death belong to its StatusC.
//  - Empty waypoint slots are left out when it starts, so a half-filled list still walks.
#include <glm/vec3.hpp>
#include <vector>

#include "creatures/WanderWalk.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"

namespace vel {

class Animator;

class NPCPatrollingC : public Component {
    VEL_COMPONENT(NPCPatrollingC)
  public:
    // What an idle frame of a wandering creature reads comes first and fills the rest of the
    // component's second cache line: the player, these settings and the start of the walk.
  private:
    friend class creature::WanderWalk;
    Handle<Object> PlayerC;

  public:
    bool freeze = false;
    bool randomWaypoints = false;
    bool useMecanim = false;  // animate through the model's Animator ("run")
    float idleDuration = 2.0f;
    float moveDuration = 3.0f;  // length of a straight walk
    float speed = 4.0f;

  private:
    creature::WanderWalk walk;

  public:
    std::vector<Handle<Object>> waypoints;  // fewer than 2: wander by random turning
    AnimationClip movingAnimation;          // faded to when a move starts
    AnimationClip idleAnimation;            // faded to when the creature stops
    Handle<Object> mainModel;               // plays the clips; own object when empty
    AnimationClip Walk;                     // moving clip while the player is out of range
    AnimationClip Run;                      // moving clip while the player is in range
    float DetectRange = 35.0f;
    // How fast it runs while the player is near and walks otherwise (units per second): how hard
    // a kind of prey is to catch is set per kind in its template.
    float fleeSpeed = 3.0f;
    float wanderSpeed = 2.0f;
    float Dist = 0.0f;  // the player's distance, refreshed each frame

    void RandomTurning();
    void RandomWaypoint();
    void WaypointStep();
    glm::vec3 GetDestination() const;
    // Sets the moving clip, idle and move durations and speed in one call.
    void PlayerRangeFunct(const AnimationClip& anim, float idle1, float move1, float speed1);

    int currentState() const { return walk.state; }
    float elapsed() const { return walk.wait; }
    Object* heading() const { return walk.headToPoint.get(); }
    Object* player() const { return PlayerC.get(); }

    void onStart() override;
    void onUpdate() override;

  private:
    void startMoveAnimation();
    void stopAnimation();
    void Stop();

    Handle<Animator> animator;
};

}  // namespace vel
