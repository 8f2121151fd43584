/*
 * Glides a panel's rect to the pose named after the state its Animation or Animator is playing.
 * While enabled, the component is registered with the animation system, which calls applyPose().
 * That method picks the state, saves the rect's values when a new start is noticed, and blends
 * from them to the pose until it is reached; afterwards it leaves the rect alone until the next
 * start.
 */
#include "platform/ui/PanelAnimation.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/ui/UiRect.h"

namespace vel {

void PanelPose::reflect(RecordBuilder<PanelPose>& b) {
    b.field("state", &PanelPose::state)
        .field("anchoredPosition", &PanelPose::anchoredPosition)
        .field("scale", &PanelPose::scale);
}

VEL_REFLECT(PanelAnimation) {
    r.field("poses", &PanelAnimation::poses).field("easeInOut", &PanelAnimation::easeInOut);
}

const PanelPose* PanelAnimation::pose(const std::string& state) const {
    // If two poses share a state name, the first one counts.
    for (auto& p : poses)
        if (p.state == state) return &p;
    return nullptr;
}

void PanelAnimation::onEnable() {
    // The callback holds a handle, not a bare pointer, so it does nothing once the component is
    // gone.
    Handle<Component> self(this);
    AnimationSystem::of(engine()).addPoser(*this, [self] {
        if (auto* p = static_cast<PanelAnimation*>(self.get())) p->applyPose();
    });
}

void PanelAnimation::onDisable() {
    if (auto* system = engine().system<AnimationSystem>()) system->removePoser(*this);
}

void PanelAnimation::applyPose() {
    UiRect* rect = getComponent<UiRect>();
    if (!rect) return;

    // What plays now: the latest started posed clip, or the animator's state (the one being entered).
    std::string state;
    int generation = -1;
    float t = 1.0f;
    bool playing = false;
    // An Animation takes precedence: when one is present the Animator is not asked, even if no
    // posed clip is playing.
    if (Animation* a = getComponent<Animation>()) {
        const AnimationState* latest = nullptr;
        // Clips without a pose are passed over, so they cannot interrupt a glide.
        for (auto& s : a->states())
            if (s->enabled && pose(s->name()) && (!latest || s->startSerial() > latest->startSerial()))
                latest = s.get();
        if (latest) {
            state = latest->name();
            generation = latest->startSerial();
            t = latest->normalizedTime();
            playing = true;
        }
    } else if (Animator* m = getComponent<Animator>()) {
        state = m->isInTransition() ? m->nextStateName() : m->currentStateName();
        if (pose(state)) {
            generation = m->stateGeneration();
            t = m->isInTransition() ? m->nextStateNormalizedTime() : m->currentStateNormalizedTime();
            playing = true;
        }
    }

    // The generation catches the same state being played again. Starting from the rect's present
    // values lets an interrupted glide turn round without a jump.
    if (playing && (state != tracked_ || generation != generation_)) {
        tracked_ = state;
        generation_ = generation;
        fromPosition_ = rect->anchoredPosition;
        fromScale_ = rect->scale;
        settled_ = false;
    }
    if (settled_) return;
    // Uses the tracked state, not the current one, so a glide whose clip has ended can still be
    // finished.
    const PanelPose* target = pose(tracked_);
    if (!target) return;
    // A clip that has run out (and stopped) leaves the panel exactly at its pose.
    if (!playing || state != tracked_) t = 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // Eases with zero speed at both ends: t = 0.25 gives 0.156, 0.5 gives 0.5, and 1 gives exactly
    // 1.
    const float e = easeInOut ? t * t * (3.0f - 2.0f * t) : t;
    rect->anchoredPosition = fromPosition_ + (target->anchoredPosition - fromPosition_) * e;
    rect->scale = fromScale_ + (target->scale - fromScale_) * e;
    if (t >= 1.0f) settled_ = true;
}

}  // namespace vel
