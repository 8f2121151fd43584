/*
 * Extracts six inward-facing planes from a matrix and tests spheres and boxes against them. A
 * shape is rejected once it lies wholly behind one plane, so some shapes near the corners pass
 * although they are outside.
 */
#include "platform/sdl/ViewVolume.h"

#include <glm/geometric.hpp>

namespace vel {

ViewVolume ViewVolume::of(const glm::mat4& m) {
    ViewVolume v;
    // glm indexes columns first, so a row is gathered across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        v.planes[axis * 2] = w + row(axis);
        v.planes[axis * 2 + 1] = w - row(axis);
    }
    for (glm::vec4& p : v.planes) {
        // Unit normals make the plane test a true distance, comparable with a radius: at distance
        // -3, radius 5 touches and radius 2 does not.
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return v;
}

bool ViewVolume::touches(glm::vec3 c, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool ViewVolume::touchesBox(glm::vec3 lo, glm::vec3 hi) const {
    for (const glm::vec4& p : planes) {
        // The corner furthest along the plane's normal.
        const glm::vec3 far(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace vel
