#include "platform/sdl/SkyClouds.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cmath>

namespace vel::sky {

namespace {

constexpr int kOctaves = 4;
constexpr int kTextureSize = 512;  // the finest octave spans 4 texels a cell

// A value in [0, 1) for lattice point (x, y) of an octave.
float lattice(uint32_t x, uint32_t y, uint32_t octave) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ (octave + 1) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Smoothly blended value noise at p on a lattice that repeats every `period` cells.
float noise(float px, float py, int period, uint32_t octave) {
    const float fx = std::floor(px), fy = std::floor(py);
    const float tx = px - fx, ty = py - fy;
    const float ux = tx * tx * (3.0f - 2.0f * tx), uy = ty * ty * (3.0f - 2.0f * ty);
    const auto wrap = [period](float v) {
        const int i = static_cast<int>(v) % period;
        return static_cast<uint32_t>(i < 0 ? i + period : i);
    };
    const uint32_t x0 = wrap(fx), x1 = wrap(fx + 1.0f), y0 = wrap(fy), y1 = wrap(fy + 1.0f);
    const float a = lattice(x0, y0, octave), b = lattice(x1, y0, octave);
    const float c = lattice(x0, y1, octave), d = lattice(x1, y1, octave);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

}  // namespace

std::vector<uint8_t> cloudDensity(int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float cellsPerTexel = static_cast<float>(kCloudCells) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Texel centres, in cells of the coarsest octave.
            float px = (static_cast<float>(x) + 0.5f) * cellsPerTexel;
            float py = (static_cast<float>(y) + 0.5f) * cellsPerTexel;
            float v = 0.0f, amplitude = 0.5f;
            int period = kCloudCells;
            for (int o = 0; o < kOctaves; ++o) {
                v += amplitude * noise(px, py, period, static_cast<uint32_t>(o));
                // Each octave twice as fine, shifted so the lattices do not line up.
                px = px * 2.0f + 1.7f * static_cast<float>(period);
                py = py * 2.0f + 9.2f * static_cast<float>(period);
                period *= 2;
                amplitude *= 0.5f;
            }
            // The four octaves reach 0.9375 at most; the shader's thresholds expect that scale.
            const float scaled = std::round(v / 0.9375f * 255.0f);
            out[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
        }
    return out;
}

unsigned int createCloudTexture() {
    const std::vector<uint8_t> density = cloudDensity(kTextureSize);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 density.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace vel::sky
