#pragma once
// Base of every behaviour. The frame loop calls the hooks below; a class only pays for the
// per-frame hooks it overrides.
//
// Lifecycle of one component:
//   onCreate     once, when its object is first active in the hierarchy (deferred while inactive);
//                for a spawned copy this happens inside instantiate(), so the spawner can arm it
//   onEnable     each time it becomes active and enabled
//   onStart      once, before its first frame step (never in the step that spawned it)
//   onFixedUpdate / contacts   every physics step
//   onUpdate, then routines, then onLateUpdate, then onGui   every frame
//   onDisable    when it stops being active and enabled; its routines end with deactivation
//   onDestroy    when it is destroyed, if onCreate ran
#include <functional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Value.h"

namespace vel {

class Object;
class Transform;
class Engine;
class Collider;
struct Collision;

// Starts on a cache line of its own, so the frame loop's look at a component (its class, its
// object, its engine and its flags) reads one line, whoever lies beside it.
class alignas(64) Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const TypeInfo& typeInfo() const = 0;

    Object& object() const { return *object_; }
    Transform& transform() const;
    // Kept beside the object pointer: behaviours read the frame's time through it every frame.
    Engine& engine() const { return *engine_; }
    LifeToken& lifeToken() { return life_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool created() const { return created_; }
    bool started() const { return started_; }

    template <class T>
    T* getComponent() const;

    // Timed sequences and delayed calls (see Routine.h).
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls fn after `delay` game seconds; repeated every `rate` seconds when rate > 0.
    RoutineId invoke(std::function<void()> fn, float delay, float rate = 0.0f);
    // Calls one of this component's operations by name after `delay` seconds.
    RoutineId invoke(const std::string& operation, float delay, float rate = 0.0f);
    void cancelInvokes();

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onGui() {}
    virtual void onApplicationPause(bool) {}
    virtual void onDestroy() {}

  private:
    friend class Object;
    friend class Engine;
    friend class World;
    friend class SceneBuilder;
    Object* object_ = nullptr;
    Engine* engine_ = nullptr;  // its object's
    LifeToken life_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeAndEnabled_ = false;
    bool destroyed_ = false;
    bool pendingStart_ = false;
    int slots_[4] = {-1, -1, -1, -1};  // positions in the frame loop's hook lists
    std::vector<RoutineId> invokes_;
};

}  // namespace vel

#include "platform/Object.h"

template <class T>
T* vel::Component::getComponent() const {
    return object_->getComponent<T>();
}

inline vel::Transform& vel::Component::transform() const {
    return object_->transform();
}
