#pragma once
// Floats to 16-bit halves, eight at a time: every creature's joints go to the GPU this way
// each frame (16 joints of 8 values), so the CPU's own conversion is used where it has one.
#include <cstdint>

namespace vel::halves {

// Rounded to the nearest half; out of range goes to infinity, as the GPU reads it.
void pack8(const float* in, uint16_t* out);

}  // namespace vel::halves
