/*
 * Checks the engine's per-type lists of enabled components against what happens to the components
 * and their objects. Each test changes a scene and compares the whole list, order included, with
 * the expected pointers. Disabling a component or deactivating its object or a parent takes it out
 * at once, while destroying waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Copies the engine's list into a vector, so that contents and order can be compared in one check.
template <class T>
std::vector<T*> listed(Engine& engine) {
    std::vector<T*> out;
    for (T* c : engine.enabledComponents<T>()) out.push_back(c);
    return out;
}

TEST(EnabledComponents, CamerasLeaveAndRejoinAsTheyAreDisabledDeactivatedAndDestroyed) {
    TestWorld world;
    Camera* first = world->createObject("First")->addComponent<Camera>();
    Camera* second = world->createObject("Second")->addComponent<Camera>();
    EXPECT_EQ(listed<Camera>(*world), (std::vector<Camera*>{first, second}));

    first->setEnabled(false);
    EXPECT_EQ(listed<Camera>(*world), (std::vector<Camera*>{second}));
    second->object().setActive(false);
    EXPECT_TRUE(listed<Camera>(*world).empty());

    // Back in scene order, whatever order they come back in.
    second->object().setActive(true);
    // Second came back before first, yet first is expected in front: the place follows the scene
    // and not the time of return.
    first->setEnabled(true);
    EXPECT_EQ(listed<Camera>(*world), (std::vector<Camera*>{first, second}));

    world->destroy(&first->object());
    world->runFrame();
    EXPECT_EQ(listed<Camera>(*world), (std::vector<Camera*>{second}));
}

TEST(EnabledComponents, AKindListsItsDerivedClassesAndComponentsAddedBeforeTheFirstQuestion) {
    TestWorld world;
    Object* ground = world->createObject("Ground");
    auto* terrain = ground->addComponent<TerrainCollider>();
    Object* parent = world->createObject("Parent");
    // The crate is created under an inactive parent, so its box is enabled in itself but not in
    // effect.
    parent->setActive(false);
    Object* crate = world->createObject("Crate", parent);
    auto* box = crate->addComponent<BoxCollider>();
    world->createObject("Sun")->addComponent<Light>();

    // This is the first question about colliders, asked after both were added. Asking for the base
    // class has to find the terrain collider too.
    EXPECT_EQ(listed<Collider>(*world), (std::vector<Collider*>{terrain}));
    parent->setActive(true);  // the child's collider comes with its parent
    EXPECT_EQ(listed<Collider>(*world), (std::vector<Collider*>{terrain, box}));
    EXPECT_EQ(listed<TerrainCollider>(*world), (std::vector<TerrainCollider*>{terrain}));
    EXPECT_EQ(listed<Light>(*world).size(), 1u);
    // With no enabled camera, front() gives null, so a caller can ask for the first one without
    // checking for an empty list.
    EXPECT_EQ(world->enabledComponents<Camera>().front(), nullptr);
}

}  // namespace
}  // namespace vel::test
