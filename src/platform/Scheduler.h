#pragma once
// Runs the timed sequences and delayed calls of every component, once per frame after the frame
// steps. Each entry belongs to a component; its destruction (or, for routines, its object's
// deactivation) ends the entry.
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace vel {

class Component;
class Engine;

class Scheduler {
  public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine up to its first wait and keeps it if it did not finish.
    // keepWhenInactive: delayed calls go on while their object is inactive; routines do not.
    RoutineId start(Component& owner, Routine routine, bool keepWhenInactive = false);
    void stop(RoutineId id);
    // Stops what the component owns: everything, or only what ends with deactivation.
    void stopOwnedBy(const Component* owner, bool onlyRoutines = false);
    bool isRunning(RoutineId id) const;
    int countOwnedBy(const Component* owner) const;
    int size() const;

    // The frame loop's routine phase.
    void runFrame();

  private:
    struct Entry {
        RoutineId id;
        Handle<Component> owner;
        const Component* ownerRaw;
        Routine::Handle coroutine;
        bool keepWhenInactive;
        bool dead = false;
    };
    bool ready(const WakeCondition& w) const;
    void resume(Entry& e);
    void sweep();

    Engine& engine_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    RoutineId running_ = 0;
    bool runningStopped_ = false;
};

}  // namespace vel
