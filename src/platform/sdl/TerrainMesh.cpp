#include "platform/sdl/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/Transform.h"
#include "platform/physics/TerrainCollider.h"

namespace vel::terrain {

namespace {

const glm::vec3 kDirt(0.52f, 0.42f, 0.28f);
const glm::vec3 kRock(0.5f, 0.49f, 0.47f);

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float hash(int x, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

glm::vec4 groundColor(float fraction, float steepness, glm::vec4 grass) {
    // Hollows a little darker and lusher than the open grass.
    const glm::vec3 open(grass), lush = open * glm::vec3(0.8f, 0.9f, 0.9f);
    glm::vec3 c = glm::mix(lush, open, smoothstep(0.0f, 0.4f, fraction));
    c = glm::mix(c, kDirt, std::max(smoothstep(0.55f, 0.8f, fraction), smoothstep(0.3f, 0.5f, steepness)));
    c = glm::mix(c, kRock, std::max(smoothstep(0.85f, 0.97f, fraction), smoothstep(0.5f, 0.7f, steepness)));
    return {c, 1.0f};
}

MeshData build(const TerrainCollider& t, glm::vec4 grass) {
    MeshData out;
    const std::vector<float>& samples = t.heightSamples();
    const int res = t.sampleResolution();
    if (res < 2 || samples.size() < static_cast<size_t>(res) * res) return out;
    const int step = std::max(1, (res - 2) / kMaxDrawnCells + 1);
    const Transform& tr = t.transform();
    const glm::vec3 scale = tr.lossyScale();
    const glm::vec3 origin = tr.position() + t.center * scale;
    const float cellX = t.cellSizeX(), cellZ = t.cellSizeZ();

    auto [lowIt, highIt] = std::minmax_element(samples.begin(), samples.end());
    const float low = *lowIt, span = std::max(*highIt - low, 1e-3f);
    // Heights are the designers' 0..size.y; colour bands follow that range when it is hilly
    // enough, so a gentle meadow stays green instead of being stretched into rock.
    const float bandSpan = std::max(span, std::max(t.size.y, 1.0f) * 0.25f);

    auto vertex = [&](int x, int z) {
        x = std::min(x, res - 1), z = std::min(z, res - 1);
        const float h = samples[static_cast<size_t>(z) * res + x];
        return origin + glm::vec3(x * cellX, h, z * cellZ) * scale;
    };
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, int cx, int cz, int which) {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (n.y < 0.0f) std::swap(b, c), n = -n;
        const float len = glm::length(n);
        const float steep = len > 0.0f ? 1.0f - n.y / len : 0.0f;
        const float height = ((a.y + b.y + c.y) / 3.0f - origin.y) / std::max(scale.y, 1e-6f);
        glm::vec4 color = groundColor((height - low) / bandSpan, steep, grass);
        const float mottle = 0.94f + 0.1f * hash(cx * 2 + which, cz);
        color = glm::vec4(glm::vec3(color) * mottle, 1.0f);
        out.addTriangle(a, b, c, color, SurfaceParams{0.03f}.packed());
    };
    out.vertices.reserve(static_cast<size_t>((res - 1) / step + 1) * ((res - 1) / step + 1) * 6);
    for (int z = 0; z < res - 1; z += step)
        for (int x = 0; x < res - 1; x += step) {
            // The physics splits each cell along the diagonal from (x+1, z) to (x, z+1).
            const glm::vec3 p00 = vertex(x, z), p10 = vertex(x + step, z);
            const glm::vec3 p01 = vertex(x, z + step), p11 = vertex(x + step, z + step);
            face(p00, p01, p10, x, z, 0);
            face(p11, p10, p01, x, z, 1);
        }
    return out;
}

}  // namespace vel::terrain
