#pragma once
// The ground's triangles, from the same height samples and cell split the physics uses, placed
// in the world and coloured by height and steepness: grass low down, dirt higher up and on
// slopes, bare rock on cliffs and the tops. Very fine grids are thinned for drawing (every
// second, third... sample) so a 4097-sample terrain still draws at a sane cost.
#include <glm/vec4.hpp>

#include "platform/sdl/MeshData.h"

namespace vel {

class TerrainCollider;

namespace terrain {

constexpr int kMaxDrawnCells = 192;  // per side

// The default colour of the grass; a terrain's material colour stands in for it.
constexpr glm::vec4 kGrassColor{0.33f, 0.56f, 0.22f, 1.0f};

// The ground of `collider` in world space, with `grass` as the colour of its grassy parts.
MeshData build(const TerrainCollider& collider, glm::vec4 grass = kGrassColor);

// The ground colour for a height `fraction` (0 lowest .. 1 highest of this terrain) and a face
// `steepness` (0 flat .. 1 vertical), before the per-face mottling.
glm::vec4 groundColor(float fraction, float steepness, glm::vec4 grass = kGrassColor);

}  // namespace terrain
}  // namespace vel
