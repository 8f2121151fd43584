#pragma once
// A platform service that takes part in the frame loop (physics, animation, audio, drawing).
// Each hook runs at its place in the frame order written down in FrameLoop.cpp.

namespace vel {

class Object;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // After the components' physics-step hooks, once per fixed step: simulate and report contacts.
    virtual void physicsStep(float /*fixedDeltaTime*/) {}
    // Before the components' frame steps (input, animation time).
    virtual void beforeFrameStep(float /*deltaTime*/) {}
    // After the after-frame steps and before the GUI pass (animation poses, audio mixing).
    virtual void afterFrameStep(float /*deltaTime*/) {}
    // An object is about to be deleted (its components are already gone from the hook lists).
    virtual void objectDestroyed(Object& /*object*/) {}
    // True while the service covers the game (a full-screen ad): game time stands still for the
    // frame, as if paused, while real time and the service's own overlay go on.
    virtual bool holdsGameTime() const { return false; }
    // A scene load has replaced the scene objects.
    virtual void sceneLoaded() {}
};

}  // namespace vel
