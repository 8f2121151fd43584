#pragma once
// The wander of a creature that walks on its own (NPCPatrollingC, PatrollingAiWaypointC,
// PatrollingAiC): it idles, then turns to a random heading and walks straight on, or walks to a
// waypoint, and idles again.
//  - It only keeps the walk's state and moves the body; the creature shows the clips, so each
//    step that starts or ends a walk leaves that to the caller.
//  - A waypoint counts as reached within 0.2 on the ground; a waypoint that is gone ends the walk.
//  - frame() is the whole frame of a creature with `waypoints`, `randomWaypoints`, `speed`,
//    `idleDuration` and `moveDuration`, and RandomTurning, RandomWaypoint, WaypointStep and Stop.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/CachedComponent.h"
#include "platform/Handle.h"

namespace vel {

class CharacterMover;
class Engine;
class Object;
class Transform;

namespace creature {

class WanderWalk {
  public:
    enum State : int { kIdle = 0, kStraight = 1, kToWaypoint = 2 };

    // Turns `body` to a random heading and starts a straight walk.
    void turnRandomly(Transform& body, Engine& engine);
    // Starts a walk to a random one of `waypoints`; false, and nothing changes, without any.
    bool headForRandom(const std::vector<Handle<Object>>& waypoints, Engine& engine);
    // Starts a walk to the next of `waypoints` in turn; false, and nothing changes, without any.
    bool headForNext(const std::vector<Handle<Object>>& waypoints);
    void stop();

    // The waypoint walked to, at the height of `body`; the body's own position without one.
    glm::vec3 destination(const Transform& body) const;
    // Moves `body` on at `speed` while it walks.
    void walkOn(Object& body, float speed, float dt);
    // The creature has idled `idleDuration` and may start its next walk.
    bool rested(float idleDuration) const { return state == kIdle && wait >= idleDuration; }
    // Whether the walk ends now: a straight one after `moveDuration`, one to a waypoint on arrival.
    // Turns `body` towards its waypoint on the way.
    bool walkDone(Transform& body, float moveDuration);
    void tick(float dt) { wait += dt; }

    template <class Creature>
    void frame(Creature& self, float dt);

    // What an idle frame reads (state and wait) comes first; the rest only while it walks.
    int state = kIdle;
    float wait = 0.0f;

  private:
    int step = 0;  // the next waypoint in turn
    CachedComponent<CharacterMover> mover_;

  public:
    Handle<Object> headToPoint;
};

template <class Creature>
void WanderWalk::frame(Creature& self, float dt) {
    walkOn(self.object(), self.speed, dt);
    if (rested(self.idleDuration)) {
        if (self.waypoints.size() < 2)
            self.RandomTurning();
        else if (self.randomWaypoints)
            self.RandomWaypoint();
        else
            self.WaypointStep();
    }
    if (walkDone(self.transform(), self.moveDuration)) self.Stop();
    tick(dt);
}

}  // namespace creature
}  // namespace vel
