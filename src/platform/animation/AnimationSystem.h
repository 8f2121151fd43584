#pragma once
// Advances every enabled Animation and Animator once per frame, by the frame's game time, after
// the components' after-frame steps (frame order step 8). Posers (components that apply the
// current animation to something, such as a UI panel's pose) run right after, so the GUI pass
// and the renderer see this frame's result.
#include <functional>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"

namespace vel {

class Animation;
class Animator;
class Component;
class Engine;

class AnimationSystem : public EngineSystem {
  public:
    // The engine's animation system, added on first use.
    static AnimationSystem& of(Engine& engine);

    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);
    void addPoser(Component& owner, std::function<void()> apply);
    void removePoser(Component& owner);

    // One animation step: what afterFrameStep does (tests may call it to step animation alone).
    void advance(float deltaTime);
    void afterFrameStep(float deltaTime) override { advance(deltaTime); }

  private:
    struct Poser {
        Handle<Component> owner;
        std::function<void()> apply;
    };
    std::vector<Handle<Animation>> animations_;
    std::vector<Handle<Animator>> animators_;
    std::vector<Poser> posers_;
};

}  // namespace vel
