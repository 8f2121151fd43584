/*
 * Switches a component on and off and runs its timed calls. Delayed calls are routines owned by
 * the component, and their ids are kept in invokes_ so that cancelInvokes can stop them apart from
 * other routines.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace vel {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes, and no hook runs.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        object_->componentBecameActive(*this);
    } else if (activeAndEnabled_) {
        // Cleared first, so the component already counts as inactive inside onDisable.
        activeAndEnabled_ = false;
        engine().unregisterHooks(*this);
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    // A component on an inactive object cannot start a routine (it would never run).
    if (!object_->activeInHierarchy()) {
        Log::error("Routine not started: '" + object_->name() + "' is inactive");
        return 0;
    }
    return engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    engine().scheduler().stop(id);
}
void Component::stopAllRoutines() {
    engine().scheduler().stopOwnedBy(this, /*onlyRoutines=*/true);
}

namespace {
// Calls fn once after delay, then again every rate seconds: delay 2 and rate 0.5 give calls at
// about 2, 2.5 and 3.
Routine invokeRoutine(std::function<void()> fn, float delay, float rate) {
    co_await wait(delay);
    fn();
    while (rate > 0.0f) {
        co_await wait(rate);
        fn();
    }
}
}  // namespace

RoutineId Component::invoke(std::function<void()> fn, float delay, float rate) {
    RoutineId id = engine().scheduler().start(*this, invokeRoutine(std::move(fn), delay, rate), true);
    if (id) invokes_.push_back(id);
    return id;
}

RoutineId Component::invoke(const std::string& operation, float delay, float rate) {
    const OperationInfo* op = typeInfo().operation(operation);
    if (!op) {
        Log::error("Invoke: " + typeInfo().name + " has no operation " + operation);
        return 0;
    }
    // The handle lets a pending call lapse when the component is gone.
    Handle<Component> self(this);
    return invoke(
        [self, op] {
            if (auto* c = self.get()) op->call(*c, {});
        },
        delay, rate);
}

void Component::cancelInvokes() {
    for (RoutineId id : invokes_) engine().scheduler().stop(id);
    invokes_.clear();
}

}  // namespace vel
