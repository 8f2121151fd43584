#pragma once
// Advances every enabled Animation and Animator once per frame, by the frame's game time, after
// the components' after-frame steps (frame order step 8). Posers (components that apply the
// current animation to something, such as a UI panel's pose) run right after, so the GUI pass
// and the renderer see this frame's result.
//
// The playing states of all enabled Animations sit in one array, so a crowd's frame walks that
// array and each playing state, not every creature's component and its list of clips. A state is
// taken in when it starts (or its component is enabled) and out when it stops (or its component is
// disabled or destroyed); each state knows its slot, so either is one swap.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"

namespace vel {

class Animation;
class AnimationState;
class Animator;
class Component;
class Engine;

class AnimationSystem : public EngineSystem {
  public:
    // The engine's animation system, added on first use.
    static AnimationSystem& of(Engine& engine);

    // Takes the animation's playing states in (out); its states then come and go as they start and stop.
    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);
    void addPoser(Component& owner, std::function<void()> apply);
    void removePoser(Component& owner);

    // One animation step: what afterFrameStep does (tests may call it to step animation alone).
    void advance(float deltaTime);
    void afterFrameStep(float deltaTime) override { advance(deltaTime); }

    // The playing states of the enabled Animations, in no particular order.
    const std::vector<AnimationState*>& playing() const { return playing_; }

  private:
    friend class Animation;
    void takeIn(AnimationState& s);
    void takeOut(AnimationState& s);
    // The animation has clips queued: it is looked at after each walk until its queue is empty.
    void waitForQueue(Animation& a);

    struct Poser {
        Handle<Component> owner;
        std::function<void()> apply;
    };
    std::vector<AnimationState*> playing_;
    std::vector<Animation*> waiting_;
    std::vector<Handle<Animator>> animators_;
    std::vector<Poser> posers_;
};

}  // namespace vel
