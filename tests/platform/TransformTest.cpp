/*
 * Checks the transform hierarchy: world values derived from parents, their refresh when something
 * above moves, the Euler angle order, lookAt and path lookup. Tests build small chains of objects
 * in a test world, change one link and read the result at the child. A positive turn of 90 degrees
 * about Y carries forward, +Z, to +X, and most expected positions follow from that.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Compares each component to within 1e-4, since rotations leave small rounding errors.
void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Transforms, ChildrenFollowTheirParentInPositionRotationAndScale) {
    TestWorld world;
    Object* parent = world->createObject("parent");
    Object* child = world->createObject("child", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12,
    // 0, 0).
    expectNear(child->transform().position(), {12, 0, 0});  // forward of a parent turned right
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});

    child->transform().setPosition({0, 0, 0});
    // The same steps undone: the offset (-10, 0, 0) turns back to (0, 0, -10) and is halved by the
    // scale.
    expectNear(child->transform().localPosition(), {0, 0, -5});  // behind the parent
    child->transform().setParent(nullptr);                       // keeps its place in the world
    expectNear(child->transform().position(), {0, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
}

TEST(Transforms, AChildReadsItsNewPlaceAfterAnyTransformAboveItMoves) {
    TestWorld world;
    Object* root = world->createObject("root");
    Object* parent = world->createObject("parent", root);
    Object* child = world->createObject("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // This first read matters: without it no stored value could go stale, and the checks below
    // would prove less.
    expectNear(child->transform().position(), {0, 0, 1});  // read once, so it is kept

    root->transform().setPosition({5, 0, 0});
    expectNear(child->transform().position(), {5, 0, 1});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    expectNear(child->transform().position(), {6, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    root->transform().setLocalScale({2, 2, 2});
    // The root's scale doubles the child's offset of 1 along X, giving 5 + 2 = 7.
    expectNear(child->transform().position(), {7, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    root->transform().rotate({0, 90, 0});
    // The offset (2, 0, 0) turns to (0, 0, -2) around the root at x = 5.
    expectNear(child->transform().position(), {5, 0, -2});
    // glm matrices are stored by column, and column 3 holds the translation.
    expectNear(glm::vec3(child->transform().localToWorld()[3]), {5, 0, -2});

    Object* other = world->createObject("other");
    other->transform().setPosition({0, 10, 0});
    // With false the local position (0, 0, 1) is kept, so the child moves in the world.
    child->transform().setParent(&other->transform(), false);
    expectNear(child->transform().position(), {0, 10, 1});
    other->transform().translate({1, 0, 0});
    expectNear(child->transform().position(), {1, 10, 1});
}

TEST(Transforms, EulerAnglesRoundTripInZxyOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 5}, {0, 270, 0}, {80, 0, 0}};
    for (glm::vec3 e : cases) {
        glm::quat q = Transform::fromEuler(e);
        // Angles come back from 0 up to 360, so 350 must not return as -10.
        expectNear(Transform::toEuler(q), e);
    }
    // Z is applied first, then X, then Y.
    glm::quat q = Transform::fromEuler({90, 90, 0});
    // X turns forward to straight down, which Y then leaves alone. Y before X would give (1, 0,
    // 0).
    expectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(Transforms, LookAtTurnsForwardTowardsTheTarget) {
    TestWorld world;
    Object* o = world->createObject("o");
    o->transform().setPosition({1, 0, 1});
    o->transform().lookAt({1, 0, 5});
    expectNear(o->transform().forward(), {0, 0, 1});
    o->transform().lookAt({-3, 0, 1});
    expectNear(o->transform().forward(), {-1, 0, 0});
    expectNear(o->transform().up(), {0, 1, 0});
}

TEST(Transforms, FindWalksChildPaths) {
    TestWorld world;
    Object* a = world->createObject("Canvas");
    Object* b = world->createObject("Panel", a);
    Object* c = world->createObject("Button", b);
    // The path starts below the searched transform, so "Canvas" itself is not part of it.
    EXPECT_EQ(a->transform().find("Panel/Button"), &c->transform());
    EXPECT_EQ(a->transform().find("Panel/Nothing"), nullptr);
}

}  // namespace
}  // namespace vel::test
