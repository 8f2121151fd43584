#pragma once
// A state-machine animator: named states (each standing for a clip), parameters the game sets
// (bools such as "run" and "hurt", triggers, numbers), and transitions between states that fire
// when their conditions hold. The AnimationSystem advances it after the frame's after-frame
// steps: a parameter set during a frame is acted on at the end of that frame. One transition
// fires per step; a trigger stays set until a transition uses it.
//
// While a transition blends (duration > 0) the current state is still the one being left and
// nextStateName() the one being entered. Being enabled again starts from the default state
// with the parameters at their defaults, unless keepStateOnDisable.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimatorGraph.h"

namespace vel {

class Animator : public Component {
    VEL_COMPONENT(Animator)
  public:
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    // Setting or reading a parameter the animator does not have logs an error (once per name).
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;

    // Enters `state` now at the given normalised time, ending any transition; an unknown name
    // is logged and changes nothing.
    void play(const std::string& state, float normalizedTime = 0.0f);
    // Blends into `state` over `duration` seconds.
    void crossFade(const std::string& state, float duration);
    bool hasState(const std::string& state) const;

    const std::string& currentStateName() const;  // empty before the first state is entered
    float currentStateTime() const { return time_; }
    float currentStateNormalizedTime() const;
    bool isInTransition() const { return next_ >= 0; }
    const std::string& nextStateName() const;  // empty when not in a transition
    float nextStateNormalizedTime() const;
    // Grows each time a state is entered or a transition into one begins.
    int stateGeneration() const { return generation_; }

    void advance(float deltaTime);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Slot {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    int indexOf(const std::string& state) const;
    void reset();
    void enter(int state, float normalizedTime, float duration);
    bool holds(const AnimatorTransition& t) const;
    Slot* slot(const std::string& name, const char* what);
    const Slot* slot(const std::string& name, const char* what) const;
    float normalized(int state, float time) const;

    std::map<std::string, Slot> values_;
    mutable std::set<std::string> reported_;
    int current_ = -1;
    int next_ = -1;
    float time_ = 0.0f;
    float nextTime_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    int generation_ = 0;
    bool everEnabled_ = false;
};

}  // namespace vel
