// The mover's sweep-and-slide. One move is three passes of the capsule:
//   up     lift by stepOffset (when walking) plus any upward part of the move,
//   side   the horizontal part, sliding along whatever it meets,
//   down   lower by what the up pass lifted for the step plus any downward part of the move.
// A ledge lower than the lift is thus walked onto; a higher one stops the side pass like a wall.
// Between the capsule and what it stops at, a gap of skinWidth is kept.
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vel {

VEL_REFLECT(CharacterMover) {
    r.base<Collider>();
    r.field("radius", &CharacterMover::radius);
    r.field("height", &CharacterMover::height);
    r.field("stepOffset", &CharacterMover::stepOffset);
    r.field("slopeLimit", &CharacterMover::slopeLimit);
    r.field("skinWidth", &CharacterMover::skinWidth);
    r.field("minMoveDistance", &CharacterMover::minMoveDistance);
}

namespace {
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
}  // namespace

ColliderShape CharacterMover::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
}

// Where a sweep along `dir` that hit at `distance` may go while staying `skin` off the surface.
static float travelBefore(float distance, glm::vec3 dir, glm::vec3 normal, float skin) {
    float facing = std::max(-glm::dot(dir, normal), 0.1f);
    return std::max(distance - skin / facing, 0.0f);
}

glm::vec3 CharacterMover::slide(glm::vec3 from, glm::vec3 motion, bool walking, CollisionFlags& flags,
                                const physics::Surroundings& near) {
    PhysicsWorldImpl& world = *worldImpl();
    float groundDot = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    float skin = std::max(skinWidth, 1e-3f);
    glm::vec3 pos = from;
    glm::vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float length = glm::length(remaining);
        if (length < kTiny) break;
        glm::vec3 dir = remaining / length;
        PhysicsWorldImpl::Sweep hit = world.sweepMover(*this, pos, remaining, near);
        if (!hit.hit) {
            pos += remaining;
            break;
        }
        glm::vec3 n = hit.normal;
        float travel = travelBefore(hit.fraction * length, dir, n, skin);
        pos += dir * travel;
        if (n.y > groundDot)
            flags = flags | CollisionFlags::Below;
        else if (n.y < -groundDot)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
        // Walking treats anything steeper than the slope limit as an upright wall, so it is never climbed.
        if (walking && n.y <= groundDot) {
            glm::vec3 flat(n.x, 0.0f, n.z);
            float flatLength = glm::length(flat);
            if (flatLength < kTiny) break;
            n = flat / flatLength;
        }
        remaining = dir * (length - travel);
        remaining -= n * glm::dot(remaining, n);
        // Never turn back against the wanted direction (corners would make it shake).
        if (glm::dot(remaining, motion) <= 0.0f) break;
    }
    return pos;
}

CollisionFlags CharacterMover::move(glm::vec3 delta) {
    if (!inWorld()) return CollisionFlags::None;
    if (glm::length(delta) < minMoveDistance) return flags_;
    PhysicsWorldImpl& world = *worldImpl();
    Transform& t = transform();
    glm::vec3 offset = center * t.lossyScale();
    glm::vec3 start = t.position() + offset;
    float skin = std::max(skinWidth, 1e-3f);

    physics::Surroundings& near = world.moveScratch();
    world.gatherSurroundings(*this, start, delta, near);
    // Stood clear where the last move left it, among the same still obstacles: nothing to push out of.
    const bool stillClear =
        clear_ && start == clearAt_ && world.staticRevision() == clearRevision_ &&
        near.obstacles.size() == clearObstacles_.size() &&
        std::equal(near.obstacles.begin(), near.obstacles.end(), clearObstacles_.begin()) &&
        world.obstaclesStayPut(near);
    const glm::vec3 push = stillClear ? glm::vec3(0.0f) : world.moverPushOut(*this, start, near);
    glm::vec3 horizontal(delta.x, 0.0f, delta.z);
    bool walking = glm::length(horizontal) > kTiny;
    float rise = std::max(delta.y, 0.0f);
    const float groundDot = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    // Put somewhere else since its last move: its height there counts as stood on.
    if (start != clearAt_) walkableY_ = start.y;
    // The three passes, lifted by `stepLift` for a step.
    struct Passes {
        glm::vec3 pos;
        CollisionFlags flags = CollisionFlags::None;
        // The down pass landed on ground no steeper than the slope limit, on the terrain or on
        // another mover. The levels' paths climb steep terrain a step at a time, and their fights
        // are balanced with creatures stepping onto each other, so both stay as they were.
        bool onWalkable = false;
        bool climbedSteep = false;  // a step put it higher than a step above the ground it last stood on,
                                    // on a steep face
    };
    auto passes = [&](float stepLift) {
        Passes r;
        r.pos = start + push;
        const float lift = rise + stepLift;
        float lifted = 0.0f;
        if (lift > kTiny) {
            glm::vec3 up(0.0f, lift, 0.0f);
            PhysicsWorldImpl::Sweep hit = world.sweepMover(*this, r.pos, up, near);
            lifted = hit.hit ? travelBefore(hit.fraction * lift, {0, 1, 0}, hit.normal, skin) : lift;
            if (hit.hit && lifted < rise) r.flags = r.flags | CollisionFlags::Above;
            r.pos.y += lifted;
        }
        float stepped = std::max(lifted - rise, 0.0f);

        if (walking) r.pos = slide(r.pos, horizontal, true, r.flags, near);

        float drop = stepped + std::max(-delta.y, 0.0f);
        if (drop > kTiny) {
            glm::vec3 down(0.0f, -drop, 0.0f);
            PhysicsWorldImpl::Sweep hit = world.sweepMover(*this, r.pos, down, near);
            if (hit.hit) {
                r.pos.y -= travelBefore(hit.fraction * drop, {0, -1, 0}, hit.normal, skin);
                if (hit.normal.y > 0.0f)
                    r.flags = r.flags | CollisionFlags::Below;
                else
                    r.flags = r.flags | CollisionFlags::Sides;
                r.onWalkable = hit.normal.y > groundDot || hit.ground || hit.mover;
                r.climbedSteep = stepped > kTiny && !r.onWalkable &&
                                 r.pos.y > walkableY_ + std::max(stepOffset, 0.0f) + skin;
            } else {
                r.pos.y -= drop;
            }
        }
        return r;
    };
    Passes moved = passes(walking ? std::max(stepOffset, 0.0f) : 0.0f);
    // A step goes over a ledge onto its top, rolling over the edge on the capsule's round foot.
    // Step after step up a steep face (a ball, a boulder) is no step: the face stops the walk like
    // a wall, as it does without one.
    if (moved.climbedSteep) moved = passes(0.0f);
    if (moved.onWalkable) walkableY_ = moved.pos.y;
    const glm::vec3 pos = moved.pos;
    const CollisionFlags flags = moved.flags;

    float dt = engine().time().deltaTime;
    velocity_ = dt > 0.0f ? (pos - start) / dt : glm::vec3(0.0f);
    flags_ = flags;
    t.setPosition(pos - offset);
    world.placeMover(*this);
    // The sweeps keep their distance, so a move that started clear ends clear.
    clear_ = push == glm::vec3(0.0f);
    clearAt_ = t.position() + offset;
    clearRevision_ = world.staticRevision();
    clearObstacles_.assign(near.obstacles.begin(), near.obstacles.end());
    return flags;
}

}  // namespace vel
