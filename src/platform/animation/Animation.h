#pragma once
// Clip-based animation: one state per clip, found by the clip's name. Clips are started at once
// (play), faded in over the others (crossFade), or queued behind them (playQueued). The engine's
// AnimationSystem advances every playing state by the frame's game time after the frame's
// after-frame steps, so a clip played during a frame has advanced by that frame's time when the
// frame ends. The windowed renderer poses models from the states' times, weights and layers.
//
//   {"type": "Animation", "clip": "Idle",
//    "clips": [{"name": "Idle", "length": 2, "wrapMode": "Loop"}, {"name": "Jump", "length": 1.2}]}
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"

namespace vel {

// Which states a new clip replaces: those of its own layer, or all.
enum class PlayMode { StopSameLayer, StopAll };
// When a queued clip starts: once the others of its layer have finished, or at once from the start.
enum class QueueMode { CompleteOthers, PlayNow };

class AnimationSystem;

class Animation : public Component {
    VEL_COMPONENT(Animation)
  private:
    friend class AnimationSystem;
    struct Queued {
        std::string name;
        PlayMode mode;
    };
    // What the renderer reads of every creature's animation each frame, in one cache line of its own.
    alignas(64) mutable bool built_ = false;
    // Bit i set while the state at index i (below 64) is enabled: playingStates and advance visit
    // only the playing states, not every clip of every creature.
    uint64_t playing_ = 0;
    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Queued> queue_;

  public:
    static constexpr float kDefaultFadeLength = 0.3f;

    std::vector<AnimationClip> clips;  // the scene's clips; once the component exists, add more with addClip
    std::string clip;                  // played when the component is enabled, with playAutomatically
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Once;  // for clips whose own mode is Default

    // The state of the clip `name`; nullptr when the component has no such clip.
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const;
    // Appends the playing states to `out`, in the order of states(), without visiting the others.
    void playingStates(std::vector<const AnimationState*>& out) const;
    // Adds a clip (or replaces the settings of one of the same name) and returns its state.
    AnimationState& addClip(const AnimationClip& newClip);

    // Each returns false, with an error in the log, when there is no clip of that name.
    // Plays at full weight now and stops the others; a clip already playing is not rewound.
    bool play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades `name` in and the others out over fadeLength seconds; the faded-out ones then stop.
    // A clip already playing keeps its time; a stopped one starts from the beginning.
    bool crossFade(const std::string& name, float fadeLength = kDefaultFadeLength,
                   PlayMode mode = PlayMode::StopSameLayer);
    // PlayNow starts `name` from the beginning at once, even if it was playing.
    bool playQueued(const std::string& name, QueueMode queue = QueueMode::CompleteOthers,
                    PlayMode mode = PlayMode::StopSameLayer);
    // Fades one clip's weight towards targetWeight without touching the others.
    bool blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = kDefaultFadeLength);
    void stop();
    void stop(const std::string& name);
    void rewind(const std::string& name);
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;  // any clip

    // Moves every playing state on by deltaTime game seconds (the AnimationSystem calls it).
    void advance(float deltaTime);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    ~Animation() override;

  private:
    void buildStates() const;
    AnimationState* find(const std::string& name, const char* what);
    void start(AnimationState& s);
    void stopState(AnimationState& s);
    void advanceState(AnimationState& s, float dt);
    void fadeTo(AnimationState& s, float target, float length, bool stopAfter);
    // Plays the queued clips whose layer has nothing left playing.
    void startQueued();
    bool layerBusy(int layer, PlayMode mode) const;
    void stopOthers(AnimationState& keep, PlayMode mode);

    // Adds a state at the end of states_.
    AnimationState& addState(const AnimationClip& clip);

    int serial_ = 0;
    // The system that steps this component's playing states while it is enabled, and whether
    // that system looks at this component's queue after each step.
    AnimationSystem* system_ = nullptr;
    bool waiting_ = false;
};

}  // namespace vel
