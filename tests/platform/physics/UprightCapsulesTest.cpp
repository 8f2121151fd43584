// The closed-form capsule sweeps against Bullet's general convex sweep and contact test, over
// many placements: they must agree on whether, where and which way two movers meet.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <random>

#include "platform/physics/UprightCapsules.h"

namespace vel::test {
namespace {

using physics::UprightCapsule;

btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

struct BulletSweep : btCollisionWorld::ClosestConvexResultCallback {
    BulletSweep() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
};

struct BulletDepth : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = std::max(deepest, -cp.getDistance());
        return 0;
    }
    float deepest = 0.0f;
};

TEST(UprightCapsules, SweepsAndOverlapsAgreeWithBullet) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-2.0f, 2.0f), size(0.2f, 1.0f), move(-3.0f, 3.0f);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    int hits = 0, overlaps = 0;
    for (int i = 0; i < 6000; ++i) {
        const UprightCapsule a{
            {place(random), place(random), place(random)}, size(random) * 0.5f, size(random) * 0.5f};
        const UprightCapsule b{
            {place(random), place(random), place(random)}, size(random) * 0.5f, size(random) * 0.5f};
        const glm::vec3 motion(move(random), move(random) * 0.3f, move(random));
        btCapsuleShape shapeA(a.radius, a.half * 2.0f), shapeB(b.radius, b.half * 2.0f);
        btCollisionObject objectA, objectB;
        objectA.setCollisionShape(&shapeA);
        objectB.setCollisionShape(&shapeB);
        objectA.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(a.centre)));
        objectB.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.centre)));

        float depth = 0.0f;
        glm::vec3 out;
        const bool overlapping = physics::capsulesOverlap(a, b, depth, out);
        BulletDepth contact;
        world.contactPairTest(&objectA, &objectB, contact);
        EXPECT_NEAR(overlapping ? depth : 0.0f, contact.deepest, 1e-3f) << "placement " << i;
        if (overlapping) {
            ++overlaps;
            // Pushed out by its depth along the normal, a stands clear of b.
            UprightCapsule pushed = a;
            pushed.centre += out * (depth + 1e-4f);
            float again = 0.0f;
            glm::vec3 unused;
            EXPECT_FALSE(physics::capsulesOverlap(pushed, b, again, unused)) << "placement " << i;
            continue;
        }

        float fraction = 0.0f;
        glm::vec3 normal;
        const bool hit = physics::sweepCapsules(a, motion, b, fraction, normal);
        BulletSweep sweep;
        btCollisionWorld::objectQuerySingle(&shapeA, btTransform(btQuaternion::getIdentity(), bt(a.centre)),
                                            btTransform(btQuaternion::getIdentity(), bt(a.centre + motion)),
                                            &objectB, &shapeB, objectB.getWorldTransform(), sweep, 0.0f);
        // Grazing touches are where an iterative sweep and an exact one may differ: only a
        // clear hit or a clear miss must agree.
        const float length = glm::length(motion);
        if (sweep.hasHit() && hit) {
            ++hits;
            EXPECT_NEAR(fraction, sweep.m_closestHitFraction, 0.02f / length + 1e-3f) << "placement " << i;
            EXPECT_GT(glm::dot(normal, glm::vec3(sweep.m_hitNormalWorld.x(), sweep.m_hitNormalWorld.y(),
                                                 sweep.m_hitNormalWorld.z())),
                      0.95f)
                << "placement " << i;
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
        } else if (sweep.hasHit() != hit) {
            // A disagreement only where the path passes within a hair of the other capsule.
            UprightCapsule grown = b;
            grown.radius += 0.01f;
            UprightCapsule shrunk = b;
            shrunk.radius -= 0.01f;
            float f = 0.0f;
            glm::vec3 n;
            EXPECT_NE(physics::sweepCapsules(a, motion, grown, f, n),
                      physics::sweepCapsules(a, motion, shrunk, f, n))
                << "placement " << i << (hit ? ": only ours hits" : ": only Bullet hits");
        }
    }
    // The placements cover all three outcomes.
    EXPECT_GT(hits, 150);
    EXPECT_GT(overlaps, 120);
}

TEST(UprightCapsules, AStackedCapsuleIsMetByItsRoundEnd) {
    // One standing on the other: moving straight down, it stops where the ends touch.
    const UprightCapsule below{{0, 0, 0}, 0.5f, 0.3f};
    const UprightCapsule above{{0.1f, 3.0f, 0}, 0.5f, 0.3f};
    float fraction = 0.0f;
    glm::vec3 normal;
    ASSERT_TRUE(physics::sweepCapsules(above, {0, -4, 0}, below, fraction, normal));
    // The ends' centres meet at 0.6 apart: the top end at y 0.5, the moving bottom end at 2.5.
    const float drop = 2.0f - std::sqrt(0.36f - 0.01f);
    EXPECT_NEAR(fraction * 4.0f, drop, 1e-4f);
    EXPECT_GT(normal.y, 0.98f);
    // Moving away, or past it, touches nothing.
    EXPECT_FALSE(physics::sweepCapsules(above, {0, 4, 0}, below, fraction, normal));
    EXPECT_FALSE(physics::sweepCapsules(above, {3, -4, 0}, below, fraction, normal));
}

}  // namespace
}  // namespace vel::test
