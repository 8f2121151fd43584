#pragma once
// Builds the low-poly body of a creature in a pose: body, neck, head with snout, jaw, eyes and
// ears, two-part legs with hooves, tail, and by kind horns, antlers, tusks, back spikes or wings.
// The triangles come out already placed in the world, ready for the frame's batch.
#include <glm/mat4x4.hpp>

#include "platform/sdl/CreaturePose.h"
#include "platform/sdl/CreatureShape.h"
#include "platform/sdl/MeshData.h"

namespace vel::creatures {

// Appends the creature to `out`, placed by `objectToWorld` (origin between the feet, facing +Z).
void build(const CreatureShape& shape, const CreaturePose& pose, const glm::mat4& objectToWorld,
           MeshData& out);

}  // namespace vel::creatures
