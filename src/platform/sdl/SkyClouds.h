#pragma once
// The sky's clouds as a tiling picture of their density, made once when the renderer opens: four
// octaves of value noise whose lattices repeat across the picture, so it tiles without a seam.
// Reading one texel a pixel costs far less on a software renderer than working the noise out for
// every pixel of sky, every frame.
#include <cstdint>
#include <vector>

namespace vel::sky {

// Cloud lattice cells across the picture at the coarsest octave; the sky shader's cloud
// coordinates repeat every this many units.
constexpr int kCloudCells = 16;

// `size` x `size` densities (0..255), rows first; size a multiple of 8 * kCloudCells.
std::vector<uint8_t> cloudDensity(int size);

// The density as a repeating, linearly filtered one-channel texture on the current GL context.
unsigned int createCloudTexture();

}  // namespace vel::sky
