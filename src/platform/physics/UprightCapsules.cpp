#include "platform/physics/UprightCapsules.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace vel::physics {

namespace {

// From the nearest point of b's core to the nearest point of a's: the cores are parallel, so
// they are nearest across the height they share, or else end to end.
glm::vec3 between(const UprightCapsule& a, const UprightCapsule& b) {
    const float aLow = a.centre.y - a.half, aHigh = a.centre.y + a.half;
    const float bLow = b.centre.y - b.half, bHigh = b.centre.y + b.half;
    float dy = 0.0f;
    if (aLow > bHigh)
        dy = aLow - bHigh;
    else if (bLow > aHigh)
        dy = aHigh - bLow;
    return {a.centre.x - b.centre.x, dy, a.centre.z - b.centre.z};
}

glm::vec3 outward(glm::vec3 d, float length) {
    if (length > 1e-6f) return d / length;
    // Cores on one line: out along it, or sideways when they share height.
    if (std::abs(d.y) > 0.0f) return {0.0f, d.y > 0.0f ? 1.0f : -1.0f, 0.0f};
    return {1.0f, 0.0f, 0.0f};
}

// The first root in [0, 1] of |f + t m|^2 = r^2 for a start f outside the sphere.
bool enters(glm::vec3 f, glm::vec3 m, float r, float& t) {
    const float a = glm::dot(m, m);
    if (a <= 1e-12f) return false;
    const float b = glm::dot(f, m);
    const float c = glm::dot(f, f) - r * r;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0.0f && t <= 1.0f;
}

}  // namespace

bool capsulesOverlap(const UprightCapsule& a, const UprightCapsule& b, float& depth, glm::vec3& normal) {
    const glm::vec3 d = between(a, b);
    const float length = glm::length(d);
    const float reach = a.radius + b.radius;
    if (length >= reach) return false;
    depth = reach - length;
    normal = outward(d, length);
    return true;
}

bool sweepCapsules(const UprightCapsule& moving, glm::vec3 motion, const UprightCapsule& still,
                   float& fraction, glm::vec3& normal) {
    float depth = 0.0f;
    if (capsulesOverlap(moving, still, depth, normal)) {
        fraction = 0.0f;
        return true;
    }
    // The moving capsule's middle against still's core grown by moving's: a capsule of both
    // radii around a core as long as both cores.
    const float reach = moving.radius + still.radius;
    const float half = moving.half + still.half;
    const glm::vec3 start = moving.centre - still.centre;
    bool hit = false;
    float best = 2.0f;
    // The round side.
    float t = 0.0f;
    const glm::vec3 flatStart(start.x, 0.0f, start.z), flatMotion(motion.x, 0.0f, motion.z);
    if (enters(flatStart, flatMotion, reach, t) && std::abs(start.y + motion.y * t) <= half) {
        best = t;
        normal = (flatStart + flatMotion * t) / reach;
        hit = true;
    }
    // The two rounded ends, each only beyond its end of the core.
    for (float end : {half, -half}) {
        const glm::vec3 f = start - glm::vec3(0.0f, end, 0.0f);
        if (!enters(f, motion, reach, t) || t >= best) continue;
        const glm::vec3 at = f + motion * t;
        if (end > 0.0f ? at.y < 0.0f : at.y > 0.0f) continue;
        best = t;
        normal = at / reach;
        hit = true;
    }
    if (hit) fraction = best;
    return hit;
}

}  // namespace vel::physics
