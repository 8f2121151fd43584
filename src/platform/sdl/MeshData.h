#pragma once
// Triangles on the CPU, ready to upload: every three vertices make one triangle, each with its
// face's normal (the game's meshes are low-poly and flat-shaded). Colours are 8-bit RGBA; the
// per-vertex surface parameters tell the shader how shiny, glowing or unlit the surface is.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace vel {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    uint32_t color;   // RGBA, 8 bits each, red in the low byte
    uint32_t params;  // gloss, glow, unlit (255 = no lighting), fixed colour (255 = ignores tints)
};
static_assert(sizeof(MeshVertex) == 32);

// How a surface takes light, packed into MeshVertex::params.
struct SurfaceParams {
    float gloss = 0.1f;  // 0..1 specular strength
    float glow = 0.0f;   // 0..1 emission (eyes of monsters)
    bool unlit = false;
    bool fixedColor = false;  // keeps its colour when the mesh is tinted (a tree's trunk)
    uint32_t packed() const;
};

uint32_t packColor(glm::vec4 color);
glm::vec4 unpackColor(uint32_t packed);

struct MeshData {
    std::vector<MeshVertex> vertices;

    size_t triangleCount() const { return vertices.size() / 3; }
    void clear() { vertices.clear(); }
    // One flat triangle (counter-clockwise seen from the front).
    void addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                     uint32_t params = SurfaceParams{}.packed());
    void addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
                 uint32_t params = SurfaceParams{}.packed());
    // Appends `other` moved by `transform`, its colours multiplied by `tint` except on fixed-colour
    // faces (normals follow the
    // transform's inverse transpose, so non-uniform scale keeps them right).
    void append(const MeshData& other, const glm::mat4& transform, glm::vec4 tint = glm::vec4(1.0f));
    // Like append, but replaces the surface parameters.
    void append(const MeshData& other, const glm::mat4& transform, glm::vec4 tint, uint32_t params);
    // Smallest box around the vertices; (0, 0) when empty.
    void bounds(glm::vec3& min, glm::vec3& max) const;
};

// A flat-shaded mesh with shared vertices: each face takes its normal, colour and surface from
// its last vertex, so a vertex that ends one face can still start or middle others. Drawn with
// flat interpolation it looks exactly like the MeshData it came from, at about a third of the
// vertices to transform.
struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    static IndexedMesh of(const MeshData& mesh);
};

}  // namespace vel
