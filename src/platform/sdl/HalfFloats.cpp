#include "platform/sdl/HalfFloats.h"

#include <glm/gtc/packing.hpp>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VEL_HALVES_F16C 1
#endif

namespace vel::halves {
namespace {

#ifdef VEL_HALVES_F16C
__attribute__((target("f16c"))) void pack8F16c(const float* in, uint16_t* out) {
    const __m128i low = _mm_cvtps_ph(_mm_loadu_ps(in), _MM_FROUND_TO_NEAREST_INT);
    const __m128i high = _mm_cvtps_ph(_mm_loadu_ps(in + 4), _MM_FROUND_TO_NEAREST_INT);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(low, high));
}

bool hasF16c() {
    static const bool has = __builtin_cpu_supports("f16c");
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
