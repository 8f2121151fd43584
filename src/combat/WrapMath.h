#pragma once
// Arithmetic on the combat statistics. They wrap around like the 32-bit integers they are, so a
// huge buff or a long-lived carrier behaves the same on every machine; signed overflow is never
// left to the compiler.
#include <climits>
#include <cmath>
#include <cstdint>

namespace vel::combat {

inline int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The whole part of a float statistic (health), rounded down. Values beyond the int range
// saturate and NaN reads 0, so a wild scene value cannot make the conversion undefined.
inline int wholePart(float value) {
    if (std::isnan(value)) return 0;
    const double down = std::floor(static_cast<double>(value));
    if (down >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (down <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(down);
}

}  // namespace vel::combat
