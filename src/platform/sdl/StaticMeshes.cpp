/*
 * Builds the rigid meshes by name and keeps them for later calls. get() reduces the variant, looks
 * in its cache and on a miss calls build(), which takes plain shapes from the primitives and puts
 * trees and rocks together from painted, placed parts. Shape and shade follow from the variant
 * alone, so a variant looks the same in every run.
 */
#include "platform/sdl/StaticMeshes.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/sdl/Primitives.h"

namespace vel {

namespace {

// Applied right to left: the mesh is scaled along its own axes, then turned by `yaw` degrees about
// the vertical, then moved to `at`.
glm::mat4 place(glm::vec3 at, glm::vec3 size, float yaw = 0.0f) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0)),
                      size);
}

// Paints every face of `m` with `color` (and the given surface).
MeshData painted(MeshData m, glm::vec4 color, SurfaceParams surface = {}) {
    const uint32_t c = packColor(color), p = surface.packed();
    for (MeshVertex& v : m.vertices) v.color = c, v.params = p;
    return m;
}

// Small per-face shade changes, so flat colours read as facets.
void mottle(MeshData& m, uint32_t seed, float amount) {
    uint32_t state = seed * 747796405u + 2891336453u;
    // Steps a face at a time, so it relies on three vertices of their own for each face. With
    // amount 0.06 the factor runs from 0.94 to 1.06; alpha is kept.
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        state = state * 1664525u + 1013904223u;
        const float k =
            1.0f - amount + 2.0f * amount * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        glm::vec4 c = unpackColor(m.vertices[i].color);
        c = glm::vec4(glm::vec3(c) * k, c.w);
        const uint32_t packed = packColor(c);
        for (int k3 = 0; k3 < 3; ++k3) m.vertices[i + k3].color = packed;
    }
}

MeshData tree(unsigned variant) {
    SurfaceParams bark;
    // Kept in the surface values, which mottle() leaves alone, so the trunk still escapes the tint
    // afterwards.
    bark.fixedColor = true;
    const glm::vec4 barkColor(0.4f, 0.27f, 0.16f, 1.0f);
    MeshData out;
    const float height = 3.6f + 0.3f * static_cast<float>(variant);
    out.append(painted(primitives::cylinder(6, 0.7f), barkColor, bark),
               place({0, height * 0.2f, 0}, {0.32f, height * 0.4f, 0.32f}));
    if (variant % 2 == 0) {  // a pine: stacked cones
        const glm::vec4 needles(0.16f, 0.42f, 0.2f, 1.0f);
        for (int layer = 0; layer < 3; ++layer) {
            // Layers sit 0.2 of the height apart but are scaled to 0.38 of it, so they overlap.
            // Widths go 2.2, 1.65, 1.1.
            const float w = 2.2f - 0.55f * layer, y = height * (0.38f + 0.2f * layer);
            out.append(painted(primitives::cylinder(7, 0.0f),
                               glm::vec4(glm::vec3(needles) * (1.0f + 0.08f * layer), 1.0f)),
                       place({0, y, 0}, {w, height * 0.38f, w}, 20.0f * layer));
        }
    } else {  // broad leaves: a few lumpy balls
        const glm::vec4 leaves(0.3f, 0.55f, 0.22f, 1.0f);
        const glm::vec3 blobs[3] = {
            {0, height * 0.72f, 0}, {0.5f, height * 0.6f, 0.2f}, {-0.35f, height * 0.62f, -0.4f}};
        const float sizes[3] = {2.2f, 1.5f, 1.4f};
        for (int i = 0; i < 3; ++i)
            out.append(painted(primitives::lumpySphere(variant * 7 + i, 0.3f),
                               glm::vec4(glm::vec3(leaves) * (0.92f + 0.06f * i), 1.0f)),
                       place(blobs[i], glm::vec3(sizes[i])));
    }
    mottle(out, variant + 11, 0.06f);
    return out;
}

MeshData rock(unsigned variant) {
    // The seed and the yaw below both change with the variant, so rocks differ in shape as well as
    // in the way they face.
    MeshData m = painted(primitives::lumpySphere(variant * 31 + 5, 0.55f), {0.58f, 0.56f, 0.53f, 1.0f});
    MeshData out;
    out.append(m, place({0, 0.2f, 0}, {1.2f, 0.8f, 1.0f}, 37.0f * variant));
    mottle(out, variant + 3, 0.08f);
    return out;
}

MeshData build(const std::string& kind, unsigned variant) {
    if (kind == "sphere") return primitives::sphere(12, 8);
    if (kind == "capsule") {
        MeshData out;
        out.append(primitives::capsule(10), glm::mat4(1.0f));
        return out;
    }
    if (kind == "plane") return primitives::plane();
    if (kind == "tree") return tree(variant);
    if (kind == "rock") return rock(variant);
    return primitives::box();
}

}  // namespace

bool StaticMeshes::isCreature(const std::string& kind) {
    return kind == "quadruped" || kind == "monster" || kind == "bird";
}

const MeshData& StaticMeshes::get(const std::string& kind, unsigned variant) {
    static std::map<std::pair<std::string, unsigned>, MeshData> cache;
    const bool varied = kind == "tree" || kind == "rock";
    // Variant 6 of a tree becomes 2; other kinds share one entry whatever is asked for.
    const unsigned v = varied ? variant % kVariants : 0;
    auto key = std::make_pair(kind, v);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, build(kind, v)).first;
    // The reference stays good as more meshes are added, since a std::map does not move its
    // elements.
    return it->second;
}

}  // namespace vel
