/*
 * Turns a state's raw time into the time shown within its clip, and keeps the list of bones the
 * clip is limited to. The wrap mode that decides the folding comes from the state, then from its
 * owner, and falls to Once when both say Default. Bones are held as paths from the animated
 * object, so adding and removing both match through pathOf.
 */
#include "platform/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/animation/Animation.h"

namespace vel {

AnimationState::AnimationState(Animation& owner, AnimationClip clip)
    : speed(clip.speed), layer(clip.layer), wrapMode(clip.wrapMode), owner_(owner), clip_(std::move(clip)) {
    // Reads clip_, since the parameter has been moved from by now.
    for (auto& path : clip_.mixingTransforms) mixing_.push_back({path, true});
}

WrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return owner_.wrapMode == WrapMode::Default ? WrapMode::Once : owner_.wrapMode;
}

float AnimationState::localTime() const {
    const float len = clip_.length;
    if (len <= 0.0f) return 0.0f;
    switch (effectiveWrapMode()) {
        case WrapMode::Loop: {
            float t = std::fmod(time, len);
            // fmod keeps the sign of time: with length 2, a time of -0.5 gives -0.5 and becomes
            // 1.5.
            return t < 0.0f ? t + len : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(std::fabs(time), 2.0f * len);
            // With length 2 the cycle is 4: a time of 3 is on the way back and reads 1.
            return t > len ? 2.0f * len - t : t;
        }
        default:
            return std::clamp(time, 0.0f, len);
    }
}

std::string AnimationState::pathOf(const Transform& bone) const {
    // The path from the animated object down to the bone; just the bone's name if it is elsewhere.
    const Transform* root = &owner_.transform();
    std::string path;
    for (const Transform* t = &bone; t; t = t->parent()) {
        if (t == root) return path;
        path = path.empty() ? t->object()->name() : t->object()->name() + "/" + path;
    }
    return bone.object()->name();
}

void AnimationState::addMixingTransform(const Transform& bone, bool recursive) {
    const std::string path = pathOf(bone);
    for (auto& m : mixing_)
        if (m.path == path) {
            m.recursive = recursive;
            return;
        }
    mixing_.push_back({path, recursive});
}

void AnimationState::removeMixingTransform(const Transform& bone) {
    const std::string path = pathOf(bone);
    mixing_.erase(std::remove_if(mixing_.begin(), mixing_.end(), [&](auto& m) { return m.path == path; }),
                  mixing_.end());
}

}  // namespace vel
