/*
 * Turns the terrain settings into a cached grid of heights in the object's units and answers
 * height and normal queries from it. The first query after a change runs build(), which fills the
 * grid from the listed heights, from seeded noise or with zeros; later queries reuse it until
 * regenerate() marks it stale. World queries undo the object's position and scale, read the grid
 * and scale the result back.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <string>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Transform.h"

namespace vel {

VEL_REFLECT(TerrainCollider) {
    r.base<Collider>();
    r.field("size", &TerrainCollider::size);
    r.field("resolution", &TerrainCollider::resolution);
    r.field("heights", &TerrainCollider::heights);
    r.field("seed", &TerrainCollider::seed);
    r.field("hillHeight", &TerrainCollider::hillHeight);
    r.field("hillScale", &TerrainCollider::hillScale);
}

namespace {

// A lattice value in [0, 1) that depends only on the seed and the lattice point.
float latticeValue(int seed, int ix, int iz) {
    // The casts to unsigned make negative seeds and coordinates well defined, and the products
    // then wrap without overflow trouble.
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(ix)) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(iz)) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 24);
}

// Eases t from 0 to 1 with no slope at either end, so the noise shows no creases where lattice
// cells meet; 0.25 becomes 0.15625.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Blends the four lattice values around the point, first along x, then along z. Rounding down
// rather than towards zero keeps the fractions right below zero: x = -0.25 lies in cell -1 at
// fraction 0.75.
float valueNoise(int seed, float x, float z) {
    float fx = std::floor(x), fz = std::floor(z);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = smooth(x - fx), tz = smooth(z - fz);
    float a = latticeValue(seed, ix, iz), b = latticeValue(seed, ix + 1, iz);
    float c = latticeValue(seed, ix, iz + 1), d = latticeValue(seed, ix + 1, iz + 1);
    return (a + (b - a) * tx) * (1.0f - tz) + (c + (d - c) * tx) * tz;
}

// Four octaves of value noise, scaled back into [0, 1].
float hills(int seed, float x, float z) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int octave = 0; octave < 4; ++octave) {
        // A seed of its own keeps each octave from repeating the same pattern at another size. The
        // weights 1, 0.5, 0.25 and 0.125 add up to 1.875, which the final division takes out
        // again.
        sum += amplitude * valueNoise(seed + octave * 1013, x * frequency, z * frequency);
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / total;
}

}  // namespace

void TerrainCollider::regenerate() {
    built_ = false;
    // Travels with shape(), so a holder of an older shape can tell that the ground has changed.
    ++revision_;
}

int TerrainCollider::sampleResolution() const {
    build();
    return builtResolution_;
}

const std::vector<float>& TerrainCollider::heightSamples() const {
    build();
    return samples_;
}

float TerrainCollider::cellSizeX() const {
    // The built resolution is at least 2, so the divisor is at least 1. With 65 samples over 100
    // units a cell is 100 / 64 = 1.5625 units.
    return size.x / static_cast<float>(sampleResolution() - 1);
}
float TerrainCollider::cellSizeZ() const {
    return size.z / static_cast<float>(sampleResolution() - 1);
}

void TerrainCollider::build() const {
    if (built_) return;
    // Set before the checks, so a bad setting is logged once per regenerate() and not at every
    // query.
    built_ = true;
    std::string who = "TerrainCollider on '" + object().name() + "'";
    int res = resolution;
    bool valid = true;
    if (res < kMinResolution || res > kMaxResolution) {
        Log::error(who + ": resolution " + std::to_string(res) + " is outside " +
                   std::to_string(kMinResolution) + ".." + std::to_string(kMaxResolution) +
                   "; the ground is flat");
        res = kMinResolution;
        valid = false;
    }
    // Counted after the fallback: a rejected resolution gives a 2 x 2 grid of zeros, while a list
    // of the wrong length keeps its resolution.
    size_t count = static_cast<size_t>(res) * static_cast<size_t>(res);
    if (valid && !heights.empty() && heights.size() != count) {
        Log::error(who + ": heights has " + std::to_string(heights.size()) + " values, resolution " +
                   std::to_string(res) + " needs " + std::to_string(count) + "; the ground is flat");
        valid = false;
    }
    builtResolution_ = res;
    samples_.assign(count, 0.0f);
    if (!valid) return;
    if (!heights.empty()) {
        // Values are not clamped: with size.y = 20, 0.5 becomes 10 and 1.5 becomes 30.
        for (size_t i = 0; i < count; ++i) samples_[i] = heights[i] * size.y;
        return;
    }
    if (hillHeight == 0.0f) return;
    float cellX = size.x / static_cast<float>(res - 1), cellZ = size.z / static_cast<float>(res - 1);
    // Noise is sampled by distance and not by sample index, so a finer resolution traces the same
    // hills more closely. The lower limit keeps the divisor positive when hillScale is zero or
    // negative.
    float feature = hillScale > 1e-4f ? hillScale : 1e-4f;
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            samples_[static_cast<size_t>(z) * res + x] =
                hillHeight * hills(seed, x * cellX / feature, z * cellZ / feature);
}

// Height over the grid in the object's units, on the same two triangles per cell that the physics
// uses (split along the diagonal from (x+1, z) to (x, z+1)), so queries and collisions agree.
float TerrainCollider::localHeight(float lx, float lz) const {
    build();
    int res = builtResolution_;
    float cellX = size.x / static_cast<float>(res - 1), cellZ = size.z / static_cast<float>(res - 1);
    // Clamping to the grid is what extends the edge outwards. A cell without a positive size sends
    // the query to the first sample on that axis.
    float gx = cellX > 0.0f ? std::clamp(lx / cellX, 0.0f, static_cast<float>(res - 1)) : 0.0f;
    float gz = cellZ > 0.0f ? std::clamp(lz / cellZ, 0.0f, static_cast<float>(res - 1)) : 0.0f;
    // On the far edge gx is res - 1; holding the cell at res - 2 makes the fraction 1 and keeps x
    // + 1 inside the samples.
    int x = std::min(static_cast<int>(gx), res - 2), z = std::min(static_cast<int>(gz), res - 2);
    float fx = gx - x, fz = gz - z;
    auto at = [&](int i, int j) { return samples_[static_cast<size_t>(j) * res + i]; };
    float h00 = at(x, z), h10 = at(x + 1, z), h01 = at(x, z + 1), h11 = at(x + 1, z + 1);
    // Each triangle is a plane through its three corners. With h00 = 0, h10 = 2, h01 = 4 and h11 =
    // 10, (0.25, 0.25) gives 1.5 and (0.75, 0.75) gives 6.5; on the diagonal, (0.5, 0.5) gives 3
    // from either formula, so there is no step between them.
    if (fx + fz <= 1.0f) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    return h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
}

float TerrainCollider::heightAt(float x, float z) const {
    glm::vec3 scale = transform().lossyScale();
    glm::vec3 origin = transform().position() + center * scale;
    // A zero scale flattens the grid on that axis, so its start is used instead of dividing by
    // zero.
    float lx = scale.x != 0.0f ? (x - origin.x) / scale.x : 0.0f;
    float lz = scale.z != 0.0f ? (z - origin.z) / scale.z : 0.0f;
    return origin.y + localHeight(lx, lz) * scale.y;
}

glm::vec3 TerrainCollider::normalAt(float x, float z) const {
    float e = 0.25f * std::min(std::abs(cellSizeX()), std::abs(cellSizeZ()));
    // A grid without extent has no slope to measure and counts as level.
    if (e <= 0.0f) return {0.0f, 1.0f, 0.0f};
    float dx = heightAt(x + e, z) - heightAt(x - e, z);
    float dz = heightAt(x, z + e) - heightAt(x, z - e);
    // The height differences span 2e, so a slope of 1 along x gives dx = 2e and a normal along
    // (-1, 1, 0).
    return glm::normalize(glm::vec3(-dx, 2.0f * e, -dz));
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Terrain;
    s.size = size;
    // The shape points at this component instead of copying the samples, so the pointer is good
    // only while the component lives.
    s.terrain = this;
    s.revision = revision_;
    return s;
}

}  // namespace vel
