/*
 * Builds white triangle meshes from simple formulas. The closed shapes and the cylinder send their
 * corners through outward, which fixes the winding using a point inside the shape, so their loops
 * needn't care about corner order; the flat plane has no inside and winds its triangles by hand.
 * Round shapes take their points from onSphere or a ring of angles, and raise too small a segment
 * count to a workable minimum.
 */
#include "platform/sdl/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

namespace vel::primitives {

namespace {

constexpr glm::vec4 kWhite{1.0f};

// Convex pieces: orient each face away from `inside`, whatever order its corners came in.
void outward(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    // The normal is compared with the direction from the inside point to the face's middle. If
    // they oppose, swapping two corners turns the face round. This holds for convex shapes only.
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    m.addTriangle(a, b, c, kWhite);
}

// Gives a point at radius 1, which callers halve. v = 0 is the top pole (0, 1, 0) and v = 0.5 the
// equator.
glm::vec3 onSphere(float u, float v) {  // u around 0..1, v pole to pole 0..1
    const float theta = u * glm::two_pi<float>(), phi = v * glm::pi<float>();
    return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

}  // namespace

MeshData box() {
    MeshData m;
    const glm::vec3 c[8] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f},
                            {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                             {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    // Each face lists its corners around the rim, so splitting along the first and third gives two
    // triangles that cover it.
    for (auto& f : faces) {
        outward(m, c[f[0]], c[f[1]], c[f[2]], glm::vec3(0));
        outward(m, c[f[0]], c[f[2]], c[f[3]], glm::vec3(0));
    }
    return m;
}

// Each cell of the grid is two triangles, except at the poles: 8 segments and 6 rings give 2 * 8 *
// 5 = 80.
MeshData sphere(int segments, int rings) {
    MeshData m;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r < rings; ++r) {
        const float v0 = static_cast<float>(r) / rings, v1 = static_cast<float>(r + 1) / rings;
        for (int s = 0; s < segments; ++s) {
            const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            const glm::vec3 a = onSphere(u0, v0) * 0.5f, b = onSphere(u1, v0) * 0.5f;
            const glm::vec3 c = onSphere(u1, v1) * 0.5f, d = onSphere(u0, v1) * 0.5f;
            // In the first ring a and b meet at the top pole, so this triangle would have no area
            // and no normal.
            if (r != 0) outward(m, a, b, c, glm::vec3(0));
            // In the last ring c and d meet at the bottom pole in the same way.
            if (r != rings - 1) outward(m, a, c, d, glm::vec3(0));
        }
    }
    return m;
}

MeshData cylinder(int sides, float topScale, bool caps) {
    MeshData m;
    sides = std::max(sides, 3);
    // For a cone the reference point moves down into the wide part, away from the tip.
    const glm::vec3 inside(0.0f, topScale > 0.0f ? 0.0f : -0.25f, 0.0f);
    auto ring = [&](int i, float y, float radius) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / sides;
        return glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    const float top = 0.5f * topScale;
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 b0 = ring(i, -0.5f, 0.5f), b1 = ring(i + 1, -0.5f, 0.5f);
        const glm::vec3 t0 = ring(i, 0.5f, top), t1 = ring(i + 1, 0.5f, top);
        outward(m, b0, b1, t1, inside);
        // A cone's t0 and t1 are both the tip, so it has neither a second side triangle nor a top
        // cap.
        if (topScale > 0.0f) {
            outward(m, b0, t1, t0, inside);
            // Caps need just a point on their far side, here below the top, to face the right way.
            if (caps) outward(m, glm::vec3(0, 0.5f, 0), t0, t1, glm::vec3(0, -1, 0));
        }
        if (caps) outward(m, glm::vec3(0, -0.5f, 0), b0, b1, glm::vec3(0, 1, 0));
    }
    return m;
}

// Starts from 20 faces, each level making four of one, so one level gives 80. Corners are pushed
// in or out last, while faces still share them by index, which keeps the surface closed.
MeshData lumpySphere(uint32_t seed, float jitter, int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                      {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                      {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& c : corners) c = glm::normalize(c);
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        // Remembers each edge's midpoint so that both neighbouring faces use the same corner. With
        // two copies, the random push would tear the edge open.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            // Ordering the pair makes edge 7-3 find the entry of edge 3-7.
            auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end()) return it->second;
            corners.push_back(glm::normalize(corners[a] + corners[b]));
            return middles[key] = static_cast<int>(corners.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& f : faces) {
            const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            // The three corner triangles leave this one in the middle.
            next.push_back({ab, bc, ca});
        }
        faces.swap(next);
    }
    // Unsigned overflow wraps by definition, so a seed gives the same sequence on every platform.
    uint32_t state = seed * 2654435761u + 12345u;
    auto random = [&] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, giving values from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // The radius is centred on 0.5: a jitter of 0.4 gives 0.4 up to 0.6.
    for (auto& c : corners) c *= 0.5f * (1.0f - jitter * 0.5f + jitter * random());
    MeshData m;
    for (auto& f : faces) outward(m, corners[f[0]], corners[f[1]], corners[f[2]], glm::vec3(0));
    return m;
}

MeshData capsule(int segments) {
    MeshData m;
    segments = std::max(segments, 4);
    const int rings = 6;  // even, so the equator splits the caps
    for (int r = 0; r < rings; ++r) {
        const float v0 = static_cast<float>(r) / rings, v1 = static_cast<float>(r + 1) / rings;
        // Moves the upper three rings up and the lower three down by half a unit, opening the gap
        // that the straight middle fills.
        const float shift = r < rings / 2 ? 0.5f : -0.5f;
        for (int s = 0; s < segments; ++s) {
            const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            const glm::vec3 off(0, shift, 0), centre = off;
            const glm::vec3 a = onSphere(u0, v0) * 0.5f + off, b = onSphere(u1, v0) * 0.5f + off;
            const glm::vec3 c = onSphere(u1, v1) * 0.5f + off, d = onSphere(u0, v1) * 0.5f + off;
            if (r != 0) outward(m, a, b, c, centre);
            if (r != rings - 1) outward(m, a, c, d, centre);
        }
    }
    for (int s = 0; s < segments; ++s) {  // the straight middle
        const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        // Uses the same angles at the equator as the caps do, so the seams meet.
        const glm::vec3 a = onSphere(u0, 0.5f) * 0.5f, b = onSphere(u1, 0.5f) * 0.5f;
        const glm::vec3 up(0, 0.5f, 0);
        outward(m, a - up, b - up, b + up, glm::vec3(0));
        outward(m, a - up, b + up, a + up, glm::vec3(0));
    }
    return m;
}

MeshData plane() {
    MeshData m;
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 2; ++x) {
            const float x0 = -5.0f + 5.0f * x, z0 = -5.0f + 5.0f * z;
            const glm::vec3 a(x0, 0, z0), b(x0 + 5, 0, z0), c(x0 + 5, 0, z0 + 5), d(x0, 0, z0 + 5);
            // The order a, d, c makes the normal point to +Y.
            m.addTriangle(a, d, c, kWhite);
            m.addTriangle(a, c, b, kWhite);
        }
    return m;
}

}  // namespace vel::primitives
