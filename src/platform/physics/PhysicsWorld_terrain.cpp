// Movers against height fields. Bullet casts a convex shape at each ground triangle by conservative
// advancement, which made terrain sweeps the bulk of a mover's cost. An upright capsule can only meet
// an upward-facing surface with its lower cap, so against terrain the mover sweeps that cap's sphere,
// exactly and in closed form, triangle by triangle. The triangles are read straight from the height
// grid the physics holds, only the cells under each sweep, split as Bullet splits them.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TerrainCollider.h"

namespace vel {

using physics::Proxy;

namespace {

constexpr float kEpsilon = 1e-7f;

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
glm::vec3 closestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// First t in [0, 1] at which a sphere at p + t * d, radius r, touches the point v.
bool sweepToPoint(glm::vec3 p, glm::vec3 d, float r, glm::vec3 v, float& t) {
    glm::vec3 m = p - v;
    float a = glm::dot(d, d), b = 2.0f * glm::dot(d, m), c = glm::dot(m, m) - r * r;
    float disc = b * b - 4.0f * a * c;
    if (a < kEpsilon || disc < 0.0f) return false;
    float hit = (-b - std::sqrt(disc)) / (2.0f * a);
    if (hit < 0.0f || hit > 1.0f) return false;
    t = hit;
    return true;
}

// The same for the segment e0-e1 (the sphere touches the segment's inside, not its ends).
bool sweepToEdge(glm::vec3 p, glm::vec3 d, float r, glm::vec3 e0, glm::vec3 e1, float& t) {
    glm::vec3 e = e1 - e0, m = p - e0;
    float ee = glm::dot(e, e), ed = glm::dot(e, d), em = glm::dot(e, m);
    float a = ee * glm::dot(d, d) - ed * ed;
    float b = 2.0f * (ee * glm::dot(d, m) - ed * em);
    float c = ee * (glm::dot(m, m) - r * r) - em * em;
    float disc = b * b - 4.0f * a * c;
    if (std::abs(a) < kEpsilon || disc < 0.0f) return false;
    float hit = (-b - std::sqrt(disc)) / (2.0f * a);
    if (hit < 0.0f || hit > 1.0f) return false;
    float s = (em + hit * ed) / ee;
    if (s < 0.0f || s > 1.0f) return false;
    t = hit;
    return true;
}

// Visits the ground triangles under world bounds [lo, hi] in world coordinates.
template <class Visit>
struct TriangleVisitor : btTriangleCallback {
    TriangleVisitor(glm::vec3 origin, float lowY, float highY, Visit& visit)
        : origin(origin), lowY(lowY), highY(highY), visit(visit) {}
    void processTriangle(btVector3* t, int, int) override {
        glm::vec3 a = physics::toGlm(t[0]) + origin, b = physics::toGlm(t[1]) + origin,
                  c = physics::toGlm(t[2]) + origin;
        if (std::max({a.y, b.y, c.y}) < lowY || std::min({a.y, b.y, c.y}) > highY) return;
        visit(a, b, c);
    }
    glm::vec3 origin;
    float lowY, highY;
    Visit& visit;
};

template <class Visit>
void forTriangles(const Proxy& terrain, glm::vec3 lo, glm::vec3 hi, Visit visit) {
    const btCollisionObject* co = terrain.object.get();
    const btBroadphaseProxy* bp = co->getBroadphaseHandle();
    if (!bp || !TestAabbAgainstAabb2(physics::toBt(lo), physics::toBt(hi), bp->m_aabbMin, bp->m_aabbMax))
        return;
    glm::vec3 origin = physics::toGlm(co->getWorldTransform().getOrigin());  // never turned
    TriangleVisitor<Visit> visitor(origin, lo.y, hi.y, visit);
    static_cast<const btConcaveShape*>(terrain.shape.get())
        ->processAllTriangles(&visitor, physics::toBt(lo - origin), physics::toBt(hi - origin));
}

physics::HeightGrid heightGridOf(const Proxy& terrain) {
    physics::HeightGrid g;
    const int res = static_cast<int>(std::lround(std::sqrt(static_cast<double>(terrain.heights.size()))));
    if (res < 2 || static_cast<size_t>(res) * res != terrain.heights.size()) return g;
    g.res = res;
    g.heights = terrain.heights.data();
    g.step = physics::toGlm(terrain.shape->getLocalScaling());
    // The shape is centred on the heights' middle; the offset put that back at the base.
    g.base = physics::toGlm(terrain.object->getWorldTransform().getOrigin()) - terrain.offset;
    return g;
}

glm::vec3 pointOf(const physics::HeightGrid& g, int x, int z) {
    return g.base + glm::vec3(static_cast<float>(x), g.heights[static_cast<size_t>(z) * g.res + x],
                              static_cast<float>(z)) *
                        g.step;
}

// The cells under [lo, hi] across X and Z, within the patch; false when there are none.
bool cellsUnder(glm::vec3 lo, glm::vec3 hi, const physics::GroundPatch& within, physics::GroundPatch& out) {
    const physics::HeightGrid& g = within.grid;
    auto range = [&](float a, float b, float origin, float size, int from, int to, int& first, int& end) {
        float fa = (a - origin) / size, fb = (b - origin) / size;
        if (fa > fb) std::swap(fa, fb);
        first = std::max(from, static_cast<int>(std::floor(fa)));
        end = std::min(to, static_cast<int>(std::floor(fb)) + 1);
        return first < end;
    };
    if (g.res == 0 || g.step.x == 0.0f || g.step.z == 0.0f) return false;
    out.terrain = within.terrain;
    out.grid = g;
    return range(lo.x, hi.x, g.base.x, g.step.x, within.x0, within.x1, out.x0, out.x1) &&
           range(lo.z, hi.z, g.base.z, g.step.z, within.z0, within.z1, out.z0, out.z1);
}

// Visits the ground triangles of the gathered patches under [lo, hi].
template <class Visit>
void forGround(const physics::Surroundings& near, glm::vec3 lo, glm::vec3 hi, Visit visit) {
    for (const physics::GroundPatch& patch : near.ground) {
        physics::GroundPatch c;
        if (!cellsUnder(lo, hi, patch, c)) continue;
        const physics::HeightGrid& grid = c.grid;
        for (int z = c.z0; z < c.z1; ++z)
            for (int x = c.x0; x < c.x1; ++x) {
                const glm::vec3 p00 = pointOf(grid, x, z), p10 = pointOf(grid, x + 1, z);
                const glm::vec3 p01 = pointOf(grid, x, z + 1), p11 = pointOf(grid, x + 1, z + 1);
                const glm::vec3 faces[2][3] = {{p00, p10, p01}, {p10, p11, p01}};
                for (const auto& f : faces) {
                    if (std::max({f[0].y, f[1].y, f[2].y}) < lo.y ||
                        std::min({f[0].y, f[1].y, f[2].y}) > hi.y)
                        continue;
                    visit(f[0], f[1], f[2]);
                }
            }
    }
}

// The mover's lower cap: centre (relative to the capsule's centre) and radius.
void lowerCap(float half, float capsuleRadius, glm::vec3& offset, float& radius) {
    radius = capsuleRadius;
    offset = glm::vec3(0.0f, -half, 0.0f);
}

}  // namespace

void PhysicsWorldImpl::gatherGround(const CharacterMover& mover, glm::vec3 lo, glm::vec3 hi,
                                    Surroundings& near) const {
    for (const Proxy* terrain : terrains_) {
        if (!moverMeets(mover, *terrain)) continue;
        const btBroadphaseProxy* bp = terrain->object->getBroadphaseHandle();
        if (!bp || !TestAabbAgainstAabb2(physics::toBt(lo), physics::toBt(hi), bp->m_aabbMin, bp->m_aabbMax))
            continue;
        const physics::HeightGrid grid = heightGridOf(*terrain);
        physics::GroundPatch whole{terrain, grid, 0, grid.res - 1, 0, grid.res - 1}, patch;
        if (cellsUnder(lo, hi, whole, patch)) near.ground.push_back(patch);
    }
}

void PhysicsWorldImpl::sweepGround(const CharacterMover& mover, glm::vec3 from, glm::vec3 motion,
                                   const Surroundings& near, Sweep& best) const {
    if (near.ground.empty()) return;
    glm::vec3 offset;
    float r;
    lowerCap(mover.builtHalf_, mover.builtRadius_, offset, r);
    glm::vec3 p = from + offset;
    glm::vec3 lo = glm::min(p, p + motion) - glm::vec3(r), hi = glm::max(p, p + motion) + glm::vec3(r);
    forGround(near, lo, hi, [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 tlo = glm::min(a, glm::min(b, c)), thi = glm::max(a, glm::max(b, c));
        if (glm::any(glm::lessThan(thi, lo)) || glm::any(glm::greaterThan(tlo, hi))) return;
        glm::vec3 n = glm::cross(b - a, c - a);
        float nl = glm::length(n);
        if (nl < kEpsilon) return;
        n /= nl;
        float side = glm::dot(p - a, n);
        if (side < 0.0f) {
            n = -n;
            side = -side;
        }
        glm::vec3 q0 = closestOnTriangle(p, a, b, c);
        float d0 = glm::length(p - q0);
        if (d0 < r) {
            // Already touching: only a move into the triangle is stopped.
            glm::vec3 normal = d0 > kEpsilon ? (p - q0) / d0 : n;
            if (glm::dot(motion, normal) < 0.0f && best.fraction > 0.0f)
                best = Sweep{true, 0.0f, normal, true};
            return;
        }
        float t = 2.0f, candidate;
        float approach = glm::dot(motion, n);
        if (approach < 0.0f) {
            float tf = (r - side) / approach;
            glm::vec3 touch = p + motion * tf - n * r;
            if (tf >= 0.0f && tf <= 1.0f && glm::length(closestOnTriangle(touch, a, b, c) - touch) < 1e-4f)
                t = tf;
        }
        if (t > 1.0f) {
            // The first touch is on an edge or a corner.
            if (sweepToEdge(p, motion, r, a, b, candidate)) t = std::min(t, candidate);
            if (sweepToEdge(p, motion, r, b, c, candidate)) t = std::min(t, candidate);
            if (sweepToEdge(p, motion, r, c, a, candidate)) t = std::min(t, candidate);
            if (sweepToPoint(p, motion, r, a, candidate)) t = std::min(t, candidate);
            if (sweepToPoint(p, motion, r, b, candidate)) t = std::min(t, candidate);
            if (sweepToPoint(p, motion, r, c, candidate)) t = std::min(t, candidate);
        }
        if (t > 1.0f || t >= best.fraction) return;
        glm::vec3 centre = p + motion * t;
        glm::vec3 away = centre - closestOnTriangle(centre, a, b, c);
        float len = glm::length(away);
        glm::vec3 normal = len > kEpsilon ? away / len : n;
        if (glm::dot(motion, normal) >= 0.0f) return;  // leaving the surface
        best = Sweep{true, t, normal, true};
    });
}

float PhysicsWorldImpl::groundPenetration(const CharacterMover& mover, glm::vec3 at, const Surroundings& near,
                                          glm::vec3& push) const {
    glm::vec3 offset;
    float r;
    lowerCap(mover.builtHalf_, mover.builtRadius_, offset, r);
    glm::vec3 p = at + offset;
    float deepest = 0.0f;
    // Only triangles within the cap's reach can hold it.
    forGround(near, p - glm::vec3(r), p + glm::vec3(r), [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 away = p - closestOnTriangle(p, a, b, c);
        float len = glm::length(away);
        float depth = r - len;
        if (depth <= deepest) return;
        glm::vec3 n = glm::cross(b - a, c - a);
        if (n.y < 0.0f) n = -n;
        deepest = depth;
        push = (len > kEpsilon ? away / len : glm::normalize(n)) * depth;
    });
    return deepest;
}

bool PhysicsWorldImpl::terrainNear(const Proxy& terrain, const btCollisionObject& other) const {
    const btBroadphaseProxy* bp = other.getBroadphaseHandle();
    if (!bp) return true;
    bool near = false;
    forTriangles(terrain, physics::toGlm(bp->m_aabbMin), physics::toGlm(bp->m_aabbMax),
                 [&](glm::vec3, glm::vec3, glm::vec3) { near = true; });
    return near;
}

bool PhysicsWorldImpl::terrainTouchesSphere(const Proxy& terrain, glm::vec3 center, float radius) const {
    // The ground right under (or over) the centre settles most cases at once.
    auto& field = *static_cast<const TerrainCollider*>(terrain.collider);
    glm::vec3 corner = terrain.pose.position + field.center * terrain.pose.scale;
    glm::vec3 extent = field.size * terrain.pose.scale;
    if (center.x >= corner.x && center.x <= corner.x + extent.x && center.z >= corner.z &&
        center.z <= corner.z + extent.z && std::abs(center.y - field.heightAt(center.x, center.z)) <= radius)
        return true;
    bool touches = false;
    forTriangles(terrain, center - glm::vec3(radius), center + glm::vec3(radius),
                 [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
                     if (!touches)
                         touches = glm::length(center - closestOnTriangle(center, a, b, c)) <= radius;
                 });
    return touches;
}

}  // namespace vel
