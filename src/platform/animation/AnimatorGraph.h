#pragma once
// The parts of an Animator's state machine as the scene describes them: states, parameters and
// the transitions between states with their conditions.
//
//   "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 0.8, "loop": true}],
//   "parameters": [{"name": "run", "type": "Bool"}, {"name": "hit", "type": "Trigger"}],
//   "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "If"}]},
//                   {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "hit", "mode": "If"}],
//                    "duration": 0.1},
//                   {"from": "Hurt", "to": "Idle", "hasExitTime": true, "exitTime": 1}]
#include <string>
#include <utility>
#include <vector>

namespace vel {

template <class T>
class RecordBuilder;
template <class E>
struct EnumNames;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If/IfNot test a bool or trigger; the others compare a number with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;  // seconds of its clip at speed 1
    float speed = 1.0f;
    bool loop = false;

    static void reflect(RecordBuilder<AnimatorStateDef>& b);
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    static void reflect(RecordBuilder<AnimatorParameter>& b);
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    static void reflect(RecordBuilder<AnimatorCondition>& b);
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any";

    std::string from;  // a state name, or "Any" for every state but the target itself
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from` from which the transition may fire
    float duration = 0.0f;  // seconds of blending into `to`; 0 switches at once

    static void reflect(RecordBuilder<AnimatorTransition>& b);
};

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::pair<AnimatorParameterType, const char*> list[] = {
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Int, "Int"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"},
    };
};

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::pair<AnimatorConditionMode, const char*> list[] = {
        {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
        {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
    };
};

}  // namespace vel
