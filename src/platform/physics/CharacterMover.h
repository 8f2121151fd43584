#pragma once
// The collision-aware mover of walking creatures: an upright capsule moved only by move(), which
// slides along walls, steps over ledges up to `stepOffset` high, does not walk up slopes steeper than
// `slopeLimit` and keeps `skinWidth` between itself and the ground it stands on. It adds no gravity of
// its own. To the rest of the world it is a kinematic solid: rays and overlaps see it, it sets off
// triggers, it blocks other movers and pushes dynamic bodies. Colliders on its own object are not
// obstacles to it.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/Collider.h"

namespace vel {

// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterMover : public Collider {
    VEL_COMPONENT(CharacterMover)
  public:
    // Capsule around `center` (inherited), `height` end to end; it never turns with the object.
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.08f;
    float minMoveDistance = 0.0f;  // shorter moves are skipped

    // Moves the object by `delta` world units as far as the obstacles allow. Does nothing (and returns
    // None) while the mover is not in the world.
    CollisionFlags move(glm::vec3 delta);
    // Whether the last move ended standing on something.
    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Distance actually travelled by the last move over that frame's duration.
    glm::vec3 velocity() const { return velocity_; }

    ColliderShape shape() const override;

  private:
    friend class PhysicsWorldImpl;
    glm::vec3 slide(glm::vec3 from, glm::vec3 motion, bool walking, CollisionFlags& flags,
                    const physics::Surroundings& near);

    // The capsule as the physics world built it (scale applied), for every sweep of a move: kept
    // here, beside the move's own state, rather than read from the Bullet shape on each move.
    float builtHalf_ = 0.0f;
    float builtRadius_ = 0.0f;
    bool ignoresSomeone_ = false;  // some collision with it is ignored (PhysicsWorld::ignoreCollision)
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
    float walkableY_ = 0.0f;  // its centre's height when it last stood on walkable ground
    // Where the last move left the capsule clear of everything, and what stood around it then.
    bool clear_ = false;
    glm::vec3 clearAt_{0.0f};
    unsigned long long clearRevision_ = 0;
    std::vector<const void*> clearObstacles_;
};

}  // namespace vel
