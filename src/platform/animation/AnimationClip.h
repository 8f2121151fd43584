#pragma once
// One animation clip as the game refers to it: its name (how an Animation finds its state),
// its length and how it wraps. Written in scenes as {"name": "Jump", "length": 1.2}.
#include <string>
#include <utility>
#include <vector>

namespace vel {

template <class T>
class RecordBuilder;
template <class E>
struct EnumNames;

// Default: the Animation component's own wrap mode (Once unless it says otherwise).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    WrapMode wrapMode = WrapMode::Default;
    // Initial settings of the clip's state in an Animation component.
    float speed = 1.0f;
    int layer = 0;
    std::vector<std::string> mixingTransforms;  // paths below the animated object; empty: the whole model

    bool empty() const { return name.empty(); }
    static void reflect(RecordBuilder<AnimationClip>& b);
};

template <>
struct EnumNames<WrapMode> {
    static constexpr std::pair<WrapMode, const char*> list[] = {
        {WrapMode::Default, "Default"},
        {WrapMode::Once, "Once"},
        {WrapMode::Loop, "Loop"},
        {WrapMode::PingPong, "PingPong"},
        {WrapMode::ClampForever, "ClampForever"},
    };
};

}  // namespace vel
