#pragma once
// A clip of the given length and wrap, for tests that play animations without a model's file.
#include <string>

#include "platform/animation/AnimationClip.h"

namespace vel::test {

inline AnimationClip clip(const std::string& name, float length, WrapMode wrap = WrapMode::Once,
                          int layer = 0) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    c.layer = layer;
    return c;
}

}  // namespace vel::test
