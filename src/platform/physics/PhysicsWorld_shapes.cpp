/*
 * Builds one Bullet shape from a collider description and a transform scale. Boxes, spheres and
 * capsules get the scale worked into their dimensions, while a terrain keeps raw heights in the
 * caller's vector and scales them through the shape. The offset stays zero except for a terrain.
 */
#include "platform/physics/PhysicsWorld_shapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/TerrainCollider.h"

namespace vel::physics {

namespace {
constexpr float kMinExtent = 1e-3f;
// Upper limit, reached once the smallest half extent is 0.2; a half extent of 0.1 gets a margin of
// 0.02.
constexpr float kBoxMargin = 0.04f;
}  // namespace

std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& shape, glm::vec3 scale,
                                             std::vector<float>& heights, glm::vec3& offset) {
    glm::vec3 s(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    offset = glm::vec3(0.0f);
    switch (shape.type) {
        case ColliderShape::Type::Box: {
            btVector3 half(std::max(0.5f * std::abs(shape.size.x) * s.x, kMinExtent),
                           std::max(0.5f * std::abs(shape.size.y) * s.y, kMinExtent),
                           std::max(0.5f * std::abs(shape.size.z) * s.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet rounds a box's corners by its margin; small boxes need a smaller one.
            box->setMargin(std::min(kBoxMargin, 0.2f * half[half.minAxis()]));
            return box;
        }
        case ColliderShape::Type::Sphere: {
            // A sphere can't stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
            // gives 1.5.
            float r = std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Type::Capsule: {
            int axis = std::clamp(shape.axis, 0, 2);
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(shape.radius) * across, kMinExtent);
            // The collider's height runs tip to tip, but Bullet wants the part between the caps:
            // height 2 with radius 0.5 gives 1. A height below the diameter gives 0, which leaves
            // a sphere.
            float cylinder = std::max(std::abs(shape.height) * along - 2.0f * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Type::Terrain: {
            const TerrainCollider& t = *shape.terrain;
            int res = t.sampleResolution();
            // Bullet keeps a pointer to these floats, so the vector must not be resized while the
            // shape lives.
            heights = t.heightSamples();
            auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
            float minH = *lo, maxH = *hi;
            auto field =
                std::make_unique<btHeightfieldTerrainShape>(res, res, heights.data(), minH, maxH, 1, false);
            float cellX = t.cellSizeX() * s.x, cellZ = t.cellSizeZ() * s.z;
            field->setLocalScaling(btVector3(std::max(cellX, kMinExtent), std::max(s.y, kMinExtent),
                                             std::max(cellZ, kMinExtent)));
            field->buildAccelerator();
            // Bullet centres a height field on its own origin, vertically too: heights from 2 to
            // 10 at scale 1 give a Y offset of 6.
            offset = glm::vec3(0.5f * t.size.x * s.x, 0.5f * (minH + maxH) * s.y, 0.5f * t.size.z * s.z);
            return field;
        }
    }
    return std::make_unique<btEmptyShape>();
}

}  // namespace vel::physics
