#include "platform/sdl/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace vel {

namespace {

uint32_t toByte(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

uint32_t SurfaceParams::packed() const {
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
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const uint32_t packed = packColor(color);
    vertices.push_back({a, n, packed, params});
    vertices.push_back({b, n, packed, params});
    vertices.push_back({c, n, packed, params});
}

void MeshData::addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, uint32_t params) {
    addTriangle(a, b, c, color, params);
    addTriangle(a, c, d, color, params);
}

void MeshData::append(const MeshData& other, const glm::mat4& m, glm::vec4 tint) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool white = tint == glm::vec4(1.0f);
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const MeshVertex& v : other.vertices) {
        MeshVertex out = v;
        out.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        out.normal = len > 1e-12f ? n / len : v.normal;
        if (!white && (v.params >> 24) == 0) out.color = packColor(unpackColor(v.color) * tint);
        vertices.push_back(out);
    }
}

void MeshData::append(const MeshData& other, const glm::mat4& m, glm::vec4 tint, uint32_t params) {
    const size_t start = vertices.size();
    append(other, m, tint);
    for (size_t i = start; i < vertices.size(); ++i) vertices[i].params = params;
}

void MeshData::bounds(glm::vec3& lo, glm::vec3& hi) const {
    if (vertices.empty()) {
        lo = hi = glm::vec3(0.0f);
        return;
    }
    lo = hi = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
}

}  // namespace vel
