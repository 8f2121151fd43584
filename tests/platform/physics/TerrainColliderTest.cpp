/*
 * Checks TerrainCollider's height samples, whether listed or grown from a seed, against known
 * values, rays and sphere overlaps, and its answer to bad settings. Each test builds terrain
 * through the fixture's make, which applies the settings before activation.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Terrain : ::testing::Test {
    // The position is the terrain's low X and Z corner, not its middle. The object stays inactive
    // while configure runs, so the collider starts with its final settings.
    TerrainCollider& make(glm::vec3 corner, auto&& configure) {
        Object* o = world->createObject("Ground");
        o->setActive(false);
        o->transform().setPosition(corner);
        auto* t = o->addComponent<TerrainCollider>();
        configure(*t);
        o->setActive(true);
        return *t;
    }
    TestWorld world;
};

TEST_F(Terrain, ExplicitHeightsAreReadAtSamplesAndAcrossBothTrianglesOfACell) {
    TerrainCollider& t = make({100, 5, 50}, [](TerrainCollider& t) {
        t.size = {10, 2, 10};
        t.resolution = 3;
        t.heights = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    });
    // Scaling after activation must still reach heightAt: 10 * 2 = 20 units over two cells gives
    // 10 each.
    t.transform().setLocalScale({2, 1, 1});  // cells 10 wide along X, 5 deep along Z

    EXPECT_FLOAT_EQ(t.heightAt(100, 50), 5.0f);
    // The middle sample is 1, times the size of 2, plus the object's height of 5.
    EXPECT_FLOAT_EQ(t.heightAt(110, 55), 7.0f);
    EXPECT_FLOAT_EQ(t.heightAt(120, 50), 5.0f);
    // Cell (0, 0): corner heights 0, 2, 2, 2 split along the diagonal from (1, 0) to (0, 1).
    EXPECT_FLOAT_EQ(t.heightAt(102.5f, 51.25f), 6.0f);
    // A quarter in, the slope gives 0.25 * 2 + 0.25 * 2 = 1 above the base; here, three quarters
    // in, the other triangle is flat at 2. Bilinear blending would give 6.875 instead.
    EXPECT_FLOAT_EQ(t.heightAt(107.5f, 53.75f), 7.0f);
    EXPECT_FLOAT_EQ(t.heightAt(90, 40), 5.0f);  // beyond the edge the edge goes on
    EXPECT_EQ(t.heightSamples().size(), 9u);
    // Samples are already multiplied by the vertical size but leave out the object's position.
    EXPECT_FLOAT_EQ(t.heightSamples()[4], 2.0f);
}

TEST_F(Terrain, HillsFromASeedAreRepeatableAndMatchWhatRaysHit) {
    auto hills = [](TerrainCollider& t) {
        t.size = {40, 1, 40};
        t.resolution = 33;
        t.seed = 42;
        t.hillHeight = 6;
        t.hillScale = 12;
    };
    TerrainCollider& a = make({-20, 0, -20}, hills);
    TerrainCollider& b = make({500, 0, 500}, hills);
    world->runFrames(2);

    // The two terrains stand far apart, so equal samples show that the hills depend on the
    // settings and not on the place.
    EXPECT_EQ(a.heightSamples(), b.heightSamples());
    auto [lo, hi] = std::minmax_element(a.heightSamples().begin(), a.heightSamples().end());
    EXPECT_GE(*lo, 0.0f);
    EXPECT_LE(*hi, 6.0f);
    EXPECT_GT(*hi - *lo, 1.0f);

    auto& physics = PhysicsWorld::of(*world);
    for (int i = 0; i < 40; ++i) {
        // The steps do not match the cell width of 40 / 32 = 1.25, so the points fall at varied
        // places within the cells.
        float x = -19.0f + 0.937f * i, z = 17.0f - 0.811f * i;
        RaycastHit hit;
        ASSERT_TRUE(physics.raycast({x, 50, z}, {0, -1, 0}, 100.0f, hit));
        EXPECT_EQ(hit.collider, &a);
        EXPECT_NEAR(hit.point.y, a.heightAt(x, z), 2e-3f) << "at " << x << ", " << z;
        // The centre is 0.5 above the ground and the radius 0.6, so the sphere must reach the
        // surface.
        auto touching = physics.overlapSphere(hit.point + glm::vec3(0, 0.5f, 0), 0.6f);
        EXPECT_EQ(touching, std::vector<Collider*>{&a}) << "at " << x << ", " << z;
    }
    // The sphere's lowest point is 0.1 above the highest sample.
    EXPECT_TRUE(physics.overlapSphere({0, *hi + 2.1f, 0}, 2.0f).empty());
}

TEST_F(Terrain, BadHeightDataGivesFlatGroundAndSaysWhatIsWrong) {
    LogCapture capture;
    TerrainCollider& shortList = make({0, 3, 0}, [](TerrainCollider& t) {
        t.resolution = 3;
        t.heights = {1, 1, 1, 1, 1};
    });
    // The whole list is dropped, leaving the ground flat at the object's own height.
    EXPECT_FLOAT_EQ(shortList.heightAt(10, 10), 3.0f);
    EXPECT_TRUE(capture.contains("TerrainCollider on 'Ground': heights has 5 values, resolution 3 needs 9",
                                 LogLevel::Error));
    TerrainCollider& tiny = make({0, 0, 0}, [](TerrainCollider& t) { t.resolution = 1; });
    // A resolution below the minimum is raised to it, and the error still names the value given.
    EXPECT_EQ(tiny.sampleResolution(), TerrainCollider::kMinResolution);
    EXPECT_TRUE(capture.contains("resolution 1 is outside 2..4097", LogLevel::Error));
}

}  // namespace
}  // namespace vel::test
