#pragma once
// The values of one combat mode of an AIsetAdvanceC (close range or long range). A mode switcher
// keeps one record per mode and applies the chosen one.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"
#include "platform/scene/Template.h"

namespace vel {

class AIsetAdvanceC;
class Object;
template <class T>
class RecordBuilder;

class AiModeSet {
  public:
    float approachDistance = 2.0f;
    float speed = 4.0f;
    std::vector<AnimationClip> attackAnimation = std::vector<AnimationClip>(1);
    TemplateRef bulletPrefab;
    Handle<Object> attackPoint;
    float attackCast = 0.3f;
    float comboDelay = 0.3f;
    float attackDelay = 0.5f;
    std::string attackVoice;

    // Starts the AI's combo over and copies all nine values into it.
    void applyTo(AIsetAdvanceC& ai) const;

    static void reflect(RecordBuilder<AiModeSet>& r);
};

}  // namespace vel
