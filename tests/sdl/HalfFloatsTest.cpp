#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/packing.hpp>

#include "platform/sdl/HalfFloats.h"

namespace vel::test {
namespace {

TEST(HalfFloats, RoundToTheNearestHalfAndOverflowToInfinity) {
    struct Case {
        float value;
        uint16_t half;
    };
    const Case cases[] = {{0.0f, 0x0000},
                          {-0.0f, 0x8000},
                          {1.0f, 0x3c00},
                          {-2.5f, 0xc100},
                          {1.0f / 3.0f, 0x3555},
                          {1.0f + 0.6f / 1024.0f, 0x3c01},  // rounds up, not down
                          {65504.0f, 0x7bff},               // the largest half
                          {1.0e6f, 0x7c00},                 // too large: infinity
                          {-1.0e6f, 0xfc00},
                          {std::ldexp(1.0f, -14), 0x0400}};  // the smallest normal half
    // Eight at a time, so each value is tried in every lane.
    for (int lane = 0; lane < 8; ++lane) {
        for (const Case& c : cases) {
            float in[8] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
            in[lane] = c.value;
            uint16_t out[8] = {};
            halves::pack8(in, out);
            EXPECT_EQ(out[lane], c.half) << c.value << " in lane " << lane;
            for (int other = 0; other < 8; ++other) {
                if (other != lane) {
                    EXPECT_EQ(out[other], glm::packHalf1x16(7.0f)) << "lane " << other;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vel::test
