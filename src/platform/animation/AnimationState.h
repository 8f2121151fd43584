#pragma once
// The playback state of one clip inside an Animation component: where it is (time), how fast it
// runs, how much it counts (weight), on which layer, and which part of the model it moves.
// Animation owns its states; a pointer to one stays valid as long as the component.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace vel {

class Animation;
class Transform;

struct MixingTransform {
    std::string path;  // below the animated object, "Armature/Spine"
    bool recursive = true;
};

// The fields a frame's step reads and writes come first and fill the state's first cache line.
class alignas(64) AnimationState {
  public:
    AnimationState(Animation& owner, AnimationClip clip);

    const std::string& name() const { return clip_.name; }
    const AnimationClip& clip() const { return clip_; }
    float length() const { return clip_.length; }

    float speed = 1.0f;
    int layer = 0;  // higher layers play over lower ones
    WrapMode wrapMode = WrapMode::Default;
    float time = 0.0f;     // seconds since the clip started, grows past the length for looping clips
    float weight = 0.0f;   // 0..1
    bool enabled = false;  // playing; set through the owner's play and stop calls

    float normalizedTime() const { return clip_.length > 0.0f ? time / clip_.length : 0.0f; }
    void setNormalizedTime(float t) { time = t * clip_.length; }
    // The time within the clip that the pose shows, after wrapping (0..length).
    float localTime() const;
    // The wrap mode in effect: the state's own, or the component's when it says Default.
    WrapMode effectiveWrapMode() const;

    // Restricts the clip to `bone` (and, when recursive, everything below it).
    void addMixingTransform(const Transform& bone, bool recursive = true);
    void removeMixingTransform(const Transform& bone);
    const std::vector<MixingTransform>& mixingTransforms() const { return mixing_; }

    bool fading() const { return fading_; }
    // Grows each time the clip starts from the beginning; the latest started state has the highest.
    int startSerial() const { return startSerial_; }

  private:
    friend class Animation;
    friend class AnimationSystem;
    std::string pathOf(const Transform& bone) const;

    bool fading_ = false;
    bool stopAfterFade_ = false;
    float fadeFrom_ = 0.0f, fadeTo_ = 0.0f, fadeLength_ = 0.0f;
    double fadeElapsed_ = 0.0;  // double: a fade of exactly N frames ends on the Nth
    Animation& owner_;
    static constexpr uint32_t kNotPlaying = UINT32_MAX;
    uint32_t slot_ = kNotPlaying;  // in the animation system's playing states, while it is there
    uint32_t index_ = 0;           // in the owner's states
    int startSerial_ = 0;
    AnimationClip clip_;
    std::vector<MixingTransform> mixing_;
};

}  // namespace vel
