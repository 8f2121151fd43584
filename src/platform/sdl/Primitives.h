#pragma once
// Low-poly building blocks, each fitting the unit box (-0.5..0.5 on every axis) unless it says
// otherwise, in white with default surface parameters: scale, move and tint them with
// MeshData::append.
#include <cstdint>

#include "platform/sdl/MeshData.h"

namespace vel::primitives {

MeshData box();
// A UV sphere with `segments` around and `rings` from pole to pole.
MeshData sphere(int segments = 8, int rings = 6);
// Along Y from -0.5 to 0.5; the top's radius is `topScale` times the bottom's (0: a cone).
// Without caps the ends stay open (limbs whose ends are hidden inside the body or a hoof).
MeshData cylinder(int sides = 6, float topScale = 1.0f, bool caps = true);
// A subdivided icosahedron whose corners are pushed in or out by up to `jitter` (0..1), shaped by
// `seed`: the same seed always gives the same stone.
MeshData lumpySphere(uint32_t seed, float jitter, int subdivisions = 1);
// A capsule of radius 0.5 and height 2 along Y, caps included.
MeshData capsule(int segments = 8);
// A flat square of 10 x 10 in XZ facing up, split into 2 x 2 cells.
MeshData plane();

}  // namespace vel::primitives
