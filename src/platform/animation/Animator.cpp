/*
 * Runs a state machine over the states, parameters and transitions described by the scene.
 * Enabling registers with the AnimationSystem and normally calls reset, which copies the parameter
 * defaults into values_ and enters the first state. The setters change values_, and each advance
 * moves the clocks, then either carries on a blend or looks for one transition that holds. play,
 * crossFade and fired transitions all go through enter, which counts the generation. An index of
 * -1 means no state, and advance does nothing while current_ is -1.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/AnimationSystem.h"

namespace vel {

VEL_REFLECT(Animator) {
    r.field("states", &Animator::states)
        .field("parameters", &Animator::parameters)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

namespace {
// The name getters return references, so the empty name needs an object that outlives the call.
const std::string kNone;
}

// ---- parameters ----

Animator::Slot* Animator::slot(const std::string& name, const char* what) {
    auto it = values_.find(name);
    if (it != values_.end()) return &it->second;
    // insert reports true only for a new name, so a call repeated every frame logs once; setting
    // and reading share the set.
    if (reported_.insert(name).second)
        Log::error("Animator on '" + object().name() + "': cannot " + what + " '" + name +
                   "', there is no parameter of that name");
    return nullptr;
}

const Animator::Slot* Animator::slot(const std::string& name, const char* what) const {
    return const_cast<Animator*>(this)->slot(name, what);
}

void Animator::setBool(const std::string& name, bool value) {
    if (Slot* s = slot(name, "set")) s->b = value;
}
bool Animator::getBool(const std::string& name) const {
    const Slot* s = slot(name, "read");
    return s && s->b;
}
void Animator::setFloat(const std::string& name, float value) {
    if (Slot* s = slot(name, "set")) s->f = value;
}
float Animator::getFloat(const std::string& name) const {
    const Slot* s = slot(name, "read");
    return s ? s->f : 0.0f;
}
void Animator::setInteger(const std::string& name, int value) {
    if (Slot* s = slot(name, "set")) s->i = value;
}
int Animator::getInteger(const std::string& name) const {
    const Slot* s = slot(name, "read");
    return s ? s->i : 0;
}
void Animator::setTrigger(const std::string& name) {
    // Triggers live in the same b as bools; advance clears it when a transition uses it.
    if (Slot* s = slot(name, "set")) s->b = true;
}
void Animator::resetTrigger(const std::string& name) {
    if (Slot* s = slot(name, "reset")) s->b = false;
}
bool Animator::hasParameter(const std::string& name) const {
    return values_.count(name) != 0;
}

// ---- states ----

int Animator::indexOf(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

bool Animator::hasState(const std::string& state) const {
    return indexOf(state) >= 0;
}

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? states[current_].name : kNone;
}
const std::string& Animator::nextStateName() const {
    return next_ >= 0 ? states[next_].name : kNone;
}

float Animator::normalized(int state, float time) const {
    if (state < 0) return 0.0f;
    const float len = states[state].length;
    return len > 0.0f ? time / len : 0.0f;
}
float Animator::currentStateNormalizedTime() const {
    return normalized(current_, time_);
}
float Animator::nextStateNormalizedTime() const {
    return normalized(next_, nextTime_);
}

// A positive duration starts a blend beside the current state; otherwise, or when nothing is
// current yet, the state is entered at once and a running blend ends. A blend begun during another
// replaces its target and restarts the elapsed time, while the state being left stays current.
void Animator::enter(int state, float normalizedTime, float duration) {
    ++generation_;
    if (duration > 0.0f && current_ >= 0) {
        next_ = state;
        nextTime_ = normalizedTime * states[state].length;
        transitionElapsed_ = 0.0f;
        transitionDuration_ = duration;
    } else {
        current_ = state;
        time_ = normalizedTime * states[state].length;
        next_ = -1;
    }
}

void Animator::play(const std::string& state, float normalizedTime) {
    const int i = indexOf(state);
    if (i < 0) {
        Log::error("Animator on '" + object().name() + "': cannot play '" + state +
                   "', there is no state of that name");
        return;
    }
    enter(i, normalizedTime, 0.0f);
}

void Animator::crossFade(const std::string& state, float duration) {
    const int i = indexOf(state);
    if (i < 0) {
        Log::error("Animator on '" + object().name() + "': cannot cross-fade to '" + state +
                   "', there is no state of that name");
        return;
    }
    enter(i, 0.0f, duration);
}

bool Animator::holds(const AnimatorTransition& t) const {
    // time_ is not wrapped at the length, so an exit time once passed stays passed while time runs
    // forward: with length 2, an exitTime of 1 is met from 2 seconds on.
    if (t.hasExitTime && currentStateNormalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        auto it = values_.find(c.parameter);
        if (it == values_.end()) return false;
        const Slot& s = it->second;
        const float v = s.type == AnimatorParameterType::Int ? static_cast<float>(s.i) : s.f;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!s.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (s.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (v != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (v == c.threshold) return false;
                break;
        }
    }
    // A transition with neither exit time nor conditions would fire every step: never.
    return t.hasExitTime || !t.conditions.empty();
}

void Animator::advance(float dt) {
    if (current_ < 0) return;
    // The animator's speed scales the blend as well as both clocks: at speed 2 a 0.2 second blend
    // takes 0.1.
    dt *= speed;
    time_ += dt * states[current_].speed;
    if (next_ >= 0) {
        nextTime_ += dt * states[next_].speed;
        transitionElapsed_ += dt;
        // The small tolerance lets a blend end on the step where the summed float steps land just
        // short of the duration.
        if (transitionElapsed_ >= transitionDuration_ - 1e-6f) {
            current_ = next_;
            // The entered state has been running during the blend, so its clock carries over; its
            // generation was counted when the blend began.
            time_ = nextTime_;
            next_ = -1;
        }
        return;  // no new transition while one is blending
    }
    // Transitions from any state are tried first, then those of the current state, in file order.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !any : (any || t.from != states[current_].name)) continue;
            const int target = indexOf(t.to);
            // An Any transition into the current state is skipped, or a condition that stays true
            // would restart it each step; a transition from a named state may still lead back to
            // itself.
            if (target < 0 || (any && target == current_) || !holds(t)) continue;
            // Triggers are cleared only once the transition is sure to fire, so one that fails
            // another condition leaves them set. Each trigger it tests is used up, even one tested
            // with IfNot.
            for (const AnimatorCondition& c : t.conditions)
                if (auto it = values_.find(c.parameter);
                    it != values_.end() && it->second.type == AnimatorParameterType::Trigger)
                    it->second.b = false;
            enter(target, 0.0f, t.duration);
            return;
        }
}

// ---- lifecycle ----

void Animator::reset() {
    values_.clear();
    for (const AnimatorParameter& p : parameters) {
        Slot s{p.type};
        s.f = p.defaultFloat;
        s.i = p.defaultInt;
        // A trigger starts unset whatever its defaultBool says.
        s.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_[p.name] = s;
    }
    current_ = -1;
    next_ = -1;
    time_ = nextTime_ = 0.0f;
    // An unknown default state gives -1, which leaves no current state until play or crossFade
    // enters one.
    int first = defaultState.empty() ? (states.empty() ? -1 : 0) : indexOf(defaultState);
    if (first >= 0) enter(first, 0.0f, 0.0f);
}

void Animator::onCreate() {
    // The scene's graph is checked once, so a misspelt state or parameter shows up at load.
    const std::string who = "Animator on '" + object().name() + "': ";
    if (!defaultState.empty() && indexOf(defaultState) < 0)
        Log::error(who + "the default state '" + defaultState + "' is not among its states");
    auto hasParam = [&](const std::string& n) {
        for (auto& p : parameters)
            if (p.name == n) return true;
        return false;
    };
    // These problems are only logged: advance passes over a transition whose source or target is
    // unknown, and holds refuses one with an unknown parameter.
    for (const AnimatorTransition& t : transitions) {
        if (t.from != AnimatorTransition::kAnyState && indexOf(t.from) < 0)
            Log::error(who + "a transition leaves the unknown state '" + t.from + "'");
        if (indexOf(t.to) < 0) Log::error(who + "a transition enters the unknown state '" + t.to + "'");
        for (auto& c : t.conditions)
            if (!hasParam(c.parameter))
                Log::error(who + "a transition tests the unknown parameter '" + c.parameter + "'");
    }
}

void Animator::onEnable() {
    AnimationSystem::of(engine()).add(*this);
    // The first enabling must reset even with keepStateOnDisable, as nothing else fills values_ or
    // enters the default state.
    if (!everEnabled_ || !keepStateOnDisable) reset();
    everEnabled_ = true;
}

void Animator::onDisable() {
    // Asks for an existing system instead of calling of, which would add one just to leave it.
    if (auto* system = engine().system<AnimationSystem>()) system->remove(*this);
}

}  // namespace vel
