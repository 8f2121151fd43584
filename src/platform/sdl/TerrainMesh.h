#pragma once
// The ground's triangles, from the same height samples and cell split the physics uses, placed
// in the world and coloured by height and steepness: grass low down, dirt higher up and on
// slopes, bare rock on cliffs and the tops. Very fine grids are thinned for drawing (every
// second, third... sample) so a 4097-sample terrain still draws at a sane cost.
//
// For drawing, the ground is cut into square tiles, each built at a few levels of detail (every
// sample, every second, every fourth). A tile's vertices are shared by its faces through an index
// list; each face takes its colour and normal from its last vertex, so the ground stays faceted.
// Tiles hang a short skirt under their inner edges, hiding the seams where a coarse tile meets a
// fine one.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/sdl/MeshData.h"
#include "platform/sdl/ViewVolume.h"

namespace vel {

class TerrainCollider;

namespace terrain {

constexpr int kMaxDrawnCells = 192;  // per side
constexpr int kTileCells = 32;       // cells per tile side at the finest level
constexpr int kLevels = 3;           // levels of detail: every sample, every second, every fourth

// The default colour of the grass; a terrain's material colour stands in for it.
constexpr glm::vec4 kGrassColor{0.33f, 0.56f, 0.22f, 1.0f};

// The colour of the terrain's grass: the material colour of its "terrain" MeshRenderer when it
// has one, else kGrassColor. (The 3D view and the minimap both paint the ground with it.)
glm::vec4 grassColorOf(const TerrainCollider& collider);

// The ground of `collider` in world space, with `grass` as the colour of its grassy parts.
MeshData build(const TerrainCollider& collider, glm::vec4 grass = kGrassColor);

struct TerrainTile {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per face
    size_t triangleCount() const { return indices.size() / 3; }
};

struct TerrainTiles {
    int tilesX = 0, tilesZ = 0;
    std::vector<TerrainTile> tiles;  // [(level * tilesZ + z) * tilesX + x]
    std::vector<glm::vec3> lo, hi;   // world bounds of each tile, [z * tilesX + x]
    float cellWorld = 1.0f;          // width of a finest-level cell in world units
    const TerrainTile& at(int level, int x, int z) const {
        return tiles[static_cast<size_t>((level * tilesZ + z) * tilesX + x)];
    }
};

// The ground of `collider` as tiles, every level of detail of each.
TerrainTiles buildTiles(const TerrainCollider& collider, glm::vec4 grass = kGrassColor);

// One tile to draw: where it is in the grid and at which level of detail.
struct TileDraw {
    int x = 0, z = 0, level = 0;
    float distance = 0.0f;
};

// The tiles `view` can see from `eye`, nearest first; far tiles get coarser levels.
std::vector<TileDraw> visibleTiles(const TerrainTiles& tiles, const ViewVolume& view, glm::vec3 eye);

// The ground colour for a height `fraction` (0 lowest .. 1 highest of this terrain) and a face
// `steepness` (0 flat .. 1 vertical), before the per-face mottling.
glm::vec4 groundColor(float fraction, float steepness, glm::vec4 grass = kGrassColor);

}  // namespace terrain
}  // namespace vel
