#pragma once
// The low-poly body of a creature: body, neck, head with snout, jaw, eyes and ears, two-part legs
// with hooves, tail, and by kind horns, antlers, tusks, back spikes or wings.
//
// A body is a set of rigid parts (scaled primitives), each fixed to one joint (body, hips, knees,
// neck, head, jaw, ears, tail). Which parts there are and where they sit on their joints depends
// on the shape alone; a pose only moves the joints. So the renderer keeps the parts on the GPU and
// hands it just the joints each frame.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/sdl/CreaturePose.h"
#include "platform/sdl/CreatureShape.h"
#include "platform/sdl/MeshData.h"

namespace vel::creatures {

constexpr int kJoints = 16;

// The primitive meshes parts are made of; the coarse ones for creatures far away.
enum class PartMesh {
    Box,
    Body,
    Ball,
    Cone,
    RoundCone,
    Limb,
    CoarseBody,
    CoarsestBody,
    CoarseLimb,
    Spike,  // three faces to a point, for legs and tails a few pixels long
    Count
};
constexpr int kPartMeshes = static_cast<int>(PartMesh::Count);

// The mesh of a part kind. The body's faces carry a class in their colour's red byte: 0 the
// body colour, 1 the belly, 2 a stripe (see CreaturePart::colors).
const MeshData& partMesh(PartMesh mesh);

struct CreaturePart {
    PartMesh mesh = PartMesh::Box;
    int joint = 0;
    glm::mat4 onJoint{1.0f};  // part to joint
    glm::vec4 colors[3];      // by face class; all three the same but on the body
    uint32_t params = 0;
};

// How finely a creature is drawn. A herd across a valley is mostly small on screen, and most of
// a body's triangles are in parts a few pixels across there (eyes, hooves, jaw, tail tip), so:
//  - Near: every part;
//  - Far (under 100 px tall): no part that would be a pixel or two, a coarser body, legs in one
//    piece, three-sided snout, neck, tail and antlers;
//  - Distant (under 36 px): body, legs, neck, head and tail in the coarsest shapes: legs and tail
//    taper to a point, head and snout are one pyramid.
// The joints are the same at every detail, so a creature changes detail without a jump.
enum class Detail { Near, Far, Distant };
constexpr int kDetails = 3;
// The detail for a creature whose bounding sphere (centre, radius) is seen through
// `viewProjection` in a view `viewportHeight` pixels tall.
Detail detailInView(const glm::mat4& viewProjection, glm::vec4 bounds, float viewportHeight);

// The creature's parts; the same for every pose.
void parts(const CreatureShape& shape, std::vector<CreaturePart>& out, Detail detail = Detail::Near);
// Where each joint is in the pose, relative to the creature (origin between the feet, facing +Z).
// Joints are rigid: rotation and translation, no scale.
void joints(const CreatureShape& shape, const CreaturePose& pose, glm::mat4 (&out)[kJoints]);

// The whole body at rest, one mesh per joint, each part placed on its joint and coloured: the
// body the renderer keeps on the GPU and moves by the joints.
std::vector<MeshData> bodyOnJoints(const CreatureShape& shape, Detail detail = Detail::Near);
// Equal for shapes that draw the same body (same proportions, colours and features).
unsigned long long shapeKey(const CreatureShape& shape);

// Appends the creature's triangles to `out`, placed by `objectToWorld`.
void build(const CreatureShape& shape, const CreaturePose& pose, const glm::mat4& objectToWorld,
           MeshData& out);

}  // namespace vel::creatures
