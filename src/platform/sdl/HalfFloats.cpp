/*
 * Converts eight floats to halves, with the CPU's F16C instructions when a check made once allows
 * them and with glm otherwise.
 */
#include "platform/sdl/HalfFloats.h"

#include <glm/gtc/packing.hpp>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define VEL_HALVES_F16C 1
#endif

namespace vel::halves {
namespace {

#ifdef VEL_HALVES_F16C
// Only this function is built for F16C, so it may run only after hasF16c() says yes. The unaligned
// loads and stores let both arrays start anywhere.
__attribute__((target("f16c"))) void pack8F16c(const float* in, uint16_t* out) {
    const __m128i low = _mm_cvtps_ph(_mm_loadu_ps(in), _MM_FROUND_TO_NEAREST_INT);
    const __m128i high = _mm_cvtps_ph(_mm_loadu_ps(in + 4), _MM_FROUND_TO_NEAREST_INT);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(low, high));
}

// The CPU converts (F16C) and the system saves the vector registers its instructions use.
bool hasF16c() {
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        constexpr unsigned kOsSaves = 1u << 27, kAvx = 1u << 28, kF16c = 1u << 29;
        // Must come before xgetbv, which is an illegal instruction when the system has not set the
        // kOsSaves bit.
        if ((c & (kOsSaves | kAvx | kF16c)) != (kOsSaves | kAvx | kF16c)) return false;
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        // Bits 1 and 2 (2 + 4 = 6) stand for the SSE and AVX register states; both must be on.
        return (low & 6u) == 6u;
    }();
    return has;
}
#endif

}  // namespace

void pack8(const float* in, uint16_t* out) {
#ifdef VEL_HALVES_F16C
    if (hasF16c()) {
        pack8F16c(in, out);
        return;
    }
#endif
    for (int i = 0; i < 8; ++i) out[i] = glm::packHalf1x16(in[i]);
}

}  // namespace vel::halves
