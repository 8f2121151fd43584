/*
 * Builds small scenes in a TestWorld, lets a FrameWorld collect them, and checks what it has
 * gathered for drawing: sky and fog, sunlight, shadows, meshes, creatures and terrains. The tests
 * open no window; they read the gathered lists and counts straight back. Several change the scene
 * and collect again with the same FrameWorld, so they also check that a new frame replaces the
 * last one. Passing view volumes to collect leaves out what no view touches, and passing sights as
 * well brings in the size on screen, which decides how often a creature is posed.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/physics/TerrainCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/FrameWorld.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Drawing : ::testing::Test {
    TestWorld world;
    FrameWorld frame;

    // The position is the terrain's corner, not its middle, so -50 with a size of 100 centres the
    // ground on the origin. 17 points a side make 16 cells of 6.25 units.
    TerrainCollider* ground() {
        Object* o = world->createObject("Ground");
        o->transform().setPosition({-50.0f, 0.0f, -50.0f});
        auto* t = o->addComponent<TerrainCollider>();
        t->size = {100.0f, 10.0f, 100.0f};
        t->resolution = 17;
        return t;
    }
    // The kind decides how the renderer is counted: "quadruped" ends up among the creatures, "box"
    // and "rock" among the meshes.
    MeshRenderer* creature(const std::string& name, glm::vec3 at, const char* kind = "quadruped") {
        Object* o = world->createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = kind;
        return r;
    }
};

TEST_F(Drawing, TheSkyMaterialTintsAndTurnsTheSkyAndTheFogIsTheScenes) {
    auto* settings = world->createObject("Environment")->addComponent<RenderSettings>();
    Material sky("Sky");
    // The look holds the tint doubled: 0.5 becomes 1.0 and 0.25 becomes 0.5. These fractions are
    // exact in binary, so the test can compare without a tolerance.
    sky.setColor("_Tint", {0.5f, 0.25f, 0.5f, 1.0f});
    sky.setFloat("_Rotation", 120.0f);
    settings->skybox = MaterialRef::owned(sky);
    settings->fog = true;
    settings->fogColor = {0.7f, 0.8f, 0.9f, 1.0f};
    settings->fogDensity = 0.02f;
    frame.collect(*world);
    EXPECT_EQ(frame.look().skyTint, glm::vec3(1.0f, 0.5f, 1.0f));  // grey 0.5 leaves the sky as painted
    EXPECT_EQ(frame.look().skyRotation, 120.0f);
    EXPECT_TRUE(frame.look().fog);
    EXPECT_EQ(frame.look().fogDensity, 0.02f);
    EXPECT_EQ(frame.look().fogColor, glm::vec3(0.7f, 0.8f, 0.9f));

    // The change goes through the settings' own material, and the next collect must read it
    // afresh: 0.25 doubled gives 0.5.
    settings->skyMaterial()->setColor("_Tint", {0.25f, 0.25f, 0.25f, 1.0f});  // an atmosphere zone fading it
    settings->fog = false;
    frame.collect(*world);
    EXPECT_EQ(frame.look().skyTint, glm::vec3(0.5f));
    EXPECT_FALSE(frame.look().fog);
}

TEST_F(Drawing, TheSunShinesFromOppositeItsForwardWithItsColourAndIntensity) {
    Object* o = world->createObject("Sun");
    o->transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // pointing straight down
    auto* sun = o->addComponent<Light>();
    sun->color = {1.0f, 0.5f, 0.25f, 1.0f};
    sun->intensity = 2.0f;
    frame.collect(*world);
    // A pitch of 90 degrees points the light's forward down, so the direction towards the sun is
    // up, with y at 1. Colour times intensity gives (1, 0.5, 0.25) * 2 = (2, 1, 0.5).
    EXPECT_NEAR(frame.look().sunDirection.y, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(frame.look().sunColor, glm::vec3(2.0f, 1.0f, 0.5f)), 0.0f, 1e-5f);

    sun->setEnabled(false);  // the designers switched it off: no sunlight, not a default one
    frame.collect(*world);
    EXPECT_EQ(frame.look().sunColor, glm::vec3(0.0f));
}

TEST_F(Drawing, CreaturesOnTheGroundCastShadowsThatFadeAsTheyRise) {
    ground();
    MeshRenderer* deer = creature("Deer", {0.0f, 0.0f, 0.0f});
    frame.collect(*world);
    EXPECT_EQ(frame.creatureCount(), 1);
    ASSERT_EQ(frame.shadows().size(), 1u);
    // Copied out now, because the next collect fills the shadow list anew.
    const float onGround = frame.shadows().front().darkness;
    // The shadow lies 0.04 above the ground, since two surfaces in the same plane would flicker
    // against each other.
    EXPECT_NEAR(frame.shadows().front().centre.y, 0.04f, 1e-3f);

    deer->transform().setPosition({0.0f, 2.0f, 0.0f});
    frame.collect(*world);
    ASSERT_EQ(frame.shadows().size(), 1u);
    EXPECT_LT(frame.shadows().front().darkness, onGround);

    // High enough up, the shadow leaves the list altogether instead of staying in it with no
    // darkness.
    deer->transform().setPosition({0.0f, 40.0f, 0.0f});
    frame.collect(*world);
    EXPECT_TRUE(frame.shadows().empty());

    deer->castShadows = false;
    // Back where it did cast a shadow before, so only the castShadows flag can account for the
    // empty list.
    deer->transform().setPosition({0.0f, 0.0f, 0.0f});
    frame.collect(*world);
    EXPECT_TRUE(frame.shadows().empty());
}

TEST_F(Drawing, HiddenRenderersAndTheTerrainsOwnRendererAreNotDrawnAsMeshes) {
    TerrainCollider* t = ground();
    // This renderer shares the terrain's object. It lends the ground its grass colour and its
    // visibility but adds nothing to the mesh count, which the crate alone brings to 1.
    auto* look = t->object().addComponent<MeshRenderer>();
    look->mesh = "terrain";
    look->material = MaterialRef::owned(Material("Grass"));
    look->material.get(*world)->color = {0.8f, 0.7f, 0.2f, 1.0f};
    MeshRenderer* box = creature("Crate", {0.0f, 0.5f, 0.0f}, "box");
    creature("Wolf", {3.0f, 0.0f, 0.0f});
    frame.collect(*world);
    EXPECT_EQ(frame.meshCount(), 1);
    EXPECT_EQ(frame.creatureCount(), 1);
    ASSERT_EQ(frame.terrains().size(), 1u);
    EXPECT_EQ(frame.terrains().front().grass, glm::vec4(0.8f, 0.7f, 0.2f, 1.0f));

    const size_t withBox = frame.triangleCount();
    box->setEnabled(false);
    look->setEnabled(false);  // hiding the terrain's renderer hides the ground
    frame.collect(*world);
    EXPECT_EQ(frame.meshCount(), 0);
    // A box is 6 sides of 2 triangles, 12 in all. The count drops by just that although the ground
    // goes too, so the ground's triangles are not part of it.
    EXPECT_EQ(frame.triangleCount(), withBox - 12);
    EXPECT_TRUE(frame.terrains().empty());
}

TEST_F(Drawing, WhatNoViewTouchesIsLeftOut) {
    creature("Ahead", {0.0f, 0.0f, 10.0f});
    creature("Behind", {0.0f, 0.0f, -10.0f});
    // Half the view's width at z 0.5 is 0.5 * tan(30) * 16/9, about 0.51, so the rock's centre at
    // x 1 is outside. Testing centres alone would drop it.
    creature("Beside", {1.0f, 0.0f, 0.5f}, "rock");  // at the edge: its bulk reaches into the view
    // Looking along +Z from the origin, as the game's cameras do.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    // glm::perspective looks along -Z, so the view matrix above mirrors z to bring objects at +Z
    // in front of the eye.
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    frame.collect(*world, {ViewVolume::of(projection * view)});
    EXPECT_EQ(frame.creatureCount(), 1);
    EXPECT_EQ(frame.meshCount(), 1);
    EXPECT_EQ(frame.culledCount(), 1);
    // Without view volumes nothing is culled, and the creature behind the eye counts too.
    frame.collect(*world);
    EXPECT_EQ(frame.creatureCount(), 2);
}

// Too small to show its legs, a creature takes a new pose every other frame; near, every frame.
// Where it stands is new in every frame for both.
TEST_F(Drawing, AFarCreatureIsPosedEveryOtherFrameAndANearOneEveryFrame) {
    ground();
    creature("Near", {0.0f, 0.0f, 6.0f});
    creature("Far", {0.0f, 0.0f, 90.0f});
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f);
    const std::vector<ViewVolume> views{ViewVolume::of(projection * view)};
    // The 720 is the view's height in pixels. In this view a sphere of radius 1 is about 208
    // pixels tall at distance 6 but only 14 at 90.
    const std::vector<FrameWorld::Sight> sights{{projection * view, 720.0f}};
    std::map<std::string, std::vector<uint16_t>> lastJoints;
    std::map<std::string, glm::vec4> lastPlace;
    // One mark for each frame after the first: "+" when the data changed since the frame before,
    // "." when it stayed. Seven frames give six marks.
    std::map<std::string, std::string> posed, placed;
    for (int i = 0; i < 7; ++i) {
        for (const char* name : {"Near", "Far"})  // walking ahead
            world->find(name)->transform().translate({0.0f, 0.0f, 0.05f});
        world->runFrame(1.0f / 60.0f);
        frame.collect(*world, views, sights);
        ASSERT_EQ(frame.creatureCount(), 2);
        for (const CreatureDraw& c : frame.creatures()) {
            // A draw carries no name, so its place tells the two apart: after seven steps of 0.05
            // they are still near z 6 and z 90.
            const std::string name = c.bounds.z < 20.0f ? "Near" : "Far";
            // Each slot owns kJoints * 8 values in one shared array. They are copied, as the next
            // collect may write over them.
            const auto* first = &frame.creatureJoints()[static_cast<size_t>(c.slot) * creatures::kJoints * 8];
            std::vector<uint16_t> joints(first, first + creatures::kJoints * 8);
            // Each slot has three rows here, so slot 1 has its z row at index 5. Walking along z
            // must change that row.
            const glm::vec4 place = frame.creatureWorlds()[static_cast<size_t>(c.slot) * 3 + 2];  // z row
            if (i > 0) {
                posed[name] += joints != lastJoints[name] ? "+" : ".";
                placed[name] += place != lastPlace[name] ? "+" : ".";
            }
            lastJoints[name] = joints;
            lastPlace[name] = place;
        }
    }
    EXPECT_EQ(posed["Near"], "++++++");
    // Frame 0 sets the pose, frame 1 keeps it and gives ".", frame 2 renews it and gives "+".
    EXPECT_EQ(posed["Far"], ".+.+.+");  // posed when first seen, then every other frame
    EXPECT_EQ(placed["Near"], "++++++");
    EXPECT_EQ(placed["Far"], "++++++");
}

TEST_F(Drawing, RegeneratedGroundIsRedrawn) {
    TerrainCollider* t = ground();
    frame.collect(*world);
    // The key identifies the ground's shape: it must hold still while nothing changes, and differ
    // after regenerate so that a mesh built for the old key is known to be out of date.
    const unsigned long long before = frame.terrains().at(0).key;
    frame.collect(*world);
    EXPECT_EQ(frame.terrains().at(0).key, before);
    t->hillHeight = 4.0f;
    t->regenerate();
    frame.collect(*world);
    EXPECT_NE(frame.terrains().at(0).key, before);
}

}  // namespace
}  // namespace vel::test
