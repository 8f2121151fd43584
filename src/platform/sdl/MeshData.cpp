/*
 * Builds triangle meshes as plain vertex lists, three vertices to a face, with colour and surface
 * packed into bytes. Meshes are put together by adding faces or by appending other meshes through
 * a matrix and a tint. IndexedMesh::of then turns such a list into shared vertices with indices,
 * while every face keeps its own normal, colour and params on its last corner.
 */
#include "platform/sdl/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace vel {

namespace {

uint32_t toByte(float v) {
    // Rounds to the nearest step, so 0.5 becomes 128, not 127.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

uint32_t SurfaceParams::packed() const {
    // From the lowest byte up: gloss, glow, unlit, fixed colour. Full gloss with unlit gives
    // 0x00FF00FF. append tests the top byte, so its place must not change alone.
    return toByte(gloss) | (toByte(glow) << 8) | ((unlit ? 255u : 0u) << 16) |
           ((fixedColor ? 255u : 0u) << 24);
}

uint32_t packColor(glm::vec4 c) {
    return toByte(c.x) | (toByte(c.y) << 8) | (toByte(c.z) << 16) | (toByte(c.w) << 24);
}

glm::vec4 unpackColor(uint32_t p) {
    return {static_cast<float>(p & 255u) / 255.0f, static_cast<float>((p >> 8) & 255u) / 255.0f,
            static_cast<float>((p >> 16) & 255u) / 255.0f, static_cast<float>((p >> 24) & 255u) / 255.0f};
}

void MeshData::addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, uint32_t params) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The normal follows the winding a, b, c (right-hand rule). A face with almost no area has no
    // direction and gets straight up instead of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const uint32_t packed = packColor(color);
    vertices.push_back({a, n, packed, params});
    vertices.push_back({b, n, packed, params});
    vertices.push_back({c, n, packed, params});
}

void MeshData::addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, uint32_t params) {
    // Split along the diagonal a-c; each half gets its own normal, so a bent quad shows a crease
    // there.
    addTriangle(a, b, c, color, params);
    addTriangle(a, c, d, color, params);
}

void MeshData::append(const MeshData& other, const glm::mat4& m, glm::vec4 tint) {
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling;
    // their length changes, hence the normalising below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool white = tint == glm::vec4(1.0f);
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const MeshVertex& v : other.vertices) {
        MeshVertex out = v;
        out.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        out.normal = len > 1e-12f ? n / len : v.normal;
        // Vertices with a fixed colour keep it whatever the tint.
        if (!white && (v.params >> 24) == 0) out.color = packColor(unpackColor(v.color) * tint);
        vertices.push_back(out);
    }
}

void MeshData::append(const MeshData& other, const glm::mat4& m, glm::vec4 tint, uint32_t params) {
    const size_t start = vertices.size();
    // The params are replaced only afterwards, so the tint still respects the fixed-colour mark
    // the vertices came with.
    append(other, m, tint);
    for (size_t i = start; i < vertices.size(); ++i) vertices[i].params = params;
}

// GL by default takes flat inputs from a face's last vertex, so each face needs an ending vertex
// of its own, while its other two corners only lend positions. Example: a quad's faces a b c and a
// c d become indices 1 2 0 and 1 0 3, four vertices instead of six.
IndexedMesh IndexedMesh::of(const MeshData& mesh) {
    IndexedMesh out;
    struct Corner {
        uint32_t any = 0;            // some vertex at this place
        std::vector<uint32_t> free;  // copies here that end no face yet
    };
    std::vector<std::pair<glm::vec3, Corner>> places;
    auto placeOf = [&](glm::vec3 p) -> Corner& {
        // Places match by exact position, and the search is linear, so the cost grows quickly with
        // the number of distinct places.
        for (auto& [at, corner] : places)
            if (at == p) return corner;
        places.emplace_back(p, Corner{});
        Corner& c = places.back().second;
        c.any = static_cast<uint32_t>(out.vertices.size());
        // A placeholder: only its position counts until a face ends on it and overwrites the rest.
        out.vertices.push_back({p, glm::vec3(0, 1, 0), 0u, 0u});
        c.free.push_back(c.any);
        return c;
    };
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const MeshVertex* face = &mesh.vertices[i];
        // End the face on a corner with a copy no other face ends on; turn the corners to keep
        // the winding. Failing that, add a copy of the last corner.
        int last = -1;
        for (int k = 0; k < 3 && last < 0; ++k)
            if (!placeOf(face[(k + 2) % 3].position).free.empty()) last = (k + 2) % 3;
        if (last < 0) {
            last = 2;
            Corner& c = placeOf(face[2].position);
            c.free.push_back(static_cast<uint32_t>(out.vertices.size()));
            out.vertices.push_back(face[2]);
        }
        Corner& end = placeOf(face[last].position);
        // Take the index out before the placeOf calls below: they may add a place, which can move
        // the corners and leave `end` dangling.
        const uint32_t ending = end.free.back();
        end.free.pop_back();
        out.vertices[ending] = face[last];
        out.indices.push_back(placeOf(face[(last + 1) % 3].position).any);
        out.indices.push_back(placeOf(face[(last + 2) % 3].position).any);
        out.indices.push_back(ending);
    }
    return out;
}

void MeshData::bounds(glm::vec3& lo, glm::vec3& hi) const {
    if (vertices.empty()) {
        lo = hi = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    lo = hi = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
}

}  // namespace vel
