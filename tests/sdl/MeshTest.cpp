/*
 * Checks the geometry that the drawing code generates, from primitives, props and creatures to
 * terrain, along with the cloud picture, by its measurable properties and without drawing
 * anything. MeshData keeps each triangle as three vertices in a row, while IndexedMesh and the
 * terrain tiles share vertices and let the last corner of a face carry its look. Many tests depend
 * on that layout and step through vertices or indices in threes. The creature and terrain tests
 * also cover the choice of detail by size on screen or by distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/TerrainCollider.h"
#include "platform/render/Material.h"
#include "platform/sdl/CreatureBuilder.h"
#include "platform/sdl/Primitives.h"
#include "platform/sdl/SkyClouds.h"
#include "platform/sdl/StaticMeshes.h"
#include "platform/sdl/TerrainMesh.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Every face of a closed convex piece around the origin faces away from it (or lighting breaks).
void expectOutward(const MeshData& m, const char* what) {
    // An empty mesh would pass the loop below without a single check.
    ASSERT_FALSE(m.vertices.empty()) << what;
    ASSERT_EQ(m.vertices.size() % 3, 0u) << what;
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
        const glm::vec3 centre =
            (m.vertices[i].position + m.vertices[i + 1].position + m.vertices[i + 2].position) / 3.0f;
        // Seen from the origin, a face's centre is itself an outward direction, so the dot product
        // must be positive: the top of a box has its centre at y 0.5 and its normal at y 1, which
        // gives 0.5.
        ASSERT_GT(glm::dot(m.vertices[i].normal, centre), 0.0f) << what << " face " << i / 3;
    }
}

TEST(Primitives, FacesPointOutward) {
    expectOutward(primitives::box(), "box");
    expectOutward(primitives::sphere(8, 6), "sphere");
    expectOutward(primitives::cylinder(6, 1.0f), "cylinder");
    expectOutward(primitives::cylinder(5, 0.0f), "cone");
    expectOutward(primitives::capsule(8), "capsule");
    expectOutward(primitives::lumpySphere(3, 0.4f), "stone");
}

TEST(Primitives, FitTheirUnitSizes) {
    struct Case {
        const char* kind;
        glm::vec3 lo, hi;
    } cases[] = {{"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
                 {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                 {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}}};
    for (const Case& c : cases) {
        glm::vec3 lo, hi;
        StaticMeshes::get(c.kind).bounds(lo, hi);
        for (int a = 0; a < 3; ++a) {
            // The tolerance leaves room for round shapes made of flat facets, whose corners need
            // not reach the full radius along every axis.
            EXPECT_NEAR(lo[a], c.lo[a], 0.03f) << c.kind;
            EXPECT_NEAR(hi[a], c.hi[a], 0.03f) << c.kind;
        }
    }
}

TEST(Meshes, AMaterialTintsTheLeavesButNotTheTrunk) {
    const MeshData& tree = StaticMeshes::get("tree", 0);
    MeshData tinted;
    // Pure red takes the green out of whatever it tints, and a green of zero is how a tinted leaf
    // is recognised below.
    tinted.append(tree, glm::mat4(1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    bool keptBark = false, tintedLeaves = false;
    for (size_t i = 0; i < tree.vertices.size(); ++i) {
        // A top byte of params other than zero marks a vertex that keeps its own colour whatever
        // the tint.
        const bool fixed = (tree.vertices[i].params >> 24) != 0;
        const glm::vec4 after = unpackColor(tinted.vertices[i].color);
        if (fixed)
            keptBark |= tinted.vertices[i].color == tree.vertices[i].color;
        else
            tintedLeaves |= after.y == 0.0f;
    }
    // The flags gather over the whole tree, so these also fail if the tree has no fixed vertices
    // or no tinted ones.
    EXPECT_TRUE(keptBark);
    EXPECT_TRUE(tintedLeaves);
}

TEST(Meshes, SharedVerticesKeepEveryFaceAsItWas) {
    const MeshData meshes[] = {primitives::box(), primitives::sphere(8, 6), StaticMeshes::get("tree", 1),
                               StaticMeshes::get("rock", 2), primitives::capsule(10)};
    for (const MeshData& m : meshes) {
        const IndexedMesh shared = IndexedMesh::of(m);
        ASSERT_EQ(shared.indices.size(), m.vertices.size());
        // Sharing has to pay off: a box has 36 corners unshared, so it must come down to fewer
        // than 24 vertices.
        EXPECT_LT(shared.vertices.size(), m.vertices.size() * 2 / 3);
        for (size_t i = 0; i < m.vertices.size(); i += 3) {
            // The normal, colour and params of a whole face are read from its last corner; the
            // other two corners only lend their positions and may carry another face's look.
            const MeshVertex& last = shared.vertices[shared.indices[i + 2]];
            // The same corners in the same turning order, and the face's own look on its last one.
            bool same = false;
            // A face may start at any of its corners, so 0-1-2, 1-2-0 and 2-0-1 all pass. The
            // reverse order 0-2-1 does not, because it would turn the face round.
            for (int turn = 0; turn < 3 && !same; ++turn) {
                same = true;
                for (int k = 0; k < 3; ++k)
                    same = same && shared.vertices[shared.indices[i + k]].position ==
                                       m.vertices[i + (k + turn) % 3].position;
            }
            ASSERT_TRUE(same) << "face " << i / 3;
            EXPECT_EQ(last.normal, m.vertices[i].normal);
            EXPECT_EQ(last.color, m.vertices[i].color);
            EXPECT_EQ(last.params, m.vertices[i].params);
        }
        // No two faces end on the same vertex.
        std::vector<uint32_t> ends;
        for (size_t i = 2; i < shared.indices.size(); i += 3) ends.push_back(shared.indices[i]);
        std::sort(ends.begin(), ends.end());
        // After sorting, duplicates would be neighbours, so finding none means every face has a
        // last vertex of its own. If two faces shared one, they could not differ in look.
        EXPECT_EQ(std::adjacent_find(ends.begin(), ends.end()), ends.end());
    }
}

TEST(Meshes, CreaturesStandOnTheGroundAndGrowWithTheirScale) {
    for (BodyPlan plan : {BodyPlan::Quadruped, BodyPlan::Monster}) {
        const CreatureShape shape = CreatureShape::make(plan, "Deer", nullptr);
        MeshData small, big;
        creatures::build(shape, CreaturePose{}, glm::mat4(1.0f), small);
        // The size comes from the matrix alone, with the same shape and pose. Scaling is about the
        // origin, at the feet, so the top of the body rises to twice its height.
        creatures::build(shape, CreaturePose{}, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)), big);
        glm::vec3 lo, hi, bigLo, bigHi;
        small.bounds(lo, hi);
        big.bounds(bigLo, bigHi);
        EXPECT_NEAR(lo.y, 0.0f, 0.05f);  // hooves on the ground, not in it
        EXPECT_GT(hi.z, 0.3f);           // the head is ahead: creatures face +Z
        EXPECT_NEAR(bigHi.y, hi.y * 2.0f, 1e-3f);
    }
}

TEST(Meshes, CreaturesFarFromTheEyeKeepTheirOutlineWithFewerTriangles) {
    struct Case {
        BodyPlan plan;
        const char* name;
    };
    const Case cases[] = {{BodyPlan::Quadruped, "Deer"},
                          {BodyPlan::Quadruped, "Boar"},
                          {BodyPlan::Monster, "Monster"},
                          {BodyPlan::Bird, "Eagle"}};
    for (const Case& c : cases) {
        const CreatureShape shape = CreatureShape::make(c.plan, c.name, nullptr);
        size_t triangles[creatures::kDetails];
        glm::vec3 nearLo, nearHi;
        glm::mat4 standing[creatures::kJoints];
        // The joint matrices depend on the shape and pose but not on the detail, so one set serves
        // all the bodies below.
        creatures::joints(shape, CreaturePose{}, standing);
        for (int d = 0; d < creatures::kDetails; ++d) {
            MeshData body;
            const auto byJoint = creatures::bodyOnJoints(shape, static_cast<creatures::Detail>(d));
            // Each piece is modelled relative to its joint; without the joint's matrix the pieces
            // would pile up at the origin and the bounds would mean nothing.
            for (size_t j = 0; j < byJoint.size(); ++j) body.append(byJoint[j], standing[j]);
            triangles[d] = body.triangleCount();
            glm::vec3 lo, hi;
            body.bounds(lo, hi);
            // Detail 0 is the finest and sets the measure for the others, so the loop has to start
            // with it.
            if (d == 0) nearLo = lo, nearHi = hi;
            // Body, legs and head are there at every detail: the outline stays.
            EXPECT_NEAR(hi.y - lo.y, nearHi.y - nearLo.y, 0.2f * (nearHi.y - nearLo.y)) << c.name << d;
            EXPECT_NEAR(hi.z - lo.z, nearHi.z - nearLo.z, 0.25f * (nearHi.z - nearLo.z)) << c.name << d;
        }
        // If the nearest body had 900 triangles, the next would need fewer than 600 and the
        // coarsest fewer than 360.
        EXPECT_LT(triangles[1], triangles[0] * 2 / 3) << c.name;
        EXPECT_LT(triangles[2], triangles[0] * 2 / 5) << c.name;
    }
}

TEST(Meshes, ACreaturesDetailFollowsItsSizeOnScreen) {
    // A 60 degree view 720 pixels tall; the creature's sphere has radius 1.
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    // The eye looks along +X, so a sphere at (distance, 0, 0) is in the middle of the view.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    struct Case {
        // The 1247 is 720 / tan(30). That makes 104 pixels at 12 and 96 at 13, on either side of
        // the step from Near to Far, then 50 at 25 and 46 at 27 around the step to Distant. In the
        // view of 1440 pixels, distance 24 gives 104 again and so Near.
        float distance;
        creatures::Detail detail;
    };
    // On screen it is 1247 / distance pixels tall.
    const Case cases[] = {{3.0f, creatures::Detail::Near},     {12.0f, creatures::Detail::Near},
                          {13.0f, creatures::Detail::Far},     {25.0f, creatures::Detail::Far},
                          {27.0f, creatures::Detail::Distant}, {300.0f, creatures::Detail::Distant}};
    for (const Case& c : cases)
        EXPECT_EQ(creatures::detailInView(projection * view, glm::vec4(c.distance, 0, 0, 1), 720.0f),
                  c.detail)
            << c.distance;
    // The same creature in a view twice as tall is seen in more detail.
    EXPECT_EQ(creatures::detailInView(projection * view, glm::vec4(24, 0, 0, 1), 1440.0f),
              creatures::Detail::Near);
}

TEST(Meshes, PresetsComeFromTheObjectThenTheMaterialName) {
    Material skin("TigerSkin");
    // "Player" matches no preset, so the material's name decides. "Wolf (2)" does match, and the
    // object's name then wins over the tiger skin.
    EXPECT_EQ(CreatureShape::make(BodyPlan::Quadruped, "Player", &skin).preset, "tiger");
    EXPECT_EQ(CreatureShape::make(BodyPlan::Quadruped, "Wolf (2)", &skin).preset, "wolf");
    EXPECT_EQ(CreatureShape::make(BodyPlan::Quadruped, "Thing", nullptr).preset, "");
    // Values set on the material replace those of the preset one by one, while the rest of the
    // preset, such as the stripes, stays.
    skin.color = glm::vec4(0.2f, 0.3f, 0.4f, 1.0f);
    skin.setFloat("_LegLength", 1.5f);
    const CreatureShape s = CreatureShape::make(BodyPlan::Quadruped, "Player", &skin);
    EXPECT_EQ(s.bodyColor, skin.color);
    EXPECT_EQ(s.legLength, 1.5f);
    EXPECT_GT(s.stripes, 0.0f);  // still a tiger
}

TEST(TerrainMesh, FollowsTheSamePointsAsTheCollider) {
    TestWorld world;
    Object* o = world->createObject("Ground");
    // An offset on all three axes, so that mixing up local and world coordinates would show: the
    // mesh's vertices are looked up in heightAt exactly as they are.
    o->transform().setPosition({-10.0f, 2.0f, 5.0f});
    auto* t = o->addComponent<TerrainCollider>();
    t->size = {20.0f, 4.0f, 30.0f};
    t->resolution = 9;
    t->hillHeight = 3.0f;
    t->hillScale = 6.0f;
    t->seed = 4;
    // Called after the fields are set, so that the heights are made from these values.
    t->regenerate();
    const MeshData m = terrain::build(*t);
    // 9 points a side make 8 cells, each of two triangles, 128 in all.
    ASSERT_EQ(m.triangleCount(), 8u * 8u * 2u);
    for (const MeshVertex& v : m.vertices) {
        ASSERT_NEAR(v.position.y, t->heightAt(v.position.x, v.position.z), 1e-3f);
        ASSERT_GT(v.normal.y, 0.0f);
    }
}

TEST(TerrainMesh, TilesOutsideTheViewAreLeftOutAndFarOnesAreCoarser) {
    TestWorld world;
    Object* o = world->createObject("Ground");
    o->transform().setPosition({-100.0f, 0.0f, -100.0f});
    auto* t = o->addComponent<TerrainCollider>();
    t->size = {200.0f, 6.0f, 200.0f};
    // 129 points make 128 cells a side, which split into 4 tiles of 32 cells, each 50 units wide.
    t->resolution = 129;
    t->hillHeight = 3.0f;
    t->regenerate();
    const terrain::TerrainTiles tiles = terrain::buildTiles(*t);
    ASSERT_EQ(tiles.tilesX, 4);
    ASSERT_EQ(tiles.tilesZ, 4);
    // A corner tile at the finest level: 32 x 32 cells, two faces each, and skirts on its two
    // inner edges; each face takes its look from its last vertex, which lies on the ground.
    const terrain::TerrainTile& corner = tiles.at(0, 0, 0);
    EXPECT_EQ(corner.triangleCount(), 32u * 32u * 2u + 2u * 32u * 2u);
    // The ground's 2048 faces take up the first 6144 indices. The skirts come after them and are
    // left out, as they need not follow the ground's height.
    for (size_t i = 0; i < 32u * 32u * 6u; i += 3) {
        const MeshVertex& last = corner.vertices[corner.indices[i + 2]];
        ASSERT_NEAR(last.position.y, t->heightAt(last.position.x, last.position.z), 1e-3f);
        ASSERT_GT(last.normal.y, 0.0f);
    }
    // The corner has 2048 + 128 = 2176 triangles, so the tile at level 2 must stay below 272,
    // skirts included.
    EXPECT_LT(tiles.at(2, 0, 0).triangleCount(), corner.triangleCount() / 8);

    // Standing at the south-west corner looking north along +Z with a narrow view.
    const glm::vec3 eye(-95.0f, 10.0f, -95.0f);
    // lookAtLH yields a view with +Z ahead, and the mirrored z turns it into the -Z that
    // glm::perspective expects.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                           glm::lookAtLH(eye, eye + glm::vec3(0, -0.1f, 1), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(30.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    const std::vector<terrain::TileDraw> seen =
        terrain::visibleTiles(tiles, ViewVolume::of(projection * view), eye);
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.size(), 16u);
    // Half the view's width grows by tan(15) * 16/9, about 0.48 for each unit ahead. At the far
    // edge, 195 units away, it reaches x = -95 + 93 = -2, just short of tile column 2, which
    // starts at x 0.
    for (const terrain::TileDraw& d : seen) EXPECT_LE(d.x, 1);  // the east of the map is out of sight
    EXPECT_EQ(seen.front().x, 0);
    EXPECT_EQ(seen.front().z, 0);
    EXPECT_EQ(seen.front().level, 0);
    EXPECT_GT(seen.back().level, 0);
    // Tiles come nearest first, so near ground can be drawn before the ground it hides. Equal
    // distances are allowed.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].distance, seen[i - 1].distance);
}

TEST(TerrainMesh, ColoursGoFromGrassToDirtToRock) {
    // The first argument goes from low ground to the tops and the second is the steepness, so a
    // low but steep place turns to rock as well.
    const glm::vec4 meadow = terrain::groundColor(0.1f, 0.0f), top = terrain::groundColor(1.0f, 0.0f);
    const glm::vec4 cliff = terrain::groundColor(0.1f, 0.9f);
    EXPECT_GT(meadow.y, meadow.x);     // green
    EXPECT_NEAR(top.x, top.y, 0.05f);  // grey
    // Grey is recognised by red and green being nearly equal.
    EXPECT_NEAR(cliff.x, cliff.y, 0.05f);
    const glm::vec4 yellow(0.9f, 0.8f, 0.1f, 1.0f);
    EXPECT_GT(terrain::groundColor(0.1f, 0.0f, yellow).x, meadow.x);  // the material's grass colour
}

TEST(SkyClouds, ThePictureTilesWithoutASeamAndHoldsClearSkyAndCloud) {
    const int size = 256;
    const std::vector<uint8_t> d = sky::cloudDensity(size);
    ASSERT_EQ(d.size(), static_cast<size_t>(size * size));
    // Rows lie one after another, so y is multiplied by the width. The bytes become int so that
    // differences can be negative.
    const auto at = [&](int x, int y) { return static_cast<int>(d[static_cast<size_t>(y * size + x)]); };
    // Across the wrap the density steps no more than it does between neighbours inside.
    int inside = 0, across = 0;
    for (int i = 0; i < size; ++i) {
        // The steps across the middle column and the middle row serve as the measure of an
        // ordinary step between neighbours.
        inside = std::max({inside, std::abs(at(size / 2, i) - at(size / 2 - 1, i)),
                           std::abs(at(i, size / 2) - at(i, size / 2 - 1))});
        across =
            std::max({across, std::abs(at(0, i) - at(size - 1, i)), std::abs(at(i, 0) - at(i, size - 1))});
    }
    // The 2 spare levels out of 255 allow for chance and rounding; a real seam would jump much
    // further.
    EXPECT_LE(across, inside + 2);
    // The sky shader draws clouds where the density passes 0.48 of its 0.9375 top, thick ones
    // past 0.78: both must occur, and so must clear sky.
    int clear = 0, cloud = 0, thick = 0;
    for (uint8_t v : d) {
        // Turns the byte back into a density, with 255 standing for 0.9375. Bytes up to 130 then
        // count as clear and those from 150 as cloud; the values between count as neither.
        const float density = static_cast<float>(v) / 255.0f * 0.9375f;
        clear += density<0.48f, cloud += density> 0.55f, thick += density > 0.7f;
    }
    // Of the 65536 pixels, more than 13107 must be clear and more than 6553 cloud, so neither an
    // overcast nor an empty picture passes.
    EXPECT_GT(clear, size * size / 5);
    EXPECT_GT(cloud, size * size / 10);
    EXPECT_GT(thick, 0);
}

}  // namespace
}  // namespace vel::test
