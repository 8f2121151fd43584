#pragma once
// Exact sweeps and overlaps of two upright capsules, the shape of every character mover. Movers
// meet other movers far more often than anything else (a herd is mostly capsules brushing past
// each other), and these closed forms answer in a few dozen flops what a general convex sweep
// answers by iteration.
#include <glm/vec3.hpp>

namespace vel::physics {

// A capsule standing along Y: the middle of its core segment, half that segment's length, radius.
struct UprightCapsule {
    glm::vec3 centre{0.0f};
    float half = 0.0f;
    float radius = 0.0f;
};

// Where `moving`, swept by `motion`, first touches `still`: the fraction of the motion (0..1) and
// the surface normal at the touch, pointing from `still` towards `moving`. False when it does not
// touch within the motion. Capsules that overlap at the start touch at fraction 0.
bool sweepCapsules(const UprightCapsule& moving, glm::vec3 motion, const UprightCapsule& still,
                   float& fraction, glm::vec3& normal);

// How deep `a` and `b` overlap, and the direction that pushes `a` out of `b`. False when apart.
bool capsulesOverlap(const UprightCapsule& a, const UprightCapsule& b, float& depth, glm::vec3& normal);

}  // namespace vel::physics
