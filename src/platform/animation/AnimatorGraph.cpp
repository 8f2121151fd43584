/*
 * Binds field names to the members of the state machine's four records; the strings are the keys
 * that scenes use for them.
 */
#include "platform/animation/AnimatorGraph.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

void AnimatorStateDef::reflect(RecordBuilder<AnimatorStateDef>& b) {
    b.field("name", &AnimatorStateDef::name)
        .field("length", &AnimatorStateDef::length)
        .field("speed", &AnimatorStateDef::speed)
        .field("loop", &AnimatorStateDef::loop);
}

// All three defaults are bound whatever the type; the Animator's reset copies both numbers as they
// are but takes defaultBool only for a Bool.
void AnimatorParameter::reflect(RecordBuilder<AnimatorParameter>& b) {
    b.field("name", &AnimatorParameter::name)
        .field("type", &AnimatorParameter::type)
        .field("defaultFloat", &AnimatorParameter::defaultFloat)
        .field("defaultInt", &AnimatorParameter::defaultInt)
        .field("defaultBool", &AnimatorParameter::defaultBool);
}

// threshold matters only to the four number modes; If and IfNot ignore it.
void AnimatorCondition::reflect(RecordBuilder<AnimatorCondition>& b) {
    b.field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::reflect(RecordBuilder<AnimatorTransition>& b) {
    b.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime)
        .field("duration", &AnimatorTransition::duration);
}

}  // namespace vel
